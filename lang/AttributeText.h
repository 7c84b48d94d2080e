#pragma once
#include <string>

// The one way between an attribute's stored text and the text windows show.
// Entries keep each attribute's text as 8-bit bytes in the attribute's code
// page; windows work in UTF-8 (and turn that into their own strings with the
// wx helpers of platform/gui/WxPlatform.h).

// The code page of an attribute whose language has this character set.
int AttributeCodePage(int charset);
// The stored bytes of an attribute as UTF-8.
std::string AttributeTextToUtf8(const std::string& stored, int codePage);
// UTF-8 text as the attribute stores it; characters the code page lacks are
// replaced.
std::string AttributeTextFromUtf8(const std::string& utf8, int codePage);
// Whether the code page holds the text: it comes back unchanged from being
// stored. On true, stored (when given) receives the bytes.
bool CanStoreAttributeText(const std::string& utf8, int codePage, std::string* stored = nullptr);
