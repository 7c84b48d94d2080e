// Double-byte texts on the roads that search or split code-page text: the
// List Import Wizard's tokeniser, the text format's font face, the language
// records, the Edit dialog's search bar, Shift-JIS dictionary files, the
// pinyin tone digits and the word walk of dictionary searches. In these code
// pages a character's second byte may be "|", "]", "^", "C" ..., which must
// never be taken for a character of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "dict/FarEastLanguageTools.h"
#include "dict/JapaneseLanguageStrategy.h"
#include "editing/EditSession.h"
#include "editing/ListImport.h"
#include "lang/LanguageStrategy.h"
#include "lang/SelectLanguageModel.h"
#include "lang/TextWalk.h"
#include "model/Entry.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/TextFormat.h"
#include "platform/FaceName.h"
#include "platform/ProfileFile.h"
#include "tests/core/dbcs_samples.h"
#include "tests/core/dict_support.h"
#include "tests/core/model_fixture.h"
#include "tests/core/persist_support.h"

namespace {

std::string Cp(const std::string& utf8, int codePage) { return Utf8ToCodePage(utf8, codePage); }
std::string Sjis(const std::string& utf8) { return Cp(utf8, 932); }

// Whether the text holds the ASCII byte c where a character starts.
bool HoldsCharacter(const std::string& text, char c, int codePage) {
    return CTextWalk(codePage).FindChar(text, c) != std::string::npos;
}
bool HoldsLineBreakOrTab(const std::string& text) { return text.find_first_of("\t\r\n") != std::string::npos; }

// ---- the wizard's tokeniser -------------------------------------------------------

using listimport::TokenEnd;

struct Marker {
    const char* name;
    TokenEnd end;
    std::string other;  // the "Other:" text
    bool repeat;
};

const Marker kMarkers[] = {
    {"Tab", TokenEnd::Tab, "", false},       {"Tab, repeat", TokenEnd::Tab, "", true},
    {"Linefeed", TokenEnd::Linefeed, "", false}, {"Other |", TokenEnd::Other, "|", false},
    {"Other ]", TokenEnd::Other, "]", false},  {"Other [", TokenEnd::Other, "[", false},
    {"Other ^", TokenEnd::Other, "^", false},  {"Other \\", TokenEnd::Other, "\\", false},
    {"Other |, repeat", TokenEnd::Other, "|", true}, {"Other ]], repeat", TokenEnd::Other, "]]", true},
};

// Two tokens: the first ends at the marker, the second at the end of the line.
listimport::TokenizeSettings TwoTokens(const Marker& m, int sourceCodePage, int columnCodePage) {
    listimport::CImportMapping mapping;
    mapping.Init({"English", "Japanese"}, "English");
    mapping.SetTokenCount(1);
    mapping.SetTokenEnd(0, m.end);
    mapping.SetOtherText(0, m.other);
    mapping.SetRepeat(0, m.repeat);
    return listimport::MakeTokenizeSettings(mapping, sourceCodePage,
                                            {columnCodePage, columnCodePage, columnCodePage, columnCodePage});
}

std::string MarkerText(const Marker& m) {
    switch (m.end) {
    case TokenEnd::Tab: return "\t";
    case TokenEnd::Linefeed: return "\r\n";
    default: return m.other;
    }
}

TEST(DbcsRoads, WizardTokeniserSplitsAtMarkersOnlyWhereACharacterStarts) {
    for (const Marker& m : kMarkers) {
        const std::string marker = MarkerText(m);
        for (int cp : DbcsCodePages()) {
            // The generated texts that hold the marker's first byte only
            // inside characters.
            std::vector<std::string> texts;
            for (const std::string& s : DbcsSamples(cp))
                if (!HoldsLineBreakOrTab(s) && !HoldsCharacter(s, marker[0], cp)) texts.push_back(s);
            ASSERT_GT(texts.size(), 10u) << cp;
            std::string source;
            std::vector<listimport::PreviewRow> expected;
            for (size_t i = 0; i + 1 < texts.size(); i += 2) {
                source += texts[i] + marker + (m.repeat ? marker : "") + texts[i + 1] + "\r\n";
                expected.push_back({texts[i], texts[i + 1]});
            }
            const auto rows = listimport::Tokenize(source, TwoTokens(m, cp, cp));
            ASSERT_EQ(rows.size(), expected.size()) << m.name << " " << cp;
            for (size_t r = 0; r < rows.size(); ++r)
                EXPECT_EQ(rows[r], expected[r]) << m.name << " " << cp << " row " << r;
        }
    }
}

// The named cases: the entry and the reading come back whole, and the check
// for characters a column cannot hold names the character the import loses,
// whether it reads the source's bytes or its known characters.
TEST(DbcsRoads, WizardTokeniserNamedCasesAndTheLossCheck) {
    const struct {
        const char* utf8;
        const char* marker;
        const char* entry;
        const char* reading;
    } cases[] = {
        {"ポスト|post", "|", "ポスト", "post"},
        {"転送]transfer", "]", "転送", "transfer"},
        {"データ^data", "^", "データ", "data"},
        {"ソース\\source", "\\", "ソース", "source"},
    };
    for (const auto& c : cases) {
        const Marker m{"", TokenEnd::Other, Sjis(c.marker), false};
        const std::string source = Sjis(c.utf8) + "\r\n";
        for (int pass = 0; pass < 2; ++pass) {  // the preview, then the import
            const auto rows = listimport::Tokenize(source, TwoTokens(m, 932, 932));
            ASSERT_EQ(rows.size(), 1u) << c.utf8;
            EXPECT_EQ(rows[0], (listimport::PreviewRow{Sjis(c.entry), c.reading})) << c.utf8;
        }
        // Into Western columns: the first character lost is the entry's first.
        listimport::ColumnLoss fromBytes;
        listimport::Tokenize(source, TwoTokens(m, 932, 1252), &fromBytes);
        const listimport::ColumnLoss fromCharacters =
            listimport::FindCharactersLost(std::string(c.utf8) + "\r\n", TwoTokens(m, 932, 1252));
        EXPECT_EQ(fromBytes.column, 0) << c.utf8;
        EXPECT_EQ(fromBytes.character, std::string(c.entry).substr(0, 3)) << c.utf8;
        EXPECT_EQ(fromCharacters.column, fromBytes.column) << c.utf8;
        EXPECT_EQ(fromCharacters.character, fromBytes.character) << c.utf8;
    }
}

// ---- the text format's font face ---------------------------------------------------

std::string FontLine(int attribute, const std::string& face, unsigned char charset) {
    return "Attr" + std::to_string(attribute) + "Font " + face + "|140,400," + std::string(1, '\0') + "," +
           std::string(1, char(charset)) + ",\r\n";
}

// The start of a large source that the wizard's field shows: whole lines
// where one ends within the limit, else whole characters; never a character
// cut in two, whatever its second byte.
TEST(DbcsRoads, WizardShowsTheStartOfALargeSourceInWholeCharacters) {
    for (int codePage : DbcsCodePages()) {
        SCOPED_TRACE(codePage);
        const CTextWalk walk(codePage);
        for (const std::string& sample : DbcsSamples(codePage)) {
            for (size_t limit = 1; limit <= sample.size() + 1; ++limit) {
                const std::string_view shown = listimport::ShownStartOfSource(sample, codePage, limit);
                ASSERT_EQ(sample.compare(0, shown.size(), shown), 0);
                if (sample.size() <= limit) {
                    EXPECT_EQ(shown.size(), sample.size());
                    continue;
                }
                ASSERT_LE(shown.size(), limit);
                EXPECT_EQ(walk.StartOf(sample, shown.size()), shown.size()) << "cut inside a character";
                EXPECT_EQ(Cp(CodePageToUtf8(std::string(shown), codePage), codePage), shown);
                // The last line break that ends within the limit ends it; with
                // none, the last whole character does.
                size_t afterLine = 0, lastWhole = 0;
                for (size_t at = 0; at < sample.size() && walk.Next(sample, at) <= limit; at = walk.Next(sample, at)) {
                    lastWhole = walk.Next(sample, at);
                    if (sample[at] == '\n') afterLine = lastWhole;
                }
                EXPECT_EQ(shown.size(), afterLine ? afterLine : lastWhole) << limit;
            }
        }
    }
    // A source of 5 MB in lines of 35 bytes: the start ends after a line.
    std::string large;
    while (large.size() < (size_t(5) << 20)) large += "word\tWort\ta comment on the word\r\n";
    const std::string_view start = listimport::ShownStartOfSource(large, 932);
    EXPECT_LE(start.size(), listimport::kShownStart);
    EXPECT_GT(start.size(), listimport::kShownStart - 35);
    EXPECT_EQ(start.substr(start.size() - 2), "\r\n");
}

TEST(DbcsRoads, TextFormatReadsFontFacesHoldingBarsInsideCharacters) {
    using namespace persist_test;
    const unsigned char charsets[4] = {128, 0, 134, 129};
    const char* languages[4] = {"Japanese", "English", "Chinese simplified", "Korean"};
    for (int names : {1252, 932}) {
        Env env;
        env.profile->WriteInt("Options", "AnsiCodePage", names);
        for (int cp : DbcsCodePages()) {
            std::vector<std::string> faces;
            for (const std::string& s : DbcsSamples(cp))
                if (!HoldsLineBreakOrTab(s) && !HoldsCharacter(s, '|', cp)) faces.push_back(s);
            ASSERT_GT(faces.size(), 10u);
            for (size_t i = 0; i + 3 < faces.size(); i += 4) {
                std::string text = "#Memora file format v2.0\r\n";
                for (int a = 0; a < 4; ++a) text += FontLine(a + 1, faces[i + size_t(a)], charsets[a]);
                text += "Data\r\n\x1CL\x1C\x1D" "1 *\x1E" "x\x1Ey\x1Ez\x1E\x1E" "0\r\n";
                LegacyDocument d;
                ASSERT_EQ(ParseLegacyText(text, d), LegacyParseResult::Ok) << names << " " << cp << " " << i;
                for (int a = 0; a < 4; ++a) EXPECT_EQ(d.attrLanguages[size_t(a)], languages[a]) << cp << " " << i;
            }
        }
    }
}

TEST(DbcsRoads, DocumentWithAPopFontFaceOpens) {
    using namespace persist_test;
    for (int names : {1252, 932}) {
        Env env;
        env.profile->WriteInt("Options", "AnsiCodePage", names);
        const std::string path = TempDir() + "/pop.txt";
        const std::string text = "#Memora file format v2.0\r\n" + FontLine(1, Sjis("HGP創英角ポップ体"), 128) +
                                 FontLine(2, Sjis("HGP創英角ゴシック"), 128) + "Data\r\n\x1CL\x1C\x1D" "1 *\x1E" +
                                 Sjis("ポップ") + "\x1E" + Sjis("ぽっぷ") + "\x1Epop\x1E\x1E" "0\r\n";
        ASSERT_TRUE(WriteFileReplacing(path, text.data(), text.size()));
        for (int open = 0; open < 2; ++open) {
            Doc doc;
            ASSERT_TRUE(OpenDocument(*doc, path, false)) << names << testing::PrintToString(env.Captions());
            EXPECT_EQ(doc->GetAttributeLanguage(0), "Japanese");
            EXPECT_EQ(doc->GetAttributeLanguage(1), "Japanese");
            EXPECT_EQ(StackOf(*doc, 0, 1)->GetEntries().at(0)->GetAttr1(), Sjis("ポップ"));
        }
    }
}

// ---- language records ----------------------------------------------------------------

class DbcsLanguageRecords : public ::testing::Test {
protected:
    dict_test::TempDir dir;
    ScopedUi<> ui;
    void TearDown() override { DestroyLanguageTools(); }
};

TEST_F(DbcsLanguageRecords, NamesSurviveASaveAndARestartAndCanBeChosen) {
    const std::string path = dir / "memora.ini";
    std::vector<std::string> names = {Sjis("ポルトガル語"), Sjis("倒語")};
    for (const std::string& s : DbcsSamples(932))
        if (!HoldsLineBreakOrTab(s) && !HoldsCharacter(s, '|', 932)) names.push_back(s);
    const std::string face = Sjis("ポップ体");  // ポ is 83 7C
    {
        ScopedInstall<IProfile> profile(std::make_shared<FileProfile>(path));
        GetProfile().WriteInt("Options", "AnsiCodePage", 932);
        CJapaneseLanguageTools tools;
        tools.AddMissingPredefinedLanguages();
        CSelectLanguageModel model(tools);
        model.Fill();
        FontSpec font;
        font.face = face;
        font.charset = 128;
        font.heightTenths = 100;
        for (const std::string& name : names) {
            ASSERT_EQ(model.CheckNewName(name), "") << CodePageToUtf8(name, 932);
            model.Add(name, "Japanese");
            ++font.heightTenths;  // each language a font of its own
            model.ApplyAdvanced(name, font);
        }
        model.WriteAll();
        GetProfile().Flush();
    }
    // The program starts again with the saved settings.
    ScopedInstall<IProfile> profile(std::make_shared<FileProfile>(path));
    CLanguageTools tools;
    CSelectLanguageModel model(tools);
    model.Fill();
    int height = 100;
    for (const std::string& name : names) {
        const std::string shown = CodePageToUtf8(name, 932);
        ASSERT_GE(model.Find(name), 0) << shown;
        EXPECT_EQ(model.Names()[size_t(model.Find(name))], name) << shown;
        const int n = tools.FindLanguageIndex(name);
        ASSERT_GT(n, 0) << shown;
        EXPECT_EQ(tools.GetLanguageName(n), name) << shown;
        std::string read;
        FontSpec font;
        tools.ReadLanguage(n, read, font);
        EXPECT_EQ(read, name) << shown;
        // A face held in the code page of names reads as the UTF-8 text the
        // program keeps faces in.
        EXPECT_EQ(font.face, "ポップ体") << shown;
        EXPECT_EQ(font.heightTenths, ++height) << shown;
        EXPECT_EQ(tools.GetLanguageInfo(name, font), 128) << shown;
        // Chosen: it becomes the current language.
        EXPECT_TRUE(tools.SelectLanguage(n)) << shown;
        EXPECT_EQ(CLanguageTools().GetCurrentLanguageName(), name) << shown;
    }
    // A bar that starts a character is still refused.
    EXPECT_EQ(model.CheckNewName(Sjis("ポ|ル")), "Invalid language name");
}

// A record holds its name in the code page of names and its face as UTF-8:
// each field is read in its own encoding. Under 932 the UTF-8 of 黑 (E9 BB 91)
// read by Shift-JIS characters swallows the '|' after it, so a record of a
// Chinese face once read every number one field off. The records go through
// the settings file and a restart; the Select Language dialog's font text
// shows "<face> <size>".
TEST_F(DbcsLanguageRecords, EachFieldReadsInItsOwnEncodingAfterARestart) {
    std::vector<std::string> faces = {"Arial", "测试黑体", "ＭＳ 明朝", "ポップ明朝", "HGP創英角ポップ体",
                                      "Noto Sans CJK SC Bold Extra Lon"};
    // Faces of every double-byte script, as the toolkit names them (UTF-8).
    for (int codePage : {932, 936, 949, 950}) {
        const std::vector<std::string> samples = DbcsSamples(codePage);
        for (size_t i = 0; i < samples.size() && i < 24; i += 3)
            if (!HoldsCharacter(samples[i], '|', codePage) && !HoldsLineBreakOrTab(samples[i]))
                faces.push_back(CutFaceName(CodePageToUtf8(samples[i], codePage)));
    }
    for (int names : {1252, 932}) {
        SCOPED_TRACE(names);
        std::vector<std::string> languageNames = {"Mandarin", Cp("Fran\xC3\xA7" "ais", names)};
        if (names == 932) {
            languageNames.push_back(Sjis("ポルトガル語"));
            for (const std::string& s : DbcsSamples(932))
                if (languageNames.size() < 8 && !HoldsLineBreakOrTab(s) && !HoldsCharacter(s, '|', 932))
                    languageNames.push_back(s);
        }
        const std::string path = dir / ("records" + std::to_string(names) + ".ini");
        struct Written {
            std::string name, face;
            int charset, height;
        };
        std::vector<Written> written;
        {
            ScopedInstall<IProfile> profile(std::make_shared<FileProfile>(path));
            GetProfile().WriteInt("Options", "AnsiCodePage", names);
            CLanguageTools tools;
            int n = 0;
            for (const std::string& face : faces)
                for (const std::string& name : languageNames) {
                    const int charset = (n % 3 == 0) ? 134 : (n % 3 == 1) ? 128 : 0;
                    FontSpec font{face, 100 + 10 * (n % 7), 700, true, charset, 0};
                    const std::string unique = name + std::to_string(n);
                    tools.WriteLanguage(++n, unique, font, 0, 101);
                    written.push_back({unique, face, charset, font.heightTenths});
                }
            tools.SetLanguageCount(n);
            GetProfile().Flush();
        }
        ScopedInstall<IProfile> profile(std::make_shared<FileProfile>(path));
        CLanguageTools tools;
        CSelectLanguageModel model(tools);
        model.Fill();
        for (size_t k = 0; k < written.size(); ++k) {
            const Written& w = written[k];
            SCOPED_TRACE(w.face + " / " + CodePageToUtf8(w.name, names));
            std::string name;
            FontSpec font;
            int keyboard = 7;
            unsigned script = 0;
            tools.ReadLanguage(int(k) + 1, name, font, keyboard, script);
            EXPECT_EQ(name, w.name);
            EXPECT_EQ(font.face, w.face);
            EXPECT_EQ(font.charset, w.charset);
            EXPECT_EQ(font.heightTenths, w.height);
            EXPECT_EQ(font.weight, 700);
            EXPECT_TRUE(font.italic);
            EXPECT_EQ(keyboard, 0);
            EXPECT_EQ(script, 101u);
            EXPECT_EQ(tools.GetLanguageCharset(w.name), w.charset);
            EXPECT_EQ(model.FontText(w.name), w.face + " " + std::to_string(w.height / 10) + ", b, i");
        }
    }
}

// Records whose face is held in the code page of names.
// It reads as that text (converted to UTF-8), with every number after it;
// a '|' that is the second byte of a face's character (ポ is 83 7C) ends no
// field.
TEST_F(DbcsLanguageRecords, AFaceInTheCodePageOfNamesReadsAsItsText) {
    struct Case {
        int names;
        std::string record;
        std::string name, face;  // face: UTF-8
        int charset, height;
        std::string fontText;
    } cases[] = {
        {932, Sjis("テスト|ポップ明朝|128|140|400|0|0|101"), Sjis("テスト"), "ポップ明朝", 128, 140, "ポップ明朝 14"},
        {932, Sjis("テスト|HGP創英角ポップ体|128|120|700|0|0|128"), Sjis("テスト"), "HGP創英角ポップ体", 128, 120,
         "HGP創英角ポップ体 12, b"},
        {932, Sjis("ポップ|明朝ポ|128|160|400|0|0|101"), Sjis("ポップ"), "明朝ポ", 128, 160, "明朝ポ 16"},
        {932, "Mandarin|测试黑体|134|140|400|0|0|101", "Mandarin", "测试黑体", 134, 140, "测试黑体 14"},
        {1252, "Fran\xE7" "ais|Caf\xE9 Sans|0|100|400|1|0|101", "Fran\xE7" "ais", "Café Sans", 0, 100,
         "Café Sans 10, i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontText);
        ScopedProfile<> profile;
        profile->WriteInt("Options", "AnsiCodePage", c.names);
        profile->WriteInt("Languages", "LangCnt", 1);
        profile->WriteString("Languages", "Language1", c.record);
        CLanguageTools tools;
        std::string name;
        FontSpec font;
        int keyboard = 7;
        unsigned ansi = 0;
        tools.ReadLanguage(1, name, font, keyboard, ansi);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.charset, c.charset);
        EXPECT_EQ(font.heightTenths, c.height);
        EXPECT_EQ(keyboard, 0);
        CSelectLanguageModel model(tools);
        model.Fill();
        EXPECT_EQ(model.FontText(c.name), c.fontText);
        const char* script = GetCharsetDisplayName(c.charset);
        EXPECT_EQ(model.ScriptText(c.name), std::string("Ansi - ") + (script ? script : ""));
        // Written back by OK, the face is the program's UTF-8 and reads the same.
        model.WriteAll();
        FontSpec again;
        tools.ReadLanguage(1, name, again, keyboard, ansi);
        EXPECT_EQ(again.face, c.face);
        EXPECT_EQ(again.heightTenths, c.height);
    }
}

// ---- the Edit dialog's search bar -------------------------------------------------------

class DbcsEditSearch : public modeltest::ModelTest {};

TEST_F(DbcsEditSearch, EachColumnIsSearchedInItsOwnCodePage) {
    struct Case {
        int charset1, charset2;  // attributes 1 and 2
        std::string cell1, cell2;
        const char* typed;       // UTF-8
        int column;              // the hit's column, -1 none
    } cases[] = {
        {0, 128, "ice", Sjis("アイス"), "C", -1},             // イ is 83 43 "C"
        {0, 128, "ice", Sjis("アイス"), "イ", 1},             // English cannot hold it: not searched there
        {0, 128, "Ice", Sjis("アイス"), "I", 0},
        {128, 0, Sjis("履歴書"), "r\xE9sum\xE9", "sum", 1},   // 0xE9 is no lead byte in English
        {128, 0, Sjis("履歴書"), "r\xE9sum\xE9", "SUM", -1},  // letter case counts
        {128, 0, Sjis("履歴書"), "r\xE9sum\xE9", "\xC3\xA9s", 1},
        {128, 0, Sjis("転送"), "transfer", "]", -1},          // 転 is 93 5D
        {128, 0, Sjis("転送"), "transfer", "送", 0},
    };
    for (const Case& c : cases) {
        doc->SetAttributeCharset(0, c.charset1);
        doc->SetAttributeCharset(1, c.charset2);
        CStack* stack = Stack(2);
        CEntry* e = Make(c.cell1, 0, 0);
        e->SetAttr2(c.cell2);
        stack->InsertEntry(e, true);
        for (int pass = 0; pass < 2; ++pass) {
            CEditSession session(*doc, nullptr);
            session.SetStack(stack);
            session.Open();
            const bool hit = session.SearchText(c.typed, true);
            EXPECT_EQ(hit, c.column >= 0) << c.typed;
            if (hit) {
                EXPECT_EQ(session.Grid().ColumnAtPosition(session.Grid().GetFocusColumn()), c.column) << c.typed;
            }
            session.Close(false);
        }
        stack->RemoveEntry(e);
        delete e;
    }
}

// ---- the Edit dialog's sort -------------------------------------------------------------

// Each column is sorted in its own attribute's code page: a character's second
// byte is never folded as a letter, whatever attribute 1's language.
class DbcsEditSort : public modeltest::ModelTest {
protected:
    ScopedProfile<> profile;
    // The texts of the column after the sort, top row first.
    std::vector<std::string> Sorted(int column, int state) {
        CEditSession session(*doc, nullptr);
        session.SetStack(Stack(2));
        session.Open();
        session.Grid().SortByColumn(column, state, true);
        std::vector<std::string> out;
        for (int r = 0; r < session.Grid().GetRowCount(); ++r) out.push_back(session.Grid().GetText(r, column));
        session.Close(false);
        return out;
    }
    void Fill(const std::vector<std::string>& column1, const std::vector<std::string>& column2) {
        for (size_t i = 0; i < column1.size(); ++i) {
            CEntry* e = Make(column1[i], 0, 0);
            e->SetAttr2(column2[i]);
            Stack(2)->InsertEntry(e, true);
        }
    }
};

TEST_F(DbcsEditSort, EachColumnSortsInItsOwnCodePage) {
    const struct {
        int codePage, charset;
    } pages[] = {{932, 128}, {936, 134}, {949, 129}, {950, 136}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.codePage);
        // Characters only: their byte order is the order (the characters
        // listed backwards, so that no sort is already done).
        std::vector<std::string> chars = DbcsCharacters(page.codePage);
        std::reverse(chars.begin(), chars.end());
        ASSERT_GT(chars.size(), 50u);
        std::vector<std::string> english;
        for (size_t i = 0; i < chars.size(); ++i) english.push_back("w" + std::to_string(i % 7));
        std::vector<std::string> ascending = chars;
        std::sort(ascending.begin(), ascending.end());
        std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
        // Attribute 2 in the double-byte page; attribute 1 English, then the
        // same page (its own column sorted in it too).
        for (int charset1 : {0, page.charset}) {
            SCOPED_TRACE(charset1);
            doc->SetAttributeCharset(0, charset1);
            doc->SetAttributeCharset(1, page.charset);
            Fill(charset1 ? chars : english, chars);
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_EQ(Sorted(1, 0), ascending);
                EXPECT_EQ(Sorted(1, 1), descending);
                if (charset1) {
                    EXPECT_EQ(Sorted(0, 0), ascending);
                }
            }
            for (CEntry* e : std::vector<CEntry*>(Stack(2)->GetEntries())) {
                Stack(2)->RemoveEntry(e);
                delete e;
            }
        }
    }
}

