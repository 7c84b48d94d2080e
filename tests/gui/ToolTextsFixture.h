#pragma once
// Shared set-up of the tests of texts that go between documents and the tool
// windows: the test dictionaries, the tool windows' host, and nothing left
// selected or modified for the next test.
#include <wx/toplevel.h>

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
};
