// The List Import Wizard run from its command in the running shell: sources
// from files and the clipboard, the three pages, the import into a new and
// an existing document, and the saved result read back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include "app/DocManager.h"
#include "commands/SelectionCommands.h"
#include "persist/FileRules.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "editing/GridCellPaint.h"
#include "editing/gui/ImportWizard.h"
#include "lang/CodePage.h"
#include "lang/gui/TextRenderer.h"
#include "widgets/SmallControls.h"
#include "input/gui/StrategyEdit.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/Help.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ClipboardRead.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GridCellShots.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/XTestClient.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/support/RecordingDesktop.h"

namespace {

const char* const kPage1 = "List Import Wizard (1/3) - Enter Source Data";

class ImportWizardTest : public ShellTest {
protected:
    // Runs the command; steps drive the wizard while it is shown. A wizard
    // still open afterwards is cancelled (a failed step must not hang).
    bool RunWizard(const std::function<void(CImportWizard&)>& steps) {
        bool shown = false;
        gui::ModalSteps modal({gui::OnTitled(kPage1, [&](wxDialog* d) {
            shown = true;
            auto* wizard = dynamic_cast<CImportWizard*>(d);
            if (wizard) steps(*wizard);
            else ADD_FAILURE() << "not the wizard";
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        })});
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        EXPECT_TRUE(modal.AllDone(0));
        Pump(20);
        return shown;
    }
    static void Click(wxWindow* parent, int id) {
        auto* button = dynamic_cast<wxButton*>(parent->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
    // The wizard's Next (Finish on the last page) and Back buttons.
    static void Next(CImportWizard& w) { Click(&w, wxID_FORWARD); }
    static void Back(CImportWizard& w) { Click(&w, wxID_BACKWARD); }
    static void ChooseLanguage(CImportWizardSourcePage* page, const char* name) {
        const int index = page->GetLanguageBox()->FindString(name);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        page->GetLanguageBox()->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, CImportWizardSourcePage::kLanguageBox);
        e.SetEventObject(page->GetLanguageBox());
        e.SetInt(index);
        page->GetLanguageBox()->GetEventHandler()->ProcessEvent(e);
    }
    static void Choose(wxWindow* control, int index) {
        auto* choice = dynamic_cast<wxChoice*>(control);
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
        e.SetEventObject(choice);
        e.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(e);
    }
    static void Pick(wxRadioButton* radio) {
        radio->SetValue(true);
        wxCommandEvent e(wxEVT_RADIOBUTTON, radio->GetId());
        e.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(e);
    }
    static void ToggleToken(CImportWizardAttributesPage* a, int r) {
        wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, a->TokenButton(r)->GetId());
        toggle.SetEventObject(a->TokenButton(r));
        a->TokenButton(r)->GetEventHandler()->ProcessEvent(toggle);
    }
    static std::vector<std::string> Texts(const CStack* s, int attribute) {
        std::vector<std::string> out;
        for (const CEntry* e : s->GetEntries()) out.push_back(e->GetAttr(attribute));
        return out;
    }
    // Saves the active document, closes everything and opens the file again.
    CDocumentData* SaveAndReopen(const std::string& path) {
        if (!Active() || !Active()->DoSave(path, true)) return nullptr;
        App().GetDocManager()->CloseDocuments(true);
        Pump(10);
        auto* doc = dynamic_cast<CMemoraDoc*>(App().GetDocManager()->OpenDocumentFile(path));
        Pump(10);
        return doc ? doc->GetDocData() : nullptr;
    }
};

// A UTF-8 file with TAB-separated words, imported into a new document with
// the default three tokens; the document is saved and read back.
// Back is enabled on the first page and does nothing there: the wizard stays
// on that page with its text.
TEST_F(ImportWizardTest, BackOnTheFirstPageStaysThere) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
        EXPECT_EQ(w.GetCurrentPageIndex(), 0);
        wxWindow* back = w.FindWindow(wxID_BACKWARD);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEnabled());
        Back(w);
        Pump(50);
        EXPECT_TRUE(w.IsShown());
        EXPECT_TRUE(w.IsModal());
        EXPECT_EQ(w.GetCurrentPageIndex(), 0);
        EXPECT_EQ(w.GetTitle(), kPage1);
    }));
}

TEST_F(ImportWizardTest, TabSeparatedUtf8FileIntoANewDocument) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(Active(), nullptr);
    const std::string source = dir.File("words.txt");
    WriteFileBytes(source, "dog\tHund\tanimal\n  cat \tKatze\t\ncaf\xC3\xA9\tCaf\xC3\xA9\tplace, bar\n");
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {source};
    ui->fileAnswers.push_back(chosen);
    std::vector<std::string> titles;
    const bool shown = RunWizard([&](CImportWizard& w) {
        titles.push_back(Utf8(w.GetTitle()));
        // A Western list: English is its language (a fresh installation's
        // current language is Japanese).
        w.SourcePage()->SelectLanguage(w.SourcePage()->GetLanguageBox()->FindString("English"));
        Click(w.SourcePage(), CImportWizardSourcePage::kOpenFile);
        // The file's characters go into the language's code page (1252).
        EXPECT_EQ(w.SourcePage()->GetEdit()->GetText(),
                  "dog\tHund\tanimal\r\n  cat \tKatze\t\r\ncaf\xE9\tCaf\xE9\tplace, bar\r\n\r\n");
        Next(w);
        titles.push_back(Utf8(w.GetTitle()));
        CImportWizardAttributesPage* a = w.AttributesPage();
        EXPECT_TRUE(a->TokenButton(2)->GetValue());
        EXPECT_TRUE(a->TabRadio(0)->GetValue());
        EXPECT_TRUE(a->LinefeedRadio(2)->GetValue());
        EXPECT_FALSE(a->TabRadio(3)->IsShown());
        EXPECT_EQ(a->TokenBox(3)->GetStringSelection(), "<n/a>");
        EXPECT_FALSE(a->NameEdit(3)->IsEnabled());
        a->NameEdit(1)->SetValue("German");
        Next(w);
        titles.push_back(Utf8(w.GetTitle()));
        CImportWizardPreviewPage* p = w.PreviewPage();
        // No document yet: a new one is made.
        EXPECT_TRUE(p->TargetRadio(listimport::kNewDocument)->GetValue());
        EXPECT_FALSE(p->TargetRadio(listimport::kNewLesson)->IsEnabled());
        EXPECT_EQ(Utf8(p->GetLessonNameEdit()->GetValue()), "Imported 1");
        EXPECT_EQ(p->GetGrid()->GetNumberRows(), 3);
        EXPECT_EQ(p->GetGrid()->GetNumberCols(), 3);
        EXPECT_EQ(Utf8(p->GetGrid()->GetColLabelValue(1)), "German");
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(1, 0)), "cat");
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(2, 0)), "caf\xC3\xA9");
        // The entry details tip, captioned, shows the row under the pointer.
        wxGrid* g = p->GetGrid();
        const wxPoint at = g->CalcScrolledPosition(g->CellToRect(2, 1).GetPosition()) + wxPoint(5, 5);
        ASSERT_TRUE(p->ShowTipAt(at));
        EXPECT_TRUE(p->GetTip()->IsShown());
        EXPECT_EQ(Utf8(p->GetTip()->GetTitle()), "Entry Details");
        EXPECT_EQ(p->GetTip()->GetSlot(0)->GetLabel(), g->GetCellValue(2, 0));
        EXPECT_EQ(p->GetTip()->GetSlot(2)->GetLabel(), g->GetCellValue(2, 2));
        p->GetTip()->Hide();
        Next(w);  // Finish
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ui->boxes.empty());  // every character fits: nothing to ask
    EXPECT_EQ(titles, (std::vector<std::string>{kPage1, "List Import Wizard (2/3) - Map Attributes",
                                                "List Import Wizard (3/3) - Preview Result"}));
    ASSERT_NE(Active(), nullptr);
    CDocumentData* doc = SaveAndReopen(dir.File("imported.mrm"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetLessons().size(), 1u);
    CLesson* lesson = doc->GetLessons()[0];
    EXPECT_EQ(lesson->GetName(), "Imported 1");
    EXPECT_EQ(Texts(lesson->GetStack(3), 0), (std::vector<std::string>{"dog", "cat", "caf\xE9"}));
    EXPECT_EQ(Texts(lesson->GetStack(3), 1), (std::vector<std::string>{"Hund", "Katze", "Caf\xE9"}));
    EXPECT_EQ(Texts(lesson->GetStack(3), 2), (std::vector<std::string>{"animal", "", "place, bar"}));
    EXPECT_EQ(doc->GetAttributeName(1), "German");
    EXPECT_EQ(doc->GetAttributeName(3), "");
    EXPECT_EQ(doc->GetAttributeLanguage(0), "English");
}

