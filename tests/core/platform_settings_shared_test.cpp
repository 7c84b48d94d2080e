// One settings file shared by several running programs: a write changes only
// what its program set or deleted, on the file as it is then, and a
// read-only file is never written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "persist/FileIo.h"
#include "persist_support.h"
#include "tests/support/FileState.h"
#include "platform/ProfileFile.h"

using namespace persist_test;

namespace {

std::string SettingsFile(const std::string& name, const std::string& text) {
    const std::string path = TempDir() + "/" + name;
    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(WriteFileReplacing(path, text.data(), text.size())) << path;
    return path;
}

}  // namespace

// Two stores on one file, as two programs started one after the other: each
// write keeps what the other wrote in between, deletions included, and the
// writer sees the other's values afterwards. Repeated in the other order of
// writes and with a section deleted whole.
TEST(SharedSettings, AWriteChangesOnlyWhatItsStoreSetOrDeleted) {
    const std::string path = SettingsFile("shared.ini", "[Options]\nXP_MENUS=1\nKeep=yes\n[DictFiles]\nEdict1=old\n");
    FileProfile a(path), b(path);

    b.WriteInt("Options", "XP_MENUS", 0);
    b.WriteString("DictFiles", "Edict2", "/usr/share/edict/edict");
    b.Flush();
    a.WriteString("Recent File List", "File1", "/home/user/words.mrm");
    a.DeleteValue("Options", "Keep");
    a.Flush();
    {
        FileProfile file(path);
        EXPECT_EQ(file.GetInt("Options", "XP_MENUS", -1), 0) << file.Serialize();
        EXPECT_EQ(file.GetString("DictFiles", "Edict2", ""), "/usr/share/edict/edict");
        EXPECT_EQ(file.GetString("DictFiles", "Edict1", ""), "old");
        EXPECT_EQ(file.GetString("Recent File List", "File1", ""), "/home/user/words.mrm");
        EXPECT_FALSE(file.HasValue("Options", "Keep"));
    }
    // The writer's copy is the file as written.
    EXPECT_EQ(a.GetInt("Options", "XP_MENUS", -1), 0);

    // A section deleted whole and filled again in one store; a value set in
    // it meanwhile by the other goes with the section.
    a.WriteString("DictFiles", "Edict3", "from a");
    a.Flush();
    b.DeleteSection("DictFiles");
    b.WriteString("DictFiles", "Edict1", "new");
    b.WriteInt("Options", "XP_MENUS", 1);
    b.Flush();
    a.WriteString("Recent File List", "File2", "/home/user/more.mrm");
    a.Flush();
    FileProfile file(path);
    EXPECT_EQ(file.ValueNames("DictFiles"), std::vector<std::string>{"Edict1"}) << file.Serialize();
    EXPECT_EQ(file.GetString("DictFiles", "Edict1", ""), "new");
    EXPECT_EQ(file.GetInt("Options", "XP_MENUS", -1), 1);
    EXPECT_EQ(file.GetString("Recent File List", "File1", ""), "/home/user/words.mrm");
    EXPECT_EQ(file.GetString("Recent File List", "File2", ""), "/home/user/more.mrm");

    // A value set to what the store already held is still set: it replaces
    // what the other wrote since.
    b.WriteString("Options", "Style", "b");
    b.Flush();
    a.WriteString("Options", "Style", "a");
    a.Flush();
    b.WriteString("Options", "Style", "b");
    b.Flush();
    EXPECT_EQ(FileProfile(path).GetString("Options", "Style", ""), "b");
}

