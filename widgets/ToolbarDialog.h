#pragma once
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "widgets/CommonDialogBase.h"

class wxToolBar;
class wxSizer;

// One button of a dialog toolbar; id 0 is a separator. The tooltip is the
// whole prompt string of the command.
struct DialogTool {
    int id = 0;
    wxBitmap bitmap;
    std::string tooltip;
    bool check = false;
};

// The screen rectangle of the button of bar (null: none) with this window id;
// empty when the bar has no such button.
wxRect ToolbarToolScreenRect(wxToolBar* bar, int wxId);

// A common dialog with a toolbar above its controls. The buttons' enabled and
// check states come from the dialog's wxUpdateUIEvent handlers and their
// clicks reach its command handlers.
class CToolbarDialog : public CCommonDialogBase {
public:
    // The bar's control id 0xE800, shifted below the toolkit's id limit as the
    // menu commands above it are (see widgets/Ids.h).
    static constexpr int kToolbarId = 0xE800 - 30000;

    CToolbarDialog() = default;
    CToolbarDialog(wxWindow* parent, int id, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);

    // Set before SetupToolBar; no buttons means no toolbar.
    void SetToolbarButtons(std::vector<DialogTool> tools) { tools_ = std::move(tools); }
    // Puts the toolbar above the controls held by content (the dialog's
    // controls in a sizer) and sizes the dialog to both. False when the
    // toolbar could not be made (the dialog then ends with wxID_CANCEL when
    // modal).
    virtual bool SetupToolBar(wxSizer* content);
    wxToolBar* GetDialogToolBar() const { return toolbar_; }
    // The screen rectangle of the bar's button with this window id; empty
    // when the bar has no such button.
    wxRect ToolScreenRect(int wxId) const;

    // Puts the clipboard text into the dialog's query; nothing here.
    virtual void PasteClipboard() {}

private:
    std::vector<DialogTool> tools_;
    wxToolBar* toolbar_ = nullptr;
};
