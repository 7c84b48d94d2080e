/*
 * Wraps one pugixml tree, `doc_`, for both writing and reading. The writer builds the tree
 * top-down: `parent_` is a cursor, moved down by BeginElement and back up by EndElement, so those
 * calls must pair. Save writes the tree as plain UTF-8 or as a compressed UTF-16LE container. The
 * loads first reset the tree and put the cursor back on the document node. Refusals are recorded
 * in `problem_` for the user's message. Plain texts in a declared legacy encoding go through iconv
 * before parsing. SplitPlainXml and the reader helpers work on text or on single nodes and keep no
 * state.
 */
#include "persist/XmlDocument.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "persist/FileIo.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "persist/PersistText.h"

namespace {

// Names, languages and titles are held in the ANSI code page.
std::string AnsiToUtf8(const std::string& text) {
    // Any CodePageError from the conversion is replaced by one carrying the reason
    // CodePageUnavailableReason gives for code page 0.
    try {
        return AttributeTextToUtf8(text, 0);
    } catch (const CodePageError&) {
        throw CodePageError(CodePageUnavailableReason(0, 0));
    }
}

// Collects everything save writes into one string; for UTF-16LE output it holds the raw bytes, two
// per code unit.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

// Removing parse_eol keeps CR characters as they are instead of folding CR LF into LF.
unsigned XmlParseOptions() {
    return (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~unsigned(pugi::parse_eol);
}

// The cursor starts on the document node, so the first BeginElement creates the root element.
CXmlDocument::CXmlDocument() : parent_(doc_) {}

// The cursor moves into the new child, so later attributes and children go there; a failed append
// throws rather than leaving the cursor on a null node.
void CXmlDocument::BeginElement(const std::string& name) {
    XmlNode n = parent_.append_child(AnsiToUtf8(name).c_str());
    if (!n) throw std::runtime_error("XML element could not be created");
    parent_ = n;
}

// On the document node parent() is null, so an EndElement without a matching BeginElement throws.
void CXmlDocument::EndElement() {
    XmlNode p = parent_.parent();
    if (!p) throw std::logic_error("XML element ended without a begun element");
    parent_ = p;
}

void CXmlDocument::AddTextElement(const std::string& name, const std::string& text) {
    AddTextElementUtf8(name, AnsiToUtf8(text));
}

void CXmlDocument::AddTextElementUtf8(const std::string& name, const std::string& utf8) {
    BeginElement(name);
    // An empty text adds no pcdata child, so the element is saved as an empty-element tag.
    if (!utf8.empty()) parent_.append_child(pugi::node_pcdata).set_value(utf8.c_str());
    EndElement();
}

namespace {
// An attribute already present under the same converted name is reused, so setting it twice
// overwrites the value instead of adding a duplicate.
pugi::xml_attribute AttributeFor(XmlNode parent, const std::string& name) {
    if (parent.type() != pugi::node_element) throw std::logic_error("XML attribute without an element");
    const std::string n = AnsiToUtf8(name);
    pugi::xml_attribute a = parent.attribute(n.c_str());
    if (!a) a = parent.append_attribute(n.c_str());
    return a;
}
}  // namespace

void CXmlDocument::SetAttribute(const std::string& name, int value) {
    AttributeFor(parent_, name).set_value(std::to_string(value).c_str());
}

void CXmlDocument::SetAttribute(const std::string& name, const std::string& value) {
    AttributeFor(parent_, name).set_value(AnsiToUtf8(value).c_str());
}

// UTF-16 values skip the ANSI conversion and go straight to UTF-8.
void CXmlDocument::SetAttribute(const std::string& name, const std::u16string& value) {
    AttributeFor(parent_, name).set_value(Utf16ToUtf8(value).c_str());
}

// Same rule as AttributeFor, but name and value are used byte for byte, with no code-page
// conversion.
void CXmlDocument::SetAttributeUtf8(const char* name, const char* utf8) {
    if (parent_.type() != pugi::node_element) throw std::logic_error("XML attribute without an element");
    pugi::xml_attribute a = parent_.attribute(name);
    if (!a) a = parent_.append_attribute(name);
    a.set_value(utf8);
}

// Each pair of bytes is read little-endian; for example bytes 0x3C 0x00 give u'<'. The unit count
// is the byte count divided by 2.
std::u16string CXmlDocument::SerializeUtf16() const {
    StringWriter w;
    doc_.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf16_le);
    std::u16string out(w.out.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(w.out[2 * i]) | (uint16_t(uint8_t(w.out[2 * i + 1])) << 8));
    return out;
}

std::string CXmlDocument::SerializeUtf8(bool declaration) const {
    StringWriter w;
    // format_raw writes no indentation or line breaks between elements; the declaration is added
    // only when asked for.
    unsigned flags = pugi::format_raw | (declaration ? 0u : unsigned(pugi::format_no_declaration));
    doc_.save(w, "", flags, pugi::encoding_utf8);
    return w.out;
}

bool CXmlDocument::Save(const std::string& path, bool compressed) {
    if (compressed) {
        StringWriter w;
        doc_.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf16_le);
        // Two zero bytes form a NUL code unit that is stored with the text, and they are counted
        // in the size limit below.
        w.out.append(2, '\0');
        std::vector<uint8_t> bytes;
        // A text over the limit is refused before packing, with a reason for the user; no file is
        // written.
        if (w.out.size() > kContainerMaxTextLength) {
            SetLastFileError("the document's text (" + std::to_string(w.out.size()) +
                             " bytes) is larger than the compressed form allows (" +
                             std::to_string(kContainerMaxTextLength) +
                             " bytes): split the document into smaller ones");
            return false;
        }
        if (!PackContainerTerminated(w.out.data(), w.out.size(), bytes)) {
            SetLastFileError("the document could not be compressed");
            return false;
        }
        return WriteFileReplacing(path, bytes.data(), bytes.size());
    }
    // The plain form is UTF-8 with an XML declaration.
    std::string text = SerializeUtf8(true);
    return WriteFileReplacing(path, text.data(), text.size());
}

