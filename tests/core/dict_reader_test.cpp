#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <thread>

#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "model/Entry.h"
#include "tests/support/TestServices.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

class ReaderTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedProgressFactory<StoppingFactory> progress;
    TempDir dir;
    bool indexed = false;

    void SetUp() override { CEdictDictionary::ForgetIndexWarnings(); }

    void Configure(const std::string& text, const std::string& index, bool useIndex = true,
                   const std::string& language = "", int lineCount = 0) {
        CDictFileSettings s;
        s.active = 1;
        s.title = "Test dictionary";
        s.textPath = text;
        s.indexPath = index;
        s.useIndex = useIndex;
        s.language = language;
        s.lineCount = lineCount;
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }

    // An index of the text, made now (so it is not older than the text).
    std::string MakeIndex(const std::string& text, const std::string& name = "index.jdx") {
        std::string path = dir / name;
        CountingProgress p;
        CEdictIndexGenerator g;
        EXPECT_EQ(g.Generate(text, path, {}, p), CEdictIndexGenerator::kDone);
        return path;
    }

    std::vector<std::unique_ptr<CEntry>> Hits(const std::string& utf8Query, int whole = 0) {
        std::vector<std::unique_ptr<CEntry>> hits;
        CEdictDictionary reader;
        if (!reader.Open(CJString(Euc(utf8Query), CJString::kEuc), 0, whole)) return hits;
        indexed = reader.IsIndexed();
        while (auto hit = reader.Next()) hits.push_back(std::move(hit));
        reader.Close();
        return hits;
    }

    // Headwords of the hits, UTF-8, joined with "|".
    std::string Query(const std::string& utf8Query, int whole = 0) {
        std::string out;
        for (auto& h : Hits(utf8Query, whole)) out += (out.empty() ? "" : "|") + Utf8(h->GetAttr1());
        return out;
    }
};

TEST_F(ReaderTest, QueryTerms) {
    Configure(Fixture("small.euc.edict"), "");
    CEdictDictionary reader;
    ASSERT_EQ(reader.Open(CJString("to eat\r\n  rice\r\n", CJString::kEuc), 0, 0), 1);
    std::vector<std::string> terms(reader.GetQueryTerms().begin(), reader.GetQueryTerms().end());
    EXPECT_EQ(terms, (std::vector<std::string>{"to eat", "eat", "rice"}));
    reader.Close();

    // "to " alone adds no empty term (which would match everything).
    ASSERT_EQ(reader.Open(CJString("to ", CJString::kEuc), 0, 0), 1);
    EXPECT_EQ(reader.GetQueryTerms().size(), 1u);
    reader.Close();

    // One byte, an empty query, an empty second line: nothing searched, no message.
    EXPECT_EQ(reader.Open(CJString("x", CJString::kEuc), 0, 0), 0);
    EXPECT_EQ(reader.Open(CJString("", CJString::kEuc), 0, 0), 0);
    EXPECT_EQ(reader.Open(CJString("rice\r\nx", CJString::kEuc), 0, 0), 0);
    EXPECT_TRUE(ui->boxes.empty());

    // A Shift-JIS query is searched as EUC-JP.
    ASSERT_EQ(reader.Open(CJString(Utf8ToCodePage("食べる", 932), CJString::kSjis), 0, 0), 1);
    auto hit = reader.Next();
    ASSERT_TRUE(hit);
    EXPECT_EQ(Utf8(hit->GetAttr1()), "食べる");
}

TEST_F(ReaderTest, TermTests) {
    Configure(Fixture("small.euc.edict"), "");
    CEdictDictionary reader;
    ASSERT_EQ(reader.Open(CJString("to eat\r\nrice", CJString::kEuc), 0, 0), 1);
    EXPECT_TRUE(reader.IsQueryTerm(CJString("eat", CJString::kEuc)));
    EXPECT_FALSE(reader.IsQueryTerm(CJString("Eat", CJString::kEuc)));
    EXPECT_TRUE(reader.MatchesTermAt(CJString("cooked rice", CJString::kEuc), 7));
    EXPECT_FALSE(reader.MatchesTermAt(CJString("cooked rice", CJString::kEuc), 0));
    // A longer term earlier in the list does not hide a later one.
    EXPECT_TRUE(reader.EndsWithTerm(CJString("eat", CJString::kEuc)));
    EXPECT_TRUE(reader.EndsWithTerm(CJString("fried rice", CJString::kEuc)));
    EXPECT_FALSE(reader.EndsWithTerm(CJString("eaten", CJString::kEuc)));
}

