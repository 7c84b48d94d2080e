/*
 * Owns a document's lessons and skills, and keeps its attribute names and fonts, colour modes,
 * keyboard focus and search cursor. It also keeps the entries' ids and each colour mode's extremes
 * current. Refresh renumbers the entries while measuring each mode's smallest and largest shown
 * value, applies the modes, refreshes every lesson and records a measure: day, entry count,
 * removal count and mode settings. RefreshChangedEntries reuses that measure with a CEntryChange
 * filled before an edit, updating the extremes incrementally and refreshing only the touched
 * lessons. It falls back to a full Refresh whenever the measure no longer holds. Any change to the
 * lesson list resets findCursor_, so a search restarts from the first lesson.
 */
#include "model/DocumentData.h"

#include <algorithm>

#include "model/Entry.h"
#include "model/Navigation.h"
#include "model/Stack.h"

// header_ gets the colour modes and then this document; the mode is set without refresh because
// there are no lessons yet.
CDocumentData::CDocumentData() : header_(&colorModes_) {
    header_.SetDocData(this);
    SetCurrentColorMode(kColorModeRefreshDate, false);
    attrNames_[0] = "Entry";
    attrNames_[1] = "Reading";
    attrNames_[2] = "Translation";
    attrNames_[3] = "Comment";
    // All four attributes start in the program's current language.
    const std::string current = GetModelLanguages().GetCurrentLanguageName();
    for (auto& l : attrLanguages_) l = current;
    CreateAttributeFonts();
    for (int i = 0; i < 4; ++i) LabelAttributeCharset(i);
    formatBanner_ = "#Memora file format v2.0";
}

// The document owns its lessons and skills and deletes them.
CDocumentData::~CDocumentData() {
    for (CLesson* l : lessons_) delete l;
    lessons_.clear();
    ClearSkills();
}

// ---------------------------------------------------------------------------
// The framework document

void CDocumentData::SetModified(bool modified) {
    if (host_) host_->SetModifiedFlag(modified);
}

std::string CDocumentData::GetPathName() const { return host_ ? host_->GetPathName() : std::string(); }

std::string CDocumentData::GetTitle(bool withExtension) const {
    std::string title = host_ ? host_->GetTitle() : std::string();
    // Without the extension the title is cut at its first dot: "words.v2.mem" gives "words".
    if (withExtension) return title;
    size_t dot = title.find('.');
    return dot == std::string::npos ? title : title.substr(0, dot);
}

// ---------------------------------------------------------------------------
// Lessons

CLesson* CDocumentData::FindLesson(const std::string& name) const {
    size_t i = FindLessonPosition(name);
    return i < lessons_.size() ? lessons_[i] : nullptr;
}

// Returns lessons_.size() when no lesson has the name; among lessons with equal names the first
// one wins.
size_t CDocumentData::FindLessonPosition(const std::string& name) const {
    for (size_t i = 0; i < lessons_.size(); ++i)
        if (lessons_[i]->GetName() == name) return i;
    return lessons_.size();
}

void CDocumentData::GetLessonNames(std::vector<std::string>& names) const {
    names.clear();
    for (const CLesson* l : lessons_) names.push_back(l->GetName());
}

// Takes ownership of the lesson; size_t(-1) in findCursor_ means there is no current search hit.
void CDocumentData::AddLesson(CLesson* lesson) {
    lesson->SetDocData(this);
    lessons_.push_back(lesson);
    findCursor_ = size_t(-1);
}

CLesson* CDocumentData::NewLesson() {
    CLesson* lesson = new CLessonWithStacks();
    AddLesson(lesson);
    return lesson;
}

void CDocumentData::InsertLessonSorted(CLesson* lesson) {
    lesson->SetDocData(this);
    // Inserts before the first lesson whose name compares greater, so the new one follows any
    // equal names. The list stays ordered by byte-wise name order if it was ordered before.
    auto it = std::find_if(lessons_.begin(), lessons_.end(),
                           [&](const CLesson* l) { return l->GetName().compare(lesson->GetName()) > 0; });
    lessons_.insert(it, lesson);
    findCursor_ = size_t(-1);
}

