// The small shared controls on real windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "lang/gui/TextRenderer.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/support/LanguageFixture.h"
#include "widgets/NavigationButton.h"
#include "widgets/SmallControls.h"

namespace {
struct Frame {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "small controls", wxPoint(50, 50), wxSize(400, 300));
    Frame() { frame->Show(); }
    ~Frame() { frame->Destroy(); Pump(10); }
};
}  // namespace

TEST(SmallControlsGui, TransparentBitmapLeavesTheKeyColourOut) {
    wxBitmap image(4, 4, 24);
    {
        wxMemoryDC dc(image);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetPen(*wxBLUE_PEN);
        dc.DrawPoint(1, 1);
    }
    wxBitmap target(4, 4, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxGREEN_BRUSH);
    dc.Clear();
    CTransparentBitmap(image).Draw(dc, 0, 0, wxColour(255, 0, 255));
    wxColour c;
    dc.GetPixel(0, 0, &c);
    EXPECT_EQ(c, *wxGREEN);
    dc.GetPixel(1, 1, &c);
    EXPECT_EQ(c, *wxBLUE);
}

TEST(SmallControlsGui, ColourListBoxAndNavigationButtons) {
    Frame f;
    auto* list = new CColorListBox(f.frame, 1068, wxPoint(0, 0), wxSize(200, 120));
    list->AddString("rot");
    list->AddString("plain");
    list->SetItemColor(0, 0x0000FF);
    EXPECT_EQ(list->GetItemTextColour(0), wxColour(255, 0, 0));
    list->SetSelection(0);
    EXPECT_EQ(list->GetItemTextColour(0), wxColour(0, 255, 255));
    EXPECT_EQ(list->GetItemTextColour(1), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));

    // A cross of navigation buttons: Right on the centre presses the right one.
    wxBitmap face(20, 20, 24);
    auto* centre = new CNavigationButton(f.frame, 1012, wxPoint(250, 50));
    auto* right = new CNavigationButton(f.frame, 1010, wxPoint(280, 50));
    for (auto* b : {centre, right}) {
        b->SetBitmaps(face, wxNullBitmap, wxNullBitmap, wxNullBitmap);
        b->SizeToBitmap();
    }
    centre->SetNeighbours(nullptr, right, nullptr, nullptr, centre);
    std::vector<int> clicked;
    f.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicked.push_back(e.GetId()); });
    Pump(50);
    wxUIActionSimulator sim;
    sim.MouseMove(centre->ClientToScreen(wxPoint(5, 5)));
    sim.MouseClick();
    Pump(50);
    ASSERT_TRUE(WaitFor([&] { return centre->HasFocus(); }, 2000));
    sim.Char(WXK_RIGHT);
    WaitFor([&] { return clicked.size() == 2; }, 2000);
    EXPECT_EQ(clicked, (std::vector<int>{1012, 1010}));
    EXPECT_TRUE(centre->HasFocus());
}

