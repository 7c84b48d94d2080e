#include "app/MemoraApp.h"

#include <csignal>

#include <algorithm>
#include <optional>

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include "app/AppServices.h"
#include "app/ChildFrame.h"
#include "app/DocManager.h"
#include "persist/FileRules.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "app/MemoraView.h"
#include "app/Splash.h"
#include "widgets/Pictures.h"
#include "widgets/ToolbarArt.h"
#include "widgets/WaitDialog.h"
#include "app/TrayIcon.h"
#include "dict/FarEastLanguageTools.h"
#include "input/KanaConverter.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "platform/Questions.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

// Every modal dialog (message boxes, file dialogs, native ones too) passes
// here before it shows: the always-on-top splash goes first, so that it never
// covers a box the user must answer.
class CMemoraApp::ModalGuard : public wxModalDialogHook {
public:
    explicit ModalGuard(CMemoraApp& app) : app_(app) { Register(); }
    ~ModalGuard() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        app_.HideSplashNow();
        open_.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        auto it = std::find(open_.begin(), open_.end(), dialog);
        if (it != open_.end()) open_.erase(it);
    }

public:
    // The modal dialogs showing now, the last opened last.
    const std::vector<wxDialog*>& Open() const { return open_; }

private:
    CMemoraApp& app_;
    std::vector<wxDialog*> open_;
};

// The questions open now, for work that must not land behind one.
class CMemoraApp::OpenQuestions : public IOpenQuestions {
public:
    explicit OpenQuestions(const CMemoraApp& app) : app_(app) {}
    int Depth() const override { return app_.QuestionDepth(); }

private:
    const CMemoraApp& app_;
};

namespace {
// Runs from the event loop (the toolkit's handler only notes the signal).
void EndOnSignal(int) {
    if (CMemoraApp* app = CMemoraApp::Get()) app->EndWithoutQuestions();
}
}  // namespace

CMemoraApp::CMemoraApp() = default;

CMemoraApp::~CMemoraApp() = default;

namespace {
std::optional<std::vector<std::string>>& GivenArguments() {
    static std::optional<std::vector<std::string>> args;
    return args;
}
}  // namespace

void CMemoraApp::SetArguments(std::vector<std::string> args) { GivenArguments() = std::move(args); }

CMemoraApp* CMemoraApp::Get() { return dynamic_cast<CMemoraApp*>(wxApp::GetInstance()); }

bool CMemoraApp::OnInit() {
    SetVendorName(kVendor);
    SetAppName(kAppName);
    InstallWxPlatform();
    ShowPicturesInMenus();
    std::vector<std::string> args;
    if (GivenArguments())
        args = *GivenArguments();
    else
        for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
    // The end asked for from outside is heard during the start too (its
    // boxes run the event loop).
    endRetry_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndWithoutQuestions(); });
    SetSignalHandler(SIGTERM, EndOnSignal);
    SetSignalHandler(SIGHUP, EndOnSignal);
    starting_ = true;
    const bool ok = InitInstance(args);
    starting_ = false;
    if (!ok) return false;
    // Asked for during the start: the end runs as after it, once the
    // program's event loop runs.
    if (endAsked_) CallAfter([this] { EndWithoutQuestions(); });
    return true;
}

int CMemoraApp::OnExit() {
    ExitInstance();
    return wxApp::OnExit();
}

int CMemoraApp::FilterEvent(wxEvent& event) {
    // The popup menu showing is known, for an end asked for from outside;
    // every menu showing counts as an open question.
    if (event.GetEventType() == wxEVT_MENU_OPEN) {
        auto& opened = static_cast<wxMenuEvent&>(event);
        if (opened.IsPopup() && opened.GetMenu()) popup_ = opened.GetMenu();
        if (wxMenu* menu = opened.GetMenu()) {
            ForgetClosedMenus();
            if (std::none_of(openMenus_.begin(), openMenus_.end(),
                             [menu](const wxWeakRef<wxMenu>& m) { return m.get() == menu; }))
                openMenus_.emplace_back(menu);
        }
    }
    // The tool and dictionary windows have no icon of their own (the
    // training windows have theirs); the window list shows the program's.
    if (event.GetEventType() == wxEVT_SHOW)
        if (auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()))
            if (window->GetIcons().IsEmpty()) window->SetIcon(AppIcon());
    return wxApp::FilterEvent(event);
}

