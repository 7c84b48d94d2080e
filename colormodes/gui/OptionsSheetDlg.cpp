/*
 * Shows an options sheet whose pages (General, ColorMode, Test, Learn, Match) each edit a page
 * model that the sheet holds, and registers services that open it for a document's file options or
 * for checking a document's attribute names. Every page window copies model values into its
 * controls in Push and copies control values back in Pull; the control handlers usually call Pull,
 * then a model method, then Push, so the model decides what the controls show. The sheet dialog
 * creates only the pages the sheet has and maps notebook positions to page indices. It asks the
 * page being left whether it may be left. On OK it first checks the names on every page that was
 * shown, then lets the current page refuse, and only then pulls every shown page into the models.
 */
#include "colormodes/gui/OptionsSheetDlg.h"
#include <algorithm>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "widgets/ToolbarArt.h"
#include "colormodes/gui/ColorModeDetailsDlg.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "lessonview/LessonPainter.h"
#include "model/CommandHost.h"
#include "commands/DocumentCommands.h"
#include "model/DocumentData.h"
#include "model/LegendLayout.h"
#include "persist/XmlForm.h"
#include "platform/BoxDefaults.h"
#include "platform/Services.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/TrainingArt.h"

namespace {

// Attribute and skill names are stored in the ANSI code page.
wxString FromAnsi(const std::string& text) { return AttributeTextToWx(text, 0); }
std::string ToAnsi(const wxString& text) { return AttributeTextFromWx(text, 0); }



// Entries keep the order of items, and none is selected until SelectText or SetSelection runs.
wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& items) {
    auto* c = new wxChoice(parent, id);
    for (const auto& i : items) c->Append(Wx(i));
    return c;
}

// The search is case-sensitive; a text that is not in the list gives wxNOT_FOUND, and passing that
// to SetSelection clears the selection.
void SelectText(wxChoice* c, const std::string& text) {
    int n = c->FindString(Wx(text), true);
    c->SetSelection(n);
}

// With nothing selected the result is empty, so a model value missing from the list comes back
// from Pull as an empty string.
std::string SelectedText(wxChoice* c) { return c->GetSelection() < 0 ? std::string() : Utf8(c->GetStringSelection()); }

// The flags of attribute 1's language (6016 Japanese, 6015 Chinese, 6017
// Korean).
wxBitmap FlagBitmap(int id) {
    // Id 6016 gives 932 and 6015 gives 936; every other id, including one not named above, falls
    // through to 949.
    const int codePage = id == 6016 ? 932 : (id == 6015 ? 936 : 949);
    return LanguageFlag(codePage, wxSize(36, 24));
}

// The preview of the ColorMode page: the colour legend of the working set's
// current mode as the lesson view draws it (hatched ends, scale, the texts of
// both ends), without the mode's name.
class LegendPreview : public wxWindow {
public:
    // Only the height is fixed; the sizer gives the width. page_ is read on every paint, so the
    // page model must outlive this window.
    LegendPreview(wxWindow* parent, int id, const COptRepAdvPage& page)
        : wxWindow(parent, id, wxDefaultPosition, wxSize(-1, 23)), page_(page) {
        // The paint handler clears and draws the whole area itself, so the buffered paint DC can
        // work without the toolkit erasing the window first.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
        SetCanFocus(false);
    }
    // A picture: Tab passes it by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void Paint() {
        wxAutoBufferedPaintDC dc(this);
        // Clearing with the parent's colour makes the strip blend into the page around the legend.
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        lvpaint::PaintLegend(dc, GetClientRect(), page_.WorkingSet(), false, legend::kNameContrast);
    }
    const COptRepAdvPage& page_;
};

// The coloured ground of a language name: Tab passes it by.
class LabelBack : public wxPanel {
public:
    // Like LegendPreview, it refuses focus both ways, so keyboard navigation skips the coloured
    // panels.
    explicit LabelBack(wxWindow* parent) : wxPanel(parent) { SetCanFocus(false); }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

// The bold font is set before the label, and the minimum width adds 6 DIP, so the heading column
// cannot shrink below its bold text.
wxStaticText* Head(wxWindow* parent, const char* text) {
    auto* t = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_CENTRE_HORIZONTAL);
    t->SetFont(t->GetFont().Bold());
    t->SetLabel(text);
    t->SetMinSize(wxSize(t->GetTextExtent(text).x + parent->FromDIP(6), -1));  // measured in the bold font
    return t;
}

}  // namespace

// ---- General page -----------------------------------------------------------------------------

