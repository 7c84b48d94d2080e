#pragma once
#include <functional>

class wxDialog;
class wxGUIEventLoop;

// The modal run of a dialog opened from the main window that leaves the tool
// windows usable: only the main window, its document windows and the
// windows it owns wait for the dialog; the tool windows (owned by no window)
// float on their own, so a tool key in the dialog shows a window the user
// can work in. The window manager keeps the dialog above the main window.
class CModalRun {
public:
    // Runs dialog until End; showing runs once the windows wait, just before
    // the dialog shows. The waiting windows are usable again before the
    // dialog hides, so that the desktop may hand them the keys.
    int Run(wxDialog& dialog, const std::function<void()>& showing = {});
    void End(wxDialog& dialog, int code);
    // Between Run and End.
    bool IsRunning() const { return running_; }
    // The loop runs (it may go on briefly after End).
    bool IsLooping() const { return loop_ != nullptr; }

private:
    wxGUIEventLoop* loop_ = nullptr;
    bool running_ = false;
};
