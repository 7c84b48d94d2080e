#include "lang/gui/TextRenderer.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "input/TextLayout.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/TextFit.h"
#include "lang/TextWalk.h"
#include "lang/WideTextDrawer.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"

namespace {
// Each line of a text cut after `most` characters; cut tells whether any was.
wxString HeadOfLines(const wxString& text, size_t most, bool& cut) {
    cut = false;
    wxString out;
    size_t pos = 0;
    while (true) {
        const size_t lf = text.find('\n', pos);
        const size_t end = lf == wxString::npos ? text.length() : lf;
        if (end - pos > most) cut = true;
        out += text.Mid(pos, std::min(end - pos, most));
        if (lf == wxString::npos) return out;
        out += '\n';
        pos = lf + 1;
    }
}
}  // namespace

void CTextRenderer::DrawText(wxDC& dc, wxRect& rect, const std::string& text8, unsigned format) const {
    wxString text = AttributeTextToWx(text8, codePage_);
    // Every line counts, not only the first.
    if (format & dt::kCalcRect) {
        rect.SetSize(dc.GetMultiLineTextExtent(text));
        return;
    }
    // A line of more characters than the rectangle has pixels is wider than
    // it (but for characters that take no room): it is drawn cut, and only
    // its start is measured.
    bool cut = false;
    wxString head = HeadOfLines(text, size_t(std::max(rect.width, 0)) + 2, cut);
    wxSize extent = dc.GetMultiLineTextExtent(head);
    if (cut && extent.x <= rect.width) extent = dc.GetMultiLineTextExtent(head = text);
    text = head;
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

void CTextRenderer::DrawTextAt(wxDC& dc, const wxRect& rect, const std::string& text, unsigned format, int,
                               int) const {
    wxRect r = rect;
    DrawText(dc, r, text, format & ~dt::kCalcRect);
}

int CTextRenderer::HitTest(wxDC&, const wxRect&, const std::string&, unsigned, int, int, const wxPoint&) const {
    return 0;
}

namespace {
// The emulated edit's layout measured and drawn in a device context.
class DcMeasurer : public ITextMeasurer {
public:
    explicit DcMeasurer(wxDC& dc) : dc_(dc) {}
    void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
        widths.resize(chars.size());
        for (size_t i = 0; i < chars.size(); ++i) {
            wxCoord w = 0, h = 0;
            const char16_t c = chars[i];
            if (c >= 0x20 && (c < 0xD800 || c >= 0xE000)) dc_.GetTextExtent(wxString(wxUniChar(unsigned(c))), &w, &h);
            widths[i] = w;
        }
    }
    int LineHeight() override { return dc_.GetCharHeight(); }

private:
    wxDC& dc_;
};

class DcDrawer : public ITextDrawer {
public:
    explicit DcDrawer(wxDC& dc) : dc_(dc) {}
    void FillSelection(int, int, int, int) override {}
    void DrawRun(int x, int y, const std::u16string& text, bool) override { dc_.DrawText(WxFromU16(text), x, y); }

private:
    wxDC& dc_;
};

// As a layout made with no window (as HitTestTextAt lays it out): no
// wrapping, lines end only at line feeds.
CTextLayout LayoutAt(wxDC& dc, const wxRect& rect, const std::string& text, int codePage, int originX, int originY) {
    CTextLayout layout(codePage, 0);
    layout.SetOrigin(originX, originY);
    layout.SetText(text);
    DcMeasurer measurer(dc);
    layout.MeasureGlyphs(measurer);
    layout.Layout(rect.width);
    return layout;
}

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
        SetFontPixelSize(scaled, wxSize(0, std::max(1, r.height)));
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

void CFarEastTextRenderer::DrawTextAt(wxDC& dc, const wxRect& rect, const std::string& text, unsigned, int originX,
                                      int originY) const {
    const CTextLayout layout = LayoutAt(dc, rect, text, codePage_, originX, originY);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DcDrawer drawer(dc);
    layout.Draw(drawer, rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1, 0);
}

int CFarEastTextRenderer::HitTest(wxDC& dc, const wxRect& rect, const std::string& text, unsigned, int originX,
                                  int originY, const wxPoint& point) const {
    // The line counts from the rectangle's top, as x from its left.
    DcMeasurer measurer(dc);
    return HitTestTextAt(text, codePage_, measurer, rect.width, originX, originY, point.x - rect.x, point.y - rect.y);
}

int HitTestCellText(wxDC& dc, const CTextRenderer& renderer, const std::string& text, int xFromTextStart) {
    return renderer.HitTest(dc, wxRect(0, 0, 300, 300), text, kCellHitFormat, kCellHitOriginX, kCellHitOriginY,
                            wxPoint(xFromTextStart + kCellHitOriginX, 1));
}

namespace {
// The text's first characters on one line (each line break one blank), and
// where each character of the line ends. more: the text goes on after them.
std::string OneLineHead(const CTextWalk& walk, const std::string& text, size_t chars, std::vector<size_t>& ends,
                        bool& more) {
    std::string line;
    ends.clear();
    size_t i = 0;
    while (i < text.size() && ends.size() < chars) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            line += ' ';
        } else {
            size_t next = walk.Next(text, i);
            if (walk.CodePage() == 65001)
                while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            line.append(text, i, next - i);
            i = next;
        }
        ends.push_back(line.size());
    }
    more = i < text.size();
    return line;
}
}  // namespace

