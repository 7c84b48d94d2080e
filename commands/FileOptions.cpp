/*
 * Holds the state behind the file-options sheet's pages and moves it between a document and those
 * pages. COptionsPropSheet::LoadFromDocument copies names, language labels, flags, test and learn
 * orders and text sizes, the match size and a copy of the skills into the pages. StoreToDocument
 * writes them back, then refreshes the document. The test and learn pages reach the sheet's skill
 * list and the General page's names through SetSheet. The General page checks each attribute's
 * language label against the language tools and warns about undefined languages or encoding
 * mismatches.
 */
#include "commands/FileOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "model/DocumentData.h"
#include "commands/SelectionMenu.h"
#include "persist/PostOpenChecks.h"
#include "platform/Services.h"

// ---- General page -------------------------------------------------------------------------

const char* const COptGeneralPage::kUndefinedWarning =
    "The highlighted Attribute Languages are not defined in your installation!";
const char* const COptGeneralPage::kScriptWarning = "The highlighted languages don't use the correct script!";

// Only the stored names change; the typed UTF-8 forms stay, so ShownName shows them only for names
// still equal to what they were stored as.
void COptGeneralPage::SetAttributeNames(const std::string n[4]) {
    for (int i = 0; i < 4; ++i) names[i] = n[i];
}

// An index outside 0..3 is ignored. The typed text and its stored form are recorded together so
// ShownName can tell whether the name was replaced since.
void COptGeneralPage::SetTypedName(int i, const std::string& utf8, const std::string& stored) {
    if (i < 0 || i >= 4) return;
    names[i] = stored;
    typed_[i] = utf8;
    typedAs_[i] = stored;
}

std::string COptGeneralPage::ShownName(int i) const {
    if (i < 0 || i >= 4) return std::string();
    // Example: after SetTypedName(1, …), a later SetAttributeNames that changes names[1] makes
    // this fall back to converting the stored name.
    if (!typed_[i].empty() && typedAs_[i] == names[i]) return typed_[i];
    return NameToUtf8(names[i]);
}

void COptGeneralPage::SetAttributeLanguageLabels(const std::string labels[4]) {
    for (int i = 0; i < 4; ++i) labels_[i] = labels[i];
}

// Answers the language label without its encoding part; an index outside 0..3 gives an empty
// string.
std::string COptGeneralPage::GetAttributeLanguage(int i) const {
    if (i < 0 || i > 3) return std::string();
    std::string name = labels_[i];
    CLanguageTools::StripEncodingLabel(name);
    return name;
}

// Labels defined under the given encoding check are skipped. In mode 1 the first failing label
// answers false silently. Otherwise only the first failing label gets a Yes/No box: "Encoding
// mismatch" when it is defined ignoring encoding, "Language mismatch" when not. With no failing
// label the answer is true.
bool COptGeneralPage::CheckLanguages(int mode, bool checkEncoding) const {
    auto tools = GetLanguageTools();
    for (int i = 0; i < 4; ++i) {
        if (tools->IsLanguageDefined(labels_[i], checkEncoding)) continue;
        if (mode == 1) return false;
        int answer;
        if (tools->IsLanguageDefined(labels_[i], false)) {
            answer = GetUi().MessageBox(
                "The fonts of the highlighted languages currently do not use\nthe encodings expected by the file (as "
                "shown in parenthesis).\n\nPress 'Yes' to return to the dialog to change the fonts, or\nPress 'No' to "
                "convert the text to match the current fonts.",
                "Encoding mismatch", ui::YesNo, ui::Information);
        } else {
            answer = GetUi().MessageBox(
                "The highlighted languages are not defined in your installation!\nSome attributes may not display "
                "correctly.\n\nDo you want to fix this problem now?",
                "Language mismatch", ui::YesNo, ui::Warning);
        }
        // Yes means returning to the dialog, so false; No goes on and gives true. Labels after the
        // first failing one are never asked about.
        return answer == ui::IdNo;
    }
    return true;
}

// True only when every label is defined ignoring encoding but at least one fails once encoding is
// checked, i.e. the only problem is the encoding.
bool COptGeneralPage::HasOnlyEncodingMismatch() const { return CheckLanguages(1, false) && !CheckLanguages(1, true); }

