/*
 * Gives CLanguageStrategy's base answers for the current language: no conversion, empty EDICT
 * lines, and the general font for display. Two string helpers sit beside it. ReplaceAllInString
 * reports whether anything was replaced. MoveToneDigitsToVowels first marks the second bytes of
 * double-byte characters with the code page's text walker, then moves each tone digit left to its
 * vowel.
 */
#include "lang/LanguageStrategy.h"

#include <cstring>
#include <vector>

#include "lang/LanguageTools.h"
#include "lang/StringUtil.h"
#include "lang/TextWalk.h"

namespace {
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsToneDigit(char c) { return c >= '1' && c <= '4'; }
// strchr also matches the terminating NUL, which is why c != '\0' is checked.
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
    // The search up front answers false without rewriting text when nothing matches.
    if (from.empty() || text.find(from) == std::string::npos) return false;
    text = ReplaceAll(text, from, to);
    return true;
}

void MoveToneDigitsToVowels(std::string& text, int codePage) {
    const long n = long(text.size());
    // The second bytes of double-byte characters: no letter, no vowel, no
    // digit of a syllable ("乤" is 81 61 in GBK).
    std::vector<bool> second(text.size(), false);
    const CTextWalk walk(codePage);
    // Marks each second byte so that it is never read as a letter or a digit of a syllable.
    for (size_t i = 0; i < text.size(); i = walk.Next(text, i))
        if (walk.CharLength(text, i) == 2) second[i + 1] = true;
    // Moving a digit over letters of one byte each keeps these flags right.
    auto letterAt = [&](long j) { return !second[size_t(j)] && IsAsciiLetter((unsigned char)text[size_t(j)]); };
    for (long i = 0; i < n; ++i) {
        if (second[size_t(i)] || !IsToneDigit(text[size_t(i)])) continue;
        // Walk back to the vowel of the syllable.
        long j = i - 1;
        while (j >= 0) {
            if (!letterAt(j)) break;
            if (IsPinyinVowel(text[size_t(j)])) break;
            if (j <= 0) break;
            --j;
        }
        if (j < 0 || !letterAt(j)) continue;
        if (j > 0 && letterAt(j - 1) && TakesToneFirst(text[size_t(j - 1)])) --j;
        // A walk that ran down to position 0 without finding a vowel leaves the digit where it is.
        if (j == 0 && !IsPinyinVowel(text[0])) continue;
        char digit = text[size_t(i)];
        text.erase(size_t(i), 1);
        // The digit only moves left, to j+1 <= i, so the loop continues past it and never meets it
        // again.
        text.insert(size_t(j + 1), 1, digit);
    }
}
