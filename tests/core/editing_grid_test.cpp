/*
 * Tests three editing models against fakes and a model fixture: CGridModel's header-click sort
 * cycle, case-insensitive comparison, duplicate grouping and focus movement; CStackListModel's
 * text colour, defined-order check and renumbering; and CSelectStackModel's choice of a stack.
 * GridTest fills a seven-column grid whose row data is a Tag holding the insertion index, so each
 * test can see where rows moved as well as their text. StackListOwner keeps stored entries next to
 * lazily made working copies, and GetRowEntry prefers the copy, so the tests can tell a committed
 * number from a working one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/GridModel.h"
#include "editing/SelectStackModel.h"
#include "editing/StackListModel.h"
#include "model_fixture.h"

namespace {

// Row data carrying the insertion index, read back by Tags to check that rows moved with their
// text.
struct Tag : GridRowData {
    explicit Tag(int v) : value(v) {}
    int value;
};

class GridTest : public ::testing::Test {
protected:
    CGridModel grid{7};
    void Fill(const std::vector<std::string>& texts) {
        int i = 0;
        // Only column 0 gets text; the other six columns stay empty.
        for (const std::string& t : texts) grid.AddRow({t}, std::make_unique<Tag>(i++));
    }
    std::vector<std::string> Column0() const {
        std::vector<std::string> out;
        for (int r = 0; r < grid.GetRowCount(); ++r) out.push_back(grid.GetText(r, 0));
        return out;
    }
    std::vector<int> Tags() const {
        std::vector<int> out;
        // The cast holds because Fill only attaches Tag data.
        for (int r = 0; r < grid.GetRowCount(); ++r) out.push_back(static_cast<Tag*>(grid.GetData(r))->value);
        return out;
    }
};

TEST_F(GridTest, HeaderClicksCycleTextAndLengthSorts) {
    Fill({"bb", "a", "ccc", "d"});
    // Four clicks on column 0 walk a four-step cycle; from bb, a, ccc, d they give text ascending,
    // text descending, length ascending (a before d at length 1), then length descending.
    struct Step { std::vector<std::string> order; int icon; };
    const std::vector<Step> steps = {
        {{"a", "bb", "ccc", "d"}, 156},
        {{"d", "ccc", "bb", "a"}, 153},
        {{"a", "d", "bb", "ccc"}, 154},
        {{"ccc", "bb", "d", "a"}, 155},
    };
    for (const Step& s : steps) {
        grid.OnColumnClick(0);
        EXPECT_EQ(Column0(), s.order);
        EXPECT_TRUE(grid.IsSortMarkShown());
        EXPECT_EQ(CGridModel::SortMarkIcon(grid.GetSortState()), s.icon);
    }
    // A click on another column is expected to leave the state at 0 instead of continuing the
    // cycle.
    grid.OnColumnClick(1);
    EXPECT_EQ(grid.GetSortState(), 0);
}

TEST_F(GridTest, SortIsCaseInsensitiveAndStable) {
    Fill({"abc", "B", "ABC", "b"});
    grid.SortByColumn(0, 0, true);
    // abc and ABC compare equal and keep insertion order (tags 0, 2), as do B and b (tags 1, 3).
    EXPECT_EQ(Column0(), (std::vector<std::string>{"abc", "ABC", "B", "b"}));
    EXPECT_EQ(Tags(), (std::vector<int>{0, 2, 1, 3}));
}

TEST_F(GridTest, CompareNoCaseKeepsDoubleByteCharactersWhole) {
    // In Shift-JIS 0x82 0x61 is one character; its trail byte 'a' must not
    // fold against 'A'.
    EXPECT_NE(CGridModel::CompareNoCase("\x82\x61", "\x82\x41", 932), 0);
    // Case differences alone compare equal under either code page argument; a prefix sorts before
    // the longer string.
    EXPECT_EQ(CGridModel::CompareNoCase("Ab", "aB", 932), 0);
    EXPECT_LT(CGridModel::CompareNoCase("ab", "abc", 1252), 0);
}

TEST_F(GridTest, FindDuplicatesGroupsByCountWithoutMark) {
    Fill({"z", "x", "y", "x", "w", "y", "x"});
    // x three times, y twice, w and z once: groups go by count descending, one-off w and z in text
    // order, and no sort mark is shown.
    grid.FindDuplicates(0);
    EXPECT_EQ(Column0(), (std::vector<std::string>{"x", "x", "x", "y", "y", "w", "z"}));
    EXPECT_FALSE(grid.IsSortMarkShown());
}

TEST_F(GridTest, FocusColumnClampsAndTabAsksForNewRowAtTheEnd) {
    Fill({"a", "b"});
    // The focus column stays at 0 and at 6, the two ends of the seven columns.
    grid.SetFocusColumn(0);
    grid.MoveFocusColumn(0);
    EXPECT_EQ(grid.GetFocusColumn(), 0);
    grid.SetFocusColumn(6);
    grid.MoveFocusColumn(1);
    EXPECT_EQ(grid.GetFocusColumn(), 6);

    grid.SetFocusRow(0);
    grid.SetFocusColumn(3);
    // Tab from column 3 of row 0 returns true and moves to column 0 of row 1.
    EXPECT_TRUE(grid.TabMove(false));
    EXPECT_EQ(grid.GetFocusRow(), 1);
    EXPECT_EQ(grid.GetFocusColumn(), 0);
    EXPECT_FALSE(grid.TabMove(true));  // Shift+Tab in the first column of the last row
    grid.SetFocusColumn(3);
    // From column 3 of the last row Tab is expected to return false.
    EXPECT_FALSE(grid.TabMove(false));
}

class StackListOwner : public IStackListOwner {
public:
    std::vector<std::unique_ptr<CEntry>> entries, copies;
    bool modified = false;
    // A working copy, once made, hides the stored entry for that row.
    CEntry* GetRowEntry(int row) override { return copies[size_t(row)] ? copies[size_t(row)].get() : entries[size_t(row)].get(); }
    CEntry* EnsureWorkingCopy(int row) override {
        // The copy is made once on first write; later calls return the same copy.
        if (!copies[size_t(row)]) copies[size_t(row)] = std::make_unique<CEntry>(*entries[size_t(row)]);
        return copies[size_t(row)].get();
    }
    void SetModified(bool m) override { modified = m; }
    // Only column 0 has text, the row entry's Attr1.
    std::string CellText(int row, int column) override { return column == 0 ? GetRowEntry(row)->GetAttr1() : ""; }
};

class StackListTest : public ::testing::Test {
protected:
    StackListOwner owner;
    CStackListModel list{owner};
    // Rows with the given IDs; the rows' data points at the entry index.
    void Fill(const std::vector<int>& ids) {
        int i = 0;
        for (int id : ids) {
            // The number passed here is what GetOrder reports before any renumbering; entries[0]
            // still reads 7 after ApplyDisplayOrder below.
            owner.entries.push_back(std::make_unique<CEntry>(nullptr, id, 0));
            owner.entries.back()->SetAttr1(std::to_string(id));
            // One empty copy slot per entry keeps copies indexable by row.
            owner.copies.emplace_back();
            list.AddRow({std::to_string(id)}, std::make_unique<Tag>(i++));
        }
    }
    std::vector<int> Orders() {
        std::vector<int> out;
        // Read through GetRowEntry, so the working copies' numbers are seen.
        for (int r = 0; r < list.GetRowCount(); ++r) out.push_back(owner.GetRowEntry(r)->GetOrder());
        return out;
    }
};

TEST_F(StackListTest, TextColourDependsOnTheBrightestChannel) {
    struct Case { uint32_t bg, text; };
    // Brightest channels 0x78 and 0x70 expect black text, 0x64 and 0x6F white, so in these cases
    // the switch lies between 0x6F and 0x70.
    for (const Case& c : std::vector<Case>{{0x282878, 0}, {0x646464, 0xFFFFFF}, {0x6F6F6F, 0xFFFFFF}, {0x000070, 0}})
        EXPECT_EQ(CStackListModel::TextColorOn(c.bg), c.text) << std::hex << c.bg;
}

TEST_F(StackListTest, DefinedOrderShowsNoMarkAndLeavesStateRefused) {
    Fill({3, 1, 2});
    // A sort on column 0 first, so the refused defined-order sort can be seen to leave no mark and
    // a state of -1; a later click on column 2 reads 0.
    list.SortByColumn(0, 0, true);
    EXPECT_FALSE(list.SortByColumn(2, CStackListModel::kDefinedOrder, true));
    EXPECT_FALSE(list.IsSortMarkShown());
    EXPECT_EQ(list.GetSortState(), -1);
    list.OnColumnClick(2);
    EXPECT_EQ(list.GetSortState(), 0);
}

TEST_F(StackListTest, InDefinedOrderTable) {
    struct Case { std::vector<int> ids; bool ordered; };
    // 1, 2, 2, 5 counts as ordered although 2 repeats; 1, 3, 2 is out of order; -1, 2 is rejected
    // for the negative number.
    for (const Case& c : std::vector<Case>{{{1, 2, 2, 5}, true}, {{1, 3, 2}, false}, {{-1, 2}, false}}) {
        StackListOwner o;
        CStackListModel l{o};
        for (int id : c.ids) {
            o.entries.push_back(std::make_unique<CEntry>(nullptr, id, 0));
            o.copies.emplace_back();
            l.AddRow({}, nullptr);
        }
        EXPECT_EQ(l.IsInDefinedOrder(), c.ordered);
    }
}

TEST_F(StackListTest, ApplyDisplayOrderReusesTheNumbers) {
    Fill({7, 3, 9});
    // Rows in display order 7, 3, 9 receive the same numbers ascending, 3, 7, 9, written to
    // working copies only; a second call changes nothing and leaves modified false.
    list.ApplyDisplayOrder();
    EXPECT_EQ(Orders(), (std::vector<int>{3, 7, 9}));
    EXPECT_TRUE(owner.modified);
    EXPECT_EQ(owner.entries[0]->GetOrder(), 7) << "stored entries change only at the commit";
    EXPECT_TRUE(list.IsInDefinedOrder());

    owner.modified = false;
    list.ApplyDisplayOrder();
    EXPECT_FALSE(owner.modified);
}

TEST_F(StackListTest, ApplyDisplayOrderWithRepeatedNumberKeepsTheLast) {
    Fill({5, 5, 2});
    // With 5 repeated the expected orders are 2, 5, 2, not a plain ascending 2, 5, 5.
    list.ApplyDisplayOrder();
    EXPECT_EQ(Orders(), (std::vector<int>{2, 5, 2}));
}

class SelectStackTest : public modeltest::ModelTest {};

TEST_F(SelectStackTest, WithoutPreselectionNoStackIsChosen) {
    // No preselected stack: grade index 0, no lesson and nothing to accept until a lesson is
    // picked.
    CSelectStackModel m(*doc, nullptr);
    EXPECT_EQ(m.GetGradeIndex(), 0);
    EXPECT_EQ(m.GetLessonIndex(), -1);
    EXPECT_FALSE(m.CanAccept());
    m.SelectLesson(0);
    EXPECT_EQ(m.GetChosenStack(), Stack(1));
    EXPECT_EQ(CSelectStackModel::GradeNames().at(2), "3 neutral");
}

TEST_F(SelectStackTest, PreselectionIsByIdentityNotByName) {
    CLesson* earlier = doc->NewLesson();
    earlier->SetName("Verbs 2", false);
    CLesson* twin = doc->NewLesson();
    twin->SetName("Verbs", false);
    // Move "Verbs 2" first.
    auto& lessons = doc->GetLessons();
    // The rotate swaps the first two lessons.
    std::rotate(lessons.begin(), lessons.begin() + 1, lessons.begin() + 2);
    // The preselected stack itself is chosen with grade index 2; SelectLesson(-1) then clears the
    // choice.
    CSelectStackModel m(*doc, twin->GetStack(3));
    EXPECT_EQ(m.GetChosenStack(), twin->GetStack(3));
    EXPECT_EQ(m.GetGradeIndex(), 2);
    m.SelectLesson(-1);
    EXPECT_EQ(m.GetChosenStack(), nullptr);
}

}  // namespace
