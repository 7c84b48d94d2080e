#include "tests/gui/FocusCheck.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"
#include "tests/gui/GuiTest.h"

std::string SaveScreenshot(const std::string& what) {
    // count runs over the whole process, so two shots taken with the same test and text still get
    // different file names.
    static int count = 0;
    const char* dir = std::getenv("MEMORA_GUI_SHOTS");
    std::string name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    // Only letters, digits, dots and dashes are kept and every other character becomes '_', then
    // the result is capped at 120 characters; for example "Suite.Test-stuck at x/y" becomes
    // "Suite.Test-stuck_at_x_y".
    std::string safe;
    for (char c : name + "-" + what)
        safe += (isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    if (safe.size() > 120) safe.resize(120);
    const std::string path =
        std::string(dir && *dir ? dir : "/tmp") + "/memora-shot-" + safe + "-" + std::to_string(++count) + ".png";
    // The whole root window is captured by the external import command; when the command exits
    // non-zero, the caller gets an empty path instead of the file name.
    const std::string cmd = "import -window root '" + path + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? path : std::string();
}

::testing::AssertionResult Within(const std::function<bool()>& cond, int ms, const std::string& what) {
    if (WaitFor(cond, ms)) return ::testing::AssertionSuccess();
    const std::string shot = SaveScreenshot(what);
    return ::testing::AssertionFailure() << what << ": not within " << ms << " ms (screenshot: "
                                         << (shot.empty() ? "none" : shot) << ")";
}

// Takes the first window in wx's top-level list that is both shown and active.
wxTopLevelWindow* ActiveTopLevel() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(w); top && top->IsShown() && top->IsActive()) return top;
    return nullptr;
}

wxWindow* FocusedControlIn(wxTopLevelWindow* window) {
    // Also a drop-down list, whose focus the toolkit gives to an inner part
    // that wxWindow::FindFocus() does not report.
    wxWindow* f = focus::FocusedControl(window);
    // A focus on the window itself, or on a control whose top-level parent is another window,
    // gives null, so only a control inside window counts.
    return window && f && f != window && wxGetTopLevelParent(f) == window ? f : nullptr;
}

std::string Describe(wxWindow* w) {
    if (!w) return "(none)";
    std::string s = w->GetClassInfo() ? std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) : "?";
    s += " \"" + std::string(w->GetName().utf8_str()) + "\"";
    if (wxWindow* top = wxGetTopLevelParent(w)) s += " in \"" + std::string(top->GetLabel().utf8_str()) + "\"";
    return s;
}

namespace {
// Records the first window that gets a Shift key-down and whether a Shift key-up was seen; it
// returns Event_Skip so both events still reach their handlers. got is a weak reference, so a
// window destroyed during the wait reads as null.
class SentinelWatch : public wxEventFilter {
public:
    // The filter is registered exactly for the object's lifetime, so the watch must stay alive on
    // the stack across the whole wait.
    SentinelWatch() { wxEvtHandler::AddFilter(this); }
    ~SentinelWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SHIFT)
            if (!got) got = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SHIFT)
            released = true;
        return Event_Skip;
    }
    wxWeakRef<wxWindow> got;
    bool released = false;
};
}  // namespace

wxWindow* SentinelKey(int ms) {
    SentinelWatch watch;
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_SHIFT);
    sim.KeyUp(WXK_SHIFT);
    // The wait's result is ignored: on timeout the answer is whatever window got the key-down,
    // which may be null.
    WaitFor([&] { return watch.got && watch.released; }, ms);
    // A key-up taken by the window manager or a grab still leaves no
    // modifier down for the next test.
    return watch.got.get();
}

