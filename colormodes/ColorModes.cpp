/*
 * Defines the six colour-mode classes. Each constructor sets the mode's id, texts, unit and band
 * colours. Each class overrides how a raw value is taken from an entry and how a scale position t
 * is turned into text; some also override the range, the initialised test or the value transform.
 * Clone copies the concrete class, so a set can duplicate modes without knowing their type.
 * RefreshDate and RepeatAdvisor add settings that ReadKey parses and WriteKeys writes, and both
 * hand unknown keys to the base class. FormatShortDate builds the short English date used by the
 * absolute date display.
 */
#include "colormodes/ColorModes.h"

#include <ctime>
#include <istream>
#include <ostream>
#include <sstream>

#include "lang/CodePage.h"
#include "lang/VynParameter.h"
#include "platform/Services.h"

namespace {

// The singular suffix is used only for exactly 1: Counted(0, " failure", " failures") gives "0
// failures", and Counted(1, ...) gives "1 failure".
std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

}  // namespace

std::string FormatShortDate(int64_t t) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t tt = time_t(t);
    // tm starts zeroed, so if localtime_r fails the fields stay 0 and the month guard below still
    // picks an entry of kMonths.
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    int mon = (tm.tm_mon >= 0 && tm.tm_mon < 12) ? tm.tm_mon : 0;
    // Keeps the two-digit year non-negative: tm_year 126 gives 26, and a negative year such as -5
    // gives (-5 % 100 + 100) % 100 = 95.
    int yy = ((tm.tm_year + 1900) % 100 + 100) % 100;
    std::snprintf(buf, sizeof buf, "%s %02d, %02d", kMonths[mon], tm.tm_mday, yy);
    return buf;
}

// ---------------------------------------------------------------- RefreshDate

CColorModeRefreshDate::CColorModeRefreshDate()
    : CColorMode(kColorModeRefreshDate, "The darker the color, the older the word.",
                 "Use this mode to keep all your vocabulary up to date.", "Days", false) {
    SetBandColor(kBandOld, 0x000000);
    SetBandColor(kBandNew, 0xB0EAC1);
    SetBandColor(kBandIni, 0xC8C8C8);
    SetBandColor(kBandHil, 0x0000FF);
}

std::unique_ptr<CColorMode> CColorModeRefreshDate::Clone() const {
    return std::make_unique<CColorModeRefreshDate>(*this);
}

int CColorModeRefreshDate::GetValue(const IColorModeEntry& e) const { return e.GetDaysSinceRefresh(); }

std::string CColorModeRefreshDate::FormatValue(double t) const {
    // With a span of 30 days, t = 0.5 gives int(30 * 0.5) = 15 days ago, and t = 0 gives 30.
    int n = int(GetSpan() * (1.0 - t));
    if (relDat_) {
        // Only exactly 1.0 says "today"; span 30 and t = 0.99 give int(0.3) = 0 and so "refreshed
        // 0 days ago".
        if (t == 1.0) return "refreshed today";
        return "refreshed " + std::to_string(n) + " days ago";
    }
    SetRuntimeLocale("C");  // dates are written in the C locale's form
    // Absolute form: the date n days before the clock's current time, at the same local time of
    // day.
    return "refreshed " + FormatShortDate(SameLocalTimeDaysBefore(GetClock().Now(), n));
}

bool CColorModeRefreshDate::ReadKey(const std::string& key, std::istream& in) {
    if (key == "RelDat") {
        int v = 0;
        // Any non-zero number is stored as 1; a failed read leaves relDat_ unchanged, yet the key
        // still counts as handled.
        if (in >> v) relDat_ = v != 0 ? 1 : 0;
        return true;
    }
    return CColorMode::ReadKey(key, in);
}

void CColorModeRefreshDate::WriteKeys(std::ostream& out) const { out << "RelDat " << int(relDat_) << ' '; }

std::string CColorModeRefreshDate::Describe() const {
    std::string s = relDat_ ? "Relative Date Display" : "Absolute Date Display";
    // The suffix appears only when uninitialised entries are not in use.
    if (!GetIniUsed()) s += ", not showing uninitialized entries";
    return s;
}

// --------------------------------------------------------------- SuccessRatio

CColorModeSuccessRatio::CColorModeSuccessRatio()
    : CColorMode(kColorModeSuccessRatio, "The darker the color, the harder the word.",
                 "Use this mode to attack the difficult words, regardless of their last positive test date.",
                 "% Success", true) {
    SetBandColor(kBandOld, 0x070C5A);
    SetBandColor(kBandNew, 0xD2FFFF);
    SetBandColor(kBandIni, 0xC8C8C8);
    SetBandColor(kBandHil, 0x0000FF);
}

std::unique_ptr<CColorMode> CColorModeSuccessRatio::Clone() const {
    return std::make_unique<CColorModeSuccessRatio>(*this);
}

// The range is set to 0..100 whatever the document holds.
void CColorModeSuccessRatio::ComputeRange(const IColorModeDocument&) { SetRange(0, 100); }

