// Pinyin typed into the toolkit's own (native) field of a Chinese system
// gives what the drawn field gives: the syllable with its tone mark, the
// text before and after it kept, the caret behind the syllable. Real keys
// (XTest) into the dictionary window's query field and an Edit dialog cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/InPlaceEdit.h"

namespace {

std::string Gb(const std::string& utf8) { return Utf8ToCodePage(utf8, 936); }
std::string FromGb(const std::string& gb) { return CodePageToUtf8(gb, 936); }

// A Chinese system ($MEMORA_LANGID 2052) whose current language is Chinese
// simplified (general font NSimSun, character set 134): its fields type
// pinyin, and the Chinese ones are the toolkit's own.
class PinyinNative : public gui::WithTestDictionaries<ShellTest> {
protected:
    gui::ScopedLangId chineseSystem{"2052"};
    void SetUp() override {
        WithTestDictionaries::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(MakeLanguageCurrent("Chinese simplified"));
        ASSERT_EQ(GetLanguageTools()->GetGeneralFont().charset, 134);
        ASSERT_TRUE(GetLanguageTools()->GetLanguageStrategy()->UsesPinyin());
    }
    void TearDown() override {
        CSelectable::DeselectAll();
        WithTestDictionaries::TearDown();
    }
};

// A text the field shows, its caret, for messages.
std::string Shown(CStrategyEdit* field) {
    return "\"" + FromGb(field->GetText()) + "\", caret at " +
           std::to_string(field->GetNativeControl()->GetInsertionPoint());
}

}  // namespace

// Each syllable typed at the end of the text, in front of a text, behind a
// text that stood in the field and inside one: the toolkit's field shows
// what the drawn one shows (read from the field itself), the caret behind the
// converted syllable. The caret is placed with real keys. Twice.
TEST_F(PinyinNative, PinyinTypedIntoTheQueryFieldKeepsTheTextAroundIt) {
    GetLanguageTools()->ShowDictionary(std::string());
    auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
    ASSERT_NE(host, nullptr);
    CListCreator* dict = host->GetListCreator();
    ASSERT_TRUE(KnownState(dict));
    CStrategyEdit* field = dict->GetQueryField();
    ASSERT_TRUE(field->IsNative());
    wxTextCtrl* native = field->GetNativeControl();
    ASSERT_TRUE(Within([&] { return HasFocusIn(field); }, 2000, "query field focused"));
    struct Case {
        const char* before;  // the field's text in front of the caret before typing
        const char* after;   // and behind it
        const char* typed;
        const char* shown;
        long caret;  // behind the converted syllable
    } cases[] = {
        {"", "", "hao3", "h\u01CEo", 3},
        {"", "", "ni3hao3", "n\u01D0h\u01CEo", 5},
        {"", "", "abc hao3", "abc h\u01CEo", 7},
        {"", "", "xiu1", "xi\u016B", 3},
        {"", "", "zhuang1", "zhu\u0101ng", 6},
        {"", "", "ba1", "b\u0101", 2},
        {"", " end", "hao3", "h\u01CEo end", 3},
        {"", "word", "ni3 ", "n\u01D0 word", 3},
        {"abc ", "", "hao3", "abc h\u01CEo", 7},
        {"n\u01D0", "", "hao3", "n\u01D0h\u01CEo", 5},
        {"abc ", " def", "hao3", "abc h\u01CEo def", 7},
        {"word ", " 1", "zhuang1", "word zhu\u0101ng 1", 11},
    };
    for (int time = 1; time <= 2; ++time)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(time) + ": " + c.typed + " between \"" + c.before + "\" and \"" + c.after + "\"");
            field->SetText(Gb(std::string(c.before) + c.after));
            RealKey(WXK_HOME);
            const long at = long(wxString::FromUTF8(c.before).length());
            for (long i = 0; i < at; ++i) RealKey(WXK_RIGHT);
            ASSERT_TRUE(Within([&] { return native->GetInsertionPoint() == at; }, 2000, "the caret placed"))
                << Shown(field);
            wxUIActionSimulator().Text(c.typed);
            SentinelKey();
            EXPECT_TRUE(Within(
                [&] {
                    return native->GetValue().utf8_string() == c.shown && FromGb(field->GetText()) == c.shown &&
                           native->GetInsertionPoint() == c.caret;
                },
                3000, "converted"))
                << Shown(field) << "; the field shows \"" << native->GetValue().utf8_string() << "\"";
        }
}

