#include "editing/GridCellPaint.h"

#include <algorithm>

#include "lang/TextFit.h"

namespace gridcell {

Look LookOf(const CellState& s) {
    Look look;
    if (s.colourColumn) {
        look.fill = Fill::RowColour;
        look.ink = Ink::RowText;
    } else if (s.cellMode && s.rowFocused) {
        look.fill = Fill::ButtonFace;
    } else if (s.rowSelected) {
        look.fill = Fill::Highlight;
        look.ink = Ink::HighlightText;
    }
    look.sunkenFrame = s.cellMode && s.rowFocused && s.focusColumn;
    return look;
}

namespace {
// A 3-D rectangle's four lines: top and left in one colour, bottom and right
// in the other (the bottom-right corner pixel belongs to the second).
void Add3dRect(std::vector<FrameLine>& out, const Box& r, FrameColour topLeft, FrameColour bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    out.push_back({{r.left, r.top, r.right - 1, r.top + 1}, topLeft});
    out.push_back({{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft});
    out.push_back({{r.right - 1, r.top, r.right, r.bottom}, bottomRight});
    out.push_back({{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight});
}
}  // namespace

std::vector<FrameLine> SunkenFrame(const Box& cell) {
    std::vector<FrameLine> lines;
    Add3dRect(lines, cell, FrameColour::Shadow, FrameColour::Face);
    const Box inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    Add3dRect(lines, inner, FrameColour::DarkShadow, FrameColour::Highlight);
    return lines;
}

std::u16string OneLine(const std::u16string& text) {
    std::u16string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // CR LF: one space
        line += (text[i] == u'\r' || text[i] == u'\n') ? u' ' : text[i];
    }
    return line;
}

CellText FitCellText(const std::u16string& text, const Box& cell, ITextWidths& widths) {
    CellText out;
    out.box = {cell.left + kTextInset, cell.top, std::max(cell.left + kTextInset, cell.right - kTextInset),
               cell.bottom};
    const std::u16string line = OneLine(text);
    // Only the characters the cell can show are measured: a piece of about
    // one character a pixel, longer only while all of it fits (characters
    // that take no room).
    const int ellipsis = widths.Width(kCutEnding);
    size_t keep = 0;
    for (size_t piece = size_t(std::max(out.box.Width(), 0)) + 2;; piece *= 2) {
        if (piece < line.size() && piece > 0 && line[piece - 1] >= 0xD800 && line[piece - 1] < 0xDC00) ++piece;
        const std::u16string head = line.substr(0, piece);
        const std::vector<int> prefixes = widths.PrefixWidths(head);
        keep = CharsBeforeEllipsis(prefixes, ellipsis, out.box.Width());
        if (keep < head.size() || head.size() == line.size()) break;
    }
    if (keep >= line.size()) {
        out.shown = line;
        return out;
    }
    if (keep > 0 && line[keep - 1] >= 0xD800 && line[keep - 1] < 0xDC00) --keep;
    out.shown = line.substr(0, keep) + kCutEnding;
    out.cut = true;
    return out;
}

}  // namespace gridcell
