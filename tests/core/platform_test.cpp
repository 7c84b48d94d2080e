#include <gtest/gtest.h>

#include "tests/support/TestServices.h"

TEST(Profile, NamesCompareWithoutCase) {
    MemoryProfile p;
    p.WriteInt("Fonts", "GeneralFontCharSet", 128);
    EXPECT_EQ(p.GetInt("fonts", "GeneralFontCharset", 0), 128);
    p.WriteInt("FONTS", "generalfontcharset", 129);
    EXPECT_EQ(p.GetInt("Fonts", "GeneralFontCharSet", 0), 129);
    EXPECT_EQ(p.ValueNames("Fonts").size(), 1u);
}

TEST(Profile, IntParsingAndDeletion) {
    struct Case { const char* stored; int expected; } cases[] = {
        {"12", 12}, {"-7", -7}, {" 3 ", 3}, {"x", 99}, {"", 99}, {"4x", 99}, {"99999999999", 99},
    };
    MemoryProfile p;
    for (auto& c : cases) {
        p.WriteString("S", "v", c.stored);
        EXPECT_EQ(p.GetInt("S", "v", 99), c.expected) << c.stored;
    }
    EXPECT_TRUE(p.DeleteValue("s", "V"));
    EXPECT_FALSE(p.DeleteValue("s", "V"));
    p.WriteString("S", "w", "a");
    EXPECT_TRUE(p.DeleteSection("S"));
    EXPECT_FALSE(p.HasValue("S", "w"));
    EXPECT_FALSE(p.DeleteSection("S"));
}

TEST(Services, ScopedDoublesAreRestored) {
    IProfile* before = &GetProfile();
    {
        ScopedProfile<> p;
        EXPECT_EQ(&GetProfile(), &*p);
        ScopedUi<> u;
        u->answers = {ui::IdNo};
        EXPECT_EQ(GetUi().MessageBox("q", "c", ui::YesNo), ui::IdNo);
        EXPECT_EQ(GetUi().MessageBox("q", "c", ui::YesNo), ui::IdYes);
        ASSERT_EQ(u->boxes.size(), 2u);
        EXPECT_EQ(u->boxes[0].caption, "c");
    }
    EXPECT_EQ(&GetProfile(), before);
}

// Without the program's windows, the default user interface shows nothing
// and never waits: each box gets its default button, file dialogs are
// cancelled.
TEST(Services, DefaultUiAnswersWithoutWindows) {
    ScopedInstall<IUi> none(nullptr);
    IUi& u = GetUi();
    EXPECT_EQ(dynamic_cast<ScriptedUi*>(&u), nullptr);
    const struct { int buttons, answer; } rows[] = {
        {ui::OK, ui::IdOk},          {ui::OKCancel, ui::IdOk},         {ui::YesNo, ui::IdYes},
        {ui::YesNoCancel, ui::IdYes}, {ui::RetryCancel, ui::IdCancel}, {ui::AbortRetryIgnore, ui::IdAbort},
    };
    for (const auto& r : rows) EXPECT_EQ(u.MessageBox("q", "c", r.buttons, ui::Question), r.answer) << r.buttons;
    FileDialogRequest request;
    EXPECT_FALSE(u.FileDialog(request).ok);
    EXPECT_FALSE(u.IsCtrlDown());
    EXPECT_FALSE(u.IsShiftDown());
}

TEST(Random, ClassicGeneratorAndPick) {
    LcgRandom r(1);
    // First values of the classic generator seeded with 1.
    EXPECT_EQ(r.Next(), 41);
    EXPECT_EQ(r.Next(), 18467);
    EXPECT_EQ(r.Next(), 6334);
    SequenceRandom s({0, 16384, 32767});
    EXPECT_EQ(s.Pick(10), 0);
    EXPECT_EQ(s.Pick(10), 5);
    EXPECT_EQ(s.Pick(10), 9);
}

TEST(FilterList, SplitsPairsAndStopsAtEmptyDescription) {
    auto f = SplitFilterList("Memora files (*.mrm)|*.mrm|All files (*.*)|*.*||");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].second, "*.mrm");
    EXPECT_EQ(f[1].first, "All files (*.*)");
    EXPECT_TRUE(SplitFilterList("").empty());
}

TEST(Clock, LocalMidnightIsStartOfDay) {
    // The test run sets TZ=UTC.
    EXPECT_EQ(LocalMidnight(86400 * 3 + 5000), 86400 * 3);
    EXPECT_EQ(LocalDate(1970, 1, 2), 86400);
}
