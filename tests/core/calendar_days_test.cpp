// Days since a refresh and the dates "N days ago" count calendar days of the
// local wall clock, in zones with summer time and in zones whose standard
// offset changed: every road that turns a date into days or days into a date
// (the entry's day count, its state text, the exchange records of copy and
// paste, the statistics boxes, the refresh-date legend) gives the calendar's
// answer, and a state text reads back to the same days.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cmds_fixture.h"
#include "colormodes/ColorModes.h"
#include "commands/SelectionCommands.h"
#include "commands/StackCommands.h"
#include "persist/ImportExportFilter.h"
#include "platform/Clock.h"
#include "tests/support/TimeZone.h"

using namespace cmdstest;

namespace {

struct Wall {
    int y, mo, d, h, mi;
};

// The instant the zone's wall clock shows (a time it shows once).
int64_t At(const Wall& w) {
    std::tm tm{};
    tm.tm_year = w.y - 1900;
    tm.tm_mon = w.mo - 1;
    tm.tm_mday = w.d;
    tm.tm_hour = w.h;
    tm.tm_min = w.mi;
    tm.tm_isdst = -1;
    return int64_t(mktime(&tm));
}

std::tm Shown(int64_t t) {
    const time_t tt = time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

// The calendar's own answer: the date `days` days before the date on the
// wall clock at t, counted without any time zone.
std::chrono::year_month_day DateBefore(int64_t t, int days) {
    const std::tm tm = Shown(t);
    const std::chrono::sys_days day{std::chrono::year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday};
    return std::chrono::year_month_day{day - std::chrono::days{days}};
}

std::chrono::year_month_day DateOf(int64_t t) { return DateBefore(t, 0); }

std::string DayMonthYear(int y, int mo, int d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, mo, y);
    return buf;
}

std::string Where(const char* tz, const Wall& now, int days) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s at %04d-%02d-%02d %02d:%02d, %d days", tz, now.y, now.mo, now.d, now.h, now.mi,
                  days);
    return buf;
}

class CalendarDays : public CmdsTest {
protected:
    Doc doc;
    CLesson* lesson = doc.AddLesson("Days");
};

}  // namespace

