/*
 * Keeps each stack's entries ordered by the current colour mode's sort key, and turns runs of
 * equal keys into coloured segments for the stack's button. An owning stack deletes its entries
 * and tells the document when entries leave it. Inserting, removing, sorting and shuffling all
 * reset the find cursor, because they move the indices it points at. A stack's button view lives
 * either in the lesson's one shared slot or in a static table keyed by the button. Stand-alone
 * buttons keep their views in that same table.
 */
#include "model/Stack.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "colormodes/ColorMode.h"
#include "lang/NameText.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/SelectionRules.h"
#include "platform/Services.h"

// Blends only the low three bytes, and the top byte of the result stays 0. For example, channel
// 0x80 blended toward 0xFF at t = 0.7 gives 128 + 127 * 0.7 = 216.9, truncated to 216 (0xD8).
uint32_t BlendColor(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        double v = ca + (cb - ca) * t;
        if (v > 255) v = 255;
        out |= (uint32_t(int(v)) & 0xFF) << shift;
    }
    return out;
}

// ---------------------------------------------------------------------------
// CStackButton

// The views of the buttons that do not keep theirs in their lesson.
static std::unordered_map<const CStackButton*, IStackButtonView*>& ViewTable() {
    // Created on first use and keyed by button address. It is shared by stacks whose view place is
    // Table and by buttons that have no stack.
    static std::unordered_map<const CStackButton*, IStackButtonView*> table;
    return table;
}

// For a stack, the CStack destructor has already removed the entry, so the lookup finds nothing.
// The entry is erased before Detach so that the view, if it asks, no longer sees itself bound.
CStackButton::~CStackButton() {
    // A stack detaches its view itself; this is a button made alone.
    auto& table = ViewTable();
    auto it = table.find(this);
    if (it == table.end()) return;
    IStackButtonView* v = it->second;
    table.erase(it);
    v->Detach(*this);
}

// A button that is a stack routes through SetButtonView, so the lesson-or-table choice is made in
// one place. A null view unbinds the button.
void CStackButton::SetView(IStackButtonView* v) {
    if (CStack* s = GetStack()) {
        s->SetButtonView(v);
        return;
    }
    if (v)
        ViewTable()[this] = v;
    else
        ViewTable().erase(this);
}

IStackButtonView* CStackButton::GetView() const {
    if (CStack* s = GetStack()) return s->GetButtonView();
    // Quick exit when no button keeps a view in the table.
    if (ViewTable().empty()) return nullptr;
    auto it = ViewTable().find(this);
    return it == ViewTable().end() ? nullptr : it->second;
}

void CStackButton::SetBaseColor(uint32_t color, bool repaint) {
    baseColor_ = color;
    if (repaint) Invalidate(true);
}

// Both shades are recomputed on each call from the base colour and are not stored.
uint32_t CStackButton::GetShadeColor() const { return BlendColor(baseColor_, 0x000000, 0.5); }

uint32_t CStackButton::GetSelectedColor() const { return BlendColor(baseColor_, 0xFFFFFF, 0.7); }

CDocumentData* CStackButton::GetSelectDocument() const {
    CStack* s = GetStack();
    return s ? s->GetDocData() : nullptr;
}

// Keeps the lesson row and level title in step with the selection of their stacks.
void CStackButton::OnSelected() {
    if (CStack* s = GetStack()) selrules::SyncTitlesOfStack(*s);
}

void CStackButton::OnDeselected() {
    if (CStack* s = GetStack()) selrules::SyncTitlesOfStack(*s);
}

// ---------------------------------------------------------------------------
// CStack

CStack::CStack(bool temporary) : temporary_(temporary) {}

// The entries are deleted before the view is detached. The view place is cleared before Detach, so
// the view sees the stack as already unbound.
CStack::~CStack() {
    // A temporary stack only lists entries that other stacks own.
    if (!temporary_)
        for (CEntry* e : entries_) delete e;
    entries_.clear();
    if (IStackButtonView* v = GetButtonView()) {
        SetButtonView(nullptr);
        v->Detach(*this);
    }
}

// Unbinding before lesson_ changes keeps the rule that the Lesson place always has a lesson.
// Rebinding then lets the new lesson, or the table, take the view.
void CStack::SetLesson(CLesson* lesson) {
    IStackButtonView* v = GetButtonView();
    if (v) SetButtonView(nullptr);
    lesson_ = lesson;
    if (v) SetButtonView(v);
}

