#pragma once
#include <cstdint>

// Time in seconds since 1970 (UTC). Local calendar arithmetic uses the
// process's time zone (TZ).
class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t Now() const = 0;
};

class SystemClock : public IClock {
public:
    int64_t Now() const override;
};

// Local calendar days. A day is counted by the date the wall clock shows
// (summer time included), numbered from 1 January 1970 (day 0), so days
// between two dates are the difference of their numbers in any zone: one
// whose days have 23 or 25 hours, or whose standard offset changed.
int64_t LocalDayNumber(int64_t t);
// The instant the local clock shows the same time of day as at t, `days`
// calendar days earlier (later for a negative count). A time the clock
// skipped that day (summer time begins) moves forward by the gap; a time it
// showed twice (summer time ends) is its first, summer-time occurrence.
int64_t SameLocalTimeDaysBefore(int64_t t, int64_t days);

// The day number of a calendar date (month 1..12; the proleptic Gregorian
// calendar).
int64_t LocalDayNumberOfDate(int64_t year, int month, int day);
// The first instant of a local day: its midnight, or the end of a gap that
// holds midnight.
int64_t LocalDayStart(int64_t dayNumber);
// The first instant of the local day that contains t.
int64_t LocalMidnight(int64_t t);
// The first instant of a local calendar day (month 1..12).
int64_t LocalDate(int year, int month, int day);

// Random values 0..32767, as the classic run-time generator gives them.
class IRandom15 {
public:
    virtual ~IRandom15() = default;
    virtual int Next() = 0;
    // value * n / 32768: a pick in 0..n-1.
    int Pick(int n) { return int((long long)Next() * n / 32768); }
};

// The classic linear congruential generator (seed * 214013 + 2531011).
class LcgRandom : public IRandom15 {
public:
    explicit LcgRandom(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    int Next() override {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }
private:
    uint32_t state_;
};
