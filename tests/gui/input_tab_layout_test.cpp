// Text after a TAB in the fields that draw their own text (the Textpad, the
// List Import Wizard's source): the caret, the selection and a click land on
// the glyphs where they are drawn. Real keys and clicks under the window
// manager; the field's picture (what a paint of it draws) is read back and
// compared with the caret and the selection.
// Font: WenQuanYi Micro Hei, 12 pt (fonts-wqy-microhei).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/window.h>
#include <wx/bitmap.h>
#include <wx/window.h>
#include <wx/caret.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/ImportWizard.h"
#include "input/TextInput.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "app/MainFrame.h"
#include "platform/Services.h"
#include "tests/gui/DialogRuns.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

const char* const kFace = "WenQuanYi Micro Hei";

std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }

// Columns of one text line of a field as a paint draws it.
struct Ink {
    int left = 0, right = 0;  // [left, right)
};
struct LinePicture {
    std::vector<Ink> words;        // runs of ink apart by more than a few pixels
    int highlightLeft = -1;        // the selection's fill, -1: none
    int highlightRight = -1;
    bool plainInkInHighlight = false;  // unselected text drawn over the fill
    bool selectedInk = false;          // selected text drawn on the fill
    int caretX = -1;
};

int Luma(unsigned char r, unsigned char g, unsigned char b) { return (30 * r + 59 * g + 11 * b) / 100; }

// Paints the field into a picture and reads line (0-based, from the first
// shown line) of it: ink darker than the background is unselected text, ink
// lighter than the selection's fill on it is selected text.
LinePicture ReadLine(CStrategyEdit* edit, int line) {
    LinePicture out;
    auto* fe = dynamic_cast<CFarEastTextInput*>(edit->GetStrategy());
    if (!fe) return out;
    const wxSize size = edit->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        edit->PaintTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const CTextLayout& layout = fe->Layout();
    const int m = fe->GetMargin();
    const int top = m + 1 + layout.GetOriginY() + line * layout.GetLineHeight();
    const int bottom = std::min(size.y - m - 1, top + layout.GetLineHeight());
    const int right = std::min(size.x - m - 2, m + layout.GetWidth());
    // The background: the field's colour right of the text.
    const int bx = right - 2, by = (top + bottom) / 2;
    const int back = Luma(image.GetRed(bx, by), image.GetGreen(bx, by), image.GetBlue(bx, by));
    const wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const int fillLuma = Luma(fill.Red(), fill.Green(), fill.Blue());
    std::vector<bool> ink(size.x, false);
    for (int x = m + 1; x < right; ++x) {
        bool highlighted = false, dark = false, light = false;
        for (int y = top; y < bottom; ++y) {
            const unsigned char r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (r == fill.Red() && g == fill.Green() && b == fill.Blue()) {
                highlighted = true;
                continue;
            }
            const int l = Luma(r, g, b);
            if (l < std::min(back, fillLuma) - 40) dark = true;
            if (l > fillLuma + 40 && l != back) light = true;
        }
        if (highlighted) {
            if (out.highlightLeft < 0) out.highlightLeft = x;
            out.highlightRight = x + 1;
            if (dark) out.plainInkInHighlight = true;
            if (light) out.selectedInk = true;
        }
        ink[x] = dark || (highlighted && light);
    }
    for (int x = m + 1; x < right; ++x) {
        if (!ink[x]) continue;
        if (!out.words.empty() && x - out.words.back().right <= 4)
            out.words.back().right = x + 1;
        else
            out.words.push_back({x, x + 1});
    }
    if (wxCaret* caret = edit->GetCaret()) out.caretX = caret->GetPosition().x;
    return out;
}

std::string Explain(const LinePicture& p) {
    std::string s = "words";
    for (const Ink& w : p.words) s += " [" + std::to_string(w.left) + "," + std::to_string(w.right) + ")";
    s += "; fill [" + std::to_string(p.highlightLeft) + "," + std::to_string(p.highlightRight) + ")";
    s += "; caret " + std::to_string(p.caretX);
    if (p.plainInkInHighlight) s += "; plain text on the fill";
    return s;
}

