/*
 * Stands in for other X clients in the GUI tests, each opening its own display connection and a
 * small window. SilentClipboardOwner takes the CLIPBOARD selection and, on a thread, answers or
 * withholds requests by its Answer mode. TypeCharacter types any Unicode character by mapping it
 * onto a spare keycode for one press. XdndFileDrag plays the source side of an XDND file drag on a
 * thread, and OtherProgramWindow shows a plain window for the window manager to stack and
 * activate. Destructors stop and join threads before closing connections.
 */
#include "tests/gui/XTestClient.h"

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <vector>

#include "tests/gui/FocusCheck.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers
// above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Xlib state behind the header's pointer: the connection, the owner window and three atoms
// interned once in the constructor.
struct SilentClipboardOwner::X {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, targets = 0, utf8 = 0;
};

namespace {

// Makes window the owner of selection with a real time stamp (the server
// refuses CurrentTime from nobody); returns the time stamp, 0 when another
// program kept the selection.
Time TakeSelection(Display* d, Window window, Atom selection) {
    // A zero-length append changes nothing but still makes the server send a PropertyNotify that
    // carries its current time, which becomes the ownership time stamp.
    XSelectInput(d, window, PropertyChangeMask);
    XChangeProperty(d, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    // Blocks until that event arrives; only PropertyChangeMask is selected on this window, so
    // nothing else is waited for.
    XWindowEvent(d, window, PropertyChangeMask, &e);
    XSetSelectionOwner(d, selection, window, e.xproperty.time);
    XSync(d, False);
    // XSetSelectionOwner reports nothing, so ownership is checked by asking the server again after
    // the sync.
    return XGetSelectionOwner(d, selection) == window ? e.xproperty.time : 0;
}

// Answers a request for a selection: its data was stored in property
// (0: none, the data cannot be had).
void AnswerRequest(Display* d, const XSelectionRequestEvent& r, Atom property) {
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.display = d;
    answer.xselection.requestor = r.requestor;
    answer.xselection.selection = r.selection;
    answer.xselection.target = r.target;
    // Property 0 (None) tells the requestor the conversion failed, as ICCCM defines.
    answer.xselection.property = property;
    answer.xselection.time = r.time;
    // With an empty event mask the event goes to the client that created the requestor window.
    XSendEvent(d, r.requestor, False, NoEventMask, &answer);
}

// Ends a client's connection with its window.
void CloseClient(Display* d, Window window) {
    if (!d) return;
    // Once the owner window is destroyed, any selection it owned falls to no owner.
    XDestroyWindow(d, window);
    XCloseDisplay(d);
}

}  // namespace

SilentClipboardOwner::SilentClipboardOwner(Answer answer, std::string text, int lateMs,
                                           std::vector<std::string> alsoLists)
    : x_(std::make_unique<X>()), answer_(answer), text_(std::move(text)), lateMs_(lateMs),
      alsoLists_(std::move(alsoLists)) {
    // Without a display the object stays inert: no thread starts, Owns gives false and the
    // destructor closes nothing.
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) return;
    Display* d = x_->display;
    x_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    x_->clipboard = XInternAtom(d, "CLIPBOARD", False);
    x_->targets = XInternAtom(d, "TARGETS", False);
    x_->utf8 = XInternAtom(d, "UTF8_STRING", False);
    // lost_ makes Owns false, but the thread still starts and answers whatever requests reach the
    // window.
    if (!TakeSelection(d, x_->window, x_->clipboard)) lost_ = true;
    thread_ = std::thread([this] { Run(); });
}

SilentClipboardOwner::~SilentClipboardOwner() {
    // stop_ ends Run's loop within one 20 ms poll; Run then refuses the requests it still holds.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // After an ExitsWhenAsked exit, Run has already closed the connection, so it is not closed
    // twice.
    if (!exited_) CloseClient(x_->display, x_->window);
}

bool SilentClipboardOwner::Owns() const { return x_->display && !lost_ && !exited_; }

