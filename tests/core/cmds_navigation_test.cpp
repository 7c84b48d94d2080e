#include <algorithm>
#include <sstream>

#include "cmds_fixture.h"
#include "commands/SelectionClicks.h"
#include "model/Navigation.h"
#include "model/SelectionRules.h"

using namespace cmdstest;

namespace {
class CmdsNav : public CmdsTest {
protected:
    Doc doc;
    CLesson* a = doc.AddLesson("A");
    CLesson* b = doc.AddLesson("B");
    CLesson* c = doc.AddLesson("C");
    std::vector<std::unique_ptr<selrules::CLevelTitle>> titles;

    CmdsNav() {
        // The view settles the focus when it shows a document (which selects
        // the first stack); the cases start from an empty selection.
        doc.data.GetFocus();
        CSelectable::DeselectAll();
        for (int level = 1; level <= 5; ++level)
            titles.push_back(std::make_unique<selrules::CLevelTitle>(&doc.data, level));
    }

    CStack* StackOf(const std::string& name) {
        for (CLesson* l : doc.data.GetLessons())
            if (l->GetName() == name.substr(0, 1)) return l->GetStack(name[1] - '0');
        return nullptr;
    }

    static std::string Name(const CSelectable* s) {
        switch (s->GetKind()) {
            case selkind::Stack: {
                const CStack* st = s->GetSelectStack();
                return st->GetLesson()->GetName() + std::to_string(st->GetLevel());
            }
            case selkind::Lesson: return "L" + static_cast<const CLessonRow*>(s)->GetLesson()->GetName();
            case selkind::Level: return "T" + std::to_string(static_cast<const selrules::CLevelTitle*>(s)->GetLevel());
            default: return "F";
        }
    }

