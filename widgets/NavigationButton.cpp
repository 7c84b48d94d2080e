#include "widgets/NavigationButton.h"

#include <wx/dcbuffer.h>
#include <wx/event.h>

#include "model/NavigationKeys.h"

CNavigationButton::CNavigationButton(wxWindow* parent, wxWindowID id, const wxPoint& pos)
    : wxWindow(parent, id, pos, wxSize(16, 16), wxBORDER_NONE | wxWANTS_CHARS) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    for (int key : {navkeys::kUp, navkeys::kLeft, navkeys::kCentre, navkeys::kRight, navkeys::kDown})
        neighbours_[key] = nullptr;
    Bind(wxEVT_PAINT, &CNavigationButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        SetFocus();
        SetPressed(true);
        if (!HasCapture()) CaptureMouse();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (HasCapture()) ReleaseMouse();
        const bool inside = GetClientRect().Contains(e.GetPosition());
        const bool was = pressed_;
        SetPressed(false);
        if (was && inside) Click();
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { SetPressed(false); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnKey(e, true); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { OnKey(e, false); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

wxBitmap CNavigationButton::Masked(const wxBitmap& b) const {
    if (!b.IsOk()) return b;
    wxBitmap copy = b;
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

void CNavigationButton::OnKey(wxKeyEvent& e, bool down) {
    const int key = e.GetKeyCode();
    if (key == WXK_SPACE || key == WXK_RETURN) {
        SetPressed(down);
        if (!down) Click();
        return;
    }
    const int direction = navkeys::DirectionOfKey(VirtualKeyOf(key), neighbours_[navkeys::kDown] != nullptr);
    CNavigationButton* target = direction ? neighbours_[direction] : nullptr;
    if (!target || !target->IsEnabled()) {
        e.Skip();
        return;
    }
    target->SetPressed(down);
    if (!down) {
        target->Click();
        if (CNavigationButton* centre = neighbours_[navkeys::kCentre]) centre->SetFocus();
    }
}

void CNavigationButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
    dc.Clear();
    const navkeys::Face face = navkeys::ChooseFace(pressed_, HasFocus(), !IsEnabled(), pressed_bmp_.IsOk(),
                                                   focus_.IsOk(), disabled_.IsOk());
    const wxBitmap& b = face == navkeys::Face::Pressed ? pressed_bmp_
                        : face == navkeys::Face::Focus  ? focus_
                        : face == navkeys::Face::Disabled ? disabled_
                                                           : normal_;
    if (b.IsOk()) dc.DrawBitmap(b, 0, 0, true);
}
