/*
 * Serves the entries of a training window one at a time and records undo snapshots of them.
 * CEntrySource holds the shared state: a last-in-first-out list of given-back entries that are
 * served before anything else, a deque of entry copies for undo, and the count of entries not yet
 * served. CSelectedStacksSource fills a private working stack with the entries of one document's
 * selected stacks, shuffles it and draws from its front. Verdicts go to each entry's own stack
 * after a snapshot, and Undo restores the newest snapshot and gives its entry back. Because the
 * document can delete entries while the source is in use, pointers are checked against the
 * document's stacks, and DropDeadEntries purges dead ones from every held list.
 */
#include "training/EntrySource.h"

#include <algorithm>

#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"

// Pushed on the back, so the newest given-back entry is the one that GetCurrent shows and that
// Next pops first.
void CEntrySource::GiveBack(CEntry* entry) {
    givenBack_.push_back(entry);
    ++count_;
}

// The count is lowered only when an entry was actually removed, so an empty list leaves it
// unchanged.
void CEntrySource::PopGivenBack() {
    if (givenBack_.empty()) return;
    givenBack_.pop_back();
    --count_;
}

void CEntrySource::TakeSnapshot(CEntry* entry) {
    if (!entry) return;
    CEntrySnapshot s;
    s.entry = entry;
    // A full copy of the entry, including its stack pointer and statistics, which Undo later reads
    // back.
    s.copy = *entry;
    undo_.push_back(std::move(s));
}

void CEntrySource::DeclareKnownInStack(CEntry* entry, CStack* stack) { DeclareInStack(entry, stack, true); }

void CEntrySource::DeclareUnknownInStack(CEntry* entry, CStack* stack) { DeclareInStack(entry, stack, false); }

// When the stack does not list the entry, nothing happens and no snapshot is taken. Otherwise the
// snapshot is taken before the stack changes anything, so Undo restores the state from before the
// verdict.
void CEntrySource::DeclareInStack(CEntry* entry, CStack* stack, bool known) {
    if (!entry || !stack) return;
    const EntryList& list = stack->GetEntries();
    if (std::find(list.begin(), list.end(), entry) == list.end()) return;
    TakeSnapshot(entry);
    if (known)
        stack->DeclareKnown(entry);
    else
        stack->DeclareUnknown(entry);
}

// ---------------------------------------------------------------------------

CSelectedStacksSource::CSelectedStacksSource(CDocumentData& doc) : doc_(&doc), removalsSeen_(doc.GetEntryRemovals()), working_(true) {
    std::vector<CStack*> stacks;
    CollectSelectedStacks(stacks);
    // Only stacks of this document (the selection never spans two, but a
    // caller may pass another document than the selection's).
    stacks.erase(std::remove_if(stacks.begin(), stacks.end(), [&](CStack* s) { return s->GetDocData() != doc_; }),
                 stacks.end());
    // The working stack is attached to the first lesson, if there is one. It only lists the
    // entries, which stay in their own stacks.
    if (!doc.GetLessons().empty()) working_.SetLesson(doc.GetLessons().front());
    // The count starts at every entry of the kept stacks, and drawing the first entry below does
    // not lower it, since the shown entry counts as not yet served. For example, stacks of 4 and 6
    // entries give a count of 10, with 9 entries left in the working list.
    int total = 0;
    for (CStack* s : stacks) total += s->GetEntryCount();
    count_ = total;
    for (CStack* s : stacks)
        for (CEntry* e : s->GetEntries()) working_.InsertEntry(e, true);
    working_.Shuffle();
    // The name is taken once: a stack that the session empties keeps naming it.
    CStack* single = GetSelectedStackChecked(0);
    // A null result, or a stack that belongs to another document, gives the generic name.
    name_ = single && single->GetDocData() == doc_ ? single->GetDescription() : "Multiple selection";
    current_ = TakeFirstEntry();
}

CSelectedStacksSource::~CSelectedStacksSource() {
    // The working stack only lists entries; it must not delete them.
    working_.TakeEntries();
}

// Removing the front entry from the working stack is what moves the source on; null means the
// working list is used up.
CEntry* CSelectedStacksSource::TakeFirstEntry() {
    EntryList& list = working_.GetEntries();
    if (list.empty()) return nullptr;
    CEntry* first = list.front();
    working_.RemoveEntry(first);
    return first;
}

CEntry* CSelectedStacksSource::GetCurrent() const {
    if (!givenBack_.empty()) return givenBack_.back();
    return current_;
}

// With given-back entries [a] and current entry b, Next pops a and returns b without drawing. With
// no given-back entries, it draws the next working entry into current_. Both branches lower the
// count by one.
CEntry* CSelectedStacksSource::Next() {
    if (!givenBack_.empty()) {
        givenBack_.pop_back();
        --count_;
    } else {
        current_ = TakeFirstEntry();
        --count_;
    }
    return GetCurrent();
}

void CSelectedStacksSource::DeclareUnknown(CEntry* entry) {
    // A held entry that left the document is ignored, so no snapshot points at freed memory.
    if (!IsHeldLive(entry)) return;
    DeclareUnknownInStack(entry, entry->GetStack());
}

void CSelectedStacksSource::DeclareKnown(CEntry* entry) {
    if (!IsHeldLive(entry)) return;
    DeclareKnownInStack(entry, entry->GetStack());
}

