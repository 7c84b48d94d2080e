#pragma once
#include <string>

#include <wx/string.h>

class wxMenuItem;

// Draws a menu item's label in bold: the default item of a context menu (its
// title line). The toolkit's menus take no font of their own; where the
// label cannot be reached this does nothing and the item keeps its text.
// Returns whether the label is bold now.
bool ShowMenuItemBold(wxMenuItem* item);
// Whether the item's label is drawn bold (tests).
bool IsMenuItemBold(const wxMenuItem* item);

// A name (a language, a font, a file, a lesson) as a menu item or a control
// label shows it: each "&" doubled, so that it shows as "&" and marks no
// mnemonic. UTF-8; bytes that are no UTF-8 are read as Latin-1.
wxString NameAsLabel(const std::string& name);
wxString NameAsLabel(const wxString& name);
