#include "input/gui/StrategyEdit.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

#include <wx/app.h>
#include <wx/caret.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/recguard.h>
#include <wx/scrolbar.h>

#include "commands/CommandTable.h"
#include "input/KanaConverter.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/TextWalk.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

namespace {
std::string StripCr(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            out += '\n';
            continue;
        }
        out += text[i];
    }
    return out;
}

// StripCr in place: every CR LF and lone CR becomes LF. A CR byte is a CR
// in every code page the fields use (no trail byte is that low).
void StripCrInPlace(std::string& text) {
    size_t to = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            text[to++] = '\n';
            continue;
        }
        text[to++] = text[i];
    }
    text.resize(to);
}

// The pending romaji over a native field: white on black, never focused.
class PendingOverlay : public wxWindow {
public:
    explicit PendingOverlay(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE) {
        SetBackgroundColour(*wxBLACK);
        SetForegroundColour(*wxWHITE);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetFont(GetFont());
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText(text_, 0, 0);
        });
        Hide();
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
    void SetText(const wxString& text) {
        text_ = text;
        Refresh();
    }
    const wxString& GetText() const { return text_; }
    // The letters are only drawn over the field: a click on them (or the
    // second click of a double click) goes to the text under them. The
    // window takes no pointer input at all (an empty input shape, given to
    // each window the toolkit makes for it once it is shown).
    void PassClicksThrough() {
#ifdef __WXGTK__
        using GetWindow = void* (*)(void*);
        using NewRegion = void* (*)();
        using FreeRegion = void (*)(void*);
        using InputShape = void (*)(void*, void*, int, int);
        static auto getWindow = FindToolkitFunction<GetWindow>("gtk_widget_get_window");
        static auto newRegion = FindToolkitFunction<NewRegion>("cairo_region_create");
        static auto freeRegion = FindToolkitFunction<FreeRegion>("cairo_region_destroy");
        static auto inputShape = FindToolkitFunction<InputShape>("gdk_window_input_shape_combine_region");
        if (!getWindow || !newRegion || !freeRegion || !inputShape || !GetHandle()) return;
        void* window = getWindow(GetHandle());
        if (!window || window == shaped_) return;
        void* none = newRegion();
        inputShape(window, none, 0, 0);
        freeRegion(none);
        shaped_ = window;
#endif
    }

private:
    wxString text_;
    void* shaped_ = nullptr;  // the toolkit's window given the empty input shape
};

wxColour FromRgb(uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
uint32_t ToRgb(const wxColour& c) { return (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue(); }

class WxDrawer : public ITextDrawer {
public:
    WxDrawer(wxDC& dc, const wxColour& text, const wxColour& selText, const wxColour& selBack)
        : dc_(dc), text_(text), selText_(selText), selBack_(selBack) {}
    void FillSelection(int x, int y, int width, int height) override {
        dc_.SetPen(*wxTRANSPARENT_PEN);
        dc_.SetBrush(wxBrush(selBack_));
        dc_.DrawRectangle(x, y, width, height);
    }
    void DrawRun(int x, int y, const std::u16string& text, bool selected) override {
        dc_.SetTextForeground(selected ? selText_ : text_);
        dc_.DrawText(WxFromU16(text), x, y);
    }

private:
    wxDC& dc_;
    wxColour text_, selText_, selBack_;
};
}  // namespace

KeyPress KeyPressFromWx(int code, bool shift, bool ctrl) {
    KeyPress k;
    k.shift = shift;
    k.ctrl = ctrl;
    switch (code) {
    case WXK_BACK: k.key = vk::kBack; break;
    case WXK_TAB: k.key = vk::kTab; break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: k.key = vk::kReturn; break;
    case WXK_CAPITAL: k.key = vk::kCapital; break;
    case WXK_SPACE: k.key = vk::kSpace; break;
    case WXK_PAGEUP: k.key = vk::kPrior; break;
    case WXK_PAGEDOWN: k.key = vk::kNext; break;
    case WXK_END: k.key = vk::kEnd; break;
    case WXK_HOME: k.key = vk::kHome; break;
    case WXK_LEFT: k.key = vk::kLeft; break;
    case WXK_UP: k.key = vk::kUp; break;
    case WXK_RIGHT: k.key = vk::kRight; break;
    case WXK_DOWN: k.key = vk::kDown; break;
    case WXK_INSERT: k.key = vk::kInsert; break;
    case WXK_DELETE: k.key = vk::kDelete; break;
    case WXK_F2: k.key = vk::kF2; break;
    case WXK_F5: k.key = vk::kF5; break;
    case WXK_F6: k.key = vk::kF6; break;
    case WXK_F7: k.key = vk::kF7; break;
    case WXK_F8: k.key = vk::kF8; break;
    case WXK_F9: k.key = vk::kF9; break;
    default:
        if (code >= 'a' && code <= 'z') code -= 32;
        if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) k.key = code;
        break;
    }
    return k;
}

// ---- measuring in the edit's font ---------------------------------------------------------

class CStrategyEdit::FontMeasurer : public ITextMeasurer {
public:
    explicit FontMeasurer(const wxFont& font) : bitmap_(1, 1), font_(font) {
        dc_.SelectObject(bitmap_);
        dc_.SetFont(font_);
        lineHeight_ = std::max(1, dc_.GetCharHeight());
    }
    void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
        widths.resize(chars.size());
        for (size_t i = 0; i < chars.size(); ++i) {
            char16_t c = chars[i];
            auto it = cache_.find(c);
            if (it == cache_.end()) {
                int w = 0;
                if (c >= 0x20 && (c < 0xD800 || c >= 0xE000)) {
                    wxCoord h = 0;
                    dc_.GetTextExtent(wxString(wxUniChar(unsigned(c))), &w, &h);
                }
                it = cache_.emplace(c, w).first;
            }
            widths[i] = it->second;
        }
    }
    int LineHeight() override { return lineHeight_; }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
    wxFont font_;
    int lineHeight_;
    std::unordered_map<char16_t, int> cache_;
};

// ---- the native control as the typing aids' text ------------------------------------------

// The typing aids change the native field's text from within its key
// handler (pinyin writes "hǎo" over "hao3", romaji writes か). While the
// toolkit handles a key, every text put into its field is taken for the
// key's typed text: each character comes back as a character event, and the
// text is dropped when one of them is handled (the pinyin field kept only an
// "o" of "hǎo"). A text the program puts in is not typed: for its time the
// field is outside the key's handling.
namespace {
class ProgramWrites {
public:
    explicit ProgramWrites(wxTextCtrl* ctrl) : ctrl_(ctrl) {
#ifdef __WXGTK__
        typed_ = ctrl_->m_imKeyEvent;
        ctrl_->m_imKeyEvent = nullptr;
#endif
    }
    ~ProgramWrites() {
#ifdef __WXGTK__
        ctrl_->m_imKeyEvent = typed_;
#endif
    }
    ProgramWrites(const ProgramWrites&) = delete;
    ProgramWrites& operator=(const ProgramWrites&) = delete;

private:
    wxTextCtrl* ctrl_;
#ifdef __WXGTK__
    GdkEventKey* typed_ = nullptr;
#endif
};
}  // namespace

