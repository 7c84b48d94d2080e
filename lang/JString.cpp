/*
 * Implements CJString's substrings, its Shift-JIS/EUC-JP conversion, and its position, search and
 * Japanese character-class tests. Both conversions run through ConvertPairs, which rewrites each
 * recognised lead/trail pair in place with the static SjisToJis/JisToSjis arithmetic plus or minus
 * 0x80, so lengths and byte positions survive. The Shift-JIS forms of the class tests call ToEUC
 * and scan the copy in byte pairs from position 0, so they read characters only at even positions.
 * The encoding checks scan NUL-terminated text with LeadByteScan.
 */
#include "lang/JString.h"

#include <cstring>

namespace {

inline bool InRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }
inline bool IsSjisLead(unsigned char b) { return InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xEF); }
inline bool IsSjisTrail(unsigned char b) { return InRange(b, 0x40, 0xFC); }
inline bool IsEucByte(unsigned char b) { return InRange(b, 0xA1, 0xFE); }
inline bool IsAsciiAlnum(unsigned char b) {
    return InRange(b, '0', '9') || InRange(b, 'A', 'Z') || InRange(b, 'a', 'z');
}

// The byte at pos of a NUL-terminated text, 0 at and beyond its end.
inline unsigned char ByteOrZero(const std::string& s, size_t pos) {
    return pos < s.size() ? static_cast<unsigned char>(s[pos]) : 0;
}

// Length up to the first NUL byte.
inline size_t CLength(const std::string& s) {
    size_t n = s.find('\0');
    return n == std::string::npos ? s.size() : n;
}

// Hiragana of the verb endings in EUC-JP: u ku gu su tsu dzu fu bu mu ru.
const unsigned char kVerbEndings[][2] = {
    {0xA4, 0xA6}, {0xA4, 0xAF}, {0xA4, 0xB0}, {0xA4, 0xB9}, {0xA4, 0xC4},
    {0xA4, 0xC5}, {0xA4, 0xD5}, {0xA4, 0xD6}, {0xA4, 0xE0}, {0xA4, 0xEB},
    {0x24, 0x24},  // end marker
};

// Walks the text in byte pairs from position 0 while the two bytes of the pair
// have a bit in common (this ends at the terminating NUL). Calls f(first byte)
// for every pair; stops early when f returns true. Returns whether it stopped early.
template <class F>
bool PairScan(const std::string& s, F f) {
    for (size_t p = 0; (ByteOrZero(s, p) & ByteOrZero(s, p + 1)) != 0; p += 2)
        if (f(ByteOrZero(s, p))) return true;
    return false;
}

// Calls test(byte, next byte) at each step and answers true at the first hit; a null text answers
// false. It steps one byte over ASCII letters and digits and two bytes over anything else.
template <class Test>
bool LeadByteScan(const char* text, Test test) {
    if (!text) return false;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    size_t p = 0;
    // The pair ends the scan when its bytes have no bit in common. Test the
    // first byte alone first: after a step of two it may be the terminator.
    while (t[p] != 0 && (t[p] & t[p + 1]) != 0) {
        if (test(t[p], t[p + 1])) return true;
        p += IsAsciiAlnum(t[p]) ? 1 : 2;
    }
    return false;
}

}  // namespace

CJString::~CJString() = default;

CJString CJString::Right(int n) const {
    if (n <= 0) return CJString(encoding_);
    if (size_t(n) >= size()) return *this;
    return CJString(substr(size() - size_t(n)), encoding_);
}

CJString CJString::Left(int n) const {
    if (n <= 0) return CJString(encoding_);
    return CJString(substr(0, size_t(n)), encoding_);
}

CJString CJString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    // substr cuts a count that runs past the end, so Mid(3, 100) of a 5-byte text gives its last 2
    // bytes.
    if (count <= 0 || size_t(first) >= size()) return CJString(encoding_);
    return CJString(substr(size_t(first), size_t(count)), encoding_);
}

