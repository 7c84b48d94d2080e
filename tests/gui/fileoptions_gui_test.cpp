// The file options sheet on a real document in the running shell: opened
// from the menus, driven through its controls, stored, saved and read back.
#include <wx/uiaction.h>
#include <wx/grid.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/mdi.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/DocManager.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "colormodes/gui/ColorModeDetailsDlg.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "commands/StackCommands.h"
#include "dict/DictionaryFile.h"
#include "dicttools/DictFilesDlg.h"
#include "editing/ListImport.h"
#include "input/gui/StrategyEdit.h"
#include "lang/AttributeText.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "commands/DocumentCommands.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/XmlForm.h"
#include "commands/StackCommands.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "widgets/InPlaceEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "tests/core/probe_support.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/XTestClient.h"
#include "tests/gui/GuiSteps.h"

namespace {

// Writes a word-list document with the first attribute's language set to firstLanguage and one
// lesson, "Verbs", holding three entries at level 3. The tests pass "Klingon" for a language the
// program does not define and a code page 1252 name for one outside ASCII.
void WriteWordList(const std::string& path, const char* firstLanguage = "English") {
    gui::WriteDoc(path, {{firstLanguage}, {{"Verbs", {{3, {"go"}}, {3, {"eat"}}, {3, {"see"}}}}}, true, {}});
}

// Looks a control up by id anywhere under page and casts it to T. A null page, a missing id or a
// control of another type records a non-fatal failure and returns null; the caller then goes on
// with that null pointer.
template <class T>
T* Ctl(wxWindow* page, int id) {
    // A null page is checked here because FindWindow cannot be called on it.
    wxWindow* w = page ? page->FindWindow(id) : nullptr;
    EXPECT_NE(dynamic_cast<T*>(w), nullptr) << "control " << id;
    return dynamic_cast<T*>(w);
}

// The user's actions on controls: the value changes, then the control's event.
void Pick(wxChoice* c, const wxString& text) {
    // Checked first: SetStringSelection on a text that is not listed leaves the old selection, and
    // the event below would then carry the old index.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->FindString(text), wxNOT_FOUND) << text.utf8_str().data();
    c->SetStringSelection(text);
    // Setting a wxChoice's selection from code sends no event, so the event a user's pick sends is
    // built by hand with the new index. ProcessEvent runs the page's handler before Pick returns.
    wxCommandEvent e(wxEVT_CHOICE, c->GetId());
    e.SetEventObject(c);
    e.SetInt(c->GetSelection());
    c->GetEventHandler()->ProcessEvent(e);
}
void Click(wxWindow* w) {
    ASSERT_NE(w, nullptr);
    // A plain button only needs its event. A check box is toggled and a radio button is set first,
    // so the handler reads the new state as it would after a real click.
    wxEventType type = wxEVT_BUTTON;
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        box->SetValue(!box->GetValue());
        type = wxEVT_CHECKBOX;
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        radio->SetValue(true);
        type = wxEVT_RADIOBUTTON;
    }
    wxCommandEvent e(type, w->GetId());
    e.SetEventObject(w);
    // A user's click puts the check box's new state into the event's int; handlers that read the
    // event rather than the control see the same value.
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) e.SetInt(box->GetValue());
    // The handler runs synchronously. A refusal box or a dialog it opens is therefore shown, and
    // answered by the test's ui, before Click returns.
    w->GetEventHandler()->ProcessEvent(e);
}
// A tab as the user selects it (the page being left may refuse).
void Tab(COptionsSheetDlg* dlg, int index) {
    // The sheet's page index and the book's position can differ, so the position is found by
    // comparing page windows.
    wxBookCtrlBase* book = dlg->GetBookCtrl();
    for (size_t pos = 0; pos < book->GetPageCount(); ++pos)
        if (book->GetPage(pos) == dlg->Page(index)) book->SetSelection(pos);
}
// The id is looked up anywhere in the dialog. A missing button makes Click's assertion fail
// instead of crashing.
void PressButton(wxDialog* dlg, int id) { Click(dlg->FindWindow(id)); }

// Starts the shell with a word list and drives the options sheet through its real controls.
// Changes are checked in the running document and in files read back apart from it.
class FileOptionsGui : public ShellTest {
protected:
    // Writes words.mrm in the test's directory and starts the shell with it as the active
    // document. path stays set for the later save and reopen checks.
    void Open(const char* firstLanguage = "English") {
        path = dir.File("words.mrm");
        WriteWordList(path, firstLanguage);
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
    }
    // Dereferences Active() unchecked, so it is only called once a document is known to be active.
    CDocumentData& Data() { return *Active()->GetDocData(); }
    // A command of the document's menus, as the user picks it.
    void Choose(int command) {
        // The command number is mapped to its wx menu id and sent to the main frame, where a menu
        // pick arrives. Any pumping the command needs afterwards is done before returning.
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(App().GetMainFrameWnd());
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
    // Runs action on the sheet titled title while command opens it.
    void WithSheet(const std::string& title, int command, std::function<void(COptionsSheetDlg*)> action) {
        // The step fires on the first modal dialog with this title. It runs action only on an
        // options sheet and records a failure for any other dialog.
        bool ran = false;
        gui::ModalSteps modal({gui::OnTitled(Wx(title), [&](wxDialog* d) {
            auto* sheet = dynamic_cast<COptionsSheetDlg*>(d);
            ran = true;
            if (sheet) action(sheet);
            else ADD_FAILURE() << "not the options sheet";
            // If action already ended the sheet with OK or Cancel, it is no longer modal and is
            // left alone.
            if (d->IsModal()) d->EndModal(wxID_CANCEL);  // a failed test must not hang
        })});
        // The sheet is modal, so it opens, runs its step and closes inside this call. That is why
        // AllDone is given no time to wait.
        Choose(command);
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_TRUE(ran) << title;
    }
    // Runs check on the file read back as a new document.
    static void Reopened(const std::string& file, const std::function<void(const CDocumentData&)>& check) {
        // A fresh data object on a MemoryDocHost reads the file apart from the running program, so
        // the check sees only what was stored.
        CDocumentData back;
        MemoryDocHost host;
        back.SetDocument(&host);
        ASSERT_TRUE(OpenDocument(back, file, false)) << file;
        check(back);
        // host is declared after back and is destroyed first, so back is detached here and never
        // holds a pointer to a destroyed host.
        back.SetDocument(nullptr);
    }
    // Every test string is written as UTF-8 bytes; FromUTF8 gives the wxString the controls
    // display.
    static wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
    std::string path;
};

}  // namespace