// The same encoding-checked test that CheckLanguages applies first.
bool COptGeneralPage::IsLabelHighlighted(int i) const {
    return i >= 0 && i < 4 && !GetLanguageTools()->IsLanguageDefined(labels_[i], true);
}

std::string COptGeneralPage::InitialWarningText() const {
    return HasOnlyEncodingMismatch() ? kScriptWarning : kUndefinedWarning;
}

// The name without its encoding label is edited by the chooseLanguage callback when set, else by
// the language tools. A cancel or an empty name leaves the label unchanged and answers false;
// otherwise the label is rebuilt from the name plus its charset's encoding label.
bool COptGeneralPage::PickLanguage(int index) {
    if (index < 0 || index > 3) return false;
    std::string name = labels_[index];
    CLanguageTools::StripEncodingLabel(name);
    bool chosen;
    if (chooseLanguage) {
        chosen = chooseLanguage(name);
    } else {
        chosen = GetLanguageTools()->EditLanguages(name, 0, nullptr);
    }
    if (!chosen || name.empty()) return false;
    std::string label = name;
    CLanguageTools::AppendEncodingLabel(label, GetLanguageTools()->GetLanguageCharset(name));
    labels_[index] = label;
    return true;
}

// Attribute 0's language leads through its charset to a code page; three groups of code pages give
// three bitmap ids, and any other gives 0.
int COptGeneralPage::FlagBitmapId() const {
    const std::string name = GetAttributeLanguage(0);
    const int codePage = CodePageOfCharset(GetLanguageTools()->GetLanguageCharset(name));
    switch (codePage) {
    case 932: return 6016;
    case 936:
    case 950: return 6015;
    case 949: return 6017;
    default: return 0;
    }
}

// Silent when every label passes with encoding checked; otherwise a single OK-only warning, whose
// text depends on whether the languages are defined ignoring encoding.
void COptGeneralPage::OnCancel() const {
    if (CheckLanguages(1, true)) return;
    if (CheckLanguages(1, false)) {
        GetUi().MessageBox(
            "The fonts of the highlighted languages currently do notuse the encodings expected by the file.\n\nSome "
            "attributes will not display correctly.\nYou can return to the file options anytime to fix this problem.",
            "Encoding mismatch", ui::OK, ui::Warning);
    } else {
        GetUi().MessageBox(
            "The highlighted languages are not defined in your installation!\nSome attributes may not display "
            "correctly.\n\nYou can return to the file options anytime to fix this problem.",
            "Language mismatch", ui::OK, ui::Warning);
    }
}

// ---- Test and Learn pages -------------------------------------------------------------------

const std::vector<std::string>& TextSizeChoices() {
    // A choice's index is the stored mode, so the order of these texts matters to SetTextSize and
    // GetTextSize.
    static const std::vector<std::string> c = {"fit whole text in control", "show 1 line in control",
                                               "show 2 lines in control", "show 3 lines in control",
                                               "defined attribute size"};
    return c;
}

const std::vector<std::string>& LocalStackSizeChoices() {
    static const std::vector<std::string> c = {"defined attribute size", "fit to listbox size"};
    return c;
}

const std::vector<std::string>& AppearanceChoices() {
    // "--" sits at index 0 for "not shown"; positions 1..4 are their own digits.
    static const std::vector<std::string> c = {"--", "1", "2", "3", "4"};
    return c;
}

namespace {
// The index of text among the choices (exact bytes), 0 when none matches.
int ChoiceIndex(const std::vector<std::string>& choices, const std::string& text) {
    // Text that matches no choice maps to 0, the first choice.
    for (size_t k = 0; k < choices.size(); ++k)
        if (choices[k] == text) return int(k);
    return 0;
}

}  // namespace

const char* const CAppearancePage::kUnnamedSkill = "<Unnamed Skill>";

void CAppearancePage::SetAppearanceOrder(int i, int position) {
    // Example: position 3 becomes "3"; 0 or 5 becomes "--".
    appearance[i] = position >= 1 && position <= 4 ? std::to_string(position) : std::string("--");
}

// atoi("--") is 0, so an unshown attribute reads back as 0.
int CAppearancePage::GetAppearanceOrder(int i) const { return std::atoi(appearance[i].c_str()); }

