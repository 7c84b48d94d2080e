/*
 * Runs the three-page List Import Wizard: source text, then token splitting and attribute mapping,
 * then a preview with the import target. The source page holds its text either as bytes in the
 * chosen language's code page or as known characters (utf8_) converted into that code page, and a
 * text over kLargeSource bytes is kept whole in whole_ while only its start is shown. The
 * attributes page keeps the user's choices in mapping_, which ReadControls refreshes from the
 * controls before each use. The preview page tokenizes the source text with that mapping into
 * rows_, shows them through CPreviewTable and the entry cell renderer, and imports them into a new
 * or the active document. OnPageChanging vetoes leaving the mapping page while a name or the
 * mapping is refused and imports on the preview's Finish; OnPageChanged then runs the new page's
 * OnActivated.
 */
#include "editing/gui/ImportWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>
#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "commands/StackCommands.h"
#include "widgets/Pictures.h"
#include "editing/HtmlTablePaste.h"
#include "editing/gui/EntryCellRenderer.h"
#include "input/TextLayout.h"
#include "input/gui/StrategyEdit.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "model/DocumentData.h"
#include "persist/FileRules.h"
#include "platform/Clipboard.h"
#include "platform/Help.h"
#include "platform/BoxDefaults.h"
#include "lang/NameText.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/SmallControls.h"

using namespace listimport;

namespace {

// 8-bit texts in a code page <-> the Unicode of the controls, through the
// attribute-text boundary. A code page that cannot be opened shows and takes
// the text as code page 1252.
wxString Decode(const std::string& text, int codePage) {
    try {
        return Wx(AttributeTextToUtf8(text, codePage));
    } catch (const CodePageError&) {
        return Wx(AttributeTextToUtf8(text, 1252));
    }
}

std::string ToCodePage(const std::string& utf8, int codePage) {
    try {
        return AttributeTextFromUtf8(utf8, codePage);
    } catch (const CodePageError&) {
        return AttributeTextFromUtf8(utf8, 1252);
    }
}

// The control's text goes to UTF-8 first and then into the code page, so the same 1252 fallback as
// ToCodePage applies.
std::string Encode(const wxString& text, int codePage) { return ToCodePage(Utf8(text), codePage); }

// Every defined language with a named font made from its description.
void ReadLanguages(const std::string& fontKey, std::vector<std::string>& names,
                   std::vector<std::shared_ptr<FontSpec>>& fonts) {
    // Languages are numbered from 1 up to and including GetLanguageCount, and a record without a
    // name is skipped, so the list index can differ from the language number. For example, if
    // language 2 has no name, language 3 sits at index 1 of names and fonts.
    LanguageToolsRef tools = GetLanguageTools();
    names.clear();
    fonts.clear();
    for (int n = 1; n <= tools->GetLanguageCount(); ++n) {
        std::string name;
        FontSpec font;
        tools->ReadLanguage(n, name, font);
        if (name.empty()) continue;   // a record without a name is no choice
        // The key is fontKey followed by the language number (not the list index), e.g. "Font3"
        // for language 3. The named font then takes the description that was read.
        std::shared_ptr<FontSpec> named = tools->NewNamedFont(fontKey + std::to_string(n));
        *named = font;
        names.push_back(name);
        fonts.push_back(named);
    }
}

// Indexed by the page index that ActivatePage computes (0 source, 1 attributes, 2 preview).
const char* const kPageCaptions[3] = {
    "List Import Wizard (1/3) - Enter Source Data",
    "List Import Wizard (2/3) - Map Attributes",
    "List Import Wizard (3/3) - Preview Result",
};

}  // namespace

const char* const CImportWizard::kCaption = "List Import Wizard";

// ---- the preview's rows as the grid shows them ------------------------------------

class CPreviewTable : public wxGridTableBase {
public:
    // Points at the preview page's rows_ once Tokenize has run, and is not owned by the table.
    // columns is the number of used mapping rows. codePages and titles hold one entry per
    // attribute and are indexed by grid column.
    const PreviewRows* rows = nullptr;
    int columns = 0;
    std::array<int, kAttributes> codePages{};
    std::array<wxString, kAttributes> titles;

    int GetNumberRows() override { return rows ? int(rows->size()) : 0; }
    int GetNumberCols() override { return columns; }
    wxString GetValue(int row, int col) override {
        // Empty for a null row list, any index out of range, or a row with fewer cells than the
        // column. A row tokenized to 2 cells in a 3-column grid therefore shows column 2 empty.
        if (!rows || row < 0 || size_t(row) >= rows->size() || col < 0 || col >= columns) return wxString();
        const PreviewRows::Row r = (*rows)[size_t(row)];
        return size_t(col) < r.size() ? Decode(std::string(r[size_t(col)]), codePages[size_t(col)]) : wxString();
    }
    // Writes are ignored; the grid has editing turned off.
    void SetValue(int, int, const wxString&) override {}
    wxString GetColLabelValue(int col) override {
        return col >= 0 && col < kAttributes ? titles[size_t(col)] : wxString();
    }
};

// ---- page 1 -------------------------------------------------------------------------

