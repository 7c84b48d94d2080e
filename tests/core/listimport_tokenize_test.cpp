// The List Import Wizard's mapping, tokeniser and import.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "commands/StackCommands.h"
#include "editing/ListImport.h"
#include "lang/AttributeText.h"
#include "model_fixture.h"

using namespace listimport;

namespace {

// Init looks the source language up in this list by index, so English is 0 and Japanese 1.
const std::vector<std::string> kLanguages = {"English", "Japanese", "German"};

// A mapping whose rows all take English, index 0, as their language.
CImportMapping DefaultMapping() {
    CImportMapping m;
    m.Init(kLanguages, "English");
    return m;
}

// ---- mapping --------------------------------------------------------------------

TEST(ImportMapping, DefaultsAreThreeTokensMappedInOrder) {
    CImportMapping m = DefaultMapping();
    // Init starts with three tokens: each token but the last ends at a tab and the last at the
    // line end; row 3 is hidden, and neither -1 nor 8 counts as a visible row.
    EXPECT_EQ(m.GetTokenCount(), 3);
    EXPECT_EQ(m.GetTokenRow(0).end, TokenEnd::Tab);
    EXPECT_EQ(m.GetTokenRow(1).end, TokenEnd::Tab);
    EXPECT_EQ(m.GetTokenRow(2).end, TokenEnd::Linefeed);
    EXPECT_FALSE(m.IsTokenRowVisible(3));
    EXPECT_FALSE(m.IsTokenRowVisible(-1));
    EXPECT_FALSE(m.IsTokenRowVisible(8));
    // The token combo lists one item per token and then "<n/a>", so with three tokens "<n/a>" is
    // item 3.
    EXPECT_EQ(m.TokenItems(), (std::vector<std::string>{"1. Token", "2. Token", "3. Token", "<n/a>"}));
    const char* names[] = {"Entry", "Reading", "Translation", "Comment"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.GetMappingRow(i).name, names[i]);
        EXPECT_EQ(m.GetMappingRow(i).language, 0);
        // The first three attribute rows take tokens 0, 1 and 2, while the fourth selects "<n/a>";
        // no row maps token 3, and three rows are used.
        EXPECT_EQ(m.FindMappingRowForToken(i), i < 3 ? i : -1);
    }
    EXPECT_FALSE(m.GetMappingRow(3).IsUsed());
    EXPECT_EQ(m.CountUsedMappingRows(), 3);
    EXPECT_EQ(m.Validate(), "");
}

TEST(ImportMapping, SourceLanguageIsFoundByPrefixIgnoringCase) {
    CImportMapping m;
    // The source name is matched against the start of each language, ignoring case, so "japan"
    // finds Japanese at 1; an empty name matches the first language, and a name that no language
    // starts with leaves -1.
    m.Init(kLanguages, "japan");
    EXPECT_EQ(m.GetMappingRow(0).language, 1);
    m.Init(kLanguages, "");
    EXPECT_EQ(m.GetMappingRow(2).language, 0);  // "English"
    m.Init(kLanguages, "Klingon");
    EXPECT_EQ(m.GetMappingRow(0).language, -1);
}

TEST(ImportMapping, TokenCountChangesMarkersAndMappings) {
    CImportMapping m = DefaultMapping();
    // The argument is one less than the number of tokens: 4 shows rows 0 to 4, the new last row
    // ends at the line end and the former last row now ends at a tab.
    m.SetTokenCount(4);  // "Token 5" after "Token 3"
    EXPECT_EQ(m.GetTokenRow(2).end, TokenEnd::Tab);
    EXPECT_EQ(m.GetTokenRow(4).end, TokenEnd::Linefeed);
    EXPECT_TRUE(m.IsTokenRowVisible(4));
    // Row 3 keeps item 3, which was "<n/a>" among four items; among six items (five tokens plus
    // "<n/a>") it is token 4, so the row is now used.
    EXPECT_EQ(m.GetMappingRow(3).token, 3);  // "<n/a>" became token 4
    EXPECT_EQ(m.GetMappingRow(3).tokenItems, 6);
    // SetTokenCount(1) leaves two tokens, so rows 2 and 3, mapped to later tokens, stop being used
    // while row 1 keeps token 1.
    m.SetTokenCount(1);  // fewer tokens than mapped
    EXPECT_EQ(m.FindMappingRowForToken(1), 1);
    EXPECT_FALSE(m.GetMappingRow(2).IsUsed());
    EXPECT_FALSE(m.GetMappingRow(3).IsUsed());
    EXPECT_EQ(m.CountUsedMappingRows(), 2);
    // With one token, that token ends at the line end and only row 0 stays used.
    m.SetTokenCount(0);
    EXPECT_EQ(m.GetTokenRow(0).end, TokenEnd::Linefeed);
    EXPECT_EQ(m.CountUsedMappingRows(), 1);
    m.SetTokenEnd(0, TokenEnd::Other);
    // Only a row whose end is Other enables the text for its own marker.
    EXPECT_TRUE(m.GetTokenRow(0).IsOtherEnabled());
    EXPECT_FALSE(m.GetTokenRow(1).IsOtherEnabled());
}

