#pragma once
#include <functional>
#include <memory>
#include <string>

#include <wx/panel.h>
#include <wx/propdlg.h>

#include "commands/FileOptions.h"

class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

// One page of the file options: shows its windowless page object and passes
// the user's actions on to it. Push shows the object's values, Pull takes the
// controls' values back into it.
class COptionsPageWnd : public wxPanel {
public:
    explicit COptionsPageWnd(wxWindow* parent) : wxPanel(parent) {}
    virtual void Push() = 0;
    virtual void Pull() = 0;
    // The page becomes the current one.
    virtual void OnSetActive() {}
    // The user leaves the page (another tab or OK); false keeps him on it.
    virtual bool OnKillActive() { return true; }
    virtual void OnCancel() {}
    // A typed name the ANSI code page cannot hold: the field that holds it
    // and the box text that refuses it; nullptr when every name can be held.
    virtual wxWindow* RefusedName(std::string& /*text*/) const { return nullptr; }
    // The page was shown at least once.
    bool WasShown() const { return shown_; }
    void MarkShown() { shown_ = true; }

private:
    bool shown_ = false;
};

// "Entries": attribute names and languages, learning rule, sorted or random.
class COptGeneralPageWnd : public COptionsPageWnd {
public:
    enum {
        IdName0 = 1000, IdPick0 = 1014, IdLabel0 = 1058, IdClassic = 1080, IdLeitner = 1081, IdFlag = 6102,
        IdWarningPicture = 6106, IdWarningText = 6107, IdSorted = 6119, IdRandom = 6120
    };
    COptGeneralPageWnd(wxWindow* parent, COptGeneralPage& page);
    void Push() override;
    void Pull() override;
    bool OnKillActive() override;
    void OnCancel() override;
    wxWindow* RefusedName(std::string& text) const override;
    void PickLanguage(int index);

private:
    void UpdateHighlight();
    void UpdateLanguageFlag();
    COptGeneralPage& page_;
    wxTextCtrl* names_[4] = {};
    wxStaticText* labels_[4] = {};
    wxPanel* labelBacks_[4] = {};
    wxStaticBitmap* flag_ = nullptr;
    wxStaticBitmap* warningPicture_ = nullptr;
    wxStaticText* warningText_ = nullptr;
    wxRadioButton* radios_[4] = {};  // classic, Leitner, sorted, random
    wxStaticLine* lines_[2] = {};
};

// "ColorMode": the colour modes of the working set, with a preview.
class COptRepAdvPageWnd : public COptionsPageWnd {
public:
    enum {
        IdScaleStartColor = 1060, IdScaleEndColor = 1061, IdPreview = 1062, IdHighlightColor = 1063,
        IdThreshold = 1064, IdAdvanced = 1065, IdUnit = 1088, IdUsage = 1090, IdModes = 6000, IdDescription = 6021,
        IdHighlight = 6026, IdDetails = 6028, IdUntestedOnTop = 6095, IdSetForAll = 6096
    };
    COptRepAdvPageWnd(wxWindow* parent, COptRepAdvPage& page);
    ~COptRepAdvPageWnd() override;
    void Push() override;
    void Pull() override {}
    // The colour dialog (tests replace it): in black, out the choice; false
    // for Cancel.
    std::function<bool(wxWindow* parent, unsigned long& rgb)> chooseColour;
    // The detail dialogs (tests replace them).
    std::unique_ptr<IColorModeDetailsRunner> detailsRunner;

private:
    void ChooseBandColour(int band);
    // The mode's description between the colour buttons, wrapped to the room
    // there.
    void WrapDescription();
    COptRepAdvPage& page_;
    wxChoice* modes_ = nullptr;
    wxWindow* preview_ = nullptr;
    wxStaticText* usage_ = nullptr;
    wxStaticText* description_ = nullptr;
    wxStaticText* unit_ = nullptr;
    wxStaticText* details_ = nullptr;
    wxTextCtrl* threshold_ = nullptr;
    wxCheckBox* highlight_ = nullptr;
    wxCheckBox* untestedOnTop_ = nullptr;
    wxButton* highlightColour_ = nullptr;
    wxButton* setForAll_ = nullptr;
    wxButton* advanced_ = nullptr;
    bool typingThreshold_ = false;  // Push runs for the threshold's own typing
};

