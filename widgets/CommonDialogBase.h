#pragma once
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "commands/gui/CommandUi.h"

class wxListBox;

// Base of the program's own dialogs that take part in the dictionary tools:
// a background colour, the named accelerator table (F6 dictionary, F7 kanji
// selection, F8 kanji information, F9 text pad, handled here with the text
// that GetSelectedText reports), an optional always-on-top state and the
// shaping of a window to the outline of a bitmap.
class CCommonDialogBase : public wxDialog {
public:
    // Command ids of the dictionary keys.
    static constexpr int kDictionaryQuery = utilcmd::kDictionary;
    static constexpr int kKanjiInfo = utilcmd::kKanjiInfo;
    static constexpr int kSelectKanji = utilcmd::kSelectKanji;
    static constexpr int kAddToTextpad = utilcmd::kAddToTextpad;

    CCommonDialogBase();
    CCommonDialogBase(wxWindow* parent, int id, const wxString& title,
                      long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, int id, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);

    // The text the dictionary commands act on; empty here.
    virtual wxString GetSelectedText() { return wxString(); }
    // The background colour; the face colour of buttons here.
    virtual wxColour GetBkColor();

    // The named accelerator table; an empty name removes it.
    void SetAcceleratorName(const std::string& name);
    const std::string& GetAcceleratorName() const { return accelName_; }
    // Applies the background colour of GetBkColor (Create does it once).
    void ApplyBackground();

    void SetTopmost(bool topmost);
    bool IsTopmost() const { return topmost_; }
    // Brings the window in front of the others without keeping it on top.
    // Restores and brings the window to the front, unless the user went to
    // another program's window meanwhile (focus::Raise).
    void BringToTop();
    // The same whatever window is active: for the roads where the user asks
    // for the window from another program (the dictionary's auto paste, the
    // tray's Paste items).
    void BringToTopAlways();
    // The program's active top-level window (null: none).
    static wxTopLevelWindow* ActiveTopLevel();
    // Asked for from the window from (a key in a field of another window),
    // the window becomes the active one, now and once the events the
    // request caused have run (an edit of that window ending as it loses the
    // focus): the keys are no more in the window it was asked from. A third
    // window the user went to meanwhile keeps them.
    void TakeKeysFrom(wxTopLevelWindow* from);

    static wxColour GetBitmapPixel(const wxBitmap& bitmap, int x, int y);
    // Gives the window the outline of the bitmap's opaque pixels (the colour
    // of pixel (0, 0) is transparent); false when the platform refuses.
    bool MakeRegionFromBitmap(const wxBitmap& bitmap);
    // Makes the dialog a borderless window of the bitmap's size, shaped to its
    // opaque pixels and centred (on its parent, or on the screen). The dialog
    // must have been created with wxBORDER_NONE | wxFRAME_SHAPED.
    bool ShapeToBitmap(const wxBitmap& bitmap);

    // Dictionary commands (also reachable by their ids through the table).
    void OnDictionaryQuery(wxCommandEvent&);
    void OnKanjiInfo(wxCommandEvent&);
    void OnSelectKanji(wxCommandEvent&);
    void OnAddToTextpad(wxCommandEvent&);

protected:
    bool topmost_ = false;
    std::string accelName_ = "IDR_UTIL_ACCELERATOR";
};

// The accelerator table "IDR_UTIL_ACCELERATOR" (the command table's utility
// keys): key flags, key code, command.
using UtilAccel = AccelEntry;
const std::vector<UtilAccel>& UtilAcceleratorTable();

// The texts of the selected items of a list box joined by "\r\n" (at most the
// first 100); the single selection of a single-selection list box. With
// stripDot the first '.' of each text goes.
wxString GetSelectedListText(wxListBox* list, bool stripDot);
wxString GetFirstSelectedListText(wxListBox* list, bool stripDot);
