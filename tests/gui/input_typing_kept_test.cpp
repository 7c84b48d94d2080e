// Nothing typed is lost where the typing ends or its field is rebuilt, and a
// question whose Yes loses text is answered No by Enter. Real keys (XTest)
// under the window manager, the program's own boxes.
#include <set>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "input/KanaConverter.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FileAnsweringUi.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string Shown(CStrategyEdit* edit) { return AttributeTextToUtf8(edit->GetText(), edit->GetCodePage()); }

using RealBoxesUi = FileAnsweringUi;

class TypingKeptGui : public ShellTest {
protected:
    void TearDown() override {
        GetKanaConverter()->SetHiraganaMode(0);
        ShellTest::TearDown();
    }
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
    void SwitchLanguage(const char* name) {
        const int index = GetLanguageTools()->FindLanguageIndex(name);
        ASSERT_GT(index, 0) << name;
        RunMain(ids::LanguageFirst + index - 1);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), name);
    }
    CDocumentDictHost& Host() { return *dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
};

}  // namespace

// The Textpad's text keeps its font over a change to a language whose code
// page cannot hold it: the field is rebuilt, and its caret, its selection
// and the romaji letters still pending stay; the box that says so is broken
// into lines, belongs to the pad and leaves the pad in front with the keys.
TEST_F(TypingKeptGui, TheTextpadKeepsCaretSelectionAndPendingLettersOverALanguageChange) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    ScopedUi<WxUi> real;
    struct Case {
        const char* name;
        int selFrom, selTo;   // bytes of "... みず end" selected (caret at selTo)
        const char* pending;  // typed in kana mode before the change
        const char* result;   // after the change, "Q" typed
    } cases[] = {
        {"caret at the end", 12, 12, "", "... みず endQ"},
        {"selection over the kana", 4, 8, "", "... Q end"},
        {"selection made backwards", 8, 4, "", "... Q end"},
        {"a pending k", 12, 12, "k", "... みず endkQ"},
        {"a pending n", 12, 12, "n", "... みず endんQ"},
        {"pending letters in the middle", 3, 3, "ky", "...kyQ みず end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchLanguage("Japanese");
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        ASSERT_NE(pad, nullptr);
        CStrategyEdit* edit = pad->GetEdit();
        edit->SetText(Sjis("... みず end"));
        pad->ShowAndFocus();
        ASSERT_TRUE(Within([&] { return pad->IsActive() && edit->HasFocus(); }, 3000, "pad focused"));
        edit->SetSelection(c.selFrom, c.selTo);
        GetKanaConverter()->SetHiraganaMode(*c.pending ? 1 : 0);
        if (*c.pending) {
            wxUIActionSimulator().Text(c.pending);
            SentinelKey();
            ASSERT_EQ(Shown(edit), "... みず end") << "the letters are pending";
        }
        gui::BoxSeen box;
        gui::ModalSteps answer({gui::AnswerBox("Quillfox TextPad", WXK_RETURN, box), gui::BoxGone(box)});
        // The user goes to the main window's Options menu for the change.
        wxTopLevelWindow* mainFrame = App().GetMainFrameWnd();
        mainFrame->Raise();
        ASSERT_TRUE(Within([&] { return mainFrame->IsActive(); }, 3000, "main window in front"));
        SwitchLanguage("English");
        ASSERT_TRUE(answer.AllDone(8000)) << "the box answered";
        EXPECT_EQ(box.text, CTextpadDialog::kHeldToFontText);
        EXPECT_EQ(box.parent, pad) << "the box belongs to the pad";
        EXPECT_LT(box.width, 700) << "the text is broken into lines";
        EXPECT_TRUE(Within([&] { return pad->IsActive() && edit->HasFocus(); }, 3000, "the pad in front with the keys"))
            << Describe(ActiveTopLevel());
        ASSERT_TRUE(pad->IsHeldToFont());
        wxUIActionSimulator().Text("Q");
        EXPECT_TRUE(Within([&] { return Shown(edit) == c.result; }, 3000, "Q typed")) << Shown(edit);
        pad->Hide();
        edit->SetText(std::string());
        Pump(20);
    }
}