class CStrategyEdit::NativeTextHost : public ITextHost {
public:
    NativeTextHost(CStrategyEdit& edit, wxTextCtrl* ctrl) : edit_(edit), ctrl_(ctrl) {}
    std::string GetText() const override { return ToCrLf(AttributeTextFromWx(ctrl_->GetValue(), edit_.GetCodePage())); }
    void SetText(const std::string& text) override {
        const bool quiet = edit_.suppressNativeText_ != 0;
        {
            wxRecursionGuard guard(edit_.suppressNativeText_);
            Replace(text);
        }
        if (!quiet) edit_.NotifyChanged();
    }
    // Puts the text in, converted once into what the field shows; true when
    // that differs from what it showed. The old text is read back only as
    // far as the new one matches it.
    bool Replace(const std::string& text) {
        ProgramWrites program(ctrl_);
        const long before = ctrl_->GetLastPosition();
#ifdef __WXGTK__
        bool changed = false;
        auto each = [&](auto f) { ForEachShownPiece(text, f); };
        if (ReplaceInToolkitBuffer(each, text.size(), before, changed)) return changed;
#endif
        std::string shown = AttributeTextForDisplay(text, edit_.GetCodePage());
        StripCrInPlace(shown);
        const wxString value = wxString::FromUTF8(shown);
        std::string().swap(shown);
        const bool differs = long(value.length()) != before || (before > 0 && ctrl_->GetValue() != value);
        ctrl_->ChangeValue(value);
        return differs;
    }
    // Calls f with the text as the field shows it, piece by piece: each
    // piece but the last ends after a line break, so that it converts as it
    // does within the whole text, and no copy of the whole text is made.
    // Stops when f answers false; answers whether it went to the text's end
    // (a NUL ends the text).
    template <class F>
    bool ForEachShownPiece(const std::string& text, F f) const {
        constexpr size_t kPiece = size_t(1) << 20;
        const std::string_view whole(text.data(), ::strnlen(text.data(), text.size()));
        const int codePage = edit_.GetCodePage();
        const CTextWalk walk(codePage);
        for (size_t from = 0; from < whole.size();) {
            size_t to = from;
            while (to < whole.size() && to - from < kPiece) to = walk.Next(whole, to);
            if (to < whole.size()) {
                to = walk.FindChar(whole, '\n', to);
                to = to == std::string_view::npos ? whole.size() : to + 1;
            }
            std::string piece = AttributeTextForDisplay(std::string(whole.substr(from, to - from)), codePage);
            StripCrInPlace(piece);
            if (!f(piece)) return false;
            from = to;
        }
        return whole.size() == text.size();
    }
#ifdef __WXGTK__
    // A field of several lines takes the text into its toolkit buffer piece
    // by piece, as UTF-8: neither a whole converted copy nor a wx string of
    // it (four bytes a character) is made. False where that cannot be done.
    template <class Each>
    bool ReplaceInToolkitBuffer(Each each, size_t size, long before, bool& changed) {
        using GetBuffer = void* (*)(void*);
        using SetBufferText = void (*)(void*, const char*, int);
        using GetIter = void (*)(void*, void*);
        using GetIterAt = void (*)(void*, void*, int);
        using Insert = void (*)(void*, void*, const char*, int);
        using GetBufferText = char* (*)(void*, const void*, const void*, int);
        using Free = void (*)(void*);
        static auto getBuffer = FindToolkitFunction<GetBuffer>("gtk_text_view_get_buffer");
        static auto setText = FindToolkitFunction<SetBufferText>("gtk_text_buffer_set_text");
        static auto endIter = FindToolkitFunction<GetIter>("gtk_text_buffer_get_end_iter");
        static auto iterAt = FindToolkitFunction<GetIterAt>("gtk_text_buffer_get_iter_at_offset");
        static auto insert = FindToolkitFunction<Insert>("gtk_text_buffer_insert");
        static auto getText = FindToolkitFunction<GetBufferText>("gtk_text_buffer_get_text");
        static auto gFree = FindToolkitFunction<Free>("g_free");
        if (!ctrl_->IsMultiLine() || !getBuffer || !setText || !endIter || !iterAt || !insert || !getText || !gFree ||
            !ctrl_->GetConnectWidget() || size >= size_t(INT32_MAX))
            return false;
        void* buffer = getBuffer(ctrl_->GetConnectWidget());
        if (!buffer) return false;
        // Room for the toolkit's text iterator (80 bytes in GTK 3).
        struct alignas(16) Iter {
            unsigned char bytes[256];
        } from{}, to{};
        // Whether the new text is the old one: compared piece by piece with
        // the old text at the same place, until they differ.
        bool same = true;
        long at = 0;
        if (before > 0) {
            each([&](const std::string& piece) {
                const long n = long(CountUtf8Characters(piece));
                if (at + n > before) return same = false;
                iterAt(buffer, &from, int(at));
                iterAt(buffer, &to, int(at + n));
                char* old = getText(buffer, &from, &to, 1);
                same = old && piece == old;
                if (old) gFree(old);
                at += n;
                return same;
            });
        }
        long after = 0;
        setText(buffer, "", 0);
        endIter(buffer, &to);
        each([&](const std::string& piece) {
            insert(buffer, &to, piece.data(), int(piece.size()));
            after += long(CountUtf8Characters(piece));
            return true;
        });
        changed = after != before || !same;
        // As a new value does: the caret at the start, no edits.
        ctrl_->SetInsertionPoint(0);
        ctrl_->DiscardEdits();
        return true;
    }
#endif
    static size_t CountUtf8Characters(const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }
    std::string GetSelText() const override {
        return ToCrLf(AttributeTextFromWx(ctrl_->GetStringSelection(), edit_.GetCodePage()));
    }
    void ReplaceSel(const std::string& text, bool keepSelected) override {
        long from = 0, to = 0;
        ctrl_->GetSelection(&from, &to);
        wxString w = AttributeTextToWx(StripCr(text), edit_.GetCodePage());
        ProgramWrites program(ctrl_);
        // The selection is replaced by its positions: a single-line field
        // writing an empty text leaves its selection standing (Cut kept the
        // text it had copied).
        ctrl_->Replace(from, to, w);
        if (keepSelected) {
            // The caret after the word, as typing left it: when the focus
            // comes back the selection collapses to the caret, and the
            // typing goes on behind the word. A field of several lines puts
            // the caret at the first position given.
            const long end = from + long(w.length());
            ctrl_->SetSelection(from, end);
            if (ctrl_->GetInsertionPoint() != end) ctrl_->SetSelection(end, from);
        }
    }
    int GetCaretByte() const override { return BytesBefore(ctrl_->GetInsertionPoint()); }
    void SetCaretByte(int offset) override { ctrl_->SetInsertionPoint(PositionOfByte(offset)); }
    bool IsReadOnly() const override { return !ctrl_->IsEditable(); }

    // Bytes of the text (CR LF line ends) in front of a control position.
    int BytesBefore(long pos) const {
        wxString v = ctrl_->GetValue();
        return int(GetTextOf(v.Left(size_t(std::max(0L, pos)))).size());
    }
    long PositionOfByte(int offset) const {
        wxString v = ctrl_->GetValue();
        int bytes = 0;
        for (size_t i = 0; i < v.length(); ++i) {
            if (bytes >= offset) return long(i);
            bytes += int(GetTextOf(wxString(v[i])).size());
        }
        return long(v.length());
    }
    void GetSelectionBytes(int& anchor, int& caret) const override {
        long from = 0, to = 0;
        ctrl_->GetSelection(&from, &to);
        const long ip = ctrl_->GetInsertionPoint();
        caret = BytesBefore(ip);
        anchor = from == to ? caret : BytesBefore(ip == from ? to : from);
    }
    void SelectBytes(int anchor, int caret) override {
        const long a = PositionOfByte(anchor), c = PositionOfByte(caret);
        ctrl_->SetSelection(a, c);
        // The toolkit may put the caret at the selection's first end.
        if (a != c && ctrl_->GetInsertionPoint() != c) ctrl_->SetSelection(c, a);
    }

private:
    std::string GetTextOf(const wxString& s) const { return ToCrLf(AttributeTextFromWx(s, edit_.GetCodePage())); }
    CStrategyEdit& edit_;
    wxTextCtrl* ctrl_;
};

// ---- the control ----------------------------------------------------------------------------