// A Shift-JIS file shown first in the Western code page, then as Japanese:
// the bytes never change; the entries keep them. Imported into a new lesson
// of an open document, whose other lessons stay.
TEST_F(ImportWizardTest, ShiftJisFileIntoANewLessonOfAnOpenDocument) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    const std::string source = dir.File("japanese.txt");
    const std::string inu = "\x8C\xA2", neko = "\x94\x4C", ikimasu = "\x8D\x73\x82\xAB\x82\xDC\x82\xB7";
    WriteFileBytes(source, inu + "\t" + "dog\r\n" + neko + "\tcat\r\n" + ikimasu + "\tto go\r\n");
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {source};
    ui->fileAnswers.push_back(chosen);
    const bool shown = RunWizard([&](CImportWizard& w) {
        CImportWizardSourcePage* s = w.SourcePage();
        ChooseLanguage(s, "English");
        Click(s, CImportWizardSourcePage::kOpenFile);
        const std::string bytes = s->GetText();
        ChooseLanguage(s, "Japanese");
        EXPECT_EQ(s->GetText(), bytes);  // only the display changes
        EXPECT_EQ(s->GetEdit()->GetCodePage(), 932);
        Next(w);
        CImportWizardAttributesPage* a = w.AttributesPage();
        // Two tokens: TAB and end of line; mapping 3 becomes "<n/a>".
        ToggleToken(a, 1);
        EXPECT_TRUE(a->LinefeedRadio(1)->GetValue());
        EXPECT_FALSE(a->TabRadio(2)->IsShown());
        EXPECT_EQ(a->TokenBox(2)->GetStringSelection(), "<n/a>");
        EXPECT_FALSE(a->LanguageBox(2)->IsEnabled());
        Choose(a->LanguageBox(1), a->LanguageBox(1)->FindString("English"));
        Next(w);
        CImportWizardPreviewPage* p = w.PreviewPage();
        EXPECT_TRUE(p->TargetRadio(listimport::kNewLesson)->GetValue());
        EXPECT_EQ(Utf8(p->GetLessonNameEdit()->GetValue()), "Imported 1");
        EXPECT_EQ(p->GetGrid()->GetNumberCols(), 2);
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(0, 0)), "\xE7\x8A\xAC");
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(2, 1)), "to go");
        Next(w);
    });
    ASSERT_TRUE(shown);
    CDocumentData* doc = SaveAndReopen(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetLessons().size(), 2u);
    EXPECT_EQ(doc->GetLessons()[0]->GetName(), "Verbs");
    CLesson* lesson = doc->GetLessons()[1];
    EXPECT_EQ(lesson->GetName(), "Imported 1");
    EXPECT_EQ(Texts(lesson->GetStack(3), 0), (std::vector<std::string>{inu, neko, ikimasu}));
    EXPECT_EQ(Texts(lesson->GetStack(3), 1), (std::vector<std::string>{"dog", "cat", "to go"}));
    EXPECT_EQ(doc->GetAttributeLanguage(0), "Japanese");
    EXPECT_EQ(doc->GetAttributeLanguage(1), "English");
    EXPECT_EQ(doc->GetAttributeLanguage(2), "Japanese");  // unused: the source language
    EXPECT_EQ(doc->GetAttributeName(2), "");
}

