#include "platform/gui/WxFocus.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/gui/ToolkitCall.h"

namespace focus {
namespace {

struct Record {
    wxWeakRef<wxTopLevelWindow> window;
    wxWeakRef<wxWindow> last;
    wxWeakRef<wxWindow> preferred;
    std::function<wxWindow*()> provider;
};

std::vector<Record>& Records() {
    static std::vector<Record> records;
    return records;
}

Record& RecordOf(wxTopLevelWindow* window) {
    auto& records = Records();
    for (auto it = records.begin(); it != records.end();) {
        if (!it->window) it = records.erase(it);
        else ++it;
    }
    for (auto& r : records)
        if (r.window.get() == window) return r;
    records.push_back(Record{window, nullptr, nullptr, nullptr});
    return records.back();
}

bool Within(wxWindow* control, wxTopLevelWindow* window) {
    return control && wxGetTopLevelParent(control) == window;
}

// A control that can take the focus now (shown on screen, enabled up to
// its window).
bool CanTakeFocus(wxWindow* control) {
    if (!control || control->IsTopLevel() || control->IsBeingDeleted()) return false;
    if (!control->IsShownOnScreen() || !control->IsEnabled()) return false;
    return control->CanAcceptFocus();
}

// The first control in Tab order (the order of the children) that takes
// the focus from the keyboard.
wxWindow* FirstInTabOrder(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (child->AcceptsFocusFromKeyboard() && CanTakeFocus(child)) return child;
        if (wxWindow* inner = FirstInTabOrder(child)) return inner;
    }
    return nullptr;
}

// The innermost control of parent whose toolkit widget is widget or holds
// it (null: none).
wxWindow* ControlHolding(wxWindow* parent, void* widget, int (*isAncestor)(void*, void*)) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        void* own = child->GetHandle();
        if (!own || (own != widget && !isAncestor(widget, own))) continue;
        wxWindow* inner = ControlHolding(child, widget, isAncestor);
        return inner ? inner : child;
    }
    return nullptr;
}

// The toolkit gives the focus of some controls to an inner part that wx does
// not follow (the button of a drop-down list): wx then reports no focus
// while the control has the keys. The toolkit's own focus of the window
// names it.
wxWindow* ToolkitFocusIn(wxTopLevelWindow* window) {
    using GetFocus = void* (*)(void*);
    using IsAncestor = int (*)(void*, void*);
    using WindowType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    static auto getFocus = FindToolkitFunction<GetFocus>("gtk_window_get_focus");
    static auto isAncestor = FindToolkitFunction<IsAncestor>("gtk_widget_is_ancestor");
    static auto windowType = FindToolkitFunction<WindowType>("gtk_window_get_type");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    if (!getFocus || !isAncestor || !windowType || !isA || !window->GetHandle()) return nullptr;
    // Only a toolkit window has a focus of its own (a document's frame is a
    // page of the main window's tabs; a window going away may have none).
    if (window->IsBeingDeleted() || !isA(window->GetHandle(), windowType())) return nullptr;
    void* widget = getFocus(window->GetHandle());
    return widget ? ControlHolding(window, widget, isAncestor) : nullptr;
}

wxWindow* FocusIn(wxTopLevelWindow* window) {
    wxWindow* f = wxWindow::FindFocus();
    if (f && f != window && Within(f, window)) return f;
    return window && window->IsActive() ? ToolkitFocusIn(window) : nullptr;
}

wxWeakRef<wxTopLevelWindow>& LastActivated() {
    static wxWeakRef<wxTopLevelWindow> window;
    return window;
}

class Watch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_SET_FOCUS) {
            auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
            if (control && !control->IsTopLevel())
                if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control)))
                    RecordOf(top).last = control;
        } else if (type == wxEVT_KILL_FOCUS) {
            // The toolkit takes the focus from a control that is disabled or
            // hidden and leaves its window with none, where no key does
            // anything: unless the code that did it places the focus itself,
            // the window's default control takes it.
            auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
            if (control && !control->IsTopLevel() && wxTheApp &&
                (!control->IsEnabled() || !control->IsShownOnScreen()))
                if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control))) {
                    wxWeakRef<wxTopLevelWindow> weak(top);
                    wxTheApp->CallAfter([weak] {
                        wxTopLevelWindow* w = weak.get();
                        if (!w || !w->IsShown() || !w->IsEnabled() || !w->IsActive() || FocusIn(w)) return;
                        GiveFocusBack(w);
                    });
                }
        } else if (type == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive()) {
            // Activated with no control focused (on opening, or the toolkit
            // lost the window's focus while a box or a menu had the keys):
            // the window's own control takes the keys.
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()); top && wxTheApp) {
                LastActivated() = top;
                wxWeakRef<wxTopLevelWindow> weak(top);
                wxTheApp->CallAfter([weak] {
                    wxTopLevelWindow* w = weak.get();
                    if (!w || !w->IsShown() || !w->IsActive() || FocusIn(w)) return;
                    GiveFocusBack(w);
                });
            }
        } else if (type == wxEVT_ACTIVATE) {
            // Left for a box, a menu or another window: a control wx does not
            // follow (a drop-down list) is the one to come back to.
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()); top && !wxWindow::FindFocus())
                if (wxWindow* inner = ToolkitFocusIn(top)) RecordOf(top).last = inner;
        }
        return Event_Skip;
    }
};

}  // namespace

