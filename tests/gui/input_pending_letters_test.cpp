// Romaji letters still pending are never lost: a move that selects writes
// them into the text first (so Convert to Kanji converts the whole word),
// leaving a training window's edit mode keeps them, a plain move carries
// them to the caret (in the native field too), and a box shown while the
// candidate popup searches leaves the popup's selection to it. A typed TAB
// and a double click in the native field write them first; switching kana
// entry off (F2 or a tool button) drops them, also from the screen; over the
// native field they take no click; they come back with the focus (a
// training window's edit mode too). Real keys and clicks (XTest) under the
// window manager; the saved file is read back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "commands/StackCommands.h"
#include "dict/CandidateSearch.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dicttools/SelectCandidateDlg.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "input/KanaConverter.h"
#include "input/gui/StrategyEdit.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/DialogRuns.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/gui/XTestClient.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/ToolkitWarnings.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

class PendingLetters : public gui::WithTestDictionaries<ShellTest> {
protected:
    void SetUp() override {
        WithTestDictionaries::SetUp();
        ASSERT_TRUE(Start());
        SwitchLanguage("Japanese");
    }
    void TearDown() override {
        GetKanaConverter()->SetHiraganaMode(0);
        CSelectable::DeselectAll();
        ReleaseCandidateDialog();
        WithTestDictionaries::TearDown();
    }
    void SwitchLanguage(const char* name) {
        const int index = GetLanguageTools()->FindLanguageIndex(name);
        ASSERT_GT(index, 0);
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + index - 1));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), name);
    }
    // F9 in the main window: the Textpad, its field with the keys (null when
    // it does not come up).
    CTextpadDialog* OpenTextpad() {
        if (!KnownState(App().GetMainFrameWnd())) return nullptr;
        RealKey(WXK_F9);
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        if (!host) return nullptr;
        CTextpadDialog* pad = nullptr;
        const bool up = Within(
            [&] {
                pad = host->GetTextpadDialog();
                return pad && pad->IsShown() && pad->IsActive() && pad->GetEdit()->HasFocus();
            },
            5000, "the Textpad with the keys");
        return up ? pad : nullptr;
    }
    // The Textpad opened with its key, its field the native one (on a
    // Japanese system), kana entry turned on with F2.
    void OpenNativeTextpadInKana(CTextpadDialog*& pad) {
        pad = OpenTextpad();
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(pad->GetEdit()->IsNative());
        GetKanaConverter()->SetHiraganaMode(0);
        RealKey(WXK_F2);
        ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
    }
    // Opens a document whose first lesson holds these Japanese entries at
    // level 3 (all four attributes Japanese); returns that stack.
    CStack* OpenJapanese(const std::string& path, const std::vector<std::string>& words, int level = 3) {
        gui::DocLesson lesson{"Words", {}};
        for (const std::string& w : words) lesson.entries.push_back({level, {Sjis(w), Sjis(w), Sjis(w), Sjis(w)}});
        gui::DocSpec spec;
        spec.languages = {"Japanese", "Japanese", "Japanese", "Japanese"};
        spec.lessons = {lesson};
        gui::WriteDoc(path, spec);
        EXPECT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
        if (!Within([&] { return Active() != nullptr; }, 3000, "document open")) return nullptr;
        return Active()->GetDocData()->GetLessons().at(0)->GetStack(level);
    }
    // Ctrl+S in the main window, then the stored first attributes of the
    // stack's entries.
    std::multiset<std::string> SaveAndRead(const std::string& path, int level, int attribute = 0) {
        EXPECT_TRUE(KnownState(App().GetMainFrameWnd()));
        RealKey('S', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return Active() && !Active()->IsModified(); }, 3000, "saved"));
        std::multiset<std::string> stored;
        EXPECT_TRUE(gui::ReadDoc(path, [&](CDocumentData& data) {
            for (const CEntry* e : data.GetLessons().at(0)->GetStack(level)->GetEntries())
                stored.insert(FromSjis(e->GetAttr(attribute)));
        }));
        return stored;
    }
    // In the Edit dialog of stack: Insert in the last row, then steps in the
    // new row's cell editor, then Enter on the cell, Escape, and Enter on the
    // "Modified entries!" box. A stuck step ends the popup's modal run so that
    // the dialog can go.
    void RunInEditDialog(CStack& stack, const std::vector<gui::UserStep>& middle, CEditEntriesDlg*& dlg,
                         CSelectCandidateDialog* popup) {
        std::vector<gui::UserStep> steps = {
            {"dialog", [&dlg] { return (dlg = gui::ShownModal<CEditEntriesDlg>()) != nullptr && dlg->IsActive(); }},
            {"Insert",
             [&dlg] {
                 wxGrid* grid = dlg->GetGrid();
                 grid->SetGridCursor(grid->GetNumberRows() - 1, 0);
                 dlg->SyncFromGrid();
                 wxUIActionSimulator().Char(WXK_INSERT);
                 return true;
             }},
            {"cell editing", [&dlg] { return dlg->GetCellEditor() && HasFocusIn(dlg->GetCellEditor()); }},
        };
        steps.insert(steps.end(), middle.begin(), middle.end());
        steps.push_back({"Enter on the cell",
                         [] {
                             wxUIActionSimulator().Char(WXK_RETURN);
                             return true;
                         }});
        steps.push_back({"cell kept", [&dlg] { return !dlg->IsEditingCell(); }});
        steps.push_back({"Escape",
                         [] {
                             wxUIActionSimulator().Char(WXK_ESCAPE);
                             return true;
                         }});
        gui::BoxSeen keep;
        steps.push_back(gui::AnswerBox("Modified entries!", WXK_RETURN, keep));
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        gui::ModalSteps run(steps, 25000, [popup] {
            if (popup->IsModal()) popup->EndModal(wxID_CANCEL);
        });
        stackcmd::Edit(stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck() << " in " << Describe(wxWindow::FindFocus());
    }
};

// The Edit dialog's steps for one word: Insert in the last row, the keys in
// kana mode, Shift+Home, F5, Down to the candidate, Enter on the popup and
// Enter on the cell. typed is the text the cell shows before Shift+Home.
struct Word {
    const char* keys;
    const char* typed;
    const char* selected;  // what Shift+Home selects
    const char* chosen;    // the candidate Down writes
};

