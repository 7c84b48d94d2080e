#pragma once
// The six colour modes.

#include <array>

#include "colormodes/ColorMode.h"

// 101: age of the refresh date in days; the oldest entries are darkest.
class CColorModeRefreshDate : public CColorMode {
public:
    CColorModeRefreshDate();
    CColorModeRefreshDate(const CColorModeRefreshDate&) = default;
    std::unique_ptr<CColorMode> Clone() const override;

    int GetValue(const IColorModeEntry& e) const override;
    std::string FormatValue(double t) const override;
    bool ReadKey(const std::string& key, std::istream& in) override;
    void WriteKeys(std::ostream& out) const override;
    std::string Describe() const override;

    // "RelDat": scale texts in days (set) or as calendar dates (clear).
    uint8_t GetRelativeDate() const { return relDat_; }
    void SetRelativeDate(uint8_t v) { relDat_ = v; }
    // The length of the scale in days (GetSpan), the age "Set to oldest
    // date" gives.
    int GetOldestAge() const { return GetSpan(); }

private:
    uint8_t relDat_ = 1;
};

// 102: success percentage, ascending, fixed range (0, 100).
class CColorModeSuccessRatio : public CColorMode {
public:
    CColorModeSuccessRatio();
    CColorModeSuccessRatio(const CColorModeSuccessRatio&) = default;
    std::unique_ptr<CColorMode> Clone() const override;

    void ComputeRange(const IColorModeDocument& doc) override;
    // The failure percentage.
    int GetValue(const IColorModeEntry& e) const override;
    std::string FormatValue(double t) const override;
    // Tested at all: successes + failures > 0.
    bool IsInitialised(const IColorModeEntry& e) const override;
    // 100 - v: the success percentage.
    int Transform(int v) const override;
};

// 103: failure count.
class CColorModeFailureCount : public CColorMode {
public:
    CColorModeFailureCount();
    CColorModeFailureCount(const CColorModeFailureCount&) = default;
    std::unique_ptr<CColorMode> Clone() const override;

    int GetValue(const IColorModeEntry& e) const override;
    std::string FormatValue(double t) const override;
    bool IsInitialised(const IColorModeEntry& e) const override;
};

// 104: days overdue = days since the refresh date - the reserve of the
// entry's group; shown as days of reserve left; highlighted when overdue.
class CColorModeRepeatAdvisor : public CColorMode {
public:
    CColorModeRepeatAdvisor();
    CColorModeRepeatAdvisor(const CColorModeRepeatAdvisor&) = default;
    std::unique_ptr<CColorMode> Clone() const override;

    int GetValue(const IColorModeEntry& e) const override;
    std::string FormatValue(double t) const override;
    bool ReadKey(const std::string& key, std::istream& in) override;
    void WriteKeys(std::ostream& out) const override;
    std::string Describe() const override;

    // Grouping id: 101 promotion level, 102 success ratio (stored unchecked;
    // any other id puts every entry into group 0).
    int GetGroup() const { return group_; }
    void SetGroup(int id) { group_ = id; }
    void GetReserves(int out[5]) const;
    void SetReserves(const int in[5]);
    const std::array<int, 5>& Reserves() const { return reserves_; }

    // The group 0..4 of an entry at stack level 1..5 (0: no stack) with that
    // failure percentage, under this mode's grouping.
    int GroupOf(int level, int failurePercent) const;
    // The raw value from its parts.
    int ValueOf(int daysSinceRefresh, int level, int failurePercent) const;

private:
    int group_ = kRepAdvGroupPromotionLevel;
    std::array<int, 5> reserves_ = {1, 3, 5, 10, 20};
};

// 105: success count (raw value -successes), ascending.
class CColorModeSuccessCount : public CColorMode {
public:
    CColorModeSuccessCount();
    CColorModeSuccessCount(const CColorModeSuccessCount&) = default;
    std::unique_ptr<CColorMode> Clone() const override;

    int GetValue(const IColorModeEntry& e) const override;
    std::string FormatValue(double t) const override;
    bool IsInitialised(const IColorModeEntry& e) const override;
};

// 106: the defined order (raw value -ID), range (1, entry count).
class CColorModeDefinedOrder : public CColorMode {
public:
    CColorModeDefinedOrder();
    CColorModeDefinedOrder(const CColorModeDefinedOrder&) = default;
    std::unique_ptr<CColorMode> Clone() const override;

    void ComputeRange(const IColorModeDocument& doc) override;
    int GetValue(const IColorModeEntry& e) const override;
    std::string FormatValue(double t) const override;
    // Always initialised.
    bool IsInitialised(const IColorModeEntry& e) const override;
    int Transform(int v) const override;
};

// "%b %d, %y" with English month names, whatever the process locale
// ("Dec 04, 26").
std::string FormatShortDate(int64_t t);
