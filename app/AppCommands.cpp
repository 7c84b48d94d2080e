/*
 * Routes the application-level menu commands of the main window. BindApplicationCommands registers
 * Run and Update for the Application family and the List Import Wizard for the Wordlists family.
 * Run dispatches each id to a service: printing, shell, help, language tools or the app's menu
 * mode. Update sets check and enable states, and rebuilds the language items of the Options popup
 * as it opens. A language change flows through RefreshAfterLanguageChange, which remakes each
 * document's fonts, reinstalls the tool-window manager and rebuilds every menu bar's language
 * items.
 */
#include "app/AppCommands.h"

#include <wx/docview.h>
#include <wx/menu.h>

#include "app/AboutDlg.h"
#include "app/ChildFrame.h"
#include "app/AppServices.h"
#include "app/DocManager.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraApp.h"
#include "app/MemoraDoc.h"
#include "dict/FarEastLanguageTools.h"
#include "editing/gui/ImportWizard.h"
#include "lang/LanguageTools.h"
#include "lang/SelectLanguageModel.h"
#include "platform/gui/WxMenuText.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/DocumentData.h"
#include "platform/FontDialog.h"
#include "platform/Help.h"
#include "platform/Print.h"
#include "platform/Product.h"
#include "platform/Shell.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The List Import Wizard's view of the program: the main window's active
// document, File New, the changed notice and the main window to the front.
class ShellImportWizardHost : public IImportWizardHost {
public:
    explicit ShellImportWizardHost(CMainFrame& frame) : frame_(frame) {}
    CDocumentData* ActiveDocument() override {
        CMemoraDoc* doc = frame_.GetActiveDocument();
        return doc ? doc->GetDocData() : nullptr;
    }
    // Returns null when the app or its document manager is missing, or when NewDocument yields no
    // document.
    CDocumentData* NewDocument() override {
        auto* app = CMemoraApp::Get();
        if (!app || !app->GetDocManager()) return nullptr;
        CMemoraDoc* doc = app->GetDocManager()->NewDocument();
        return doc ? doc->GetDocData() : nullptr;
    }
    void DocumentChanged() override {
        // Only an active child that is a CChildFrame gets the notice; with no active child nothing
        // happens.
        if (auto* child = dynamic_cast<CChildFrame*>(frame_.GetActiveChild())) child->OnDocumentChanged();
    }
    void BringProgramForward() override {
        frame_.Iconize(true);
        frame_.Iconize(false);
        frame_.Raise();
    }

private:
    CMainFrame& frame_;
};

std::string VersionText() {
    auto* app = CMemoraApp::Get();
    return app ? app->GetVersionString() : std::string(MEMORA_VERSION) + " (Dictionary edition)";
}

// When the current language is not found (index -1), the dialog starts from the general font with
// keyboard 0 and script 101, and no language record is written.
void ChooseFontOfCurrentLanguage() {
    LanguageToolsRef tools = GetLanguageTools();
    const std::string name = tools->GetCurrentLanguageName();
    const int number = tools->FindLanguageIndex(name);
    FontSpec font = tools->GetGeneralFont();
    int keyboard = 0;
    unsigned script = 101;
    if (number >= 0) {
        std::string stored;
        tools->ReadLanguage(number, stored, font, keyboard, script);
    }
    // A cancelled dialog changes nothing and triggers no refresh.
    if (!GetService<IFontDialog>().ChooseFont(font, 6, 16)) return;
    // A Unicode language keeps its 8-bit script.
    if (number >= 0) tools->WriteLanguage(number, name, font, keyboard, ScriptAfterFontChoice(font, script));
    // The general font is set even when no language matched.
    tools->SetGeneralFont(font);
    CreateJapaneseLanguageTools();
    RefreshAfterLanguageChange();
}

void Run(CMainFrame& frame, int id) {
    switch (id) {
    case ids::FilePrintSetup: GetService<IPrintBackend>().PrinterSetup(); return;
    case ids::AppAbout: {
        CAboutDlg about(&frame, VersionText());
        about.ShowModal();
        return;
    }
    case ids::HelpTopics:
    case ids::HelpIndex: OpenHelpTopic(helptopic::kContents); return;
    case ids::HelpLanguageTools: OpenHelpTopic(helptopic::kLanguageTools); return;
    case ids::HelpTutorials: OpenHelpTopic(helptopic::kTutorials); return;
    case ids::OnlineArchive: GetService<IShell>().OpenUrl(GetWordlistArchivePage()); return;
    case ids::CheckForUpdate: GetService<IShell>().OpenUrl(GetUpdateCheckPage() + VersionText()); return;
    case ids::Languages: {
        std::string name;
        if (GetLanguageTools()->EditLanguages(name, 1, nullptr)) RefreshAfterLanguageChange();
        UpdateLanguageMenus();  // languages may have been added or removed
        return;
    }
    case ids::FontOfLanguage: ChooseFontOfCurrentLanguage(); return;
    case ids::XpMenus: {
        auto* app = CMemoraApp::Get();
        // Toggles between mode 1 and mode 0; any value other than 1 becomes 1.
        if (app) app->SetMenuMode(app->GetMenuMode() == 1 ? 0 : 1);
        return;
    }
    case ids::PropagateFileOptions: frame.PropagateFileOptions(); return;
    default: break;
    }
    // Item ids map to 1-based language numbers: LanguageFirst is language 1, and LanguageFirst + 2
    // is language 3.
    if (id >= ids::LanguageFirst && id <= ids::LanguageLast) {
        if (GetLanguageTools()->SelectLanguage(id - ids::LanguageFirst + 1)) RefreshAfterLanguageChange();
    }
}

