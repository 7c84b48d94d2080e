/*
 * Bridges wx strings and stored attribute text or held names; each function is one conversion
 * call, with Wx and Utf8 taking care of the wxString side.
 */
#include "lang/gui/AttributeTextWx.h"

#include "lang/AttributeText.h"
#include "lang/NameText.h"
#include "platform/gui/WxPlatform.h"

wxString AttributeTextToWx(const std::string& stored, int codePage) {
    return Wx(AttributeTextForDisplay(stored, codePage));
}

std::string AttributeTextFromWx(const wxString& text, int codePage) {
    return AttributeTextFromInput(Utf8(text), codePage);
}

wxString NameToWx(const std::string& held) { return Wx(NameToUtf8(held)); }