// A Shift-JIS list whose entries end at a "|" typed into "Other:": the
// second byte of ポ (83 7C) is no marker, so every entry and its meaning come
// back whole from the preview, the import and the saved file.
TEST_F(ImportWizardTest, ShiftJisListSplitAtAnOtherMarkerTypedAsBar) {
    ASSERT_TRUE(Start());
    const std::string source = dir.File("bars.txt");
    const std::string posuto = Utf8ToCodePage("ポスト", 932), tensou = Utf8ToCodePage("転送", 932),
                      poppu = Utf8ToCodePage("ポップ", 932);
    ASSERT_EQ(posuto.substr(0, 2), "\x83\x7C");
    WriteFileBytes(source, posuto + "|post\r\n" + tensou + "|transfer\r\n" + poppu + "|pop\r\n");
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {source};
    ui->fileAnswers.push_back(chosen);
    const bool shown = RunWizard([&](CImportWizard& w) {
        CImportWizardSourcePage* s = w.SourcePage();
        ChooseLanguage(s, "Japanese");
        Click(s, CImportWizardSourcePage::kOpenFile);
        Next(w);
        CImportWizardAttributesPage* a = w.AttributesPage();
        ToggleToken(a, 1);  // two tokens
        // The first token ends at "Other:", a "|" typed with real keys.
        gui::ClickOn(a->OtherRadio(0));
        ASSERT_TRUE(WaitFor([&] { return a->OtherRadio(0)->GetValue() && a->OtherEdit(0)->IsEnabled(); }));
        gui::ClickOn(a->OtherEdit(0));
        ASSERT_TRUE(WaitFor([&] { return a->OtherEdit(0)->HasFocus(); }));
        ASSERT_TRUE(TypeCharacter("|"));
        ASSERT_TRUE(WaitFor([&] { return a->OtherEdit(0)->GetValue() == "|"; }));
        Choose(a->LanguageBox(1), a->LanguageBox(1)->FindString("English"));
        Next(w);
        CImportWizardPreviewPage* p = w.PreviewPage();
        ASSERT_EQ(p->GetGrid()->GetNumberRows(), 3);
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(0, 0)), "ポスト");
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(0, 1)), "post");
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(1, 0)), "転送");
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(2, 1)), "pop");
        Next(w);  // Finish
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ui->boxes.empty());  // nothing lost, nothing to ask
    for (int round = 0; round < 2; ++round) {  // saved, read back, saved again
        CDocumentData* doc = SaveAndReopen(dir.File("bars.mrm"));
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->GetLessons().size(), 1u);
        const CStack* stack = doc->GetLessons()[0]->GetStack(3);
        EXPECT_EQ(Texts(stack, 0), (std::vector<std::string>{posuto, tensou, poppu}));
        EXPECT_EQ(Texts(stack, 1), (std::vector<std::string>{"post", "transfer", "pop"}));
    }
}

// A UTF-8 file of Japanese words opened while English is the source language:
// a box names the first character English cannot hold; the import asks
// before it stores the '?' (even for a Japanese column), and No makes
// nothing. Japanese chosen afterwards brings the characters back.
TEST_F(ImportWizardTest, Utf8CharactersTheSourceLanguageCannotHoldAreNamed) {
    ASSERT_TRUE(Start());
    const std::string source = dir.File("verbs.txt");
    const std::string taberu = "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B", shoku = "\xE9\xA3\x9F";
    WriteFileBytes(source, taberu + "\teat\n");
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {source};
    ui->fileAnswers.push_back(chosen);
    ui->answers = {ui::IdOk, ui::IdNo};
    const bool shown = RunWizard([&](CImportWizard& w) {
        CImportWizardSourcePage* s = w.SourcePage();
        ChooseLanguage(s, "English");
        Click(s, CImportWizardSourcePage::kOpenFile);
        EXPECT_EQ(s->GetText(), "???\teat\r\n\r\n");
        EXPECT_EQ(s->FirstCharacterLost(), shoku);
        EXPECT_EQ(ui->boxes.size(), 1u);
        Next(w);
        CImportWizardAttributesPage* a = w.AttributesPage();
        ToggleToken(a, 1);
        Choose(a->LanguageBox(0), a->LanguageBox(0)->FindString("Japanese"));
        Choose(a->LanguageBox(1), a->LanguageBox(1)->FindString("English"));
        Next(w);
        CImportWizardPreviewPage* p = w.PreviewPage();
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(0, 0)), "???");
        Next(w);  // Finish: the question, answered No
        EXPECT_EQ(w.GetCurrentPageIndex(), 2);
        EXPECT_EQ(Active(), nullptr);  // no document made for nothing
        Back(w);
        Back(w);
        ChooseLanguage(s, "Japanese");
        EXPECT_EQ(s->GetText(), Utf8ToCodePage(taberu, 932) + "\teat\r\n\r\n");
        EXPECT_EQ(s->FirstCharacterLost(), "");
        Next(w);
        Next(w);
        EXPECT_EQ(Utf8(p->GetGrid()->GetCellValue(0, 0)), taberu);
        Next(w);  // Finish: every character fits
    });
    ASSERT_TRUE(shown);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[0].text, "The code page of the source language \"English\" cannot hold \"" + shoku +
                                     "\".\nIt shows as \"?\", and any other such character as a like character or "
                                     "\"?\", until a language that holds them is chosen.");
    EXPECT_EQ(ui->boxes[0].caption, "List Import Wizard");
    EXPECT_EQ(ui->boxes[1].text, "The code page of the source language \"English\" cannot hold \"" + shoku +
                                     "\" (attribute \"Entry\").\nThe imported texts would keep \"?\" in its place, "
                                     "and a like character or \"?\" in place of any other such character.\n\n"
                                     "Import anyway?");
    EXPECT_EQ(ui->boxes[1].caption, "Import");
    ASSERT_NE(Active(), nullptr);
    CDocumentData* doc = Active()->GetDocData();
    ASSERT_EQ(doc->GetLessons().size(), 1u);
    EXPECT_EQ(Texts(doc->GetLessons()[0]->GetStack(3), 0), (std::vector<std::string>{Utf8ToCodePage(taberu, 932)}));
    EXPECT_EQ(Texts(doc->GetLessons()[0]->GetStack(3), 1), (std::vector<std::string>{"eat"}));
}

