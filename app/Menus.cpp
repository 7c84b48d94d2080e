#include "app/Menus.h"

#include <map>

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/menu.h>

#include "app/AppCommands.h"
#include "app/Ids.h"
#include "app/ToolbarArt.h"

namespace {
const std::map<int, std::string>& Prompts() {
    static const std::map<int, std::string> p = {
        {ids::FileNew, "Create a new document\nNew"},
        {ids::FileOpen, "Open an existing document\nOpen"},
        {ids::FileClose, "Close the active document\nClose"},
        {ids::FileSave, "Save the active document\nSave"},
        {ids::FileSaveAs, "Save the active document with a new name\nSave As"},
        {ids::FilePrintSetup, "Change the printer and printing options\nPrint Setup"},
        {ids::AppExit, "Quit the application; prompts to save documents\nExit"},
        {ids::AppAbout, "Display program information, version number and copyright\nAbout"},
        {ids::HelpTopics, "General help topics"},
        {ids::HelpLanguageTools, "Japanese tool help"},
        {ids::HelpTutorials, "Tutorials"},
        {ids::OnlineArchive, "Open Memora online wordlist archive"},
        {ids::CheckForUpdate, "Connect to internet and check for new version of Memora"},
        {ids::Languages, "Set the display-font"},
        {ids::XpMenus, "User Office XP style menus on all Windows Versions"},
        {ids::Dictionary, "Open Dictionary dialog\nDictionary"},
        {ids::SelectKanji, "Open Kanji selection dialog\nSelectKanji"},
        {ids::Textpad, "Open Textpad\nTextpad"},
        {ids::DictSetup, "Location of the dictionary files"},
        {ids::ImportWizard, "Open List Import Wizard\nImport Wizard"},
        {ids::FindEntries, "Find entries in the current file\nFind entries"},
        {ids::PropagateFileOptions, "Set the options of the current file for all open files\nPropagate File Options"},
        {ids::BarFiles, "Show or hide the toolbar\nToggle ToolBar"},
        {ids::BarSelectedFile, "Show or hide the toolbar\nToggle ToolBar"},
        {ids::BarSelectedStack, "Show or hide the toolbar\nToggle ToolBar"},
        {ids::BarDict, "Show or hide the toolbar\nToggle ToolBar"},
        {ids::BarWordlists, "Show or hide the toolbar\nToggle ToolBar"},
        {ids::StatusBar, "Show or hide the status bar\nToggle StatusBar"},
        {ids::WindowCascade, "Arrange windows so they overlap\nCascade Windows"},
        {ids::WindowTile, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ids::WindowArrange, "Arrange icons at the bottom of the window\nArrange Icons"},
    };
    return p;
}

void Item(wxMenu* m, int id, const char* text, wxItemKind kind = wxITEM_NORMAL) {
    auto* item = new wxMenuItem(m, ids::WxId(id), wxString::FromUTF8(text),
                                wxString::FromUTF8(CommandStatusText(id)), kind);
    if (kind == wxITEM_NORMAL) {
        wxBitmap bmp = ToolImage(id);
        if (bmp.IsOk()) item->SetBitmap(bmp);
    }
    m->Append(item);
}

wxMenu* FilePopup(bool documents) {
    auto* m = new wxMenu;
    Item(m, ids::FileNew, "&New\tCtrl+N");
    Item(m, ids::FileOpen, "&Open...\tCtrl+O");
    if (documents) {
        Item(m, ids::FileClose, "&Close");
        Item(m, ids::FileSave, "&Save\tCtrl+S");
        Item(m, ids::FileSaveAs, "Save &As...");
    }
    m->AppendSeparator();
    Item(m, ids::FilePrintSetup, "P&rint Setup...");
    m->AppendSeparator();
    // The recent-file list replaces this grayed placeholder with its entries.
    Item(m, ids::FileMru1, "Recent File");
    m->Enable(ids::WxId(ids::FileMru1), false);
    m->AppendSeparator();
    Item(m, ids::AppExit, "E&xit");
    return m;
}

wxMenu* OptionsPopup(bool documents) {
    auto* m = new wxMenu;
    if (documents) {
        Item(m, ids::FileOptions, "&File Options...");
        Item(m, ids::PropagateFileOptions, "&Propagate File Options...");
        m->AppendSeparator();
    }
    Item(m, ids::XpMenus, "Office &XP menus", wxITEM_CHECK);
    Item(m, ids::FontOfLanguage, "Font of &current Language...");
    Item(m, ids::Languages, "&Languages...");
    m->AppendSeparator();
    // The defined languages follow the separator.
    RebuildLanguageItems(*m);
    return m;
}

wxMenu* ToolsPopup() {
    auto* m = new wxMenu;
    Item(m, ids::Learn, "&Learn\tF3");
    Item(m, ids::Test, "&Test\tF4");
    Item(m, ids::Match, "&Match\tF5");
    Item(m, ids::Edit, "&Edit\tF2");
    Item(m, ids::Shuffle, "&Shuffle");
    m->AppendSeparator();
    Item(m, ids::NewLesson, "New L&esson");
    Item(m, ids::RemoveLesson, "&Remove lesson");
    Item(m, ids::MoveLessonUp, "Move lesson &up");
    Item(m, ids::MoveLessonDown, "Move lesson &down");
    m->AppendSeparator();
    Item(m, ids::Cut, "&Cut\tCtrl+X");
    Item(m, ids::Copy, "Cop&y\tCtrl+C");
    Item(m, ids::Paste, "&Paste\tCtrl+V");
    m->AppendSeparator();
    Item(m, ids::ImportFromFile, "&Import from file...");
    Item(m, ids::ExportToFile, "E&xport to file...");
    Item(m, ids::FindEntries, "&Find entries...\tCtrl+F");
    auto* print = new wxMenu;
    Item(print, ids::PrintAsList, "as &list");
    Item(print, ids::PrintAsFlashcards, "as &flashcards");
    m->AppendSubMenu(print, "P&rint");
    return m;
}

wxMenu* WordlistsPopup(bool documents) {
    auto* m = new wxMenu;
    Item(m, ids::OnlineArchive, "&Online Wordlist Archive...");
    Item(m, ids::ImportWizard, "List Import &Wizard...");
    if (documents) Item(m, ids::AutoImport, "&AutoImport lesson(s)...");
    return m;
}

wxMenu* DictionariesPopup() {
    auto* m = new wxMenu;
    Item(m, ids::Dictionary, "&Dictionary");
    Item(m, ids::SelectKanji, "Select &Kanji");
    Item(m, ids::Textpad, "&Textpad");
    m->AppendSeparator();
    Item(m, ids::DictSetup, "&Setup...");
    return m;
}

wxMenu* WindowPopup() {
    auto* m = new wxMenu;
    auto* bars = new wxMenu;
    Item(bars, ids::BarFiles, "&Files", wxITEM_CHECK);
    Item(bars, ids::BarSelectedFile, "&Selected File", wxITEM_CHECK);
    Item(bars, ids::BarSelectedStack, "S&elected Stack", wxITEM_CHECK);
    Item(bars, ids::BarDict, "&Dictionaries", wxITEM_CHECK);
    Item(bars, ids::BarWordlists, "Wordlists", wxITEM_CHECK);
    m->AppendSubMenu(bars, "T&oolbars...");
    Item(m, ids::StatusBar, "&Status Bar", wxITEM_CHECK);
    m->AppendSeparator();
    Item(m, ids::WindowCascade, "&Cascade");
    Item(m, ids::WindowTile, "&Tile");
    Item(m, ids::WindowArrange, "&Arrange Icons");
    return m;
}

wxMenu* HelpPopup() {
    auto* m = new wxMenu;
    Item(m, ids::AppAbout, "&About");
    Item(m, ids::HelpTopics, "&Memora topics...");
    Item(m, ids::HelpLanguageTools, "&Language Tools topics...");
    Item(m, ids::HelpTutorials, "&Tutorials...");
    m->AppendSeparator();
    Item(m, ids::CheckForUpdate, "&Check for update...");
    return m;
}
}  // namespace

