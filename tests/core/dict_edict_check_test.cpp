#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "dict/DictFilesSetup.h"
#include "lang/EucJp.h"
#include "tests/core/dict_support.h"
#include "tests/support/TestServices.h"

using namespace dict_test;

// Which files the setup takes as EDICT files: EUC-JP and Shift-JIS EDICT
// texts (and the installed edict); not compressed data, random bytes, a
// UTF-8 copy or a KANJIDIC file. A path that does not open is left to the
// search, which says why.
TEST(EdictFileCheck, TakesEdictTextsOnly) {
    TempDir dir;
    const std::string euc = ReadFile(Fixture("small.euc.edict"));
    std::string random;
    unsigned seed = 3;
    for (int i = 0; i < 100000; ++i) random += char((seed = seed * 1103515245u + 12345u) >> 16);
    WriteFile(dir / "random", random);
    WriteFile(dir / "utf8", DictTextToUtf8(euc));
    WriteFile(dir / "gz", std::string("\x1F\x8B\x08\x00", 4) + random);
    const struct {
        std::string path;
        const char* problem;  // "" when taken
    } cases[] = {
        {Fixture("small.euc.edict"), ""},
        {Fixture("small.sjis.edict"), ""},
        {dir / "missing", ""},
        {dir / "random", "none of its first lines is an EDICT line"},
        {dir / "gz", "none of its first lines is an EDICT line"},
        {dir / "utf8", "its text is UTF-8"},
        {Fixture("small.kanjidic"), "none of its first lines is an EDICT line"},
    };
    for (const auto& c : cases) {
        const std::string problem = EdictFileProblem(c.path);
        if (*c.problem) EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.path << ": " << problem;
        else EXPECT_EQ(problem, "") << c.path;
    }
    if (::access("/usr/share/edict/edict", R_OK) == 0) { EXPECT_EQ(EdictFileProblem("/usr/share/edict/edict"), ""); }
}