std::string FitOneLine(wxDC& dc, const CTextRenderer& renderer, const std::string& text, int width) {
    const int codePage = renderer.GetCodePage();
    const CTextWalk walk(codePage);
    auto widthOf = [&](const std::string& t) {
        wxRect r(0, 0, 1 << 20, 1 << 10);
        renderer.DrawText(dc, r, t, dt::kCalcRect | dt::kSingleLine | dt::kNoPrefix);
        return r.width;
    };
    // A piece of about one character a pixel, longer only while all of it
    // fits (characters that take no room).
    std::string line;
    std::vector<size_t> ends;
    for (size_t chars = size_t(std::max(width, 0)) + 2;; chars *= 2) {
        bool more = false;
        line = OneLineHead(walk, text, chars, ends, more);
        if (line.empty()) return line;
        if (widthOf(line) > width) break;
        if (!more) return line;
    }
    std::string ending = ConvertFromWide(u"\u2026", codePage);
    if (ending.empty() || ending == "?") ending = "...";
    // The most characters that fit with the ellipsis after them.
    size_t lo = 0, hi = ends.size() - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (widthOf(line.substr(0, ends[mid - 1]) + ending) <= width) lo = mid;
        else hi = mid - 1;
    }
    return line.substr(0, lo ? ends[lo - 1] : 0) + ending;
}

std::unique_ptr<CTextRenderer> CreateTextRenderer(const FontSpec* font, int mode) {
    return MakeTextRenderer(GetLanguageTools()->ChooseTextRenderer(font, mode));
}

std::unique_ptr<CTextRenderer> MakeTextRenderer(const TextRendererChoice& choice) {
    if (choice.kind == TextRendererKind::FarEast) return std::make_unique<CFarEastTextRenderer>(choice.codePage);
    return std::make_unique<CTextRenderer>(0);
}

CStrategyStatic::CStrategyStatic(wxWindow* parent, wxWindowID id, bool scaleToHeight)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), scale_(scaleToHeight) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStrategyStatic::OnPaint, this);
    SetCanFocus(false);
    // Before it has a font of its own the general font decides.
    const StaticPainterChoice choice = GetLanguageTools()->ChooseStaticPainter(false, nullptr, 0);
    codePage_ = choice.kind == StaticPainterKind::FarEast ? choice.codePage : 0;
}

void CStrategyStatic::SetFont(const FontSpec& font) {
    wxControl::SetFont(MakeFont(font));
    const StaticPainterChoice choice = GetLanguageTools()->ChooseStaticPainter(true, &font, 0);
    codePage_ = choice.kind == StaticPainterKind::FarEast ? choice.codePage : 0;
    UpdateLabel();
    Refresh();
}

bool CStrategyStatic::SetFont(const wxFont& font) {
    const bool changed = wxControl::SetFont(font);
    // The rows the most height holds depend on the font.
    if (multiLine_ && mostHeight_ > 0) UpdateLabel();
    InvalidateBestSize();
    return changed;
}

void CStrategyStatic::SetText(const std::string& text) { SetText(text, codePage_); }

void CStrategyStatic::SetText(const std::string& text, int codePage) {
    text_ = text;
    codePage_ = codePage;
    UpdateLabel();
    Refresh();
}

void CStrategyStatic::UpdateLabel() {
    InvalidateBestSize();
    if (!multiLine_ || mostHeight_ <= 0) {
        SetLabel(AttributeTextToWx(text_, codePage_));
        return;
    }
    // ShownLabel keeps no more of the label than this: the same rows and
    // characters a row, counted in the same characters.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const size_t rows = RowsFor(dc, mostHeight_);
    const size_t rowChars = wrapWidth_ > 0 ? size_t(wrapWidth_) + 1 : text_.size() + 1;
    SetLabel(AttributeTextToWx(TextHeadForRows(text_, codePage_, rows, rowChars), codePage_));
}

