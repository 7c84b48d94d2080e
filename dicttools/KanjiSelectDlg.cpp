/*
 * Searches kanji by a typed query, optionally narrowed by a numbered restriction range and a
 * radical, and shows the hits as cells of a list-mode list that feed the dictionary, kanji
 * information, Textpad, clipboard and stack. The controls mirror `CKanjiSelectModel`:
 * `ReadControls` copies them into `model_`, `WriteControls` copies `model_` back with `writing_`
 * set so that handlers reached meanwhile return early, and `EnableControls` re-reads them before
 * enabling. `searching_` keeps `Search` from running twice at once. `CRadicalChart` is a popup
 * grid of radicals whose click calls `SetRadicalRestriction` and `SetRadical` on its target; while
 * it shows, a global key filter closes it.
 */
#include "dicttools/KanjiSelectDlg.h"


#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/rawbmp.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "commands/CommandTable.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/KanjiArt.h"
#include "widgets/ListFocusMark.h"
#include "widgets/Pictures.h"
#include "input/KanaConverter.h"
#include "input/TextLayout.h"
#include "input/gui/StrategyEdit.h"
#include "lang/LanguageTools.h"
#include "model/PopupMenuBuilder.h"
#include "platform/Services.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The window's texts are the rows of its scope of the command table.
std::string Tip(int command) { return cmd::ToolTip(cmd::Scope::KanjiSelect, command); }
std::string Text(int command) { return cmd::MenuText(cmd::Scope::KanjiSelect, command); }
}  // namespace

