#pragma once
#include <functional>
#include <vector>

// The rectangles of a bitmap's opaque pixels, row by row: every run of pixels
// that differ from the transparent colour (the colour of pixel (0, 0)) becomes
// one rectangle one pixel high. Only the part within width x height is
// scanned (the smaller of bitmap and client area).
struct RegionRun {
    int left, top, right, bottom;  // right and bottom exclusive
    bool operator==(const RegionRun&) const = default;
};
// isTransparent(x, y) tells whether the pixel has the transparent colour.
std::vector<RegionRun> ComputeRegionRuns(int width, int height,
                                         const std::function<bool(int, int)>& isTransparent);