COptGeneralPageWnd::COptGeneralPageWnd(wxWindow* parent, COptGeneralPage& page)
    : COptionsPageWnd(parent), page_(page) {
    // The model calls this hook to edit a language name in place; the language tools' editor opens
    // over this page, and its result goes back to the model.
    page_.chooseLanguage = [this](std::string& name) {
        return GetLanguageTools()->EditLanguages(name, 0, static_cast<wxWindow*>(this));
    };
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    // Four columns per row: row label, name edit, language label on its coloured panel, and the
    // pick button. The heading row puts spacers in the first and last columns.
    auto* grid = new wxFlexGridSizer(4, gap, gap);
    // The name and language columns share extra width equally; the label and button columns keep
    // their natural width.
    grid->AddGrowableCol(1, 1);
    grid->AddGrowableCol(2, 1);
    grid->AddSpacer(0);
    grid->Add(Head(this, "Attribute names"), 0, wxEXPAND);
    grid->Add(Head(this, "Attribute Languages"), 0, wxEXPAND);
    grid->AddSpacer(0);
    for (int i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Attribute %d", i + 1)), 0,
                  wxALIGN_CENTER_VERTICAL);
        // The edits get consecutive ids from IdName0, and the labels and buttons likewise from
        // IdLabel0 and IdPick0.
        names_[i] = new wxTextCtrl(this, IdName0 + i, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(150), -1));
        grid->Add(names_[i], 1, wxEXPAND);
        // The label sits on a panel of its own whose colour shows the
        // highlight (GTK draws static texts without a background).
        labelBacks_[i] = new LabelBack(this);
        labels_[i] = new wxStaticText(labelBacks_[i], IdLabel0 + i, wxEmptyString);
        auto* back = new wxBoxSizer(wxHORIZONTAL);
        back->Add(labels_[i], 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(3));
        labelBacks_[i]->SetSizer(back);
        grid->Add(labelBacks_[i], 1, wxEXPAND);
        auto* pick = new wxButton(this, IdPick0 + i, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        pick->SetMinSize(wxSize(FromDIP(40), -1));
        // i is captured by value, so each button opens the picker for its own row.
        pick->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { PickLanguage(i); });
        grid->Add(pick, 0);
    }
    upper->Add(grid, 1, wxEXPAND);
    auto* flagBox = new wxBoxSizer(wxVERTICAL);
    // The flag starts from 6016's bitmap; UpdateLanguageFlag in Push replaces it or hides it.
    flag_ = new wxStaticBitmap(this, IdFlag, FlagBitmap(6016));
    flagBox->Add(flag_, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(20));
    auto* flagNote = new wxStaticText(this, wxID_ANY, "Attribute 1 defines the file language.", wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    flagNote->Wrap(FromDIP(110));
    flagBox->Add(flagNote, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, gap);
    upper->Add(flagBox, 0, wxLEFT, FromDIP(10));
    top->Add(upper, 0, wxEXPAND | wxALL, FromDIP(10));

    auto* warning = new wxBoxSizer(wxHORIZONTAL);
    warningPicture_ = new wxStaticBitmap(this, IdWarningPicture,
                                         wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX, FromDIP(wxSize(24, 24))));
    // The text starts as the undefined warning and is switched to the script warning below.
    // UpdateHighlight decides whether it is shown.
    warningText_ = new wxStaticText(this, IdWarningText, COptGeneralPage::kUndefinedWarning);
    warning->Add(warningPicture_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    warning->Add(warningText_, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(warning, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

    const char* radioTexts[4] = {"Memora Classic System -- Move unknown entries one level to the left",
                                 "Leitner Flashcard System -- Move unknown entries to leftmost column",
                                 "Sorted Stacks -- Process selected entries in ColorMode difficulty order",
                                 "Random Stacks -- Process selected entries in random order"};
    const int radioIds[4] = {IdClassic, IdLeitner, IdSorted, IdRandom};
    // Two pairs of radio buttons, each under its own line. wxRB_GROUP on the first of each pair
    // makes Classic/Leitner and Sorted/Random two independent exclusive choices.
    for (int group = 0; group < 2; ++group) {
        lines_[group] = new wxStaticLine(this);
        top->Add(lines_[group], 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
        for (int k = 0; k < 2; ++k) {
            // r runs 0 to 3 across both pairs; for example, group 1 with k 0 gives r 2, the Sorted
            // button.
            const int r = group * 2 + k;
            radios_[r] = new wxRadioButton(this, radioIds[r], radioTexts[r], wxDefaultPosition, wxDefaultSize,
                                           k == 0 ? wxRB_GROUP : 0);
            top->Add(radios_[r], 0, wxLEFT | wxTOP, FromDIP(10));
        }
    }
    top->AddSpacer(FromDIP(10));
    // Only the button that becomes selected sends the event, so each handler sets the model from
    // its own side of the pair.
    radios_[0]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { page_.SetLeitner(false); });
    radios_[1]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { page_.SetLeitner(true); });
    radios_[2]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { page_.SetSortedStacks(true); });
    radios_[3]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { page_.SetSortedStacks(false); });
    SetSizer(top);

    // The label is chosen before Push, which decides through UpdateHighlight whether the warning
    // shows at all.
    if (page_.HasOnlyEncodingMismatch()) warningText_->SetLabel(COptGeneralPage::kScriptWarning);
    // Hidden items take no room in the box sizer, so a reduced page keeps only the names,
    // languages and warning.
    if (page_.IsReduced()) {
        for (auto* r : radios_) r->Hide();
        for (auto* l : lines_) l->Hide();
    }
    Push();
}

void COptGeneralPageWnd::Push() {
    for (int i = 0; i < 4; ++i) {
        // ChangeValue does not send wxEVT_TEXT, so filling the edits fires no handlers. Names are
        // held in the ANSI form.
        names_[i]->ChangeValue(FromAnsi(page_.names[i]));
        labels_[i]->SetLabelText(NameToWx(page_.GetLanguageLabel(i)));
    }
    // Setting one button of an exclusive pair clears its partner, so two calls cover all four
    // buttons.
    radios_[page_.GetLeitner() ? 1 : 0]->SetValue(true);
    radios_[page_.IsSortedStacks() ? 2 : 3]->SetValue(true);
    UpdateHighlight();
    UpdateLanguageFlag();
    // Label texts and the visibility of the warning and flag may have changed, so the sizers are
    // laid out again.
    Layout();
}

