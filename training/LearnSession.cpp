/*
 * Runs the Learn window's rules without the window itself: a local stack of numbered slots, each
 * holding an entry drawn from the entry source, mirrored by a list of items with one selection.
 * slots_ maps positions to entries and view counts, items_ holds the list texts, and selection_
 * picks the slot whose entry current_ and the attribute panes show. Verdicts and put-backs first
 * replace the selected slot from the source, or remove the slot once the source is empty, and then
 * act on the entry that was shown. Slots that are removed or trimmed give their entries back to
 * the source. Most actions do nothing in edit mode and first drop entries the document no longer
 * holds.
 */
#include "training/LearnSession.h"

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Skill.h"
#include "platform/Services.h"
#include "platform/Ui.h"

int CLearnSession::LocalStackSize() const {
    // The document's local-stack size is kept within kMinSlots and kMaxSlots; without a document
    // the size is 1.
    return doc_ ? ClampStored(doc_->GetLocalStackSize(), kMinSlots, kMaxSlots) : kMinSlots;
}

const CLearnSession::Slot* CLearnSession::GetSlot(int position) const {
    auto it = slots_.find(position);
    // Slots are keyed by list position, and a position without a slot gives null.
    return it == slots_.end() ? nullptr : &it->second;
}

// ---- the list box

void CLearnSession::SelectItem(int position) {
    // Any out-of-range position, including -1, clears the selection.
    selection_ = position >= 0 && position < int(items_.size()) ? position : -1;
}

void CLearnSession::DeleteItem(int position) {
    if (position < 0 || position >= int(items_.size())) return;
    items_.erase(items_.begin() + position);
    // The selection follows its item. For example, deleting item 1 while item 3 is selected leaves
    // item 2 selected, and deleting the selected item clears the selection.
    if (selection_ == position)
        selection_ = -1;
    else if (selection_ > position)
        --selection_;
}

void CLearnSession::ReplaceItem(int position, const std::string& text, bool select) {
    // -1 means append. An existing item is deleted and a new one is inserted at the same place.
    if (position == -1) position = int(items_.size());
    DeleteItem(position);
    // With 3 items, position 3 inserts at the end, while position 5 inserts nothing and the
    // selection is cleared.
    if (position > int(items_.size())) {
        // Beyond the end of the list: a list box places nothing there.
        if (select) SelectItem(position);
        return;
    }
    items_.insert(items_.begin() + position, ListItem{text, false});
    // A selection at or after the insertion point shifts one place to stay on its item.
    if (selection_ >= position) ++selection_;
    if (select) SelectItem(position);
}

void CLearnSession::SetItemPresented(int position) {
    if (position >= 0 && position < int(items_.size())) items_[position].presented = true;
}

// ---- the opening and the settings

void CLearnSession::Reinitialize() {
    if (editMode_) return;
    slots_.clear();
    items_.clear();
    selection_ = -1;
    current_ = nullptr;
    panes_.ClearAttributes();
    panes_.ClearStatus();
    if (!source_) return;
    slotCount_ = LocalStackSize();
    // A gradual start opens with one slot and lets the others be added through the down button. A
    // direct start fills every slot, or as many as the source still has.
    const int fill = gradualStart_ ? 1 : slotCount_;
    for (int p = 0; p < fill; ++p) FillSlot(p);
    ApplySettings();
    SelectItem(0);
    PresentSelectedSlot(Show::FirstStep);
    RefillList();
}

void CLearnSession::ApplySettings() {
    if (!doc_) return;
    // The pane order and sort flag come from the document, so ApplySkill only has to write them
    // there first.
    for (int i = 0; i < CAttributePanes::kPanes; ++i) panes_.SetPosition(i, doc_->GetLearnOrder(i));
    panes_.SetSorted(doc_->GetDisplayLearnAttrSorted() != 0);
    panes_.ClearAttributes();
    for (int i = 0; i < CAttributePanes::kPanes; ++i) panes_.SetTextSizeMode(i, doc_->GetLearnAutoSize(i));
    ShowCurrentSlot(Show::FirstStep);
}

void CLearnSession::ApplySkill(int index) {
    const CSkill* skill = SkillAt(index);
    if (!skill || editMode_) return;
    for (int j = 0; j < 4; ++j) doc_->SetLearnOrder(j, skill->GetOrder(j));
    doc_->SetDisplayLearnAttrSorted(skill->GetSort());
    ApplySettings();
}

// ---- the slots

