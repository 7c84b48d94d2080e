// A dictionary search of F6 (from the Textpad, from the Edit dialog's cell
// editor) or of Enter in the dictionary's own query field, during which the
// user clicks a window of another program: when the search ends that window
// is still the active one and a typed key reaches it; the dictionary stays
// behind. When the window manager activates the dictionary afterwards (as a
// task bar does, no click), a typed key lands in its result list. The same
// for the kanji windows of F7 and F8, on their first and second showing, and
// for the work of the main window: a document opened by File > Open or made
// by the List Import Wizard's Finish, a training window prepared, an index
// generated.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "commands/StackCommands.h"
#include "dict/DictionaryFile.h"
#include "dicttools/EdictIndexDlg.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "editing/ListImport.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "training/gui/TrainingFrame.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ToolTextsFixture.h"
#include "tests/gui/UserClicksDuringSearch.h"
#include "tests/gui/WindowManagerView.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/WaitDialog.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers
// above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// ---- another program ------------------------------------------------------

// The test's other program (memora-test-window), a process of its own with
// one window at the rectangle given; ended with the object.
class OtherProgram {
public:
    explicit OtherProgram(const wxRect& at) : at_(at) {
        int out[2];
        if (::pipe(out) != 0) return;
        const std::string args[] = {std::to_string(at.x), std::to_string(at.y), std::to_string(at.width),
                                    std::to_string(at.height), "Other program"};
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(MEMORA_TEST_WINDOW, MEMORA_TEST_WINDOW, args[0].c_str(), args[1].c_str(), args[2].c_str(),
                    args[3].c_str(), args[4].c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~OtherProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Its window, once it shows (0 before).
    unsigned long XWindow() {
        const std::string out = Output();
        const size_t at = out.find("window ");
        return at == std::string::npos ? 0 : std::stoul(out.substr(at + 7), nullptr, 16);
    }
    // The number of presses of the key (its X name: "k") its window got.
    int KeysGot(const std::string& name) {
        const std::string out = Output(), line = "key " + name + "\n";
        int n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++n;
        return n;
    }
    // A point in the middle of its window, on the screen.
    wxPoint Middle() const { return wxPoint(at_.x + at_.width / 2, at_.y + at_.height / 2); }
    // Its window as the place a user clicks during a search.
    ClickPlace Place() {
        return {[this] { return std::optional<wxPoint>(Middle()); },
                [this] { return ActiveXWindow() == XWindow(); }, "the other program's window"};
    }

private:
    std::string Output() {
        char buffer[512];
        ssize_t n = 0;
        while (fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(n));
        return output_;
    }
    wxRect at_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
};

// The user clicks the other program's window; true once the window manager
// made it the active one.
bool ClickToActivate(OtherProgram& to) {
    wxUIActionSimulator sim;
    const wxPoint at = to.Middle();
    sim.MouseMove(at);
    ::Within([&] { return wxGetMousePosition() == at; }, 2000, "the pointer there");
    sim.MouseClick();
    return ::Within([&] { return ActiveXWindow() == to.XWindow(); }, 3000, "the other program active");
}

// The work of a key (F4, F7, F8, Ctrl+O) or of a button pressed with the
// keyboard (Generate, Finish) during which the user clicks the other
// program's window: once the program got the key (the button its press),
// before any window acts on it, the click; the work goes on once that window
// is the active one. (A button acts on the key's release: a click on the key's
// press would leave the release, and so the button, to the other program.)
class UserGoesAwayOnKey : public wxEventFilter {
public:
    int key = 0;     // the key's code
    int button = 0;  // else the id of the button
    OtherProgram* to = nullptr;  // the next key's
    std::vector<std::string> failures;
    UserGoesAwayOnKey() { wxEvtHandler::AddFilter(this); }
    ~UserGoesAwayOnKey() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
        if (!to) return Event_Skip;
        const wxEventType type = e.GetEventType();
        const bool now = button ? type == wxEVT_BUTTON && e.GetId() == button
                                : type == wxEVT_CHAR_HOOK && static_cast<wxKeyEvent&>(e).GetKeyCode() == key;
        if (now && !ClickToActivate(*std::exchange(to, nullptr)))
            failures.push_back("the click did not activate the other program's window");
        return Event_Skip;
    }
};

struct FieldKind {
    const char* what;
    const char* langId;
    bool native;
};
const FieldKind kFieldKinds[] = {{"drawn field", nullptr, false}, {"native field", "1041", true}};

class ToolWindowOtherProgram : public ToolTextsTest {
protected:
    void SetUp() override {
        ToolTextsTest::SetUp();
        // A dictionary large enough for a search that scans a while: the
        // test dictionary's lines, then lines that match no query.
        const std::string path = dir.File("large.euc.edict");
        {
            std::ifstream small(gui::DictFixture("small.euc.edict"), std::ios::binary);
            std::ofstream large(path, std::ios::binary);
            large << small.rdbuf();
            for (int i = 0; i < 200000; ++i) large << "zqfill" << i << " [zqfill] /(n) padding line " << i << "/\n";
        }
        profile->WriteString(kDictFilesSection, "Edict1", "+|t|" + path + "||200018||0");
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        user.reset();
        other.reset();
        ToolTextsTest::TearDown();
    }
    // The search ended with the other program's window active, and a typed
    // key reached it; then the window manager activates the dictionary, and
    // a typed key lands in its result list.
    void KeysStayedWithTheOtherProgram(const std::string& step) {
        CListCreator* dict = Dict();
        EXPECT_TRUE(::Within([&] { return dict && !dict->Model().IsBusy(); }, 10000, step + ": the search ended"));
        for (const std::string& f : std::exchange((*user)->failures, {})) ADD_FAILURE() << step << ": " << f;
        ASSERT_NE(dict, nullptr);
        EXPECT_GT(dict->Model().GetRowCount(), 0u) << step << ": no hits";
        // The program settles (what it queued runs) with the other window
        // still active.
        Pump(300);
        EXPECT_TRUE(::Within([&] { return ActiveXWindow() == other->XWindow(); }, 2000,
                             step + ": the other program's window active"))
            << step << ": the active window is " << std::hex << ActiveXWindow() << ", the dictionary's "
            << XWindowOf(dict);
        const int before = other->KeysGot("k");
        wxUIActionSimulator().Char('k');
        EXPECT_TRUE(::Within([&] { return other->KeysGot("k") > before; }, 3000, step + ": the key in the other window"))
            << step << ": a typed key did not reach the other program";
        AskToActivate(XWindowOf(dict));
        ASSERT_TRUE(::Within([&] { return dict->IsActive(); }, 5000, step + ": the dictionary activated"));
        wxListCtrl* list = dict->GetResultList();
        wxWindow* got = SentinelKey();
        EXPECT_TRUE(got && (got == list || list->IsDescendant(got)))
            << step << ": a typed key went to " << Describe(got);
    }
    std::unique_ptr<OtherProgram> StartOtherProgram() {
        const wxSize screen = wxGetDisplaySize();
        auto program = std::make_unique<OtherProgram>(wxRect(10, screen.y - 200, 240, 160));
        EXPECT_TRUE(::Within([&] { return program->XWindow() != 0; }, 5000, "the other program's window"));
        return program;
    }
    // (Installed once the program runs: it installs its own.)
    std::unique_ptr<ScopedProgressFactory<UserClicksDuringSearch>> user;
    std::unique_ptr<OtherProgram> other;

