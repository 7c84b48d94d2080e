// The cells of the Edit entries dialog's grid as they reach the screen: one
// line of text that stops at its cell's edge, the focused row on the button
// face and the focus cell in a sunken frame.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "commands/StackCommands.h"
#include "editing/gui/EditEntriesDlg.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ShellFixture.h"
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

// What the X server shows of a window's client area.
wxImage ScreenPixels(wxWindow* w) {
    const wxSize size = w->GetClientSize();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    wxBitmap shot(size.x, size.y, 24);
    {
        wxScreenDC screen;
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return shot.ConvertToImage();
}

bool Near(const wxImage& image, const wxPoint& p, const wxColour& c) {
    if (p.x < 0 || p.y < 0 || p.x >= image.GetWidth() || p.y >= image.GetHeight()) return false;
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(image.GetRed(p.x, p.y), c.Red()) && near(image.GetGreen(p.x, p.y), c.Green()) &&
           near(image.GetBlue(p.x, p.y), c.Blue());
}

std::string Describe(const wxImage& image, const wxPoint& p) {
    if (p.x < 0 || p.y < 0 || p.x >= image.GetWidth() || p.y >= image.GetHeight()) return "outside";
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y))
        .GetAsString(wxC2S_HTML_SYNTAX)
        .ToStdString();
}

wxColour Sys(wxSystemColour c) { return wxSystemSettings::GetColour(c); }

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
    WhenDialogShows("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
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
        // Once the window manager has placed the dialog.
        wxPoint placed(-1, -1);
        WaitFor([&] {
            const wxPoint now = d->GetScreenPosition();
            const bool still = now == placed;
            placed = now;
            Pump(5);
            return still && d->IsActive();
        }, 3000);
        // The cell's rectangle as the grid hands it to its renderer, in the
        // cell area's coordinates.
        const auto cellRect = [&](int row, int col) {
            wxRect r = g->CellToRect(row, col);
            r.SetPosition(g->CalcScrolledPosition(r.GetPosition()));
            return r;
        };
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
        wxImage shot;
        WaitFor([&] {
            cells->Refresh();
            cells->Update();
            Pump(20);
            shot = ScreenPixels(cells);
            return Near(shot, wxPoint(focusCell.x + 1, midY), dark);
        }, 3000);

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
        const auto inkIn = [&](const wxRect& r, const wxColour& background) {
            int ink = 0, right = -1;
            for (int y = r.y; y <= r.GetBottom(); ++y)
                for (int x = r.x; x <= r.GetRight(); ++x)
                    if (!Near(shot, wxPoint(x, y), background)) {
                        ++ink;
                        right = std::max(right, x);
                    }
            return std::make_pair(ink, right);
        };
        for (int col : {0, 2}) {
            wxRect own = cellRect(longRow, col);
            const wxRect next = cellRect(longRow, col + 1);
            if (col == 0) {  // the row's image, 26 pixels wide, comes first
                own.x += 26;
                own.width -= 26;
            }
            const auto [ownInk, ownRight] = inkIn(own, window);
            EXPECT_GT(ownInk, 20) << "column " << col << " shows its text";
            EXPECT_LE(ownRight, own.GetRight() - 5) << "column " << col << ": ink past the inset";
            EXPECT_EQ(inkIn(next, window).first, 0) << "the empty column " << col + 1 << " beside a long text";
        }
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    });
    stackcmd::Edit(*stack);
}
