#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "colormodes/ColorModeEntry.h"
#include "model/StoredBounds.h"

class CDocumentData;

// A text looked for in attributes 1-3, as each of them holds it: attributes
// keep their texts in their own code pages, so one typed text has a form per
// attribute. An attribute whose code page cannot hold the text is not
// searched. Bytes given alone are looked for as they are in every attribute.
struct FindPattern {
    std::string text[3];
    bool held[3] = {true, true, true};
    // The code pages of attributes 1-3 (the ANSI code page resolved), known
    // when the pattern was made for a document: a search then reads them
    // once, not for each entry. Otherwise each entry's document gives them.
    bool codePagesKnown = false;
    int codePage[3] = {0, 0, 0};
    FindPattern() = default;
    FindPattern(const std::string& bytes) : text{bytes, bytes, bytes} {}  // NOLINT: bytes stand for the pattern
    FindPattern(const char* bytes) : FindPattern(std::string(bytes)) {}    // NOLINT
    // The UTF-8 text in the code pages of the document's attributes 1-3.
    static FindPattern FromUtf8(const CDocumentData& doc, const std::string& utf8);
};

class CStack;

// One vocabulary entry: four attribute texts (8-bit, each in the code page of
// its attribute's language) and the entry's test statistics.
//
// Dates are seconds since 1970 (UTC); 0 means "never". The number of days
// since the refresh date is today's local calendar day number less the
// refresh date's (LocalDayNumber); both day numbers are cached, so the colour
// modes can ask for it for every entry of a large document cheaply.
class CEntry : public IColorModeEntry {
public:
    // kind 0: an ordinary entry; kind 1: a heading row of a printed list.
    explicit CEntry(CStack* owner = nullptr, int id = 0, int kind = 0);
    // Copies copy everything except the type text: a copy starts with an empty
    // type text and an assignment keeps the target's.
    CEntry(const CEntry& other);
    CEntry& operator=(const CEntry& other);
    ~CEntry() override = default;

    // Attribute texts.
    const std::string& GetAttr1() const { return attr_[0]; }
    const std::string& GetAttr2() const { return attr_[1]; }
    const std::string& GetAttr3() const { return attr_[2]; }
    const std::string& GetAttr4() const { return attr_[3]; }
    void SetAttr1(const std::string& t) { attr_[0] = t; }
    void SetAttr2(const std::string& t) { attr_[1] = t; }
    void SetAttr3(const std::string& t) { attr_[2] = t; }
    void SetAttr4(const std::string& t) { attr_[3] = t; }
    // Index 0..3: attributes 1..4; 4: the state text; other indexes: empty.
    std::string GetAttr(int index) const;
    // Index 0..3 set attributes 1..4; 4 parses a state text (its result is
    // returned); other indexes change nothing and return false.
    bool SetAttr(int index, const std::string& text);

    // Attribute text with every line break (CR LF, or a CR or LF on its
    // own) written as "^^", and the reverse: "^^" becomes CR LF where its
    // first caret starts a character of the text's code page (a caret that
    // is the second byte of a double-byte character stays as it is).
    std::string GetAttr1Escaped() const { return Escape(attr_[0]); }
    std::string GetAttr2Escaped() const { return Escape(attr_[1]); }
    std::string GetAttr3Escaped() const { return Escape(attr_[2]); }
    std::string GetAttr4Escaped() const { return Escape(attr_[3]); }
    std::string GetAttrEscaped(int index) const { return index >= 0 && index < 4 ? Escape(attr_[index]) : std::string(); }
    void SetAttrUnescaped(int index, const std::string& t, int codePage) {
        if (index >= 0 && index < 4) attr_[index] = Unescape(t, codePage);
    }
    static std::string Escape(const std::string& text);
    static std::string Unescape(const std::string& text, int codePage);

