#include <gtest/gtest.h>

#include <unistd.h>

#include "dict/KanjidicDictionary.h"
#include "dict/KanjidicEntry.h"
#include "platform/Services.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

// The example line of the format (UTF-8 here, EUC-JP in the file).
const char kAsiaLine[] =
    "亜 3021 U4e9c B1 C7 G8 S7 XJ05033 F1509 J1 N43 V81 H3540 IN1616 DR3273 Yya4 Wa ア つ.ぐ T1 や "
    "つぎ つぐ {Asia} {rank next} {come after} {-ous} \n";

std::vector<std::string> U8(const std::vector<CJString>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(Utf8(s));
    return out;
}

TEST(KanjidicEntry, NumberedFields) {
    CKanjidicEntry e(Euc("亜 B1 G8 S7 V81 H3540 F1509 IN1616 DR3273 {Asia} \n"));
    EXPECT_EQ(e.GetEncoding(), CJString::kEuc);
    EXPECT_EQ(e.GetGrade(), "8");
    EXPECT_EQ(e.GetStrokeCount(), "7");
    EXPECT_EQ(e.GetRadicalNumber(), "1");
    EXPECT_EQ(e.GetNewNelsonIndex(), "81");
    EXPECT_EQ(e.GetHaigIndex(), "81");
    EXPECT_EQ(e.GetHalpernIndex(), "3540");
    EXPECT_EQ(e.GetFrequency(), "1509");
    EXPECT_EQ(e.GetKanjiAndKanaIndex(), "1616");
    EXPECT_EQ(e.GetDeRooCode(), "3273");
    EXPECT_EQ(Utf8(e.FirstChar()), "亜");

    struct Case { const char* line; const char* code; const char* value; } cases[] = {
        {"亜 S7 {x} \n", "G", ""},
        {"亜 S7", "S", ""},                         // last item, no blank after it
        {"亜 S7 S9 ", "S", "7"},                    // the first occurrence counts
        {"亜 {the Great Wall} \n", "G", "reat"},    // also one inside a meaning
        {"", "S", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CKanjidicEntry(Euc(c.line)).GetField(c.code), c.value) << c.line;
    EXPECT_EQ(CKanjidicEntry(Euc("亜 S7 {x} \n")).GetGrade(), "10");
    EXPECT_EQ(CKanjidicEntry().GetGrade(), "10");
}

TEST(KanjidicEntry, Readings) {
    struct Case { const char* line; int n; const char* on; const char* kun; const char* both; } cases[] = {
        {kAsiaLine, 5, "ア", "つ.ぐ, や, つぎ, つぐ", "ア; つ.ぐ, や, つぎ, つぐ"},
        {"亜 ア つ.ぐ {x} \n", 5, "ア", "つ.ぐ", "ア; つ.ぐ"},
        {"亜 B1 {Asia} \n", 5, "", "", "; "},
        {"亜 アク ア -つ つ- {x} \n", 1, "アク", "つ-", "アク; つ-"},  // a leading "-" counts as neither
        {"亜 ア つ", 5, "ア", "", "ア; "},                         // the text after the last blank is no word
        {"亜 ア イ ウ \n", 2, "ア, イ", "", "ア, イ; "},
        {"亜 ア \n", 0, "", "", "; "},
    };
    for (const Case& c : cases) {
        CKanjidicEntry e(Euc(c.line));
        EXPECT_EQ(Utf8(e.GetOnReadings(c.n)), c.on) << c.line;
        EXPECT_EQ(Utf8(e.GetKunReadings(c.n)), c.kun) << c.line;
        EXPECT_EQ(Utf8(e.GetReadings(c.n)), c.both) << c.line;
        EXPECT_EQ(e.GetReadings(c.n).GetEncoding(), CJString::kEuc);
    }
    std::vector<CJString> list = {CJString("old", 3), CJString("older", 3)};
    CKanjidicEntry e(Euc(kAsiaLine));
    e.GetOnReadingList(list);
    EXPECT_EQ(U8(list), (std::vector<std::string>{"ア"}));
    e.GetKunReadingList(list);
    EXPECT_EQ(U8(list), (std::vector<std::string>{"つ.ぐ", "や", "つぎ", "つぐ"}));
}

TEST(KanjidicEntry, Meanings) {
    CKanjidicEntry e(Euc("亜 ア {Asia} {rank next} {come after} \n"));
    EXPECT_EQ(e.GetMeanings(2), "Asia; rank next...");
    EXPECT_EQ(e.GetMeanings(3), "Asia; rank next; come after");
    EXPECT_EQ(e.GetMeanings(9), "Asia; rank next; come after");
    EXPECT_EQ(e.GetMeanings(0), "...");
    EXPECT_EQ(e.GetMeaningsBracketed(), "\x81\x79" "Asia; rank next; come after\x81\x7A");
    EXPECT_EQ(e.GetMeaningsBracketed().GetEncoding(), CJString::kEuc);
    // After conversion the brackets are 【 】.
    EXPECT_EQ(CodePageToUtf8(e.GetMeaningsBracketed().ToSJIS(), 932), "【Asia; rank next; come after】");

    std::vector<CJString> list = {CJString("x", 3)};
    e.GetMeaningList(list);
    EXPECT_EQ(U8(list), (std::vector<std::string>{"Asia", "rank next", "come after"}));

    // A closing brace right before the line end: an empty meaning, and the end.
    CKanjidicEntry last(Euc("亜 {Asia} {end}\n"));
    last.GetMeaningList(list);
    EXPECT_EQ(U8(list), (std::vector<std::string>{"Asia", ""}));
    EXPECT_EQ(last.GetMeanings(5), "Asia; ");

    CKanjidicEntry none(Euc("亜 ア \n"));
    EXPECT_EQ(none.GetMeaningsBracketed(), "");
    EXPECT_EQ(none.GetMeanings(3), "");
    EXPECT_EQ(CKanjidicEntry().GetMeanings(3), "");
}

class KanjidicTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedProgressFactory<StoppingFactory> progress;
    TempDir dir;
    std::string path;

    void SetUp() override { ClearKanjiCache(); }
    void TearDown() override { ClearKanjiCache(); }

    // Writes the UTF-8 lines as EUC-JP and points the settings at the file.
    void Use(const std::vector<std::string>& lines, const std::string& name = "kanjidic") {
        std::string bytes;
        for (const auto& l : lines) bytes += Euc(l);
        path = dir / name;
        WriteFile(path, bytes);
        profile->WriteString(kDictFilesSection, kKanjidicValue, path);
    }
    void UseStandard() {
        Use({"# KANJIDIC test file {comment} あげる \n",
             kAsiaLine,
             "上 3E65 B1 G1 S3 V12 H3 F35 IN32 DR3008 ジョウ ショウ あ.げる うえ かみ {above} {up} \n",
             "水 3F65 B85 G1 S4 V3347 H3 F223 IN21 DR9 スイ みず {water} \n",
             "汁 3C41 B85 S5 V3353 F1920 IN1345 スイ しる {soup} {juice} {sap} \n",
             "液 3155 B85 G5 S11 Wwater ア {watery} {liquid} \n",
             "唖 3022 B30 S10 Yあげる ア {mute} \n"});
    }
};