// One row: a zone, the clock, a refresh date `days` calendar days back (at
// noon), and what the statistics boxes and the refresh-date legend write for
// that many days.
TEST_F(CalendarDays, EveryRoadCountsCalendarDays) {
    struct Row {
        const char* tz;
        Wall now;
        int days;
        int y, mo, d;             // the refresh date
        const char* shortDate;    // the legend's form of it
    } rows[] = {
        // Around the night summer time begins in Berlin (29 March 2026, 23 hours) ...
        {"Europe/Berlin", {2026, 3, 28, 0, 30}, 1, 2026, 3, 27, "Mar 27, 26"},
        {"Europe/Berlin", {2026, 3, 28, 23, 30}, 1, 2026, 3, 27, "Mar 27, 26"},
        {"Europe/Berlin", {2026, 3, 29, 0, 30}, 1, 2026, 3, 28, "Mar 28, 26"},
        {"Europe/Berlin", {2026, 3, 29, 23, 30}, 1, 2026, 3, 28, "Mar 28, 26"},
        {"Europe/Berlin", {2026, 3, 30, 0, 30}, 1, 2026, 3, 29, "Mar 29, 26"},
        {"Europe/Berlin", {2026, 3, 30, 0, 30}, 10, 2026, 3, 20, "Mar 20, 26"},
        {"Europe/Berlin", {2026, 3, 30, 23, 30}, 2, 2026, 3, 28, "Mar 28, 26"},
        {"Europe/Berlin", {2026, 4, 5, 0, 30}, 10, 2026, 3, 26, "Mar 26, 26"},
        // ... and ends (25 October 2026, 25 hours).
        {"Europe/Berlin", {2026, 10, 24, 0, 30}, 1, 2026, 10, 23, "Oct 23, 26"},
        {"Europe/Berlin", {2026, 10, 24, 23, 30}, 1, 2026, 10, 23, "Oct 23, 26"},
        {"Europe/Berlin", {2026, 10, 25, 0, 30}, 1, 2026, 10, 24, "Oct 24, 26"},
        {"Europe/Berlin", {2026, 10, 25, 23, 30}, 1, 2026, 10, 24, "Oct 24, 26"},
        {"Europe/Berlin", {2026, 10, 26, 0, 30}, 2, 2026, 10, 24, "Oct 24, 26"},
        {"Europe/Berlin", {2026, 10, 26, 23, 30}, 1, 2026, 10, 25, "Oct 25, 26"},
        {"Europe/Berlin", {2026, 11, 5, 23, 30}, 20, 2026, 10, 16, "Oct 16, 26"},
        // Standard offset -4:30 until May 2016, then -4.
        {"America/Caracas", {2026, 12, 17, 12, 0}, 4217, 2015, 6, 1, "Jun 01, 15"},
        {"America/Caracas", {2026, 12, 17, 0, 30}, 4217, 2015, 6, 1, "Jun 01, 15"},
        {"America/Caracas", {2026, 12, 17, 23, 30}, 4217, 2015, 6, 1, "Jun 01, 15"},
        // -10:40 until 1979, -10 until 1994 (whose 31 December it skipped), then +14.
        {"Pacific/Kiritimati", {2026, 12, 17, 12, 0}, 18827, 1975, 6, 1, "Jun 01, 75"},
        {"Pacific/Kiritimati", {2026, 12, 17, 0, 30}, 18827, 1975, 6, 1, "Jun 01, 75"},
        {"Pacific/Kiritimati", {2026, 12, 17, 23, 30}, 18827, 1975, 6, 1, "Jun 01, 75"},
        {"Asia/Tokyo", {2026, 3, 30, 0, 30}, 1, 2026, 3, 29, "Mar 29, 26"},
        {"Asia/Tokyo", {2026, 12, 17, 23, 30}, 4217, 2015, 6, 1, "Jun 01, 15"},
        {"UTC", {2026, 3, 30, 0, 30}, 10, 2026, 3, 20, "Mar 20, 26"},
        {"UTC", {2026, 12, 17, 12, 0}, 18827, 1975, 6, 1, "Jun 01, 75"},
    };
    CStack* stack = lesson->GetStack(1);
    for (const Row& row : rows) {
        const std::string where = Where(row.tz, row.now, row.days);
        SCOPED_TRACE(where);
        ScopedTimeZone zone(row.tz);
        const int64_t now = At(row.now);
        clock->now = now;
        const std::string date = DayMonthYear(row.y, row.mo, row.d);

        // A date to days: the entry's count.
        CEntry dated;
        dated.SetRefreshDate(At({row.y, row.mo, row.d, 12, 0}));
        EXPECT_EQ(dated.GetDaysSinceRefresh(), row.days);
        EXPECT_EQ(CEntry::DaysBetweenUncached(dated.GetRefreshDate(), now), row.days);

        // Days to a date: the refresh date of "N days" (a state text, a
        // pasted record) is that calendar date at the clock's time of day.
        CEntry set;
        ASSERT_TRUE(set.SetStateText(std::to_string(row.days) + " days   \xBB" "2\xBB   \xAB" "1\xAB"));
        const std::tm shown = Shown(set.GetRefreshDate());
        EXPECT_EQ(DayMonthYear(shown.tm_year + 1900, shown.tm_mon + 1, shown.tm_mday), date);
        EXPECT_EQ(shown.tm_hour * 60 + shown.tm_min, row.now.h * 60 + row.now.mi);
        EXPECT_EQ(set.GetDaysSinceRefresh(), row.days);
        const std::string state = set.GetStateText();
        EXPECT_EQ(state.substr(0, state.find("   ")), std::to_string(row.days) + (row.days == 1 ? " day" : " days"));

        // Copy and paste: the exchange records carry days.
        std::vector<std::unique_ptr<CEntry>> pasted;
        ASSERT_TRUE(ReadEntryRecords(EntryRecords({&dated}), pasted));
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pasted[0]->GetDaysSinceRefresh(), row.days);
        EXPECT_EQ(DateOf(pasted[0]->GetRefreshDate()), DateOf(dated.GetRefreshDate()));

        // The statistics boxes of the lesson, the stack and the selection.
        stack->DeleteAllEntries();
        doc.Fill(stack, 1, "e")[0]->SetRefreshDate(dated.GetRefreshDate());
        const std::string line = "\t" + date + " (" + std::to_string(row.days) + " days)\n";
        EXPECT_EQ(lesson->GetStatisticsText(), "Entries:\t1\nNewest:" + line + "Oldest:" + line);
        const std::string stackText = stackcmd::GetStatisticsText(*stack);
        EXPECT_EQ(stackText.substr(stackText.find("Entries:")), "Entries:\t1\nNewest:" + line + "Oldest:" + line);
        CSelectable::DeselectAll();
        stack->GetButton().Select();
        EXPECT_EQ(selcmd::GetSelectionStatisticsText(), "Entries:\t1\nNewest:" + line + "Oldest:" + line);

        // The refresh-date legend with dates: its oldest end lies `days` back.
        CColorModeRefreshDate legend;
        legend.SetRelativeDate(0);
        legend.SetRange(row.days, 0);
        EXPECT_EQ(legend.FormatValue(0.0), std::string("refreshed ") + row.shortDate);
    }
    CSelectable::DeselectAll();
}

