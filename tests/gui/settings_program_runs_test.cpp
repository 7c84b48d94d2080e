// The settings file across runs of the program itself (processes of their
// own, as a user starts them): two programs sharing the file, an end asked
// for by a signal, a read-only file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <sys/stat.h>

#include <functional>

#include <wx/uiaction.h>

#include "platform/ProfileFile.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ProgramProcess.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/FileState.h"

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
    // A section's values, "name=value" a line, as read.
    std::string Section(const std::string& section) const {
        std::string out;
        for (const std::string& name : file.ValueNames(section))
            out += name + "=" + file.GetString(section, name, "") + "\n";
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

// Renames the first lesson of the document shown as the user does: the
// lesson's name clicked twice (slower than a double click), the new name
// typed, Enter.
void RenameFirstLesson(const ProgramProcess& program, const std::string& name) {
    const int x = 54, y = 170;   // the first lesson's name below the toolbars
    program.ClickInWindow(x, y);
    Pump(800);
    program.ClickInWindow(x, y);
    Pump(300);
    wxUIActionSimulator().Text(name.c_str());
    Pump(200);
    ProgramProcess::Press(WXK_RETURN);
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

namespace {
// Counts the writes of a file from now on: every writer of ours renames a
// new file over it.
class WriteCounter {
public:
    explicit WriteCounter(const std::string& path)
        : name_(path.substr(path.rfind('/') + 1)), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, path.substr(0, path.rfind('/')).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;
    int Count() {
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && name_ == e->name) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        return count_;
    }

private:
    std::string name_;
    int fd_;
    int count_ = 0;
};
}  // namespace

// An end by SIGTERM or SIGHUP writes the settings file as File > Exit does:
// not at all when the run finds the file as the last end left it (the
// second and third runs with the same document, after a first run that put
// it into the recent-file list).
TEST_F(ProgramRuns, AnEndBySignalWritesTheSettingsOnlyWhenTheyChanged) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        ::unlink(settings.c_str());
        const std::string doc = dir.File(signal == SIGTERM ? "term.mrm" : "hup.mrm");
        MakeDocumentFile(doc, {"Words"});
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            ProgramProcess program(settings, work, {doc});
            ASSERT_TRUE(program.ToFront()) << program.Stderr();
            ASSERT_TRUE(SettingsSay([&](const Settings& s) { return s.Runs() == run; })) << ReadFileBytes(settings);
            WriteCounter writes(settings);
            const std::string before = ReadFileBytes(settings);
            program.Signal(signal);
            ASSERT_TRUE(program.WaitForEnd()) << program.Stderr();
            if (run > 1) {
                EXPECT_EQ(writes.Count(), 0) << before << "\n---\n" << ReadFileBytes(settings);
            }
            EXPECT_TRUE(Holds(Settings(settings).Recent(), doc)) << ReadFileBytes(settings);
        }
    }
}

