#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/accel.h>

class CDocumentData;
class wxEvtHandler;

// The document commands (the table of commands/DocumentCommands.h) bound to the
// program's windows. Each open document binds the table once: its command
// handlers run the command on the document's content, its update handlers
// enable the menu items, toolbar buttons and keys by the command's rule.
// document() gives the content the commands act on (null: none, all
// disabled). Commands outside the table, and Save's action, pass on. The
// colour-mode configuration (8014) opens the file options on page 1.
void BindDocumentCommands(wxEvtHandler& handler, std::function<CDocumentData*()> document);

// Whether the table is bound to this handler.
bool HasDocumentCommands(const wxEvtHandler& handler);

// The ids (program command numbers) the binding covers.
std::vector<int> DocumentCommandIds();

// "F3", "Shift+F3", "Ctrl+X", "Shift+Delete", "Insert" ... as accelerator
// flags and key code; false for a text it does not know.
bool ParseAcceleratorKey(const std::string& text, int& flags, int& keyCode);
// Every key of the table as an accelerator entry (wx ids).
std::vector<wxAcceleratorEntry> DocumentAcceleratorEntries();
