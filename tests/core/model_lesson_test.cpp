/*
 * Tests lessons and their stacks on the ModelTest document. The first cases cover how declaring an
 * entry known or unknown moves it between levels and updates its counts and refresh date, how a
 * move treats duplicates and the sort order, and what happens when a level has no stack. Further
 * cases cover the row geometry and text, resetting after confirmation, the statistics and find
 * texts, and the posted remove command. The last ones check how row, stack-button and legend views
 * follow the model and are detached when the lesson is removed.
 */
#include <gtest/gtest.h>

#include "model/StoredBounds.h"
#include "tests/core/model_fixture.h"
#include "tests/support/RecordingViews.h"

using modeltest::ModelTest;
using modeltest::Noon;

namespace {
// Names the suite; all state comes from ModelTest.
struct LessonTest : ModelTest {};

// The level of the stack holding the entry, or 0 when no stack holds it.
int LevelOf(const CEntry* e) { return e->GetStack() ? e->GetStack()->GetLevel() : 0; }
}  // namespace

// Level 1..5 x known/unknown x classic/Leitner.
TEST_F(LessonTest, LearningRuleTable) {
    struct Case {
        int level;
        bool known, leitner;
        int target;
        bool moved;
    } cases[] = {
        {1, true, false, 2, true},   {2, true, false, 3, true},   {3, true, false, 4, true},
        {4, true, false, 5, true},   {5, true, false, 5, false},  {1, true, true, 2, true},
        {2, true, true, 3, true},    {3, true, true, 4, true},    {4, true, true, 5, true},
        {5, true, true, 5, false},   {1, false, false, 1, false}, {2, false, false, 1, true},
        {3, false, false, 2, true},  {4, false, false, 3, true},  {5, false, false, 4, true},
        {1, false, true, 1, false},  {2, false, true, 1, true},   {3, false, true, 1, true},
        {4, false, true, 1, true},   {5, false, true, 1, true},
    };
    // A known answer moves the entry up one level, and at 5 it stays without moving. An unknown
    // answer moves it down one level in the classic system and to level 1 under Leitner, and at 1
    // it stays. Either way the answered count grows by one and the document is marked modified;
    // only a known answer sets the refresh date to now.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.known ? " known" : " unknown")
                                          << (c.leitner ? " Leitner" : " classic"));
        doc->SetLeitnerSystem(c.leitner);
        CEntry* e = Make("e", 2, 3, 10);
        const int64_t before = e->GetRefreshDate();
        Stack(c.level)->InsertEntry(e, false);
        host.modified = false;
        bool moved = c.known ? Stack(c.level)->DeclareKnown(e) : Stack(c.level)->DeclareUnknown(e);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(LevelOf(e), c.target);
        EXPECT_EQ(Stack(c.target)->GetEntryCount(), 1);
        EXPECT_EQ(lesson->GetEntryCount(), 1);
        EXPECT_EQ(e->GetKnownCount(), c.known ? 3 : 2);
        EXPECT_EQ(e->GetUnknownCount(), c.known ? 3 : 4);
        EXPECT_EQ(e->GetRefreshDate(), c.known ? Noon() : before);
        EXPECT_TRUE(host.modified);
        // Emptied so the next case starts with no entries.
        Stack(c.target)->DeleteAllEntries();
    }
}

// Counts at the largest value the stored forms keep stay there: a saved
// count reads back as it was, and no count turns over.
TEST_F(LessonTest, CountsStopAtTheirLargestValue) {
    // At the limit neither count grows, whichever answer is given; from one below, a single answer
    // reaches the limit and stops there.
    const int most = int(kStoredCountLimit);
    for (bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "unknown");
        CEntry* e = Make("e", most, most);
        Stack(2)->InsertEntry(e, false);
        known ? Stack(2)->DeclareKnown(e) : Stack(2)->DeclareUnknown(e);
        EXPECT_EQ(e->GetKnownCount(), most);
        EXPECT_EQ(e->GetUnknownCount(), most);
        e->SetKnownCount(most - 1);
        e->SetUnknownCount(most - 1);
        CStack* at = e->GetStack();
        known ? at->DeclareKnown(e) : at->DeclareUnknown(e);
        EXPECT_EQ(known ? e->GetKnownCount() : e->GetUnknownCount(), most);
        e->GetStack()->DeleteAllEntries();
    }
}

