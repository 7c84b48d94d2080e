// Texts of the dictionary tools (Shift-JIS) reaching documents and the
// Textpad in other code pages, with real keys and clicks under the window
// manager: entries inserted or pasted from the tools arrive in their
// attributes' code pages (or are refused with a box, adding nothing), the
// Textpad takes what it is sent into its own code page, its caret survives a
// change of language, and F6 on a cell of another script does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dict/KanjiLookup.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/EntryClipboard.h"
#include "persist/ImportExportFilter.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/ToolTextsFixture.h"
#include "tests/gui/ToolkitWarnings.h"
#include "widgets/Ids.h"
#include "widgets/SmallControls.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }

class ToolTexts : public ToolTextsTest {
protected:
    ScopedClipboard<> clipboard;

    // The kanji selection queried for a meaning, its one kanji clicked.
    ::testing::AssertionResult KanjiCellChosen(const std::string& meaning) {
        GetLanguageTools()->ShowKanjiSelection(meaning);
        auto* s = dynamic_cast<CKanjiSelectDlg*>(Host().FindWindow(KanjiSelection));
        if (!s || !Within([&] { return s->IsActive() && s->GetResultList()->GetItemCount() == 1; }, 3000,
                          "kanji selection with one kanji"))
            return ::testing::AssertionFailure() << "the kanji selection did not show one kanji";
        wxRect r;
        s->GetResultList()->GetItemRect(0, r);
        ClickIn(s->GetResultList(), r);
        return Within([&] { return s->GetResultList()->GetSelectedItemCount() == 1; }, 2000, "kanji cell selected");
    }
    // The kanji information on the kanji, its row in the kanji list clicked.
    ::testing::AssertionResult KanjiInfoRowChosen(const std::string& kanji) {
        GetLanguageTools()->ShowKanjiInfo(Sjis(kanji), 0);
        auto* info = dynamic_cast<CKanjiInfoDlg*>(Host().FindWindow(KanjiInfo));
        if (!info || !Within([&] { return info->IsActive(); }, 3000, "kanji information active"))
            return ::testing::AssertionFailure() << "the kanji information is not active";
        CColorListBox* list = info->GetList(CKanjiInfoModel::kKanji);
        wxRect r = list->GetClientRect();
        r.height = 12;
        ClickIn(list, r);
        return Within([&] {
            wxArrayInt rows;
            return list->GetSelections(rows) == 1 && rows[0] == 0 && list->HasFocus();
        }, 2000, "kanji row selected");
    }
    // The main window in front, the stack of lesson 1 at the level clicked.
    ::testing::AssertionResult StackClicked(int level) {
        if (::testing::AssertionResult known = KnownState(Main()); !known) return known;
        CSelectable::DeselectAll();
        gui::ClickStack(gui::ActiveLessonPane(), 0, level);
        return Within([&] { return CountSelectedButtons(selkind::Stack) == 1 && GetSelectedStack() &&
                                   GetSelectedStack()->GetLevel() == level; },
                      2000, "stack selected");
    }
};

// The texts of an entry as its attributes' code pages read them.
std::string Texts(const CDocumentData& doc, const CEntry& e) {
    std::string out;
    for (int a = 0; a < 3; ++a)
        out += (a ? "/" : "") + CodePageToUtf8(e.GetAttr(a), ResolveCodePage(CodePageOfCharset(doc.GetAttributeCharset(a))));
    return out;
}

}  // namespace

