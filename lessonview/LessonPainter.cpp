/*
 * Draws the lesson view's tiles onto a device context, working from model objects and the lvlayout
 * and legend geometry. Colour turns the model's packed colours into wxColour, and ToWx turns model
 * rectangles, whose right and bottom are exclusive, into wxRect. Most tiles start as a filled box
 * with a black outline; DrawFrame then bevels it and shrinks the rectangle, and the contents go
 * into that inner rectangle. TitleFont picks each text's font by script. PaintLegend returns the
 * name rectangle of its layout so the caller can hit-test it. Each call sets the pen, brush, font
 * and colours it needs and leaves them set on the device context.
 */
#include "lessonview/LessonPainter.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "colormodes/ColorModeNames.h"
#include "colormodes/ColorModeSet.h"
#include "model/LegendLayout.h"
#include "lang/gui/TextRenderer.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/LessonViewLayout.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"

namespace lvpaint {

// The packed colour holds red in the low byte, green in the next and blue in the third, so
// 0x0000FF becomes pure red and 0xFF0000 pure blue.
wxColour Colour(ColorRef c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Right and bottom are exclusive: a model rectangle running from 10 to 30 across becomes a wxRect
// at x 10 that is 20 pixels wide.
wxRect ToWx(const ModelRect& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
wxColour TitleSelectedColour() { return wxColour(255, 51, 51); }
// GTK themes paint menus white; the button face keeps the tiles apart from
// the white pane as the menu colour did where the program came from.
wxColour NormalColour() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }
// Each channel is the mean of the button face and the shadow colour; a face channel of 240 and a
// shadow of 160 give 200.
wxColour StackSelectedColour() {
    const wxColour a = NormalColour(), b = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2, (a.Blue() + b.Blue()) / 2);
}

// Bottom and right edges are drawn first, then top and left, all on the outermost pixels of r.
// Style 0 puts the highlight on bottom and right and the shadow on top and left, style 1 does the
// reverse, and any other style uses the shadow on all four. Afterwards r loses one pixel on each
// side, so a 10 x 10 frame at (0, 0) leaves an 8 x 8 inside at (1, 1).
void DrawFrame(wxDC& dc, wxRect& r, int style) {
    const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    const wxPen highlight(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    const int left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
    dc.SetPen(style == 0 ? highlight : shadow);
    dc.DrawLine(left, bottom - 1, right - 1, bottom - 1);
    dc.DrawLine(right - 1, bottom - 1, right - 1, top);
    dc.SetPen(style == 0 ? shadow : style == 1 ? highlight : shadow);
    dc.DrawLine(right - 1, top, left, top);
    dc.DrawLine(left, top, left, bottom - 1);
    r.Deflate(1);
}

namespace {
// Covers Hangul syllables and the two Hangul jamo blocks.
bool IsHangul(wxUniChar c) {
    const unsigned u = c.GetValue();
    return (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F);
}
// Everything from U+2E80 up counts, Hangul compatibility jamo included, so TitleFont asks IsHangul
// first.
bool IsCjk(wxUniChar c) { return c.GetValue() >= 0x2E80; }

void FillRect(wxDC& dc, const ModelRect& r, const wxColour& c) {
    dc.SetBrush(wxBrush(c));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(ToWx(r));
}

// Draws white diagonal hatch lines over r with no outline; it is used on marked segments and on
// the legend's hatched ends.
void Hatch(wxDC& dc, const ModelRect& r) {
    dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_FDIAGONAL_HATCH));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(ToWx(r));
}

// Solid fill with a 1-pixel black outline, then the flat frame.
wxRect FilledBox(wxDC& dc, const wxRect& rect, const wxColour& back, int frame) {
    dc.SetBrush(wxBrush(back));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(rect);
    // The black outline and DrawFrame's bevel use the same outermost pixels, so the returned
    // inside is rect shrunk by one on each side.
    wxRect inner = rect;
    DrawFrame(dc, inner, frame);
    return inner;
}
}  // namespace

