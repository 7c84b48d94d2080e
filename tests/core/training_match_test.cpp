// The Match window's rules without the window: the board, pairing, try
// counters, verdicts, resolve, switched-off columns and the board size.
#include "training/MatchSession.h"
#include "lang/CodePage.h"
#include "tests/core/training_fixture.h"

using trainingtest::TrainingTest;

namespace {

// Each test drives one CMatchSession, and closes counts its close requests. Columns are indexed 0
// to 2 here, while the comments call them 1 to 3.
class MatchTest : public TrainingTest {
protected:
    CMatchSession match;
    int closes = 0;
    void SetUp() override {
        TrainingTest::SetUp();
        match.onCloseRequest = [this] { ++closes; };
    }
    void Open(int level) {
        Select(level);
        match.SetDocument(*doc);
    }
    // Position of the item of this entry in column c.
    int PositionOf(int c, const CEntry* e) const {
        const auto& items = match.GetColumn(c).items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].entry == e) return int(i);
        return -1;
    }
    void Pick(int c, const CEntry* e) { match.SelectInColumn(c, PositionOf(c, e)); }
    void PickAll(const CEntry* e) {
        for (int c = 0; c < 3; ++c)
            if (match.IsColumnOn(c)) Pick(c, e);
    }
    const CMatchSession::Row& RowOf(const CEntry* e) const {
        for (const auto& [k, r] : match.GetRows())
            if (r.entry == e) return r;
        // A default row stands in for an entry without a row, so a removed row shows up as a null
        // entry.
        static CMatchSession::Row none;
        return none;
    }
    void Deselect() {
        for (int c = 0; c < 3; ++c) match.SelectInColumn(c, -1);
    }
    // Needs at least one row, since begin() of an empty board must not be dereferenced.
    CEntry* AnyRowEntry() const { return match.GetRows().begin()->second.entry; }
};

TEST_F(MatchTest, TheBoardHoldsUpToTheMatchListSize) {
    Fill(1, 3);
    Open(1);
    EXPECT_EQ(match.GetRows().size(), 3u);
    // Three entries fill only three rows, leaving none in the source.
    EXPECT_EQ(match.GetTitle(), "Match: Verbs, Level 1 (0 left)");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(match.GetColumn(c).items.size(), 3u);
    CSelectable::DeselectAll();
    Fill(2, 25, "b");
    Select(2);
    match.SetDocument(*doc);
    // 25 entries are dealt 10 rows, leaving 15 in the source.
    EXPECT_EQ(match.GetRows().size(), 10u);
    EXPECT_EQ(match.GetTitle(), "Match: Verbs, Level 2 (15 left)");
    // Keys are the positions in column 1.
    for (const auto& [key, row] : match.GetRows()) EXPECT_EQ(match.GetColumn(0).items[key].entry, row.entry);
}

TEST_F(MatchTest, RightPicksAtTheFirstTryAllowKnownAndRefillTheRow) {
    Fill(2, 4);
    doc->SetMatchListSize(3);
    Open(2);
    CEntry* e = AnyRowEntry();
    Pick(0, e);
    // The colour stays 0 until all three columns have a selection.
    EXPECT_EQ(match.GetSelectionColor(), 0u);  // not all columns selected yet
    Pick(1, e);
    Pick(2, e);
    EXPECT_TRUE(match.ColumnsAgree());
    EXPECT_TRUE(match.CanDeclareKnown());
    EXPECT_EQ(match.GetSelectionColor(), CMatchSession::kKnown);
    EXPECT_TRUE(match.WantsButtonFocus());
    // Known moves the entry to stack 3, refills its row with the one entry left in the source, and
    // clears each column's selection.
    match.OnKnown();
    EXPECT_EQ(e->GetStack(), Stack(3));
    EXPECT_EQ(match.GetRows().size(), 3u);
    EXPECT_EQ(RowOf(e).entry, nullptr);
    EXPECT_EQ(match.GetTitle(), "Match: Verbs, Level 2 (0 left)");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(match.GetColumn(c).selection, -1);
}