CEntry* CLearnSession::FillSlot(int position) {
    // operator[] creates an empty slot when the position has none, even if the method then returns
    // early.
    Slot& slot = slots_[position];
    CEntry* previous = slot.entry;
    // When the source is empty, the slot keeps its entry and that entry is returned unchanged.
    if (!source_ || source_->GetCount() <= 0) return previous;
    CEntry* next = source_->GetCurrent();
    if (!next) return previous;
    slot.entry = next;
    slot.viewCount = 0;
    // The list item is replaced before the source moves on, and the new item becomes the
    // selection.
    ReplaceItem(position, GetSlotText(position, next), true);
    source_->Next();
    ShowCurrentSlot(Show::FirstStep);
    // The entry the slot held before, or null for a new slot; the verdict callers act on this
    // entry.
    return previous;
}

CEntry* CLearnSession::RemoveSlot(int position) {
    const int n = int(items_.size());
    DeleteItem(position);
    CEntry* entry = nullptr;
    if (auto it = slots_.find(position); it != slots_.end()) {
        entry = it->second.entry;
        slots_.erase(it);
    }
    // Later slots move down one position, and a missing slot leaves a gap that moves down too. For
    // example, with slots 0 to 3, removing 1 moves 2 to 1 and 3 to 2, and 3 is erased.
    for (int q = position + 1; q < n; ++q) {
        auto it = slots_.find(q);
        if (it != slots_.end()) {
            slots_[q - 1] = it->second;
            slots_.erase(q);
        } else {
            slots_.erase(q - 1);
        }
    }
    // The selection stays at the same position or moves to the new last item; an empty list clears
    // it.
    SelectItem(position < int(items_.size()) ? position : int(items_.size()) - 1);
    return entry;
}

CEntry* CLearnSession::ReplaceSelectedSlot() {
    const int s = selection_;
    if (s < 0 || !source_) return nullptr;
    // Once the source is empty, the local stack shrinks instead of being refilled.
    CEntry* entry = source_->GetCount() <= 0 ? RemoveSlot(s) : FillSlot(s);
    RefillList();
    PresentSelectedSlot(Show::FirstStep);
    return entry;
}

void CLearnSession::ShowCurrentSlot(Show mode) {
    if (selection_ < 0) return;
    const Slot* slot = GetSlot(selection_);
    current_ = slot ? slot->entry : nullptr;
    if (!current_) return;
    switch (mode) {
    case Show::AllAttributes:
        panes_.ShowEntry(*current_);
        break;
    // FirstStep resets the step and falls through, so the panes show step 1. NextStep shows the
    // following step, and AllAttributes leaves the step counter as it is.
    case Show::FirstStep:
        panes_.ClearAttributes();
        revealStep_ = 0;
        [[fallthrough]];
    case Show::NextStep:
        ++revealStep_;
        panes_.ShowStep(*current_, revealStep_);
        break;
    }
    // With no source, the status colour is white.
    panes_.SetStatus(*current_, source_ ? source_->GetEntryColor(current_) : 0xFFFFFF);
}

void CLearnSession::PresentSelectedSlot(Show mode) {
    if (selection_ < 0) return;
    auto it = slots_.find(selection_);
    if (it == slots_.end() || !it->second.entry) return;
    // The view count is raised before IsKnownAllowed is checked. The first presentation gives 1,
    // so known is allowed; a second gives 2, so it is not.
    ++it->second.viewCount;
    SetItemPresented(selection_);
    ShowCurrentSlot(mode);
    selectionColor_ = IsKnownAllowed() ? kKnownAllowed : kKnownNotAllowed;
}

void CLearnSession::RefillList() {
    const int n = int(items_.size());
    const int selected = selection_;
    std::vector<ListItem> rebuilt;
    for (int p = 0; p < n; ++p) {
        const Slot* slot = GetSlot(p);
        if (!slot || !slot->entry) continue;
        // A slot is placed only when every earlier position already has an item, so the rebuilt
        // list never has a hole; after the first gap, later slots are left out.
        if (p > int(rebuilt.size())) continue;
        rebuilt.insert(rebuilt.begin() + p, ListItem{GetSlotText(p, slot->entry), slot->viewCount > 0});
    }
    items_ = std::move(rebuilt);
    // The old selection index is kept, or cleared when it no longer fits the shorter list.
    SelectItem(selected);
}

bool CLearnSession::IsKnownAllowed() const {
    if (selection_ < 0) return false;
    const Slot* slot = GetSlot(selection_);
    return slot && slot->entry && slot->viewCount < 2;
}

