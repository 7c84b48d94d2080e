#include "platform/Clock.h"

#include <ctime>

int64_t SystemClock::Now() const { return int64_t(std::time(nullptr)); }

int64_t LocalMidnight(int64_t t) {
    time_t tt = time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The calendar date the clock on the wall shows (summer time included);
    // only its midnight is taken as standard time.
    return LocalDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int64_t LocalDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = 0;
    return int64_t(mktime(&tm));
}
