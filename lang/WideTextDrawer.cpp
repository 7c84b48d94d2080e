/*
 * Turns UTF-16 text into positioned rows for a rectangle. Layout cuts the text at CR LF and passes
 * each line to DrawWrappedLine, which measures characters through ITextMetrics and appends rows to
 * the Result in a shared Ctx. The rows, the widest width and the running top therefore build up
 * across lines.
 */
#include "lang/WideTextDrawer.h"

#include <cstdlib>

namespace widetext {
namespace {

struct Ctx {
    const ITextMetrics& m;
    int mode;
    bool yUp;
    int lineHeight;
    Result& out;
};

// Past the end it measures NUL, so the fitting loop always has a width to test.
int WidthAt(const Ctx& c, const std::u16string& s, size_t i) { return c.m.CharWidth(i < s.size() ? s[i] : u'\0'); }

// Wraps one line into rows from rect.top; returns the height of its rows.
int DrawWrappedLine(Ctx& c, const Box& rect, std::u16string rest) {
    const int W = rect.right - rect.left;
    // R is the number of whole rows the height holds, and only rows before the R-th may wrap. With
    // height 50 and line height 16, R is 3, so row 3 ends in an ellipsis if text is left. An R of
    // 0 or 1 makes the first row the last.
    const int R = c.lineHeight > 0 ? std::abs(rect.bottom - rect.top) / c.lineHeight : 0;
    int y = rect.top;
    int rows = 0;
    for (int k = 1;; ++k) {
        ++rows;
        const bool wrapAllowed = k < R;
        int x = 0, lastBlank = 0, widthBeforeBlank = 0;
        size_t n = 0;
        int w = WidthAt(c, rest, 0);
        while (n < rest.size() && x + w <= W) {
            x += w;
            ++n;
            if (n < rest.size() && rest[n] == u' ') {
                lastBlank = int(n);
                widthBeforeBlank = x;
            }
            w = WidthAt(c, rest, n);
        }
        // Breaking at the last blank keeps that blank at the end of the row and drops it from the
        // rest, while x falls back to the width before it.
        if (wrapAllowed && n < rest.size() && lastBlank > 0) {
            n = size_t(lastBlank) + 1;
            x = widthBeforeBlank;
        }
        std::u16string row;
        if (n < rest.size() && !wrapAllowed) {
            const int e = c.m.CharWidth(kEllipsis);
            row = rest.substr(0, n);
            // The ellipsis is appended when more than a third of its width is spare, else it
            // replaces the last character. With W 100, x 95 and an ellipsis 12 wide, 5 > 4, so it
            // is appended.
            if (n <= 1 || W - x > e / 3) {
                row.push_back(kEllipsis);
            } else {
                row[n - 1] = kEllipsis;
            }
        } else {
            row = rest.substr(0, n);
        }
        // Both centred modes centre each row in the width: W 100 and x 60 give an offset of 20.
        const int offset = c.mode == kTopLeft ? 0 : (W - x) / 2;
        c.out.rows.push_back({rect.left + offset, y, row});
        y += c.yUp ? -c.lineHeight : c.lineHeight;
        if (x > c.out.widestRow) c.out.widestRow = x;
        if (n < rest.size() && wrapAllowed) {
            rest.erase(0, n);
            continue;
        }
        break;
    }
    return rows * c.lineHeight;
}

}  // namespace

Result Layout(const ITextMetrics& metrics, const Box& rectIn, const std::u16string& text, int mode,
              bool yUp) {
    Result out;
    Box rect = rectIn;
    if (mode == kCentred) {
        // Mode 1 trims the rectangle to the font's height around its middle: height 100 and font
        // height 20 give d 40, a band from 40 to 60.
        const int d = ((rect.bottom - rect.top) - std::abs(metrics.FontHeight())) / 2;
        rect.top += d;
        rect.bottom -= d;
    }
    Ctx c{metrics, mode, yUp, metrics.LineHeight(), out};
    int top = rect.top;
    size_t pos = 0;
    for (int index = 0;; ++index) {
        const size_t lf = text.find(u'\n', pos);
        std::u16string line = text.substr(pos, lf == std::u16string::npos ? std::u16string::npos : lf - pos);
        bool more = false;
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
            more = true;
        }
        // A lone LF ends the drawing: what follows it is not shown.
        if (index == 0 || top + c.lineHeight <= rect.bottom)
            top += DrawWrappedLine(c, {rect.left, top, rect.right, rect.bottom}, line);
        if (!more) break;
        pos = lf == std::u16string::npos ? text.size() : lf + 1;
    }
    out.height = top - rect.top;
    return out;
}

}  // namespace widetext
