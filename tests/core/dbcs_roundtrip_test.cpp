// Texts of the double-byte code pages whose characters have ASCII second
// bytes ("^", "[", "]", "|" ...) travel through every export, import and
// clipboard record and come back whole: exactly, with a blank for a TAB in
// the TAB-separated files, with CR LF for a line break written as a CR or LF
// on its own, and with "?" for a character the EUC-JP files cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "cmds_fixture.h"
#include "commands/SelectionCommands.h"
#include "commands/StackCommands.h"
#include "dbcs_samples.h"
#include "dict/FarEastLanguageTools.h"
#include "hex_support.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "model/Entry.h"
#include "persist/EntryClipboard.h"
#include "persist/EntryTextFilter.h"
#include "persist/ImportExportFilter.h"
#include "persist/ModelLanguages.h"

using namespace cmdstest;

namespace {

int CharsetOf(int codePage) {
    switch (codePage) {
        case 932: return 128;
        case 936: return 134;
        case 949: return 129;
        case 950: return 136;
        default: return 0;
    }
}

std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }
std::string Euc(const char* utf8) { return Utf8ToCodePage(utf8, 20932); }

// The roads a text travels.
enum class Road {
    Escape,      // escaped and unescaped in its code page
    Tab,         // export format 1, import format 1
    Utf8,        // export format 5, import format 4
    Record,      // the exchange record of the clipboard
    EucTab,      // export format 2 (and 3), import format 2
    Edict,       // export format 4, import format 3
};
const char* NameOf(Road r) {
    switch (r) {
        case Road::Escape: return "escape";
        case Road::Tab: return "format 1";
        case Road::Utf8: return "format 5/4";
        case Road::Record: return "record";
        case Road::EucTab: return "format 2/3";
        case Road::Edict: return "EDICT";
    }
    return "";
}
bool IsTabFile(Road r) { return r == Road::Tab || r == Road::Utf8 || r == Road::EucTab; }
bool IsEucFile(Road r) { return r == Road::EucTab || r == Road::Edict; }

// One entry's four texts with the code pages of their attributes.
struct Row {
    std::string name;
    int codePages[4];
    std::string texts[4];
    std::vector<Road> roads;
};

// What a text is once it has travelled the road: every line break is CR LF,
// a TAB in a TAB-separated file a blank, a Japanese character EUC-JP cannot
// hold (lead bytes 0xF0-0xFC) "?"; an English headword or reading of an
// EDICT file keeps its ASCII, and each of its accented letters is "?".
std::string Expected(const std::string& text, int codePage, Road road, int attribute) {
    std::string out;
    if (road == Road::Edict && attribute < 2 && codePage == 1252) {
        for (char c : Expected(text, codePage, Road::Escape, attribute)) out += (unsigned char)c >= 0x80 ? '?' : c;
        return out;
    }
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsDbcsLeadByte(codePage, c) && i + 1 < text.size()) {
            if (IsEucFile(road) && codePage == 932 && c >= 0xF0)
                out += '?';
            else
                out.append(text, i, 2);
            i += 2;
        } else if (c == '\r' || c == '\n') {
            out += "\r\n";
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else {
            out += (c == '\t' && IsTabFile(road)) ? ' ' : char(c);
            ++i;
        }
    }
    return out;
}

std::array<FontSpec, 4> FontsOf(const Row& row) {
    std::array<FontSpec, 4> fonts{};
    for (int i = 0; i < 4; ++i) fonts[size_t(i)].charset = CharsetOf(row.codePages[i]);
    return fonts;
}

CEntry EntryOf(const Row& row) {
    CEntry e(nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) e.SetAttr(i, row.texts[i]);
    return e;
}