void SilentClipboardOwner::Run() {
    Display* d = x_->display;
    std::vector<XSelectionRequestEvent> waiting;
    // The late answers to send, and when.
    std::vector<std::pair<std::chrono::steady_clock::time_point, XSelectionRequestEvent>> late;
    auto refuse = [d](const XSelectionRequestEvent& r) { AnswerRequest(d, r, 0); };
    // The format list that TARGETS requests get: UTF-8 and Latin-1 text by default, Latin-1 alone
    // for Latin1Only, plus the extra names given to the constructor.
    std::vector<Atom> lists = {x_->targets, x_->utf8, XA_STRING};
    if (answer_ == Answer::Latin1Only) lists = {x_->targets, XA_STRING};
    for (const std::string& name : alsoLists_) lists.push_back(XInternAtom(d, name.c_str(), False));
    // Each round drains all queued events, sends the late answers that are due, refuses held
    // requests if refuse_ is set, and then waits up to 20 ms for input.
    while (!stop_) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionRequest) {
                ++requests_;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                // Never answers nothing, not even TARGETS; each request is held until it is
                // refused.
                if (answer_ == Answer::Never) {
                    waiting.push_back(r);
                } else if (r.target == x_->targets) {
                    // Written as 32-bit items; Xlib takes format 32 data as an array of long,
                    // which is what Atom is.
                    XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(lists.data()), int(lists.size()));
                    AnswerRequest(d, r, r.property);
                    XSync(d, False);
                    ++formatLists_;
                } else {
                    ++contentRequests_;
                    // Reached for any target other than TARGETS.
                    if (answer_ == Answer::ExitsWhenAsked) {
                        // Gone without a word, in the middle of the transfer.
                        CloseClient(d, x_->window);
                        exited_ = true;
                        return;
                    }
                    // Sends text_ typed as the first extra name; other content requests fall
                    // through, and for SendsFirstOnly they end up held in waiting.
                    if (answer_ == Answer::SendsFirstOnly && !alsoLists_.empty() &&
                        r.target == XInternAtom(d, alsoLists_[0].c_str(), False)) {
                        XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
                        AnswerRequest(d, r, r.property);
                        XSync(d, False);
                        continue;
                    }
                    if (answer_ == Answer::Latin1Only) {
                        // Its text as Latin-1; no other format.
                        const bool latin1 = r.target == XA_STRING;
                        if (latin1)
                            XChangeProperty(d, r.requestor, r.property, XA_STRING, 8, PropModeReplace,
                                            reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
                        AnswerRequest(d, r, latin1 ? r.property : 0);
                        XSync(d, False);
                        continue;
                    }
                    // Late schedules the answer lateMs_ from now; every other mode that gets here
                    // holds the request unanswered.
                    if (answer_ == Answer::Late)
                        late.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(lateMs_), r);
                    else
                        waiting.push_back(r);
                }
            } else if (e.type == SelectionClear) {
                lost_ = true;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // A due late answer always carries UTF-8 text, whatever target was asked for.
        for (auto it = late.begin(); it != late.end();) {
            if (it->first > now) {
                ++it;
                continue;
            }
            const XSelectionRequestEvent& r = it->second;
            XChangeProperty(d, r.requestor, r.property, x_->utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
            AnswerRequest(d, r, r.property);
            XSync(d, False);
            ++lateAnswers_;
            it = late.erase(it);
        }
        // refuse_ lets the test release held requests while the owner keeps running, each answered
        // with property 0.
        if (refuse_) {
            for (const auto& r : waiting) refuse(r);
            waiting.clear();
            XFlush(d);
        }
        // Xlib's queue is empty here, so waiting on the socket is enough to wake for new events;
        // the 20 ms bound makes sure stop_ and due late answers are seen.
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    // Nobody waits on it after the test.
    for (const auto& r : waiting) refuse(r);
    // Flushes the refusals before the destructor closes the connection.
    XSync(d, False);
}

// Returns false when libXtst cannot be loaded, no display opens or no keycode is free; otherwise
// the character has been pressed and released.
bool TypeCharacter(const std::string& utf8) {
    // The character's code point.
    unsigned long cp = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.c_str());
    // Decodes only the first character, by its lead byte; e.g. "é", bytes C3 A9, gives (0x03 << 6)
    // | 0x29 = 0xE9.
    if (s[0] < 0x80) cp = s[0];
    else if ((s[0] & 0xE0) == 0xC0) cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    else if ((s[0] & 0xF0) == 0xE0) cp = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    else cp = ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
    using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
    // Loaded at run time, once per process, so the test binary needs no link against libXtst.
    static void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
    static auto fakeKey = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    if (!fakeKey) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &per);
    int spare = 0;
    // Searches from the highest keycode down for one with no symbol in any column, so no key the
    // keyboard uses is taken over.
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
    // Keysyms below 0x100 equal their Latin-1 code points, and others are 0x1000000 plus the code
    // point, e.g. U+3042 becomes 0x1003042. The same symbol goes in both columns so the Shift
    // state does not change it.
    KeySym sym[2] = {KeySym(cp < 0x100 ? cp : 0x1000000 | cp), KeySym(cp < 0x100 ? cp : 0x1000000 | cp)};
    XChangeKeyboardMapping(d, spare, 2, sym, 1);
    XSync(d, False);
    // The program reads the new mapping before the key (one server, events
    // in order); the sentinel key after it tells that the key was handled.
    SentinelKey(300);
    // Press then release, each with delay 0, i.e. sent at once.
    fakeKey(d, unsigned(spare), True, 0);
    fakeKey(d, unsigned(spare), False, 0);
    XSync(d, False);
    SentinelKey(2000);
    KeySym none[2] = {NoSymbol, NoSymbol};
    // Emptied again so the keycode is spare for the next call.
    XChangeKeyboardMapping(d, spare, 2, none, 1);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

