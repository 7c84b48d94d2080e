/*
 * Edits the script, code page and Unicode setting of one language's font in a modal dialog. font_
 * is the working font: choosing a script row writes its charset into font_, and OnScriptChange
 * moves the code page list to that charset's code page. OnCodePageChange then shows the code
 * page's number and, with a script row selected, stores it as a setting before refreshing the test
 * field. Charset 100, the Unicode row, disables the script and code page controls, while
 * ansiCharset_ keeps the 8-bit script the field draws with. Predefined languages cannot switch
 * Unicode on or off.
 */
#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "lang/CodePage.h"
#include "lang/gui/SelectLanguageDlg.h"

#include "lang/gui/LanguageField.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/gui/WxPlatform.h"

// Rows of the script list in list order. Each value is the charset written into font_.charset when
// its row is chosen, and SelectedScript indexes this table by the list's selection, so the list
// and the table must keep the same order.
const std::vector<CAdvancedScriptDlg::Row>& CAdvancedScriptDlg::ScriptRows() {
    static const std::vector<Row> rows = {
        {0, "Western"},     {128, "Japanese Shift-JIS"}, {134, "Chinese GB2312"}, {136, "Chinese BIG5"},
        {129, "Hangul"},    {222, "Thai"},               {163, "Vietnamese"},     {204, "Russian"},
        {161, "Greek"},     {162, "Turkish"},            {177, "Hebrew"},         {178, "Arabic"},
        {238, "East Europe"}, {100, "Unicode"},
    };
    return rows;
}

// Indexed by the code page list's selection in the same way; a code page found in no row leaves
// that list without a selection.
const std::vector<CAdvancedScriptDlg::Row>& CAdvancedScriptDlg::CodePageRows() {
    static const std::vector<Row> rows = {
        {0, "Default codepage"},
        {1252, "ANSI - Latin I"},
        {932, "ANSI/OEM - Japanese, Shift-JIS"},
        {936, "ANSI/OEM - Simplified Chinese (PRC, Singapore)"},
        {950, "ANSI/OEM - Traditional Chinese (Taiwan; Hong Kong SAR, PRC)"},
        {949, "ANSI/OEM - Korean (Unified Hangeul Code)"},
        {874, "ANSI/OEM - Thai (same as 28605, ISO 8859-15)"},
        {1258, "ANSI/OEM - Vietnamese"},
        {1251, "ANSI - Cyrillic"},
        {1253, "ANSI - Greek"},
        {1254, "ANSI - Turkish"},
        {1255, "ANSI - Hebrew"},
        {1256, "ANSI - Arabic"},
        {1257, "ANSI - Baltic"},
        {1250, "ANSI - Central European"},
        {65000, "Unicode UTF-7"},
        {65001, "Unicode UTF-8"},
    };
    return rows;
}

