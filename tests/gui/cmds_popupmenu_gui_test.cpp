/*
 * Checks that BuildWxMenu turns a CPopupMenuBuilder layout into a wxMenu with the same shape. The
 * builder fills a layout from a title, plain items, a disabled item, separators and a group.
 * BuildWxMenu returns the menu and fills a vector that maps each wx item id, counted from
 * kFirstWxMenuId, to its command number. The test then walks the menu by position, reading each
 * item's command back through that vector. It checks the title line, the separators, the grayed
 * item, the submenu with its checked entry, and a label that holds an ampersand.
 */
#include <gtest/gtest.h>

#include <wx/menu.h>

#include "lessonview/PopupMenuPresenter.h"
#include "model/PopupMenuBuilder.h"
#include "platform/gui/WxMenuText.h"

namespace {
struct Owner {
    int runs = 0;
    void Run() { ++runs; }
};
}  // namespace

TEST(CmdsPopupMenuGui, WxMenuMirrorsTheModel) {
    Owner o;
    CPopupMenuBuilder<Owner> b(&o);
    b.SetTitle("[5 Entries in 2 stacks]");
    // Each AddItem gives a label, a handler, an enabled flag and a command number; the command
    // lambda below reads the number back from the wx item.
    b.AddItem("Learn selection\tF3", &Owner::Run, true, 32774);
    // No handler and a false flag: position 3 must come out disabled.
    b.AddItem("Paste", nullptr, false, 32786);
    b.AddSeparator();
    b.AddItemInGroup("Admin", "Reset test counters", &Owner::Run, true, 40098);
    // The trailing true makes this entry checkable and checked, as positions 529 to 531 expect.
    b.AddItemInGroup("Admin", "Show statistics", &Owner::Run, true, 32930, true);
    b.AddItem("R&D", &Owner::Run, true, 7);

    std::vector<unsigned> ids;
    std::unique_ptr<wxMenu> menu = BuildWxMenu(b.Layout(), &ids);
    // A wx id minus kFirstWxMenuId is the index into ids; at() throws if an item's id falls
    // outside the vector.
    auto command = [&](wxMenuItem* item) { return ids.at(size_t(item->GetId() - kFirstWxMenuId)); };
    // Seven items: the title, the separator the builder puts after it, Learn, Paste, the explicit
    // separator, the Admin submenu and R&D.
    ASSERT_EQ(menu->GetMenuItemCount(), 7u);
    wxMenuItem* title = menu->FindItemByPosition(0);
    EXPECT_EQ(command(title), 75203957u);
    EXPECT_EQ(title->GetItemLabelText(), "[5 Entries in 2 stacks]          ");
    // The title line is drawn normally (not gray) and bold, as the menu's
    // default item; it cannot be chosen: the presenter answers it as a
    // dismissed menu.
    EXPECT_TRUE(title->IsEnabled());
    EXPECT_TRUE(IsMenuItemBold(title));
    // The title's command number is not in the layout, so a lookup of it finds no item to run.
    EXPECT_EQ(b.Layout().FindId(75203957u), nullptr);
    EXPECT_FALSE(IsMenuItemBold(menu->FindItemByPosition(2)));
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    wxMenuItem* learn = menu->FindItemByPosition(2);
    EXPECT_EQ(command(learn), 32774u);
    EXPECT_TRUE(learn->IsEnabled());
    EXPECT_TRUE(learn->GetItemLabel().StartsWith("Learn selection"));
    EXPECT_FALSE(menu->FindItemByPosition(3)->IsEnabled());  // Paste grayed
    EXPECT_TRUE(menu->FindItemByPosition(4)->IsSeparator());
    wxMenuItem* admin = menu->FindItemByPosition(5);
    ASSERT_TRUE(admin->IsSubMenu());
    EXPECT_EQ(admin->GetItemLabelText(), "Admin");
    ASSERT_EQ(admin->GetSubMenu()->GetMenuItemCount(), 2u);
    wxMenuItem* stats = admin->GetSubMenu()->FindItemByPosition(1);
    EXPECT_TRUE(stats->IsCheckable());
    EXPECT_TRUE(stats->IsChecked());
    EXPECT_EQ(command(stats), 32930u);
    // An ampersand is shown, not taken as a mnemonic.
    EXPECT_EQ(menu->FindItemByPosition(6)->GetItemLabelText(), "R&D     ");
}
