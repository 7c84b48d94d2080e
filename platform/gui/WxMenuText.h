#pragma once
#include <string>

#include <wx/string.h>

class wxMenuItem;
class wxWindow;
class wxPoint;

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

// The widest a menu item's text may be drawn on the display that shows the
// point (or the window): two thirds of the display's work area, so that the
// menu with its margins, pictures and marks fits the screen.
int MenuTextWidthLimit(const wxPoint& onScreen);
int MenuTextWidthLimit(const wxWindow* window);

// Cuts a menu item's label between characters, ending in "\u2026", so that
// it is drawn at most maxWidth pixels wide: measured in the font the toolkit
// draws the item's label in (bold: as ShowMenuItemBold draws it), or where
// the label cannot be reached in the system's GUI font. The label's
// mnemonic marks ("&&", "&1") stay whole. A search over the number of
// characters kept measures only the starts it tries. Returns whether it cut.
bool FitMenuItemLabel(wxMenuItem* item, int maxWidth, bool bold = false);