bool CXmlDocument::LoadContainerBytes(const uint8_t* data, size_t size, ContainerStatus* status) {
    // The tree is emptied first, so every failure below leaves an empty tree with the cursor on
    // the document node.
    doc_.reset();
    parent_ = doc_;
    char* text = nullptr;
    size_t bytes = 0;
    // The container is unpacked with pugixml's own allocator, so that load_buffer_inplace_own can
    // take the buffer and free it with its deallocator.
    ContainerStatus st = UnpackContainerUtf8(data, size, pugi::get_memory_allocation_function(),
                                             pugi::get_memory_deallocation_function(), text, bytes);
    if (status) *status = st;
    if (st != ContainerStatus::Ok) return false;
    // The text comes out of the container as UTF-8, the parser's own form:
    // it parses it where it lies and frees it with the tree. Its NUL byte
    // goes with it, as in the parser's own copy of a converted text (the
    // parser overwrites the last byte it is given).
    pugi::xml_parse_result r =
        doc_.load_buffer_inplace_own(text, bytes + 1, XmlParseOptions(), pugi::encoding_utf8);
    // The problem is noted before reset, because reset frees the owned text. status becomes BadXml
    // even though unpacking gave Ok.
    if (!r) {
        NoteProblem(text, bytes, r);
        doc_.reset();
        parent_ = doc_;
        if (status) *status = ContainerStatus::BadXml;
        return false;
    }
    parent_ = doc_;
    return true;
}

void CXmlDocument::NoteProblem(const char* text, size_t length, const pugi::xml_parse_result& result) {
    problem_ = XmlParseProblem();
    const size_t at = std::min(size_t(result.offset < 0 ? 0 : result.offset), length);
    // No element at all: nothing but blanks (or NUL bytes) before the end.
    bool blank = true;
    for (size_t i = 0; i < length && blank; ++i)
        blank = text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' || text[i] == '\0';
    // A text holding only a comment also lacks a document element, but it is not blank, so it is
    // reported as not well formed.
    problem_.empty = result.status == pugi::status_no_document_element && blank;
    problem_.line = 1;
    for (size_t i = 0; i < at; ++i) problem_.line += text[i] == '\n';
    problem_.what = result.description();
}