void COptGeneralPageWnd::Pull() {
    // The model gets each typed name both as UTF-8 and in the ANSI form and chooses what to keep.
    for (int i = 0; i < 4; ++i) page_.SetTypedName(i, Utf8(names_[i]->GetValue()), ToAnsi(names_[i]->GetValue()));
}

// Assigns text inside the condition and returns the first refused edit. For example, if only
// Attribute 3 is refused, text holds its message and names_[2] is returned. If nothing is refused,
// text ends empty and the result is null.
wxWindow* COptGeneralPageWnd::RefusedName(std::string& text) const {
    for (int i = 0; i < 4; ++i)
        if (!(text = NameRefusedText("Attribute " + std::to_string(i + 1), Utf8(names_[i]->GetValue()))).empty())
            return names_[i];
    return nullptr;
}

void COptGeneralPageWnd::UpdateHighlight() {
    for (int i = 0; i < 4; ++i) {
        if (page_.IsLabelHighlighted(i))
            labelBacks_[i]->SetBackgroundColour(wxColour(255, 170, 170));
        else
            labelBacks_[i]->SetBackgroundColour(wxNullColour);
        labelBacks_[i]->Refresh();
    }
    const bool warn = page_.IsWarningShown();
    // No Layout here: Push lays the page out after calling this.
    warningPicture_->Show(warn);
    warningText_->Show(warn);
}

void COptGeneralPageWnd::UpdateLanguageFlag() {
    // An id of 0 hides the flag; any other id goes through FlagBitmap.
    const int id = page_.FlagBitmapId();
    if (id) {
        flag_->SetBitmap(FlagBitmap(id));
        flag_->Show();
    } else {
        flag_->Hide();
    }
}

void COptGeneralPageWnd::PickLanguage(int index) {
    // The model must see the names as typed before it recomputes, or the Push below would
    // overwrite the user's edits.
    Pull();
    // The language dialog may also have changed the installation's
    // languages: the highlighting is computed anew either way.
    page_.PickLanguage(index);
    Push();
    Refresh();
}

bool COptGeneralPageWnd::OnKillActive() {
    // Typed names reach the model first; the model alone decides whether the page may be left.
    Pull();
    return page_.OnKillActive();
}

void COptGeneralPageWnd::OnCancel() {
    // The model's cancel handling sees the names as currently typed.
    Pull();
    page_.OnCancel();
}

// ---- ColorMode page ------------------------------------------------------------------------------

COptRepAdvPageWnd::COptRepAdvPageWnd(wxWindow* parent, COptRepAdvPage& page)
    : COptionsPageWnd(parent), page_(page) {
    // The Advanced button uses this runner to show the details dialogs modally over this page.
    detailsRunner = std::make_unique<CColorModeDetailsRunner>(this);
    // The dialog starts at black. Cancel returns false and leaves rgb untouched. Red goes in the
    // low byte, then green, then blue: for example, R 10, G 20, B 30 gives 10 + 5120 + 1966080 =
    // 1971210.
    chooseColour = [](wxWindow* parent, unsigned long& rgb) {
        wxColourData data;
        data.SetColour(*wxBLACK);
        wxColourDialog dlg(parent, &data);
        if (dlg.ShowModal() != wxID_OK) return false;
        const wxColour c = dlg.GetColourData().GetColour();
        rgb = c.Red() | (c.Green() << 8) | (c.Blue() << 16);
        return true;
    };
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Push selects by CurrentModeIndex, so the entries must keep the order ModeNames gives.
    modes_ = MakeChoice(this, IdModes, page_.ModeNames());
    top->Add(modes_, 0, wxEXPAND | wxALL, FromDIP(10));
    preview_ = new LegendPreview(this, IdPreview, page_);
    top->Add(preview_, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    // Push wraps this text to the page width each time it sets the text.
    usage_ = new wxStaticText(this, IdUsage, wxEmptyString);
    top->Add(usage_, 0, wxEXPAND | wxALL, FromDIP(10));

    auto* scale = new wxBoxSizer(wxHORIZONTAL);
    auto* startColour = new wxButton(this, IdScaleStartColor, "color...");
    description_ = new wxStaticText(this, IdDescription, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL);
    auto* endColour = new wxButton(this, IdScaleEndColor, "color...");
    scale->Add(startColour, 0, wxALIGN_CENTER_VERTICAL);
    // The description takes the room between the buttons and wraps there; its
    // one-line length must not widen the page.
    description_->SetMinSize(wxSize(FromDIP(40), -1));
    scale->Add(description_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    scale->Add(endColour, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(scale, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

    auto* hi = new wxBoxSizer(wxHORIZONTAL);
    highlight_ = new wxCheckBox(this, IdHighlight, "Highlight entries worse than");
    threshold_ = new wxTextCtrl(this, IdThreshold, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(60), -1));
    unit_ = new wxStaticText(this, IdUnit, "days");
    highlightColour_ = new wxButton(this, IdHighlightColor, "color...");
    hi->Add(highlight_, 0, wxALIGN_CENTER_VERTICAL);
    hi->Add(threshold_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    hi->Add(unit_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    // The stretch spacer pushes the colour button to the right edge of the row.
    hi->AddStretchSpacer();
    hi->Add(highlightColour_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(hi, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));

    auto* untested = new wxBoxSizer(wxHORIZONTAL);
    untestedOnTop_ = new wxCheckBox(this, IdUntestedOnTop, "Untested entries on top");
    setForAll_ = new wxButton(this, IdSetForAll, "Set for all Modes");
    untested->Add(untestedOnTop_, 0, wxALIGN_CENTER_VERTICAL);
    untested->AddStretchSpacer();
    untested->Add(setForAll_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(untested, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));

    auto* advancedRow = new wxBoxSizer(wxHORIZONTAL);
    // This text stays hidden, but Push still updates its label.
    details_ = new wxStaticText(this, IdDetails, "<Current setting description>");
    details_->Hide();
    advanced_ = new wxButton(this, IdAdvanced, "Advanced...");
    advancedRow->Add(details_, 1, wxALIGN_CENTER_VERTICAL);
    advancedRow->AddStretchSpacer();
    advancedRow->Add(advanced_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(advancedRow, 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizer(top);

    // The model asks for a repaint through this hook; the destructor clears it so the model never
    // calls into a destroyed window.
    page_.invalidatePreview = [this] { preview_->Refresh(); };
    // The model finds the mode by its shown text, and Push then shows that mode's settings.
    modes_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        page_.SelectMode(SelectedText(modes_));
        Push();
    });
    startColour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBandColour(kBandOld); });
    endColour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBandColour(kBandNew); });
    highlightColour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBandColour(kBandHil); });
    // The model decides the new state, and Push writes it back into the checkbox, so the model's
    // value wins over the click.
    highlight_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        page_.ToggleHighlight();
        Push();
    });
    // Only the user's typing arrives here: Push shows values with ChangeValue.
    // The text stays as typed: an emptied field or a number being typed is
    // not replaced by the value in force.
    threshold_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // The flag is raised only around Push, so Push skips rewriting the threshold text while
        // every other control still follows the model's reaction to the typed number.
        page_.OnThresholdChanged(Utf8(threshold_->GetValue()));
        typingThreshold_ = true;
        Push();
        typingThreshold_ = false;
    });
    untestedOnTop_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        page_.OnUntestedOnTop(untestedOnTop_->GetValue());
        Push();
    });
    setForAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        page_.OnSetForAllModes();
        Push();
    });
    advanced_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Without a runner the click only refreshes the controls.
        if (detailsRunner) page_.Advanced(*detailsRunner);
        Push();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Skip lets the default sizing run. The deferred call then wraps the description once it
        // has its new width.
        e.Skip();
        CallAfter([this] { WrapDescription(); });
    });
    // The model computes its view before the first Push reads it.
    page_.UpdateControls();
    Push();
}

