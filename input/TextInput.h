#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "input/TextLayout.h"
#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

// Key codes the text-input strategies handle (the classic virtual-key values;
// letters are their upper-case ASCII codes).
namespace vk {
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kCapital = 20;
constexpr int kSpace = 32;
constexpr int kPrior = 33;
constexpr int kNext = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kF2 = 113;
constexpr int kF5 = 116;
constexpr int kF6 = 117;
constexpr int kF7 = 118;
constexpr int kF8 = 119;
constexpr int kF9 = 120;
}  // namespace vk

struct KeyPress {
    int key = 0;
    bool shift = false;
    bool ctrl = false;
};

// Whether Caps Lock is on (the desktop answers it; the default says no).
class IKeyboardState {
public:
    virtual ~IKeyboardState() = default;
    virtual bool IsCapsLockOn() const = 0;
};
template <>
std::shared_ptr<IKeyboardState> MakeDefaultService<IKeyboardState>();

// The text of a field as the typing aids edit it: 8-bit text in the field's
// code page, positions in bytes. The emulated edit serves it from its layout,
// the native edit from its text control.
class ITextHost {
public:
    virtual ~ITextHost() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetSelText() const = 0;
    // Replaces the selection (or inserts at the caret); keepSelected leaves
    // the inserted text selected, otherwise the caret follows it.
    virtual void ReplaceSel(const std::string& text, bool keepSelected) = 0;
    virtual int GetCaretByte() const = 0;
    virtual void SetCaretByte(int offset) = 0;
    virtual bool IsReadOnly() const = 0;
    // The selection's fixed end and the caret, in bytes (the same when
    // nothing is selected); selecting puts the caret at caret.
    virtual void GetSelectionBytes(int& anchor, int& caret) const { anchor = caret = GetCaretByte(); }
    virtual void SelectBytes(int anchor, int caret) { SetCaretByte(caret); }
};

// What a strategy needs of the window it serves.
class ITextInputWindow {
public:
    virtual ~ITextInputWindow() = default;
    virtual void Invalidate() = 0;
    // Measures in the window's font.
    virtual ITextMeasurer& Measurer() = 0;
    virtual bool HasFocus() const = 0;
    virtual void TakeFocus() = 0;
    // The es:: bits of the window (read-only, multi-line, want-return, ...).
    virtual unsigned GetStyle() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual const FontSpec& GetFontSpec() const = 0;
    virtual void CaptureMouse(bool capture) = 0;
    // Client point to screen point.
    virtual void ClientToScreen(int& x, int& y) const = 0;
    // The text control of the native branch; null when the strategy emulates
    // the edit itself.
    virtual ITextHost* NativeHost() = 0;
    // Someone outside the window's own key handling changed the text (the
    // candidate popup): the window tells its listeners.
    virtual void NotifyTextChanged() {}
    // In the native branch: the caret's client point and line height.
    virtual void NativeCaretPoint(int& x, int& y, int& lineHeight) const { x = y = 0; lineHeight = 0; }
};

class CTextInput;

// The Select Candidate popup as the Japanese text input opens it. The
// dictionary tools install the real one; the default finds nothing.
class ICandidatePopup {
public:
    virtual ~ICandidatePopup() = default;
    // Shows the candidates for query at the screen point; the popup writes
    // its choices into owner (ReplaceSel, kept selected). Answers the count.
    virtual int Open(CTextInput& owner, const std::string& query, int screenX, int screenY) = 0;
    // Forgets owner (it is being deleted).
    virtual void Forget(CTextInput& owner) = 0;
    // Whether the popup opened for owner is still searching or shown (a box
    // shown during its search may give the field the focus meanwhile).
    virtual bool IsOpenFor(const CTextInput& owner) const { return false; }
};
template <>
std::shared_ptr<ICandidatePopup> MakeDefaultService<ICandidatePopup>();

