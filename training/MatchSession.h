#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "training/TrainingSession.h"

// The Match window's rules without the window. A board of up to
// match-list-size entries is shown as three columns (attributes 1, 2 and 3),
// each in its own random order. The user selects in each column the item of
// the same entry; when the selections agree the entry can be put back or
// declared unknown, and, when every column was right at the first try,
// declared known. The entry then leaves the board, the next entry of the
// source takes its place and every column is shuffled again.
//
// A row's key is the position of its item in column 1, so the keys are
// always 0 .. rows - 1.
class CMatchSession : public CTrainingSession {
public:
    static constexpr int kColumns = 3;
    static constexpr uint32_t kTriedText = 0xFA2800;   // RGB(0, 40, 250)
    static constexpr uint32_t kKnown = 0x3CA046;       // RGB(70, 160, 60)
    static constexpr uint32_t kAgree = 0x82825A;       // RGB(90, 130, 130)
    static constexpr uint32_t kDisagree = 0x0000DF;    // RGB(223, 0, 0)
    static constexpr int kMinBoard = 1;
    static constexpr int kMaxBoard = 100;

    struct Item {
        std::string text;
        bool tried = false;
        CEntry* entry = nullptr;  // the row's entry whose text this is
    };
    struct Column {
        bool on = true;
        std::vector<Item> items;
        int selection = -1;
    };
    struct Row {
        CEntry* entry = nullptr;
        int tries[kColumns] = {0, 0, 0};
        bool AllTriedOnce() const { return tries[0] == 1 && tries[1] == 1 && tries[2] == 1; }
    };

    void Reinitialize() override;
    bool IsEmpty() const override { return columns_[0].items.empty(); }

    // The user selected an item of column c (-1: none).
    void SelectInColumn(int c, int position);
    void OnColumnSelChange(int c);
    bool ColumnsAgree() const;
    bool CanPutBack() const { return ColumnsAgree(); }
    bool CanDeclareKnown() const;
    void OnPutBack();
    void OnUnknown();
    void OnKnown();
    // The more button: every column is shuffled again.
    void OnMore();
    // Shows the answer for the row that column c designates.
    void Resolve(int c);
    // 46001..46003: a column is switched off or on. A column switched off
    // follows the row the others designate, and the selection colour is
    // worked out again.
    void ToggleColumn(int c);
    bool IsColumnOn(int c) const { return c >= 0 && c < kColumns && columns_[c].on; }
    // A column the deal switched off because every item of it is empty (the
    // user has not switched it on since): it shows no selection, as a blank
    // strip would only look like a place to pick.
    bool IsDealtOff(int c) const { return c >= 0 && c < kColumns && offWhenDealt_[c] && !columns_[c].on; }
    // After the file options were applied: the board follows the document's
    // match-list size.
    void ApplyOptions();

    std::string GetTitle() const;
    const Column& GetColumn(int c) const { return columns_[c]; }
    const std::map<int, Row>& GetRows() const { return rows_; }
    uint32_t GetSelectionColor() const { return selectionColor_; }
    // The selection colour column c shows: a switched-off column takes no
    // part in a disagreement and never shows its mark.
    uint32_t GetSelectionColor(int c) const;
    // Whether the last selection change made all three columns agree (the
    // window then gives the buttons the focus).
    bool WantsButtonFocus() const { return buttonFocus_; }
    int GetBoardSize() const { return boardSize_; }

    // The first row, in key order, whose entry column c shows at its
    // selection (column 1: the row at its selection); -1 when none.
    int RowOfColumn(int c) const;

private:
    void OnEntriesDropped() override;
    bool HoldsDeadEntries() const override;
    int FirstConsideredColumn() const;
    bool SelectedShows(int c, const CEntry* entry) const;
    void SelectEntry(int c, const CEntry* entry);
    void SetItem(int c, int position, CEntry* entry, bool tried);
    void SelectItem(int c, int position);
    void MarkSelectedTried(int c);
    CEntry* FillRow(int key);
    void AppendRow();
    CEntry* TakeRowAndRefill();
    void RemoveRowItems(int key);
    void ShuffleColumns(bool withFirst);
    void DeselectAll();
    void UpdateSelectionColor();
    void CloseWhenEmpty();
    int KeyOfEntry(const CEntry* entry) const;
    void Verdict(int which);
    void FollowInOffColumns(int key);
    void SwitchOffEmptyColumns();

    Column columns_[kColumns];
    std::map<int, Row> rows_;
    int boardSize_ = 0;
    uint32_t selectionColor_ = 0;
    bool buttonFocus_ = false;
    // Columns the deal switched off because every item was empty: the next
    // deal switches them on again when they hold text.
    bool offWhenDealt_[kColumns] = {false, false, false};
};
