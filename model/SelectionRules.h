#pragma once
#include <functional>
#include <vector>

#include "model/Selection.h"

class CDocumentData;
class CLesson;
class CStack;

// The mouse and title rules of the program-wide selection, on top of the
// selection list (CSelectable: click, Ctrl and Shift add, a plain click
// clears first, a button of another document clears the whole selection):
//
// - a stack click moves the focus and click-selects the stack; with Shift the
//   selection widens to the rectangle of lessons and levels spanned by the
//   selected stacks; a click on the focused stack changes nothing;
// - dragging adds every stack entered and widens to the rectangle;
// - a lesson title selects its five stacks, a level title its level in every
//   lesson, the whole-file menu every stack of the document;
// - lesson and level titles mirror their stacks: a title is selected exactly
//   when all its stacks are (SyncSelectionTitles), without running hooks.
namespace selrules {

// The model of one level title button ("1 unknown" .. "5 known") of a
// document's header row. Selecting it selects the level's stack in every
// lesson (and focuses the first lesson's one); deselecting it deselects them.
// The GUI's level button owns one and passes clicks and repaints through it.
class CLevelTitle : public CSelectable {
public:
    CLevelTitle(CDocumentData* doc, int level);
    ~CLevelTitle() override;
    int GetLevel() const { return level_; }
    CDocumentData* GetSelectDocument() const override { return doc_; }
    void Repaint() override {
        if (repaint_) repaint_();
    }
    void SetRepaint(std::function<void()> f) { repaint_ = std::move(f); }
    // Selected exactly when the column is, without hooks.
    void SyncWithColumn();
    // Selected exactly when `all` is, without hooks.
    void SetColumnSelected(bool all);
    // All level titles alive (of every document).
    static const std::vector<CLevelTitle*>& All();

protected:
    void OnSelected() override;
    void OnDeselected() override;

private:
    CDocumentData* doc_;
    int level_;
    std::function<void()> repaint_;
};

// Counts the level columns for one command that changes many stacks: while
// one is alive, each column a stack change touches is counted once (its
// unselected stacks) and from then on follows the changes of its stacks, so
// that the level titles keep in step in constant time per stack. Such
// commands open one around their work; they nest, and the counts live until
// the outermost one ends. The lessons of a document must not change meanwhile.
class CColumnCounting {
public:
    CColumnCounting();
    ~CColumnCounting();
    CColumnCounting(const CColumnCounting&) = delete;
    CColumnCounting& operator=(const CColumnCounting&) = delete;
};

// Lesson rows and level titles of the document follow their stacks. Every
// rule below ends with it.
void SyncSelectionTitles(CDocumentData& doc);
// The lesson row and the level title of one stack follow it: the stack
// button runs it whenever it is selected or deselected, so the titles hold
// whichever path changed the stack. No hook runs.
void SyncTitlesOfStack(CStack& stack);

// Left click on a stack button: the focus moves to it and it is
// click-selected. A click on the focused stack changes nothing, unless the
// selection lives in another document: then it is click-selected too.
void ClickStack(CStack& stack);
// The mouse entered a stack button with the left button down and no modifier.
void DragOverStack(CStack& stack);

// Left click on a lesson title. True when the row was already selected (the
// caller may start the rename); otherwise the lesson became selected as by a
// click.
bool ClickLessonTitle(CLesson& lesson);

// Left click on a level title (as a click: a plain click makes the column the
// selection, Ctrl or Shift add it).
void ClickLevelTitle(CLevelTitle& title);

// The whole file: the header row's selection (the file button's menu and the
// "... entire file" commands). Other selected buttons of the document stay.
void SelectWholeFile(CDocumentData& doc);
// The header row's selection: each of the five level titles is selected (its
// hook selects its level in every lesson and focuses the first lesson's stack
// of it), so every stack of the document ends up selected, the focus on the
// first lesson's last level, the lesson rows and level titles in step. The
// file button itself is not selected; nothing is cleared first (except a
// selection of another document).
void SelectHeaderRow(CDocumentData& doc, int levels);

}  // namespace selrules
