#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>

#include "app/MemoraApp.h"
#include "input/gui/StrategyEdit.h"
#include "input/gui/StrategyEditField.h"
#include "lang/CodePage.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "lang/gui/SelectLanguageDlg.h"
#include "model/DocumentData.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/LanguageFixture.h"

using LanguageDialogTest = JapaneseLanguagesTest;

TEST_F(LanguageDialogTest, DialogSelectsTheExactNameAndOkWritesTheChoice) {
    CSelectLanguageDlg dlg(nullptr);
    dlg.Model().Fill();
    dlg.SetRequestedLanguage("English");
    dlg.chooseFont = [](FontSpec& f) {
        f.face = "DejaVu Serif";
        f.heightTenths = 120;
        return true;
    };
    dlg.askName = [](const std::string&, std::string& text) {
        text = "English (UK)";
        return true;
    };
    dlg.Init();
    EXPECT_EQ(dlg.SelectionName(), "English");
    dlg.DoAdd();  // "English (UK)" after the others
    EXPECT_EQ(dlg.SelectionName(), "English (UK)");
    EXPECT_EQ(dlg.FontLabel(), "DejaVu Serif 12");
    EXPECT_TRUE(dlg.FindWindow(CSelectLanguageDlg::IdRemove)->IsEnabled());
    // Selecting "English" selects English, never the longer name after it.
    ASSERT_TRUE(dlg.SelectName("english"));
    EXPECT_EQ(dlg.SelectionName(), "English");
    EXPECT_FALSE(dlg.FindWindow(CSelectLanguageDlg::IdRemove)->IsEnabled());
    EXPECT_EQ(dlg.KeyboardLabel(), "Language Neutral");
    ASSERT_TRUE(dlg.DoOk());
    EXPECT_EQ(dlg.GetSelectedName(), "English");
    EXPECT_NE(GetLanguageTools()->FindLanguageIndex("English (UK)"), -1);
}

TEST_F(LanguageDialogTest, AddRefusesAListedNameAndAsksAgain) {
    CSelectLanguageDlg dlg(nullptr);
    std::vector<std::string> offered = {"english", "Klingon"};
    size_t asked = 0;
    dlg.askName = [&](const std::string& caption, std::string& text) {
        EXPECT_EQ(caption, "Add Language");
        if (asked >= offered.size()) return false;
        text = offered[asked++];
        return true;
    };
    dlg.chooseFont = [](FontSpec&) { return false; };  // the language stays anyway
    dlg.Init();
    dlg.DoAdd();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "language is already in the list");
    EXPECT_EQ(ui->boxes[0].caption, "english");
    EXPECT_EQ(dlg.SelectionName(), "Klingon");
}

TEST_F(LanguageDialogTest, ResetLanguagesLeavesTheBuiltInOnes) {
    SetCodePageSetting(1250, 238);
    CSelectLanguageDlg dlg(nullptr);
    dlg.Init();
    dlg.DoResetLanguages();
    EXPECT_EQ(dlg.List()->GetCount(), GetLanguageTools()->GetPredefinedLanguages().size());
    EXPECT_FALSE(profile->HasValue("Codepages", "238"));
}

TEST_F(LanguageDialogTest, AdvancedDialogStoresTheScriptsCodePageAtOnce) {
    CAdvancedScriptDlg dlg(nullptr, TestFont("MS Gothic", 140, 128), "Japanese", 128);
    EXPECT_EQ(dlg.GetTitle(), "Japanese - Advanced Settings");
    EXPECT_EQ(dlg.SelectedScript(), 128);
    EXPECT_EQ(dlg.SelectedCodePage(), 932);
    EXPECT_EQ(dlg.CharsetLabel(), "128");
    EXPECT_EQ(dlg.CodePageLabel(), "932");
    EXPECT_EQ(profile->GetInt("Codepages", "128", 0), 932);
    EXPECT_EQ(dlg.TestAreaText(), "MS Gothic 140\r\nTest write area\r\n");
    EXPECT_FALSE(dlg.FindWindow(CAdvancedScriptDlg::IdUnicode)->IsEnabled());  // built-in language
}

