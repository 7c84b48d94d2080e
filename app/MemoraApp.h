#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "app/RecentFiles.h"

class CMainFrame;
class CMemoraDocManager;
class CStartSplash;
class CMemoraTrayIcon;
class wxDocTemplate;
class wxIdleEvent;

// The application: start-up in a fixed order, the idle step that runs the
// post-open checks of the active document, and the exit step. The steps are
// callable on their own so the GUI tests can start and end the shell several
// times inside one process.
class CMemoraApp : public wxApp {
public:
    static constexpr const char* kVendor = "Vantelbrook";
    static constexpr const char* kAppName = "Lexavine";

    CMemoraApp();
    ~CMemoraApp() override;
    // The running application object (null when the process's wxApp is not one).
    static CMemoraApp* Get();

    // The command-line arguments as the process got them (bytes: a path
    // that is not UTF-8 stays as given); OnInit starts with them. Without
    // them it takes the toolkit's converted arguments.
    static void SetArguments(std::vector<std::string> args);
    bool OnInit() override;
    int OnExit() override;
    // Gives each window that shows without an icon of its own the program's.
    int FilterEvent(wxEvent& event) override;

    // Start-up with the command-line arguments (without the program name).
    // False ends the program.
    bool InitInstance(const std::vector<std::string>& args);
    // The exit step; safe to call when start-up did not run.
    int ExitInstance();
    // The end asked for from outside (SIGTERM, SIGHUP: a logout, a kill):
    // the exit step as File > Exit runs it, without the save questions.
    // Documents with changes are not saved and stay as they are on disk;
    // open dialogs are cancelled. Long work running (a scan, an index
    // generation) is stopped as its Stop button would, and the end follows
    // once it has returned.
    void EndWithoutQuestions();
    // One idle step; does nothing while a step is already running (a modal box
    // opened by a post-open check must not start the checks again).
    void IdleStep();
    bool IsStarted() const { return started_; }

    // Version of this build followed by " (Dictionary edition)".
    const std::string& GetVersionString();
    // Opens the first file of a folder (empty: the current folder) whose path
    // ends exactly in "mrm"; the search stops after the first try.
    void OpenFirstHandheldFile(const std::string& folder);

    CMainFrame* GetMainFrameWnd() const { return mainFrame_; }
    CMemoraDocManager* GetDocManager() const { return manager_; }
    CRecentFiles& Recent() { return recent_; }
    CStartSplash* GetSplash() const { return splash_; }
    CMemoraTrayIcon* GetTray() const { return tray_.get(); }
    wxDocTemplate* DesktopTemplate() const { return desktop_; }
    wxDocTemplate* HandheldTemplate() const { return handheld_; }

    // "Options"/"XP_MENUS": 1 Office XP style, 0 classic (both draw natively).
    int GetMenuMode() const { return menuMode_; }
    void SetMenuMode(int mode);

    // Called by the main frame's destructor: the exit step follows (and the
    // event loop ends), as soon as the frame is gone.
    void OnMainFrameDestroyed(CMainFrame* frame);

    // What start-up creates besides the main frame (tests switch parts off).
    struct Options {
        bool splash = true;
        bool tray = true;
        bool showMain = true;
    } options;

    // Hides the start-up splash at once (before any modal box: the splash
    // stays on top and would cover it).
    void HideSplashNow();

private:
    class ModalGuard;
    class OpenQuestions;
    // The boxes, dialogs, sheets and menus open now, one over another.
    int QuestionDepth() const;
    void ForgetClosedMenus() const;
    void CloseTrayAndSplash();
    void OnIdle(wxIdleEvent& event);
    // Writes the recent-file list as the end leaves it (the marker first).
    void SaveRecentFiles();
    // Closes the popup menu and the innermost modal dialog showing now;
    // false when there were none.
    bool CloseMenuAndDialogs();
    // True while long work runs below the event handler running now.
    bool LongWorkBelow() const;

    bool started_ = false;
    bool inIdle_ = false;
    // The start is running (InitInstance); an end asked for meanwhile waits
    // for it, and the start opens and shows nothing more.
    bool starting_ = false;
    bool endAsked_ = false;
    unsigned run_ = 0;  // counts start-ups
    std::string version_;
    int menuMode_ = 1;
    CRecentFiles recent_;
    CMemoraDocManager* manager_ = nullptr;
    wxDocTemplate* desktop_ = nullptr;
    wxDocTemplate* handheld_ = nullptr;
    CMainFrame* mainFrame_ = nullptr;
    CStartSplash* splash_ = nullptr;
    std::unique_ptr<CMemoraTrayIcon> tray_;
    std::unique_ptr<ModalGuard> modalGuard_;
    // The popup menu showing now (a loop of its own runs until it closes).
    wxWeakRef<wxMenu> popup_;
    // The menus shown (menu bar, popup and their submenus).
    mutable std::vector<wxWeakRef<wxMenu>> openMenus_;
    // Looks again whether an end asked for from outside can go on.
    wxTimer endRetry_;
};
