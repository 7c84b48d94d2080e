#pragma once
#include <cstddef>
#include <vector>

class CDocumentData;
class CStack;

// Kinds of selectable buttons.
namespace selkind {
constexpr int Stack = 0;
constexpr int Lesson = 1;
constexpr int Level = 2;
constexpr int File = 3;
constexpr int Other = 4;
}  // namespace selkind

// A button that takes part in the program-wide selection: the model side of
// every selectable tile of the lesson view. The stack button is a model object
// (CStackButton); lesson, level and file buttons and the legend bar derive from
// this class in the GUI.
//
// The selection is one process-wide ordered list of selected buttons, in the
// order in which they were added. It never spans two documents: adding a
// button of another document than the one the selection holds first clears it.
// Each button counts its own places in the list, so asking whether it is
// selected and taking it out cost the same however long the list is.
class CSelectable {
public:
    explicit CSelectable(int kind) : kind_(kind) {}
    // Leaves the selection (no hook, no repaint).
    virtual ~CSelectable();
    CSelectable(const CSelectable&) = delete;
    CSelectable& operator=(const CSelectable&) = delete;

    int GetKind() const { return kind_; }
    bool IsKind(int kind) const { return kind_ == kind; }
    bool IsSelected() const;

    // Appends the button when it is not selected and runs OnSelected; repaints.
    virtual void Select();
    // Removes the button when it is selected and runs OnDeselected; repaints.
    virtual void Deselect();
    void ToggleSelect();
    // Without Ctrl or Shift held (GetUi()), clears the selection first; then Select.
    virtual void SelectByClick();
    // Append / remove every occurrence, without hooks; repaint.
    void AddToSelection();
    void RemoveFromSelection();

    // The document whose content this button shows (null: none).
    virtual CDocumentData* GetSelectDocument() const = 0;
    // The stack of a stack button; null for every other kind.
    virtual CStack* GetSelectStack() const { return nullptr; }
    // Repaint the button's window (no-op without a window).
    virtual void Repaint() {}

    // Clears the whole selection; no OnDeselected hook runs.
    static void DeselectAll();
    // The selected buttons in selection order.
    static const std::vector<CSelectable*>& GetSelectionList();
    // The earliest selected button (null when none).
    static CSelectable* GetFirstSelected();
    // Counts the changes of stack buttons' places that ran no hook
    // (AddToSelection, RemoveFromSelection, DeselectAll, a destroyed button):
    // whoever follows the stacks through their hooks knows to look afresh.
    static unsigned long GetQuietStackChanges();
    // The document that owns the selected buttons (null when none).
    static CDocumentData* GetSelectionDocument();

protected:
    virtual void OnSelected() {}
    virtual void OnDeselected() {}

private:
    // Clears the selection when it holds buttons of another document.
    void KeepOneDocument();
    // Appends the button to the list / takes every place of it out.
    void Enlist();
    void Unlist();
    int kind_;
    // Places of the button in the list, and the one place while it is 1.
    int listed_ = 0;
    size_t place_ = 0;
};

// Queries over the selection.
// Appends the stacks of all selected stack buttons, in selection order.
void CollectSelectedStacks(std::vector<CStack*>& out);
int CountSelectedButtons(int kind);
int CountSelectedEntries();
// The stack of the single selected stack button when the earliest selected
// button is that stack button; else null.
CStack* GetSelectedStack();
// As GetSelectedStack, and null also when mode is not 1 and the stack is empty.
CStack* GetSelectedStackChecked(int mode = 0);
bool HasSelectedStack(int mode = 0);
