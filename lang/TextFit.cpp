#include "lang/TextFit.h"

#include <algorithm>
#include <cstdint>

size_t CharsBeforeEllipsis(const std::vector<int>& prefixWidths, int ellipsisWidth, int width) {
    if (prefixWidths.empty() || prefixWidths.back() <= width) return prefixWidths.size();
    // The first prefix too wide to be followed by the ellipsis.
    const auto tooWide = std::upper_bound(prefixWidths.begin(), prefixWidths.end(), width - ellipsisWidth);
    return size_t(tooWide - prefixWidths.begin());
}

int CountWrappedLines(const std::vector<size_t>& lineLengths, int width, int most,
                      const std::function<int(size_t line, size_t chars)>& prefixWidth) {
    // The first piece of a long line: about what a wide field shows of it.
    constexpr size_t kFirstPiece = 256;
    width = std::max(1, width);
    const int64_t limit = std::max(0, most);
    int64_t count = 0;
    for (size_t line = 0; line < lineLengths.size(); ++line) {
        const size_t length = lineLengths[line];
        for (size_t chars = std::min(length, kFirstPiece);; chars = std::min(length, 2 * chars)) {
            const int64_t w = std::max(0, prefixWidth(line, chars));
            const int64_t lines = std::max<int64_t>(1, (w + width - 1) / width);
            if (chars == length) {
                count += lines;
                break;
            }
            // The piece alone needs more lines than are left.
            if (count + lines > limit) return int(limit + 1);
        }
        if (count > limit) return int(limit + 1);
    }
    return int(std::max<int64_t>(1, count));
}
