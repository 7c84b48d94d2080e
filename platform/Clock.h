#pragma once
#include <cstdint>

// Time in seconds since 1970 (UTC). Local calendar arithmetic uses the
// process's time zone (TZ), as standard time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t Now() const = 0;
};

class SystemClock : public IClock {
public:
    int64_t Now() const override;
};

// The midnight of the local calendar day that contains t (the date the wall
// clock shows, summer time included), built as standard time: midnights of
// two days always lie whole days of 86400 s apart.
int64_t LocalMidnight(int64_t t);
// Local midnight of a calendar day (month 1..12).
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