// A lesson or attribute name the code page of names cannot hold is refused
// with a box naming the field and the character; the wizard stays on its
// page with the text. Corrected, the import goes on with the names as typed.
TEST_F(ImportWizardTest, NamesTheCodePageOfNamesCannotHoldAreRefusedOnTheirPage) {
    const struct {
        int ansiCodePage;
        const char* attribute[3];  // refused, its character, accepted (UTF-8)
        const char* lesson[3];
    } cases[] = {
        {1252, {"Bedeutung \xE2\x9C\x93", "\xE2\x9C\x93", "Bedeutung"},  // ✓
         {"\xE5\x8B\x95\xE8\xA9\x9E", "\xE5\x8B\x95", "Verben"}},     // 動詞
        {932, {"W\xC3\xB6rter", "\xC3\xB6", "\xE5\x8D\x98\xE8\xAA\x9E"},  // Wörter, 単語
         {"\xC3\x9C" "bung", "\xC3\x9C", "\xE7\xB7\xB4\xE7\xBF\x92"}},    // Übung, 練習
    };
    ASSERT_TRUE(Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansiCodePage);
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        ui->boxes.clear();
        // Next (Finish on the last page) twice with the refused text in
        // field: a box each time, the same page, the text as typed.
        auto refused = [&](CImportWizard& w, wxTextCtrl* field, const char* const* name, const char* caption,
                           int page) {
            field->SetValue(wxString::FromUTF8(name[0]));
            for (int press = 1; press <= 2; ++press) {
                const size_t before = ui->boxes.size();
                Next(w);
                ASSERT_EQ(ui->boxes.size(), before + 1) << press;
                const std::string& text = ui->boxes.back().text;
                EXPECT_NE(text.find(std::string("\"") + caption + "\""), std::string::npos) << text;
                EXPECT_NE(text.find(std::string("cannot hold \"") + name[1] + "\""), std::string::npos) << text;
                EXPECT_EQ(w.GetCurrentPageIndex(), page);
                EXPECT_EQ(Utf8(field->GetValue()), name[0]);
                EXPECT_EQ(Active(), nullptr);
            }
            field->SetValue(wxString::FromUTF8(name[2]));
        };
        ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
            w.SourcePage()->SetText("gehen\tto go\r\n");
            Next(w);
            refused(w, w.AttributesPage()->NameEdit(1), c.attribute, "Attribute 2", 1);
            Next(w);
            ASSERT_EQ(w.GetCurrentPageIndex(), 2);
            refused(w, w.PreviewPage()->GetLessonNameEdit(), c.lesson, "Lesson name", 2);
            Next(w);  // Finish
            EXPECT_FALSE(w.IsModal());
        }));
        EXPECT_EQ(ui->boxes.size(), 4u);
        CDocumentData* doc = SaveAndReopen(dir.File("imported" + std::to_string(c.ansiCodePage) + ".mrm"));
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->GetLessons().size(), 1u);
        EXPECT_EQ(doc->GetLessons()[0]->GetName(), Utf8ToCodePage(c.lesson[2], 0));
        EXPECT_EQ(doc->GetAttributeName(1), Utf8ToCodePage(c.attribute[2], 0));
        EXPECT_EQ(Texts(doc->GetLessons()[0]->GetStack(3), 1), (std::vector<std::string>{"to go"}));
        App().GetDocManager()->CloseDocuments(true);
        Pump(10);
    }
}

// An HTML table on the real clipboard ("text/html"), pasted with "Paste HTML
// Columns", imported into the selected lesson of an open document.
TEST_F(ImportWizardTest, HtmlTableFromTheClipboardIntoTheSelectedLesson) {
    ScopedClipboard<WxClipboard> clipboard;
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Nouns", "Verbs"});
    ASSERT_TRUE(Start({path}));
    CDocumentData* open = Active()->GetDocData();
    open->GetLessons()[1]->GetRowWindow().SelectByClick();
    ClipboardData data;
    data.html = "<html><body><table>\n<tr><td>run</td><td class=\"x\"><b>laufen &amp; rennen</b></td></tr>\n"
                "<TR><Td>go</tD><TD>gehen</TD></TR>\n</table></body></html>";
    ASSERT_TRUE(GetClipboard().Set(data));
    const bool shown = RunWizard([&](CImportWizard& w) {
        Click(w.SourcePage(), CImportWizardSourcePage::kPasteHtml);
        EXPECT_EQ(w.SourcePage()->GetText(), "run\tlaufen & rennen\r\ngo\tgehen\r\n");
        Next(w);
        CImportWizardAttributesPage* a = w.AttributesPage();
        ToggleToken(a, 1);  // two tokens: TAB, end of line
        // Two attributes fed by token 2 are refused, as is a gap.
        Choose(a->TokenBox(0), 1);
        Next(w);
        EXPECT_EQ(w.GetCurrentPageIndex(), 1);
        Choose(a->TokenBox(0), 0);
        Choose(a->TokenBox(1), 2);
        Choose(a->TokenBox(2), 1);
        Next(w);
        EXPECT_EQ(w.GetCurrentPageIndex(), 1);
        Choose(a->TokenBox(1), 1);
        Choose(a->TokenBox(2), 2);
        Next(w);
        ASSERT_EQ(w.GetCurrentPageIndex(), 2);
        CImportWizardPreviewPage* p = w.PreviewPage();
        EXPECT_TRUE(p->TargetRadio(listimport::kSelectedLesson)->IsEnabled());
        Pick(p->TargetRadio(listimport::kSelectedLesson));
        EXPECT_EQ(Utf8(p->GetLessonNameEdit()->GetValue()), "Verbs");
        EXPECT_FALSE(p->GetLessonNameEdit()->IsEnabled());
        EXPECT_EQ(p->GetGrid()->GetNumberRows(), 2);
        Next(w);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(ui->boxes.size(), 2u);
    if (ui->boxes.size() == 2) {
        EXPECT_EQ(ui->boxes[0].text, "Token 2 used twice!");
        EXPECT_EQ(ui->boxes[0].caption, "Inconsistent input");
        EXPECT_EQ(ui->boxes[1].text, "Used Memora Attributes must be consecutive!");
    }
    CDocumentData* doc = SaveAndReopen(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetLessons().size(), 2u);
    CLesson* verbs = doc->GetLessons()[1];
    EXPECT_EQ(Texts(verbs->GetStack(3), 0), (std::vector<std::string>{"run", "go"}));
    EXPECT_EQ(Texts(verbs->GetStack(3), 1), (std::vector<std::string>{"laufen & rennen", "gehen"}));
    EXPECT_EQ(doc->GetLessons()[0]->GetEntryCount(), 0);
}

// "Import and Restart" with collection on: back on page 1, the clipboard is
// emptied and polled; a plain sentence is not taken, a table switches to the
// preview; each batch goes to a new lesson "Imported <n>".
TEST_F(ImportWizardTest, CollectionTakesTheNextTableFromTheClipboard) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CSelectable::DeselectAll();
    const bool shown = RunWizard([&](CImportWizard& w) {
        w.SourcePage()->SetText("one\teins\r\n");
        Next(w);
        Next(w);
        CImportWizardPreviewPage* p = w.PreviewPage();
        p->GetCollectBox()->SetValue(true);
        Click(p, CImportWizardPreviewPage::kImportAndRestart);
        EXPECT_EQ(w.GetCurrentPageIndex(), 0);
        EXPECT_TRUE(w.SourcePage()->IsCollecting());
        std::optional<ClipboardData> read = ReadClipboardNow(GetClipboard(), AllClipboardFormats());
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(read->text && read->text->empty());
        ClipboardData sentence;
        sentence.text = u"Just a sentence.";
        GetClipboard().Set(sentence);
        Pump(700);
        EXPECT_EQ(w.GetCurrentPageIndex(), 0);
        ClipboardData table;
        table.html = "<table><tr><td>two</td><td>zwei</td></tr></table>";
        GetClipboard().Set(table);
        EXPECT_TRUE(WaitFor([&] { return w.GetCurrentPageIndex() == 2; }, 3000));
        EXPECT_FALSE(w.SourcePage()->IsCollecting());
        // Each batch gets a new lesson of its own.
        EXPECT_TRUE(p->TargetRadio(listimport::kNewLesson)->GetValue());
        EXPECT_EQ(Utf8(p->GetLessonNameEdit()->GetValue()), "Imported 2");
        EXPECT_EQ(p->GetGrid()->GetNumberRows(), 1);
        p->GetCollectBox()->SetValue(false);
        Next(w);
    });
    ASSERT_TRUE(shown);
    CDocumentData* doc = Active()->GetDocData();
    ASSERT_EQ(doc->GetLessons().size(), 3u);
    EXPECT_EQ(doc->GetLessons()[1]->GetName(), "Imported 1");
    EXPECT_EQ(Texts(doc->GetLessons()[1]->GetStack(3), 0), (std::vector<std::string>{"one"}));
    EXPECT_EQ(doc->GetLessons()[2]->GetName(), "Imported 2");
    EXPECT_EQ(Texts(doc->GetLessons()[2]->GetStack(3), 0), (std::vector<std::string>{"two"}));
}

TEST_F(ImportWizardTest, CommandIsEnabledAndHelpOpensTheWizardPage) {
    auto shell = std::make_shared<RecordingShell>();
    ScopedInstall<IShell> shellSlot{shell};
    profile->WriteString("Options", "WebSite", "https://words.example.net/");
    ASSERT_TRUE(Start());
    FileDialogResult missing;
    missing.ok = true;
    missing.paths = {dir.File("gone.txt")};
    ui->fileAnswers.push_back(missing);
    wxMenu menu;
    wxUpdateUIEvent update(ids::WxId(ids::ImportWizard));
    update.SetEventObject(&menu);
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(!update.GetSetEnabled() || update.GetEnabled());
    const bool shown = RunWizard([&](CImportWizard& w) {
        Click(&w, wxID_HELP);
        wxHelpEvent f1(wxEVT_HELP, w.GetId());  // F1
        f1.SetEventObject(&w);
        w.GetEventHandler()->ProcessEvent(f1);
        Click(w.SourcePage(), CImportWizardSourcePage::kWordDepot);
        // A file that cannot be read: a box names it and the text stays.
        w.SourcePage()->SetText("kept\r\n");
        Click(w.SourcePage(), CImportWizardSourcePage::kOpenFile);
        EXPECT_EQ(w.SourcePage()->GetText(), "kept\r\n");
        // Back is enabled on the first page too (it goes nowhere there).
        EXPECT_TRUE(w.FindWindow(wxID_BACKWARD)->IsEnabled());
        w.SourcePage()->SetText("x\r\n");
        Next(w);
        Back(w);
        EXPECT_EQ(w.GetCurrentPageIndex(), 0);
        EXPECT_EQ(w.SourcePage()->GetText(), "x\r\n");
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(Active(), nullptr);  // cancelled: nothing made
    ASSERT_EQ(shell->opened.size(), 3u);
    EXPECT_NE(shell->opened[0].find("DataOrganization/ListImportWizard.htm"), std::string::npos) << shell->opened[0];
    EXPECT_EQ(shell->opened[1], shell->opened[0]);
    EXPECT_EQ(shell->opened[2], "https://words.example.net/Memora/mra.htm?WordDepot.htm");
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "The file " + dir.File("gone.txt") + " cannot be opened:\nNo such file or directory");
}

}  // namespace

// The export of the selection (Tools > Export to file..., the selection
// menu's Export) and the wizard's Open start in the document's folder, else
// in the folder a file dialog last chose; never in the working folder.
TEST_F(ImportWizardTest, ExportAndTheWizardsOpenStartInTheDocumentsFolder) {
    ASSERT_EQ(mkdir(dir.File("docs").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("lists").c_str(), 0755), 0);
    const std::string path = dir.File("docs/words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ScopedChdir cd("/");
    ForgetDialogFolder();
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    selcmd::ExportSelection(*Active()->GetDocData());  // cancelled
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].initialPath, dir.File("docs/export.txt"));
    ASSERT_TRUE(RunWizard([&](CImportWizard& w) { w.SourcePage()->OpenTextFile(); }));
    ASSERT_EQ(ui->fileRequests.size(), 2u);
    EXPECT_EQ(ui->fileRequests[1].initialPath, dir.File("docs"));

    // Without a document: the folder chosen last.
    Active()->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    Pump(20);
    WriteFileBytes(dir.File("lists/verbs.txt"), "gehen\tto go\r\n");
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {dir.File("lists/verbs.txt")};
    ui->fileAnswers = {chosen};
    ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
        w.SourcePage()->OpenTextFile();
        w.SourcePage()->OpenTextFile();  // cancelled
    }));
    ASSERT_EQ(ui->fileRequests.size(), 4u);
    EXPECT_EQ(ui->fileRequests[3].initialPath, dir.File("lists"));
}

