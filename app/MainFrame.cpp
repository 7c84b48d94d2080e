#include "app/MainFrame.h"

#include <algorithm>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/dnd.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "app/AppCommands.h"
#include "app/ChildFrame.h"
#include "app/DocManager.h"
#include "widgets/Ids.h"
#include "app/MemoraApp.h"
#include "app/MemoraDoc.h"
#include "app/MemoraView.h"
#include "app/Menus.h"
#include "app/RecentFiles.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/TextFieldKeys.h"
#include "widgets/ToolbarArt.h"
#include "dicttools/DictionaryMenu.h"
#include "lang/LanguageTools.h"
#include "commands/FileOptionsCommands.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "lessonview/LessonView.h"

namespace {
CMainFrame* g_mainFrame = nullptr;

class FileDropTarget : public wxFileDropTarget {
public:
    explicit FileDropTarget(CMainFrame* frame) : frame_(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::string> paths;
        for (auto& n : names) paths.push_back(Utf8(n));
        if (paths.empty()) return false;
        // The dragging program waits for the answer to its drop: it gets it
        // now, and the files open afterwards, since opening one may show a
        // box or a sheet that waits for the user.
        frame_->CallAfter([frame = frame_, paths] { frame->OpenDroppedFiles(paths); });
        return true;
    }
    // The files are only read: a drop offered as a move is taken as a copy,
    // or the dragging program would delete them afterwards.
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult def) override {
        return def == wxDragNone ? def : wxDragCopy;
    }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override {
        const wxDragResult result = wxFileDropTarget::OnData(x, y, def);
        return result == wxDragMove || result == wxDragLink ? wxDragCopy : result;
    }
private:
    CMainFrame* frame_;
};

}  // namespace

CMainFrame* GetMainFrame() { return g_mainFrame; }

const std::vector<ToolbarSpec>& MainToolbars() {
    static const std::vector<ToolbarSpec> bars = {
        {"-Files-", 128, ids::BarFiles, {ids::FileNew, ids::FileOpen, ids::FileSave}},
        {"-Selected-File-", 144, ids::BarSelectedFile,
         {ids::FileOptions, ids::PropagateFileOptions, 0, ids::MoveLessonUp, ids::MoveLessonDown,
          ids::NewLesson, ids::RemoveLesson}},
        {"-Selected-Stack-", 146, ids::BarSelectedStack,
         {ids::Test, ids::Learn, ids::Match, 0, ids::Edit, ids::Shuffle, ids::ImportFromFile,
          ids::ExportToFile, 0, ids::Cut, ids::Copy, ids::Paste}},
        {"-Dict-", 165, ids::BarDict, {ids::Dictionary, ids::SelectKanji, ids::Textpad}},
        {"-Wordlists-", 8004, ids::BarWordlists, {ids::ImportWizard}},
    };
    return bars;
}

namespace {
// Every command of the program passes here first, whatever road it came
// by: a menu bar item (of the main window or of a document's window, whose
// view and document would take it before the main window saw it), a popup
// menu's item, a toolbar button, a key of the window's table once the key
// became its command. An edit in place of the main window (a lesson's name)
// ends with its text first, as a click elsewhere ends it, so the command
// finds it done. The key itself passes: the field may take it as its own
// (its editing keys, F6-F9 on its text); the field's own menu passes too.
class CommandsEndEditsInPlace : public wxEventFilter {
public:
    explicit CommandsEndEditsInPlace(wxWindow* frame) : frame_(frame) { wxEvtHandler::AddFilter(this); }
    ~CommandsEndEditsInPlace() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_MENU || ending_ || MainKeyOf(event.GetId())) return Event_Skip;
        // (A box the end shows runs events of its own.)
        ending_ = true;
        CInPlaceEdit::CommitEditsIn(frame_);
        ending_ = false;
        return Event_Skip;
    }

private:
    wxWindow* frame_;
    bool ending_ = false;
};
}  // namespace

