// A window of another program for the GUI tests: a plain X client that
// shows one window where it is told and reports on standard output, one line
// each, its window ("window 0x..."), and every key pressed in it
// ("key <name>"). It runs until it is ended.
//
//   memora-test-window X Y WIDTH HEIGHT TITLE
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT TITLE\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const unsigned width = unsigned(std::atoi(argv[3])), height = unsigned(std::atoi(argv[4]));
    const int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, width, height, 0, BlackPixel(d, screen),
                                   WhitePixel(d, screen));
    XStoreName(d, w, argv[5]);
    XClassHint cls{const_cast<char*>("memora-test-window"), const_cast<char*>("MemoraTestWindow")};
    XSetClassHint(d, w, &cls);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = int(width);
    size.height = int(height);
    XSetWMNormalHints(d, w, &size);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(d, w, &hints);
    const long pid = long(getpid());
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Above the windows of the program under test: a click on it always
    // lands on it.
    Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
    XSelectInput(d, w, KeyPressMask | StructureNotifyMask | ExposureMask);
    XMapWindow(d, w);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify) {
            std::printf("window 0x%lx\n", static_cast<unsigned long>(w));
        } else if (e.type == KeyPress) {
            char text[16] = {};
            KeySym sym = NoSymbol;
            XLookupString(&e.xkey, text, sizeof text - 1, &sym, nullptr);
            const char* name = XKeysymToString(sym);
            std::printf("key %s\n", name ? name : "?");
        }
    }
}
