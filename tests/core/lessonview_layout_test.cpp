// Geometry of the lesson view: rows, buttons, hit tests, visible rows,
// scrolling into view, the stack bar and its gradients, the legend bar and
// the navigation keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "colormodes/ColorModeSet.h"
#include "model/LegendLayout.h"
#include "model/LessonViewLayout.h"
#include "model/NavigationKeys.h"

using namespace lvlayout;

TEST(LessonViewLayout, StandardRectangles) {
    // Each row starts with a title button 100 wide at x = 3, followed by stacks 70 wide with
    // 3-pixel gaps. Level n ≥ 1 therefore starts at 106 + 73 × (n − 1): level 5 at 106 + 292 =
    // 398, and level title 3 at 106 + 146 = 252. Every button runs from y = 3 to 53.
    EXPECT_EQ(LevelRect(0), (ModelRect{3, 3, 103, 53}));
    EXPECT_EQ(LevelRect(1), (ModelRect{106, 3, 176, 53}));
    EXPECT_EQ(LevelRect(5), (ModelRect{398, 3, 468, 53}));
    EXPECT_EQ(NameBox(), (ModelRect{5, 13, 101, 29}));
    EXPECT_EQ(CountBox(), (ModelRect{5, 33, 101, 49}));
    EXPECT_EQ(RenameBox(), (ModelRect{5, 9, 101, 27}));
    EXPECT_EQ(LegendRect(), (ModelRect{0, 5, 501, 28}));
    EXPECT_EQ(LevelTitleRect(3), (ModelRect{252, 30, 322, 47}));
    EXPECT_EQ(MenuButtonRect(), (ModelRect{3, 30, 103, 47}));
    // Rows repeat every 61 pixels but the buttons end at 53, so a hit at y = 54 still falls in row
    // 0 while y = 57 falls in no row.
    EXPECT_EQ(RowPitch(), 61);
    EXPECT_EQ(kPaneTop, 60);
}

