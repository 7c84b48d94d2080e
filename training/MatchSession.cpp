/*
 * Keeps the match board. rows_ maps each key to an entry and its try count per column. Each of the
 * three columns holds one Item per row in its own order, plus a selection index. Rows enter
 * through FillRow or AppendRow from the source and leave through TakeRowAndRefill or
 * RemoveRowItems, which renumber the keys so that column 0 positions keep matching them;
 * ShuffleColumns then rebuilds the item lists. Selection handlers count tries on the row a
 * selected item shows and work out the selection colour again, and each verdict checks agreement
 * before the row leaves and the source receives the entry.
 */
#include "training/MatchSession.h"

#include <algorithm>

#include "lang/AttributeText.h"
#include "lang/TextWalk.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "platform/Services.h"

namespace {
enum { kPutBack, kUnknown, kKnown };
}  // namespace

// ---- columns

bool CMatchSession::SelectedShows(int c, const CEntry* entry) const {
    const Column& col = columns_[c];
    if (!entry || col.selection < 0 || col.selection >= int(col.items.size())) return false;
    // This compares texts, not entry pointers. When two rows hold the same attribute text, one
    // selected item shows both, so wherever rows are searched with it the first of them in key
    // order wins. A missing or out-of-range selection shows nothing.
    return col.items[col.selection].text == entry->GetAttr(c);
}

// Selects the first item whose text equals the entry's attribute c apart from ASCII case. When no
// item matches, the previous selection stays as it was.
void CMatchSession::SelectEntry(int c, const CEntry* entry) {
    if (!entry) return;
    const std::string text = entry->GetAttr(c);
    Column& col = columns_[c];
    // Case is ignored in the characters of the attribute's own code page.
    const CTextWalk walk(doc_ ? AttributeCodePage(doc_->GetAttributeCharset(c)) : 0);
    for (size_t i = 0; i < col.items.size(); ++i)
        if (walk.EqualsIgnoringAsciiCase(col.items[i].text, text)) {
            col.selection = int(i);
            return;
        }
}

// Any position outside the items, -1 included, clears the selection.
void CMatchSession::SelectItem(int c, int position) {
    Column& col = columns_[c];
    col.selection = position >= 0 && position < int(col.items.size()) ? position : -1;
}

// A position outside the list appends the item, so a column with no selection gets a new item,
// while a valid position overwrites the item there. The tried flag comes from the argument and is
// not kept from the replaced item.
void CMatchSession::SetItem(int c, int position, CEntry* entry, bool tried) {
    Column& col = columns_[c];
    Item item{entry->GetAttr(c), tried, entry};
    if (position < 0 || position >= int(col.items.size())) {
        col.items.push_back(std::move(item));
    } else {
        col.items[position] = std::move(item);
        // A list box loses the selection of an item it replaces.
        if (col.selection == position) col.selection = -1;
    }
}

// Does nothing without a valid selection. ShuffleColumns later derives the flag again from the
// row's try count.
void CMatchSession::MarkSelectedTried(int c) {
    Column& col = columns_[c];
    if (col.selection >= 0 && col.selection < int(col.items.size())) col.items[col.selection].tried = true;
}

// Clears every column, switched-off ones too, so UpdateSelectionColor finds a missing selection
// and sets the colour to 0.
void CMatchSession::DeselectAll() {
    for (Column& col : columns_) col.selection = -1;
    UpdateSelectionColor();
}

// ---- rows

int CMatchSession::KeyOfEntry(const CEntry* entry) const {
    // A linear search by pointer; -1 when no row holds the entry.
    for (const auto& [key, row] : rows_)
        if (row.entry == entry) return key;
    return -1;
}

