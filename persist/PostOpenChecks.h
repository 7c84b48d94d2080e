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
// every entry's text of that attribute and stores the new character set.
// When the new code page cannot hold some characters, a second question
// (CharsetLossText) names how many entries hold such characters, the first
// of them and the document; No there converts nothing. A code page that
// cannot be opened, or a conversion that fails, leaves every text of that
// attribute and its character set as they were and shows the error
// ("Error"). Attributes whose language is not defined here are never
// offered a conversion.
void CheckAttributeCharsets(CDocumentData& doc);

// While one lives, each conversion question begins with the line
// "Document '<title>':" (Propagate File Options asks about several
// documents in a row).
class ScopedNamedConversionQuestions {
public:
    ScopedNamedConversionQuestions();
    ~ScopedNamedConversionQuestions();
    ScopedNamedConversionQuestions(const ScopedNamedConversionQuestions&) = delete;
    ScopedNamedConversionQuestions& operator=(const ScopedNamedConversionQuestions&) = delete;

private:
    bool previous_;
};

// The conversion question for attribute i (0-based).
std::string CharsetQuestionText(int i, const std::string& attributeName, int stored, int present);
// The second question: entries of attribute i whose characters the code page
// of the character set present cannot hold exactly; storedAs is what the
// conversion keeps in place of the first (a like character or "?").
std::string CharsetLossText(int i, const std::string& attributeName, int present, size_t entries,
                            const std::string& character, const std::string& document,
                            const std::string& storedAs = "?");
// The error of a conversion whose code page cannot be opened.
std::string CharsetFailureText(int i, const std::string& attributeName, int codePage, const std::string& document);

// Makes the program's current language follow attribute 1: posts the
// language menu command 40100 + n for a registered language n that is not
// current already.
void ActivateFirstAttributeLanguage(CDocumentData& doc);

extern const char* const kActiveVerifyTitle;   // "Active document: Verify Attribute names and languages"
