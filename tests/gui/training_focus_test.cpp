// The lesson view after a training window closes: the arrow keys move in it
// again from the stack it had, whether the user closed the window or it
// closed itself after the last card.
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/TrainingFixture.h"
#include "training/gui/MatchFrame.h"

namespace {
class TrainingFocusGui : public TrainingGui {
protected:
    CLessonPane* Pane() {
        return dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetPane();
    }
    // Real key presses and clicks.
    static void Key(int key) {
        wxUIActionSimulator sim;
        sim.Char(key);
        Pump(80);
    }
    void ClickStack(size_t lesson, int level) {
        gui::ClickStack(Pane(), lesson, level);
        Pump(60);
    }
    // Opens the training window with its key from the lesson view, focused
    // on lesson 1, level 2.
    CTrainingFrame* OpenWithKey(int key, TrainingWindow which) {
        ClickStack(0, 2);
        EXPECT_TRUE(Data().IsCurrentStack(Lesson(0)->GetStack(2)));
        EXPECT_TRUE(WaitFor([&] { return Pane()->HasFocus(); }, 2000));
        Key(key);
        CTrainingFrame* w = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (w = Window(which)) && w->IsShown(); }, 3000)) << key;
        return w;
    }
    // Down moves the focus from lesson 1 to lesson 2, level 2.
    void ExpectArrowKeysMoveFromTheStackItHad(const char* how) {
        ASSERT_TRUE(App().GetMainFrameWnd()->IsEnabled()) << how;
        Pump(150);
        EXPECT_TRUE(Data().IsCurrentStack(Lesson(0)->GetStack(2))) << how;
        Key(WXK_DOWN);
        EXPECT_TRUE(WaitFor([&] { return Data().IsCurrentStack(Lesson(1)->GetStack(2)); }, 1000)) << how;
        EXPECT_TRUE(Pane()->HasFocus()) << how;
    }
};
}  // namespace

TEST_F(TrainingFocusGui, TheLessonViewHasTheKeysAgainAfterATrainingWindowCloses) {
    Open({{"Lesson 1", {{2, {"eins"}}}}, {"Lesson 2", {{2, {"zwei"}}}}});
    App().GetMainFrameWnd()->Raise();
    ASSERT_TRUE(WaitFor([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; }));
    const struct {
        int key;
        TrainingWindow which;
        const char* name;
    } cases[] = {{WXK_F3, TrainingWindow::Learn, "Learn"},
                 {WXK_F4, TrainingWindow::Test, "Test"},
                 {WXK_F5, TrainingWindow::Match, "Match"}};
    for (const auto& c : cases) {
        CTrainingFrame* w = OpenWithKey(c.key, c.which);
        ASSERT_NE(w, nullptr) << c.name;
        w->Close();  // the window's close box, or Alt+F4
        ASSERT_TRUE(WaitFor([&] { return !w->IsShown(); }, 2000)) << c.name;
        ExpectArrowKeysMoveFromTheStackItHad(c.name);
    }
    // Match closes itself when its last card leaves the board.
    auto* match = dynamic_cast<CMatchFrame*>(OpenWithKey(WXK_F5, TrainingWindow::Match));
    ASSERT_NE(match, nullptr);
    for (int col = 0; col < 3; ++col) {
        CColorListBox* list = match->Column(col)->List();
        list->SetSelection(0);
        wxCommandEvent ev(wxEVT_LISTBOX, list->GetId());
        ev.SetEventObject(list);
        ev.SetInt(0);
        list->ProcessWindowEvent(ev);
        Pump(5);
    }
    Click(match->Buttons(), CButtonsPane::PutBack);
    ASSERT_TRUE(WaitFor([&] { return !match->IsShown(); }, 2000));
    ExpectArrowKeysMoveFromTheStackItHad("Match by itself");
}
