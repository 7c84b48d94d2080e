/*
 * Tests of the selection popup menu and the commands behind it. The fixture builds a document with
 * one lesson and lays out the menu through CPopupMenuBuilder into a PopupMenuLayout. Picture
 * flattens the items after the first two into one string, so a whole menu, with its graying, can
 * be compared at once. The tests cover the stack and lesson flavours of the menu, the dispatch of
 * a picked text through ShowSelectionMenu, colour mode choices and toggles with their effect on
 * the modified flag, and the entire-file commands.
 */
#include "cmds_fixture.h"
#include "commands/SelectionMenu.h"
#include "model/SelectionRules.h"
#include "model/ViewInterfaces.h"
#include "tests/support/RecordingViews.h"

using namespace cmdstest;

namespace {
class CmdsSelMenu : public CmdsTest {
protected:
    Doc doc;
    // Members initialize in declaration order, so doc is built before AddLesson runs on it;
    // swapping these two declarations would call into an unconstructed Doc.
    CLesson* a = doc.AddLesson("A");

    // "text" for an enabled item, "text(g)" for a grayed one, "-" separators,
    // "[Group: ...]" submenus; texts without their padding.
    static std::string Picture(const std::vector<PopupMenuNode>& nodes) {
        std::string out;
        for (const PopupMenuNode& n : nodes) {
            // The " | " goes only between nodes, so the picture has no leading or trailing
            // separator.
            if (!out.empty()) out += " | ";
            if (n.kind == PopupMenuNode::Separator)
                out += "-";
            else if (n.kind == PopupMenuNode::Submenu)
                out += "[" + n.text + ": " + Picture(n.children) + "]";
            else
                out += StripMenuPadding(n.text) + (n.IsGrayed() ? "(g)" : "");
        }
        return out;
    }
    // The lesson flag picks the flavour: true gives the short lesson menu with an Admin submenu of
    // two items; false gives the stack menu with Cut, Copy, Paste, Export and Print.
    PopupMenuLayout Menu(bool lesson) {
        CPopupMenuBuilder<CDocumentData> b(&doc.data);
        selmenu::BuildSelectionMenu(b, lesson);
        return b.Layout();
    }
};
}  // namespace

TEST_F(CmdsSelMenu, EmptySelectionGraysEverything) {
    PopupMenuLayout m = Menu(false);
    // The header item keeps its padding here; the other tests compare it only after
    // StripMenuPadding.
    EXPECT_EQ(m.items[0].text, "[0 Entries in 0 stacks]          ");
    EXPECT_EQ(m.imageToolbar, 146);
    // Index 0 is the header and index 1 is skipped, so the picture starts at the first command.
    EXPECT_EQ(Picture(std::vector<PopupMenuNode>(m.items.begin() + 2, m.items.end())),
              "Learn selection\tF3(g) | Test selection\tF4(g) | Match selection\tF5(g) | Edit selection\tF2(g) | "
              "Shuffle selection(g) | - | Cut(g) | Copy(g) | Paste(g) | - | Export entries to file...(g) | "
              "[Print: as list(g) | as flashcards(g)] | - | [Admin: Set to oldest date(g) | Set to today's "
              "date(g) | Reset test counters(g) | Show statistics(g)]");
}

TEST_F(CmdsSelMenu, FlavoursAndEnabling) {
    doc.Fill(doc.Stack(0, 1), 5, "x");
    doc.Stack(0, 1)->GetButton().Select();
    doc.Stack(0, 2)->GetButton().Select();
    PopupMenuLayout stack = Menu(false);
    EXPECT_EQ(StripMenuPadding(stack.items[0].text), "[5 Entries in 2 stacks]");
    EXPECT_EQ(Picture(std::vector<PopupMenuNode>(stack.items.begin() + 2, stack.items.end())),
              "Learn selection\tF3 | Test selection\tF4 | Match selection\tF5 | Edit selection\tF2 | "
              "Shuffle selection | - | Cut | Copy | Paste(g) | - | Export entries to file... | "
              "[Print: as list | as flashcards] | - | [Admin: Set to oldest date | Set to today's date | "
              "Reset test counters | Show statistics]");
    PopupMenuLayout lesson = Menu(true);
    EXPECT_EQ(Picture(std::vector<PopupMenuNode>(lesson.items.begin() + 2, lesson.items.end())),
              "Learn selection\tF3 | Test selection\tF4 | Match selection\tF5 | Edit selection\tF2 | "
              "Shuffle selection | - | [Admin: Reset lessons | Show statistics]");
    // Only the lesson flavour is checked for 40100, which its Admin submenu is expected to carry.
    ASSERT_NE(lesson.FindId(40100), nullptr);
    EXPECT_EQ(stack.FindId(32931)->id, 32931u);  // Export uses its own id
    // A grayed item cannot be looked up by id, so FindId returns nullptr for Paste.
    EXPECT_EQ(stack.FindId(32786), nullptr);     // Paste can never be chosen
}

