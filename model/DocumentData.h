#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "colormodes/ColorMode.h"
#include "colormodes/ColorModeSet.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Skill.h"
#include "model/ViewInterfaces.h"
#include "platform/FontSpec.h"

class CStack;
class CDocumentData;

// A change of a few known entries (a verdict, its undo): the entries with
// their shown values under the six colour modes before the change, and the
// lessons they were in. Filled before the change, on the day of the change
// (inside one ScopedDayFreeze), and handed to
// CDocumentData::RefreshChangedEntries after it.
class CEntryChange {
public:
    // The entry as it is now, before the change. An entry that no owning
    // stack of the document lists makes the refresh a full one.
    void AddEntry(const CDocumentData& doc, const CEntry& entry);

private:
    friend class CDocumentData;
    struct Item {
        const CEntry* entry;
        int before[6];
    };
    std::vector<Item> entries_;
    std::vector<CLesson*> lessons_;
    int64_t day_ = 0;
    bool unknown_ = false;  // an entry of no stack of the document
};

using LessonList = std::vector<CLesson*>;

// Where the content came from (source kind).
namespace source {
constexpr int New = 0;
constexpr int Text = 1;
constexpr int Xml = 2;
// Plain XML whose root is not the document's own: saved under another name.
constexpr int ForeignXml = 3;
}  // namespace source

// The content of one open word-list document: lessons (five stacks each),
// the names, languages, character sets and fonts of the four attributes, the
// training options, the Leitner flag, the colour-mode set, the skills, the
// focused stack and the counter that numbers the entries.
//
// Every change to the content ends in SetModified (the document's modified
// flag and title) and Refresh (entry numbers, colour-mode ranges, lesson
// rows, legend); a change of a few known entries (a verdict) may end in
// RefreshChangedEntries instead. Attribute indexes are 0..3 everywhere.
class CDocumentData : public IColorModeDocument {
public:
    CDocumentData();
    ~CDocumentData() override;
    CDocumentData(const CDocumentData&) = delete;
    CDocumentData& operator=(const CDocumentData&) = delete;

    // ---- the framework document
    void SetDocument(IDocHost* host) { host_ = host; }
    IDocHost* GetDocument() const { return host_; }
    void SetModified(bool modified);
    bool IsModified() const { return host_ && host_->IsModified(); }
    std::string GetPathName() const;
    // The title; without extension, the title up to its first ".".
    std::string GetTitle(bool withExtension) const;

    // Called after a text-format load and before each save; nothing to do.
    void OnLoadOrSave() {}

    // ---- lessons
    LessonList& GetLessons() { return lessons_; }
    const LessonList& GetLessons() const { return lessons_; }
    // First lesson of that exact name (byte comparison); null when none.
    CLesson* FindLesson(const std::string& name) const;
    // Index of that lesson in the list; the list's size when none.
    size_t FindLessonPosition(const std::string& name) const;
    void GetLessonNames(std::vector<std::string>& names) const;
    void AddLesson(CLesson* lesson);
    // A lesson with an empty name and one empty owning stack per level 1..5,
    // appended at the end.
    CLesson* NewLesson();
    // Inserts before the first lesson whose name compares greater (bytes), so
    // lessons of equal name keep their reading order.
    void InsertLessonSorted(CLesson* lesson);
    // Takes every occurrence out of the list, then deletes it (null: nothing).
    void RemoveLesson(CLesson* lesson);
    // Counts the times entries left the document (a lesson removed, an entry
    // taken out of its stack for good): whoever keeps pointers to entries
    // needs to look for gone ones only when it changed.
    unsigned long GetEntryRemovals() const { return entryRemovals_; }
    void NoteEntriesRemoved() { ++entryRemovals_; }
    // base + " " + N with the smallest N from 1 that no lesson uses.
    std::string MakeUniqueLessonName(const std::string& base) const;
    bool IsFirstLesson(const CLesson* lesson) const;
    bool IsLastLesson(const CLesson* lesson) const;
    // With wholeLessonOnly, null unless exactly five stack buttons are
    // selected; then the first lesson whose stacks are all selected.
    CLesson* GetSelectedLesson(bool wholeLessonOnly) const;
    // Moves the lesson one place up / down, updates the views, marks modified.
    void MoveLessonUp(CLesson* lesson);
    void MoveLessonDown(CLesson* lesson);
    void ResortAllStacks();
    // Number of entries in all stacks of all lessons.
    int GetEntryCount() const override;

