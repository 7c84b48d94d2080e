/*
 * Tests the popup menu builder through its Layout, Dispatch and Track methods, with an Owner whose
 * three methods record each call by name. Picture flattens a built layout into one string, so a
 * whole menu can be compared in one expectation, including padding, flags and nested submenus. The
 * tests show several rules. Item texts come back padded with trailing blanks. A title adds a
 * disabled title line and a separator ahead of the items. Groups become submenus only for runs of
 * items added one after another. Dispatch runs only the first enabled item with a matching id.
 * Track goes through a scripted presenter that stays in place for the scope of the test.
 */
#include <gtest/gtest.h>

#include "model/PopupMenuBuilder.h"
#include "tests/support/ScriptedPopupPresenter.h"

namespace {
// Records each callback the builder runs, so a test can check which methods ran and in what order.
struct Owner {
    std::vector<std::string> calls;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void C() { calls.push_back("C"); }
};

// A compact picture of a menu: items by text, "-" separators, "[Group: ...]"
// submenus, "(g)" grayed, "(x)" checked, "(t)" the title line.
std::string Picture(const std::vector<PopupMenuNode>& nodes) {
    // Recurses into submenu children, so a nested group appears inside its own brackets.
    std::string out;
    for (const PopupMenuNode& n : nodes) {
        // The separator goes before every node but the first, so an empty list gives an empty
        // string.
        if (!out.empty()) out += " | ";
        switch (n.kind) {
            case PopupMenuNode::Separator: out += "-"; break;
            case PopupMenuNode::Submenu: out += "[" + n.text + ": " + Picture(n.children) + "]"; break;
            case PopupMenuNode::Item:
                out += "'" + n.text + "'";
                if (n.IsGrayed()) out += "(g)";
                if (n.IsChecked()) out += "(x)";
                // The title line is the item with isDefault set, shown as '(t)'.
                if (n.isDefault) out += "(t)";
                break;
        }
    }
    return out;
}
}  // namespace

// Padding differs by line: ordinary items get five trailing blanks and the title line ten, as the
// expected pictures show.
TEST(CmdsPopupMenu, TitleLineItemPaddingAndFlags) {
    Owner o;
    CPopupMenuBuilder<Owner> b(&o);
    // A fresh builder has no items, not even a title line.
    EXPECT_EQ(b.Layout().items.size(), 0u);
    b.AddItem("Rename", &Owner::A);
    EXPECT_EQ(Picture(b.Layout().items), "'Rename     '");  // no title: the first item comes first

    // The title is set after an item was added, yet the title line and its separator still go to
    // the very top.
    b.SetTitle("[3 Entries]");
    b.AddItem("Off", &Owner::B, false);
    // A null callback grays the item even though it is passed as enabled.
    b.AddItem("NoCallback", nullptr, true);
    // The fifth argument marks the item checked without graying it.
    b.AddItem("Checked", &Owner::C, true, 0, true);
    PopupMenuLayout l = b.Layout();
    EXPECT_EQ(Picture(l.items),
              "'[3 Entries]          '(t) | - | 'Rename     ' | 'Off     '(g) | 'NoCallback     '(g) | "
              "'Checked     '(x)");
    // The title line gets the reserved kTitleId, which Dispatch later refuses.
    EXPECT_EQ(l.items[0].id, popupmenu::kTitleId);
    EXPECT_EQ(l.items[0].flags, popupmenu::kDisabled);  // disabled, not grayed
    EXPECT_FALSE(l.items[0].IsChoosable());
}

TEST(CmdsPopupMenu, AutomaticAndExplicitIds) {
    Owner o;
    CPopupMenuBuilder<Owner> b(&o);
    // Automatic ids count up from 1.
    EXPECT_EQ(b.AddItem("a", &Owner::A), 1u);
    EXPECT_EQ(b.AddItem("b", &Owner::A, true, 500), 500u);
    // An explicit id neither advances nor resets the counter: the next automatic id is 2, not 501.
    EXPECT_EQ(b.AddItem("c", &Owner::A), 2u);
    b.AddSeparator();
    // A separator takes the fixed separator id instead of a counter value.
    EXPECT_EQ(b.GetItems().back().id, popupmenu::kSeparatorId);
}