    // From the Textpad, the Edit dialog's cell editor and the dictionary's
    // own query field, each twice: F6 (Enter in the query) on "rice", the
    // other program's window clicked during the search.
    void SearchEndsInTheOtherProgram(const FieldKind& kind) {
        user = std::make_unique<ScopedProgressFactory<UserClicksDuringSearch>>();
        other = StartOtherProgram();
        ASSERT_NE(other->XWindow(), 0u);
        const std::string text = "rice";

        // The Textpad.
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        ASSERT_NE(pad, nullptr);
        CStrategyEdit* edit = pad->GetEdit();
        EXPECT_EQ(edit->IsNative(), kind.native);
        for (int time = 1; time <= 2; ++time) {
            const std::string step = "from the Textpad, time " + std::to_string(time);
            SCOPED_TRACE(step);
            ASSERT_TRUE(TextpadHoldsSelected(pad, text));
            (*user)->to = other->Place();
            RealKey(WXK_F6);
            KeysStayedWithTheOtherProgram(step);
            EXPECT_EQ(edit->GetText(), text) << step << ": a typed key reached the Textpad";
        }

        // The dictionary's own query field.
        for (int time = 1; time <= 2; ++time) {
            const std::string step = "from the dictionary's query, time " + std::to_string(time);
            SCOPED_TRACE(step);
            HideTools();
            Host().ShowTool(ListCreator, true);
            ASSERT_TRUE(KnownState(Dict()));
            CStrategyEdit* query = Dict()->GetQueryField();
            EXPECT_EQ(query->IsNative(), kind.native);
            ASSERT_TRUE(FieldHasTheKeys(query));
            query->SetText(text);
            RealKey(WXK_END);
            (*user)->to = other->Place();
            RealKey(WXK_RETURN);
            KeysStayedWithTheOtherProgram(step);
            EXPECT_EQ(query->GetText(), text) << step << ": a typed key reached the query";
        }

        // The Edit dialog's cell editor.
        HideTools();
        const std::string path = dir.File("rice.mrm");
        gui::WriteDoc(path, {{"Japanese", "Japanese"}, {{"one", {{2, {"rice", "", "meaning"}}}}}, true, {}});
        ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
        ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
        ASSERT_TRUE(KnownState(Main()));
        CSelectable::DeselectAll();
        gui::ClickStack(gui::ActiveLessonPane(), 0, 2);
        ASSERT_TRUE(::Within([] { return GetSelectedStack() != nullptr; }, 2000, "the stack selected"));
        CStack* stack = GetSelectedStack();
        CEditEntriesDlg* dialog = nullptr;
        std::vector<gui::UserStep> steps = {{"the dialog", [&] {
                                                 dialog = gui::ShownModal<CEditEntriesDlg>();
                                                 return dialog && dialog->IsActive();
                                             }}};
        for (int time = 1; time <= 2; ++time) {
            const std::string step = "from the cell editor, time " + std::to_string(time);
            const std::vector<gui::UserStep> round = {
                {step + ": the dialog in front",
                 [&] {
                     HideTools();
                     dialog->Raise();
                     return dialog->IsActive();
                 }},
                {step + ": the text selected in the cell editor",
                 [&, text, kind] {
                     ClickGridCell(dialog->GetGrid(), 0, 0);
                     if (!WaitFor([&] { return dialog->GetGrid()->GetGridCursorCol() == 0; }, 2000)) return false;
                     RealKey(WXK_F2);
                     CInPlaceEdit* editor = nullptr;
                     if (!::Within([&] { return (editor = dialog->GetCellEditor()) &&
                                                (editor->HasFocus() || editor->IsDescendant(wxWindow::FindFocus())); },
                                   2000, "the cell editor"))
                         return false;
                     EXPECT_EQ(editor->IsNative(), kind.native);
                     RealKey('A', wxMOD_CONTROL);
                     return editor->GetSelText() == text;
                 }},
                {step + ": F6, the other program clicked during the search",
                 [&, text, step] {
                     (*user)->to = other->Place();
                     RealKey(WXK_F6);
                     KeysStayedWithTheOtherProgram(step);
                     EXPECT_EQ(dialog->Session().Grid().GetText(0, 0), text) << step << ": a key reached the cell";
                     return true;
                 }},
            };
            steps.insert(steps.end(), round.begin(), round.end());
        }
        steps.push_back({"closed", [&] {
                             HideTools();
                             if (CInPlaceEdit* editor = dialog->GetCellEditor()) editor->Cancel();
                             dialog->EndModal(wxID_CANCEL);
                             return true;
                         }});
        gui::ModalSteps run(steps, 180000);
        stackcmd::Edit(*stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
        HideTools();
        for (CMemoraDoc* d : Documents()) d->Modify(false);
    }

    // The other program's window stayed active through the work of a tool
    // key, and a typed key reached it; then the window manager activates
    // window, and a typed key lands in control.
    void OtherProgramKeptTheKeys(wxTopLevelWindow* window, wxWindow* control, const std::string& step) {
        Pump(300);
        EXPECT_TRUE(::Within([&] { return ActiveXWindow() == other->XWindow(); }, 2000,
                             step + ": the other program's window active"))
            << step << ": the active window is " << std::hex << ActiveXWindow() << ", the tool window's "
            << XWindowOf(window);
        const int before = other->KeysGot("k");
        wxUIActionSimulator().Char('k');
        EXPECT_TRUE(::Within([&] { return other->KeysGot("k") > before; }, 3000, step + ": the key in the other window"))
            << step << ": a typed key did not reach the other program";
        AskToActivate(XWindowOf(window));
        ASSERT_TRUE(::Within([&] { return window->IsActive(); }, 5000, step + ": the tool window activated"));
        wxWindow* got = SentinelKey();
        EXPECT_TRUE(got && (got == control || control->IsDescendant(got)))
            << step << ": a typed key went to " << Describe(got);
    }

    // F7 on "day" in the Textpad, then F8 on the kanji found, each time the
    // other program's window clicked as the key arrives: the kanji windows'
    // first showing, then (hidden meanwhile) their second.
    void KanjiWindowsLeaveTheKeysToTheOtherProgram(const FieldKind& kind) {
        UserGoesAwayOnKey user;
        other = StartOtherProgram();
        ASSERT_NE(other->XWindow(), 0u);
        const std::string text = "day";
        ASSERT_EQ(Host().FindWindow(KanjiSelection), nullptr);
        ASSERT_EQ(Host().FindWindow(KanjiInfo), nullptr);
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        ASSERT_NE(pad, nullptr);
        CStrategyEdit* edit = pad->GetEdit();
        EXPECT_EQ(edit->IsNative(), kind.native);
        for (int time = 1; time <= 2; ++time) {
            const std::string step = "showing " + std::to_string(time);
            SCOPED_TRACE(step);
            ASSERT_TRUE(TextpadHoldsSelected(pad, text));
            user.key = WXK_F7;
            user.to = other.get();
            RealKey(WXK_F7);
            auto* selection = dynamic_cast<CKanjiSelectDlg*>(Host().FindWindow(KanjiSelection));
            ASSERT_TRUE(::Within([&] { return selection && selection->IsShown() &&
                                              selection->GetResultList()->GetItemCount() == 1; },
                                 5000, step + ": F7 found the kanji"));
            for (const std::string& f : std::exchange(user.failures, {})) ADD_FAILURE() << step << ", F7: " << f;
            OtherProgramKeptTheKeys(selection, selection->GetQueryField(), step + ", F7");
            EXPECT_EQ(edit->GetText(), text) << step << ": a typed key reached the Textpad";

            // F8 on the kanji's cell.
            wxListCtrl* cells = selection->GetResultList();
            wxRect cell;
            ASSERT_TRUE(cells->GetItemRect(0, cell));
            wxUIActionSimulator sim;
            sim.MouseMove(cells->ClientToScreen(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 2)));
            Pump(20);
            sim.MouseClick();
            ASSERT_TRUE(::Within([&] { return cells->GetSelectedItemCount() == 1 &&
                                              (cells->HasFocus() || cells->IsDescendant(wxWindow::FindFocus())); },
                                 3000, step + ": the kanji's cell selected"));
            user.key = WXK_F8;
            user.to = other.get();
            RealKey(WXK_F8);
            auto* info = dynamic_cast<CKanjiInfoDlg*>(Host().FindWindow(KanjiInfo));
            ASSERT_TRUE(::Within([&] { return info && info->IsShown() &&
                                              info->GetList(CKanjiInfoModel::kKanji)->GetCount() == 1; },
                                 5000, step + ": F8 showed the kanji"));
            for (const std::string& f : std::exchange(user.failures, {})) ADD_FAILURE() << step << ", F8: " << f;
            // Activated by the window manager, the window gives the keys to
            // its kanji list, as when the user activates it.
            OtherProgramKeptTheKeys(info, info->GetList(CKanjiInfoModel::kKanji), step + ", F8");
        }
        HideTools();
    }
};

}  // namespace