// Processes writing one file at the same time: every count added and every
// value written is in the file at the end, and it is a settings file.
TEST(SharedSettings, ConcurrentWritersLoseNoCountAndNoValue) {
    const std::string path = SettingsFile("concurrent.ini", "[App]\nRuns=7\n");
    constexpr int kWriters = 4, kRounds = 15;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int r = 0; r < kRounds; ++r) {
                FileProfile p(path);
                p.IncrementInt("App", "Runs");
                p.WriteString("Writer" + std::to_string(w), "Value" + std::to_string(r), std::to_string(r));
                p.Flush();
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    testing::internal::CaptureStderr();
    FileProfile file(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(file.GetInt("App", "Runs", 0), 7 + kWriters * kRounds);
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(file.ValueNames("Writer" + std::to_string(w)).size(), size_t(kRounds)) << w;
}

// A settings file without write permission (mode 444, whoever runs the
// program) is read and never written: not by a change and flush, not at
// the end, not by a second store; one line on standard error says so. A
// file made read-only while the program runs is kept the same way.
TEST(SharedSettings, AReadOnlyFileStaysAsItIs) {
    const std::string text = "[Options]\nXP_MENUS=1\n[App]\nRuns=3\n";
    for (bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "read-only at start" : "made read-only later");
        const std::string path = SettingsFile("readonly.ini", text);
        if (fromStart) {
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        }
        for (int store = 0; store < 2; ++store) {
            testing::internal::CaptureStderr();
            {
                FileProfile p(path);
                EXPECT_EQ(p.GetInt("Options", "XP_MENUS", -1), 1);
                if (!fromStart) {
                    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
                }
                p.IncrementInt("App", "Runs");
                EXPECT_EQ(p.GetInt("App", "Runs", 0), 4) << "the count is kept in memory";
                p.WriteInt("Options", "XP_MENUS", 0);
                p.DeleteSection("App");
                p.Flush();
                EXPECT_TRUE(p.IsReadOnly());
                EXPECT_EQ(p.GetInt("Options", "XP_MENUS", -1), 0);
            }
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(said, "memora: the settings file " + path +
                                " is read-only; the program keeps its settings in memory and writes nothing there\n");
            EXPECT_EQ(Bytes(path), text);
            struct stat st;
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0444u);
        }
    }
}