// Row −1 means outside every row: a negative x, a gap between rows, or a row index at or past the
// row count, as with y = 132 when only 2 rows exist. Level −1 means inside a row but off every
// button; level 0 is the title and 1 to 5 are the stacks.
TEST(LessonViewLayout, HitTestRows) {
    struct Case { int x, y, rows, row, level; };
    const Case cases[] = {
        {10, 10, 3, 0, 0},      // title of the first row
        {110, 20, 3, 0, 1},     // level-1 stack
        {400, 61 + 4, 3, 1, 5}, // level-5 stack of the second row
        {104, 20, 3, 0, -1},    // the gap between title and stack
        {10, 57, 3, -1, -1},    // the gap between rows
        {10, 122 + 10, 2, -1, -1},  // below the last row
        {10, 1, 3, 0, -1},      // above the buttons inside the row
        {-1, 10, 3, -1, -1},
    };
    for (const Case& c : cases) {
        // In the third case y = 65 is 65 − 61 = 4 into row 1, and x = 400 lies inside level 5's
        // span of 398 to 468.
        RowHit h = HitTestRows(c.x, c.y, c.rows);
        EXPECT_EQ(h.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(h.level, c.level) << c.x << "," << c.y;
    }
}

// The lesson button is the whole row but its stacks: what a press does
// follows from the hit.
TEST(LessonViewLayout, TheLessonButtonCoversTheWholeRowButItsStacks) {
    // A row reaches x = 470, two pixels past stack 5's right edge of 468. So x = 470 is still in
    // row 0 or 1, x = 471 is outside, and x = 467 is the last column of stack 5.
    struct Case {
        const char* where;
        int x, y, row, level;
        bool lessonButton;
    } cases[] = {
        {"title", 10, 10, 0, 0, true},
        {"margin above the buttons", 10, 1, 0, -1, true},
        {"margin below the buttons", 200, 54, 0, -1, true},
        {"gap between title and stack 1", 104, 20, 0, -1, true},
        {"gap between stacks 2 and 3", 104 + 2 * 73, 30, 0, -1, true},
        {"right of stack 5", 469, 20, 0, -1, true},
        {"right of stack 5, second row", 470, 61 + 40, 1, -1, true},
        {"stack 1", 110, 20, 0, 1, false},
        {"stack 5", 467, 20, 0, 5, false},
        {"right of the row", 471, 20, -1, -1, false},
        {"far right of the row", 900, 20, -1, -1, false},
        {"between rows", 469, 57, -1, -1, false},
        {"below the rows", 10, 3 * 61 + 5, -1, -1, false},
    };
    for (const Case& c : cases) {
        const RowHit h = HitTestRows(c.x, c.y, 3);
        EXPECT_EQ(h.row, c.row) << c.where;
        EXPECT_EQ(h.level, c.level) << c.where;
        // OnLessonButton is true for every in-row hit that is not a stack (level 0 or −1) and
        // false for stacks and for misses.
        EXPECT_EQ(h.OnLessonButton(), c.lessonButton) << c.where;
    }
    // On a selected lesson only a single press inside the name box renames.
    const ModelRect name = NameBox();
    // The name box is half-open: points on its left and top edges start a rename, points on its
    // right and bottom edges do not. With the third argument true even a point inside the box is
    // refused.
    EXPECT_TRUE(StartsRename(name.left, name.top, false));
    EXPECT_TRUE(StartsRename(name.right - 1, name.bottom - 1, false));
    EXPECT_FALSE(StartsRename(name.left + 5, name.top + 5, true));
    EXPECT_FALSE(StartsRename(name.right, name.top, false));
    EXPECT_FALSE(StartsRename(name.left, name.bottom, false));
    EXPECT_FALSE(StartsRename(469, 20, false));
    EXPECT_EQ(RenameFontHeight(), 16);
}

TEST(LessonViewLayout, HitTestHeader) {
    // y = 10 lies above the title strip that starts at 30, giving −1. Inside the strip the result
    // is the menu button's index 0 (x 3 to 103) or a level title's index, and −2 on a gap such as
    // x = 104 or below the strip's bottom of 47.
    EXPECT_EQ(HitTestHeader(250, 10), -1);
    EXPECT_EQ(HitTestHeader(110, 35), 1);
    EXPECT_EQ(HitTestHeader(400, 40), 5);
    EXPECT_EQ(HitTestHeader(50, 40), 0);
    EXPECT_EQ(HitTestHeader(104, 40), -2);
    EXPECT_EQ(HitTestHeader(250, 49), -2);
}

TEST(LessonViewLayout, VisibleRowsOnlyCoverTheViewport) {
    // The range is half-open. Its first row is top / 61, and its end counts the rows that start
    // before top + height, capped at count. At top 6101 with height 61 the view ends at 6162, one
    // pixel into row 101, so the end is 102; at top 6100 it ends exactly where row 101 starts, so
    // row 101 is out.
    struct Case { int top, height, count; RowRange want; };
    const Case cases[] = {
        {0, 300, 10000, {0, 5}},
        {61 * 100, 61, 10000, {100, 101}},
        {61 * 100 + 1, 61, 10000, {100, 102}},
        {0, 300, 3, {0, 3}},
        {0, 0, 3, {0, 0}},
        {0, 300, 0, {0, 0}},
        {61 * 9999, 600, 10000, {9999, 10000}},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleRows(c.top, c.height, c.count), c.want) << c.top;
    // Content height is count × pitch, so it includes the gap under the last row: 3 × 61 = 183.
    EXPECT_EQ(ContentHeight(3), 183);
    EXPECT_EQ(ContentHeight(0), 0);
}

TEST(LessonViewLayout, ScrollToShow) {
    // In the last case the row's bottom 56 is 6 below the view's bottom of 50, and its top 0 is 30
    // above the view's top. Both offsets are applied to the old top: 30 + 6 − 30 = 6.
    struct Case { int rowTop, rowBottom, viewTop, viewHeight, want; };
    const Case cases[] = {
        {61, 117, 0, 300, 0},       // visible: unchanged
        {305, 361, 0, 300, 61},     // below: just enough to show its bottom
        {0, 56, 122, 300, 0},       // above: its top at the view's top
        {0, 56, 30, 20, 6},         // taller than the view: both moves add up
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollToShow(c.rowTop, c.rowBottom, c.viewTop, c.viewHeight), c.want) << c.rowTop;
}

TEST(StackBar, Geometry) {
    const ModelRect inner{1, 1, 69, 49};  // a 70 x 50 button shrunk by 1
    // The bar is inset 10 pixels on each side of the inner rect (11 to 59) and reaches one past
    // its bottom, to 50; at fraction 1 its top is the inner top, 1.
    StackBar full = ComputeStackBar(inner, 1.0);
    ASSERT_TRUE(full.visible);
    EXPECT_EQ(full.bar, (ModelRect{11, 1, 59, 50}));
    EXPECT_EQ(full.gradientWidth, 9);
    EXPECT_EQ(full.gradientStep, 1);
    // One entry of a thousand: b = 0, a 2-pixel bar.
    StackBar tiny = ComputeStackBar(inner, 1.0 / 1000);
    EXPECT_EQ(tiny.bar.top, 48);
    EXPECT_EQ(tiny.bar.bottom, 50);
    // A fraction of zero or NaN hides the bar instead of drawing the 2-pixel minimum.
    EXPECT_FALSE(ComputeStackBar(inner, 0).visible);
    EXPECT_FALSE(ComputeStackBar(inner, std::numeric_limits<double>::quiet_NaN()).visible);
    // Half of the 49 rows puts the top 24.5 above 50, which lands on 25.
    StackBar half = ComputeStackBar(inner, 0.5);
    EXPECT_EQ(half.bar.top, 25);
}

TEST(StackBar, SegmentsAreAtLeastTwoHighAndOverlapOneRow) {
    // With a 49-row bar, 0.5 maps to 25 rows above 50. The upper half ends at 25 and the lower
    // half starts one row higher, at 24, so the two halves share a row; an empty range still gets
    // 2 rows.
    StackBar s = ComputeStackBar({1, 1, 69, 49}, 1.0);  // bar 1..50, h 49
    EXPECT_EQ(SegmentRect(s, 0, 1), (ModelRect{11, 1, 59, 50}));
    ModelRect upper = SegmentRect(s, 0.5, 1);
    EXPECT_EQ(upper.bottom, 50 - 25);
    ModelRect lower = SegmentRect(s, 0, 0.5);
    EXPECT_EQ(lower.top, 50 - 25 - 1);
    ModelRect empty = SegmentRect(s, 0.3, 0.3);
    EXPECT_EQ(empty.bottom - empty.top, 2);
}

TEST(StackBar, GradientStrips) {
    StackBar s = ComputeStackBar({1, 1, 69, 49}, 1.0);
    ModelRect seg = SegmentRect(s, 0, 1);
    // Highlight strips span from 9 left to 9 right of a point 12 pixels into the 48-wide bar, one
    // strip per gradient column. Each strip moves its left edge right by the step of 1, so the
    // ninth strip starts 8 further in. Shade strips cover the bar's 9 right-most columns, 50 to
    // 59.
    auto hi = HighlightStrips(s, seg);
    ASSERT_EQ(hi.size(), 9u);
    EXPECT_EQ(hi[0].rect.left, 11 + 12 - 9);
    EXPECT_EQ(hi[0].rect.right, 11 + 12 + 9);
    EXPECT_DOUBLE_EQ(hi[0].t, 0);
    EXPECT_EQ(hi[8].rect.left, hi[0].rect.left + 8);
    auto shade = ShadeStrips(s, seg);
    ASSERT_EQ(shade.size(), 9u);
    EXPECT_EQ(shade[0].rect.left, 59 - 9);
    EXPECT_EQ(shade[0].rect.right, 59);
    // A bar narrower than 40 pixels has step 0: no gradient at all.
    StackBar narrow = ComputeStackBar({0, 0, 50, 50}, 1.0);
    // The rect {0, 0, 50, 50} leaves a 30-wide bar after the 10-pixel insets, which gives step 0.
    EXPECT_TRUE(HighlightStrips(narrow, seg).empty());
    EXPECT_TRUE(ShadeStrips(narrow, seg).empty());
}

TEST(LegendLayout, RepeatAdvisorHatchedEnds) {
    CColorModeSet set;
    const CColorMode& ra = *set.GetModeConst(104);
    ASSERT_TRUE(ra.GetHilUsed());
    ASSERT_TRUE(ra.GetIniUsed());
    // Mode 104 uses both ends, so the gradient runs only between the hatched pieces, from 9 to 490
    // of 501. Its first piece takes band 101's colour and its last takes band 102's, ending where
    // the right hatching begins.
    legend::Layout l = legend::ComputeLayout({0, 0, 501, 23}, ra);
    ASSERT_TRUE(l.hatchedRight && l.hatchedLeft);
    EXPECT_EQ(l.hatchedRight->rect.left, 490);  // 501 - 10.02
    EXPECT_EQ(l.hatchedLeft->rect.right, 9);    // 490 * 0.02
    EXPECT_EQ(l.hatchedLeft->color, 0x0080FFu);
    EXPECT_EQ(l.gradient, (ModelRect{9, 0, 490, 23}));
    EXPECT_EQ(l.pieces.front().color, ra.GetBandColor(101));
    EXPECT_EQ(l.pieces.back().color, ra.GetBandColor(102));
    EXPECT_EQ(l.pieces.back().rect.right, 490);
}

TEST(LegendLayout, PiecesAndNarrowBars) {
    CColorModeSet set;
    CColorMode& rd = *set.GetMode(101);
    rd.SetIniUsed(0);
    rd.SetHilUsed(0);
    // With both ends switched off, a 300-wide legend has 31 pieces. Each piece starts one pixel
    // left of the previous piece's right edge, and the last ends at the right border, 300.
    legend::Layout l = legend::ComputeLayout({0, 0, 300, 20}, rd);
    ASSERT_EQ(l.pieces.size(), 31u);
    EXPECT_EQ(l.pieces.back().rect.right, 300);
    for (size_t i = 1; i < l.pieces.size(); ++i)
        EXPECT_EQ(l.pieces[i].rect.left, l.pieces[i - 1].rect.right - 1);
    // At 9 wide only one piece remains, with colour 0; ColorAt clamps a t past 1 to the second
    // colour.
    legend::Layout narrow = legend::ComputeLayout({0, 0, 9, 20}, rd);
    ASSERT_EQ(narrow.pieces.size(), 1u);
    EXPECT_EQ(narrow.pieces[0].color, 0u);
    EXPECT_EQ(legend::ColorAt(0x000000, 0x0000FF, 1.5), 0x0000FFu);
}

TEST(LegendLayout, LabelsAndName) {
    const ModelRect r{0, 0, 501, 23};
    // Label 0 is left-aligned and label 1 right-aligned, each 10 wider than the given width (80
    // gives 90), from y = 4 down to the bottom. The name is centred: (501 − 101) / 2 = 200, with
    // its bottom at 4 + 15 = 19.
    EXPECT_EQ(legend::LabelRect(r, 80, 0), (ModelRect{0, 4, 90, 23}));
    EXPECT_EQ(legend::LabelRect(r, 80, 1), (ModelRect{411, 4, 501, 23}));
    EXPECT_EQ(legend::NameRect(r, 101, 15), (ModelRect{200, 4, 301, 19}));
}

TEST(NavigationKeys, DirectionsAndFaces) {
    using namespace navkeys;
    struct Case { int key; bool down; int want; };
    const Case cases[] = {{kArrowLeft, true, kLeft}, {kArrowUp, true, kUp},   {kArrowRight, true, kRight},
                          {kArrowDown, true, kDown}, {kArrowDown, false, kCentre}, {kDown, false, kCentre},
                          {kCentre, true, kCentre},  {65, true, 0}};
    // A pressed arrow gives its direction; a release gives kCentre, kCentre pressed stays kCentre,
    // and an unknown key such as 65 gives 0.
    for (const Case& c : cases) EXPECT_EQ(DirectionOfKey(c.key, c.down), c.want) << c.key;
    EXPECT_EQ(ChooseFace(true, true, true, false, false, false), Face::Normal);
    // With the last five flags set, clearing the first flag turns Pressed into Focus, and clearing
    // the second as well gives Disabled.
    EXPECT_EQ(ChooseFace(true, true, true, true, true, true), Face::Pressed);
    EXPECT_EQ(ChooseFace(false, true, true, true, true, true), Face::Focus);
    EXPECT_EQ(ChooseFace(false, false, true, true, true, true), Face::Disabled);
    EXPECT_EQ(ChooseFace(false, true, false, true, false, true), Face::Normal);
}

TEST(StackBar, OnlyTheVisiblePartsOfSegmentsAreDrawn) {
    StackBar s = ComputeStackBar({1, 1, 69, 49}, 1.0);  // bar rows 1..50
    // Many thin segments: every row belongs to the last segment drawn over it.
    std::vector<ModelRect> rects;
    const int n = 200;
    // Rect i covers (199 − i)/200 to (200 − i)/200, so the first one pushed is the topmost. Each
    // rect is at least 2 rows high in a 49-row bar, so neighbours overlap.
    for (int i = 0; i < n; ++i) rects.push_back(SegmentRect(s, double(n - 1 - i) / n, double(n - i) / n));
    // The parts must number no more than the bar's 49 rows and lie top to bottom without gaps.
    // Each row must go to the highest-index rect that covers it, which the inner loop recomputes
    // by brute force.
    auto parts = VisibleSegmentParts(rects);
    EXPECT_LE(parts.size(), 49u);
    int covered = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        const ModelRect& r = parts[p].rect;
        covered += r.bottom - r.top;
        for (int y = r.top; y < r.bottom; ++y) {
            size_t last = 0;
            for (size_t i = 0; i < rects.size(); ++i)
                if (y >= rects[i].top && y < rects[i].bottom) last = i;
            EXPECT_EQ(parts[p].segment, last) << y;
        }
        if (p > 0) { EXPECT_EQ(parts[p - 1].rect.bottom, r.top); }
    }
    // The union of all rects spans from the smallest top to the largest bottom, and the parts'
    // heights must add up to exactly that.
    int top = rects[0].top, bottom = rects[0].bottom;
    for (const ModelRect& r : rects) {
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    EXPECT_EQ(covered, bottom - top);  // the rows of all segments together
    // Two segments: the lower one takes the shared row.
    parts = VisibleSegmentParts({SegmentRect(s, 0.5, 1), SegmentRect(s, 0, 0.5)});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].rect, (ModelRect{11, 1, 59, 24}));
    EXPECT_EQ(parts[1].rect, (ModelRect{11, 24, 59, 50}));
    // An empty list of rects yields no parts.
    EXPECT_TRUE(VisibleSegmentParts({}).empty());
}