// Every road from the tools into a document whose readings are Chinese
// simplified, English or Japanese: Insert in the dictionary window, the
// kanji selection and the kanji information into the selected stack, and
// "Copy selection as entry" pasted with Ctrl+V in the lesson view; then,
// in the Edit dialog, F6 on a cell and Insert, and Ctrl+V. The entries come
// in their attributes' code pages and are saved so; where a code page cannot
// hold a text, the paste box says so and nothing is added.
TEST_F(ToolTexts, EntriesFromTheToolsTakeTheirAttributesCodePages) {
    ASSERT_TRUE(Start());
    std::vector<std::unique_ptr<CEntry>> waterEntry;
    ASSERT_TRUE(ReadEntryRecords(kanjilookup::KanjiEntryRecords({Sjis("水")}, 1), waterEntry));
    const std::string waterTexts = "水/" + CodePageToUtf8(waterEntry[0]->GetAttr2(), 932) + "/" + waterEntry[0]->GetAttr3();
    struct Case {
        const char* reading;  // the language of attribute 2
        bool refused;         // its code page cannot hold the texts
    } cases[] = {{"Chinese simplified", false}, {"English", true}, {"Japanese", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        const std::string path = dir.File(std::string("words-") + c.reading + ".mrm");
        gui::DocLesson words{"Words", {{3, {Sjis("米"), "", "rice"}}}};
        ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{"Japanese", c.reading}, {words}, true, {}}));
        wxDocument* opened = App().GetDocManager()->OpenDocumentFile(path);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(Within([&] { return Active() == opened; }, 3000, "document in front"));
        ASSERT_NO_FATAL_FAILURE(Language("Japanese"));
        CDocumentData& doc = *Active()->GetDocData();
        ASSERT_EQ(doc.GetAttributeCharset(1), c.reading == std::string("Japanese") ? 128 : c.reading == std::string("English") ? 0 : 134);
        CStack* stack = doc.GetLessons().at(0)->GetStack(2);
        const size_t boxes = BoxTexts().size();
        int roads = 0;

        // Insert in each tool window, into the selected stack; each road's
        // entry (or its box) arrives before the next road starts.
        auto arrived = [&] {
            ++roads;
            return Within([&] { return c.refused ? BoxTexts().size() == boxes + size_t(roads)
                                                 : stack->GetEntryCount() == roads; },
                          5000, "the entry or the box");
        };
        ASSERT_TRUE(StackClicked(2));
        ASSERT_TRUE(DictionaryRowChosen("米"));
        RealKey(WXK_INSERT);
        ASSERT_TRUE(arrived());
        ASSERT_TRUE(KanjiCellChosen("water"));
        RealKey(WXK_INSERT);
        ASSERT_TRUE(arrived());
        ASSERT_TRUE(KanjiInfoRowChosen("水"));
        RealKey(WXK_INSERT);
        ASSERT_TRUE(arrived());
        // "Copy selection as entry", then Ctrl+V in the lesson view.
        ASSERT_TRUE(DictionaryRowChosen("米"));
        Dict()->RunCommand(CListCreator::kCopyEntries);
        ASSERT_TRUE(clipboard->data.entryRecords.has_value());
        // The stack stays selected from the Inserts: the main window in
        // front takes the keys.
        ASSERT_TRUE(KnownState(Main()));
        ASSERT_EQ(GetSelectedStack(), stack);
        RealKey('V', wxMOD_CONTROL);
        ASSERT_TRUE(arrived());

        // The Edit dialog of the stack: F6 on the 米 cell and Insert in the
        // dictionary window; Ctrl+V of the copied entry. OK keeps the rows.
        CEditEntriesDlg* dlg = nullptr;
        int rowsBefore = -1;
        CStack* edited = doc.GetLessons().at(0)->GetStack(3);
        long hit = -1;
        std::vector<gui::UserStep> steps = {
            {"the dialog", [&] {
                 dlg = gui::ShownModal<CEditEntriesDlg>();
                 return dlg && dlg->IsActive();
             }},
            {"the 米 cell clicked", [&] {
                 wxGrid* g = dlg->GetGrid();
                 for (int r = 0; r < g->GetNumberRows(); ++r)
                     if (dlg->Session().Grid().GetText(r, 0) == Sjis("米")) {
                         ClickGridCell(g, r, 0);
                         rowsBefore = g->GetNumberRows();
                         return true;
                     }
                 return false;
             }},
            {"F6", [&] {
                 if (dlg->Session().Grid().GetText(dlg->GetGrid()->GetGridCursorRow(), 0) != Sjis("米")) return false;
                 wxUIActionSimulator().Char(WXK_F6);
                 return true;
             }},
            // The steps wait for F6's search (it runs under its progress
            // window) without a loop of their own.
            {"the hit of F6", [&] {
                 wxListCtrl* list = Dict()->GetResultList();
                 for (long r = 0; r < list->GetItemCount(); ++r)
                     if (Utf8(list->GetItemText(r, 0)) == "米") hit = r;
                 return hit >= 0 && Dict()->IsActive();
             }},
            {"the hit clicked", [&] {
                 wxRect r;
                 Dict()->GetResultList()->GetItemRect(hit, r);
                 r.width = 40;
                 ClickIn(Dict()->GetResultList(), r);
                 return true;
             }},
            {"the hit chosen", [&] {
                 wxListCtrl* list = Dict()->GetResultList();
                 return list->GetSelectedItemCount() == 1 && list->GetItemState(hit, wxLIST_STATE_SELECTED);
             }},
            {"Insert", [&] {
                 if (!Dict()->IsActive() || !Dict()->GetResultList()->HasFocus()) return false;
                 wxUIActionSimulator().Char(WXK_INSERT);
                 return true;
             }},
            {"the row arrived or the box", [&] {
                 return c.refused ? BoxTexts().size() > boxes + size_t(roads)
                                  : dlg->GetGrid()->GetNumberRows() == rowsBefore + 1 ||
                                        edited->GetEntryCount() == 2;
             }},
            {"back to the dialog", [&] {
                 Dict()->Hide();
                 dlg->Raise();
                 return dlg->IsActive();
             }},
            {"Ctrl+V in the grid", [&] {
                 dlg->GetGrid()->GetGridWindow()->SetFocus();
                 wxUIActionSimulator().Char('V', wxMOD_CONTROL);
                 return true;
             }},
            {"the pasted row or the box", [&] {
                 return c.refused ? BoxTexts().size() > boxes + size_t(roads) + 1
                                  : dlg->GetGrid()->GetNumberRows() == rowsBefore + 2;
             }},
            {"OK", [&] {
                 ui->answers = {ui::IdYes};
                 dlg->AskAndClose();
                 return true;
             }},
        };
        // F2 edits the selected stack, into which Insert adds.
        ASSERT_TRUE(StackClicked(3));
        gui::ModalSteps run(steps, 20000);
        stackcmd::Edit(*edited);
        ASSERT_TRUE(run.AllDone(0)) << run.Stuck();
        roads += 2;

        const std::vector<std::string> shown = BoxTexts();
        if (c.refused) {
            ASSERT_EQ(shown.size() - boxes, size_t(roads)) << ::testing::PrintToString(shown);
            for (size_t b = boxes; b < shown.size(); ++b)
                EXPECT_EQ(shown[b].rfind("Paste: The copied entries are in other languages than this document: "
                                         "their texts of the attribute",
                                         0),
                          0u)
                    << shown[b];
        } else {
            // Only OK's question whether to keep the dialog's changes.
            EXPECT_EQ(std::vector<std::string>(shown.begin() + long(boxes), shown.end()),
                      std::vector<std::string>{"Modified entries!: Do you want to keep your modifications?"});
        }
        ASSERT_TRUE(Active()->Save());
        std::vector<std::string> level2, level3;
        ASSERT_TRUE(gui::ReadDoc(path, [&](CDocumentData& reopened) {
            for (const CEntry* e : reopened.GetLessons().at(0)->GetStack(2)->GetEntries())
                level2.push_back(Texts(reopened, *e));
            for (const CEntry* e : reopened.GetLessons().at(0)->GetStack(3)->GetEntries())
                level3.push_back(Texts(reopened, *e));
        }));
        std::sort(level2.begin(), level2.end());
        std::sort(level3.begin(), level3.end());
        const std::string kome = "米/こめ/rice";
        if (c.refused) {
            EXPECT_TRUE(level2.empty()) << ::testing::PrintToString(level2);
            EXPECT_EQ(level3, std::vector<std::string>{"米//rice"});
        } else {
            std::vector<std::string> two = {kome, kome, waterTexts, waterTexts};
            std::sort(two.begin(), two.end());
            EXPECT_EQ(level2, two);
            EXPECT_EQ(level3, (std::vector<std::string>{"米//rice", kome, kome}));
        }
        EXPECT_EQ(stack->GetEntryCount(), int(level2.size()));
        Active()->Modify(false);
        App().GetDocManager()->CloseDocument(Active());
        ASSERT_TRUE(Within([&] {
            const std::vector<CMemoraDoc*> open = Documents();
            return std::find(open.begin(), open.end(), opened) == open.end();
        }, 3000, "document closed"));
    }
}

