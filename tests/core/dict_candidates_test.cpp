// Candidates of kanji conversion from KANJIDIC and EDICT fixtures.
#include <gtest/gtest.h>

#include "dict/CandidateSearch.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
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
