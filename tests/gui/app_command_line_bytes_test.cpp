// A file named on the command line by a path that is not UTF-8 (a Latin-1
// folder and name), started as the user starts the program: it opens with
// its bytes as given, the title shows U+FFFD for each byte that is not
// UTF-8, and the recent-file list keeps the path in the settings file's
// "8bit:" form, from which the next start opens it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <wx/defs.h>

#include "platform/ProfileFile.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ProgramProcess.h"
#include "tests/gui/ShellFixture.h"

namespace {

struct CommandLineBytes : testing::Test {
    TempDir dir;
    std::string settings = dir.File("settings.ini");
    std::string work = dir.File("work");   // the folder the program starts in
    CommandLineBytes() { ::mkdir(work.c_str(), 0755); }
    std::vector<std::string> Recent() const {
        FileProfile file(settings);
        std::vector<std::string> out;
        for (const std::string& name : file.ValueNames("Recent File List")) {
            const std::string value = file.GetString("Recent File List", name, "");
            if (value.rfind("===", 0) != 0) out.push_back(value);   // not the list's marker line
        }
        return out;
    }
    // Starts the program with args and waits for its title; File > Exit by
    // its keys then ends it. Returns the title ("" when none showed).
    std::string TitleOfARun(const std::vector<std::string>& args, const std::string& wanted) {
        ProgramProcess program(settings, work, args);
        EXPECT_TRUE(program.ToFront()) << program.Stderr();
        std::string title;
        WaitFor([&] { return (title = program.Title()) == wanted; }, 10000);
        ProgramProcess::Press('f', wxMOD_ALT);
        ProgramProcess::Press('x');
        EXPECT_TRUE(program.WaitForEnd()) << program.Stderr();
        EXPECT_EQ(program.Stderr().find("couldn't be converted"), std::string::npos) << program.Stderr();
        return title;
    }
};

}  // namespace

// Another file is the most recent one first (it opened before); the Latin-1
// path named on the command line opens instead of it, and twice more from
// the recent-file list alone.
TEST_F(CommandLineBytes, APathThatIsNotUtf8OpensAndComesBackFromTheRecentList) {
    const std::string folder = dir.File("B\xFC" "cher");    // "Bücher" in Latin-1
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string latin = folder + "/W\xF6rter.mrm";    // "Wörter.mrm" in Latin-1
    const std::string other = dir.File("other.mrm");
    WriteDocument(latin, {{"Nouns", {{1, {"Haus"}}}}});
    WriteDocument(other, {{"Verbs", {{1, {"gehen"}}}}});
    ASSERT_EQ(TitleOfARun({other}, "other.mrm - Memora"), "other.mrm - Memora");

    const std::string shown = "W\xEF\xBF\xBDrter.mrm - Memora";   // U+FFFD for the byte 0xF6
    EXPECT_EQ(TitleOfARun({latin}, shown), shown);
    std::vector<std::string> recent = Recent();
    ASSERT_FALSE(recent.empty()) << ReadFileBytes(settings);
    EXPECT_EQ(recent[0], latin) << ReadFileBytes(settings);
    // The settings file holds the path as the marker and its bytes in hex.
    const std::string stored = ProfileStoredForm(latin);
    ASSERT_EQ(stored.rfind("8bit:", 0), 0u) << stored;
    EXPECT_NE(ReadFileBytes(settings).find("=" + stored + "\n"), std::string::npos) << ReadFileBytes(settings);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(TitleOfARun({}, shown), shown) << "the most recent file opened at the start";
        recent = Recent();
        ASSERT_FALSE(recent.empty());
        EXPECT_EQ(recent[0], latin) << ReadFileBytes(settings);
    }
}