int CColorModeSuccessRatio::GetValue(const IColorModeEntry& e) const { return e.GetFailurePercent(); }

std::string CColorModeSuccessRatio::FormatValue(double t) const {
    std::ostringstream s;
    s.precision(3);
    // Precision 3 means three significant digits: start 0, span 100 and t = 0.456 print "45.6%
    // success".
    s << (GetScaleStart() + GetSpan() * t) << "% success";
    return s.str();
}

bool CColorModeSuccessRatio::IsInitialised(const IColorModeEntry& e) const {
    // The counts are added in 64 bits, so two large counts cannot overflow int.
    return int64_t(e.GetKnownCount()) + e.GetUnknownCount() > 0;
}

// Turns the raw failure percentage into success: failure 30 gives 70. The subtraction is done in
// 64 bits before ClampToInt.
int CColorModeSuccessRatio::Transform(int v) const { return ClampToInt(100 - int64_t(v)); }

// --------------------------------------------------------------- FailureCount

CColorModeFailureCount::CColorModeFailureCount()
    : CColorMode(kColorModeFailureCount, "The darker the color, the bigger the (past?) problem.",
                 "Use this mode to track your progress by revisiting your (hopefully) old weak spots.", "Failures",
                 false) {
    SetBandColor(kBandOld, 0x000000);
    SetBandColor(kBandNew, 0xE7CEFF);
    SetBandColor(kBandIni, 0xC8C8C8);
    SetBandColor(kBandHil, 0x0000FF);
}

std::unique_ptr<CColorMode> CColorModeFailureCount::Clone() const {
    return std::make_unique<CColorModeFailureCount>(*this);
}

int CColorModeFailureCount::GetValue(const IColorModeEntry& e) const { return e.GetUnknownCount(); }

std::string CColorModeFailureCount::FormatValue(double t) const {
    // Reads the scale from the far end and rounds to nearest: span 10 and t = 0.25 give int(7.5 +
    // 0.5) = 8 failures.
    int n = int(GetSpan() * (1.0 - t) + 0.5);
    return Counted(n, " failure", " failures");
}

bool CColorModeFailureCount::IsInitialised(const IColorModeEntry& e) const {
    return int64_t(e.GetKnownCount()) + e.GetUnknownCount() != 0;
}

// -------------------------------------------------------------- RepeatAdvisor

CColorModeRepeatAdvisor::CColorModeRepeatAdvisor()
    : CColorMode(kColorModeRepeatAdvisor, "The darker the color, the bigger the recommendation to refresh.",
                 "Use this mode to repeat the difficult words more often than the easy ones.", "Days", true) {
    SetBandColor(kBandOld, 0x000000);
    SetBandColor(kBandNew, 0xFFEBC1);
    SetBandColor(kBandIni, 0xC8C8C8);
    SetBandColor(kBandHil, 0x0080FF);
    // Of the six constructors, only this one switches on the use of the highlight band.
    SetHilUsed(1);
}

std::unique_ptr<CColorMode> CColorModeRepeatAdvisor::Clone() const {
    return std::make_unique<CColorModeRepeatAdvisor>(*this);
}

int CColorModeRepeatAdvisor::GroupOf(int level, int failurePercent) const {
    if (group_ == kRepAdvGroupPromotionLevel) {
        // Levels 1..5 map to groups 0..4; level 0 (no stack) and any level out of range fall into
        // group 0.
        int g = level - 1;
        return (g >= 0 && g < 5) ? g : 0;
    }
    if (group_ == kRepAdvGroupSuccessRatio) {
        // Success is capped at 99 and split in steps of 20: failure 10 gives 90 and group 4,
        // failure 0 gives 99 and group 4, failure 100 gives group 0, and failure above 100 gives
        // group 0.
        int s = 100 - failurePercent;
        if (s > 99) s = 99;
        int g = s / 20;
        return (g >= 0 && g < 5) ? g : 0;
    }
    return 0;
}

int CColorModeRepeatAdvisor::ValueOf(int daysSinceRefresh, int level, int failurePercent) const {
    // With the default reserves {1, 3, 5, 10, 20}, an entry at level 3 (group 2) refreshed 8 days
    // ago gives 8 - 5 = 3, i.e. three days overdue.
    return ClampToInt(int64_t(daysSinceRefresh) - reserves_[size_t(GroupOf(level, failurePercent))]);
}

int CColorModeRepeatAdvisor::GetValue(const IColorModeEntry& e) const {
    // Only the datum the active grouping needs is fetched; the other argument keeps its default,
    // which GroupOf ignores.
    int level = 0, failure = 100;
    if (group_ == kRepAdvGroupPromotionLevel) {
        level = e.GetStackLevel();
    } else if (group_ == kRepAdvGroupSuccessRatio) {
        failure = e.GetFailurePercent();
    }
    return ValueOf(e.GetDaysSinceRefresh(), level, failure);
}