// Opens File Options and checks its tabs, its buttons and the General page of a document whose
// languages are all defined. It then opens Configure ColorMode and checks that page, and that two
// Cancels leave the document unchanged.
TEST_F(FileOptionsGui, SheetHasFivePagesAndOnlyOkAndCancel) {
    Open();
    std::vector<std::string> tabs;
    WithSheet("Options of file 'words.mrm'", doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
        for (size_t i = 0; i < dlg->GetBookCtrl()->GetPageCount(); ++i)
            tabs.push_back(dlg->GetBookCtrl()->GetPageText(i).utf8_str().data());
        // File Options opens on the General page; Configure ColorMode (below) opens on the
        // ColorMode page.
        EXPECT_EQ(dlg->CurrentIndex(), optionspage::kGeneral);
        EXPECT_NE(dlg->FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dlg->FindWindow(wxID_CANCEL), nullptr);
        // Only OK and Cancel are present: no Apply and no Help.
        EXPECT_EQ(dlg->FindWindow(wxID_APPLY), nullptr);
        EXPECT_EQ(dlg->FindWindow(wxID_HELP), nullptr);
        // All languages defined: no highlight, no warning.
        auto* general = dlg->Page(optionspage::kGeneral);
        EXPECT_FALSE(Ctl<wxWindow>(general, COptGeneralPageWnd::IdWarningText)->IsShown());
        // A defined language is labelled with its name followed by " (Ansi)".
        EXPECT_EQ(Ctl<wxStaticText>(general, COptGeneralPageWnd::IdLabel0)->GetLabel(), "English (Ansi)");
        PressButton(dlg, wxID_CANCEL);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"Entries", "ColorMode", "TestDialog", "LearnDialog", "MatchDialog"}));
    // "Configure ColorMode" opens it on the ColorMode page.
    WithSheet("Options of file 'words.mrm'", ids::ConfigureColorMode, [&](COptionsSheetDlg* dlg) {
        EXPECT_EQ(dlg->CurrentIndex(), optionspage::kColorMode);
        auto* page = dlg->Page(optionspage::kColorMode);
        // The current mode is RefreshDate; the threshold field stays disabled for it.
        EXPECT_EQ(Ctl<wxChoice>(page, COptRepAdvPageWnd::IdModes)->GetStringSelection(), "RefreshDate");
        EXPECT_EQ(Ctl<wxStaticText>(page, COptRepAdvPageWnd::IdDescription)->GetLabel(),
                  "The darker the color, the older the word.");
        EXPECT_FALSE(Ctl<wxTextCtrl>(page, COptRepAdvPageWnd::IdThreshold)->IsEnabled());
        PressButton(dlg, wxID_CANCEL);
    });
    // Both sheets were cancelled, so nothing in the document is marked changed.
    EXPECT_FALSE(Active()->IsModified());
}

// Changes one field on each of the five pages and presses OK. It then checks that each value
// survives both the program's save and the XML writer, each file read back on its own.
TEST_F(FileOptionsGui, OneFieldPerPageSurvivesOkSaveAndReopen) {
    Open();
    WithSheet("Options of file 'words.mrm'", doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
        auto* general = dlg->Page(optionspage::kGeneral);
        // Name ids are consecutive from IdName0, so IdName0 + 1 is the second attribute's name.
        Ctl<wxTextCtrl>(general, COptGeneralPageWnd::IdName0 + 1)->SetValue("Kana");
        Click(Ctl<wxRadioButton>(general, COptGeneralPageWnd::IdLeitner));
        Tab(dlg, optionspage::kColorMode);
        auto* colour = dlg->Page(optionspage::kColorMode);
        Pick(Ctl<wxChoice>(colour, COptRepAdvPageWnd::IdModes), "SuccessRatio");
        Click(Ctl<wxCheckBox>(colour, COptRepAdvPageWnd::IdHighlight));
        Ctl<wxTextCtrl>(colour, COptRepAdvPageWnd::IdThreshold)->SetValue("40");
        Tab(dlg, optionspage::kTest);
        // This choice is read back as a test auto size of 4 for attribute 0.
        Pick(Ctl<wxChoice>(dlg->Page(optionspage::kTest), COptTestdlgPageWnd::IdSize0), "defined attribute size");
        Tab(dlg, optionspage::kLearn);
        Ctl<wxTextCtrl>(dlg->Page(optionspage::kLearn), COptLearndlgPageWnd::IdLocalStackSize)->SetValue("25");
        Tab(dlg, optionspage::kMatch);
        auto* match = Ctl<wxTextCtrl>(dlg->Page(optionspage::kMatch), COptMatchdlgPageWnd::IdSize);
        // 0 and 101 keep the sheet open on the page; 7 passes.
        for (const char* bad : {"0", "101"}) {
            match->SetValue(bad);
            PressButton(dlg, wxID_OK);
            EXPECT_TRUE(dlg->IsModal()) << bad;
            EXPECT_EQ(dlg->CurrentIndex(), optionspage::kMatch);
        }
        // 7 lies inside 1..100, so OK closes the sheet.
        match->SetValue("7");
        PressButton(dlg, wxID_OK);
        EXPECT_FALSE(dlg->IsModal());
    });
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Memora: Please enter an integer between 1 and 100.",
                                                    "Memora: Please enter an integer between 1 and 100."}));
    // OK with changes marks the document modified, and Save writes it to path.
    EXPECT_TRUE(Active()->IsModified());
    ASSERT_TRUE(Active()->Save());
    const std::string plain = dir.File("words.xml");
    // A second copy in the XML form, so both writers are checked by the same reads below.
    ASSERT_TRUE(SaveXml(Data(), plain, false));

    for (const std::string& file : {path, plain})
        Reopened(file, [&](const CDocumentData& back) {
            EXPECT_EQ(back.GetAttributeName(1), "Kana") << file;
            EXPECT_EQ(back.GetLeitnerSystem(), 1) << file;
            EXPECT_EQ(back.GetCurrentColorModeId(), kColorModeSuccessRatio) << file;
            EXPECT_EQ(back.GetColorModeSetConst().GetModeConst(102)->GetHilUsed(), 1) << file;
            EXPECT_EQ(back.GetColorModeSetConst().GetModeConst(102)->GetHiLin(), 40) << file;
            EXPECT_EQ(back.GetTestAutoSize(0), 4) << file;
            EXPECT_EQ(back.GetLocalStackSize(), 25) << file;
            EXPECT_EQ(back.GetMatchListSize(), 7) << file;
        });
}

// On the Learn page an out-of-range local stack size is refused when the Place check box is
// clicked or the skills combo loses the focus. The text is kept for correction, and a valid size
// passes without a box.
TEST_F(FileOptionsGui, LearnPageRefusesAnOutOfRangeStackSizeWhenTheCheckBoxOrSkillsAreLeft) {
    Open();
    WithSheet("Options of file 'words.mrm'", doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
        Tab(dlg, optionspage::kLearn);
        auto* learn = dlg->Page(optionspage::kLearn);
        // The page's picture, as on the Test page.
        for (int page : {optionspage::kTest, optionspage::kLearn})
            EXPECT_NE(dlg->Page(page)->FindWindow(CAppearancePageWnd::IdPageIcon), nullptr) << page;
        auto* size = Ctl<wxTextCtrl>(learn, COptLearndlgPageWnd::IdLocalStackSize);
        size->SetValue("0");
        Click(Ctl<wxCheckBox>(learn, CAppearancePageWnd::IdPlace));
        // Clicking the check box with "0" in the size field gives exactly one refusal box.
        ASSERT_EQ(BoxTexts().size(), 1u);
        // The skills combo losing the focus asks again.
        auto* skills = Ctl<wxComboBox>(learn, CAppearancePageWnd::IdSkills);
        // The real focus is not moved, so the kill-focus event the combo would get is built and
        // sent by hand. Pump(20) lets any handling it defers run before boxes are counted.
        wxFocusEvent left(wxEVT_KILL_FOCUS, skills->GetId());
        left.SetEventObject(skills);
        skills->GetEventHandler()->ProcessEvent(left);
        Pump(20);
        EXPECT_EQ(BoxTexts().size(), 2u);
        // The refused text stays for the user to correct.
        EXPECT_EQ(size->GetValue(), "0");
        // A valid size passes silently.
        size->SetValue("12");
        Click(Ctl<wxCheckBox>(learn, CAppearancePageWnd::IdPlace));
        // "12" passes, so the count stays at two.
        EXPECT_EQ(BoxTexts().size(), 2u);
        PressButton(dlg, wxID_CANCEL);
    });
    // Cancel adds no box, so the two refusals are all that was shown.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Memora: Please enter an integer between 1 and 100.",
                                                    "Memora: Please enter an integer between 1 and 100."}));
}