std::string XmlProblemReason(const XmlParseProblem& problem, size_t linesBefore) {
    if (problem.empty) return "the document's XML is empty";
    std::string reason = "the document's XML is not well formed at line " + std::to_string(problem.line + linesBefore);
    if (!problem.what.empty()) reason += " (" + problem.what + ")";
    return reason;
}

bool CXmlDocument::LoadUtf8InPlace(char* text, size_t length, bool fragment) {
    doc_.reset();
    parent_ = doc_;
    // With fragment, several top-level elements are accepted as children of the document node.
    const unsigned options = XmlParseOptions() | (fragment ? unsigned(pugi::parse_fragment) : 0u);
    // load_buffer_inplace does not take the text, so the caller keeps owning it for as long as the
    // tree lives.
    if (pugi::xml_parse_result r = doc_.load_buffer_inplace(text, length, options, pugi::encoding_utf8); !r) {
        NoteProblem(text, length, r);
        doc_.reset();
        return false;
    }
    return true;
}

namespace {

// The parser's classes of characters: white space, and the characters that
// may start or continue a name (any byte of a multi-byte sequence among them).
bool IsXmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Any byte at or above 0x80 counts, so UTF-8 names pass without being decoded.
bool IsNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A start tag at s[i] == '<'. On success i is past it, the name is
// [nameAt, nameAt + nameLength) and empty tells an empty-element tag.
bool ScanStartTag(const unsigned char* s, size_t n, size_t& i, size_t& nameAt, size_t& nameLength, bool& empty) {
    size_t j = i + 1;
    // '!' and '?' are no name starts, so comments, CDATA, doctypes and processing instructions
    // fail here.
    if (j >= n || !IsNameStart(s[j])) return false;
    nameAt = j;
    while (j < n && IsNameChar(s[j])) ++j;
    nameLength = j - nameAt;
    for (;;) {
        if (j >= n) return false;
        if (s[j] == '>') {
            empty = false;
            i = j + 1;
            return true;
        }
        if (s[j] == '/') {
            if (j + 1 >= n || s[j + 1] != '>') return false;
            empty = true;
            i = j + 2;
            return true;
        }
        // An attribute, after white space: name = "value" or 'value'.
        if (!IsXmlSpace(s[j])) return false;
        while (j < n && IsXmlSpace(s[j])) ++j;
        if (j >= n) return false;
        // Back to the top of the loop: white space before '>' or "/>" is allowed.
        if (s[j] == '>' || s[j] == '/') continue;
        if (!IsNameStart(s[j])) return false;
        while (j < n && IsNameChar(s[j])) ++j;
        while (j < n && IsXmlSpace(s[j])) ++j;
        if (j >= n || s[j] != '=') return false;
        ++j;
        while (j < n && IsXmlSpace(s[j])) ++j;
        if (j >= n || (s[j] != '"' && s[j] != '\'')) return false;
        const unsigned char quote = s[j++];
        // A value ends at the next byte equal to its opening quote; entities inside it are not
        // checked.
        const void* close = std::memchr(s + j, quote, n - j);
        if (!close) return false;
        const size_t end = size_t(static_cast<const unsigned char*>(close) - s);
        if (std::memchr(s + j, '<', end - j)) return false;   // stricter than needed: parse it whole
        j = end + 1;
    }
}

// An end tag at s[i] == '<', s[i + 1] == '/', closing the given name.
bool ScanEndTag(const unsigned char* s, size_t n, size_t& i, const unsigned char* name, size_t nameLength) {
    size_t j = i + 2;
    const size_t at = j;
    while (j < n && IsNameChar(s[j])) ++j;
    // The name must match the open element's name in length and in every byte.
    if (j - at != nameLength || std::memcmp(s + at, name, nameLength) != 0) return false;
    while (j < n && IsXmlSpace(s[j])) ++j;
    if (j >= n || s[j] != '>') return false;
    i = j + 1;
    return true;
}

}  // namespace

