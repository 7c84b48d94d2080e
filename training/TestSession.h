#pragma once
#include <string>

#include "training/AttributePanes.h"
#include "training/TrainingSession.h"

// The Test window's rules without the window: the source's current entry is
// shown as a flashcard, one appearance position (Test order) at a time; each
// verdict first brings the next card and then passes the verdict on the card
// that was shown. The window closes when no card is left.
class CTestSession : public CTrainingSession {
public:
    void Reinitialize() override;
    void ApplySkill(int index) override;
    std::string GetSelectedText() const override {
        return GetDocData() ? panes_.GetJoinedTextUtf8(*GetDocData()) : std::string();
    }
    bool IsEmpty() const override { return !HasCards(); }

    // Shows the next step of the current card; false when nothing was left.
    bool RevealNextStep();
    bool CanRevealMore() const { return panes_.HasLaterStep(revealStep_); }
    bool HasCards() const { return source_ && source_->GetCount() > 0; }
    // The next card (or, with undo, the card of the newest verdict).
    bool NextCard(bool undo);

    void OnKnown();
    void OnUnknown();
    void OnPutBack();
    void OnMore();
    void OnUndo();
    bool CanUndo() const { return source_ && source_->CanUndo(); }
    // The window became active again: the card starts over.
    void OnActivate();

    bool IsEditMode() const override { return editMode_; }
    void EnterEditMode() override;
    bool IsEntryModified() const override;
    void LeaveEditMode(bool keep) override;

    std::string GetTitle() const;
    CEntry* GetCurrentCard() const { return source_ ? source_->GetCurrent() : nullptr; }
    int GetRevealStep() const { return revealStep_; }
    CAttributePanes& Panes() { return panes_; }
    const CAttributePanes& Panes() const { return panes_; }

private:
    void OnEntriesDropped() override;
    void CloseIfDone();

    int revealStep_ = 0;
    bool editMode_ = false;
    CAttributePanes panes_;
};