std::vector<gui::UserStep> WordSteps(CEditEntriesDlg*& dlg, CSelectCandidateDialog* popup, const Word& w,
                                     std::string& selected, std::string& cell) {
    auto editor = [&dlg] { return dlg->GetCellEditor(); };
    return {
        {std::string(w.keys) + ": Insert",
         [&dlg] {
             wxGrid* grid = dlg->GetGrid();
             grid->SetGridCursor(grid->GetNumberRows() - 1, 0);
             dlg->SyncFromGrid();
             wxUIActionSimulator().Char(WXK_INSERT);
             return true;
         }},
        {"cell editing", [=] { return editor() && HasFocusIn(editor()); }},
        {"typed",
         [=] {
             GetKanaConverter()->SetHiraganaMode(1);
             wxUIActionSimulator().Text(w.keys);
             return true;
         }},
        {"the syllables shown", [=] { return FromSjis(editor()->GetText()) == w.typed; }},
        {"Shift+Home",
         [=] {
             wxUIActionSimulator().Char(WXK_HOME, wxMOD_SHIFT);
             return true;
         }},
        {"selected",
         [=, &selected] {
             if (!editor()->HasSelection()) return false;
             selected = FromSjis(editor()->GetSelText());
             wxUIActionSimulator().Char(WXK_F5);
             return true;
         }},
        {"popup up", [=] { return popup->IsModal() && popup->IsActive() && !popup->GetLines().empty() && HasFocusIn(popup->GetList()); }},
        {"Down",
         [] {
             wxUIActionSimulator().Char(WXK_DOWN);
             return true;
         }},
        {"candidate written",
         [=] {
             if (FromSjis(editor()->GetText()) != w.chosen) return false;
             wxUIActionSimulator().Char(WXK_RETURN);
             return true;
         }},
        {"popup closed", [=] { return !popup->IsShown() && editor() && HasFocusIn(editor()); }},
        {"Enter on the cell",
         [=, &cell] {
             cell = FromSjis(editor()->GetText());
             wxUIActionSimulator().Char(WXK_RETURN);
             return true;
         }},
        {"cell kept", [&dlg] { return !dlg->IsEditingCell(); }},
    };
}

}  // namespace