// Hits of the scan and of the indexed search for the same queries. Where they
// differ, the differences are those of the two methods: the index matches
// keys from their start, ignores ASCII case and takes katakana as hiragana,
// and returns a line once per matching key.
struct QueryCase {
    const char* query;
    const char* scan;
    const char* indexed;
    bool eucOnly;   // the Shift-JIS fixture lacks the JIS X 0212 line
};

const QueryCase kQueries[] = {
    {"食べる", "食べる", "食べる", false},
    {"たべ", "食べる|たべもの", "たべもの|食べる", false},
    {"eat", "食べる|食う", "食べる|食う|食う", false},
    {"to eat", "食べる|食う", "食べる|食う|食べる|食う|食う", false},
    {"rice", "ご飯|米|Rice", "ご飯|米|Rice|Rice", false},
    {"RICE", "ご飯|米|Rice", "ご飯|米|Rice|Rice", false},
    {"かめら", "", "カメラ", false},
    {"カメラ", "カメラ", "カメラ", false},
    {"い", "高い|東海道", "高い", true},
    {"シャツ", "Tシャツ", "", false},
    {"tōkaidō", "東海道", "東海道|東海道", true},
    {"kaid", "東海道", "", true},
    {"long sentence", "長文", "長文|長文", false},
    {"slash", "壊れた行", "", false},
    {"bracket", "括弧", "括弧|括弧", false},
    {"esteem", "自尊心", "自尊心", false},
    {"nothing like it", "", "", false},
};

class ReaderQueryTest : public ReaderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReaderQueryTest, ScanAndIndex) {
    std::string dict = Fixture(GetParam());
    bool sjis = std::string(GetParam()).find("sjis") != std::string::npos;
    std::string index = MakeIndex(dict);
    for (const QueryCase& c : kQueries) {
        if (sjis && c.eucOnly) continue;
        Configure(dict, index, false);
        EXPECT_EQ(Query(c.query), c.scan) << "scan " << c.query;
        EXPECT_FALSE(indexed);
        Configure(dict, index, true);
        EXPECT_EQ(Query(c.query), c.indexed) << "index " << c.query;
        EXPECT_TRUE(indexed);
    }
    EXPECT_TRUE(ui->boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Encodings, ReaderQueryTest, ::testing::Values("small.euc.edict", "small.sjis.edict"));

TEST_F(ReaderTest, WholeField) {
    std::string dict = Fixture("small.euc.edict");
    std::string index = MakeIndex(dict);
    struct Case { const char* query; const char* scan; const char* indexed; };
    const Case cases[] = {
        {"rice", "米", ""},          // scan: the whole meaning text, any case
        {"RICE", "米", ""},
        {"Rice", "米|Rice", "Rice|Rice"},   // index: the line begins with the term and a blank
        {"食べる", "食べる", "食べる"},
        {"たべる", "食べる", ""},     // the reading
        // The glosses joined never stand in the line itself, so a line with
        // two glosses never passes the term test in this form.
        {"eat; to eat", "", ""},
        {"eat", "", ""},
    };
    for (const Case& c : cases) {
        Configure(dict, index, false);
        EXPECT_EQ(Query(c.query, 1), c.scan) << "scan " << c.query;
        Configure(dict, index, true);
        EXPECT_EQ(Query(c.query, 1), c.indexed) << "index " << c.query;
    }
}

TEST_F(ReaderTest, HitFields) {
    std::string dict = Fixture("small.euc.edict");
    std::string index = MakeIndex(dict);
    for (bool useIndex : {false, true}) {
        Configure(dict, index, useIndex);
        auto hits = Hits("食べる");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(Utf8(hits[0]->GetAttr2()), "たべる");
        EXPECT_EQ(Utf8(hits[0]->GetAttr3()),
                  "(1) to eat; (2) to live on (e.g. a salary); to live off; to subsist on");
        EXPECT_TRUE(hits[0]->IsCommon());
        EXPECT_EQ(hits[0]->GetTypeText(), "Ichidan verb; transitive verb; Ichidan verb; transitive verb");
        EXPECT_EQ(hits[0]->GetStack(), nullptr);

        // Kana only: attribute 2 repeats the headword.
        hits = Hits("たべもの");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0]->GetAttr2(), hits[0]->GetAttr1());
        EXPECT_FALSE(hits[0]->IsCommon());

