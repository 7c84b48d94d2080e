#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/wizard.h>

#include "editing/ListImport.h"
#include "platform/Clipboard.h"
#include "widgets/ModalRun.h"
#include "platform/FontSpec.h"

class CDocumentData;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;
class CStrategyEdit;
class CPreviewTable;
class CHoverTipDlg;
class wxTimer;
class CImportWizard;

// What the wizard needs of the program: the active document, a new document
// (File New), the changed notice to the active document's window, and the
// main window brought to the front.
class IImportWizardHost {
public:
    virtual ~IImportWizardHost() = default;
    virtual CDocumentData* ActiveDocument() = 0;
    // Makes a new document the active one; null when none was made.
    virtual CDocumentData* NewDocument() = 0;
    virtual void DocumentChanged() = 0;
    virtual void BringProgramForward() = 0;
};

// Page 1: the source text, typed, opened from a file or pasted from the
// clipboard, and the language it is written in. The text is kept as bytes in
// the code page of the chosen language's font; changing the language shows
// the same bytes in the new code page. Known characters (a UTF-8 file, the
// clipboard) are put into the new code page instead, until the user types.
class CImportWizardSourcePage : public wxWizardPageSimple {
public:
    static constexpr int kLanguageBox = 6104, kOpenFile = 6090, kWordDepot = 6092, kPasteHtml = 6097,
                         kSourceEdit = 6086, kPasteText = 6089, kTimerId = 102, kTimerPeriod = 500;

    CImportWizardSourcePage(CImportWizard* wizard);

    std::string GetSourceLanguage() const;
    int GetSourceCodePage() const;
    const FontSpec& GetSourceFont() const;
    // The source text: bytes in the code page of the language's font. A large
    // text is handed out as the page keeps it, not copied (Next tokenises it).
    const std::string& GetText() const;
    // Bytes of unknown code page: a change of language shows them anew.
    void SetText(std::string bytes);
    // Characters (a UTF-8 file, the clipboard): a change of language puts
    // them into the new language's code page.
    void SetCharacters(std::string utf8);
    // The characters of the text when they are known (UTF-8), else nullopt.
    const std::optional<std::string>& GetCharacters() const { return utf8_; }
    // The first known character that the chosen language's code page cannot
    // hold (the text shows '?' for it); "" when there is none.
    std::string FirstCharacterLost() const;
    // After the user brought characters into the text or chose a language:
    // a box names the first character the language cannot hold.
    void TellCharactersLost();
    void SelectLanguage(int index);

    // The clipboard's text (its HTML when it has some) as the source text,
    // and for PasteHtmlColumns the rows of its tables; then runs once it
    // came (at once from this program). A paste while an earlier one waits
    // for the clipboard's owner does nothing.
    void PasteClipboardText(std::function<void()> then = {});
    void PasteHtmlColumns(std::function<void()> then = {});
    void OpenTextFile();
    void OpenWordListPage();
    // The page becomes active: with the collection option set, the clipboard
    // is emptied and polled every 500 ms.
    void OnActivated();
    void OnTimerTick();
    // The poll's text pasted: a new table goes to the preview.
    void CollectPasted();
    bool IsCollecting() const { return timer_.IsRunning(); }

    CStrategyEdit* GetEdit() const { return edit_; }
    wxChoice* GetLanguageBox() const { return languages_; }
    // The line that says only the start of a large text is shown (hidden
    // otherwise).
    wxStaticText* GetStartOnlyNote() const { return startOnly_; }
    // Whether the field shows only the start of the text (read-only).
    bool ShowsStartOnly() const { return whole_.has_value(); }

private:
    void ShowBytes(std::string bytes);
    // Puts the known characters into the language's code page and shows them.
    void ShowCharacters();
    // Shows the start of whole_ in the field, read-only, with its note.
    void ShowStart();
    // Back to the whole text in the field, which can be edited again.
    void LeaveStartOnly();
    CImportWizard* wizard_;
    wxChoice* languages_;
    CStrategyEdit* edit_;
    wxStaticText* startOnly_;
    // A text too large for the field: the field shows its start.
    std::optional<std::string> whole_;
    mutable std::string fieldText_;  // the field's text as GetText last read it
    std::vector<std::string> names_;  // the languages, held in the ANSI code page
    std::vector<std::shared_ptr<FontSpec>> fonts_;
    std::optional<std::string> utf8_;  // the characters, when known
    // The code page known to hold every one of them, when one is.
    std::optional<int> heldBy_;
    bool setting_ = false;             // the page itself changes the text
    wxTimer timer_;
    listimport::CBatchCollector collector_;
    ClipboardReader pasteRead_;  // the read a paste or a poll waits for
};

// Page 2: how the text splits into tokens and which token feeds which
// attribute, with its name and language.
class CImportWizardAttributesPage : public wxWizardPageSimple {
public:
    // The pictures beside the two group titles.
    static constexpr int kTokensPicture = 6034, kMappingPicture = 6035;

    CImportWizardAttributesPage(CImportWizard* wizard);

    // The first showing sets the defaults (from the source language).
    void OnActivated();
    // The check before the page is left: false (after the warning) when the
    // mapping is refused.
    bool CanLeave();

    listimport::CImportMapping& Mapping() { return mapping_; }
    const std::vector<std::string>& Languages() const { return languageNames_; }
    const FontSpec& LanguageFont(int index) const;
    // The language of mapping row i as the document records it ("" for none).
    std::string MappingLanguage(int i) const;