TEST_F(ToolWindowOtherProgram, KanjiWindowsNeverTakeTheKeysFromAnotherProgram) {
    KanjiWindowsLeaveTheKeysToTheOtherProgram(kFieldKinds[0]);
}

TEST_F(ToolWindowOtherProgram, KanjiWindowsNeverTakeTheKeysFromAnotherProgramNative) {
    gui::ScopedLangId system(kFieldKinds[1].langId);
    KanjiWindowsLeaveTheKeysToTheOtherProgram(kFieldKinds[1]);
}

TEST_F(ToolWindowOtherProgram, ASearchNeverTakesTheKeysFromAnotherProgram) {
    SearchEndsInTheOtherProgram(kFieldKinds[0]);
}

TEST_F(ToolWindowOtherProgram, ASearchNeverTakesTheKeysFromAnotherProgramNative) {
    gui::ScopedLangId system(kFieldKinds[1].langId);
    SearchEndsInTheOtherProgram(kFieldKinds[1]);
}

// Work of the main window that ends later than the key that started it:
// the user clicks the other program's window as the key arrives.
class WorkEndsBehindAnotherProgram : public ToolWindowOtherProgram {
protected:
    // The first shown training window (null: none).
    static CTrainingFrame* TrainingWindow() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* t = dynamic_cast<CTrainingFrame*>(w); t && t->IsShown()) return t;
        return nullptr;
    }
};

