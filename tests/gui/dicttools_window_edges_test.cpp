// The dictionary window at its edges, with real keys (XTest) under the window
// manager: the Tab order of the filter panel, the setup question that F6
// asks, and the windows it opens ("Please wait...", the Print dialog) shown
// over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"
#include "widgets/WaitDialog.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/dict/" + name; }

// Whether the keyboard focus is in the window (or one of its parts).
class DictEdges : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetDictSetupState();
        ClearKanjiCache();
        CEdictDictionary::ForgetIndexWarnings();
    }
    void TearDown() override {
        for (int key : {WXK_SHIFT, WXK_CONTROL, WXK_ALT}) wxUIActionSimulator().KeyUp(key);
        SetDictionarySetupRunner(nullptr);
        ClearKanjiCache();
        ShellTest::TearDown();
        ResetDictSetupState();
    }
    // The program with a Japanese dictionary and KANJIDIC, Japanese current.
    void StartWithDictionary() {
        profile->WriteString(kDictFilesSection, kKanjidicValue, Fixture("small.kanjidic"));
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
        profile->WriteString(kDictFilesSection, "Edict1", "+|t|" + Fixture("small.euc.edict") + "||18||0");
        ASSERT_TRUE(Start());
        MakeJapaneseCurrent();
    }
    void MakeJapaneseCurrent() { ASSERT_TRUE(MakeLanguageCurrent("Japanese")); }
    CDocumentDictHost& Host() {
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        EXPECT_NE(host, nullptr);
        return *host;
    }
    CListCreator* Dict() { return Host().GetListCreator(); }
    // The dictionary window shown with the rows of "eat", placed by the
    // window manager and holding the keys.
    CListCreator* ShowWithRows() {
        GetLanguageTools()->ShowDictionary("eat");
        CListCreator* dict = Dict();
        if (!Within([&] { return dict->IsShown() && dict->GetResultList()->GetItemCount() > 0; }, 3000, "rows"))
            return nullptr;
        if (!KnownState(dict)) return nullptr;
        return dict;
    }
};

// ---- the filter panel's Tab order ---------------------------------------------