TEST_F(KanjidicTest, SearchPatterns) {
    UseStandard();
    CKanjidicDictionary r;
    struct Case { std::string text; bool whole, exact; std::vector<std::string> patterns; } cases[] = {
        {Euc("あげる"), true, false, {" " + Euc("あげる") + " ", " " + Euc("あげ.る") + " ", " " + Euc("あ.げる") + " "}},
        {Euc("あげる"), true, true, {" " + Euc("あげる") + " "}},
        {Euc("あげる"), false, false, {Euc("あげる"), Euc("あげ.る"), Euc("あ.げる")}},
        {"water", true, false, {"{water}", "{wat.er}"}},  // variants of any text (5 / 2 patterns)
        {"sharp", false, true, {"sharp"}},
        {"x", false, false, {"x"}},
    };
    for (const Case& c : cases) {
        r.FindFirst(c.text, c.whole, c.exact);
        std::vector<std::string> used;
        for (const auto& p : r.GetPatterns())
            if (!p.empty()) used.push_back(p);
        EXPECT_EQ(used, c.patterns) << c.text;
    }
}

TEST_F(KanjidicTest, SearchHits) {
    UseStandard();
    CKanjidicDictionary r;
    auto all = [&](const std::string& text, bool whole, bool exact) {
        std::vector<std::string> kanji;
        for (CKanjidicEntry e = r.FindFirst(text, whole, exact); !e.empty(); e = r.FindNext())
            kanji.push_back(Utf8(e.FirstChar()));
        return kanji;
    };
    // The reading あ.げる through its dot variant; the comment line and the
    // hit right after "Y" do not count.
    EXPECT_EQ(all(Euc("あげる"), true, false), (std::vector<std::string>{"上"}));
    EXPECT_EQ(all(Euc("あげる"), true, true), (std::vector<std::string>{}));
    EXPECT_EQ(all(Euc("あげる"), false, false), (std::vector<std::string>{"上"}));
    // Whole meaning items: {water} but not {watery}; without the flag "water"
    // right after "W" is skipped although {watery} follows in that line.
    EXPECT_EQ(all("water", true, false), (std::vector<std::string>{"水"}));
    EXPECT_EQ(all("water", false, false), (std::vector<std::string>{"水"}));
    EXPECT_EQ(all("juice", true, false), (std::vector<std::string>{"汁"}));
    EXPECT_EQ(r.FindNext(), CKanjidicEntry());  // the search is over
    // The progress interval becomes the number of lines read.
    EXPECT_EQ(r.GetProgressInterval(), 7);
}

