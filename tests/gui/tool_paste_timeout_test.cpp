// The tool windows' Paste (the tray menu's "Paste -> ..." items) from the
// real X clipboard of another program: an owner that lists text and never
// sends it leaves each window as the user left it while the read waited; an
// owner that then says it has nothing, and a clipboard without text, empty
// the query and search.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <gtest/gtest-printers.h>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/Menus.h"
#include "app/TrayIcon.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "input/gui/StrategyEdit.h"
#include "tests/gui/ToolTextsFixture.h"
#include "tests/gui/XTestClient.h"

namespace {

using Answer = SilentClipboardOwner::Answer;

class ToolPasteTimeout : public ToolTextsTest {
protected:
    ScopedClipboard<WxClipboard> clipboard;

    // A Japanese document, the test dictionaries set up.
    void StartJapanese() {
        gui::UseTestDictionaries(*profile, "Japanese <-> English");
        const std::string path = dir.File("x.mrm");
        WriteDocument(path, {{"Lesson 1", {{2, {"eins", "zwei"}}}}});
        ASSERT_TRUE(Start({path}));
        ASSERT_NO_FATAL_FAILURE(Language("Japanese"));
    }
    // The tray menu's item of that caption, chosen: its command runs as the
    // tray icon runs it (the icon itself may be missing from the test's
    // display, which has no notification area).
    static void ChooseTrayItem(const wxString& caption) {
        std::unique_ptr<wxMenu> menu(BuildTrayMenu());
        wxMenuItem* item = nullptr;
        for (wxMenuItem* i : menu->GetMenuItems())
            if (i->GetItemLabel() == caption) item = i;
        ASSERT_NE(item, nullptr) << caption;
        CMemoraTrayIcon::RunCommand(ids::CommandOf(item->GetId()));
    }
};

// What a tool window shows: its title, query, Analyze box and rows.
struct Showing {
    std::string title, query;
    bool analyze = false;
    int rows = 0;
    bool operator==(const Showing& o) const {
        return title == o.title && query == o.query && analyze == o.analyze && rows == o.rows;
    }
};
void PrintTo(const Showing& s, std::ostream* os) {
    *os << "'" << s.title << "' query '" << s.query << "' analyze " << s.analyze << " rows " << s.rows;
}

struct ToolRow {
    const char* item;  // the tray menu's caption
    int type;
    const char* typed;   // typed into its query field while the read waits
    const char* search;  // what it shows first
};
const ToolRow kTools[] = {
    {"Paste -> &Dictionary", ListCreator, "ab", "米"},
    {"Paste -> &Select Kanji", KanjiSelection, "ab", "water"},
    {"Paste -> &Info", KanjiInfo, "", "水"},
};

}  // namespace

// For each tool window, twice: it shows a search; another program takes the
// clipboard, lists text and never sends it; the tray's Paste brings the
// window up, and the user clicks its query field and types. After the
// read's limit the window shows what it showed after the typing (title,
// query, Analyze, rows). Then the owner says it has no text: the next Paste
// empties the window, as a clipboard without text does.
TEST_F(ToolPasteTimeout, APasteThatGetsNoAnswerInTimeLeavesTheToolWindowAsItWas) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    for (const ToolRow& t : kTools) {
        SCOPED_TRACE(t.item);
        CToolbarDialog* w = Host().GetWindow(t.type);
        auto* select = dynamic_cast<CKanjiSelectDlg*>(w);
        auto* info = dynamic_cast<CKanjiInfoDlg*>(w);
        const std::string kome = Utf8ToCodePage(t.search, 932);
        CStrategyEdit* query = t.type == ListCreator ? Dict()->GetQueryField() : select ? select->GetQueryField() : nullptr;
        auto showing = [&] {
            Showing s;
            s.title = Utf8(w->GetTitle());
            if (query) s.query = query->GetText();
            if (t.type == ListCreator) {
                s.analyze = Dict()->Model().IsAnalyzeChecked();
                s.rows = Dict()->GetResultList()->GetItemCount();
            } else if (select) {
                s.rows = select->GetResultList()->GetItemCount();
            } else if (info) {
                s.rows = int(info->GetList(CKanjiInfoModel::kKanji)->GetCount());
            }
            return s;
        };
        // Emptied as a paste of no text empties it: the query empty and
        // searched (the kanji selection then lists every kanji), the
        // kanji information cleared.
        auto emptied = [&](const Showing& was) {
            const Showing now = showing();
            if (!query) return now.rows == 0;
            return now.query.empty() && now.title != was.title && (select ? now.rows > 0 : now.rows == 0);
        };
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // The window shows a search.
            if (t.type == ListCreator) GetLanguageTools()->ShowDictionary(kome);
            else if (select) GetLanguageTools()->ShowKanjiSelection(kome);
            else GetLanguageTools()->ShowKanjiInfo(kome, 0);
            ASSERT_TRUE(Within([&] { return w->IsShown() && showing().rows > 0; }, 5000, "the search shown"));

            ASSERT_TRUE(KnownState(w));
            const std::string untyped = showing().query;
            auto owner = std::make_unique<SilentClipboardOwner>(Answer::ListsTextOnly);
            ASSERT_TRUE(owner->Owns());
            ASSERT_TRUE(Within([] { return GetLanguageTools()->IsClipboardTextAvailable(); }, 3000,
                               "the owner's text known"));
            ASSERT_NO_FATAL_FAILURE(ChooseTrayItem(t.item));
            ASSERT_TRUE(Within([&] { return owner->ContentRequests() >= 1; }, 3000, "the text asked for"));
            if (*t.typed) {
                ClickIn(query, wxRect(query->GetClientSize()));
                ASSERT_TRUE(Within([&] { return query->HasFocus(); }, 2000, "the query field has the keys"));
                wxUIActionSimulator().Text(t.typed);
                EXPECT_NE(SentinelKey(), nullptr);
            }
            const Showing before = showing();
            if (*t.typed) {
                EXPECT_NE(before.query, untyped) << "typed while the read waits";
            }
            // The read gave up: a Paste asks the owner again.
            ASSERT_TRUE(Within(
                [&] {
                    ChooseTrayItem(t.item);
                    return owner->ContentRequests() >= 2 || HasFailure();
                },
                5000, "a second read after the limit"));
            EXPECT_NE(SentinelKey(), nullptr);
            EXPECT_EQ(showing(), before) << "after a read without an answer";

            // The owner answers that it has no text: the window is emptied.
            owner->Refuse();
            EXPECT_TRUE(Within([&] { return emptied(before); }, 5000, "the window emptied")) << ::testing::PrintToString(showing());
            owner.reset();

            // A clipboard without text: Paste empties it as well (after a
            // search that filled it again).
            ClipboardData records;
            records.entryRecords = "x";
            ASSERT_TRUE(clipboard->Set(records));
            if (t.type == ListCreator) GetLanguageTools()->ShowDictionary(kome);
            else if (select) GetLanguageTools()->ShowKanjiSelection(kome);
            else GetLanguageTools()->ShowKanjiInfo(kome, 0);
            ASSERT_TRUE(Within([&] { return showing().rows > 0; }, 5000, "the search shown again"));
            const Showing searched = showing();
            ASSERT_NO_FATAL_FAILURE(ChooseTrayItem(t.item));
            EXPECT_TRUE(Within([&] { return emptied(searched); }, 5000, "emptied by a clipboard without text"))
                << ::testing::PrintToString(showing());
            if (t.type == ListCreator) {
                EXPECT_TRUE(Dict()->Model().IsAnalyzeChecked());
            }
        }
        GetToolWindowManager()->ShowTool(t.type, false);
    }
}