// Tab walks the filter panel as it stands on the screen: each "Apply" right
// after its own field, the check boxes of each group after its "Apply"; Shift+Tab walks it
// back. The same on the panel's second showing.
TEST_F(DictEdges, TheFilterPanelTabOrderFollowsTheScreen) {
    StartWithDictionary();
    CListCreator* dict = ShowWithRows();
    ASSERT_NE(dict, nullptr);
    // Every field enabled: match mode "position" and a kanji restriction,
    // chosen as their lists send them.
    auto choose = [&](int id, int item) {
        auto* box = static_cast<wxChoice*>(dict->FindWindow(id));
        box->SetSelection(item);
        wxCommandEvent e(wxEVT_CHOICE, id);
        e.SetEventObject(box);
        e.SetInt(item);
        box->GetEventHandler()->ProcessEvent(e);
    };
    // By groups, as they stand: the match fields, their "Apply" and the word
    // classes under them column by column; then the kanji fields, their
    // "Apply" and the script boxes under them.
    const std::vector<int> order = {
        CListCreator::kMatchModeId,   CListCreator::kPositionId,   CListCreator::kApplyMatchId,
        CListCreator::kCompoundsId,   CListCreator::kVerbsId,      CListCreator::kAdjectivesId,
        CListCreator::kOthersId,      CListCreator::kRestrictionId, CListCreator::kRangeFromId,
        CListCreator::kRangeToId,     CListCreator::kApplyRangeId, CListCreator::kKanjiHiraganaId,
        CListCreator::kNoKatakanaId};
    auto name = [&](wxWindow* w) {
        for (wxWindow* p = w; p && p != dict; p = p->GetParent())
            if (p->GetId() >= 1000 && p->GetId() < 2000) return std::to_string(p->GetId());
        return Describe(w);
    };
    // The control holding the toolkit's focus (a drop-down list's focus is
    // on a part of it that wx does not know).
    static auto getFocus = FindToolkitFunction<void* (*)(void*)>("gtk_window_get_focus");
    static auto isAncestor = FindToolkitFunction<int (*)(void*, void*)>("gtk_widget_is_ancestor");
    ASSERT_TRUE(getFocus && isAncestor);
    auto focusedId = [&] {
        void* focus = getFocus(dict->GetHandle());
        if (!focus) return 0;
        for (int id : order) {
            void* control = dict->FindWindow(id)->GetHandle();
            if (focus == control || isAncestor(focus, control)) return id;
        }
        return -1;
    };
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        RealKey('f', wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return dict->IsFilterPanelShown(); }, 2000, "panel shown"));
        wxWindow* first = dict->FindWindow(CListCreator::kMatchModeId);
        ASSERT_TRUE(Within([&] { return first->IsShownOnScreen(); }, 2000, "panel on screen"));
        choose(CListCreator::kMatchModeId, 4);
        choose(CListCreator::kRestrictionId, 1);
        ASSERT_TRUE(Within([&] { return !dict->Model().IsFiltering(); }, 3000, "filtered"));
        ASSERT_TRUE(dict->FindWindow(CListCreator::kPositionId)->IsEnabled());
        ASSERT_TRUE(dict->FindWindow(CListCreator::kRangeFromId)->IsEnabled());
        // From the match mode box, forward and back with real keys.
        first->SetFocus();
        ASSERT_TRUE(Within([&] { return focusedId() == CListCreator::kMatchModeId; }, 2000, "match mode focused"));
        for (size_t i = 1; i < order.size(); ++i) {
            RealKey(WXK_TAB);
            EXPECT_TRUE(Within([&] { return focusedId() == order[i]; }, 2000, "Tab to " + std::to_string(order[i])))
                << "after " << order[i - 1] << " the focus is on " << focusedId() << " " << name(wxWindow::FindFocus());
        }
        for (size_t i = order.size() - 1; i-- > 0;) {
            RealKey(WXK_TAB, wxMOD_SHIFT);
            EXPECT_TRUE(
                Within([&] { return focusedId() == order[i]; }, 2000, "Shift+Tab to " + std::to_string(order[i])))
                << "before " << order[i + 1] << " the focus is on " << focusedId() << " " << name(wxWindow::FindFocus());
        }
        RealKey('f', wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return !dict->IsFilterPanelShown(); }, 2000, "panel hidden"));
        // Hiding the panel filters the rows again behind the progress window,
        // which takes the keyboard while it is there: the next key is the
        // user's once that window is gone and the dictionary window has the
        // keys again.
        ASSERT_TRUE(Within(
            [&] { return !dict->Model().IsFiltering() && !FindTopLevel("Please wait...") && dict->IsActive(); }, 3000,
            "rows filtered and the keys back"));
        ASSERT_TRUE(KeysReachFocusedControl("after hiding the panel"));
    }
}

// The re-filtering's progress window as it is when the rows are few: shown
// and gone again before the window manager gave it the keys, so that the
// dictionary window stays active throughout and no activation puts its
// keys anywhere; or gone before it was even mapped (the window manager had
// no chance to activate it); or no window at all (a re-filtering that shows
// none).
enum class RefilterWindow { None, Unmapped, Shown };
class GoneBeforeActivation : public IProgress {
public:
    explicit GoneBeforeActivation(RefilterWindow window) {
        if (window != RefilterWindow::None) window_.Create(window == RefilterWindow::Shown);
    }
    ~GoneBeforeActivation() override { window_.Cancel(); }
    void SetRange(long long) override {}
    bool Step(long long) override { return true; }
    bool Stopped() const override { return false; }

private:
    CWaitDialog window_;
};
class GoneBeforeActivationFactory : public IProgressFactory {
public:
    std::unique_ptr<IProgress> Create(const std::string&) override {
        ++windows;
        return std::make_unique<GoneBeforeActivation>(window);
    }
    int windows = 0;
    RefilterWindow window = RefilterWindow::Shown;
};