// Builds four sizer rows under the toolbar, lets the sizers place them once, then hands later
// resizing to the anchor resizer before binding the handlers.
CKanjiSelectDlg::CKanjiSelectDlg()
    : CToolbarDialog(nullptr, 146, "Kanji selection", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxDIALOG_NO_PARENT) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    // The query takes Japanese typing (romaji to kana) in the Japanese font.
    // On a Japanese desktop the field is 4 pixels taller (its text follows).
    const int queryHeight = GetLanguageTools()->IsSystemLanguageJapanese() ? 34 : 30;
    query_ = new CStrategyEdit(this, kQueryId, 0, es::kBorder | es::kAutoHScroll, wxDefaultPosition,
                               wxSize(220, queryHeight));
    FontSpec queryFont = GetLanguageTools()->CreateGeneralFont(140);  // 14 pt
    queryFont.charset = 128;
    query_->SetFont(queryFont);
    go_ = new wxButton(this, kGoId, "Go!", wxDefaultPosition, wxSize(50, -1));
    // Go is the dialog's default button; Enter in the query also runs `Search` through the
    // text-enter binding.
    go_->SetDefault();
    row1->Add(query_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row1->Add(go_, 0, wxALIGN_CENTER_VERTICAL);
    content->Add(row1, 0, wxEXPAND | wxALL, 4);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    wholeWord_ = new wxCheckBox(this, kWholeWordId, "Match whole word");
    exactEnding_ = new wxCheckBox(this, kExactEndingId, "Exact hiragana ending");
    checks->Add(wholeWord_, 0, wxBOTTOM, 4);
    checks->Add(exactEnding_);
    row2->Add(checks, 1, wxALIGN_CENTER_VERTICAL);
    auto* radical = new wxBoxSizer(wxVERTICAL);
    radicalCheck_ = new wxCheckBox(this, kRadicalCheckId, "Radical");
    radical->Add(radicalCheck_, 0, wxBOTTOM, 2);
    auto* radicalRow = new wxBoxSizer(wxHORIZONTAL);
    radicalRow->Add(new wxButton(this, kChartButtonId, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString numbers;
    // The dropdown offers radical numbers 1 to 214; a typed value goes through `CheckTypedRadical`
    // in the text handler instead.
    for (int n = 1; n <= 214; ++n) numbers.Add(wxString::Format("%d", n));
    radicalField_ = new wxComboBox(this, kRadicalFieldId, "1", wxDefaultPosition, wxDefaultSize, numbers, wxCB_DROPDOWN);
    radicalField_->SetMinSize(NumberFieldSize(radicalField_, 3));  // up to 214
    radicalRow->Add(radicalField_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    radicalChar_ = new CKanjiGlyph(this, kRadicalCharId, wxSize(28, 28));
    // The picture shares the radical glyph's 28-pixel slot; `ShowRadical` shows one of the two, or
    // neither when no glyph exists and the bitmap fails.
    radicalPicture_ = new CPictureStatic(this, kRadicalPictureId, wxDefaultPosition, wxSize(28, 28));
    radicalPicture_->SetMinSize(wxSize(28, 28));
    radicalPicture_->SetBackgroundColor(wxColour(192, 192, 192));
    // The picture keeps a pointer to the member `radicalBitmap_`, which `ShowRadical` refills in
    // place.
    radicalPicture_->SetBitmap(&radicalBitmap_);
    radicalRow->Add(radicalChar_, 0, wxALIGN_CENTER_VERTICAL);
    radicalRow->Add(radicalPicture_, 0, wxALIGN_CENTER_VERTICAL);
    radical->Add(radicalRow);
    row2->Add(radical, 0, wxLEFT, 8);
    content->Add(row2, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString items;
    // A choice's index is the restriction number; index 0 is the one `EnableControls` treats as
    // having no range.
    for (int r = 0; r < CKanjiSelectModel::kRestrictionCount; ++r) items.Add(CKanjiSelectModel::RestrictionName(r));
    restriction_ = new wxChoice(this, kRestrictionId, wxDefaultPosition, wxDefaultSize, items);
    rangeFrom_ = new wxTextCtrl(this, kRangeFromId, wxString(), wxDefaultPosition, wxDefaultSize);
    rangeTo_ = new wxTextCtrl(this, kRangeToId, wxString(), wxDefaultPosition, wxDefaultSize);
    // The index numbers run to four digits.
    for (wxTextCtrl* range : {rangeFrom_, rangeTo_}) range->SetMinSize(NumberFieldSize(range, 4));
    row3->Add(restriction_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row3->Add(rangeFrom_, 0, wxALIGN_CENTER_VERTICAL);
    row3->Add(new wxStaticText(this, wxID_ANY, "-"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row3->Add(rangeTo_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row3->Add(new wxButton(this, kApplyId, "Apply", wxDefaultPosition, wxSize(60, -1)), 0, wxALIGN_CENTER_VERTICAL);
    content->Add(row3, 0, wxEXPAND | wxALL, 4);

    // In list mode the control flows its cells into columns and takes no column width, which is
    // why `FitResultCells` pads cells with a blank image.
    results_ = new wxListCtrl(this, kResultListId, wxDefaultPosition, wxSize(360, 140), wxLC_LIST);
    content->Add(results_, 1, wxEXPAND);

    // Empty braces are separators; the three entries marked `true` are the ones `OnUpdateUI`
    // checks or unchecks.
    SetToolbarButtons({
        {WxCommand(kQuery), ToolbarPicture(toolbar::kKanjiSelection, kQuery), Tip(kQuery)},
        {WxCommand(kKanjiInfoCmd), ToolbarPicture(toolbar::kKanjiSelection, kKanjiInfoCmd), Tip(kKanjiInfoCmd)},
        {WxCommand(kAddToTextpadCmd), ToolbarPicture(toolbar::kKanjiSelection, kAddToTextpadCmd), Tip(kAddToTextpadCmd)},
        {},
        {WxCommand(kAddToStack), ToolbarPicture(toolbar::kKanjiSelection, kAddToStack), Tip(kAddToStack)},
        {WxCommand(kCopy), ToolbarPicture(toolbar::kKanjiSelection, kCopy), Tip(kCopy)},
        {},
        {WxCommand(kHiragana), ToolbarPicture(toolbar::kKanjiSelection, kHiragana), Tip(kHiragana), true},
        {WxCommand(kRomaji), ToolbarPicture(toolbar::kKanjiSelection, kRomaji), Tip(kRomaji), true},
        {},
        {WxCommand(kAlwaysOnTop), ToolbarPicture(toolbar::kKanjiSelection, kAlwaysOnTop), Tip(kAlwaysOnTop), true},
    });
    SetupToolBar(content);
    // The size reached after the toolbar is added becomes the smallest the window may take.
    SetMinSize(GetSize());
    // The sizers place the controls once; a change of the window's size then
    // moves and sizes them by their anchors: the result list's width and
    // height follow the right and bottom edges.
    Layout();
    resizer_.SetParent(this);
    resizer_.AddControl(kToolbarId, 6);
    resizer_.AddControl(kResultListId, 14);
    // The size event is not skipped, so after the first `Layout` only the resizer moves controls.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { resizer_.Relayout(); });

    // Initial state: restriction "Jouyou Grade" 1 to 8, radical 1 not used.
    restriction_->SetSelection(CKanjiSelectModel::kGrade);
    // Both the choice and the model are set, since `WriteControls` later writes the model back
    // over the controls.
    model_.ChooseRestriction(CKanjiSelectModel::kGrade);
    // Stores radical 1 in the model and draws it; both radical views are then hidden because the
    // radical check starts off.
    ShowRadical("1");
    radicalChar_->Hide();
    radicalPicture_->Hide();
    WriteControls();
    // `EnableControls` reads the controls back first, so the model and the controls agree from
    // here on.
    EnableControls(true);
    // One chart for the window's lifetime; it targets this window through its kanji selection tool
    // interface.
    chart_ = new CRadicalChart(this, this);
    // The chart belongs to the window: it goes when the window is hidden or
    // another window becomes active.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (!e.IsShown()) chart_->Dismiss();
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        e.Skip();
        // The check waits for pending events, so a deactivation followed at once by the window's
        // reactivation leaves the chart open.
        if (!e.GetActive())
            CallAfter([this] {
                if (!IsActive()) chart_->Dismiss();
            });
    });

    // The base dialog's handlers for these four keys are removed so that the window's own `passOn`
    // handlers send its selected kanji instead.
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnDictionaryQuery, this, kDictionaryQuery);
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnKanjiInfo, this, kKanjiInfo);
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnSelectKanji, this, kSelectKanji);
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnAddToTextpad, this, kAddToTextpad);
    // Does nothing on an empty selection; otherwise the Shift-JIS text goes to the tool the key
    // names, and any other key adds it to the Textpad.
    auto passOn = [this](int key) {
        const std::string text = GetSelectedKanjiText();
        if (text.empty()) return;
        LanguageToolsRef tools = GetLanguageTools();
        ScopedHandOverCodePage shiftJis(932);
        switch (key) {
        case kDictionaryQuery: tools->ShowDictionary(text); break;
        case kKanjiInfo: tools->ShowKanjiInfo(text, 0); break;
        case kSelectKanji: tools->ShowKanjiSelection(text); break;
        default: tools->AddToTextpad(text, true); break;
        }
    };
    for (int key : {kDictionaryQuery, kKanjiInfo, kSelectKanji, kAddToTextpad})
        Bind(wxEVT_MENU, [passOn, key](wxCommandEvent&) { passOn(key); }, key);
    Bind(wxEVT_MENU, &CKanjiSelectDlg::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CKanjiSelectDlg::OnUpdateUI, this);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Search(); }, kGoId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Search(); }, kApplyId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowRadicalChart(); }, kChartButtonId);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Search(); }, kQueryId);
    // Query edits re-evaluate whether "Exact hiragana ending" applies; edits made under `writing_`
    // are passed by.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { if (!writing_) EnableControls(!searching_); }, kQueryId);
    wholeWord_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Search(); });
    exactEnding_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Search(); });
    radicalCheck_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRadicalCheck(); });
    restriction_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRestrictionChange(); });
    // Typing a start value lets the model adjust its range through `SetRangeFrom`, and
    // `WriteControls` shows the result; `writing_` keeps that rewrite from re-entering here.
    rangeFrom_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (writing_) return;
        ReadControls();
        model_.SetRangeFrom(model_.rangeFrom);
        WriteControls();
    });
    // The event's string is the chosen item, read before the field's own value is used.
    radicalField_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { ReadControls(); ShowRadical(Utf8(e.GetString())); });
    radicalField_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (writing_) return;
        const std::string typed = Utf8(radicalField_->GetValue());
        // An empty field is left as it is until a number is typed.
        if (typed.empty()) return;
        const std::string shown = CKanjiSelectModel::CheckTypedRadical(typed);
        // When the model corrects the typed text, `SetRadical` rewrites the field under `writing_`
        // and turns the radical restriction on; valid text is only drawn.
        if (shown != typed) SetRadical(shown);
        else ShowRadical(typed);
    });
    // The query field and the range fields take the selection mark away.
    wxWindow* queryWindow = query_->IsNative() ? static_cast<wxWindow*>(query_->GetNativeControl()) : query_;
    for (wxWindow* w : std::initializer_list<wxWindow*>{queryWindow, rangeFrom_, rangeTo_})
        w->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            // Item −1 clears the focused state on every row, so `SelectionMarkKanji` falls back to
            // the first selected row.
            results_->SetItemState(-1, 0, wxLIST_STATE_FOCUSED);
        });
    ShowListFocus(results_);
    // The row action runs on a click, not on every change of the selection
    // (a search or the keyboard selects rows too).
    for (wxWindow* child : results_->GetChildren())
        child->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            e.Skip();
            CallAfter([this] { OnResultClick(); });
        });
    // Activation (double-click or Enter) runs `OnResultDblClk`.
    results_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnResultDblClk(); });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        wxPoint at = e.GetPosition();
        // A keyboard-invoked menu has no position and opens 10 pixels into the list; a menu asked
        // for outside the list is ignored.
        if (at == wxDefaultPosition) at = results_->ClientToScreen(wxPoint(10, 10));
        if (results_->GetScreenRect().Contains(at)) ShowContextMenu(at);
    });
    // Below the kanji information window.
    SetUpKanjiToolWindow(this, 70, 290);
    focus::SetDefaultControl(this, query_);
    SetIcon(pic::Icon(pic::KanjiSelectionWindow));
    // Runs after the constructor's layout, since the font sizes come from the laid-out field
    // heights.
    FitFonts();
}

