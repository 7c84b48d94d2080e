/*
 * CEditSession edits a stack's entries in a grid without touching them until Commit. Each row
 * points at an entry of a stack, or at a new entry the session owns in new_, and may carry a
 * working copy that takes the edits. Rows taken out are queued in removed_ while their entries
 * stay in their stacks. Open fills the rows and edits go through GetWorkingEntry. Commit(true)
 * writes the copies back, removes and deletes the queued entries and inserts the new ones;
 * Commit(false) throws the new entries and copies away. Close commits and then stops the session
 * from making new entries until the next Open.
 */
#include "editing/EditSession.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/TextWalk.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/EntryClipboard.h"
#include "persist/ImportExportFilter.h"
#include "platform/Clipboard.h"

CEditSession::CEditSession(CDocumentData& doc, IEditSessionUi* ui) : doc_(doc), ui_(ui), grid_(*this) {}

// Entries queued in removed_ are not deleted here: they were never taken out of their stacks.
CEditSession::~CEditSession() {
    // Whatever was not committed goes.
    for (CEntry* e : new_) delete e;
    new_.clear();
}

void CEditSession::SetStack(CStack* stack) {
    stack_ = stack;
    grid_.SetStack(stack);
}

// Each stack entry gets one row; closed_ is cleared first so that new rows can be made again after
// a Close.
void CEditSession::Open() {
    closed_ = false;
    ClearRows();
    if (!stack_) return;
    std::unordered_set<std::string_view> seen;
    duplicates_ = false;
    grid_.Reserve(stack_->GetEntries().size());
    for (CEntry* e : stack_->GetEntries()) {
        AddRow(e);
        // Once one repeated first attribute is found, the flag is set and no further texts are
        // recorded.
        if (!duplicates_ && !seen.insert(e->GetAttr1()).second) duplicates_ = true;
    }
    grid_.SortByColumn(0, CStackListModel::kDefinedOrder, false);
    if (grid_.GetRowCount() > 0) grid_.SetFocusRow(0);
}

// Entries queued for removal are only forgotten, so they stay in their stacks as they were.
void CEditSession::ClearRows() {
    for (CEntry* e : new_) delete e;
    new_.clear();
    removed_.clear();
    grid_.Clear();
}

std::string CEditSession::GetTitle() const {
    std::string t = "Edit: " + name_ + " [" + std::to_string(grid_.GetRowCount()) + " entries]";
    if (modified_) t += " *";
    return t;
}

bool CEditSession::HasDuplicatesFlag() {
    // Sorted by the first column, equal texts sit next to each other and the flag can be read
    // afresh; in any other order the flag from Open stands.
    if (grid_.IsSortColumn(0)) duplicates_ = HasAdjacentDuplicates();
    return duplicates_;
}

bool CEditSession::IsNew(const CEntry* e) const { return std::find(new_.begin(), new_.end(), e) != new_.end(); }

// The working copy wins over the entry it was made from, so the grid shows the edits not yet
// committed; out of range gives null.
CEntry* CEditSession::GetRowEntry(int row) {
    if (row < 0 || row >= grid_.GetRowCount()) return nullptr;
    CEditRow* r = Row(row);
    return r->copy ? r->copy.get() : r->entry;
}

CEntry* CEditSession::EnsureWorkingCopy(int row) {
    if (row < 0 || row >= grid_.GetRowCount()) return nullptr;
    CEditRow* r = Row(row);
    // The copy is made on first request only; later calls return the same copy, which holds every
    // edit of the row until Commit.
    if (!r->copy) r->copy = std::make_unique<CEntry>(*r->entry);
    return r->copy.get();
}

// Once the user made a choice the default, the last target is taken without asking. A cancelled
// choice (null) leaves defaultTarget_ as it was.
CStack* CEditSession::ChooseTarget() {
    if (defaultTarget_) return lastTarget_;
    if (!ui_) return nullptr;
    bool makeDefault = false;
    CStack* chosen = ui_->ChooseTargetStack(lastTarget_, makeDefault);
    if (chosen) defaultTarget_ = makeDefault;
    return chosen;
}

