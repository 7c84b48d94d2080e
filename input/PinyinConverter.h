#pragma once
#include <map>
#include <string>

#include "platform/FontSpec.h"

// Converters between the typed form of a text (pinyin with tone digits) and
// its display form (tone-marked letters in the language's code page).
class CTextConverter {
public:
    virtual ~CTextConverter() = default;
    // The font in which converted text is shown: the general font.
    virtual FontSpec GetFont() const;
    // Converts the text word by word: to the typed form when toDigits, else to
    // the display form. Leading white space is dropped, the one character
    // after each word is kept and further white space between words dropped.
    virtual std::string ConvertText(const std::string& text, bool toDigits) const;
    // Converts a field's text while it is typed; changed tells whether
    // anything was replaced. The base returns a copy and reports no change.
    virtual std::string ConvertTyped(const char* text, bool* changed) const;
    virtual std::string ToDisplayForm(const std::string& word) const = 0;
    virtual std::string ToTypedForm(const std::string& word) const = 0;
};

// Pinyin with tone digits (hao3) <-> tone marks (hǎo) in code page 936.
// Keys are matched at character boundaries of the code-page-936 text only, so
// Chinese characters whose second byte is a letter stay intact.
class CPinyinConverter : public CTextConverter {
public:
    // One tone-marked letter: its UTF-16 code unit and its code-page-936 text.
    struct ToneLetter {
        char16_t code = 0;
        std::string text;
        ToneLetter() = default;
        explicit ToneLetter(char16_t c);
    };
    using Table = std::map<std::string, ToneLetter>;

    CPinyinConverter();

    std::string ConvertTyped(const char* text, bool* changed) const override;
    std::string ToDisplayForm(const std::string& word) const override;
    std::string ToTypedForm(const std::string& word) const override;

    const Table& ToneTable() const { return tones_; }
    const Table& DiaeresisTable() const { return diaeresis_; }

private:
    // Tone placement and the replacements of both tables; true when any key
    // was replaced.
    bool MarkTones(std::string& text) const;

    Table diaeresis_;  // ü with a tone: "u1:", "u:1", marked u + ":"
    Table tones_;      // "a1" ... "v4"
};

// Replaces every occurrence of from (not empty) that starts on a character
// boundary of the code-page-936 text by to, left to right; inserted text is
// not searched again. True when anything was replaced.
bool ReplaceAtCharBoundaries936(std::string& text, const std::string& from, const std::string& to);

// The process-wide pinyin converter, made on first use. Never null.
CPinyinConverter* GetPinyinConverter();