CImportWizardSourcePage::CImportWizardSourcePage(CImportWizard* wizard)
    : wxWizardPageSimple(wizard), wizard_(wizard), timer_(this, kTimerId) {
    // The language choice sits on the left and the file, WordDepot and HTML buttons on the right.
    // The "Paste text" button is made and bound but stays hidden.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    languages_ = new wxChoice(this, kLanguageBox);
    row->Add(languages_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->AddStretchSpacer();
    auto* open = new wxButton(this, kOpenFile, "Open file...");
    auto* depot = new wxButton(this, kWordDepot, "WordDepot...");
    auto* html = new wxButton(this, kPasteHtml, "Paste HTML Columns");
    auto* paste = new wxButton(this, kPasteText, "Paste text");
    paste->Hide();
    for (wxButton* b : {open, depot, html}) row->Add(b, 0, wxLEFT, 4);
    top->Add(row, 0, wxEXPAND | wxBOTTOM, 6);
    // This note is shown only while a large text is shown by its start (ShowStart), and
    // LeaveStartOnly hides it again.
    startOnly_ = new wxStaticText(this, wxID_ANY, wxString());
    startOnly_->Hide();
    top->Add(startOnly_, 0, wxEXPAND | wxBOTTOM, 6);
    edit_ = new CStrategyEdit(this, kSourceEdit, 0, es::kMultiLine | es::kWantReturn | es::kAutoHScroll | es::kBorder,
                              wxDefaultPosition, wxSize(640, 340));
    top->Add(edit_, 1, wxEXPAND);
    SetSizer(top);

    // names_ and fonts_ are filled in step, so one selection index picks both the language and its
    // font.
    ReadLanguages("WizardSourceFont", names_, fonts_);
    for (const std::string& name : names_) languages_->Append(NameToWx(name));
    const int current = languages_->FindString(NameToWx(GetLanguageTools()->GetCurrentLanguageName()));
    // The current language is preselected, else the first entry. With no languages at all,
    // SelectLanguage skips the selection but still sets the font, which is then the empty FontSpec
    // from GetSourceFont.
    SelectLanguage(current == wxNOT_FOUND ? 0 : current);

    open->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenTextFile(); });
    depot->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenWordListPage(); });
    html->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PasteHtmlColumns([this] { TellCharactersLost(); }); });
    paste->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PasteClipboardText([this] { TellCharactersLost(); }); });
    // The text is shown anew in the new code page first, so the loss warning that follows checks
    // against the new language.
    languages_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        SelectLanguage(languages_->GetSelection());
        TellCharactersLost();
    });
    // What the user types into known characters stays known characters, and
    // the known characters around it stay too (also those shown as '?').
    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        // setting_ marks text the page puts into the edit itself. Only typing over known
        // characters is merged: EditKnownCharacters receives the old characters, the code page and
        // the edit's current text in UTF-8. heldBy_ is cleared so the next loss check runs again.
        if (!setting_ && utf8_) {
            utf8_ = EditKnownCharacters(*utf8_, GetSourceCodePage(),
                                        Decode(edit_->GetText(), edit_->GetCodePage()).utf8_string());
            heldBy_.reset();
        }
        // Skip lets the edit's other handlers still see the change.
        e.Skip();
    });
    // Return in the start of a large text, which takes no typing, does
    // nothing, in the toolkit's field as in the drawn one (the toolkit's
    // read-only field would hand it on to the wizard's Next).
    edit_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        // Return and keypad Enter are swallowed only while a large text is shown by its start and
        // Alt is not down. Every other key goes on as usual.
        if (!(whole_ && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !e.AltDown())) e.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimerTick(); }, kTimerId);
}

std::string CImportWizardSourcePage::GetSourceLanguage() const {
    const int sel = languages_->GetSelection();
    // Empty when nothing is chosen or the selection lies outside names_.
    return sel >= 0 && size_t(sel) < names_.size() ? names_[size_t(sel)] : std::string();
}

const FontSpec& CImportWizardSourcePage::GetSourceFont() const {
    static const FontSpec none;
    int sel = languages_->GetSelection();
    // With no selection the first language's font is used. With no languages at all it is the
    // static empty FontSpec, whose code page CodePageOfFont then gives.
    if (sel == wxNOT_FOUND) sel = 0;
    return size_t(sel) < fonts_.size() ? *fonts_[size_t(sel)] : none;
}

int CImportWizardSourcePage::GetSourceCodePage() const { return CodePageOfFont(&GetSourceFont()); }

void CImportWizardSourcePage::SelectLanguage(int index) {
    // The selection is changed only for an index in range that differs from the current one. The
    // font and the text below are refreshed in every case.
    if (index >= 0 && index < int(languages_->GetCount()) && languages_->GetSelection() != index)
        languages_->SetSelection(index);
    // Bytes stay as they are, shown in the new code page (the edit keeps its
    // text); known characters go into the new code page. The edit sets its
    // own text anew with the font: that is no typing, so the characters stay.
    setting_ = true;
    edit_->SetFont(GetSourceFont());
    setting_ = false;
    // Known characters are converted into the new code page. A large byte text is cut anew. A
    // plain byte text needs nothing, since the edit keeps its bytes.
    if (utf8_) ShowCharacters();
    // The start of a large text is cut anew in the new code page.
    else if (whole_) ShowStart();
}

const std::string& CImportWizardSourcePage::GetText() const {
    // A large text is returned whole, not the start the edit shows.
    if (whole_) return *whole_;
    // The edit's text is copied into the member fieldText_, so the returned reference stays valid
    // until the next GetText.
    fieldText_ = edit_->GetText();
    return fieldText_;
}

void CImportWizardSourcePage::SetText(std::string bytes) {
    // From here on the bytes are the text: known characters and the record of a code page that
    // held them are dropped.
    utf8_.reset();
    heldBy_.reset();
    ShowBytes(std::move(bytes));
}

void CImportWizardSourcePage::SetCharacters(std::string utf8) {
    utf8_ = std::move(utf8);
    ShowCharacters();
}

void CImportWizardSourcePage::ShowCharacters() {
    // Converted once: whether the code page holds every character is read
    // from the converted text (a large text is not converted again for the
    // loss check).
    const int codePage = GetSourceCodePage();
    // The conversion uses 1252 when the source code page is not available.
    const int page = IsCodePageAvailable(codePage) ? codePage : 1252;
    bool held = false;
    std::string bytes;
    try {
        bytes = AttributeTextFromUtf8Held(*utf8_, page, &held);
    } catch (const CodePageError&) {
        // When the conversion throws, ToCodePage (with its own 1252 fallback) converts instead.
        // held is false, so the loss check runs later.
        bytes = ToCodePage(*utf8_, codePage);
        held = false;
    }
    // Remembers the code page that held every character, so FirstCharacterLost can skip the full
    // check while the language keeps that code page.
    if (held) heldBy_ = codePage;
    else heldBy_.reset();
    ShowBytes(std::move(bytes));
}

void CImportWizardSourcePage::ShowBytes(std::string bytes) {
    // More than kLargeSource bytes: the text is kept whole and only its start is shown. Anything
    // smaller leaves start-only mode and goes into the edit entire.
    if (bytes.size() > kLargeSource) {
        whole_ = std::move(bytes);
        ShowStart();
        return;
    }
    // Must come before SetText, because in start-only mode the edit is read-only.
    LeaveStartOnly();
    setting_ = true;
    edit_->SetText(bytes);
    setting_ = false;
}

void CImportWizardSourcePage::LeaveStartOnly() {
    // Nothing to do unless a large text is held.
    if (!whole_) return;
    whole_.reset();
    edit_->SetReadOnly(false);
    startOnly_->Hide();
    // The note was hidden, so the sizer lays the page out again.
    Layout();
}

void CImportWizardSourcePage::ShowStart() {
    // The edit is made writable only for SetText and then read-only again. setting_ keeps that
    // text from being merged as typing.
    setting_ = true;
    edit_->SetReadOnly(false);
    edit_->SetText(std::string(ShownStartOfSource(*whole_, GetSourceCodePage())));
    edit_->SetReadOnly(true);
    setting_ = false;
    // In as many lines as the page's width takes, whatever the font.
    // Known characters are named by their own size (a UTF-8 file's), not
    // by that of the language's code page, which changes with the language.
    startOnly_->SetLabel(ShownStartNote(utf8_ ? utf8_->size() : whole_->size()));
    // The note wraps at the page's client width, but at no less than 200 pixels: on a page 150
    // wide it still wraps at 200.
    startOnly_->Wrap(std::max(GetClientSize().x, 200));
    startOnly_->Show();
    Layout();
}

