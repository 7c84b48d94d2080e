// Boxes, menus and tool windows leave the keys with the window the user
// works in (real keys and clicks under a window manager): Match after
// "Resolve" from a column's menu, a box asked after a training window's
// options sheet, the refusal of a taken dictionary title, and the lesson
// view after the Edit dialog closed while the kanji information was open.
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "commands/CommandIds.h"
#include "commands/StackCommands.h"
#include "dict/DictFilesSetup.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/AttributeTextWx.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/TrainingFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/SmallControls.h"

using namespace gui;

namespace {
class FocusWindowsGui : public TrainingGui {
protected:
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    CLessonPane* Pane() {
        return dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetPane();
    }
    // Writes a document of two lessons, each with 水 (みず, "water") at level
    // 2 and Japanese first attributes, as the file name and opens it.
    void OpenWaterDocument(const std::string& name) {
        path = dir.File(name);
        const DocEntry water{2, {Utf8ToCodePage("\xE6\xB0\xB4", 932), Utf8ToCodePage("\xE3\x81\xBF\xE3\x81\x9A", 932),
                                 "water"}};
        ASSERT_NO_FATAL_FAILURE(WriteDoc(path, {{"Japanese", "Japanese"}, {{"Lesson 1", {water}}, {"Lesson 2", {water}}}}));
        ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
        ASSERT_TRUE(Within([&] { return Active() != nullptr; }, 3000, "document open"));
    }
    void WaitLessonView() {
        ASSERT_TRUE(KnownState(Main()));
        ASSERT_TRUE(Within([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; },
                           3000, "lesson view painted"));
    }
    void ClickStack(size_t lesson, int level) {
        gui::ClickStack(Pane(), lesson, level);
        ASSERT_TRUE(Within([&] { return Pane()->HasFocus() && Data().IsCurrentStack(Lesson(lesson)->GetStack(level)); },
                           2000, "stack focused"));
    }
};

// ---------------------------------------------------------------------------
// Match: "Resolve" from a column's menu.

class MatchResolveGui : public FocusWindowsGui {
protected:
    CMatchFrame* Match() { return WindowAs<CMatchFrame>(TrainingWindow::Match); }
    CEntry* EntryAt(int c, int pos) { return Match()->Match().GetColumn(c).items.at(size_t(pos)).entry; }
    // A real click on the item of column c at pos.
    void ClickItem(int c, int pos, bool right = false) {
        CColorListBox* list = Match()->Column(c)->List();
        list->ScrollToRow(size_t(pos));
        Pump(20);
        const wxRect r = list->GetItemRect(size_t(pos));
        wxUIActionSimulator sim;
        sim.MouseMove(list->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)));
        Pump(20);
        sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
    }
};

}  // namespace

