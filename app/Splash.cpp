#include "app/Splash.h"

#include <wx/dcclient.h>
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
        ShapeToBitmap(bitmap_);
    }
    closeOnClick_ = true;
    Show();
    Update();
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
    wxPaintDC dc(this);
    dc.DrawBitmap(bitmap_, 0, 0, false);
    if (version_.empty()) return;
    // The version text is drawn on every paint, so it survives a repaint.
    FontSpec f = GetLanguageTools()->CreateWesternFont(10);
    wxFont font = MakeFont(f);
    font.SetPixelSize(wxSize(0, 13));
    dc.SetFont(font);
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    wxString text = Wx(version_);
    wxRect r = VersionTextRect(bitmap_.GetSize(), dc.GetTextExtent(text));
    // Keep the text inside the picture's rounded card.
    r.x = std::min(r.x, bitmap_.GetWidth() - r.width - 24);
    r.y -= 12;
    dc.DrawText(text, r.GetTopLeft());
}