bool CLearnSession::CanAddSlot() const {
    return source_ && int(items_.size()) < slotCount_ && source_->GetCount() > 0;
}

std::string CLearnSession::GetSlotText(int position, const CEntry* entry) const {
    if (!entry) return std::string();
    if (detailed_) {
        std::string text = entry->GetAttr(listAttribute_);
        return text.empty() ? "--" : text;
    }
    // The short list shows each slot's position number, for example "3".
    return std::to_string(position);
}

// ---- the user's actions

void CLearnSession::CloseIfEmpty() {
    if (items_.empty()) RequestClose();
}

void CLearnSession::OnUnknown() {
    if (editMode_ || !source_) return;
    // Dropping first ensures the selected slot does not hold an entry the document deleted.
    DropDeadEntries();
    if (items_.empty()) return;
    // The slot is replaced first, so the verdict is passed on the entry that was just shown.
    CEntry* entry = ReplaceSelectedSlot();
    source_->DeclareUnknown(entry);
    CloseIfEmpty();
}

void CLearnSession::OnKnown() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    if (!IsKnownAllowed()) return;
    CEntry* entry = ReplaceSelectedSlot();
    source_->DeclareKnown(entry);
    CloseIfEmpty();
}

void CLearnSession::OnPutBack() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    if (items_.empty()) return;
    CEntry* entry = ReplaceSelectedSlot();
    // No verdict is given; the snapshot only lets Undo bring the entry back.
    source_->TakeSnapshot(entry);
    CloseIfEmpty();
}

void CLearnSession::OnMore() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    // Later reveal steps of the current entry come before any jump to another slot.
    if (panes_.HasLaterStep(revealStep_)) {
        ShowCurrentSlot(Show::NextStep);
        return;
    }
    const int n = int(items_.size());
    if (n == 0) return;
    const int c = selection_;
    int d = 0;
    // Up to ten draws try to find an item other than the selected one. With one item no draw can
    // differ, so the last draw stands.
    for (int draws = 0; draws < 10; ++draws) {
        d = GetRandom().Pick(n);
        if (d != c) break;
    }
    SelectItem(d);
    PresentSelectedSlot(Show::FirstStep);
}

void CLearnSession::OnDown() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    if (!CanAddSlot()) return;
    FillSlot(int(items_.size()));
    RefillList();
    PresentSelectedSlot(Show::FirstStep);
}

void CLearnSession::OnUndo() {
    // Undo is checked again after dropping, because the purge can remove every undo record.
    if (editMode_ || !CanUndo()) return;
    DropDeadEntries();
    if (!CanUndo()) return;
    // The shown entry is given back first and the undone entry is given back on top of it.
    // ReplaceSelectedSlot then fills the slot with the undone entry, and the former entry is
    // served next. The count rises by two and falls by one.
    if (current_) source_->GiveBack(current_);
    source_->Undo();
    ReplaceSelectedSlot();
    CloseIfEmpty();
}

void CLearnSession::SelectSlot(int position) {
    if (editMode_ || position < 0 || position >= int(items_.size())) return;
    DropDeadEntries();
    SelectItem(position);
    // A click shows every attribute at once instead of revealing them step by step.
    PresentSelectedSlot(Show::AllAttributes);
}

void CLearnSession::SetGradualStart(bool gradual) {
    if (editMode_) return;
    gradualStart_ = gradual;
    Restart();
}

void CLearnSession::Restart() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    // Slots are emptied from last to first. The first slot's entry is therefore given back last,
    // is served first, and lands in slot 0 again when Reinitialize refills the slots.
    for (int p = int(items_.size()) - 1; p >= 0; --p)
        if (CEntry* e = RemoveSlot(p)) source_->GiveBack(e);
    Reinitialize();
}

void CLearnSession::ApplyOptions() {
    if (editMode_ || !source_) return;
    DropDeadEntries();
    const int n = LocalStackSize();
    const int s = slotCount_;
    if (n > s) {
        // New slots go to the end of a full list only; a list still being
        // filled (or run out) keeps growing through the down button, so no
        // entry is drawn from the source without being shown.
        if (int(items_.size()) >= s)
            for (int p = int(items_.size()); p < n && source_->GetCount() > 0; ++p) FillSlot(p);
    } else if (n < s) {
        // Surplus slots beyond the new size give their entries back; positions past the list only
        // have their slot records erased.
        for (int p = s - 1; p >= n; --p) {
            if (p < int(items_.size())) {
                if (CEntry* e = RemoveSlot(p)) source_->GiveBack(e);
            } else {
                slots_.erase(p);
            }
        }
    }
    slotCount_ = n;
    ApplySettings();
    // The options may have changed the texts (a conversion of an
    // attribute's language): the detailed list shows them as they are now.
    RefillList();
    SelectItem(0);
    PresentSelectedSlot(Show::FirstStep);
}