CStrategyEdit::CStrategyEdit(wxWindow* parent, wxWindowID id, int languageIndex, unsigned style, const wxPoint& pos,
                             const wxSize& size)
    : languageIndex_(languageIndex), style_(style) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    fontSpec_ = GetLanguageTools()->GetWesternFont();
    font_ = MakeFont(fontSpec_);
    Bind(wxEVT_PAINT, &CStrategyEdit::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &CStrategyEdit::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CStrategyEdit::OnChar, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
        Bind(type, &CStrategyEdit::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
    Bind(wxEVT_SET_FOCUS, &CStrategyEdit::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CStrategyEdit::OnFocus, this);
    Bind(wxEVT_SIZE, &CStrategyEdit::OnSize, this);
    Bind(wxEVT_CONTEXT_MENU, &CStrategyEdit::OnContextMenu, this);
    Bind(wxEVT_MOUSEWHEEL, &CStrategyEdit::OnWheel, this);
    Bind(wxEVT_IDLE, &CStrategyEdit::OnIdle, this);
    kanaMode_ = GetKanaConverter()->IsHiraganaMode() != 0;
    ApplyFont();
    constructed_ = true;
}

bool CStrategyEdit::SetFont(const wxFont& font) {
    if (!constructed_ || !font.IsOk()) return wxControl::SetFont(font);
    Rebuild(GetCodePage(), [&] {
        font_ = font;
        ApplyFont();
    });
    return true;
}

namespace {
// The characters of a text in its code page; nullopt when they cannot be
// told (the code page cannot be opened, bytes that are no character).
std::optional<std::u16string> CharactersOf(const std::string& text, int codePage) {
    try {
        std::u16string wide = AttributeTextToUtf16(text, codePage);
        if (wide.find(u'\uFFFD') != std::u16string::npos) return std::nullopt;
        return wide;
    } catch (const CodePageError&) {
        return std::nullopt;
    }
}
// The byte offset in the text's bytes of another code page (to) of the
// character at a byte offset of the text in its code page (from).
int OffsetOfSameCharacter(const std::string& text, int from, int offset, int to) {
    const std::u16string before = AttributeTextToUtf16(text.substr(0, size_t(std::max(offset, 0))), from);
    return int(AttributeTextFromUtf16(before, to).size());
}
}  // namespace

template <class Apply>
void CStrategyEdit::Rebuild(int nextCodePage, Apply apply, const std::string* nextText) {
    ++relayouts_;
    CommitPendingTyping();
    const std::string text = GetText();
    const int codePage = GetCodePage();
    const bool sameText = !nextText || *nextText == text;
    const std::optional<wxString> shown = sameText ? ShownNativeText(nextCodePage) : std::nullopt;
    const Placement placement = GetPlacement();
    apply();
    RestoreText(sameText ? text : *nextText, shown);
    // The rebuilt field put the caret at the start. The caret and the
    // selection go back onto their characters whenever the text holds the
    // same ones, in the same code page or (converted) in another.
    const std::string now = GetText();
    if (GetCodePage() == codePage && now == text) {
        SetPlacement(placement);
        return;
    }
    const std::optional<std::u16string> before = CharactersOf(text, codePage);
    if (!before || before != CharactersOf(now, GetCodePage())) return;
    Placement moved;
    moved.anchor = OffsetOfSameCharacter(text, codePage, placement.anchor, GetCodePage());
    moved.caret = OffsetOfSameCharacter(text, codePage, placement.caret, GetCodePage());
    SetPlacement(moved);
}

CStrategyEdit::Placement CStrategyEdit::GetPlacement() const {
    Placement p;
    if (IsStrategyActive()) {
        const CTextLayout& layout = static_cast<const CFarEastTextInput*>(strategy_.get())->Layout();
        p.caret = layout.CaretByteOffset();
        p.anchor = layout.HasSelection() ? layout.ByteOffsetOfIndex(layout.GetSelectionStart()) : p.caret;
        if (layout.HasSelection()) p.caret = layout.ByteOffsetOfIndex(layout.GetSelectionEnd());
    } else if (native_ && nativeHost_) {
        nativeHost_->GetSelectionBytes(p.anchor, p.caret);
    }
    return p;
}

void CStrategyEdit::SetPlacement(const Placement& p) {
    if (IsStrategyActive()) {
        auto* fe = static_cast<CFarEastTextInput*>(strategy_.get());
        if (p.anchor == p.caret) {
            fe->Layout().ClearSelection();
            fe->Layout().SetCaret(fe->Layout().ByteOffsetToIndex(p.caret));
        } else {
            fe->Layout().SelectBytes(p.anchor, p.caret);
        }
        fe->Relayout(true);
        UpdateCaret();
    } else if (native_ && nativeHost_) {
        if (p.anchor == p.caret)
            nativeHost_->SetCaretByte(p.caret);
        else
            nativeHost_->SelectBytes(p.anchor, p.caret);
    }
}

std::optional<wxString> CStrategyEdit::ShownNativeText(int nextCodePage) const {
    // A native field may show characters its code page lacks (typed or
    // pasted): a new font of the same code page keeps them, so that they
    // can still be refused when the text is stored, never turned into "?".
    if (!native_ || IsStrategyActive() || nextCodePage != GetCodePage()) return std::nullopt;
    return native_->GetValue();
}

void CStrategyEdit::RestoreText(const std::string& text, const std::optional<wxString>& shown) {
    if (shown && native_ && !IsStrategyActive()) {
        wxRecursionGuard quiet(suppressNativeText_);
        native_->ChangeValue(*shown);
        return;
    }
    SetText(text);
}

namespace {
// The fields whose own key, character or context-menu handler runs now
// (innermost last), and how many of them were destroyed meanwhile.
std::vector<const CStrategyEdit*>& FieldsInOwnHandlers() {
    static auto* fields = new std::vector<const CStrategyEdit*>;
    return *fields;
}
int destroyedInOwnHandlers = 0;

// Marks a field's handler as running while it lives; touches only the list,
// never the field (which the handler may have seen go).
class InOwnHandler {
public:
    explicit InOwnHandler(const CStrategyEdit* field) : field_(field) { FieldsInOwnHandlers().push_back(field); }
    ~InOwnHandler() {
        auto& fields = FieldsInOwnHandlers();
        auto it = std::find(fields.rbegin(), fields.rend(), field_);
        if (it != fields.rend()) fields.erase(std::next(it).base());
    }
    InOwnHandler(const InOwnHandler&) = delete;
    InOwnHandler& operator=(const InOwnHandler&) = delete;

private:
    const CStrategyEdit* field_;
};
}  // namespace

int CStrategyEdit::DestroyedInOwnHandlers() { return destroyedInOwnHandlers; }

CStrategyEdit::~CStrategyEdit() {
    auto& inHandlers = FieldsInOwnHandlers();
    if (std::find(inHandlers.begin(), inHandlers.end(), this) != inHandlers.end()) ++destroyedInOwnHandlers;
    if (HasCapture()) ReleaseMouse();
    strategy_.reset();
}

int CStrategyEdit::GetCodePage() const { return CodePageOfFont(&fontSpec_); }

void CStrategyEdit::SetFont(const FontSpec& font) {
    // The font the field has, typing as it does (a window that sets its
    // fonts again whenever it is activated): nothing is made anew, and the
    // letters still pending stay pending.
    if (HasFontAndTyping(font)) return;
    Rebuild(CodePageOfFont(&font), [&] {
        fontSpec_ = font;
        font_ = MakeFont(font);
        ApplyFont();
    });
}

void CStrategyEdit::SetFont(const FontSpec& font, const std::string& text) {
    Rebuild(
        CodePageOfFont(&font),
        [&] {
            fontSpec_ = font;
            font_ = MakeFont(font);
            ApplyFont();
        },
        &text);
}

void CStrategyEdit::SetFontHeight(int pixelHeight) {
    Rebuild(GetCodePage(), [&] {
        font_.SetPixelSize(wxSize(0, std::max(1, std::abs(pixelHeight))));
        ApplyFont();
    });
}

void CStrategyEdit::SetPlainTyping(bool plain) {
    if (plain == plainTyping_) return;
    Rebuild(GetCodePage(), [&] {
        plainTyping_ = plain;
        ApplyFont();
    });
}

// Picks the branch for the font and makes the strategy for it.
void CStrategyEdit::ApplyFont() {
    wxControl::SetFont(font_);
    measurer_ = std::make_unique<FontMeasurer>(font_);
    strategy_.reset();
    // A change between the drawn and the native field keeps the keyboard
    // focus in the field (a new language's font: the keys still arrive).
    const bool focused = HasFocus();
    MakeBranch();
    if (focused && !HasFocus()) TakeFocus();
    if (focused && native_ && FindFocus() == this) native_->SetFocus();
    if (!plainTyping_) strategy_ = CreateTextInput(this, languageIndex_);
    if (strategy_) strategy_->SetReadOnly((style_ & es::kReadOnly) != 0);
    if (wxCaret* caret = GetCaret()) caret->SetSize(1, measurer_->LineHeight());
    Refresh();
}

bool CStrategyEdit::HasFontAndTyping(const FontSpec& font) const {
    return TypesAs(font) && MakeFont(font).GetNativeFontInfoDesc() == font_.GetNativeFontInfoDesc();
}

bool CStrategyEdit::TypesAs(const FontSpec& font) const {
    if (!constructed_ || !(font == fontSpec_) || !font_.IsOk()) return false;
    const TextInputChoice choice =
        plainTyping_ ? TextInputChoice{} : GetLanguageTools()->ChooseTextInput(true, &font, languageIndex_);
    const bool emulate = choice.kind != TextInputKind::None && !IsSystemCjkFont(&font);
    return choice == typing_ && emulate == (native_ == nullptr);
}

void CStrategyEdit::MakeBranch() {
    TextInputChoice choice =
        plainTyping_ ? TextInputChoice{} : GetLanguageTools()->ChooseTextInput(true, &fontSpec_, languageIndex_);
    typing_ = choice;
    const bool emulate = choice.kind != TextInputKind::None && !IsSystemCjkFont(&fontSpec_);
    if (emulate) {
        if (native_) {
            nativeHost_.reset();
            native_->Destroy();
            native_ = nullptr;
        }
        if (pendingOverlay_) {
            pendingOverlay_->Destroy();
            pendingOverlay_ = nullptr;
        }
        m_container.EnableSelfFocus();
        if (!GetCaret()) SetCaret(new wxCaret(this, 1, measurer_->LineHeight()));
        return;
    }
    if (GetCaret()) SetCaret(nullptr);
    if (!native_) {
        long s = wxBORDER_NONE;
        if (style_ & es::kMultiLine) s |= wxTE_MULTILINE | ((style_ & es::kAutoHScroll) ? wxTE_DONTWRAP : wxTE_WORDWRAP);
        else s |= wxTE_PROCESS_ENTER;
        // A text of lines and columns takes Tab as its character, as the
        // drawn field does.
        if (TakesTab()) s |= wxTE_PROCESS_TAB;
        if (style_ & es::kReadOnly) s |= wxTE_READONLY;
        if (style_ & es::kCenter) s |= wxTE_CENTRE;
        if (style_ & es::kBorder) s = (s & ~wxBORDER_MASK) | wxBORDER_SIMPLE;
        native_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxPoint(0, 0), GetClientSize(), s);
        native_->Bind(wxEVT_KEY_DOWN, &CStrategyEdit::OnKeyDown, this);
        native_->Bind(wxEVT_CHAR, &CStrategyEdit::OnChar, this);
        native_->Bind(wxEVT_TEXT, &CStrategyEdit::OnNativeText, this);
        if (!(style_ & es::kMultiLine)) native_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { SendEnter(); });
        native_->Bind(wxEVT_SET_FOCUS, &CStrategyEdit::OnFocus, this);
        native_->Bind(wxEVT_KILL_FOCUS, &CStrategyEdit::OnFocus, this);
        native_->Bind(wxEVT_CONTEXT_MENU, &CStrategyEdit::OnContextMenu, this);
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
            native_->Bind(type, &CStrategyEdit::OnNativeMouse, this);
        nativeHost_ = std::make_unique<NativeTextHost>(*this, native_);
        m_container.DisableSelfFocus();
        ColourNativeField();
    }
    native_->SetFont(font_);
    // Made after the field, so it is drawn over it.
    if (!pendingOverlay_) pendingOverlay_ = new PendingOverlay(this);
    pendingOverlay_->SetFont(font_);
}