// The scan settles the charset. The first Hangul character sets 129 and ends the scan. Any other
// character at or above U+2E80 sets 128 and the scan continues. Text with neither stays at 0 and
// uses "Arial". So "abc" stays 0, and a CJK ideograph followed later by Hangul ends at 129.
wxFont TitleFont(int pixelHeight, const wxString& forText) {
    int charset = 0;
    for (wxUniChar c : forText) {
        if (IsHangul(c)) {
            charset = 129;
            break;
        }
        if (IsCjk(c)) charset = 128;
    }
    wxFontInfo info;
    // For a non-zero charset no face is named. A face is set only when the resolver returns a
    // non-empty one; otherwise the Swiss family alone chooses the font.
    const wxString face = ResolveFaceName(charset ? "" : "Arial", charset);
    if (!face.empty()) info.FaceName(face);
    info.Family(wxFONTFAMILY_SWISS);
    wxFont font(info);
    // Heights below 1 are raised to 1, so an empty inner rectangle still gives a usable font.
    SetFontPixelSize(font, wxSize(0, std::max(1, pixelHeight)));
    return font;
}

void PaintStackButton(wxDC& dc, const wxRect& rect, const CStack& stack, bool focused) {
    const CStackButton& button = stack.GetButton();
    const bool selected = button.IsSelected();
    // A selected button gets the darker face and the flat frame (style 2); any other gets the
    // button face and the raised frame (style 1).
    wxRect inner = FilledBox(dc, rect, selected ? StackSelectedColour() : NormalColour(), selected ? 2 : 1);
    // The inner wxRect goes back to a model rectangle with exclusive right and bottom, the reverse
    // of ToWx.
    const lvlayout::StackBar bar =
        lvlayout::ComputeStackBar({inner.x, inner.y, inner.GetRight() + 1, inner.GetBottom() + 1},
                                  button.GetFillFraction());
    if (bar.visible) {
        const CStackSegments& segments = stack.GetSegments();
        std::vector<ModelRect> rects;
        rects.reserve(segments.size());
        // There is one rectangle per segment, in the segments' order, so a part's segment index
        // also indexes segments.
        for (const CStackSegment& seg : segments) rects.push_back(lvlayout::SegmentRect(bar, seg.bottom, seg.top));
        // Only what stays visible of each segment is drawn; the picture is
        // the same as drawing every segment whole, top to bottom.
        for (const lvlayout::SegmentPart& part : lvlayout::VisibleSegmentParts(rects)) {
            const CStackSegment& seg = segments[part.segment];
            const ModelRect& r = part.rect;
            FillRect(dc, r, Colour(seg.color));
            // Highlight strips blend from the segment colour toward white. On a selected button
            // they blend toward a colour 70 % of the way to white instead, so the highlight is
            // weaker there.
            const ColorRef tint = selected ? InterpolateColor(seg.color, 0xFFFFFF, 0.7) : 0xFFFFFF;
            for (const auto& strip : lvlayout::HighlightStrips(bar, r))
                FillRect(dc, strip.rect, Colour(InterpolateColor(seg.color, tint, strip.t)));
            // Shade strips blend toward the segment colour taken halfway to black.
            const ColorRef dark = InterpolateColor(seg.color, 0, 0.5);
            for (const auto& strip : lvlayout::ShadeStrips(bar, r))
                FillRect(dc, strip.rect, Colour(InterpolateColor(seg.color, dark, strip.t)));
            // The hatch goes on last, over the fill, highlight and shade of this part.
            if (seg.marked) Hatch(dc, r);
        }
    }
    // The dotted grey focus outline covers the full rect and lies on top of the black outline.
    if (focused) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(144, 144, 144), 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(rect);
    }
}

void PaintLessonTitle(wxDC& dc, const wxPoint& origin, const CLesson& lesson) {
    const bool selected = lesson.GetRowWindow().IsSelected();
    wxRect box = ToWx(lvlayout::NameBox());
    box.Offset(origin);
    wxRect inner = FilledBox(dc, box, selected ? TitleSelectedColour() : NormalColour(), 2);
    const wxString name = AttributeTextToWx(lesson.GetName(), 0);
    // The font is chosen for the name's script; the renderer draws with whatever font is selected
    // in dc.
    dc.SetFont(TitleFont(inner.height, name));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // DrawText takes the rectangle by non-const reference, so it gets a copy and inner stays whole
    // for the count below.
    wxRect nameRect = inner;
    // Names are in the ANSI code page: the renderer the language tools give
    // for the Western title font.
    const FontSpec western = GetLanguageTools()->CreateWesternFont(inner.height);
    // The renderer is a temporary and is destroyed at the end of this statement.
    CreateTextRenderer(&western)->DrawText(dc, nameRect, lesson.GetName(), dt::kCenter | dt::kVCenter);
    wxRect count = inner;
    // The entry count uses the same box moved 20 pixels down, with a Western font in the shadow
    // colour.
    count.Offset(0, 20);
    dc.SetFont(TitleFont(inner.height));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    dc.DrawLabel(wxString::Format("[%d entries]", lesson.GetEntryCount()), count, wxALIGN_CENTER);
}

