/*
 * Holds rows of text cells, each with optional row data and a selection flag, plus a focus row and
 * column and a display order of the columns. Every sort builds a permutation of row indexes and
 * Permute then moves the rows, with the focus row following its row. Text sorts compare
 * case-folded copies in the column's code page; a length sort is a second stable pass over the
 * text order. FindDuplicates first sorts by column 0, then stably groups the most repeated texts
 * of the given column at the top.
 */
#include "editing/GridModel.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "lang/CodePage.h"
#include "lang/TextWalk.h"

namespace {
// Folds only ASCII capitals; every byte outside 'A'-'Z' stays as it is.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

CGridModel::CGridModel(int columns) : columns_(columns) {
    columnOrder_.resize(size_t(columns));
    std::iota(columnOrder_.begin(), columnOrder_.end(), 0);
}

int CGridModel::AddRow(std::vector<std::string> cells, std::unique_ptr<GridRowData> data) {
    // Cells beyond the column count are dropped; a shorter row is allowed and its missing cells
    // read back as empty.
    if (int(cells.size()) > columns_) cells.resize(size_t(columns_));
    rows_.push_back(GridRow{std::move(cells), std::move(data), false});
    return int(rows_.size()) - 1;
}

void CGridModel::DeleteRow(int row) {
    if (row < 0 || row >= GetRowCount()) return;
    rows_.erase(rows_.begin() + row);
    // Deleting the last row moves the focus to the new last row, or to -1 when no rows are left.
    if (focusRow_ >= GetRowCount()) focusRow_ = GetRowCount() - 1;
}

void CGridModel::Clear() {
    rows_.clear();
    focusRow_ = -1;
}

std::string CGridModel::GetText(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < 0) return std::string();
    const std::vector<std::string>& cells = rows_[size_t(row)].cells;
    return size_t(column) < cells.size() ? cells[size_t(column)] : std::string();
}

void CGridModel::SetText(int row, int column, const std::string& text) {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= columns_) return;
    std::vector<std::string>& cells = rows_[size_t(row)].cells;
    // A short row grows to reach the column; the cells in between become empty.
    if (size_t(column) >= cells.size()) cells.resize(size_t(column) + 1);
    cells[size_t(column)] = text;
}

void CGridModel::ClearSelection() {
    for (GridRow& r : rows_) r.selected = false;
}

std::vector<int> CGridModel::GetSelectedRows() const {
    std::vector<int> out;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].selected) out.push_back(int(i));
    return out;
}

bool CGridModel::HasSelection() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const GridRow& r) { return r.selected; });
}

void CGridModel::SetColumnOrder(std::vector<int> order) {
    // An order of the wrong length is ignored, so ColumnAtPosition can index columnOrder_ for
    // every position from 0 to columns_-1.
    if (int(order.size()) == columns_) columnOrder_ = std::move(order);
}

int CGridModel::ColumnAtPosition(int position) const {
    if (position < 0 || position >= columns_) return -1;
    return columnOrder_[size_t(position)];
}

int CGridModel::PositionOfColumn(int column) const {
    for (size_t p = 0; p < columnOrder_.size(); ++p)
        if (columnOrder_[p] == column) return int(p);
    return -1;
}

void CGridModel::MoveFocusColumn(int direction) {
    // Direction 0 moves left and 1 moves right, both kept inside the columns; any other value
    // returns to column 0.
    if (direction == 0)
        focusColumn_ = std::max(0, focusColumn_ - 1);
    else if (direction == 1)
        focusColumn_ = std::min(columns_ - 1, focusColumn_ + 1);
    else
        focusColumn_ = 0;
}

bool CGridModel::TabMove(bool shift, int lastEditableColumn) {
    int column = shift ? focusColumn_ - 1 : focusColumn_ + 1;
    // Leaving the editable columns wraps to the next or previous row, but on the last row it fails
    // in both directions and nothing changes. Shift on row 0 stays on row 0 and goes to the last
    // editable column.
    if (column < 0 || column > lastEditableColumn) {
        if (focusRow_ >= GetRowCount() - 1) return false;
        if (shift) {
            if (focusRow_ > 0) --focusRow_;
            column = lastEditableColumn;
        } else {
            ++focusRow_;
            column = 0;
        }
    }
    focusColumn_ = column;
    return true;
}

