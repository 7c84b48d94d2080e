// Menu and button states never ask the clipboard's owner and wait: they are
// updated inside every modal run, a native file dialog's too, and a waiting
// request there holds back the dialog's own events.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/DocCommands.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/DialogRuns.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/CountingClipboard.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/XTestClient.h"
#include "tests/gui/GuiSteps.h"
#include "widgets/Ids.h"

namespace {
class ClipboardInModalRuns : public ShellTest {
protected:
    void TearDown() override {
        CSelectable::DeselectAll();
        ShellTest::TearDown();
    }
    // Starts the shell on x.mrm (two entries in level 2) with that stack
    // selected.
    CStack* OpenWithSelectedStack() {
        path = dir.File("x.mrm");
        WriteDocument(path, {{"Lesson 1", {{2, {"eins", "zwei"}}}}});
        if (!Start({path}) || !Active()) return nullptr;
        CMemoraDoc* doc = Active();
        if (!HasDocumentCommands(*doc)) BindDocumentCommands(*doc, [doc] { return doc->GetDocData(); });
        CSelectable::DeselectAll();
        CStack* stack = doc->GetDocData()->GetLessons().at(0)->GetStack(2);
        stack->GetButton().SelectByClick();
        return stack;
    }
    std::string path;
};

// Lets the idle-time updates of every window run for a while.
void RunIdleUpdates(int ms) {
    wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxWakeUpIdle();
        wxYield();
        wxMilliSleep(5);
    }
}

// Ends the process when a step does not finish in time: a run that hangs in
// the toolkit takes no timer or event of the test any more.
class Watchdog {
public:
    Watchdog(int seconds, std::string what) : what_(std::move(what)) {
        thread_ = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(m_);
            if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                std::fprintf(stderr, "FAILED: %s did not finish within %d s (the process hangs)\n", what_.c_str(),
                             seconds);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
private:
    std::string what_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

// While the Edit dialog and a message box run modally over a document whose
// stack is selected, with entry records on the clipboard, no menu or button
// state asks the clipboard's owner.
TEST_F(ClipboardInModalRuns, NoStateUpdateAsksTheClipboardOwner) {
    ScopedClipboard<CountingClipboard> clipboard;
    CStack* stack = OpenWithSelectedStack();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stackcmd::CopyToClipboard(*stack));
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Lesson 1, Level 2 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        ran = true;
        clipboard->counting = true;
        RunIdleUpdates(300);
        // Paste is enabled from what is known of the clipboard.
        EXPECT_TRUE(d->IsCommandEnabled(CEditEntriesDlg::kPaste));
        clipboard->counting = false;
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(clipboard->requests.empty()) << testing::PrintToString(clipboard->requests);
    clipboard->requests.clear();

    // The document's own Paste, while a box of the program runs.
    ScopedUi<WxUi> real;
    gui::ModalSteps modal2({gui::OnTitled("Note", [&](wxDialog* d) {
        clipboard->counting = true;
        RunIdleUpdates(300);
        clipboard->counting = false;
        d->EndModal(wxID_OK);
    })});
    real->MessageBox("a box", "Note", ui::OK, ui::Information);
    EXPECT_TRUE(modal2.AllDone(0));
    EXPECT_TRUE(clipboard->requests.empty()) << testing::PrintToString(clipboard->requests);
}

// The real clipboard: Paste is enabled at once after the program's own Copy,
// and stays so without asking anybody.
TEST_F(ClipboardInModalRuns, PasteIsEnabledRightAfterCopy) {
    ScopedClipboard<WxClipboard> clipboard;
    CStack* stack = OpenWithSelectedStack();
    ASSERT_NE(stack, nullptr);
    ClipboardData plain;
    plain.text = u"just text";
    ASSERT_TRUE(clipboard->Set(plain));
    EXPECT_FALSE(stackcmd::CanPaste());
    ASSERT_TRUE(stackcmd::CopyToClipboard(*stack));
    EXPECT_TRUE(stackcmd::CanPaste());
    // The toolkit's answer about the new owner agrees.
    RunIdleUpdates(200);
    EXPECT_TRUE(stackcmd::CanPaste());
}

// Ends a wait on the clipboard's owner that lasts longer than ms
// milliseconds from Start() (the owner then refuses what it was asked), and
// tells that it had to; a thread of its own, as the program's loop may be
// the one waiting.
class Deadline {
public:
    Deadline(int ms, SilentClipboardOwner* owner) : ms_(ms), owner_(owner) {}
    ~Deadline() { Stop(); }
    void Start() {
        if (thread_.joinable()) return;
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_);
            if (!cv_.wait_for(lock, std::chrono::milliseconds(ms_), [this] { return done_; })) {
                passed_ = true;
                if (owner_) owner_->Refuse();
            }
        });
    }
    // Stops the clock; true when the time had run out.
    bool Stop() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        return passed_;
    }