void CAppearancePage::SetTextSize(int i, int mode) {
    // A stored mode outside the choices shows the first choice.
    const auto& c = TextSizeChoices();
    // Example: mode 7 shows "fit whole text in control", which GetTextSize then reads back as 0.
    textSize[i] = c[mode >= 0 && mode < int(c.size()) ? size_t(mode) : 0];
}

int CAppearancePage::GetTextSize(int i) const { return ChoiceIndex(TextSizeChoices(), textSize[i]); }

// Null until SetSheet has been called; the skill operations then do nothing.
SkillList* CAppearancePage::Skills() const { return sheet_ ? &sheet_->GetSkills() : nullptr; }

void CAppearancePage::GetChosenOrder(int order[4]) const {
    for (int i = 0; i < 4; ++i) order[i] = GetAppearanceOrder(i);
}

// Only neighbouring pairs that are both non-zero are compared. Example: {1,0,2,3} is ascending,
// {2,1,0,0} is not, and {3,0,1,2} counts as ascending because 3 and 1 are never neighbours.
bool CAppearancePage::IsAttributeOrderAscending() const {
    int o[4];
    GetChosenOrder(o);
    for (int i = 0; i < 3; ++i)
        if (o[i] != 0 && o[i + 1] != 0 && o[i + 1] < o[i]) return false;
    return true;
}

void CAppearancePage::UpdateAttributeNames() {
    if (!sheet_) return;
    for (int i = 0; i < 4; ++i) {
        attributeNames[i] = sheet_->General().names[i];
        shownAttributeNames[i] = sheet_->General().ShownName(i);
    }
}

// The first skill in the sheet's list with the chosen order gives the text; no match or no sheet
// gives "<Unnamed Skill>".
std::string CAppearancePage::FindSkillName() const {
    int o[4];
    GetChosenOrder(o);
    if (SkillList* skills = Skills())
        for (const CSkill* s : *skills)
            if (s->MatchesOrder(o)) return s->GetDisplayText();
    return kUnnamedSkill;
}

int CAppearancePage::FindSkillInList(const int order[4]) const {
    for (size_t k = 0; k < skillItems.size(); ++k)
        if (skillItems[k].skill->MatchesOrder(order)) return int(k);
    return -1;
}

// Each skill in the sheet's list is relabelled in place with the stored names. A copy labelled
// with the shown names gives the displayed text, so every item keeps the skill, its stored-form
// text and its shown text.
void CAppearancePage::FillSkillList() {
    skillItems.clear();
    skillSelection = -1;
    if (SkillList* skills = Skills())
        for (CSkill* s : *skills) {
            if (sheet_)
                for (int i = 0; i < 4; ++i) s->SetLabel(i, sheet_->General().names[i]);
            // The shown text labels an unnamed skill by the names as the
            // General page shows them, never by their stored form.
            CSkill shown(*s);
            for (int i = 0; i < 4; ++i)
                shown.SetLabel(i, sheet_ ? sheet_->General().ShownName(i) : NameToUtf8(s->GetLabel(i)));
            if (!s->GetName().empty()) shown.SetName(NameToUtf8(s->GetName()));
            skillItems.push_back({s, s->GetDisplayText(), shown.GetDisplayText()});
        }
    // The skill of the chosen order is selected. Choosing by its display
    // text alone could pick another skill whose name merely begins with that
    // text and so replace the loaded order by a different one.
    int o[4];
    GetChosenOrder(o);
    // Selection goes by the order itself, not by text.
    const int found = FindSkillInList(o);
    if (found >= 0) {
        skillSelection = found;
        skillText = skillItems[size_t(found)].text;
        // Re-applies the found skill's order and place flag and updates placeEnabled.
        OnSkillSelected();
    } else {
        // skillItems was built from the same list, so a failed match here also gives the
        // unnamed-skill text.
        skillText = FindSkillName();
    }
}

// The shown text is used only while the combo text still equals the selected item's stored text;
// edited text is converted with NameToUtf8.
std::string CAppearancePage::ShownSkillText() const {
    if (skillSelection >= 0 && skillSelection < int(skillItems.size()) &&
        skillItems[size_t(skillSelection)].text == skillText)
        return skillItems[size_t(skillSelection)].shown;
    return NameToUtf8(skillText);
}

