/*
 * Tests CLanguageTools' records in the profile's "Languages" section, where each "LanguageN" value
 * is a bar-separated line of name, face, charset, height, weight, italic, keyboard and ANSI
 * script, and "LangCnt" holds their count. Each case writes records straight into the fixture's
 * profile, or through WriteLanguage and SetLanguageCount, and then asks a tools object for counts,
 * lookups, menu items or the predefined records it adds. The profile is the only state the tools
 * and the test share. A value written after the tools object is built still counts, as the ANSI
 * code page test shows.
 */
#include <climits>

#include "tests/support/CountingProfile.h"
#include "tests/core/lang_test_support.h"

#include "dict/FarEastLanguageTools.h"
#include "lang/SelectLanguageModel.h"

namespace {
using namespace langtest;

// The Japanese tools know five predefined languages, written in this order as records 1 to 5; with
// LangCnt that makes the six value names checked below.
TEST_F(LangToolsTest, AddMissingPredefinedLanguagesWritesTheFiveRecordsOnce) {
    CreateJapaneseLanguageTools();
    auto tools = GetLanguageTools();
    tools->AddMissingPredefinedLanguages();

    EXPECT_EQ(Record(1), "English|Arial|0|140|400|0|0|101");
    EXPECT_EQ(Record(2), "Japanese|MS Gothic|128|140|400|0|0|101");
    EXPECT_EQ(Record(3), "Chinese simplified|NSimSun|134|140|400|0|0|101");
    EXPECT_EQ(Record(4), "Chinese traditional|MingLiU|136|140|400|0|0|101");
    EXPECT_EQ(Record(5), "Korean|Gulim|129|140|400|0|0|101");
    EXPECT_EQ(profile->GetInt("Languages", "LangCnt", -1), 5);
    EXPECT_EQ(profile->ValueNames("Languages").size(), 6u);

    // The second call leaves WriteCount unchanged, so the presence check comes before any write
    // rather than rewriting equal values.
    size_t writes = profile->WriteCount();
    tools->AddMissingPredefinedLanguages();
    EXPECT_EQ(profile->WriteCount(), writes);  // nothing: every record is there
    EXPECT_EQ(profile->GetInt("Languages", "LangCnt", -1), 5);
    EXPECT_EQ(profile->ValueNames("Languages").size(), 6u);
}

// Existing records keep their numbers and fonts, and the missing predefined languages are numbered
// on after them. "KOREAN" matches Korean without case, so only four are added: records 3 to 6,
// LangCnt 2 + 4 = 6, and record 7 is never written.
TEST_F(LangToolsTest, AddMissingPredefinedLanguagesKeepsRecordsThatDifferOnlyInCase) {
    profile->WriteInt("Languages", "LangCnt", 2);
    profile->WriteString("Languages", "Language1", "KOREAN|Batang|129|120|400|0|0|101");
    profile->WriteString("Languages", "Language2", "Greek|Arial|100|140|400|0|0|161");
    CJapaneseLanguageTools tools;
    tools.AddMissingPredefinedLanguages();
    EXPECT_EQ(Record(1), "KOREAN|Batang|129|120|400|0|0|101");
    EXPECT_EQ(Record(2), "Greek|Arial|100|140|400|0|0|161");
    EXPECT_EQ(Record(3), "English|Arial|0|140|400|0|0|101");
    EXPECT_EQ(Record(6), "Chinese traditional|MingLiU|136|140|400|0|0|101");
    EXPECT_EQ(Record(7), "<none>");
    EXPECT_EQ(profile->GetInt("Languages", "LangCnt", -1), 6);
}

// The plain tools object adds English alone, so LangCnt goes from nothing to 1.
TEST_F(LangToolsTest, BaseLevelKnowsOnlyEnglish) {
    CLanguageTools tools;
    tools.AddMissingPredefinedLanguages();
    EXPECT_EQ(Record(1), "English|Arial|0|140|400|0|0|101");
    EXPECT_EQ(profile->GetInt("Languages", "LangCnt", -1), 1);
    EXPECT_TRUE(tools.IsPredefinedLanguage("English"));
    EXPECT_FALSE(tools.IsPredefinedLanguage("Japanese"));
}

// A negative LangCnt counts as zero, so English goes to record 1 and LangCnt is rewritten as 1.
TEST_F(LangToolsTest, NegativeLanguageCountReadsAsNone) {
    profile->WriteInt("Languages", "LangCnt", -4);
    CLanguageTools tools;
    EXPECT_EQ(tools.GetLanguageCount(), 0);
    tools.AddMissingPredefinedLanguages();
    EXPECT_EQ(Record(1), "English|Arial|0|140|400|0|0|101");
    EXPECT_EQ(profile->GetInt("Languages", "LangCnt", -1), 1);
}

TEST_F(LangToolsTest, HugeLanguageCountIsBoundedByTheRecordsPresent) {
    // LangCnt far beyond the records: lookups read only the records there
    // are (a gap still reads as an empty record), and adding the predefined
    // languages numbers on from the last record present.
    ScopedProfile<CountingProfile> counting;
    // INT_MAX, a large count and 4 (one past the records) all answer the same: the count is the
    // last record present, 3, with Language2 as the gap.
    for (int count : {INT_MAX, 2147483, 4}) {
        counting->DeleteSection("Languages");
        counting->WriteInt("Languages", "LangCnt", count);
        counting->WriteString("Languages", "Language1", "Klingon|Arial|0|140|400|0|0|101");
        counting->WriteString("Languages", "Language3", "Elvish|Arial|0|140|400|0|0|101");
        CLanguageTools tools;
        // Reads are counted from here so the limit below covers the five lookups only, not
        // building the tools object.
        counting->ResetReads();
        EXPECT_NO_THROW({
            EXPECT_EQ(tools.GetLanguageCount(), 3) << count;
            EXPECT_EQ(tools.FindLanguageIndex("Elvish"), 3);
            EXPECT_EQ(tools.FindLanguageIndex("Dwarvish"), -1);
            EXPECT_EQ(tools.GetCurrentLanguageName(), "no language");
            EXPECT_EQ(tools.FindLanguageByCharset(77), "<unnamed>");
        });
        // At most 30 reads with LangCnt at INT_MAX shows the lookups stop at the records present
        // instead of walking to the stored count.
        EXPECT_LE(counting->Reads(), 30u) << count;
        // The base tools object adds only English, numbered after record 3, and LangCnt is
        // rewritten from the stored count down to 4.
        EXPECT_NO_THROW(tools.AddMissingPredefinedLanguages());
        EXPECT_EQ(counting->GetString("Languages", "Language4", "").substr(0, 7), "English");
        EXPECT_EQ(counting->GetInt("Languages", "LangCnt", 0), 4);
    }
    // A record numbered far beyond the others is not reached.
    counting->DeleteSection("Languages");
    counting->WriteInt("Languages", "LangCnt", INT_MAX);
    counting->WriteString("Languages", "Language1", "Klingon|Arial|0|140|400|0|0|101");
    counting->WriteString("Languages", "Language999999999", "Elvish|Arial|0|140|400|0|0|101");
    CLanguageTools tools;
    counting->ResetReads();
    EXPECT_NO_THROW(EXPECT_EQ(tools.FindLanguageIndex("Elvish"), -1));
    EXPECT_EQ(tools.GetLanguageCount(), 1);
    EXPECT_LE(counting->Reads(), 10u);
}

// The rules the table checks: a missing value sets the name to empty, and a missing or unreadable
// field keeps its default together with every field after it. A field may carry leading spaces and
// may also be separated by semicolons. The charset is kept as a byte (300 - 256 = 44), and a
// height of 3000000000 or a keyboard of 99999999999 is unreadable. The face is cut to 31
// characters, and an ANSI value up to 4294967295 is taken as it is.
TEST_F(LangToolsTest, ReadLanguageIsTolerant) {
    // The general font without settings: Arial, 140, charset 128, weight 400, not italic.
    struct Case {
        const char* value;  // nullptr: no value stored
        const char* name;
        const char* face;
        int charset, height, weight;
        bool italic;
        int keyboard;
        unsigned ansi;
    } cases[] = {
        {"Test|Courier New", "Test", "Courier New", 128, 140, 400, false, 77, 101},
        {"Test", "Test", "", 128, 140, 400, false, 77, 101},
        {nullptr, "", "", 128, 140, 400, false, 77, 101},
        {"Greek|Arial|100|120|700|1|0|161", "Greek", "Arial", 100, 120, 700, true, 0, 161},
        {"Thai|Tahoma|222|160|400|0|-257882111|101", "Thai", "Tahoma", 222, 160, 400, false, -257882111, 101},
        {"X|F|134|abc|700|1|5|0", "X", "F", 134, 140, 400, false, 77, 101},
        {"X|F|0|120|700|1|99999999999|5", "X", "F", 0, 120, 700, true, 77, 101},
        {"X|F| 136| 100|x", "X", "F", 136, 100, 400, false, 77, 101},
        {"X|F|300", "X", "F", 44, 140, 400, false, 77, 101},
        {"X|F|0|3000000000|700", "X", "F", 0, 140, 400, false, 77, 101},
        {"X|F|0|120|700|1|4|4294967295", "X", "F", 0, 120, 700, true, 4, 4294967295u},
        {"X|F|", "X", "F", 128, 140, 400, false, 77, 101},
        {"X|F|0;150;700;0;3;0;extra", "X", "F", 0, 150, 700, false, 3, 0},
        {"X|A face name much longer than thirty-one chars|0", "X", "A face name much longer than th", 0, 140, 400,
         false, 77, 101},
    };
    // One tools object reads every case, so each row's value must replace or remove Language1
    // before ReadLanguage.
    CLanguageTools tools;
    for (const Case& c : cases) {
        if (c.value)
            profile->WriteString("Languages", "Language1", c.value);
        else
            profile->DeleteValue("Languages", "Language1");
        // These start values show what ReadLanguage overwrites. "old" is replaced even when no
        // value is stored, and keyboard 77 survives wherever its field is missing or unreadable.
        // ANSI 7 never survives: without a readable field it becomes 101.
        std::string name = "old";
        FontSpec font;
        int keyboard = 77;
        unsigned ansi = 7;
        tools.ReadLanguage(1, name, font, keyboard, ansi);
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.charset, c.charset);
        EXPECT_EQ(font.heightTenths, c.height);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.italic, c.italic);
        // No field of the record sets the pitch and family, so it is 64 in every case.
        EXPECT_EQ(font.pitchAndFamily, 64);
        EXPECT_EQ(keyboard, c.keyboard);
        EXPECT_EQ(ansi, c.ansi);
    }
}

