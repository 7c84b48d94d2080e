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

std::string TempPath(const char* name) {
    static std::string dir = [] {
        char tmpl[] = "/tmp/memora-xml-XXXXXX";
        std::string d = mkdtemp(tmpl);
        static std::string removeCmd = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removeCmd.c_str()); });
        return d;
    }();
    return dir + "/" + name;
}

}  // namespace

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
    EXPECT_FALSE(a.attribute("x").next_attribute());
    XmlNode b = a.first_child();
    EXPECT_STREQ(b.name(), "B");
    EXPECT_FALSE(b.next_sibling());
    std::vector<std::pair<std::string, std::string>> attrs;
    for (auto at : b.attributes()) attrs.emplace_back(at.name(), at.value());
    EXPECT_EQ(attrs, (std::vector<std::pair<std::string, std::string>>{
                         {"y", "second"}, {"n", "-5"}, {"zero", "0"}}));
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
}

TEST(PersistXmlDocument, ReadElementDecodesByPresetCharset) {
    ScopedProfile<> profile;
    CXmlDocument x;
    x.BeginElement("Card");
    x.SetAttribute("A1", std::u16string(u"\u65E5\u672C"));   // two kanji
    x.SetAttribute("X", std::u16string(u"caf\u00E9"));
    x.EndElement();
    XmlNode card = x.GetCurrentParent().first_child();

    CXmlAttrMap map;
    map["A1"].charset = 128;   // Shift-JIS
    std::string name;
    EXPECT_EQ(CXmlDocument::ReadElement(card, name, map), xmlnode::Element);
    EXPECT_EQ(name, "Card");
    EXPECT_EQ(map["A1"].text, "\x93\xFA\x96\x7B");
    EXPECT_EQ(map["A1"].charset, 128);
    EXPECT_EQ(map["X"].text, "caf\xE9");      // ANSI (1252)
    EXPECT_EQ(map["X"].charset, 0);
}

TEST(PersistXmlDocument, TextAndDocumentNodes) {
    CXmlDocument x;
    x.AddTextElement("Name", "Verbs & more");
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
        ASSERT_TRUE(x.Save(path, true));
    }
    CXmlDocument y;
    ASSERT_TRUE(y.Load(path, true));
    XmlNode root = y.GetCurrentParent().first_child();
    EXPECT_STREQ(root.name(), "MemorA");
    EXPECT_STREQ(root.child("Name").child_value(), "Tom & \"Jerry\" <'x'>\r\nline two\t ");
    EXPECT_EQ([&] { const char* v = root.child("Card").attribute("A1").value(); return Utf8ToUtf16(v); }(), card);
    EXPECT_STREQ(root.child("Card").attribute("N1").value(), "&<>\"'\t\r\n");
}

TEST(PersistXmlDocument, PlainLoadFailuresThrowAndContainerLoadFailuresDoNot) {
    CXmlDocument x;
    try {
        x.Load(TempPath("missing.xml"), false);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Loading XML document failed");
    }
    const std::string bad = TempPath("bad.xml");
    ASSERT_TRUE(WriteFileReplacing(bad, "<MemorA><x></MemorA>", 20));
    EXPECT_THROW(x.Load(bad, false), std::logic_error);
    EXPECT_FALSE(x.Load(bad, true));                 // not a container
    EXPECT_FALSE(x.Load(TempPath("missing.mrm"), true));
    EXPECT_FALSE(x.GetCurrentParent().first_child());

    // Plain XML with a declaration and in UTF-16 with a byte-order mark loads.
    const std::string decl = TempPath("decl.xml");
    const std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemorA a=\"1\">\n  <Header/>\n</MemorA>\n";
    ASSERT_TRUE(WriteFileReplacing(decl, s.data(), s.size()));
    ASSERT_TRUE(x.Load(decl, false));
    EXPECT_STREQ(x.GetCurrentParent().first_child().name(), "MemorA");
    std::string u16 = "\xFF\xFE";
    for (char c : std::string("<MemorA><Header/></MemorA>")) { u16 += c; u16 += '\0'; }
    const std::string wide = TempPath("wide.xml");
    ASSERT_TRUE(WriteFileReplacing(wide, u16.data(), u16.size()));
    ASSERT_TRUE(x.Load(wide, false));
    EXPECT_TRUE(x.GetCurrentParent().first_child().child("Header"));
}
