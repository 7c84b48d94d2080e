#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "commands/DocumentCommands.h"

class CDocumentData;
class wxListCtrl;
class wxTextCtrl;
class wxButton;
class wxStaticText;
class wxIdleEvent;

// The Find dialog of a document: a search text, the "Apply filter" button
// (1014) and the list of matches, one row per matching entry in document
// order with the entry's place ("<lesson> (<level>)") and its description.
// Each "Apply filter" (or Enter in the search text) empties the list and
// runs the search over the whole document.
class CFindEntriesDlg : public wxDialog {
public:
    static constexpr int kPatternId = 1013;
    static constexpr int kApplyFilterId = 1014;
    static constexpr int kResultListId = 1015;
    static const char* const kTitle;  // "Find entries"

    CFindEntriesDlg(wxWindow* parent, CDocumentData* doc);

    // Shows another document's matches from the next search on (the list is
    // emptied when the document changes).
    void SetDocument(CDocumentData* doc);
    // Where the dialog takes its document from: the active document. The
    // dialog follows it and closes when no document is left.
    void SetDocumentSource(std::function<CDocumentData*()> source) { source_ = std::move(source); }
    CDocumentData* GetDocument() const { return doc_; }
    void SetPattern(const wxString& pattern);
    wxString GetPattern() const;
    // Empties the list and fills it with every match; returns the number.
    int ApplyFilter();

    int GetResultCount() const;
    // The hit count line under the list ("3 entries found").
    wxString GetCountText() const;
    static wxString CountText(int hits);
    // A text with its line breaks shown as a visible mark.
    static wxString OneLine(const wxString& text);
    // Column 0: place, column 1: description.
    wxString GetResultText(int row, int column) const;
    wxListCtrl* GetResultList() const { return list_; }
    wxButton* GetApplyButton() const { return apply_; }

private:
    class ResultList;
    void ShowRows(std::vector<doccmd::FoundEntry> rows);
    void OnApply(wxCommandEvent&);
    void OnIdle(wxIdleEvent&);
    CDocumentData* doc_;
    std::function<CDocumentData*()> source_;
    wxStaticText* count_ = nullptr;
    wxTextCtrl* pattern_ = nullptr;
    wxButton* apply_ = nullptr;
    std::vector<doccmd::FoundEntry> rows_;
    wxListCtrl* list_ = nullptr;
};

// Opens the Find dialog for the document, modeless, over parent. Without a
// source pass the document's frame, so that the dialog goes with the
// document's window and never outlives its content; with a source (the
// active document) it follows that. There is one Find dialog: while it is
// open, this brings it to the front. It deletes itself when closed.
CFindEntriesDlg* ShowFindEntriesDialog(wxWindow* parent, CDocumentData* doc,
                                       std::function<CDocumentData*()> source = {});
