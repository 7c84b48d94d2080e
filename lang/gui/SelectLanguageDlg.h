#pragma once
#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "lang/LanguageTools.h"
#include "lang/gui/LanguageField.h"
#include "lang/SelectLanguageModel.h"

class wxListBox;
class wxStaticText;
class wxButton;
class wxCheckBox;

// The "Select Language" dialog: lists the installation's languages, shows the
// selected one's font, script, keyboard layout and a sample, lets the user add,
// remove, give fonts, refine the script (Advanced...) and reset the list, and
// writes every record anew on OK.
class CSelectLanguageDlg : public wxDialog {
public:
    enum {
        IdList = 10070, IdAdd = 10071, IdRemove = 10072, IdSelectFont = 10073, IdFontText = 10074,
        IdSample = 10075, IdDownload = 10076, IdAdvanced = 10077, IdAssign = 10078,
        IdKeyboardText = 10079, IdKeyboardLabel = 10080, IdLine = 10081, IdResetKeyboard = 10082,
        IdResetLanguages = 10083, IdUnicode = 10085, IdScriptText = 10086
    };

    explicit CSelectLanguageDlg(wxWindow* parent);
    ~CSelectLanguageDlg() override;

    void SetRequestedLanguage(const std::string& name) { requested_ = name; }
    // Fills the list (showing the dialog does it; tests call it directly).
    void Init();
    // The chosen name after OK; empty otherwise.
    const std::string& GetSelectedName() const { return chosen_; }
    // The chosen language's record (the first one's when none was chosen).
    LanguageRecord GetSelectedLogFont() const;

    // The font dialog: in the current font, out the choice; false on Cancel.
    // Tests replace it.
    std::function<bool(FontSpec& font)> chooseFont;
    // The one-line input of "Add": caption, text in/out as the window shows
    // it (UTF-8; the dialog holds names in the ANSI code page); false on
    // Cancel.
    std::function<bool(const std::string& caption, std::string& text)> askName;
    // The advanced dialog: font in/out for the language; false on Cancel.
    std::function<bool(FontSpec& font, const std::string& name, int ansiCharset)> runAdvanced;

    // The commands (the buttons call these; tests too).
    std::string SelectionName() const;
    bool SelectName(const std::string& name);
    void OnSelectionChange();
    void DoAdd();
    void DoRemove();
    bool DoSelectFont();
    void DoAdvanced();
    void DoAssignKeyboard();
    void DoResetKeyboard();
    void DoResetLanguages();
    bool DoOk();

    CSelectLanguageModel& Model() { return model_; }
    wxListBox* List() const { return list_; }
    wxString FontLabel() const;
    wxString ScriptLabel() const;
    wxString KeyboardLabel() const;
    wxString SampleLabel() const;

private:
    void FillList();
    void AskMismatch();

    LanguageToolsRef tools_;
    CSelectLanguageModel model_;
    std::string requested_, chosen_;
    bool filled_ = false;
    wxListBox* list_ = nullptr;
    wxStaticText* fontText_ = nullptr;
    wxStaticText* scriptText_ = nullptr;
    class CStrategyStatic* keyboardText_ = nullptr;
    class CStrategyStatic* sample_ = nullptr;
    wxCheckBox* unicode_ = nullptr;
};

// The Select Language dialog as the language tools' chooser.
// The language dialog as the language tools' chooser. The shell gives it the
// dialog that asks for a new language's name (its text-input dialog); without
// one the language dialog asks with a plain text-entry box.
class CSelectLanguageChooser : public ILanguageChooser {
public:
    using NameAsker = std::function<bool(wxWindow* parent, const std::string& caption, std::string& text)>;
    explicit CSelectLanguageChooser(NameAsker askName = {}) : askName_(std::move(askName)) {}
    bool Choose(FontSpec& font, std::string& name, void* parent) override;

private:
    NameAsker askName_;
};

// The advanced script settings of one language: Unicode or an 8-bit script,
// the script's code page (stored for the whole installation at once), the font
// restricted to the script, and a test area.
class CAdvancedScriptDlg : public wxDialog {
public:
    enum {
        IdUnicode = 10085, IdSelectFont = 10089, IdScriptList = 10090, IdCodePageList = 10091,
        IdScriptOnly = 10092, IdCharsetText = 10093, IdCodePageText = 10094, IdTestArea = 10095,
        IdReset = 10096, IdScriptGroup = 10098, IdCodePageGroup = 10099, IdCodePageNote = 10100,
        IdScriptNote = 10101
    };
    struct Row { int value; const char* text; };
    static const std::vector<Row>& ScriptRows();
    static const std::vector<Row>& CodePageRows();

    CAdvancedScriptDlg(wxWindow* parent, const FontSpec& font, const std::string& name, int ansiCharset);
    const FontSpec& GetLogFont() const { return font_; }

    std::function<bool(FontSpec& font)> chooseFont;

    void OnScriptChange();
    void OnCodePageChange();
    void DoReset();
    void DoSelectFont();
    void DoUnicode(bool unicode);
    int SelectedScript() const;
    int SelectedCodePage() const;  // -1 when none
    wxString TestAreaText() const;
    wxString CharsetLabel() const;
    wxString CodePageLabel() const;
    bool ScriptControlsEnabled() const;

private:
    void SelectScriptRow(int charset);
    // Shows a number (none when negative) and lays its row out again.
    void SetNumber(wxStaticText* label, int number);
    void EnableScriptControls();
    void RefreshTestArea();

    FontSpec font_;
    std::string name_;
    int ansiCharset_;
    bool predefined_;
    class wxChoice* scripts_ = nullptr;
    class wxChoice* codePages_ = nullptr;
    wxStaticText* charsetText_ = nullptr;
    wxStaticText* codePageText_ = nullptr;
    std::unique_ptr<ILanguageField> testArea_;
    wxCheckBox* unicode_ = nullptr;
    wxCheckBox* scriptOnly_ = nullptr;
};

// The font dialog used by both dialogs (sizes 6 to 16 points when limited).
bool RunFontDialog(wxWindow* parent, FontSpec& font, bool limitSize);