// The Textpad held to the font of an earlier language takes what the tools
// send it into its own code page: after "ni3hao3" typed under Chinese
// simplified and Options > Japanese, F9 from the kanji information and F9 on
// a dictionary row (twice) append their texts as those characters. Held to
// Chinese traditional ("說" pasted), the kanji comes, and a row with kana is
// refused with the pad's box, the text left as it was. The pad's toolbar
// hands its selection (the kanji) to the tools from its code page too.
TEST_F(ToolTexts, TheTextpadTakesWhatItIsSentIntoItsCodePage) {
    ASSERT_TRUE(Start());
    const std::string row = "米 [こめ] rice\r\n";
    struct Case {
        const char* language;
        const char* typed;  // typed with real keys, else pasted
        const char* held;   // the pad's text then
        int codePage;
        bool refusesKana;
    } cases[] = {
        {"Chinese simplified", "ni3hao3", "nǐhǎo", 936, false},
        {"Chinese traditional", nullptr, "說", 950, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_NO_FATAL_FAILURE(Language(c.language));
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        CStrategyEdit* edit = pad->GetEdit();
        edit->SetText(std::string());
        ASSERT_TRUE(Within([&] { return pad->IsActive(); }, 3000, "pad active"));
        ClickIn(edit, edit->GetClientRect());
        auto read = [&] { return CodePageToUtf8(edit->GetText(), edit->GetCodePage()); };
        if (c.typed) {
            wxUIActionSimulator().Text(c.typed);
        } else {
            clipboard->data = ClipboardData();
            clipboard->data.text.emplace(u"說");
            RealKey('V', wxMOD_CONTROL);
        }
        ASSERT_TRUE(Within([&] { return read() == c.held; }, 3000, "held text")) << read();
        const size_t boxes = BoxTexts().size();
        ASSERT_NO_FATAL_FAILURE(Language("Japanese"));
        ASSERT_TRUE(Within([&] { return BoxTexts().size() == boxes + 1; }, 3000, "held notice"));
        ASSERT_TRUE(pad->IsHeldToFont());
        ASSERT_EQ(edit->GetCodePage(), c.codePage);

        std::string expected = c.held;
        ASSERT_TRUE(KanjiInfoRowChosen("水"));
        RealKey(WXK_F9);
        expected += "水\r\n";
        EXPECT_TRUE(Within([&] { return read() == expected; }, 3000, "kanji in the pad")) << read();
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            ASSERT_TRUE(DictionaryRowChosen("米"));
            RealKey(WXK_F9);
            if (!c.refusesKana) expected += row;
            EXPECT_TRUE(Within([&] { return read() == expected; }, 3000, "row in the pad")) << read();
            const std::vector<std::string> shown = BoxTexts();
            if (c.refusesKana) {
                ASSERT_EQ(shown.size(), boxes + 1 + size_t(time));
                EXPECT_EQ(shown.back(), "Quillfox TextPad: " + CTextpadDialog::RefusedTextMessage("こ", 950));
            } else {
                EXPECT_EQ(shown.size(), boxes + 1) << shown.back();
            }
        }
        EXPECT_EQ(read(), expected);

        // The kanji at the end of the first line selected with keys, then
        // the toolbar's tools, each shown by the window it reaches.
        pad->ShowAndFocus();
        ASSERT_TRUE(Within([&] { return pad->IsActive() && edit->HasFocus(); }, 3000, "pad has the keys"));
        RealKey(WXK_HOME, wxMOD_CONTROL);
        RealKey(WXK_END);
        RealKey(WXK_LEFT, wxMOD_SHIFT);
        ASSERT_EQ(CodePageToUtf8(edit->GetSelText(), edit->GetCodePage()), "水");
        auto query = [&] { return CodePageToUtf8(Dict()->GetQueryField()->GetText(), Dict()->GetCodePage()); };
        auto* info = dynamic_cast<CKanjiInfoDlg*>(Host().FindWindow(KanjiInfo));
        ASSERT_NE(info, nullptr);
        const struct {
            int command;
            const char* what;
            std::function<bool()> shown;
        } tools[] = {
            {CTextpadDialog::kKanjiInfo, "the kanji information on 水",
             [&] { return info->IsShown() && info->Model().Kanji() == Sjis("水"); }},
            {CTextpadDialog::kQuery, "水 queried",
             [&] { return Dict()->IsShown() && query() == "水" && !Dict()->Model().IsAnalyzeChecked(); }},
            {CTextpadDialog::kAnalyze, "水 analysed",
             [&] { return Dict()->IsShown() && query() == "水" && Dict()->Model().IsAnalyzeChecked(); }},
        };
        for (const auto& t : tools) {
            SCOPED_TRACE(t.what);
            info->ClearText();
            Dict()->GetQueryField()->SetText(std::string());
            ASSERT_FALSE(t.shown());
            EXPECT_TRUE(pad->IsCommandEnabled(t.command));
            pad->RunCommand(t.command);
            EXPECT_TRUE(Within(t.shown, 3000, t.what)) << query();
        }
        EXPECT_EQ(BoxTexts().size(), boxes + 1 + (c.refusesKana ? 2 : 0));
        edit->SetText(std::string());
        pad->Hide();
        Dict()->Hide();
        info->Hide();
        // The desktop took the keys from them (the next round's windows
        // become active anew).
        ASSERT_TRUE(Within([&] { return !pad->IsActive() && !Dict()->IsActive() && !info->IsActive(); }, 3000,
                           "tool windows inactive"));
    }
}