CEntry* CEditSession::GetWorkingEntry(int row) {
    if (row >= 0 && row < grid_.GetRowCount()) {
        CEditRow* r = Row(row);
        if (r->copy) return r->copy.get();
        // New entries are edited in place: no stack holds them yet, so no copy is needed.
        if (IsNew(r->entry)) return r->entry;
        return EnsureWorkingCopy(row);
    }
    // A row number past the rows asks for a new entry: only with a stack set and the session open.
    // An owning stack takes it directly; otherwise a target stack is chosen, and the new entry
    // stays owned by new_ until Commit.
    if (!stack_ || closed_) return nullptr;
    CStack* target = stack_->IsOwningStack() ? stack_ : ChooseTarget();
    lastTarget_ = target;
    if (!target) return nullptr;
    CEntry* e = new CEntry(target, 0, 0);
    new_.push_back(e);
    return e;
}

std::string CEditSession::CellText(int row, int column) {
    const CEntry* e = GetRowEntry(row);
    if (!e) return std::string();
    // Columns 0 to 3 are the four attributes, 4 the test state, 5 the lesson's name and 6 the
    // grade name; any other column is empty.
    if (column >= 0 && column < 4) return e->GetAttr(column);
    if (column == 4) return e->GetStateText();
    const CStack* s = e->GetStack();
    if (!s) return std::string();
    if (column == 5) return s->GetLesson() ? s->GetLesson()->GetName() : std::string();
    if (column == 6) return s->GetGradeName();
    return std::string();
}

int CEditSession::AddRow(CEntry* entry) { return grid_.AddRow({}, std::make_unique<CEditRow>(entry)); }

int CEditSession::AddNewRow(const std::array<std::string, 4>& texts) {
    CEntry* e = GetWorkingEntry(grid_.GetRowCount());
    // -1 when no new entry could be made: no stack, a closed session or no target chosen.
    if (!e) return -1;
    for (int i = 0; i < 4; ++i) e->SetAttr(i, texts[size_t(i)]);
    int row = AddRow(e);
    grid_.SetFocusColumn(0);
    // The new row becomes the focused and only selected row.
    grid_.ClearSelection();
    grid_.Select(row, true);
    grid_.SetFocusRow(row);
    modified_ = true;
    return row;
}

void CEditSession::MarkRowRemoved(int row) {
    CEditRow* r = Row(row);
    // A new entry is deleted at once since no stack holds it; an entry of a stack only waits in
    // removed_ and loses its unsaved copy.
    if (IsNew(r->entry)) {
        new_.erase(std::find(new_.begin(), new_.end(), r->entry));
        delete r->entry;
        r->entry = nullptr;
        r->copy.reset();
    } else {
        r->copy.reset();
        removed_.push_back(r->entry);
    }
}

void CEditSession::RemoveSelectedRows() {
    std::vector<int> rows = grid_.GetSelectedRows();
    if (rows.empty()) return;
    for (int r : rows) MarkRowRemoved(r);
    // Deleted from the last listed row back, so that, with rows listed in ascending order, each
    // deletion leaves the indices still to come in place.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) grid_.DeleteRow(*it);
    modified_ = true;
    // The row that now has the focus becomes selected.
    grid_.ClearSelection();
    int focus = grid_.GetFocusRow();
    // Example: five rows, focus on row 4, rows 3 and 4 deleted: three rows are left and the focus
    // moves to row 2. With no rows left the focus is -1 and nothing is selected.
    if (focus >= grid_.GetRowCount()) focus = grid_.GetRowCount() - 1;
    if (focus < 0 && grid_.GetRowCount() > 0) focus = 0;
    grid_.SetFocusRow(focus);
    if (focus >= 0) grid_.Select(focus, true);
}

bool CEditSession::DropEmptyMarkRow(bool editing) {
    // During a cell edit the focused row is never dropped, however empty it looks.
    if (editing) return false;
    const int mark = grid_.GetFocusRow();
    if (mark < 0 || mark >= grid_.GetRowCount()) return false;
    for (int c = 0; c < 4; ++c)
        if (!grid_.GetText(mark, c).empty()) return false;
    // Only the empty row goes, never other selected rows with their texts.
    grid_.ClearSelection();
    grid_.Select(mark, true);
    RemoveSelectedRows();
    return true;
}

int CEditSession::InsertNewRow() {
    // An empty focused row is dropped first, so repeated inserts do not pile up empty rows.
    DropEmptyMarkRow(false);
    return AddNewRow({});
}

int CEditSession::RowImageIndex(int codePage, bool hasRecording) {
    int pair = 0;
    switch (codePage) {
    case 936:
    case 950: pair = 1; break;
    case 932: pair = 2; break;
    case 949: pair = 3; break;
    default: break;
    }
    // Two images per code page group, the second with a recording; for example 932 with a
    // recording gives 2 * 2 + 1 = 5, an unlisted code page 0 or 1.
    return pair * 2 + (hasRecording ? 1 : 0);
}

