#pragma once
#include <string>
#include <vector>

#include "lang/JString.h"

// One line of a KANJIDIC file (EUC-JP): the kanji in its first two bytes,
// then items separated by single blanks: numbered fields (a code of capital
// letters and a value, such as G8 or DR3273), readings (katakana: on,
// hiragana: kun) and meanings "{...}". A line read from the file keeps its
// line end. An empty entry stands for no line at all. Every entry is tagged
// EUC-JP.
class CKanjidicEntry : public CJString {
public:
    CKanjidicEntry() : CJString(kEuc) {}
    explicit CKanjidicEntry(const char* line) : CJString(line, kEuc) {}
    explicit CKanjidicEntry(const std::string& line) : CJString(line, kEuc) {}
    CKanjidicEntry(const CKanjidicEntry&) = default;
    CKanjidicEntry& operator=(const CKanjidicEntry&) = default;
    ~CKanjidicEntry() override;

    // The value of the first " " + code in the line, up to the next blank;
    // empty when there is none or no blank follows it. The first occurrence
    // anywhere counts, also one inside a meaning.
    std::string GetField(const char* code) const;
    std::string GetKanjiAndKanaIndex() const { return GetField("IN"); }
    std::string GetGrade() const;  // "10" when the line has no G field
    std::string GetStrokeCount() const { return GetField("S"); }
    std::string GetRadicalNumber() const { return GetField("B"); }
    std::string GetNewNelsonIndex() const { return GetField("V"); }
    std::string GetHaigIndex() const { return GetField("V"); }
    std::string GetHalpernIndex() const { return GetField("H"); }
    std::string GetFrequency() const { return GetField("F"); }
    std::string GetDeRooCode() const { return GetField("DR"); }

    // Up to n on (kun) readings joined with ", ". A word between two blanks is
    // an on reading when it holds a katakana character, a kun reading when it
    // holds kana but no katakana (both tested in two-byte steps from its first
    // byte, so a word that begins with "-" counts as neither).
    CJString GetOnReadings(int n) const;
    CJString GetKunReadings(int n) const;
    // On readings (n) + "; " + kun readings (n); the "; " is always there.
    CJString GetReadings(int n) const;
    // Empty the list, then append every on (kun) reading in line order.
    void GetOnReadingList(std::vector<CJString>& list) const;
    void GetKunReadingList(std::vector<CJString>& list) const;

    // The first n meanings joined with "; ", followed by "..." when the line
    // holds more.
    std::string GetMeanings(int n) const;
    // All meanings joined with "; " between 【 and 】 written as the Shift-JIS
    // bytes 81 79 / 81 7A (which the EUC-to-Shift-JIS conversion passes
    // unchanged); empty when there is no meaning.
    CJString GetMeaningsBracketed() const;
    void GetMeaningList(std::vector<CJString>& list) const;

private:
    // Walks the readings; stops after limit words (negative: no limit).
    void ScanReadings(bool on, int limit, std::vector<CJString>& out) const;
    // Walks the meanings; more is set when a further meaning follows the last one taken.
    void ScanMeanings(int limit, std::vector<CJString>& out, bool* more) const;
};
