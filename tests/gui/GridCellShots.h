#pragma once
// A grid's cells read back from the screen: colours and ink of a shot, and
// which of several texts a cell shows (each drawn as the cell would draw it,
// compared by the columns that hold ink). Shared by the tests of the Edit
// dialog's grid and of the List Import Wizard's preview.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/gui/GuiTest.h"
#include "tests/gui/ScreenPixels.h"

namespace cellshots {

inline bool Near(const wxImage& image, const wxPoint& p, const wxColour& c) {
    if (!image.IsOk() || p.x < 0 || p.y < 0 || p.x >= image.GetWidth() || p.y >= image.GetHeight()) return false;
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(image.GetRed(p.x, p.y), c.Red()) && near(image.GetGreen(p.x, p.y), c.Green()) &&
           near(image.GetBlue(p.x, p.y), c.Blue());
}

inline std::string Describe(const wxImage& image, const wxPoint& p) {
    if (!image.IsOk() || p.x < 0 || p.y < 0 || p.x >= image.GetWidth() || p.y >= image.GetHeight()) return "outside";
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y))
        .GetAsString(wxC2S_HTML_SYNTAX)
        .ToStdString();
}

inline wxColour Sys(wxSystemColour c) { return wxSystemSettings::GetColour(c); }

// The window's pixels once it has painted itself again (new since the call)
// and the shot passes ready (or after 3 seconds).
inline wxImage ShotAfterRepaint(wxWindow* w, const std::function<bool(const wxImage&)>& ready) {
    int paints = 0;
    const auto count = [&paints](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    };
    w->Bind(wxEVT_PAINT, count);
    wxImage shot;
    WaitFor([&] {
        const int before = paints;
        w->Refresh();
        w->Update();
        if (!WaitFor([&] { return paints > before; }, 1000)) return false;
        Pump(20);
        shot = ScreenPixels(w);
        return ready(shot);
    }, 3000);
    w->Unbind(wxEVT_PAINT, count);
    return shot;
}

// The cell's rectangle as the grid hands it to its renderer, in the cell
// area's coordinates.
inline wxRect CellRect(wxGrid* g, int row, int col) {
    wxRect r = g->CellToRect(row, col);
    r.SetPosition(g->CalcScrolledPosition(r.GetPosition()));
    return r;
}

// Pixels in a rectangle of the shot that differ from the background: how
// many, and the rightmost, topmost and bottommost of them.
struct Ink {
    int count = 0, right = -1, top = 1 << 30, bottom = -1;
};
inline Ink InkIn(const wxImage& shot, const wxRect& r, const wxColour& background) {
    Ink ink;
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x)
            if (!Near(shot, wxPoint(x, y), background)) {
                ++ink.count;
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The columns of the rectangle in which the shot has ink (a pixel that is
// not the background).
inline std::vector<bool> InkColumns(const wxImage& shot, const wxRect& r, const wxColour& background) {
    std::vector<bool> columns(size_t(std::max(r.width, 0)), false);
    for (int x = r.x; x <= r.GetRight(); ++x)
        for (int y = r.y; y <= r.GetBottom() && !columns[size_t(x - r.x)]; ++y)
            columns[size_t(x - r.x)] = !Near(shot, wxPoint(x, y), background);
    return columns;
}

// Which of the candidate texts the cell shows: each is drawn as the cell
// draws its text (draw, into a picture of the cell's size on the window
// colour) and the one whose inked columns differ least from the cell's is
// the answer (its index).
inline size_t ShownCandidate(const wxImage& shot, const wxRect& cell, const std::vector<std::string>& candidates,
                      const std::function<void(wxDC&, const wxRect&, const std::string&)>& draw) {
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const std::vector<bool> seen = InkColumns(shot, cell, window);
    size_t best = 0, bestDiff = size_t(-1);
    for (size_t i = 0; i < candidates.size(); ++i) {
        wxBitmap picture(cell.width, cell.height, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(window));
            dc.Clear();
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            draw(dc, wxRect(0, 0, cell.width, cell.height), candidates[i]);
        }
        const std::vector<bool> drawn = InkColumns(picture.ConvertToImage(), wxRect(wxPoint(), cell.GetSize()), window);
        size_t diff = 0;
        for (size_t x = 0; x < seen.size(); ++x) diff += seen[x] != drawn[x];
        if (diff < bestDiff) {
            bestDiff = diff;
            best = i;
        }
    }
    return best;
}

// The candidates for a text cut at the cell's edge: each start of it by
// whole characters (starts gives where each character ends) with "\u2026"
// (in the form given) after it and, for the other half, "..." after it.
inline std::vector<std::string> CutCandidates(const std::string& text, const std::vector<size_t>& ends,
                                       const std::string& ellipsis) {
    std::vector<std::string> out;
    for (const std::string& ending : {ellipsis, std::string("...")}) {
        out.push_back(ending);
        for (size_t end : ends) out.push_back(text.substr(0, end) + ending);
    }
    return out;
}

}  // namespace cellshots