// Changes a field on four pages and deletes a skill, then cancels. The document must stay
// unmodified and save to the same bytes as before.
TEST_F(FileOptionsGui, CancelAfterChangesLeavesTheSavedFileByteIdentical) {
    Open();
    ASSERT_TRUE(Active()->Save());
    const std::string before = ReadFileBytes(path);
    WithSheet("Options of file 'words.mrm'", doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
        Ctl<wxTextCtrl>(dlg->Page(optionspage::kGeneral), COptGeneralPageWnd::IdName0)->SetValue("Word");
        Tab(dlg, optionspage::kColorMode);
        Pick(Ctl<wxChoice>(dlg->Page(optionspage::kColorMode), COptRepAdvPageWnd::IdModes), "FailureCount");
        Tab(dlg, optionspage::kTest);
        auto* test = dlg->Page(optionspage::kTest);
        // The fourth appearance choice is set to "4"; with a new skill name typed and Delete
        // pressed, the cancelled sheet touches more than one kind of option.
        Pick(Ctl<wxChoice>(test, COptTestdlgPageWnd::IdAppearance0 + 3), "4");
        Ctl<wxComboBox>(test, COptTestdlgPageWnd::IdSkills)->SetValue("New skill");
        Click(Ctl<wxButton>(test, COptTestdlgPageWnd::IdDelete));
        Tab(dlg, optionspage::kMatch);
        Ctl<wxTextCtrl>(dlg->Page(optionspage::kMatch), COptMatchdlgPageWnd::IdSize)->SetValue("55");
        PressButton(dlg, wxID_CANCEL);
    });
    EXPECT_FALSE(Active()->IsModified());
    // The cancelled rename leaves the first attribute's name as the document had it.
    EXPECT_EQ(Data().GetAttributeName(0), "Entry");
    ASSERT_TRUE(Active()->Save());
    EXPECT_EQ(ReadFileBytes(path), before);
}

// A name the code page of names cannot hold is refused at OK with a box
// naming the field and the character; the sheet stays open on the field's
// page with the text. A name it can hold is then taken as typed.
TEST_F(FileOptionsGui, NamesTheCodePageOfNamesCannotHoldAreRefusedAtOk) {
    // For each case: the ANSI code page in force, the page and control of the field, the field's
    // name as the box quotes it, a text that code page cannot hold, the character the box must
    // name, and a text it can hold. A null accepted text means the sheet is cancelled.
    const struct {
        int ansiCodePage;
        int page, id;
        const char* field;
        const char* refused;  // UTF-8
        const char* character;
        const char* accepted;  // UTF-8; nullptr: the sheet is cancelled
    } cases[] = {
        {1252, optionspage::kGeneral, COptGeneralPageWnd::IdName0, "Attribute 1", "W\xC3\xB6rt\xE2\x9C\x93",
         "\xE2\x9C\x93", "W\xC3\xB6rt"},  // Wört✓, Wört
        {1252, optionspage::kLearn, CAppearancePageWnd::IdSkills, "Appearance Skill Denomination",
         "Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93", "\xE2\x9C\x93", nullptr},
        {932, optionspage::kGeneral, COptGeneralPageWnd::IdName0 + 1, "Attribute 2", "W\xC3\xB6rt", "\xC3\xB6",
         "\xE5\x8D\x98\xE8\xAA\x9E"},  // Wört; 単語
        {932, optionspage::kTest, CAppearancePageWnd::IdSkills, "Appearance Skill Denomination",
         "\xE6\xBC\xA2\xE5\xAD\x97 \xC3\xBC" "ben", "\xC3\xBC", nullptr},  // 漢字 üben
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.ansiCodePage));
        // The sheet judges names against this profile value, so it is written before the sheet
        // opens. A case keeps it until the next case overwrites it.
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        // The caption is built from the document, as the program builds it, rather than written as
        // a literal.
        WithSheet(doccmd::FileOptionsCaption(Data()), doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
            Tab(dlg, c.page);
            // wxTextEntry covers both the name text fields and the skills combo boxes.
            auto* field = Ctl<wxTextEntry>(dlg->Page(c.page), c.id);
            Tab(dlg, optionspage::kMatch);
            field->SetValue(Wx(c.refused));
            // Pressed twice: the second press must refuse the same kept text again, showing one
            // new box each time.
            for (int press = 1; press <= 2; ++press) {
                const size_t before = ui->boxes.size();
                PressButton(dlg, wxID_OK);
                ASSERT_EQ(ui->boxes.size(), before + 1) << press;
                const std::string& text = ui->boxes.back().text;
                EXPECT_NE(text.find(std::string("\"") + c.field + "\""), std::string::npos) << text;
                // The box quotes the field's name and the first character that does not fit.
                EXPECT_NE(text.find(std::string("cannot hold \"") + c.character + "\""), std::string::npos) << text;
                EXPECT_TRUE(dlg->IsModal());
                EXPECT_EQ(dlg->CurrentIndex(), c.page);
                EXPECT_EQ(Utf8(field->GetValue()), c.refused);
            }
            // Cases without an accepted text end here with Cancel and are not saved.
            if (!c.accepted) return PressButton(dlg, wxID_CANCEL);
            field->SetValue(Wx(c.accepted));
            PressButton(dlg, wxID_OK);
        });
        if (!c.accepted) continue;
        ASSERT_TRUE(Active()->Save());
        Reopened(path, [&](const CDocumentData& back) {
            // Only General-page cases reach this check, so c.id - IdName0 is an attribute index: 0
            // for IdName0, 1 for IdName0 + 1. The name is compared in the stored form
            // Utf8ToCodePage gives.
            EXPECT_EQ(back.GetAttributeName(c.id - COptGeneralPageWnd::IdName0), Utf8ToCodePage(c.accepted, 0));
        });
    }
}

