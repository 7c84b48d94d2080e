// The Learn window in the running shell: opened with F3 on the selected
// stack, answered through its arrow buttons, saved and reopened.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/Ids.h"
#include "app/MainFrame.h"
#include "app/Menus.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "model/Skill.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/RecordingHosts.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TrainingHost.h"
#include "training/gui/TrainingPanes.h"

namespace {

struct LessonSpec {
    std::string name;
    std::vector<std::pair<int, std::vector<std::string>>> stacks;
};

// Entries get attribute 1 = the text, 2 = "r:" text, 3 = "to " text.
void WriteDocument(const std::string& path, const std::vector<LessonSpec>& lessons) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    for (const LessonSpec& spec : lessons) {
        CLesson* l = data.NewLesson();
        l->SetName(spec.name, false);
        for (auto& [level, texts] : spec.stacks)
            for (const std::string& t : texts) {
                auto* e = new CEntry(l->GetStack(level), 0, 0);
                e->SetAttr1(t);
                e->SetAttr2("r:" + t);
                e->SetAttr3("to " + t);
                l->GetStack(level)->InsertEntry(e, true);
            }
    }
    data.CreateDefaultSkills();
    ASSERT_TRUE(SaveDocument(data, path)) << path;
    data.SetDocument(nullptr);
}

// Levels and statistics of a stored document: per lesson and level, the
// entries' "text known/unknown dated" in stack order.
struct Stored {
    std::vector<std::vector<int>> counts;  // [lesson][level-1]
    std::map<std::string, std::tuple<int, int, int, int64_t>> entries;  // text -> level, known, unknown, date
};
Stored ReadStored(const std::string& path) {
    Stored out;
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    EXPECT_TRUE(OpenDocument(data, path, false)) << path;
    for (CLesson* l : data.GetLessons()) {
        out.counts.emplace_back();
        for (int level = 1; level <= 5; ++level) {
            out.counts.back().push_back(l->GetStack(level)->GetEntryCount());
            for (CEntry* e : l->GetStack(level)->GetEntries())
                out.entries[e->GetAttr1()] = {level, e->GetKnownCount(), e->GetUnknownCount(), e->GetRefreshDate()};
        }
    }
    data.SetDocument(nullptr);
    return out;
}

class LearnGui : public ShellTest {
protected:
    void TearDown() override {
        CSelectable::DeselectAll();
        ShellTest::TearDown();
    }
    void Open(const std::vector<LessonSpec>& lessons) {
        path = dir.File("sample.mrm");
        WriteDocument(path, lessons);
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        CSelectable::DeselectAll();
    }
    CDocumentData& Data() { return *Active()->GetDocData(); }
    CLesson* Lesson(size_t i) { return Data().GetLessons().at(i); }
    // A key of the main window's accelerator table.
    void Press(int flags, int key) {
        for (const AccelEntry& a : MainAccelerators())
            if (a.flags == flags && a.key == key) {
                wxCommandEvent e(wxEVT_MENU, ids::WxId(a.command));
                e.SetEventObject(App().GetMainFrameWnd());
                App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
                Pump(10);
                return;
            }
        ADD_FAILURE() << "no accelerator for key " << key;
    }
    CTrainingWindows* Host() { return dynamic_cast<CTrainingWindows*>(&GetService<ITrainingHost>()); }
    CLearnFrame* Learn() {
        auto* host = Host();
        return host ? dynamic_cast<CLearnFrame*>(host->FindWindow(TrainingWindow::Learn)) : nullptr;
    }
    void Click(int button) {
        wxButton* b = Learn()->Buttons()->GetButton(button);
        ASSERT_TRUE(b->IsEnabled()) << button;
        wxCommandEvent e(wxEVT_BUTTON, b->GetId());
        e.SetEventObject(b);
        b->ProcessWindowEvent(e);
        Pump(10);
    }
    void Tool(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        Learn()->ProcessWindowEvent(e);
        Pump(10);
    }
    bool ToolEnabled(int command) {
        Learn()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Learn()->GetToolBar()->GetToolEnabled(ids::WxId(command));
    }
    std::string path;
};

TEST_F(LearnGui, MainRoadWithF3ThroughSaveAndReopen) {
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}, {"Lesson 2", {{3, {"vier"}}}}});
    ASSERT_NE(Host(), nullptr);
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_NE(learn, nullptr);
    ASSERT_TRUE(WaitFor([&] { return learn->IsShown(); }));
    EXPECT_EQ(learn->GetTitle(), "Learn (initializing): Lesson 1, Level 1 (2 left)");
    EXPECT_FALSE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_TRUE(learn->Buttons()->GetButton(CButtonsPane::Down)->IsEnabled());
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));

    // Known, known, unknown: each verdict first brings the next entry.
    CEntry* first = learn->Learn().GetCurrentEntry();
    Click(CButtonsPane::PutRight);
    CEntry* second = learn->Learn().GetCurrentEntry();
    EXPECT_TRUE(ToolEnabled(trainingcmd::kUndo));
    Click(CButtonsPane::PutRight);
    CEntry* third = learn->Learn().GetCurrentEntry();
    EXPECT_EQ(learn->GetTitle(), "Learn (finalizing): Lesson 1, Level 1 (0 left)");
    Click(CButtonsPane::PutLeft);
    ASSERT_TRUE(first && second && third);
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_EQ(Lesson(0)->GetStack(1)->GetEntryCount(), 1);
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 2);
    EXPECT_EQ(third->GetUnknownCount(), 1);
    EXPECT_EQ(first->GetKnownCount(), 1);
    EXPECT_GT(first->GetRefreshDate(), 0);
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_TRUE(Active()->GetTitleText().ends_with(" *")) << Active()->GetTitleText();

    Press(wxACCEL_CTRL, 'S');
    EXPECT_FALSE(Active()->IsModified());
    Stored stored = ReadStored(path);
    ASSERT_EQ(stored.counts.size(), 2u);
    EXPECT_EQ(stored.counts[0], (std::vector<int>{1, 2, 0, 0, 0}));
    EXPECT_EQ(stored.counts[1], (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(std::get<0>(stored.entries[third->GetAttr1()]), 1);
    EXPECT_EQ(std::get<2>(stored.entries[third->GetAttr1()]), 1);
    EXPECT_EQ(std::get<1>(stored.entries[first->GetAttr1()]), 1);
    EXPECT_EQ(std::get<3>(stored.entries[first->GetAttr1()]), first->GetRefreshDate());
}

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
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 3);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    close.SetCanVeto(true);
    Learn()->ProcessWindowEvent(close);
    EXPECT_FALSE(Learn()->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    Press(wxACCEL_CTRL, 'S');
    const Stored after = ReadStored(path);
    EXPECT_EQ(after.counts, before.counts);
    EXPECT_EQ(after.entries, before.entries);
}

