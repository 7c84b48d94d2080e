#include "platform/gui/WxFocus.h"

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

wxWindow* GiveFocusBack(wxTopLevelWindow* window) {
    if (!window || !window->IsShown() || window->IsBeingDeleted()) return nullptr;
    wxWindow* target = LastFocused(window);
    if (!target) target = DefaultControl(window);
    if (!window->IsActive()) window->Raise();
    if (target) target->SetFocus();
    return target;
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

bool AnotherWindowActive(std::initializer_list<const wxWindow*> these) {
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
