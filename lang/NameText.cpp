#include "lang/NameText.h"

#include "lang/AttributeText.h"
#include "lang/CodePage.h"

// Code page 0 is the installation's ANSI code page.
std::string NameToUtf8(const std::string& stored) { return AttributeTextForDisplay(stored, 0); }

bool NameFromUtf8(const std::string& utf8, std::string* stored) { return CanStoreAttributeText(utf8, 0, stored); }

std::string LanguageNameRefusedText(const std::string& utf8) {
    return "The language cannot be named \"" + utf8 + "\": language names are stored in code page " +
           std::to_string(ResolveCodePage(0)) + ", which cannot hold \"" + FirstUnstorableCharacter(utf8, 0) + "\".";
}