TEST_F(LanguageDialogTest, AdvancedUnicodeDisablesTheScriptAndKeepsItOnANewFont) {
    CAdvancedScriptDlg dlg(nullptr, TestFont("Arial", 140, 100), "Greek", 161);
    EXPECT_FALSE(dlg.ScriptControlsEnabled());
    dlg.chooseFont = [](FontSpec& f) {
        f.face = "DejaVu Sans";
        f.charset = 161;
        return true;
    };
    dlg.DoSelectFont();
    EXPECT_EQ(dlg.GetLogFont().charset, 100);  // stays Unicode
    EXPECT_EQ(dlg.GetLogFont().face, "DejaVu Sans");
    dlg.DoUnicode(false);
    EXPECT_TRUE(dlg.ScriptControlsEnabled());
    EXPECT_EQ(dlg.SelectedScript(), 161);
}

TEST_F(ShellTest, PostOpenChecksAskForALanguageThroughTheDialogAndEndOnChoose) {
    std::string path = dir.File("old.txt");
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
    // The first idle step after the open asks.
    bool shown = false;
    WhenDialogShows("Select Language", [&](wxDialog* d) {
        shown = true;
        auto* dlg = static_cast<CSelectLanguageDlg*>(d);
        ASSERT_TRUE(dlg->SelectName("Japanese"));
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg->GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(WaitFor([&] { return shown; }));
    Pump(50);
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "No language specified!");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->GetDocData()->GetAttributeLanguage(i), "Japanese");
    EXPECT_TRUE(doc->IsModified());
    size_t boxes = ui->boxes.size();
    App().IdleStep();
    EXPECT_EQ(ui->boxes.size(), boxes);  // nothing more to ask
}

