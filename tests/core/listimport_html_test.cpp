// Clipboard text and HTML tables turned into lines for the List Import Wizard.
#include <gtest/gtest.h>

#include <string>

#include "editing/HtmlTablePaste.h"
#include "platform/Services.h"

using namespace htmlpaste;

namespace {

// name becomes the test's suffix through the lambda closing the instantiation; lines joins cells
// with tabs and ends every row with CR LF.
struct TableCase {
    const char* name;
    std::string html;
    std::string lines;
};

class HtmlTable : public ::testing::TestWithParam<TableCase> {};

// In NestedTableInnerCell the outer first cell runs only to the inner td, so it is empty; the
// inner cell gives x; and the inner end tag closes the row, so y is lost and no further tr
// follows.
TEST_P(HtmlTable, ConvertsToLines) { EXPECT_EQ(TableToLines(GetParam().html), GetParam().lines); }

// The cases fix the rules TableToLines keeps. Tags match in any case. Markup inside a cell is
// dropped, and only &lt; and &gt; are decoded after that. A th cell adds nothing, so a row of only
// th cells gives an empty line. Text with no tr tag gives an empty result. A row, cell or tag left
// open runs to the next cell or to the end of the text rather than losing the row.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlTable,
    ::testing::Values(
        TableCase{"LowerCaseTwoColumns",
                  "<table><tr><td>dog</td><td>Hund</td></tr>\n<tr><td>cat</td><td>Katze</td></tr></table>",
                  "dog\tHund\r\ncat\tKatze\r\n"},
        TableCase{"MixedCaseTags", "<Tr><tD>a</Td><TD>b</tD></tR>", "a\tb\r\n"},
        TableCase{"AttributesAndBoldAroundCell", "<TR><TD class=\"x\" width=3><b>big & small</b></TD></TR>",
                  "big & small\r\n"},
        TableCase{"EntitiesLtGtAfterTags", "<tr><td>&lt;b&gt;x&lt;/b&gt;</td></tr>", "<b>x</b>\r\n"},
        TableCase{"OtherEntitiesStay", "<tr><td>a&nbsp;b&#233;</td></tr>", "a&nbsp;b&#233;\r\n"},
        TableCase{"LineBreaksInCellDropBlanksStay", "<tr><td> one\r\n two </td></tr>", " one two \r\n"},
        TableCase{"HeaderCellsOnlyGiveEmptyLine", "<tr><th>A</th><th>B</th></tr><tr><td>x</td></tr>",
                  "\r\nx\r\n"},
        TableCase{"EmptyCells", "<tr><td></td><td>b</td><td></td></tr>", "\tb\t\r\n"},
        TableCase{"NoTableRowGivesNothing", "<p>Just a sentence.</p>", ""},
        TableCase{"PlainTextGivesNothing", "dog\tHund\r\n", ""},
        TableCase{"EmptyText", "", ""},
        TableCase{"NestedTableInnerCell",
                  "<table><tr><td><table><tr><td>x</td></tr></table></td><td>y</td></tr></table>",
                  "\tx\r\n"},
        TableCase{"UnclosedRowTakesCellsToEnd", "<tr><td>a</td><td>b</td>", "a\tb\r\n"},
        TableCase{"UnclosedRowAfterClosedRow", "<tr><td>a</td></tr><tr><td>b</td><td>c", "a\r\nb\tc\r\n"},
        TableCase{"CellWithoutEndTakesToNextCell", "<tr><td>a<td>b</td></tr>", "a\tb\r\n"},
        TableCase{"CellTagWithoutCloseBracket", "<tr><td", "\r\n"},
        TableCase{"UnclosedTagInsideCell", "<tr><td>a<b</td></tr>", "a\r\n"},
        TableCase{"RowEndBeforeAnyCell", "</tr><tr>x</tr>", "\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlTableScanner, RowAndCellAdvanceThePosition) {
    const std::string t = "<TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR>";
    CTableScanner s(t);
    size_t pos = 0;
    // ExtractTableRow joins the row's td cells with tabs and leaves pos one past the '<' of the
    // row's end tag, where the next search starts.
    EXPECT_EQ(s.ExtractTableRow(pos), "a\tb");
    EXPECT_EQ(pos, t.find("</TR>") + 1);
    size_t cellPos = pos;
    // A cell search from that point finds the next row's first cell and stops on the '<' of its
    // end tag, without passing it.
    EXPECT_EQ(s.ExtractTableCell(cellPos), "c");
    EXPECT_EQ(cellPos, t.rfind("</TD>"));
    EXPECT_EQ(s.ExtractTableRow(pos), "c");
    // With no row left the result is empty and pos moves to the end of the text; a cell search at
    // the end also gives empty text and leaves the position unchanged.
    EXPECT_EQ(s.ExtractTableRow(pos), "");
    EXPECT_EQ(pos, t.size());
    size_t end = t.size();
    EXPECT_EQ(s.ExtractTableCell(end), "");
    EXPECT_EQ(end, t.size());
}

TEST(HtmlFragment, MarkersBoundTheFragment) {
    EXPECT_EQ(ExtractFragment("Version:0.9\r\n<html><!--StartFragment--><tr>x</tr><!--EndFragment--></html>"),
              "<tr>x</tr>");
    // Without markers the whole text is the fragment.
    EXPECT_EQ(ExtractFragment("<html><body>whole</body></html>"), "<html><body>whole</body></html>");
    // A start without an end runs to the end of the text.
    EXPECT_EQ(ExtractFragment("a<!--StartFragment-->rest"), "rest");
    // Here the start marker closes the text, so nothing follows it and the fragment is empty.
    EXPECT_EQ(ExtractFragment("<!--EndFragment-->x<!--StartFragment-->"), "");
}

TEST(HtmlPayload, ByteOrderMarksAreDecoded) {
    // A payload opening with FF FE is read as UTF-16 little-endian, and one opening with FE FF as
    // big-endian, each turned into UTF-8; the last two zero bytes here form a zero unit that does
    // not appear in the result.
    const std::string le("\xFF\xFE<\0t\0\xE9\0\0\0", 10);
    EXPECT_EQ(PayloadToUtf8(le), "<t\xC3\xA9");
    const std::string be("\xFE\xFF\0<\x30\x42", 6);
    EXPECT_EQ(PayloadToUtf8(be), "<\xE3\x81\x82");
    // A UTF-8 mark is stripped, and text without any mark passes unchanged.
    EXPECT_EQ(PayloadToUtf8("\xEF\xBB\xBF<b>"), "<b>");
    EXPECT_EQ(PayloadToUtf8("<b>"), "<b>");
    // An odd last byte of a UTF-16 payload is dropped.
    EXPECT_EQ(PayloadToUtf8(std::string("\xFF\xFEx\0y", 5)), "x");
    // A mark alone gives empty text.
    EXPECT_EQ(PayloadToUtf8(std::string("\xFF\xFE", 2)), "");
}

TEST(PastedText, EntitiesNoBreakSpacesAndCodePage) {
    ScopedProfile<> profile;
    // &quot; first, then &amp;: "&amp;quot;" becomes "&quot;".
    EXPECT_EQ(DecodePastedText("a&quot;b&amp;c &amp;quot;", 1252), "a\"b&c &quot;");
    // The no-break space becomes a blank; other Latin-1 signs stay whole.
    EXPECT_EQ(DecodePastedText("caf\xC3\xA9\xC2\xA0\xC2\xAB" "10\xC2\xB0\xC2\xBB", 1252),
              "caf\xE9 \xAB" "10\xB0\xBB");
    EXPECT_EQ(DecodePastedText("\xE7\x8A\xAC", 932), "\x8C\xA2");  // 犬 in Shift-JIS
    // Invalid UTF-8 and characters the code page lacks never stop the paste.
    EXPECT_EQ(DecodePastedText("a\xFF" "b", 1252), "a?b");
    EXPECT_EQ(DecodePastedText("\xE7\x8A\xAC", 1252), "?");
    // A NUL byte is dropped instead of cutting the text short.
    EXPECT_EQ(DecodePastedText(std::string("a\0b", 3), 1252), "ab");
    // PasteToCodePage chains the steps: it cuts out the fragment between the markers, then decodes
    // its entities into the code page.
    EXPECT_EQ(PasteToCodePage("<html><!--StartFragment-->x&amp;y<!--EndFragment-->", 1252), "x&y");
}

// A 10 MB clipboard of malformed and well-formed markup is converted (the
// scan is linear: a quadratic one would run into the test time-out; the
// speed itself is measured by bench_listimport).
TEST(HtmlTableLarge, TenMegabytesOfMarkupAreLinear) {
    // About 5 MB of well-formed rows, followed by one row of about 5 MB whose cells never close,
    // so every cell runs to the next td.
    std::string rows;
    while (rows.size() < 5'000'000) rows += "<tr><td>word</td><td><b>Wort</b></td></tr>\n";
    std::string cellsWithoutEnd;
    while (cellsWithoutEnd.size() < 5'000'000) cellsWithoutEnd += "<td>x";
    std::string text = rows + "<tr>" + cellsWithoutEnd;
    std::string lines = TableToLines(text);
    // Each row gives 11 characters (word, tab, Wort, CR LF) with the bold tags gone, so the first
    // 12 are one row plus the next row's first letter.
    EXPECT_EQ(lines.substr(0, 12), "word\tWort\r\nw");
    std::string noCellEnds = "<tr>";
    while (noCellEnds.size() < 2'000'000) noCellEnds += "<td>ab";
    // A row whose cells are never closed still yields text.
    EXPECT_FALSE(TableToLines(noCellEnds).empty());
}

}  // namespace