// A settings file in a folder the program may not write in (the file itself
// writable): the changes stay in memory, the file as it was, and one line on
// standard error says so, however many writes follow. Run as a user without
// the right to write there (the superuser writes anywhere).
TEST(SharedSettings, AFileInAFolderThatIsNotWritableStaysAsItIs) {
    const std::string text = "[Options]\nXP_MENUS=1\n[App]\nRuns=3\n";
    ::chmod(TempDir().c_str(), 0711);   // the other user passes through
    const std::string folder = TempDir() + "/shut";
    ::chmod(folder.c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
    const std::string path = SettingsFile("shut/settings.ini", text);
    ::unlink((path + ".lock").c_str());
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    testing::internal::CaptureStderr();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        FileProfile p(path);
        for (int i = 0; i < 3; ++i) {
            p.IncrementInt("App", "Runs");
            p.WriteInt("Options", "XP_MENUS", i);
            p.Flush();
        }
        ::_exit(p.GetInt("App", "Runs", 0) == 6 && p.GetInt("Options", "XP_MENUS", -1) == 2 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string said = testing::internal::GetCapturedStderr();
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the settings were not kept in memory";
    EXPECT_EQ(Bytes(path), text);
    EXPECT_EQ(said, "memora: the settings file " + path +
                        " cannot be written (its folder: Permission denied); the program keeps its settings in "
                        "memory\n");
}

namespace {

// The file's text changed by another program (a new inode, as every writer
// makes), so that a reader cannot miss it however coarse the clock.
void WriteByHand(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".hand";
    ASSERT_TRUE(WriteFileReplacing(tmp, text.data(), text.size()));
    ASSERT_EQ(::rename(tmp.c_str(), path.c_str()), 0);
}

}  // namespace

// Every read answers from the file as another program left it, with this
// store's own changes not yet written on top; twice, so that a second change
// of the file is seen too.
TEST(SharedSettings, ReadsAnswerFromTheFileAsItIsNow) {
    const std::string path = SettingsFile("live.ini", "[DictFiles]\nEdictCount=2\nKanjidic=/old\n");
    FileProfile a(path), b(path);
    EXPECT_EQ(a.GetInt("DictFiles", "EdictCount", 0), 2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::string mine = "/mine" + std::to_string(round);
        a.WriteString("Options", "Own", mine);   // not yet written
        b.WriteInt("DictFiles", "EdictCount", 1 - round);
        b.WriteString("DictFiles", "Kanjidic", "/from-b" + std::to_string(round));
        b.WriteString("Options", "Own", "/b");
        b.Flush();
        EXPECT_EQ(a.GetInt("DictFiles", "EdictCount", -1), 1 - round);
        EXPECT_EQ(a.GetString("DictFiles", "Kanjidic", ""), "/from-b" + std::to_string(round));
        EXPECT_TRUE(a.HasValue("DictFiles", "Kanjidic"));
        EXPECT_EQ(a.GetString("Options", "Own", ""), mine) << "the own change goes on top";
        EXPECT_EQ(a.ValueNames("Options"), std::vector<std::string>{"Own"});
        a.Flush();
        EXPECT_EQ(FileProfile(path).GetString("Options", "Own", ""), mine);
        // Changed by hand, not through a store.
        WriteByHand(path, "[DictFiles]\nKanjidic=/by-hand\n[Options]\nOwn=x\n");
        EXPECT_EQ(a.GetString("DictFiles", "Kanjidic", ""), "/by-hand");
        EXPECT_FALSE(a.HasValue("DictFiles", "EdictCount"));
    }
}

// A deletion answers from the file as it is now and is recorded either way:
// a value another program removed says false, one it added says true, and a
// value the file lacks now but another program writes before this store's
// write is gone after it.
TEST(SharedSettings, ADeletionAnswersFromTheFileAsItIsNow) {
    const std::string path = SettingsFile("delete.ini", "[Recent File List]\nFile1=a\nFile2=b\n[Codepages]\nGreek=1253\n");
    FileProfile a(path), b(path);
    EXPECT_EQ(a.GetString("Recent File List", "File2", ""), "b");
    b.DeleteValue("Recent File List", "File2");
    b.WriteString("Recent File List", "File3", "c");
    b.DeleteSection("Codepages");
    b.Flush();
    EXPECT_FALSE(a.DeleteValue("Recent File List", "File2"));
    EXPECT_TRUE(a.DeleteValue("Recent File List", "File3"));
    EXPECT_FALSE(a.DeleteSection("Codepages"));
    EXPECT_FALSE(a.DeleteValue("Recent File List", "File4"));
    // Written by the other program before this store writes: still deleted.
    b.WriteString("Recent File List", "File4", "d");
    b.WriteString("Codepages", "Greek", "1252");
    b.Flush();
    a.Flush();
    FileProfile file(path);
    EXPECT_EQ(file.ValueNames("Recent File List"), std::vector<std::string>{"File1"}) << file.Serialize();
    EXPECT_FALSE(file.HasValue("Codepages", "Greek"));
}

// A write of values the file already holds, and of deletions it already
// lacks, makes no file: the inode and the modification time stay. The
// changes count as written: another program's later value is not written
// over by this store's next write. A value that differs is written.
TEST(SharedSettings, NothingChangedNothingWritten) {
    const std::string path = SettingsFile("same.ini", "[Options]\nXP_MENUS=1\n[DictFiles]\nKanjidic=/k\n");
    FileProfile a(path), b(path);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const FileState before = StateOf(path);
        a.WriteInt("Options", "XP_MENUS", a.GetInt("Options", "XP_MENUS", 0));
        a.WriteString("DictFiles", "Kanjidic", a.GetString("DictFiles", "Kanjidic", ""));
        a.DeleteValue("DictFiles", "Missing");
        a.Flush();
        EXPECT_TRUE(StateOf(path) == before) << "the file was written again";
        b.WriteString("DictFiles", "Kanjidic", "/from-b" + std::to_string(round));
        b.Flush();
        a.WriteInt("Options", "Other", round);
        a.Flush();
        FileProfile file(path);
        EXPECT_EQ(file.GetString("DictFiles", "Kanjidic", ""), "/from-b" + std::to_string(round));
        EXPECT_EQ(file.GetInt("Options", "Other", -1), round);
    }
}

// The lines a write does not change stay as they stood, byte for byte:
// comments, blank lines, spacing, lines that are no values; a changed value
// is written on its line, a new one at the end of its section.
TEST(SharedSettings, CommentsBlankLinesAndUntouchedLinesStay) {
    struct Case {
        const char* name;
        std::string before;
        std::function<void(FileProfile&)> change;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"a value changed", "; keep me\n\n[Options]\n; the menus\nXP_MENUS=1\n\n[App]\nRuns=3\n",
         [](FileProfile& p) { p.WriteInt("Options", "XP_MENUS", 0); },
         "; keep me\n\n[Options]\n; the menus\nXP_MENUS=0\n\n[App]\nRuns=3\n"},
        {"the later of two equal names", "[A]\nx=1\n; c\nX=2\n", [](FileProfile& p) { p.WriteInt("A", "x", 3); },
         "[A]\nx=1\n; c\nX=3\n"},
        {"spacing and the name as written", "[A]\n  Key = old\ny = 2 ; no comment\n",
         [](FileProfile& p) { p.WriteString("a", "KEY", "new"); }, "[A]\n  Key = new\ny = 2 ; no comment\n"},
        {"a value deleted", "[A]\n; about x\nx=1\ny=2\n", [](FileProfile& p) { p.DeleteValue("A", "x"); },
         "[A]\n; about x\ny=2\n"},
        {"a section deleted with its comments", "; top\n[A]\na=1\n; about B\n\n[B]\nb=1\n",
         [](FileProfile& p) { p.DeleteSection("A"); }, "; top\n[B]\nb=1\n"},
        {"a new value at the end of its section", "[A]\na=1\n\n; B follows\n[B]\nb=1\n",
         [](FileProfile& p) { p.WriteInt("A", "c", 2); }, "[A]\na=1\nc=2\n\n; B follows\n[B]\nb=1\n"},
        {"a new section at the end", "# hand-made\n[A]\na=1\n", [](FileProfile& p) { p.WriteInt("B", "b", 1); },
         "# hand-made\n[A]\na=1\n[B]\nb=1\n"},
        {"a section named twice", "[A]\na=1\n[B]\n[A]\nb=1\n;end\n", [](FileProfile& p) { p.WriteInt("A", "c", 1); },
         "[A]\na=1\n[B]\n[A]\nb=1\nc=1\n;end\n"},
        {"CR LF ends, a BOM, a line of no value", "\xEF\xBB\xBF[A]\r\nnot a value\r\na=1\r\n;c\r\n\r\n",
         [](FileProfile& p) { p.WriteInt("A", "a", 2); }, "[A]\nnot a value\na=2\n;c\n\n"},
        {"no final newline", "[A]\n;c\na=1", [](FileProfile& p) { p.WriteInt("A", "a", 2); }, "[A]\n;c\na=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = SettingsFile("lines.ini", c.before);
        {
            FileProfile p(path);
            c.change(p);
            p.Flush();
        }
        EXPECT_EQ(Bytes(path), c.after);
        // Done again: nothing changes.
        const FileState before = StateOf(path);
        {
            FileProfile p(path);
            c.change(p);
        }
        EXPECT_EQ(Bytes(path), c.after);
        EXPECT_TRUE(StateOf(path) == before);
    }
}

// Another process that reads the file while two others write it many times
// always finds a whole file: "[App]", "Runs=" and a final newline in every
// read.
TEST(SharedSettings, AReaderDuringWritesAlwaysFindsAWholeFile) {
    const std::string path = SettingsFile("whole.ini", "; settings\n[App]\nRuns=1\n");
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FileProfile p(path);
            for (int r = 0; r < 100; ++r) {
                p.IncrementInt("App", "Runs");
                p.WriteString("Writer" + std::to_string(w), "Round", std::to_string(r));
                p.Flush();
            }
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    int reads = 0, bad = 0;
    for (bool running = true; running;) {
        running = false;
        for (pid_t pid : writers) running = running || ::waitpid(pid, nullptr, WNOHANG) == 0;
        const std::string text = Bytes(path);
        ++reads;
        if (text.find("[App]\n") == std::string::npos || text.find("\nRuns=") == std::string::npos ||
            text.empty() || text.back() != '\n')
            ++bad;
    }
    for (pid_t pid : writers) ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(FileProfile(path).GetInt("App", "Runs", 0), 201);
}

namespace {

// Runs body in a child whose standard error goes to a pipe (no file-size
// limit applies to it); gives what it said, and fails when the child did
// not end with status 0.
std::string SaidByChild(const std::function<bool()>& body) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], 2);
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::_exit(body() ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(pipe[0]);
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return text;
}

}  // namespace