TEST_F(LearnGui, EmptySelectionOpensNothing) {
    Open({{"Lesson 1", {{1, {"eins"}}}}});
    Lesson(0)->GetStack(2)->GetButton().SelectByClick();  // an empty stack
    Press(wxACCEL_NORMAL, WXK_F3);
    EXPECT_TRUE(Learn() == nullptr || !Learn()->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
}

TEST_F(LearnGui, ReopeningGivesAFreshSourceAndUndoHistory) {
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    Click(CButtonsPane::PutBack);
    EXPECT_TRUE(ToolEnabled(trainingcmd::kUndo));
    learn->Close();
    Pump(10);
    EXPECT_FALSE(learn->IsShown());
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    EXPECT_EQ(Learn(), learn);
    EXPECT_TRUE(learn->IsShown());
    EXPECT_FALSE(ToolEnabled(trainingcmd::kUndo));
    EXPECT_EQ(learn->GetTitle(), "Learn (initializing): Lesson 1, Level 1 (1 left)");
    learn->Close();
}

TEST_F(LearnGui, ShiftHidesTheMainWindowUntilTheWindowCloses) {
    Open({{"Lesson 1", {{1, {"eins"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    ui->shift = true;
    Press(wxACCEL_NORMAL, WXK_F3);
    ui->shift = false;
    ASSERT_TRUE(Learn() && Learn()->IsShown());
    EXPECT_FALSE(App().GetMainFrameWnd()->IsShown());
    Learn()->Close();
    Pump(10);
    EXPECT_TRUE(App().GetMainFrameWnd()->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
}

TEST_F(LearnGui, ADocumentClosedWhileLearningClosesTheWindow) {
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F3);
    CLearnFrame* learn = Learn();
    ASSERT_TRUE(learn && learn->IsShown());
    Click(CButtonsPane::PutRight);
    Active()->Modify(false);
    Active()->Close();
    Active()->DeleteAllViews();
    Pump(20);
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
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
    Lesson(0)->GetStack(1)->DeleteAllEntries();
    Lesson(0)->Refresh(true, true);
    Click(CButtonsPane::More);
    EXPECT_FALSE(learn->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 1);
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

    // Edit mode: the texts become editable; a changed text is written back.
    Tool(trainingcmd::kLearnEdit);
    ASSERT_TRUE(learn->Learn().IsEditMode());
    EXPECT_FALSE(learn->Buttons()->GetButton(CButtonsPane::PutLeft)->IsEnabled());
    EXPECT_FALSE(ToolEnabled(trainingcmd::kSkills));
    wxTextCtrl* edit = learn->Attributes()->Edit(2);
    ASSERT_TRUE(edit->IsEditable());
    edit->SetValue("to count");
    Tool(trainingcmd::kLearnEdit);
    EXPECT_FALSE(learn->Learn().IsEditMode());
    EXPECT_EQ(shown->GetAttr3(), "to count");
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_FALSE(edit->IsEditable());

    // The slot menu: known is offered only while allowed.
    menus->answers = {trainingcmd::kDeclareUnknown};
    learn->ShowSlotMenu(learn->LocalStack()->List()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    ASSERT_EQ(menus->shown.size(), 1u);
    const PopupMenuLayout& menu = menus->shown[0].menu;
    ASSERT_NE(menu.Find("Declare as known"), nullptr);
    EXPECT_NE(menu.Find("Declare as unknown"), nullptr);
    EXPECT_NE(menu.Find("Put back"), nullptr);
    EXPECT_EQ(menu.imageToolbar, 199);
    EXPECT_EQ(shown->GetUnknownCount(), 1);
    learn->Close();
}

TEST_F(LearnGui, QuickInfoOptionsAndSkillsReachTheirTargets) {
    ScopedPopupPresenter<> menus;
    auto options = std::make_shared<RecordingCommandHost>();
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

    options->optionsResult = true;
    Data().SetLocalStackSize(1);  // what the sheet stores
    Tool(trainingcmd::kLearnOptions);
    ASSERT_EQ(options->options.size(), 1u);
    EXPECT_EQ(options->options[0].page, optionspage::kLearn);
    EXPECT_EQ(options->options[0].doc, &Data());
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_EQ(learn->GetTitle(), "Learn (learning): Lesson 1, Level 1 (1 left)");

    Active()->Modify(false);
    menus->answers = {46025};
    Tool(trainingcmd::kSkills);
    ASSERT_EQ(menus->shown.size(), 1u);
    const CSkill& skill = *Data().GetSkills()[1];
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Data().GetLearnOrder(j), skill.GetOrder(j));
    EXPECT_FALSE(Active()->IsModified());
    learn->Close();
}

}  // namespace