CMainFrame::CMainFrame(CMemoraDocManager* manager, const wxString& title, bool withDictionaries)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 700)),
      manager_(manager) {
    g_mainFrame = this;
    manager_->SetMainFrame(this);
    // Windows and menus register their command families here while the
    // frame lives.
    InstallService<ICommandHandlers>(std::shared_ptr<ICommandHandlers>(this, [](ICommandHandlers*) {}));
    SetIcon(AppIcon());
    SetMenuBar(BuildMenuBar(ids::kMainMenu, withDictionaries));
    SetAcceleratorTable(MakeMainAcceleratorTable());
    CreateBars();
    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, ids::WxId(ids::StatusBar));
    SetStatusText("Ready");
    AcceptDropsEverywhere();
    UpdateRecentFileMenus();

    AddShellCommands();
    editsEnder_ = std::make_unique<CommandsEndEditsInPlace>(this);
    // Every command passes the frame's families; what none of them takes
    // goes on to the other handlers.
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    BindApplicationCommands(*this);
    BindDictionaryCommands(GetService<ICommandHandlers>());
    // The keys belong to the lesson view of the document in front.
    focus::SetDefaultControl(this, [this]() -> wxWindow* {
        CMemoraDoc* doc = GetActiveDocument();
        auto* view = doc ? dynamic_cast<CMemoraView*>(doc->GetFirstView()) : nullptr;
        return view && view->GetLessonView() ? view->GetLessonView()->GetPane() : nullptr;
    });
    // Tab and Shift+Tab go between the lesson view and the document tabs;
    // from a toolbar or nowhere they go to the lesson view. The toolkit's
    // own order never came back to the lesson view.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        wxWindow* pane = focus::DefaultControl(this);
        wxWindow* tabs = GetClientWindow();
        // Ctrl+Tab and Ctrl+Shift+Tab bring the next and the previous
        // document to the front (round the tabs), and its lesson view takes
        // the keys. The toolkit's own Ctrl+Tab moved the focus to no control.
        if (e.GetKeyCode() == WXK_TAB && e.ControlDown() && !e.AltDown() && tabs) {
            auto* from = dynamic_cast<wxWindow*>(e.GetEventObject());
            if (from && wxGetTopLevelParent(from) != this) return e.Skip();
            std::vector<wxMDIChildFrame*> frames;
            for (wxWindow* child : tabs->GetChildren())
                if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child)) frames.push_back(frame);
            const auto at = std::find(frames.begin(), frames.end(), GetActiveChild());
            if (frames.size() > 1 && at != frames.end()) {
                const size_t n = frames.size(), i = size_t(at - frames.begin());
                frames[e.ShiftDown() ? (i + n - 1) % n : (i + 1) % n]->Activate();
            } else if (pane && FindFocus() != pane) {
                pane->SetFocus();
            }
            return;
        }
        if (e.GetKeyCode() != WXK_TAB || e.ControlDown() || e.AltDown() || !pane || !tabs || pane == tabs)
            return e.Skip();
        // A dialog of the frame passes its keys on to it: its Tab stays in
        // the dialog.
        auto* from = dynamic_cast<wxWindow*>(e.GetEventObject());
        if (from && wxGetTopLevelParent(from) != this) return e.Skip();
        wxWindow* now = FindFocus();
        if (now && now != pane && pane->IsDescendant(now)) return e.Skip();  // renaming a lesson
        if (now == pane) tabs->SetFocus();
        else pane->SetFocus();
    });
}

wxString CMainFrame::MakeTitle() const {
    CMemoraDoc* doc = GetActiveDocument();
    if (!doc) return "Memora";
    return doc->GetTitle() + " - Memora";
}

void CMainFrame::UpdateTitle() {
    const wxString title = MakeTitle();
    if (GetTitle() != title) SetTitle(title);
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    UpdateTitle();
    // The menu bar shown changes with the document in front (each document
    // window carries its own): redraw it once the change happened, so that
    // no menu stays missing until one is opened.
    wxMDIChildFrame* child = GetActiveChild();
    wxMenuBar* wanted = child && child->GetMenuBar() ? child->GetMenuBar() : GetMenuBar();
    if (child != shownChild_) {
        shownChild_ = child;
        menuBarPasses_ = 0;
        if (wanted) wanted->Refresh();
    }
    // The toolkit puts a new document's menu bar in place of the shown one
    // only at the idle time after the one that brought its page to the
    // front, and nothing may come to bring that time: the menus of the
    // window without documents then stayed until a click. Ask for it while
    // the bar shown is not the one of the document in front (a few times at
    // most, so that a bar the toolkit keeps hidden costs no busy loop).
    if (wanted && !wanted->IsShown() && menuBarPasses_ < 8) {
        ++menuBarPasses_;
        event.RequestMore();
    }
    event.Skip();
}

