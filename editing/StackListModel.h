#pragma once
#include <cstdint>
#include <string>

#include "colormodes/ColorMode.h"
#include "editing/GridModel.h"

class CEntry;
class CStack;

// What the stack entry list asks of the Edit dialog's rows.
class IStackListOwner {
public:
    virtual ~IStackListOwner() = default;
    // The row's working copy when it has one, else its entry.
    virtual CEntry* GetRowEntry(int row) = 0;
    // Makes the row's working copy when it has none; returns it.
    virtual CEntry* EnsureWorkingCopy(int row) = 0;
    virtual void SetModified(bool modified) = 0;
    // The text of a cell: the four attributes, the test state, the lesson and
    // the level of the row's working copy or entry.
    virtual std::string CellText(int row, int column) = 0;
};

// The grid of the Edit dialog: rows are entries. Column 4 (the test state)
// shows and sorts by the entry's colour under the document's current colour
// mode; state 4 sorts any column back into the defined order (ascending
// entry IDs).
class CStackListModel : public CGridModel {
public:
    static constexpr int kColorColumn = 4;
    static constexpr int kDefinedOrder = 4;

    explicit CStackListModel(IStackListOwner& owner) : CGridModel(7), owner_(owner) {}

    void SetStack(CStack* stack) { stack_ = stack; }
    CStack* GetStack() const { return stack_; }

    // 0x00BBGGRR colours of the colour cell.
    uint32_t GetRowBackColor(int row);
    // The text colour on a background: the colour modes' rule.
    static uint32_t TextColorOn(uint32_t background) { return ::TextColorOn(background); }

    // The cells always show the rows' working copies (or entries): they are
    // read from them, never stored.
    std::string GetText(int row, int column) const override;
    void SetText(int, int, const std::string&) override {}

    bool SortByColumn(int column, int state, bool setMark) override;
    // An attribute column's texts are in its own attribute's code page; the
    // lesson names in the ANSI code page.
    int ColumnCodePage(int column) const override;
    // Order numbers never decrease from the top row down (the first is
    // compared against 0). Cached until the next sort or ApplyDisplayOrder.
    bool IsInDefinedOrder();
    // The rows' distinct order numbers handed out again, ascending, from the
    // top row down; marks the owner modified when a number changed.
    void ApplyDisplayOrder();
    void MarkOrderStale() { orderStale_ = true; }

private:
    IStackListOwner& owner_;
    CStack* stack_ = nullptr;
    bool orderStale_ = true;
    bool inDefinedOrder_ = false;
};
