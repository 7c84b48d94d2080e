#include "persist/PersistText.h"

#include <cstring>

#include "lang/CodePage.h"

namespace {

bool IsAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

bool AsciiTransparent(int codePage) { return codePage != 65000; }

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string PersistUtf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string PersistUtf8ToUtf16(const char* p, size_t n) {
    std::u16string out;
    out.reserve(n);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        uint32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (ok && ((len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                   (len == 4 && (c < 0x10000 || c > 0x10FFFF))))
            ok = false;
        if (!ok) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += size_t(len);
    }
    return out;
}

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
        if (ascii) return std::string(s.begin(), s.end());
    }
    return ConvertFromWide(s, codePage);
}

std::string CodePageToUtf8Text(const std::string& s, int codePage) {
    if (AsciiTransparent(codePage) && IsAscii(s.data(), s.size())) return s;
    return PersistUtf16ToUtf8(ConvertToWide(s, codePage));
}

std::string Utf8ToCodePageText(const char* s, int codePage) {
    size_t n = std::strlen(s);
    if (AsciiTransparent(codePage) && IsAscii(s, n)) return std::string(s, n);
    return ConvertFromWide(PersistUtf8ToUtf16(s, n), codePage);
}

int PersistCodePageOfCharset(int charset) { return CodePageOfCharset(charset); }
