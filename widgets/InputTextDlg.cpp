/*
 * Asks for one line of text in a modal dialog. The caller sets the caption and the preset text,
 * and ShowModal copies them into the window. Closing with OK copies the edit back, cut to
 * kMaxLength, and the edit takes the focus each time the dialog is shown.
 */
#include "widgets/InputTextDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

const char* const CInputTextDlg::kDefaultCaption = "Waiting for input...";

CInputTextDlg::CInputTextDlg(wxWindow* parent)
    : wxDialog(parent, 102, "Dialog"), caption_(kDefaultCaption) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxTextCtrl(this, kEditId, wxString(), wxDefaultPosition, wxSize(180, -1));
    row->Add(edit_, 1, wxALIGN_TOP | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    // As the default button, OK is what Enter in the edit activates, which ends the dialog with
    // wxID_OK.
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
    row->Add(buttons, 0, wxALL, 10);
    SetSizerAndFit(row);
    Bind(wxEVT_SHOW, &CInputTextDlg::OnShow, this);
}

int CInputTextDlg::ShowModal() {
    // The caption and text as the caller left them when the dialog starts.
    TransferDataToWindow();
    return wxDialog::ShowModal();
}

bool CInputTextDlg::TransferDataToWindow() {
    // A longer preset text is cut: the edit never holds more than 48
    // characters.
    edit_->SetMaxLength(kMaxLength);
    edit_->ChangeValue(text_.Left(kMaxLength));
    SetTitle(caption_);
    return true;
}

bool CInputTextDlg::TransferDataFromWindow() {
    // The result is cut again to the same limit that the edit enforces.
    text_ = edit_->GetValue().Left(kMaxLength);
    return true;
}

void CInputTextDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    // The focus is set only when the dialog becomes visible, so typing goes straight into the
    // edit.
    if (event.IsShown()) edit_->SetFocus();
}
