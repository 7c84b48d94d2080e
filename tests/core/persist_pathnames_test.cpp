/*
 * Checks the path helpers against tables of paths, one failure message per path. Folder and file
 * name are split at the last slash. Absolute paths are built from the current folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "persist/PathNames.h"

TEST(PathNames, FolderAndFileNameOfAPath) {
    // A name without a slash has the folder ".". A trailing slash gives an empty name and is
    // dropped from the folder. The root keeps "/" as its folder.
    struct Case { const char* path; const char* folder; const char* name; } cases[] = {
        {"/home/u/words.mrm", "/home/u", "words.mrm"},
        {"words.mrm", ".", "words.mrm"},
        {"/words.mrm", "/", "words.mrm"},
        {"sub/words.mrm", "sub", "words.mrm"},
        {"/home/u/", "/home/u", ""},
        {"", ".", ""},
        {"a/b/c.d/e", "a/b/c.d", "e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
    }
}

TEST(PathNames, AbsolutePathTakesRelativeNamesFromTheCurrentFolder) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // In the root, cwd is "/" and is replaced by an empty prefix, so "words.mrm" must become
    // "/words.mrm" and not "//words.mrm".
    const std::string here = std::string(cwd) == "/" ? "" : cwd;
    // "." segments and doubled slashes vanish, but ".." is kept as written.
    struct Case { std::string path, absolute; } cases[] = {
        {"words.mrm", here + "/words.mrm"},
        {"./words.mrm", here + "/words.mrm"},
        {"sub//./words.mrm", here + "/sub/words.mrm"},
        {"../words.mrm", here + "/../words.mrm"},
        {"/home/u/words.mrm", "/home/u/words.mrm"},
        {"//home/./u/words.mrm", "/home/u/words.mrm"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.path;
}
