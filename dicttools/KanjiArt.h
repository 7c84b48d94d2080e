#pragma once
#include <string>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/string.h>

// Fonts and pictures of the kanji windows, made at run time from an
// installed CJK face.

#include "platform/FontSpec.h"

class wxControl;
class wxTopLevelWindow;
class wxWindow;

// The general font with the Shift-JIS character set: the texts of the kanji
// windows are Shift-JIS whatever the current language.
FontSpec SjisGeneralFont();
// Places a kanji tool window rightMargin pixels left of the screen's right
// edge at the given top, makes closing only hide it, and runs the first-use
// check of the dictionary files when it first shows.
void SetUpKanjiToolWindow(wxTopLevelWindow* window, int rightMargin, int top);
// The size of a number field (text field or combo box) that shows a number
// of so many digits whole, in the field's font.
wxSize NumberFieldSize(wxControl* field, int digits);
// Puts the exchange records of kanji entries on the clipboard and asks the
// tool-window manager to add them to the selected stack, animated from the
// window. "Copy failed" and false when the clipboard refuses them.
bool AddKanjiRecordsToSelectedStack(wxWindow* source, const std::string& records);

// A Japanese face with the given pixel height.
wxFont KanjiFont(int pixelHeight);
// The picture of a radical that has no Shift-JIS glyph (ids 170..175 for the
// radicals 2, 35, 58, 104, 114 and 162), drawn from the font in black on the
// light grey key colour RGB(192, 192, 192); an invalid bitmap for other ids.
wxBitmap RadicalPicture(int bitmapId, int pixelHeight);
// The character a radical picture shows (U+4E28 for radical 2 ...), empty
// for other ids.
wxString RadicalPictureChar(int bitmapId);
// The text of a Shift-JIS string for a control.
wxString SjisToWx(const std::string& sjis);
std::string WxToSjis(const wxString& text);

#include <wx/window.h>

// Shows one short text centred, its font scaled to the window's height (the
// kanji display, the radical characters and the radical chart cells).
class CKanjiGlyph : public wxWindow {
public:
    CKanjiGlyph(wxWindow* parent, wxWindowID id, const wxSize& size, long style = wxBORDER_NONE);
    void SetGlyph(const wxString& text);
    const wxString& GetGlyph() const { return text_; }
    // Fraction of the height the glyph takes (0.8 by default).
    void SetScale(double scale) { scale_ = scale; }
    // A picture, as a static control: no Tab stop, no focus from a click.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void OnPaint(wxPaintEvent&);
    wxString text_;
    double scale_ = 0.8;
};