// Ctrl+F hides the panel with the keys in any of its controls: the drop-down
// list, a field its reset disables, a check box. The rows then have the keys:
// a real key reaches them once the re-filtering is done, where it showed no
// window (the hiding itself gives them the keys) and where its progress
// window went before the window manager activated it. Twice each.
TEST_F(DictEdges, HidingTheFilterPanelGivesTheRowsTheKeys) {
    StartWithDictionary();
    CListCreator* dict = ShowWithRows();
    ASSERT_NE(dict, nullptr);
    ScopedProgressFactory<GoneBeforeActivationFactory> progress;
    // The control, reached as the user does: from the one named next with
    // Shift+Tab (0: put there directly).
    struct Case {
        const char* what;
        int control;
        int from;
    };
    const Case cases[] = {{"match mode drop-down", CListCreator::kMatchModeId, CListCreator::kPositionId},
                          {"position field", CListCreator::kPositionId, 0},
                          {"range field", CListCreator::kRangeFromId, 0},
                          {"check box", CListCreator::kVerbsId, 0}};
    const struct {
        const char* what;
        RefilterWindow window;
    } refilterings[] = {{"no progress window", RefilterWindow::None},
                        {"progress window gone before activation", RefilterWindow::Shown}};
    for (const auto& refiltering : refilterings) {
        progress->window = refiltering.window;
        for (int round = 1; round <= 2; ++round) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(refiltering.what) + ", " + c.what + ", round " + std::to_string(round));
                ASSERT_TRUE(KnownState(dict));
                RealKey('f', wxMOD_CONTROL);
                ASSERT_TRUE(Within([&] { return dict->IsFilterPanelShown(); }, 2000, "panel shown"));
                wxWindow* control = dict->FindWindow(c.control);
                ASSERT_TRUE(Within([&] { return control->IsShownOnScreen(); }, 2000, "panel on screen"));
                // Match mode "position" and a kanji restriction enable the
                // fields (the panel's reset disables them again).
                dict->Model().Filters().matchMode = 4;
                dict->Model().Filters().matchPosition = 1;
                dict->Model().SelectRestriction(1);
                ASSERT_TRUE(control->IsEnabled());
                if (c.from) {
                    wxWindow* from = dict->FindWindow(c.from);
                    from->SetFocus();
                    ASSERT_TRUE(Within([&] { return FocusedControlIn(dict) == from; }, 2000, "next control focused"));
                    RealKey(WXK_TAB, wxMOD_SHIFT);
                } else {
                    control->SetFocus();
                }
                ASSERT_TRUE(Within([&] { return FocusedControlIn(dict) == control; }, 2000, "control focused"))
                    << Describe(FocusedControlIn(dict));
                const int before = progress->windows;
                RealKey('f', wxMOD_CONTROL);
                ASSERT_TRUE(Within([&] { return !dict->IsFilterPanelShown(); }, 2000, "panel hidden"));
                ASSERT_TRUE(Within([&] { return !dict->Model().IsFiltering() && !FindTopLevel("Please wait..."); },
                                   3000, "rows filtered"));
                EXPECT_GT(progress->windows, before);
                ASSERT_TRUE(dict->IsActive());
                EXPECT_TRUE(KeysReachFocusedControl("after hiding the panel"));
                wxWindow* focused = FocusedControlIn(dict);
                EXPECT_TRUE(focused && HasFocusIn(dict->ShownList())) << Describe(focused);
            }
        }
    }
}

