/*
 * Builds two modal wxWidgets dialogs that edit colour-mode details through a details object held
 * by reference, and a runner that shows either dialog and reports whether OK was pressed. The
 * dialogs keep no settings of their own: each user action is passed to the details object at once,
 * and the controls are then refreshed from it, so the object decides what the controls show. The
 * RepeatAdvisor dialog pairs a grouping choice and a preset choice with five day edits. The
 * RefreshDate dialog shows two checkboxes whose clicks toggle flags in the details.
 */
#include "colormodes/gui/ColorModeDetailsDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/gui/WxPlatform.h"

const char* const CRepeatAdvisorDetailsDialog::kTitle = "RepeatAdvisor Details";
const char* const CRefreshDateDetailsDialog::kTitle = "RefreshDate Details";

namespace {
// Names are appended in vector order; the dialog later selects items by their string, not by
// index.
wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& names) {
    auto* c = new wxChoice(parent, id);
    for (const auto& n : names) c->Append(Wx(n));
    return c;
}
}  // namespace

CRepeatAdvisorDetailsDialog::CRepeatAdvisorDetailsDialog(wxWindow* parent, CRepeatAdvisorDetails& details)
    : wxDialog(parent, wxID_ANY, kTitle), details_(details) {
    // Init runs before any control reads names, labels or reserves from the details.
    details_.Init();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticText(this, wxID_ANY,
                                   "The RepeatAdvisor highlights difficult words earlier than easy ones, according to "
                                   "the settings in this dialog.");
    intro->Wrap(FromDIP(360));
    top->Add(intro, 0, wxALL, FromDIP(10));

    // Two columns: each label, then its choice.
    auto* choices = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    groupings_ = MakeChoice(this, IdGroupings, details_.GroupingNames());
    presets_ = MakeChoice(this, IdPresets, details_.PresetNames());
    choices->Add(new wxStaticText(this, wxID_ANY, "Difficulty estimation"), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(groupings_, 1, wxEXPAND);
    choices->Add(new wxStaticText(this, wxID_ANY, "Refresh Intervals"), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(presets_, 1, wxEXPAND);
    top->Add(choices, 0, wxLEFT | wxRIGHT | wxEXPAND, FromDIP(10));

    // Three columns per row: group label, day edit, "days".
    auto* days = new wxFlexGridSizer(3, FromDIP(4), FromDIP(8));
    const int editIds[5] = {IdGroup0Edit, IdGroup1Edit, IdGroup2Edit, IdGroup3Edit, IdGroup4Edit};
    for (int g = 0; g < 5; ++g) {
        // Label ids are IdLabel0 + g, so they must be consecutive; the edit ids come from the
        // explicit table instead.
        labels_[g] = new wxStaticText(this, IdLabel0 + g, Wx(details_.GetGroupLabels()[size_t(g)]));
        edits_[g] = new wxTextCtrl(this, editIds[g], wxEmptyString, wxDefaultPosition, wxSize(FromDIP(60), -1));
        days->Add(labels_[g], 0, wxALIGN_CENTER_VERTICAL);
        days->Add(edits_[g], 0);
        days->Add(new wxStaticText(this, wxID_ANY, "days"), 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(days, 0, wxALL, FromDIP(10));
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(10));
    SetSizerAndFit(top);

    // If the details return a name that is not in the list, SetStringSelection fails and the
    // current selection stays unchanged.
    groupings_->SetStringSelection(Wx(details_.GetGroupingName()));
    presets_->SetStringSelection(Wx(details_.GetPresetName()));
    // The initial values are shown before the handlers are bound, and ChangeValue sends no text
    // event, so DayEditChanged does not fire during setup.
    ShowReserves();
    UpdateLabelsAndEdits();

    // Each handler passes the chosen name to the details and then selects whatever name the
    // details report, so a choice the details adjust is shown as adjusted.
    groupings_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseGrouping(groupings_->GetStringSelection()); });
    presets_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChoosePreset(presets_->GetStringSelection()); });
    for (auto* e : edits_) e->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { DayEditChanged(); });
    CentreOnParent();
}