private:
    int ms_;
    SilentClipboardOwner* owner_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> passed_{false};
    std::thread thread_;
};

// The native file dialog, answered with real keys, over an existing file:
// Save As and Export each replace it after the toolkit's own question, and
// the program answers the next key, within 5 s of the dialog's showing (and
// 15 s of the command, which includes the dialog's start), with the
// program's own entries on the clipboard and with another program holding
// the clipboard that never answers a request (the toolkit gives up on such
// an owner only after 30 s: a menu or button state that asks it stalls the
// dialog).
TEST_F(ClipboardInModalRuns, FileDialogOverAnExistingFileAnswersRealKeys) {
    ScopedClipboard<WxClipboard> clipboard;
    CStack* stack = OpenWithSelectedStack();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stackcmd::CopyToClipboard(*stack));
    ScopedUi<WxUi> real;
    CMemoraDoc* doc = Active();
    wxTopLevelWindow* main = App().GetMainFrameWnd();
    ASSERT_TRUE(KnownState(main));
    const int kLimitMs = 5000, kCommandLimitMs = 15000;
    std::unique_ptr<SilentClipboardOwner> owner;
    const struct {
        const char* owner;
        bool silent;
    } rows[] = {
        {"this program", false},
        {"a silent program", true},
        {"a silent program, second time", true},
    };
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.owner);
        if (row.silent && !owner) {
            owner = std::make_unique<SilentClipboardOwner>();
            ASSERT_TRUE(owner->Owns()) << "the test's X client took the clipboard";
        }
        // Answers the key after a file dialog: the main window is in front
        // and takes it.
        auto answersTheNextKey = [&](const std::string& after) {
            EXPECT_TRUE(Within([&] { return main->IsActive(); }, kLimitMs, "main window active after " + after));
            EXPECT_NE(SentinelKey(kLimitMs), nullptr) << "no window of the program took the key after " << after;
        };
        const std::string lesson = "Added " + std::to_string(++round);
        doc->GetDocData()->NewLesson()->SetName(lesson, false);
        doc->Modify(true);
        {
            Watchdog dog(60, "Save As onto x.mrm");
            Deadline command(kCommandLimitMs, owner.get()), deadline(kLimitMs, owner.get());
            command.Start();
            gui::ModalSteps typing(gui::ChooseInFileDialog("Save As", "x.mrm", true, [&] { deadline.Start(); }), 20000);
            EXPECT_TRUE(doc->SaveAs());
            EXPECT_TRUE(typing.AllDone(0)) << "the toolkit asked whether to replace x.mrm";
            answersTheNextKey("Save As");
            EXPECT_FALSE(deadline.Stop()) << "Save As and the next key took longer than " << kLimitMs
                                          << " ms: the program waited on the clipboard's owner";
            EXPECT_FALSE(command.Stop()) << "Save As took longer than " << kCommandLimitMs << " ms";
        }
        EXPECT_FALSE(doc->IsModified());
        CDocumentData reread;
        MemoryDocHost host;
        reread.SetDocument(&host);
        ASSERT_TRUE(OpenDocument(reread, path, false));
        std::vector<std::string> names;
        for (CLesson* l : reread.GetLessons()) names.push_back(l->GetName());
        reread.SetDocument(nullptr);
        EXPECT_EQ(names.back(), lesson);

        const std::string list = dir.File("list.txt");
        WriteFileBytes(list, "old\n");
        {
            Watchdog dog(60, "Export entries to file onto list.txt");
            Deadline command(kCommandLimitMs, owner.get()), deadline(kLimitMs, owner.get());
            command.Start();
            gui::ModalSteps typing(
                gui::ChooseInFileDialog("Export - select the format", "list.txt", true, [&] { deadline.Start(); }), 20000);
            EXPECT_EQ(stackcmd::ExportToFile(*stack), "list.txt");
            EXPECT_TRUE(typing.AllDone(0)) << "the toolkit asked whether to replace list.txt";
            answersTheNextKey("Export");
            EXPECT_FALSE(deadline.Stop()) << "Export and the next key took longer than " << kLimitMs
                                          << " ms: the program waited on the clipboard's owner";
            EXPECT_FALSE(command.Stop()) << "Export took longer than " << kCommandLimitMs << " ms";
        }
        const std::string bytes = ReadFileBytes(list);
        EXPECT_NE(bytes.find("eins"), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find("old"), std::string::npos) << bytes;
        // With its own entries on the clipboard, Paste is still enabled.
        if (!row.silent) {
            EXPECT_TRUE(stackcmd::CanPaste());
        }
        if (HasFailure()) break;
    }
    if (owner) {
        EXPECT_GT(owner->Requests(), 0) << "the program never asked the silent owner";
    }
}