// Puts the source's current entry into row key and advances the source. In each column the new
// item replaces the selected item, or is appended when the column has no selection, so after a
// verdict the new entry takes the old one's places. Returns the entry the row held before, or null
// when the source had no current entry and nothing changed.
CEntry* CMatchSession::FillRow(int key) {
    if (!source_) return nullptr;
    CEntry* next = source_->GetCurrent();
    if (!next) return nullptr;
    Row& row = rows_[key];
    CEntry* previous = row.entry;
    // The try counts restart at zero together with the entry.
    row = Row{};
    row.entry = next;
    for (int c = 0; c < kColumns; ++c) SetItem(c, columns_[c].selection, next, false);
    source_->Next();
    return previous;
}

// Adds the current entry under the key rows_.size() and appends its item to every column, so keys
// 0..rows-1 stay contiguous; the source then advances.
void CMatchSession::AppendRow() {
    CEntry* next = source_ ? source_->GetCurrent() : nullptr;
    if (!next) return;
    Row row;
    row.entry = next;
    rows_[int(rows_.size())] = row;
    for (int c = 0; c < kColumns; ++c) SetItem(c, -1, next, false);
    source_->Next();
}

// Removes the row's item from each column by entry pointer and keeps each selection on the same
// item: a selection before the removed position stays, the removed one clears and a later one
// moves down by one.
void CMatchSession::RemoveRowItems(int key) {
    auto it = rows_.find(key);
    if (it == rows_.end()) return;
    const CEntry* entry = it->second.entry;
    for (Column& col : columns_) {
        auto item = std::find_if(col.items.begin(), col.items.end(), [&](const Item& i) { return i.entry == entry; });
        if (item == col.items.end()) continue;
        const int pos = int(item - col.items.begin());
        col.items.erase(item);
        if (col.selection == pos)
            col.selection = -1;
        else if (col.selection > pos)
            --col.selection;
    }
    rows_.erase(it);
    // Later keys move down by one, matching the column 0 items that moved up. For example,
    // removing key 2 from keys 0..4 turns 3 into 2 and 4 into 3.
    std::map<int, Row> renumbered;
    for (auto& [k, row] : rows_) renumbered[k > key ? k - 1 : k] = row;
    rows_.swap(renumbered);
}

// The row at column 0's selection leaves the board. Verdict checks agreement first, and the
// selected item of each column is taken as that row's. With entries left in the source, FillRow
// puts the next one into the same key and item places; otherwise the selected items and the row
// are removed and the later keys close up. Returns the entry that left, or null when column 0
// selects no row.
CEntry* CMatchSession::TakeRowAndRefill() {
    const int key = columns_[0].selection;
    auto it = rows_.find(key);
    if (it == rows_.end()) return nullptr;
    CEntry* entry = it->second.entry;
    if (source_ && source_->GetCount() > 0 && source_->GetCurrent()) {
        FillRow(key);
    } else {
        // Every column's selected item goes; the later rows move up one key.
        for (Column& col : columns_) {
            if (col.selection < 0 || col.selection >= int(col.items.size())) continue;
            col.items.erase(col.items.begin() + col.selection);
            col.selection = -1;
        }
        rows_.erase(key);
        std::map<int, Row> renumbered;
        for (auto& [k, row] : rows_) renumbered[k > key ? k - 1 : k] = row;
        rows_.swap(renumbered);
    }
    return entry;
}

// Copies the rows in key order, then shuffles the copy again before rewriting each column, so
// every column gets its own order. Each shuffle swaps element i with a random one of 0..i, for i
// counting up from 1: with three rows, i=1 uses rnd%2 and i=2 uses rnd%3. Tried flags come from
// the row's try counts, and the selections clear.
void CMatchSession::ShuffleColumns(bool withFirst) {
    std::vector<Row> list;
    for (const auto& [key, row] : rows_) list.push_back(row);
    IRandom15& rnd = GetRandom();
    auto shuffle = [&] {
        for (size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[size_t(rnd.Next()) % (i + 1)]);
    };
    auto rewrite = [&](int c) {
        Column& col = columns_[c];
        col.items.clear();
        for (const Row& row : list) col.items.push_back(Item{row.entry->GetAttr(c), row.tries[c] > 0, row.entry});
        col.selection = -1;
    };
    shuffle();
    rewrite(1);
    shuffle();
    rewrite(2);
    // Only when column 0 is rewritten are the keys renumbered to the list's final order, so that
    // key k is again column 0's position k. Without withFirst, column 0 and the keys keep their
    // order.
    if (withFirst) {
        shuffle();
        rewrite(0);
        rows_.clear();
        for (size_t k = 0; k < list.size(); ++k) rows_[int(k)] = list[k];
    }
}

