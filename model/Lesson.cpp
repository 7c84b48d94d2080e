/*
 * Implements lesson rows and lessons. A lesson owns its level stacks and keeps their counts, fill
 * and colours current. It moves entries between levels after a test and answers find, statistics
 * and reset requests. CLessonRow is the lesson's selectable row: its selection hooks select or
 * deselect every stack's button, and it repaints through the attached row view. CLessonWithStacks
 * builds a lesson over embedded stacks for levels 1..kLevels. When a document (doc_) is set, entry
 * changes go through it: it is marked modified and refreshes the changed entries; without one, the
 * lesson updates its own stacks.
 */
#include "model/Lesson.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "colormodes/ColorModeSet.h"
#include "lang/NameText.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/LessonViewLayout.h"
#include "model/SelectionRules.h"
#include "platform/Services.h"

// ---------------------------------------------------------------------------
// CLessonRow

// A lesson detaches its row's view itself (the row outlives the lesson's part).
CLessonRow::~CLessonRow() = default;

// The cast assumes this row is the base of a CLesson; the const_cast lets const callers reach a
// mutable lesson.
CLesson* CLessonRow::GetLesson() const { return static_cast<CLesson*>(const_cast<CLessonRow*>(this)); }

CDocumentData* CLessonRow::GetSelectDocument() const { return GetLesson()->GetDocData(); }

void CLessonRow::Repaint() {
    CLesson& lesson = *GetLesson();
    if (view_ && view_->IsCreated(lesson)) view_->Invalidate(lesson, true);
}

void CLessonRow::OnSelected() { GetLesson()->SelectAllStacks(); }

void CLessonRow::OnDeselected() { GetLesson()->DeselectAllStacks(); }

// ---------------------------------------------------------------------------
// CLesson

CLesson::CLesson() : CLessonRow(selkind::Lesson) {}

CLesson::CLesson(int rowKind) : CLessonRow(rowKind) {}

// Stacks go before the row window. The view pointer is cleared before Detach, so the lesson no
// longer refers to the view while it lets go.
CLesson::~CLesson() {
    for (CStack* s : stacks_) delete s;
    stacks_.clear();
    DestroyRowWindow();
    if (ILessonRowView* v = GetView()) {
        SetView(nullptr);
        v->Detach(*this);
    }
}

// Each embedded stack gets its level 1..kLevels and joins through AddStack, which also sets its
// lesson and resets the find cursor.
CLessonWithStacks::CLessonWithStacks() {
    GetStacks().reserve(size_t(kLevels));
    for (int level = 1; level <= kLevels; ++level) {
        own_[level - 1].SetLevel(level);
        AddStack(&own_[level - 1]);
    }
}

CLessonWithStacks::~CLessonWithStacks() {
    // The own stacks go with this object (before the lesson's row window, as
    // the stacks of any lesson); the lesson deletes the others.
    StackList& stacks = GetStacks();
    // Taking the embedded stacks out of the list before ~CLesson runs keeps that destructor from
    // deleting members; stacks added from elsewhere stay listed and are deleted there.
    stacks.erase(std::remove_if(stacks.begin(), stacks.end(),
                                [this](CStack* s) {
                                    return std::any_of(std::begin(own_), std::end(own_),
                                                       [s](const CStack& own) { return &own == s; });
                                }),
                 stacks.end());
}

void CLesson::AddStack(CStack* stack) {
    stack->SetLesson(this);
    stacks_.push_back(stack);
    // A new stack changes what the cursor's index refers to, so the next search starts over from
    // the first stack.
    findCursor_ = kNoStack;
}

// Linear search returning the first stack with that level, or null when none has it.
CStack* CLesson::GetStack(int level) const {
    for (CStack* s : stacks_)
        if (s->GetLevel() == level) return s;
    return nullptr;
}

bool CLesson::IsFirstLesson() const { return doc_ && doc_->IsFirstLesson(this); }
bool CLesson::IsLastLesson() const { return doc_ && doc_->IsLastLesson(this); }

int CLesson::SetName(const std::string& name, bool redraw) {
    name_ = name;
    UpdateRowText(redraw);
    return 1;
}

