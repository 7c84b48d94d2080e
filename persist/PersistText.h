#pragma once
#include <string>

// Text conversions of the stored forms. 8-bit texts are in a code page (0 is
// the installation's ANSI code page); the XML library holds UTF-8; the
// container and the card attributes are UTF-16. Conversions never fail on
// content: bad bytes become U+FFFD, unmappable characters '?'.

// UTF-16 <-> UTF-8 (a lone surrogate or a bad UTF-8 sequence becomes U+FFFD).
std::string PersistUtf16ToUtf8(const std::u16string& s);
std::u16string PersistUtf8ToUtf16(const char* s, size_t n);

// 8-bit text in a code page <-> UTF-16 / UTF-8. Pure ASCII passes through
// without touching the code-page layer.
std::u16string CodePageToUtf16(const std::string& s, int codePage);
std::string Utf16ToCodePage(const std::u16string& s, int codePage);
std::string CodePageToUtf8Text(const std::string& s, int codePage);
std::string Utf8ToCodePageText(const char* s, int codePage);

// The code page of a character set (0 for a character set without one).
int PersistCodePageOfCharset(int charset);

// Bounds of the statistics a stored form or an exchange record gives an
// entry. Real counts and dates lie far inside them; a damaged or hand-made
// file with values beyond them is clamped, so that the sums, negations and
// day arithmetic of the colour modes and the statistics cannot overflow.
// Colour-mode thresholds take the count bound, repeat-advisor reserves and
// the exchange record's day count the day bound.
constexpr long long kStoredCountLimit = 1000000000LL;      // tests of one entry
constexpr long long kStoredDateLimit = 253402300799LL;     // 9999-12-31 23:59:59 UTC (and its negative)
constexpr long long kStoredDaysLimit = kStoredDateLimit / 86400;

inline int ClampStoredCount(long long v) {
    return int(v < -kStoredCountLimit ? -kStoredCountLimit : v > kStoredCountLimit ? kStoredCountLimit : v);
}
inline long long ClampStoredDate(long long v) {
    return v < -kStoredDateLimit ? -kStoredDateLimit : v > kStoredDateLimit ? kStoredDateLimit : v;
}
inline int ClampStoredDays(long long v) {
    return int(v < -kStoredDaysLimit ? -kStoredDaysLimit : v > kStoredDaysLimit ? kStoredDaysLimit : v);
}