// A write that fails (the file-size limit reached, the folder removed) is
// said once on standard error, however many writes fail after it; the
// changes stay and reach the file at the first write that works. At the end,
// changes still unwritten are said to be lost. A removed folder is not made
// again.
TEST(SharedSettings, AFailedWriteIsSaidOnceAndTriedAgain) {
    const std::string text = "[App]\nRuns=3\n; " + std::string(200, 'x') + "\n";
    {
        SCOPED_TRACE("the file-size limit");
        const std::string path = SettingsFile("limited.ini", text);
        const std::string said = SaidByChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit open = limit;
            limit.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            FileProfile p(path);
            for (int i = 0; i < 3; ++i) {
                p.WriteInt("Options", "Tried", i);
                p.Flush();
            }
            ::setrlimit(RLIMIT_FSIZE, &open);
            p.WriteInt("Options", "Written", 1);
            p.Flush();
            // Fails again, at the end only.
            ::setrlimit(RLIMIT_FSIZE, &limit);
            p.WriteInt("Options", "Lost", 1);
            return true;
        });
        EXPECT_EQ(said, "memora: the settings file " + path +
                            " could not be written (File too large); the changes stay in memory and are tried "
                            "again at the next change\n"
                            "memora: the settings file " + path +
                            " could not be written (File too large); the changes of this run are lost\n");
        FileProfile file(path);
        EXPECT_EQ(file.GetInt("Options", "Tried", -1), 2) << Bytes(path);
        EXPECT_EQ(file.GetInt("Options", "Written", -1), 1);
        EXPECT_FALSE(file.HasValue("Options", "Lost"));
    }
    {
        SCOPED_TRACE("the folder removed");
        const std::string folder = TempDir() + "/gone";
        ::mkdir(folder.c_str(), 0755);
        const std::string path = SettingsFile("gone/settings.ini", text);
        const std::string said = SaidByChild([&] {
            FileProfile p(path);
            if (p.GetInt("App", "Runs", 0) != 3) return false;
            ::unlink(path.c_str());
            ::unlink((path + ".lock").c_str());
            if (::rmdir(folder.c_str()) != 0) return false;
            for (int i = 0; i < 3; ++i) {
                p.WriteInt("Options", "Tried", i);
                p.Flush();
            }
            struct stat st;
            if (::stat(folder.c_str(), &st) == 0) return false;   // made again
            ::mkdir(folder.c_str(), 0755);
            p.WriteInt("Options", "Written", 1);
            p.Flush();
            return true;
        });
        EXPECT_EQ(said, "memora: the settings file " + path +
                            " could not be written (No such file or directory); the changes stay in memory and are "
                            "tried again at the next change\n");
        FileProfile file(path);
        EXPECT_EQ(file.GetInt("Options", "Tried", -1), 2) << Bytes(path);
        EXPECT_EQ(file.GetInt("Options", "Written", -1), 1);
    }
}