// The attributes page shows a picture in front of each of its two group
// titles.
TEST_F(ImportWizardTest, TheAttributesPageHasAPictureBesideEachGroupTitle) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
        w.SourcePage()->SetText("gehen\tto go\r\n");
        Next(w);
        Pump(50);
        wxWindow* page = w.AttributesPage();
        struct Row {
            int id;
            const char* title;
        } rows[] = {{CImportWizardAttributesPage::kTokensPicture, "Split the text into tokens"},
                    {CImportWizardAttributesPage::kMappingPicture, "Map the tokens to Memora attributes "}};
        for (const Row& r : rows) {
            auto* picture = dynamic_cast<wxStaticBitmap*>(page->FindWindow(r.id));
            ASSERT_NE(picture, nullptr) << r.id;
            EXPECT_TRUE(picture->IsShownOnScreen()) << r.id;
            EXPECT_TRUE(picture->GetBitmap().IsOk()) << r.id;
            wxStaticText* title = nullptr;
            for (wxWindow* sibling : picture->GetParent()->GetChildren())
                if (auto* t = dynamic_cast<wxStaticText*>(sibling); t && t->GetLabel() == r.title) title = t;
            ASSERT_NE(title, nullptr) << r.id;
            const wxRect p = picture->GetScreenRect(), t = title->GetScreenRect();
            EXPECT_LE(p.GetRight(), t.x) << r.id;
            EXPECT_GE(t.x - p.GetRight(), 0);
            EXPECT_LE(t.x - p.GetRight(), 12) << r.id;
            EXPECT_TRUE(p.y < t.GetBottom() && t.y < p.GetBottom()) << r.id;
        }
    }));
}

