// A tool key in a field of another window (F6 the dictionary, F7 the kanji
// selection, F8 the kanji information, F9 the Textpad), with real keys under
// the window manager: the tool window becomes the active window and takes
// the keys, whether its search found something or not, and the next typed
// key never reaches the field the search came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lessonview/LessonView.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ToolTextsFixture.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }

bool Within(wxWindow* w, wxWindow* top) { return w && top && wxGetTopLevelParent(w) == top; }

// A tool key on a text, and the tool window it shows.
struct ToolKeyCase {
    const char* what;
    int key;
    int tool;
    const char* text;
};

const ToolKeyCase kToolKeys[] = {
    {"F6 without hits", WXK_F6, ListCreator, "zzqx"},
    {"F6 with hits", WXK_F6, ListCreator, "rice"},
    {"F7", WXK_F7, KanjiSelection, "なか"},
    {"F8", WXK_F8, KanjiInfo, "中"},
};

class ToolWindowFront : public ToolTextsTest {
protected:
    void SetUp() override {
        ToolTextsTest::SetUp();
        ASSERT_TRUE(Start());
    }
    void HideTools() {
        for (int tool : {ListCreator, KanjiSelection, KanjiInfo, Textpad})
            if (CToolbarDialog* w = Host().FindWindow(tool)) w->Hide();
    }
    // The tool window is the active window, its work done, and a key typed
    // lands in it: for the dictionary in its result list, also when empty.
    ::testing::AssertionResult ToolHasTheKeys(int tool, const std::string& step) {
        CToolbarDialog* w = Host().FindWindow(tool);
        if (!w) return ::testing::AssertionFailure() << step << ": no tool window";
        auto* dict = tool == ListCreator ? Host().GetListCreator() : nullptr;
        if (!::Within([&] { return w->IsShown() && w->IsActive() && !(dict && dict->Model().IsBusy()); }, 5000,
                      step + ": the tool window active"))
            return ::testing::AssertionFailure() << step << ": the tool window is not the active window; active: "
                                                 << Describe(ActiveTopLevel());
        if (dict && !::Within([&] { return dict->GetResultList()->HasFocus() ||
                                           dict->GetResultList()->IsDescendant(wxWindow::FindFocus()); },
                              3000, step + ": the result list focused"))
            return ::testing::AssertionFailure() << step << ": the result list has not the keys: "
                                                 << Describe(wxWindow::FindFocus());
        wxWindow* got = SentinelKey();
        if (!Within(got, w)) return ::testing::AssertionFailure() << step << ": a typed key went to " << Describe(got);
        return ::testing::AssertionSuccess();
    }
    CLessonPane* OpenLessons() {
        const std::string path = dir.File("lessons.mrm");
        gui::DocLesson one{"one", {{2, {Sjis("米"), Sjis("こめ"), "rice"}}}};
        gui::DocLesson two{"two", {{2, {Sjis("食う"), Sjis("くう"), "eat"}}}};
        gui::WriteDoc(path, {{"Japanese", "Japanese"}, {one, two}, true, {}});
        if (HasFatalFailure() || !App().GetDocManager()->OpenDocumentFile(path) || !MakeLanguageCurrent("Japanese"))
            return nullptr;
        return gui::ActiveLessonPane();
    }
    // A click on a lesson's title, a second one on it starts the rename.
    CInPlaceEdit* StartRename(CLessonPane* pane, int row) {
        if (!KnownState(Main())) return nullptr;
        wxUIActionSimulator sim;
        sim.MouseMove(pane->ClientToScreen(pane->ClientPointOf(row, 0)));
        Pump(20);
        sim.MouseClick();
        WaitOutDoubleClick();
        sim.MouseClick();
        if (!::Within([&] { return pane->GetRenameEdit() && pane->GetRenameEdit()->IsEditing() &&
                                   Main()->IsActive(); },
                      3000, "the rename field"))
            return nullptr;
        return pane->GetRenameEdit();
    }
};

}  // namespace

