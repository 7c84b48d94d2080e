#include <gtest/gtest.h>

#include <sstream>

#include "dict/FarEastLanguageTools.h"
#include "lang/JString.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "persist/EntryTextFilter.h"
#include "platform/Services.h"

namespace {
// The language tools of the program (the Japanese level): EUC-JP <->
// Shift-JIS for the EUC formats, and the EDICT line form.
using EucTools = CJapaneseLanguageTools;

class ScopedTools {
public:
    explicit ScopedTools(LanguageToolsRef t) { SetLanguageTools(std::move(t)); }
    ~ScopedTools() { DestroyLanguageTools(); }
};

struct Attrs {
    std::string a[4];
    bool operator==(const Attrs&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Attrs& x) {
    return o << "[" << x.a[0] << "|" << x.a[1] << "|" << x.a[2] << "|" << x.a[3] << "]";
}
Attrs Of(const CEntry& e) { return {{e.GetAttr1(), e.GetAttr2(), e.GetAttr3(), e.GetAttr4()}}; }

// Reads every line of the text as the stack's reader does: on while the
// stream is good, an entry per true result.
std::vector<Attrs> ReadAll(const std::string& text, int format, const FontSpec* fonts = nullptr) {
    std::istringstream in(text);
    CEntryTextFilter f;
    std::vector<Attrs> out;
    while (in.good()) {
        CEntry e(nullptr, 0, 0);
        e.SetAttr4("keep");
        if (f.ReadEntry(in, e, format, fonts)) out.push_back(Of(e));
    }
    return out;
}

std::string WriteOne(const CEntry& e, int format, const FontSpec* fonts = nullptr) {
    std::ostringstream out;
    CEntryTextFilter().WriteEntry(out, e, format, fonts);
    return out.str();
}

CEntry Make(const std::string& a1, const std::string& a2, const std::string& a3, const std::string& a4) {
    CEntry e(nullptr, 0, 0);
    e.SetAttr1(a1);
    e.SetAttr2(a2);
    e.SetAttr3(a3);
    e.SetAttr4(a4);
    return e;
}

// Attribute fonts: Shift-JIS, Western, Western, Shift-JIS.
FontSpec MixedFonts(int i) {
    FontSpec f;
    f.charset = (i == 0 || i == 3) ? 128 : 0;
    return f;
}
}  // namespace

TEST(CmdsTextFilter, ImportTabFormat) {
    ScopedProfile<> profile;
    ScopedTools tools(std::make_shared<CLanguageTools>());
    struct Case {
        std::string text;
        std::vector<Attrs> expected;
    } cases[] = {
        {"Haus\thouse\r\n", {{{"Haus", "house", "", ""}}}},
        {"Haus\thouse", {{{"Haus", "house", "", ""}}}},                    // last line without LF
        {"a\tb\tc\td\te\tf\n", {{{"a", "b", "c", "d"}}}},                // text after a fourth TAB ignored
        {"whole line no tabs\r\n", {{{"whole line no tabs", "", "", ""}}}},
        {" \t \r\n\r\n\nx\ty\r\n", {{{"x", "y", "", ""}}}},             // blank lines skipped
        {"a^^b\tc\r\n", {{{"a\r\nb", "c", "", ""}}}},
        {"a\rb\tc\r\r\n", {{{"a\rb", "c\r", "", ""}}}},                  // only one CR before LF dropped
        {"", {}},                                                          // empty file
        {"1\t2\n3\t4\n", {{{"1", "2", "", ""}}, {{"3", "4", "", ""}}}},   // LF line ends read alike
        {std::string("a\x02\tb\n"), {{{"a\x02", "b", "", ""}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text, 1), c.expected) << c.text;
}

TEST(CmdsTextFilter, ImportEucAndEdictFormats) {
    ScopedProfile<> profile;
    ScopedTools tools(std::make_shared<EucTools>());
    // EUC-JP "日本" = C6 FC CB DC; Shift-JIS = 93 FA 96 7B.
    EXPECT_EQ(ReadAll("\xC6\xFC\xCB\xDC\tJapan\r\n", 2),
              (std::vector<Attrs>{{{"\x93\xFA\x96\x7B", "Japan", "", ""}}}));
    // Format 1 takes the bytes as they are.
    EXPECT_EQ(ReadAll("\xC6\xFC\xCB\xDC\r\n", 1), (std::vector<Attrs>{{{"\xC6\xFC\xCB\xDC", "", "", ""}}}));
    // Format 3: one EDICT line; attribute 4 is left as it was.
    std::vector<Attrs> ed = ReadAll("\xC6\xFC\xCB\xDC [\xA4\xCB\xA4\xDB\xA4\xF3] /Japan/Nippon/\r\n", 3);
    ASSERT_EQ(ed.size(), 1u);
    EXPECT_EQ(ed[0].a[0], "\x93\xFA\x96\x7B");
    EXPECT_EQ(ed[0].a[1], "\x82\xC9\x82\xD9\x82\xF1");
    EXPECT_EQ(ed[0].a[2], "Japan; Nippon");
    EXPECT_EQ(ed[0].a[3], "keep");
}

TEST(CmdsTextFilter, EdictFormatsDoNotDependOnTheCurrentLanguage) {
    ScopedProfile<> profile;
    profile->WriteInt("Fonts", "GeneralFontCharset", 0);     // a Western current language
    ScopedTools tools(std::make_shared<CJapaneseLanguageTools>());
    ASSERT_FALSE(GetLanguageTools()->GetLanguageStrategy()->HasDictionary());
    std::vector<Attrs> ed = ReadAll("Haus [haus] /house/\n", 3);
    ASSERT_EQ(ed.size(), 1u);
    EXPECT_EQ(ed[0].a[0], "Haus");
    EXPECT_EQ(ed[0].a[1], "haus");
    EXPECT_EQ(ed[0].a[2], "house");
    EXPECT_EQ(WriteOne(Make("Haus", "", "house", "not written"), 4), "Haus [] /house/\r\n");
}

TEST(CmdsTextFilter, ImportUtf8PerAttributeCodePage) {
    ScopedProfile<> profile;
    ScopedTools tools(std::make_shared<CLanguageTools>());
    FontSpec fonts[4] = {MixedFonts(0), MixedFonts(1), MixedFonts(2), MixedFonts(3)};
    // "日本" TAB "Straße" TAB "x^^y" TAB "日", with a byte-order mark first.
    std::vector<Attrs> got = ReadAll(
        "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\tStra\xC3\x9F" "e\tx^^y\t\xE6\x97\xA5\r\n", 4, fonts);
    EXPECT_EQ(got, (std::vector<Attrs>{{{"\x93\xFA\x96\x7B", "Stra\xDF" "e", "x\r\ny", "\x93\xFA"}}}));
    // Invalid UTF-8 never stops the import: the bad byte becomes '?'.
    got = ReadAll("a\xFF" "b\r\n", 4, fonts);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].a[0], "a?b");
}

TEST(CmdsTextFilter, ExportFormatsByteExact) {
    ScopedProfile<> profile;
    ScopedTools tools(std::make_shared<EucTools>());
    FontSpec fonts[4] = {MixedFonts(0), MixedFonts(1), MixedFonts(2), MixedFonts(3)};
    CEntry jp = Make("\x93\xFA\x96\x7B", "\x82\xC9\x82\xD9", "Japan\r\nNippon", "\x93\xFA");
    struct Case {
        int format;
        std::string expected;
    } cases[] = {
        {1, "\x93\xFA\x96\x7B\t\x82\xC9\x82\xD9\tJapan^^Nippon\t\x93\xFA\r\n"},
        // The EUC-JP files convert the Japanese attributes only: the bytes of
        // the Western attribute 2 stay as they are.
        {2, "\xC6\xFC\xCB\xDC\t\x82\xC9\x82\xD9\tJapan^^Nippon\t\xC6\xFC\r\n"},
        {3, "\xC6\xFC\xCB\xDC\t\x82\xC9\x82\xD9\tJapan^^Nippon\t\xC6\xFC\r\n"},
        // EDICT: the headword and reading are EUC-JP text whatever their
        // language; attribute 2's Western letters (as format 5 reads them)
        // are none a Japanese file holds.
        {4, "\xC6\xFC\xCB\xDC [????] /Japan^^Nippon/\r\n"},
        // UTF-8: attributes 1 and 4 from Shift-JIS; 2 and 3 from the Western page
        // (the Shift-JIS bytes of attribute 2 read as CP1252 letters).
        {5, "\xE6\x97\xA5\xE6\x9C\xAC\t\xE2\x80\x9A\xC3\x89\xE2\x80\x9A\xC3\x99\tJapan^^Nippon\t\xE6\x97\xA5\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteOne(jp, c.format, fonts), c.expected) << "format " << c.format;
    // The exchange record goes to the base filter.
    EXPECT_EQ(WriteOne(Make("a", "", "", ""), 6), std::string("a\x02\x02\x02\x02" "0\x02" "0\x02" "0\x02"));
}

TEST(CmdsTextFilter, FormatOneRoundTrip) {
    ScopedProfile<> profile;
    ScopedTools tools(std::make_shared<CLanguageTools>());
    std::vector<CEntry> entries = {Make("Haus", "das Haus", "house", "l1\r\nl2"), Make("", "", "only 3", ""),
                                   Make("a^b", "", "", "end")};
    std::ostringstream out;
    for (const CEntry& e : entries) CEntryTextFilter().WriteEntry(out, e, 1);
    std::vector<Attrs> back = ReadAll(out.str(), 1);
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(back[i], Of(entries[i]));
}

TEST(CmdsTextFilter, UnknownFormats) {
    ScopedProfile<> profile;
    ScopedTools tools(std::make_shared<CLanguageTools>());
    CEntryTextFilter f;
    CEntry e(nullptr, 0, 0);
    for (int fmt : {0, 6, 9}) {
        std::istringstream in("a\tb\n");
        EXPECT_THROW(f.ReadEntry(in, e, fmt), ImportExportFilterException) << fmt;
    }
    // A UTF-16 file read as 8-bit text is refused, not turned into entries.
    for (int fmt : {1, 2, 3, 4}) {
        std::istringstream in(std::string("H\0a\0\t\0b\0\r\0\n\0", 12));
        EXPECT_THROW(f.ReadEntry(in, e, fmt), ImportExportFilterException) << fmt;
    }
    for (int fmt : {0, 7}) {
        std::ostringstream out;
        EXPECT_THROW(f.WriteEntry(out, e, fmt), ImportExportFilterException) << fmt;
        EXPECT_EQ(out.str(), "");
    }
}
