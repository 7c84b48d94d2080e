/*
 * Builds and runs the modeless Find dialog: a search field, a virtual result list and a count
 * line. ApplyFilter turns the typed text into a FindPattern for the current document, runs
 * doccmd::FindEntries and stores the found rows in rows_, which ResultList reads by reference
 * whenever it draws. An idle handler follows the document source, switching documents and emptying
 * the list when it changes, and destroys the dialog once the source gives null.
 * ShowFindEntriesDialog keeps at most one dialog in g_open, reuses it on later calls and clears it
 * when that dialog is destroyed.
 */
#include "app/FindEntriesDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "commands/DocumentCommands.h"
#include "lang/AttributeText.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/DocumentData.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/ListFocusMark.h"

const char* const CFindEntriesDlg::kTitle = "Find entries";

namespace {
// The dialog ShowFindEntriesDialog reuses; null again once that dialog's destroy event has run.
CFindEntriesDlg* g_open = nullptr;
}  // namespace

// The list of matches asks for the texts of the rows it shows only, so that
// any number of matches is listed at once.
class CFindEntriesDlg::ResultList : public wxListCtrl {
public:
    ResultList(wxWindow* parent, const std::vector<doccmd::FoundEntry>& rows)
        : wxListCtrl(parent, kResultListId, wxDefaultPosition, wxSize(520, 260),
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_SUNKEN),
          rows_(rows) {}

    // An index outside the stored rows gives an empty text instead of reading past the vector.
    wxString OnGetItemText(long item, long column) const override {
        if (item < 0 || size_t(item) >= rows_.size()) return wxString();
        const doccmd::FoundEntry& row = rows_[size_t(item)];
        return column == 0 ? AttributeTextToWx(row.location, 0) : wxString::FromUTF8(row.text);
    }

private:
    // A reference to the dialog's rows_: whenever that vector is replaced, the item count must be
    // reset with it, or the list asks for rows by an old count.
    const std::vector<doccmd::FoundEntry>& rows_;
};

CFindEntriesDlg::CFindEntriesDlg(wxWindow* parent, CDocumentData* doc)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      doc_(doc) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Find:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    pattern_ = new wxTextCtrl(this, kPatternId, wxString(), wxDefaultPosition, wxSize(220, -1), wxTE_PROCESS_ENTER);
    row->Add(pattern_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    apply_ = new wxButton(this, kApplyFilterId, "Apply filter");
    apply_->SetDefault();
    row->Add(apply_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 8);

    // rows_ is still empty here; because the list holds it by reference, every later ShowRows
    // shows through without passing the rows again.
    list_ = new ResultList(this, rows_);
    list_->AppendColumn("Location", wxLIST_FORMAT_LEFT, 150);
    list_->AppendColumn("Entry", wxLIST_FORMAT_LEFT, 350);
    ShowListFocus(list_);
    top->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    count_ = new wxStaticText(this, wxID_ANY, wxString());
    top->Add(count_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Escape acts as the Close button, which ShowFindEntriesDialog binds to Destroy.
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, &CFindEntriesDlg::OnApply, this, kApplyFilterId);
    pattern_->Bind(wxEVT_TEXT_ENTER, &CFindEntriesDlg::OnApply, this);
    Bind(wxEVT_IDLE, &CFindEntriesDlg::OnIdle, this);
    pattern_->SetFocus();
}

void CFindEntriesDlg::SetDocument(CDocumentData* doc) {
    // The same document keeps its list; another one empties the list and the count line, so no
    // matches of the old document stay shown.
    if (doc == doc_) return;
    doc_ = doc;
    ShowRows({});
    count_->SetLabel(wxString());
}

void CFindEntriesDlg::OnIdle(wxIdleEvent& event) {
    // Skipped first so that other idle handlers still run, whichever way this one returns.
    event.Skip();
    // Without a source the dialog stays on the document it was given; a dialog already being
    // destroyed is left alone.
    if (!source_ || IsBeingDeleted()) return;
    CDocumentData* now = source_();
    if (!now) {
        Destroy();   // no document left to search
        return;
    }
    SetDocument(now);
}

