// The document in front owns the keyboard and the language, however it came
// to the front: the main window keeps the keys while the start-up splash
// shows above it, a click on a document's tab gives the keys to that
// document's lesson view, and several files opened at once (at start-up or
// dropped) leave the language of the document in front current. Run under a
// window manager, with real keys and clicks (XTest).
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/mdi.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "app/Splash.h"
#include "lang/LanguageTools.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "platform/gui/ToolkitCall.h"
#include "tests/gui/DocumentTabs.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/XTestClient.h"
#include "widgets/Ids.h"

namespace {

// A document whose first two attributes are in language, with two lessons
// of one entry each (level 2), so that Down moves the focused stack.
void WriteTwoLessonDocument(const std::string& path, const char* language) {
    const int charset = std::string(language) == "Japanese" ? 128 : 0;
    gui::DocSpec spec{{language, language}, {}, true, {}};
    for (const char* name : {"Lesson 1", "Lesson 2"}) spec.lessons.push_back({name, {{2, {"a", "", "to a"}}}});
    spec.also = [charset](CDocumentData& data) {
        data.SetAttributeCharset(0, charset);
        data.SetAttributeCharset(1, charset);
    };
    gui::WriteDoc(path, spec);
}

class FrontDocumentGui : public ShellTest {
protected:
    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    CMemoraDoc* DocumentOf(const std::string& path) {
        for (CMemoraDoc* d : Documents())
            if (d->GetPathName() == path) return d;
        return nullptr;
    }
    static CLessonPane* PaneOf(CMemoraDoc* doc) {
        auto* view = doc ? dynamic_cast<CMemoraView*>(doc->GetFirstView()) : nullptr;
        return view && view->GetLessonView() ? view->GetLessonView()->GetPane() : nullptr;
    }
    wxPoint TabCentre(CMemoraDoc* doc) { return DocumentTabCentre(Main(), doc->GetFirstView()->GetFrame()); }
    // Every event queued so far (the language commands among them) has run.
    static bool Settled() {
        return WaitFor([] { return !wxTheApp->HasPendingEvents(); }, 3000);
    }
    // What the user sees of the current language: the Options menu's check
    // and the dictionary buttons of the toolbar.
    void ExpectLanguageShown(const std::string& language, const std::string& how) {
        ASSERT_TRUE(Settled()) << how;
        LanguageToolsRef tools = GetLanguageTools();
        EXPECT_EQ(tools->GetCurrentLanguageName(), language) << how;
        for (int n = 1; n <= tools->GetLanguageCount(); ++n) {
            wxUpdateUIEvent e(ids::WxId(ids::LanguageFirst + n - 1));
            Main()->GetEventHandler()->ProcessEvent(e);
            EXPECT_EQ(e.GetSetChecked() && e.GetChecked(), tools->GetLanguageName(n) == language)
                << how << ": Options menu, " << tools->GetLanguageName(n);
        }
        wxAuiToolBar* bar = Main()->GetToolBar(ids::BarDict);
        ASSERT_NE(bar, nullptr);
        const bool dictionary = language == "Japanese";
        EXPECT_TRUE(WaitFor([&] { return bar->GetToolEnabled(ids::WxId(ids::Dictionary)) == dictionary; }, 2000))
            << how << ": dictionary button " << (dictionary ? "enabled" : "disabled");
    }
};

}  // namespace