const std::string& CMemoraApp::GetVersionString() {
    if (version_.empty()) version_ = std::string(MEMORA_VERSION) + " (Dictionary edition)";
    return version_;
}

void CMemoraApp::SetMenuMode(int mode) {
    menuMode_ = mode;
    GetProfile().WriteInt("Options", "XP_MENUS", mode);
}

bool CMemoraApp::InitInstance(const std::vector<std::string>& args) {
    if (started_) ExitInstance();
    ++run_;
    CommandLine cl = ParseCommandLine(args);

    // Settings: the recent-file list and the count of runs, counted in the
    // file at once (other running programs count theirs there too).
    IProfile& profile = GetProfile();
    recent_.Load(profile);
    profile.IncrementInt("App", "Runs");

    modalGuard_ = std::make_unique<ModalGuard>(*this);
    InstallService<IOpenQuestions>(std::make_shared<OpenQuestions>(*this));
    if (options.splash) {
        splash_ = new CStartSplash();
        splash_->ShowSplash(GetVersionString());
    }

    // The document manager and the two templates over one document, frame and view.
    manager_ = new CMemoraDocManager();
    manager_->SetRecentFiles(&recent_);
    desktop_ = new wxDocTemplate(manager_, "Memora files (*.mra)", "*.mra", "", "mra", "Memora.Document",
                                 "Memora Document", CLASSINFO(CMemoraDoc), CLASSINFO(CMemoraView));
    handheld_ = new wxDocTemplate(manager_, "PocketMemora files (*.mrm)", "*.mrm", "", "mrm",
                                  "PocketMemora.Document", "PocketMemora Document", CLASSINFO(CMemoraDoc),
                                  CLASSINFO(CMemoraView));
    manager_->SetTemplates(desktop_, handheld_);

    // Language tools (the Japanese level), the Select Language dialog for
    // their choices, the wait dialog for long scans, the built-in languages.
    CreateJapaneseLanguageTools();
    InstallAppServices();
    GetLanguageTools()->AddMissingPredefinedLanguages();

    menuMode_ = profile.GetInt("Options", "XP_MENUS", 1);

    // The menu without documents is built once, here: it has the
    // Dictionaries menu only when the current language has dictionary tools
    // (the document menus always have it).
    mainFrame_ = new CMainFrame(manager_, "Memora", GetLanguageTools()->GetLanguageStrategy()->HasDictionary());
    SetTopWindow(mainFrame_);

    recent_.RemoveMarkers();
    mainFrame_->UpdateRecentFileMenus();

    started_ = true;
    Bind(wxEVT_IDLE, &CMemoraApp::OnIdle, this);

    if (!cl.files.empty()) {
        // A file that does not open has said why; the program stays up with
        // the documents that did open (or none).
        for (auto& f : cl.files) {
            if (endAsked_) break;
            manager_->OpenDocumentFile(f);
        }
    } else if (!recent_.First().empty()) {
        manager_->OpenDocumentFile(recent_.First());
    } else {
        OpenFirstHandheldFile("");
    }

    if (endAsked_) return true;   // the end follows: nothing more shows

    if (options.tray && CMemoraTrayIcon::IsAvailable()) {
        tray_ = std::make_unique<CMemoraTrayIcon>();
        tray_->Install();
    }

    if (options.showMain) {
        mainFrame_->Show();
        mainFrame_->Raise();
    }
    if (splash_ && splash_->IsShown()) {
        // The splash stays above the main window until it hides; the main
        // window keeps the activation and the keys.
        splash_->KeepAbove();
        splash_->StartTimer(this);
    }
    return true;
}

void CMemoraApp::OpenFirstHandheldFile(const std::string& folder) {
    std::string first = FirstHandheldCandidate(ListFolder(folder));
    if (!first.empty() && manager_) manager_->OpenDocumentFile(first);
}