// A skill text the code page of names cannot hold stays in the field as typed
// through the page's own exchanges (another appearance order, the focus
// leaving the field, the check box, another tab and back) and is never stored
// with "?": OK refuses it. Corrected, it names a skill of the saved file.
TEST_F(FileOptionsGui, AnUnheldSkillTextStaysAsTypedThroughThePageUntilOk) {
    // For each case: the ANSI code page in force, the page whose skills combo is used, a skill
    // text that code page cannot hold, and a corrected text it can hold.
    const struct {
        int ansiCodePage;
        int page;
        const char* typed;      // UTF-8
        const char* corrected;  // UTF-8
    } cases[] = {
        {1252, optionspage::kLearn, "Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93",
         "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xC3\xBC" "ben"},  // Größe ✓, Größe € üben
        {932, optionspage::kTest, "\xE6\xBC\xA2\xE5\xAD\x97 \xC3\xBC" "ben",
         "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xAE\xE7\xB7\xB4\xE7\xBF\x92"},  // 漢字 üben, 漢字の練習
    };
    using Step = std::function<void(COptionsSheetDlg*, int)>;
    // Each exchange is named for SCOPED_TRACE. Every step takes the sheet and the page whose
    // controls it works on.
    const std::vector<std::pair<const char*, Step>> steps = {
        {"appearance",
         [](COptionsSheetDlg* dlg, int page) {
             auto* last = Ctl<wxChoice>(dlg->Page(page), CAppearancePageWnd::IdAppearance0 + 3);
             // Toggles the fourth appearance choice between "4" and "--", so the value changes
             // whatever it was before.
             Pick(last, last->GetStringSelection() == "4" ? "--" : "4");
         }},
        {"focus left",
         [](COptionsSheetDlg* dlg, int page) {
             auto* skills = Ctl<wxComboBox>(dlg->Page(page), CAppearancePageWnd::IdSkills);
             // A hand-built kill-focus event, as in the Learn page test; Pump(20) lets deferred
             // handling run.
             wxFocusEvent left(wxEVT_KILL_FOCUS, skills->GetId());
             left.SetEventObject(skills);
             skills->GetEventHandler()->ProcessEvent(left);
             Pump(20);
         }},
        {"check box",
         [](COptionsSheetDlg* dlg, int page) { Click(Ctl<wxCheckBox>(dlg->Page(page), CAppearancePageWnd::IdPlace)); }},
        {"tab",
         [](COptionsSheetDlg* dlg, int page) {
             // The page is left for Match and entered again, so both its leave and enter exchanges
             // run.
             Tab(dlg, optionspage::kMatch);
             Tab(dlg, page);
         }},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansiCodePage);
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        // Each step runs in its own sheet, which is then cancelled, so a failure points to one
        // exchange alone.
        for (const auto& step : steps)
            WithSheet(doccmd::FileOptionsCaption(Data()), doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
                SCOPED_TRACE(step.first);
                Tab(dlg, c.page);
                auto* skills = Ctl<wxComboBox>(dlg->Page(c.page), CAppearancePageWnd::IdSkills);
                skills->SetValue(Wx(c.typed));
                step.second(dlg, c.page);
                // The text after the step is still the typed text; nothing replaced a character
                // with "?".
                EXPECT_EQ(Utf8(skills->GetValue()), c.typed);
                const size_t before = ui->boxes.size();
                PressButton(dlg, wxID_OK);
                // OK refuses the text with one box naming the skill field, and the sheet stays
                // modal with the text unchanged.
                ASSERT_EQ(ui->boxes.size(), before + 1);
                EXPECT_NE(ui->boxes.back().text.find("\"Appearance Skill Denomination\""), std::string::npos)
                    << ui->boxes.back().text;
                EXPECT_TRUE(dlg->IsModal());
                EXPECT_EQ(Utf8(skills->GetValue()), c.typed);
                PressButton(dlg, wxID_CANCEL);
            });
        // Every exchange in one go, then the name corrected.
        WithSheet(doccmd::FileOptionsCaption(Data()), doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
            Tab(dlg, c.page);
            auto* skills = Ctl<wxComboBox>(dlg->Page(c.page), CAppearancePageWnd::IdSkills);
            skills->SetValue(Wx(c.typed));
            // All four exchanges run on the same typed text before it is corrected, so their
            // combined effect is covered too.
            for (const auto& step : steps) step.second(dlg, c.page);
            skills->SetValue(Wx(c.corrected));
            PressButton(dlg, wxID_OK);
            EXPECT_FALSE(dlg->IsModal());
        });
        ASSERT_TRUE(Active()->Save());
        Reopened(path, [&](const CDocumentData& back) {
            std::vector<std::string> names;
            for (const CSkill* skill : back.GetSkills()) names.push_back(skill->GetName());
            // The corrected name must appear among the saved skills in its stored form.
            EXPECT_NE(std::find(names.begin(), names.end(), Utf8ToCodePage(c.corrected, 0)), names.end())
                << testing::PrintToString(names);
            // No saved skill name holds "?", so no refused text was stored with a replacement
            // character at any point.
            for (const std::string& name : names) EXPECT_EQ(name.find('?'), std::string::npos) << name;
        });
    }
}

// Picking RepeatAdvisor on the ColorMode page forces highlighting on and enables Advanced. The
// details dialog's Slow preset sets the reserves, which the page summarises and OK stores in the
// document.
TEST_F(FileOptionsGui, RepeatAdvisorDetailsThroughAdvanced) {
    Open();
    WithSheet("Options of file 'words.mrm'", ids::ConfigureColorMode, [&](COptionsSheetDlg* dlg) {
        auto* page = dlg->Page(optionspage::kColorMode);
        Pick(Ctl<wxChoice>(page, COptRepAdvPageWnd::IdModes), "RepeatAdvisor");
        EXPECT_TRUE(Ctl<wxCheckBox>(page, COptRepAdvPageWnd::IdHighlight)->GetValue());
        EXPECT_FALSE(Ctl<wxCheckBox>(page, COptRepAdvPageWnd::IdHighlight)->IsEnabled());
        EXPECT_TRUE(Ctl<wxButton>(page, COptRepAdvPageWnd::IdAdvanced)->IsEnabled());
        std::vector<std::string> shown;
        bool editable = true;
        // Registered before the click: the details dialog is modal and is shown and closed inside
        // Click, so AllDone(0) need not wait.
        gui::ModalSteps modal({gui::OnTitled(CRepeatAdvisorDetailsDialog::kTitle, [&](wxDialog* details) {
            EXPECT_EQ(Ctl<wxChoice>(details, CRepeatAdvisorDetailsDialog::IdGroupings)->GetStringSelection(),
                      "Promotion Level");
            EXPECT_EQ(Ctl<wxStaticText>(details, CRepeatAdvisorDetailsDialog::IdLabel0)->GetLabel(), "1 unknown");
            Pick(Ctl<wxChoice>(details, CRepeatAdvisorDetailsDialog::IdPresets), "Slow");
            for (int id : {CRepeatAdvisorDetailsDialog::IdGroup0Edit, CRepeatAdvisorDetailsDialog::IdGroup1Edit,
                           CRepeatAdvisorDetailsDialog::IdGroup2Edit, CRepeatAdvisorDetailsDialog::IdGroup3Edit,
                           CRepeatAdvisorDetailsDialog::IdGroup4Edit}) {
                auto* edit = Ctl<wxTextCtrl>(details, id);
                shown.push_back(edit->GetValue().utf8_str().data());
                editable = editable && edit->IsEditable();
            }
            PressButton(details, wxID_OK);
        })});
        Click(Ctl<wxButton>(page, COptRepAdvPageWnd::IdAdvanced));
        EXPECT_TRUE(modal.AllDone(0));
        // These are the reserves the Slow preset filled into the five groups.
        EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "35", "50", "70"}));
        EXPECT_FALSE(editable);
        EXPECT_EQ(Ctl<wxStaticText>(page, COptRepAdvPageWnd::IdDetails)->GetLabel(),
                  "Promotion Level (10, 20, 35, 50, 70 days reserves)");
        PressButton(dlg, wxID_OK);
    });
    // GetReserves fills five values, one per group; r[2] is the third, 35 in the preset.
    int r[5];
    Data().GetColorModeSetConst().RepeatAdvisor().GetReserves(r);
    EXPECT_EQ(r[2], 35);
    EXPECT_EQ(Data().GetCurrentColorModeId(), kColorModeRepeatAdvisor);
}

// OpenFileOptions with a page index opens the sheet on that page's tab; pressing OK marks the
// document modified.
TEST_F(FileOptionsGui, TrainingWindowsOpenTheirPages) {
    Open();
    struct Case {
        int page;
        const char* tab;
    } cases[] = {{optionspage::kLearn, "LearnDialog"}, {optionspage::kTest, "TestDialog"},
                 {optionspage::kMatch, "MatchDialog"}};
    for (const Case& c : cases) {
        Active()->Modify(false);
        std::string tab;
        gui::ModalSteps modal({gui::OnTitled("File options", [&](wxDialog* d) {
            auto* dlg = dynamic_cast<COptionsSheetDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            // The tab text of the selected position, compared with the names the sheet gives its
            // tabs.
            tab = dlg->GetBookCtrl()->GetPageText(size_t(dlg->GetBookCtrl()->GetSelection())).utf8_str().data();
            PressButton(dlg, wxID_OK);
        })});
        EXPECT_TRUE(GetService<IFileOptionsHost>().OpenFileOptions(Data(), c.page));
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_EQ(tab, c.tab);
        EXPECT_TRUE(Active()->IsModified());
    }
}

