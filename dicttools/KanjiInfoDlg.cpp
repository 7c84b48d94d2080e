/*
 * A kanji information tool window built around a CKanjiInfoModel (model_): four multi-select lists
 * (kanji, on readings, kun readings, meanings), read-only number fields, a radical sign and a
 * large glyph of the shown kanji. ShowText, AddKanji and PasteClipboard feed text or KANJIDIC
 * lines into the model; FillKanjiList and ShowFields then copy its rows and fields into the
 * controls. Selecting in one list clears the other three, so ActiveList can tell from the
 * selection counts which list the commands act on. Toolbar, keys, menu events and the context menu
 * all pass through IsEnabled, so each command is refused in the same cases whichever way it is
 * asked for.
 */
#include "dicttools/KanjiInfoDlg.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "commands/CommandTable.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/KanjiArt.h"
#include "widgets/Pictures.h"
#include "lang/LanguageTools.h"
#include "model/PopupMenuBuilder.h"
#include "platform/Services.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The window's texts are the rows of its scope of the command table.
std::string Tip(int command) { return cmd::ToolTip(cmd::Scope::KanjiInfo, command); }
// The menu texts come from the same KanjiInfo scope of the command table as the tool tips.
std::string Text(int command) { return cmd::MenuText(cmd::Scope::KanjiInfo, command); }
}  // namespace