// Another program takes the clipboard after this program's Copy and never
// answers: Paste shows disabled, and Ctrl+V, three times each in the lesson
// view, in the Edit dialog's grid and in a cell being edited there, pastes
// nothing and waits for nobody: the next key is taken within 2 s of each.
// Each of these places meets an owner of its own, silent from its start:
// one that gave up in an earlier place would answer at once and hide a wait.
// (Without a limit the toolkit gives up on an owner after 30 s; the test
// makes each refuse after 10 s.)
TEST_F(ClipboardInModalRuns, CtrlVWithASilentOwnerTakesTheNextKeyAtOnce) {
    ScopedClipboard<WxClipboard> clipboard;
    CStack* stack = OpenWithSelectedStack();
    ASSERT_NE(stack, nullptr);
    CMainFrame* main = App().GetMainFrameWnd();
    ASSERT_TRUE(KnownState(main));
    wxAuiToolBar* bar = main->GetToolBar(ids::BarSelectedStack);
    ASSERT_NE(bar, nullptr);
    auto pasteShown = [&] {
        bar->UpdateWindowUI();
        return bar->GetToolEnabled(ids::WxId(ids::Paste));
    };
    ASSERT_TRUE(stackcmd::CopyToClipboard(*stack));
    ASSERT_TRUE(WaitFor(pasteShown, 2000)) << "Paste enabled after the program's own Copy";
    Watchdog dog(150, "Ctrl+V with a silent clipboard owner");
    std::unique_ptr<SilentClipboardOwner> owner;
    std::unique_ptr<Deadline> refuse;
    // A new silent owner takes the clipboard (the last one, given up, goes).
    auto newOwner = [&](const std::string& where) {
        refuse.reset();
        auto next = std::make_unique<SilentClipboardOwner>();
        EXPECT_TRUE(next->Owns()) << where << ": the test's X client took the clipboard";
        owner = std::move(next);
        refuse = std::make_unique<Deadline>(10000, owner.get());
        refuse->Start();
    };
    newOwner("lesson view");
    EXPECT_TRUE(WaitFor([&] { return !pasteShown(); }, 3000)) << "Paste disabled while nothing is known";
    ASSERT_TRUE(owner->Owns()) << "the test's X client kept the clipboard";

    const int kLimitMs = 2000;
    auto pressCtrlV = [&](const std::string& where) {
        for (int press = 1; press <= 3; ++press) {
            const wxLongLong start = wxGetLocalTimeMillis();
            wxUIActionSimulator().Char('v', wxMOD_CONTROL);
            wxWindow* got = SentinelKey(kLimitMs);
            const long ms = (wxGetLocalTimeMillis() - start).ToLong();
            EXPECT_TRUE(got != nullptr && ms < kLimitMs)
                << where << ", Ctrl+V number " << press << ": the next key taken after " << ms << " ms";
        }
    };
    const int entries = stack->GetEntryCount();

    gui::ExpectLessonViewHasTheKeys("lesson view", -1);
    pressCtrlV("lesson view");
    EXPECT_EQ(stack->GetEntryCount(), entries);
    EXPECT_FALSE(Active()->IsModified());

    EXPECT_TRUE(gui::InEditDialogGrid(
        [&](CEditEntriesDlg* d, wxGrid* g) {
            newOwner("Edit dialog, grid");
            EXPECT_FALSE(d->IsCommandEnabled(CEditEntriesDlg::kPaste));
            pressCtrlV("Edit dialog, grid");
            EXPECT_EQ(g->GetNumberRows(), entries);
            const std::string cell = d->Session().Grid().GetText(0, 0);
            RealKey(WXK_F2);
            ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000)) << "F2 edits the cell";
            newOwner("Edit dialog, cell editor");
            pressCtrlV("Edit dialog, cell editor");
            RealKey(WXK_ESCAPE);
            ASSERT_TRUE(WaitFor([&] { return !d->IsEditingCell(); }, 2000));
            EXPECT_EQ(d->Session().Grid().GetText(0, 0), cell);
            EXPECT_EQ(g->GetNumberRows(), entries);
        },
        60000));
    EXPECT_TRUE(Within([&] { return main->IsActive(); }, 3000, "main window after the Edit dialog"));
    EXPECT_EQ(stack->GetEntryCount(), entries);
}