TEST_F(LessonTest, MoveRemovesDuplicatesAndFollowsSortOrder) {
    // Under FailureCount the sort key is the failure count, highest first: keys 9 and 1 around the
    // moving key 3 give x, moving, y.
    UseFailureCount();
    for (auto [name, key] : std::vector<std::pair<std::string, int>>{{"x", 9}, {"y", 1}})
        Stack(4)->InsertEntry(Make(name, 1, key), false);
    CEntry* e = Make("moving", 1, 3);
    Stack(3)->InsertEntry(e, false);
    // The raw push lists the entry twice; moving it clears both listings from stack 3.
    Stack(3)->GetEntries().push_back(e);  // listed twice
    Stack(3)->InsertEntry(Make("stays", 1, 0), false);
    EXPECT_TRUE(Stack(3)->DeclareKnown(e));
    EXPECT_EQ(Names(Stack(3)), std::vector<std::string>({"stays"}));
    EXPECT_EQ(Names(Stack(4)), std::vector<std::string>({"x", "moving", "y"}));

    // Random order: the moved entry is appended and nothing is re-sorted.
    doc->GetColorModeSet().SetRandomOrder(true, 1);
    CEntry* f = Make("late", 1, 20);
    Stack(2)->InsertEntry(f, true);
    EXPECT_TRUE(Stack(2)->DeclareKnown(f));
    EXPECT_EQ(Names(Stack(3)).back(), "late");
}

TEST_F(LessonTest, LevelWithoutStackOnlyCountsAndRefreshes) {
    // A lesson with a single stack, at level 2, kept on the test's own frame rather than
    // allocated.
    CLesson partial;
    doc->AddLesson(&partial);
    CStack* s = new CStack(false);
    s->SetLevel(2);
    partial.AddStack(s);
    CEntry* e = Make("e", 0, 0);
    s->InsertEntry(e, true);
    host.modified = false;
    EXPECT_FALSE(s->DeclareKnown(e));  // level 3 has no stack
    // The entry stays where it was, but the answer is still counted and the document marked
    // modified.
    EXPECT_EQ(e->GetStack(), s);
    EXPECT_EQ(e->GetKnownCount(), 1);
    EXPECT_TRUE(host.modified);
    doc->GetLessons().pop_back();  // the lesson lives on the test's stack
}

TEST_F(LessonTest, GeometryAndRowText) {
    struct Case {
        int level;
        ModelRect rect;
        bool ok;
    } cases[] = {
        {0, {3, 3, 103, 53}, true},  {1, {106, 3, 176, 53}, true}, {3, {252, 3, 322, 53}, true},
        {5, {398, 3, 468, 53}, true}, {6, {471, 3, 541, 53}, false},
    };
    // Horizontally the rectangles step by 73: level 1 starts at 106 and level 5 at 106 + 4 * 73 =
    // 398. Level 6 is filled in too, but the call returns false.
    for (const Case& c : cases) {
        ModelRect r;
        EXPECT_EQ(lesson->GetLevelRect(&r, c.level), c.ok) << c.level;
        EXPECT_EQ(r, c.rect) << c.level;
    }
    // The row width and height are the last right and bottom edges plus 3: 468 + 3 and 53 + 3.
    EXPECT_EQ(lesson->GetRowWidth(), 471);
    EXPECT_EQ(lesson->GetRowHeight(), 56);
    EXPECT_EQ(lesson->GetStack(0), nullptr);
    EXPECT_EQ(lesson->GetStack(6), nullptr);
    for (int i = 0; i < 12; ++i) Stack(1 + i % 5)->InsertEntry(Make("e", 0, 0), true);
    // The row text is the lesson name with its entry count in parentheses.
    EXPECT_EQ(lesson->GetRowText(), "Verbs (12)");
}

