// The keyboard is never stuck: after a training window, a popup menu, a box
// or a dialog closes, the window the user works in holds a focused control
// and real keys reach it (run under a window manager, with XTest keys).
#include <wx/aui/auibar.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/mdi.h>
#include <wx/modalhook.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <wx/grid.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/WaitDialog.h"
#include "app/MemoraView.h"
#include "lessonview/LessonPainter.h"
#include "lessonview/LessonView.h"
#include "model/LessonViewLayout.h"
#include "model/Selection.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "platform/gui/WxFocus.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/MenuKeys.h"
#include "commands/CommandIds.h"
#include "input/gui/StrategyEdit.h"
#include "tests/gui/BoxOwnerUi.h"
#include "tests/gui/DocumentTabs.h"
#include "tests/gui/ToolkitWarnings.h"
#include "tests/gui/TrainingFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingPanes.h"

using gui::ExpectLessonViewHasTheKeys;

namespace {
class FocusShellGui : public TrainingGui {
protected:
    CLessonPane* Pane() {
        return dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetPane();
    }
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    void OpenTwoLessons() {
        Open({{"Lesson 1", {{2, {"eins"}}}}, {"Lesson 2", {{2, {"zwei"}}}}});
        ASSERT_TRUE(KnownState(Main()));
        ASSERT_TRUE(Within([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; },
                           3000, "lesson view painted"));
    }
    void ClickStack(size_t lesson, int level, bool right = false) {
        gui::ClickStack(Pane(), lesson, level, right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
    }
    // (ExpectLessonViewHasTheKeys: with level 0, from whatever stack of
    // lesson 1 has the focus, as a command on the whole file or a column may
    // have moved it.)
};
}  // namespace

// A training window opened from a popup menu (keyboard or mouse) and closed
// with Alt+F4 gives the keys back to the lesson view: the stack's menu, the
// selection's menu (several stacks, or a level title) and the "Memora!"
// button's menu of the whole file.
TEST_F(FocusShellGui, ATrainingWindowOpenedFromAPopupMenuGivesTheKeysBackWhenClosed) {
    OpenTwoLessons();
    enum Open { RightClick, ShiftF10, MenuKey, SecondStackThenShiftF10, LevelTitle, MenuButton };
    const struct {
        const char* how;
        Open open;
        const char* item;
        TrainingWindow which;
    } cases[] = {
        {"Shift+F10, Learn", ShiftF10, "Learn", TrainingWindow::Learn},
        {"Menu key, Test", MenuKey, "Test", TrainingWindow::Test},
        {"right click, Match", RightClick, "Match", TrainingWindow::Match},
        {"right click, Learn", RightClick, "Learn", TrainingWindow::Learn},
        {"selection menu by Shift+F10, Learn", SecondStackThenShiftF10, "Learn selection", TrainingWindow::Learn},
        {"selection menu at a level title, Test", LevelTitle, "Test selection", TrainingWindow::Test},
        {"Memora! button, Learn entire file", MenuButton, "Learn entire file", TrainingWindow::Learn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(KnownState(Main()));
        if (c.open == SecondStackThenShiftF10) {
            // Two stacks selected: the keyboard's menu is the selection's.
            ClickStack(1, 2);
            ASSERT_TRUE(Within([&] { return Data().IsCurrentStack(Lesson(1)->GetStack(2)); }, 2000, "stack 2"));
            ui->ctrl = true;  // the modifier the selection reads with the click
            ClickStack(0, 2);
            const bool added = WaitFor([&] { return CountSelectedButtons(0) == 2; }, 2000);
            ui->ctrl = false;
            ASSERT_TRUE(added) << "Ctrl+click adds the stack";
        } else {
            ClickStack(0, 2);
        }
        ASSERT_TRUE(Within([&] { return Pane()->HasFocus() && Data().IsCurrentStack(Lesson(0)->GetStack(2)); },
                           2000, "stack focused"));
        MenuItemChooser chooser(c.item);
        wxUIActionSimulator sim;
        switch (c.open) {
        case RightClick: ClickStack(0, 2, true); break;
        case ShiftF10:
        case SecondStackThenShiftF10: sim.Char(WXK_F10, wxMOD_SHIFT); break;
        case MenuKey: sim.Char(WXK_MENU); break;
        case LevelTitle:
        case MenuButton: {
            CHeaderRowWindow* header =
                dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetHeader();
            wxWindow* target = header;
            wxPoint at = lvpaint::ToWx(lvlayout::LevelTitleRect(2)).GetPosition() + wxPoint(10, 5);
            if (c.open == MenuButton) {
                target = header->GetMenuButton();
                at = wxPoint(target->GetSize().x / 2, target->GetSize().y / 2);
            }
            sim.MouseMove(target->ClientToScreen(at));
            Pump(20);
            sim.MouseClick(c.open == MenuButton ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT);
            break;
        }
        }
        CTrainingFrame* w = nullptr;
        ASSERT_TRUE(Within([&] { return (w = Window(c.which)) && w->IsShown() && w->IsActive(); }, 3000,
                           "training window open"));
        EXPECT_TRUE(chooser.Chosen());
        sim.Char(WXK_F4, wxMOD_ALT);  // the window manager closes the window
        ASSERT_TRUE(Within([&] { return !w->IsShown(); }, 3000, "training window closed"));
        ExpectLessonViewHasTheKeys(c.how, c.open == LevelTitle || c.open == MenuButton ? 0 : 2);
    }
}

// The lesson view is in the Tab order of the main window: once Tab took the
// focus to the document tabs, Tab (or Shift+Tab) brings it back.
TEST_F(FocusShellGui, TabReturnsToTheLessonView) {
    OpenTwoLessons();
    for (int modifiers : {0, int(wxMOD_SHIFT)}) {
        SCOPED_TRACE(modifiers ? "Shift+Tab" : "Tab");
        ASSERT_TRUE(KnownState(Main()));
        ClickStack(0, 2);
        ASSERT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "stack focused"));
        RealKey(WXK_TAB, modifiers);
        ASSERT_TRUE(Within([&] { return !Pane()->HasFocus(); }, 2000, "Tab leaves the lesson view"));
        bool back = false;
        for (int i = 0; i < 6 && !back; ++i) {
            RealKey(WXK_TAB, modifiers);
            back = WaitFor([&] { return Pane()->HasFocus(); }, 300);
        }
        EXPECT_TRUE(back) << "focus: " << Describe(wxWindow::FindFocus());
        if (back) ExpectLessonViewHasTheKeys(modifiers ? "Shift+Tab" : "Tab");
    }
}