IStackButtonView* CStack::GetButtonView() const {
    switch (viewPlace_) {
        // Reached only with a non-null lesson_, which SetLesson and SetButtonView guarantee.
        case ViewPlace::Lesson: return lesson_->GetStackButtonView();
        case ViewPlace::Table: {
            auto it = ViewTable().find(this);
            return it == ViewTable().end() ? nullptr : it->second;
        }
        default: return nullptr;
    }
}

// A table entry is dropped and the place reset first. A null view stops there and leaves the
// lesson's stored view untouched.
void CStack::SetButtonView(IStackButtonView* v) {
    if (viewPlace_ == ViewPlace::Table) ViewTable().erase(this);
    viewPlace_ = ViewPlace::None;
    if (!v) return;
    if (lesson_) {
        bool othersBound = false;
        for (const CStack* s : lesson_->GetStacks())
            if (s != this && s->viewPlace_ == ViewPlace::Lesson) othersBound = true;
        // The lesson slot is taken when no other stack of the lesson uses it, or when it already
        // holds v. For example, if two stacks are bound to view A through the lesson, a third
        // bound to B goes to the table.
        if (!othersBound || lesson_->GetStackButtonView() == v) {
            lesson_->SetStackButtonView(v);
            viewPlace_ = ViewPlace::Lesson;
            return;
        }
    }
    ViewTable()[this] = v;
    viewPlace_ = ViewPlace::Table;
}

// A zero word has no block, which gives 0.
size_t CStackSegments::size() const {
    if (IsInline()) return 1;
    Block* b = GetBlock();
    return b ? b->count : 0;
}

// i must be below size(). An inline run always spans the whole stack, from 0 to 1.
CStackSegment CStackSegments::operator[](size_t i) const {
    if (IsInline()) {
        CStackSegment s;
        s.color = uint32_t(uint64_t(word_) >> 32);
        s.marked = (word_ & kMarked) != 0;
        s.bottom = 0;
        s.top = 1;
        return s;
    }
    return Items(GetBlock())[i];
}

// Three cases follow: one full-height run is stored inline, a new count (or a change from inline)
// gets a fresh block, and the same count is copied over the existing block.
void CStackSegments::Assign(const std::vector<CStackSegment>& from) {
    static_assert(sizeof(Block) % alignof(CStackSegment) == 0);
    static_assert(sizeof(uintptr_t) >= 8, "an inline run keeps its colour in the upper half");
    // For example, colour 0x00FF00 hatched becomes (0x00FF00 << 32) | 2 | 1. Any old block is
    // freed first; deleting a null block does nothing.
    if (from.size() == 1 && from[0].bottom == 0.0 && from[0].top == 1.0) {
        ::operator delete(GetBlock());
        word_ = (uintptr_t(from[0].color) << 32) | (from[0].marked ? kMarked : 0) | kInline;
        return;
    }
    if (from.size() != size() || IsInline()) {
        ::operator delete(GetBlock());
        word_ = 0;
        // An empty input leaves word_ at 0, so empty() is true.
        if (from.empty()) return;
        // One allocation holds the count header followed by the segments. The allocation's
        // alignment keeps the pointer's low two bits clear.
        Block* b = static_cast<Block*>(::operator new(sizeof(Block) + from.size() * sizeof(CStackSegment)));
        b->count = from.size();
        std::uninitialized_copy(from.begin(), from.end(), Items(b));
        word_ = reinterpret_cast<uintptr_t>(b);
        return;
    }
    std::copy(from.begin(), from.end(), Items(GetBlock()));
}

CDocumentData* CStack::GetDocData() const { return lesson_ ? lesson_->GetDocData() : nullptr; }

const CColorMode* CStack::CurrentMode() const {
    CDocumentData* doc = GetDocData();
    return doc ? &doc->GetCurrentColorModeConst() : nullptr;
}

bool CStack::RandomOrder() const {
    const CColorMode* m = CurrentMode();
    return m && m->GetRandomOrder();
}

std::string CStack::GradeName(int level) {
    switch (level) {
        case 1: return "1 (unknown)";
        case 2: return "2 (bad)";
        case 3: return "3 (neutral)";
        case 4: return "4 (good)";
        case 5: return "5 (known)";
        default: return std::string();
    }
}

