#pragma once
#include <string>
#include <vector>

// Message boxes, file dialogs, the wait cursor and the modifier keys: what the
// logic asks of the user interface. The GUI installs a wx implementation;
// tests install a scripted one. Answers use the classic dialog result numbers.
namespace ui {
enum Buttons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { NoIcon = 0, Error = 0x10, Question = 0x20, Warning = 0x30, Information = 0x40 };
enum Answer { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };
// Added to YesNo: the box is answered with its buttons only; Escape and the
// close box do nothing (for a question whose No throws work away).
constexpr int MustAnswer = 0x100;
}

struct FileDialogRequest {
    bool open = true;
    bool multiple = false;         // open only: several files may be chosen
    std::string title;
    // "description|pattern|description|pattern||" as the menus and filters
    // build them; patterns may list several globs separated by ';'.
    std::string filter;
    int filterIndex = 1;           // 1-based, as the filter lists count
    std::string defaultExt;        // without the dot
    std::string initialPath;       // folder or file
    bool overwritePrompt = true;   // save only
};

struct FileDialogResult {
    bool ok = false;
    std::vector<std::string> paths;  // one unless multiple
    int filterIndex = 1;             // 1-based index of the filter chosen
    std::string Path() const { return paths.empty() ? std::string() : paths.front(); }
};

class IUi {
public:
    virtual ~IUi() = default;
    virtual int MessageBox(const std::string& text, const std::string& caption,
                           int buttons = ui::OK, int icon = ui::NoIcon) = 0;
    virtual FileDialogResult FileDialog(const FileDialogRequest& request) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual bool IsShiftDown() const = 0;
    // The short warning sound of a refused key (nothing by default).
    virtual void Beep() {}
};

// Holds the wait cursor for a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The answer a box gets when nobody is there to click: OK, Yes for Yes/No
// boxes, Cancel for Retry/Cancel and Abort for Abort/Retry/Ignore.
int DefaultAnswer(int buttons);

// The user interface of a process without windows (the default until the
// program installs its own): boxes get the default answer and show nothing,
// file dialogs are cancelled, no key is held.
class HeadlessUi : public IUi {
public:
    int MessageBox(const std::string&, const std::string&, int buttons, int) override {
        return DefaultAnswer(buttons);
    }
    FileDialogResult FileDialog(const FileDialogRequest&) override { return {}; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool IsCtrlDown() const override { return false; }
    bool IsShiftDown() const override { return false; }
};

// Splits a "description|pattern|..." filter list into (description, pattern)
// pairs; an empty description ends the list.
std::vector<std::pair<std::string, std::string>> SplitFilterList(const std::string& filter);
