#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/docmdi.h>

#include "commands/gui/CommandUi.h"
#include "app/RecentFiles.h"
#include "widgets/CommandHandlers.h"

class CMemoraDocManager;
class CMemoraDoc;
class wxAuiToolBar;
class wxDropTarget;
class wxEventFilter;

// One toolbar of the main frame: caption, toolbar resource, control id (also
// the command that shows and hides it) and its buttons (0 = separator).
struct ToolbarSpec {
    const char* caption;
    int resource;
    int controlId;
    std::vector<int> buttons;
};
const std::vector<ToolbarSpec>& MainToolbars();  // the five bars, in creation order

// The main window: a multiple-document frame whose toolbars are panes of a
// wxAuiManager around the MDI client, with a status bar. Menu 128 is its own
// menu; each child frame carries the menu of its document's template.
class CChildFrame;

class CMainFrame : public wxDocMDIParentFrame, public ICommandHandlers {
public:
    CMainFrame(CMemoraDocManager* manager, const wxString& title, bool withDictionaries);
    ~CMainFrame() override;

    // The toolbar with a control id, null when there is none.
    wxAuiToolBar* GetToolBar(int controlId) const;
    bool IsBarVisible(int controlId) const;
    // Shows a hidden bar and hides a visible one; false when there is no such bar.
    bool ToggleBar(int controlId);
    // A handler for commands of a family (commands/CommandTable.h): the
    // frame passes it every command of the family that it takes.
    void AddCommandHandler(cmd::Family family, CommandFamilyHandler handler) override {
        router_.AddHandler(family, std::move(handler));
    }
    // Whether a command has a handler in this build; the others stay disabled.
    bool IsCommandBuilt(int id) const { return built_.count(id) != 0 || router_.Takes(id); }
    // A command bound to the frame by hand counts as built.
    void MarkCommandBuilt(int id) { built_.insert(id); }

    CMemoraDoc* GetActiveDocument() const;
    // Puts the recent-file list into the File menus that show: the main
    // window's and the document in front's. Each other document's menu takes
    // it when its document comes to the front (ShowRecentFilesIn), so that
    // opening a document costs the same however many are open.
    void UpdateRecentFileMenus();
    // Puts the list into a document frame's File menu unless it shows it.
    void ShowRecentFilesIn(CChildFrame& child);
    // Files dropped on the window: each one opens as from the command line.
    // Returns the number opened.
    int OpenDroppedFiles(const std::vector<std::string>& paths);
    // "&Propagate File Options...": the options of the active document, as
    // edited in the sheet, for every open document. True after OK.
    bool PropagateFileOptions();
    // Whether "&Propagate File Options..." has something to do.
    bool CanPropagateFileOptions() const;
    // A new drop target that opens dropped files (one per window).
    wxDropTarget* MakeDropTarget();

    wxAuiManager& Aui() { return aui_; }

    // The main window's title: the active document's title (with its
    // modified mark) followed by " - Memora", or "Memora" alone.
    wxString MakeTitle() const;
    void UpdateTitle();

    // Asks about every modified document, each with its own window in front,
    // before anything closes. False when the user cancelled (or a save
    // failed): then every document stays open. Documents answered "No" are
    // marked unmodified so that closing does not ask again.
    bool QuerySaveAll();

private:
    unsigned recentShown_ = CRecentFiles::kNeverShown;  // in the own File menu
    void OnClose(wxCloseEvent& event);
    void PackToolbarRow(const wxAuiPaneInfo& toggled);
    void OnIdle(wxIdleEvent& event);
    void CreateBars();
    // Files dropped on any part of the window open.
    void AcceptDropsEverywhere();
    void OnCommand(wxCommandEvent& event);
    // A key of the window's table: its command runs only while enabled, as
    // its menu item and button.
    void RunKeyCommand(int command);
    bool IsCommandEnabledNow(int command);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void AddShellCommands();
    void RunFileCommand(int id);
    void UpdateFileCommand(int id, wxUpdateUIEvent& event);
    void OpenRecentFile(size_t index);

    CMemoraDocManager* manager_;
    wxAuiManager aui_;
    std::map<int, wxAuiToolBar*> bars_;
    CCommandRouter router_;
    std::set<int> built_;
    // The drop site of the whole window (see AcceptDropsEverywhere).
    std::unique_ptr<wxDropTarget> windowDrop_;
    wxMDIChildFrame* shownChild_ = nullptr;
    // Ends an edit in place before any command runs.
    std::unique_ptr<wxEventFilter> editsEnder_;
    int menuBarPasses_ = 0;  // idle times asked for to show its menu bar
};

// The main frame while it exists, else null.
CMainFrame* GetMainFrame();