void CDocumentData::RemoveLesson(CLesson* lesson) {
    // Every occurrence is erased, even for null, before the null check. Then a reader cursor in
    // the lesson is dropped, the removal is noted and the lesson is deleted.
    lessons_.erase(std::remove(lessons_.begin(), lessons_.end(), lesson), lessons_.end());
    findCursor_ = size_t(-1);
    if (!lesson) return;
    if (readerLesson_ == lesson) SetReaderCursor(nullptr, nullptr);
    NoteEntriesRemoved();
    delete lesson;
}

std::string CDocumentData::MakeUniqueLessonName(const std::string& base) const {
    // Tries base + " 1", " 2", and so on, and returns the first unused name: with "Lesson 1"
    // taken, "Lesson" gives "Lesson 2".
    for (unsigned n = 1;; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (FindLessonPosition(candidate) == lessons_.size()) return candidate;
    }
}

bool CDocumentData::IsFirstLesson(const CLesson* lesson) const { return !lessons_.empty() && lessons_.front() == lesson; }

bool CDocumentData::IsLastLesson(const CLesson* lesson) const { return !lessons_.empty() && lessons_.back() == lesson; }

CLesson* CDocumentData::GetSelectedLesson(bool wholeLessonOnly) const {
    // With wholeLessonOnly exactly five stack buttons must be selected. In either case the first
    // lesson whose stacks are all selected (and not empty) is returned.
    if (wholeLessonOnly && CountSelectedButtons(selkind::Stack) != 5) return nullptr;
    for (CLesson* l : lessons_)
        if (!l->GetStacks().empty() && l->AreAllStacksSelected()) return l;
    return nullptr;
}

void CDocumentData::MoveLessonUp(CLesson* lesson) {
    // Does nothing for a lesson that is not listed or is already first. Otherwise it swaps the
    // lesson with its neighbour, updates every view and marks the document modified.
    auto it = std::find(lessons_.begin(), lessons_.end(), lesson);
    if (it == lessons_.end() || it == lessons_.begin()) return;
    std::iter_swap(it, it - 1);
    findCursor_ = size_t(-1);
    if (host_) host_->UpdateAllViews();
    SetModified(true);
}

void CDocumentData::MoveLessonDown(CLesson* lesson) {
    auto it = std::find(lessons_.begin(), lessons_.end(), lesson);
    if (it == lessons_.end() || it + 1 == lessons_.end()) return;
    std::iter_swap(it, it + 1);
    findCursor_ = size_t(-1);
    if (host_) host_->UpdateAllViews();
    SetModified(true);
}

void CDocumentData::ResortAllStacks() {
    for (CLesson* l : lessons_) l->UpdateStacks(false, true);
}

int CDocumentData::GetEntryCount() const {
    int n = 0;
    for (const CLesson* l : lessons_) n += l->GetEntryCount();
    return n;
}

// ---------------------------------------------------------------------------
// Attributes

void CDocumentData::SetAttrNames(const std::string& a1, const std::string& a2, const std::string& a3,
                                 const std::string& a4) {
    attrNames_[0] = a1;
    attrNames_[1] = a2;
    attrNames_[2] = a3;
    attrNames_[3] = a4;
}

void CDocumentData::SetAttrLanguages(const std::string& l1, const std::string& l2, const std::string& l3,
                                     const std::string& l4) {
    attrLanguages_[0] = l1;
    attrLanguages_[1] = l2;
    attrLanguages_[2] = l3;
    attrLanguages_[3] = l4;
    CreateAttributeFonts();
    for (int i = 0; i < 4; ++i) LabelAttributeCharset(i);
}

std::string CDocumentData::GetAttributeLanguageLabel(int i) const {
    // A charset of 100 is labelled " (Unicode)" and any other " (Ansi)", for example "Japanese
    // (Unicode)".
    return attrLanguages_[i] + (attrCharsets_[i] == 100 ? " (Unicode)" : " (Ansi)");
}

const FontSpec* CDocumentData::GetAttributeLogFont(int i) const {
    // Refills this attribute's member buffer on each call and returns a pointer into it, so the
    // contents change at the next call for the same attribute.
    GetModelLanguages().GetLanguageFont(attrLanguages_[i], logFontBuffers_[i]);
    logFontBuffers_[i].charset = attrCharsets_[i];
    return &logFontBuffers_[i];
}

