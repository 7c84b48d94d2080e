/*
 * Runs the command-line probe end to end and checks its exit status and exact output; the tests
 * expect 0 for success, 1 for a file or lookup failure and 2 for malformed arguments. KanjiProbe
 * writes a small EUC-JP KANJIDIC file in SetUp and adds its path to each command it runs. The
 * EDICT tests build an index with edict-index before querying through it. The refusal tests check
 * that each failure prints one line naming the file and the system's reason.
 */
#include <gtest/gtest.h>

#include "tests/core/dict_support.h"
#include "tests/core/probe_support.h"

using namespace dict_test;

namespace {

class KanjiProbe : public ::testing::Test {
protected:
    // The temporary folder lives as long as the fixture, and the KANJIDIC file is written inside
    // it.
    TempDir dir;
    std::string file;
    void SetUp() override {
        file = dir / "kanjidic";
        // The first line is a comment, not an entry. Index numbers IN21 and IN22 put 水 and 辺
        // inside the searched range 20..23, while 亜 at IN1616 stays outside it.
        WriteFile(file, Euc("# comment\n"
                            "亜 3021 B1 G8 S7 F1509 V81 H3540 IN1616 DR3273 ア つ.ぐ {Asia} {rank next} \n"
                            "水 3F65 B85 G1 S4 IN21 スイ みず {water} \n"
                            "辺 B162 S5 IN22 ヘン あたり {environs} \n"));
    }
    ProbeRun Run(const std::string& args) { return Probe(args.substr(0, args.find(' ')) + " --file '" + file + "'" + args.substr(args.find(' '))); }
};

TEST_F(KanjiProbe, KanjiPrintsTheFieldsOfItsLine) {
    ProbeRun r = Run("kanji 亜");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "kanji: 亜\ngrade: 8\nstrokes: 7\nradical: 1 一\nnew nelson: 81\nhaig: 81\nhalpern: 3540\n"
              "frequency: 1509\nkanji & kana: 1616\nde roo: 3273\non: ア\nkun: つ.ぐ\n"
              "meanings: 【Asia; rank next】\n");
    // Only this substring of 辺's output is checked, not its whole text.
    EXPECT_NE(Run("kanji 辺").out.find("radical: 162 (picture 175)"), std::string::npos);
    EXPECT_EQ(Run("kanji 日").status, 1);       // no line
    EXPECT_EQ(Run("kanji 日本").status, 2);     // not one kanji
    EXPECT_EQ(Probe("kanji --file '" + dir.Path() + "' 亜").status, 1);  // a folder is no KANJIDIC file
}

TEST_F(KanjiProbe, SearchByNumberAndText) {
    // Hits come in index-number order, 21 then 22, followed by the count line.
    ProbeRun r = Run("kanji-search in 20 23");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "21\t水\tスイ; みず\twater\n22\t辺\tヘン; あたり\tenvirons\n2 hits\n");
    r = Run("kanji-search text --whole みず");
    EXPECT_EQ(r.out, "水\tスイ; みず\twater\n1 hits\n");
    EXPECT_EQ(Run("kanji-search text water").out, "水\tスイ; みず\twater\n1 hits\n");
    EXPECT_EQ(Run("kanji-search in x").status, 2);
    EXPECT_EQ(Run("kanji-search colour 1").status, 2);
    // A range the probe does not walk says so, and names the limit.
    struct Refusal { const char* args; const char* said; } refusals[] = {
        {"kanji-search in 3 1", "kanji-search: FIRST 3 is greater than LAST 1: FIRST <= LAST\n"},
        {"kanji-search nelson -5 3", "kanji-search: -5 is below 1: index numbers start at 1\n"},
        {"kanji-search nelson 0", "kanji-search: 0 is below 1: index numbers start at 1\n"},
        {"kanji-search haig 5 -2", "kanji-search: -2 is below 1: index numbers start at 1\n"},
        {"kanji-search in 2 x", "kanji-search: FIRST and LAST are numbers, FIRST <= LAST\n"},
        {"kanji-search nelson 2410 24242010",
         "kanji-search: 2410..24242010 is too long a range: LAST - FIRST is at most 100000\n"},
        {"kanji-search in 4294967296 4294967297", "kanji-search: 4294967297 is too large: LAST is at most 2147483647\n"},
    };
    // Each refusal must exit with 2 and print exactly its one expected line.
    for (const Refusal& c : refusals) {
        const ProbeRun r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, c.said) << c.args;
    }
    // LAST - FIRST here is exactly 100000, the largest span the probe accepts, so the search runs.
    EXPECT_EQ(Run("kanji-search in 1 100001").status, 0);
}