// After "Resolve" from a column's menu (a right click; the column lists
// open no menu from the keyboard) the columns agree and the keys are on the
// arrow buttons: Left declares the entry unknown and Up puts it back at
// once, with no Tab.
TEST_F(MatchResolveGui, AfterResolveTheArrowKeysActAtOnce) {
    Open({{"Lesson 1", {{2, {"eins", "zwei", "drei", "vier", "fuenf"}}}},
          {"Lesson 2", {{2, {"sechs"}}}}});
    WaitLessonView();
    ClickStack(0, 2);
    RealKey(WXK_F5);
    CMatchFrame* match = nullptr;
    ASSERT_TRUE(Within([&] { return (match = Match()) && match->IsActive(); }, 3000, "Match open"));
    const struct {
        const char* how;
        bool third;  // column 3 picked too (on the entry of column 1)
        int key;     // the arrow key pressed after the resolve
    } cases[] = {
        {"two columns picked, Left", false, WXK_LEFT},
        {"two columns picked, Up", false, WXK_UP},
        {"three columns picked, Left", true, WXK_LEFT},
        {"three columns picked, Up", true, WXK_UP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(Within([&] { return match->IsActive(); }, 3000, "Match active"));
        const size_t onBoard = match->Column(0)->List()->GetCount();
        ASSERT_GE(onBoard, 2u);
        // Column 1 and column 2 on different entries: the columns disagree.
        ClickItem(0, 0);
        ASSERT_TRUE(Within([&] { return match->Match().GetColumn(0).selection == 0; }, 2000, "column 1 picked"));
        CEntry* first = EntryAt(0, 0);
        if (c.third) {
            int same = 0;
            while (EntryAt(2, same) != first) ++same;
            ClickItem(2, same);
            ASSERT_TRUE(Within([&] { return match->Match().GetColumn(2).selection == same; }, 2000,
                               "column 3 picked"));
        }
        int other = 0;
        while (EntryAt(1, other) == first) ++other;
        ClickItem(1, other);
        ASSERT_TRUE(Within([&] { return match->Match().GetColumn(1).selection == other; }, 2000, "column 2 picked"));
        CEntry* resolved = EntryAt(1, other);
        ASSERT_FALSE(match->Match().ColumnsAgree());

        MenuItemChooser chooser("Resolve");
        ClickItem(1, other, true);
        ASSERT_TRUE(Within([&] { return chooser.Chosen() && match->Match().ColumnsAgree(); }, 3000,
                           "resolved from the column's menu"))
            << "menu opened: " << chooser.Opened();
        EXPECT_TRUE(Within([&] { return match->IsActive(); }, 3000, "Match active after the menu"))
            << "active: " << Describe(ActiveTopLevel());

        const int unknownBefore = resolved->GetUnknownCount();
        RealKey(c.key);
        EXPECT_TRUE(Within([&] { return match->Column(0)->List()->GetCount() == onBoard - 1; }, 2000,
                           "the arrow key took the entry off the board"))
            << "focus: " << Describe(wxWindow::FindFocus());
        if (c.key == WXK_LEFT) {
            EXPECT_EQ(resolved->GetStack(), Lesson(0)->GetStack(1));
            EXPECT_EQ(resolved->GetUnknownCount(), unknownBefore + 1);
        } else {
            EXPECT_EQ(resolved->GetStack(), Lesson(0)->GetStack(2));
            EXPECT_EQ(resolved->GetUnknownCount(), unknownBefore);
        }
        if (HasFailure()) break;
    }
    if (match->IsShown()) match->Close();
}

// ---------------------------------------------------------------------------
// Boxes belong to the window that asked.

namespace {
class PickEnglish : public ILanguageChooser {
public:
    bool Choose(FontSpec& font, std::string& name, void*) override {
        GetLanguageTools()->GetLanguageInfo("English", font);
        name = "English";
        return true;
    }
};
}  // namespace

// A language changed in the Learn window's options sheet: "Confirm
// conversion" comes over the Learn window and belongs to it, and after the
// answer the Learn window is in front with the keys.
TEST_F(FocusWindowsGui, TheConversionQuestionAfterATrainingWindowsOptionsBelongsToIt) {
    ScopedUi<WxUi> real;
    struct Chooser {
        std::shared_ptr<ILanguageChooser> previous = InstallService<ILanguageChooser>(std::make_shared<PickEnglish>());
        ~Chooser() { InstallService<ILanguageChooser>(std::move(previous)); }
    } chooser;
    ASSERT_TRUE(Start());
    // Written once the program runs: the languages are defined then.
    ASSERT_NO_FATAL_FAILURE(OpenWaterDocument("words.mrm"));
    WaitLessonView();
    ClickStack(0, 2);
    RealKey(WXK_F3);
    CLearnFrame* learn = nullptr;
    ASSERT_TRUE(Within([&] { return (learn = WindowAs<CLearnFrame>(TrainingWindow::Learn)) && learn->IsActive(); },
                       3000, "Learn open"));

    wxWeakRef<wxWindow> sheetParent;
    BoxSeen box;
    ModalSteps steps({
        {"options sheet", [&] {
             auto* sheet = ShownModal<COptionsSheetDlg>();
             if (!sheet || !sheet->IsActive()) return false;
             sheetParent = sheet->GetParent();
             // The first attribute to English, then OK as the user clicks it.
             wxWindow* pick = sheet->Page(optionspage::kGeneral)->FindWindow(COptGeneralPageWnd::IdPick0);
             wxCommandEvent e(wxEVT_BUTTON, pick->GetId());
             e.SetEventObject(pick);
             pick->GetEventHandler()->ProcessEvent(e);
             ClickOn(sheet->FindWindow(wxID_OK));
             return true;
         }},
        AnswerBox("Confirm conversion", WXK_ESCAPE, box),  // Escape: No
        {"boxes closed", [&] { return !ShownModal<wxDialog>(); }},
    });
    TrainingGui::Tool(learn, trainingcmd::kLearnOptions);
    EXPECT_TRUE(steps.AllDone());
    EXPECT_EQ(sheetParent.get(), learn) << Describe(sheetParent);
    EXPECT_EQ(Data().GetAttributeLanguage(0), "English");
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.owner, learn) << "owner: " << box.ownerName;
    EXPECT_TRUE(box.active) << "the box was not in front";
    EXPECT_TRUE(Within([&] { return learn->IsActive(); }, 3000, "Learn in front after the box"))
        << "active: " << Describe(ActiveTopLevel());
    EXPECT_TRUE(KeysReachFocusedControl("Learn after the box"));
    EXPECT_TRUE(learn->IsDescendant(wxWindow::FindFocus())) << Describe(wxWindow::FindFocus());
    learn->Close();
    ASSERT_TRUE(Within([&] { return !learn->IsShown(); }, 3000, "Learn closed"));
}

