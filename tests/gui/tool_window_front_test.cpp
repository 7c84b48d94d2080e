// A tool key in a field of another window (F6 the dictionary, F7 the kanji
// selection, F8 the kanji information, F9 the Textpad), with real keys under
// the window manager: the tool window becomes the active window and takes
// the keys, whether its search found something or not, and the next typed
// key never reaches the field the search came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "commands/StackCommands.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lessonview/LessonView.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ToolTextsFixture.h"
#include "tests/gui/TrainingEditMode.h"
#include "tests/gui/UserClicksDuringSearch.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/WaitDialog.h"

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

// The same from a field of a window other than the tools', and F9: the
// Textpad.
std::vector<ToolKeyCase> ToolKeysFromElsewhere() {
    std::vector<ToolKeyCase> all(std::begin(kToolKeys), std::end(kToolKeys));
    all.push_back({"F9", WXK_F9, Textpad, "なか"});
    return all;
}

// The two kinds of Japanese fields: drawn by the program, and the toolkit's
// own on a Japanese system.
struct FieldKind {
    const char* what;
    const char* langId;
    bool native;
};
const FieldKind kFieldKinds[] = {{"drawn field", nullptr, false}, {"native field", "1041", true}};

// The number of characters of a UTF-8 text.
long Characters(const std::string& utf8) { return long(wxString::FromUTF8(utf8).length()); }