void CJString::SjisToJis(unsigned char& c1, unsigned char& c2) {
    // Example: Shift-JIS 88 9F has c2 = 0x9F, so adjust is 0, rowOffset is 0x70 and cellOffset is
    // 0x7E. That gives c1 = (0x88-0x70)<<1 = 0x30 and c2 = 0x9F-0x7E = 0x21, which is JIS 30 21.
    const int adjust = c2 < 0x9F ? 1 : 0;
    const int rowOffset = c1 < 0xA0 ? 0x70 : 0xB0;
    const int cellOffset = adjust == 0 ? 0x7E : (c2 > 0x7F ? 0x20 : 0x1F);
    c1 = static_cast<unsigned char>(((c1 - rowOffset) << 1) - adjust);
    c2 = static_cast<unsigned char>(c2 - cellOffset);
}

void CJString::JisToSjis(unsigned char& c1, unsigned char& c2) {
    // The inverse of SjisToJis, where odd and even JIS rows pick the cell offset. For JIS 30 21,
    // the row is even, so c1 = 0x31/2 + 0x70 = 0x88 and c2 = 0x21 + 0x7E = 0x9F.
    const int rowOffset = c1 < 0x5F ? 0x70 : 0xB0;
    const int cellOffset = (c1 & 1) ? (c2 < 0x60 ? 0x1F : 0x20) : 0x7E;
    c1 = static_cast<unsigned char>((c1 + 1) / 2 + rowOffset);
    c2 = static_cast<unsigned char>(c2 + cellOffset);
}

namespace {
// Converts every two-byte character of one encoding that `convert` knows
// (lead and trail byte as the tests say) in place; other bytes stay.
template <class IsLead, class IsTrail, class Convert>
std::string ConvertPairs(std::string bytes, IsLead isLead, IsTrail isTrail, Convert convert) {
    const size_t n = bytes.size();
    size_t pos = 0;
    while (pos < n) {
        unsigned char c1 = static_cast<unsigned char>(bytes[pos]);
        // A lead byte in the last position is copied unchanged.
        if (isLead(c1) && pos + 1 < n) {
            unsigned char c2 = static_cast<unsigned char>(bytes[pos + 1]);
            // A lead whose next byte fails isTrail still consumes both bytes unchanged, so that
            // next byte is never taken as a lead.
            if (isTrail(c2)) convert(c1, c2);
            bytes[pos] = static_cast<char>(c1);
            bytes[pos + 1] = static_cast<char>(c2);
            pos += 2;
        } else {
            ++pos;
        }
    }
    return bytes;
}
}  // namespace

void CJString::ConvertSjisToEuc(CJString& out) const {
    out.assign(ConvertPairs(*this, IsSjisLead, IsSjisTrail, [](unsigned char& c1, unsigned char& c2) {
        SjisToJis(c1, c2);
        // EUC-JP is JIS with the high bit set on both bytes, so JIS 30 21 becomes B0 A1.
        c1 = static_cast<unsigned char>(c1 + 0x80);
        c2 = static_cast<unsigned char>(c2 + 0x80);
    }));
    out.encoding_ = kEuc;
}

void CJString::ConvertEucToSjis(CJString& out) const {
    out.assign(ConvertPairs(*this, IsEucByte, IsEucByte, [](unsigned char& c1, unsigned char& c2) {
        c1 = static_cast<unsigned char>(c1 - 0x80);
        c2 = static_cast<unsigned char>(c2 - 0x80);
        JisToSjis(c1, c2);
    }));
    out.encoding_ = kSjis;
}

CJString CJString::ToEUC() const {
    CJString out;
    ConvertSjisToEuc(out);
    return out;
}

CJString CJString::ToSJIS() const {
    CJString out;
    ConvertEucToSjis(out);
    return out;
}

