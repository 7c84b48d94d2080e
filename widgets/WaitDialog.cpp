#include "widgets/WaitDialog.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

class WaitDialogWindow : public wxDialog {
public:
    WaitDialogWindow(CWaitDialog* owner, wxWindow* parent)
        : wxDialog(parent, 101, "Please wait...", wxDefaultPosition, wxDefaultSize, wxCAPTION),
          owner_(owner) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        gauge = new wxGauge(this, CWaitDialog::kProgressId, 100, wxDefaultPosition, wxSize(300, 22));
        text = new wxStaticText(this, CWaitDialog::kTextId, "Press stop to interrupt the query.");
        text->Hide();
        auto* stop = new wxButton(this, CWaitDialog::kStopId, "Stop");
        stop->SetDefault();
        sizer->Add(gauge, 0, wxEXPAND | wxALL, 10);
        sizer->Add(text, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT, 10);
        sizer->Add(stop, 0, wxALIGN_CENTRE | wxALL, 10);
        SetSizerAndFit(sizer);
        SetEscapeId(CWaitDialog::kStopId);
        SetAffirmativeId(CWaitDialog::kStopId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (owner_) owner_->Cancel(); }, CWaitDialog::kStopId);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { if (owner_) owner_->Cancel(); });
    }
    ~WaitDialogWindow() override {
        if (owner_) owner_->Destroyed();
    }
    // The control it was opened from goes while the work runs (a field whose
    // edit ends as a tool window takes the focus): the window stays, and
    // belongs to no window from then on.
    void OnParentDestroy(wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == GetParent() && !IsBeingDeleted()) Reparent(nullptr);
    }
    void Detach() { owner_ = nullptr; }
    wxGauge* gauge;
    wxStaticText* text;

private:
    CWaitDialog* owner_;
};

namespace {
wxTopLevelWindow* workWindow = nullptr;
std::vector<CLongWork*> longWork;  // the work running, the innermost last

// The shown top-level window of a window (null: none).
wxTopLevelWindow* TopOf(wxWindow* w) {
    auto* top = w ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w)) : nullptr;
    return top && top->IsShown() && !top->IsBeingDeleted() ? top : nullptr;
}
}  // namespace

CWaitDialog::ScopedWorkWindow::ScopedWorkWindow(wxTopLevelWindow* window) : previous_(workWindow) {
    workWindow = window;
}
CWaitDialog::ScopedWorkWindow::~ScopedWorkWindow() { workWindow = previous_; }
wxTopLevelWindow* CWaitDialog::ScopedWorkWindow::Current() { return workWindow; }

CLongWork::CLongWork(std::function<void()> stop) : stop_(std::move(stop)) { longWork.push_back(this); }
CLongWork::~CLongWork() { longWork.erase(std::find(longWork.begin(), longWork.end(), this)); }
bool CLongWork::AnyRunning() { return !longWork.empty(); }

void CLongWork::StopAll() {
    // A stop may end other work (a window that goes takes its scan along).
    const std::vector<CLongWork*> running = longWork;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if (std::find(longWork.begin(), longWork.end(), *it) == longWork.end()) continue;
        const std::function<void()> stop = (*it)->stop_;
        if (stop) stop();
    }
}

CWaitDialog::~CWaitDialog() { Cancel(); }

CWaitDialog* CWaitDialog::Create(bool show) {
    if (dialog_) Cancel();
    // The toolkit answers the focused control as the active window: the
    // window belongs to that control and is centred on its top-level window.
    wxWindow* active = wxGetActiveWindow();
    // Work done for another window is the working window's own.
    wxTopLevelWindow* worker = TopOf(workWindow);
    askedFrom_ = nullptr;
    if (worker && TopOf(active) != worker) {
        askedFrom_ = TopOf(active);
        active = worker;
    }
    auto* win = new WaitDialogWindow(this, active ? active : DialogParent());
    dialog_ = win;
    if (wxWindow* parent = win->GetParent(); parent && !parent->IsTopLevel())
        parent->Bind(wxEVT_DESTROY, &WaitDialogWindow::OnParentDestroy, win);
    owner_ = win->GetParent() ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(win->GetParent())) : nullptr;
    // (Also a drop-down list, whose focus wx does not report.)
    ownerFocus_ = owner_ ? focus::FocusedControl(owner_) : nullptr;
    gauge_ = win->gauge;
    gauge_->SetRange(100);
    gauge_->SetValue(0);
    ShowDisplayMode();
    if (wxWindow* top = win->GetParent() ? wxGetTopLevelParent(win->GetParent()) : nullptr) {
        const wxRect outer = top->GetScreenRect();
        const wxSize size = win->GetSize();
        win->Move(outer.x + (outer.width - size.x) / 2, outer.y + (outer.height - size.y) / 2);
    } else {
        win->CentreOnScreen();
    }
    if (show) win->Show();
    win->Update();
    running_ = true;
    return this;
}