class ToolWindowFront : public ToolTextsTest {
protected:
    void SetUp() override {
        ToolTextsTest::SetUp();
        ASSERT_TRUE(Start());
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
    // The modal dialog open() runs (the steps find it in dialog), the steps
    // taken in it, and it is closed with the tool windows hidden.
    template <class Dialog>
    void StepsInModal(std::vector<gui::UserStep> steps, Dialog*& dialog, const std::function<void()>& open) {
        steps.push_back({"closed", [&] {
                             HideTools();
                             dialog->EndModal(wxID_CANCEL);
                             return true;
                         }});
        gui::ModalSteps run(steps, 120000);
        open();
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
    }
    // The modal dialog open runs, and in it each case's tool key twice:
    // select(dialog, case, time) gives a field of the dialog the keys with
    // the case's text selected (false: not yet), untouched(dialog, case,
    // time) tells that the field's text is as select left it. After the key
    // the tool window has the keys, and a typed key does not reach the field.
    template <class Dialog>
    void ToolKeysInModal(const std::vector<ToolKeyCase>& cases, const std::function<void()>& open,
                         const std::function<bool(Dialog*, const ToolKeyCase&, int)>& select,
                         const std::function<bool(Dialog*, const ToolKeyCase&, int)>& untouched) {
        Dialog* dialog = nullptr;
        std::vector<gui::UserStep> steps = {{"the dialog", [&] {
                                                 dialog = gui::ShownModal<Dialog>();
                                                 return dialog && dialog->IsActive();
                                             }}};
        std::vector<std::string> failures;
        for (const ToolKeyCase& c : cases) {
            for (int time = 1; time <= 2; ++time) {
                const std::string step = std::string(c.what) + ", time " + std::to_string(time);
                const std::vector<gui::UserStep> round = {
                    {step + ": the text selected",
                     [&, c, time] {
                         HideTools();
                         dialog->Raise();
                         return dialog->IsActive() && select(dialog, c, time);
                     }},
                    {step + ": the tool key",
                     [&, c, time, step] {
                         RealKey(c.key);
                         if (::testing::AssertionResult r = ToolHasTheKeys(c.tool, step); !r)
                             failures.push_back(r.message());
                         RealKey('K');
                         if (!untouched(dialog, c, time)) failures.push_back(step + ": a typed key reached the field");
                         return true;
                     }},
                };
                steps.insert(steps.end(), round.begin(), round.end());
            }
        }
        StepsInModal(steps, dialog, open);
        for (const std::string& f : failures) ADD_FAILURE() << f;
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
            RealKey(c.selectAll ? int('A') : int(WXK_END), c.selectAll ? wxMOD_CONTROL : 0);
            RealKey(c.key);
            EXPECT_TRUE(ToolHasTheKeys(c.tool, step));
        }
    }
    HideTools();
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

// The List Import Wizard's source text selected and a tool key (F6 without
// and with hits, F7, F8, F9): the tool window (owned by no window) is usable
// beside the running wizard: it is the active window with the keys, and the
// source text stays. Each key twice, back in the wizard in between.
TEST_F(ToolWindowFront, TheImportWizardsSourceGivesTheToolWindowTheKeys) {
    ASSERT_NE(OpenLessons(), nullptr);
    ToolKeysInModal<CImportWizard>(
        ToolKeysFromElsewhere(),
        [&] {
            wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
            Main()->GetEventHandler()->ProcessEvent(e);
        },
        [&](CImportWizard* wizard, const ToolKeyCase& c, int) {
            CStrategyEdit* edit = wizard->SourcePage()->GetEdit();
            if (!FieldHasTheKeys(edit)) return false;
            edit->SetText(Sjis(c.text));
            RealKey('A', wxMOD_CONTROL);
            return edit->GetSelText() == Sjis(c.text);
        },
        [&](CImportWizard* wizard, const ToolKeyCase& c, int) {
            return wizard->SourcePage()->GetEdit()->GetText() == Sjis(c.text);
        });
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

// The List Import Wizard ended (Escape in its source, a click on Cancel)
// after a tool key showed a tool window and the user clicked the wizard
// again: the main window it was opened from has the keys, not the tool
// window the user worked in before. Each way twice.
TEST_F(ToolWindowFront, AfterTheImportWizardTheMainWindowHasTheKeys) {
    ASSERT_NE(OpenLessons(), nullptr);
    struct EndCase {
        const char* what;
        int key;
        int tool;
        const char* text;
        bool escape;  // else a click on Cancel
    };
    const EndCase cases[] = {
        {"F6, Escape", WXK_F6, ListCreator, "zzqx", true},
        {"F8, Cancel", WXK_F8, KanjiInfo, "中", false},
    };
    for (const EndCase& c : cases) {
        for (int time = 1; time <= 2; ++time) {
            const std::string step = std::string(c.what) + ", time " + std::to_string(time);
            SCOPED_TRACE(step);
            HideTools();
            ASSERT_TRUE(KnownState(Main()));
            CImportWizard* wizard = nullptr;
            std::string toolKeys;
            gui::ModalSteps run({{"the wizard",
                                  [&] {
                                      wizard = gui::ShownModal<CImportWizard>();
                                      return wizard && wizard->IsActive();
                                  }},
                                 {"the text selected",
                                  [&] {
                                      CStrategyEdit* edit = wizard->SourcePage()->GetEdit();
                                      if (!FieldHasTheKeys(edit)) return false;
                                      edit->SetText(Sjis(c.text));
                                      RealKey('A', wxMOD_CONTROL);
                                      return edit->GetSelText() == Sjis(c.text);
                                  }},
                                 {"the tool key",
                                  [&] {
                                      RealKey(c.key);
                                      if (::testing::AssertionResult r = ToolHasTheKeys(c.tool, step); !r)
                                          toolKeys = r.message();
                                      return true;
                                  }},
                                 {"back in the wizard",
                                  [&] { return FieldHasTheKeys(wizard->SourcePage()->GetEdit()); }},
                                 {"ended", [&] {
                                      if (c.escape)
                                          wxUIActionSimulator().Char(WXK_ESCAPE);
                                      else
                                          gui::ClickOn(wizard->FindWindow(wxID_CANCEL));
                                      return true;
                                  }}},
                                120000);
            wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
            Main()->GetEventHandler()->ProcessEvent(e);
            EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
            EXPECT_TRUE(toolKeys.empty()) << toolKeys;
            EXPECT_TRUE(::Within([&] { return Main()->IsActive(); }, 3000, "the main window active"))
                << "active: " << Describe(ActiveTopLevel());
            wxWindow* got = SentinelKey();
            EXPECT_TRUE(Within(got, Main())) << "a typed key went to " << Describe(got);
        }
    }
    HideTools();
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

// F2 on a cell of the Edit dialog, its text selected in the editor and a
// tool key (F6 without and with hits, F7, F8, F9): the tool window is the
// active one with the keys (the edit ends as it takes them), a typed key
// neither edits the cell nor opens its editor again. On two cells, each
// key twice, in the drawn and in the native field.
TEST_F(ToolWindowFront, TheCellEditorsToolKeysGiveTheToolWindowTheKeys) {
    ASSERT_NE(OpenLessons(), nullptr);
    ASSERT_TRUE(KnownState(Main()));
    CSelectable::DeselectAll();
    gui::ClickStack(gui::ActiveLessonPane(), 0, 2);
    ASSERT_TRUE(::Within([] { return GetSelectedStack() != nullptr; }, 2000, "the stack selected"));
    CStack* stack = GetSelectedStack();
    for (const FieldKind& kind : kFieldKinds) {
        SCOPED_TRACE(kind.what);
        gui::ScopedLangId system(kind.langId);
        ASSERT_TRUE(KnownState(Main()));
        // Lesson one's stack has one entry: both cells of the row are
        // Japanese (headword and reading).
        std::vector<std::string> wrongKind;
        ToolKeysInModal<CEditEntriesDlg>(
            ToolKeysFromElsewhere(), [&] { stackcmd::Edit(*stack); },
            [&](CEditEntriesDlg* dlg, const ToolKeyCase& c, int time) {
                const int col = time - 1;
                ClickGridCell(dlg->GetGrid(), 0, col);
                if (!WaitFor([&] { return dlg->GetGrid()->GetGridCursorCol() == col; }, 2000)) return false;
                RealKey(WXK_F2);
                CInPlaceEdit* editor = nullptr;
                if (!::Within([&] { return (editor = dlg->GetCellEditor()) &&
                                             (editor->HasFocus() || editor->IsDescendant(wxWindow::FindFocus())); }, 2000,
                              "the cell editor"))
                    return false;
                if (editor->IsNative() != kind.native) wrongKind.push_back(c.what);
                editor->SetText(Sjis(c.text));
                RealKey('A', wxMOD_CONTROL);
                return editor->GetSelText() == Sjis(c.text);
            },
            [&](CEditEntriesDlg* dlg, const ToolKeyCase& c, int time) {
                return !dlg->IsEditingCell() && dlg->Session().Grid().GetText(0, time - 1) == Sjis(c.text);
            });
        EXPECT_TRUE(wrongKind.empty()) << "the cell editor is not a " << kind.what << " for " << wrongKind.front();
        HideTools();
    }
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

// The pencil on in the Learn and the Test window, part of the entry's field
// selected with keys and a tool key (F6 without and with hits, F7, F8, F9):
// the tool window is the active one with the keys, a typed key does not
// reach the field. Each key twice, in the drawn and in the native field.
TEST_F(ToolWindowFront, ATrainingFieldsToolKeysGiveTheToolWindowTheKeys) {
    auto* host = dynamic_cast<CTrainingWindows*>(&GetService<ITrainingHost>());
    ASSERT_NE(host, nullptr);
    // The texts of every case, in one field.
    const std::string all = "zzqx rice なか 中";
    for (const FieldKind& kind : kFieldKinds) {
        SCOPED_TRACE(kind.what);
        gui::ScopedLangId system(kind.langId);
        for (const gui::EditingWindow& w : gui::kEditingWindows) {
            SCOPED_TRACE(w.name);
            const std::string path = dir.File(std::string(w.name) + (kind.native ? "-native" : "-drawn") + ".mrm");
            ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, gui::OneEntryToTrain(Sjis(all), Sjis("たべる"))));
            ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
            ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
            CTrainingFrame* frame = nullptr;
            CStrategyEdit* edit = gui::OpenInEditMode(Main(), host, w, frame);
            ASSERT_NE(edit, nullptr);
            ASSERT_EQ(edit->GetText(), Sjis(all));
            EXPECT_EQ(edit->IsNative(), kind.native);
            for (const ToolKeyCase& c : ToolKeysFromElsewhere()) {
                for (int time = 1; time <= 2; ++time) {
                    const std::string step = std::string(c.what) + ", time " + std::to_string(time);
                    SCOPED_TRACE(step);
                    HideTools();
                    ASSERT_TRUE(KnownState(frame));
                    ASSERT_TRUE(FieldHasTheKeys(edit));
                    // The case's text selected with Shift and the arrow keys,
                    // from the nearer end.
                    const long before = Characters(all.substr(0, all.find(c.text)));
                    const long length = Characters(c.text);
                    const long after = Characters(all) - before - length;
                    RealKey(before <= after ? WXK_HOME : WXK_END, wxMOD_CONTROL);
                    const int toward = before <= after ? WXK_RIGHT : WXK_LEFT;
                    for (long i = 0; i < std::min(before, after); ++i) RealKey(toward);
                    for (long i = 0; i < length; ++i) RealKey(toward, wxMOD_SHIFT);
                    ASSERT_TRUE(::Within([&] { return edit->GetSelText() == Sjis(c.text); }, 2000, "the part selected"))
                        << edit->GetSelText();
                    RealKey(c.key);
                    EXPECT_TRUE(ToolHasTheKeys(c.tool, step));
                    RealKey('K');
                    EXPECT_EQ(edit->GetText(), Sjis(all)) << "a typed key reached the field";
                }
            }
            HideTools();
            ASSERT_TRUE(KnownState(frame));
            edit->SetText(Sjis(all));
            gui::TogglePencil(frame, w);
            frame->Close();
            ASSERT_TRUE(::Within([&] { return !frame->IsShown() && Main()->IsEnabled(); }, 5000, "the window closed"));
        }
    }
    for (CMemoraDoc* d : Documents()) d->Modify(false);
}

namespace {

// A tool key in a tool window's own query field (the Textpad's text).
struct QueryFieldCase {
    const char* what;
    int window;  // the field's
    int key;
    const char* text;
    int tool;
    // Where the keys go when the tool is the field's own window.
    enum { Window, Field, Rows } keys;
};

const QueryFieldCase kQueryFieldCases[] = {
    {"F8 in the dictionary's query", ListCreator, WXK_F8, "中", KanjiInfo, QueryFieldCase::Window},
    {"F6 in the kanji selection's query, no hits", KanjiSelection, WXK_F6, "zzqx", ListCreator, QueryFieldCase::Window},
    {"F6 in the kanji selection's query, hits", KanjiSelection, WXK_F6, "なか", ListCreator, QueryFieldCase::Window},
    // The dictionary's own search: without hits the query keeps the keys,
    // hits take them.
    {"F6 in the dictionary's query, no hits", ListCreator, WXK_F6, "zzqx", ListCreator, QueryFieldCase::Field},
    {"F6 in the dictionary's query, hits", ListCreator, WXK_F6, "rice", ListCreator, QueryFieldCase::Rows},
    {"F7 in the kanji selection's query", KanjiSelection, WXK_F7, "なか", KanjiSelection, QueryFieldCase::Window},
    {"F9 in the Textpad", Textpad, WXK_F9, "なか", Textpad, QueryFieldCase::Field},
};

}  // namespace

// The query fields of the tool windows: a key for another tool gives that
// tool's window the keys, and the query stays as it was; the window's own
// key leaves the keys in it (the dictionary's search and the Textpad's F9 in
// the field itself). Each twice.
TEST_F(ToolWindowFront, TheToolWindowsQueryFieldsToolKeys) {
    auto fieldOf = [&](int tool) -> CStrategyEdit* {
        if (tool == ListCreator) return Dict()->GetQueryField();
        if (tool == Textpad) return Host().GetTextpadDialog()->GetEdit();
        auto* k = dynamic_cast<CKanjiSelectDlg*>(Host().GetKanjiSelection());
        return k ? k->GetQueryField() : nullptr;
    };
    for (const QueryFieldCase& c : kQueryFieldCases) {
        for (int time = 1; time <= 2; ++time) {
            const std::string step = std::string(c.what) + ", time " + std::to_string(time);
            SCOPED_TRACE(step);
            HideTools();
            Host().ShowTool(c.window, true);
            CToolbarDialog* window = Host().FindWindow(c.window);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(KnownState(window));
            CStrategyEdit* field = fieldOf(c.window);
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(FieldHasTheKeys(field));
            field->SetText(Sjis(c.text));
            RealKey('A', wxMOD_CONTROL);
            ASSERT_TRUE(::Within([&] { return field->GetSelText() == Sjis(c.text); }, 2000, "the text selected"));
            RealKey(c.key);
            if (c.tool != c.window) {
                EXPECT_TRUE(ToolHasTheKeys(c.tool, step));
                RealKey('K');
                EXPECT_EQ(field->GetText(), Sjis(c.text)) << "a typed key reached the query";
                continue;
            }
            CListCreator* dict = c.tool == ListCreator ? Dict() : nullptr;
            EXPECT_TRUE(::Within([&] { return window->IsActive() && !(dict && dict->Model().IsBusy()); }, 5000,
                                 "the window still active"))
                << "active: " << Describe(ActiveTopLevel());
            wxWindow* got = SentinelKey();
            wxWindow* keys = c.keys == QueryFieldCase::Field  ? static_cast<wxWindow*>(field)
                             : c.keys == QueryFieldCase::Rows ? static_cast<wxWindow*>(Dict()->GetResultList())
                                                               : static_cast<wxWindow*>(window);
            EXPECT_TRUE(got && (got == keys || keys->IsDescendant(got))) << "a typed key went to " << Describe(got);
        }
    }
    HideTools();
}


class ToolWindowElsewhere : public ToolWindowFront {
protected:
    // F6 on a text without and with hits, each twice: from the Textpad,
    // where the user clicks the main window during the search; from the Edit
    // dialog's cell editor, where the user clicks the Textpad. When the
    // search ends the clicked window is still the active one and a typed key
    // reaches it, not the dictionary nor the field the search came from.
    void WentElsewhereDuringTheSearch(const FieldKind& kind) {
        CLessonPane* pane = OpenLessons();
        ASSERT_NE(pane, nullptr);
        ScopedProgressFactory<UserClicksDuringSearch> user;
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        ASSERT_NE(pad, nullptr);
        CStrategyEdit* edit = pad->GetEdit();
        EXPECT_EQ(edit->IsNative(), kind.native);
        const char* const texts[] = {"zzqx", "rice"};
        // The search ended; the window of `clicked` is active and a typed
        // key lands in the clicked control, not in the dictionary.
        auto keysStayed = [&](wxWindow* clicked, const std::string& step) {
            CListCreator* dict = Dict();
            wxWindow* top = wxGetTopLevelParent(clicked);
            EXPECT_TRUE(::Within([&] { return dict && !dict->Model().IsBusy(); }, 5000, step + ": the search ended"));
            EXPECT_TRUE(::Within([&] { return ActiveTopLevel() == top; }, 3000, step + ": the clicked window active"))
                << step << ": active: " << Describe(ActiveTopLevel());
            wxWindow* got = SentinelKey();
            EXPECT_TRUE(got && (got == clicked || clicked->IsDescendant(got)))
                << step << ": a typed key went to " << Describe(got);
            for (const std::string& f : std::exchange(user->failures, {})) ADD_FAILURE() << step << ": " << f;
        };
        for (const char* text : texts) {
            for (int time = 1; time <= 2; ++time) {
                const std::string step = std::string("from the Textpad, ") + text + ", time " + std::to_string(time);
                SCOPED_TRACE(step);
                ASSERT_TRUE(TextpadHoldsSelected(pad, text));
                user->to = ClickOn(pane);
                RealKey(WXK_F6);
                keysStayed(pane, step);
                RealKey('K');
                EXPECT_EQ(edit->GetText(), text) << step << ": a typed key reached the Textpad";
                EXPECT_EQ(Dict()->GetQueryField()->GetText(), text) << step << ": a typed key reached the query";
            }
        }
        // Lesson one's stack has one entry: the headword's cell.
        HideTools();
        ASSERT_TRUE(KnownState(Main()));
        CSelectable::DeselectAll();
        gui::ClickStack(pane, 0, 2);
        ASSERT_TRUE(::Within([] { return GetSelectedStack() != nullptr; }, 2000, "the stack selected"));
        CStack* stack = GetSelectedStack();
        CEditEntriesDlg* dialog = nullptr;
        std::vector<gui::UserStep> steps = {{"the dialog", [&] {
                                                 dialog = gui::ShownModal<CEditEntriesDlg>();
                                                 return dialog && dialog->IsActive();
                                             }}};
        for (const char* text : texts) {
            for (int time = 1; time <= 2; ++time) {
                const std::string step =
                    std::string("from the cell editor, ") + text + ", time " + std::to_string(time);
                const std::vector<gui::UserStep> round = {
                    {step + ": the Textpad beside the dialog",
                     [&] {
                         HideTools();
                         pad->Show();
                         // In the screen's lower right corner, where its
                         // field stays in sight.
                         const wxSize screen = wxGetDisplaySize();
                         pad->SetSize(screen.x - 420, screen.y - 260, 400, 240);
                         return true;
                     }},
                    {step + ": the dialog in front",
                     [&] {
                         dialog->Raise();
                         return dialog->IsActive();
                     }},
                    {step + ": the text selected in the cell editor",
                     [&, text] {
                         ClickGridCell(dialog->GetGrid(), 0, 0);
                         if (!WaitFor([&] { return dialog->GetGrid()->GetGridCursorCol() == 0; }, 2000)) return false;
                         RealKey(WXK_F2);
                         CInPlaceEdit* editor = nullptr;
                         if (!::Within([&] { return (editor = dialog->GetCellEditor()) &&
                                                    (editor->HasFocus() || editor->IsDescendant(wxWindow::FindFocus())); },
                                       2000, "the cell editor"))
                             return false;
                         EXPECT_EQ(editor->IsNative(), kind.native);
                         editor->SetText(text);
                         RealKey('A', wxMOD_CONTROL);
                         return editor->GetSelText() == text;
                     }},
                    {step + ": F6, the Textpad clicked during the search",
                     [&, text, step] {
                         user->to = ClickOn(pad->GetEdit());
                         RealKey(WXK_F6);
                         keysStayed(pad->GetEdit(), step);
                         RealKey('K');
                         EXPECT_EQ(dialog->Session().Grid().GetText(0, 0), text) << step << ": a typed key reached the cell";
                         EXPECT_EQ(Dict()->GetQueryField()->GetText(), text) << step << ": a typed key reached the query";
                         return true;
                     }},
                };
                steps.insert(steps.end(), round.begin(), round.end());
            }
        }
        StepsInModal(steps, dialog, [&] { stackcmd::Edit(*stack); });
        HideTools();
        for (CMemoraDoc* d : Documents()) d->Modify(false);
    }
};

// A search of F6 from a drawn field, the user going to another window
// meanwhile: that window keeps the keys.
TEST_F(ToolWindowElsewhere, TheWindowTheUserWentToDuringTheSearchKeepsTheKeys) {
    WentElsewhereDuringTheSearch(kFieldKinds[0]);
}

// The same from the toolkit's own fields on a Japanese system.
TEST_F(ToolWindowElsewhere, TheWindowTheUserWentToDuringTheSearchKeepsTheKeysNative) {
    gui::ScopedLangId system(kFieldKinds[1].langId);
    WentElsewhereDuringTheSearch(kFieldKinds[1]);
}
