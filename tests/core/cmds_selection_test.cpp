/*
 * Tests the commands that act on the selected stacks, using a document with lessons A and B and
 * the clipboard, host and ui recorders of CmdsTest. Each test fills stacks with Doc::Fill, selects
 * them through their buttons and calls one selcmd function. It then checks the clipboard text, the
 * windows the host opened, edited or printed, the message boxes and the document's modified flag.
 * The selection is cleared through CSelectable and is not tied to one document, so cut and shuffle
 * change the document that owns the selected stacks rather than the one passed in. Export is
 * checked with language tools that throw on any text holding 'bad'.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "cmds_fixture.h"
#include "commands/SelectionCommands.h"
#include "persist/ImportExportFilter.h"
#include "tests/support/TestServices.h"

using namespace cmdstest;

namespace {
// Each test gets a document with lessons A and B added in that order. doc.Stack(lesson, level)
// counts lessons from 0 and levels as they are numbered, so Stack(0, 1) is A, Level 1.
class CmdsSelection : public CmdsTest {
protected:
    Doc doc;
    CLesson* a = doc.AddLesson("A");
    CLesson* b = doc.AddLesson("B");

    // Selecting adds to the current selection, and the copy, edit and listing tests rely on the
    // order of selection being kept.
    void SelectStacks(std::initializer_list<CStack*> stacks) {
        for (CStack* s : stacks) s->GetButton().Select();
    }
};
}  // namespace

TEST_F(CmdsSelection, CopyFollowsSelectionOrder) {
    doc.Fill(doc.Stack(0, 1), 2, "first");
    doc.Fill(doc.Stack(0, 2), 1, "second");
    // Stack 2 is selected first, so its entry comes before those of stack 1 in the copied text.
    SelectStacks({doc.Stack(0, 2), doc.Stack(0, 1)});
    ASSERT_TRUE(selcmd::CopySelection(doc.data));
    std::vector<std::unique_ptr<CEntry>> back;
    // Reads back the record text placed on the recording clipboard.
    ASSERT_TRUE(ReadEntryRecords(*clipboard->data.entryRecords, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->GetAttr1(), "second1");
    EXPECT_EQ(back[1]->GetAttr1(), "first1");
    EXPECT_EQ(back[2]->GetAttr1(), "first2");

    CSelectable::DeselectAll();
    ASSERT_TRUE(selcmd::CopySelection(doc.data));  // empty selection: an empty text
    EXPECT_EQ(*clipboard->data.entryRecords, "");
}

TEST_F(CmdsSelection, CutDeletesOnlyAfterTheCopy) {
    doc.Fill(doc.Stack(0, 1), 2, "x");
    doc.Fill(doc.Stack(1, 3), 1, "y");
    SelectStacks({doc.Stack(0, 1), doc.Stack(1, 3)});
    // The clipboard now refuses the copy. The cut must then leave every entry in place, leave the
    // document unmodified and show no box of its own.
    clipboard->failSet = true;
    selcmd::CutSelection(doc.data);
    EXPECT_EQ(doc.data.GetEntryCount(), 3);
    EXPECT_FALSE(doc.host.modified);
    EXPECT_TRUE(ui->boxes.empty());

    // The copy command, unlike the plain cut, reports the failure in a box.
    selcmd::CopySelectionCommand(doc.data);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Copy failed!");

    clipboard->failSet = false;
    selcmd::CutSelection(doc.data);
    EXPECT_EQ(doc.data.GetEntryCount(), 0);
    EXPECT_TRUE(doc.host.modified);
}

TEST_F(CmdsSelection, CommandsActOnTheDocumentThatOwnsTheSelection) {
    Doc other("other.mrm");
    other.AddLesson("O");
    doc.Fill(doc.Stack(0, 1), 2, "x");
    SelectStacks({doc.Stack(0, 1)});
    // Called through the other document (the active one), the cut and the
    // shuffle change and mark the document whose stacks are selected.
    selcmd::ShuffleSelection(other.data);
    EXPECT_TRUE(doc.host.modified);
    EXPECT_FALSE(other.host.modified);
    // The flag is cleared so that the cut's own marking can be seen.
    doc.host.modified = false;
    selcmd::CutSelection(other.data);
    EXPECT_TRUE(doc.host.modified);
    EXPECT_FALSE(other.host.modified);
    EXPECT_EQ(doc.data.GetEntryCount(), 0);

    // A document without lessons refuses the training and Edit forms.
    Doc empty("empty.mrm");
    CSelectable::DeselectAll();
    EXPECT_EQ(selcmd::LearnSelection(empty.data), 0);
    selcmd::EditSelection(empty.data);
    EXPECT_TRUE(host->opened.empty());
    EXPECT_TRUE(host->edits.empty());
}

TEST_F(CmdsSelection, ResetLessonsResetsOnlyWholeLessons) {
    auto ea = doc.Fill(doc.Stack(0, 5), 2, "a");
    auto eb = doc.Fill(doc.Stack(1, 5), 2, "b");
    for (CEntry* e : ea) e->SetKnownCount(3);
    for (CEntry* e : eb) e->SetKnownCount(3);
    // Every stack of lesson A is selected, making A a whole lesson; only three stacks of B are
    // selected.
    for (CStack* s : a->GetStacks()) s->GetButton().Select();
    SelectStacks({doc.Stack(1, 1), doc.Stack(1, 2), doc.Stack(1, 5)});

    // The first question is answered No, so nothing is reset and the call returns 0.
    ui->answers = {ui::IdNo};
    EXPECT_EQ(selcmd::ResetSelectedLessons(doc.data), 0);
    EXPECT_EQ(doc.Stack(0, 5)->GetEntryCount(), 2);

    EXPECT_EQ(selcmd::ResetSelectedLessons(doc.data), 1);  // default answer Yes
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].caption, "Reset all selected lessons");
    EXPECT_EQ(ui->boxes[1].text,
              "This will reset all test counters and\nmove all entries to their default location.\n\nProceed?");
    EXPECT_EQ(ui->boxes[1].buttons, ui::YesNo);
    EXPECT_EQ(ui->boxes[1].icon, ui::Question);
    EXPECT_EQ(doc.Stack(0, 5)->GetEntryCount(), 0);
    EXPECT_EQ(doc.Stack(0, 3)->GetEntryCount(), 2);  // default level without Leitner
    for (CEntry* e : doc.Stack(0, 3)->GetEntries()) EXPECT_EQ(e->GetKnownCount(), 0);
    // B was only partly selected, so its entries stay on level 5 with their counts.
    EXPECT_EQ(doc.Stack(1, 5)->GetEntryCount(), 2);
    for (CEntry* e : eb) EXPECT_EQ(e->GetKnownCount(), 3);
    EXPECT_TRUE(doc.host.modified);
}

TEST_F(CmdsSelection, EditShowsAllSelectedEntriesAndDeletesNothing) {
    doc.Fill(doc.Stack(0, 1), 2, "a");
    doc.Fill(doc.Stack(1, 4), 1, "b");
    SelectStacks({doc.Stack(1, 4), doc.Stack(0, 1)});
    selcmd::EditSelection(doc.data);
    ASSERT_EQ(host->edits.size(), 1u);
    EXPECT_EQ(host->edits[0].name, "Edit selected stacks");
    EXPECT_EQ(host->edits[0].parent, nullptr);
    ASSERT_EQ(host->edits[0].entriesShown.size(), 3u);
    // Entries are shown in selection order, so the entry of B's stack, which was selected first,
    // comes first.
    EXPECT_EQ(host->edits[0].entriesShown[0]->GetAttr1(), "b1");
    EXPECT_EQ(host->edits[0].entriesShown[0]->GetStack(), doc.Stack(1, 4));  // owner unchanged
    // The form only shows the entries; the document still holds all three in their stacks.
    EXPECT_EQ(doc.data.GetEntryCount(), 3);
    EXPECT_EQ(Attr1s(doc.Stack(0, 1)), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(CmdsSelection, TrainingOpenersNeedEntries) {
    SelectStacks({doc.Stack(0, 1)});
    // The only selected stack is empty, so there is nothing to learn: no window opens and 0 is
    // returned.
    EXPECT_EQ(selcmd::LearnSelection(doc.data), 0);
    doc.Fill(doc.Stack(1, 1), 1, "x");
    // The empty stack stays selected; the one filled stack is enough for both windows to open.
    SelectStacks({doc.Stack(1, 1)});
    EXPECT_EQ(selcmd::TestSelection(doc.data), 1);
    EXPECT_EQ(selcmd::MatchSelection(doc.data), 1);
    // Only the two successful openers reached the host.
    ASSERT_EQ(host->opened.size(), 2u);
    EXPECT_EQ(host->opened[0].which, TrainingWindow::Test);
    EXPECT_EQ(host->opened[1].which, TrainingWindow::Match);
}

TEST_F(CmdsSelection, ListingHasOneHeadingPerFilledStack) {
    doc.Fill(doc.Stack(0, 1), 2, "a");
    doc.Fill(doc.Stack(1, 2), 1, "b");
    // Stack (0, 4) is selected but empty, so it gets no heading.
    SelectStacks({doc.Stack(0, 1), doc.Stack(0, 4), doc.Stack(1, 2)});
    selcmd::PrintSelectionAsList(doc.data);
    selcmd::PrintSelectionAsCards(doc.data);
    ASSERT_EQ(host->printed.size(), 2u);
    EXPECT_EQ(host->printed[0].title, "complete listing of several stacks");
    EXPECT_EQ(host->printed[0].subtitle, "");
    // Kind 1 marks a heading line and 0 an entry line; each heading names the file, the lesson and
    // the level.
    EXPECT_EQ(host->printed[0].kinds, (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_EQ(host->printed[0].firstAttrs,
              (std::vector<std::string>{"words.mrm, A, Level 1", "a1", "a2", "words.mrm, B, Level 2", "b1"}));
    EXPECT_EQ(host->printed[1].mode, printmode::kFlashcards);
    // The flashcard print holds the three entries and no headings.
    EXPECT_EQ(host->printed[1].kinds, (std::vector<int>{0, 0, 0}));
}

TEST_F(CmdsSelection, StatisticsOfTheSelectedStacksOnly) {
    auto e1 = doc.Fill(doc.Stack(0, 1), 1, "a");
    auto e2 = doc.Fill(doc.Stack(1, 2), 2, "b");
    auto far = doc.Fill(doc.Stack(1, 3), 1, "c");
    e2[0]->SetRefreshDate(kNow - 3 * kDay);
    e2[1]->SetRefreshDate(kNow - 40 * kDay);
    far[0]->SetRefreshDate(kNow - 400 * kDay);  // not selected
    SelectStacks({doc.Stack(0, 1)});
    // Never tested: today and 0 days.
    EXPECT_EQ(selcmd::GetSelectionStatisticsText(),
              "Entries:\t1\nNewest:\t10.03.2026 (0 days)\nOldest:\t10.03.2026 (0 days)\n");
    // Selecting adds to the selection, so stack (0, 1) still counts alongside (1, 2) and the empty
    // (0, 5), giving three entries. The oldest is the one refreshed 40 days back.
    SelectStacks({doc.Stack(1, 2), doc.Stack(0, 5)});
    EXPECT_EQ(selcmd::GetSelectionStatisticsText(),
              "Entries:\t3\nNewest:\t10.03.2026 (0 days)\nOldest:\t29.01.2026 (40 days)\n");
    selcmd::ShowSelectionStatistics(doc.data);
    CSelectable::DeselectAll();
    // With nothing selected, the box says there are no entries under the same caption.
    selcmd::ShowSelectionStatistics(doc.data);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[0].caption, "Statistics of selected stacks");
    EXPECT_EQ(ui->boxes[1].text, "No entries.");
    EXPECT_EQ(ui->boxes[1].caption, "Statistics of selected stacks");
    (void)e1;
}

TEST_F(CmdsSelection, ShuffleMarksModifiedWithoutRenumbering) {
    auto made = doc.Fill(doc.Stack(0, 1), 4, "a");
    std::vector<int> ids;
    for (CEntry* e : made) ids.push_back(e->GetId());
    SelectStacks({doc.Stack(0, 1)});
    // Supplies scripted values in place of random numbers for the shuffle.
    ScopedRandom<> rnd(std::vector<int>{0, 0, 0});
    selcmd::ShuffleSelection(doc.data);
    EXPECT_TRUE(doc.host.modified);
    // Each entry keeps its id, so the shuffle reorders entries without renumbering them.
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->GetId(), ids[i]);
}

TEST_F(CmdsSelection, TestStateOfTheSelection) {
    auto e = doc.Fill(doc.Stack(0, 2), 1, "a");
    auto f = doc.Fill(doc.Stack(1, 2), 1, "b");
    e[0]->SetKnownCount(2);
    f[0]->SetKnownCount(2);
    e[0]->SetRefreshDate(kNow - 9 * kDay);
    SelectStacks({doc.Stack(0, 2)});
    // Only stack (0, 2) is selected, so B's entry with the same known count is left alone.
    selcmd::ResetSelectionTestCounters(doc.data);
    selcmd::SetSelectionToTodaysDate(doc.data);
    EXPECT_EQ(e[0]->GetKnownCount(), 0);
    EXPECT_EQ(e[0]->GetDaysSinceRefresh(), 0);
    EXPECT_EQ(f[0]->GetKnownCount(), 2);
    EXPECT_TRUE(doc.host.modified);
}

namespace {
// Language tools whose export conversion refuses any line holding "bad".
class RefusingExportTools : public CLanguageTools {
public:
    // Throws for any text holding 'bad' and otherwise returns 0 without touching the text.
    int ConvertExportedText(std::string& text, int) const override {
        if (text.find("bad") != std::string::npos) throw ImportExportFilterException("This line cannot be exported.");
        return 0;
    }
};
}  // namespace

// A stack the filter fails on is reported with its name; what it wrote
// before stays and the next stack is exported all the same.
TEST_F(CmdsSelection, ExportGoesOnWithTheNextStackAfterAFilterFailure) {
    // Installs the refusing tools for the export in this test.
    SetLanguageTools(std::make_shared<RefusingExportTools>());
    doc.Fill(doc.Stack(0, 1), 3, "w");
    doc.Stack(0, 1)->GetEntries()[1]->SetAttr1("bad");
    doc.Fill(doc.Stack(1, 2), 2, "n");
    SelectStacks({doc.Stack(0, 1), doc.Stack(1, 2)});
    const std::string path = ::testing::TempDir() + "/export_" + std::to_string(::getpid()) + ".txt";
    // Answers the save dialog with the temporary path.
    ui->fileAnswers.push_back({true, {path}, 1});
    selcmd::ExportSelection(doc.data);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
    // The message ends with the lesson and level of the stack that failed.
    EXPECT_EQ(ui->boxes[0].text, "This line cannot be exported.\n\nA, Level 1");
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // w3 comes after the failing entry and is missing from the file: the failure ends that stack,
    // and the export resumes with the next stack.
    EXPECT_EQ(written, "w1\t\ttw1\t\r\nn1\t\ttn1\t\r\nn2\t\ttn2\t\r\n");
    std::remove(path.c_str());
}

// The selection's export writes a TAB inside a text as a blank, so each line
// keeps its four fields, and says once, after the file is written, how many
// texts of all the stacks held one; a line the filter fails on is not
// written and not counted.
TEST_F(CmdsSelection, ExportSaysOnceHowManyTextsHeldATab) {
    SetLanguageTools(std::make_shared<RefusingExportTools>());
    auto first = doc.Fill(doc.Stack(0, 1), 2, "w");
    first[0]->SetAttr2("a\tb");
    first[1]->SetAttr2("bad\tline");
    auto second = doc.Fill(doc.Stack(1, 2), 1, "n");
    second[0]->SetAttr2("\tc");
    second[0]->SetAttr4("d\t");
    SelectStacks({doc.Stack(0, 1), doc.Stack(1, 2)});
    const std::string path = ::testing::TempDir() + "/export_tabs_" + std::to_string(::getpid()) + ".txt";
    ui->fileAnswers.push_back({true, {path}, 1});
    selcmd::ExportSelection(doc.data);
    // Two boxes are shown: the filter failure first, then the TAB count once the file is written.
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
    EXPECT_EQ(ui->boxes[1].caption, "Export");
    // The three counted texts are 'a\tb' and the two texts of n1; 'bad\tline' sits on the refused
    // line and is not counted.
    EXPECT_EQ(ui->boxes[1].text, "3 texts held a TAB; the file has a blank in place of each.");
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // Each TAB became one blank, giving 'a b', ' c' and 'd '.
    EXPECT_EQ(written, "w1\ta b\ttw1\t\r\nn1\t c\ttn1\td \r\n");
    std::remove(path.c_str());
}
