#pragma once

class CMainFrame;
class wxMenu;

// The application commands that need no document: Print Setup, the About
// box, the help pages (and F1), the maker's web pages, the language list of
// the "&Options" popup with "&Languages..." and "Font of &current
// Language...". Bound to the main window, which also receives the commands
// of the document windows' menus.
void BindApplicationCommands(CMainFrame& frame);

// Puts one item per defined language (40101 and up, at most 50) at the end of
// the "&Options" popup, in place of the items there before.
// Items that are right already are left alone.
void RebuildLanguageItems(wxMenu& options);
// The same for the "&Options" popup of every menu bar of the program.
void UpdateLanguageMenus();

// After the current language or its font changed: every open document
// remakes its attribute fonts and a new tool-window manager takes the place
// of the old one (closing its tool windows).
void RefreshAfterLanguageChange();