// ---- the opening

void CMatchSession::Reinitialize() {
    // The board empties before the source check, so without a document or a source the window
    // shows nothing.
    rows_.clear();
    for (Column& col : columns_) {
        col.items.clear();
        col.selection = -1;
    }
    buttonFocus_ = false;
    if (!doc_ || !source_) {
        DeselectAll();
        return;
    }
    // The stored size is clamped to 1..100. When the source holds fewer entries than that, the
    // board gets only as many rows as there are entries.
    boardSize_ = ClampStored(doc_->GetMatchListSize(), kMinBoard, kMaxBoard);
    const int n = std::min(boardSize_, source_->GetCount());
    for (int k = 0; k < n; ++k) FillRow(k);
    ShuffleColumns(true);
    // Empty columns are checked after the shuffle, so the check sees the dealt items.
    SwitchOffEmptyColumns();
    DeselectAll();
}

// Brings the board to the new size without dealing again. Rows are appended while the source has a
// current entry. Surplus rows are removed from the lowest key up, and each entry goes back to the
// source through GiveBack.
void CMatchSession::ApplyOptions() {
    if (!doc_ || !source_) return;
    DropDeadEntries();
    const int wanted = ClampStored(doc_->GetMatchListSize(), kMinBoard, kMaxBoard);
    while (int(rows_.size()) < wanted && source_->GetCount() > 0 && source_->GetCurrent()) AppendRow();
    while (int(rows_.size()) > wanted) {
        // The entry is read before RemoveRowItems erases the row and renumbers the keys.
        CEntry* entry = rows_.begin()->second.entry;
        RemoveRowItems(rows_.begin()->first);
        source_->GiveBack(entry);
    }
    boardSize_ = wanted;
    ShuffleColumns(true);
    DeselectAll();
}

// ---- selections

int CMatchSession::FirstConsideredColumn() const {
    // -1 only when all three columns are switched off.
    for (int c = 0; c < kColumns; ++c)
        if (columns_[c].on) return c;
    return -1;
}

// Column 0's selection is itself the key, since keys equal column 0 positions. The other columns
// are searched for the first row whose text their selection shows.
int CMatchSession::RowOfColumn(int c) const {
    if (c < 0 || c >= kColumns) return -1;
    if (c == 0) return rows_.count(columns_[0].selection) ? columns_[0].selection : -1;
    for (const auto& [key, row] : rows_)
        if (SelectedShows(c, row.entry)) return key;
    return -1;
}

// The first switched-on column picks the row, and every switched-on column must show that row's
// entry at its selection; off columns are ignored here. Returns false when no column is on or the
// first one selects no row.
bool CMatchSession::ColumnsAgree() const {
    const int key = RowOfColumn(FirstConsideredColumn());
    if (key < 0) return false;
    const CEntry* entry = rows_.at(key).entry;
    for (int c = 0; c < kColumns; ++c)
        if (columns_[c].on && !SelectedShows(c, entry)) return false;
    return true;
}

// Known needs agreement plus exactly one try in each column of the designated row. Every selection
// change counts on the row it shows, so selecting the same row's item twice in a column raises the
// count to 2 and rules out known.
bool CMatchSession::CanDeclareKnown() const {
    if (!ColumnsAgree()) return false;
    const int key = KeyOfEntry(rows_.at(RowOfColumn(FirstConsideredColumn())).entry);
    return key >= 0 && rows_.at(key).AllTriedOnce();
}

