// Kanji selection under the window manager with real keys and clicks: the
// radical chart never keeps the keyboard from the program, and "Add to
// selected stack" takes only the cells that hold a kanji.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

class KanjiSelectionKeys : public ShellTest {
public:
    ScopedClipboard<> clipboard;  // the kanji go to the stack through it
    void SetUp() override {
        ShellTest::SetUp();
        ResetDictSetupState();
        ClearKanjiCache();
        const std::string fixtures = std::string(MEMORA_FIXTURES) + "/dict/";
        profile->WriteString(kDictFilesSection, kKanjidicValue, fixtures + "small.kanjidic");
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
        profile->WriteString(kDictFilesSection, "Edict1", "+|t|" + fixtures + "small.euc.edict||18||0");
        path = dir.File("kanji.mrm");
        WriteJapaneseDocument(path, {});
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
        ASSERT_GT(japanese, 0);
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japanese - 1));
        Main()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    }
    void TearDown() override {
        for (int key : {WXK_SHIFT, WXK_CONTROL, WXK_ALT}) wxUIActionSimulator().KeyUp(key);
        if (CKanjiSelectDlg* s = Selection()) s->GetRadicalChart()->Dismiss();
        CSelectable::DeselectAll();
        if (Active()) Active()->Modify(false);
        ClearKanjiCache();
        ShellTest::TearDown();
        ResetDictSetupState();
    }
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    CKanjiSelectDlg* Selection() {
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        return host ? dynamic_cast<CKanjiSelectDlg*>(host->FindWindow(KanjiSelection)) : nullptr;
    }
    // Kanji selection opened with F7 from the main window, active.
    CKanjiSelectDlg* OpenWithF7() {
        EXPECT_TRUE(KnownState(Main()));
        RealKey(WXK_F7);
        CKanjiSelectDlg* s = nullptr;
        EXPECT_TRUE(Within([&] { return (s = Selection()) && s->IsShown() && s->IsActive(); }, 3000,
                           "kanji selection opened by F7"));
        return s;
    }
    static wxButton* ChartButton(CKanjiSelectDlg* s) {
        return dynamic_cast<wxButton*>(s->FindWindow(CKanjiSelectDlg::kChartButtonId));
    }
    static void ClickOn(wxWindow* w, wxPoint at = wxDefaultPosition) {
        if (at == wxDefaultPosition) at = wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(w->ClientToScreen(at));
        Pump(20);
        sim.MouseClick();
    }
    // Opens the chart from ">" as the user does: with Tab and Space, or
    // with a click.
    static ::testing::AssertionResult OpenChart(CKanjiSelectDlg* s, bool keys, const std::string& step) {
        CRadicalChart* chart = s->GetRadicalChart();
        if (chart->IsShown()) return ::testing::AssertionFailure() << step << ": the chart shows already";
        if (keys) {
            for (int i = 0; i < 20 && FocusedControlIn(s) != ChartButton(s); ++i) RealKey(WXK_TAB);
            if (FocusedControlIn(s) != ChartButton(s))
                return ::testing::AssertionFailure() << step << ": Tab never reached \">\"";
            wxUIActionSimulator().Char(WXK_SPACE);
        } else {
            ClickOn(ChartButton(s));
        }
        return Within([&] { return chart->IsShownOnScreen(); }, 3000, step + ": chart shown");
    }
    // A real key typed now reaches the query field of the kanji selection.
    static ::testing::AssertionResult QueryTakesTyping(CKanjiSelectDlg* s, const std::string& step) {
        CStrategyEdit* query = s->GetQueryField();
        query->SetText(std::string());
        ClickOn(query);
        if (!Within([&] { return query->HasFocus() || query->IsDescendant(wxWindow::FindFocus()); }, 2000,
                    step + ": query field focused"))
            return ::testing::AssertionFailure() << step << ": focus on " << Describe(wxWindow::FindFocus());
        wxUIActionSimulator().Text("sun");
        return Within([&] { return query->GetText() == "sun"; }, 2000, step + ": typed into the query field");
    }

    std::string path;
};

}  // namespace

