#pragma once
// Runs a scope with the process in another time zone (TZ set and read again
// by the C library); the entries' day caches follow it both ways.
#include <cstdlib>
#include <ctime>
#include <string>

#include "model/Entry.h"

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (old) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
        InvalidateDayCaches();
    }
    ~ScopedTimeZone() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        InvalidateDayCaches();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};
