#pragma once
#include <string>
#include <string_view>

struct FontSpec;

// The one way between an attribute's stored text and the text windows show.
// Entries keep each attribute's text as 8-bit bytes in the attribute's code
// page (0 is the installation's ANSI code page); the stored forms and the
// windows work in UTF-8 or UTF-16. Windows reach wx strings only through
// lang/gui/AttributeTextWx.h.
//
// Pure ASCII passes through without touching the code-page layer (except in
// UTF-7, 65000, where it is not itself). Characters a code page lacks become
// '?', bytes that are no character U+FFFD.

// The code page of an attribute whose language has this character set.
int AttributeCodePage(int charset);
// The code page of an attribute shown in this font (its character set's).
int AttributeCodePageOfFont(const FontSpec& font);

// The stored bytes (up to a NUL) as UTF-8 or UTF-16. Throws CodePageError
// when the code page cannot be opened: the stored forms report that.
std::string AttributeTextToUtf8(const std::string& stored, int codePage);
std::u16string AttributeTextToUtf16(const std::string& stored, int codePage);
// UTF-8 or UTF-16 text (up to a NUL) as the attribute stores it. Both throw
// CodePageError when the code page cannot be opened.
std::string AttributeTextFromUtf8(std::string_view utf8, int codePage);
std::string AttributeTextFromUtf16(const std::u16string& text, int codePage);

// What windows show and take: never throw. Where the code page cannot be
// opened every byte is shown as the character of its number (Latin-1), so no
// text is dropped, and characters beyond that are stored as '?'.
std::string AttributeTextForDisplay(const std::string& stored, int codePage);
std::string AttributeTextFromInput(const std::string& utf8, int codePage);

// Whether the code page holds the text: it comes back unchanged from being
// stored. On true, stored (when given) receives the bytes. A code page that
// cannot be opened holds nothing.
bool CanStoreAttributeText(const std::string& utf8, int codePage, std::string* stored = nullptr);

// The text in the code page as AttributeTextFromUtf8 gives it, converted
// once; *held tells what CanStoreAttributeText answers (the bytes read back
// as the text), told by the conversion itself (Utf8ToCodePageHeld), never by
// converting the bytes back, except in the few code pages that do not
// convert character by character. Throws CodePageError where the code page
// cannot be opened.
std::string AttributeTextFromUtf8Held(std::string_view utf8, int codePage, bool* held);
// The same from UTF-16: the bytes of AttributeTextFromUtf16, and whether
// they read back (AttributeTextToUtf16) as the text.
std::string AttributeTextFromUtf16Held(const std::u16string& text, int codePage, bool* held);

// The first character of the text (as UTF-8) that the code page cannot hold;
// "" when the code page holds the whole text.
std::string FirstUnstorableCharacter(const std::string& utf8, int codePage);

// What the code page keeps of a character it cannot hold exactly (UTF-8): a
// like character where the conversion has one ("～" for "〜" in code page
// 932), else "?".
std::string StoredFormOf(const std::string& character, int codePage);

// The box text that refuses to paste a text holding this character (the
// first one the field's code page cannot hold, as UTF-8).
std::string PasteRefusedText(const std::string& character, int codePage);

// The box text that refuses to store a text in an attribute of this language
// (its code page): names the first character the code page cannot hold, or
// the code page when it cannot be opened. "" when the text can be stored.
// language is the name as held (ANSI code page).
std::string UnstorableTextMessage(const std::string& utf8, int codePage, const std::string& language);
