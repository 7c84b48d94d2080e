#include "training/gui/TrainingPanes.h"

#include "input/gui/StrategyEdit.h"

#include <algorithm>


#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "colormodes/ColorMode.h"
#include "lang/AttributeText.h"
#include "lang/TextFit.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/Services.h"
#include "platform/WindowHider.h"
#include "platform/gui/WxHideable.h"
#include "platform/Ui.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/TrainingArt.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"

wxColour ColourOf(uint32_t bgr) { return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// ---------------------------------------------------------------------------
// CLocalStackPane

namespace {
// The radio buttons share the list's width in thirds, often less than their
// labels need: their labels end in an ellipsis where the text does not fit,
// and a button is never laid out in less than the toolkit's least size for
// it (the toolkit refuses that and says so on standard error).
void EllipsizeLabel(wxWindow* button) {
#ifdef __WXGTK__
    using GetChild = void* (*)(void*);
    using LabelType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using SetEllipsize = void (*)(void*, int);
    static auto child = FindToolkitFunction<GetChild>("gtk_bin_get_child");
    static auto labelType = FindToolkitFunction<LabelType>("gtk_label_get_type");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    static auto ellipsize = FindToolkitFunction<SetEllipsize>("gtk_label_set_ellipsize");
    if (!child || !labelType || !isA || !ellipsize || !button->GetHandle()) return;
    constexpr int kEllipsizeEnd = 3;  // PANGO_ELLIPSIZE_END
    void* label = child(button->GetHandle());
    if (label && isA(label, labelType())) ellipsize(label, kEllipsizeEnd);
#else
    (void)button;
#endif
}

wxSize ToolkitLeastSize(wxWindow* control) {
#ifdef __WXGTK__
    using Preferred = void (*)(void*, int*, int*);
    static auto width = FindToolkitFunction<Preferred>("gtk_widget_get_preferred_width");
    static auto height = FindToolkitFunction<Preferred>("gtk_widget_get_preferred_height");
    int w = 0, h = 0, natural = 0;
    if (width && height && control->GetHandle()) {
        width(control->GetHandle(), &w, &natural);
        height(control->GetHandle(), &h, &natural);
    }
    return wxSize(w, h);
#else
    (void)control;
    return wxSize();
#endif
}
}  // namespace

int LeastListFontHeight() {
    static const int px = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPixelSize().y;
    return px;
}

CLocalStackPane::CLocalStackPane(wxWindow* parent) : wxPanel(parent) {
    list_ = new CColorListBox(this, kListId);
    list_->CenterText();
    // A Tab stop: the list shows the keys with a frame around its current
    // row (Learn's local stack, Match's two columns).
    list_->ShowFocusFrame();
    // The list scrolls with every action of a long local stack.
    list_->UseClassicScrollBar();
    font_ = list_->GetFont();
    for (int i = 0; i < 3; ++i) {
        radios_[i] = new wxRadioButton(this, kFirstRadioId + i, "Radio1", wxDefaultPosition, wxDefaultSize,
                                       i == 0 ? wxRB_GROUP : 0);
        EllipsizeLabel(radios_[i]);
    }
    Bind(wxEVT_SIZE, &CLocalStackPane::OnSize, this);
    // A list made smaller (a window restored from maximized) or drawn in
    // another font height keeps the current slot in view, once it has its
    // new size and rows.
    list_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        CallAfter([this] { ShowSelection(); });
    });
}

void CLocalStackPane::ShowSelection() {
    const int selection = list_->GetSelection();
    if (selection == wxNOT_FOUND || list_->IsRowVisible(size_t(selection))) return;
    const int row = list_->GetItemRect(size_t(selection)).height;
    const int rows = row > 0 ? std::max(1, list_->GetClientSize().y / row) : 1;
    // The slot as the last whole row when it lies below the rows shown, as
    // the first when above.
    if (size_t(selection) < list_->GetVisibleRowsBegin())
        list_->ScrollToRow(size_t(selection));
    else
        list_->ScrollToRow(size_t(std::max(0, selection - rows + 1)));
}