void CKanjiSelectDlg::FitFonts() {
    // The query in the general font, as high as the field allows.
    Layout();
    // The font fills the field's client height less 3 pixels: a client height of 26 gives 23.
    // Heights of 4 or less keep the current font.
    const int height = query_->GetClientSize().y - 3;
    if (height > 4) query_->SetFontHeight(height);
    // The rows in the Western font's monospaced face (the list lays its
    // cells out by their texts).
    FontSpec western = GetLanguageTools()->GetWesternFont();
    western.face = "Courier New";
    const wxFont rows = MakeFont(western);
    // When the monospaced font cannot be made, the list keeps its font.
    if (rows.IsOk()) results_->SetFont(rows);
    // Cell widths depend on the list's font, so the cells are fitted after it is set.
    FitResultCells();
}

int CKanjiSelectDlg::ResultCellWidth() const {
    // The widest kanji one can expect, in the general font, and 15 pixels.
    wxClientDC dc(results_);
    const wxFont general = MakeFont(SjisGeneralFont());
    if (general.IsOk()) dc.SetFont(general);
    // The extent of the one kanji named in `FitResultCells` in the general font, plus 15 pixels of
    // margin.
    return dc.GetTextExtent(wxString(wchar_t(0x611B))).x + 15;
}

void CKanjiSelectDlg::FitResultCells() {
    // Every cell is as wide as 愛 in the general font and 15 pixels. The
    // list lays its cells out by their texts and takes no column width in
    // this mode, so a blank row image fills each cell up to that width.
    const int target = ResultCellWidth();
    cellImages_ = std::make_unique<wxImageList>(1, 1, false, 0);
    // With no image list the probe cell below measures without an image.
    results_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    // The width of a kanji cell without image, and what an image of width
    // w adds to it: measured on a probe cell.
    const std::vector<std::string> kept = ResultTexts();
    results_->DeleteAllItems();
    results_->InsertItem(0, wxString(wchar_t(0x611B)));
    wxRect bare;
    results_->GetItemRect(0, bare);
    // For example, a target of 40 and a bare cell of 24 give a pad of 16.
    int pad = target - bare.width;
    if (pad > 0) {
        // At most two tries: if a 16-pixel image makes the cell 42 wide, the pad becomes 14 and
        // the second try uses that.
        for (int round = 0; round < 2 && pad > 0; ++round) {
            cellImages_ = std::make_unique<wxImageList>(pad, 1, false, 1);
            wxBitmap blank(pad, 1, 32);
            blank.UseAlpha();
            {
                wxAlphaPixelData data(blank);
                if (data) {
                    wxAlphaPixelData::Iterator it(data);
                    // All four channels are zero, so the image is fully transparent and only takes
                    // space.
                    for (int x = 0; x < pad; ++x, ++it) it.Red() = it.Green() = it.Blue() = it.Alpha() = 0;
                }
            }
            cellImages_->Add(blank);
            results_->SetImageList(cellImages_.get(), wxIMAGE_LIST_SMALL);
            results_->SetItemImage(0, 0);
            wxRect padded;
            results_->GetItemRect(0, padded);
            if (padded.width == target) break;
            pad += target - padded.width;
        }
    }
    // With a pad of zero or less, the cells go without an image and keep their bare width.
    hasCellImage_ = pad > 0;
    if (!hasCellImage_) results_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    results_->DeleteAllItems();
    for (const std::string& k : kept) AddResultRow(k);
}