// Each case lists (group, text) pairs. A text of '-' adds a separator to that group, and an empty
// group means the top level.
TEST(CmdsPopupMenu, GroupsBecomeSubmenusInOrder) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> items;  // group, text ("-" separator)
        std::string picture;
    } cases[] = {
        {{{"Admin", "x"}, {"Admin", "y"}}, "[Admin: 'x     ' | 'y     ']"},
        // Ungrouped item in between: the later item of the same group stays at the top level.
        {{{"Admin", "x"}, {"", "u"}, {"Admin", "y"}}, "[Admin: 'x     '] | 'u     ' | 'y     '"},
        // A group that comes back after another group gets a second submenu.
        {{{"Print", "p"}, {"Admin", "x"}, {"Print", "q"}},
         "[Print: 'p     '] | [Admin: 'x     '] | [Print: 'q     ']"},
        // Separators follow the groups.
        {{{"", "a"}, {"", "-"}, {"Admin", "x"}, {"Admin", "-"}, {"Admin", "y"}},
         "'a     ' | - | [Admin: 'x     ' | - | 'y     ']"},
    };
    for (const Case& c : cases) {
        Owner o;
        CPopupMenuBuilder<Owner> b(&o);
        // Items are added in exactly the listed order, because the grouping depends on what was
        // added just before.
        for (auto& [g, t] : c.items) {
            if (t == "-")
                b.AddSeparator(g);
            else
                b.AddItemInGroup(g, t, &Owner::A);
        }
        EXPECT_EQ(Picture(b.Layout().items), c.picture);
    }
}

TEST(CmdsPopupMenu, DispatchRunsFirstMatchingEnabledItemOnly) {
    Owner o;
    CPopupMenuBuilder<Owner> b(&o);
    // Two items share id 7, so only the first one's callback, A, may run.
    b.AddItem("one", &Owner::A, true, 7);
    b.AddItem("two", &Owner::B, true, 7);
    b.AddItem("gray", &Owner::C, false, 9);
    // Dispatch returns true only when it ran a callback.
    EXPECT_TRUE(b.Dispatch(7));
    EXPECT_FALSE(b.Dispatch(0));                    // dismissed
    EXPECT_FALSE(b.Dispatch(popupmenu::kTitleId));  // the title
    EXPECT_FALSE(b.Dispatch(9));                    // grayed never runs
    EXPECT_FALSE(b.Dispatch(12345));
    // Only A ran, so the duplicate id and every refused id left the owner untouched.
    EXPECT_EQ(o.calls, std::vector<std::string>{"A"});
}

TEST(CmdsPopupMenu, TrackGoesThroughThePresenter) {
    // Records each menu shown while it is in scope and answers with the scripted picks.
    ScopedPopupPresenter<> presenter;
    Owner o;
    {
        CPopupMenuBuilder<Owner> b(&o);
        b.SetTitle("T");
        b.SetImageToolbar(146);
        b.AddItemInGroup("Admin", "Reset", &Owner::B, true, 40098);
        // The presenter picks the item whose text is listed. Track then returns that item's id and
        // runs its callback, B.
        presenter->pickTexts = {"Reset"};
        EXPECT_EQ(b.Track(10, 20), 40098u);
    }
    {
        CPopupMenuBuilder<Owner> b(&o);
        b.AddItem("x", &Owner::C);
        // A dismissed menu returns 0 and runs nothing, so C is never called.
        EXPECT_EQ(b.Track(0, 0), 0u);  // nothing scripted: dismissed
    }
    EXPECT_EQ(o.calls, std::vector<std::string>{"B"});
    ASSERT_EQ(presenter->shown.size(), 2u);
    EXPECT_EQ(presenter->shown[0].x, 10);
    EXPECT_EQ(presenter->shown[0].menu.imageToolbar, 146);
    // The group was shown as a submenu that can be found by its name.
    EXPECT_NE(presenter->shown[0].menu.Find("Admin"), nullptr);
}