::testing::AssertionResult KeysReachFocusedControl(const std::string& step, int ms) {
    wxTopLevelWindow* active = nullptr;
    wxWindow* focused = nullptr;
    // Both values are re-read on every poll, so the loop ends as soon as an active window with a
    // focused control appears; on timeout the last values found go into the message.
    WaitFor([&] { return (active = ActiveTopLevel()) && (focused = FocusedControlIn(active)); }, ms);
    if (!active || !focused) {
        const std::string shot = SaveScreenshot(step);
        return ::testing::AssertionFailure()
               << step << ": " << (active ? "no focused control in the active window " + Describe(active)
                                          : std::string("no window of the program is active"))
               << " (focus: " << Describe(wxWindow::FindFocus()) << "; screenshot: " << shot << ")";
    }
    // The sentinel is sent only after a focused control was found, so where it lands is compared
    // against that control.
    wxWindow* got = SentinelKey(ms);
    // A control made of parts (the grid) takes its keys in one of them.
    if (got && (got == focused || focused->IsDescendant(got))) return ::testing::AssertionSuccess();
    const std::string shot = SaveScreenshot(step);
    return ::testing::AssertionFailure() << step << ": a key went to " << Describe(got) << ", not to the focused "
                                         << Describe(focused) << " (screenshot: " << shot << ")";
}

void EndModalDialogs() {
    // At most eight rounds run; each round cancels the last shown modal dialog in wx's list and
    // stops as soon as no modal dialog is left.
    for (int round = 0; round < 8; ++round) {
        wxDialog* modal = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->IsModal()) modal = d;
        if (!modal) break;
        modal->EndModal(wxID_CANCEL);
    }
}

::testing::AssertionResult KnownState(wxTopLevelWindow* window, int ms) {
    wxUIActionSimulator sim;
    // Releasing Shift, Control and Alt first keeps a modifier still held from an earlier test from
    // changing this test's keys.
    for (int key : {WXK_SHIFT, WXK_CONTROL, WXK_ALT}) sim.KeyUp(key);
    EndModalDialogs();
    // Pumping lets the cancelled dialogs' loops return before the window is shown, raised and
    // awaited.
    Pump(20);
    if (!window) return ::testing::AssertionFailure() << "no window to start from";
    if (!window->IsShown()) window->Show();
    window->Raise();
    if (Within([&] { return window->IsActive(); }, ms, "window active at start"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(window) << " is not active at the start";
}

void RealKey(int key, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    // Waiting for the sentinel makes the call return only after this key and all keys before it
    // were handled; the 1-second limit bounds the wait when the sentinel is lost.
    SentinelKey(1000);
}

bool FastKeys(const std::vector<unsigned long>& keysyms) {
    using Display = void;
    static auto display = FindToolkitFunction<Display* (*)()>("gdk_x11_get_default_xdisplay");
    static auto toCode = FindToolkitFunction<unsigned char (*)(Display*, unsigned long)>("XKeysymToKeycode");
    static auto fake = FindToolkitFunction<int (*)(Display*, unsigned, int, unsigned long)>("XTestFakeKeyEvent");
    static auto flush = FindToolkitFunction<int (*)(Display*)>("XFlush");
    // Any X function that was not found, or no default display, makes the call return false
    // without sending a key.
    if (!display || !toCode || !fake || !flush || !display()) return false;
    for (unsigned long sym : keysyms) {
        const unsigned code = toCode(display(), sym);
        // Each keysym becomes a press and then a release of its keycode, with no delay (last
        // argument 0) and no event handling in between; the single flush afterwards sends them all
        // together.
        fake(display(), code, 1, 0);
        fake(display(), code, 0, 0);
    }
    flush(display());
    return true;
}

int DoubleClickTime() {
    const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    // Falls back to 400 ms when the system reports no positive value.
    return ms > 0 ? ms : 400;
}

void WaitOutDoubleClick() { Pump(DoubleClickTime() + 50); }

bool HasFocusIn(wxWindow* window) {
    // Walks up the parent chain from the focused window, so a focus in any descendant of window
    // also counts.
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == window) return true;
    return false;
}
