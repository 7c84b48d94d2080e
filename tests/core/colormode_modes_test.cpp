/*
 * Checks the six colour modes of CColorModeSet, ids 101 to 106, against entries whose statistics
 * and refresh dates are set directly. The fixture fixes the clock at kNow and puts each entry on
 * one of five level stacks. This makes a mode's raw value, sort key, shown value, scale fraction,
 * colour and text predictable. The case tables trace three things: how an uninitialised entry is
 * moved by 10000 in the sort key, how the range and the highlight threshold give the scale start
 * and span, and in which order the document colour takes the initialisation band, the highlight
 * band and the scale. The day-count test changes TZ and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "colormodes/ColorModeSet.h"
#include "lang/CodePage.h"
#include "model/Entry.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"

namespace {

// Noon of Dec 14, 2026 (the tests run with TZ=UTC).
const int64_t kNow = LocalDate(2026, 12, 14) + 12 * 3600;
// Seconds in a day; Make subtracts whole days of it from kNow.
const int64_t kDay = 86400;

// Entries with statistics, held by level stacks 1..5.
class ColorModeEntries : public ::testing::Test {
protected:
    // The fixture owns the stacks and the entries, so everything Make returns stays valid for the
    // whole test. Index i holds level i + 1.
    ColorModeEntries() : clock_(kNow) {
        for (int i = 0; i < 5; ++i) {
            stacks_[i] = std::make_unique<CStack>(true);
            stacks_[i]->SetLevel(i + 1);
        }
    }
    // days < 0: never refreshed.
    CEntry& Make(int known, int unknown, int days, int level, int order) {
        // Level 0 gives an entry with no stack.
        entries_.push_back(std::make_unique<CEntry>(level ? stacks_[level - 1].get() : nullptr, order));
        CEntry& e = *entries_.back();
        e.SetKnownCount(known);
        e.SetUnknownCount(unknown);
        // The refresh time falls an hour before noon on the day that lies `days` before today, so
        // the day count is exactly `days`. For example, days 4 gives 11:00 four days earlier.
        if (days >= 0) e.SetRefreshDate(kNow - days * kDay - 3600);
        return e;
    }
    ScopedClock<> clock_;
    std::unique_ptr<CStack> stacks_[5];
    std::vector<std::unique_ptr<CEntry>> entries_;
};

}  // namespace

TEST(ColorModeInterpolate, PerChannelBlend) {
    struct Case {
        ColorRef a, b;
        double t;
        ColorRef expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 0.5, 0x7F7F7F},   // 127.5 truncated
        {0x0000FF, 0x000000, 1.2, 0x0000CD},   // red -51: low 8 bits 205
        {0x000080, 0x0000FF, 3.0, 0x0000FF},   // above 255 capped
        {0x102030, 0x405060, 0.5, 0x283848},   // channels kept apart
        {0x123456, 0xABCDEF, 0.0, 0x123456},
        {0x123456, 0xABCDEF, 1.0, 0xABCDEF},
        {0x00FF00, 0x000000, 2.0, 0x000100},   // green -255: low 8 bits 1
        {0x000000, 0x000000, std::nan(""), 0x000000},
    };
    // t is not clamped before blending, so a channel's result can fall below 0 or rise above 255
    // before the rules in the table apply.
    for (const auto& c : cases)
        EXPECT_EQ(InterpolateColor(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
}

TEST(ColorModeTables, ConstructorValues) {
    struct Case {
        int id;
        const char* unit;
        bool ascending;
        ColorRef old, nu, hil;
        const char* description;
    } cases[] = {
        {101, "Days", false, 0x000000, 0xB0EAC1, 0x0000FF, "The darker the color, the older the word."},
        {102, "% Success", true, 0x070C5A, 0xD2FFFF, 0x0000FF, "The darker the color, the harder the word."},
        {103, "Failures", false, 0x000000, 0xE7CEFF, 0x0000FF,
         "The darker the color, the bigger the (past?) problem."},
        {104, "Days", true, 0x000000, 0xFFEBC1, 0x0080FF,
         "The darker the color, the bigger the recommendation to refresh."},
        {105, "Successes", true, 0x000000, 0xFFDDDD, 0x0000FF, "The darker the color, the fewer successes."},
        {106, "Card #", true, 0x804000, 0xC6FFFF, 0x0000FF, "The darker the color, the earlier the word."},
    };
    // Every mode starts with the same defaults: the grey initialisation band, untested entries
    // first, initialisation used, no random order and threshold 0. Only 104 starts with the
    // highlight used. A band index past the defined ones gives 0, and a text index past them gives
    // an empty string.
    CColorModeSet set;
    for (const auto& c : cases) {
        const CColorMode& m = *set.GetModeConst(c.id);
        EXPECT_EQ(m.GetId(), c.id);
        EXPECT_EQ(m.GetText(0), c.description) << c.id;
        EXPECT_EQ(m.GetText(2), c.unit) << c.id;
        EXPECT_EQ(m.IsAscending(), c.ascending) << c.id;
        EXPECT_EQ(m.GetBandColor(kBandOld), c.old) << c.id;
        EXPECT_EQ(m.GetBandColor(kBandNew), c.nu) << c.id;
        EXPECT_EQ(m.GetBandColor(kBandIni), 0xC8C8C8u) << c.id;
        EXPECT_EQ(m.GetBandColor(kBandHil), c.hil) << c.id;
        EXPECT_EQ(m.GetHilUsed(), c.id == 104 ? 1 : 0) << c.id;
        EXPECT_EQ(m.GetHiLin(), 0);
        EXPECT_EQ(m.GetUntestedFirst(), 1);
        EXPECT_EQ(m.GetIniUsed(), 1);
        EXPECT_EQ(m.GetRandomOrder(), 0);
        EXPECT_EQ(m.GetBandColor(105), 0u);
        EXPECT_EQ(m.GetText(4), "");
    }
    EXPECT_EQ(set.GetModeConst(102)->GetText(1),
              "Use this mode to attack the difficult words, regardless of their last positive test date.");
    EXPECT_EQ(set.GetModeConst(104)->GetText(1),
              "Use this mode to repeat the difficult words more often than the easy ones.");
}

// Raw value, sort key, shown value and initialised test of every mode over four entries.
TEST_F(ColorModeEntries, SixModesValueRules) {
    CEntry& untested = Make(0, 0, -1, 1, 7);
    CEntry& e2 = Make(3, 1, 4, 2, 3);   // failure percentage 25
    CEntry& e3 = Make(1, 2, 10, 5, 12); // 100 / 3 + 0.5 = 33.83 -> failure percentage 67
    CEntry& failedOnly = Make(0, 2, -1, 3, 1);
    const CEntry* es[] = {&untested, &e2, &e3, &failedOnly};

    // Rows trace the rules. Mode 102 gives the failure percentage as its raw value and 100 minus
    // it as the shown value. An uninitialised entry gets 10000 added to its key: untested 100
    // becomes 10100, and 104's -1 becomes 9999. failedOnly is initialised under 102 and keeps key
    // 100. The shown value of an uninitialised entry is 0, and 104, 105 and 106 show the negated
    // raw value.
    struct Row {
        int id;
        int raw[4];
        int key[4];
        int shown[4];
        bool init[4];
    } rows[] = {
        {101, {0, 4, 10, 0}, {10000, 4, 10, 10000}, {0, 4, 10, 0}, {false, true, true, false}},
        {102, {100, 25, 67, 100}, {10100, 25, 67, 100}, {0, 75, 33, 0}, {false, true, true, true}},
        {103, {0, 1, 2, 2}, {10000, 1, 2, 2}, {0, 1, 2, 2}, {false, true, true, true}},
        {104, {-1, 1, -10, -5}, {9999, 1, -10, 9995}, {0, -1, 10, 0}, {false, true, true, false}},
        {105, {0, -3, -1, 0}, {10000, -3, -1, 0}, {0, 3, 1, 0}, {false, true, true, true}},
        {106, {-7, -3, -12, -1}, {-7, -3, -12, -1}, {7, 3, 12, 1}, {true, true, true, true}},
    };
    CColorModeSet set;
    for (const auto& r : rows) {
        const CColorMode& m = *set.GetModeConst(r.id);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.GetValue(*es[i]), r.raw[i]) << r.id << " entry " << i;
            EXPECT_EQ(m.SortOrDisplayValue(*es[i], kSortKey), r.key[i]) << r.id << " entry " << i;
            EXPECT_EQ(m.SortOrDisplayValue(*es[i], kShownValue), r.shown[i]) << r.id << " entry " << i;
            EXPECT_EQ(m.IsInitialised(*es[i]), r.init[i]) << r.id << " entry " << i;
        }
    }
}

TEST_F(ColorModeEntries, UntestedEntriesMoveBy10000) {
    CEntry& untested = Make(0, 0, -1, 1, 7);
    CColorModeSet set;
    CColorMode& m = *set.GetMode(101);
    EXPECT_EQ(m.SortOrDisplayValue(untested, kSortKey), 10000);
    // With untested entries last, the offset becomes -10000; the shown value stays 0 either way.
    m.SetUntestedFirst(0);
    EXPECT_EQ(m.SortOrDisplayValue(untested, kSortKey), -10000);
    EXPECT_EQ(m.SortOrDisplayValue(untested, kShownValue), 0);
    // Without IniUsed an untested entry is like any other and coloured by the scale.
    m.SetIniUsed(0);
    // With IniUsed off, the grey band no longer applies: value 0 on the descending range 10..0 has
    // fraction 1, which gives the new band.
    m.SetRange(10, 0);
    EXPECT_EQ(m.SortOrDisplayValue(untested, kSortKey), 0);
    EXPECT_FALSE(m.IsShownUninitialised(untested));
    EXPECT_EQ(m.GetDocumentEntryColor(untested), m.GetBandColor(kBandNew));
}

TEST_F(ColorModeEntries, ScaleFractionAndColours) {
    CColorModeSet set;
    CColorMode& rd = *set.GetMode(101);
    // On the descending range 10..0 the fraction is (10 - days) / 10, so 5 days give 0.5. Each
    // channel of 0xB0EAC1 is then halved and truncated; for example, 0xC1 = 193 gives 96 = 0x60.
    rd.SetRange(10, 0);
    struct Case {
        int days;
        ColorRef color;
    } cases[] = {
        {0, 0xB0EAC1},   // fraction 1: band 102
        {5, 0x587560},   // half way
        {10, 0x000000},  // fraction 0: band 101
        {20, 0x000000},  // below 0: clamped
    };
    for (const auto& c : cases) {
        CEntry& e = Make(1, 0, c.days, 1, 1);
        EXPECT_EQ(rd.GetEntryColor(e), c.color) << c.days;
        EXPECT_EQ(rd.GetDocumentEntryColor(e), c.color) << c.days;
    }
    EXPECT_DOUBLE_EQ(rd.GetFraction(5), 0.5);

    // Ascending: d divided by the range end.
    CColorMode& sr = *set.GetMode(102);
    // Known 3 and unknown 1 give 75 % success, so the fraction is 75 / 100.
    sr.SetRange(0, 100);
    EXPECT_DOUBLE_EQ(sr.GetFraction(75), 0.75);
    EXPECT_EQ(sr.GetEntryColor(Make(3, 1, 0, 1, 1)), InterpolateColor(0x070C5A, 0xD2FFFF, 0.75));

    // An ascending scale that starts at the threshold still divides by the range end.
    CColorMode& sc = *set.GetMode(105);
    // Threshold 2 moves the scale start to 2 and gives span 10 - 2 = 8, yet the fraction of 5 is
    // still 5 / 10. An entry with one success (shown 1) lies below the threshold and is
    // highlighted; one with two successes is not.
    sc.SetRange(0, 10);
    sc.SetHilUsed(1);
    sc.SetHiLin(2);
    EXPECT_EQ(sc.GetSpan(), 8);
    EXPECT_DOUBLE_EQ(sc.GetFraction(5), 0.5);
    EXPECT_TRUE(sc.IsHighlighted(Make(1, 0, 0, 1, 1)));
    EXPECT_FALSE(sc.IsHighlighted(Make(2, 0, 0, 1, 1)));
    // FormatValue maps fraction 0 to the scale start and fraction 1 to the range end.
    EXPECT_EQ(sc.FormatValue(0), "2 successes");
    EXPECT_EQ(sc.FormatValue(1), "10 successes");

    // Zero denominators follow IEEE and the clamp picks an end of the scale.
    rd.SetHilUsed(1);
    // On the descending range 10..0 with threshold 0, the fraction of 5 is -5 / 0 and the fraction
    // of 0 is 0 / 0. Both entries end on the old band, black.
    rd.SetHiLin(0);  // scale start = range end: span 0
    EXPECT_TRUE(std::isinf(rd.GetFraction(5)) && rd.GetFraction(5) < 0);
    EXPECT_TRUE(std::isnan(rd.GetFraction(0)));
    EXPECT_EQ(rd.GetEntryColor(Make(1, 0, 5, 1, 1)), 0x000000u);
    EXPECT_EQ(rd.GetEntryColor(Make(1, 0, 0, 1, 1)), 0x000000u);
    CColorMode& order = *set.GetMode(106);
    // On the ascending range 1..0, the fraction of 3 is 3 / 0, which is +inf; the clamp takes it
    // to the new band.
    order.SetRange(1, 0);  // a document without entries
    EXPECT_TRUE(std::isinf(order.GetFraction(3)) && order.GetFraction(3) > 0);
    EXPECT_EQ(order.GetEntryColor(Make(0, 0, -1, 1, 3)), order.GetBandColor(kBandNew));
}

TEST_F(ColorModeEntries, DocumentColourPrecedenceAndHighlight) {
    CColorModeSet set;
    CColorModeRepeatAdvisor& ra = set.RepeatAdvisor();
    // The value is days since refresh minus the level's reserve, so it is positive when an entry
    // is overdue. With range 0..10 a positive value lies beyond the scale start and is both
    // highlighted and marked.
    ra.SetRange(0, 10);
    CEntry& overdue = Make(1, 0, 25, 5, 1);   // 25 - 20 = 5 days overdue
    CEntry& reserve = Make(1, 0, 12, 5, 2);   // 8 days of reserve left
    CEntry& untested = Make(0, 3, 30, 5, 3);  // overdue too, but never succeeded
    EXPECT_EQ(ra.GetValue(overdue), 5);
    EXPECT_EQ(ra.GetValue(reserve), -8);
    EXPECT_TRUE(ra.IsBeyondScaleStart(overdue));
    EXPECT_TRUE(ra.IsHighlighted(overdue));
    EXPECT_TRUE(ra.IsMarked(overdue));
    EXPECT_FALSE(ra.IsHighlighted(reserve));
    EXPECT_FALSE(ra.IsMarked(reserve));
    EXPECT_TRUE(ra.IsShownUninitialised(untested));
    EXPECT_TRUE(ra.IsHighlighted(untested));

    // An entry shown uninitialised takes the grey band even when it is overdue. A highlighted
    // entry takes the highlight band. Only the rest are placed on the scale: reserve's shown value
    // 8 over range end 10 gives 0.8.
    EXPECT_EQ(ra.GetDocumentEntryColor(untested), 0xC8C8C8u);  // band 103 first
    EXPECT_EQ(ra.GetDocumentEntryColor(overdue), 0x0080FFu);   // then band 104
    EXPECT_EQ(ra.GetDocumentEntryColor(reserve), InterpolateColor(0, 0xFFEBC1, 0.8));
    EXPECT_EQ(set.GetModeConst(101)->IsHighlighted(overdue), false);  // HilUsed clear

    // Descending highlight: shown value above the threshold.
    CColorMode& rd = *set.GetMode(101);
    // Descending range 40..0 with threshold 20 gives scale start 20 and span 20. 25 days lies
    // above 20 and is highlighted; 12 does not. Clearing HilUsed makes the range start, 40, the
    // scale start again.
    rd.SetRange(40, 0);
    rd.SetHilUsed(1);
    rd.SetHiLin(20);
    EXPECT_EQ(rd.GetScaleStart(), 20);
    EXPECT_EQ(rd.GetSpan(), 20);
    EXPECT_TRUE(rd.IsHighlighted(overdue));
    EXPECT_FALSE(rd.IsHighlighted(reserve));
    rd.SetHilUsed(0);
    EXPECT_EQ(rd.GetScaleStart(), 40);
}

TEST_F(ColorModeEntries, RepeatAdvisorGroups) {
    CColorModeRepeatAdvisor ra;
    struct Case {
        int grouping, level, failurePercent, group;
    } cases[] = {
        {101, 1, 100, 0}, {101, 5, 0, 4},    {101, 0, 0, 0},  // no stack
        {101, 7, 0, 0},                                         // a level outside 1..5
        {102, 3, 100, 0},                                       // never tested: 0 % success
        {102, 3, 0, 4},   {102, 3, 1, 4},    {102, 3, 20, 4}, {102, 3, 21, 3}, {102, 3, 25, 3},
        {102, 3, 67, 1},  {102, 3, 80, 1},   {102, 3, 81, 0}, {102, 3, 60, 2},
        {999, 5, 0, 0},                                         // unknown grouping
    };
    for (const auto& c : cases) {
        // Grouping 101 uses level minus one for levels 1..5. Grouping 102 uses failure
        // percentages: 0 to 20 give 4, 21 and 25 give 3, 60 gives 2, 67 to 80 give 1, and 81 and
        // above give 0. Any other level or grouping gives group 0.
        ra.SetGroup(c.grouping);
        EXPECT_EQ(ra.GroupOf(c.level, c.failurePercent), c.group)
            << c.grouping << " " << c.level << " " << c.failurePercent;
    }

    // Through entries grouped by success ratio.
    ra.SetGroup(102);
    const int reserves[5] = {2, 4, 6, 8, 30};
    // Reserves are indexed by group. Known 4 of 4 is group 4, and 31 days minus its reserve of 30
    // gives 1. A never-tested, never-refreshed entry is in group 0 with 0 days, so 0 - 2 gives -2.
    ra.SetReserves(reserves);
    EXPECT_EQ(ra.GetValue(Make(4, 0, 31, 1, 1)), 1);    // 100 % success: group 4
    EXPECT_EQ(ra.GetValue(Make(0, 0, -1, 5, 2)), -2);   // never tested: group 0, 0 days
    int out[5] = {};
    ra.GetReserves(out);
    EXPECT_EQ(out[4], 30);
}

TEST(ColorModeTexts, ScaleTexts) {
    ScopedClock<> clock(kNow);
    CColorModeSet set;
    // Each case sets the range before formatting, so t is mapped onto that case's own start and
    // end. For example, mode 101 with 30..0 at 0.5 gives 15 days.
    auto text = [&](int id, int start, int end, double t) {
        CColorMode& m = *set.GetMode(id);
        m.SetRange(start, end);
        return m.FormatValue(t);
    };
    struct Case {
        int id, start, end;
        double t;
        const char* text;
    } cases[] = {
        {101, 30, 0, 0.0, "refreshed 30 days ago"},
        {101, 30, 0, 0.5, "refreshed 15 days ago"},
        {101, 30, 0, 1.0, "refreshed today"},
        {101, 1, 0, 0.0, "refreshed 1 days ago"},
        {102, 0, 100, 0.75, "75% success"},
        {102, 0, 100, 0.0, "0% success"},
        {102, 0, 100, 1.0, "100% success"},
        {102, 0, 100, 1.0 / 3, "33.3% success"},
        {103, 1, 0, 0.0, "1 failure"},
        {103, 1, 0, 1.0, "0 failures"},
        {103, 5, 0, 0.0, "5 failures"},
        {104, 0, 1, 1.0, "1 day reserve"},
        {104, 0, 1, 0.0, "0 days reserve"},
        {104, 0, 10, 1.0, "10 days reserve"},
        {105, 0, 1, 1.0, "1 success"},
        {105, 0, 3, 0.0, "0 successes"},
        {105, 0, 3, 1.0, "3 successes"},
        {106, 1, 250, 0.0, "Card # 1"},
        {106, 1, 250, 1.0, "Card # 250"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.id, c.start, c.end, c.t), c.text) << c.id << " " << c.t;

    // Absolute dates: "%b %d, %y" with English month names.
    set.RefreshDate().SetRelativeDate(0);
    SetRuntimeLocale("jpn");
    EXPECT_EQ(text(101, 30, 0, 1.0), "refreshed Dec 14, 26");
    EXPECT_EQ(GetRuntimeLocale(), "C");  // an absolute date switches the run-time locale to "C"
    EXPECT_EQ(text(101, 30, 0, 0.0), "refreshed Nov 14, 26");
    EXPECT_EQ(text(101, 10, 0, 0.0), "refreshed Dec 04, 26");
    // Five seconds after local midnight still formats as that date, with a zero-padded day and a
    // two-digit year.
    EXPECT_EQ(FormatShortDate(LocalDate(2009, 1, 2) + 5), "Jan 02, 09");
}

TEST(ColorModeTexts, Descriptions) {
    CColorModeSet set;
    // Text 3 and Describe follow the current settings. For 101 they show relative or absolute
    // dates and whether uninitialised entries are shown. For 104 they show the grouping name and
    // the reserve list, and an unknown group appears by its number.
    EXPECT_EQ(set.GetModeConst(101)->GetText(3), "Relative Date Display");
    set.RefreshDate().SetRelativeDate(0);
    set.RefreshDate().SetIniUsed(0);
    EXPECT_EQ(set.GetModeConst(101)->Describe(), "Absolute Date Display, not showing uninitialized entries");
    EXPECT_EQ(set.GetModeConst(104)->GetText(3), "Promotion Level (1, 3, 5, 10, 20 days reserves)");
    set.RepeatAdvisor().SetGroup(102);
    EXPECT_EQ(set.GetModeConst(104)->Describe(), "SuccessRatio (1, 3, 5, 10, 20 days reserves)");
    set.RepeatAdvisor().SetGroup(7);  // only a damaged file brings such an id
    EXPECT_EQ(set.GetModeConst(104)->Describe(), "Group 7 (1, 3, 5, 10, 20 days reserves)");
    for (int id : {102, 103, 105, 106}) EXPECT_EQ(set.GetModeConst(id)->GetText(3), "<no further details>");
}

// The day count the modes read goes through the entry's cached midnights; it
// must equal the straightforward computation, also across daylight saving
// changes and for dates later than today.
TEST(ColorModeDays, CachedDayCountEqualsStraightforwardComputation) {
    // TZ is saved and set to a zone with daylight saving. The day caches are then dropped, so no
    // midnight computed under the old zone is reused.
    const char* oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    InvalidateDayCaches();
    {
        CColorModeRefreshDate rd;
        ScopedClock<> clock(0);
        LcgRandom rnd(7);
        // The chosen times are just after midnight and late on the day the clocks go forward,
        // early on the day they go back, and the last second of a day.
        std::vector<int64_t> nows = {LocalDate(2026, 3, 29) + 1800, LocalDate(2026, 3, 29) + 23 * 3600,
                                     LocalDate(2026, 10, 25) + 2 * 3600, LocalDate(2026, 12, 14) + 86399};
        for (int64_t now : nows) {
            clock->now = now;
            for (int i = 0; i < 3000; ++i) {
                // Refresh times reach back by rnd.Next() times 20 minutes and forward by up to 199
                // hours, so dates later than now are covered too.
                int64_t r = now - int64_t(rnd.Next()) * 1200 + int64_t(rnd.Next() % 200) * 3600;
                CEntry e;
                e.SetKnownCount(1);
                e.SetRefreshDate(r);
                ASSERT_EQ(rd.GetValue(e), CEntry::DaysBetweenUncached(r, now)) << now << " " << r;
            }
        }
    }
    // Restores TZ, or removes it if it was absent, then drops the caches again so that later tests
    // count days in their own zone.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    InvalidateDayCaches();
}

// Statistics at the ends of the int range (only a damaged file brings them)
// give values at the ends of the range, never undefined arithmetic; the
// sanitizer build of the tests turns any overflow into a failure.
TEST_F(ColorModeEntries, ExtremeStatisticsStayDefined) {
    // No results are checked; each call only has to finish without overflow, which the sanitizer
    // build reports as a failure.
    const int big = INT32_MAX, small = INT32_MIN;
    std::vector<CEntry*> es = {&Make(big, big, 3, 1, 1), &Make(small, small, -1, 5, 2), &Make(big, 0, 0, 3, 3),
                               &Make(0, big, 1, 2, 4), &Make(small, big, 2, 4, 5)};
    // Mode 106 reads the order, so this entry takes it to the lower end of the int range.
    CEntry& order = Make(1, 1, 1, 1, small);
    es.push_back(&order);
    CColorModeSet set;
    for (int id = 101; id <= 106; ++id) {
        CColorMode& m = *set.GetMode(id);
        // The range INT32_MIN..INT32_MAX makes every span and fraction computation work across the
        // widest range an int allows.
        m.SetRange(small, big);
        for (const CEntry* e : es) {
            m.GetValue(*e);
            m.SortOrDisplayValue(*e, kSortKey);
            m.SortOrDisplayValue(*e, kShownValue);
            m.IsInitialised(*e);
            m.GetDocumentEntryColor(*e);
        }
        m.GetSpan();
        for (int k = 0; k < 4; ++k) m.GetText(k);
    }
}
