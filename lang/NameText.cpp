#include "lang/NameText.h"

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/StringUtil.h"
#include "lang/TextWalk.h"
#include "platform/Utf8.h"
#include "platform/BoxDefaults.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

// Code page 0 is the installation's ANSI code page.
std::string NameToUtf8(const std::string& stored) { return AttributeTextForDisplay(stored, 0); }

std::string NameForMenuTitle(const std::string& stored) {
    // The start that can hold the characters shown and one more, walked in
    // the name's code page (four of its characters for each shown one, so
    // that a code page the walk steps through by bytes still gives whole
    // characters there); only that start is converted.
    const size_t kept = ui::kBoxQuoteLength;
    const CTextWalk walk(0);
    size_t end = 0;
    for (size_t n = 0; end < stored.size() && n < 4 * (kept + 1); ++n) end = walk.Next(stored, end);
    const std::string utf8 = NameToUtf8(stored.substr(0, end));
    std::string out;
    size_t shown = 0, i = 0;
    for (; i < utf8.size() && shown < kept; ++shown) {
        if (utf8[i] == '\r' || utf8[i] == '\n') {
            i += utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
            out += ' ';
            continue;
        }
        const size_t from = i;
        if (NextUtf8CodePoint(utf8, i) < 0) i = from + 1;
        out.append(utf8, from, i - from);
    }
    if (i < utf8.size() || (end < stored.size() && stored[end] != '\0')) out += "\u2026";
    return out;
}

bool NameFromUtf8(const std::string& utf8, std::string* stored) { return CanStoreAttributeText(utf8, 0, stored); }

namespace {
// Letter case of any character, whatever locale the process runs in.
char16_t FoldCase(char16_t c) {
    static const locale_t kUtf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? char16_t(c - 'A' + 'a') : c;
    if (!kUtf8 || (c >= 0xD800 && c <= 0xDFFF)) return c;
    return char16_t(towlower_l(wint_t(c), kUtf8));
}
}  // namespace

bool NamesEqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::u16string wa, wb;
    try {
        wa = ConvertToWide(a, 0);
        wb = ConvertToWide(b, 0);
    } catch (const std::exception&) {
        return CTextWalk(0).EqualsIgnoringAsciiCase(a, b);
    }
    if (wa.size() != wb.size()) return false;
    for (size_t i = 0; i < wa.size(); ++i) {
        // Bytes the code page does not define only match themselves.
        if (wa[i] == 0xFFFD || wb[i] == 0xFFFD) return false;
        if (FoldCase(wa[i]) != FoldCase(wb[i])) return false;
    }
    return true;
}

std::string NameRefusedText(const std::string& field, const std::string& utf8) {
    const std::string character = FirstUnstorableCharacter(utf8, 0);
    if (character.empty()) return std::string();
    return "\"" + field + "\" cannot hold the name \"" + QuotedForBox(utf8) + "\": names are stored in code page " +
           std::to_string(ResolveCodePage(0)) + ", which cannot hold \"" + character + "\".";
}

std::string FileNameAsLessonNameText(const std::string& path, const std::string& utf8Name) {
    return "The lesson of the file \"" + QuotedForBox(path) + "\" is named after it, but lesson names are stored in code page " +
           std::to_string(ResolveCodePage(0)) + ", which cannot hold \"" + FirstUnstorableCharacter(utf8Name, 0) +
           "\".\n\nThe lesson is named \"" + QuotedForBox(NameToUtf8(AttributeTextFromInput(utf8Name, 0))) + "\".";
}

std::string LanguageNameRefusedText(const std::string& utf8) {
    return "The language cannot be named \"" + QuotedForBox(utf8) + "\": language names are stored in code page " +
           std::to_string(ResolveCodePage(0)) + ", which cannot hold \"" + FirstUnstorableCharacter(utf8, 0) + "\".";
}
