/*
 * Writes and reads back training documents and drives the shell's training windows for the tests.
 * Open writes a document into the test directory and starts the shell on it, and the accessors
 * reach the active document and the training host. Click and Tool deliver a button or menu event
 * straight to the window, then pump events so the handlers' follow-up work has run before the test
 * looks.
 */
#include "tests/gui/TrainingFixture.h"

#include "app/MainFrame.h"
#include "app/Menus.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"

void WriteTrainingDocument(const std::string& path, const std::vector<LessonSpec>& lessons) {
    WriteDocument(path, lessons, "r:");
}

Stored ReadStored(const std::string& path) {
    Stored out;
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    EXPECT_TRUE(OpenDocument(data, path, false)) << path;
    for (CLesson* l : data.GetLessons()) {
        out.counts.emplace_back();
        for (int level = 1; level <= 5; ++level) {
            out.counts.back().push_back(l->GetStack(level)->GetEntryCount());
            // Keyed by attribute 1, so two entries with the same text keep only the one read last
            // (a higher level, or a later lesson).
            for (CEntry* e : l->GetStack(level)->GetEntries())
                out.entries[e->GetAttr1()] = {level, e->GetKnownCount(), e->GetUnknownCount(), e->GetRefreshDate()};
        }
    }
    // Detached before returning because host, declared after data, is destroyed first and data
    // would otherwise keep a pointer to it.
    data.SetDocument(nullptr);
    return out;
}

void TrainingGui::TearDown() {
    CSelectable::DeselectAll();
    ShellTest::TearDown();
}

void TrainingGui::Open(const std::vector<LessonSpec>& lessons) {
    path = dir.File("sample.mrm");
    WriteTrainingDocument(path, lessons);
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    CSelectable::DeselectAll();
}

CDocumentData& TrainingGui::Data() { return *Active()->GetDocData(); }
CLesson* TrainingGui::Lesson(size_t i) { return Data().GetLessons().at(i); }

CTrainingWindows* TrainingGui::Host() { return dynamic_cast<CTrainingWindows*>(&GetService<ITrainingHost>()); }

CTrainingFrame* TrainingGui::Window(TrainingWindow which) {
    CTrainingWindows* host = Host();
    return host ? host->FindWindow(which) : nullptr;
}

void TrainingGui::Click(CButtonsPane* pane, int button) {
    CNavigationButton* b = pane->GetButton(button);
    // A disabled button fails the test and returns without sending the event.
    ASSERT_TRUE(b->IsEnabled()) << button;
    wxCommandEvent e(wxEVT_BUTTON, b->GetId());
    e.SetEventObject(b);
    b->ProcessWindowEvent(e);
    Pump(10);
}

void TrainingGui::Tool(wxFrame* frame, int command) {
    wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
    frame->ProcessWindowEvent(e);
    Pump(10);
}

bool TrainingGui::ToolEnabled(wxFrame* frame, int command) {
    // Runs the update-UI handlers first, because a tool's enabled state is only as fresh as their
    // last run.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return frame->GetToolBar()->GetToolEnabled(ids::WxId(command));
}