CKanjiSelectDlg::~CKanjiSelectDlg() = default;

// Shows the window and brings it to the front of the other windows.
void CKanjiSelectDlg::ShowWindow() {
    Show();
    BringToTop();
}

void CKanjiSelectDlg::ReadControls() {
    // With no choice selected, restriction 0 is assumed.
    model_.restriction = restriction_->GetSelection() < 0 ? 0 : restriction_->GetSelection();
    model_.rangeFrom = Utf8(rangeFrom_->GetValue());
    model_.rangeTo = Utf8(rangeTo_->GetValue());
    model_.wholeWord = wholeWord_->GetValue();
    model_.exactEnding = exactEnding_->GetValue();
    model_.radicalOn = radicalCheck_->GetValue();
}

// Copies `model_` into the controls; `writing_` stays set throughout so handlers reached meanwhile
// return early.
void CKanjiSelectDlg::WriteControls() {
    writing_ = true;
    restriction_->SetSelection(model_.restriction);
    // A range field is rewritten only when its text differs from the model, so an unchanged field
    // is left untouched.
    if (Utf8(rangeFrom_->GetValue()) != model_.rangeFrom) rangeFrom_->ChangeValue(Wx(model_.rangeFrom));
    if (Utf8(rangeTo_->GetValue()) != model_.rangeTo) rangeTo_->ChangeValue(Wx(model_.rangeTo));
    wholeWord_->SetValue(model_.wholeWord);
    exactEnding_->SetValue(model_.exactEnding);
    radicalCheck_->SetValue(model_.radicalOn);
    writing_ = false;
}

// Reads the controls first, so the restriction and radical flags used below are current.
void CKanjiSelectDlg::EnableControls(bool enable) {
    ReadControls();
    const std::string q = query_->GetText();
    go_->Enable(enable);
    query_->Enable(enable);
    wholeWord_->Enable(enable);
    // Availability combines `enable` with the query: a search that disables the controls changes
    // `available` but keeps the check, because the uncheck below happens only when the query
    // itself rules it out.
    const bool available = enable && CKanjiSelectModel::ExactEndingAvailable(q);
    if (available != exactAvailable_) {
        exactAvailable_ = available;
        if (!CKanjiSelectModel::ExactEndingAvailable(q)) {
            model_.exactEnding = false;
            exactEnding_->SetValue(false);
        }
    }
    exactEnding_->Enable(available);
    radicalCheck_->Enable(enable);
    radicalField_->Enable(enable && model_.radicalOn);
    // Restriction 0 has no range, so both range fields stay disabled for it.
    rangeFrom_->Enable(enable && model_.restriction != 0);
    rangeTo_->Enable(enable && model_.restriction != 0);
}

