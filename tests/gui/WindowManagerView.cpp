/*
 * Reads from and asks the window manager through the EWMH properties on the X server. Each
 * function opens its own display connection and closes it before it returns, so nothing is kept
 * between calls. XWindowOf links a wxWidgets top-level window to its X id, which the other
 * functions compare against the window manager's properties.
 */
#include "tests/gui/WindowManagerView.h"

#include <cstdio>
#include <wx/window.h>

#include "platform/gui/ToolkitCall.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers
// above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

unsigned long XWindowOf(wxWindow* topLevel) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    static const auto getWindow = FindToolkitFunction<GetWindow>("gtk_widget_get_window");
    static const auto getXid = FindToolkitFunction<GetXid>("gdk_x11_window_get_xid");
    // Gives 0 unless both toolkit functions were found and the window has a handle;
    // gtk_widget_get_window gives null before the widget is realized.
    void* gdkWindow = topLevel && topLevel->GetHandle() && getWindow ? getWindow(topLevel->GetHandle()) : nullptr;
    return gdkWindow && getXid ? getXid(gdkWindow) : 0;
}

unsigned long ActiveXWindow() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    unsigned long active = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib returns format 32 data as an array of long, so the one item is read as unsigned long; a
    // missing property or another type leaves 0.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        active = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    XCloseDisplay(d);
    return active;
}

void AskToActivate(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    // Sent to the root window with the substructure masks, the way EWMH routes client messages to
    // the window manager; the window field names the window to activate.
    e.xclient.window = Window(window);
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // asked by a task bar
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
}

std::string FrameExtents(wxWindow* topLevel) {
    const Window window = Window(XWindowOf(topLevel));
    if (!window) return "";
    Display* d = XOpenDisplay(nullptr);
    if (!d) return "";
    std::string extents;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Four cardinals in the order left, right, top, bottom, e.g. "0 0 37 0" for a 37-pixel title
    // bar and no borders.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* v = reinterpret_cast<const long*>(data);
        extents = std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " +
                  std::to_string(v[3]);
    }
    if (data) XFree(data);
    XCloseDisplay(d);
    return extents;
}

bool StackedAbove(wxWindow* upper, wxWindow* lower) {
    const Window above = Window(XWindowOf(upper)), below = Window(XWindowOf(lower));
    if (!above || !below) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    // The client list holds the windows the window manager framed: a
    // toolkit window is such a client itself.
    long at = -1, under = -1;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for up to 4096 entries, which the window manager orders bottom to top.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), 0, 4096,
                           False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            // With the list A, B, C, upper C (index 2) and lower A (index 0) give true; a window
            // missing from the list gives false.
            if (windows[i] == above) at = long(i);
            if (windows[i] == below) under = long(i);
        }
    }
    if (data) XFree(data);
    XCloseDisplay(d);
    // Bottom to top.
    return at >= 0 && under >= 0 && at > under;
}