// The texts of the row's entry once it travelled the road; fewer or more
// than one entry fails.
std::vector<std::string> Travel(const Row& row, Road road) {
    const std::array<FontSpec, 4> fonts = FontsOf(row);
    const CEntry entry = EntryOf(row);
    std::vector<std::string> out;
    if (road == Road::Escape) {
        for (int i = 0; i < 4; ++i) out.push_back(CEntry::Unescape(CEntry::Escape(row.texts[i]), row.codePages[i]));
        return out;
    }
    std::vector<std::unique_ptr<CEntry>> back;
    if (road == Road::Record) {
        std::string error;
        const AttributeCodePages pages = {row.codePages[0], row.codePages[1], row.codePages[2], row.codePages[3]};
        EXPECT_TRUE(ReadEntryRecords(EntryRecords({&entry}), back, &error, false, pages)) << error;
    } else {
        const int exportFormat = road == Road::Tab ? 1 : road == Road::Utf8 ? 5 : road == Road::EucTab ? 2 : 4;
        const int importFormat = road == Road::Tab ? 1 : road == Road::Utf8 ? 4 : road == Road::EucTab ? 2 : 3;
        std::ostringstream file;
        CEntryTextFilter().WriteEntry(file, entry, exportFormat, fonts.data());
        if (road == Road::EucTab) {
            // Formats 2 and 3 write the same bytes.
            std::ostringstream three;
            CEntryTextFilter().WriteEntry(three, entry, 3, fonts.data());
            EXPECT_EQ(Hex(three.str()), Hex(file.str()));
        }
        // The EUC-JP files hold the texts of the other languages as format 1
        // does, in their own code page.
        std::string line = file.str();
        for (int i = 0; i < 4 && IsEucFile(road); ++i) {
            if (row.codePages[i] == 932 || (road == Road::Edict && i != 2)) continue;
            std::string written = CEntry::Escape(row.texts[i]);
            if (road == Road::EucTab) std::replace(written.begin(), written.end(), '\t', ' ');
            const std::string around = road == Road::Edict ? "/" + written + "/\r\n" : written;
            EXPECT_NE(line.find(around), std::string::npos)
                << row.name << ", attribute " << i + 1 << " by " << NameOf(road) << ": " << Hex(line);
        }
        std::istringstream in(file.str());
        CEntryTextFilter reader;
        while (in.good()) {
            auto e = std::make_unique<CEntry>(nullptr, 0, 0);
            if (reader.ReadEntry(in, *e, importFormat, fonts.data())) back.push_back(std::move(e));
        }
    }
    if (back.size() != 1) {
        ADD_FAILURE() << back.size() << " entries came back";
        return out;
    }
    for (int i = 0; i < 4; ++i) out.push_back(back[0]->GetAttr(i));
    if (road == Road::Edict) out[3] = row.texts[3];  // the EDICT line has no fourth text
    return out;
}

