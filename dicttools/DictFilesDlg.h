#pragma once
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "dict/DictFilesSetup.h"

class wxButton;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// "Dictionary files": the EDICT dictionaries (title, text file, index file,
// line count, language, active and use-index flags) and the KANJIDIC file.
// Edits a working copy (CDictFilesSetup) that OK writes to the settings.
class CDictFilesDlg : public wxDialog {
public:
    enum {
        kTextPathId = 1096, kKanjidicPathId = 1097, kTextBrowseId = 1098, kKanjidicBrowseId = 1099,
        kIndexPathId = 1100, kIndexBrowseId = 1101, kTitleId = 1104, kLanguageChangeId = 1105,
        kGenerateIndexId = 1106, kActiveId = 1108, kListId = 1154, kAddId = 1155, kRemoveId = 1156,
        kLinesId = 1157, kDownloadId = 1184, kLanguageId = 2004, kIndexId = 2015,
        kIndexLabelId = 2016
    };

    explicit CDictFilesDlg(wxWindow* parent);
    // The dictionary to select when the dialog opens (prefix, case ignored).
    void SetInitialSelection(const std::string& title) { initialTitle_ = title; }
    int ShowModal() override;
    // Reads the settings and fills the controls (ShowModal does it first).
    void Init();
    // Where a first use looks for data files (empty: the system's folder,
    // then the user's data folder).
    std::vector<std::string> proposalFolders;

    CDictFilesSetup& Setup() { return setup_; }
    // The buttons' actions (tests call them as the buttons do).
    void OnAdd();
    void OnRemove();
    void OnGenerateIndex();
    void OnOk();
    void OnBrowse(int buttonId);

private:
    void FillList();
    void ShowFields();
    void UpdateEnabling();
    void EnableIndexBox(bool enable);
    // A title typed into another record's title is refused when the field
    // is left: the message (once, however the field was left), and the
    // record and the field take the title it had before the edit again.
    bool CommitTitle();
    // A KANJIDIC path typed into its field is taken (stored and its kanji
    // read, when it names a KANJIDIC file) once the field is left or at OK,
    // never between two keys.
    void TakeTypedKanjidicPath();

    CDictFilesSetup setup_;
    std::string initialTitle_;
    bool filling_ = false;
    // The record whose title is being edited (-1: none) and its title before
    // the edit; whether the refusal of a taken title shows now.
    int titleEditOf_ = -1;
    std::string titleBefore_;
    bool refusingTitle_ = false;
    bool kanjidicTyped_ = false;
    wxListBox* list_;
    wxTextCtrl* title_;
    wxToggleButton* active_;
    wxTextCtrl* language_;
    wxTextCtrl* textPath_;
    wxTextCtrl* indexPath_;
    wxCheckBox* useIndex_;
    wxStaticText* indexLabel_;
    wxStaticText* lines_;
    wxTextCtrl* kanjidic_;
    wxButton* remove_;
    wxButton* generate_;
};

// Runs the dictionary files dialog modally (parent may be null).
bool RunDictFilesDialog(wxWindow* parent, const std::string& initialTitle);
// The first-use check of the kanji windows: asks once per run to complete a
// missing setup and runs the dialog on Yes; the parent (or the main window)
// is disabled while the question shows.
void CheckDictFilesSetupWindow(wxWindow* parent);