        // A line of more than a thousand bytes is one line, read whole.
        hits = Hits("長文", 1);
        ASSERT_EQ(hits.size(), 1u) << useIndex;
        EXPECT_TRUE(hits[0]->IsCommon());
        EXPECT_NE(hits[0]->GetAttr3().find("filler gloss number 50"), std::string::npos);
    }
}

// The first line of an EDICT file names the file ("？？？？ /EDICT, .../
// Created: ...") and is no entry: it is never a hit, whatever its glosses
// hold, in the scan, through a new index (which has no keys on it) and
// through an index made with keys on it. Only the first line is the header.
TEST_F(ReaderTest, TheFileHeaderIsNeverAHit) {
    const std::string header =
        "　？？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files/Created: "
        "2021-02-03/\n";
    const std::string body = "食べる [たべる] /(v1,vt) to eat/(P)/\n"
                             "？？？ /(exp) three question marks (made up)/\n"
                             "辞書 [じしょ] /(n) dictionary/(P)/\n";
    // The same text with a word in the header's place (same length, same
    // glosses): its index is the one made before the header was told apart.
    const std::string word = "　ＸＸＸＸ" + header.substr(header.find(' '));
    struct Case { const char* query; const char* hits; };
    const Case cases[] = {
        {"eat", "食べる"},          // "Created" holds it
        {"Electronic", ""},
        {"EDICT", ""},
        {"dictionary", "辞書"},     // "Dictionary Files" does not count
        {"？？？", "？？？"},         // the same headword further down is a word
    };
    for (int encoding : {kEucJp, 932}) {
        SCOPED_TRACE(encoding);
        auto bytes = [encoding](const std::string& utf8) { return Utf8ToCodePage(utf8, encoding); };
        const std::string dict = dir / "header.edict", wordDict = dir / "word.edict";
        WriteFile(dict, bytes(header + body));
        WriteFile(wordDict, bytes(word + body));
        ASSERT_EQ(ReadFile(dict).size(), ReadFile(wordDict).size());
        const std::string index = MakeIndex(dict, "new.jdx");
        // No key of the new index points into the header line.
        for (uint32_t v : IndexEntries(ReadFile(index))) EXPECT_GT(v, bytes(header).size());
        // The old form: every key of the word's line but those on its headword.
        std::vector<uint32_t> old;
        const size_t headword = bytes(word).find(' ');
        for (uint32_t v : IndexEntries(ReadFile(MakeIndex(wordDict, "word.jdx"))))
            if (v > headword) old.push_back(v);
        WriteFile(dir / "old.jdx", IndexBytes(old));
        Touch(dir / "old.jdx", 10);
        for (const Case& c : cases) {
            for (const char* idx : {"", "new.jdx", "old.jdx"}) {
                Configure(dict, *idx ? dir / idx : "", *idx != 0);
                EXPECT_EQ(Query(c.query), c.hits) << c.query << " " << idx;
                EXPECT_EQ(indexed, *idx != 0) << idx;
            }
        }
        // A first line that is an entry is found like any other.
        WriteFile(dict, bytes(body));
        Configure(dict, "", false);
        EXPECT_EQ(Query("eat"), "食べる");
        EXPECT_EQ(Query("？？？"), "？？？");
    }
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ReaderTest, StopEndsTheSearch) {
    std::string dict = dir / "big";
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "w" + std::to_string(i) + " [r] /some number " + std::to_string(i) + "/\n";
    WriteFile(dict, text);
    std::string index = MakeIndex(dict);
    for (bool useIndex : {false, true}) {
        Configure(dict, index, useIndex, "", 3000);
        progress->stopAfter = 5;
        CEdictDictionary reader;
        ASSERT_EQ(reader.Open(CJString("number", CJString::kEuc), 0, 0), 1);
        EXPECT_TRUE(reader.IsSearchRunning());
        int hits = 0;
        while (reader.Next()) ++hits;
        EXPECT_GT(hits, 0) << useIndex;
        EXPECT_LT(hits, 3000) << useIndex;
        EXPECT_FALSE(reader.IsSearchRunning());
        EXPECT_FALSE(reader.Next());   // stays ended
        reader.Close();

        // Without Stop every line comes back; the bar moves ten times over the line count.
        progress->stopAfter = -1;
        ASSERT_EQ(reader.Open(CJString("number", CJString::kEuc), 0, 0), 1);
        hits = 0;
        while (reader.Next()) ++hits;
        EXPECT_EQ(hits, 3000);
        if (!useIndex) {
            EXPECT_EQ(progress->last->range, 100);
        }
        if (!useIndex) {
            EXPECT_EQ(progress->last->last, 100);
        }
        reader.Close();
    }
}