// The buttons take the focus in their order on the screen, Help, Back, Next
// (Finish), Cancel, with Tab and back with Shift+Tab, on the first and on
// the last page; Tab after the preview page's last control goes to Help.
// Real keys.
TEST_F(ImportWizardTest, TheButtonsTakeTheFocusInTheirOrderOnTheScreen) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
        ASSERT_TRUE(gui::WaitUntilPlaced(&w));
        wxWindow* help = w.FindWindow(wxID_HELP);
        wxWindow* buttons[] = {help, w.FindWindow(wxID_BACKWARD), w.FindWindow(wxID_FORWARD),
                               w.FindWindow(wxID_CANCEL)};
        for (wxWindow* b : buttons) ASSERT_NE(b, nullptr);
        // Left to right as they stand.
        for (size_t i = 1; i < 4; ++i)
            EXPECT_LT(buttons[i - 1]->GetScreenRect().x, buttons[i]->GetScreenRect().x) << i;
        auto walk = [&](const std::string& page) {
            buttons[0]->SetFocus();
            ASSERT_TRUE(Within([&] { return buttons[0]->HasFocus(); }, 2000, page + ": Help focused"));
            for (size_t i = 1; i < 4; ++i) {
                RealKey(WXK_TAB);
                EXPECT_TRUE(Within([&] { return buttons[i]->HasFocus(); }, 2000, page + ": Tab"))
                    << page << ": Tab " << i << " reached " << Describe(wxWindow::FindFocus());
            }
            for (size_t i = 3; i-- > 0;) {
                RealKey(WXK_TAB, wxMOD_SHIFT);
                EXPECT_TRUE(Within([&] { return buttons[i]->HasFocus(); }, 2000, page + ": Shift+Tab"))
                    << page << ": Shift+Tab " << i << " reached " << Describe(wxWindow::FindFocus());
            }
        };
        w.SourcePage()->SelectLanguage(w.SourcePage()->GetLanguageBox()->FindString("English"));
        w.SourcePage()->GetEdit()->SetText("dog\tHund\r\ncat\tKatze\r\n");
        walk("page 1");
        Next(w);
        Next(w);
        ASSERT_EQ(w.GetCurrentPageIndex(), 2);
        Pump(50);
        walk("page 3");
        // The page's last control that takes the focus, then Tab: Help.
        wxWindow* lastControl = nullptr;
        for (wxWindow* c : w.PreviewPage()->GetChildren())
            if (c->IsShown() && c->IsEnabled() && c->AcceptsFocusFromKeyboard() && !c->IsTopLevel()) lastControl = c;
        ASSERT_NE(lastControl, nullptr);
        for (int round = 1; round <= 2; ++round) {
            lastControl->SetFocus();
            ASSERT_TRUE(Within([&] { return lastControl->HasFocus(); }, 2000, "the page's last control focused"));
            RealKey(WXK_TAB);
            EXPECT_TRUE(Within([&] { return help->HasFocus(); }, 2000, "Tab after the page: Help"))
                << Describe(wxWindow::FindFocus());
        }
    }));
}

// The preview is a plain list of rows: with the keys in its grid, no frame
// marks cell (0,0). Read from the screen: no dark line runs along the cell's
// top or bottom two pixel rows (a glyph's few pixels may reach them).
TEST_F(ImportWizardTest, ThePreviewDrawsNoFocusFrame) {
    ASSERT_TRUE(Start());
    const bool shown = RunWizard([&](CImportWizard& w) {
        w.SourcePage()->SelectLanguage(w.SourcePage()->GetLanguageBox()->FindString("English"));
        w.SourcePage()->SetText("dog\tHund\r\ncat\tKatze\r\n");
        Next(w);
        Next(w);
        CImportWizardPreviewPage* p = w.PreviewPage();
        ASSERT_TRUE(p->IsShownOnScreen());
        wxGrid* g = p->GetGrid();
        ASSERT_GE(g->GetNumberRows(), 1);
        EXPECT_TRUE(gui::WaitUntilPlaced(&w));
        g->SetFocus();
        ASSERT_TRUE(WaitFor([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && (focus == g || g->IsDescendant(focus));
        }, 3000)) << "the keys in the preview";
        wxRect cell = g->CellToRect(0, 0);
        cell.SetPosition(g->CalcScrolledPosition(cell.GetPosition()));
        int dark = 0;
        WaitFor([&] {
            g->GetGridWindow()->Refresh();
            g->GetGridWindow()->Update();
            Pump(20);
            const wxImage shot = ScreenPixels(g->GetGridWindow());
            if (!shot.IsOk()) return false;
            dark = 0;
            for (int y : {cell.y, cell.y + 1, cell.GetBottom() - 1, cell.GetBottom()})
                for (int x = cell.x + 2; x <= cell.GetRight() - 2; ++x)
                    if (x < shot.GetWidth() && y < shot.GetHeight() &&
                        shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 80)
                        ++dark;
            return dark > cell.width;
        }, 1500);
        EXPECT_LT(dark, cell.width / 4) << "dark pixels on the edges of cell (0,0) " << cell.x << "," << cell.y << " "
                           << cell.width << "x" << cell.height;
    });
    EXPECT_TRUE(shown);
}

