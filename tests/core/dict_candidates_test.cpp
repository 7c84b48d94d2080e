// Candidates of kanji conversion from KANJIDIC and EDICT fixtures.
#include <gtest/gtest.h>

#include <algorithm>

#include "dict/CandidateSearch.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictIndex.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "platform/Progress.h"
#include "tests/support/TestServices.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {
std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }

class DictCandidates : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedProgressFactory<StoppingFactory> progress;
    TempDir dir;

    void SetUp() override {
        ClearKanjiCache();
        CEdictDictionary::ForgetIndexWarnings();
        std::string kanjidic = dir / "kanjidic";
        WriteFile(kanjidic, Euc("食 3F29 B184 G2 S9 ショク ジキ く.う た.べる {eat} {food} \n"
                                "喰 3F30 B30 S12 く.う た.べる {eat} {drink} \n"
                                "食 3F29 B184 G2 S9 た.べる {duplicate line} \n"
                                "水 3F65 B85 G1 S4 スイ みず {water} \n"));
        profile->WriteString(kDictFilesSection, kKanjidicValue, kanjidic);
        std::string edict = dir / "edict";
        WriteFile(edict, Euc("？？？ /EDICT test/\n"
                             "喰 [しょく] /food/\n"
                             "食べる [たべる] /(v1) to eat/\n"
                             "喰べる [たべる] /(v1) to eat (vulgar)/\n"
                             "喰 [たべる] /not listed: seen with another reading/\n"));
        CDictFileSettings s;
        s.active = 1;
        s.title = "Test";
        s.textPath = edict;
        s.useIndex = false;
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }
    void TearDown() override { ClearKanjiCache(); }
};
}  // namespace

TEST_F(DictCandidates, KanjiThenWordsEachOnce) {
    CKanjidicDictionary kanjidic;
    CEdictDictionary edict;
    kanjidic.SetShowProgress(0);
    edict.SetShowProgress(0);
    std::vector<std::string> lines;
    int n = FindKanjiCandidates(Sjis("たべる"), kanjidic, edict, [&](const std::string& l) { lines.push_back(l); },
                                [] { return true; });
    ASSERT_EQ(n, 4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Sjis("食   【eat; food】"));
    EXPECT_EQ(CandidateText(lines[0]), Sjis("食"));
    EXPECT_EQ(CandidateText(lines[1]), Sjis("喰"));
    EXPECT_EQ(lines[2], Sjis("食べる   [to eat]"));
    EXPECT_EQ(CandidateText(lines[3]), Sjis("喰べる"));
    EXPECT_EQ(CandidateText("plain"), "plain");
}

TEST_F(DictCandidates, StoppedSearchAnswersTheCountSoFar) {
    CKanjidicDictionary kanjidic;
    CEdictDictionary edict;
    kanjidic.SetShowProgress(0);
    edict.SetShowProgress(0);
    int asked = 0;
    int n = FindKanjiCandidates(Sjis("たべる"), kanjidic, edict, [](const std::string&) {},
                                [&] { return ++asked < 2; });
    EXPECT_EQ(n, 3);  // the two kanji and the first word
    // A one-byte query finds no word.
    EXPECT_EQ(FindKanjiCandidates("a", kanjidic, edict, [](const std::string&) {}, [] { return true; }), 0);
}

namespace {

// The candidate texts (UTF-8) of a search, in the order they were found.
std::vector<std::string> CandidateTexts(const std::string& utf8Query) {
    CKanjidicDictionary kanjidic;
    CEdictDictionary edict;
    kanjidic.SetShowProgress(0);
    edict.SetShowProgress(0);
    std::vector<std::string> texts;
    FindKanjiCandidates(Sjis(utf8Query.c_str()), kanjidic, edict,
                        [&](const std::string& l) { texts.push_back(CodePageToUtf8(CandidateText(l), 932)); },
                        [] { return true; });
    return texts;
}

void UseEdict(const std::string& text, const std::string& index) {
    CDictFileSettings s;
    s.active = 1;
    s.title = "Test";
    s.textPath = text;
    s.indexPath = index;
    s.useIndex = !index.empty();
    ASSERT_TRUE(WriteDictFileSettings(0, s));
}

std::string MakeIndex(const std::string& text, const std::string& path) {
    NullProgress p;
    CEdictIndexGenerator g;
    EXPECT_EQ(g.Generate(text, path, {}, p), CEdictIndexGenerator::kDone);
    return path;
}

}  // namespace

// Every headword whose reading is the typed kana, in the order of the text
// (scan) or of the index run (by key, then position): neither a headword
// with another reading between them (the tail of 汗じみる is a key "みる"),
// nor a headword first met with another reading, hides a later word.
TEST_F(DictCandidates, EveryWordWithTheReading) {
    std::string edict = dir / "miru.edict";
    WriteFile(edict, Euc("？？？ /EDICT test/\n"
                         "回る [みる] /(v1) (arch) to go around/\n"
                         "汗じみる [あせじみる] /(v1) to be sweat-stained/\n"
                         "見る [みるみる] /not the reading/\n"
                         "看る [みる] /(v1,vt) to look after/\n"
                         "みるく [みるく] /milk/\n"
                         "赤みる [あかみる] /made-up ending/\n"
                         "観る [みる] /(v1,vt) to see/\n"
                         "見る [みる] /(v1,vt) to see/(P)/\n"
                         "見る [みる] /(v1,vt) listed once/\n"
                         "診る [みる] /(v1,vt) to examine (medically)/\n"));
    profile->WriteString(kDictFilesSection, kKanjidicValue, dir / "no-kanjidic");
    const std::vector<std::string> inText = {"回る", "看る", "観る", "見る", "診る"};
    UseEdict(edict, "");
    EXPECT_EQ(CandidateTexts("みる"), inText);
    // Through the index: the run of "みる" in key order; these keys are the
    // readings and headword endings "みる", in text order.
    UseEdict(edict, MakeIndex(edict, dir / "miru.jdx"));
    EXPECT_EQ(CandidateTexts("みる"), inText);
    // The second, fifth search gives the same.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CandidateTexts("みる"), inText) << i;
    EXPECT_EQ(CandidateTexts("みるく"), std::vector<std::string>{"みるく"});
}

// Debian's edict: the five common verbs 見る, 観る, 看る, 診る and 視る, and the
// rarer words read みる, are all offered, with the index and without.
TEST_F(DictCandidates, RealEdictOffersEveryMiru) {
    if (!HaveRealEdict()) GTEST_SKIP() << "no " << RealEdict();
    profile->WriteString(kDictFilesSection, kKanjidicValue, dir / "no-kanjidic");
    const std::vector<std::string> expected = {"回る", "廻る", "海松", "看る", "観る", "見る", "視る", "診る", "水松"};
    for (bool indexed : {true, false}) {
        UseEdict(RealEdict(), indexed ? MakeIndex(RealEdict(), dir / "edict.jdx") : "");
        std::vector<std::string> texts = CandidateTexts("みる");
        std::vector<std::string> sorted = texts;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> want = expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(sorted, want) << (indexed ? "indexed" : "scan");
    }
}