void CKanjiSelectDlg::OnRestrictionChange() {
    ReadControls();
    // `ChooseRestriction` gives the newly chosen restriction its range, which `WriteControls` then
    // shows.
    model_.ChooseRestriction(model_.restriction);
    WriteControls();
    EnableControls(!searching_);
}

// Called by the radical chart before `SetRadical`; it sets only the flag and the check box.
void CKanjiSelectDlg::SetRadicalRestriction(bool on) {
    model_.radicalOn = on;
    WriteControls();
}

// Turns the radical restriction on and shows the number in the field and as a glyph; no search
// runs here.
void CKanjiSelectDlg::SetRadical(const std::string& number) {
    model_.radicalOn = true;
    radicalField_->Enable(true);
    // `writing_` keeps the field's text handler from treating this change as typing.
    writing_ = true;
    radicalField_->ChangeValue(Wx(number));
    writing_ = false;
    ShowRadical(number);
    WriteControls();
}

// Stores the number and draws it: as the dictionary's glyph text when there is one, else as a
// 24-pixel picture, shown only when that bitmap loads.
void CKanjiSelectDlg::ShowRadical(const std::string& number) {
    model_.radicalNumber = number;
    const std::string glyph = CKanjidicDictionary::RadicalText(number);
    if (!glyph.empty()) {
        radicalPicture_->Hide();
        radicalChar_->SetGlyph(SjisToWx(glyph));
        radicalChar_->Show();
    } else {
        radicalChar_->Hide();
        radicalBitmap_.SetBitmap(RadicalPicture(CKanjidicDictionary::GetRadicalBitmapId(number), 24));
        radicalPicture_->SetBitmap(&radicalBitmap_);
        radicalPicture_->Show(radicalBitmap_.IsOk());
    }
    // The slot's visible child changes, so the row is laid out again.
    Layout();
}

// Turning the radical restriction on redraws the stored number; turning it off hides both views.
// Either way the search runs again.
void CKanjiSelectDlg::OnRadicalCheck() {
    ReadControls();
    if (model_.radicalOn) {
        radicalField_->Enable(true);
        ShowRadical(model_.radicalNumber);
    } else {
        radicalField_->Enable(false);
        radicalChar_->Hide();
        radicalPicture_->Hide();
    }
    Search();
}

void CKanjiSelectDlg::Query(const std::string& text, bool wholeWord) {
    model_.wholeWord = wholeWord;
    // Only the first line is used: "abc\r\ndef" becomes "abc".
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    writing_ = true;
    query_->SetText(line);
    writing_ = false;
    // `WriteControls` shows the new whole-word setting; the query was set under `writing_`, so its
    // availability check runs here explicitly.
    WriteControls();
    EnableControls(true);
    // A window the user left for another program stays behind it.
    focus::Raise(this);
    // Paints the window before the search, which can take a while.
    Update();
    Search();
}

// The paste is asynchronous through `pasteRead_`; the callback fills the query and searches only
// if the window is still shown then.
void CKanjiSelectDlg::PasteClipboard() {
    FontSpec font = SjisGeneralFont();
    GetLanguageTools()->PasteFromClipboard(pasteRead_, &font, [this](const std::string& text) {
        if (!IsShown()) return;  // closed while the text was on its way
        writing_ = true;
        query_->SetText(text);
        writing_ = false;
        EnableControls(true);
        Search();
    });
}

namespace {
// An enumeration's blank cell (a number no kanji holds) shows an ideographic
// space, as wide as a kanji, so that every cell keeps its place in the grid.
const wchar_t kBlankCell = 0x3000;
}  // namespace

void CKanjiSelectDlg::AddResultRow(const std::string& sjis) {
    const wxString text = sjis.empty() ? wxString(kBlankCell) : SjisToWx(sjis);
    // Image 0 is the blank padding image when `FitResultCells` made one; −1 shows no image.
    results_->InsertItem(results_->GetItemCount(), text, hasCellImage_ ? 0 : -1);
}

std::string CKanjiSelectDlg::CellKanji(long cell) const {
    const wxString text = results_->GetItemText(cell);
    // The ideographic space of a blank cell reads back as an empty string.
    return text == wxString(kBlankCell) ? std::string() : WxToSjis(text);
}

void CKanjiSelectDlg::Search() {
    // A search already running makes this call a no-op, since controls and check boxes can trigger
    // searches themselves.
    if (searching_) return;
    ReadControls();
    const std::string query = query_->GetText();
    searching_ = true;
    EnableControls(false);
    // The search runs over the file once; its cells go into the list
    // together afterwards (a redraw per cell grew with the rows already
    // there). An enumeration without a range keeps the rows of the last one.
    if (model_.Search(query)) {
        results_->Freeze();
        results_->DeleteAllItems();
        for (const std::string& k : model_.Results()) AddResultRow(k);
        results_->Thaw();
    }
    searching_ = false;
    EnableControls(true);
    // Left for another program during the search, the window stays behind
    // it: the query takes the keys when the user comes back.
    focus::TakeKeys(query_);
    // The title counts every row, blank cells included.
    SetTitle(Wx(CKanjiSelectModel::TitleFor(size_t(results_->GetItemCount()))));
}