// A new document behaves like an opened one: after Ctrl+N from the window
// without documents, its lesson view has the keys, and arrows and Space
// repaint the stacks they move over.
TEST_F(FocusShellGui, ANewDocumentTakesTheKeysAndRepaintsWhatTheyChange) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(KnownState(Main()));
    ASSERT_TRUE(Documents().empty());
    // From the window without documents, then with one open.
    for (size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        RealKey('N', wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return Documents().size() == round && Active() && Data().GetLessons().size() == 1; },
                           3000, "new document"));
        ASSERT_TRUE(Within([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; },
                           3000, "lesson view painted"));
        EXPECT_TRUE(KeysReachFocusedControl("after Ctrl+N"));
        EXPECT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "lesson view focused"))
            << "focus: " << Describe(wxWindow::FindFocus());
        // Counted for as long as the view lives.
        auto counter = std::make_shared<int>(0);
        int& paints = *counter;
        Pane()->Bind(wxEVT_PAINT, [counter](wxPaintEvent& e) {
            ++*counter;
            e.Skip();
        });
        CStack* before = Data().GetCurrentStack();
        RealKey(WXK_RIGHT);
        EXPECT_TRUE(Within([&] { return Data().GetCurrentStack() != before; }, 2000, "Right moves"));
        EXPECT_TRUE(Within([&] { return paints > 0; }, 2000, "Right repaints"));
        paints = 0;
        RealKey(WXK_SPACE);
        EXPECT_TRUE(Within([&] { return paints > 0; }, 2000, "Space repaints"));
        EXPECT_TRUE(Data().GetCurrentStack() && Data().GetCurrentStack()->GetButton().IsSelected());
        CSelectable::DeselectAll();
    }
}

