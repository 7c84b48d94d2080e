#pragma once
#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "model/LessonViewLayout.h"
#include "model/SelectionRules.h"
#include "model/ViewInterfaces.h"

class CDocumentData;
class CLesson;
class CStack;
class CInPlaceEdit;
class CNavigationButton;
class CLessonPane;
class wxDC;

// The header row of a document's view: the colour legend across the top, the
// five level titles and the "Memora!" menu button below it.
class CHeaderRowWindow : public wxWindow, private ILegendView, private ILessonRowView {
public:
    CHeaderRowWindow(wxWindow* parent, CDocumentData* doc);
    ~CHeaderRowWindow() override;
    // Drops every pointer into the document.
    void Unbind();
    // The legend's name rectangle in header coordinates (empty before the
    // first paint).
    wxRect GetLegendNameRect() const;
    CNavigationButton* GetMenuButton() const { return menuButton_; }
    selrules::CLevelTitle* GetLevelTitle(int level) const;
    bool IsNamePressed() const { return namePressed_; }
    // Paints the whole header on a device context (the window's paint).
    void PaintHeader(wxDC& dc);

private:
    // ILegendView and the header's ILessonRowView (the file button).
    bool IsCreated() const override { return doc_ != nullptr; }
    void Invalidate(bool) override { Refresh(); }
    bool IsCreated(const CLesson&) const override { return doc_ != nullptr; }
    void Invalidate(CLesson&, bool) override { Refresh(); }
    void SetText(CLesson&, const std::string&) override {}
    void BeginRename(CLesson&) override {}
    void DestroyWindow(CLesson&) override {}
    void Detach(CLesson&) override {}

    void OnPaint(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent&);
    void OnRightDown(wxMouseEvent&);
    void ShowLegendMenu();
    CDocumentData* doc_;
    CNavigationButton* menuButton_ = nullptr;
    std::array<std::unique_ptr<selrules::CLevelTitle>, 5> titles_;
    ModelRect nameRect_;
    bool namePressed_ = false;
};

// The scrolling pane with one row per lesson: the title (name and entry
// count) and five stack buttons. One canvas draws and hit-tests every row; it
// paints only the rows in view.
class CLessonPane : public wxScrolledCanvas {
public:
    CLessonPane(wxWindow* parent, CDocumentData* doc);
    ~CLessonPane() override;
    void Unbind();
    // Binds new lessons, forgets removed ones and sets the scroll range.
    void LayoutLessonRows();
    void ScrollCurrentStackIntoView();
    void BeginRename(CLesson* lesson);
    // Gives the pane the keyboard focus unless another window of another
    // top-level window has it.
    void TakeFocus();
    // Repaints the row of the lesson (or a stack of it, level 1..5).
    void RefreshLesson(CLesson* lesson, int level = -1);

    // Client point at the middle of a stack button (level 1..5) or of the
    // name box (level 0) of row index row, with the current scroll position.
    wxPoint ClientPointOf(int row, int level) const;
    // Rows currently painted on the last paint (first, last).
    lvlayout::RowRange GetLastPaintedRows() const { return lastPainted_; }
    CInPlaceEdit* GetRenameEdit() const { return edit_; }
    // The keyboard focus leaves a lesson title for the focused stack.
    void ForgetLessonFocus() { lessonFocus_ = nullptr; }
    CDocumentData* GetDocData() const { return doc_; }
    int GetScrollTop() const;
    // Paints the rows that meet the client rectangle update (the window's
    // paint, and benchmarks on a memory device context).
    void PaintRows(wxDC& dc, const wxRect& update);

private:
    // The model's view interfaces of every lesson row and stack button of
    // the pane: one object serves them all, told which lesson or button.
    struct RowViews;
    // Hooks the lessons of the document to the pane's views; unhooks the
    // lessons that left it.
    void BindLessons(const std::vector<CLesson*>& lessons);
    void UnhookLesson(CLesson* lesson);
    void OnPaint(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent&);
    void OnLeftDClick(wxMouseEvent&);
    // A left press on the lesson button (title area or free part of a row):
    // selects the lesson, or on a selected one may start the rename.
    void PressLessonButton(const lvlayout::RowHit& hit, const wxPoint& client, bool secondPress);
    void OnMotion(wxMouseEvent&);
    void OnRightDown(wxMouseEvent&);
    void OnKeyDown(wxKeyEvent&);
    // Shift+F10 and the Menu key: the menu of the item with the focus, at
    // that item (the focused stack, or the lesson whose title was clicked
    // last), the view's menu when there is none.
    void ShowKeyboardMenu();
    // The stack's menu (or the selection's) at a screen point, as a right
    // click on the stack shows it.
    void ShowStackMenu(CStack& stack, const wxPoint& screen);
    void FocusLessonRow(CLesson* lesson);
    // The lesson whose title has the keyboard focus, if any: set by a press
    // on its button, it lasts until a click or key moves the focus to a
    // stack (or anything else moves the document's focused stack).
    CLesson* FocusedLessonRow() const;
    // The row index of a lesson of the document (-1 when it is none).
    int RowOf(const CLesson* lesson) const;
    // The lesson row and level under a client point.
    lvlayout::RowHit HitTest(const wxPoint& client) const;
    CStack* StackAt(const lvlayout::RowHit& hit) const;
    CLesson* LessonAt(const lvlayout::RowHit& hit) const;
    wxRect RowClientRect(int row) const;

    CDocumentData* doc_;
    std::unique_ptr<RowViews> views_;
    std::vector<CLesson*> boundOrder_;  // the lessons at the last layout
    // Lessons destroyed since the last layout (their addresses may come
    // back for new lessons); a layout binds every lesson again after one.
    std::unordered_set<const CLesson*> gone_;
    CInPlaceEdit* edit_ = nullptr;
    lvlayout::RowRange lastPainted_;
    CLesson* lessonFocus_ = nullptr;
    const CStack* lessonFocusStack_ = nullptr;  // the focused stack when the title took the focus
};

// The window of one document's view: the header row at the top and the
// lesson pane below it.
class CLessonViewPanel : public wxPanel {
public:
    CLessonViewPanel(wxWindow* parent, CDocumentData* doc);
    void Unbind();
    void LayoutLessonRows();
    void ScrollCurrentStackIntoView();
    CLessonPane* GetPane() const { return pane_; }
    CHeaderRowWindow* GetHeader() const { return header_; }

private:
    void OnSize(wxSizeEvent&);
    // The view's own area (around the header row): the view's menu.
    void OnRightDown(wxMouseEvent&);
    CHeaderRowWindow* header_;
    CLessonPane* pane_;
};