void CImportWizardSourcePage::PasteClipboardText(std::function<void()> then) {
    // Only one read at a time: a click while an earlier read still waits does nothing.
    if (pasteRead_.Waiting()) return;
    IClipboard& clipboard = GetClipboard();
    // Only a format known to be there is asked for: the clipboard's owner
    // may be another program that never answers, or answers late.
    const ClipboardFormats known = clipboard.KnownFormats();
    ClipboardFormats wanted;
    // HTML is preferred to plain text. When neither is known to be there, neither format is asked
    // for.
    if (known.html) wanted.html = true;
    else if (known.text) wanted.text = true;
    pasteRead_.Read(clipboard, wanted, [this, then](const ClipboardData& data) {
        std::optional<std::string> payload;
        // HTML is converted from its clipboard payload and plain text from UTF-16. The fragment is
        // then cut out and cleaned, so pasted text always arrives as known characters.
        if (data.html) payload = htmlpaste::PayloadToUtf8(*data.html);
        else if (data.text) payload = Utf16ToUtf8(*data.text);
        // Nothing to paste: the text stays.
        if (payload) SetCharacters(htmlpaste::CleanPastedText(htmlpaste::ExtractFragment(*payload)));
        // then runs after every read, even one that brought nothing to paste.
        if (then) then();
    });
}

void CImportWizardSourcePage::PasteHtmlColumns(std::function<void()> then) {
    PasteClipboardText([this, then] {
        WaitCursor wait;
        // This works on whatever the page holds at that point, which is the old text when the
        // clipboard gave nothing: known characters when there are some, otherwise the byte text.
        if (utf8_) SetCharacters(htmlpaste::TableToLines(*utf8_));
        else SetText(htmlpaste::TableToLines(GetText()));
        if (then) then();
    });
}

void CImportWizardSourcePage::OpenTextFile() {
    FileDialogRequest request;
    request.open = true;
    request.title = "Open";
    // In the active document's folder, else the one a file dialog last chose.
    const CDocumentData* doc = wizard_->Host().ActiveDocument();
    request.initialPath = DialogStartPath(doc ? doc->GetPathName() : std::string(), std::string());
    FileDialogResult result = GetUi().FileDialog(request);
    // A cancelled dialog or an empty path leaves the text as it is.
    if (!result.ok || result.Path().empty()) return;
    RememberDialogFolder(result.Path());
    std::string text, error;
    bool utf8 = false;
    // ReadSourceFile reports whether the file was UTF-8. Such text is held as known characters and
    // checked for loss at once. Any other file's bytes are taken as they are, in the source code
    // page, with no loss check.
    if (!ReadSourceFile(result.Path(), text, error, &utf8)) {
        GetUi().MessageBox("The file " + QuotedForBox(result.Path()) + " cannot be opened:\n" + error, CImportWizard::kCaption,
                           ui::OK, ui::Warning);
        return;
    }
    if (utf8) {
        SetCharacters(std::move(text));
        TellCharactersLost();
    } else {
        SetText(std::move(text));
    }
}

std::string CImportWizardSourcePage::FirstCharacterLost() const {
    // Empty while the text is bytes, or while the current code page is the one recorded as holding
    // every character. Otherwise the check runs over the whole text.
    if (!utf8_ || heldBy_ == GetSourceCodePage()) return std::string();
    return FirstCharacterLostInSource(*utf8_, GetSourceCodePage());
}

void CImportWizardSourcePage::TellCharactersLost() {
    const std::string lost = FirstCharacterLost();
    if (!lost.empty())
        GetUi().MessageBox(SourceLossMessage(GetSourceLanguage(), lost, SourceFormOf(lost, GetSourceCodePage())),
                           CImportWizard::kCaption, ui::OK, ui::Warning);
}

void CImportWizardSourcePage::OpenWordListPage() { GetService<IShell>().OpenUrl(WordDepotUrl()); }

void CImportWizardSourcePage::OnActivated() {
    // Collecting starts only when the preview's collect box is checked and the poll is not already
    // running.
    if (!wizard_->PreviewPage()->IsCollectNext() || timer_.IsRunning()) return;
    ClipboardData empty;
    empty.text = std::u16string();
    // The clipboard's contents are replaced with an empty text before polling starts, so anything
    // a poll reads later was copied after this point.
    GetClipboard().Set(empty);
    collector_.Start();
    SetText(std::string());
    timer_.Start(kTimerPeriod);
}

void CImportWizardSourcePage::OnTimerTick() {
    // A poll whose read still waits for the clipboard's owner is skipped.
    if (!wizard_->PreviewPage()->IsCollectNext() || pasteRead_.Waiting()) return;
    // The text is cleared before each read, so the page holds only what this read brings.
    SetText(std::string());
    PasteHtmlColumns([this] { CollectPasted(); });
}

void CImportWizardSourcePage::CollectPasted() {
    // The collection may have ended while the clipboard's text was on its way.
    if (!wizard_->PreviewPage()->IsCollectNext() || !timer_.IsRunning()) return;
    // While the collector does not accept the text, the timer keeps polling.
    if (!collector_.Offer(GetText())) return;
    // A new table arrived: the program comes to the front with its preview.
    wizard_->Host().BringProgramForward();
    wizard_->Raise();
    // The poll stops before the preview opens, so no further read replaces the text the preview
    // tokenizes.
    timer_.Stop();
    wizard_->GoToPage(2);
    TellCharactersLost();
}

// ---- page 2 -------------------------------------------------------------------------

namespace {
// One control id per token row (the arrays of eight) or per mapping row (the arrays of four),
// indexed by the row number r or i used below.
const int kTokenButtons[8] = {6078, 6079, 6080, 6081, 6082, 6083, 6087, 6092};
const int kTabRadios[8] = {6053, 6054, 6055, 6056, 6061, 6077, 6088, 6093};
const int kLinefeedRadios[8] = {6062, 6063, 6064, 6065, 6066, 6084, 6089, 6094};
const int kOtherRadios[8] = {6057, 6058, 6059, 6060, 6067, 6085, 6090, 6095};
const int kOtherEdits[8] = {6072, 6073, 6074, 6075, 6076, 6086, 6091, 6096};
const int kRepeatBoxes[8] = {6108, 6109, 6110, 6111, 6112, 6113, 6114, 6115};
const int kTokenBoxes[4] = {6103, 6104, 6105, 6106};
const int kNameEdits[4] = {6049, 6050, 6051, 6052};
const int kLanguageBoxes[4] = {6068, 6069, 6070, 6071};

// A group frame whose title row has a picture in front of the title.
wxStaticBoxSizer* PicturedGroup(wxWindow* parent, int pictureId, pic::Id picture, const wxString& title) {
    // The picture and the title are children of the static box, in one row at the top of the
    // group.
    auto* group = new wxStaticBoxSizer(wxVERTICAL, parent);
    wxWindow* box = group->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(box, pictureId, pic::Bitmap(picture, 16)), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 4);
    row->Add(new wxStaticText(box, wxID_ANY, title), 0, wxALIGN_CENTRE_VERTICAL);
    group->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, 4);
    return group;
}
}  // namespace