namespace {
// Handles the program's events for ms milliseconds with no idle time, then
// gives it the idle time the main loop gives once events are handled (again
// while a window asks for more), and returns what check says then: the state
// the user sees when no further event comes (WaitFor and Pump send idle
// events at every turn, which hides what waits for a second idle time).
bool AfterEventsAndTheirIdleTime(int ms, const std::function<bool()>& check) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const long withoutIdle = wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_CLIPBOARD;
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    do {
        loop.YieldFor(withoutIdle);
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
    loop.YieldFor(withoutIdle);
    while (wxTheApp->ProcessIdle()) {
    }
    return check();
}

// The menus in the menu bar the user sees in the main window.
std::string ShownMenus(wxFrame* main) {
    std::vector<wxMenuBar*> bars{main->GetMenuBar()};
    if (auto* mdi = dynamic_cast<wxMDIParentFrame*>(main))
        for (wxWindow* w : mdi->GetClientWindow()->GetChildren())
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(w); child && child->GetMenuBar())
                bars.push_back(child->GetMenuBar());
    std::string shown;
    for (wxMenuBar* bar : bars) {
        if (!bar || !bar->IsShownOnScreen()) continue;
        shown += "[";
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            shown += (i ? " " : "") + std::string(bar->GetMenuLabelText(i).utf8_str());
        shown += "]";
    }
    return shown;
}
}  // namespace

// After Ctrl+N the main window shows the document's menus (Tools among
// them) once the new document is shown, with no click or other event to
// bring them: from the window without documents and with one open.
TEST_F(FocusShellGui, ANewDocumentShowsItsMenuBarAtOnce) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(KnownState(Main()));
    ASSERT_TRUE(Documents().empty());
    auto* main = dynamic_cast<wxFrame*>(Main());
    const std::string none = ShownMenus(main);
    ASSERT_EQ(none.find("Tools"), std::string::npos) << none;
    for (size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(KnownState(Main()));
        wxUIActionSimulator sim;
        sim.Char('N', wxMOD_CONTROL);
        std::string shown;
        EXPECT_TRUE(AfterEventsAndTheirIdleTime(1500, [&] {
            shown = ShownMenus(main);
            return Documents().size() == round && Active() &&
                   shown == "[File Options Tools Wordlists Dictionaries Window Help]";
        })) << "menus shown: " << shown << " (documents: " << Documents().size() << ")";
    }
}

// Training windows put the keys where the next step is played: Learn's
// restarts (46004, 46005) on the buttons pane whatever control had them;
// Test's edit mode (46006) in its first pane shown and, left again, on the
// buttons.
TEST_F(FocusShellGui, TrainingCommandsLeaveTheKeysWhereTheNextStepIsPlayed) {
    OpenTwoLessons();
    ClickStack(0, 2);
    ASSERT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "stack focused"));
    RealKey(WXK_F3);
    auto* learn = WindowAs<CLearnFrame>(TrainingWindow::Learn);
    ASSERT_TRUE(Within([&] { return (learn = WindowAs<CLearnFrame>(TrainingWindow::Learn)) && learn->IsActive(); },
                       3000, "Learn open"));
    for (int command : {trainingcmd::kStartDirectly, trainingcmd::kStartGradually}) {
        SCOPED_TRACE(command);
        wxWindow* list = learn->LocalStack()->List();
        list->SetFocus();
        ASSERT_TRUE(Within([&] { return list->HasFocus(); }, 2000, "local stack focused"));
        TrainingGui::Tool(learn, command);
        EXPECT_TRUE(KeysReachFocusedControl("Learn restart"));
        EXPECT_TRUE(learn->Buttons()->IsDescendant(wxWindow::FindFocus()))
            << "focus: " << Describe(wxWindow::FindFocus());
    }
    learn->Close();
    ASSERT_TRUE(Within([&] { return !learn->IsShown(); }, 3000, "Learn closed"));
    ASSERT_TRUE(KnownState(Main()));
    ClickStack(0, 2);
    RealKey(WXK_F4);
    CTestFrame* test = nullptr;
    ASSERT_TRUE(Within([&] { return (test = WindowAs<CTestFrame>(TrainingWindow::Test)) && test->IsActive(); },
                       3000, "Test open"));
    TrainingGui::Tool(test, trainingcmd::kTestEdit);
    EXPECT_TRUE(KeysReachFocusedControl("Test edit mode"));
    EXPECT_TRUE(test->Attributes()->IsDescendant(wxWindow::FindFocus()))
        << "focus: " << Describe(wxWindow::FindFocus());
    TrainingGui::Tool(test, trainingcmd::kTestEdit);
    EXPECT_TRUE(KeysReachFocusedControl("Test edit mode left"));
    EXPECT_TRUE(test->Buttons()->IsDescendant(wxWindow::FindFocus()))
        << "focus: " << Describe(wxWindow::FindFocus());
    test->Close();
    ASSERT_TRUE(Within([&] { return !test->IsShown(); }, 3000, "Test closed"));
}

