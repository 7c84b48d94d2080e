// The questions before an import that would store "?" for characters a code
// page cannot hold default to No: Enter on them imports nothing (Import of a
// file, AutoImport, the List Import Wizard's Finish). The wizard's warning
// and question name a byte that is no character by its number, so their text
// shows; after the warning the source field has the keys. Real keys and
// clicks under the window manager, the program's own boxes; the document is
// saved and read back.
#include <wx/button.h>
#include <wx/choice.h>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/FileIo.h"
#include "platform/Clipboard.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FileAnsweringUi.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

using namespace gui;

namespace {

// What a box showed before the key answered it.
struct BoxText {
    std::string text, focused;
};

// A step: the box titled title, its text and focused button noted, answered
// with a real key.
UserStep NoteAndAnswer(const char* title, int key, BoxText& seen) {
    return OnModal(std::string("box ") + title, [title](wxDialog* d) { return d->GetTitle() == title && dynamic_cast<wxMessageDialogBase*>(d); },
                   [key, &seen](wxDialog* box) {
                       seen.text = Utf8(dynamic_cast<wxMessageDialogBase*>(box)->GetMessage());
                       WaitFor([&] { return wxWindow::FindFocus() != nullptr; }, 2000);
                       if (auto* b = dynamic_cast<wxButton*>(wxWindow::FindFocus())) seen.focused = Utf8(wxStripMenuCodes(b->GetLabel()));
                       wxUIActionSimulator().Char(key);
                   });
}

class ImportQuestionsGui : public ShellTest {
protected:
    ScopedService<FileAnsweringUi, IUi> real;
    std::string path;

    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    }
    // A document whose attributes 1 and 2 are Japanese (code page 932).
    void OpenJapaneseDocument() {
        path = dir.File("kana.mrm");
        WriteJapaneseDocument(path, {Utf8ToCodePage("か", 932)});
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    }
    void ChooseFile(const std::string& file, int filterIndex) {
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {file};
        chosen.filterIndex = filterIndex;
        real->files = {chosen};
    }
    // Every attribute-1 text of the saved and reopened document.
    std::vector<std::string> SavedTexts() {
        std::vector<std::string> texts;
        EXPECT_TRUE(Active()->DoSave(path, true));
        EXPECT_TRUE(ReadDoc(path, [&](CDocumentData& d) {
            for (CLesson* l : d.GetLessons())
                for (int level = 1; level <= 5; ++level)
                    for (const CEntry* e : l->GetStack(level)->GetEntries()) texts.push_back(e->GetAttr1());
        }));
        return texts;
    }
};

}  // namespace

// Import (into the selected stack) and AutoImport (a lesson per file) of a
// UTF-8 list holding "café" into Japanese attributes: Enter answers No, twice
// each; nothing is added, and the saved file holds no "caf?".
TEST_F(ImportQuestionsGui, EnterAnswersNoToTheImportQuestions) {
    ASSERT_NO_FATAL_FAILURE(OpenJapaneseDocument());
    const std::string list = dir.File("cafe.txt");
    WriteFileBytes(list, "caf\xC3\xA9\tcoffee\n");
    CDocumentData* doc = Active()->GetDocData();
    ClickStack(ActiveLessonPane(), 0, 3);
    ASSERT_TRUE(Within([&] { return doc->GetLessons().at(0)->GetStack(3)->IsSelected(); }, 2000, "stack selected"));
    const size_t lessons = doc->GetLessons().size();
    const int entries = doc->GetLessons().at(0)->GetEntryCount();
    const struct {
        const char* name;
        int command;
    } roads[] = {{"Import", ids::ImportFromFile}, {"AutoImport", doccmd::id::AutoImport}};
    for (const auto& road : roads)
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(std::string(road.name) + " " + std::to_string(time));
            ChooseFile(list, 1);  // UTF-8 text
            BoxText box;
            ModalSteps steps({NoteAndAnswer("Import", WXK_RETURN, box)});
            RunMain(road.command);
            ASSERT_TRUE(steps.AllDone());
            EXPECT_EQ(box.focused, "No");
            EXPECT_NE(box.text.find("cannot hold \"\xC3\xA9\""), std::string::npos) << box.text;
            EXPECT_EQ(doc->GetLessons().size(), lessons);
            EXPECT_EQ(doc->GetLessons().at(0)->GetEntryCount(), entries);
        }
    for (const std::string& t : SavedTexts()) EXPECT_EQ(t.find("caf"), std::string::npos) << t;
}

