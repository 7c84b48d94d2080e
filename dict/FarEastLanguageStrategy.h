#pragma once
#include <string>

#include "lang/LanguageStrategy.h"

// The EDICT line form shared by the strategies that know dictionaries:
// headword [reading] /meaning/ from the three texts, and the headword, reading
// and tag-free meanings of a line. Null texts count as empty. The line is
// split by its bytes: give it as the file holds it (EUC-JP, where no byte of a
// two-byte character is ASCII), not converted to Shift-JIS, whose second
// bytes include "[", "]" and "\".
std::string ComposeEdictLineText(const char* headword, const char* reading, const char* meaning);
void SplitEdictLineText(const char* line, std::string& headword, std::string& reading,
                        std::string& meanings);

// The strategy of Chinese: dictionary queries, EDICT lines, word keys of an
// analysis, and pinyin tone input when made with pinyin (GB2312; without,
// Big5).
class CFarEastLanguageStrategy : public CLanguageStrategy {
public:
    explicit CFarEastLanguageStrategy(bool pinyin) : pinyin_(pinyin) {}

    void QueryDictionary(const std::string& text, bool analyze) const override;
    std::string ComposeEdictLine(const char* headword, const char* reading,
                                 const char* meaning) const override;
    void SplitEdictLine(const char* line, std::string& headword, std::string& reading,
                        std::string& meanings) const override;
    bool HasDictionary() const override { return true; }
    // A text that is not empty, in a font of the language's character set
    // or an ANSI one (no font given: the language's own text).
    bool CanSearchDictionary(const std::string& text, const FontSpec* font) const override;
    void ExtractWords(std::string& out, const std::string& text) const override;
    bool UsesPinyin() const override { return pinyin_; }
    std::string ConvertTypedText(const char* text, bool* changed) const override;
    std::string ConvertText(const std::string& text, bool toDigits) const override;
    FontSpec GetDisplayFont() const override;

private:
    bool pinyin_;
};

