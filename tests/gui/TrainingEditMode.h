#pragma once
// The Learn and the Test window in edit mode, as the user gets there: a stack
// of the active document selected with a click, the window's key on the main
// window, its pencil.
#include <wx/toplevel.h>

#include "commands/CommandIds.h"
#include "input/gui/StrategyEdit.h"
#include "model/DocumentData.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingHost.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/Ids.h"

namespace gui {

// A training window with edit mode: its key on the main window, its pencil.
struct EditingWindow {
    const char* name;
    TrainingWindow which;
    int key;
    int pencil;
};
inline const EditingWindow kEditingWindows[] = {
    {"Learn", TrainingWindow::Learn, WXK_F3, trainingcmd::kLearnEdit},
    {"Test", TrainingWindow::Test, WXK_F4, trainingcmd::kTestEdit},
};

// A Japanese document of one entry on level 2 (its headword and reading in
// Shift-JIS), every skill tested from the first attribute, with fonts for
// the training windows' panes.
inline DocSpec OneEntryToTrain(const std::string& headword, const std::string& reading) {
    return {{"Japanese", "Japanese"}, {{"Words", {{2, {headword, reading, "to eat"}}}}}, true, [](CDocumentData& data) {
                data.CreateAttributeFonts();
                for (int i = 0; i < 4; ++i) data.SetTestOrder(i, 1);
            }};
}

inline CAttributesPane* PanesOf(CTrainingFrame* frame) {
    if (auto* learn = dynamic_cast<CLearnFrame*>(frame)) return learn->Attributes();
    if (auto* test = dynamic_cast<CTestFrame*>(frame)) return test->Attributes();
    return nullptr;
}

// The pencil of the window clicked (edit mode on, or off again).
inline void TogglePencil(CTrainingFrame* frame, const EditingWindow& w) {
    wxCommandEvent pencil(wxEVT_MENU, ids::WxId(w.pencil));
    frame->ProcessWindowEvent(pencil);
}

// The stack of the active document's first lesson on level 2 selected, the
// window opened with its key and its pencil on: the editable field that has
// the keys (null, with frame null or not, when the road failed).
inline CStrategyEdit* OpenInEditMode(wxTopLevelWindow* main, CTrainingWindows* host, const EditingWindow& w,
                                     CTrainingFrame*& frame) {
    frame = nullptr;
    if (!host || !KnownState(main)) return nullptr;
    CSelectable::DeselectAll();
    ClickStack(ActiveLessonPane(), 0, 2);
    if (!Within([] { return GetSelectedStack() != nullptr; }, 2000, "the stack selected")) return nullptr;
    RealKey(w.key);
    if (!Within([&] { return (frame = host->FindWindow(w.which)) && frame->IsActive(); }, 10000,
                "the training window"))
        return nullptr;
    CAttributesPane* panes = PanesOf(frame);
    if (!panes) return nullptr;
    TogglePencil(frame, w);
    CStrategyEdit* edit = nullptr;
    Within(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (panes->Edit(i)->HasFocus() || panes->Edit(i)->IsDescendant(wxWindow::FindFocus()))
                    edit = panes->Edit(i);
            return edit && !edit->IsReadOnly();
        },
        3000, "edit mode with the keys in a field");
    return edit && !edit->IsReadOnly() ? edit : nullptr;
}

}  // namespace gui