void CDocumentData::CreateAttributeFonts() {
    // The fonts take the charsets already stored in attrCharsets_.
    for (int i = 0; i < 4; ++i) {
        FontSpec f;
        GetModelLanguages().GetLanguageFont(attrLanguages_[i], f);
        f.charset = attrCharsets_[i];
        attrFonts_[i] = f;
    }
}

void CDocumentData::LabelAttributeCharset(int i) {
    // The attribute's charset becomes the charset of its language's font.
    FontSpec f;
    GetModelLanguages().GetLanguageFont(attrLanguages_[i], f);
    SetAttributeCharset(i, f.charset);
}

void CDocumentData::GetAttributeFonts(FontSpec out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = attrFonts_[i];
}

// ---------------------------------------------------------------------------
// Colour modes

bool CDocumentData::SetCurrentColorMode(int id, bool refresh) {
    // Returns false and changes nothing when the mode is already current. Otherwise it switches
    // mode, repaints the legend if it exists and, with refresh, recolours and resorts the whole
    // document.
    if (id == GetCurrentColorModeId()) return false;
    colorModes_.SetCurrentId(id);
    if (ILegendView* legend = header_.GetLegend())
        if (legend->IsCreated()) legend->Invalidate(true);
    if (refresh) Refresh(true, true);
    return true;
}

namespace {

// One more entry shows v: the extremes [0 smallest, 1 largest] and the
// number of entries at each follow.
inline void EnterValue(int extremes[2], int at[2], int v) {
    // Example: extremes {3,7} with at {2,1}; entering 3 gives at {3,1}; then entering 9 gives
    // extremes {3,9} with at {3,1}.
    if (v < extremes[0]) {
        extremes[0] = v;
        at[0] = 1;
    } else if (v == extremes[0]) {
        ++at[0];
    }
    if (v > extremes[1]) {
        extremes[1] = v;
        at[1] = 1;
    } else if (v == extremes[1]) {
        ++at[1];
    }
}

// One entry no longer shows v (a value entered before): false when an
// extreme lost its last holder, so that the next extreme is unknown.
inline bool LeaveValue(int extremes[2], int at[2], int v) {
    // Example: extremes {3,9} with at {1,4}; leaving 9 gives at {1,3} and true. Leaving 3 then
    // drops at[0] to 0 and returns false, since the new smallest cannot be known without a rescan.
    for (int k = 0; k < 2; ++k)
        if (v == extremes[k] && --at[k] <= 0) return false;
    return true;
}

// The owning stack of the document that lists the entry; null when none.
const CStack* ListingStack(const CDocumentData& doc, const CEntry& entry) {
    // An entry counts only if its stack owns entries, belongs to this document and still lists the
    // entry.
    const CStack* s = entry.GetStack();
    if (!s || !s->IsOwningStack() || s->GetDocData() != &doc) return nullptr;
    const EntryList& list = s->GetEntries();
    return std::find(list.begin(), list.end(), &entry) != list.end() ? s : nullptr;
}

void AddLessonOnce(std::vector<CLesson*>& lessons, CLesson* lesson) {
    if (lesson && std::find(lessons.begin(), lessons.end(), lesson) == lessons.end()) lessons.push_back(lesson);
}

}  // namespace

void CDocumentData::ResetExtremes(const CColorMode* modes[6]) {
    // The six modes are the consecutive ids from kColorModeRefreshDate. Starting at 9999 and -9999
    // lets the first entered value replace both extremes.
    for (int m = 0; m < 6; ++m) {
        modes[m] = colorModes_.GetModeConst(kColorModeRefreshDate + m);
        extremes_[m][0] = 9999;
        extremes_[m][1] = -9999;
        atExtreme_[m][0] = atExtreme_[m][1] = 0;
    }
}

void CDocumentData::MeasureExtremes(const CEntry& e, const CColorMode* const modes[6]) {
    // Records the entry's shown value in each of the six modes.
    for (int m = 0; m < 6; ++m) EnterValue(extremes_[m], atExtreme_[m], modes[m]->SortOrDisplayValue(e, kShownValue));
}

void CDocumentData::GetShownValues(const CEntry& e, int out[6]) const {
    for (int m = 0; m < 6; ++m)
        out[m] = colorModes_.GetModeConst(kColorModeRefreshDate + m)->SortOrDisplayValue(e, kShownValue);
}