// Ctrl+O (the file chosen in the Open dialog), the other program's window
// clicked as the key arrives: the document opens behind it, a typed key
// reaches the other program, and once the window manager activates the
// program the new document's lesson view has the keys. Twice, two
// documents.
TEST_F(WorkEndsBehindAnotherProgram, ADocumentOpenedByFileOpen) {
    UserGoesAwayOnKey user;
    other = StartOtherProgram();
    ASSERT_NE(other->XWindow(), 0u);
    for (int time = 1; time <= 2; ++time) {
        const std::string step = "File > Open, time " + std::to_string(time);
        SCOPED_TRACE(step);
        const std::string path = dir.File("words" + std::to_string(time) + ".mrm");
        std::vector<gui::DocEntry> entries;
        for (int i = 0; i < 2000; ++i) entries.push_back({1 + i % 5, {"word" + std::to_string(i), "", "meaning"}});
        gui::WriteDoc(path, {{"English"}, {{"Words", entries}}, true, {}});
        ASSERT_TRUE(KnownState(Main()));
        const size_t before = Documents().size();
        ui->fileAnswers.push_back({true, {path}, 1});
        user.key = 'O';
        user.to = other.get();
        RealKey('O', wxMOD_CONTROL);
        ASSERT_TRUE(::Within([&] { return Documents().size() == before + 1 && gui::ActiveLessonPane(); }, 10000,
                             step + ": the document opened"));
        for (const std::string& f : std::exchange(user.failures, {})) ADD_FAILURE() << step << ": " << f;
        OtherProgramKeptTheKeys(Main(), gui::ActiveLessonPane(), step);
    }
}

