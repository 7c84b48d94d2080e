#pragma once
#include <wx/dialog.h>

#include "colormodes/ColorModeOptions.h"

class wxChoice;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// "RepeatAdvisor Details": the grouping of entries by difficulty and the days
// of reserve of each group, from a preset or typed (Custom).
class CRepeatAdvisorDetailsDialog : public wxDialog {
public:
    enum {
        IdGroup4Edit = 6002, IdGroup0Edit = 6003, IdGroup1Edit = 6004, IdGroup2Edit = 6005, IdGroup3Edit = 6006,
        IdPresets = 6007, IdLabel0 = 6008, IdLabel4 = 6012, IdGroupings = 6023
    };
    static const char* const kTitle;  // "RepeatAdvisor Details"

    CRepeatAdvisorDetailsDialog(wxWindow* parent, CRepeatAdvisorDetails& details);

    // The user's actions (the controls call these; tests too).
    void ChooseGrouping(const wxString& name);
    void ChoosePreset(const wxString& name);
    void DayEditChanged();

private:
    void UpdateLabelsAndEdits();
    void ShowReserves();
    wxTextCtrl* DayEdit(int group) const { return edits_[group]; }

    CRepeatAdvisorDetails& details_;
    wxChoice* groupings_ = nullptr;
    wxChoice* presets_ = nullptr;
    wxTextCtrl* edits_[5] = {};
    wxStaticText* labels_[5] = {};
};

// "RefreshDate Details": relative date display and the marking of untested
// entries.
class CRefreshDateDetailsDialog : public wxDialog {
public:
    enum { IdRelativeDate = 1067, IdMarkUntested = 6025 };
    static const char* const kTitle;  // "RefreshDate Details"

    CRefreshDateDetailsDialog(wxWindow* parent, CRefreshDateDetails& details);

private:
    void RefreshChecks();

    CRefreshDateDetails& details_;
    wxCheckBox* relative_ = nullptr;
    wxCheckBox* mark_ = nullptr;
};

// Runs the two dialogs modally over a window.
class CColorModeDetailsRunner : public IColorModeDetailsRunner {
public:
    explicit CColorModeDetailsRunner(wxWindow* parent) : parent_(parent) {}
    bool Run(CRefreshDateDetails& details) override;
    bool Run(CRepeatAdvisorDetails& details) override;

private:
    wxWindow* parent_;
};
