/*
 * Tests CStack through the ModelTest fixture. It covers placing entries by sort key, setting ids
 * and owners, stable sorting, shuffling driven by a fixed random sequence, colour segments built
 * from runs of equal keys, descriptions, search, and reading and writing entries through functions
 * the test supplies. The fixture's host and ui record the modified flag and the message boxes, so
 * tests can check what a failure reports. Two tests outside the fixture check CStackSegments
 * storage and CStackButton colours directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/core/model_fixture.h"
#include "tests/support/TestServices.h"

using modeltest::ModelTest;

namespace {
using NL = std::vector<std::string>;

struct StackTest : ModelTest {
    // Fills stack 3 with entries whose sort keys (failure counts) are given.
    void Fill(CStack* s, const std::vector<std::pair<std::string, int>>& items, bool append = true) {
        // The key goes into the third argument of Make. With append, the default, each entry goes
        // to the end, so items keep the given order whatever their keys.
        for (auto& [name, key] : items) s->InsertEntry(Make(name, 1, key), append);
    }
};
}  // namespace

// Each case starts from stack 3 holding keys 5, 5, 4, 1 and inserts by key unless append is set.
// Higher keys come first, and a new entry goes after the last entry with an equal key.
TEST_F(StackTest, InsertEntryPlacesByKeyAfterEqualKeys) {
    UseFailureCount();
    struct Case {
        const char* what;
        int key;
        bool append;
        NL expected;
    } cases[] = {
        {"largest key goes on top", 9, false, {"new", "a", "b", "c", "d"}},
        {"equal key goes after the last equal", 5, false, {"a", "b", "new", "c", "d"}},
        {"smallest key is appended", 0, false, {"a", "b", "c", "d", "new"}},
        {"between keys", 3, false, {"a", "b", "c", "new", "d"}},
        {"append keeps the end", 9, true, {"a", "b", "c", "d", "new"}},
    };
    for (const Case& c : cases) {
        CStack* s = Stack(3);
        // Each case empties the stack first, so one case's entry never remains for the next.
        s->DeleteAllEntries();
        Fill(s, {{"a", 5}, {"b", 5}, {"c", 4}, {"d", 1}});
        s->InsertEntry(Make("new", 1, c.key), c.append);
        EXPECT_EQ(Names(s), c.expected) << c.what;
    }
    // In an empty stack an insert by key simply places the entry, with nothing to compare against.
    CStack* empty = Stack(4);
    empty->InsertEntry(Make("only", 1, 3), false);
    EXPECT_EQ(Names(empty), NL({"only"}));
}

TEST_F(StackTest, InsertGivesIdsAndOwnersButTemporaryStacksOwnNothing) {
    CEntry* e = Make("x", 0, 0);
    Stack(2)->InsertEntry(e, true);
    // An entry without an id gets order 1 from its first insert. A preset id, 44 below, is kept.
    EXPECT_EQ(e->GetOrder(), 1);
    EXPECT_EQ(e->GetStack(), Stack(2));

    CEntry* kept = Make("y", 0, 0);
    kept->SetId(44);
    Stack(2)->InsertEntry(kept, true);
    EXPECT_EQ(kept->GetOrder(), 44);

    {
        // A temporary stack numbers the entries it lists but takes no ownership. Owners stay
        // unchanged, and destroying it leaves the entries alive in their real stacks.
        CStack temp(true);
        temp.SetLesson(lesson);
        CEntry* fresh = Make("z", 0, 0);
        Stack(5)->GetEntries().push_back(fresh);
        fresh->SetStack(Stack(5));
        temp.InsertEntry(fresh, true);
        temp.InsertEntry(e, true);
        EXPECT_EQ(fresh->GetOrder(), 2);  // a temporary stack numbers too
        EXPECT_EQ(fresh->GetStack(), Stack(5));
        EXPECT_EQ(e->GetStack(), Stack(2));
        EXPECT_FALSE(temp.IsOwningStack());
        // Destroyed while it still lists them: the entries stay alive.
    }
    EXPECT_EQ(Stack(2)->GetEntryCount(), 2);
    EXPECT_EQ(e->GetAttr1(), "x");
    EXPECT_EQ(Stack(5)->GetEntries().front()->GetAttr1(), "z");
}

// Keys 1, 7, 1, 7, 3 sort descending and stably: b and d keep their insert order, then e, then a
// and c in their insert order.
TEST_F(StackTest, SortIsStableDescendingAndOffInRandomOrder) {
    UseFailureCount();
    CStack* s = Stack(3);
    Fill(s, {{"a", 1}, {"b", 7}, {"c", 1}, {"d", 7}, {"e", 3}});
    s->Sort(false);
    EXPECT_EQ(Names(s), NL({"b", "d", "e", "a", "c"}));
    EXPECT_TRUE(s->IsSorted());

    s->DeleteAllEntries();
    Fill(s, {{"a", 1}, {"b", 7}});
    // In random order mode Sort keeps the current order, and an insert by key appends even with
    // the largest key.
    doc->GetColorModeSet().SetRandomOrder(true, 1);
    s->Sort(true);
    EXPECT_EQ(Names(s), NL({"a", "b"}));
    s->InsertEntry(Make("top?", 1, 99), false);  // random order appends
    EXPECT_EQ(Names(s).back(), "top?");
}

TEST_F(StackTest, ShuffleIsUniformFormWithFixedGenerator) {
    UseFailureCount();
    doc->GetColorModeSet().SetRandomOrder(true, 1);
    // Two entries: an even value swaps them, an odd value leaves them.
    struct Case {
        int r;
        NL expected;
    } cases[] = {{0, {"b", "a"}}, {2, {"b", "a"}}, {1, {"a", "b"}}, {32767, {"a", "b"}}};
    for (const Case& c : cases) {
        // ScopedRandom makes the shuffle draw the listed values in turn, so each case is
        // repeatable.
        ScopedRandom<SequenceRandom> rnd(std::vector<int>{c.r});
        CStack* s = Stack(2);
        s->DeleteAllEntries();
        Fill(s, {{"a", 1}, {"b", 1}});
        s->Shuffle();
        EXPECT_EQ(Names(s), c.expected) << c.r;
    }
    // Four entries: i = 1..3 swaps with r mod (i + 1).
    ScopedRandom<SequenceRandom> rnd(std::vector<int>{1, 5, 2});
    CStack* s = Stack(4);
    Fill(s, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}});
    s->Shuffle();
    // i=1: r=1 mod 2=1 (stay); i=2: 5 mod 3=2 (stay); i=3: 2 mod 4=2 (swap c, d).
    EXPECT_EQ(Names(s), NL({"a", "b", "d", "c"}));
}

TEST_F(StackTest, ShuffleUnderSortedModeOnlyPermutesEqualKeys) {
    UseFailureCount();
    // Swaps (1,0) (2,0) (3,0) (4,3) give c hi a lo b; the sort then keeps the
    // shuffled order among the equal keys only.
    ScopedRandom<SequenceRandom> rnd(std::vector<int>{0, 0, 0, 3});
    CStack* s = Stack(3);
    Fill(s, {{"hi", 9}, {"a", 2}, {"b", 2}, {"c", 2}, {"lo", 0}});
    s->Shuffle();
    EXPECT_EQ(Names(s), NL({"hi", "c", "a", "b", "lo"}));
    // Shuffling reorders the entries without marking the document modified.
    EXPECT_FALSE(host.modified);
}

// Keys 5, 5, 2 give two runs. The first covers the top two thirds, from 1.0 down to 1/3, and the
// second runs from 1/3 down to 0.
TEST_F(StackTest, SegmentsFollowRunsOfEqualKeys) {
    UseFailureCount();
    CStack* s = Stack(3);
    Fill(s, {{"a", 5}, {"b", 5}, {"c", 2}});
    s->UpdateSegments();
    const auto& seg = s->GetSegments();
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_DOUBLE_EQ(seg[0].top, 1.0);
    EXPECT_NEAR(seg[0].bottom, 1.0 / 3, 1e-12);
    EXPECT_NEAR(seg[1].top, 1.0 / 3, 1e-12);
    EXPECT_NEAR(seg[1].bottom, 0.0, 1e-12);
    // The first segment takes its colour from the first entry, which sits at the top.
    EXPECT_EQ(seg[0].color, doc->GetEntryColor(*s->GetEntries()[0]));
    // An empty stack keeps its last segments.
    s->DeleteAllEntries();
    s->UpdateSegments();
    EXPECT_EQ(s->GetSegments().size(), 2u);
}

// The title and lesson name make up the descriptions. GradeName names levels 1 to 5 only and
// returns an empty string for 0 and 6, as it does for a temporary stack.
TEST_F(StackTest, NamesDescriptionsAndFind) {
    host.title = "words.mrm";
    EXPECT_EQ(Stack(3)->GetDescription(), "Verbs, Level 3");
    EXPECT_EQ(Stack(3)->GetFullDescription(), "words.mrm, Verbs, Level 3");
    const char* grades[] = {"", "1 (unknown)", "2 (bad)", "3 (neutral)", "4 (good)", "5 (known)", ""};
    for (int level = 0; level <= 6; ++level) EXPECT_EQ(CStack::GradeName(level), grades[level]);
    CStack temp(true);
    EXPECT_EQ(temp.GetGradeName(), "");

    CStack* s = Stack(1);
    s->InsertEntry(Make("match", 0, 0), true);
    s->InsertEntry(Make("other", 0, 0), true);
    EXPECT_TRUE(s->FindNext("mat"));
    std::string where, what;
    s->AppendFoundLocation(where);
    s->AppendFoundEntryText(what);
    EXPECT_EQ(where, "(1)");
    EXPECT_EQ(what, "match  -  ");
    // After the single match, the next search returns false. The one after that starts again and
    // finds it.
    EXPECT_FALSE(s->FindNext("mat"));
    EXPECT_TRUE(s->FindNext("mat"));
    // Removing the found entry resets the cursor instead of leaving it dangling.
    CEntry* found = s->GetFoundEntry();
    s->RemoveEntry(found);
    delete found;
    EXPECT_EQ(s->GetFoundEntry(), nullptr);
    EXPECT_FALSE(s->FindNext("mat"));
}

// The reader throws on the third line. The two entries read before it stay, one "Filter failed"
// box shows the exception text, the document is marked modified, and the count returned is 2.
TEST_F(StackTest, ReadEntriesKeepsEntriesBeforeAFilterError) {
    std::istringstream in("one\ntwo\nbad\nfour\n");
    int calls = 0;
    EntryReadFn reader = [&](std::istream& is, CEntry& e) {
        std::string line;
        if (!std::getline(is, line)) return false;
        ++calls;
        if (line == "bad") throw EntryFilterError("Not implemented");
        e.SetAttr1(line);
        return true;
    };
    CStack* s = Stack(3);
    EXPECT_EQ(s->ReadEntries(in, reader), 2);
    EXPECT_EQ(Names(s), NL({"one", "two"}));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
    EXPECT_EQ(ui->boxes[0].text, "Not implemented");
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(s->GetEntries()[1]->GetOrder(), 2);

    std::ostringstream out;
    EXPECT_TRUE(s->WriteEntries(out, [](std::ostream& os, const CEntry& e) { os << e.GetAttr1() << ";"; }));
    EXPECT_EQ(out.str(), "one;two;");
    // A writer that throws makes WriteEntries return false and show a box captioned "Error".
    EXPECT_FALSE(s->WriteEntries(out, [](std::ostream&, const CEntry&) { throw std::runtime_error("boom"); }));
    EXPECT_EQ(ui->boxes.back().caption, "Error");
}

TEST_F(StackTest, AgesAndExtremes) {
    CStack* s = Stack(2);
    // An empty stack reports 9999 as its newest age and 0 as its oldest. The fourth argument of
    // Make sets the ages 4 and 11 used below.
    EXPECT_EQ(s->GetNewestAge(), 9999);
    EXPECT_EQ(s->GetOldestAge(), 0);
    s->InsertEntry(Make("a", 1, 0, 4), true);
    s->InsertEntry(Make("b", 1, 0, 11), true);
    EXPECT_EQ(s->GetNewestAge(), 4);
    EXPECT_EQ(s->GetOldestAge(), 11);
    // RefreshDate mode: the shown value is the age in days.
    EXPECT_EQ(s->GetColorModeExtreme(0, true), 11);
    EXPECT_EQ(s->GetColorModeExtreme(0, false), 4);
}

// A single run over the whole stack is kept without a block of its own; every
// other set of runs in a block. Whatever the form, the runs read back as given,
// through the same segments object replaced in turn.
TEST(StackSegments, ReadBackAsGivenInEitherForm) {
    // Builds one segment from its colour, mark and vertical extent.
    auto run = [](uint32_t color, bool marked, double bottom, double top) {
        CStackSegment s;
        s.color = color;
        s.marked = marked;
        s.bottom = bottom;
        s.top = top;
        return s;
    };
    const std::vector<std::vector<CStackSegment>> cases = {
        {run(0xFFFFFF, true, 0, 1)},
        {run(0x00FF00, false, 0.5, 1), run(0x0000FF, true, 0, 0.5)},
        {run(0x123456, false, 0, 1)},
        {run(0xABCDEF, true, 1.0 - 3 * (1.0 / 3), 1)},  // not quite 0: kept as given
        {run(0x010203, false, 0.25, 1), run(0x040506, false, 0, 0.25)},
        {run(0, false, 0, 1)},
        {},
    };
    // One object is reused, so each Assign must replace all earlier runs, the last case leaving it
    // empty.
    CStackSegments segs;
    for (size_t c = 0; c < cases.size(); ++c) {
        segs.Assign(cases[c]);
        ASSERT_EQ(segs.size(), cases[c].size()) << c;
        EXPECT_EQ(segs.empty(), cases[c].empty()) << c;
        size_t i = 0;
        for (const CStackSegment& got : segs) {
            const CStackSegment& want = cases[c][i++];
            EXPECT_EQ(got.color, want.color) << c;
            EXPECT_EQ(got.marked, want.marked) << c;
            EXPECT_EQ(got.bottom, want.bottom) << c;
            EXPECT_EQ(got.top, want.top) << c;
        }
        EXPECT_EQ(i, cases[c].size()) << c;
    }
}

TEST(StackButton, ShadesFromBaseColor) {
    CStackButton b;
    b.SetBaseColor(0x0080FF, false);
    // The shade halves each channel, rounding down: 0x00, 0x80 and 0xFF become 0x00, 0x40 and
    // 0x7F.
    EXPECT_EQ(b.GetShadeColor(), 0x00407Fu);
    EXPECT_EQ(b.GetSelectedColor(), BlendColor(0x0080FF, 0xFFFFFF, 0.7));
    // Halfway from black to white gives 127.5 per channel, stored as 0x7F.
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 0.5), 0x7F7F7Fu);
}

// An entry reports the level of its stack, 1 to 5, through IColorModeEntry, and an entry in no
// stack reports 0.
TEST_F(StackTest, AnEntryTellsTheColourModesTheLevelOfItsStack) {
    for (int level = 1; level <= 5; ++level) {
        CStack* s = Stack(level);
        s->DeleteAllEntries();
        Fill(s, {{"a", 1}});
        ASSERT_EQ(s->GetEntryCount(), 1);
        const IColorModeEntry& seen = *s->GetEntries().front();
        EXPECT_EQ(seen.GetStackLevel(), level);
    }
    CEntry loose;
    EXPECT_EQ(static_cast<const IColorModeEntry&>(loose).GetStackLevel(), 0);
}
