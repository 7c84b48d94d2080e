// When each document command is enabled: one row per rule and state.
#include <map>
#include <set>

#include "cmds_fixture.h"
#include "commands/DocumentCommands.h"

using namespace cmdstest;
namespace id = doccmd::id;

namespace {
// Selections over the document A (level 1: 3 entries, level 2 empty),
// B (level 3: 2 entries), C (level 1: 12 entries).
enum class Sel {
    // Apply calls DeselectAll before it handles a case, so each case describes the whole selection
    // rather than something added to the previous row's.
    None,
    OneFilled,      // A level 1
    OneEmpty,       // A level 2
    TwoStacks,      // A level 1 and B level 3
    // The Copy row expects this to be disabled even though a filled stack is selected too, so the
    // order in which stacks are selected changes the outcome.
    EmptyFirst,     // A level 2 then A level 1 (the first selected stack is empty)
    LessonA,        // the whole first lesson
    LessonB,
    LessonC,        // the whole last lesson
    LessonAPlusOne, // lesson A and B level 3: six stacks
    // Apply selects level 3 in every lesson through SelectLevel(3, false), which gives the whole
    // level column; only the Edit row uses it.
    LevelTitle,     // level column 3 through its title
};

// One expected outcome of IsEnabled; clipboardRecords and modified default to false, so most rows
// list four fields and only the Paste and Save rows set more.
struct Row {
    const char* name;
    int command;
    Sel sel;
    bool expected;
    // When true, EnablementRules gives entryRecords a value before the check; the Paste rows
    // expect it enabled only with that value set and one empty stack selected.
    bool clipboardRecords = false;
    // Copied into doc.host.modified before the check; the Save rows expect enabled only while it
    // is true.
    bool modified = false;
};

// All rows run in turn against one built document; each row resets clipboard, modified flag and
// selection itself, so the outcome does not depend on row order.
const Row kRows[] = {
    {"learn one filled stack", id::Learn, Sel::OneFilled, true},
    {"learn one empty stack", id::Learn, Sel::OneEmpty, false},
    {"learn two stacks", id::Learn, Sel::TwoStacks, true},
    {"learn nothing selected", id::Learn, Sel::None, false},
    {"test one filled stack", id::Test, Sel::OneFilled, true},
    {"test one empty stack", id::Test, Sel::OneEmpty, false},
    {"match two stacks", id::Match, Sel::TwoStacks, true},
    {"match one empty stack", id::Match, Sel::OneEmpty, false},
    {"edit one empty stack", id::Edit, Sel::OneEmpty, true},
    {"edit two stacks", id::Edit, Sel::TwoStacks, true},
    {"edit level title", id::Edit, Sel::LevelTitle, true},
    {"edit nothing selected", id::Edit, Sel::None, false},
    {"shuffle one filled stack", id::Shuffle, Sel::OneFilled, true},
    {"shuffle one empty stack", id::Shuffle, Sel::OneEmpty, false},
    {"export two stacks", id::Export, Sel::TwoStacks, true},
    {"export one empty stack", id::Export, Sel::OneEmpty, false},
    {"new lesson always", id::NewLesson, Sel::None, true},
    {"autoimport always", id::AutoImport, Sel::None, true},
    {"file options always", id::FileOptions, Sel::OneEmpty, true},
    {"remove whole lesson", id::RemoveLesson, Sel::LessonA, true},
    {"remove lesson and more", id::RemoveLesson, Sel::LessonAPlusOne, true},
    {"remove single stack", id::RemoveLesson, Sel::OneFilled, false},
    {"remove nothing selected", id::RemoveLesson, Sel::None, false},
    {"move up first lesson", id::MoveLessonUp, Sel::LessonA, false},
    {"move up middle lesson", id::MoveLessonUp, Sel::LessonB, true},
    {"move up last lesson", id::MoveLessonUp, Sel::LessonC, true},
    {"move up lesson and more", id::MoveLessonUp, Sel::LessonAPlusOne, false},
    {"move up two stacks", id::MoveLessonUp, Sel::TwoStacks, false},
    {"move down last lesson", id::MoveLessonDown, Sel::LessonC, false},
    {"move down middle lesson", id::MoveLessonDown, Sel::LessonB, true},
    {"move down first lesson", id::MoveLessonDown, Sel::LessonA, true},
    {"move down nothing selected", id::MoveLessonDown, Sel::None, false},
    {"cut one filled stack", id::Cut, Sel::OneFilled, true},
    {"cut one empty stack", id::Cut, Sel::OneEmpty, false},
    {"cut two stacks", id::Cut, Sel::TwoStacks, false},
    {"copy one filled stack", id::Copy, Sel::OneFilled, true},
    {"copy two stacks", id::Copy, Sel::TwoStacks, false},
    {"copy first selected empty", id::Copy, Sel::EmptyFirst, false},
    {"print list one filled stack", id::PrintAsList, Sel::OneFilled, true},
    {"print list one empty stack", id::PrintAsList, Sel::OneEmpty, false},
    {"print cards one filled stack", id::PrintAsFlashcards, Sel::OneFilled, true},
    {"print cards two stacks", id::PrintAsFlashcards, Sel::TwoStacks, false},
    {"paste empty stack with records", id::Paste, Sel::OneEmpty, true, true},
    {"paste empty stack, clipboard without records", id::Paste, Sel::OneEmpty, false, false},
    {"paste two stacks with records", id::Paste, Sel::TwoStacks, false, true},
    {"import one empty stack", id::Import, Sel::OneEmpty, true},
    {"import two stacks", id::Import, Sel::TwoStacks, false},
    {"import nothing selected", id::Import, Sel::None, false},
    {"save while modified", id::Save, Sel::None, true, false, true},
    {"save while unmodified", id::Save, Sel::OneFilled, false, false, false},
};

// Build must run before Apply, because Apply indexes lessons and stacks that only Build creates.
class DocCmdsTable : public CmdsTest {
protected:
    Doc doc{"list.mrm"};
    void Build() {
        doc.AddLesson("A");
        doc.AddLesson("B");
        doc.AddLesson("C");
        // Lesson A level 2 is left empty, which gives the OneEmpty and EmptyFirst cases their
        // empty stack.
        doc.Fill(doc.Stack(0, 1), 3, "a");
        doc.Fill(doc.Stack(1, 3), 2, "b");
        doc.Fill(doc.Stack(2, 1), 12, "c");
        // Settled before any Apply, so the stack picked by the repair is cleared by Apply's
        // DeselectAll instead of leaking into a row.
        doc.data.GetFocus();  // settle the focus (its repair selects a stack)
    }
    void Apply(Sel sel) {
        CSelectable::DeselectAll();
        auto& lessons = doc.data.GetLessons();
        switch (sel) {
        case Sel::None: break;
        case Sel::OneFilled: doc.Stack(0, 1)->GetButton().Select(); break;
        case Sel::OneEmpty: doc.Stack(0, 2)->GetButton().Select(); break;
        case Sel::TwoStacks:
            doc.Stack(0, 1)->GetButton().Select();
            doc.Stack(1, 3)->GetButton().Select();
            break;
        case Sel::EmptyFirst:
            doc.Stack(0, 2)->GetButton().Select();
            doc.Stack(0, 1)->GetButton().Select();
            break;
        // The lesson cases select the lesson's row window, not its stacks; RemoveLesson and the
        // move commands expect this form, and the single-stack rows expect them disabled.
        case Sel::LessonA: lessons[0]->GetRowWindow().Select(); break;
        case Sel::LessonB: lessons[1]->GetRowWindow().Select(); break;
        case Sel::LessonC: lessons[2]->GetRowWindow().Select(); break;
        // A whole lesson plus a stack of another lesson: RemoveLesson still expects enabled,
        // MoveLessonUp does not.
        case Sel::LessonAPlusOne:
            lessons[0]->GetRowWindow().Select();
            doc.Stack(1, 3)->GetButton().Select();
            break;
        case Sel::LevelTitle:
            for (CLesson* l : lessons) l->SelectLevel(3, false);
            break;
        }
    }
};
}  // namespace