namespace {
class DictionaryGui : public WithTestDictionaries<FocusWindowsGui> {
protected:
    DictionaryGui() { title = CDictFilesSetup::kDefaultTitle; }
    void ToJapanese() {
        const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
        ASSERT_GT(japanese, 0);
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japanese - 1));
        Main()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    }
    CDocumentDictHost& Host() { return *dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
};
}  // namespace

// Dictionary files > Add with a title that is taken: "Please select a
// different name" belongs to the Dictionary files dialog, and after OK the
// dialog is in front again with the keys (Escape closes it).
TEST_F(DictionaryGui, TheRefusalOfATakenTitleBelongsToTheDictionaryFilesDialog) {
    ScopedUi<WxUi> real;
    ASSERT_TRUE(Start());
    ToJapanese();
    ASSERT_TRUE(KnownState(Main()));
    wxWeakRef<wxDialog> dialog;
    wxDialog* shown = nullptr;  // compared only: it is gone at the end
    BoxSeen box;
    bool frontAgain = false;
    ModalSteps steps({
        {"Dictionary files", [&] {
             auto* d = ShownModal<CDictFilesDlg>();
             if (!d || !d->IsActive()) return false;
             dialog = shown = d;
             ClickOn(d->FindWindow(CDictFilesDlg::kAddId));
             return true;
         }},
        {"name asked", [&] {
             wxDialog* input = ModalTitled("Enter symbolic name");
             if (!input || !input->IsActive()) return false;
             wxUIActionSimulator().Char(WXK_RETURN);  // the proposed name, which is taken
             return true;
         }},
        AnswerBox(CDictFilesSetup::kDefaultTitle, WXK_RETURN, box),
        {"name asked again", [&] {
             wxDialog* input = ModalTitled("Enter symbolic name");
             if (!input || !input->IsActive()) return false;
             wxUIActionSimulator().Char(WXK_ESCAPE);
             return true;
         }},
        {"dialog in front", [&] {
             if (!dialog || ModalTitled("Enter symbolic name")) return false;
             if (!dialog->IsActive() || !FocusedControlIn(dialog)) return false;
             frontAgain = true;
             wxUIActionSimulator().Char(WXK_ESCAPE);
             return true;
         }},
        {"dialog closed by its key", [&] { return !dialog || !dialog->IsShown(); }},
    });
    wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::DictSetup));
    Main()->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(steps.AllDone());
    ASSERT_TRUE(box.shown);
    EXPECT_TRUE(shown && box.owner == shown) << "owner: " << box.ownerName;
    EXPECT_TRUE(box.active) << "the box was not in front";
    EXPECT_TRUE(frontAgain) << "the dialog was not in front with the keys after the box";
}

