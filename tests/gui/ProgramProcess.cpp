#include "tests/gui/ProgramProcess.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <wx/uiaction.h>

#include "tests/gui/GuiTest.h"
#include "tests/gui/WindowManagerView.h"

namespace {
// A window property of 32-bit items (empty when missing).
std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom type) {
    std::vector<unsigned long> out;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data) XFree(data);
    return out;
}

// A window's title as UTF-8: the desktop's name of it, else the plain X name.
std::string WindowName(Display* d, Window w) {
    std::string title;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 4096, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after, &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}
}  // namespace

ProgramProcess::ProgramProcess(const std::string& settings, const std::string& folder,
                               const std::vector<std::string>& args) {
    char name[] = "/tmp/memora-program-stderr-XXXXXX";
    const int err = ::mkstemp(name);
    errPath_ = name;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(err, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv("MEMORA_CONFIG", settings.c_str(), 1);
        ::setenv("NO_AT_BRIDGE", "1", 1);
        std::vector<char*> argv{const_cast<char*>(MEMORA_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(MEMORA_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(err);
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0 && status_ == -1) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(errPath_.c_str());
}

unsigned long ProgramProcess::MainWindow() const {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    unsigned long found = 0;
    for (unsigned long w : Property(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto pid = Property(d, Window(w), "_NET_WM_PID", XA_CARDINAL);
        const std::string title = WindowName(d, Window(w));
        // The start-up splash is a window of the dialog type.
        const auto type = Property(d, Window(w), "_NET_WM_WINDOW_TYPE", XA_ATOM);
        const bool normal = type.size() == 1 && type[0] == XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        if (pid.size() == 1 && pid_t(pid[0]) == pid_ && normal && title.find("Memora") != std::string::npos) found = w;
    }
    XCloseDisplay(d);
    return found;
}

bool ProgramProcess::ToFront(int ms) {
    unsigned long window = 0;
    if (!WaitFor([&] { return (window = MainWindow()) != 0; }, ms)) return false;
    const bool ok = WaitFor(
        [&] {
            if (ActiveXWindow() == window) return true;
            AskToActivate(window);
            Pump(100);
            return ActiveXWindow() == window;
        },
        ms);
    // The program takes the focus it was given before the keys come.
    Pump(300);
    return ok;
}

std::string ProgramProcess::Title() const {
    const unsigned long window = MainWindow();
    Display* d = window ? XOpenDisplay(nullptr) : nullptr;
    if (!d) return "";
    const std::string title = WindowName(d, Window(window));
    XCloseDisplay(d);
    return title;
}

bool ProgramProcess::ShowsDialog(const std::string& title) const { return Shows(title, "_NET_WM_WINDOW_TYPE_DIALOG"); }

bool ProgramProcess::ShowsWindow(const std::string& title) const { return Shows(title, nullptr); }

bool ProgramProcess::Shows(const std::string& title, const char* windowType) const {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    bool found = false;
    for (unsigned long w : Property(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto pid = Property(d, Window(w), "_NET_WM_PID", XA_CARDINAL);
        const auto type = Property(d, Window(w), "_NET_WM_WINDOW_TYPE", XA_ATOM);
        char* name = nullptr;
        if (XFetchName(d, Window(w), &name) && name && title == name && pid.size() == 1 && pid_t(pid[0]) == pid_ &&
            (!windowType || (type.size() == 1 && type[0] == XInternAtom(d, windowType, False))))
            found = true;
        if (name) XFree(name);
    }
    XCloseDisplay(d);
    return found;
}

bool ProgramProcess::ClickInWindow(int x, int y) const {
    const unsigned long window = MainWindow();
    Display* d = window ? XOpenDisplay(nullptr) : nullptr;
    if (!d) return false;
    // Straight through the XTest extension: this process has no window of
    // its own for the toolkit's simulator to work from.
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, int, unsigned long);
    static void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
    static auto motion = xtst ? reinterpret_cast<Motion>(::dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    static auto button = xtst ? reinterpret_cast<Button>(::dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    int screenX = 0, screenY = 0;
    Window child = 0;
    const bool ok = motion && button &&
                    XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), x, y, &screenX, &screenY, &child);
    if (ok) {
        motion(d, -1, screenX, screenY, 0);
        XSync(d, False);
        Pump(100);
        button(d, 1, True, 0);
        button(d, 1, False, 0);
        XSync(d, False);
    }
    XCloseDisplay(d);
    Pump(200);
    return ok;
}

bool ProgramProcess::MenuShows() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool shows = false;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        // A menu is a mapped window the window manager does not frame, the
        // size of a few items at least (a tooltip is smaller).
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
                a.width >= 100 && a.height >= 100)
                shows = true;
        }
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return shows;
}

void ProgramProcess::Press(int key, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Pump(200);
}

void ProgramProcess::Signal(int signal) { ::kill(pid_, signal); }

bool ProgramProcess::WaitForEnd(int ms) {
    WaitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
            status_ = status;
            return true;
        },
        ms);
    return status_ != -1 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

std::string ProgramProcess::Stderr() const { return ReadFileBytes(errPath_); }