void COptRepAdvPageWnd::WrapDescription() {
    const wxString text = Wx(page_.GetView().description);
    // Setting the label first removes the line breaks an earlier Wrap inserted, so the text is
    // measured and wrapped afresh at the current width.
    description_->SetLabel(text);
    Layout();
    const int width = description_->GetSize().x;
    // It wraps only when the text is wider than the room the sizer gave. For example, a 300 px
    // text in a 120 px slot is wrapped at 120, and the second Layout gives it the height of its
    // lines. A zero width, before the first sizing, skips wrapping.
    if (width > 0 && description_->GetTextExtent(text).x > width) {
        description_->Wrap(width);
        Layout();
    }
}

COptRepAdvPageWnd::~COptRepAdvPageWnd() { page_.invalidatePreview = nullptr; }

void COptRepAdvPageWnd::ChooseBandColour(int band) {
    unsigned long rgb = 0;
    // Nothing changes when no chooser is set or the user cancels the colour dialog.
    if (!chooseColour || !chooseColour(this, rgb)) return;
    page_.SetBandColor(band, ColorRef(rgb));
    Push();
}

void COptRepAdvPageWnd::Push() {
    const COptRepAdvPage::View& v = page_.GetView();
    modes_->SetSelection(page_.CurrentModeIndex());
    usage_->SetLabel(Wx(v.usage));
    // The width leaves 10 DIP on each side. For example, a 500 DIP client gives 480; at 100 DIP or
    // less, as before the page is sized, 400 DIP is used.
    usage_->Wrap(GetClientSize().x > FromDIP(100) ? GetClientSize().x - FromDIP(20) : FromDIP(400));
    // WrapDescription at the end of Push wraps this text to its slot.
    description_->SetLabel(Wx(v.description));
    unit_->SetLabel(Wx(v.unit));
    // Leaves the text alone while it already shows the value, so typing
    // keeps the caret where it is.
    if (!typingThreshold_ && threshold_->GetValue() != Wx(v.threshold)) threshold_->ChangeValue(Wx(v.threshold));
    highlight_->SetValue(v.highlightChecked);
    highlight_->Enable(v.highlightCheckEnabled);
    threshold_->Enable(v.thresholdEnabled);
    // The unit label and highlight colour button are enabled together with the threshold edit.
    unit_->Enable(v.thresholdEnabled);
    highlightColour_->Enable(v.thresholdEnabled);
    untestedOnTop_->SetValue(v.untestedOnTop);
    setForAll_->Enable(v.setForAllEnabled);
    advanced_->Enable(v.advancedEnabled);
    details_->SetLabel(Wx(v.details));
    // The mode or its colours may have changed, and the preview reads them when painting.
    preview_->Refresh();
    WrapDescription();
}

// ---- Test and Learn pages ---------------------------------------------------------------------

