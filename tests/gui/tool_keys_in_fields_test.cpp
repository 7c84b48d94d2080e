// The tool keys typed in fields, with real keys under the window manager:
// F6, F7 and the menu's Analyze in the Edit dialog's cell editor and F6 in
// the lesson rename field, whose edits end as the tool window takes the
// focus, show the tool's hits (the search runs to its end); in a training
// window's edit mode F6 and F9 act on the field's own selection.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "commands/CommandIds.h"
#include "commands/StackCommands.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/gui/StrategyEdit.h"
#include "widgets/InPlaceEdit.h"
#include "lang/CodePage.h"
#include "model/DocumentData.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/ToolTextsFixture.h"
#include "tests/gui/TrainingEditMode.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "lessonview/LessonView.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingHost.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/Ids.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

class ToolKeysInFields : public ToolTextsTest {
protected:
    CListCreator* ShownDictionary() {
        CListCreator* dict = Host().HasTool(ListCreator) ? Host().GetListCreator() : nullptr;
        return dict && dict->IsShown() ? dict : nullptr;
    }
    CKanjiSelectDlg* ShownKanjiSelection() {
        auto* k = Host().HasTool(KanjiSelection) ? dynamic_cast<CKanjiSelectDlg*>(Host().GetKanjiSelection()) : nullptr;
        return k && k->IsShown() ? k : nullptr;
    }
};

// What a tool shows after a key on a headword: the dictionary window's title,
// query and first headword; the kanji selection's query and kanji found.
struct ToolCase {
    const char* what;
    int key;  // 0: "Analyze" of the field's right-click menu
    // The headwords of the two cells, and what the tool shows for each.
    const char* headword[2];
    const char* shown[2];
};

const ToolCase kToolCases[] = {
    {"F6: the dictionary", WXK_F6, {"食べる", "東海道"},
     {"Dictionary (1 of 1) 食べる: 食べる", "Dictionary (1 of 1) 東海道: 東海道"}},
    {"F7: the kanji selection", WXK_F7, {"なか", "ひがし"}, {"なか: 中", "ひがし: 東"}},
    {"Analyze: the dictionary", 0, {"食べる", "東海道"},
     {"Dictionary (1 of 1) 食べる: 食べる", "Dictionary (1 of 1) 東海道: 東海道"}},
};

}  // namespace

