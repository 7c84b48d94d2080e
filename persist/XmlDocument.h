#pragma once
#include <map>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "persist/Container.h"

// Why the parser refused a text: it holds no element at all (empty, blank or
// all NUL), or it is not well formed at a line (counted from 1 at the start of
// the text given to the load).
struct XmlParseProblem {
    bool empty = false;
    size_t line = 0;
    std::string what;   // the parser's own words
    // Set instead when a plain text could not be decoded from the encoding
    // it declares: the whole reason for the user.
    std::string encoding;
};
// The reason for the user: "the document's XML is empty" or "the document's
// XML is not well formed at line N (...)"; linesBefore is added to the line
// (the lines of the text before the piece that was parsed).
std::string XmlProblemReason(const XmlParseProblem& problem, size_t linesBefore = 0);

// A DOM node as the XML reader walks it.
using XmlNode = pugi::xml_node;

// Node types as the DOM standard numbers them.
namespace xmlnode {
enum Type { Unknown = 0, Element = 1, Text = 3, CData = 4, ProcessingInstruction = 7, Comment = 8,
            Document = 9, DocumentType = 10 };
}

// One attribute as read: its 8-bit text and the character set in which the
// caller wants it decoded (stored before reading; 0 = the ANSI code page).
struct CXmlAttrEntry {
    std::string text;
    int charset = 0;
};
// Attribute name -> entry. "-->" receives the text of a node without
// attributes (a text node); an entry "--->" gives, in its charset field, the
// code page (a code-page number) in which that text is decoded.
using CXmlAttrMap = std::map<std::string, CXmlAttrEntry>;

// The program's only access to XML: builds a tree top-down with a cursor for
// the writer, loads and saves it plain or as the compressed container, and
// turns single nodes into names and attribute maps for the reader. Names and
// 8-bit values are in the ANSI code page (code page 0).
class CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Writer.
    void BeginElement(const std::string& name);
    void EndElement();
    void AddTextElement(const std::string& name, const std::string& text);
    // A text element whose text is already UTF-8 (a file's title).
    void AddTextElementUtf8(const std::string& name, const std::string& utf8);
    void SetAttribute(const std::string& name, int value);
    void SetAttribute(const std::string& name, const std::string& value);
    void SetAttribute(const std::string& name, const char* value) { SetAttribute(name, std::string(value)); }
    void SetAttribute(const std::string& name, const std::u16string& value);
    // An ASCII name and a value already in UTF-8.
    void SetAttributeUtf8(const char* name, const char* utf8);

    // Whole document. Save writes through a temporary file renamed over the
    // target; it returns false (and leaves any existing file untouched) when
    // the file cannot be written. Load with compressed true returns false for
    // anything that is not a sound container holding well-formed XML; the
    // plain load throws std::logic_error("Loading XML document failed") when
    // the file cannot be read or parsed.
    bool Save(const std::string& path, bool compressed);
    bool Load(const std::string& path, bool compressed);

    // Container load from bytes in memory; status tells why it failed
    // (BadXml: LastParseProblem says why).
    bool LoadContainerBytes(const uint8_t* data, size_t size, ContainerStatus* status = nullptr);
    // Plain XML from bytes in the encoding they declare (a Unicode form, or
    // any encoding the C library converts: "Shift_JIS" as code page 932);
    // false when refused (LastParseProblem().encoding then names an encoding
    // that cannot be decoded).
    bool LoadPlainBytes(const void* data, size_t size);

    // UTF-8 text parsed where it lies (the parser writes into it): the whole
    // of a document, or (fragment true) one or more elements, the tree then
    // holding them as children of the document node. The text must outlive
    // the tree. False when refused.
    bool LoadUtf8InPlace(char* text, size_t length, bool fragment);
    // Why the last of these loads was refused by the parser.
    const XmlParseProblem& LastParseProblem() const { return problem_; }

    // The serialised tree: UTF-16LE code units without declaration or
    // formatting (the container payload, without its NUL), or UTF-8.
    std::u16string SerializeUtf16() const;
    std::string SerializeUtf8(bool declaration = false) const;

    // The current parent: after construction and after a load the document node.
    XmlNode GetCurrentParent() const { return parent_; }
    pugi::xml_document& Dom() { return doc_; }

    // Reader.
    static int ReadElement(XmlNode node, std::string& name, CXmlAttrMap& attributes);
    static void ReadAttributes(XmlNode node, CXmlAttrMap& attributes);

private:
    // Notes why the parser refused the text (before the text is freed).
    void NoteProblem(const char* text, size_t length, const pugi::xml_parse_result& result);

    pugi::xml_document doc_;
    XmlNode parent_;
    XmlParseProblem problem_;
};

// The plain shape of a document as the writer saves it: optional white
// space, one root element whose content is elements and white space between
// them, optional white space; no declaration, comment, CDATA section,
// processing instruction or document type anywhere. For such a text, the
// root's start tag and its children in groups of about groupBytes bytes each
// (a group starts at a child's "<" and ends after a child's last ">").
struct XmlPlainSplit {
    size_t rootStart = 0;    // the root's "<"
    size_t rootTagEnd = 0;   // after the root's start tag
    std::string rootName;
    std::vector<std::pair<size_t, size_t>> groups;   // [begin, end) offsets
};
// Splits UTF-8 text of the plain shape, checking on the way all that the
// parser checks in it (names, attribute syntax, matching end tags). False for
// any other shape or any fault, and for a root without child elements: such
// a text is parsed whole, and the parser reports what is wrong.
bool SplitPlainXml(const char* text, size_t length, size_t groupBytes, XmlPlainSplit& out);

// The encoding named by the XML declaration at the start of a text given in
// single bytes ("" when there is none), and such a text converted to UTF-8;
// false with the reason for the user when the encoding is unknown here or
// the text is not in it.
std::string DeclaredXmlEncoding(const void* data, size_t size);
bool DecodeDeclaredXml(const void* data, size_t size, const std::string& declared, std::string& utf8,
                       std::string& reason);

// The node's name in the ANSI code page ("#text" for a text node,
// "#document" for the document node).
std::string GetXmlNodeName(XmlNode node);

// Parser options used for every load: the default set, keeping a
// whitespace-only text that is an element's only content, and without
// line-end normalisation (CR LF inside names survives a round trip).
unsigned XmlParseOptions();