// Enter in a new row of the Edit dialog commits the romaji letters still
// pending as they stand ("n" as ん): the row stays with its text.
TEST_F(TypingKeptGui, EnterInANewEditDialogRowCommitsThePendingLetters) {
    const std::string path = dir.File("kana.mrm");
    ASSERT_TRUE(Start());
    WriteJapaneseDocument(path, {Sjis("か")});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    ui->answers = {ui::IdYes};  // keep the modifications
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    const std::vector<std::pair<const char*, const char*>> typed = {{"k", "k"}, {"n", "ん"}, {"ky", "ky"}, {"kan", "かん"}};
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [1 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->Raise();
        ASSERT_TRUE(Within([&] { return d->IsActive(); }, 3000, "dialog active"));
        GetKanaConverter()->SetHiraganaMode(1);
        for (const auto& [keys, cell] : typed) {
            SCOPED_TRACE(keys);
            const int rows = d->GetGrid()->GetNumberRows();
            d->GetGrid()->SetGridCursor(rows - 1, 0);
            d->SyncFromGrid();
            RealKey(WXK_INSERT);
            ASSERT_TRUE(Within([&] { return d->GetCellEditor() && d->GetCellEditor()->HasFocus(); }, 3000,
                               "Insert edits a new row"));
            wxUIActionSimulator().Text(keys);
            RealKey(WXK_RETURN);
            ASSERT_TRUE(Within([&] { return !d->IsEditingCell(); }, 3000, "Enter ends the editing"));
            EXPECT_EQ(d->GetGrid()->GetNumberRows(), rows + 1) << "the new row stays";
            std::set<std::string> shown;
            for (int r = 0; r < d->GetGrid()->GetNumberRows(); ++r)
                shown.insert(AttributeTextToUtf8(d->Session().Grid().GetText(r, 0), 932));
            EXPECT_EQ(shown.count(cell), 1u) << "the cell holds the letters";
        }
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    std::multiset<std::string> stored;
    for (const CEntry* e : stack->GetEntries()) stored.insert(AttributeTextToUtf8(e->GetAttr1(), 932));
    for (const auto& [keys, cell] : typed) EXPECT_EQ(stored.count(cell), 1u) << keys;
}

// The wizard's source text is TAB-separated: Tab and Ctrl+Tab type a TAB in
// it whatever the source language (a native field for English, a drawn one
// for Japanese); the wizard stays on its first page with the text.
TEST_F(TypingKeptGui, TheWizardSourceTextTakesTabInEveryLanguage) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    for (const char* language : {"English", "Japanese", "English"}) {
        SCOPED_TRACE(language);
        bool done = false;
        gui::ModalSteps modal({gui::OnTitled("List Import Wizard (1/3) - Enter Source Data", [&](wxDialog* d) {
            auto* wizard = dynamic_cast<CImportWizard*>(d);
            ASSERT_NE(wizard, nullptr);
            CImportWizardSourcePage* page = wizard->SourcePage();
            const int index = page->GetLanguageBox()->FindString(language);
            ASSERT_NE(index, wxNOT_FOUND);
            page->GetLanguageBox()->SetSelection(index);
            page->SelectLanguage(index);
            CStrategyEdit* edit = page->GetEdit();
            EXPECT_EQ(edit->IsNative(), std::string(language) == "English");
            GetKanaConverter()->SetHiraganaMode(0);
            edit->SetFocus();
            ASSERT_TRUE(Within([&] { return wizard->IsActive() && edit->HasFocus(); }, 3000, "source text focused"));
            wxUIActionSimulator sim;
            sim.Text("dog");
            RealKey(WXK_TAB);
            sim.Text("Hund");
            RealKey(WXK_TAB);
            sim.Text("noun one");
            RealKey(WXK_TAB, wxMOD_CONTROL);
            sim.Text("x");
            SentinelKey();
            EXPECT_TRUE(Within([&] { return edit->GetText() == "dog\tHund\tnoun one\tx"; }, 3000, "typed"))
                << edit->GetText();
            EXPECT_TRUE(edit->HasFocus()) << Describe(wxWindow::FindFocus());
            EXPECT_TRUE(wizard->IsShown());
            EXPECT_EQ(wizard->GetCurrentPageIndex(), 0);
            // The buttons by their mnemonics: Alt+N goes on with the text.
            RealKey('N', wxMOD_ALT);
            EXPECT_TRUE(Within([&] { return wizard->GetCurrentPageIndex() == 1; }, 3000, "Alt+N: page 2"));
            done = true;
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        })});
        RunMain(ids::ImportWizard);
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_TRUE(Within([&] { return done; }, 20000, "wizard steps done"));
    }
}

