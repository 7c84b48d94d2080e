#include "model/Entry.h"

#include <climits>
#include <sstream>
#include <unordered_map>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/TextWalk.h"
#include "model/DocumentData.h"
#include "model/Stack.h"
#include "model/StoredBounds.h"
#include "platform/Services.h"

namespace {

const char kRight = char(0xBB);  // right-pointing double angle quotation mark
const char kLeft = char(0xAB);   // left-pointing double angle quotation mark

// A local calendar day: the instants [from, to) all have the day number `day`.
struct DayInterval {
    int64_t from = 1, to = 0, day = 0;
    unsigned generation = 0;
    bool Holds(int64_t t, unsigned gen) const { return generation == gen && t >= from && t < to; }
};

unsigned g_dayGeneration = 1;
uint64_t g_dayComputations = 0;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Every whole day computed so far (this time zone), keyed by the number of
// days since the first instant of the first day computed. A day that starts
// at another phase (summer time, or the zone's standard offset changed in
// between) is stored under the key of each instant that missed, so it costs
// at most two computations. Every hit is checked against its interval, so a
// lookup never gives a day the straightforward computation would not.
class DayTable {
public:
    const DayInterval* Find(int64_t t) {
        if (generation_ != g_dayGeneration) return nullptr;
        auto it = days_.find(Key(t));
        return it != days_.end() && it->second.Holds(t, g_dayGeneration) ? &it->second : nullptr;
    }
    void Add(int64_t t, const DayInterval& day) {
        if (generation_ != g_dayGeneration || days_.size() >= kMostDays) {
            days_.clear();
            generation_ = g_dayGeneration;
            phase_ = day.from - FloorDiv(day.from, 86400) * 86400;
        }
        days_[Key(t)] = day;
    }

private:
    static constexpr size_t kMostDays = 1 << 16;
    int64_t Key(int64_t t) const { return FloorDiv(t - phase_, 86400); }
    std::unordered_map<int64_t, DayInterval> days_;
    unsigned generation_ = 0;
    int64_t phase_ = 0;
};

DayTable g_days;

// Looks the day of t up through the given one-interval cache, then the table
// of days; computes it (a few calendar calls) only for a new day.
int64_t CachedDay(DayInterval& cache, int64_t t) {
    if (cache.Holds(t, g_dayGeneration)) return cache.day;
    if (const DayInterval* day = g_days.Find(t)) {
        cache = *day;
        return cache.day;
    }
    ++g_dayComputations;
    const int64_t number = LocalDayNumber(t);
    cache.generation = g_dayGeneration;
    cache.day = number;
    // The day is cached as a whole when its first and last instants (23 or
    // 25 hours apart on a change of summer time) have its date; otherwise
    // just this instant.
    const int64_t from = LocalDayStart(number), to = LocalDayStart(number + 1);
    if (from <= t && t < to && LocalDayNumber(from) == number && LocalDayNumber(to - 1) == number) {
        cache.from = from;
        cache.to = to;
        g_days.Add(t, cache);
    } else {
        cache.from = t;
        cache.to = t + 1;
    }
    return number;
}

DayInterval g_today;
DayInterval g_lastRefreshDay;

}  // namespace

static bool g_frozen = false;
static int64_t g_frozenToday = 0;

void InvalidateDayCaches() { ++g_dayGeneration; }

uint64_t GetDayComputationCount() { return g_dayComputations; }

int64_t TodayLocalDay() {
    if (g_frozen) return g_frozenToday;
    return CachedDay(g_today, GetClock().Now());
}

ScopedDayFreeze::ScopedDayFreeze() : previous_(g_frozenToday), wasFrozen_(g_frozen) {
    if (!g_frozen) g_frozenToday = CachedDay(g_today, GetClock().Now());
    g_frozen = true;
}

ScopedDayFreeze::~ScopedDayFreeze() {
    g_frozen = wasFrozen_;
    g_frozenToday = previous_;
}

CEntry::CEntry(CStack* owner, int id, int kind) : owner_(owner), id_(id), kind_(kind) {}

