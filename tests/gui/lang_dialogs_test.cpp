/*
 * Tests of the language selection dialog and the advanced script dialog, plus shell tests of the
 * language checks that follow opening an old document. Most tests drive the dialogs directly: the
 * askName and chooseFont hooks stand in for the name and font dialogs, ui->answers queues the
 * answers to message boxes, and ui->boxes records each box shown. The shell tests start the
 * program instead, and gui::ModalSteps acts inside each modal dialog whose title matches.
 * Code-page choices are checked in the "Codepages" section of profile, keyed by the charset
 * number.
 */
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "app/MemoraApp.h"
#include "input/gui/StrategyEdit.h"
#include "input/gui/StrategyEditField.h"
#include "lang/CodePage.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "lang/gui/SelectLanguageDlg.h"
#include "lang/gui/TextRenderer.h"
#include "model/DocumentData.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/support/LanguageFixture.h"
#include "widgets/InputTextDlg.h"
#include "app/AppCommands.h"
#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "model/Lesson.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "widgets/Ids.h"
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

using LanguageDialogTest = JapaneseLanguagesTest;

TEST_F(LanguageDialogTest, DialogSelectsTheExactNameAndOkWritesTheChoice) {
    CSelectLanguageDlg dlg(nullptr);
    dlg.Model().Fill();
    // Set before Init, so that Init selects this name in the list.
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
    // Init fills the list and selects the requested language; the hooks must already be set by
    // now, since DoAdd below uses them.
    dlg.Init();
    EXPECT_EQ(dlg.SelectionName(), "English");
    // DoAdd asks for a name through askName, then for a font through chooseFont, and selects the
    // new row.
    dlg.DoAdd();  // "English (UK)" after the others
    EXPECT_EQ(dlg.SelectionName(), "English (UK)");
    // The label gives the face and the height in points: heightTenths 120 becomes "12".
    EXPECT_EQ(dlg.FontLabel(), "DejaVu Serif 12");
    // Remove is enabled for the language just added, but is disabled again once the built-in
    // English is selected.
    EXPECT_TRUE(dlg.FindWindow(CSelectLanguageDlg::IdRemove)->IsEnabled());
    // Selecting "English" selects English, never the longer name after it.
    ASSERT_TRUE(dlg.SelectName("english"));
    EXPECT_EQ(dlg.SelectionName(), "English");
    EXPECT_FALSE(dlg.FindWindow(CSelectLanguageDlg::IdRemove)->IsEnabled());
    EXPECT_EQ(dlg.KeyboardLabel(), "Language Neutral");
    // DoOk returns true and records the selected name; the language added earlier stays defined in
    // the language tools.
    ASSERT_TRUE(dlg.DoOk());
    EXPECT_EQ(dlg.GetSelectedName(), "English");
    EXPECT_NE(GetLanguageTools()->FindLanguageIndex("English (UK)"), -1);
}

TEST_F(LanguageDialogTest, AddRefusesAListedNameAndAsksAgain) {
    CSelectLanguageDlg dlg(nullptr);
    std::vector<std::string> offered = {"english", "Klingon"};
    size_t asked = 0;
    // Called once per attempt; returning false ends the loop of asking.
    dlg.askName = [&](const std::string& caption, std::string& text) {
        EXPECT_EQ(caption, "Add Language");
        // Guard so that the loop ends after the offered names instead of asking forever.
        if (asked >= offered.size()) return false;
        text = offered[asked++];
        return true;
    };
    dlg.chooseFont = [](FontSpec&) { return false; };  // the language stays anyway
    dlg.Init();
    dlg.DoAdd();
    // Only "english" is refused, because it matches the listed "English" whatever the case;
    // "Klingon" is accepted on the second ask.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "language is already in the list");
    // The refused name is the box's caption, and the reason is its text.
    EXPECT_EQ(ui->boxes[0].caption, "english");
    EXPECT_EQ(dlg.SelectionName(), "Klingon");
}