bool CEditSession::SetCellText(int row, int column, const std::string& text) {
    if (!IsEditableColumn(column) || row < 0 || row >= grid_.GetRowCount()) return false;
    CEntry* e = GetWorkingEntry(row);
    // A text equal to the grid's cell changes nothing and leaves modified_ as it is.
    if (!e || text == grid_.GetText(row, column)) return false;
    e->SetAttr(column, text);
    modified_ = true;
    return true;
}

void CEditSession::SetOldestDate() {
    // The age comes from the document's colour mode set; stateChanged makes Commit write the
    // statistics back.
    const int days = doc_.GetColorModeSet().GetOldestAge();
    for (int r : grid_.GetSelectedRows()) {
        CEntry* e = GetWorkingEntry(r);
        e->SetDaysSinceRefresh(days);
        Row(r)->stateChanged = true;
    }
    modified_ = true;
}

void CEditSession::SetTodaysDate() {
    for (int r : grid_.GetSelectedRows()) {
        CEntry* e = GetWorkingEntry(r);
        e->SetDaysSinceRefresh(0);
        Row(r)->stateChanged = true;
    }
    modified_ = true;
}

void CEditSession::ResetCounters() {
    for (int r : grid_.GetSelectedRows()) {
        CEntry* e = GetWorkingEntry(r);
        e->ClearCounts();
        Row(r)->stateChanged = true;
    }
    modified_ = true;
}

void CEditSession::Commit(bool apply) {
    if (apply) {
        // Only rows with a working copy are written back; rows without one are unchanged.
        for (int r = 0; r < grid_.GetRowCount(); ++r) {
            CEditRow* row = Row(r);
            if (!row->copy) continue;
            CEntry& entry = *row->entry;
            const CEntry& copy = *row->copy;
            for (int i = 0; i < 4; ++i) entry.SetAttr(i, copy.GetAttr(i));
            // The statistics go back only where the user changed the test
            // state; every other entry keeps its refresh date to the second.
            if (row->stateChanged) entry.SetStateText(copy.GetStateText());
            // The copy's order goes back as the ID, which is how moves made by SwapRows reach the
            // stack.
            entry.SetId(copy.GetOrder());
        }
        for (CEntry* e : removed_) {
            if (CStack* s = e->GetStack()) s->RemoveEntry(e);
            delete e;
        }
        for (CEntry* e : new_)
            if (CStack* s = e->GetStack()) s->InsertEntry(e, false);
    } else {
        for (CEntry* e : new_) delete e;
        // Rows of discarded new entries no longer stand for anything.
        for (int r = 0; r < grid_.GetRowCount(); ++r)
            if (IsNew(Row(r)->entry)) Row(r)->entry = nullptr;
    }
    for (int r = 0; r < grid_.GetRowCount(); ++r) {
        Row(r)->copy.reset();
        Row(r)->stateChanged = false;
    }
    removed_.clear();
    new_.clear();
    modified_ = false;
    // Only applied changes mark the document modified and refresh its selected lessons.
    if (apply) {
        doc_.SetModified(true);
        doc_.RefreshSelectedLessons(true, true);
    }
}

void CEditSession::Close(bool keep) {
    // Closing without keeping, or with nothing modified, discards the session's changes; closed_
    // then keeps GetWorkingEntry from making new entries.
    Commit(keep && modified_);
    grid_.Clear();
    closed_ = true;
}

std::vector<std::unique_ptr<CEntry>> CEditSession::SelectedRowEntries() const {
    std::vector<std::unique_ptr<CEntry>> out;
    for (int r : grid_.GetSelectedRows()) {
        // The entries have no stack and take their attribute texts from the grid's cells as shown.
        auto e = std::make_unique<CEntry>(nullptr, 0, 0);
        for (int i = 0; i < 4; ++i) e->SetAttr(i, grid_.GetText(r, i));
        out.push_back(std::move(e));
    }
    return out;
}

std::string CEditSession::SelectedRecords() const {
    std::vector<std::unique_ptr<CEntry>> temps = SelectedRowEntries();
    std::vector<int> rows = grid_.GetSelectedRows();
    std::vector<const CEntry*> ptrs;
    // temps and rows come from the same selection in the same order, so index i names one row in
    // both.
    for (size_t i = 0; i < temps.size(); ++i) {
        // The test state travels as the cell shows it.
        temps[i]->SetStateText(grid_.GetText(rows[i], 4));
        ptrs.push_back(temps[i].get());
    }
    return EntryRecords(ptrs);
}