// ---- text -------------------------------------------------------------------------------------

std::string CStrategyEdit::GetShownTextUtf8() const {
    if (native_ && !IsStrategyActive()) return native_->GetValue().utf8_string();
    return AttributeTextToWx(GetText(), GetCodePage()).utf8_string();
}

std::string CStrategyEdit::RefusalOfShownText(int attributeCodePage, const std::string& language) const {
    const std::string shown = GetShownTextUtf8();
    std::string message = UnstorableTextMessage(shown, attributeCodePage, language);
    if (message.empty() && GetCodePage() != attributeCodePage)
        message = UnstorableTextMessage(shown, GetCodePage(), language);
    return message;
}

std::string CStrategyEdit::GetText() const {
    if (IsStrategyActive()) return strategy_->GetText();
    if (nativeHost_) return nativeHost_->GetText();
    return std::string();
}

void CStrategyEdit::SetText(const std::string& text) {
    ++relayouts_;
    if (strategy_) strategy_->DropPendingTyping();
    if (IsStrategyActive()) {
        std::string before = strategy_->GetText();
        strategy_->SetText(text);
        NotifyIfChanged(before);
    } else if (nativeHost_) {
        bool changed = false;
        {
            wxRecursionGuard quiet(suppressNativeText_);
            changed = nativeHost_->Replace(text);
        }
        if (changed) NotifyChanged();
    }
}

std::string CStrategyEdit::GetSelText() const {
    if (strategy_) return strategy_->GetSelText();
    if (nativeHost_) return nativeHost_->GetSelText();
    return std::string();
}

void CStrategyEdit::ReplaceSel(const std::string& text) {
    // A text handed in while the field is elsewhere (F9 from another
    // field) goes over the selection the user left here. The letters still
    // pending stay pending, at the caret behind the new text.
    RestoreKeptSelection();
    std::string before = GetText();
    wxRecursionGuard quiet(suppressNativeText_);
    if (strategy_)
        strategy_->ReplaceSel(text, false);
    else if (nativeHost_)
        nativeHost_->ReplaceSel(text, false);
    NotifyIfChanged(before);
}

void CStrategyEdit::CommitPendingTyping() {
    if (!strategy_ || IsReadOnly()) return;
    const std::string before = GetText();
    {
        wxRecursionGuard quiet(suppressNativeText_);
        strategy_->CommitPendingTyping();
    }
    NotifyIfChanged(before);
    UpdateCaret();
    UpdatePendingOverlay();
}

void CStrategyEdit::SetSelection(int startByte, int endByte) {
    if (IsStrategyActive()) {
        auto* fe = static_cast<CFarEastTextInput*>(strategy_.get());
        fe->Layout().SelectBytes(startByte, endByte);
        fe->Relayout(true);
    } else if (nativeHost_) {
        nativeHost_->SelectBytes(startByte, endByte);
        keptPlacement_.reset();
        if (!HasFocus()) KeepSelection();
    }
}

void CStrategyEdit::KeepSelection() {
    keptPlacement_.reset();
    if (!native_ || IsStrategyActive()) return;
    keptPlacement_ = GetPlacement();
    keptText_ = GetText();
}

void CStrategyEdit::RestoreKeptSelection() {
    if (!keptPlacement_) return;
    const Placement kept = *keptPlacement_;
    keptPlacement_.reset();
    // The toolkit left the caret where it was, and the text may have changed
    // since (then the selection is gone with it).
    if (!native_ || IsStrategyActive() || HasSelection() || GetText() != keptText_) return;
    SetPlacement(kept);
}

void CStrategyEdit::SelectAll() {
    selectionLock_ = true;
    const std::string before = GetText();
    {
        wxRecursionGuard quiet(suppressNativeText_);
        // The pending letters belong to the text selected.
        if (strategy_) strategy_->BeginSelection();
        if (IsStrategyActive())
            strategy_->SelectAll();
        else if (native_)
            native_->SelectAll();
    }
    if (native_ && !IsStrategyActive()) {
        keptPlacement_.reset();
        if (!HasFocus()) KeepSelection();
    }
    NotifyIfChanged(before);
    UpdatePendingOverlay();
}

std::pair<long, long> CStrategyEdit::SelectionEnds() const {
    if (IsStrategyActive()) {
        const CTextLayout& layout = static_cast<const CFarEastTextInput*>(strategy_.get())->Layout();
        if (!layout.HasSelection()) return {long(layout.GetCaret()), long(layout.GetCaret())};
        return {long(layout.GetSelectionStart()), long(layout.GetSelectionEnd())};
    }
    long a = 0, b = 0;
    if (native_) native_->GetSelection(&a, &b);
    return {a, b};
}

bool CStrategyEdit::HasSelection() const {
    if (IsStrategyActive()) return strategy_->HasSelection();
    if (native_) {
        long a = 0, b = 0;
        native_->GetSelection(&a, &b);
        return a != b;
    }
    return false;
}

int CStrategyEdit::CalcTextRect(wxDC& dc, wxRect& rect, const std::string& text) {
    FontMeasurer m(dc.GetFont().IsOk() ? dc.GetFont() : font_);
    int width = rect.width;
    int height;
    if (strategy_) {
        height = strategy_->CalcTextRect(m, width, text);
    } else {
        CTextInput plain(nullptr, GetCodePage());
        height = plain.CalcTextRect(m, width, text);
    }
    rect.width = width;
    return height;
}