// A typed name with a character the ANSI code page cannot hold is refused
// with a box naming it, never stored with '?', and asked again.
TEST_F(LanguageDialogTest, AddRefusesANameTheCodePageCannotHold) {
    CSelectLanguageDlg dlg(nullptr);
    const std::string cyrillic = "\xD0\x9A\xD0\xBB";  // two Cyrillic letters
    std::vector<std::string> offered = {cyrillic, "Klingon"};
    size_t asked = 0;
    // Answers the name dialog with each offered string in turn.
    dlg.askName = [&](const std::string&, std::string& text) {
        if (asked >= offered.size()) return false;
        text = offered[asked++];
        return true;
    };
    dlg.chooseFont = [](FontSpec&) { return false; };
    dlg.Init();
    dlg.DoAdd();
    ASSERT_EQ(ui->boxes.size(), 1u);
    // The box quotes the whole typed name and then the first character that code page 1252 cannot
    // hold.
    EXPECT_EQ(ui->boxes[0].text, "The language cannot be named \"" + cyrillic +
                                     "\": language names are stored in code page 1252, which cannot hold \"\xD0\x9A\".");
    EXPECT_EQ(dlg.SelectionName(), "Klingon");
    // No stored name may hold a '?' substituted for a character the conversion could not map.
    for (const std::string& n : dlg.Model().Names()) EXPECT_EQ(n.find('?'), std::string::npos) << n;
}

// The sample of a language of the user's (its own name) is centred as the
// built-in samples are; the keyboard text is in the language's face at
// normal weight, 4 pixels less high than its control.
TEST_F(LanguageDialogTest, AUserLanguagesSampleIsCentredAndTheKeyboardTextFitsItsControl) {
    auto tools = GetLanguageTools();
    // The next free language number, so that the built-in languages keep theirs.
    const int number = tools->GetLanguageCount() + 1;
    // Written with weight 700, while the keyboard text below is expected at normal weight.
    tools->WriteLanguage(number, "Klingon", TestFont("DejaVu Sans", 200, 0, 700), 0, 101);
    // The count is raised after the record is written, so that Init lists the new language.
    tools->SetLanguageCount(number);
    CSelectLanguageDlg dlg(nullptr);
    dlg.Init();
    ASSERT_TRUE(dlg.SelectName("Klingon"));
    // Shown and pumped, so that the sample and the keyboard control have their laid-out sizes
    // before they are measured.
    dlg.Show();
    Pump(50);
    auto* sample = dynamic_cast<CStrategyStatic*>(dlg.FindWindow(CSelectLanguageDlg::IdSample));
    ASSERT_NE(sample, nullptr);
    // The ink of the sample as it draws itself: as much room left as right.
    const wxSize area = sample->GetClientSize();
    // The sample draws itself into a 24-bit bitmap, so its pixels can be read back through
    // wxImage.
    wxBitmap shot(area.x, area.y, 24);
    {
        wxMemoryDC mem(shot);
        sample->DrawTo(mem);
    }
    const wxImage image = shot.ConvertToImage();
    // The background is taken from the red channel at (1,1), just inside the sample's edge.
    const unsigned char bg = image.GetRed(1, 1);
    int left = area.x, right = -1, top = area.y, bottom = -1;
    for (int y = 0; y < area.y; ++y)
        for (int x = 0; x < area.x; ++x)
            if (std::abs(int(image.GetRed(x, y)) - bg) > 80) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "no ink";
    // The right margin is area.x - 1 - right; with a width of 200 and ink from x 40 to 159, both
    // margins are 40. The margins may differ by 4 pixels across and by 6 pixels down.
    EXPECT_LE(std::abs(left - (area.x - 1 - right)), 4) << left << " " << right << " of " << area.x;
    EXPECT_LE(std::abs(top - (area.y - 1 - bottom)), 6) << top << " " << bottom << " of " << area.y;

    wxWindow* keyboard = dlg.FindWindow(CSelectLanguageDlg::IdKeyboardText);
    ASSERT_NE(keyboard, nullptr);
    const wxFont font = keyboard->GetFont();
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_TRUE(font.GetFaceName().StartsWith("DejaVu Sans")) << font.GetFaceName();
    wxClientDC dc(keyboard);
    dc.SetFont(font);
    // The text height must fit the control's client height and be no more than 8 pixels less.
    EXPECT_LE(dc.GetCharHeight(), keyboard->GetClientSize().y) << keyboard->GetClientSize().y;
    EXPECT_GE(dc.GetCharHeight(), keyboard->GetClientSize().y - 8) << keyboard->GetClientSize().y;
    dlg.Hide();
}