std::string CStack::GetGradeName() const { return GradeName(level_); }

std::string CStack::GetDescription() const {
    std::string s = lesson_ ? lesson_->GetName() : std::string();
    s += ", Level ";
    s += std::to_string(level_);
    return s;
}

std::string CStack::GetFullDescription() const {
    CDocumentData* doc = GetDocData();
    std::string s = doc ? doc->GetTitle(true) : std::string();
    s += ", ";
    // Only the description is converted; the title is used as GetTitle returns it.
    s += NameToUtf8(GetDescription());
    return s;
}

void CStack::SetFillFraction(int lessonTotal) {
    // For example, 3 entries in a lesson of 12 give 0.25.
    SetFill(lessonTotal == 0 ? 0.0 : double(entries_.size()) / double(lessonTotal));
}

void CStack::UpdateSegments() {
    const CColorMode* mode = CurrentMode();
    // With no entries or no mode, the old segments stay as they were.
    if (entries_.empty() || !mode) return;
    std::vector<std::pair<int, CEntry*>> keyed;
    keyed.reserve(entries_.size());
    for (CEntry* e : entries_) keyed.emplace_back(mode->SortOrDisplayValue(*e, kSortKey), e);
    // Keys are taken in the current order, without sorting.
    SegmentsFromKeys(*mode, keyed);
}

void CStack::SegmentsFromKeys(const CColorMode& mode, const std::vector<std::pair<int, CEntry*>>& keyed) {
    if (keyed.empty()) return;
    CDocumentData* doc = GetDocData();
    static std::vector<CStackSegment> segments;  // reused: the UI thread only
    segments.clear();
    // Each entry takes an equal share of the height, counted down from the top. A run ends where
    // the key changes, and it takes its colour and hatching from its first entry. For example,
    // keys 5,5,3,3 give step 0.25, one run from 1 to 0.5, and one from 0.5 to 0.
    const double step = 1.0 / double(keyed.size());
    auto start = [&](const CEntry& e, double top) {
        CStackSegment s;
        s.color = doc ? doc->GetEntryColor(e) : 0;
        s.marked = mode.IsMarked(e);
        s.top = top;
        return s;
    };
    CStackSegment seg = start(*keyed[0].second, 1.0);
    double position = 1.0;
    int previous = keyed[0].first;
    for (size_t i = 0;;) {
        position -= step;
        ++i;
        if (i >= keyed.size()) break;
        if (keyed[i].first == previous) continue;
        seg.bottom = position;
        segments.push_back(seg);
        seg = start(*keyed[i].second, position);
        previous = keyed[i].first;
    }
    seg.bottom = position;
    segments.push_back(seg);
    segments_.Assign(segments);
}

void CStack::SortAndUpdateSegments(bool resort) {
    const CColorMode* mode = CurrentMode();
    if (entries_.empty() || !mode) return;
    static std::vector<std::pair<int, CEntry*>> keyed;  // reused: the UI thread only
    keyed.clear();
    keyed.reserve(entries_.size());
    for (CEntry* e : entries_) keyed.emplace_back(mode->SortOrDisplayValue(*e, kSortKey), e);
    // SortKeyed reorders entries_ to match keyed, so the segments built from keyed follow the new
    // order. Each key is computed only once.
    if (resort && !mode->GetRandomOrder()) SortKeyed(keyed);
    SegmentsFromKeys(*mode, keyed);
}

size_t CStack::InsertEntry(CEntry* entry, bool append) {
    CDocumentData* doc = GetDocData();
    // Any entry whose GetOrder() is 0 gets a fresh ID, but only when the stack has a document.
    if (entry->GetOrder() == 0 && doc) entry->SetId(int(doc->NextEntryId()));
    if (!temporary_) entry->SetStack(this);
    // Indices after the insert point shift, so the cursor becomes stale.
    findCursor_ = npos;
    const CColorMode* mode = CurrentMode();
    if (append || entries_.empty() || !mode || mode->GetRandomOrder()) {
        entries_.push_back(entry);
        return entries_.size() - 1;
    }
    // The scan walks back past entries with a smaller key, so equal keys keep their arrival order.
    // For example, keys 5,4,2 plus a new 4 give pos 2, right after the existing 4.
    const int key = mode->SortOrDisplayValue(*entry, kSortKey);
    size_t pos = entries_.size();
    while (pos > 0 && mode->SortOrDisplayValue(*entries_[pos - 1], kSortKey) < key) --pos;
    entries_.insert(entries_.begin() + std::ptrdiff_t(pos), entry);
    return pos;
}

