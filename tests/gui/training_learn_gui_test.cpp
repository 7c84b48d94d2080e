// The Learn window in the running shell: opened with F3 on the selected
// stack, answered through its arrow buttons, saved and reopened.
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "input/gui/StrategyEdit.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Skill.h"
#include "model/Stack.h"
#include "tests/gui/TrainingFixture.h"
#include "tests/support/RecordingHosts.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "training/gui/LearnFrame.h"

namespace {

// Fixture for the Learn window: WindowGui is instantiated with CLearnFrame and
// TrainingWindow::Learn, and Learn() only gives its Win() a name that reads as the window the
// tests drive.
class LearnGui : public WindowGui<CLearnFrame, TrainingWindow::Learn> {
protected:
    CLearnFrame* Learn() { return Win(); }
};

TEST_F(LearnGui, MainRoadWithF3ThroughSaveAndReopen) {
    // Lesson 1 holds three entries on level 1 and Lesson 2 one entry on level 3, so the saved
    // counts of both lessons can be checked.
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}, {"Lesson 2", {{3, {"vier"}}}}});
    ASSERT_NE(Host(), nullptr);
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_NE(learn, nullptr);
    ASSERT_TRUE(WaitFor([&] { return learn->IsShown(); }));
    // Three entries in the stack, one of them shown, leaves 2 in the title.
    EXPECT_EQ(learn->GetTitle(), "Learn (initializing): Lesson 1, Level 1 (2 left)");
    // The main window stays disabled for as long as the Learn window is open.
    EXPECT_FALSE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_TRUE(learn->Buttons()->GetButton(CButtonsPane::Down)->IsEnabled());
    // Undo has nothing to take back before the first verdict.
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));

    // Known, known, unknown: each verdict first brings the next entry.
    CEntry* first = learn->Learn().GetCurrentEntry();
    Click(CButtonsPane::PutRight);
    CEntry* second = learn->Learn().GetCurrentEntry();
    EXPECT_TRUE(ToolEnabled(trainingcmd::kUndo));
    Click(CButtonsPane::PutRight);
    CEntry* third = learn->Learn().GetCurrentEntry();
    // After two verdicts the third entry is shown and none is waiting, so the title switches to
    // finalizing.
    EXPECT_EQ(learn->GetTitle(), "Learn (finalizing): Lesson 1, Level 1 (0 left)");
    Click(CButtonsPane::PutLeft);
    ASSERT_TRUE(first && second && third);
    // The verdict on the last entry ends the session: the window hides and the main window is
    // enabled again.
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    // The two known entries moved up to level 2 and the unknown one stayed on level 1: 3 becomes 1
    // and 2.
    EXPECT_EQ(Lesson(0)->GetStack(1)->GetEntryCount(), 1);
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 2);
    EXPECT_EQ(third->GetUnknownCount(), 1);
    EXPECT_EQ(first->GetKnownCount(), 1);
    EXPECT_GT(first->GetRefreshDate(), 0);
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_TRUE(Active()->GetTitleText().ends_with(" *")) << Active()->GetTitleText();

    // Ctrl+S goes through the main window's accelerator and clears the modified flag; ReadStored
    // then reads the file back from disk.
    Press(wxACCEL_CTRL, 'S');
    EXPECT_FALSE(Active()->IsModified());
    Stored stored = ReadStored(path);
    ASSERT_EQ(stored.counts.size(), 2u);
    // Five level counts per lesson: Lesson 1 now holds 1 entry on level 1 and 2 on level 2, while
    // Lesson 2 keeps its one entry on level 3.
    EXPECT_EQ(stored.counts[0], (std::vector<int>{1, 2, 0, 0, 0}));
    EXPECT_EQ(stored.counts[1], (std::vector<int>{0, 0, 1, 0, 0}));
    // Stored entries are keyed by their first attribute; the fields checked must match the
    // in-memory counts and refresh date.
    EXPECT_EQ(std::get<0>(stored.entries[third->GetAttr1()]), 1);
    EXPECT_EQ(std::get<2>(stored.entries[third->GetAttr1()]), 1);
    EXPECT_EQ(std::get<1>(stored.entries[first->GetAttr1()]), 1);
    EXPECT_EQ(std::get<3>(stored.entries[first->GetAttr1()]), first->GetRefreshDate());
}

