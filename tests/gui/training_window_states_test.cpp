// The training windows maximized with the window manager's button, restored
// with it and made narrower: the lists stay readable at every count, and the
// panes share the window at every size, also after the window is opened
// again.
#include <wx/uiaction.h>

#include <algorithm>

#include "app/MainFrame.h"
#include "model/DocumentData.h"
#include "platform/gui/ToolkitCall.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/TrainingKeysFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/SmallControls.h"

namespace {

class WindowStatesGui : public TrainingKeysGui {
protected:
    // A real click on the window manager's maximize button, which toggles
    // the window between maximized and its size before; waits until the
    // window has its new state and size.
    ::testing::AssertionResult ToggleMaximize(wxTopLevelWindow* w) {
        const bool was = w->IsMaximized();
        const wxRect before = w->GetScreenRect();
        // The title bar's buttons end in the close button at the right; the
        // maximize button stands left of it (the tests' window manager
        // settings: icon, label, iconify, maximize, close).
        const wxPoint button(before.GetRight() - kMaximizeFromRight, before.y + kTitleMiddle);
        wxUIActionSimulator sim;
        sim.MouseMove(button);
        Pump(20);
        sim.MouseClick();
        if (!Within([&] { return w->IsMaximized() != was && w->GetScreenRect() != before; }, 5000,
                    was ? "restored" : "maximized"))
            return ::testing::AssertionFailure() << "the window's maximize button at " << button.x << ", " << button.y
                                                 << " did not " << (was ? "restore" : "maximize") << " it";
        WaitOutDoubleClick();
        return gui::WaitUntilPlaced(w, gui::Placed{3, false});
    }
    // The button's middle, from the frame's top right corner.
    static constexpr int kMaximizeFromRight = 27;
    static constexpr int kTitleMiddle = 10;
};

// ---- readable lists ---------------------------------------------------------

// The list's vertical scroll bar is on the screen with a length of its own.
bool ScrollBarShows(CColorListBox* list) {
    using GetBar = void* (*)(void*);
    using Flag = int (*)(void*);
    using Extent = int (*)(void*);
    static auto bar = FindToolkitFunction<GetBar>("gtk_scrolled_window_get_vscrollbar");
    static auto mapped = FindToolkitFunction<Flag>("gtk_widget_get_mapped");
    static auto childVisible = FindToolkitFunction<Flag>("gtk_widget_get_child_visible");
    static auto height = FindToolkitFunction<Extent>("gtk_widget_get_allocated_height");
    void* v = bar && list->GetHandle() ? bar(list->GetHandle()) : nullptr;
    return v && mapped(v) && childVisible(v) && height(v) > 1;
}

// The rows of a fitted list are drawn no smaller than the desktop's own
// text; rows that do not fit at that height scroll, the last one too.
void ExpectReadable(CColorListBox* list, size_t rows, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(list->GetItemCount(), rows);
    const int drawn = list->GetItemRect(list->GetVisibleRowsBegin()).height - list->GetExtraItemHeight();
    // The list's face may measure a pixel or two below the desktop's.
    EXPECT_GE(drawn, LeastListFontHeight() - 2)
        << "rows of " << list->GetFont().GetNativeFontInfoUserDesc() << " in a list " << list->GetClientSize().y
        << " px high; the desktop's text is " << LeastListFontHeight() << " px";
    if (!list->IsRowVisible(rows - 1)) {
        EXPECT_TRUE(Within([&] { return ScrollBarShows(list); }, 3000, "scroll bar shown"))
            << "rows do not fit, yet no scroll bar shows";
    }
    list->ScrollToRow(rows - 1);
    EXPECT_TRUE(list->IsRowVisible(rows - 1)) << "the last row scrolled into view";
    list->ScrollToRow(0);
    EXPECT_TRUE(list->IsRowVisible(0));
}

// Match and Learn with 10 to 100 rows, in the default window and maximized:
// every list's rows are drawn at least as high as the desktop's text, and
// rows that do not fit show a scroll bar, also after the window was
// restored, maximized again and (Match) opened again maximized. The lists draw in the document's attribute
// fonts (DejaVu Sans of fonts-dejavu stands in for their face).
TEST_F(WindowStatesGui, TrainingListsAreReadableAtEveryCountAndSize) {
    OpenEntries(150);
    for (int rows : {10, 30, 45, 60, 95, 100}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Data().SetMatchListSize(rows);
        CMatchFrame* match = OpenWith<CMatchFrame>(WXK_F5, TrainingWindow::Match);
        ASSERT_NE(match, nullptr);
        for (const char* state : {"default window", "maximized", "restored", "maximized again", "opened again"}) {
            if (std::string(state) == "opened again") {
                CloseWithAltF4(match);
                match = OpenWith<CMatchFrame>(WXK_F5, TrainingWindow::Match);
                ASSERT_NE(match, nullptr);
            } else if (std::string(state) != "default window") {
                ASSERT_TRUE(ToggleMaximize(match)) << state;
            }
            for (int c = 0; c < 3; ++c)
                ExpectReadable(match->Column(c)->List(), size_t(rows),
                               std::string("Match, ") + state + ", column " + std::to_string(c + 1));
        }
        if (match->IsMaximized()) { ASSERT_TRUE(ToggleMaximize(match)); }
        CloseWithAltF4(match);

        Data().SetLocalStackSize(rows);
        Data().SetLocalStackAutoSize(1);
        CLearnFrame* learn = OpenWith<CLearnFrame>(WXK_F3, TrainingWindow::Learn);
        ASSERT_NE(learn, nullptr);
        TrainingGui::Tool(learn, trainingcmd::kStartDirectly);
        ASSERT_TRUE(Within([&] { return learn->LocalStack()->List()->GetItemCount() == size_t(rows); }, 10000,
                           "local stack filled"));
        for (const char* state : {"default window", "maximized", "restored", "maximized again"}) {
            if (std::string(state) != "default window") { ASSERT_TRUE(ToggleMaximize(learn)) << state; }
            ExpectReadable(learn->LocalStack()->List(), size_t(rows), std::string("Learn, ") + state);
        }
        ASSERT_TRUE(ToggleMaximize(learn));
        CloseWithAltF4(learn);
    }
}

// Learn with 100 slots, maximized with the window manager's button: the
// last slot is made the current one with the keys (a click into the list,
// End), and after the window is restored the narrow list shows the current
// slot; twice.
TEST_F(WindowStatesGui, TheRestoredLearnListShowsTheCurrentSlot) {
    OpenEntries(150);
    Data().SetLocalStackSize(100);
    Data().SetLocalStackAutoSize(1);
    CLearnFrame* learn = OpenWith<CLearnFrame>(WXK_F3, TrainingWindow::Learn);
    ASSERT_NE(learn, nullptr);
    TrainingGui::Tool(learn, trainingcmd::kStartDirectly);
    CColorListBox* list = learn->LocalStack()->List();
    ASSERT_TRUE(Within([&] { return list->GetItemCount() == 100u; }, 10000, "local stack filled"));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        ASSERT_TRUE(ToggleMaximize(learn)) << "maximized";
        // A click on the first slot shown, then End: the last slot.
        const wxRect row = list->GetItemRect(list->GetVisibleRowsBegin());
        wxUIActionSimulator sim;
        sim.MouseMove(list->ClientToScreen(wxPoint(row.x + row.width / 2, row.y + row.height / 2)));
        Pump(20);
        sim.MouseClick();
        ASSERT_TRUE(Within([&] { return list->HasFocus(); }, 3000, "the list has the keys"));
        RealKey(WXK_END);
        ASSERT_TRUE(Within([&] { return list->GetSelection() == 99 && list->IsRowVisible(99); }, 3000,
                           "the last slot current"));
        WaitOutDoubleClick();
        ASSERT_TRUE(ToggleMaximize(learn)) << "restored";
        EXPECT_TRUE(Within([&] { return list->IsRowVisible(99) && list->GetSelection() == 99; }, 3000,
                           "the current slot shown"))
            << "slots " << list->GetVisibleRowsBegin() + 1 << " to " << list->GetVisibleRowsEnd()
            << " shown, the current one is " << list->GetSelection() + 1;
        // The first slot current again, for the next round.
        RealKey(WXK_HOME);
        ASSERT_TRUE(Within([&] { return list->GetSelection() == 0; }, 3000, "the first slot current"));
    }
    CloseWithAltF4(learn);
}