TEST_F(LanguageDialogTest, ResetLanguagesLeavesTheBuiltInOnes) {
    // A stored code page for charset 238, which the reset must remove.
    SetCodePageSetting(1250, 238);
    CSelectLanguageDlg dlg(nullptr);
    dlg.Init();
    dlg.DoResetLanguages();
    // After the reset, the list holds exactly the predefined languages and no user ones.
    EXPECT_EQ(dlg.List()->GetCount(), GetLanguageTools()->GetPredefinedLanguages().size());
    EXPECT_FALSE(profile->HasValue("Codepages", "238"));
}

TEST_F(LanguageDialogTest, AdvancedDialogStoresTheScriptsCodePageAtOnce) {
    // Building the dialog for Japanese (charset 128) already stores code page 932 in the profile,
    // before any button is used.
    CAdvancedScriptDlg dlg(nullptr, TestFont("MS Gothic", 140, 128), "Japanese", 128);
    EXPECT_EQ(dlg.GetTitle(), "Japanese - Advanced Settings");
    EXPECT_EQ(dlg.SelectedScript(), 128);
    EXPECT_EQ(dlg.SelectedCodePage(), 932);
    EXPECT_EQ(dlg.CharsetLabel(), "128");
    EXPECT_EQ(dlg.CodePageLabel(), "932");
    EXPECT_EQ(profile->GetInt("Codepages", "128", 0), 932);
    // The test area names the face and the height in tenths, with lines ended by CR LF.
    EXPECT_EQ(dlg.TestAreaText(), "MS Gothic 140\r\nTest write area\r\n");
    // Unicode cannot be switched on for a built-in language.
    EXPECT_FALSE(dlg.FindWindow(CAdvancedScriptDlg::IdUnicode)->IsEnabled());  // built-in language
}

TEST_F(LanguageDialogTest, AdvancedUnicodeDisablesTheScriptAndKeepsItOnANewFont) {
    // The font's charset 100 is treated as Unicode here, so the script controls start disabled
    // even though the language's charset is 161.
    CAdvancedScriptDlg dlg(nullptr, TestFont("Arial", 140, 100), "Greek", 161);
    EXPECT_FALSE(dlg.ScriptControlsEnabled());
    dlg.chooseFont = [](FontSpec& f) {
        f.face = "DejaVu Sans";
        f.charset = 161;
        return true;
    };
    // The font chosen brings charset 161, but the dialog keeps the Unicode charset in its font.
    dlg.DoSelectFont();
    EXPECT_EQ(dlg.GetLogFont().charset, 100);  // stays Unicode
    EXPECT_EQ(dlg.GetLogFont().face, "DejaVu Sans");
    // Turning Unicode off enables the script controls again and selects the script passed to the
    // constructor.
    dlg.DoUnicode(false);
    EXPECT_TRUE(dlg.ScriptControlsEnabled());
    EXPECT_EQ(dlg.SelectedScript(), 161);
}

TEST_F(ShellTest, PostOpenChecksAskForALanguageThroughTheDialogAndEndOnChoose) {
    std::string path = dir.File("old.txt");
    // The v10 fixture names no language for its attributes, which makes the post-open checks ask
    // for one.
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
    // The first idle step after the open asks.
    bool shown = false;
    // The step picks Japanese and sends OK through the dialog's own handler, so the handler stores
    // the choice.
    gui::ModalSteps modal({gui::OnTitled("Select Language", [&](wxDialog* d) {
        shown = true;
        auto* dlg = static_cast<CSelectLanguageDlg*>(d);
        ASSERT_TRUE(dlg->SelectName("Japanese"));
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg->GetEventHandler()->ProcessEvent(ok);
    })});
    ASSERT_TRUE(Start({path}));
    // AllDone(0) reports whether every step has run.
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(WaitFor([&] { return shown; }));
    Pump(50);
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(ui->boxes.size(), 1u);
    // The "No language specified!" box comes before the language dialog.
    EXPECT_EQ(ui->boxes[0].caption, "No language specified!");
    // All four attribute languages take the chosen language, and the document counts as modified.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->GetDocData()->GetAttributeLanguage(i), "Japanese");
    EXPECT_TRUE(doc->IsModified());
    size_t boxes = ui->boxes.size();
    // One more idle step shows no more boxes: the checks have ended.
    App().IdleStep();
    EXPECT_EQ(ui->boxes.size(), boxes);  // nothing more to ask
}

