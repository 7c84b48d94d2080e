#pragma once
#include <wx/taskbar.h>

class wxMenu;

// The notification-area icon ("Dictionary of Memora") with the popup menu 148
// whose default item, "Paste -> &Dictionary", also runs on a double click.
// Only made where the desktop offers a notification area.
class CMemoraTrayIcon : public wxTaskBarIcon {
public:
    static const char* const kTip;
    CMemoraTrayIcon();
    static bool IsAvailable() { return wxTaskBarIcon::IsAvailable(); }
    bool Install();
    // The popup (the caller owns it); the default item is at position 2.
    static wxMenu* BuildMenu();
    static int DefaultCommand();
    // Runs a command of the menu through the main window.
    static void RunCommand(int id);

protected:
    wxMenu* CreatePopupMenu() override;
};