// F2 on a cell of the Edit dialog, then F6 (F7, Analyze of the editor's
// right-click menu) in its editor: the tool
// window takes the focus, which ends the edit, and its search still runs to
// the end: the dictionary window shows the headword's hit, the kanji
// selection the kanji found; no editor goes while its own key or menu
// handler still runs. On two cells in turn, back in the dialog each time
// (the second cell is tried when the first failed); Analyze is chosen on
// the first cell from the toolkit's menu with real keys, on the second
// through the program's menu stand-in.
TEST_F(ToolKeysInFields, TheCellEditorsToolKeysShowTheToolsHits) {
    ASSERT_TRUE(Start());
    int n = 0;
    for (const ToolCase& c : kToolCases) {
        SCOPED_TRACE(c.what);
        CStack* stack = OpenHeadwords("words" + std::to_string(++n), {c.headword[0], c.headword[1]});
        ASSERT_NE(stack, nullptr);
        CEditEntriesDlg* dlg = nullptr;
        std::string seen[2];
        // The first cell's "Analyze" chosen in the toolkit's menu, the
        // second's in the menu as the toolkit would show it.
        std::unique_ptr<MenuItemChooser> chooser;
        std::optional<ScopedPopupPresenter<>> menus;
        wxLongLong toolAsked;
        const int destroyedBefore = CStrategyEdit::DestroyedInOwnHandlers();
        auto shown = [&]() -> std::string {
            if (c.key != WXK_F7) {
                CListCreator* dict = ShownDictionary();
                if (!dict || dict->Model().IsSearchRunning()) return "";
                wxListCtrl* list = dict->GetResultList();
                return dict->GetTitle().utf8_string() + " " + FromSjis(dict->GetQueryField()->GetText()) + ": " +
                       (list->GetItemCount() > 0 ? list->GetItemText(0, 0).utf8_string() : std::string());
            }
            CKanjiSelectDlg* k = ShownKanjiSelection();
            if (!k) return "";
            std::string kanji;
            for (const std::string& t : k->ResultTexts()) kanji += FromSjis(t);
            return FromSjis(k->GetQueryField()->GetText()) + ": " + kanji;
        };
        std::vector<gui::UserStep> steps = {{"the dialog", [&] {
                                                 dlg = gui::ShownModal<CEditEntriesDlg>();
                                                 return dlg && dlg->IsActive();
                                             }}};
        for (int cell = 0; cell < 2; ++cell) {
            const std::vector<gui::UserStep> round = {
                {"back in the dialog",
                 [&] {
                     dlg->Raise();
                     return dlg->IsActive();
                 }},
                {"the cell clicked",
                 [&, cell] {
                     int row = -1;
                     for (int r = 0; r < dlg->GetGrid()->GetNumberRows(); ++r)
                         if (FromSjis(dlg->Session().Grid().GetText(r, 0)) == c.headword[cell]) row = r;
                     if (row < 0) return false;
                     ClickGridCell(dlg->GetGrid(), row, 0);
                     return WaitFor([&] { return dlg->GetGrid()->GetGridCursorRow() == row &&
                                                 dlg->GetGrid()->GetGridCursorCol() == 0; },
                                    2000);
                 }},
                {"F2",
                 [&] {
                     if (!dlg->IsActive()) return false;
                     RealKey(WXK_F2);
                     return true;
                 }},
                {"the editor's text selected",
                 [&, cell] {
                     CInPlaceEdit* editor = dlg->GetCellEditor();
                     if (!editor || FromSjis(editor->GetSelText()) != c.headword[cell]) return false;
                     toolAsked = wxGetLocalTimeMillis();
                     if (c.key) {
                         wxUIActionSimulator().Char(c.key);
                         return true;
                     }
                     if (cell == 0) {
                         chooser = std::make_unique<MenuItemChooser>("Analyze");
                     } else {
                         menus.emplace();
                         (*menus)->answers = {unsigned(texteditcmd::kAnalyze)};
                     }
                     wxUIActionSimulator sim;
                     sim.MouseMove(editor->GetScreenRect().GetPosition() + wxPoint(8, editor->GetSize().y / 2));
                     Pump(20);
                     sim.MouseClick(wxMOUSE_BTN_RIGHT);
                     return true;
                 }},
                // Checked after the run; the next cell is tried when they
                // do not show within 10 s.
                {"the tool's hits",
                 [&, cell] {
                     seen[cell] = shown();
                     return seen[cell] == c.shown[cell] || wxGetLocalTimeMillis() - toolAsked > 10000;
                 }},
            };
            steps.insert(steps.end(), round.begin(), round.end());
        }
        steps.push_back({"closed", [&] {
                             if (dlg->IsEditingCell()) return false;
                             dlg->EndModal(wxID_CANCEL);
                             return true;
                         }});
        gui::ModalSteps run(steps, 40000);
        stackcmd::Edit(*stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
        for (int cell = 0; cell < 2; ++cell) EXPECT_EQ(seen[cell], c.shown[cell]) << "cell " << cell + 1;
        EXPECT_EQ(CStrategyEdit::DestroyedInOwnHandlers() - destroyedBefore, 0)
            << "editors destroyed while their own key or menu handler ran";
        if (c.key == 0) {
            EXPECT_TRUE(chooser && chooser->Chosen()) << "Analyze chosen in the toolkit's menu";
            EXPECT_EQ(menus ? (*menus)->shown.size() : 0u, 1u) << "the field's menu";
        }
        for (wxWindow* w : {static_cast<wxWindow*>(ShownDictionary()), static_cast<wxWindow*>(ShownKanjiSelection())})
            if (w) w->Hide();
        ASSERT_TRUE(KnownState(Main()));
    }
}

// F6 in the lesson rename field, whose edit ends as the dictionary window
// takes the focus: the dictionary shows the hits of the name. On two
// lessons in turn, each rename started with a click on the selected title.
TEST_F(ToolKeysInFields, TheRenameFieldsF6ShowsTheHits) {
    ASSERT_TRUE(Start());
    const std::string path = dir.File("named.mrm");
    gui::DocLesson rice{"rice", {{2, {Sjis("米"), Sjis("こめ"), "rice"}}}};
    gui::DocLesson eat{"eat", {{2, {Sjis("食う"), Sjis("くう"), "eat"}}}};
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{"Japanese", "Japanese"}, {rice, eat}, true, {}}));
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
    const struct {
        const char* name;
        const char* shown;
    } lessons[] = {{"rice", "Dictionary (3 of 3) rice"}, {"eat", "Dictionary (2 of 2) eat"}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(lessons[row].name);
        if (CListCreator* dict = ShownDictionary()) dict->Hide();
        ASSERT_TRUE(KnownState(Main()));
        CLessonPane* pane = gui::ActiveLessonPane();
        ASSERT_NE(pane, nullptr);
        const wxPoint title = pane->ClientPointOf(row, 0);
        wxUIActionSimulator sim;
        sim.MouseMove(pane->ClientToScreen(title));
        Pump(20);
        sim.MouseClick();
        WaitOutDoubleClick();
        sim.MouseClick();  // a click on the selected title starts the rename
        ASSERT_TRUE(Within([&] { return pane->GetRenameEdit() && pane->GetRenameEdit()->IsEditing() &&
                                        pane->GetRenameEdit()->GetSelText() == lessons[row].name; },
                           3000, "the name selected in its field"));
        RealKey(WXK_F6);
        auto shown = [&]() -> std::string {
            CListCreator* dict = ShownDictionary();
            if (!dict || dict->Model().IsSearchRunning()) return "";
            return dict->GetTitle().utf8_string() + " " + FromSjis(dict->GetQueryField()->GetText());
        };
        EXPECT_TRUE(Within([&] { return shown() == lessons[row].shown; }, 5000, "the name's hits")) << shown();
    }
    if (CListCreator* dict = ShownDictionary()) dict->Hide();
}

