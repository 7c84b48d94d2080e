// The Match window in the running shell: pairing through the columns'
// lists, verdicts through the arrow buttons, to the end of the board.
#include <map>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Stack.h"
#include "tests/gui/TrainingFixture.h"
#include "tests/support/RecordingHosts.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TrainingPanes.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "tests/gui/ScreenPixels.h"
#include <wx/dcclient.h>
#include "tests/support/TestServices.h"
#include "lang/CodePage.h"
#include "tests/gui/GuiSteps.h"

namespace {

class MatchGui : public WindowGui<CMatchFrame, TrainingWindow::Match> {
protected:
    CMatchFrame* Match() { return Win(); }
    // The user selects the entry's item in column c.
    void Pick(int c, const CEntry* e) {
        const auto& items = Match()->Match().GetColumn(c).items;
        int pos = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].entry == e) pos = int(i);
        ASSERT_GE(pos, 0);
        CColorListBox* list = Match()->Column(c)->List();
        list->SetSelection(pos);
        wxCommandEvent ev(wxEVT_LISTBOX, list->GetId());
        ev.SetEventObject(list);
        ev.SetInt(pos);
        list->ProcessWindowEvent(ev);
        Pump(5);
    }
    CEntry* OnBoard() { return Match()->Match().GetRows().begin()->second.entry; }
    std::vector<std::string> Texts(int c) { return Match()->Column(c)->GetTexts(); }
};

