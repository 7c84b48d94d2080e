#pragma once
#include <functional>
#include <string>
#include <vector>

class CDocumentData;
class wxEvtHandler;

// The document commands (the document family of commands/CommandTable.h) bound to the
// program's windows. Each open document binds them once: its command
// handlers run the command on the document's content, its update handlers
// enable the menu items, toolbar buttons and keys by the command's rule.
// document() gives the content the commands act on (null: none, all
// disabled). Other commands, and Save's action, pass on. The
// colour-mode configuration (8014) opens the file options on page 1.
void BindDocumentCommands(wxEvtHandler& handler, std::function<CDocumentData*()> document);

// Whether the table is bound to this handler.
bool HasDocumentCommands(const wxEvtHandler& handler);

// The ids (program command numbers) the binding covers.
std::vector<int> DocumentCommandIds();