// The rectangle is filled even for a level beyond kLevels, but false is returned then.
bool CLesson::GetLevelRect(ModelRect* out, int level) const {
    if (out) *out = lvlayout::LevelRect(level);
    return level <= kLevels;
}

void CLesson::DestroyRowWindow() {
    if (ILessonRowView* v = GetView()) v->DestroyWindow(*this);
}

void CLesson::BeginRename() {
    if (ILessonRowView* v = GetView()) v->BeginRename(*this);
}

void CLesson::SelectLevel(int level, bool byClick) {
    CStack* s = GetStack(level);
    if (!s) return;
    if (byClick)
        s->GetButton().SelectByClick();
    else
        s->GetButton().Select();
}

void CLesson::DeselectLevel(int level) {
    if (CStack* s = GetStack(level)) s->GetButton().Deselect();
}

// After every button is selected, level 1 becomes the document's current stack. Both it and the
// previous current stack are invalidated so their highlight repaints. Without a level-1 stack the
// current stack is left as it was, and only the old one is invalidated.
void CLesson::SelectAllStacks() {
    if (stacks_.empty()) return;
    for (CStack* s : stacks_) s->GetButton().Select();
    if (doc_) {
        CStack* old = doc_->GetCurrentStack();
        CStack* first = GetStack(1);
        if (first) {
            doc_->SetCurrentStack(first, false);
            first->GetButton().Invalidate(true);
        }
        if (old && old != first) old->GetButton().Invalidate(true);
    }
}

void CLesson::DeselectAllStacks() {
    for (CStack* s : stacks_) s->GetButton().Deselect();
}

void CLesson::SelectRow() { CLessonRow::Select(); }
void CLesson::DeselectRow() { CLessonRow::Deselect(); }

bool CLesson::AreAllStacksSelected() const {
    for (CStack* s : stacks_)
        if (!s->IsSelected()) return false;
    return true;
}

// entryTotal_ caches the total that the stack updates use for each stack's fill fraction.
void CLesson::RecountEntries() { entryTotal_ = GetEntryCount(); }

int CLesson::GetEntryCount() const {
    int n = 0;
    for (CStack* s : stacks_) n += s->GetEntryCount();
    return n;
}

// For example, a lesson named Verbs with 12 entries reads "Verbs (12)".
std::string CLesson::GetRowText() const { return name_ + " (" + std::to_string(GetEntryCount()) + ")"; }

void CLesson::UpdateRowText(bool redraw) {
    ILessonRowView* v = GetView();
    if (!v || !v->IsCreated(*this)) return;
    v->SetText(*this, GetRowText());
    if (redraw) v->Invalidate(*this, true);
}

// Recounting comes first so fill fractions use the current total. Each stack gets the refresh-date
// mode's old-band colour as its base (0 without a document), then sorts and rebuilds its segments.
void CLesson::UpdateStacks(bool redraw, bool resort) {
    RecountEntries();
    uint32_t base = 0;
    if (doc_) base = doc_->GetColorModeSet().GetModeConst(kColorModeRefreshDate)->GetBandColor(kBandOld);
    for (CStack* s : stacks_) {
        s->SetFillFraction(entryTotal_);
        s->SetBaseColor(base);
        s->SortAndUpdateSegments(resort);
    }
    if (redraw) CLessonRow::Repaint();
}

void CLesson::Refresh(bool redraw, bool resort) {
    // A lesson refreshed alone has had its entries changed: the document's
    // measure of them no longer holds.
    if (doc_) doc_->ForgetMeasure();
    UpdateStacks(redraw, resort);
    UpdateRowText(redraw);
}

// Empty stacks are skipped. With no entries at all, 99999 comes back.
int CLesson::GetNewestAge() const {
    int best = 99999;
    for (CStack* s : stacks_)
        if (s->GetEntryCount() > 0) best = std::min(best, s->GetNewestAge());
    return best;
}

// Empty stacks are skipped. With no entries at all, 0 comes back.
int CLesson::GetOldestAge() const {
    int best = 0;
    for (CStack* s : stacks_)
        if (s->GetEntryCount() > 0) best = std::max(best, s->GetOldestAge());
    return best;
}

