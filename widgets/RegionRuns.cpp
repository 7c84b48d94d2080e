/*
 * Splits a width x height area into rectangles one pixel high, one for each unbroken run of pixels
 * in a row that isTransparent rejects.
 */
#include "widgets/RegionRuns.h"

std::vector<RegionRun> ComputeRegionRuns(int width, int height,
                                         const std::function<bool(int, int)>& isTransparent) {
    std::vector<RegionRun> runs;
    for (int y = 0; y < height; ++y) {
        int s = 0;
        for (int x = 0; x < width; ++x) {
            if (!isTransparent(x, y)) continue;
            if (s != x) runs.push_back({s, y, x, y + 1});
            s = x + 1;
        }
        // Closes the run that reaches the row's end: with width 5 and only x=1 transparent, the
        // row gives {0,y,1,y+1} here and {2,y,5,y+1}.
        if (s != width && width > 0) runs.push_back({s, y, width, y + 1});
    }
    return runs;
}
