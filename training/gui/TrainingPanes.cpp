#include "training/gui/TrainingPanes.h"

#include "input/gui/StrategyEdit.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include "colormodes/ColorMode.h"
#include "lang/AttributeText.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"

wxColour ColourOf(uint32_t bgr) { return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// ---------------------------------------------------------------------------
// CTrainingListBox

CTrainingListBox::CTrainingListBox(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN) {
    baseFont_ = font_ = GetFont();
    Bind(wxEVT_SIZE, &CTrainingListBox::OnSize, this);
}

void CTrainingListBox::SetItems(const std::vector<Item>& items, int selection) {
    const bool changed = items.size() != items_.size() ||
                         !std::equal(items.begin(), items.end(), items_.begin(), [](const Item& a, const Item& b) {
                             return a.text == b.text && a.presented == b.presented;
                         });
    items_ = items;
    if (changed) {
        SetItemCount(items_.size());
        FitItemHeight();
    }
    if (GetSelection() != selection) SetSelection(selection >= 0 && selection < int(items_.size()) ? selection : -1);
    RefreshAll();
}

void CTrainingListBox::SetSelectionColor(uint32_t bgr) {
    if (selection_ == bgr) return;
    selection_ = bgr;
    RefreshAll();
}

void CTrainingListBox::SetItemFont(const wxFont& font) {
    baseFont_ = font;
    font_ = font;
    fontHeight_ = 0;
    FitItemHeight();
    RefreshAll();
}

void CTrainingListBox::FitItemHeight() {
    if (!fit_ || items_.empty()) return;
    const wxSize size = GetClientSize();
    const int h = FitListItemHeight(size.x, size.y, int(items_.size()));
    if (h <= 0 || h == fontHeight_) return;
    fontHeight_ = h;
    // Always sized from the font the list was given: while the window is
    // still being laid out the list can be a pixel or two high, and a font
    // once shrunk that far does not grow back (the board stayed blank).
    font_ = baseFont_;
    font_.SetPixelSize(wxSize(0, h));
    RefreshAll();
}

void CTrainingListBox::OnSize(wxSizeEvent& event) {
    FitItemHeight();
    event.Skip();
}

wxCoord CTrainingListBox::OnMeasureItem(size_t) const {
    wxClientDC dc(const_cast<CTrainingListBox*>(this));
    dc.SetFont(font_);
    return dc.GetCharHeight() + 2;
}

void CTrainingListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
    if (IsSelected(n)) {
        wxColour c = selection_ ? ColourOf(selection_) : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetBrush(wxBrush(c));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
}

void CTrainingListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= items_.size()) return;
    const Item& it = items_[n];
    dc.SetFont(font_);
    if (IsSelected(n))
        dc.SetTextForeground(*wxWHITE);
    else if (it.presented)
        dc.SetTextForeground(wxColour(0, 40, 250));
    else
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    dc.DrawLabel(it.text, rect.Deflate(2, 1), wxALIGN_CENTER);
}

// ---------------------------------------------------------------------------
// CLocalStackPane

CLocalStackPane::CLocalStackPane(wxWindow* parent) : wxPanel(parent) {
    list_ = new CTrainingListBox(this, kListId);
    for (int i = 0; i < 3; ++i)
        radios_[i] = new wxRadioButton(this, kFirstRadioId + i, "Radio1", wxDefaultPosition, wxDefaultSize,
                                       i == 0 ? wxRB_GROUP : 0);
    Bind(wxEVT_SIZE, &CLocalStackPane::OnSize, this);
}

void CLocalStackPane::ShowRadioButtons(bool show) {
    radiosShown_ = show;
    for (auto* r : radios_) r->Show(show);
    LayoutChildren();
}

void CLocalStackPane::OnSize(wxSizeEvent& event) {
    LayoutChildren();
    event.Skip();
}

void CLocalStackPane::LayoutChildren() {
    const wxSize size = GetClientSize();
    const int strip = radiosShown_ ? 20 : 0;
    list_->SetSize(0, 0, size.x, std::max(0, size.y - strip));
    if (radiosShown_) {
        const int third = size.x / 3;
        radios_[0]->SetSize(0, size.y - 20, third, 20);
        radios_[1]->SetSize(third, size.y - 20, third, 20);
        radios_[2]->SetSize(2 * third, size.y - 20, size.x - 2 * third, 20);
    }
    list_->FitItemHeight();
}

// ---------------------------------------------------------------------------
// CButtonsPane

