/*
 * Dialog that edits the dictionary file records held in setup_, plus the Kanjidic path. ShowModal
 * runs Init to load and propose records, then FillList lists the titles in ListOrder and
 * ShowFields shows the selected record. Edits in the fields are written into setup_ at once.
 * filling_ marks updates made by the code so that the field handlers ignore them. OK commits the
 * pending title and Kanjidic path, then saves. A refused title or a failed save keeps the dialog
 * open.
 */
#include "dicttools/DictFilesDlg.h"
#include "platform/BoxDefaults.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "widgets/InputTextDlg.h"
#include "dicttools/EdictIndexDlg.h"
#include "lang/LanguageTools.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/gui/WxPlatform.h"

// Builds the layout and binds the handlers only; no record is read until ShowModal calls Init.
CDictFilesDlg::CDictFilesDlg(wxWindow* parent)
    : wxDialog(parent, 143, "Dictionary files", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* dictBox = new wxStaticBoxSizer(wxVERTICAL, this, "Translation dictionaries");
    wxWindow* box = dictBox->GetStaticBox();
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListBox(box, kListId, wxDefaultPosition, wxSize(200, 150));
    left->Add(list_, 1, wxEXPAND);
    auto* addRemove = new wxBoxSizer(wxHORIZONTAL);
    addRemove->Add(new wxButton(box, kAddId, "Add"), 1, wxRIGHT, 4);
    remove_ = new wxButton(box, kRemoveId, "Remove");
    addRemove->Add(remove_, 1);
    left->Add(addRemove, 0, wxEXPAND | wxTOP, 4);
    left->Add(new wxButton(box, kDownloadId, "Download dictionary file..."), 0, wxEXPAND | wxTOP, 4);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, 8);

    // Three columns: label, field and button. Every row must add exactly three cells, which is why
    // the Index label and box share one cell below.
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->AddGrowableCol(1);
    auto label = [&](const char* text) { grid->Add(new wxStaticText(box, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL); };
    label("Title");
    title_ = new wxTextCtrl(box, kTitleId, wxString(), wxDefaultPosition, wxSize(260, -1));
    grid->Add(title_, 1, wxEXPAND);
    active_ = new wxToggleButton(box, kActiveId, "active");
    grid->Add(active_, 0, wxEXPAND);
    label("Language");
    language_ = new wxTextCtrl(box, kLanguageId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(language_, 1, wxEXPAND);
    grid->Add(new wxButton(box, kLanguageChangeId, "change"), 0, wxEXPAND);
    label("Edict");
    textPath_ = new wxTextCtrl(box, kTextPathId, wxString());
    grid->Add(textPath_, 1, wxEXPAND);
    grid->Add(new wxButton(box, kTextBrowseId, "browse"), 0, wxEXPAND);
    // The label stands before its box like the other fields' labels, and is
    // enabled with it (the box's own right-aligned label stayed grey).
    auto* indexRow = new wxBoxSizer(wxHORIZONTAL);
    indexLabel_ = new wxStaticText(box, kIndexLabelId, "Index");
    useIndex_ = new wxCheckBox(box, kIndexId, wxString());
    indexRow->Add(indexLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    indexRow->Add(useIndex_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(indexRow, 0, wxALIGN_CENTER_VERTICAL);
    indexPath_ = new wxTextCtrl(box, kIndexPathId, wxString());
    grid->Add(indexPath_, 1, wxEXPAND);
    grid->Add(new wxButton(box, kIndexBrowseId, "browse"), 0, wxEXPAND);
    label("Lines:");
    lines_ = new wxStaticText(box, kLinesId, wxString());
    grid->Add(lines_, 0, wxALIGN_CENTER_VERTICAL);
    generate_ = new wxButton(box, kGenerateIndexId, "Generate Index...");
    grid->Add(generate_, 0, wxEXPAND);
    columns->Add(grid, 1, wxEXPAND);
    dictBox->Add(columns, 1, wxEXPAND | wxALL, 4);
    top->Add(dictBox, 1, wxEXPAND | wxALL, 8);

    auto* kanjiBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Kanjidic (Japanese only)");
    wxWindow* kbox = kanjiBox->GetStaticBox();
    kanjiBox->Add(new wxStaticText(kbox, wxID_ANY, "Kanjidic"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    kanjidic_ = new wxTextCtrl(kbox, kKanjidicPathId, wxString());
    kanjiBox->Add(kanjidic_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    kanjiBox->Add(new wxButton(kbox, kKanjidicBrowseId, "browse"), 0, wxALL, 4);
    top->Add(kanjiBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kAddId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, kRemoveId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGenerateIndex(); }, kGenerateIndexId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // Opens the download page through the shell service; the dialog itself is not changed.
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetService<IShell>().OpenUrl(DictionaryDownloadPage()); }, kDownloadId);
    for (int id : {kTextBrowseId, kIndexBrowseId, kKanjidicBrowseId})
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnBrowse(id); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The language belongs to the selected record, so without a selection the button does
        // nothing.
        if (!setup_.Selected()) return;
        std::string name;
        if (GetLanguageTools()->EditLanguages(name, 0, this) && !name.empty()) {
            setup_.SetLanguage(name);
            language_->ChangeValue(NameToWx(name));
        }
    }, kLanguageChangeId);
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        // The pending title is committed before switching, so a refused title is reported for the
        // record it was typed in. The list line is mapped through ListOrder to a record id.
        if (filling_) return;
        CommitTitle();
        const int line = list_->GetSelection();
        std::vector<int> order = setup_.ListOrder();
        if (line >= 0 && size_t(line) < order.size()) setup_.Select(order[size_t(line)]);
        FillList();
        ShowFields();
    });
    title_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (filling_) return;
        // On the first keystroke for a record, its title is saved so that CommitTitle can restore
        // it if the final title is refused.
        if (const CDictFilesSetup::Record* r = setup_.Selected(); r && r->id != titleEditOf_) {
            titleEditOf_ = r->id;
            titleBefore_ = r->settings.title;
        }
        // When SetTitle reports true, the list is refilled so it shows the title as it is typed.
        if (setup_.SetTitle(Utf8(title_->GetValue()))) FillList();
    });
    title_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // Deferred until focus handling ends, because CommitTitle may show a message box.
        CallAfter([this] { CommitTitle(); });
    });
    textPath_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (filling_) return;
        setup_.SetTextPath(Utf8(textPath_->GetValue()));
        // Refreshes the other fields and the enabling after the path changes; ShowFields leaves
        // this field as typed because its value already matches.
        ShowFields();
    });
    indexPath_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (filling_) return;
        setup_.SetIndexPath(Utf8(indexPath_->GetValue()));
        // The index box can be used only while the index file can be read.
        EnableIndexBox(setup_.IndexReadable());
    });
    useIndex_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { setup_.SetUseIndex(useIndex_->GetValue()); });
    active_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { setup_.SetActive(active_->GetValue()); });
    // Reading a KANJIDIC file takes a while under its progress window: keys
    // typed meanwhile would be lost, so a typed path is read when the field
    // is left.
    kanjidic_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (filling_) return;
        setup_.SetKanjidicPath(Utf8(kanjidic_->GetValue()));
        // The path is read later, when the field loses focus or on OK, through
        // TakeTypedKanjidicPath.
        kanjidicTyped_ = true;
    });
    kanjidic_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        CallAfter([this] { TakeTypedKanjidicPath(); });
    });
}

