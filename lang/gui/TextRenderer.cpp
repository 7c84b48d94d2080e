#include "lang/gui/TextRenderer.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/WideTextDrawer.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"

void CTextRenderer::DrawText(wxDC& dc, wxRect& rect, const std::string& text8, unsigned format) const {
    const wxString text = AttributeTextToWx(text8, codePage_);
    const wxSize extent = dc.GetTextExtent(text);
    if (format & dt::kCalcRect) {
        rect.SetSize(extent);
        return;
    }
    wxString shown = text;
    int align = (format & dt::kVCenter) ? wxALIGN_CENTER_VERTICAL : wxALIGN_TOP;
    bool centre = (format & dt::kCenter) != 0;
    bool ellipsis = (format & dt::kEndEllipsis) != 0;
    if (centre && extent.x > rect.width) {
        centre = false;
        ellipsis = true;
    }
    // The text is drawn as it is: an '&' is no mnemonic marker here (the
    // toolkit's default would measure the text without it, and the drawn
    // text would run past the rectangle).
    if (ellipsis && extent.x > rect.width)
        shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, rect.width, wxELLIPSIZE_FLAGS_EXPAND_TABS);
    align |= centre ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT;
    // Nothing is drawn beyond the rectangle, whatever the font measures.
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(shown, rect, align);
}

namespace {
class DcMetrics : public widetext::ITextMetrics {
public:
    explicit DcMetrics(wxDC& dc) : dc_(dc) {
        wxCoord w, h, descent, leading;
        dc_.GetTextExtent("Xg", &w, &h, &descent, &leading);
        lineHeight_ = h + leading;
        fontHeight_ = dc_.GetFont().IsOk() ? dc_.GetFont().GetPixelSize().y : h;
        if (fontHeight_ <= 0) fontHeight_ = h;
    }
    int CharWidth(char16_t c) const override {
        if (c == 0) return 0;
        wxCoord w, h;
        dc_.GetTextExtent(wxString(wxUniChar(unsigned(c))), &w, &h);
        return w;
    }
    int LineHeight() const override { return lineHeight_; }
    int FontHeight() const override { return fontHeight_; }

private:
    wxDC& dc_;
    int lineHeight_ = 0, fontHeight_ = 0;
};
}  // namespace

int DrawWideText(wxDC& dc, const wxRect& r, const std::string& text8, int codePage, int mode, bool measureOnly,
                 wxSize* size) {
    const wxFont previous = dc.GetFont();
    if (mode == widetext::kScaled && previous.IsOk()) {
        wxFont scaled = previous;
        scaled.SetPixelSize(wxSize(0, std::max(1, r.height)));
        dc.SetFont(scaled);
    }
    std::string converted = GetLanguageTools()->GetLanguageStrategy()->ConvertTypedText(text8.c_str(), nullptr);
    std::u16string wide;
    try {
        wide = ConvertToWide(converted, codePage);
    } catch (const std::exception&) {
        wide.clear();  // a failed conversion draws an empty text
    }
    DcMetrics metrics(dc);
    const widetext::Box rect{r.x, r.y, r.x + r.width, r.y + r.height};
    widetext::Result result = widetext::Layout(metrics, rect, wide, mode);
    if (!measureOnly) {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (const auto& row : result.rows) dc.DrawText(WxFromU16(row.text), row.x, row.y);
    }
    if (size) *size = wxSize(result.widestRow, result.height);
    if (mode == widetext::kScaled) dc.SetFont(previous);
    return result.height;
}

void CFarEastTextRenderer::DrawText(wxDC& dc, wxRect& rect, const std::string& text, unsigned format) const {
    const int mode = (format & dt::kCenter) ? widetext::kCentred : widetext::kTopLeft;
    wxRect local = rect;
    if (format & dt::kVCenter) {
        wxCoord w, h, descent, leading;
        dc.GetTextExtent("Xg", &w, &h, &descent, &leading);
        const int v = rect.height - (h + leading);
        local.Deflate(0, v / 2);
    }
    if (format & dt::kCalcRect) {
        wxSize size;
        DrawWideText(dc, local, text, codePage_, mode, true, &size);
        rect.width = size.x;
        rect.height = size.y;
        return;
    }
    DrawWideText(dc, local, text, codePage_, mode, false);
}

std::unique_ptr<CTextRenderer> MakeTextRenderer(const TextRendererChoice& choice) {
    if (choice.kind == TextRendererKind::FarEast) return std::make_unique<CFarEastTextRenderer>(choice.codePage);
    return std::make_unique<CTextRenderer>(0);
}

CStrategyStatic::CStrategyStatic(wxWindow* parent, wxWindowID id, bool scaleToHeight)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), scale_(scaleToHeight) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStrategyStatic::OnPaint, this);
}

void CStrategyStatic::SetText(const std::string& text, int codePage) {
    text_ = text;
    codePage_ = codePage;
    SetLabel(AttributeTextToWx(text, codePage));
    InvalidateBestSize();
    Refresh();
}

wxSize CStrategyStatic::DoGetBestSize() const {
    wxClientDC dc(const_cast<CStrategyStatic*>(this));
    dc.SetFont(GetFont());
    return dc.GetMultiLineTextExtent(GetLabel()) + wxSize(4, 4);
}

void CStrategyStatic::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect client = GetClientRect();
    // The button face, unless the owner gave the control a colour (the
    // entry-details tip gives its own).
    dc.SetBrush(wxBrush(UseBgCol() ? GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(client);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    if (codePage_ != 0)
        DrawWideText(dc, client, text_, codePage_, scale_ ? widetext::kScaled : widetext::kCentred, false);
    else
        dc.DrawLabel(GetLabel(), client, wxALIGN_LEFT | wxALIGN_TOP);
}