TEST_F(KanjidicTest, StopEndsTheSearch) {
    UseStandard();
    progress->stopAfter = 1;  // Stop pressed while the second line (a hit) is read
    CKanjidicDictionary r;
    EXPECT_EQ(r.FindFirst("", false, false), CKanjidicEntry());
    EXPECT_EQ(r.FindNext(), CKanjidicEntry());
}

TEST_F(KanjidicTest, LinesOfAnyLengthAndCrLf) {
    std::string longMeaning(5000, 'x');
    Use({"亜 B1 {" + longMeaning + "} \r\n", "上 B1 S3 {up} \n", "水 S4 {water} "});
    CKanjidicDictionary r;
    CKanjidicEntry e;
    r.GetKanjiLine(Euc("亜"), e);
    EXPECT_EQ(e.GetMeanings(1), longMeaning);
    EXPECT_EQ(e.back(), '\n');
    EXPECT_EQ(e[e.size() - 2], ' ');  // CR LF read as LF
    // The tail of the long line is no line of its own.
    std::vector<std::string> found;
    for (CKanjidicEntry h = r.FindFirst("", false, false); !h.empty(); h = r.FindNext()) found.push_back(Utf8(h.FirstChar()));
    EXPECT_EQ(found, (std::vector<std::string>{"亜", "上", "水"}));
    r.GetKanjiLine(Euc("水"), e);
    EXPECT_EQ(Utf8(e), "水 S4 {water} ");  // the last line has no line end

    // The line "a" CR LF reads as "a" LF everywhere, also as the line of "a\n".
    Use({"a\r\n", "b\n"});
    CKanjidicDictionary other;
    other.GetKanjiLine("a\r", e);
    EXPECT_EQ(e, CKanjidicEntry());
    other.GetKanjiLine("a\n", e);
    EXPECT_EQ(e, CKanjidicEntry(std::string("a\n")));
}

