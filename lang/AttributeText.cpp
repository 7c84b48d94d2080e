#include "lang/AttributeText.h"

#include <utility>

#include "lang/CodePage.h"

int AttributeCodePage(int charset) { return CodePageOfCharset(charset); }

std::string AttributeTextToUtf8(const std::string& stored, int codePage) { return CodePageToUtf8(stored, codePage); }

std::string AttributeTextFromUtf8(const std::string& utf8, int codePage) { return Utf8ToCodePage(utf8, codePage); }

bool CanStoreAttributeText(const std::string& utf8, int codePage, std::string* stored) {
    std::string bytes = AttributeTextFromUtf8(utf8, codePage);
    if (AttributeTextToUtf8(bytes, codePage) != utf8) return false;
    if (stored) *stored = std::move(bytes);
    return true;
}
