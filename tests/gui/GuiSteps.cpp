/*
 * Implements the GUI test steps and their helpers. ModalSteps is a 40 ms timer that polls a list
 * of named steps and runs each step inside whatever modal loop is active; the factories below
 * build such steps for wx dialogs, message boxes and native GTK windows. The rest covers waits for
 * window placement, key checks in the lesson view, test dictionaries, and documents read or
 * written through an in-memory host. ModalSteps keeps a stack of running steps. When a step opens
 * a modal window, a Relay timer ticking inside that window's loop takes the later steps. Native
 * windows are reached through GTK functions looked up at run time, because the toolkit's own
 * dialogs are not wx windows.
 */
#include "tests/gui/GuiSteps.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/MainFrame.h"
#include "app/MemoraApp.h"
#include "app/MemoraDoc.h"
#include "app/MemoraView.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "platform/Profile.h"
#include "platform/gui/ToolkitCall.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"

namespace gui {

// ---- steps while modal windows run ------------------------------------------

namespace {
// Has the layout of a GLib list node, so the list returned by gtk_window_list_toplevels can be
// walked through its next pointers.
struct GList {
    void* data;
    GList* next;
    GList* prev;
};

// The toolkit's top-level windows shown now (through the toolkit's own calls:
// its native dialogs are no wx windows).
template <class F>
void ForShownToolkitWindows(F&& f) {
    // If any of the three calls is missing, f is never called. The list is freed once the walk
    // ends, so f may keep the window pointers but not the nodes.
    static auto list = FindToolkitFunction<GList* (*)()>("gtk_window_list_toplevels");
    static auto visible = FindToolkitFunction<int (*)(void*)>("gtk_widget_get_visible");
    static auto freeList = FindToolkitFunction<void (*)(GList*)>("g_list_free");
    if (!list || !visible || !freeList) return;
    GList* all = list();
    for (GList* l = all; l; l = l->next)
        if (visible(l->data)) f(l->data);
    freeList(all);
}

// The modal windows of the toolkit shown now (wx's modal dialogs, the
// toolkit's file and print dialogs and their questions).
std::vector<void*> ShownModalWindows() {
    // When gtk_window_get_modal is missing the result is always empty; Notify then never sees a
    // step open a modal window.
    static auto modal = FindToolkitFunction<int (*)(void*)>("gtk_window_get_modal");
    std::vector<void*> out;
    if (!modal) return out;
    ForShownToolkitWindows([&](void* w) {
        if (modal(w)) out.push_back(w);
    });
    return out;
}
}  // namespace

namespace {
// The toolkit runs no timer's notification inside itself: while a step
// runs, a timer of its own takes the ticks of the loops the step brings up.
class Relay : public wxTimer {
public:
    // Ticks every 40 ms, like ModalSteps, and only forwards to Notify. One Relay exists per
    // running step, so ticks keep arriving inside each nested modal loop that a step enters.
    explicit Relay(ModalSteps* steps) : steps_(steps) { Start(40); }
    void Notify() override { steps_->Notify(); }

private:
    ModalSteps* steps_;
};
}  // namespace

// end_ is an absolute deadline, the construction time plus ms. The timer starts at once, so the
// first step runs on the first tick of the caller's next event loop.
ModalSteps::ModalSteps(std::vector<Step> steps, int ms, std::function<void()> atEnd)
    : steps_(std::move(steps)), atEnd_(std::move(atEnd)), end_(wxGetLocalTimeMillis() + ms) {
    Start(40);
}

ModalSteps::~ModalSteps() { Stop(); }

// Records the pending step (clamped to the last step when next_ is already past the end) and takes
// a screenshot. It then marks every step as taken, runs atEnd_ unless it already ran, and cancels
// all modal dialogs so the nested loops unwind.
void ModalSteps::GiveUp() {
    stuck_ = steps_[std::min(next_, steps_.size() - 1)].what;
    shot_ = SaveScreenshot("stuck at " + stuck_);
    next_ = steps_.size();
    if (atEnd_ && !ended_) atEnd_();
    ended_ = true;
    EndModalDialogs();
}

// Runs atEnd_ at most once, and only once next_ has passed the last step.
void ModalSteps::Finish() {
    if (next_ >= steps_.size() && atEnd_ && !ended_) {
        ended_ = true;
        atEnd_();
    }
}

// A tick either starts step next_, or, while a step is still inside its run(), checks whether that
// step has opened a new modal window. A step whose run() returns false stays at next_ and is
// retried on a later tick until the deadline.
void ModalSteps::Notify() {
    if (next_ >= steps_.size()) return;
    if (!running_.empty()) {
        // A step runs still: it waits for something, or a modal window it
        // brought up runs its loop.
        if (wxGetLocalTimeMillis() > end_) {
            if (stuck_.empty()) GiveUp();
            return;
        }
        Running& top = running_.back();
        // Each running entry holds the modal windows that were shown when its step began; a shown
        // modal window outside that set must have been opened by the step.
        if (!top.nested) {
            // (The last step has none after it: it goes on in its own time.)
            if (top.step + 1 >= steps_.size()) return;
            bool opened = false;
            for (void* w : ShownModalWindows())
                if (std::find(top.modal.begin(), top.modal.end(), w) == top.modal.end()) opened = true;
            if (!opened) return;
            // The step's window is up: the next steps are taken in its loop.
            top.nested = true;
            // Example with steps A and B, where A opens a dialog: a Relay tick inside the dialog
            // sees the new window, next_ goes from 0 to 1, and the same tick runs B on top of A.
            // When A's run finally returns, next_ is no longer 0, so it is not advanced a second
            // time.
            if (next_ == top.step) ++next_;
        }
        // When the nested step was the last one pending there is nothing to start on top of it, so
        // only atEnd_ may run.
        if (next_ >= steps_.size()) {
            Finish();
            return;
        }
    }
    const size_t step = next_;
    // The snapshot of the modal windows taken before the step is the baseline for spotting a
    // window that the step opens.
    running_.push_back({step, ShownModalWindows()});
    // The relay exists only while run() is on the stack, so ticks reach any loop the step enters
    // and stop once it returns; the matching pushes and pops keep relays_ and running_ in step
    // with each other.
    relays_.push_back(std::make_unique<Relay>(this));
    const bool done = steps_[step].run();
    relays_.pop_back();
    running_.pop_back();
    // Advances only when no nested tick already moved next_ past this step.
    if (done && next_ == step) ++next_;
    // The deadline is checked again after each run, so a step that keeps returning false ends in
    // GiveUp once end_ has passed.
    if (next_ < steps_.size() && wxGetLocalTimeMillis() > end_ && stuck_.empty()) GiveUp();
    Finish();
}

// GiveUp also puts next_ at the end, so the empty stuck_ is what tells finishing from giving up.
bool ModalSteps::Done() const { return next_ >= steps_.size() && stuck_.empty(); }

::testing::AssertionResult ModalSteps::AllDone(int ms) {
    // Whether or not the wait succeeds, the timer is stopped. The report names the step that
    // GiveUp recorded, or else the step still pending, and takes a fresh screenshot when none was
    // taken yet.
    WaitFor([&] { return next_ >= steps_.size(); }, ms);
    Stop();
    if (Done()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "stuck at: " << (stuck_.empty() ? steps_[next_].what : stuck_)
                                         << " (screenshot: " << (shot_.empty() ? SaveScreenshot("steps") : shot_)
                                         << ")";
}

// The title must match exactly; when several dialogs match, the first one in wx's top-level list
// is returned.
wxDialog* ModalTitled(const wxString& title) {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->IsModal() && d->GetTitle() == title)
            return d;
    return nullptr;
}

namespace {
UserStep ModalStep(std::string what, std::function<bool(wxDialog*)> is, std::function<void(wxDialog*)> action,
                   bool* shown, bool active) {
    // Among the shown modal dialogs that is accepts, the last one listed is taken. shown is set as
    // soon as the dialog is found, even when active is required and the step still waits for
    // activation. If the action raised a fatal gtest failure and the dialog is still modal, it is
    // cancelled through a weak reference, so the test does not stay in the dialog's loop.
    return {std::move(what), [is = std::move(is), action = std::move(action), shown, active] {
                wxDialog* found = nullptr;
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->IsModal() && is(d)) found = d;
                if (!found) return false;
                if (shown) *shown = true;
                if (active && !found->IsActive()) return false;
                wxWeakRef<wxDialog> weak(found);
                action(found);
                if (weak && weak->IsModal() && ::testing::Test::HasFatalFailure()) weak->EndModal(wxID_CANCEL);
                return true;
            }};
}
}  // namespace