// The EDICT form has a blank after the headword, brackets around the reading
// and slashes around the meanings: the Japanese texts of its rows are made
// of the sample characters with the followers that can stand in a headword.
std::vector<std::string> EdictTexts() {
    std::vector<std::string> out;
    const std::vector<std::string> chars = DbcsCharacters(932);
    const char* followers[] = {"^", "|", "\t", "\r\n", "\n", "\r", ""};
    for (const char* f : followers) {
        std::string text;
        for (size_t i = 0; i < chars.size(); ++i) {
            text += chars[i];
            text += f;
            if (i % 8 == 7 || i + 1 == chars.size()) {
                out.push_back(text);
                text.clear();
            }
        }
    }
    return out;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const std::vector<Road> plainRoads = {Road::Escape, Road::Tab, Road::Utf8, Road::Record};
    const std::vector<Road> eucRoads = {Road::Escape, Road::Tab, Road::Utf8, Road::Record, Road::EucTab};
    // Every sample in all four attributes, for each code page.
    for (int cp : DbcsCodePages()) {
        for (const std::string& s : DbcsSamples(cp))
            rows.push_back({"sample of " + std::to_string(cp), {cp, cp, cp, cp}, {s, s, s, s}, plainRoads});
    }
    // Shift-JIS samples beside an English and a Korean attribute, in every
    // format of the Japanese level.
    const std::string english = "r\xE9sum\xE9 \xA3 5 \xA2 \xAC na\xEFve";
    const std::vector<std::string> korean = DbcsSamples(949);
    const std::vector<std::string> japanese = DbcsSamples(932);
    for (size_t k = 0; k < japanese.size(); ++k)
        rows.push_back({"Shift-JIS beside English and Korean", {932, 932, 1252, 949},
                        {japanese[k], japanese[k], english, korean[k % korean.size()]}, eucRoads});
    for (const std::string& s : EdictTexts())
        rows.push_back({"EDICT", {932, 932, 1252, 949}, {s, s, english + "^a", "-"}, {Road::Edict}});
    // English headwords and readings: ASCII as it is, accented letters "?".
    rows.push_back({"EDICT of English", {1252, 1252, 1252, 949}, {"na\xEFve-caf\xE9", "fa\xE7" "ade", english, ""}, {Road::Edict}});
    rows.push_back({"EDICT of English and Japanese", {932, 1252, 1252, 949}, {japanese[0].substr(0, 2), "r\xE9sum\xE9", "x", ""}, {Road::Edict}});
    rows.push_back({"EDICT of ASCII", {1252, 1252, 949, 949}, {"driving", "unten ^ | x", korean[0], ""}, {Road::Edict}});
    for (size_t k = 0; k < korean.size(); ++k) {
        // Korean meanings: the characters with carets and bars only.
        std::string meanings;
        for (const std::string& c : DbcsCharacters(949)) meanings += c + (k % 2 ? "^" : "|");
        rows.push_back({"EDICT with Korean meanings", {932, 932, 949, 949}, {japanese[k % japanese.size()].substr(0, 2), "x", meanings, ""}, {Road::Edict}});
    }

    // The named cases.
    const std::string data = Sjis("データ"), unn = Sjis("運"), ta = Sjis("タ");
    const std::vector<Road> all = eucRoads;
    rows.push_back({"data CR LF (data)", {932, 932, 1252, 949}, {data + "\r\n(data)", data, "data", ""}, all});
    rows.push_back({"un caret", {932, 932, 1252, 949}, {unn + "^", unn + "^x" + unn + "^", "x", ""}, all});
    rows.push_back({"ta CR LF x", {932, 932, 1252, 949}, {ta + "\r\nx", ta + "^", "", Utf8ToCodePage("한", 949)}, all});
    rows.push_back({"coffee", {932, 932, 1252, 949}, {Sjis("コーヒー"), Sjis("こーひー"), "coffee", ""},
                    {Road::Edict, Road::EucTab, Road::Tab, Road::Record}});
    rows.push_back({"driving", {932, 932, 1252, 949}, {Sjis("運転"), Sjis("うんてん"), "driving", ""},
                    {Road::Edict, Road::EucTab, Road::Tab, Road::Record}});
    rows.push_back({"e acute, pound and Hangul in format 2", {932, 932, 1252, 949},
                    {Sjis("山"), Sjis("やま"), english, Utf8ToCodePage("한국어 사전", 949)}, all});
    rows.push_back({"yamazaki", {932, 932, 1252, 949},
                    {Sjis("山﨑"), Sjis("髙橋"), "\xE9", Utf8ToCodePage("한", 949)}, all});
    rows.push_back({"NEC row 13", {932, 932, 1252, 949}, {Sjis("①Ⅰ㍉"), Sjis("∮"), "", ""}, all});
    rows.push_back({"a bare LF and a bare CR", {932, 1252, 1252, 949},
                    {"a\nb", "c\rd\r", "\n", "e\n"}, all});
    rows.push_back({"a bare LF in Korean and Chinese", {949, 936, 950, 1252},
                    {Utf8ToCodePage("한\n국", 949), Utf8ToCodePage("简\r体", 936), Utf8ToCodePage("繁\n", 950), "x\ny"},
                    plainRoads});
    return rows;
}

class DbcsRoundTrip : public CmdsTest {
protected:
    DbcsRoundTrip() { CreateJapaneseLanguageTools(); }
};

}  // namespace