int CStrategyEdit::CalcTextRect(wxRect& rect, const std::string& text) {
    int width = rect.width;
    int height;
    if (strategy_) {
        height = strategy_->CalcTextRect(*measurer_, width, text);
    } else {
        CTextInput plain(nullptr, GetCodePage());
        height = plain.CalcTextRect(*measurer_, width, text);
    }
    rect.width = width;
    return height;
}

void CStrategyEdit::SetColors(const wxColour& background, const wxColour& frame, int margin) {
    if (strategy_) strategy_->SetColors(ToRgb(background), ToRgb(frame), margin);
    nativeColoured_ = true;
    if (native_) native_->SetBackgroundColour(background);
    Refresh();
}

void CStrategyEdit::ColourNativeField() {
    // A read-only field has the button face, as the drawn field paints it,
    // unless its owner gave it a colour.
    if (!native_ || nativeColoured_) return;
    const bool readOnly = IsReadOnly();
    native_->SetBackgroundColour(readOnly ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE) : wxNullColour);
    // The toolkit's field of several lines gives its default text style the
    // button face as well, for its text and the text written in later, and
    // keeps it when the field goes back to its own ground: an editable field
    // showed its text on a band of the button face. The style goes, and the
    // text is written in again without it (the caret and the selection stay).
    if (!readOnly && native_->IsMultiLine() && native_->GetDefaultStyle().HasBackgroundColour()) {
        native_->SetDefaultStyle(wxTextAttr());
        const Placement placement = GetPlacement();
        {
            wxRecursionGuard quiet(suppressNativeText_);
            const wxString text = native_->GetValue();
            native_->ChangeValue(wxString());
            native_->ChangeValue(text);
        }
        SetPlacement(placement);
    }
    native_->Refresh();
}

void CStrategyEdit::SetTextOrigin(int x, int y) {
    if (strategy_) strategy_->SetTextOrigin(x, y);
    Refresh();
}

void CStrategyEdit::SetReadOnly(bool readOnly) {
    if (readOnly)
        style_ |= es::kReadOnly;
    else
        style_ &= ~es::kReadOnly;
    if (strategy_) strategy_->SetReadOnly(readOnly);
    if (native_) native_->SetEditable(!readOnly);
    ColourNativeField();
    if (GetCaret()) UpdateCaret();
    Refresh();
}

bool CStrategyEdit::IsReadOnly() const { return (style_ & es::kReadOnly) != 0; }

bool CStrategyEdit::IsShiftJisFont() const { return GetCodePage() == 932; }

wxSize CStrategyEdit::SizeToText(const wxPoint& origin, const wxSize& area) {
    std::string text = GetText();
    if (text.empty()) return wxSize(0, 0);
    wxSize outer = GetSize(), client = GetClientSize();
    int bx = (outer.x - client.x) / 2, by = (outer.y - client.y) / 2;
    int width = std::max(0, area.x - 2 * bx);
    CTextLayout layout(GetCodePage(), es::kMultiLine);
    layout.SetText(text);
    layout.MeasureGlyphs(*measurer_);
    layout.Layout(width);
    int w = std::min(layout.MaxLineWidth(), width) + 20 + 2 * bx;
    int h = std::min(layout.LineCount() * layout.GetLineHeight(), std::max(0, area.y - 2 * by)) + 5 + 2 * by;
    SetSize(origin.x, origin.y, w, h);
    return wxSize(w, h);
}

// ---- clipboard and commands ---------------------------------------------------------------------

void CStrategyEdit::Copy() {
    if (IsStrategyActive())
        strategy_->Copy();
    else if (native_) {
        std::string sel = GetSelText();
        if (!sel.empty()) GetLanguageTools()->CopyToClipboard(sel, &fontSpec_);
    }
}

void CStrategyEdit::Cut() {
    if (IsReadOnly()) return;
    std::string before = GetText();
    wxRecursionGuard quiet(suppressNativeText_);
    if (IsStrategyActive()) {
        strategy_->Cut();
    } else if (native_ && HasSelection()) {
        Copy();
        nativeHost_->ReplaceSel(std::string(), false);
    }
    NotifyIfChanged(before);
}

void CStrategyEdit::Paste() {
    // As its menu item: nothing without text known to be on the clipboard.
    // A paste pressed while one waits for the clipboard's owner adds nothing.
    if (IsReadOnly() || !GetLanguageTools()->IsClipboardTextAvailable()) return;
    ClipboardFormats wanted;
    wanted.text = true;
    pasteRead_.Read(GetClipboard(), wanted, [this](const ClipboardData& data) {
        // The field may have turned read-only, or its window closed, while
        // the text was on its way.
        if (!IsReadOnly() && IsShownOnScreen()) PasteText(data);
    });
}

void CStrategyEdit::PasteText(const ClipboardData& data) {
    if (!data.text) return;  // none came: nothing is pasted
    // A character the field's code page cannot hold is refused with a box,
    // never pasted as "?".
    std::string utf8 = Utf16ToUtf8(*data.text);
    if (!(style_ & es::kMultiLine)) utf8.resize(std::min(utf8.size(), utf8.find_first_of("\r\n")));
    const std::string lost = FirstUnstorableCharacter(utf8, GetCodePage());
    if (!lost.empty()) {
        ShowPasteRefused(PasteRefusedText(lost, GetCodePage()));
        return;
    }
    std::string text;
    CLanguageTools::ClipboardTextIn(data, &fontSpec_, text);
    if (!(style_ & es::kMultiLine)) {
        // A one-line field takes the first line.
        size_t end = text.find_first_of("\r\n");
        if (end != std::string::npos) text.resize(end);
    }
    // The letters typed before the paste stay in front of it.
    CommitPendingTyping();
    ReplaceSel(ToCrLf(text));
}

void CStrategyEdit::ShowPasteRefused(const std::string& message) {
    GetUi().MessageBox(message, "Paste", ui::OK, ui::Warning);
}

void CStrategyEdit::Clear() {
    if (IsReadOnly()) return;
    SetText(std::string());
}

void CStrategyEdit::ConvertToKanji() {
    if (strategy_) strategy_->ConvertToKanji();
}

// ---- the window the strategy serves -----------------------------------------------------------------

void CStrategyEdit::Invalidate() { Refresh(false); }

ITextMeasurer& CStrategyEdit::Measurer() { return *measurer_; }

bool CStrategyEdit::HasFocus() const {
    wxWindow* focus = FindFocus();
    return focus && (focus == this || focus == native_);
}

void CStrategyEdit::TakeFocus() {
    if (native_)
        native_->SetFocus();
    else
        wxWindow::SetFocus();
}

unsigned CStrategyEdit::GetStyle() const { return style_; }

namespace {
// The least height the toolkit lays a vertical scroll bar out in, as last
// measured on a bar shown (a hidden one measures nothing).
int barLeastHeight = 0;

int LeastHeight(wxWindow* bar) {
#ifdef __WXGTK__
    using Preferred = void (*)(void*, int*, int*);
    static auto height = FindToolkitFunction<Preferred>("gtk_widget_get_preferred_height");
    int least = 0, natural = 0;
    if (height && bar && bar->GetHandle()) height(bar->GetHandle(), &least, &natural);
    return least;
#else
    (void)bar;
    return 0;
#endif
}
}  // namespace

int CStrategyEdit::ClientWidth() const { return std::max(0, GetClientSize().x - ScrollBarWidth()); }

int CStrategyEdit::ScrollBarWidth() const { return vscroll_ && vscroll_->IsShown() ? vscroll_->GetSize().x : 0; }