// Init runs on every showing, so the records are reloaded from setup_ each time.
int CDictFilesDlg::ShowModal() {
    Init();
    CentreOnParent();
    return wxDialog::ShowModal();
}

void CDictFilesDlg::Init() {
    setup_.Load();
    // A proposed EDICT file serves Japanese when that language is defined,
    // else the current language, else every language.
    LanguageToolsRef tools = GetLanguageTools();
    // E.g. with "Japanese" not listed and an unlisted current language, the proposal gets an empty
    // language, meaning every language.
    std::string language = tools->IsLanguageListed("Japanese") ? std::string("Japanese")
                                                               : tools->GetCurrentLanguageName();
    if (!tools->IsLanguageListed(language)) language.clear();
    // Without proposal folders, the default proposal is used.
    setup_.ApplyProposal(proposalFolders.empty() ? ProposeDictFiles() : ProposeDictFiles(proposalFolders), language);
    // Selects the record whose title begins with initialTitle_, when one was set.
    if (!initialTitle_.empty()) setup_.SelectByPrefix(initialTitle_);
    // Filling the field is an edit of it: the path is checked and its kanji
    // read into the cache, as when the user types it.
    filling_ = true;
    kanjidic_->ChangeValue(Wx(setup_.KanjidicPath()));
    filling_ = false;
    // Skipped for an empty path.
    if (!setup_.KanjidicPath().empty()) setup_.EditKanjidicPath(setup_.KanjidicPath(), true);
    FillList();
    ShowFields();
}

