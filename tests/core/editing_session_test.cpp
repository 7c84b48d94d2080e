/*
 * Drives a CEditSession over the model fixture to check how the Edit dialog's grid changes the
 * document: cell edits, inserted and removed rows, cut, copy and paste, duplicate and text search,
 * reordering and the Textpad text. Every TEST_F starts with Stack(3) holding the entries x, y and
 * z, and opens a session with Open, then steers it through the grid's selection and focus.
 * ScriptedTargets stands in for the dialog's questions: it answers the target-stack question from
 * a scripted list and records messages. Many checks compare the stored entries before and after
 * Commit or Close, because edits stay in the session until then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/EditSession.h"
#include "lang/CodePage.h"
#include "model_fixture.h"
#include "persist/ImportExportFilter.h"
#include "platform/Clipboard.h"

namespace {

// Answers the target-stack question in the order of answers, one per call; once the list is used
// up it cancels by returning null.
class ScriptedTargets : public IEditSessionUi {
public:
    std::vector<CStack*> answers;  // null: cancel
    bool makeDefault = false;
    int asked = 0;
    // The stack the session offered as preselected at each question, in asking order.
    std::vector<CStack*> preselections;
    std::vector<std::string> messages;
    CStack* ChooseTargetStack(CStack* preselected, bool& defaultStack) override {
        preselections.push_back(preselected);
        CStack* a = asked < int(answers.size()) ? answers[size_t(asked)] : nullptr;
        ++asked;
        // Set on every call, so the session sees the same default choice whichever answer it gets.
        defaultStack = makeDefault;
        return a;
    }
    void Message(const std::string& text, const std::string&) override { messages.push_back(text); }
};

class EditSessionTest : public modeltest::ModelTest {
protected:
    ScriptedTargets targets;
    std::unique_ptr<CEditSession> session;

    // The three entries are made alike, so each row shows the same test state in column 4 ("4 days
    // »2» «1«" as the later checks show).
    void SetUp() override {
        ModelTest::SetUp();
        for (const char* w : {"x", "y", "z"}) {
            CEntry* e = Make(w, 2, 1, 4);
            Stack(3)->InsertEntry(e, true);
        }
    }
    CEditSession& Open(CStack* stack) {
        // Assigning the unique_ptr replaces any earlier session; SetName and SetStack come before
        // Open.
        session = std::make_unique<CEditSession>(*doc, &targets);
        session->SetName(stack->GetDescription());
        session->SetStack(stack);
        session->Open();
        return *session;
    }
    // Clears first, so only this row is selected and the focus lies on it; commands such as
    // RemoveSelectedRows then act on it alone.
    void SelectOnly(int row) {
        session->Grid().ClearSelection();
        session->Grid().Select(row, true);
        session->Grid().SetFocusRow(row);
    }
};

TEST_F(EditSessionTest, TitleCountsRowsAndShowsModified) {
    CEditSession& s = Open(Stack(3));
    EXPECT_EQ(s.GetTitle(), "Edit: Verbs, Level 3 [3 entries]");
    EXPECT_EQ(s.Grid().GetText(0, 5), "Verbs");
    EXPECT_EQ(s.Grid().GetText(0, 6), "3 (neutral)");
    // A changed cell appends " *" to the title, and InsertNewRow then raises the count to 4
    // without clearing that mark.
    EXPECT_TRUE(s.SetCellText(0, 0, "w"));
    EXPECT_EQ(s.GetTitle(), "Edit: Verbs, Level 3 [3 entries] *");
    s.InsertNewRow();
    EXPECT_EQ(s.GetTitle(), "Edit: Verbs, Level 3 [4 entries] *");
}

TEST_F(EditSessionTest, CellEditsTouchTheDocumentOnlyAtTheCommit) {
    CEditSession& s = Open(Stack(3));
    CEntry* stored = Stack(3)->GetEntries()[0];
    // A refresh date moved by 1234 seconds from whatever Make gave, so the check after the commit
    // shows the exact value survives.
    const int64_t date = stored->GetRefreshDate() + 1234;
    stored->SetRefreshDate(date);
    EXPECT_FALSE(s.SetCellText(0, 0, "x")) << "unchanged text sets nothing";
    EXPECT_FALSE(s.IsModified());
    EXPECT_FALSE(s.SetCellText(0, 4, "0 days")) << "the test state is not edited in the grid";
    EXPECT_TRUE(s.SetCellText(0, 1, "ex"));
    EXPECT_EQ(stored->GetAttr2(), "");
    s.Commit(true);
    EXPECT_EQ(stored->GetAttr2(), "ex");
    EXPECT_EQ(stored->GetRefreshDate(), date) << "an edited row keeps its refresh date to the second";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(s.IsModified());
}

// An entry made with zeros has refresh date 0; editing its text keeps 0, and only SetTodaysDate
// gives it a date, the fixture's Noon().
TEST_F(EditSessionTest, NeverTestedEntryKeepsDateZeroUnlessSetToToday) {
    CEntry* fresh = Make("n", 0, 0);
    Stack(3)->InsertEntry(fresh, true);
    CEditSession& s = Open(Stack(3));
    int row = -1;
    for (int r = 0; r < s.GetRowCount(); ++r)
        if (s.Grid().GetText(r, 0) == "n") row = r;
    ASSERT_GE(row, 0);
    s.SetCellText(row, 1, "edited");
    s.Commit(true);
    EXPECT_EQ(fresh->GetRefreshDate(), 0);
    SelectOnly(row);
    s.SetTodaysDate();
    s.Commit(true);
    EXPECT_EQ(fresh->GetRefreshDate(), modeltest::Noon());
}

TEST_F(EditSessionTest, CancelDropsEverything) {
    CEditSession& s = Open(Stack(3));
    CEntry* first = Stack(3)->GetEntries()[0];
    s.SetCellText(0, 0, "changed");
    s.InsertNewRow();
    s.SetCellText(3, 0, "new");
    SelectOnly(1);
    s.RemoveSelectedRows();
    // Close(false) throws away the changed text, the new row and the removal alike.
    s.Close(false);
    EXPECT_EQ(Names(Stack(3)), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(first->GetAttr1(), "x");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditSessionTest, RemovedAndNewEntriesAreHandledAtTheCommit) {
    CEditSession& s = Open(Stack(3));
    SelectOnly(1);
    s.RemoveSelectedRows();
    // The count is still 3 here because the removal waits for the commit.
    EXPECT_EQ(Stack(3)->GetEntryCount(), 3) << "removed only at the commit";
    int row = s.InsertNewRow();
    s.SetCellText(row, 0, "new");
    // A row inserted and removed again before the commit never reaches the stack, so after
    // Close(true) the stack holds x, z and new: still 3.
    int dropped = s.InsertNewRow();
    s.SetCellText(dropped, 0, "gone");
    SelectOnly(dropped);
    s.RemoveSelectedRows();
    s.Close(true);
    EXPECT_EQ(Stack(3)->GetEntryCount(), 3);
    std::vector<std::string> names = Names(Stack(3));
    EXPECT_EQ(std::count(names.begin(), names.end(), "y"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "new"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "gone"), 0);
}

TEST_F(EditSessionTest, InsertFirstDropsAnEmptyFocusRow) {
    CEditSession& s = Open(Stack(3));
    s.InsertNewRow();
    EXPECT_EQ(s.GetRowCount(), 4);
    s.InsertNewRow();
    // The second insert first drops the empty focus row, so the count stays at 4 rather than
    // reaching 5.
    EXPECT_EQ(s.GetRowCount(), 4) << "the empty row went before the new one came";
    EXPECT_TRUE(s.IsModified());
}

TEST_F(EditSessionTest, AnEmptyFocusRowGoesAloneOnIdle) {
    CEditSession& s = Open(Stack(3));
    int row = s.InsertNewRow();
    s.Grid().Select(0, true);  // a stored row selected besides the empty one
    // With true (a cell being edited) nothing is dropped.
    EXPECT_FALSE(s.DropEmptyMarkRow(true)) << "not while a cell is edited";
    s.Grid().SetFocusRow(row);
    // With the empty row in focus only that row goes, though row 0 is selected too; row 0 keeps x
    // and the count returns to 3.
    EXPECT_TRUE(s.DropEmptyMarkRow(false));
    EXPECT_EQ(s.GetRowCount(), 3);
    EXPECT_EQ(s.Grid().GetText(0, 0), "x");
    s.Grid().SetFocusRow(0);
    EXPECT_FALSE(s.DropEmptyMarkRow(false));
}

TEST_F(EditSessionTest, SeveralStacksAskForTheTargetUntilDefault) {
    Stack(1)->InsertEntry(Make("a", 0, 0), true);
    // A stack holding the entries of stacks 1 and 3, so a new row has no single stack to go to and
    // the session must ask.
    CStack temp(true);
    temp.SetLesson(lesson);
    for (CStack* st : {Stack(1), Stack(3)})
        temp.GetEntries().insert(temp.GetEntries().end(), st->GetEntries().begin(), st->GetEntries().end());
    CEditSession& s = Open(&temp);
    targets.answers = {Stack(2), nullptr, Stack(5)};
    EXPECT_GE(s.AddNewRow({"p"}), 0);
    EXPECT_EQ(s.AddNewRow({"q"}), -1) << "cancelled question inserts nothing";
    EXPECT_GE(s.AddNewRow({"r"}), 0);
    // The first question offers nothing, the second offers Stack(2), the stack chosen last; after
    // the cancelled second question the third offers nothing again.
    EXPECT_EQ(targets.preselections, (std::vector<CStack*>{nullptr, Stack(2), nullptr}));

    targets.answers = {Stack(4)};
    targets.asked = 0;
    // With makeDefault the first answer, Stack(4), is kept for the following rows, so "t" is
    // placed without a second question.
    targets.makeDefault = true;
    s.AddNewRow({"s"});
    s.AddNewRow({"t"});
    EXPECT_EQ(targets.asked, 1) << "default stack spares the question";
    s.Close(true);
    // Empties temp's list after the session is closed; the checks below read stacks 2, 4 and 5.
    temp.GetEntries().clear();
    EXPECT_EQ(Names(Stack(2)), std::vector<std::string>{"p"});
    EXPECT_EQ(Names(Stack(5)), std::vector<std::string>{"r"});
    EXPECT_EQ(Stack(4)->GetEntryCount(), 2);
}

TEST_F(EditSessionTest, CutAndPasteMakeNewRowsWithNewIds) {
    CEditSession& s = Open(Stack(3));
    MemoryClipboard clip;
    for (int r = 0; r < 3; ++r) s.Grid().Select(r, true);
    s.Grid().SetFocusRow(0);
    // failSet makes writing to the clipboard fail; the cut must then leave every row in place.
    clip.failSet = true;
    EXPECT_FALSE(s.CutSelection(clip));
    EXPECT_EQ(s.GetRowCount(), 3) << "a failed copy removes nothing";
    clip.failSet = false;
    ASSERT_TRUE(s.CutSelection(clip));
    EXPECT_EQ(s.GetRowCount(), 0);
    ASSERT_TRUE(clip.data.entryRecords);
    EXPECT_EQ(s.PasteRecords(*clip.data.entryRecords), 3);
    std::vector<int> ids;
    // GetOrder serves as the id: each pasted row's must differ from every stored entry's.
    for (int r = 0; r < 3; ++r) ids.push_back(s.GetRowEntry(r)->GetOrder());
    for (CEntry* e : Stack(3)->GetEntries())
        for (int id : ids) EXPECT_NE(id, e->GetOrder());
    EXPECT_EQ(s.Grid().GetText(2, 4), "4 days   \xBB" "2\xBB   \xAB" "1\xAB");
    std::string error;
    // Five bytes are not a whole record, so nothing is pasted and the error text is filled.
    EXPECT_EQ(s.PasteRecords(clip.data.entryRecords->substr(0, 5), &error), 0);
    EXPECT_FALSE(error.empty());
}

TEST_F(EditSessionTest, PasteKeepsTheRowsReadBeforeABadRecord) {
    CEditSession& s = Open(Stack(3));
    MemoryClipboard clip;
    for (int r = 0; r < 3; ++r) s.Grid().Select(r, true);
    ASSERT_TRUE(s.CopySelection(clip));
    ASSERT_TRUE(clip.data.entryRecords);
    const std::string records = *clip.data.entryRecords;
    // Two whole records, then the third cut short.
    const std::string first = EntryRecord(*s.GetRowEntry(0)), second = EntryRecord(*s.GetRowEntry(1));
    ASSERT_EQ(records.compare(0, first.size() + second.size(), first + second), 0);
    std::string error;
    // Two whole records plus 5 bytes of the third: the first two are kept as rows 3 and 4, copies
    // of rows 0 and 1, and the error is reported.
    EXPECT_EQ(s.PasteRecords(records.substr(0, first.size() + second.size() + 5), &error), 2);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.GetRowCount(), 5);
    EXPECT_EQ(s.Grid().GetText(3, 0), s.Grid().GetText(0, 0));
    EXPECT_EQ(s.Grid().GetText(4, 0), s.Grid().GetText(1, 0));
}

// A second x with zero counters, so the pair differs only in its test data; both land in rows 0
// and 1.
TEST_F(EditSessionTest, FindDuplicatesWalksThePairs) {
    Stack(3)->InsertEntry(Make("x", 0, 0), true);
    CEditSession& s = Open(Stack(3));
    s.FindDuplicates();
    EXPECT_EQ(s.Grid().GetText(0, 0), "x");
    EXPECT_EQ(s.Grid().GetText(1, 0), "x");
    EXPECT_EQ(s.Grid().GetSelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(s.Grid().GetFocusRow(), 0);
    // With a single pair, searching again wraps to it, and no message is shown.
    s.FindDuplicates();
    EXPECT_EQ(s.Grid().GetFocusRow(), 0) << "wraps to the same pair";
    EXPECT_TRUE(targets.messages.empty());

    // Each Open replaces the session; Stack(2) with a and b has no duplicates and yields the one
    // message.
    CEditSession& t = Open(Stack(1));
    (void)t;
    Stack(2)->InsertEntry(Make("a", 0, 0), true);
    Stack(2)->InsertEntry(Make("b", 0, 0), true);
    Open(Stack(2)).FindDuplicates();
    EXPECT_EQ(targets.messages, std::vector<std::string>{"No duplicates found."});
}

// Row 0 column 2 holds "zz", found first; the flag from the top is cleared after a hit so the next
// search goes on from there.
TEST_F(EditSessionTest, SearchContinuesAndIsCaseSensitive) {
    CEditSession& s = Open(Stack(3));
    s.SetCellText(0, 2, "zz");
    s.SetSearchFromTop(true);
    EXPECT_TRUE(s.Search("z"));
    EXPECT_EQ(s.Grid().GetFocusRow(), 0);
    EXPECT_EQ(s.Grid().GetFocusColumn(), 2);
    EXPECT_FALSE(s.SearchFromTop());
    EXPECT_TRUE(s.Search("z"));
    // The next hit is z's row 2 at column 0, not the second z of "zz": the search moves on by
    // cell.
    EXPECT_EQ(s.Grid().GetFocusRow(), 2);
    EXPECT_EQ(s.Grid().GetFocusColumn(), 0);
    // No further cell matches, so the search fails and sets the flag from the top again, where z
    // in row 0 is found.
    EXPECT_FALSE(s.Search("z"));
    EXPECT_TRUE(s.SearchFromTop());
    EXPECT_TRUE(s.Search("z"));
    EXPECT_EQ(s.Grid().GetFocusRow(), 0);
    // "X" finds nothing: the stored text is lower-case x.
    EXPECT_FALSE(s.SearchText("X", true));
}

TEST_F(EditSessionTest, MoveUpKeepsIdsInPlaceAndCommitStoresTheOrder) {
    CEditSession& s = Open(Stack(3));
    SelectOnly(0);
    EXPECT_FALSE(s.CanMoveUp());
    SelectOnly(2);
    ASSERT_TRUE(s.CanMoveUp());
    EXPECT_FALSE(s.CanMoveDown());
    // Ids belong to row positions: after MoveUp z sits in row 1 with row 1's id, and y in row 2
    // with row 2's.
    const int id0 = s.GetRowEntry(1)->GetOrder(), id1 = s.GetRowEntry(2)->GetOrder();
    s.MoveUp();
    EXPECT_EQ(s.Grid().GetText(1, 0), "z");
    EXPECT_EQ(s.GetRowEntry(1)->GetOrder(), id0);
    EXPECT_EQ(s.GetRowEntry(2)->GetOrder(), id1);
    EXPECT_EQ(s.Grid().GetFocusRow(), 1);
    EXPECT_TRUE(s.Grid().IsSelected(1));

    // Once sorted, moving is disabled until ShowDefinedOrder restores the stored order.
    s.Grid().SortByColumn(0, 1, true);  // z y x
    EXPECT_FALSE(s.CanMoveUp());
    EXPECT_TRUE(s.CanDefineOrder());
    s.ShowDefinedOrder();
    EXPECT_FALSE(s.CanDefineOrder());
    s.Close(true);
    doc->Refresh(false, false);
    std::vector<CEntry*> all = Stack(3)->GetEntries();
    std::sort(all.begin(), all.end(), [](CEntry* a, CEntry* b) { return a->GetOrder() < b->GetOrder(); });
    // Sorted by order after the commit, z is second, where MoveUp put it.
    EXPECT_EQ(all[1]->GetAttr1(), "z");
}

// ResetCounters sets both counters of row 0 to 0 in the grid, and after the commit only the first
// entry's known count is 0; the second keeps 2.
TEST_F(EditSessionTest, TestStateCommandsChangeSelectedRows) {
    CEditSession& s = Open(Stack(3));
    SelectOnly(0);
    s.ResetCounters();
    EXPECT_EQ(s.Grid().GetText(0, 4), "4 days   \xBB" "0\xBB   \xAB" "0\xAB");
    s.Commit(true);
    EXPECT_EQ(Stack(3)->GetEntries()[0]->GetKnownCount(), 0);
    EXPECT_EQ(Stack(3)->GetEntries()[1]->GetKnownCount(), 2);
}

TEST_F(EditSessionTest, TextpadJoinsTheSelectedRows) {
    CEditSession& s = Open(Stack(3));
    s.SetCellText(0, 1, "r");
    s.SetCellText(0, 2, "m");
    s.Grid().Select(0, true);
    s.Grid().Select(1, true);
    // Rows are joined by CR LF as "attr1 [attr2] attr3"; row 1's empty attributes still leave the
    // brackets and the space.
    EXPECT_EQ(s.TextpadText(), "x [r] m\r\ny [] ");
}

// The Textpad's line joins columns of several code pages: each is read in its
// own attribute's code page (the line is UTF-8).
TEST_F(EditSessionTest, TextpadReadsEachColumnInItsAttributesCodePage) {
    // Windows charset numbers: 128 reads as code page 932, 134 as 936, 0 as 1252, as the texts set
    // below use.
    doc->SetAttributeCharset(0, 128);  // Japanese
    doc->SetAttributeCharset(1, 134);  // Chinese simplified
    doc->SetAttributeCharset(2, 0);    // Western
    CEditSession& s = Open(Stack(3));
    s.SetCellText(0, 0, Utf8ToCodePage("食べる", 932));
    s.SetCellText(0, 1, Utf8ToCodePage("吃", 936));
    s.SetCellText(0, 2, Utf8ToCodePage("essen ä", 1252));
    SelectOnly(0);
    EXPECT_EQ(s.TextpadText(), "食べる [吃] essen ä");
}

}  // namespace

// The cases give each code page a pair of images, the second for a recording row; 1252 and 65001
// both take image 0.
TEST(EditSessionRows, RowImageByCodePageAndRecording) {
    struct Case {
        int codePage;
        bool recording;
        int image;
    } cases[] = {{1252, false, 0}, {0, true, 1},    {936, false, 2}, {950, true, 3},
                 {932, false, 4},  {932, true, 5}, {949, false, 6}, {949, true, 7}, {65001, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CEditSession::RowImageIndex(c.codePage, c.recording), c.image) << c.codePage << " " << c.recording;
}

// The Edit dialog's copy and paste read "^^" in each attribute's code page: a
// Shift-JIS text whose last character ends in a caret comes back whole.
TEST_F(EditSessionTest, PasteKeepsShiftJisTextsEndingInACaret) {
    // Every attribute is Shift-JIS, so both attributes are read in code page 932.
    for (int i = 0; i < 4; ++i) doc->SetAttributeCharset(i, 128);
    const std::string unn = Utf8ToCodePage("運", 932), data = Utf8ToCodePage("データ", 932);
    CEntry* e = Make("w", 0, 0, 0);
    // The kanji's second Shift-JIS byte is a caret byte, so the attribute ends in two caret bytes
    // in a row.
    e->SetAttr1(unn + "^");
    e->SetAttr2(data + "\r\n(data)");
    Stack(2)->InsertEntry(e, true);
    CEditSession& s = Open(Stack(2));
    MemoryClipboard clip;
    // The second pass copies the row pasted by the first, so the text must come back whole twice
    // over.
    for (int pass = 0; pass < 2; ++pass) {
        SelectOnly(s.GetRowCount() - 1);
        ASSERT_TRUE(s.CopySelection(clip));
        EXPECT_EQ(s.PasteRecords(*clip.data.entryRecords), 1);
        const CEntry* pasted = s.GetRowEntry(s.GetRowCount() - 1);
        EXPECT_EQ(pasted->GetAttr1(), unn + "^") << pass;
        EXPECT_EQ(pasted->GetAttr2(), data + "\r\n(data)") << pass;
    }
}