TEST_F(LessonTest, ResetGathersEntriesAtTheDefaultLevel) {
    // Reset asks with Yes and No under a caption naming the lesson. On Yes it gathers every entry
    // at the default level, 1 under Leitner and 3 otherwise, and zeros both counts.
    for (bool leitner : {true, false}) {
        doc->SetLeitnerSystem(leitner);
        for (int level = 1; level <= 5; ++level) Stack(level)->InsertEntry(Make("e", 3, 2, 1), true);
        ui->answers = {ui::IdYes};
        EXPECT_TRUE(lesson->ResetLesson());
        const int d = leitner ? 1 : 3;
        EXPECT_EQ(Stack(d)->GetEntryCount(), 5);
        for (CEntry* e : Stack(d)->GetEntries()) {
            EXPECT_EQ(e->GetStack(), Stack(d));
            EXPECT_EQ(e->GetKnownCount(), 0);
            EXPECT_EQ(e->GetUnknownCount(), 0);
        }
        EXPECT_EQ(ui->boxes.back().caption, "About to reset the lesson 'Verbs'");
        EXPECT_EQ(ui->boxes.back().buttons, ui::YesNo);
        Stack(d)->DeleteAllEntries();
    }
    Stack(2)->InsertEntry(Make("e", 3, 2, 1), true);
    // On No it returns false and moves nothing.
    ui->answers = {ui::IdNo};
    EXPECT_FALSE(lesson->ResetLesson());
    EXPECT_EQ(Stack(2)->GetEntryCount(), 1);
}

TEST_F(LessonTest, StatisticsTexts) {
    // An empty lesson reports "Empty lesson.", with the lesson name as the caption.
    lesson->ShowStatistics();
    EXPECT_EQ(ui->boxes.back().text, "Empty lesson.");
    EXPECT_EQ(ui->boxes.back().caption, "Verbs");
    Stack(1)->InsertEntry(Make("a", 1, 0, 2), true);
    Stack(4)->InsertEntry(Make("b", 1, 0, 5), true);
    lesson->ShowStatistics();
    // Dates count back from 5 March 2004: 2 days gives 03.03.2004 and 5 days gives 29.02.2004,
    // 2004 being a leap year; Newest is the entry with the fewest days.
    EXPECT_EQ(ui->boxes.back().text, "Entries:\t2\nNewest:\t03.03.2004 (2 days)\nOldest:\t29.02.2004 (5 days)\n");
    // Entries never refreshed count as 0 days: today's date.
    CLesson* fresh = doc->NewLesson();
    fresh->GetStack(2)->InsertEntry(Make("n", 0, 0), true);
    EXPECT_EQ(fresh->GetStatisticsText(), "Entries:\t1\nNewest:\t05.03.2004 (0 days)\nOldest:\t05.03.2004 (0 days)\n");
}

TEST_F(LessonTest, FindWalksStacksAndLessons) {
    Stack(3)->InsertEntry(Make("walk", 0, 0), true);
    CLesson* other = doc->NewLesson();
    other->SetName("Nouns", false);
    other->GetStack(5)->InsertEntry(Make("walker", 0, 0), true);
    std::vector<std::string> found;
    // FindNext walks the lessons in order and returns false after the last match; the next call
    // starts again from the front.
    while (doc->FindNext("walk")) {
        std::string s;
        doc->AppendFoundLocation(s);
        s += ": ";
        doc->AppendFoundEntryText(s);
        found.push_back(s);
    }
    // The location is the lesson name with the stack level in parentheses; the entry text is the
    // description, here with no translation after the dash.
    EXPECT_EQ(found, std::vector<std::string>({"Verbs (3): walk  -  ", "Nouns (5): walker  -  "}));
    EXPECT_TRUE(doc->FindNext("walk"));  // starts again
}

