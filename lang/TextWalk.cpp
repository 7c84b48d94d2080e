/*
 * Walks code-page text character by character: in a double-byte code page every search steps from
 * character start to character start through Next, so a second byte that equals an ASCII byte is
 * never matched. Single-byte code pages skip the walk and use the plain string_view searches.
 */
#include "lang/TextWalk.h"

#include "lang/CodePage.h"

CTextWalk::CTextWalk(int codePage) : codePage_(ResolveCodePage(codePage)) {
    // Probing these two bytes decides once whether the code page is double-byte; the flag gates
    // every walk below.
    dbcs_ = IsDbcsLeadByte(codePage_, 0x81) || IsDbcsLeadByte(codePage_, 0xA1);
}

// Bytes below 0x80 never start a double-byte character, so the code-page lookup is skipped for
// them.
bool CTextWalk::IsLeadByte(unsigned char b) const { return dbcs_ && b >= 0x80 && IsDbcsLeadByte(codePage_, b); }

size_t CTextWalk::CharLength(std::string_view text, size_t i) const {
    if (i >= text.size()) return 0;
    return i + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
}

size_t CTextWalk::Find(std::string_view text, std::string_view what, size_t from) const {
    if (what.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (!dbcs_) return text.find(what, from);
    for (size_t i = from; i + what.size() <= text.size(); i = Next(text, i))
        if (text.compare(i, what.size(), what) == 0) return i;
    return std::string_view::npos;
}

size_t CTextWalk::FindChar(std::string_view text, char c, size_t from) const {
    if (!dbcs_) return text.find(c, from);
    for (size_t i = from; i < text.size(); i = Next(text, i))
        if (text[i] == c) return i;
    return std::string_view::npos;
}

size_t CTextWalk::FindFirstOf(std::string_view text, std::string_view chars, size_t from) const {
    if (!dbcs_) return text.find_first_of(chars, from);
    for (size_t i = from; i < text.size(); i = Next(text, i))
        if (chars.find(text[i]) != std::string_view::npos) return i;
    return std::string_view::npos;
}

size_t CTextWalk::StartOf(std::string_view text, size_t i) const {
    size_t start = 0;
    // Keeps the last character start not after i; an i past the end gives the last character's
    // start, and an empty text gives 0.
    for (size_t p = 0; p <= i && p < text.size(); p = Next(text, p)) start = p;
    return start;
}

bool CTextWalk::EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (size_t i = 0; i < a.size();) {
        const size_t n = CharLength(a, i);
        // Different character lengths at one offset mean the texts split into characters
        // differently, so they cannot be equal.
        if (CharLength(b, i) != n) return false;
        if (n == 1) {
            if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
        } else if (a.compare(i, n, b.substr(i, n)) != 0) {
            return false;
        }
        i += n;
    }
    return true;
}