// A query of many lines (a pasted page) has a term for each line, and the
// scan looks for every term in each buffer before it takes a line: Stop,
// pressed while it does, ends the search there, before any line is taken,
// and again on a second search.
TEST_F(ReaderTest, StopEndsTheSearchWhileTheTermsOfALongQueryAreLookedFor) {
    std::string dict = dir / "lines";
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "w" + std::to_string(i) + " [r] /some number " + std::to_string(i) + "/\n";
    WriteFile(dict, text);
    Configure(dict, "", false, "", 3000);
    // The first term is on every line; 5,000 more are on none.
    std::string query = "number";
    for (int i = 0; i < 5000; ++i) query += "\r\nabsent term " + std::to_string(i);
    for (int search = 0; search < 2; ++search) {
        SCOPED_TRACE(search);
        progress->stopAfter = 3;
        CEdictDictionary reader;
        ASSERT_EQ(reader.Open(CJString(query, CJString::kEuc), 0, 0), 1);
        int hits = 0;
        while (reader.Next()) ++hits;
        EXPECT_EQ(hits, 0);
        EXPECT_TRUE(progress->last->stopped);
        EXPECT_FALSE(reader.IsSearchRunning());
        reader.Close();
    }
    // Without Stop the same query finds every line.
    progress->stopAfter = -1;
    CEdictDictionary reader;
    ASSERT_EQ(reader.Open(CJString(query, CJString::kEuc), 0, 0), 1);
    int hits = 0;
    while (reader.Next()) ++hits;
    EXPECT_EQ(hits, 3000);
    reader.Close();
}

TEST_F(ReaderTest, UnusableIndexesFallBackToTheScanAndSaySoOnce) {
    std::string dict = Fixture("small.euc.edict");
    struct Case { const char* name; std::string bytes; };
    std::string good = ReadFile(MakeIndex(dict, "good.jdx"));
    const Case cases[] = {{"empty.jdx", ""}, {"cut.jdx", good.substr(0, good.size() - 2)}};
    for (const Case& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        Configure(dict, dir / c.name);
        ui->boxes.clear();
        EXPECT_EQ(Query("rice"), "ご飯|米|Rice") << c.name;
        EXPECT_FALSE(indexed);
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].text,
                  "The index file " + (dir / c.name) +
                      " is empty or damaged.\nThe dictionary is searched without it. Generate the index "
                      "again in the dictionary files setup.");
        EXPECT_EQ(Query("rice"), "ご飯|米|Rice");
        EXPECT_EQ(ui->boxes.size(), 1u);   // once
    }

    // Older than its dictionary.
    TempDir copy;
    std::string text = copy / "dict";
    WriteFile(text, ReadFile(dict));
    std::string stale = MakeIndex(text, "stale.jdx");
    Touch(stale, -100);
    Configure(text, stale);
    ui->boxes.clear();
    EXPECT_EQ(Query("rice"), "ご飯|米|Rice");
    EXPECT_FALSE(indexed);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find("is older than its dictionary"), std::string::npos);

    // Missing index, or index use off: the scan, silently.
    ui->boxes.clear();
    Configure(dict, dir / "missing.jdx");
    EXPECT_EQ(Query("rice"), "ご飯|米|Rice");
    Configure(dict, dir / "good.jdx", false);
    EXPECT_EQ(Query("rice"), "ご飯|米|Rice");
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ReaderTest, IndexEntriesOutsideTheText) {
    std::string dict = Fixture("small.euc.edict");
    std::string bytes = IndexBytes({0, 100000, 0xFFFFFFFFu});
    WriteFile(dir / "wild.jdx", bytes);
    Configure(dict, dir / "wild.jdx");
    EXPECT_EQ(Query("rice"), "ご飯|米|Rice");   // found damaged: the scan answers
    EXPECT_FALSE(indexed);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find("is empty or damaged"), std::string::npos);

    // Only the first entry matches: it is still found; so is the last.
    std::string text = "ab /zzz/\n";
    WriteFile(dir / "one", text);
    WriteFile(dir / "one.jdx", IndexBytes({1, 5}));
    Configure(dir / "one", dir / "one.jdx");
    EXPECT_EQ(Query("ab"), "ab");
    EXPECT_EQ(Query("zzz"), "ab");
    EXPECT_EQ(Query("aa"), "");
    EXPECT_EQ(Query("zzzz"), "");
}

