#pragma once
#include <cstddef>
#include <string>
#include <vector>

class CDocumentData;
class CEntry;
class CStack;

namespace dictcmd {
// What the enabling of the dictionary window's commands depends on.
struct DictCommandState {
    size_t selectedRows = 0;        // the number of selected rows
    bool focusedCellText = false;   // the focused cell has a text
    bool queryOrCellText = false;   // the query-or-cell text is not empty
    bool kanjiInSelection = false;  // the selected headwords hold a kanji (Japanese only)
    bool kanaEntry = false;         // kana entry is available
};

// The enabling rules of the dictionary window's toolbar buttons and of the
// items of its context menu, by command number.
bool IsDictToolEnabled(int command, const DictCommandState& state);
bool IsDictMenuItemEnabled(int command, const DictCommandState& state);

// Adds the entry records on the clipboard (put there by a dictionary tool
// window) to the single selected stack, into the document that owns it,
// which is marked modified. With no selected stack, or more than one, a box
// captioned "Add to selected stack" says so and nothing is added. Answers the
// stack that received the entries, null when none did.
CStack* AddClipboardToSelectedStack();

// Fills a new document with a list of entries: its first lesson takes the
// given name and its level-3 stack takes the entries (which it then owns) in
// list order, sorted afterwards; the document is marked modified. Answers
// false, taking nothing, when the document has no lesson or no such stack.
bool FillListDocument(CDocumentData& doc, const std::vector<CEntry*>& entries, const std::string& lessonName);

}  // namespace dictcmd