// No parent window: the dialog stands on its own (wxDIALOG_NO_PARENT) as a resizable tool window
// with id 147.
CKanjiInfoDlg::CKanjiInfoDlg()
    : CToolbarDialog(nullptr, 147, "Kanji info", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxDIALOG_NO_PARENT) {
    // One 20-pixel kanji font is shared by the kanji, on and kun lists; the meanings list keeps
    // the list's own font.
    const wxFont listFont = KanjiFont(20);
    // The lists hold Shift-JIS texts drawn by the renderers the language
    // tools give for Shift-JIS text; kanji and readings centred in the kanji
    // font.
    const FontSpec general = GetLanguageTools()->GetGeneralFont();
    // Every list gets wxLB_MULTIPLE on top of the given style, so selections are counted rather
    // than single, and it shows a focus frame.
    auto makeList = [&](int id, long style, bool kanjiFont, const wxSize& size) {
        auto* list = new CColorListBox(this, id, wxDefaultPosition, size, style | wxLB_MULTIPLE);
        list->SetItemFont(kanjiFont ? listFont : list->GetFont(), general, 1);
        if (kanjiFont) list->CenterText();
        list->ShowFocusFrame();
        return list;
    };
    // These sizes only seed the first layout; after AnchorControls the resizer moves and sizes the
    // lists.
    lists_[CKanjiInfoModel::kKanji] = makeList(kKanjiListId, 0, true, wxSize(48, 200));
    lists_[CKanjiInfoModel::kOn] = makeList(kOnListId, 0, true, wxSize(150, 90));
    lists_[CKanjiInfoModel::kKun] = makeList(kKunListId, 0, true, wxSize(150, 110));
    lists_[CKanjiInfoModel::kMeanings] = makeList(kMeaningListId, 0, false, wxSize(170, 200));

    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    upper->Add(lists_[CKanjiInfoModel::kKanji], 0, wxEXPAND);
    auto* readings = new wxBoxSizer(wxVERTICAL);
    readings->Add(lists_[CKanjiInfoModel::kOn], 1, wxEXPAND);
    readings->Add(lists_[CKanjiInfoModel::kKun], 1, wxEXPAND);
    upper->Add(readings, 1, wxEXPAND);
    upper->Add(lists_[CKanjiInfoModel::kMeanings], 1, wxEXPAND);
    content->Add(upper, 1, wxEXPAND);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    // Two columns with a 2-pixel vertical and 6-pixel horizontal gap: each call of field adds one
    // row, the edit in the first column and its label (after an optional extra sizer) in the
    // second.
    auto* fields = new wxFlexGridSizer(2, 2, 6);
    auto field = [&](int id, int labelId, const char* label, wxSizer* extra = nullptr) {
        auto* edit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_CENTRE);
        // Wide enough for four digits in the edit's own font.
        edit->SetMinSize(NumberFieldSize(edit, 4));
        fields->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        if (extra) row->Add(extra, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        row->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(row, 0, wxALIGN_CENTER_VERTICAL);
        return edit;
    };
    grade_ = field(kGradeId, 1145, "Jouyou Grade");
    strokes_ = field(kStrokesId, 1159, "Stroke count");
    auto* radicalSign = new wxBoxSizer(wxHORIZONTAL);
    // The radical shows either as a glyph or as a drawn picture; both sit in one row so ShowFields
    // can swap them, and the picture starts hidden.
    radicalChar_ = new CKanjiGlyph(this, kRadicalCharId, wxSize(26, 26));
    radicalPicture_ = new CPictureStatic(this, kRadicalPictureId, wxDefaultPosition, wxSize(26, 26));
    radicalPicture_->SetMinSize(wxSize(26, 26));
    radicalPicture_->SetBackgroundColor(wxColour(192, 192, 192));
    // The picture control points at the member radicalBitmap_, which ShowFields refills for
    // radicals without a glyph.
    radicalPicture_->SetBitmap(&radicalBitmap_);
    radicalPicture_->Hide();
    radicalSign->Add(radicalChar_);
    radicalSign->Add(radicalPicture_);
    radical_ = field(kRadicalId, 1161, "Radical", radicalSign);
    kanjiKana_ = field(kKanjiAndKanaId, 1148, "Kanji && Kana");
    nelson_ = field(kNelsonId, 1160, "New Nelson");
    lower->Add(fields, 0, wxALL, 4);
    display_ = new CKanjiGlyph(this, kKanjiDisplayId, wxSize(110, 110));
    display_->SetBackgroundColour(*wxWHITE);
    lower->Add(display_, 1, wxEXPAND | wxALL, 4);
    content->Add(lower, 0, wxEXPAND);

    // The Always on top button's checked state is not kept here: OnUpdateUI reads it from
    // IsTopmost each time.
    SetToolbarButtons({
        {WxCommand(kQuery), ToolbarPicture(toolbar::kKanjiInfo, kQuery), Tip(kQuery)},
        {WxCommand(kSelectSameRadical), ToolbarPicture(toolbar::kKanjiInfo, kSelectSameRadical), Tip(kSelectSameRadical)},
        {WxCommand(kSearchKanji), ToolbarPicture(toolbar::kKanjiInfo, kSearchKanji), Tip(kSearchKanji)},
        {WxCommand(kAddToTextpadCmd), ToolbarPicture(toolbar::kKanjiInfo, kAddToTextpadCmd), Tip(kAddToTextpadCmd)},
        {},
        {WxCommand(kAddToStack), ToolbarPicture(toolbar::kKanjiInfo, kAddToStack), Tip(kAddToStack)},
        {WxCommand(kCopy), ToolbarPicture(toolbar::kKanjiInfo, kCopy), Tip(kCopy)},
        {},
        {WxCommand(kAlwaysOnTop), ToolbarPicture(toolbar::kKanjiInfo, kAlwaysOnTop), Tip(kAlwaysOnTop), true},
    });
    SetupToolBar(content);
    // The size reached after the toolbar and sizers are set becomes the smallest the window can be
    // resized to.
    SetMinSize(GetSize());
    AnchorControls();

    // The dictionary keys act on this window's own selection (Shift-JIS).
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnDictionaryQuery, this, kDictionaryQuery);
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnKanjiInfo, this, kKanjiInfo);
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnSelectKanji, this, kSelectKanji);
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnAddToTextpad, this, kAddToTextpad);
    // Each replacement checks IsEnabled first, so a key does nothing when the matching toolbar
    // button is disabled.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (IsEnabled(kQuery)) QueryDictionary(); }, kDictionaryQuery);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        // The text goes unstripped (stripDot false) to the kanji info window at index 0.
        const std::string text = SelectedListText(false);
        if (!text.empty()) GetLanguageTools()->ShowKanjiInfo(text, 0);
    }, kKanjiInfo);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        // F7 with the kanji list active: the kanji selection queries its text.
        if (ActiveList() == CKanjiInfoModel::kKanji) {
            const std::string text = SelectedListText(false);
            if (!text.empty()) GetLanguageTools()->ShowKanjiSelection(text);
            return;
        }
        if (IsEnabled(kSearchKanji)) SearchKanjiWith(ActiveList());
    }, kSelectKanji);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (IsEnabled(kAddToTextpadCmd)) AddToTextpad(false); }, kAddToTextpad);
    // Bound without an id, OnCommand sees every remaining menu event and skips ids it does not
    // know, so base-class handlers still get them.
    Bind(wxEVT_MENU, &CKanjiInfoDlg::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CKanjiInfoDlg::OnUpdateUI, this);

    // Only the kanji list changes the shown entry; a selection in the other three lists just
    // clears the rest.
    lists_[CKanjiInfoModel::kKanji]->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnKanjiSelChange(); });
    for (auto l : {CKanjiInfoModel::kMeanings, CKanjiInfoModel::kOn, CKanjiInfoModel::kKun}) {
        lists_[l]->Bind(wxEVT_LISTBOX, [this, l](wxCommandEvent&) { OnListSelChange(l); });
        lists_[l]->Bind(wxEVT_LISTBOX_DCLICK, [this, l](wxCommandEvent&) { SearchKanjiWith(l); });
    }
    // A double click on a kanji queries the dictionary; on a reading or meaning it searches the
    // kanji selection with that row.
    lists_[CKanjiInfoModel::kKanji]->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (IsEnabled(kQuery)) QueryDictionary();
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        wxPoint at = e.GetPosition();
        // A context menu from the keyboard has no position: it opens 10 pixels inside the window's
        // top left corner.
        if (at == wxDefaultPosition) at = ClientToScreen(wxPoint(10, 10));
        ShowContextMenu(at);
    });
    // At the top right of the screen.
    SetUpKanjiToolWindow(this, 30, 20);
    SetIcon(pic::Icon(pic::KanjiInfoWindow));
    // A window restored from the task bar lays its controls out anew: sizes
    // computed while it was minimised put the fields over the readings.
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& e) {
        // Skipped first so the base handling of iconizing still runs.
        e.Skip();
        if (!e.IsIconized()) RelayOut();
    });
    // The kanji list takes the keys when the window opens, and whenever it
    // is activated with no control of its own focused.
    focus::SetDefaultControl(this, lists_[CKanjiInfoModel::kKanji]);
}