TEST_F(ShellTest, PostOpenChecksEndWhenTheLanguageChoiceIsCancelled) {
    std::string path = dir.File("old.txt");
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
    int dialogs = 0;
    gui::ModalSteps modal({gui::OnTitled("Select Language", [&](wxDialog* d) {
        ++dialogs;
        // Cancel on the first language dialog must end the checks without asking again.
        d->EndModal(wxID_CANCEL);
    })});
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(WaitFor([&] { return dialogs == 1; }));
    // Extra idle steps give a repeated question the chance to appear.
    Pump(100);  // more idle steps
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ui->boxes.size(), 1u);
    App().IdleStep();
    App().IdleStep();
    EXPECT_EQ(ui->boxes.size(), 1u);
    // After Cancel, the attribute keeps its unset name.
    EXPECT_EQ(doc->GetDocData()->GetAttributeLanguage(0), "<not specified>");
}

TEST_F(ShellTest, TheIdleStepDoesNotReenterWhileABoxIsOpen) {
    std::string path = dir.File("old.txt");
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
    int dialogs = 0;
    gui::ModalSteps modal2({gui::OnTitled("Select Language", [&](wxDialog* d) {
        ++dialogs;
        // An idle step run while the dialog is open must not start the checks again, or a second
        // dialog or box would appear.
        App().IdleStep();  // as the modal loop's idle processing does
        Pump(50);
        d->EndModal(wxID_CANCEL);
    })});
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(modal2.AllDone(0));
    EXPECT_TRUE(WaitFor([&] { return dialogs == 1; }));
    Pump(50);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(LanguageDialogTest, ARequestedLanguageThatIsNotListedIsOfferedForDefinition) {
    {
        CSelectLanguageDlg dlg(nullptr);
        dlg.SetRequestedLanguage("Klingon");
        // The mismatch box will be answered No.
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
        // With No, the list falls back to its first row.
        EXPECT_EQ(dlg.List()->GetSelection(), 0);
    }
    {
        CSelectLanguageDlg dlg(nullptr);
        dlg.SetRequestedLanguage("Klingon");
        dlg.chooseFont = [](FontSpec& f) {
            f.face = "DejaVu Sans";
            return true;
        };
        // With Yes, a Klingon language is defined, using the font from chooseFont.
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
        // Cancelling the font drops the language just added from the model.
        EXPECT_EQ(dlg.Model().Find("Klingon"), -1);
    }
}

TEST_F(LanguageDialogTest, AdvancedResetStoresTheBuiltInCodePageAgain) {
    CAdvancedScriptDlg dlg(nullptr, TestFont("Arial", 140, 238), "Czech", 238);
    // The built-in code page stored for charset 238 when the dialog is built.
    EXPECT_EQ(profile->GetInt("Codepages", "238", 0), 1257);
    // Choose "ANSI - Central European" for the script.
    auto* list = static_cast<wxChoice*>(dlg.FindWindow(CAdvancedScriptDlg::IdCodePageList));
    ASSERT_NE(list, nullptr);
    list->SetStringSelection("ANSI - Central European");
    // OnCodePageChange stores the list's new choice at once: 1250 for "ANSI - Central European".
    dlg.OnCodePageChange();
    EXPECT_EQ(profile->GetInt("Codepages", "238", 0), 1250);
    // DoReset writes the built-in 1257 back and updates the label to match.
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
        // The name dialog returns the UTF-8 text, which DoAdd converts to the 1252 form.
        text = "Fran\xC3\xA7" "ais";  // as typed
        return true;
    };
    dlg.chooseFont = [](FontSpec&) { return false; };
    ui->answers = {ui::IdNo};
    dlg.Init();
    Pump(50);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Language mismatch");
    // The box shows the requested name converted to UTF-8, not its raw 1252 bytes.
    EXPECT_NE(ui->boxes[0].text.find("Fran\xC3\xA7" "ais"), std::string::npos) << "shown in UTF-8";
    dlg.DoAdd();
    // Selection and model record use the 1252 name, while the list and the sample show the text
    // converted back.
    EXPECT_EQ(dlg.SelectionName(), name);
    EXPECT_NE(dlg.Model().Record(name), nullptr);
    EXPECT_EQ(dlg.List()->GetStringSelection(), wxString::FromUTF8("Fran\xC3\xA7" "ais"));
    EXPECT_EQ(dlg.SampleLabel(), wxString::FromUTF8("Fran\xC3\xA7" "ais"));
    // Reset Languages fills the list as at the start: the requested language
    // is not defined any more and is asked about again.
    ui->answers = {ui::IdNo};
    // DoResetLanguages repeats Init's check, so the undefined requested name brings a second
    // mismatch box.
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
    // -1 means that no script row is selected.
    EXPECT_EQ(dlg.SelectedScript(), -1);
    EXPECT_EQ(dlg.SelectedCodePage(), CodePageOfCharset(186));
    EXPECT_EQ(dlg.CodePageLabel(), wxString::Format("%d", CodePageOfCharset(186)));
    // Nothing is stored for a charset without a script row.
    EXPECT_FALSE(profile->HasValue("Codepages", "186"));
}

