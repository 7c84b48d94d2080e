// The entry details tip at every showing, with the real pointer (XTest)
// under the window manager: the pointer rests on one row after another
// without leaving the rows, and each tip shows that row's texts, sized to
// them and 16 pixels below the pointer, once the window manager placed it.
// The Edit dialog's grid, the List Import Wizard's preview and the
// dictionary window's result list show the same tip.
#include <wx/choice.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "commands/StackCommands.h"
#include "dict/DictionaryFile.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/AttributeTextWx.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "input/gui/StrategyEdit.h"
#include "lang/gui/TextRenderer.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/WindowManagerView.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ScreenPixels.h"
#include "widgets/SmallControls.h"

namespace {

// The client size the tip's texts need: its caption, each shown text at its
// best size (at most 400 x 100) with 5 pixels around, and at least the
// caption's width.
wxSize SizeForTexts(CHoverTipDlg* tip) {
    int widest = 0, y = tip->CaptionHeight() + 5;
    for (int i = 0; i < 4; ++i) {
        CStrategyStatic* s = tip->GetSlot(i);
        if (s->GetLabel().empty()) continue;
        const wxSize best = s->GetBestSize();
        widest = std::max(widest, std::min(best.x, 400));
        y += std::min(best.y, 100) + 5;
    }
    return wxSize(std::max(widest + 10, tip->CaptionWidth()), y);
}

// The widest line of a text in a window's font.
int TextWidth(wxWindow* w, const wxString& text) {
    wxClientDC dc(w);
    dc.SetFont(w->GetFont());
    int widest = 0;
    for (const wxString& line : wxSplit(text, '\n')) widest = std::max(widest, dc.GetTextExtent(line).x);
    return widest;
}

struct Showing {
    int row = -1;
    wxPoint pointer;   // on the screen
    wxString first;    // the row's first text
};

// The showing of the row whose first text is word: the pointer on its
// second cell.
Showing ShowingOfRow(wxGrid* g, const wxString& word) {
    int row = -1;
    for (int r = 0; r < g->GetNumberRows(); ++r)
        if (g->GetCellValue(r, 0) == word) row = r;
    EXPECT_GE(row, 0) << word;
    const wxRect cell = g->CellToRect(row, 1);
    const wxPoint inCells = g->CalcScrolledPosition(wxPoint(cell.x + 10, cell.y + cell.height / 2));
    return Showing{row, g->GetGridWindow()->ClientToScreen(inCells), word};
}

// The right edge of the grid's cells on the screen (left of its scroll bar).
int GridRightLimit(wxGrid* g) {
    return g->GetScreenRect().GetRight() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
}

// Rests the real pointer on each row in turn and checks every showing:
// shown, with that row's first text, its client area as its texts need (the
// first text whole, wrapped when it is wider than the tip may be), its
// top-left corner 16 pixels below the pointer (x cut at rightLimit). Each
// check holds over several looks: the window manager has placed the tip.
void WalkRows(CHoverTipDlg* tip, const std::vector<Showing>& showings, int rightLimit) {
    wxUIActionSimulator sim;
    for (size_t n = 0; n < showings.size(); ++n) {
        const Showing& s = showings[n];
        SCOPED_TRACE(::testing::Message() << "showing " << n + 1 << ", row " << s.row);
        sim.MouseMove(s.pointer);
        const wxPoint want(std::min(s.pointer.x, rightLimit), s.pointer.y + 16);
        std::ostringstream seen;
        auto right = [&] {
            if (!tip->IsShown() || tip->GetSlot(0)->GetLabel() != s.first) return false;
            const wxSize need = SizeForTexts(tip), size = tip->GetClientSize();
            const wxPoint at = tip->GetScreenPosition();
            seen.str("");
            seen << "tip at " << at.x << "," << at.y << " (want " << want.x << "," << want.y << "), client "
                 << size.x << "x" << size.y << " (want " << need.x << "x" << need.y << ")";
            // The first text whole: on one line when it fits the tip's
            // widest text, else wrapped into lines the tip shows all of.
            CStrategyStatic* first = tip->GetSlot(0);
            const int width = TextWidth(first, s.first);
            const bool whole = width <= CHoverTipDlg::kWidestText - 4
                                   ? size.x >= width + 10
                                   : first->GetSize().y >= std::min(first->GetBestSize().y, 100) &&
                                         first->GetRect().GetRight() < size.x;
            return std::abs(at.x - want.x) <= 2 && std::abs(at.y - want.y) <= 2 && std::abs(size.x - need.x) <= 2 &&
                   std::abs(size.y - need.y) <= 2 && whole;
        };
        int steady = 0;
        const bool ok = Within([&] {
            steady = right() ? steady + 1 : 0;
            Pump(20);
            return steady >= 4;
        }, 5000, "entry details tip");
        EXPECT_TRUE(ok) << seen.str();
        // A tip as the desktop draws one: its own caption and no frame of
        // the window manager's (no close, minimise or maximise button); the
        // window the pointer rests over keeps the keys.
        EXPECT_EQ(tip->GetTitle(), "Entry Details");
        const std::string frame = FrameExtents(tip);
        EXPECT_TRUE(frame == "0 0 0 0" || frame.empty()) << "the window manager's frame around the tip: " << frame;
        EXPECT_FALSE(tip->IsActive());
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(tip->GetParent()))) {
            EXPECT_TRUE(top->IsActive()) << "the window under the pointer keeps the keys";
        }
    }
}