// Shows the window, raises it and lays it out anew, as its controls may have been sized while it
// was hidden.
void CKanjiInfoDlg::ShowWindow() {
    Show();
    BringToTop();
    RelayOut();
}

// Layout refreshes the sizers' placement; Refresh repaints the lists and glyphs drawn in it.
void CKanjiInfoDlg::RelayOut() {
    Layout();
    Refresh();
}

CColorListBox* CKanjiInfoDlg::GetList(CKanjiInfoModel::List list) const { return lists_[list]; }

// Relies on lists_ being indexed 0..3 by the model's List values; the model picks the active list
// from the four selection counts.
CKanjiInfoModel::List CKanjiInfoDlg::ActiveList() const {
    int selected[4];
    for (int l = 0; l < 4; ++l) {
        wxArrayInt sel;
        selected[l] = lists_[l]->GetSelections(sel);
    }
    return CKanjiInfoModel::ActiveList(selected);
}

// Joins the selected rows of the active list in order; dot stripping applies only when that list
// is the kun list and stripDot is true.
std::string CKanjiInfoDlg::SelectedListText(bool stripDot) const {
    const CKanjiInfoModel::List list = ActiveList();
    wxArrayInt sel;
    lists_[list]->GetSelections(sel);
    std::vector<std::string> texts;
    for (int i : sel) texts.push_back(lists_[list]->GetString(i));
    return kanjilookup::JoinSelected(texts, stripDot && list == CKanjiInfoModel::kKun);
}

// The selection as wx text, dots stripped, converted from Shift-JIS.
wxString CKanjiInfoDlg::GetSelectedText() { return SjisToWx(SelectedListText(true)); }

// Replaces all rows with the model's; a row outside the list (for example -1) leaves nothing
// selected.
void CKanjiInfoDlg::FillKanjiList(int select) {
    CColorListBox* list = lists_[CKanjiInfoModel::kKanji];
    const std::vector<std::string>& rows = model_.Rows();
    list->Set(rows);
    if (select >= 0 && select < int(rows.size())) list->SetSelection(select);
}