UserStep OnModal(std::string what, std::function<bool(wxDialog*)> is, std::function<void(wxDialog*)> action,
                 bool* shown) {
    // OnModal waits until the dialog is active before acting; OnTitled below acts as soon as the
    // titled dialog is shown.
    return ModalStep(std::move(what), std::move(is), std::move(action), shown, true);
}

std::function<bool(wxDialog*)> Titled(const wxString& title) {
    return [title](wxDialog* d) { return d->GetTitle() == title; };
}

UserStep OnTitled(const wxString& title, std::function<void(wxDialog*)> action, bool* shown) {
    return ModalStep(std::string(title.utf8_str()), Titled(title), std::move(action), shown, false);
}

UserStep KeyToModal(int key, int modifiers, bool* shown) {
    // Every modal dialog matches, so the key is sent once the first one found is active.
    return OnModal("a real key to the dialog", [](wxDialog*) { return true; },
                   [key, modifiers](wxDialog*) { wxUIActionSimulator().Char(key, modifiers); }, shown);
}

::testing::AssertionResult RunModalSteps(wxDialog& dialog, std::vector<UserStep> steps, int ms) {
    // The last step ends the dialog, as cancelled.
    wxWeakRef<wxDialog> weak(&dialog);
    // The appended step returns true even when the dialog has already ended, so the run finishes
    // in either case.
    steps.push_back({"the dialog ends", [weak] {
                         if (weak && weak->IsModal()) weak->EndModal(wxID_CANCEL);
                         return true;
                     }});
    ModalSteps run(std::move(steps), ms);
    // ShowModal blocks while the timer's ticks run the steps inside its loop, so by the time it
    // returns, AllDone needs no further wait.
    dialog.ShowModal();
    return run.AllDone(0);
}

