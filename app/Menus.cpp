/*
 * Builds the menu bars of the main and document windows, the tray menu and the main window's key
 * table. Every item comes from Item, which takes its text, status prompt and check kind from the
 * command table, so the popups only fix order and separators. BuildMenuBar picks which popups and
 * items appear from the menu id and the dictionary switch. The key table hands out ids from a
 * fixed base in the order of the cached MainAccelerators list, and MainKeyOf maps such an id back
 * through the same list.
 */
#include "app/Menus.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/menu.h>

#include "app/AppCommands.h"
#include "widgets/Ids.h"
#include "commands/gui/CommandUi.h"
#include "widgets/ToolbarArt.h"

namespace {
// One item of a popup: text, prompt and check mark come from the command table.
void Item(wxMenu* m, int id) {
    const cmd::Command* row = cmd::Find(id);
    // An id missing from the command table (null row) still gets an item, as a normal one.
    const wxItemKind kind = row && (row->flags & cmd::kCheckItem) ? wxITEM_CHECK : wxITEM_NORMAL;
    auto* item = new wxMenuItem(m, ids::WxId(id), CommandMenuText(id), CommandStatusWx(id), kind);
    // Only normal items carry a tool image; a check item shows its mark instead, and a normal item
    // without a valid image stays text-only.
    if (kind == wxITEM_NORMAL) {
        wxBitmap bmp = ToolImage(id);
        if (bmp.IsOk()) item->SetBitmap(bmp);
    }
    m->Append(item);
}

wxMenu* FilePopup(bool documents) {
    auto* m = new wxMenu;
    Item(m, ids::FileNew);
    Item(m, ids::FileOpen);
    if (documents) {
        Item(m, ids::FileClose);
        Item(m, ids::FileSave);
        Item(m, ids::FileSaveAs);
    }
    m->AppendSeparator();
    Item(m, ids::FilePrintSetup);
    m->AppendSeparator();
    // The recent-file list replaces this grayed placeholder with its entries.
    Item(m, ids::FileMru1);
    m->Enable(ids::WxId(ids::FileMru1), false);
    m->AppendSeparator();
    Item(m, ids::AppExit);
    return m;
}

wxMenu* OptionsPopup(bool documents) {
    auto* m = new wxMenu;
    if (documents) {
        Item(m, ids::FileOptions);
        Item(m, ids::PropagateFileOptions);
        m->AppendSeparator();
    }
    Item(m, ids::XpMenus);
    Item(m, ids::FontOfLanguage);
    Item(m, ids::Languages);
    m->AppendSeparator();
    // The defined languages follow the separator.
    RebuildLanguageItems(*m);
    return m;
}

wxMenu* ToolsPopup() {
    auto* m = new wxMenu;
    Item(m, ids::Learn);
    Item(m, ids::Test);
    Item(m, ids::Match);
    Item(m, ids::Edit);
    Item(m, ids::Shuffle);
    m->AppendSeparator();
    Item(m, ids::NewLesson);
    Item(m, ids::RemoveLesson);
    Item(m, ids::MoveLessonUp);
    Item(m, ids::MoveLessonDown);
    m->AppendSeparator();
    Item(m, ids::Cut);
    Item(m, ids::Copy);
    Item(m, ids::Paste);
    m->AppendSeparator();
    Item(m, ids::ImportFromFile);
    Item(m, ids::ExportToFile);
    Item(m, ids::FindEntries);
    // The Print entries sit in a submenu of their own, appended after Find so that it ends the
    // Tools menu.
    auto* print = new wxMenu;
    Item(print, ids::PrintAsList);
    Item(print, ids::PrintAsFlashcards);
    m->AppendSubMenu(print, "P&rint");
    return m;
}

wxMenu* WordlistsPopup(bool documents) {
    auto* m = new wxMenu;
    Item(m, ids::OnlineArchive);
    Item(m, ids::ImportWizard);
    if (documents) Item(m, ids::AutoImport);
    return m;
}

wxMenu* DictionariesPopup() {
    auto* m = new wxMenu;
    Item(m, ids::Dictionary);
    Item(m, ids::SelectKanji);
    Item(m, ids::Textpad);
    m->AppendSeparator();
    Item(m, ids::DictSetup);
    return m;
}

wxMenu* WindowPopup() {
    auto* m = new wxMenu;
    // The toolbar switches are grouped in a submenu; the status-bar switch stays in Window itself.
    auto* bars = new wxMenu;
    Item(bars, ids::BarFiles);
    Item(bars, ids::BarSelectedFile);
    Item(bars, ids::BarSelectedStack);
    Item(bars, ids::BarDict);
    Item(bars, ids::BarWordlists);
    m->AppendSubMenu(bars, "T&oolbars...");
    Item(m, ids::StatusBar);
    m->AppendSeparator();
    Item(m, ids::WindowCascade);
    Item(m, ids::WindowTile);
    Item(m, ids::WindowArrange);
    return m;
}

wxMenu* HelpPopup() {
    auto* m = new wxMenu;
    Item(m, ids::AppAbout);
    Item(m, ids::HelpTopics);
    Item(m, ids::HelpLanguageTools);
    Item(m, ids::HelpTutorials);
    m->AppendSeparator();
    Item(m, ids::CheckForUpdate);
    return m;
}
}  // namespace

