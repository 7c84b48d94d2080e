#pragma once
#include <memory>
#include <string>

#include <wx/control.h>
#include <wx/gdicmn.h>

#include "lang/LanguageTools.h"

class wxDC;

// Drawing flags the renderers take (the subset of the text-drawing flags the
// program uses).
namespace dt {
constexpr unsigned kCenter = 0x1;
constexpr unsigned kVCenter = 0x4;
constexpr unsigned kSingleLine = 0x20;
constexpr unsigned kCalcRect = 0x400;
constexpr unsigned kNoPrefix = 0x800;
constexpr unsigned kEndEllipsis = 0x8000;
}  // namespace dt

// Draws 8-bit text of one code page into a rectangle of a device context with
// the font selected there.
class CTextRenderer {
public:
    explicit CTextRenderer(int codePage = 0) : codePage_(codePage) {}
    virtual ~CTextRenderer() = default;
    // Centred text that does not fit is drawn left-aligned and cut with an
    // ellipsis. With kCalcRect the rectangle gets the size of the text (every
    // line of a multi-line text) and nothing is drawn.
    virtual void DrawText(wxDC& dc, wxRect& rect, const std::string& text, unsigned format) const;
    // Possibly multi-line text drawn at an offset (origin) inside the
    // rectangle; the plain renderer draws as DrawText and ignores the origin.
    virtual void DrawTextAt(wxDC& dc, const wxRect& rect, const std::string& text, unsigned format, int originX,
                            int originY) const;
    // The character index under point (device coordinates) of the text laid
    // out as DrawTextAt draws it; -1 outside the text. The plain renderer
    // answers 0.
    virtual int HitTest(wxDC& dc, const wxRect& rect, const std::string& text, unsigned format, int originX,
                        int originY, const wxPoint& point) const;
    int GetCodePage() const { return codePage_; }

protected:
    int codePage_;
};

// Far-East text: wrapped at the rectangle's width by the wide-text drawer.
// Honours kCenter, kVCenter and kCalcRect.
class CFarEastTextRenderer : public CTextRenderer {
public:
    explicit CFarEastTextRenderer(int codePage) : CTextRenderer(codePage) {}
    void DrawText(wxDC& dc, wxRect& rect, const std::string& text, unsigned format) const override;
    void DrawTextAt(wxDC& dc, const wxRect& rect, const std::string& text, unsigned format, int originX,
                    int originY) const override;
    int HitTest(wxDC& dc, const wxRect& rect, const std::string& text, unsigned format, int originX, int originY,
                const wxPoint& point) const override;
};

// The character of a grid list's cell text under the pointer, xFromTextStart
// pixels right of where the cell's text starts (dc: the cell's font): the
// renderer's hit test of the text laid out in a 300 x 300 rectangle from the
// origin (2, 2) at the point (x, 1). -1 outside the text; the plain
// renderer answers 0.
constexpr unsigned kCellHitFormat = dt::kEndEllipsis | dt::kNoPrefix | dt::kSingleLine | dt::kVCenter;  // 0x8824
constexpr int kCellHitOriginX = 2, kCellHitOriginY = 2;
int HitTestCellText(wxDC& dc, const CTextRenderer& renderer, const std::string& text, int xFromTextStart);

// A text on one line as the grid's cells and the lists show it: each line
// break ("\r\n", "\r" or "\n") one blank, and a line wider than width
// pixels cut with "\u2026" after the most characters that leave room for it
// (in the renderer's code page; "..." in one without it). Walked by the
// characters of the renderer's code page; only about as many characters are
// looked at and measured as width can show.
std::string FitOneLine(wxDC& dc, const CTextRenderer& renderer, const std::string& text, int width);

// The renderer the language tools choose for a font.
std::unique_ptr<CTextRenderer> MakeTextRenderer(const TextRendererChoice& choice);
// The renderer of the current language tools for a font (null: the general
// font) and mode, so that the rules of the installed level apply.
std::unique_ptr<CTextRenderer> CreateTextRenderer(const FontSpec* font, int mode = 0);

// Draws (or measures) text of a code page with the wide-text drawer's layout
// in mode 0, 1 or 2 (see widetext::Mode); returns the height used and, when
// size is given, the measured size.
int DrawWideText(wxDC& dc, const wxRect& rect, const std::string& text, int codePage, int mode, bool measureOnly,
                 wxSize* size = nullptr);

// A static control that paints its text through the wide-text drawer when its
// font has a code page of its own, and like a plain label otherwise. The
// language tools choose its painter: at construction by the general font,
// then by each font given to SetFont.
class CStrategyStatic : public wxControl {
public:
    CStrategyStatic(wxWindow* parent, wxWindowID id, bool scaleToHeight = false);
    // The text is 8-bit in the code page of the font's character set.
    void SetText(const std::string& text, int codePage);
    // The same in the code page of the painter (8-bit text of the current
    // font's code page, or of the ANSI code page without a painter).
    void SetText(const std::string& text);
    // Sets the font and asks the language tools for the painter of it.
    void SetFont(const FontSpec& font);
    bool SetFont(const wxFont& font) override;
    bool HasPainter() const { return codePage_ != 0; }
    // Without a painter the text is drawn at the top left, or centred both
    // ways as the painter centres it.
    void SetCentred(bool centred) { centred_ = centred; Refresh(); }
    // A text of several lines ("\r\n"): every line from the top at the left,
    // with or without a painter (a painter otherwise centres one line).
    void SetMultiLine(bool multiLine) { multiLine_ = multiLine; UpdateLabel(); Refresh(); }
    // A multi-line text whose lines are wider than width pixels (0: none)
    // wraps at blanks, and between the characters of a longer word; its best
    // size is the wrapped text's.
    void SetWrapWidth(int width) { wrapWidth_ = width; UpdateLabel(); Refresh(); }
    // A multi-line control never shown higher than height pixels (0: no
    // limit): its best size measures only the lines and characters that
    // height can show, so a text of a million characters costs no more
    // than one that fills the control.
    void SetMostHeight(int height) { mostHeight_ = height; UpdateLabel(); }
    // Draws the control's face and text into dc (its client area at 0, 0).
    void DrawTo(wxDC& dc);
    // A label: Tab passes it by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void OnPaint(wxPaintEvent&);
    wxSize DoGetBestSize() const override;
    // The label made anew from the text: of a multi-line control with a
    // most height only the head that height can show (cut in the text's
    // code page, before anything is converted), else all of it.
    void UpdateLabel();
    // The label as drawn without a painter: a multi-line text's line breaks
    // ("\r\n" one each) as '\n', its lines wrapped at the wrap width. Of a
    // multi-line text only what a control `room` pixels high (0: any
    // height) can show.
    wxString ShownLabel(wxDC& dc, int room) const;
    // The rows a control room pixels high can show, and one more (so that
    // a text running past it is seen to); 0 for any height.
    static size_t RowsFor(wxDC& dc, int room);
    std::string text_;
    int codePage_ = 0;
    bool scale_;
    bool centred_ = false;
    bool multiLine_ = false;
    int wrapWidth_ = 0;
    int mostHeight_ = 0;
};
