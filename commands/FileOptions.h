#pragma once
// The file options of a document as windowless objects: the sheet with its
// working copies of the document's options, and the rules of its General,
// Test, Learn and Match pages (the ColorMode page is in
// colormodes/ColorModeOptions.h).
// The sheet's windows (colormodes/gui) show these objects and pass the user's
// actions on to them; nothing reaches the document before StoreToDocument.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colormodes/ColorModeOptions.h"
#include "model/Skill.h"

class CDocumentData;
class COptionsPropSheet;

// ---- General page ("Entries") ---------------------------------------------------------

class COptGeneralPage {
public:
    static const char* const kUndefinedWarning;  // the resource text of 6107
    static const char* const kScriptWarning;     // its variant for encodings only

    void SetAttributeNames(const std::string names[4]);
    void SetAttributeLanguageLabels(const std::string labels[4]);
    void SetLeitner(bool leitner) { leitner_ = leitner ? 1 : 0; }
    void SetSortedStacks(bool sorted) { sorted_ = sorted ? 1 : 0; }
    void SetReduced(bool reduced) { reduced_ = reduced; }
    bool IsReduced() const { return reduced_; }

    // The four names as the page holds them (the edits write into them).
    std::string names[4];
    // The name edit i took utf8 as typed, stored as names[i] (in the ANSI
    // code page, which may lack some of its characters).
    void SetTypedName(int i, const std::string& utf8, const std::string& stored);
    // Name i as the other pages show it: as typed while names[i] holds what
    // was typed, else the stored name (UTF-8).
    std::string ShownName(int i) const;
    const std::string& GetLanguageLabel(int i) const { return labels_[size_t(i)]; }
    // The language of attribute i without its encoding label ("" outside 0..3).
    std::string GetAttributeLanguage(int i) const;
    bool GetLeitner() const { return leitner_ != 0; }
    bool IsSortedStacks() const { return sorted_ != 0; }

    // The language checks. mode 1 only tests; mode 0 asks the user at the
    // first failing attribute and returns true when the user chose to go on
    // (No). True when every attribute passes.
    bool CheckLanguages(int mode, bool checkEncoding) const;
    // Every language is defined, but some does not match its encoding label.
    bool HasOnlyEncodingMismatch() const;
    // The label of attribute i is drawn highlighted.
    bool IsLabelHighlighted(int i) const;
    // The warning sign and text show.
    bool IsWarningShown() const { return !CheckLanguages(1, true); }
    // The text of the warning as the page opens.
    std::string InitialWarningText() const;

    // "..." of attribute index: the language choice with the attribute's
    // language preselected; on OK the label takes the chosen language with its
    // encoding in this installation. True when a language was chosen.
    bool PickLanguage(int index);
    // The language choice (default: the language tools' choice without
    // applying it). name in: preselection; out: the choice.
    std::function<bool(std::string& name)> chooseLanguage;

    // The flag bitmap of attribute 1's language: 6016 Japanese (932), 6015
    // Chinese (936, 950), 6017 Korean (949); 0 for none.
    int FlagBitmapId() const;

    // Leaving the page: false keeps the user on it.
    bool OnKillActive() const { return CheckLanguages(0, true); }
    // Cancel of the sheet: one notice about remaining mismatches.
    void OnCancel() const;

private:
    std::string typed_[4], typedAs_[4];
    std::string labels_[4];
    bool reduced_ = false;
    int leitner_ = 0;
    int sorted_ = 1;
};

// ---- Test and Learn pages: appearance orders, text sizes and skills ----------------------

// The text-size choices of an attribute pane (mode 0..4).
const std::vector<std::string>& TextSizeChoices();
// The local stack's text-size choices (mode 0..1).
const std::vector<std::string>& LocalStackSizeChoices();
// The appearance choices in list order: "--", "1" .. "4" (index = position).
const std::vector<std::string>& AppearanceChoices();

class CAppearancePage {
public:
    static const char* const kUnnamedSkill;  // "<Unnamed Skill>"

    virtual ~CAppearancePage() = default;

    void SetAppearanceOrder(int i, int position);
    int GetAppearanceOrder(int i) const;
    void SetTextSize(int i, int mode);
    int GetTextSize(int i) const;
    void SetPlaceFlag(bool place) { place_ = place ? 1 : 0; }
    bool GetPlaceFlag() const { return place_ != 0; }
    void SetSheet(COptionsPropSheet* sheet) { sheet_ = sheet; }