const std::string& CEntry::GetTypeText() const {
    static const std::string empty;
    return typeText_ ? *typeText_ : empty;
}

void CEntry::SetTypeText(const std::string& t) {
    if (typeText_)
        *typeText_ = t;
    else if (!t.empty())
        typeText_ = std::make_unique<std::string>(t);
}

CEntry::CEntry(const CEntry& o)
    : owner_(o.owner_),
      refreshDate_(o.refreshDate_),
      refreshDay_(o.refreshDay_),
      dayGeneration_(o.dayGeneration_),
      dayValid_(o.dayValid_),
      common_(o.common_),
      known_(o.known_),
      unknown_(o.unknown_),
      id_(o.id_),
      kind_(o.kind_) {
    for (int i = 0; i < 4; ++i) attr_[i] = o.attr_[i];
}

CEntry& CEntry::operator=(const CEntry& o) {
    if (this == &o) return *this;
    kind_ = o.kind_;
    for (int i = 0; i < 4; ++i) attr_[i] = o.attr_[i];
    id_ = o.id_;
    common_ = o.common_;
    owner_ = o.owner_;
    refreshDate_ = o.refreshDate_;
    known_ = o.known_;
    unknown_ = o.unknown_;
    refreshDay_ = o.refreshDay_;
    dayValid_ = o.dayValid_;
    dayGeneration_ = o.dayGeneration_;
    return *this;
}

std::string CEntry::GetAttr(int index) const {
    if (index >= 0 && index < 4) return attr_[index];
    if (index == 4) return GetStateText();
    return std::string();
}

bool CEntry::SetAttr(int index, const std::string& text) {
    if (index >= 0 && index < 4) {
        attr_[index] = text;
        return true;
    }
    if (index == 4) return SetStateText(text);
    return false;
}

std::string CEntry::Escape(const std::string& text) {
    // CR and LF are never part of a double-byte character: the bytes can be
    // looked at one by one. The text keeps its length but for a lone CR or
    // LF, which becomes the two carets of a line break.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "^^";
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += "^^";
        } else {
            out += c;
        }
    }
    return out;
}

std::string CEntry::Unescape(const std::string& text, int codePage) {
    const CTextWalk walk(codePage);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t next = walk.Next(text, i);
        if (next == i + 1 && text[i] == '^' && i + 1 < text.size() && text[i + 1] == '^') {
            out += "\r\n";
            i += 2;
        } else {
            out.append(text, i, next - i);
            i = next;
        }
    }
    return out;
}

void CEntry::SetRefreshDate(int64_t t) {
    refreshDate_ = t;
    dayValid_ = false;
}

void CEntry::SetRefreshDateNow() { SetRefreshDate(GetClock().Now()); }

int CEntry::DaysBetweenUncached(int64_t refreshDate, int64_t now) {
    if (refreshDate == 0) return 0;
    return int(LocalDayNumber(now) - LocalDayNumber(refreshDate));
}

int CEntry::GetDaysSinceRefresh() const {
    if (refreshDate_ == 0) return 0;
    if (!dayValid_ || dayGeneration_ != g_dayGeneration) {
        refreshDay_ = CachedDay(g_lastRefreshDay, refreshDate_);
        dayValid_ = true;
        dayGeneration_ = g_dayGeneration;
    }
    return int(TodayLocalDay() - refreshDay_);
}

void CEntry::SetDaysSinceRefresh(int days) {
    // Held where the readers hold stored dates: the date written is the date read.
    SetRefreshDate(ClampStoredDate(SameLocalTimeDaysBefore(GetClock().Now(), ClampStoredDays(days))));
}

void CEntry::CopyStatistics(const CEntry& from) {
    SetRefreshDate(from.refreshDate_);
    known_ = from.known_;
    unknown_ = from.unknown_;
}

namespace {
// "»3»   «1«": the known and unknown counts between their arrows.
void AppendCounts(std::string& s, int known, int unknown) {
    s += kRight;
    s += std::to_string(known);
    s += kRight;
    s += "   ";
    s += kLeft;
    s += std::to_string(unknown);
    s += kLeft;
}
}  // namespace