// One known and one unknown move two of the three level 2 entries away, leaving 1; two undos must
// bring back both the count and every stored field.
TEST_F(LearnGui, UndoOfKnownAndUnknownRestoresTheSavedFileExactly) {
    Open({{"Lesson 1", {{2, {"eins", "zwei", "drei"}}}}});
    const Stored before = ReadStored(path);
    Lesson(0)->GetStack(2)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    ASSERT_NE(Learn(), nullptr);
    ASSERT_TRUE(Learn()->IsShown());
    Click(CButtonsPane::PutRight);
    Click(CButtonsPane::PutLeft);
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 1);
    Tool(trainingcmd::kUndo);
    Tool(trainingcmd::kUndo);
    // Both recorded steps are used up, so Undo is disabled again.
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 3);
    // A vetoable close event processed directly runs the window's close handler at once, the same
    // path the window's close button takes.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    close.SetCanVeto(true);
    Learn()->ProcessWindowEvent(close);
    EXPECT_FALSE(Learn()->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    Press(wxACCEL_CTRL, 'S');
    // Comparing the whole saved file with the snapshot from before opening proves that undo left
    // no trace, not even dates or counts.
    const Stored after = ReadStored(path);
    EXPECT_EQ(after.counts, before.counts);
    EXPECT_EQ(after.entries, before.entries);
}

TEST_F(LearnGui, EmptySelectionOpensNothing) {
    Open({{"Lesson 1", {{1, {"eins"}}}}});
    Lesson(0)->GetStack(2)->GetButton().SelectByClick();  // an empty stack
    Press(wxACCEL_NORMAL, WXK_F3);
    // Either no window was created or it stays hidden; both count as opening nothing.
    EXPECT_TRUE(Learn() == nullptr || !Learn()->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
}

// A click on the disabled main window brings it to the front; the training
// window comes back in front of it, or the user would face a window that
// takes no input and no sign of why.
TEST_F(LearnGui, TheDisabledMainWindowHandsTheFrontBackToTraining) {
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    wxFrame* main = App().GetMainFrameWnd();
    ASSERT_FALSE(main->IsEnabled());
    // Raise alone leaves activation to the window manager. The explicit wxEVT_ACTIVATE runs the
    // main window's handler, which must hand the focus back to the Learn window.
    main->Raise();
    Pump(5);
    wxActivateEvent activate(wxEVT_ACTIVATE, true, main->GetId());
    activate.SetEventObject(main);
    main->ProcessWindowEvent(activate);
    Pump(10);
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    // Focus lands on some child control, so its top-level parent is compared.
    EXPECT_EQ(wxGetTopLevelParent(focus), learn);
    learn->Close();
    Pump(5);
    // Closed, the main window is left alone when it comes to the front.
    main->ProcessWindowEvent(activate);
    Pump(5);
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(main->IsEnabled());
}

TEST_F(LearnGui, ReopeningGivesAFreshSourceAndUndoHistory) {
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    // Put back is enough to create an undo step, which the reopened window must not inherit.
    Click(CButtonsPane::PutBack);
    EXPECT_TRUE(ToolEnabled(trainingcmd::kUndo));
    learn->Close();
    Pump(10);
    EXPECT_FALSE(learn->IsShown());
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    // Reopening reuses the same frame object, so the reset has to happen inside the window rather
    // than by rebuilding it.
    EXPECT_EQ(Learn(), learn);
    EXPECT_TRUE(learn->IsShown());
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));
    // Put back did not change the stack: two entries, one shown, 1 left.
    EXPECT_EQ(learn->GetTitle(), "Learn (initializing): Lesson 1, Level 1 (1 left)");
    learn->Close();
}