CAppearancePageWnd::CAppearancePageWnd(wxWindow* parent, CAppearancePage& page, int firstSizeId)
    : COptionsPageWnd(parent), page_(page), firstSizeId_(firstSizeId) {}

// Build is separate from the constructor because it calls the virtual AddExtraRows. Only once the
// derived constructor is running does that call reach the derived override.
void CAppearancePageWnd::Build() {
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Columns: row label, read-only name, text size, appearance. Only the name column grows.
    auto* grid = new wxFlexGridSizer(4, gap, gap);
    grid->AddGrowableCol(1, 1);
    grid->AddSpacer(0);
    grid->Add(Head(this, "Attribute names"), 0, wxEXPAND);
    grid->Add(Head(this, "Textsize"), 0, wxEXPAND);
    grid->Add(Head(this, "Appearance"), 0, wxEXPAND);
    for (int i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Attribute %d", i + 1)), 0,
                  wxALIGN_CENTER_VERTICAL);
        // The names are read-only here; they show shownAttributeNames from the model.
        names_[i] = new wxTextCtrl(this, IdName0 + i, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(140), -1),
                                   wxTE_READONLY);
        grid->Add(names_[i], 1, wxEXPAND);
        sizes_[i] = MakeChoice(this, firstSizeId_ + i, TextSizeChoices());
        grid->Add(sizes_[i], 0, wxEXPAND);
        appearance_[i] = MakeChoice(this, IdAppearance0 + i, AppearanceChoices());
        appearance_[i]->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAppearanceChoice(); });
        grid->Add(appearance_[i], 0);
    }
    // The grid with the page's picture (icon 6026) beside it.
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(grid, 1, wxEXPAND);
    head->Add(new wxStaticBitmap(this, IdPageIcon, OptionsPageIcon()), 0, wxALIGN_TOP | wxLEFT, FromDIP(10));
    top->Add(head, 0, wxEXPAND | wxALL, FromDIP(10));
    // Derived pages may add rows here, between the grid and the place checkbox.
    AddExtraRows(top);
    place_ = new wxCheckBox(this, IdPlace, "Place Attributes in Appearance order");
    place_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The result of ExchangeExtra is not used here; an invalid size only brings its message
        // and the focus back to the edit.
        Pull();
        ExchangeExtra();
        StoreSkill();
    });
    top->Add(place_, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    auto* skillRow = new wxBoxSizer(wxHORIZONTAL);
    skillRow->Add(new wxStaticText(this, wxID_ANY, "Appearance Skill Denomination "), 0, wxALIGN_CENTER_VERTICAL);
    skills_ = new wxComboBox(this, IdSkills, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(220), -1));
    skillRow->Add(skills_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    auto* del = new wxButton(this, IdDelete, "delete");
    skillRow->Add(del, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(skillRow, 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizer(top);

    skills_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSkillChoice(); });
    // Opening the list first takes the typed text and refills the list, so the entries shown match
    // the current names.
    skills_->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { OnSkillLeft(); });
    skills_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // After the focus change: the combo may not be changed inside it.
        CallAfter([this] { OnSkillLeft(); });
    });
    del->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The model deletes using the current selection and combo text.
        Pull();
        page_.DeleteSkill();
        Push();
    });
    // The model prepares its values before the first Push shows them.
    page_.OnInit();
    Push();
}

void CAppearancePageWnd::Push() {
    for (int i = 0; i < 4; ++i) {
        // A size or appearance value that is not in its list leaves that choice with nothing
        // selected.
        names_[i]->ChangeValue(Wx(page_.shownAttributeNames[i]));
        SelectText(sizes_[i], page_.textSize[i]);
        SelectText(appearance_[i], page_.appearance[i]);
    }
    place_->SetValue(page_.GetPlaceFlag());
    place_->Enable(page_.placeEnabled);
    wxArrayString items;
    for (const auto& item : page_.skillItems) items.push_back(Wx(item.shown));
    // The list is refilled only when it changed: it may be dropping down.
    bool same = skills_->GetCount() == items.size();
    for (size_t k = 0; same && k < items.size(); ++k) same = skills_->GetString(unsigned(k)) == items[k];
    if (!same) skills_->Set(items);
    // An out-of-range selection, such as -1, is not applied, so the combo keeps whatever it had
    // selected.
    if (page_.skillSelection >= 0 && page_.skillSelection < int(items.size())) skills_->SetSelection(page_.skillSelection);
    // Text the user typed is shown in preference to the model's text; ChangeValue sends no text
    // event.
    skills_->ChangeValue(typedSkill_.empty() ? Wx(page_.ShownSkillText()) : typedSkill_);
}

void CAppearancePageWnd::Pull() {
    for (int i = 0; i < 4; ++i) {
        page_.textSize[i] = SelectedText(sizes_[i]);
        page_.appearance[i] = SelectedText(appearance_[i]);
    }
    page_.place_ = place_->GetValue() ? 1 : 0;
    // NoteTypedSkill also updates typedSkill_ from the combo's current text.
    page_.skillText = ToAnsi(NoteTypedSkill());
    const int sel = skills_->GetSelection();
    // The selection counts only while the combo text still equals that entry. For example, if
    // entry 2 reads "Foo" but "Foo2" was typed, the result is -1.
    page_.skillSelection = sel != wxNOT_FOUND && skills_->GetString(sel) == skills_->GetValue() ? sel : -1;
}

