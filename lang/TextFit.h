#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// How much of a one-line text a cell `width` pixels wide shows when the
// text is cut to it with "..." after the part kept.
// prefixWidths[i] is the drawn width of the text's first i + 1 characters
// (never decreasing); ellipsisWidth the width of "...".
// Answers prefixWidths.size() when the whole text fits; otherwise the most
// characters (at least one) that leave room for the "..." after them, or 0
// when not even one character does.
size_t CharsBeforeEllipsis(const std::vector<int>& prefixWidths, int ellipsisWidth, int width);

// The lines a text takes in a field `width` wide when each of its lines
// takes its drawn width divided by the width, rounded up, and at least one.
// lineLengths: the character counts of the text's lines, in order;
// prefixWidth(line, n): the drawn width of that line's first n characters
// (never less for more characters). The counting stops as soon as the text
// is known to need more than `most` lines, answering most + 1: a long line is
// measured in growing pieces from its start, and the lines after are not
// looked at.
int CountWrappedLines(const std::vector<size_t>& lineLengths, int width, int most,
                      const std::function<int(size_t line, size_t chars)>& prefixWidth);

// The start of a text that a box of at most `rows` rows, each holding at most
// `rowChars` characters, can show: its first rows + 1 lines (a line ends at
// "\n"; a "\r\n" stays whole), each cut after rows * rowChars characters.
// What is cut off can never be shown there, so a box measures and draws the
// head instead of the whole text. 8-bit text of a code page, walked by its
// characters (UTF-8 by its sequences).
std::string TextHeadForRows(const std::string& text, int codePage, size_t rows, size_t rowChars);

// The bytes of a text's first `chars` characters (8-bit text of a code page,
// walked as TextHeadForRows walks it).
std::string TextHead(const std::string& text, int codePage, size_t chars);