// After the Edit dialog closes with Yes or No ("Modified entries!", answered
// with real keys) while the kanji information opened from one of its cells
// (F8) is open, the lesson view it was opened from has the keys, not the
// kanji information; Yes keeps the edit, No drops it.
TEST_F(DictionaryGui, TheLessonViewHasTheKeysAfterTheEditDialogWithKanjiInformationClosesWithYesOrNo) {
    ScopedUi<WxUi> real;
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenWaterDocument("kanji.mrm"));
    ToJapanese();
    WaitLessonView();
    const struct {
        const char* answer;
        int key, modifiers;  // the real key that answers the box
        const char* typed;   // the edit made in the translation
        const char* kept;    // the translation afterwards
    } rows[] = {
        {"Yes", WXK_RETURN, 0, "changed", "changed"},  // Enter: Yes, the default
        {"No", 'n', wxMOD_ALT, "changed again", "changed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        ASSERT_TRUE(KnownState(Main()));
        ClickStack(0, 2);
        wxWeakRef<CEditEntriesDlg> dlg;
        wxWeakRef<wxTopLevelWindow> info;
        bool clicked = false;
        BoxSeen box;
        ModalSteps steps({
            {"Edit dialog", [&] {
                 auto* d = ShownModal<CEditEntriesDlg>();
                 if (!d || !d->IsActive()) return false;
                 dlg = d;
                 // An edit, in the translation.
                 d->GetGrid()->SetGridCursor(0, 2);
                 d->SyncFromGrid();
                 d->BeginCellEdit();
                 if (CInPlaceEdit* ed = d->GetCellEditor()) {
                     ed->SetText(AttributeTextFromWx(row.typed, ed->GetCodePage()));
                     ed->Commit();
                 }
                 d->GetGrid()->SetGridCursor(0, 0);
                 d->GetGrid()->SelectRow(0);
                 d->SyncFromGrid();
                 d->GetGrid()->SetFocus();
                 return true;
             }},
            {"F8 on the kanji", [&] {
                 if (!dlg || !dlg->IsActive() || !dlg->GetGrid()->IsDescendant(wxWindow::FindFocus())) return false;
                 wxUIActionSimulator().Char(WXK_F8);
                 return true;
             }},
            {"kanji information open", [&] {
                 info = dynamic_cast<wxTopLevelWindow*>(Host().FindWindow(KanjiInfo));
                 // It comes to the front with the keys.
                 return info && info->IsShownOnScreen() && info->IsActive();
             }},
            {"Edit dialog closed with Escape", [&] {
                 if (!dlg) return false;
                 // Back to the dialog with a click below its rows when the
                 // kanji information took the keys.
                 if (!dlg->IsActive() || !dlg->IsDescendant(wxWindow::FindFocus())) {
                     if (!clicked) {
                         wxWindow* cells = dlg->GetGrid()->GetGridWindow();
                         const wxRect r = cells->GetScreenRect();
                         wxUIActionSimulator sim;
                         sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height - 5));
                         sim.MouseClick();
                         clicked = true;
                     }
                     return false;
                 }
                 wxUIActionSimulator().Char(WXK_ESCAPE);
                 return true;
             }},
            AnswerBox("Modified entries!", row.key, box, row.modifiers),
            {"Edit dialog closed", [&] { return !dlg || !dlg->IsShown(); }},
        });
        stackcmd::Edit(*Lesson(0)->GetStack(2));
        EXPECT_TRUE(steps.AllDone());
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntries().at(0)->GetAttr3(), row.kept) << "the answer was not followed";
        ASSERT_TRUE(info && info->IsShown()) << "the kanji information is open";
        ExpectLessonViewHasTheKeys(std::string("after ") + row.answer);
        EXPECT_FALSE(info->IsActive());
        info->Hide();
    }
}
