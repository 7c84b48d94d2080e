#include "commands/DictionaryCommands.h"

#include "commands/StackCommands.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/Services.h"

namespace dictcmd {

CStack* AddClipboardToSelectedStack() {
    const int count = CountSelectedButtons(selkind::Stack);
    if (count != 1) {
        GetUi().MessageBox(count == 0 ? "No stack selected!" : "More than one stack selected!",
                           "Add to selected stack", ui::OK, ui::Information);
        return nullptr;
    }
    CStack* stack = GetSelectedStack();
    if (!stack) return nullptr;
    stackcmd::Paste(*stack);
    return stack;
}

bool FillListDocument(CDocumentData& doc, const std::vector<CEntry*>& entries, const std::string& lessonName) {
    if (doc.GetLessons().empty()) return false;
    CLesson* lesson = doc.GetLessons().front();
    CStack* stack = lesson->GetStack(3);
    if (!stack) return false;
    lesson->SetName(lessonName, false);
    for (CEntry* e : entries) stack->InsertEntry(e, true);
    stack->Sort(false);
    lesson->Refresh(true, true);
    doc.SetModified(true);
    return true;
}

}  // namespace dictcmd
