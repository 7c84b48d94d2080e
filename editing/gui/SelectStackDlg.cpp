#include "editing/gui/SelectStackDlg.h"

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

namespace {
// Lesson names are 8-bit text in the ANSI code page.
wxString AnsiText(const std::string& text) { return AttributeTextToWx(text, 0); }

// Puts the list's current row (the row the keys act on) on row: the next
// arrow key goes on from there. Selects that row too.
void PlaceCursor(wxListBox* list, int row) {
#ifdef __WXGTK__
    if (row < 0 || row >= int(list->GetCount()) || !list->m_treeview) return;
    static auto fromString = FindToolkitFunction<void* (*)(const char*)>("gtk_tree_path_new_from_string");
    static auto setCursor = FindToolkitFunction<void (*)(void*, void*, void*, int)>("gtk_tree_view_set_cursor");
    static auto freePath = FindToolkitFunction<void (*)(void*)>("gtk_tree_path_free");
    if (!fromString || !setCursor || !freePath) return;
    void* path = fromString(std::to_string(row).c_str());
    if (!path) return;
    setCursor(list->m_treeview, path, nullptr, 0);
    freePath(path);
#else
    (void)list;
    (void)row;
#endif
}

// Puts the list's current row on its first row and leaves no row selected.
// A list without a current row selects its first row as it gets the focus.
void PlaceCursorWithoutSelection(wxListBox* list) {
    PlaceCursor(list, 0);
    list->SetSelection(wxNOT_FOUND);
}
}  // namespace

CSelectStackDlg::CSelectStackDlg(wxWindow* parent, CDocumentData& doc, CStack* preselected)
    : wxDialog(parent, wxID_ANY, "Select target stack"), model_(doc, preselected) {
    lessons_ = new wxListBox(this, kLessonList, wxDefaultPosition, wxSize(180, 220), 0, nullptr, wxLB_SINGLE);
    // The grade list is as tall as its five rows: none hides below the others.
    grades_ = new wxListBox(this, kGradeList, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    default_ = new wxCheckBox(this, kDefaultStack, "default stack");
    ok_ = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok_->SetDefault();

    for (const std::string& n : model_.LessonNames()) lessons_->Append(AnsiText(n));
    for (const std::string& g : CSelectStackModel::GradeNames()) grades_->Append(Wx(g));
    // A row of the toolkit's list is its text with the cell's padding and
    // the gap between rows; the frame adds a few pixels.
    grades_->SetMinSize(wxSize(100, int(grades_->GetCount()) * (grades_->GetCharHeight() + 10) + 6));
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

    // The lesson list, the dialog's first control, has the keys. Without a
    // preselected stack a lesson is chosen only by the user (a click, Space
    // or an arrow key): the list gets a current row without a selection, so
    // that the toolkit selects no row as it gets the focus, and the first
    // arrow key from no selection chooses the first lesson (End and Page
    // Down the last).
    if (model_.GetLessonIndex() < 0) PlaceCursorWithoutSelection(lessons_);
    lessons_->SetFocus();
    lessons_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        switch (e.GetKeyCode()) {
        case WXK_UP: case WXK_DOWN: case WXK_HOME: case WXK_END: case WXK_PAGEUP: case WXK_PAGEDOWN:
        case WXK_NUMPAD_UP: case WXK_NUMPAD_DOWN:
            if (lessons_->GetSelection() == wxNOT_FOUND && lessons_->GetCount() > 0 && !e.HasAnyModifiers()) {
                const bool toEnd = e.GetKeyCode() == WXK_END || e.GetKeyCode() == WXK_PAGEDOWN;
                const int row = toEnd ? int(lessons_->GetCount()) - 1 : 0;
                // The current row goes along, so that the next arrow key
                // moves on from the chosen lesson.
                PlaceCursor(lessons_, row);
                lessons_->SetSelection(row);
                UpdateChoice();
                return;
            }
            break;
        default: break;
        }
        e.Skip();
    });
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