::testing::AssertionResult RunModalSteps(wxDialog& dialog, const std::vector<std::function<bool()>>& steps, int ms) {
    std::vector<UserStep> named;
    // Steps are named "step 1", "step 2" and so on by position, for the stuck message.
    for (const auto& s : steps) named.push_back({"step " + std::to_string(named.size() + 1), s});
    return RunModalSteps(dialog, std::move(named), ms);
}

UserStep AnswerBox(const wxString& title, int key, BoxSeen& seen, int modifiers) {
    // activeSince is shared by every retry of the step and holds the time the box was first seen
    // active. seen is captured by reference, so it must outlive the steps.
    auto activeSince = std::make_shared<wxLongLong>(0);
    return {"box " + std::string(title.utf8_str()), [title, key, modifiers, &seen, activeSince] {
                wxDialog* box = ModalTitled(title);
                if (!box) return false;
                seen.shown = true;
                // The owner and its name are recorded on each sighting, even while the box is not
                // yet active.
                seen.owner = box->GetParent() ? wxGetTopLevelParent(box->GetParent()) : nullptr;
                seen.ownerName = Describe(seen.owner);
                if (!box->IsActive()) return false;
                // The keys go to the focused button, which the box sets as it
                // comes in front.
                wxWindow* focus = wxWindow::FindFocus();
                if (*activeSince == 0) *activeSince = wxGetLocalTimeMillis();
                // Waits for the focus to land inside the box, but no longer than 1.5 seconds after
                // the box first became active. After that the key is sent anyway, and focused
                // stays empty when no button holds the focus.
                if ((!focus || wxGetTopLevelParent(focus) != box) && wxGetLocalTimeMillis() - *activeSince < 1500)
                    return false;
                seen.active = true;
                seen.parent = box->GetParent();
                if (auto* message = dynamic_cast<wxMessageDialogBase*>(box)) seen.text = message->GetMessage();
                if (auto* button = dynamic_cast<wxButton*>(focus)) seen.focused = wxStripMenuCodes(button->GetLabel());
                seen.ringShown = FocusRingShown(box);
                seen.width = box->GetSize().x;
                seen.box = box;
                wxUIActionSimulator().Char(key, modifiers);
                return true;
            }};
}

