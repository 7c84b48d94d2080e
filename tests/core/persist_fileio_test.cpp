#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "persist/FileIo.h"

namespace {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/memora-persist-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }
};

void Put(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Get(const std::string& path) {
    std::vector<uint8_t> b;
    if (!ReadWholeFile(path, b)) return "<unreadable>";
    return std::string(b.begin(), b.end());
}

}  // namespace

TEST(PersistFileIo, ReplacesTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    Put(target, "old contents");
    chmod(target.c_str(), 0640);
    const std::string data = "new contents, longer than before";
    ASSERT_TRUE(WriteFileReplacing(target, data.data(), data.size()));
    EXPECT_EQ(Get(target), data);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"words.mrm"});
}

TEST(PersistFileIo, FailedWritesLeaveTheOldFileUntouched) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    const std::string old = "old contents that must survive";
    Put(target, old);
    const std::string data(100000, 'x');

    {   // the device fills up half-way through the temporary file
        ScopedWriteFault full(5000);
        EXPECT_FALSE(WriteFileReplacing(target, data.data(), data.size()));
    }
    EXPECT_EQ(Get(target), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"words.mrm"});

    // A folder as target, a missing folder, an empty path.
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    EXPECT_FALSE(WriteFileReplacing(dir / "folder", data.data(), data.size()));
    EXPECT_FALSE(WriteFileReplacing(dir / "missing/words.mrm", data.data(), data.size()));
    EXPECT_FALSE(WriteFileReplacing("", data.data(), data.size()));
    struct stat st;
    EXPECT_EQ(stat((dir / "folder").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(PersistFileIo, SymbolicLinkTargetIsFollowed) {
    TempDir dir;
    Put(dir / "real.mrm", "old");
    ASSERT_EQ(symlink((dir / "real.mrm").c_str(), (dir / "link.mrm").c_str()), 0);
    ASSERT_TRUE(WriteFileReplacing(dir / "link.mrm", "new", 3));
    EXPECT_EQ(Get(dir / "real.mrm"), "new");
    struct stat st;
    ASSERT_EQ(lstat((dir / "link.mrm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(PersistFileIo, ReadWholeFileRefusesFoldersAndMissingFiles) {
    TempDir dir;
    std::vector<uint8_t> b;
    EXPECT_FALSE(ReadWholeFile(dir.path, b));
    EXPECT_FALSE(ReadWholeFile(dir / "nothing", b));
    Put(dir / "a", "abc");
    EXPECT_TRUE(ReadWholeFile(dir / "a", b));
    EXPECT_EQ(b.size(), 3u);
    EXPECT_FALSE(ReadWholeFile(dir / "a", b, 2));
}

// The permission bits decide (the tests may run as the superuser, whom access
// checks never stop): a file nobody may write is refused with the reason.
TEST(PersistFileIo, ReadOnlyTargetIsRefusedWithTheReason) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    Put(target, "kept");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(IsReadOnlyFile(target));
    EXPECT_FALSE(WriteFileReplacing(target, "new", 3));
    EXPECT_EQ(LastFileError(), kReadOnlyReason);
    EXPECT_EQ(Get(target), "kept");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"words.mrm"});
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    EXPECT_FALSE(IsReadOnlyFile(target));
    EXPECT_FALSE(IsReadOnlyFile(dir / "missing.mrm"));
    EXPECT_TRUE(WriteFileReplacing(target, "new", 3));
    EXPECT_EQ(Get(target), "new");
}

// A save killed between writing and renaming leaves a hidden temporary file;
// the next save of that target removes it, and nothing else.
TEST(PersistFileIo, LeftoverTemporaryFilesOfTheTargetGoWithTheNextSave) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    Put(target, "old");
    Put(dir / ".words.mrm.tmp-a1B2c3", "half written");
    Put(dir / ".words.mrm.tmp-zzzzzz", "half written");
    Put(dir / ".other.mrm.tmp-a1B2c3", "another target's");
    Put(dir / ".words.mrm.tmp-toolongname", "not our pattern");
    Put(dir / "words.mrm.tmp-a1B2c3", "not hidden");
    ASSERT_TRUE(WriteFileReplacing(target, "new", 3));
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".other.mrm.tmp-a1B2c3", ".words.mrm.tmp-toolongname", "words.mrm",
                                               "words.mrm.tmp-a1B2c3"}));
}