// In a new row of the Edit dialog, "gohan" leaves ごは and a pending n:
// Shift+Home selects ごはん and F5 offers ご飯 for it; "jisonshin" in the
// next row gives 自尊心 the same way. The first popup of the process prints no toolkit
// warning. Both words are in the saved file.
TEST_F(PendingLetters, ShiftHomeSelectsThePendingLettersForConvertToKanji) {
    const std::string path = dir.File("words.mrm");
    CStack* stack = OpenJapanese(path, {"犬"});
    ASSERT_NE(stack, nullptr);
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    ReleaseCandidateDialog();
    CSelectCandidateDialog* popup = GetCandidateDialog();
    ui->answers = {ui::IdYes};  // "Modified entries!": keep them
    const Word words[] = {{"gohan", "ごは", "ごはん", "ご飯"}, {"jisonshin", "じそんし", "じそんしん", "自尊心"}};
    std::string selected[2], cell[2];
    CEditEntriesDlg* dlg = nullptr;
    std::vector<gui::UserStep> steps = {
        {"dialog", [&] { return (dlg = gui::ShownModal<CEditEntriesDlg>()) != nullptr && dlg->IsActive(); }}};
    for (int i = 0; i < 2; ++i) {
        std::vector<gui::UserStep> more = WordSteps(dlg, popup, words[i], selected[i], cell[i]);
        steps.insert(steps.end(), more.begin(), more.end());
    }
    steps.push_back({"Escape",
                     [] {
                         wxUIActionSimulator().Char(WXK_ESCAPE);
                         return true;
                     }});
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    ToolkitWarnings toolkit;
    {
        gui::ModalSteps run(steps, 20000, [&] {
            if (popup->IsModal()) popup->EndModal(wxID_CANCEL);
        });
        stackcmd::Edit(*stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck() << " in " << Describe(wxWindow::FindFocus());
    }
    EXPECT_TRUE(toolkit.None());
    GetKanaConverter()->SetHiraganaMode(0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(words[i].keys);
        EXPECT_EQ(selected[i], words[i].selected);
        EXPECT_EQ(cell[i], words[i].chosen);
    }
    EXPECT_EQ(SaveAndRead(path, 3), (std::multiset<std::string>{"犬", "ご飯", "自尊心"}));
}

// Two dictionaries, the second without its EDICT file: F5 on a selected
// word shows the file error box during the popup's search. The box takes
// nothing from the conversion: Escape on the popup leaves the word once,
// and a candidate replaces it once. Twice, then saved. The window the box
// gave the front back to may come to the front only after the popup: the
// popup stays up with its candidates all the same.
TEST_F(PendingLetters, ABoxDuringTheCandidateSearchLeavesTheSelectionToThePopup) {
    profile->WriteInt(kDictFilesSection, kEdictCountValue, 2);
    profile->WriteString(kDictFilesSection, "Edict2", "+|gone|" + dir.File("no-such-edict") + "||18||0");
    const std::string path = dir.File("words.mrm");
    CStack* stack = OpenJapanese(path, {"犬"});
    ASSERT_NE(stack, nullptr);
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    ScopedUi<WxUi> real;
    CSelectCandidateDialog* popup = GetCandidateDialog();
    CEditEntriesDlg* dlg = nullptr;
    auto editor = [&dlg] { return dlg->GetCellEditor(); };
    struct Round {
        int key;             // on the popup
        const char* result;  // the cell after it
    };
    const Round rounds[] = {{WXK_ESCAPE, "たべる"}, {WXK_DOWN, "食べる"}};
    std::string shown[2];
    gui::BoxSeen boxes[2];
    std::vector<gui::UserStep> steps = {
        {"typed",
         [&] {
             GetKanaConverter()->SetHiraganaMode(1);
             wxUIActionSimulator().Text("taberu");
             return true;
         }},
        {"the syllables shown", [&] { return FromSjis(editor()->GetText()) == "たべる"; }},
    };
    for (int i = 0; i < 2; ++i) {
        const Round r = rounds[i];
        std::vector<gui::UserStep> round = {
            {"Shift+Home",
             [] {
                 wxUIActionSimulator().Char(WXK_HOME, wxMOD_SHIFT);
                 return true;
             }},
            {"selected",
             [&] {
                 if (FromSjis(editor()->GetSelText()) != "たべる") return false;
                 wxUIActionSimulator().Char(WXK_F5);
                 return true;
             }},
            gui::AnswerBox("file error", WXK_RETURN, boxes[i]),
            // The popup takes its keys also while the window the box gave
            // the front back to stays active.
            {"popup up", [&] { return popup->IsModal() && !popup->GetLines().empty(); }},
            {"key on the popup",
             [r] {
                 wxUIActionSimulator().Char(r.key);
                 return true;
             }},
        };
        if (r.key != WXK_ESCAPE)
            round.push_back({"candidate written, Enter keeps it", [&, r] {
                                 if (FromSjis(editor()->GetText()) != r.result) return false;
                                 wxUIActionSimulator().Char(WXK_RETURN);
                                 return true;
                             }});
        round.push_back({"popup closed", [&] { return !popup->IsShown() && editor() && HasFocusIn(editor()); }});
        round.push_back({"the cell's text", [&, i] {
                             shown[i] = FromSjis(editor()->GetText());
                             return true;
                         }});
        steps.insert(steps.end(), round.begin(), round.end());
    }
    RunInEditDialog(*stack, steps, dlg, popup);
    GetKanaConverter()->SetHiraganaMode(0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(boxes[i].shown) << "no file error box";
        EXPECT_EQ(shown[i], rounds[i].result);
    }
    EXPECT_EQ(SaveAndRead(path, 3), (std::multiset<std::string>{"犬", "食べる"}));
}

// The popup running modally over the Edit dialog goes when the user brings
// another program's window to the front: it is not left in front of that
// window. The candidate chosen so far stays written once, and the dialog takes
// the keys again. Twice, then saved.
TEST_F(PendingLetters, AnotherProgramComingToTheFrontHidesThePopupOverTheEditDialog) {
    const std::string path = dir.File("words.mrm");
    CStack* stack = OpenJapanese(path, {"犬"});
    ASSERT_NE(stack, nullptr);
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    ScopedUi<WxUi> real;
    CSelectCandidateDialog* popup = GetCandidateDialog();
    CEditEntriesDlg* dlg = nullptr;
    auto editor = [&dlg] { return dlg->GetCellEditor(); };
    std::optional<OtherProgramWindow> other;
    const char* const results[] = {"食べる", "食べる食べる"};
    std::string shown[2];
    std::vector<gui::UserStep> steps;
    for (int i = 0; i < 2; ++i) {
        const std::vector<gui::UserStep> round = {
            {"typed",
             [] {
                 GetKanaConverter()->SetHiraganaMode(1);
                 wxUIActionSimulator().Text("taberu");
                 return true;
             }},
            {"the syllables shown",
             [&, i] {
                 if (FromSjis(editor()->GetText()) != std::string(i ? "食べる" : "") + "たべる") return false;
                 wxUIActionSimulator sim;
                 for (int n = 0; n < 3; ++n) sim.Char(WXK_LEFT, wxMOD_SHIFT);
                 return true;
             }},
            {"selected",
             [&] {
                 if (FromSjis(editor()->GetSelText()) != "たべる") return false;
                 wxUIActionSimulator().Char(WXK_F5);
                 return true;
             }},
            {"popup up",
             [&] {
                 if (!popup->IsModal() || popup->GetLines().empty() || !popup->IsActive()) return false;
                 wxUIActionSimulator().Char(WXK_DOWN);
                 return true;
             }},
            {"candidate written",
             [&, i] {
                 if (FromSjis(editor()->GetText()) != results[i]) return false;
                 other.emplace(0, 0, 700, 500);
                 return true;
             }},
            {"another program's window to the front",
             [&] {
                 if (!other->Viewable()) return false;
                 other->ToFront();
                 return true;
             }},
            {"popup gone",
             [&] { return other->Active() && !popup->IsShown() && !popup->IsModal(); }},
            {"back to the dialog",
             [&] {
                 other.reset();
                 gui::ClickOn(editor());
                 return true;
             }},
            {"the cell's text",
             [&, i] {
                 if (!dlg->IsActive() || !editor() || !HasFocusIn(editor())) return false;
                 shown[i] = FromSjis(editor()->GetText());
                 wxUIActionSimulator().Char(WXK_END);
                 return true;
             }},
        };
        steps.insert(steps.end(), round.begin(), round.end());
    }
    RunInEditDialog(*stack, steps, dlg, popup);
    other.reset();
    GetKanaConverter()->SetHiraganaMode(0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(shown[i], results[i]) << i;
    EXPECT_EQ(SaveAndRead(path, 3), (std::multiset<std::string>{"犬", "食べる食べる"}));
}

namespace {
// A real click in the middle of a tool of a toolbar (the
// toolkit's own tool widget tells where it is).
void ClickToolOf(wxToolBar* bar, int command) {
    ASSERT_NE(bar, nullptr);
    using NthItem = void* (*)(void*, int);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Extent = int (*)(void*);
    static auto nth = FindToolkitFunction<NthItem>("gtk_toolbar_get_nth_item");
    static auto translate = FindToolkitFunction<Translate>("gtk_widget_translate_coordinates");
    static auto width = FindToolkitFunction<Extent>("gtk_widget_get_allocated_width");
    static auto height = FindToolkitFunction<Extent>("gtk_widget_get_allocated_height");
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Child = void* (*)(void*);
    static auto toolbarType = FindToolkitFunction<TypeOf>("gtk_toolbar_get_type");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    static auto child = FindToolkitFunction<Child>("gtk_bin_get_child");
    ASSERT_TRUE(nth && translate && width && height && toolbarType && isA && child);
    // The toolbar widget may sit in a box of the window's own.
    void* toolbar = bar->GetHandle();
    while (toolbar && !isA(toolbar, toolbarType())) toolbar = child(toolbar);
    ASSERT_NE(toolbar, nullptr);
    void* item = nth(toolbar, bar->GetToolPos(ids::WxId(command)));
    ASSERT_NE(item, nullptr) << "no tool " << command;
    int x = 0, y = 0;
    ASSERT_TRUE(translate(item, bar->GetHandle(), 0, 0, &x, &y));
    wxUIActionSimulator sim;
    sim.MouseMove(bar->ClientToScreen(wxPoint(x + width(item) / 2, y + height(item) / 2)));
    sim.MouseClick();
}
void ClickTool(wxFrame* frame, int command) { ClickToolOf(frame->GetToolBar(), command); }

// Learn and Test: the main window's key that opens each, and the command of
// its pencil.
struct TrainingWindow {
    const char* name;
    int key;  // of the main window
    int editCommand;
};
const TrainingWindow kTrainingWindows[] = {{"Learn", WXK_F3, trainingcmd::kLearnEdit},
                                           {"Test", WXK_F4, trainingcmd::kTestEdit}};

// The stack chosen with a click in the main window, the window's key
// pressed: the training window, shown and active (null, with a failure,
// where it did not come).
wxFrame* OpenTrainingWindow(CStack* stack, const TrainingWindow& w) {
    if (::testing::AssertionResult known = KnownState(CMemoraApp::Get()->GetMainFrameWnd()); !known) {
        ADD_FAILURE() << known.message();
        return nullptr;
    }
    CSelectable::DeselectAll();
    stack->GetButton().SelectByClick();
    RealKey(w.key);
    wxFrame* frame = nullptr;
    const ::testing::AssertionResult came = Within(
        [&] {
            for (wxWindow* t : wxTopLevelWindows)
                if ((dynamic_cast<CLearnFrame*>(t) && w.key == WXK_F3) || (dynamic_cast<CTestFrame*>(t) && w.key == WXK_F4))
                    if (t->IsShown() && static_cast<wxTopLevelWindow*>(t)->IsActive()) frame = static_cast<wxFrame*>(t);
            return frame != nullptr;
        },
        5000, "training window");
    if (!came) {
        ADD_FAILURE() << came.message();
        return nullptr;
    }
    return frame;
}
// Kana entry off, the pencil of a Learn or Test window clicked: edit mode,
// one of its fields (edit, of attribute) editable and focused.
::testing::AssertionResult EditModeFromThePencil(wxFrame* frame, int editCommand, CStrategyEdit*& edit,
                                                 int& attribute) {
    CAttributesPane* panes = dynamic_cast<CLearnFrame*>(frame) ? static_cast<CLearnFrame*>(frame)->Attributes()
                                                               : static_cast<CTestFrame*>(frame)->Attributes();
    GetKanaConverter()->SetHiraganaMode(0);
    ClickTool(frame, editCommand);
    edit = nullptr;
    return Within(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (panes->Edit(i)->HasFocus()) {
                    edit = panes->Edit(i);
                    attribute = i;
                }
            return edit != nullptr && !edit->IsReadOnly();
        },
        3000, "edit mode with a focused field");
}
}  // namespace

// Learn and Test: the pencil, F2, "kkan" typed after the text, the pencil
// again: the entry keeps っかん (the ん was pending). A second time on the
// same entry; then "kan" and the window closed with its edits kept; then
// saved.
TEST_F(PendingLetters, LeavingEditModeKeepsThePendingLetters) {
    const std::string path = dir.File("training.mrm");
    CStack* stack = OpenJapanese(path, {"犬"}, 1);
    ASSERT_NE(stack, nullptr);
    std::map<int, std::string> expected;  // attribute -> text
    for (const TrainingWindow& w : kTrainingWindows) {
        SCOPED_TRACE(w.name);
        wxFrame* frame = OpenTrainingWindow(stack, w);
        ASSERT_NE(frame, nullptr);
        // The pencil, F2, the keys typed at the end of the focused field
        // (edit, of attribute), which then shows typed after its text.
        auto typeInEditMode = [&](const char* keys, const std::string& typed, CStrategyEdit*& edit, int& attribute) {
            ASSERT_TRUE(EditModeFromThePencil(frame, w.editCommand, edit, attribute));
            if (!expected.count(attribute)) expected[attribute] = "犬";
            RealKey(WXK_F2);
            RealKey(WXK_END, wxMOD_CONTROL);
            wxUIActionSimulator().Text(keys);
            SentinelKey();
            ASSERT_TRUE(Within([&] { return FromSjis(edit->GetText()) == expected[attribute] + typed; }, 3000, "typed"))
                << FromSjis(edit->GetText());
        };
        for (const char* keys : {"kkan", "hon"}) {
            SCOPED_TRACE(keys);
            CStrategyEdit* edit = nullptr;
            int attribute = -1;
            ASSERT_NO_FATAL_FAILURE(typeInEditMode(keys, std::string(keys) == "kkan" ? "っか" : "ほ", edit, attribute));
            ClickTool(frame, w.editCommand);
            ASSERT_TRUE(Within([&] { return edit->IsReadOnly(); }, 3000, "edit mode left"));
            expected[attribute] += std::string(keys) == "kkan" ? "っかん" : "ほん";
            EXPECT_EQ(FromSjis(stack->GetEntries().at(0)->GetAttr(attribute)), expected[attribute]);
        }
        // The window closed in edit mode (Alt+F4), Yes to "Do you want to
        // keep your modifications?": the pending n is kept too.
        {
            SCOPED_TRACE("closed in edit mode");
            CStrategyEdit* edit = nullptr;
            int attribute = -1;
            ASSERT_NO_FATAL_FAILURE(typeInEditMode("kan", "か", edit, attribute));
            ui->boxes.clear();
            ui->answers = {ui::IdYes};
            wxUIActionSimulator().Char(WXK_F4, wxMOD_ALT);
            ASSERT_TRUE(Within([&] { return !frame->IsShown(); }, 3000, "closed"));
            ASSERT_EQ(ui->boxes.size(), 1u);
            EXPECT_EQ(ui->boxes[0].caption, "Leaving Edit mode");
            expected[attribute] += "かん";
            EXPECT_EQ(FromSjis(stack->GetEntries().at(0)->GetAttr(attribute)), expected[attribute]);
        }
        GetKanaConverter()->SetHiraganaMode(0);
    }
    ASSERT_FALSE(expected.empty());
    for (const auto& [attribute, text] : expected) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(SaveAndRead(path, 1, attribute), (std::multiset<std::string>{text}));
    }
}