TEST_F(DbcsEditSort, ReadingsSortInKanaOrderUnderAnEnglishAttribute1) {
    const std::vector<std::string> kana = {Sjis("ア"), Sjis("イ"), Sjis("セ"), Sjis("ソ"), Sjis("ゾ"), Sjis("タ")};
    const std::vector<std::string> shuffled = {kana[3], kana[0], kana[5], kana[1], kana[4], kana[2]};
    const struct {
        const char* name;
        int ansiCodePage;  // the setting; 0: none
        int charset1, charset2;
    } cases[] = {
        {"English, Japanese", 0, 0, 128},
        {"Japanese, Japanese", 0, 128, 128},
        // An "ANSI" attribute is Japanese text under that setting.
        {"English under 932, ANSI", 932, 0, 0},
        {"Japanese, ANSI under 932", 932, 128, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ansiCodePage) profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        doc->SetAttributeCharset(0, c.charset1);
        doc->SetAttributeCharset(1, c.charset2);
        Fill({"sa", "A", "ta", "i", "zo", "se"}, shuffled);
        EXPECT_EQ(Sorted(1, 0), kana);
        EXPECT_EQ(Sorted(0, 0), (std::vector<std::string>{"A", "i", "sa", "se", "ta", "zo"}));
        for (CEntry* e : std::vector<CEntry*>(Stack(2)->GetEntries())) {
            Stack(2)->RemoveEntry(e);
            delete e;
        }
        profile->DeleteValue("Options", "AnsiCodePage");
    }
}