// A text-input strategy: what a language-aware edit hands its typing,
// painting and text to. The base does nothing. CFarEastTextInput emulates
// the whole edit on a CTextLayout (IsActive) unless the window has a native
// text control, whose text it then edits through ITextHost.
class CTextInput {
public:
    CTextInput(ITextInputWindow* window, int codePage) : window_(window), codePage_(codePage) {}
    virtual ~CTextInput() = default;
    CTextInput(const CTextInput&) = delete;
    CTextInput& operator=(const CTextInput&) = delete;

    int GetCodePage() const { return codePage_; }
    // True while the strategy emulates the edit (paints, owns the text).
    bool IsActive() const { return active_; }
    bool HasKanaFlag() const { return kana_; }
    ITextInputWindow* GetWindow() const { return window_; }

    // A key press; true when consumed.
    virtual bool FilterKey(const KeyPress& key) { return false; }
    // A typed character (Unicode); true when the strategy handled it, false
    // when the control should insert it as usual.
    virtual bool OnChar(char32_t code) { return false; }
    virtual void OnLButtonDown(int x, int y) {}
    virtual void OnLButtonUp(int x, int y) {}
    virtual void OnMouseMove(int x, int y, bool leftDown) {}
    virtual void OnLButtonDblClk(int x, int y) {}
    virtual std::string GetText() const { return std::string(); }
    virtual void SetText(const std::string& text) {}
    virtual void ReplaceSel(const std::string& text, bool keepSelected) {}
    virtual void Copy() {}
    virtual void Cut() {}
    virtual bool HasSelection() const { return false; }
    // The size of text laid out at most width wide: width = widest line,
    // answer = height.
    virtual int CalcTextRect(ITextMeasurer& measurer, int& width, const std::string& text) const;
    virtual void SelectAll() {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnSize(int cx, int cy) {}
    virtual std::string GetSelText() const { return std::string(); }
    // Colours as 0xRRGGBB.
    virtual void SetColors(uint32_t background, uint32_t frame, int margin) {}
    virtual void ConvertToKanji() {}
    // Text was written from outside the typing (set, pasted, a candidate):
    // letters still waiting for a syllable no longer belong to it.
    virtual void DropPendingTyping() {}
    // The typing ends here (Enter, the end of a cell's editing, a change of
    // font): letters still waiting for a syllable are written into the text
    // as they are shown, a lone "n" as its syllable, and never lost.
    virtual void CommitPendingTyping() {}
    // A move that selects comes next (Shift with a moving key, a drag, a
    // Shift+click, a double click, select all): the pending letters are
    // written into the text at the caret first, so that the selection can
    // take them in. Plain moves leave them pending at the caret.
    virtual void BeginSelection() {}
    // After the native control selected by itself (a double click): letters
    // still pending go into the text where they stood (at byte offset at, the
    // caret before the control selected; -1: the selection's fixed end). The
    // selection keeps its text, and takes the letters in when they stood
    // inside it or at its end.
    virtual void CommitPendingIntoSelection(int at = -1) {}
    virtual void SetTextOrigin(int x, int y) {}
    virtual void SetReadOnly(bool readOnly) {}
    virtual bool IsReadOnly() const { return true; }

protected:
    ITextInputWindow* window_;
    int codePage_;
    bool active_ = false;
    bool kana_ = false;
};

// The emulated Far-East edit: text, caret, selection, keys and mouse on a
// CTextLayout. With a native text control (the window's NativeHost) it is
// not active, answers no key and edits the control's text instead.
class CFarEastTextInput : public CTextInput {
public:
    CFarEastTextInput(ITextInputWindow* window, int codePage);
    ~CFarEastTextInput() override;

    bool FilterKey(const KeyPress& key) override;
    bool OnChar(char32_t code) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y, bool leftDown) override;
    void OnLButtonDblClk(int x, int y) override;
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    void ReplaceSel(const std::string& text, bool keepSelected) override;
    void Copy() override;
    void Cut() override;
    bool HasSelection() const override;
    int CalcTextRect(ITextMeasurer& measurer, int& width, const std::string& text) const override;
    void SelectAll() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnSize(int cx, int cy) override;
    std::string GetSelText() const override;
    void SetColors(uint32_t background, uint32_t frame, int margin) override;
    void SetTextOrigin(int x, int y) override;
    void SetReadOnly(bool readOnly) override;
    bool IsReadOnly() const override;