namespace {
using gui::ScopedLangId;

// The pending letters' window shows these letters, sized for them in its
// font, and stands at the native field's caret.
bool OverlayAtCaret(CStrategyEdit* edit, const char* letters) {
    wxWindow* overlay = edit->GetPendingOverlay();
    wxTextCtrl* native = edit->GetNativeControl();
    if (!overlay || !overlay->IsShown() || !native) return false;
    if (edit->GetPendingOverlayText() != letters) return false;
    wxClientDC dc(overlay);
    dc.SetFont(overlay->GetFont());
    if (overlay->GetSize() != dc.GetTextExtent(letters)) return false;
    const wxPoint caret = native->PositionToCoords(native->GetInsertionPoint());
    if (caret == wxDefaultPosition) return false;
    return overlay->GetPosition() == native->GetPosition() + caret;
}

// A point of the native field's text: at the left edge of the character at
// position pos (its middle height), on the screen.
wxPoint ScreenPointOf(wxTextCtrl* native, long pos) {
    const wxPoint p = native->PositionToCoords(pos);
    return native->ClientToScreen(p + wxPoint(1, 6));
}
}  // namespace

// On a Japanese system the Textpad's field is the native one. "mizu k",
// Left twice: the pending k goes with the caret (between み and ず) and "a"
// writes か there. A click carries the letters along; a Shift+click selects
// and writes them into the text first. Twice.
TEST_F(PendingLetters, TheNativeFieldShowsThePendingLettersAtTheCaret) {
    ScopedLangId japaneseSystem("1041");
    CTextpadDialog* pad = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNativeTextpadInKana(pad));
    CStrategyEdit* edit = pad->GetEdit();
    wxTextCtrl* native = edit->GetNativeControl();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        edit->SetText(std::string());
        wxUIActionSimulator().Text("mizu k");
        SentinelKey();
        ASSERT_TRUE(Within([&] { return FromSjis(edit->GetText()) == "みず　"; }, 3000, "typed")) << FromSjis(edit->GetText());
        EXPECT_TRUE(Within([&] { return OverlayAtCaret(edit, "k"); }, 3000, "k at the end"));
        RealKey(WXK_LEFT);
        RealKey(WXK_LEFT);
        ASSERT_EQ(native->GetInsertionPoint(), 1);
        EXPECT_TRUE(Within([&] { return OverlayAtCaret(edit, "k"); }, 3000, "k between み and ず"));
        wxUIActionSimulator().Text("a");
        SentinelKey();
        EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == "みかず　"; }, 3000, "か at the caret"))
            << FromSjis(edit->GetText());
        EXPECT_FALSE(edit->GetPendingOverlay()->IsShown());

        // A click before み: the letters go along.
        wxUIActionSimulator().Text("k");
        SentinelKey();
        WaitOutDoubleClick();
        wxUIActionSimulator sim;
        sim.MouseMove(ScreenPointOf(native, 0));
        sim.MouseClick();
        EXPECT_TRUE(Within([&] { return native->GetInsertionPoint() == 0 && OverlayAtCaret(edit, "k"); }, 3000,
                           "k before み"));
        EXPECT_EQ(FromSjis(edit->GetText()), "みかず　");
        // Shift+click right of the text selects: the k is written first,
        // at the caret.
        WaitOutDoubleClick();
        sim.MouseMove(ScreenPointOf(native, 4) + wxPoint(40, 0));
        sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        sim.KeyUp(WXK_SHIFT);
        EXPECT_TRUE(Within([&] { return edit->HasSelection(); }, 3000, "Shift+click selects"));
        EXPECT_EQ(FromSjis(edit->GetText()), "kみかず　");
        EXPECT_EQ(FromSjis(edit->GetSelText()), "みかず　");
        EXPECT_FALSE(edit->GetPendingOverlay()->IsShown());
        WaitOutDoubleClick();
    }
    GetKanaConverter()->SetHiraganaMode(0);
    pad->Hide();
}

