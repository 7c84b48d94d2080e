#pragma once
#include <string>
#include <vector>

#include "platform/FontSpec.h"

// The per-language behaviour of the current language (the language of the
// general font). The language tools make one for the general font and keep it
// (CLanguageTools::GetLanguageStrategy). Texts are 8-bit in the current
// language's code page. A font argument may be null (no font given).
class CLanguageStrategy {
public:
    CLanguageStrategy() = default;
    virtual ~CLanguageStrategy() = default;
    CLanguageStrategy(const CLanguageStrategy&) = delete;
    CLanguageStrategy& operator=(const CLanguageStrategy&) = delete;

    virtual bool IsKanjidicAvailable() const { return false; }
    // Appends one line per kanji of the text (kanji, three blanks, meanings).
    virtual void GetKanjiMeanings(const std::string& text, std::vector<std::string>& lines) const {}
    virtual void QueryDictionary(const std::string& text, bool analyze) const {}
    virtual void SelectKanji(const std::string& text) const {}
    virtual void ShowKanjiInfo(const std::string& text, int index) const {}
    virtual void ClearKanjiInfo() const {}
    virtual void SetKanaMode(bool hiragana) const {}
    virtual bool IsKanaMode() const { return false; }
    virtual bool IsKanaEntryEnabled() const { return false; }
    virtual bool HasKanjiRun(const std::string& text) const { return false; }
    virtual bool ContainsKanji(const std::string& text) const { return false; }
    // The EDICT line headword [reading] /meaning/; the base gives "".
    virtual std::string ComposeEdictLine(const char* headword, const char* reading,
                                         const char* meaning) const;
    // Parses an EDICT line; the base leaves the outputs unchanged.
    virtual void SplitEdictLine(const char* line, std::string& headword, std::string& reading,
                                std::string& meanings) const {}
    virtual bool IsJapanese() const { return false; }
    virtual bool HasDictionary() const { return false; }
    virtual bool CanSearchDictionary(const std::string& text, const FontSpec* font) const { return false; }
    virtual bool CanShowKanjiInfo(const std::string& text, const FontSpec* font) const { return false; }
    virtual bool CanSelectKanji(const std::string& text, const FontSpec* font) const { return false; }
    virtual bool CanAddToTextpad() const { return false; }
    virtual bool ContainsKana(const std::string& text, const FontSpec* font) const { return false; }
    // Appends the search keys of a dictionary analysis, one per CR LF line.
    virtual void ExtractWords(std::string& out, const std::string& text) const {}
    virtual bool UsesPinyin() const { return false; }
    // How typed text is shown; changed tells whether anything was replaced.
    virtual std::string ConvertTypedText(const char* text, bool* changed) const;
    virtual std::string ConvertText(const std::string& text, bool toDigits) const { return text; }
    // The font that displays the language's text: the general font.
    virtual FontSpec GetDisplayFont() const;

    // True when the font's character set is Shift-JIS (128), or, unless
    // strict, ANSI (0). False for a null font.
    static bool IsJapaneseFont(const FontSpec* font, bool strict);
};

// Replaces every occurrence of from (not empty) by to, left to right; the
// inserted text is never searched again. Answers whether anything was
// replaced. An empty from replaces nothing.
bool ReplaceAllInString(std::string& text, const std::string& from, const std::string& to);

// Moves every tone digit 1-4 from the end of its pinyin syllable to just
// behind the vowel that carries the tone (hao3 -> ha3o, xiu1 stays). The
// text is walked by the characters of its code page (GBK or Big5): the
// second byte of a double-byte character is no letter of a syllable.
void MoveToneDigitsToVowels(std::string& text, int codePage = 936);
