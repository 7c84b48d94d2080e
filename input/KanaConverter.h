#pragma once

// The romaji-to-kana converter as the language tools and the Japanese
// strategy see it: the two process-wide switches of romaji typing. This is
// the minimal form; the full converter adds the romaji table behind the same
// class and getter, so callers stay as they are.
class CKanaConverter {
public:
    CKanaConverter() = default;
    virtual ~CKanaConverter() = default;
    CKanaConverter(const CKanaConverter&) = delete;
    CKanaConverter& operator=(const CKanaConverter&) = delete;

    // Entry mode: 1 = typed romaji becomes kana, 0 = letters stay as typed.
    int IsHiraganaMode() const { return hiraganaMode_; }
    void SetHiraganaMode(int mode) { hiraganaMode_ = mode; }
    // Whether kana entry is offered at all at this moment.
    int IsKanaEntryEnabled() const { return kanaEntryEnabled_; }
    void EnableKanaEntry(int enabled) { kanaEntryEnabled_ = enabled; }

private:
    int hiraganaMode_ = 0;
    int kanaEntryEnabled_ = 0;
};

// The one instance, made on first use (both switches 0). Never null.
CKanaConverter* GetKanaConverter();
// Deletes the instance; the next GetKanaConverter makes a fresh one.
void ReleaseKanaConverter();