// A bar inside the name or the face would split the record, so WriteLanguage writes it as a slash
// and the record keeps its eight fields; reading back gives the slashes, not the bars.
TEST_F(LangToolsTest, BarInNameOrFaceDoesNotBreakTheRecord) {
    CLanguageTools tools;
    FontSpec font{"Face|Bold", 120, 700, true, 161, 0};
    tools.WriteLanguage(1, "Greek|Modern", font, -5, 161);
    tools.WriteLanguage(2, "Plain", font, 0, 101);
    // LangCnt must reach 2 for record 2 to be found by the lookups below.
    tools.SetLanguageCount(2);
    EXPECT_EQ(Record(1), "Greek/Modern|Face/Bold|161|120|700|1|-5|161");

    std::string name;
    FontSpec read;
    int keyboard = 0;
    unsigned ansi = 0;
    tools.ReadLanguage(1, name, read, keyboard, ansi);
    EXPECT_EQ(name, "Greek/Modern");
    EXPECT_EQ(read.face, "Face/Bold");
    EXPECT_EQ(read.charset, 161);
    EXPECT_EQ(read.heightTenths, 120);
    EXPECT_EQ(keyboard, -5);
    EXPECT_EQ(ansi, 161u);
    EXPECT_EQ(tools.GetLanguageName(2), "Plain");
    EXPECT_EQ(tools.FindLanguageIndex("Plain"), 2);
}