// Walks the text once with a stack of open elements below the root. Only top-level children decide
// where groups are cut. For example, with groupBytes 100 and children 40 bytes long, a group
// closes after the third child, once its span reaches at least 100.
bool SplitPlainXml(const char* text, size_t length, size_t groupBytes, XmlPlainSplit& out) {
    out = XmlPlainSplit();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const size_t n = length;
    size_t i = 0;
    while (i < n && IsXmlSpace(s[i])) ++i;
    // Anything but white space before the first '<' (a BOM, a declaration) refuses the plain
    // shape.
    if (i >= n || s[i] != '<') return false;
    out.rootStart = i;
    size_t rootName = 0, rootNameLength = 0;
    bool empty = false;
    // An empty-element root has no children to group and is refused.
    if (!ScanStartTag(s, n, i, rootName, rootNameLength, empty) || empty) return false;
    out.rootTagEnd = i;
    out.rootName.assign(text + rootName, rootNameLength);

    // The open elements below the root: where their names are.
    std::vector<std::pair<size_t, size_t>> open;
    // Marks that no group is open.
    constexpr size_t kNone = size_t(-1);
    size_t groupStart = kNone, lastChildEnd = 0;
    // Called when a top-level child has closed. A group closes once it spans groupBytes, so every
    // group but the last is at least that long.
    auto childEnded = [&] {
        lastChildEnd = i;
        if (i - groupStart >= groupBytes) {
            out.groups.emplace_back(groupStart, i);
            groupStart = kNone;
        }
    };
    for (;;) {
        if (open.empty()) {
            // Directly in the root: white space only.
            while (i < n && IsXmlSpace(s[i])) ++i;
        } else {
            // Inside a child, character data is skipped up to the next '<'.
            const void* lt = i < n ? std::memchr(s + i, '<', n - i) : nullptr;
            if (!lt) return false;
            i = size_t(static_cast<const unsigned char*>(lt) - s);
        }
        // At least two bytes are needed to tell a start tag from an end tag.
        if (i + 1 >= n || s[i] != '<') return false;
        if (s[i + 1] == '/') {
            if (open.empty()) {
                // After the root's end tag only white space may follow to the end of the text.
                if (!ScanEndTag(s, n, i, s + rootName, rootNameLength)) return false;
                while (i < n && IsXmlSpace(s[i])) ++i;
                if (i != n) return false;
                // The last open group ends after its last child, leaving out the white space
                // before the root's end tag.
                if (groupStart != kNone) out.groups.emplace_back(groupStart, lastChildEnd);
                // A root without child elements gives no groups and so false.
                return !out.groups.empty();
            }
            if (!ScanEndTag(s, n, i, s + open.back().first, open.back().second)) return false;
            open.pop_back();
            if (open.empty()) childEnded();
            continue;
        }
        // A group begins at the '<' of a top-level child's start tag.
        if (open.empty() && groupStart == kNone) groupStart = i;
        size_t name = 0, nameLength = 0;
        if (!ScanStartTag(s, n, i, name, nameLength, empty)) return false;
        if (!empty) open.emplace_back(name, nameLength);
        else if (open.empty()) childEnded();
    }
}

namespace {

// Compares ASCII letters case-insensitively; both strings must end together, so a prefix does not
// match.
bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == 0;
}

// The converter name for a declared encoding: Shift-JIS as Windows writes
// it (code page 932: its yen sign is the backslash, its wave dash the
// full-width tilde), EUC-JP with the same table, others by their own name.
std::string ConverterName(const std::string& declared) {
    // Each spelling is matched case-insensitively: "shift_jis" gives "CP932".
    for (const char* sjis : {"Shift_JIS", "Shift-JIS", "SJIS", "MS_Kanji", "x-sjis", "Windows-31J", "CP932",
                             "csShiftJIS", "x-ms-cp932"})
        if (EqualsNoCase(declared, sjis)) return "CP932";
    for (const char* euc : {"EUC-JP", "EUCJP", "x-euc-jp", "csEUCPkdFmtJapanese"})
        if (EqualsNoCase(declared, euc)) return "EUC-JP-MS";
    return declared;
}

// Encodings the parser reads by itself: the Unicode forms (told by their
// byte-order mark or first bytes) and no declared encoding at all.
bool ParserReadsItself(const std::string& declared) {
    // No declared encoding leaves detection to the parser (byte-order mark or first bytes).
    if (declared.empty()) return true;
    for (const char* own : {"UTF-8", "UTF8", "UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-32LE", "UTF-32BE",
                            "ISO-10646-UCS-2", "ISO-10646-UCS-4", "UCS-2", "UCS-4"})
        if (EqualsNoCase(declared, own)) return true;
    return false;
}

}  // namespace