wxSize CLocalStackPane::DoGetBestSize() const {
    // The pane takes the size its window gives it; the extent its children
    // had at an earlier, larger size is no least size (a maximized window
    // restored would keep it).
    return wxSize(kRadioStrip, radiosShown_ ? 2 * kRadioStrip : kRadioStrip);
}

bool CLocalStackPane::Enable(bool enable) {
    const bool changed = wxPanel::Enable(enable);
    list_->Enable(enable);
    for (auto* r : radios_) r->Enable(enable);
    return changed;
}

void CLocalStackPane::ShowRadioButtons(bool show) {
    radiosShown_ = show;
    for (auto* r : radios_) r->Show(show);
    InvalidateBestSize();
    LayoutChildren();
    Refresh();
}

void CLocalStackPane::SetListFont(const wxFont& font, const FontSpec& language) {
    if (font == font_ && language == language_) return;
    font_ = font;
    language_ = language;
    fitted_ = kNotFitted;
    list_->SetItemFont(font, language);
    FitItemHeight();
}

void CLocalStackPane::SetFitItemHeight(bool fit) {
    if (fit == fit_) return;
    fit_ = fit;
    if (fit) {
        FitItemHeight();
    } else if (fitted_ != kNotFitted) {
        // Back to the attribute's own size.
        fitted_ = kNotFitted;
        list_->SetItemFont(font_, language_);
    }
}

void CLocalStackPane::FitItemHeight(int w, int h) {
    if (!fit_) return;
    if (h == 0) {
        const wxSize size = list_->GetSize();
        w = size.x;
        h = size.y;
    }
    // An empty list keeps its font. Rows are never drawn smaller than the
    // desktop's own text: where they would be, the list takes the size of
    // the default GUI font (0) and scrolls.
    if (list_->GetItemCount() == 0) return;
    int px = FitListItemHeight(w, h, int(list_->GetItemCount()));
    if (px < LeastListFontHeight()) px = 0;
    if (px == fitted_) return;
    fitted_ = px;
    list_->SetFontHeight(px);
    CallAfter([this] { ShowSelection(); });
}

void CLocalStackPane::SetItems(const std::vector<Item>& items, int selection) {
    bool same = items.size() == list_->GetItemCount();
    for (size_t i = 0; same && i < items.size(); ++i)
        same = list_->GetString(int(i)) == items[i].text &&
               list_->GetItemColor(int(i)) == (items[i].presented ? kPresentedItemColor : 0);
    if (!same) {
        // Rebuilt while hidden, so that the list does not flicker.
        const bool focused = list_->HasFocus();
        {
            CWindowHider hide(HideableOf(list_));
            std::vector<std::string> texts;
            texts.reserve(items.size());
            for (const Item& it : items) texts.push_back(it.text);
            list_->Set(texts);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].presented) list_->SetItemColor(int(i), kPresentedItemColor);
            FitItemHeight();
        }
        if (focused && list_->IsEnabled()) list_->SetFocus();
    }
    const int want = selection >= 0 && selection < int(items.size()) ? selection : wxNOT_FOUND;
    if (list_->GetSelection() != want) list_->SetSelection(want);
}

std::vector<std::string> CLocalStackPane::GetTexts() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < list_->GetItemCount(); ++i) out.push_back(list_->GetString(int(i)));
    return out;
}

void CLocalStackPane::OnSize(wxSizeEvent& event) {
    LayoutChildren();
    event.Skip();
}

void CLocalStackPane::LayoutChildren() {
    const wxSize size = GetClientSize();
    const int strip = radiosShown_ ? kRadioStrip : 0;
    const int listHeight = std::max(0, size.y - strip);
    FitItemHeight(size.x, listHeight);
    list_->SetSize(0, 0, size.x, listHeight);
    list_->Refresh();
    if (radiosShown_) {
        const int third = size.x / 3;
        const int widths[3] = {third, third, size.x - 2 * third};
        for (int i = 0; i < 3; ++i) {
            const wxSize least = ToolkitLeastSize(radios_[i]);
            radios_[i]->SetSize(i * third, size.y - kRadioStrip, std::max(widths[i], least.x),
                                std::max(kRadioStrip, least.y));
        }
    }
}

// ---------------------------------------------------------------------------
// CButtonsPane

