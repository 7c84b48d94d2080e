// The training windows with large lists: a colour list is measured once per
// font however many rows fill it, and 100 rows that do not fit the window are
// drawn at the default size and scroll.
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/TrainingKeysFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/SmallControls.h"

namespace {

// A colour list that counts how often it measures its rows and how often it
// is given a font.
class CountingList : public CColorListBox {
public:
    using CColorListBox::CColorListBox;
    wxCoord RowHeight(size_t n) const { return OnMeasureItem(n); }
    bool SetFont(const wxFont& font) override {
        ++fonts;
        return CColorListBox::SetFont(font);
    }
    mutable int measured = 0;
    int fonts = 0;

protected:
    wxCoord MeasureRowHeight() const override {
        ++measured;
        return CColorListBox::MeasureRowHeight();
    }
};

}  // namespace

// A list of 100 rows measures its rows once per font: given a new font and
// then filled five times, in each way the windows fill one, it measures
// once; the rows take the new font's height.
TEST(TrainingListBox, FillingAListOf100RowsMeasuresOncePerFont) {
    constexpr int kRows = 100;
    // A window as the program's are: sized before it shows, its list laid
    // out by a sizer.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(20, 20), wxSize(300, 400));
    auto* list = new CountingList(frame, 1068);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Layout();
    list->SetItemFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans")), FontSpec{});
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen(); }, 3000));
    const struct {
        const char* how;
        std::function<void(int)> fill;
    } ways[] = {
        {"AddString", [&](int fill) {
             list->ResetContent();
             for (const std::string& t : NumberedTexts(kRows, "add " + std::to_string(fill) + "/")) list->AddString(t);
         }},
        {"InsertString at the top", [&](int fill) {
             list->ResetContent();
             for (const std::string& t : NumberedTexts(kRows, "insert " + std::to_string(fill) + "/")) list->InsertString(0, t);
         }},
        {"Set", [&](int fill) { list->Set(NumberedTexts(kRows, "set " + std::to_string(fill) + "/")); }},
    };
    int height = 9;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // A font of another height, as a window fitting its list gives one.
        const int fontsBefore = list->fonts, before = list->measured;
        list->SetFontHeight(++height);
        ASSERT_EQ(list->fonts - fontsBefore, 1);
        for (int fill = 1; fill <= 5; ++fill) {
            SCOPED_TRACE("fill " + std::to_string(fill));
            way.fill(fill);
            list->SetSelection(kRows - 1);
            list->Update();
            ASSERT_EQ(list->GetItemCount(), size_t(kRows));
        }
        EXPECT_EQ(list->measured - before, 1) << "measurements for one font and five fills";
        EXPECT_GE(list->RowHeight(0), height);
    }
    // The rows follow the font.
    list->SetFontHeight(30);
    EXPECT_GE(list->RowHeight(0), 30);
    list->SetFontHeight(8);
    EXPECT_LT(list->RowHeight(0), 20);
    EXPECT_GE(list->RowHeight(kRows - 1), 8);
    frame->Destroy();
    Pump(20);
}

namespace {

class LargeListsGui : public TrainingKeysGui {
protected:
    // The rows of the list are readable: at least the default font's
    // height, fewer of them in view than the list holds, and the last one
    // can be scrolled to.
    void ExpectReadableAndScrolled(CColorListBox* list, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(list->GetItemCount(), 100u);
        const int visible = int(list->GetVisibleRowsEnd() - list->GetVisibleRowsBegin());
        const int charHeight = list->GetCharHeight();
        EXPECT_GE(charHeight, 10) << "font " << list->GetFont().GetNativeFontInfoUserDesc();
        EXPECT_LT(visible, 100);
        EXPECT_LE(visible, list->GetClientSize().y / 10 + 1) << "rows in view of a list "
                                                              << list->GetClientSize().y << " px high";
        list->ScrollToRow(99);
        EXPECT_TRUE(list->IsRowVisible(99));
        list->ScrollToRow(0);
    }
};

}  // namespace

// Match with 100 rows in the default window: the three columns are drawn at
// the default size and scroll, at opening and after each "more" (real keys,
// twice), and after a second opening.
TEST_F(LargeListsGui, MatchWith100RowsDrawsReadableRowsThatScroll) {
    OpenEntries(150);
    Data().SetMatchListSize(100);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        CMatchFrame* match = OpenWith<CMatchFrame>(WXK_F5, TrainingWindow::Match);
        ASSERT_NE(match, nullptr);
        for (int c = 0; c < 3; ++c) ExpectReadableAndScrolled(match->Column(c)->List(), "column " + std::to_string(c + 1));
        for (int more = 1; more <= 2; ++more) {
            const std::vector<std::string> before = match->Column(1)->GetTexts();
            match->Buttons()->FocusMore();
            RealKey(WXK_SPACE);
            ASSERT_TRUE(Within([&] { return match->Column(1)->GetTexts() != before; }, 5000, "shuffled"));
            for (int c = 0; c < 3; ++c)
                ExpectReadableAndScrolled(match->Column(c)->List(), "more " + std::to_string(more) + ", column " +
                                                                        std::to_string(c + 1));
        }
        CloseWithAltF4(match);
    }
}

// Learn with a local stack of 100 in the default window: "Start directly"
// fills it at the default size, scrolled, and again after a restart.
TEST_F(LargeListsGui, LearnWith100SlotsDrawsReadableRowsThatScroll) {
    OpenEntries(150);
    Data().SetLocalStackSize(100);
    Data().SetLocalStackAutoSize(1);
    CLearnFrame* learn = OpenWith<CLearnFrame>(WXK_F3, TrainingWindow::Learn);
    ASSERT_NE(learn, nullptr);
    for (int start = 1; start <= 2; ++start) {
        TrainingGui::Tool(learn, trainingcmd::kStartDirectly);
        ASSERT_TRUE(Within([&] { return learn->LocalStack()->List()->GetItemCount() == 100u; }, 10000, "filled"));
        Pump(50);
        ExpectReadableAndScrolled(learn->LocalStack()->List(), "start " + std::to_string(start));
    }
    CloseWithAltF4(learn);
}

