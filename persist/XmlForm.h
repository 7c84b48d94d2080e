#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "persist/XmlDocument.h"
#include "platform/ServiceSlot.h"

class CDocumentData;

// The XML form of a document: root "MemorA" with one "Header" (version,
// name, attribute names, languages and fonts, Test and Learn orders, the
// Leitner flag, the six colour modes, the current mode, the skills) and one
// "Lesson" per lesson ("Name", "Level1".."Level5" with "Card" elements).
inline constexpr const char* kRootElement = "MemorA";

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
template <> std::shared_ptr<IAttributeVerifier> MakeDefaultService<IAttributeVerifier>();
inline IAttributeVerifier& GetAttributeVerifier() { return GetService<IAttributeVerifier>(); }

// Builds the whole tree into a fresh wrapper; throws on any failure. The
// header's "Name" is `name` (UTF-8), by default the document's title before
// its first ".".
void BuildXmlTree(const CDocumentData& doc, CXmlDocument& xml);
void BuildXmlTree(const CDocumentData& doc, CXmlDocument& xml, const std::string& name);
// BuildXmlTree with the failure box: "Save Failure" once, false. A text that
// cannot be converted (a code page that cannot be opened) adds the file, the
// code page and the setting that chose it. Written to `path`, the header
// names the file written (Save As writes the new name, not the old title).
bool WriteXml(const CDocumentData& doc, CXmlDocument& xml, const std::string& path = std::string());

// Resets the reader state of the document (no current lesson or stack, XML
// check pending) and reads the tree below node into it. Returns true when the
// node has at least one child node. Throws what the model throws.
// path names the file in the question about characters the attributes'
// code pages cannot hold (see ReadDeclinedError).
bool ReadXmlTree(CDocumentData& doc, XmlNode node, const std::string& path = std::string());

// The reader over a document whose tree comes in pieces: the document node
// and the root element first (ReadNode), then each of the root's children
// with everything below it (ReadSubtree), all in document order. Starts as
// ReadXmlTree does (no current lesson or stack, XML check pending) and reads
// the nodes alike.
struct XmlReaderState;
class CXmlPieceReader {
public:
    explicit CXmlPieceReader(CDocumentData& doc, const std::string& path = std::string());
    ~CXmlPieceReader();
    CXmlPieceReader(const CXmlPieceReader&) = delete;
    CXmlPieceReader& operator=(const CXmlPieceReader&) = delete;
    void ReadNode(XmlNode node);
    void ReadSubtree(XmlNode node);

private:
    std::unique_ptr<XmlReaderState> state_;
};

// Unpacks a container and reads its document. The writer's plain shape
// (SplitPlainXml) is parsed and read a group of lessons at a time, so that the
// tree of the whole document never exists at once; any other text is parsed
// whole and read by ReadXmlTree. status tells a refused container or text
// (false, status Damaged or NotContainer; BadXml for a sound container whose
// text the parser refuses, *xmlReason then saying why for the user); otherwise
// the result is that of ReadXmlTree. A text refused by the parser in a later
// group is refused after the groups before it have been read. Throws what the
// model throws.
bool ReadContainerXml(CDocumentData& doc, const uint8_t* data, size_t size, ContainerStatus& status,
                      std::string* xmlReason = nullptr, const std::string& path = std::string());
// The bytes the last ReadContainerXml examined to count lines (each byte of
// the text at most once, whatever the number of groups).
size_t LastContainerLineScanBytes();

// Title of the load-time verification sheet.
extern const char* const kOpeningVerifyTitle;

// A card text that the code page of its attribute's stored character set
// cannot hold exactly (that character set names no code page here, or its
// code page lacks the characters) would be read with a like character or "?"
// in their place. The readers ask once per attribute (caption
// kReadLossCaption, Yes/No), naming the first such character and what is
// stored for it (storedAs); No throws ReadDeclinedError, which ends the open
// with no further box.
extern const char* const kReadLossCaption;
std::string ReadLossText(const std::string& path, int i, const std::string& attributeName, int storedCharset,
                         const std::string& character, const std::string& storedAs);
class ReadDeclinedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
