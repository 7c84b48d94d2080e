/*
 * Runs the language selection dialog over model_, a working copy of the language list built from
 * the tools that GetLanguageTools returns. The list box mirrors model_.Names(). Selecting a row
 * makes OnSelectionChange refresh the font, script and keyboard labels and the sample from that
 * language's record, and each button edits the record through the model and then refreshes. Fonts,
 * names and advanced settings are asked through function members that callers may replace. The
 * list is filled when the dialog initialises, only OK writes the model back, and
 * CSelectLanguageChooser wraps a whole run.
 */
#include "lang/gui/SelectLanguageDlg.h"
#include "platform/BoxDefaults.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/NameText.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "platform/FaceName.h"
#include "platform/Services.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

namespace {
// Free fonts of every script, the CJK ones among them.
const char* kFontPage = "https://fonts.google.com/noto";

// Language names are held as documents store them: 8-bit text in the ANSI
// code page of the settings (lang/NameText.h). A list item shows a held name,
// so it converts back without loss.
std::string NameFromWx(const wxString& name) {
    std::string held;
    // When NameFromUtf8 refuses the text, it is converted as attribute text in code page 0
    // instead.
    return NameFromUtf8(Utf8(name), &held) ? held : AttributeTextFromWx(name, 0);
}

FontSpec FromWxFont(const wxFont& f, int charset) {
    FontSpec s;
    // The script's face: the last of a list (a font for pinyin carries a Latin
    // face in front of its Chinese one).
    s.face = CutFaceName(Utf8(f.GetFaceName().AfterLast(',')));
    // Points are rounded to tenths: 10.46 points gives 104.6 + 0.5, which truncates to 105.
    s.heightTenths = int(f.GetFractionalPointSize() * 10 + 0.5);
    s.weight = f.GetNumericWeight();
    // Any style other than normal counts as italic.
    s.italic = f.GetStyle() != wxFONTSTYLE_NORMAL;
    // The charset is not read from the chosen font; the caller's charset is kept.
    s.charset = charset;
    return s;
}
}  // namespace

// Returns false on cancel and leaves font unchanged. limitSize restricts the dialog to 6 to 16
// points and clamps the result to 60 to 160 tenths, so 18 points becomes 160.
bool RunFontDialog(wxWindow* parent, FontSpec& font, bool limitSize) {
    wxFontData data;
    data.SetInitialFont(MakeFont(font));
    data.EnableEffects(false);
    if (limitSize) data.SetRange(6, 16);
    wxFontDialog dlg(parent, data);
    if (dlg.ShowModal() != wxID_OK) return false;
    FontSpec chosen = FromWxFont(dlg.GetFontData().GetChosenFont(), font.charset);
    if (limitSize) chosen.heightTenths = std::max(60, std::min(160, chosen.heightTenths));
    font = chosen;
    return true;
}