// The options sheet of a training window belongs to that window (and comes
// over it), also when the window was opened from a popup menu and the
// toolkit reports no focus.
TEST_F(FocusShellGui, ATrainingWindowsOptionsSheetBelongsToIt) {
    OpenTwoLessons();
    ClickStack(0, 2);
    ASSERT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "stack focused"));
    MenuItemChooser chooser("Learn");
    wxUIActionSimulator sim;
    sim.Char(WXK_F10, wxMOD_SHIFT);
    CLearnFrame* learn = nullptr;
    ASSERT_TRUE(Within([&] { return (learn = WindowAs<CLearnFrame>(TrainingWindow::Learn)) && learn->IsActive(); },
                       3000, "Learn open"));
    // A control that goes while it has the keys leaves the window with no
    // focus (as a restart of the local stack did).
    learn->LocalStack()->List()->SetFocus();
    ASSERT_TRUE(Within([&] { return learn->LocalStack()->List()->HasFocus(); }, 2000, "list focused"));
    learn->LocalStack()->Hide();
    Pump(50);
    wxWindow* parent = nullptr;
    {
        ScopedModalAnswer answer([&](wxDialog* d) {
            parent = d->GetParent();
            return wxID_CANCEL;
        });
        TrainingGui::Tool(learn, trainingcmd::kLearnOptions);
    }
    EXPECT_EQ(parent, learn) << "parent: " << Describe(parent);
    learn->LocalStack()->Show();
    EXPECT_TRUE(KeysReachFocusedControl("after the sheet"));
    EXPECT_EQ(ActiveTopLevel(), learn);
    learn->Close();
    ASSERT_TRUE(Within([&] { return !learn->IsShown(); }, 3000, "Learn closed"));
}