std::string CEntry::GetStateText() const {
    int d = GetDaysSinceRefresh();
    std::string s = std::to_string(d);
    s += d == 1 ? " day" : " days";
    s += "   ";
    AppendCounts(s, known_, unknown_);
    return s;
}

bool CEntry::SetStateText(const std::string& text) {
    std::istringstream in(text);
    int days = 0, known = 0, unknown = 0;
    std::string word;
    char c = 0;
    if (!(in >> days)) return false;
    if (!(in >> word) || (word != "day" && word != "days")) return false;
    if (!(in >> c) || c != kRight) return false;
    if (!(in >> known)) return false;
    if (!(in >> c) || c != kRight) return false;
    if (!(in >> c) || c != kLeft) return false;
    if (!(in >> unknown)) return false;
    if (!(in >> c) || c != kLeft) return false;
    known_ = ClampStoredCount(known);
    unknown_ = ClampStoredCount(unknown);
    SetDaysSinceRefresh(days);
    return true;
}

std::string CEntry::GetTestStateText() const {
    std::string s = "Test state: ";
    auto counts = [&] { AppendCounts(s, known_, unknown_); };
    if (known_ >= 1) {
        int d = GetDaysSinceRefresh();
        s += std::to_string(d);
        s += d <= 1 ? " day   " : " days   ";
        counts();
    } else if (unknown_ >= 1) {
        counts();
    } else {
        s += "< no data >";
    }
    return s;
}

int CEntry::GetStackLevel() const { return owner_ ? owner_->GetLevel() : 0; }

int CEntry::GetFailurePercent() const {
    double sum = double(known_) + double(unknown_);
    if (sum == 0) return 100;
    double v = 100.0 * double(known_) / sum + 0.5;
    long long success = (long long)v;
    // Counts from a damaged file may be negative; keep the result a percentage.
    if (success < 0) success = 0;
    if (success > 100) success = 100;
    return int(100 - success);
}

namespace {
// Whether text occurs in hay starting and ending on character boundaries of
// the code page: in a double-byte page a plain byte search can match from the
// trail byte of one character into the next.
bool ContainsOnBoundaries(const std::string& hay, const std::string& text, int codePage) {
    const CTextWalk walk(codePage);
    // The pattern must itself be whole characters (no lead byte at its end).
    for (size_t i = 0; i < text.size(); i = walk.Next(text, i))
        if (i + 1 == text.size() && walk.IsLeadByte(static_cast<unsigned char>(text[i]))) return false;
    return walk.Find(hay, text) != std::string::npos;
}
}  // namespace

FindPattern FindPattern::FromUtf8(const CDocumentData& doc, const std::string& utf8) {
    FindPattern p;
    for (int i = 0; i < 3; ++i) {
        const int codePage = CodePageOfCharset(doc.GetAttributeCharset(i));
        p.held[i] = CanStoreAttributeText(utf8, codePage, &p.text[i]);
        p.codePage[i] = ResolveCodePage(codePage);
    }
    p.codePagesKnown = true;
    return p;
}

bool CEntry::ContainsText(const FindPattern& pattern) const {
    const CDocumentData* doc = owner_ ? owner_->GetDocData() : nullptr;
    for (int i = 0; i < 3; ++i) {
        if (!pattern.held[i]) continue;
        if (pattern.text[i].empty()) return true;
        const int codePage = pattern.codePagesKnown ? pattern.codePage[i]
                             : doc                  ? CodePageOfCharset(doc->GetAttributeCharset(i))
                                                    : 0;
        if (ContainsOnBoundaries(attr_[i], pattern.text[i], codePage)) return true;
    }
    return false;
}

bool CEntry::HasSameTexts(const CEntry& other) const {
    return attr_[0] == other.attr_[0] && attr_[2] == other.attr_[2] && attr_[1] == other.attr_[1];
}

void CEntry::AppendDescription(std::string& out) const {
    out += attr_[0];
    if (!attr_[1].empty()) {
        out += " (";
        out += attr_[1];
        out += ")";
    }
    out += "  -  ";
    out += attr_[2];
}
