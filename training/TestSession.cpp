/*
 * Drives the Test window's card. Reinitialize sets the panes' order, sizing and sorting from the
 * document and reveals the first step. RevealNextStep then shows one more position at a time, and
 * each verdict moves the source on before passing the verdict for the card it held. Edit mode
 * freezes all of this: the panes show the whole entry for editing until LeaveEditMode writes the
 * texts back or drops them, and the card starts over.
 */
#include "training/TestSession.h"

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Skill.h"
#include "platform/Ui.h"

void CTestSession::Reinitialize() {
    // In edit mode the panes hold the edited texts, so nothing is rebuilt.
    if (editMode_) return;
    panes_.ClearAttributes();
    panes_.ClearStatus();
    revealStep_ = 0;
    if (!doc_ || !source_) return;
    for (int i = 0; i < CAttributePanes::kPanes; ++i) {
        panes_.SetPosition(i, doc_->GetTestOrder(i));
        panes_.SetTextSizeMode(i, doc_->GetTestAutoSize(i));
    }
    panes_.SetSorted(doc_->GetDisplayTestAttrSorted() != 0);
    RevealNextStep();
}

// Writes the skill's four positions and its sort flag into the document's test settings, which
// Reinitialize then reads back.
void CTestSession::ApplySkill(int index) {
    const CSkill* skill = SkillAt(index);
    if (!skill || editMode_) return;
    for (int j = 0; j < 4; ++j) doc_->SetTestOrder(j, skill->GetOrder(j));
    doc_->SetDisplayTestAttrSorted(skill->GetSort());
    Reinitialize();
}

bool CTestSession::RevealNextStep() {
    if (!HasCards() || editMode_) return false;
    CEntry* card = source_->GetCurrent();
    if (!card) return false;
    // The status is set once per card, at its first step.
    if (revealStep_ == 0) panes_.SetStatus(*card, source_->GetEntryColor(card));
    ++revealStep_;
    panes_.ShowStep(*card, revealStep_);
    CloseIfDone();
    return true;
}

// After the source moves, an empty source clears the status and returns false. Otherwise the new
// card starts at step 0 and shows its first step.
bool CTestSession::NextCard(bool undo) {
    if (!HasCards()) return false;
    panes_.ClearAttributes();
    if (undo)
        source_->Undo();
    else
        source_->Next();
    if (!HasCards()) {
        panes_.ClearStatus();
        return false;
    }
    revealStep_ = 0;
    RevealNextStep();
    CloseIfDone();
    return true;
}

void CTestSession::CloseIfDone() {
    if (!HasCards()) RequestClose();
}

void CTestSession::OnPutBack() {
    if (editMode_ || !HasCards()) return;
    DropDeadEntries();
    CEntry* card = source_->GetCurrent();
    if (!card) return;
    // Put back hands the card to TakeSnapshot before the source moves on; no verdict follows.
    source_->TakeSnapshot(card);
    NextCard(false);
    CloseIfDone();
}

void CTestSession::OnUnknown() {
    if (editMode_ || !HasCards()) return;
    DropDeadEntries();
    CEntry* card = source_->GetCurrent();
    if (!card) return;
    // The card pointer is taken before NextCard moves the source, and the verdict then goes to
    // that card.
    NextCard(false);
    source_->DeclareUnknown(card);
    CloseIfDone();
}

void CTestSession::OnKnown() {
    if (editMode_ || !HasCards()) return;
    DropDeadEntries();
    CEntry* card = source_->GetCurrent();
    if (!card) return;
    NextCard(false);
    source_->DeclareKnown(card);
    CloseIfDone();
}

void CTestSession::OnMore() {
    if (editMode_ || !CanRevealMore()) return;
    DropDeadEntries();
    RevealNextStep();
}

void CTestSession::OnUndo() {
    if (editMode_ || !CanUndo()) return;
    DropDeadEntries();
    // Checked again, because DropDeadEntries can change the source.
    if (!CanUndo()) return;
    NextCard(true);
    CloseIfDone();
}

void CTestSession::OnActivate() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    Reinitialize();
}

void CTestSession::EnterEditMode() {
    CEntry* card = GetCurrentCard();
    if (editMode_ || !card) return;
    for (int i = 0; i < CAttributePanes::kPanes; ++i) panes_.SetTextSizeMode(i, textsize::kDefined);
    panes_.ShowEntry(*card);
    editMode_ = true;
}

bool CTestSession::IsEntryModified() const {
    CEntry* card = GetCurrentCard();
    return editMode_ && card && panes_.DiffersFrom(*card);
}

void CTestSession::LeaveEditMode(bool keep) {
    if (!editMode_) return;
    // Writes back only when the edits are kept and actually differ, and then marks the document
    // modified.
    if (CEntry* card = GetCurrentCard(); card && keep && IsEntryModified()) {
        panes_.WriteTo(*card);
        source_->SetDocumentModified();
    }
    // editMode_ goes false first, since Reinitialize does nothing in edit mode.
    editMode_ = false;
    Reinitialize();
}

void CTestSession::OnEntriesDropped() {
    // The card shown may have gone: it starts over on what the source serves.
    editMode_ = false;
    Reinitialize();
    if (source_) CloseIfDone();
}

std::string CTestSession::GetTitle() const {
    if (!source_) return "Test";
    return "Test: " + source_->GetName() + " [" + std::to_string(source_->GetCount()) + " cards left]";
}