wxMenuBar* BuildMenuBar(int menuId, bool withDictionaries) {
    // Any id other than kMainMenu counts as a document menu, so the desktop and the handheld menu
    // ids both get the document items.
    bool documents = menuId != ids::kMainMenu;
    auto* bar = new wxMenuBar;
    // A document bar has seven menus (File, Options, Tools, Wordlists, Dictionaries, Window,
    // Help); the main bar without dictionaries has five.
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

// File is always appended first, so index 0 is it; a null or empty bar gives null.
wxMenu* FileMenuOf(wxMenuBar* bar) { return bar && bar->GetMenuCount() ? bar->GetMenu(0) : nullptr; }

const std::vector<AccelEntry>& MainAccelerators() {
    // Built once on the first call; every later call returns the same vector, so an entry's index
    // stays the same for both the key table and MainKeyOf.
    static const std::vector<AccelEntry> table = AcceleratorsOf(cmd::kMainKeys);
    return table;
}

namespace {
// The ids the main window's keys send: one per entry of MainAccelerators(),
// above every command's wx id.
constexpr int kFirstMainKeyId = 31000;
}  // namespace

wxAcceleratorTable MakeMainAcceleratorTable() {
    std::vector<wxAcceleratorEntry> entries;
    const std::vector<AccelEntry>& keys = MainAccelerators();
    // Entry i sends kFirstMainKeyId + i: the third entry (i = 2) sends 31002.
    for (size_t i = 0; i < keys.size(); ++i) entries.emplace_back(keys[i].flags, keys[i].key, kFirstMainKeyId + int(i));
    return wxAcceleratorTable(int(entries.size()), entries.data());
}

const AccelEntry* MainKeyOf(int wxId) {
    const std::vector<AccelEntry>& keys = MainAccelerators();
    // The inverse of the table: 31002 gives i = 2; ids below the base give a negative i and ids
    // past the end give null.
    const int i = wxId - kFirstMainKeyId;
    return i >= 0 && size_t(i) < keys.size() ? &keys[size_t(i)] : nullptr;
}

wxMenu* BuildTrayMenu() {
    auto* m = new wxMenu;
    Item(m, ids::PasteToKanjiSelection);
    Item(m, ids::PasteToKanjiInfo);
    Item(m, ids::PasteToDictionary);
    m->AppendSeparator();
    Item(m, ids::AppExit);
    return m;
}

// Counted from zero, 2 is the third item BuildTrayMenu appends, the paste into the dictionary.
int TrayMenuDefaultPosition() { return 2; }
