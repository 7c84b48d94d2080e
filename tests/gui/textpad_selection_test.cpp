// F9 in a field puts the field's selection over the selection the user left
// in the Textpad, also where both are the toolkit's own fields (which drop
// their selection as soon as another field selects), and from the
// dictionary window's query field before its window's F9; the Textpad's own F9
// leaves its text alone; the romaji letters still pending in the Textpad
// stay pending over the text put in. Drawn and native fields, real keys and
// clicks under the window manager.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "commands/StackCommands.h"
#include "dicttools/Textpad.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/KanaConverter.h"
#include "input/gui/StrategyEdit.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ToolTextsFixture.h"
#include "widgets/InPlaceEdit.h"

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

// Drawn (false) or native (true: a Japanese system) fields.
class TextpadSelection : public ToolTextsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) japaneseSystem.emplace("1041");
        ToolTextsTest::SetUp();
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        GetKanaConverter()->SetHiraganaMode(0);
        ToolTextsTest::TearDown();
        japaneseSystem.reset();
    }
    // F9 in the main window: the Textpad with the keys, its field of the
    // kind the test is about; kana entry on with F2 when asked.
    CTextpadDialog* OpenTextpad(bool kana) {
        if (!KnownState(Main())) return nullptr;
        RealKey(WXK_F9);
        CTextpadDialog* pad = nullptr;
        if (!Within([&] { return (pad = Host().GetTextpadDialog()) && PadHasTheKeys(pad); }, 5000,
                    "the Textpad with the keys"))
            return nullptr;
        EXPECT_EQ(pad->GetEdit()->IsNative(), GetParam());
        GetKanaConverter()->SetHiraganaMode(0);
        if (kana) {
            RealKey(WXK_F2);
            if (!Within([] { return GetKanaConverter()->IsHiraganaMode() != 0; }, 2000, "kana entry on")) return nullptr;
        }
        return pad;
    }
    static bool PadHasTheKeys(CTextpadDialog* pad) {
        return pad->IsShown() && pad->IsActive() && pad->GetEdit()->HasFocus();
    }
    static std::string PadText(CTextpadDialog* pad) { return FromSjis(pad->GetEdit()->GetText()); }

    // In the Edit dialog of the stack: a click on the cell of the headword,
    // F2, the editor's first chars characters selected with keys (Home,
    // Shift+Right; all with Ctrl+A when chars < 0), F9; then inPad runs once
    // the Textpad has the keys (it returns true once done), and the dialog
    // closes.
    void F9FromCell(CStack& stack, const std::string& headword, int chars, std::function<bool()> inPad) {
        CEditEntriesDlg* dlg = nullptr;
        CTextpadDialog* pad = Host().GetTextpadDialog();
        const std::vector<gui::UserStep> steps = {
            {"the dialog",
             [&] {
                 dlg = gui::ShownModal<CEditEntriesDlg>();
                 return dlg && dlg->IsActive();
             }},
            {"the cell clicked", [&] { return ClickJapaneseCell(dlg, headword); }},
            {"F2",
             [&] {
                 if (!dlg->IsActive()) return false;
                 RealKey(WXK_F2);
                 return true;
             }},
            {"part of the editor's text selected",
             [&] {
                 CInPlaceEdit* editor = dlg->GetCellEditor();
                 if (!editor || !editor->HasFocus()) return false;
                 if (chars < 0) {
                     RealKey('A', wxMOD_CONTROL);
                 } else {
                     RealKey(WXK_HOME);
                     for (int i = 0; i < chars; ++i) RealKey(WXK_RIGHT, wxMOD_SHIFT);
                 }
                 const wxString whole = wxString::FromUTF8(headword);
                 const std::string wanted = chars < 0 ? headword : whole.Left(size_t(chars)).utf8_string();
                 if (!Within([&] { return FromSjis(editor->GetSelText()) == wanted; }, 2000, "the editor's selection"))
                     return false;
                 RealKey(WXK_F9);
                 return true;
             }},
            {"the Textpad with the keys", [&] { return PadHasTheKeys(pad) && inPad(); }},
            {"closed",
             [&] {
                 if (dlg->IsEditingCell()) return false;
                 dlg->EndModal(wxID_CANCEL);
                 return true;
             }},
        };
        gui::ModalSteps run(steps, 30000);
        stackcmd::Edit(stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
    }

    std::optional<gui::ScopedLangId> japaneseSystem;
};

}  // namespace