TEST(ImportMapping, ValidationRefusesDoubleTokensAndGaps) {
    CImportMapping m = DefaultMapping();
    // Row 2 selects token index 1, which row 1 already holds; the message counts tokens from one.
    m.SelectToken(2, 1);
    EXPECT_EQ(m.Validate(), "Token 2 used twice!");
    m = DefaultMapping();
    m.SelectToken(1, 3);  // attribute 2 "<n/a>", 1 and 3 used
    EXPECT_EQ(m.Validate(), "Used Memora Attributes must be consecutive!");
    // With row 2 also on "<n/a>", only row 0 is used, which is consecutive.
    m.SelectToken(2, 3);
    EXPECT_EQ(m.Validate(), "");
}

TEST(ImportMapping, EndMarkers) {
    CImportMapping m = DefaultMapping();
    m.SetTokenEnd(1, TokenEnd::Other);
    m.SetOtherText(1, " - ");
    m.SetTokenEnd(0, TokenEnd::None);
    // ReadEndMarkers turns each row's end kind into marker text: None gives an empty marker, Other
    // the text set for that row, and Linefeed CR LF.
    m.ReadEndMarkers();
    EXPECT_EQ(m.GetTokenRow(0).marker, "");
    EXPECT_EQ(m.GetTokenRow(1).marker, " - ");
    EXPECT_EQ(m.GetTokenRow(2).marker, "\r\n");
}

// ---- tokeniser ------------------------------------------------------------------

struct TokCase {
    // Each pair in tokens is a marker and whether a run of it splits only once; rows holds the
    // expected cells of each record.
    const char* name;
    std::vector<std::pair<std::string, bool>> tokens;  // marker, repeat
    std::string source;
    std::vector<std::vector<std::string>> rows;
};

// Token t gets the case's marker and repeat flag; up to four tokens become columns 0 to 3 in
// order, any later token index maps to -1, and every page is 1252.
TokenizeSettings Settings(const TokCase& c) {
    TokenizeSettings s;
    for (size_t t = 0; t < c.tokens.size(); ++t) {
        s.tokens[t].visible = true;
        s.tokens[t].marker = c.tokens[t].first;
        s.tokens[t].repeat = c.tokens[t].second;
    }
    s.columns = std::min<int>(4, int(c.tokens.size()));
    for (int t = 0; t < 8; ++t) s.columnOfToken[size_t(t)] = t < s.columns ? t : -1;
    s.columnCodePage.fill(1252);
    s.sourceCodePage = 1252;
    return s;
}

class Tokeniser : public ::testing::TestWithParam<TokCase> {};

TEST_P(Tokeniser, SplitsRecords) {
    ScopedProfile<> profile;
    EXPECT_EQ(Tokenize(GetParam().source, Settings(GetParam())), GetParam().rows);
}

// Tab and CR LF markers; only kTabRepeat folds a run of tabs into one split.
const std::pair<std::string, bool> kTab{"\t", false}, kTabRepeat{"\t", true}, kLf{"\r\n", false};

