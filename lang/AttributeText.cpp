#include "lang/AttributeText.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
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

// A long text without NUL goes through the conversion in pieces of about a
// megabyte, each ending before a byte that starts a UTF-8 character, so no
// copy of the whole text in UTF-16 is made. Not for UTF-7, whose characters
// depend on the ones before them.
constexpr size_t kConvertPiece = size_t(1) << 20;
bool ConvertsInPieces(std::string_view utf8, int codePage) {
    return utf8.size() > kConvertPiece && codePage != kUtf7 && utf8.find('\0') == std::string_view::npos;
}
template <class F>
void ForEachUtf8Piece(std::string_view utf8, F f) {
    for (size_t from = 0; from < utf8.size();) {
        size_t to = std::min(utf8.size(), from + kConvertPiece);
        while (to < utf8.size() && (static_cast<unsigned char>(utf8[to]) & 0xC0) == 0x80) ++to;
        if (!f(utf8.substr(from, to - from))) return;
        from = to;
    }
}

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
    if (!ConvertsInPieces(utf8, codePage)) return Utf8ToCodePage(std::string(utf8), codePage);
    std::string out;
    out.reserve(utf8.size());
    ForEachUtf8Piece(utf8, [&](std::string_view piece) {
        out += Utf8ToCodePage(std::string(piece), codePage);
        return true;
    });
    return out;
}

namespace {
// The bytes of a text (or a piece of whole characters) and whether they read
// back as the text itself. The conversion tells; only code pages that do not
// convert character by character read the bytes back.
std::string FromUtf8Held(std::string_view utf8, int codePage, bool* held) {
    const std::string_view text = UpToNul(utf8);
    if (PassesAscii(codePage) && IsAsciiText(text)) {
        *held = text.size() == utf8.size();
        return std::string(text);
    }
    Held tells = Held::ReadBackToTell;
    std::string bytes = Utf8ToCodePageHeld(std::string(utf8), codePage, &tells);
    *held = tells == Held::ReadBackToTell ? AttributeTextToUtf8(bytes, codePage) == utf8 : tells == Held::Yes;
    return bytes;
}
}  // namespace

std::string AttributeTextFromUtf8Held(std::string_view utf8, int codePage, bool* held) {
    // A piece of whole characters converts to whole characters of the code
    // page: each piece is held when its bytes read back on their own.
    auto convert = [&](std::string_view piece, std::string& out) {
        bool pieceHeld = false;
        out += FromUtf8Held(piece, codePage, &pieceHeld);
        *held = *held && pieceHeld;
    };
    *held = true;
    std::string out;
    if (!ConvertsInPieces(utf8, codePage)) {
        convert(utf8, out);
        return out;
    }
    out.reserve(utf8.size());
    ForEachUtf8Piece(utf8, [&](std::string_view piece) {
        convert(piece, out);
        return true;
    });
    return out;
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

std::string AttributeTextFromUtf16Held(const std::u16string& text, int codePage, bool* held) {
    if (PassesAscii(codePage)) {
        size_t n = 0;
        while (n < text.size() && text[n] != u'\0' && text[n] < 0x80) ++n;
        if (n == text.size() || text[n] == u'\0') {
            *held = n == text.size();
            return std::string(text.begin(), text.begin() + n);
        }
    }
    if (!IsCodePageAvailable(codePage)) throw CodePageError("UTF8 conversion failed");
    Held tells = Held::ReadBackToTell;
    std::string bytes = ConvertFromWideHeld(text, codePage, &tells);
    *held = tells == Held::ReadBackToTell ? AttributeTextToUtf16(bytes, codePage) == text : tells == Held::Yes;
    return bytes;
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

namespace {
bool CanStoreAsAWhole(const std::string& utf8, int codePage, std::string* stored) {
    try {
        bool held = false;
        std::string bytes = FromUtf8Held(utf8, codePage, &held);
        if (!held) return false;
        if (stored) *stored = std::move(bytes);
        return true;
    } catch (const CodePageError&) {
        return false;
    }
}
}  // namespace

bool CanStoreAttributeText(const std::string& utf8, int codePage, std::string* stored) {
    if (!ConvertsInPieces(utf8, codePage)) return CanStoreAsAWhole(utf8, codePage, stored);
    bool can = true;
    std::string all;
    ForEachUtf8Piece(utf8, [&](std::string_view piece) {
        std::string bytes;
        can = CanStoreAsAWhole(std::string(piece), codePage, stored ? &bytes : nullptr);
        if (stored) all += bytes;
        return can;
    });
    if (can && stored) *stored = std::move(all);
    return can;
}

std::string FirstUnstorableCharacter(const std::string& utf8, int codePage) {
    if (CanStoreAttributeText(utf8, codePage)) return std::string();
    auto startsCharacter = [&](size_t i) { return (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80; };
    // A long text is halved until a short part that cannot be stored is
    // left (each character converts on its own), so that the characters are
    // tried one by one only there.
    size_t from = 0, to = utf8.size();
    if (codePage != kUtf7 && utf8.find('\0') == std::string::npos) {
        while (to - from > 256) {
            size_t mid = from + (to - from) / 2;
            while (mid < to && !startsCharacter(mid)) ++mid;
            if (mid >= to) break;
            if (!CanStoreAttributeText(utf8.substr(from, mid - from), codePage)) to = mid;
            else if (!CanStoreAttributeText(utf8.substr(mid, to - mid), codePage)) from = mid;
            else break;
        }
    }
    // Character by character: a well-formed sequence, or else one byte alone
    // (a byte that is no UTF-8 is a character of its own, never joined to
    // the letter before it).
    auto length = [&](size_t i) {
        size_t at = i;
        return NextUtf8CodePoint(utf8, at) >= 0 ? at - i : size_t(1);
    };
    for (size_t i = from; i < to && utf8[i] != '\0';) {
        const size_t n = length(i);
        const std::string character = utf8.substr(i, n);
        if (!CanStoreAttributeText(character, codePage)) return character;
        i += n;
    }
    // Each character alone fits, the whole does not (a code page that pairs
    // them otherwise): name the first one beyond ASCII.
    for (size_t i = 0; i < utf8.size() && utf8[i] != '\0'; i += length(i))
        if (static_cast<unsigned char>(utf8[i]) >= 0x80) return utf8.substr(i, length(i));
    return utf8.empty() ? std::string() : utf8.substr(0, 1);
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
