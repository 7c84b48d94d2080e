#include "widgets/SmallControls.h"

#include <algorithm>
#include <memory>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "lang/gui/TextRenderer.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

namespace {
// Controls and their parent measured in the parent's client coordinates.
ModelRect ControlRect(wxWindow* c) {
    const wxRect r = c->GetRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}
ModelRect ParentRect(wxWindow* p) {
    const wxSize s = p->GetClientSize();
    return {0, 0, s.x, s.y};
}
uint32_t ColourRefOf(const wxColour& c) { return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16; }
wxColour ColourOf(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

// ---- CDialogResizer

void CDialogResizer::AddControl(int id, int flags) {
    if (!parent_) return;
    wxWindow* c = parent_->FindWindow(id);
    if (!c) return;
    anchors_.Add(id, ControlRect(c), ParentRect(parent_), flags);
}

void CDialogResizer::Relayout() {
    if (!parent_) return;
    for (const auto& [id, anchor] : anchors_.Anchors()) {
        wxWindow* c = parent_->FindWindow(id);
        if (!c) return;
        const ModelRect r = ctlrules::ApplyAnchor(anchor, ControlRect(c), ParentRect(parent_));
        c->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
        c->Refresh();
    }
}

// ---- CTransparentBitmap and CPictureStatic

void CTransparentBitmap::Draw(wxDC& dc, int x, int y, const wxColour& transparent) const {
    if (!bitmap_.IsOk()) return;
    wxBitmap masked = bitmap_;
    masked.SetMask(new wxMask(bitmap_, transparent));
    dc.DrawBitmap(masked, x, y, true);
}

CPictureStatic::CPictureStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    // The toolkit heard the window's default while it was made.
    SetCanFocus(false);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!bitmap_) return;
        const wxSize client = GetClientSize();
        const int dx = client.x - bitmap_->GetWidth(), dy = client.y - bitmap_->GetHeight();
        bitmap_->Draw(dc, dx / 2, dy / 2, key_);
    });
}

// ---- CColorListBox

CColorListBox::CColorListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxVListBox(parent, id, pos, size, style), language_(GetLanguageTools()->GetGeneralFont()) {
    renderer_ = CreateTextRenderer(&language_, mode_);
    TakeSystemColours();
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        TakeSystemColours();
        RefreshAll();
        e.Skip();
    });
}

void CColorListBox::TakeSystemColours() {
    const wxVisualAttributes list = GetClassDefaultAttributes();
    colours_.window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    colours_.text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    colours_.highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    colours_.highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    colours_.grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // Colours of its own: every paint asks the window for them, and a window
    // without them asks the toolkit's list for its defaults.
    SetOwnForegroundColour(list.colFg.IsOk() ? list.colFg : colours_.text);
    SetOwnBackgroundColour(list.colBg.IsOk() ? list.colBg : colours_.window);
}

void CColorListBox::UseClassicScrollBar() {
#ifdef __WXGTK__
    static auto set = FindToolkitFunction<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    if (set && GetHandle()) set(GetHandle(), 0);
#endif
}

CColorListBox::~CColorListBox() = default;

void CColorListBox::ResetContent() {
    items_.clear();
    SetItemCount(0);
    Refresh();
}

int CColorListBox::AddString(const std::string& text) {
    items_.push_back({text, 0});
    SetItemCount(items_.size());
    Refresh();
    return int(items_.size()) - 1;
}

int CColorListBox::InsertString(int index, const std::string& text) {
    if (index < 0 || size_t(index) > items_.size()) index = int(items_.size());
    items_.insert(items_.begin() + index, {text, 0});
    SetItemCount(items_.size());
    Refresh();
    return index;
}

void CColorListBox::Set(const std::vector<std::string>& texts) {
    items_.clear();
    for (const std::string& t : texts) items_.push_back({t, 0});
    if (HasMultipleSelection())
        DeselectAll();
    else
        SetSelection(wxNOT_FOUND);
    SetItemCount(items_.size());
    Refresh();
}

int CColorListBox::FindString(const std::string& text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text == text) return int(i);
    return wxNOT_FOUND;
}

int CColorListBox::GetSelections(wxArrayInt& selections) const {
    selections.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (IsSelected(i)) selections.push_back(int(i));
    return int(selections.size());
}