UserStep BoxGone(const BoxSeen& seen) {
    // Passes at once when no box was recorded in seen.
    return {"box answered", [&seen] { return !seen.box || !seen.box->IsModal(); }};
}

bool FocusRingShown(wxTopLevelWindow* window) {
    static auto get = FindToolkitFunction<int (*)(void*)>("gtk_window_get_focus_visible");
    // A missing call or a window without a native handle counts as no focus ring shown.
    return get && window->GetHandle() && get(window->GetHandle()) != 0;
}

// Each shown GTK top-level window is listed with its title, its active flag, the type name of its
// focused widget (empty when there is none), its modal flag and its transient parent. An empty
// list comes back when any of the calls is missing.
std::vector<NativeWindow> NativeWindows() {
    static auto getTitle = FindToolkitFunction<const char* (*)(void*)>("gtk_window_get_title");
    static auto isActive = FindToolkitFunction<int (*)(void*)>("gtk_window_is_active");
    static auto getFocus = FindToolkitFunction<void* (*)(void*)>("gtk_window_get_focus");
    static auto typeName = FindToolkitFunction<const char* (*)(void*)>("g_type_name_from_instance");
    static auto modal = FindToolkitFunction<int (*)(void*)>("gtk_window_get_modal");
    std::vector<NativeWindow> out;
    if (!getTitle || !isActive || !getFocus || !typeName || !modal) return out;
    ForShownToolkitWindows([&](void* w) {
        NativeWindow n;
        n.handle = w;
        const char* t = getTitle(w);
        n.title = t ? t : "";
        n.active = isActive(w) != 0;
        void* focus = getFocus(w);
        const char* type = focus ? typeName(focus) : nullptr;
        n.focusType = type ? type : "";
        n.modal = modal(w) != 0;
        n.transientFor = TransientParent(w);
        out.push_back(n);
    });
    return out;
}

std::vector<NativeWindow> NativeWindowsTitled(const std::string& title) {
    std::vector<NativeWindow> out;
    for (const NativeWindow& n : NativeWindows())
        if (n.title == title) out.push_back(n);
    return out;
}

// True only for the handles of wx top-level windows; the file dialog steps use this to tell a
// native toolkit window from the program's own windows.
bool IsWxHandle(void* handle) {
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetHandle() == handle) return true;
    return false;
}

void* TransientParent(void* handle) {
    static auto get = FindToolkitFunction<void* (*)(void*)>("gtk_window_get_transient_for");
    return get && handle ? get(handle) : nullptr;
}

UserStep OnNative(std::string what, std::function<bool(const NativeWindow&)> is,
                  std::function<void(const NativeWindow&)> action) {
    // Acts on the first native window that is active, has a focused widget and passes is; when
    // there is none, the step returns false and is retried.
    return {std::move(what), [is = std::move(is), action = std::move(action)] {
                for (const NativeWindow& n : NativeWindows())
                    if (n.active && !n.focusType.empty() && is(n)) {
                        action(n);
                        return true;
                    }
                return false;
            }};
}