bool CMainFrame::QuerySaveAll() {
    if (!manager_) return true;
    std::vector<CMemoraDoc*> asked;
    for (auto* node = manager_->GetDocuments().GetFirst(); node; node = node->GetNext()) {
        auto* doc = dynamic_cast<CMemoraDoc*>(static_cast<wxDocument*>(node->GetData()));
        if (!doc || !doc->IsModified()) continue;
        // The document asked about is the one in front.
        if (wxView* view = doc->GetFirstView())
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) child->Activate();
        if (!doc->OnSaveModified()) return false;
        asked.push_back(doc);
    }
    // Every answer is in: those answered "No" close without asking again.
    for (CMemoraDoc* doc : asked)
        if (doc->IsModified()) doc->Modify(false);
    return true;
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto() && !QuerySaveAll()) {
        event.Veto();
        return;
    }
    event.Skip();   // the framework closes the documents and the window
}

CMainFrame::~CMainFrame() {
    editsEnder_.reset();
#ifdef __WXGTK__
    if (windowDrop_) static_cast<wxDropTarget*>(windowDrop_.get())->GtkUnregisterWidget(GetHandle());
#endif
    aui_.UnInit();
    if (manager_) manager_->SetMainFrame(nullptr);
    if (g_mainFrame == this) g_mainFrame = nullptr;
    if (&GetService<ICommandHandlers>() == static_cast<ICommandHandlers*>(this)) InstallService<ICommandHandlers>(nullptr);
    if (auto* app = CMemoraApp::Get()) app->OnMainFrameDestroyed(this);
}


void CMainFrame::CreateBars() {
    aui_.SetManagedWindow(this);
    aui_.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("client").CenterPane().PaneBorder(false));
    int position = 0;
    for (auto& spec : MainToolbars()) {
        auto* bar = new wxAuiToolBar(this, ids::WxId(spec.controlId), wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
        bar->SetToolBitmapSize(wxSize(16, 16));
        for (int id : spec.buttons) {
            if (id == 0) {
                bar->AddSeparator();
                continue;
            }
            wxString tip = Wx(CommandToolTip(id));
            bar->AddTool(ids::WxId(id), tip, ToolImage(id), tip);
        }
        bar->Realize();
        // Its buttons take no focus: a field edited in place (a lesson's
        // name) keeps it through the click; its command ends the edit first
        // (CommandsEndEditsInPlace).
        bar->SetName(spec.caption);
        bar->SetLabel(spec.caption);
        aui_.AddPane(bar, wxAuiPaneInfo()
                              .Name(spec.caption)
                              .Caption(spec.caption)
                              .ToolbarPane()
                              .Top()
                              .Row(0)
                              .Position(position++)
                              .LeftDockable(true)
                              .RightDockable(true));
        bars_[spec.controlId] = bar;
    }
    aui_.Update();
}

wxAuiToolBar* CMainFrame::GetToolBar(int controlId) const {
    auto it = bars_.find(controlId);
    return it == bars_.end() ? nullptr : it->second;
}

bool CMainFrame::IsBarVisible(int controlId) const {
    auto* bar = GetToolBar(controlId);
    if (!bar) return false;
    return const_cast<wxAuiManager&>(aui_).GetPane(bar).IsShown();
}

bool CMainFrame::ToggleBar(int controlId) {
    auto* bar = GetToolBar(controlId);
    if (!bar) return false;
    wxAuiPaneInfo& pane = aui_.GetPane(bar);
    pane.Show(!pane.IsShown());
    PackToolbarRow(pane);
    aui_.Update();
    return true;
}

void CMainFrame::PackToolbarRow(const wxAuiPaneInfo& toggled) {
    const int direction = toggled.dock_direction, layer = toggled.dock_layer, row = toggled.dock_row;
    // A toolbar row keeps each bar's offset: without packing, a hidden bar
    // leaves its width as a gap. The shown bars keep their order.
    std::vector<wxAuiPaneInfo*> panes;
    for (auto& [id, bar] : bars_) {
        wxAuiPaneInfo& p = aui_.GetPane(bar);
        if (p.IsOk() && p.IsShown() && p.IsDocked() && p.dock_direction == direction && p.dock_layer == layer &&
            p.dock_row == row)
            panes.push_back(&p);
    }
    // A bar shown again goes back before the bar that took its place.
    std::stable_sort(panes.begin(), panes.end(), [&](const wxAuiPaneInfo* a, const wxAuiPaneInfo* b) {
        if (a->dock_pos != b->dock_pos) return a->dock_pos < b->dock_pos;
        return a->window == toggled.window && b->window != toggled.window;
    });
    int position = 0;
    for (wxAuiPaneInfo* p : panes) p->Position(position++);
}

