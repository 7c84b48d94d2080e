// The cells of the Edit entries dialog's grid as they reach the screen: one
// line of text that stops at its cell's edge, the focused row on the button
// face and the focus cell in a sunken frame.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DocManager.h"
#include "commands/StackCommands.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/CodePage.h"
#include "lang/gui/TextRenderer.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "platform/gui/WxPlatform.h"
#include "editing/GridCellPaint.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GridCellShots.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/support/LanguageFixture.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/SmallControls.h"

namespace {

class EditGridCells : public ShellTest {
protected:
    void TearDown() override {
        CSelectable::DeselectAll();
        ShellTest::TearDown();
    }
};

using cellshots::CellRect;
using cellshots::CutCandidates;
using cellshots::Describe;
using cellshots::Ink;
using cellshots::InkIn;
using cellshots::Near;
using cellshots::ShotAfterRepaint;
using cellshots::ShownCandidate;
using cellshots::Sys;

// The row's image comes first in column 0.
constexpr int kRowImageWidth = 26;

}  // namespace

// Three rows: a long translation beside an empty comment, a row selected
// without the focus, and the focused row with its focus cell on the empty
// reading. The attribute fonts are the document's defaults (the English
// language's; the trace names them).
TEST_F(EditGridCells, LongTextStopsAtItsCellAndTheFocusCellIsSunkenOnTheFocusedRow) {
    const std::string path = dir.File("cells.mrm");
    const std::string longWord = "eat-and-drink-and-sleep-and-dream-and-wake-and-walk-and-talk-and-think";
    WriteDocument(path, {{"Verbs", {{3, {"sit", longWord, "run"}}}}});
    ASSERT_TRUE(Start({path}));
    CDocumentData& data = *Active()->GetDocData();
    std::string fonts = "attribute fonts:";
    for (int i = 0; i < 4; ++i)
        fonts += " " + data.GetAttributeFont(i).face + " (" +
                 MakeFont(data.GetAttributeFont(i)).GetNativeFontInfoUserDesc().ToStdString() + ")";
    SCOPED_TRACE(fonts);
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    const wxColour face = Sys(wxSYS_COLOUR_BTNFACE), window = Sys(wxSYS_COLOUR_WINDOW);
    const wxColour highlight = Sys(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW), dark = Sys(wxSYS_COLOUR_3DDKSHADOW);
    const wxColour light = Sys(wxSYS_COLOUR_BTNHIGHLIGHT);
    // The colours this test tells apart.
    ASSERT_NE(face, window);
    ASSERT_NE(face, highlight);
    ASSERT_NE(shadow, face);
    ASSERT_NE(light, face);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        wxGrid* g = d->GetGrid();
        wxWindow* cells = g->GetGridWindow();
        const auto rowOf = [&](const wxString& text) {
            for (int r = 0; r < g->GetNumberRows(); ++r)
                if (g->GetCellValue(r, 0) == text) return r;
            return -1;
        };
        const int longRow = rowOf(longWord), selectedRow = rowOf("run"), focusRow = rowOf("sit");
        ASSERT_GE(longRow, 0);
        ASSERT_GE(selectedRow, 0);
        ASSERT_GE(focusRow, 0);
        ASSERT_GT(g->GetColSize(2), 40);
        EXPECT_TRUE(gui::WaitUntilPlaced(d));
        const auto cellRect = [&](int row, int col) { return CellRect(g, row, col); };
        const auto screenPoint = [&](int row, int col) {
            const wxRect r = cellRect(row, col);
            return cells->ClientToScreen(wxPoint(r.x + r.width * 3 / 4, r.y + r.height / 2));
        };
        // A click selects and focuses a row; a click with Ctrl on another
        // one moves the focus there and keeps the first one selected.
        wxUIActionSimulator sim;
        sim.MouseMove(screenPoint(selectedRow, 0));
        Pump(30);
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == selectedRow; }, 2000));
        sim.MouseMove(screenPoint(focusRow, 1));
        Pump(30);
        sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        sim.KeyUp(WXK_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == focusRow && g->GetGridCursorCol() == 1; }, 2000));
        ASSERT_FALSE(d->IsEditingCell());
        ASSERT_TRUE(g->IsInSelection(selectedRow, 0));
        ASSERT_FALSE(g->IsInSelection(longRow, 0));
        // The pointer leaves the dialog, so that no entry details tip covers
        // the cells.
        sim.MouseMove(d->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        ASSERT_TRUE(WaitFor([&] { return !d->GetTip()->IsShown(); }, 3000));

        const wxRect focusCell = cellRect(focusRow, 1);
        const int midY = focusCell.y + focusCell.height / 2, midX = focusCell.x + focusCell.width / 2;
        const wxImage shot =
            ShotAfterRepaint(cells, [&](const wxImage& s) { return Near(s, wxPoint(focusCell.x + 1, midY), dark); });
        ASSERT_TRUE(shot.IsOk()) << "no screen to read";

        // The focus cell's sunken frame: shadow then dark shadow at the top
        // and the left, highlight then face at the bottom and the right.
        struct FramePixel {
            wxPoint at;
            wxColour colour;
            const char* where;
        };
        const FramePixel frame[] = {
            {{focusCell.x, midY}, shadow, "left, outer"},
            {{focusCell.x + 1, midY}, dark, "left, inner"},
            {{midX, focusCell.y}, shadow, "top, outer"},
            {{midX, focusCell.y + 1}, dark, "top, inner"},
            {{focusCell.GetRight() - 1, midY}, light, "right, inner"},
            {{focusCell.GetRight(), midY}, face, "right, outer"},
            {{midX, focusCell.GetBottom() - 1}, light, "bottom, inner"},
            {{midX, focusCell.GetBottom()}, face, "bottom, outer"},
            {{focusCell.x + 2, midY}, face, "inside the frame"},
        };
        for (const FramePixel& p : frame)
            EXPECT_TRUE(Near(shot, p.at, p.colour))
                << p.where << ": " << Describe(shot, p.at) << " for " << p.colour.GetAsString(wxC2S_HTML_SYNTAX);

        // Rows by their state, sampled where no text is: the focused row on
        // the button face, the other selected row highlighted, the rest on
        // the window colour.
        struct RowFill {
            int row;
            wxColour colour;
            const char* what;
        };
        const RowFill rows[] = {
            {focusRow, face, "the focused row"},
            {selectedRow, highlight, "a selected row without the focus"},
            {longRow, window, "a row neither focused nor selected"},
        };
        for (const RowFill& r : rows)
            for (int col : {0, 1, 2, 3}) {
                const wxRect c = cellRect(r.row, col);
                const wxPoint at(c.GetRight() - 4, c.y + 3);
                EXPECT_TRUE(Near(shot, at, r.colour)) << r.what << ", column " << col << ": " << Describe(shot, at);
            }

        // The long texts draw ink in their own cells only, never past the
        // inset of 5 pixels; the empty reading and comment beside them stay
        // blank.
        for (int col : {0, 2}) {
            wxRect own = cellRect(longRow, col);
            if (col == 0) {
                own.x += kRowImageWidth;
                own.width -= kRowImageWidth;
            }
            ASSERT_TRUE(shot.IsOk()) << "no screen to read";
        const Ink ink = InkIn(shot, own, window);
            EXPECT_GT(ink.count, 20) << "column " << col << " shows its text";
            EXPECT_LE(ink.right, own.GetRight() - 5) << "column " << col << ": ink past the inset";
            EXPECT_EQ(InkIn(shot, cellRect(longRow, col + 1), window).count, 0)
                << "the empty column " << col + 1 << " beside a long text";
        }
        // The long word ends in "\u2026" where it is cut (its columns
        // match that ending's drawing better than every other cut's).
        {
            wxRect own = cellRect(longRow, 0);
            own.x += kRowImageWidth;
            own.width -= kRowImageWidth;
            std::vector<size_t> ends;
            for (size_t i = 1; i <= longWord.size(); ++i) ends.push_back(i);
            const std::vector<std::string> candidates = CutCandidates(longWord, ends, "\u2026");
            const wxFont font = g->GetCellFont(longRow, 0);
            const size_t shown = ShownCandidate(shot, own, candidates, [&](wxDC& dc, const wxRect& r, const std::string& t) {
                dc.SetFont(font);
                const wxRect box(r.x + gridcell::kTextInset, r.y, r.width - 2 * gridcell::kTextInset, r.height);
                wxDCClipper clip(dc, box);
                dc.DrawLabel(wxString::FromUTF8(t), box, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            });
            EXPECT_LT(shown, candidates.size() / 2) << "the cell shows " << candidates[shown];
        }
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// A Japanese headword too long for its cell is laid out by its language's
// renderer on one line (lines end only at line feeds) and cut at the cell's
// inset; the empty reading beside it stays blank. The headword font is the
// Japanese language's (the trace names it).
TEST_F(EditGridCells, ALongJapaneseHeadwordStaysOnOneLineInItsCell) {
    const std::string path = dir.File("kana.mrm");
    std::string kana;
    for (int i = 0; i < 6; ++i) kana += "たべものをたべる";
    ASSERT_TRUE(Start());
    WriteJapaneseDocument(path, {Utf8ToCodePage(kana, 932), Utf8ToCodePage("すし", 932)});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    CDocumentData& data = *Active()->GetDocData();
    const wxFont font = MakeFont(data.GetAttributeFont(0));
    SCOPED_TRACE("headword font: " + data.GetAttributeFont(0).face + " (" +
                 font.GetNativeFontInfoUserDesc().ToStdString() + ")");
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    ASSERT_EQ(CreateTextRenderer(&data.GetAttributeFont(0))->GetCodePage(), 932) << "the language's own layout";
    const wxColour window = Sys(wxSYS_COLOUR_WINDOW);
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        wxGrid* g = d->GetGrid();
        wxWindow* cells = g->GetGridWindow();
        int longRow = -1, otherRow = -1;
        for (int r = 0; r < g->GetNumberRows(); ++r)
            (g->GetCellValue(r, 0) == wxString::FromUTF8(kana) ? longRow : otherRow) = r;
        ASSERT_GE(longRow, 0);
        ASSERT_GE(otherRow, 0);
        EXPECT_TRUE(gui::WaitUntilPlaced(d));
        // The focus on the other row, the pointer away from the cells.
        g->ClearSelection();
        g->SetGridCursor(otherRow, 2);
        wxUIActionSimulator sim;
        sim.MouseMove(d->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        ASSERT_TRUE(WaitFor([&] { return !d->GetTip()->IsShown(); }, 3000));
        wxRect own = CellRect(g, longRow, 0);
        own.x += kRowImageWidth;
        own.width -= kRowImageWidth;
        wxClientDC measure(cells);
        measure.SetFont(font);
        ASSERT_GT(measure.GetTextExtent(wxString::FromUTF8(kana)).x, 2 * own.width) << "the headword is cut";
        const int lineHeight = measure.GetCharHeight();
        // Ready once the focused row lies on the button face.
        const wxRect focused = CellRect(g, otherRow, 3);
        const wxImage shot = ShotAfterRepaint(cells, [&](const wxImage& s) {
            return Near(s, wxPoint(focused.GetRight() - 4, focused.y + 3), Sys(wxSYS_COLOUR_BTNFACE));
        });
        ASSERT_TRUE(shot.IsOk()) << "no screen to read";
        const Ink ink = InkIn(shot, own, window);
        EXPECT_GT(ink.count, 20) << "the headword shows";
        EXPECT_LE(ink.right, own.GetRight() - 5) << "ink past the inset";
        EXPECT_LE(ink.bottom - ink.top, lineHeight)
            << "more than one line: ink from " << ink.top << " to " << ink.bottom;
        EXPECT_EQ(InkIn(shot, CellRect(g, longRow, 1), window).count, 0) << "the empty reading beside it";
        // It ends in the code page's "\u2026" where it is cut, drawn by the
        // language's renderer.
        const std::string stored = Utf8ToCodePage(kana, 932);
        std::vector<size_t> ends;
        for (size_t i = 2; i <= stored.size(); i += 2) ends.push_back(i);
        const std::vector<std::string> candidates = CutCandidates(stored, ends, Utf8ToCodePage("\u2026", 932));
        const std::unique_ptr<CTextRenderer> renderer = CreateTextRenderer(&data.GetAttributeFont(0));
        const size_t shown = ShownCandidate(shot, own, candidates, [&](wxDC& dc, const wxRect& r, const std::string& t) {
            dc.SetFont(font);
            const wxRect box(r.x + gridcell::kTextInset, r.y, r.width - 2 * gridcell::kTextInset, r.height);
            wxDCClipper clip(dc, box);
            renderer->DrawTextAt(dc, box, t, gridcell::kTextFormat, gridcell::kTextOriginX, gridcell::kTextOriginY);
        });
        EXPECT_LT(shown, candidates.size() / 2) << "the cell shows " << CodePageToUtf8(candidates[shown], 932);
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// A headword holding a line break shows on one line, the break as a blank:
// the ink of "すし" stands right of "たべる" on the same line. Fonts: the document's defaults, named in the trace.
TEST_F(EditGridCells, AHeadwordWithALineBreakShowsBothLinesOnOne) {
    const std::string path = dir.File("kana.mrm");
    const std::string first = "\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B";  // たべる
    ASSERT_TRUE(Start());
    WriteJapaneseDocument(path, {Utf8ToCodePage(first + "\r\n\xE3\x81\x99\xE3\x81\x97", 932),  // すし
                                 Utf8ToCodePage("\xE3\x81\xBF\xE3\x81\x9A", 932)});  // みず
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    CDocumentData& data = *Active()->GetDocData();
    const wxFont font = MakeFont(data.GetAttributeFont(0));
    SCOPED_TRACE("headword font: " + data.GetAttributeFont(0).face + " (" +
                 font.GetNativeFontInfoUserDesc().ToStdString() + ")");
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    const wxColour window = Sys(wxSYS_COLOUR_WINDOW);
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        wxGrid* g = d->GetGrid();
        wxWindow* cells = g->GetGridWindow();
        int brokenRow = -1, otherRow = -1;
        for (int r = 0; r < g->GetNumberRows(); ++r)
            (g->GetCellValue(r, 0).StartsWith(wxString::FromUTF8(first)) ? brokenRow : otherRow) = r;
        ASSERT_GE(brokenRow, 0);
        ASSERT_GE(otherRow, 0);
        EXPECT_TRUE(gui::WaitUntilPlaced(d));
        g->ClearSelection();
        g->SetGridCursor(otherRow, 2);
        wxUIActionSimulator sim;
        sim.MouseMove(d->GetScreenRect().GetTopLeft() - wxPoint(20, 20));
        ASSERT_TRUE(WaitFor([&] { return !d->GetTip()->IsShown(); }, 3000));
        wxRect own = CellRect(g, brokenRow, 0);
        own.x += kRowImageWidth;
        own.width -= kRowImageWidth;
        wxClientDC measure(cells);
        measure.SetFont(font);
        const int firstWidth = measure.GetTextExtent(wxString::FromUTF8(first)).x;
        const int lineHeight = measure.GetCharHeight();
        const wxRect focused = CellRect(g, otherRow, 3);
        const wxImage shot = ShotAfterRepaint(cells, [&](const wxImage& s) {
            return Near(s, wxPoint(focused.GetRight() - 4, focused.y + 3), Sys(wxSYS_COLOUR_BTNFACE));
        });
        ASSERT_TRUE(shot.IsOk()) << "no screen to read";
        const Ink ink = InkIn(shot, own, window);
        EXPECT_GT(ink.count, 20) << "the headword shows";
        EXPECT_GT(ink.right - own.x, firstWidth + lineHeight / 2) << "the second line's text shows after the first";
        EXPECT_LE(ink.bottom - ink.top, lineHeight) << "more than one line: ink from " << ink.top << " to "
                                                    << ink.bottom;
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// The layout a language's renderer draws a cell with has no window: it wraps
// nowhere and ends lines only at line feeds, so a long headword keeps to the
// first line whatever the rectangle's width. Font: WenQuanYi Micro Hei at 12
// points (the Japanese glyphs).
class GridCellLayout : public JapaneseLanguagesTest {};

TEST_F(GridCellLayout, ALanguagesCellLayoutEndsLinesOnlyAtLineFeeds) {
    FontSpec spec = TestFont("WenQuanYi Micro Hei", 120, 128);
    const std::unique_ptr<CTextRenderer> renderer = CreateTextRenderer(&spec);
    ASSERT_EQ(renderer->GetCodePage(), 932);
    std::string kana;
    for (int i = 0; i < 4; ++i) kana += "たべものをたべる";
    struct Case {
        std::string text;
        int lines;
    };
    const Case cases[] = {
        {Utf8ToCodePage(kana, 932), 1},
        {Utf8ToCodePage(kana + "\r\n" + kana, 932), 2},
    };
    for (const Case& c : cases) {
        wxBitmap bitmap(400, 200, 24);
        int lineHeight = 0;
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(MakeFont(spec));
            dc.SetTextForeground(*wxBLACK);
            lineHeight = dc.GetCharHeight();
            ASSERT_GT(dc.GetTextExtent(wxString::FromUTF8(kana)).x, 3 * 120) << "wider than three rectangles";
            renderer->DrawTextAt(dc, wxRect(10, 10, 120, 180), c.text, gridcell::kTextFormat, gridcell::kTextOriginX,
                                 gridcell::kTextOriginY);
        }
        const Ink ink = InkIn(bitmap.ConvertToImage(), wxRect(0, 0, 400, 200), *wxWHITE);
        ASSERT_GT(ink.count, 20);
        EXPECT_LE(ink.bottom - ink.top, c.lines * lineHeight)
            << c.lines << " line(s) of " << lineHeight << " pixels; ink from " << ink.top << " to " << ink.bottom;
        EXPECT_GT(ink.bottom - ink.top, (c.lines - 1) * lineHeight);
    }
}