// The caret stands in front of the glyph whose ink starts at inkLeft (a
// glyph's ink starts at most a few pixels after its place).
::testing::AssertionResult CaretBefore(const LinePicture& p, int inkLeft) {
    if (p.caretX <= inkLeft && p.caretX >= inkLeft - 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret at " << p.caretX << ", the glyph's ink starts at " << inkLeft
                                         << " (" << Explain(p) << ")";
}
// The caret stands after the glyph whose ink ends at inkRight.
::testing::AssertionResult CaretAfter(const LinePicture& p, int inkRight) {
    if (p.caretX >= inkRight - 1 && p.caretX <= inkRight + 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret at " << p.caretX << ", the glyph's ink ends at " << inkRight
                                         << " (" << Explain(p) << ")";
}
// The selection's fill lies under the end of the last word, from the caret
// on: the selected glyphs are drawn on it, no unselected glyph is, and it
// reaches no other word. Unless the whole word is selected, the word's
// unselected glyphs show in front of it.
::testing::AssertionResult SelectionUnderTheEnd(const LinePicture& p, bool wholeWord) {
    if (p.words.empty() || p.highlightLeft < 0)
        return ::testing::AssertionFailure() << "no words or no selection (" << Explain(p) << ")";
    const Ink& last = p.words.back();
    const int before = p.words.size() > 1 ? p.words[p.words.size() - 2].right : 0;
    const int least = wholeWord ? std::max(before, last.left - 3) : last.left + 4;
    if (p.plainInkInHighlight || !p.selectedInk || p.highlightLeft < least || p.highlightRight < last.right ||
        p.caretX != p.highlightLeft)
        return ::testing::AssertionFailure() << "the selection is not drawn under the last glyphs (" << Explain(p)
                                             << ")";
    return ::testing::AssertionSuccess();
}

class TextAfterATab : public ShellTest {
protected:
    ScopedClipboard<> clipboard;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
    }
    void TearDown() override {
        for (int key : {WXK_SHIFT, WXK_CONTROL}) wxUIActionSimulator().KeyUp(key);
        ShellTest::TearDown();
    }
    static void Type(const std::string& keys) {
        for (char c : keys) RealKey(c == '\t' ? int(WXK_TAB) : c);
    }
    // A real click at x (client) on line (0-based) of the field.
    static void ClickAt(CStrategyEdit* edit, int x, int line) {
        auto* fe = dynamic_cast<CFarEastTextInput*>(edit->GetStrategy());
        const int y = fe->GetMargin() + 1 + line * fe->Layout().GetLineHeight() + fe->Layout().GetLineHeight() / 2;
        WaitOutDoubleClick();
        wxUIActionSimulator sim;
        sim.MouseMove(static_cast<wxWindow*>(edit)->ClientToScreen(wxPoint(x, y)));
        sim.MouseClick();
        SentinelKey(1000);
    }
    static void UseTestFont(CStrategyEdit* edit) {
        const int codePage = edit->GetCodePage();
        edit->SetFont(wxFont(wxFontInfo(12).FaceName(kFace)));
        ASSERT_EQ(edit->GetCodePage(), codePage);
        ASSERT_FALSE(edit->IsNative());
        edit->Refresh();
    }
};

// F9 opens the Textpad; "ab", Tab, "cdef" typed, Shift+Left twice: "ef" is
// selected under its drawn glyphs and is what Ctrl+C copies. The same for
// "gh" after a second TAB ("ab<TAB>cd<TAB>gh": the font's tab stops leave a
// gap after "cd"). Then clicks on the first glyph after each TAB put the
// caret in front of it, where the next key types.
TEST_F(TextAfterATab, TheTextpadSelectsCopiesAndClicksOnTheDrawnGlyphs) {
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    RealKey(WXK_F9);
    auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
    ASSERT_NE(host, nullptr);
    CTextpadDialog* pad = nullptr;
    ASSERT_TRUE(Within([&] { return (pad = host->GetTextpadDialog()) && pad->IsShown() && pad->IsActive(); }, 5000,
                       "Textpad shown"));
    CStrategyEdit* edit = pad->GetEdit();
    UseTestFont(edit);
    ASSERT_TRUE(Within([&] { return wxWindow::FindFocus() == edit; }, 3000, "Textpad field focused"));
    struct Case {
        int backs;  // Back presses before the typing
        const char* typed;
        std::string text;
        size_t words;
        const char* copied;
        bool wholeWord;  // the copied glyphs are the whole last word
    };
    const Case cases[] = {{0, "ab\tcdef", "ab\tcdef", 2, "ef", false}, {2, "\tgh", "ab\tcd\tgh", 3, "gh", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RealKey(WXK_END);
        for (int i = 0; i < c.backs; ++i) RealKey(WXK_BACK);
        Type(c.typed);
        ASSERT_TRUE(Within([&] { return edit->GetText() == c.text; }, 2000, "typed")) << edit->GetText();
        RealKey(WXK_LEFT, wxMOD_SHIFT);
        RealKey(WXK_LEFT, wxMOD_SHIFT);
        ASSERT_TRUE(Within([&] { return edit->GetSelText() == c.copied; }, 2000, "selected")) << edit->GetSelText();
        const LinePicture p = ReadLine(edit, 0);
        EXPECT_EQ(p.words.size(), c.words) << Explain(p);
        EXPECT_TRUE(SelectionUnderTheEnd(p, c.wholeWord));
        RealKey('c', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return clipboard->GetText() == std::u16string(c.copied, c.copied + 2); }, 2000,
                           "copied"));
    }
    // Clicks on the first glyph after the first TAB, then after the second.
    struct Click {
        size_t word;
        char key;
        const char* text;
    };
    for (const Click& k : {Click{1, 'x', "ab\txcd\tgh"}, Click{2, 'y', "ab\txcd\tygh"}}) {
        SCOPED_TRACE(k.text);
        RealKey(WXK_END);
        const LinePicture before = ReadLine(edit, 0);
        ASSERT_EQ(before.words.size(), 3u) << Explain(before);
        const int inkLeft = before.words[k.word].left;
        ClickAt(edit, inkLeft + 1, 0);
        EXPECT_TRUE(CaretBefore(ReadLine(edit, 0), inkLeft));
        RealKey(k.key);
        EXPECT_TRUE(Within([&] { return edit->GetText() == k.text; }, 2000, "typed at the click")) << edit->GetText();
    }
    pad->GetEdit()->SetText(std::string());
    pad->Hide();
}