    // Measures and lays the text out again for the window and scrolls the
    // caret line into view.
    virtual void Relayout(bool invalidate);
    // The key handling of the emulated edit.
    bool HandleKey(const KeyPress& key);

    // For painting.
    const CTextLayout& Layout() const { return layout_; }
    CTextLayout& Layout() { return layout_; }
    int FirstLine() const { return firstLine_; }
    void SetFirstLine(int line);
    // Whole lines the text area shows (at least 1).
    int VisibleLineCount() const;
    // The last first line that still fills the text area.
    int MaxFirstLine() const;
    // Scrolls the view by lines (the wheel, the scroll bar); the caret stays.
    void ScrollLines(int delta);
    bool HasCustomColors() const { return customColors_; }
    uint32_t GetBackground() const { return background_; }
    uint32_t GetFrameColor() const { return frame_; }
    int GetMargin() const { return margin_; }
    // The text drawn white on black at the caret (the pending romaji).
    virtual std::string PendingDisplay() const { return std::string(); }
    // Where the caret stands, in client coordinates (margin applied).
    void CaretClientPoint(int& x, int& y) const;
    void SetKeepSelectionWhenUnfocused(bool keep) { keepSelection_ = keep; }
    bool GetKeepSelectionWhenUnfocused() const { return keepSelection_; }

protected:
    // The text the typing aids edit: the layout, or the native control.
    ITextHost& Host();
    const ITextHost& Host() const;
    // Inserts a typed character as the plain edit does.
    bool InsertTypedChar(char32_t code);
    int TextWidth() const;
    int TextHeight() const;

    class LayoutHost;
    std::unique_ptr<LayoutHost> layoutHost_;
    CTextLayout layout_;
    int firstLine_ = 0;
    bool customColors_ = false;
    uint32_t background_ = 0xFFFFFF;
    uint32_t frame_ = 0x000000;
    int margin_ = 0;
    bool keepSelection_ = false;
};

// Romaji typing into Shift-JIS text and kanji conversion through the Select
// Candidate popup.
class CJapaneseTextInput : public CFarEastTextInput {
public:
    CJapaneseTextInput(ITextInputWindow* window, int codePage);
    ~CJapaneseTextInput() override;

    bool FilterKey(const KeyPress& key) override;
    bool OnChar(char32_t code) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void ConvertToKanji() override;
    void Relayout(bool invalidate) override;
    std::string PendingDisplay() const override;
    // A new text empties the pending letters; a text put over the selection
    // (ReplaceSel) keeps them pending at the caret behind it.
    void SetText(const std::string& text) override;
    void DropPendingTyping() override { pending_.clear(); }
    void CommitPendingTyping() override;
    void BeginSelection() override;
    void CommitPendingIntoSelection(int at = -1) override;

    // One typed character (upper-case letters) through the romaji table;
    // true when it was kept pending.
    bool TypeRomaji(char c);
    const std::string& GetPendingRomaji() const { return pending_; }
    bool IsPopupOpen() const { return popupOpen_; }

private:
    // The pending letters as they go into the text (a lone "n" as its kana).
    std::string CommittedPending() const;
    // Letters are pending only while kana entry is on: switched off (F2, a
    // menu), it leaves none behind for the next time it is on.
    void DropPendingWhileKanaOff();
    std::string pending_;
    bool popupOpen_ = false;
    bool savedKeepSelection_ = false;
};

// Pinyin typed with tone digits becomes tone-marked pinyin as it is typed.
class CPinyinTextInput : public CFarEastTextInput {
public:
    using CFarEastTextInput::CFarEastTextInput;
    bool OnChar(char32_t code) override;
};

// The strategy the language tools choose for the window's font and the
// language index (null when they offer none).
std::unique_ptr<CTextInput> CreateTextInput(ITextInputWindow* window, int languageIndex);

// Lone LF (and lone CR) line ends become CR LF.
std::string ToCrLf(const std::string& text);
