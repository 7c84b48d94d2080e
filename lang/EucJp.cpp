/*
 * Converts EUC-JP to UTF-8 and back with the lookup tables of the included table file. Decoding
 * looks each lead byte up in a single-byte section, where 0xFFFF sends it to the three-byte 0x8F
 * form, the two-byte 0x8E kana form or the two-byte grid form. Encoding uses a two-level map: the
 * code point's high byte picks a 256-entry block, and the low byte picks the EUC value, whose size
 * sets the bytes and prefix written. DictTextToUtf8 ties both paths together: tables first,
 * code-page layer after.
 */
#include "lang/EucJp.h"

#include "lang/CodePage.h"
#include "platform/Utf8.h"

namespace {

#include "lang/EucJpTable.inc"

constexpr int kEucJpCodePage = 20932;

inline bool IsGridByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

}  // namespace

bool EucJpToUtf8(std::string_view euc, std::string& out) {
    out.clear();
    out.reserve(euc.size() + euc.size() / 2);
    const auto* s = reinterpret_cast<const unsigned char*>(euc.data());
    const size_t n = euc.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b0 = s[i];
        // Any value other than 0xFFFF is the character itself; 0xFFFF marks a lead byte that the
        // branches below must resolve.
        char16_t u = kEucJpTables[kEucJpSingleAt + b0];
        if (b0 == 0) return false;
        if (u != 0xFFFF) {
            ++i;
        } else if (b0 == 0x8F) {
            // i + 2 >= n rejects a sequence cut short by the end of the text. Bytes 8F B0 A1 give
            // the index (0xB0-0xA1)*94 + 0 = 1410 in the 0212 section.
            if (i + 2 >= n || !IsGridByte(s[i + 1]) || !IsGridByte(s[i + 2])) return false;
            u = kEucJpTables[kEucJp0212At + (s[i + 1] - 0xA1) * 94 + (s[i + 2] - 0xA1)];
            i += 3;
        } else if (b0 == 0x8E) {
            if (i + 1 >= n || !IsGridByte(s[i + 1])) return false;
            u = kEucJpTables[kEucJpKanaAt + s[i + 1] - 0xA1];
            i += 2;
        } else if (IsGridByte(b0)) {
            if (i + 1 >= n || !IsGridByte(s[i + 1])) return false;
            u = kEucJpTables[kEucJp0208At + (b0 - 0xA1) * 94 + (s[i + 1] - 0xA1)];
            i += 2;
        } else {
            return false;
        }
        // A zero entry marks a grid cell with no character, so the text is refused rather than
        // given a wrong character.
        if (u == 0) return false;
        AppendUtf8(out, u);
    }
    return true;
}

bool Utf8ToEucJp(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const long cp = NextUtf8CodePoint(utf8, i);
        if (cp <= 0 || cp > 0xFFFF) return false;   // invalid, NUL, or beyond the tables
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        // Two steps, two pages at most: the block of the code point's high
        // byte, then its value there (see lang/EucJpTable.inc).
        const unsigned block = kEucJpTables[kEucJpEncodeMapAt + (cp >> 8)];
        if (block == 0) return false;
        // block * 256 is the offset of that page in the same table.
        const unsigned v = kEucJpTables[block * 256 + (cp & 0xFF)];
        if (v == 0) return false;
        // Values below A0 are one byte and A0-FF are kana behind 8E. Larger values are two bytes,
        // and a low byte without bit 7 marks the 0212 set: B0A1 is written B0 A1, and B021 is
        // written 8F B0 A1.
        if (v < 0xA0) {
            out += char(v);
        } else if (v < 0x100) {
            out += char(0x8E);
            out += char(v);
        } else {
            if ((v & 0x80) == 0) out += char(0x8F);
            out += char(v >> 8);
            out += char((v & 0xFF) | 0x80);
        }
    }
    return true;
}

std::string DictTextToUtf8(const std::string& euc) {
    std::string out;
    // On any failure the partial output is dropped and the whole text is converted again by the
    // code-page layer.
    if (EucJpToUtf8(euc, out)) return out;
    return CodePageToUtf8(euc, kEucJpCodePage);
}