// Drag state: the connection, the source window, the selection time stamp and the protocol's
// atoms, interned in Drop.
struct XdndFileDrag::X {
    Display* display = nullptr;
    Window source = 0;
    Time time = 0;
    Atom aware = 0, proxy = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0,
         selection = 0, copy = 0, move = 0, uriList = 0;
};

XdndFileDrag::XdndFileDrag() : x_(std::make_unique<X>()) {}

// stop_ ends Run's final wait, which otherwise lasts a day; the connection closes only after the
// thread no longer uses it.
XdndFileDrag::~XdndFileDrag() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    CloseClient(x_->display, x_->source);
}

std::string XdndFileDrag::Error() const {
    std::lock_guard<std::mutex> lock(errorLock_);
    return error_;
}

bool XdndFileDrag::Drop(const std::vector<std::string>& paths, int x, int y) {
    // thread_ stays joinable after Run returns, so a second Drop on the same object is refused.
    if (thread_.joinable()) return false;  // one drag per object
    X& s = *x_;
    s.display = XOpenDisplay(nullptr);
    if (!s.display) return false;
    Display* d = s.display;
    s.source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
    s.aware = atom("XdndAware");
    s.proxy = atom("XdndProxy");
    s.enter = atom("XdndEnter");
    s.position = atom("XdndPosition");
    s.status = atom("XdndStatus");
    s.leave = atom("XdndLeave");
    s.drop = atom("XdndDrop");
    s.finished = atom("XdndFinished");
    s.selection = atom("XdndSelection");
    s.copy = atom("XdndActionCopy");
    s.move = atom("XdndActionMove");
    s.uriList = atom("text/uri-list");
    // The time stamp of the selection goes with the messages.
    s.time = TakeSelection(d, s.source, s.selection);
    if (!s.time) return false;
    // paths, x and y are copied into the thread, so the caller's vector need not outlive the drag.
    thread_ = std::thread([this, paths, x, y] { Run(paths, x, y); });
    return true;
}