void CDictFilesDlg::FillList() {
    filling_ = true;
    std::vector<int> order = setup_.ListOrder();
    wxArrayString titles;
    int selected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        titles.Add(Wx(setup_.Find(order[i])->settings.title));
        if (order[i] == setup_.SelectedId()) selected = int(i);
    }
    // Resetting the strings only when they differ keeps the list from being rebuilt on every
    // keystroke of a title.
    if (list_->GetStrings() != titles) list_->Set(titles);
    if (selected >= 0) list_->SetSelection(selected);
    filling_ = false;
}

void CDictFilesDlg::ShowFields() {
    filling_ = true;
    if (const CDictFilesSetup::Record* r = setup_.Selected()) {
        const CDictFileSettings& s = r->settings;
        // Each field is written only when it differs, so the field being typed in keeps its caret.
        if (Utf8(title_->GetValue()) != s.title) title_->ChangeValue(Wx(s.title));
        language_->ChangeValue(NameToWx(s.language));
        if (Utf8(textPath_->GetValue()) != s.textPath) textPath_->ChangeValue(Wx(s.textPath));
        if (Utf8(indexPath_->GetValue()) != s.indexPath) indexPath_->ChangeValue(Wx(s.indexPath));
        active_->SetValue(s.active != 0);
        useIndex_->SetValue(s.useIndex);
        lines_->SetLabel(wxString::Format("%d", s.lineCount));
    } else {
        title_->ChangeValue(wxString());
        language_->ChangeValue(wxString());
        textPath_->ChangeValue(wxString());
        indexPath_->ChangeValue(wxString());
        lines_->SetLabel(wxString());
    }
    filling_ = false;
    UpdateEnabling();
}

void CDictFilesDlg::UpdateEnabling() {
    const bool any = setup_.Selected() != nullptr;
    // FindWindow may return null, so each window is checked before Enable.
    for (wxWindow* w : std::initializer_list<wxWindow*>{title_, indexPath_, textPath_, active_, remove_, generate_,
                                                       FindWindow(kTextBrowseId), FindWindow(kIndexBrowseId),
                                                       FindWindow(kLanguageChangeId)})
        if (w) w->Enable(any);
    EnableIndexBox(any && setup_.IndexReadable());
}

// A box that cannot be used shows no tick: a ticked box looks usable even
// when it is not. The record keeps its own flag.
void CDictFilesDlg::EnableIndexBox(bool enable) {
    const CDictFilesSetup::Record* r = setup_.Selected();
    // The tick shows only while the box is enabled; the record's useIndex flag stays unchanged.
    useIndex_->SetValue(enable && r && r->settings.useIndex);
    useIndex_->Enable(enable);
    indexLabel_->Enable(enable);
}

// Returns false only when the title is refused. Each accepted keystroke already renamed the record
// through SetTitle, so a field that differs from the record's title means the last SetTitle was
// refused.
bool CDictFilesDlg::CommitTitle() {
    const CDictFilesSetup::Record* r = setup_.Selected();
    if (!r) return true;
    const std::string typed = Utf8(title_->GetValue());
    if (typed == r->settings.title) {
        titleEditOf_ = -1;
        return true;
    }
    // The field left while its refusal shows (the box took the focus, or OK
    // was clicked): that refusal answers for this commit too.
    if (refusingTitle_) return false;
    // The message box takes the focus, and the kill-focus handler queues another commit; this flag
    // makes that nested commit return false without a second box.
    refusingTitle_ = true;
    {
        ScopedBoxOwner owner(this);
        GetUi().MessageBox("Please select a different name", QuotedForBox(typed), ui::OK, ui::Warning);
    }
    refusingTitle_ = false;
    // The keys typed before the taken title renamed the record on the way:
    // it takes its title from before the edit again.
    if (titleEditOf_ == setup_.SelectedId()) setup_.SetTitle(titleBefore_);
    titleEditOf_ = -1;
    filling_ = true;
    if (const CDictFilesSetup::Record* now = setup_.Selected()) title_->ChangeValue(Wx(now->settings.title));
    filling_ = false;
    FillList();
    return false;
}

