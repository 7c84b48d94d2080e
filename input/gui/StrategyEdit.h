#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/containr.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/recguard.h>

#include "input/TextInput.h"
#include "lang/LanguageTools.h"
#include "model/PopupMenuBuilder.h"
#include "platform/Clipboard.h"
#include "platform/FontSpec.h"

class wxTextCtrl;
class wxDC;
class wxCaret;
class wxScrollBar;

// The language-aware edit: the field of every text that holds entry or
// dictionary text. Its text is 8-bit text in the code page of its font's
// character set (FontSpec::charset); line ends come out as CR LF.
//
// It asks the language tools for a text-input strategy that suits its font
// and language index. When the strategy emulates a Far-East edit (a CJK font
// that the system language does not show natively) the control draws the
// text itself: own caret, mouse selection, romaji and pinyin typing. Otherwise
// it holds a native text control, and the strategy (if any) filters the keys
// and characters typed into it; a desktop input method then shows its
// composition natively.
//
// Notifications: wxEVT_TEXT (id of this control) whenever the text changes,
// by typing or through SetText/ReplaceSel; wxEVT_TEXT_ENTER when Return is
// pressed in a field that does not take Return as a line break.
class CStrategyEdit : public wxNavigationEnabled<wxControl>, protected ITextInputWindow {
public:
    // style: es:: bits (kMultiLine, kReadOnly, kBorder, kWantReturn, kCenter,
    // kAutoHScroll).
    CStrategyEdit(wxWindow* parent, wxWindowID id, int languageIndex = 0, unsigned style = 0,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CStrategyEdit() override;
    // The toolkit's look of the field's widget, asked of the toolkit once:
    // each paint asks for it, and it is the same for every field.
    wxVisualAttributes GetDefaultAttributes() const override;

    // ---- font and language -----------------------------------------------------
    // Gives the edit its font and a new strategy for it (the text stays).
    void SetFont(const FontSpec& font);
    // The font and the text in its code page (the old text converted): the
    // caret and the selection stay on their characters.
    void SetFont(const FontSpec& font, const std::string& text);
    // Another face or size for the same language (the code page stays).
    bool SetFont(const wxFont& font) override;
    const FontSpec& GetFontSpec() const override { return fontSpec_; }
    // Whether the edit was given this font (at any size since) and types as
    // it does: SetFont(font) would make nothing but the size anew.
    bool TypesAs(const FontSpec& font) const;
    int GetCodePage() const;
    // The font with this pixel height (keeps the text).
    void SetFontHeight(int pixelHeight);
    int GetLanguageIndex() const { return languageIndex_; }
    // Plain typing: the keys type as in a field without a language's input
    // (no kana or pinyin conversion), whatever the font; the text stays.
    void SetPlainTyping(bool plain);
    bool IsPlainTyping() const { return plainTyping_; }

    // ---- text (code page of the font) ------------------------------------------------
    std::string GetText() const;
    void GetText(std::string& out) const { out = GetText(); }
    void SetText(const std::string& text);
    // How often the field was given a font or a text: each makes the
    // toolkit lay its whole text out again.
    unsigned long GetRelayoutCount() const { return relayouts_; }
    std::string GetSelText() const;
    void GetSelText(std::string& out) const { out = GetSelText(); }
    // Replaces the selection; the caret follows the new text.
    void ReplaceSel(const std::string& text);
    // Writes the romaji letters still pending into the text (as shown, a
    // lone "n" as its kana): the end of the typing never loses a letter.
    void CommitPendingTyping();
    // Selects the bytes [start, end) of the text.
    void SetSelection(int startByte, int endByte);
    void SelectAll();
    bool HasSelection() const;
    // The selection's two ends as the field counts them (characters of a
    // native field, the layout's places otherwise): cheap at any length, to
    // tell whether the selection moved.
    std::pair<long, long> SelectionEnds() const;
    // Height of text laid out in rect's width; rect.width becomes the widest line.
    int CalcTextRect(wxDC& dc, wxRect& rect, const std::string& text);
    // The same in the edit's own font (its measurements are kept).
    int CalcTextRect(wxRect& rect, const std::string& text);
    void SetColors(const wxColour& background, const wxColour& frame, int margin);
    void SetTextOrigin(int x, int y);
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    bool IsShiftJisFont() const;
    // Fits the edit to its text laid out within area at origin (parent
    // coordinates); answers the new size, (0, 0) for an empty text.
    wxSize SizeToText(const wxPoint& origin, const wxSize& area);

    // ---- clipboard and commands ------------------------------------------------------
    // Fills the context menu (the items of the current state) into builder.
    void BuildContextMenu(CPopupMenuBuilder<CStrategyEdit>& builder);
    // Shows the context menu at a screen point and runs the chosen item.
    void ShowContextMenu(const wxPoint& screen);
    // True while the context menu is shown.
    bool IsMenuOpen() const { return menuOpen_; }
    // How many fields were destroyed while one of their own key, character
    // or context-menu handlers still ran (that handler then ends on a field
    // no longer there): zero in a sound program, a debugging note.
    static int DestroyedInOwnHandlers();
    // Paints the whole client area into dc (what a paint of the window shows).
    void PaintTo(wxDC& dc);
    void Copy();
    void Cut();
    virtual void Paste();
    void Clear();
    virtual void ConvertToKanji();

    // ---- state -------------------------------------------------------------------------
    bool HasStrategy() const { return strategy_ != nullptr; }
    bool IsStrategyActive() const { return strategy_ && strategy_->IsActive(); }
    bool HasKanaStrategy() const { return strategy_ && strategy_->HasKanaFlag(); }
    // True when a native text control holds the text.
    bool IsNative() const { return native_ != nullptr; }
    // The text as the field shows it, in UTF-8: a native field can show (a
    // pasted) character its code page cannot hold, which GetText replaces.
    std::string GetShownTextUtf8() const;
    // The box text that refuses the shown text for an attribute of this
    // language and code page (naming the first character it or the field's
    // own code page cannot hold); "" when the text can be stored.
    std::string RefusalOfShownText(int attributeCodePage, const std::string& language) const;
    CTextInput* GetStrategy() const { return strategy_.get(); }
    wxTextCtrl* GetNativeControl() const { return native_; }
    // The window showing the pending romaji over a native field (null in
    // the emulated branch, hidden while nothing is pending).
    wxWindow* GetPendingOverlay() const { return pendingOverlay_; }
    // The letters that window shows ("" while it is hidden).
    std::string GetPendingOverlayText() const;
    // The vertical scroll bar of a multi-line field that draws its text
    // itself (null until the text first needs it; hidden while it fits).
    wxScrollBar* GetVerticalScrollBar() const { return vscroll_; }
    unsigned GetEditStyle() const { return style_; }
    // A writable field of several lines that takes Return as a line break
    // takes Tab (and Ctrl+Tab) as a TAB character; Shift+Tab leaves it.
    bool TakesTab() const {
        return (style_ & es::kMultiLine) && (style_ & es::kWantReturn) && !(style_ & es::kReadOnly);
    }
    // Whether the field (or its native text control) has the focus.
    bool HasFocus() const override;
    // Whether the focus the field last got came back from its own candidate
    // popup (which leaves the caret after the chosen word) rather than from
    // another window or control.
    bool FocusCameFromOwnPopup() const { return focusFromPopup_; }

protected:
    // Called at the end of every paint and after input-method text was taken.
    virtual void OnPaintDone() {}
    virtual void OnImeInput() {}
    // Shows the box that refuses a paste (after the clipboard's answer, from
    // the event loop).
    virtual void ShowPasteRefused(const std::string& message);

    // ITextInputWindow
    void Invalidate() override;
    ITextMeasurer& Measurer() override;
    void TakeFocus() override;
    unsigned GetStyle() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void CaptureMouse(bool capture) override;
    void ClientToScreen(int& x, int& y) const override;
    ITextHost* NativeHost() override;
    void NativeCaretPoint(int& x, int& y, int& lineHeight) const override;
    void NotifyTextChanged() override { NotifyChanged(); }

    wxSize DoGetBestSize() const override;

private:
    // Pastes the text of a read of the clipboard.
    void PasteText(const ClipboardData& data);
    class NativeTextHost;
    class FontMeasurer;

    // The caret and the selection's other end, in bytes of the text.
    struct Placement {
        int anchor = 0;
        int caret = 0;
    };
    Placement GetPlacement() const;
    void SetPlacement(const Placement& placement);
    // A native field keeps the selection it had as it lost the focus: the
    // toolkit drops it as soon as another field selects (the X selection
    // goes there), but the user's selection stays the field's until they
    // come back to it, and a text handed in from outside replaces it.
    void KeepSelection();
    void RestoreKeptSelection();
    // Builds the field anew for its font and typing (apply), keeping its
    // text (or taking nextText, when given), its pending letters (written
    // into the text), its caret and its selection (on their characters).
    template <class Apply>
    void Rebuild(int nextCodePage, Apply apply, const std::string* nextText = nullptr);
    void ApplyFont();
    // The text a native field shows, kept over a change of font in the same
    // code page (nullopt otherwise), and its return after the change.
    std::optional<wxString> ShownNativeText(int nextCodePage) const;
    void RestoreText(const std::string& text, const std::optional<wxString>& shown);
    void MakeBranch();
    // Whether this font would give the field the font and the typing it
    // has already (nothing to make anew).
    bool HasFontAndTyping(const FontSpec& font) const;
    void OnPaint(wxPaintEvent&);
    void OnKeyDown(wxKeyEvent&);
    void OnChar(wxKeyEvent&);
    void OnMouse(wxMouseEvent&);
    // Clicks and drags in the native control.
    void OnNativeMouse(wxMouseEvent&);
    // After a click or a drag in the native control: the pending letters are
    // shown at the caret, or written into a selection the control made.
    void FollowNativeClick();
    void OnFocus(wxFocusEvent&);
    // Kana entry switched by a command outside the field (a tool button, a
    // menu item): the letters pending go, and the field shows none.
    void OnIdle(wxIdleEvent&);
    void OnSize(wxSizeEvent&);
    void OnNativeText(wxCommandEvent&);
    void OnContextMenu(wxContextMenuEvent&);
    void OnWheel(wxMouseEvent&);
    // Shows, hides and sets the scroll bar for the emulated text.
    void SyncScrollBar();
    int ScrollBarWidth() const;
    bool RunAccelerator(const KeyPress& key);
    // Hands the selection to a language tool (a texteditcmd:: command; the
    // Textpad's line appended or put over its selection) after this event.
    void RunTool(int command, bool append);
    void NotifyChanged();
    void NotifyIfChanged(const std::string& before);
    bool SendEnter();
    void UpdateCaret();
    void DrawPending(wxDC& dc);
    // The native branch shows the pending romaji in a small window at the caret.
    void UpdatePendingOverlay();
    // The native field's ground: the button face while read-only.
    void ColourNativeField();

    int languageIndex_;
    unsigned style_;
    FontSpec fontSpec_;
    // The read of the clipboard a Paste waits for.
    ClipboardReader pasteRead_;
    wxFont font_;
    unsigned long relayouts_ = 0;
    // The input chosen for the font when the field was last made.
    TextInputChoice typing_;
    std::unique_ptr<CTextInput> strategy_;
    wxTextCtrl* native_ = nullptr;
    bool nativeColoured_ = false;  // SetColors gave the native field its colour
    // The native field's selection as it lost the focus, and its text then
    // (kept only while that text stands).
    std::optional<Placement> keptPlacement_;
    std::string keptText_;
    wxWindow* pendingOverlay_ = nullptr;
    wxScrollBar* vscroll_ = nullptr;
    bool menuOpen_ = false;
    std::unique_ptr<NativeTextHost> nativeHost_;
    std::unique_ptr<FontMeasurer> measurer_;
    bool selectionLock_ = false;
    bool dragging_ = false;
    bool focusFromPopup_ = false;
    // The native caret (bytes) where the pending letters last stood.
    int pendingCaret_ = -1;
    wxRecursionGuardFlag suppressNativeText_ = 0;
    bool constructed_ = false;
    bool plainTyping_ = false;
    // Kana entry as the field last saw it.
    bool kanaMode_ = false;
};

// Key press of a wx key event in the strategies' terms (0 key for keys they
// do not know).
KeyPress KeyPressFromWx(int wxKeyCode, bool shift, bool ctrl);

// Caps Lock as the desktop reports it.
class WxKeyboardState : public IKeyboardState {
public:
    bool IsCapsLockOn() const override;
};