// The Textpad: "いぬ", kana entry, "sakana", Shift+Left three times (さかな
// selected, not the whole text). In the Edit dialog the first three
// characters of the cell "たべるもの" selected, F9: the Textpad reads
// "いぬたべる". Then "いぬ" selected in the Textpad and "のみ" of "のみもの"
// in the dialog: "のみたべる".
TEST_P(TextpadSelection, F9PutsTheFieldsSelectionOverTheTextpadsSelection) {
    CStack* stack = OpenHeadwords("words", {"たべるもの", "のみもの"});
    ASSERT_NE(stack, nullptr);
    CTextpadDialog* pad = OpenTextpad(true);
    ASSERT_NE(pad, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    edit->SetText(Sjis("いぬ"));
    RealKey(WXK_END, wxMOD_CONTROL);
    wxUIActionSimulator().Text("sakana");
    SentinelKey();
    ASSERT_TRUE(Within([&] { return PadText(pad) == "いぬさかな"; }, 3000, "さかな typed")) << PadText(pad);
    for (int i = 0; i < 3; ++i) RealKey(WXK_LEFT, wxMOD_SHIFT);
    ASSERT_TRUE(Within([&] { return FromSjis(edit->GetSelText()) == "さかな"; }, 2000, "さかな selected"));
    F9FromCell(*stack, "たべるもの", 3, [] { return true; });
    EXPECT_TRUE(Within([&] { return PadText(pad) == "いぬたべる"; }, 3000, "the Textpad's selection replaced"))
        << PadText(pad);

    // The second time the selection is made in the Textpad shown again.
    pad->Hide();
    ASSERT_EQ(OpenTextpad(false), pad);
    RealKey(WXK_HOME, wxMOD_CONTROL);
    for (int i = 0; i < 2; ++i) RealKey(WXK_RIGHT, wxMOD_SHIFT);
    ASSERT_TRUE(Within([&] { return FromSjis(edit->GetSelText()) == "いぬ"; }, 2000, "いぬ selected"));
    F9FromCell(*stack, "のみもの", 2, [] { return true; });
    EXPECT_TRUE(Within([&] { return PadText(pad) == "のみたべる"; }, 3000, "the Textpad's selection replaced"))
        << PadText(pad);
    pad->Hide();
}

// In the Textpad "abcdef", "cd" selected with keys, F9: the text stays as it
// is (the key is the field's own: its selection goes over itself), and the
// Textpad keeps the keys: "x" goes in behind "cd". Twice.
TEST_P(TextpadSelection, F9InTheTextpadLeavesItsTextAlone) {
    CTextpadDialog* pad = OpenTextpad(false);
    ASSERT_NE(pad, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    edit->SetText("abcdef");
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        RealKey(WXK_HOME, wxMOD_CONTROL);
        RealKey(WXK_RIGHT);
        RealKey(WXK_RIGHT);
        RealKey(WXK_RIGHT, wxMOD_SHIFT);
        RealKey(WXK_RIGHT, wxMOD_SHIFT);
        ASSERT_TRUE(Within([&] { return edit->GetSelText() == "cd"; }, 2000, "cd selected"));
        RealKey(WXK_F9);
        EXPECT_EQ(edit->GetText(), "abcdef");
        EXPECT_TRUE(Within([&] { return PadHasTheKeys(pad); }, 2000, "the Textpad keeps the keys"));
        // The caret stands behind "cd", as after any text put over a selection.
        wxUIActionSimulator().Text("x");
        SentinelKey();
        EXPECT_TRUE(Within([&] { return edit->GetText() == "abcdxef"; }, 2000, "x typed")) << edit->GetText();
        edit->SetText("abcdef");
    }
    pad->Hide();
}

// The dictionary window's query field has a window F9 of its own (the rows
// to the Textpad as lines), but the field's own key comes first: in the
// Textpad "abc xyz" with "xyz" selected with keys; in the query field
// "abcdef" typed, "cd" selected with keys, F9: the Textpad reads "abc cd"
// and has the keys. Twice, the second time after the query's own search.
TEST_P(TextpadSelection, F9InTheDictionarysQueryFieldPutsItsSelectionOverTheTextpads) {
    CTextpadDialog* pad = OpenTextpad(false);
    ASSERT_NE(pad, nullptr);
    Host().ShowListCreator(std::string(), false);
    CStrategyEdit* query = Dict()->GetQueryField();
    ASSERT_EQ(query->IsNative(), GetParam());
    auto queryHasTheKeys = [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return Dict()->IsActive() && focus && (focus == query || focus == query->GetNativeControl());
    };
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        pad->Raise();
        gui::ClickOn(pad->GetEdit());
        ASSERT_TRUE(Within([&] { return PadHasTheKeys(pad); }, 3000, "the Textpad's keys"));
        pad->GetEdit()->SetText("abc xyz");
        RealKey(WXK_HOME, wxMOD_CONTROL);
        for (int i = 0; i < 4; ++i) RealKey(WXK_RIGHT);
        RealKey(WXK_END, wxMOD_SHIFT);
        ASSERT_TRUE(Within([&] { return pad->GetEdit()->GetSelText() == "xyz"; }, 2000, "xyz selected"));

        Dict()->Raise();
        gui::ClickOn(query);
        ASSERT_TRUE(Within([&] { return queryHasTheKeys(); }, 3000, "the query's keys"));
        query->SetText(std::string());
        wxUIActionSimulator().Text("abcdef");
        RealKey(WXK_HOME);
        RealKey(WXK_RIGHT);
        RealKey(WXK_RIGHT);
        RealKey(WXK_RIGHT, wxMOD_SHIFT);
        RealKey(WXK_RIGHT, wxMOD_SHIFT);
        ASSERT_TRUE(Within([&] { return query->GetSelText() == "cd"; }, 2000, "cd selected")) << query->GetText();
        RealKey(WXK_F9);
        EXPECT_TRUE(Within([&] { return pad->GetEdit()->GetText() == "abc cd" && PadHasTheKeys(pad); }, 3000,
                           "the Textpad's selection replaced"))
            << pad->GetEdit()->GetText();
        EXPECT_EQ(query->GetText(), "abcdef");
        if (time == 1) {
            // The query's own search (Enter), which finds nothing.
            Dict()->Raise();
            gui::ClickOn(query);
            ASSERT_TRUE(Within([&] { return queryHasTheKeys(); }, 3000, "the query again"));
            RealKey(WXK_RETURN);
            ASSERT_TRUE(Within([&] { return Dict()->GetTitle() == "Dictionary (0 of 0)"; }, 5000, "the search"))
                << Dict()->GetTitle();
        }
    }
    pad->Hide();
    Dict()->Hide();
}