CImportWizardAttributesPage::CImportWizardAttributesPage(CImportWizard* wizard)
    : wxWizardPageSimple(wizard), wizard_(wizard) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* tokensBox = PicturedGroup(this, kTokensPicture, pic::WizardTokens, "Split the text into tokens");
    wxWindow* tp = tokensBox->GetStaticBox();
    // Four columns: token button, end radios, the Other edit, and the Repeat box. The header row
    // puts a spacer over the edit column.
    auto* tokens = new wxFlexGridSizer(4, 4, 4);
    tokens->Add(new wxStaticText(tp, wxID_ANY, "Token"));
    tokens->Add(new wxStaticText(tp, wxID_ANY, "Token end-marker"));
    tokens->AddSpacer(0);
    tokens->Add(new wxStaticText(tp, wxID_ANY, "Repeat"));
    for (int r = 0; r < kMaxTokens; ++r) {
        TokenControls& c = tokenRows_[size_t(r)];
        c.button = new wxToggleButton(tp, kTokenButtons[r], "Token " + std::to_string(r + 1), wxDefaultPosition,
                                      wxDefaultSize, wxBU_EXACTFIT);
        // wxRB_GROUP on each row's Tab radio starts a new group, so a row's three radios exclude
        // only one another.
        c.tab = new wxRadioButton(tp, kTabRadios[r], "Tab", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        c.linefeed = new wxRadioButton(tp, kLinefeedRadios[r], "Linefeed");
        c.other = new wxRadioButton(tp, kOtherRadios[r], "Other:");
        c.otherEdit = new wxTextCtrl(tp, kOtherEdits[r], wxString(), wxDefaultPosition, wxSize(60, -1));
        c.repeat = new wxCheckBox(tp, kRepeatBoxes[r], wxString());
        auto* ends = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* w : {static_cast<wxWindow*>(c.tab), static_cast<wxWindow*>(c.linefeed),
                            static_cast<wxWindow*>(c.other)})
            ends->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        tokens->Add(c.button, 0, wxEXPAND);
        tokens->Add(ends, 0, wxALIGN_CENTER_VERTICAL);
        tokens->Add(c.otherEdit, 0, wxALIGN_CENTER_VERTICAL);
        tokens->Add(c.repeat, 0, wxALIGN_CENTER);
        c.button->Bind(wxEVT_TOGGLEBUTTON, [this, r](wxCommandEvent&) {
            // The controls are read first, so ShowMapping does not overwrite unsaved edits in
            // other rows. The pressed state shown afterwards comes from mapping_, not from the
            // click.
            ReadControls();
            mapping_.SetTokenCount(r);
            ShowMapping();
        });
        // Makes the handler for one row and one end: each radio sets its own row's end in
        // mapping_.
        auto end = [this, r](TokenEnd e) {
            return [this, r, e](wxCommandEvent&) {
                ReadControls();
                mapping_.SetTokenEnd(r, e);
                ShowMapping();
            };
        };
        c.tab->Bind(wxEVT_RADIOBUTTON, end(TokenEnd::Tab));
        c.linefeed->Bind(wxEVT_RADIOBUTTON, end(TokenEnd::Linefeed));
        c.other->Bind(wxEVT_RADIOBUTTON, end(TokenEnd::Other));
    }
    tokensBox->Add(tokens, 0, wxALL, 4);
    top->Add(tokensBox, 0, wxEXPAND | wxRIGHT, 8);

    auto* mapBox = PicturedGroup(this, kMappingPicture, pic::WizardMapping, "Map the tokens to Memora attributes ");
    wxWindow* mp = mapBox->GetStaticBox();
    auto* map = new wxFlexGridSizer(4, 4, 6);
    // The attribute name column takes the spare width.
    map->AddGrowableCol(2);
    map->AddSpacer(0);
    map->Add(new wxStaticText(mp, wxID_ANY, "Token #"));
    map->Add(new wxStaticText(mp, wxID_ANY, "Attribute"));
    map->Add(new wxStaticText(mp, wxID_ANY, "Language"));
    for (int i = 0; i < kAttributes; ++i) {
        MappingControls& c = mappingRows_[size_t(i)];
        map->Add(new wxStaticText(mp, wxID_ANY, std::to_string(i + 1)), 0, wxALIGN_CENTER_VERTICAL);
        c.token = new wxChoice(mp, kTokenBoxes[i]);
        c.name = new wxTextCtrl(mp, kNameEdits[i], wxString(), wxDefaultPosition, wxSize(120, -1));
        c.language = new wxChoice(mp, kLanguageBoxes[i], wxDefaultPosition, wxSize(130, -1));
        map->Add(c.token, 0, wxALIGN_CENTER_VERTICAL);
        map->Add(c.name, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        map->Add(c.language, 0, wxALIGN_CENTER_VERTICAL);
        c.token->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            // ReadControls passes the new choice to mapping_ through SelectToken. ShowMapping then
            // shows what the mapping made of it.
            ReadControls();
            ShowMapping();
        });
    }
    mapBox->Add(map, 0, wxEXPAND | wxALL, 4);
    top->Add(mapBox, 1, wxEXPAND);
    SetSizer(top);
}

const FontSpec& CImportWizardAttributesPage::LanguageFont(int index) const {
    static const FontSpec none;
    // A negative index (no language) uses the first font. An index beyond fonts_ uses the static
    // empty FontSpec.
    if (index < 0) index = 0;
    return size_t(index) < fonts_.size() ? *fonts_[size_t(index)] : none;
}

std::string CImportWizardAttributesPage::MappingLanguage(int i) const {
    const int language = mapping_.GetMappingRow(i).language;
    // Empty when the row has no language or its index lies outside the list.
    return language >= 0 && size_t(language) < languageNames_.size() ? languageNames_[size_t(language)]
                                                                      : std::string();
}