std::vector<std::string> CKanjiSelectDlg::ResultTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < results_->GetItemCount(); ++i) out.push_back(CellKanji(i));
    return out;
}

// A non-empty selection in the query wins when the query or its native child has focus; otherwise
// the selected kanji are joined by CRLF, so two kanji give "A\r\nB".
std::string CKanjiSelectDlg::GetSelectedKanjiText() const {
    wxWindow* focus = FindFocus();
    if (focus && (focus == query_ || focus->GetParent() == query_)) {
        std::string selected = query_->GetSelText();
        if (!selected.empty()) return selected;
    }
    const std::vector<std::string> kanji = SelectedKanji();
    std::string out;
    for (size_t i = 0; i < kanji.size(); ++i) out += (i ? "\r\n" : "") + kanji[i];
    return out;
}

wxString CKanjiSelectDlg::GetSelectedText() { return SjisToWx(GetSelectedKanjiText()); }

std::string CKanjiSelectDlg::SelectionMarkKanji() const {
    // The focused row comes first; after a focus change has cleared it, the first selected row is
    // used.
    long mark = results_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (mark < 0) mark = results_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return mark < 0 ? std::string() : CellKanji(mark);
}

// Only an open kanji information window gets the clicked kanji, and only when the kanji has a
// dictionary line.
void CKanjiSelectDlg::OnResultClick() {
    ToolWindowManagerRef manager = GetToolWindowManager();
    if (!manager->IsToolVisible(KanjiInfo)) return;
    const std::string k = SelectionMarkKanji();
    if (k.empty()) return;
    CKanjidicEntry line = CKanjiInfoModel::LineOf(k);
    if (line.empty()) return;
    if (CKanjiInfoTool* info = manager->GetKanjiInfo()) info->AddKanji(line, true);
}

// Opens the kanji information window on the marked kanji, or only raises it when it is already
// open.
void CKanjiSelectDlg::OnResultDblClk() {
    ToolWindowManagerRef manager = GetToolWindowManager();
    const std::string k = SelectionMarkKanji();
    if (k.empty()) return;
    // An open window already got the kanji from the click: it only comes
    // to the front (restored when minimised).
    if (!manager->IsToolVisible(KanjiInfo))
        manager->ShowKanjiInfo(k, 0);
    else
        manager->ShowTool(KanjiInfo, true);
}

std::vector<std::string> CKanjiSelectDlg::SelectedKanji() const {
    // An enumeration leaves a blank cell for every number no kanji holds:
    // such cells are passed by.
    std::vector<std::string> kanji;
    for (long i = -1; (i = results_->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;) {
        std::string k = CellKanji(i);
        if (!k.empty()) kanji.push_back(std::move(k));
    }
    return kanji;
}

bool CKanjiSelectDlg::AddToSelectedStack() {
    const std::vector<std::string> kanji = SelectedKanji();
    if (kanji.empty()) return false;
    std::string records;
    {
        WaitCursor wait;
        // Builds records for every selected kanji; the wait cursor lasts only for the lookup.
        records = kanjilookup::KanjiEntryRecords(kanji, kanji.size());
    }
    return AddKanjiRecordsToSelectedStack(this, records);
}

// Commands that use `GetSelectedKanjiText` also accept a selection in the query; the stack
// commands need selected list cells.
bool CKanjiSelectDlg::IsEnabled(int command) const {
    switch (command) {
    case kQuery:
    case kKanjiInfoCmd:
    case kAddToTextpadCmd:
    case kCopy: return !GetSelectedKanjiText().empty();
    case kAddToStack:
    case kInsertKey: return !SelectedKanji().empty();
    case kHiragana:
    case kRomaji: return GetKanaConverter()->IsKanaEntryEnabled();
    default: return true;
    }
}

void CKanjiSelectDlg::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    for (int command : {kQuery, kKanjiInfoCmd, kAddToTextpadCmd, kAddToStack, kCopy, kHiragana, kRomaji, kAlwaysOnTop}) {
        // Commands at or above 30000 arrive under their `WxCommand` ids; ids that match none of
        // them are skipped on to other handlers.
        if (id != WxCommand(command)) continue;
        event.Enable(IsEnabled(command));
        if (command == kAlwaysOnTop) event.Check(IsTopmost());
        if (command == kHiragana) event.Check(GetKanaConverter()->IsHiraganaMode());
        if (command == kRomaji) event.Check(!GetKanaConverter()->IsHiraganaMode());
        return;
    }
    event.Skip();
}

