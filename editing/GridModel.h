#pragma once
#include <memory>
#include <string>
#include <vector>

// What the owner of a grid keeps with each row; the grid never interprets it.
class GridRowData {
public:
    virtual ~GridRowData() = default;
};

// One row: its cell texts (8-bit, in the code page of their column) and the
// owner's data.
struct GridRow {
    std::vector<std::string> cells;
    std::unique_ptr<GridRowData> data;
    bool selected = false;
};

// The rows of a table of entries as the grid windows show them: cells, row
// selection, a focused cell, column display order and sorting. The window
// over it only draws and forwards the user's actions.
//
// Sort state: bit 0 descending, bit 1 by text length; -1 after a refused
// sort. Successive clicks on one header cycle 0, 1, 2, 3, 4 ...
class CGridModel {
public:
    explicit CGridModel(int columns = 7);
    virtual ~CGridModel() = default;
    CGridModel(const CGridModel&) = delete;
    CGridModel& operator=(const CGridModel&) = delete;

    // Code page of every column's texts, used by the case-insensitive
    // comparisons (double-byte pages keep their two-byte characters whole),
    // unless a subclass knows each column's own (ColumnCodePage).
    void SetCodePage(int codePage) { codePage_ = codePage; }
    // The code page a column's texts are sorted in.
    virtual int ColumnCodePage(int column) const;

    int GetColumnCount() const { return columns_; }
    int GetRowCount() const { return int(rows_.size()); }
    // Appends a row; returns its index. Missing cells are empty.
    int AddRow(std::vector<std::string> cells, std::unique_ptr<GridRowData> data);
    void DeleteRow(int row);
    void Clear();
    void Reserve(size_t rows) { rows_.reserve(rows); }
    // The cell's text; empty outside the rows and columns. A subclass may
    // compute its cells instead of storing them.
    virtual std::string GetText(int row, int column) const;
    virtual void SetText(int row, int column, const std::string& text);
    GridRowData* GetData(int row) const { return rows_[size_t(row)].data.get(); }
    void SetData(int row, std::unique_ptr<GridRowData> data) { rows_[size_t(row)].data = std::move(data); }
    // Swaps the data of two rows (the cells stay).
    void SwapData(int a, int b) { std::swap(rows_[size_t(a)].data, rows_[size_t(b)].data); }

    // Selection and focus row (-1: none).
    bool IsSelected(int row) const { return rows_[size_t(row)].selected; }
    void Select(int row, bool selected) { rows_[size_t(row)].selected = selected; }
    void ClearSelection();
    std::vector<int> GetSelectedRows() const;
    bool HasSelection() const;
    int GetFocusRow() const { return focusRow_; }
    void SetFocusRow(int row) { focusRow_ = row; }

    // Display order of the columns (position -> column index).
    void SetColumnOrder(std::vector<int> order);
    int ColumnAtPosition(int position) const;
    // The display position of a column index; -1 for none.
    int PositionOfColumn(int column) const;
    // Focus column as a display position; -1 for none.
    int GetFocusColumn() const { return focusColumn_; }
    void SetFocusColumn(int position) { focusColumn_ = position; }
    // 0: one position left (not below 0); 1: one right (not past the last);
    // anything else: position 0.
    void MoveFocusColumn(int direction);
    // Tab while a cell is edited: the next (or, with shift, the previous)
    // attribute column, wrapping into the neighbouring row. Returns false
    // when the move would leave the last row: the owner inserts a new row.
    bool TabMove(bool shift, int lastEditableColumn = 3);

    // Sorting.
    int GetSortState() const { return sortState_; }
    int GetSortColumn() const { return sortColumn_; }
    bool IsSortColumn(int column) const { return sortColumn_ == column; }
    // The sort mark: shown on the sort column with the image of the state's
    // two low bits, or none.
    bool IsSortMarkShown() const { return markShown_; }
    static int SortMarkIcon(int state);  // 156, 153, 154, 155
    void SetSortMark(bool show) { markShown_ = show; }
    void ClearSortMarks() {
        sortState_ = 0;
        markShown_ = false;
    }
    virtual bool SortByColumn(int column, int state, bool setMark);
    // A click on a column header.
    void OnColumnClick(int column);
    // Orders the rows by how often their text in the column occurs (most
    // first), column-0 order among equal counts; no sort mark.
    void FindDuplicates(int column);

    // Case-insensitive comparison of 8-bit texts in the code page: ASCII
    // letters fold, the trail byte of a double-byte character never does.
    static int CompareNoCase(const std::string& a, const std::string& b, int codePage);
    // The text with its single-byte ASCII letters folded to lower case; two
    // folded texts compare byte-wise as CompareNoCase compares the texts.
    static std::string FoldCase(const std::string& text, int codePage);

protected:
    // Reorders the rows: new row i is old row order[i]. The focus row follows
    // its row.
    void Permute(const std::vector<int>& order);
    // Stable sort of the row indexes by text of the column (case-insensitive)
    // or by byte length.
    void SortIndexesByText(std::vector<int>& idx, int column, bool descending) const;
    void SortIndexesByLength(std::vector<int>& idx, int column, bool descending) const;
    // Stable sort by a key per row, higher keys first unless ascending.
    static void SortIndexesByKey(std::vector<int>& idx, const std::vector<long long>& keys, bool ascending);

    std::vector<GridRow> rows_;

private:
    int columns_;
    int codePage_ = 1252;
    std::vector<int> columnOrder_;
    int focusRow_ = -1;
    int focusColumn_ = 0;
    int sortState_ = 0;
    int sortColumn_ = -1;
    bool markShown_ = false;

    friend class CStackListModel;
};
