#pragma once
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "input/TextInput.h"

#include "widgets/SmallControls.h"

// The "Select Candidate" popup of kanji conversion: lists the kanji and words
// having the typed reading and writes the chosen one into the edit it was
// opened for, in place of the typed kana. Moving through the list writes
// each candidate at once; Enter or a double click keeps it, Escape puts the
// text it was opened on back. Opening it writes nothing. One popup per process (GetCandidateDialog).
class CSelectCandidateDialog : public wxDialog, private wxEventFilter {
public:
    CSelectCandidateDialog();
    ~CSelectCandidateDialog() override;

    void SetQuery(const std::string& text);
    void SetOwner(CTextInput* owner) { owner_ = owner; }
    CTextInput* GetOwner() const { return owner_; }
    // Searching or shown: the owner's selection is still being converted.
    bool IsConverting() const { return busy_ || IsShown(); }
    // Where the popup shows (screen coordinates, under the caret).
    void SetPlace(const wxRect& place) { place_ = place; }
    // Shows the popup and lists the candidates; answers their number.
    int FindCandidates();
    void AcceptSelection();
    void Accept();
    void Cancel();
    CColorListBox* GetList() const { return list_; }
    // The candidate lines in list order (Shift-JIS).
    const std::vector<std::string>& GetLines() const { return lines_; }

private:
    void AddLine(const std::string& line);
    void OnActivate(wxActivateEvent& event);
    // Keys typed right after the popup was opened, before the window manager
    // gave it the keyboard, reach the window it was opened from: the moving
    // keys, Enter and Escape among them are the popup's.
    int FilterEvent(wxEvent& event) override;
    void MoveToPlace();

    CColorListBox* list_;
    CTextInput* owner_ = nullptr;
    std::string query_;
    std::string saved_;
    std::vector<std::string> lines_;
    bool busy_ = false;
    bool userChoosing_ = false;  // a key or click of the user reached the list
    bool frontTaken_ = false;    // another window (a box) took the front during the search
    wxWeakRef<wxWindow> openedFrom_;  // the top-level window of the edit it was opened for
    wxRect place_;
    CEdictDictionary edict_;
    CKanjidicDictionary kanjidic_;
};

// The popup, made on first use; ReleaseCandidateDialog destroys it.
CSelectCandidateDialog* GetCandidateDialog();
void ReleaseCandidateDialog();

// The popup as the Japanese text input opens it (installed by the shell).
class CCandidatePopupService : public ICandidatePopup {
public:
    int Open(CTextInput& owner, const std::string& query, int screenX, int screenY) override;
    void Forget(CTextInput& owner) override;
    bool IsOpenFor(const CTextInput& owner) const override;
};