void Install() {
    static Watch* watch = nullptr;
    if (watch) return;
    watch = new Watch;  // lives as long as the program
    wxEvtHandler::AddFilter(watch);
}

void SetDefaultControl(wxTopLevelWindow* window, wxWindow* control) {
    Install();
    if (window) RecordOf(window).preferred = control;
}

void SetDefaultControl(wxTopLevelWindow* window, std::function<wxWindow*()> control) {
    Install();
    if (window) RecordOf(window).provider = std::move(control);
}

wxWindow* DefaultControl(wxTopLevelWindow* window) {
    if (!window) return nullptr;
    Install();
    Record& record = RecordOf(window);
    wxWindow* preferred = record.provider ? record.provider() : record.preferred.get();
    if (Within(preferred, window) && CanTakeFocus(preferred)) return preferred;
    return FirstInTabOrder(window);
}

wxWindow* LastFocused(wxTopLevelWindow* window) {
    if (!window) return nullptr;
    Install();
    wxWindow* last = RecordOf(window).last;
    return Within(last, window) && !last->IsBeingDeleted() && last->IsShownOnScreen() && last->IsEnabled() ? last
                                                                                                           : nullptr;
}

namespace {
int& AskedFromOutside() {
    static int depth = 0;
    return depth;
}
// Another program's window is active and the user did not ask for the
// program from there.
bool LeftForAnotherProgram() { return AskedFromOutside() == 0 && AnotherProgramActive(); }
}  // namespace

ScopedAskedFromOutside::ScopedAskedFromOutside() { ++AskedFromOutside(); }
ScopedAskedFromOutside::~ScopedAskedFromOutside() { --AskedFromOutside(); }

wxWindow* GiveFocusBack(wxTopLevelWindow* window) {
    if (!window || !window->IsShown() || window->IsBeingDeleted()) return nullptr;
    wxWindow* target = LastFocused(window);
    if (!target) target = DefaultControl(window);
    if (LeftForAnotherProgram()) {
        if (target) FocusOnActivation(target);
        return target;
    }
    if (!window->IsActive()) window->Raise();
    if (target) target->SetFocus();
    return target;
}

bool Raise(wxWindow* window) {
    if (!window || LeftForAnotherProgram()) return false;
    window->Raise();
    return true;
}

bool Show(wxTopLevelWindow* window) {
    if (!window) return false;
    if (LeftForAnotherProgram()) {
        if (!window->IsShown()) window->ShowWithoutActivating();
        return false;
    }
    window->Show();
    return true;
}

void TakeKeys(wxWindow* control) {
    if (!control) return;
    if (LeftForAnotherProgram()) FocusOnActivation(control);
    else control->SetFocus();
}

wxWindow* FocusedControl(wxTopLevelWindow* window) {
    return window ? FocusIn(window) : nullptr;
}

wxTopLevelWindow* ActiveWindow() {
    Install();
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(w); top && top->IsShown() && top->IsActive()) return top;
    wxTopLevelWindow* last = LastActivated();
    return last && last->IsShown() ? last : nullptr;
}