class EntryDetailsTipTest : public ShellTest {};

// Texts of different lengths, so that every tip has a size of its own.
std::vector<std::string> Words(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::string(size_t(3 + (i * 7) % 23), char('a' + i)) + " word");
    return out;
}

const int kWalk[] = {0, 6, 2, 9, 4, 11};

}  // namespace

TEST_F(EntryDetailsTipTest, EditDialogShowsTheRightTipAtEveryShowing) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, Words(14)}}}}, "reading of ");
    ASSERT_TRUE(Start({path}));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [14 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->SetSize(d->GetSize().x, 700);
        d->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        wxWindow* cells = g->GetGridWindow();
        std::vector<Showing> walk;
        for (int row : kWalk) {
            const wxRect cell = g->CellToRect(row, 1);
            const wxPoint inCells = g->CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
            ASSERT_LT(inCells.y, cells->GetClientSize().y) << "row " << row << " is shown";
            walk.push_back({row, cells->ClientToScreen(inCells), g->GetCellValue(row, 0)});
        }
        WalkRows(d->GetTip(), walk, GridRightLimit(g));
        wxUIActionSimulator().MouseMove(d->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        EXPECT_TRUE(WaitFor([&] { return !d->GetTip()->IsShown(); }, 3000)) << "the pointer left: the tip goes";
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}

// The List Import Wizard's preview: the same walk over the rows to import.
TEST_F(EntryDetailsTipTest, ImportPreviewShowsTheRightTipAtEveryShowing) {
    ASSERT_TRUE(Start());
    const std::string source = dir.File("words.txt");
    std::string text;
    for (const std::string& w : Words(14)) text += w + "\tmeaning of " + w + "\tcomment\n";
    WriteFileBytes(source, text);
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {source};
    ui->fileAnswers.push_back(chosen);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("List Import Wizard (1/3) - Enter Source Data", [&](wxDialog* dialog) {
        ran = true;
        auto* w = dynamic_cast<CImportWizard*>(dialog);
        ASSERT_NE(w, nullptr);
        auto click = [](wxWindow* parent, int id) {
            wxCommandEvent e(wxEVT_BUTTON, id);
            e.SetEventObject(parent->FindWindow(id));
            parent->FindWindow(id)->GetEventHandler()->ProcessEvent(e);
            Pump(10);
        };
        w->SourcePage()->SelectLanguage(w->SourcePage()->GetLanguageBox()->FindString("English"));
        click(w->SourcePage(), CImportWizardSourcePage::kOpenFile);
        click(w, wxID_FORWARD);
        click(w, wxID_FORWARD);
        CImportWizardPreviewPage* p = w->PreviewPage();
        ASSERT_TRUE(p->IsShownOnScreen());
        wxGrid* g = p->GetGrid();
        ASSERT_EQ(g->GetNumberRows(), 14);
        w->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(w, gui::Placed{11, true, {}, 5000}));
        wxWindow* cells = g->GetGridWindow();
        std::vector<Showing> walk;
        for (int row : kWalk) {
            const wxRect cell = g->CellToRect(row, 1);
            const wxPoint inCells = g->CalcScrolledPosition(wxPoint(cell.x + 10, cell.y + cell.height / 2));
            if (inCells.y >= cells->GetClientSize().y) continue;  // below the rows shown
            walk.push_back({row, cells->ClientToScreen(inCells), g->GetCellValue(row, 0)});
        }
        ASSERT_GE(walk.size(), 5u) << "five showings at least";
        WalkRows(p->GetTip(), walk, GridRightLimit(g));
        wxUIActionSimulator().MouseMove(w->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        EXPECT_TRUE(WaitFor([&] { return !p->GetTip()->IsShown(); }, 3000));
        w->EndModal(wxID_CANCEL);
    })});
    wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}