TEST(AnalyzeProbe, WordsAndVerbCandidates) {
    // The output repeats the input, then lists every candidate in order, duplicates and non-words
    // included, so any change to candidate generation shows up here.
    ProbeRun r = Probe("analyze 新しいコンピューターを買った");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "新しいコンピューターを買った\n新し\n新しい\n新し\n新しい\nコンピューター\n買っ\n買く\n買る\n買う\n"
              "買つ\n買っる\n");
    EXPECT_EQ(Probe("analyze 書きます").out, "書きます\n書き\n書きま\n書く\n書きる\n書きます\n");
    // With --verbs, only the verb candidates are compared.
    EXPECT_EQ(Probe("analyze --verbs 書かれます").out, "書く\n書かる\n書かれる\n書かれます\n");
    EXPECT_EQ(Probe("analyze").status, 2);
}

// Inflected forms in sentences: the dictionary form is among the candidates.
TEST(AnalyzeProbe, DictionaryFormsOfInflectedWords) {
    struct Case { const char* text; const char* form; } cases[] = {
        {"昨日は本を読んだ。", "読む"},       {"手紙を書きました。", "書く"},  {"肉を食べない人", "食べる"},
        {"とても高かった", "高い"},            {"日本語を話せます", "話す"},    {"先生に見られる", "見る"},
        {"海で泳いでいる", "泳ぐ"},           {"ここで待とう", "待つ"},        {"早く起きろ", "起きる"},
    };
    for (const auto& c : cases) {
        ProbeRun r = Probe(std::string("analyze ") + c.text);
        // The "\n" prefix lets the first line match too, and searching for "\n" + form + "\n"
        // accepts only a whole-line candidate, not a substring of a longer one.
        EXPECT_NE(("\n" + r.out).find(std::string("\n") + c.form + "\n"), std::string::npos) << c.text << "\n" << r.out;
    }
}

}  // namespace

namespace {

// edict-query through the index and by the scan: the same lines, in UTF-8;
// a query EUC-JP cannot hold is refused, never searched as "?".
TEST(EdictProbe, QueryPrintsItsHitsInUtf8AndRefusesTextEucJpCannotHold) {
    TempDir dir;
    // The index is built into the temporary folder, so each run starts from a fresh one.
    const std::string dict = Fixture("small.euc.edict"), index = dir / "small.jdx";
    ProbeRun made = Probe("edict-index '" + dict + "' '" + index + "'");
    ASSERT_EQ(made.status, 0) << made.out;
    // Hits go to standard output, the count to standard error: the two in
    // either order.
    const std::string taberu = "食べる\tたべる\t(1) to eat; (2) to live on (e.g. a salary); to live off; to subsist on\n";
    // A pass needs status 0 as well as both pieces of output in either order.
    auto holds = [](const ProbeRun& r, const std::string& hits, const std::string& count) {
        return r.status == 0 && (r.out == hits + count || r.out == count + hits);
    };
    EXPECT_TRUE(holds(Probe("edict-query '" + dict + "' --index '" + index + "' 食べる"), taberu, "1 hits (indexed)\n"));
    EXPECT_TRUE(holds(Probe("edict-query '" + dict + "' 食べる"), taberu, "1 hits (scan)\n"));
    // Half-width katakana fits in EUC-JP, so this query is searched rather than refused; it finds
    // no entry.
    EXPECT_EQ(Probe("edict-query '" + dict + "' --index '" + index + "' ﾗｲｽ").out, "0 hits (indexed)\n");

    // An emoji and Hangul cannot be held in EUC-JP, and the last string is a UTF-8 sequence cut
    // short; all three must be refused with the same line.
    for (const char* text : {"食べる😀", "한국", "\xE9\xA3"}) {
        ProbeRun r = Probe("edict-query '" + dict + "' --index '" + index + "' '" + text + "'");
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_EQ(r.out, "edict-query: the text is not UTF-8 or holds characters that EUC-JP cannot hold\n") << text;
    }
}

}  // namespace