    // The selected buttons' names, sorted, or in selection order.
    std::string Selection(bool sorted = true) {
        std::vector<std::string> names;
        for (const CSelectable* s : CSelectable::GetSelectionList()) names.push_back(Name(s));
        if (sorted) std::sort(names.begin(), names.end());
        std::string out;
        for (auto& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }

    std::string Focus() {
        CStack* s = doc.data.GetCurrentStack();
        return s ? s->GetLesson()->GetName() + std::to_string(s->GetLevel()) : "-";
    }

    // One action: [ctrl|shift] click X | title N | lesson X | file | header |
    // key Left/Right/Up/Down/Space | drag X | focus X (the document's focus
    // with click-select) | space (the document's Space) | select X | deselect X
    // (the stack button alone, as any other path would) | untitle N (the
    // level title deselected, with its hook).
    void Do(const std::string& action) {
        std::istringstream in(action);
        std::string word;
        in >> word;
        ui->ctrl = ui->shift = false;
        if (word == "ctrl" || word == "shift") {
            (word == "ctrl" ? ui->ctrl : ui->shift) = true;
            in >> word;
        }
        std::string arg;
        in >> arg;
        if (word == "click") selrules::ClickStack(*StackOf(arg));
        else if (word == "drag") selrules::DragOverStack(*StackOf(arg));
        else if (word == "title") selrules::ClickLevelTitle(*titles[size_t(std::stoi(arg) - 1)]);
        else if (word == "lesson") selrules::ClickLessonTitle(*doc.data.FindLesson(arg));
        else if (word == "file") selrules::SelectWholeFile(doc.data);
        else if (word == "header") doc.data.GetFileHeaderRow().SelectRow();
        else if (word == "focus") doc.data.SetCurrentStack(StackOf(arg), true);
        else if (word == "space") doc.data.ClickSelectCurrentStack();
        else if (word == "select") StackOf(arg)->GetButton().Select();
        else if (word == "deselect") StackOf(arg)->GetButton().Deselect();
        else if (word == "untitle") titles[size_t(std::stoi(arg) - 1)]->Deselect();
        else if (word == "key") {
            if (arg == "Left") nav::MoveFocusLevel(doc.data, false);
            if (arg == "Right") nav::MoveFocusLevel(doc.data, true);
            if (arg == "Up") nav::MoveFocusLesson(doc.data, false);
            if (arg == "Down") nav::MoveFocusLesson(doc.data, true);
            if (arg == "Space") nav::ClickSelectCurrentStack(doc.data);
        } else ADD_FAILURE() << action;
        ui->ctrl = ui->shift = false;
    }
};
}  // namespace

TEST_F(CmdsNav, SelectionRulesTable) {
    struct Case {
        std::vector<std::string> actions;
        std::string selection;
        std::string focus;
    } cases[] = {
        {{"click A2"}, "A2", "A2"},
        {{"click A2", "ctrl click B4"}, "A2 B4", "B4"},
        {{"click A2", "click B4"}, "B4", "B4"},
        // Shift widens to the rectangle of lessons and levels; full columns
        // select their level titles.
        {{"click A2", "shift click C4"}, "A2 A3 A4 B2 B3 B4 C2 C3 C4 T2 T3 T4", "C4"},
        {{"click B5", "shift click A4"}, "A4 A5 B4 B5", "A4"},
        // Ctrl/Shift never remove; a click on the focused stack changes nothing.
        {{"click A2", "ctrl click B2", "ctrl click A2"}, "A2 B2", "A2"},
        {{"click A2", "ctrl click B2", "click B2"}, "A2 B2", "B2"},
        // A lesson title selects its five stacks; the row follows them.
        {{"lesson B"}, "B1 B2 B3 B4 B5 LB", "B1"},
        {{"lesson B", "ctrl click A1"}, "A1 B1 B2 B3 B4 B5 LB", "A1"},
        {{"lesson B", "ctrl click A1", "ctrl click C1"}, "A1 B1 B2 B3 B4 B5 C1 LB T1", "C1"},
        // A level title selects its column and focuses the first lesson's stack.
        {{"title 3"}, "A3 B3 C3 T3", "A3"},
        {{"click C1", "ctrl title 3"}, "A3 B3 C1 C3 T3", "A3"},
        {{"click C1", "ctrl click A1", "ctrl click B1"}, "A1 B1 C1 T1", "B1"},
        {{"title 3", "click A1"}, "A1", "A1"},
        // The whole file (the header row): its five level titles select every
        // stack, the lesson rows follow; the file button itself stays out, the
        // focus ends on the first lesson's last level, nothing is cleared.
        {{"file"}, "A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 C1 C2 C3 C4 C5 LA LB LC T1 T2 T3 T4 T5", "A5"},
        {{"header"}, "A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 C1 C2 C3 C4 C5 LA LB LC T1 T2 T3 T4 T5", "A5"},
        {{"title 2", "ctrl click C4", "header"},
         "A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 C1 C2 C3 C4 C5 LA LB LC T1 T2 T3 T4 T5", "A5"},
        // The document's own focus-and-click-select: Shift widens, Ctrl adds.
        {{"click A2", "shift focus B4"}, "A2 A3 A4 B2 B3 B4", "B4"},
        {{"click A2", "ctrl focus B4"}, "A2 B4", "B4"},
        {{"click A2", "focus B4"}, "B4", "B4"},
        {{"click A2", "ctrl click C3", "shift space"}, "A2 A3 B2 B3 C2 C3 T2 T3", "C3"},
        // Titles follow their stacks whichever path changes a stack button.
        {{"select A1", "select A2", "select A3", "select A4", "select A5"}, "A1 A2 A3 A4 A5 LA", "-"},
        {{"lesson A", "deselect A3"}, "A1 A2 A4 A5", "A1"},
        {{"select A3", "select B3", "select C3"}, "A3 B3 C3 T3", "-"},
        {{"title 3", "deselect B3"}, "A3 C3", "A3"},
        {{"header", "deselect C5"}, "A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 C1 C2 C3 C4 LA LB T1 T2 T3 T4", "A5"},
        {{"header", "deselect C5", "select C5"},
         "A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 C1 C2 C3 C4 C5 LA LB LC T1 T2 T3 T4 T5", "A5"},
        // A level title deselected takes its column along; the rows follow.
        {{"header", "untitle 3"}, "A1 A2 A4 A5 B1 B2 B4 B5 C1 C2 C4 C5 T1 T2 T4 T5", "A5"},
        {{"title 2", "ctrl title 4", "untitle 2"}, "A4 B4 C4 T4", "A4"},
        {{"title 2", "ctrl title 4", "deselect B4", "select B4"}, "A2 A4 B2 B4 C2 C4 T2 T4", "A4"},
        {{"title 2", "header", "title 2"}, "A2 B2 C2 T2", "A2"},
        {{"click A1", "shift click C5"},
         "A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 C1 C2 C3 C4 C5 LA LB LC T1 T2 T3 T4 T5", "C5"},
        // Dragging adds and widens; it never clears.
        {{"click A1", "drag B3"}, "A1 A2 A3 B1 B2 B3", "B3"},
        // Keyboard.
        {{"click A2", "key Right"}, "A3", "A3"},
        {{"click A5", "key Right"}, "A5", "A5"},
        {{"click A2", "key Left", "key Left"}, "A1", "A1"},
        {{"click A2", "key Up"}, "A2", "A2"},
        {{"click C2", "key Down"}, "C2", "C2"},
        {{"click A2", "ctrl key Down"}, "A2 B2", "B2"},
        {{"click A2", "ctrl key Down", "ctrl key Down"}, "A2 B2 C2 T2", "C2"},
        {{"click A2", "ctrl click B2", "shift key Right"}, "A2 A3 B2 B3", "B3"},
        {{"click A1", "shift key Down", "shift key Right"}, "A1 A2 B1 B2", "B2"},
        {{"click A2", "ctrl click B4", "key Space"}, "B4", "B4"},
    };
    for (const Case& tc : cases) {
        CSelectable::DeselectAll();
        doc.data.SetCurrentStack(doc.Stack(2, 5), false);  // focus away from the cases' stacks
        std::string trace;
        for (const std::string& act : tc.actions) {
            Do(act);
            trace += act + "; ";
        }
        EXPECT_EQ(Selection(), tc.selection) << trace;
        if (tc.focus != "-") {
            EXPECT_EQ(Focus(), tc.focus) << trace;
        }
    }
}

TEST_F(CmdsNav, LessonRowEndsAfterItsStacks) {
    Do("lesson A");
    const auto& list = CSelectable::GetSelectionList();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.back()->GetKind(), selkind::Lesson);
    // One lesson, one level title: the earliest button is the title, so no
    // single stack counts as selected.
    CSelectable::DeselectAll();
    Doc one("one.mrm");
    one.AddLesson("X");
    one.data.GetFocus();
    CSelectable::DeselectAll();
    selrules::CLevelTitle t(&one.data, 2);
    selrules::ClickLevelTitle(t);
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 1);
    EXPECT_EQ(GetSelectedStack(), nullptr);
    EXPECT_TRUE(t.IsSelected());
}

