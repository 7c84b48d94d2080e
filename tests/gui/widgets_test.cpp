/*
 * Checks small widgets on their own: region runs computed from a pixel predicate, the wait dialog
 * with its progress adapter and stop button, the common dialog base's dictionary keys and list
 * helpers, the start splash, and the toolbar dialog. Most tests build a window, drive it by
 * sending events straight to its handler instead of real input, check its state and destroy it.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/MemoraApp.h"
#include "app/Splash.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/GuiTest.h"
#include "widgets/CommonDialogBase.h"
#include "widgets/RegionRuns.h"
#include "widgets/ToolbarArt.h"
#include "widgets/WaitDialog.h"

// Each run is {left, row, right, row + 1}, a half-open span of opaque pixels; the predicate
// returns true for transparent pixels. Row "..##.#" gives spans 2 to 4 and 5 to 6, a full row
// gives 0 to 6, an empty row gives none, and "#....." gives 0 to 1.
TEST(RegionRuns, RowsOfOpaquePixels) {
    // '.' transparent, '#' opaque.
    std::vector<std::string> rows = {"..##.#", "######", "......", "#....."};
    auto runs = ComputeRegionRuns(6, 4, [&](int x, int y) { return rows[size_t(y)][size_t(x)] == '.'; });
    std::vector<RegionRun> expected = {{2, 0, 4, 1}, {5, 0, 6, 1}, {0, 1, 6, 2}, {0, 3, 1, 4}};
    EXPECT_EQ(runs, expected);
    // Scanned only within the given size.
    auto part = ComputeRegionRuns(3, 2, [&](int x, int y) { return rows[size_t(y)][size_t(x)] == '.'; });
    EXPECT_EQ(part, (std::vector<RegionRun>{{2, 0, 3, 1}, {0, 1, 3, 2}}));
    // A predicate that calls every pixel transparent gives no runs.
    EXPECT_TRUE(ComputeRegionRuns(4, 4, [](int, int) { return true; }).empty());
}

TEST(WaitDialog, StopEndsTheScanAndDestroysTheWindow) {
    CWaitDialog wait;
    EXPECT_TRUE(wait.PumpMessages());  // not created: nothing to do
    wait.Create(true);
    ASSERT_NE(wait.GetWindow(), nullptr);
    EXPECT_EQ(wait.GetWindow()->GetTitle(), "Please wait...");
    // PumpMessages returns false while a created dialog runs without a stop request, and true once
    // stopped or before creation.
    EXPECT_FALSE(wait.PumpMessages());
    // Ten StepIt calls reach position 100.
    for (int i = 0; i < 10; ++i) wait.StepIt();
    EXPECT_EQ(wait.GetPos(), 100);
    wait.SetPos(40);
    EXPECT_EQ(wait.GetPos(), 40);
    wxWindow* stop = wait.GetWindow()->FindWindow(CWaitDialog::kStopId);
    ASSERT_NE(stop, nullptr);
    // The Stop click goes straight to the button's event handler, without real mouse input.
    wxCommandEvent click(wxEVT_BUTTON, CWaitDialog::kStopId);
    click.SetEventObject(stop);
    stop->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(wait.PumpMessages());
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_EQ(wait.GetWindow(), nullptr);
    // The same object runs the next scan.
    wait.displayMode = 1;
    wait.Create(true);
    auto* gauge = dynamic_cast<wxGauge*>(wait.GetWindow()->FindWindow(CWaitDialog::kProgressId));
    auto* text = wait.GetWindow()->FindWindow(CWaitDialog::kTextId);
    ASSERT_TRUE(gauge && text);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_TRUE(text->IsShown());
    EXPECT_EQ(static_cast<wxStaticText*>(text)->GetLabel(), "Press stop to interrupt the query.");
    // Cancel destroys the window just as Stop does.
    wait.Cancel();
    EXPECT_EQ(wait.GetWindow(), nullptr);
}

TEST(WaitDialog, ProgressReportsPositionsAndStop) {
    CWaitProgressFactory factory;
    auto progress = factory.Create("Edict");
    auto* wp = static_cast<CWaitProgress*>(progress.get());
    EXPECT_EQ(wp->Dialog().GetWindow()->GetTitle(), "Edict");
    // With range 200, Step(100) is half way, which shows as position 50 of the dialog's 100.
    progress->SetRange(200);
    EXPECT_TRUE(progress->Step(100));
    EXPECT_EQ(wp->Dialog().GetPos(), 50);
    wp->Dialog().Cancel();  // as the Stop button does
    // After the dialog is cancelled, Step returns false and Stopped reports the stop.
    EXPECT_FALSE(progress->Step(150));
    EXPECT_TRUE(progress->Stopped());
}

// A scan without measurable progress (an indexed dictionary search) shows
// the dialog in display mode 1: the line of text instead of the bar.
TEST(WaitDialog, ProgressWithoutARangeShowsTheText) {
    CWaitProgressFactory factory;
    auto progress = factory.Create("Edict");
    auto* wp = static_cast<CWaitProgress*>(progress.get());
    wxWindow* gauge = wp->Dialog().GetWindow()->FindWindow(CWaitDialog::kProgressId);
    wxWindow* text = wp->Dialog().GetWindow()->FindWindow(CWaitDialog::kTextId);
    ASSERT_TRUE(gauge && text);
    // Range 0 switches the dialog to mode 1 and stepping still succeeds. A later non-zero range
    // switches back to mode 0, with the bar shown and the text hidden.
    progress->SetRange(0);
    EXPECT_EQ(wp->Dialog().displayMode, 1);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_TRUE(text->IsShown());
    EXPECT_TRUE(progress->Step(5));
    progress->SetRange(100);
    EXPECT_EQ(wp->Dialog().displayMode, 0);
    EXPECT_TRUE(gauge->IsShown());
    EXPECT_FALSE(text->IsShown());
}

namespace {
// Records each language tool call as a prefixed string with its arguments, so the test can check
// both order and values.
class SpyTools : public CLanguageTools {
public:
    std::vector<std::string> calls;
    void ShowDictionary(const std::string& t) override { calls.push_back("dict:" + t); }
    void ShowKanjiInfo(const std::string& t, int i) override { calls.push_back("info:" + t + std::to_string(i)); }
    void ShowKanjiSelection(const std::string& t) override { calls.push_back("sel:" + t); }
    void AddToTextpad(const std::string& t, bool line) override { calls.push_back("pad:" + t + (line ? "1" : "0")); }
};

// Returns fixed UTF-8 text as the selection, so the dictionary commands have input to pass on.
class SelectedTextDialog : public CCommonDialogBase {
public:
    SelectedTextDialog() : CCommonDialogBase(nullptr, wxID_ANY, "Base test") {}
    wxString GetSelectedText() override { return wxString::FromUTF8("\xE6\x97\xA5\xE6\x9C\xAC"); }
};
}  // namespace

TEST(CommonDialogBase, DictionaryKeysPassTheSelectedText) {
    auto spy = std::make_shared<SpyTools>();
    // Installs the spy as the language tools; DestroyLanguageTools at the end removes it.
    SetLanguageTools(spy);
    auto* dlg = new SelectedTextDialog;
    EXPECT_EQ(dlg->GetAcceleratorName(), "IDR_UTIL_ACCELERATOR");
    int f6 = 0;
    // Scans the util accelerator table for the command bound to F6.
    for (auto& a : UtilAcceleratorTable())
        if (a.key == WXK_F6) f6 = a.command;
    EXPECT_EQ(f6, CCommonDialogBase::kDictionaryQuery);
    // Menu ids 110 to 113 are sent in turn. The recorded calls show them reaching dictionary,
    // kanji info with index 0, kanji selection and textpad with the line flag set, in that order.
    for (int id : {110, 111, 112, 113}) {
        wxCommandEvent e(wxEVT_MENU, id);
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    // The tools take the text in the general font's code page (Shift-JIS).
    const FontSpec general = spy->GetGeneralFont();
    ASSERT_EQ(CodePageOfFont(&general), 932);
    // These are the expected bytes of the selected text after conversion to that code page; every
    // recorded call must carry them.
    std::string text = "\x93\xFA\x96\x7B";
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"dict:" + text, "info:" + text + "0", "sel:" + text,
                                                    "pad:" + text + "1"}));
    // SetTopmost is expected to show up as the wxSTAY_ON_TOP style flag.
    dlg->SetTopmost(true);
    EXPECT_TRUE(dlg->IsTopmost());
    EXPECT_TRUE(dlg->HasFlag(wxSTAY_ON_TOP));
    dlg->Destroy();
    DestroyLanguageTools();
}

// With the multi flag true, the selected items are joined with CRLF and the first dot of each is
// dropped: "a.b.c" becomes "ab.c" and "x.y" becomes "xy". With the flag false, the text comes back
// unchanged.
TEST(CommonDialogBase, ListTextHelpers) {
    auto* dlg = new CCommonDialogBase(nullptr, wxID_ANY, "List test");
    auto* multi = new wxListBox(dlg, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    for (const char* t : {"a.b.c", "plain", "x.y"}) multi->Append(t);
    // With no selection, the result is an empty string.
    EXPECT_EQ(GetSelectedListText(multi, true), "");
    multi->SetSelection(0);
    multi->SetSelection(2);
    EXPECT_EQ(GetSelectedListText(multi, true), "ab.c\r\nxy");
    EXPECT_EQ(GetFirstSelectedListText(multi, false), "a.b.c");
    auto* single = new wxListBox(dlg, wxID_ANY);
    for (const char* t : {"one.1", "two"}) single->Append(t);
    single->SetSelection(1);
    EXPECT_EQ(GetSelectedListText(single, true), "two");
    dlg->Destroy();
}

TEST(Splash, HidesOnItsTimerAndOnAClick) {
    auto* splash = new CStartSplash;
    splash->ShowSplash("1.2.3 (Dictionary edition)");
    EXPECT_TRUE(splash->IsShown());
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    // The splash background must match the picture's top left pixel.
    EXPECT_EQ(splash->GetBkColor(), CCommonDialogBase::GetBitmapPixel(splash->Picture(), 0, 0));
    splash->StartTimer(nullptr);
    EXPECT_TRUE(splash->Timer().IsRunning());
    // The timer fires after 2000 ms. WaitFor allows up to 4000 ms for the splash to hide, after
    // which the timer must have stopped.
    EXPECT_EQ(splash->Timer().GetInterval(), 2000);
    EXPECT_TRUE(WaitFor([&] { return !splash->IsShown(); }, 4000));
    EXPECT_FALSE(splash->Timer().IsRunning());

    // A click hides it at once; a later tick on the hidden window is harmless.
    splash->ShowSplash("1.2.3 (Dictionary edition)");
    splash->StartTimer(nullptr);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(splash);
    splash->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(splash->IsShown());
    // A tick arriving after a click has hidden the splash must leave it hidden.
    splash->OnTimerTick();
    EXPECT_FALSE(splash->IsShown());
    splash->Destroy();

    // For a 400 x 240 picture and a 100 x 14 text, the place is 30 px from the right edge, and its
    // bottom row 237 is 2 px above the picture's last row.
    wxRect r = CStartSplash::VersionTextRect(wxSize(400, 240), wxSize(100, 14));
    EXPECT_EQ(r, wxRect(270, 224, 100, 14));
}

// The version text lies in the picture where its place is computed, in the
// 10-pixel Western font; the rest of the picture is unchanged.
TEST(Splash, VersionTextInItsPlaceAndSize) {
    const std::string version = "1.2.3";
    auto* splash = new CStartSplash;
    splash->ShowSplash(version);
    const wxImage drawn = splash->Picture().ConvertToImage();
    const wxImage plain = SplashBitmap().ConvertToImage();
    ASSERT_EQ(drawn.GetSize(), plain.GetSize());
    // The scratch bitmap and memory DC exist only to measure the version text in the version font.
    wxBitmap scratch(10, 10);
    wxMemoryDC dc(scratch);
    dc.SetFont(CStartSplash::VersionFont());
    EXPECT_EQ(dc.GetFont().GetPixelSize().y, 10);
    const wxRect place = CStartSplash::VersionTextRect(drawn.GetSize(), dc.GetTextExtent(version));
    EXPECT_EQ(place.GetBottom(), drawn.GetHeight() - 3);  // 2 pixels above the bottom edge
    // The text's ink lies in its place; around it only the card-coloured
    // patch that keeps it readable on the card's edge.
    const wxRect patch = wxRect(place).Inflate(2, 1);
    const int middle = plain.GetHeight() / 2;
    // The card colour is sampled from the plain picture at x 12, halfway down.
    const wxColour card(plain.GetRed(12, middle), plain.GetGreen(12, middle), plain.GetBlue(12, middle));
    int ink = 0, outside = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            // A changed pixel outside the patch counts as a fault. A changed pixel that is not
            // card-coloured is ink and must lie inside the text's place.
            const bool changed = drawn.GetRed(x, y) != plain.GetRed(x, y) ||
                                 drawn.GetGreen(x, y) != plain.GetGreen(x, y) || drawn.GetBlue(x, y) != plain.GetBlue(x, y);
            if (changed && !patch.Contains(x, y)) ++outside;
            const bool patchColour = drawn.GetRed(x, y) == card.Red() && drawn.GetGreen(x, y) == card.Green() &&
                                     drawn.GetBlue(x, y) == card.Blue();
            if (changed && !patchColour) {
                EXPECT_TRUE(place.Contains(x, y)) << x << "," << y;
                ++ink;
            }
        }
    // More than 10 ink pixels shows that the text was actually drawn.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(outside, 0);
    splash->Destroy();
}

#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/panel.h>

#include "widgets/ToolbarDialog.h"

namespace {
// A dialog with three toolbar entries and a 200 x 100 panel as content. Tool 501's enabled state
// follows copyEnabled through the update-UI handler, and each click on it increments copies.
class ToolDialog : public CToolbarDialog {
public:
    ToolDialog() : CToolbarDialog(nullptr, wxID_ANY, "Toolbar test") {
        SetToolbarButtons({{501, wxBitmap(16, 16), "Copy the selected entries to the clipboard.\nCopy"},
                           {0, wxNullBitmap, ""},
                           {502, wxBitmap(16, 16), "Paste", true}});
        auto* content = new wxBoxSizer(wxVERTICAL);
        content->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(200, 100)));
        // SetupToolBar receives the content sizer; the test expects the toolbar at y 0, above the
        // content.
        SetupToolBar(content);
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(copyEnabled); }, 501);
        Bind(wxEVT_TOOL, [this](wxCommandEvent&) { ++copies; }, 501);
    }
    bool copyEnabled = false;
    int copies = 0;
};
}  // namespace

TEST(ToolbarDialog, ToolbarAboveTheControlsFollowsTheDialogsHandlers) {
    auto* dlg = new ToolDialog;
    wxToolBar* bar = dlg->GetDialogToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetId(), CToolbarDialog::kToolbarId);
    EXPECT_EQ(bar->GetPosition().y, 0);
    // The whole prompt is the tooltip.
    EXPECT_EQ(bar->GetToolShortHelp(501), "Copy the selected entries to the clipboard.\nCopy");
    dlg->Show();
    // Each UpdateWindowUI call runs the update-UI handler bound for 501, so the tool's enabled
    // state follows copyEnabled.
    bar->UpdateWindowUI();
    EXPECT_FALSE(bar->GetToolEnabled(501));
    dlg->copyEnabled = true;
    bar->UpdateWindowUI();
    EXPECT_TRUE(bar->GetToolEnabled(501));
    // The click goes straight to the toolbar's handler, which passes it to the dialog's binding
    // for 501.
    wxCommandEvent click(wxEVT_TOOL, 501);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dlg->copies, 1);
    dlg->Destroy();
}
