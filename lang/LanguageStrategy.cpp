#include "lang/LanguageStrategy.h"

#include <cstring>

#include "lang/LanguageTools.h"
#include "lang/StringUtil.h"

namespace {
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsToneDigit(char c) { return c >= '1' && c <= '4'; }
bool IsPinyinVowel(char c) { return std::strchr("aeiouv", c) != nullptr && c != '\0'; }
bool TakesToneFirst(char c) { return c == 'a' || c == 'e' || c == 'o'; }
}  // namespace

std::string CLanguageStrategy::ComposeEdictLine(const char*, const char*, const char*) const {
    return std::string();
}

std::string CLanguageStrategy::ConvertTypedText(const char* text, bool* changed) const {
    if (changed) *changed = false;
    return text ? std::string(text) : std::string();
}

FontSpec CLanguageStrategy::GetDisplayFont() const { return GetLanguageTools()->GetGeneralFont(); }

bool CLanguageStrategy::IsJapaneseFont(const FontSpec* font, bool strict) {
    if (!font) return false;
    return font->charset == 128 || (!strict && font->charset == 0);
}

// ---- string functions ------------------------------------------------------------

bool ReplaceAllInString(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || text.find(from) == std::string::npos) return false;
    text = ReplaceAll(text, from, to);
    return true;
}

void MoveToneDigitsToVowels(std::string& text) {
    const long n = long(text.size());
    for (long i = 0; i < n; ++i) {
        if (!IsToneDigit(text[i])) continue;
        // Walk back to the vowel of the syllable.
        long j = i - 1;
        while (j >= 0) {
            char c = text[j];
            if (IsPinyinVowel(c)) break;
            if (j <= 0 || !IsAsciiLetter((unsigned char)c)) break;
            --j;
        }
        if (j < 0 || !IsAsciiLetter((unsigned char)text[j])) continue;
        if (j > 0 && TakesToneFirst(text[j - 1])) --j;
        if (j == 0 && !IsPinyinVowel(text[0])) continue;
        char digit = text[i];
        text.erase(size_t(i), 1);
        text.insert(size_t(j + 1), 1, digit);
    }
}
