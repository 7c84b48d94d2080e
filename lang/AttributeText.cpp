#include "lang/AttributeText.h"
#include "platform/BoxDefaults.h"

#include <cstring>
#include <utility>

#include "lang/CodePage.h"
#include "platform/FontSpec.h"
#include "platform/Utf8.h"

namespace {
constexpr int kUtf7 = 65000;

bool IsAsciiText(std::string_view s) {
    for (unsigned char b : s)
        if (b >= 0x80) return false;
    return true;
}

// ASCII text needs no conversion where the code page keeps it as itself.
bool PassesAscii(int codePage) { return codePage != kUtf7; }

std::string_view UpToNul(std::string_view s) {
    const size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}
// A code page that cannot be opened: every byte stands for the character of
// the same number (Latin-1), so no text is dropped; characters beyond it
// become '?'.
std::string Latin1ToUtf8(std::string_view bytes) {
    std::u16string wide(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) wide[i] = static_cast<unsigned char>(bytes[i]);
    return Utf16ToUtf8(wide);
}
std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    for (char16_t c : Utf8ToUtf16(std::string(utf8))) out += c < 0x100 ? char(c) : '?';
    return out;
}
}  // namespace

int AttributeCodePage(int charset) { return CodePageOfCharset(charset); }

int AttributeCodePageOfFont(const FontSpec& font) { return CodePageOfFont(&font); }

std::string AttributeTextToUtf8(const std::string& stored, int codePage) {
    const std::string_view text = UpToNul(stored);
    if (PassesAscii(codePage) && IsAsciiText(text)) return std::string(text);
    return CodePageToUtf8(stored, codePage);
}

std::u16string AttributeTextToUtf16(const std::string& stored, int codePage) {
    const std::string_view text = UpToNul(stored);
    if (PassesAscii(codePage) && IsAsciiText(text)) return std::u16string(text.begin(), text.end());
    return ConvertToWide(stored, codePage);
}

std::string AttributeTextFromUtf8(std::string_view utf8, int codePage) {
    utf8 = UpToNul(utf8);
    if (PassesAscii(codePage) && IsAsciiText(utf8)) return std::string(utf8);
    return Utf8ToCodePage(std::string(utf8), codePage);
}

std::string AttributeTextFromUtf16(const std::u16string& text, int codePage) {
    if (PassesAscii(codePage)) {
        size_t n = 0;
        while (n < text.size() && text[n] != u'\0' && text[n] < 0x80) ++n;
        if (n == text.size() || text[n] == u'\0') return std::string(text.begin(), text.begin() + n);
    }
    // ConvertFromWide answers "" for a code page it cannot open: that must
    // never pass for a converted text.
    if (!IsCodePageAvailable(codePage)) throw CodePageError("UTF8 conversion failed");
    return ConvertFromWide(text, codePage);
}

std::string AttributeTextForDisplay(const std::string& stored, int codePage) {
    try {
        return AttributeTextToUtf8(stored, codePage);
    } catch (const CodePageError&) {
        return Latin1ToUtf8(UpToNul(stored));
    }
}

std::string AttributeTextFromInput(const std::string& utf8, int codePage) {
    try {
        return AttributeTextFromUtf8(utf8, codePage);
    } catch (const CodePageError&) {
        return Utf8ToLatin1(UpToNul(utf8));
    }
}

bool CanStoreAttributeText(const std::string& utf8, int codePage, std::string* stored) {
    try {
        std::string bytes = AttributeTextFromUtf8(utf8, codePage);
        if (AttributeTextToUtf8(bytes, codePage) != utf8) return false;
        if (stored) *stored = std::move(bytes);
        return true;
    } catch (const CodePageError&) {
        return false;
    }
}

std::string FirstUnstorableCharacter(const std::string& utf8, int codePage) {
    if (CanStoreAttributeText(utf8, codePage)) return std::string();
    // Character by character: a well-formed sequence, or else one byte alone
    // (a byte that is no UTF-8 is a character of its own, never joined to
    // the letter before it).
    auto length = [&](size_t i) {
        size_t at = i;
        return NextUtf8CodePoint(utf8, at) >= 0 ? at - i : size_t(1);
    };
    size_t firstWide = std::string::npos;
    for (size_t i = 0; i < utf8.size() && utf8[i] != '\0';) {
        const size_t n = length(i);
        const std::string character = utf8.substr(i, n);
        if (!CanStoreAttributeText(character, codePage)) return character;
        if (firstWide == std::string::npos && static_cast<unsigned char>(utf8[i]) >= 0x80) firstWide = i;
        i += n;
    }
    // Each character alone fits, the whole does not (a code page that pairs
    // them otherwise): name the first one beyond ASCII.
    if (firstWide == std::string::npos) return utf8.empty() ? std::string() : utf8.substr(0, 1);
    return utf8.substr(firstWide, length(firstWide));
}

std::string StoredFormOf(const std::string& character, int codePage) {
    const std::string stored = AttributeTextForDisplay(AttributeTextFromInput(character, codePage), codePage);
    return stored.empty() ? std::string("?") : stored;
}

std::string UnstorableTextMessage(const std::string& utf8, int codePage, const std::string& language) {
    if (CanStoreAttributeText(utf8, codePage)) return std::string();
    const std::string page = "code page " + std::to_string(ResolveCodePage(codePage));
    // The language's name is held in the ANSI code page.
    const std::string head = "The text cannot be stored: the language of this attribute, " +
                             QuotedForBox(AttributeTextForDisplay(language, 0)) +
                             ", keeps its texts in " + page;
    if (!IsCodePageAvailable(codePage))
        return head + ", which cannot be opened on this system.\n\nThe text stays in the field.";
    return head + ", which cannot hold \"" + FirstUnstorableCharacter(utf8, codePage) +
           "\".\n\nCorrect the text; it stays in the field.";
}

std::string PasteRefusedText(const std::string& character, int codePage) {
    const std::string page = "code page " + std::to_string(ResolveCodePage(codePage));
    if (!IsCodePageAvailable(codePage))
        return "The clipboard text cannot be pasted here: this field keeps its text in " + page +
               ", which cannot be opened on this system.";
    return "The clipboard text cannot be pasted here: this field keeps its text in " + page +
           ", which cannot hold \"" + character + "\".";
}
