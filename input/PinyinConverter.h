#pragma once
#include <string>

#include "platform/FontSpec.h"

// Converters between the typed form of a text (pinyin with tone digits) and
// its display form (tone-marked letters in the language's code page).
class CTextConverter {
public:
    virtual ~CTextConverter() = default;
    // The font in which converted text is shown: the general font.
    virtual FontSpec GetFont() const;
    // Converts the text word by word (white space separates words and is
    // kept): to the typed form when toDigits, else to the display form.
    virtual std::string ConvertText(const std::string& text, bool toDigits) const;
    // Converts a field's text while it is typed; changed tells whether
    // anything was replaced. The base returns a copy and reports no change.
    virtual std::string ConvertTyped(const char* text, bool* changed) const;
    virtual std::string ToDisplayForm(const std::string& word) const = 0;
    virtual std::string ToTypedForm(const std::string& word) const = 0;
};

// The pinyin converter. This minimal form leaves every text as it is; the
// tone tables come later behind the same class and getter.
class CPinyinConverter : public CTextConverter {
public:
    std::string ToDisplayForm(const std::string& word) const override { return word; }
    std::string ToTypedForm(const std::string& word) const override { return word; }
};

// The process-wide pinyin converter, made on first use. Never null.
CPinyinConverter* GetPinyinConverter();