void CKanjiSelectDlg::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    auto is = [&](int command) { return id == WxCommand(command); };
    // The selected text is read once, before any command uses it.
    const std::string text = GetSelectedKanjiText();
    LanguageToolsRef tools = GetLanguageTools();
    ScopedHandOverCodePage shiftJis(932);
    if (is(kQuery)) { if (!text.empty()) tools->ShowDictionary(text); }
    else if (is(kKanjiInfoCmd)) { if (!text.empty()) tools->ShowKanjiInfo(text, 0); }
    else if (is(kAddToTextpadCmd) || is(kReplaceTextpad)) { if (!text.empty()) tools->AddToTextpad(text, true); }
    else if (is(kAddToStack) || is(kInsertKey)) AddToSelectedStack();
    else if (is(kCopy) || id == 117) {
        FontSpec font = SjisGeneralFont();
        if (!text.empty()) tools->CopyToClipboard(text, &font);
    }
    else if (is(kHiragana)) GetKanaConverter()->SetHiraganaMode(true);
    else if (is(kRomaji)) GetKanaConverter()->SetHiraganaMode(false);
    else if (is(kAlwaysOnTop)) SetTopmost(!IsTopmost());
    else event.Skip();
}

void CKanjiSelectDlg::ShowContextMenu(const wxPoint& screen) {
    // The items' enabled state follows the list selection only; the Textpad replace item is always
    // enabled.
    const bool s = !SelectedKanji().empty();
    CPopupMenuBuilder<CKanjiSelectDlg> menu(this);
    menu.SetImageToolbar(161);
    auto send = [](int command) {
        // Each item sends its command to `OnCommand` under its wx id, as the toolbar would.
        return [command](CKanjiSelectDlg& d) {
            wxCommandEvent e(wxEVT_MENU, WxCommand(command));
            d.OnCommand(e);
        };
    };
    menu.AddItem(Text(kQuery), send(kQuery), s, kQuery);
    menu.AddItem(Text(kKanjiInfoCmd), send(kKanjiInfoCmd), s, kKanjiInfoCmd);
    menu.AddItem(Text(kAddToTextpadCmd), send(kAddToTextpadCmd), s, kAddToTextpadCmd);
    menu.AddItem(Text(kReplaceTextpad), send(kReplaceTextpad), true, kReplaceTextpad);
    menu.AddSeparator();
    menu.AddItem(Text(kAddToStack), send(kAddToStack), s, kAddToStack);
    menu.AddItem(Text(kCopy), send(kCopy), s, kCopy);
    menu.Track(screen.x, screen.y);
}

// The chart button toggles: a second press closes a shown chart; otherwise the chart opens around
// the button's centre.
void CKanjiSelectDlg::ShowRadicalChart() {
    if (chart_->IsShown()) {
        chart_->Dismiss();
        return;
    }
    wxWindow* button = FindWindow(kChartButtonId);
    wxRect r = button->GetScreenRect();
    chart_->ShowAt(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

CKanjiSelectDlg* CreateKanjiSelectionWindow() { return new CKanjiSelectDlg(); }

// ---------------------------------------------------------------------------

// While the chart shows, the program's keys come to it whichever window the
// toolkit gives them to (the chart holds the pointer, and the toolkit sends
// the keys to the window that holds it): Escape, and any other key but a
// modifier, closes it. Without this the window's own Escape hid the window
// and left the chart holding the pointer and every key of the program.
class CRadicalChart::KeyFilter : public wxEventFilter {
public:
    // The filter is global while it exists: it is registered on construction and removed on
    // destruction, and `keys_` holds it only while the chart shows.
    explicit KeyFilter(CRadicalChart& chart) : chart_(chart) { wxEvtHandler::AddFilter(this); }
    ~KeyFilter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        // Only key events are inspected; everything else passes on unchanged.
        if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_CHAR && type != wxEVT_KEY_UP)
            return Event_Skip;
        const int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
        switch (key) {
        case WXK_NONE:
        case WXK_SHIFT:
        case WXK_CONTROL:
        case WXK_ALT:
        case WXK_WINDOWS_LEFT:
        case WXK_WINDOWS_RIGHT:
        case WXK_CAPITAL:
        case WXK_NUMLOCK:
            // Modifier and lock keys, and events without a key code, pass through without closing
            // the chart.
            return Event_Skip;
        default: break;
        }
        // Key-ups are swallowed without closing; the matching key-down has already done that.
        if (type == wxEVT_KEY_UP) return Event_Processed;
        // Closed after the key's handling: the filter goes with it.
        wxWeakRef<CRadicalChart> chart(&chart_);
        chart_.CallAfter([chart] {
            if (chart) chart->Dismiss();
        });
        return Event_Processed;
    }

private:
    CRadicalChart& chart_;
};

// The panel is `kColumns` × `kRows` cells of `kCell` pixels. `pictures_` holds the bitmaps for ids
// 170 to 175 at index id − 170, drawn by `OnPaint` for radicals without glyph text.
CRadicalChart::CRadicalChart(wxWindow* parent, CKanjiSelectionTool* target)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), target_(target) {
    panel_ = new wxWindow(this, 179, wxPoint(0, 0),
                          wxSize(radicalchart::kColumns * kCell, radicalchart::kRows * kCell));
    panel_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(panel_->GetSize());
    for (int id = 170; id <= 175; ++id) pictures_.push_back(RadicalPicture(id, kCell - 6));
    panel_->Bind(wxEVT_PAINT, &CRadicalChart::OnPaint, this);
    panel_->Bind(wxEVT_LEFT_UP, &CRadicalChart::OnLeftUp, this);
}

