#pragma once
// Shared set-up of the tests of texts that go between documents and the tool
// windows: the test dictionaries, the tool windows' host, and nothing left
// selected or modified for the next test.
#include <wx/grid.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "dicttools/ToolWindowHost.h"
#include "lang/ToolWindowManager.h"
#include "model/Selection.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"

class ToolTextsTest : public gui::WithTestDictionaries<ShellTest> {
protected:
    void TearDown() override {
        CSelectable::DeselectAll();
        for (CMemoraDoc* d : Documents()) d->Modify(false);
        WithTestDictionaries::TearDown();
    }
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    CDocumentDictHost& Host() { return *dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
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
};
