// The application commands of the menus (Print Setup, About, help, web
// pages, languages and the font of the current language) in the running
// shell, with the desktop (shell, font dialog, printer) answered by doubles.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <wx/image.h>
#include <wx/statbmp.h>

#include "app/AboutDlg.h"
#include "app/AppCommands.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/Menus.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/Help.h"
#include "platform/Print.h"
#include "platform/gui/WxDesktop.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/support/RecordingDesktop.h"

namespace {
// A printer double: PrinterSetup only counts its calls, and Print records each job's name and
// answers Cancelled with zero, never calling the job's callback, so nothing is drawn. Tests
// compare `setups` and `jobs`.
class CountingPrinter : public IPrintBackend {
public:
    int setups = 0;
    std::vector<std::string> jobs;
    Outcome Print(const std::string& name, const std::function<PrintStatus(IPrintJob&)>&) override {
        jobs.push_back(name);
        return {PrintStatus::Cancelled, 0};
    }
    void PrinterSetup() override { ++setups; }
};

// Answers the Select Language dialog with a language of the settings.
class PickLanguage : public ILanguageChooser {
public:
    explicit PickLanguage(std::string name) : name_(std::move(name)) {}
    // Each call is counted in `asked`. An empty name stands for Cancel and leaves font and name as
    // they were. Otherwise the font is filled from that language's record in the language tools,
    // and the name is set to it.
    bool Choose(FontSpec& font, std::string& name, void*) override {
        ++asked;
        if (name_.empty()) return false;
        GetLanguageTools()->GetLanguageInfo(name_, font);
        name = name_;
        return true;
    }
    int asked = 0;

private:
    std::string name_;
};

// Members are built in declaration order, so each shared double exists before the ScopedInstall
// that takes it. All of them are in their slots before a test body calls Start(). They are
// destroyed in reverse order, so the slots are released first.
class AppCommands : public ShellTest {
protected:
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::shared_ptr<ScriptedFontDialog> fonts = std::make_shared<ScriptedFontDialog>();
    std::shared_ptr<CountingPrinter> printer = std::make_shared<CountingPrinter>();
    // Installed before start-up: the shell keeps them.
    ScopedInstall<IShell> shellSlot{shell};
    ScopedInstall<IFontDialog> fontSlot{fonts};
    ScopedInstall<IPrintBackend> printerSlot{printer};

    CMainFrame& Frame() { return *App().GetMainFrameWnd(); }
    // Run builds a menu event for the command with the main frame as its object and hands it to
    // the frame's event handler, so no menu needs to be opened.
    void Run(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(&Frame());
        Frame().GetEventHandler()->ProcessEvent(e);
    }
    // The state of a menu item as the menu's update asks for it.
    struct State { bool enabled, checked; };
    // Update asks the frame's handlers for the item's state with an update event. A state no
    // handler set counts as enabled, but checked needs a check that was both set and true.
    // Example: with no handler for the id the result is {true, false}.
    State Update(int command, wxMenu& menu) {
        wxUpdateUIEvent e(ids::WxId(command));
        e.SetEventObject(&menu);
        Frame().GetEventHandler()->ProcessEvent(e);
        return {e.GetSetEnabled() ? e.GetEnabled() : true, e.GetSetChecked() && e.GetChecked()};
    }
    // The popup is found by its title with the mnemonic, as the menu bar was built.
    wxMenu* OptionsMenu() { return Frame().GetMenuBar()->GetMenu(Frame().GetMenuBar()->FindMenu("&Options")); }
    // Only items whose command lies in LanguageFirst..LanguageLast are kept, in menu order, so
    // separators and the other Options items drop out. GetItemLabelText gives the labels without
    // mnemonic and accelerator.
    std::vector<std::string> LanguageItems(wxMenu& menu) {
        std::vector<std::string> out;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            int id = ids::CommandOf(item->GetId());
            if (id >= ids::LanguageFirst && id <= ids::LanguageLast) out.push_back(Utf8(item->GetItemLabelText()));
        }
        return out;
    }
};
}  // namespace

// An empty wxMenu is enough here: the state comes from the frame's handlers, not from any item of
// a real menu.
TEST_F(AppCommands, EveryCommandOfThisPartIsEnabledInTheMenus) {
    ASSERT_TRUE(Start());
    wxMenu menu;
    for (int id : {ids::FilePrintSetup, ids::AppAbout, ids::HelpTopics, ids::HelpLanguageTools, ids::HelpTutorials,
                   ids::OnlineArchive, ids::CheckForUpdate, ids::Languages, ids::FontOfLanguage, ids::XpMenus})
        EXPECT_TRUE(Update(id, menu).enabled) << id;
    // F1 is the help contents.
    bool f1 = false;
    // Every accelerator is scanned; one entry that pairs F1 with HelpIndex sets the flag.
    for (auto& a : MainAccelerators()) f1 |= a.key == WXK_F1 && a.command == ids::HelpIndex;
    EXPECT_TRUE(f1);
}

