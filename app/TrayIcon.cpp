/*
 * Puts the program's icon in the notification area. Its popup items and a double click on it
 * become menu events on the main frame, each sent while focus::ScopedAskedFromOutside is alive.
 */
#include "app/TrayIcon.h"

#include <wx/menu.h>

#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/Menus.h"
#include "platform/gui/WxFocus.h"
#include "widgets/ToolbarArt.h"

const char* const CMemoraTrayIcon::kTip = "Dictionary of Memora";

CMemoraTrayIcon::CMemoraTrayIcon() {
    // The user asks for the program from outside it: its windows come to
    // the front whatever window is active.
    Bind(wxEVT_MENU, [](wxCommandEvent& e) {
        focus::ScopedAskedFromOutside asked;
        RunCommand(ids::CommandOf(e.GetId()));
    });
    // The main frame is shown, restored and raised before the default command runs.
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, [](wxTaskBarIconEvent&) {
        focus::ScopedAskedFromOutside asked;
        if (auto* frame = GetMainFrame()) {
            frame->Show();
            frame->Iconize(false);
            frame->Raise();
        }
        RunCommand(DefaultCommand());
    });
}

bool CMemoraTrayIcon::Install() { return SetIcon(wxBitmapBundle(AppIcon(32)), kTip); }

wxMenu* CMemoraTrayIcon::BuildMenu() { return BuildTrayMenu(); }

// Builds a throwaway tray menu to read the item at the default position, turns its id into a
// command id and deletes the menu.
int CMemoraTrayIcon::DefaultCommand() {
    wxMenu* menu = BuildTrayMenu();
    int id = ids::CommandOf(menu->FindItemByPosition(size_t(TrayMenuDefaultPosition()))->GetId());
    delete menu;
    return id;
}

// Does nothing without a main frame. Otherwise the frame's handler processes the event before the
// call returns.
void CMemoraTrayIcon::RunCommand(int id) {
    auto* frame = GetMainFrame();
    if (!frame) return;
    wxCommandEvent event(wxEVT_MENU, ids::WxId(id));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

wxMenu* CMemoraTrayIcon::CreatePopupMenu() { return BuildTrayMenu(); }
