#pragma once
#include <map>
#include <string>

#include <wx/bitmap.h>
#include <wx/window.h>

// A bitmap push button of a cross of buttons: it shows one of four bitmaps
// (normal, pressed, focus, disabled; one colour transparent), and while it
// has the focus the arrow keys and the numeric keypad press the neighbour in
// that direction. A click sends wxEVT_BUTTON with the button's id.
class CNavigationButton : public wxWindow {
public:
    CNavigationButton(wxWindow* parent, wxWindowID id, const wxPoint& pos);
    // The normal bitmap is required; the others may be invalid. The
    // transparent colour is masked out of each. False without a normal one.
    bool SetBitmaps(const wxBitmap& normal, const wxBitmap& pressed, const wxBitmap& focus, const wxBitmap& disabled);
    // The four faces by picture name (ArrowFace); an empty name leaves that
    // face empty. False when the normal face can't be made (the others are
    // then not set), else true only when every named face was made.
    bool LoadBitmaps(const std::string& normal, const std::string& pressed, const std::string& focus,
                     const std::string& disabled);
    bool HasFace(int which) const;  // 0 normal, 1 pressed, 2 focus, 3 disabled
    void SetTransparentColor(const wxColour& c) { transparent_ = c; }
    // Resizes the button to its normal bitmap without moving it.
    void SizeToBitmap();
    void SetNeighbours(CNavigationButton* left, CNavigationButton* right, CNavigationButton* up,
                       CNavigationButton* down, CNavigationButton* centre);
    // The neighbour that a key (wx key code) presses, or none: the arrows and
    // the keypad; down without a down neighbour is the centre.
    CNavigationButton* NeighbourForKey(int wxKey) const;
    // Presses and releases the button as a click does.
    void Click();
    bool IsPressed() const { return pressed_; }
    bool AcceptsFocus() const override { return true; }

private:
    void OnPaint(wxPaintEvent&);
    void OnKey(wxKeyEvent& e, bool down);
public:
    // Shown pressed (a key is down on it), without a click.
    void SetPressed(bool p);

private:
    wxBitmap Masked(const wxBitmap& b) const;
    wxBitmap normal_, pressed_bmp_, focus_, disabled_;
    wxColour transparent_{222, 214, 189};
    std::map<int, CNavigationButton*> neighbours_;
    bool pressed_ = false;
};