// The Edit dialog's cell editor on a Japanese system is the native field.
// F2 on the cell "本を", End, F2 (kana entry), "k": a double click on 本 (its
// first click carries the k to the caret in front of 本, its second lands on
// the k drawn there) writes the k into the text where it stands, then the
// word is selected, without the k; Enter keeps "k本を". A triple click on
// the second cell "水が" the same. Saved.
TEST_F(PendingLetters, ADoubleOrTripleClickInTheNativeFieldWritesThePendingLettersFirst) {
    ScopedLangId japaneseSystem("1041");
    const std::string path = dir.File("words.mrm");
    CStack* stack = OpenJapanese(path, {"本を", "水が"});
    ASSERT_NE(stack, nullptr);
    ui->answers = {ui::IdYes};  // "Modified entries!": keep them
    struct Clicks {
        const char* word;
        int clicks;
        const char* shown;  // the text after the clicks
    };
    const Clicks rounds[] = {{"本を", 2, "k本を"}, {"水が", 3, "k水が"}};
    CEditEntriesDlg* dlg = nullptr;
    // What the editor showed as a step last looked at it (told when a step
    // is stuck).
    std::string seen = "no editor";
    auto editor = [&dlg, &seen] {
        CInPlaceEdit* e = dlg->GetCellEditor();
        if (e && e->IsNative())
            seen = "\"" + FromSjis(e->GetText()) + "\", \"" + FromSjis(e->GetSelText()) + "\" selected, caret at " +
                   std::to_string(e->GetNativeControl()->GetInsertionPoint()) +
                   (e->GetPendingOverlay()->IsShown() ? ", letters shown" : "");
        return e;
    };
    std::string selected[2];
    std::vector<gui::UserStep> steps = {
        {"dialog", [&] { return (dlg = gui::ShownModal<CEditEntriesDlg>()) != nullptr && dlg->IsActive(); }}};
    for (int i = 0; i < 2; ++i) {
        const Clicks c = rounds[i];
        const std::string w = c.word;
        const std::vector<gui::UserStep> round = {
            {w + ": F2 on the cell",
             [&, c] {
                 wxGrid* grid = dlg->GetGrid();
                 for (int row = 0; row < grid->GetNumberRows(); ++row)
                     if (FromSjis(dlg->Session().Grid().GetText(row, 0)) == c.word) {
                         grid->SetGridCursor(row, 0);
                         dlg->SyncFromGrid();
                         wxUIActionSimulator().Char(WXK_F2);
                         return true;
                     }
                 return false;
             }},
            {w + ": the native editor",
             [&, c] {
                 return editor() && HasFocusIn(editor()) && editor()->IsNative() &&
                        FromSjis(editor()->GetText()) == c.word;
             }},
            {w + ": End, F2, k",
             [] {
                 GetKanaConverter()->SetHiraganaMode(0);
                 wxUIActionSimulator sim;
                 sim.Char(WXK_END);
                 sim.Char(WXK_F2);
                 sim.Text("k");
                 return true;
             }},
            {w + ": k at the end, a click on the kanji",
             [&] {
                 if (!editor()) return false;
                 wxTextCtrl* native = editor()->GetNativeControl();
                 if (native->GetInsertionPoint() != 2 || !OverlayAtCaret(editor(), "k")) return false;
                 wxUIActionSimulator sim;
                 sim.MouseMove(ScreenPointOf(native, 0) + wxPoint(2, 0));
                 sim.MouseClick();
                 return true;
             }},
            // The k shows over the kanji: the second click lands on it.
            {w + ": k in front of the kanji, the second click",
             [&] {
                 if (!editor() || editor()->GetNativeControl()->GetInsertionPoint() != 0 || !OverlayAtCaret(editor(), "k"))
                     return false;
                 wxUIActionSimulator().MouseClick();
                 return true;
             }},
            {w + ": written, then the word selected",
             [&, c, i] {
                 if (!editor() || !editor()->HasSelection() || FromSjis(editor()->GetText()) != c.shown ||
                     editor()->GetPendingOverlay()->IsShown())
                     return false;
                 selected[i] = FromSjis(editor()->GetSelText());
                 if (c.clicks == 3) wxUIActionSimulator().MouseClick();
                 return true;
             }},
            {w + ": Enter",
             [&, c] {
                 if (!editor() || FromSjis(editor()->GetText()) != c.shown || editor()->GetPendingOverlay()->IsShown())
                     return false;
                 wxUIActionSimulator().Char(WXK_RETURN);
                 return true;
             }},
            {w + ": cell kept", [&dlg] { return !dlg->IsEditingCell(); }},
        };
        steps.insert(steps.end(), round.begin(), round.end());
    }
    steps.push_back({"Escape", [] {
                         wxUIActionSimulator().Char(WXK_ESCAPE);
                         return true;
                     }});
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    {
        gui::ModalSteps run(steps, 25000);
        stackcmd::Edit(*stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck() << " in " << Describe(wxWindow::FindFocus())
                                    << "; the editor showed " << seen;
    }
    GetKanaConverter()->SetHiraganaMode(0);
    // The clicked word is selected, the k in front of it.
    EXPECT_EQ(selected[0].substr(0, 3), "本");
    EXPECT_EQ(selected[1].substr(0, 3), "水");
    EXPECT_EQ(SaveAndRead(path, 3), (std::multiset<std::string>{"k本を", "k水が"}));
}

// On a Japanese system (the native field): the letters drawn at the caret
// take no click. "mizu", Left, "sh": a click on the letters, over the right
// half of ず, puts the caret behind ず, and the letters go along. Another
// window active, then the Textpad again: the letters show at the caret
// again, and "i" gives し there. Twice.
TEST_F(PendingLetters, TheNativeFieldsLettersLetClicksThroughAndComeBackWithTheFocus) {
    ScopedLangId japaneseSystem("1041");
    CTextpadDialog* pad = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNativeTextpadInKana(pad));
    CStrategyEdit* edit = pad->GetEdit();
    wxTextCtrl* native = edit->GetNativeControl();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        edit->SetText(std::string());
        wxUIActionSimulator().Text("mizu");
        RealKey(WXK_LEFT);
        wxUIActionSimulator().Text("sh");
        SentinelKey();
        ASSERT_TRUE(Within([&] { return native->GetInsertionPoint() == 1 && OverlayAtCaret(edit, "sh"); }, 3000,
                           "sh between み and ず"));
        const wxRect letters = edit->GetPendingOverlay()->GetScreenRect();
        const int zuLeft = ScreenPointOf(native, 1).x, zuRight = ScreenPointOf(native, 2).x;
        const int x = std::min(letters.GetRight() - 1, zuRight - 3);
        ASSERT_GT(x, (zuLeft + zuRight) / 2 + 1) << "the letters do not reach the right half of ず";
        WaitOutDoubleClick();
        wxUIActionSimulator sim;
        sim.MouseMove(wxPoint(x, letters.y + letters.height / 2));
        sim.MouseClick();
        EXPECT_TRUE(Within([&] { return native->GetInsertionPoint() == 2 && OverlayAtCaret(edit, "sh"); }, 3000,
                           "the caret behind ず, the letters with it"));
        // Another window active, then the Textpad again.
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        EXPECT_TRUE(Within([&] { return !edit->GetPendingOverlay()->IsShown(); }, 3000, "no letters shown"));
        ASSERT_TRUE(KnownState(pad));
        EXPECT_TRUE(Within([&] { return edit->HasFocus() && OverlayAtCaret(edit, "sh"); }, 3000,
                           "the letters at the caret again"));
        wxUIActionSimulator().Text("i");
        SentinelKey();
        EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == "みずし"; }, 3000, "し typed"))
            << FromSjis(edit->GetText());
        WaitOutDoubleClick();
    }
    GetKanaConverter()->SetHiraganaMode(0);
    pad->Hide();
}