    // ---- attributes
    std::string GetAttributeName(int i) const { return attrNames_[i]; }
    void SetAttrNames(const std::string& a1, const std::string& a2, const std::string& a3, const std::string& a4);
    void SetAttributeName(int i, const std::string& name) { attrNames_[i] = name; }
    // Sets the four language names, remakes the fonts and labels the texts
    // with the languages' character sets: for a document whose texts are
    // made in these languages (a new document, an import into one). An open
    // document's texts keep their character set: SetAttributeLanguage and
    // CreateAttributeFonts, then the conversion offer.
    void SetAttrLanguages(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4);
    // Sets one language name without remaking the fonts (the readers).
    void SetAttributeLanguage(int i, const std::string& name) { attrLanguages_[i] = name; }
    const std::string* GetAttributeLanguages() const { return attrLanguages_; }
    std::string GetAttributeLanguage(int i) const { return attrLanguages_[i]; }
    std::string GetFirstAttributeLanguage() const { return attrLanguages_[0]; }
    // Language name + " (Unicode)" for a stored character set 100, else " (Ansi)".
    std::string GetAttributeLanguageLabel(int i) const;
    // The character set in which attribute i's texts are stored.
    int GetAttributeCharset(int i) const { return attrCharsets_[i]; }
    // The font's character set follows: windows show and take the texts in
    // the code page of the font they are given.
    void SetAttributeCharset(int i, int charset) {
        attrCharsets_[i] = charset;
        attrFonts_[i].charset = charset;
    }
    // The font description of attribute i's language (zero-filled when the
    // installation does not define it), with the stored character set of its
    // texts. Per document.
    const FontSpec* GetAttributeLogFont(int i) const;
    // Remakes the four fonts from the languages. The stored character sets
    // stay: they say how the texts are encoded, and only a conversion of the
    // texts (or LabelAttributeCharset) changes them. Each font carries its
    // attribute's stored character set, so that every window decodes the
    // texts in it whatever the language now is.
    void CreateAttributeFonts();
    // Attribute i's texts are taken to be in the character set of its
    // language (a new document, an attribute that had no language).
    void LabelAttributeCharset(int i);
    const FontSpec& GetAttributeFont(int i) const { return attrFonts_[i]; }
    void GetAttributeFonts(FontSpec out[4]) const;
    const FontSpec* GetAttributeFontArray() const { return attrFonts_; }

    // ---- options (plain accessors; no check, nothing marked modified)
    int GetTestOrder(int i) const { return testOrder_[i]; }
    void SetTestOrder(int i, int position) { testOrder_[i] = position; }
    int GetLearnOrder(int i) const { return learnOrder_[i]; }
    void SetLearnOrder(int i, int position) { learnOrder_[i] = position; }
    int GetTestAutoSize(int i) const { return testAutoSize_[i]; }
    void SetTestAutoSize(int i, int mode) { testAutoSize_[i] = mode; }
    int GetLearnAutoSize(int i) const { return learnAutoSize_[i]; }
    void SetLearnAutoSize(int i, int mode) { learnAutoSize_[i] = mode; }
    int GetLocalStackSize() const { return localStackSize_; }
    void SetLocalStackSize(int n) { localStackSize_ = n; }
    int GetLocalStackAutoSize() const { return localStackAutoSize_; }
    void SetLocalStackAutoSize(int mode) { localStackAutoSize_ = mode; }
    int GetMatchListSize() const { return matchListSize_; }
    void SetMatchListSize(int n) { matchListSize_ = n; }
    int GetLeitnerSystem() const { return leitner_; }
    void SetLeitnerSystem(int flag) { leitner_ = flag; }
    int GetDisplayTestAttrSorted() const { return displayTestSorted_; }
    void SetDisplayTestAttrSorted(bool b) { displayTestSorted_ = b ? 1 : 0; }
    int GetDisplayLearnAttrSorted() const { return displayLearnSorted_; }
    void SetDisplayLearnAttrSorted(bool b) { displayLearnSorted_ = b ? 1 : 0; }
    // 1 with the Leitner flag, else 3: the level of new and reset entries.
    int GetDefaultLevel() const { return leitner_ ? 1 : 3; }