TEST_F(DbcsRoundTrip, EveryTextComesBackWholeFromEveryRoad) {
    int checked = 0;
    for (const Row& row : Rows()) {
        for (Road road : row.roads) {
            const std::vector<std::string> back = Travel(row, road);
            if (back.size() != 4) {
                ADD_FAILURE() << row.name << " by " << NameOf(road) << ": " << Hex(row.texts[0]);
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                const std::string expected = road == Road::Edict && i == 3
                                                 ? row.texts[3]
                                                 : Expected(row.texts[i], row.codePages[i], road, i);
                EXPECT_EQ(Hex(back[size_t(i)]), Hex(expected))
                    << row.name << ", attribute " << i + 1 << " by " << NameOf(road);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 5000);
}

// A "^^" typed inside a text is a line break on every road, as it always was.
TEST_F(DbcsRoundTrip, ACaretPairTypedInATextIsALineBreak) {
    const std::string ta = Sjis("タ");
    EXPECT_EQ(CEntry::Unescape("a^^b", 932), "a\r\nb");
    // The caret after タ (83 5E) is its second byte.
    EXPECT_EQ(CEntry::Unescape(ta + "^", 932), ta + "^");
    EXPECT_EQ(CEntry::Unescape(ta + "^^", 932), ta + "\r\n");
    EXPECT_EQ(CEntry::Unescape(ta + "^^^", 932), ta + "\r\n^");
    std::istringstream in("a^^b\t" + ta + "^^^\r\n");
    CEntry e(nullptr, 0, 0);
    FontSpec fonts[4];
    for (FontSpec& f : fonts) f.charset = 128;
    ASSERT_TRUE(CEntryTextFilter().ReadEntry(in, e, 1, fonts));
    EXPECT_EQ(e.GetAttr1(), "a\r\nb");
    EXPECT_EQ(e.GetAttr2(), ta + "\r\n^");
}

// An EDICT file of another program, in EUC-JP, imports with every headword
// and reading whole.
TEST_F(DbcsRoundTrip, AnEdictFileOfAnotherProgramImportsWhole) {
    struct Case {
        const char *line, *headword, *reading, *meanings;
    } cases[] = {
        {"コーヒー [こーひー] /coffee/", "コーヒー", "こーひー", "coffee"},
        {"運転 [うんてん] /driving/(P)/", "運転", "うんてん", "driving"},
        {"データ [でーた] /data/", "データ", "でーた", "data"},
        {"ソース [そーす] /source/sauce/", "ソース", "そーす", "source; sauce"},
    };
    FontSpec fonts[4];
    fonts[0].charset = fonts[1].charset = 128;
    for (const Case& c : cases) {
        std::istringstream in(Euc(c.line) + "\n");
        CEntry e(nullptr, 0, 0);
        ASSERT_TRUE(CEntryTextFilter().ReadEntry(in, e, 3, fonts)) << c.line;
        EXPECT_EQ(Hex(e.GetAttr1()), Hex(Sjis(c.headword))) << c.line;
        EXPECT_EQ(Hex(e.GetAttr2()), Hex(Sjis(c.reading))) << c.line;
        EXPECT_EQ(e.GetAttr3(), c.meanings) << c.line;
    }
}

namespace {
class DbcsExport : public DbcsRoundTrip {
protected:
    Doc doc;
    CLesson* lesson = doc.AddLesson("Words");
    DbcsExport() {
        GetLanguageTools()->AddMissingPredefinedLanguages();
        std::shared_ptr<IModelLanguages> previous = InstallLanguageToolsForModel();
        doc.data.SetAttrLanguages("Japanese", "Japanese", "English", "Korean");
        InstallService<IModelLanguages>(std::move(previous));
    }
    std::string TempPath(const std::string& name) {
        return ::testing::TempDir() + "/dbcs_" + std::to_string(::getpid()) + "_" + name;
    }
    void Fill(CStack* s, const std::vector<std::array<std::string, 4>>& texts) {
        for (const auto& t : texts) {
            auto* e = new CEntry(s, 0, 0);
            for (int i = 0; i < 4; ++i) e->SetAttr(i, t[size_t(i)]);
            s->InsertEntry(e, true);
        }
    }
    static std::vector<std::array<std::string, 4>> Texts(const CStack* s) {
        std::vector<std::array<std::string, 4>> out;
        for (const CEntry* e : s->GetEntries()) out.push_back({e->GetAttr1(), e->GetAttr2(), e->GetAttr3(), e->GetAttr4()});
        return out;
    }
};
}  // namespace

// The EUC-JP exports write each text of the English and Korean attributes in
// its own code page, so the file imports again; a character EUC-JP cannot
// hold is written as "?", and one box after the export says how many texts
// held one, after the TAB sentence when a TAB was replaced too.
TEST_F(DbcsExport, EucFilesKeepOtherLanguagesAndSayWhatTheyCannotHold) {
    const std::string english = "r\xE9sum\xE9 \xA3 \xA2 \xAC", korean = Utf8ToCodePage("한국어", 949);
    Fill(lesson->GetStack(1), {{Sjis("山﨑"), Sjis("やまさき"), english, korean},
                               {Sjis("髙橋"), Sjis("たかはし"), "t\tab", korean},
                               {Sjis("①Ⅰ㍉"), Sjis("データ"), "x", ""}});
    const std::string path = TempPath("euc.txt");
    // The two EUC-JP TAB-separated export filters (3 and 4), imported with
    // the EUC-JP TAB-separated import filter (3); the first again, as a
    // second export must say the same.
    for (int exportIndex : {3, 4, 3}) {
        SCOPED_TRACE(exportIndex);
        ui->boxes.clear();
        ui->fileAnswers.push_back({true, {path}, exportIndex});
        ASSERT_FALSE(stackcmd::ExportToFile(*lesson->GetStack(1)).empty());
        std::ifstream file(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(written.find("\t" + english + "\t" + korean + "\r\n"), std::string::npos) << Hex(written);
        EXPECT_NE(written.find("\xBB\xB3?\t"), std::string::npos) << Hex(written);  // 山?
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].caption, "Export");
        EXPECT_EQ(ui->boxes[0].text,
                  "1 text held a TAB; the file has a blank in place of it.\n"
                  "2 texts held characters the EUC file cannot hold; the file has \"?\" in place of each.");
        CStack* to = lesson->GetStack(2);
        to->DeleteAllEntries();
        ui->boxes.clear();
        ui->fileAnswers.push_back({true, {path}, 3});
        ASSERT_FALSE(stackcmd::ImportFromFile(*to).empty());
        EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
        std::vector<std::array<std::string, 4>> expected = {{Sjis("①Ⅰ㍉"), Sjis("データ"), "x", ""},
                                                            {Sjis("山?"), Sjis("やまさき"), english, korean},
                                                            {"?" + Sjis("橋"), Sjis("たかはし"), "t ab", korean}};
        std::vector<std::array<std::string, 4>> got = Texts(to);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    // One text alone says so in the singular.
    CStack* one = lesson->GetStack(3);
    Fill(one, {{Sjis("山﨑"), "", "", ""}});
    ui->boxes.clear();
    ui->fileAnswers.push_back({true, {path}, 5});
    ASSERT_FALSE(stackcmd::ExportToFile(*one).empty());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "1 text held a character the EUC file cannot hold; the file has \"?\" in place of it.");
    // The selection's export of both stacks in the EUC JFC card format
    // (filter 4, format 2) says it once for all of them.
    lesson->GetStack(1)->GetButton().Select();
    one->GetButton().Select();
    ui->boxes.clear();
    ui->fileAnswers.push_back({true, {path}, 4});
    selcmd::ExportSelection(doc.data);
    CSelectable::DeselectAll();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Export");
    EXPECT_EQ(ui->boxes[0].text,
              "1 text held a TAB; the file has a blank in place of it.\n"
              "3 texts held characters the EUC file cannot hold; the file has \"?\" in place of each.");
    std::ifstream selection(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(selection)), {});
    EXPECT_NE(written.find("\xBB\xB3?\t"), std::string::npos) << Hex(written);  // 山?
    std::remove(path.c_str());
}