CButtonsPane::CButtonsPane(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                       wxBORDER_SIMPLE | wxTAB_TRAVERSAL) {
    for (int i = 0; i < kButtons; ++i) {
        buttons_[i] = new CNavigationButton(this, kControlIds[i], wxDefaultPosition);
        buttons_[i]->SetTransparentColor(ArrowFaceKey());
        buttons_[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnArrowButton(i, GetUi().IsCtrlDown()); });
        // The idle update: the test of the modifier held at that moment.
        buttons_[i]->Bind(wxEVT_UPDATE_UI, [this, i](wxUpdateUIEvent&) { UpdateArrowButton(i, GetUi().IsCtrlDown()); });
    }
    ctrlLabel_ = new wxStaticText(this, kCtrlLabelId, "Ctrl");
    ctrlLabel_->Hide();
    // Painted in the colour the buttons clear their transparent parts with.
    SetBackgroundColour(GetBackgroundColour());
    SetArrowLayout(true);
    Bind(wxEVT_SIZE, &CButtonsPane::OnSize, this);
}

void CButtonsPane::SetButtonAction(int button, std::function<void()> action, std::function<bool()> enabled,
                                   const wxString& tooltip, int which) {
    if (button < 0 || button >= kButtons || (which != Plain && which != WithCtrl)) return;
    Action& a = actions_[button][which];
    a.callback = std::move(action);
    a.test = std::move(enabled);
    a.tooltip = tooltip;
    if (which == Plain) buttons_[button]->SetToolTip(tooltip);
}

bool CButtonsPane::SetArrowLayout(bool withDown) {
    withDown_ = withDown;
    buttons_[Down]->Show(withDown);
    auto faces = [](CNavigationButton* b, const std::string& stem, const char* suffix) {
        const std::string s = suffix;
        const bool ok = b->LoadBitmaps(stem + "U" + s, stem + "D" + s, stem + "F" + s, stem + "X" + s);
        b->SizeToBitmap();
        return ok;
    };
    bool ok = faces(buttons_[PutRight], "IDB_ARR_R", "");
    ok = faces(buttons_[PutLeft], "IDB_ARR_L", "") && ok;
    const char* large = withDown ? "" : "_B";
    ok = faces(buttons_[PutBack], "IDB_ARR_U", large) && ok;
    ok = faces(buttons_[More], "IDB_ARR_C", large) && ok;
    if (withDown) ok = faces(buttons_[Down], "IDB_ARR_D", "") && ok;
    groupHeight_ = buttons_[PutBack]->GetSize().y + buttons_[More]->GetSize().y +
                   (withDown ? buttons_[Down]->GetSize().y : 0);
    CNavigationButton* down = withDown ? buttons_[Down] : nullptr;
    for (CNavigationButton* b : buttons_) b->SetNeighbours(buttons_[PutLeft], buttons_[PutRight], buttons_[PutBack], down, buttons_[More]);
    LayoutButtons();
    return ok;
}

void CButtonsPane::UpdateButtons(bool paneEnabled) { UpdateButtons(paneEnabled, GetUi().IsCtrlDown()); }

void CButtonsPane::UpdateButtons(bool paneEnabled, bool ctrl) {
    paneEnabled_ = paneEnabled;
    for (int i = 0; i < kButtons; ++i) UpdateArrowButton(i, ctrl);
}

void CButtonsPane::UpdateArrowButton(int button, bool ctrl) {
    const Action& a = actions_[button][ctrl ? WithCtrl : Plain];
    // A modifier without a test counts as passing, with or without an action.
    const bool on = paneEnabled_ && (!a.test || a.test());
    CNavigationButton* b = buttons_[button];
    const bool hadFocus = b->HasFocus();
    if (b->IsEnabled() != on) {
        b->Enable(on);
        // A disabled button loses the focus; the keys must keep working.
        if (!on && hadFocus) FocusMore();
    }
    if (!a.tooltip.empty()) {
        wxToolTip* tip = b->GetToolTip();
        if (!tip || tip->GetTip() != a.tooltip) b->SetToolTip(a.tooltip);
    }
    if (ctrlLabel_->IsShown()) ctrlLabel_->Hide();
}