TEST_F(MatchTest, AWrongPickSpoilsTheRowThatWasChosen) {
    Fill(1, 3);
    Open(1);
    auto it = match.GetRows().begin();
    CEntry* right = it->second.entry;
    CEntry* wrong = std::next(it)->second.entry;
    Pick(0, right);
    // Picking another row's item in column 1 counts a try on that row, the one chosen in the
    // column, not on the right one.
    Pick(1, wrong);
    Pick(2, right);
    EXPECT_FALSE(match.ColumnsAgree());
    EXPECT_EQ(match.GetSelectionColor(), CMatchSession::kDisagree);
    EXPECT_EQ(RowOf(wrong).tries[1], 1);
    Pick(1, right);
    EXPECT_TRUE(match.CanDeclareKnown());
    match.OnUnknown();
    EXPECT_EQ(right->GetUnknownCount(), 1);
    Pick(0, wrong);
    Pick(1, wrong);
    Pick(2, wrong);
    EXPECT_TRUE(match.ColumnsAgree());
    EXPECT_FALSE(match.CanDeclareKnown());  // column 2 was tried twice
    EXPECT_EQ(match.GetSelectionColor(), CMatchSession::kAgree);
    match.OnKnown();  // refused
    EXPECT_EQ(wrong->GetStack(), Stack(1));
    // Put Back leaves the entry at level 1 with no verdict counted. With nothing left to draw, its
    // row is removed, so one of three remains.
    match.OnPutBack();
    EXPECT_EQ(wrong->GetStack(), Stack(1));
    EXPECT_EQ(wrong->GetKnownCount() + wrong->GetUnknownCount(), 0);
    EXPECT_EQ(match.GetRows().size(), 1u);
}

TEST_F(MatchTest, EqualTextsAreInterchangeable) {
    Fill(1, 2);
    for (CEntry* e : Stack(1)->GetEntries()) e->SetAttr2("same");
    Open(1);
    auto it = match.GetRows().begin();
    CEntry* second = std::next(it)->second.entry;
    Pick(0, second);
    // Item 0 in column 1 has the same text as the second entry's item, so it agrees with the
    // second row whichever entry it belongs to.
    match.SelectInColumn(1, 0);  // either "same" item shows the second entry's text
    Pick(2, second);
    EXPECT_TRUE(match.ColumnsAgree());
    // The first row in key order holding the text is the one counted.
    EXPECT_EQ(it->second.tries[1], 1);
    EXPECT_FALSE(match.CanDeclareKnown());
}

TEST_F(MatchTest, ASwitchedOffColumnFollowsAndCountsOneTry) {
    Fill(1, 3);
    Open(1);
    match.ToggleColumn(0);
    CEntry* e = AnyRowEntry();
    Pick(1, e);
    Pick(2, e);
    // With column 0 off, its selection follows the row the other columns designate, and this
    // counts as a first try.
    EXPECT_EQ(match.GetColumn(0).items[match.GetColumn(0).selection].entry, e);
    EXPECT_TRUE(match.CanDeclareKnown());
    match.SelectInColumn(0, 1);  // nothing can be selected in it
    match.OnKnown();
    EXPECT_EQ(e->GetStack(), Stack(2));
}

TEST_F(MatchTest, WithEveryColumnOffNothingIsAllowed) {
    Fill(1, 2);
    Open(1);
    // With every column off there is nothing to pick, so Put Back and Known are both refused and
    // the board stays as it was.
    for (int c = 0; c < 3; ++c) match.ToggleColumn(c);
    for (int c = 0; c < 3; ++c) match.SelectInColumn(c, 0);
    EXPECT_FALSE(match.CanPutBack());
    EXPECT_FALSE(match.CanDeclareKnown());
    match.OnPutBack();
    EXPECT_EQ(match.GetRows().size(), 2u);
}

struct ResolveCase {
    const char* name;
    int pickedColumn;
    int tries[3];
};
class MatchResolve : public MatchTest, public ::testing::WithParamInterface<ResolveCase> {};

