// Entries copied through the real X clipboard (the toolkit's clipboard, no
// stand-in) reach a document of other languages in its attributes' code
// pages: "Copy selection as entry" chosen in the dictionary window's Copy
// menu, Insert in the kanji information and Ctrl+C in the lesson view of a
// Japanese document, each pasted with Ctrl+V in the Edit dialog of a
// document whose readings (attribute 2) are Chinese simplified, saved and
// read back. Real keys and clicks under the window manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "dict/KanjiLookup.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/ImportExportFilter.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/ToolTextsFixture.h"
#include "widgets/Ids.h"
#include "widgets/SmallControls.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }

// The texts of an entry as its attributes' code pages read them.
std::string Texts(const CDocumentData& doc, const CEntry& e) {
    std::string out;
    for (int a = 0; a < 3; ++a)
        out += (a ? "/" : "") +
               CodePageToUtf8(e.GetAttr(a), ResolveCodePage(CodePageOfCharset(doc.GetAttributeCharset(a))));
    return out;
}

class EntriesThroughTheXClipboard : public ToolTextsTest {
protected:
    // The toolkit's clipboard under the X server.
    ScopedClipboard<WxClipboard> clipboard;

    // The main window in front, the stack of lesson 1 at the level clicked.
    ::testing::AssertionResult StackClicked(int level) {
        if (::testing::AssertionResult known = KnownState(Main()); !known) return known;
        auto chosen = [&] {
            return CountSelectedButtons(selkind::Stack) == 1 && GetSelectedStack() &&
                   GetSelectedStack()->GetLevel() == level && GetSelectedStack()->GetDocData() == Active()->GetDocData();
        };
        if (chosen()) return ::testing::AssertionSuccess();  // a click on it would take it out
        CSelectable::DeselectAll();
        WaitOutDoubleClick();  // a click of its own, never the second of a double click
        gui::ClickStack(gui::ActiveLessonPane(), 0, level);
        return Within(chosen, 2000, "stack selected");
    }
    // "Copy selection as entry": the Copy button clicked, its menu's item
    // chosen with the keys (its second item).
    ::testing::AssertionResult CopySelectionAsEntry() {
        bool chose = false;
        auto onOpen = [&](wxMenuEvent& e) {
            e.Skip();
            wxMenu* menu = e.GetMenu();
            if (!menu || chose || !menu->FindItem(CListCreator::WxId(CListCreator::kCopyEntries))) return;
            chose = true;
            Dict()->CallAfter([] {
                wxUIActionSimulator sim;
                sim.Char(WXK_DOWN);
                sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
            });
        };
        Dict()->Bind(wxEVT_MENU_OPEN, onOpen);
        const wxRect r = Dict()->ToolRect(CListCreator::kCopyButton);
        wxUIActionSimulator sim;
        sim.MouseMove(wxPoint(r.x + r.width / 2, r.GetBottom() + 40));
        Pump(30);
        sim.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        Pump(30);
        sim.MouseClick();
        const bool opened = WaitFor([&] { return chose; }, 3000);
        Dict()->Unbind(wxEVT_MENU_OPEN, onOpen);
        if (!opened) return ::testing::AssertionFailure() << "the Copy menu did not open";
        return Within([&] { return clipboard->KnownFormats().entryRecords; }, 3000, "entries copied");
    }
    // Ctrl+V in the Edit dialog of lesson 1's stack at level, opened with F2
    // from the lesson view; OK keeps the pasted row.
    ::testing::AssertionResult PastedInTheEditDialog(int level) {
        if (::testing::AssertionResult clicked = StackClicked(level); !clicked) return clicked;
        CEditEntriesDlg* dlg = nullptr;
        int rowsBefore = -1;
        std::vector<gui::UserStep> steps = {
            {"the dialog", [&] {
                 dlg = gui::ShownModal<CEditEntriesDlg>();
                 return dlg && dlg->IsActive();
             }},
            {"the grid's first cell clicked", [&] {
                 rowsBefore = dlg->GetGrid()->GetNumberRows();
                 ClickGridCell(dlg->GetGrid(), 0, 0);
                 return true;
             }},
            {"Ctrl+V in the grid", [&] {
                 if (!dlg->GetGrid()->GetGridWindow()->HasFocus()) return false;
                 wxUIActionSimulator().Char('V', wxMOD_CONTROL);
                 return true;
             }},
            {"the pasted row", [&] { return dlg->GetGrid()->GetNumberRows() == rowsBefore + 1; }},
            {"OK", [&] {
                 ui->answers = {ui::IdYes};
                 dlg->AskAndClose();
                 return true;
             }},
        };
        gui::ModalSteps run(steps, 20000);
        wxUIActionSimulator().Char(WXK_F2);  // the Edit dialog runs inside the wait below
        if (!WaitFor([&] { return run.Done(); }, 20000)) return ::testing::AssertionFailure() << run.Stuck();
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

// Each road's entry, pasted into a document whose readings are Chinese
// simplified, is saved in its attributes' code pages: its kana reading reads
// back as kana (never as the Shift-JIS bytes read as Chinese).
TEST_F(EntriesThroughTheXClipboard, EntriesPastedIntoADocumentOfOtherLanguagesKeepTheirTexts) {
    ASSERT_TRUE(Start());
    std::vector<std::unique_ptr<CEntry>> waterEntry;
    ASSERT_TRUE(ReadEntryRecords(kanjilookup::KanjiEntryRecords({Sjis("水")}, 1), waterEntry));
    const std::string water = "水/" + CodePageToUtf8(waterEntry[0]->GetAttr2(), 932) + "/" + waterEntry[0]->GetAttr3();
    const std::string kome = "米/こめ/rice";

    const std::string target = dir.File("chinese-readings.mrm");
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(
        target, {{"Japanese", "Chinese simplified"}, {{"Words", {{3, {Sjis("麦"), "", "wheat"}}}}}, true, {}}));
    const std::string source = dir.File("japanese.mrm");
    ASSERT_NO_FATAL_FAILURE(
        gui::WriteDoc(source, {{"Japanese", "Japanese"}, {{"Words", {{2, {Sjis("米"), Sjis("こめ"), "rice"}}}}}, true, {}}));
    // The Japanese document first: its copy is the first road.
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(source));
    Pump(30);
    ASSERT_NO_FATAL_FAILURE(Language("Japanese"));

