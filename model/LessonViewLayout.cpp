/*
 * Turns the lesson view's fixed sizes into rectangles and answers. LevelRect places a row's title
 * area and stack buttons, and the name, count, rename, header and menu boxes are derived from it
 * by shrinking and shifting. The hit tests and VisibleRows map points and scroll bands back to
 * rows and levels through the row pitch. ComputeStackBar sizes a stack's bar, SegmentRect cuts it
 * into colour bands, VisibleSegmentParts drops overdrawn rows, and the strip functions slice the
 * bar for its gradients. Every function depends only on its arguments and the constants.
 */
#include "model/LessonViewLayout.h"

#include <algorithm>
#include <cmath>

#include "model/Lesson.h"

namespace lvlayout {
namespace {
ModelRect Offset(ModelRect r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}
// A negative amount shrinks the rectangle, which is how NameBox and RenameBox use it.
ModelRect Inflate(ModelRect r, int dx, int dy) {
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
    return r;
}
}  // namespace

int RowPitch() { return CLesson::kRowHeight + kGap; }

// Levels step by button width plus CLesson's gap of 3 (not this namespace's 5). The title area is
// widened by the extra 30, and every stack button is shifted right by it. Level 0 is (3, 3)-(103,
// 53), level 1 is (106, 3)-(176, 53) and level 5 is (398, 3)-(468, 53), all within the row width
// 471.
ModelRect LevelRect(int level) {
    constexpr int w = CLesson::kButtonWidth, gap = CLesson::kGap;
    ModelRect r{gap + level * (w + gap), gap, gap + level * (w + gap) + w, gap + CLesson::kButtonHeight};
    if (level > 0)
        r = Offset(r, CLesson::kExtraWidth, 0);
    else
        r.right += CLesson::kExtraWidth;
    return r;
}

// From the title area (3, 3)-(103, 53): shrunk by 2 and 17 to (5, 20)-(101, 36), then raised 7.
ModelRect NameBox() { return Offset(Inflate(LevelRect(0), -2, -17), 0, -7); }
ModelRect CountBox() { return Offset(NameBox(), 0, 20); }
ModelRect RenameBox() { return Offset(Inflate(LevelRect(0), -2, -16), 0, -10); }

ModelRect LegendRect() { return {0, 5, kHeaderWidth, 28}; }

ModelRect LevelTitleRect(int level) {
    ModelRect r = LevelRect(level);
    r.top = 30;
    r.bottom = 47;
    return r;
}

ModelRect MenuButtonRect() {
    ModelRect r = LevelRect(0);
    r.top = 30;
    r.bottom = 47;
    return r;
}

bool Contains(const ModelRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Splits y by the pitch of 61: y 130 gives row 2, 8 rows into it. An inRow of 56 or more lies in
// the gap below the row and hits nothing. The level scan leaves level -1 when x falls in a margin
// or between buttons, e.g. x 104, between the title area and stack 1.
RowHit HitTestRows(int x, int y, int rowCount) {
    RowHit hit;
    if (y < 0 || x < 0) return hit;
    const int row = y / RowPitch();
    const int inRow = y - row * RowPitch();
    if (row >= rowCount || inRow >= CLesson::kRowHeight || x >= CLesson::kRowWidth) return hit;
    hit.row = row;
    for (int level = 0; level <= CLesson::kLevels; ++level)
        if (Contains(LevelRect(level), x, inRow)) {
            hit.level = level;
            break;
        }
    return hit;
}

bool StartsRename(int x, int y, bool secondPressOfDoubleClick) {
    return !secondPressOfDoubleClick && Contains(NameBox(), x, y);
}

int RenameFontHeight() {
    const ModelRect r = RenameBox();
    return r.bottom - r.top - 2;
}

// The legend is tested first. The title and menu rectangles share y 30..47 and do not overlap in
// x.
int HitTestHeader(int x, int y) {
    if (Contains(LegendRect(), x, y)) return -1;
    for (int level = 1; level <= CLesson::kLevels; ++level)
        if (Contains(LevelTitleRect(level), x, y)) return level;
    if (Contains(MenuButtonRect(), x, y)) return 0;
    return -2;
}

// Rows are measured by their pitch, so a band touching only a row's trailing gap still counts that
// row. Example: top 100, height 50 gives first 100 / 61 = 1 and last 149 / 61 + 1 = 3, so rows 1
// and 2. A band wholly above 0 returns the empty range at row 0.
RowRange VisibleRows(int top, int height, int rowCount) {
    if (rowCount <= 0 || height <= 0) return {};
    const int pitch = RowPitch();
    const int first = std::clamp(std::max(top, 0) / pitch, 0, rowCount);
    const int bottom = top + height;
    if (bottom <= 0) return {first, first};
    const int last = std::clamp((bottom - 1) / pitch + 1, first, rowCount);
    return {first, last};
}

int ContentHeight(int rowCount) { return rowCount > 0 ? rowCount * RowPitch() : 0; }

// Example: row [244, 300) with view top 0 and height 200 gives below 100, so the result is 100 and
// the row's bottom meets the view's bottom. Row [61, 117) with view top 90 gives above 29, so the
// result is 61.
int ScrollToShow(int rowTop, int rowBottom, int viewTop, int viewHeight) {
    const int below = std::max(0, rowBottom - (viewTop + viewHeight));
    const int above = std::max(0, viewTop - rowTop);
    if (below == 0 && above == 0) return viewTop;
    return viewTop + below - above;
}

// Example: inner (107, 4)-(175, 52) with fill 0.5 gives a bar inset 10 on each side to 117..165, b
// = 48 * 0.5 = 24, top 28 and bottom 53 (one below inner). A fill under 2/48 still draws a bar two
// rows high, from 51. Width 48 gives gradientWidth 9 and step 1; a bar narrower than 40 gets step
// 0, and then both strip functions return nothing.
StackBar ComputeStackBar(const ModelRect& inner, double fill) {
    StackBar s;
    if (!(fill > 0)) return s;  // also false for NaN
    if (fill > 1) fill = 1;
    s.visible = true;
    s.bar = inner;
    s.bar.left += 10;
    s.bar.right -= 10;
    const int height = inner.bottom - inner.top;
    const int b = int(height * fill);
    s.bar.top = b < 2 ? inner.bottom - 1 : inner.bottom - b;
    s.bar.bottom = inner.bottom + 1;
    const int width = std::max(0, s.bar.right - s.bar.left);
    s.gradientWidth = width / 5;
    s.gradientStep = width / 40;
    return s;
}

// Fractions are rounded to whole rows, counted up from the bar's bottom. Example: bar 28..53 (h
// 25), lower 0 and upper 0.5 give bottom 53 and top 53 - 13 = 40, raised one to 39 so it overlaps
// the segment above. A band that rounds to 0 or 1 rows is stretched downward to 2.
ModelRect SegmentRect(const StackBar& s, double lower, double upper) {
    ModelRect r{s.bar.left, 0, s.bar.right, 0};
    const int h = s.bar.bottom - s.bar.top;
    auto nearest = [](double v) { return int(v + 0.5); };
    r.bottom = s.bar.bottom - nearest(h * lower);
    r.top = s.bar.bottom - nearest(h * upper);
    if (r.top > 1) r.top -= 1;
    if (r.bottom == r.top)
        r.bottom += 2;
    else if (r.bottom - r.top == 1)
        r.bottom += 1;
    return r;
}

// Later rects overwrite earlier ones in owner, so a row belongs to the last segment covering it.
// Consecutive rows with the same owner then form one part, and rows no segment covers (owner -1)
// yield no part. Example: A [10, 20) and B [19, 30) give A [10, 19) and B [19, 30).
std::vector<SegmentPart> VisibleSegmentParts(const std::vector<ModelRect>& rects) {
    std::vector<SegmentPart> parts;
    if (rects.empty()) return parts;
    int top = rects.front().top, bottom = rects.front().bottom;
    for (const ModelRect& r : rects) {
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    // The last segment drawn over each row owns it.
    std::vector<long> owner(size_t(std::max(0, bottom - top)), -1);
    for (size_t i = 0; i < rects.size(); ++i)
        for (int y = rects[i].top; y < rects[i].bottom; ++y) owner[size_t(y - top)] = long(i);
    for (size_t y = 0; y < owner.size();) {
        size_t end = y + 1;
        while (end < owner.size() && owner[end] == owner[y]) ++end;
        if (owner[y] >= 0) {
            const ModelRect& r = rects[size_t(owner[y])];
            parts.push_back({size_t(owner[y]), {r.left, top + int(y), r.right, top + int(end)}});
        }
        y = end;
    }
    return parts;
}

// Strips start twice gradientWidth wide around the quarter point, and each later strip loses a
// step on both sides while t rises by step / gradientWidth. With gradientWidth 9 and step 1 there
// are nine strips, 18, 16, ... 2 wide, with t from 0 to 8/9.
std::vector<GradientStrip> HighlightStrips(const StackBar& s, const ModelRect& seg) {
    std::vector<GradientStrip> out;
    if (s.gradientStep <= 0 || s.gradientWidth <= 0) return out;
    const int centre = s.bar.left + (s.bar.right - s.bar.left) / 4;
    ModelRect r{centre - s.gradientWidth, seg.top, centre + s.gradientWidth, seg.bottom};
    for (int i = 0; i < s.gradientWidth; i += s.gradientStep) {
        out.push_back({r, double(i) / s.gradientWidth});
        r.left += s.gradientStep;
        r.right -= s.gradientStep;
    }
    return out;
}

// Each strip keeps the segment's right edge and moves its left edge one step right, so the strips
// pile up over the bar's last gradientWidth pixels, with t rising towards the right edge.
std::vector<GradientStrip> ShadeStrips(const StackBar& s, const ModelRect& seg) {
    std::vector<GradientStrip> out;
    if (s.gradientStep <= 0 || s.gradientWidth <= 0) return out;
    ModelRect r{s.bar.right - s.gradientWidth, seg.top, seg.right, seg.bottom};
    for (int i = 0; i < s.gradientWidth; i += s.gradientStep) {
        out.push_back({r, double(i) / s.gradientWidth});
        r.left += s.gradientStep;
    }
    return out;
}

}  // namespace lvlayout