void CButtonsPane::OnArrowButton(int button, bool ctrl) {
    if (button < 0 || button >= kButtons) return;
    // Copied: the action may set the pane's actions again.
    const std::function<void()> action = actions_[button][ctrl ? WithCtrl : Plain].callback;
    if (action) action();
    FocusMore();
}

void CButtonsPane::Press(int button) {
    if (button < 0 || button >= kButtons) return;
    if (!buttons_[button]->IsShown() || !buttons_[button]->IsEnabled()) return;
    const Action& a = actions_[button][Plain];
    if (a.test && !a.test()) return;
    OnArrowButton(button, false);
}

void CButtonsPane::FocusMore() {
    // The window may have been shown behind another program's window.
    if (wxWindow* b = MoreTarget(); b && !b->HasFocus()) focus::TakeKeys(b);
}

wxWindow* CButtonsPane::MoreTarget() const {
    if (!paneEnabled_) return nullptr;
    for (int b : {More, PutBack, PutRight, PutLeft, Down})
        if (buttons_[b]->IsShown() && buttons_[b]->IsEnabled()) return buttons_[b];
    return nullptr;
}

int CButtonsPane::ButtonForKey(int keyCode) const {
    const CNavigationButton* target = buttons_[More]->NeighbourForKey(keyCode);
    for (int i = 0; i < kButtons; ++i)
        if (buttons_[i] == target) return i;
    return -1;
}

void CButtonsPane::OnSize(wxSizeEvent& event) {
    LayoutButtons();
    event.Skip();
}

void CButtonsPane::LayoutButtons() {
    const wxSize size = GetClientSize();
    // The group is centred vertically; put left and put right stand beside
    // "more" with their bottoms on the group's bottom line.
    const int y0 = size.y - (size.y - groupHeight_) / 2;
    const int cx = size.x / 2;
    int bottom = y0;
    auto centred = [&](CNavigationButton* b) {
        const wxSize s = b->GetSize();
        b->Move(cx - s.x / 2, bottom - s.y);
        bottom -= s.y;
    };
    if (withDown_) centred(buttons_[Down]);
    centred(buttons_[More]);
    centred(buttons_[PutBack]);
    const wxRect more = buttons_[More]->GetRect();
    buttons_[PutRight]->Move(more.GetRight() + 1, y0 - buttons_[PutRight]->GetSize().y);
    buttons_[PutLeft]->Move(more.GetLeft() - buttons_[PutLeft]->GetSize().x, y0 - buttons_[PutLeft]->GetSize().y);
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

namespace {
// A multiline text control on GTK lives in a scrolled window, whose policy
// decides the vertical scroll bar; wx has no call for it after creation.
// Looked up at run time, so nothing here links against GTK itself.
void ShowVerticalScrollBar(wxTextCtrl* edit, bool show, int height = -1) {
#ifdef __WXGTK__
    using SetPolicy = void (*)(void*, int, int);
    using GetPolicy = void (*)(void*, int*, int*);
    using GetBar = void* (*)(void*);
    using PreferredHeight = void (*)(void*, int*, int*);
    static auto set = FindToolkitFunction<SetPolicy>("gtk_scrolled_window_set_policy");
    static auto get = FindToolkitFunction<GetPolicy>("gtk_scrolled_window_get_policy");
    static auto bar = FindToolkitFunction<GetBar>("gtk_scrolled_window_get_vscrollbar");
    static auto preferred = FindToolkitFunction<PreferredHeight>("gtk_widget_get_preferred_height");
    void* widget = edit->GetHandle();
    if (!set || !get || !widget) return;
    constexpr int kAlways = 0, kNever = 2, kExternal = 3;
    int horizontal = kNever, vertical = kNever;
    get(widget, &horizontal, &vertical);
    int wanted = show ? kAlways : kNever;
    // A pane lower than the bar's own least height shows no bar (the toolkit
    // refuses to lay a bar out in less); its text still scrolls.
    if (show && height >= 0 && bar && preferred)
        if (void* scrollBar = bar(widget)) {
            int least = 0, natural = 0;
            preferred(scrollBar, &least, &natural);
            if (height < least) wanted = kExternal;
        }
    if (vertical != wanted) set(widget, horizontal, wanted);
#else
    (void)edit;
    (void)show;
    (void)height;
#endif
}
}  // namespace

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
    // The windows give the fonts again at every action: a field that has its
    // font (at the size fitted to its text) keeps it, as a new font makes the
    // toolkit lay the whole text out again, and fitting gives it the same
    // size.
    for (int i = 0; i < 4; ++i) {
        fonts_[i] = fonts[i];
        if (!edits_[i]->TypesAs(fonts_[i])) edits_[i]->SetFont(fonts_[i]);
    }
    FitFonts();
}

