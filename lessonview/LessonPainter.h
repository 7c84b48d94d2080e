#pragma once
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "colormodes/ColorMode.h"
#include "model/ViewInterfaces.h"

class wxDC;
class CColorModeSet;
class CLesson;
class CStack;

// Painting of the lesson view's tiles: stack buttons, lesson titles, level
// titles and the colour legend. Pure drawing on a device context from the
// model and the view's geometry; the windows decide where and when.
namespace lvpaint {

wxColour Colour(ColorRef c);
wxRect ToWx(const ModelRect& r);
// RGB(255, 51, 51): selected lesson, level and file titles.
wxColour TitleSelectedColour();
// The menu colour, and for selected stacks the mean of menu and shadow.
wxColour NormalColour();
wxColour StackSelectedColour();

// Frame styles: 0 sunken, 1 raised, 2 flat; the rectangle shrinks by 1.
void DrawFrame(wxDC& dc, wxRect& rect, int style);

// The fonts of the view: the general font's settings in "Arial" (a CJK face
// for texts in CJK scripts) at a pixel height.
wxFont TitleFont(int pixelHeight, const wxString& forText = wxString());

// A stack button over rect (client coordinates): background, frame, bar of
// colour segments, focus outline.
void PaintStackButton(wxDC& dc, const wxRect& rect, const CStack& stack, bool focused);
// The title area of a lesson row whose row origin is at origin: name box and
// entry count.
void PaintLessonTitle(wxDC& dc, const wxPoint& origin, const CLesson& lesson);
// A level title button ("1 unknown" ...).
void PaintLevelTitle(wxDC& dc, const wxRect& rect, const wxString& text, bool selected);
// The "Memora!" bitmap of the header row's menu button.
void PaintMenuButtonFace(wxDC& dc, const wxRect& rect, bool pressed, bool focused);
// The colour legend over rect; returns the name's rectangle in the bar's own
// coordinates (empty without a name).
ModelRect PaintLegend(wxDC& dc, const wxRect& rect, const CColorModeSet& set, bool showName, double contrast);

}  // namespace lvpaint