// The Propagate command is only enabled with more than one open document. Its sheet's OK gives the
// match list size to every open document and marks each one modified.
TEST_F(FileOptionsGui, PropagateGivesEveryOpenDocumentTheOptions) {
    path = dir.File("words.mrm");
    const std::string other = dir.File("other.mrm");
    WriteWordList(path);
    WriteWordList(other);
    ASSERT_TRUE(Start({path}));
    // Sends the menu item's update-UI event to the main frame as the menu bar would and reports
    // whether a handler enabled it.
    auto enabled = [&] {
        wxUpdateUIEvent e(ids::WxId(ids::PropagateFileOptions));
        e.SetEventObject(App().GetMainFrameWnd()->GetMenuBar());
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        return e.GetEnabled();
    };
    // With one document open the command is disabled; with the second opened it is enabled.
    EXPECT_FALSE(enabled());
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(other));
    Pump(30);
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_TRUE(enabled());
    WithSheet("Set options for all open files", ids::PropagateFileOptions, [&](COptionsSheetDlg* dlg) {
        Tab(dlg, optionspage::kMatch);
        Ctl<wxTextCtrl>(dlg->Page(optionspage::kMatch), COptMatchdlgPageWnd::IdSize)->SetValue("33");
        PressButton(dlg, wxID_OK);
    });
    for (CMemoraDoc* d : Documents()) {
        EXPECT_TRUE(d->IsModified());
        EXPECT_EQ(d->GetDocData()->GetMatchListSize(), 33);
    }
}

// A first attribute in an undefined language makes the program show the one-page verification
// sheet while it reads the file. After the document opens, its idle check shows the sheet once
// more.
TEST_F(FileOptionsGui, UndefinedLanguageOpensTheReducedSheet) {
    path = dir.File("words.mrm");
    WriteWordList(path, "Klingon");
    // Replaces the fixture's verifier with the program's sheet for this test only; the previous
    // one is restored when the scope ends.
    ScopedInstall<IAttributeVerifier> verifier(MakeAttributeVerifierSheet());
    bool shown = false;
    auto opening = gui::OnTitled("Opening document: Verify Attribute names and languages", [&](wxDialog* d) {
        auto* dlg = dynamic_cast<COptionsSheetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->GetBookCtrl()->GetPageCount(), 1u);
        auto* general = dlg->Page(optionspage::kGeneral);
        // The reduced sheet hides the Leitner choice and shows the warning, and it labels the
        // undefined language like a defined one.
        EXPECT_FALSE(Ctl<wxRadioButton>(general, COptGeneralPageWnd::IdLeitner)->IsShown());
        EXPECT_TRUE(Ctl<wxStaticText>(general, COptGeneralPageWnd::IdWarningText)->IsShown());
        EXPECT_EQ(Ctl<wxStaticText>(general, COptGeneralPageWnd::IdLabel0)->GetLabel(), "Klingon (Ansi)");
        Ctl<wxTextCtrl>(general, COptGeneralPageWnd::IdName0)->SetValue("Wort");
        // Leaving with the undefined language asks; No lets the user go.
        ui->answers = {ui::IdNo};
        PressButton(dlg, wxID_OK);
    });
    // Once the document is open, the idle step's check asks again, once.
    int activeChecks = 0;
    auto active = gui::OnTitled("Active document: Verify Attribute names and languages", [&](wxDialog* d) {
        ++activeChecks;
        PressButton(d, wxID_CANCEL);
    });
    // Both steps are given to one ModalSteps; each fires on its own title.
    gui::ModalSteps modal({opening, active});
    ASSERT_TRUE(Start({path}));
    // The sheets come while the shell starts and during idle processing, so the wait here is not
    // zero.
    EXPECT_TRUE(modal.AllDone(3000));
    // Extra pumping after both steps, so a second idle check would have shown and been counted.
    Pump(50);
    EXPECT_TRUE(shown);
    EXPECT_EQ(activeChecks, 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Data().GetAttributeName(0), "Wort");
    ASSERT_FALSE(ui->boxes.empty());
    // The first box shown is the language mismatch question.
    EXPECT_EQ(ui->boxes[0].caption, "Language mismatch");
}

// A name corrected in the sheet the reading of the file shows is a change
// the user has not saved: the document stays modified and closing asks.
TEST_F(FileOptionsGui, NamesCorrectedWhileOpeningAskToBeSavedOnClose) {
    // Same start as the previous test: the name corrected in the opening sheet must leave the
    // document modified, and closing must ask to save it.
    path = dir.File("words.mrm");
    WriteWordList(path, "Klingon");
    ScopedInstall<IAttributeVerifier> verifier(MakeAttributeVerifierSheet());
    bool shown = false;
    auto opening = gui::OnTitled("Opening document: Verify Attribute names and languages", [&](wxDialog* d) {
        auto* dlg = dynamic_cast<COptionsSheetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        Ctl<wxTextCtrl>(dlg->Page(optionspage::kGeneral), COptGeneralPageWnd::IdName0)->SetValue("Wort");
        ui->answers = {ui::IdNo};
        PressButton(dlg, wxID_OK);
    });
    int activeChecks = 0;
    auto active = gui::OnTitled("Active document: Verify Attribute names and languages", [&](wxDialog* d) {
        ++activeChecks;
        PressButton(d, wxID_CANCEL);
    });
    gui::ModalSteps modal({opening, active});
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(modal.AllDone(3000));
    Pump(50);
    ASSERT_TRUE(shown);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Data().GetAttributeName(0), "Wort");
    EXPECT_TRUE(Active()->IsModified());
    // The modified document's title ends with " *".
    EXPECT_TRUE(Active()->GetTitle().EndsWith(" *")) << Active()->GetTitle().utf8_str().data();
    // Cleared so the close question is the only box counted.
    ui->boxes.clear();
    ui->answers = {ui::IdCancel};
    // Cancel on the save question stops the close; the document stays open.
    EXPECT_FALSE(App().GetMainFrameWnd()->Close());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Save changes to " + path + "?");
    EXPECT_EQ(Documents().size(), 1u);
    ui->answers = {ui::IdNo};
    // No discards the changes and lets the frame close.
    EXPECT_TRUE(App().GetMainFrameWnd()->Close());
}

// The running program verifies the languages of a text word list with the
// reduced sheet it installs at start-up (no test double in place).
TEST_F(FileOptionsGui, TheProgramAsksItsOwnSheetForATextWordList) {
    // Opens a text word list copied from the fixtures, with no verifier double installed. Only the
    // active-document sheet shows, and the name typed there is kept with the document marked
    // modified.
    path = dir.File("v20.txt");
    WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v20.txt"));
    // Takes the fixture's double out, so the shell installs the real sheet;
    // the shell takes its own sheet down again at exit.
    std::shared_ptr<IAttributeVerifier> fixtureDouble = InstallService<IAttributeVerifier>(nullptr);
    std::vector<std::string> titles;
    auto answer = [&](wxDialog* d) {
        auto* dlg = dynamic_cast<COptionsSheetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        titles.push_back(dlg->GetTitle().utf8_str().data());
        EXPECT_EQ(dlg->GetBookCtrl()->GetPageCount(), 1u);
        Ctl<wxTextCtrl>(dlg->Page(optionspage::kGeneral), COptGeneralPageWnd::IdName0 + 2)->SetValue("Bedeutung");
        // Answers queued for whatever questions the OK may ask.
        ui->answers = {ui::IdNo, ui::IdNo, ui::IdNo, ui::IdNo};
        PressButton(dlg, wxID_OK);
    };
    gui::ModalSteps modal({gui::OnTitled("Active document: Verify Attribute names and languages", answer)});
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(modal.AllDone(3000));
    Pump(50);
    // A text word list gets no opening sheet; the only sheet shown is the active-document one.
    ASSERT_EQ(titles, std::vector<std::string>{"Active document: Verify Attribute names and languages"});
    ASSERT_NE(Active(), nullptr);
    // IdName0 + 2 is the third attribute's name.
    EXPECT_EQ(Data().GetAttributeName(2), "Bedeutung");
    EXPECT_TRUE(Active()->IsModified());
}