void CColorListBox::SetItemColor(int index, uint32_t colour) {
    if (index < 0 || size_t(index) >= items_.size()) return;
    items_[size_t(index)].colour = colour;
    RefreshRow(size_t(index));
}

uint32_t CColorListBox::GetItemColor(int index) const {
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)].colour : 0;
}

void CColorListBox::SetSelectionColor(uint32_t colour) {
    if (colour == selection_) return;
    selection_ = colour;
    if (HasMultipleSelection())
        RefreshAll();
    else if (GetSelection() != wxNOT_FOUND)
        RefreshRow(size_t(GetSelection()));
}

void CColorListBox::SetItemFont(const wxFont& font, const FontSpec& language, int mode) {
    baseFont_ = font;
    language_ = language;
    mode_ = mode;
    ApplyFont(font);
}

void CColorListBox::ApplyFont(const wxFont& font) {
    SetFont(font);
    renderer_ = CreateTextRenderer(&language_, mode_);
    // Every item takes the height of the new font.
    SetItemCount(items_.size());
    RefreshAll();
}

void CColorListBox::SetFontHeight(int pixelHeight) {
    // Always from the font the list was given: a font once made a pixel or
    // two high (a list laid out before its window has its size) does not
    // grow back.
    wxFont f = baseFont_.IsOk() ? baseFont_ : GetFont();
    if (pixelHeight > 0)
        f.SetPixelSize(wxSize(0, pixelHeight));
    else
        f.SetPointSize(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
    ApplyFont(f);
}

bool CColorListBox::SetFont(const wxFont& font) {
    rowHeight_ = 0;
    return wxVListBox::SetFont(font);
}

wxColour CColorListBox::GetItemTextColour(size_t n) const {
    const uint32_t c = ctlrules::ListItemTextColor(items_[n].colour, IsSelected(n), !IsEnabled(),
                                                   ColourRefOf(colours_.text), ColourRefOf(colours_.highlightText),
                                                   ColourRefOf(colours_.grey));
    return ColourOf(c);
}

wxCoord CColorListBox::OnMeasureItem(size_t) const {
    if (rowHeight_ <= 0) rowHeight_ = MeasureRowHeight();
    return rowHeight_;
}

wxCoord CColorListBox::MeasureRowHeight() const {
    wxClientDC dc(const_cast<CColorListBox*>(this));
    dc.SetFont(GetFont());
    return dc.GetCharHeight() + GetExtraItemHeight();
}

void CColorListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
    const wxColour back = IsSelected(n) ? (selection_ ? ColourOf(selection_) : colours_.highlight) : colours_.window;
    dc.SetBrush(wxBrush(back));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    if (!focusFrame_ || !HasFocus()) return;
    bool anyCurrent = false;
    for (size_t i = 0; i < GetItemCount() && !anyCurrent; ++i) anyCurrent = IsCurrent(i);
    if (anyCurrent ? !IsCurrent(n) : n != GetVisibleRowsBegin()) return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(IsSelected(n) ? colours_.highlightText : colours_.text, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(wxRect(rect).Deflate(1));
}

void CColorListBox::ShowFocusFrame() {
    if (focusFrame_) return;
    focusFrame_ = true;
    auto repaint = [this](wxFocusEvent& e) {
        RefreshAll();
        if (GetItemCount() == 0) Refresh();
        e.Skip();
    };
    Bind(wxEVT_SET_FOCUS, repaint);
    Bind(wxEVT_KILL_FOCUS, repaint);
    // An empty list has no row to frame: while it has the keys a dotted
    // frame runs inside its edge (Learn's local stack before its first
    // entry, Match's columns once every pair is matched).
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        if (GetItemCount() > 0) return e.Skip();
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        if (!HasFocus()) return;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(colours_.text, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(wxRect(GetClientSize()).Deflate(2));
    });
}

void CColorListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= items_.size()) return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetItemTextColour(n));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxRect r = rect;
    // One line an item, cut with "\u2026" at the item's width: only what
    // shows is measured, and no line runs into the next item.
    const std::string line = FitOneLine(dc, *renderer_, items_[n].text, r.width);
    wxDCClipper clip(dc, rect);
    renderer_->DrawText(dc, r, line, (centre_ ? dt::kCenter | dt::kVCenter : 0) | dt::kEndEllipsis | dt::kSingleLine);
}

