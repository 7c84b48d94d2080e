/*
 * Tests the selection list that CSelectable keeps for all documents at once. Stack buttons, lesson
 * rows, the file header row and small local buttons enter the list in the order they are selected,
 * and queries such as GetSelectedStack, CollectSelectedStacks and the counts read that order back.
 * The tests use the ModelTest fixture's document and lesson, and Stack(n) returns one of the
 * lesson's five stacks. Selecting in another document moves the whole selection there. Later tests
 * check that the order survives removals, repeats and destroyed buttons, and that a click replaces
 * the selection or extends it depending on the fixture's Ctrl flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/core/model_fixture.h"

using modeltest::ModelTest;

namespace {
struct SelectionTest : ModelTest {};
}  // namespace

// Inserting entries selects nothing, so both queries start empty. Stacks are then selected in the
// order 4, 2, 1, and CollectSelectedStacks returns them in that order, not by level.
// GetSelectedStack answers only while exactly one stack is selected.
TEST_F(SelectionTest, QueriesFollowSelectionOrder) {
    Stack(2)->InsertEntry(Make("a", 0, 0), true);
    Stack(2)->InsertEntry(Make("b", 0, 0), true);
    Stack(4)->InsertEntry(Make("c", 0, 0), true);
    EXPECT_EQ(GetSelectedStack(), nullptr);
    EXPECT_EQ(CountSelectedEntries(), 0);

    Stack(4)->GetButton().Select();
    EXPECT_EQ(GetSelectedStack(), Stack(4));
    EXPECT_EQ(GetSelectedStackChecked(), Stack(4));
    Stack(2)->GetButton().Select();
    Stack(1)->GetButton().Select();
    std::vector<CStack*> stacks;
    CollectSelectedStacks(stacks);
    EXPECT_EQ(stacks, std::vector<CStack*>({Stack(4), Stack(2), Stack(1)}));
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 3);
    EXPECT_EQ(CountSelectedButtons(selkind::Lesson), 0);
    // The count adds up the entries of the selected stacks: two in stack 2, one in stack 4 and
    // none in stack 1 make 3.
    EXPECT_EQ(CountSelectedEntries(), 3);
    EXPECT_EQ(GetSelectedStack(), nullptr);

    CSelectable::DeselectAll();
    Stack(5)->GetButton().Select();
    EXPECT_EQ(GetSelectedStack(), Stack(5));
    // The checked query refuses the empty stack 5 by default but returns it when passed 1. Stack
    // 4, which holds one entry, passed the default check.
    EXPECT_EQ(GetSelectedStackChecked(), nullptr);  // empty
    EXPECT_EQ(GetSelectedStackChecked(1), Stack(5));
}

TEST_F(SelectionTest, SingleStackMustBeTheEarliestButton) {
    lesson->SelectRow();  // the lesson button first, then its five stacks by the hook
    EXPECT_EQ(CountSelectedButtons(selkind::Lesson), 1);
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 5);
    EXPECT_TRUE(lesson->AreAllStacksSelected());
    // With the row and all five stacks selected, the lesson counts as the one selected lesson.
    EXPECT_EQ(doc->GetSelectedLesson(true), lesson);
    lesson->DeselectRow();
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 0);

    // Another button of the document selected before the single stack: no
    // single stack counts as selected.
    struct Other : CSelectable {
        // Reports the fixture's document, so selecting it joins the current selection instead of
        // moving it to another document.
        CDocumentData* d;
        explicit Other(CDocumentData* doc) : CSelectable(selkind::Other), d(doc) {}
        CDocumentData* GetSelectDocument() const override { return d; }
    } legend(doc.get());
    legend.Select();
    Stack(3)->GetButton().Select();
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 1);
    EXPECT_EQ(GetSelectedStack(), nullptr);
    // A lesson row never stays ahead of a partly selected lesson: it follows
    // its stacks.
    CSelectable::DeselectAll();
    lesson->SelectRow();
    Stack(2)->GetButton().Deselect();
    EXPECT_FALSE(lesson->GetRowWindow().IsSelected());
    Stack(2)->GetButton().Select();
    EXPECT_TRUE(lesson->GetRowWindow().IsSelected());
    // The row comes back only once the last missing stack returns, and so it sits behind its
    // stacks at the end of the list.
    EXPECT_EQ(CSelectable::GetSelectionList().back(), &lesson->GetRowWindow());
}

namespace {
// A selectable of the Other kind in the fixture's document that counts its Repaint calls, so a
// test can check how often DeselectAll repaints each button.
struct Button : CSelectable {
    CDocumentData* d;
    int repaints = 0;
    explicit Button(CDocumentData* doc) : CSelectable(selkind::Other), d(doc) {}
    CDocumentData* GetSelectDocument() const override { return d; }
    void Repaint() override { ++repaints; }
};

// Maps each place in the selection list to that button's index, in list order. A button listed
// twice yields its index twice, and selected objects that are not in buttons are skipped.
std::vector<int> Order(const std::vector<std::unique_ptr<Button>>& buttons) {
    std::vector<int> out;
    for (const CSelectable* s : CSelectable::GetSelectionList())
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].get() == s) out.push_back(int(i));
    return out;
}
}  // namespace

// Buttons leave from anywhere in the list, come back at its end, may be
// listed twice through AddToSelection and leave with every place; the list
// keeps its order throughout.
TEST_F(SelectionTest, OrderSurvivesRemovalsAndRepeats) {
    std::vector<std::unique_ptr<Button>> b;
    for (int i = 0; i < 40; ++i) b.push_back(std::make_unique<Button>(doc.get()));
    // The 40 buttons are selected in index order. Expected keeps the multiples of three, 0, 3, …,
    // 39, which is 14 buttons.
    for (auto& x : b) x->Select();
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        if (i % 3 == 0) expected.push_back(i);
    // Most of them leave, the first ones first: the earliest button follows.
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0) {
            b[size_t(i)]->Deselect();
            // Button 0 is never deselected in this loop, so it stays first however many later
            // buttons leave.
            EXPECT_EQ(CSelectable::GetFirstSelected(), b[0].get());
        }
    EXPECT_EQ(Order(b), expected);
    b[0]->RemoveFromSelection();
    expected.erase(expected.begin());
    // With 0 gone, 3 is the earliest remaining multiple of three.
    EXPECT_EQ(CSelectable::GetFirstSelected(), b[3].get());
    // Toggling adds 7 and 0 at the end and removes 3 from the front. That leaves 6, 9, …, 39, 7,
    // 0.
    for (int i : {7, 0, 3}) {
        b[size_t(i)]->ToggleSelect();
        if (i == 3)
            expected.erase(expected.begin());
        else
            expected.push_back(i);
    }
    EXPECT_EQ(Order(b), expected);
    // IsSelected must agree with membership in the list for every button, including those never
    // toggled.
    for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i]->IsSelected(), std::count(expected.begin(), expected.end(), int(i)) > 0) << i;

    // Twice listed: both places stay in order; one removal takes both.
    b[5]->AddToSelection();
    // The second call adds a second place instead of being ignored, so 5 appears twice at the end.
    b[5]->AddToSelection();
    expected.push_back(5);
    expected.push_back(5);
    EXPECT_EQ(Order(b), expected);
    // One removal drops both places, and the button then reports itself as not selected.
    b[5]->RemoveFromSelection();
    expected.erase(std::remove(expected.begin(), expected.end(), 5), expected.end());
    EXPECT_EQ(Order(b), expected);
    EXPECT_FALSE(b[5]->IsSelected());
    b[5]->Select();
    expected.push_back(5);
    EXPECT_EQ(Order(b), expected);

    // A destroyed button leaves silently.
    b[9].reset();
    expected.erase(std::remove(expected.begin(), expected.end(), 9), expected.end());
    EXPECT_EQ(Order(b), expected);
    // The list size matches as well, so no place of the destroyed button is left behind.
    EXPECT_EQ(int(CSelectable::GetSelectionList().size()), int(expected.size()));

    // DeselectAll repaints each button once and leaves no place behind.
    for (auto& x : b)
        if (x) x->repaints = 0;
    CSelectable::DeselectAll();
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());
    EXPECT_EQ(CSelectable::GetFirstSelected(), nullptr);
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i]) {
            EXPECT_FALSE(b[i]->IsSelected()) << i;
            // Each button in expected is listed exactly once at this point, so one repaint per
            // selected button and none for the rest.
            EXPECT_EQ(b[i]->repaints, std::count(expected.begin(), expected.end(), int(i)) > 0 ? 1 : 0) << i;
        }
    b[2]->Select();
    EXPECT_EQ(Order(b), std::vector<int>({2}));
}

// Without Ctrl a click replaces the selection, leaving 1 place. With Ctrl a click adds a stack,
// and a repeated click keeps it selected, so stacks 2 and 3 make 2.
TEST_F(SelectionTest, ClickRulesAndOneDocument) {
    Stack(1)->GetButton().Select();
    Stack(2)->GetButton().SelectByClick();
    EXPECT_EQ(CSelectable::GetSelectionList().size(), 1u);
    ui->ctrl = true;
    Stack(3)->GetButton().SelectByClick();
    Stack(3)->GetButton().SelectByClick();  // never toggles off
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 2);
    EXPECT_EQ(CSelectable::GetSelectionDocument(), doc.get());

    CDocumentData other;
    CLesson* l = other.NewLesson();
    l->GetStack(1)->GetButton().Select();  // even with Ctrl: the selection moves to the other document
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 1);
    EXPECT_EQ(CSelectable::GetSelectionDocument(), &other);
    // Removing the other document's lesson takes its selected stack out of the list, which leaves
    // the list empty.
    other.RemoveLesson(l);
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());
}

// SelectLevel with false adds to the selection, and with true it acts as a plain click that
// replaces it. Deselecting the only level empties the list.
TEST_F(SelectionTest, LevelSelectionThroughTheLesson) {
    lesson->SelectLevel(2, false);
    lesson->SelectLevel(4, false);
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 2);
    lesson->SelectLevel(5, true);  // a click without modifiers
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 1);
    lesson->DeselectLevel(5);
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());
    lesson->SelectAllStacks();
    EXPECT_EQ(doc->GetCurrentStack(), Stack(1));
    EXPECT_EQ(doc->GetSelectedLesson(true), lesson);
    Stack(1)->GetButton().Deselect();
    // Deselecting a single stack is enough for the lesson to stop counting as the selected lesson.
    EXPECT_EQ(doc->GetSelectedLesson(true), nullptr);
}

TEST_F(SelectionTest, HeaderRowSelectsTheWholeFile) {
    CLesson* second = doc->NewLesson();
    doc->GetFileHeaderRow().SelectRow();
    // The level columns, not the file button; the lesson rows follow.
    EXPECT_EQ(CountSelectedButtons(selkind::File), 0);
    EXPECT_EQ(CountSelectedButtons(selkind::Lesson), 2);
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 10);
    EXPECT_EQ(doc->GetCurrentStack(), lesson->GetStack(5));
    EXPECT_TRUE(lesson->AreAllStacksSelected());
    EXPECT_TRUE(second->AreAllStacksSelected());
    EXPECT_EQ(doc->GetSelectedLesson(false), lesson);
    // With false the first lesson is returned. With true no lesson qualifies while stacks of two
    // lessons are selected.
    EXPECT_EQ(doc->GetSelectedLesson(true), nullptr);  // ten stacks, not one lesson
}

// Entries pushed straight into GetEntries are not yet counted. Only the first lesson has a
// selected stack, so RefreshSelectedLessons counts its entry and leaves the second lesson at 0
// until the full Refresh.
TEST_F(SelectionTest, RefreshSelectedLessonsTouchesOnlyTheirLessons) {
    CLesson* second = doc->NewLesson();
    second->GetStack(2)->GetEntries().push_back(Make("raw", 0, 0));  // not yet counted
    lesson->GetStack(2)->GetEntries().push_back(Make("raw", 0, 0));
    lesson->GetStack(2)->GetEntries().back()->SetStack(lesson->GetStack(2));
    second->GetStack(2)->GetEntries().back()->SetStack(second->GetStack(2));
    lesson->GetStack(4)->GetButton().Select();
    doc->RefreshSelectedLessons(false, false);
    EXPECT_EQ(lesson->GetEntryTotal(), 1);
    EXPECT_EQ(second->GetEntryTotal(), 0);
    EXPECT_DOUBLE_EQ(lesson->GetStack(2)->GetButton().GetFillFraction(), 1.0);
    doc->Refresh(false, false);
    EXPECT_EQ(second->GetEntryTotal(), 1);
    // The refresh computed every mode's range: DefinedOrder runs over the entry numbers.
    const CColorMode* defined = doc->GetColorModeSet().GetModeConst(kColorModeDefinedOrder);
    EXPECT_EQ(defined->GetRangeStart(), 1);
    EXPECT_EQ(defined->GetRangeEnd(), 2);
}

TEST_F(SelectionTest, FocusRepairLeavesAnotherDocumentsSelection) {
    CDocumentData other;
    CLesson* l = other.NewLesson();
    l->GetStack(3)->GetButton().Select();
    // Selecting in the other document still leaves this document with stack 1 as its current
    // stack.
    EXPECT_EQ(doc->GetCurrentStack(), Stack(1));  // repaired, but not selected
    EXPECT_FALSE(Stack(1)->IsSelected());
    EXPECT_EQ(CSelectable::GetSelectionDocument(), &other);
    CSelectable::DeselectAll();
    other.RemoveLesson(l);
}
