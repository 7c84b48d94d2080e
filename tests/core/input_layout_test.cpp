// Text layout of the emulated edit, with a fixed-width measurer.
#include <gtest/gtest.h>

#include "input/TextLayout.h"
#include "lang/CodePage.h"
#include "platform/Services.h"

namespace {
class FixedMeasurer : public ITextMeasurer {
public:
    explicit FixedMeasurer(int width = 10, int wide = 20) : width_(width), wide_(wide) {}
    void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
        widths.clear();
        for (char16_t c : chars) widths.push_back(c >= 0x3000 ? wide_ : width_);
    }
    int LineHeight() override { return 16; }

private:
    int width_, wide_;
};

struct RecordingDrawer : ITextDrawer {
    std::vector<std::pair<int, std::u16string>> runs;  // x, text
    std::vector<std::pair<int, int>> fills;             // x, width
    void FillSelection(int x, int, int width, int) override { fills.emplace_back(x, width); }
    void DrawRun(int x, int, const std::u16string& text, bool) override { runs.emplace_back(x, text); }
};

CTextLayout Make(const std::string& text, int width, unsigned style = es::kMultiLine, int codePage = 1252) {
    static FixedMeasurer m;
    CTextLayout l(codePage, style);
    l.SetText(text);
    l.MeasureGlyphs(m);
    l.Layout(width);
    return l;
}

class InputLayout : public ::testing::Test {
protected:
    ScopedProfile<> profile;
};
}  // namespace

