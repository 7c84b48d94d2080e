#pragma once
// The steps of the GUI tests that drive the program as a user does, one way
// each: steps taken while modal windows run, the wait until the window
// manager has placed a window, clicks on the lesson view and the check that
// it has the keys, the dictionary set-up of the tests, and test documents
// written from a table of languages and entries.
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/mousestate.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

class CDocumentData;
class CLessonPane;
class IProfile;
class wxDialog;
class wxTopLevelWindow;
class wxWindow;

namespace gui {

// ---- steps while modal windows run ------------------------------------------

// What the user does while modal windows run: steps taken one after the
// other from a timer (each returns true once done; a step waiting for a
// window returns false until it is there). A step that brings up a modal
// window of its own (a box its action asks, the toolkit's question after a
// key) counts as done from then on: the steps after it run in that window's
// loop. When the time is up (also while a step is caught in a nested loop),
// a screenshot is taken and the modal windows end, innermost first.
struct UserStep {
    std::string what;
    std::function<bool()> run;
};

class ModalSteps : public wxTimer {
public:
    using Step = UserStep;
    // atEnd runs once the steps are done or given up, before the modal
    // windows of a run that gave up end (to cancel an open editor, say).
    explicit ModalSteps(std::vector<Step> steps, int ms = 60000, std::function<void()> atEnd = {});
    ~ModalSteps() override;
    void Notify() override;
    // All steps done (none stuck).
    bool Done() const;
    // Waits for the steps left (they may need no modal window), within ms;
    // the steps not done by then are given up.
    ::testing::AssertionResult AllDone(int ms = 5000);
    // The step that gave up ("" when none).
    const std::string& Stuck() const { return stuck_; }

private:
    // A step running now, and the modal windows of the toolkit shown as it
    // started.
    struct Running {
        size_t step;
        std::vector<void*> modal;
        bool nested = false;
    };
    void GiveUp();
    void Finish();
    std::vector<Step> steps_;
    std::function<void()> atEnd_;
    size_t next_ = 0;
    bool ended_ = false;
    std::vector<Running> running_;
    std::vector<std::unique_ptr<wxTimer>> relays_;
    wxLongLong end_;
    std::string stuck_, shot_;
};

// The shown modal dialog with this title, or of this class (null: none).
wxDialog* ModalTitled(const wxString& title);
template <class T>
T* ShownModal() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<T*>(w); d && d->IsShown() && d->IsModal()) return d;
    return nullptr;
}

// Holds for the dialog titled title.
std::function<bool(wxDialog*)> Titled(const wxString& title);

// A step: once a modal dialog for which is() holds is shown and active, runs
// action on it (which may wait and send keys); a fatal failure inside ends
// the dialog. shown (when given) is set as the dialog shows.
UserStep OnModal(std::string what, std::function<bool(wxDialog*)> is, std::function<void(wxDialog*)> action,
                 bool* shown = nullptr);
// A step: once the modal dialog titled title is shown, runs action on it
// (which waits itself for what it needs, such as the keys); a fatal failure
// inside ends the dialog.
UserStep OnTitled(const wxString& title, std::function<void(wxDialog*)> action, bool* shown = nullptr);
// A step: a real key (with modifiers) to the next modal dialog, once it is
// shown and active.
UserStep KeyToModal(int key, int modifiers = 0, bool* shown = nullptr);

// Shows dialog modally while the steps run; the dialog ends as cancelled
// after the last step or when ms milliseconds passed.
::testing::AssertionResult RunModalSteps(wxDialog& dialog, std::vector<UserStep> steps, int ms = 8000);
// The same for steps that tell only whether they are done.
::testing::AssertionResult RunModalSteps(wxDialog& dialog, const std::vector<std::function<bool()>>& steps,
                                         int ms = 8000);

// What the user met of a box: the window it belonged to, whether it came in
// front with the keys, and what it showed as the key was pressed.
struct BoxSeen {
    wxWindow* owner = nullptr;  // the top-level window it belonged to (compared only: it may be gone)
    std::string ownerName;
    wxWindow* parent = nullptr;  // its parent window (compared only)
    bool active = false;
    bool shown = false;
    wxString text;           // a message box's text
    wxString focused;        // the label of the button with the focus
    bool ringShown = false;  // the toolkit draws the focus ring
    int width = 0;
    wxWeakRef<wxDialog> box;
};
// A step that waits for the box titled title, notes what the user sees of
// it (once the keys are in it) and answers it with a real key.
UserStep AnswerBox(const wxString& title, int key, BoxSeen& seen, int modifiers = 0);
// A step done once the box answered is gone (before a box of the same title
// that is to follow).
UserStep BoxGone(const BoxSeen& seen);
// Whether the toolkit draws the focus ring in the window.
bool FocusRingShown(wxTopLevelWindow* window);

// The toolkit's own dialogs (the file chooser, the Print dialog, the
// questions they ask) are no wx windows: steps find them among the toolkit's
// windows, by a handle of the toolkit (a GtkWindow).
struct NativeWindow {
    void* handle = nullptr;
    std::string title;
    bool active = false;
    bool modal = false;
    // The type of the toolkit's widget with the keyboard focus in it ("" when none).
    std::string focusType;
    void* transientFor = nullptr;  // the window it belongs to
};
// The toolkit's shown top-level windows (wx windows among them), and whether
// a handle is one of a wx window.
std::vector<NativeWindow> NativeWindows();
std::vector<NativeWindow> NativeWindowsTitled(const std::string& title);
bool IsWxHandle(void* handle);
// The toolkit's window that handle is transient for (its owner, null: none).
void* TransientParent(void* handle);
// A step: once a toolkit window for which is() holds is shown, active and
// has a focused control, runs action on it (which sends keys).
UserStep OnNative(std::string what, std::function<bool(const NativeWindow&)> is,
                  std::function<void(const NativeWindow&)> action);
