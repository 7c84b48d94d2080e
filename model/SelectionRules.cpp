/*
 * Implements the click, drag and header rules over the selection, and keeps lesson rows and level
 * titles in step with their stacks. A static registry lists every live CLevelTitle so that a stack
 * change can find the titles of its document and level. Titles and rows are brought in line with
 * AddToSelection and RemoveFromSelection, which run no hooks. While a CColumnCounting is open,
 * column states come from a per-column cache of unselected stacks. Each hooked stack change
 * adjusts that cache by one, and it is recounted once the quiet-change counter has moved.
 */
#include "model/SelectionRules.h"

#include <algorithm>

#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Navigation.h"
#include "model/Stack.h"
#include "platform/Services.h"

namespace selrules {
namespace {
std::vector<CLevelTitle*>& Titles() {
    static std::vector<CLevelTitle*> titles;
    return titles;
}

struct ColumnCount {
    const CDocumentData* doc;
    int level;
    int unselected;
    // Compared with the counter later, to tell whether changes made without hooks have left the
    // count stale.
    unsigned long quiet;  // CSelectable::GetQuietStackChanges when counted
};

struct Counting {
    int depth = 0;
    std::vector<ColumnCount> columns;
};

Counting& Columns() {
    static Counting counting;
    return counting;
}

int CountUnselected(const CDocumentData& doc, int level) {
    int n = 0;
    for (const CLesson* l : doc.GetLessons()) {
        const CStack* s = l->GetStack(level);
        if (s && !s->IsSelected()) ++n;
    }
    return n;
}

// Whether every stack of the column is selected; `changed`, when given, is
// the stack of the column whose selection just changed through its hook.
bool IsColumnSelected(const CDocumentData& doc, int level, const CStack* changed) {
    Counting& c = Columns();
    // Outside a counting scope nothing is cached, and the column is asked of nav directly.
    if (c.depth == 0) return nav::IsLevelColumnSelected(doc, level);
    const unsigned long quiet = CSelectable::GetQuietStackChanges();
    for (ColumnCount& col : c.columns) {
        if (col.doc != &doc || col.level != level) continue;
        if (col.quiet != quiet) {
            col.unselected = CountUnselected(doc, level);
            col.quiet = quiet;
        } else if (changed) {
            // The cached count predates this change: e.g. 1 unselected and the changed stack now
            // selected gives 0, so the column counts as selected.
            col.unselected += changed->IsSelected() ? -1 : 1;
        }
        return col.unselected == 0;
    }
    // A column seen for the first time is counted as it stands now, so `changed` is already
    // included and is not applied again.
    c.columns.push_back({&doc, level, CountUnselected(doc, level), quiet});
    return c.columns.back().unselected == 0;
}

void SyncLessonRow(CLesson& lesson) {
    // A lesson without stacks leaves its row as it is.
    if (lesson.GetStacks().empty()) return;
    CLessonRow& row = lesson.GetRowWindow();
    bool all = lesson.AreAllStacksSelected();
    if (row.IsSelected() && !all)
        row.RemoveFromSelection();
    else if (!row.IsSelected() && all)
        row.AddToSelection();
}
}  // namespace

CLevelTitle::CLevelTitle(CDocumentData* doc, int level) : CSelectable(selkind::Level), doc_(doc), level_(level) {
    Titles().push_back(this);
}

CLevelTitle::~CLevelTitle() {
    auto& t = Titles();
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

const std::vector<CLevelTitle*>& CLevelTitle::All() { return Titles(); }

void CLevelTitle::OnSelected() {
    if (doc_) nav::SelectLevelColumn(*doc_, level_);
    Repaint();
}

void CLevelTitle::OnDeselected() {
    if (doc_) nav::DeselectLevelColumn(*doc_, level_);
    Repaint();
}

void CLevelTitle::SyncWithColumn() {
    // With no document or no lessons, the title is left as it is rather than judged.
    if (!doc_ || doc_->GetLessons().empty()) return;
    SetColumnSelected(IsColumnSelected(*doc_, level_, nullptr));
}

void CLevelTitle::SetColumnSelected(bool all) {
    if (!doc_ || doc_->GetLessons().empty()) return;
    if (IsSelected() && !all)
        RemoveFromSelection();
    else if (!IsSelected() && all)
        AddToSelection();
}

void SyncSelectionTitles(CDocumentData& doc) {
    for (CLesson* l : doc.GetLessons()) SyncLessonRow(*l);
    for (CLevelTitle* t : Titles())
        if (t->GetSelectDocument() == &doc) t->SyncWithColumn();
}

CColumnCounting::CColumnCounting() { ++Columns().depth; }

CColumnCounting::~CColumnCounting() {
    Counting& c = Columns();
    // Only the outermost scope drops the cache, so nested commands share one set of counts.
    if (--c.depth == 0) c.columns.clear();
}

void SyncTitlesOfStack(CStack& stack) {
    CLesson* lesson = stack.GetLesson();
    CDocumentData* doc = lesson ? lesson->GetDocData() : nullptr;
    if (!doc) return;
    SyncLessonRow(*lesson);
    // The column is decided once for all its titles: the count follows this
    // one change once.
    int decided = -1;
    // Several titles may show the same column; asking IsColumnSelected once per title would apply
    // the one-step adjustment several times.
    for (CLevelTitle* t : Titles())
        if (t->GetSelectDocument() == doc && t->GetLevel() == stack.GetLevel()) {
            if (decided < 0) decided = IsColumnSelected(*doc, stack.GetLevel(), &stack) ? 1 : 0;
            t->SetColumnSelected(decided == 1);
        }
}

void ClickStack(CStack& stack) {
    CDocumentData* doc = stack.GetDocData();
    if (!doc) return;
    if (doc->IsCurrentStack(&stack)) {
        // The focused stack of a document shown after another one's stacks
        // were selected: the click must not be lost.
        CDocumentData* held = CSelectable::GetSelectionDocument();
        // With no selection, or a selection in this document, the click is ignored.
        if (!held || held == doc) return;
    } else {
        doc->SetCurrentStack(&stack, false);
    }
    nav::ClickSelectCurrentStack(*doc);
}

void DragOverStack(CStack& stack) {
    CDocumentData* doc = stack.GetDocData();
    if (!doc) return;
    doc->SetCurrentStack(&stack, false);
    // Select runs the hook and never clears, so every stack entered stays selected before the
    // range widens.
    stack.GetButton().Select();
    nav::SelectStackRange(*doc);
}

bool ClickLessonTitle(CLesson& lesson) {
    CLessonRow& row = lesson.GetRowWindow();
    if (row.IsSelected()) return true;
    row.SelectByClick();
    // The row follows its stacks: it ends up after the five stack buttons.
    if (row.IsSelected()) {
        // If not every stack ended up selected, the row stays out of the selection.
        row.RemoveFromSelection();
        if (lesson.AreAllStacksSelected()) row.AddToSelection();
    }
    if (CDocumentData* doc = lesson.GetDocData()) SyncSelectionTitles(*doc);
    return false;
}

void ClickLevelTitle(CLevelTitle& title) {
    title.SelectByClick();
    if (CDocumentData* doc = title.GetSelectDocument()) SyncSelectionTitles(*doc);
}

void SelectWholeFile(CDocumentData& doc) { doc.GetFileHeaderRow().SelectRow(); }

void SelectHeaderRow(CDocumentData& doc, int levels) {
    // A button of another document clears the selection first.
    if (CSelectable::GetSelectionDocument() && CSelectable::GetSelectionDocument() != &doc)
        CSelectable::DeselectAll();
    // Keeps column counts across all the levels' hooks, so that each stack change updates its
    // titles in constant time.
    CColumnCounting counting;
    for (int level = 1; level <= levels; ++level) {
        // The level title selects its column through its hook; without a title
        // (no view yet) the column is selected directly.
        bool titled = false;
        // Iterates a copy so that a title registered or removed inside a Select hook cannot
        // invalidate the loop.
        for (CLevelTitle* t : std::vector<CLevelTitle*>(Titles()))
            if (t->GetSelectDocument() == &doc && t->GetLevel() == level) {
                t->Select();
                titled = true;
            }
        if (!titled) nav::SelectLevelColumn(doc, level);
    }
    SyncSelectionTitles(doc);
}

}  // namespace selrules
