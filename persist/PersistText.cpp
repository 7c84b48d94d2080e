/*
 * Converts text between code pages, UTF-16 and UTF-8. Pure ASCII is passed through unit for unit,
 * and anything else goes to the code-page conversions. Code page 65000 never takes that shortcut,
 * since UTF-7 gives some ASCII characters another meaning.
 */
#include "persist/PersistText.h"

#include <cstring>

#include "lang/CodePage.h"

namespace {

// Bytes are tested unsigned, so 0x80 and above mark non-ASCII; an empty text counts as ASCII.
bool IsAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

bool AsciiTransparent(int codePage) { return codePage != 65000; }

}  // namespace

std::string PersistUtf16ToUtf8(const std::u16string& s) { return Utf16ToUtf8(s); }

std::u16string PersistUtf8ToUtf16(const char* p, size_t n) { return Utf8ToUtf16(std::string(p, n)); }

std::u16string CodePageToUtf16(const std::string& s, int codePage) {
    if (AsciiTransparent(codePage) && IsAscii(s.data(), s.size()))
        return std::u16string(s.begin(), s.end());
    return ConvertToWide(s, codePage);
}

std::string Utf16ToCodePage(const std::u16string& s, int codePage) {
    if (AsciiTransparent(codePage)) {
        bool ascii = true;
        for (char16_t c : s)
            if (c >= 0x80) { ascii = false; break; }
        // Narrowing is exact here because every unit is below 0x80.
        if (ascii) return std::string(s.begin(), s.end());
    }
    return ConvertFromWide(s, codePage);
}

std::string CodePageToUtf8Text(const std::string& s, int codePage) {
    if (AsciiTransparent(codePage) && IsAscii(s.data(), s.size())) return s;
    // Non-ASCII text reaches UTF-8 by way of UTF-16.
    return PersistUtf16ToUtf8(ConvertToWide(s, codePage));
}

std::string Utf8ToCodePageText(const char* s, int codePage) {
    // s must be null-terminated, and this one length serves both paths.
    size_t n = std::strlen(s);
    if (AsciiTransparent(codePage) && IsAscii(s, n)) return std::string(s, n);
    return ConvertFromWide(PersistUtf8ToUtf16(s, n), codePage);
}

int PersistCodePageOfCharset(int charset) { return CodePageOfCharset(charset); }