// The wizard's Japanese source: End on "いぬ<TAB>dog" puts the caret after
// "dog" as drawn; on "ねこ<TAB><TAB>cat" too, and Shift+Left three times
// selects "cat" under its glyphs. A click on "dog" puts the caret in front
// of it.
TEST_F(TextAfterATab, TheWizardsSourceLinesPutTheCaretOnTheDrawnGlyphs) {
    const std::string text = Sjis("いぬ\tdog\r\nねこ\t\tcat");
    EXPECT_TRUE(gui::InJapaneseWizardSource([&](CImportWizardSourcePage* s, CStrategyEdit* edit) {
        ASSERT_EQ(edit->GetCodePage(), 932);
        UseTestFont(edit);
        s->SetText(text);
        ASSERT_EQ(edit->GetText(), text);
        // Into the first line, then End: after "dog".
        ClickAt(edit, 5, 0);
        ASSERT_TRUE(Within([&] { return wxWindow::FindFocus() == edit; }, 3000, "source focused"));
        RealKey(WXK_END);
        LinePicture first = ReadLine(edit, 0);
        ASSERT_GE(first.words.size(), 2u) << Explain(first);
        EXPECT_TRUE(CaretAfter(first, first.words.back().right));
        // The second line: End after "cat"; Shift+Left three times.
        RealKey(WXK_DOWN);
        RealKey(WXK_END);
        LinePicture second = ReadLine(edit, 1);
        ASSERT_GE(second.words.size(), 2u) << Explain(second);
        EXPECT_TRUE(CaretAfter(second, second.words.back().right));
        for (int i = 0; i < 3; ++i) RealKey(WXK_LEFT, wxMOD_SHIFT);
        EXPECT_EQ(edit->GetSelText(), "cat");
        EXPECT_TRUE(SelectionUnderTheEnd(ReadLine(edit, 1), true));
        // A click on the left of "dog"'s first glyph.
        const int dog = first.words.back().left;
        ClickAt(edit, dog + 1, 0);
        EXPECT_TRUE(CaretBefore(ReadLine(edit, 0), dog));
        RealKey('x');
        EXPECT_TRUE(Within([&] { return edit->GetText() == Sjis("いぬ\txdog\r\nねこ\t\tcat"); }, 2000,
                           "typed at the click"))
            << edit->GetText();
    }));
}

}  // namespace