// In MissingTabPullsNextLine the second token finds no tab on its line, so following lines are
// pulled in until one holds a tab, and the empty line adds nothing, giving "b\r\nc". The last
// token ends at the line end and so keeps any tabs, as in TabTabLinefeed. A record cut off by the
// end of the text still gives a row, with its missing cells empty. Blanks around a token are
// trimmed unless the token is only blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tokeniser,
    ::testing::Values(
        TokCase{"TabTabLinefeed", {kTab, kTab, kLf}, "a\tb\tc\td\r\nx\ty\tz\r\n", {{"a", "b", "c\td"}, {"x", "y", "z"}}},
        TokCase{"TwoTabTokensCarryTheRest", {kTab, kTab}, "a\tb\tc\r\n", {{"a", "b"}, {"c", ""}}},
        TokCase{"MissingTabPullsNextLine", {kTab, kTab, kLf}, "a\tb\r\n\r\nc\td\r\n",
                {{"a", "b\r\nc", "d"}}},
        TokCase{"RepeatMakesTabsOne", {kTabRepeat, kLf}, "a\t\t\tb\r\n", {{"a", "b"}}},
        TokCase{"WithoutRepeatEmptyToken", {kTab, kTab, kLf}, "a\t\tb\r\n", {{"a", "", "b"}}},
        TokCase{"OneTokenTakesTheLine", {kLf}, "one two\r\n  three \r\n", {{"one two"}, {"three"}}},
        TokCase{"BlanksTrimmedBlankOnlyTokenStays", {kTab, kLf}, "  a \t   ", {{"a", "   "}}},
        TokCase{"NoFinalLineBreak", {kTab, kLf}, "a\tb", {{"a", "b"}}},
        TokCase{"UnixLineEnds", {kTab, kLf}, "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
        TokCase{"LeftoverAtEndOfTextIsKept", {kTab, kTab}, "a\tb\tc", {{"a", "b"}, {"c", ""}}},
        TokCase{"EmptyLinesGiveNoRows", {kTab, kLf}, "\r\n\r\na\tb\r\n\r\n", {{"a", "b"}}},
        TokCase{"OtherMarkerLiteral", {{" - ", false}, kLf}, "dog - Hund\r\n", {{"dog", "Hund"}}},
        TokCase{"EmptyMarkerEndsAtLineEnd", {{"", false}}, "a\r\nb\r\nc", {{"a"}, {"b"}, {"c"}}},
        TokCase{"EmptyText", {kTab, kLf}, "", {}},
        TokCase{"LinefeedTokenThenNextOnNextLine", {kLf, kLf}, "word\r\nWort\r\nx\r\ny\r\n",
                {{"word", "Wort"}, {"x", "y"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokeniserMapping, UnmappedTokensDropAndColumnsConvert) {
    ScopedProfile<> profile;
    CImportMapping m = DefaultMapping();
    // With three tokens item 3 is "<n/a>", so rows 1 and 2 drop out and row 0 takes token index 1;
    // tokens 0 and 2 go to no column.
    m.SelectToken(1, 3);  // attribute 2 "<n/a>"
    m.SelectToken(2, 3);
    m.SelectToken(0, 1);  // attribute 1 takes token 2
    // The source is read as page 932 and column 0 is stored as 1252; the zero pages belong to
    // columns no row fills.
    TokenizeSettings s = MakeTokenizeSettings(m, 932, {1252, 0, 0, 0});
    ASSERT_EQ(s.columns, 1);
    // Token 2 in Shift-JIS ("ｶ" half-width katakana is not in 1252; "A" is).
    auto rows = Tokenize("x\tA\xB6\tz\r\n", s);
    ASSERT_EQ(rows.size(), 1u);
    // x and z are dropped; the 1252 column keeps the A of token 2, and the byte it cannot hold
    // becomes '?'.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A?"}));
}

// What a column's code page cannot hold is found before the import asks:
// bytes of the source's code page, or known characters (a UTF-8 file) that
// the column or the source's code page lacks.
TEST(TokeniserMapping, CharactersAColumnCannotHoldAreFound) {
    ScopedProfile<> profile;
    CImportMapping m = DefaultMapping();
    // Source page 932; columns 0 to 2 take pages 932, 1252 and 1252.
    TokenizeSettings s = MakeTokenizeSettings(m, 932, {932, 1252, 1252, 0});
    ColumnLoss loss;
    // Tokenize reports the first column that cannot hold a character. The first row is held
    // throughout; in the second row token 2 goes to column 1, whose page lacks the katakana, named
    // in UTF-8.
    Tokenize("\x93\xFA\tA\tx\r\n\x93\xFA\tB\xB6\ty\r\n", s, &loss);
    EXPECT_EQ(loss.column, 1);
    EXPECT_EQ(loss.character, "\xEF\xBD\xB6");  // U+FF76
    // Reset, so the second run's result stands on its own; a row that every column holds reports
    // no loss.
    loss = ColumnLoss{};
    Tokenize("\x93\xFA\tA\tx\r\n", s, &loss);
    EXPECT_FALSE(loss.Any());

    // FindCharactersLost takes UTF-8 text. The first cell goes to column 0 on page 932, which
    // lacks the accented letter, and because the source shares that page, the loss is the
    // column's.
    loss = FindCharactersLost("ch\xC3\xA2teau\tna\xC3\xAFve\tx\r\n", s);
    EXPECT_EQ(loss.column, 0);
    EXPECT_EQ(loss.character, "\xC3\xA2");
    EXPECT_FALSE(loss.inSource);
    // Each character is held both by its column's page and by the source page.
    EXPECT_FALSE(FindCharactersLost("\xE6\x97\xA5\tnaive\tx\r\n", s).Any());
    // The Western column would hold "ï", but the Japanese source shows it as
    // '?', and the cell is made from the source.
    loss = FindCharactersLost("\xE6\x97\xA5\tna\xC3\xAFve\tx\r\n", s);
    EXPECT_EQ(loss.column, 1);
    EXPECT_EQ(loss.character, "\xC3\xAF");
    EXPECT_TRUE(loss.inSource);

    // A Western source whose known characters hold Japanese: the source text
    // has '?' for them, so the Japanese column would get '?' too.
    s = MakeTokenizeSettings(m, 1252, {1252, 932, 1252, 0});
    loss = FindCharactersLost("eat\t\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B\tx\r\n", s);
    EXPECT_EQ(loss.column, 1);
    EXPECT_EQ(loss.character, "\xE9\xA3\x9F");
    EXPECT_TRUE(loss.inSource);
    // A character neither holds names the column's loss.
    loss = FindCharactersLost("eat\t\xED\x95\x9C\tx\r\n", s);
    EXPECT_EQ(loss.column, 1);
    EXPECT_EQ(loss.character, "\xED\x95\x9C");
    EXPECT_FALSE(loss.inSource);
    // FirstCharacterLostInSource passes over what the page holds, here the é under 1252, and
    // returns the first character it lacks; text that is fully held gives an empty result.
    EXPECT_EQ(FirstCharacterLostInSource("caf\xC3\xA9 \xE9\xA3\x9F", 1252), "\xE9\xA3\x9F");
    EXPECT_EQ(FirstCharacterLostInSource("caf\xC3\xA9", 1252), "");
}

// A character a column's code page holds only as a like one ("〜" as "～" in
// Shift-JIS) is a loss like one it cannot hold at all; the loss and the
// wizard's question name what the cell keeps, which is what the tokenised
// source gives the cell. A character held exactly is no loss.
TEST(TokeniserMapping, ALossNamesWhatTheCellKeeps) {
    ScopedProfile<> profile;
    CImportMapping m = DefaultMapping();
    const TokenizeSettings s = MakeTokenizeSettings(m, 932, {932, 1252, 1252, 0});
    // Each case is a UTF-8 line, the column expected to lose a character, the character, whether
    // the loss comes from the source page, and the form the cell keeps instead.
    struct Case {
        const char* utf8;
        int column;  // -1: no loss
        const char* character;
        bool inSource;
        const char* storedAs;
    } cases[] = {
        {"\xEF\xBD\xB1\xEF\xBD\xB2 \xE3\x80\x9C\tA\tx\r\n", 0, "\xE3\x80\x9C", false, "\xEF\xBD\x9E"},   // ｱｲ 〜
        {"\xE2\x88\x92\tA\tx\r\n", 0, "\xE2\x88\x92", false, "\xEF\xBC\x8D"},                      // − as －
        {"\xE6\x97\xA5\tna\xC3\xAFve\tx\r\n", 1, "\xC3\xAF", true, "?"},                              // ï
        {"\xE6\x97\xA5\t\xED\x95\x9C\tx\r\n", 1, "\xED\x95\x9C", false, "?"},                         // 한
        {"\xEF\xBD\xB1\xEF\xBD\xB2 \xEF\xBD\x9E\xE3\x83\xBC\tA\tx\r\n", -1, "", false, ""},         // ｱｲ ～ー
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        // The loss names what is lost and what replaces it: a like character from 932 for the
        // first two lines, '?' for the next two.
        const ColumnLoss loss = FindCharactersLost(c.utf8, s);
        EXPECT_EQ(loss.column, c.column);
        EXPECT_EQ(loss.character, c.character);
        EXPECT_EQ(loss.inSource, c.inSource);
        EXPECT_EQ(loss.storedAs, c.storedAs);
        if (!loss.Any()) continue;
        // The source page shows the known characters in its code page; the
        // cell made from it holds the named form.
        const auto rows = Tokenize(AttributeTextFromInput(c.utf8, 932), s);
        ASSERT_EQ(rows.size(), 1u);
        // These match the pages set above: column 0 is 932 and the others are 1252.
        const int page = loss.column == 0 ? 932 : 1252;
        // Shown in UTF-8 again, the affected cell must contain the form the loss named.
        EXPECT_NE(AttributeTextForDisplay(std::string(rows[0][size_t(loss.column)]), page).find(c.storedAs),
                  std::string::npos);
        // A source loss gets the wizard's own question and a column loss the stack command's; both
        // must name the kept form in the same words.
        const std::string question = loss.inSource ? SourceLossQuestion("Entry", "Japanese", loss.character, loss.storedAs)
                                                   : stackcmd::ImportLossQuestion("Entry", "Japanese", loss.character,
                                                                                  loss.storedAs);
        EXPECT_NE(question.find(std::string("would keep \"") + c.storedAs + "\" in its place"), std::string::npos)
            << question;
    }
    // The message names the source language and the character; SourceFormOf gives '?' here, since
    // 1252 has no like form of it.
    EXPECT_EQ(SourceLossMessage("English", "\xE9\xA3\x9F", SourceFormOf("\xE9\xA3\x9F", 1252)),
              "The code page of the source language \"English\" cannot hold \"\xE9\xA3\x9F\".\nIt shows as \"?\", and any "
              "other such character as a like character or \"?\", until a language that holds them is chosen.");
    // Under 932 SourceFormOf gives the like character, as in the first case above.
    EXPECT_EQ(SourceFormOf("\xE3\x80\x9C", 932), "\xEF\xBD\x9E");
}

// A key typed into the source field keeps the known characters the field
// shows as '?' around it: the bytes of a Shift-JIS table pasted as HTML, a
// Japanese word under a Western source language.
TEST(EditKnownCharacters, TheCharactersAroundAnEditStay) {
    // Each case gives the known bytes behind the field, the field's page, the edit as the field
    // reports it (with characters it cannot show as '?'), and the bytes expected back. Each '?' is
    // matched to the known character it stands for, so typed characters land among the original
    // bytes and deleting a '?' deletes that character's bytes. When no '?' is left, the result is
    // the edit itself.
    const std::string sjis = "\x90H\x82\xD7\x82\xE9", taberu = "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B";
    const struct {
        const char* what;
        std::string known;
        int codePage;
        std::string edited, expected;
    } cases[] = {
        {"a key at the end", sjis + "\teat\r\n", 932, "?H???\teat\r\nx", sjis + "\teat\r\nx"},
        {"a key at the start", sjis + "\teat", 932, "x?H???\teat", "x" + sjis + "\teat"},
        {"a key in the middle", sjis + "\teat", 932, "?H?x??\teat", "\x90H\x82x\xD7\x82\xE9\teat"},
        {"the H taken out", sjis, 932, "????", "\x90\x82\xD7\x82\xE9"},
        {"one of three '?' taken out: the last", sjis, 932, "?H??", "\x90H\x82\xD7\x82"},
        {"a lead byte with its continuation", "\xE3\x81" "A", 932, "?Ab", "\xE3\x81" "Ab"},
        {"Japanese under English", taberu + "\teat", 1252, "???\teats", taberu + "\teats"},
        {"a typed character", taberu, 1252, "???\xC3\xA9", taberu + "\xC3\xA9"},
        {"characters the page holds", taberu + "\teat", 932, taberu + "\teat!", taberu + "\teat!"},
        {"all taken out", sjis + "\teat", 932, "", ""},
        {"everything replaced", taberu, 1252, "abc", "abc"},
        {"a page that cannot be opened shows as 1252", taberu, 99999, "???x", taberu + "x"},
    };
    // Page 99999 cannot be opened and is shown as 1252, so the Japanese characters there appear as
    // '?' just as under 1252.
    for (const auto& c : cases)
        EXPECT_EQ(EditKnownCharacters(c.known, c.codePage, c.edited), c.expected) << c.what;
}

// Large sources of the shapes that would make a naive tokeniser quadratic.
TEST(TokeniserLarge, TenMegabyteSources) {
    ScopedProfile<> profile;
    std::string text;
    while (text.size() < 10'000'000) text += "word\tWort\tcomment\r\n";
    TokenizeSettings s = Settings(TokCase{"", {kTab, kTab, kLf}, "", {}});
    auto rows = Tokenize(text, s);
    // Each line is 19 bytes (4+1+4+1+7+2) and the loop stops at the first multiple of 19 at or
    // past 10,000,000, so every line gives one row.
    EXPECT_EQ(rows.size(), text.size() / 19);
    // A marker that never comes: the whole text becomes one token, without a
    // search from the start for every pulled line.
    // (2 MB each: a quadratic search would still run into the time-out.)
    std::string lines;
    while (lines.size() < 2'000'000) lines += "no separator here\r\n";
    // No line holds "|", so every line is pulled into the single token; more than 1,900,000 of the
    // at least 2,000,000 bytes must land in it.
    auto one = Tokenize(lines, Settings(TokCase{"", {{"|", false}}, "", {}}));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GT(one[0][0].size(), 1'900'000u);
    // One long line split at a marker many times.
    std::string line;
    while (line.size() < 2'000'000) line += "ab,";
    // Each "ab," is 3 bytes and forms one record of one token, so the row count is the size
    // divided by 3.
    auto many = Tokenize(line, Settings(TokCase{"", {{",", false}}, "", {}}));
    EXPECT_EQ(many.size(), line.size() / 3);
}

// The preview's rows keep every cell as given (empty ones, NUL bytes, rows
// of different lengths), and a copy (the import's request) shares them: a
// row added to either leaves the other as it was.
TEST(PreviewRows, CellsStayAndCopiesStayApart) {
    // Rows of different lengths, an empty row, a NUL inside a cell, and raw page bytes with a tab
    // and CR LF; none of them may be altered.
    const std::vector<PreviewRow> given = {
        {"dog", "Hund", ""}, {}, {std::string("a\0b", 3)}, {"", "", "\x93\xFA\t\r\n"}, {"cat", "Katze", "x"}};
    PreviewRows rows(given);
    ASSERT_EQ(rows.size(), given.size());
    EXPECT_EQ(rows, given);
    for (size_t r = 0; r < given.size(); ++r) {
        EXPECT_EQ(rows[r], given[r]) << r;
        // A row compares equal to its vector, and ToVector returns the row whole.
        EXPECT_EQ(rows[r].ToVector(), given[r]) << r;
    }
    // The NUL stays inside the cell, so its size is 3, not 1.
    EXPECT_EQ(rows[2][0].size(), 3u);
    PreviewRows copy = rows;
    EXPECT_EQ(copy, rows);
    // After the copy, adding to one side must not show in the other.
    copy.push_back({"bird", "Vogel"});
    EXPECT_EQ(rows, given);
    EXPECT_EQ(copy.size(), given.size() + 1);
    EXPECT_EQ(copy[given.size()], (PreviewRow{"bird", "Vogel"}));
    rows.push_back({"fish"});
    EXPECT_EQ(copy[given.size()], (PreviewRow{"bird", "Vogel"}));
    EXPECT_EQ(rows[given.size()], (PreviewRow{"fish"}));
    EXPECT_NE(rows, copy);
    size_t seen = 0;
    // Iteration yields the rows in index order, and exactly as many as size reports.
    for (const PreviewRows::Row row : copy) EXPECT_EQ(row, copy[seen++]);
    EXPECT_EQ(seen, copy.size());
    // Clearing the copy leaves the original with its six rows.
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(rows.size(), given.size() + 1);
}

// ---- target and import ---------------------------------------------------------

class ListImportDoc : public modeltest::ModelTest {
protected:
    // Four names and languages are always given; columns says how many attributes the rows fill,
    // and the import empties the later names and gives them sourceLanguage.
    ImportRequest Request(int target, std::vector<PreviewRow> rows, int columns) {
        ImportRequest r;
        r.target = target;
        r.lessonName = "Imported 1";
        r.rows = std::move(rows);
        r.columns = columns;
        r.names = {"Word", "Meaning", "Note", "X"};
        r.languages = {"English", "German", "German", "German"};
        r.sourceLanguage = "English";
        return r;
    }
};

TEST_F(ListImportDoc, TargetFollowsDocumentAndSelection) {
    TargetState s;
    // Without a document only a new document can be the target and New Lesson is disabled; the
    // name starts as "Imported 1".
    UpdateTarget(s, nullptr, true);
    EXPECT_EQ(s.target, kNewDocument);
    EXPECT_EQ(s.lessonName, "Imported 1");
    EXPECT_FALSE(s.newLessonEnabled);
    UpdateTarget(s, doc.get(), true);  // a document exists now: selected lesson
    EXPECT_EQ(s.target, kNewLesson);   // ... but none is selected
    EXPECT_EQ(s.lessonName, "Imported 1");
    EXPECT_FALSE(s.selectedLessonEnabled);
    lesson->GetRowWindow().SelectByClick();
    s.target = kSelectedLesson;
    // With a lesson selected, the name shows that lesson's name and cannot be edited.
    UpdateTarget(s, doc.get(), true);
    EXPECT_EQ(s.target, kSelectedLesson);
    EXPECT_EQ(s.lessonName, "Verbs");
    EXPECT_FALSE(s.nameEnabled);
    s.target = kNewLesson;
    s.lessonName = "Batch 12 ";
    UpdateTarget(s, doc.get(), true);
    // A typed name loses its trailing number and blanks and gets a number again, 1 here.
    EXPECT_EQ(s.lessonName, "Batch 1");
    s.target = kNewDocument;  // from the selected lesson: the name stays, editable
    s.lessonName = "Verbs";
    s.nameEnabled = false;
    // Moving from the selected lesson to a new document keeps its name and makes it editable
    // again.
    UpdateTarget(s, doc.get(), false);
    EXPECT_EQ(s.target, kNewDocument);
    EXPECT_EQ(s.lessonName, "Verbs");
    EXPECT_TRUE(s.nameEnabled);
    // Only the trailing digits and the blanks around them go; when nothing is left, the base is
    // "Imported".
    EXPECT_EQ(LessonNameBase("  42 "), "Imported");
    EXPECT_EQ(LessonNameBase("Week3 a1"), "Week3 a");
}

TEST_F(ListImportDoc, NewLessonsGetNumberedNamesAndTheDefaultLevel) {
    // Under Leitner system 1, a new lesson's entries go to stack 1.
    doc->SetLeitnerSystem(1);
    TargetState s;
    for (int batch = 1; batch <= 2; ++batch) {
        // Each pass asks UpdateTarget for the name, so the second import gets "Imported 2" once
        // "Imported 1" exists.
        UpdateTarget(s, doc.get(), true);
        ImportRequest r = Request(s.target, {{"dog", "Hund"}, {"cat", "Katze"}}, 2);
        r.lessonName = s.lessonName;
        CLesson* l = ImportEntries(*doc, r);
        EXPECT_EQ(l->GetName(), "Imported " + std::to_string(batch));
        EXPECT_EQ(l->GetStack(1)->GetEntries().size(), 2u);
        EXPECT_TRUE(l->AreAllStacksSelected());
    }
    // The fixture's lesson plus the two imported ones.
    EXPECT_EQ(doc->GetLessons().size(), 3u);
    // Two used attributes: names 3 and 4 empty, their languages the source's.
    EXPECT_EQ(doc->GetAttributeName(0), "Word");
    EXPECT_EQ(doc->GetAttributeName(2), "");
    EXPECT_EQ(doc->GetAttributeName(3), "");
    EXPECT_EQ(doc->GetAttributeLanguage(1), "German");
    EXPECT_EQ(doc->GetAttributeLanguage(3), "English");
    EXPECT_TRUE(host.modified);
    const CEntry* e = doc->GetLessons()[1]->GetStack(1)->GetEntries()[0];
    // Imported entries get a nonzero id, and a cell the row lacks stays empty.
    EXPECT_NE(e->GetId(), 0u);
    EXPECT_EQ(e->GetAttr3(), "");
}

TEST_F(ListImportDoc, SelectedLessonAndNewDocumentUseLevelThree) {
    doc->SetLeitnerSystem(1);
    lesson->GetRowWindow().SelectByClick();
    // The selected lesson is filled and renamed, and its entries go to stack 3, unlike a new
    // lesson's under this system.
    ImportRequest r = Request(kSelectedLesson, {{"a", "b", "c"}}, 3);
    r.lessonName = "Renamed";
    EXPECT_EQ(ImportEntries(*doc, r), lesson);
    EXPECT_EQ(lesson->GetName(), "Renamed");
    EXPECT_EQ(Names(Stack(3)), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Stack(3)->GetEntries()[0]->GetAttr3(), "c");
    // With kNewDocument the entries go into the first lesson, here the fixture's, which adds a
    // second entry to stack 3.
    r.target = kNewDocument;  // the new document's first lesson
    r.lessonName = "Lesson 1";
    EXPECT_EQ(ImportEntries(*doc, r), lesson);
    EXPECT_EQ(Stack(3)->GetEntries().size(), 2u);
}

TEST_F(ListImportDoc, SelectedLessonMissingFallsBackToNewLesson) {
    // No lesson is selected, so a new lesson with the default name is made and the fixture's
    // lesson keeps its name.
    ImportRequest r = Request(kSelectedLesson, {{"a"}}, 1);
    CLesson* l = ImportEntries(*doc, r);
    EXPECT_NE(l, lesson);
    EXPECT_EQ(l->GetName(), "Imported 1");
    EXPECT_EQ(lesson->GetName(), "Verbs");
}

TEST_F(ListImportDoc, EmptyPreviewStillAppliesTheAttributes) {
    // Zero rows and zero columns give no entries, yet attribute 0 is emptied and takes the source
    // language, and the document is marked modified.
    CLesson* l = ImportEntries(*doc, Request(kNewLesson, {}, 0));
    EXPECT_EQ(l->GetEntryCount(), 0);
    EXPECT_EQ(doc->GetAttributeName(0), "");
    EXPECT_EQ(doc->GetAttributeLanguage(0), "English");
    EXPECT_TRUE(host.modified);
}

TEST_F(ListImportDoc, PinyinConversionAppliesToCells) {
    ImportRequest r = Request(kNewLesson, {{"ma3", "x"}}, 2);
    // convertTyped gets each cell and returns true only when it rewrote it; here only "ma3"
    // changes, and "x" is stored as given.
    r.convertTyped = [](std::string& t) {
        if (t != "ma3") return false;
        t = "m\xC7\x8E";
        return true;
    };
    CLesson* l = ImportEntries(*doc, r);
    // Without SetLeitnerSystem(1), the new lesson's entries are in stack 3.
    const CEntry* e = l->GetStack(3)->GetEntries()[0];
    EXPECT_EQ(e->GetAttr1(), "m\xC7\x8E");
    EXPECT_EQ(e->GetAttr2(), "x");
}

}  // namespace

namespace {

TEST(ListImportSource, FileLinesGetCrLfAndBytesStay) {
    const std::string path = ::testing::TempDir() + "/listimport_source.txt";
    {
        // Binary mode, so the line ends reach the file exactly as written.
        std::ofstream out(path, std::ios::binary);
        out << "inu\t\x8C\xA2\r\nneko\n\xE9t\xE9";
    }
    std::string text = "old", error;
    ASSERT_TRUE(ReadSourceFile(path, text, error));
    // The bare LF becomes CR LF, the last line without a break gets one, and the non-ASCII bytes
    // stay as they were.
    EXPECT_EQ(text, "inu\t\x8C\xA2\r\nneko\r\n\xE9t\xE9\r\n");
    {
        std::ofstream out(path, std::ios::binary);
        out << "a\nb\nc\n";  // three lines ending with a line break: four
    }
    ASSERT_TRUE(ReadSourceFile(path, text, error));
    EXPECT_EQ(text, "a\r\nb\r\nc\r\n\r\n");
    text = "kept";
    // A file that cannot be opened leaves text untouched and puts the system's message into error.
    EXPECT_FALSE(ReadSourceFile(path + ".missing", text, error));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(error, "No such file or directory");
    // A file with NUL bytes (a stored document picked by mistake) is no
    // text: refused, not read as one long line.
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string("\xEE\xFF\xEE\xFF\x0C\0\0\0BZh91AY&SY\tx\n", 21);
    }
    text = "kept";
    // NUL bytes mark the file as not text, and text is left untouched.
    EXPECT_FALSE(ReadSourceFile(path, text, error));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(error, kNotATextFile);
    std::remove(path.c_str());
}

TEST(ListImportSource, CollectorTakesOnlyNewTables) {
    // Offer tells whether a clipboard text is taken as a new batch: empty text never is, and the
    // same text as the one just taken is refused.
    CBatchCollector c;
    c.Start();
    EXPECT_FALSE(c.Offer(""));  // plain text gives no rows
    EXPECT_TRUE(c.Offer("a\tb\r\n"));
    EXPECT_FALSE(c.Offer("a\tb\r\n"));
    EXPECT_TRUE(c.Offer("c\td\r\n"));
    // Start forgets the last batch, so the same table is taken again.
    c.Start();
    EXPECT_TRUE(c.Offer("c\td\r\n"));
}

TEST(ListImportSource, WordDepotAddressUsesTheSiteSetting) {
    ScopedProfile<> profile;
    // The address is the WebSite setting followed by a fixed page path.
    GetProfile().WriteString("Options", "WebSite", "https://words.example.net/");
    EXPECT_EQ(WordDepotUrl(), "https://words.example.net/Memora/mra.htm?WordDepot.htm");
}

}  // namespace

namespace {

TEST(ListImportSource, Utf8FilesAreRecognised) {
    struct Case {
        std::string text;
        bool utf8;
    } cases[] = {
        {"plain ascii", false},     {"caf\xC3\xA9", true},          {"\xE7\x8A\xAC\t\xE7\x8C\xAB", true},
        {"\x8C\xA2\tinu", false},   {"caf\xE9", false},             {"\xC3", false},
        {"\xE7\x8A", false},        {"\xC0\xAF", false},            {"\xED\xA0\x80", false},
        {"\xF0\x9F\x98\x80", true}, {"\xF4\x90\x80\x80", false},    {"", false},
    };
    // True only if the text holds at least one multi-byte sequence and all of its sequences are
    // valid UTF-8. Plain ASCII and empty text give false, as do cut-off sequences, an overlong
    // form, a surrogate and a value past U+10FFFF.
    for (const Case& c : cases) EXPECT_EQ(IsUtf8Text(c.text), c.utf8) << c.text;
    const std::string path = ::testing::TempDir() + "/listimport_bom.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBFword\tWort";
    }
    std::string text, error;
    bool utf8 = false;
    // The out-flag reports a UTF-8 mark; the mark is stripped from the text, and the last line
    // gets CR LF.
    ASSERT_TRUE(ReadSourceFile(path, text, error, &utf8));
    EXPECT_TRUE(utf8);
    EXPECT_EQ(text, "word\tWort\r\n");
    std::remove(path.c_str());
}

}  // namespace

namespace {

// The line-end rule of a source file, written plainly: every line ends in
// CR LF, a last line too.
std::string WithCrLfLines(const std::string& file) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        // Splits at each LF, so a text ending in LF leaves an empty last piece: "a\n" becomes
        // "a\r\n\r\n".
        size_t end = file.find('\n', pos);
        const bool last = end == std::string::npos;
        if (last) end = file.size();
        size_t lineEnd = end;
        // A CR right before the line end is dropped so it is not doubled; at the very end this
        // turns "c\r" into "c\r\n", while a CR elsewhere in a line stays.
        if (lineEnd > pos && file[lineEnd - 1] == '\r') --lineEnd;
        out.append(file, pos, lineEnd - pos);
        out += "\r\n";
        if (last) return out;
        pos = end + 1;
    }
}

