#include "app/Splash.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "widgets/Ids.h"
#include "widgets/ToolbarArt.h"
#include "lang/LanguageTools.h"
#include "platform/gui/WxPlatform.h"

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
    }
    closeOnClick_ = true;
    Show();
    Update();
}

wxFont CStartSplash::VersionFont() {
    // The Western font (Arial, ANSI) 10 pixels high.
    wxFont font = MakeFont(GetLanguageTools()->CreateWesternFont(10));
    SetFontPixelSize(font, wxSize(0, 10));
    return font;
}

void CStartSplash::DrawVersionText(const std::string& text) {
    if (text.empty() || !bitmap_.IsOk()) return;
    // The place lies on the card's bottom edge: a patch of the card's colour
    // (its middle left) keeps the text readable there.
    const wxColour card = GetBitmapPixel(bitmap_, 12, bitmap_.GetHeight() / 2);
    wxMemoryDC dc(bitmap_);
    dc.SetFont(VersionFont());
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    const wxString wx = Wx(text);
    const wxRect r = VersionTextRect(bitmap_.GetSize(), dc.GetTextExtent(wx));
    dc.SetPen(wxPen(card));
    dc.SetBrush(wxBrush(card));
    dc.DrawRectangle(wxRect(r).Inflate(2, 1));
    dc.DrawText(wx, r.GetTopLeft());
    dc.SelectObject(wxNullBitmap);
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
