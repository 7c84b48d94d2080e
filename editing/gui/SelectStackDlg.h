#pragma once
#include <wx/dialog.h>

#include "editing/SelectStackModel.h"

class wxListBox;
class wxCheckBox;
class wxButton;

// "Select target stack": the lesson and grade that receive a new entry of
// the Edit dialog when it edits several stacks.
class CSelectStackDlg : public wxDialog {
public:
    static constexpr int kLessonList = 6033;
    static constexpr int kGradeList = 6034;
    static constexpr int kDefaultStack = 6035;

    CSelectStackDlg(wxWindow* parent, CDocumentData& doc, CStack* preselected);

    // The chosen stack after OK; null after Cancel.
    CStack* GetStack() const { return result_; }
    bool IsDefaultStack() const;

    wxListBox* LessonList() const { return lessons_; }
    wxListBox* GradeList() const { return grades_; }

private:
    void UpdateChoice();
    void OnOk(wxCommandEvent&);
    void OnCancel(wxCommandEvent&);

    CSelectStackModel model_;
    wxListBox* lessons_;
    wxListBox* grades_;
    wxCheckBox* default_;
    wxButton* ok_;
    CStack* result_ = nullptr;
};
