#pragma once
#include <string>
#include <vector>

#include "commands/CommandIds.h"

// Every command of the program in one table: its number, the family that
// carries it out, its menu text, its keys and its prompt. The windows build
// their menus, key tables, tooltips and status-bar texts from it and pass a
// command to the handler of its family; adding a command is one row here (and
// its family's handler doing it). Windows with a numbering of their own keep
// their rows in a scope of the same table (see Scope below).
namespace cmd {

// Who carries a command out. A window registers one handler per family it
// serves; a command whose family has no handler there (or whose handler does
// not take it yet) stays disabled in menus and toolbars.
enum class Family {
    File,         // new, open, close, save, recent files, exit (the shell)
    Window,       // toolbars, status bar, window arrangement (the main window)
    Application,  // options, languages, help pages, print setup, about
    Document,     // the commands of an open document (commands/DocumentCommands.h)
    DocumentWindow,  // commands an open document's window carries out (Find entries)
    Wordlists,    // word-list archive and import wizard
    Dictionary,   // dictionary tools: dictionary, kanji, textpad, their pastes
    Utility,      // the utility key table of the dictionary-tool windows
    DictionaryWindow,  // the toolbars of the dictionary window and the Textpad
    Training,     // the training windows' toolbars and menus
};

// The key tables a command's keys belong to.
enum KeyTable : unsigned {
    kMainKeys = 1,      // the main window (and its document windows)
    kUtilKeys = 2,      // "IDR_UTIL_ACCELERATOR" of the dictionary-tool dialogs
    kTrainingKeys = 4,  // the training windows (the part of the utility keys they take)
};

// Row flags.
enum : unsigned {
    kCheckItem = 1,       // a menu item with a check mark
    kDocumentState = 2,   // enabled by the document commands' rule, carried out by its own family
    kKeyElsewhere = 4,    // the menu text's key hint is bound elsewhere: in the program's key
                          // table, by another row of the window or by the text input itself
};

struct Command {
    int id = 0;
    Family family = Family::File;
    // As the menus show it, "\t" and the key hint included; empty: no menu item.
    const char* menuText = "";
    // Keys as "F3", "Shift+F3", "Ctrl+X", "Shift+Delete", "Insert"...
    std::vector<std::string> keys;
    // Status-bar text, then "\n" and the tooltip; either may be missing.
    const char* prompt = "";
    unsigned keyTables = 0;  // KeyTable bits the keys go into
    unsigned flags = 0;
    int lastId = 0;          // a range of ids (lastId > id) sharing the row
    // The menu text when the item acts on several entries; empty: menuText.
    const char* severalText = "";
};

// The whole table, in no particular order.
const std::vector<Command>& Commands();
// The row of a command (a range row for ids inside its range); null when the
// id is no command.
const Command* Find(int id);

// The prompt of a command ("" when none), its status text (before "\n") and
// its tooltip (after "\n").
std::string Prompt(int id);
std::string StatusText(int id);
std::string ToolTip(int id);
std::string StatusTextOf(const Command& c);
std::string ToolTipOf(const Command& c);

// One key: modifiers and the key's name ("F3", "X", "Insert", "Delete").
enum KeyModifier : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };
struct KeyStroke {
    unsigned modifiers = 0;
    std::string key;
    bool operator==(const KeyStroke&) const = default;
};
// Reads "Ctrl+Shift+F3" and the like; false for text it does not know (key
// names: a letter A-Z, a digit, F1..F12, Insert, Delete).
bool ParseKey(const std::string& text, KeyStroke& out);

// The keys of one key table, with their commands.
struct KeyBinding {
    KeyStroke stroke;
    int command = 0;
};
std::vector<KeyBinding> KeysOf(KeyTable table);

// ---- The windows with a numbering of their own

// Their rows live in a scope each: the same number may mean another command
// (or show another text) in another scope, and none of them is looked up in
// the program's table. A scope's keys are the window's own key table.
enum class Scope {
    EditEntries,    // the Edit entries dialog: toolbar, keys, context and popup menus
    KanjiInfo,      // the kanji information window: toolbar and context menu
    KanjiSelect,    // the kanji selection window: toolbar and context menu
    TextEdit,       // the language-aware edit: context menu and keys
    LessonMenu,     // the lesson view: the lesson title's menu
    FileMenu,       // the whole-file menu of the header row's button
    ColorModeMenu,  // the legend's ColorMode menu
    ViewMenu,       // the menu of the view's free area
    SelectionMenu,  // the menu of the selected stacks (both flavours)
    StackMenu,      // the menu of one stack
    TrainingMenu,   // the Learn window's slot menu and the Match window's column menu
    DictionaryMenu,       // the dictionary window's list: its context menu
    DictionaryCopyMenu,   // the dictionary window's Copy button menu
    DictionaryPrintMenu,  // the dictionary window's Print button menu
};
const std::vector<Scope>& Scopes();
const char* ScopeName(Scope scope);

// A scope's rows (family and key tables unused) and the row of one number
// (range rows included); null when the scope has no such command.
const std::vector<Command>& Commands(Scope scope);
const Command* Find(Scope scope, int id);
// The menu text (with its key hint) and the tooltip of a command of a scope;
// "" when none.
// An item that acts on `count` entries shows its several-entries text when
// count > 1 and the row has one.
std::string MenuText(Scope scope, int id, size_t count = 1);
std::string ToolTip(Scope scope, int id);

// How a window compares a pressed key with its table's keys.
enum class KeyMatch {
    Exact,    // modifiers exactly as written
    Held,     // a key's modifiers are held, more may be; a key without modifiers takes none
    HeldAny,  // as Held, and a key without modifiers takes any
};
KeyMatch KeyMatchOf(Scope scope);
// The keys of a scope, in table order.
std::vector<KeyBinding> KeysOf(Scope scope);
// The command a pressed key runs in a scope, 0 for none: a key written with
// exactly the pressed modifiers first, then (by the scope's matching) the one
// with the most of them, the earlier row on a tie.
int CommandOfKey(Scope scope, const KeyStroke& pressed);

}  // namespace cmd
