// Auto paste in the dictionary window takes only a new clipboard text: a
// clipboard without text (the entry records an Insert leaves there, or its
// owner gone) keeps the query and its results. Real clicks and keys under
// the window manager; the inserted entries are saved and read back.
#include <string>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/CountingClipboard.h"
#include "widgets/Ids.h"

using namespace gui;

namespace {

class AutoPasteGui : public WithTestDictionaries<ShellTest> {
protected:
    ScopedClipboard<CountingClipboard> clipboard;

    CListCreator* Dict() {
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        return host ? host->GetListCreator() : nullptr;
    }
    std::string Headwords() {
        wxListCtrl* list = Dict()->GetResultList();
        std::string out;
        for (long r = 0; r < list->GetItemCount(); ++r) out += (r ? "|" : "") + Utf8(list->GetItemText(r, 0));
        return out;
    }
    std::string Query() { return CodePageToUtf8(Dict()->GetQueryField()->GetText(), 932); }
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    }
    // Two more reads of the clipboard text by the half-second poll.
    ::testing::AssertionResult TwoPolls(const std::string& what) {
        // A poll looks at the formats first and asks for the text only when
        // there is text.
        const int before = clipboard->formatLooks;
        return Within([&] { return clipboard->formatLooks >= before + 2; }, 4000, what + ": two polls");
    }
    // A real click on the first result row, then the real Insert.
    void InsertFirstRow(CStack* stack, size_t expected) {
        wxListCtrl* list = Dict()->GetResultList();
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        ClickOn(list);  // the list takes the keys
        wxUIActionSimulator sim;
        sim.MouseMove(list->ClientToScreen(wxPoint(30, row.y + row.height / 2)));
        sim.MouseClick();
        ASSERT_TRUE(Within([&] { return list->GetSelectedItemCount() == 1 && list->GetItemState(0, wxLIST_STATE_SELECTED); }, 2000,
                           "first row selected"));
        RealKey(WXK_INSERT);
        ASSERT_TRUE(Within([&] { return stack->GetEntryCount() == int(expected); }, 3000, "Insert adds the entry"));
    }
};

}  // namespace

TEST_F(AutoPasteGui, ANewEntryOrAnEmptyClipboardKeepsTheQueryAndItsResults) {
    const std::string path = dir.File("words.mrm");
    WriteJapaneseDocument(path, {});
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
    ASSERT_GT(japanese, 0);
    RunMain(ids::LanguageFirst + japanese - 1);
    // One stack selected: level 3 of the lesson.
    CLessonPane* pane = ActiveLessonPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    ClickStack(pane, 0, 3);
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    ASSERT_TRUE(Within([&] { return stack->IsSelected(); }, 2000, "stack selected"));
    const int before = stack->GetEntryCount();

    RunMain(ids::Dictionary);
    ASSERT_NE(Dict(), nullptr);
    ASSERT_TRUE(WaitUntilPlaced(Dict()));
    Dict()->RunCommand(CListCreator::kAutoPaste);
    clipboard->counting = true;
    const struct {
        const char* copied;   // text the user copies elsewhere
        const char* query;    // what the query field shows
        const char* rows;
    } rounds[] = {{"書きます", "書きます", "書く"}, {"食べます", "食べます", "食べる"}};
    size_t inserted = 0;
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.copied);
        ClipboardData copied;
        copied.text = Utf8ToUtf16(r.copied);
        clipboard->data = copied;
        ASSERT_TRUE(Within([&] { return Headwords() == r.rows; }, 3000, "auto paste queried")) << Headwords();
        ASSERT_NO_FATAL_FAILURE(InsertFirstRow(stack, before + ++inserted));
        EXPECT_FALSE(clipboard->data.text && !clipboard->data.text->empty()) << "Insert left its records there";
        ASSERT_TRUE(TwoPolls("after Insert"));
        EXPECT_EQ(Query(), r.query);
        EXPECT_EQ(Headwords(), r.rows);
        // The owner of the clipboard exits: nothing is on it.
        clipboard->data = ClipboardData{};
        ASSERT_TRUE(TwoPolls("clipboard emptied"));
        EXPECT_EQ(Query(), r.query);
        EXPECT_EQ(Headwords(), r.rows);
    }
    Dict()->RunCommand(CListCreator::kAutoPaste);
    clipboard->counting = false;
    ASSERT_TRUE(Active()->DoSave(path, true));
    EXPECT_TRUE(ReadDoc(path, [&](CDocumentData& d) {
        std::vector<std::string> texts;
        for (const CEntry* e : d.GetLessons().at(0)->GetStack(3)->GetEntries())
            texts.push_back(CodePageToUtf8(e->GetAttr1(), 932));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "書く"), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "食べる"), 1);
    }));
}
