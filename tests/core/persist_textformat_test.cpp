/*
 * Opens fixtures and hand-built files of the older text format through OpenDocument and checks
 * what the document holds: lessons, stacks in file order, entries and their numbers, settings,
 * colour modes and skills. A refused file must leave no lessons and exactly one message box, with
 * the refused first line shown in the code page of names. One test calls ParseLegacyText directly
 * to show how out-of-range levels and a truncated last entry are kept. The last two tests repeat
 * their checks in every form listed by TextForms, building a small list's bytes for each form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "lang/AttributeText.h"
#include "model/Skill.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/TextFormat.h"
#include "persist_support.h"

using namespace persist_test;

namespace {

// Returns the levels of the lesson's stacks in the order the lesson holds them, so a test can see
// whether file order was kept.
std::vector<int> Levels(CLesson* l) {
    std::vector<int> v;
    for (CStack* s : l->GetStacks()) v.push_back(s->GetLevel());
    return v;
}

// Writes through the program's own replacing writer. Tests reuse names such as bad.txt, so each
// call replaces what an earlier case left.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
    std::string path = TempDir() + "/" + name;
    EXPECT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
    return path;
}

// Returns the fixture's raw bytes, line ends included, so a test can edit them before writing a
// copy.
std::string ReadFixture(const std::string& name) {
    std::ifstream f(Fixture(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

TEST(PersistTextFormat, Version11FileLoads) {
    Env env;
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, Fixture("v11.txt"), false));
    EXPECT_TRUE(env.ui->boxes.empty());
    ASSERT_EQ(doc->GetLessons().size(), 1u);
    CLesson* l = doc->GetLessons()[0];
    EXPECT_EQ(l->GetName(), "Verbs");
    // The stacks keep their order from the file rather than being sorted by level.
    EXPECT_EQ(Levels(l), (std::vector<int>{1, 3, 2, 4, 5}));
    CEntry* haus = StackOf(*doc, 0, 1)->GetEntries().at(0);
    EXPECT_EQ(haus->GetAttr1(), "Haus");
    EXPECT_EQ(haus->GetAttr3(), "house");
    EXPECT_EQ(haus->GetAttr4(), "");
    EXPECT_EQ(haus->GetRefreshDate(), 1070000000);
    EXPECT_EQ(haus->GetKnownCount(), 4);
    EXPECT_EQ(haus->GetUnknownCount(), 1);
    CEntry* a = StackOf(*doc, 0, 3)->GetEntries().at(0);
    EXPECT_EQ(a->GetAttr4(), "d");
    EXPECT_EQ(a->GetKnownCount(), 0);
    EXPECT_EQ(doc->GetLeitnerSystem(), 1);
    EXPECT_EQ(doc->GetAttributeName(0), "Wort");
    EXPECT_EQ(doc->GetAttributeName(3), "Notiz");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->GetAttributeLanguage(i), "<not specified>");
    EXPECT_EQ(doc->GetSourceKind(), source::Text);
    EXPECT_EQ(doc->GetFormatBanner(), "#Memora file format v1.1");
    // Entries are numbered from 1 in the order they were read.
    EXPECT_EQ(haus->GetId(), 1);
    EXPECT_EQ(a->GetId(), 2);
    EXPECT_FALSE(doc->GetSkills().empty());   // the default skills
    EXPECT_FALSE(doc.host.modified);

    // The same file with LF line ends reads the same.
    std::string lf;
    // Dropping every CR turns each CR LF into a bare LF.
    for (char c : ReadFixture("v11.txt"))
        if (c != '\r') lf += c;
    Doc doc2;
    ASSERT_TRUE(OpenDocument(*doc2, WriteTemp("v11lf.txt", lf), false));
    EXPECT_EQ(StackOf(*doc2, 0, 1)->GetEntries().at(0)->GetKnownCount(), 4);
    EXPECT_EQ(Levels(doc2->GetLessons()[0]), (std::vector<int>{1, 3, 2, 4, 5}));
}

TEST(PersistTextFormat, Version10HasNoStackMarker) {
    Env env;
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, Fixture("v10.txt"), false));
    CStack* s = StackOf(*doc, 0, 2);
    // Both stack records of level 2 end in the one stack 2.
    ASSERT_EQ(s->GetEntryCount(), 2);
    EXPECT_EQ(doc->GetLessons()[0]->GetStacks().size(), 5u);
    // The order of the two records within the stack is not assumed, so the entry whose first text
    // is one is picked either way.
    CEntry* one = s->GetEntries()[0]->GetAttr1() == "one" ? s->GetEntries()[0] : s->GetEntries()[1];
    EXPECT_EQ(one->GetAttr4(), "four");
    EXPECT_EQ(one->GetRefreshDate(), 5);
    EXPECT_EQ(one->GetKnownCount(), 7);
    EXPECT_EQ(one->GetUnknownCount(), 8);
    EXPECT_EQ(doc->GetTestOrder(1), 0);
    EXPECT_EQ(doc->GetTestOrder(2), 2);
    EXPECT_EQ(doc->GetLearnOrder(0), 2);
}

TEST(PersistTextFormat, Version20SettingsSkillsColourModesAndTexts) {
    Env env;
    Doc doc;
    // The box captions are printed if the open fails, to show why.
    ASSERT_TRUE(OpenDocument(*doc, Fixture("v20.txt"), false)) << testing::PrintToString(env.Captions());
    EXPECT_TRUE(env.ui->boxes.empty()) << testing::PrintToString(env.Captions());
    CDocumentData& d = *doc;
    EXPECT_EQ(d.GetTestOrder(3), 3);
    EXPECT_EQ(d.GetLearnOrder(0), 3);
    EXPECT_EQ(d.GetTestAutoSize(3), 4);
    EXPECT_EQ(d.GetLearnAutoSize(0), 4);
    EXPECT_EQ(d.GetDisplayTestAttrSorted(), 1);
    EXPECT_EQ(d.GetDisplayLearnAttrSorted(), 1);
    EXPECT_EQ(d.GetLocalStackSize(), 12);
    EXPECT_EQ(d.GetLocalStackAutoSize(), 2);
    EXPECT_EQ(d.GetMatchListSize(), 7);
    EXPECT_EQ(d.GetAttributeName(1), "Kana");
    EXPECT_EQ(d.GetAttributeLanguage(0), "Japanese");   // from the font's character set 128
    EXPECT_EQ(d.GetAttributeLanguage(1), "Japanese");
    EXPECT_EQ(d.GetAttributeLanguage(2), "English");
    EXPECT_EQ(d.GetAttributeLanguage(3), "It's");
    EXPECT_EQ(d.GetLeitnerSystem(), 0);
    EXPECT_EQ(d.GetCurrentColorModeId(), 103);
    const CColorModeSet& set = d.GetColorModeSetConst();
    EXPECT_EQ(set.GetModeConst(101)->GetBandColor(102), 255u);
    EXPECT_EQ(set.GetModeConst(101)->GetBandColor(101), 65280u);
    EXPECT_EQ(set.GetModeConst(101)->GetBandColor(104), 16711680u);
    EXPECT_EQ(set.GetModeConst(101)->GetHiLin(), 30);
    EXPECT_EQ(set.RepeatAdvisor().GetGroup(), 102);
    EXPECT_EQ(set.RepeatAdvisor().Reserves(), (std::array<int, 5>{2, 4, 6, 8, 10}));
    EXPECT_EQ(set.RefreshDate().GetRelativeDate(), 1);
    ASSERT_EQ(d.GetSkills().size(), 2u);
    EXPECT_EQ(d.GetSkills()[0]->GetName(), "Reading drill");
    EXPECT_EQ(d.GetSkills()[0]->GetOrder(1), 2);
    EXPECT_TRUE(d.GetSkills()[0]->GetSort());
    EXPECT_FALSE(d.GetSkills()[1]->GetSort());

    ASSERT_EQ(d.GetLessons().size(), 2u);
    EXPECT_EQ(d.GetLessons()[1]->GetName(), "Kanji 2");
    EXPECT_EQ(Levels(d.GetLessons()[0]), (std::vector<int>{5, 1, 2, 3, 4}));
    EXPECT_EQ(Levels(d.GetLessons()[1]), (std::vector<int>{1, 2, 3, 4, 5}));
    CEntry* e = StackOf(d, 0, 5)->GetEntries().at(0);
    EXPECT_EQ(e->GetAttr1(), "\x93\xFA");
    EXPECT_EQ(e->GetAttr2(), "\x82\xC9\x82\xBF");
    // A line break inside a text becomes CR LF; a TAB stays.
    EXPECT_EQ(e->GetAttr4(), "line one\r\nline two\ttab");
    EXPECT_EQ(e->GetKnownCount(), 3);
}

TEST(PersistTextFormat, OlderFormWithoutBannerSortsLessons) {
    Env env;
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, Fixture("older.txt"), false));
    CDocumentData& d = *doc;
    ASSERT_EQ(d.GetLessons().size(), 2u);
    EXPECT_EQ(d.GetLessons()[0]->GetName(), "A lesson");
    EXPECT_EQ(d.GetLessons()[1]->GetName(), "B lesson");
    EXPECT_EQ(StackOf(d, 0, 3)->GetEntries().at(0)->GetKnownCount(), 2);
    EXPECT_EQ(StackOf(d, 1, 2)->GetEntryCount(), 1);   // an entry of four empty texts
    EXPECT_EQ(d.GetColorModeSetConst().GetModeConst(101)->GetBandColor(101), 255u);
    EXPECT_EQ(d.GetColorModeSetConst().GetModeConst(101)->GetBandColor(102), 65280u);
    EXPECT_EQ(d.GetTestOrder(3), 0);
    EXPECT_EQ(d.GetAttributeName(2), "Sense");
    // Numbered in reading order: B's entries were read first.
    EXPECT_EQ(StackOf(d, 1, 1)->GetEntries().at(0)->GetId(), 1);
    EXPECT_EQ(StackOf(d, 0, 3)->GetEntries().at(0)->GetId(), 3);
}

TEST(PersistTextFormat, RefusedFiles) {
    const std::string v11 = ReadFixture("v11.txt");
    struct Case { const char* what; std::string bytes; std::string caption; std::string textStart; };
    // Replacing the four characters v1.1 with the five of v2.0 and a blank gives a banner that
    // differs from an accepted one only by its trailing blank, which the box quotes between angle
    // brackets.
    std::string trailingBlank = v11;
    trailingBlank.replace(trailingBlank.find("v1.1"), 4, "v2.0 ");
    const std::vector<Case> cases = {
        {"banner with trailing blank", trailingBlank, "File format error",
         "Can't open this file with format: <#Memora file format v2.0 >.\nCheck for new version at "},
        {"unknown banner", "#Memora file format v3.0\nData\n", "File format error",
         "Can't open this file with format: <#Memora file format v3.0>."},
        {"no Data word", "#Memora file format v1.1\nTestOrder 1 2 3 4 UnknownAction 1\n", "Memora", "Load Failure"},
        {"bad number ends the settings", "#Memora file format v1.1\nTestOrder 1 x 3 4 Data\n", "Memora",
         "Load Failure"},
        {"quoted text without quote", "#Memora file format v2.0\nAttr1Lang Japanese Data\n", "Memora", "Load Failure"},
        {"unknown colour mode", "#Memora file format v2.0\nColorMode 999 Data\n", "Memora", "Load Failure"},
        {"arbitrary bytes", std::string("\x01\x02garbage\xff", 11), "Memora", "Load Failure"},
        {"empty file", "", "Memora", "Load Failure"},
    };
    // Each case gets its own Env and Doc, so exactly one box means this file alone raised it.
    for (const Case& c : cases) {
        Env env;
        Doc doc;
        EXPECT_FALSE(OpenDocument(*doc, WriteTemp("bad.txt", c.bytes), false)) << c.what;
        ASSERT_EQ(env.ui->boxes.size(), 1u) << c.what;
        EXPECT_EQ(env.ui->boxes[0].caption, c.caption) << c.what;
        EXPECT_EQ(env.ui->boxes[0].text.compare(0, c.textStart.size(), c.textStart), 0)
            << c.what << ": " << env.ui->boxes[0].text;
        // A refused file leaves the document without lessons.
        EXPECT_TRUE(doc->GetLessons().empty()) << c.what;
    }
}

// The refused first line shows in the format box as read in the code page of
// names, so its letters beyond ASCII read as the user wrote them.
TEST(PersistTextFormat, RefusedFirstLineShowsInTheCodePageOfNames) {
    const struct {
        int ansiCodePage;
        std::string firstLine;  // as stored
        std::string shown;      // UTF-8
    } cases[] = {{1252, "#Memora W\xF6rterliste v3.0", "#Memora W\xC3\xB6rterliste v3.0"},
                 {932, "#Memora \x92\x50\x8C\xEA v3.0", "#Memora \xE5\x8D\x98\xE8\xAA\x9E v3.0"}};  // 単語
    for (const auto& c : cases) {
        Env env;
        // The code page of names is read from the profile's Options section, so it is set before
        // any open.
        env.profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        // Both opens share one Env, so the boxes add up: after open n there are n boxes, and the
        // newest one is checked each time.
        for (int open = 1; open <= 2; ++open) {
            Doc doc;
            EXPECT_FALSE(OpenDocument(*doc, WriteTemp("refused.txt", c.firstLine + "\nData\n"), false));
            ASSERT_EQ(env.ui->boxes.size(), size_t(open)) << c.ansiCodePage;
            EXPECT_EQ(env.ui->boxes.back().caption, "File format error");
            const std::string want = "Can't open this file with format: <" + c.shown + ">.\nCheck for new version at ";
            EXPECT_EQ(env.ui->boxes.back().text.compare(0, want.size(), want), 0)
                << c.ansiCodePage << ": " << env.ui->boxes.back().text;
        }
    }
}

TEST(PersistTextFormat, ParserToleratesOddRecords) {
    Env env;
    // LegacyDocument is the parser's own result, checked here without a document object.
    LegacyDocument d;
    // Level 9 and level 0 go to the nearest level; a truncated entry at the
    // end keeps what was read; an unknown key with a number is passed over.
    const std::string text = std::string("#Memora file format v1.1\nWhatever 12 Data\n") +
                             "\x1cL\x1c\x1d" "9 +\x1ex\x1ey\x1ez\x1ew\x1e" "0\x1d" "0 +\x1ep\x1eq\x1er\x1es\x1e" "0\x1d" "1 +\x1etrunc";
    // Traced: the level-9 stack is stack 0 with level 5. The level-0 and level-1 stacks both land
    // in stack 1 with level 1, whose second entry is the truncated trunc. The remaining levels
    // fill out five stacks.
    ASSERT_EQ(ParseLegacyText(text, d), LegacyParseResult::Ok);
    ASSERT_EQ(d.lessons.size(), 1u);
    const auto& stacks = d.lessons[0].stacks;
    ASSERT_EQ(stacks.size(), 5u);
    EXPECT_EQ(stacks[0].level, 5);
    EXPECT_EQ(stacks[0].entries.at(0).attr[0], "x");
    EXPECT_EQ(stacks[1].level, 1);
    EXPECT_EQ(stacks[1].entries.size(), 2u);
    EXPECT_EQ(stacks[1].entries.at(1).attr[0], "trunc");
}

namespace {

// The forms of the text format: each one's banner and the mark of a level-1
// stack line.
struct TextForm {
    const char* name;
    std::string head;
    // The text after its first character is what follows the level number on any stack line of
    // that form, as fileOf uses it.
    const char* levelMark;
};

// Ordered from the oldest form. Only that first form has an empty head, which the tests use to
// tell the bannerless form apart.
std::vector<TextForm> TextForms() {
    return {
        {"oldest form, no banner", "", "1"},
        {"v1.0", "#Memora file format v1.0\r\nData\r\n", "1"},
        {"v1.1", "#Memora file format v1.1\r\nData\r\n", "1 +"},
        {"v2.0", "#Memora file format v2.0\r\nData\r\n", "1 *"},
    };
}

}  // namespace

// Every text form leaves an attribute without a language in character set 0,
// whatever the current language is: the Western bytes of an old list read as
// Western text, not as the Shift-JIS of a Japanese current language.
TEST(PersistTextFormat, UnspecifiedLanguageHoldsWesternCharsetInEveryForm) {
    const std::vector<TextForm> forms = TextForms();
    for (const TextForm& f : forms) {
        SCOPED_TRACE(f.name);
        Env env;
        // Env installs the Japanese tools, so the current language is not the Western one the
        // bytes are written in.
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
        const std::string bytes = f.head + "\x1CWestern\x1C\x1D" + f.levelMark +
                                  "\x1E" "caf\xE9\x1E" "stra\xDF" "e\x1E" "coffee \xE0 la cr\xE8me\x1E\x1E" "0\r\n";
        Doc doc;
        ASSERT_TRUE(OpenDocument(*doc, WriteTemp("western.txt", bytes), false))
            << testing::PrintToString(env.Captions());
        ASSERT_EQ(doc->GetLessons().size(), 1u);
        CEntry* e = StackOf(*doc, 0, 1)->GetEntries().at(0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(doc->GetAttributeLanguage(i), "<not specified>") << i;
            EXPECT_EQ(doc->GetAttributeCharset(i), 0) << i;
        }
        // The expected UTF-8 texts, reached through the code page that charset 0 maps to.
        const std::string texts[] = {"caf\xC3\xA9", "stra\xC3\x9F" "e", "coffee \xC3\xA0 la cr\xC3\xA8me"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(AttributeTextToUtf8(e->GetAttr(i), AttributeCodePage(doc->GetAttributeCharset(i))), texts[i]);
    }
}

// A number of a record that cannot be read ends the read: the document opens
// with the entries before it, and one Load Failure box names the file, the
// line and the text. The file itself stays as it was. In every form of the
// format, for a date, a count, a level and the older form's closing values.
TEST(PersistTextFormat, UnreadableRecordNumberEndsTheReadWithOneBox) {
    const std::vector<TextForm> forms = TextForms();
    // Entry i (1..4) of level 1, with its date and counts as stored.
    struct Values {
        std::string date[4] = {"1070000000", "1070000100", "1070000200", "1070000300"};
        std::string known[4] = {"1", "2", "3", "4"};
        std::string unknown[4] = {"0", "0", "0", "0"};
        std::string level = "2";          // of a second stack after the four entries
        std::string closing = "255 65280\r\n1 2 3 0\r\n";   // the older form's values after the lessons
    };
    // Builds a list for one form: the head, a lesson named Words, a level-1 stack line and four
    // entries on their own lines (texts w1 to w4, r, m, an empty fourth text, then date and
    // counts). After them comes a second stack at v.level with one entry. Only the bannerless form
    // gets the closing values.
    auto fileOf = [](const TextForm& f, const Values& v) {
        std::string s = f.head + "\x1CWords\x1C\x1D" + f.levelMark;
        for (int i = 0; i < 4; ++i)
            s += "\r\n\x1E" "w" + std::to_string(i + 1) + "\x1E" "r\x1E" "m\x1E\x1E" + v.date[i] + "\x1E" + v.known[i] +
                 " " + v.unknown[i];
        const std::string mark = f.levelMark;
        s += "\r\n\x1D" + v.level + mark.substr(1) + "\r\n\x1E" "x\x1E" "y\x1E" "z\x1E\x1E" "0\r\n";
        if (f.head.empty()) s += v.closing;
        return s;
    };
    struct Row {
        const char* what;
        void (*spoil)(Values&);
        const char* text;   // as the box quotes it
        int entries;        // opened before it
        bool olderFormOnly;
    };
    // entries counts what opens before the spoiled number: spoiling date[1] keeps entry 1, and
    // unknown[3] keeps entries 1 to 3. A bad level keeps all four level-1 entries, and a bad
    // closing value keeps all five.
    const Row rows[] = {
        {"letters for a date", [](Values& v) { v.date[1] = "abc"; }, "abc", 1, false},
        {"a date with a fraction", [](Values& v) { v.date[1] = "1796907242.5"; }, "1796907242.5", 1, false},
        {"a date past the range", [](Values& v) { v.date[2] = "99999999999999999999"; }, "99999999999999999999", 2,
         false},
        {"a count past the int range", [](Values& v) { v.known[1] = "2147483648"; }, "2147483648", 1, false},
        {"a failure count past the int range", [](Values& v) { v.unknown[3] = "-2147483649"; }, "-2147483649", 3,
         false},
        {"letters for a count", [](Values& v) { v.known[0] = "x7"; }, "x7", 0, false},
        {"a count running into letters", [](Values& v) { v.unknown[2] = "5abc"; }, "5abc", 2, false},
        {"a level with a fraction", [](Values& v) { v.level = "2.5"; }, "2.5", 4, false},
        {"letters for a level", [](Values& v) { v.level = "two"; }, "two", 4, false},
        {"a colour after the lessons", [](Values& v) { v.closing = "255 green\r\n1 2 3 0\r\n"; }, "green", 5, true},
        {"an order after the lessons", [](Values& v) { v.closing = "255 65280\r\n1 2.5 3 0\r\n"; }, "2.5", 5, true},
    };
    for (const TextForm& f : forms) {
        SCOPED_TRACE(f.name);
        {
            // The whole list: no box, every entry.
            Env env;
            Doc doc;
            ASSERT_TRUE(OpenDocument(*doc, WriteTemp("whole.txt", fileOf(f, Values{})), false));
            EXPECT_EQ(doc->GetEntryCount(), 5);
            // rfind from position 0 tests whether a box text starts with Load Failure. Other boxes
            // may appear, but a load failure may not.
            for (const auto& box : env.ui->boxes) EXPECT_NE(box.text.rfind("Load Failure", 0), 0u) << box.text;
        }
        for (const Row& row : rows) {
            // The closing values exist only in the bannerless form, so those rows skip every other
            // form.
            if (row.olderFormOnly && !f.head.empty()) continue;
            SCOPED_TRACE(row.what);
            Values v;
            row.spoil(v);
            const std::string bytes = fileOf(f, v);
            // The search starts after the head, so a spoiled value is never matched inside the
            // banner.
            const size_t at = bytes.find(row.text, f.head.size());
            ASSERT_NE(at, std::string::npos);
            const int line = int(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(at), '\n')) + 1;
            Env env;
            Doc doc;
            const std::string path = WriteTemp("cut.txt", bytes);
            // The open still succeeds; only the part from the unreadable number on is left out.
            ASSERT_TRUE(OpenDocument(*doc, path, false));
            int loadBoxes = 0;
            for (const auto& box : env.ui->boxes) {
                if (box.text.rfind("Load Failure", 0) != 0) continue;
                ++loadBoxes;
                EXPECT_EQ(box.text, FailureText("Load Failure", path,
                                                "Line " + std::to_string(line) + ": \"" + row.text +
                                                    "\" is not a number. The entries before it are opened; the "
                                                    "rest of the file is not."));
                EXPECT_EQ(box.caption, "Memora");
            }
            EXPECT_EQ(loadBoxes, 1) << testing::PrintToString(env.Captions());
            ASSERT_EQ(doc->GetLessons().size(), 1u);
            EXPECT_EQ(doc->GetEntryCount(), row.entries);
            const auto& opened = StackOf(*doc, 0, 1)->GetEntries();
            // At most four entries are checked because only the first stack holds entries 1 to 4;
            // the fifth belongs to the second stack.
            for (int i = 0; i < std::min<int>(row.entries, 4); ++i) {
                EXPECT_EQ(opened.at(size_t(i))->GetAttr1(), "w" + std::to_string(i + 1));
                // The default values step the date by 100 and the known count by 1 per entry, so
                // each opened entry must keep its stored values.
                EXPECT_EQ(opened.at(size_t(i))->GetRefreshDate(), 1070000000 + 100 * i);
                EXPECT_EQ(opened.at(size_t(i))->GetKnownCount(), i + 1);
            }
            EXPECT_EQ(Bytes(path), bytes);   // the original stays until a save
        }
    }
}
