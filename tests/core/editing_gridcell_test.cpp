// How a cell of the entry grid is painted: its one line of text cut with
// "\u2026" at the cell's edge, the colours by row state, and the focus cell's
// sunken frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/GridCellPaint.h"

namespace {
using namespace gridcell;

// A font of fixed widths: a dot 3 pixels, every other character 7 (the
// ellipsis too), a character of two code units counted at its second unit.
class FixedWidths : public ITextWidths {
public:
    std::vector<int> PrefixWidths(const std::u16string& text) override {
        std::vector<int> out;
        int w = 0;
        for (char16_t c : text) {
            if (!(c >= 0xD800 && c < 0xDC00)) w += c == u'.' ? 3 : 7;
            out.push_back(w);
        }
        return out;
    }
    int Width(const std::u16string& text) override {
        const std::vector<int> p = PrefixWidths(text);
        return p.empty() ? 0 : p.back();
    }
};

TEST(GridCellText, StaysOnOneLineInsideTheCellAndEndsWithAnEllipsisWhenCut) {
    // A cell 100 pixels wide at x 40: the text has the 90 pixels between the
    // insets, from 45 to 135.
    const Box cell{40, 10, 140, 35};
    struct Case {
        std::u16string text;
        std::u16string shown;
        bool cut;
    };
    const Case cases[] = {
        {u"to eat", u"to eat", false},
        {u"abcdefghijkl", u"abcdefghijkl", false},                          // 84 pixels: fits
        {u"abcdefghijklm", u"abcdefghijk\u2026", true},                    // 91: 77 + 7 fit, 84 + 7 not
        {u"to eat; to have a meal; to consume", u"to eat; to \u2026", true},  // a long translation
        {u"one\r\ntwo\nsix", u"one two six", false},                        // line breaks do not break it
        {u"", u"", false},
    };
    FixedWidths widths;
    for (const Case& c : cases) {
        const CellText t = FitCellText(c.text, cell, widths);
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(t.shown, c.shown);
        EXPECT_EQ(t.cut, c.cut);
        EXPECT_EQ(t.box, (Box{45, 10, 135, 35}));
        EXPECT_LE(t.box.left + widths.Width(t.shown), t.box.right) << "nothing drawn past the inset";
    }
    // The ellipsis never splits a character made of two code units.
    const std::u16string pairs = u"abcdefghij\U0001F600\U0001F600\U0001F600\U0001F600";
    const CellText t = FitCellText(pairs, Box{0, 0, 90, 20}, widths);  // room: 80, so 73 before the ellipsis
    EXPECT_EQ(t.shown, u"abcdefghij\u2026");
    // A cell too narrow for the ellipsis keeps no character.
    EXPECT_EQ(FitCellText(u"abc", Box{0, 0, 16, 20}, widths).shown, u"\u2026");
}

// Counts the characters measured, as a font of FixedWidths whose characters
// listed in `empty` take no room.
class CountingWidths : public FixedWidths {
public:
    std::u16string empty;
    size_t measured = 0;
    std::vector<int> PrefixWidths(const std::u16string& text) override {
        measured += text.size();
        std::vector<int> out;
        int w = 0;
        for (char16_t c : text) {
            if (empty.find(c) == std::u16string::npos && !(c >= 0xD800 && c < 0xDC00)) w += c == u'.' ? 3 : 7;
            out.push_back(w);
        }
        return out;
    }
};

TEST(GridCellText, MeasuresOnlyWhatTheCellCanShowOfAMillionCharacters) {
    // The cut of a long text is the one measuring all of it gives, while
    // only about as many characters as the room has pixels are measured;
    // characters that take no room make it look further, not cut early.
    const Box cell{0, 0, 100, 20};  // room: 90
    struct Case {
        std::u16string text;
        std::u16string empty;  // characters of no width
        std::u16string shown;
    };
    std::u16string million(1000000, u'a');
    std::u16string lines;
    for (int i = 0; i < 100000; ++i) lines += u"word\r\n";
    std::u16string marks(500, u'\u0301');  // combining marks first, then a word that fits
    const Case cases[] = {
        {million, u"", u"aaaaaaaaaaa\u2026"},
        {lines, u"", u"word word w\u2026"},
        {marks + u"to eat", u"\u0301", marks + u"to eat"},
        {marks + million, u"\u0301", marks + u"aaaaaaaaaaa\u2026"},
    };
    for (const Case& c : cases) {
        CountingWidths widths;
        widths.empty = c.empty;
        const CellText t = FitCellText(c.text, cell, widths);
        EXPECT_EQ(t.shown, c.shown);
        EXPECT_LE(widths.measured, 4 * (marks.size() + 100));
    }
}

TEST(GridCellLook, FocusedRowLiesOnTheButtonFaceInCellModeAndTheFocusCellIsSunken) {
    struct Case {
        CellState state;
        Fill fill;
        Ink ink;
        bool frame;
    };
    // cellMode, rowFocused, rowSelected, colourColumn, focusColumn
    const Case cases[] = {
        {{true, true, true, false, true}, Fill::ButtonFace, Ink::WindowText, true},      // the focus cell
        {{true, true, true, false, false}, Fill::ButtonFace, Ink::WindowText, false},    // its row
        {{true, true, false, false, false}, Fill::ButtonFace, Ink::WindowText, false},   // focused, not selected
        {{true, false, true, false, true}, Fill::Highlight, Ink::HighlightText, false},  // another selected row
        {{true, false, false, false, true}, Fill::Window, Ink::WindowText, false},
        {{true, true, true, true, true}, Fill::RowColour, Ink::RowText, true},           // colour cell keeps its colour
        {{false, true, true, false, true}, Fill::Highlight, Ink::HighlightText, false},  // a plain row list
        {{false, true, false, false, true}, Fill::Window, Ink::WindowText, false},
        {{false, false, true, true, false}, Fill::RowColour, Ink::RowText, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Look look = LookOf(cases[i].state);
        EXPECT_EQ(look.fill, cases[i].fill) << i;
        EXPECT_EQ(look.ink, cases[i].ink) << i;
        EXPECT_EQ(look.sunkenFrame, cases[i].frame) << i;
    }
}

TEST(GridCellLook, TheSunkenFrameIsDarkTopLeftAndLightBottomRightTwoPixelsDeep) {
    const Box cell{10, 20, 60, 45};
    // The colour of each pixel the frame paints (none: not painted).
    auto colourAt = [&](int x, int y) {
        int found = -1;
        for (const FrameLine& l : SunkenFrame(cell))
            if (x >= l.box.left && x < l.box.right && y >= l.box.top && y < l.box.bottom) found = int(l.colour);
        return found;
    };
    const int shadow = int(FrameColour::Shadow), dark = int(FrameColour::DarkShadow);
    const int face = int(FrameColour::Face), light = int(FrameColour::Highlight);
    struct Case {
        int x, y, colour;
    };
    const Case cases[] = {
        {30, 20, shadow}, {10, 30, shadow}, {30, 21, dark},  {11, 30, dark},   // top and left
        {30, 44, face},   {59, 30, face},   {30, 43, light}, {58, 30, light},  // bottom and right
        {10, 20, shadow}, {59, 44, face},   {11, 21, dark},  {58, 43, light},  // corners
        {30, 22, -1},     {12, 30, -1},     {30, 42, -1},    {57, 30, -1},     // inside: the text's
        {9, 30, -1},      {60, 30, -1},     {30, 19, -1},    {30, 45, -1},     // outside: the neighbours'
    };
    for (const Case& c : cases) EXPECT_EQ(colourAt(c.x, c.y), c.colour) << c.x << "," << c.y;
}

}  // namespace