// The radical: a picture when the model gives a picture id, drawn 22 pixels high; otherwise the
// glyph, shown when there is a radical glyph or no kanji at all. Layout follows because visibility
// changed.
void CKanjiInfoDlg::ShowFields() {
    auto fill = [](CColorListBox* list, const std::vector<std::string>& items) { list->Set(items); };
    fill(lists_[CKanjiInfoModel::kMeanings], model_.Meanings());
    fill(lists_[CKanjiInfoModel::kOn], model_.OnReadings());
    fill(lists_[CKanjiInfoModel::kKun], model_.KunReadings());
    grade_->ChangeValue(Wx(model_.Grade()));
    strokes_->ChangeValue(Wx(model_.Strokes()));
    radical_->ChangeValue(Wx(model_.Radical()));
    kanjiKana_->ChangeValue(Wx(model_.KanjiAndKana()));
    nelson_->ChangeValue(Wx(model_.NewNelson()));
    display_->SetGlyph(SjisToWx(model_.Kanji()));
    radicalChar_->SetGlyph(SjisToWx(model_.RadicalGlyph()));
    if (model_.RadicalPicture()) {
        radicalBitmap_.SetBitmap(RadicalPicture(model_.RadicalPicture(), 22));
        radicalPicture_->SetBitmap(&radicalBitmap_);
        radicalChar_->Hide();
        radicalPicture_->Show();
    } else {
        radicalPicture_->Hide();
        radicalChar_->Show(!model_.RadicalGlyph().empty() || model_.Kanji().empty());
    }
    Layout();
}

// The model returns the row to select (negative for none); fields are refilled only when the shown
// kanji changed or a row was chosen, sparing a redraw otherwise.
void CKanjiInfoDlg::ShowText(const std::string& text, int index) {
    const std::string before = model_.Kanji();
    const int row = model_.ShowText(text, index);
    FillKanjiList(row);
    if (model_.Kanji() != before || row >= 0) ShowFields();
}

// A row the list already holds is not added again: only a row index at or past the list's count
// appends the model's row text. All selection is cleared, then the new row is selected and shown
// when asked.
int CKanjiInfoDlg::AddKanji(const std::string& kanjidicLine, bool select) {
    CKanjidicEntry entry(kanjidicLine);
    const int row = model_.AddKanji(entry, false);
    CColorListBox* list = lists_[CKanjiInfoModel::kKanji];
    if (row >= int(list->GetCount())) list->AddString(model_.Rows()[size_t(row)]);
    list->DeselectAll();
    if (select) {
        list->SetSelection(row);
        if (model_.ShowEntry(entry)) ShowFields();
    }
    return row;
}

// Empties the model and the four lists and blanks both glyphs.
void CKanjiInfoDlg::Clear() {
    model_.Clear();
    lists_[CKanjiInfoModel::kKanji]->Clear();
    for (auto l : {CKanjiInfoModel::kMeanings, CKanjiInfoModel::kOn, CKanjiInfoModel::kKun}) lists_[l]->Clear();
    display_->SetGlyph(wxString());
    radicalChar_->SetGlyph(wxString());
}

// The paste may arrive later through pasteRead_; its text replaces the window's content from index
// 0.
void CKanjiInfoDlg::PasteClipboard() {
    FontSpec font = SjisGeneralFont();
    GetLanguageTools()->PasteFromClipboard(pasteRead_, &font, [this](const std::string& text) {
        // A text arriving after the window was hidden is dropped.
        if (!IsShown()) return;  // closed while the text was on its way
        Clear();
        ShowText(text, 0);
    });
}

// Only a single selected kanji is shown; with none or several the fields keep the last entry.
void CKanjiInfoDlg::OnKanjiSelChange() {
    CColorListBox* list = lists_[CKanjiInfoModel::kKanji];
    wxArrayInt sel;
    if (list->GetSelections(sel) != 1) return;
    for (auto l : {CKanjiInfoModel::kMeanings, CKanjiInfoModel::kOn, CKanjiInfoModel::kKun}) lists_[l]->DeselectAll();
    CKanjidicEntry line = CKanjiInfoModel::LineOf(list->GetString(sel[0]));
    if (model_.ShowEntry(line)) ShowFields();
}

// Keeps selections in one list only, which ActiveList and the commands depend on.
void CKanjiInfoDlg::OnListSelChange(CKanjiInfoModel::List list) {
    for (int l = 0; l < 4; ++l)
        if (l != list) lists_[l]->DeselectAll();
}

