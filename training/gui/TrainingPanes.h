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
#include <wx/vlbox.h>

#include "platform/FontSpec.h"
#include "training/AttributePanes.h"

class CStrategyEdit;

// Attribute texts are 8-bit in the code page of their attribute's font; the
// training windows convert them here and nowhere else.
// 0x00BBGGRR -> wxColour.
wxColour ColourOf(uint32_t bgr);

// A list of texts, each drawn in its own colour, with a selection background
// the owner chooses. Only a change by the user sends wxEVT_LISTBOX.
class CTrainingListBox : public wxVListBox {
public:
    struct Item {
        wxString text;
        bool presented = false;  // drawn in the "presented" blue
    };
    explicit CTrainingListBox(wxWindow* parent, wxWindowID id = wxID_ANY);
    void SetItems(const std::vector<Item>& items, int selection);
    const std::vector<Item>& GetItems() const { return items_; }
    void SetSelectionColor(uint32_t bgr);  // 0: the system highlight
    void SetItemFont(const wxFont& font);
    // Fits the font height to the list's size (off: the item font as given).
    void SetFitItemHeight(bool fit) { fit_ = fit; }
    void FitItemHeight();
    int GetFontHeight() const { return fontHeight_; }
    const wxFont& GetItemFont() const { return font_; }

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void OnSize(wxSizeEvent& event);

    std::vector<Item> items_;
    wxFont baseFont_;  // as SetItemFont gave it
    wxFont font_;      // fitted to the list's height
    int fontHeight_ = 0;
    bool fit_ = true;
    uint32_t selection_ = 0;
};

// The local stack pane: the colour list over three radio buttons (the
// attribute the detailed list shows).
class CLocalStackPane : public wxPanel {
public:
    static constexpr int kListId = 1068;
    static constexpr int kFirstRadioId = 1069;
    explicit CLocalStackPane(wxWindow* parent);
    CTrainingListBox* List() const { return list_; }
    wxRadioButton* Radio(int i) const { return radios_[i]; }
    void ShowRadioButtons(bool show);
    bool AreRadioButtonsShown() const { return radiosShown_; }

private:
    void OnSize(wxSizeEvent& event);
    void LayoutChildren();
    CTrainingListBox* list_;
    wxRadioButton* radios_[3];
    bool radiosShown_ = true;
};

// The cross of arrow buttons: put back, more, put left, put right and down.
// Each button runs its action when clicked or when the arrow key of its
// direction is pressed while a button has the focus.
class CButtonsPane : public wxPanel {
public:
    enum Button { PutBack = 0, More = 1, PutLeft = 2, PutRight = 3, Down = 4, kButtons = 5 };
    static constexpr int kControlIds[kButtons] = {1012, 1013, 1011, 1010, 6045};
    static constexpr int kCtrlLabelId = 6044;

    explicit CButtonsPane(wxWindow* parent);
    void SetButtonAction(int button, std::function<void()> action, std::function<bool()> enabled,
                         const wxString& tooltip);
    // With the down button (Learn) or without (Test, Match: larger arrows).
    void SetArrowLayout(bool withDown);
    bool HasDownButton() const { return withDown_; }
    wxButton* GetButton(int button) const { return buttons_[button]; }
    // Enables each button by its test (all off while the pane is disabled).
    void UpdateButtons(bool paneEnabled);
    // Runs the button's action when it is enabled; the focus goes to "more".
    void Press(int button);
    // Translates an arrow or keypad key into a button; -1 for other keys.
    int ButtonForKey(int keyCode) const;

private:
    void OnSize(wxSizeEvent& event);
    void LayoutButtons();
    wxButton* buttons_[kButtons];
    std::function<void()> actions_[kButtons];
    std::function<bool()> tests_[kButtons];
    wxStaticText* ctrlLabel_;
    bool withDown_ = true;
};

// The status tile under the attribute texts: the entry's test state on the
// entry's colour.
class CStatusTile : public wxPanel {
public:
    explicit CStatusTile(wxWindow* parent);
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
    CStatusTile* Status() const { return status_; }
    // The user's text of a pane, in the attribute's code page.
    std::string GetAttributeText(int pane) const;
    // Called when the user changes a text (edit mode).
    std::function<void(int pane, const std::string& text)> onTextChanged;

private:
    void OnSize(wxSizeEvent& event);
    void LayoutPanes();
    void FitFonts();
    // A text of the panes in the code page of its edit's font.
    std::string ToEditText(int pane, const std::string& text) const;
    CStrategyEdit* edits_[4];
    CStatusTile* status_;
    FontSpec fonts_[4];
    CAttributePanes panes_;
    bool updating_ = false;
};