CButtonsPane::CButtonsPane(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                       wxBORDER_SIMPLE | wxTAB_TRAVERSAL) {
    // Captions: arrows the way the buttons point.
    static const wchar_t* const kLabels[kButtons] = {L"\u25B2", L"\u25CF", L"\u25C0", L"\u25B6", L"\u25BC"};
    for (int i = 0; i < kButtons; ++i) {
        buttons_[i] = new wxButton(this, kControlIds[i], wxString(kLabels[i]), wxDefaultPosition, wxDefaultSize,
                                   wxBU_EXACTFIT);
        buttons_[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { Press(i); });
    }
    ctrlLabel_ = new wxStaticText(this, kCtrlLabelId, "Ctrl");
    ctrlLabel_->Hide();
    Bind(wxEVT_SIZE, &CButtonsPane::OnSize, this);
}

void CButtonsPane::SetButtonAction(int button, std::function<void()> action, std::function<bool()> enabled,
                                   const wxString& tooltip) {
    if (button < 0 || button >= kButtons) return;
    actions_[button] = std::move(action);
    tests_[button] = std::move(enabled);
    buttons_[button]->SetToolTip(tooltip);
}

void CButtonsPane::SetArrowLayout(bool withDown) {
    withDown_ = withDown;
    buttons_[Down]->Show(withDown);
    LayoutButtons();
}

void CButtonsPane::UpdateButtons(bool paneEnabled) {
    for (int i = 0; i < kButtons; ++i) {
        const bool on = paneEnabled && (!tests_[i] || tests_[i]());
        if (buttons_[i]->IsEnabled() != on) buttons_[i]->Enable(on);
    }
}

void CButtonsPane::Press(int button) {
    if (button < 0 || button >= kButtons) return;
    if (!buttons_[button]->IsShown() || !buttons_[button]->IsEnabled()) return;
    if (tests_[button] && !tests_[button]()) return;
    std::function<void()> action = actions_[button];
    if (action) action();
    if (buttons_[More]->IsEnabled()) buttons_[More]->SetFocus();
}

int CButtonsPane::ButtonForKey(int keyCode) const {
    switch (keyCode) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: case WXK_NUMPAD4: return PutLeft;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD6: return PutRight;
    case WXK_UP: case WXK_NUMPAD_UP: case WXK_NUMPAD8: return PutBack;
    case WXK_NUMPAD5: case WXK_NUMPAD_BEGIN: return More;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: case WXK_NUMPAD2: return withDown_ ? Down : More;
    default: return -1;
    }
}

void CButtonsPane::OnSize(wxSizeEvent& event) {
    LayoutButtons();
    event.Skip();
}

void CButtonsPane::LayoutButtons() {
    const wxSize size = GetClientSize();
    // The cross is centred; put left and put right stand beside "more" and
    // reach down to the bottom of the group.
    const int sideW = 44, midW = 64;
    const int backH = withDown_ ? 22 : 32, moreH = withDown_ ? 30 : 44, downH = withDown_ ? 22 : 0;
    const int group = backH + moreH + downH;
    const int y0 = size.y - (size.y - group) / 2;
    const int cx = size.x / 2;
    int bottom = y0;
    if (withDown_) {
        buttons_[Down]->SetSize(cx - midW / 2, bottom - downH, midW, downH);
        bottom -= downH;
    }
    buttons_[More]->SetSize(cx - midW / 2, bottom - moreH, midW, moreH);
    buttons_[PutBack]->SetSize(cx - midW / 2, bottom - moreH - backH, midW, backH);
    buttons_[PutRight]->SetSize(cx + midW / 2, y0 - group, sideW, group);
    buttons_[PutLeft]->SetSize(cx - midW / 2 - sideW, y0 - group, sideW, group);
    const wxSize label = ctrlLabel_->GetBestSize();
    ctrlLabel_->Move(size.x - label.x, size.y - label.y);
    Refresh();
}

// ---------------------------------------------------------------------------
// CStatusTile

CStatusTile::CStatusTile(wxWindow* parent) : wxPanel(parent, CAttributesPane::kStatusId) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStatusTile::OnPaint, this);
}

void CStatusTile::SetStatus(uint32_t bgr, const wxString& text) {
    if (bgr == color_ && text == text_) return;
    color_ = bgr;
    text_ = text;
    Refresh();
}

void CStatusTile::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Paint(dc);
}

void CStatusTile::Paint(wxDC& dc) {
    const wxRect r(GetClientSize());
    dc.SetBrush(wxBrush(ColourOf(color_)));
    dc.SetPen(*wxGREY_PEN);
    dc.DrawRectangle(r);
    wxFont f(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    f.SetPixelSize(wxSize(0, 14));
    dc.SetFont(f);
    // Dark entry colours carry white text, as in the Edit dialog's grid.
    dc.SetTextForeground(ColourOf(TextColorOn(color_)));
    dc.DrawLabel(text_, r, wxALIGN_CENTER);
}

// ---------------------------------------------------------------------------
// CAttributesPane

CAttributesPane::CAttributesPane(wxWindow* parent) : wxPanel(parent) {
    for (int i = 0; i < 4; ++i) {
        // Language-aware: in edit mode the texts are typed with romaji or
        // pinyin typing in their attribute's script.
        edits_[i] = new CStrategyEdit(this, kEditIds[i], 0, es::kMultiLine | es::kCenter | es::kReadOnly);
        edits_[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent& e) {
            if (!updating_ && onTextChanged) onTextChanged(i, GetAttributeText(i));
            e.Skip();
        });
    }
    status_ = new CStatusTile(this);
    Bind(wxEVT_SIZE, &CAttributesPane::OnSize, this);
}