namespace {
// Whether the field shows these letters pending at its caret.
bool ShowsPending(CStrategyEdit* edit, const char* letters) {
    if (edit->IsNative()) return OverlayAtCaret(edit, letters);
    auto* fe = dynamic_cast<CFarEastTextInput*>(edit->GetStrategy());
    return fe && edit->HasFocus() && fe->PendingDisplay() == letters;
}

// The Textpad's field, drawn or native: "k", F2 (kana entry off), "x", F2,
// "a" gives "xあ": the k went with kana entry. "k", then F2 twice as one
// fast typist's keys (kana entry off and on again before the program goes
// idle), "a" gives "あ": the k went as kana entry went off, not only at the
// next key or the next idle time. Twice each.
void KanaOffDropsTheLetters(CStrategyEdit* edit) {
    const struct {
        bool twoF2AtOnce;
        const char* typed;
    } rounds[] = {{false, "xあ"}, {true, "あ"}, {false, "xあ"}, {true, "あ"}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.twoF2AtOnce ? "k, F2 F2 at once, a" : "k, F2, x, F2, a");
        edit->SetText(std::string());
        GetKanaConverter()->SetHiraganaMode(0);
        RealKey(WXK_F2);
        ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
        wxUIActionSimulator().Text("k");
        SentinelKey();
        ASSERT_TRUE(Within([&] { return ShowsPending(edit, "k"); }, 3000, "k pending"));
        if (round.twoF2AtOnce) {
            ASSERT_TRUE(FastKeys({0xFFBF /* F2 */, 0xFFBF}));
            SentinelKey();
            ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
        } else {
            RealKey(WXK_F2);
            wxUIActionSimulator().Text("x");
            RealKey(WXK_F2);
        }
        wxUIActionSimulator().Text("a");
        SentinelKey();
        EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == round.typed; }, 3000, "typed"))
            << FromSjis(edit->GetText());
    }
    GetKanaConverter()->SetHiraganaMode(0);
}
}  // namespace

TEST_F(PendingLetters, KanaEntryOffDropsThePendingLettersOfTheNativeField) {
    ScopedLangId japaneseSystem("1041");
    CTextpadDialog* pad = OpenTextpad();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetEdit()->IsNative());
    KanaOffDropsTheLetters(pad->GetEdit());
    pad->Hide();
}

TEST_F(PendingLetters, KanaEntryOffDropsThePendingLettersOfTheDrawnField) {
    CTextpadDialog* pad = OpenTextpad();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetEdit()->IsStrategyActive());
    KanaOffDropsTheLetters(pad->GetEdit());
    pad->Hide();
}