CEntry* CSelectedStacksSource::Undo() {
    // Snapshots are taken newest first. A snapshot whose entry left the document is discarded and
    // the loop tries the next one, so each call restores at most one live snapshot.
    while (!undo_.empty()) {
        CEntrySnapshot snap = std::move(undo_.back());
        undo_.pop_back();
        CEntry* e = snap.entry;
        // An entry that left the document meanwhile cannot be restored.
        if (!IsHeldLive(e)) continue;
        ScopedDayFreeze today;
        // The entry is registered with the change before its statistics are overwritten, and the
        // document is refreshed with that change at the end.
        CEntryChange change;
        change.AddEntry(*doc_, *e);
        // The statistics come back exactly as they were (refresh date to the
        // second, both counts).
        e->CopyStatistics(snap.copy);
        CStack* present = e->GetStack();
        CStack* recorded = snap.copy.GetStack();
        CLesson* lesson = present ? present->GetLesson() : nullptr;
        const bool random = doc_->GetColorModeSet().IsRandomOrder();
        // The entry returns to its recorded stack only when that stack differs from its present
        // one and still belongs to one of the document's lessons. Otherwise it stays where it is,
        // with the restored statistics.
        if (present != recorded && recorded && IsLiveStack(recorded)) {
            if (present) present->MoveEntryOut(e);
            recorded->InsertEntry(e, random);
        }
        // The present stack's lesson is asked to update its stacks, and so is the recorded stack's
        // lesson when it is a different one.
        if (lesson) lesson->UpdateStacks(true, !random);
        if (recorded && recorded->GetLesson() && recorded->GetLesson() != lesson)
            recorded->GetLesson()->UpdateStacks(true, !random);
        doc_->RefreshChangedEntries(change, false);
        // Given back so that the restored entry is the next one served; the count rises by one.
        GiveBack(e);
        return e;
    }
    return nullptr;
}

void CSelectedStacksSource::SetDocumentModified() { doc_->SetModified(true); }

std::string CSelectedStacksSource::GetName() const { return name_; }

uint32_t CSelectedStacksSource::GetEntryColor(const CEntry* entry) const {
    // White is returned when there is no entry.
    if (!entry) return 0xFFFFFF;
    return doc_->GetEntryColor(*entry);
}

// A linear scan over every lesson's stacks that compares pointers only.
bool CSelectedStacksSource::IsLiveStack(const CStack* stack) const {
    if (!stack) return false;
    for (const CLesson* l : doc_->GetLessons())
        for (const CStack* s : l->GetStacks())
            if (s == stack) return true;
    return false;
}

// The document's removal counter differs from the value seen at construction or at the last
// DropDeadEntries whenever entries were removed in between.
bool CSelectedStacksSource::MayHoldDeadEntries() const { return doc_->GetEntryRemovals() != removalsSeen_; }

bool CSelectedStacksSource::IsHeldLive(const CEntry* entry) const {
    if (!entry) return false;
    // The full scan of IsLive is skipped while no removal has happened, because every held entry
    // was live at the last check.
    return !MayHoldDeadEntries() || IsLive(entry);
}

bool CSelectedStacksSource::IsLive(const CEntry* entry) const {
    if (!entry) return false;
    for (const CLesson* l : doc_->GetLessons())
        for (const CStack* s : l->GetStacks())
            for (const CEntry* e : s->GetEntries())
                if (e == entry) return true;
    return false;
}

std::unordered_set<const CEntry*> CSelectedStacksSource::CollectLiveEntries() const {
    std::unordered_set<const CEntry*> live;
    for (const CLesson* l : doc_->GetLessons())
        for (const CStack* s : l->GetStacks())
            for (const CEntry* e : s->GetEntries()) live.insert(e);
    return live;
}

bool CSelectedStacksSource::DropDeadEntries() {
    // The counter is recorded before the purge, so later IsHeldLive calls skip the scan until the
    // next removal.
    removalsSeen_ = doc_->GetEntryRemovals();
    // One set of live entries serves all three lists, instead of one scan of the document for each
    // held entry.
    const std::unordered_set<const CEntry*> live = CollectLiveEntries();
    auto dead = [&](const CEntry* e) { return live.count(e) == 0; };
    bool dropped = false;
    EntryList& list = working_.GetEntries();
    size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    dropped |= list.size() != before;
    before = givenBack_.size();
    givenBack_.erase(std::remove_if(givenBack_.begin(), givenBack_.end(), dead), givenBack_.end());
    dropped |= givenBack_.size() != before;
    before = undo_.size();
    undo_.erase(std::remove_if(undo_.begin(), undo_.end(), [&](const CEntrySnapshot& s) { return dead(s.entry); }),
                undo_.end());
    dropped |= undo_.size() != before;
    // A dead current entry is replaced by the next working entry, or by null when the working list
    // is empty.
    if (current_ && dead(current_)) {
        current_ = TakeFirstEntry();
        dropped = true;
    }
    // The count is rebuilt only when something was dropped. For example, 2 given-back entries, 5
    // working entries and a current entry give 8.
    if (dropped) count_ = int(givenBack_.size() + list.size()) + (current_ ? 1 : 0);
    return dropped;
}
