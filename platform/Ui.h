#pragma once
#include <string>
#include <vector>

// Message boxes, file dialogs, the wait cursor and the modifier keys: what the
// logic asks of the user interface. The GUI installs a wx implementation;
// tests install ScriptedUi. Answers use the classic dialog result numbers.
namespace ui {
enum Buttons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { NoIcon = 0, Error = 0x10, Question = 0x20, Warning = 0x30, Information = 0x40 };
enum Answer { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };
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
};

// Holds the wait cursor for a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A user interface without windows: records every box it was asked to show and
// answers from a script (first queued answer, else the default answer for the
// buttons: OK, or Yes for Yes/No boxes, unless defaultAnswer is set).
class ScriptedUi : public IUi {
public:
    struct Box { std::string text, caption; int buttons, icon; };
    std::vector<Box> boxes;
    std::vector<int> answers;            // consumed front to back
    int defaultAnswer = 0;               // 0: derived from the buttons
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FileDialogResult> fileAnswers;  // consumed front to back; none: cancelled
    bool ctrl = false, shift = false;
    int waitDepth = 0, waitCount = 0;
    bool echo = false;                   // also print boxes to stderr

    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override;
    FileDialogResult FileDialog(const FileDialogRequest& request) override;
    void BeginWaitCursor() override { ++waitDepth; ++waitCount; }
    void EndWaitCursor() override { if (waitDepth > 0) --waitDepth; }
    bool IsCtrlDown() const override { return ctrl; }
    bool IsShiftDown() const override { return shift; }
};

// Splits a "description|pattern|..." filter list into (description, pattern)
// pairs; an empty description ends the list.
std::vector<std::pair<std::string, std::string>> SplitFilterList(const std::string& filter);