bool AnotherProgramActive() {
    using GetDefault = void* (*)();
    using GetType = size_t (*)();
    using IsA = int (*)(void*, size_t);
    using GetXDisplay = void* (*)(void*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using RootWindow = unsigned long (*)(void*);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*,
                                int*, unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using TrapPush = void (*)(void*);
    using TrapPop = int (*)(void*);
    static auto display = FindToolkitFunction<GetDefault>("gdk_display_get_default");
    static auto x11Type = FindToolkitFunction<GetType>("gdk_x11_display_get_type");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    static auto xdisplay = FindToolkitFunction<GetXDisplay>("gdk_x11_display_get_xdisplay");
    static auto internAtom = FindToolkitFunction<InternAtom>("XInternAtom");
    static auto rootWindow = FindToolkitFunction<RootWindow>("XDefaultRootWindow");
    static auto getProperty = FindToolkitFunction<GetProperty>("XGetWindowProperty");
    static auto xfree = FindToolkitFunction<Free>("XFree");
    static auto trapPush = FindToolkitFunction<TrapPush>("gdk_x11_display_error_trap_push");
    static auto trapPop = FindToolkitFunction<TrapPop>("gdk_x11_display_error_trap_pop");
    if (!display || !x11Type || !isA || !xdisplay || !internAtom || !rootWindow || !getProperty || !xfree ||
        !trapPush || !trapPop)
        return false;
    void* gdk = display();
    if (!gdk || !isA(gdk, x11Type())) return false;
    void* x = xdisplay(gdk);
    if (!x) return false;
    constexpr unsigned long kWindowType = 33, kCardinalType = 6;  // XA_WINDOW, XA_CARDINAL
    // The first value of a 32-bit property of window: 1 found, 0 none,
    // -1 no such window (gone meanwhile).
    auto value = [&](unsigned long window, const char* name, unsigned long type, unsigned long& out) {
        unsigned long actualType = 0, count = 0, after = 0;
        int format = 0;
        unsigned char* data = nullptr;
        trapPush(gdk);
        const int status = getProperty(x, window, internAtom(x, name, 0), 0, 1, 0, type, &actualType, &format, &count,
                                       &after, &data);
        const int error = trapPop(gdk);
        const bool found = status == 0 && !error && data && actualType == type && format == 32 && count == 1;
        if (found) out = *reinterpret_cast<unsigned long*>(data);  // 32-bit values come as longs
        if (data) xfree(data);
        return error || status != 0 ? -1 : found ? 1 : 0;
    };
    unsigned long active = 0, pid = 0;
    if (value(rootWindow(x), "_NET_ACTIVE_WINDOW", kWindowType, active) != 1 || !active) return false;
    // The toolkit names the program's process on each of its windows; a
    // window gone meanwhile (a wait window) tells nothing.
    const int named = value(active, "_NET_WM_PID", kCardinalType, pid);
    return named == 0 || (named == 1 && pid != static_cast<unsigned long>(::getpid()));
}

void FocusOnActivation(wxWindow* control) {
    auto* top = control ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control)) : nullptr;
    if (!top || !CanTakeFocus(control)) return;
    Install();
    RecordOf(top).last = control;
    // wx's SetFocus brings an inactive window to the front: the toolkit is
    // told the control to focus on the window's next activation instead.
    using CanFocus = int (*)(void*);
    using IsA = int (*)(void*, unsigned long);
    using ContainerType = unsigned long (*)();
    using GrabFocus = void (*)(void*);
    using ChildFocus = int (*)(void*, int);
    static auto canFocus = FindToolkitFunction<CanFocus>("gtk_widget_get_can_focus");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    static auto containerType = FindToolkitFunction<ContainerType>("gtk_container_get_type");
    static auto grabFocus = FindToolkitFunction<GrabFocus>("gtk_widget_grab_focus");
    static auto childFocus = FindToolkitFunction<ChildFocus>("gtk_widget_child_focus");
    if (!canFocus || !isA || !containerType || !grabFocus || !childFocus) return;
    // A control made of parts (a list under its header) takes the keys in
    // its first part that takes them.
    wxWindow* inner = control->AcceptsFocus() ? control : FirstInTabOrder(control);
#ifdef __WXGTK__
    // The widget that hears the control's keys: a control that scrolls
    // itself (a list drawn by the program) sits in a scrolled frame whose
    // focus would give the keys to the window instead.
    void* widget = inner ? static_cast<void*>(inner->GetConnectWidget()) : nullptr;
#else
    void* widget = inner ? inner->GetHandle() : nullptr;
#endif
    if (!widget) return;
    if (!canFocus(widget) && isA(widget, containerType()))
        childFocus(widget, 0);  // GTK_DIR_TAB_FORWARD
    else
        grabFocus(widget);
}

bool AnotherWindowActive(std::initializer_list<const wxWindow*> these) {
    if (AnotherProgramActive()) return true;
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (!top || !top->IsShown() || top->IsBeingDeleted() || !top->IsActive()) continue;
        if (std::find(these.begin(), these.end(), top) == these.end()) return true;
    }
    return false;
}

wxWindow* GiveFocusBackTo(wxWindow* w) {
    return w ? GiveFocusBack(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w))) : nullptr;
}

}  // namespace focus
