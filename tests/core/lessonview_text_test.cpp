// The wide-text drawer's layout with fixed glyph widths.
#include <gtest/gtest.h>

#include "lang/WideTextDrawer.h"

namespace {
// Every glyph 10 wide, the ellipsis 9, the NUL 0; lines 20 high.
class FixedMetrics : public widetext::ITextMetrics {
public:
    int CharWidth(char16_t c) const override { return c == widetext::kEllipsis ? 9 : c == 0 ? 0 : 10; }
    int LineHeight() const override { return 20; }
    int FontHeight() const override { return 16; }
};

std::vector<std::u16string> Texts(const widetext::Result& r) {
    std::vector<std::u16string> out;
    for (const auto& row : r.rows) out.push_back(row.text);
    return out;
}
}  // namespace

TEST(WideTextDrawer, LinesAndRows) {
    FixedMetrics m;
    struct Case {
        const char16_t* text;
        widetext::Box rect;
        int height;
        std::vector<std::u16string> rows;
    };
    const Case cases[] = {
        {u"", {0, 0, 100, 100}, 20, {u""}},
        {u"ab\r\ncd", {0, 0, 100, 100}, 40, {u"ab", u"cd"}},
        {u"ab\r\n", {0, 0, 100, 100}, 40, {u"ab", u""}},
        {u"ab\ncd", {0, 0, 100, 100}, 20, {u"ab"}},  // a bare LF ends the text
        // Two rows: broken at the blank, then cut with an ellipsis.
        {u"abc defgh ijklm", {0, 0, 60, 40}, 40, {u"abc ", u"defgh\u2026"}},
        // A word without blanks breaks between characters.
        {u"abcdefgh", {0, 0, 30, 40}, 40, {u"abc", u"de\u2026"}},
        // Less than one row high: still the first row, cut.
        {u"abcdef\r\nxy", {0, 0, 30, 10}, 20, {u"ab\u2026"}},
        // Narrower than one glyph: empty rows, then only the ellipsis.
        {u"abc", {0, 0, 5, 40}, 40, {u"", u"\u2026"}},
    };
    for (const Case& c : cases) {
        widetext::Result r = widetext::Layout(m, c.rect, c.text, widetext::kTopLeft);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(Texts(r), c.rows);
    }
}

TEST(WideTextDrawer, EllipsisReplacesTheLastGlyphWhenLittleRoomIsLeft) {
    FixedMetrics m;
    // 32 wide: three glyphs fit, 2 left < 9 / 3: the third glyph gives way.
    widetext::Result r = widetext::Layout(m, {0, 0, 32, 20}, u"abcdef", widetext::kTopLeft);
    EXPECT_EQ(Texts(r), std::vector<std::u16string>{u"ab\u2026"});
    // 34 wide: 4 left > 3: appended.
    r = widetext::Layout(m, {0, 0, 34, 20}, u"abcdef", widetext::kTopLeft);
    EXPECT_EQ(Texts(r), std::vector<std::u16string>{u"abc\u2026"});
}

TEST(WideTextDrawer, PlacementAndMeasure) {
    FixedMetrics m;
    widetext::Result r = widetext::Layout(m, {10, 0, 110, 100}, u"abc", widetext::kCentred);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].x, 10 + (100 - 30) / 2);
    EXPECT_EQ(r.rows[0].y, (100 - 16) / 2);
    r = widetext::Layout(m, {0, 0, 100, 100}, u"ab\r\nwxyz", widetext::kTopLeft);
    EXPECT_EQ(r.widestRow, 40);
    EXPECT_EQ(r.rows[1].y, 20);
    // A row broken at a blank counts its width without the blank.
    r = widetext::Layout(m, {0, 0, 60, 40}, u"abc defgh", widetext::kTopLeft);
    EXPECT_EQ(r.widestRow, 50);
    // y growing upward: rows step down by the line height.
    r = widetext::Layout(m, {0, 0, 30, 40}, u"abcdef", widetext::kTopLeft, true);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1].y, -20);
}