    // Statistics.
    int64_t GetRefreshDate() const { return refreshDate_; }
    void SetRefreshDate(int64_t t);
    void SetRefreshDateNow();
    // Calendar days from the refresh date's local day to today's; 0 for a
    // refresh date of 0; negative for a date on a later day.
    int GetDaysSinceRefresh() const final;
    // Refresh date = the current local time of day, that many calendar days
    // back (SameLocalTimeDaysBefore): GetDaysSinceRefresh gives days again.
    void SetDaysSinceRefresh(int days);
    int GetKnownCount() const final { return known_; }
    int GetUnknownCount() const final { return unknown_; }
    void SetKnownCount(int n) { known_ = n; }
    void SetUnknownCount(int n) { unknown_ = n; }
    // The counts stop at the largest value the stored forms keep.
    void IncKnownCount() { known_ += known_ < kStoredCountLimit ? 1 : 0; }
    void IncUnknownCount() { unknown_ += unknown_ < kStoredCountLimit ? 1 : 0; }
    void ClearCounts() { known_ = unknown_ = 0; }
    // Copies refresh date and both counts exactly (the undo of a training move).
    void CopyStatistics(const CEntry& from);

    // "<D> day|days   \xBB<K>\xBB   \xAB<U>\xAB".
    std::string GetStateText() const;
    // Parses a state text; on success sets both counts and the refresh date
    // (D days before now) and returns true. A text that does not parse
    // changes nothing.
    bool SetStateText(const std::string& text);
    // "Test state: ..." as the Test window shows it.
    std::string GetTestStateText() const;
    // 100 - round(100 K / (K + U)); 100 for an entry never tested.
    int GetFailurePercent() const final;

    // Other data.
    int GetKind() const { return kind_; }
    void SetKind(int k) { kind_ = k; }
    CStack* GetStack() const { return owner_; }
    void SetStack(CStack* s) { owner_ = s; }
    int GetOrder() const final { return id_; }
    // Level of the owning stack; 0 without one.
    int GetStackLevel() const final;
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    bool IsCommon() const { return common_; }
    void SetCommon(bool c) { common_ = c; }
    const std::string& GetTypeText() const;
    void SetTypeText(const std::string& t);

    // Queries.
    // The text occurs in attribute 1, 2 or 3 (byte-wise, on character
    // boundaries, each attribute's own form of it); an empty text matches.
    bool ContainsText(const FindPattern& pattern) const;
    // Attributes 1, 2 and 3 equal those of the other entry.
    bool HasSameTexts(const CEntry& other) const;
    // Appends "A1 (A2)  -  A3" (the part in parentheses only when A2 is set).
    void AppendDescription(std::string& out) const;

    // The straightforward day count, without caches (tests compare the two).
    static int DaysBetweenUncached(int64_t refreshDate, int64_t now);

private:
    // The statistics come first so that one cache line holds what the colour
    // modes read of an entry.
    CStack* owner_;
    int64_t refreshDate_ = 0;
    // Local day number of the refresh date, computed on first use.
    mutable int64_t refreshDay_ = 0;
    mutable unsigned dayGeneration_ = 0;
    mutable bool dayValid_ = false;
    bool common_ = true;
    int known_ = 0;
    int unknown_ = 0;
    int id_;
    int kind_;
    std::string attr_[4];
    // Only dictionary hits have a type text: the entries of a document keep
    // a null pointer instead of an empty string.
    std::unique_ptr<std::string> typeText_;
};

// Local day number (LocalDayNumber) of the current time of GetClock(), cached
// for the day.
int64_t TodayLocalDay();
// Forgets every cached day (after the process's time zone changed).
void InvalidateDayCaches();
// How many local days the day caches have computed through the C library's
// calendar functions so far (tests check the caches are used).
uint64_t GetDayComputationCount();

// Within its scope every day count uses the day of the moment the scope began
// (one refresh works on one "today", and saves asking the clock per entry).
class ScopedDayFreeze {
public:
    ScopedDayFreeze();
    ~ScopedDayFreeze();
    ScopedDayFreeze(const ScopedDayFreeze&) = delete;
    ScopedDayFreeze& operator=(const ScopedDayFreeze&) = delete;

private:
    int64_t previous_;
    bool wasFrozen_;
};
