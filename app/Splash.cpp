#include "app/Splash.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "widgets/Ids.h"
#include "widgets/ToolbarArt.h"
#include "lang/LanguageTools.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The splash never takes the keyboard: the window manager is told that it
// takes no input and is not to be focused when it appears, so the main
// window keeps the keys while the splash shows above it.
void RefuseFocus(wxWindow& window) {
    using SetFlag = void (*)(void*, int);
    static auto acceptFocus = FindToolkitFunction<SetFlag>("gtk_window_set_accept_focus");
    static auto focusOnMap = FindToolkitFunction<SetFlag>("gtk_window_set_focus_on_map");
    void* handle = window.GetHandle();
    if (!handle) return;
    if (acceptFocus) acceptFocus(handle, 0);
    if (focusOnMap) focusOnMap(handle, 0);
}

// Puts the window on top of its stacking band without activating it (the
// toolkit's raise of a window asks the window manager to activate it).
void RaiseWithoutActivating(wxWindow& window) {
    using GetWindow = void* (*)(void*);
    using Raise = void (*)(void*);
    static auto getWindow = FindToolkitFunction<GetWindow>("gtk_widget_get_window");
    static auto raise = FindToolkitFunction<Raise>("gdk_window_raise");
    void* handle = window.GetHandle();
    void* drawable = handle && getWindow ? getWindow(handle) : nullptr;
    if (drawable && raise) raise(drawable);
}
}  // namespace

CStartSplash::CStartSplash() : timer_(this, ids::SplashTimer) {
    bitmap_ = SplashBitmap();
}

wxColour CStartSplash::GetBkColor() { return GetBitmapPixel(bitmap_, 0, 0); }

wxRect CStartSplash::VersionTextRect(const wxSize& picture, const wxSize& text) {
    int top = picture.y - 2 - text.y;
    int left = int(0.9 * (picture.x - text.x));
    return wxRect(left, top, text.x, text.y);
}

void CStartSplash::ShowSplash(const std::string& version) {
    version_ = version;
    if (!GetHandle()) {
        Create(nullptr, 149, "Memora",
               wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_SHAPED | wxFRAME_NO_TASKBAR);
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CStartSplash::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &CStartSplash::OnClick, this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimerTick(); }, ids::SplashTimer);
        // The version text is part of the picture before the window takes
        // the picture's outline, so none of it falls outside the window.
        DrawVersionText(version_);
        ShapeToBitmap(bitmap_);
        RefuseFocus(*this);
    }
    closeOnClick_ = true;
    Show();
    Update();
}

void CStartSplash::KeepAbove() {
    if (IsShown()) RaiseWithoutActivating(*this);
}

wxFont CStartSplash::VersionFont() {
    // The Western font (Arial, ANSI) 10 pixels high.
    wxFont font = MakeFont(GetLanguageTools()->CreateWesternFont(10));
    SetFontPixelSize(font, wxSize(0, 10));
    return font;
}

void CStartSplash::DrawVersionText(const std::string& text) {
    if (text.empty() || !bitmap_.IsOk()) return;
    // The place lies on the card, above its lower edge. The mask is made
    // anew from the drawn picture, so that the text belongs to the picture
    // wherever it falls.
    bitmap_.SetMask(nullptr);
    const wxColour key = GetBitmapPixel(bitmap_, 0, 0);
    wxMemoryDC dc(bitmap_);
    dc.SetFont(VersionFont());
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    const wxString wx = Wx(text);
    dc.DrawText(wx, VersionTextRect(bitmap_.GetSize(), dc.GetTextExtent(wx)).GetTopLeft());
    dc.SelectObject(wxNullBitmap);
    bitmap_.SetMask(new wxMask(bitmap_, key));
}

void CStartSplash::StartTimer(CMemoraApp* app) {
    app_ = app;
    timer_.StartOnce(ids::SplashTimerMs);
}

void CStartSplash::OnTimerTick() {
    timer_.Stop();
    HideSplash();
}

void CStartSplash::HideSplash() {
    if (GetHandle()) Hide();
}

void CStartSplash::OnClick(wxMouseEvent& event) {
    event.Skip();
    if (closeOnClick_) HideSplash();
}

void CStartSplash::OnPaint(wxPaintEvent&) {
    // The picture carries the version text.
    wxPaintDC dc(this);
    dc.DrawBitmap(bitmap_, 0, 0, false);
}