int CJString::CharLengthAt(int pos) const {
    // A position at or after the last byte counts as one byte. Lead bytes of either encoding are
    // accepted, so the same walk serves Shift-JIS and EUC text.
    if (pos < 0 || size_t(pos) + 1 >= size()) return 1;
    const unsigned char lead = static_cast<unsigned char>((*this)[pos]);
    const unsigned char trail = static_cast<unsigned char>((*this)[pos + 1]);
    const bool isLead = InRange(lead, 0x81, 0x9F) || InRange(lead, 0xA1, 0xFE);
    return isLead && InRange(trail, 0x40, 0xFE) ? 2 : 1;
}

bool CJString::IsCharBoundary(int pos) const {
    if (pos < 0 || size_t(pos) >= size()) return false;
    int walk = 0;
    while (walk < pos) walk += CharLengthAt(walk);
    return walk == pos;
}

bool CJString::IsCharPosition(int pos) const {
    if (pos < 0) return false;
    if (pos == 0) return true;
    // Unlike IsCharBoundary, this accepts position 0 on any text and the position just after the
    // last character before the first NUL.
    const int n = int(CLength(*this));
    int walk = 0;
    while (walk < n) {
        if (walk == pos) return true;
        if (walk > pos) return false;
        walk += CharLengthAt(walk);
    }
    return walk == pos;
}

bool CJString::IsSjisDoubleByteAt(int pos) const {
    if (pos < 0 || size_t(pos) + 2 > size()) return false;
    return IsSjisLead(static_cast<unsigned char>((*this)[pos])) &&
           IsSjisTrail(static_cast<unsigned char>((*this)[pos + 1]));
}

int CJString::Find(const char* pattern, int start) const {
    if (!pattern) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is allowed, where only an empty pattern can match.
    if (size_t(start) > size()) return -1;
    size_t hit = find(pattern, size_t(start));
    return hit == std::string::npos ? -1 : int(hit);
}

int CJString::FindChar(unsigned char c, int start) const {
    if (start < 0) start = 0;
    if (size_t(start) >= size()) return -1;
    size_t hit = find(static_cast<char>(c), size_t(start));
    return hit == std::string::npos ? -1 : int(hit);
}

bool CJString::ContainsAtCharBoundary(const std::string& pattern) const {
    // Only the first occurrence is tested: if it starts on a second byte the answer is false,
    // whatever later occurrences do.
    int pos = FindFirst(pattern.c_str());
    return pos >= 0 && IsCharBoundary(pos);
}

bool HasEucLeadByte(const char* text) {
    return LeadByteScan(text, [](unsigned char b, unsigned char) { return IsEucByte(b); });
}

bool HasSjisLeadByte(const char* text) {
    return LeadByteScan(text, [](unsigned char b, unsigned char next) {
        return IsSjisLead(b) && IsSjisTrail(next);
    });
}

bool CJString::IsOfEncoding(const char* text, int tag) {
    if (!text || !*text) return true;
    // Text fails a tag only when it has no lead byte of that encoding but does have one of the
    // other. EUC bytes B0 A1 have no Shift-JIS lead, since B0 is outside 81-9F and E0-EF, but B0
    // is an EUC byte, so tag 1 answers false.
    if (tag == kSjis) return !(!HasSjisLeadByte(text) && HasEucLeadByte(text));
    if (tag == kEuc) return !(!HasEucLeadByte(text) && HasSjisLeadByte(text));
    return true;
}

bool CJString::MatchesEncoding() const { return IsOfEncoding(c_str(), encoding_); }

bool CJString::IsEucKanjiAt(int pos) const {
    if (pos < 0 || size_t(pos) + 2 > size()) return false;
    const unsigned char b = static_cast<unsigned char>((*this)[pos]);
    // Needs both bytes present; EUC kanji rows lead with B0-F4, and 7-bit JIS with 30-74.
    return encoding_ == kEuc ? InRange(b, 0xB0, 0xF4) : InRange(b, 0x30, 0x74);
}

