#pragma once
#include <memory>
#include <string>

#include "persist/XmlDocument.h"

class CDocumentData;

// The XML form of a document: root "MemorA" with one "Header" (version,
// name, attribute names, languages and fonts, Test and Learn orders, the
// Leitner flag, the six colour modes, the current mode, the skills) and one
// "Lesson" per lesson ("Name", "Level1".."Level5" with "Card" elements).

// The attribute names and languages as the verification sheet (the reduced
// file options) shows and returns them.
struct AttributeVerification {
    std::string names[4];
    std::string languages[4];
};

// The reduced file-options sheet that lets the user verify attribute names
// and languages. The GUI installs one; without it the sheet counts as closed
// with Cancel and the values unchanged.
class IAttributeVerifier {
public:
    virtual ~IAttributeVerifier() = default;
    // Shows the sheet with the given title, filled from values. Returns true
    // for OK. Whichever way it closed, values holds what the page showed
    // when it closed.
    virtual bool Verify(const std::string& title, CDocumentData& doc, AttributeVerification& values) = 0;
};
IAttributeVerifier& GetAttributeVerifier();
std::unique_ptr<IAttributeVerifier> InstallAttributeVerifier(std::unique_ptr<IAttributeVerifier> v);
// Whether a verifier other than the cancelling default is installed.
bool IsAttributeVerifierInstalled();

// Builds the whole tree into a fresh wrapper; throws on any failure.
void BuildXmlTree(const CDocumentData& doc, CXmlDocument& xml);
// BuildXmlTree with the failure box: "Save Failure" once, false.
bool WriteXml(const CDocumentData& doc, CXmlDocument& xml);

// Resets the reader state of the document (no current lesson or stack, XML
// check pending) and reads the tree below node into it. Returns true when the
// node has at least one child node. Throws what the model throws.
bool ReadXmlTree(CDocumentData& doc, XmlNode node);

// Title of the load-time verification sheet.
extern const char* const kOpeningVerifyTitle;