// The settings file replaced by a folder while the program runs (moved
// away, a folder made in its place): the menu style switched cannot be
// written, which standard error says once with the reason, and File > Exit
// says that the changes of the run are lost. The program ends with status 0
// and the folder stays a folder.
TEST_F(ProgramRuns, ASettingsFileReplacedByAFolderSaysTheChangesAreLost) {
    ProgramProcess program(settings, work);
    ASSERT_TRUE(program.ToFront()) << program.Stderr();
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
    ASSERT_EQ(::rename(settings.c_str(), dir.File("keep.ini").c_str()), 0);
    ASSERT_EQ(::mkdir(settings.c_str(), 0755), 0);
    const std::string line = "memora: the settings file " + settings +
                             " could not be written (it is a folder, not a file); the changes ";
    const std::string tried = line + "stay in memory and are tried again at the next change\n";
    SwitchMenuStyle();
    EXPECT_TRUE(WaitFor([&] { return program.Stderr().find(tried) != std::string::npos; }, 10000))
        << program.Stderr();
    SwitchMenuStyle();   // a second change: said once
    FileExit();
    ASSERT_TRUE(program.WaitForEnd()) << program.Stderr();
    const std::string said = program.Stderr();
    EXPECT_NE(said.find(line + "of this run are lost\n"), std::string::npos) << said;
    EXPECT_EQ(said.find(tried), said.rfind(tried)) << "said more than once: " << said;
    struct stat st;
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ::rmdir(settings.c_str());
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

// Two programs (A, then B) with Japanese as the current language: B sets up
// the dictionary files (Dictionaries > Setup..., Debian's EDICT file, OK),
// which reach the file at once; B ends, then A, which never touched them.
// The dictionary files stay as B wrote them.
TEST_F(ProgramRuns, DictionaryFilesSetInOneProgramOutliveTheOthersExit) {
    const std::string edict = "/usr/share/edict/edict";
    if (::access(edict.c_str(), R_OK) != 0) GTEST_SKIP() << "no EDICT file at " << edict;
    WriteFileBytes(settings, "[Fonts]\nGeneralFont=MS Gothic\nGeneralFontSize=140\nGeneralFontCharSet=128\n");
    ProgramProcess a(settings, work);
    ASSERT_TRUE(a.ToFront()) << a.Stderr();
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
    ProgramProcess b(settings, work);
    ASSERT_TRUE(b.ToFront()) << b.Stderr();
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 2; })) << ReadFileBytes(settings);
    ProgramProcess::Press('d', wxMOD_ALT);
    ProgramProcess::Press('s');
    ASSERT_TRUE(WaitFor([&] { return b.ShowsDialog("Dictionary files"); }, 10000)) << b.Stderr();
    // The setup offers Debian's file when none is set up; OK takes it.
    ProgramProcess::Press(WXK_RETURN);
    ASSERT_TRUE(SettingsSay([&](const Settings& s) {
        return s.file.GetInt("DictFiles", "EdictCount", 0) == 1 &&
               s.file.GetString("DictFiles", "Edict1", "").find("|" + edict + "|") != std::string::npos;
    })) << "the dictionary files did not reach the file at OK\n"
        << ReadFileBytes(settings);
    const std::string written = Settings(settings).Section("DictFiles");
    FileExit();
    ASSERT_TRUE(b.WaitForEnd()) << b.Stderr();
    ASSERT_TRUE(a.ToFront());
    FileExit();
    ASSERT_TRUE(a.WaitForEnd()) << a.Stderr();
    EXPECT_EQ(Settings(settings).Section("DictFiles"), written) << ReadFileBytes(settings);
    EXPECT_EQ(Settings(settings).Runs(), 2);
}

// A document with a change made by keys and clicks (a lesson renamed: the
// title shows the mark), then SIGTERM: the program ends without a question
// and without saving, the document file is byte for byte as it was, the
// settings hold the count of starts and the document. The same with the
// save question of File > Exit showing, and with a popup menu open (its
// own loop runs until it closes).
TEST_F(ProgramRuns, AnEndBySignalLeavesADocumentWithChangesAsItWasOnDisk) {
    enum Open { Nothing, SaveQuestion, PopupMenu };
    for (Open open : {Nothing, SaveQuestion, PopupMenu}) {
        SCOPED_TRACE(open == Nothing ? "nothing open" : open == SaveQuestion ? "save question" : "popup menu");
        ::unlink(settings.c_str());
        const std::string doc = dir.File("changed" + std::to_string(int(open)) + ".mrm");
        MakeDocumentFile(doc, {"Words", "Verbs"});
        const std::string bytes = ReadFileBytes(doc);
        ProgramProcess program(settings, work, {doc});
        ASSERT_TRUE(program.ToFront()) << program.Stderr();
        ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
        const std::string title = program.Title();
        RenameFirstLesson(program, "Nouns");
        ASSERT_TRUE(WaitFor([&] { return program.Title().find(" * - Memora") != std::string::npos; }, 5000))
            << "no change made: " << title << " -> " << program.Title();
        if (open == SaveQuestion) {
            FileExit();
            ASSERT_TRUE(WaitFor([&] { return program.ShowsDialog("Memora"); }, 5000));
        } else if (open == PopupMenu) {
            ProgramProcess::Press(WXK_F10, wxMOD_SHIFT);
            ASSERT_TRUE(WaitFor([] { return ProgramProcess::MenuShows(); }, 5000));
        }
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForEnd()) << program.Stderr();
        EXPECT_EQ(ReadFileBytes(doc), bytes) << "the document was saved";
        Settings after(settings);
        EXPECT_EQ(after.Runs(), 1) << ReadFileBytes(settings);
        EXPECT_TRUE(Holds(after.Recent(), doc)) << ReadFileBytes(settings);
    }
}