void CLearnSession::ToggleDetailed() {
    detailed_ = !detailed_;
    RefillList();
}

void CLearnSession::SetListAttribute(int attribute) {
    // Only attributes 0 to 2 are accepted, and choosing the current attribute again changes
    // nothing.
    if (attribute == listAttribute_ || attribute < 0 || attribute > 2) return;
    listAttribute_ = attribute;
    RefillList();
    revealStep_ = 0;
    // With the step reset, OnMore starts the reveal again, or moves to another slot when the panes
    // report no later step.
    OnMore();
}

// ---- edit mode

void CLearnSession::EnterEditMode() {
    if (editMode_ || !current_) return;
    // The text sizes are changed and all attributes shown before edit mode is set, because
    // ShowCurrentSlot does not check the mode.
    for (int i = 0; i < CAttributePanes::kPanes; ++i) panes_.SetTextSizeMode(i, textsize::kDefined);
    ShowCurrentSlot(Show::AllAttributes);
    editMode_ = true;
}

bool CLearnSession::IsEntryModified() const { return editMode_ && current_ && panes_.DiffersFrom(*current_); }

void CLearnSession::LeaveEditMode(bool keep) {
    if (!editMode_) return;
    // The panes are written back only when the edit is kept and the texts actually differ, and
    // only then is the document marked modified.
    if (current_ && keep && IsEntryModified()) {
        panes_.WriteTo(*current_);
        if (source_) source_->SetDocumentModified();
    }
    editMode_ = false;
    ShowCurrentSlot(Show::FirstStep);
    ApplySettings();
    RefillList();
}

bool CLearnSession::HoldsDeadEntries() const {
    // Without a source, nothing can be checked, so holding anything at all counts as holding dead
    // entries.
    if (!source_) return current_ != nullptr || !slots_.empty();
    const auto live = source_->CollectLiveEntries();
    if (current_ && !live.count(current_)) return true;
    for (const auto& [p, slot] : slots_)
        if (slot.entry && !live.count(slot.entry)) return true;
    return false;
}

void CLearnSession::OnEntriesDropped() {
    if (!source_) {
        slots_.clear();
        items_.clear();
        selection_ = -1;
        current_ = nullptr;
        editMode_ = false;
        panes_.ClearAttributes();
        panes_.ClearStatus();
        return;
    }
    const auto live = source_->CollectLiveEntries();
    // Slots whose entry went away close up; slots beyond the list hold nothing.
    for (int p = int(items_.size()) - 1; p >= 0; --p) {
        const Slot* slot = GetSlot(p);
        if (slot && slot->entry && !live.count(slot->entry)) RemoveSlot(p);
    }
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (it->first >= int(items_.size()))
            it = slots_.erase(it);
        else
            ++it;
    }
    if (current_ && !live.count(current_)) {
        current_ = nullptr;
        editMode_ = false;
        panes_.ClearAttributes();
        panes_.ClearStatus();
    }
    // An emptied list draws one new slot while the source still has entries, so the window does
    // not close too early.
    if (items_.empty() && source_->GetCount() > 0) FillSlot(0);
    RefillList();
    if (selection_ < 0 && !items_.empty()) SelectItem(0);
    // In edit mode the panes keep the user's texts, so nothing is presented over them.
    if (!editMode_) PresentSelectedSlot(Show::FirstStep);
    CloseIfEmpty();
}

// ---- what the window shows

std::string CLearnSession::GetStatusText() const {
    // A list shorter than the slot count is either still growing, while the source has entries, or
    // running out, once the source is empty.
    if (source_ && int(items_.size()) < slotCount_) return source_->GetCount() > 0 ? "initializing" : "finalizing";
    return "learning";
}

std::string CLearnSession::GetTitle() const {
    if (!source_) return "Learn";
    // For example, "Learn (learning): Verbs (12 left)", where the count is the source's entries
    // not yet served.
    return "Learn (" + GetStatusText() + "): " + source_->GetName() + " (" + std::to_string(source_->GetCount()) +
           " left)";
}
