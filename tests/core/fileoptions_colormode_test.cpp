/*
 * Tests the color-mode page of File Options, the Repeat Advisor and Refresh Date detail dialogs,
 * and how the sheet carries the color-mode set to and from a document. COptRepAdvPage gets a set
 * through SetColorModeSet and edits it as a working set. UpdateControls fills a view of texts and
 * enable flags from the current mode. Advanced hands a details object over a copy of one mode to
 * an injected runner and takes the copy back only when the runner returns true. For the whole
 * sheet, nothing reaches the document before StoreToDocument.
 */
#include <gtest/gtest.h>

#include "colormodes/ColorModeOptions.h"
#include "commands/FileOptions.h"
#include "persist_support.h"

using namespace persist_test;

namespace {

// Builds a default color-mode set with the given current mode id; the tests pass 101 to 106 or the
// kColorMode constants.
CColorModeSet SetWithCurrent(int id) {
    CColorModeSet set;
    set.SetCurrentId(id);
    return set;
}

// Writes the advisor's reserve days with a comma after each one, so reserves 1, 3, 5, 10, 20
// become "1,3,5,10,20,"; every expected string therefore ends in a comma.
std::string Reserves(const CColorModeRepeatAdvisor& m) {
    std::string s;
    for (int r : m.Reserves()) s += std::to_string(r) + ",";
    return s;
}

}  // namespace

// Covers four of the six modes, one per case, then a default set whose current mode is 101
// ("RefreshDate").
TEST(FileOptionsColorMode, PageShowsTheCurrentMode) {
    struct Case {
        int id;
        bool highlight;
        const char* name;
        const char* description;
        const char* unit;
        // The view's flags as the case expects them after UpdateControls.
        bool checked, checkEnabled, thresholdEnabled, advanced;
    } cases[] = {
        {101, false, "RefreshDate", "The darker the color, the older the word.", "Days", false, true, false, true},
        {104, true, "RepeatAdvisor", "The darker the color, the bigger the recommendation to refresh.", "Days", true,
         false, false, true},
        {102, true, "SuccessRatio", "The darker the color, the harder the word.", "% Success", true, true, true, false},
        {106, false, "DefinedOrder", "The darker the color, the earlier the word.", "Card #", false, true, false, false},
    };
    // A fresh page per case, so repaint counts and view state do not carry over from the case
    // before.
    for (const Case& c : cases) {
        COptRepAdvPage page;
        CColorModeSet set = SetWithCurrent(c.id);
        set.GetCurrentMode()->SetHilUsed(c.highlight);
        // Range 7..70 and threshold 33 differ, so the threshold text shows which value the view
        // took: 33 with highlighting on, 7 with it off.
        set.GetCurrentMode()->SetRange(7, 70);
        set.GetCurrentMode()->SetHiLin(33);
        // SetColorModeSet followed by UpdateControls must invalidate the preview exactly twice.
        int repaints = 0;
        page.invalidatePreview = [&] { ++repaints; };
        page.SetColorModeSet(set);
        page.UpdateControls();
        EXPECT_EQ(repaints, 2) << c.name;
        const auto& v = page.GetView();
        // ModeNames is the combo's list and CurrentModeIndex indexes it; the list order is not the
        // id order (see the check below).
        EXPECT_EQ(page.ModeNames()[size_t(page.CurrentModeIndex())], c.name);
        EXPECT_EQ(v.description, c.description) << c.name;
        EXPECT_EQ(v.unit, c.unit) << c.name;
        EXPECT_EQ(v.highlightChecked, c.checked) << c.name;
        EXPECT_EQ(v.highlightCheckEnabled, c.checkEnabled) << c.name;
        EXPECT_EQ(v.thresholdEnabled, c.thresholdEnabled) << c.name;
        EXPECT_EQ(v.advancedEnabled, c.advanced) << c.name;
        // The threshold edit shows the scale start: the threshold with
        // highlighting on, the range start otherwise.
        EXPECT_EQ(v.threshold, c.highlight ? "33" : "7") << c.name;
    }
    // A default set: its usage text is that of mode 101, which it starts on.
    COptRepAdvPage page;
    page.SetColorModeSet(CColorModeSet());
    page.UpdateControls();
    EXPECT_EQ(page.GetView().usage, "Use this mode to keep all your vocabulary up to date.");
    EXPECT_EQ(page.ModeNames(), (std::vector<std::string>{"RepeatAdvisor", "RefreshDate", "SuccessRatio",
                                                          "FailureCount", "SuccessCount", "DefinedOrder"}));
    // An unknown name returns false and leaves the current mode at 101.
    EXPECT_FALSE(page.SelectMode("Nonsense"));
    EXPECT_EQ(page.WorkingSet().GetCurrentId(), 101);
    // The same view flags as the 104 case above, now reached by selecting the mode by name.
    EXPECT_TRUE(page.SelectMode("RepeatAdvisor"));
    EXPECT_TRUE(page.GetView().highlightChecked);
    EXPECT_FALSE(page.GetView().highlightCheckEnabled);
    EXPECT_FALSE(page.GetView().thresholdEnabled);
    EXPECT_TRUE(page.GetView().advancedEnabled);
}