// A long dictionary scan running (a query by keys that every line of a large
// dictionary without an index answers; its "Please wait..." window shows),
// then SIGTERM or SIGHUP: the scan's window lets the signal in between its
// steps, and the end waits until the scan has stopped. The program ends by
// itself with status 0, and the settings hold the document opened.
TEST_F(ProgramRuns, AnEndBySignalDuringALongScanWaitsForTheScan) {
    // EUC-JP lines, about 15 MB: the title is left empty, so the scan's
    // window keeps its "Please wait..." caption.
    const std::string dictionary = dir.File("large.edict");
    const int lines = 300000;
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "\xBD\xF1\xA4\xAF [\xA4\xAB\xA4\xAF] /(v5k,vt) to write, entry " + std::to_string(i) + "/(P)/\n";
    WriteFileBytes(dictionary, text);
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        WriteFileBytes(settings, "[Fonts]\nGeneralFont=MS Gothic\nGeneralFontSize=140\nGeneralFontCharSet=128\n"
                                 "[DictFiles]\nEdictCount=1\nEdict1=+||" + dictionary + "||" +
                                     std::to_string(lines) + "||0\n");
        const std::string doc = dir.File(signal == SIGTERM ? "term.mrm" : "hup.mrm");
        WriteJapaneseDocument(doc, {"\xE3\x81\x8B\xE3\x81\x8F"});   // a Japanese document: the dictionary is there
        ProgramProcess program(settings, work, {doc});
        ASSERT_TRUE(program.ToFront()) << program.Stderr();
        ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
        ProgramProcess::Press(WXK_F6);   // the dictionary window, its query field taking the keys
        ASSERT_TRUE(WaitFor([&] { return program.ShowsWindow("Dictionary"); }, 10000)) << program.Stderr();
        Pump(500);
        wxUIActionSimulator().Text("write");
        Pump(200);
        ProgramProcess::Press(WXK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return program.ShowsDialog("Please wait..."); }, 10000))
            << "no scan running\n" << program.Stderr();
        program.Signal(signal);
        ASSERT_TRUE(program.WaitForEnd()) << program.Stderr();
        EXPECT_TRUE(Holds(Settings(settings).Recent(), doc)) << ReadFileBytes(settings);
    }
}

namespace {

// Another program's change of the settings (a store of its own on the file).
void ChangedElsewhere(const std::string& settings, const std::function<void(FileProfile&)>& change) {
    FileProfile other(settings);
    change(other);
    other.Flush();
}

std::string Fixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/dict/" + name; }

}  // namespace