TEST_F(AppCommands, HelpCommandsOpenTheirPagesInTheBrowser) {
    ASSERT_TRUE(Start());
    struct Row { int command; const char* page; } rows[] = {
        {ids::HelpTopics, "index.html"},
        {ids::HelpIndex, "index.html"},
        {ids::HelpLanguageTools, "General/Glyphoscope.htm"},
        {ids::HelpTutorials, "Tutorials/mraTutorials.htm"},
    };
    // Each command must open exactly one address, the file URL of its page under HelpFolder(), and
    // that page must exist on disk. Clearing `opened` first keeps the rows apart.
    for (const Row& r : rows) {
        shell->opened.clear();
        Run(r.command);
        ASSERT_EQ(shell->opened.size(), 1u) << r.command;
        EXPECT_EQ(shell->opened[0], FileUrl(HelpFolder() + "/" + r.page));
        EXPECT_TRUE(FileExists(HelpFolder() + "/" + r.page)) << r.page;
    }
    // A folder without the pages: nothing opens, nothing is said.
    shell->opened.clear();
    // The variable names the temp dir, which holds no pages. It is unset before the checks so
    // later commands and tests do not see it.
    setenv("MEMORA_HELP_DIR", dir.Path().c_str(), 1);
    Run(ids::HelpTopics);
    Run(ids::HelpLanguageTools);
    unsetenv("MEMORA_HELP_DIR");
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_TRUE(ui->boxes.empty());
}

// Text already percent-encoded (the %20 of the file row) and a mailto address pass unchanged.
// Space, double quote, angle brackets and newline are encoded, e.g. " " to %20, '"' to %22, '<' to
// %3C, '>' to %3E, newline to %0A.
TEST(DesktopShell, AddressesReachTheDesktopPercentEncodedWhereTheyMustBe) {
    struct Row { const char* in; const char* out; } rows[] = {
        {"https://memora.example.org/update?0.1.0 (Dictionary edition)",
         "https://memora.example.org/update?0.1.0%20(Dictionary%20edition)"},
        {"mailto:a@example.org", "mailto:a@example.org"},
        {"file:///tmp/a%20b/index.html", "file:///tmp/a%20b/index.html"},
        {"https://x.example/\"<b>\n", "https://x.example/%22%3Cb%3E%0A"},
    };
    for (const Row& r : rows) EXPECT_EQ(WxShell::Normalize(r.in), r.out);
}

// The first two commands use the built-in addresses; the values written to the profile change the
// last two, so the settings are read at each command. The update address gets the version string
// appended, and the recorded address holds it with its space unencoded.
TEST_F(AppCommands, WebPagesAreSettingsOfTheInstallation) {
    ASSERT_TRUE(Start());
    const std::string version = App().GetVersionString();
    EXPECT_EQ(version, std::string(MEMORA_VERSION) + " (Dictionary edition)");
    Run(ids::OnlineArchive);
    Run(ids::CheckForUpdate);
    profile->WriteString("Options", "WordlistArchive", "https://lists.example.net/");
    profile->WriteString("Options", "UpdateCheck", "https://example.net/check?v=");
    Run(ids::OnlineArchive);
    Run(ids::CheckForUpdate);
    EXPECT_EQ(shell->opened, (std::vector<std::string>{
                                 "https://memora.example.org/wordlists/",
                                 "https://memora.example.org/update?" + version,
                                 "https://lists.example.net/",
                                 "https://example.net/check?v=" + version,
                             }));
}

