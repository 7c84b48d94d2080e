// The Edit dialog with real keys and clicks (XTest) under the window
// manager: the Shift-selection anchor stays where the user put it while
// commands run, and F6 to F8 act exactly when their commands are enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dict/DictionaryFile.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/SelectStackDlg.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/support/TestServices.h"

namespace {

class EditDialogKeys : public ShellTest {
protected:
    ScopedClipboard<> clipboard;
    void TearDown() override {
        CSelectable::DeselectAll();
        SetToolWindowCreator(KanjiInfo, nullptr);
        SetToolWindowCreator(KanjiSelection, nullptr);
        ShellTest::TearDown();
    }
    static std::vector<int> Selected(wxGrid* g) {
        wxArrayInt rows = g->GetSelectedRows();
        std::vector<int> v(rows.begin(), rows.end());
        std::sort(v.begin(), v.end());
        return v;
    }
    // A real click in the middle of a row's first cell, Shift held or not.
    static void ClickRow(wxGrid* g, int row, bool shift = false) {
        const wxRect cell = g->CellToRect(row, 0);
        wxUIActionSimulator sim;
        sim.MouseMove(g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(cell.x + cell.width * 2 / 3, cell.y + cell.height / 2))));
        Pump(30);
        if (shift) sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        if (shift) sim.KeyUp(WXK_SHIFT);
        SentinelKey();
    }
};

// A kanji window as the shell plugs one in: records what it is asked to show.
class RecordingKanjiWindow : public CToolbarDialog, public IKanjiToolWindow {
public:
    std::vector<std::string>* calls;
    explicit RecordingKanjiWindow(std::vector<std::string>* c) : calls(c) {
        Create(nullptr, wxID_ANY, "Kanji test", wxCAPTION | wxDIALOG_NO_PARENT);
    }
    void ShowText(const std::string& text, int index) override {
        calls->push_back("info " + CodePageToUtf8(text, 932) + " " + std::to_string(index));
    }
    void Query(const std::string& text, int) override { calls->push_back("select " + CodePageToUtf8(text, 932)); }
};

}  // namespace

// Click row 2, Shift+Down twice, a command (Ctrl+C), Shift+Up three times:
// rows 1 and 2 are selected, as in a list; after another command a
// Shift+click extends from the anchor too, and only a move or a click
// without Shift sets a new anchor.
TEST_F(EditDialogKeys, TheShiftSelectionAnchorSurvivesCommands) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"a", "b", "c", "d", "e", "f", "g"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [7 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        ClickRow(g, 2);
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == 2 && g->GetGridWindow()->HasFocus(); }, 3000));
        const struct {
            int key, modifiers;  // 0: a click on row `row` (Shift with wxMOD_SHIFT)
            int row;
            std::vector<int> rows;
        } steps[] = {
            {WXK_DOWN, wxMOD_SHIFT, 3, {2, 3}},
            {WXK_DOWN, wxMOD_SHIFT, 4, {2, 3, 4}},
            {'C', wxMOD_CONTROL, 4, {2, 3, 4}},
            {WXK_UP, wxMOD_SHIFT, 3, {2, 3}},
            {WXK_UP, wxMOD_SHIFT, 2, {2}},
            {WXK_UP, wxMOD_SHIFT, 1, {1, 2}},
            {'C', wxMOD_CONTROL, 1, {1, 2}},
            {0, wxMOD_SHIFT, 5, {2, 3, 4, 5}},
            {WXK_INSERT, wxMOD_CONTROL, 5, {2, 3, 4, 5}},
            {0, wxMOD_SHIFT, 0, {0, 1, 2}},
            {'C', wxMOD_CONTROL, 0, {0, 1, 2}},
            // A move without Shift selects the row reached and sets the anchor.
            {WXK_DOWN, 0, 1, {1}},
            {'C', wxMOD_CONTROL, 1, {}},
            {WXK_DOWN, wxMOD_SHIFT, 2, {1, 2}},
            {'C', wxMOD_CONTROL, 2, {1, 2}},
            {0, wxMOD_SHIFT, 6, {1, 2, 3, 4, 5, 6}},
            // So does a click without Shift.
            {0, 0, 3, {3}},
            {'C', wxMOD_CONTROL, 3, {3}},
            {WXK_UP, wxMOD_SHIFT, 2, {2, 3}},
            // Left and Right move the focus cell along the row: the rows
            // stay selected and the anchor stays.
            {WXK_RIGHT, 0, 2, {2, 3}},
            {WXK_RIGHT, wxMOD_SHIFT, 2, {2, 3}},
            {WXK_LEFT, 0, 2, {2, 3}},
            {WXK_UP, wxMOD_SHIFT, 1, {1, 2, 3}},
        };
        for (size_t n = 0; n < sizeof steps / sizeof steps[0]; ++n) {
            const auto& step = steps[n];
            SCOPED_TRACE(::testing::Message() << "step " << n + 1);
            if (step.key == 0)
                ClickRow(g, step.row, step.modifiers == wxMOD_SHIFT);
            else
                RealKey(step.key, step.modifiers);
            EXPECT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == step.row; }, 2000))
                << "focus row " << g->GetGridCursorRow();
            if (!step.rows.empty()) {
                EXPECT_EQ(Selected(g), step.rows);
            }
        }
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}

