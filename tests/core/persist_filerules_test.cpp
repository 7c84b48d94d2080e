#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/FileRules.h"

TEST(FileRules, SaveDialogNameAppendsTheHandheldExtension) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"notes.txt", "notes.txt.mrm"}, {"NOTES.MRM", "NOTES.MRM.mrm"}, {"list.mrm", "list.mrm"},
        {"abcd", "abcd"}, {".mrm", ".mrm"}, {"a.mrm.mrm", "a.mrm.mrm"},
    };
    for (auto& c : cases) EXPECT_EQ(SaveDialogName(c.in), c.out) << c.in;
}

TEST(FileRules, SavesOfOlderFilesAreConverted) {
    // A file of the desktop format, or one read from the text form and saved
    // over itself, is converted to a new .mrm beside it; one read from
    // foreign XML and saved over itself gets the new .mrm name, unconverted.
    struct Case { const char* path; bool textFormOverItself, foreignXmlOverItself; const char* name; bool convert; } cases[] = {
        {"/d/words.mra", false, false, "/d/words.mra.mrm", true},
        {"/d/words.mra", true, false, "/d/words.mra.mrm", true},
        {"/d/words.txt", true, false, "/d/words.txt.mrm", true},
        {"/d/words.mrm", false, false, "/d/words.mrm", false},
        {"/d/words.MRA", false, false, "/d/words.MRA", false},
        {"/d/page.html", false, true, "/d/page.html.mrm", false},
        {"/d/page.html", false, false, "/d/page.html", false},
        {"", true, false, "", false},
        {"", false, true, "", false},
        {"", false, false, "", false},
    };
    for (auto& c : cases) {
        const SavePlan plan = PlanSave(c.path, c.textFormOverItself, c.foreignXmlOverItself);
        EXPECT_EQ(plan.name, c.name) << c.path;
        EXPECT_EQ(plan.convert, c.convert) << c.path;
    }
}

TEST(FileRules, DesktopFormatAndHandheldCandidates) {
    struct Case { const char* path; bool desktop; bool candidate; } cases[] = {
        {"c.mra", true, false},      {".mra", false, false},       {"Lesson.MRA", false, false},
        {"/x/list.mrm", false, true}, {"/x/words.MRM", false, false}, {"/x/amrm", false, true},
        {"x.mrm", false, false},     {"/x/lesson.mra", true, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(IsDesktopFormatPath(c.path), c.desktop) << c.path;
        EXPECT_EQ(IsHandheldCandidate(c.path), c.candidate) << c.path;
    }
    EXPECT_EQ(OldFormatName("/a/b.mra"), "/a/b.mra.oldformat");
    // The first candidate in name order (not the file system's), folders included.
    EXPECT_EQ(FirstHandheldCandidate({"/d/words.MRM", "/d/archive.mrm", "/d/list.mrm"}), "/d/archive.mrm");
    EXPECT_EQ(FirstHandheldCandidate({"/d/b.mrm", "/d/a.mrm"}), "/d/a.mrm");
    EXPECT_EQ(FirstHandheldCandidate({"/d/a.txt"}), "");
}

TEST(FileRules, CommandLine) {
    auto cl = ParseCommandLine({"--help"});
    EXPECT_TRUE(cl.help);
    cl = ParseCommandLine({"-v", "a.mrm"});
    EXPECT_TRUE(cl.version);
    EXPECT_EQ(cl.files, std::vector<std::string>{"a.mrm"});
    cl = ParseCommandLine({"--", "-odd.mrm", "b.mra"});
    EXPECT_EQ(cl.files, (std::vector<std::string>{"-odd.mrm", "b.mra"}));
    cl = ParseCommandLine({"--frobnicate"});
    EXPECT_EQ(cl.error, "unknown option: --frobnicate");
    EXPECT_NE(CommandLineUsage("memora").find("--version"), std::string::npos);
}

// File dialogs start in the document's folder, else the last folder chosen.
TEST(DialogStartPath, DocumentFolderThenLastFolderChosen) {
    ForgetDialogFolder();
    EXPECT_EQ(DialogStartPath("", "List.txt"), "List.txt");
    EXPECT_EQ(DialogStartPath("NewFile1", ""), "");
    RememberDialogFolder("/home/u/lists/verbs.txt");
    RememberDialogFolder("bare.txt");  // names no folder: kept as it was
    EXPECT_EQ(DialogStartPath("", "List.txt"), "/home/u/lists/List.txt");
    EXPECT_EQ(DialogStartPath("", ""), "/home/u/lists");
    EXPECT_EQ(DialogStartPath("/data/words.mrm", "*.*"), "/data/*.*");
    EXPECT_EQ(DialogStartPath("/words.mrm", "List.txt"), "/List.txt");
    ForgetDialogFolder();
    EXPECT_EQ(LastDialogFolder(), "");
}