    // ---- state of the readers and the post-open checks
    const std::string& GetFormatBanner() const { return formatBanner_; }
    void SetFormatBanner(const std::string& b) { formatBanner_ = b; }
    int GetSourceKind() const { return sourceKind_; }
    void SetSourceKind(int k) { sourceKind_ = k; }
    bool IsLanguagesCheckPending() const { return languagesCheckPending_; }
    void SetLanguagesCheckPending(bool b) { languagesCheckPending_ = b; }
    bool IsXmlCheckPending() const { return xmlCheckPending_; }
    void SetXmlCheckPending(bool b) { xmlCheckPending_ = b; }
    bool AreCharsetsCompared() const { return charsetsCompared_; }
    void SetCharsetsCompared(bool b) { charsetsCompared_ = b; }
    // The lesson and stack the XML reader is filling.
    CLesson* GetReaderLesson() const { return readerLesson_; }
    CStack* GetReaderStack() const { return readerStack_; }
    void SetReaderCursor(CLesson* lesson, CStack* stack) {
        readerLesson_ = lesson;
        readerStack_ = stack;
    }

    // ---- colour modes
    CColorModeSet& GetColorModeSet() { return colorModes_; }
    const CColorModeSet& GetColorModeSet() const { return colorModes_; }
    const CColorModeSet& GetColorModeSetConst() const { return colorModes_; }
    void SetColorModeSet(const CColorModeSet& set) { colorModes_ = set; }
    CColorMode& GetCurrentColorMode() { return *colorModes_.GetCurrentMode(); }
    const CColorMode& GetCurrentColorMode() const { return *colorModes_.GetCurrentModeConst(); }
    const CColorMode& GetCurrentColorModeConst() const { return *colorModes_.GetCurrentModeConst(); }
    int GetCurrentColorModeId() const { return colorModes_.GetCurrentId(); }
    // False when id is already current; else sets it (an unknown id raises the
    // parameter library's logic error), repaints the legend and, with
    // refresh, Refresh(true, true).
    bool SetCurrentColorMode(int id, bool refresh);
    uint32_t GetEntryColor(const CEntry& e) const { return colorModes_.GetEntryColor(e); }
    // Over all entries: the largest (start -9999) or smallest (start 9999)
    // shown value of the current colour mode.
    int GetColorModeExtreme(int unused, bool largest) const override;
    int GetColorModeExtreme(bool largest) const { return GetColorModeExtreme(0, largest); }
    // The shown values of an entry under the six modes, ids 101..106.
    void GetShownValues(const CEntry& e, int out[6]) const;
    CFileHeaderRow& GetFileHeaderRow() { return header_; }
    ILegendView* GetColorModeLegend() const { return header_.GetLegend(); }

    // ---- focus (the stack with the keyboard focus in the lesson view)
    // The focus, repairing a lost focus lesson (first lesson, level 1; its
    // button gets the focus and is selected).
    std::pair<CLesson*, int> GetFocus();
    CStack* GetCurrentStack();
    bool IsCurrentStack(const CStack* stack);
    void SetCurrentStack(CStack* stack, bool clickSelect);
    // The focused stack's button is selected as by a click (the selection is
    // cleared first unless Ctrl or Shift is held); with Shift the rectangle
    // spanned by the selected stacks follows.
    void ClickSelectCurrentStack();

    // ---- refresh and entry IDs
    void Refresh(bool repaint, bool resort);
    // After the change that `change` describes: what Refresh(repaint, false)
    // gives, without a pass over every entry. The extremes of the colour
    // modes measured by the last Refresh follow the changed entries; when
    // they stay known, the current mode's range stays and the ranges and
    // entry IDs are still those of the last Refresh on this day, only the
    // lessons the entries left and entered are refreshed. Otherwise (or
    // whenever anything else may have changed since that Refresh) Refresh
    // itself runs. Returns whether the short way was taken.
    bool RefreshChangedEntries(const CEntryChange& change, bool repaint);
    // What RefreshChangedEntries needs is gone (a lesson refreshed alone
    // after a change of its entries): the next one runs Refresh.
    void ForgetMeasure() { measure_.valid = false; }
    // How many times Refresh ran (the short way of RefreshChangedEntries is
    // not counted).
    unsigned long GetFullRefreshCount() const { return fullRefreshes_; }
    // The smallest / largest shown value of mode id (101..106; another id
    // raises the colour-mode set's logic error) over all entries, as
    // measured by the last Refresh and followed since.
    int GetKeptExtreme(int id, bool largest) const {
        return extremes_[colorModes_.GetModeConst(id)->GetId() - kColorModeRefreshDate][largest ? 1 : 0];
    }
    void RefreshSelectedLessons(bool repaint, bool resort);
    // IDs 1..N in ascending order of the previous IDs.
    void RenumberEntries();
    unsigned NextEntryId() { return ++entryIdCounter_; }
    void RaiseEntryIdCounter(unsigned id) {
        if (id > entryIdCounter_) entryIdCounter_ = id;
    }
    unsigned GetEntryIdCounter() const { return entryIdCounter_; }