void PaintLevelTitle(wxDC& dc, const wxRect& rect, const wxString& text, bool selected) {
    wxRect inner = FilledBox(dc, rect, selected ? TitleSelectedColour() : NormalColour(), 2);
    dc.SetFont(TitleFont(inner.height));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxString shown = text;
    // Only a title wider than the inside is ellipsized; a title that fits keeps its exact text.
    if (dc.GetTextExtent(text).x > inner.width) shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, inner.width);
    dc.DrawLabel(shown, inner, wxALIGN_CENTER);
}

void PaintMenuButtonFace(wxDC& dc, const wxRect& rect, bool pressed, bool focused) {
    // The pressed face is darker, and its label moves one pixel right and down.
    const wxColour face = pressed ? wxColour(60, 90, 150) : wxColour(80, 120, 190);
    dc.SetBrush(wxBrush(face));
    dc.SetPen(wxPen(wxColour(30, 50, 100)));
    dc.DrawRoundedRectangle(rect, 3);
    // The font is 5 pixels less than the button's height but never under 8, so a 20-pixel button
    // gets 15 and a 10-pixel one gets 8.
    dc.SetFont(TitleFont(std::max(8, rect.height - 5)).Bold());
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxRect text = rect;
    if (pressed) text.Offset(1, 1);
    dc.DrawLabel("Memora!", text, wxALIGN_CENTER);
    if (focused) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
        // Deflate works on a copy, so the focus rectangle sits 2 pixels inside the rounded
        // outline.
        dc.DrawRectangle(wxRect(rect).Deflate(2));
    }
}

ModelRect PaintLegend(wxDC& dc, const wxRect& rect, const CColorModeSet& set, bool showName, double contrast) {
    const CColorMode& mode = *set.GetCurrentModeConst();
    // The layout is computed at origin (0, 0) and shifted by rect's position only for drawing, so
    // the returned name rectangle stays in the bar's own coordinates.
    const ModelRect local{0, 0, rect.width, rect.height};
    const legend::Layout l = legend::ComputeLayout(local, mode);
    auto shifted = [&rect](ModelRect r) {
        r.left += rect.x;
        r.right += rect.x;
        r.top += rect.y;
        r.bottom += rect.y;
        return r;
    };
    // Each hatched end is drawn only when the layout has one: filled first, then hatched over.
    for (const auto* end : {&l.hatchedLeft, &l.hatchedRight})
        if (*end) {
            FillRect(dc, shifted((*end)->rect), Colour((*end)->color));
            Hatch(dc, shifted((*end)->rect));
        }
    for (const auto& p : l.pieces) FillRect(dc, shifted(p.rect), Colour(p.color));

    dc.SetFont(TitleFont(14));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString labels[2] = {Wx(mode.FormatValue(0)), Wx(mode.FormatValue(1))};
    // Both label rectangles get the wider label's width, so the two labels sit in boxes of equal
    // size.
    const int w = std::max(dc.GetTextExtent(labels[0]).x, dc.GetTextExtent(labels[1]).x);
    for (int i = 0; i < 2; ++i) {
        const ModelRect r = legend::LabelRect(l.gradient, w, i);
        // The first label is coloured as the gradient at 1 and the second as it is at 0.
        dc.SetTextForeground(Colour(legend::ColorAt(l.startColor, l.endColor, i == 0 ? 1 : 0)));
        dc.DrawLabel(labels[i], ToWx(shifted(r)), wxALIGN_CENTER);
    }
    // Without a name nothing more is drawn and an empty rectangle is returned.
    if (!showName) return {};
    const wxString name = Wx(GetColorModeName(mode.GetId()));
    const wxSize size = dc.GetTextExtent(name);
    const ModelRect nameRect = legend::NameRect(l.gradient, size.x, size.y);
    // The name's colour lies between the gradient's colours at 0 and at 1, at the fraction
    // contrast.
    dc.SetTextForeground(Colour(InterpolateColor(legend::ColorAt(l.startColor, l.endColor, 0),
                                                 legend::ColorAt(l.startColor, l.endColor, 1), contrast)));
    dc.DrawLabel(name, ToWx(shifted(nameRect)), wxALIGN_CENTER);
    return nameRect;
}

}  // namespace lvpaint