bool CDocumentData::ModeSettings::operator==(const ModeSettings& o) const {
    // Compares every element of the values array, not just the first row.
    return current == o.current && group == o.group && reserves == o.reserves &&
           std::equal(&values[0][0], &values[0][0] + sizeof values / sizeof values[0][0], &o.values[0][0]);
}

CDocumentData::ModeSettings CDocumentData::GetModeSettings() const {
    // A snapshot of everything that decides shown values and colours. It holds the current mode
    // and, for each of the six modes, its options, range and four band colours, plus the repeat
    // advisor's group and reserves.
    ModeSettings s;
    s.current = GetCurrentColorModeId();
    for (int m = 0; m < 6; ++m) {
        const CColorMode& mode = *colorModes_.GetModeConst(kColorModeRefreshDate + m);
        int* v = s.values[m];
        v[0] = mode.GetIniUsed();
        v[1] = mode.GetUntestedFirst();
        v[2] = mode.GetRandomOrder();
        v[3] = mode.GetHilUsed();
        v[4] = mode.GetHiLin();
        v[5] = mode.GetRangeStart();
        v[6] = mode.GetRangeEnd();
        for (int b = 0; b < 4; ++b) v[7 + b] = int(mode.GetBandColor(kBandOld + b));
    }
    s.group = colorModes_.RepeatAdvisor().GetGroup();
    s.reserves = colorModes_.RepeatAdvisor().Reserves();
    return s;
}

void CDocumentData::ApplyColorModes(bool measured) {
    // measured means extremes_ is already filled; otherwise every entry is measured here.
    if (!measured) {
        const CColorMode* modes[6];
        ResetExtremes(modes);
        for (const CLesson* l : lessons_)
            for (const CStack* s : l->GetStacks())
                for (const CEntry* e : s->GetEntries()) MeasureExtremes(*e, modes);
    }
    // extremesValid_ is true only while ApplyToDocument runs, so GetColorModeExtreme answers from
    // the cache just then. It is cleared again on return and when an exception is rethrown.
    extremesValid_ = true;
    try {
        colorModes_.ApplyToDocument(*this);
    } catch (...) {
        extremesValid_ = false;
        throw;
    }
    extremesValid_ = false;
}

int CDocumentData::GetColorModeExtreme(int unused, bool largest) const {
    // Outside ApplyColorModes, or when the current mode is not one of the six measured, it scans
    // the lessons that have entries. With no such lesson it returns the start value 9999 or -9999.
    if (extremesValid_) {
        const int m = GetCurrentColorModeId() - kColorModeRefreshDate;
        if (m >= 0 && m < 6) return extremes_[m][largest ? 1 : 0];
    }
    int best = largest ? -9999 : 9999;
    for (const CLesson* l : lessons_) {
        if (l->GetEntryCount() == 0) continue;
        int v = l->GetColorModeExtreme(unused, largest);
        if (largest ? v > best : v < best) best = v;
    }
    return best;
}

// ---------------------------------------------------------------------------
// Focus

std::pair<CLesson*, int> CDocumentData::GetFocus() {
    // A focus on a lesson that has left the list is repaired. The focus moves to the first
    // lesson's level-1 stack, whose button takes the focus and also the selection unless another
    // document holds it. With no lessons, the lesson is null and the level is kept.
    if (focusLesson_ && std::find(lessons_.begin(), lessons_.end(), focusLesson_) != lessons_.end())
        return {focusLesson_, focusLevel_};
    if (lessons_.empty()) {
        focusLesson_ = nullptr;
        return {nullptr, focusLevel_};
    }
    focusLesson_ = lessons_.front();
    focusLevel_ = 1;
    if (CStack* s = focusLesson_->GetStack(1)) {
        s->GetButton().SetFocus();
        // A query of this document must not take the selection away from
        // another document (the selection never spans two documents).
        CDocumentData* owner = CSelectable::GetSelectionDocument();
        if (!owner || owner == this) s->GetButton().Select();
    }
    return {focusLesson_, focusLevel_};
}

CStack* CDocumentData::GetCurrentStack() {
    // Not const because GetFocus may repair the focus.
    auto [lesson, level] = GetFocus();
    return lesson ? lesson->GetStack(level) : nullptr;
}

