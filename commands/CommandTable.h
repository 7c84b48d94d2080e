#pragma once
#include <string>
#include <vector>

#include "commands/CommandIds.h"

// Every command of the program in one table: its number, the family that
// carries it out, its menu text, its keys and its prompt. The windows build
// their menus, key tables, tooltips and status-bar texts from it and pass a
// command to the handler of its family; adding a command is one row here (and
// its family's handler doing it).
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

}  // namespace cmd
