#pragma once
#include <string>
#include <string_view>

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no
// sequence cut short, no overlong form, no surrogate and nothing above
// U+10FFFF. Plain ASCII is well-formed.
bool IsValidUtf8(const std::string& text);

// The code point of the well-formed sequence at text[i], advancing i past it;
// -1 (i unchanged) where the bytes there are not well-formed UTF-8.
long NextUtf8CodePoint(std::string_view text, size_t& i);

// Appends the UTF-8 form of c (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// A name shown in a small place (a tab, a menu item): at most maxChars
// characters, the ones left out taken from the middle and replaced by
// "\u2026" (whole UTF-8 characters; a byte that starts no well-formed
// sequence counts as one).
std::string CutInMiddle(std::string_view text, size_t maxChars);

// The bytes as text to show: each byte that starts no well-formed sequence
// becomes U+FFFD (a path's name that is not UTF-8).
std::string ShownUtf8(std::string_view bytes);