wxWindow* CAppearancePageWnd::RefusedName(std::string& text) const {
    text = NameRefusedText("Appearance Skill Denomination", Utf8(skills_->GetValue()));
    return text.empty() ? nullptr : skills_;
}

void CAppearancePageWnd::OnAppearanceChoice() {
    Pull();
    page_.OnAppearanceChanged();
    Push();
}

void CAppearancePageWnd::OnSkillChoice() {
    Pull();
    // Pull may have given -1 while the combo text still lags behind the chosen entry; the entry
    // the user picked is set directly.
    page_.skillSelection = skills_->GetSelection();
    page_.OnSkillSelected();
    Push();
}

void CAppearancePageWnd::OnSkillLeft() {
    // The deferred call from losing focus can arrive while the page is being destroyed, when its
    // controls must not be touched.
    if (IsBeingDeleted()) return;
    Pull();
    // The order matters: the controls go into the model, the extra rows are checked, and the skill
    // is stored before the list is rebuilt from the model.
    ExchangeExtra();
    StoreSkill();
    page_.FillSkillList();
    Push();
}

wxString CAppearancePageWnd::NoteTypedSkill() {
    const wxString typed = skills_->GetValue();
    // A label of the list is the page's own text, shown anew by the names as
    // they are now; only what the user typed is kept as typed.
    const std::string utf8 = Utf8(typed);
    const bool label = std::any_of(page_.skillItems.begin(), page_.skillItems.end(),
                                   [&](const CAppearancePage::SkillItem& item) { return item.shown == utf8; });
    // typedSkill_ stays non-empty only for text that is neither a list label nor accepted by
    // NameFromUtf8; Push then shows that text unchanged.
    typedSkill_ = label || NameFromUtf8(utf8) ? wxString() : typed;
    return typed;
}

void CAppearancePageWnd::OnSetActive() {
    // Noting the typed text first lets the Push after the model's activation keep it.
    NoteTypedSkill();
    page_.OnSetActive();
    Push();
}

bool CAppearancePageWnd::OnKillActive() {
    Pull();
    StoreSkill();
    // The base appearance page never refuses to be left.
    return true;
}

void CAppearancePageWnd::StoreSkill() {
    // A name the code page of names cannot hold, typed or a label taken as
    // the name, is never stored: OK refuses it with its box.
    if (typedSkill_.empty() && NameFromUtf8(Utf8(skills_->GetValue()))) page_.StoreSkill();
}

COptTestdlgPageWnd::COptTestdlgPageWnd(wxWindow* parent, COptTestdlgPage& page)
    : CAppearancePageWnd(parent, page, IdSize0) {
    // Build runs in the derived constructor body, so its virtual calls reach this class.
    Build();
}

COptLearndlgPageWnd::COptLearndlgPageWnd(wxWindow* parent, COptLearndlgPage& page)
    : CAppearancePageWnd(parent, page, IdSize0), learn_(page) {
    // learn_ is bound before the body runs, so Build and the extra Push can read the Learn page
    // model.
    Build();
    Push();
}

void COptLearndlgPageWnd::AddExtraRows(wxSizer* sizer) {
    // Two columns, label and control, with a 6 DIP vertical and an 8 DIP horizontal gap.
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    localTextSize_ = MakeChoice(this, IdLocalStackTextSize, LocalStackSizeChoices());
    localSize_ = new wxTextCtrl(this, IdLocalStackSize, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(60), -1));
    grid->Add(new wxStaticText(this, wxID_ANY, " Local stack text size"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(localTextSize_, 0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Maximum local stack elements"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(localSize_, 0);
    sizer->Add(grid, 0, wxLEFT | wxRIGHT, FromDIP(10));
    // Only the user's typing arrives here: Push shows values with ChangeValue.
    localSize_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { sizeTyped_ = true; });
}

void COptLearndlgPageWnd::Push() {
    CAppearancePageWnd::Push();
    // Build's first Push comes before AddExtraRows has run in some cases, and then only the base
    // controls exist.
    if (!localSize_) return;
    SelectText(localTextSize_, learn_.localStackTextSize);
    // What the user typed stays in the edit (a refused size for him to
    // correct): a change of another control on the page must not put the
    // old value back.
    if (!sizeTyped_) localSize_->ChangeValue(wxString::Format("%d", learn_.GetLocalStackSize()));
}

void COptLearndlgPageWnd::Pull() {
    CAppearancePageWnd::Pull();
    if (!localSize_) return;
    learn_.localStackTextSize = SelectedText(localTextSize_);
    // A typed size in range is taken at once; any other text waits for the
    // page's exchange, which names the fault.
    if (!sizeTyped_) return;
    wxString text = localSize_->GetValue();
    text.Trim(true).Trim(false);
    long n = 0;
    // Only a whole number from 1 to 100 is taken. For example, " 25 " is trimmed and taken, while
    // "0" or "abc" waits for the exchange.
    if (text.ToLong(&n) && n >= 1 && n <= 100) learn_.SetLocalStackSize(int(n));
}

bool COptLearndlgPageWnd::ExchangeExtra() {
    // The page's data exchange: an invalid size brings up the range message
    // and the focus goes back into the edit.
    if (!localSize_ || learn_.ExchangeLocalStackSize(Utf8(localSize_->GetValue()))) return true;
    localSize_->SetFocus();
    localSize_->SelectAll();
    return false;
}

bool COptLearndlgPageWnd::OnKillActive() {
    CAppearancePageWnd::OnKillActive();
    // Unlike the base class, the Learn page can refuse to be left, namely when the local stack
    // size fails the exchange.
    if (learn_.ExchangeLocalStackSize(Utf8(localSize_->GetValue()))) return true;
    localSize_->SetFocus();
    localSize_->SelectAll();
    return false;
}

// ---- Match page --------------------------------------------------------------------------------

COptMatchdlgPageWnd::COptMatchdlgPageWnd(wxWindow* parent, COptMatchdlgPage& page)
    : COptionsPageWnd(parent), page_(page) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Match list size"), 0, wxALIGN_CENTER_VERTICAL);
    size_ = new wxTextCtrl(this, IdSize, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(60), -1));
    top->Add(size_, 0, wxLEFT, FromDIP(8));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 0, wxALL, FromDIP(10));
    SetSizer(outer);
    Push();
}