// The settings file replaced by a folder or a named pipe while the program
// runs: the failed write is said with the reason once, however many follow;
// at the end the changes still unwritten are said to be lost. Put back as a
// file, it gets the changes at the next write, and a second replacement is
// said again.
TEST(SharedSettings, AFileReplacedByAFolderOrAPipeIsSaidAndWrittenWhenItComesBack) {
    const std::string text = "[App]\nRuns=3\n";
    struct Case {
        const char* what;
        int (*make)(const char* path);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const char* p) { return ::mkdir(p, 0755); }, "it is a folder, not a file"},
        {"a named pipe", [](const char* p) { return ::mkfifo(p, 0644); }, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = SettingsFile("replaced.ini", text);
        const std::string kept = path + ".kept";
        const std::string said = SaidByChild([&] {
            FileProfile p(path);
            if (p.GetInt("App", "Runs", 0) != 3) return false;
            for (int time = 0; time < 2; ++time) {
                if (::rename(path.c_str(), kept.c_str()) != 0 || c.make(path.c_str()) != 0) return false;
                for (int i = 0; i < 3; ++i) {
                    p.WriteInt("Options", "Tried", time * 10 + i);
                    p.Flush();
                }
                // Back as a file: the next change writes it.
                if (::remove(path.c_str()) != 0 || ::rename(kept.c_str(), path.c_str()) != 0) return false;
                p.WriteInt("Options", "Written", time);
                p.Flush();
                if (FileProfile(path).GetInt("Options", "Tried", -1) != time * 10 + 2) return false;
            }
            // Replaced once more, at the end.
            if (::rename(path.c_str(), kept.c_str()) != 0 || c.make(path.c_str()) != 0) return false;
            p.WriteInt("Options", "Lost", 1);
            return true;
        });
        const std::string line = "memora: the settings file " + path + " could not be written (" + c.reason + "); ";
        const std::string again = line + "the changes stay in memory and are tried again at the next change\n";
        EXPECT_EQ(said, again + again + line + "the changes of this run are lost\n");
        ::remove(path.c_str());
        FileProfile file(kept);
        EXPECT_EQ(file.GetInt("Options", "Tried", -1), 12) << Bytes(kept);
        EXPECT_EQ(file.GetInt("Options", "Written", -1), 1);
        EXPECT_FALSE(file.HasValue("Options", "Lost"));
        ::unlink(kept.c_str());
    }
}