// The language tools' pastes with another program holding the clipboard that
// never answers: in the dictionary window (F6), Kanji selection (F7) and the
// Textpad (F9), opened with their keys, Ctrl+V three times pastes nothing and
// the next key is taken within 2 s of each.
TEST_F(ClipboardInModalRuns, CtrlVInTheLanguageToolsWithASilentOwnerTakesTheNextKeyAtOnce) {
    ScopedClipboard<WxClipboard> clipboard;
    gui::UseTestDictionaries(*profile, "Japanese <-> English");
    CStack* stack = OpenWithSelectedStack();
    ASSERT_NE(stack, nullptr);
    CMainFrame* main = App().GetMainFrameWnd();
    {
        LanguageToolsRef tools = GetLanguageTools();
        wxCommandEvent japanese(wxEVT_MENU, ids::WxId(ids::LanguageFirst + tools->FindLanguageIndex("Japanese") - 1));
        tools.reset();
        japanese.SetEventObject(main);
        main->GetEventHandler()->ProcessEvent(japanese);
        ASSERT_TRUE(WaitFor([] { return GetLanguageTools()->GetCurrentLanguageName() == "Japanese"; }, 3000));
    }
    ClipboardData text;
    text.text = u"neko";
    ASSERT_TRUE(clipboard->Set(text));
    SilentClipboardOwner owner;
    ASSERT_TRUE(owner.Owns()) << "the test's X client took the clipboard";
    ASSERT_TRUE(WaitFor([] { return !GetLanguageTools()->IsClipboardTextAvailable(); }, 3000))
        << "no text known while the owner has not answered";
    ASSERT_TRUE(owner.Owns()) << "the test's X client kept the clipboard";
    Watchdog dog(150, "Ctrl+V in the language tools with a silent clipboard owner");
    Deadline refuse(10000, &owner);
    refuse.Start();
    const struct {
        const char* tool;
        int key, type;
    } rows[] = {{"dictionary window", WXK_F6, ListCreator},
                {"Kanji selection", WXK_F7, KanjiSelection},
                {"Textpad", WXK_F9, Textpad}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        ASSERT_TRUE(KnownState(main));
        gui::ExpectLessonViewHasTheKeys(row.tool, -1);
        RealKey(row.key);
        wxTopLevelWindow* tool = nullptr;
        ASSERT_TRUE(Within(
            [&] {
                tool = ActiveTopLevel();
                return tool && tool != main && GetToolWindowManager()->IsToolVisible(row.type);
            },
            3000, std::string(row.tool) + " in front"));
        wxWindow* focused = FocusedControlIn(tool);
        for (int press = 1; press <= 3; ++press) {
            const wxLongLong start = wxGetLocalTimeMillis();
            wxUIActionSimulator().Char('v', wxMOD_CONTROL);
            wxWindow* got = SentinelKey(2000);
            const long ms = (wxGetLocalTimeMillis() - start).ToLong();
            EXPECT_TRUE(got != nullptr && ms < 2000)
                << "Ctrl+V number " << press << " in " << Describe(focused) << ": the next key taken after " << ms
                << " ms";
        }
        EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
        GetToolWindowManager()->ShowTool(row.type, false);
    }
}