void CAppearancePage::OnSkillSelected() {
    if (skillSelection >= 0 && skillSelection < int(skillItems.size())) {
        skillText = skillItems[size_t(skillSelection)].text;
        ApplySkill(*skillItems[size_t(skillSelection)].skill);
        // The place choice only matters when the chosen order is not ascending.
        placeEnabled = !IsAttributeOrderAscending();
    } else {
        placeEnabled = false;
    }
}

void CAppearancePage::ApplySkill(const CSkill& skill) {
    for (int j = 0; j < 4; ++j) SetAppearanceOrder(j, skill.GetOrder(j));
    place_ = skill.GetSort() ? 1 : 0;
}

// After a manual order change, the selection follows whichever item matches, or -1.
void CAppearancePage::OnAppearanceChanged() {
    int o[4];
    GetChosenOrder(o);
    skillSelection = FindSkillInList(o);
    skillText = FindSkillName();
    placeEnabled = !IsAttributeOrderAscending();
}

// Nothing happens for the unnamed text or without a sheet. A skill with the chosen order is
// renamed in place; otherwise a new one is appended to the sheet's list, which ClearSkills
// deletes.
void CAppearancePage::StoreSkill() {
    const std::string name = skillText;
    if (name == kUnnamedSkill) return;
    SkillList* skills = Skills();
    if (!skills) return;
    int o[4];
    GetChosenOrder(o);
    const int found = FindSkillInList(o);
    CSkill* skill = nullptr;
    if (found >= 0) {
        skill = skillItems[size_t(found)].skill;
    } else {
        skill = new CSkill("", o[0], o[1], o[2], o[3], place_ != 0);
        skills->push_back(skill);
    }
    skill->SetSort(place_ != 0);
    skill->SetName(name);
}

void CAppearancePage::DeleteSkill() {
    SkillList* skills = Skills();
    if (!skills) return;
    int o[4];
    GetChosenOrder(o);
    // Every occurrence of the first matching skill's pointer leaves the list before it is deleted.
    auto it = std::find_if(skills->begin(), skills->end(), [&](const CSkill* s) { return s->MatchesOrder(o); });
    if (it == skills->end()) return;
    CSkill* doomed = *it;
    skills->erase(std::remove(skills->begin(), skills->end(), doomed), skills->end());
    delete doomed;
    // skillItems still pointed at the deleted skill, so it is rebuilt.
    FillSkillList();
}

void CAppearancePage::OnInit() {
    FillSkillList();
    placeEnabled = !IsAttributeOrderAscending();
    UpdateAttributeNames();
}

// Names first, so the skill labels follow edits made on the General page.
void CAppearancePage::OnSetActive() {
    UpdateAttributeNames();
    FillSkillList();
}

void COptLearndlgPage::SetLocalStackTextSize(int mode) {
    const auto& c = LocalStackSizeChoices();
    localStackTextSize = c[mode >= 0 && mode < int(c.size()) ? size_t(mode) : 0];
}

int COptLearndlgPage::GetLocalStackTextSize() const { return ChoiceIndex(LocalStackSizeChoices(), localStackTextSize); }

bool COptLearndlgPage::ExchangeLocalStackSize(const std::string& text) {
    // Accepts 1..100 only.
    return ExchangeRangedInteger(text, 1, 100, localStackSize_);
}

bool COptMatchdlgPage::ExchangeMatchListSize(const std::string& text) {
    return ExchangeRangedInteger(text, 1, 100, size_);
}

// ---- the sheet ----------------------------------------------------------------------------------

COptionsPropSheet::COptionsPropSheet() {
    // Linking the pages here lets Skills() and the General names work before any load.
    test_.SetSheet(this);
    learn_.SetSheet(this);
}

// The sheet owns the skill objects in skills_.
COptionsPropSheet::~COptionsPropSheet() { ClearSkills(); }

void COptionsPropSheet::ClearSkills() {
    for (CSkill* s : skills_) delete s;
    skills_.clear();
}