TEST_F(DocCmdsTable, EnablementRules) {
    Build();
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        // Reset to default data first, so records set for an earlier Paste row cannot enable a
        // later one.
        clipboard->data = ClipboardData{};
        if (r.clipboardRecords) clipboard->data.entryRecords = std::string();
        doc.host.modified = r.modified;
        Apply(r.sel);
        EXPECT_EQ(doccmd::IsEnabled(r.command, &doc.data), r.expected);
    }
}

// The table above reaches both states of every conditional command, and every
// command of the table is covered.
TEST_F(DocCmdsTable, RowsCoverEveryCommand) {
    std::map<int, std::set<bool>> seen;
    // Collects, per command id, the distinct expected values its rows give; Learn has true and
    // false rows, so its set has two members.
    for (const Row& r : kRows) seen[r.command].insert(r.expected);
    const std::set<int> always = {id::NewLesson, id::AutoImport, id::FileOptions};
    for (const auto& c : doccmd::Commands()) {
        SCOPED_TRACE(c.id);
        // Without a row the command is never checked, so the test stops here.
        ASSERT_TRUE(seen.count(c.id));
        // The always-enabled commands may only appear with true, a set of one; every other command
        // must be seen both enabled and disabled.
        EXPECT_EQ(seen[c.id].size(), always.count(c.id) ? 1u : 2u);
    }
}