// Up, Down, Page Up, Page Down, Home and End without Shift select the row
// they reach, as in a list: Delete then removes that row (every time, in a
// stack of 100 rows), Ctrl+C and Remove are enabled, and the saved and
// reopened document lacks exactly the removed entries.
TEST_F(EditDialogKeys, ArrowsSelectTheRowTheyReachSoDeleteRemovesIt) {
    const std::string path = dir.File("hundred.mrm");
    std::vector<std::string> words;
    for (int i = 0; i < 100; ++i) words.push_back("w" + std::to_string(1000 + i).substr(1));
    WriteDocument(path, {{"Verbs", {{3, words}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    std::vector<std::string> removed;
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [100 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        ClickRow(g, 0);
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == 0 && g->GetGridWindow()->HasFocus(); }, 3000));
        // The keys in turn: each move selects the row it reaches (that row
        // only), and Delete removes it.
        // Left and Right move along the row and keep it selected.
        const int keys[] = {WXK_DOWN, WXK_DOWN, WXK_DELETE, WXK_DOWN, WXK_DELETE, WXK_END,
                            WXK_DELETE, WXK_UP, WXK_DELETE, WXK_HOME, WXK_DELETE, WXK_PAGEDOWN,
                            WXK_DELETE, WXK_PAGEDOWN, WXK_PAGEUP, WXK_DELETE, WXK_DOWN, WXK_RIGHT,
                            WXK_RIGHT, WXK_DELETE, WXK_DOWN, WXK_LEFT, WXK_DELETE};
        for (size_t n = 0; n < sizeof keys / sizeof keys[0]; ++n) {
            SCOPED_TRACE(::testing::Message() << "key " << n + 1);
            const int key = keys[n];
            if (key == WXK_DELETE) {
                const std::vector<int> rows = Selected(g);
                ASSERT_EQ(rows.size(), 1u);
                const std::string word = d->Session().Grid().GetText(rows[0], 0);
                const int count = g->GetNumberRows();
                RealKey(WXK_DELETE);
                ASSERT_TRUE(WaitFor([&] { return g->GetNumberRows() == count - 1; }, 2000)) << "Delete removed nothing";
                for (int r = 0; r < g->GetNumberRows(); ++r) EXPECT_NE(d->Session().Grid().GetText(r, 0), word);
                removed.push_back(word);
                continue;
            }
            const int from = g->GetGridCursorRow(), fromColumn = g->GetColPos(g->GetGridCursorCol());
            const bool along = key == WXK_LEFT || key == WXK_RIGHT;
            RealKey(key);
            if (along) {
                ASSERT_EQ(g->GetColPos(g->GetGridCursorCol()), fromColumn + (key == WXK_LEFT ? -1 : 1));
            } else {
                ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() != from || key == WXK_HOME; }, 2000));
            }
            const int row = g->GetGridCursorRow();
            if (along) { ASSERT_EQ(row, from); }
            EXPECT_EQ(Selected(g), std::vector<int>{row});
            EXPECT_TRUE(d->IsCommandEnabled(CEditEntriesDlg::kCopy));
            EXPECT_TRUE(d->IsCommandEnabled(CEditEntriesDlg::kRemove));
            EXPECT_TRUE(d->IsCommandEnabled(CEditEntriesDlg::kTodaysDate));
        }
        // Shift still extends from the row the last plain key reached.
        const int row = g->GetGridCursorRow();
        RealKey(WXK_DOWN);
        RealKey(WXK_DOWN, wxMOD_SHIFT);
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == row + 2; }, 2000));
        EXPECT_EQ(Selected(g), (std::vector<int>{row + 1, row + 2}));
        ui->answers = {ui::IdYes};
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    ASSERT_TRUE(modal.AllDone(0));
    ASSERT_TRUE(ran);
    ASSERT_EQ(removed.size(), 9u);
    ASSERT_TRUE(Active()->Save());
    ASSERT_TRUE(gui::ReadDoc(path, [&](CDocumentData& data) {
        std::vector<std::string> kept;
        for (CEntry* e : data.GetLessons().at(0)->GetStack(3)->GetEntries()) kept.push_back(e->GetAttr1());
        std::vector<std::string> want;
        for (const std::string& w : words)
            if (std::find(removed.begin(), removed.end(), w) == removed.end()) want.push_back(w);
        EXPECT_EQ(kept, want);
    }));
}