TEST_F(LearnGui, ShiftHidesTheMainWindowUntilTheWindowCloses) {
    Open({{"Lesson 1", {{1, {"eins"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    // Shift is reported as held only for this one F3 press and is cleared right away, so later
    // steps do not see it.
    ui->shift = true;
    Press(wxACCEL_NORMAL, WXK_F3);
    ui->shift = false;
    ASSERT_TRUE(Learn() && Learn()->IsShown());
    EXPECT_FALSE(App().GetMainFrameWnd()->IsShown());
    Learn()->Close();
    wxWindow* main = App().GetMainFrameWnd();
    // The main window comes back after the close has been processed, so the test waits instead of
    // checking straight away.
    EXPECT_TRUE(WaitFor([&] { return main->IsShown() && main->IsEnabled(); }));
    EXPECT_TRUE(main->IsShown());
    EXPECT_TRUE(main->IsEnabled());
}

TEST_F(LearnGui, ADocumentClosedWhileLearningClosesTheWindow) {
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    Click(CButtonsPane::PutRight);
    // Clearing the modified flag first keeps the close from stopping to ask about saving.
    Active()->Modify(false);
    Active()->Close();
    Active()->DeleteAllViews();
    Pump(20);
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    // The window lets go of the document data and its items as the document goes.
    EXPECT_EQ(learn->GetDocData(), nullptr);
    EXPECT_TRUE(learn->Learn().GetItems().empty());
    // Nothing the window does reaches the gone document.
    Tool(trainingcmd::kUndo);
    Tool(trainingcmd::kStartDirectly);
    learn->Buttons()->Press(CButtonsPane::PutRight);
    wxActivateEvent activate(wxEVT_ACTIVATE, true);
    learn->ProcessWindowEvent(activate);
}

TEST_F(LearnGui, AStackEmptiedWhileOpenIsDroppedOnTheNextAction) {
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}, {2, {"drei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    // The entries are deleted behind the window's back, and the lesson is refreshed as it would be
    // after such an edit.
    Lesson(0)->GetStack(1)->DeleteAllEntries();
    Lesson(0)->Refresh(true, true);
    Click(CButtonsPane::More);
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    // Closing because the stack is empty must leave the other stacks untouched.
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 1);
}

// Real key presses: a held Right declares one entry known, on its release.
TEST_F(LearnGui, AHeldArrowKeyDeclaresOneEntry) {
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei", "vier"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && WaitFor([&] { return learn->IsShown(); }));
    CNavigationButton* more = learn->Buttons()->GetButton(CButtonsPane::More);
    wxUIActionSimulator sim;
    // A click on "more" gives it the focus (it only reveals the next step).
    sim.MouseMove(more->GetScreenRect().GetPosition() + wxPoint(10, 10));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return more->HasFocus(); }, 3000));
    // Four KeyDown events without a KeyUp stand for an auto-repeating held key. The button only
    // stays pressed, and nothing is moved until the release.
    for (int repeat = 0; repeat < 4; ++repeat) {
        sim.KeyDown(WXK_RIGHT);
        Pump(30);
    }
    EXPECT_TRUE(learn->Buttons()->GetButton(CButtonsPane::PutRight)->IsPressed());
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 0);
    sim.KeyUp(WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return Lesson(0)->GetStack(2)->GetEntryCount() == 1; }, 3000));
    // The extra pumping after the first move catches any second declaration that the repeats might
    // cause.
    Pump(100);
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 1);
    EXPECT_FALSE(learn->Buttons()->GetButton(CButtonsPane::PutRight)->IsPressed());
    EXPECT_TRUE(WaitFor([&] { return more->HasFocus(); }, 2000));
    // Left declares unknown the same way: one entry, still on level 1.
    auto unknown = [&] {
        int n = 0;
        for (CEntry* e : Lesson(0)->GetStack(1)->GetEntries()) n += e->GetUnknownCount();
        return n;
    };
    // Char sends the down and the up together, so Left is declared at once.
    sim.Char(WXK_LEFT);
    EXPECT_TRUE(WaitFor([&] { return unknown() == 1; }, 3000));
    Pump(100);
    EXPECT_EQ(unknown(), 1);
    // The four entries lose the one declared known; the unknown one stays on level 1, giving 3.
    EXPECT_EQ(Lesson(0)->GetStack(1)->GetEntryCount(), 3);
    learn->Close();
}