TEST_F(CmdsSelMenu, ChosenItemRunsOnTheDocument) {
    doc.Fill(doc.Stack(0, 3), 2, "x");
    doc.Stack(0, 3)->GetButton().Select();
    presenter->pickTexts = {"Learn selection\tF3", "Show statistics", "Paste"};
    // Each call takes the next text from pickTexts: Learn in the stack menu, Show statistics in
    // the lesson menu, then Paste, which is grayed, so only two commands run while all three menus
    // are shown.
    selmenu::ShowSelectionMenu(doc.data, 5, 6, false);
    selmenu::ShowSelectionMenu(doc.data, 5, 6, true);
    selmenu::ShowSelectionMenu(doc.data, 5, 6, false);  // grayed: nothing runs
    ASSERT_EQ(host->opened.size(), 1u);
    EXPECT_EQ(host->opened[0].which, TrainingWindow::Learn);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Statistics of selected stacks");
    ASSERT_EQ(presenter->shown.size(), 3u);
    EXPECT_EQ(presenter->shown[0].x, 5);
}

TEST_F(CmdsSelMenu, ColourModeChoiceMarksModifiedOnlyOnChange) {
    const int current = doc.data.GetCurrentColorModeId();
    doc.host.modified = false;
    // Choosing the mode already current returns false and leaves the modified flag unset.
    EXPECT_FALSE(selmenu::SelectColorMode(doc.data, current));
    EXPECT_FALSE(doc.host.modified);
    selmenu::SelectColorModeSuccessRatio(doc.data);
    EXPECT_EQ(doc.data.GetCurrentColorModeId(), 102);
    EXPECT_TRUE(doc.host.modified);
    // Each selector is paired with the mode id it must make current, from 101 to 106.
    struct { void (*f)(CDocumentData&); int id; } table[] = {
        {selmenu::SelectColorModeRepeatAdvisor, 104}, {selmenu::SelectColorModeRefreshDate, 101},
        {selmenu::SelectColorModeFailureCount, 103},  {selmenu::SelectColorModeSuccessCount, 105},
        {selmenu::SelectColorModeDefinedOrder, 106},
    };
    for (auto& t : table) {
        t.f(doc.data);
        EXPECT_EQ(doc.data.GetCurrentColorModeId(), t.id);
    }
}

TEST_F(CmdsSelMenu, TogglesAndFileOptions) {
    auto& set = doc.data.GetColorModeSet();
    const bool before = set.GetCurrentModeConst()->GetUntestedFirst() != 0;
    doc.host.modified = false;
    selmenu::ToggleUntestedOnTop(doc.data);
    // The toggle flips the flag in all six modes, not only the current one.
    for (int id = 101; id <= 106; ++id) EXPECT_EQ(set.GetModeConst(id)->GetUntestedFirst() != 0, !before);
    EXPECT_TRUE(doc.host.modified);  // the flag is stored with the document

    doc.host.modified = false;
    selmenu::ToggleSortedStacks(doc.data);
    EXPECT_TRUE(set.IsRandomOrder());
    selmenu::ToggleSortedStacks(doc.data);
    EXPECT_FALSE(set.IsRandomOrder());
    EXPECT_FALSE(doc.host.modified);  // no stored form keeps it

    auto commands = std::make_unique<RecordingAppCommands>();
    RecordingAppCommands* rec = commands.get();
    // InstallService hands back the previous service, which is restored at the end of the test.
    auto prev = InstallService<IAppCommands>(std::move(commands));
    selmenu::OpenFileOptions(doc.data);
    selmenu::ConfigureColorMode(doc.data);
    // Command ids are posted in call order: file options first, then colour mode configuration.
    EXPECT_EQ(rec->posted, (std::vector<int>{32772, 8014}));
    InstallService<IAppCommands>(std::move(prev));
}

TEST_F(CmdsSelMenu, EntireFileCommandsSelectEveryStackFirst) {
    CLesson* b = doc.AddLesson("B");
    doc.Fill(b->GetStack(2), 1, "x");
    EXPECT_EQ(selmenu::LearnEntireFile(doc.data), 1);
    // With two lessons of five stacks each, all 10 stack buttons end up selected.
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 10);
    selmenu::EditEntireFile(doc.data);
    ASSERT_EQ(host->edits.size(), 1u);
    EXPECT_EQ(host->edits[0].entriesShown.size(), 1u);

    Doc none("none.mrm");
    selmenu::EditEntireFile(none.data);  // no lessons: nothing
    EXPECT_EQ(host->edits.size(), 1u);
    EXPECT_EQ(selmenu::TestEntireFile(none.data), 0);
}