void CRepeatAdvisorDetailsDialog::ShowReserves() {
    // ChangeValue: showing values is no change by the user.
    for (int g = 0; g < 5; ++g) edits_[g]->ChangeValue(wxString::Format("%d", details_.GetReserveValues()[g]));
}

void CRepeatAdvisorDetailsDialog::UpdateLabelsAndEdits() {
    const bool editable = details_.AreReservesEditable();
    for (int g = 0; g < 5; ++g) {
        // The edits stay visible but become read-only when the reserves are not editable; the
        // labels are read again because they change with the grouping.
        edits_[g]->SetEditable(editable);
        labels_[g]->SetLabel(Wx(details_.GetGroupLabels()[size_t(g)]));
    }
    // Layout is needed because the new label texts can change width.
    Layout();
}

void CRepeatAdvisorDetailsDialog::ChooseGrouping(const wxString& name) {
    details_.SelectGrouping(Utf8(name));
    groupings_->SetStringSelection(Wx(details_.GetGroupingName()));
    UpdateLabelsAndEdits();
}

void CRepeatAdvisorDetailsDialog::ChoosePreset(const wxString& name) {
    details_.SelectPreset(Utf8(name));
    presets_->SetStringSelection(Wx(details_.GetPresetName()));
    // A preset replaces the reserve values, so they are shown again before the edit state is
    // updated.
    ShowReserves();
    UpdateLabelsAndEdits();
}

void CRepeatAdvisorDetailsDialog::DayEditChanged() {
    // Text events are ignored while the reserves are read-only.
    if (!details_.AreReservesEditable()) return;
    std::string texts[5];
    for (int g = 0; g < 5; ++g) {
        texts[g] = Utf8(edits_[g]->GetValue());
        // GTK reports typing over a selection as a deletion followed by the
        // insertion: the empty text between the two is no input yet.
        if (texts[g].empty()) return;
    }
    // The five texts go to ExchangeReserves unparsed, and only once none of them is empty.
    details_.ExchangeReserves(texts);
}

CRefreshDateDetailsDialog::CRefreshDateDetailsDialog(wxWindow* parent, CRefreshDateDetails& details)
    : wxDialog(parent, wxID_ANY, kTitle), details_(details) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    relative_ = new wxCheckBox(this, IdRelativeDate, "Relative Date Display");
    mark_ = new wxCheckBox(this, IdMarkUntested, "Mark untested entries");
    auto* note = new wxStaticText(this, wxID_ANY,
                                  "You might uncheck 'Mark untested entries' for wordlists saved with older Memora "
                                  "versions. If it is checked with old files, all entries are marked as untested due "
                                  "to missing data of the old file format.");
    note->Wrap(FromDIP(340));
    top->Add(relative_, 0, wxALL, FromDIP(10));
    top->Add(mark_, 0, wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(note, 0, wxALL, FromDIP(10));
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(10));
    SetSizerAndFit(top);
    // Both checks are set from the details before the handlers are bound.
    RefreshChecks();
    relative_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // After each toggle both boxes are reset from the details, so they show the details' flags
        // rather than the click.
        details_.ToggleRelativeDate();
        RefreshChecks();
    });
    mark_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        details_.ToggleMarkUntested();
        RefreshChecks();
    });
    CentreOnParent();
}

void CRefreshDateDetailsDialog::RefreshChecks() {
    relative_->SetValue(details_.IsRelativeDate());
    mark_->SetValue(details_.IsMarkUntested());
}

bool CColorModeDetailsRunner::Run(CRefreshDateDetails& details) {
    // The dialog lives on the stack for the modal run; only wxID_OK gives true, and any other way
    // of closing gives false.
    CRefreshDateDetailsDialog dlg(parent_, details);
    return dlg.ShowModal() == wxID_OK;
}

bool CColorModeDetailsRunner::Run(CRepeatAdvisorDetails& details) {
    CRepeatAdvisorDetailsDialog dlg(parent_, details);
    return dlg.ShowModal() == wxID_OK;
}