// The number is shown without sending a text event.
void COptMatchdlgPageWnd::Push() { size_->ChangeValue(wxString::Format("%d", page_.GetMatchListSize())); }

bool COptMatchdlgPageWnd::OnKillActive() {
    // A refused size keeps the user on the page, with the text selected for correction.
    if (page_.ExchangeMatchListSize(Utf8(size_->GetValue()))) return true;
    size_->SetFocus();
    size_->SelectAll();
    return false;
}

// ---- the sheet -----------------------------------------------------------------------------------

COptionsSheetDlg::COptionsSheetDlg(wxWindow* parent, COptionsPropSheet& sheet, int startPage)
    : sheet_(sheet) {
    // An empty title is shown as "Sheet".
    Create(parent, wxID_ANY, Wx(sheet.GetTitle().empty() ? std::string("Sheet") : sheet.GetTitle()),
           wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateButtons(wxOK | wxCANCEL);
    wxBookCtrlBase* book = GetBookCtrl();
    // The index is also the page's slot in pages_. Indices the switch does not name, the Match
    // page among them, build a Match page.
    for (int index = 0; index < 5; ++index) {
        if (!sheet_.HasPage(index)) continue;
        COptionsPageWnd* page = nullptr;
        switch (index) {
        case optionspage::kGeneral: page = new COptGeneralPageWnd(book, sheet_.General()); break;
        case optionspage::kColorMode: page = new COptRepAdvPageWnd(book, sheet_.ColorMode()); break;
        case optionspage::kTest: page = new COptTestdlgPageWnd(book, sheet_.Test()); break;
        case optionspage::kLearn: page = new COptLearndlgPageWnd(book, sheet_.Learn()); break;
        default: page = new COptMatchdlgPageWnd(book, sheet_.Match()); break;
        }
        // GetPageCount before AddPage is the position the new page will take. For example, a sheet
        // with pages 0, 2 and 4 maps positions 0, 1 and 2 to them.
        indexOfPage_[book->GetPageCount()] = index;
        pages_[index] = page;
        book->AddPage(page, COptionsPropSheet::PageTitle(index));
    }
    LayoutDialog();
    // The minimum size equals the laid-out size, so the dialog can only grow.
    SetMinSize(GetSize());
    // A start page the sheet lacks falls back to General.
    if (!SelectIndex(startPage)) SelectIndex(optionspage::kGeneral);
    // The handlers are bound only after the start page is chosen; SelectIndex activates that page
    // itself.
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &COptionsSheetDlg::OnPageChanging, this);
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &COptionsSheetDlg::OnPageChanged, this);
    // OK goes through TryOk instead of closing at once, and closing the window is handled as
    // Cancel.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoCancel(); });
    CentreOnParent();
}

COptionsPageWnd* COptionsSheetDlg::Page(int index) const { return index >= 0 && index < 5 ? pages_[index] : nullptr; }

int COptionsSheetDlg::CurrentIndex() const {
    const int sel = GetBookCtrl()->GetSelection();
    // No selection gives -1, for which Page returns null.
    return sel >= 0 && sel < 5 ? indexOfPage_[sel] : -1;
}

bool COptionsSheetDlg::SelectIndex(int index) {
    for (int pos = 0; pos < 5; ++pos)
        if (indexOfPage_[pos] == index) {
            // The caller's choice of start page or a test: no leaving check.
            GetBookCtrl()->ChangeSelection(size_t(pos));
            // MarkShown makes TryOk check and pull this page later.
            if (COptionsPageWnd* page = Page(index)) {
                page->MarkShown();
                page->OnSetActive();
            }
            return true;
        }
    return false;
}

void COptionsSheetDlg::OnPageChanging(wxBookCtrlEvent& event) {
    const int old = event.GetOldSelection();
    if (old >= 0 && old < 5)
        if (COptionsPageWnd* page = Page(indexOfPage_[old]))
            if (!page->OnKillActive()) event.Veto();
}

void COptionsSheetDlg::OnPageChanged(wxBookCtrlEvent& event) {
    const int sel = event.GetSelection();
    if (sel >= 0 && sel < 5)
        if (COptionsPageWnd* page = Page(indexOfPage_[sel])) {
            // As in SelectIndex, a page counts as shown once it has been activated.
            page->MarkShown();
            page->OnSetActive();
        }
}

