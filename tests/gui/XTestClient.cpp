#include "tests/gui/XTestClient.h"

#include <dlfcn.h>
#include <poll.h>

#include <vector>

#include "tests/gui/FocusCheck.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers
// above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

struct SilentClipboardOwner::X {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0;
};

SilentClipboardOwner::SilentClipboardOwner() : x_(std::make_unique<X>()) {
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) return;
    Display* d = x_->display;
    x_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    x_->clipboard = XInternAtom(d, "CLIPBOARD", False);
    // A real time stamp: the server refuses CurrentTime from nobody.
    XSelectInput(d, x_->window, PropertyChangeMask);
    XChangeProperty(d, x_->window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(d, x_->window, PropertyChangeMask, &e);
    XSetSelectionOwner(d, x_->clipboard, x_->window, e.xproperty.time);
    XSync(d, False);
    if (XGetSelectionOwner(d, x_->clipboard) != x_->window) lost_ = true;
    thread_ = std::thread([this] { Run(); });
}

SilentClipboardOwner::~SilentClipboardOwner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (x_->display) {
        XDestroyWindow(x_->display, x_->window);
        XCloseDisplay(x_->display);
    }
}

bool SilentClipboardOwner::Owns() const { return x_->display && !lost_; }

void SilentClipboardOwner::Run() {
    Display* d = x_->display;
    std::vector<XSelectionRequestEvent> waiting;
    auto refuse = [d](const XSelectionRequestEvent& r) {
        XEvent answer{};
        answer.xselection.type = SelectionNotify;
        answer.xselection.display = d;
        answer.xselection.requestor = r.requestor;
        answer.xselection.selection = r.selection;
        answer.xselection.target = r.target;
        answer.xselection.property = 0;  // none: the data cannot be had
        answer.xselection.time = r.time;
        XSendEvent(d, r.requestor, False, 0, &answer);
    };
    while (!stop_) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionRequest) {
                ++requests_;
                waiting.push_back(e.xselectionrequest);
            } else if (e.type == SelectionClear) {
                lost_ = true;
            }
        }
        if (refuse_) {
            for (const auto& r : waiting) refuse(r);
            waiting.clear();
            XFlush(d);
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    // Nobody waits on it after the test.
    for (const auto& r : waiting) refuse(r);
    XSync(d, False);
}

bool TypeCharacter(const std::string& utf8) {
    // The character's code point.
    unsigned long cp = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.c_str());
    if (s[0] < 0x80) cp = s[0];
    else if ((s[0] & 0xE0) == 0xC0) cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    else if ((s[0] & 0xF0) == 0xE0) cp = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    else cp = ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
    using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
    static void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
    static auto fakeKey = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    if (!fakeKey) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &per);
    int spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(code - low) * per + i] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    if (!spare) {
        XCloseDisplay(d);
        return false;
    }
    KeySym sym[2] = {KeySym(cp < 0x100 ? cp : 0x1000000 | cp), KeySym(cp < 0x100 ? cp : 0x1000000 | cp)};
    XChangeKeyboardMapping(d, spare, 2, sym, 1);
    XSync(d, False);
    // The program reads the new mapping before the key (one server, events
    // in order); the sentinel key after it tells that the key was handled.
    SentinelKey(300);
    fakeKey(d, unsigned(spare), True, 0);
    fakeKey(d, unsigned(spare), False, 0);
    XSync(d, False);
    SentinelKey(2000);
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(d, spare, 2, none, 1);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}
