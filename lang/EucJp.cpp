#include "lang/EucJp.h"

#include <algorithm>

#include "lang/CodePage.h"

namespace {

#include "lang/EucJpTable.inc"

constexpr int kEucJpCodePage = 20932;

void AppendUtf8(char16_t u, std::string& out) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

inline bool IsGridByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// One code point of strict UTF-8 at s[i] (advancing i); -1 when invalid.
long NextCodePoint(std::string_view s, size_t& i) {
    const unsigned char b0 = (unsigned char)s[i];
    if (b0 < 0x80) return long(s[i++]);
    int extra;
    long cp, least;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; least = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; least = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; least = 0x10000; }
    else return -1;
    if (s.size() - i <= size_t(extra)) return -1;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = (unsigned char)s[i + k];
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += size_t(extra) + 1;
    return cp;
}

}  // namespace

bool EucJpToUtf8(std::string_view euc, std::string& out) {
    out.clear();
    out.reserve(euc.size() + euc.size() / 2);
    const auto* s = reinterpret_cast<const unsigned char*>(euc.data());
    const size_t n = euc.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b0 = s[i];
        char16_t u = kEucJpSingle[b0];
        if (b0 == 0) return false;
        if (u != 0xFFFF) {
            ++i;
        } else if (b0 == 0x8F) {
            if (i + 2 >= n || !IsGridByte(s[i + 1]) || !IsGridByte(s[i + 2])) return false;
            u = kEucJp0212[(s[i + 1] - 0xA1) * 94 + (s[i + 2] - 0xA1)];
            i += 3;
        } else if (b0 == 0x8E) {
            if (i + 1 >= n || !IsGridByte(s[i + 1])) return false;
            u = kEucJpKana[s[i + 1] - 0xA1];
            i += 2;
        } else if (IsGridByte(b0)) {
            if (i + 1 >= n || !IsGridByte(s[i + 1])) return false;
            u = kEucJp0208[(b0 - 0xA1) * 94 + (s[i + 1] - 0xA1)];
            i += 2;
        } else {
            return false;
        }
        if (u == 0) return false;
        AppendUtf8(u, out);
    }
    return true;
}

bool Utf8ToEucJp(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const long cp = NextCodePoint(utf8, i);
        if (cp <= 0 || cp > 0xFFFF) return false;   // invalid, NUL, or beyond the tables
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        const char16_t* end = kEucJpFromUnicode + kEucJpEncodings;
        const char16_t* at = std::lower_bound(kEucJpFromUnicode, end, char16_t(cp));
        if (at == end || *at != cp) return false;
        const unsigned packed = kEucJpPacked[at - kEucJpFromUnicode];
        if (packed < 0x100) {
            out += char(packed);
        } else if (packed < 0x2400) {
            out += char(0xA1 + (packed - 0x100) / 94);
            out += char(0xA1 + (packed - 0x100) % 94);
        } else if (packed < 0x4000) {
            out += char(0x8E);
            out += char(0xA1 + (packed - 0x2400));
        } else {
            out += char(0x8F);
            out += char(0xA1 + (packed - 0x4000) / 94);
            out += char(0xA1 + (packed - 0x4000) % 94);
        }
    }
    return true;
}

std::string DictTextToUtf8(const std::string& euc) {
    std::string out;
    if (EucJpToUtf8(euc, out)) return out;
    return CodePageToUtf8(euc, kEucJpCodePage);
}
