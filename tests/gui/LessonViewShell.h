#pragma once
// The shell on a document whose lesson view the test works in: nothing left
// selected or modified for the next test, and the lesson name field opened
// as the user opens it.
#include <string>

#include <wx/uiaction.h>

#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/InPlaceEdit.h"

class LessonViewShellTest : public ShellTest {
protected:
    void TearDown() override {
        CSelectable::DeselectAll();
        for (CMemoraDoc* d : Documents()) d->Modify(false);
        ShellTest::TearDown();
    }
    CLessonPane* Pane() { return gui::ActiveLessonPane(); }
    CDocumentData& Data() { return *Active()->GetDocData(); }
    // A click on the title of the lesson (0-based) selects it, a second one
    // opens its name field, which has the keys (null: it did not open).
    CInPlaceEdit* OpenNameFieldByClicks(size_t lesson) {
        wxUIActionSimulator sim;
        CSelectable::DeselectAll();
        sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(int(lesson), 0)));
        sim.MouseClick();
        if (!Within([&] { return Data().GetLessons().at(lesson)->AreAllStacksSelected(); }, 2000,
                    "the lesson selected"))
            return nullptr;
        WaitOutDoubleClick();
        sim.MouseClick();
        CInPlaceEdit* edit = nullptr;
        if (!Within([&] { return (edit = Pane()->GetRenameEdit()) && edit->IsEditing() && edit->HasFocus(); }, 3000,
                    "the name field has the keys"))
            return nullptr;
        return edit;
    }
};