// Ctrl+O with no document open, the file chosen in a window of the
// program's own that closes as the toolkit's Open dialog does, the other
// program's window clicked once it has closed: the main window's activation
// after the dialog is still on its way while the document is read. The
// document opens behind the other program, and once the window manager
// activates the program its lesson view has the keys. Twice.
TEST_F(WorkEndsBehindAnotherProgram, ADocumentOpenedAfterTheOpenDialogClosed) {
    other = StartOtherProgram();
    ASSERT_NE(other->XWindow(), 0u);
    for (int time = 1; time <= 2; ++time) {
        const std::string step = "File > Open after its dialog, time " + std::to_string(time);
        SCOPED_TRACE(step);
        for (CMemoraDoc* d : Documents()) d->Modify(false);
        while (!Documents().empty()) Documents()[0]->GetDocumentManager()->CloseDocument(Documents()[0]);
        const std::string path = dir.File("chosen" + std::to_string(time) + ".mrm");
        std::vector<gui::DocEntry> entries;
        for (int i = 0; i < 20000; ++i) entries.push_back({1 + i % 5, {"word" + std::to_string(i), "", "meaning"}});
        gui::WriteDoc(path, {{"English"}, {{"Words", entries}}, true, {}});
        ASSERT_TRUE(KnownState(Main()));
        bool clicked = false;
        ui->onFileDialog = [&] {
            wxDialog chooser(Main(), wxID_ANY, "Open");
            chooser.Bind(wxEVT_ACTIVATE, [&](wxActivateEvent& e) {
                e.Skip();
                if (e.GetActive()) chooser.CallAfter([&] { chooser.EndModal(wxID_OK); });
            });
            chooser.ShowModal();
            // The click as the user's, while the program handles nothing: it
            // is busy with the file from here on.
            const wxPoint at = other->Middle();
            const std::string click = "xdotool mousemove --sync " + std::to_string(at.x) + " " +
                                      std::to_string(at.y) + " click 1 >/dev/null 2>&1";
            if (std::system(click.c_str()) != 0) return;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!(clicked = ActiveXWindow() == other->XWindow()) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        ui->fileAnswers.push_back({true, {path}, 1});
        RealKey('O', wxMOD_CONTROL);
        ASSERT_TRUE(::Within([&] { return Documents().size() == 1 && gui::ActiveLessonPane(); }, 20000,
                             step + ": the document opened"));
        ui->onFileDialog = nullptr;
        EXPECT_TRUE(clicked) << step << ": the click did not activate the other program";
        OtherProgramKeptTheKeys(Main(), gui::ActiveLessonPane(), step);
    }
}

// F4 on a stack of many entries, the other program's window clicked as the
// key arrives: the training window, shown once its preparation ends, stays
// behind the other program; activated by the window manager, it has the
// keys. Twice.
TEST_F(WorkEndsBehindAnotherProgram, ATrainingWindowShownAfterItsPreparation) {
    const std::string path = dir.File("train.mrm");
    std::vector<gui::DocEntry> entries;
    for (int i = 0; i < 2000; ++i) entries.push_back({2, {"word" + std::to_string(i), "", "meaning"}});
    gui::WriteDoc(path, {{"English"}, {{"Words", entries}}, true, {}});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    UserGoesAwayOnKey user;
    other = StartOtherProgram();
    ASSERT_NE(other->XWindow(), 0u);
    for (int time = 1; time <= 2; ++time) {
        const std::string step = "Test, time " + std::to_string(time);
        SCOPED_TRACE(step);
        ASSERT_TRUE(KnownState(Main()));
        // (The stack stays selected through the first test: a click on it
        // would take it out of the selection.)
        if (time == 1) {
            CSelectable::DeselectAll();
            gui::ClickStack(gui::ActiveLessonPane(), 0, 2);
        }
        ASSERT_TRUE(::Within([] { return GetSelectedStack() && GetSelectedStack()->GetEntries().size() == 2000; },
                             2000, "the stack selected"));
        user.key = WXK_F4;
        user.to = other.get();
        RealKey(WXK_F4);
        CTrainingFrame* training = nullptr;
        ASSERT_TRUE(::Within([&] { return (training = TrainingWindow()) != nullptr; }, 10000,
                             step + ": the training window shown"));
        for (const std::string& f : std::exchange(user.failures, {})) ADD_FAILURE() << step << ": " << f;
        OtherProgramKeptTheKeys(training, training, step);
        training->Close();
        ASSERT_TRUE(::Within([] { return TrainingWindow() == nullptr; }, 5000, step + ": the training window closed"));
    }
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

// Finish (Space on the button) in the List Import Wizard into "Create new
// document" from a list of 30,000 lines of three words, the other program's window clicked
// as the button is pressed: the new document is made and filled behind it, a
// typed key reaches the other program, and once the window manager activates
// the program the new document's lesson view has the keys. Twice, two
// documents (the second made while the first is open).
TEST_F(WorkEndsBehindAnotherProgram, ADocumentMadeByTheImportWizardsFinish) {
    const int lines = 30000;
    const std::string source = dir.File("list.txt");
    {
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < lines; ++i) out << "word" << i << "\tWort" << i << "\tnote " << i << "\r\n";
    }
    auto press = [](wxWindow* parent, int id) {
        wxWindow* button = parent->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
    };
    UserGoesAwayOnKey user;
    other = StartOtherProgram();
    ASSERT_NE(other->XWindow(), 0u);
    for (int time = 1; time <= 2; ++time) {
        const std::string step = "Finish, time " + std::to_string(time);
        SCOPED_TRACE(step);
        ASSERT_TRUE(KnownState(Main()));
        const size_t before = Documents().size();
        ui->fileAnswers.push_back({true, {source}, 1});
        bool shown = false;
        gui::ModalSteps steps(
            {gui::OnModal(
                "the wizard", [](wxDialog* d) { return dynamic_cast<CImportWizard*>(d) != nullptr; },
                [&](wxDialog* d) {
                    auto* w = static_cast<CImportWizard*>(d);
                    CImportWizardSourcePage* s = w->SourcePage();
                    s->SelectLanguage(s->GetLanguageBox()->FindString("English"));
                    press(s, CImportWizardSourcePage::kOpenFile);
                    press(w, wxID_FORWARD);
                    press(w, wxID_FORWARD);
                    ASSERT_EQ(w->GetCurrentPageIndex(), 2);
                    ASSERT_EQ(w->PreviewPage()->GetGrid()->GetNumberRows(), lines);
                    wxRadioButton* newDocument = w->PreviewPage()->TargetRadio(listimport::kNewDocument);
                    newDocument->SetValue(true);
                    wxCommandEvent pick(wxEVT_RADIOBUTTON, newDocument->GetId());
                    pick.SetEventObject(newDocument);
                    newDocument->GetEventHandler()->ProcessEvent(pick);
                    // Finish, with the keys.
                    wxWindow* finish = w->FindWindow(wxID_FORWARD);
                    ASSERT_NE(finish, nullptr);
                    finish->SetFocus();
                    ASSERT_TRUE(::Within([&] { return w->IsActive() && wxWindow::FindFocus() == finish; }, 3000,
                                         step + ": Finish has the keys"));
                    user.button = wxID_FORWARD;
                    user.to = other.get();
                    wxUIActionSimulator().Char(' ');
                },
                &shown)},
            120000);
        wxCommandEvent command(wxEVT_MENU, ids::WxId(ids::ImportWizard));
        Main()->GetEventHandler()->ProcessEvent(command);
        EXPECT_TRUE(steps.AllDone(5000));
        ASSERT_TRUE(shown) << step << ": the wizard did not show";
        ASSERT_TRUE(::Within([&] { return Documents().size() == before + 1 && gui::ActiveLessonPane(); }, 10000,
                             step + ": the document made"));
        EXPECT_EQ(user.to, nullptr) << step << ": Finish was not pressed";
        for (const std::string& f : std::exchange(user.failures, {})) ADD_FAILURE() << step << ": " << f;
        const std::vector<CLesson*>& made = Documents().back()->GetDocData()->GetLessons();
        ASSERT_EQ(made.size(), 1u) << step;
        EXPECT_EQ(made[0]->GetEntryCount(), lines) << step;
        OtherProgramKeptTheKeys(Main(), gui::ActiveLessonPane(), step);
    }
}

// Generate (Space on the button) in "Generate Edict index file" over a
// dictionary of 20,000 lines, the other program's window clicked as the
// button is pressed: when the index is written the other program keeps the
// keys; activated by the window manager, the dialog has them on Generate.
// Twice, two index files.
TEST_F(WorkEndsBehindAnotherProgram, IndexGeneration) {
    const std::string dictPath = dir.File("index.euc.edict");
    {
        std::ifstream small(gui::DictFixture("small.euc.edict"), std::ios::binary);
        std::ofstream dict(dictPath, std::ios::binary);
        dict << small.rdbuf();
        for (int i = 0; i < 20000; ++i) dict << "zqindex" << i << " [zqindex] /(n) line to index " << i << "/\n";
    }
    UserGoesAwayOnKey user;
    other = StartOtherProgram();
    ASSERT_NE(other->XWindow(), 0u);
    for (int time = 1; time <= 2; ++time) {
        const std::string step = "Generate, time " + std::to_string(time);
        SCOPED_TRACE(step);
        const std::string index = dir.File("index-" + std::to_string(time) + ".jdx");
        ASSERT_TRUE(KnownState(Main()));
        CEdictIndexDialog dlg(Main());
        dlg.request.dictPath = dictPath;
        dlg.request.indexPath = index;
        dlg.request.lineCount = 20018;
        wxWindow* generate = dlg.FindWindow(CEdictIndexDialog::kGenerateId);
        ASSERT_NE(generate, nullptr);
        EXPECT_TRUE(gui::RunModalSteps(
            dlg,
            {[&] { return dlg.IsActive(); },
             [&] {
                 generate->SetFocus();
                 return true;
             },
             [&] { return wxWindow::FindFocus() == generate; },
             [&] {
                 user.button = CEdictIndexDialog::kGenerateId;
                 user.to = other.get();
                 wxUIActionSimulator().Char(' ');
                 return true;
             },
             [&] { return !user.to && !dlg.IsGenerating() && generate->IsEnabled() && FileExists(index); },
             [&] {
                 for (const std::string& f : std::exchange(user.failures, {})) ADD_FAILURE() << step << ": " << f;
                 OtherProgramKeptTheKeys(&dlg, generate, step);
                 return true;
             }},
            30000));
    }
}

namespace {

class DeclinedSearch : public ToolTextsTest {
protected:
    void SetUp() override {
        ToolTextsTest::SetUp();
        ASSERT_TRUE(Start());
    }
};

}  // namespace

// "a", Ctrl+A, F6 in the Textpad: the dictionary declines a term of one byte
// and finds nothing; its result list has the keys, and a typed key leaves
// its query alone. Twice.
TEST_F(DeclinedSearch, ASearchFromElsewhereThatFindsNothingGivesTheResultListTheKeys) {
    Host().ShowTool(Textpad, true);
    CTextpadDialog* pad = Host().GetTextpadDialog();
    ASSERT_NE(pad, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        if (CToolbarDialog* dict = Host().FindWindow(ListCreator)) dict->Hide();
        Host().ShowTool(Textpad, true);
        ASSERT_TRUE(KnownState(pad));
        gui::ClickOn(edit);
        ASSERT_TRUE(::Within([&] { return pad->IsActive() && edit->HasFocus(); }, 3000, "the Textpad's field"));
        edit->SetText("a");
        RealKey('A', wxMOD_CONTROL);
        ASSERT_TRUE(::Within([&] { return edit->GetSelText() == "a"; }, 2000, "the text selected"));
        RealKey(WXK_F6);
        CListCreator* dict = Dict();
        ASSERT_TRUE(::Within([&] { return dict && dict->IsActive() && !dict->Model().IsBusy(); }, 5000,
                             "the dictionary in front"));
        EXPECT_EQ(dict->Model().GetRowCount(), 0u);
        wxListCtrl* list = dict->GetResultList();
        wxWindow* got = SentinelKey();
        EXPECT_TRUE(got && (got == list || list->IsDescendant(got))) << "a typed key went to " << Describe(got);
        RealKey('K');
        EXPECT_EQ(dict->GetQueryField()->GetText(), "a") << "a typed key replaced the query";
        EXPECT_EQ(edit->GetText(), "a");
    }
    if (CToolbarDialog* dict = Host().FindWindow(ListCreator)) dict->Hide();
}
