#pragma once
#include <memory>
#include <vector>

#include "model/PopupMenuBuilder.h"

class wxMenu;
class wxWindow;

// Builds a wx popup menu from a laid-out menu model: the title line (disabled,
// the default item), separators, submenus per group, grayed and checked items.
// Texts are taken as UTF-8 and, where they are not valid UTF-8, as Western
// 8-bit text. The caller owns the menu.
//
// wx menu ids must stay below 0x7FFF, while the command ids of the model go
// beyond (32774, 40098, the title's 75203957), so every item gets a wx id of
// its own; commandIds maps it back (wx id - kFirstWxMenuId = index).
//
// No text is drawn wider than maxTextWidth pixels (0: MenuTextWidthLimit of
// the application's top window): a longer one is cut between characters and
// ends in "\u2026", so that the menu fits the screen.
constexpr int kFirstWxMenuId = 6000;  // above wx's stock ids
std::unique_ptr<wxMenu> BuildWxMenu(const PopupMenuLayout& layout, std::vector<unsigned>* commandIds = nullptr,
                                    int maxTextWidth = 0);

// Shows menus over a window (the application's top window when none is given)
// and returns the chosen command id, 0 when the menu was dismissed.
class WxPopupMenuPresenter : public IPopupPresenter {
public:
    explicit WxPopupMenuPresenter(wxWindow* window = nullptr) : window_(window) {}
    unsigned Show(const PopupMenuLayout& menu, int x, int y) override;

private:
    wxWindow* window_;
};

// Installs a WxPopupMenuPresenter as the program's presenter.
void InstallWxPopupMenuPresenter();