// The selection keeps the order in which the buttons came: a level title
// after the stack that completed its column, a lesson row after its fifth
// stack.
TEST_F(CmdsNav, TitlesTakeTheirPlaceInSelectionOrder) {
    struct Case {
        std::vector<std::string> actions;
        std::string order;
    } cases[] = {
        {{"header"}, "A1 B1 C1 T1 A2 B2 C2 T2 A3 B3 C3 T3 A4 B4 C4 T4 A5 LA B5 LB C5 LC T5"},
        {{"title 3"}, "A3 B3 C3 T3"},
        {{"title 3", "deselect B3", "ctrl click A1", "select B3"}, "A3 C3 A1 B3 T3"},
        {{"header", "untitle 2", "select B2"}, "A1 B1 C1 T1 A3 B3 C3 T3 A4 B4 C4 T4 A5 B5 C5 T5 B2 LB"},
        {{"click A2", "shift click C3"}, "A2 C3 A3 B2 B3 T3 C2 T2"},
    };
    for (const Case& tc : cases) {
        CSelectable::DeselectAll();
        std::string trace;
        for (const std::string& act : tc.actions) {
            Do(act);
            trace += act + "; ";
        }
        EXPECT_EQ(Selection(false), tc.order) << trace;
    }
}

// A document of 600 lessons: the whole file, a level title, and a column
// taken apart again, each title in step with its stacks.
TEST_F(CmdsNav, TitlesFollowTheirColumnsInALargeDocument) {
    Doc big("big.mrm");
    for (int i = 0; i < 600; ++i) big.AddLesson("L" + std::to_string(i));
    big.data.GetFocus();
    CSelectable::DeselectAll();
    std::vector<std::unique_ptr<selrules::CLevelTitle>> t;
    for (int level = 1; level <= 5; ++level) t.push_back(std::make_unique<selrules::CLevelTitle>(&big.data, level));
    auto count = [](int kind) { return CountSelectedButtons(kind); };

    selrules::SelectWholeFile(big.data);
    EXPECT_EQ(count(selkind::Stack), 3000);
    EXPECT_EQ(count(selkind::Lesson), 600);
    EXPECT_EQ(count(selkind::Level), 5);
    EXPECT_EQ(CSelectable::GetSelectionList().size(), 3605u);
    // Level 3's title last after the last lesson's level-3 stack.
    const auto& list = CSelectable::GetSelectionList();
    EXPECT_EQ(list[3 * 600 + 2], t[2].get());
    EXPECT_EQ(list[3 * 600 + 1], static_cast<const CSelectable*>(&big.Stack(599, 3)->GetButton()));

    t[2]->Deselect();  // the column goes, every lesson row with it
    EXPECT_EQ(count(selkind::Stack), 2400);
    EXPECT_EQ(count(selkind::Lesson), 0);
    EXPECT_EQ(count(selkind::Level), 4);
    for (size_t i = 0; i < 600; i += 37) EXPECT_FALSE(big.Stack(i, 3)->IsSelected()) << i;
    // Back stack by stack: the title returns with the last one only.
    for (size_t i = 0; i < 600; ++i) {
        big.Stack(i, 3)->GetButton().Select();
        ASSERT_EQ(t[2]->IsSelected(), i == 599) << i;
    }
    EXPECT_EQ(count(selkind::Lesson), 600);
    EXPECT_EQ(CSelectable::GetSelectionList().back(), t[2].get());

    // A plain click on a title: that column alone.
    selrules::ClickLevelTitle(*t[0]);
    EXPECT_EQ(count(selkind::Stack), 600);
    EXPECT_EQ(count(selkind::Level), 1);
    EXPECT_TRUE(t[0]->IsSelected());
    EXPECT_EQ(CSelectable::GetSelectionList().size(), 601u);
    big.Stack(300, 1)->GetButton().Deselect();
    EXPECT_FALSE(t[0]->IsSelected());
    CSelectable::DeselectAll();
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());
    EXPECT_FALSE(big.Stack(0, 1)->IsSelected());
}