// Another program removes a dictionary and changes the Kanjidic path while A
// runs. A's Dictionaries > Setup... shows that state: opened and left by
// Escape, it writes nothing (the file's inode and time stay). A's menu
// style then written keeps the other's path; A's OK keeps the removal.
TEST_F(ProgramRuns, DictionariesSetupShowsWhatAnotherProgramSaved) {
    const std::string edict1 = dir.File("one.edict"), edict2 = dir.File("two.edict");
    const std::string kanjidicA = dir.File("a.kanjidic"), kanjidicB = dir.File("b.kanjidic");
    std::string elsewhere = kanjidicB;   // the path the other program wrote last
    for (const std::string& f : {edict1, edict2}) WriteFileBytes(f, ReadFileBytes(Fixture("small.euc.edict")));
    for (const std::string& f : {kanjidicA, kanjidicB}) WriteFileBytes(f, ReadFileBytes(Fixture("small.kanjidic")));
    WriteFileBytes(settings, "[Fonts]\nGeneralFont=MS Gothic\nGeneralFontSize=140\nGeneralFontCharSet=128\n"
                             "[DictFiles]\nEdictCount=2\nEdict1=+|One|" + edict1 + "||3||0\nEdict2=+|Two|" + edict2 +
                                 "||3||0\nKanjidic=" + kanjidicA + "\n");
    ProgramProcess a(settings, work);
    ASSERT_TRUE(a.ToFront()) << a.Stderr();
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1; })) << ReadFileBytes(settings);
    auto setup = [&] {
        ProgramProcess::Press('d', wxMOD_ALT);
        ProgramProcess::Press('s');
        return WaitFor([&] { return a.ShowsDialog("Dictionary files"); }, 10000);
    };
    auto escape = [&] {
        ProgramProcess::Press(WXK_ESCAPE);
        return WaitFor([&] { return !a.ShowsDialog("Dictionary files"); }, 10000);
    };
    ChangedElsewhere(settings, [&](FileProfile& p) {
        p.WriteInt("DictFiles", "EdictCount", 1);
        p.DeleteValue("DictFiles", "Edict2");
        p.WriteString("DictFiles", "Kanjidic", kanjidicB);
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const FileState before = StateOf(settings);
        ASSERT_TRUE(setup()) << a.Stderr();
        Pump(300);
        ASSERT_TRUE(escape());
        // The menu style written after it: the file's own state is kept.
        const int style = Settings(settings).MenuStyle();
        EXPECT_TRUE(StateOf(settings) == before) << "opening the setup wrote the file\n" << ReadFileBytes(settings);
        SwitchMenuStyle();
        ASSERT_TRUE(SettingsSay([&](const Settings& s) { return s.MenuStyle() != style; }));
        EXPECT_EQ(Settings(settings).file.GetString("DictFiles", "Kanjidic", ""), elsewhere) << ReadFileBytes(settings);
        // The other program changes the path again after A's setup closed.
        elsewhere = elsewhere == kanjidicB ? kanjidicA : kanjidicB;
        ChangedElsewhere(settings, [&](FileProfile& p) { p.WriteString("DictFiles", "Kanjidic", elsewhere); });
    }
    // A's OK writes the list it shows: one dictionary.
    ASSERT_TRUE(setup());
    Pump(300);
    ProgramProcess::Press(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !a.ShowsDialog("Dictionary files"); }, 10000));
    const int style = Settings(settings).MenuStyle();
    SwitchMenuStyle();
    ASSERT_TRUE(SettingsSay([&](const Settings& s) { return s.MenuStyle() != style; }));
    Settings after(settings);
    EXPECT_EQ(after.file.GetInt("DictFiles", "EdictCount", 0), 1) << ReadFileBytes(settings);
    EXPECT_EQ(after.file.GetString("DictFiles", "Kanjidic", ""), elsewhere) << ReadFileBytes(settings);
    FileExit();
    ASSERT_TRUE(a.WaitForEnd()) << a.Stderr();
    EXPECT_EQ(Settings(settings).file.GetInt("DictFiles", "EdictCount", 0), 1) << ReadFileBytes(settings);
}

// Another program adds a language while A runs: A's Options > Languages...
// lists it, and A's OK keeps it (the count and the record).
TEST_F(ProgramRuns, LanguagesShowWhatAnotherProgramAdded) {
    ProgramProcess a(settings, work);
    ASSERT_TRUE(a.ToFront()) << a.Stderr();
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 1 && s.file.GetInt("Languages", "LangCnt", 0) == 5; }))
        << ReadFileBytes(settings);
    ChangedElsewhere(settings, [](FileProfile& p) {
        const std::string first = p.GetString("Languages", "Language1", "");
        p.WriteString("Languages", "Language6", "Greek" + first.substr(first.find('|')));
        p.WriteInt("Languages", "LangCnt", 6);
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ProgramProcess::Press('o', wxMOD_ALT);
        ProgramProcess::Press('l');
        ASSERT_TRUE(WaitFor([&] { return a.ShowsDialog("Select Language"); }, 10000)) << a.Stderr();
        Pump(300);
        ProgramProcess::Press(WXK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return !a.ShowsDialog("Select Language"); }, 10000));
        const int style = Settings(settings).MenuStyle();
        SwitchMenuStyle();
        ASSERT_TRUE(SettingsSay([&](const Settings& s) { return s.MenuStyle() != style; }));
        Settings after(settings);
        EXPECT_EQ(after.file.GetInt("Languages", "LangCnt", 0), 6) << ReadFileBytes(settings);
        bool greek = false;
        for (int n = 1; n <= 6; ++n)
            greek = greek || after.file.GetString("Languages", "Language" + std::to_string(n), "").rfind("Greek|", 0) == 0;
        EXPECT_TRUE(greek) << ReadFileBytes(settings);
    }
    FileExit();
    ASSERT_TRUE(a.WaitForEnd()) << a.Stderr();
}

