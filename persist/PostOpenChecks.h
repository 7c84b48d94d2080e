#pragma once
#include <string>

class CDocumentData;

// The checks the idle step runs on the active document after an open, so
// that its attribute languages fit this installation:
//  1. attributes without a language ("<not specified>", after a text-format
//     file) ask for one through the Select Language dialog (the language
//     tools' EditLanguages); a cancel ends the question for this document
//     (*languageDeclined is set, and a later call with it set asks nothing);
//  2. once per document, languages this installation does not define open
//     the reduced file options (IAttributeVerifier, XmlForm.h);
//  3. once per document, attributes stored in another character set than
//     their language's offer a conversion.
void VerifyAttributeLanguages(CDocumentData& doc, bool* languageDeclined = nullptr);

// Some attribute's language is exactly "<not specified>".
bool HasUnspecifiedLanguage(const CDocumentData& doc);
// Some attribute's language is not defined in this installation.
bool HasUndefinedLanguage(const CDocumentData& doc);

// Step 3 alone (also run after the file options were applied). Each
// attribute is asked about separately ("Confirm conversion"); Yes converts
// every entry's text of that attribute and stores the new character set. A
// conversion that fails leaves every text of that attribute as it was and
// shows the error ("Error"). Attributes whose language is not defined here
// are never offered a conversion.
void CheckAttributeCharsets(CDocumentData& doc);

// The conversion question for attribute i (0-based).
std::string CharsetQuestionText(int i, const std::string& attributeName, int stored, int present);

// Makes the program's current language follow attribute 1: posts the
// language menu command 40100 + n for a registered language n that is not
// current already.
void ActivateFirstAttributeLanguage(CDocumentData& doc);

extern const char* const kActiveVerifyTitle;   // "Active document: Verify Attribute names and languages"