// ---- the panes share the window ---------------------------------------------

// Screen rectangle of w in the client coordinates of its frame.
wxRect InFrame(wxWindow* w, wxTopLevelWindow* frame) {
    wxRect r = w->GetScreenRect();
    r.SetPosition(r.GetPosition() - frame->ClientToScreen(wxPoint(0, 0)));
    return r;
}

// Each pane lies inside the client area; Match's three columns share its
// width equally, Learn's attributes and Test's fill the width beside the
// local stack.
void ExpectPanesShareTheWindow(wxTopLevelWindow* frame, const std::string& what) {
    SCOPED_TRACE(what);
    const wxSize client = frame->GetClientSize();
    std::vector<std::pair<std::string, wxWindow*>> panes;
    if (auto* match = dynamic_cast<CMatchFrame*>(frame)) {
        for (int c = 0; c < 3; ++c) panes.push_back({"column " + std::to_string(c + 1), match->Column(c)});
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(match->Column(c)->GetSize().x, client.x / 3, 2)
                << "column " << c + 1 << " of a window " << client.x << " px wide";
    } else if (auto* learn = dynamic_cast<CLearnFrame*>(frame)) {
        panes.push_back({"local stack", learn->LocalStack()});
        panes.push_back({"attributes", learn->Attributes()});
        EXPECT_NEAR(InFrame(learn->Attributes(), frame).GetRight(), client.x - 1, 2) << "attributes' right edge";
    } else if (auto* test = dynamic_cast<CTestFrame*>(frame)) {
        panes.push_back({"attributes", test->Attributes()});
        EXPECT_NEAR(test->Attributes()->GetSize().x, client.x, 2) << "attributes' width";
    }
    for (const auto& [name, pane] : panes) {
        const wxRect r = InFrame(pane, frame);
        EXPECT_TRUE(wxRect(client).Contains(r)) << name << " at " << r.x << ", " << r.y << ", " << r.width << " x "
                                                << r.height << " in a client area of " << client.x << " x "
                                                << client.y;
        EXPECT_GE(r.width, 10) << name;
    }
}