// Decides on the active list's selection: Search kanji needs exactly one row outside the kanji
// list, Same radical exactly one kanji; Add to stack and Insert look at the kanji list whatever
// list is active.
bool CKanjiInfoDlg::IsEnabled(int command) const {
    const CKanjiInfoModel::List list = ActiveList();
    wxArrayInt sel;
    const int selected = lists_[list]->GetSelections(sel);
    switch (command) {
    case kQuery:
    case kCopy: return selected > 0;
    case kSearchKanji: return list != CKanjiInfoModel::kKanji && selected == 1;
    case kSelectSameRadical: return list == CKanjiInfoModel::kKanji && selected == 1;
    case kAddToTextpadCmd: return !SelectedListText(false).empty();
    case kAddToStack:
    case kInsertKey: {
        wxArrayInt kanji;
        return lists_[CKanjiInfoModel::kKanji]->GetSelections(kanji) > 0;
    }
    default: return true;
    }
}

// Finds which toolbar command the event's wx id maps to; ids of no toolbar command are skipped to
// the base handlers.
void CKanjiInfoDlg::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    for (int command : {kQuery, kSelectSameRadical, kSearchKanji, kAddToTextpadCmd, kAddToStack, kCopy, kAlwaysOnTop}) {
        if (id != WxCommand(command)) continue;
        event.Enable(IsEnabled(command));
        if (command == kAlwaysOnTop) event.Check(IsTopmost());
        return;
    }
    event.Skip();
}

// Replace textpad and Select same radical run without an IsEnabled check (OnSelectSameRadical
// returns on its own when no radical is shown); id 117 is handled as Copy.
void CKanjiInfoDlg::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    auto is = [&](int command) { return id == WxCommand(command); };
    if (is(kQuery)) { if (IsEnabled(kQuery)) QueryDictionary(); }
    else if (is(kSelectSameRadical)) OnSelectSameRadical();
    else if (is(kSearchKanji)) { if (IsEnabled(kSearchKanji)) SearchKanjiWith(ActiveList()); }
    else if (is(kAddToTextpadCmd)) { if (IsEnabled(kAddToTextpadCmd)) AddToTextpad(false); }
    else if (is(kReplaceTextpad)) AddToTextpad(true);
    else if (is(kAddToStack) || is(kInsertKey)) { if (IsEnabled(kAddToStack)) AddToSelectedStack(); }
    else if (is(kCopy) || id == 117) { if (IsEnabled(kCopy)) Copy(); }
    else if (is(kAlwaysOnTop)) SetTopmost(!IsTopmost());
    else event.Skip();
}

void CKanjiInfoDlg::QueryDictionary() {
    // Shift-JIS (code page 932) is handed over only while this call runs.
    ScopedHandOverCodePage shiftJis(932);
    GetToolWindowManager()->ShowListCreator(SelectedListText(true), false);
}

// Only the first selected row is used; an open kanji selection tool is reused with its radical
// restriction off, otherwise the manager opens one with the text.
void CKanjiInfoDlg::SearchKanjiWith(CKanjiInfoModel::List list) {
    wxArrayInt sel;
    if (lists_[list]->GetSelections(sel) < 1) return;
    const std::string text = lists_[list]->GetString(sel[0]);
    ToolWindowManagerRef manager = GetToolWindowManager();
    if (CKanjiSelectionTool* selection = manager->GetKanjiSelection()) {
        selection->SetRadicalRestriction(false);
        manager->ShowTool(KanjiSelection, true);
        selection->Query(text, true);
    } else {
        manager->ShowKanjiSelection(text);
    }
}

// Needs a shown radical number of at least 1 and an existing selection tool; the radical is passed
// as its decimal text and queried with an empty text under the radical restriction.
void CKanjiInfoDlg::OnSelectSameRadical() {
    const int radical = model_.ShownRadicalNumber();
    if (radical < 1) return;
    ToolWindowManagerRef manager = GetToolWindowManager();
    CKanjiSelectionTool* selection = manager->GetKanjiSelection();
    if (!selection) return;
    selection->SetRadicalRestriction(true);
    selection->SetRadical(std::to_string(radical));
    manager->ShowTool(KanjiSelection, true);
    selection->Query(std::string(), false);
}

void CKanjiInfoDlg::AddToTextpad(bool replace) {
    ScopedHandOverCodePage shiftJis(932);
    GetLanguageTools()->AddToTextpad(SelectedListText(true), !replace);
}