// A list that shows its focus frame is a Tab stop that shows the keys also
// while it has no row (Learn's local stack, Match's columns, a list of
// Kanji information without readings): Tab from a button draws a dotted
// frame inside its edge, Shift+Tab takes it away. Empty from the start, and
// again after its rows were taken out.
TEST(SmallControlsGui, AnEmptyColourListShowsTheKeysItGetsByTab) {
    Frame f;
    auto* panel = new wxPanel(f.frame, wxID_ANY, wxPoint(0, 0), f.frame->GetClientSize());
    auto* button = new wxButton(panel, wxID_ANY, "Before", wxPoint(10, 10));
    auto* list = new CColorListBox(panel, 1068, wxPoint(10, 60), wxSize(200, 120));
    list->ShowFocusFrame();
    ASSERT_TRUE(Within([&] { return f.frame->IsActive(); }, 3000, "the frame active"));
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3, b.GetData());
    };
    for (const char* round : {"empty from the start", "emptied"}) {
        SCOPED_TRACE(round);
        if (std::string(round) == "emptied") {
            list->AddString("eins");
            list->AddString("zwei");
            Pump(30);
            list->Clear();
        }
        ASSERT_EQ(list->GetItemCount(), 0u);
        button->SetFocus();
        ASSERT_TRUE(Within([&] { return button->HasFocus(); }, 2000, "the button focused"));
        Pump(50);
        const wxImage without = ScreenPixels(list);
        RealKey(WXK_TAB);
        ASSERT_TRUE(Within([&] { return list->HasFocus(); }, 2000, "Tab to the list"));
        wxImage with;
        EXPECT_TRUE(WaitFor([&] { return !same(with = ScreenPixels(list), without); }, 2000))
            << "the empty list looks as without the keys (screenshot: " << SaveScreenshot("empty list focused")
            << ")";
        // The frame runs inside the edge: the middle of the list stays blank.
        if (with.IsOk() && without.IsOk() && with.GetSize() == without.GetSize()) {
            const wxImage middle = with.GetSubImage(wxRect(10, 10, with.GetWidth() - 20, with.GetHeight() - 20));
            const wxImage was = without.GetSubImage(wxRect(10, 10, with.GetWidth() - 20, with.GetHeight() - 20));
            EXPECT_TRUE(same(middle, was)) << "only the edge changes";
        }
        RealKey(WXK_TAB, wxMOD_SHIFT);
        ASSERT_TRUE(Within([&] { return button->HasFocus(); }, 2000, "Shift+Tab back to the button"));
        EXPECT_TRUE(WaitFor([&] { return same(ScreenPixels(list), without); }, 2000)) << "the frame goes with the keys";
    }
}

// The list draws with the renderer the language tools give for its language
// font: at first the general font, then each font it is given.
TEST(SmallControlsGui, ColourListBoxRenderersComeFromTheLanguageTools) {
    using Request = RecordingRendererTools::Request;
    ScopedProfile<> profile;
    ScopedUi<> ui;
    auto tools = std::make_shared<RecordingRendererTools>();
    SetLanguageTools(tools);
    {
        Frame f;
        auto* list = new CColorListBox(f.frame, 1068, wxPoint(0, 0), wxSize(200, 120));
        ASSERT_EQ(tools->requests.size(), 1u);
        EXPECT_EQ(tools->requests[0], (Request{true, tools->GetGeneralFont().charset, 0}));
        list->AddString("abc");
        const wxFont font(wxFontInfo(12).FaceName("DejaVu Sans"));
        struct Case {
            int charset, mode, codePage;
        };
        const Case cases[] = {
            {0, 0, 0},    // Western: the plain renderer
            {128, 0, 932},
            {134, 0, 936},
            {129, 0, 949},
            {0, 1, 932},  // Shift-JIS texts at the Japanese level, whatever the font
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("charset " + std::to_string(c.charset) + " mode " + std::to_string(c.mode));
            tools->requests.clear();
            list->SetItemFont(font, TestFont("DejaVu Sans", 120, c.charset), c.mode);
            EXPECT_EQ(list->GetRenderer().GetCodePage(), c.codePage);
            ASSERT_FALSE(tools->requests.empty());
            EXPECT_EQ(tools->requests.back(), (Request{true, c.charset, c.mode}));
            // A new height keeps the language of the rows.
            list->SetFontHeight(30);
            EXPECT_EQ(list->GetRenderer().GetCodePage(), c.codePage);
        }
        // The base level draws every font plainly.
        SetLanguageTools(std::make_shared<CLanguageTools>());
        list->SetItemFont(font, TestFont("DejaVu Sans", 120, 128));
        EXPECT_EQ(list->GetRenderer().GetCodePage(), 0);
    }
    DestroyLanguageTools();
}