// Match with 10 and 100 rows, Learn and Test: maximized and restored with the
// window manager's button, then narrower, then opened again: the panes share
// the window each time (the meaning column of Match stays).
TEST_F(WindowStatesGui, ThePanesShareTheWindowAfterMaximizeAndRestore) {
    OpenEntries(150);
    Data().SetLocalStackSize(10);
    Data().SetLocalStackAutoSize(1);
    struct Case {
        const char* name;
        int key;
        TrainingWindow which;
        int rows;
    };
    const Case cases[] = {
        {"Match with 10 rows", WXK_F5, TrainingWindow::Match, 10},
        {"Match with 100 rows", WXK_F5, TrainingWindow::Match, 100},
        {"Learn", WXK_F3, TrainingWindow::Learn, 10},
        {"Test", WXK_F4, TrainingWindow::Test, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SetMatchListSize(c.rows);
        CTrainingFrame* w = OpenWith<CTrainingFrame>(c.key, c.which);
        ASSERT_NE(w, nullptr);
        const wxSize size = w->GetSize();
        ExpectPanesShareTheWindow(w, "opened");
        ASSERT_TRUE(ToggleMaximize(w));
        ExpectPanesShareTheWindow(w, "maximized");
        ASSERT_TRUE(ToggleMaximize(w));
        EXPECT_EQ(w->GetSize(), size) << "restored";
        ExpectPanesShareTheWindow(w, "restored");
        const wxSize narrower(size.x * 4 / 5, size.y);
        w->SetSize(narrower);
        ASSERT_TRUE(Within([&] { return w->GetSize() == narrower; }, 3000, "narrower"));
        ASSERT_TRUE(gui::WaitUntilPlaced(w, gui::Placed{3, false}));
        ExpectPanesShareTheWindow(w, "narrower");
        CloseWithAltF4(w);
        w = OpenWith<CTrainingFrame>(c.key, c.which);
        ASSERT_NE(w, nullptr);
        ExpectPanesShareTheWindow(w, "opened again");
        w->SetSize(size);
        ASSERT_TRUE(Within([&] { return w->GetSize() == size; }, 3000, "back to its size"));
        CloseWithAltF4(w);
    }
}

}  // namespace