// The RepeatAdvisor description fits between the colour buttons at the
// sheet's own width: it wraps there, every word shown.
TEST_F(FileOptionsGui, TheRepeatAdvisorDescriptionWrapsBetweenTheColourButtons) {
    // With RepeatAdvisor picked, the description wraps into lines that fit between the two colour
    // buttons, and the end button fits inside the page.
    Open();
    WithSheet("Options of file 'words.mrm'", ids::ConfigureColorMode, [&](COptionsSheetDlg* dlg) {
        auto* page = dlg->Page(optionspage::kColorMode);
        Pick(Ctl<wxChoice>(page, COptRepAdvPageWnd::IdModes), "RepeatAdvisor");
        // Pump(100) lets the page lay out and rewrap the new description before it is measured.
        Pump(100);
        auto* text = Ctl<wxStaticText>(page, COptRepAdvPageWnd::IdDescription);
        wxString shown = text->GetLabel();
        // Newlines come from wrapping; with them made spaces, the label must equal the full
        // sentence, so no word was dropped.
        shown.Replace("\n", " ");
        EXPECT_EQ(shown, "The darker the color, the bigger the recommendation to refresh.");
        const wxRect box = text->GetRect();
        const wxRect start = Ctl<wxWindow>(page, COptRepAdvPageWnd::IdScaleStartColor)->GetRect();
        const wxRect end = Ctl<wxWindow>(page, COptRepAdvPageWnd::IdScaleEndColor)->GetRect();
        EXPECT_GE(box.x, start.GetRight());
        EXPECT_LE(box.GetRight(), end.x);
        EXPECT_LE(end.GetRight(), page->GetClientSize().x);
        // Each wrapped line, measured in the control's font, fits in the control's width.
        for (const wxString& line : wxSplit(text->GetLabel(), '\n'))
            EXPECT_LE(text->GetTextExtent(line).x, box.width) << line;
        PressButton(dlg, wxID_CANCEL);
    });
}

// A language named outside ASCII ("Français", held as code page 1252 bytes)
// reads the same in every window and box that names it: the attribute
// language labels of the file options, the refusal of 日 typed into a cell
// of the Edit dialog, the import question and refusal, the List Import
// wizard's message and question (each box as the program shows it) and the
// dictionary setup.
TEST_F(FileOptionsGui, ALanguageNamedOutsideAsciiReadsTheSameWhereverItIsShown) {
    // held is the name in the bytes the document and the language list store; shown is its UTF-8
    // spelling. Every place below must display shown.
    const std::string held = "Fran\xE7" "ais";
    const std::string shown = "Fran\xC3\xA7" "ais";
    // The profile's ANSI code page is 1252, so held is read as code page 1252.
    profile->WriteInt("Options", "AnsiCodePage", 1252);
    path = dir.File("words.mrm");
    WriteWordList(path, held.c_str());
    // Started without a document, so the language can be defined before the file naming it is
    // opened.
    ASSERT_TRUE(Start());
    {
        auto tools = GetLanguageTools();
        // The new language is added after the last one, and the count raised to include it.
        const int number = tools->GetLanguageCount() + 1;
        tools->WriteLanguage(number, held, FontSpec{"Arial"}, 0, 101);
        tools->SetLanguageCount(number);
    }
    ASSERT_NE(App().GetDocManager()->OpenDocumentFile(path), nullptr);
    Pump(30);
    ASSERT_NE(Active(), nullptr);
    // The document stores the language name as held bytes, unchanged.
    ASSERT_EQ(Data().GetAttributeLanguage(0), held);
    const std::string japanese = "\xE6\x97\xA5";  // 日, which code page 1252 cannot hold

    // The boxes are read as the program shows them: the first one since
    // before with this caption.
    auto BoxSince = [&](size_t before, const std::string& caption) {
        for (size_t i = before; i < ui->boxes.size(); ++i)
            if (ui->boxes[i].caption == caption) return ui->boxes[i].text;
        return "(no box \"" + caption + "\" among " + std::to_string(ui->boxes.size() - before) + " boxes)";
    };
    // Language menu ids run from LanguageFirst for language 1, so language number n is
    // LanguageFirst + n - 1; number 3, for example, is LanguageFirst + 2.
    auto ToJapanese = [&] {
        const int number = GetLanguageTools()->FindLanguageIndex("Japanese");
        ASSERT_GT(number, 0);
        Choose(ids::LanguageFirst + number - 1);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    };
    // The List Import wizard on a UTF-8 file of text, its source language
    // the one named outside ASCII; then Finish when finish (the question is
    // answered No).
    auto RunListImport = [&](const std::string& text, bool finish) {
        const std::string file = dir.File("liste.txt");
        WriteFileBytes(file, text + "\tday\n");
        ui->fileAnswers = {FileDialogResult{true, {file}, 1}};
        ui->answers = {ui::IdOk, ui::IdNo};
        bool ran = false;
        gui::ModalSteps modal({gui::OnTitled("List Import Wizard (1/3) - Enter Source Data", [&](wxDialog* d) {
            ran = true;
            auto* w = dynamic_cast<CImportWizard*>(d);
            if (w) {
                // The wizard's language list must offer the name in its shown form; picking it
                // there makes it the source language.
                wxChoice* languages = w->SourcePage()->GetLanguageBox();
                EXPECT_NE(languages->FindString(wxString::FromUTF8(shown.c_str())), wxNOT_FOUND);
                Pick(languages, wxString::FromUTF8(shown.c_str()));
                Click(w->SourcePage()->FindWindow(CImportWizardSourcePage::kOpenFile));
                // With finish set, Forward is clicked three times, once per wizard page.
                for (int page = 0; finish && page < 3; ++page) Click(w->FindWindow(wxID_FORWARD));
            } else {
                ADD_FAILURE() << "not the wizard";
            }
            // The wizard is ended with Cancel if it is still modal, so no run leaves it open.
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        })});
        Choose(ids::ImportWizard);
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_TRUE(ran) << "the wizard showed";
    };

    struct Place {
        const char* where;
        std::function<std::string()> text;
    };
    const Place places[] = {
        {"file options: attribute language label",
         [&] {
             std::string label;
             WithSheet("Options of file 'words.mrm'", doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
                 label = Utf8(Ctl<wxStaticText>(dlg->Page(optionspage::kGeneral), COptGeneralPageWnd::IdLabel0)
                                  ->GetLabel());
                 PressButton(dlg, wxID_CANCEL);
             });
             return label;
         }},
        {"Edit dialog: refusal of 日 typed into the attribute's cell",
         [&] {
             const size_t before = ui->boxes.size();
             bool shown = false;
             gui::ModalSteps modal2({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
                 shown = true;
                 auto* d = dynamic_cast<CEditEntriesDlg*>(w);
                 ASSERT_NE(d, nullptr);
                 // Real key presses go to the active window, so the dialog is raised and the test
                 // waits until it is active.
                 d->Raise();
                 EXPECT_TRUE(Within([&] { return d->IsActive(); }, 3000, "Edit dialog active"));
                 d->GetGrid()->SetGridCursor(0, 0);
                 d->SyncFromGrid();
                 d->BeginCellEdit();
                 CInPlaceEdit* ed = nullptr;
                 // Waits until a cell editor exists and holds the focus; the assignment inside the
                 // condition keeps the editor for later.
                 EXPECT_TRUE(Within([&] { return (ed = d->GetCellEditor()) && ed->IsDescendant(wxWindow::FindFocus()); },
                                    3000, "cell editor focused"));
                 // The user types 日 and Enter, with real keys.
                 EXPECT_TRUE(TypeCharacter(japanese)) << "a real key for the character";
                 wxUIActionSimulator().Char(WXK_RETURN);
                 SentinelKey();
                 WaitFor([&] { return ui->boxes.size() > before; }, 2000);
                 if ((ed = d->GetCellEditor())) ed->Cancel();
                 d->Session().Close(false);
                 d->EndModal(wxID_CANCEL);
             })});
             // Stack 3 of the first lesson holds the word list's three level-3 entries, as the
             // expected title shows.
             stackcmd::Edit(*Data().GetLessons().at(0)->GetStack(3));
             EXPECT_TRUE(modal2.AllDone(0));
             EXPECT_TRUE(shown);
             return BoxSince(before, "Edit");
         }},
        {"import: question before '?' is stored",
         [&] {
             // The program's language is switched to Japanese first, then a file with text code
             // page 1252 cannot hold is imported; No answers the question asked before "?" is
             // stored.
             ToJapanese();
             const std::string file = dir.File("nihon.txt");
             WriteFileBytes(file, japanese + "\tday\n");
             ui->fileAnswers = {FileDialogResult{true, {file}, 1}};  // Unicode (UTF-8)
             ui->answers = {ui::IdNo};
             const size_t before = ui->boxes.size();
             stackcmd::ImportFromFile(*Data().GetLessons().at(0)->GetStack(3));
             return BoxSince(before, "Import");
         }},
        {"import: Japanese text refused",
         [&] {
             ToJapanese();
             const std::string file = dir.File("nihon.euc");
             // An EDICT file in EUC-JP bytes, read with filter 4; the refusal box has the
             // filter-failure caption.
             WriteFileBytes(file, "\xC6\xFC [x] /day/\n");  // 日 in EUC-JP
             ui->fileAnswers = {FileDialogResult{true, {file}, 4}};  // EDICT (EUC-JP)
             const size_t before = ui->boxes.size();
             stackcmd::ImportFromFile(*Data().GetLessons().at(0)->GetStack(3));
             return BoxSince(before, kFilterFailedCaption);
         }},
        {"list import: source language message",
         [&] {
             const size_t before = ui->boxes.size();
             RunListImport(japanese, false);
             return BoxSince(before, "List Import Wizard");
         }},
        {"list import: source language question",
         [&] {
             const size_t before = ui->boxes.size();
             RunListImport(japanese, true);
             // Starts one box later, skipping the first box this run shows, so the search finds
             // the question rather than an earlier box.
             return BoxSince(before + 1, "Import");
         }},
        {"dictionary setup: language field",
         [&] {
             // Dictionary settings for slot 0 are written with the language as held bytes and the
             // count set to 1, so the dialog's Init loads them.
             CDictFileSettings settings;
             settings.title = "Dictionnaire";
             settings.textPath = dir.File("edict");
             settings.indexPath = dir.File("edict.jdx");
             settings.language = held;
             settings.active = 1;
             EXPECT_TRUE(WriteDictFileSettings(0, settings));
             profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
             CDictFilesDlg dlg(App().GetMainFrameWnd());
             dlg.Init();
             return Utf8(static_cast<wxTextCtrl*>(dlg.FindWindow(CDictFilesDlg::kLanguageId))->GetValue());
         }},
    };
    // The places run in order and share state: the program's language stays Japanese after the
    // import places switched it.
    for (const Place& place : places) {
        const std::string text = place.text();
        EXPECT_NE(text.find(shown), std::string::npos) << place.where << ": " << text;
    }
    // Clears the modified flag the steps above may have set on the document.
    Active()->Modify(false);
}