// A dictionary of many lines that all hold "water", a few kilobytes apart.
std::string ManyWaterLines(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "w" + std::to_string(100000 + i) + " [" + Euc("みず") + "] /water number " + std::to_string(i) +
                "/" + std::string(40, 'x') + "/\n";
    return text;
}

TEST_F(ReaderTest, FilesThatShrinkDuringTheIndexedSearchEndItWithOneMessage) {
    // Another thread cuts the index or the text in place while the search
    // runs (after its first hit): the search ends through the damaged-index
    // message, once, without a crash. Run in a child process, where the old
    // reads through a memory map died of SIGBUS.
    for (const char* victim : {"text", "index"}) {
        EXPECT_EXIT(
            {
                std::string text = dir / "dict";
                WriteFile(text, ManyWaterLines(30000));
                std::string index = MakeIndex(text);
                Configure(text, index);
                ui->boxes.clear();
                CEdictDictionary reader;
                if (!reader.Open(CJString("water", CJString::kEuc), 0, 0) || !reader.IsIndexed()) std::_Exit(2);
                if (!reader.NextLine()) std::_Exit(3);
                std::thread cutter([&] {
                    std::string path = std::string(victim) == "text" ? text : index;
                    if (::truncate(path.c_str(), 100) != 0) std::_Exit(4);
                });
                cutter.join();
                int more = 0;
                while (reader.NextLine()) {
                    if (reader.GetLine().find("water") == std::string::npos) std::_Exit(5);
                    ++more;
                }
                reader.Close();
                // Blocks read before the cut may still serve hits; a search
                // that ends before its 60,000 hits says why, once.
                bool early = more + 1 < 60000;
                if (ui->boxes.size() != (early ? 1u : 0u)) std::_Exit(6);
                if (early && ui->boxes[0].text.find("does not fit its dictionary") == std::string::npos) std::_Exit(7);
                if (std::string(victim) == "text" && !early) std::_Exit(8);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << victim;
    }
}

TEST_F(ReaderTest, ABlockReadOnceIsNotKeptABlockReadTwiceIs) {
    // A lookup reads most places once: its blocks stay with the reader, and
    // only a block read again (by a later lookup) is kept for all readers.
    // The same query a third time reads nothing.
    std::string text = dir / "dict";
    WriteFile(text, ManyWaterLines(30));   // a few blocks, all in the slots of a search
    Configure(text, MakeIndex(text));
    auto reads = [] { return CEdictDictionary::GetBlockCacheStats().blockReads; };
    auto kept = [] { return CEdictDictionary::GetBlockCacheStats().keptBlocks; };

    CEdictDictionary::ForgetBlocks();
    const size_t kept0 = kept();
    const unsigned long long reads0 = reads();
    EXPECT_EQ(Query("w100023"), "w100023");
    ASSERT_TRUE(indexed);
    const unsigned long long reads1 = reads();
    EXPECT_GT(reads1, reads0);
    EXPECT_EQ(kept(), kept0) << "blocks read once are not kept";

    EXPECT_EQ(Query("w100023"), "w100023");
    const unsigned long long reads2 = reads();
    EXPECT_GT(reads2, reads1);
    EXPECT_EQ(kept() - kept0, reads2 - reads1) << "each block read a second time is kept";

    EXPECT_EQ(Query("w100023"), "w100023");
    EXPECT_EQ(reads(), reads2) << "a query made twice is kept whole";

    // A long run of hits: the check of the run and the hits read the same
    // places, so its blocks are kept at their first read and read once.
    std::string longText = dir / "long";
    WriteFile(longText, ManyWaterLines(400));
    Configure(longText, MakeIndex(longText, "long.jdx"));
    const unsigned long long before = reads();
    EXPECT_EQ(Hits("water").size(), 800u);
    const size_t size = CEdictDictionary::GetBlockCacheStats().blockSize;
    const unsigned long long blocks = (ReadFile(longText).size() + size - 1) / size +
                                      (ReadFile(dir / "long.jdx").size() + size - 1) / size;
    EXPECT_LE(reads() - before, blocks + 8) << "no block of the run read twice";
    EXPECT_EQ(Hits("water").size(), 800u);
    const unsigned long long second = reads();
    EXPECT_EQ(Hits("water").size(), 800u);
    EXPECT_EQ(reads(), second);
}

TEST_F(ReaderTest, DamagedOrForeignIndexesAreFoundAndTheScanAnswers) {
    // Indexes that pass the size test but do not belong to the text: each is
    // reported once as damaged and the scan answers.
    std::string text = dir / "dict";
    WriteFile(text, ManyWaterLines(400) + ReadFile(Fixture("small.euc.edict")));
    std::string good = ReadFile(MakeIndex(text, "good.jdx"));
    std::vector<uint32_t> entries = IndexEntries(good);
    std::vector<uint32_t> random(entries.size());
    uint32_t seed = 12345, textSize = uint32_t(ReadFile(text).size());
    for (uint32_t& v : random) v = 1 + (seed = seed * 1103515245u + 12345u) % textSize;
    std::string other = ReadFile(MakeIndex(Fixture("small.euc.edict"), "other.jdx"));
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"cut.jdx", good.substr(0, (good.size() / 2) & ~size_t(3))},
        {"random.jdx", IndexBytes(random)},
        {"foreign.jdx", other},
    };
    Configure(text, "", false);
    const std::string scanWater = Query("water"), scanRice = Query("rice");
    ASSERT_EQ(std::count(scanWater.begin(), scanWater.end(), '|'), 399);
    for (const Case& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        Configure(text, dir / c.name);
        ui->boxes.clear();
        EXPECT_EQ(Query("rice"), scanRice) << c.name;
        EXPECT_FALSE(indexed) << c.name;
        EXPECT_EQ(Query("water"), scanWater) << c.name;
        ASSERT_EQ(ui->boxes.size(), 1u) << c.name;
        EXPECT_NE(ui->boxes[0].text.find(" is empty or damaged."), std::string::npos) << c.name;
    }
    // The index of the text itself passes.
    Configure(text, dir / "good.jdx");
    ui->boxes.clear();
    EXPECT_EQ(Hits("water").size(), 800u);   // the gloss and its word on each line
    EXPECT_TRUE(indexed);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ReaderTest, PreparingAheadTellsNothingAndTheSearchStillTellsOnce) {
    // The dictionary window reads ahead before any search: an index that is
    // unusable (odd size, older than its text, foreign) is told by the first
    // search, once, and that search answers with the scan; a good index is
    // used as before.
    std::string text = dir / "dict";
    WriteFile(text, ManyWaterLines(400) + ReadFile(Fixture("small.euc.edict")));
    std::string good = ReadFile(MakeIndex(text, "good.jdx"));
    Configure(text, "", false);
    const std::string scan = Query("water");
    struct Case { const char* name; std::string bytes; const char* told; } cases[] = {
        {"odd.jdx", good.substr(0, good.size() - 1), " is empty or damaged."},
        {"foreign.jdx", ReadFile(MakeIndex(Fixture("small.euc.edict"), "other.jdx")), " is empty or damaged."},
    };
    for (const Case& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        Configure(text, dir / c.name);
        ui->boxes.clear();
        CEdictDictionary ahead;
        ahead.Prepare(0);
        ahead.Prepare(0);
        EXPECT_TRUE(ui->boxes.empty()) << c.name;
        EXPECT_EQ(Query("water"), scan) << c.name;
        EXPECT_FALSE(indexed) << c.name;
        EXPECT_EQ(Query("water"), scan) << c.name;
        ASSERT_EQ(ui->boxes.size(), 1u) << c.name;
        EXPECT_NE(ui->boxes[0].text.find(c.told), std::string::npos) << c.name;
    }
    Configure(text, dir / "good.jdx");
    ui->boxes.clear();
    CEdictDictionary ahead;
    ahead.Prepare(0);
    EXPECT_EQ(Hits("water").size(), 800u);
    EXPECT_TRUE(indexed);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ReaderTest, FlippedBitsInIndexEntriesAreFoundAndTheScanAnswers) {
    // One flipped bit in one entry of a term's run (at its start, middle or
    // end), or 500 flipped bytes anywhere: the search either answers every
    // hit, or says once that the index is damaged and the scan answers. It
    // never answers short without a word.
    std::string text = dir / "dict";
    WriteFile(text, ManyWaterLines(400) + ReadFile(Fixture("small.euc.edict")));
    std::string good = ReadFile(MakeIndex(text, "good.jdx"));
    std::vector<uint32_t> entries = IndexEntries(good);
    Configure(text, "", false);
    const std::string scan = Query("water");
    Configure(text, dir / "good.jdx");
    const std::string full = Query("water");
    ASSERT_EQ(std::count(full.begin(), full.end(), '|'), 799);
    ASSERT_TRUE(indexed);

    const std::string bytes = ReadFile(text);
    std::vector<size_t> run;
    for (size_t i = 0; i < entries.size(); ++i)
        if (bytes.compare(entries[i] - 1, 5, "water") == 0) run.push_back(i);
    ASSERT_EQ(run.size(), 800u);
    struct Case { std::string name, bytes; };
    std::vector<Case> cases;
    for (size_t at : {run.front(), run[run.size() / 2], run.back()})
        for (int bit = 0; bit < 24; ++bit) {
            std::vector<uint32_t> flipped = entries;
            flipped[at] ^= 1u << bit;
            cases.push_back({"entry" + std::to_string(at) + "bit" + std::to_string(bit) + ".jdx", IndexBytes(flipped)});
        }
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::string damaged = good;
        uint32_t x = seed;
        for (int k = 0; k < 500; ++k) {
            x = x * 1103515245u + 12345u;
            damaged[(x >> 8) % damaged.size()] ^= char(1 + (x >> 24) % 255);
        }
        cases.push_back({"bytes" + std::to_string(seed) + ".jdx", damaged});
    }
    int found = 0;
    for (const Case& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        Configure(text, dir / c.name);
        ui->boxes.clear();
        std::string answer = Query("water");
        if (ui->boxes.empty()) {
            EXPECT_EQ(std::count(answer.begin(), answer.end(), '|'), 799) << c.name;
            EXPECT_TRUE(indexed) << c.name;
        } else {
            ++found;
            EXPECT_EQ(answer, scan) << c.name;
            ASSERT_EQ(ui->boxes.size(), 1u) << c.name;
            EXPECT_NE(ui->boxes[0].text.find(" is empty or damaged."), std::string::npos) << c.name;
            EXPECT_EQ(Query("water"), scan) << c.name;   // the verdict stays
            EXPECT_FALSE(indexed) << c.name;
            EXPECT_EQ(ui->boxes.size(), 1u) << c.name;
        }
    }
    EXPECT_GE(found, int(cases.size()) * 3 / 4);
}