void CStrategyEdit::SyncScrollBar() {
    auto* fe = IsStrategyActive() ? static_cast<CFarEastTextInput*>(strategy_.get()) : nullptr;
    const bool more = fe && (style_ & es::kMultiLine) && fe->Layout().LineCount() > fe->VisibleLineCount();
    if (more && !vscroll_) {
        // The field keeps the keys: the focus given to it never passes on to
        // its scroll bar (which takes no key the field wants).
        struct FieldScrollBar : wxScrollBar {
            using wxScrollBar::wxScrollBar;
            bool AcceptsFocus() const override { return false; }
            bool AcceptsFocusFromKeyboard() const override { return false; }
        };
        vscroll_ = new FieldScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
        // The bar joined the field's children while still a plain scroll
        // bar, which takes the focus: the field then counted it as a child
        // to pass the focus to and told the toolkit it takes none itself, so
        // the focus given back to it later (after a search disabled it, a
        // box or another window) found nothing to land on and no key
        // reached the field. Asked again now that the bar refuses it.
        m_container.UpdateCanFocusChildren();
        barLeastHeight = std::max(barLeastHeight, LeastHeight(vscroll_));
        vscroll_->Hide();
        auto onScroll = [this](wxScrollEvent& e) {
            if (!IsStrategyActive()) return;
            auto* input = static_cast<CFarEastTextInput*>(strategy_.get());
            input->ScrollLines(e.GetPosition() - input->FirstLine());
            UpdateCaret();
        };
        for (auto type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                          wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                          wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            vscroll_->Bind(type, onScroll);
    }
    // A field lower than the bar's own least height shows no bar (the
    // toolkit refuses to lay a bar out in less); its text still scrolls.
    const bool wanted = more && GetClientSize().y >= barLeastHeight;
    if (!wanted) {
        if (vscroll_ && vscroll_->IsShown()) {
            vscroll_->Hide();
            if (fe) fe->Relayout(false);  // the text gets the strip back
        }
        return;
    }
    const wxSize client = GetClientSize();
    const int width = vscroll_->GetBestSize().x;
    if (!vscroll_->IsShown()) {
        vscroll_->SetSize(client.x - width, 0, width, client.y);
        vscroll_->Show();
        // The text area is narrower now: the lines follow.
        fe->Relayout(false);
    }
    const wxRect place(client.x - width, 0, width, client.y);
    if (vscroll_->GetRect() != place) vscroll_->SetSize(place);
    const int visible = fe->VisibleLineCount();
    const int total = fe->Layout().LineCount();
    if (vscroll_->GetThumbPosition() != fe->FirstLine() || vscroll_->GetRange() != total ||
        vscroll_->GetThumbSize() != visible)
        vscroll_->SetScrollbar(fe->FirstLine(), visible, total, std::max(1, visible - 1));
}

void CStrategyEdit::OnWheel(wxMouseEvent& event) {
    if (!IsStrategyActive() || !(style_ & es::kMultiLine) || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        event.GetWheelDelta() == 0) {
        event.Skip();
        return;
    }
    auto* fe = static_cast<CFarEastTextInput*>(strategy_.get());
    const int notches = event.GetWheelRotation() / event.GetWheelDelta();
    const int before = fe->FirstLine();
    fe->ScrollLines(-notches * std::max(1, event.GetLinesPerAction()));
    // A field that cannot scroll further leaves the wheel to its window.
    if (fe->FirstLine() == before) event.Skip();
    UpdateCaret();
}

int CStrategyEdit::ClientHeight() const { return GetClientSize().y; }

void CStrategyEdit::CaptureMouse(bool capture) {
    if (capture && !HasCapture())
        wxWindow::CaptureMouse();
    else if (!capture && HasCapture())
        ReleaseMouse();
}

void CStrategyEdit::ClientToScreen(int& x, int& y) const {
    wxPoint p = wxWindow::ClientToScreen(wxPoint(x, y));
    x = p.x;
    y = p.y;
}

ITextHost* CStrategyEdit::NativeHost() { return nativeHost_.get(); }

void CStrategyEdit::NativeCaretPoint(int& x, int& y, int& lineHeight) const {
    x = y = 0;
    lineHeight = measurer_ ? measurer_->LineHeight() : 0;
    if (!native_) return;
    const long ip = native_->GetInsertionPoint();
    wxPoint p = native_->PositionToCoords(ip);
    if (p != wxDefaultPosition) {
        x = p.x;
        y = p.y;
        return;
    }
    // A one-line native field does not tell: its text is centred vertically
    // behind a small inner margin.
    wxClientDC dc(native_);
    dc.SetFont(font_);
    const wxString before = native_->GetValue().Left(size_t(std::max(0L, ip)));
    const int margin = (native_->GetClientSize().y - lineHeight) / 2;
    x = dc.GetTextExtent(before).x + std::max(0, margin);
    y = std::max(0, margin);
}

wxSize CStrategyEdit::DoGetBestSize() const {
    int h = measurer_ ? measurer_->LineHeight() : 20;
    return wxSize(150, (style_ & es::kMultiLine) ? 4 * h + 8 : h + 8);
}

// ---- events -----------------------------------------------------------------------------------------

void CStrategyEdit::NotifyChanged() {
    wxCommandEvent event(wxEVT_TEXT, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CStrategyEdit::NotifyIfChanged(const std::string& before) {
    if (GetText() != before) NotifyChanged();
}

bool CStrategyEdit::SendEnter() {
    wxCommandEvent event(wxEVT_TEXT_ENTER, GetId());
    event.SetEventObject(this);
    if (ProcessWindowEvent(event)) return true;
    // Nobody took it: the default button of the window does.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this))) {
        if (auto* button = dynamic_cast<wxButton*>(top->GetDefaultItem())) {
            if (button->IsEnabled()) {
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->ProcessWindowEvent(click);
                return true;
            }
        }
    }
    return false;
}

void CStrategyEdit::OnNativeText(wxCommandEvent&) {
    if (suppressNativeText_ == 0) NotifyChanged();
}

namespace {
// A key press as the command table writes keys.
cmd::KeyStroke KeyStrokeOfPress(const KeyPress& key) {
    cmd::KeyStroke k;
    if (key.ctrl) k.modifiers |= cmd::kCtrl;
    if (key.shift) k.modifiers |= cmd::kShift;
    constexpr int kF1 = vk::kF2 - 1;
    if (key.key == vk::kInsert) k.key = "Insert";
    else if (key.key == vk::kDelete) k.key = "Delete";
    else if (key.key >= kF1 && key.key < kF1 + 12) k.key = "F" + std::to_string(key.key - kF1 + 1);
    else if ((key.key >= 'A' && key.key <= 'Z') || (key.key >= '0' && key.key <= '9')) k.key = std::string(1, char(key.key));
    return k;
}
}  // namespace

bool CStrategyEdit::RunAccelerator(const KeyPress& key) {
    namespace t = texteditcmd;
    const cmd::KeyStroke stroke = KeyStrokeOfPress(key);
    const int command = stroke.key.empty() ? 0 : cmd::CommandOfKey(cmd::Scope::TextEdit, stroke);
    switch (command) {
    case t::kCopy: Copy(); return true;
    case t::kPaste: Paste(); return true;
    case t::kCut: Cut(); return true;
    case t::kConvertToKanji: ConvertToKanji(); return true;
    case t::kQuery:
    case t::kSelectKanji:
    case t::kKanjiInfo:
    case t::kAddToTextpad: RunTool(command, false); return true;  // F9 replaces the Textpad's selection
    default: return false;
    }
}

// The language tools get the selection once this field's own event is over:
// a tool window taking the focus ends the edit of a field that ends it when
// the focus leaves (a cell editor, a name being typed), and that field goes
// away during the tool's search.
void CStrategyEdit::RunTool(int command, bool append) {
    namespace t = texteditcmd;
    const std::string text = GetSelText();
    const int codePage = GetCodePage();
    auto run = [command, append, text, codePage] {
        LanguageToolsRef tools = GetLanguageTools();
        if (!tools) return;
        auto strategy = tools->GetLanguageStrategy();
        ScopedHandOverCodePage handOver(codePage);  // the tools take the text into their code pages
        switch (command) {
        case t::kQuery: strategy->QueryDictionary(text, false); break;
        case t::kAnalyze: strategy->QueryDictionary(text, true); break;
        case t::kSelectKanji: strategy->SelectKanji(text); break;
        case t::kKanjiInfo: strategy->ShowKanjiInfo(text, 0); break;
        case t::kAddToTextpad: tools->AddToTextpad(text, append); break;
        default: break;
        }
    };
    if (wxTheApp)
        wxTheApp->CallAfter(run);
    else
        run();
}

void CStrategyEdit::OnKeyDown(wxKeyEvent& event) {
    InOwnHandler running(this);
    KeyPress key = KeyPressFromWx(event.GetKeyCode(), event.ShiftDown(), event.ControlDown());
    // A native control moves its caret itself, after this handler: the
    // pending letters follow it once it has.
    if (native_) CallAfter(&CStrategyEdit::UpdatePendingOverlay);
    // Return ends the typing (a line break or the field's Enter): the
    // letters still pending go into the text first.
    if (key.key == vk::kReturn) CommitPendingTyping();
    // Shift+Tab leaves a field that types Tab as its character (backward,
    // as in any other field): the keyboard always has a way out.
    if (key.key == vk::kTab && key.shift && !key.ctrl && TakesTab()) {
        Navigate(wxNavigationKeyEvent::IsBackward);
        return;
    }
    std::string before = GetText();
    wxRecursionGuard quiet(suppressNativeText_);
    if (key.key && strategy_ && strategy_->FilterKey(key)) {
        NotifyIfChanged(before);
        UpdateCaret();
        UpdatePendingOverlay();
        return;
    }
    if (key.key && RunAccelerator(key)) return;
    if ((key.key == vk::kPrior || key.key == vk::kNext) && IsStrategyActive()) {
        // The page keys scrolled the view and left the caret: it follows
        // the text on the screen (out of view when its line is).
        UpdateCaret();
    }
    if (key.key == vk::kReturn) {
        const bool lineBreak = key.ctrl || (style_ & es::kWantReturn);
        if (!lineBreak || !(style_ & es::kMultiLine)) {
            if (!(style_ & es::kMultiLine) && native_) {
                event.Skip();  // the native field sends its own enter event
                return;
            }
            if (!lineBreak) {
                SendEnter();
                return;
            }
        }
        if (native_ && key.ctrl && !IsReadOnly()) {
            native_->WriteText("\n");
            return;
        }
    }
    if (key.key == vk::kTab && TakesTab() && native_) {
        if (!IsReadOnly()) {
            // As Return: the letters still pending go in first, the TAB
            // after them.
            CommitPendingTyping();
            native_->WriteText("\t");
        }
        return;
    }
    if (key.key == vk::kTab && !native_ && !key.ctrl) {
        Navigate(key.shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}

void CStrategyEdit::OnChar(wxKeyEvent& event) {
    InOwnHandler running(this);
    wxChar code = event.GetUnicodeKey();
    // Plain typing over a kept font: a character that font's code page cannot
    // hold is refused here, never shown now and read back as "?" later.
    if (plainTyping_ && native_ && code >= 0x20 && code != 0x7f && !event.ControlDown() && !event.AltDown() &&
        !IsReadOnly() && !FirstUnstorableCharacter(wxString(code).utf8_string(), GetCodePage()).empty())
        return;
    if (code == WXK_NONE || !strategy_ || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    std::string before = GetText();
    wxRecursionGuard quiet(suppressNativeText_);
    if (strategy_->OnChar(char32_t(code))) {
        NotifyIfChanged(before);
        UpdateCaret();
        UpdatePendingOverlay();
        return;
    }
    event.Skip();
}

void CStrategyEdit::OnNativeMouse(wxMouseEvent& event) {
    event.Skip();
    const wxEventType type = event.GetEventType();
    // A click places the caret itself: the selection kept is gone.
    if (type == wxEVT_LEFT_DOWN) keptPlacement_.reset();
    if (!strategy_ || !native_) return;
    // Where the pending letters stand: the caret, while nothing is selected
    // (a double click selects after its first click moved them there).
    if (type != wxEVT_MOTION && !HasSelection()) pendingCaret_ = nativeHost_->GetCaretByte();
    // The native control handles the press or the drag after this handler:
    // a Shift+click or a drag is about to select, so the pending letters go
    // into the text at the caret first. A plain click takes them along.
    bool selecting = type == wxEVT_LEFT_DOWN && event.ShiftDown();
    if (type == wxEVT_MOTION && event.LeftIsDown() && !HasSelection()) {
        long at = 0;
        selecting = native_->HitTest(event.GetPosition(), &at) == wxTE_HT_UNKNOWN || at != native_->GetInsertionPoint();
    }
    if (selecting) CommitPendingTyping();
    if (type != wxEVT_MOTION || event.LeftIsDown()) CallAfter(&CStrategyEdit::FollowNativeClick);
}

void CStrategyEdit::FollowNativeClick() {
    if (!native_ || !strategy_) return;
    if (HasSelection()) {
        // The control selected by itself (a double or triple click): the
        // letters pending go into the text where they stood, as the drawn
        // field writes them at the caret before it selects.
        const std::string before = GetText();
        {
            wxRecursionGuard quiet(suppressNativeText_);
            strategy_->CommitPendingIntoSelection(pendingCaret_);
        }
        NotifyIfChanged(before);
    } else {
        pendingCaret_ = nativeHost_->GetCaretByte();
    }
    UpdatePendingOverlay();
}

void CStrategyEdit::OnMouse(wxMouseEvent& event) {
    event.Skip();
    if (!IsStrategyActive()) return;
    const wxEventType type = event.GetEventType();
    // A drag or a double click may write the pending letters into the text.
    const bool mayWrite = type == wxEVT_LEFT_DCLICK || (type == wxEVT_MOTION && event.LeftIsDown());
    const std::string before = mayWrite ? GetText() : std::string();
    if (type == wxEVT_LEFT_DOWN) {
        if (!HasFocus()) TakeFocus();
        selectionLock_ = false;
        dragging_ = true;
        strategy_->OnLButtonDown(event.GetX(), event.GetY());
    } else if (type == wxEVT_LEFT_UP) {
        dragging_ = false;
        strategy_->OnLButtonUp(event.GetX(), event.GetY());
    } else if (type == wxEVT_LEFT_DCLICK) {
        selectionLock_ = true;
        strategy_->OnLButtonDblClk(event.GetX(), event.GetY());
    } else if (type == wxEVT_MOTION) {
        if (!selectionLock_) strategy_->OnMouseMove(event.GetX(), event.GetY(), event.LeftIsDown() && dragging_);
    }
    if (mayWrite) NotifyIfChanged(before);
    UpdateCaret();
}

void CStrategyEdit::OnFocus(wxFocusEvent& event) {
    event.Skip();
    if (native_ && event.GetEventObject() == this) {
        // The drawn field had the focus before its font made it native (the
        // toolkit gives it back on activation): the keys go to the native
        // field, never to the frame around it.
        if (event.GetEventType() == wxEVT_SET_FOCUS)
            CallAfter([this] {
                if (native_ && FindFocus() == this) native_->SetFocus();
            });
        return;  // forwarded below
    }
    const bool gained = event.GetEventType() == wxEVT_SET_FOCUS;
    if (native_ && event.GetEventObject() == native_) {
        if (gained)
            RestoreKeptSelection();
        else
            KeepSelection();
    }
    if (gained) {
        auto* japanese = dynamic_cast<CJapaneseTextInput*>(strategy_.get());
        focusFromPopup_ = japanese && japanese->IsPopupOpen();
    }
    if (strategy_) {
        if (gained)
            strategy_->OnSetFocus();
        else
            strategy_->OnKillFocus();
    }
    // The focus goes to a button of the field's own window (OK, "Go!",
    // Next): its command ends the typing, so the letters still pending go
    // into the text it reads. Elsewhere they stay pending.
    if (!gained && dynamic_cast<wxAnyButton*>(event.GetWindow()) &&
        wxGetTopLevelParent(event.GetWindow()) == wxGetTopLevelParent(this))
        CommitPendingTyping();
    UpdateCaret();
    if (pendingOverlay_ && !gained) pendingOverlay_->Hide();
    // Back in the field (its window active again): the letters still
    // pending show at the caret again.
    if (pendingOverlay_ && gained) CallAfter(&CStrategyEdit::UpdatePendingOverlay);
    if (native_ && event.GetEventObject() == native_) {
        // The owner hears of the native field's focus as the edit's own.
        wxFocusEvent own(event.GetEventType(), GetId());
        own.SetEventObject(this);
        own.SetWindow(event.GetWindow());
        GetEventHandler()->ProcessEvent(own);
    }
    Refresh(false);
}

void CStrategyEdit::OnIdle(wxIdleEvent& event) {
    event.Skip();
    const bool kana = GetKanaConverter()->IsHiraganaMode() != 0;
    if (kana == kanaMode_) return;
    kanaMode_ = kana;
    if (!strategy_ || !HasFocus()) return;
    if (!kana) strategy_->DropPendingTyping();
    if (native_)
        UpdatePendingOverlay();
    else
        Refresh(false);
}

void CStrategyEdit::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (native_) native_->SetSize(GetClientSize());
    if (strategy_ && IsShownOnScreen()) strategy_->OnSize(GetClientSize().x, GetClientSize().y);
    SyncScrollBar();
    UpdateCaret();
}

void CStrategyEdit::UpdateCaret() {
    wxCaret* caret = GetCaret();
    if (!caret || !IsStrategyActive()) return;
    auto* fe = static_cast<CFarEastTextInput*>(strategy_.get());
    int x = 0, y = 0;
    fe->CaretClientPoint(x, y);
    caret->SetSize(1, fe->Layout().GetLineHeight());
    caret->Move(x, y);
    const int height = ClientHeight() - 2 * fe->GetMargin() - 2;
    // A read-only field shows its caret too: it is a Tab stop, and the caret
    // is where it shows that it has the keys (the arrow keys move it).
    const bool show = FindFocus() == this &&
                      fe->Layout().IsCaretLineVisible(fe->FirstLine(), std::max(height, fe->Layout().GetLineHeight()));
    if (show != caret->IsVisible()) caret->Show(show);
}

void CStrategyEdit::UpdatePendingOverlay() {
    auto* overlay = static_cast<PendingOverlay*>(pendingOverlay_);
    if (!overlay || !native_) return;
    auto* fe = dynamic_cast<CFarEastTextInput*>(strategy_.get());
    std::string pending = fe && HasFocus() ? fe->PendingDisplay() : std::string();
    if (pending.empty()) {
        overlay->Hide();
        return;
    }
    int x = 0, y = 0, h = 0;
    NativeCaretPoint(x, y, h);
    wxPoint at = native_->GetPosition() + wxPoint(x, y);
    wxString text = wxString::FromAscii(pending.c_str());
    wxClientDC dc(overlay);
    dc.SetFont(font_);
    wxSize extent = dc.GetTextExtent(text);
    overlay->SetText(text);
    overlay->SetSize(at.x, at.y, extent.x, extent.y);
    overlay->Show();
    focus::Raise(overlay);
    overlay->PassClicksThrough();
}

std::string CStrategyEdit::GetPendingOverlayText() const {
    auto* overlay = static_cast<PendingOverlay*>(pendingOverlay_);
    return overlay && overlay->IsShown() ? overlay->GetText().utf8_string() : std::string();
}

void CStrategyEdit::DrawPending(wxDC& dc) {
    auto* fe = static_cast<CFarEastTextInput*>(strategy_.get());
    std::string pending = fe->PendingDisplay();
    if (pending.empty() || !HasFocus()) return;
    int x = 0, y = 0;
    fe->CaretClientPoint(x, y);
    wxString text = wxString::FromAscii(pending.c_str());
    wxSize extent = dc.GetTextExtent(text);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(x, y, extent.x, extent.y);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, x, y);
}

wxVisualAttributes CStrategyEdit::GetDefaultAttributes() const {
    static const wxVisualAttributes look = wxNavigationEnabled<wxControl>::GetDefaultAttributes();
    return look;
}

void CStrategyEdit::OnPaint(wxPaintEvent&) {
    SyncScrollBar();
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
    if (IsStrategyActive()) UpdateCaret();
    OnPaintDone();
}

void CStrategyEdit::PaintTo(wxDC& dc) {
    // The text area leaves the scroll bar's strip.
    const wxSize size(ClientWidth(), GetClientSize().y);
    if (!IsStrategyActive()) {
        dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
        dc.Clear();
        return;
    }
    auto* fe = static_cast<CFarEastTextInput*>(strategy_.get());
    wxColour back = fe->HasCustomColors() ? FromRgb(fe->GetBackground())
                    : IsReadOnly()        ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)
                                          : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBrush(wxBrush(back));
    if (style_ & es::kBorder)
        dc.SetPen(wxPen(fe->HasCustomColors() ? FromRgb(fe->GetFrameColor())
                                              : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
    else
        dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int m = fe->GetMargin();
    wxRect r(m, m + 1, std::max(0, size.x - 2 * m), std::max(0, size.y - 2 * m - 2));
    dc.SetFont(font_);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    WxDrawer drawer(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT),
                    wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT),
                    wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    fe->Layout().Draw(drawer, r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1, fe->FirstLine());
    DrawPending(dc);
}

// ---- the context menu --------------------------------------------------------------------------------

void CStrategyEdit::BuildContextMenu(CPopupMenuBuilder<CStrategyEdit>& b) {
    namespace t = texteditcmd;
    auto T = [](int command) { return cmd::MenuText(cmd::Scope::TextEdit, command); };
    const bool shiftJis = IsShiftJisFont();
    const bool hasSel = HasSelection();
    const bool editable = !IsReadOnly();
    const std::string sel = GetSelText();
    const bool hasText = !GetText().empty();
    LanguageToolsRef tools = GetLanguageTools();
    auto strategy = tools->GetLanguageStrategy();
    using E = CStrategyEdit;
    if (HasKanaStrategy() && editable) {
        const bool kana = strategy->IsKanaMode();
        // The item offers the other mode.
        const int other = kana ? t::kRomajiMode : t::kKanaMode;
        b.AddItem(T(other),
                  [](E&) {
                      auto s = GetLanguageTools()->GetLanguageStrategy();
                      s->SetKanaMode(!s->IsKanaMode());
                  },
                  shiftJis, other);
        b.AddItem(T(t::kConvertToKanji), [](E& e) { e.ConvertToKanji(); }, hasSel && shiftJis, t::kConvertToKanji);
        b.AddSeparator();
    }
    if (strategy->HasDictionary()) {
        const bool canSearch = strategy->CanSearchDictionary(sel, &fontSpec_);
        b.AddItem(T(t::kQuery), [](E& e) { e.RunTool(t::kQuery, false); }, canSearch, t::kQuery);
        b.AddItem(T(t::kAnalyze), [](E& e) { e.RunTool(t::kAnalyze, false); }, canSearch, t::kAnalyze);
        b.AddItem(T(t::kSelectKanji), [](E& e) { e.RunTool(t::kSelectKanji, false); },
                  strategy->CanSelectKanji(sel, &fontSpec_), t::kSelectKanji);
        b.AddItem(T(t::kKanjiInfo), [](E& e) { e.RunTool(t::kKanjiInfo, false); },
                  strategy->CanShowKanjiInfo(sel, &fontSpec_), t::kKanjiInfo);
        wxWindow* top = wxGetTopLevelParent(this);
        const bool inTextpad = top && top->GetLabel().Contains("TextPad");
        if (!inTextpad)
            b.AddItem(T(t::kAddToTextpad), [](E& e) { e.RunTool(t::kAddToTextpad, true); },
                      strategy->CanAddToTextpad() && hasSel && tools->FontMatchesCharset(&fontSpec_, false),
                      t::kAddToTextpad);
        b.AddSeparator();
    }
    if (editable) b.AddItem(T(t::kCut), [](E& e) { e.Cut(); }, hasSel, t::kCut);
    b.AddItem(T(t::kCopy), [](E& e) { e.Copy(); }, hasSel, t::kCopy);
    if (editable) {
        b.AddItem(T(t::kPaste), [](E& e) { e.Paste(); }, tools->IsClipboardTextAvailable(), t::kPaste);
        b.AddSeparator();
        b.AddItem(T(t::kClear), [](E& e) { e.Clear(); }, hasText, t::kClear);
        b.AddItem(T(t::kSelectAll), [](E& e) { e.SelectAll(); }, hasText, t::kSelectAll);
    }
}

void CStrategyEdit::ShowContextMenu(const wxPoint& screen) {
    InOwnHandler running(this);
    CPopupMenuBuilder<CStrategyEdit> builder(this);
    BuildContextMenu(builder);
    builder.SetImageToolbar(105);  // the edit's toolbar pictures
    menuOpen_ = true;
    builder.Track(screen.x, screen.y);
    menuOpen_ = false;
}

void CStrategyEdit::OnContextMenu(wxContextMenuEvent& event) {
    wxPoint p = event.GetPosition();
    if (p == wxDefaultPosition) {
        // From the keyboard: at the caret.
        int x = 0, y = 0, h = 0;
        if (IsStrategyActive())
            static_cast<CFarEastTextInput*>(strategy_.get())->CaretClientPoint(x, y);
        else
            NativeCaretPoint(x, y, h);
        p = wxWindow::ClientToScreen(wxPoint(x, y));
    }
    ShowContextMenu(p);
}

bool WxKeyboardState::IsCapsLockOn() const { return wxGetKeyState(WXK_CAPITAL); }