TEST_F(LessonTest, RemovePostsTheCommand) {
    // The recording service replaces the app commands, and the previous one is put back at the
    // end.
    auto prev = InstallService<IAppCommands>(std::make_unique<RecordingAppCommands>());
    lesson->Remove();
    EXPECT_EQ(static_cast<RecordingAppCommands&>(GetAppCommands()).posted, std::vector<int>({32788}));
    InstallService<IAppCommands>(std::move(prev));
}

TEST_F(LessonTest, WindowsFollowTheModel) {
    RecordingLessonRowView row;
    // While the row reports no window, setting the name writes no text.
    row.created = false;
    lesson->SetRowView(&row);
    lesson->SetName("Nouns", true);
    EXPECT_EQ(row.text, "");  // no window yet: nothing is set
    row.created = true;
    RecordingStackButtonView button;
    Stack(2)->GetButton().SetView(&button);
    Stack(2)->InsertEntry(Make("a", 0, 0), true);
    // Once created, a refresh writes the row text and invalidates the row.
    lesson->Refresh(true, true);
    EXPECT_EQ(row.text, "Nouns (1)");
    EXPECT_GT(row.invalidates, 0);
    Stack(2)->GetButton().Select();
    EXPECT_GT(button.invalidates, 0);
    // Making the stack current sets the focus on its button view once.
    doc->SetCurrentStack(Stack(2), false);
    EXPECT_EQ(button.focusCalls, 1);
    lesson->BeginRename();
    EXPECT_EQ(row.renames, 1);

    RecordingLegendView legend;
    doc->GetFileHeaderRow().SetLegend(&legend);
    // Changing the color mode invalidates the legend once.
    doc->SetCurrentColorMode(kColorModeSuccessRatio, false);
    EXPECT_EQ(legend.invalidates, 1);
    doc->GetFileHeaderRow().SetLegend(nullptr);

    // Removing the lesson destroys the row view and detaches both views; lesson is set to nullptr
    // because it no longer exists.
    doc->RemoveLesson(lesson);
    lesson = nullptr;
    EXPECT_TRUE(row.destroyed);
    EXPECT_TRUE(row.detached);
    EXPECT_TRUE(button.detached);
}

// The buttons of a lesson normally share one view; a button bound to another
// view keeps its own, unbinding one leaves the others bound, and every button
// still bound when its lesson goes is detached from its own view.
TEST_F(LessonTest, EachStackButtonKeepsTheViewItWasBoundTo) {
    RecordingStackButtonView shared, other;
    Stack(1)->GetButton().SetView(&shared);
    Stack(2)->GetButton().SetView(&shared);
    Stack(3)->GetButton().SetView(&other);
    EXPECT_EQ(Stack(1)->GetButton().GetView(), &shared);
    EXPECT_EQ(Stack(2)->GetButton().GetView(), &shared);
    EXPECT_EQ(Stack(3)->GetButton().GetView(), &other);
    EXPECT_EQ(Stack(4)->GetButton().GetView(), nullptr);

    Stack(1)->GetButton().SetView(nullptr);
    EXPECT_EQ(Stack(1)->GetButton().GetView(), nullptr);
    EXPECT_EQ(Stack(2)->GetButton().GetView(), &shared);
    // Invalidation reaches only the button's own view.
    Stack(3)->GetButton().Invalidate(true);
    EXPECT_EQ(other.invalidates, 1);
    EXPECT_EQ(shared.invalidates, 0);

    // Once no button holds the shared view, a new view may take its place.
    Stack(2)->GetButton().SetView(nullptr);
    Stack(5)->GetButton().SetView(&other);
    EXPECT_EQ(Stack(5)->GetButton().GetView(), &other);
    EXPECT_EQ(Stack(3)->GetButton().GetView(), &other);
    Stack(4)->GetButton().SetView(&shared);
    EXPECT_EQ(Stack(4)->GetButton().GetView(), &shared);

    // Both views report detached when the lesson goes.
    doc->RemoveLesson(lesson);
    lesson = nullptr;
    EXPECT_TRUE(other.detached);
    EXPECT_TRUE(shared.detached);
}