// Ignored for switched-off columns, whose selection only follows the others. Dead entries are
// dropped before the selection is taken.
void CMatchSession::SelectInColumn(int c, int position) {
    if (c < 0 || c >= kColumns || !columns_[c].on) return;
    DropDeadEntries();
    SelectItem(c, position);
    OnColumnSelChange(c);
}

// Counts a try on the first row, in key order, whose entry the column's selection shows. It also
// marks that item tried and moves the switched-off columns to the same row. With no selection or
// no matching row, only the colour is worked out again.
void CMatchSession::OnColumnSelChange(int c) {
    if (c < 0 || c >= kColumns) return;
    int found = -1;
    for (const auto& [key, row] : rows_)
        if (SelectedShows(c, row.entry)) {
            found = key;
            break;
        }
    if (found >= 0) {
        Row& row = rows_[found];
        ++row.tries[c];
        MarkSelectedTried(c);
        FollowInOffColumns(found);
    }
    UpdateSelectionColor();
}

// Each switched-off column selects the row's item: column 0 by position, since its positions equal
// keys, and the others by text. Their try count is set to 1, not raised, so an off column never
// blocks declaring known. An unknown key such as -1 does nothing.
void CMatchSession::FollowInOffColumns(int key) {
    auto it = rows_.find(key);
    if (it == rows_.end()) return;
    Row& row = it->second;
    for (int d = 0; d < kColumns; ++d) {
        if (columns_[d].on) continue;
        if (d == 0)
            SelectItem(0, key);
        else
            SelectEntry(d, row.entry);
        MarkSelectedTried(d);
        row.tries[d] = 1;
    }
}

// An off column gets colour 0 instead of the disagreement colour; the known and agree colours pass
// through unchanged.
uint32_t CMatchSession::GetSelectionColor(int c) const {
    if (c >= 0 && c < kColumns && !columns_[c].on && selectionColor_ == kDisagree) return 0;
    return selectionColor_;
}

// All three selections must be set before any colour shows, including those that switched-off
// columns follow. Otherwise the colour is 0 and the buttons get no focus. Known comes before
// agree, and agree before disagree.
void CMatchSession::UpdateSelectionColor() {
    buttonFocus_ = false;
    bool all = true;
    for (const Column& col : columns_) all = all && col.selection >= 0;
    if (!all) {
        selectionColor_ = 0;
        return;
    }
    const bool agree = ColumnsAgree();
    buttonFocus_ = agree;
    selectionColor_ = CanDeclareKnown() ? kKnown : agree ? kAgree : kDisagree;
}

// ---- verdicts

void CMatchSession::CloseWhenEmpty() {
    // An empty column 0 means no row is left, and the session asks the window to close.
    if (columns_[0].items.empty()) RequestClose();
}

// Dead entries are dropped before the check. Known needs CanDeclareKnown, while the other verdicts
// need only agreement. The row leaves and the board is dealt again before the source receives the
// verdict; put back passes nothing to the source.
void CMatchSession::Verdict(int which) {
    if (!source_) return;
    DropDeadEntries();
    if (which == kKnown ? !CanDeclareKnown() : !ColumnsAgree()) return;
    CEntry* entry = TakeRowAndRefill();
    ShuffleColumns(true);
    DeselectAll();
    if (which == kUnknown) source_->DeclareUnknown(entry);
    if (which == kKnown) source_->DeclareKnown(entry);
    CloseWhenEmpty();
}

void CMatchSession::OnPutBack() { Verdict(kPutBack); }
void CMatchSession::OnUnknown() { Verdict(kUnknown); }
void CMatchSession::OnKnown() { Verdict(kKnown); }

// Reshuffles every column, column 0 included, and clears all selections; the try counts stay.
void CMatchSession::OnMore() {
    if (!source_) return;
    DropDeadEntries();
    ShuffleColumns(true);
    DeselectAll();
}

