// One settings file shared by several running programs: a write changes only
// what its program set or deleted, on the file as it is then, and a
// read-only file is never written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "persist/FileIo.h"
#include "persist_support.h"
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
