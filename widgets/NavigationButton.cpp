/*
 * Implements a bitmap button meant to be one of up to five buttons in a cross, linked by
 * SetNeighbours. Mouse clicks and Space or Return on the focused button click it. While a button
 * has the focus, the arrow and keypad keys press the neighbour in that direction on key down,
 * click it on key up, then move the focus to the centre button. Painting picks one of four masked
 * bitmaps through navkeys::ChooseFace, and a click sends wxEVT_BUTTON through the button's own
 * event handling.
 */
#include "widgets/NavigationButton.h"

#include <wx/dcbuffer.h>
#include <wx/event.h>

#include "model/NavigationKeys.h"
#include "widgets/TrainingArt.h"

CNavigationButton::CNavigationButton(wxWindow* parent, wxWindowID id, const wxPoint& pos)
    : wxWindow(parent, id, pos, wxSize(16, 16), wxBORDER_NONE | wxWANTS_CHARS) {
    // wxAutoBufferedPaintDC in OnPaint requires this style, and OnPaint clears the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Every direction gets an entry, null until SetNeighbours, so the finds in NeighbourForKey and
    // OnKey always succeed.
    for (int key : {navkeys::kUp, navkeys::kLeft, navkeys::kCentre, navkeys::kRight, navkeys::kDown})
        neighbours_[key] = nullptr;
    Bind(wxEVT_PAINT, &CNavigationButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        SetFocus();
        SetPressed(true);
        // The capture lets the release arrive here even after the mouse has left the button; there
        // it unpresses without a click.
        if (!HasCapture()) CaptureMouse();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (HasCapture()) ReleaseMouse();
        const bool inside = GetClientRect().Contains(e.GetPosition());
        const bool was = pressed_;
        SetPressed(false);
        // A click happens only for a press begun on this button and released over it.
        if (was && inside) Click();
    });
    // Losing the capture to another window unpresses the button without a click.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { SetPressed(false); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnKey(e, true); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { OnKey(e, false); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

wxBitmap CNavigationButton::Masked(const wxBitmap& b) const {
    if (!b.IsOk()) return b;
    wxBitmap copy = b;
    // The bitmap takes ownership of the new mask, and pixels of transparent_ become transparent.
    // transparent_ is read only here, so it has to be set before the bitmaps.
    copy.SetMask(new wxMask(copy, transparent_));
    return copy;
}

bool CNavigationButton::SetBitmaps(const wxBitmap& normal, const wxBitmap& pressed, const wxBitmap& focus,
                                   const wxBitmap& disabled) {
    if (!normal.IsOk()) return false;
    normal_ = Masked(normal);
    pressed_bmp_ = Masked(pressed);
    focus_ = Masked(focus);
    disabled_ = Masked(disabled);
    Refresh();
    return true;
}

bool CNavigationButton::LoadBitmaps(const std::string& normal, const std::string& pressed, const std::string& focus,
                                    const std::string& disabled) {
    const wxBitmap n = normal.empty() ? wxNullBitmap : ArrowFace(normal);
    // An empty normal name fails here too, because it gives wxNullBitmap.
    if (!n.IsOk()) return false;
    bool all = true;
    auto load = [&all](const std::string& name) {
        if (name.empty()) return wxNullBitmap;
        wxBitmap b = ArrowFace(name);
        if (!b.IsOk()) all = false;
        return b;
    };
    // An empty name leaves that face invalid without counting as a failure; all turns false only
    // for a named face that could not be made.
    const wxBitmap p = load(pressed), f = load(focus), d = load(disabled);
    SetBitmaps(n, p, f, d);
    return all;
}

bool CNavigationButton::HasFace(int which) const {
    switch (which) {
    case 0: return normal_.IsOk();
    case 1: return pressed_bmp_.IsOk();
    case 2: return focus_.IsOk();
    case 3: return disabled_.IsOk();
    default: return false;
    }
}

void CNavigationButton::SizeToBitmap() {
    if (normal_.IsOk()) SetSize(normal_.GetWidth(), normal_.GetHeight());
}

