// The entry source of the training windows: gathering the selected stacks,
// serving, giving back, verdicts through the learning rule and their undo.
#include <algorithm>

#include "training/EntrySource.h"
#include "tests/core/training_fixture.h"

using trainingtest::TrainingTest;

namespace {

// Only a draining helper is added to the shared fixture; each test selects its stacks first and
// then builds a CSelectedStacksSource over the document.
class EntrySourceTest : public TrainingTest {
protected:
    // Serves every entry, returns their attribute-1 texts in serving order.
    static std::vector<std::string> Drain(CEntrySource& src) {
        std::vector<std::string> out;
        // The loop stops at the first null from GetCurrent or Next, so an entry given back while
        // draining would be collected a second time.
        for (CEntry* e = src.GetCurrent(); e; e = src.Next()) out.push_back(e->GetAttr1());
        return out;
    }
};

TEST_F(EntrySourceTest, GathersEverySelectedEntryOnce) {
    Fill(1, 3, "a");
    Fill(2, 2, "b");
    Fill(4, 1, "x");  // not selected
    Select(1);
    Select(2);
    CSelectedStacksSource src(*doc);
    // Three level-1 entries plus two level-2 entries make 5; the level-4 entry is left out because
    // its stack was never selected.
    EXPECT_EQ(src.GetCount(), 5);
    EXPECT_EQ(src.GetName(), "Multiple selection");
    auto served = Drain(src);
    // Serving order depends on the shuffle, so only the set of texts is compared.
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2"}));
    // Serving lowers the source's count but takes nothing out of the stacks, as the next two
    // checks show.
    EXPECT_EQ(src.GetCount(), 0);
    EXPECT_EQ(src.GetCurrent(), nullptr);
    // The entries stay in their stacks.
    EXPECT_EQ(Stack(1)->GetEntryCount(), 3);
    EXPECT_EQ(Stack(2)->GetEntryCount(), 2);
}

TEST_F(EntrySourceTest, SortsByTheCurrentColourModeAfterShuffling) {
    UseFailureCount();
    // The failure counts are 1, 3 and 2 in insertion order; in failure-count mode the largest is
    // served first, giving 3, 2, 1.
    Stack(1)->InsertEntry(Make("one", 1, 1), true);
    Stack(1)->InsertEntry(Make("three", 1, 3), true);
    Stack(1)->InsertEntry(Make("two", 1, 2), true);
    Select(1);
    CSelectedStacksSource src(*doc);
    EXPECT_EQ(Drain(src), (std::vector<std::string>{"three", "two", "one"}));
}

TEST_F(EntrySourceTest, NameIsTheSingleStacksDescriptionAndStaysWhenItEmpties) {
    Fill(1, 1);
    Select(1);
    CSelectedStacksSource src(*doc);
    EXPECT_EQ(src.GetName(), "Verbs, Level 1");
    // The verdict moves the only entry up to level 2 and empties level 1, yet the name fixed at
    // the start does not change.
    src.DeclareKnown(src.GetCurrent());
    EXPECT_EQ(Stack(1)->GetEntryCount(), 0);
    EXPECT_EQ(src.GetName(), "Verbs, Level 1");
}

TEST_F(EntrySourceTest, EmptySelectionGivesNothingToServe) {
    Fill(1, 2);
    CSelectedStacksSource src(*doc);
    EXPECT_EQ(src.GetCount(), 0);
    EXPECT_EQ(src.GetCurrent(), nullptr);
    EXPECT_FALSE(src.CanUndo());
    EXPECT_EQ(src.Undo(), nullptr);
    // With no entry to colour, the source answers white.
    EXPECT_EQ(src.GetEntryColor(nullptr), 0xFFFFFFu);
}

TEST_F(EntrySourceTest, GivenBackEntriesComeFirstNewestFirst) {
    auto e = Fill(1, 3);
    Select(1);
    CSelectedStacksSource src(*doc);
    CEntry* first = src.GetCurrent();
    CEntry* second = src.Next();
    src.GiveBack(first);
    // Picks a stack entry other than the first one served, so two different entries are given
    // back.
    src.GiveBack(e[0] == first ? e[1] : e[0]);
    // After Next one entry was served, leaving 2; two give-backs raise this to 4, and serving the
    // newest and then the first brings it back to 2.
    EXPECT_EQ(src.GetCount(), 4);
    CEntry* newest = src.GetLastGivenBack();
    EXPECT_EQ(src.GetCurrent(), newest);
    EXPECT_EQ(src.Next(), first);
    EXPECT_EQ(src.Next(), second);  // the entry that was current comes after them
    EXPECT_EQ(src.GetCount(), 2);
}

TEST_F(EntrySourceTest, VerdictsMoveTheEntryAndMarkTheDocument) {
    Fill(2, 2);
    Select(2);
    CSelectedStacksSource src(*doc);
    CEntry* a = src.GetCurrent();
    CEntry* b = src.Next();
    src.DeclareKnown(a);
    src.DeclareUnknown(b);
    EXPECT_EQ(a->GetStack(), Stack(3));
    EXPECT_EQ(a->GetKnownCount(), 1);
    EXPECT_EQ(a->GetRefreshDate(), modeltest::Noon());
    // Unknown sends a level-2 entry straight to level 1, while known raises it by one level.
    EXPECT_EQ(b->GetStack(), Stack(1));
    EXPECT_EQ(b->GetUnknownCount(), 1);
    EXPECT_TRUE(host.modified);
    // Each verdict leaves one undo record.
    EXPECT_EQ(src.GetUndoDepth(), 2u);
}

TEST_F(EntrySourceTest, VerdictOnAnEntryItsStackDoesNotListIsIgnored) {
    Fill(1, 1);
    Select(1);
    CSelectedStacksSource src(*doc);
    CEntry stray(Stack(1), 0, 0);
    // The stray entry names stack 1 but is not in its list, so both this call and the null call
    // below leave no undo record.
    src.DeclareKnown(&stray);
    src.DeclareKnown(nullptr);
    EXPECT_FALSE(src.CanUndo());
    EXPECT_EQ(stray.GetKnownCount(), 0);
}

// Undo restores the statistics exactly (refresh date to the second) and the
// stack, and serves the entry again.
struct UndoCase {
    const char* name;
    int level;
    bool known;
    int64_t refresh;  // before the verdict; 0 = never tested
    // Passed to SetLeitnerSystem; a nonzero value selects the other learning rule.
    int leitner;
    int random;       // colour modes keep random order
};

class EntrySourceUndo : public EntrySourceTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(EntrySourceUndo, RestoresStatisticsAndStackExactly) {
    const UndoCase& c = GetParam();
    doc->SetLeitnerSystem(c.leitner);
    if (c.random) doc->GetColorModeSet().SetRandomOrder(true, 1);
    Fill(c.level, 3);
    // The middle one of three entries is taken, so it is neither first nor last in its stack.
    CEntry* e = Stack(c.level)->GetEntries()[1];
    e->SetRefreshDate(c.refresh);
    e->SetKnownCount(2);
    e->SetUnknownCount(5);
    Select(c.level);
    CSelectedStacksSource src(*doc);
    while (src.GetCurrent() != e) src.Next();
    const int countBefore = src.GetCount();
    // The clock moves both before the verdict and before the undo, so restoring the exact old date
    // cannot come from the current time.
    clock->now += 3 * 86400 + 1234;  // the verdict comes days later
    if (c.known)
        src.DeclareKnown(e);
    else
        src.DeclareUnknown(e);
    ASSERT_TRUE(src.CanUndo());
    clock->now += 86400 + 77;
    EXPECT_EQ(src.Undo(), e);
    EXPECT_EQ(e->GetRefreshDate(), c.refresh);
    EXPECT_EQ(e->GetKnownCount(), 2);
    EXPECT_EQ(e->GetUnknownCount(), 5);
    EXPECT_EQ(e->GetStack(), Stack(c.level));
    EXPECT_EQ(std::count(Stack(c.level)->GetEntries().begin(), Stack(c.level)->GetEntries().end(), e), 1);
    for (int l = 1; l <= 5; ++l)
        if (l != c.level) { EXPECT_EQ(std::count(Stack(l)->GetEntries().begin(), Stack(l)->GetEntries().end(), e), 0); }
    // With random order the restored entry is appended at the end of its stack.
    if (c.random) { EXPECT_EQ(Stack(c.level)->GetEntries().back(), e); }
    EXPECT_EQ(src.GetCurrent(), e);
    // The undo serves e again, adding one to the count taken while it was current.
    EXPECT_EQ(src.GetCount(), countBefore + 1);
    EXPECT_FALSE(src.CanUndo());
}

// Level-1 unknown and level-5 known leave the entry in its stack, yet their undo must still bring
// back the counts and the date.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntrySourceUndo,
    ::testing::Values(UndoCase{"KnownNeverTested", 2, true, 0, 0, 0},
                      UndoCase{"KnownTested", 2, true, modeltest::Noon() - 10 * 86400 - 4321, 0, 0},
                      UndoCase{"KnownRandomOrder", 2, true, modeltest::Noon() - 86400, 0, 1},
                      UndoCase{"UnknownAtLevel1MovesNothing", 1, false, modeltest::Noon() - 500, 0, 0},
                      UndoCase{"UnknownLeitner", 4, false, modeltest::Noon() - 2 * 86400, 1, 0},
                      UndoCase{"KnownAtLevel5MovesNothing", 5, true, 123456789, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntrySourceTest, TwoVerdictsAndTwoUndosRestoreTheStart) {
    Fill(2, 1);
    CEntry* e = Stack(2)->GetEntries()[0];
    e->SetRefreshDate(modeltest::Noon() - 7 * 86400);
    Select(2);
    CSelectedStacksSource src(*doc);
    src.DeclareKnown(e);
    src.DeclareKnown(e);
    // Two known verdicts raise the entry from 2 to 4; each undo brings it down one level, newest
    // verdict first.
    EXPECT_EQ(e->GetStack(), Stack(4));
    EXPECT_EQ(src.Undo(), e);
    EXPECT_EQ(e->GetStack(), Stack(3));
    EXPECT_EQ(src.Undo(), e);
    EXPECT_EQ(e->GetStack(), Stack(2));
    EXPECT_EQ(e->GetKnownCount(), 0);
    EXPECT_EQ(e->GetRefreshDate(), modeltest::Noon() - 7 * 86400);
    // Served twice: both undos gave it back.
    EXPECT_EQ(src.GetCurrent(), e);
    EXPECT_EQ(src.Next(), e);
}

TEST_F(EntrySourceTest, SnapshotOfAPutBackIsUndoneWithoutAMove) {
    Fill(3, 2);
    Select(3);
    CSelectedStacksSource src(*doc);
    CEntry* e = src.GetCurrent();
    // A snapshot records the entry's state without a verdict, so undoing it moves nothing and
    // leaves the document unmodified.
    src.TakeSnapshot(e);
    src.Next();
    EXPECT_EQ(src.Undo(), e);
    EXPECT_EQ(e->GetStack(), Stack(3));
    EXPECT_EQ(src.GetCurrent(), e);
    EXPECT_FALSE(host.modified);
}

TEST_F(EntrySourceTest, EntriesDeletedMeanwhileAreDroppedAndNeverTouched) {
    auto e = Fill(1, 4);
    Select(1);
    CSelectedStacksSource src(*doc);
    CEntry* current = src.GetCurrent();
    // The verdict's undo record still points at this entry after the stack is emptied below.
    src.DeclareUnknown(current);  // a snapshot of an entry that goes away
    src.Next();
    // Another window empties the stack.
    Stack(1)->DeleteAllEntries();
    EXPECT_FALSE(src.IsLive(current));
    // Returns true because something was dropped; both the serving queue and the undo records lose
    // their entries.
    EXPECT_TRUE(src.DropDeadEntries());
    EXPECT_EQ(src.GetCount(), 0);
    EXPECT_EQ(src.GetCurrent(), nullptr);
    EXPECT_FALSE(src.CanUndo());
    EXPECT_EQ(src.Undo(), nullptr);
}

}  // namespace
