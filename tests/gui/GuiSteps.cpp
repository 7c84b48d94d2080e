#include "tests/gui/GuiSteps.h"

#include <cstdlib>

#include <wx/dialog.h>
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
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"

namespace gui {

// ---- steps while modal windows run ------------------------------------------

ModalSteps::ModalSteps(std::vector<Step> steps, int ms, std::function<void()> atEnd)
    : steps_(std::move(steps)), atEnd_(std::move(atEnd)), end_(wxGetLocalTimeMillis() + ms) {
    Start(40);
}

ModalSteps::~ModalSteps() { Stop(); }

void ModalSteps::GiveUp() {
    stuck_ = steps_[next_].what;
    shot_ = SaveScreenshot("stuck at " + stuck_);
    next_ = steps_.size();
    if (atEnd_ && !ended_) atEnd_();
    ended_ = true;
    EndModalDialogs();
}

void ModalSteps::Notify() {
    if (next_ >= steps_.size()) return;
    if (busy_) {
        // A step caught in a nested loop: that loop ends too.
        if (wxGetLocalTimeMillis() > end_ && stuck_.empty()) GiveUp();
        return;
    }
    busy_ = true;
    const size_t step = next_;
    if (steps_[step].run() && next_ == step) ++next_;
    if (next_ < steps_.size() && wxGetLocalTimeMillis() > end_) GiveUp();
    if (next_ >= steps_.size() && atEnd_ && !ended_) {
        ended_ = true;
        atEnd_();
    }
    busy_ = false;
}

bool ModalSteps::Done() const { return next_ >= steps_.size() && stuck_.empty(); }

::testing::AssertionResult ModalSteps::AllDone(int ms) {
    WaitFor([&] { return next_ >= steps_.size(); }, ms);
    if (Done()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "stuck at: " << (stuck_.empty() ? steps_[next_].what : stuck_)
                                         << " (screenshot: " << (shot_.empty() ? SaveScreenshot("steps") : shot_)
                                         << ")";
}

wxDialog* ModalTitled(const wxString& title) {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->IsModal() && d->GetTitle() == title)
            return d;
    return nullptr;
}

UserStep OnModal(std::string what, std::function<bool(wxDialog*)> is, std::function<void(wxDialog*)> action,
                 bool* shown) {
    return {std::move(what), [is = std::move(is), action = std::move(action), shown] {
                wxDialog* found = nullptr;
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->IsModal() && is(d)) found = d;
                if (!found) return false;
                if (shown) *shown = true;
                if (!found->IsActive()) return false;
                wxWeakRef<wxDialog> weak(found);
                action(found);
                if (weak && weak->IsModal() && ::testing::Test::HasFatalFailure()) weak->EndModal(wxID_CANCEL);
                return true;
            }};
}

UserStep KeyToModal(int key, int modifiers, bool* shown) {
    return OnModal("a real key to the dialog", [](wxDialog*) { return true; },
                   [key, modifiers](wxDialog*) { wxUIActionSimulator().Char(key, modifiers); }, shown);
}

::testing::AssertionResult RunModalSteps(wxDialog& dialog, std::vector<UserStep> steps, int ms) {
    // The last step ends the dialog, as cancelled.
    wxWeakRef<wxDialog> weak(&dialog);
    steps.push_back({"the dialog ends", [weak] {
                         if (weak && weak->IsModal()) weak->EndModal(wxID_CANCEL);
                         return true;
                     }});
    ModalSteps run(std::move(steps), ms);
    dialog.ShowModal();
    return run.AllDone(0);
}

::testing::AssertionResult RunModalSteps(wxDialog& dialog, const std::vector<std::function<bool()>>& steps, int ms) {
    std::vector<UserStep> named;
    for (const auto& s : steps) named.push_back({"step " + std::to_string(named.size() + 1), s});
    return RunModalSteps(dialog, std::move(named), ms);
}

UserStep AnswerBox(const wxString& title, int key, BoxSeen& seen, int modifiers) {
    return {"box " + std::string(title.utf8_str()), [title, key, modifiers, &seen] {
                wxDialog* box = ModalTitled(title);
                if (!box) return false;
                seen.shown = true;
                seen.owner = box->GetParent() ? wxGetTopLevelParent(box->GetParent()) : nullptr;
                seen.ownerName = Describe(seen.owner);
                if (!box->IsActive()) return false;
                seen.active = true;
                wxUIActionSimulator().Char(key, modifiers);
                return true;
            }};
}

void ClickOn(wxWindow* w) {
    if (!w) {
        ADD_FAILURE() << "no control to click";
        return;
    }
    wxUIActionSimulator sim;
    const wxRect r = w->GetScreenRect();
    sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    sim.MouseClick();
}

// ---- placement --------------------------------------------------------------

::testing::AssertionResult WaitUntilPlaced(wxWindow* window, const Placed& when) {
    wxRect last;
    int steady = 0;
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    const bool placed = WaitFor([&] {
        const wxRect now = window->GetScreenRect();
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
    auto* view = doc ? dynamic_cast<CMemoraView*>(doc->GetFirstView()) : nullptr;
    return view ? view->GetLessonView()->GetPane() : nullptr;
}

void ClickStack(CLessonPane* pane, size_t lesson, int level, int button) {
    ASSERT_NE(pane, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(pane->ClientToScreen(pane->ClientPointOf(int(lesson), level)));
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
    if (level < 0) return;
    CDocumentData& data = *ActiveDocument()->GetDocData();
    CLesson* first = data.GetLessons().at(0);
    CLesson* second = data.GetLessons().at(1);
    CStack* current = data.GetCurrentStack();
    if (level == 0 && current && current->GetLesson() == first) level = current->GetLevel();
    ASSERT_TRUE(level > 0 && data.IsCurrentStack(first->GetStack(level))) << how;
    RealKey(WXK_DOWN);
    EXPECT_TRUE(Within([&] { return data.IsCurrentStack(second->GetStack(level)); }, 2000, how + ": Down"))
        << "focus: " << Describe(wxWindow::FindFocus());
    RealKey(WXK_UP);
    EXPECT_TRUE(Within([&] { return data.IsCurrentStack(first->GetStack(level)); }, 2000, how + ": Up"));
}

// ---- the dictionaries of the tests -----------------------------------------

std::string DictFixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/dict/" + name; }

void UseTestDictionaries(IProfile& profile, const std::string& title) {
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
        std::string languages[4] = {"English", "English", "English", "English"};
        for (size_t i = 0; i < spec.languages.size() && i < 4; ++i) languages[i] = spec.languages[i];
        data.SetAttrLanguages(languages[0], languages[1], languages[2], languages[3]);
    }
    for (const DocLesson& lesson : spec.lessons) {
        CLesson* l = data.NewLesson();
        l->SetName(lesson.name, false);
        for (const DocEntry& entry : lesson.entries) {
            auto* e = new CEntry(l->GetStack(entry.level), 0, 0);
            for (size_t i = 0; i < entry.attributes.size() && i < 4; ++i) e->SetAttr(int(i), entry.attributes[i]);
            l->GetStack(entry.level)->InsertEntry(e, true);
        }
    }
    if (spec.defaultSkills) data.CreateDefaultSkills();
    if (spec.also) spec.also(data);
    ASSERT_TRUE(SaveDocument(data, path)) << path;
    data.SetDocument(nullptr);
}

}  // namespace gui