// Each way of leaving the chart, twice over: afterwards the chart is gone
// and a real key reaches the control named, in the window named.
TEST_F(KanjiSelectionKeys, EveryWayOutOfTheRadicalChartLeavesTheKeysWithTheProgram) {
    struct Way {
        const char* name;
        bool keys;  // opened with Tab and Space (else with a click on ">")
        // Leaves the chart; true when Kanji selection stays open.
        std::function<bool(KanjiSelectionKeys&, CKanjiSelectDlg*)> leave;
    };
    const std::vector<Way> ways = {
        {"Escape (keys)", true, [](KanjiSelectionKeys&, CKanjiSelectDlg*) {
             wxUIActionSimulator().Char(WXK_ESCAPE);
             return true;
         }},
        {"Escape (mouse)", false, [](KanjiSelectionKeys&, CKanjiSelectDlg*) {
             wxUIActionSimulator().Char(WXK_ESCAPE);
             return true;
         }},
        {"Escape twice", true, [](KanjiSelectionKeys&, CKanjiSelectDlg* s) {
             wxUIActionSimulator().Char(WXK_ESCAPE);
             EXPECT_TRUE(Within([&] { return !s->GetRadicalChart()->IsShown(); }, 3000, "first Escape"));
             EXPECT_TRUE(Within([&] { return s->IsActive(); }, 3000, "selection active after the first Escape"));
             RealKey(WXK_ESCAPE);
             return false;
         }},
        {"click on the query field", false, [](KanjiSelectionKeys&, CKanjiSelectDlg* s) {
             ClickOn(s->GetQueryField());
             return true;
         }},
        {"click on the main window", true, [](KanjiSelectionKeys& t, CKanjiSelectDlg*) {
             // Away from the chart, which may cover the middle of it.
             ClickOn(t.Main(), wxPoint(30, t.Main()->GetClientSize().y - 30));
             return true;
         }},
        // The window manager cannot take the keys while the chart holds the
        // pointer: the key closes the chart, and Kanji selection stays (or
        // is closed, when the window manager got the key).
        // (Under openbox the window manager may take the key and do nothing
        // while the chart holds the pointer: Escape then still closes it.)
        {"Alt+F4", true, [](KanjiSelectionKeys&, CKanjiSelectDlg* s) {
             wxUIActionSimulator().Char(WXK_F4, wxMOD_ALT);
             if (!WaitFor([&] { return !s->GetRadicalChart()->IsShown(); }, 1500))
                 wxUIActionSimulator().Char(WXK_ESCAPE);
             // The keys before it handled, by the window manager too.
             SentinelKey();
             return true;
         }},
        {"the window hidden", false, [](KanjiSelectionKeys&, CKanjiSelectDlg*) {
             GetToolWindowManager()->ShowTool(KanjiSelection, false);
             return false;
         }},
        {"\">\" again", false, [](KanjiSelectionKeys&, CKanjiSelectDlg* s) {
             // A click on ">" while the chart shows closes it; the next one
             // opens it again, and Escape closes it.
             ClickOn(ChartButton(s));
             EXPECT_TRUE(Within([&] { return !s->GetRadicalChart()->IsShown(); }, 3000, "closed by \">\""));
             EXPECT_TRUE(OpenChart(s, false, "opened again"));
             wxUIActionSimulator().Char(WXK_ESCAPE);
             return true;
         }},
    };
    for (const Way& way : ways)
        for (int round = 1; round <= 2; ++round) {
            const std::string step = std::string(way.name) + ", round " + std::to_string(round);
            SCOPED_TRACE(step);
            CKanjiSelectDlg* s = Selection();
            if (!s || !s->IsShown() || !s->IsActive()) s = OpenWithF7();
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(OpenChart(s, way.keys, step));
            const bool stays = way.leave(*this, s);
            EXPECT_TRUE(Within([&] { return !s->GetRadicalChart()->IsShown(); }, 3000, step + ": chart closed"));
            if (stays && s->IsShown()) {
                ASSERT_TRUE(KnownState(s)) << step;
                EXPECT_TRUE(KeysReachFocusedControl(step));
                EXPECT_TRUE(QueryTakesTyping(s, step));
            } else {
                EXPECT_TRUE(Within([&] { return !s->IsShown(); }, 3000, step + ": selection hidden"));
                EXPECT_TRUE(Within([&] { return Main()->IsActive(); }, 3000, step + ": main window active"))
                    << "active: " << Describe(ActiveTopLevel());
                EXPECT_TRUE(KeysReachFocusedControl(step));
                // F7 still opens Kanji selection.
                EXPECT_NE(OpenWithF7(), nullptr) << step;
            }
        }
}