// In the Textpad, the text selected and a tool key: the tool window is the
// active one with the keys, the next key does not replace the Textpad's
// text. Twice for each key, back in the Textpad in between.
TEST_F(ToolWindowFront, TheTextpadsToolKeysGiveTheToolWindowTheKeys) {
    Host().ShowTool(Textpad, true);
    CTextpadDialog* pad = Host().GetTextpadDialog();
    ASSERT_NE(pad, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    for (const ToolKeyCase& c : kToolKeys) {
        for (int time = 1; time <= 2; ++time) {
            const std::string step = std::string(c.what) + ", time " + std::to_string(time);
            SCOPED_TRACE(step);
            HideTools();
            Host().ShowTool(Textpad, true);
            ASSERT_TRUE(KnownState(pad));
            gui::ClickOn(edit);
            ASSERT_TRUE(::Within([&] { return pad->IsActive() && Within(wxWindow::FindFocus(), pad); }, 3000,
                                 "the Textpad's field"));
            edit->SetText(Sjis(c.text));
            RealKey('A', wxMOD_CONTROL);
            ASSERT_TRUE(::Within([&] { return edit->GetSelText() == Sjis(c.text); }, 2000, "the text selected"));
            RealKey(c.key);
            EXPECT_TRUE(ToolHasTheKeys(c.tool, step));
            RealKey('K');
            EXPECT_EQ(edit->GetText(), Sjis(c.text)) << "a typed key reached the Textpad";
        }
    }
    HideTools();
}

// In a lesson's rename field: F6 on a typed name without hits, F7 with
// nothing selected, F8 and F9 on the whole name: the tool window is the active one
// with the keys (the rename ends as it takes them). On both lessons.
TEST_F(ToolWindowFront, TheRenameFieldsToolKeysGiveTheToolWindowTheKeys) {
    CLessonPane* pane = OpenLessons();
    ASSERT_NE(pane, nullptr);
    struct RenameCase {
        const char* what;
        int key;
        int tool;
        bool typed;      // "zzqx" typed over the name first
        bool selectAll;  // else End: nothing selected
    };
    const RenameCase cases[] = {
        {"F6", WXK_F6, ListCreator, true, true},
        {"F7", WXK_F7, KanjiSelection, true, false},
        {"F8", WXK_F8, KanjiInfo, false, true},
        {"F9", WXK_F9, Textpad, false, true},
    };
    for (const RenameCase& c : cases) {
        for (int row = 0; row < 2; ++row) {
            const std::string step = std::string(c.what) + ", lesson " + std::to_string(row + 1);
            SCOPED_TRACE(step);
            HideTools();
            CInPlaceEdit* field = StartRename(pane, row);
            ASSERT_NE(field, nullptr);
            if (c.typed) wxUIActionSimulator().Text("zzqx");
            RealKey(c.selectAll ? 'A' : WXK_END, c.selectAll ? wxMOD_CONTROL : 0);
            RealKey(c.key);
            EXPECT_TRUE(ToolHasTheKeys(c.tool, step));
        }
    }
    HideTools();
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

// The List Import Wizard's source text selected and a tool key: the tool
// window (owned by no window) is usable beside the running wizard: it is
// the active window with the keys, and the source text stays. Each key
// twice, back in the wizard in between.
TEST_F(ToolWindowFront, TheImportWizardsSourceGivesTheToolWindowTheKeys) {
    ASSERT_NE(OpenLessons(), nullptr);
    CImportWizard* wizard = nullptr;
    std::vector<gui::UserStep> steps = {{"the wizard", [&] {
                                             wizard = gui::ShownModal<CImportWizard>();
                                             return wizard && wizard->IsActive();
                                         }}};
    std::vector<std::string> failures;
    for (const ToolKeyCase& c : kToolKeys) {
        for (int time = 1; time <= 2; ++time) {
            const std::string step = std::string(c.what) + ", time " + std::to_string(time);
            const std::vector<gui::UserStep> round = {
                {step + ": the source selected",
                 [&, c] {
                     HideTools();
                     wizard->Raise();
                     if (!wizard->IsActive()) return false;
                     CStrategyEdit* edit = wizard->SourcePage()->GetEdit();
                     gui::ClickOn(edit);
                     if (!::Within([&] { return Within(wxWindow::FindFocus(), wizard); }, 2000, "the source's keys"))
                         return false;
                     edit->SetText(Sjis(c.text));
                     RealKey('A', wxMOD_CONTROL);
                     return edit->GetSelText() == Sjis(c.text);
                 }},
                {step + ": the tool key",
                 [&, c, step] {
                     RealKey(c.key);
                     if (::testing::AssertionResult r = ToolHasTheKeys(c.tool, step); !r) failures.push_back(r.message());
                     RealKey('K');
                     if (wizard->SourcePage()->GetEdit()->GetText() != Sjis(c.text))
                         failures.push_back(step + ": a typed key reached the source");
                     return true;
                 }},
            };
            steps.insert(steps.end(), round.begin(), round.end());
        }
    }
    steps.push_back({"closed", [&] {
                         HideTools();
                         wizard->EndModal(wxID_CANCEL);
                         return true;
                     }});
    gui::ModalSteps run(steps, 60000);
    wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
    Main()->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
    for (const std::string& f : failures) ADD_FAILURE() << f;
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}
