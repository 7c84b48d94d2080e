#pragma once
#include "lang/LanguageStrategy.h"

// The strategy of Japanese (Shift-JIS): kanji and kana tests, EDICT lines,
// the word list of a dictionary analysis, kana entry mode, and the dictionary
// and kanji tools through the tool-window manager.
//
// Not yet here: the kanji meanings and the KANJIDIC test (no KANJIDIC reader
// yet: no lines, false); the dictionary forms of inflected words come from
// CVerbAnalyzer, which has no rules yet, so an analysis lists the text's words
// only.
class CJapaneseLanguageStrategy : public CLanguageStrategy {
public:
    void QueryDictionary(const std::string& text, bool analyze) const override;
    void SelectKanji(const std::string& text) const override;
    void ShowKanjiInfo(const std::string& text, int index) const override;
    void ClearKanjiInfo() const override;
    void SetKanaMode(bool hiragana) const override;
    bool IsKanaMode() const override;
    bool IsKanaEntryEnabled() const override;
    bool HasKanjiRun(const std::string& text) const override;
    bool ContainsKanji(const std::string& text) const override;
    std::string ComposeEdictLine(const char* headword, const char* reading,
                                 const char* meaning) const override;
    void SplitEdictLine(const char* line, std::string& headword, std::string& reading,
                        std::string& meanings) const override;
    bool IsJapanese() const override { return true; }
    bool HasDictionary() const override { return true; }
    bool CanSearchDictionary(const std::string& text, const FontSpec* font) const override;
    bool CanShowKanjiInfo(const std::string& text, const FontSpec* font) const override;
    bool CanSelectKanji(const std::string& text, const FontSpec* font) const override;
    bool CanAddToTextpad() const override { return true; }
    bool ContainsKana(const std::string& text, const FontSpec* font) const override;
    void ExtractWords(std::string& out, const std::string& text) const override;

private:
    void AddKanjiWords(const std::string& text, std::string& out, int p, int& q, int n) const;
    void AddKatakanaWords(const std::string& text, std::string& out, int p, int& q, int n) const;
    void AddVerbCandidates(const std::string& word, std::string& out) const;
};