CAdvancedScriptDlg::CAdvancedScriptDlg(wxWindow* parent, const FontSpec& font, const std::string& name,
                                       int ansiCharset)
    : wxDialog(DialogParent(parent), 204, NameToWx(name) + " - Advanced Settings"),
      font_(font),
      name_(name),
      ansiCharset_(ansiCharset),
      predefined_(GetLanguageTools()->IsPredefinedLanguage(name)) {
    // chooseFont can be replaced; by default it opens the font dialog limited to 6 to 16 points.
    chooseFont = [this](FontSpec& f) { return RunFontDialog(this, f, true); };

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* enc = new wxStaticBoxSizer(wxVERTICAL, this, "Encoding");
    unicode_ = new wxCheckBox(enc->GetStaticBox(), IdUnicode, "Unicode");
    enc->Add(unicode_, 0, wxALL, 4);
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    // Its box to the right of its text. Laid out right to left rather than
    // made with its text apart (wxALIGN_RIGHT), so that the text is the
    // box's own: it draws the focus around it and a click on it toggles it.
    scriptOnly_ = new wxCheckBox(enc->GetStaticBox(), IdScriptOnly, "Show only Fonts with Script selected below");
    scriptOnly_->SetLayoutDirection(wxLayout_RightToLeft);
    // Starts checked, so Select Font first offers the selected script's fonts.
    scriptOnly_->SetValue(true);
    fontRow->Add(scriptOnly_, 0, wxALIGN_CENTRE_VERTICAL);
    fontRow->AddStretchSpacer();
    fontRow->Add(new wxButton(enc->GetStaticBox(), IdSelectFont, "Select Font"), 0, wxLEFT, 8);
    enc->Add(fontRow, 0, wxEXPAND | wxALL, 4);
    top->Add(enc, 0, wxEXPAND | wxALL, 8);

    // The group box has its own id so that EnableScriptControls can find it and disable it with
    // its contents.
    auto* scriptBox = new wxStaticBoxSizer(new wxStaticBox(this, IdScriptGroup, "Script (Charset)"), wxVERTICAL);
    auto* sRow = new wxBoxSizer(wxHORIZONTAL);
    scripts_ = new wxChoice(scriptBox->GetStaticBox(), IdScriptList);
    for (auto& r : ScriptRows()) scripts_->Append(r.text);
    charsetText_ = new wxStaticText(scriptBox->GetStaticBox(), IdCharsetText, "<code>");
    sRow->Add(scripts_, 1);
    sRow->Add(charsetText_, 0, wxLEFT | wxALIGN_CENTRE_VERTICAL, 8);
    scriptBox->Add(sRow, 0, wxEXPAND | wxALL, 4);
    scriptBox->Add(new wxStaticText(scriptBox->GetStaticBox(), IdScriptNote,
                                    "The Script is selected in the font selection dialog."),
                   0, wxALL, 4);
    top->Add(scriptBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* cpBox = new wxStaticBoxSizer(new wxStaticBox(this, IdCodePageGroup, "Codepage"), wxVERTICAL);
    auto* cRow = new wxBoxSizer(wxHORIZONTAL);
    codePages_ = new wxChoice(cpBox->GetStaticBox(), IdCodePageList);
    for (auto& r : CodePageRows()) codePages_->Append(r.text);
    codePageText_ = new wxStaticText(cpBox->GetStaticBox(), IdCodePageText, "<code>");
    cRow->Add(codePages_, 1);
    cRow->Add(codePageText_, 0, wxLEFT | wxALIGN_CENTRE_VERTICAL, 8);
    cpBox->Add(cRow, 0, wxEXPAND | wxALL, 4);
    auto* noteRow = new wxBoxSizer(wxHORIZONTAL);
    noteRow->Add(new wxStaticText(cpBox->GetStaticBox(), IdCodePageNote,
                                  "The codepage is normally determined by\r\nthe script and does not  have to be changed."),
                 1);
    noteRow->Add(new wxButton(cpBox->GetStaticBox(), IdReset, "Reset"), 0, wxLEFT, 8);
    cpBox->Add(noteRow, 0, wxEXPAND | wxALL, 4);
    top->Add(cpBox, 0, wxEXPAND | wxALL, 8);

    top->Add(new wxStaticText(this, wxID_ANY, "Test Input"), 0, wxLEFT | wxRIGHT, 8);
    // Typing is tried out with the language's own typing aids.
    testArea_ = GetService<ILanguageFieldFactory>().Make(this, IdTestArea, wxSize(380, 90));
    top->Add(testArea_->Window(), 1, wxEXPAND | wxALL, 8);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnScriptChange(); }, IdScriptList);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnCodePageChange(); }, IdCodePageList);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoReset(); }, IdReset);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoSelectFont(); }, IdSelectFont);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { DoUnicode(unicode_->GetValue()); }, IdUnicode);

    // Initial state: the rows of the font's script and of its code page.
    SelectScriptRow(font_.charset);
    // OnScriptChange reads the row just selected, sets the code page row and refreshes the field,
    // all before the Unicode box and the enabling are set from font_.charset.
    OnScriptChange();
    RefreshTestArea();
    // The box is checked only for charset 100 and is locked for predefined languages.
    unicode_->SetValue(font_.charset == 100);
    unicode_->Enable(!predefined_);
    EnableScriptControls();
    CentreOnParent();
}

int CAdvancedScriptDlg::SelectedScript() const {
    int sel = scripts_->GetSelection();
    // -1 when no row is selected, else that row's charset.
    return sel == wxNOT_FOUND ? -1 : ScriptRows()[size_t(sel)].value;
}

int CAdvancedScriptDlg::SelectedCodePage() const {
    int sel = codePages_->GetSelection();
    return sel == wxNOT_FOUND ? -1 : CodePageRows()[size_t(sel)].value;
}

wxString CAdvancedScriptDlg::TestAreaText() const {
    return AttributeTextToWx(testArea_->GetText(), testArea_->GetCodePage());
}
wxString CAdvancedScriptDlg::CharsetLabel() const { return charsetText_->GetLabel(); }
wxString CAdvancedScriptDlg::CodePageLabel() const { return codePageText_->GetLabel(); }
bool CAdvancedScriptDlg::ScriptControlsEnabled() const { return scripts_->IsEnabled(); }

void CAdvancedScriptDlg::SelectScriptRow(int charset) {
    // Clearing first means a charset with no row leaves the list empty rather than on the old row.
    scripts_->SetSelection(wxNOT_FOUND);
    for (size_t i = 0; i < ScriptRows().size(); ++i)
        if (ScriptRows()[i].value == charset) {
            scripts_->SetSelection(int(i));
            break;
        }
}

