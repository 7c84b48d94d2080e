/*
 * Adapts the Edit dialog's entry rows to the grid model: cell texts, entries and order numbers are
 * read through the owner, never kept here. The stack is only the way to the document for colours,
 * code pages and the colour mode. Each sort permutes the rows and marks the cached defined-order
 * test stale, so IsInDefinedOrder works it out again on its next call.
 */
#include "editing/StackListModel.h"

#include <numeric>
#include <set>

#include "colormodes/ColorMode.h"
#include "colormodes/ColorModes.h"
#include "lang/AttributeText.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Stack.h"

std::string CStackListModel::GetText(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return std::string();
    return owner_.CellText(row, column);
}

uint32_t CStackListModel::GetRowBackColor(int row) {
    CEntry* e = owner_.GetRowEntry(row);
    CDocumentData* doc = stack_ ? stack_->GetDocData() : nullptr;
    // Without an entry or a document the colour cell is white.
    if (!e || !doc) return 0xFFFFFF;
    return doc->GetEntryColor(*e);
}

int CStackListModel::ColumnCodePage(int column) const {
    const CDocumentData* doc = stack_ ? stack_->GetDocData() : nullptr;
    if (doc && column >= 0 && column < 4) return AttributeCodePage(doc->GetAttributeCharset(column));
    return 0;
}

bool CStackListModel::SortByColumn(int column, int state, bool setMark) {
    // State 4 is stored as 1, so the key sort runs ascending by order number. Afterwards the state
    // becomes -1 and false is returned, so neither a sort mark nor a sort state remains.
    const bool defined = state == kDefinedOrder;
    sortColumn_ = column;
    sortState_ = defined ? 1 : state;
    std::vector<int> idx(rows_.size());
    std::iota(idx.begin(), idx.end(), 0);
    if (defined || column == kColorColumn) {
        std::vector<long long> keys(rows_.size());
        CDocumentData* doc = stack_ ? stack_->GetDocData() : nullptr;
        const CColorMode* mode = doc ? &doc->GetCurrentColorModeConst() : nullptr;
        for (size_t i = 0; i < rows_.size(); ++i) {
            CEntry* e = owner_.GetRowEntry(int(i));
            if (!e)
                keys[i] = 0;
            else if (defined)
                keys[i] = e->GetOrder();
            else
                keys[i] = mode ? mode->SortOrDisplayValue(*e, 1) : 0;
        }
        // State bit 0 clear: higher keys first; the defined order (state 1)
        // is therefore ascending.
        SortIndexesByKey(idx, keys, (sortState_ & 1) != 0);
        // The colour column alternates between its two directions.
        sortState_ &= ~2;
    } else if (column >= 0 && column < GetColumnCount()) {
        // Bit 1 of the state chooses sorting by text length over sorting by text; bit 0 is passed
        // on as the direction.
        if (state & 2)
            SortIndexesByLength(idx, column, (state & 1) != 0);
        else
            SortIndexesByText(idx, column, (state & 1) != 0);
    }
    Permute(idx);
    SetSortMark(setMark && !defined);
    orderStale_ = true;
    if (defined) {
        sortState_ = -1;
        return false;
    }
    return true;
}

// Rows without an entry count as order 0. For example, orders 2, 5, 5 pass; 5, 3 fail; and so does
// a negative first order.
bool CStackListModel::IsInDefinedOrder() {
    if (!orderStale_) return inDefinedOrder_;
    int last = 0;
    bool ordered = true;
    for (int r = 0; r < GetRowCount() && ordered; ++r) {
        CEntry* e = owner_.GetRowEntry(r);
        int order = e ? e->GetOrder() : 0;
        if (order < last) ordered = false;
        last = order;
    }
    inDefinedOrder_ = ordered;
    orderStale_ = false;
    return ordered;
}

void CStackListModel::ApplyDisplayOrder() {
    orderStale_ = true;
    std::set<int> numbers;
    for (int r = 0; r < GetRowCount(); ++r)
        if (CEntry* copy = owner_.EnsureWorkingCopy(r)) numbers.insert(copy->GetOrder());
    bool changed = false;
    auto next = numbers.begin();
    // Gives row r the r-th smallest number. With duplicates the set is shorter than the row list:
    // orders 7, 2, 2 give 2 and 7 to the first two rows and leave the third at 2.
    for (int r = 0; r < GetRowCount() && next != numbers.end(); ++r, ++next) {
        CEntry* copy = owner_.EnsureWorkingCopy(r);
        if (copy && copy->GetOrder() != *next) {
            copy->SetId(*next);
            changed = true;
        }
    }
    if (changed) owner_.SetModified(true);
}