TEST_F(LearnGui, SlotMenuAndEditModeWorkOnTheShownEntry) {
    ScopedPopupPresenter<> menus;
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    CEntry* shown = learn->Learn().GetCurrentEntry();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(learn->GetIcons().GetIcon(16).IsOk());

    // Edit mode: the texts become editable; a changed text is written back.
    Tool(trainingcmd::kLearnEdit);
    ASSERT_TRUE(learn->Learn().IsEditMode());
    EXPECT_FALSE(learn->Buttons()->GetButton(CButtonsPane::PutLeft)->IsEnabled());
    EXPECT_FALSE(ToolEnabled(trainingcmd::kSkills));
    // The whole local stack pane is off, its radio buttons too; the texts
    // being edited show their scroll bars.
    EXPECT_FALSE(learn->LocalStack()->List()->IsThisEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(learn->LocalStack()->Radio(i)->IsThisEnabled()) << i;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(learn->Attributes()->HasVerticalScrollBar(i)) << i;
    // Edit index 2 is the third attribute field, which writes to GetAttr3.
    CStrategyEdit* edit = learn->Attributes()->Edit(2);
    ASSERT_FALSE(edit->IsReadOnly());
    edit->SetText("to count");
    // A second kLearnEdit toggles edit mode off, and leaving it writes the changed text into the
    // entry and marks the document.
    Tool(trainingcmd::kLearnEdit);
    EXPECT_FALSE(learn->Learn().IsEditMode());
    EXPECT_EQ(shown->GetAttr3(), "to count");
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_TRUE(edit->IsReadOnly());
    EXPECT_TRUE(learn->LocalStack()->List()->IsThisEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(learn->LocalStack()->Radio(i)->IsThisEnabled()) << i;
    // Read-only again: a bar only where the text-size mode is not 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(learn->Attributes()->HasVerticalScrollBar(i), Data().GetLearnAutoSize(i) != 0) << i;

    // The slot menu: known is offered only while allowed.
    menus->answers = {trainingcmd::kDeclareUnknown};
    learn->ShowSlotMenu(learn->LocalStack()->List()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    ASSERT_EQ(menus->shown.size(), 1u);
    const PopupMenuLayout& menu = menus->shown[0].menu;
    ASSERT_NE(menu.Find("Declare as known"), nullptr);
    EXPECT_NE(menu.Find("Declare as unknown"), nullptr);
    EXPECT_NE(menu.Find("Put back"), nullptr);
    EXPECT_EQ(menu.imageToolbar, 199);
    // An unknown count of 1 proves that the scripted answer was actually executed on the shown
    // entry.
    EXPECT_EQ(shown->GetUnknownCount(), 1);
    learn->Close();
}

TEST_F(LearnGui, QuickInfoOptionsAndSkillsReachTheirTargets) {
    ScopedPopupPresenter<> menus;
    auto options = std::make_shared<RecordingCommandHost>();
    // The recording host stands in for the file options sheet for as long as installOptions lives.
    ScopedInstall<IFileOptionsHost> installOptions(options);
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());

    Tool(trainingcmd::kLearnQuickInfo);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Learn Dialog quick info");
    EXPECT_EQ(ui->boxes[0].text, CLearnFrame::kQuickInfoText);
    EXPECT_EQ(ui->boxes[0].icon, ui::Information);

    // optionsResult true makes the host report the sheet as accepted.
    options->optionsResult = true;
    Data().SetLocalStackSize(1);  // what the sheet stores
    Tool(trainingcmd::kLearnOptions);
    ASSERT_EQ(options->options.size(), 1u);
    EXPECT_EQ(options->options[0].page, optionspage::kLearn);
    EXPECT_EQ(options->options[0].doc, &Data());
    EXPECT_TRUE(Active()->IsModified());
    // Two entries, one shown, 1 left, and the window has moved on to learning after the options
    // were applied.
    EXPECT_EQ(learn->GetTitle(), "Learn (learning): Lesson 1, Level 1 (1 left)");
    // The host applies the options once: the window marks nothing again.
    Active()->Modify(false);
    // With the host marking nothing, the document stays unmodified, which shows the window adds no
    // marking of its own.
    options->optionsMarkModified = false;
    Tool(trainingcmd::kLearnOptions);
    ASSERT_EQ(options->options.size(), 2u);
    EXPECT_FALSE(Active()->IsModified());

    Active()->Modify(false);
    menus->answers = {46025};
    Tool(trainingcmd::kSkills);
    ASSERT_EQ(menus->shown.size(), 1u);
    // The answer picks the skill at index 1, whose order is copied into the learn order without
    // marking the document.
    const CSkill& skill = *Data().GetSkills()[1];
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Data().GetLearnOrder(j), skill.GetOrder(j));
    EXPECT_FALSE(Active()->IsModified());
    learn->Close();
}

}  // namespace