// Threshold texts with highlighting on, starting from 25. Leading blanks are skipped, digits are
// read up to the first non-digit ("40abc" gives 40), and a value too large is held at 2147483647
// and written back to the edit. Text with no leading integer ("a40", "", "-") leaves 25, and the
// view still reads 25.
TEST(FileOptionsColorMode, ThresholdEdit) {
    struct Case {
        const char* text;
        int hiLin;
        const char* shown;  // the edit's text afterwards (null: the user's text stays)
    } cases[] = {
        {"40", 40, "40"},  {"4", 4, "4"},       {"-12", -12, "-12"}, {" 7", 7, "7"},
        {"40abc", 40, "40"}, {"a40", 25, nullptr}, {"", 25, nullptr},  {"-", 25, nullptr},
        {"99999999999", 2147483647, "2147483647"},
    };
    for (const Case& c : cases) {
        COptRepAdvPage page;
        page.SetColorModeSet(SetWithCurrent(kColorModeSuccessRatio));
        // Highlighting must be on: the cases expect the threshold edit enabled and edits stored as
        // HiLin.
        page.ToggleHighlight();  // "Highlight entries worse than"
        // Baseline 25, so a rejected text shows up as an unchanged 25.
        page.OnThresholdChanged("25");
        ASSERT_EQ(page.WorkingSet().GetCurrentModeConst()->GetHiLin(), 25);
        page.OnThresholdChanged(c.text);
        EXPECT_EQ(page.WorkingSet().GetCurrentModeConst()->GetHiLin(), c.hiLin) << c.text;
        EXPECT_EQ(page.GetView().threshold, c.shown ? c.shown : "25") << c.text;
        EXPECT_TRUE(page.GetView().thresholdEnabled);
    }
}

// The untested-on-top check and the band colours go to the current mode only. "Set for all" is
// enabled just while the modes disagree.
TEST(FileOptionsColorMode, UntestedOnTopAndColours) {
    COptRepAdvPage page;
    page.SetColorModeSet(CColorModeSet());
    page.UpdateControls();
    EXPECT_TRUE(page.GetView().untestedOnTop);
    EXPECT_FALSE(page.GetView().setForAllEnabled);
    // Only mode 101 changes to 0, mode 102 keeps 1, so the modes now differ and the button turns
    // on.
    page.OnUntestedOnTop(false);
    EXPECT_EQ(page.WorkingSet().GetModeConst(101)->GetUntestedFirst(), 0);
    EXPECT_EQ(page.WorkingSet().GetModeConst(102)->GetUntestedFirst(), 1);
    EXPECT_TRUE(page.GetView().setForAllEnabled);
    // Copies the current mode's 0 to all six modes; once they agree, the button is disabled again.
    page.OnSetForAllModes();
    for (int id = 101; id <= 106; ++id) EXPECT_EQ(page.WorkingSet().GetModeConst(id)->GetUntestedFirst(), 0) << id;
    EXPECT_FALSE(page.GetView().setForAllEnabled);

    // Goes to mode 101, the current one.
    page.SetBandColor(kBandHil, 0x112233);
    EXPECT_EQ(page.WorkingSet().GetModeConst(101)->GetBandColor(kBandHil), 0x112233u);
    // Each mode keeps its own changes while the user switches between them.
    page.SelectMode("FailureCount");
    // Mode 103 is FailureCount, as the check below shows; its highlight survives selecting
    // RefreshDate.
    page.ToggleHighlight();
    page.SelectMode("RefreshDate");
    EXPECT_EQ(page.WorkingSet().GetModeConst(103)->GetHilUsed(), 1);
    EXPECT_EQ(page.WorkingSet().GetModeConst(101)->GetBandColor(kBandHil), 0x112233u);
}