std::function<bool(const NativeWindow&)> NativeTitled(const std::string& title) {
    return [title](const NativeWindow& n) { return n.title == title; };
}

std::function<bool(const NativeWindow&)> TypingInto(const std::string& title) {
    // The name field takes the focus after the window shows.
    return [title](const NativeWindow& n) { return n.title == title && n.focusType.find("Entry") != std::string::npos; };
}

// Builds one to three steps: an optional wait for the dialog to be active, then typing the name,
// then an optional answer to the question about replacing the file.
std::vector<UserStep> ChooseInFileDialog(const std::string& title, const std::string& name, bool replacing,
                                         std::function<void()> shown) {
    std::vector<UserStep> steps;
    if (shown)
        steps.push_back({"the file dialog " + title + " shows", [title, shown] {
                             for (const NativeWindow& n : NativeWindowsTitled(title))
                                 if (n.active) {
                                     shown();
                                     return true;
                                 }
                             return false;
                         }});
    steps.push_back(OnNative("the name typed into " + title, TypingInto(title), [name](const NativeWindow&) {
        wxUIActionSimulator sim;
        // Control+A selects the text already in the name field, so the typed name replaces it;
        // Return then accepts the dialog.
        sim.Char('a', wxMOD_CONTROL);
        sim.Text(name.c_str());
        sim.Char(WXK_RETURN);
    }));
    if (replacing)
        steps.push_back(OnNative(
            "the question whether to replace " + name,
            [title](const NativeWindow& n) { return n.modal && n.title != title && !IsWxHandle(n.handle); },
            [](const NativeWindow&) {
                wxUIActionSimulator().Char(WXK_RETURN);  // "Replace", the question's default
            }));
    return steps;
}

bool PopupShown() {
    static auto type = FindToolkitFunction<int (*)(void*)>("gtk_window_get_window_type");
    static auto typeName = FindToolkitFunction<const char* (*)(void*)>("g_type_name_from_instance");
    if (!type || !typeName) return false;
    bool shown = false;
    ForShownToolkitWindows([&](void* w) {
        // GTK_WINDOW_POPUP; a tooltip takes no keys.
        const char* name = typeName(w);
        if (type(w) == 1 && !(name && std::string(name) == "GtkTooltipWindow")) shown = true;
    });
    return shown;
}

void ClickOn(wxWindow* w) {
    if (!w) {
        ADD_FAILURE() << "no control to click";
        return;
    }
    wxUIActionSimulator sim;
    // Moves the pointer to the centre of the window's screen rectangle before clicking; a null
    // window adds a non-fatal failure instead.
    const wxRect r = w->GetScreenRect();
    sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    sim.MouseClick();
}

std::optional<wxPoint> UncoveredPoint(wxWindow* w) {
    if (!w) return std::nullopt;
    wxWindow* top = wxGetTopLevelParent(w);
    std::vector<wxRect> others;
    for (wxWindow* o : wxTopLevelWindows)
        if (o != top && o->IsShown()) others.push_back(o->GetScreenRect().Inflate(8));
    // The search starts at the bottom-right of the control shrunk by 10 pixels and moves in about
    // twelve steps per axis, for a point outside every other shown top-level window grown by 8
    // pixels. For a control 120 px wide the inner width is 100 and the step is 8. When every
    // sampled point is covered, the result is nullopt.
    const wxRect r = w->GetScreenRect().Deflate(10);
    for (int y = r.GetBottom(); y >= r.y; y -= std::max(1, r.height / 12))
        for (int x = r.GetRight(); x >= r.x; x -= std::max(1, r.width / 12))
            if (std::none_of(others.begin(), others.end(), [&](const wxRect& o) { return o.Contains(x, y); }))
                return wxPoint(x, y);
    return std::nullopt;
}

