#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "platform/Progress.h"

class wxGauge;
class wxStaticText;
class wxButton;

// Long work that lets events run between its steps (a scan under the wait
// dialog, an index generation) while an object of this class lives. An end
// of the program asked for from outside arrives through those events: it
// asks the work to stop as the work's Stop button would, and ends once the
// work has returned.
class CLongWork {
public:
    explicit CLongWork(std::function<void()> stop);
    ~CLongWork();
    CLongWork(const CLongWork&) = delete;
    CLongWork& operator=(const CLongWork&) = delete;
    static bool AnyRunning();
    // Asks each work running to stop (the work ends at its next step).
    static void StopAll();

private:
    std::function<void()> stop_;
};

// The modeless "Please wait..." dialog of long scans: a progress bar 0..100
// (or, in display mode 1, the line "Press stop to interrupt the query.") and
// a Stop button. The scan pumps events through PumpMessages between its
// steps; PumpMessages answers true once the user stopped the work.
// The window takes the keys while it is there; when it goes, the window it
// was opened over gets them back in the control that had them. It belongs
// to the control it was opened from until that control goes: from then on
// to no window, so the work goes on. Work another window asked a window for
// (a tool window's search for a field of another window) belongs to the
// window doing it: the progress window is shown over it, and that window
// takes the keys when the work ends.
class CWaitDialog {
public:
    // The window doing the work while an object of this class lives.
    class ScopedWorkWindow {
    public:
        explicit ScopedWorkWindow(wxTopLevelWindow* window);
        ~ScopedWorkWindow();
        ScopedWorkWindow(const ScopedWorkWindow&) = delete;
        ScopedWorkWindow& operator=(const ScopedWorkWindow&) = delete;
        static wxTopLevelWindow* Current();

    private:
        wxTopLevelWindow* previous_;
    };

    static constexpr int kProgressId = 1001;
    static constexpr int kStopId = 1002;
    static constexpr int kTextId = 1004;

    CWaitDialog() = default;
    ~CWaitDialog();
    CWaitDialog(const CWaitDialog&) = delete;
    CWaitDialog& operator=(const CWaitDialog&) = delete;

    int displayMode = 0;  // 0: progress bar; 1: the text instead

    // Makes the window (parent: the active window) and starts running.
    CWaitDialog* Create(bool show);
    void SetCaption(const std::string& text);
    // Sets the display mode, also of a window that exists: a reader whose
    // search has no measurable progress (an indexed search) shows the text.
    void SetDisplayMode(int mode);
    void StepIt();
    void SetPos(int position);
    int GetPos() const;
    bool IsRunning() const { return running_; }
    // Dispatches waiting events; true when the work is to stop.
    bool PumpMessages();
    // Ends the work and destroys the window (Stop, Enter and Escape do it too).
    void Cancel();
    wxDialog* GetWindow() const { return dialog_; }

private:
    void Destroyed();
    void ShowDisplayMode();
    void GiveKeysBack();
    wxDialog* dialog_ = nullptr;
    // The window it was opened over and the control that had its keys.
    wxWeakRef<wxTopLevelWindow> owner_;
    wxWeakRef<wxWindow> ownerFocus_;
    // The window the work was asked from, when another one does it.
    wxWeakRef<wxTopLevelWindow> askedFrom_;
    wxGauge* gauge_ = nullptr;
    bool running_ = false;
    friend class WaitDialogWindow;
};

// Progress with Stop for the core's long scans, shown in the wait dialog.
// Steps come once per line of a scan; the dialog's events run when 10 ms
// have passed since they last ran, so a scan keeps its speed and Stop still
// ends it within a few lines of the click.
class CWaitProgress : public IProgress {
public:
    explicit CWaitProgress(const std::string& caption);
    ~CWaitProgress() override;
    // A range of 0 (progress that cannot be measured) shows the dialog in
    // display mode 1, any other the bar.
    void SetRange(long long total) override;
    bool Step(long long position) override;
    bool Stopped() const override { return stopped_; }
    CWaitDialog& Dialog() { return dialog_; }

private:
    CWaitDialog dialog_;
    CLongWork work_{[this] { dialog_.Cancel(); }};
    long long total_ = 0;
    bool stopped_ = false;
    bool pumped_ = false;
    std::chrono::steady_clock::time_point lastPump_;
};

class CWaitProgressFactory : public IProgressFactory {
public:
    std::unique_ptr<IProgress> Create(const std::string& caption) override {
        return std::make_unique<CWaitProgress>(caption);
    }
};