// A conversion declined in the file options stays declined through every
// later step: the texts keep their Shift-JIS bytes and the file says so
// (character set 128), whatever the language of the attribute now is.
namespace {

const char* const kNihon = "\x93\xFA\x96\x7B";   // 日本 in Shift-JIS
const char* const kMizu = "\x90\x85";            // 水 in Shift-JIS

// The step taken after the conversion is declined, before the file is checked.
enum class Then { EditAndSave, TabSwitchThenSave, LanguageChangeThenSave, SaveAndReopen, PropagateSaveAsReopen };

struct DeclinedCase {
    // Index 0 or 1; CaseName prints it one-based.
    int attribute;   // 0 or 1: the attribute given English in the file options
    Then then;
};

// Builds a case's name, for example {1, Then::SaveAndReopen} gives "Attribute2_SaveAndReopen". The
// names array follows the enum's order.
std::string CaseName(const ::testing::TestParamInfo<DeclinedCase>& info) {
    static const char* const names[] = {"EditAndSave", "TabSwitchThenSave", "LanguageChangeThenSave",
                                        "SaveAndReopen", "PropagateSaveAsReopen"};
    return "Attribute" + std::to_string(info.param.attribute + 1) + "_" + names[int(info.param.then)];
}

// Answers every language request with English and English's font info, so the Pick button changes
// the language without a real chooser dialog.
class PickEnglish : public ILanguageChooser {
public:
    bool Choose(FontSpec& font, std::string& name, void*) override {
        GetLanguageTools()->GetLanguageInfo("English", font);
        name = "English";
        return true;
    }
};

// A two-document setup for the declined-conversion cases, with helpers to find, activate and
// reopen a document by path.
class DeclinedConversion : public FileOptionsGui, public ::testing::WithParamInterface<DeclinedCase> {
protected:
    void WriteJapanese(const std::string& file) {
        // Two Japanese attributes and one lesson "Kanji" holding one level-3 entry with two
        // Shift-JIS texts and one ASCII text.
        gui::WriteDoc(file, {{"Japanese", "Japanese"}, {{"Kanji", {{3, {kNihon, kMizu, "Japan"}}}}}, true, {}});
    }
    // Finds an open document by path, or null if none has it; this also checks that a document was
    // closed.
    CMemoraDoc* At(const std::string& file) {
        for (CMemoraDoc* d : Documents())
            if (d->GetPathName() == file) return d;
        return nullptr;
    }
    // Activates the document's child frame and waits until the program's current language is
    // language, so later commands act on that document.
    void Activate(const std::string& file, const char* language) {
        CMemoraDoc* d = At(file);
        ASSERT_NE(d, nullptr) << file;
        auto* frame = dynamic_cast<wxMDIChildFrame*>(d->GetFirstView()->GetFrame());
        ASSERT_NE(frame, nullptr);
        frame->Activate();
        ASSERT_TRUE(WaitFor([&] { return GetLanguageTools()->GetCurrentLanguageName() == language; }))
            << language << ", is " << GetLanguageTools()->GetCurrentLanguageName();
        Pump(30);
    }
    // Opens the file in the running program: the verification sheet shows
    // (the language no longer gives the stored character set) and is
    // answered OK; the conversion offered after the read is declined.
    void Reopen(const std::string& file) {
        // The program's own verification sheet is installed for this read only; its OK accepts the
        // attributes as they are.
        ScopedInstall<IAttributeVerifier> sheet(MakeAttributeVerifierSheet());
        bool verified = false;
        gui::ModalSteps modal({gui::OnTitled("Opening document: Verify Attribute names and languages", [&](wxDialog* d) {
            verified = true;
            PressButton(d, wxID_OK);
        })});
        // Queued before the open, as the conversion question comes while the document is read.
        ui->answers = {ui::IdNo};
        ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(file));
        EXPECT_TRUE(modal.AllDone(0));
        // Waits until the document is listed, a box has shown and the queued No has been consumed.
        ASSERT_TRUE(WaitFor([&] { return At(file) && !ui->boxes.empty() && ui->answers.empty(); }, 3000))
            << testing::PrintToString(BoxTexts());
        Pump(30);
        EXPECT_TRUE(verified);
        EXPECT_EQ(ui->boxes.back().caption, "Confirm conversion");
        // Declining the conversion does not mark the reopened document as changed.
        EXPECT_FALSE(At(file)->IsModified());
    }
};

}  // namespace