CSelectLanguageDlg::CSelectLanguageDlg(wxWindow* parent)
    : wxDialog(DialogParent(parent), 200, "Select Language"), tools_(GetLanguageTools()), model_(*tools_) {
    // chooseFont, askName and runAdvanced are members that the actions call instead of opening
    // dialogs themselves; Choose replaces askName.
    chooseFont = [this](FontSpec& f) { return RunFontDialog(this, f, false); };
    askName = [this](const std::string& caption, std::string& text) {
        wxTextEntryDialog dlg(this, "", Wx(caption), Wx(text));
        // Names are limited to 48 characters as typed.
        dlg.SetMaxLength(48);
        if (dlg.ShowModal() != wxID_OK) return false;
        text = Utf8(dlg.GetValue());
        return true;
    };
    runAdvanced = [this](FontSpec& f, const std::string& name, int ansi) {
        CAdvancedScriptDlg dlg(nullptr, f, name, ansi);
        if (dlg.ShowModal() != wxID_OK) return false;
        // On OK, f takes the advanced dialog's edited font.
        f = dlg.GetLogFont();
        return true;
    };

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListBox(this, IdList, wxDefaultPosition, wxSize(160, 200));
    left->Add(list_, 1, wxEXPAND);
    auto* addRemove = new wxBoxSizer(wxHORIZONTAL);
    addRemove->Add(new wxButton(this, IdAdd, "Add"), 1, wxRIGHT, 4);
    addRemove->Add(new wxButton(this, IdRemove, "Remove"), 1);
    left->Add(addRemove, 0, wxEXPAND | wxTOP, 4);
    top->Add(left, 0, wxEXPAND | wxALL, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    // The sample and the keyboard text draw in the language's own script.
    sample_ = new CStrategyStatic(this, IdSample);
    sample_->SetCentred(true);
    sample_->SetMinSize(wxSize(300, 48));
    right->Add(sample_, 0, wxEXPAND | wxBOTTOM, 6);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Font"), 0, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
    fontText_ = new wxStaticText(this, IdFontText, "Static");
    grid->Add(fontText_, 1, wxALIGN_CENTRE_VERTICAL);
    grid->Add(new wxButton(this, IdSelectFont, "Select..."));
    grid->Add(new wxStaticText(this, wxID_ANY, "Script"), 0, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
    scriptText_ = new wxStaticText(this, IdScriptText, "<Ansi/Unicode>");
    grid->Add(scriptText_, 1, wxALIGN_CENTRE_VERTICAL);
    grid->Add(new wxButton(this, IdAdvanced, "Advanced..."));
    grid->Add(new wxStaticText(this, IdKeyboardLabel, "Keyboard"), 0, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
    keyboardText_ = new CStrategyStatic(this, IdKeyboardText);
    // As high as a line of the dialog's text; its font fits inside.
    keyboardText_->SetMinSize(wxSize(FromDIP(160), GetCharHeight() + 4));
    grid->Add(keyboardText_, 1, wxALIGN_CENTRE_VERTICAL);
    auto* kb = new wxBoxSizer(wxHORIZONTAL);
    kb->Add(new wxButton(this, IdAssign, "Assign"), 0, wxRIGHT, 4);
    kb->Add(new wxButton(this, IdResetKeyboard, "Reset"));
    grid->Add(kb);
    right->Add(grid, 0, wxEXPAND);
    unicode_ = new wxCheckBox(this, IdUnicode, "Unicode");
    // Hidden, but kept in step with the selected record's charset.
    unicode_->Hide();
    right->Add(unicode_);
    right->Add(new wxStaticLine(this, IdLine), 0, wxEXPAND | wxTOP | wxBOTTOM, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IdDownload, "Download Font..."), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, IdResetLanguages, "Reset Languages"), 0, wxRIGHT, 4);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    right->Add(buttons, 0, wxEXPAND);
    top->Add(right, 1, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The list of languages has the keys when the dialog opens: Up and Down
    // choose the language.
    focus::SetDefaultControl(this, list_);
    list_->SetFocus();

    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectionChange(); }, IdList);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); }, IdAdd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoRemove(); }, IdRemove);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoSelectFont(); }, IdSelectFont);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdvanced(); }, IdAdvanced);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAssignKeyboard(); }, IdAssign);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoResetKeyboard(); }, IdResetKeyboard);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoResetLanguages(); }, IdResetLanguages);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { wxLaunchDefaultBrowser(kFontPage); }, IdDownload);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (DoOk()) EndModal(wxID_OK); }, wxID_OK);

    if (!tools_->SupportsAdvancedSettings()) {
        // Without advanced settings, the keyboard row, the separator, the Unicode box and the
        // Advanced button are hidden.
        for (int id : {IdAssign, IdKeyboardText, IdKeyboardLabel, IdLine, IdResetKeyboard, IdUnicode, IdAdvanced})
            if (auto* w = FindWindow(id)) w->Hide();
    }
    // Filling waits for wxEVT_INIT_DIALOG, so a name given to SetRequestedLanguage between
    // construction and ShowModal is seen by FillList. Skip lets the default handling run as well.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) { Init(); e.Skip(); });
    CentreOnParent();
}

void CSelectLanguageDlg::Init() {
    // filled_ makes the filling happen once even if the event comes again.
    if (filled_) return;
    filled_ = true;
    FillList();
}

CSelectLanguageDlg::~CSelectLanguageDlg() = default;

void CSelectLanguageDlg::FillList() {
    // Rebuilds the working copy, then the list from it, and then selects the requested name or
    // else the current language.
    model_.Fill();
    list_->Clear();
    for (auto& n : model_.Names()) list_->Append(NameToWx(n));
    if (!requested_.empty()) {
        SelectName(requested_);
        // Asked once the dialog shows (see OnInitDone).
    } else {
        SelectName(tools_->GetCurrentLanguageName());
    }
    OnSelectionChange();
    // A requested name that a non-empty model lacks is asked about after the current event, once
    // the dialog is showing.
    if (!requested_.empty() && model_.Find(requested_) < 0 && !model_.Empty())
        CallAfter([this] { AskMismatch(); });
}