void CNavigationButton::SetNeighbours(CNavigationButton* left, CNavigationButton* right, CNavigationButton* up,
                                      CNavigationButton* down, CNavigationButton* centre) {
    neighbours_[navkeys::kLeft] = left;
    neighbours_[navkeys::kRight] = right;
    neighbours_[navkeys::kUp] = up;
    neighbours_[navkeys::kDown] = down;
    neighbours_[navkeys::kCentre] = centre;
}

void CNavigationButton::Click() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CNavigationButton::SetPressed(bool p) {
    if (p == pressed_) return;
    pressed_ = p;
    Refresh();
    Update();
}

namespace {
int VirtualKeyOf(int wxKey) {
    switch (wxKey) {
    case WXK_LEFT: return navkeys::kArrowLeft;
    case WXK_UP: return navkeys::kArrowUp;
    case WXK_RIGHT: return navkeys::kArrowRight;
    case WXK_DOWN: return navkeys::kArrowDown;
    case WXK_NUMPAD8: case WXK_NUMPAD_UP: return navkeys::kUp;
    case WXK_NUMPAD4: case WXK_NUMPAD_LEFT: return navkeys::kLeft;
    case WXK_NUMPAD5: case WXK_NUMPAD_BEGIN: return navkeys::kCentre;
    case WXK_NUMPAD6: case WXK_NUMPAD_RIGHT: return navkeys::kRight;
    case WXK_NUMPAD2: case WXK_NUMPAD_DOWN: return navkeys::kDown;
    default: return 0;
    }
}
}  // namespace

CNavigationButton* CNavigationButton::NeighbourForKey(int wxKey) const {
    const auto down = neighbours_.find(navkeys::kDown);
    // The second argument tells DirectionOfKey whether a down neighbour exists, which decides
    // where the down keys go. A key with no direction gives 0 and so no neighbour.
    const int direction = navkeys::DirectionOfKey(VirtualKeyOf(wxKey), down != neighbours_.end() && down->second);
    if (!direction) return nullptr;
    const auto it = neighbours_.find(direction);
    return it != neighbours_.end() ? it->second : nullptr;
}

void CNavigationButton::OnKey(wxKeyEvent& e, bool down) {
    const int key = e.GetKeyCode();
    if (key == WXK_SPACE || key == WXK_RETURN) {
        // A click on the release of a key that pressed this button.
        const bool was = pressed_;
        SetPressed(down);
        if (!down && was) Click();
        return;
    }
    CNavigationButton* target = NeighbourForKey(key);
    // A key whose button is disabled is not handled here.
    if (!target || !target->IsEnabled()) {
        e.Skip();
        return;
    }
    if (down) {
        // The keyboard repeats a held key: the button just stays pressed.
        target->SetPressed(true);
        return;
    }
    // One click when the key goes up, and only for a key that pressed it.
    const bool was = target->IsPressed();
    target->SetPressed(false);
    if (was) target->Click();
    const auto centre = neighbours_.find(navkeys::kCentre);
    // After a click the focus returns to an enabled centre button, so the next arrow key is read
    // from the middle of the cross.
    if (centre != neighbours_.end() && centre->second && centre->second->IsEnabled()) centre->second->SetFocus();
}

void CNavigationButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The parent's colour shows through the masked parts; without a parent, white is used.
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
    dc.Clear();
    // ChooseFace is told which optional faces are valid. The face it names is drawn at 0, 0 with
    // its mask, and nothing is drawn when that bitmap is invalid.
    const navkeys::Face face = navkeys::ChooseFace(pressed_, HasFocus(), !IsEnabled(), pressed_bmp_.IsOk(),
                                                   focus_.IsOk(), disabled_.IsOk());
    const wxBitmap& b = face == navkeys::Face::Pressed ? pressed_bmp_
                        : face == navkeys::Face::Focus  ? focus_
                        : face == navkeys::Face::Disabled ? disabled_
                                                           : normal_;
    if (b.IsOk()) dc.DrawBitmap(b, 0, 0, true);
}
