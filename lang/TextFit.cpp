#include "lang/TextFit.h"

#include <algorithm>
#include <cstdint>

#include "lang/TextWalk.h"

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

namespace {
// The end of the first n characters from pos, before end at the latest.
size_t AfterChars(const CTextWalk& walk, const std::string& text, size_t pos, size_t end, size_t n) {
    const bool utf8 = walk.CodePage() == 65001;
    size_t i = pos;
    for (size_t k = 0; i < end && k < n; ++k) {
        i = walk.Next(text, i);
        if (utf8)
            while (i < end && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
}  // namespace

std::string TextHead(const std::string& text, int codePage, size_t chars) {
    if (chars >= text.size()) return text;
    const CTextWalk walk(codePage);
    return text.substr(0, AfterChars(walk, text, 0, text.size(), chars));
}

std::string TextHeadForRows(const std::string& text, int codePage, size_t rows, size_t rowChars) {
    const CTextWalk walk(codePage);
    const size_t lineChars = rows * std::max<size_t>(rowChars, 1);
    std::string out;
    size_t pos = 0;
    for (size_t line = 0; line <= rows && pos < text.size(); ++line) {
        const size_t lf = walk.FindChar(text, '\n', pos);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        const size_t i = AfterChars(walk, text, pos, end, lineChars);
        out.append(text, pos, i - pos);
        // A line cut short fills every row: nothing after it can show.
        if (i < end || lf == std::string::npos) break;
        out += '\n';
        pos = lf + 1;
    }
    return out;
}
