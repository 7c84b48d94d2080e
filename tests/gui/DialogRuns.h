#pragma once
// Dialogs of the program opened from the main window and worked in, with the
// test's steps inside their modal run.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraApp.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/GuiTest.h"
#include "widgets/Ids.h"

namespace gui {

// F2 in the main window opens the Edit dialog on the selected stack; once it
// is in front, its grid takes the keys at the first cell, inGrid runs, and
// Escape closes the dialog (a fatal failure inside ends it instead). Fails
// when the dialog did not come and end within ms.
inline ::testing::AssertionResult InEditDialogGrid(const std::function<void(CEditEntriesDlg*, wxGrid*)>& inGrid,
                                                   int ms) {
    bool ran = false;
    ModalSteps steps(
        {OnModal("the Edit dialog", [](wxDialog* d) { return dynamic_cast<CEditEntriesDlg*>(d) != nullptr; },
                 [&](wxDialog* w) {
                     auto* d = dynamic_cast<CEditEntriesDlg*>(w);
                     ran = true;
                     ASSERT_TRUE(KnownState(d));
                     wxGrid* g = d->GetGrid();
                     g->SetGridCursor(0, 0);
                     g->GetGridWindow()->SetFocus();
                     ASSERT_TRUE(WaitFor([&] { return g->GetGridWindow()->HasFocus(); }, 3000));
                     inGrid(d, g);
                     if (::testing::Test::HasFatalFailure()) return;
                     wxUIActionSimulator().Char(WXK_ESCAPE);  // closes the dialog
                 })},
        ms);
    wxUIActionSimulator().Char(WXK_F2);  // the Edit dialog runs inside the wait below
    const bool done = WaitFor([&] { return steps.Done(); }, ms);
    if (done && ran) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (ran ? "" : "the Edit dialog did not show; ")
                                         << (done ? "" : "stuck: " + steps.Stuck());
}

// The import wizard opened with the main window's command, Japanese chosen
// on its source page; inSource runs on the page and its field, then the wizard is
// cancelled (a fatal failure inside ends it instead). Fails when the wizard
// did not show and end within ms.
inline ::testing::AssertionResult InJapaneseWizardSource(const std::function<void(CImportWizardSourcePage*, CStrategyEdit*)>& inSource,
                                                         int ms = 30000) {
    bool shown = false;
    ModalSteps steps(
        {OnModal(
            "the wizard's source", [](wxDialog* d) { return dynamic_cast<CImportWizard*>(d) != nullptr; },
            [&](wxDialog* d) {
                auto* w = static_cast<CImportWizard*>(d);
                CImportWizardSourcePage* s = w->SourcePage();
                s->SelectLanguage(s->GetLanguageBox()->FindString("Japanese"));
                inSource(s, s->GetEdit());
                if (::testing::Test::HasFatalFailure()) return;
                w->EndModal(wxID_CANCEL);
            },
            &shown)},
        ms);
    wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
    CMemoraApp::Get()->GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    const ::testing::AssertionResult done = steps.AllDone(5000);
    if (done && shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (shown ? "" : "the wizard did not show; ") << done.message();
}

}  // namespace gui