// Converting first keeps positions valid, because the conversion keeps every byte where it was.
bool CJString::IsKanjiAt(int pos) const { return ToEUC().IsEucKanjiAt(pos); }

bool CJString::IsKanjiAtAnyEncoding(int pos) const {
    return encoding_ == kSjis ? IsKanjiAt(pos) : IsEucKanjiAt(pos);
}

bool CJString::ContainsKanjiEuc() const {
    // Only even positions are tested, one pair per character.
    for (int p = 0; p < GetLength(); p += 2)
        if (IsEucKanjiAt(p)) return true;
    return false;
}

bool CJString::ContainsKanji() const { return ToEUC().ContainsKanjiEuc(); }

bool CJString::HasKanjiRunEuc() const {
    int run = 0;
    // True once three kanji pairs follow each other; any other pair resets the count.
    for (int p = 0; p < GetLength(); p += 2) {
        if (!IsEucKanjiAt(p)) {
            run = 0;
        } else if (++run == 3) {
            return true;
        }
    }
    return false;
}

bool CJString::HasKanjiRun() const { return ToEUC().HasKanjiRunEuc(); }

bool CJString::ContainsKanaChar() const {
    // Hiragana and katakana rows lead with A4 and A5 in EUC-JP, and with 24 and 25 in 7-bit JIS.
    const unsigned char hira = encoding_ == kEuc ? 0xA4 : 0x24;
    const unsigned char kata = encoding_ == kEuc ? 0xA5 : 0x25;
    return PairScan(*this, [&](unsigned char b) { return b == hira || b == kata; });
}

// ToEUC tags its result 3, so the scan uses the EUC row bytes A4/A5.
bool CJString::ContainsKana() const { return ToEUC().ContainsKanaEuc(); }

bool CJString::ContainsKatakanaEuc() const {
    const unsigned char kata = encoding_ == kEuc ? 0xA5 : 0x25;
    return PairScan(*this, [&](unsigned char b) { return b == kata; });
}

bool CJString::ContainsKatakana() const { return ToEUC().ContainsKatakanaEuc(); }

bool CJString::IsAllHiragana() const {
    const unsigned char hira = encoding_ == kEuc ? 0xA4 : 0x24;
    // True for empty text, and for text whose first pair has no bit in common, since the scan then
    // never runs.
    return !PairScan(*this, [&](unsigned char b) { return b != hira; });
}

bool CJString::EndsWithI() const {
    const size_t n = size();
    // Compares the last two bytes with EUC hiragana A4 A4 whatever the tag.
    return n >= 2 && static_cast<unsigned char>((*this)[n - 2]) == 0xA4 &&
           static_cast<unsigned char>((*this)[n - 1]) == 0xA4;
}

bool CJString::HasVerbEnding() const {
    // Looks at the last two bytes before the first NUL; the 24 24 entry ends the table scan.
    const size_t n = CLength(*this);
    if (n < 2) return false;
    const unsigned char a = static_cast<unsigned char>((*this)[n - 2]);
    const unsigned char b = static_cast<unsigned char>((*this)[n - 1]);
    for (const auto& e : kVerbEndings) {
        if (e[0] == 0x24 && e[1] == 0x24) break;
        if (e[0] == a && e[1] == b) return true;
    }
    return false;
}

bool CJString::IsKanjiWithOkurigana() const {
    const int n = GetLength();
    // Example: a kanji pair followed by a hiragana pair gives n = 4, and p stops at 2. Since 2 is
    // not 4, the answer is Right(2).IsAllHiragana(), which is true. An all-kanji text reaches p ==
    // n and answers false.
    if (n <= 2 || !IsKanjiAtAnyEncoding(0)) return false;
    int p = 2;
    while (p + 1 < n && IsKanjiAtAnyEncoding(p)) p += 2;
    if (p == n) return false;
    return Right(n - p).IsAllHiragana();
}