    // The texts the page's choices show (the windows write the user's choice
    // back into them before every operation).
    std::string appearance[4];
    std::string textSize[4];
    int place_ = 0;

    // The skills list: items (skills of the sheet's working list, with their
    // display texts as stored and as shown), the selected item (-1: none) and
    // the edit field's text (as stored).
    struct SkillItem {
        CSkill* skill;
        std::string text;
        // An unnamed skill by the General page's names as shown (UTF-8):
        // a name the code page of names cannot hold shows as typed, and a
        // skill named from this text is refused as a typed one is.
        std::string shown;
    };
    std::vector<SkillItem> skillItems;
    int skillSelection = -1;
    std::string skillText;
    // The edit field's text as shown (UTF-8): the selected item's shown text
    // while the field holds that item's text.
    std::string ShownSkillText() const;
    // The check box "Place Attributes in Appearance order" is enabled.
    bool placeEnabled = false;
    // The read-only name edits: the General page's names, stored and as
    // shown (UTF-8).
    std::string attributeNames[4];
    std::string shownAttributeNames[4];

    // The four appearance positions chosen.
    void GetChosenOrder(int order[4]) const;
    // Placing the shown attributes in appearance order would change nothing.
    bool IsAttributeOrderAscending() const;
    void UpdateAttributeNames();
    // Display text of the first working skill with the chosen order, else
    // "<Unnamed Skill>".
    std::string FindSkillName() const;
    // First item of the list whose skill has this order; -1 when none.
    int FindSkillInList(const int order[4]) const;
    void FillSkillList();
    void OnSkillSelected();
    void ApplySkill(const CSkill& skill);
    void OnAppearanceChanged();
    // The user names the chosen order with the edit field's text.
    void StoreSkill();
    void DeleteSkill();

    // Page activation and leaving.
    void OnInit();
    void OnSetActive();
    void OnKillActive() { StoreSkill(); }

protected:
    COptionsPropSheet* sheet_ = nullptr;

private:
    SkillList* Skills() const;
};

class COptTestdlgPage : public CAppearancePage {};

class COptLearndlgPage : public CAppearancePage {
public:
    void SetLocalStackSize(int n) { localStackSize_ = n; }
    int GetLocalStackSize() const { return localStackSize_; }
    void SetLocalStackTextSize(int mode);
    int GetLocalStackTextSize() const;
    // The size edit's text, exchanged as an integer 1..100 (message on a bad
    // text); false keeps the user on the page.
    bool ExchangeLocalStackSize(const std::string& text);

    std::string localStackTextSize;

private:
    int localStackSize_ = 10;
};

// ---- Match page ---------------------------------------------------------------------------------

class COptMatchdlgPage {
public:
    void SetMatchListSize(int n) { size_ = n; }
    int GetMatchListSize() const { return size_; }
    // The edit's text as an integer 1..100; false (with the message) keeps
    // the user on the page.
    bool ExchangeMatchListSize(const std::string& text);

private:
    int size_ = 10;
};

// ---- the sheet ---------------------------------------------------------------------------------

class COptionsPropSheet {
public:
    COptionsPropSheet();
    ~COptionsPropSheet();
    COptionsPropSheet(const COptionsPropSheet&) = delete;
    COptionsPropSheet& operator=(const COptionsPropSheet&) = delete;

    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& GetTitle() const { return title_; }

    // Fills the pages and the working skills from the document; mode 1
    // reduces the sheet to the General page.
    void LoadFromDocument(CDocumentData& doc, int mode);
    // Writes every page back into the document (pages the user never opened
    // give back what they were given). Returns 0.
    int StoreToDocument(CDocumentData& doc);

    int GetMode() const { return mode_; }
    // Page index 0 General, 1 ColorMode, 2 Test, 3 Learn, 4 Match; mode 1
    // keeps only the General page.
    bool HasPage(int index) const { return index == 0 || (mode_ != 1 && index > 0 && index < 5); }
    static const char* PageTitle(int index);

    COptGeneralPage& General() { return general_; }
    COptRepAdvPage& ColorMode() { return colorMode_; }
    COptTestdlgPage& Test() { return test_; }
    COptLearndlgPage& Learn() { return learn_; }
    COptMatchdlgPage& Match() { return match_; }
    SkillList& GetSkills() { return skills_; }

private:
    void ClearSkills();

    COptGeneralPage general_;
    COptLearndlgPage learn_;
    COptTestdlgPage test_;
    COptRepAdvPage colorMode_;
    COptMatchdlgPage match_;
    SkillList skills_;
    std::string title_;
    int mode_ = 0;
};