// Records are built under a wait cursor and capped at kMaxEntriesToStack entries; false when no
// kanji is selected or the clipboard refuses them.
bool CKanjiInfoDlg::AddToSelectedStack() {
    CColorListBox* list = lists_[CKanjiInfoModel::kKanji];
    wxArrayInt sel;
    if (list->GetSelections(sel) < 1) return false;
    std::vector<std::string> kanji;
    for (int i : sel) kanji.push_back(list->GetString(i));
    std::string records;
    {
        WaitCursor wait;
        records = kanjilookup::KanjiEntryRecords(kanji, CKanjiInfoModel::kMaxEntriesToStack);
    }
    return AddKanjiRecordsToSelectedStack(this, records);
}

void CKanjiInfoDlg::Copy() {
    FontSpec font = SjisGeneralFont();
    GetLanguageTools()->CopyToClipboard(SelectedListText(true), &font);
}

// Items depend on the active list: the kanji list gets Same radical (labelled with the radical
// field's text and always enabled) and Add to stack, the others Search kanji.
void CKanjiInfoDlg::ShowContextMenu(const wxPoint& screen) {
    const CKanjiInfoModel::List list = ActiveList();
    CPopupMenuBuilder<CKanjiInfoDlg> menu(this);
    menu.SetImageToolbar(159);
    menu.AddItem(Text(kQuery), [](CKanjiInfoDlg& d) { d.QueryDictionary(); }, IsEnabled(kQuery), kQuery);
    if (list == CKanjiInfoModel::kKanji)
        menu.AddItem("Select kanji with radical " + Utf8(radical_->GetValue()),
                     [](CKanjiInfoDlg& d) { d.OnSelectSameRadical(); }, true, kSelectSameRadical);
    else
        menu.AddItem(Text(kSearchKanji), [list](CKanjiInfoDlg& d) { d.SearchKanjiWith(list); },
                     IsEnabled(kSearchKanji), kSearchKanji);
    menu.AddItem(Text(kAddToTextpadCmd), [](CKanjiInfoDlg& d) { d.AddToTextpad(false); }, IsEnabled(kQuery), kAddToTextpadCmd);
    menu.AddItem(Text(kReplaceTextpad), [](CKanjiInfoDlg& d) { d.AddToTextpad(true); }, true, kReplaceTextpad);
    menu.AddSeparator();
    if (list == CKanjiInfoModel::kKanji)
        menu.AddItem(Text(kAddToStack), [](CKanjiInfoDlg& d) { d.AddToSelectedStack(); },
                     IsEnabled(kAddToStack), kAddToStack);
    menu.AddItem(Text(kCopy), [](CKanjiInfoDlg& d) { d.Copy(); }, IsEnabled(kCopy), kCopy);
    menu.Track(screen.x, screen.y);
    // Repaints the window once the menu has closed.
    Refresh();
}

CKanjiInfoDlg* CreateKanjiInfoWindow() { return new CKanjiInfoDlg(); }

// Layout runs first so the resizer records the sizer's positions as each control's starting place;
// the numbers are anchor flags whose meaning the comments beside them give.
void CKanjiInfoDlg::AnchorControls() {
    // The sizers place the controls once; a change of the window's size then
    // moves and sizes them by their anchors.
    Layout();
    resizer_.SetParent(this);
    resizer_.AddControl(kToolbarId, 6);         // its width follows the right edge
    resizer_.AddControl(kKanjiListId, 10);      // its height follows the bottom edge
    resizer_.AddControl(kMeaningListId, 14);    // width and height follow
    resizer_.AddControl(kOnListId, 272);        // its bottom keeps its proportional place
    resizer_.AddControl(kKunListId, 144);       // its top keeps its place, its bottom follows
    for (int id : std::initializer_list<int>{1145, kGradeId, 1148, kKanjiAndKanaId, 1160, kNelsonId, 1161, kRadicalId, kRadicalCharId,
                   kRadicalPictureId, 1159, kStrokesId})
        resizer_.AddControl(id, 9);             // the fields move with the bottom edge
    resizer_.AddControl(kKanjiDisplayId, 13);   // moves with the right and bottom edges
    // From here on every size change goes through the resizer rather than the sizers, which is why
    // RelayOut calls Layout when the window is shown or restored.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { resizer_.Relayout(); });
}
