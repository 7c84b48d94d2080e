// The Test window in the running shell: the main road with F4, skills,
// options and the window's own closing.
#include "app/MainFrame.h"
#include "input/gui/StrategyEdit.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Stack.h"
#include "tests/gui/TrainingFixture.h"
#include "tests/support/RecordingHosts.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "training/gui/TestFrame.h"

namespace {

// Fixture for the Test window: Test() returns what Win() reports for TrainingWindow::Test, which
// the tests check against null before use.
class TestGui : public WindowGui<CTestFrame, TrainingWindow::Test> {
protected:
    CTestFrame* Test() { return Win(); }
};

// Stack 1 of Lesson 1 holds three cards. After two PutRight clicks and one PutLeft, no card is
// left and the window closes. Stack 1 then keeps the one card put left and stack 2 gets two,
// giving stored counts {1, 2, 0, 0, 0}. Lesson 2 keeps {0, 0, 1, 0, 0} from its single card in
// stack 3.
TEST_F(TestGui, MainRoadWithF4ThroughSaveAndReopen) {
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}, {"Lesson 2", {{3, {"vier"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F4);
    CTestFrame* test = Test();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->IsShown());
    EXPECT_EQ(test->GetTitle(), "Test: Lesson 1, Level 1 [3 cards left]");
    // The main frame stays disabled while Test is open and is enabled again once the last card is
    // put.
    EXPECT_FALSE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_FALSE(test->Buttons()->GetButton(CButtonsPane::Down)->IsShown());
    // Default Test order 1, 2, 3, 1: attribute 1 first, then 2, then 3.
    CEntry* first = test->Test().GetCurrentCard();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(test->Attributes()->Edit(0)->GetText(), first->GetAttr1());
    EXPECT_TRUE(test->Attributes()->Edit(1)->GetText().empty());
    // Each More click shows the next attribute in the order. After the second click nothing is
    // left to show, so More is disabled.
    Click(CButtonsPane::More);
    EXPECT_EQ(test->Attributes()->Edit(1)->GetText(), first->GetAttr2());
    Click(CButtonsPane::More);
    EXPECT_FALSE(test->Buttons()->GetButton(CButtonsPane::More)->IsEnabled());

    Click(CButtonsPane::PutRight);
    Click(CButtonsPane::PutRight);
    // The third card is taken before it is put left, because putting it closes the window.
    CEntry* last = test->Test().GetCurrentCard();
    EXPECT_EQ(test->GetTitle(), "Test: Lesson 1, Level 1 [1 cards left]");
    Click(CButtonsPane::PutLeft);
    EXPECT_FALSE(test->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_EQ(Lesson(0)->GetStack(1)->GetEntryCount(), 1);
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 2);
    EXPECT_EQ(last->GetUnknownCount(), 1);
    EXPECT_EQ(first->GetKnownCount(), 1);
    // The trailing " *" marks unsaved changes.
    EXPECT_TRUE(Active()->GetTitleText().ends_with(" *"));

    Press(wxACCEL_CTRL, 'S');
    EXPECT_FALSE(Active()->IsModified());
    // ReadStored parses the saved file at path, so the counts are checked as written rather than
    // as held in memory.
    Stored stored = ReadStored(path);
    ASSERT_EQ(stored.counts.size(), 2u);
    EXPECT_EQ(stored.counts[0], (std::vector<int>{1, 2, 0, 0, 0}));
    EXPECT_EQ(stored.counts[1], (std::vector<int>{0, 0, 1, 0, 0}));
    // Stored entries are keyed by attribute 1. Tuple element 1 holds the known count, element 2
    // the unknown count and element 3 the refresh date.
    EXPECT_EQ(std::get<2>(stored.entries[last->GetAttr1()]), 1);
    EXPECT_EQ(std::get<1>(stored.entries[first->GetAttr1()]), 1);
    EXPECT_EQ(std::get<3>(stored.entries[first->GetAttr1()]), first->GetRefreshDate());
}

// Undo takes back the one card put right, so the title shows 2 cards again and Undo turns
// disabled. Saving after closing then gives a file equal to the one read before any card moved.
TEST_F(TestGui, UndoRestoresTheSavedFileAndTheToolsReachTheirTargets) {
    ScopedPopupPresenter<> menus;
    auto options = std::make_shared<RecordingCommandHost>();
    ScopedInstall<IFileOptionsHost> installOptions(options);
    Open({{"Lesson 1", {{4, {"eins", "zwei"}}}}});
    const Stored before = ReadStored(path);
    Lesson(0)->GetStack(4)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F4);
    ASSERT_TRUE(Test() && Test()->IsShown());
    Click(CButtonsPane::PutRight);
    Tool(trainingcmd::kUndo);
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));
    EXPECT_EQ(Test()->GetTitle(), "Test: Lesson 1, Level 4 [2 cards left]");

    Tool(trainingcmd::kTestQuickInfo);
    // ui->boxes records each message box shown, with its caption and text.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Test Dialog quick info");
    EXPECT_EQ(ui->boxes[0].text, CTestFrame::kQuickInfoText);
    Tool(trainingcmd::kTestOptions);
    ASSERT_EQ(options->options.size(), 1u);
    EXPECT_EQ(options->options[0].page, optionspage::kTest);
    // The scripted presenter answers the skills menu with this preset choice, so showing the menu
    // returns without waiting for input.
    menus->answers = {46024};
    Tool(trainingcmd::kSkills);
    ASSERT_EQ(menus->shown.size(), 1u);
    EXPECT_EQ(menus->shown[0].menu.items.size(), Data().GetSkills().size());

    // Pump processes the pending close events before the window state is checked.
    Test()->Close();
    Pump(10);
    EXPECT_FALSE(Test()->IsShown());
    Press(wxACCEL_CTRL, 'S');
    const Stored after = ReadStored(path);
    EXPECT_EQ(after.counts, before.counts);
    EXPECT_EQ(after.entries, before.entries);
}

TEST_F(TestGui, ADocumentClosedWhileTestingClosesTheWindow) {
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F4);
    CTestFrame* test = Test();
    ASSERT_TRUE(test && test->IsShown());
    // Clearing the modified flag keeps the close from stopping to ask about saving.
    Active()->Modify(false);
    Active()->Close();
    Active()->DeleteAllViews();
    Pump(20);
    EXPECT_FALSE(test->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    // After the document has gone, a PutRight press and an Undo on the hidden window must run
    // without crashing; nothing else is expected of them.
    test->Buttons()->Press(CButtonsPane::PutRight);
    Tool(trainingcmd::kUndo);
}

}  // namespace
