/*
 * Checks shell rules that need no running program. It covers how the recent-file list orders,
 * caps, de-duplicates and stores entries through an in-memory profile, including its marker
 * entries. It also checks the menu bars BuildMenuBar makes for the main and document menus, with
 * their labels, help and status texts, and the command-to-wx id mapping and accelerator table.
 * Last, it checks the tray menu's layout and its default command. Each test builds its object
 * directly and compares it with literal expected values.
 */
#include <gtest/gtest.h>

#include <wx/menu.h>

#include "widgets/Ids.h"
#include "app/Menus.h"
#include "app/RecentFiles.h"
#include "app/TrayIcon.h"
#include "platform/gui/WxPlatform.h"
#include "platform/Profile.h"

// Five adds into a list that holds four, newest first, so "/a" falls off the end. Re-adding "/c"
// then moves the existing entry to the front instead of storing a second copy.
TEST(RecentFiles, KeepsFourMostRecentAndTheMarkerRule) {
    CRecentFiles r;
    for (const char* f : {"/a", "/b", "/c", "/d", "/e"}) r.Add(f);
    EXPECT_EQ(r.Files(), (std::vector<std::string>{"/e", "/d", "/c", "/b"}));
    r.Add("/c");  // moves up, no duplicate
    EXPECT_EQ(r.Files(), (std::vector<std::string>{"/c", "/e", "/d", "/b"}));
    // The marker takes the front while the count stays at four, so the last entry ("/b") is pushed
    // out. Saved, that leaves File1 as the marker and File4 as "/d".
    r.AddMarker();
    EXPECT_EQ(r.First(), CRecentFiles::kMarker);
    EXPECT_EQ(r.Count(), 4u);

    MemoryProfile p;
    r.Save(p);
    EXPECT_EQ(p.GetString("Recent File List", "File1", ""), CRecentFiles::kMarker);
    EXPECT_EQ(p.GetString("Recent File List", "File4", ""), "/d");
    // File3 held "/e"; it is replaced with a value that only ends in the marker. RemoveMarkers
    // must drop it as well as the real marker in File1, leaving "/c" and "/d". Saving the shorter
    // list must then delete the stale File3 key rather than leave it behind.
    p.WriteString("Recent File List", "File3", std::string("x") + CRecentFiles::kMarker);
    CRecentFiles loaded;
    loaded.Load(p);
    loaded.RemoveMarkers();  // every entry ending in the marker goes
    EXPECT_EQ(loaded.Files(), (std::vector<std::string>{"/c", "/d"}));
    EXPECT_EQ(loaded.First(), "/c");
    loaded.Save(p);
    EXPECT_FALSE(p.HasValue("Recent File List", "File3"));
}

TEST(Menus, BarsAndAccelerators) {
    // The second argument decides whether the Dictionaries popup is built. Without it the main bar
    // has five popups; with it "&Dictionaries" is inserted at index 3.
    std::unique_ptr<wxMenuBar> none(BuildMenuBar(ids::kMainMenu, false));
    // Texts compared as UTF-8 (a failure shows them as text).
    std::vector<std::string> titles;
    for (size_t i = 0; i < none->GetMenuCount(); ++i) titles.push_back(Utf8(none->GetMenuLabel(i)));
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Options", "Word&lists", "&Window", "&Help"}));
    std::unique_ptr<wxMenuBar> withDict(BuildMenuBar(ids::kMainMenu, true));
    EXPECT_EQ(Utf8(withDict->GetMenuLabel(3)), "&Dictionaries");
    // The Dictionaries menu's items name no keys (F6, F7 and F9 are bound in
    // the main window's table).
    for (auto [command, label] : {std::pair{ids::Dictionary, "&Dictionary"},
                                  std::pair{ids::SelectKanji, "Select &Kanji"},
                                  std::pair{ids::Textpad, "&Textpad"},
                                  std::pair{ids::DictSetup, "&Setup..."}}) {
        wxMenuItem* item = withDict->FindItem(ids::WxId(command));
        ASSERT_NE(item, nullptr) << label;
        EXPECT_EQ(Utf8(item->GetItemLabel()), label);
    }
    // The document template's bar is a different set of seven menus, with "&Tools" at index 2 and
    // the Learn item showing its F3 accelerator in the label.
    std::unique_ptr<wxMenuBar> doc(BuildMenuBar(ids::kHandheldTemplate, false));
    EXPECT_EQ(doc->GetMenuCount(), 7u);  // the document menus keep "&Dictionaries"
    EXPECT_EQ(Utf8(doc->GetMenuLabel(2)), "&Tools");
    wxMenuItem* learn = doc->FindItem(ids::WxId(ids::Learn));
    ASSERT_NE(learn, nullptr);
    EXPECT_EQ(Utf8(learn->GetItemLabel()), "&Learn\tF3");
    wxMenuItem* newLesson = doc->FindItem(ids::WxId(ids::NewLesson));
    ASSERT_NE(newLesson, nullptr);
    EXPECT_EQ(Utf8(newLesson->GetItemLabel()), "New L&esson");
    EXPECT_EQ(Utf8(learn->GetHelp()), "Learn the entries in the currently selected stack(s)");
    EXPECT_EQ(CommandToolTip(ids::MoveLessonUp), "Move lesson up");
    EXPECT_EQ(CommandStatusText(ids::MoveLessonUp), "Move the selected lession up.");
    // Every wx id stays below the toolkit's limit and maps back.
    for (int command : {ids::FileNew, ids::AppExit, ids::StatusBar, ids::ImportWizard, ids::LanguageLast,
                        ids::Match, ids::XpMenus, ids::Dictionary}) {
        // Each sampled command must map to a wx id under 0x7FFF, and CommandOf must turn that id
        // back into the same command.
        EXPECT_LT(ids::WxId(command), 0x7FFF) << command;
        EXPECT_EQ(ids::CommandOf(ids::WxId(command)), command);
    }
    // Scans the main accelerator table for Shift+F5. It stays 0 when there is no such entry, so a
    // missing binding fails the comparison instead of passing silently.
    int shiftF5 = 0;
    for (auto& a : MainAccelerators())
        if (a.key == WXK_F5 && a.flags == wxACCEL_SHIFT) shiftF5 = a.command;
    EXPECT_EQ(shiftF5, ids::Match);
}

TEST(TrayMenu, DefaultItemIsPasteToDictionaryAtPositionTwo) {
    // Positions are zero-based: the third item of the tray menu is the dictionary paste, and it is
    // also the command DefaultCommand returns.
    std::unique_ptr<wxMenu> menu(CMemoraTrayIcon::BuildMenu());
    wxMenuItem* item = menu->FindItemByPosition(2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Utf8(item->GetItemLabel()), "Paste -> &Dictionary");
    EXPECT_EQ(ids::CommandOf(item->GetId()), ids::PasteToDictionary);
    EXPECT_EQ(CMemoraTrayIcon::DefaultCommand(), ids::PasteToDictionary);
    EXPECT_NE(menu->FindItem(ids::WxId(ids::PasteToKanjiInfo)), nullptr);
    EXPECT_NE(menu->FindItem(ids::WxId(ids::PasteToKanjiSelection)), nullptr);
    EXPECT_STREQ(CMemoraTrayIcon::kTip, "Dictionary of Memora");
}