// A TAB typed in a field that takes it as its character ends the typing
// before it, as Return does: the letters pending go in first, the TAB after
// them. In the Textpad and in the List Import Wizard's source, drawn and
// native (on a Japanese system): "kon", Tab, "nichiha" gives こん⇥にちは;
// "hon", Tab, F2 (kana entry off), "dog" gives ほん⇥dog.
class PendingLettersTab : public PendingLetters, public ::testing::WithParamInterface<bool> {
protected:
    static void TypeRounds(CStrategyEdit* edit) {
        struct Round {
            const char* before;
            bool kanaOff;  // F2 after the Tab
            const char* after;
            const char* text;
        };
        const Round rounds[] = {{"kon", false, "nichiha", "こん\tにちは"}, {"hon", true, "dog", "ほん\tdog"}};
        for (const Round& r : rounds) {
            SCOPED_TRACE(r.text);
            edit->SetText(std::string());
            GetKanaConverter()->SetHiraganaMode(0);
            RealKey(WXK_F2);
            ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
            wxUIActionSimulator().Text(r.before);
            RealKey(WXK_TAB);
            if (r.kanaOff) RealKey(WXK_F2);
            wxUIActionSimulator().Text(r.after);
            SentinelKey();
            EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == r.text; }, 3000, "typed"))
                << FromSjis(edit->GetText());
            EXPECT_TRUE(edit->HasFocus());
        }
        GetKanaConverter()->SetHiraganaMode(0);
    }
};

TEST_P(PendingLettersTab, ATabWritesThePendingLettersFirst) {
    const bool native = GetParam();
    std::optional<ScopedLangId> japaneseSystem;
    if (native) japaneseSystem.emplace("1041");
    {
        SCOPED_TRACE("the Textpad");
        CTextpadDialog* pad = OpenTextpad();
        ASSERT_NE(pad, nullptr);
        ASSERT_EQ(pad->GetEdit()->IsNative(), native);
        TypeRounds(pad->GetEdit());
        pad->Hide();
    }
    SCOPED_TRACE("the wizard's source");
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    EXPECT_TRUE(gui::InJapaneseWizardSource([&](CImportWizardSourcePage*, CStrategyEdit* edit) {
        EXPECT_EQ(edit->IsNative(), native);
        gui::ClickOn(edit);
        if (Within([&] { return edit->HasFocus(); }, 3000, "the source has the keys")) TypeRounds(edit);
    }));
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNative, PendingLettersTab, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Native" : "Drawn"; });

// Learn and Test in edit mode, in the drawn and the native field: "hon"
// after the text (ほ, the n pending); another window comes to the front,
// then the training window again: the n shows at the caret again and "a"
// gives ほな. Twice in each window; leaving edit mode keeps ほなほな, and
// the saved file has it.
class PendingLettersTraining : public PendingLetters, public ::testing::WithParamInterface<bool> {};

TEST_P(PendingLettersTraining, TheTrainingWindowComingBackKeepsThePendingLetters) {
    const bool native = GetParam();
    std::optional<ScopedLangId> japaneseSystem;
    if (native) japaneseSystem.emplace("1041");
    const std::string path = dir.File("training.mrm");
    CStack* stack = OpenJapanese(path, {"犬"}, 1);
    ASSERT_NE(stack, nullptr);
    auto* other = new wxFrame(nullptr, wxID_ANY, "Another window", wxPoint(700, 600), wxSize(300, 200));
    std::map<int, std::string> expected;  // attribute -> text
    for (const TrainingWindow& w : kTrainingWindows) {
        SCOPED_TRACE(w.name);
        wxFrame* frame = OpenTrainingWindow(stack, w);
        ASSERT_NE(frame, nullptr);
        CStrategyEdit* edit = nullptr;
        int attribute = -1;
        ASSERT_TRUE(EditModeFromThePencil(frame, w.editCommand, edit, attribute));
        ASSERT_EQ(edit->IsNative(), native);
        if (!expected.count(attribute)) expected[attribute] = "犬";
        std::string& text = expected[attribute];
        RealKey(WXK_F2);
        RealKey(WXK_END, wxMOD_CONTROL);
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            wxUIActionSimulator().Text("hon");
            SentinelKey();
            ASSERT_TRUE(Within([&] { return FromSjis(edit->GetText()) == text + "ほ" && ShowsPending(edit, "n"); },
                               3000, "ほ typed, the n pending"))
                << FromSjis(edit->GetText());
            ASSERT_TRUE(KnownState(other));
            ASSERT_TRUE(KnownState(frame));
            EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == text + "ほ" && ShowsPending(edit, "n"); },
                               3000, "the n pending at the caret again"))
                << FromSjis(edit->GetText());
            wxUIActionSimulator().Text("a");
            SentinelKey();
            text += "ほな";
            EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == text; }, 3000, "な typed"))
                << FromSjis(edit->GetText());
        }
        ClickTool(frame, w.editCommand);
        ASSERT_TRUE(Within([&] { return edit->IsReadOnly(); }, 3000, "edit mode left"));
        EXPECT_EQ(FromSjis(stack->GetEntries().at(0)->GetAttr(attribute)), text);
        GetKanaConverter()->SetHiraganaMode(0);
        frame->Close();
        ASSERT_TRUE(Within([&] { return !frame->IsShown(); }, 3000, "closed"));
    }
    other->Destroy();
    for (const auto& [attribute, text] : expected) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(SaveAndRead(path, 1, attribute), (std::multiset<std::string>{text}));
    }
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNative, PendingLettersTraining, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Native" : "Drawn"; });

namespace {
// The black pixels the screen shows right of the field's caret, in a box of
// the line's height (the pending letters are drawn white on black there).
// -1 where the toolkit's functions are missing.
int BlackAtCaret(CStrategyEdit* edit) {
    wxPoint at;
    if (wxTextCtrl* native = edit->GetNativeControl(); native && edit->IsNative()) {
        at = native->ClientToScreen(native->PositionToCoords(native->GetInsertionPoint()));
    } else {
        auto* fe = dynamic_cast<CFarEastTextInput*>(edit->GetStrategy());
        if (!fe) return -1;
        int x = 0, y = 0;
        fe->CaretClientPoint(x, y);
        at = static_cast<wxWindow*>(edit)->ClientToScreen(wxPoint(x, y));
    }
    const wxImage shot = SyncedScreenPixels(wxRect(at.x + 2, at.y, 16, edit->GetCharHeight()));
    if (!shot.IsOk()) return -1;
    int black = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (shot.GetRed(x, y) < 40 && shot.GetGreen(x, y) < 40 && shot.GetBlue(x, y) < 40) ++black;
    return black;
}
}  // namespace

// The Textpad, drawn and native: F2 (kana entry), "k" shows white on black
// at the caret; a click on the "A" tool (romaji typing) takes the k away,
// also from the screen; the "あ" tool and "a" give あ, without the k. Twice.
class PendingLettersKanaTools : public PendingLetters, public ::testing::WithParamInterface<bool> {};

