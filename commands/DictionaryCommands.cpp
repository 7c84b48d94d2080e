/*
 * Serves the dictionary window in three ways. It pastes clipboard entries into the one selected
 * stack. It fills a new document's first lesson, at its level-3 stack, with a list of entries. It
 * also answers which toolbar buttons and context-menu items are enabled, from a DictCommandState
 * snapshot the caller fills in.
 */
#include "commands/DictionaryCommands.h"

#include "commands/CommandIds.h"
#include "commands/StackCommands.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/Services.h"

namespace dictcmd {

CStack* AddClipboardToSelectedStack() {
    const int count = CountSelectedButtons(selkind::Stack);
    // Exactly one stack must be selected; zero and two-or-more get different texts in the same
    // box, and nothing is pasted.
    if (count != 1) {
        GetUi().MessageBox(count == 0 ? "No stack selected!" : "More than one stack selected!",
                           "Add to selected stack", ui::OK, ui::Information);
        return nullptr;
    }
    CStack* stack = GetSelectedStack();
    // Even with a count of one, a null stack ends here without pasting.
    if (!stack) return nullptr;
    stackcmd::Paste(*stack);
    return stack;
}

bool FillListDocument(CDocumentData& doc, const std::vector<CEntry*>& entries, const std::string& lessonName) {
    // front() on an empty lesson list is undefined, so emptiness is checked first.
    if (doc.GetLessons().empty()) return false;
    CLesson* lesson = doc.GetLessons().front();
    CStack* stack = lesson->GetStack(3);
    if (!stack) return false;
    lesson->SetName(lessonName, false);
    // All entries go in first and the stack is sorted once afterwards, so the list order only
    // decides ties the sort leaves alone.
    for (CEntry* e : entries) stack->InsertEntry(e, true);
    stack->Sort(false);
    lesson->Refresh(true, true);
    doc.SetModified(true);
    return true;
}

bool IsDictToolEnabled(int command, const DictCommandState& s) {
    namespace w = dictwincmd;
    // Unlike the menu, the toolbar also gates Query on text, Textpad on the focused cell's text,
    // and Hiragana/Romaji on kana entry.
    switch (command) {
    case w::kQuery: return s.queryOrCellText;
    case w::kKanjiInfo: return s.kanjiInSelection;
    case w::kAddToTextpad: return s.focusedCellText;
    case w::kAddToStack:
    case w::kCopyMenu:
    case w::kPrintMenu: return s.selectedRows > 0;
    case w::kHiragana:
    case w::kRomaji: return s.kanaEntry;
    default: return true;
    }
}

bool IsDictMenuItemEnabled(int command, const DictCommandState& s) {
    namespace w = dictwincmd;
    // The menu gates only kanji info and the selection-based copy, print and add items; everything
    // else stays enabled.
    switch (command) {
    case w::kKanjiInfo: return s.kanjiInSelection;
    case w::kAddToStack:
    case w::kCopyMenu:
    case w::kCopyEntries:
    case w::kPrintSelectedList:
    case w::kPrintSelectedCards:
    case w::kPrintAllList:
    case w::kPrintAllCards: return s.selectedRows > 0;
    default: return true;  // "Query", "Analyze", the kanji search and both Textpad items
    }
}

}  // namespace dictcmd