void CImportWizardAttributesPage::OnActivated() {
    // Only the first activation fills the page. Later visits, and the call from SetupColumns, keep
    // the user's choices.
    if (initialised_) return;
    initialised_ = true;
    // The key "Font" differs from the source page's "WizardSourceFont", so these named fonts are
    // separate from the source page's.
    ReadLanguages("Font", languageNames_, fonts_);
    for (MappingControls& c : mappingRows_) {
        c.language->Clear();
        for (const std::string& name : languageNames_) c.language->Append(NameToWx(name));
    }
    mapping_.Init(languageNames_, wizard_->SourcePage()->GetSourceLanguage());
    // ChangeValue sends no text event.
    for (int i = 0; i < kAttributes; ++i) mappingRows_[size_t(i)].name->ChangeValue(Wx(mapping_.GetMappingRow(i).name));
    for (TokenControls& c : tokenRows_) c.otherEdit->ChangeValue(wxString());
    ShowMapping();
}

void CImportWizardAttributesPage::ReadControls() {
    for (int r = 0; r < kMaxTokens; ++r) {
        const TokenControls& c = tokenRows_[size_t(r)];
        // Other end-marker texts go into the source code page, the same one as the text they
        // split. Names are encoded with code page 0, the same one Decode uses to read them back.
        mapping_.SetOtherText(r, Encode(c.otherEdit->GetValue(), wizard_->SourcePage()->GetSourceCodePage()));
        mapping_.SetRepeat(r, c.repeat->GetValue());
        // None when no radio of the row is checked.
        TokenEnd end = TokenEnd::None;
        if (c.tab->GetValue()) end = TokenEnd::Tab;
        else if (c.linefeed->GetValue()) end = TokenEnd::Linefeed;
        else if (c.other->GetValue()) end = TokenEnd::Other;
        mapping_.SetTokenEnd(r, end);
    }
    for (int i = 0; i < kAttributes; ++i) {
        const MappingControls& c = mappingRows_[size_t(i)];
        mapping_.SetName(i, Encode(c.name->GetValue(), 0));
        // An empty choice gives wxNOT_FOUND (-1), which is passed on as it is.
        mapping_.SetLanguage(i, c.language->GetSelection());
        mapping_.SelectToken(i, c.token->GetSelection());
    }
}

void CImportWizardAttributesPage::ShowMapping() {
    for (int r = 0; r < kMaxTokens; ++r) {
        const TokenControls& c = tokenRows_[size_t(r)];
        const TokenRow& t = mapping_.GetTokenRow(r);
        // Exactly one button shows pressed, the one at index token count minus one. With a count
        // of 3, "Token 3" is pressed.
        c.button->SetValue(r == mapping_.GetTokenCount() - 1);
        c.tab->SetValue(t.end == TokenEnd::Tab);
        c.linefeed->SetValue(t.end == TokenEnd::Linefeed);
        c.other->SetValue(t.end == TokenEnd::Other);
        for (wxWindow* w : {static_cast<wxWindow*>(c.tab), static_cast<wxWindow*>(c.linefeed),
                            static_cast<wxWindow*>(c.other), static_cast<wxWindow*>(c.otherEdit),
                            static_cast<wxWindow*>(c.repeat)})
            w->Show(t.visible);
        c.otherEdit->Enable(t.IsOtherEnabled());
    }
    const std::vector<std::string> items = mapping_.TokenItems();
    for (int i = 0; i < kAttributes; ++i) {
        const MappingControls& c = mappingRows_[size_t(i)];
        const MappingRow& m = mapping_.GetMappingRow(i);
        // The list is refilled only when its number of items changes, so a list of the same length
        // keeps its old texts.
        if (c.token->GetCount() != items.size()) {
            c.token->Clear();
            for (const std::string& item : items) c.token->Append(Wx(item));
        }
        c.token->SetSelection(m.token);
        // A language index out of range leaves the choice as it was.
        if (m.language >= 0 && m.language < int(c.language->GetCount())) c.language->SetSelection(m.language);
        // An attribute without a token keeps its name and language greyed.
        c.name->Enable(m.IsUsed());
        c.language->Enable(m.IsUsed());
    }
    Layout();
}

bool CImportWizardAttributesPage::CanLeave() {
    // A name that would be stored with "?" is refused; the text stays.
    for (int i = 0; i < kAttributes; ++i) {
        wxTextCtrl* name = mappingRows_[size_t(i)].name;
        if (!name->IsEnabled()) continue;
        const std::string refusal = NameRefusedText("Attribute " + std::to_string(i + 1), Utf8(name->GetValue()));
        if (refusal.empty()) continue;
        GetUi().MessageBox(refusal, kInconsistentInput, ui::OK, ui::Warning);
        name->SetFocus();
        return false;
    }
    ReadControls();
    const std::string problem = mapping_.Validate();
    // Validate returns an empty text when the mapping is consistent. Any other text is shown, and
    // the page is kept.
    if (problem.empty()) return true;
    GetUi().MessageBox(problem, kInconsistentInput, ui::OK, ui::Warning);
    return false;
}

// ---- page 3 -------------------------------------------------------------------------