    // Controls of token row r (0..7) and mapping row i (0..3).
    wxToggleButton* TokenButton(int r) const { return tokenRows_[size_t(r)].button; }
    wxRadioButton* TabRadio(int r) const { return tokenRows_[size_t(r)].tab; }
    wxRadioButton* LinefeedRadio(int r) const { return tokenRows_[size_t(r)].linefeed; }
    wxRadioButton* OtherRadio(int r) const { return tokenRows_[size_t(r)].other; }
    wxTextCtrl* OtherEdit(int r) const { return tokenRows_[size_t(r)].otherEdit; }
    wxCheckBox* RepeatBox(int r) const { return tokenRows_[size_t(r)].repeat; }
    wxChoice* TokenBox(int i) const { return mappingRows_[size_t(i)].token; }
    wxTextCtrl* NameEdit(int i) const { return mappingRows_[size_t(i)].name; }
    wxChoice* LanguageBox(int i) const { return mappingRows_[size_t(i)].language; }

    // Reads the controls into the mapping.
    void ReadControls();

private:
    struct TokenControls {
        wxToggleButton* button = nullptr;
        wxRadioButton *tab = nullptr, *linefeed = nullptr, *other = nullptr;
        wxTextCtrl* otherEdit = nullptr;
        wxCheckBox* repeat = nullptr;
    };
    struct MappingControls {
        wxChoice* token = nullptr;
        wxTextCtrl* name = nullptr;
        wxChoice* language = nullptr;
    };
    void ShowMapping();
    CImportWizard* wizard_;
    bool initialised_ = false;
    listimport::CImportMapping mapping_;
    std::vector<std::string> languageNames_;
    std::vector<std::shared_ptr<FontSpec>> fonts_;
    std::array<TokenControls, listimport::kMaxTokens> tokenRows_;
    std::array<MappingControls, listimport::kAttributes> mappingRows_;
};

// Page 3: the preview of the records as they will be imported, the target
// and the lesson name; "Import and Restart" imports and goes back to page 1.
class CImportWizardPreviewPage : public wxWizardPageSimple {
public:
    static constexpr int kGrid = 6046, kNewDocumentRadio = 6109, kNewLessonRadio = 6110, kSelectedLessonRadio = 6117,
                         kLessonName = 6111, kImportAndRestart = 6115, kCollectNext = 6116;

    CImportWizardPreviewPage(CImportWizard* wizard);
    ~CImportWizardPreviewPage() override;

    // Every visit rebuilds the columns and rows from the source and mapping.
    void OnActivated();
    void UpdateTarget(bool adjust);
    void SetTarget(int target);
    void Tokenize();
    // Adds the previewed rows to the target; false when no document could be
    // made for them (nothing changed then).
    bool ImportEntries();
    void ImportAndRestart();

    bool IsCollectNext() const;
    const listimport::PreviewRows& Rows() const { return rows_; }
    int GetColumnCount() const { return columns_; }
    const listimport::TargetState& Target() const { return target_; }
    wxGrid* GetGrid() const { return grid_; }
    wxTextCtrl* GetLessonNameEdit() const { return name_; }
    wxCheckBox* GetCollectBox() const { return collect_; }
    wxRadioButton* TargetRadio(int target) const;
    // The entry details tip over the preview rows, and showing it for the
    // row under a point of the grid's cell area (as the pointer resting
    // there does); false when it stays hidden.
    CHoverTipDlg* GetTip() const { return tip_; }
    bool ShowTipAt(const wxPoint& cellAreaPoint);

private:
    // The control Tab goes to from the grid.
    wxWindow* ControlAfterGrid() const;
    void SetupColumns();
    void ShowTarget();
    CImportWizard* wizard_;
    wxGrid* grid_;
    CPreviewTable* table_;
    wxRadioButton *newDocument_, *newLesson_, *selectedLesson_;
    wxTextCtrl* name_;
    wxCheckBox* collect_;
    listimport::TargetState target_;
    listimport::PreviewRows rows_;
    int columns_ = 0;
    std::array<int, listimport::kAttributes> columnCodePages_{};
    CHoverTipDlg* tip_ = nullptr;
    wxTimer* tipTimer_ = nullptr;
};

// The List Import Wizard: three pages over a source text, ending in new
// entries of a new document, a new lesson or the selected lesson.
class CImportWizard : public wxWizard {
public:
    CImportWizard(wxWindow* parent, IImportWizardHost& host);

    // Runs the wizard modally from its first page. The tool windows stay
    // usable meanwhile (a tool key in the source text shows one).
    bool Run();
    int ShowModal() override;
    void EndModal(int retCode) override;
    bool IsModal() const override { return modalRun_.IsRunning(); }
    // Switches to a page (0 source, 1 attributes, 2 preview) as the buttons
    // and the collection do.
    void GoToPage(int index);
    int GetCurrentPageIndex() const;

    IImportWizardHost& Host() { return host_; }
    CImportWizardSourcePage* SourcePage() const { return source_; }
    CImportWizardAttributesPage* AttributesPage() const { return attributes_; }
    CImportWizardPreviewPage* PreviewPage() const { return preview_; }

    // Page captions.
    static const char* const kCaption;

protected:
    // Laid out for its first page, the wizard opens centred on the window
    // that opened it.
    void DoWizardLayout() override;
    // The buttons take the focus in their order on the screen: Help, Back,
    // Next (or Finish), Cancel.
    void DoCreateControls() override;

private:
    void OnPageChanging(wxWizardEvent& event);
    void OnPageChanged(wxWizardEvent& event);
    void ActivatePage(wxWizardPage* page);
    IImportWizardHost& host_;
    CModalRun modalRun_;
    CImportWizardSourcePage* source_;
    CImportWizardAttributesPage* attributes_;
    CImportWizardPreviewPage* preview_;
};

// The command "List Import &Wizard...": runs the wizard without parent.
void RunImportWizard(IImportWizardHost& host);