// Two programs started at the same moment count two runs. A opens a, b and
// c, B opens b; File > Exit in A, then in B: the recent-file list holds the
// marker and b, each once. A comment and a blank line of the file stay
// through both runs.
TEST_F(ProgramRuns, TwoProgramsExitsLeaveEachRecentFileOnce) {
    WriteFileBytes(settings, "; keep me\n\n[Options]\n; the menu style\nXP_MENUS=1\n");
    const std::string fa = dir.File("a.mrm"), fb = dir.File("b.mrm"), fc = dir.File("c.mrm");
    for (const std::string& f : {fa, fb, fc}) MakeDocumentFile(f, {"Words"});
    ProgramProcess a(settings, work, {fa, fb, fc});
    ProgramProcess b(settings, work, {fb});
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.Runs() == 2; })) << ReadFileBytes(settings);
    // Both windows show before A takes the keys.
    ASSERT_TRUE(b.ToFront()) << b.Stderr();
    ASSERT_TRUE(a.ToFront()) << a.Stderr();
    SwitchMenuStyle();
    ASSERT_TRUE(SettingsSay([](const Settings& s) { return s.MenuStyle() == 0; })) << ReadFileBytes(settings);
    FileExit();
    ASSERT_TRUE(a.WaitForEnd()) << a.Stderr();
    ASSERT_EQ(Settings(settings).Recent().size(), 4u) << ReadFileBytes(settings);
    ASSERT_TRUE(b.ToFront()) << b.Stderr();
    FileExit();
    ASSERT_TRUE(b.WaitForEnd()) << b.Stderr();
    const std::vector<std::string> recent = Settings(settings).Recent();
    ASSERT_EQ(recent.size(), 2u) << ReadFileBytes(settings);
    EXPECT_EQ(recent[1], fb);
    EXPECT_EQ(ReadFileBytes(settings).substr(0, 11), "; keep me\n\n") << ReadFileBytes(settings);
    EXPECT_NE(ReadFileBytes(settings).find("; the menu style\nXP_MENUS=0\n"), std::string::npos) << ReadFileBytes(settings);
}

// SIGTERM and SIGHUP during the start's "Load Failure" box: the box goes,
// the program ends with status 0, the document that opened is in the
// recent-file list, and the file named after the bad one is not opened
// (not in the list).
TEST_F(ProgramRuns, AnEndBySignalDuringTheStartsBoxEndsAsAfterTheStart) {
    const std::string good = dir.File("good.mrm"), bad = dir.File("bad.mrm"), third = dir.File("third.mrm");
    MakeDocumentFile(good, {"Words"});
    WriteFileBytes(bad, "no document at all\n");
    MakeDocumentFile(third, {"More"});
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        ::unlink(settings.c_str());
        ProgramProcess program(settings, work, {good, bad, third});
        ASSERT_TRUE(WaitFor([&] { return program.ShowsDialog("Memora"); }, 15000)) << program.Stderr();
        program.Signal(signal);
        ASSERT_TRUE(program.WaitForEnd(5000)) << program.Stderr();
        EXPECT_TRUE(Holds(Settings(settings).Recent(), good)) << ReadFileBytes(settings);
        EXPECT_FALSE(Holds(Settings(settings).Recent(), third)) << ReadFileBytes(settings);
    }
}

// SIGTERM and SIGHUP with the toolkit's Page Setup dialog open (its own
// loop runs): the dialog is cancelled and the program ends with status 0.
TEST_F(ProgramRuns, AnEndBySignalCancelsThePageSetup) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "Page Setup, SIGTERM" : "Page Setup, SIGHUP");
        ProgramProcess program(settings, work);
        ASSERT_TRUE(program.ToFront()) << program.Stderr();
        ProgramProcess::Press('f', wxMOD_ALT);
        ProgramProcess::Press('r');
        ASSERT_TRUE(WaitFor([&] { return program.ShowsDialog("Page Setup"); }, 10000)) << program.Stderr();
        program.Signal(signal);
        ASSERT_TRUE(program.WaitForEnd(3000)) << "the program did not end with status 0\n" << program.Stderr();
    }
}