// ---- Shift-JIS dictionary files --------------------------------------------------------

class DbcsDictionary : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    dict_test::TempDir dir;

    void SetUp() override { CEdictDictionary::ForgetIndexWarnings(); }
    void Configure(const std::string& text, const std::string& index, bool useIndex) {
        CDictFileSettings s;
        s.active = 1;
        s.title = "Test dictionary";
        s.textPath = text;
        s.indexPath = index;
        s.useIndex = useIndex;
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }
    std::string MakeIndex(const std::string& text, const std::string& name) {
        std::string path = dir / name;
        CountingProgress p;
        CEdictIndexGenerator g;
        EXPECT_EQ(g.Generate(text, path, {}, p), CEdictIndexGenerator::kDone);
        return path;
    }
    // Headwords of the hits, UTF-8, joined with "|"; indexed tells whether
    // the index answered.
    std::string Query(const std::string& utf8, int whole, bool& indexed) {
        std::string out;
        CEdictDictionary reader;
        if (!reader.Open(CJString(dict_test::Euc(utf8), CJString::kEuc), 0, whole)) return out;
        indexed = reader.IsIndexed();
        while (auto hit = reader.Next()) out += (out.empty() ? "" : "|") + dict_test::Utf8(hit->GetAttr1());
        reader.Close();
        return out;
    }
};

