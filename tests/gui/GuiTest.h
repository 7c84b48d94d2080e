#pragma once
#include <functional>
#include <string>

#include <wx/modalhook.h>
#include <wx/string.h>

class wxTopLevelWindow;
class wxDialog;

// Helpers of the GUI tests (the harness in main.cpp runs every test inside one
// wxApp under Xvfb; a wx assertion fails the running test).

// Yields to the event loop until cond holds or ms milliseconds passed.
bool WaitFor(const std::function<bool()>& cond, int ms = 5000);
// Lets pending events run for a moment.
void Pump(int ms = 50);
// The shown top-level window with this title (null when none).
wxTopLevelWindow* FindTopLevel(const wxString& title);

// Answers every modal dialog (native ones included) before it shows, while
// the object lives: answer returns the dialog's result, or wxID_NONE to let
// the dialog run.
class ScopedModalAnswer : public wxModalDialogHook {
public:
    explicit ScopedModalAnswer(std::function<int(wxDialog*)> answer) : answer_(std::move(answer)) { Register(); }
    ~ScopedModalAnswer() override { Unregister(); }
protected:
    int Enter(wxDialog* dialog) override { return answer_(dialog); }
    void Exit(wxDialog*) override {}
private:
    std::function<int(wxDialog*)> answer_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
private:
    std::string path_;
};

// Changes the current folder for a scope.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
private:
    std::string old_;
};

bool FileExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
