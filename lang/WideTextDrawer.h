#pragma once
#include <string>
#include <vector>


// The layout of the wide-text drawer: UTF-16 text split into lines at CR LF,
// each line wrapped into rows that fit a rectangle's width (at the last blank
// that fits, else between characters), the last row that fits ending in an
// ellipsis when text is left over, rows at the left or centred. The window
// side converts the 8-bit text, measures characters and draws the rows.
namespace widetext {

// A rectangle in the device's units.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Character widths and line height of the font the text is drawn in.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual int CharWidth(char16_t c) const = 0;
    // Height plus external leading of the font.
    virtual int LineHeight() const = 0;
    // The font's nominal height (used to centre the block in mode 1).
    virtual int FontHeight() const = 0;
};

// 0: rows from the top at the left; 1: block centred by the font height, rows
// centred; 2: rows centred (the caller draws with a font as high as the
// rectangle).
enum Mode { kTopLeft = 0, kCentred = 1, kScaled = 2 };

struct Row {
    int x = 0, y = 0;
    std::u16string text;
};

struct Result {
    int height = 0;      // height used
    int widestRow = 0;   // the widest row (without a break blank or ellipsis)
    std::vector<Row> rows;
};

constexpr char16_t kEllipsis = 0x2026;

// yUp: the device's y axis grows upward (rows step by -lineHeight).
Result Layout(const ITextMetrics& metrics, const Box& rect, const std::u16string& text, int mode,
              bool yUp = false);

}  // namespace widetext
