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

void SyncLessonRow(CLesson& lesson) {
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
    if (!doc_ || doc_->GetLessons().empty()) return;
    bool all = nav::IsLevelColumnSelected(*doc_, level_);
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

void SyncTitlesOfStack(CStack& stack) {
    CLesson* lesson = stack.GetLesson();
    CDocumentData* doc = lesson ? lesson->GetDocData() : nullptr;
    if (!doc) return;
    SyncLessonRow(*lesson);
    for (CLevelTitle* t : Titles())
        if (t->GetSelectDocument() == doc && t->GetLevel() == stack.GetLevel()) t->SyncWithColumn();
}

void ClickStack(CStack& stack) {
    CDocumentData* doc = stack.GetDocData();
    if (!doc) return;
    if (doc->IsCurrentStack(&stack)) {
        // The focused stack of a document shown after another one's stacks
        // were selected: the click must not be lost.
        CDocumentData* held = CSelectable::GetSelectionDocument();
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
    stack.GetButton().Select();
    nav::SelectStackRange(*doc);
}

bool ClickLessonTitle(CLesson& lesson) {
    CLessonRow& row = lesson.GetRowWindow();
    if (row.IsSelected()) return true;
    row.SelectByClick();
    // The row follows its stacks: it ends up after the five stack buttons.
    if (row.IsSelected()) {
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
    for (int level = 1; level <= levels; ++level) {
        // The level title selects its column through its hook; without a title
        // (no view yet) the column is selected directly.
        bool titled = false;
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
