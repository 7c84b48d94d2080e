// The settings file across runs of the program itself (processes of their
// own, as a user starts them): two programs sharing the file, an end asked
// for by a signal, a read-only file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include "platform/ProfileFile.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ProgramProcess.h"
#include "tests/gui/ShellFixture.h"

namespace {

// The settings file as the program left it.
struct Settings {
    explicit Settings(const std::string& path) : file(path) {}
    int Runs() const { return file.GetInt("App", "Runs", 0); }
    int MenuStyle() const { return file.GetInt("Options", "XP_MENUS", 1); }   // 1 unless set
    std::vector<std::string> Recent() const {
        std::vector<std::string> out;
        for (const std::string& name : file.ValueNames("Recent File List"))
            out.push_back(file.GetString("Recent File List", name, ""));
        return out;
    }
    FileProfile file;
};

bool Holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Options > Office XP menus, by its keys.
void SwitchMenuStyle() {
    ProgramProcess::Press('o', wxMOD_ALT);
    ProgramProcess::Press('x');
}

// File > Exit, by its keys.
void FileExit() {
    ProgramProcess::Press('f', wxMOD_ALT);
    ProgramProcess::Press('x');
}

struct ProgramRuns : testing::Test {
    TempDir dir;
    std::string settings = dir.File("settings.ini");
    std::string work = dir.File("work");   // the folder the programs start in
    ProgramRuns() { ::mkdir(work.c_str(), 0755); }
    bool SettingsSay(const std::function<bool(const Settings&)>& what, int ms = 10000) {
        return WaitFor([&] { return what(Settings(settings)); }, ms);
    }
};

}  // namespace

// One program alone, then two at once (A, then B): B switches the menu
// style, which reaches the file at once; B ends, then A, which never touched
// it. The file keeps B's menu style and A's recent-file list, and counts
// three starts. Switched back in A afterwards, the style is A's.
TEST_F(ProgramRuns, OneProgramsExitNeverUndoesWhatAnotherSaved) {
    {
        ProgramProcess alone(settings, work);
        ASSERT_TRUE(alone.ToFront()) << alone.Stderr();
        ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
        FileExit();
        ASSERT_TRUE(alone.WaitForEnd()) << alone.Stderr();
    }
    const std::string doc = dir.File("words.mrm");
    MakeDocumentFile(doc, {"Words"});
    ProgramProcess a(settings, work, {doc});
    ASSERT_TRUE(a.ToFront());
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 2; })) << ReadFileBytes(settings);
    ProgramProcess b(settings, work);
    ASSERT_TRUE(b.ToFront());
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 3; })) << ReadFileBytes(settings);
    const int style = Settings(settings).MenuStyle();
    SwitchMenuStyle();
    EXPECT_TRUE(SettingsSay([&](const Settings& s) { return s.MenuStyle() == (style == 0 ? 1 : 0); }))
        << "the menu style did not reach the file when it was set\n"
        << ReadFileBytes(settings);
    FileExit();
    ASSERT_TRUE(b.WaitForEnd()) << b.Stderr();
    ASSERT_TRUE(a.ToFront());
    FileExit();
    ASSERT_TRUE(a.WaitForEnd()) << a.Stderr();

    Settings after(settings);
    EXPECT_EQ(after.MenuStyle(), style == 0 ? 1 : 0) << ReadFileBytes(settings);
    EXPECT_EQ(after.Runs(), 3) << ReadFileBytes(settings);
    EXPECT_TRUE(Holds(after.Recent(), doc)) << ReadFileBytes(settings);

    // The next program (it opens the document again) switches the style back.
    ProgramProcess again(settings, work);
    ASSERT_TRUE(again.ToFront());
    SwitchMenuStyle();
    EXPECT_TRUE(SettingsSay([&](const Settings& s) { return s.MenuStyle() == style; })) << ReadFileBytes(settings);
    FileExit();
    ASSERT_TRUE(again.WaitForEnd()) << again.Stderr();
    EXPECT_EQ(Settings(settings).Runs(), 4);
}

// Ended by SIGTERM (a kill) or SIGHUP (a logout): the menu style switched,
// the count of starts and the document opened are in the settings file, and
// the document stays as it was on disk.
TEST_F(ProgramRuns, AnEndBySignalKeepsTheSettingsAndLeavesDocumentsAsTheyWere) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        ::unlink(settings.c_str());
        const std::string doc = dir.File(signal == SIGTERM ? "term.mrm" : "hup.mrm");
        MakeDocumentFile(doc, {"Words"});
        const std::string bytes = ReadFileBytes(doc);
        ProgramProcess program(settings, work, {doc});
        ASSERT_TRUE(program.ToFront());
        ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
        SwitchMenuStyle();
        ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.MenuStyle() == 0; })) << ReadFileBytes(settings);
        program.Signal(signal);
        ASSERT_TRUE(program.WaitForEnd()) << program.Stderr();
        Settings after(settings);
        EXPECT_EQ(after.Runs(), 1);
        EXPECT_EQ(after.MenuStyle(), 0);
        EXPECT_TRUE(Holds(after.Recent(), doc)) << ReadFileBytes(settings);
        EXPECT_EQ(ReadFileBytes(doc), bytes) << "the document was saved";
    }
}

// A read-only settings file (mode 444) stays byte for byte as it was after
// a run that changes the menu style and ends by File > Exit, and one line on
// standard error says why. The second run reads it the same.
TEST_F(ProgramRuns, AReadOnlySettingsFileStaysAsItIs) {
    const std::string text = "[Options]\nXP_MENUS=1\n[App]\nRuns=41\n";
    WriteFileBytes(settings, text);
    ASSERT_EQ(::chmod(settings.c_str(), 0444), 0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ProgramProcess program(settings, work);
        ASSERT_TRUE(program.ToFront());
        SwitchMenuStyle();
        FileExit();
        ASSERT_TRUE(program.WaitForEnd()) << program.Stderr();
        EXPECT_EQ(ReadFileBytes(settings), text);
        struct stat st;
        ASSERT_EQ(::stat(settings.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        const std::string said = program.Stderr();
        const std::string line = "memora: the settings file " + settings +
                                 " is read-only; the program keeps its settings in memory and writes nothing there\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once: " << said;
    }
}