TEST_F(DbcsDictionary, ShiftJisCopyGivesTheHitsOfTheEucFile) {
    const std::string lines =
        "？？？ /EDICT test file/\n"
        "ソース [そーす] /(n) source/sauce/\n"
        "データ [でーた] /(n) data/\n"
        "コーヒー [こーひー] /(n) coffee/\n"
        "転送 [てんそう] /(n,vs) transfer/forwarding/\n"
        "ボールペン [ぼーるぺん] /(n) ballpoint pen/\n"
        "試験 [しけん] /(n) examination/テスト/\n"
        "運転 [うんてん] /(n,vs) driving/\n";
    const std::string euc = dir / "words.euc", sjis = dir / "words.sjis";
    dict_test::WriteFile(euc, dict_test::Euc(lines));
    dict_test::WriteFile(sjis, Sjis(lines));
    const std::string eucIndex = MakeIndex(euc, "euc.jdx"), sjisIndex = MakeIndex(sjis, "sjis.jdx");
    // The index answers a line once for each of its keys that matches (the
    // reading's katakana taken as hiragana); "whole" mode by reading is the
    // scan's.
    const struct {
        const char* query;
        int whole;
        const char* scan;
        const char* indexed;
    } cases[] = {
        {"ソース", 0, "ソース", "ソース|ソース"},
        {"データ", 0, "データ", "データ|データ"},
        {"コーヒー", 0, "コーヒー", "コーヒー|コーヒー"},
        {"転送", 0, "転送", "転送"},
        {"ボールペン", 0, "ボールペン", "ボールペン|ボールペン"},
        {"てんそう", 1, "転送", ""},
        {"うんてん", 1, "運転", ""},
        {"ウベエ", 0, "", ""},
        {"テスト", 0, "試験", "試験"},
        {"transfer", 0, "転送", "転送"},
    };
    for (const auto& c : cases) {
        for (bool useIndex : {false, true}) {
            const std::string mode = useIndex ? "indexed " : "scan ";
            bool eucIndexed = false, sjisIndexed = false;
            Configure(euc, eucIndex, useIndex);
            const std::string fromEuc = Query(c.query, c.whole, eucIndexed);
            Configure(sjis, sjisIndex, useIndex);
            const std::string fromSjis = Query(c.query, c.whole, sjisIndexed);
            EXPECT_EQ(eucIndexed, useIndex) << mode << c.query;
            EXPECT_EQ(sjisIndexed, useIndex) << mode << c.query;
            EXPECT_EQ(fromEuc, useIndex ? c.indexed : c.scan) << mode << c.query;
            EXPECT_EQ(fromSjis, fromEuc) << mode << c.query;
        }
    }
    EXPECT_TRUE(ui->boxes.empty());
}