void CMemoraApp::OnIdle(wxIdleEvent& event) {
    IdleStep();
    event.Skip();
}

void CMemoraApp::ForgetClosedMenus() const {
#ifdef __WXGTK__
    // A menu counts while the toolkit shows it, whatever its close event.
    static auto visible = FindToolkitFunction<int (*)(void*)>("gtk_widget_get_visible");
    openMenus_.erase(std::remove_if(openMenus_.begin(), openMenus_.end(),
                                    [](const wxWeakRef<wxMenu>& m) {
                                        return !m || !m->m_menu || !visible || !visible(m->m_menu);
                                    }),
                     openMenus_.end());
#else
    openMenus_.clear();
#endif
}

int CMemoraApp::QuestionDepth() const {
    ForgetClosedMenus();
    return int(openMenus_.size()) + (modalGuard_ ? int(modalGuard_->Open().size()) : 0);
}

void CMemoraApp::IdleStep() {
    if (!started_ || inIdle_) return;
    inIdle_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inIdle_};
    // Idle steps come inside the loops of boxes, dialogs and menus too: what
    // waits for them to close runs once they have, and the checks of the
    // active document never ask over another question (nor over their own).
    questions::RunHeld();
    GetLanguageTools()->UpdateToolWindows();
    if (!mainFrame_ || QuestionDepth() > 0) return;
    // A document whose file is still being read (its reader's box runs the
    // event loop) is checked once it has been read, never before.
    if (CMemoraDoc* doc = mainFrame_->GetActiveDocument())
        if (!doc->IsOpening()) {
            // A question about the document shows under a title naming it.
            mainFrame_->UpdateTitle();
            doc->Content().VerifyAttributeLanguages();
        }
}

void CMemoraApp::HideSplashNow() {
    if (splash_) splash_->HideSplash();
}

void CMemoraApp::CloseTrayAndSplash() {
    if (tray_) {
        tray_->RemoveIcon();
        tray_.reset();
    }
    if (splash_) {
        splash_->Destroy();
        splash_ = nullptr;
    }
}

void CMemoraApp::OnMainFrameDestroyed(CMainFrame* frame) {
    if (frame != mainFrame_) return;
    mainFrame_ = nullptr;
    CloseTrayAndSplash();
    // The program ends with its main window, whatever else is open: the tool
    // windows (shown or hidden) would otherwise keep the event loop running
    // for good, with no window left to end it. The exit step runs once the
    // frame's destruction is over; a later start-up (the tests start and end
    // the shell several times) is not ended by it.
    if (!started_) return;
    const unsigned run = run_;
    CallAfter([this, run] {
        if (run != run_ || !started_ || mainFrame_) return;
        ExitInstance();
        ExitMainLoop();
    });
}

int CMemoraApp::ExitInstance() {
    if (!started_) return 0;
    Unbind(wxEVT_IDLE, &CMemoraApp::OnIdle, this);
    started_ = false;
    if (mainFrame_) {
        // The frame's own close runs the save prompts; here every document goes.
        manager_->CloseDocuments(true);
        mainFrame_->Destroy();
    }
    // Windows waiting for deletion go now, while the manager still exists.
    DeletePendingObjects();
    CloseTrayAndSplash();
    modalGuard_.reset();
    InstallService<IOpenQuestions>(nullptr);
    questions::DropHeld();
    RemoveAppServices();
    ReleaseKanaConverter();
    DestroyLanguageTools();
    // The tool windows released above go now, not at some later idle time.
    DeletePendingObjects();
    SaveRecentFiles();
    delete manager_;
    manager_ = nullptr;
    desktop_ = handheld_ = nullptr;
    return 0;
}

void CMemoraApp::SaveRecentFiles() {
    // An end by a signal writes the list before the exit step does: both
    // write the same list, so the second finds nothing to write.
    CRecentFiles atEnd = recent_;
    atEnd.AddMarker();
    atEnd.Save(GetProfile());
    GetProfile().Flush();
}

