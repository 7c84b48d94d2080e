#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/string.h>

#include "commands/CommandTable.h"

class wxUpdateUIEvent;
class wxKeyEvent;

// The command table as the toolkit sees it: key tables, texts and the
// handlers of the command families.

// "F3", "Shift+F3", "Ctrl+X", "Shift+Delete", "Insert" ... as accelerator
// flags and key code; false for a text it does not know.
bool ParseAcceleratorKey(const std::string& text, int& flags, int& keyCode);

// The keys of one key table as wx accelerators (flags, key code, program
// command number).
struct AccelEntry { int flags; int key; int command; };
std::vector<AccelEntry> AcceleratorsOf(cmd::KeyTable table);
// The same as a wx table; wxIds maps each command to its wx id.
wxAcceleratorTable MakeAcceleratorTable(cmd::KeyTable table, bool wxIds);

// The texts of a command for a window (UTF-8 in the table).
wxString CommandMenuText(int id);
wxString CommandStatusWx(int id);
wxString CommandToolTipWx(int id);
// The same for a command of a window's own scope.
wxString CommandMenuText(cmd::Scope scope, int id, size_t count = 1);
wxString CommandToolTipWx(cmd::Scope scope, int id);

// A pressed key as the table writes keys (no key name: a key no table uses).
cmd::KeyStroke KeyStrokeOfWx(int keyCode, bool ctrl, bool shift, bool alt);
cmd::KeyStroke KeyStrokeOf(const wxKeyEvent& event);
// The command a key event runs in a window's scope, 0 for none.
int CommandOfKeyEvent(cmd::Scope scope, const wxKeyEvent& event);

// The handler of one command family in one window.
struct CommandFamilyHandler {
    // The commands of the family built so far (empty: all of them).
    std::function<bool(int command)> takes;
    std::function<void(int command)> run;
    // Enables and checks the command's items (empty: enabled).
    std::function<void(int command, wxUpdateUIEvent& event)> update;
};

// A window's families: a command goes to the first handler of its row's
// family that takes it (a family's tools may come with separate windows,
// each adding its handler).
class CCommandRouter {
public:
    void AddHandler(cmd::Family family, CommandFamilyHandler handler);
    // Whether a handler here takes the command (program number).
    bool Takes(int command) const;
    // Runs the command; false when no handler here takes it.
    bool Run(int command) const;
    // Updates the command's items; false when no handler here takes it.
    bool Update(int command, wxUpdateUIEvent& event) const;

private:
    const CommandFamilyHandler* HandlerOf(int command) const;
    std::multimap<cmd::Family, CommandFamilyHandler> handlers_;
};
