// Where dialogs, boxes and menus open, as the window manager places them:
// the Edit dialog over the window that opened it, a box with no window to
// belong to in the middle of the screen, a toolbar button's menu at the
// lower left corner of its button, and a dialog that keeps its size while
// its status line changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "commands/SelectionMenu.h"
#include "commands/StackCommands.h"
#include "dict/DictFilesSetup.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/EdictIndexDlg.h"
#include "editing/gui/EditEntriesDlg.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/support/ScriptedPopupPresenter.h"

namespace {
wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

std::string Describe(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// True once the window manager has placed the window with its centre
// within 4 pixels of the point.
bool CentredOn(wxWindow* w, const wxPoint& want) {
    return bool(gui::WaitUntilPlaced(w, {2, false, gui::CentredAt(want, 4), 3000}));
}

// Closes a popup menu that is open (the toolkit's own dismissal).
void ClosePopup(wxMenu* menu) {
    using Popdown = void (*)(void*);
    static auto popdown = FindToolkitFunction<Popdown>("gtk_menu_popdown");
    if (popdown && menu->m_menu) popdown(menu->m_menu);
}


class PlacesTest : public ShellTest {
protected:
    CDocumentData& Data(CMemoraDoc* d) { return *d->GetDocData(); }
};
}  // namespace

// "Edit entire file" on a long document opens centred on the main window
// that it was opened from.
TEST_F(PlacesTest, EditEntireFileOpensCentredOnTheMainWindow) {
    const std::string path = dir.File("long.mrm");
    std::vector<std::string> words;
    for (int i = 0; i < 1000; ++i) words.push_back("word" + std::to_string(i));
    WriteDocument(path, {{"Verbs", {{3, words}}}});
    ASSERT_TRUE(Start({path}));
    wxWindow* main = App().GetMainFrameWnd();
    ASSERT_TRUE(WaitFor([&] { return main->IsShownOnScreen(); }));
    // Away from the middle of the screen, where a dialog centred on the
    // screen would look centred on it too.
    main->SetSize(40, 30, 960, 640);
    ASSERT_TRUE(WaitFor([&] { return main->GetScreenRect().GetTopLeft() == wxPoint(40, 30); }, 3000))
        << Describe(main->GetScreenRect());
    Pump(100);
    const wxRect mainRect = main->GetScreenRect();
    bool centred = false, ran = false;
    wxRect rect;
    gui::ModalSteps modal({gui::OnTitled("Edit: Edit selected stacks [1000 entries]", [&](wxDialog* d) {
        ran = true;
        centred = CentredOn(d, Centre(mainRect));
        rect = d->GetScreenRect();
        static_cast<CEditEntriesDlg*>(d)->AskAndClose();
    })});
    selmenu::EditEntireFile(Data(Active()));
    EXPECT_TRUE(modal.AllDone(0));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(centred) << Describe(rect) << " over a main window at " << Describe(mainRect);
    // On the screen, whole.
    EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(rect)) << Describe(rect);
}

// A file named on the command line that does not load, before any window
// shows: its box stands in the middle of the screen.
TEST_F(PlacesTest, ALoadFailureBeforeTheMainWindowShowsIsCentredOnTheScreen) {
    App().options.showMain = false;
    ScopedUi<WxUi> real;
    const std::string path = dir.File("broken.mra");
    WriteFileBytes(path, "<?xml version=\"1.0\"?><broken");
    bool centred = false, ran = false;
    wxRect rect;
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // Another program's window in the middle of the screen: a window
    // manager that places new windows where they cover the least puts a
    // box without a place of its own away from it.
    auto* other = new wxFrame(nullptr, wxID_ANY, "another program", wxDefaultPosition, wxSize(600, 500));
    other->Show();
    other->Move(Centre(screen) - wxPoint(300, 250));
    ASSERT_TRUE(WaitFor([&] { return other->IsShownOnScreen() && other->GetScreenRect().Contains(Centre(screen)); }));
    gui::ModalSteps modal({gui::OnTitled("Memora", [&](wxDialog* d) {
        ran = true;
        centred = CentredOn(d, Centre(screen));
        rect = d->GetScreenRect();
        d->EndModal(wxID_OK);
    })});
    Start({path});
    EXPECT_TRUE(modal.AllDone(0));
    other->Destroy();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(centred) << Describe(rect) << " on a screen of " << Describe(screen);
}

// The defined-order button's menu opens below the button itself, at its left
// edge; the button is reached by a real click at the middle of its rectangle.
TEST_F(PlacesTest, TheEditDialogsDefinedOrderMenuOpensAtTheLowerLeftCornerOfItsButton) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"pear", "apple"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    ScopedPopupPresenter<> menus;
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(WaitFor([&] { return d->IsActive(); }, 3000));
        // Its place and size settled (the window manager's configure came).
        ASSERT_TRUE(gui::WaitUntilPlaced(d, {20, false, {}, 5000}));
        wxToolBar* bar = d->GetDialogToolBar();
        ASSERT_NE(bar, nullptr);
        // Sorted by the first column the rows leave their defined order, and
        // the button is usable.
        wxGridEvent header(d->GetGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, d->GetGrid(), -1, 0);
        d->GetGrid()->ProcessWindowEvent(header);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(d->GetGrid()->GetGridColLabelWindow());
        d->GetGrid()->GetGridColLabelWindow()->ProcessWindowEvent(up);
        const int id = CEditEntriesDlg::WxIdOf(CEditEntriesDlg::kDefinedOrder);
        ASSERT_TRUE(WaitFor([&] { return bar->GetToolEnabled(id); }, 3000));
        const wxRect button = d->ToolScreenRect(id);
        ASSERT_FALSE(button.IsEmpty());
        ASSERT_TRUE(bar->GetScreenRect().Contains(button)) << Describe(button);
        // A menu that the dialog opens by itself is closed again, so that a
        // miss is reported instead of waiting in the menu.
        d->Bind(wxEVT_MENU_OPEN, [d](wxMenuEvent& e) {
            e.Skip();
            if (wxMenu* menu = e.GetMenu()) d->CallAfter([menu] { ClosePopup(menu); });
        });
        wxUIActionSimulator sim;
        // From below the bar, so the button sees the pointer come in.
        const wxPoint middle = Centre(button);
        sim.MouseMove(middle.x, bar->GetScreenRect().GetBottom() + 40);
        Pump(30);
        sim.MouseMove(middle);
        Pump(30);
        ASSERT_EQ(d->ToolScreenRect(id), button) << "the dialog stays where it is";
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return !menus->shown.empty(); }, 3000)) << "the click reaches the button";
        const auto& shown = menus->shown.front();
        EXPECT_EQ(shown.menu.items.size(), 2u);
        EXPECT_EQ(wxPoint(shown.x, shown.y), button.GetBottomLeft() + wxPoint(0, 1))
            << shown.x << "," << shown.y << " for a button at " << Describe(button);
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}