void CAttributesPane::SetFonts(const FontSpec fonts[4]) {
    for (int i = 0; i < 4; ++i) {
        fonts_[i] = fonts[i];
        edits_[i]->SetFont(fonts_[i]);
    }
    FitFonts();
}

void CAttributesPane::ShowPanes(const CAttributePanes& panes) {
    panes_ = panes;
    updating_ = true;
    for (int i = 0; i < 4; ++i) {
        edits_[i]->Show(panes.IsShown(i));
        const std::string text = ToEditText(i, panes.GetText(i));
        if (edits_[i]->GetText() != text) edits_[i]->SetText(text);
    }
    updating_ = false;
    status_->SetStatus(panes.GetStatusColor(), wxString::From8BitData(panes.GetStatusText().c_str()));
    LayoutPanes();
}

void CAttributesPane::SetReadOnly(bool readOnly) {
    for (auto* e : edits_) e->SetReadOnly(readOnly);
}

std::string CAttributesPane::GetAttributeText(int pane) const {
    if (pane < 0 || pane >= 4) return std::string();
    // The edit's text is in the code page of its font; entries keep their
    // attribute's (the same but for a Unicode language).
    const int attr = AttributeCodePageOfFont(fonts_[pane]);
    const int edit = edits_[pane]->GetCodePage();
    const std::string text = edits_[pane]->GetText();
    return attr == edit ? text : AttributeTextFromWx(AttributeTextToWx(text, edit), attr);
}

std::string CAttributesPane::ToEditText(int pane, const std::string& text) const {
    const int attr = AttributeCodePageOfFont(fonts_[pane]);
    const int edit = edits_[pane]->GetCodePage();
    return attr == edit ? text : AttributeTextFromWx(AttributeTextToWx(text, attr), edit);
}

void CAttributesPane::OnSize(wxSizeEvent& event) {
    LayoutPanes();
    event.Skip();
}

void CAttributesPane::LayoutPanes() {
    const wxSize size = GetClientSize();
    const std::vector<PaneRect> rects = panes_.LayoutPanes(size.x, size.y);
    for (int i = 0; i < 4; ++i) {
        const PaneRect& r = rects[i];
        if (panes_.IsShown(i) && r.height > 0) edits_[i]->SetSize(r.x, r.y, r.width, r.height);
    }
    const PaneRect s = panes_.StatusRect(size.x, size.y);
    status_->SetSize(s.x, s.y, s.width, s.height);
    FitFonts();
}

void CAttributesPane::FitFonts() {
    const wxSize size = GetClientSize();
    const std::vector<PaneRect> rects = panes_.LayoutPanes(size.x, size.y);
    // The height of the first shown pane decides, as the panes are equal.
    int h = 0;
    for (int i = 0; i < 4 && h == 0; ++i)
        if (panes_.IsShown(i)) h = rects[i].height;
    for (int i = 0; i < 4; ++i) {
        wxFont font = MakeFont(fonts_[i]);
        const int mode = panes_.GetTextSizeMode(i);
        if (h > 0 && mode >= 0 && mode <= 3) {
            const wxString text = AttributeTextToWx(edits_[i]->GetText(), edits_[i]->GetCodePage());
            const int width = std::max(10, rects[i].width - 12);
            auto lines = [&](int px) {
                wxFont f = font;
                f.SetPixelSize(wxSize(0, px));
                wxClientDC dc(edits_[i]);
                dc.SetFont(f);
                int n = 0;
                wxStringTokenizer tk(text, "\n", wxTOKEN_RET_EMPTY_ALL);
                while (tk.HasMoreTokens()) {
                    const int w = dc.GetTextExtent(tk.GetNextToken()).x;
                    n += std::max(1, (w + width - 1) / width);
                }
                return std::max(1, n);
            };
            const int px = FitTextHeight(mode, h, lines);
            if (px > 0) font.SetPixelSize(wxSize(0, px));
        }
        // A new font makes the edit's typing anew: only when it changed.
        if (font.GetNativeFontInfoDesc() != edits_[i]->GetFont().GetNativeFontInfoDesc()) edits_[i]->SetFont(font);
    }
}