// A settings file made read-only while the program runs, then writable
// again: the read-only line once, nothing written meanwhile, and the changes
// reach the file at the next write after; made read-only a second time, it
// is said again.
TEST(SharedSettings, AFileMadeWritableAgainIsWrittenAtTheNextChange) {
    const std::string text = "[App]\nRuns=3\n";
    const std::string path = SettingsFile("writable-again.ini", text);
    const std::string said = SaidByChild([&] {
        FileProfile p(path);
        for (int time = 0; time < 2; ++time) {
            if (::chmod(path.c_str(), 0444) != 0) return false;
            for (int i = 0; i < 3; ++i) {
                p.WriteInt("Options", "Tried", time * 10 + i);
                p.Flush();
            }
            if ((Bytes(path).find("Tried=") != std::string::npos) != (time > 0)) return false;   // as before
            if (::chmod(path.c_str(), 0644) != 0) return false;
            p.WriteInt("Options", "Written", time);
            p.Flush();
            if (FileProfile(path).GetInt("Options", "Tried", -1) != time * 10 + 2) return false;
        }
        return true;
    });
    const std::string line = "memora: the settings file " + path +
                             " is read-only; the program keeps its settings in memory and writes nothing there\n";
    EXPECT_EQ(said, line + line);
    FileProfile file(path);
    EXPECT_EQ(file.GetInt("Options", "Tried", -1), 12) << Bytes(path);
    EXPECT_EQ(file.GetInt("Options", "Written", -1), 1);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}
