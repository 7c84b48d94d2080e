#pragma once
#include <memory>

#include "model/CommandHost.h"

class CLearnFrame;
class CTrainingFrame;

// The training windows of the program: one hidden window each, created on
// first use and kept for the whole run. Opening gives the window a new entry
// source over the document's selected stacks and shows it over the disabled
// main window.
class CTrainingWindows : public ITrainingHost {
public:
    ~CTrainingWindows() override;
    int OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) override;
    void DocumentClosing(CDocumentData& doc) override;

    // The window, created hidden (centred over the main window) on first use.
    CTrainingFrame* GetWindow(TrainingWindow which);
    // The window when it exists, else null.
    CTrainingFrame* FindWindow(TrainingWindow which) const;
    CLearnFrame* GetLearnWindow();
    // Destroys every window (the exit step).
    void Release();

private:
    CTrainingFrame* windows_[3] = {nullptr, nullptr, nullptr};
};

// Makes the program's training host (installed by the shell).
std::shared_ptr<CTrainingWindows> MakeTrainingWindows();