namespace {

// The value of a window's property of type ATOM or WINDOW (0 when it has none).
unsigned long WindowProperty(Display* d, Window w, Atom property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Reads a single 32-bit item; an absent property, another type or a count other than one gives
    // 0.
    if (XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
}

// A path as a file: URI, bytes outside the unreserved set escaped.
std::string FileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

}  // namespace

void XdndFileDrag::Run(std::vector<std::string> paths, int x, int y) {
    X& s = *x_;
    Display* d = s.display;
    const Window root = DefaultRootWindow(d);
    auto fail = [this](const std::string& why) {
        std::lock_guard<std::mutex> lock(errorLock_);
        if (error_.empty()) error_ = why;
    };
    // The pointer goes where the files are dragged, as the user's hand takes it.
    XWarpPointer(d, 0, root, 0, 0, 0, 0, x, y);
    XSync(d, False);
    // The window under the point that speaks the protocol: from the top-level
    // window down (the window manager's frame holds the program's window).
    Window target = 0, at = root, child = 0;
    unsigned long version = 0;
    // Walks down at most 16 levels, taking the child under the point each time, until a window has
    // XdndAware; that property's value is the version the target speaks.
    for (int depth = 0; depth < 16; ++depth) {
        int cx = 0, cy = 0;
        if (!XTranslateCoordinates(d, root, at, x, y, &cx, &cy, &child) || !child) break;
        at = child;
        if ((version = WindowProperty(d, at, s.aware, XA_ATOM)) != 0) {
            target = at;
            break;
        }
    }
    if (!target) {
        fail("no drop site under the point");
        done_ = true;
        return;
    }
    target_ = target;
    // A proxy, when the window names one, takes the messages.
    Window to = target;
    if (Window proxy = WindowProperty(d, target, s.proxy, XA_WINDOW)) to = proxy;
    // At most version 5, or the target's lower version.
    version = std::min<unsigned long>(version, 5);
    auto send = [&](Atom type, long l1, long l2, long l3, long l4) {
        XEvent m{};
        m.xclient.type = ClientMessage;
        m.xclient.display = d;
        // The window field names the target even when the message goes to a proxy, as XDND
        // requires.
        m.xclient.window = target;
        m.xclient.message_type = type;
        m.xclient.format = 32;
        m.xclient.data.l[0] = long(s.source);
        m.xclient.data.l[1] = l1;
        m.xclient.data.l[2] = l2;
        m.xclient.data.l[3] = l3;
        m.xclient.data.l[4] = l4;
        XSendEvent(d, to, False, NoEventMask, &m);
        XFlush(d);
    };
    std::string uris;
    // The uri-list, with each URI ended by CRLF.
    for (const auto& p : paths) uris += FileUri(p) + "\r\n";
    // Handles what arrives until done says so or the deadline passes.
    auto until = [&](const std::function<bool()>& done, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && !done()) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == ClientMessage && e.xclient.message_type == s.status) {
                    // Bit 0 of l[1] is the target's accept and l[4] the action it will take; a
                    // later status overwrites both.
                    accepted_ = (e.xclient.data.l[1] & 1) != 0;
                    statusCopy_ = Atom(e.xclient.data.l[4]) == s.copy;
                    statusCount_++;
                } else if (e.type == ClientMessage && e.xclient.message_type == s.finished) {
                    // Every report counts: one that takes the files back fails the drop.
                    const bool took = version < 5 || (e.xclient.data.l[1] & 1) != 0;
                    // succeeded_ stays true only while every finished report so far took the
                    // files.
                    succeeded_ = (finishes_ == 0 || succeeded_) && took;
                    // Before version 5 the report names no action.
                    finishCopy_ = version < 5 || Atom(e.xclient.data.l[2]) == s.copy;
                    ++finishes_;
                    finished_ = true;
                } else if (e.type == SelectionRequest) {
                    const XSelectionRequestEvent& r = e.xselectionrequest;
                    ++requests_;
                    Atom stored = 0;
                    // Only the uri-list of XdndSelection gets data; any other request is refused
                    // with property 0.
                    if (r.selection == s.selection && r.target == s.uriList && r.property) {
                        XChangeProperty(d, r.requestor, r.property, s.uriList, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(uris.data()), int(uris.size()));
                        stored = r.property;
                    }
                    AnswerRequest(d, r, stored);
                    XFlush(d);
                }
            }
            if (done()) break;
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 10);
        }
        return done();
    };
    // Enter with the one type offered, then two moves as a hand makes them
    // (the second on the drop point), each answered by a status.
    // A move is offered as a file manager offers it: move suggested, copy
    // among the actions the source takes.
    if (offerMove_) {
        const long actions[] = {long(s.move), long(s.copy)};
        XChangeProperty(d, s.source, XInternAtom(d, "XdndActionList", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(actions), 2);
        XSync(d, False);
    }
    // The version goes in the top byte of l[1]; bit 0 (more than three types) stays clear because
    // only text/uri-list is offered, in l[2].
    send(s.enter, long(version << 24), long(s.uriList), 0, 0);
    for (int step = 0; step < 2 && !stop_; ++step) {
        const int before = statusCount_;
        // The first move lands one pixel up and left, e.g. (99, 49) for a drop at (100, 50), and
        // the second on the point; the position packs x into the high 16 bits and y into the low.
        const int px = step == 0 ? x - 1 : x, py = step == 0 ? y - 1 : y;
        send(s.position, 0, long((px << 16) | (py & 0xFFFF)), long(s.time),
             long(offerMove_ ? s.move : s.copy));
        // Each move must draw a new status within 5 s, or the target is sent leave and the drag
        // fails.
        if (!until([&] { return statusCount_ > before; }, 5000)) {
            fail("no status for the position");
            send(s.leave, 0, 0, 0, 0);
            done_ = true;
            return;
        }
    }
    // Only the last status decides: a refusal sends leave, not drop.
    if (!accepted_) {
        send(s.leave, 0, 0, 0, 0);
        fail("the drop was refused");
        done_ = true;
        return;
    }
    // The drop carries the selection's time stamp, which the target passes on when it asks for the
    // data.
    send(s.drop, 0, long(s.time), 0, 0);
    if (!until([&] { return finished_.load(); }, 30000)) fail("the drop did not finish");
    // Set before the last wait, so the test can check the results while late requests are still
    // answered.
    done_ = true;
    // Later requests are answered and later reports counted until the end.
    until([&] { return stop_.load(); }, 24 * 3600 * 1000);
}