TEST_F(ShellTest, PostOpenChecksEndWhenTheLanguageChoiceIsCancelled) {
    std::string path = dir.File("old.txt");
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
    int dialogs = 0;
    WhenDialogShows("Select Language", [&](wxDialog* d) {
        ++dialogs;
        d->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(WaitFor([&] { return dialogs == 1; }));
    Pump(100);  // more idle steps
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ui->boxes.size(), 1u);
    App().IdleStep();
    App().IdleStep();
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(doc->GetDocData()->GetAttributeLanguage(0), "<not specified>");
}

TEST_F(ShellTest, TheIdleStepDoesNotReenterWhileABoxIsOpen) {
    std::string path = dir.File("old.txt");
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
    int dialogs = 0;
    WhenDialogShows("Select Language", [&](wxDialog* d) {
        ++dialogs;
        App().IdleStep();  // as the modal loop's idle processing does
        Pump(50);
        d->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(WaitFor([&] { return dialogs == 1; }));
    Pump(50);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(LanguageDialogTest, ARequestedLanguageThatIsNotListedIsOfferedForDefinition) {
    {
        CSelectLanguageDlg dlg(nullptr);
        dlg.SetRequestedLanguage("Klingon");
        ui->answers = {ui::IdNo};
        dlg.Init();
        Pump(50);
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].caption, "Language mismatch");
        EXPECT_EQ(ui->boxes[0].text,
                  "The language 'Klingon' is not defined in your installation.\n"
                  "You can either define it now, or use a defined language instead.\n\n"
                  "To define 'Klingon' now, press 'Yes'.\n"
                  "To select the language to be used, press 'No'.");
        EXPECT_EQ(dlg.List()->GetSelection(), 0);
    }
    {
        CSelectLanguageDlg dlg(nullptr);
        dlg.SetRequestedLanguage("Klingon");
        dlg.chooseFont = [](FontSpec& f) {
            f.face = "DejaVu Sans";
            return true;
        };
        ui->answers = {ui::IdYes};
        dlg.Init();
        Pump(50);
        EXPECT_EQ(dlg.SelectionName(), "Klingon");
        EXPECT_EQ(dlg.FontLabel(), "DejaVu Sans 14");
    }
    {
        // Yes, then the font dialog cancelled: the new language goes again.
        CSelectLanguageDlg dlg(nullptr);
        dlg.SetRequestedLanguage("Klingon");
        dlg.chooseFont = [](FontSpec&) { return false; };
        ui->answers = {ui::IdYes};
        dlg.Init();
        Pump(50);
        EXPECT_EQ(dlg.Model().Find("Klingon"), -1);
    }
}

TEST_F(LanguageDialogTest, AdvancedResetStoresTheBuiltInCodePageAgain) {
    CAdvancedScriptDlg dlg(nullptr, TestFont("Arial", 140, 238), "Czech", 238);
    EXPECT_EQ(profile->GetInt("Codepages", "238", 0), 1257);
    // Choose "ANSI - Central European" for the script.
    auto* list = static_cast<wxChoice*>(dlg.FindWindow(CAdvancedScriptDlg::IdCodePageList));
    ASSERT_NE(list, nullptr);
    list->SetStringSelection("ANSI - Central European");
    dlg.OnCodePageChange();
    EXPECT_EQ(profile->GetInt("Codepages", "238", 0), 1250);
    dlg.DoReset();
    EXPECT_EQ(profile->GetInt("Codepages", "238", 0), 1257);
    EXPECT_EQ(dlg.CodePageLabel(), "1257");
}

TEST_F(LanguageDialogTest, NamesAreHeldInTheAnsiCodePageAndResetAsksAboutTheRequestedOneAgain) {
    // A typed name with a letter outside ASCII: code page 1252 bytes in the
    // model, the letter itself in the list and the sample.
    const std::string name = "Fran\xE7" "ais";  // Français
    CSelectLanguageDlg dlg(nullptr);
    dlg.SetRequestedLanguage(name);
    dlg.askName = [&](const std::string&, std::string& text) {
        text = name;
        return true;
    };
    dlg.chooseFont = [](FontSpec&) { return false; };
    ui->answers = {ui::IdNo};
    dlg.Init();
    Pump(50);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Language mismatch");
    EXPECT_NE(ui->boxes[0].text.find("Fran\xC3\xA7" "ais"), std::string::npos) << "shown in UTF-8";
    dlg.DoAdd();
    EXPECT_EQ(dlg.SelectionName(), name);
    EXPECT_NE(dlg.Model().Record(name), nullptr);
    EXPECT_EQ(dlg.List()->GetStringSelection(), wxString::FromUTF8("Fran\xC3\xA7" "ais"));
    EXPECT_EQ(dlg.SampleLabel(), wxString::FromUTF8("Fran\xC3\xA7" "ais"));
    // Reset Languages fills the list as at the start: the requested language
    // is not defined any more and is asked about again.
    ui->answers = {ui::IdNo};
    dlg.DoResetLanguages();
    Pump(50);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].caption, "Language mismatch");
    EXPECT_EQ(dlg.Model().Find(name), -1);
}

TEST_F(LanguageDialogTest, AdvancedShowsTheCodePageOfACharsetWithoutAScriptRow) {
    // Baltic (186) has no script row: the code-page list shows the row of its
    // code page (none of its own: the default code page), nothing is stored.
    CAdvancedScriptDlg dlg(nullptr, TestFont("Arial", 140, 186), "Latvian", 186);
    EXPECT_EQ(dlg.SelectedScript(), -1);
    EXPECT_EQ(dlg.SelectedCodePage(), CodePageOfCharset(186));
    EXPECT_EQ(dlg.CodePageLabel(), wxString::Format("%d", CodePageOfCharset(186)));
    EXPECT_FALSE(profile->HasValue("Codepages", "186"));
}

TEST_F(LanguageDialogTest, AdvancedTestAreaTypesInTheScriptOfTheLanguage) {
    // The shell's field: a language-aware edit with the language's typing.
    ScopedInstall<ILanguageFieldFactory> fields(std::make_shared<CStrategyEditFieldFactory>());
    CAdvancedScriptDlg dlg(nullptr, TestFont("MS Gothic", 140, 128), "Japanese", 128);
    auto* edit = dynamic_cast<CStrategyEdit*>(dlg.FindWindow(CAdvancedScriptDlg::IdTestArea));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->HasKanaStrategy());
    EXPECT_EQ(edit->GetCodePage(), 932);
    EXPECT_EQ(dlg.TestAreaText(), "MS Gothic 140\r\nTest write area\r\n");
}