    std::vector<std::string> expected = {"麦//wheat"};
    const struct {
        const char* road;
        std::string texts;
    } roads[] = {
        {"Ctrl+C in the lesson view of a Japanese document", kome},
        {"the dictionary window's Copy selection as entry", kome},
        {"the kanji information's Insert", water},
    };
    int road = 0;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        // The program's clipboard is another's first: the copy below puts
        // its entries there anew.
        ClipboardData other;
        other.text = u"something else";
        ASSERT_TRUE(clipboard->Set(other));
        ASSERT_FALSE(clipboard->KnownFormats().entryRecords);
        if (road == 0) {
            ASSERT_EQ(Active()->GetDocData()->GetAttributeCharset(1), 128);
            ASSERT_TRUE(StackClicked(2));
            RealKey('C', wxMOD_CONTROL);
            ASSERT_TRUE(Within([&] { return clipboard->KnownFormats().entryRecords; }, 3000, "entries copied"));
            // The document of Chinese readings opens in front.
            ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(target));
            Pump(30);
            ASSERT_EQ(Active()->GetDocData()->GetAttributeCharset(1), 134);
        } else if (road == 1) {
            ASSERT_TRUE(DictionaryRowChosen("米"));
            ASSERT_TRUE(CopySelectionAsEntry());
            Dict()->Hide();
        } else {
            // Insert adds to the selected stack, through the clipboard; the
            // entries stay there.
            ASSERT_TRUE(StackClicked(2));
            CStack* level2 = Active()->GetDocData()->GetLessons().at(0)->GetStack(2);
            const int before = level2->GetEntryCount();
            GetLanguageTools()->ShowKanjiInfo(Sjis("水"), 0);
            auto* info = dynamic_cast<CKanjiInfoDlg*>(Host().FindWindow(KanjiInfo));
            ASSERT_NE(info, nullptr);
            ASSERT_TRUE(Within([&] { return info->IsActive(); }, 3000, "kanji information active"));
            CColorListBox* list = info->GetList(CKanjiInfoModel::kKanji);
            wxRect row = list->GetClientRect();
            row.height = 12;
            ClickIn(list, row);
            ASSERT_TRUE(Within([&] {
                wxArrayInt rows;
                return list->GetSelections(rows) == 1 && list->HasFocus();
            }, 2000, "kanji row selected"));
            RealKey(WXK_INSERT);
            ASSERT_TRUE(Within([&] { return level2->GetEntryCount() == before + 1; }, 5000, "the inserted entry"));
            info->Hide();
            ASSERT_TRUE(clipboard->KnownFormats().entryRecords);
        }
        ASSERT_TRUE(PastedInTheEditDialog(3));
        expected.push_back(r.texts);
        ASSERT_TRUE(Active()->Save());
        std::vector<std::string> level3;
        ASSERT_TRUE(gui::ReadDoc(target, [&](CDocumentData& reopened) {
            for (const CEntry* e : reopened.GetLessons().at(0)->GetStack(3)->GetEntries())
                level3.push_back(Texts(reopened, *e));
        }));
        // This road's entry is there with its texts, as often as pasted so
        // far (an earlier road's fault is not counted again).
        EXPECT_EQ(level3.size(), expected.size()) << ::testing::PrintToString(level3);
        EXPECT_EQ(std::count(level3.begin(), level3.end(), r.texts), std::count(expected.begin(), expected.end(), r.texts))
            << ::testing::PrintToString(level3);
        // Only OK's questions whether to keep the dialog's changes.
        for (const std::string& box : BoxTexts())
            EXPECT_EQ(box, "Modified entries!: Do you want to keep your modifications?");
        ++road;
    }
}