void CWaitDialog::ShowDisplayMode() {
    auto* win = static_cast<WaitDialogWindow*>(dialog_);
    if (!win) return;
    // The bar stays and takes the positions while hidden.
    win->gauge->Show(displayMode != 1);
    win->text->Show(displayMode == 1);
    win->Layout();
}

void CWaitDialog::SetDisplayMode(int mode) {
    displayMode = mode;
    ShowDisplayMode();
}

void CWaitProgress::SetRange(long long total) {
    total_ = total;
    dialog_.SetDisplayMode(total > 0 ? 0 : 1);
}

void CWaitDialog::SetCaption(const std::string& text) {
    if (dialog_) dialog_->SetTitle(Wx(text));
}

void CWaitDialog::StepIt() { SetPos(GetPos() + 10); }

void CWaitDialog::SetPos(int position) {
    if (!gauge_) return;
    gauge_->SetValue(std::max(0, std::min(100, position)));
    gauge_->Update();
}

int CWaitDialog::GetPos() const { return gauge_ ? gauge_->GetValue() : 0; }

bool CWaitDialog::PumpMessages() {
    if (running_ && wxTheApp) {
        if (auto* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
        else wxTheApp->Yield(true);
    }
    return !running_;
}

void CWaitDialog::Cancel() {
    running_ = false;
    if (!dialog_) return;
    auto* win = static_cast<WaitDialogWindow*>(dialog_);
    win->Detach();
    dialog_ = nullptr;
    gauge_ = nullptr;
    win->Hide();
    win->Destroy();
    GiveKeysBack();
}

// The toolkit gives the keys back to the owner's control when the desktop
// activates the owner again; but a window gone before the desktop gave it
// the keys leaves the owner active as it was, and where the owner had lost
// its control meanwhile (hidden or disabled by the work) no key reaches
// anything. So the keys go back here: to the control that had them, else
// to the one the owner would give them to on activation. Work done for
// another window leaves the owner the active window: the window it was
// asked from has the keys no more.
void CWaitDialog::GiveKeysBack() {
    wxTopLevelWindow* owner = owner_;
    wxWindow* had = ownerFocus_;
    wxTopLevelWindow* from = askedFrom_;
    owner_ = nullptr;
    ownerFocus_ = nullptr;
    askedFrom_ = nullptr;
    if (!owner || !owner->IsShown() || owner->IsBeingDeleted() || !owner->IsEnabled()) return;
    const bool hadIt = had && !had->IsBeingDeleted() && had->IsShownOnScreen() && had->IsEnabled() &&
                       wxGetTopLevelParent(had) == owner;
    // Another program's window the user went to meanwhile keeps them: the
    // owner stays behind it and gives its control the keys when the user
    // comes back.
    if (focus::AnotherProgramActive()) {
        wxWindow* target = hadIt ? had : focus::LastFocused(owner);
        if (!target) target = focus::DefaultControl(owner);
        if (target) focus::FocusOnActivation(target);
        return;
    }
    // So does another window of the program.
    if (focus::AnotherWindowActive({owner, from})) return;
    if (from && !owner->IsActive()) focus::Raise(owner);
    if (hadIt) {
        had->SetFocus();
        return;
    }
    if (focus::FocusedControl(owner)) return;
    wxWindow* target = focus::LastFocused(owner);
    if (!target) target = focus::DefaultControl(owner);
    if (target) target->SetFocus();
}

void CWaitDialog::Destroyed() {
    running_ = false;
    dialog_ = nullptr;
    gauge_ = nullptr;
}

CWaitProgress::CWaitProgress(const std::string& caption) {
    dialog_.Create(true);
    if (!caption.empty()) dialog_.SetCaption(caption);
}

CWaitProgress::~CWaitProgress() { dialog_.Cancel(); }

bool CWaitProgress::Step(long long position) {
    if (stopped_) return false;
    if (!dialog_.IsRunning()) {
        stopped_ = true;
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (pumped_ && now - lastPump_ < std::chrono::milliseconds(10)) return true;
    pumped_ = true;
    lastPump_ = now;
    if (total_ > 0) dialog_.SetPos(int(position * 100 / total_));
    stopped_ = dialog_.PumpMessages();
    return !stopped_;
}