bool CDocumentData::IsCurrentStack(const CStack* stack) { return stack && GetCurrentStack() == stack; }

void CDocumentData::SetCurrentStack(CStack* stack, bool clickSelect) {
    // Null and the current stack are ignored. Both the new and the old button are repainted so the
    // focus mark moves; clickSelect also selects the stack as a click would.
    if (!stack || IsCurrentStack(stack)) return;
    CStack* old = GetCurrentStack();
    focusLesson_ = stack->GetLesson();
    focusLevel_ = stack->GetLevel();
    stack->GetButton().Invalidate(true);
    stack->GetButton().SetFocus();
    if (old) old->GetButton().Invalidate(true);
    if (clickSelect) ClickSelectCurrentStack();
}

void CDocumentData::ClickSelectCurrentStack() { nav::ClickSelectCurrentStack(*this); }

// ---------------------------------------------------------------------------
// Refresh and entry IDs

void CDocumentData::Refresh(bool repaint, bool resort) {
    ScopedDayFreeze today;
    ++fullRefreshes_;
    // The measure stays invalid during the refresh. Renumber(true) returns false when it changed
    // ids, and ApplyColorModes then measures again over the new ids.
    measure_.valid = false;
    ApplyColorModes(Renumber(true));
    for (CLesson* l : lessons_) l->Refresh(repaint, resort);
    if (ILegendView* legend = header_.GetLegend())
        if (legend->IsCreated()) legend->Invalidate(true);
    // These values are what CanFollowChange compares later.
    measure_.day = TodayLocalDay();
    measure_.entries = GetEntryCount();
    measure_.removals = entryRemovals_;
    measure_.settings = GetModeSettings();
    measure_.valid = true;
}

void CEntryChange::AddEntry(const CDocumentData& doc, const CEntry& entry) {
    // Call before editing the entry, because it stores the entry's six current shown values and
    // its lesson. The first entry fixes the day. An entry this document does not list, or a new
    // day, marks the change unknown so the refresh will be full. A repeated entry is recorded
    // once.
    const int64_t day = TodayLocalDay();
    if (entries_.empty() && !unknown_) day_ = day;
    const CStack* stack = ListingStack(doc, entry);
    if (!stack || day != day_) {
        unknown_ = true;
        return;
    }
    for (const Item& i : entries_)
        if (i.entry == &entry) return;
    Item item{&entry, {}};
    doc.GetShownValues(entry, item.before);
    entries_.push_back(item);
    AddLessonOnce(lessons_, stack->GetLesson());
}

bool CDocumentData::CanFollowChange(const CEntryChange& change) const {
    // An incremental refresh needs a valid measure, today equal to both the change's day and the
    // measure's day, and no removal, count change or mode-setting change since the measure.
    if (!measure_.valid || change.unknown_) return false;
    const int64_t today = TodayLocalDay();
    return change.day_ == today && measure_.day == today && measure_.removals == entryRemovals_ &&
           measure_.entries == GetEntryCount() && measure_.settings == GetModeSettings();
}