// A change of language that gives the Textpad the new language's font keeps
// its caret and its selection on their characters: "hello world" with the
// caret after "hello", Options > English, X typed; Options > Chinese
// simplified again, Y typed; " world" selected, a change, X typed over it;
// Japanese "かなかな" with the caret after two characters, Options > Chinese
// simplified (which holds kana), X typed.
TEST_F(ToolTexts, TheTextpadsCaretStaysOnItsCharactersOverAChangeOfLanguage) {
    ASSERT_TRUE(Start());
    struct Step {
        const char* language;   // the language chosen before the keys
        std::vector<int> keys;  // then these keys (Shift with a negative number)
        const char* typed;
        const char* text;       // the pad's text afterwards
    };
    struct Case {
        const char* from;
        const char* start;
        std::vector<int> place;  // the keys that place the caret
        std::vector<Step> steps;
    } cases[] = {
        {"Chinese simplified", "hello world", {WXK_END, WXK_LEFT, WXK_LEFT, WXK_LEFT, WXK_LEFT, WXK_LEFT, WXK_LEFT},
         {{"English", {}, "X", "helloX world"}, {"Chinese simplified", {}, "Y", "helloXY world"}}},
        {"Chinese simplified", "hello world", {WXK_HOME, WXK_RIGHT, WXK_RIGHT, WXK_RIGHT, WXK_RIGHT, WXK_RIGHT},
         {{"English", {-WXK_END}, "", "hello world"}, {"Chinese simplified", {}, "X", "helloX"}}},
        {"Japanese", "かなかな", {WXK_HOME, WXK_RIGHT, WXK_RIGHT},
         {{"Chinese simplified", {}, "X", "かなXかな"}, {"Japanese", {}, "Y", "かなXYかな"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ASSERT_NO_FATAL_FAILURE(Language(c.from));
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        pad->RunCommand(CTextpadDialog::kRomajiMode);
        CStrategyEdit* edit = pad->GetEdit();
        edit->SetText(Utf8ToCodePage(c.start, edit->GetCodePage()));
        auto read = [&] { return CodePageToUtf8(edit->GetText(), edit->GetCodePage()); };
        ASSERT_TRUE(Within([&] { return pad->IsActive(); }, 3000, "pad active"));
        ClickIn(edit, edit->GetClientRect());
        for (int key : c.place) RealKey(key);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.language);
            ASSERT_NO_FATAL_FAILURE(Language(s.language));
            ASSERT_EQ(Host().GetTextpadDialog(), pad);
            ASSERT_FALSE(pad->IsHeldToFont());
            pad->ShowAndFocus();
            ASSERT_TRUE(Within([&] { return pad->IsActive() && edit->HasFocus(); }, 3000, "pad has the keys"));
            for (int key : s.keys) RealKey(std::abs(key), key < 0 ? wxMOD_SHIFT : 0);
            if (*s.typed) wxUIActionSimulator().Text(s.typed);
            EXPECT_TRUE(Within([&] { return read() == s.text; }, 3000, "typed")) << read();
        }
        edit->SetText(std::string());
        pad->Hide();
    }
}

// A Japanese document under Chinese traditional: on the 食べる and the 食
// cells F6, F7 and F8 do nothing and their commands are disabled. In the
// cell's editor F6 runs: the dictionary window keeps its query field where
// its code page cannot hold the selection (べる), and shows 食 as itself.
TEST_F(ToolTexts, F6OnACellOfAnotherScriptDoesNothingAndTheEditorsF6HandsOverCharacters) {
    ASSERT_TRUE(Start());
    // A document made with Japanese attributes while the program knows the
    // language (their texts and fonts in its character set), saved and
    // opened under Japanese.
    const std::string path = dir.File("japanese.mrm");
    gui::DocLesson words{"Words", {{3, {Sjis("食べる"), "", "eat"}}, {3, {Sjis("食"), "", "food"}}}};
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{"Japanese", "Japanese"}, {words}, true, {}}));
    ASSERT_NO_FATAL_FAILURE(Language("Japanese"));
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    // The document in front has made its language current (the steps it
    // queued for that have run): the language chosen next stays.
    ASSERT_TRUE(Within([&] { return Active() && Active()->GetFilename() == path && Main()->IsActive() &&
                                    !wxTheApp->HasPendingEvents(); },
                       3000, "the document in front"));
    ASSERT_EQ(Active()->GetDocData()->GetAttributeFont(0).charset, 128);
    ASSERT_NO_FATAL_FAILURE(Language("Chinese traditional"));
    GetLanguageTools()->ShowDictionary(std::string());
    ASSERT_TRUE(Within([&] { return Dict()->IsShown(); }, 3000, "dictionary window"));
    Dict()->GetQueryField()->SetText("rice");
    Dict()->Hide();
    const size_t boxes = BoxTexts().size();
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    CEditEntriesDlg* dlg = nullptr;
    auto rowOf = [&](const char* word) {
        for (int r = 0; r < dlg->GetGrid()->GetNumberRows(); ++r)
            if (dlg->Session().Grid().GetText(r, 0) == Sjis(word)) return r;
        return -1;
    };
    auto clickCell = [&](const char* word) {
        wxGrid* g = dlg->GetGrid();
        const int r = rowOf(word);
        ClickGridCell(g, r, 0);
        return r;
    };
    auto query = [&] { return CodePageToUtf8(Dict()->GetQueryField()->GetText(), Dict()->GetCodePage()); };
    std::vector<gui::UserStep> steps = {{"the dialog", [&] {
                                             dlg = gui::ShownModal<CEditEntriesDlg>();
                                             return dlg && dlg->IsActive();
                                         }}};
    for (const char* word : {"食べる", "食"}) {
        const std::string w = word;
        steps.push_back({w + " clicked", [&, word] {
                             const int r = clickCell(word);
                             return WaitFor([&] { return dlg->GetGrid()->GetGridCursorRow() == r; }, 2000);
                         }});
        steps.push_back({w + ": F6, F7, F8", [&] {
                             EXPECT_FALSE(dlg->IsCommandEnabled(CEditEntriesDlg::kDictionary));
                             EXPECT_FALSE(dlg->IsCommandEnabled(CEditEntriesDlg::kAnalyze));
                             EXPECT_FALSE(dlg->IsCommandEnabled(CEditEntriesDlg::kKanjiInfo));
                             EXPECT_FALSE(dlg->IsCommandEnabled(CEditEntriesDlg::kSelectKanjiCmd));
                             for (int key : {WXK_F6, WXK_F7, WXK_F8}) wxUIActionSimulator().Char(key);
                             return true;
                         }});
        steps.push_back({w + ": nothing happened", [&] {
                             if (!SentinelKey(2000)) return false;
                             EXPECT_FALSE(Dict()->IsShown());
                             EXPECT_EQ(BoxTexts().size(), boxes);
                             EXPECT_TRUE(dlg->IsActive());
                             return true;
                         }});
    }
    const struct {
        const char* word;
        const char* query;  // the query field afterwards
    } edits[] = {{"食べる", "rice"}, {"食", "食"}};
    for (const auto& e : edits) {
        const std::string w = e.word;
        steps.push_back({w + ": F2", [&, e] {
                             dlg->Raise();
                             if (!dlg->IsActive()) return false;
                             clickCell(e.word);
                             wxUIActionSimulator().Char(WXK_F2);
                             return WaitFor([&] { return dlg->IsEditingCell(); }, 2000);
                         }});
        steps.push_back({w + ": selected, F6", [&] {
                             wxUIActionSimulator sim;
                             sim.Char(WXK_END);
                             sim.Char(WXK_HOME, wxMOD_SHIFT);
                             sim.Char(WXK_F6);
                             return true;
                         }});
        steps.push_back({w + ": the query field", [&, e] {
                             if (!SentinelKey(2000) || !Dict()->IsShown()) return false;
                             EXPECT_EQ(query(), e.query);
                             return true;
                         }});
        // Back in the dialog, a click on the row's translation ends the
        // cell's editor (unchanged) where the dictionary window taking the
        // keys has not ended it already; Escape there would close the dialog.
        steps.push_back({w + ": the editor ended", [&, e] {
                             Dict()->Hide();
                             dlg->Raise();
                             if (!dlg->IsActive()) return false;
                             wxGrid* g = dlg->GetGrid();
                             ClickGridCell(g, rowOf(e.word), 2);
                             return WaitFor([&] { return !dlg->IsEditingCell() && g->GetGridCursorCol() == 2; }, 2000);
                         }});
    }
    steps.push_back({"closed", [&] {
                         dlg->EndModal(wxID_CANCEL);
                         return true;
                     }});
    gui::ModalSteps run(steps, 30000);
    stackcmd::Edit(*stack);
    EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
}