bool CStack::MoveEntryOut(CEntry* entry) {
    // Removes every occurrence. The document is not told, because the entry stays in the document.
    auto it = std::remove(entries_.begin(), entries_.end(), entry);
    bool found = it != entries_.end();
    entries_.erase(it, entries_.end());
    if (found) findCursor_ = npos;
    return found;
}

bool CStack::RemoveEntry(CEntry* entry) {
    if (!MoveEntryOut(entry)) return false;
    NoteRemoval();
    return true;
}

EntryList CStack::TakeEntries() {
    EntryList out;
    out.swap(entries_);
    findCursor_ = npos;
    // Taking from an empty stack sends no notice.
    if (!out.empty()) NoteRemoval();
    return out;
}

void CStack::NoteRemoval() {
    if (temporary_) return;
    if (CDocumentData* doc = GetDocData()) doc->NoteEntriesRemoved();
}

void CStack::DeleteAllEntries() {
    // Going through TakeEntries tells the document before the entries are deleted.
    EntryList list = TakeEntries();
    if (!temporary_)
        for (CEntry* e : list) delete e;
}

bool CStack::IsSorted() const {
    const CColorMode* mode = CurrentMode();
    // Without a mode there is no key, so any order counts as sorted. Equal neighbours are allowed.
    if (!mode) return true;
    for (size_t i = 1; i < entries_.size(); ++i)
        if (mode->SortOrDisplayValue(*entries_[i - 1], kSortKey) < mode->SortOrDisplayValue(*entries_[i], kSortKey))
            return false;
    return true;
}

void CStack::SortKeyed(std::vector<std::pair<int, CEntry*>>& keyed) {
    bool sorted = true;
    // A list that is already descending is left alone, along with the cursor.
    for (size_t i = 1; i < keyed.size() && sorted; ++i)
        if (keyed[i - 1].first < keyed[i].first) sorted = false;
    if (sorted) return;
    // The stable sort keeps equal keys in their current order. keyed must have been built from
    // entries_ in the same order and of the same size.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) entries_[i] = keyed[i].second;
    findCursor_ = npos;
}

void CStack::SortByKeys(const CColorMode& mode) {
    if (entries_.size() < 2) return;
    std::vector<std::pair<int, CEntry*>> keyed;
    keyed.reserve(entries_.size());
    for (CEntry* e : entries_) keyed.emplace_back(mode.SortOrDisplayValue(*e, kSortKey), e);
    SortKeyed(keyed);
}

void CStack::Sort(bool redraw) {
    WaitCursor wait;
    const CColorMode* mode = CurrentMode();
    // A random-order mode keeps its order. The redraw follows even without a sort.
    if (mode && !mode->GetRandomOrder()) SortByKeys(*mode);
    if (redraw) {
        UpdateSegments();
        CStackButton::Invalidate(true);
    }
}

void CStack::Shuffle() {
    WaitCursor wait;
    IRandom15& rnd = GetRandom();
    // Uniform shuffle: position i swaps with a position in 0..i.
    for (size_t i = 1; i < entries_.size(); ++i) {
        size_t j = size_t(rnd.Next()) % (i + 1);
        std::swap(entries_[i], entries_[j]);
    }
    findCursor_ = npos;
    const CColorMode* mode = CurrentMode();
    // The stable re-sort restores key order, so only entries with equal keys stay shuffled.
    if (mode && !mode->GetRandomOrder())
        SortByKeys(*mode);
    else if (lesson_)
        lesson_->UpdateStacks(true, false);
}

void CStack::ClearEntryCounts() {
    for (CEntry* e : entries_) e->ClearCounts();
}

void CStack::SetEntriesToOldestDate() {
    CDocumentData* doc = GetDocData();
    // Every entry gets the span of the refresh-date mode, or 0 without a document.
    int days = doc ? doc->GetColorModeSet().GetMode(kColorModeRefreshDate)->GetSpan() : 0;
    for (CEntry* e : entries_) e->SetDaysSinceRefresh(days);
}

