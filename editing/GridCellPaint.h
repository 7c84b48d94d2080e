#pragma once
#include <functional>
#include <string>
#include <vector>

// How one cell of an entry grid is painted: its colours, its one line of text
// and the frame of the focus cell. The window draws what this decides.
namespace gridcell {

// The text keeps this far from the cell's left and right edges.
constexpr int kTextInset = 5;
// What a cell text cut at the cell's edge ends in, in every column and
// language (a language's cell takes it in its code page).
constexpr char16_t kCutEnding[] = u"\u2026";
// Single line, centred vertically, no mnemonic prefix, cut at the end: the
// drawing flags of every cell text.
constexpr unsigned kTextFormat = 0x8824;
// Where a language's own text layout starts inside the text's rectangle.
constexpr int kTextOriginX = 2, kTextOriginY = 2;

// Right and bottom are exclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

enum class Fill { RowColour, ButtonFace, Highlight, Window };
enum class Ink { RowText, HighlightText, WindowText };

struct CellState {
    bool cellMode = false;      // the grid shows and edits a focus cell
    bool rowFocused = false;    // the row holds the focus
    bool rowSelected = false;
    bool colourColumn = false;  // the column that shows the row's own colour
    bool focusColumn = false;   // the column shown at the focus position
};

struct Look {
    Fill fill = Fill::Window;
    Ink ink = Ink::WindowText;
    bool sunkenFrame = false;
};

// In cell mode the whole focused row lies on the button face and its focus
// cell gets a sunken frame; otherwise a selected row is highlighted. The
// colour column always shows the row's colour.
Look LookOf(const CellState& state);

// The sunken double frame of the focus cell: an outer 3-D rectangle (shadow
// top and left, face bottom and right) and one pixel inside it a second one
// (dark shadow top and left, highlight bottom and right). Each line is a
// filled box.
enum class FrameColour { Shadow, Face, DarkShadow, Highlight };
struct FrameLine {
    Box box;
    FrameColour colour;
};
std::vector<FrameLine> SunkenFrame(const Box& cell);

// Widths in pixels of a text as the cell's font draws it.
class ITextWidths {
public:
    virtual ~ITextWidths() = default;
    // Drawn width of the text's first 1, 2, ... n characters.
    virtual std::vector<int> PrefixWidths(const std::u16string& text) = 0;
    virtual int Width(const std::u16string& text) = 0;
};

// The one line a cell shows: its line breaks do not break it (each becomes a
// space); text wider than the room between the insets keeps the most
// characters that leave room for kCutEnding after them, never half of a
// character made of two code units. Drawn from box.left, nothing beyond
// box.right.
struct CellText {
    std::u16string shown;
    Box box;
    bool cut = false;
};
// Only as many characters are measured as can show in the cell (more only
// while characters that take no room let all of them fit).
CellText FitCellText(const std::u16string& text, const Box& cell, ITextWidths& widths);

// A text on one line as a cell shows it: each line break ("\r\n", "\r" or
// "\n") one blank.
std::u16string OneLine(const std::u16string& text);

}  // namespace gridcell