// An Edit dialog cell of a Chinese document: F2 on "word 1", End, " hao3"
// gives "word 1 hǎo" in the field itself; Home, "ni3 " then gives
// "nǐ word 1 hǎo"; Enter stores it, and the dialog's entries are kept. A
// second cell the same.
TEST_F(PinyinNative, PinyinTypedIntoANativeCellIsStored) {
    const std::string path = dir.File("pinyin.mrm");
    gui::WriteDoc(path, {{"Chinese simplified"}, {{"Words", {{3, {"word 1"}}, {3, {"word 2"}}}}}});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    ASSERT_TRUE(Within([&] { return Active() != nullptr; }, 3000, "document open"));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    ASSERT_EQ(stack->GetEntries().size(), 2u);
    ui->answers = {ui::IdYes};  // "Modified entries!": keep them
    CEditEntriesDlg* dlg = nullptr;
    std::string seen = "no editor";
    auto editor = [&]() -> CInPlaceEdit* {
        CInPlaceEdit* e = dlg ? dlg->GetCellEditor() : nullptr;
        if (e && e->IsNative()) seen = Shown(e);
        return e && e->IsNative() ? e : nullptr;
    };
    auto shows = [&](const std::string& text, long caret) {
        return [&, text, caret] {
            return editor() && FromGb(editor()->GetText()) == text &&
                   editor()->GetNativeControl()->GetValue().utf8_string() == text &&
                   editor()->GetNativeControl()->GetInsertionPoint() == caret;
        };
    };
    std::vector<gui::UserStep> steps = {
        {"dialog", [&] { return (dlg = gui::ShownModal<CEditEntriesDlg>()) != nullptr && dlg->IsActive(); }}};
    for (const std::string word : {"word 1", "word 2"}) {
        const std::vector<gui::UserStep> round = {
            {word + ": F2 on the cell",
             [&, word] {
                 wxGrid* grid = dlg->GetGrid();
                 for (int row = 0; row < grid->GetNumberRows(); ++row)
                     if (dlg->Session().Grid().GetText(row, 0) == word) {
                         grid->SetGridCursor(row, 0);
                         dlg->SyncFromGrid();
                         wxUIActionSimulator().Char(WXK_F2);
                         return true;
                     }
                 return false;
             }},
            {word + ": the native editor",
             [&, word] { return editor() && HasFocusIn(editor()) && editor()->GetText() == word; }},
            {word + ": End, \" hao3\"",
             [] {
                 wxUIActionSimulator sim;
                 sim.Char(WXK_END);
                 sim.Text(" hao3");
                 return true;
             }},
            {word + ": hǎo behind it", shows(word + " h\u01CEo", 10)},
            {word + ": Home, \"ni3 \"",
             [] {
                 wxUIActionSimulator sim;
                 sim.Char(WXK_HOME);
                 sim.Text("ni3 ");
                 return true;
             }},
            {word + ": nǐ in front of it", shows("n\u01D0 " + word + " h\u01CEo", 3)},
            {word + ": Enter",
             [] {
                 wxUIActionSimulator().Char(WXK_RETURN);
                 return true;
             }},
            {word + ": stored",
             [&, word] {
                 if (dlg->IsEditingCell()) return false;
                 for (int row = 0; row < dlg->GetGrid()->GetNumberRows(); ++row)
                     if (FromGb(dlg->Session().Grid().GetText(row, 0)) == "n\u01D0 " + word + " h\u01CEo") return true;
                 return false;
             }},
        };
        steps.insert(steps.end(), round.begin(), round.end());
    }
    steps.push_back({"Escape", [] {
                         wxUIActionSimulator().Char(WXK_ESCAPE);
                         return true;
                     }});
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    {
        gui::ModalSteps run(steps, 25000);
        stackcmd::Edit(*stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck() << "; the editor showed " << seen;
    }
    std::vector<std::string> stored;
    for (const CEntry* e : stack->GetEntries()) stored.push_back(FromGb(e->GetAttr1()));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"n\u01D0 word 1 h\u01CEo", "n\u01D0 word 2 h\u01CEo"}));
}
