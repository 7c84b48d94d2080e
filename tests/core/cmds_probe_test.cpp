/*
 * Runs the command-line probe as a separate process against fixture documents. It checks the files
 * the probe writes byte for byte, including the CRLF line end and the TAB-separated fields of each
 * exported line.
 */
#include <gtest/gtest.h>

#include "probe_support.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/cmds/" + name; }
}  // namespace

// From outside: export a stack of a text-format document, import a file with
// mixed line ends into another stack, save, and export that stack again.
TEST(CmdsProbe, ExportImportRoundTrip) {
    // A per-process directory name keeps parallel runs from sharing files.
    const std::string dir = ::testing::TempDir() + "/cmds_probe_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    const std::string doc = Fixture("verbs_v11.txt");

    ProbeRun r = Probe("entries export '" + doc + "' 1 1 1 '" + dir + "/l1.txt'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Read(dir + "/l1.txt"), "Haus\tHause\thouse\t\r\n");

    // The import writes its result to b.mrm, which the next export reads back; the probe prints
    // the number of entries read.
    r = Probe("entries import '" + doc + "' 1 2 1 '" + Fixture("import_mixed_ends.txt") + "' '" + dir + "/b.mrm'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "2 entries\n");
    r = Probe("entries export '" + dir + "/b.mrm' 1 2 1 '" + dir + "/l2.txt'");
    ASSERT_EQ(r.status, 0) << r.out;
    // Two lines were imported with mixed line ends, and both come out ended with CRLF.
    EXPECT_EQ(Read(dir + "/l2.txt"), "Baum\ttree\t\t\r\nBlatt^^Laub\tleaf\tn.\tnote\r\n");

    // Format 9 is refused with status 1, and the message appears in the output.
    r = Probe("entries export '" + doc + "' 1 1 9 '" + dir + "/x.txt'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Not implemented"), std::string::npos);
    std::system(("rm -rf '" + dir + "'").c_str());
}
