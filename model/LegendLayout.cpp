#include "model/LegendLayout.h"

#include <cstdint>

namespace legend {

ColorRef ColorAt(ColorRef start, ColorRef end, double t) {
    if (t >= 1) return end;
    return InterpolateColor(start, end, t);
}

Layout ComputeLayout(const ModelRect& client, const CColorMode& mode) {
    Layout out;
    out.startColor = mode.GetBandColor(101);
    out.endColor = mode.GetBandColor(102);
    ModelRect r = client;
    if (mode.GetIniUsed()) {
        const int x = int(r.right - (r.right - r.left) * 0.02);
        out.hatchedRight = Piece{{x, r.top, r.right, r.bottom}, mode.GetBandColor(103)};
        r.right = x;
    }
    if (mode.GetHilUsed()) {
        const int x = int(r.left + (r.right - r.left) * 0.02);
        out.hatchedLeft = Piece{{r.left, r.top, x, r.bottom}, mode.GetBandColor(104)};
        r.left = x;
    }
    out.gradient = r;
    const int width = r.right - r.left;
    const int n = width > 0 ? width / 10 : 0;
    int left = r.left;
    for (int i = 0; i <= n; ++i) {
        // (i + 1) * width / (n + 1) exactly: the last piece ends at the edge.
        const int right = r.left + int(int64_t(i + 1) * width / (n + 1));
        // A bar narrower than ten pixels is one piece at the scale point 0/0,
        // which comes out black.
        const ColorRef c = n == 0 ? 0 : ColorAt(out.startColor, out.endColor, double(i) / n);
        out.pieces.push_back({{left, r.top, right, r.bottom}, c});
        left = right - 1;
    }
    return out;
}

ModelRect LabelRect(const ModelRect& r, int w, int i, int fontHeight) {
    const int half = w / 2 + 5;
    const int inner = (r.right - r.left) - 2 * half;
    const int top = (r.bottom - r.top - fontHeight) / 2;
    const int bottom = r.bottom - r.top;
    const int c = r.left + half + i * inner;
    return {c - half, r.top + top, c + half, r.top + bottom};
}

ModelRect NameRect(const ModelRect& r, int w, int h) {
    const int dx = ((r.right - r.left) - w) / 2;
    const int dy = ((r.bottom - r.top) - h) / 2;
    // Measured from the client origin, as the labels' text is.
    return {dx, dy, dx + w, dy + h};
}

}  // namespace legend