// Two saves of one file at once (two windows, or two processes): the second
// save's clean-up must not take the first save's temporary file while that
// save is still writing it. Both saves succeed, the later rename wins, and no
// temporary file is left.
TEST(PersistFileIo, ASecondSaveLeavesTheTemporaryFileOfARunningSave) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    Put(target, "old");
    const std::string first(200000, 'a'), second(1000, 'b');
    bool secondOk = false;
    std::string secondError;
    bool firstOk = false;
    {
        // The first save's disk is slow: the second save runs meanwhile.
        ScopedBeforeRename meanwhile([&] {
            secondOk = WriteFileReplacing(target, second.data(), second.size());
            secondError = LastFileError();
            EXPECT_TRUE(Get(target) == second) << Get(target).size() << " bytes";
        });
        firstOk = WriteFileReplacing(target, first.data(), first.size());
    }
    EXPECT_TRUE(secondOk) << secondError;
    EXPECT_TRUE(firstOk) << LastFileError();
    EXPECT_TRUE(Get(target) == first) << Get(target).size() << " bytes";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"words.mrm"});
}

// A temporary file that another save holds (locked) stays; a leftover nobody
// holds goes. A save whose temporary file is taken away by another program
// says so, rather than "No such file or directory".
TEST(PersistFileIo, OnlyTemporaryFilesNoSaveHoldsAreRemoved) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    Put(target, "old");
    const std::string held = dir / ".words.mrm.tmp-H0ld3n", left = dir / ".words.mrm.tmp-L3ft0v";
    Put(held, "being written");
    Put(left, "half written");
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_TRUE(WriteFileReplacing(target, "new", 3)) << LastFileError();
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".words.mrm.tmp-H0ld3n", "words.mrm"}));
    ::close(fd);

    bool ok = true;
    {
        ScopedBeforeRename removeTemporary([&] {
            for (const std::string& name : dir.Names())
                if (name.rfind(".words.mrm.tmp-", 0) == 0) ::unlink((dir / name).c_str());
        });
        ok = WriteFileReplacing(target, "newer", 5);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(LastFileError().find("temporary file"), std::string::npos) << LastFileError();
    EXPECT_NE(LastFileError().find("removed by another program"), std::string::npos) << LastFileError();
    EXPECT_EQ(Get(target), "new");
}

// A link whose file does not exist yet is followed as a live link is: the
// file it names is written and the link stays a link.
TEST(PersistFileIo, DanglingSymbolicLinkIsFollowed) {
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub/real.mrm", (dir / "link.mrm").c_str()), 0);   // relative, dangling
    ASSERT_TRUE(WriteFileReplacing(dir / "link.mrm", "new", 3));
    EXPECT_EQ(Get(dir / "sub/real.mrm"), "new");
    struct stat st;
    ASSERT_EQ(lstat((dir / "link.mrm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Links that loop are refused, not followed forever.
    ASSERT_EQ(symlink("b.mrm", (dir / "a.mrm").c_str()), 0);
    ASSERT_EQ(symlink("a.mrm", (dir / "b.mrm").c_str()), 0);
    EXPECT_FALSE(WriteFileReplacing(dir / "a.mrm", "x", 1));
    EXPECT_FALSE(LastFileError().empty());
}

TEST(PersistFileIo, ReadFailuresTellTheReason) {
    TempDir dir;
    std::vector<uint8_t> b;
    EXPECT_FALSE(ReadWholeFile(dir.path, b));
    EXPECT_EQ(LastFileError(), "it is a folder, not a file");
    EXPECT_FALSE(ReadWholeFile(dir / "nothing", b));
    EXPECT_EQ(LastFileError(), "No such file or directory");
    Put(dir / "a", "abc");
    EXPECT_FALSE(ReadWholeFile(dir / "a", b, 2));
    EXPECT_EQ(LastFileError(), "the file is too large");
}

TEST(PersistFileIo, BackupOfAConvertedFileNeverReplacesAnother) {
    TempDir dir;
    const std::string old = dir / "words.mra";
    const std::string backup = dir / "words.mra.oldformat";
    Put(old, "desktop");
    ASSERT_EQ(chmod(old.c_str(), 0444), 0);
    EXPECT_TRUE(MoveToBackup(old, backup));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"words.mra.oldformat"});
    EXPECT_EQ(Get(backup), "desktop");
    struct stat st;
    ASSERT_EQ(stat(backup.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR) << "the backup can be deleted like any file";

    // A second conversion of the same name leaves the first backup alone.
    Put(old, "again");
    EXPECT_FALSE(MoveToBackup(old, backup));
    EXPECT_FALSE(LastFileError().empty());
    EXPECT_EQ(Get(old), "again");
    EXPECT_EQ(Get(backup), "desktop");

    EXPECT_FALSE(MoveToBackup(dir / "missing.mra", dir / "missing.mra.oldformat"));
    EXPECT_FALSE(LastFileError().empty());
}

TEST(PersistFileIo, SavesUnderANameTheFileRefusesChooseAnother) {
    TempDir dir;
    const std::string target = dir / "words.mrm";
    EXPECT_FALSE(CannotSaveUnderName(target)) << "a new file";
    Put(target, "x");
    EXPECT_FALSE(CannotSaveUnderName(target));
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(CannotSaveUnderName(target));
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
}