namespace {
// One line broken into rows of at most width pixels: at the last blank that
// fits, else between characters (at least one character a row).
void WrapLine(wxDC& dc, const wxString& line, int width, wxString& out) {
    // A row holds no more characters than it has pixels: only so many are
    // measured for each row, so a very long text costs no more than its
    // rows (measuring all the rest again for every row kept the program
    // busy for half a minute on a text of 40,000 characters).
    const size_t most = size_t(std::max(width, 1)) + 1;
    size_t start = 0;
    while (true) {
        while (start < line.length() && line[start] == ' ' && start > 0) ++start;
        const wxString head = line.Mid(start, most);
        if (start + head.length() == line.length() && dc.GetTextExtent(head).x <= width) {
            out += head;
            return;
        }
        wxArrayInt ends;  // ends[i]: the width of head's first i + 1 characters
        dc.GetPartialTextExtents(head, ends);
        size_t fit = 0;
        while (fit < head.length() && fit < ends.size() && ends[fit] <= width) ++fit;
        fit = std::max<size_t>(fit, 1);
        size_t cut = fit;
        const size_t blank = head.find_last_of(' ', fit);
        if (blank != wxString::npos && blank > 0) cut = blank;
        wxString row = head.Left(cut);
        row.Trim(true);
        out += row + "\n";
        start += cut;
    }
}

// The lines of a text that fit a height whole: when some do not, the last
// one shown ends in "…" (no line is shown cut in half at the bottom).
wxString WholeLines(wxDC& dc, const wxString& text, const wxSize& room) {
    const int line = dc.GetTextExtent("W").y;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    if (line <= 0 || int(lines.size()) * line <= room.y) return text;
    const size_t fit = size_t(std::max(1, room.y / line));
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    wxString out;
    for (size_t i = 0; i + 1 < fit; ++i) out += lines[i] + "\n";
    wxString last = lines[fit - 1];
    while (!last.empty() && dc.GetTextExtent(last + ellipsis).x > room.x) last.RemoveLast();
    last.Trim(true);
    return out + last + ellipsis;
}
}  // namespace

size_t CStrategyStatic::RowsFor(wxDC& dc, int room) {
    if (room <= 0) return 0;
    const int line = dc.GetTextExtent("W").y;
    return size_t(room / std::max(line, 1)) + 2;
}

namespace {
// The first rows + 1 lines of a text (line ends '\n'), each cut after
// rows * rowChars characters: all a box of that many rows can show.
wxString LabelHeadForRows(const wxString& text, size_t rows, size_t rowChars) {
    const size_t lineChars = rows * std::max<size_t>(rowChars, 1);
    wxString out;
    size_t pos = 0;
    for (size_t line = 0; line <= rows && pos < text.length(); ++line) {
        const size_t lf = text.find('\n', pos);
        const size_t end = lf == wxString::npos ? text.length() : lf;
        const size_t keep = std::min(end - pos, lineChars);
        out += text.Mid(pos, keep);
        if (pos + keep < end || lf == wxString::npos) break;
        out += '\n';
        pos = lf + 1;
    }
    return out;
}
}  // namespace

wxString CStrategyStatic::ShownLabel(wxDC& dc, int room) const {
    wxString label = GetLabel();
    if (!multiLine_) return label;
    // A row holds no more characters than WrapLine puts into one.
    if (const size_t rows = RowsFor(dc, room); rows > 0 && wrapWidth_ > 0)
        label = LabelHeadForRows(label, rows, size_t(wrapWidth_) + 1);
    else if (rows > 0)
        label = LabelHeadForRows(label, rows, label.length() + 1);
    label.Replace("\r\n", "\n");
    if (wrapWidth_ <= 0) return label;
    wxString out;
    const wxArrayString lines = wxSplit(label, '\n', '\0');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\n";
        WrapLine(dc, lines[i], wrapWidth_, out);
    }
    return out;
}

wxSize CStrategyStatic::DoGetBestSize() const {
    wxClientDC dc(const_cast<CStrategyStatic*>(this));
    dc.SetFont(GetFont());
    if (codePage_ != 0 && multiLine_) {
        // Measured as the painter lays the lines out, only as far as the
        // most height shows.
        const int width = wrapWidth_ > 0 ? wrapWidth_ : 10000;
        const size_t rows = RowsFor(dc, mostHeight_);
        const int height = rows > 0 ? int(rows + 1) * std::max(dc.GetTextExtent("W").y, 1) : 10000;
        const std::string shown = rows > 0 ? TextHeadForRows(text_, codePage_, rows, size_t(width) + 1) : text_;
        wxSize size;
        DrawWideText(dc, wxRect(0, 0, width, height), shown, codePage_, widetext::kTopLeft, true, &size);
        return size + wxSize(4, 4);
    }
    return dc.GetMultiLineTextExtent(ShownLabel(dc, mostHeight_)) + wxSize(4, 4);
}

void CStrategyStatic::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawTo(dc);
}

void CStrategyStatic::DrawTo(wxDC& dc) {
    const wxRect client = GetClientRect();
    // The button face, unless the owner gave the control a colour (the
    // entry-details tip gives its own).
    dc.SetBrush(wxBrush(UseBgCol() ? GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(client);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // Only what the control's height shows is laid out.
    if (codePage_ != 0)
        DrawWideText(dc, client,
                     TextHeadForRows(text_, codePage_, RowsFor(dc, std::max(client.height, 1)),
                                     size_t(std::max(client.width, 1)) + 1),
                     codePage_, multiLine_ ? widetext::kTopLeft : (scale_ ? widetext::kScaled : widetext::kCentred),
                     false);
    else
        dc.DrawLabel(multiLine_ ? WholeLines(dc, ShownLabel(dc, std::max(client.height, 1)), client.GetSize())
                                : ShownLabel(dc, 0),
                     client,
                     centred_ && !multiLine_ ? wxALIGN_CENTRE : wxALIGN_LEFT | wxALIGN_TOP);
}