// The dictionary window's result list: resting the pointer on a row shows
// the same tip with the row's headword, reading, meaning and type.
TEST_F(EntryDetailsTipTest, DictionaryResultsShowTheRightTipAtEveryShowing) {
    // A dictionary of fourteen words with meanings of different lengths.
    const std::string dictionary = dir.File("words.edict");
    const char* const kanji[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千", "万", "円"};
    std::string edict = "\xA1\xA1\xA1\xA9\xA1\xA9 /EDICT test/\n";
    for (int i = 0; i < 14; ++i)
        edict += Utf8ToCodePage(std::string(kanji[i]) + "語 [ご] /(n) ", 20932) + Words(14)[size_t(i)] + " marker/\n";
    WriteFileBytes(dictionary, edict);
    CDictFileSettings settings;
    settings.active = 1;
    settings.title = "Words";
    settings.textPath = dictionary;
    settings.useIndex = false;
    ASSERT_TRUE(WriteDictFileSettings(0, settings));
    profile->WriteInt("DictFiles", "EdictCount", 1);
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    // Japanese as the current language, as the Options menu makes it.
    const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
    ASSERT_GT(japanese, 0);
    wxCommandEvent language(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japanese - 1));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(language);
    Pump(10);
    ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    GetLanguageTools()->ShowDictionary("marker");
    auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
    ASSERT_NE(host, nullptr);
    CListCreator* dict = host->GetListCreator();
    ASSERT_NE(dict, nullptr);
    wxListCtrl* list = dict->GetResultList();
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 14; }, 5000)) << list->GetItemCount();
    dict->SetSize(dict->GetSize().x, 760);
    ASSERT_TRUE(KnownState(dict));
    ASSERT_TRUE(gui::WaitUntilPlaced(dict, gui::Placed{11, true, {}, 5000}));
    wxWindow* rows = dict->GetRowsWindow();
    std::vector<Showing> walk;
    for (int row : kWalk) {
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(row, r));
        const wxPoint inRows(list->GetColumnWidth(0) + 10, r.y - rows->GetPosition().y + r.height / 2);
        ASSERT_LT(inRows.y, rows->GetClientSize().y) << "row " << row << " is shown";
        walk.push_back({row, rows->ClientToScreen(inRows),
                        AttributeTextToWx(dict->Model().GetCell(size_t(row), 0), dict->GetCodePage())});
    }
    WalkRows(dict->GetTip(), walk, list->GetScreenRect().GetRight() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
    EXPECT_EQ(dict->GetTip()->GetSlot(2)->GetLabel(), AttributeTextToWx(dict->Model().GetCell(11, 2), dict->GetCodePage()));
    wxUIActionSimulator().MouseMove(dict->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
    EXPECT_TRUE(WaitFor([&] { return !dict->GetTip()->IsShown(); }, 3000)) << "the pointer left: the tip goes";
}

namespace {

// The lines of text drawn in a rectangle of the screen over a ground of one
// colour: the bands of pixel rows with ink, and the widest gap between two.
struct DrawnLines {
    int bands = 0;
    int widestGap = 0;
};

DrawnLines LinesDrawn(const wxImage& image, const wxColour& ground) {
    DrawnLines out;
    bool inBand = false;
    int gap = -1;  // rows since the last band (-1: before the first)
    for (int y = 0; y < image.GetHeight(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.GetWidth() && !ink; ++x)
            ink = std::abs(image.GetRed(x, y) - ground.Red()) + std::abs(image.GetGreen(x, y) - ground.Green()) +
                      std::abs(image.GetBlue(x, y) - ground.Blue()) > 90;
        if (ink && !inBand) {
            ++out.bands;
            if (gap > 0) out.widestGap = std::max(out.widestGap, gap);
        }
        if (ink) gap = 0;
        else if (gap >= 0) ++gap;
        inBand = ink;
    }
    return out;
}

}  // namespace

// The meanings of an entry are one line each, with no blank line between
// them, and a meaning longer than the tip is wide wraps at blanks into lines
// the tip shows whole; each row shown twice, with the real pointer. The
// meaning's attribute font is the document's default (Arial, which
// fontconfig gives as Liberation Sans or DejaVu Sans under Xvfb); the
// expected lines are measured in the font the tip draws with.
TEST_F(EntryDetailsTipTest, MeaningsAreLinesOfTheirOwnAndALongMeaningWraps) {
    const std::string path = dir.File("taberu.mrm");
    const std::string taberu = Utf8ToCodePage("食べる", 932), kuu = Utf8ToCodePage("食う", 932);
    const std::string meanings = "to eat; to live on (e.g. a salary); to live off; to subsist on";
    const std::string longMeaning =
        "to eat something in a way that is described at great length here so that the meaning runs far wider "
        "than the tip may be, and then some more words at the end";
    gui::DocLesson lesson{"Kana",
                          {{3, {taberu, Utf8ToCodePage("たべる", 932), meanings, ""}},
                           {3, {kuu, Utf8ToCodePage("くう", 932), longMeaning, ""}}}};
    gui::WriteDoc(path, {{"Japanese", "Japanese"}, {lesson}, true, [](CDocumentData& data) {
                             data.SetAttributeCharset(0, 128);
                             data.SetAttributeCharset(1, 128);
                         }});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [2 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        CHoverTipDlg* tip = d->GetTip();
        CStrategyStatic* meaning = tip->GetSlot(2);
        auto showingOf = [g](const char* word) { return ShowingOfRow(g, wxString::FromUTF8(word)); };
        const int rightLimit = GridRightLimit(g);
        for (int round = 1; round <= 2; ++round)
            for (const char* word : {"食べる", "食う"}) {
                SCOPED_TRACE(::testing::Message() << "round " << round << ", " << word);
                WalkRows(tip, {showingOf(word)}, rightLimit);
                wxClientDC dc(meaning);
                dc.SetFont(meaning->GetFont());
                const int line = dc.GetCharHeight();
                const bool wraps = std::string(word) == "食う";
                // The lines the user should see: four meanings, or the long
                // meaning's width shared out over lines of the tip's width.
                const int fullWidth = dc.GetTextExtent(wxString::FromUTF8(longMeaning)).x;
                const int least = wraps ? (fullWidth + CHoverTipDlg::kWidestText - 1) / CHoverTipDlg::kWidestText : 4;
                const int most = wraps ? least + 1 : 4;
                ASSERT_GE(least, 2) << "the long meaning is wider than the tip";
                // The meaning shows whole: no line below the ones it has.
                const wxSize size = meaning->GetSize();
                EXPECT_LE(size.x, CHoverTipDlg::kWidestText);
                EXPECT_GE(size.y, least * line) << meaning->GetFont().GetFaceName();
                EXPECT_LE(size.y, most * line + 4) << "blank lines between the meanings";
                DrawnLines drawn;
                const wxColour ground = meaning->GetBackgroundColour();
                EXPECT_TRUE(Within([&] {
                    drawn = LinesDrawn(ScreenPixels(meaning->GetScreenRect()), ground);
                    return drawn.bands >= least && drawn.bands <= most;
                }, 3000, "the meaning's lines on the screen"))
                    << drawn.bands << " lines drawn, " << least << " to " << most << " wanted";
                EXPECT_LT(drawn.widestGap, line) << "a blank line between two lines";
                EXPECT_EQ(tip->GetClientSize().y, SizeForTexts(tip).y);
            }
        wxUIActionSimulator().MouseMove(d->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        EXPECT_TRUE(WaitFor([&] { return !tip->IsShown(); }, 3000));
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}

// Meanings taller than the tip lets a text be: a meaning of some 40,000
// characters (an imported text, say) and nine meanings of a line each. The
// tip shows at once when the pointer rests on the row (the long one is
// wrapped as quickly as a short one), the meaning at most as wide as the
// tip's widest text and in whole lines only: no line cut in half at the
// bottom (the last one shown ends in an ellipsis). Each row shown twice,
// the other's tip in between. The fonts are the document's default (Arial,
// which fontconfig gives as Liberation Sans or DejaVu Sans under Xvfb); the
// lines are measured in the font the tip draws with.
TEST_F(EntryDetailsTipTest, MeaningsTallerThanTheTipShowWholeLinesAtOnce) {
    const std::string path = dir.File("long.mrm");
    std::string huge;
    for (int i = 0; huge.size() < 40000; ++i) huge += "word" + std::to_string(i) + " ";
    gui::DocLesson lesson{"Long",
                          {{3, {"huge", "", huge, "c"}},
                           {3, {"nine", "", "one; two; three; four; five; six; seven; eight; nine", ""}}}};
    gui::WriteDoc(path, {{"English", "English", "English", "English"}, {lesson}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Long, Level 3 [2 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        ASSERT_TRUE(gui::WaitUntilPlaced(d, gui::Placed{11, true, {}, 5000}));
        CHoverTipDlg* tip = d->GetTip();
        CStrategyStatic* meaning = tip->GetSlot(2);
        auto showingOf = [g](const char* word) { return ShowingOfRow(g, wxString(word)); };
        const int rightLimit = GridRightLimit(g);
        for (const char* word : {"huge", "nine", "huge", "nine"}) {
            SCOPED_TRACE(word);
            WalkRows(tip, {showingOf(word)}, rightLimit);
            EXPECT_LE(meaning->GetSize().x, CHoverTipDlg::kWidestText);
            wxClientDC dc(meaning);
            dc.SetFont(meaning->GetFont());
            const int line = dc.GetTextExtent("W").y;
            const wxRect shown = meaning->GetScreenRect();
            ASSERT_GT(line, 0);
            const int whole = shown.height / line;
            ASSERT_LT(whole * line, shown.height - 2) << "the meaning is cut below a whole line";
            const wxColour ground = meaning->GetBackgroundColour();
            DrawnLines drawn, below;
            EXPECT_TRUE(Within([&] {
                drawn = LinesDrawn(ScreenPixels(shown), ground);
                below = LinesDrawn(ScreenPixels(wxRect(shown.x, shown.y + whole * line, shown.width,
                                                       shown.height - whole * line)),
                                   ground);
                return drawn.bands == whole && below.bands == 0;
            }, 3000, "the meaning's whole lines on the screen"))
                << drawn.bands << " lines drawn (" << whole << " fit whole), " << below.bands
                << " below the last whole line";
        }
        wxUIActionSimulator().MouseMove(d->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        EXPECT_TRUE(WaitFor([&] { return !tip->IsShown(); }, 3000));
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(ran);
}