void CSelectLanguageDlg::AskMismatch() {
    // A row is selected before asking, so that answering No leaves a usable language chosen.
    if (list_->GetSelection() == wxNOT_FOUND) list_->SetSelection(0);
    OnSelectionChange();
    const std::string n = QuotedForBox(NameToUtf8(requested_));
    int answer = GetUi().MessageBox(
        "The language '" + n + "' is not defined in your installation.\n" +
            "You can either define it now, or use a defined language instead.\n\n" + "To define '" + n +
            "' now, press 'Yes'.\n" + "To select the language to be used, press 'No'.",
        "Language mismatch", ui::YesNo, ui::Question);
    if (answer != ui::IdYes) return;
    // A name the model refuses, because CheckNewName returns a message, is dropped without a
    // further box.
    if (!model_.CheckNewName(requested_).empty()) return;
    model_.Add(requested_, "English");
    list_->Append(NameToWx(requested_));
    list_->SetSelection(int(list_->GetCount()) - 1);
    // If the font dialog is cancelled, the new language is removed again. It is the last and
    // selected row, which DoRemove deletes.
    if (!DoSelectFont()) DoRemove();
    OnSelectionChange();
}

std::string CSelectLanguageDlg::SelectionName() const {
    if (list_->GetCount() == 0) return "";
    int sel = list_->GetSelection();
    // Empty only when the list is empty; with no selection, the first row's name is used.
    return NameFromWx(list_->GetString(unsigned(sel == wxNOT_FOUND ? 0 : sel)));
}

bool CSelectLanguageDlg::SelectName(const std::string& name) {
    // An exact name (then without regard to case): never a longer name that
    // merely starts with it.
    int i = model_.Find(name);
    if (i < 0) return false;
    list_->SetSelection(i);
    OnSelectionChange();
    return true;
}

wxString CSelectLanguageDlg::FontLabel() const { return fontText_->GetLabel(); }
wxString CSelectLanguageDlg::ScriptLabel() const { return scriptText_->GetLabel(); }
wxString CSelectLanguageDlg::KeyboardLabel() const { return keyboardText_->GetLabel(); }
wxString CSelectLanguageDlg::SampleLabel() const { return sample_->GetLabel(); }

void CSelectLanguageDlg::OnSelectionChange() {
    std::string name = SelectionName();
    const LanguageRecord* r = model_.Record(name);
    // The hidden box is checked only for a record with charset 100.
    unicode_->SetValue(r && r->font.charset == 100);
    bool predefined = model_.IsPredefined(name);
    // Remove and Advanced are off for an empty or predefined name, and Advanced also when the
    // tools lack advanced settings.
    if (auto* w = FindWindow(IdRemove)) w->Enable(!name.empty() && !predefined);
    if (auto* w = FindWindow(IdAdvanced)) w->Enable(!name.empty() && !predefined && tools_->SupportsAdvancedSettings());
    fontText_->SetLabel(Wx(model_.FontText(name)));
    // The sample in the language's own script and font.
    sample_->SetText(std::string(), 0);
    if (r) {
        FontSpec f = r->font;
        if (f.charset == 100) f.charset = r->ansiCharset;
        sample_->SetFont(f);
        std::string text = tools_->GetSampleText(name);
        // A language of the user's shows its own name, held in the ANSI code page.
        int codePage = !predefined                ? 0
                       : r->font.charset == 100 ? 65001
                                                  : AttributeCodePage(r->ansiCharset);
        sample_->SetText(text, codePage);
    }
    scriptText_->SetLabel(Wx(model_.ScriptText(name)));
    // The layout's name is ASCII; it is shown in the language's face and
    // script, normal weight, 4 pixels less high than the control.
    if (r) {
        FontSpec f = r->font;
        if (f.charset == 100) f.charset = r->ansiCharset;
        f.weight = 400;
        keyboardText_->SetFont(f);
        wxFont shown = keyboardText_->GetFont();
        // The client height is used once the control is laid out, else its minimum height. A
        // height of 20 gives a 16-pixel font, and the result is never below 1.
        const int height = keyboardText_->GetClientSize().y > 0 ? keyboardText_->GetClientSize().y
                                                                 : keyboardText_->GetMinSize().y;
        SetFontPixelSize(shown, wxSize(0, std::max(1, height - 4)));
        // The pixel-sized font is applied through wxControl::SetFont after the FontSpec overload
        // chose face and script.
        keyboardText_->wxControl::SetFont(shown);
    }
    keyboardText_->SetText(model_.KeyboardText(name), 0);
    // The labels change width, so the dialog is laid out again.
    Layout();
}