// A native window titled title; the same with its keyboard focus in a text
// field.
std::function<bool(const NativeWindow&)> NativeTitled(const std::string& title);
std::function<bool(const NativeWindow&)> TypingInto(const std::string& title);
// The steps of a file chosen in the toolkit's file dialog titled title as a
// user does: its name typed over the name field's text and Enter; with
// replacing, Enter again in the toolkit's question whether to replace it.
// shown (when given) is called as the dialog comes in front.
std::vector<UserStep> ChooseInFileDialog(const std::string& title, const std::string& name, bool replacing,
                                         std::function<void()> shown = {});

// Whether a popup of the toolkit (a menu, a drop-down list) is shown: it
// holds the keyboard from then on.
bool PopupShown();

// A real left click in the middle of a control.
void ClickOn(wxWindow* w);
// A point of a control on the screen that no other shown top-level window
// of the program covers, looked for from its lower right corner upward
// (none: the others cover it).
std::optional<wxPoint> UncoveredPoint(wxWindow* w);

// ---- the system language ----------------------------------------------------

// The system language as the desktop reports it ($MEMORA_LANGID) for a
// scope: "1041" a Japanese system, whose Japanese fields are the toolkit's
// own (native) ones; null as without the variable (the drawn fields).
class ScopedLangId {
public:
    explicit ScopedLangId(const char* id) {
        if (const char* old = std::getenv("MEMORA_LANGID")) old_ = old;
        if (id)
            setenv("MEMORA_LANGID", id, 1);
        else
            unsetenv("MEMORA_LANGID");
    }
    ~ScopedLangId() {
        if (old_)
            setenv("MEMORA_LANGID", old_->c_str(), 1);
        else
            unsetenv("MEMORA_LANGID");
    }
    ScopedLangId(const ScopedLangId&) = delete;
    ScopedLangId& operator=(const ScopedLangId&) = delete;

private:
    std::optional<std::string> old_;
};

// ---- placement --------------------------------------------------------------

// When a window counts as placed by the window manager: its place and size
// stayed the same over looks looks in a row, it is shown on the screen,
// active when active is set, and its screen rectangle is where at wants it
// when at is given.
struct Placed {
    int looks = 2;
    bool active = true;
    std::function<bool(const wxRect&)> at = {};
    int ms = 3000;
};
::testing::AssertionResult WaitUntilPlaced(wxWindow* window, const Placed& when = {});
// Placed with its centre within tolerance pixels of centre.
std::function<bool(const wxRect&)> CentredAt(const wxPoint& centre, int tolerance = 4);

// ---- the lesson view --------------------------------------------------------

// The lesson view of the active document's first view (null: none).
CLessonPane* ActiveLessonPane();
// A real click (button) on the stack of lesson (0-based) and level.
void ClickStack(CLessonPane* pane, size_t lesson, int level, int button = wxMOUSE_BTN_LEFT);
// The lesson view has the keys: the main window is active and enabled, a
// real key reaches its focused control, the lesson view has the focus;
// then, with level > 0, Down moves the focused stack from lesson 1 to
// lesson 2 at that level and Up back (level 0: the level of lesson 1's
// focused stack; level < 0: no arrow keys).
void ExpectLessonViewHasTheKeys(const std::string& how, int level = 2);

// ---- the dictionaries of the tests -----------------------------------------

// A file of the dictionary fixtures.
std::string DictFixture(const std::string& name);
// The settings of the small test dictionaries (EDICT titled title, and
// KANJIDIC), with the dictionary state of earlier tests forgotten.
void UseTestDictionaries(IProfile& profile, const std::string& title);
// Releases the modifiers and forgets the kanji read (before the shell ends),
// and the dictionary state (after).
void ReleaseDictionaryKeys();
void ForgetDictionaryState();
// The fixture of the dictionary tests: Base (a ShellTest, say) with the
// small test dictionaries set up before each test and forgotten after.
template <class Base>
class WithTestDictionaries : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        UseTestDictionaries(*this->profile, title);
    }
    void TearDown() override {
        ReleaseDictionaryKeys();
        Base::TearDown();
        ForgetDictionaryState();
    }
    std::string title = "t";
};

// ---- documents --------------------------------------------------------------

// A test document: the attributes' languages (held names; when some are
// named, the unnamed ones are English; when none, a new document's), and the entries of each lesson by level, each entry its
// attribute texts (in the attribute's code page; missing ones empty).
struct DocEntry {
    int level;
    std::vector<std::string> attributes;
};
struct DocLesson {
    std::string name;
    std::vector<DocEntry> entries;
};
struct DocSpec {
    std::vector<std::string> languages;
    std::vector<DocLesson> lessons;
    // The default skills, as a new document has them.
    bool defaultSkills = true;
    // Changes to make before the document is saved.
    std::function<void(CDocumentData&)> also = {};
};
// Writes the document (fails the test when it cannot be written).
void WriteDoc(const std::string& path, const DocSpec& spec);
// Opens the document stored at path anew, outside the program's windows, and
// hands it to check; false (and check not called) when it does not open.
bool ReadDoc(const std::string& path, const std::function<void(CDocumentData&)>& check);

}  // namespace gui
