#pragma once
#include <map>
#include <string>
#include <utility>

#include "lang/JString.h"

// The romaji-to-kana table: typed Latin letters (upper-case romaji, and a few
// punctuation keys) to their hiragana and katakana in Shift-JIS, plus the two
// process-wide switches of romaji typing. No key is a proper prefix of
// another, so an exact hit is always the longest match.
class CKanaConverter {
public:
    // hiragana, katakana (both tagged Shift-JIS)
    using KanaPair = std::pair<CJString, CJString>;
    using Table = std::map<std::string, KanaPair>;
    using const_iterator = Table::const_iterator;

    CKanaConverter();
    virtual ~CKanaConverter() = default;
    CKanaConverter(const CKanaConverter&) = delete;
    CKanaConverter& operator=(const CKanaConverter&) = delete;

    // The entry whose key equals the text exactly (case-sensitive), else End().
    const_iterator Find(const std::string& text) const { return table_.find(text); }
    const_iterator End() const { return table_.end(); }
    // 1 when some key begins with the text (an empty text begins every key).
    int IsKeyPrefix(const std::string& text) const;
    size_t Size() const { return table_.size(); }

    // Entry mode: 1 = typed romaji becomes kana, 0 = letters stay as typed.
    int IsHiraganaMode() const { return hiraganaMode_; }
    void SetHiraganaMode(int mode) { hiraganaMode_ = mode; }
    // Whether kana entry is offered at all at this moment.
    int IsKanaEntryEnabled() const { return kanaEntryEnabled_; }
    void EnableKanaEntry(int enabled) { kanaEntryEnabled_ = enabled; }

private:
    Table table_;
    int hiraganaMode_ = 0;
    int kanaEntryEnabled_ = 0;
};

// The one instance, made on first use (table built, both switches 0). Never null.
CKanaConverter* GetKanaConverter();
// Deletes the instance; the next GetKanaConverter makes a fresh one.
void ReleaseKanaConverter();
