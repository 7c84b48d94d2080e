#include "dicttools/EdictIndexDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/WaitDialog.h"

const char* const CEdictIndexDialog::kCaution =
    "[  Caution: Indexing all characters leads to slower queries - use only if needed!  ]";

// Reports to the dialog's bar and lets the dialog's events (Stop) run.
class CEdictIndexDialog::Progress : public IProgress {
public:
    explicit Progress(CEdictIndexDialog& dialog) : dialog_(dialog) {}
    void SetRange(long long total) override {
        dialog_.progress_->SetRange(int(std::clamp<long long>(total, 1, 0xFFFF)));
        dialog_.progress_->SetValue(0);
    }
    bool Step(long long position) override {
        const int range = dialog_.progress_->GetRange();
        dialog_.progress_->SetValue(int(std::clamp<long long>(position, 0, range)));
        if (auto* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        return !dialog_.stopRequested_;
    }
    bool Stopped() const override { return dialog_.stopRequested_; }

private:
    CEdictIndexDialog& dialog_;
};

CEdictIndexDialog::CEdictIndexDialog(wxWindow* parent)
    : wxDialog(parent, 2002, "Generate Edict index file", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Dictionary file"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    dictPath_ = new wxTextCtrl(this, kDictPathId, wxString(), wxDefaultPosition, wxSize(520, -1), wxTE_READONLY);
    top->Add(dictPath_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(new wxStaticText(this, wxID_ANY, "Index file"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    indexPath_ = new wxTextCtrl(this, kIndexPathId, wxString());
    top->Add(indexPath_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    readingAll_ = new wxCheckBox(this, kReadingAllId, "Reading: index all characters");
    translationsAll_ = new wxCheckBox(this, kTranslationsAllId, "Translations: index all characters");
    boxes->Add(readingAll_);
    boxes->Add(translationsAll_, 0, wxTOP, 2);
    row->Add(boxes, 1);
    generate_ = new wxButton(this, kGenerateId, "Generate");
    stop_ = new wxButton(this, kStopId, "Stop");
    close_ = new wxButton(this, wxID_OK, "Close");
    row->Add(generate_, 0, wxLEFT, 4);
    row->Add(stop_, 0, wxLEFT, 4);
    row->Add(close_, 0, wxLEFT, 4);
    top->Add(row, 0, wxEXPAND | wxALL, 8);
    status_ = new wxStaticText(this, kStatusId, kCaution, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    // Room for a status that names whole paths, from the start: the dialog
    // keeps its size while the status changes.
    status_->SetMinSize(wxSize(-1, kStatusLines * status_->GetCharHeight()));
    top->Add(status_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    progress_ = new wxGauge(this, kProgressId, 1);
    top->Add(progress_, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    stop_->Disable();
    // Enter closes the dialog, as its Close button is the default one; the
    // keys go back to Generate after a run.
    close_->SetDefault();
    focus::SetDefaultControl(this, generate_);

    generate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGenerate(); });
    stop_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); });
    // Closing while the work runs would leave the handler on a dead window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (generating_) { stopRequested_ = true; e.Veto(); return; }
        e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (generating_ && e.GetKeyCode() == WXK_ESCAPE) { stopRequested_ = true; return; }
        e.Skip();
    });
}

int CEdictIndexDialog::ShowModal() {
    CentreOnParent();
    return wxDialog::ShowModal();
}

bool CEdictIndexDialog::TransferDataToWindow() {
    dictPath_->ChangeValue(Wx(request.dictPath));
    indexPath_->ChangeValue(Wx(request.indexPath));
    readingAll_->SetValue(request.options.readingAllChars);
    translationsAll_->SetValue(request.options.translationsAllChars);
    return true;
}

bool CEdictIndexDialog::TransferDataFromWindow() {
    request.indexPath = Utf8(indexPath_->GetValue());
    request.options.readingAllChars = readingAll_->GetValue();
    request.options.translationsAllChars = translationsAll_->GetValue();
    return true;
}

wxString CEdictIndexDialog::GetStatusText() const { return statusText_.empty() ? status_->GetLabel() : statusText_; }

// The status names whole paths: it is wrapped to the status line's width (a
// path without blanks breaks at its slashes) on the lines the dialog holds
// for it; a text longer than those loses its middle to "...", and the tool
// tip shows it whole.
void CEdictIndexDialog::SetStatus(const wxString& text) {
    statusText_ = text;
    const int width = std::max(status_->GetSize().x, 40);
    auto fits = [&](const wxString& s) { return status_->GetTextExtent(s).x <= width; };
    auto wrap = [&](const wxString& whole) {
        wxString wrapped, line, word;
        auto flushWord = [&] {
            // A word too long for a line of its own is cut where it no longer fits.
            while (!word.empty()) {
                if (fits(line + word)) { line += word; word.clear(); break; }
                if (!line.empty()) { wrapped += line + "\n"; line.clear(); continue; }
                size_t n = word.size();
                while (n > 1 && !fits(word.Left(n))) --n;
                wrapped += word.Left(n) + "\n";
                word = word.Mid(n);
            }
        };
        for (wxUniChar c : whole) {
            word += c;
            if (c == ' ' || c == '/') flushWord();
        }
        flushWord();
        return wrapped + line;
    };
    wxString wrapped = wrap(text);
    for (size_t cut = 1; int(wrapped.Freq('\n')) >= kStatusLines && cut < text.size(); ++cut) {
        const size_t keep = text.size() - cut;
        wrapped = wrap(text.Left(keep - keep / 2) + "..." + text.Right(keep / 2));
    }
    status_->SetLabel(wrapped);
    status_->SetToolTip(text);
}

void CEdictIndexDialog::SetIdle(bool idle) {
    // A button disabled while it has the focus would leave the dialog
    // without a focused control, where Escape and Enter do nothing: Stop
    // takes the keys while the work runs, then the focus comes back.
    if (!idle) stop_->Enable();
    generate_->Enable(idle);
    close_->Enable(idle);
    if (!idle) {
        // Started as the user went to another program: the dialog stays
        // behind it (a SetFocus would bring it to the front).
        focus::TakeKeys(stop_);
        return;
    }
    stop_->Disable();
    focus::GiveFocusBack(this);
}

void CEdictIndexDialog::OnGenerate() {
    if (generating_) return;
    TransferDataFromWindow();
    generating_ = true;
    stopRequested_ = false;
    SetIdle(false);
    Progress progress(*this);
    CLongWork work([this] { OnStop(); });
    auto status = [this](const std::string& text) {
        SetStatus(Wx(text));
        if (text == "Writing index file...") {
            stop_->Disable();
            stop_->Update();
        }
        status_->Update();
    };
    {
        // Its questions (an index file to overwrite) belong to this dialog.
        ScopedBoxOwner owner(this);
        RunEdictIndexGeneration(request, progress, status);
    }
    if (stopRequested_) progress_->SetValue(0);
    stopRequested_ = false;
    dictPath_->ChangeValue(Wx(request.dictPath));
    generating_ = false;
    SetIdle(true);
}