// F6 and F8 act when their commands are enabled: on a Japanese headword F6
// queries the dictionary with it and F8 shows its kanji, also when no row is
// selected (on the focus cell), and with rows selected on the first cell of
// each.
TEST_F(EditDialogKeys, FunctionKeysFollowTheirCommandsEnabling) {
    {
        CDictFileSettings s;
        s.active = 1;
        s.title = "Fixture";
        s.textPath = std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict";
        s.useIndex = false;
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }
    const std::string path = dir.File("mixed.mrm");
    ASSERT_TRUE(Start());
    const struct {
        const char *headword, *reading;
    } rows[] = {{"日本", "rìběn"}, {"漢字", "hànzì"}, {"中国", "zhōngguó"}};
    gui::DocLesson mixed{"Mixed", {}};
    for (const auto& r : rows)
        mixed.entries.push_back({3, {Utf8ToCodePage(r.headword, 932), Utf8ToCodePage(r.reading, 936), "country"}});
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{"Japanese", "Chinese simplified"}, {mixed}, true, {}}));
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    std::vector<std::string> calls;
    SetToolWindowCreator(KanjiInfo, [&calls] { return new RecordingKanjiWindow(&calls); });
    SetToolWindowCreator(KanjiSelection, [&calls] { return new RecordingKanjiWindow(&calls); });
    auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
    ASSERT_NE(host, nullptr);
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Mixed, Level 3 [3 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        ASSERT_TRUE(KnownState(d));
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        g->GetGridWindow()->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return g->GetGridWindow()->HasFocus(); }, 3000));
        auto queryText = [&] {
            CListCreator* dict = host->HasTool(ListCreator) ? host->GetListCreator() : nullptr;
            return dict && dict->IsShown() ? CodePageToUtf8(dict->GetQueryField()->GetText(), 932) : std::string();
        };
        auto rowOf = [&](const char* headword) {
            for (int r = 0; r < g->GetNumberRows(); ++r)
                if (CodePageToUtf8(d->Session().Grid().GetText(r, 0), 932) == headword) return r;
            return -1;
        };
        // The headwords, with no row selected: F6 queries the focus cell, F8
        // shows its kanji; right after F2 and Escape too.
        for (const auto& r : rows) {
            SCOPED_TRACE(r.headword);
            const int row = rowOf(r.headword);
            g->ClearSelection();
            g->SetGridCursor(row, 1);
            g->GetGridWindow()->SetFocus();
            RealKey(WXK_LEFT);
            ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorCol() == 0; }, 2000));
            RealKey(WXK_F2);
            ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
            RealKey(WXK_ESCAPE);
            ASSERT_TRUE(WaitFor([&] { return !d->IsEditingCell(); }, 2000));
            ASSERT_TRUE(Selected(g).empty());
            calls.clear();
            RealKey(WXK_F8);
            EXPECT_TRUE(WaitFor([&] { return !calls.empty(); }, 2000));
            EXPECT_EQ(calls, std::vector<std::string>{std::string("info ") + r.headword + " 0"});
            d->Raise();
            ASSERT_TRUE(WaitFor([&] { return d->IsActive(); }, 3000));
            g->GetGridWindow()->SetFocus();
            RealKey(WXK_F6);
            EXPECT_TRUE(WaitFor([&] { return queryText() == r.headword; }, 3000)) << queryText();
            d->Raise();
            ASSERT_TRUE(WaitFor([&] { return d->IsActive(); }, 3000));
            g->GetGridWindow()->SetFocus();
        }
        // The Chinese-simplified readings: their commands are disabled, and
        // F6, F7 and F8 on them do nothing (the query field keeps its text,
        // no kanji window is asked); Right, sent last, tells that all ran.
        ASSERT_EQ(queryText(), rows[2].headword);
        for (const auto& r : rows) {
            SCOPED_TRACE(r.reading);
            const int row = rowOf(r.headword);
            g->ClearSelection();
            g->SetGridCursor(row, 0);
            g->GetGridWindow()->SetFocus();
            RealKey(WXK_RIGHT);
            ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorCol() == 1; }, 2000));
            ASSERT_FALSE(d->IsCommandEnabled(CEditEntriesDlg::kDictionary));
            ASSERT_FALSE(d->IsCommandEnabled(CEditEntriesDlg::kKanjiInfo));
            ASSERT_FALSE(d->IsCommandEnabled(CEditEntriesDlg::kSelectKanjiCmd));
            calls.clear();
            RealKey(WXK_F6);
            RealKey(WXK_F7);
            RealKey(WXK_F8);
            RealKey(WXK_RIGHT);
            const bool reached = WaitFor([&] { return g->GetGridCursorCol() == 2; }, 3000);
            Pump(5);
            EXPECT_EQ(queryText(), rows[2].headword);
            EXPECT_TRUE(calls.empty()) << calls.front();
            EXPECT_TRUE(d->IsActive());
            ASSERT_TRUE(reached);
        }
        // Rows selected: F8 shows the first cell of each, wherever the focus
        // cell is.
        g->ClearSelection();
        g->SetGridCursor(0, 0);
        g->SelectRow(0);
        g->SelectRow(2, true);
        g->SetGridCursor(2, 0);
        calls.clear();
        RealKey(WXK_F8);
        EXPECT_TRUE(WaitFor([&] { return calls.size() == 2; }, 2000));
        std::vector<std::string> want;
        for (int row : {0, 2})
            want.push_back("info " + CodePageToUtf8(d->Session().Grid().GetText(row, 0), 932) + " 0");
        EXPECT_EQ(calls, want);
        d->Raise();
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}

