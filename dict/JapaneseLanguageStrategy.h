#pragma once
#include "lang/LanguageStrategy.h"

// The strategy of Japanese (Shift-JIS): kanji and kana tests, EDICT lines,
// the word list of a dictionary analysis, kana entry mode, and the dictionary
// and kanji tools through the tool-window manager.
//
// Word extraction grows a word from each kanji of the text: kanji, then
// okurigana, then at most one more group of kanji and kana; every word passed
// through is a search term, and each word that ends its okurigana adds the
// dictionary forms the verb analyser makes of it. A word grows to at most
// kMaxCandidateChars characters: longer than any headword of the EDICT
// dictionaries (the longest in Debian's edict file has 33), so nothing
// findable is lost, and the extraction stays linear in the length of the text
// (without the bound a run of n kanji gives n^3 bytes of terms).
class CJapaneseLanguageStrategy : public CLanguageStrategy {
public:
    static constexpr int kMaxCandidateChars = 40;
    static constexpr int kMaxCandidateBytes = 2 * kMaxCandidateChars;

    bool IsKanjidicAvailable() const override;
    // One line per kanji of the text not listed yet: the kanji (EUC-JP),
    // three blanks and its bracketed meanings; a kanji that KANJIDIC lacks
    // adds a line of three blanks.
    void GetKanjiMeanings(const std::string& text, std::vector<std::string>& lines) const override;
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