void CAttributesPane::ShowPanes(const CAttributePanes& panes) {
    panes_ = panes;
    updating_ = true;
    for (int i = 0; i < 4; ++i) {
        edits_[i]->Show(panes.IsShown(i));
        // A field is given a text only when it shows another: each text
        // given makes the toolkit lay all of it out again. The field's own
        // form of a text (its line breaks) counts as the same text.
        const std::string text = ToEditText(i, panes.GetText(i));
        const std::string now = edits_[i]->GetText();
        if (now == text || (text == given_[i] && now == held_[i])) continue;
        edits_[i]->SetText(text);
        given_[i] = text;
        held_[i] = edits_[i]->GetText();
    }
    updating_ = false;
    status_->SetStatus(panes.GetStatusColor(), wxString::From8BitData(panes.GetStatusText().c_str()));
    UpdateScrollBars();
    LayoutPanes();
}

void CAttributesPane::CommitPendingTyping() {
    for (auto* e : edits_) e->CommitPendingTyping();
}

void CAttributesPane::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    for (auto* e : edits_) e->SetReadOnly(readOnly);
    UpdateScrollBars();
}

void CAttributesPane::UpdateScrollBars() {
    // A native field gets its bar by the rule; the field the program draws
    // itself shows its bar whenever the text runs past it.
    for (int i = 0; i < 4; ++i) {
        const bool show = !readOnly_ || panes_.GetTextSizeMode(i) != textsize::kFitWhole;
        if (show == scrollBars_[i]) continue;
        scrollBars_[i] = show;
        if (wxTextCtrl* native = edits_[i]->GetNativeControl())
            ShowVerticalScrollBar(native, show, edits_[i]->GetSize().y);
    }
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

int CAttributesPane::FindUnstorableText(const std::string languages[4], std::string& message) const {
    for (int i = 0; i < 4; ++i) {
        if (!edits_[i]->IsShown()) continue;
        message = edits_[i]->RefusalOfShownText(AttributeCodePageOfFont(fonts_[i]), languages[i]);
        if (!message.empty()) return i;
    }
    message.clear();
    return -1;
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
        if (panes_.IsShown(i) && r.height > 0) {
            edits_[i]->SetSize(r.x, r.y, r.width, r.height);
            if (wxTextCtrl* native = edits_[i]->GetNativeControl())
                ShowVerticalScrollBar(native, scrollBars_[i], r.height);
        }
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
            // The text's lines (split at line feeds), measured at each height
            // only as far as needed to see whether they fit.
            std::vector<size_t> starts, lengths;
            for (size_t start = 0;;) {
                const size_t end = text.find('\n', start);
                starts.push_back(start);
                lengths.push_back((end == wxString::npos ? text.length() : end) - start);
                if (end == wxString::npos) break;
                start = end + 1;
            }
            wxClientDC dc(edits_[i]);
            auto lines = [&](int px, int most) {
                wxFont f = font;
                f.SetPixelSize(wxSize(0, px));
                dc.SetFont(f);
                return CountWrappedLines(lengths, width, most, [&](size_t line, size_t chars) {
                    return dc.GetTextExtent(text.Mid(starts[line], chars)).x;
                });
            };
            const int px = FitTextHeight(mode, h, lines);
            if (px > 0) font.SetPixelSize(wxSize(0, px));
        }
        // A new font makes the edit's typing anew: only when it changed.
        if (font.GetNativeFontInfoDesc() != edits_[i]->GetFont().GetNativeFontInfoDesc()) edits_[i]->SetFont(font);
    }
}