// Each case picks one item and resolves from its column. The table lists the tries the row then
// holds per column, and a resolved row agrees but cannot be declared known.
TEST_P(MatchResolve, CountsTheTriesOfTheDesignatedRow) {
    const ResolveCase& c = GetParam();
    Fill(1, 3);
    Open(1);
    CEntry* e = AnyRowEntry();
    Pick(c.pickedColumn, e);
    match.Resolve(c.pickedColumn);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RowOf(e).tries[i], c.tries[i]) << i;
    EXPECT_TRUE(match.ColumnsAgree());
    EXPECT_FALSE(match.CanDeclareKnown());
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchResolve,
                         ::testing::Values(ResolveCase{"FromColumn1", 0, {2, 1, 1}},
                                           ResolveCase{"FromColumn2", 1, {0, 3, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Resolve needs a selection in the given column; without one, no row gets a try.
TEST_F(MatchTest, ResolveWithoutASelectionDoesNothing) {
    Fill(1, 2);
    Open(1);
    match.Resolve(1);
    for (const auto& [k, r] : match.GetRows()) EXPECT_EQ(r.tries[0] + r.tries[1] + r.tries[2], 0);
}

TEST_F(MatchTest, TheBoardEmptiesAndTheWindowCloses) {
    Fill(1, 2);
    Open(1);
    // With the source empty, each Unknown removes its row, and the last one asks once to close.
    while (!match.GetRows().empty()) {
        CEntry* e = AnyRowEntry();
        PickAll(e);
        match.OnUnknown();
    }
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(match.IsEmpty());
}

TEST_F(MatchTest, OptionsGrowAndShrinkTheBoard) {
    Fill(1, 12);
    doc->SetMatchListSize(5);
    Open(1);
    // 12 entries on a board of 5 leave 7 in the source.
    EXPECT_EQ(match.GetTitle(), "Match: Verbs, Level 1 (7 left)");
    doc->SetMatchListSize(8);
    match.ApplyOptions();
    EXPECT_EQ(match.GetRows().size(), 8u);
    EXPECT_EQ(match.GetColumn(2).items.size(), 8u);
    // Shrinking from 8 to 7 rows gives the row at key 0 back to the source, which serves it first.
    CEntry* first = match.GetRows().at(0).entry;
    doc->SetMatchListSize(7);
    match.ApplyOptions();
    EXPECT_EQ(match.GetRows().size(), 7u);
    EXPECT_EQ(match.GetSource()->GetCurrent(), first);  // given back: served first
    doc->SetMatchListSize(-3);  // damaged: at least one row
    match.ApplyOptions();
    EXPECT_EQ(match.GetRows().size(), 1u);
}

TEST_F(MatchTest, EntriesDeletedMeanwhileLeaveTheBoard) {
    Fill(1, 2);
    Fill(2, 1, "b");
    Select(1);
    Select(2);
    match.SetDocument(*doc);
    ASSERT_EQ(match.GetRows().size(), 3u);
    Stack(1)->DeleteAllEntries();
    // More drops the rows whose entries were deleted, keeping the one from stack 2; emptying that
    // stack as well closes the window.
    match.OnMore();
    ASSERT_EQ(match.GetRows().size(), 1u);
    EXPECT_EQ(AnyRowEntry()->GetStack(), Stack(2));
    Stack(2)->DeleteAllEntries();
    match.OnMore();
    EXPECT_EQ(closes, 1);
}

TEST_F(MatchTest, AColumnEmptyInEveryEntryIsDealtSwitchedOff) {
    // A list of entries and translations without readings.
    std::vector<CEntry*> entries = Fill(1, 3);
    for (CEntry* e : entries) e->SetAttr2("");
    // The reading attribute is empty in all three entries, so column 1 is dealt switched off while
    // the others stay on.
    Open(1);
    EXPECT_TRUE(match.IsColumnOn(0));
    EXPECT_FALSE(match.IsColumnOn(1));
    EXPECT_TRUE(match.IsColumnOn(2));
    // Played with the two columns that show something.
    CEntry* e = AnyRowEntry();
    Pick(0, e);
    Pick(2, e);
    EXPECT_TRUE(match.CanDeclareKnown());
    match.OnKnown();
    EXPECT_EQ(e->GetStack(), Stack(2));
    // The toolbar switches it on again; the user then matches it too.
    match.ToggleColumn(1);
    EXPECT_TRUE(match.IsColumnOn(1));

    // Dealt again, it starts switched off again; a board with readings is
    // dealt with the column on.
    Fill(3, 2, "x");
    CSelectable::DeselectAll();
    Select(1);
    // Dealing the same stack again switches the column off despite the toggle. Stack 3's entries
    // have readings from Fill, so there it is on.
    match.SetDocument(*doc);
    EXPECT_FALSE(match.IsColumnOn(1));
    CSelectable::DeselectAll();
    Select(3);
    match.SetDocument(*doc);
    EXPECT_TRUE(match.IsColumnOn(1));
}

TEST_F(MatchTest, AColumnSwitchedOffLosesItsRedMark) {
    std::vector<CEntry*> entries = Fill(1, 3);
    Open(1);
    Pick(0, entries[0]);
    Pick(1, entries[1]);
    Pick(2, entries[0]);
    // Columns 0 and 2 designate entries[0] while column 1 points at entries[1], so the selection
    // shows disagreement.
    EXPECT_EQ(match.GetSelectionColor(), CMatchSession::kDisagree);
    match.ToggleColumn(1);
    // Column 2 now shows the row the others designate; they agree, each at
    // its first try.
    EXPECT_EQ(match.GetColumn(1).items[size_t(match.GetColumn(1).selection)].entry, entries[0]);
    EXPECT_EQ(match.GetSelectionColor(), CMatchSession::kKnown);
    EXPECT_TRUE(match.CanPutBack());
    // Still disagreeing columns keep their mark, the switched-off one does not.
    Pick(2, entries[2]);
    EXPECT_EQ(match.GetSelectionColor(0), CMatchSession::kDisagree);
    EXPECT_EQ(match.GetSelectionColor(1), 0u);
}

// Readings in Japanese: パース (83 70 ...) and ケース (83 50 ...) differ only in
// a second byte that is a letter. Resolve, the switched-off column and the
// colours take each entry's own reading.
TEST_F(MatchTest, JapaneseTextsThatDifferInALetterSecondByteAreNotTheSame) {
    // The readings below are stored converted to code page 932.
    doc->SetAttributeCharset(1, 128);
    auto entries = Fill(1, 2);
    entries[0]->SetAttr1("case");
    entries[0]->SetAttr2(Utf8ToCodePage("ケース", 932));
    entries[1]->SetAttr1("parse");
    entries[1]->SetAttr2(Utf8ToCodePage("パース", 932));
    // The second round deals the board again, so the checks also run on a new layout.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Open(1);
        for (CEntry* e : entries) {
            SCOPED_TRACE(e->GetAttr1());
            Deselect();
            Pick(0, e);
            // Resolving from column 0 must select, in column 1, an item with this entry's own
            // reading and not the other entry's.
            match.Resolve(0);
            const auto& col = match.GetColumn(1);
            ASSERT_GE(col.selection, 0);
            EXPECT_EQ(col.items[col.selection].entry->GetAttr2(), e->GetAttr2());
            EXPECT_TRUE(match.ColumnsAgree());
        }
        // Column 2 off: it follows the row column 1 designates.
        match.ToggleColumn(1);
        for (CEntry* e : entries) {
            SCOPED_TRACE(e->GetAttr1());
            Deselect();
            Pick(0, e);
            const auto& col = match.GetColumn(1);
            ASSERT_GE(col.selection, 0);
            EXPECT_EQ(col.items[col.selection].text, e->GetAttr2());
        }
        match.ToggleColumn(1);
        match.OnMore();
    }
}

}  // namespace