TEST_F(LanguageDialogTest, AdvancedTestAreaTypesInTheScriptOfTheLanguage) {
    // The shell's field: a language-aware edit with the language's typing.
    ScopedInstall<ILanguageFieldFactory> fields(std::make_shared<CStrategyEditFieldFactory>());
    CAdvancedScriptDlg dlg(nullptr, TestFont("MS Gothic", 140, 128), "Japanese", 128);
    auto* edit = dynamic_cast<CStrategyEdit*>(dlg.FindWindow(CAdvancedScriptDlg::IdTestArea));
    ASSERT_NE(edit, nullptr);
    // The Japanese language gives the field kana typing and code page 932.
    EXPECT_TRUE(edit->HasKanaStrategy());
    EXPECT_EQ(edit->GetCodePage(), 932);
    EXPECT_EQ(dlg.TestAreaText(), "MS Gothic 140\r\nTest write area\r\n");
}

// The program's language dialog asks for a new language's name with its
// text-input dialog (48 characters at most); Cancel adds nothing.
TEST_F(ShellTest, TheLanguageDialogAsksANewNameWithTheInputTextDialog) {
    ASSERT_TRUE(Start());
    bool asked = false;
    size_t before = 0, after = 0;
    auto languages = gui::OnTitled("Select Language", [&](wxDialog* d) {
        auto* list = dynamic_cast<wxListBox*>(d->FindWindow(CSelectLanguageDlg::IdList));
        ASSERT_NE(list, nullptr);
        before = list->GetCount();
        // The event object is set to the Add button, as a real click would set it.
        wxCommandEvent add(wxEVT_BUTTON, CSelectLanguageDlg::IdAdd);
        add.SetEventObject(d->FindWindow(CSelectLanguageDlg::IdAdd));
        d->GetEventHandler()->ProcessEvent(add);
        after = list->GetCount();
        // Cancelling the language dialog makes Choose return false.
        d->EndModal(wxID_CANCEL);
    });
    // Add asks for the name from inside the language dialog's step.
    auto naming = gui::OnTitled("Add Language", [&](wxDialog* input) {
        auto* dlg = dynamic_cast<CInputTextDlg*>(input);
        ASSERT_NE(dlg, nullptr);
        asked = true;
        auto* edit = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CInputTextDlg::kEditId));
        ASSERT_NE(edit, nullptr);
        // The name field opens with this placeholder text.
        EXPECT_EQ(edit->GetValue(), "<language name>");
        input->EndModal(wxID_CANCEL);
    });
    gui::ModalSteps modal({languages, naming});
    FontSpec font;
    std::string name = "English";
    // Runs the whole modal path: the language dialog opens, Add opens the name dialog, both are
    // cancelled.
    EXPECT_FALSE(GetService<ILanguageChooser>().Choose(font, name, App().GetMainFrameWnd()));
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(asked);
    // A cancelled name dialog adds no row.
    EXPECT_EQ(after, before);
    EXPECT_EQ(CInputTextDlg::kMaxLength, 48);
}

