#include <gtest/gtest.h>

#include "platform/BoxDefaults.h"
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

// A box's line as shown: whole up to 100 characters, else broken at blanks
// into lines of nearly equal length.
TEST(BoxLine, ShortLinesStayWholeLongOnesBreakEvenly) {
    const std::string words99 = [] {
        std::string s;
        while (s.size() < 95) s += "word ";
        return s + "last";  // 99 characters
    }();
    ASSERT_EQ(words99.size(), 99u);
    EXPECT_EQ(BreakBoxLine(words99), words99);
    EXPECT_EQ(BreakBoxLine(words99 + "x"), words99 + "x") << "100 characters";
    EXPECT_EQ(BreakBoxLine(""), "");
    // 100 characters of UTF-8 text that take more bytes.
    std::string kana;
    for (int i = 0; i < 100; ++i) kana += "\xE3\x81\x82";
    EXPECT_EQ(BreakBoxLine(kana), kana);

    struct Case {
        std::string line;
        size_t lines;
    } cases[] = {
        {words99 + " " + words99, 2},
        {words99 + " " + words99 + " " + words99, 3},
        {"In '/home/somebody/Documents/Vocabulary/A rather long folder name/words.mrm', 1234 entries of attribute "
         "No. 2 hold characters",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string shown = BreakBoxLine(c.line);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t nl; (nl = shown.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(shown.substr(start, nl - start));
        lines.push_back(shown.substr(start));
        ASSERT_EQ(lines.size(), c.lines) << shown;
        const size_t even = c.line.size() / c.lines;
        std::string joined;
        for (const std::string& l : lines) {
            EXPECT_LE(l.size(), 100u) << l;
            EXPECT_GE(l.size() + 10, even) << "a line much shorter than the others: " << l;
            EXPECT_NE(l.front(), ' ');
            EXPECT_NE(l.back(), ' ');
            joined += (joined.empty() ? "" : " ") + l;
        }
        EXPECT_EQ(joined, c.line) << "broken at blanks only";
    }
    // A word longer than a line is cut between its characters.
    const std::string word(250, 'x');
    EXPECT_EQ(BreakBoxLine(word), word.substr(0, 83) + "\n" + word.substr(83, 83) + "\n" + word.substr(166));
}

// A quoted text is cut after 200 whole characters, so that no box outgrows
// the screen; a text of 200 characters or fewer stays as it is.
TEST(BoxQuote, LongTextsAreCutAfterTwoHundredWholeCharacters) {
    const std::string kana = "\xE3\x81\x82";  // one character, three bytes
    std::string kana200, kana201;
    for (int i = 0; i < 200; ++i) kana200 += kana;
    kana201 = kana200 + kana;
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"", ""},
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "\u2026"},
        {std::string(300000, 'x'), std::string(200, 'x') + "\u2026"},
        {kana200, kana200},
        {kana201, kana200 + "\u2026"},
        // A byte that is no UTF-8 counts as one character and is never split from the text before it.
        {std::string(199, 'x') + "\xF6" + "yz", std::string(199, 'x') + "\xF6" + "\u2026"},
        {std::string(199, 'x') + kana + "z", std::string(199, 'x') + kana + "\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(QuotedForBox(c.text), c.shown);
    }
}
