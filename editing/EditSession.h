#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editing/StackListModel.h"
#include "model/Entry.h"

class CDocumentData;
class CEntry;
class CStack;
class IClipboard;

// The item data of one row of the Edit dialog: the entry the row stands for
// (a stored entry, or a new entry made by the dialog) and, from the first
// change on, a private working copy of it.
class CEditRow : public GridRowData {
public:
    explicit CEditRow(CEntry* e) : entry(e) {}
    CEntry* entry;
    std::unique_ptr<CEntry> copy;
    // The user changed the row's test state (a test-state command): only then
    // does the commit write the test statistics back.
    bool stateChanged = false;
};

// What the session asks of its window.
class IEditSessionUi {
public:
    virtual ~IEditSessionUi() = default;
    // The target stack of a new entry when several stacks are edited; null
    // when the user cancelled. defaultStack: the "default stack" choice.
    virtual CStack* ChooseTargetStack(CStack* preselected, bool& defaultStack) = 0;
    // "No duplicates found." and the like.
    virtual void Message(const std::string& text, const std::string& caption) = 0;
};

// The Edit entries dialog without its window: the rows with their working
// copies, the new and removed entries, the commit and every command on the
// rows. Nothing touches the document's entries before Commit(true).
class CEditSession : public IStackListOwner {
public:
    CEditSession(CDocumentData& doc, IEditSessionUi* ui = nullptr);
    ~CEditSession() override;
    CEditSession(const CEditSession&) = delete;
    CEditSession& operator=(const CEditSession&) = delete;

    void SetUi(IEditSessionUi* ui) { ui_ = ui; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    void SetStack(CStack* stack);
    CStack* GetStack() const { return stack_; }
    CDocumentData& GetDocument() const { return doc_; }
    // Fills the rows from the stack's entries and shows them in the defined
    // order.
    void Open();

    CStackListModel& Grid() { return grid_; }
    const CStackListModel& Grid() const { return grid_; }
    int GetRowCount() const { return grid_.GetRowCount(); }
    CEditRow* Row(int row) const { return static_cast<CEditRow*>(grid_.GetData(row)); }

    // "Edit: " name " [" count " entries]", " *" while modified.
    std::string GetTitle() const;
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    // The duplicates flag (enables Find duplicates).
    bool HasDuplicatesFlag();

    CEntry* GetRowEntry(int row) override;
    std::string CellText(int row, int column) override;
    CEntry* EnsureWorkingCopy(int row) override;
    // The row's working entry (a working copy is made when needed); with row
    // equal to the row count a new entry for the target stack, or null when
    // the target question was cancelled.
    CEntry* GetWorkingEntry(int row);
    int AddRow(CEntry* entry);
    // A new row with the four texts; -1 when no target stack was chosen.
    int AddNewRow(const std::array<std::string, 4>& texts);
    void MarkRowRemoved(int row);
    void RemoveSelectedRows();
    // Removes the focus row when its four attribute cells are empty and no
    // cell is being edited. True when it went.
    bool DropEmptyMarkRow(bool editing);
    // Insert: drops an empty focus row, adds an empty new row, focuses and
    // selects it. Returns its index or -1.
    int InsertNewRow();
    // A cell editor ended with the text. Attribute columns only; true when
    // the text changed.
    bool SetCellText(int row, int column, const std::string& text);
    static bool IsEditableColumn(int column) { return column >= 0 && column <= 3; }
    // The image in front of a row (0-7): a pair per code page of attribute 1
    // (0 any other, 2 Chinese 936/950, 4 Japanese 932, 6 Korean 949), the
    // second of the pair when the entry has a sound recording.
    static int RowImageIndex(int codePage, bool hasRecording);

    // Test-state commands on the selected rows.
    void SetOldestDate();
    void SetTodaysDate();
    void ResetCounters();

    // Writes the working copies back, deletes the removed entries and hands
    // the new entries to their stacks (apply), or drops every change.
    void Commit(bool apply);
    // OK, or a "keep" answer: Commit(modified). Cancel: Commit(false).
    // A closed session takes no new rows (a paste arriving afterwards, from
    // a tool window that was busy while the dialog closed, is refused).
    void Close(bool keep);
    bool IsClosed() const { return closed_; }

    // Clipboard.
    std::string SelectedRecords() const;
    bool CopySelection(IClipboard& clipboard);
    bool CutSelection(IClipboard& clipboard);
    // Reads the records as new rows; returns the number added. The records
    // read before a bad one are added; the reason goes to *error.
    int PasteRecords(const std::string& records, std::string* error = nullptr);

    // Find duplicates: walks the pairs of equal attribute-1 texts.
    void FindDuplicates();
    bool HasAdjacentDuplicates() const;
    // Searches the four attribute cells from the focus cell on (or from the
    // top) for the typed text (UTF-8), as each column's code page holds it,
    // letter case counting; a column whose code page cannot hold the text is
    // not searched. True on a hit, which becomes the focus cell.
    bool SearchText(const std::string& utf8, bool fromTop);
    // Toggle state of the search bar's "from top" box after a search.
    bool SearchFromTop() const { return fromTop_; }
    void SetSearchFromTop(bool v) { fromTop_ = v; }
    bool Search(const std::string& utf8);

    // Moving rows in the defined order.
    bool CanMoveUp();
    bool CanMoveDown();
    void MoveUp();
    void MoveDown();
    bool CanDefineOrder() { return !grid_.IsInDefinedOrder(); }
    void DefineEntriesOrder() { grid_.ApplyDisplayOrder(); }
    void ShowDefinedOrder() { grid_.SortByColumn(0, CStackListModel::kDefinedOrder, false); }

    // cell0 " [" cell1 "] " cell2 per selected row, CR LF between rows, in
    // UTF-8 (each cell read in its attribute's code page): the Textpad's
    // line, handed over as kJoinedTextCodePage.
    std::string TextpadText() const;
    // Temporary copies of the selected rows' attributes (for printing).
    std::vector<std::unique_ptr<CEntry>> SelectedRowEntries() const;
    std::string FocusCellText() const;

    CStack* GetLastTargetStack() const { return lastTarget_; }

private:
    bool IsNew(const CEntry* e) const;
    CStack* ChooseTarget();
    void ClearRows();
    void SwapRows(int upper, int lower);
    static bool CellContains(const std::string& cell, const std::string& text, int codePage);

    CDocumentData& doc_;
    IEditSessionUi* ui_;
    CStackListModel grid_;
    CStack* stack_ = nullptr;
    std::string name_;
    bool modified_ = false;
    bool closed_ = false;
    std::vector<CEntry*> removed_;
    std::vector<CEntry*> new_;
    CStack* lastTarget_ = nullptr;
    bool defaultTarget_ = false;
    bool duplicates_ = true;
    int lastDuplicateRow_ = -3;
    bool fromTop_ = false;
};
