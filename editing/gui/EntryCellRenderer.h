#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>

class CTextRenderer;
class wxGridCellRenderer;

// What the cell renderer of an entry grid (the Edit dialog's, the List Import
// Wizard's preview) draws from: every cell is one line in its column's font,
// line breaks shown as blanks and a text too wide cut with "\u2026", by the
// language's own renderer of the column where it has one.
struct EntryCellSource {
    bool cellMode = true;                                // a focus cell with its frame
    int colourColumn = -1;                               // the column in the row's own colour
    std::function<wxBitmap(int)> image;                  // the row's image in front of column 0
    std::function<std::string(int, int)> storedText;     // 8-bit, in the column's code page
    std::function<int(int)> codePageOf;                  // of a column's stored text
    std::vector<std::shared_ptr<CTextRenderer>> renderers;  // one per column
};

// A renderer for the cells of such a grid (one may serve every column).
wxGridCellRenderer* NewEntryCellRenderer(std::shared_ptr<const EntryCellSource> source);