TEST_P(PendingLettersKanaTools, TheRomajiToolTakesThePendingLettersOffTheScreen) {
    const bool native = GetParam();
    std::optional<ScopedLangId> japaneseSystem;
    if (native) japaneseSystem.emplace("1041");
    CTextpadDialog* pad = OpenTextpad();
    ASSERT_NE(pad, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    ASSERT_EQ(edit->IsNative(), native);
    std::string text;
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        GetKanaConverter()->SetHiraganaMode(0);
        RealKey(WXK_F2);
        ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
        wxUIActionSimulator().Text("k");
        SentinelKey();
        ASSERT_TRUE(Within([&] { return ShowsPending(edit, "k") && BlackAtCaret(edit) > 40; }, 3000,
                           "k white on black at the caret"))
            << BlackAtCaret(edit);
        WaitOutDoubleClick();
        ClickToolOf(pad->GetDialogToolBar(), CTextpadDialog::kRomajiMode);
        ASSERT_TRUE(Within([&] { return GetKanaConverter()->IsHiraganaMode() == 0; }, 3000, "romaji typing"));
        EXPECT_TRUE(Within([&] { return edit->HasFocus() && BlackAtCaret(edit) >= 0 && BlackAtCaret(edit) < 30; },
                           3000, "no k on the screen"))
            << BlackAtCaret(edit);
        if (native) {
            EXPECT_FALSE(edit->GetPendingOverlay()->IsShown());
        }
        WaitOutDoubleClick();
        ClickToolOf(pad->GetDialogToolBar(), CTextpadDialog::kKanaMode);
        ASSERT_TRUE(Within([&] { return GetKanaConverter()->IsHiraganaMode() == 1; }, 3000, "kana typing"));
        wxUIActionSimulator().Text("a");
        SentinelKey();
        text += "あ";
        EXPECT_TRUE(Within([&] { return FromSjis(edit->GetText()) == text; }, 3000, "あ typed"))
            << FromSjis(edit->GetText());
        WaitOutDoubleClick();
    }
    GetKanaConverter()->SetHiraganaMode(0);
    pad->Hide();
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNative, PendingLettersKanaTools, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Native" : "Drawn"; });

// A character the Japanese attribute holds only as a like one ("〜" as "～",
// "−" as "－") is never stored as that other one: in the program-drawn cell
// editor its key beeps and types nothing, the second such key too; in the
// native one (a Japanese system) leaving the cell is refused with a box and
// the text stays to be corrected. The characters held exactly go in, and the
// saved file holds what was typed. Real keys.
TEST_F(PendingLetters, ACharacterHeldOnlyAsALikeOneIsRefusedInBothCellEditors) {
    for (const bool native : {false, true}) {
        SCOPED_TRACE(native ? "native field" : "drawn field");
        std::optional<ScopedLangId> japaneseSystem;
        if (native) japaneseSystem.emplace("1041");
        const std::string path = dir.File(native ? "native.mrm" : "drawn.mrm");
        CStack* stack = OpenJapanese(path, {"犬"});
        ASSERT_NE(stack, nullptr);
        GetKanaConverter()->SetHiraganaMode(0);
        // The native field's refusal (OK), then "Modified entries!": keep them.
        ui->answers = native ? std::vector<int>{ui::IdOk, ui::IdYes} : std::vector<int>{ui::IdYes};
        ui->boxes.clear();
        const int beeps = ui->beeps;
        CEditEntriesDlg* dlg = nullptr;
        auto editor = [&dlg] { return dlg->GetCellEditor(); };
        auto typed = [&](const char* text) { return editor() && editor()->GetShownTextUtf8() == text; };
        auto type = [](std::initializer_list<const char*> characters) {
            for (const char* c : characters)
                if (!TypeCharacter(c)) return false;
            return true;
        };
        std::vector<gui::UserStep> steps = {
            {"dialog", [&] { return (dlg = gui::ShownModal<CEditEntriesDlg>()) != nullptr && dlg->IsActive(); }},
            {"F2 on the cell",
             [&] {
                 dlg->GetGrid()->SetGridCursor(0, 0);
                 dlg->SyncFromGrid();
                 wxUIActionSimulator().Char(WXK_F2);
                 return true;
             }},
            {"the cell editor, End, 〜",
             [&] {
                 if (!editor() || !HasFocusIn(editor()) || editor()->IsNative() != native || !typed("犬")) return false;
                 wxUIActionSimulator().Char(WXK_END);
                 return type({"〜"});
             }},
        };
        if (!native) {
            steps.push_back({"a beep, nothing typed; ～ ー −", [&] {
                                 if (ui->beeps != beeps + 1 || !typed("犬")) return false;
                                 return type({"～", "ー", "−"});
                             }});
            steps.push_back({"a second beep; Enter", [&] {
                                 if (ui->beeps != beeps + 2 || !typed("犬～ー")) return false;
                                 wxUIActionSimulator().Char(WXK_RETURN);
                                 return true;
                             }});
        } else {
            steps.push_back({"Enter", [&] {
                                 if (!typed("犬〜")) return false;
                                 wxUIActionSimulator().Char(WXK_RETURN);
                                 return true;
                             }});
            steps.push_back({"refused with a box; Back, ～ ー, Enter", [&] {
                                 if (ui->boxes.size() != 1 || !dlg->IsEditingCell() || !typed("犬〜")) return false;
                                 wxUIActionSimulator().Char(WXK_BACK);
                                 if (!type({"～", "ー"})) return false;
                                 return true;
                             }});
            steps.push_back({"corrected; Enter", [&] {
                                 if (!typed("犬～ー")) return false;
                                 wxUIActionSimulator().Char(WXK_RETURN);
                                 return true;
                             }});
        }
        steps.push_back({"the cell kept; Escape", [&] {
                             if (dlg->IsEditingCell() || FromSjis(dlg->Session().Grid().GetText(0, 0)) != "犬～ー")
                                 return false;
                             wxUIActionSimulator().Char(WXK_ESCAPE);
                             return true;
                         }});
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        {
            gui::ModalSteps run(steps, 20000);
            stackcmd::Edit(*stack);
            EXPECT_TRUE(run.AllDone(0)) << run.Stuck() << " in " << Describe(wxWindow::FindFocus());
        }
        if (native) {
            ASSERT_EQ(ui->boxes.size(), 2u) << "the refusal and \"Modified entries!\"";
            EXPECT_EQ(ui->boxes[0].caption, "Edit");
            EXPECT_NE(ui->boxes[0].text.find("\"〜\""), std::string::npos) << ui->boxes[0].text;
        } else {
            EXPECT_EQ(ui->beeps, beeps + 2);
        }
        EXPECT_EQ(SaveAndRead(path, 3), (std::multiset<std::string>{"犬～ー"}));
    }
}