// ---- CHoverTipDlg

CHoverTipDlg::CHoverTipDlg(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "Entry Details", wxDefaultPosition, wxSize(200, 100),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_SIMPLE) {
    MarkAsTipWindow(*this);
    // The desktop's tip colour may be partly transparent; the texts paint
    // their ground solid, so the whole tip takes it as shown over white.
    const wxColour tip = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    const auto overWhite = [&tip](unsigned char c) { return (unsigned char)((c * tip.Alpha() + 255 * (255 - tip.Alpha())) / 255); };
    SetBackgroundColour(wxColour(overWhite(tip.Red()), overWhite(tip.Green()), overWhite(tip.Blue())));
    for (int i = 0; i < 4; ++i) {
        slots_[size_t(i)] = new CStrategyStatic(this, 10068 + i);
        // The translation's and the comment's pieces are lines of their own,
        // in every language.
        slots_[size_t(i)]->SetMultiLine(true);
        // A long text wraps at blanks within the tip's widest text.
        slots_[size_t(i)]->SetWrapWidth(kWidestText - 4);
        // Only what the slot's height shows is measured (an entry may hold a
        // million characters).
        slots_[size_t(i)]->SetMostHeight(kTallestText);
        slots_[size_t(i)]->SetBackgroundColour(GetBackgroundColour());
        slots_[size_t(i)]->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    }
    Bind(wxEVT_PAINT, &CHoverTipDlg::OnPaint, this);
}

namespace {
wxFont CaptionFont(const wxWindow& tip) {
    wxFont font = tip.GetFont();
    font.MakeBold();
    return font;
}
}  // namespace

int CHoverTipDlg::CaptionHeight() const {
    int w = 0, h = 0;
    const wxFont font = CaptionFont(*this);
    GetTextExtent(GetTitle(), &w, &h, nullptr, nullptr, &font);
    return h + 6;
}

int CHoverTipDlg::CaptionWidth() const {
    int w = 0, h = 0;
    const wxFont font = CaptionFont(*this);
    GetTextExtent(GetTitle(), &w, &h, nullptr, nullptr, &font);
    return w + 10;
}

void CHoverTipDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect caption(0, 0, GetClientSize().x, CaptionHeight());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION)));
    dc.DrawRectangle(caption);
    dc.SetFont(CaptionFont(*this));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    dc.DrawLabel(GetTitle(), caption.Deflate(5, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

void CHoverTipDlg::SetAttributeFont(int slot, const wxFont& font, int codePage, bool shiftJis) {
    if (slot < 0 || slot > 3) return;
    wxFont f = font;
    const int h = font.GetPixelSize().y > 0 ? font.GetPixelSize().y : font.GetPointSize();
    if (slot == 0) f.MakeBold();
    if (slot == 0 || slot == 3) {
        if (font.GetPixelSize().y > 0)
            f.SetPixelSize(wxSize(0, std::max(1, ctlrules::TipFontHeight(slot, h))));
        else
            f.SetPointSize(std::max(1, ctlrules::TipFontHeight(slot, h)));
    }
    slots_[size_t(slot)]->SetFont(f);
    codePages_[size_t(slot)] = codePage;
    shiftJis_[size_t(slot)] = shiftJis;
}

void CHoverTipDlg::SetAttributeText(int slot, const std::string& text) {
    if (slot < 0 || slot > 3) return;
    slots_[size_t(slot)]->SetText(ctlrules::TipText(slot, text, shiftJis_[size_t(slot)]), codePages_[size_t(slot)]);
}

void CHoverTipDlg::FitToTexts() {
    int y = CaptionHeight() + 5, widest = 0;
    for (CStrategyStatic* s : slots_) {
        const wxSize best = s->GetLabel().empty() ? wxSize(0, 0) : s->GetBestSize();
        const wxSize size(std::min(best.x, kWidestText), std::min(best.y, kTallestText));
        if (size.y != 0) {
            s->SetSize(5, y, size.x, size.y);
            s->Show();
            y += size.y + 5;
            widest = std::max(widest, size.x);
        } else {
            s->Hide();
        }
    }
    // At least as wide as its caption.
    SetClientSize(std::max(widest + 10, CaptionWidth()), y);
    Refresh();
}

bool CHoverTipDlg::ShowTexts(const std::array<std::string, 4>& texts, const wxPoint& pointer, int rightLimit) {
    if (std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); })) {
        if (IsShown()) Hide();
        return false;
    }
    for (int i = 0; i < 4; ++i) SetAttributeText(i, texts[size_t(i)]);
    FitToTexts();
    const wxPoint at(std::min(pointer.x, rightLimit), pointer.y + 16);
    Move(at);
    ShowWithoutActivating();
    // The toolkit keeps the place and size a hidden window had when it was
    // shown before, and may keep a size request of a showing it gave up: the
    // shown window is given its size and place again, as requests of its own.
    wxSize client(CaptionWidth(), CaptionHeight() + 5);
    for (CStrategyStatic* s : slots_)
        if (s->IsShown()) client = wxSize(std::max(client.x, s->GetRect().GetRight() + 1 + 5), s->GetRect().GetBottom() + 1 + 5);
    using SizeCall = void (*)(void*, int, int);
    static const auto request = FindToolkitFunction<SizeCall>("gtk_widget_set_size_request");
    static const auto resize = FindToolkitFunction<SizeCall>("gtk_window_resize");
    static const auto move = FindToolkitFunction<SizeCall>("gtk_window_move");
    if (void* window = GetHandle(); window && request && resize && move) {
        request(window, client.x, client.y);
        resize(window, client.x, client.y);
        move(window, at.x, at.y);
    }
    return true;
}