// The preview draws its cells by the Edit dialog's grid's rules, read from
// the screen: a cell of three lines ("b", "c" and "d", from "a⇥b", "c",
// "d⇥e" under the default tokens) shows "b c d" on one line, and a text too
// wide for its column ends in "…" inside the cell's inset. Shown, then shown
// again after Back and Next. Font: the English language's (named in the
// trace).
TEST_F(ImportWizardTest, ThePreviewShowsEachCellOnOneLineCutWithAnEllipsis) {
    using cellshots::CellRect;
    const std::string longText = "eat-and-drink-and-sleep-and-dream-and-wake-and-walk-and-talk-and-think";
    ASSERT_TRUE(Start());
    const bool shown = RunWizard([&](CImportWizard& w) {
        w.SourcePage()->SelectLanguage(w.SourcePage()->GetLanguageBox()->FindString("English"));
        w.SourcePage()->SetText("a\tb\r\nc\r\nd\te\r\nx\t" + longText + "\ty\r\n");
        Next(w);
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            if (showing == 2) Back(w);
            Next(w);
            ASSERT_EQ(w.GetCurrentPageIndex(), 2);
            CImportWizardPreviewPage* p = w.PreviewPage();
            wxGrid* g = p->GetGrid();
            ASSERT_EQ(g->GetNumberRows(), 2);
            ASSERT_TRUE(g->GetCellValue(0, 1).StartsWith("b") && g->GetCellValue(0, 1).EndsWith("d"))
                << Utf8(g->GetCellValue(0, 1));
            ASSERT_EQ(Utf8(g->GetCellValue(1, 1)), longText);
            EXPECT_TRUE(gui::WaitUntilPlaced(&w));
            g->ClearSelection();
            // The pointer away from the cells: no entry details tip covers them.
            wxUIActionSimulator().MouseMove(w.GetScreenRect().GetTopLeft() - wxPoint(20, 20));
            ASSERT_TRUE(WaitFor([&] { return !p->GetTip()->IsShown(); }, 3000));
            const wxFont font = g->GetCellFont(0, 1);
            SCOPED_TRACE("cell font: " + font.GetNativeFontInfoUserDesc().ToStdString());
            wxWindow* cells = g->GetGridWindow();
            const wxColour window = cellshots::Sys(wxSYS_COLOUR_WINDOW);
            const wxRect multi = CellRect(g, 0, 1), wide = CellRect(g, 1, 1);
            const wxImage shot = cellshots::ShotAfterRepaint(
                cells, [&](const wxImage& s) { return cellshots::InkIn(s, multi, window).count > 10; });
            ASSERT_TRUE(shot.IsOk()) << "no screen to read";
            // As a Western cell of the Edit dialog draws its text.
            const auto draw = [&](wxDC& dc, const wxRect& r, const std::string& t) {
                dc.SetFont(font);
                const wxRect box(r.x + gridcell::kTextInset, r.y, r.width - 2 * gridcell::kTextInset, r.height);
                wxDCClipper clip(dc, box);
                dc.DrawLabel(wxString::FromUTF8(t), box, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            };
            wxClientDC measure(cells);
            measure.SetFont(font);
            const int lineHeight = measure.GetCharHeight();
            // The three lines on one, a blank between them.
            const std::vector<std::string> lines = {"b c d", "b", "c", "d", "bcd", "b c"};
            const size_t seen = cellshots::ShownCandidate(shot, multi, lines, draw);
            EXPECT_EQ(seen, 0u) << "the cell shows \"" << lines[seen] << "\"";
            const cellshots::Ink ink = cellshots::InkIn(shot, multi, window);
            EXPECT_LE(ink.bottom - ink.top, lineHeight) << "more than one line: ink from " << ink.top << " to "
                                                        << ink.bottom;
            // The wide text: cut in its cell with "…".
            ASSERT_GT(measure.GetTextExtent(longText).x, wide.width) << "the text is wider than its cell";
            const cellshots::Ink cut = cellshots::InkIn(shot, wide, window);
            EXPECT_GT(cut.count, 20);
            EXPECT_LE(cut.right, wide.GetRight() - gridcell::kTextInset) << "ink past the inset";
            // The cut the cell's rules give (the most characters that leave
            // room for "…" between the insets), two characters either side of
            // it, against the text clipped at the edge without an ending.
            const int room = wide.width - 2 * gridcell::kTextInset;
            size_t keep = 0;
            while (keep < longText.size() &&
                   measure.GetTextExtent(wxString::FromUTF8(longText.substr(0, keep + 1) + "\u2026")).x <= room)
                ++keep;
            std::vector<std::string> candidates;
            for (size_t n = keep > 2 ? keep - 2 : 0; n <= keep + 2 && n <= longText.size(); ++n)
                candidates.push_back(longText.substr(0, n) + "\u2026");
            const size_t withEllipsis = candidates.size();
            candidates.push_back(longText);
            const size_t shownCut = cellshots::ShownCandidate(shot, wide, candidates, draw);
            EXPECT_LT(shownCut, withEllipsis) << "the cell shows " << candidates[shownCut];
        }
    });
    EXPECT_TRUE(shown);
}

namespace {

std::string FilledTo(size_t size, const std::string& line) {
    std::string t;
    while (t.size() < size) t += line;
    return t;
}

}  // namespace

// Files of megabytes (read and shown in pieces) opened as Japanese
// (Shift-JIS, the field draws its text) and as English (Western, the
// toolkit's field): the wizard's text is the file's with CR LF line ends, and
// the field shows its characters. Opening the same file again changes
// nothing and says no change; another file replaces the text. Twice.
TEST_F(ImportWizardTest, LargeFilesOpenWithTheirWholeText) {
    ASSERT_TRUE(Start());
    struct Language {
        const char* name;
        int codePage;
        std::string lineA, lineB;
    } languages[] = {
        // 犬 猫 表 (a trail byte of 0x5C)
        {"Japanese", 932, "\x8C\xA2\tdog\n\x94\x4C\tcat\r\n", "\x95\x5C\ttable\r\n"},
        {"English", 0, "caf\xE9\tcoffee\n\xFCber\tover\r\n", "na\xEFve\tnaive\r\n"},
    };
    auto crLf = [](const std::string& file) {
        std::string out;
        for (size_t i = 0; i < file.size(); ++i) {
            if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r')) out += '\r';
            out += file[i];
        }
        return out + "\r\n";
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        const std::string a = dir.File("a.txt"), b = dir.File("b.txt");
        const std::string fileA = FilledTo(size_t(5) << 19, language.lineA);
        const std::string fileB = FilledTo(size_t(3) << 19, language.lineB);
        WriteFileBytes(a, fileA);
        WriteFileBytes(b, fileB);
        const std::string wantedA = crLf(fileA), wantedB = crLf(fileB);
        const struct {
            const std::string* path;
            const std::string* text;
            bool change;
        } steps[] = {{&a, &wantedA, true}, {&a, &wantedA, false}, {&b, &wantedB, true},
                     {&a, &wantedA, true}, {&a, &wantedA, false}, {&b, &wantedB, true}};
        for (const auto& step : steps) {
            FileDialogResult chosen;
            chosen.ok = true;
            chosen.paths = {*step.path};
            ui->fileAnswers.push_back(chosen);
        }
        ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
            CImportWizardSourcePage* s = w.SourcePage();
            ChooseLanguage(s, language.name);
            ASSERT_EQ(s->GetEdit()->GetCodePage(), language.codePage);
            if (language.codePage == 0) EXPECT_TRUE(s->GetEdit()->IsNative());
            // The toolkit's field shows LF line ends; the drawn one CR LF.
            auto shown = [&](const std::string& text) {
                std::string utf8 = CodePageToUtf8(text, language.codePage), out;
                for (char c : utf8)
                    if (c != '\r' || !s->GetEdit()->IsNative()) out += c;
                return out;
            };
            int changes = 0;
            s->GetEdit()->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
                ++changes;
                e.Skip();
            });
            int n = 0;
            for (const auto& step : steps) {
                SCOPED_TRACE(++n);
                const int before = changes;
                Click(s, CImportWizardSourcePage::kOpenFile);
                EXPECT_TRUE(s->GetText() == *step.text) << s->GetText().size() << " vs " << step.text->size();
                EXPECT_TRUE(s->GetEdit()->GetShownTextUtf8() == shown(*step.text));
                EXPECT_EQ(changes - before, step.change ? 1 : 0);
            }
        }));
    }
}