// "TestDialog" and "LearnDialog": appearance orders, text sizes and skills.
class CAppearancePageWnd : public COptionsPageWnd {
public:
    enum { IdName0 = 1000, IdAppearance0 = 1015, IdPlace = 6093, IdSkills = 6094, IdDelete = 6106, IdPageIcon = 6026 };
    CAppearancePageWnd(wxWindow* parent, CAppearancePage& page, int firstSizeId);
    void Push() override;
    void Pull() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    wxWindow* RefusedName(std::string& text) const override;

protected:
    // Adds the Learn page's local-stack rows below the attributes.
    virtual void AddExtraRows(wxSizer* sizer) {}
    // The data exchange of those rows when the skills combo loses the focus
    // or the check box is clicked; false when a value was refused.
    virtual bool ExchangeExtra() { return true; }
    void Build();

private:
    void OnAppearanceChoice();
    void OnSkillChoice();
    void OnSkillLeft();
    // Stores the skill text for the chosen order unless it is held as typed.
    void StoreSkill();
    // The skill field's text; kept as typed when the code page cannot hold it.
    wxString NoteTypedSkill();
    CAppearancePage& page_;
    int firstSizeId_;
    wxTextCtrl* names_[4] = {};
    wxChoice* sizes_[4] = {};
    wxChoice* appearance_[4] = {};
    wxCheckBox* place_ = nullptr;
    wxComboBox* skills_ = nullptr;
    // A skill text the code page of names cannot hold, as typed: it stays in
    // the field through every exchange and is never stored, so that OK
    // refuses it; empty while the field's text can be held.
    wxString typedSkill_;
};

class COptTestdlgPageWnd : public CAppearancePageWnd {
public:
    enum { IdSize0 = 1019 };
    COptTestdlgPageWnd(wxWindow* parent, COptTestdlgPage& page);
};

class COptLearndlgPageWnd : public CAppearancePageWnd {
public:
    enum { IdSize0 = 1076, IdLocalStackTextSize = 1023, IdLocalStackSize = 1053 };
    COptLearndlgPageWnd(wxWindow* parent, COptLearndlgPage& page);
    void Push() override;
    void Pull() override;
    bool OnKillActive() override;

protected:
    bool ExchangeExtra() override;

protected:
    void AddExtraRows(wxSizer* sizer) override;

private:
    COptLearndlgPage& learn_;
    wxChoice* localTextSize_ = nullptr;
    wxTextCtrl* localSize_ = nullptr;
    bool sizeTyped_ = false;  // the user typed into the size edit
};

// "MatchDialog": the match list size.
class COptMatchdlgPageWnd : public COptionsPageWnd {
public:
    enum { IdSize = 1099 };
    COptMatchdlgPageWnd(wxWindow* parent, COptMatchdlgPage& page);
    void Push() override;
    void Pull() override {}
    bool OnKillActive() override;

private:
    COptMatchdlgPage& page_;
    wxTextCtrl* size_ = nullptr;
};

// The modal sheet over a loaded COptionsPropSheet: the pages it keeps (all
// five, or only "Entries" in mode 1), OK and Cancel. OK asks the current
// page to let the user go and takes every shown page's values back; nothing
// reaches a document here.
class COptionsSheetDlg : public wxPropertySheetDialog {
public:
    COptionsSheetDlg(wxWindow* parent, COptionsPropSheet& sheet, int startPage);
    // The page window of a sheet index (null when the sheet lacks it).
    COptionsPageWnd* Page(int index) const;
    // The sheet index of the current page.
    int CurrentIndex() const;
    bool SelectIndex(int index);
    // OK and Cancel as the buttons do them.
    bool TryOk();
    void DoCancel();

private:
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    COptionsPropSheet& sheet_;
    COptionsPageWnd* pages_[5] = {};
    int indexOfPage_[5] = {-1, -1, -1, -1, -1};  // notebook position -> sheet index
};

// The sheet the document commands, the training windows and the post-open
// checks open: installs the sheet factory of the commands and the load-time
// verification of attribute names and languages. onStored runs after every
// store into a document (the changed notice of the shell).
void InstallFileOptionsWindows(std::function<void()> onStored);
// The reduced sheet that verifies attribute names and languages after an
// open; the shell installs it as the IAttributeVerifier service.
class IAttributeVerifier;
std::unique_ptr<IAttributeVerifier> MakeAttributeVerifierSheet();
void RemoveFileOptionsWindows();