// While the splash shows above the main window, the main window is active
// and takes the first key: Ctrl+N opens a new document. Each start anew.
TEST_F(FrontDocumentGui, TheMainWindowKeepsTheKeysWhileTheSplashShows) {
    using GetWindow = void* (*)(void*);
    using GetState = int (*)(void*);
    static auto gdkWindow = FindToolkitFunction<GetWindow>("gtk_widget_get_window");
    static auto state = FindToolkitFunction<GetState>("gdk_window_get_state");
    constexpr int kAbove = 1 << 5;  // GDK_WINDOW_STATE_ABOVE
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        for (auto* d : Documents()) d->Modify(false);
        App().ExitInstance();
        App().options.splash = true;
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Documents().empty());
        CStartSplash* splash = App().GetSplash();
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(Within([&] { return Main()->IsShownOnScreen() && splash->IsShownOnScreen(); }, 3000,
                           "main window and splash shown"));
        // The user's first key half a second after the windows appeared.
        WaitFor([&] { return Main()->IsActive(); }, 500);
        ASSERT_TRUE(splash->IsShown()) << "the splash hid before the key could be tried";
        void* shown = gdkWindow && state ? gdkWindow(splash->GetHandle()) : nullptr;
        if (shown) {
            EXPECT_TRUE(state(shown) & kAbove) << "splash kept above";
        }
        wxUIActionSimulator().Char('N', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return Documents().size() == 1; }, 2000, "Ctrl+N under the splash"));
        EXPECT_TRUE(Main()->IsActive()) << "active: " << Describe(ActiveTopLevel());
    }
}

// A click on another document's tab gives the keys to that document's lesson
// view (Down moves its focused stack to the next lesson, Up back), with two
// and with three documents, every tab in turn; closing the document in front
// gives them to the one shown next.
TEST_F(FrontDocumentGui, AClickOnADocumentsTabGivesTheKeysToItsLessonView) {
    for (int count : {2, 3}) {
        SCOPED_TRACE(std::to_string(count) + " documents");
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(dir.File("doc" + std::to_string(count) + "_" + std::to_string(i) + ".mrm"));
            WriteTwoLessonDocument(paths.back(), "English");
        }
        for (auto* d : Documents()) d->Modify(false);
        ASSERT_TRUE(Start(paths));
        ASSERT_EQ(Documents().size(), size_t(count));
        ASSERT_TRUE(KnownState(Main()));
        // Each tab in turn, then back to the first: every click changes the
        // document in front.
        std::vector<int> order;
        for (int i = 0; i < count; ++i) order.push_back(i);
        order.push_back(1);
        order.push_back(0);
        for (int index : order) {
            CMemoraDoc* doc = DocumentOf(paths[index]);
            ASSERT_NE(doc, nullptr);
            const std::string how = "tab " + std::to_string(index + 1);
            SCOPED_TRACE(how);
            if (Active() == doc) continue;
            const wxPoint at = TabCentre(doc);
            ASSERT_NE(at, wxPoint()) << "no tab";
            wxUIActionSimulator sim;
            sim.MouseMove(at);
            Pump(20);
            sim.MouseClick();
            ASSERT_TRUE(Within([&] { return Active() == doc; }, 3000, how + " in front"));
            ASSERT_NE(PaneOf(doc), nullptr);
            CDocumentData& data = *doc->GetDocData();
            data.SetCurrentStack(data.GetLessons()[0]->GetStack(2), false);
            gui::ExpectLessonViewHasTheKeys(how);
        }
        // The document in front closes: the one shown next has the keys.
        CMemoraDoc* front = Active();
        ASSERT_NE(front, nullptr);
        front->Modify(false);
        front->GetDocumentManager()->CloseDocument(front);
        ASSERT_TRUE(Within([&] { return Documents().size() == size_t(count - 1) && Active(); }, 3000, "closed"));
        CLessonPane* next = PaneOf(Active());
        EXPECT_TRUE(Within([&] { return next && next->HasFocus(); }, 2000, "next lesson view focused"))
            << "focus: " << Describe(wxWindow::FindFocus());
        for (auto* d : Documents()) d->Modify(false);
        App().ExitInstance();
    }
}

