#include "editing/gui/SelectStackDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"

namespace {
// Lesson names are 8-bit text in the ANSI code page.
wxString AnsiText(const std::string& text) { return AttributeTextToWx(text, 0); }
}  // namespace

CSelectStackDlg::CSelectStackDlg(wxWindow* parent, CDocumentData& doc, CStack* preselected)
    : wxDialog(parent, wxID_ANY, "Select target stack"), model_(doc, preselected) {
    lessons_ = new wxListBox(this, kLessonList, wxDefaultPosition, wxSize(180, 220), 0, nullptr, wxLB_SINGLE);
    grades_ = new wxListBox(this, kGradeList, wxDefaultPosition, wxSize(100, 100), 0, nullptr, wxLB_SINGLE);
    default_ = new wxCheckBox(this, kDefaultStack, "default stack");
    ok_ = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok_->SetDefault();

    for (const std::string& n : model_.LessonNames()) lessons_->Append(AnsiText(n));
    for (const std::string& g : CSelectStackModel::GradeNames()) grades_->Append(Wx(g));
    if (model_.GetLessonIndex() >= 0) lessons_->SetSelection(model_.GetLessonIndex());
    if (model_.GetGradeIndex() >= 0) grades_->SetSelection(model_.GetGradeIndex());

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Lesson"), 0, wxBOTTOM, 3);
    left->Add(lessons_, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Grade"), 0, wxBOTTOM, 3);
    right->Add(grades_, 0, wxEXPAND);
    right->AddStretchSpacer();
    right->Add(default_, 0, wxTOP | wxBOTTOM, 4);
    right->Add(ok_, 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(cancel, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 8);
    top->Add(right, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    CentreOnParent();

    lessons_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateChoice(); });
    grades_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateChoice(); });
    Bind(wxEVT_BUTTON, &CSelectStackDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CSelectStackDlg::OnCancel, this, wxID_CANCEL);
    UpdateChoice();
}

void CSelectStackDlg::UpdateChoice() {
    model_.SelectLesson(lessons_->GetSelection());
    model_.SelectGrade(grades_->GetSelection());
    const bool ok = model_.CanAccept();
    ok_->Enable(ok);
    default_->Enable(ok);
}

bool CSelectStackDlg::IsDefaultStack() const { return default_->IsChecked(); }

void CSelectStackDlg::OnOk(wxCommandEvent&) {
    UpdateChoice();
    result_ = model_.GetChosenStack();
    if (!result_) return;
    EndModal(wxID_OK);
}

void CSelectStackDlg::OnCancel(wxCommandEvent&) {
    result_ = nullptr;
    EndModal(wxID_CANCEL);
}
