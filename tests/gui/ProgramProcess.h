#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// The program itself, started as a user starts it: a process of its own on
// the test's display, with the settings file given (MEMORA_CONFIG), in the
// folder given, its standard error kept in a file. The process is killed
// with the object when it still runs.
class ProgramProcess {
public:
    ProgramProcess(const std::string& settings, const std::string& folder, const std::vector<std::string>& args = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits until the program shows its main window (titled "Memora" or
    // "<document> - Memora"), and brings it to the front (the window manager activates it): keys pressed then reach it.
    bool ToFront(int ms = 15000);
    // The title of the main window, UTF-8 ("" while it shows none).
    std::string Title() const;
    // True while the program shows a window of the dialog type with this title.
    bool ShowsDialog(const std::string& title) const;
    // True while the program shows a window of any type with this title.
    bool ShowsWindow(const std::string& title) const;
    // Clicks the left button at a point of the main window, (x, y) from the
    // top-left corner of its inside.
    bool ClickInWindow(int x, int y) const;
    // True while a menu shows on the display (a popup menu, an opened menu).
    static bool MenuShows();
    // Presses keys as the user does (real key events): a letter with Alt,
    // say, opens a menu.
    static void Press(int key, int modifiers = 0);
    // Sends a signal (a logout's SIGHUP, a kill's SIGTERM).
    void Signal(int signal);
    // Waits for the program's end; true when it ended by itself with status 0.
    bool WaitForEnd(int ms = 15000);
    // What it wrote on standard error.
    std::string Stderr() const;

private:
    unsigned long MainWindow() const;
    bool Shows(const std::string& title, const char* windowType) const;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string errPath_;
};
