// The font fitting of the attribute panes of Learn and Test on real fonts
// (DejaVu Sans): the height the panes choose for a text, against the height
// that measuring every line of the text at every tried height gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/tokenzr.h>

#include "dict/FarEastLanguageTools.h"
#include "input/gui/StrategyEdit.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/GuiTest.h"
#include "training/AttributePanes.h"
#include "training/gui/TrainingPanes.h"

namespace {

// Lines of about 100 characters, words of several widths, up to `chars`
// characters; one line when oneLine.
std::string Entry(size_t chars, bool oneLine) {
    std::string text;
    for (int line = 0; text.size() < chars; ++line) {
        std::string words = "line " + std::to_string(line) + " mmm iii";
        while (words.size() < 99) words += " word";
        text += words.substr(0, 99) + (oneLine ? ' ' : '\n');
    }
    text.resize(chars);
    return text;
}

class FitFontsGui : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    void SetUp() override {
        CreateJapaneseLanguageTools();
        frame = new wxFrame(nullptr, wxID_ANY, "fit", wxDefaultPosition, wxSize(500, 600));
        pane = new CAttributesPane(frame);
        for (FontSpec& f : fonts) f.face = "DejaVu Sans";
        pane->SetFonts(fonts);
        frame->Show();
        // The frame's client size is final once the window manager has told
        // the size of its frame (until then the toolkit guesses, and a
        // later answer would fit the texts anew in the middle of a count).
        ASSERT_TRUE(WaitFor([&] {
            const wxSize client = frame->GetClientSize();
            return frame->IsShownOnScreen() && client.x >= 400 && client.y >= 400 && frame->GetSize().y > client.y;
        }));
        pane->SetSize(frame->GetClientSize());
        ASSERT_TRUE(WaitFor([&] { return pane->GetSize() == frame->GetClientSize(); }));
        for (int i = 0; i < 4; ++i) panes.SetTextSizeMode(i, textsize::kFitWhole);
    }
    void TearDown() override {
        frame->Destroy();
        Pump();
        DestroyLanguageTools();
    }
    // The height measuring every line at every tried height chooses for
    // pane 0's text.
    int FullCountHeight() {
        const wxSize size = pane->GetClientSize();
        const std::vector<PaneRect> rects = panes.LayoutPanes(size.x, size.y);
        const int h = rects[0].height, width = std::max(10, rects[0].width - 12);
        const wxString text = wxString::FromUTF8(panes.GetText(0));
        wxFont font = MakeFont(fonts[0]);
        const int px = FitTextHeight(0, h, [&](int px, int) {
            font.SetPixelSize(wxSize(0, px));
            wxClientDC dc(pane->Edit(0));
            dc.SetFont(font);
            int n = 0;
            wxStringTokenizer tk(text, "\n", wxTOKEN_RET_EMPTY_ALL);
            while (tk.HasMoreTokens()) n += std::max(1, (dc.GetTextExtent(tk.GetNextToken()).x + width - 1) / width);
            return std::max(1, n);
        });
        // The height as the pane's font reports it.
        font = MakeFont(fonts[0]);
        font.SetPixelSize(wxSize(0, px));
        return font.GetPixelSize().y;
    }
    wxFrame* frame = nullptr;
    CAttributesPane* pane = nullptr;
    FontSpec fonts[4];
    CAttributePanes panes;
};

}  // namespace

// An entry of 200,000 characters in 2,000 lines, a line of 20,000 and ordinary
// texts get the height that counting all their lines gives, each time the
// panes are shown.
TEST_F(FitFontsGui, APaneChoosesTheHeightCountingEveryLineChooses) {
    // (A line of 200,000 characters is not measured whole here: the
    // toolkit's widths do not reach that far.)
    const std::string texts[] = {"word", "two\nlines", std::string(300, 'm'), Entry(2000, false), Entry(20000, true),
                                 Entry(200000, false)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(std::to_string(text.size()) + " characters");
        panes.SetText(0, text);
        panes.SetText(1, "reading");
        const int want = FullCountHeight();
        for (int showing = 0; showing < 2; ++showing) {
            pane->ShowPanes(panes);
            EXPECT_EQ(pane->Edit(0)->GetFont().GetPixelSize().y, want) << "showing " << showing + 1;
        }
    }
}

// Learn and Test give the panes their fonts and texts again after every key:
// a field whose font and text stay the same gets neither again (each makes
// the toolkit lay out the whole paragraph anew), in the toolkit's field and
// in the one the program draws; the height stays the one fitting chooses, and
// a new text reaches its field. The toolkit's field gives its line breaks
// back as "\r\n": a text whose lines end in "\n" alone is the text it
// shows, not another.
TEST_F(FitFontsGui, FieldsGetNoFontOrTextThatTheyHave) {
    for (int charset : {0, 128}) {
        SCOPED_TRACE("charset " + std::to_string(charset));
        for (FontSpec& f : fonts) f.charset = charset;
        pane->SetFonts(fonts);
        const auto relayouts = [&] {
            unsigned long n = 0;
            for (int i = 0; i < 4; ++i) n += pane->Edit(i)->GetRelayoutCount();
            return n;
        };
        for (const std::string& text : {Entry(20000, true), Entry(3000, false)}) {
            // The field's text with its line breaks as the entry's.
            const auto shown = [&] {
                wxString t = wxString::FromUTF8(pane->Edit(0)->GetText());
                t.Replace("\r\n", "\n");
                return std::string(t.utf8_str());
            };
            panes.SetText(0, text);
            panes.SetText(1, "reading");
            panes.SetText(2, "meaning");
            pane->SetFonts(fonts);
            pane->ShowPanes(panes);
            const int want = FullCountHeight();
            EXPECT_EQ(pane->Edit(0)->GetFont().GetPixelSize().y, want);
            EXPECT_EQ(shown(), text);
            const unsigned long before = relayouts();
            for (int key = 0; key < 3; ++key) {  // keys that change nothing shown
                pane->SetFonts(fonts);
                pane->ShowPanes(panes);
                Pump(2);
            }
            EXPECT_EQ(relayouts(), before) << "a font or a text the fields had reached them";
            EXPECT_EQ(pane->Edit(0)->GetFont().GetPixelSize().y, want);
            EXPECT_EQ(shown(), text);
        }
    }
}