struct OtherProgramWindow::X {
    Display* display = nullptr;
    Window window = 0;
};

// Creates a white window with a user-given position and size, so the window manager places it
// there, and asks for input focus through the WM hints.
OtherProgramWindow::OtherProgramWindow(int x, int y, int width, int height) : x_(std::make_unique<X>()) {
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) return;
    Display* d = x_->display;
    x_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), 0, 0,
                                     WhitePixel(d, DefaultScreen(d)));
    XStoreName(d, x_->window, "Another program");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(d, x_->window, &hints);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(d, x_->window, &size);
    // Mapped above its siblings; XSync waits until the server has processed the request, and
    // Viewable tells when the window actually shows.
    XMapRaised(d, x_->window);
    XSync(d, False);
}

OtherProgramWindow::~OtherProgramWindow() { CloseClient(x_->display, x_->window); }

bool OtherProgramWindow::Viewable() const {
    if (!x_->display) return false;
    XWindowAttributes a{};
    // IsViewable needs the window and all its ancestors mapped, so this stays false until the
    // window manager has mapped it.
    return XGetWindowAttributes(x_->display, x_->window, &a) && a.map_state == IsViewable;
}

void OtherProgramWindow::ToFront() {
    Display* d = x_->display;
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x_->window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // asked by a task bar or pager
    // The request's time is CurrentTime, i.e. 0.
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
}

// Compares _NET_ACTIVE_WINDOW with this window; false without a display or when the property is
// missing.
bool OtherProgramWindow::Active() const {
    Display* d = x_->display;
    if (!d) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool active = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        active = *reinterpret_cast<unsigned long*>(data) == x_->window;
    if (data) XFree(data);
    return active;
}