// A state text read back gives the days it said, at every hour of the days
// around both changes of summer time, and for the old dates of zones whose
// standard offset changed; the date is the calendar's.
TEST_F(CalendarDays, StateTextRoundTripsAtEveryHour) {
    struct Span {
        const char* tz;
        Wall first;   // the first hour tried
        int hours;
        std::vector<int> days;
    } spans[] = {
        {"Europe/Berlin", {2026, 3, 28, 0, 30}, 72, {0, 1, 2, 3, 7, 10, 30, 400, -1, -2}},
        {"Europe/Berlin", {2026, 10, 24, 0, 30}, 72, {0, 1, 2, 3, 7, 10, 20, 400, -1, -2}},
        {"Europe/Berlin", {2026, 3, 31, 0, 0}, 24, {1, 2, 3}},   // back into the 23-hour day
        {"Europe/Berlin", {2026, 10, 26, 0, 0}, 24, {1, 2, 3}},  // back into the 25-hour day
        {"America/Caracas", {2026, 12, 16, 0, 30}, 48, {4217, 4216, 3880, 3881, 3882, 1}},
        // (Not a day that Kiritimati skipped: 31 December 1994 has no hour to go back to.)
        {"Pacific/Kiritimati", {2026, 12, 16, 0, 30}, 48, {18827, 18826, 11670, 11672, 11675, 1}},
        {"Asia/Tokyo", {2026, 12, 16, 0, 30}, 48, {1, 4217, 18827}},
        {"UTC", {2026, 12, 16, 0, 30}, 48, {1, 4217, 18827}},
    };
    for (const Span& span : spans) {
        ScopedTimeZone zone(span.tz);
        const int64_t first = At(span.first);
        for (int h = 0; h < span.hours; ++h) {
            const int64_t now = first + int64_t(h) * 3600;
            clock->now = now;
            for (int days : span.days) {
                SCOPED_TRACE(std::string(span.tz) + " now " + std::to_string(now) + ", " + std::to_string(days) +
                             " days");
                CEntry e;
                e.SetDaysSinceRefresh(days);
                EXPECT_EQ(e.GetDaysSinceRefresh(), days);
                EXPECT_EQ(DateOf(e.GetRefreshDate()), DateBefore(now, days));
                const std::string text = e.GetStateText();
                CEntry back;
                ASSERT_TRUE(back.SetStateText(text));
                EXPECT_EQ(back.GetStateText(), text);
                EXPECT_EQ(back.GetDaysSinceRefresh(), days);
            }
        }
    }
}