// ---- placement --------------------------------------------------------------

::testing::AssertionResult WaitUntilPlaced(wxWindow* window, const Placed& when) {
    wxRect last;
    int steady = 0;
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    const bool placed = WaitFor([&] {
        const wxRect now = window->GetScreenRect();
        // steady counts the polls in a row with the window on screen and an unchanged rectangle;
        // any move, resize or hide resets it to 0. With looks 3, steady must reach 2, so the same
        // rectangle has to be seen on three polls running.
        steady = window->IsShownOnScreen() && now == last ? steady + 1 : 0;
        last = now;
        Pump(5);
        return steady >= when.looks - 1 && (!when.active || (top && top->IsActive())) && (!when.at || when.at(now));
    }, when.ms);
    if (placed) return ::testing::AssertionSuccess();
    const std::string shot = SaveScreenshot("placed");
    return ::testing::AssertionFailure() << Describe(window) << " not placed within " << when.ms << " ms: at "
                                         << last.x << "," << last.y << " " << last.width << "x" << last.height
                                         << (when.active && !(top && top->IsActive()) ? ", not active" : "")
                                         << " (screenshot: " << shot << ")";
}

std::function<bool(const wxRect&)> CentredAt(const wxPoint& centre, int tolerance) {
    return [centre, tolerance](const wxRect& r) {
        // Integer centre: a rectangle at x 10 that is 101 wide has its centre at x 60, then
        // compared within tolerance on each axis.
        const wxPoint got(r.x + r.width / 2, r.y + r.height / 2);
        return std::abs(got.x - centre.x) <= tolerance && std::abs(got.y - centre.y) <= tolerance;
    };
}

// ---- the lesson view --------------------------------------------------------

namespace {
CMemoraDoc* ActiveDocument() {
    CMemoraApp* app = CMemoraApp::Get();
    return app && app->GetMainFrameWnd() ? app->GetMainFrameWnd()->GetActiveDocument() : nullptr;
}
}  // namespace

CLessonPane* ActiveLessonPane() {
    CMemoraDoc* doc = ActiveDocument();
    // Null when there is no main frame, no active document, or when the document's first view is
    // not a CMemoraView.
    auto* view = doc ? dynamic_cast<CMemoraView*>(doc->GetFirstView()) : nullptr;
    return view ? view->GetLessonView()->GetPane() : nullptr;
}

