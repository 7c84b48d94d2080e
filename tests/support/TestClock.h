#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Clock.h"

// A clock that stands still at the time a test sets.
class FixedClock : public IClock {
public:
    explicit FixedClock(int64_t t = 0) : now(t) {}
    int64_t now;
    int64_t Now() const override { return now; }
};

// Replays a fixed list of values, cycling.
class SequenceRandom : public IRandom15 {
public:
    explicit SequenceRandom(std::vector<int> v) : values(std::move(v)) {}
    std::vector<int> values;
    size_t pos = 0;
    int Next() override {
        if (values.empty()) return 0;
        int v = values[pos % values.size()];
        ++pos;
        return v & 0x7FFF;
    }
};
