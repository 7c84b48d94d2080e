#include "platform/Clock.h"

#include <ctime>
#include <initializer_list>

int64_t SystemClock::Now() const { return int64_t(std::time(nullptr)); }

namespace {

constexpr int64_t kDay = 86400;
// Longer than any step the zone files hold (a zone that crossed the date
// line went back by a whole day and a few minutes).
constexpr int64_t kLongestStep = 25 * 3600;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

bool LocalFields(int64_t t, std::tm& tm) {
    const time_t tt = time_t(t);
    return localtime_r(&tt, &tm) != nullptr;
}

// Seconds east of UTC that the local clock shows at t.
int64_t OffsetAt(int64_t t) {
    std::tm tm{};
    return LocalFields(t, tm) ? int64_t(tm.tm_gmtoff) : 0;
}

// The wall-clock time of a local calendar date and time as seconds of a day
// count: day number × 86400 + seconds of the day.
int64_t WallOf(const std::tm& tm) {
    return LocalDayNumberOfDate(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday) * kDay + tm.tm_hour * 3600 +
           tm.tm_min * 60 + tm.tm_sec;
}

// t reads `wall` on the local clock with offset o, and no earlier instant
// reads it with a larger offset (the summer-time occurrence of a repeated
// hour comes first, and a zone changes its offset at most once a day).
bool FirstReading(int64_t wall, int64_t o, int64_t& t) {
    t = wall - o;
    return OffsetAt(t) == o && OffsetAt(t - kLongestStep) <= o;
}

// The instant whose local clock reads `wall`; hint is an offset likely in
// force then. A wall time the clock skipped (spring forward) moves forward by
// the gap; one it showed twice (autumn) is taken at its first occurrence.
int64_t InstantOfWall(int64_t wall, int64_t hint) {
    int64_t t = 0;
    if (FirstReading(wall, hint, t)) return t;
    const int64_t second = OffsetAt(wall - hint);
    if (second != hint && FirstReading(wall, second, t)) return t;
    // Every offset in force within a day and a half either side.
    int64_t offsets[8];
    int n = 0;
    auto add = [&](int64_t o) {
        for (int i = 0; i < n; ++i)
            if (offsets[i] == o) return;
        if (n < 8) offsets[n++] = o;
    };
    for (int64_t probe : {wall - 3 * kDay / 2, wall, wall + 3 * kDay / 2}) add(OffsetAt(probe));
    for (int i = 0, k = n; i < k; ++i) add(OffsetAt(wall - offsets[i]));
    bool found = false;
    int64_t best = 0;
    for (int i = 0; i < n; ++i) {
        const int64_t c = wall - offsets[i];
        if (OffsetAt(c) == offsets[i] && (!found || c < best)) {
            best = c;
            found = true;
        }
    }
    if (found) return best;
    // In a gap: read with the offset before the change, the instant lies
    // after it, and the clock there shows the wall time moved by the gap.
    for (int i = 0; i < n; ++i) {
        const int64_t c = wall - offsets[i];
        if (OffsetAt(c) > offsets[i] && (!found || c < best)) {
            best = c;
            found = true;
        }
    }
    return found ? best : wall - OffsetAt(wall);
}

}  // namespace

int64_t LocalDayNumberOfDate(int64_t year, int month, int day) {
    // Months beyond 1..12 carry into the year; days count on linearly.
    year += FloorDiv(month - 1, 12);
    const int64_t m = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
    const int64_t y = year - (m <= 2);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t LocalDayNumber(int64_t t) {
    std::tm tm{};
    if (!LocalFields(t, tm)) return FloorDiv(t, kDay);
    return LocalDayNumberOfDate(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday);
}

int64_t SameLocalTimeDaysBefore(int64_t t, int64_t days) {
    if (days == 0) return t;   // a repeated hour's second occurrence stays itself
    std::tm tm{};
    if (!LocalFields(t, tm)) return t - days * kDay;
    return InstantOfWall(WallOf(tm) - days * kDay, int64_t(tm.tm_gmtoff));
}

int64_t LocalDayStart(int64_t dayNumber) {
    const int64_t wall = dayNumber * kDay;
    return InstantOfWall(wall, OffsetAt(wall));
}

int64_t LocalMidnight(int64_t t) { return LocalDayStart(LocalDayNumber(t)); }

int64_t LocalDate(int year, int month, int day) { return LocalDayStart(LocalDayNumberOfDate(year, month, day)); }
