/*
 * Builds and splits EDICT lines through a fresh CEdictEntry, turning null texts into empty ones
 * first. CFarEastLanguageStrategy passes its members on to other code: dictionary queries to the
 * tool-window manager's list creator, EDICT lines to the two free functions, and typed-text, text
 * and font conversion to the pinyin converter when pinyin_ is set, otherwise to the base strategy.
 * ExtractWords builds the candidate keys of an analysis as CRLF-separated lines.
 */
#include "dict/FarEastLanguageStrategy.h"

#include "dict/EdictEntry.h"
#include "input/PinyinConverter.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"

namespace {
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(unsigned char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }
}  // namespace

std::string ComposeEdictLineText(const char* headword, const char* reading, const char* meaning) {
    CEdictEntry entry;
    return entry.Compose(headword ? headword : "", reading ? reading : "", meaning ? meaning : "");
}

void SplitEdictLineText(const char* line, std::string& headword, std::string& reading, std::string& meanings) {
    CEdictEntry entry(line ? line : "");
    headword = entry.GetHeadword();
    reading = entry.GetReading();
    meanings = entry.GetMeanings(true);
}

// ---- Far-East strategy --------------------------------------------------------

void CFarEastLanguageStrategy::QueryDictionary(const std::string& text, bool analyze) const {
    GetToolWindowManager()->ShowListCreator(text, analyze);
}

bool CFarEastLanguageStrategy::CanSearchDictionary(const std::string& text, const FontSpec* font) const {
    // Text in a font of another language is bytes of another code page.
    const int charset = pinyin_ ? 134 : 136;
    // With no font the text counts as the language's own, and charset 0 (ANSI) is accepted as
    // well. Example: a pinyin strategy (134) given a Big5 font (136) answers false, and so does
    // any strategy given an empty text.
    const bool ownScript = !font || font->charset == charset || font->charset == 0;
    return ownScript && !text.empty();
}

std::string CFarEastLanguageStrategy::ComposeEdictLine(const char* headword, const char* reading,
                                                       const char* meaning) const {
    return ComposeEdictLineText(headword, reading, meaning);
}

void CFarEastLanguageStrategy::SplitEdictLine(const char* line, std::string& headword,
                                              std::string& reading, std::string& meanings) const {
    SplitEdictLineText(line, headword, reading, meanings);
}

// The whole text comes first, then keys of 2, 4, 6 and 8 bytes from each position that is not an
// ASCII letter or digit. Such a position advances two bytes, while an ASCII letter or digit
// advances one. Example: six bytes of three two-byte characters give 6, 4 and 2 bytes from
// position 0, then 4 and 2 from position 2, then 2 from position 4.
void CFarEastLanguageStrategy::ExtractWords(std::string& out, const std::string& text) const {
    out += text;
    out += "\r\n";
    const size_t length = text.size();
    size_t pos = 0;
    // A last lone byte gets no key, because at least two bytes must remain.
    while (pos + 2 <= length) {
        if (IsAsciiAlnum((unsigned char)text[pos])) {
            ++pos;
            continue;
        }
        // The bound length - pos keeps every key inside the text: with 3 bytes left only the
        // 2-byte key is written.
        for (size_t n = 2; n <= 8 && n <= length - pos; n += 2) {
            out.append(text, pos, n);
            out += "\r\n";
        }
        pos += 2;
    }
}

std::string CFarEastLanguageStrategy::ConvertTypedText(const char* text, bool* changed) const {
    // Without pinyin the typed text goes through the base strategy unchanged by this class.
    if (!pinyin_) return CLanguageStrategy::ConvertTypedText(text, changed);
    return GetPinyinConverter()->ConvertTyped(text, changed);
}

std::string CFarEastLanguageStrategy::ConvertText(const std::string& text, bool toDigits) const {
    if (!pinyin_) return text;
    return GetPinyinConverter()->ConvertText(text, toDigits);
}

FontSpec CFarEastLanguageStrategy::GetDisplayFont() const {
    if (!pinyin_) return CLanguageStrategy::GetDisplayFont();
    return GetPinyinConverter()->GetFont();
}