// The keyboard walk: in each window, each way of opening and closing
// something (popup menu, menu bar, toolbar, box, wait window) leaves the
// window active with a focused control that a real key reaches.
TEST_F(FocusShellGui, KeyboardWalk) {
    ToolkitWarnings toolkit;
    OpenTwoLessons();
    struct Way {
        const char* name;
        std::function<void(wxTopLevelWindow*)> run;
    };
    const std::vector<Way> ways = {
        {"popup menu", [](wxTopLevelWindow*) {
             MenuEscaper esc;
             wxUIActionSimulator().Char(WXK_F10, wxMOD_SHIFT);
             // The sentinel key comes after the menu (or after nothing).
             SentinelKey(1500);
             if (esc.opened) WaitFor([&] { return esc.closed; }, 2000);
         }},
        {"menu bar", [](wxTopLevelWindow*) {
             MenuEscaper esc;
             wxUIActionSimulator().Char(WXK_F10);
             SentinelKey(1500);
             if (esc.opened) {
                 WaitFor([&] { return esc.closed; }, 2000);
                 wxUIActionSimulator().Char(WXK_ESCAPE);  // the bar itself
             }
         }},
        {"toolbar", [this](wxTopLevelWindow* w) {
             bool shown = false;
             gui::ModalSteps key({gui::KeyToModal(WXK_ESCAPE, 0, &shown)});
             if (w == Main()) {
                 auto* bar = App().GetMainFrameWnd()->GetToolBar(ids::BarSelectedFile);
                 ASSERT_NE(bar, nullptr);
                 const wxRect r = bar->GetToolRect(ids::WxId(ids::FileOptions));
                 wxUIActionSimulator sim;
                 sim.MouseMove(bar->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
                 Pump(20);
                 sim.MouseClick();
             } else {
                 const int options = w == Window(TrainingWindow::Learn)  ? trainingcmd::kLearnOptions
                                     : w == Window(TrainingWindow::Test) ? trainingcmd::kTestOptions
                                                                         : trainingcmd::kMatchOptions;
                 TrainingGui::Tool(dynamic_cast<wxFrame*>(w), options);
             }
             EXPECT_TRUE(Within([&] { return shown; }, 3000, "options sheet shown"));
         }},
        {"box", [](wxTopLevelWindow*) {
             WxUi real;
             bool shown = false;
             gui::ModalSteps key({gui::KeyToModal(WXK_RETURN, 0, &shown)});
             real.MessageBox("A box of the keyboard walk.", "Walk", ui::OK, ui::Information);
             EXPECT_TRUE(shown);
         }},
        {"wait window", [](wxTopLevelWindow*) {
             CWaitDialog wait;
             wait.Create(true);
             Within([&] { return wait.GetWindow() && wait.GetWindow()->IsShownOnScreen(); }, 2000, "wait window");
             for (int i = 0; i < 5; ++i) {
                 wait.StepIt();
                 wait.PumpMessages();
                 Pump(10);
             }
             wait.Cancel();
         }},
        {"detailed list", [this](wxTopLevelWindow* w) {
             // Learn's list with its attribute radio buttons, on and off.
             if (w != Window(TrainingWindow::Learn)) return;
             TrainingGui::Tool(dynamic_cast<wxFrame*>(w), trainingcmd::kDetailed);
             Pump(50);
             TrainingGui::Tool(dynamic_cast<wxFrame*>(w), trainingcmd::kDetailed);
         }},
        {"document tab", [this](wxTopLevelWindow* w) {
             if (w != Main()) return;
             // A second document comes in front; a click on the first one's
             // tab brings it back with the keys in its lesson view.
             CMemoraDoc* first = Active();
             RealKey('N', wxMOD_CONTROL);
             ASSERT_TRUE(Within([&] { return Active() && Active() != first; }, 3000, "second document"));
             CMemoraDoc* second = Active();
             wxUIActionSimulator sim;
             sim.MouseMove(DocumentTabCentre(App().GetMainFrameWnd(), first->GetFirstView()->GetFrame()));
             Pump(20);
             sim.MouseClick();
             ASSERT_TRUE(Within([&] { return Active() == first; }, 3000, "first document in front"));
             EXPECT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "lesson view focused"))
                 << "focus: " << Describe(wxWindow::FindFocus());
             second->Modify(false);
             second->GetDocumentManager()->CloseDocument(second);
         }},
    };
    struct Row {
        const char* name;
        int key;  // opens the window from the lesson view (0: the main window)
        TrainingWindow which;
        bool onMore = false;  // the window opens with the keys on "more"
    };
    const Row rows[] = {{"main window", 0, TrainingWindow::Learn},
                        {"Learn", WXK_F3, TrainingWindow::Learn},
                        {"Test", WXK_F4, TrainingWindow::Test},
                        {"Match", WXK_F5, TrainingWindow::Match},
                        {"Match again, keys on more", WXK_F5, TrainingWindow::Match, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(KnownState(Main()));
        // One click (a second one soon after would be a double click, which
        // opens Learn); later rows start where the last one left the keys.
        if (&row == rows) ClickStack(0, 2);
        ASSERT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "stack focused"));
        wxTopLevelWindow* w = Main();
        if (row.key) {
            RealKey(row.key);
            CTrainingFrame* t = nullptr;
            ASSERT_TRUE(Within([&] { return (t = Window(row.which)) && t->IsActive(); }, 3000, "window open"));
            w = t;
            if (auto* match = dynamic_cast<CMatchFrame*>(t); match && row.onMore) {
                EXPECT_TRUE(Within([&] { return FocusedControlIn(t) == match->Buttons()->MoreTarget(); }, 3000,
                                   "more focused"))
                    << Describe(FocusedControlIn(t));
            }
        }
        EXPECT_TRUE(KeysReachFocusedControl(std::string(row.name) + " opened"));
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            way.run(w);
            const std::string step = std::string(row.name) + ", " + way.name;
            EXPECT_TRUE(Within([&] { return w->IsActive(); }, 3000, step + ": window active again"))
                << "active: " << Describe(ActiveTopLevel());
            EXPECT_TRUE(KeysReachFocusedControl(step));
        }
        if (row.key) {
            wxUIActionSimulator().Char(WXK_F4, wxMOD_ALT);
            ASSERT_TRUE(Within([&] { return !w->IsShown(); }, 3000, "closed with Alt+F4"));
            EXPECT_TRUE(KeysReachFocusedControl(std::string(row.name) + " closed"));
            EXPECT_TRUE(Pane()->HasFocus()) << Describe(wxWindow::FindFocus());
        }
    }
    EXPECT_TRUE(toolkit.None());
}