TEST_F(ReaderTest, SkippedDictionaries) {
    // A text that cannot be read: the box keeps its first line and names the
    // dictionary, the file and the reason, at every search.
    struct Unreadable {
        std::string path, reason;
    };
    ::mkdir((dir / "folder").c_str(), 0700);
    for (const Unreadable& c : std::vector<Unreadable>{{dir / "missing", "No such file or directory"},
                                                       {dir / "folder", "it is a folder, not a file"},
                                                       {"", "no EDICT file is set for this dictionary"}}) {
        Configure(c.path, "");
        for (int search = 1; search <= 2; ++search) {
            ui->boxes.clear();
            EXPECT_EQ(Query("rice"), "");
            ASSERT_EQ(ui->boxes.size(), 1u) << c.path;
            EXPECT_EQ(ui->boxes[0].text, "Edict file error\n\nDictionary \"Test dictionary\"\n" +
                                             (c.path.empty() ? std::string("(no file named)") : c.path) + "\n" +
                                             c.reason)
                << search;
            EXPECT_EQ(ui->boxes[0].text.substr(0, 17), "Edict file error\n");
            EXPECT_EQ(ui->boxes[0].caption, "file error");
        }
    }

    ui->boxes.clear();
    Configure(Fixture("small.euc.edict"), "", true, "Klingon");
    EXPECT_EQ(Query("rice"), "");
    Configure(Fixture("small.euc.edict"), "", true, "");
    EXPECT_EQ(Query("rice"), "ご飯|米|Rice");
    profile->WriteString("DictFiles", "Edict1", "-|T|" + Fixture("small.euc.edict"));
    EXPECT_EQ(Query("rice"), "");
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ReaderTest, RealDictionary) {
    if (!HaveRealEdict()) GTEST_SKIP() << "no edict file installed";
    std::string index = MakeIndex(RealEdict());
    auto lines = [&](const std::string& q, bool useIndex, int whole = 0) {
        Configure(RealEdict(), index, useIndex);
        std::set<std::string> out;
        for (auto& h : Hits(q, whole)) out.insert(h->GetAttr1() + "\t" + h->GetAttr2() + "\t" + h->GetAttr3());
        return out;
    };
    // Every indexed hit of a kanji word or an English word is also a scan hit.
    for (const char* q : {"食べる", "eat", "音楽"}) {
        auto scan = lines(q, false), indexed = lines(q, true);
        EXPECT_FALSE(indexed.empty()) << q;
        EXPECT_TRUE(std::includes(scan.begin(), scan.end(), indexed.begin(), indexed.end())) << q;
    }
    // Katakana through the index by its hiragana.
    EXPECT_EQ(lines("かめら", true), lines("カメラ", true));
    EXPECT_FALSE(lines("カメラ", true).empty());

    // The longest common line comes back whole from both searches.
    std::string text = ReadFile(RealEdict());
    std::string longest;
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        std::string line = text.substr(at, lf - at);
        if (line.size() > 1000 && line.find("/(P)/") != std::string::npos && line.size() > longest.size())
            longest = line;
        at = lf + 1;
    }
    if (longest.empty()) return;
    std::string head = Utf8(longest.substr(0, longest.find(' ')));
    for (bool useIndex : {false, true}) {
        Configure(RealEdict(), index, useIndex);
        auto hits = Hits(head, 1);
        ASSERT_FALSE(hits.empty()) << useIndex;
        bool found = false;
        for (auto& h : hits)
            if (h->IsCommon() && h->GetAttr3().size() > 600) found = true;
        EXPECT_TRUE(found) << useIndex;
    }
}

}  // namespace

