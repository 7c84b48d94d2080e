#pragma once
#include <vector>

#include "model/ViewInterfaces.h"

// The geometry of the lesson view, as pure arithmetic: where the header row,
// the lesson rows and their buttons lie, which row and button a point hits,
// which rows a scrolled viewport shows, how far to scroll to bring a row into
// view, and how a stack button draws its bar. The windows paint and hit-test
// with these numbers and nothing else.
namespace lvlayout {

// Space after every row and above and below the header row.
constexpr int kGap = 5;
// The header row: legend across the top, level titles and the menu button
// below it.
constexpr int kHeaderWidth = 501;
constexpr int kHeaderHeight = 50;
// Top of the scrolling pane in the view: header row height plus two gaps.
constexpr int kPaneTop = kHeaderHeight + 2 * kGap;
// Distance between the tops of two lesson rows (row height 56 plus the gap).
int RowPitch();
// Width of the view's content: the header row plus 30.
constexpr int kViewWidth = kHeaderWidth + 30;

// A level inside a row: 0 is the title area, 1..5 the stack buttons (the same
// rectangles as CLesson::GetLevelRect, in row coordinates).
ModelRect LevelRect(int level);
// The box that shows the lesson name: (5, 13)-(101, 29).
ModelRect NameBox();
// The box below it with the entry count: the name box moved 20 down.
ModelRect CountBox();
// Where the rename edit opens: (5, 9)-(101, 27).
ModelRect RenameBox();

// Header row, in header coordinates.
ModelRect LegendRect();                // (0, 5)-(501, 28)
ModelRect LevelTitleRect(int level);   // level 1..5: x 3 + 73 n + 30, y 30..47
ModelRect MenuButtonRect();            // (3, 30)-(103, 47)

// What a point hits.
struct RowHit {
    int row = -1;    // index of the lesson row; -1: between, below or right of the rows
    int level = -1;  // 0 title area, 1..5 stack, -1 the free part of the row
    // The lesson button spans its whole row (CLesson::GetRowWidth by its
    // height) but for the stack buttons: the title area and the free parts
    // (margins, the gaps between the buttons, right of stack 5).
    bool OnLessonButton() const { return row >= 0 && level <= 0; }
};
// Point in pane content coordinates (scroll offset already added).
RowHit HitTestRows(int x, int y, int rowCount);
// Whether a press of the left button at (x, y) in row coordinates, on a
// lesson button that is selected already, starts the rename: inside the name
// box, and not the second press of a double click.
bool StartsRename(int x, int y, bool secondPressOfDoubleClick);
// Height of the rename edit's font: the rename box's height less 2 (16).
int RenameFontHeight();
// Which header item: 1..5 level title, 0 the menu button, -1 the legend,
// -2 nothing (the free area of the header).
int HitTestHeader(int x, int y);
bool Contains(const ModelRect& r, int x, int y);

// Rows [first, last) that intersect the content band [top, top + height).
struct RowRange {
    int first = 0, last = 0;
    bool operator==(const RowRange&) const = default;
};
RowRange VisibleRows(int top, int height, int rowCount);
// Content height of n rows (the layout's scroll height).
int ContentHeight(int rowCount);
// The scroll position that brings the row [rowTop, rowBottom) into the
// viewport [viewTop, viewTop + viewHeight): unchanged when it is visible,
// else the smallest move that shows it (its top wins when it is taller).
int ScrollToShow(int rowTop, int rowBottom, int viewTop, int viewHeight);

// The bar of a stack button. inner: the button rectangle shrunk by 1.
struct StackBar {
    bool visible = false;  // fill above 0 (a NaN fill is no fill)
    ModelRect bar;
    int gradientWidth = 0;  // bar width / 5
    int gradientStep = 0;   // bar width / 40
};
StackBar ComputeStackBar(const ModelRect& inner, double fillFraction);
// The rectangle of one colour segment (lower and upper as fractions of the
// bar from its bottom): at least 2 high, one row into the segment above.
ModelRect SegmentRect(const StackBar& bar, double lower, double upper);
// The parts of the segments that stay visible: segments are drawn top to
// bottom, each over the row it shares with the one above, so of the rows a
// segment covers only those no later segment covers are seen. Each part is a
// band of rows of one segment (index into the list); drawing only the parts
// gives the same picture as drawing every segment whole, however many
// segments a 48-pixel bar holds.
struct SegmentPart {
    size_t segment = 0;
    ModelRect rect;
};
std::vector<SegmentPart> VisibleSegmentParts(const std::vector<ModelRect>& segmentRects);

// One strip of a gradient: the rectangle and its blend position 0..1.
struct GradientStrip {
    ModelRect rect;
    double t = 0;
};
// The highlight: strips narrowing around a centre a quarter into the bar.
std::vector<GradientStrip> HighlightStrips(const StackBar& bar, const ModelRect& segment);
// The shade: strips over the bar's right part, each starting further right.
std::vector<GradientStrip> ShadeStrips(const StackBar& bar, const ModelRect& segment);

}  // namespace lvlayout
