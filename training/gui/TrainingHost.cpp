/*
 * Keeps one training frame per kind in a three-slot array, each created on first request and
 * centred over the main window. Opening hands the frame the document and shows it only when its
 * session has entries; otherwise the session drops the document and the hidden frame is synced.
 * Document closing goes to every existing frame, and Release deletes them all.
 */
#include "training/gui/TrainingHost.h"

#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingFrame.h"

CTrainingWindows::~CTrainingWindows() { Release(); }

CTrainingFrame* CTrainingWindows::FindWindow(TrainingWindow which) const { return windows_[int(which)]; }

CTrainingFrame* CTrainingWindows::GetWindow(TrainingWindow which) {
    // A reference to the slot, so the new frame is stored in the array and later calls return it
    // unchanged.
    CTrainingFrame*& slot = windows_[int(which)];
    if (slot) return slot;
    switch (which) {
    case TrainingWindow::Learn: slot = new CLearnFrame(); break;
    case TrainingWindow::Test: slot = new CTestFrame(); break;
    case TrainingWindow::Match: slot = new CMatchFrame(); break;
    }
    if (wxWindow* main = GetTrainingMainWindow()) {
        const wxRect m = main->GetScreenRect();
        const wxSize s = slot->GetSize();
        // For example, a main window at x 100 and 800 wide with a 400-wide frame puts the frame at
        // x 100 + 200 = 300.
        slot->Move(m.x + (m.width - s.x) / 2, m.y + (m.height - s.y) / 2);
    }
    return slot;
}

CLearnFrame* CTrainingWindows::GetLearnWindow() {
    // The cast holds because the Learn slot is only ever filled with a CLearnFrame.
    return static_cast<CLearnFrame*>(GetWindow(TrainingWindow::Learn));
}

int CTrainingWindows::OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) {
    CTrainingFrame* window = GetWindow(which);
    if (!window) return 0;
    window->SetDocument(doc);
    // Nothing to train (no entries reached the source): nothing opens.
    if (window->Session().IsEmpty()) {
        window->Session().DetachDocument();
        window->Sync();
        return 0;
    }
    return window->ShowToolWindow();
}

void CTrainingWindows::DocumentClosing(CDocumentData& doc) {
    for (CTrainingFrame* w : windows_)
        if (w) w->DocumentClosing(doc);
}

void CTrainingWindows::Release() {
    for (CTrainingFrame*& w : windows_) {
        if (!w) continue;
        // At exit the main window may be gone already: only the window goes.
        delete w;
        // Nulled so that a later Release, such as the destructor's after the exit step, deletes
        // nothing twice.
        w = nullptr;
    }
}

std::shared_ptr<CTrainingWindows> MakeTrainingWindows() { return std::make_shared<CTrainingWindows>(); }
