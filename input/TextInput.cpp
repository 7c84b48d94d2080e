/*
 * Implements the text inputs that fields type into, and the factory that picks one through the
 * language tools. CFarEastTextInput emulates an edit on a CTextLayout when its window has no
 * native host, and otherwise forwards text calls to that host; LayoutHost gives the layout the
 * same ITextHost interface, so the typing aids work on either. CJapaneseTextInput turns romaji
 * into kana through the shared kana converter, holding letters that may still begin a key in
 * pending_ and writing them out before a selection, a TAB or a kanji conversion starts.
 * CPinyinTextInput reconverts the whole field after each vowel, tone digit or colon.
 */
#include "input/TextInput.h"

#include <algorithm>
#include <cstring>

#include "input/KanaConverter.h"
#include "input/PinyinConverter.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"

namespace {
class NoCapsLock : public IKeyboardState {
public:
    bool IsCapsLockOn() const override { return false; }
};

// Default popup: Open does nothing and returns 0, so ConvertToKanji gives the focus straight back
// to the field.
class NoCandidatePopup : public ICandidatePopup {
public:
    int Open(CTextInput&, const std::string&, int, int) override { return 0; }
    void Forget(CTextInput&) override {}
};

bool CapsLockOn() { return GetService<IKeyboardState>().IsCapsLockOn(); }

// A typed character in the code page; empty when the code page cannot hold it
// exactly (no form, or only a like one: "～" for "〜" in code page 932).
std::string CharToCodePage(char32_t code, int codePage) {
    std::u16string wide;
    if (code >= 0x10000 && code <= 0x10FFFF) {
        // Above the BMP a surrogate pair is built: U+1F600 gives 0xF600 after the subtraction,
        // then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        code -= 0x10000;
        wide.push_back(char16_t(0xD800 + (code >> 10)));
        wide.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else if (code < 0xD800 || (code >= 0xE000 && code < 0x10000)) {
        wide.push_back(char16_t(code));
    } else {
        return std::string();
    }
    std::string bytes = ConvertFromWide(wide, codePage);
    // The round trip rejects bytes that the code page reads back as a different character, such as
    // a substituted default character.
    if (bytes.empty() || ConvertToWide(bytes, codePage) != wide) return std::string();
    return bytes;
}
}  // namespace

template <>
std::shared_ptr<IKeyboardState> MakeDefaultService<IKeyboardState>() {
    return std::make_shared<NoCapsLock>();
}

template <>
std::shared_ptr<ICandidatePopup> MakeDefaultService<ICandidatePopup>() {
    return std::make_shared<NoCandidatePopup>();
}

// Turns lone CR, lone LF and CR LF each into one CR LF: "a\rb\nc\r\n" gives "a\r\nb\r\nc\r\n". An
// LF followed by a CR counts as two breaks.
std::string ToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// width is in and out: the text is broken at the given width in multi-line style, width then
// becomes the widest line, and the height returned is the line count times the line height.
int CTextInput::CalcTextRect(ITextMeasurer& measurer, int& width, const std::string& text) const {
    CTextLayout layout(codePage_, es::kMultiLine);
    layout.SetText(text);
    layout.MeasureGlyphs(measurer);
    layout.Layout(width);
    width = layout.MaxLineWidth();
    return layout.LineCount() * layout.GetLineHeight();
}

// ---- the layout as the typing aids' text --------------------------------------------

class CFarEastTextInput::LayoutHost : public ITextHost {
public:
    // Lets the typing aids edit the emulated layout through ITextHost, the interface a native host
    // offers; each change relayouts and repaints.
    explicit LayoutHost(CFarEastTextInput& input) : in_(input) {}
    std::string GetText() const override { return in_.layout_.GetText(); }
    void SetText(const std::string& text) override {
        int caret = in_.layout_.GetCaret();
        in_.layout_.SetText(text);
        in_.layout_.SetCaret(caret);
        in_.Relayout(true);
    }
    std::string GetSelText() const override { return in_.layout_.GetSelectedText(); }
    void ReplaceSel(const std::string& text, bool keepSelected) override {
        in_.layout_.InsertText(text, keepSelected, &in_.window_->Measurer());
        in_.Relayout(true);
    }
    int GetCaretByte() const override { return in_.layout_.CaretByteOffset(); }
    void SetCaretByte(int offset) override {
        in_.layout_.ClearSelection();
        in_.layout_.SetCaret(in_.layout_.ByteOffsetToIndex(offset));
        in_.Relayout(true);
    }
    bool IsReadOnly() const override { return in_.layout_.IsReadOnly(); }
    void GetSelectionBytes(int& anchor, int& caret) const override {
        const CTextLayout& l = in_.layout_;
        caret = l.CaretByteOffset();
        // Without a selection the anchor equals the caret, which CommitPendingIntoSelection reads
        // as nothing selected.
        anchor = l.HasSelection() ? l.ByteOffsetOfIndex(l.GetSelectionStart()) : caret;
    }
    void SelectBytes(int anchor, int caret) override {
        in_.layout_.SelectBytes(anchor, caret);
        in_.Relayout(true);
    }

private:
    CFarEastTextInput& in_;
};

// ---- the emulated edit ----------------------------------------------------------------

CFarEastTextInput::CFarEastTextInput(ITextInputWindow* window, int codePage)
    : CTextInput(window, codePage),
      layoutHost_(std::make_unique<LayoutHost>(*this)),
      layout_(codePage, window ? window->GetStyle() : 0) {
    // Emulation runs only for a window without a native host; with no window active_ is false.
    active_ = window && !window->NativeHost();
}

CFarEastTextInput::~CFarEastTextInput() { GetService<ICandidatePopup>().Forget(*this); }

// The native host is used whenever there is one and emulation is off; otherwise the layout host.
ITextHost& CFarEastTextInput::Host() {
    ITextHost* native = window_ && !active_ ? window_->NativeHost() : nullptr;
    return native ? *native : *layoutHost_;
}

const ITextHost& CFarEastTextInput::Host() const { return const_cast<CFarEastTextInput*>(this)->Host(); }

int CFarEastTextInput::TextWidth() const { return window_ ? std::max(0, window_->ClientWidth() - 2 * margin_) : 0; }

// Example: a client height of 40 and margin_ 3 leave 40 - 6 - 2 = 32.
int CFarEastTextInput::TextHeight() const {
    return window_ ? std::max(0, window_->ClientHeight() - 2 * margin_ - 2) : 0;
}

void CFarEastTextInput::SetFirstLine(int line) {
    firstLine_ = std::clamp(line, 0, std::max(0, layout_.LineCount() - 1));
}

// At least one line, and a zero line height is taken as 1 to keep the division defined: 32 pixels
// at 15 per line give 2.
int CFarEastTextInput::VisibleLineCount() const { return std::max(1, TextHeight() / std::max(1, layout_.GetLineHeight())); }

int CFarEastTextInput::MaxFirstLine() const { return std::max(0, layout_.LineCount() - VisibleLineCount()); }

void CFarEastTextInput::ScrollLines(int delta) {
    if (!active_) return;
    firstLine_ = std::clamp(firstLine_ + delta, 0, MaxFirstLine());
    if (window_) window_->Invalidate();
}

// Lays the text out at the field's width and scrolls so the caret line is in view; without
// emulation only the repaint is done.
void CFarEastTextInput::Relayout(bool invalidate) {
    if (!active_) {
        if (invalidate && window_) window_->Invalidate();
        return;
    }
    layout_.MeasureGlyphs(window_->Measurer());
    layout_.Layout(TextWidth());
    int height = TextHeight();
    int last = layout_.LastVisibleLine(firstLine_, height);
    int caretLine = layout_.CaretLine();
    if (caretLine < firstLine_)
        firstLine_ = caretLine;
    else if (caretLine > last)
        firstLine_ += caretLine - last;
    // No empty room below the text while lines above are out of view (a
    // field made larger shows its text from the top again).
    firstLine_ = std::min(firstLine_, MaxFirstLine());
    SetFirstLine(firstLine_);
    if (invalidate) window_->Invalidate();
}

// Layout coordinates become client coordinates by adding the margin and the one extra pixel that
// OnLButtonDown and OnMouseMove take off; x stays at least 2 pixels inside the right edge.
void CFarEastTextInput::CaretClientPoint(int& x, int& y) const {
    layout_.CaretPoint(firstLine_, x, y);
    x += margin_;
    y += margin_ + 1;
    if (window_) x = std::min(x, window_->ClientWidth() - 2);
}

bool CFarEastTextInput::HandleKey(const KeyPress& key) {
    if (!active_) return false;
    const unsigned style = window_->GetStyle();
    const int k = key.key;
    if (k == vk::kPrior || k == vk::kNext) {
        // Not consumed: as a window does with the keys it is passed, the
        // view scrolls by a page and the caret keeps its place in the text.
        const int page = VisibleLineCount();
        ScrollLines(k == vk::kPrior ? -page : page);
        return false;
    }
    // Without Shift the selection is cleared before the move; with Shift, AnchorSelection runs
    // before the move only when nothing is selected yet, and ExtendSelection after it.
    if (k >= vk::kEnd && k <= vk::kDown) {
        if (!key.shift)
            layout_.ClearSelection();
        else if (!layout_.HasSelection())
            layout_.AnchorSelection();
        switch (k) {
        case vk::kEnd: layout_.MoveEnd(); break;
        case vk::kHome: layout_.MoveHome(); break;
        case vk::kLeft: key.ctrl ? layout_.MoveWordLeft() : layout_.MoveLeft(); break;
        case vk::kRight: key.ctrl ? layout_.MoveWordRight() : layout_.MoveRight(); break;
        case vk::kUp: layout_.MoveUp(); break;
        case vk::kDown: layout_.MoveDown(); break;
        }
        if (key.shift) layout_.ExtendSelection();
        Relayout(true);
        return true;
    }
    switch (k) {
    // With nothing selected, Backspace at the very start is not consumed; elsewhere in a read-only
    // field it is consumed but deletes nothing.
    case vk::kBack:
        if (layout_.HasSelection()) {
            layout_.DeleteSelection();
        } else if (layout_.CanMoveLeft()) {
            if (layout_.IsReadOnly()) return true;
            layout_.DeleteCharBefore();
        } else {
            return false;
        }
        Relayout(true);
        return true;
    case vk::kTab:
        // TAB and Return are taken only with Ctrl or in a field with es::kWantReturn; otherwise
        // the window handles them.
        if (!key.ctrl && !(style & es::kWantReturn)) return false;
        // The TAB ends the typing before it, as Return does: the letters
        // still pending go in first, the TAB after them.
        CommitPendingTyping();
        layout_.InsertText("\t", false, &window_->Measurer());
        Relayout(true);
        return true;
    case vk::kReturn:
        if (!key.ctrl && !(style & es::kWantReturn)) return false;
        layout_.InsertNewLine(&window_->Measurer());
        Relayout(true);
        return true;
    // Caps Lock changes how a Japanese input draws its pending letters (PendingDisplay), so the
    // field is repainted; the key is not consumed.
    case vk::kCapital:
        window_->Invalidate();
        return false;
    case vk::kDelete:
        // Shift+Delete is not consumed; Delete removes the selection or the one character after
        // the caret.
        if (key.shift) return false;
        if (layout_.HasSelection())
            layout_.DeleteSelection();
        else
            layout_.DeleteChars(1);
        Relayout(true);
        return true;
    case 'A':
        if (!key.ctrl) return false;
        // BeginSelection comes first so pending letters are written before everything is selected.
        BeginSelection();
        layout_.SelectAll();
        Relayout(true);
        return true;
    default:
        return false;
    }
}

bool CFarEastTextInput::FilterKey(const KeyPress& key) { return HandleKey(key); }

bool CFarEastTextInput::InsertTypedChar(char32_t code) {
    if (!active_) return false;
    if (code == 8 || code == 13) return true;  // the key handling did the work
    // A TAB character only repaints; HandleKey inserts TABs itself.
    if (code == 9) {
        window_->Invalidate();
        return true;
    }
    if (code < 0x20 || code == 0x7F) return true;  // control characters insert nothing
    std::string bytes = CharToCodePage(code, codePage_);
    if (bytes.empty()) {  // the field's code page cannot hold it
        GetUi().Beep();
        return true;
    }
    layout_.InsertText(bytes, false, &window_->Measurer());
    Relayout(true);
    return true;
}

bool CFarEastTextInput::OnChar(char32_t code) { return InsertTypedChar(code); }

void CFarEastTextInput::OnLButtonDown(int x, int y) {
    if (!active_) return;
    // The margin and the one-pixel top offset of the drawn text are taken off before hit-testing
    // from the first visible line.
    layout_.ClickAt(x - margin_, y - margin_ - 1, firstLine_);
    Relayout(true);
}

void CFarEastTextInput::OnLButtonUp(int, int) {
    if (active_) window_->CaptureMouse(false);
}

void CFarEastTextInput::OnMouseMove(int x, int y, bool leftDown) {
    if (!active_ || !leftDown) return;
    window_->CaptureMouse(true);
    // The drag begins to select: the pending letters go in at the caret
    // first, and the selection starts behind them.
    if (!layout_.HasSelection() && layout_.PointToIndex(x - margin_, y - margin_ - 1, firstLine_) != layout_.GetCaret())
        BeginSelection();
    layout_.DragTo(x - margin_, y - margin_ - 1, firstLine_);
    Relayout(true);
}

void CFarEastTextInput::OnLButtonDblClk(int, int) {
    if (!active_) return;
    BeginSelection();
    layout_.SelectWordAtCaret();
    Relayout(true);
}

std::string CFarEastTextInput::GetText() const { return Host().GetText(); }

void CFarEastTextInput::SetText(const std::string& text) {
    if (!active_) {
        Host().SetText(text);
        return;
    }
    layout_.SetText(text);
    // The view restarts at the top; measuring and layout come before MoveCaretToEnd so the caret's
    // line is known, and the final Relayout scrolls that line into view.
    firstLine_ = 0;
    layout_.MeasureGlyphs(window_->Measurer());
    layout_.Layout(TextWidth());
    layout_.MoveCaretToEnd();
    Relayout(true);
}

void CFarEastTextInput::ReplaceSel(const std::string& text, bool keepSelected) { Host().ReplaceSel(text, keepSelected); }

void CFarEastTextInput::Copy() {
    std::string sel = GetSelText();
    // Nothing is copied for an empty selection; the window's font goes along to the clipboard
    // call.
    if (sel.empty()) return;
    FontSpec font = window_ ? window_->GetFontSpec() : FontSpec();
    GetLanguageTools()->CopyToClipboard(sel, &font);
}

void CFarEastTextInput::Cut() {
    // Copy first, then delete; without emulation the selection is deleted by replacing it with
    // nothing.
    if (!HasSelection()) return;
    Copy();
    if (active_) {
        layout_.DeleteSelection();
        Relayout(true);
    } else {
        Host().ReplaceSel(std::string(), false);
    }
}

bool CFarEastTextInput::HasSelection() const {
    if (active_) return layout_.HasSelection();
    return !Host().GetSelText().empty();
}

int CFarEastTextInput::CalcTextRect(ITextMeasurer& measurer, int& width, const std::string& text) const {
    int h = CTextInput::CalcTextRect(measurer, width, text);
    // Only the width gains the margins; the height stays the layout's.
    width += 2 * margin_;
    return h;
}

void CFarEastTextInput::SelectAll() {
    if (!active_) return;
    BeginSelection();
    layout_.SelectAll();
    Relayout(true);
}

void CFarEastTextInput::OnSetFocus() {
    layout_.SetShowSelection(true);
    if (window_) window_->Invalidate();
}

void CFarEastTextInput::OnKillFocus() {
    // After focus loss the selection stays drawn only while keepSelection_ is set, as
    // ConvertToKanji sets it during the popup.
    layout_.SetShowSelection(keepSelection_);
    if (window_) window_->Invalidate();
}

void CFarEastTextInput::OnSize(int, int) { Relayout(true); }

std::string CFarEastTextInput::GetSelText() const { return Host().GetSelText(); }

void CFarEastTextInput::SetColors(uint32_t background, uint32_t frame, int margin) {
    customColors_ = true;
    background_ = background;
    frame_ = frame;
    margin_ = std::max(0, margin);
}

void CFarEastTextInput::SetTextOrigin(int x, int y) { layout_.SetOrigin(x, y); }

void CFarEastTextInput::SetReadOnly(bool readOnly) { layout_.SetReadOnly(readOnly); }

bool CFarEastTextInput::IsReadOnly() const { return layout_.IsReadOnly(); }

// ---- Japanese ---------------------------------------------------------------------------

CJapaneseTextInput::CJapaneseTextInput(ITextInputWindow* window, int codePage) : CFarEastTextInput(window, codePage) {
    kana_ = true;
}

namespace {
// The Japanese input whose focus enabled kana entry last: the focus may
// reach a new field before the old one hears that it lost it.
CJapaneseTextInput* g_kanaEntryOwner = nullptr;
}  // namespace

CJapaneseTextInput::~CJapaneseTextInput() {
    if (g_kanaEntryOwner == this) g_kanaEntryOwner = nullptr;
}

bool CJapaneseTextInput::FilterKey(const KeyPress& key) {
    CKanaConverter* kana = GetKanaConverter();
    const bool readOnly = window_ && (window_->GetStyle() & es::kReadOnly);
    // The hiragana switch is shared by every input: letters left pending from before it was turned
    // off are dropped first.
    DropPendingWhileKanaOff();
    // F2, or Ctrl+Space in a writable field, toggles romaji typing for every Japanese input at
    // once.
    if (key.key == vk::kF2 || (key.key == vk::kSpace && key.ctrl && !readOnly)) {
        kana->SetHiraganaMode(kana->IsHiraganaMode() ? 0 : 1);
        DropPendingWhileKanaOff();
        if (window_) window_->Invalidate();
        return true;
    }
    if ((key.key == vk::kBack || key.key == vk::kDelete) && !pending_.empty()) {
        // While letters are pending, Backspace and Delete take off the last letter instead of
        // editing the text.
        pending_.pop_back();
        Relayout(true);
        return true;
    }
    // A moving key with Shift selects (in a native control the page keys
    // too), Ctrl+A selects everything.
    const bool moving = (key.key >= vk::kEnd && key.key <= vk::kDown) ||
                        (!active_ && (key.key == vk::kPrior || key.key == vk::kNext));
    if ((key.shift && moving) || (key.ctrl && !key.shift && key.key == 'A')) BeginSelection();
    return HandleKey(key);
}

bool CJapaneseTextInput::OnChar(char32_t code) {
    const unsigned style = window_ ? window_->GetStyle() : 0;
    // In an emulated field with es::kWantReturn a Return character inserts CR LF directly.
    if (active_ && (style & es::kWantReturn) && code == 13) {
        layout_.InsertText("\r\n", false, &window_->Measurer());
        Relayout(true);
        return true;
    }
    DropPendingWhileKanaOff();
    if (code >= 0x20 && code < 0x7F && GetKanaConverter()->IsHiraganaMode()) {
        char c = char(code);
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        TypeRomaji(c);
        Relayout(true);
        return true;
    }
    return CFarEastTextInput::OnChar(code);
}

// Adds one letter to the pending romaji and writes kana once a key is complete. Example: "K" stays
// pending as it begins keys; "KA" hits and writes か (カ with Caps Lock). "KK" writes っ and keeps
// "K" pending, so "KKA" ends as っか. "NK" writes ん and starts over with "K". A letter that begins
// no key with the pending letters is dropped and pending_ stays. Returns true when the letter is
// left pending.
bool CJapaneseTextInput::TypeRomaji(char c) {
    CKanaConverter* kana = GetKanaConverter();
    const bool katakana = CapsLockOn();
    auto insert = [&](const char* key) {
        auto it = kana->Find(key);
        if (it == kana->End()) return;
        // A read-only field takes no typed text (a native control would
        // take it from the program).
        if (Host().IsReadOnly()) return;
        // Caps Lock at the moment of writing picks the katakana column.
        const CJString& text = katakana ? it->second.second : it->second.first;
        Host().ReplaceSel(text.GetText(), false);
    };
    std::string candidate = pending_ + c;
    auto hit = kana->Find(candidate);
    if (hit != kana->End()) {
        insert(candidate.c_str());
        pending_.clear();
        return false;
    }
    if (kana->IsKeyPrefix(candidate)) {
        pending_ = candidate;
        return true;
    }
    if (pending_ == "N") {
        insert("N ");
        // The character then starts afresh, so one that begins no key is
        // dropped instead of blocking everything typed after it.
        pending_.clear();
        return TypeRomaji(c);
    }
    if (!pending_.empty() && pending_.back() == c) {
        insert("XTU");
        return true;
    }
    return false;
}

// The pending letters as drawn: lower case, or upper case while Caps Lock would write katakana;
// nothing in a read-only field or with romaji typing off.
std::string CJapaneseTextInput::PendingDisplay() const {
    if (window_ && (window_->GetStyle() & es::kReadOnly)) return std::string();
    if (!GetKanaConverter()->IsHiraganaMode()) return std::string();
    std::string shown = pending_;
    if (!CapsLockOn())
        for (char& ch : shown)
            if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    return shown;
}

std::string CJapaneseTextInput::CommittedPending() const {
    CKanaConverter* kana = GetKanaConverter();
    const bool katakana = CapsLockOn();
    std::string text;
    // A lone pending "N" is written as ん or ン, the way TypeRomaji writes it before a letter that
    // begins no key.
    if (pending_ == "N") {
        auto it = kana->Find("N ");
        if (it != kana->End()) text = (katakana ? it->second.second : it->second.first).GetText();
    }
    if (text.empty()) {
        // The letters as they were shown: lower case unless Caps Lock is on.
        text = pending_;
        if (!katakana)
            for (char& ch : text)
                if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    }
    return text;
}

void CJapaneseTextInput::CommitPendingTyping() {
    DropPendingWhileKanaOff();
    if (pending_.empty()) return;
    const std::string text = CommittedPending();
    // pending_ is cleared even in a read-only field, so the letters never linger.
    pending_.clear();
    if (Host().IsReadOnly()) return;
    Host().ReplaceSel(text, false);
    if (active_) Relayout(true);
}

void CJapaneseTextInput::BeginSelection() {
    if (pending_.empty()) return;
    CommitPendingTyping();
    // The selection starts behind the letters just written.
    if (active_ && !layout_.HasSelection()) {
        layout_.AnchorSelection();
        layout_.ExtendSelection();
    }
}

// Writes pending letters at byte at (the anchor when negative, clamped to the text) while a
// selection exists, and keeps that selection on its text; with nothing selected the letters stay
// pending.
void CJapaneseTextInput::CommitPendingIntoSelection(int at) {
    DropPendingWhileKanaOff();
    if (pending_.empty()) return;
    ITextHost& host = Host();
    int anchor = 0, caret = 0;
    host.GetSelectionBytes(anchor, caret);
    if (anchor == caret) return;
    const std::string text = CommittedPending();
    pending_.clear();
    if (host.IsReadOnly()) return;
    if (at < 0) at = anchor;
    at = std::clamp(at, 0, int(host.GetText().size()));
    host.SetCaretByte(at);
    host.ReplaceSel(text, false);
    // The selection keeps its text: letters written in front of it move it
    // on, letters inside it or at its end belong to it.
    const int n = int(text.size());
    int start = std::min(anchor, caret), end = std::max(anchor, caret);
    // Example: selection 2 to 6, two bytes written at 4: start stays 2, end becomes 8; written at
    // 2, it becomes 4 to 8.
    if (at <= start) start += n;
    if (at <= end) end += n;
    if (anchor < caret)
        host.SelectBytes(start, end);
    else
        host.SelectBytes(end, start);
    if (active_) Relayout(true);
}

void CJapaneseTextInput::DropPendingWhileKanaOff() {
    if (!GetKanaConverter()->IsHiraganaMode()) pending_.clear();
}

void CJapaneseTextInput::Relayout(bool invalidate) {
    if (!GetKanaConverter()->IsHiraganaMode() && window_ && window_->HasFocus()) pending_.clear();
    CFarEastTextInput::Relayout(invalidate);
}

void CJapaneseTextInput::SetText(const std::string& text) {
    pending_.clear();
    CFarEastTextInput::SetText(text);
}

void CJapaneseTextInput::OnSetFocus() {
    CFarEastTextInput::OnSetFocus();
    // The field taking the focus becomes the owner and turns kana entry on for the process.
    g_kanaEntryOwner = this;
    GetKanaConverter()->EnableKanaEntry(1);
    // A box shown during the popup's search gives the field the focus back
    // while the popup still converts its selection: the selection stays.
    if (popupOpen_ && !GetService<ICandidatePopup>().IsOpenFor(*this)) {
        // popupOpen_ ends once the service no longer reports the popup open for this input, and
        // keepSelection_ gets back the value ConvertToKanji saved.
        popupOpen_ = false;
        keepSelection_ = savedKeepSelection_;
        if (active_) {
            layout_.AnchorSelection();
            layout_.ExtendSelection();
        } else {
            Host().SetCaretByte(Host().GetCaretByte());
        }
    }
}

void CJapaneseTextInput::OnKillFocus() {
    CFarEastTextInput::OnKillFocus();
    // A field whose focus loss arrives after another field took the focus is no longer the owner
    // and leaves kana entry on.
    if (g_kanaEntryOwner != this) return;
    g_kanaEntryOwner = nullptr;
    GetKanaConverter()->EnableKanaEntry(0);
}

void CJapaneseTextInput::ConvertToKanji() {
    if (!window_) return;
    // The conversion ends the typing: no letter is lost to the popup's
    // writing.
    CommitPendingTyping();
    popupOpen_ = true;
    // keepSelection_ is forced on so the selection stays drawn while the field is without focus;
    // OnSetFocus restores the saved value.
    savedKeepSelection_ = keepSelection_;
    keepSelection_ = true;
    std::string query = GetSelText();
    int x = 0, y = 0, lineHeight = 0;
    if (active_) {
        CaretClientPoint(x, y);
        lineHeight = layout_.GetLineHeight();
    } else {
        window_->NativeCaretPoint(x, y, lineHeight);
    }
    y += lineHeight;
    window_->ClientToScreen(x, y);
    int count = GetService<ICandidatePopup>().Open(*this, query, x, y);
    // With no candidate the field takes the focus back at once.
    if (count == 0) window_->TakeFocus();
}

// ---- pinyin -------------------------------------------------------------------------------

bool CPinyinTextInput::OnChar(char32_t code) {
    // Only ASCII vowels, v, tone digits 1 to 4 and the colon go through conversion; code 0 is
    // excluded because strchr would match the string's terminating nul.
    if (code >= 0x80 || code == 0 || !std::strchr("aeiouv1234:", int(code))) return CFarEastTextInput::OnChar(code);
    ITextHost& host = Host();
    if (host.IsReadOnly()) return true;
    host.ReplaceSel(std::string(1, char(code)), false);
    std::string text = host.GetText();
    // The whole field is reconverted after the character is written, with the caret read as a byte
    // offset.
    int caret = host.GetCaretByte();
    bool changed = false;
    std::string converted = GetPinyinConverter()->ConvertTyped(text.c_str(), &changed);
    if (changed) {
        // The caret stays right after the syllable just typed.
        int shift = int(text.size()) - int(converted.size());
        host.SetText(converted);
        host.SetCaretByte(std::clamp(caret - shift, 0, int(converted.size())));
    }
    if (window_) window_->Invalidate();
    return true;
}

// ---- the factory ---------------------------------------------------------------------------

std::unique_ptr<CTextInput> CreateTextInput(ITextInputWindow* window, int languageIndex) {
    FontSpec font;
    if (window) font = window->GetFontSpec();
    // The window's font is passed only when there is a window; the language tools choose the kind
    // and the code page.
    TextInputChoice choice = GetLanguageTools()->ChooseTextInput(window != nullptr, window ? &font : nullptr, languageIndex);
    switch (choice.kind) {
    case TextInputKind::FarEast: return std::make_unique<CFarEastTextInput>(window, choice.codePage);
    case TextInputKind::Japanese: return std::make_unique<CJapaneseTextInput>(window, choice.codePage);
    case TextInputKind::Pinyin: return std::make_unique<CPinyinTextInput>(window, choice.codePage);
    case TextInputKind::None: break;
    }
    return nullptr;
}