TEST_F(InputLayout, LinesOfTheEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        unsigned style;
        std::vector<int> lineWidths;   // per line, in pixels
        std::vector<int> sentinelBytes;
        bool overflow;
    };
    const Case cases[] = {
        {"empty", "", 100, es::kMultiLine, {0}, {0}, false},
        {"crlf", "ab\r\ncd", 100, es::kMultiLine, {20, 20}, {2, 6}, false},
        {"trailing crlf", "ab\r\n", 100, es::kMultiLine, {20, 0}, {2, 4}, false},
        {"lone cr stays", "a\rb", 100, es::kMultiLine, {20}, {3}, false},
        {"wrap at blank", "aaa bbb", 50, es::kMultiLine, {30, 30}, {3, 7}, false},
        {"long word breaks", "abcdefgh", 50, es::kMultiLine, {50, 30}, {5, 8}, false},
        {"single line overflows", "abcdefgh", 50, 0, {80}, {8}, true},
        {"autohscroll neither", "abcdefgh", 50, es::kMultiLine | es::kAutoHScroll, {80}, {8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextLayout l = Make(c.text, c.width, c.style);
        ASSERT_EQ(l.LineCount(), int(c.lineWidths.size()));
        for (int line = 0; line < l.LineCount(); ++line) {
            EXPECT_EQ(l.LineWidth(line), c.lineWidths[line]) << "line " << line;
            EXPECT_EQ(l.ByteOffsetOfIndex(l.LastIndexOfLine(line)), c.sentinelBytes[line]) << "line " << line;
        }
        EXPECT_EQ(l.IsOverflow(), c.overflow);
    }
}

TEST_F(InputLayout, WrapAfterABlankCountsTheBlankIntoTheNextLine) {
    // "aaa bbbbb" at width 50: the second line's running width starts at 20
    // (blank + b), so it is full after four b, one glyph early.
    CTextLayout l = Make("aaa bbbbb", 50);
    ASSERT_EQ(l.LineCount(), 3);
    EXPECT_EQ(l.LineWidth(1), 40);
    EXPECT_EQ(l.LineWidth(2), 10);
}

TEST_F(InputLayout, GlyphWiderThanTheWidthGetsAnEmptyLineFirst) {
    CTextLayout l = Make(Utf8ToCodePage("あ", 932), 15, es::kMultiLine, 932);
    ASSERT_EQ(l.LineCount(), 2);
    EXPECT_EQ(l.LineWidth(0), 0);
    EXPECT_EQ(l.LineWidth(1), 20);
}

TEST_F(InputLayout, CaretAndBytesInShiftJis) {
    std::string text = Utf8ToCodePage("日本a語", 932);
    CTextLayout l = Make(text, 500, es::kMultiLine, 932);
    EXPECT_EQ(l.LastIndex(), 4);
    EXPECT_EQ(l.ByteOffsetOfIndex(2), 4);
    EXPECT_EQ(l.ByteOffsetOfIndex(3), 5);
    EXPECT_EQ(l.ByteOffsetToIndex(5), 3);
    l.MoveCaretToEnd();
    EXPECT_EQ(l.GetCaret(), 4);
    EXPECT_EQ(l.CaretX(), 70);
    l.MoveLeft();
    l.AnchorSelection();
    l.MoveLeft();
    l.ExtendSelection();
    EXPECT_EQ(l.GetSelectedText(), "a");
    l.SelectAll();
    EXPECT_EQ(l.GetSelectedText(), text);
}

TEST_F(InputLayout, BadBytesAreOneGlyphEachAndNeverThrow) {
    std::string text = "a\x82";  // a lead byte cut off
    CTextLayout l = Make(text, 500, es::kMultiLine, 932);
    ASSERT_EQ(l.Glyphs().size(), 2u);
    EXPECT_EQ(l.Glyphs()[1].byteLength, 1);
    std::string bad = "\x81\x20x";  // lead byte with a trail byte it does not take
    CTextLayout l2 = Make(bad, 500, es::kMultiLine, 932);
    int bytes = 0;
    for (auto& g : l2.Glyphs()) bytes += g.byteLength;
    EXPECT_EQ(bytes, 3);
}

TEST_F(InputLayout, EditingAcrossLineEnds) {
    CTextLayout l = Make("ab\r\ncd", 100);
    l.SetCaret(2);  // in front of the CR
    l.InsertText("x", false, nullptr);
    EXPECT_EQ(l.GetText(), "abx\r\ncd");
    l.SetCaret(3);
    l.DeleteChars(1);  // Delete at the line end joins the lines
    EXPECT_EQ(l.GetText(), "abxcd");
    l.Layout(100);
    l.MoveCaretToEnd();
    l.DeleteChars(1);  // nothing after the end
    EXPECT_EQ(l.GetText(), "abxcd");
    l.SetReadOnly(true);
    l.InsertText("z", false, nullptr);
    l.SetCaret(0);
    l.DeleteChars(1);
    EXPECT_EQ(l.GetText(), "abxcd");
    l.SetReadOnly(false);
    l.InsertNewLine(nullptr);
    EXPECT_EQ(l.GetText(), "\r\nabxcd");
    CTextLayout single = Make("ab", 100, 0);
    single.InsertNewLine(nullptr);
    EXPECT_EQ(single.GetText(), "ab");
}

TEST_F(InputLayout, WordMovesAndDoubleClick) {
    CTextLayout l = Make("one two  three", 500);
    l.SetCaret(0);
    EXPECT_EQ(l.MoveWordRight(), 4);
    EXPECT_EQ(l.MoveWordRight(), 9);
    EXPECT_EQ(l.MoveWordRight(), l.LastIndex());
    l.SetCaret(6);  // inside "two"
    l.SelectWordAtCaret();
    EXPECT_EQ(l.GetSelectedText(), "two  ");
    l.SetCaret(4);  // at the start of "two": the previous word
    l.SelectWordAtCaret();
    EXPECT_EQ(l.GetSelectedText(), "one ");
}

TEST_F(InputLayout, HitTestsAndPoints) {
    CTextLayout l = Make("ab\r\ncd", 100);
    EXPECT_EQ(l.HitTest(5, 2, 0), 0);
    EXPECT_EQ(l.HitTest(15, 20, 0), 4);
    EXPECT_EQ(l.HitTest(-1, 2, 0), -1);
    EXPECT_EQ(l.HitTest(5, 40, 0), -1);
    EXPECT_EQ(l.HitTest(50, 2, 0), -1);
    l.SetCaret(1);
    EXPECT_EQ(l.PointToIndex(5, 100, 0), 1);  // below the last line: unchanged
    EXPECT_EQ(l.PointToIndex(5, -20, 0), 0);
    EXPECT_EQ(l.PointToIndex(16, 20, 0), 5);  // past the middle of c
    l.ClickAt(16, 20, 0);
    l.DragTo(0, 0, 0);
    EXPECT_EQ(l.GetSelectedText(), "ab\r\ncd");
    l.MoveDown();
    EXPECT_EQ(l.CaretLine(), 1);
}

TEST_F(InputLayout, DrawsRunsAndEndsOverflowWithAnEllipsis) {
    CTextLayout centred = Make("ab", 100, es::kMultiLine | es::kCenter);
    RecordingDrawer d;
    centred.Draw(d, 0, 0, 100, 100, 0);
    ASSERT_EQ(d.runs.size(), 1u);
    EXPECT_EQ(d.runs[0].first, 40);
    EXPECT_EQ(d.runs[0].second, u"ab");

    CTextLayout over = Make("abcdefgh", 50, 0);
    RecordingDrawer o;
    over.Draw(o, 0, 0, 50, 100, 0);
    ASSERT_EQ(o.runs.size(), 1u);
    EXPECT_EQ(o.runs[0].second.back(), u'\x2026');
    EXPECT_LE(int(o.runs[0].second.size()) * 10, 50);

    CTextLayout sel = Make("abcd", 100);
    sel.SetCaret(1);
    sel.AnchorSelection();
    sel.SetCaret(3);
    sel.ExtendSelection();
    RecordingDrawer s;
    sel.Draw(s, 0, 0, 100, 100, 0);
    ASSERT_EQ(s.runs.size(), 3u);  // a | bc | d
    EXPECT_EQ(s.runs[1].second, u"bc");
    EXPECT_EQ(s.runs[1].first, 10);
    EXPECT_EQ(s.fills.size(), 2u);
}

TEST_F(InputLayout, CharactersOutsideTheBasicPlaneInUtf8) {
    // U+1F600 is two UTF-16 glyphs over four bytes; deleting at either half
    // removes the whole character and nothing of its neighbour.
    const std::string face = "\xF0\x9F\x98\x80";
    for (int caret : {1, 2}) {
        CTextLayout l = Make("a" + face + "\xC3\xA9", 500, es::kMultiLine, 65001);
        ASSERT_EQ(l.Glyphs().size(), 4u);
        l.SetCaret(caret);
        l.DeleteChars(1);
        EXPECT_EQ(l.GetText(), caret == 1 ? "a\xC3\xA9" : "a" + face) << caret;
    }
}

// A TAB reaches the next tab stop (eight blanks: 80 px with the 10 px
// measurer) from the start of its line. Caret, selection, clicks, the drawn
// runs and the line breaks all take that one width; word moves take it as a
// blank.
TEST_F(InputLayout, ATabReachesTheNextTabStopEverywhere) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> wordStarts;  // where the caret stands after each Ctrl+Right from 0
        std::vector<std::pair<int, std::u16string>> runs;
    };
    const Case cases[] = {
        {"one TAB", "ab\tcd", {3, 5}, {{0, u"ab"}, {80, u"cd"}}},
        {"two TABs", "ab\tcd\tef", {3, 6, 8}, {{0, u"ab"}, {80, u"cd"}, {160, u"ef"}}},
        {"TAB at a stop", "abcdefgh\tx", {9, 10}, {{0, u"abcdefgh"}, {160, u"x"}}},
        {"two TABs in a row", "a\t\tb", {3, 4}, {{0, u"a"}, {160, u"b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextLayout l = Make(c.text, 500);
        EXPECT_EQ(l.GetTabStop(), 80);
        RecordingDrawer d;
        l.Draw(d, 0, 0, 500, 100, 0);
        EXPECT_EQ(d.runs, c.runs);
        // The caret in front of each drawn run stands where the run is drawn;
        // a click on the left half of the run's first glyph puts it there,
        // on its right half after that glyph.
        for (const auto& [x, text] : c.runs) {
            const int index = l.PointToIndex(x + 5, 2, 0);
            l.SetCaret(index);
            EXPECT_EQ(l.CaretX(), x) << "run at " << x;
            EXPECT_EQ(l.HitTest(x + 5, 2, 0), index);
            EXPECT_EQ(l.PointToIndex(x + 6, 2, 0), index + 1);
        }
        const int lastX = c.runs.back().first + 10 * int(c.runs.back().second.size());
        EXPECT_EQ(l.LineWidth(0), lastX);
        l.MoveCaretToEnd();
        EXPECT_EQ(l.CaretX(), lastX);
        std::vector<int> starts;
        l.SetCaret(0);
        while (l.GetCaret() < l.LastIndex()) starts.push_back(l.MoveWordRight());
        EXPECT_EQ(starts, c.wordStarts);
    }
}

// Shift+Left twice at the end of "ab<TAB>cdef" selects "ef": the filled
// selection lies under the run that draws "ef", and that is the text copied.
TEST_F(InputLayout, TheSelectionAfterATabIsFilledUnderItsDrawnGlyphs) {
    CTextLayout l = Make("ab\tcdef", 500, es::kMultiLine | es::kWantReturn);
    l.MoveCaretToEnd();
    l.AnchorSelection();
    l.MoveLeft();
    l.MoveLeft();
    l.ExtendSelection();
    EXPECT_EQ(l.GetSelectedText(), "ef");
    EXPECT_EQ(l.CaretX(), 100);
    RecordingDrawer d;
    l.Draw(d, 0, 0, 500, 100, 0);
    ASSERT_EQ(d.runs.size(), 3u);
    EXPECT_EQ(d.runs[2], (std::pair<int, std::u16string>{100, u"ef"}));
    EXPECT_EQ(d.fills, (std::vector<std::pair<int, int>>{{100, 10}, {110, 10}}));
    // A selected TAB is filled over its whole room.
    l.SetCaret(1);
    l.AnchorSelection();
    l.SetCaret(4);
    l.ExtendSelection();
    RecordingDrawer t;
    l.Draw(t, 0, 0, 500, 100, 0);
    EXPECT_EQ(t.fills, (std::vector<std::pair<int, int>>{{10, 10}, {20, 60}, {80, 10}}));
    EXPECT_EQ(l.GetSelectedText(), "b\tc");
}

// A TAB on a line made by a wrap reaches its stop from that line's start,
// and the break takes the TAB's width there.
TEST_F(InputLayout, ATabAfterAWrapCountsFromItsOwnLine) {
    CTextLayout l = Make("aaaaaaa bb\tc", 100);
    ASSERT_EQ(l.LineCount(), 2);
    EXPECT_EQ(l.LineWidth(0), 70);
    EXPECT_EQ(l.LineWidth(1), 90);
    l.SetCaret(l.FirstIndexOfLine(1) + 3);  // in front of c
    EXPECT_EQ(l.CaretX(), 80);
    RecordingDrawer d;
    l.Draw(d, 0, 0, 100, 100, 0);
    ASSERT_EQ(d.runs.size(), 3u);
    EXPECT_EQ(d.runs[2], (std::pair<int, std::u16string>{80, u"c"}));
    // Without a blank the TAB that does not fit starts the next line.
    CTextLayout n = Make("aaaaaaaaa\tb", 100);
    ASSERT_EQ(n.LineCount(), 2);
    EXPECT_EQ(n.LineWidth(0), 90);
    EXPECT_EQ(n.LineWidth(1), 90);
}

// Text that ends less than a blank before a stop has its TAB reach the
// stop after: a TAB always shows as a gap.
TEST_F(InputLayout, ATabIsAtLeastABlankWide) {
    FixedMeasurer m(10, 25);
    CTextLayout l(932, es::kMultiLine);
    l.SetText(Utf8ToCodePage("あああ\tx", 932));
    l.MeasureGlyphs(m);
    l.Layout(500);
    l.SetCaret(4);  // in front of x
    EXPECT_EQ(l.CaretX(), 160);
    RecordingDrawer d;
    l.Draw(d, 0, 0, 500, 100, 0);
    ASSERT_EQ(d.runs.size(), 2u);
    EXPECT_EQ(d.runs[1], (std::pair<int, std::u16string>{160, u"x"}));
}

// The renderer's hit test lays the text out as the edit does; a font whose
// blank measures nothing gives a TAB no room (and never divides by it).
TEST_F(InputLayout, TheRenderersHitTestTakesTheTabStops) {
    FixedMeasurer m;
    EXPECT_EQ(HitTestTextAt("ab\tcd", 1252, m, 500, 0, 0, 85, 2), 3);
    EXPECT_EQ(HitTestTextAt("ab\tcd", 1252, m, 500, 0, 0, 50, 2), 2);
    FixedMeasurer none(0, 0);
    CTextLayout l(1252, es::kMultiLine);
    l.SetText("a\tb");
    l.MeasureGlyphs(none);
    l.Layout(100);
    EXPECT_EQ(l.GetTabStop(), 0);
    EXPECT_EQ(l.LineWidth(0), 0);
}