// Horizontally the chart ends at the centre when it fits to the left of it, else it starts there
// when it fits to the right, else it keeps its current position; vertically below is tried before
// above. For example, centre x 300 and width 400 on a screen starting at 0 put it at x 300.
void CRadicalChart::ShowAt(const wxPoint& centre) {
    const wxSize size = GetSize();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    wxPoint at = GetPosition();
    if (size.x < centre.x - screen.x) at.x = centre.x - size.x;
    else if (size.x < screen.GetRight() - centre.x) at.x = centre.x;
    if (size.y < screen.GetBottom() - centre.y) at.y = centre.y;
    else if (size.y < centre.y - screen.y) at.y = centre.y - size.y;
    Move(at);
    // The control that had focus is remembered so that `Dismiss` can give focus back.
    focusBefore_ = wxWindow::FindFocus();
    keys_ = std::make_unique<KeyFilter>(*this);
    Popup();
}

// Removes the key filter even when the chart goes away without `Dismiss`.
CRadicalChart::~CRadicalChart() { keys_.reset(); }

void CRadicalChart::Dismiss() {
    // The filter goes first, even when the chart is already hidden.
    keys_.reset();
    if (!IsShown()) return;
    wxPopupTransientWindow::Dismiss();
    // The keys go back to the window's control that had them, unless the
    // user has put them elsewhere in the window meanwhile.
    wxWindow* owner = wxGetTopLevelParent(GetParent());
    wxWindow* focus = wxWindow::FindFocus();
    // Focus counts as elsewhere when it sits in the same top-level window but outside the chart.
    const bool elsewhere = focus && focus != this && !IsDescendant(focus) && wxGetTopLevelParent(focus) == owner;
    if (owner && owner->IsShown() && !elsewhere) {
        wxWindow* back = focusBefore_ && focusBefore_->IsShownOnScreen() ? focusBefore_.get() : owner;
        back->SetFocus();
    }
    focusBefore_.Release();
}

// Cells run row by row from index 0: empty cells stay blank, number cells show a bold 9 pt number,
// radical cells show a white box with the glyph, or a grey box with a preloaded picture when there
// is no glyph text.
void CRadicalChart::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(panel_);
    dc.SetBackground(wxBrush(wxColour(236, 236, 236)));
    dc.Clear();
    const wxFont glyphFont = KanjiFont(kCell - 8);
    wxFont numberFont = GetFont();
    numberFont.SetPointSize(9);
    numberFont.SetWeight(wxFONTWEIGHT_BOLD);
    for (int c = 0; c < radicalchart::kColumns * radicalchart::kRows; ++c) {
        const radicalchart::Cell cell = radicalchart::CellAt(c);
        const wxRect r((c % radicalchart::kColumns) * kCell, (c / radicalchart::kColumns) * kCell, kCell, kCell);
        if (cell.kind == radicalchart::Cell::kEmpty) continue;
        wxString text;
        if (cell.kind == radicalchart::Cell::kNumber) {
            dc.SetFont(numberFont);
            dc.SetTextForeground(wxColour(160, 30, 30));
            text = wxString::Format("%d", cell.value);
        } else {
            dc.SetPen(wxPen(wxColour(128, 128, 128)));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(wxRect(r).Deflate(1));
            dc.SetFont(glyphFont);
            dc.SetTextForeground(*wxBLACK);
            const std::string number = std::to_string(cell.value);
            text = SjisToWx(CKanjidicDictionary::RadicalText(number));
            // Without glyph text, only bitmap ids 170 to 175 get a picture; other ids leave the
            // white box empty.
            if (text.empty()) {
                const int id = CKanjidicDictionary::GetRadicalBitmapId(number);
                if (id >= 170 && id <= 175) {
                    dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
                    dc.DrawRectangle(wxRect(r).Deflate(1));
                    const wxBitmap& b = pictures_[size_t(id - 170)];
                    if (b.IsOk()) dc.DrawBitmap(b, r.x + (kCell - b.GetWidth()) / 2, r.y + (kCell - b.GetHeight()) / 2);
                }
                continue;
            }
        }
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, r.x + (kCell - extent.x) / 2, r.y + (kCell - extent.y) / 2);
    }
}

void CRadicalChart::OnLeftUp(wxMouseEvent& e) {
    // The cell index is 1-based in row order, one more than `OnPaint`'s `c`: a click in row 1,
    // column 2 gives kColumns + 3.
    const int m = (e.GetY() / kCell) * radicalchart::kColumns + e.GetX() / kCell + 1;
    ClickCell(m);
    e.Skip();
}

void CRadicalChart::ClickCell(int m) {
    const int radical = radicalchart::RadicalForClick(m);
    // `RadicalForClick` results below 1 mean no radical, and the click is ignored.
    if (radical < 1) return;
    // Turns the restriction on and selects the radical in the window, then closes the chart.
    target_->SetRadicalRestriction(true);
    target_->SetRadical(std::to_string(radical));
    Dismiss();
}