TEST_F(KanjidicTest, IndexLookups) {
    UseStandard();
    CKanjidicDictionary r;
    struct Case { CKanjidicEntry (CKanjidicDictionary::*find)(int); int n; const char* kanji; } cases[] = {
        {&CKanjidicDictionary::FindByKanjiKanaIndex, 1616, "亜"},
        {&CKanjidicDictionary::FindByKanjiKanaIndex, 21, "水"},
        {&CKanjidicDictionary::FindByKanjiKanaIndex, 2, ""},      // IN21 does not hold " IN2 "
        {&CKanjidicDictionary::FindByNelsonIndex, 12, "上"},
        {&CKanjidicDictionary::FindByHaigIndex, 12, "上"},
        {&CKanjidicDictionary::FindByFrequency, 223, "水"},
        {&CKanjidicDictionary::FindByHalpernIndex, 3, "上"},      // the first of two lines with H3
        {&CKanjidicDictionary::FindByDeRooIndex, 9, "水"},
        {&CKanjidicDictionary::FindByDeRooIndex, 3273, "亜"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8((r.*c.find)(c.n).FirstChar()), c.kanji) << c.n;
    // Any pattern at a character boundary; comment lines count here.
    EXPECT_EQ(Utf8(r.FindLineContaining("KANJIDIC").FirstChar()), "# ");
    EXPECT_EQ(Utf8(r.FindLineContaining(Euc("げる")).FirstChar()), "# ");
    // The second byte of 亜 (B0 A1) followed by the first of " 3021": no boundary.
    std::string mid = Euc("亜").substr(1) + " 3021";
    EXPECT_EQ(r.FindLineContaining(mid), CKanjidicEntry());
    EXPECT_GT(GetKanjiCacheCount(), 0);
}

TEST_F(KanjidicTest, KanjiLineAndCache) {
    UseStandard();
    CKanjidicDictionary r;
    CKanjidicEntry out(std::string("unchanged"));
    r.GetKanjiLine("x", out);
    EXPECT_EQ(out, "unchanged");
    r.GetKanjiLine(Euc("亜上"), out);
    EXPECT_EQ(out, "unchanged");
    r.GetKanjiLine(Euc("上"), out);
    EXPECT_EQ(out.GetStrokeCount(), "3");
    EXPECT_EQ(GetKanjiCacheCount(), 1);
    // Cached: the file is not read again, even when it is gone.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    CKanjidicEntry again;
    CKanjidicDictionary().GetKanjiLine(Euc("上"), again);
    EXPECT_EQ(again, out);
    // Not cached and no file: out stays.
    out = CKanjidicEntry(std::string("unchanged"));
    CKanjidicDictionary().GetKanjiLine(Euc("水"), out);
    EXPECT_EQ(out, "unchanged");

    UseStandard();
    r.GetKanjiLine(Euc("日"), out);  // no line for it: empty, not remembered
    EXPECT_EQ(out, CKanjidicEntry());
    EXPECT_EQ(GetKanjiCacheCount(), 1);

    EXPECT_EQ(CKanjidicDictionary::CacheKey("a"), 0);
    EXPECT_EQ(CKanjidicDictionary::CacheKey("\xB0\xA1"), (-80) * 256 + (-95));
    EXPECT_EQ(CKanjidicDictionary::CacheKey("ab"), 'a' * 256 + 'b');
}

TEST_F(KanjidicTest, CacheAll) {
    UseStandard();
    EXPECT_TRUE(CacheAllKanji(false));
    EXPECT_EQ(progress->created, 0);  // no window without progress
    EXPECT_EQ(GetKanjiCacheCount(), 6);
    long long bytes = 0;
    for (const char* k : {"亜", "上", "水", "汁", "液", "唖"}) {
        CKanjidicEntry e;
        EXPECT_TRUE(CKanjidicDictionary::LookupCache(Euc(k), e)) << k;
        bytes += (long long)e.size();
    }
    EXPECT_EQ(GetKanjiCacheBytes(), bytes);
    ClearKanjiCache();
    EXPECT_EQ(GetKanjiCacheCount(), 0);
    EXPECT_EQ(GetKanjiCacheBytes(), 0);

    EXPECT_TRUE(CacheAllKanji(true));
    EXPECT_EQ(progress->created, 1);

    profile->WriteString(kDictFilesSection, kKanjidicValue, dir.Path());  // a folder is no file
    EXPECT_FALSE(CacheAllKanji(false));
    EXPECT_EQ(CKanjidicDictionary().FindFirst("", false, false), CKanjidicEntry());
    EXPECT_EQ(CKanjidicDictionary().FindByKanjiKanaIndex(1616), CKanjidicEntry());
}

TEST_F(KanjidicTest, ReaderSeesAChangedFile) {
    UseStandard();
    CKanjidicDictionary r;
    EXPECT_EQ(Utf8(r.FindByKanjiKanaIndex(21).FirstChar()), "水");
    Use({"汁 IN21 {soup} \n", "水 IN22 {water} \n"}, "other");
    EXPECT_EQ(Utf8(r.FindByKanjiKanaIndex(21).FirstChar()), "汁");
}

TEST(KanjidicRadicals, TextAndPictures) {
    struct Case { const char* number; const char* text; int bitmap; } cases[] = {
        {"85", "水", 0},   {"1", "一", 0},   {"214", "龠", 0},  {"122", "罘", 0}, {"2", "", 170},
        {"35", "", 171},   {"58", "", 172},  {"104", "", 173},  {"114", "", 174}, {"162", "", 175},
        {"035", "", 0},    {"0", "", 0},     {"215", "", 0},    {"", "", 0},      {"x", "", 0},
        {"85abc", "水", 0}, {"-3", "", 0},   {"99999999999999999999", "", 0},
    };
    for (const Case& c : cases) {
        CJString t = CKanjidicDictionary::RadicalText(c.number);
        EXPECT_EQ(CodePageToUtf8(t, 932), c.text) << c.number;
        EXPECT_EQ(t.GetEncoding(), CJString::kSjis);
        EXPECT_EQ(CKanjidicDictionary::GetRadicalBitmapId(c.number), c.bitmap) << c.number;
    }
    int empty = 0;
    for (int n = 1; n <= 214; ++n) empty += CKanjidicDictionary::RadicalText(std::to_string(n)).empty();
    EXPECT_EQ(empty, 6);
}

// With the data file of Debian's kanjidic package.
TEST_F(KanjidicTest, RealFile) {
    const char* real = "/usr/share/edict/kanjidic";
    if (::access(real, R_OK) != 0) GTEST_SKIP() << "no kanjidic data file";
    profile->WriteString(kDictFilesSection, kKanjidicValue, real);
    CKanjidicDictionary r;
    CKanjidicEntry e;
    r.GetKanjiLine(Euc("亜"), e);
    EXPECT_EQ(e.GetGrade(), "8");
    EXPECT_EQ(Utf8(e.GetReadings(5)), "ア; つ.ぐ, や, つぎ, つぐ");
    EXPECT_EQ(e.GetMeanings(9), "Asia; rank next; come after; -ous");
    EXPECT_EQ(Utf8(r.FindByKanjiKanaIndex(1616).FirstChar()), "亜");
    ClearKanjiCache();
    EXPECT_TRUE(CacheAllKanji(false));
    std::string bytes = ReadFile(real);
    int lines = 0;
    for (size_t pos = 0; pos < bytes.size(); pos = bytes.find('\n', pos) + 1) {
        if (bytes[pos] != '#') ++lines;
        if (bytes.find('\n', pos) == std::string::npos) break;
    }
    EXPECT_EQ(GetKanjiCacheCount(), lines);
}

}  // namespace
