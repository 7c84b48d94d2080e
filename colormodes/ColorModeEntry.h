#pragma once
// What a colour mode reads of an entry: its test statistics and the level of
// the stack that holds it. The model's entries implement it.

class IColorModeEntry {
public:
    virtual ~IColorModeEntry() = default;
    // Whole days from the refresh date's local midnight to today's.
    virtual int GetDaysSinceRefresh() const = 0;
    virtual int GetKnownCount() const = 0;
    virtual int GetUnknownCount() const = 0;
    // 100 - round(100 K / (K + U)); 100 for an entry never tested.
    virtual int GetFailurePercent() const = 0;
    // The entry's place in the defined order.
    virtual int GetOrder() const = 0;
    // Level 1..5 of the stack holding the entry; 0 when it is in none.
    virtual int GetStackLevel() const = 0;
};
