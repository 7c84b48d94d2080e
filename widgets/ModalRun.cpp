#include "widgets/ModalRun.h"

#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/weakref.h>

#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"

namespace {
bool IsOwnedBy(wxWindow* w, const wxWindow* owner) {
    for (; w; w = w->GetParent())
        if (w == owner) return true;
    return false;
}

// Keeps a dialog above the main window as the window manager stacks them
// (a dialog without owner would stay above every window of the program,
// the tool windows included).
void KeepAbove(wxTopLevelWindow* dialog, wxWindow* main) {
#ifdef __WXGTK__
    using SetTransientFor = void (*)(void*, void*);
    static auto setTransientFor = FindToolkitFunction<SetTransientFor>("gtk_window_set_transient_for");
    if (setTransientFor && dialog->GetHandle() && main && main->GetHandle())
        setTransientFor(dialog->GetHandle(), main->GetHandle());
#else
    (void)dialog;
    (void)main;
#endif
}
}  // namespace

int CModalRun::Run(wxDialog& dialog, const std::function<void()>& showing) {
    wxCHECK_MSG(!loop_, dialog.GetReturnCode(), "the dialog runs already");
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (main == &dialog || IsOwnedBy(main, &dialog)) main = nullptr;
    // The window the dialog was opened from has the keys again once it is
    // gone: the window manager would hand them to the window focused last
    // before the dialog, a tool window the user worked in meanwhile.
    wxWeakRef<wxTopLevelWindow> origin(focus::ActiveWindow());
    if (origin.get() == &dialog) origin = nullptr;
    // A window still holding the mouse would keep it from the dialog.
    if (wxWindow* capture = wxWindow::GetCapture(); capture && !IsOwnedBy(capture, &dialog)) capture->ReleaseMouse();
    std::vector<wxWeakRef<wxWindow>> disabled;
    if (main) {
        if (!dialog.GetParent()) KeepAbove(&dialog, main);
        for (wxWindow* w : wxTopLevelWindows) {
            if (!IsOwnedBy(w, main) || IsOwnedBy(w, &dialog) || !w->IsShown() || !w->IsEnabled()) continue;
            w->Disable();
            disabled.emplace_back(w);
        }
    }
    if (showing) showing();
    dialog.SetReturnCode(0);
    dialog.Show();
    focus::Raise(&dialog);
    wxGUIEventLoop loop;
    loop_ = &loop;
    running_ = true;
    loop.Run();
    loop_ = nullptr;
    running_ = false;
    for (wxWeakRef<wxWindow>& w : disabled)
        if (w) w->Enable();
    if (dialog.IsShown()) dialog.Hide();
    if (origin && origin->IsShown() && !origin->IsBeingDeleted()) {
        auto giveBack = [origin] {
            if (origin) focus::GiveFocusBack(origin.get());
        };
        giveBack();
        origin->CallAfter(giveBack);
    }
    return dialog.GetReturnCode();
}

void CModalRun::End(wxDialog& dialog, int code) {
    dialog.SetReturnCode(code);
    if (running_) {
        running_ = false;
        // The loop may be an outer one (a tool window's search pumping its
        // events, a box): it ends once they are done.
        loop_->ScheduleExit(code);
    }
    dialog.Hide();
}