CMemoraDoc* CMainFrame::GetActiveDocument() const {
    return manager_ ? dynamic_cast<CMemoraDoc*>(manager_->GetCurrentDocument()) : nullptr;
}

void CMainFrame::UpdateRecentFileMenus() {
    auto* app = CMemoraApp::Get();
    if (!app) return;
    app->Recent().UpdateMenuIfChanged(FileMenuOf(GetMenuBar()), ids::WxId(ids::FileMru1), &recentShown_);
    if (auto* child = dynamic_cast<CChildFrame*>(GetActiveChild())) ShowRecentFilesIn(*child);
}

void CMainFrame::ShowRecentFilesIn(CChildFrame& child) {
    auto* app = CMemoraApp::Get();
    if (!app) return;
    app->Recent().UpdateMenuIfChanged(FileMenuOf(child.GetMenuBar()), ids::WxId(ids::FileMru1), &child.RecentShown());
}

wxDropTarget* CMainFrame::MakeDropTarget() { return new FileDropTarget(this); }

void CMainFrame::AcceptDropsEverywhere() {
    // Files dropped on the frame, its toolbars, its client area or a
    // document's view open.
    SetDropTarget(MakeDropTarget());
#ifdef __WXGTK__
    // The toolkit offers a drop to the widget under the pointer and then to
    // each one around it, up to the window itself. The menu bar and the
    // status bar lie outside the frame's client area, so the window itself
    // is a drop site too: a drop anywhere on it reaches one.
    windowDrop_.reset(MakeDropTarget());
    windowDrop_->GtkRegisterWidget(GetHandle());
    // The document tabs take drops of their own kind only (a tab dragged
    // from another notebook): over them, and over the client area without
    // documents, a file drop went no further and failed. Without that site
    // the drop passes on to the frame's.
    using Unset = void (*)(void*);
    static auto unset = FindToolkitFunction<Unset>("gtk_drag_dest_unset");
    if (unset && GetClientWindow() && GetClientWindow()->GetHandle()) unset(GetClientWindow()->GetHandle());
#endif
}

int CMainFrame::OpenDroppedFiles(const std::vector<std::string>& paths) {
    int opened = 0;
    for (auto& p : paths)
        if (manager_ && manager_->OpenDocumentFile(p)) ++opened;
    return opened;
}

void CMainFrame::OpenRecentFile(size_t index) {
    auto* app = CMemoraApp::Get();
    if (!app || index >= app->Recent().Count()) return;
    std::string path = app->Recent().Files()[index];
    if (!manager_->OpenDocumentFile(path)) {
        // A file that no longer opens leaves the list.
        auto& files = app->Recent().Files();
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i] == path) { manager_->RemoveFileFromHistory(i); break; }
    }
}

void CMainFrame::RunFileCommand(int id) {
    CMemoraDoc* doc = GetActiveDocument();
    switch (id) {
    case ids::FileNew: manager_->CreateNewDocument(); return;
    case ids::FileOpen: {
        wxDocument* opened = manager_->CreateDocument(wxString(), 0);
        if (opened) manager_->AddFileToHistory(opened->GetFilename());
        return;
    }
    case ids::FileClose: if (doc) manager_->CloseDocument(doc, false); return;
    case ids::FileSave: if (doc) doc->Save(); return;
    case ids::FileSaveAs: if (doc) doc->SaveAs(); return;
    case ids::AppExit: Close(); return;
    default: break;
    }
    if (id >= ids::FileMru1 && id <= ids::FileMruLast) OpenRecentFile(size_t(id - ids::FileMru1));
}

void CMainFrame::UpdateFileCommand(int id, wxUpdateUIEvent& event) {
    CMemoraDoc* doc = GetActiveDocument();
    switch (id) {
    case ids::FileSave: event.Enable(doc && doc->IsModified()); return;
    case ids::FileClose:
    case ids::FileSaveAs: event.Enable(doc != nullptr); return;
    default: break;
    }
    if (id >= ids::FileMru1 && id <= ids::FileMruLast) {
        auto* app = CMemoraApp::Get();
        event.Enable(app && size_t(id - ids::FileMru1) < app->Recent().Count());
        return;
    }
    event.Enable(true);
}