void AttachHoverTip(wxWindow* cells, CHoverTipDlg* tip, wxTimer* timer, std::function<long(const wxPoint&)> rowAt,
                    std::function<void(const wxPoint&)> showAt, std::function<void()> hide) {
    // The tip shows only over the cells of the window the user works in: not
    // after the pointer went to a menu, nor over a window that came to the
    // front meanwhile (the tip stays on top of every window).
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(cells));
    auto shownRow = std::make_shared<long>(-1);
    timer->Bind(wxEVT_TIMER, [cells, top, rowAt, showAt, shownRow](wxTimerEvent&) {
        if (top && !top->IsActive()) return;
        const wxPoint at = cells->ScreenToClient(wxGetMousePosition());
        if (!wxRect(cells->GetClientSize()).Contains(at)) return;
        *shownRow = rowAt(at);
        showAt(at);
    });
    cells->Bind(wxEVT_RIGHT_DOWN, [timer, hide](wxMouseEvent& e) {
        e.Skip();
        timer->Stop();
        hide();
    });
    // The window may outlive the cells, their timer and their tip (a wizard
    // page): the handler acts only while the cells exist.
    if (top && top != cells)
        top->Bind(wxEVT_ACTIVATE, [cells = wxWeakRef<wxWindow>(cells), timer, hide](wxActivateEvent& e) {
            e.Skip();
            if (e.GetActive() || !cells) return;
            timer->Stop();
            hide();
        });
    cells->Bind(wxEVT_MOTION, [cells, tip, timer, rowAt, hide, shownRow](wxMouseEvent& e) {
        e.Skip();
        // The tip stays while the pointer is near the place it was shown for
        // and on the row it shows.
        if (tip->IsShown()) {
            wxRect around = tip->GetScreenRect();
            around.y -= 32;
            around.height += 32;
            if (!around.Contains(cells->ClientToScreen(e.GetPosition()) + wxPoint(0, 16)) ||
                rowAt(e.GetPosition()) != *shownRow)
                hide();
        }
        if (!tip->IsShown()) timer->StartOnce(600);
    });
    // The pointer comes back to the cells, also from the tip it rested on
    // (which then hid): it rests there again without moving.
    cells->Bind(wxEVT_ENTER_WINDOW, [tip, timer](wxMouseEvent& e) {
        e.Skip();
        if (!tip->IsShown()) timer->StartOnce(600);
    });
    cells->Bind(wxEVT_LEAVE_WINDOW, [timer, hide](wxMouseEvent& e) {
        e.Skip();
        timer->Stop();
        hide();
    });
}