// ---- pinyin tone digits and the word walk ------------------------------------------------

TEST(DbcsRoads, ToneDigitsStopAtCharacterStarts) {
    const std::string gbk = Cp("乤", 936);  // 81 61: its second byte is "a"
    ASSERT_EQ(gbk, "\x81\x61");
    const std::string big5 = DbcsCharacterOf(950, 0xA4, 0x61);
    ASSERT_EQ(big5.size(), 2u);
    const struct {
        std::string in;
        int codePage;
        std::string out;
    } cases[] = {
        {gbk + "ng1", 936, gbk + "ng1"},
        {gbk + "hao3", 936, gbk + "ha3o"},
        {"hao3" + gbk + "ng1", 936, "ha3o" + gbk + "ng1"},
        {big5 + "ng2", 950, big5 + "ng2"},
        {big5 + "zhong1", 950, big5 + "zho1ng"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        MoveToneDigitsToVowels(text, c.codePage);
        EXPECT_EQ(text, c.out) << c.in;
        MoveToneDigitsToVowels(text, c.codePage);  // a second pass moves nothing more
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(DbcsRoads, WordWalkOfShiftJisTakesLeadBytesUpToFC) {
    CJapaneseLanguageStrategy s;
    for (const char* utf8 : {"山﨑さんが来た", "髙橋さん", "山﨑"}) {
        std::string out;
        s.ExtractWords(out, Sjis(utf8));
        const CTextWalk walk(932);
        for (size_t start = 0; start < out.size();) {
            size_t end = out.find("\r\n", start);
            if (end == std::string::npos) end = out.size();
            const std::string term = out.substr(start, end - start);
            const std::string shown = CodePageToUtf8(term, 932);
            EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << utf8 << ": " << shown;  // U+FFFD
            // No half-width katakana: no second byte read as a character.
            for (size_t i = 0; i < term.size(); i = walk.Next(term, i))
                EXPECT_FALSE(walk.CharLength(term, i) == 1 && (unsigned char)term[i] >= 0xA1 &&
                             (unsigned char)term[i] <= 0xDF)
                    << utf8 << ": " << shown;
            start = end + 2;
        }
    }
}

// Half-width katakana are characters of one byte: the walk steps over each on
// its own, so the kanji after them are read whole. A run of half-width
// katakana is no term of its own (the dictionary's headwords are written in
// full-width katakana); the text as a whole always is the first term.
TEST(DbcsRoads, WordWalkStepsOverHalfWidthKatakanaByCharacters) {
    const struct {
        const char* text;
        std::vector<const char*> terms;  // besides the whole text
    } cases[] = {
        {"ｱｲｽ転送", {"転送"}},
        {"ｱ転送", {"転送"}},
        {"ﾃｽﾄ運転する", {"運転", "運転する"}},
        {"a運転", {"運転"}},
        {"ｱｲｽ", {}},
        {"アイス転送", {"アイス", "転送"}},
        {"転送ｱｲｽ", {"転送"}},
    };
    CJapaneseLanguageStrategy s;
    const CTextWalk walk(932);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            const std::string text = Sjis(c.text);
            std::string out;
            s.ExtractWords(out, text);
            std::vector<std::string> terms;
            for (size_t start = 0; start < out.size();) {
                size_t end = out.find("\r\n", start);
                if (end == std::string::npos) end = out.size();
                terms.push_back(out.substr(start, end - start));
                start = end + 2;
            }
            ASSERT_FALSE(terms.empty()) << c.text;
            EXPECT_EQ(terms[0], text) << c.text;
            for (const std::string& term : terms) {
                // Every term is the text of whole characters.
                EXPECT_EQ(CodePageToUtf8(term, 932).find("\xEF\xBF\xBD"), std::string::npos) << c.text;
                size_t end = 0;
                while (end < term.size()) end = walk.Next(term, end);
                EXPECT_EQ(end, term.size()) << c.text;
                EXPECT_TRUE(Utf8ToCodePage(CodePageToUtf8(term, 932), 932) == term) << c.text;
            }
            for (const char* wanted : c.terms)
                EXPECT_NE(std::find(terms.begin(), terms.end(), Sjis(wanted)), terms.end()) << c.text << ": " << wanted;
            // No term but the whole text holds a half-width katakana.
            for (size_t i = 1; i < terms.size(); ++i)
                for (size_t k = 0; k < terms[i].size(); k = walk.Next(terms[i], k))
                    EXPECT_FALSE(walk.CharLength(terms[i], k) == 1 && (unsigned char)terms[i][k] >= 0xA1 &&
                                 (unsigned char)terms[i][k] <= 0xDF)
                        << c.text << ": " << CodePageToUtf8(terms[i], 932);
        }
    }
}

// ---- ignoring case (Match's selection by text) --------------------------------------------

// A character whose second byte is an upper-case letter is another character
// than the one whose second byte is that letter's lower case (ア 83 41, a 83 61
// character); only the one-byte letters around them fold.
TEST(DbcsRoads, IgnoringCaseFoldsOnlyCharactersOfOneByte) {
    for (int cp : {932, 936, 949, 950}) {
        SCOPED_TRACE(cp);
        const CTextWalk walk(cp);
        int pairs = 0;
        for (const std::string& c : DbcsCharacters(cp)) {
            const unsigned char second = (unsigned char)c[1];
            if (second < 'A' || second > 'Z') continue;
            const std::string other{c[0], char(second + 0x20)};
            EXPECT_FALSE(walk.EqualsIgnoringAsciiCase(c, other)) << CodePageToUtf8(c, cp);
            EXPECT_FALSE(walk.EqualsIgnoringAsciiCase("x" + c + "Y", "X" + other + "y")) << CodePageToUtf8(c, cp);
            // The same character with ASCII letters of another case around it.
            EXPECT_TRUE(walk.EqualsIgnoringAsciiCase("aB" + c + "Z", "Ab" + c + "z")) << CodePageToUtf8(c, cp);
            EXPECT_FALSE(walk.EqualsIgnoringAsciiCase("aB" + c, "aB" + c + "z"));
            ++pairs;
        }
        EXPECT_GT(pairs, 10);
        for (const std::string& text : DbcsSamples(cp)) {
            std::string upper = text;
            for (size_t i = 0; i < upper.size(); i = walk.Next(upper, i))
                if (walk.CharLength(upper, i) == 1 && upper[i] >= 'a' && upper[i] <= 'z') upper[i] -= 0x20;
            EXPECT_TRUE(walk.EqualsIgnoringAsciiCase(text, upper)) << CodePageToUtf8(text, cp);
        }
    }
    // One-byte code pages keep their rules: A-Z only.
    const CTextWalk western(1252);
    EXPECT_TRUE(western.EqualsIgnoringAsciiCase("Parse", "pARSE"));
    EXPECT_FALSE(western.EqualsIgnoringAsciiCase("\xC4", "\xE4"));
    EXPECT_FALSE(CTextWalk(932).EqualsIgnoringAsciiCase(Sjis("パース"), Sjis("ケース")));
    EXPECT_FALSE(CTextWalk(932).EqualsIgnoringAsciiCase(Sjis("ヂ"), Sjis("ア")));
    EXPECT_FALSE(CTextWalk(932).EqualsIgnoringAsciiCase(Sjis("ビート"), Sjis("コート")));
}

}  // namespace