const char* COptionsPropSheet::PageTitle(int index) {
    static const char* const titles[5] = {"Entries", "ColorMode", "TestDialog", "LearnDialog", "MatchDialog"};
    // An index outside 0..4 gives an empty title.
    return index >= 0 && index < 5 ? titles[index] : "";
}

void COptionsPropSheet::LoadFromDocument(CDocumentData& doc, int mode) {
    mode_ = mode;
    colorMode_.SetColorModeSet(doc.GetColorModeSetConst());
    colorMode_.SetDocument(&doc, &doc.GetColorModeSet());

    std::string names[4], labels[4];
    for (int i = 0; i < 4; ++i) {
        names[i] = doc.GetAttributeName(i);
        labels[i] = doc.GetAttributeLanguageLabel(i);
    }
    general_.SetAttributeNames(names);
    general_.SetAttributeLanguageLabels(labels);
    general_.SetLeitner(doc.GetLeitnerSystem() != 0);
    // A zero random-order byte means the stacks are sorted.
    general_.SetSortedStacks(doc.GetCurrentColorModeConst().GetRandomOrder() == 0);

    for (int i = 0; i < 4; ++i) {
        test_.SetAppearanceOrder(i, doc.GetTestOrder(i));
        test_.SetTextSize(i, doc.GetTestAutoSize(i));
    }
    test_.SetPlaceFlag(doc.GetDisplayTestAttrSorted() != 0);
    test_.SetSheet(this);

    learn_.SetLocalStackSize(doc.GetLocalStackSize());
    learn_.SetLocalStackTextSize(doc.GetLocalStackAutoSize());
    for (int i = 0; i < 4; ++i) {
        learn_.SetAppearanceOrder(i, doc.GetLearnOrder(i));
        learn_.SetTextSize(i, doc.GetLearnAutoSize(i));
    }
    learn_.SetPlaceFlag(doc.GetDisplayLearnAttrSorted() != 0);
    learn_.SetSheet(this);

    match_.SetMatchListSize(doc.GetMatchListSize());

    // Earlier skills are deleted before copying, so a reload leaves none behind.
    ClearSkills();
    CopySkills(doc.GetSkills(), skills_);

    // Mode 1 makes the General page reduced.
    general_.SetReduced(mode == 1);
}

int COptionsPropSheet::StoreToDocument(CDocumentData& doc) {
    doc.SetColorModeSet(colorMode_.GetColorModeSet());
    doc.SetAttrNames(general_.names[0], general_.names[1], general_.names[2], general_.names[3]);
    // The stored character sets say how the card texts are encoded. They stay
    // until the conversion below changes them, so that a new language is
    // offered a conversion of the texts instead of silently relabelling them.
    for (int i = 0; i < 4; ++i) doc.SetAttributeLanguage(i, general_.GetAttributeLanguage(i));
    doc.CreateAttributeFonts();
    doc.SetLeitnerSystem(general_.GetLeitner() ? 1 : 0);
    // The random-order byte equal to the Sorted choice means the user changed it.
    if ((doc.GetCurrentColorModeConst().GetRandomOrder() != 0) == general_.IsSortedStacks())
        selmenu::ToggleSortedStacks(doc);
    // Runs only once the new languages and fonts are in place.
    CheckAttributeCharsets(doc);

    doc.SetLocalStackSize(learn_.GetLocalStackSize());
    doc.SetLocalStackAutoSize(learn_.GetLocalStackTextSize());
    for (int i = 0; i < 4; ++i) {
        doc.SetLearnOrder(i, learn_.GetAppearanceOrder(i));
        doc.SetLearnAutoSize(i, learn_.GetTextSize(i));
    }
    doc.SetDisplayLearnAttrSorted(learn_.GetPlaceFlag());

    doc.SetMatchListSize(match_.GetMatchListSize());

    for (int i = 0; i < 4; ++i) {
        doc.SetTestOrder(i, test_.GetAppearanceOrder(i));
        doc.SetTestAutoSize(i, test_.GetTextSize(i));
    }
    doc.SetDisplayTestAttrSorted(test_.GetPlaceFlag());

    doc.Refresh(true, true);
    doc.GetColorModeSet().ApplyToDocument(doc);
    doc.SetSkills(skills_);
    // Always answers 0.
    return 0;
}