CImportWizardPreviewPage::CImportWizardPreviewPage(CImportWizard* wizard)
    : wxWizardPageSimple(wizard), wizard_(wizard), table_(new CPreviewTable) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    grid_ = new wxGrid(this, kGrid, wxDefaultPosition, wxSize(640, 260));
    // The grid does not own table_ (false), so the destructor detaches and deletes it. Selection
    // works by whole rows.
    grid_->SetTable(table_, false, wxGrid::wxGridSelectRows);
    grid_->EnableEditing(false);
    grid_->SetRowLabelSize(0);
    grid_->DisableDragRowSize();
    // A plain list of rows: no frame marks a cell.
    grid_->SetCellHighlightPenWidth(0);
    grid_->SetCellHighlightROPenWidth(0);
    // A cell's text never runs on into the empty cell beside it.
    grid_->SetDefaultCellOverflow(false);
    // A list of rows, not of cells: Tab goes on to the next control (the
    // grid would keep it, moving from cell to cell and then doing nothing).
    grid_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_TAB || e.ControlDown() || e.AltDown()) return e.Skip();
        // Shift+Tab goes to Cancel, Tab to the first control after the grid. The key is consumed
        // in both cases, so with no such control the focus stays put.
        if (wxWindow* next = e.ShiftDown() ? wizard_->FindWindow(wxID_CANCEL) : ControlAfterGrid()) next->SetFocus();
    });
    top->Add(grid_, 1, wxEXPAND | wxBOTTOM, 6);
    // The entry details tip, shown when the pointer rests on a row.
    tip_ = new CHoverTipDlg(this);
    tip_->Hide();
    // The page owns this timer and deletes it in its destructor.
    tipTimer_ = new wxTimer();
    // The first callback gives the row under a point, in unscrolled coordinates; the second shows
    // the tip there; the third hides it.
    AttachHoverTip(
        grid_->GetGridWindow(), tip_, tipTimer_,
        [this](const wxPoint& p) { return long(grid_->YToRow(grid_->CalcUnscrolledPosition(p).y)); },
        [this](const wxPoint& p) { ShowTipAt(p); }, [this] {
        if (tip_->IsShown()) tip_->Hide();
    });

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* radios = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP makes the three target radios a single group.
    newDocument_ = new wxRadioButton(this, kNewDocumentRadio, "Create new document", wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP);
    newLesson_ = new wxRadioButton(this, kNewLessonRadio, "Add to new lesson ");
    selectedLesson_ = new wxRadioButton(this, kSelectedLessonRadio, "Add to selected lesson");
    for (wxRadioButton* r : {newDocument_, newLesson_, selectedLesson_}) radios->Add(r, 0, wxBOTTOM, 2);
    bottom->Add(radios, 0, wxRIGHT, 12);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Lesson name", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    name_ = new wxTextCtrl(this, kLessonName, wxString(), wxDefaultPosition, wxSize(200, -1));
    nameRow->Add(name_, 1);
    right->Add(nameRow, 0, wxEXPAND | wxBOTTOM, 6);
    auto* restartRow = new wxBoxSizer(wxHORIZONTAL);
    auto* restart = new wxButton(this, kImportAndRestart, "Import and Restart");
    restartRow->Add(restart, 0, wxRIGHT, 8);
    collect_ = new wxCheckBox(this, kCollectNext, "Start collecting the next batch from the clipboard");
    restartRow->Add(collect_, 0, wxALIGN_CENTER_VERTICAL);
    right->Add(restartRow);
    bottom->Add(right, 1);
    top->Add(bottom, 0, wxEXPAND);
    SetSizer(top);

    newDocument_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetTarget(listimport::kNewDocument); });
    newLesson_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetTarget(listimport::kNewLesson); });
    selectedLesson_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetTarget(listimport::kSelectedLesson); });
    restart->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportAndRestart(); });
    // Each change of the field is stored at once, encoded with code page 0. ShowTarget uses
    // ChangeValue, so its own writes never reach here.
    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { target_.lessonName = Encode(name_->GetValue(), 0); });
}

CImportWizardPreviewPage::~CImportWizardPreviewPage() {
    // The timer is stopped before it is deleted. The grid drops its pointer to table_ before the
    // table is deleted, because the grid does not own it.
    if (tipTimer_) tipTimer_->Stop();
    delete tipTimer_;
    grid_->SetTable(nullptr);
    delete table_;
}

bool CImportWizardPreviewPage::IsCollectNext() const { return collect_->GetValue(); }

wxRadioButton* CImportWizardPreviewPage::TargetRadio(int target) const {
    switch (target) {
    case listimport::kNewDocument: return newDocument_;
    case listimport::kSelectedLesson: return selectedLesson_;
    // Any other target value shows as "Add to new lesson".
    default: return newLesson_;
    }
}

void CImportWizardPreviewPage::SetTarget(int target) {
    target_.target = target;
    // Adjust is asked for every target except a new document.
    UpdateTarget(target != listimport::kNewDocument);
}

void CImportWizardPreviewPage::UpdateTarget(bool adjust) {
    // listimport::UpdateTarget works out the target, the name and the enabled choices from the
    // active document, or none, and ShowTarget puts them on the page.
    listimport::UpdateTarget(target_, wizard_->Host().ActiveDocument(), adjust);
    ShowTarget();
}

void CImportWizardPreviewPage::ShowTarget() {
    // Code page 0 on both sides: the same one Encode uses for the name.
    name_->ChangeValue(Decode(target_.lessonName, 0));
    name_->Enable(target_.nameEnabled);
    newLesson_->Enable(target_.newLessonEnabled);
    selectedLesson_->Enable(target_.selectedLessonEnabled);
    TargetRadio(target_.target)->SetValue(true);
}

void CImportWizardPreviewPage::OnActivated() {
    // Order matters: SetupColumns reads the mapping and fills columnCodePages_, and Tokenize then
    // splits the text with those code pages.
    UpdateTarget(true);
    SetupColumns();
    Tokenize();
}

void CImportWizardPreviewPage::SetupColumns() {
    CImportWizardAttributesPage* attributes = wizard_->AttributesPage();
    attributes->OnActivated();  // defaults, when the page was never shown
    attributes->ReadControls();
    // Titles and code pages are set for every attribute, but the grid shows only the used mapping
    // rows.
    columns_ = attributes->Mapping().CountUsedMappingRows();
    for (int j = 0; j < kAttributes; ++j) {
        const FontSpec& font = attributes->LanguageFont(attributes->Mapping().GetMappingRow(j).language);
        columnCodePages_[size_t(j)] = AttributeCodePage(font.charset);
        table_->titles[size_t(j)] = Decode(attributes->Mapping().GetMappingRow(j).name, 0);
    }
    table_->codePages = columnCodePages_;
}

void CImportWizardPreviewPage::Tokenize() {
    CImportWizardAttributesPage* attributes = wizard_->AttributesPage();
    attributes->ReadControls();
    // Read before rows_ changes, because the table reports rows_'s size. After the clear a
    // previous 120 rows would count as 0, and the delete message below would remove too few.
    const int oldRows = table_->GetNumberRows(), oldCols = table_->GetNumberCols();
    {
        WaitCursor wait;
        // The rows of an earlier visit go first, not after the new ones are
        // made (the grid's table guards every row it is asked for).
        rows_.clear();
        rows_ = listimport::Tokenize(
            wizard_->SourcePage()->GetText(),
            MakeTokenizeSettings(attributes->Mapping(), wizard_->SourcePage()->GetSourceCodePage(), columnCodePages_));
    }
    // The first visit points the table at rows_; later visits keep the same pointer.
    table_->rows = &rows_;
    table_->columns = columns_;
    // The grid learns of changes only through these messages. All old rows and columns are
    // deleted, then the new counts are appended, in one batch so the grid redraws only once.
    grid_->BeginBatch();
    if (oldRows > 0) {
        wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, oldRows);
        grid_->ProcessTableMessage(m);
    }
    if (oldCols > 0) {
        wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, oldCols);
        grid_->ProcessTableMessage(m);
    }
    if (columns_ > 0) {
        wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_COLS_APPENDED, columns_);
        grid_->ProcessTableMessage(m);
    }
    if (!rows_.empty()) {
        wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, int(rows_.size()));
        grid_->ProcessTableMessage(m);
    }
    // The client width is split evenly, with at least 60 per column: 500 pixels over 3 columns
    // gives 166, over 10 columns 60. The 100 for no columns is never used, because the loops below
    // do not run.
    const int width = columns_ > 0 ? std::max(60, grid_->GetClientSize().x / columns_) : 100;
    // The cells are drawn as the Edit dialog's grid draws its entries: one
    // line each (a line break shows as a blank), cut with an ellipsis, by
    // the language's renderer of the column.
    auto source = std::make_shared<EntryCellSource>();
    // No focus cell and no frame, as fits a read-only list.
    source->cellMode = false;
    // Reads rows_ directly with its own range guard. A missing cell draws as empty text.
    source->storedText = [this](int row, int col) {
        if (row < 0 || size_t(row) >= rows_.size() || col < 0) return std::string();
        const listimport::PreviewRows::Row r = rows_[size_t(row)];
        return size_t(col) < r.size() ? std::string(r[size_t(col)]) : std::string();
    };
    // One renderer per used column, made from that column's language font. The same source is
    // shared by every column's renderer.
    for (int j = 0; j < columns_; ++j) {
        const FontSpec& font = attributes->LanguageFont(attributes->Mapping().GetMappingRow(j).language);
        source->renderers.push_back(std::shared_ptr<CTextRenderer>(CreateTextRenderer(&font)));
    }
    for (int j = 0; j < columns_; ++j) {
        auto* attr = new wxGridCellAttr;
        const FontSpec& font = attributes->LanguageFont(attributes->Mapping().GetMappingRow(j).language);
        attr->SetFont(MakeFont(font));
        attr->SetRenderer(NewEntryCellRenderer(source));
        // Only the first four columns give the tip a font, a code page and a flag taken from the
        // font's character set.
        if (j < 4) tip_->SetAttributeFont(j, MakeFont(font), columnCodePages_[size_t(j)], font.charset == 128);
        grid_->SetColAttr(j, attr);
        grid_->SetColSize(j, width);
    }
    grid_->EndBatch();
    // The cells are redrawn with their new renderers and attributes.
    grid_->ForceRefresh();
}