// A match shortcut (Ctrl+E, Ctrl+N) pressed in the match mode drop-down
// filters the rows again: the shortcut disables the position field the keys
// came from, the work disables the drop-down that has them (whose keys wx
// does not follow), and its progress window goes before the window manager
// activated it (never mapped at all, or shown and gone at once). The
// progress window gives the keys back as it goes: a real key reaches the
// focused control of the dictionary window. Twice each.
TEST_F(DictEdges, AMatchShortcutInTheDropDownLeavesTheKeysInTheWindow) {
    StartWithDictionary();
    CListCreator* dict = ShowWithRows();
    ASSERT_NE(dict, nullptr);
    ScopedProgressFactory<GoneBeforeActivationFactory> progress;
    wxWindow* dropDown = dict->FindWindow(CListCreator::kMatchModeId);
    wxWindow* position = dict->FindWindow(CListCreator::kPositionId);
    const struct {
        const char* what;
        int key, mode;
        RefilterWindow window;
    } rows[] = {{"Ctrl+E, progress window never mapped", 'e', 1, RefilterWindow::Unmapped},
                {"Ctrl+N, progress window never mapped", 'n', 0, RefilterWindow::Unmapped},
                {"Ctrl+E, progress window shown", 'e', 1, RefilterWindow::Shown},
                {"Ctrl+N, progress window shown", 'n', 0, RefilterWindow::Shown}};
    for (int round = 1; round <= 2; ++round) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", round " + std::to_string(round));
            progress->window = row.window;
            ASSERT_TRUE(KnownState(dict));
            if (!dict->IsFilterPanelShown()) RealKey('f', wxMOD_CONTROL);
            ASSERT_TRUE(Within([&] { return dict->IsFilterPanelShown() && dropDown->IsShownOnScreen(); }, 2000,
                               "panel shown"));
            // Match mode "position" enables its field; Shift+Tab from there
            // puts the keys in the drop-down.
            dict->Model().Filters().matchMode = 4;
            dict->Model().Filters().matchPosition = 1;
            dict->Model().SelectRestriction(0);
            ASSERT_TRUE(position->IsEnabled());
            position->SetFocus();
            ASSERT_TRUE(Within([&] { return FocusedControlIn(dict) == position; }, 2000, "position field focused"));
            RealKey(WXK_TAB, wxMOD_SHIFT);
            ASSERT_TRUE(Within([&] { return FocusedControlIn(dict) == dropDown; }, 2000, "drop-down focused"))
                << Describe(FocusedControlIn(dict));
            const int before = progress->windows;
            RealKey(row.key, wxMOD_CONTROL);
            ASSERT_TRUE(Within([&] { return progress->windows > before && !dict->Model().IsFiltering() &&
                                            dict->Model().Filters().matchMode == row.mode; },
                               3000, "rows filtered"));
            ASSERT_TRUE(Within([&] { return !FindTopLevel("Please wait..."); }, 3000, "progress window gone"));
            ASSERT_TRUE(dict->IsActive());
            EXPECT_TRUE(KeysReachFocusedControl("after the shortcut"));
        }
    }
}

// ---- the setup question ----------------------------------------------------------

