#pragma once
#include <string>

#include <wx/string.h>

// Where attribute text meets wx strings: the stored bytes of an attribute in
// its code page shown in a window, and what a window holds stored back. Never
// throw (see AttributeTextForDisplay and AttributeTextFromInput in
// lang/AttributeText.h).
wxString AttributeTextToWx(const std::string& stored, int codePage);
std::string AttributeTextFromWx(const wxString& text, int codePage);

// Names held in the ANSI code page (language and lesson names, see
// lang/NameText.h) as a window shows them.
wxString NameToWx(const std::string& held);
