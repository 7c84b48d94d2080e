#pragma once
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

// What tells a file written again from one left alone: its inode (every
// writer of ours replaces the file) and its modification time.
struct FileState {
    ino_t ino = 0;
    long long sec = 0, nsec = 0;
    bool operator==(const FileState& o) const { return ino == o.ino && sec == o.sec && nsec == o.nsec; }
};

inline FileState StateOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, (long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec};
}