// Outside a cell editor, Tab and Shift+Tab leave the grid from its first
// column for the dialog's next and previous controls (the search bar's
// when it is shown), every time, and a typed key lands there; without the
// bar the grid is the only control and they leave its cell as it was.
// Left and Right still go between the columns.
TEST_F(EditDialogKeys, TabAndShiftTabLeaveTheGrid) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"a", "b", "c"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        auto inGrid = [g](wxWindow* w) { return w && (w == g || g->IsDescendant(w)); };
        wxWindow* hide = d->FindWindow(CEditEntriesDlg::kHideButton);
        ASSERT_NE(hide, nullptr);
        for (bool bar : {true, false, true}) {
            const std::string how = bar ? "with the search bar" : "without the search bar";
            SCOPED_TRACE(how);
            if (d->GetSearchEdit()->IsShown() != bar) d->RunCommand(CEditEntriesDlg::kSearchBar);
            ASSERT_TRUE(WaitFor([&] { return d->GetSearchEdit()->IsShownOnScreen() == bar; }, 2000));
            // The bar shown gives its field the keys, and the grid has made
            // room for it (where the toolkit placed them, asked twice in a
            // row): the clicks come after that.
            if (bar)
                ASSERT_TRUE(WaitFor([&] {
                    wxWindow* f = wxWindow::FindFocus();
                    return f && (f == d->GetSearchEdit() || d->GetSearchEdit()->IsDescendant(f));
                }, 2000));
            wxRect last;
            ASSERT_TRUE(WaitFor([&] {
                const wxRect now = g->GetGridWindow()->GetScreenRect();
                const bool same = now == last;
                last = now;
                return same && (!bar || !now.Intersects(d->GetSearchEdit()->GetScreenRect()));
            }, 3000));
            for (int shift : {0, int(wxMOD_SHIFT)}) {
                const std::string key = shift ? "Shift+Tab" : "Tab";
                // Another row each time: a click on the current cell opens its editor.
                const int row = shift ? 2 : 1;
                ClickRow(g, row);
                ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == row && g->GetGridCursorCol() == 0 &&
                                                  g->GetGridWindow()->HasFocus(); }, 3000))
                    << "row " << g->GetGridCursorRow() << ", column " << g->GetGridCursorCol() << ", focus on "
                    << Describe(wxWindow::FindFocus());
                RealKey(WXK_RIGHT);
                EXPECT_TRUE(WaitFor([&] { return g->GetGridCursorCol() == 1; }, 2000)) << "Right: next column";
                RealKey(WXK_LEFT);
                EXPECT_TRUE(WaitFor([&] { return g->GetGridCursorCol() == 0; }, 2000)) << "Left: first column";
                RealKey(WXK_TAB, shift);
                if (!bar) {
                    // The grid is then the dialog's only control: the keys
                    // stay there, on the same cell.
                    EXPECT_TRUE(inGrid(wxWindow::FindFocus())) << key << ": " << Describe(wxWindow::FindFocus());
                    EXPECT_EQ(g->GetGridCursorCol(), 0) << key;
                    EXPECT_EQ(g->GetGridCursorRow(), row) << key;
                }
                if (bar) {
                    EXPECT_TRUE(Within([&] { return !inGrid(wxWindow::FindFocus()); }, 2000, key + " leaves the grid"))
                        << key << ": the focus is on " << Describe(wxWindow::FindFocus());
                    wxWindow* there = wxWindow::FindFocus();
                    // The search field after the grid, the Hide button before it.
                    wxWindow* expected = shift ? hide : static_cast<wxWindow*>(d->GetSearchEdit());
                    EXPECT_TRUE(there == expected || (there && expected->IsDescendant(there)))
                        << key << ": " << Describe(there);
                    if (!shift) {
                        wxUIActionSimulator().Text("q");
                        EXPECT_TRUE(WaitFor([&] { return d->GetSearchEdit()->GetText() == "q"; }, 2000))
                            << "typed into the search field: " << d->GetSearchEdit()->GetText();
                        d->GetSearchEdit()->SetText("");
                    }
                }
                EXPECT_TRUE(KeysReachFocusedControl(key + " " + how));
                EXPECT_TRUE(d->IsShown());
            }
        }
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}