// Files of several megabytes are read in pieces: the text is the same
// whichever line ends, characters or long lines meet a piece's edge.
TEST(ListImportSource, LargeFilesReadInPiecesGiveTheWholeText) {
    // One MiB; the cases are sized at and across multiples of it.
    constexpr size_t kMb = size_t(1) << 20;
    auto filled = [](size_t size, const std::string& line) {
        std::string t;
        while (t.size() < size) t += line;
        return t;
    };
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"bare LFs", filled(3 * kMb, "word\tWort\n")},
        {"CR LF", filled(3 * kMb, "word\tWort\r\n")},
        {"Shift-JIS with lone CRs", filled(3 * kMb, "\x8C\xA2\tdog\r\x94\x5C\tcat\n")},
        {"CR LF across the first edge", std::string(kMb - 1, 'a') + "\r\nb\nc\r"},
        {"a line longer than a piece", std::string(2 * kMb + 5, 'x') + "\ny\n" + std::string(kMb, 'z')},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + filled(2 * kMb, "\xE7\x8A\xAC\tdog\n")},
    };
    const std::string path = ::testing::TempDir() + "/listimport_large.txt";
    // In "CR LF across the first edge", kMb-1 letters put the CR at byte kMb-1 and the LF at byte
    // kMb, so an edge at 1 MiB splits the pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(path, std::ios::binary);
            out << c.file;
        }
        // A leading UTF-8 mark is not part of the text, so the expected text starts after it, and
        // only such a file reports utf8.
        const bool mark = c.file.compare(0, 3, "\xEF\xBB\xBF") == 0;
        const std::string expected = WithCrLfLines(mark ? c.file.substr(3) : c.file);
        std::string text, error;
        bool utf8 = false;
        ASSERT_TRUE(ReadSourceFile(path, text, error, &utf8)) << error;
        // Compared with == so that a mismatch prints only the two sizes rather than megabytes of
        // text.
        EXPECT_TRUE(text == expected) << text.size() << " vs " << expected.size();
        EXPECT_EQ(utf8, mark);
    }
    std::remove(path.c_str());
}

}  // namespace
