#pragma once
#include <string>

#include <wx/dialog.h>

class CDocumentData;
class wxListCtrl;
class wxTextCtrl;
class wxButton;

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

    void SetDocument(CDocumentData* doc) { doc_ = doc; }
    CDocumentData* GetDocument() const { return doc_; }
    void SetPattern(const wxString& pattern);
    wxString GetPattern() const;
    // Empties the list and fills it with every match; returns the number.
    int ApplyFilter();

    int GetResultCount() const;
    // Column 0: place, column 1: description.
    wxString GetResultText(int row, int column) const;
    wxListCtrl* GetResultList() const { return list_; }
    wxButton* GetApplyButton() const { return apply_; }

private:
    void OnApply(wxCommandEvent&);
    CDocumentData* doc_;
    wxTextCtrl* pattern_ = nullptr;
    wxButton* apply_ = nullptr;
    wxListCtrl* list_ = nullptr;
};

// Opens the Find dialog for the document, modeless, over parent: pass the
// document's frame, so that the dialog goes with the document's window and
// never outlives its content. It deletes itself when closed. Returns it.
CFindEntriesDlg* ShowFindEntriesDialog(wxWindow* parent, CDocumentData* doc);
