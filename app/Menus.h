#pragma once
#include <set>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/gui/CommandUi.h"

class wxMenuBar;
class wxMenu;
class wxAcceleratorTable;

// The menu bars of the main frame: 128 without documents, 129 for desktop
// documents and 130 for handheld documents (129 and 130 are identical).
// withDictionaries false leaves out the "&Dictionaries" popup (menu 128 when
// the current language has no dictionary tools).
wxMenuBar* BuildMenuBar(int menuId, bool withDictionaries = true);

// The "&File" popup of a menu bar (position 0).
wxMenu* FileMenuOf(wxMenuBar* bar);

// The prompt string of a command: "status text\ntooltip" (either part may be
// empty); empty when the command has none. The command table holds them.
inline std::string CommandPrompt(int id) { return cmd::Prompt(id); }
inline std::string CommandStatusText(int id) { return cmd::StatusText(id); }   // first line
inline std::string CommandToolTip(int id) { return cmd::ToolTip(id); }         // after "\n"

// Accelerator table 128 of the main frame: the command table's main keys.
const std::vector<AccelEntry>& MainAccelerators();
// Each key of the table sends an id of its own, not its command's: the
// window asks the command's state before it runs it (MainKeyOf gives the
// key and command of such an id, null for any other id).
wxAcceleratorTable MakeMainAcceleratorTable();
const AccelEntry* MainKeyOf(int wxId);

// The tray popup menu 148; its default item is at position 2.
wxMenu* BuildTrayMenu();
int TrayMenuDefaultPosition();