// The "Dictionary Configuration" boxes, each one counted as it opens.
class QuestionCount : public wxModalDialogHook {
public:
    QuestionCount() { Register(); }
    ~QuestionCount() override { Unregister(); }
    int questions = 0;  // boxes shown
    int most = 0;       // the most of them open at once
    int open = 0;

protected:
    // (A box's modal run may tell its start twice, nested.)
    int Enter(wxDialog* d) override {
        if (d->GetTitle() == "Dictionary Configuration" && depth_[d]++ == 0) {
            ++questions;
            most = std::max(most, ++open);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override {
        auto it = depth_.find(d);
        if (it == depth_.end() || --it->second > 0) return;
        depth_.erase(it);
        --open;
    }

private:
    std::map<wxDialog*, int> depth_;
};

// Fresh settings: F6 on a word (the dictionary window opens and searches it)
// asks "Dictionary Configuration" once, not once for the window's first
// showing and once more for the search. After No, the next search asks again
// (once); after Yes and a completed setup, nothing asks any more and the
// search finds its rows.
TEST_F(DictEdges, F6AsksTheSetupQuestionOnce) {
    ASSERT_TRUE(Start());
    MakeJapaneseCurrent();
    int setups = 0;
    SetDictionarySetupRunner(SetupFollowedByItsLanguage([&](wxWindow*, const std::string&) {
        ++setups;
        CDictFileSettings s;
        s.title = "Japanese <-> English";
        s.textPath = Fixture("small.euc.edict");
        s.language = "Japanese";
        s.useIndex = false;
        s.active = 1;
        WriteDictFileSettings(0, s);
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
        return true;
    }));
    ScopedUi<WxUi> real;
    QuestionCount boxes;
    // F6 on a cell holding the word; the question, when it comes, answered
    // with a real key (0: no question).
    auto f6 = [&](const char* word, int key) {
        gui::BoxSeen question;
        std::vector<gui::UserStep> steps;
        if (key) steps = {gui::AnswerBox("Dictionary Configuration", key, question), gui::BoxGone(question)};
        steps.push_back({"F6 done", [&] { return boxes.open == 0 && Dict() && Dict()->IsShown(); }});
        gui::ModalSteps answer(steps, 8000);
        GetLanguageTools()->ShowDictionary(word);
        ASSERT_TRUE(answer.AllDone(8000));
        // Whatever was to follow has come once a real key went through.
        ASSERT_TRUE(KnownState(Dict()));
        ASSERT_TRUE(KeysReachFocusedControl("after the question"));
    };
    f6("eat", WXK_ESCAPE);
    EXPECT_EQ(boxes.questions, 1);
    EXPECT_EQ(boxes.most, 1);
    // Escape hides the window; the second F6 searches again and asks again.
    RealKey(WXK_ESCAPE);
    ASSERT_TRUE(Within([&] { return !Dict()->IsShown(); }, 2000, "hidden"));
    f6("water", WXK_ESCAPE);
    EXPECT_EQ(boxes.questions, 2);
    EXPECT_EQ(boxes.most, 1);
    EXPECT_EQ(setups, 0);
    // Yes: the setup runs and completes.
    RealKey(WXK_ESCAPE);
    ASSERT_TRUE(Within([&] { return !Dict()->IsShown(); }, 2000, "hidden"));
    f6("eat", WXK_RETURN);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(boxes.questions, 3);
    EXPECT_EQ(boxes.most, 1);
    for (const char* word : {"eat", "rice", "camera"}) {
        RealKey(WXK_ESCAPE);
        ASSERT_TRUE(Within([&] { return !Dict()->IsShown(); }, 2000, "hidden"));
        f6(word, 0);
        EXPECT_GT(Dict()->GetResultList()->GetItemCount(), 0) << word;
    }
    EXPECT_EQ(boxes.questions, 3);
    EXPECT_EQ(setups, 1);
}

// ---- the windows it opens ------------------------------------------------------

// "Please wait..." of a search (its progress window) belongs to the dictionary
// window and stands centred on it, whichever of its controls has the focus:
// the query field in the window's top-left corner or the rows. Twice each.
TEST_F(DictEdges, PleaseWaitIsCentredOnTheDictionaryWindow) {
    StartWithDictionary();
    CListCreator* dict = ShowWithRows();
    ASSERT_NE(dict, nullptr);
    // A window larger than the progress window, away from the screen's centre.
    dict->SetSize(60, 60, 900, 600);
    ASSERT_TRUE(gui::WaitUntilPlaced(dict));
    const std::vector<std::pair<const char*, wxWindow*>> focus = {
        {"query field", dict->GetQueryField()}, {"rows", dict->GetResultList()}};
    for (int round = 1; round <= 2; ++round) {
        for (const auto& [what, control] : focus) {
            SCOPED_TRACE(std::string(what) + ", round " + std::to_string(round));
            // The focus put there by a click, as the user does.
            wxUIActionSimulator sim;
            wxWindow* at = control == dict->GetResultList() ? dict->GetRowsWindow() : control;
            sim.MouseMove(at->GetScreenRect().GetPosition() + wxPoint(40, 12));
            Pump(20);
            sim.MouseClick();
            ASSERT_TRUE(Within([&] { return dict->IsActive() && HasFocusIn(control); }, 2000, "focus"))
                << Describe(wxWindow::FindFocus());
            // What a search does as it starts.
            CWaitDialog waiting;
            waiting.Create(true);
            wxWindow* wait = waiting.GetWindow();
            ASSERT_NE(wait, nullptr);
            // Owned by the focused control (so that the keys stay with it
            // once the window is gone), which is in the dictionary window.
            ASSERT_NE(wait->GetParent(), nullptr);
            EXPECT_EQ(wxGetTopLevelParent(wait->GetParent()), dict) << Describe(wait->GetParent());
            EXPECT_EQ(gui::TransientParent(wait->GetHandle()), dict->GetHandle());
            const wxRect outer = dict->GetScreenRect();
            // Placed by the window manager: its place stays over a few looks.
            gui::Placed placed;
            placed.looks = 4;
            placed.active = false;
            ASSERT_TRUE(gui::WaitUntilPlaced(wait, placed));
            const wxRect r = wait->GetScreenRect();
            const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
            const wxPoint want(outer.x + outer.width / 2, outer.y + outer.height / 2);
            EXPECT_LE(std::abs(centre.x - want.x), 40) << "centre " << centre.x << "," << centre.y << " window "
                                                        << want.x << "," << want.y;
            EXPECT_LE(std::abs(centre.y - want.y), 40) << "centre " << centre.x << "," << centre.y << " window "
                                                        << want.x << "," << want.y;
            waiting.Cancel();
            ASSERT_TRUE(Within([&] { return gui::NativeWindowsTitled("Please wait...").empty(); }, 2000,
                               "progress window gone"));
        }
    }
}

// The Print dialog of the dictionary window's result commands is transient
// for the dictionary window (it stays above it and opens over it), also the
// second time; Escape closes it and the window has the keys again.
TEST_F(DictEdges, ThePrintDialogBelongsToTheDictionaryWindow) {
    StartWithDictionary();
    ScopedUi<WxUi> real;
    CListCreator* dict = ShowWithRows();
    ASSERT_NE(dict, nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(KnownState(dict));
        void* owner = nullptr;
        // The menu, once shown and still over a few looks, gets Down and
        // Return; the Print dialog, once it has the keys, is looked at and
        // gets Escape.
        int looks = 0;
        gui::ModalSteps steps({{"the Print menu shown",
                                [&] {
                                    looks = gui::PopupShown() ? looks + 1 : 0;
                                    if (looks < 3) return false;
                                    wxUIActionSimulator sim;
                                    sim.Char(WXK_DOWN);
                                    sim.Char(WXK_RETURN);
                                    return true;
                                }},
                               gui::OnNative("the Print dialog", gui::NativeTitled("Print"),
                                             [&](const gui::NativeWindow& print) {
                                                 owner = print.transientFor;
                                                 wxUIActionSimulator().Char(WXK_ESCAPE);
                                             })});
        // The toolbar's Print button clicked, its menu's first item ("Print
        // selection as list") chosen with Down and Return.
        const wxRect tool = dict->ToolRect(CListCreator::kPrintButton);
        ASSERT_FALSE(tool.IsEmpty());
        wxUIActionSimulator sim;
        sim.MouseMove(tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2));
        Pump(20);
        sim.MouseClick();
        ASSERT_TRUE(steps.AllDone(10000));
        ASSERT_TRUE(Within([&] { return gui::NativeWindowsTitled("Print").empty(); }, 5000, "Print dialog closed"));
        EXPECT_EQ(owner, dict->GetHandle()) << "the Print dialog is transient for another window";
        EXPECT_TRUE(Within([&] { return dict->IsActive(); }, 3000, "dictionary window active again"));
    }
}

}  // namespace