namespace {

// A file the probe cannot read or write is refused with one line that names
// the file and the system's reason, and a non-zero exit; nothing is searched.
TEST(EdictProbe, RefusalsNameTheFileAndTheReason) {
    TempDir dir;
    const std::string dict = Fixture("small.euc.edict"), fifo = dir / "fifo", missing = dir / "missing",
                      folder = dir.Path(), index = dir / "small.jdx";
    // A fifo is not a regular file, and opening one to read blocks until a writer appears, so the
    // probe has to refuse it by its type.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(Probe("edict-index '" + dict + "' '" + index + "'").status, 0);
    // Files of the wrong kind: random bytes, and a KANJIDIC file of one line.
    const std::string noise = dir / "noise", kanjidic = dir / "kanjidic";
    std::string bytes;
    uint32_t x = 4711;
    // A fixed linear congruential generator keeps only the top byte of each state, giving the same
    // 65536 bytes on every run.
    for (int i = 0; i < 1 << 16; ++i) bytes += char((x = x * 1103515245u + 12345u) >> 24);
    WriteFile(noise, bytes);
    WriteFile(kanjidic, Euc("亜 3021 B1 G8 S7 IN1616 ア {Asia} \n"));
    // This path is never created, so an index under it has no folder to go into.
    const std::string noDir = dir / "nonexistent/dir";
    const std::string query = "edict-query '" + dict + "' --index ";
    const std::string notRegular = "it is not a regular file", isFolder = "it is a folder, not a file",
                      noFile = "No such file or directory";
    struct Case {
        std::string args, file, reason;
        // This is left empty for every case that creates nothing to check.
        std::string notMade = {};  // a path the run must not create
    } cases[] = {
        {query + "'" + fifo + "' 食べる", fifo, notRegular},
        {query + "/dev/null 食べる", "/dev/null", notRegular},
        {query + "'" + folder + "' 食べる", folder, isFolder},
        {query + "'" + missing + "' 食べる", missing, noFile},
        {"edict-query '" + fifo + "' 人", fifo, notRegular},
        {"edict-query '" + missing + "' --index '" + index + "' 人", missing, noFile},
        {"edict-index '" + dict + "' /dev/full", "/dev/full", notRegular},
        {"edict-index '" + dict + "' '" + fifo + "'", fifo, notRegular},
        {"edict-index '" + dict + "' '" + folder + "'", folder, isFolder},
        {"edict-index '" + fifo + "' '" + index + "'", fifo, notRegular},
        {"edict-index '" + missing + "' '" + index + "'", missing, noFile},
        {"kanji --file '" + fifo + "' 亜", fifo, notRegular},
        {"kanji --file '" + folder + "' 亜", folder, isFolder},
        {"kanji-search --file '" + missing + "' in 1", missing, noFile},
        // No folders are made for an index.
        {"edict-index '" + dict + "' '" + noDir + "/x.jdx'", noDir + "/x.jdx", "its folder " + noDir + " does not exist",
         dir / "nonexistent"},
        // A file whose first lines are none of the kind.
        {"edict-index '" + noise + "' '" + dir / "noise.jdx" + "'", noise,
         "the file does not look like an EDICT dictionary"},
        {"kanji --file '" + dict + "' 亜", dict, "the file does not look like a KANJIDIC file"},
        // Searches that cannot be made.
        {"edict-query '" + dict + "' a", dict, "the search term \"a\" is shorter than the two bytes a search needs"},
        {"kanji --file '" + kanjidic + "' 𠀋", kanjidic, "'𠀋' is outside the file's code page"},
    };
    for (const Case& c : cases) {
        ProbeRun r = Probe(c.args);
        // Every case must exit with 1, print no "SUCCESS" and print exactly one line. For one
        // line, the first newline is also the last character; "x: y\n" has size 5 and its newline
        // at 4.
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out.find("SUCCESS"), std::string::npos) << c.args;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.file + ": " + c.reason), std::string::npos) << c.args << "\n" << r.out;
        struct stat made;
        // stat failing shows the run did not create the missing folder.
        if (!c.notMade.empty()) { EXPECT_NE(::stat(c.notMade.c_str(), &made), 0) << c.args << " made " << c.notMade; }
    }

    // A folder its user may not write: the superuser writes anywhere, so the
    // probe then runs as nobody.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string readOnly = dir / "ro";
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    // Under root, setpriv runs the probe as uid and gid 65534 with no extra groups; for other
    // users the prefix is empty and the probe runs as they are.
    const std::string runAs = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    // runAs goes to Probe as its second argument, so only this run is affected.
    ProbeRun r = Probe("edict-index '" + dict + "' '" + readOnly + "/small.jdx'", runAs);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    EXPECT_NE(r.out.find(readOnly + "/small.jdx: Permission denied"), std::string::npos) << r.out;
}

}  // namespace