void Update(CMainFrame& frame, int id, wxUpdateUIEvent& event) {
    if (id == ids::XpMenus) {
        auto* app = CMemoraApp::Get();
        event.Check(app && app->GetMenuMode() == 1);
        return;
    }
    if (id == ids::PropagateFileOptions) {
        event.Enable(frame.CanPropagateFileOptions());
        return;
    }
    if (id == ids::Languages) {
        // The language items follow the settings each time the popup opens.
        if (auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu)) RebuildLanguageItems(*menu);
        event.Enable(true);
        return;
    }
    if (id >= ids::LanguageFirst && id <= ids::LanguageLast) {
        LanguageToolsRef tools = GetLanguageTools();
        event.Enable(true);
        // Items are matched by name, so each item whose name equals the current language's name is
        // checked.
        event.Check(tools->GetLanguageName(id - ids::LanguageFirst + 1) == tools->GetCurrentLanguageName());
        return;
    }
    // Every other id of the family stays enabled.
    event.Enable(true);
}
}  // namespace

// Whether an item's label shows the label: the same, or its start cut to
// fit the screen (FitMenuItemLabel).
static bool ShowsLabel(const wxString& shown, const wxString& label) {
    // For example, the label "Japanese (Kanji)" shown as "Japanese (Ka…" passes: 13 characters is
    // not more than 16, and the label starts with "Japanese (Ka".
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    if (shown == label) return true;
    return shown.EndsWith(ellipsis) && shown.length() <= label.length() &&
           label.StartsWith(shown.Left(shown.length() - ellipsis.length()));
}

// Existing language items are compared with the wanted ones in order, by id and by label. Any
// difference, including a reordering, rebuilds them all at the end of the popup.
void RebuildLanguageItems(wxMenu& options) {
    // Items that are already right stay: changing a popup that is opening
    // upsets its size.
    std::vector<LanguageMenuItem> wanted = GetLanguageTools()->BuildLanguageMenu();
    struct Present {
        int id;
        wxString label;
    };
    std::vector<Present> present;
    for (wxMenuItem* item : options.GetMenuItems()) {
        int id = ids::CommandOf(item->GetId());
        if (id >= ids::LanguageFirst && id <= ids::LanguageLast) present.push_back({id, item->GetItemLabel()});
    }
    // The names are held in the ANSI code page.
    bool same = present.size() == wanted.size();
    for (size_t i = 0; same && i < wanted.size(); ++i)
        same = present[i].id == wanted[i].id && ShowsLabel(present[i].label, NameAsLabel(NameToWx(wanted[i].text)));
    if (same) return;
    // Removes by id across the whole range, so items for languages that no longer exist go as
    // well.
    for (int id = ids::LanguageFirst; id <= ids::LanguageLast; ++id)
        if (wxMenuItem* item = options.FindChildItem(ids::WxId(id))) options.Destroy(item);
    // Labels are cut to this width, which is why ShowsLabel accepts shortened labels.
    const int widest = MenuTextWidthLimit(GetMainFrame());
    for (const LanguageMenuItem& item : wanted) {
        const wxString label = NameAsLabel(NameToWx(item.text));
        FitMenuItemLabel(options.AppendCheckItem(ids::WxId(item.id), label), widest);
    }
}

// Without a main frame, nothing is rebuilt, not even the document frames' bars. A bar without an
// "&Options" menu is skipped.
void UpdateLanguageMenus() {
    auto rebuild = [](wxMenuBar* bar) {
        if (!bar) return;
        int options = bar->FindMenu("&Options");
        if (options != wxNOT_FOUND) RebuildLanguageItems(*bar->GetMenu(options));
    };
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    rebuild(frame->GetMenuBar());
    auto* app = CMemoraApp::Get();
    if (!app || !app->GetDocManager()) return;
    // A frame reached through several views is visited again, but the unchanged-items check in
    // RebuildLanguageItems makes the repeat a no-op.
    for (auto* node = app->GetDocManager()->GetDocuments().GetFirst(); node; node = node->GetNext()) {
        auto* doc = static_cast<wxDocument*>(node->GetData());
        for (auto* v = doc->GetViews().GetFirst(); v; v = v->GetNext())
            if (auto* f = dynamic_cast<wxFrame*>(static_cast<wxView*>(v->GetData())->GetFrame()))
                rebuild(f->GetMenuBar());
    }
}

void RefreshAfterLanguageChange() {
    auto* app = CMemoraApp::Get();
    if (app && app->GetDocManager()) {
        for (auto* node = app->GetDocManager()->GetDocuments().GetFirst(); node; node = node->GetNext()) {
            auto* doc = dynamic_cast<CMemoraDoc*>(static_cast<wxDocument*>(node->GetData()));
            if (!doc || !doc->GetDocData()) continue;
            // Fonts are remade before UpdateAllViews so that the views redraw with them. Documents
            // that are not CMemoraDoc, or that have no data, are skipped.
            doc->GetDocData()->CreateAttributeFonts();
            doc->UpdateAllViews();
        }
    }
    // The tool-window manager is reinstalled before the menus are rebuilt.
    InstallToolWindowManager();
    UpdateLanguageMenus();
}

void BindApplicationCommands(CMainFrame& frame) {
    // Both handlers capture the frame by reference. The Wordlists handler's first function claims
    // only the ImportWizard id, while the Application handler passes none there.
    frame.AddCommandHandler(cmd::Family::Application,
                            {nullptr, [&frame](int id) { Run(frame, id); },
                             [&frame](int id, wxUpdateUIEvent& e) { Update(frame, id, e); }});
    frame.AddCommandHandler(cmd::Family::Wordlists, {[](int id) { return id == ids::ImportWizard; },
                                                     [&frame](int) {
                                                         ShellImportWizardHost host(frame);
                                                         RunImportWizard(host);
                                                     },
                                                     nullptr});
}