// Example: 0 gives "No entry found", 1 gives "1 entry found", 7 gives "7 entries found".
wxString CFindEntriesDlg::CountText(int hits) {
    if (hits == 0) return "No entry found";
    if (hits == 1) return "1 entry found";
    return wxString::Format("%d entries found", hits);
}

wxString CFindEntriesDlg::GetCountText() const { return count_->GetLabel(); }

// CR LF and lone CR become LF first, so a CR LF pair yields one mark rather than two.
wxString CFindEntriesDlg::OneLine(const wxString& text) {
    wxString out = text;
    out.Replace("\r\n", "\n");
    out.Replace("\r", "\n");
    out.Replace("\n", wxString::FromUTF8(" \xE2\x86\xB5 "));   // a visible return mark
    return out;
}

// ChangeValue sets the text without sending a text-changed event.
void CFindEntriesDlg::SetPattern(const wxString& pattern) { pattern_->ChangeValue(pattern); }

wxString CFindEntriesDlg::GetPattern() const { return pattern_->GetValue(); }

int CFindEntriesDlg::ApplyFilter() {
    // The source is asked again, so the search runs on the document in front even before the next
    // idle step; a null answer leaves doc_ null and the search returns 0.
    if (source_) SetDocument(source_());
    // The list and count are reset before the early return, so with no document the dialog shows
    // an empty list and "No entry found".
    ShowRows({});
    count_->SetLabel(CountText(0));
    if (!doc_) return 0;
    // The entries hold their texts in their attributes' code pages: the
    // pattern is looked for in each attribute in that attribute's code page,
    // and not in one whose code page cannot hold it.
    const FindPattern pattern = FindPattern::FromUtf8(*doc_, Utf8(GetPattern()));
    ShowRows(doccmd::FindEntries(*doc_, pattern));
    count_->SetLabel(CountText(int(rows_.size())));
    return int(rows_.size());
}

void CFindEntriesDlg::ShowRows(std::vector<doccmd::FoundEntry> rows) {
    // The rows keep their texts: the list shows what was found also after
    // the entries changed.
    rows_ = std::move(rows);
    // The new count and the refresh make the virtual list ask again for the texts of the rows it
    // shows.
    list_->SetItemCount(long(rows_.size()));
    list_->Refresh();
}

int CFindEntriesDlg::GetResultCount() const { return list_->GetItemCount(); }

wxString CFindEntriesDlg::GetResultText(int row, int column) const { return list_->GetItemText(row, column); }

void CFindEntriesDlg::OnApply(wxCommandEvent&) { ApplyFilter(); }

CFindEntriesDlg* ShowFindEntriesDialog(wxWindow* parent, CDocumentData* doc,
                                       std::function<CDocumentData*()> source) {
    // A dialog already being destroyed is not reused: a new one is made and replaces it in g_open.
    if (g_open && !g_open->IsBeingDeleted()) {
        // One Find dialog: a second Ctrl+F brings it to the front.
        if (source) g_open->SetDocumentSource(std::move(source));
        g_open->SetDocument(doc);
        g_open->Show();
        focus::Raise(g_open);
        if (auto* edit = g_open->FindWindow(CFindEntriesDlg::kPatternId)) edit->SetFocus();
        return g_open;
    }
    auto* dlg = new CFindEntriesDlg(parent, doc);
    dlg->SetDocumentSource(std::move(source));
    g_open = dlg;
    // Closing the window and the Close button both destroy the dialog rather than hide it, so the
    // next call builds a new one.
    dlg->Bind(wxEVT_CLOSE_WINDOW, [dlg](wxCloseEvent&) { dlg->Destroy(); });
    dlg->Bind(wxEVT_BUTTON, [dlg](wxCommandEvent&) { dlg->Destroy(); }, wxID_CANCEL);
    // The event object is checked so that only the dialog's own destruction clears g_open, and
    // only while g_open still names it.
    dlg->Bind(wxEVT_DESTROY, [dlg](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == dlg && g_open == dlg) g_open = nullptr;
        e.Skip();
    });
    dlg->Show();
    return dlg;
}