// Closing a training window with Yes (keep the edits) while a pane holds a
// character its language cannot hold: the refusal belongs to the training
// window, which stays in front with the keys in the refused pane.
TEST_F(FocusShellGui, ARefusedCloseKeepsTheTrainingWindowInFrontWithTheRefusedPane) {
    ScopedUi<BoxOwnerUi> boxes;
    OpenTwoLessons();
    Data().SetAttrLanguages("Japanese", "Japanese", "English", "English");
    ClickStack(0, 2);
    ASSERT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "stack focused"));
    RealKey(WXK_F3);
    CLearnFrame* learn = nullptr;
    ASSERT_TRUE(Within([&] { return (learn = WindowAs<CLearnFrame>(TrainingWindow::Learn)) && learn->IsActive(); },
                       3000, "Learn open"));
    TrainingGui::Tool(learn, trainingcmd::kLearnEdit);
    ASSERT_TRUE(learn->Learn().IsEditMode());
    CStrategyEdit* edit = learn->Attributes()->Edit(2);
    ASSERT_TRUE(edit->IsNative());
    edit->GetNativeControl()->SelectAll();
    edit->GetNativeControl()->WriteText(wxString::FromUTF8("\xE6\x97\xA5"));  // no English character
    // The keys are elsewhere, as after a box or a menu.
    learn->Attributes()->Edit(3)->SetFocus();
    boxes->answers = {ui::IdYes};
    boxes->owners.clear();
    wxUIActionSimulator().Char(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(Within([&] { return boxes->owners.size() >= 1; }, 3000, "refusal shown"));
    EXPECT_EQ(wxGetTopLevelParent(boxes->owners.back()), learn) << Describe(boxes->owners.back());
    EXPECT_TRUE(learn->IsShown());
    EXPECT_TRUE(Within([&] { return learn->IsActive(); }, 3000, "Learn in front"));
    EXPECT_TRUE(KeysReachFocusedControl("after the refusal"));
    EXPECT_TRUE(edit->IsDescendant(wxWindow::FindFocus()) || edit == wxWindow::FindFocus())
        << Describe(wxWindow::FindFocus());
    Data().SetAttrLanguages("English", "English", "English", "English");
    TrainingGui::Tool(learn, trainingcmd::kLearnEdit);
    learn->Close();
}

// A window that disables or hides its focused control (a button that starts
// a work, a panel put away) keeps the keys: the toolkit leaves the window with
// no focused control, and the window's default control takes the keys.
TEST_F(FocusShellGui, AWindowWhoseFocusedControlIsDisabledOrHiddenKeepsTheKeys) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        wxDialog dlg(Main(), wxID_ANY, "focus rule");
        auto* field = new wxTextCtrl(&dlg, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
        auto* start = new wxButton(&dlg, wxID_ANY, "Start", wxPoint(10, 50));
        dlg.SetSize(300, 150);
        focus::SetDefaultControl(&dlg, field);
        dlg.Show();
        ASSERT_TRUE(KnownState(&dlg));
        start->SetFocus();
        ASSERT_TRUE(Within([&] { return start->HasFocus(); }, 2000, "button focused"));
        if (hide) start->Hide();
        else start->Disable();
        EXPECT_TRUE(KeysReachFocusedControl(hide ? "button hidden" : "button disabled"));
        EXPECT_TRUE(Within([&] { return field->HasFocus(); }, 2000, "default control focused"))
            << "focus: " << Describe(wxWindow::FindFocus());
        RealKey('a');
        EXPECT_TRUE(Within([&] { return field->GetValue() == "a"; }, 2000, "typed"));
        dlg.Hide();
    }
}