bool CImportWizardPreviewPage::ShowTipAt(const wxPoint& cellAreaPoint) {
    if (!tip_ || !IsShownOnScreen()) return false;
    const wxPoint logical = grid_->CalcUnscrolledPosition(cellAreaPoint);
    const int row = grid_->YToRow(logical.y);
    // A point below the last row finds no row, so the tip stays hidden.
    if (row < 0 || size_t(row) >= rows_.size()) return false;
    const listimport::PreviewRows::Row r = rows_[size_t(row)];
    std::array<std::string, 4> texts;
    // At most four cells. Fewer columns or a shorter row leave the remaining texts empty.
    for (int i = 0; i < 4 && i < columns_ && size_t(i) < r.size(); ++i) texts[size_t(i)] = r[size_t(i)];
    // The tip is placed at the pointer's screen position, with the grid's right edge less the
    // width of a vertical scrollbar as its limit.
    return tip_->ShowTexts(texts, grid_->GetGridWindow()->ClientToScreen(cellAreaPoint),
                           grid_->GetScreenRect().GetRight() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
}

bool CImportWizardPreviewPage::ImportEntries() {
    IImportWizardHost& host = wizard_->Host();
    const bool newDocument = target_.target == listimport::kNewDocument;
    CDocumentData* doc = newDocument ? nullptr : host.ActiveDocument();
    // A lesson target with no active document cannot be imported, so the wizard stays.
    if (!newDocument && !doc) return false;
    CImportWizardAttributesPage* attributes = wizard_->AttributesPage();
    if (name_->IsEnabled()) {
        // A lesson name that would be stored with "?" is refused; the text stays.
        const std::string refusal = NameRefusedText("Lesson name", Utf8(name_->GetValue()));
        if (!refusal.empty()) {
            GetUi().MessageBox(refusal, "Import", ui::OK, ui::Warning);
            name_->SetFocus();
            return false;
        }
    }
    {
        // Characters a column's code page (or the source's) cannot hold
        // exactly become like characters or '?': the user decides first,
        // before a document is made.
        CImportWizardSourcePage* source = wizard_->SourcePage();
        const listimport::TokenizeSettings settings =
            MakeTokenizeSettings(attributes->Mapping(), source->GetSourceCodePage(), columnCodePages_);
        listimport::ColumnLoss loss;
        // Known characters are checked directly. Bytes are tokenized once more only for the loss
        // report, and those rows are thrown away.
        if (const std::optional<std::string>& characters = source->GetCharacters())
            loss = listimport::FindCharactersLost(*characters, settings);
        else
            listimport::Tokenize(source->GetText(), settings, &loss);
        const std::string attribute =
            loss.Any() ? Utf8(Decode(attributes->Mapping().GetMappingRow(loss.column).name, 0)) : std::string();
        // Loss in the source text is asked about with a Yes/No question whose default is No;
        // anything but Yes cancels. Loss in a column goes through the stack's own import question.
        if (loss.inSource) {
            if (GetUi().MessageBox(
                    SourceLossQuestion(attribute, source->GetSourceLanguage(), loss.character, loss.storedAs),
                    "Import", ui::YesNo | ui::DefaultNo, ui::Warning) != ui::IdYes)
                return false;
        } else if (loss.Any() && !stackcmd::AskImportWithLoss(attribute, attributes->MappingLanguage(loss.column),
                                                               loss.character, loss.storedAs)) {
            return false;
        }
    }
    // A new document is made only here, after every question, so declining one never leaves an
    // empty new document behind.
    if (newDocument && !(doc = host.NewDocument())) return false;
    ImportRequest request;
    request.target = target_.target;
    request.lessonName = Encode(name_->GetValue(), 0);
    request.rows = rows_;  // shares the cells: no copy of a large preview
    request.columns = columns_;
    for (int i = 0; i < kAttributes; ++i) {
        request.names[size_t(i)] = attributes->Mapping().GetMappingRow(i).name;
        request.languages[size_t(i)] = attributes->MappingLanguage(i);
    }
    request.sourceLanguage = wizard_->SourcePage()->GetSourceLanguage();
    request.codePages = columnCodePages_;
    // An existing document keeps the character sets of its texts: cells
    // its attributes cannot hold are asked about as any other loss.
    if (const listimport::ColumnLoss kept = listimport::DocumentLoss(*doc, request); kept.Any()) {
        const std::string attribute = Utf8(Decode(attributes->Mapping().GetMappingRow(kept.column).name, 0));
        if (!stackcmd::AskImportWithLoss(attribute, doc->GetAttributeLanguage(kept.column), kept.character,
                                         kept.storedAs))
            return false;
    }
    // Set only when the language strategy uses pinyin. The function replaces a text only when
    // ConvertTypedText reports a change, and returns whether it did. It captures the strategy's
    // shared pointer, so the strategy lives as long as the function.
    if (std::shared_ptr<CLanguageStrategy> strategy = GetLanguageTools()->GetLanguageStrategy();
        strategy && strategy->UsesPinyin())
        request.convertTyped = [strategy](std::string& text) {
            bool changed = false;
            std::string converted = strategy->ConvertTypedText(text.c_str(), &changed);
            if (changed) text = converted;
            return changed;
        };
    {
        WaitCursor wait;
        listimport::ImportEntries(*doc, request);
    }
    // Called only after the import has run.
    host.DocumentChanged();
    return true;
}

wxWindow* CImportWizardPreviewPage::ControlAfterGrid() const {
    bool after = false;
    // Walks the page's children in order after the grid and picks the first one that is shown,
    // enabled, not top-level and takes keyboard focus.
    for (wxWindow* w : GetChildren()) {
        if (w == grid_) {
            after = true;
            continue;
        }
        if (!after || w->IsTopLevel() || !w->IsShown() || !w->IsEnabled() || !w->AcceptsFocusFromKeyboard())
            continue;
        // Of the target radios, the chosen one.
        if (auto* radio = dynamic_cast<wxRadioButton*>(w); radio && !radio->GetValue()) continue;
        return w;
    }
    // Nothing after the grid takes the focus: the first of the buttons.
    if (wxWindow* help = wizard_->FindWindow(wxID_HELP); help && help->IsShown() && help->IsEnabled()) return help;
    return wizard_->FindWindow(wxID_BACKWARD);
}

void CImportWizardPreviewPage::ImportAndRestart() {
    // A refused or cancelled import stays on the preview.
    if (!ImportEntries()) return;
    // Going to the first page runs its OnActivated, which starts collecting when the box is
    // checked.
    wizard_->GoToPage(0);
    // The user copies the next table in another program.
    if (IsCollectNext()) wizard_->Lower();
}

// ---- the wizard ------------------------------------------------------------------------

CImportWizard::CImportWizard(wxWindow* parent, IImportWizardHost& host) : host_(host) {
    // The extra style has to be set before Create for the Help button to be made.
    SetExtraStyle(wxWIZARD_EX_HELPBUTTON);
    Create(DialogParent(parent), wxID_ANY, kCaption, wxNullBitmap, wxDefaultPosition, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    SetBitmapPlacement(0);
    source_ = new CImportWizardSourcePage(this);
    attributes_ = new CImportWizardAttributesPage(this);
    preview_ = new CImportWizardPreviewPage(this);
    // The chain fixes Next and Back. Adding the pages to the page area sizer sizes the wizard for
    // the largest page.
    wxWizardPageSimple::Chain(source_, attributes_);
    wxWizardPageSimple::Chain(attributes_, preview_);
    GetPageAreaSizer()->Add(source_);
    GetPageAreaSizer()->Add(attributes_);
    GetPageAreaSizer()->Add(preview_);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CImportWizard::OnPageChanging, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CImportWizard::OnPageChanged, this);
    // Back on the first page goes nowhere (the toolkit would end the wizard).
    Bind(wxEVT_WIZARD_BEFORE_PAGE_CHANGED, [this](wxWizardEvent& e) {
        // GetDirection is false when going back, so Back on the source page is vetoed.
        if (!e.GetDirection() && e.GetPage() == source_) e.Veto();
    });
    Bind(wxEVT_WIZARD_HELP, [](wxWizardEvent&) { OpenHelpTopic(helptopic::kListImportWizard); });
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(helptopic::kListImportWizard); });
    SetIcon(pic::Icon(pic::WizardSource));
}