TEST_F(MatchGui, ASessionFromCorrectAndWrongPairingsToTheEnd) {
    ScopedRandom<LcgRandom> random(7u);
    Open({{"Lesson 1", {{2, {"eins", "zwei", "drei"}}}}});
    Lesson(0)->GetStack(2)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F5);
    CMatchFrame* match = Match();
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(match->IsShown());
    EXPECT_EQ(match->GetTitle(), "Match: Lesson 1, Level 2 (0 left)");
    EXPECT_FALSE(App().GetMainFrameWnd()->IsEnabled());
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Texts(c).size(), 3u);
    EXPECT_FALSE(match->Buttons()->GetButton(CButtonsPane::PutRight)->IsEnabled());

    // Right at the first try: green, known moves the entry up one level.
    CEntry* right = OnBoard();
    for (int c = 0; c < 3; ++c) Pick(c, right);
    EXPECT_EQ(match->Column(0)->List()->GetItemCount(), 3u);
    EXPECT_TRUE(match->Buttons()->GetButton(CButtonsPane::PutRight)->IsEnabled());
    Click(CButtonsPane::PutRight);
    EXPECT_EQ(right->GetStack(), Lesson(0)->GetStack(3));
    EXPECT_EQ(right->GetKnownCount(), 1);
    EXPECT_EQ(Texts(0).size(), 2u);

    // A wrong pick in column 2: the columns disagree, then agree without known.
    auto rows = match->Match().GetRows();
    CEntry* a = rows.at(0).entry;
    CEntry* b = rows.at(1).entry;
    Pick(0, a);
    Pick(1, b);
    Pick(2, a);
    EXPECT_FALSE(match->Buttons()->GetButton(CButtonsPane::PutLeft)->IsEnabled());
    Pick(1, a);
    EXPECT_TRUE(match->Buttons()->GetButton(CButtonsPane::PutLeft)->IsEnabled());
    EXPECT_TRUE(match->Buttons()->GetButton(CButtonsPane::PutRight)->IsEnabled());  // a's own tries are all 1
    Click(CButtonsPane::PutLeft);
    EXPECT_EQ(a->GetStack(), Lesson(0)->GetStack(1));
    EXPECT_EQ(a->GetUnknownCount(), 1);

    // b was chosen wrongly once: known is refused, put back takes it off.
    Click(CButtonsPane::More);  // reshuffle keeps the one row
    EXPECT_EQ(Texts(1).size(), 1u);
    for (int c = 0; c < 3; ++c) Pick(c, b);
    EXPECT_FALSE(match->Buttons()->GetButton(CButtonsPane::PutRight)->IsEnabled());
    Click(CButtonsPane::PutBack);
    EXPECT_FALSE(match->IsShown());
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    EXPECT_EQ(b->GetStack(), Lesson(0)->GetStack(2));
    EXPECT_EQ(b->GetKnownCount() + b->GetUnknownCount(), 0);
    EXPECT_TRUE(Active()->GetTitleText().ends_with(" *"));

    Press(wxACCEL_CTRL, 'S');
    const Stored stored = ReadStored(path);
    EXPECT_EQ(stored.counts[0], (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(MatchGui, ColumnsSwitchOffAndTheToolsReachTheirTargets) {
    ScopedPopupPresenter<> menus;
    auto options = std::make_shared<RecordingCommandHost>();
    ScopedInstall<IFileOptionsHost> installOptions(options);
    Open({{"Lesson 1", {{1, {"eins", "zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F5);
    CMatchFrame* match = Match();
    ASSERT_TRUE(match && match->IsShown());
    TrainingGui::Tool(match, trainingcmd::kConsider1);
    EXPECT_FALSE(match->Column(0)->IsEnabled());
    CEntry* e = OnBoard();
    Pick(1, e);
    Pick(2, e);
    EXPECT_GE(match->Column(0)->List()->GetSelection(), 0);
    menus->answers = {trainingcmd::kDeclareKnown};
    match->ShowColumnMenu(1, match->Column(1)->List()->GetScreenRect().GetPosition() + wxPoint(3, 3));
    ASSERT_EQ(menus->shown.size(), 1u);
    EXPECT_NE(menus->shown[0].menu.Find("Resolve"), nullptr);
    EXPECT_EQ(e->GetKnownCount(), 1);

    TrainingGui::Tool(match, trainingcmd::kMatchQuickInfo);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Match Dialog quick info");
    TrainingGui::Tool(match, trainingcmd::kMatchOptions);
    ASSERT_EQ(options->options.size(), 1u);
    EXPECT_EQ(options->options[0].page, optionspage::kMatch);
    match->Close();
}

namespace {
// The bands of pixel rows between top and bottom (exclusive) of the image
// that hold ink (far from the ground colour at the image's right edge); the
// rightmost inked column receives right.
int InkBands(const wxImage& image, int top, int bottom, int* right) {
    *right = -1;
    const int gx = image.GetWidth() - 2;
    int bands = 0;
    bool inBand = false;
    for (int y = std::max(top, 0); y < std::min(bottom, image.GetHeight()); ++y) {
        const int gy = y;
        bool any = false;
        for (int x = 0; x < image.GetWidth() - 4; ++x) {
            const int d = std::abs(image.GetRed(x, y) - image.GetRed(gx, gy)) +
                          std::abs(image.GetGreen(x, y) - image.GetGreen(gx, gy)) +
                          std::abs(image.GetBlue(x, y) - image.GetBlue(gx, gy));
            if (d > 200) {
                any = true;
                *right = std::max(*right, x);
            }
        }
        if (any && !inBand) ++bands;
        inBand = any;
    }
    return bands;
}
}  // namespace

// Each item of Match's lists shows on one line of its own on the screen: a
// text of several lines joined by blanks, a text of 200,000 characters cut
// with "\u2026" at the item's width; nothing of an item reaches the next.
TEST_F(MatchGui, EveryItemShowsOneLineCutAtItsWidth) {
    std::string longText;
    while (longText.size() < 200000) longText += "word mmm iii ";
    const std::string lines = "a\r\nb\r\nc";
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}});
    auto& entries = Lesson(0)->GetStack(1)->GetEntries();
    entries[0]->SetAttr1(lines);
    entries[1]->SetAttr1(longText);
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F5);
    CMatchFrame* match = Match();
    ASSERT_TRUE(match && match->IsShown());
    CColorListBox* list = match->Column(0)->List();
    const int multi = list->FindString(lines), cut = list->FindString(longText);
    ASSERT_GE(multi, 0);
    ASSERT_GE(cut, 0);
    list->SetSelection(wxNOT_FOUND);
    for (int shown = 0; shown < 2; ++shown) {  // painted again after a click elsewhere
        list->Refresh();
        list->Update();
        Pump(10);
        const wxImage image = ScreenPixels(list);
        ASSERT_TRUE(image.IsOk());
        for (int item : {multi, cut}) {
            SCOPED_TRACE(item == multi ? "several lines" : "200,000 characters");
            const wxRect r = list->GetItemRect(size_t(item));
            int right = 0;
            EXPECT_EQ(InkBands(image, r.y, r.y + r.height, &right), 1) << "one line";
            if (item == cut) EXPECT_GT(right, r.width - 40) << "the line reaches the item's width";
            EXPECT_LT(right, r.width) << "and stops at it";
            // The next item's rows hold its own line only.
            if (size_t(item) + 1 < list->GetCount()) {
                const wxRect next = list->GetItemRect(size_t(item) + 1);
                EXPECT_LE(InkBands(image, next.y, next.y + next.height, &right), 1);
            }
        }
        // The long line ends in the ellipsis, the other shows all its words.
        wxClientDC dc(list);
        dc.SetFont(list->GetFont());
        const int width = list->GetItemRect(size_t(cut)).width;
        const std::string shownCut = FitOneLine(dc, list->GetRenderer(), longText, width);
        EXPECT_EQ(AttributeTextToWx(shownCut, list->GetRenderer().GetCodePage()).Last(), wxUniChar(0x2026));
        EXPECT_EQ(FitOneLine(dc, list->GetRenderer(), lines, width), "a b c");
        Pick(1, OnBoard());
    }
    match->Close();
}

// A list without readings: the deal switches the empty column off. With real
// keys, Tab passes it by and Down in a played column leaves no strip selected
// in it; a column the user switched off still shows the row it follows.
TEST_F(MatchGui, AColumnDealtSwitchedOffTakesNoFocusAndShowsNoSelection) {
    path = dir.File("plain.mrm");
    WriteDocument(path, {{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}});
    ASSERT_TRUE(Start({path}));
    CSelectable::DeselectAll();
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F5);
    CMatchFrame* match = Match();
    ASSERT_TRUE(match && match->IsShown());
    ASSERT_FALSE(match->Match().IsColumnOn(1));
    match->Raise();
    match->Column(0)->List()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return match->Column(0)->List()->HasFocus(); }, 2000));
    wxUIActionSimulator sim;
    CColorListBox* off = match->Column(1)->List();
    for (int tab = 0; tab < 4; ++tab) {
        sim.Char(WXK_TAB);
        Pump(80);
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_NE(focus, off) << tab;
        EXPECT_NE(focus, match->Column(1)) << tab;
    }
    match->Column(2)->List()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return match->Column(2)->List()->HasFocus(); }, 2000));
    sim.Char(WXK_DOWN);
    Pump(100);
    ASSERT_EQ(match->Column(2)->List()->GetSelection(), 0);
    EXPECT_EQ(off->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(off->HasFocus());
    // Matched in the two columns that show something, the entry is known.
    match->Column(0)->List()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return match->Column(0)->List()->HasFocus(); }, 2000));
    const std::string wanted = Texts(2)[0].substr(3);  // "to " + attribute 1
    const std::vector<std::string> firsts = Texts(0);
    const int at = int(std::find(firsts.begin(), firsts.end(), wanted) - firsts.begin());
    for (int i = 0; i <= at; ++i) {
        sim.Char(WXK_DOWN);
        Pump(60);
    }
    ASSERT_EQ(match->Column(0)->List()->GetSelection(), at);
    EXPECT_TRUE(match->Buttons()->GetButton(CButtonsPane::PutRight)->IsEnabled());
    EXPECT_EQ(off->GetSelection(), wxNOT_FOUND);

    // Column 1 switched off by the user shows the row it follows.
    TrainingGui::Tool(match, trainingcmd::kConsider1);
    ASSERT_FALSE(match->Match().IsColumnOn(0));
    match->Column(2)->List()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return match->Column(2)->List()->HasFocus(); }, 2000));
    sim.Char(WXK_DOWN);
    Pump(100);
    EXPECT_GE(match->Column(0)->List()->GetSelection(), 0);
    EXPECT_EQ(off->GetSelection(), wxNOT_FOUND);
    match->Close();
}

