/*
 * Handles the lesson view's keyboard moves and its column and range selection over the document's
 * lesson list. The arrow handlers read the focus (lesson, level) from the document and move it
 * with SetCurrentStack. With Ctrl or Shift they also add the stacks at both ends of the move to
 * the selection. They always end in ClickSelectCurrentStack, which selects the focused stack and
 * has selrules update the level titles. FindAll repeats the document's FindNext and collects each
 * match's location and text.
 */
#include "model/Navigation.h"

#include <algorithm>

#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/SelectionRules.h"
#include "model/Stack.h"
#include "platform/Services.h"

namespace nav {
namespace {
bool CtrlOrShift() { return GetUi().IsCtrlDown() || GetUi().IsShiftDown(); }

void Repaint(CStack* s) {
    if (s) s->GetButton().Invalidate(true);
}
}  // namespace

// Linear search through the list. A lesson that is not found is returned unchanged, which
// MoveFocusLesson treats as no move (q == p).
CLesson* GetNeighbourLesson(CDocumentData& doc, CLesson* lesson, bool next) {
    LessonList& lessons = doc.GetLessons();
    auto it = std::find(lessons.begin(), lessons.end(), lesson);
    if (it == lessons.end()) return lesson;
    if (next) return it + 1 == lessons.end() ? lesson : *(it + 1);
    return it == lessons.begin() ? lesson : *(it - 1);
}

void ClickSelectCurrentStack(CDocumentData& doc) {
    if (doc.GetLessons().empty()) return;
    CStack* s = doc.GetCurrentStack();
    if (!s) return;
    s->GetButton().SelectByClick();
    if (GetUi().IsShiftDown()) SelectStackRange(doc);
    selrules::SyncSelectionTitles(doc);
}

// At either end the level is clamped (level 5 with next stays 5), so nothing moves, but the
// current stack is still click-selected. With Ctrl or Shift, both the stack left and the stack
// reached are selected before any range is added.
void MoveFocusLevel(CDocumentData& doc, bool next) {
    if (doc.GetLessons().empty()) return;
    auto [lesson, a] = doc.GetFocus();
    if (!lesson) return;
    int b = next ? std::min(a + 1, lesson->GetLevelCount()) : std::max(a - 1, 1);
    if (b != a) {
        CStack* from = lesson->GetStack(a);
        CStack* to = lesson->GetStack(b);
        if (to) {
            doc.SetCurrentStack(to, false);  // focus, keyboard focus, repaint of both
            if (CtrlOrShift()) {
                lesson->SelectLevel(a, false);
                lesson->SelectLevel(b, false);
                if (GetUi().IsShiftDown()) SelectStackRange(doc);
            }
            Repaint(to);
            Repaint(from);
        }
    }
    ClickSelectCurrentStack(doc);
}

// The level is kept, so Down from level 3 of one lesson lands on level 3 of the next. A neighbour
// without a stack of that level leaves the focus where it was.
void MoveFocusLesson(CDocumentData& doc, bool next) {
    if (doc.GetLessons().empty()) return;
    auto [p, level] = doc.GetFocus();
    if (!p) return;
    CLesson* q = GetNeighbourLesson(doc, p, next);
    if (q != p) {
        CStack* to = q->GetStack(level);
        if (to) {
            doc.SetCurrentStack(to, false);
            if (CtrlOrShift()) {
                p->SelectLevel(level, false);
                q->SelectLevel(level, false);
                if (GetUi().IsShiftDown()) SelectStackRange(doc);
            }
            Repaint(to);
            Repaint(p->GetStack(level));
        }
    }
    ClickSelectCurrentStack(doc);
}

// Works in two passes: the first finds the bounding box of every selected stack, and the second
// selects the unselected stacks inside it. Example: selections at lesson 2 level 4 and lesson 5
// level 2 give lessons 2..5 and levels 2..4, twelve stacks. counting lives until the function
// returns, so it spans both passes and the title sync.
void SelectStackRange(CDocumentData& doc) {
    selrules::CColumnCounting counting;
    const LessonList& lessons = doc.GetLessons();
    int minLevel = 0, maxLevel = 0;
    long first = -1, last = -1;
    for (size_t i = 0; i < lessons.size(); ++i) {
        for (int level = 1; level <= lessons[i]->GetLevelCount(); ++level) {
            CStack* s = lessons[i]->GetStack(level);
            if (!s || !s->IsSelected()) continue;
            if (first < 0) {
                first = long(i);
                minLevel = maxLevel = level;
            }
            last = long(i);
            minLevel = std::min(minLevel, level);
            maxLevel = std::max(maxLevel, level);
        }
    }
    if (first < 0) return;
    for (long i = first; i <= last; ++i)
        for (int level = minLevel; level <= maxLevel; ++level) {
            CStack* s = lessons[size_t(i)]->GetStack(level);
            if (s && !s->IsSelected()) lessons[size_t(i)]->SelectLevel(level, false);
        }
    selrules::SyncSelectionTitles(doc);
}

void SelectLevelColumn(CDocumentData& doc, int level) {
    selrules::CColumnCounting counting;
    for (CLesson* l : doc.GetLessons()) l->SelectLevel(level, false);
    // The focus moves to the first lesson's stack of the level (SetCurrentStack
    // repaints it and the stack that had the focus).
    if (!doc.GetLessons().empty())
        if (CStack* s = doc.GetLessons().front()->GetStack(level)) doc.SetCurrentStack(s, false);
}

// Lessons that lack a stack of this level are skipped, so they never make the column count as
// unselected.
bool IsLevelColumnSelected(const CDocumentData& doc, int level) {
    for (const CLesson* l : doc.GetLessons()) {
        const CStack* s = l->GetStack(level);
        if (s && !s->IsSelected()) return false;
    }
    return true;
}

void DeselectLevelColumn(CDocumentData& doc, int level) {
    selrules::CColumnCounting counting;
    for (CLesson* l : doc.GetLessons()) l->DeselectLevel(level);
}

std::vector<FoundRow> FindAll(CDocumentData& doc, const std::string& pattern) {
    std::vector<FoundRow> rows;
    // A pass visits every entry at most once.
    const size_t most = size_t(doc.GetEntryCount());
    // The cap ends the loop after entry count + 1 rows, even if FindNext keeps returning true.
    while (rows.size() <= most && doc.FindNext(pattern)) {
        FoundRow r;
        doc.AppendFoundLocation(r.location);
        doc.AppendFoundEntryText(r.text);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace nav
