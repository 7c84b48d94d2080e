#pragma once

// Bounds of the statistics a stored form, an exchange record or a typed
// state text gives an entry. Real counts and dates lie far inside them; a
// damaged or hand-made file with values beyond them is clamped, so that the
// sums, negations and day arithmetic of the colour modes and the statistics
// cannot overflow. Colour-mode thresholds take the count bound, repeat-advisor
// reserves and the day counts of exchange records and state texts the day
// bound. The entry holds what it is given in the same bounds, so that a saved
// value reads back unchanged.
constexpr long long kStoredCountLimit = 1000000000LL;      // tests of one entry
constexpr long long kStoredDateLimit = 253402300799LL;     // 9999-12-31 23:59:59 UTC (and its negative)
// Days before or after today: inside the date bound for any day up to 2100.
constexpr long long kStoredDaysLimit = (kStoredDateLimit - 4102444800LL) / 86400;

inline int ClampStoredCount(long long v) {
    return int(v < -kStoredCountLimit ? -kStoredCountLimit : v > kStoredCountLimit ? kStoredCountLimit : v);
}
inline long long ClampStoredDate(long long v) {
    return v < -kStoredDateLimit ? -kStoredDateLimit : v > kStoredDateLimit ? kStoredDateLimit : v;
}
inline int ClampStoredDays(long long v) {
    return int(v < -kStoredDaysLimit ? -kStoredDaysLimit : v > kStoredDaysLimit ? kStoredDaysLimit : v);
}