void ClickStack(CLessonPane* pane, size_t lesson, int level, int button) {
    ASSERT_NE(pane, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(pane->ClientToScreen(pane->ClientPointOf(int(lesson), level)));
    // Pumping lets the pointer move reach the pane before the click, so the pane sees the click at
    // that point.
    Pump(20);
    sim.MouseClick(button);
}

void ExpectLessonViewHasTheKeys(const std::string& how, int level) {
    wxTopLevelWindow* main = CMemoraApp::Get()->GetMainFrameWnd();
    CLessonPane* pane = ActiveLessonPane();
    ASSERT_NE(pane, nullptr) << how << ": no lesson view";
    EXPECT_TRUE(Within([&] { return main->IsActive() && main->IsEnabled(); }, 3000, how + ": main active"))
        << "active: " << Describe(ActiveTopLevel());
    EXPECT_TRUE(KeysReachFocusedControl(how));
    EXPECT_TRUE(Within([&] { return pane->HasFocus(); }, 2000, how + ": lesson view focused"))
        << "focus: " << Describe(wxWindow::FindFocus());
    // A negative level stops after the focus checks. Otherwise the document needs at least two
    // lessons, since at() throws on fewer.
    if (level < 0) return;
    CDocumentData& data = *ActiveDocument()->GetDocData();
    CLesson* first = data.GetLessons().at(0);
    CLesson* second = data.GetLessons().at(1);
    CStack* current = data.GetCurrentStack();
    // Level 0 means the level of the current stack, when that stack is in the first lesson; after
    // this the level must be positive and that stack of the first lesson must be current.
    if (level == 0 && current && current->GetLesson() == first) level = current->GetLevel();
    ASSERT_TRUE(level > 0 && data.IsCurrentStack(first->GetStack(level))) << how;
    // Down must make the stack at the same level of the second lesson current, and Up must bring
    // back the first lesson's stack.
    RealKey(WXK_DOWN);
    EXPECT_TRUE(Within([&] { return data.IsCurrentStack(second->GetStack(level)); }, 2000, how + ": Down"))
        << "focus: " << Describe(wxWindow::FindFocus());
    RealKey(WXK_UP);
    EXPECT_TRUE(Within([&] { return data.IsCurrentStack(first->GetStack(level)); }, 2000, how + ": Up"));
}

// ---- the dictionaries of the tests -----------------------------------------

std::string DictFixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/dict/" + name; }

void UseTestDictionaries(IProfile& profile, const std::string& title) {
    // The setup state, the kanji cache and the index warnings are reset before the profile is
    // pointed at the fixture files: one kanjidic file and a single edict entry under the given
    // title.
    ResetDictSetupState();
    ClearKanjiCache();
    CEdictDictionary::ForgetIndexWarnings();
    profile.WriteString(kDictFilesSection, kKanjidicValue, DictFixture("small.kanjidic"));
    profile.WriteInt(kDictFilesSection, kEdictCountValue, 1);
    profile.WriteString(kDictFilesSection, "Edict1", "+|" + title + "|" + DictFixture("small.euc.edict") + "||18||0");
}

void ReleaseDictionaryKeys() {
    for (int key : {WXK_SHIFT, WXK_CONTROL, WXK_ALT}) wxUIActionSimulator().KeyUp(key);
    ClearKanjiCache();
}

void ForgetDictionaryState() { ResetDictSetupState(); }

// ---- documents --------------------------------------------------------------

bool ReadDoc(const std::string& path, const std::function<void(CDocumentData&)>& check) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    // check runs only when the document opened. host is declared after data and so is destroyed
    // first, which is why data is detached from it before returning.
    const bool opened = OpenDocument(data, path, false);
    if (opened) check(data);
    data.SetDocument(nullptr);
    return opened;
}

void WriteDoc(const std::string& path, const DocSpec& spec) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    if (!spec.languages.empty()) {
        // Unspecified language slots stay "English" and only the first four names are used;
        // {"Japanese"} gives Japanese, English, English, English. An empty list leaves the
        // document's languages untouched.
        std::string languages[4] = {"English", "English", "English", "English"};
        for (size_t i = 0; i < spec.languages.size() && i < 4; ++i) languages[i] = spec.languages[i];
        data.SetAttrLanguages(languages[0], languages[1], languages[2], languages[3]);
    }
    for (const DocLesson& lesson : spec.lessons) {
        CLesson* l = data.NewLesson();
        l->SetName(lesson.name, false);
        for (const DocEntry& entry : lesson.entries) {
            // Each entry is created on the stack of its lesson at its level and inserted there;
            // attributes past the fourth are ignored.
            auto* e = new CEntry(l->GetStack(entry.level), 0, 0);
            for (size_t i = 0; i < entry.attributes.size() && i < 4; ++i) e->SetAttr(int(i), entry.attributes[i]);
            l->GetStack(entry.level)->InsertEntry(e, true);
        }
    }
    // Default skills and the extra setup in also are applied after all lessons exist, so also sees
    // the complete content before the save.
    if (spec.defaultSkills) data.CreateDefaultSkills();
    if (spec.also) spec.also(data);
    ASSERT_TRUE(SaveDocument(data, path)) << path;
    data.SetDocument(nullptr);
}

}  // namespace gui
