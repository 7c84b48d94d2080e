/*
 * Tests the kanji information model, the kanji selection model and the radical chart against a
 * small KANJIDIC fixture, with one test that uses the full file when it is present. The fixture
 * points the profile's KANJIDIC setting at the fixture file and clears the kanji cache before and
 * after each test. The models take and return code page 932 bytes, so every literal goes through
 * Sjis on the way in and FromSjis on the way out. The scoped services fake the profile, the
 * progress windows and the message boxes for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "dict/DictionaryFile.h"
#include "dict/KanjiLookup.h"
#include "dict/KanjidicDictionary.h"
#include "lang/CodePage.h"
#include "model/Entry.h"
#include "persist/ImportExportFilter.h"
#include "tests/support/TestServices.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

// The models work on code page 932 bytes, so UTF-8 literals are converted before each call;
// FromSjis converts results back so expectations stay readable and comparable as UTF-8.
std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }
// Converts each element in order, so a vector result compares element by element with a UTF-8
// vector.
std::vector<std::string> FromSjis(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(FromSjis(s));
    return out;
}

// The small KANJIDIC fixture (lines of the real file and one made up).
class KanjiLookupTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    // StoppingFactory exposes created and stopAfter, which the enumeration tests read and set to
    // count progress windows and to stop a scan early.
    ScopedProgressFactory<StoppingFactory> progress;
    ScopedUi<> ui;
    // The cache is cleared before the file setting is written, so no kanji data cached by another
    // test, possibly from another file, answers this test's lookups.
    void SetUp() override {
        ClearKanjiCache();
        profile->WriteString(kDictFilesSection, kKanjidicValue, Fixture("small.kanjidic"));
    }
    // Cleared again so the next test, which may point at another file, starts without this file's
    // data.
    void TearDown() override { ClearKanjiCache(); }
};

// Each kanji appears once in Rows, in the order it first appears; the index counts characters, so
// in "ab日x水" index 4 is 水 (a 0, b 1, 日 2, x 3, 水 4) and gives row 1. A kana or an index past the
// end falls back to row 0.
TEST_F(KanjiLookupTest, ShowTextListsKanjiOnceAndChoosesByCharacterIndex) {
    // 亜 の 亜 日: the index counts characters, kana included.
    struct Case { const char* text; int index; int row; const char* shown; std::vector<std::string> rows; } cases[] = {
        {"亜の亜日", 3, 1, "日", {"亜", "日"}},
        {"亜の亜日", 2, 0, "亜", {"亜", "日"}},
        {"亜の亜日", 1, 0, "亜", {"亜", "日"}},   // the kana: the first kanji
        {"亜の亜日", 9, 0, "亜", {"亜", "日"}},   // past the end
        {"ab日x水", 4, 1, "水", {"日", "水"}},     // single bytes count one each
        {"猫日", 0, 0, "日", {"日"}},              // a kanji without a line has no row
    };
    // A fresh model per case, so rows from an earlier text cannot leak into the next one.
    for (const Case& c : cases) {
        CKanjiInfoModel m;
        EXPECT_EQ(m.ShowText(Sjis(c.text), c.index), c.row) << c.text << " " << c.index;
        EXPECT_EQ(FromSjis(m.Rows()), c.rows) << c.text;
        EXPECT_EQ(FromSjis(m.Kanji()), c.shown) << c.text << " " << c.index;
    }
    // Nothing known: no rows, the fields keep the kanji shown before.
    CKanjiInfoModel m;
    m.ShowText(Sjis("日"), 0);
    // With no kanji that has a line, ShowText returns -1 and empties the rows, but Kanji still
    // returns the 日 shown by the call before.
    EXPECT_EQ(m.ShowText(Sjis("猫abc"), 0), -1);
    EXPECT_TRUE(m.Rows().empty());
    EXPECT_EQ(FromSjis(m.Kanji()), "日");
}

TEST_F(KanjiLookupTest, ShowEntryFillsTheFieldsOfTheLine) {
    CKanjiInfoModel m;
    m.ShowText(Sjis("日"), 0);
    EXPECT_EQ(FromSjis(m.OnReadings()), (std::vector<std::string>{"ニチ", "ジツ"}));
    EXPECT_EQ(FromSjis(m.KunReadings()).front(), "ひ");
    EXPECT_EQ(FromSjis(m.Meanings()), (std::vector<std::string>{"day", "sun", "Japan", "counter for days"}));
    EXPECT_EQ(m.Grade(), "1");
    EXPECT_EQ(m.Strokes(), "4");
    EXPECT_EQ(m.Radical(), "72");
    EXPECT_EQ(m.KanjiAndKana(), "5");
    EXPECT_EQ(m.NewNelson(), "2410");
    EXPECT_EQ(FromSjis(m.RadicalGlyph()), "日");
    // Radical 72 has a glyph, so its picture number is 0; ShownRadicalNumber is the number a
    // same-radical search would use.
    EXPECT_EQ(m.RadicalPicture(), 0);
    EXPECT_EQ(m.ShownRadicalNumber(), 72);

    // Radical 2 has a picture and no glyph; the made-up line has no grade.
    struct Case { const char* kanji; const char* grade; const char* glyph; int picture; } cases[] = {
        {"中", "1", "", 170}, {"辺", "4", "", 175}, {"亜", "8", "一", 0}, {"沁", "10", "水", 0},
    };
    // 中 and 辺 get picture numbers and no glyph, while 亜 and 沁 get glyphs and picture 0; the
    // made-up 沁 line has no G field and reports grade "10".
    for (const Case& c : cases) {
        CKanjiInfoModel k;
        k.ShowText(Sjis(c.kanji), 0);
        EXPECT_EQ(k.Grade(), c.grade) << c.kanji;
        EXPECT_EQ(FromSjis(k.RadicalGlyph()), c.glyph) << c.kanji;
        EXPECT_EQ(k.RadicalPicture(), c.picture) << c.kanji;
    }

    // The kanji shown already: nothing changes.
    CKanjidicEntry line = CKanjiInfoModel::LineOf(Sjis("日"));
    // Showing the line already shown returns false, and so does a default-constructed entry.
    EXPECT_FALSE(m.ShowEntry(line));
    EXPECT_FALSE(m.ShowEntry(CKanjidicEntry()));
}

TEST_F(KanjiLookupTest, ClearKeepsTheNumberFields) {
    CKanjiInfoModel m;
    m.ShowText(Sjis("中"), 0);
    // Clear empties the rows, the reading and meaning lists and the kanji, but Grade, Radical and
    // RadicalPicture keep 中's values. Only ShownRadicalNumber drops to 0.
    m.Clear();
    EXPECT_TRUE(m.Rows().empty());
    EXPECT_TRUE(m.Meanings().empty() && m.OnReadings().empty() && m.KunReadings().empty());
    EXPECT_EQ(m.Kanji(), "");
    EXPECT_EQ(m.Grade(), "1");
    EXPECT_EQ(m.Radical(), "2");
    EXPECT_EQ(m.RadicalPicture(), 170);
    EXPECT_EQ(m.ShownRadicalNumber(), 0);  // no kanji shown: no same-radical search
    // AddKanji keeps the list and finds a listed kanji.
    EXPECT_EQ(m.AddKanji(CKanjiInfoModel::LineOf(Sjis("水")), true), 0);
    // AddKanji returns the row of the kanji. Adding 水 again returns its existing row 0 instead of
    // adding a second row, and 水 becomes the shown kanji.
    EXPECT_EQ(m.AddKanji(CKanjiInfoModel::LineOf(Sjis("日")), false), 1);
    EXPECT_EQ(m.AddKanji(CKanjiInfoModel::LineOf(Sjis("水")), false), 0);
    EXPECT_EQ(FromSjis(m.Kanji()), "水");
}

TEST(KanjiLookup, ActiveListAndSelectedTexts) {
    struct Case { int sel[4]; CKanjiInfoModel::List list; } cases[] = {
        {{0, 0, 0, 0}, CKanjiInfoModel::kKanji}, {{0, 0, 0, 2}, CKanjiInfoModel::kKanji},
        {{0, 0, 1, 1}, CKanjiInfoModel::kKun},   {{0, 1, 1, 0}, CKanjiInfoModel::kOn},
        {{1, 1, 0, 0}, CKanjiInfoModel::kMeanings},
    };
    // Across these cases, the lowest-index nonzero count among the first three picks the list (0
    // meanings, 1 on, 2 kun). A count only in the fourth slot, or no count at all, gives kKanji.
    for (const Case& c : cases) EXPECT_EQ(CKanjiInfoModel::ActiveList(c.sel), c.list);

    EXPECT_EQ(FromSjis(kanjilookup::JoinSelected({Sjis("た.べる")}, true)), "たべる");
    EXPECT_EQ(FromSjis(kanjilookup::JoinSelected({Sjis("た.べる")}, false)), "た.べる");
    // With true, only the first dot of each item is removed ("a.b.c" becomes "ab.c"), and items
    // are joined with CRLF.
    EXPECT_EQ(kanjilookup::JoinSelected({"a.b.c", "d"}, true), "ab.c\r\nd");
    std::vector<std::string> many(150, "x");
    // The join keeps at most 100 items: 100 one-byte items plus 99 two-byte separators give 298
    // bytes.
    EXPECT_EQ(kanjilookup::JoinSelected(many, false).size(), 100 + 99 * 2u);
}

TEST_F(KanjiLookupTest, KanjiBecomeExchangeRecords) {
    // Each requested kanji becomes one record, even 猫, which has no line. Attribute 2 joins the on
    // readings with ", ", then "; ", then the kun readings; attribute 3 joins the meanings with ";
    // "; attribute 4 stays empty.
    std::string records = kanjilookup::KanjiEntryRecords({Sjis("日"), Sjis("猫"), Sjis("亜")}, 100);
    std::vector<std::unique_ptr<CEntry>> entries;
    ASSERT_TRUE(ReadEntryRecords(records, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(FromSjis(entries[0]->GetAttr1()), "日");
    EXPECT_EQ(FromSjis(entries[0]->GetAttr2()), "ニチ, ジツ; ひ, あ");
    EXPECT_EQ(entries[0]->GetAttr3(), "day; sun; Japan; counter for days");
    EXPECT_EQ(entries[0]->GetAttr4(), "");
    EXPECT_EQ(FromSjis(entries[1]->GetAttr1()), "猫");  // no line: no readings
    EXPECT_EQ(entries[1]->GetAttr2(), "");
    EXPECT_EQ(entries[2]->GetAttr3(), "Asia; rank next; come after; -ous");
    std::vector<std::string> many(120, Sjis("日"));
    entries.clear();
    // With kMaxEntriesToStack as the limit, 120 requests yield 100 records.
    ASSERT_TRUE(ReadEntryRecords(kanjilookup::KanjiEntryRecords(many, CKanjiInfoModel::kMaxEntriesToStack), entries));
    EXPECT_EQ(entries.size(), 100u);
}

TEST_F(KanjiLookupTest, RestrictionsAndRanges) {
    CKanjiSelectModel m;
    struct Preset { int r; const char* from; const char* to; } presets[] = {
        {CKanjiSelectModel::kGrade, "1", "8"},       {CKanjiSelectModel::kStrokes, "1", "20"},
        {CKanjiSelectModel::kRadicalRange, "", ""},  {CKanjiSelectModel::kKanjiAndKana, "1", "1945"},
        {CKanjiSelectModel::kHalpern, "", ""},       {CKanjiSelectModel::kNone, "", ""},  // none keeps
    };
    for (const Preset& p : presets) {
        // Each restriction presets its range (grade 1 to 8, strokes 1 to 20, Kanji & Kana 1 to
        // 1945). Radical range and Halpern leave both ends empty, and kNone keeps whatever was
        // there.
        m.ChooseRestriction(p.r);
        EXPECT_EQ(m.rangeFrom, p.from) << p.r;
        EXPECT_EQ(m.rangeTo, p.to) << p.r;
    }
    // Here the upper end was empty after kNone and takes the 7 as well.
    m.SetRangeFrom("7");
    EXPECT_EQ(m.rangeTo, "7");

    CKanjidicEntry nichi = CKanjiInfoModel::LineOf(Sjis("日"));   // B72 G1 S4 IN5
    CKanjidicEntry shin = CKanjiInfoModel::LineOf(Sjis("沁"));    // B85 S7, no grade
    struct Case { int r; const char* from; const char* to; bool radicalOn; const char* radical; bool nichi, shin; } cases[] = {
        {CKanjiSelectModel::kNone, "", "", false, "1", true, true},
        {CKanjiSelectModel::kGrade, "1", "8", false, "1", true, false},    // no grade reads 10
        {CKanjiSelectModel::kGrade, "1", "10", false, "1", true, true},
        {CKanjiSelectModel::kStrokes, "4", "4", false, "1", true, false},
        {CKanjiSelectModel::kStrokes, "4", "", false, "1", true, true},    // an empty end: no range
        {CKanjiSelectModel::kStrokes, "x", "y", false, "1", true, true},   // no number: no range
        {CKanjiSelectModel::kNone, "", "", true, "72", true, false},
        {CKanjiSelectModel::kNone, "", "", true, "072", false, false},     // compared as text
        {CKanjiSelectModel::kStrokes, "1", "20", true, "85", false, true},
        {CKanjiSelectModel::kNelson, "1", "9999", false, "1", true, false}, // no V field: fails
        {CKanjiSelectModel::kRadicalRange, "70", "80", false, "1", true, false},
    };
    // Traced: 沁 has no grade and reads 10, so 1 to 8 excludes it and 1 to 10 admits it. An empty
    // or non-numeric end turns the range off. Radical numbers compare as text, so "072" matches
    // neither kanji. 沁 lacks a V field, so any Nelson range rejects it; a radical range of 70 to
    // 80 admits B72 but not B85.
    for (const Case& c : cases) {
        m.restriction = c.r;
        m.rangeFrom = c.from;
        m.rangeTo = c.to;
        m.radicalOn = c.radicalOn;
        m.radicalNumber = c.radical;
        EXPECT_EQ(m.PassesRestriction(nichi), c.nichi) << c.r << " " << c.from << "-" << c.to << " " << c.radical;
        EXPECT_EQ(m.PassesRestriction(shin), c.shin) << c.r << " " << c.from << "-" << c.to << " " << c.radical;
    }
}

TEST_F(KanjiLookupTest, TextSearchUnderTheRestrictions) {
    CKanjiSelectModel m;
    m.wholeWord = true;
    m.ChooseRestriction(CKanjiSelectModel::kGrade);
    // A grade restriction drops 沁 (no grade), leaving only 水 for "water".
    ASSERT_TRUE(m.Search(Sjis("water")));
    EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{"水"}));
    EXPECT_EQ(m.Title(), "Kanji Selection (1 match)");
    m.ChooseRestriction(CKanjiSelectModel::kNone);
    m.Search(Sjis("water"));
    EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{"水", "沁"}));
    // The title counts the results and says "match" for one, "matches" otherwise, including zero.
    EXPECT_EQ(m.Title(), "Kanji Selection (2 matches)");
    m.Search(Sjis("nothing-like-this"));
    EXPECT_EQ(m.Title(), "Kanji Selection (0 matches)");

    // An empty query lists every kanji that passes: radical 72 with 4 to 5 strokes.
    m.radicalOn = true;
    m.radicalNumber = "72";
    m.ChooseRestriction(CKanjiSelectModel::kStrokes);
    m.rangeFrom = "4";
    m.rangeTo = "5";
    std::vector<std::string> streamed;
    // With a callback, Search hands over each kanji as it is found. The empty query lists every
    // kanji passing radical 72 and 4 to 5 strokes, in file order.
    m.Search("", [&](const std::string& k) { streamed.push_back(FromSjis(k)); });
    EXPECT_EQ(streamed, (std::vector<std::string>{"日", "旦"}));

    // The okurigana dot: kept with the exact ending, else the variants are searched.
    m = CKanjiSelectModel();
    m.wholeWord = true;
    m.exactEnding = true;
    // With exactEnding the dot is part of the query: "た.べる" finds 食 and the dotless "たべる" finds
    // nothing. Without it, the variants of the dotted text are searched and 食 is found again.
    m.Search(Sjis("た.べる"));
    EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{"食"}));
    m.Search(Sjis("たべる"));
    EXPECT_TRUE(m.Results().empty());
    m.exactEnding = false;
    m.Search(Sjis("た.べる"));
    EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{"食"}));
}

TEST_F(KanjiLookupTest, EnumerationGivesOneCellPerNumber) {
    CKanjiSelectModel m;
    m.ChooseRestriction(CKanjiSelectModel::kKanjiAndKana);
    m.rangeFrom = "4";
    m.rangeTo = "6";
    // An empty query with an index restriction yields one cell per number in the range, empty
    // where no kanji has that number. 日 is IN5, so 4 to 6 gives "", 日, "". One progress window is
    // made.
    ASSERT_TRUE(m.Search(""));
    EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{"", "日", ""}));
    EXPECT_EQ(progress->created, 1);

    // Restriction and radical do not apply; Stop keeps the cells found.
    m.radicalOn = true;
    m.rangeFrom = "1";
    m.rangeTo = "30";
    // Radical and restriction are ignored here; without the stop, 1 to 30 would give 30 cells. The
    // stop after three steps keeps the three found.
    progress->stopAfter = 3;
    m.Search("");
    EXPECT_EQ(m.Results().size(), 3u);
    progress->stopAfter = -1;

    // An empty or unreadable range end leaves the cells as they were.
    m.rangeTo = "";
    // Search returns false and leaves the previous cells untouched when an end is empty or
    // unreadable.
    EXPECT_FALSE(m.Search(""));
    EXPECT_EQ(m.Results().size(), 3u);
    m.rangeTo = "abc";
    EXPECT_FALSE(m.Search(""));

    struct Case { int r; int n; const char* kanji; } cases[] = {
        {CKanjiSelectModel::kNelson, 2410, "日"}, {CKanjiSelectModel::kHalpern, 3027, "日"},
        {CKanjiSelectModel::kHaig, 2410, "日"},   {CKanjiSelectModel::kDeRoo, 1142, "水"},
    };
    for (const Case& c : cases) {
        m.ChooseRestriction(c.r);
        // Equal ends give a single cell: the kanji holding that number in the index.
        m.rangeFrom = m.rangeTo = std::to_string(c.n);
        ASSERT_TRUE(m.Search(""));
        EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{c.kanji})) << c.r;
    }
}

// A range ends at the largest number the file holds for its index (the
// fixture: Kanji & Kana up to 9999, New Nelson up to 6674) and starts no
// lower than 1, so a slip of typing such as 24242010 neither freezes the
// window nor fills the memory; the cells still follow the numbers.
TEST_F(KanjiLookupTest, EnumerationStaysWithinTheNumbersOfTheFile) {
    // Traced: 2410 to 24242010 clamps to 6674 and gives 4265 cells with 日 first. Nelson 10 is 上,
    // at cell 9. A lower end of -7 or 0 is raised to 1. The 23-digit upper end, too large for an
    // int, still clamps to 9999. 2410 to 2420 gives 11 cells with 旦 at 2411. A De Roo range above
    // every number gives no cells.
    struct Case { int r; const char* from; const char* to; size_t cells; size_t at; const char* kanji; } cases[] = {
        {CKanjiSelectModel::kNelson, "2410", "24242010", 6674 - 2410 + 1, 0, "日"},
        {CKanjiSelectModel::kNelson, "1", "999999", 6674, 9, "上"},
        {CKanjiSelectModel::kKanjiAndKana, "1", "999999", 9999, 4, "日"},
        {CKanjiSelectModel::kKanjiAndKana, "-7", "99999999999999999999999", 9999, 4, "日"},
        {CKanjiSelectModel::kNelson, "2410", "2420", 11, 1, "旦"},
        {CKanjiSelectModel::kKanjiAndKana, "0", "3", 3, 0, ""},
        {CKanjiSelectModel::kDeRoo, "20000", "30000", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        CKanjiSelectModel m;
        m.ChooseRestriction(c.r);
        m.rangeFrom = c.from;
        m.rangeTo = c.to;
        // Search succeeds even when the clamped range holds no cells; the title then reads zero
        // matches.
        ASSERT_TRUE(m.Search("")) << c.from << ".." << c.to;
        ASSERT_EQ(m.Results().size(), c.cells) << c.from << ".." << c.to;
        if (c.kanji) { EXPECT_EQ(FromSjis(m.Results()[c.at]), c.kanji) << c.from << ".." << c.to; }
        EXPECT_EQ(m.Title(), CKanjiSelectModel::TitleFor(c.cells));
    }
}

TEST(KanjiLookup, RadicalFieldAndExactEnding) {
    struct Case { const char* typed; const char* shown; } cases[] = {
        {"", ""}, {"1", "1"}, {"214", "214"}, {"85", "85"}, {"300", "1"},
        {"0", "1"}, {"abc", "1"}, {"-4", "1"}, {"12x", "12x"},
    };
    // Empty text and 1 to 214 come back unchanged; "300", "0", "-4" and "abc" become "1", while
    // "12x" is returned as typed.
    for (const Case& c : cases) EXPECT_EQ(CKanjiSelectModel::CheckTypedRadical(c.typed), c.shown) << c.typed;
    EXPECT_TRUE(CKanjiSelectModel::ExactEndingAvailable("ta.beru"));
    EXPECT_FALSE(CKanjiSelectModel::ExactEndingAvailable("taberu"));
    EXPECT_EQ(CKanjiSelectModel::TitleFor(0), "Kanji Selection (0 matches)");
}

// CellAt takes a 0-based cell. The 240 cells hold 15 number cells, each followed by its radicals,
// then empty cells from 229 on; cells outside 0 to 239 are empty.
TEST(RadicalChart, CellsAndClicks) {
    using radicalchart::Cell;
    struct CellCase { int c; Cell::Kind kind; int value; } cells[] = {
        {0, Cell::kNumber, 1},    {1, Cell::kRadical, 1},   {6, Cell::kRadical, 6},
        {7, Cell::kNumber, 2},    {8, Cell::kRadical, 7},   {224, Cell::kNumber, 15},
        {225, Cell::kRadical, 211}, {228, Cell::kRadical, 214}, {229, Cell::kEmpty, 0},
        {239, Cell::kEmpty, 0},   {240, Cell::kEmpty, 0},   {-1, Cell::kEmpty, 0},
    };
    for (const CellCase& c : cells) {
        Cell cell = radicalchart::CellAt(c.c);
        EXPECT_EQ(cell.kind, c.kind) << c.c;
        EXPECT_EQ(cell.value, c.value) << c.c;
    }
    int numbers = 0, radicals = 0;
    // Counting over all 240 cells proves 15 number cells and 214 radical cells, 229 filled in all.
    for (int c = 0; c < 240; ++c) {
        Cell cell = radicalchart::CellAt(c);
        numbers += cell.kind == Cell::kNumber;
        radicals += cell.kind == Cell::kRadical;
    }
    EXPECT_EQ(numbers, 15);
    EXPECT_EQ(radicals, 214);

    // Clicks by 1-based cell number: a number cell selects the last radical
    // of the group before it; the first cell and the late empty cells nothing.
    struct Click { int m; int radical; } clicks[] = {
        {1, 0}, {2, 1}, {7, 6}, {8, 6}, {9, 7}, {226, 211}, {229, 214}, {230, 214}, {231, 0}, {240, 0},
    };
    // Click m is cell m-1. m=8 is number cell 7 and yields radical 6, the last before it. m=230,
    // the first empty cell, still yields 214, and 231 onward yield 0.
    for (const Click& c : clicks) EXPECT_EQ(radicalchart::RadicalForClick(c.m), c.radical) << c.m;
}

// With the data file of Debian's kanjidic package.
TEST_F(KanjiLookupTest, RealKanjidic) {
    const char* real = "/usr/share/edict/kanjidic";
    // The test is skipped, not failed, when the full file cannot be read.
    if (::access(real, R_OK) != 0) GTEST_SKIP() << "no kanjidic data file";
    profile->WriteString(kDictFilesSection, kKanjidicValue, real);
    CKanjiInfoModel info;
    // Index 1 of "日本語" is 本, and all three kanji are rows.
    info.ShowText(Sjis("日本語"), 1);
    EXPECT_EQ(FromSjis(info.Rows()), (std::vector<std::string>{"日", "本", "語"}));
    EXPECT_EQ(FromSjis(info.Kanji()), "本");
    EXPECT_EQ(info.RadicalPicture(), 170);

    CKanjiSelectModel m;
    m.radicalOn = true;
    m.radicalNumber = "72";
    m.ChooseRestriction(CKanjiSelectModel::kStrokes);
    m.rangeFrom = m.rangeTo = "4";
    m.Search("");
    // In the full file, radical 72 with exactly 4 strokes leaves only 日.
    EXPECT_EQ(FromSjis(m.Results()), (std::vector<std::string>{"日"}));
    m = CKanjiSelectModel();
    m.ChooseRestriction(CKanjiSelectModel::kKanjiAndKana);
    m.rangeFrom = "1";
    m.rangeTo = "10";
    m.Search("");
    // Kanji & Kana 1 to 10 gives ten cells, with 日 at cell 4 (IN5) as in the fixture.
    ASSERT_EQ(m.Results().size(), 10u);
    EXPECT_EQ(FromSjis(m.Results()[4]), "日");
}

}  // namespace