std::string CColorModeRepeatAdvisor::FormatValue(double t) const {
    // Rounds to nearest: span 20 and t = 0.5 give 10 days reserve.
    int n = int(t * GetSpan() + 0.5);
    return Counted(n, " day reserve", " days reserve");
}

bool CColorModeRepeatAdvisor::ReadKey(const std::string& key, std::istream& in) {
    if (key == "RepAdvGr") {
        int v = 0;
        if (in >> v) group_ = v;
        return true;
    }
    if (key == "RepAdvRes") {
        // Reads into a scratch array and commits only when all five numbers parse, so a short or
        // broken list leaves the old reserves in place; the key still counts as handled.
        std::array<int, 5> r{};
        for (int& v : r)
            if (!(in >> v)) return true;
        reserves_ = r;
        return true;
    }
    return CColorMode::ReadKey(key, in);
}

void CColorModeRepeatAdvisor::WriteKeys(std::ostream& out) const {
    // Writes "RepAdvGr g RepAdvRes r0 r1 r2 r3 r4 ", the layout ReadKey parses.
    out << "RepAdvGr " << group_ << " RepAdvRes ";
    for (int v : reserves_) out << v << ' ';
}

std::string CColorModeRepeatAdvisor::Describe() const {
    std::string name;
    if (VynItemTable<RepAdvGroupNames>::HasId(group_))
        name = GetRepeatAdvisorGroupName(group_);
    else
        name = "Group " + std::to_string(group_);  // only a damaged file brings such an id
    // With the default reserves the result ends in " (1, 3, 5, 10, 20 days reserves)".
    std::string s = name + " (";
    for (size_t i = 0; i < reserves_.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(reserves_[i]);
    }
    return s + " days reserves)";
}

// out must hold at least five ints; SetReserves reads five from in in the same way.
void CColorModeRepeatAdvisor::GetReserves(int out[5]) const {
    for (size_t i = 0; i < 5; ++i) out[i] = reserves_[i];
}

void CColorModeRepeatAdvisor::SetReserves(const int in[5]) {
    for (size_t i = 0; i < 5; ++i) reserves_[i] = in[i];
}

// --------------------------------------------------------------- SuccessCount

CColorModeSuccessCount::CColorModeSuccessCount()
    : CColorMode(kColorModeSuccessCount, "The darker the color, the fewer successes.",
                 "Use this mode to find the entries with few positive tests.", "Successes", true) {
    SetBandColor(kBandOld, 0x000000);
    SetBandColor(kBandNew, 0xFFDDDD);
    SetBandColor(kBandIni, 0xC8C8C8);
    SetBandColor(kBandHil, 0x0000FF);
}

std::unique_ptr<CColorMode> CColorModeSuccessCount::Clone() const {
    return std::make_unique<CColorModeSuccessCount>(*this);
}

// Negated so that more successes give a smaller raw value; the negation is done in 64 bits before
// ClampToInt.
int CColorModeSuccessCount::GetValue(const IColorModeEntry& e) const { return ClampToInt(-int64_t(e.GetKnownCount())); }

std::string CColorModeSuccessCount::FormatValue(double t) const {
    // Start 2, span 8 and t = 0.5 give int(2 + 4 + 0.5) = 6 successes.
    int n = int(GetScaleStart() + t * GetSpan() + 0.5);
    return Counted(n, " success", " successes");
}

bool CColorModeSuccessCount::IsInitialised(const IColorModeEntry& e) const {
    return int64_t(e.GetKnownCount()) + e.GetUnknownCount() != 0;
}

// --------------------------------------------------------------- DefinedOrder

CColorModeDefinedOrder::CColorModeDefinedOrder()
    : CColorMode(kColorModeDefinedOrder, "The darker the color, the earlier the word.",
                 "Use this mode to attack the words in the defined order.", "Card #", true) {
    SetBandColor(kBandOld, 0x804000);
    SetBandColor(kBandNew, 0xC6FFFF);
    SetBandColor(kBandIni, 0xC8C8C8);
    SetBandColor(kBandHil, 0x0000FF);
}

std::unique_ptr<CColorMode> CColorModeDefinedOrder::Clone() const {
    return std::make_unique<CColorModeDefinedOrder>(*this);
}

// The range runs from 1 to the document's entry count and is taken again from doc on every
// recompute.
void CColorModeDefinedOrder::ComputeRange(const IColorModeDocument& doc) { SetRange(1, doc.GetEntryCount()); }

// Order 7 gives raw value -7, and Transform turns it back into 7.
int CColorModeDefinedOrder::GetValue(const IColorModeEntry& e) const { return ClampToInt(-int64_t(e.GetOrder())); }

std::string CColorModeDefinedOrder::FormatValue(double t) const {
    return "Card # " + std::to_string(int64_t(t) * (int64_t(GetRangeEnd()) - 1) + GetScaleStart());
}

// Returns true for any entry, so under this mode no entry counts as uninitialised.
bool CColorModeDefinedOrder::IsInitialised(const IColorModeEntry&) const { return true; }

int CColorModeDefinedOrder::Transform(int v) const { return -v; }