std::string DeclaredXmlEncoding(const void* data, size_t size) {
    const char* s = static_cast<const char*>(data);
    // Only a declaration in single bytes at the very start names an
    // encoding to convert from; a byte-order mark tells a Unicode form.
    if (size < 6 || std::memcmp(s, "<?xml", 5) != 0) return std::string();
    if (!(s[5] == ' ' || s[5] == '\t' || s[5] == '\r' || s[5] == '\n')) return std::string();
    // The declaration must end within the first 4096 bytes, or no encoding is found.
    const void* endAt = std::memchr(s, '>', std::min(size, size_t(4096)));
    if (!endAt) return std::string();
    const std::string decl(s, size_t(static_cast<const char*>(endAt) - s));
    size_t at = 0;
    // "encoding" counts only after white space. For `<?xml version="1.0" encoding='Shift_JIS'?>`
    // the result is "Shift_JIS"; an unclosed quote gives "".
    while ((at = decl.find("encoding", at)) != std::string::npos) {
        const bool spaceBefore = at > 0 && (decl[at - 1] == ' ' || decl[at - 1] == '\t' || decl[at - 1] == '\r' ||
                                            decl[at - 1] == '\n');
        size_t i = at + 8;
        // The search resumes past this occurrence even when the checks below reject it.
        at = i;
        if (!spaceBefore) continue;
        while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n')) ++i;
        if (i >= decl.size() || decl[i] != '=') continue;
        ++i;
        while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n')) ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) continue;
        const size_t close = decl.find(decl[i], i + 1);
        if (close == std::string::npos) return std::string();
        return decl.substr(i + 1, close - i - 1);
    }
    return std::string();
}

bool DecodeDeclaredXml(const void* data, size_t size, const std::string& declared, std::string& utf8,
                       std::string& reason) {
    utf8.clear();
    const std::string name = ConverterName(declared);
    // A name is made of letters, digits and a few signs; anything else is
    // no encoding name (and never reaches the converter's name parser).
    bool plainName = !name.empty() && name.size() <= 40;
    for (char c : name)
        plainName = plainName && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                  c == '-' || c == '_' || c == '.' || c == ':');
    iconv_t cd = plainName ? iconv_open("UTF-8", name.c_str()) : iconv_t(-1);
    if (cd == iconv_t(-1)) {
        reason = "the document declares the encoding \"" + declared +
                 "\", which this installation cannot decode";
        return false;
    }
    char* in = const_cast<char*>(static_cast<const char*>(data));
    size_t inLeft = size;
    // Starts at 3 output bytes per input byte plus 16. On E2BIG the buffer doubles and writing
    // resumes at the same offset, re-taken after resize because the buffer may move.
    utf8.resize(size * 3 + 16);
    char* out = &utf8[0];
    size_t outLeft = utf8.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) continue;
        if (errno == E2BIG) {
            const size_t done = size_t(out - &utf8[0]);
            utf8.resize(utf8.size() * 2);
            out = &utf8[0] + done;
            outLeft = utf8.size() - done;
            continue;
        }
        ok = false;
        break;
    }
    // The flush call with null input writes any pending shift sequence of stateful encodings.
    if (ok && iconv(cd, nullptr, nullptr, &out, &outLeft) == size_t(-1)) ok = false;
    iconv_close(cd);
    if (!ok) {
        // The offset is the count of bytes consumed, and *in is the byte the converter stopped at.
        // For example, size 100 with inLeft 3 gives offset 97.
        const size_t offset = size - inLeft;
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", inLeft > 0 ? unsigned(static_cast<unsigned char>(*in)) : 0u);
        reason = "the document declares the encoding \"" + declared + "\", but its byte " + byte + " at offset " +
                 std::to_string(offset) + " is no character of that encoding";
        // When all input was consumed and only the flush failed, the reason instead says the text
        // ends within a character.
        if (inLeft == 0) reason = "the document declares the encoding \"" + declared + "\", but its text ends "
                                  "within a character";
        utf8.clear();
        return false;
    }
    utf8.resize(size_t(out - &utf8[0]));
    return true;
}