// With no script row selected, the font's own charset is used, but charset 100 then leaves the
// code page list untouched. Charset 100 also unchecks and disables the script-only filter.
void CAdvancedScriptDlg::OnScriptChange() {
    int script = SelectedScript();
    if (script >= 0) {
        font_.charset = script;
        SetNumber(charsetText_, script);
    }
    // A character set without a script row still shows its code page.
    const int charset = script >= 0 ? script : font_.charset;
    if (script >= 0 || charset != 100) {
        int cp = CodePageOfCharset(charset);
        codePages_->SetSelection(wxNOT_FOUND);
        for (size_t i = 0; i < CodePageRows().size(); ++i)
            if (CodePageRows()[i].value == cp) {
                codePages_->SetSelection(int(i));
                break;
            }
        OnCodePageChange();
    }
    if (font_.charset == 100) scriptOnly_->SetValue(false);
    scriptOnly_->Enable(font_.charset != 100);
}

// An empty label stands for no code page (-1). The setting is written on every change here, not
// when OK is pressed.
void CAdvancedScriptDlg::OnCodePageChange() {
    int cp = SelectedCodePage();
    if (cp < 0) {
        SetNumber(codePageText_, -1);
    } else {
        SetNumber(codePageText_, cp);
        // The code page of a script is a setting of the whole installation,
        // stored at once.
        int script = SelectedScript();
        if (script >= 0) SetCodePageSetting(cp, script);
    }
    RefreshTestArea();
}

void CAdvancedScriptDlg::SetNumber(wxStaticText* label, int number) {
    const wxString text = number < 0 ? wxString() : wxString::Format("%d", number);
    // An unchanged text returns early, so repeated calls cause no new layout.
    if (label->GetLabel() == text) return;
    label->SetLabel(text);
    // The row is laid out again for the new text: the label keeps the width
    // of its whole number, the list beside it takes the rest.
    label->InvalidateBestSize();
    label->SetMinSize(wxDefaultSize);
    if (wxSizer* sizer = GetSizer()) {
        const wxSize need = sizer->CalcMin(), have = GetClientSize();
        // The client area only grows: a need of 400x300 with 380x320 at hand gives 400x320.
        if (need.x > have.x || need.y > have.y)
            SetClientSize(std::max(need.x, have.x), std::max(need.y, have.y));
        Layout();
    }
}

void CAdvancedScriptDlg::DoReset() {
    int script = SelectedScript();
    if (script < 0) return;
    // After the stored setting for the script is deleted, OnScriptChange sets the list again from
    // CodePageOfCharset.
    DeleteCodePageSetting(script);
    OnScriptChange();
}

void CAdvancedScriptDlg::DoSelectFont() {
    FontSpec f = font_;
    const int kept = font_.heightTenths;
    int script = SelectedScript();
    // The dialog works on a copy; with the filter on and a script selected, it opens on that
    // script.
    if (scriptOnly_->GetValue() && script >= 0) f.charset = script;
    if (chooseFont(f)) {
        // A Unicode language stays Unicode: the chosen font's script is only
        // its 8-bit script.
        bool unicode = font_.charset == 100;
        font_ = f;
        if (unicode) {
            // ansiCharset_ takes the chosen 8-bit script unless the dialog returned 100, so
            // turning Unicode off later restores that script.
            ansiCharset_ = f.charset == 100 ? ansiCharset_ : f.charset;
            font_.charset = 100;
        } else if (script != 100) {
            SelectScriptRow(font_.charset);
            OnScriptChange();
        }
    } else {
        font_.heightTenths = kept;
    }
    RefreshTestArea();
}

void CAdvancedScriptDlg::DoUnicode(bool unicode) {
    // For a predefined language the box is forced off and nothing changes. Otherwise charset
    // becomes 100 or the saved 8-bit script, and the enabling and both lists follow.
    if (predefined_) {
        unicode_->SetValue(false);
        return;
    }
    unicode_->SetValue(unicode);
    font_.charset = unicode ? 100 : ansiCharset_;
    EnableScriptControls();
    SelectScriptRow(font_.charset);
    OnScriptChange();
}

void CAdvancedScriptDlg::EnableScriptControls() {
    bool enable = font_.charset != 100;
    // Each control of the script and code page groups, including the boxes and notes, is disabled
    // while charset is 100; an id that FindWindow does not find is skipped.
    for (int id : {IdScriptList, IdCodePageList, IdCharsetText, IdCodePageText, IdReset, IdScriptGroup,
                   IdCodePageGroup, IdCodePageNote, IdScriptNote})
        if (auto* w = FindWindow(id)) w->Enable(enable);
}

void CAdvancedScriptDlg::RefreshTestArea() {
    FontSpec f = font_;
    // A Unicode font draws the field in its 8-bit script. The text names the face and the size in
    // tenths and is converted through the field's own code page.
    if (f.charset == 100) f.charset = ansiCharset_;
    testArea_->SetFont(f);
    testArea_->SetText(AttributeTextFromWx(Wx(font_.face) + " " + wxString::Format("%d", font_.heightTenths) +
                                               "\r\nTest write area\r\n",
                                           testArea_->GetCodePage()));
}
