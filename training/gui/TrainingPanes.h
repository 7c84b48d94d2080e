#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/FontSpec.h"
#include "widgets/NavigationButton.h"
#include "widgets/SmallControls.h"
#include "training/AttributePanes.h"

class CStrategyEdit;

// Attribute texts are 8-bit in the code page of their attribute's font; the
// training windows convert them here and nowhere else.
// 0x00BBGGRR -> wxColour.
wxColour ColourOf(uint32_t bgr);

// The text colour of a list item that was presented (Learn) or tried (Match).
constexpr uint32_t kPresentedItemColor = 0xFA2800;  // RGB(0, 40, 250)

// The pixel height of the desktop's default GUI font: a local stack list
// fitted to its pane draws no smaller font.
int LeastListFontHeight();

// The local stack pane: a colour list whose font can grow to fill the pane,
// over three radio buttons (the attribute the detailed list shows). Learn
// shows its local stack in one, Match each of its columns.
class CLocalStackPane : public wxPanel {
public:
    static constexpr int kListId = 1068;
    static constexpr int kFirstRadioId = 1069;
    static constexpr int kRadioStrip = 20;
    struct Item {
        std::string text;  // in the code page of the list's font
        bool presented = false;
    };
    explicit CLocalStackPane(wxWindow* parent);
    CColorListBox* List() const { return list_; }
    wxRadioButton* Radio(int i) const { return radios_[i]; }
    void ShowRadioButtons(bool show);
    bool AreRadioButtonsShown() const { return radiosShown_; }
    // The list's font made from the language font of the attribute shown,
    // whose renderer the language tools choose; a change fits the height
    // again.
    void SetListFont(const wxFont& font, const FontSpec& language);
    // Fits the list's font to the pane (off: the font as given).
    void SetFitItemHeight(bool fit);
    // Fits the font height to w x h, or to the list's own size when h is 0.
    void FitItemHeight(int w = 0, int h = 0);
    // Shows the items (presented ones in blue) and the selection; the list
    // is rebuilt, hidden meanwhile, only when an item changed.
    void SetItems(const std::vector<Item>& items, int selection);
    std::vector<std::string> GetTexts() const;
    // Enables or disables the list and the radio buttons with the pane.
    bool Enable(bool enable = true) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnSize(wxSizeEvent& event);
    void LayoutChildren();
    // Scrolls the selected row into view when it is not.
    void ShowSelection();
    CColorListBox* list_;
    wxRadioButton* radios_[3];
    wxFont font_;
    FontSpec language_;
    static constexpr int kNotFitted = -1;
    int fitted_ = kNotFitted;  // the font height last fitted (0: the default size)
    bool radiosShown_ = true;
    bool fit_ = true;
};

// The cross of arrow buttons: put back, more, put left, put right and down,
// navigation buttons with faces of their own. Each button has a plain action
// and one for a click with Ctrl held, each with an enable test and a tooltip.
// While a button has the focus the arrow and keypad keys press the button of
// their direction; it clicks once when the key goes up.
class CButtonsPane : public wxPanel {
public:
    enum Button { PutBack = 0, More = 1, PutLeft = 2, PutRight = 3, Down = 4, kButtons = 5 };
    enum Modifier { Plain = 0, WithCtrl = 1 };
    static constexpr int kControlIds[kButtons] = {1012, 1013, 1011, 1010, 6045};
    static constexpr int kCtrlLabelId = 6044;