bool CXmlDocument::LoadPlainBytes(const void* data, size_t size) {
    doc_.reset();
    parent_ = doc_;
    // Only problem_.encoding is set on this path; a parser refusal leaves problem_ as cleared
    // here.
    problem_ = XmlParseProblem();
    const std::string declared = DeclaredXmlEncoding(data, size);
    pugi::xml_parse_result r;
    if (ParserReadsItself(declared)) {
        // load_buffer copies the input, so neither the caller's bytes nor the local utf8 string
        // must outlive the tree.
        r = doc_.load_buffer(data, size, XmlParseOptions(), pugi::encoding_auto);
    } else {
        // The parser knows no legacy encodings (it would read them as
        // UTF-8): the text is converted first, then parsed as UTF-8.
        std::string utf8;
        if (!DecodeDeclaredXml(data, size, declared, utf8, problem_.encoding)) return false;
        r = doc_.load_buffer(utf8.data(), utf8.size(), XmlParseOptions(), pugi::encoding_utf8);
    }
    if (!r) {
        doc_.reset();
        parent_ = doc_;
        return false;
    }
    return true;
}

// A compressed read failure returns false with an empty tree, while any plain-file failure throws.
bool CXmlDocument::Load(const std::string& path, bool compressed) {
    std::vector<uint8_t> bytes;
    if (compressed) {
        if (!ReadWholeFile(path, bytes)) {
            doc_.reset();
            parent_ = doc_;
            return false;
        }
        return LoadContainerBytes(bytes.data(), bytes.size());
    }
    if (!ReadWholeFile(path, bytes) || !LoadPlainBytes(bytes.data(), bytes.size()))
        throw std::logic_error("Loading XML document failed");
    return true;
}

// Fills name and attributes from the node and returns its type as the DOM standard numbers it.
int CXmlDocument::ReadElement(XmlNode node, std::string& name, CXmlAttrMap& attributes) {
    name = GetXmlNodeName(node);
    ReadAttributes(node, attributes);
    switch (node.type()) {
    case pugi::node_element: return xmlnode::Element;
    case pugi::node_pcdata: return xmlnode::Text;
    case pugi::node_cdata: return xmlnode::CData;
    case pugi::node_comment: return xmlnode::Comment;
    case pugi::node_pi:
    case pugi::node_declaration: return xmlnode::ProcessingInstruction;
    case pugi::node_document: return xmlnode::Document;
    case pugi::node_doctype: return xmlnode::DocumentType;
    default: return xmlnode::Unknown;
    }
}

void CXmlDocument::ReadAttributes(XmlNode node, CXmlAttrMap& attributes) {
    if (!node) return;
    if (node.type() == pugi::node_element) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            // A name not yet in the map is decoded from code page 0. A caller can pre-seed an
            // entry with a charset, and the value is then decoded in AttributeCodePage of that
            // charset.
            std::string key = AttributeTextFromUtf8(a.name(), 0);
            auto it = attributes.find(key);
            if (it == attributes.end()) {
                it = attributes.emplace(std::move(key), CXmlAttrEntry{}).first;
                it->second.text = AttributeTextFromUtf8(a.value(), 0);
            } else {
                int cp = AttributeCodePage(it->second.charset);
                it->second.text = AttributeTextFromUtf8(a.value(), cp);
            }
        }
        return;
    }
    switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: {
        // Text-like nodes put their value under "-->", decoded in the "--->" entry's charset, used
        // directly as a code page (0 when there is none).
        auto cpIt = attributes.find("--->");
        int cp = cpIt == attributes.end() ? 0 : cpIt->second.charset;
        attributes["-->"].text = AttributeTextFromUtf8(node.value(), cp);
        break;
    }
    default:
        break;   // the document node and others carry no value
    }
}

// Element and processing-instruction names are decoded from code page 0; a null node gives an
// empty name.
std::string GetXmlNodeName(XmlNode node) {
    switch (node.type()) {
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_document: return "#document";
    case pugi::node_null: return "";
    default: return AttributeTextFromUtf8(node.name(), 0);
    }
}