TEST_F(LangToolsTest, LookupsIgnoreCaseAndPreferTheFirstMatch) {
    profile->WriteInt("Languages", "LangCnt", 4);
    profile->WriteString("Languages", "Language1", "Japanese|MS Gothic|128|140|400|0|0|101");
    profile->WriteString("Languages", "Language2", "ENGLISH|Arial|0|140|400|0|0|101");
    profile->WriteString("Languages", "Language3", "English|Times|0|120|400|0|0|101");
    profile->WriteString("Languages", "Language4", "Chinese traditional|MingLiU|136|140|400|0|0|101");
    profile->WriteString("Languages", "Language5", "Hidden|X|177|140|400|0|0|101");  // beyond LangCnt
    CLanguageTools tools;

    // Lookups compare without case and stop at the first match, and record 5 lies beyond LangCnt
    // 4, so it is never seen.
    EXPECT_EQ(tools.FindLanguageIndex("japanese"), 1);
    EXPECT_EQ(tools.FindLanguageIndex("English"), 2);  // the earlier record matching without case wins
    EXPECT_EQ(tools.FindLanguageIndex("Hidden"), -1);
    EXPECT_EQ(tools.FindLanguageIndex("Japanes"), -1);
    EXPECT_TRUE(tools.IsLanguageListed("CHINESE TRADITIONAL"));
    EXPECT_EQ(tools.GetLanguageCharset("chinese traditional"), 136);
    EXPECT_EQ(tools.FindLanguageByCharset(136), "Chinese traditional");
    // Records 2 and 3 both have charset 0; the earlier one, "ENGLISH", is named.
    EXPECT_EQ(tools.FindLanguageByCharset(0), "ENGLISH");
    EXPECT_EQ(tools.FindLanguageByCharset(177), "<unnamed>");

    FontSpec font;
    // The answer is the matched record's charset, 0 for English, and the font is that record's.
    EXPECT_EQ(tools.GetLanguageInfo("english", font), 0);
    EXPECT_EQ(font.face, "Arial");
    // A name that is not found also answers 0, but the font is left as the last record scanned,
    // record 4's MingLiU, so the caller cannot tell the two apart by the return alone.
    EXPECT_EQ(tools.GetLanguageInfo("Klingon", font), 0);
    EXPECT_EQ(font.face, "MingLiU");  // the last record read
}