int CGridModel::SortMarkIcon(int state) {
    static const int icons[4] = {156, 153, 154, 155};
    // Masking with 3 keeps the table index in range for any state.
    return icons[state & 3];
}

int CGridModel::ColumnCodePage(int) const { return codePage_; }

std::string CGridModel::FoldCase(const std::string& text, int codePage) {
    const CTextWalk walk(codePage);
    std::string out(text);
    // Steps by whole characters, so a second byte of a double-byte character is never folded, even
    // when its value lies in 'A'-'Z'.
    for (size_t i = 0; i < out.size(); i = walk.Next(out, i))
        if (walk.CharLength(out, i) == 1) out[i] = static_cast<char>(Fold(static_cast<unsigned char>(out[i])));
    return out;
}

int CGridModel::CompareNoCase(const std::string& a, const std::string& b, int codePage) {
    const int c = FoldCase(a, codePage).compare(FoldCase(b, codePage));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void CGridModel::Permute(const std::vector<int>& order) {
    std::vector<GridRow> sorted;
    sorted.reserve(rows_.size());
    int newFocus = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // When order lacks focusRow_ (for example a focus of -1), the focus ends as -1.
        if (order[i] == focusRow_) newFocus = int(i);
        sorted.push_back(std::move(rows_[size_t(order[i])]));
    }
    rows_ = std::move(sorted);
    focusRow_ = newFocus;
}

void CGridModel::SortIndexesByText(std::vector<int>& idx, int column, bool descending) const {
    // One folded key per row, sorted together with the row index.
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(idx.size());
    const int codePage = ColumnCodePage(column);
    for (int i : idx) keyed.emplace_back(FoldCase(GetText(i, column), codePage), i);
    // Stable, so rows with equal folded text keep their previous order.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& x, const auto& y) {
        return descending ? x.first > y.first : x.first < y.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) idx[i] = keyed[i].second;
}

void CGridModel::SortIndexesByLength(std::vector<int>& idx, int column, bool descending) const {
    // Keys are indexed by row number, matching the row indexes held in idx.
    std::vector<long long> keys(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) keys[i] = (long long)GetText(int(i), column).size();
    SortIndexesByKey(idx, keys, !descending);
}

void CGridModel::SortIndexesByKey(std::vector<int>& idx, const std::vector<long long>& keys, bool ascending) {
    std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) {
        return ascending ? keys[size_t(x)] < keys[size_t(y)] : keys[size_t(x)] > keys[size_t(y)];
    });
}

bool CGridModel::SortByColumn(int column, int state, bool setMark) {
    sortColumn_ = column;
    sortState_ = state;
    if (column < 0 || column >= columns_) return true;
    std::vector<int> idx(rows_.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Bit 0 of state means descending and bit 1 means by length: state 3, for example, sorts by
    // text descending, then by length descending.
    SortIndexesByText(idx, column, (state & 1) != 0);
    // By length: a stable second pass, so the text decides among equal lengths.
    if (state & 2) SortIndexesByLength(idx, column, (state & 1) != 0);
    Permute(idx);
    SetSortMark(setMark);
    return true;
}

void CGridModel::OnColumnClick(int column) {
    // Clicking the sorted column again advances the state. State 4 sorts like state 0, since only
    // bits 0 and 1 are read.
    int state = (column == sortColumn_) ? sortState_ + 1 : 0;
    if (!SortByColumn(column, state, true)) sortState_ = -1;
}

void CGridModel::FindDuplicates(int column) {
    // Gives a column-0 text order first, which the stable count sort keeps among rows with equal
    // counts.
    SortByColumn(0, 0, true);
    if (column < 0 || column >= columns_) return;
    std::unordered_map<std::string, long long> counts;
    std::vector<std::string> texts(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) ++counts[texts[i] = GetText(int(i), column)];
    std::vector<long long> keys(rows_.size());
    // For the texts "a", "b", "a", the counts are 2, 1, 2, and the descending sort gives rows 0,
    // 2, 1. Empty texts are counted together too.
    for (size_t i = 0; i < rows_.size(); ++i) keys[i] = counts[texts[i]];
    std::vector<int> idx(rows_.size());
    std::iota(idx.begin(), idx.end(), 0);
    SortIndexesByKey(idx, keys, false);
    Permute(idx);
    SetSortMark(false);
}
