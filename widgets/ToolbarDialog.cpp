#include "widgets/ToolbarDialog.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "platform/gui/WxPlatform.h"

CToolbarDialog::CToolbarDialog(wxWindow* parent, int id, const wxString& title, long style) {
    Create(parent, id, title, style);
}

bool CToolbarDialog::SetupToolBar(wxSizer* content) {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    if (!tools_.empty()) {
        toolbar_ = new wxToolBar(this, kToolbarId, wxDefaultPosition, wxDefaultSize,
                                 wxTB_HORIZONTAL | wxTB_FLAT);
        for (auto& t : tools_) {
            if (t.id == 0) {
                toolbar_->AddSeparator();
                continue;
            }
            wxBitmap bmp = t.bitmap.IsOk() ? t.bitmap : wxBitmap(16, 16);
            toolbar_->AddTool(t.id, wxString(), bmp, Wx(t.tooltip), t.check ? wxITEM_CHECK : wxITEM_NORMAL);
        }
        if (!toolbar_->Realize()) {
            if (IsModal()) EndModal(wxID_CANCEL);
            return false;
        }
        outer->Add(toolbar_, 0, wxEXPAND);
    }
    if (content) outer->Add(content, 1, wxEXPAND);
    SetSizerAndFit(outer);
    CentreOnParent();
    return true;
}