TEST_F(CmdsNav, SelectionNeverSpansTwoDocuments) {
    Doc other("other.mrm");
    CLesson* o = other.AddLesson("O");
    other.data.GetFocus();
    Do("click A1");
    Do("ctrl click B2");
    ui->ctrl = true;
    selrules::ClickStack(*o->GetStack(3));
    ui->ctrl = false;
    ASSERT_EQ(CSelectable::GetSelectionList().size(), 1u);
    EXPECT_EQ(CSelectable::GetSelectionList()[0]->GetSelectStack(), o->GetStack(3));
    selrules::SelectWholeFile(doc.data);
    EXPECT_FALSE(o->GetStack(3)->IsSelected());
    EXPECT_EQ(CSelectable::GetSelectionDocument(), &doc.data);
}

// The focused stack of a document whose stacks are not selected (another
// document holds the selection) selects with the first click, as any other
// stack does; within one document a click on the focused stack still leaves
// the selection alone.
TEST_F(CmdsNav, AClickOnTheFocusedStackTakesTheSelectionFromAnotherDocument) {
    Doc other("other.mrm");
    CLesson* o = other.AddLesson("O");
    Do("click A2");
    other.data.GetFocus();  // the second document shows: O1 is focused, A2 stays selected
    ASSERT_TRUE(other.data.IsCurrentStack(o->GetStack(1)));
    ASSERT_EQ(Selection(), "A2");
    for (int click = 0; click < 2; ++click) {
        selrules::ClickStack(*o->GetStack(1));
        ASSERT_EQ(CSelectable::GetSelectionList().size(), 1u) << click;
        EXPECT_EQ(GetSelectedStack(), o->GetStack(1)) << click;
    }
    // Back in the first document: its focused stack A2 lost the selection to
    // O1; one click brings it back.
    selrules::ClickStack(*StackOf("A2"));
    EXPECT_EQ(Selection(), "A2");
    EXPECT_FALSE(o->GetStack(1)->IsSelected());
    // Ctrl and Shift add within the document but never across two.
    ui->ctrl = true;
    selrules::ClickStack(*o->GetStack(1));
    ui->ctrl = false;
    EXPECT_EQ(GetSelectedStack(), o->GetStack(1));
    EXPECT_FALSE(StackOf("A2")->IsSelected());
    // Its own document's empty selection: the focused stack stays unselected.
    CSelectable::DeselectAll();
    selrules::ClickStack(*o->GetStack(1));
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());
}