// A board of ケース and パース, whose Shift-JIS bytes differ only in a second
// byte that is a letter ("P" and "p"). Each English word picked with real keys
// and resolved from its column's menu (a real right click on the word's own
// row) selects its own reading in column 2, and the row shows the colour of
// columns that agree, on the screen; with column 2 switched off it follows
// the word picked. After the reshuffle of "more" again. The order of the
// readings after the seeded shuffle is read first: each order makes one of
// the two words meet the reading above its own.
TEST_F(MatchGui, ResolveSelectsTheReadingOfThePickedWordWhenReadingsDifferInALetterByte) {
    ScopedRandom<LcgRandom> random(7u);
    ScopedPopupPresenter<> menus;
    const std::string kase = Utf8ToCodePage("ケース", 932), parse = Utf8ToCodePage("パース", 932);
    path = dir.File("katakana.mrm");
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{"English", "Japanese"},
                                                 {{"Lesson 1", {{1, {"case", kase, "box"}}, {1, {"parse", parse, "read"}}}}},
                                                 true,
                                                 [](CDocumentData& data) { data.SetAttributeCharset(1, 128); }}));
    ASSERT_TRUE(Start({path}));
    CSelectable::DeselectAll();
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Press(wxACCEL_NORMAL, WXK_F5);
    CMatchFrame* match = Match();
    ASSERT_TRUE(match && match->IsShown());
    match->Raise();
    wxUIActionSimulator sim;
    const std::map<std::string, std::string> readingOf = {{"case", kase}, {"parse", parse}};
    CColorListBox* words = match->Column(0)->List();
    CColorListBox* readings = match->Column(1)->List();
    // Picks the word in column 1 with Down and Up keys.
    auto pickWithKeys = [&](const std::string& word) {
        words->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return words->HasFocus(); }, 2000));
        const std::vector<std::string> texts = Texts(0);
        const int at = int(std::find(texts.begin(), texts.end(), word) - texts.begin());
        ASSERT_LT(at, int(texts.size()));
        for (int i = 0; i < 8 && words->GetSelection() != at; ++i) {
            const int from = words->GetSelection();
            sim.Char(from < at ? WXK_DOWN : WXK_UP);
            WaitFor([&] { return words->GetSelection() != from; }, 1000);
        }
        ASSERT_TRUE(WaitFor([&] { return words->GetSelection() == at; }, 2000)) << word;
    };
    auto shownInColumn2 = [&] {
        const int at = readings->GetSelection();
        const std::vector<std::string> texts = Texts(1);
        return at >= 0 && size_t(at) < texts.size() ? texts[size_t(at)] : std::string();
    };
    auto readingsOrder = [&] {
        std::string order;
        for (const std::string& t : Texts(1)) order += CodePageToUtf8(t, 932) + " ";
        return order;
    };
    // The colour the screen shows at the left end of the selected reading's row.
    auto shownColour = [&]() -> wxColour {
        const int at = readings->GetSelection();
        if (at < 0) return wxColour();
        const wxRect row = readings->GetItemRect(size_t(at));
        const wxImage shot = ScreenPixels(readings);
        if (!shot.IsOk() || row.GetBottom() >= shot.GetHeight()) return wxColour();
        const int y = row.y + row.height / 2;
        return wxColour(shot.GetRed(2, y), shot.GetGreen(2, y), shot.GetBlue(2, y));
    };
    auto near = [](const wxColour& a, const wxColour& b) {
        return a.IsOk() && std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue()) < 24;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<std::string> order = Texts(1);
        ASSERT_EQ(order.size(), 2u);
        if (round == 0)  // "case" meets パース first
            ASSERT_EQ(order, (std::vector<std::string>{parse, kase})) << readingsOrder();
        for (const std::string word : {"case", "parse"}) {
            SCOPED_TRACE(word);
            ASSERT_NO_FATAL_FAILURE(pickWithKeys(word));
            menus->answers = {trainingcmd::kResolve};
            const size_t before = menus->shown.size();
            // A right click on the word's own row; each click stands apart
            // from the one before (another row, or another round's place),
            // so that none is taken for a double click.
            const wxRect row = words->GetItemRect(size_t(words->GetSelection()));
            sim.MouseMove(words->ClientToScreen(wxPoint(row.x + 8 + 30 * round, row.y + row.height / 2)));
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
            ASSERT_TRUE(WaitFor([&] { return menus->shown.size() > before; }, 3000)) << "the column's menu";
            EXPECT_TRUE(WaitFor([&] { return shownInColumn2() == readingOf.at(word); }, 2000))
                << "column 2 shows " << CodePageToUtf8(shownInColumn2(), 932) << " of " << readingsOrder();
            EXPECT_TRUE(match->Match().ColumnsAgree());
            const uint32_t colour = match->Match().GetSelectionColor();
            EXPECT_TRUE(colour == CMatchSession::kAgree || colour == CMatchSession::kKnown) << std::hex << colour;
            wxColour seen;
            EXPECT_TRUE(WaitFor([&] { return near(seen = shownColour(), ColourOf(colour)); }, 3000))
                << "the row shows " << seen.GetAsString(wxC2S_HTML_SYNTAX) << ", not "
                << ColourOf(colour).GetAsString(wxC2S_HTML_SYNTAX);
        }
        // Column 2 switched off follows the word picked.
        TrainingGui::Tool(match, trainingcmd::kConsider2);
        ASSERT_FALSE(match->Match().IsColumnOn(1));
        for (const std::string word : {"case", "parse"}) {
            SCOPED_TRACE(word);
            ASSERT_NO_FATAL_FAILURE(pickWithKeys(word));
            EXPECT_TRUE(WaitFor([&] { return shownInColumn2() == readingOf.at(word); }, 2000))
                << "column 2 shows " << CodePageToUtf8(shownInColumn2(), 932) << " of " << readingsOrder();
        }
        TrainingGui::Tool(match, trainingcmd::kConsider2);
        ASSERT_TRUE(match->Match().IsColumnOn(1));
        Click(CButtonsPane::More);
    }
    match->Close();
}

}  // namespace

// A column list laid out a pixel high first (the board being built while the
// window is sized) still shows its items at the full size afterwards.
TEST(TrainingListBox, ItemsGrowBackAfterTheListWasTiny) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list");
    auto* pane = new CLocalStackPane(frame);
    pane->ShowRadioButtons(false);
    pane->SetListFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans")), FontSpec{});
    pane->SetItems({{"word 1"}, {"word 2"}}, -1);
    for (int height : {3, 6, 200}) {
        pane->SetSize(200, height);
        pane->FitItemHeight(200, height);
    }
    const int fontHeight = pane->List()->GetFont().GetPixelSize().y;
    EXPECT_GT(fontHeight, 40);
    int textHeight = 0;
    const wxFont font = pane->List()->GetFont();
    pane->List()->GetTextExtent("Xg", nullptr, &textHeight, nullptr, nullptr, &font);
    EXPECT_GT(textHeight, 30);
    frame->Destroy();
}