// Empty stacks are skipped. With none left, the start value comes back: -9999 when asking for the
// largest, 9999 otherwise.
int CLesson::GetColorModeExtreme(int ignored, bool largest) const {
    int best = largest ? -9999 : 9999;
    for (CStack* s : stacks_) {
        if (s->GetEntryCount() == 0) continue;
        int v = s->GetColorModeExtreme(ignored, largest);
        if (largest ? v > best : v < best) best = v;
    }
    return best;
}

void CLesson::ForEachStack(void (CStack::*op)()) {
    for (CStack* s : stacks_) (s->*op)();
}

// The entry is recorded in the change before the rule moves it. ScopedDayFreeze keeps "today"
// fixed across the rule and the document's refresh.
bool CLesson::MoveEntryAfterTest(int level, CEntry* entry, bool known) {
    ScopedDayFreeze today;
    CEntryChange change;
    if (doc_) change.AddEntry(*doc_, *entry);
    bool moved = ApplyLearningRule(level, entry, known);
    if (doc_) {
        doc_->SetModified(true);
        doc_->RefreshChangedEntries(change, false);
    }
    return moved;
}

// Target: a known entry goes up one level; an unknown one goes to level 1 under the Leitner system
// (from level 1 to 0), else down one. For example, unknown at level 3 gives 1 with Leitner, 2
// without. When no stack has the target level, the counters still change but the entry stays where
// it is.
bool CLesson::ApplyLearningRule(int level, CEntry* entry, bool known) {
    ScopedDayFreeze today;
    int target;
    if (known)
        target = level + 1;
    else if (doc_ && doc_->GetLeitnerSystem())
        target = level != 1 ? 1 : 0;
    else
        target = level - 1;
    CStack* targetStack = GetStack(target);
    CStack* sourceStack = GetStack(level);
    // In random-order mode, sorted is false: the entry is inserted with !sorted and stacks are not
    // re-sorted.
    const bool sorted = !(doc_ && doc_->GetColorModeSet().IsRandomOrder());

    if (known) {
        entry->SetRefreshDateNow();
        entry->IncKnownCount();
    } else {
        entry->IncUnknownCount();
    }

    bool moved = false;
    if (targetStack) {
        CStack* owner = entry->GetStack();
        if (sourceStack) sourceStack->MoveEntryOut(entry);
        // An entry whose owner is not the stack of `level` must not end up
        // listed in two owning stacks.
        if (owner && owner != sourceStack && owner != targetStack && owner->IsOwningStack())
            owner->MoveEntryOut(entry);
        targetStack->InsertEntry(entry, !sorted);
        moved = true;
    }
    // Without a document, the full stack update runs for every stack, and it repaints.
    if (!doc_) {
        UpdateStacks(true, sorted);
        return moved;
    }
    // The lesson's stack update, for the stacks the move changed; the other
    // stacks keep their contents, are re-sorted only when they are out of
    // order, and get their segments from the document's refresh that follows.
    RecountEntries();
    const uint32_t base = doc_->GetColorModeSet().GetModeConst(kColorModeRefreshDate)->GetBandColor(kBandOld);
    for (CStack* s : stacks_) {
        s->SetFillFraction(entryTotal_);
        s->SetBaseColor(base);
        if (s == sourceStack || s == targetStack)
            s->SortAndUpdateSegments(sorted);
        else if (sorted && !s->IsSorted())
            s->SortAndUpdateSegments(true);
    }
    CLessonRow::Repaint();
    return moved;
}

void CLesson::MoveUp() {
    if (doc_) doc_->MoveLessonUp(this);
}

void CLesson::MoveDown() {
    if (doc_) doc_->MoveLessonDown(this);
}

// Nothing is removed here: command 32788 is posted for the application to carry out.
void CLesson::Remove() { GetAppCommands().PostCommand(32788); }