// "Select target stack" by keys alone. Without a preselected stack the
// lesson list has the keys and nothing is chosen: OK and "default stack"
// stay disabled, also after Tab out of the list and back, until the first
// Down chooses the first lesson (End, in the second round, the last); the
// next arrow key goes on from there; Enter then accepts. With a stack
// preselected, one Enter accepts it. Each twice.
TEST_F(EditDialogKeys, SelectTargetStackByKeys) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"One", {{2, {"a"}}}}, {"Two", {{3, {"b"}}}}, {"Three", {{3, {"c"}}}}});
    ASSERT_TRUE(Start({path}));
    CDocumentData& data = *Active()->GetDocData();
    auto lessonOf = [&](CStack* s) {
        for (size_t l = 0; l < data.GetLessons().size(); ++l)
            for (int level = 1; level <= 5; ++level)
                if (s && data.GetLessons()[l]->GetStack(level) == s) return int(l);
        return -1;
    };
    CStack* preselected = data.GetLessons().at(1)->GetStack(3);
    // The key that chooses a lesson, then an arrow key that goes on from
    // the chosen one.
    struct Chooser {
        int key;
        int lesson;
        const char* what;
        int next;
        int nextLesson;
    };
    const Chooser choosers[] = {{WXK_DOWN, 0, "Down chooses the first lesson", WXK_DOWN, 1},
                                {WXK_END, 2, "End chooses the last lesson", WXK_UP, 1}};
    for (int round = 1; round <= 2; ++round) {
        const Chooser& chooser = choosers[round - 1];
        for (CStack* pre : {static_cast<CStack*>(nullptr), preselected}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << (pre ? ", preselected" : ", none preselected"));
            CSelectStackDlg dlg(App().GetMainFrameWnd(), data, pre);
            wxWindow* ok = dlg.FindWindow(wxID_OK);
            wxWindow* defaultStack = dlg.FindWindow(CSelectStackDlg::kDefaultStack);
            wxListBox* lessons = dlg.LessonList();
            bool okBefore = true, defaultBefore = true;
            int selectedBefore = -2;
            gui::ModalSteps steps({gui::OnModal("Select target stack", gui::Titled("Select target stack"), [&](wxDialog*) {
                ASSERT_TRUE(Within([&] { return lessons->HasFocus(); }, 3000, "the lesson list has the keys"))
                    << Describe(wxWindow::FindFocus());
                if (!pre) {
                    // Out of the list and back: entering it chooses nothing.
                    RealKey(WXK_TAB);
                    ASSERT_TRUE(Within([&] { return !lessons->HasFocus(); }, 2000, "Tab leaves the list"));
                    RealKey(WXK_TAB, wxMOD_SHIFT);
                    ASSERT_TRUE(Within([&] { return lessons->HasFocus(); }, 2000, "Shift+Tab comes back"));
                    Pump(100);
                    okBefore = ok->IsEnabled();
                    defaultBefore = defaultStack->IsEnabled();
                    selectedBefore = lessons->GetSelection();
                    RealKey(chooser.key);
                    EXPECT_TRUE(Within([&] { return lessons->GetSelection() == chooser.lesson && ok->IsEnabled(); },
                                       2000, chooser.what))
                        << lessons->GetSelection();
                    EXPECT_TRUE(defaultStack->IsEnabled());
                    RealKey(chooser.next);
                    EXPECT_TRUE(Within([&] { return lessons->GetSelection() == chooser.nextLesson; }, 2000,
                                       "the next arrow key goes on from the chosen lesson"))
                        << lessons->GetSelection();
                } else {
                    EXPECT_TRUE(ok->IsEnabled());
                }
                RealKey(WXK_RETURN);
            })});
            const int result = dlg.ShowModal();
            EXPECT_TRUE(steps.AllDone(0));
            EXPECT_EQ(result, wxID_OK) << "one Enter accepts";
            if (!pre) {
                EXPECT_FALSE(okBefore) << "OK enabled before a lesson was chosen";
                EXPECT_FALSE(defaultBefore) << "\"default stack\" enabled before a lesson was chosen";
                EXPECT_EQ(selectedBefore, wxNOT_FOUND) << "a lesson selected without the user choosing it";
                EXPECT_EQ(lessonOf(dlg.GetStack()), chooser.nextLesson);
            } else {
                EXPECT_EQ(dlg.GetStack(), pre);
            }
        }
    }
}