// An index-number enumeration leaves a blank cell for each number no kanji
// holds. Selected with the blanks, only the kanji go into the selected stack;
// with blanks alone "Add to selected stack" (and Copy) is disabled and adds
// nothing.
TEST_F(KanjiSelectionKeys, AddToSelectedStackTakesOnlyTheCellsThatHoldAKanji) {
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(2);
    CKanjiSelectDlg* s = OpenWithF7();
    CSelectable::DeselectAll();
    stack->GetButton().Select();
    ASSERT_NE(s, nullptr);
    // "Kanji & Kana" 18 to 28: 明 (18), 水 (21), 本 (25) and 中 (28) with
    // blanks between.
    auto* restriction = dynamic_cast<wxChoice*>(s->FindWindow(CKanjiSelectDlg::kRestrictionId));
    restriction->SetSelection(CKanjiSelectModel::kKanjiAndKana);
    s->OnRestrictionChange();
    dynamic_cast<wxTextCtrl*>(s->FindWindow(CKanjiSelectDlg::kRangeFromId))->ChangeValue("18");
    dynamic_cast<wxTextCtrl*>(s->FindWindow(CKanjiSelectDlg::kRangeToId))->ChangeValue("28");
    s->GetQueryField()->SetText(std::string());
    s->Search();
    std::vector<std::string> cells;
    for (const std::string& k : s->ResultTexts()) cells.push_back(FromSjis(k));
    ASSERT_EQ(cells, (std::vector<std::string>{"明", "", "", "水", "", "", "", "本", "", "", "中"}));
    wxListCtrl* list = s->GetResultList();
    // The blank cells stand in the grid as large as the kanji cells, so the
    // kanji keep their places by number and an arrow key visibly moves.
    for (int showing = 0; showing < 2; ++showing) {
        if (showing == 1) s->Search();
        wxRect first;
        ASSERT_TRUE(list->GetItemRect(0, first));
        EXPECT_GT(first.height, 10);
        for (long cell = 1; cell < list->GetItemCount(); ++cell) {
            wxRect r;
            ASSERT_TRUE(list->GetItemRect(cell, r));
            EXPECT_EQ(r.GetSize(), first.GetSize()) << "cell " << cell << " of showing " << showing;
        }
    }
    ASSERT_EQ(s->ResultTexts().size(), 11u);
    EXPECT_EQ(s->ResultTexts()[1], "");
    wxToolBar* bar = s->GetDialogToolBar();
    ASSERT_NE(bar, nullptr);
    const int addTool = CKanjiSelectDlg::WxCommand(CKanjiSelectDlg::kAddToStack);
    auto clickCell = [&](long cell) {
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(cell, r));
        ClickOn(list, wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        ASSERT_TRUE(Within([&] { return list->GetItemState(cell, wxLIST_STATE_SELECTED) != 0; }, 2000,
                           "cell clicked"));
    };
    auto entries = [&] {
        std::vector<std::string> out;
        for (const CEntry* e : stack->GetEntries())
            out.push_back(FromSjis(e->GetAttr1()) + "|" + FromSjis(e->GetAttr2()) + "|" + e->GetAttr3() + "|" +
                          e->GetAttr4());
        return out;
    };
    // All cells (Shift+End from the first), added with the toolbar button,
    // then with the Insert key: four entries each time, none empty.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        clickCell(0);
        RealKey(WXK_END, wxMOD_SHIFT);
        ASSERT_TRUE(Within([&] { return list->GetSelectedItemCount() == 11; }, 2000, "all cells selected"));
        s->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(bar->GetToolEnabled(addTool));
        if (round == 1) {
            const wxRect r = s->ToolScreenRect(addTool);
            ASSERT_FALSE(r.IsEmpty());
            ClickOn(bar, bar->ScreenToClient(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        } else {
            ASSERT_TRUE(Within([&] { return s->IsActive() && list->IsDescendant(wxWindow::FindFocus()); }, 2000, "the cells have the keys"));
            RealKey(WXK_INSERT);
        }
        EXPECT_TRUE(Within([&] { return stack->GetEntryCount() >= 4 * round; }, 3000, "entries added"))
            << ::testing::PrintToString(BoxTexts());
        SentinelKey();  // the click's or the key's work done: no more entries come
        const std::vector<std::string> now = entries();
        ASSERT_EQ(now.size(), size_t(4 * round));
        for (const std::string& e : now) EXPECT_NE(e.substr(0, e.find('|')), "") << e;
        std::vector<std::string> firsts;
        for (const std::string& e : now) firsts.push_back(e.substr(0, e.find('|')));
        std::sort(firsts.begin(), firsts.end());
        std::vector<std::string> expected;
        for (int k = 0; k < round; ++k) expected.insert(expected.end(), {"中", "明", "本", "水"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(firsts, expected);
        EXPECT_TRUE(Active()->IsModified());
        ASSERT_TRUE(KnownState(s));
    }
    // Blanks alone: the command is disabled and Insert adds nothing.
    for (long cell = 0; cell < list->GetItemCount(); ++cell)
        list->SetItemState(cell, cell == 1 || cell == 2 ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(Within([&] { return list->GetSelectedItemCount() == 2; }, 2000, "two blanks selected"));
    s->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(bar->GetToolEnabled(addTool));
    EXPECT_FALSE(s->IsEnabled(CKanjiSelectDlg::kAddToStack));
    EXPECT_FALSE(s->IsEnabled(CKanjiSelectDlg::kCopy));
    ASSERT_TRUE(Within([&] { return s->IsActive() && list->IsDescendant(wxWindow::FindFocus()); }, 2000, "the cells have the keys"));
    RealKey(WXK_INSERT);
    ASSERT_NE(SentinelKey(), nullptr) << "the key after Insert went nowhere";
    EXPECT_EQ(stack->GetEntryCount(), 8);
    EXPECT_FALSE(s->AddToSelectedStack());
    EXPECT_EQ(stack->GetEntryCount(), 8);
}