// A name typed into the shell's name dialog is held in the ANSI code page as
// every other language name is: the settings hold "Français" in code page
// 1252, so a document naming that language finds it, and the language menu
// and the advanced settings' title show it.
TEST_F(ShellTest, ALanguageNameTypedInTheShellsDialogIsHeldInTheAnsiCodePage) {
    const wxString typed = wxString::FromUTF8("Fran\xC3\xA7" "ais");
    const std::string held = "Fran\xE7" "ais";
    const std::string path = dir.File("french.mrm");
    // A document whose four attribute languages use the 1252 name.
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{held, held, held, held}, {{"Verbes", {}}}}));
    ASSERT_TRUE(Start());
    std::string advancedTitle;
    // The font and advanced dialogs are answered Cancel; the advanced one's
    // title is kept.
    ScopedModalAnswer others([&](wxDialog* d) {
        if (dynamic_cast<CSelectLanguageDlg*>(d) || dynamic_cast<CInputTextDlg*>(d)) return int(wxID_NONE);
        if (dynamic_cast<CAdvancedScriptDlg*>(d)) advancedTitle = Utf8(d->GetTitle());
        return int(wxID_CANCEL);
    });
    wxString listed;
    auto languages = gui::OnTitled("Select Language", [&](wxDialog* d) {
        auto* dlg = static_cast<CSelectLanguageDlg*>(d);
        wxCommandEvent add(wxEVT_BUTTON, CSelectLanguageDlg::IdAdd);
        add.SetEventObject(d->FindWindow(CSelectLanguageDlg::IdAdd));
        d->GetEventHandler()->ProcessEvent(add);
        // Read straight after Add, while the new row is selected.
        listed = dlg->List()->GetStringSelection();
        // Opens the advanced dialog, which the answer above cancels after keeping its title.
        dlg->DoAdvanced();
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        d->GetEventHandler()->ProcessEvent(ok);
    });
    // Add asks for the name from inside the language dialog's step.
    auto naming = gui::OnTitled("Add Language", [&](wxDialog* input) {
        auto* edit = dynamic_cast<wxTextCtrl*>(input->FindWindow(CInputTextDlg::kEditId));
        ASSERT_NE(edit, nullptr);
        edit->SelectAll();
        // Replaces the placeholder with the typed UTF-8 text before OK.
        edit->WriteText(typed);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        input->GetEventHandler()->ProcessEvent(ok);
    });
    gui::ModalSteps modal({languages, naming});
    FontSpec font;
    std::string name = "English";
    // On OK, Choose returns true and writes the chosen name into name.
    ASSERT_TRUE(GetService<ILanguageChooser>().Choose(font, name, App().GetMainFrameWnd()));
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_EQ(listed, typed);
    EXPECT_EQ(advancedTitle, "Fran\xC3\xA7" "ais - Advanced Settings");
    // The chosen name comes back as 1252 bytes, not as the typed UTF-8.
    EXPECT_EQ(name, held);
    auto tools = GetLanguageTools();
    const int number = tools->FindLanguageIndex(held);
    ASSERT_GE(number, 1);
    EXPECT_EQ(tools->GetLanguageName(number), held);

    // The language menu names it.
    UpdateLanguageMenus();
    wxMenuBar* bar = App().GetMainFrameWnd()->GetMenuBar();
    wxMenu* options = bar->GetMenu(bar->FindMenu("&Options"));
    // Language numbers start at 1, so number n has the id LanguageFirst + n - 1; language 5 gets
    // LanguageFirst + 4.
    wxMenuItem* item = options->FindChildItem(ids::WxId(ids::LanguageFirst + number - 1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), typed);

    // A document whose attributes are in that language opens without asking
    // about undefined languages.
    ASSERT_NE(App().GetDocManager()->OpenDocumentFile(path), nullptr);
    Pump(50);
    // No dialog was recorded during the open, so the document's 1252 name matched the defined
    // language.
    EXPECT_TRUE(verifier->titles.empty()) << verifier->titles.size();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetDocData()->GetAttributeLanguage(0), held);
    // The document is left unmodified at the end of the test.
    Active()->Modify(false);
}
