// The menus of the main window show the items' own texts: the Dictionaries
// items and New Lesson name no key, and their keys (F6, F7, F9, Insert) work
// in the main window all the same. Real keys (XTest) under a window manager.
#include <string>

#include <wx/mdi.h>
#include <wx/menu.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Selection.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

class MainMenuTexts : public gui::WithTestDictionaries<ShellTest> {
protected:
    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    // The menu bar shown: the one of the document in front, else the window's.
    wxMenuBar* ShownMenuBar() {
        wxMDIChildFrame* child = Main()->GetActiveChild();
        return child && child->GetMenuBar() ? child->GetMenuBar() : Main()->GetMenuBar();
    }
    std::string LabelOf(int command) {
        wxMenuBar* bar = ShownMenuBar();
        wxMenuItem* item = bar ? bar->FindItem(ids::WxId(command)) : nullptr;
        return item ? Utf8(item->GetItemLabel()) : std::string("(no item)");
    }
};

TEST_F(MainMenuTexts, ItemsShowTheirOwnTextsAndTheirKeysWork) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
    // The main window's own menus, with no document open.
    EXPECT_EQ(LabelOf(ids::Dictionary), "&Dictionary");
    EXPECT_EQ(LabelOf(ids::SelectKanji), "Select &Kanji");
    EXPECT_EQ(LabelOf(ids::Textpad), "&Textpad");

    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Lesson 1", {{2, {"eins"}}}}, {"Lesson 2", {{3, {"zwei"}}}}});
    ASSERT_NE(App().GetDocManager()->OpenDocumentFile(path), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Active() != nullptr && Main()->GetActiveChild() != nullptr; }, 3000));
    CMemoraDoc* doc = Active();
    // The document's menus.
    EXPECT_EQ(LabelOf(ids::Dictionary), "&Dictionary");
    EXPECT_EQ(LabelOf(ids::SelectKanji), "Select &Kanji");
    EXPECT_EQ(LabelOf(ids::Textpad), "&Textpad");
    EXPECT_EQ(LabelOf(ids::NewLesson), "New L&esson");
    EXPECT_EQ(LabelOf(ids::Learn), "&Learn\tF3");

    // The keys, each twice.
    const struct {
        const char* name;
        int key, tool;
    } tools[] = {{"F6", WXK_F6, ListCreator}, {"F7", WXK_F7, KanjiSelection}, {"F9", WXK_F9, Textpad}};
    for (int round = 1; round <= 2; ++round) {
        for (const auto& row : tools) {
            SCOPED_TRACE(std::string(row.name) + ", round " + std::to_string(round));
            CSelectable::DeselectAll();
            ASSERT_TRUE(KnownState(Main()));
            gui::ExpectLessonViewHasTheKeys(row.name, -1);
            ASSERT_FALSE(GetToolWindowManager()->IsToolVisible(row.tool));
            RealKey(row.key);
            EXPECT_TRUE(Within([&] { return GetToolWindowManager()->IsToolVisible(row.tool); }, 3000,
                               std::string(row.name) + " opens its tool"));
            GetToolWindowManager()->ShowTool(row.tool, false);
        }
    }
    // Insert adds a lesson and edits its name; Enter keeps the name.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("Insert, round " + std::to_string(round));
        ASSERT_TRUE(KnownState(Main()));
        gui::ExpectLessonViewHasTheKeys("Insert", -1);
        const size_t lessons = doc->GetDocData()->GetLessons().size();
        RealKey(WXK_INSERT);
        EXPECT_TRUE(Within([&] { return doc->GetDocData()->GetLessons().size() == lessons + 1; }, 3000,
                           "Insert adds a lesson"));
        RealKey(WXK_RETURN);
    }
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
}

}  // namespace