void CDictFilesDlg::OnAdd() {
    CommitTitle();
    std::string title = CDictFilesSetup::kDefaultTitle;
    // Repeats until Add accepts the name (false means refused) or the user cancels, showing the
    // last name typed each time.
    while (true) {
        CInputTextDlg input(this);
        input.SetCaption("Enter symbolic name");
        input.SetText(Wx(title));
        if (input.DoModal() != wxID_OK) return;
        title = Utf8(input.GetText());
        if (setup_.Add(title)) break;
        ScopedBoxOwner owner(this);
        GetUi().MessageBox("Please select a different name", QuotedForBox(title), ui::OK, ui::Warning);
    }
    // The new record is selected; it starts with the current language, whose field is then
    // selected for quick change.
    setup_.SetLanguage(GetLanguageTools()->GetCurrentLanguageName());
    FillList();
    ShowFields();
    language_->SetSelection(0, 100);
    language_->SetFocus();
}

void CDictFilesDlg::OnRemove() {
    if (!setup_.Selected()) return;
    setup_.RemoveSelected();
    FillList();
    ShowFields();
}

void CDictFilesDlg::OnBrowse(int buttonId) {
    FileDialogRequest request;
    request.open = true;
    // Any id other than the text and index browse buttons means the Kanjidic field.
    wxTextCtrl* field = buttonId == kTextBrowseId ? textPath_ : buttonId == kIndexBrowseId ? indexPath_ : kanjidic_;
    request.initialPath = Utf8(field->GetValue());
    FileDialogResult result = GetUi().FileDialog(request);
    if (!result.ok || result.Path().empty()) return;
    const std::string path = result.Path();
    if (buttonId == kTextBrowseId) {
        setup_.SetTextPath(path);
    } else if (buttonId == kIndexBrowseId) {
        setup_.SetIndexPath(path);
        setup_.SetUseIndex(setup_.IndexReadable());
    } else {
        // The Kanjidic path is not part of the record, so it is read at once and ShowFields is
        // skipped.
        kanjidic_->ChangeValue(Wx(path));
        setup_.EditKanjidicPath(path, true);
        return;
    }
    ShowFields();
}

void CDictFilesDlg::OnGenerateIndex() {
    CDictFilesSetup::Record* r = setup_.Selected();
    if (!r) return;
    CEdictIndexDialog dialog(this);
    dialog.request.dictPath = r->settings.textPath;
    dialog.request.indexPath = setup_.IndexPathForGeneration();
    // A negative line count is passed as 0.
    dialog.request.lineCount = r->settings.lineCount > 0 ? r->settings.lineCount : 0;
    dialog.ShowModal();
    // The paths are taken back whatever the dialog returned, since it may have changed them.
    setup_.SetIndexPath(dialog.request.indexPath);
    setup_.SetUseIndex(setup_.IndexReadable());
    setup_.SetTextPath(dialog.request.dictPath);
    ShowFields();
}

void CDictFilesDlg::TakeTypedKanjidicPath() {
    // Not after the dialog closed: Cancel stores nothing typed.
    if (!kanjidicTyped_ || !IsShown()) return;
    kanjidicTyped_ = false;
    setup_.EditKanjidicPath(Utf8(kanjidic_->GetValue()), true);
}

void CDictFilesDlg::OnOk() {
    // A refused title keeps the dialog open with the field restored.
    if (!CommitTitle()) return;
    TakeTypedKanjidicPath();
    ScopedBoxOwner owner(this);
    // On a failed save the dialog stays open.
    if (setup_.Save()) {
        if (IsModal()) EndModal(wxID_OK);
        return;
    }
    // A refused record is selected: its fields show what was refused.
    FillList();
    ShowFields();
}

bool RunDictFilesDialog(wxWindow* parent, const std::string& initialTitle) {
    // Opened without a parent (from the menu or a tool window's question),
    // it belongs to the window the user works in and opens over it.
    CDictFilesDlg dialog(DialogParent(parent));
    dialog.SetInitialSelection(initialTitle);
    // True only when the dialog closed with OK.
    return dialog.ShowModal() == wxID_OK;
}

void CheckDictFilesSetupWindow(wxWindow* parent) {
    // Does nothing unless GetDictSetupState() is 0.
    if (GetDictSetupState() != 0) return;
    // Without a parent, the application's top window, if any, is disabled during the check.
    wxWindow* owner = parent ? parent : wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const bool wasEnabled = owner && owner->IsEnabled();
    if (owner) owner->Disable();
    // The question belongs to the window that asked, and the setup opens
    // over it, never behind it.
    ScopedBoxOwner boxes(parent ? parent : ScopedBoxOwner::Current());
    CheckDictFilesSetup([parent] { RunDictFilesDialog(parent, std::string()); });
    // Re-enabled only if it was enabled before, so an owner that was already disabled stays so.
    if (owner && wasEnabled) owner->Enable();
}