TEST(SmallControlsGui, HoverTipShowsOnlyFilledAttributes) {
    Frame f;
    auto* tip = new CHoverTipDlg(f.frame);
    wxFont font(wxFontInfo(wxSize(0, 14)));
    for (int i = 0; i < 4; ++i) tip->SetAttributeFont(i, font, 0, false);
    tip->SetAttributeText(0, "taberu");
    tip->SetAttributeText(1, "");
    tip->SetAttributeText(2, "");
    tip->SetAttributeText(3, "verb; ichidan");
    tip->FitToTexts();
    tip->Show();
    Pump(30);
    EXPECT_TRUE(tip->GetSlot(0)->IsShown());
    EXPECT_FALSE(tip->GetSlot(1)->IsShown());
    EXPECT_FALSE(tip->GetSlot(2)->IsShown());
    EXPECT_TRUE(tip->GetSlot(3)->IsShown());
    EXPECT_EQ(tip->GetSlot(3)->GetLabel(), "verb,\r\nichidan");
    EXPECT_TRUE(tip->GetSlot(0)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_EQ(tip->GetClientSize().y,
              tip->CaptionHeight() + 5 + tip->GetSlot(0)->GetSize().y + 5 + tip->GetSlot(3)->GetSize().y + 5);
}

namespace {
// Lines of text the control paints: bands of pixel rows that hold ink,
// counted on what its own paint draws. leftmost receives the first inked
// column.
int PaintedLines(CStrategyStatic* s, int* leftmost) {
    const wxSize size = s->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        s->DrawTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour back = s->GetBackgroundColour();
    auto ink = [&](int x, int y) {
        return std::abs(int(image.GetRed(x, y)) - int(back.Red())) + std::abs(int(image.GetGreen(x, y)) - int(back.Green())) +
                   std::abs(int(image.GetBlue(x, y)) - int(back.Blue())) > 200;
    };
    int lines = 0;
    bool inLine = false;
    *leftmost = size.x;
    for (int y = 0; y < size.y; ++y) {
        bool any = false;
        for (int x = 0; x < size.x; ++x)
            if (ink(x, y)) {
                any = true;
                *leftmost = std::min(*leftmost, x);
            }
        if (any && !inLine) ++lines;
        inLine = any;
    }
    return lines;
}
}  // namespace

// The translation's and the comment's pieces show as lines of their own,
// from the left, whatever the language of the attribute: its painter draws
// every line, not one centred line.
using HoverTipLanguages = JapaneseLanguagesTest;
TEST_F(HoverTipLanguages, EveryPieceShowsOnItsOwnLineInEveryLanguage) {
    Frame f;
    for (int codePage : {0, 932, 936, 949}) {
        SCOPED_TRACE("code page " + std::to_string(codePage));
        auto* tip = new CHoverTipDlg(f.frame);
        wxFont font(wxFontInfo(wxSize(0, 14)).FaceName("DejaVu Sans"));
        for (int i = 0; i < 4; ++i) tip->SetAttributeFont(i, font, i >= 2 ? codePage : 0, false);
        tip->SetAttributeText(0, "taberu");
        tip->SetAttributeText(1, "");
        tip->SetAttributeText(2, "one; two;three");
        tip->SetAttributeText(3, "c1;c2");
        tip->FitToTexts();
        tip->Show();
        Pump(20);
        int left = 0;
        EXPECT_EQ(PaintedLines(tip->GetSlot(2), &left), 3);
        EXPECT_LE(left, 4);
        EXPECT_EQ(PaintedLines(tip->GetSlot(3), &left), 2);
        EXPECT_LE(left, 4);
        // The tip is as high as the lines it shows.
        EXPECT_EQ(tip->GetClientSize().y, tip->CaptionHeight() + 5 + tip->GetSlot(0)->GetSize().y + 5 + tip->GetSlot(2)->GetSize().y + 5 +
                                              tip->GetSlot(3)->GetSize().y + 5);
        tip->Destroy();
        Pump(10);
    }
}

// A text of the tip is measured only as far as its slot, 100 pixels high,
// shows it: a text that fits gets the size measuring all of it gives, a
// longer one the size of what shows (not of a wide line below the slot's
// bottom), and a million characters in one line fill the slot, in the plain
// label and in a language's painter.
TEST_F(HoverTipLanguages, TextsAreMeasuredAsFarAsTheirSlotShowsThem) {
    Frame f;
    std::string wrapped;  // about three rows of the slot
    for (int i = 0; i < 18; ++i) wrapped += "word mmm ";
    std::string lateWide;  // narrow lines, then a wide one far below the slot's bottom
    for (int i = 0; i < 30; ++i) lateWide += "ab\r\n";
    lateWide += std::string(60, 'W');
    const std::string million = std::string(1000000, 'x');
    for (int codePage : {0, 932}) {
        SCOPED_TRACE("code page " + std::to_string(codePage));
        auto* tip = new CHoverTipDlg(f.frame);
        wxFont font(wxFontInfo(wxSize(0, 14)).FaceName("DejaVu Sans"));
        for (int i = 0; i < 4; ++i) tip->SetAttributeFont(i, font, codePage, false);
        CStrategyStatic* slot = tip->GetSlot(1);
        const auto bestWithoutLimit = [&] {
            slot->SetMostHeight(0);
            const wxSize best = slot->GetBestSize();
            slot->SetMostHeight(CHoverTipDlg::kTallestText);
            return best;
        };
        for (const std::string& text : {std::string("taberu"), std::string("one\r\ntwo\r\nthree"), wrapped}) {
            SCOPED_TRACE(text);
            tip->SetAttributeText(1, text);
            EXPECT_EQ(slot->GetBestSize(), bestWithoutLimit()) << "a text that fits looks as before";
            EXPECT_LE(slot->GetBestSize().y, CHoverTipDlg::kTallestText);
        }
        tip->SetAttributeText(1, lateWide);
        tip->SetAttributeText(0, "ab");
        tip->FitToTexts();
        tip->Show();
        Pump(20);
        EXPECT_EQ(slot->GetSize().y, CHoverTipDlg::kTallestText);
        EXPECT_LT(slot->GetSize().x, 60) << "as wide as the lines it shows";
        EXPECT_LT(tip->GetClientSize().x, 200);
        int left = 0;
        EXPECT_GE(PaintedLines(slot, &left), 5);
        // A million characters in one line: the slot full, rows of it shown.
        tip->SetAttributeText(1, million);
        tip->FitToTexts();
        Pump(20);
        EXPECT_EQ(slot->GetSize().y, CHoverTipDlg::kTallestText);
        EXPECT_GE(slot->GetSize().x, CHoverTipDlg::kWidestText - 20);
        EXPECT_GE(PaintedLines(slot, &left), 5);
        // Only the head the slot can show is converted for its label.
        EXPECT_LT(slot->GetLabel().length(), million.size() / 10);
        tip->Destroy();
        Pump(10);
    }
}

TEST(SmallControlsGui, ResizerKeepsAnchors) {
    Frame f;
    new wxPanel(f.frame, wxID_ANY, wxPoint(0, 0), wxSize(5, 5));  // two children: no auto-fill
    auto* panel = new wxPanel(f.frame, wxID_ANY, wxPoint(10, 10), wxSize(300, 200));
    auto* moved = new wxButton(panel, 77, "OK", wxPoint(200, 150), wxSize(80, 30));
    auto* grown = new wxButton(panel, 78, "List", wxPoint(10, 10), wxSize(100, 100));
    CDialogResizer resizer;
    resizer.SetParent(panel);
    resizer.AddControl(77, 13);  // move right and down
    resizer.AddControl(78, 14);  // stretch right and down
    panel->SetSize(330, 220);
    resizer.Relayout();
    EXPECT_EQ(moved->GetPosition(), wxPoint(230, 170));
    EXPECT_EQ(moved->GetSize(), wxSize(80, 30));
    EXPECT_EQ(grown->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(grown->GetSize(), wxSize(130, 120));
}