// Questions whose Yes loses text default to No, with the focus ring shown:
// Enter on them keeps the file, the texts and the unopened document, on every
// showing and also when the box is the program's first window.
TEST_F(TypingKeptGui, EnterAnswersNoToQuestionsWhoseYesLosesText) {
    // The reading question of a file named on the command line.
    const std::string foreign = dir.File("foreign.xml");
    const std::string xml =
        "<MemorA><Header><AttrLang L1='English' L2='English' L3='English' L4='English'/>"
        "<AttrFontCharset FC1='0' FC2='0' FC3='0' FC4='0'/></Header><Lesson><Name>A</Name><Level1>"
        "<Card A1='\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4' A3='one'/></Level1></Lesson></MemorA>";
    WriteFileBytes(foreign, xml);
    ScopedService<RealBoxesUi, IUi> real;
    gui::BoxSeen reading;
    gui::ModalSteps atStart({gui::AnswerBox("Open document", WXK_RETURN, reading), gui::BoxGone(reading)});
    ASSERT_TRUE(Start({foreign}));
    ASSERT_TRUE(atStart.AllDone(8000)) << "the reading question answered";
    EXPECT_EQ(reading.focused, "No");
    EXPECT_TRUE(reading.ringShown);
    EXPECT_TRUE(Documents().empty()) << "Enter opened the document";
    EXPECT_EQ(ReadFileBytes(foreign), xml);
    // The second time, from the running program.
    gui::BoxSeen again;
    gui::ModalSteps running({gui::AnswerBox("Open document", WXK_RETURN, again)});
    EXPECT_EQ(App().GetDocManager()->OpenDocumentFile(foreign), nullptr);
    ASSERT_TRUE(running.AllDone(0));
    EXPECT_EQ(again.focused, "No");
    EXPECT_TRUE(again.ringShown);
    EXPECT_TRUE(Documents().empty());

    // "This file already exists. Do you want to replace it?"
    const std::string work = dir.File("work.mrm"), other = dir.File("other.mrm");
    MakeDocumentFile(work, {"Work"});
    MakeDocumentFile(other, {"Other"});
    ASSERT_NE(App().GetDocManager()->OpenDocumentFile(work), nullptr);
    Pump(30);
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    const std::string otherBefore = ReadFileBytes(other);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {dir.File("other")};  // ".mrm" is appended: other.mrm
        real->files = {chosen};
        gui::BoxSeen replace;
        gui::ModalSteps answer({gui::AnswerBox("Save As", WXK_RETURN, replace)});
        EXPECT_FALSE(doc->SaveAs());
        ASSERT_TRUE(answer.AllDone(0));
        EXPECT_EQ(replace.text, CMemoraDoc::ReplaceQuestionText(other));
        EXPECT_EQ(replace.focused, "No");
        EXPECT_TRUE(replace.ringShown);
        EXPECT_EQ(ReadFileBytes(other), otherBefore) << "Enter replaced the file";
        EXPECT_EQ(doc->GetPathName(), work);
    }

    // The second "Confirm conversion": the texts would become "?". Enter
    // takes the first question's Yes and the second one's No.
    const std::string japanese = dir.File("japanese.xml");
    const std::string kana = "\xE3\x81\xBF\xE3\x81\x9A";  // みず
    WriteFileBytes(japanese,
                   "<MemorA><Header><AttrLang L1='English' L2='English' L3='English' L4='English'/>"
                   "<AttrFontCharset FC1='128' FC2='0' FC3='0' FC4='0'/></Header><Lesson><Name>A</Name><Level1>"
                   "<Card A1='" + kana + "' A3='water'/></Level1></Lesson></MemorA>");
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        // Enter on the first, then on the second of the same caption.
        gui::BoxSeen first, second;
        gui::ModalSteps answers({gui::AnswerBox("Confirm conversion", WXK_RETURN, first), gui::BoxGone(first),
                                 gui::AnswerBox("Confirm conversion", WXK_RETURN, second)});
        auto* opened = dynamic_cast<CMemoraDoc*>(App().GetDocManager()->OpenDocumentFile(japanese));
        ASSERT_TRUE(answers.AllDone(0)) << "both questions answered";
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(first.focused, "Yes") << "the first question keeps its Yes default";
        EXPECT_EQ(second.focused, "No");
        EXPECT_TRUE(second.ringShown);
        CDocumentData* data = opened->GetDocData();
        EXPECT_EQ(data->GetAttributeCharset(0), 128) << "converted";
        const CEntry* entry = data->GetLessons().at(0)->GetStack(1)->GetEntries().at(0);
        EXPECT_EQ(AttributeTextToUtf8(entry->GetAttr1(), 932), kana);
        opened->Modify(false);
        App().GetDocManager()->CloseDocument(opened, true);
        Pump(30);
    }
}