void CMainFrame::AddShellCommands() {
    router_.AddHandler(cmd::Family::File, {nullptr, [this](int id) { RunFileCommand(id); },
                                           [this](int id, wxUpdateUIEvent& e) { UpdateFileCommand(id, e); }});
    // The toolbars and the status bar; the window arrangement is not built.
    router_.AddHandler(cmd::Family::Window,
                       {[this](int id) { return id == ids::StatusBar || bars_.count(id) != 0; },
                        [this](int id) {
                            if (id != ids::StatusBar) {
                                ToggleBar(id);
                            } else if (auto* sb = GetStatusBar()) {
                                sb->Show(!sb->IsShown());
                                SendSizeEvent();
                            }
                        },
                        [this](int id, wxUpdateUIEvent& e) {
                            e.Check(id == ids::StatusBar ? GetStatusBar() && GetStatusBar()->IsShown()
                                                         : IsBarVisible(id));
                        }});
    // The tray's pastes reach the language tools.
    router_.AddHandler(cmd::Family::Dictionary,
                       {[](int id) {
                            return id == ids::PasteToDictionary || id == ids::PasteToKanjiInfo ||
                                   id == ids::PasteToKanjiSelection;
                        },
                        [](int id) {
                            if (id == ids::PasteToDictionary) GetLanguageTools()->PasteToDictionary();
                            else if (id == ids::PasteToKanjiInfo) GetLanguageTools()->PasteToKanjiInfo();
                            else GetLanguageTools()->PasteToKanjiSelection();
                        },
                        nullptr});
}

void CMainFrame::OnCommand(wxCommandEvent& event) {
    if (const AccelEntry* key = MainKeyOf(event.GetId())) {
        // A text field with the focus edits with its own keys: not handled
        // here, the key goes on to the field as a key.
        if (FocusedFieldTakesKey(FindFocus(), key->flags, key->key)) return event.Skip();
        return RunKeyCommand(key->command);
    }
    if (!router_.Run(ids::CommandOf(event.GetId()))) event.Skip();
}

void CMainFrame::RunKeyCommand(int command) {
    // An edit in place ends first, as the command's own road ends it: its
    // typed text may be what enables the command (Save of a document that
    // had no change before the name typed).
    CInPlaceEdit::CommitEditsIn(this);
    // A disabled command's key does nothing (no other handler gets the key).
    if (!IsCommandEnabledNow(command)) return;
    wxCommandEvent run(wxEVT_MENU, ids::WxId(command));
    ProcessWindowEvent(run);
}

bool CMainFrame::IsCommandEnabledNow(int command) {
    // The state its menu item and button get: asked of the same handlers
    // (the active document's and view's first, then the frame's families).
    wxUpdateUIEvent state(ids::WxId(command));
    state.SetEventObject(this);
    ProcessWindowEvent(state);
    return state.GetSetEnabled() ? state.GetEnabled() : IsCommandBuilt(command);
}

bool CMainFrame::PropagateFileOptions() {
    CMemoraDoc* active = GetActiveDocument();
    if (!active || !active->GetDocData() || !manager_) return false;
    std::vector<CDocumentData*> documents;
    for (auto* node = manager_->GetDocuments().GetFirst(); node; node = node->GetNext())
        if (auto* doc = dynamic_cast<CMemoraDoc*>(static_cast<wxDocument*>(node->GetData())))
            if (CDocumentData* data = doc->GetDocData()) documents.push_back(data);
    return doccmd::PropagateFileOptions(*active->GetDocData(), documents);
}

bool CMainFrame::CanPropagateFileOptions() const {
    return GetActiveDocument() && manager_ && doccmd::CanPropagateFileOptions(manager_->GetDocuments().GetCount());
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = ids::CommandOf(event.GetId());
    if (router_.Update(id, event)) return;
    // Menu and toolbar commands of later parts of the program stay disabled
    // until they exist. Controls of the views keep their own state.
    wxObject* source = event.GetEventObject();
    // The menu bar's own update (a window's update, with the bar's id) is not
    // a command: disabling it would make the whole bar dead.
    if (auto* bar = wxDynamicCast(source, wxMenuBar)) {
        if (!bar->FindItem(event.GetId())) {
            event.Skip();
            return;
        }
    }
    // A popup item ("T&oolbars...", "P&rint") has no command of its own: it
    // stays enabled and its items take their own states.
    if (auto* menu = wxDynamicCast(source, wxMenu)) {
        wxMenuItem* item = menu->FindItem(event.GetId());
        if (item && item->IsSubMenu()) {
            event.Enable(true);
            return;
        }
    }
    bool fromMenuOrBar = wxDynamicCast(source, wxMenu) || wxDynamicCast(source, wxAuiToolBar) ||
                         wxDynamicCast(source, wxMenuBar);
    if (fromMenuOrBar && !IsCommandBuilt(id)) {
        event.Enable(false);
        return;
    }
    event.Skip();
}
