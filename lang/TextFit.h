#pragma once
#include <cstddef>
#include <vector>

// How much of a one-line text a cell `width` pixels wide shows when the
// text is cut to it with "..." after the part kept.
// prefixWidths[i] is the drawn width of the text's first i + 1 characters
// (never decreasing); ellipsisWidth the width of "...".
// Answers prefixWidths.size() when the whole text fits; otherwise the most
// characters (at least one) that leave room for the "..." after them, or 0
// when not even one character does.
size_t CharsBeforeEllipsis(const std::vector<int>& prefixWidths, int ellipsisWidth, int width);
