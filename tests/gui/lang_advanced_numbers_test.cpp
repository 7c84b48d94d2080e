// The Advanced script dialog shows its numbers whole after the script and
// the code page are changed with real keys and clicks: each number's label
// is at least as wide as its text and lies within its row, beside the list.
// The labels use the toolkit's default face (DejaVu Sans on the set-up's
// machines, fonts-dejavu).
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "lang/gui/SelectLanguageDlg.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/LanguageFixture.h"

namespace {

using AdvancedNumbersTest = JapaneseLanguagesTest;

// A real click on a choice (its list drops down), then Escape: the list
// closes and the choice keeps the keys.
void FocusByClick(wxWindow* w) {
    wxUIActionSimulator sim;
    const wxRect r = w->GetScreenRect();
    sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    sim.MouseClick();
    Pump(200);
    RealKey(WXK_ESCAPE);
    // A drop-down list's focus is on an inner part that FindFocus() does not
    // report; FocusedControlIn() does.
    auto* top = static_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w));
    ASSERT_TRUE(Within([&] { return FocusedControlIn(top) == w; }, 3000, "choice focused"))
        << Describe(FocusedControlIn(top));
}

// The label shows all of its text: as wide as the text's extent, inside the
// row its sizer gives it and right of the list beside it.
::testing::AssertionResult ShownWhole(wxStaticText* label, wxChoice* list, const wxString& expected) {
    if (label->GetLabel() != expected)
        return ::testing::AssertionFailure() << "label \"" << label->GetLabel() << "\", expected \"" << expected << "\"";
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    const wxSize extent = dc.GetTextExtent(expected);
    const wxRect r = label->GetRect();
    if (r.width < extent.x)
        return ::testing::AssertionFailure() << "\"" << expected << "\" is " << extent.x << " px wide, its label "
                                             << r.width;
    wxSizer* row = label->GetContainingSizer();
    if (!row) return ::testing::AssertionFailure() << "the label is in no row";
    const wxRect area(row->GetPosition(), row->GetSize());
    if (r.GetRight() > area.GetRight() || r.x < list->GetRect().GetRight())
        return ::testing::AssertionFailure() << "the label (x " << r.x << "-" << r.GetRight() << ") lies outside its row (x "
                                             << area.x << "-" << area.GetRight() << ") or over the list (to x "
                                             << list->GetRect().GetRight() << ")";
    if (r.GetRight() > label->GetParent()->GetClientSize().x)
        return ::testing::AssertionFailure() << "the label ends beyond its box";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(AdvancedNumbersTest, ScriptAndCodePageNumbersShowWholeAfterEachChange) {
    CAdvancedScriptDlg dlg(nullptr, TestFont("DejaVu Sans", 140, 0), "Czech", 0);
    dlg.Show();
    ASSERT_TRUE(KnownState(&dlg));
    auto* scripts = static_cast<wxChoice*>(dlg.FindWindow(CAdvancedScriptDlg::IdScriptList));
    auto* pages = static_cast<wxChoice*>(dlg.FindWindow(CAdvancedScriptDlg::IdCodePageList));
    auto* charsetText = static_cast<wxStaticText*>(dlg.FindWindow(CAdvancedScriptDlg::IdCharsetText));
    auto* pageText = static_cast<wxStaticText*>(dlg.FindWindow(CAdvancedScriptDlg::IdCodePageText));
    ASSERT_TRUE(scripts && pages && charsetText && pageText);
    EXPECT_TRUE(ShownWhole(charsetText, scripts, "0"));
    // Western has no code page of its own: "Default codepage", number 0.
    EXPECT_EQ(pages->GetStringSelection(), "Default codepage");
    EXPECT_TRUE(ShownWhole(pageText, pages, "0"));

    // Twice over: from Western down to "East Europe", then the code page up
    // from the last row to "ANSI - Central European"; then back to Western,
    // and the second time the code page "Unicode UTF-8".
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(FocusByClick(scripts));
        RealKey(WXK_HOME);
        for (int i = 0; i < 12; ++i) RealKey(WXK_DOWN);
        ASSERT_TRUE(Within([&] { return scripts->GetStringSelection() == "East Europe"; }, 3000, "East Europe"))
            << scripts->GetStringSelection();
        EXPECT_TRUE(Within([&] { return charsetText->GetLabel() == "238"; }, 3000, "238"));
        EXPECT_TRUE(ShownWhole(charsetText, scripts, "238"));

        ASSERT_NO_FATAL_FAILURE(FocusByClick(pages));
        RealKey(WXK_END);
        if (round == 0) RealKey(WXK_UP), RealKey(WXK_UP);
        const wxString page = round == 0 ? "ANSI - Central European" : "Unicode UTF-8";
        const wxString number = round == 0 ? "1250" : "65001";
        ASSERT_TRUE(Within([&] { return pages->GetStringSelection() == page; }, 3000, "code page row"))
            << pages->GetStringSelection();
        EXPECT_TRUE(Within([&] { return pageText->GetLabel() == number; }, 3000, "code page number"));
        EXPECT_TRUE(ShownWhole(pageText, pages, number));
        EXPECT_TRUE(ShownWhole(charsetText, scripts, "238"));

        ASSERT_NO_FATAL_FAILURE(FocusByClick(scripts));
        RealKey(WXK_HOME);
        ASSERT_TRUE(Within([&] { return charsetText->GetLabel() == "0"; }, 3000, "Western"));
        EXPECT_TRUE(ShownWhole(charsetText, scripts, "0"));
        EXPECT_TRUE(ShownWhole(pageText, pages, pageText->GetLabel()));
    }
    dlg.Hide();
}
