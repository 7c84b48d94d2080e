#pragma once
#include <string>

// Text conversions of the stored forms. 8-bit texts are in a code page (0 is
// the installation's ANSI code page); the XML library holds UTF-8; the
// container and the card attributes are UTF-16. Conversions never fail on
// content: bad bytes become U+FFFD, unmappable characters '?'.

// UTF-16 <-> UTF-8 (a lone surrogate or a bad UTF-8 sequence becomes U+FFFD).
std::string PersistUtf16ToUtf8(const std::u16string& s);
std::u16string PersistUtf8ToUtf16(const char* s, size_t n);

// 8-bit text in a code page <-> UTF-16 / UTF-8. Pure ASCII passes through
// without touching the code-page layer.
std::u16string CodePageToUtf16(const std::string& s, int codePage);
std::string Utf16ToCodePage(const std::u16string& s, int codePage);
std::string CodePageToUtf8Text(const std::string& s, int codePage);
std::string Utf8ToCodePageText(const char* s, int codePage);

// The code page of a character set (0 for a character set without one).
int PersistCodePageOfCharset(int charset);
