/*
 * Applies the right-click rules of a stack button, a lesson title and a level title. Each changes
 * the selection (Ctrl extends it, a plain click goes through SelectByClick), syncs the document's
 * selection titles, then decides whether the document's selection menu opens at the click point.
 */
#include "commands/SelectionClicks.h"

#include "commands/SelectionMenu.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Navigation.h"
#include "model/Stack.h"
#include "platform/Services.h"

namespace selrules {

bool RightClickStack(CStack& stack, int x, int y) {
    CDocumentData* doc = stack.GetDocData();
    if (!doc) return false;
    // A stack that is already selected leaves the selection alone, so a right click inside a
    // larger selection keeps it.
    if (!stack.IsSelected()) {
        if (GetUi().IsCtrlDown())
            stack.GetButton().Select();
        else
            stack.GetButton().SelectByClick();
    }
    if (!doc->IsCurrentStack(&stack)) {
        doc->SetCurrentStack(&stack, false);
        nav::ClickSelectCurrentStack(*doc);
    }
    SyncSelectionTitles(*doc);
    // Any count but one, zero included, gets the selection menu instead of the stack's own.
    if (CountSelectedButtons(selkind::Stack) != 1) {
        selmenu::ShowSelectionMenu(*doc, x, y, false);
        return false;
    }
    return true;
}

CLesson* RightClickLessonTitle(CLesson& lesson, int x, int y) {
    CDocumentData* doc = lesson.GetDocData();
    if (GetUi().IsCtrlDown()) {
        lesson.SelectAllStacks();
    } else {
        CLessonRow& row = lesson.GetRowWindow();
        row.SelectByClick();
        // A row left selected stays so only when every stack of the lesson is selected.
        if (row.IsSelected()) {
            row.RemoveFromSelection();
            if (lesson.AreAllStacksSelected()) row.AddToSelection();
        }
    }
    if (!doc) return nullptr;
    SyncSelectionTitles(*doc);
    CLesson* titled = doc->GetSelectedLesson(false);
    if (!titled) selmenu::ShowSelectionMenu(*doc, x, y, true);
    return titled;
}

void RightClickLevelTitle(CLevelTitle& title, int x, int y) {
    CDocumentData* doc = title.GetSelectDocument();
    if (!doc) return;
    if (GetUi().IsCtrlDown())
        nav::SelectLevelColumn(*doc, title.GetLevel());
    else
        title.SelectByClick();
    SyncSelectionTitles(*doc);
    selmenu::ShowSelectionMenu(*doc, x, y, false);
}

}  // namespace selrules