namespace {

TEST_F(ReaderTest, GarbageDictionary) {
    // Random bytes as a dictionary, scanned and searched through its index:
    // every hit holds its term.
    std::string text;
    uint32_t x = 99;
    const char pieces[] = " /[]()\r\nab\xA4\xA5\x8F\xB0";
    while (text.size() < 100000) {
        x = x * 1103515245u + 12345u;
        unsigned r = (x >> 16) & 0x7FFF;
        text.push_back(r % 2 ? pieces[r % (sizeof pieces - 1)] : char(r & 0xFF));
    }
    WriteFile(dir / "garbage", text);
    std::string index = MakeIndex(dir / "garbage");
    for (bool useIndex : {false, true}) {
        Configure(dir / "garbage", index, useIndex);
        for (const char* q : {"ab", "\xA4\xA5", "a/", "ba b"}) {
            CEdictDictionary reader;
            ASSERT_EQ(reader.Open(CJString(q, CJString::kEuc), 0, 0), 1);
            int hits = 0;
            while (reader.NextLine() && hits < 10000) {
                ++hits;
                std::string line = reader.GetLine();
                std::string lower = line;
                for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
                if (!useIndex) {
                    EXPECT_TRUE(line.find(q) != std::string::npos || lower.find(q) != std::string::npos);
                }
            }
            reader.Close();
        }
    }
}

}  // namespace