// The case rule folds single-byte letters only: the trail byte of a
// double-byte character of the ANSI code page compares exactly, so two
// different Shift-JIS characters never match.
TEST_F(LangToolsTest, LookupsCompareDoubleByteCharactersExactly) {
    // Both names begin with lead byte 0x83 in 932; they differ only in the trail byte and in a
    // final single-byte letter.
    const std::string small = "\x83\x41" "a";  // trail byte 'A'
    const std::string other = "\x83\x61" "A";  // another character, trail byte 'a'
    profile->WriteInt("Languages", "LangCnt", 1);
    profile->WriteString("Languages", "Language1", small + "|MS Gothic|128|140|400|0|0|101");
    CLanguageTools tools;
    // The code page is set after the tools object is built, and the lookup follows it.
    profile->WriteInt("Options", "AnsiCodePage", 932);
    EXPECT_EQ(tools.FindLanguageIndex(other), -1);
    EXPECT_EQ(tools.FindLanguageIndex("\x83\x41" "A"), 1);  // the single-byte letter still folds
    // In 1252 each byte is its own character, so 0x41 and 0x61 fold as letters and "other" now
    // matches.
    profile->WriteInt("Options", "AnsiCodePage", 1252);   // 0x83 is a character of its own
    EXPECT_EQ(tools.FindLanguageIndex(other), 1);
}