// A native field shows what the user typed or pasted, characters its
// attribute's code page lacks included: leaving edit mode (or keeping the
// edits on closing) with such a character is refused with a box naming it
// and the language; the text stays in the field, nothing is stored as "?".
TEST_F(LearnGui, LeavingEditModeWithACharacterTheLanguageCannotHoldIsRefused) {
    Open({{"Lesson 1", {{1, {"eins"}}}}});
    // The third attribute, the one edited below, is given the English code page.
    Data().SetAttrLanguages("Japanese", "Japanese", "English", "English");
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    CEntry* shown = learn->Learn().GetCurrentEntry();
    ASSERT_NE(shown, nullptr);
    const std::string before = shown->GetAttr3();
    Tool(trainingcmd::kLearnEdit);
    ASSERT_TRUE(learn->Learn().IsEditMode());
    CStrategyEdit* edit = learn->Attributes()->Edit(2);
    ASSERT_TRUE(edit->IsNative());
    // Of the two characters, only the second is missing from that code page, which is why the box
    // must quote it alone.
    const std::string typed = "\xC3\xA9\xE6\x97\xA5";   // é日
    edit->GetNativeControl()->SelectAll();
    edit->GetNativeControl()->WriteText(wxString::FromUTF8(typed));
    // Boxes from earlier steps are cleared so that only the refusal is counted.
    ui->boxes.clear();
    Tool(trainingcmd::kLearnEdit);
    // The refusal keeps the window in edit mode and leaves the entry untouched.
    EXPECT_TRUE(learn->Learn().IsEditMode());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Leaving Edit mode");
    EXPECT_NE(ui->boxes[0].text.find("\"\xE6\x97\xA5\""), std::string::npos) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("English"), std::string::npos);
    EXPECT_EQ(edit->GetShownTextUtf8(), typed);
    EXPECT_EQ(shown->GetAttr3(), before);
    EXPECT_TRUE(WaitFor([&] { return edit->HasFocus(); }, 2000));
    // The window brought up to date again (as on its activation after the
    // box) keeps what the field shows.
    learn->Sync();
    EXPECT_EQ(edit->GetShownTextUtf8(), typed);
    // Closing with Yes (keep the edits) is refused the same way.
    ui->answers = {ui::IdYes};
    learn->Close();
    Pump(30);
    EXPECT_TRUE(learn->IsShown());
    EXPECT_TRUE(learn->Learn().IsEditMode());
    EXPECT_EQ(shown->GetAttr3(), before);
    // Corrected, the text is kept.
    edit->GetNativeControl()->SelectAll();
    edit->GetNativeControl()->WriteText(wxString::FromUTF8("\xC3\xA9"));
    Tool(trainingcmd::kLearnEdit);
    EXPECT_FALSE(learn->Learn().IsEditMode());
    // Once only characters the code page holds are left, leaving edit mode succeeds, and the text
    // is stored as its single code-page byte.
    EXPECT_EQ(shown->GetAttr3(), "\xE9");
    learn->Close();
}