void CSelectLanguageDlg::DoAdd() {
    unicode_->SetValue(false);
    // The name is typed as the window shows it and held in the ANSI code
    // page: a character that code page cannot hold is refused.
    std::string typed = "<language name>", text;
    // Asks until the name fits the ANSI code page and the model accepts it; each retry shows the
    // last typed text, and cancelling adds nothing.
    for (;;) {
        if (!askName("Add Language", typed)) return;
        if (!NameFromUtf8(typed, &text)) {
            GetUi().MessageBox(LanguageNameRefusedText(typed), "Add Language", ui::OK, ui::Warning);
            continue;
        }
        std::string error = model_.CheckNewName(text);
        if (error.empty()) break;
        GetUi().MessageBox(error, QuotedForBox(typed), ui::OK);
    }
    std::string from = SelectionName();
    model_.Add(text, from);
    list_->Append(NameToWx(text));
    list_->SetSelection(int(list_->GetCount()) - 1);
    // Unlike AskMismatch, DoAdd keeps the new language even if the font dialog is cancelled.
    DoSelectFont();
    OnSelectionChange();
}

void CSelectLanguageDlg::DoRemove() {
    int sel = list_->GetSelection();
    if (sel == wxNOT_FOUND) return;
    std::string name = NameFromWx(list_->GetString(unsigned(sel)));
    model_.Remove(name);
    list_->Delete(unsigned(sel));
    // After a removal the first row, if any, is selected.
    if (list_->GetCount()) list_->SetSelection(0);
    OnSelectionChange();
}

// Returns true only when a font was chosen and applied. The font dialog starts on the record's
// 8-bit script, so a Unicode language chooses among that script's fonts.
bool CSelectLanguageDlg::DoSelectFont() {
    std::string name = SelectionName();
    if (name.empty()) {
        GetUi().MessageBox("Please select the language of which you want to change the font.", "Can't do that",
                           ui::OK);
        return false;
    }
    LanguageRecord* r = model_.Record(name);
    if (!r) return false;
    FontSpec f = r->font;
    f.charset = r->ansiCharset;
    if (!chooseFont(f)) return false;
    model_.ApplyChosenFont(name, f);
    OnSelectionChange();
    return true;
}

void CSelectLanguageDlg::DoAdvanced() {
    std::string name = SelectionName();
    LanguageRecord* r = model_.Record(name);
    if (!r) return;
    FontSpec f = r->font;
    // runAdvanced gets the record's font and 8-bit script; on OK the model applies the edited
    // font.
    if (!runAdvanced(f, name, r->ansiCharset)) return;
    model_.ApplyAdvanced(name, f);
    OnSelectionChange();
}

void CSelectLanguageDlg::DoAssignKeyboard() {
    // Assigns the system's current language id to the record; Reset stores 0.
    if (auto* r = model_.Record(SelectionName())) r->keyboard = GetSystemLangId();
    OnSelectionChange();
}

void CSelectLanguageDlg::DoResetKeyboard() {
    if (auto* r = model_.Record(SelectionName())) r->keyboard = 0;
    OnSelectionChange();
}

void CSelectLanguageDlg::DoResetLanguages() {
    model_.ResetLanguages();
    // The list is filled as at the start: a requested language that is no
    // longer defined is asked about again.
    FillList();
}

// Only here is the working copy written back; the other actions change model_ alone. With no name
// selected, nothing is written and the dialog stays open.
bool CSelectLanguageDlg::DoOk() {
    std::string name = SelectionName();
    if (name.empty()) {
        GetUi().MessageBox("Please select the language you want to use.", "Can't do that", ui::OK, ui::Warning);
        return false;
    }
    model_.WriteAll();
    chosen_ = name;
    return true;
}

// With no confirmed name, the byte-wise smallest name is used; an empty model gives a default
// record.
LanguageRecord CSelectLanguageDlg::GetSelectedLogFont() const {
    std::string name = chosen_;
    if (name.empty() && !model_.Names().empty()) {
        // The first name of the working copy (byte order).
        name = *std::min_element(model_.Names().begin(), model_.Names().end());
    }
    const LanguageRecord* r = model_.Record(name);
    return r ? *r : LanguageRecord{};
}

// The caller's name is the requested language, and on OK both name and font are replaced. The
// askName hook captures dlg by reference, which holds because it only runs during ShowModal.
bool CSelectLanguageChooser::Choose(FontSpec& font, std::string& name, void* parent) {
    CSelectLanguageDlg dlg(static_cast<wxWindow*>(parent));
    if (askName_)
        dlg.askName = [this, &dlg](const std::string& caption, std::string& text) {
            return askName_(&dlg, caption, text);
        };
    dlg.SetRequestedLanguage(name);
    if (dlg.ShowModal() != wxID_OK) return false;
    name = dlg.GetSelectedName();
    font = dlg.GetSelectedLogFont().font;
    return true;
}