// Names are held in the ANSI code page; the lookups and Add's duplicate check
// fold the letters of that code page, not only ASCII ones.
TEST_F(LangToolsTest, LookupsFoldTheLettersOfTheAnsiCodePage) {
    struct Case {
        int ansi;
        std::string held, asked;  // both in the ANSI code page
        bool same;
    };
    const Case cases[] = {
        {1252, "Fran\xE7" "ais", "FRAN\xC7" "AIS", true},
        {1252, "Fran\xE7" "ais", "fran\xE7" "ais", true},
        {1252, "Fran\xE7" "ais", "Francais", false},
        {1252, "\xC6sir", "\xE6SIR", true},
        {1251, "\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "\xF0\xD3\xD1\xD1\xCA\xC8\xC9", true},  // Russian
        {932, "\x82\x60\x82\x61", "\x82\x81\x82\x82", true},                         // full-width AB / ab
        {932, "\x83\x41", "\x83\x61", false},                                       // two katakana
    };
    // Each case sets the code page and rewrites both records before building the tools object, so
    // no case sees an earlier one.
    for (const Case& c : cases) {
        profile->WriteInt("Options", "AnsiCodePage", c.ansi);
        profile->WriteInt("Languages", "LangCnt", 2);
        profile->WriteString("Languages", "Language1", "English|Arial|0|140|400|0|0|101");
        profile->WriteString("Languages", "Language2", c.held + "|Arial|204|140|400|0|0|101");
        CLanguageTools tools;
        const std::string what = std::to_string(c.ansi) + " " + testing::PrintToString(c.asked);
        // The held name is record 2, while the model lists it second, at position 1.
        EXPECT_EQ(tools.FindLanguageIndex(c.asked), c.same ? 2 : -1) << what;
        // Without a match the charset answer is 0; the held record's 204 shows a match.
        EXPECT_EQ(tools.GetLanguageCharset(c.asked), c.same ? 204 : 0) << what;
        CSelectLanguageModel model(tools);
        model.Fill();
        EXPECT_EQ(model.Find(c.asked), c.same ? 1 : -1) << what;
        // The model's duplicate check folds case the same way, so a name differing only in letter
        // case is refused.
        EXPECT_EQ(model.CheckNewName(c.asked), c.same ? "language is already in the list" : "") << what;
    }
}

// Nothing is stored in the section at all.
TEST_F(LangToolsTest, EmptySectionAnswers) {
    CLanguageTools tools;
    EXPECT_EQ(tools.GetLanguageCount(), 0);
    EXPECT_EQ(tools.FindLanguageIndex("English"), -1);
    EXPECT_EQ(tools.GetCurrentLanguageName(), "no language");
    EXPECT_EQ(tools.FindLanguageByCharset(0), "<unnamed>");
    FontSpec font{"Untouched", 1, 2, true, 3, 4};
    // With no record to read, GetLanguageInfo leaves every field of the font as it was.
    EXPECT_EQ(tools.GetLanguageInfo("English", font), 0);
    EXPECT_EQ(font, (FontSpec{"Untouched", 1, 2, true, 3, 4}));
    EXPECT_TRUE(tools.BuildLanguageMenu().empty());
    EXPECT_FALSE(tools.SelectLanguage(1));
    // Neither the lookups nor the refused selection write anything to the profile.
    EXPECT_EQ(profile->WriteCount(), 0u);
}

TEST_F(LangToolsTest, LanguageMenuHasAtMostFiftyItems) {
    CLanguageTools tools;
    FontSpec font;
    // Records are numbered 1 to 60 through WriteLanguage, then counted with SetLanguageCount.
    for (int n = 1; n <= 60; ++n) tools.WriteLanguage(n, "L" + std::to_string(n), font, 0, 101);
    tools.SetLanguageCount(60);
    auto items = tools.BuildLanguageMenu();
    // Item ids are 40100 plus the record number, so record 50 gives 40150 and records 51 to 60 get
    // no item.
    ASSERT_EQ(items.size(), 50u);
    EXPECT_EQ(items.front().id, 40101);
    EXPECT_EQ(items.front().text, "L1");
    EXPECT_EQ(items.back().id, 40150);
    EXPECT_EQ(items.back().text, "L50");
}

// A record without a name ("Language2=||||||||||") has no menu item and no
// place in the Select Language list, is never the current language, and
// the records after it keep their numbers and commands; the record itself
// stays in the settings.
TEST_F(LangToolsTest, ARecordWithoutANameIsLeftOut) {
    CLanguageTools tools;
    profile->WriteInt("Languages", "LangCnt", 4);
    profile->WriteString("Languages", "Language1", "English|Arial|0|140|400|0|0|101");
    profile->WriteString("Languages", "Language2", "||||||||||");
    profile->WriteString("Languages", "Language3", "Japanese|MS Gothic|128|140|400|0|0|101");
    profile->WriteString("Languages", "Language4", "|Arial|0|140|400|0|0|101");
    const auto items = tools.BuildLanguageMenu();
    // Records 2 and 4 are nameless, so only two items remain, and Japanese keeps id 40103 from
    // record 3 instead of 40102.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 40101);
    EXPECT_EQ(items[0].text, "English");
    EXPECT_EQ(items[1].id, 40103);
    EXPECT_EQ(items[1].text, "Japanese");
    EXPECT_EQ(tools.FindLanguageByCharset(0), "English");
    CSelectLanguageModel model(tools);
    model.Fill();
    // Nameless records have no place in the model's list, so an empty name is not found, and
    // Japanese is second.
    EXPECT_EQ(model.Find(""), -1);
    EXPECT_EQ(model.Find("Japanese"), 1);
    EXPECT_EQ(profile->GetString("Languages", "Language2", ""), "||||||||||");
}

TEST_F(LangToolsTest, EncodingLabels) {
    struct Case {
        const char* in;
        const char* out;
        bool unicode;
    } cases[] = {
        {"Japanese (Ansi)", "Japanese", false},
        {"Greek (Unicode)", "Greek", true},
        {"Greek", "", false},
        {"A (Unicode) (Ansi)", "A (Unicode)", true},
    };
    for (const Case& c : cases) {
        std::string name = c.in;
        // Only the last label is removed; a name without one is emptied and answers false.
        EXPECT_EQ(CLanguageTools::StripEncodingLabel(name), c.unicode) << c.in;
        EXPECT_EQ(name, c.out) << c.in;
    }
    std::string name = "Greek";
    // Charset 100 gives the Unicode label; another charset, such as 222 below, gives the Ansi one.
    CLanguageTools::AppendEncodingLabel(name, 100);
    EXPECT_EQ(name, "Greek (Unicode)");
    name = "Thai";
    CLanguageTools::AppendEncodingLabel(name, 222);
    EXPECT_EQ(name, "Thai (Ansi)");

    profile->WriteInt("Languages", "LangCnt", 2);
    profile->WriteString("Languages", "Language1", "Japanese|MS Gothic|128|140|400|0|0|101");
    profile->WriteString("Languages", "Language2", "Greek|Arial|100|140|400|0|0|161");
    CLanguageTools tools;
    // With the second argument true, the label must match the record: Japanese has charset 128 and
    // reads as Ansi, Greek has charset 100 and reads as Unicode. With false, only the name counts.
    EXPECT_FALSE(tools.IsLanguageDefined("Japanese (Unicode)", true));
    EXPECT_TRUE(tools.IsLanguageDefined("Japanese (Unicode)", false));
    EXPECT_TRUE(tools.IsLanguageDefined("japanese (Ansi)", true));
    EXPECT_TRUE(tools.IsLanguageDefined("Greek (Unicode)", true));
    EXPECT_FALSE(tools.IsLanguageDefined("Greek (Ansi)", true));
    EXPECT_FALSE(tools.IsLanguageDefined("Japanese", false));  // no label: empty name
}

TEST_F(LangToolsTest, KanjiLanguagesAndSampleTexts) {
    CFarEastLanguageTools tools;
    // The kanji check compares names exactly: "japanese" is not matched, and Korean is not a kanji
    // language.
    EXPECT_TRUE(tools.IsKanjiLanguage("Japanese"));
    EXPECT_TRUE(tools.IsKanjiLanguage("Chinese traditional"));
    EXPECT_FALSE(tools.IsKanjiLanguage("Korean"));
    EXPECT_FALSE(tools.IsKanjiLanguage("japanese"));
    EXPECT_EQ(tools.GetSampleText("Japanese"), "\x93\xfa\x96\x7b\x8c\xea");
    EXPECT_EQ(tools.GetSampleText("Chinese simplified"), Cp(u"\u7B80\u4F53\u5B57", 936));
    EXPECT_EQ(tools.GetSampleText("Korean"), Cp(u"\uD55C\uAD6D\uB9D0", 949));
    // A language without a sample gives "English text" for English and its own name for Greek.
    EXPECT_EQ(tools.GetSampleText("English"), "English text");
    EXPECT_EQ(tools.GetSampleText("Greek"), "Greek");
}

}  // namespace
