#pragma once
#include <string>
#include <vector>

class CDocumentData;
class CLesson;

// The lesson view's keyboard and its document-wide selection helpers: arrow
// keys move the focused stack (with Ctrl the stacks passed over are added to
// the selection, with Shift the whole rectangle between the selected stacks),
// Space click-selects the focused stack, the level columns of the level title
// buttons, and the continued search of the Find dialog.
namespace nav {

// Left / Right: the focus to the previous / next level of the focused lesson
// (kept within 1..5); then the focused stack is click-selected.
void MoveFocusLevel(CDocumentData& doc, bool next);
// Up / Down: the focus to the same level of the previous / next lesson; then
// the focused stack is click-selected.
void MoveFocusLesson(CDocumentData& doc, bool next);
// The lesson after (next) or before the given one; the lesson itself at that
// end of the list (and when it is not in the list).
CLesson* GetNeighbourLesson(CDocumentData& doc, CLesson* lesson, bool next);
// Space: the focused stack selected as by a click (the selection cleared
// first unless Ctrl or Shift is held); with Shift the rectangle follows.
void ClickSelectCurrentStack(CDocumentData& doc);
// Adds every stack of the rectangle spanned by the selected stacks: lessons
// from the first to the last holding a selected stack, levels from the
// smallest to the largest selected level.
void SelectStackRange(CDocumentData& doc);
// Selects the stack of that level in every lesson and focuses the first
// lesson's one.
void SelectLevelColumn(CDocumentData& doc, int level);
// Every lesson's stack of that level is selected (true without lessons).
bool IsLevelColumnSelected(const CDocumentData& doc, int level);
void DeselectLevelColumn(CDocumentData& doc, int level);

// One pass of the Find dialog's "Apply filter": FindNext until it returns
// false, one row per match: "<lesson> (<level>)" and the entry description.
struct FoundRow {
    std::string location;
    std::string text;
};
std::vector<FoundRow> FindAll(CDocumentData& doc, const std::string& pattern);

}  // namespace nav
