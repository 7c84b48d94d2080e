#pragma once
#include <string>

#include <wx/dialog.h>

#include "dict/EdictIndex.h"

class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

// "Generate Edict index file": builds the index of one EDICT dictionary with
// a progress bar and a Stop button. The caller sets the paths and the line
// count, runs it modally and reads both paths back afterwards (the
// dictionary path ends in ".new" when a converted copy was made and used).
class CEdictIndexDialog : public wxDialog {
public:
    enum {
        kDictPathId = 2006, kIndexPathId = 2007, kReadingAllId = 2008, kTranslationsAllId = 2009,
        kGenerateId = 2010, kProgressId = 2011, kStatusId = 2013, kStopId = 2014
    };
    static const char* const kCaution;

    explicit CEdictIndexDialog(wxWindow* parent);

    EdictIndexRequest request;   // paths, options and line count

    int ShowModal() override;
    // The Generate button: the line-end check, the overwrite question, the
    // generation with progress and Stop, and the status text.
    void OnGenerate();
    void OnStop() { stopRequested_ = true; }
    bool IsGenerating() const { return generating_; }
    wxString GetStatusText() const;

private:
    class Progress;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void SetIdle(bool idle);
    void SetStatus(const wxString& text);

    wxTextCtrl* dictPath_;
    wxTextCtrl* indexPath_;
    wxCheckBox* readingAll_;
    wxCheckBox* translationsAll_;
    wxButton* generate_;
    wxButton* close_;
    wxButton* stop_;
    wxGauge* progress_;
    wxStaticText* status_;
    wxString statusText_;  // the status unwrapped
    static constexpr int kStatusLines = 4;  // the lines the status has room for
    bool stopRequested_ = false;
    bool generating_ = false;
};