bool CImportWizard::Run() { return RunWizard(source_); }

int CImportWizard::ShowModal() {
    // Lets registered modal hooks see this dialog before modalRun_ runs it.
    WX_HOOK_MODAL_DIALOG();
    return modalRun_.Run(*this);
}

void CImportWizard::EndModal(int retCode) { modalRun_.End(*this, retCode); }

void CImportWizard::DoCreateControls() {
    // Checked before the base call, since DoCreateControls may run more than once. The reordering
    // happens only the first time the buttons are made.
    const bool created = FindWindow(wxID_FORWARD) != nullptr;
    wxWizard::DoCreateControls();
    if (created) return;
    wxWindow* previous = nullptr;
    // The tab order becomes Help, Back, Next, Cancel. A button that is missing, or is not a direct
    // child of the wizard, is skipped.
    for (int id : {int(wxID_HELP), int(wxID_BACKWARD), int(wxID_FORWARD), int(wxID_CANCEL)}) {
        wxWindow* button = FindWindow(id);
        if (!button || button->GetParent() != this) continue;
        if (previous) button->MoveAfterInTabOrder(previous);
        previous = button;
    }
}

void CImportWizard::DoWizardLayout() {
    wxWizard::DoWizardLayout();
    // Centred after every layout, so a size change keeps the wizard over its parent.
    CentreOnParent();
}

int CImportWizard::GetCurrentPageIndex() const {
    wxWizardPage* page = GetCurrentPage();
    if (page == source_) return 0;
    if (page == attributes_) return 1;
    if (page == preview_) return 2;
    // -1 when no page of this wizard is current.
    return -1;
}

void CImportWizard::GoToPage(int index) {
    wxWizardPage* pages[3] = {source_, attributes_, preview_};
    if (index < 0 || index > 2) return;
    const int current = GetCurrentPageIndex();
    // The direction is forward when the target index is above the current one: 0 to 2 goes
    // forward, 2 to 0 goes back. From no page (-1) every move goes forward.
    ShowPage(pages[index], index > current);
}

void CImportWizard::OnPageChanging(wxWizardEvent& event) {
    // The page in the changing event is the one being left. Leaving the mapping page in either
    // direction requires CanLeave.
    if (event.GetPage() == attributes_ && !attributes_->CanLeave()) {
        event.Veto();
        return;
    }
    // Finish on the preview imports; without a document to import into the
    // wizard stays.
    if (event.GetPage() == preview_ && event.GetDirection() && !preview_->ImportEntries()) event.Veto();
}

void CImportWizard::OnPageChanged(wxWizardEvent& event) { ActivatePage(event.GetPage()); }

void CImportWizard::ActivatePage(wxWizardPage* page) {
    const int index = page == source_ ? 0 : page == attributes_ ? 1 : page == preview_ ? 2 : -1;
    if (index < 0) return;
    // The title follows the page index: "(1/3)" to "(3/3)".
    SetTitle(kPageCaptions[index]);
    // Back is enabled on every page; on the first it does nothing.
    if (wxWindow* back = FindWindow(wxID_BACKWARD)) back->Enable();
    // Each page refreshes itself on every arrival. The attributes page fills itself only the first
    // time.
    if (page == source_) source_->OnActivated();
    else if (page == attributes_) attributes_->OnActivated();
    else preview_->OnActivated();
}

void RunImportWizard(IImportWizardHost& host) {
    // The wizard has no parent window, and the result of the run is not used.
    CImportWizard wizard(nullptr, host);
    wizard.Run();
}