// The details object works on a copy of the advisor mode. Init derives the preset and grouping
// names from the mode's reserves and group.
TEST(FileOptionsColorMode, RepeatAdvisorDetails) {
    // Opening with the defaults.
    CColorModeRepeatAdvisor mode;
    // A default advisor opens on preset "Fast" with reserves 1,3,5,10,20, and the reserves are
    // read-only.
    CRepeatAdvisorDetails d(mode);
    d.Init();
    EXPECT_EQ(d.GetGroupingName(), "Promotion Level");
    EXPECT_EQ(d.GetPresetName(), "Fast");
    EXPECT_EQ(d.GetGroupLabels()[0], "1 unknown");
    EXPECT_EQ(d.GetGroupLabels()[4], "5 known");
    EXPECT_FALSE(d.AreReservesEditable());
    EXPECT_EQ(d.PresetNames(), (std::vector<std::string>{"Fast", "Medium", "Slow", "Custom"}));
    EXPECT_EQ(d.GroupingNames(), (std::vector<std::string>{"Promotion Level", "SuccessRatio"}));

    // Custom does not load numbers: it keeps the reserves already there (Medium's in this order)
    // and only makes them editable.
    struct Case {
        const char* preset;
        const char* reserves;
        bool editable;
    } cases[] = {{"Slow", "10,20,35,50,70,", false},
                 {"Medium", "3,5,10,20,40,", false},
                 {"Custom", "3,5,10,20,40,", true},
                 {"Fast", "1,3,5,10,20,", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(d.SelectPreset(c.preset));
        EXPECT_EQ(Reserves(d.GetMode()), c.reserves) << c.preset;
        EXPECT_EQ(d.AreReservesEditable(), c.editable) << c.preset;
    }
    // "Slow" then OK: the description lists the five numbers.
    d.SelectPreset("Slow");
    EXPECT_EQ(d.GetMode().Describe(), "Promotion Level (10, 20, 35, 50, 70 days reserves)");

    // Custom: typed values go to the working copy at once; reopening with
    // reserves that match no preset selects Custom.
    d.SelectPreset("Custom");
    // Five day edits, one per group.
    const std::string typed[5] = {"2", "3", "5", "10", "20"};
    EXPECT_TRUE(d.ExchangeReserves(typed));
    EXPECT_EQ(Reserves(d.GetMode()), "2,3,5,10,20,");
    // 2,3,5,10,20 matches no preset, so Init falls back to Custom.
    CRepeatAdvisorDetails again(d.GetMode());
    again.Init();
    EXPECT_EQ(again.GetPresetName(), "Custom");
    EXPECT_TRUE(again.AreReservesEditable());

    // A day edit that is no integer: the values before it are taken.
    Env env;
    // Parsing stops at "x": 4 replaces the first reserve, the others keep 3,5,10,20, the call
    // returns false and one message box is shown.
    const std::string bad[5] = {"4", "x", "6", "11", "21"};
    EXPECT_FALSE(again.ExchangeReserves(bad));
    EXPECT_EQ(Reserves(again.GetMode()), "4,3,5,10,20,");
    ASSERT_EQ(env.ui->boxes.size(), 1u);
    EXPECT_EQ(env.ui->boxes[0].text, "Please enter an integer.");

    // The success-ratio grouping relabels the groups and keeps the reserves.
    ASSERT_TRUE(again.SelectGrouping("SuccessRatio"));
    EXPECT_EQ(again.GetMode().GetGroup(), kRepAdvGroupSuccessRatio);
    EXPECT_EQ(again.GetGroupLabels()[0], "0 - 20%");
    EXPECT_EQ(again.GetGroupLabels()[4], "80 - 100%");
    EXPECT_EQ(Reserves(again.GetMode()), "4,3,5,10,20,");
    EXPECT_FALSE(again.SelectGrouping("Alphabet"));

    // A grouping id the list does not hold (a damaged file) opens on the first.
    CColorModeRepeatAdvisor odd;
    odd.SetGroup(7);
    CRepeatAdvisorDetails oddDetails(odd);
    oddDetails.Init();
    EXPECT_EQ(oddDetails.GetGroupingName(), "Promotion Level");
    EXPECT_EQ(oddDetails.GetMode().GetGroup(), 7);
}

// Two entries in stack 2, refreshed 5 days and 300 days (86400 seconds per day) before time
// 1700000000; only the first has been known once.
TEST(FileOptionsColorMode, RefreshDateDetails) {
    Env env;
    Doc doc;
    CDocumentData& d = *doc;
    CLesson* l = d.NewLesson();
    // A tested entry of 5 days and one never known, last seen 300 days ago.
    for (int days : {5, 300}) {
        auto* e = new CEntry(nullptr, 0, 0);
        e->SetRefreshDate(int64_t(1700000000) - days * 86400);
        e->SetKnownCount(days == 5 ? 1 : 0);
        l->GetStack(2)->InsertEntry(e, true);
    }
    // Refresh computes the refresh-date range over the entries; untested marking (IniUsed 1) is on
    // by default.
    d.Refresh(false, true);
    const CColorModeRefreshDate& documentMode = d.GetColorModeSetConst().RefreshDate();
    ASSERT_EQ(documentMode.GetIniUsed(), 1);

    // The details object copies documentMode and gets the document and its current mode, so it can
    // recompute the range without changing either.
    CRefreshDateDetails details(documentMode, &d, &d.GetCurrentColorMode());
    EXPECT_TRUE(details.IsRelativeDate());
    EXPECT_TRUE(details.IsMarkUntested());
    details.ToggleRelativeDate();
    EXPECT_FALSE(details.IsRelativeDate());
    EXPECT_EQ(documentMode.GetRelativeDate(), 1);  // only the copy changes
    // Unmarking untested entries measures the range with the never-tested
    // entry at its real age, and leaves the document's mode as it was.
    const int before = details.GetMode().GetRangeStart();
    details.ToggleMarkUntested();
    EXPECT_FALSE(details.IsMarkUntested());
    EXPECT_EQ(d.GetCurrentColorModeConst().GetIniUsed(), 1);
    EXPECT_NE(details.GetMode().GetRangeStart(), before);
    details.ToggleMarkUntested();
    EXPECT_TRUE(details.IsMarkUntested());
    // Toggling back restores the earlier range start exactly.
    EXPECT_EQ(details.GetMode().GetRangeStart(), before);
}

namespace {
// Stands in for the two dialogs: each Run counts itself, makes one edit on the copy and returns
// ok, as OK or Cancel would.
struct ScriptedRunner : IColorModeDetailsRunner {
    bool ok = true;
    int refreshRuns = 0, repeatRuns = 0;
    bool Run(CRefreshDateDetails& d) override {
        ++refreshRuns;
        d.ToggleRelativeDate();
        return ok;
    }
    bool Run(CRepeatAdvisorDetails& d) override {
        ++repeatRuns;
        d.SelectPreset("Slow");
        return ok;
    }
};
}  // namespace

// Runs Advanced once cancelled and once confirmed. On cancel the working set keeps Fast reserves
// and RelativeDate 1; on OK it takes the Slow reserves, the view text follows, and RelativeDate
// becomes 0. SuccessCount has no details dialog, so the runner is not called a third time.
TEST(FileOptionsColorMode, AdvancedReplacesTheModeOnlyAfterOk) {
    for (bool ok : {false, true}) {
        COptRepAdvPage page;
        page.SetColorModeSet(SetWithCurrent(kColorModeRepeatAdvisor));
        page.UpdateControls();
        ScriptedRunner runner;
        runner.ok = ok;
        page.Advanced(runner);
        EXPECT_EQ(runner.repeatRuns, 1);
        EXPECT_EQ(Reserves(page.WorkingSet().RepeatAdvisor()), ok ? "10,20,35,50,70," : "1,3,5,10,20,");
        EXPECT_EQ(page.GetView().details, ok ? "Promotion Level (10, 20, 35, 50, 70 days reserves)"
                                             : "Promotion Level (1, 3, 5, 10, 20 days reserves)");
        page.SelectMode("RefreshDate");
        page.Advanced(runner);
        EXPECT_EQ(runner.refreshRuns, 1);
        EXPECT_EQ(page.WorkingSet().RefreshDate().GetRelativeDate(), ok ? 0 : 1);
        page.SelectMode("SuccessCount");
        page.Advanced(runner);
        EXPECT_EQ(runner.refreshRuns + runner.repeatRuns, 2);
    }
}

// The sheet keeps its own copy of the color-mode set: edits stay there until StoreToDocument.
TEST(FileOptionsColorMode, SheetCancelLeavesTheDocumentsSet) {
    Env env;
    Doc doc;
    COptionsPropSheet sheet;
    sheet.LoadFromDocument(*doc, 0);
    sheet.ColorMode().SelectMode("SuccessRatio");
    sheet.ColorMode().ToggleHighlight();
    sheet.ColorMode().OnThresholdChanged("40");
    // Dropped without a store: the document's set is untouched.
    EXPECT_EQ(doc->GetCurrentColorModeId(), kColorModeRefreshDate);
    EXPECT_EQ(doc->GetColorModeSetConst().GetModeConst(102)->GetHilUsed(), 0);
    sheet.StoreToDocument(*doc);
    EXPECT_EQ(doc->GetCurrentColorModeId(), kColorModeSuccessRatio);
    EXPECT_EQ(doc->GetColorModeSetConst().GetModeConst(102)->GetHiLin(), 40);
    EXPECT_EQ(doc->GetColorModeSetConst().GetModeConst(102)->GetHilUsed(), 1);
}