// ContactMail is written before the dialog opens, so the mail link's label is that address and its
// URL adds the mailto: prefix.
TEST_F(AppCommands, AboutShowsTheVersionAndOpensItsLinksThroughTheShell) {
    ASSERT_TRUE(Start());
    profile->WriteString("Options", "ContactMail", "team@example.net");
    std::string version, web, mail, mailLabel;
    bool shown = false;
    // The step runs while the dialog is modal: it copies the dialog's values into locals, sends
    // one click to the web link, then ends the dialog with OK so that Run returns.
    gui::ModalSteps modal({gui::OnTitled("About Memora", [&](wxDialog* d) {
        shown = true;
        auto* about = dynamic_cast<CAboutDlg*>(d);
        ASSERT_NE(about, nullptr);
        version = Utf8(about->VersionLine()->GetLabel());
        web = Utf8(about->WebLink()->GetURL());
        mail = Utf8(about->MailLink()->GetURL());
        mailLabel = Utf8(about->MailLink()->GetLabel());
        EXPECT_EQ(about->FindWindow(CAboutDlg::kPicture) != nullptr, true);
        // The background is the colour of the picture's pixel (2, 2): its card.
        auto* picture = dynamic_cast<wxStaticBitmap*>(about->FindWindow(CAboutDlg::kPicture));
        ASSERT_NE(picture, nullptr);
        const wxImage image = picture->GetBitmap().ConvertToImage();
        const wxColour corner(image.GetRed(2, 2), image.GetGreen(2, 2), image.GetBlue(2, 2));
        EXPECT_EQ(about->GetBkColor(), corner);
        EXPECT_EQ(about->GetBackgroundColour(), corner);
        // A pixel at x 12 on the middle row must have the same colour, so the card's colour is
        // checked away from the corner too.
        const int y = image.GetHeight() / 2;
        EXPECT_EQ(corner, wxColour(image.GetRed(12, y), image.GetGreen(12, y), image.GetBlue(12, y)));
        // A click on the web link.
        wxHyperlinkEvent click(about->WebLink(), CAboutDlg::kWebLink, about->WebLink()->GetURL());
        about->WebLink()->GetEventHandler()->ProcessEvent(click);
        d->EndModal(wxID_OK);
    })});
    Run(ids::AppAbout);
    // With a wait of 0 the step must already be done, since the modal dialog ran inside Run.
    EXPECT_TRUE(modal.AllDone(0));
    ASSERT_TRUE(shown);
    EXPECT_EQ(version, "Version " + App().GetVersionString());
    EXPECT_EQ(web, "https://memora.example.org/");
    EXPECT_EQ(mail, "mailto:team@example.net");
    EXPECT_EQ(mailLabel, "team@example.net");
    // Only the clicked web link reaches the shell; the mail link is read, never clicked.
    EXPECT_EQ(shell->opened, (std::vector<std::string>{"https://memora.example.org/"}));
}

// The document path is passed to Start so an active document with a lesson exists for the stack
// print commands.
TEST_F(AppCommands, PrintSetupAndThePrintCommandsReachThePrinter) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    Run(ids::FilePrintSetup);
    EXPECT_EQ(printer->setups, 1);
    // The stack print commands go through the program's printing host.
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(1);
    // The entry gets text so the stack holds something to print. Clearing every selection and then
    // selecting the stack's button makes that stack the one the two print commands act on.
    auto* e = new CEntry(stack, 0, 0);
    e->SetAttr1("word");
    stack->InsertEntry(e, true);
    CSelectable::DeselectAll();
    stack->GetButton().Select();
    Run(ids::PrintAsList);
    Run(ids::PrintAsFlashcards);
    CSelectable::DeselectAll();
    // Each print command makes one job, and both carry the same name; the setup was counted once.
    EXPECT_EQ(printer->jobs, (std::vector<std::string>{"Memora!", "Memora!"}));
    EXPECT_TRUE(ui->boxes.empty());  // cancelled in the dialog: nothing said
}

TEST_F(AppCommands, TheLanguageItemsFollowTheSettingsAndCheckTheCurrentOne) {
    ASSERT_TRUE(Start());
    wxMenu* options = OptionsMenu();
    ASSERT_NE(options, nullptr);
    // The menu bar is built with the items, so the popup opens at its size.
    std::vector<std::string> items = LanguageItems(*options);
    EXPECT_FALSE(items.empty());
    // An update of the Languages item must give the same items when the settings are unchanged.
    Update(ids::Languages, *options);
    EXPECT_EQ(LanguageItems(*options), items);
    LanguageToolsRef tools = GetLanguageTools();
    ASSERT_EQ(int(items.size()), tools->GetLanguageCount());
    // Language numbers start at 1 and their ids at LanguageFirst, so language n is item
    // LanguageFirst + n - 1 and items[n - 1]. Only the current language's item may be checked.
    for (int n = 1; n <= tools->GetLanguageCount(); ++n) {
        EXPECT_EQ(items[n - 1], tools->GetLanguageName(n));
        EXPECT_EQ(Update(ids::LanguageFirst + n - 1, *options).checked,
                  tools->GetLanguageName(n) == tools->GetCurrentLanguageName())
            << n;
    }
    // A language added to the settings shows the next time the popup opens;
    // updating twice keeps one item per language.
    int count = tools->GetLanguageCount();
    // The record numbered count + 1 is written first and the count raised after, so the settings
    // then hold one more language.
    tools->WriteLanguage(count + 1, "Esperanto", tools->GetWesternFont(), 0, 0);
    tools->SetLanguageCount(count + 1);
    Update(ids::Languages, *options);
    Update(ids::Languages, *options);
    items = LanguageItems(*options);
    ASSERT_EQ(int(items.size()), count + 1);
    EXPECT_EQ(items.back(), "Esperanto");
    // The items come after the popup's last separator.
    size_t sep = 0, first = 0;
    for (size_t i = 0; i < options->GetMenuItemCount(); ++i) {
        wxMenuItem* it = options->FindItemByPosition(i);
        if (it->IsSeparator()) sep = i;
        if (ids::CommandOf(it->GetId()) == ids::LanguageFirst) first = i;
    }
    EXPECT_EQ(first, sep + 1);
}