// A source file of more than 4 MB: the field shows its start and takes no
// typing, a line above it names the text's size, and Next reads the whole
// text (the preview holds every line of the file). A small file then comes
// back whole into a field that takes typing; the large one again shows its
// start. As Japanese in the drawn and in the native field (second bytes
// "^" and "|"), and as English.
TEST_F(ImportWizardTest, ALargeSourceShowsItsStartAndImportsEveryLine) {
    ASSERT_TRUE(Start());
    const struct {
        const char* name;
        const char* langId;
        const char* language;
        std::string line;
    } cases[] = {
        {"Japanese, drawn", nullptr, "Japanese", "\x83\x5E\x83\x7C\tta po\tpot\r\n"},
        {"Japanese, native", "1041", "Japanese", "\x81\x5B\x83\x5E\tsaa ta\tdash\r\n"},
        {"English", nullptr, "English", "word\tWort\ta comment on the word\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gui::ScopedLangId system(c.langId);
        const std::string big = dir.File("big.txt"), small = dir.File("small.txt");
        const std::string bigText = FilledTo(listimport::kLargeSource + 1000, c.line);
        const size_t lines = bigText.size() / c.line.size();
        WriteFileBytes(big, bigText);
        WriteFileBytes(small, "dog\tHund\r\n");
        ui->fileAnswers.clear();
        for (const std::string* path : {&big, &small, &big, &small}) {
            FileDialogResult chosen;
            chosen.ok = true;
            chosen.paths = {*path};
            ui->fileAnswers.push_back(chosen);
        }
        ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
            CImportWizardSourcePage* s = w.SourcePage();
            ChooseLanguage(s, c.language);
            ASSERT_TRUE(gui::WaitUntilPlaced(&w));
            CStrategyEdit* edit = s->GetEdit();
            EXPECT_EQ(edit->IsNative(), c.langId != nullptr || std::string(c.language) == "English");
            const std::string start(listimport::ShownStartOfSource(bigText, edit->GetCodePage()));
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(round);
                Click(s, CImportWizardSourcePage::kOpenFile);
                // The file's text, which ends in a line break, and the empty
                // line after that.
                EXPECT_TRUE(s->GetText() == bigText + "\r\n");
                ASSERT_TRUE(edit->GetText() == start) << edit->GetText().size() << " vs " << start.size();
                EXPECT_TRUE(s->GetStartOnlyNote()->IsShownOnScreen());
                wxString note = s->GetStartOnlyNote()->GetLabel();
                note.Replace("\n", " ");
                EXPECT_EQ(Utf8(note), listimport::ShownStartNote(bigText.size() + 2));
                // The line stands within the page, above the field.
                const wxRect noteRect = s->GetStartOnlyNote()->GetRect();
                EXPECT_GE(noteRect.x, 0);
                EXPECT_LE(noteRect.GetRight(), s->GetClientSize().x);
                EXPECT_LE(noteRect.GetBottom(), edit->GetRect().y);
                EXPECT_GE(edit->GetSize().y, 100);
                // A key typed into the field changes nothing.
                WaitOutDoubleClick();
                gui::ClickOn(edit);
                ASSERT_TRUE(Within([&] { return edit->HasFocus(); }, 3000, "the field has the keys"));
                RealKey('A');
                RealKey(WXK_DELETE);
                RealKey(WXK_BACK);
                // Return neither breaks the line nor goes on to the next
                // page, as in the field that draws its text.
                // (The toolkit presses a default button a quarter of a
                // second after the key: a second is waited for that.)
                RealKey(WXK_RETURN);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                while (w.GetCurrentPageIndex() == 0 && std::chrono::steady_clock::now() < until) Pump(5);
                ASSERT_EQ(w.GetCurrentPageIndex(), 0) << "Return went on to the next page";
                EXPECT_TRUE(edit->GetText() == start) << "typed into the shown start";
                if (round == 1) {
                    Next(w);
                    Next(w);
                    ASSERT_EQ(w.GetCurrentPageIndex(), 2);
                    EXPECT_EQ(size_t(w.PreviewPage()->GetGrid()->GetNumberRows()), lines);
                    Back(w);
                    Back(w);
                    ASSERT_EQ(w.GetCurrentPageIndex(), 0);
                }
                // A small file: whole, and the field takes typing again.
                Click(s, CImportWizardSourcePage::kOpenFile);
                EXPECT_EQ(s->GetText(), "dog\tHund\r\n\r\n");
                EXPECT_FALSE(s->GetStartOnlyNote()->IsShown());
                WaitOutDoubleClick();
                gui::ClickOn(edit);
                ASSERT_TRUE(Within([&] { return edit->HasFocus(); }, 3000, "the field has the keys"));
                RealKey(WXK_END, wxMOD_CONTROL);
                RealKey('A');
                RealKey(WXK_RETURN);
                EXPECT_TRUE(Within([&] { return s->GetText() != "dog\tHund\r\n\r\n"; }, 3000, "typed"))
                    << s->GetText();
            }
        }));
    }
}

// A large UTF-8 file: the line above the field names the size of the file's
// text, in whichever language, whose code page holds fewer bytes of it (and
// lacks some of its characters: each language's box says so). Twice.
TEST_F(ImportWizardTest, TheNoteOnALargeUtf8SourceNamesItsSize) {
    ASSERT_TRUE(Start());
    const std::string big = dir.File("big-utf8.txt");
    // "Wörter" and 日本: fewer bytes in Shift-JIS and in code page 1252.
    const std::string text = FilledTo(6000000, "word\tW\xC3\xB6rter\t\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    WriteFileBytes(big, text);
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {big};
    ui->fileAnswers = {chosen, chosen};
    ASSERT_TRUE(RunWizard([&](CImportWizard& w) {
        CImportWizardSourcePage* s = w.SourcePage();
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            ChooseLanguage(s, "Japanese");
            Click(s, CImportWizardSourcePage::kOpenFile);
            for (const char* language : {"Japanese", "English"}) {
                SCOPED_TRACE(language);
                ChooseLanguage(s, language);
                ASSERT_TRUE(s->ShowsStartOnly());
                EXPECT_LT(s->GetText().size(), text.size());
                EXPECT_TRUE(s->GetStartOnlyNote()->IsShownOnScreen());
                wxString note = s->GetStartOnlyNote()->GetLabel();
                note.Replace("\n", " ");
                EXPECT_EQ(Utf8(note), listimport::ShownStartNote(text.size() + 2));
            }
        }
    }));
}
