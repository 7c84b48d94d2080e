/*
 * Holds what all training sessions share. SetDocument makes a fresh entry source and restarts, and
 * DetachDocument drops it so the subclass clears itself in OnEntriesDropped. DropDeadEntries,
 * QueryClose and the skill menu work through the virtual hooks.
 */
#include "training/TrainingSession.h"

#include <algorithm>

#include "lang/NameText.h"
#include "model/DocumentData.h"
#include "model/Skill.h"
#include "platform/Services.h"

void CTrainingSession::SetDocument(CDocumentData& doc) {
    source_ = std::make_unique<CSelectedStacksSource>(doc);
    doc_ = &doc;
    Reinitialize();
}

void CTrainingSession::DetachDocument() {
    source_.reset();
    doc_ = nullptr;
    OnEntriesDropped();
}

// Lists at most ten items. Item i gets command kFirstSkillCommand + i and is checked when the
// skill matches the given order.
std::vector<SkillMenuItem> CTrainingSession::GetSkillMenu(const int order[4]) const {
    std::vector<SkillMenuItem> out;
    if (!doc_) return out;
    const SkillList& skills = doc_->GetSkills();
    for (size_t i = 0; i < skills.size() && int(i) < kMaxSkillItems; ++i) {
        SkillMenuItem item;
        item.text = NameToUtf8(skills[i]->GetDisplayText());
        item.commandId = kFirstSkillCommand + int(i);
        item.checked = skills[i]->MatchesOrder(order);
        item.skillIndex = int(i);
        out.push_back(std::move(item));
    }
    return out;
}

bool CTrainingSession::DropDeadEntries() {
    // Nothing held can be gone while no entry left the document.
    if (!source_ || !source_->MayHoldDeadEntries()) return false;
    // Returns true when the source dropped entries or the subclass still holds a dead one, in both
    // cases after OnEntriesDropped has run.
    const bool dropped = source_->DropDeadEntries();
    if (!dropped && !HoldsDeadEntries()) return false;
    OnEntriesDropped();
    return true;
}

// With bounds 1..100, a stored 0 becomes 1 and 250 becomes 100.
int ClampStored(int value, int lo, int hi) { return std::clamp(value, lo, hi); }

const CSkill* CTrainingSession::SkillAt(int index) const {
    if (!doc_) return nullptr;
    const SkillList& skills = doc_->GetSkills();
    if (index < 0 || index >= int(skills.size()) || index >= kMaxSkillItems) return nullptr;
    return skills[index];
}

bool CTrainingSession::QueryClose() {
    if (!IsEditMode()) return true;
    DropDeadEntries();
    // Dropping dead entries can end the subclass's edit mode, so edit mode is checked again.
    if (!IsEditMode()) return true;
    if (IsEntryModified()) {
        const int answer =
            GetUi().MessageBox("Do you want to keep your modifications?", "Leaving Edit mode", ui::YesNoCancel);
        if (answer == ui::IdCancel) return false;
        if (answer == ui::IdYes && canKeepEdits && !canKeepEdits()) return false;
        LeaveEditMode(answer == ui::IdYes);
    } else {
        LeaveEditMode(false);
    }
    return true;
}