bool CEditSession::CopySelection(IClipboard& clipboard) {
    return clipboard.Set(EntryClipboardData(doc_, SelectedRecords()));
}

bool CEditSession::CutSelection(IClipboard& clipboard) {
    // Rows go only when the copy to the clipboard succeeded.
    if (!grid_.HasSelection() || !CopySelection(clipboard)) return false;
    RemoveSelectedRows();
    return true;
}

int CEditSession::PasteRecords(const std::string& records, std::string* error) {
    // The records before a bad one are pasted; the caller then shows the
    // error.
    std::vector<std::unique_ptr<CEntry>> read;
    ReadEntryRecords(records, read, error, true, DocumentCodePages(doc_));
    int added = 0;
    for (auto& src : read) {
        // A record with an empty first field ends the paste.
        if (src->GetAttr1().empty()) break;
        CEntry* e = GetWorkingEntry(grid_.GetRowCount());
        if (!e) break;
        CStack* owner = e->GetStack();
        *e = *src;
        // The assignment copies the record's stack too; the target stack chosen for the new entry
        // is put back.
        e->SetStack(owner);
        e->SetKind(0);
        // Each pasted entry gets a fresh ID from the document and ends up as the only selected
        // row.
        e->SetId(int(doc_.NextEntryId()));
        int row = AddRow(e);
        grid_.ClearSelection();
        grid_.Select(row, true);
        grid_.SetFocusRow(row);
        modified_ = true;
        ++added;
    }
    return added;
}

bool CEditSession::HasAdjacentDuplicates() const {
    // Only neighbouring rows are compared, so every duplicate is found only when the grid is
    // sorted by the first column.
    for (int i = 1; i < grid_.GetRowCount(); ++i)
        if (grid_.GetText(i - 1, 0) == grid_.GetText(i, 0)) return true;
    return false;
}

void CEditSession::FindDuplicates() {
    const int f = grid_.GetFocusRow();
    // The search resumes when the focus is still on the first or second row of the pair found
    // last.
    const bool resume = f >= 0 && (f == lastDuplicateRow_ || f == lastDuplicateRow_ + 1);
    if (grid_.GetRowCount() < 2) return;
    if (!resume) grid_.FindDuplicates(0);
    grid_.ClearSelection();
    int first = -1, next = -1;
    for (int i = 1; i < grid_.GetRowCount(); ++i) {
        if (grid_.GetText(i - 1, 0) != grid_.GetText(i, 0)) continue;
        grid_.Select(i - 1, true);
        grid_.Select(i, true);
        if (first < 0) first = i - 1;
        if (resume && next < 0 && i - 1 > f) next = i - 1;
    }
    // Example: pairs at rows 2-3 and 7-8, focus on 3 after a hit at 2: next is 7. Focus on 8: no
    // pair starts after it, next stays -1 and the search wraps to the first pair at 2.
    const int target = std::max(first, next);
    if (target < 0) {
        grid_.SetFocusRow(resume ? f : grid_.GetFocusRow());
        if (ui_) ui_->Message("No duplicates found.", "Find duplicates");
        // Neither -3 nor the row after it can equal a focus row of 0 or more, so the next call is
        // a fresh search.
        lastDuplicateRow_ = -3;
        return;
    }
    grid_.SetFocusRow(target);
    grid_.SetFocusColumn(0);
    lastDuplicateRow_ = target;
}

bool CEditSession::CellContains(const std::string& cell, const std::string& text, int codePage) {
    // Match only at character starts of the column's code page, so a second
    // byte never begins a match.
    return CTextWalk(codePage).Find(cell, text) != std::string::npos;
}