// The Textpad with kana entry: "k" (pending). In the Edit dialog the cell
// "ほん" all selected, F9, back in the Textpad "a": "ほんか", the k was kept
// pending behind the text put in. Again with "みず": "ほんかみずか".
TEST_P(TextpadSelection, ThePendingLettersStayOverTheTextPutIn) {
    CStack* stack = OpenHeadwords("words", {"ほん", "みず"});
    ASSERT_NE(stack, nullptr);
    CTextpadDialog* pad = OpenTextpad(true);
    ASSERT_NE(pad, nullptr);
    pad->GetEdit()->SetText(std::string());
    std::string expected;
    for (const char* headword : {"ほん", "みず"}) {
        SCOPED_TRACE(headword);
        ASSERT_TRUE(KnownState(pad));
        wxUIActionSimulator().Text("k");
        SentinelKey();
        const std::string put = expected + headword;
        expected = put + "か";
        F9FromCell(*stack, headword, -1, [&] {
            if (PadText(pad) != put) return false;
            wxUIActionSimulator().Text("a");
            SentinelKey();
            return true;
        });
        EXPECT_TRUE(Within([&] { return PadText(pad) == expected; }, 3000, "ka typed behind the text")) << PadText(pad);
    }
    pad->Hide();
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNative, TextpadSelection, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Native" : "Drawn"; });
