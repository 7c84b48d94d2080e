#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/vlbox.h>

#include "model/SmallControlRules.h"
#include "platform/FontSpec.h"

class CTextRenderer;
class CStrategyStatic;

// Keeps controls of a resizable window anchored to its right and bottom
// edges or at proportions of its size (flags of ctlrules::anchor).
class CDialogResizer {
public:
    void SetParent(wxWindow* parent) { parent_ = parent; }
    // Records the control's anchor from the present geometry.
    void AddControl(int id, int flags);
    // Moves the anchored controls after the parent was resized; stops at the
    // first control that no longer exists.
    void Relayout();

private:
    wxWindow* parent_ = nullptr;
    ctlrules::DialogAnchors anchors_;
};

// A bitmap drawn with one colour left transparent.
class CTransparentBitmap {
public:
    CTransparentBitmap() = default;
    explicit CTransparentBitmap(const wxBitmap& b) : bitmap_(b) {}
    void SetBitmap(const wxBitmap& b) { bitmap_ = b; }
    bool IsOk() const { return bitmap_.IsOk(); }
    int GetWidth() const { return bitmap_.IsOk() ? bitmap_.GetWidth() : 0; }
    int GetHeight() const { return bitmap_.IsOk() ? bitmap_.GetHeight() : 0; }
    // Pixels of the transparent colour leave the target unchanged.
    void Draw(wxDC& dc, int x, int y, const wxColour& transparent) const;

private:
    wxBitmap bitmap_;
};

// Paints a transparent bitmap centred; nothing (not even a background)
// without one.
class CPictureStatic : public wxWindow {
public:
    CPictureStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    void SetBitmap(const CTransparentBitmap* b) {
        bitmap_ = b;
        Refresh();
    }
    void SetBackgroundColor(const wxColour& c) { key_ = c; }
    // A picture: no Tab stop, no focus from a click.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    const CTransparentBitmap* bitmap_ = nullptr;
    wxColour key_ = *wxWHITE;
};


// A list whose items carry their own text colour (0: the system colours),
// drawn through the text renderer the language tools choose for the list's
// language font (at first the general font).
class CColorListBox : public wxVListBox {
public:
    // style: wxLB_MULTIPLE for a list of several selected items.
    CColorListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);
    ~CColorListBox() override;
    void ResetContent();
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    // The items replaced by these texts (no colours, nothing selected).
    void Set(const std::vector<std::string>& texts);
    void Clear() { ResetContent(); }
    unsigned GetCount() const { return unsigned(items_.size()); }
    // The first item with exactly this text, or wxNOT_FOUND.
    int FindString(const std::string& text) const;
    // The selected items in list order; their number.
    int GetSelections(wxArrayInt& selections) const;
    void SetItemColor(int index, uint32_t colour);
    uint32_t GetItemColor(int index) const;
    const std::string& GetString(int index) const { return items_[size_t(index)].text; }
    // 0: the system highlight colour.
    void SetSelectionColor(uint32_t colour);
    void CenterText() { centre_ = true; }
    // While the list has the focus, a dotted frame marks its current row
    // (without one, its first row in view), so that the focus shows also
    // where nothing is selected; an empty list draws it inside its edge.
    void ShowFocusFrame();
    // font: the font the rows are drawn in; language: the language font it
    // was made from, for which the language tools choose the renderer (mode
    // as their factory takes it: 1 for Shift-JIS texts at the Japanese level).
    void SetItemFont(const wxFont& font, const FontSpec& language, int mode = 0);
    // The item font at this pixel height; 0 (or less): at the default size
    // of the system's font (the rows then scroll when they do not fit).
    void SetFontHeight(int pixelHeight);
    // A new font is measured again at the next layout of the rows.
    bool SetFont(const wxFont& font) override;
    const CTextRenderer& GetRenderer() const { return *renderer_; }
    int GetExtraItemHeight() const { return 2; }
    // The text colour the item is drawn in.
    wxColour GetItemTextColour(size_t n) const;
    // A scroll bar beside the rows instead of the toolkit's overlay bar, which
    // fades in after every scroll and repaints all rows on each frame.
    void UseClassicScrollBar();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    // Every row is as high as the font's characters plus the extra height.
    // The rows share one measurement per font: measuring builds a device
    // context, which costs the toolkit far more than a row.
    wxCoord OnMeasureItem(size_t n) const override;
    // Measures the row height in the current font.
    virtual wxCoord MeasureRowHeight() const;

private:
    struct Item {
        std::string text;
        uint32_t colour = 0;
    };
    void ApplyFont(const wxFont& font);
    // The desktop's colours, looked up once (and again when the desktop's
    // colours change): asking the toolkit builds a widget each time.
    void TakeSystemColours();
    struct Colours {
        wxColour window, text, highlight, highlightText, grey;
    } colours_;
    std::vector<Item> items_;
    wxFont baseFont_;  // as SetItemFont gave it
    FontSpec language_;
    int mode_ = 0;
    uint32_t selection_ = 0;
    bool centre_ = false;
    bool focusFrame_ = false;
    mutable wxCoord rowHeight_ = 0;  // 0: not measured in the current font
    std::unique_ptr<CTextRenderer> renderer_;
};

// "Entry Details": the four attributes of an entry, each in its attribute's
// font (the first bold and half again as large, the fourth smaller), sized
// to the texts. A tip as the desktop shows one: a window without the window
// manager's frame, which never takes the focus, headed by its own caption
// "Entry Details" (no window menu, no buttons).
class CHoverTipDlg : public wxFrame {
public:
    explicit CHoverTipDlg(wxWindow* parent);
    // The widest a text of the tip gets (its label's frame included).
    static constexpr int kWidestText = 400;
    // The highest a text of the tip gets.
    static constexpr int kTallestText = 100;
    // font: the attribute's font; codePage: the code page of its texts.
    void SetAttributeFont(int slot, const wxFont& font, int codePage, bool shiftJis);
    void SetAttributeText(int slot, const std::string& text);
    void FitToTexts();
    // Shows the four texts of a row, sized to them, with the tip's top-left
    // corner 16 pixels below the pointer (screen coordinates) and at most at
    // rightLimit; a row without texts hides the tip. Returns whether the tip
    // shows.
    bool ShowTexts(const std::array<std::string, 4>& texts, const wxPoint& pointer, int rightLimit);
    CStrategyStatic* GetSlot(int slot) const { return slots_[size_t(slot)]; }
    // The caption strip at the top of the client area: its height, and the
    // width its title needs.
    int CaptionHeight() const;
    int CaptionWidth() const;

private:
    void OnPaint(wxPaintEvent& event);

    std::array<CStrategyStatic*, 4> slots_{};
    std::array<int, 4> codePages_{};
    std::array<bool, 4> shiftJis_{};
};

// Shows a hover tip over a grid's cells: when the pointer has rested on the
// cells for 600 ms (timer), showAt gets the pointer in the cells' coordinates;
// moving away from the tip or onto another row (rowAt tells the row under a
// point of the cells), or leaving the cells, hides it through hide, and the
// next rest shows the tip again.
void AttachHoverTip(wxWindow* cells, CHoverTipDlg* tip, wxTimer* timer, std::function<long(const wxPoint&)> rowAt,
                    std::function<void(const wxPoint&)> showAt, std::function<void()> hide);
