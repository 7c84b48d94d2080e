#include "lang/TextFit.h"

#include <algorithm>

size_t CharsBeforeEllipsis(const std::vector<int>& prefixWidths, int ellipsisWidth, int width) {
    if (prefixWidths.empty() || prefixWidths.back() <= width) return prefixWidths.size();
    // The first prefix too wide to be followed by the ellipsis.
    const auto tooWide = std::upper_bound(prefixWidths.begin(), prefixWidths.end(), width - ellipsisWidth);
    return size_t(tooWide - prefixWidths.begin());
}
