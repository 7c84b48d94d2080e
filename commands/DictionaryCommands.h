#pragma once
#include <string>
#include <vector>

class CDocumentData;
class CEntry;
class CStack;

namespace dictcmd {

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