// Several files at start-up, and several files dropped at once (a real drag
// from another program): the document in front (the last one opened) makes
// its language current, in both orders of a Japanese and an English document.
TEST_F(FrontDocumentGui, SeveralFilesLeaveTheLanguageOfTheDocumentInFront) {
    const std::string japanese = dir.File("japanese.mrm"), english = dir.File("english.mrm");
    WriteTwoLessonDocument(japanese, "Japanese");
    WriteTwoLessonDocument(english, "English");
    const struct {
        std::vector<std::string> files;
        const char* front;
    } orders[] = {{{japanese, english}, "English"}, {{english, japanese}, "Japanese"}};
    for (bool dropped : {false, true}) {
        for (const auto& o : orders) {
            const std::string how = std::string(dropped ? "dropped, " : "start-up, ") + o.front + " last";
            SCOPED_TRACE(how);
            // Before the files open, the language of the file opened last is
            // current and the first file's is not (the settings keep it for
            // the next start).
            for (auto* d : Documents()) d->Modify(false);
            ASSERT_TRUE(Start());
            ASSERT_TRUE(Settled());
            const int n = GetLanguageTools()->FindLanguageIndex(o.front);
            ASSERT_GE(n, 1);
            GetAppCommands().PostCommand(ids::LanguageFirst + n - 1);
            ASSERT_TRUE(Settled());
            ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), o.front);
            if (dropped) {
                // The file opened at start (the most recent one) closes: both
                // files open from the drop, dragged from another program onto
                // the empty client area.
                for (auto* d : Documents()) d->Modify(false);
                while (!Documents().empty()) Documents()[0]->GetDocumentManager()->CloseDocument(Documents()[0]);
                ASSERT_TRUE(Settled());
                const wxRect client = Main()->GetClientWindow()->GetScreenRect();
                XdndFileDrag drag;
                ASSERT_TRUE(drag.Drop(o.files, client.x + client.width / 2, client.y + client.height / 2));
                ASSERT_TRUE(Within([&] { return drag.Done(); }, 10000, how + ": drag over")) << drag.Error();
                EXPECT_TRUE(drag.Accepted()) << how << ": " << drag.Error();
                ASSERT_TRUE(Within([&] { return Documents().size() == 2; }, 5000, how + ": both open"));
            } else {
                for (auto* d : Documents()) d->Modify(false);
                App().ExitInstance();
                ASSERT_TRUE(Start(o.files));
            }
            ASSERT_TRUE(Within([&] { return Active() && Active()->GetPathName() == o.files.back(); }, 3000,
                               how + ": last file in front"));
            ExpectLanguageShown(o.front, how);
            for (auto* d : Documents()) d->Modify(false);
            App().ExitInstance();
        }
    }
}

// Ctrl+Tab brings the next document to the front and Ctrl+Shift+Tab the
// previous one, round the tabs, and the keys are in the lesson view of the
// document shown: Down moves its focused stack at once.
TEST_F(FrontDocumentGui, CtrlTabShowsTheNextDocumentWithTheKeysInItsLessonView) {
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(dir.File("tab" + std::to_string(i) + ".mrm"));
        WriteTwoLessonDocument(paths.back(), "English");
    }
    ASSERT_TRUE(Start(paths));
    ASSERT_EQ(Documents().size(), size_t(3));
    ASSERT_TRUE(KnownState(Main()));
    ASSERT_EQ(Active(), DocumentOf(paths[2]));
    // Forward from the last tab wraps to the first; backward from the first
    // wraps to the last.
    const struct {
        bool shift;
        int front;
    } steps[] = {{false, 0}, {false, 1}, {true, 0}, {true, 2}, {false, 0}};
    for (const auto& step : steps) {
        CMemoraDoc* doc = DocumentOf(paths[step.front]);
        const std::string how = std::string(step.shift ? "Ctrl+Shift+Tab" : "Ctrl+Tab") + " to " +
                                std::to_string(step.front + 1);
        SCOPED_TRACE(how);
        RealKey(WXK_TAB, step.shift ? wxMOD_CONTROL | wxMOD_SHIFT : wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return Active() == doc; }, 3000, how + ": in front"));
        ASSERT_NE(PaneOf(doc), nullptr);
        CDocumentData& data = *doc->GetDocData();
        data.SetCurrentStack(data.GetLessons()[0]->GetStack(2), false);
        gui::ExpectLessonViewHasTheKeys(how);
    }
    for (auto* d : Documents()) d->Modify(false);
    App().ExitInstance();
}