TEST_F(DocCmdsTable, NoActiveDocumentDisablesEverything) {
    Build();
    Apply(Sel::LessonB);
    // With no active document each listed command is expected to be disabled, whatever is
    // selected.
    for (const auto& c : doccmd::Commands()) EXPECT_FALSE(doccmd::IsEnabled(c.id, nullptr)) << c.id;
    EXPECT_FALSE(doccmd::IsEnabled(57601, &doc.data));  // not a document command
}

// A selection held in another (hidden) document is not the user's selection
// in this one: lesson commands act on the active document's own lessons, and
// the commands on the selection wait until its document is in front.
TEST_F(DocCmdsTable, CommandsNeverReachAHiddenDocumentsSelection) {
    Build();
    // A second document whose selection must not count for doc.
    Doc other("other.mrm");
    other.AddLesson("X");
    other.AddLesson("Y");
    other.data.GetFocus();  // settle the focus (its repair selects a stack)
    // Clears the stack that each focus repair selected, so only Y's row ends up selected.
    CSelectable::DeselectAll();
    other.data.GetLessons()[1]->GetRowWindow().Select();
    for (int command : {id::MoveLessonUp, id::MoveLessonDown, id::RemoveLesson, id::Learn, id::Test, id::Shuffle,
                        id::Edit, id::Copy, id::Cut, id::Export}) {
        EXPECT_FALSE(doccmd::IsEnabled(command, &doc.data)) << command;
        EXPECT_TRUE(doccmd::Execute(command, doc.data)) << command;   // taken, and nothing done
    }
    // X still first and both lessons still there show that no move or removal reached the hidden
    // document.
    EXPECT_EQ(other.data.GetLessons()[0]->GetName(), "X");
    EXPECT_EQ(other.data.GetLessons().size(), 2u);
    EXPECT_FALSE(other.host.modified);
    EXPECT_FALSE(doc.host.modified);
    // In front, its own document takes them.
    EXPECT_TRUE(doccmd::IsEnabled(id::MoveLessonUp, &other.data));
    // Y is second, so moving it up brings it to the front and marks its own document modified.
    ASSERT_TRUE(doccmd::Execute(id::MoveLessonUp, other.data));
    EXPECT_EQ(other.data.GetLessons()[0]->GetName(), "Y");
    EXPECT_TRUE(other.host.modified);
    // Clears the selection left in other so later tests start with nothing selected.
    CSelectable::DeselectAll();
}

TEST_F(DocCmdsTable, TableTexts) {
    const auto* learn = doccmd::FindCommand(id::Learn);
    ASSERT_TRUE(learn);
    // The menu text carries the first accelerator after a tab, and keys lists every accelerator in
    // order.
    EXPECT_STREQ(learn->menuText, "&Learn\tF3");
    EXPECT_EQ(learn->keys, (std::vector<std::string>{"F3", "Shift+F3"}));
    EXPECT_EQ(doccmd::StatusTextOf(*learn), "Learn the entries in the currently selected stack(s)");
    EXPECT_EQ(doccmd::ToolTipOf(*learn), "Learn");
    const auto* up = doccmd::FindCommand(id::MoveLessonUp);
    EXPECT_EQ(doccmd::StatusTextOf(*up), "Move the selected lession up.");
    const auto* autoImport = doccmd::FindCommand(id::AutoImport);
    EXPECT_EQ(doccmd::StatusTextOf(*autoImport), "Import a lesson from a file.");
    // AutoImport has a status text but an empty tooltip.
    EXPECT_EQ(doccmd::ToolTipOf(*autoImport), "");
    EXPECT_EQ(doccmd::FindCommand(id::Cut)->keys, (std::vector<std::string>{"Ctrl+X", "Shift+Delete"}));
    EXPECT_EQ(doccmd::FindCommand(id::NewLesson)->keys, (std::vector<std::string>{"Insert"}));
    EXPECT_FALSE(doccmd::Execute(id::Save, doc.data));  // the framework saves
    // An unknown id is not taken, unlike the disabled commands in the hidden-selection test, which
    // return true.
    EXPECT_FALSE(doccmd::Execute(57601, doc.data));
}
