#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Code-page text walked by characters. In a double-byte code page the second
// byte of a character may be any ASCII byte from 0x40 ("[", "]", "^", "|",
// "\" ...), so a search, split or fold looks at character starts only. A lead
// byte at the very end of a text counts as a character of one byte.
class CTextWalk {
public:
    // codePage 0 is resolved once, here.
    explicit CTextWalk(int codePage);
    int CodePage() const { return codePage_; }
    bool IsDoubleByte() const { return dbcs_; }
    // Whether b starts a character of two bytes (when one more byte follows).
    bool IsLeadByte(unsigned char b) const;
    // The length of the character that starts at i (1 or 2; 0 at the end).
    size_t CharLength(std::string_view text, size_t i) const;
    // The next character start after the one at i.
    size_t Next(std::string_view text, size_t i) const { return i + CharLength(text, i); }
    // The first character start at or after from (itself a character start)
    // where what begins; npos when none. An empty what is found at from.
    size_t Find(std::string_view text, std::string_view what, size_t from = 0) const;
    // The same for a single ASCII byte, or any of several.
    size_t FindChar(std::string_view text, char c, size_t from = 0) const;
    size_t FindFirstOf(std::string_view text, std::string_view chars, size_t from = 0) const;
    // The start of the character that holds byte i (walking from 0).
    size_t StartOf(std::string_view text, size_t i) const;
    // Equal texts when the case of ASCII letters is ignored, as a list box
    // finds an item: only characters of one byte fold; a character of two
    // bytes (whose second byte may be a letter) compares byte for byte.
    bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) const;

private:
    int codePage_ = 0;
    bool dbcs_ = false;
};