bool CEditSession::SearchText(const std::string& utf8, bool fromTop) {
    // The typed text as each column holds it; a column whose code page
    // cannot hold it is not searched.
    std::array<std::string, 4> form;
    std::array<bool, 4> held{};
    std::array<int, 4> codePage{};
    for (int c = 0; c < 4; ++c) {
        // Resolved once: the code pages are settings, read from the file.
        codePage[size_t(c)] = ResolveCodePage(AttributeCodePage(doc_.GetAttributeCharset(c)));
        held[size_t(c)] = CanStoreAttributeText(utf8, codePage[size_t(c)], &form[size_t(c)]);
    }
    auto contains = [&](int r, int c) {
        return held[size_t(c)] && CellContains(grid_.GetText(r, c), form[size_t(c)], codePage[size_t(c)]);
    };
    const int f = grid_.GetFocusRow();
    // Within the focus row only columns right of the focused one are tried; columns are mapped
    // from grid positions, which may be reordered.
    if (!fromTop && f >= 0 && f < grid_.GetRowCount()) {
        int col = grid_.ColumnAtPosition(grid_.GetFocusColumn());
        for (int c = std::max(0, col + 1); c <= 3; ++c)
            if (contains(f, c)) {
                grid_.SetFocusColumn(grid_.PositionOfColumn(c));
                return true;
            }
    }
    grid_.ClearSelection();
    for (int r = fromTop ? 0 : f + 1; r < grid_.GetRowCount(); ++r)
        for (int c = 0; c <= 3; ++c)
            if (contains(r, c)) {
                grid_.SetFocusColumn(grid_.PositionOfColumn(c));
                grid_.Select(r, true);
                grid_.SetFocusRow(r);
                return true;
            }
    // Nothing found: the selection stays cleared and the focus goes back to where it was.
    grid_.SetFocusRow(f);
    return false;
}

bool CEditSession::Search(const std::string& utf8) {
    // After a miss the next search starts from the top; after a hit it goes on after the hit.
    bool hit = SearchText(utf8, fromTop_);
    fromTop_ = !hit;
    return hit;
}

bool CEditSession::CanMoveUp() {
    std::vector<int> sel = grid_.GetSelectedRows();
    // Moves make sense only in the defined order; a selection already at the top cannot move up.
    return grid_.IsInDefinedOrder() && !sel.empty() && sel.front() != 0;
}

bool CEditSession::CanMoveDown() {
    std::vector<int> sel = grid_.GetSelectedRows();
    return grid_.IsInDefinedOrder() && !sel.empty() && sel.back() != grid_.GetRowCount() - 1;
}

// The entries of two neighbouring rows change places while each position
// keeps its ID, so the rows stay in the defined order.
void CEditSession::SwapRows(int upper, int lower) {
    const int idUpper = GetRowEntry(upper)->GetOrder();
    const int idLower = GetRowEntry(lower)->GetOrder();
    EnsureWorkingCopy(upper)->SetId(idLower);
    EnsureWorkingCopy(lower)->SetId(idUpper);
    // The selection states are swapped too, so the selection stays with the moved entries.
    grid_.SwapData(upper, lower);
    const bool selUpper = grid_.IsSelected(upper);
    grid_.Select(upper, grid_.IsSelected(lower));
    grid_.Select(lower, selUpper);
}

void CEditSession::MoveUp() {
    // Rows go from the top down, so a block of selected rows moves up together: rows 2 and 3
    // become rows 1 and 2; row 0 stays.
    for (int r : grid_.GetSelectedRows()) {
        if (r <= 0) continue;
        SwapRows(r - 1, r);
        if (grid_.GetFocusRow() == r) grid_.SetFocusRow(r - 1);
    }
    modified_ = true;
}

void CEditSession::MoveDown() {
    std::vector<int> sel = grid_.GetSelectedRows();
    // From the bottom up, for the same reason as MoveUp; the last row stays.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
        int r = *it;
        if (r + 1 >= grid_.GetRowCount()) continue;
        SwapRows(r, r + 1);
        if (grid_.GetFocusRow() == r) grid_.SetFocusRow(r + 1);
    }
    modified_ = true;
}

std::string CEditSession::TextpadText() const {
    // Each column is text of its own attribute's code page.
    auto cell = [this](int row, int column) {
        return JoinedTextPiece(grid_.GetText(row, column), AttributeCodePage(doc_.GetAttributeCharset(column)));
    };
    std::string out;
    for (int r : grid_.GetSelectedRows()) {
        if (!out.empty()) out += "\r\n";
        // Each selected row gives "first [second] third", rows joined by CRLF; the fourth column
        // is left out.
        out += cell(r, 0) + " [" + cell(r, 1) + "] " + cell(r, 2);
    }
    return out;
}

std::string CEditSession::FocusCellText() const {
    const int f = grid_.GetFocusRow();
    if (f < 0) return std::string();
    // The focus column is a grid position and is mapped to its column; with no focus row the text
    // is empty.
    return grid_.GetText(f, grid_.ColumnAtPosition(grid_.GetFocusColumn()));
}
