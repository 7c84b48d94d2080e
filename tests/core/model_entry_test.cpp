/*
 * Tests CEntry: the state text and its parsing, the escaping of line breaks, the failure
 * percentage, the description, search and copies, and the count of days since the refresh date.
 * Every case runs under a fixed clock set to Noon, which a case moves by writing clock->now. SetUp
 * clears the day caches, so no day cached by another case is used. The day cases compare the
 * cached GetDaysSinceRefresh with CEntry::DaysBetweenUncached across time zones and summer-time
 * changes, count how often a day is computed, and check that a ScopedDayFreeze holds one today.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "model/Entry.h"
#include "tests/support/TestServices.h"
#include "tests/support/TimeZone.h"
#include "tests/core/model_fixture.h"

using modeltest::Noon;

namespace {
// One-byte markers that frame the known count (R) and the unknown count (L) in the state text.
const std::string R = "\xBB", L = "\xAB";

struct EntryTest : ::testing::Test {
    ScopedClock<FixedClock> clock{Noon()};
    // Clears cached days before each case.
    void SetUp() override { InvalidateDayCaches(); }
};
}  // namespace

TEST_F(EntryTest, StateAndTestStateTexts) {
    struct Case {
        int64_t refresh;  // 0: never
        int known, unknown;
        std::string state, testState;
    } cases[] = {
        {0, 0, 0, "0 days   " + R + "0" + R + "   " + L + "0" + L, "Test state: < no data >"},
        {Noon() - 3600, 2, 1, "0 days   " + R + "2" + R + "   " + L + "1" + L,
         "Test state: 0 day   " + R + "2" + R + "   " + L + "1" + L},
        // Yesterday 23:59: one day, singular in both texts.
        {LocalDate(2004, 3, 5) - 60, 1, 0, "1 day   " + R + "1" + R + "   " + L + "0" + L,
         "Test state: 1 day   " + R + "1" + R + "   " + L + "0" + L},
        {Noon() - 3 * 86400, 5, 1, "3 days   " + R + "5" + R + "   " + L + "1" + L,
         "Test state: 3 days   " + R + "5" + R + "   " + L + "1" + L},
        // Tomorrow: a negative count; no success, so no day part in the test state.
        {Noon() + 86400, 0, 4, "-1 days   " + R + "0" + R + "   " + L + "4" + L,
         "Test state: " + R + "0" + R + "   " + L + "4" + L},
    };
    // The state text counts calendar dates, not 24-hour spans: an entry refreshed at 23:59
    // yesterday and read at noon gives 1 day. It writes "day" only for 1. The test state writes
    // its day part only when the known count is above zero, in the singular for 0 and 1, and "< no
    // data >" for the entry that was never refreshed.
    for (const Case& c : cases) {
        CEntry e;
        e.SetRefreshDate(c.refresh);
        e.SetKnownCount(c.known);
        e.SetUnknownCount(c.unknown);
        EXPECT_EQ(e.GetStateText(), c.state);
        EXPECT_EQ(e.GetTestStateText(), c.testState);
        // Attribute index 4 reads as the state text.
        EXPECT_EQ(e.GetAttr(4), c.state);
    }
}

TEST_F(EntryTest, StateTextParsing) {
    struct Case {
        std::string text;
        bool ok;
        int days, known, unknown;
    } cases[] = {
        {"3 days   " + R + "5" + R + "   " + L + "1" + L, true, 3, 5, 1},
        {"1 days " + R + "2" + R + " " + L + "0" + L + " trailing", true, 1, 2, 0},
        {"7 day" + std::string(" ") + R + "0" + R + L + "9" + L, true, 7, 0, 9},
        {"-2 days " + R + "1" + R + " " + L + "1" + L, true, -2, 1, 1},
        {"3 weeks " + R + "5" + R + " " + L + "1" + L, false, 0, 0, 0},
        {"days " + R + "5" + R + " " + L + "1" + L, false, 0, 0, 0},
        {"3 days 5 " + L + "1" + L, false, 0, 0, 0},
        {"3 days " + R + "5" + R + " " + L + "1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    // A state text is a day count, then "day" or "days", then the known count between two R
    // markers and the unknown count between two L markers. Spaces between the parts are optional,
    // and text after the last marker is ignored.
    for (const Case& c : cases) {
        CEntry e;
        e.SetRefreshDate(12345);
        e.SetKnownCount(40);
        e.SetUnknownCount(41);
        // The preset values show which fields a parse writes: a good text sets all three, and a
        // bad one sets none.
        EXPECT_EQ(e.SetAttr(4, c.text), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(e.GetDaysSinceRefresh(), c.days) << c.text;
            // The refresh date is rebuilt as now minus whole days: 3 days gives Noon - 259200.
            EXPECT_EQ(e.GetRefreshDate(), Noon() - int64_t(c.days) * 86400);
            EXPECT_EQ(e.GetKnownCount(), c.known);
            EXPECT_EQ(e.GetUnknownCount(), c.unknown);
        } else {
            // A text that does not parse changes nothing, not even the counts.
            EXPECT_EQ(e.GetRefreshDate(), 12345) << c.text;
            EXPECT_EQ(e.GetKnownCount(), 40);
            EXPECT_EQ(e.GetUnknownCount(), 41);
        }
    }
}

TEST_F(EntryTest, StateTextRoundTripsAndNeverTestedBecomesToday) {
    CEntry e;
    // The text written from 12 days and 3 known answers reads back as the same values.
    e.SetDaysSinceRefresh(12);
    e.SetKnownCount(3);
    CEntry f;
    ASSERT_TRUE(f.SetStateText(e.GetStateText()));
    EXPECT_EQ(f.GetDaysSinceRefresh(), 12);
    EXPECT_EQ(f.GetKnownCount(), 3);
    CEntry never;
    // A never-refreshed entry writes 0 days, which reads back as refreshed now.
    ASSERT_TRUE(f.SetStateText(never.GetStateText()));
    EXPECT_EQ(f.GetRefreshDate(), Noon());
}

TEST_F(EntryTest, EscapingWritesEveryLineBreakAsTwoCarets) {
    struct Case {
        std::string plain, escaped, back;
    } cases[] = {{"a\r\nb", "a^^b", "a\r\nb"},
                 {"\r\n\r\n", "^^^^", "\r\n\r\n"},
                 {"a\nb\r", "a^^b^^", "a\r\nb\r\n"},
                 {"\n\r", "^^^^", "\r\n\r\n"},
                 {"", "", ""}};
    // Each break, whether CR LF, a lone LF or a lone CR, becomes two carets, so LF followed by CR
    // counts as two breaks; unescaping turns each pair of carets into CR LF.
    for (const Case& c : cases) {
        EXPECT_EQ(CEntry::Escape(c.plain), c.escaped);
        EXPECT_EQ(CEntry::Unescape(c.escaped, 1252), c.back);
    }
    // A caret left over after the pairs stays as it is.
    EXPECT_EQ(CEntry::Unescape("^^^", 1252), "\r\n^");
    CEntry e;
    // Index 2 is the third attribute; it holds CR LF, and its escaped getter gives the carets
    // back.
    e.SetAttrUnescaped(2, "x^^y", 1252);
    EXPECT_EQ(e.GetAttr3(), "x\r\ny");
    EXPECT_EQ(e.GetAttr3Escaped(), "x^^y");
}

TEST_F(EntryTest, FailurePercent) {
    struct Case {
        int known, unknown, expected;
    } cases[] = {{0, 0, 100}, {0, 3, 100}, {3, 0, 0}, {1, 1, 50}, {1, 2, 67}, {2, 1, 33}, {3, 1, 25}, {-5, 10, 100}};
    // The percentage is the unknown share rounded to the nearest whole number: 1 known and 2
    // unknown give 66.7, so 67. With no answers at all it is 100, and a negative known count still
    // gives 100.
    for (const Case& c : cases) {
        CEntry e;
        e.SetKnownCount(c.known);
        e.SetUnknownCount(c.unknown);
        EXPECT_EQ(e.GetFailurePercent(), c.expected) << c.known << "/" << c.unknown;
    }
}

TEST_F(EntryTest, QueriesAndCopies) {
    CEntry e(nullptr, 7, 0);
    e.SetAttr1("Haus");
    e.SetAttr2("Hause");
    e.SetAttr3("house");
    e.SetAttr4("note");
    e.SetTypeText("n");
    std::string d;
    // The description is attribute 1, then the reading in parentheses when there is one, then "  -
    // " and attribute 3.
    e.AppendDescription(d);
    EXPECT_EQ(d, "Haus (Hause)  -  house");
    CEntry noReading;
    noReading.SetAttr1("a");
    noReading.SetAttr3("b");
    d.clear();
    noReading.AppendDescription(d);
    EXPECT_EQ(d, "a  -  b");

    // The search is case-sensitive and covers attributes 1 to 3; the empty text matches any entry.
    EXPECT_TRUE(e.ContainsText(""));
    EXPECT_TRUE(e.ContainsText("use"));
    EXPECT_FALSE(e.ContainsText("note"));  // attribute 4 is not searched
    EXPECT_FALSE(e.ContainsText("HAUS"));

    // Copy construction takes the texts and the order 7, but not the type text; HasSameTexts
    // ignores attribute 4.
    CEntry copy(e);
    EXPECT_TRUE(copy.HasSameTexts(e));
    EXPECT_EQ(copy.GetOrder(), 7);
    EXPECT_EQ(copy.GetTypeText(), "");  // the type text is not copied
    copy.SetAttr4("other");
    EXPECT_TRUE(copy.HasSameTexts(e));
    copy.SetAttr2("x");
    EXPECT_FALSE(copy.HasSameTexts(e));

    CEntry target;
    target.SetTypeText("kept");
    // Assignment copies the texts and keeps the target's own type text.
    target = e;
    EXPECT_EQ(target.GetTypeText(), "kept");
    EXPECT_EQ(target.GetAttr1(), "Haus");

    // Indexes out of range read as empty and refuse writes.
    EXPECT_EQ(e.GetAttr(5), "");
    EXPECT_FALSE(e.SetAttr(-1, "x"));
    EXPECT_TRUE(e.IsCommon());
}

// The cached day arithmetic gives what the straightforward computation gives,
// also across daylight-saving changes and as the clock moves over midnight.
TEST_F(EntryTest, CachedDaysEqualStraightforwardComputation) {
    // TZ is saved here and restored at the end, followed by tzset and a cache reset, so later
    // cases see the zone they started with.
    const char* saved = std::getenv("TZ");
    std::string savedTz = saved ? saved : "";
    for (const char* tz : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        // tzset makes the C library read the new zone; the caches are cleared because the days in
        // them were worked out for the old zone.
        setenv("TZ", tz, 1);
        tzset();
        InvalidateDayCaches();
        std::vector<CEntry> entries;
        const int64_t base = LocalDate(2023, 3, 1);
        for (int i = 0; i < 400; ++i) {
            CEntry e;
            // 7919 * 13 = 102947 seconds apart, about 1.19 days, so the times of day vary.
            e.SetRefreshDate(base + int64_t(i) * 7919 * 13);  // about 1.2 days apart, odd hours
            entries.push_back(e);
        }
        // Steps of 3 days and 3607 seconds move now across midnights and through the hours over
        // about 460 days.
        for (int64_t now = base + 86400 * 20; now < base + 86400 * 480; now += 86400 * 3 + 3607) {
            clock->now = now;
            for (const CEntry& e : entries)
                ASSERT_EQ(e.GetDaysSinceRefresh(), CEntry::DaysBetweenUncached(e.GetRefreshDate(), now))
                    << tz << " refresh " << e.GetRefreshDate() << " now " << now;
        }
        // Refresh dates in no particular order, on every hour around the
        // daylight-saving changes of the year.
        std::vector<CEntry> scattered;
        for (int i = 0; i < 24 * 400; ++i) {
            CEntry e;
            // 7919 shares no factor with 9600, so i * 7919 mod 9600 visits every hour index once
            // in scrambled order; adding 0, 1201 or 2402 seconds puts the times off the full hour.
            e.SetRefreshDate(base + int64_t((i * 7919) % (24 * 400)) * 3600 + (i % 3) * 1201);
            scattered.push_back(e);
        }
        // Three nows: one second after day 30 starts, two hours into day 250, and one second short
        // of 400 days after base.
        for (int64_t now : {base + 86400 * 30 + 1, base + 86400 * 250 + 7200, base + 86400 * 399 + 86399}) {
            clock->now = now;
            for (const CEntry& e : scattered)
                ASSERT_EQ(e.GetDaysSinceRefresh(), CEntry::DaysBetweenUncached(e.GetRefreshDate(), now))
                    << tz << " refresh " << e.GetRefreshDate() << " now " << now;
        }
    }
    if (saved)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    // tzset reads the restored zone back in, and the caches drop the days worked out under the
    // test zones.
    tzset();
    InvalidateDayCaches();
}

// Opening a document asks every entry for its day count, in the order the
// file holds them: each distinct day goes through the C library's calendar
// (slow when it re-reads the time-zone file) once, not once per entry.
TEST_F(EntryTest, EachDayIsComputedOnce) {
    const int days = 50;
    std::vector<CEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        CEntry e;
        // 2000 entries fall on 50 distinct days, 1 to 50 days back, at offsets of up to 18000
        // seconds after noon.
        e.SetRefreshDate(Noon() - int64_t((i * 37) % days + 1) * 86400 + (i % 7) * 3000);
        entries.push_back(e);
    }
    const uint64_t before = GetDayComputationCount();
    for (const CEntry& e : entries) EXPECT_GT(e.GetDaysSinceRefresh(), 0);
    // At most one calendar computation per distinct day; the bound allows one more than the 50
    // days.
    EXPECT_LE(GetDayComputationCount() - before, uint64_t(days + 1));
    // After the time zone changed the days are computed afresh.
    InvalidateDayCaches();
    const uint64_t again = GetDayComputationCount();
    for (const CEntry& e : entries) e.GetDaysSinceRefresh();
    EXPECT_GT(GetDayComputationCount(), again);
}

TEST_F(EntryTest, DayFreezeHoldsOneToday) {
    CEntry e;
    e.SetRefreshDate(Noon() - 86400);
    {
        // The freeze fixes today when it starts, so moving the clock three days on still gives 1.
        // A nested freeze keeps the same today, and only after the outer one ends does the count
        // follow the clock to 4.
        ScopedDayFreeze today;
        clock->now = Noon() + 3 * 86400;
        EXPECT_EQ(e.GetDaysSinceRefresh(), 1);
        {
            ScopedDayFreeze nested;
            EXPECT_EQ(e.GetDaysSinceRefresh(), 1);
        }
        EXPECT_EQ(e.GetDaysSinceRefresh(), 1);
    }
    EXPECT_EQ(e.GetDaysSinceRefresh(), 4);
}

namespace {
// The instant the wall clock of the current zone shows at that minute.
int64_t WallClock(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 leaves it to mktime to decide whether summer time applies at that wall-clock time.
    tm.tm_isdst = -1;
    return int64_t(mktime(&tm));
}
}  // namespace

// The day count follows the calendar date on the wall clock, in summer time
// too: the hour after midnight belongs to the new day, and the last hour of
// a summer day to that day.
TEST_F(EntryTest, DaysFollowTheWallClockDateAcrossSummerTime) {
    struct Time {
        int y, mo, d, h, mi;
    };
    struct Case {
        const char* tz;
        Time refreshed, now;
        int days;
    } cases[] = {
        {"Europe/Berlin", {2026, 7, 4, 23, 50}, {2026, 7, 5, 0, 30}, 1},
        {"Europe/Berlin", {2026, 7, 5, 0, 10}, {2026, 7, 5, 23, 30}, 0},
        {"Europe/Berlin", {2026, 7, 5, 0, 10}, {2026, 7, 6, 0, 5}, 1},
        // The night summer time starts (02:00 becomes 03:00), and ends (03:00 becomes 02:00).
        {"Europe/Berlin", {2026, 3, 28, 23, 30}, {2026, 3, 29, 0, 30}, 1},
        {"Europe/Berlin", {2026, 3, 29, 0, 30}, {2026, 3, 29, 23, 30}, 0},
        {"Europe/Berlin", {2026, 3, 29, 3, 30}, {2026, 3, 30, 0, 10}, 1},
        {"Europe/Berlin", {2026, 10, 24, 23, 30}, {2026, 10, 25, 0, 30}, 1},
        {"Europe/Berlin", {2026, 10, 25, 0, 10}, {2026, 10, 25, 23, 50}, 0},
        {"Europe/Berlin", {2026, 10, 25, 23, 50}, {2026, 10, 26, 0, 10}, 1},
        {"Europe/Berlin", {2026, 1, 10, 12, 0}, {2026, 7, 10, 0, 30}, 181},
        {"Europe/Berlin", {2026, 7, 10, 0, 30}, {2026, 1, 10, 12, 0}, -181},
        {"America/New_York", {2026, 7, 4, 23, 50}, {2026, 7, 5, 0, 30}, 1},
        {"America/New_York", {2026, 3, 8, 0, 30}, {2026, 3, 8, 23, 30}, 0},
        {"America/New_York", {2026, 3, 7, 23, 59}, {2026, 3, 8, 3, 1}, 1},
        {"America/New_York", {2026, 11, 1, 0, 30}, {2026, 11, 1, 23, 59}, 0},
        {"America/New_York", {2026, 10, 31, 23, 59}, {2026, 11, 1, 0, 1}, 1},
        {"America/New_York", {2026, 12, 31, 23, 0}, {2027, 7, 1, 0, 30}, 182},
        // Summer time in the south: January; it ends in April and starts in October.
        {"Australia/Sydney", {2026, 1, 4, 23, 50}, {2026, 1, 5, 0, 30}, 1},
        {"Australia/Sydney", {2026, 1, 5, 0, 10}, {2026, 1, 5, 23, 30}, 0},
        {"Australia/Sydney", {2026, 4, 5, 0, 30}, {2026, 4, 5, 23, 30}, 0},
        {"Australia/Sydney", {2026, 4, 4, 23, 30}, {2026, 4, 5, 0, 30}, 1},
        {"Australia/Sydney", {2026, 10, 3, 23, 30}, {2026, 10, 4, 0, 30}, 1},
        {"Australia/Sydney", {2026, 10, 4, 0, 30}, {2026, 10, 4, 23, 30}, 0},
        {"Australia/Sydney", {2026, 6, 30, 12, 0}, {2027, 1, 1, 0, 10}, 185},
    };
    // Worked example: Berlin from 10 January 12:00 to 10 July 00:30 counts dates, 21 + 28 + 31 +
    // 30 + 31 + 30 + 10 = 181, and swapping the two times gives -181.
    for (const Case& c : cases) {
        // Sets the case's zone for this iteration only.
        ScopedTimeZone zone(c.tz);
        const Time& r = c.refreshed;
        const Time& n = c.now;
        const int64_t refreshed = WallClock(r.y, r.mo, r.d, r.h, r.mi);
        const int64_t now = WallClock(n.y, n.mo, n.d, n.h, n.mi);
        const std::string where = std::string(c.tz) + " " + std::to_string(r.mo) + "/" + std::to_string(r.d) +
                                  " " + std::to_string(r.h) + ":" + std::to_string(r.mi) + " to " +
                                  std::to_string(n.mo) + "/" + std::to_string(n.d) + " " + std::to_string(n.h) +
                                  ":" + std::to_string(n.mi);
        // The count through the entry's caches must agree with the uncached one.
        EXPECT_EQ(CEntry::DaysBetweenUncached(refreshed, now), c.days) << where;
        clock->now = now;
        CEntry e;
        e.SetRefreshDate(refreshed);
        EXPECT_EQ(e.GetDaysSinceRefresh(), c.days) << where;
        // Asked again through the day caches, a day (or 23 or 25 hours) later.
        clock->now = now + 86400;
        EXPECT_EQ(e.GetDaysSinceRefresh(), CEntry::DaysBetweenUncached(refreshed, now + 86400)) << where;
    }
}