// With one attribute of a Japanese document given English, the conversion is accepted but the
// losing characters are refused. Then one of five steps follows, and the saved file must keep the
// Shift-JIS bytes and character set 128 when dumped and reopened.
TEST_P(DeclinedConversion, TheSavedFileKeepsTheShiftJisBytesAndReopensAsTheyWere) {
    const DeclinedCase c = GetParam();
    path = dir.File("words.mrm");
    const std::string other = dir.File("other.mrm"), copy = dir.File("copy.mrm");
    // Installs PickEnglish and restores the previous chooser when the test ends, even if an
    // assertion returns early.
    struct Chooser {
        std::shared_ptr<ILanguageChooser> previous = InstallService<ILanguageChooser>(std::make_shared<PickEnglish>());
        ~Chooser() { InstallService<ILanguageChooser>(std::move(previous)); }
    } chooser;
    // Written once the program runs: the languages are defined then.
    ASSERT_TRUE(Start());
    WriteJapanese(path);
    WriteWordList(other);
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(other));
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    // The attribute under test starts with character set 128.
    ASSERT_EQ(At(path)->GetDocData()->GetAttributeCharset(c.attribute), 128);
    // Activating the other document and then words.mrm makes Japanese, words.mrm's language, the
    // current one.
    Activate(other, "English");
    Activate(path, "Japanese");

    // File Options: the attribute to English; Yes to the conversion, No to
    // the characters it would lose.
    WithSheet("Options of file 'words.mrm'", doccmd::id::FileOptions, [&](COptionsSheetDlg* dlg) {
        // Pick for the attribute under test gets English from PickEnglish.
        Click(Ctl<wxButton>(dlg->Page(optionspage::kGeneral), COptGeneralPageWnd::IdPick0 + c.attribute));
        ui->answers = {ui::IdYes, ui::IdNo};
        PressButton(dlg, wxID_OK);
    });
    ASSERT_EQ(At(path)->GetDocData()->GetAttributeLanguage(c.attribute), "English");
    // Both queued answers were consumed, so both questions were asked.
    ASSERT_TRUE(ui->answers.empty()) << testing::PrintToString(BoxTexts());

    // The file checked afterwards; only the Save As case changes it to the copy.
    std::string saved = path;
    switch (c.then) {
    case Then::EditAndSave: {
        bool edited = false;
        gui::ModalSteps modal({gui::OnTitled("Edit: Kanji, Level 3 [1 entries]", [&](wxDialog* w) {
            auto* d = dynamic_cast<CEditEntriesDlg*>(w);
            ASSERT_NE(d, nullptr);
            edited = true;
            Pump(50);
            // Saves from inside the Edit dialog, then closes it asking as its own close does;
            // Ctrl+S on the main window follows once it is gone.
            d->RunCommand(CEditEntriesDlg::kSave);   // Ctrl+S in the dialog
            Pump(50);
            d->AskAndClose();
        })});
        stackcmd::Edit(*At(path)->GetDocData()->GetLessons()[0]->GetStack(3));
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_TRUE(edited);
        Pump(50);
        Press(wxMOD_CONTROL, 'S');
        break;
    }
    case Then::TabSwitchThenSave:
        Activate(other, "English");
        Activate(path, "English");   // attribute 1's language
        Press(wxMOD_CONTROL, 'S');
        break;
    // The current language is switched to English and back to Japanese through the menu before
    // saving.
    case Then::LanguageChangeThenSave: {
        const int english = GetLanguageTools()->FindLanguageIndex("English");
        Choose(ids::LanguageFirst + english - 1);
        const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
        Choose(ids::LanguageFirst + japanese - 1);
        Press(wxMOD_CONTROL, 'S');
        break;
    }
    case Then::SaveAndReopen:
        Press(wxMOD_CONTROL, 'S');
        break;
    case Then::PropagateSaveAsReopen:
        // The conversion offered again for words.mrm: declined. The other
        // document's texts are all ASCII: they take the new character sets
        // without a question.
        ui->answers = {ui::IdNo};
        WithSheet("Set options for all open files", ids::PropagateFileOptions,
                  [&](COptionsSheetDlg* dlg) { PressButton(dlg, wxID_OK); });
        saved = copy;
        // Answers the Save As file dialog with the copy's path.
        ui->fileAnswers = {FileDialogResult{true, {copy}, 1}};
        ASSERT_TRUE(At(path)->SaveAs());
        break;
    }
    Pump(30);
    // Every queued answer was used, so each expected question came.
    EXPECT_TRUE(ui->answers.empty()) << testing::PrintToString(BoxTexts());
    ASSERT_NE(At(saved), nullptr);
    // After the save the saved document is not marked modified.
    EXPECT_FALSE(At(saved)->IsModified());

    // What the file holds, as the probe reads it.
    const ProbeRun dump = Probe("dump '" + saved + "'");
    ASSERT_EQ(dump.status, 0) << dump.out;
    const std::string english = c.attribute == 0 ? "attribute 1: name \"Entry\" language \"English\" charset 128"
                                                 : "attribute 2: name \"Reading\" language \"English\" charset 128";
    EXPECT_NE(dump.out.find(english), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"\xE6\x97\xA5\xE6\x9C\xAC\" \"\xE6\xB0\xB4\""), std::string::npos) << dump.out;   // 日本 水

    // Reopened in the program: the same bytes, the same character set.
    for (CMemoraDoc* d : Documents())
        if (d->GetPathName() == path || d->GetPathName() == saved) {
            // Cleared first so closing asks nothing; both words.mrm and the Save As copy are
            // closed.
            d->Modify(false);
            App().GetDocManager()->CloseDocument(d, true);
        }
    Pump(30);
    // The saved file is no longer open, so Reopen reads it afresh.
    ASSERT_EQ(At(saved), nullptr);
    // Cleared so Reopen's check of the last box sees only boxes from the reopening.
    ui->boxes.clear();
    Reopen(saved);
    CDocumentData& d = *At(saved)->GetDocData();
    // The reopened attribute keeps character set 128 while its language stays English.
    EXPECT_EQ(d.GetAttributeCharset(c.attribute), 128);
    // The windows are given the attribute's font: its code page reads the
    // texts as they are stored, whatever the language.
    EXPECT_EQ(CodePageOfFont(&d.GetAttributeFont(c.attribute)), 932);
    const CEntry* e = d.GetLessons()[0]->GetStack(3)->GetEntries()[0];
    // The texts hold the same bytes as written at the start.
    EXPECT_EQ(e->GetAttr1(), kNihon);
    EXPECT_EQ(e->GetAttr2(), kMizu);
}

// Ten cases: each of the two attributes with each of the five steps, named by CaseName.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, DeclinedConversion,
    ::testing::Values(DeclinedCase{0, Then::EditAndSave}, DeclinedCase{0, Then::TabSwitchThenSave},
                      DeclinedCase{0, Then::LanguageChangeThenSave}, DeclinedCase{0, Then::SaveAndReopen},
                      DeclinedCase{0, Then::PropagateSaveAsReopen}, DeclinedCase{1, Then::EditAndSave},
                      DeclinedCase{1, Then::TabSwitchThenSave}, DeclinedCase{1, Then::LanguageChangeThenSave},
                      DeclinedCase{1, Then::SaveAndReopen}, DeclinedCase{1, Then::PropagateSaveAsReopen}),
    CaseName);
