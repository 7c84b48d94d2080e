#include "lang/NameText.h"

#include "lang/AttributeText.h"

// Code page 0 is the installation's ANSI code page.
std::string NameToUtf8(const std::string& stored) { return AttributeTextForDisplay(stored, 0); }

bool NameFromUtf8(const std::string& utf8, std::string* stored) { return CanStoreAttributeText(utf8, 0, stored); }