bool CDocumentData::RefreshChangedEntries(const CEntryChange& change, bool repaint) {
    ScopedDayFreeze today;
    if (!CanFollowChange(change)) {
        Refresh(repaint, false);
        return false;
    }
    // The work is done on copies, so a failed attempt leaves the cached extremes as they were.
    int extremes[6][2], at[6][2];
    std::copy(&extremes_[0][0], &extremes_[0][0] + 12, &extremes[0][0]);
    std::copy(&atExtreme_[0][0], &atExtreme_[0][0] + 12, &at[0][0]);
    std::vector<CLesson*> lessons = change.lessons_;
    // Every new value first, then the old ones go: an extreme that an entry
    // leaves and another (or the same) takes keeps its holders.
    bool known = true;
    for (const CEntryChange::Item& i : change.entries_) {
        // An entry that no stack lists any more makes the change unknown. The lesson of the
        // entry's current stack is added, so an entry moved between lessons refreshes both.
        const CStack* stack = ListingStack(*this, *i.entry);
        if (!stack) {
            known = false;
            break;
        }
        AddLessonOnce(lessons, stack->GetLesson());
        int after[6];
        GetShownValues(*i.entry, after);
        for (int m = 0; m < 6; ++m) EnterValue(extremes[m], at[m], after[m]);
    }
    // Example: the largest value 9 has one holder, and that entry now shows 12. Entering 12 first
    // makes 12 the largest, so leaving 9 hits no extreme. In the reverse order 9's count would
    // reach 0 and force a full refresh.
    for (size_t k = 0; known && k < change.entries_.size(); ++k)
        for (int m = 0; known && m < 6; ++m) known = LeaveValue(extremes[m], at[m], change.entries_[k].before[m]);
    if (!known) {
        Refresh(repaint, false);
        return false;
    }
    std::copy(&extremes[0][0], &extremes[0][0] + 12, &extremes_[0][0]);
    std::copy(&at[0][0], &at[0][0] + 12, &atExtreme_[0][0]);
    const CColorMode& current = GetCurrentColorModeConst();
    // The current mode's range is read before applying and compared afterwards.
    const int start = current.GetRangeStart(), end = current.GetRangeEnd();
    ApplyColorModes(true);
    if (current.GetRangeStart() != start || current.GetRangeEnd() != end) {
        // Every entry's colour may change.
        Refresh(repaint, false);
        return false;
    }
    for (CLesson* l : lessons) {
        l->UpdateStacks(repaint, false);
        l->UpdateRowText(repaint);
    }
    if (ILegendView* legend = header_.GetLegend())
        if (legend->IsCreated()) legend->Invalidate(true);
    measure_.settings = GetModeSettings();  // the other modes' ranges may have moved
    return true;
}

void CDocumentData::RefreshSelectedLessons(bool repaint, bool resort) {
    ScopedDayFreeze today;
    // All colour modes are remeasured and reapplied. Each lesson of this document with a selected
    // stack is then refreshed once, tracked in done.
    ForgetMeasure();
    ApplyColorModes(false);
    if (ILegendView* legend = header_.GetLegend())
        if (legend->IsCreated()) legend->Invalidate(true);
    std::vector<CStack*> stacks;
    CollectSelectedStacks(stacks);
    std::vector<CLesson*> done;
    for (CStack* s : stacks) {
        CLesson* l = s->GetLesson();
        if (!l || l->GetDocData() != this || std::find(done.begin(), done.end(), l) != done.end()) continue;
        done.push_back(l);
        l->Refresh(repaint, resort);
    }
}

void CDocumentData::RenumberEntries() { Renumber(false); }

// Gives the entries ids 1..N in the order of their current ids, with ties kept in lesson, stack
// and entry order. Returns measure when ids stay as they were (the extremes measured here are then
// valid) and false when they change.
bool CDocumentData::Renumber(bool measure) {
    // Buffers kept between calls (the model runs on the UI thread only).
    static std::vector<CEntry*> all, ordered;
    static std::vector<unsigned> start;
    const CColorMode* modes[6];
    if (measure) ResetExtremes(modes);
    all.clear();
    int minId = 0, maxId = 0;
    for (CLesson* l : lessons_)
        for (CStack* s : l->GetStacks())
            for (CEntry* e : s->GetEntries()) {
                const int id = e->GetOrder();
                if (all.empty() || id < minId) minId = id;
                if (all.empty() || id > maxId) maxId = id;
                all.push_back(e);
                if (measure) MeasureExtremes(*e, modes);
            }
    if (all.empty()) return measure;
    const long long span = (long long)maxId - minId + 1;
    // A counting sort is used while the id span is at most four times the entry count plus 16. For
    // example, 100 entries allow a span of 416, so ids 5..1000 (span 996) take stable_sort.
    if (span <= (long long)all.size() * 4 + 16) {
        // Counting sort over the id range: linear, and stable.
        start.assign(size_t(span) + 1, 0);
        // start[k+1] counts id minId+k. After the prefix sum, start[k] is the first slot for that
        // id. Example: ids 2,1,2 give [0,1,2], then [0,1,3], so ordered becomes id1, the first
        // id2, the second id2.
        for (CEntry* e : all) ++start[size_t(e->GetOrder() - minId) + 1];
        // IDs that already are 1..N, each once, stay as they are.
        if (minId == 1 && span == (long long)all.size() &&
            std::all_of(start.begin() + 1, start.end(), [](unsigned c) { return c == 1; }))
            return measure;
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        ordered.resize(all.size());
        for (CEntry* e : all) ordered[start[size_t(e->GetOrder() - minId)]++] = e;
    } else {
        std::vector<std::pair<int, CEntry*>> keyed;
        keyed.reserve(all.size());
        for (CEntry* e : all) keyed.emplace_back(e->GetOrder(), e);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        ordered.clear();
        for (auto& k : keyed) ordered.push_back(k.second);
    }
    int id = 1;
    for (CEntry* e : ordered) e->SetId(id++);
    return false;  // the ids changed: what was measured is stale
}