    explicit CButtonsPane(wxWindow* parent);
    // which: Plain sets the plain action, test and tooltip; WithCtrl those
    // of a click with Ctrl held.
    void SetButtonAction(int button, std::function<void()> action, std::function<bool()> enabled,
                         const wxString& tooltip, int which = Plain);
    // With the down button (Learn) or without (Test, Match: larger arrows).
    // Sets the faces and the key neighbours; false when a face is missing.
    bool SetArrowLayout(bool withDown);
    bool HasDownButton() const { return withDown_; }
    CNavigationButton* GetButton(int button) const { return buttons_[button]; }
    // The height of the arrow group (70 in both layouts).
    int GetGroupHeight() const { return groupHeight_; }
    // Enables each button by the test of the modifier held now (all off
    // while the pane is disabled) and shows that modifier's tooltip.
    void UpdateButtons(bool paneEnabled);
    void UpdateButtons(bool paneEnabled, bool ctrl);
    // A click on a button: the Ctrl action with Ctrl held, else the plain
    // one (none set: nothing); the focus then goes to "more".
    void OnArrowButton(int button, bool ctrl);
    // A click without Ctrl on an enabled button.
    void Press(int button);
    // The button a key presses while an arrow button has the focus (the
    // buttons' neighbours); -1 for other keys.
    int ButtonForKey(int keyCode) const;
    // The focus to "more"; when it is disabled to the first enabled arrow
    // button, so that the keys keep working.
    void FocusMore();
    // The button FocusMore gives the keys to (null: none can take them).
    wxWindow* MoreTarget() const;
    const wxString& GetTooltip(int button, int which) const { return actions_[button][which].tooltip; }

private:
    struct Action {
        std::function<void()> callback;
        std::function<bool()> test;
        wxString tooltip;
    };
    void OnSize(wxSizeEvent& event);
    void LayoutButtons();
    void UpdateArrowButton(int button, bool ctrl);
    CNavigationButton* buttons_[kButtons];
    Action actions_[kButtons][2];
    wxStaticText* ctrlLabel_;
    bool withDown_ = true;
    bool paneEnabled_ = true;
    int groupHeight_ = 0;
};

// The status tile under the attribute texts: the entry's test state on the
// entry's colour.
class CStatusTile : public wxPanel {
public:
    explicit CStatusTile(wxWindow* parent);
    // A label: it takes no keys, so Tab passes it by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
    void SetStatus(uint32_t bgr, const wxString& text);
    const wxString& GetText() const { return text_; }
    uint32_t GetColor() const { return color_; }
    // Draws the tile (its colour, frame and text) over the client area.
    void Paint(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    uint32_t color_ = 0xFFFFFF;
    wxString text_;
};

// The four attribute texts, each in its attribute's font, over the status
// tile. Shows what a CAttributePanes holds.
class CAttributesPane : public wxPanel {
public:
    static constexpr int kEditIds[4] = {1008, 1001, 1002, 1003};
    static constexpr int kStatusId = 1014;

    explicit CAttributesPane(wxWindow* parent);
    void SetFonts(const FontSpec fonts[4]);
    // Shows the panes' texts, positions and status; fits the fonts.
    void ShowPanes(const CAttributePanes& panes);
    void SetReadOnly(bool readOnly);
    CStrategyEdit* Edit(int pane) const { return edits_[pane]; }
    // The romaji letters still pending in the fields go into their texts
    // (the typing ends: edit mode is left or the window closes).
    void CommitPendingTyping();
    CStatusTile* Status() const { return status_; }
    // The user's text of a pane, in the attribute's code page.
    std::string GetAttributeText(int pane) const;
    // The first shown pane whose text, as its field shows it, its attribute
    // cannot store (a native field shows typed or pasted characters its code
    // page lacks); message receives the box text naming the character and
    // languages[pane]. -1 when every text can be stored.
    int FindUnstorableText(const std::string languages[4], std::string& message) const;
    // The vertical scroll bar of a pane: shown while the pane is editable or
    // its text-size mode is not 0 ("fit whole text").
    bool HasVerticalScrollBar(int pane) const { return pane >= 0 && pane < 4 && scrollBars_[pane]; }
    // Called when the user changes a text (edit mode).
    std::function<void(int pane, const std::string& text)> onTextChanged;

private:
    void OnSize(wxSizeEvent& event);
    void LayoutPanes();
    void FitFonts();
    // A text of the panes in the code page of its edit's font.
    std::string ToEditText(int pane, const std::string& text) const;
    void UpdateScrollBars();
    CStrategyEdit* edits_[4];
    bool scrollBars_[4] = {false, false, false, false};  // as created: none
    bool readOnly_ = true;
    CStatusTile* status_;
    FontSpec fonts_[4];
    CAttributePanes panes_;
    bool updating_ = false;
    // The text each field was last given, and the text it held right after
    // (a field keeps its own line breaks: "\n" comes back as "\r\n").
    std::string given_[4], held_[4];
};