// Only an IdYes answer proceeds. The wait cursor covers Reset alone; Refresh then re-sorts and
// repaints, and the document is marked modified.
bool CLesson::ResetLesson() {
    int answer = GetUi().MessageBox(
        "This will reset all test counters and\nmove all entries to their default location.\n\nProceed?",
        "About to reset the lesson '" + QuotedForBox(NameToUtf8(name_)) + "'", ui::YesNo, ui::Question);
    if (answer != ui::IdYes) return false;
    {
        WaitCursor wait;
        Reset();
    }
    Refresh(true, true);
    if (doc_) doc_->SetModified(true);
    return true;
}

// Counters are cleared and dates set back in every stack before the entries are gathered at the
// default level.
void CLesson::Reset() {
    ForEachStack(&CStack::ClearEntryCounts);
    ForEachStack(&CStack::SetEntriesToOldestDate);
    MoveEntriesToDefaultLevel();
}

// The default level is 3 without a document. Each other level's entries are appended to the
// target, and every entry in the target list is pointed at it. The target's find cursor is reset
// because its list changed.
void CLesson::MoveEntriesToDefaultLevel() {
    int d = doc_ ? doc_->GetDefaultLevel() : 3;
    CStack* target = GetStack(d);
    if (!target) return;
    for (int i = 1; i <= kLevels; ++i) {
        if (i == d) continue;
        CStack* from = GetStack(i);
        if (!from) continue;
        EntryList moved = from->TakeEntries();
        EntryList& list = target->GetEntries();
        list.insert(list.end(), moved.begin(), moved.end());
        for (CEntry* e : list) e->SetStack(target);
    }
    target->ResetFindCursor();
}

// Local time, zero-padded as day.month.year with two, two and four digits.
std::string FormatDayMonthYear(int64_t t) {
    time_t tt = time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

// The date is the same local time the given number of days before now, for example
// "Newest:\t<date> (4 days)\n".
std::string FormatAgeLine(const char* label, int days, int64_t now) {
    return std::string(label) + "\t" + FormatDayMonthYear(SameLocalTimeDaysBefore(now, days)) + " (" +
           std::to_string(days) + " days)\n";
}

std::string CLesson::GetStatisticsText() const {
    const int64_t now = GetClock().Now();
    std::string s = "Entries:\t" + std::to_string(GetEntryCount()) + "\n";
    s += FormatAgeLine("Newest:", GetNewestAge(), now);
    s += FormatAgeLine("Oldest:", GetOldestAge(), now);
    return s;
}

// An empty lesson gets a short box instead of the 99999 and 0 placeholder ages.
void CLesson::ShowStatistics() const {
    if (GetEntryCount() == 0) {
        GetUi().MessageBox("Empty lesson.", QuotedForBox(NameToUtf8(name_)), ui::OK);
        return;
    }
    GetUi().MessageBox(GetStatisticsText(), QuotedForBox(NameToUtf8(name_)), ui::OK);
}

// The search resumes at the stack of the last hit, whose own FindNext continues inside it; an
// out-of-range cursor starts at the first stack. When the last stack fails, the cursor resets, so
// the next call starts over.
bool CLesson::FindNext(const FindPattern& text) {
    size_t i = findCursor_ < stacks_.size() ? findCursor_ : 0;
    for (; i < stacks_.size(); ++i) {
        if (stacks_[i]->FindNext(text)) {
            findCursor_ = uint32_t(i);
            return true;
        }
    }
    findCursor_ = kNoStack;
    return false;
}

// Null before any hit and after a search that found nothing.
CStack* CLesson::GetFoundStack() const { return findCursor_ < stacks_.size() ? stacks_[findCursor_] : nullptr; }

void CLesson::AppendFoundLocation(std::string& out) const {
    out += name_;
    out += " ";
    if (CStack* s = GetFoundStack()) s->AppendFoundLocation(out);
}

void CLesson::AppendFoundEntryText(std::string& out) const {
    if (CStack* s = GetFoundStack()) s->AppendFoundEntryText(out);
}

// ---------------------------------------------------------------------------
// CFileHeaderRow

void CFileHeaderRow::SelectRow() {
    // Acts only when a document is set; the selection rules get the document and the level count.
    if (CDocumentData* doc = GetDocData()) selrules::SelectHeaderRow(*doc, GetLevelCount());
}

void CFileHeaderRow::DestroyRowWindow() { CLesson::DestroyRowWindow(); }
