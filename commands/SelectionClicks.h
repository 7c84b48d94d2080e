#pragma once
#include "model/SelectionRules.h"

class CLesson;
class CStack;

// The right-click rules of the stack buttons and titles: the selection
// changes as the mouse rules say, then the document's selection menu opens
// where the rules call for it.
namespace selrules {

// Right click on a stack button: the selection rules of the stack menu. True
// when exactly one stack button is then selected (the stack's own menu
// opens); otherwise the document's selection menu was shown at (x, y).
bool RightClickStack(CStack& stack, int x, int y);

// Right click on a lesson title: Ctrl adds the lesson's stacks, otherwise the
// row is click-selected. Returns the lesson that names the lesson menu (the
// first wholly selected lesson); null after the document's selection menu
// (lesson flavour) was shown at (x, y) instead.
CLesson* RightClickLessonTitle(CLesson& lesson, int x, int y);

// Right click on a level title: Ctrl adds the column, otherwise it is
// click-selected; then the selection menu (stack flavour) at (x, y).
void RightClickLevelTitle(CLevelTitle& title, int x, int y);

}  // namespace selrules
