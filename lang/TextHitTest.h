#pragma once
#include <functional>
#include <string>

// The character of a one-line 8-bit text (in a code page) under a point x
// pixels from where the text starts: its index, counting a single-byte and a
// double-byte character one each (the way the kanji information window
// counts them), or -1 left of the text and right of its end.
// prefixWidth(n) answers the drawn width of the text's first n bytes (n at a
// character boundary).
int CharIndexAtX(const std::string& text, int codePage, int x, const std::function<int(size_t)>& prefixWidth);