bool COptionsSheetDlg::TryOk() {
    // A name that would be stored with "?" is refused: its page shows, the
    // box names the field and the character, and the text stays to correct.
    // The other pages show the General page's names as they are now typed.
    if (COptionsPageWnd* general = Page(optionspage::kGeneral); general && general->WasShown()) general->Pull();
    // Pages are checked in index order, and the first refused field ends the check with its page
    // selected and its field focused.
    for (int index = 0; index < 5; ++index) {
        COptionsPageWnd* page = Page(index);
        std::string refusal;
        wxWindow* field = page && page->WasShown() ? page->RefusedName(refusal) : nullptr;
        if (!field) continue;
        SelectIndex(index);
        GetUi().MessageBox(refusal, QuotedForBox(Utf8(GetTitle())), ui::OK, ui::Warning);
        field->SetFocus();
        return false;
    }
    // The current page may still refuse to be left, for example over an invalid number; the dialog
    // then stays open with nothing pulled.
    if (COptionsPageWnd* current = Page(CurrentIndex()))
        if (!current->OnKillActive()) return false;
    // Pages that were never shown are not pulled, so their models keep the values they were loaded
    // with.
    for (COptionsPageWnd* page : pages_)
        if (page && page->WasShown()) page->Pull();
    EndModal(wxID_OK);
    return true;
}

void COptionsSheetDlg::DoCancel() {
    // Only the General page reacts to Cancel, and only if it was shown.
    if (COptionsPageWnd* general = Page(optionspage::kGeneral))
        if (general->WasShown()) general->OnCancel();
    EndModal(wxID_CANCEL);
}

// ---- installation ---------------------------------------------------------------------------------

namespace {

std::function<void()>& StoredNotice() {
    // Set by InstallFileOptionsWindows and cleared by RemoveFileOptionsWindows; every sheet calls
    // it after storing.
    static std::function<void()> notice;
    return notice;
}

// The sheet belongs to the window that asked for it (a training window
// names itself), else to the window the user works in: the toolkit's
// focus is no guide (none after a restart or a menu), and the main window
// as parent buried the window that asked.
wxWindow* DialogParent() {
    wxWindow* parent = ScopedBoxOwner::Current();
    // The top-level window of the box owner is used, and only while the owner is shown.
    if (parent && parent->IsShown()) return wxGetTopLevelParent(parent);
    if (wxWindow* active = focus::ActiveWindow()) return active;
    // Without an application object there is no parent, and the dialog has none.
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The sheet model lives in this object, so what LoadFromDocument puts in stays there through
// DoModal until StoreToDocument writes it back.
class WxFileOptionsSheet : public doccmd::IFileOptionsSheet {
public:
    void LoadFromDocument(CDocumentData& doc, int mode) override { sheet_.LoadFromDocument(doc, mode); }
    void SetCaption(const std::string& caption) override { sheet_.SetTitle(caption); }
    void SetStartPage(int page) override { start_ = page; }
    bool DoModal() override {
        // A fresh dialog over the same model each time; only OK pulls the pages into the model.
        COptionsSheetDlg dlg(DialogParent(), sheet_, start_);
        return dlg.ShowModal() == wxID_OK;
    }
    void StoreToDocument(CDocumentData& doc) override {
        sheet_.StoreToDocument(doc);
        // The notice runs after the document has been written.
        if (StoredNotice()) StoredNotice()();
    }

private:
    COptionsPropSheet sheet_;
    int start_ = 0;
};

// The reduced sheet on the names and languages of a document being opened or
// just opened.
class WxAttributeVerifier : public IAttributeVerifier {
public:
    bool Verify(const std::string& title, CDocumentData& doc, AttributeVerification& values) override {
        COptionsPropSheet sheet;
        // The names and language labels set below replace those just loaded from the document.
        sheet.LoadFromDocument(doc, 1);
        sheet.SetTitle(title);
        std::string labels[4];
        for (int i = 0; i < 4; ++i) {
            labels[i] = values.languages[i];
            // Each label gains the encoding label of its attribute's charset in the document.
            CLanguageTools::AppendEncodingLabel(labels[i], doc.GetAttributeCharset(i));
        }
        sheet.General().SetAttributeNames(values.names);
        sheet.General().SetAttributeLanguageLabels(labels);
        wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        COptionsSheetDlg dlg(parent, sheet, optionspage::kGeneral);
        const bool ok = dlg.ShowModal() == wxID_OK;
        // The names and languages are copied back whether the user chose OK or Cancel; the
        // returned flag tells the caller which.
        for (int i = 0; i < 4; ++i) {
            values.names[i] = sheet.General().names[i];
            values.languages[i] = sheet.General().GetAttributeLanguage(i);
        }
        return ok;
    }
};

class WxFileOptionsSheets : public doccmd::IFileOptionsSheets {
public:
    std::unique_ptr<doccmd::IFileOptionsSheet> MakeSheet() override { return std::make_unique<WxFileOptionsSheet>(); }
};

}  // namespace

void InstallFileOptionsWindows(std::function<void()> onStored) {
    // The notice is stored before the service is installed, so any sheet the service makes finds
    // it.
    StoredNotice() = std::move(onStored);
    InstallService<doccmd::IFileOptionsSheets>(std::make_shared<WxFileOptionsSheets>());
}

std::unique_ptr<IAttributeVerifier> MakeAttributeVerifierSheet() { return std::make_unique<WxAttributeVerifier>(); }

void RemoveFileOptionsWindows() {
    // The service is removed before the notice is cleared.
    InstallService<doccmd::IFileOptionsSheets>(nullptr);
    StoredNotice() = nullptr;
}
