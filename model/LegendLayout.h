#pragma once
#include <optional>
#include <string>
#include <vector>

#include "colormodes/ColorMode.h"
#include "model/ViewInterfaces.h"

class CColorModeSet;

// The colour legend bar as numbers: hatched end pieces for the highlighted
// (left) and uninitialised (right) colours, the gradient pieces between them,
// the two scale labels and the place of the mode's name. The window paints
// exactly these.
namespace legend {

struct Piece {
    ModelRect rect;
    ColorRef color = 0;
};

struct Layout {
    std::optional<Piece> hatchedLeft;   // band 104, when the mode highlights
    std::optional<Piece> hatchedRight;  // band 103, when the mode marks untested entries
    ModelRect gradient;                 // what is left between the ends
    std::vector<Piece> pieces;          // left to right, overlapping by one pixel
    ColorRef startColor = 0, endColor = 0;
};

// Colour at scale point t: the end colour for t >= 1, else the blend.
ColorRef ColorAt(ColorRef start, ColorRef end, double t);

// The bar over client rectangle r for a mode.
Layout ComputeLayout(const ModelRect& r, const CColorMode& mode);

// The two scale labels (i = 0 left, 1 right) on the gradient rectangle, for
// the wider label's width w.
ModelRect LabelRect(const ModelRect& gradient, int widerLabelWidth, int i, int fontHeight = 14);
// The name's rectangle: a text of size (w, h) centred in the gradient.
ModelRect NameRect(const ModelRect& gradient, int w, int h);

// Name colour: beyond the end colour (factor 1.2, or 3.0 while pressed).
constexpr double kNameContrast = 1.2;
constexpr double kNameContrastPressed = 3.0;

}  // namespace legend