// False without a lesson.
bool CStack::DeclareKnown(CEntry* entry) { return lesson_ ? lesson_->MoveEntryAfterTest(level_, entry, true) : false; }

bool CStack::DeclareUnknown(CEntry* entry) {
    return lesson_ ? lesson_->MoveEntryAfterTest(level_, entry, false) : false;
}

int CStack::ReadEntries(std::istream& in, const EntryReadFn& read) {
    int count = 0;
    while (!in.fail() && !in.bad()) {
        // A fresh entry is made for each attempt. It is kept only when the filter reports success,
        // and deleted on every other path.
        CEntry* entry = new CEntry(this, 0, 0);
        try {
            if (read(in, *entry)) {
                InsertEntry(entry, true);
                ++count;
            } else {
                delete entry;
            }
        } catch (const EntryFilterError& e) {
            delete entry;
            GetUi().MessageBox(e.what(), "Filter failed", ui::OK);
            break;
        } catch (const std::exception& e) {
            delete entry;
            GetUi().MessageBox(e.what(), "Error", ui::OK);
            break;
        } catch (...) {
            delete entry;
            GetUi().MessageBox("Import failed", "Error", ui::OK);
            break;
        }
    }
    if (count > 0) {
        // Entries were appended, so one sort at the end puts them in key order.
        Sort(false);
        if (lesson_) lesson_->Refresh(true, true);
        if (CDocumentData* doc = GetDocData()) doc->SetModified(true);
    }
    return count;
}

bool CStack::WriteEntries(std::ostream& out, const EntryWriteFn& write) const {
    try {
        // Entries written before an error stay in the stream. Exceptions not derived from
        // std::exception pass to the caller.
        for (const CEntry* e : entries_) write(out, *e);
    } catch (const EntryFilterError& e) {
        GetUi().MessageBox(e.what(), "Filter failed", ui::OK);
        return false;
    } catch (const std::exception& e) {
        GetUi().MessageBox(e.what(), "Error", ui::OK);
        return false;
    }
    return true;
}

int CStack::GetNewestAge() const {
    int best = 9999;
    bool any = false;
    for (const CEntry* e : entries_) {
        int d = e->GetDaysSinceRefresh();
        // The first entry seeds the minimum, so 9999 remains only for an empty stack.
        if (!any || d < best) best = d;
        any = true;
    }
    return best;
}

int CStack::GetOldestAge() const {
    int best = 0;
    bool any = false;
    for (const CEntry* e : entries_) {
        int d = e->GetDaysSinceRefresh();
        if (!any || d > best) best = d;
        any = true;
    }
    return best;
}

// The first argument is not used. The seed of ±99999 is returned when there is no mode or no
// entry.
int CStack::GetColorModeExtreme(int, bool largest) const {
    int best = largest ? -99999 : 99999;
    const CColorMode* mode = CurrentMode();
    if (!mode) return best;
    for (const CEntry* e : entries_) {
        int v = mode->SortOrDisplayValue(*e, kShownValue);
        if (largest ? v > best : v < best) best = v;
    }
    return best;
}

bool CStack::FindNext(const FindPattern& text) {
    // The search resumes after the last hit; a reset or stale cursor starts it at the top. For
    // example, a cursor of 2 starts the search at index 3.
    size_t i = (findCursor_ == npos || findCursor_ >= entries_.size()) ? 0 : findCursor_ + 1;
    for (; i < entries_.size(); ++i) {
        if (entries_[i]->ContainsText(text)) {
            findCursor_ = uint32_t(i);
            return true;
        }
    }
    // A miss resets the cursor, so the next call wraps around to the top.
    findCursor_ = npos;
    return false;
}

CEntry* CStack::GetFoundEntry() const {
    // npos is larger than any size, which gives null.
    return findCursor_ < entries_.size() ? entries_[findCursor_] : nullptr;
}

void CStack::AppendFoundLocation(std::string& out) const {
    // The location is the level in parentheses, for example "(3)".
    out += "(";
    out += std::to_string(level_);
    out += ")";
}

void CStack::AppendFoundEntryText(std::string& out) const {
    if (CEntry* e = GetFoundEntry()) e->AppendDescription(out);
}