void CMemoraApp::EndWithoutQuestions() {
    if (starting_) {
        // A box of the start is cancelled; the start then ends early and
        // the end follows it.
        endAsked_ = true;
        if (CloseMenuAndDialogs()) endRetry_.StartOnce(50);
        return;
    }
    if (!started_) {
        ExitMainLoop();
        return;
    }
    // The recent-file list reaches the file first, whatever follows.
    SaveRecentFiles();
    if (manager_)
        for (auto* node = manager_->GetDocuments().GetFirst(); node; node = node->GetNext())
            static_cast<wxDocument*>(node->GetData())->Modify(false);
    // Long work lets events in between its steps, the signal's among them:
    // the windows and the manager it uses stay until it has returned. It is
    // asked to stop (a question it shows is cancelled), and a timer looks
    // again: a call queued now would run inside the same pass of events
    // and queue itself again, for ever.
    if (LongWorkBelow()) {
        CLongWork::StopAll();
        if (!wxEventLoopBase::GetActive()->IsYielding()) CloseMenuAndDialogs();
        endRetry_.StartOnce(50);
        return;
    }
    // A popup menu's or a dialog's own event loop ends before the windows
    // go: the menu is closed, each dialog cancelled, and the exit step runs
    // once they have gone. The timer lets each loop end first (a dialog
    // opened from another one ends after it, in the loop below).
    if (CloseMenuAndDialogs()) {
        endRetry_.StartOnce(50);
        return;
    }
    ExitInstance();
    ExitMainLoop();
}

bool CMemoraApp::LongWorkBelow() const {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) return false;
    // A nested loop (a question the work asks) may run above the work too.
    return loop->IsYielding() || (CLongWork::AnyRunning() && loop != GetMainLoop());
}

#ifdef __WXGTK__
namespace {
// The toolkit's own Page Setup and Print dialogs run a loop of their own,
// which EndModal does not end: they are answered Cancel, as their button
// does. Whether one shows.
bool CancelToolkitDialogs() {
    struct GList {
        void* data;
        GList* next;
        GList* prev;
    };
    using GType = unsigned long;
    static auto toplevels = FindToolkitFunction<GList* (*)()>("gtk_window_list_toplevels");
    static auto freeList = FindToolkitFunction<void (*)(GList*)>("g_list_free");
    static auto isA = FindToolkitFunction<int (*)(void*, GType)>("g_type_check_instance_is_a");
    static auto visible = FindToolkitFunction<int (*)(void*)>("gtk_widget_get_visible");
    static auto respond = FindToolkitFunction<void (*)(void*, int)>("gtk_dialog_response");
    static auto pageSetupType = FindToolkitFunction<GType (*)()>("gtk_page_setup_unix_dialog_get_type");
    static auto printType = FindToolkitFunction<GType (*)()>("gtk_print_unix_dialog_get_type");
    if (!toplevels || !freeList || !isA || !visible || !respond) return false;
    const int kCancel = -6;   // GTK_RESPONSE_CANCEL
    bool open = false;
    GList* all = toplevels();
    for (GList* l = all; l; l = l->next) {
        void* window = l->data;
        const bool ours = (pageSetupType && isA(window, pageSetupType())) || (printType && isA(window, printType()));
        if (ours && visible(window)) {
            respond(window, kCancel);
            open = true;
        }
    }
    freeList(all);
    return open;
}
}  // namespace
#endif

bool CMemoraApp::CloseMenuAndDialogs() {
    bool open = false;
#ifdef __WXGTK__
    if (CancelToolkitDialogs()) return true;
    if (popup_ && popup_->m_popupShown) {
        using Popdown = void (*)(void*);
        static auto popdown = FindToolkitFunction<Popdown>("gtk_menu_popdown");
        if (popdown && popup_->m_menu) popdown(popup_->m_menu);
        open = true;
    }
#endif
    if (modalGuard_ && !modalGuard_->Open().empty()) {
        // The innermost dialog only: its loop must have ended before the
        // one below it is asked to end (both asked at once, the first
        // request ends the inner loop twice and the outer one runs on).
        wxDialog* innermost = modalGuard_->Open().back();
        if (innermost->IsModal()) innermost->EndModal(wxID_CANCEL);
        open = true;
    }
    return open;
}