// The calendar pair itself: the day number of a date and the same time of
// day N days back, where the clock skips an hour (it moves on by the gap) and
// where it shows one twice (its first, summer-time occurrence).
TEST_F(CalendarDays, SameTimeOfDayInGapsAndRepeatedHours) {
    ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(LocalDayNumber(At({1970, 1, 1, 12, 0})), 0);
    EXPECT_EQ(LocalDayNumber(At({2026, 3, 30, 0, 30})) - LocalDayNumber(At({2026, 3, 29, 23, 30})), 1);
    EXPECT_EQ(LocalDayNumber(At({2026, 3, 29, 0, 30})), LocalDayNumber(At({2026, 3, 29, 23, 30})));
    // 02:30 on 30 March, one day back: 29 March has no 02:30; 03:30 summer time.
    const int64_t spring = SameLocalTimeDaysBefore(At({2026, 3, 30, 2, 30}), 1);
    EXPECT_EQ(spring, At({2026, 3, 29, 3, 30}));
    // 02:30 on 26 October, one day back: 25 October shows 02:30 twice; the
    // first is 00:30 UTC (summer time), the second 01:30 UTC.
    const int64_t autumn = SameLocalTimeDaysBefore(At({2026, 10, 26, 2, 30}), 1);
    EXPECT_EQ(autumn, At({2026, 10, 25, 0, 30}) + 2 * 3600);
    EXPECT_EQ(Shown(autumn).tm_isdst, 1);
    EXPECT_EQ(Shown(autumn).tm_hour, 2);
    // No days back is the instant itself, also in the repeated hour's second run.
    EXPECT_EQ(SameLocalTimeDaysBefore(autumn + 3600, 0), autumn + 3600);
    // The first instant of each day: midnight, 23 and 25 hours apart.
    EXPECT_EQ(LocalDate(2026, 3, 30) - LocalDate(2026, 3, 29), 23 * 3600);
    EXPECT_EQ(LocalDate(2026, 10, 26) - LocalDate(2026, 10, 25), 25 * 3600);
    EXPECT_EQ(LocalMidnight(At({2026, 10, 25, 23, 30})), LocalDate(2026, 10, 25));
}

// The selection's oldest is the largest day count of its entries, its newest
// the smallest: entries dated only in the future give negative days at both
// ends, and entries of long ago more days than any start value.
TEST_F(CalendarDays, SelectionStatisticsTakeTheEntriesOwnExtremes) {
    ScopedTimeZone zone("UTC");
    clock->now = At({2026, 12, 10, 12, 0});
    CStack* one = lesson->GetStack(1);
    CStack* two = lesson->GetStack(2);
    doc.Fill(one, 1, "a")[0]->SetRefreshDate(At({2026, 12, 16, 9, 0}));
    doc.Fill(two, 1, "b")[0]->SetRefreshDate(At({2026, 12, 17, 9, 0}));
    one->GetButton().Select();
    two->GetButton().Select();
    EXPECT_EQ(selcmd::GetSelectionStatisticsText(),
              "Entries:\t2\nNewest:\t17.12.2026 (-7 days)\nOldest:\t16.12.2026 (-6 days)\n");
    selcmd::ShowSelectionStatistics(doc.data);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Entries:\t2\nNewest:\t17.12.2026 (-7 days)\nOldest:\t16.12.2026 (-6 days)\n");

    // Two entries of the seventeenth century: 1601 and 1650.
    one->GetEntries()[0]->SetRefreshDate(At({1601, 1, 1, 12, 0}));
    two->GetEntries()[0]->SetRefreshDate(At({1650, 6, 1, 12, 0}));
    const int newest = two->GetEntries()[0]->GetDaysSinceRefresh();
    const int oldest = one->GetEntries()[0]->GetDaysSinceRefresh();
    ASSERT_GT(newest, 99999);
    EXPECT_EQ(selcmd::GetSelectionStatisticsText(), "Entries:\t2\nNewest:\t01.06.1650 (" + std::to_string(newest) +
                                                        " days)\nOldest:\t01.01.1601 (" + std::to_string(oldest) +
                                                        " days)\n");
    CSelectable::DeselectAll();
}