    // ---- search for a text through the lessons
    bool FindNext(const FindPattern& text);
    void AppendFoundLocation(std::string& out) const;
    void AppendFoundEntryText(std::string& out) const;
    void ResetFind();

    // ---- skills
    SkillList& GetSkills() { return skills_; }
    const SkillList& GetSkills() const { return skills_; }
    void SetSkills(const SkillList& skills);
    void ClearSkills();
    // Appends the default skills when the list is empty; then every skill's
    // labels become the attribute names.
    void CreateDefaultSkills();
    // The text-format key "Skill": a skill read from the stream, appended.
    void ReadSkillKey(std::istream& in);

private:
    bool languagesCheckPending_ = true;
    CLesson* focusLesson_ = nullptr;
    int focusLevel_ = 1;
    bool xmlCheckPending_ = true;
    size_t findCursor_ = size_t(-1);
    std::string formatBanner_;
    bool charsetsCompared_ = false;
    int sourceKind_ = source::New;
    int testOrder_[4] = {1, 2, 3, 1};
    int testAutoSize_[4] = {0, 0, 0, 0};
    int learnOrder_[4] = {1, 2, 3, 1};
    int learnAutoSize_[4] = {0, 0, 0, 0};
    std::string attrNames_[4];
    CColorModeSet colorModes_;
    std::string attrLanguages_[4];
    int attrCharsets_[4] = {0, 0, 0, 0};
    FontSpec attrFonts_[4];
    mutable FontSpec logFontBuffers_[4];
    int localStackSize_ = 10;
    int localStackAutoSize_ = 1;
    int matchListSize_ = 10;
    int leitner_ = 0;
    int displayTestSorted_ = 0;
    int displayLearnSorted_ = 0;
    unsigned entryIdCounter_ = 0;
    SkillList skills_;
    CLesson* readerLesson_ = nullptr;
    CStack* readerStack_ = nullptr;
    CFileHeaderRow header_;
    LessonList lessons_;
    IDocHost* host_ = nullptr;
    unsigned long entryRemovals_ = 0;
    unsigned long fullRefreshes_ = 0;

    // While the colour modes compute their ranges (Refresh), the extremes of
    // all six modes come from one pass over the entries.
    // measured: extremes_ already hold the values of the current entries.
    void ApplyColorModes(bool measured);
    void MeasureExtremes(const CEntry& e, const CColorMode* const modes[6]);
    void ResetExtremes(const CColorMode* modes[6]);
    // Renumbers; with measure also fills extremes_ on the way and returns
    // whether they still hold (no id changed).
    bool Renumber(bool measure);
    bool extremesValid_ = false;
    int extremes_[6][2] = {};  // [mode id - 101][0 smallest, 1 largest]
    int atExtreme_[6][2] = {};  // how many entries show that extreme

    // The colour-mode settings that decide shown values, colours and order.
    struct ModeSettings {
        int current = 0;
        // Per mode: IniUsed, UTFirst, random order, HilUsed, HiLin, the
        // range's ends, the four band colours.
        int values[6][11] = {};
        int group = 0;
        std::array<int, 5> reserves = {};
        bool operator==(const ModeSettings& o) const;
    };
    ModeSettings GetModeSettings() const;
    // What the last Refresh measured, valid until anything but
    // RefreshChangedEntries may have changed entries or settings.
    struct Measure {
        bool valid = false;
        int64_t day = 0;
        int entries = 0;
        unsigned long removals = 0;
        ModeSettings settings;
    } measure_;
    bool CanFollowChange(const CEntryChange& change) const;
};
