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
#include "model/Entry.h"
#include "platform/gui/WxPlatform.h"

const char* const CFindEntriesDlg::kTitle = "Find entries";

namespace {
CFindEntriesDlg* g_open = nullptr;

int StoredCodePage(const CDocumentData& doc, int attribute) {
    return AttributeCodePage(doc.GetAttributeCharset(attribute));
}

wxString AttributeText(const CDocumentData& doc, const CEntry& e, int attribute) {
    return CFindEntriesDlg::OneLine(AttributeTextToWx(e.GetAttr(attribute), StoredCodePage(doc, attribute)));
}

// The description "attr1 (attr2)  -  attr3", each attribute decoded from its
// own code page.
wxString Description(const CDocumentData& doc, const doccmd::FoundEntry& row) {
    if (!row.entry) return CFindEntriesDlg::OneLine(AttributeTextToWx(row.text, 0));
    wxString out = AttributeText(doc, *row.entry, 0);
    if (!row.entry->GetAttr(1).empty()) out << " (" << AttributeText(doc, *row.entry, 1) << ")";
    out << "  -  " << AttributeText(doc, *row.entry, 2);
    return out;
}
}  // namespace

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

    list_ = new wxListCtrl(this, kResultListId, wxDefaultPosition, wxSize(520, 260),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    list_->AppendColumn("Location", wxLIST_FORMAT_LEFT, 150);
    list_->AppendColumn("Entry", wxLIST_FORMAT_LEFT, 350);
    top->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    count_ = new wxStaticText(this, wxID_ANY, wxString());
    top->Add(count_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, &CFindEntriesDlg::OnApply, this, kApplyFilterId);
    pattern_->Bind(wxEVT_TEXT_ENTER, &CFindEntriesDlg::OnApply, this);
    Bind(wxEVT_IDLE, &CFindEntriesDlg::OnIdle, this);
    pattern_->SetFocus();
}

void CFindEntriesDlg::SetDocument(CDocumentData* doc) {
    if (doc == doc_) return;
    doc_ = doc;
    list_->DeleteAllItems();
    count_->SetLabel(wxString());
}

void CFindEntriesDlg::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!source_ || IsBeingDeleted()) return;
    CDocumentData* now = source_();
    if (!now) {
        Destroy();   // no document left to search
        return;
    }
    SetDocument(now);
}

wxString CFindEntriesDlg::CountText(int hits) {
    if (hits == 0) return "No entry found";
    if (hits == 1) return "1 entry found";
    return wxString::Format("%d entries found", hits);
}

wxString CFindEntriesDlg::GetCountText() const { return count_->GetLabel(); }

wxString CFindEntriesDlg::OneLine(const wxString& text) {
    wxString out = text;
    out.Replace("\r\n", "\n");
    out.Replace("\r", "\n");
    out.Replace("\n", wxString::FromUTF8(" \xE2\x86\xB5 "));   // a visible return mark
    return out;
}

void CFindEntriesDlg::SetPattern(const wxString& pattern) { pattern_->ChangeValue(pattern); }

wxString CFindEntriesDlg::GetPattern() const { return pattern_->GetValue(); }

int CFindEntriesDlg::ApplyFilter() {
    if (source_) SetDocument(source_());
    list_->DeleteAllItems();
    count_->SetLabel(CountText(0));
    if (!doc_) return 0;
    // The entries hold their texts in their attributes' code pages: the
    // pattern is looked for in each attribute in that attribute's code page,
    // and not in one whose code page cannot hold it.
    const FindPattern pattern = FindPattern::FromUtf8(*doc_, Utf8(GetPattern()));
    const std::vector<doccmd::FoundEntry> rows = doccmd::FindEntries(*doc_, pattern);
    list_->Freeze();
    for (size_t i = 0; i < rows.size(); ++i) {
        long item = list_->InsertItem(long(i), AttributeTextToWx(rows[i].location, 0));
        list_->SetItem(item, 1, Description(*doc_, rows[i]));
    }
    list_->Thaw();
    count_->SetLabel(CountText(int(rows.size())));
    return int(rows.size());
}

int CFindEntriesDlg::GetResultCount() const { return list_->GetItemCount(); }

wxString CFindEntriesDlg::GetResultText(int row, int column) const { return list_->GetItemText(row, column); }

void CFindEntriesDlg::OnApply(wxCommandEvent&) { ApplyFilter(); }

CFindEntriesDlg* ShowFindEntriesDialog(wxWindow* parent, CDocumentData* doc,
                                       std::function<CDocumentData*()> source) {
    if (g_open && !g_open->IsBeingDeleted()) {
        // One Find dialog: a second Ctrl+F brings it to the front.
        if (source) g_open->SetDocumentSource(std::move(source));
        g_open->SetDocument(doc);
        g_open->Show();
        g_open->Raise();
        if (auto* edit = g_open->FindWindow(CFindEntriesDlg::kPatternId)) edit->SetFocus();
        return g_open;
    }
    auto* dlg = new CFindEntriesDlg(parent, doc);
    dlg->SetDocumentSource(std::move(source));
    g_open = dlg;
    dlg->Bind(wxEVT_CLOSE_WINDOW, [dlg](wxCloseEvent&) { dlg->Destroy(); });
    dlg->Bind(wxEVT_BUTTON, [dlg](wxCommandEvent&) { dlg->Destroy(); }, wxID_CANCEL);
    dlg->Bind(wxEVT_DESTROY, [dlg](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == dlg && g_open == dlg) g_open = nullptr;
        e.Skip();
    });
    dlg->Show();
    return dlg;
}