std::string CommandPrompt(int id) {
    // The document commands carry their prompts in their own table.
    if (const doccmd::CommandSpec* c = doccmd::FindCommand(id); c && c->prompt && *c->prompt) return c->prompt;
    auto it = Prompts().find(id);
    return it == Prompts().end() ? std::string() : it->second;
}

std::string CommandStatusText(int id) {
    std::string p = CommandPrompt(id);
    return p.substr(0, p.find('\n'));
}

std::string CommandToolTip(int id) {
    std::string p = CommandPrompt(id);
    size_t nl = p.find('\n');
    return nl == std::string::npos ? std::string() : p.substr(nl + 1);
}

wxMenuBar* BuildMenuBar(int menuId, bool withDictionaries) {
    bool documents = menuId != ids::kMainMenu;
    auto* bar = new wxMenuBar;
    bar->Append(FilePopup(documents), "&File");
    bar->Append(OptionsPopup(documents), "&Options");
    if (documents) bar->Append(ToolsPopup(), "&Tools");
    bar->Append(WordlistsPopup(documents), "Word&lists");
    // The document menus always keep the dictionary tools.
    if (withDictionaries || documents) bar->Append(DictionariesPopup(), "&Dictionaries");
    bar->Append(WindowPopup(), "&Window");
    bar->Append(HelpPopup(), "&Help");
    return bar;
}

