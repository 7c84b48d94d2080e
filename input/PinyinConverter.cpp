/*
 * Converts words between pinyin with tone digits and tone-marked letters in code page 936, using
 * two maps filled by the constructor: tones_ for a vowel plus a digit, diaeresis_ for the ü
 * spellings. Toward display, MarkTones calls MoveToneDigitsToVowels and then applies the diaeresis
 * keys before the tone keys; toward typing, the tables run in reverse and a lone tone digit moves
 * to the word's end. Every replacement goes through ReplaceAtCharBoundaries936, which steps over
 * double-byte characters whole. One converter is shared, created on first use.
 */
#include "input/PinyinConverter.h"

#include <cstring>
#include <memory>

#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A lead byte of a double-byte character of code page 936 with its trail byte.
bool IsDoubleByteAt(const std::string& text, size_t i) {
    unsigned char c = (unsigned char)text[i];
    // A lead byte runs from 0x81 to 0xFE; one in the last position has no trail byte and counts as
    // a single byte.
    if (c < 0x81 || c == 0xFF || i + 1 >= text.size()) return false;
    unsigned char t = (unsigned char)text[i + 1];
    // Trail bytes run from 0x40 to 0xFE without 0x7F, so a letter such as 'a' after a lead byte
    // belongs to that character.
    return t >= 0x40 && t != 0x7F && t != 0xFF;
}

const char16_t kMarked[6][4] = {
    {0x0101, 0x00E1, 0x01CE, 0x00E0},  // a
    {0x0113, 0x00E9, 0x011B, 0x00E8},  // e
    {0x012B, 0x00ED, 0x01D0, 0x00EC},  // i
    {0x014D, 0x00F3, 0x01D2, 0x00F2},  // o
    {0x016B, 0x00FA, 0x01D4, 0x00F9},  // u
    {0x01D6, 0x01D8, 0x01DA, 0x01DC},  // v (ü)
};
const char kVowels[] = "aeiouv";
}  // namespace

FontSpec CTextConverter::GetFont() const { return GetLanguageTools()->GetGeneralFont(); }

// Example: "ni3  hao3" converts "ni3", keeps one space, skips the second and converts "hao3". An
// empty word is still converted when the text is empty or ends in a separator.
std::string CTextConverter::ConvertText(const std::string& text, bool toDigits) const {
    std::string out;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && IsBlank(text[i])) ++i;
        size_t start = i;
        while (i < n && !IsBlank(text[i])) ++i;
        std::string word = text.substr(start, i - start);
        out += toDigits ? ToTypedForm(word) : ToDisplayForm(word);
        if (i >= n) break;
        out += text[i++];  // the one separator after the word
    }
    return out;
}

std::string CTextConverter::ConvertTyped(const char* text, bool* changed) const {
    if (changed) *changed = false;
    return text ? std::string(text) : std::string();
}

bool ReplaceAtCharBoundaries936(std::string& text, const std::string& from, const std::string& to) {
    // An empty key would match everywhere and, with an empty replacement, never move i on.
    if (from.empty()) return false;
    bool replaced = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, from.size(), from) == 0) {
            text.replace(i, from.size(), to);
            i += to.size();
            replaced = true;
        } else {
            i += IsDoubleByteAt(text, i) ? 2 : 1;
        }
    }
    return replaced;
}

CPinyinConverter::ToneLetter::ToneLetter(char16_t c) : code(c), text(ConvertFromWide(std::u16string(1, c), 936)) {}

CPinyinConverter::CPinyinConverter() {
    for (int v = 0; v < 6; ++v)
        for (int t = 0; t < 4; ++t) tones_[std::string(1, kVowels[v]) + char('1' + t)] = ToneLetter(kMarked[v][t]);
    for (int t = 0; t < 4; ++t) diaeresis_[std::string("u") + char('1' + t) + ":"] = ToneLetter(kMarked[5][t]);
    for (int t = 0; t < 4; ++t) diaeresis_[std::string("u:") + char('1' + t)] = ToneLetter(kMarked[5][t]);
    // A colon typed after a marked u turns it into the marked ü.
    for (int t = 0; t < 4; ++t)
        diaeresis_[tones_[std::string("u") + char('1' + t)].text + ":"] = ToneLetter(kMarked[5][t]);
}

bool CPinyinConverter::MarkTones(std::string& text) const {
    MoveToneDigitsToVowels(text);
    bool replaced = false;
    // Diaeresis keys go first, or tones_ would turn the "u1" of "u1:" into a marked u and strand
    // the colon; |= keeps every replacement running after a hit.
    for (const auto& [key, letter] : diaeresis_) replaced |= ReplaceAtCharBoundaries936(text, key, letter.text);
    for (const auto& [key, letter] : tones_) replaced |= ReplaceAtCharBoundaries936(text, key, letter.text);
    return replaced;
}

std::string CPinyinConverter::ToDisplayForm(const std::string& word) const {
    std::string text = word;
    MarkTones(text);
    // The neutral tone digit 5 is dropped (outside double-byte characters).
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (IsDoubleByteAt(text, i)) {
            out.append(text, i, 2);
            i += 2;
        } else {
            if (text[i] != '5') out += text[i];
            ++i;
        }
    }
    return out;
}

std::string CPinyinConverter::ConvertTyped(const char* text, bool* changed) const {
    std::string s = text ? text : "";
    bool replaced = MarkTones(s);
    if (changed) *changed = replaced;
    return s;
}

std::string CPinyinConverter::ToTypedForm(const std::string& word) const {
    std::string text = word;
    // Several keys share one ü letter, and the first in map order is written back: "u1:" sorts
    // before "u:1" since '1' is below ':'.
    for (const auto& [key, letter] : diaeresis_) ReplaceAtCharBoundaries936(text, letter.text, key);
    for (const auto& [key, letter] : tones_) ReplaceAtCharBoundaries936(text, letter.text, key);
    size_t digits = 0, at = 0;
    for (size_t i = 0; i < text.size();) {
        if (IsDoubleByteAt(text, i)) {
            i += 2;
            continue;
        }
        if (text[i] >= '1' && text[i] <= '4') ++digits, at = i;
        ++i;
    }
    if (digits == 0) return word;
    // Example: "ha3o" has one digit at 2; it is erased and appended, giving "hao3". With two or
    // more digits the word stays as replaced.
    if (digits == 1) {
        char d = text[at];
        text.erase(at, 1);
        text += d;
    }
    return text;
}

CPinyinConverter* GetPinyinConverter() {
    static std::unique_ptr<CPinyinConverter> instance = std::make_unique<CPinyinConverter>();
    return instance.get();
}