// The EDICT export writes headwords and readings of any language as EUC-JP
// text: English letters a Japanese file lacks become "?" (counted in the
// Export box), and the file imports again. Under AnsiCodePage=932 an
// English ("ANSI") attribute holds Japanese text: its headwords export as
// Japanese ones do, and the file, the program's own or another program's,
// imports into it; under 1252 the import still refuses Japanese text there.
TEST_F(DbcsExport, EdictFilesOfAttributesInAnotherLanguage) {
    const std::string edictFixture = std::string(MEMORA_FIXTURES) + "/cmds/edict_euc.txt";
    const struct Case {
        const char* name;
        int ansiCodePage;
        const char* languages[2];
        std::vector<std::array<std::string, 4>> texts;
        std::string written;          // the file's bytes
        std::string box;              // the Export box ("" none)
        std::vector<std::array<std::string, 4>> back;  // imported from the file
        bool fixtureImports;          // whether the EUC-JP fixture imports
    } cases[] = {
        {"English headwords", 0, {"English", "English"},
         {{"na\xEFve", "r\xE9" "ad", "simple", ""}, {"fa\xE7" "ade", "facade", "front", ""}, {"ice", "ice", "cold", ""}},
         "na?ve [r?ad] /simple/\r\nfa?ade [facade] /front/\r\nice [ice] /cold/\r\n",
         "3 texts held characters the EUC file cannot hold; the file has \"?\" in place of each.",
         {{"na?ve", "r?ad", "simple", ""}, {"fa?ade", "facade", "front", ""}, {"ice", "ice", "cold", ""}}, false},
        {"Japanese headwords, English reading", 0, {"Japanese", "English"},
         {{Sjis("運転"), "unten", "driving", ""}},
         Euc("運転") + " [unten] /driving/\r\n", "",
         {{Sjis("運転"), "unten", "driving", ""}}, false},
        {"ANSI under 932", 932, {"English", "English"},
         {{Sjis("運転"), Sjis("うんてん"), "driving", ""}, {Sjis("山﨑"), Sjis("やまさき"), "name", ""}},
         Euc("運転 [うんてん] /driving/") + "\r\n" + Euc("山") + "? [" + Euc("やまさき") + "] /name/\r\n",
         "1 text held a character the EUC file cannot hold; the file has \"?\" in place of it.",
         {{Sjis("運転"), Sjis("うんてん"), "driving", ""}, {Sjis("山?"), Sjis("やまさき"), "name", ""}}, true},
        {"Japanese and ANSI under 932", 932, {"Japanese", "English"},
         {{Sjis("運転"), Sjis("うんてん"), "driving", ""}},
         Euc("運転 [うんてん] /driving/") + "\r\n", "",
         {{Sjis("運転"), Sjis("うんてん"), "driving", ""}}, true},
    };
    const std::string path = TempPath("edict.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ansiCodePage) profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        std::shared_ptr<IModelLanguages> previous = InstallLanguageToolsForModel();
        doc.data.SetAttrLanguages(c.languages[0], c.languages[1], "English", "English");
        InstallService<IModelLanguages>(std::move(previous));
        CStack* from = lesson->GetStack(1);
        from->DeleteAllEntries();
        Fill(from, c.texts);
        // Twice: a second export says the same.
        for (int pass = 0; pass < 2; ++pass) {
            ui->boxes.clear();
            ui->fileAnswers.push_back({true, {path}, 5});  // "[EUC] EDICT formatted text"
            ASSERT_FALSE(stackcmd::ExportToFile(*from).empty());
            std::ifstream file(path, std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(file)), {});
            EXPECT_EQ(Hex(written), Hex(c.written));
            if (c.box.empty()) {
                EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
            } else {
                ASSERT_EQ(ui->boxes.size(), 1u);
                EXPECT_EQ(ui->boxes[0].caption, "Export");
                EXPECT_EQ(ui->boxes[0].text, c.box);
            }
            CStack* to = lesson->GetStack(2);
            to->DeleteAllEntries();
            ui->boxes.clear();
            ui->fileAnswers.push_back({true, {path}, 4});  // "[EUC] EDICT formatted"
            ASSERT_FALSE(stackcmd::ImportFromFile(*to).empty());
            EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
            std::vector<std::array<std::string, 4>> got = Texts(to), expected = c.back;
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
        }
        // Another program's EDICT file.
        CStack* other = lesson->GetStack(3);
        other->DeleteAllEntries();
        ui->boxes.clear();
        ui->fileAnswers.push_back({true, {edictFixture}, 4});
        const bool imported = !stackcmd::ImportFromFile(*other).empty();
        EXPECT_EQ(imported, c.fixtureImports);
        if (c.fixtureImports) {
            EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
            ASSERT_EQ(other->GetEntryCount(), 2);
            std::vector<std::string> heads = {other->GetEntries()[0]->GetAttr1(), other->GetEntries()[1]->GetAttr1()};
            std::sort(heads.begin(), heads.end());
            EXPECT_EQ(heads, (std::vector<std::string>{Sjis("日本"), Sjis("日本語")}));
        } else if (std::string(c.languages[0]) == "English") {
            EXPECT_EQ(other->GetEntryCount(), 0);
            ASSERT_EQ(ui->boxes.size(), 1u);
            EXPECT_NE(ui->boxes[0].text.find("attribute 1 is in English"), std::string::npos) << ui->boxes[0].text;
        }
        profile->DeleteValue("Options", "AnsiCodePage");
    }
    std::remove(path.c_str());
}

// A copy and paste of entries brings back texts whose characters end in a
// caret.
TEST_F(DbcsExport, CopyAndPasteOfEntriesKeepsTextsEndingInACaret) {
    const std::string data = Sjis("データ"), unn = Sjis("運");
    Fill(lesson->GetStack(1), {{data + "\r\n(data)", unn + "^", "x", ""}, {unn + "\n" + unn, "", "", ""}});
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(stackcmd::CopyToClipboard(*lesson->GetStack(1 + pass)));
        CStack* to = lesson->GetStack(2 + pass);
        EXPECT_EQ(stackcmd::PasteRecords(*to, clipboard->data), 2);
        std::vector<std::array<std::string, 4>> expected = {{data + "\r\n(data)", unn + "^", "x", ""},
                                                            {unn + "\r\n" + unn, "", "", ""}};
        std::vector<std::array<std::string, 4>> got = Texts(to);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << pass;
    }
}