// Selects the row that column c designates in every column and counts a try in columns 1 and 2.
// OnColumnSelChange then counts another try in column c on the row that column shows. For c of 1
// or 2, a row with unique text thus gets two tries in column c and can no longer be declared
// known.
void CMatchSession::Resolve(int c) {
    if (!source_) return;
    DropDeadEntries();
    const int designated = RowOfColumn(c);
    if (designated < 0) return;
    const int key = KeyOfEntry(rows_[designated].entry);
    Row& row = rows_[key];
    SelectItem(0, key);
    for (int d = 1; d < kColumns; ++d) {
        SelectEntry(d, row.entry);
        MarkSelectedTried(d);
        ++row.tries[d];
    }
    OnColumnSelChange(c);
}

// A toggle by the user clears offWhenDealt_, so the next deal leaves this column as the user set
// it.
void CMatchSession::ToggleColumn(int c) {
    if (c < 0 || c >= kColumns) return;
    columns_[c].on = !columns_[c].on;
    offWhenDealt_[c] = false;
    if (!columns_[c].on) {
        // The column's own pick no longer counts: it shows the row the
        // columns still played designate, or nothing.
        columns_[c].selection = -1;
        FollowInOffColumns(RowOfColumn(FirstConsideredColumn()));
    }
    UpdateSelectionColor();
}

void CMatchSession::SwitchOffEmptyColumns() {
    // A column of empty items only (a list without readings, say) cannot be
    // matched by sight: the deal switches it off, and the toolbar can switch
    // it on again.
    for (int c = 0; c < kColumns; ++c) {
        Column& col = columns_[c];
        // A column with no items at all does not count as empty.
        const bool allEmpty = !col.items.empty() &&
                              std::all_of(col.items.begin(), col.items.end(), [](const Item& i) { return i.text.empty(); });
        if (allEmpty && col.on) {
            col.on = false;
            offWhenDealt_[c] = true;
        } else if (!allEmpty && offWhenDealt_[c]) {
            col.on = true;
            offWhenDealt_[c] = false;
        }
    }
    // At least one column stays to be played.
    if (FirstConsideredColumn() < 0)
        for (int c = 0; c < kColumns; ++c)
            if (offWhenDealt_[c]) {
                // Turns on the lowest-numbered column that the deal switched off. Columns the user
                // switched off stay off, so when the user switched all three off, none comes back.
                columns_[c].on = true;
                offWhenDealt_[c] = false;
                break;
            }
}

// ---- what the window shows

std::string CMatchSession::GetTitle() const {
    if (!source_) return "Match";
    return "Match: " + source_->GetName() + " (" + std::to_string(source_->GetCount()) + " left)";
}

// Without a source, every row held counts as dead. Otherwise a row is dead when its entry pointer
// is missing from the source's live set.
bool CMatchSession::HoldsDeadEntries() const {
    if (!source_) return !rows_.empty();
    const auto live = source_->CollectLiveEntries();
    for (const auto& [key, row] : rows_)
        if (!live.count(row.entry)) return true;
    return false;
}

void CMatchSession::OnEntriesDropped() {
    // Without a source, as after DetachDocument, the whole board is emptied.
    if (!source_) {
        rows_.clear();
        for (Column& col : columns_) {
            col.items.clear();
            col.selection = -1;
        }
        DeselectAll();
        return;
    }
    const auto live = source_->CollectLiveEntries();
    // Keys are checked from the highest down, because removing a row renumbers only later keys,
    // and those were already checked.
    for (int key = int(rows_.size()) - 1; key >= 0; --key)
        if (auto it = rows_.find(key); it != rows_.end() && !live.count(it->second.entry)) RemoveRowItems(key);
    while (int(rows_.size()) < boardSize_ && source_->GetCount() > 0 && source_->GetCurrent()) AppendRow();
    ShuffleColumns(true);
    DeselectAll();
    CloseWhenEmpty();
}