// ---------------------------------------------------------------------------
// Search

bool CDocumentData::FindNext(const FindPattern& text) {
    // Resumes in the lesson of the last hit, which keeps its own cursor, or else starts at the
    // first lesson. Past the last lesson the cursor resets, so the next call starts over.
    size_t i = findCursor_ < lessons_.size() ? findCursor_ : 0;
    for (; i < lessons_.size(); ++i) {
        if (lessons_[i]->FindNext(text)) {
            findCursor_ = i;
            return true;
        }
    }
    findCursor_ = size_t(-1);
    return false;
}

void CDocumentData::AppendFoundLocation(std::string& out) const {
    // Appends nothing unless a search hit is current.
    if (findCursor_ < lessons_.size()) lessons_[findCursor_]->AppendFoundLocation(out);
}

void CDocumentData::AppendFoundEntryText(std::string& out) const {
    if (findCursor_ < lessons_.size()) lessons_[findCursor_]->AppendFoundEntryText(out);
}

void CDocumentData::ResetFind() {
    // Resets the cursors of the document, of every lesson and of every stack.
    findCursor_ = size_t(-1);
    for (CLesson* l : lessons_) {
        l->ResetFindCursor();
        for (CStack* s : l->GetStacks()) s->ResetFindCursor();
    }
}

// ---------------------------------------------------------------------------
// Skills

void CDocumentData::SetSkills(const SkillList& skills) {
    // Passing its own list does nothing; otherwise the old skills are deleted before the copy.
    if (&skills == &skills_) return;
    ClearSkills();
    CopySkills(skills, skills_);
}

void CDocumentData::ClearSkills() {
    for (CSkill* s : skills_) delete s;
    skills_.clear();
}

void CDocumentData::CreateDefaultSkills() {
    // Only an empty list gets defaults: three general skills, plus five skills for a Japanese or
    // Chinese first attribute. Every skill, old or new, is then labelled with the current
    // attribute names.
    if (skills_.empty()) {
        AddSkill(skills_, 1, 2, 3, 1, "Standard Test", false);
        AddSkill(skills_, 1, 2, 3, 0, "Uncommented Test", true);
        AddSkill(skills_, 1, 2, 2, 2, "Familiarize with Entry", true);
        const std::string first = GetFirstAttributeLanguage();
        if (first == "Japanese") {
            AddSkill(skills_, 1, 0, 2, 0, "Kanji meaning skill", true);
            AddSkill(skills_, 1, 2, 0, 0, "Kanji reading skill", true);
            AddSkill(skills_, 2, 1, 1, 0, "Kanji writing skill", true);
            AddSkill(skills_, 0, 2, 1, 0, "Japanese speaking skill", true);
            AddSkill(skills_, 0, 1, 2, 0, "Japanese comprehension", true);
        } else if (first == "Chinese simplified" || first == "Chinese traditional") {
            AddSkill(skills_, 1, 0, 2, 0, "Hanzi meaning skill", true);
            AddSkill(skills_, 1, 2, 0, 0, "Hanzi reading skill", true);
            AddSkill(skills_, 2, 1, 1, 0, "Hanzi writing skill", true);
            AddSkill(skills_, 0, 2, 1, 0, "Chinese speaking skill", true);
            AddSkill(skills_, 0, 1, 2, 0, "Chinese comprehension", true);
        }
    }
    for (CSkill* s : skills_)
        for (int i = 0; i < 4; ++i) s->SetLabel(i, attrNames_[i]);
}

// Reads one skill from the stream and appends it; the document owns it.
void CDocumentData::ReadSkillKey(std::istream& in) { skills_.push_back(new CSkill(in)); }