TEST_F(AppCommands, ChoosingALanguageMakesItCurrentAndRenewsTheToolWindows) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    LanguageToolsRef tools = GetLanguageTools();
    // A number of 0 or less is taken as not found.
    int korean = tools->FindLanguageIndex("Korean");
    ASSERT_GT(korean, 0);
    CToolWindowManager* before = GetToolWindowManager().get();
    // The raw pointer `before` is only compared, never used, because the manager it names is to be
    // replaced. The reference to the language tools is dropped before the change.
    tools.reset();
    Run(ids::LanguageFirst + korean - 1);
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Korean");
    EXPECT_NE(GetToolWindowManager().get(), before);
    wxMenu* options = OptionsMenu();
    Update(ids::Languages, *options);
    EXPECT_TRUE(Update(ids::LanguageFirst + korean - 1, *options).checked);
    // Choosing the current one again changes nothing.
    CToolWindowManager* after = GetToolWindowManager().get();
    Run(ids::LanguageFirst + korean - 1);
    EXPECT_EQ(GetToolWindowManager().get(), after);

    // "&Languages...": the chosen language becomes current; cancel keeps it.
    auto previous = InstallService<ILanguageChooser>(std::make_shared<PickLanguage>("Japanese"));
    Run(ids::Languages);
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    // An empty name makes the double answer false, the cancel case: the current language and the
    // tool window manager stay as they were.
    InstallService<ILanguageChooser>(std::make_shared<PickLanguage>(""));
    after = GetToolWindowManager().get();
    Run(ids::Languages);
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    EXPECT_EQ(GetToolWindowManager().get(), after);
    InstallService<ILanguageChooser>(std::move(previous));
}

// Japanese is made current first, so the font command works on a known record.
TEST_F(AppCommands, FontOfTheCurrentLanguageIsStoredInItsRecordAndBecomesTheGeneralFont) {
    ASSERT_TRUE(Start());
    Run(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
    LanguageToolsRef tools = GetLanguageTools();
    const std::string name = tools->GetCurrentLanguageName();
    ASSERT_EQ(name, "Japanese");
    const int number = tools->FindLanguageIndex(name);
    ASSERT_GT(number, 0);
    std::string stored;
    FontSpec before;
    int keyboard = 0;
    // The record as stored before any dialog, compared with the font the dialog is shown and with
    // the record after Cancel.
    tools->ReadLanguage(number, stored, before, keyboard);
    tools.reset();

    // Cancel changes nothing.
    Run(ids::FontOfLanguage);
    // The font double records each font it was shown and the point range it was given. Until
    // `answer` is set it answers as Cancel.
    ASSERT_EQ(fonts->shown.size(), 1u);
    EXPECT_EQ(fonts->shown[0], before);
    EXPECT_EQ(fonts->minPoints, 6);
    EXPECT_EQ(fonts->maxPoints, 16);
    FontSpec unchanged;
    GetLanguageTools()->ReadLanguage(number, stored, unchanged, keyboard);
    EXPECT_EQ(unchanged, before);

    fonts->answer = true;
    fonts->choice.face = "DejaVu Serif";
    fonts->choice.heightTenths = 120;
    fonts->choice.weight = 700;
    Run(ids::FontOfLanguage);
    FontSpec after;
    unsigned ansi = 0;
    // This overload also reads the record's ansi value, which must come out as 101 after the
    // choice.
    GetLanguageTools()->ReadLanguage(number, stored, after, keyboard, ansi);
    EXPECT_EQ(after.face, "DejaVu Serif");
    EXPECT_EQ(after.heightTenths, 120);
    EXPECT_EQ(after.weight, 700);
    EXPECT_EQ(after.charset, before.charset);  // the script stays the language's
    EXPECT_EQ(ansi, 101u);
    // The chosen face becomes the general font as well, and the current language does not change.
    EXPECT_EQ(GetLanguageTools()->GetGeneralFont().face, "DejaVu Serif");
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), name);
}
