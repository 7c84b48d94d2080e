#include "lessonview/PopupMenuPresenter.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "platform/gui/WxMenuText.h"
#include "widgets/Pictures.h"

namespace {
// '&' would mark a mnemonic in wx; the texts carry none.
wxString MenuText(const std::string& text) { return NameAsLabel(text); }

// Each text is drawn at most maxWidth pixels wide (a lesson's name in the
// title line runs off the screen otherwise).
void AppendNodes(wxMenu& menu, const std::vector<PopupMenuNode>& nodes, int imageToolbar, int maxWidth,
                 std::vector<unsigned>& ids) {
    for (const PopupMenuNode& n : nodes) {
        switch (n.kind) {
            case PopupMenuNode::Separator:
                menu.AppendSeparator();
                break;
            case PopupMenuNode::Submenu: {
                auto* sub = new wxMenu;
                AppendNodes(*sub, n.children, imageToolbar, maxWidth, ids);
                FitMenuItemLabel(menu.AppendSubMenu(sub, MenuText(n.text)), maxWidth);
                break;
            }
            case PopupMenuNode::Item: {
                const int wxId = kFirstWxMenuId + int(ids.size());
                ids.push_back(n.id);
                auto* item = new wxMenuItem(&menu, wxId, MenuText(n.text), wxString(),
                                            n.IsChecked() ? wxITEM_CHECK : wxITEM_NORMAL);
                // An item whose command is on the menu's toolbar shows its
                // picture (a check item shows its mark instead).
                if (imageToolbar && !n.IsChecked())
                    if (wxBitmap picture = ToolbarPicture(imageToolbar, int(n.id)); picture.IsOk())
                        item->SetBitmap(picture);
                menu.Append(item);
                FitMenuItemLabel(item, maxWidth, n.isDefault);
                if (n.IsChecked()) item->Check(true);
                // The title line cannot be chosen but is drawn normally, in
                // bold as the menu's default item; choosing it dismisses the
                // menu. Other unchoosable items are gray.
                if (n.isDefault)
                    ShowMenuItemBold(item);
                else if (!n.IsChoosable())
                    item->Enable(false);
                break;
            }
        }
    }
}
}  // namespace

std::unique_ptr<wxMenu> BuildWxMenu(const PopupMenuLayout& layout, std::vector<unsigned>* commandIds,
                                    int maxTextWidth) {
    auto menu = std::make_unique<wxMenu>();
    std::vector<unsigned> ids;
    if (maxTextWidth <= 0) maxTextWidth = MenuTextWidthLimit(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    AppendNodes(*menu, layout.items, layout.imageToolbar, maxTextWidth, ids);
    if (commandIds) *commandIds = std::move(ids);
    return menu;
}

unsigned WxPopupMenuPresenter::Show(const PopupMenuLayout& layout, int x, int y) {
    wxWindow* win = window_ ? window_ : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!win) return 0;
    std::vector<unsigned> ids;
    std::unique_ptr<wxMenu> menu = BuildWxMenu(layout, &ids, MenuTextWidthLimit(wxPoint(x, y)));
    int chosen = win->GetPopupMenuSelectionFromUser(*menu, win->ScreenToClient(wxPoint(x, y)));
    if (chosen == wxID_NONE || chosen < kFirstWxMenuId) return 0;
    size_t index = size_t(chosen - kFirstWxMenuId);
    if (index >= ids.size()) return 0;
    // Only an item the model offers can come back.
    return layout.FindId(ids[index]) ? ids[index] : 0;
}

void InstallWxPopupMenuPresenter() { InstallService<IPopupPresenter>(std::make_unique<WxPopupMenuPresenter>()); }
