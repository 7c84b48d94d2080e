#pragma once
// Shared set-up of the tests of texts that go between documents and the tool
// windows: the test dictionaries, the tool windows' host, and nothing left
// selected or modified for the next test.
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/ToolkitWarnings.h"
#include "widgets/Ids.h"

class ToolTextsTest : public gui::WithTestDictionaries<ShellTest> {
protected:
    void TearDown() override {
        CSelectable::DeselectAll();
        for (CMemoraDoc* d : Documents()) d->Modify(false);
        WithTestDictionaries::TearDown();
    }
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    CDocumentDictHost& Host() { return *dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
    CListCreator* Dict() { return Host().GetListCreator(); }
    // Hides the tool windows: each shows afresh next time.
    void HideTools() {
        for (int tool : {ListCreator, KanjiSelection, KanjiInfo, Textpad})
            if (CToolbarDialog* w = Host().FindWindow(tool)) w->Hide();
    }
    // A real click on a field, and it has the keys.
    bool FieldHasTheKeys(CStrategyEdit* field) {
        gui::ClickOn(field);
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(field));
        return ::Within([&] { return top && top->IsActive() &&
                                     (field->HasFocus() || field->IsDescendant(wxWindow::FindFocus())); },
                        3000, "the field's keys");
    }
    // The Textpad shown afresh, a real click in its field, which holds text,
    // all of it selected by a real Ctrl+A.
    ::testing::AssertionResult TextpadHoldsSelected(CTextpadDialog* pad, const std::string& text) {
        HideTools();
        Host().ShowTool(Textpad, true);
        if (::testing::AssertionResult known = KnownState(pad); !known) return known;
        CStrategyEdit* edit = pad->GetEdit();
        if (!FieldHasTheKeys(edit)) return ::testing::AssertionFailure() << "the Textpad's field has not the keys";
        edit->SetText(text);
        RealKey('A', wxMOD_CONTROL);
        if (!::Within([&] { return edit->GetSelText() == text; }, 2000, "the text selected"))
            return ::testing::AssertionFailure() << "Ctrl+A did not select the text";
        return ::testing::AssertionSuccess();
    }
    // A command of the main window's menus, and what it queued (calls made
    // after it, idle work) run.
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        Main()->GetEventHandler()->ProcessEvent(e);
        ToolkitWarnings::RunQueuedWork();
    }
    // Options > language, as the menu makes it.
    void Language(const char* name) {
        const int index = GetLanguageTools()->FindLanguageIndex(name);
        ASSERT_GT(index, 0) << name;
        RunMain(ids::LanguageFirst + index - 1);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), name);
    }
    // The dictionary window queried for the word (as F6 does), its row of
    // the headword clicked: the rows have the keys.
    ::testing::AssertionResult DictionaryRowChosen(const std::string& headword) {
        GetLanguageTools()->ShowDictionary(Utf8ToCodePage(headword, 932));
        wxListCtrl* list = Dict()->GetResultList();
        long row = -1;
        if (!Within([&] {
                for (long r = 0; r < list->GetItemCount(); ++r)
                    if (Utf8(list->GetItemText(r, 0)) == headword) return (row = r) >= 0;
                return false;
            }, 3000, "the hit of " + headword))
            return ::testing::AssertionFailure() << "no hit of " << headword;
        if (!Within([&] { return Dict()->IsActive(); }, 3000, "dictionary window active"))
            return ::testing::AssertionFailure() << "the dictionary window is not active";
        wxRect r;
        list->GetItemRect(row, r);
        r.width = 40;
        // The search chose its first row already, and the last click may
        // have been on this very row: a click that soon would be the second
        // press of a double click, which opens the kanji information.
        WaitOutDoubleClick();
        ClickIn(list, r);
        // The click reached the rows (a key sent after it comes after it),
        // and they have the keys.
        if (::testing::AssertionResult keys = KeysReachFocusedControl("the rows after the click"); !keys) return keys;
        return Within([&] { return list->GetSelectedItemCount() == 1 && list->GetItemState(row, wxLIST_STATE_SELECTED) &&
                                   Dict()->IsActive() && list->HasFocus(); },
                      2000, "hit selected");
    }
    // A Japanese document with these headwords on level 2 of its lesson,
    // Japanese current, the stack selected with a click (null: it did not
    // come that far).
    CStack* OpenHeadwords(const std::string& name, const std::vector<std::string>& headwords) {
        const std::string path = dir.File(name + ".mrm");
        gui::DocLesson words{"Words", {}};
        for (const std::string& h : headwords) words.entries.push_back({2, {Utf8ToCodePage(h, 932), "", "meaning"}});
        gui::WriteDoc(path, {{"Japanese", "Japanese"}, {words}, true, {}});
        if (::testing::Test::HasFatalFailure() || !App().GetDocManager()->OpenDocumentFile(path) ||
            !MakeLanguageCurrent("Japanese") || !KnownState(Main()))
            return nullptr;
        CSelectable::DeselectAll();
        gui::ClickStack(gui::ActiveLessonPane(), 0, 2);
        if (!Within([] { return GetSelectedStack() && GetSelectedStack()->GetLevel() == 2; }, 2000,
                    "the stack selected"))
            return nullptr;
        return GetSelectedStack();
    }
    // A real click in the middle of a rectangle of a window, once the
    // pointer is there and the toolkit had the motion.
    static void ClickIn(wxWindow* w, const wxRect& r) {
        wxUIActionSimulator sim;
        const wxPoint at = w->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        sim.MouseMove(at);
        EXPECT_TRUE(WaitFor([&] { return wxGetMousePosition() == at; }, 2000)) << "the pointer did not reach the click";
        wxYield();
        sim.MouseClick();
    }
    // A real click in the middle of a cell of a grid.
    static void ClickGridCell(wxGrid* g, int row, int col) {
        const wxRect cell = g->CellToRect(row, col);
        ClickIn(g->GetGridWindow(), wxRect(g->CalcScrolledPosition(cell.GetTopLeft()), cell.GetSize()));
    }
    // A real click on the Edit dialog's cell of the first column that reads
    // the Japanese text (UTF-8); true once the grid's cursor is on it.
    static bool ClickJapaneseCell(CEditEntriesDlg* dlg, const std::string& text) {
        wxGrid* grid = dlg->GetGrid();
        int row = -1;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (CodePageToUtf8(dlg->Session().Grid().GetText(r, 0), 932) == text) row = r;
        if (row < 0) return false;
        ClickGridCell(grid, row, 0);
        return WaitFor([&] { return grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == 0; }, 2000);
    }
};
