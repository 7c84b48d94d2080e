/*
 * Exercises CXmlDocument, the XML tree builder and loader under the persistence code, together
 * with SplitPlainXml. Trees are built with nested BeginElement/SetAttribute/EndElement calls,
 * serialised, and parsed again with pugixml so that structure, not text layout, is compared.
 * ReadElement is checked for how it turns element, text and document nodes into a name plus a
 * CXmlAttrMap, including which code page it decodes attributes into. Save and Load are run in both
 * the container form and the plain form to check round trips of awkward characters and how each
 * form reports failure. The last test pins down which texts SplitPlainXml cuts into a root start
 * tag and groups of children, and checks that the pieces parse back to the same children.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "persist/FileIo.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "persist/PersistText.h"
#include "persist/XmlDocument.h"
#include "platform/Services.h"

namespace {

// Returns a path inside one temporary folder shared by every test in the process. The folder is
// made once, by mkdtemp on the first call, because the lambda initialises a function-local static.
// For example, TempPath("bad.xml") gives that folder's path followed by "/bad.xml".
std::string TempPath(const char* name) {
    static std::string dir = [] {
        char tmpl[] = "/tmp/memora-xml-XXXXXX";
        std::string d = mkdtemp(tmpl);
        // The removal command is itself a static so that the capture-less atexit callback can
        // reach it; the folder and everything in it is deleted when the process exits.
        static std::string removeCmd = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removeCmd.c_str()); });
        return d;
    }();
    return dir + "/" + name;
}

}  // namespace

// SetAttribute always targets the innermost element that is still open. Once every BeginElement
// has a matching EndElement, the cursor is back on the document node.
TEST(PersistXmlDocument, AttributesLandOnTheCurrentElement) {
    CXmlDocument x;
    x.BeginElement("A");
    x.SetAttribute("x", 1);
    x.BeginElement("B");
    x.SetAttribute("y", std::string("z"));
    x.SetAttribute("n", -5);
    x.SetAttribute("zero", 0);
    x.SetAttribute("y", std::string("second"));   // replaces, keeps one attribute
    x.EndElement();
    x.EndElement();
    EXPECT_EQ(x.GetCurrentParent().type(), pugi::node_document);
    // Compared structurally after a fresh parse of the serialised text.
    pugi::xml_document d;
    const std::string text = x.SerializeUtf8();
    ASSERT_TRUE(d.load_string(text.c_str()));
    XmlNode a = d.first_child();
    EXPECT_STREQ(a.name(), "A");
    EXPECT_STREQ(a.attribute("x").value(), "1");
    // A keeps only "x": everything set after BeginElement("B") went to B.
    EXPECT_FALSE(a.attribute("x").next_attribute());
    XmlNode b = a.first_child();
    EXPECT_STREQ(b.name(), "B");
    EXPECT_FALSE(b.next_sibling());
    std::vector<std::pair<std::string, std::string>> attrs;
    for (auto at : b.attributes()) attrs.emplace_back(at.name(), at.value());
    // Setting "y" a second time replaces its value but keeps its first position, so the order
    // stays y, n, zero and the list has three entries, not four.
    EXPECT_EQ(attrs, (std::vector<std::pair<std::string, std::string>>{
                         {"y", "second"}, {"n", "-5"}, {"zero", "0"}}));
    // SerializeUtf8 emits no XML declaration; the split tests further down depend on that plain
    // shape.
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
}

// An attribute whose map entry was given a charset before the call is decoded into that code page,
// and the charset is kept. An attribute with no entry is created with charset 0 and decoded as
// ANSI.
TEST(PersistXmlDocument, ReadElementDecodesByPresetCharset) {
    ScopedProfile<> profile;
    CXmlDocument x;
    x.BeginElement("Card");
    x.SetAttribute("A1", std::u16string(u"\u65E5\u672C"));   // two kanji
    x.SetAttribute("X", std::u16string(u"caf\u00E9"));
    x.EndElement();
    // After EndElement the cursor is the document node, so its first child is the Card element.
    XmlNode card = x.GetCurrentParent().first_child();

    CXmlAttrMap map;
    map["A1"].charset = 128;   // Shift-JIS
    std::string name;
    EXPECT_EQ(CXmlDocument::ReadElement(card, name, map), xmlnode::Element);
    EXPECT_EQ(name, "Card");
    // The UTF-8 attribute comes back as bytes in the code page of charset 128, not as UTF-8.
    EXPECT_EQ(map["A1"].text, "\x93\xFA\x96\x7B");
    EXPECT_EQ(map["A1"].charset, 128);
    EXPECT_EQ(map["X"].text, "caf\xE9");      // ANSI (1252)
    EXPECT_EQ(map["X"].charset, 0);
}

// ReadElement reports a text node as Text, names it "#text" and stores its value under the key
// "-->". A document node gives Document and adds nothing to the map.
TEST(PersistXmlDocument, TextAndDocumentNodes) {
    CXmlDocument x;
    x.AddTextElement("Name", "Verbs & more");
    // AddTextElement makes a Name element with a single text child; calling first_child twice
    // steps from the document to that text node.
    XmlNode text = x.GetCurrentParent().first_child().first_child();
    CXmlAttrMap map;
    std::string name;
    EXPECT_EQ(CXmlDocument::ReadElement(text, name, map), xmlnode::Text);
    EXPECT_EQ(name, "#text");
    EXPECT_EQ(map["-->"].text, "Verbs & more");

    CXmlAttrMap docMap;
    EXPECT_EQ(CXmlDocument::ReadElement(x.GetCurrentParent(), name, docMap), xmlnode::Document);
    EXPECT_TRUE(docMap.empty());
}

TEST(PersistXmlDocument, ContainerRoundTripKeepsSpecialCharacters) {
    ScopedProfile<> profile;
    const std::string path = TempPath("round.mrm");
    // Covers a tab, CR LF, all five XML special characters, letters beyond ASCII, and one
    // character outside the Basic Multilingual Plane, which takes a surrogate pair in UTF-16.
    const std::u16string card = u"a\tb\r\nc&<>\"' \u00E9\u4E00 \U0001F600";
    {
        CXmlDocument x;
        x.BeginElement("MemorA");
        x.AddTextElement("Name", "Tom & \"Jerry\" <'x'>\r\nline two\t ");
        x.BeginElement("Card");
        x.SetAttribute("A1", card);
        x.SetAttribute("N1", std::string("&<>\"'\t\r\n"));
        x.EndElement();
        x.EndElement();
        // The true argument selects the container form. The block ends the writer before the file
        // is read back.
        ASSERT_TRUE(x.Save(path, true));
    }
    CXmlDocument y;
    ASSERT_TRUE(y.Load(path, true));
    XmlNode root = y.GetCurrentParent().first_child();
    EXPECT_STREQ(root.name(), "MemorA");
    // The element text comes back unchanged, including the CR LF, the ampersand and the trailing
    // tab and blank.
    EXPECT_STREQ(root.child("Name").child_value(), "Tom & \"Jerry\" <'x'>\r\nline two\t ");
    // Attribute values are read as UTF-8 and converted to UTF-16 so they can be compared with the
    // source text.
    EXPECT_EQ([&] { const char* v = root.child("Card").attribute("A1").value(); return Utf8ToUtf16(v); }(), card);
    // Tab, CR and LF survive inside an attribute value, even though XML attribute-value
    // normalisation turns literal ones into spaces.
    EXPECT_STREQ(root.child("Card").attribute("N1").value(), "&<>\"'\t\r\n");
}

// The plain form reports failure by throwing std::logic_error with a fixed message. The container
// form reports it by returning false.
TEST(PersistXmlDocument, PlainLoadFailuresThrowAndContainerLoadFailuresDoNot) {
    CXmlDocument x;
    try {
        x.Load(TempPath("missing.xml"), false);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Loading XML document failed");
    }
    const std::string bad = TempPath("bad.xml");
    // The unclosed <x> makes the text malformed; 20 is its length in bytes.
    ASSERT_TRUE(WriteFileReplacing(bad, "<MemorA><x></MemorA>", 20));
    EXPECT_THROW(x.Load(bad, false), std::logic_error);
    // The same file is refused as a container because it lacks the container form, and the refusal
    // comes as a return value.
    EXPECT_FALSE(x.Load(bad, true));                 // not a container
    EXPECT_FALSE(x.Load(TempPath("missing.mrm"), true));
    // After these failed loads the document has no root element.
    EXPECT_FALSE(x.GetCurrentParent().first_child());

    // Plain XML with a declaration and in UTF-16 with a byte-order mark loads.
    const std::string decl = TempPath("decl.xml");
    const std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemorA a=\"1\">\n  <Header/>\n</MemorA>\n";
    ASSERT_TRUE(WriteFileReplacing(decl, s.data(), s.size()));
    ASSERT_TRUE(x.Load(decl, false));
    EXPECT_STREQ(x.GetCurrentParent().first_child().name(), "MemorA");
    // Builds UTF-16 little-endian text: the byte-order mark FF FE, then each ASCII byte followed
    // by a zero byte.
    std::string u16 = "\xFF\xFE";
    for (char c : std::string("<MemorA><Header/></MemorA>")) { u16 += c; u16 += '\0'; }
    const std::string wide = TempPath("wide.xml");
    ASSERT_TRUE(WriteFileReplacing(wide, u16.data(), u16.size()));
    ASSERT_TRUE(x.Load(wide, false));
    EXPECT_TRUE(x.GetCurrentParent().first_child().child("Header"));
}

// The writer's plain shape is split into the root's start tag and groups of
// its children; anything else, and anything the parser refuses, is not split
// (such texts are parsed whole). A split text is one the parser accepts, and
// its groups hold the root's children in order.
TEST(PersistXmlDocument, SplitPlainXmlTakesOnlyThePlainShapeThatParses) {
    // split tells whether SplitPlainXml should accept the text. Each accepted text is then checked
    // against a whole parse of the same text.
    struct Case { const char* what; std::string text; bool split; };
    const std::vector<Case> cases = {
        {"one child", "<a><b/></a>", true},
        {"attributes, text, blanks", "  \r\n<a x='1' y = \"2\">\n<b c='&amp;>' d=\"'\">t &lt; u\r\n</b> <c/></a>\n", true},
        {"blanks in end tags", "<a><b></b ></a\t>", true},
        {"multi-byte names", "<a><\xC3\xA9l\xC3\xA9ment x.y-z:w='\xE6\x97\xA5'/></a>", true},
        {"no child", "<a></a>", false},
        {"blanks only", "<a> </a>", false},
        {"empty root", "<a/>", false},
        {"declaration", "<?xml version='1.0'?><a><b/></a>", false},
        {"comment", "<a><!-- c --><b/></a>", false},
        {"CDATA", "<a><b><![CDATA[x]]></b></a>", false},
        {"processing instruction", "<a><b><?pi x?></b></a>", false},
        {"document type", "<!DOCTYPE a><a><b/></a>", false},
        {"byte-order mark", "\xEF\xBB\xBF<a><b/></a>", false},
        {"text before a child", "<a>text<b/></a>", false},
        {"text after a child", "<a><b/>text</a>", false},
        {"text after the root", "<a><b/></a>junk", false},
        {"second root", "<a><b></b></a><c/>", false},
        {"end tag mismatch", "<a><b></c></a>", false},
        {"root end mismatch", "<a><b/></ab>", false},
        {"child not closed", "<a><b></a>", false},
        {"root not closed", "<a><b/>", false},
        {"cut in a tag", "<a><b x='1'", false},
        {"unquoted value", "<a><b x=1/></a>", false},
        {"no blank between attributes", "<a><b x='1'y='2'/></a>", false},
        {"attribute without value", "<a><b x/></a>", false},
        {"value not closed", "<a><b x='1/></a>", false},
        {"less-than in a value", "<a><b x='<'/></a>", false},
        {"name starting with a digit", "<a><1b/></a>", false},
        {"blank after <", "<a>< b/></a>", false},
        {"slash not closing", "<a><b / ></a>", false},
    };
    for (const Case& c : cases) {
        XmlPlainSplit split;
        // A group size of 1 closes a group after every child, so each child gets its own group.
        EXPECT_EQ(SplitPlainXml(c.text.data(), c.text.size(), 1, split), c.split) << c.what;
        if (!c.split) continue;
        std::string whole = c.text;
        CXmlDocument x;
        // LoadUtf8InPlace parses inside the buffer it is given, so it works on a copy. The size +
        // 1 counts the terminating null that std::string keeps. The pieces below, which are runs
        // of sibling elements with no common root, are loaded with true instead of false.
        ASSERT_TRUE(x.LoadUtf8InPlace(&whole[0], whole.size() + 1, false)) << c.what;
        XmlNode root = x.GetCurrentParent().first_child();
        EXPECT_EQ(split.rootName, root.name()) << c.what;
        // [rootStart, rootTagEnd) covers exactly the root's start tag, so the last byte in that
        // range must be '>'.
        EXPECT_EQ(c.text.substr(split.rootStart, split.rootTagEnd - split.rootStart).back(), '>') << c.what;
        std::vector<std::string> children, grouped;
        for (XmlNode n = root.first_child(); n; n = n.next_sibling()) children.push_back(n.name());
        for (const auto& g : split.groups) {
            std::string piece = c.text.substr(g.first, g.second - g.first);
            CXmlDocument part;
            ASSERT_TRUE(part.LoadUtf8InPlace(&piece[0], piece.size(), true)) << c.what;
            for (XmlNode n = part.GetCurrentParent().first_child(); n; n = n.next_sibling()) grouped.push_back(n.name());
        }
        // Reading the groups one after another must give the root's children by name, in order,
        // with none missing or repeated.
        EXPECT_EQ(grouped, children) << c.what;
    }

    // Children are grouped up to the size asked for.
    const std::string text = "<r><a>1</a><b>2</b><c/><d>4</d></r>";
    XmlPlainSplit one, few;
    ASSERT_TRUE(SplitPlainXml(text.data(), text.size(), 1, one));
    EXPECT_EQ(one.groups.size(), 4u);
    // A group keeps taking children until its byte length reaches the size asked for. With size
    // 12: "<a>1</a>" is 8 bytes, and adding "<b>2</b>" makes 16, which closes the first group.
    // Then "<c/>" is 4 bytes, and adding "<d>4</d>" makes 12, which closes the second.
    ASSERT_TRUE(SplitPlainXml(text.data(), text.size(), 12, few));
    ASSERT_EQ(few.groups.size(), 2u);
    EXPECT_EQ(text.substr(few.groups[0].first, few.groups[0].second - few.groups[0].first), "<a>1</a><b>2</b>");
    EXPECT_EQ(text.substr(few.groups[1].first, few.groups[1].second - few.groups[1].first), "<c/><d>4</d>");
}
