#include "input/PinyinConverter.h"

#include <memory>

#include "lang/LanguageTools.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

FontSpec CTextConverter::GetFont() const { return GetLanguageTools()->GetGeneralFont(); }

std::string CTextConverter::ConvertText(const std::string& text, bool toDigits) const {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        if (IsBlank(text[i])) {
            while (j < text.size() && IsBlank(text[j])) ++j;
            out.append(text, i, j - i);
        } else {
            while (j < text.size() && !IsBlank(text[j])) ++j;
            std::string word = text.substr(i, j - i);
            out += toDigits ? ToTypedForm(word) : ToDisplayForm(word);
        }
        i = j;
    }
    return out;
}

std::string CTextConverter::ConvertTyped(const char* text, bool* changed) const {
    if (changed) *changed = false;
    return text ? std::string(text) : std::string();
}

CPinyinConverter* GetPinyinConverter() {
    static std::unique_ptr<CPinyinConverter> instance = std::make_unique<CPinyinConverter>();
    return instance.get();
}