TEST_F(CmdsNav, RightClickOnAStack) {
    Do("click A1");
    Do("ctrl click A2");
    Do("ctrl click A3");
    // A plain right-click on a selected stack that is not focused leaves only it.
    EXPECT_TRUE(selrules::RightClickStack(*StackOf("A1"), 1, 2));
    EXPECT_EQ(Selection(), "A1");
    EXPECT_TRUE(presenter->shown.empty());
    // On the focused stack of a multi-selection: the selection menu.
    Do("ctrl click A2");
    EXPECT_FALSE(selrules::RightClickStack(*StackOf("A2"), 1, 2));
    EXPECT_EQ(Selection(), "A1 A2");
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(StripMenuPadding(presenter->shown[0].menu.items[0].text), "[0 Entries in 2 stacks]");
    // A level title's right click always shows the selection menu.
    selrules::RightClickLevelTitle(*titles[3], 0, 0);
    EXPECT_EQ(Selection(), "A4 B4 C4 T4");
    EXPECT_EQ(presenter->shown.size(), 2u);
    // Lesson title: the first wholly selected lesson names the lesson menu.
    EXPECT_EQ(selrules::RightClickLessonTitle(*b, 0, 0), b);
    ui->ctrl = true;
    EXPECT_EQ(selrules::RightClickLessonTitle(*c, 0, 0), b);
    ui->ctrl = false;
    EXPECT_EQ(presenter->shown.size(), 2u);
}

TEST_F(CmdsNav, KeysDoNothingWithoutLessons) {
    Doc none("none.mrm");
    nav::MoveFocusLevel(none.data, true);
    nav::MoveFocusLesson(none.data, true);
    nav::ClickSelectCurrentStack(none.data);
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());
    EXPECT_TRUE(nav::IsLevelColumnSelected(none.data, 1));
    EXPECT_EQ(nav::GetNeighbourLesson(doc.data, a, false), a);
    EXPECT_EQ(nav::GetNeighbourLesson(doc.data, a, true), b);
    EXPECT_EQ(nav::GetNeighbourLesson(doc.data, c, true), c);
}

TEST_F(CmdsNav, FindVisitsEveryMatchInDocumentOrder) {
    doc.Fill(a->GetStack(2), 2, "x");
    doc.Fill(a->GetStack(1), 1, "y");
    doc.Fill(c->GetStack(5), 1, "x");
    doc.data.GetLessons()[2]->GetStack(5)->GetEntries()[0]->SetAttr2("r");
    // Empty text: every entry, lessons in order, stacks by level, entries in order.
    std::vector<nav::FoundRow> rows = nav::FindAll(doc.data, "");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].location, "A (1)");
    EXPECT_EQ(rows[0].text, "y1  -  ty1");
    EXPECT_EQ(rows[1].text, "x1  -  tx1");
    EXPECT_EQ(rows[2].text, "x2  -  tx2");
    EXPECT_EQ(rows[3].location, "C (5)");
    EXPECT_EQ(rows[3].text, "x1 (r)  -  tx1");
    // A second pass starts again at the first match.
    EXPECT_EQ(nav::FindAll(doc.data, "").size(), 4u);
    rows = nav::FindAll(doc.data, "x1");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].location, "C (5)");
    EXPECT_TRUE(nav::FindAll(doc.data, "nothing").empty());
    // Lessons with 3 and 0 entries: true three times, false, then true again.
    Doc two("two.mrm");
    CLesson* l1 = two.AddLesson("L1");
    two.AddLesson("L2");
    two.Fill(l1->GetStack(1), 3, "e");
    std::vector<bool> results;
    for (int i = 0; i < 5; ++i) results.push_back(two.data.FindNext(""));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(CmdsNav, MoveLessonUpAndDown) {
    auto names = [&] {
        std::string s;
        for (CLesson* l : doc.data.GetLessons()) s += l->GetName();
        return s;
    };
    doc.host.modified = false;
    doc.data.MoveLessonUp(a);
    doc.data.MoveLessonDown(c);
    EXPECT_EQ(names(), "ABC");
    EXPECT_FALSE(doc.host.modified);
    doc.data.MoveLessonDown(a);
    EXPECT_EQ(names(), "BAC");
    EXPECT_TRUE(doc.host.modified);
    EXPECT_GE(doc.host.updateCalls, 1);
    doc.data.MoveLessonUp(c);
    EXPECT_EQ(names(), "BCA");
}