// Shift-JIS bytes on the clipboard as an HTML table, "Paste HTML Columns":
// the warning names the byte (its text shows) and the source field has the
// keys after it; a key typed there keeps the bytes, so at Finish the question
// names the byte too, and Enter answers No: the wizard stays on its last page
// and no document is made. Twice.
TEST_F(ImportQuestionsGui, TheWizardNamesALostByteAndEnterImportsNothing) {
    ScopedClipboard<> clipboard;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    ClipboardData data;
    data.html = "<table><tr><td>" + Utf8ToCodePage("食べる", 932) + "</td><td>eat</td></tr></table>";
    clipboard->data = data;
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        BoxText warning, question;
        bool keysInField = false, typed = false;
        int pageAfter = -1;
        auto wizardShown = [](wxDialog* d) { return dynamic_cast<CImportWizard*>(d) != nullptr; };
        ModalSteps steps({
            OnModal("wizard", wizardShown, [](wxDialog* d) {
                ClickOn(dynamic_cast<CImportWizard*>(d)->SourcePage()->FindWindow(CImportWizardSourcePage::kPasteHtml));
            }),
            NoteAndAnswer(CImportWizard::kCaption, WXK_RETURN, warning),
            OnModal("source field has the keys", wizardShown, [&](wxDialog* d) {
                auto* w = dynamic_cast<CImportWizard*>(d);
                CStrategyEdit* edit = w->SourcePage()->GetEdit();
                ClickOn(edit);
                keysInField = Within([&] {
                    for (wxWindow* at = SentinelKey(500); at; at = at->GetParent())
                        if (at == edit) return true;
                    return false;
                }, 3000, "key in the source field");
                RealKey(WXK_END, wxMOD_CONTROL);
                RealKey('x');
                typed = Within([&] {
                    const std::string text = edit->GetText();
                    return !text.empty() && text.back() == 'x';
                }, 3000, "x typed at the end");
                ClickOn(w->FindWindow(wxID_FORWARD));
                ASSERT_TRUE(Within([&] { return w->GetCurrentPageIndex() == 1; }, 3000, "page 2"));
                ClickOn(w->FindWindow(wxID_FORWARD));
                ASSERT_TRUE(Within([&] { return w->GetCurrentPageIndex() == 2; }, 3000, "page 3"));
                ClickOn(w->FindWindow(wxID_FORWARD));  // Finish
            }),
            NoteAndAnswer("Import", WXK_RETURN, question),
            OnModal("wizard after the question", wizardShown, [&](wxDialog* d) {
                pageAfter = dynamic_cast<CImportWizard*>(d)->GetCurrentPageIndex();
                wxUIActionSimulator().Char(WXK_ESCAPE);
            }),
            {"closed", [] { return !ShownModal<CImportWizard>(); }},
        });
        RunMain(ids::ImportWizard);
        ASSERT_TRUE(steps.AllDone());
        EXPECT_NE(warning.text.find("cannot hold the byte 0x"), std::string::npos) << warning.text;
        EXPECT_TRUE(keysInField);
        EXPECT_TRUE(typed);
        EXPECT_NE(question.text.find("cannot hold the byte 0x"), std::string::npos) << question.text;
        EXPECT_NE(question.text.find("Import anyway?"), std::string::npos) << question.text;
        EXPECT_EQ(question.focused, "No");
        EXPECT_EQ(pageAfter, 2) << "No keeps the wizard on its last page";
        EXPECT_TRUE(Documents().empty()) << "a document was made";
    }
}

// Japanese words on the clipboard as an HTML table while English is the
// source language: the field shows them as '?'. A key typed before them
// keeps them: Japanese chosen afterwards shows them again, Finish asks
// nothing and the saved document holds the words.
TEST_F(ImportQuestionsGui, AKeyTypedIntoTheSourceFieldKeepsTheCharactersItShowsAsQuestionMarks) {
    ScopedClipboard<> clipboard;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    const std::string taberu = "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B";
    ClipboardData data;
    const std::string reading = "\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B";
    data.html = "<table><tr><td>" + taberu + "</td><td>" + reading + "</td><td>eat</td></tr></table>";
    clipboard->data = data;
    auto select = [](CImportWizardSourcePage* page, const char* language) {
        page->SelectLanguage(page->GetLanguageBox()->FindString(language));
    };
    BoxText warning;
    std::string shownAfterTyping, shownInJapanese;
    auto wizardShown = [](wxDialog* d) { return dynamic_cast<CImportWizard*>(d) != nullptr; };
    ModalSteps steps({
        OnModal("wizard", wizardShown, [&](wxDialog* d) {
            CImportWizardSourcePage* page = dynamic_cast<CImportWizard*>(d)->SourcePage();
            select(page, "English");
            ClickOn(page->FindWindow(CImportWizardSourcePage::kPasteHtml));
        }),
        NoteAndAnswer(CImportWizard::kCaption, WXK_RETURN, warning),
        OnModal("typed, then Japanese", wizardShown, [&](wxDialog* d) {
            auto* w = dynamic_cast<CImportWizard*>(d);
            CImportWizardSourcePage* page = w->SourcePage();
            CStrategyEdit* edit = page->GetEdit();
            ClickOn(edit);
            RealKey(WXK_HOME, wxMOD_CONTROL);
            RealKey('x');
            ASSERT_TRUE(Within([&] { return edit->GetText().rfind("x?", 0) == 0; }, 3000, "x typed at the start"));
            shownAfterTyping = edit->GetText();
            select(page, "Japanese");
            shownInJapanese = CodePageToUtf8(edit->GetText(), 932);
            for (int next = 1; next <= 2; ++next) {
                ClickOn(w->FindWindow(wxID_FORWARD));
                ASSERT_TRUE(Within([&] { return w->GetCurrentPageIndex() == next; }, 3000, "next page"));
            }
            ClickOn(w->FindWindow(wxID_FORWARD));  // Finish
        }),
        {"closed", [] { return !ShownModal<CImportWizard>(); }},
    });
    RunMain(ids::ImportWizard);
    ASSERT_TRUE(steps.AllDone());
    EXPECT_NE(warning.text.find("cannot hold \"\xE9\xA3\x9F\""), std::string::npos) << warning.text;
    EXPECT_EQ(shownAfterTyping.rfind("x???\t???\teat", 0), 0u) << shownAfterTyping;
    EXPECT_EQ(shownInJapanese.rfind("x" + taberu + "\t" + reading + "\teat", 0), 0u) << shownInJapanese;
    ASSERT_NE(Active(), nullptr) << "Finish made no document";
    path = dir.File("typed.mrm");
    const std::vector<std::string> texts = SavedTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(CodePageToUtf8(texts[0], 932), "x" + taberu);
}