// The pencil on in the Learn and the Test window, the entry's field with the
// keys: F6 queries the dictionary with the field's selection and F9 puts it
// over the Textpad's selection (not the window's joined texts), twice each,
// back in the window in between. Out of edit mode F6 queries the joined
// texts as before.
TEST_F(ToolKeysInFields, AFieldInEditModeTakesItsOwnToolKeys) {
    ASSERT_TRUE(Start());
    // A document of its own for each window (Learn moves the entry it shows).
    auto open = [&](const std::string& name) {
        const std::string path = dir.File(name + ".mrm");
        gui::WriteDoc(path, gui::OneEntryToTrain(Sjis("食べる"), Sjis("たべる")));
        return !HasFatalFailure() && App().GetDocManager()->OpenDocumentFile(path) && MakeLanguageCurrent("Japanese");
    };
    auto* host = dynamic_cast<CTrainingWindows*>(&GetService<ITrainingHost>());
    ASSERT_NE(host, nullptr);
    Host().ShowTool(Textpad, true);
    CTextpadDialog* pad = Host().GetTextpadDialog();
    ASSERT_NE(pad, nullptr);
    pad->Hide();
    auto padText = [&] { return FromSjis(pad->GetEdit()->GetText()); };
    auto query = [&] {
        CListCreator* dict = ShownDictionary();
        return dict ? FromSjis(dict->GetQueryField()->GetText()) : std::string();
    };
    for (const gui::EditingWindow& w : gui::kEditingWindows) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(open(w.name));
        CTrainingFrame* frame = nullptr;
        CStrategyEdit* edit = gui::OpenInEditMode(Main(), host, w, frame);
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(FromSjis(edit->GetText()), "食べる");
        // The field's whole text selected with keys.
        auto selectInField = [&]() -> bool {
            if (!KnownState(frame)) return false;
            edit->SetFocus();
            if (!Within([&] { return edit->HasFocus() || edit->IsDescendant(wxWindow::FindFocus()); }, 2000,
                        "the field's keys"))
                return false;
            RealKey(WXK_HOME, wxMOD_CONTROL);
            RealKey(WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
            return Within([&] { return FromSjis(edit->GetSelText()) == "食べる"; }, 2000, "the field's selection");
        };
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            if (CListCreator* dict = ShownDictionary()) {
                dict->GetQueryField()->SetText(std::string());
                dict->Hide();
            }
            ASSERT_TRUE(selectInField());
            RealKey(WXK_F6);
            EXPECT_TRUE(Within([&] { return query() == "食べる" && ShownDictionary()->GetTitle() == "Dictionary (1 of 1)"; },
                               5000, "the field's selection queried"))
                << query();
            // The Textpad's "xyz" selected: F9 puts the field's selection there.
            pad->GetEdit()->SetText(Sjis("abc xyz"));
            pad->GetEdit()->SetSelection(4, 7);
            ASSERT_TRUE(selectInField());
            RealKey(WXK_F9);
            EXPECT_TRUE(Within([&] { return padText() == "abc 食べる"; }, 3000, "the Textpad's selection replaced"))
                << padText();
            pad->Hide();
        }
        // Out of edit mode the window's own key queries its joined texts.
        ASSERT_TRUE(KnownState(frame));
        gui::TogglePencil(frame, w);
        ASSERT_TRUE(Within([&] { return edit->IsReadOnly(); }, 3000, "edit mode left"));
        if (CListCreator* dict = ShownDictionary()) dict->Hide();
        ASSERT_TRUE(KnownState(frame));
        RealKey(WXK_F6);
        const std::string joined = frame->Session().GetSelectedText();
        EXPECT_TRUE(Within([&] { return query() == joined; }, 5000, "the joined texts queried")) << query();
        if (CListCreator* dict = ShownDictionary()) dict->Hide();
        frame->Close();
        ASSERT_TRUE(Within([&] { return !frame->IsShown() && Main()->IsEnabled(); }, 5000, "the window closed"));
    }
}