wxMenu* FileMenuOf(wxMenuBar* bar) { return bar && bar->GetMenuCount() ? bar->GetMenu(0) : nullptr; }

const std::vector<AccelEntry>& MainAccelerators() {
    static const std::vector<AccelEntry> table = {
        {wxACCEL_CTRL, 'N', ids::FileNew},
        {wxACCEL_CTRL, 'O', ids::FileOpen},
        {wxACCEL_CTRL, 'S', ids::FileSave},
        {wxACCEL_NORMAL, WXK_F1, ids::HelpIndex},
        {wxACCEL_CTRL, 'C', ids::Copy},
        {wxACCEL_CTRL, WXK_INSERT, ids::Copy},
        {wxACCEL_CTRL, 'X', ids::Cut},
        {wxACCEL_SHIFT, WXK_DELETE, ids::Cut},
        {wxACCEL_CTRL, 'V', ids::Paste},
        {wxACCEL_SHIFT, WXK_INSERT, ids::Paste},
        {wxACCEL_NORMAL, WXK_INSERT, ids::NewLesson},
        {wxACCEL_CTRL, 'F', ids::FindEntries},
        {wxACCEL_NORMAL, WXK_F2, ids::Edit},
        {wxACCEL_NORMAL, WXK_F3, ids::Learn},
        {wxACCEL_SHIFT, WXK_F3, ids::Learn},
        {wxACCEL_NORMAL, WXK_F4, ids::Test},
        {wxACCEL_SHIFT, WXK_F4, ids::Test},
        {wxACCEL_NORMAL, WXK_F5, ids::Match},
        {wxACCEL_SHIFT, WXK_F5, ids::Match},
        {wxACCEL_NORMAL, WXK_F6, ids::Dictionary},
        {wxACCEL_NORMAL, WXK_F7, ids::SelectKanji},
        {wxACCEL_NORMAL, WXK_F9, ids::Textpad},
    };
    return table;
}

wxAcceleratorTable MakeMainAcceleratorTable() {
    std::vector<wxAcceleratorEntry> entries;
    for (auto& a : MainAccelerators()) entries.emplace_back(a.flags, a.key, ids::WxId(a.command));
    return wxAcceleratorTable(int(entries.size()), entries.data());
}

wxMenu* BuildTrayMenu() {
    auto* m = new wxMenu;
    Item(m, ids::PasteToKanjiSelection, "Paste -> &Select Kanji");
    Item(m, ids::PasteToKanjiInfo, "Paste -> &Info");
    Item(m, ids::PasteToDictionary, "Paste -> &Dictionary");
    m->AppendSeparator();
    Item(m, ids::AppExit, "E&xit");
    return m;
}

int TrayMenuDefaultPosition() { return 2; }
