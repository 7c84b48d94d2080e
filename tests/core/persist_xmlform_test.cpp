/*
 * Tests the document's XML form from end to end: BuildXmlTree writes the element tree,
 * SaveXml/LoadXml and SaveDocument/OpenDocument move it through files, and the readers clamp,
 * default or skip whatever they cannot use. Snapshot flattens every field the form carries into
 * one string, so a round trip is checked with a single comparison. Each test sets up an Env, whose
 * ui records message boxes that Captions reads back, and a Doc, and writes its files under
 * TempDir. Other tests cover the failure messages on load and save, the choice of stored form from
 * a file's first bytes, the attribute-verification sheet, and reading a container a group of
 * lessons at a time.
 */
#include <climits>
#include <gtest/gtest.h>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "model/Skill.h"
#include "persist/DocumentIo.h"
#include "persist/ImportExportFilter.h"
#include "persist/PersistText.h"
#include "persist/FileIo.h"
#include "persist/XmlDocument.h"
#include "persist/XmlForm.h"
#include "persist_support.h"
#include "tests/support/TestServices.h"

using namespace persist_test;

namespace {

// Builds an entry from the four attribute texts, its refresh date and its known and unknown
// counts, and inserts it into stack s. The same pointer is returned so callers can go on changing
// the entry, for example with SetId.
CEntry* AddEntry(CStack* s, const std::string& a1, const std::string& a2, const std::string& a3,
                 const std::string& a4, int64_t tim, int kno, int unk) {
    auto* e = new CEntry(nullptr, 0, 0);
    e->SetAttr1(a1);
    e->SetAttr2(a2);
    e->SetAttr3(a3);
    e->SetAttr4(a4);
    e->SetRefreshDate(tim);
    e->SetKnownCount(kno);
    e->SetUnknownCount(unk);
    s->InsertEntry(e, true);
    return e;
}

// Everything the XML form carries, as one comparable text.
std::string Snapshot(const CDocumentData& d) {
    // Writes one line per group of fields in a fixed order: the four attributes, sizes, display
    // flags, colour modes, repeat advisor, skills, then each lesson with its stacks and entries.
    // Any field the form loses therefore shows up as a different string.
    std::string s;
    auto add = [&](const std::string& t) { s += t + "\n"; };
    for (int i = 0; i < 4; ++i)
        add("attr " + d.GetAttributeName(i) + "|" + d.GetAttributeLanguage(i) + "|" +
            std::to_string(d.GetAttributeCharset(i)) + "|" + std::to_string(d.GetTestOrder(i)) + "|" +
            std::to_string(d.GetLearnOrder(i)));
    std::string sizes = "sizes";
    for (int i = 0; i < 4; ++i) sizes += " " + std::to_string(d.GetTestAutoSize(i)) + "/" + std::to_string(d.GetLearnAutoSize(i));
    add(sizes + " local " + std::to_string(d.GetLocalStackSize()) + "/" + std::to_string(d.GetLocalStackAutoSize()) +
        " match " + std::to_string(d.GetMatchListSize()));
    add("sorted " + std::to_string(d.GetDisplayTestAttrSorted()) + std::to_string(d.GetDisplayLearnAttrSorted()) +
        " leitner " + std::to_string(d.GetLeitnerSystem()) + " mode " + std::to_string(d.GetCurrentColorModeId()));
    const CColorModeSet& set = d.GetColorModeSetConst();
    for (int id = 101; id <= 106; ++id) {
        // GetModeConst's result is used without a check, so the snapshot requires every id from
        // 101 to 106 to exist in the set.
        const CColorMode* m = set.GetModeConst(id);
        add("mode " + std::to_string(id) + " " + std::to_string(m->GetBandColor(101)) + " " +
            std::to_string(m->GetBandColor(102)) + " " + std::to_string(m->GetBandColor(103)) + " " +
            std::to_string(m->GetBandColor(104)) + " " + std::to_string(m->GetUntestedFirst()) +
            std::to_string(m->GetHilUsed()) + std::to_string(m->GetIniUsed()) + " " + std::to_string(m->GetHiLin()));
    }
    // Of the repeat advisor's reserves, only index 4 goes into the snapshot.
    add("ra " + std::to_string(set.RepeatAdvisor().GetGroup()) + " " +
        std::to_string(set.RepeatAdvisor().Reserves()[4]) + " rd " + std::to_string(set.RefreshDate().GetRelativeDate()));
    for (const CSkill* k : d.GetSkills())
        add("skill " + k->GetDisplayText() + " " + std::to_string(k->GetOrder(0)) + std::to_string(k->GetOrder(1)) +
            std::to_string(k->GetOrder(2)) + std::to_string(k->GetOrder(3)) + std::to_string(k->GetSort()));
    for (const CLesson* l : d.GetLessons()) {
        add("lesson " + l->GetName());
        for (const CStack* st : l->GetStacks()) {
            add(" level " + std::to_string(st->GetLevel()));
            for (const CEntry* e : st->GetEntries())
                add("  " + std::to_string(e->GetId()) + "|" + e->GetAttr1() + "|" + e->GetAttr2() + "|" +
                    e->GetAttr3() + "|" + e->GetAttr4() + "|" + std::to_string(e->GetRefreshDate()) + "|" +
                    std::to_string(e->GetKnownCount()) + "|" + std::to_string(e->GetUnknownCount()));
        }
    }
    return s;
}

void SetLanguages(CDocumentData& d, const char* l1, const char* l2, const char* l3, const char* l4) {
    d.SetAttrLanguages(l1, l2, l3, l4);
}

}  // namespace

TEST(PersistXmlForm, RoundTripKeepsEveryFieldInEveryCodePage) {
    struct Case {
        const char* langs[4];
        const char* texts[4];
    };
    // Attribute texts are byte strings in the code page of each attribute's language. The second
    // case adds control characters and the XML special characters.
    const Case cases[] = {
        {{"Japanese", "Chinese simplified", "Korean", "Chinese traditional"},
         {"\x93\xFA\x96\x7B", "\xD6\xD0\xCE\xC4", "\xC7\xD1\xB1\xB9", "\xA4\xA4\xA4\xE5"}},
        {{"English", "Japanese", "English", "English"},
         {"caf\xE9 \x81\x8D\x8F\x90\x9D \x80", "\xB1\xB2 \x82\xA0", "a\tb\r\nc", "&<>\"' ^^"}},
    };
    for (const Case& c : cases) {
        Env env;
        Doc doc;
        CDocumentData& d = *doc;
        SetLanguages(d, c.langs[0], c.langs[1], c.langs[2], c.langs[3]);
        // Attribute names include the XML special characters, a tab, CR LF, and an empty name.
        d.SetAttrNames("N&<>\"'1", "Tab\there", "CR\r\nLF", "");
        for (int i = 0; i < 4; ++i) {
            // Each attribute gets different orders and sizes, so a swap between attributes would
            // change the snapshot.
            d.SetTestOrder(i, 4 - i);
            d.SetLearnOrder(i, i % 2);
            d.SetTestAutoSize(i, i + 1);
            d.SetLearnAutoSize(i, 4 - i);
        }
        d.SetLocalStackSize(37);
        d.SetLocalStackAutoSize(0);
        d.SetMatchListSize(100);
        d.SetDisplayTestAttrSorted(true);
        d.SetLeitnerSystem(1);
        CColorModeSet& set = d.GetColorModeSet();
        set.GetMode(102)->SetBandColor(103, 0x123456);
        set.GetMode(103)->SetHilUsed(1);
        set.GetMode(103)->SetHiLin(-7);
        set.GetMode(105)->SetHiLin(44);   // highlighting off: the threshold still survives
        set.GetMode(106)->SetUntestedFirst(1);
        set.GetMode(101)->SetIniUsed(1);
        set.RepeatAdvisor().SetGroup(102);
        int r[5] = {9, 8, 7, 6, 5};
        set.RepeatAdvisor().SetReserves(r);
        set.RefreshDate().SetRelativeDate(1);
        d.SetCurrentColorMode(106, false);
        d.CreateDefaultSkills();
        // The added skill's name holds an ampersand and apostrophes, which the writer has to
        // escape.
        d.GetSkills().push_back(new CSkill("Mine & 'yours'", 1, 0, 2, 0, true));
        CLesson* l1 = d.NewLesson();
        l1->SetName("Lesson <1> & \"two\"", false);
        AddEntry(l1->GetStack(1), c.texts[0], c.texts[1], c.texts[2], c.texts[3], 1070000000, 3, 4);
        // An entry that is empty in every field must still survive the round trip.
        AddEntry(l1->GetStack(1), "", "", "", "", 0, 0, 0);
        // 4102444800 is larger than a signed 32-bit integer can hold, so refresh dates must be
        // stored in 64 bits all the way through.
        AddEntry(l1->GetStack(5), "x", "y", "z", "w", 4102444800LL, 1, 0);   // after 2038
        // A lesson with an empty name is kept as a lesson of its own.
        d.NewLesson()->SetName("", false);
        d.Refresh(false, true);
        const std::string before = Snapshot(d);

        const std::string path = TempDir() + "/round.mrm";
        ASSERT_TRUE(SaveXml(d, path, true));
        Doc back;
        // If loading fails, the captions of any message boxes are printed with the failure.
        ASSERT_TRUE(LoadXml(*back, path, true)) << testing::PrintToString(env.Captions());
        EXPECT_EQ(Snapshot(*back), before);
        EXPECT_EQ(back->GetSourceKind(), source::Xml);
        // A correct round trip raises no message box at all.
        EXPECT_TRUE(env.ui->boxes.empty()) << testing::PrintToString(env.Captions());
    }
}

TEST(PersistXmlForm, WriterTreeForOneCard) {
    Env env;
    Doc doc;
    // The header's Name is the title up to its first '.', so this title gives "Verbs".
    doc.host.title = "Verbs.2003.old";
    CDocumentData& d = *doc;
    d.ClearSkills();
    // "Klingon" is a language the installation does not define, so its charset is written as 0
    // (see FC4 below).
    d.SetAttrLanguages("Japanese", "Japanese", "English", "Klingon");
    CLesson* l = d.NewLesson();
    l->SetName("L", false);
    AddEntry(l->GetStack(2), "\x93\xFA", "b", "c", "", 5, 6, 7)->SetId(9);
    CXmlDocument xml;
    BuildXmlTree(d, xml);
    pugi::xml_document parsed;
    const std::string text = xml.SerializeUtf8();
    ASSERT_TRUE(parsed.load_string(text.c_str()));
    XmlNode root = parsed.first_child();
    EXPECT_STREQ(root.name(), "MemorA");
    // The root element carries no attributes; everything goes into child elements.
    EXPECT_FALSE(root.first_attribute());
    std::vector<std::string> header;
    for (XmlNode n : root.child("Header").children()) header.push_back(n.name());
    // The Header's children appear in this fixed order even when most of their values are
    // defaults.
    EXPECT_EQ(header, (std::vector<std::string>{"ver", "Name", "AttrName", "AttrLang", "AttrFont", "AttrFontSize",
                                                "AttrFontCharset", "TestOrder", "LearnOrder", "LeitnerSystem",
                                                "TestAutoSize", "LearnAutoSize", "LocalStack", "MatchList",
                                                "ColorModes", "CurrentColorMode"}));
    XmlNode h = root.child("Header");
    EXPECT_STREQ(h.child_value("ver"), "#Memora file format v2.0");
    EXPECT_STREQ(h.child_value("Name"), "Verbs");
    EXPECT_STREQ(h.child("AttrFontCharset").attribute("FC1").value(), "128");
    EXPECT_STREQ(h.child("AttrFontCharset").attribute("FC4").value(), "0");   // undefined language
    EXPECT_STREQ(h.child("CurrentColorMode").attribute("CM").value(), "1");
    std::vector<std::string> modes, raAttrs;
    for (XmlNode n : h.child("ColorModes").children()) modes.push_back(n.name());
    EXPECT_EQ(modes, (std::vector<std::string>{"RepeatAdvisor", "RefreshDate", "SuccessRatio", "FailureCount",
                                               "SuccessCount", "DefinedOrder"}));
    for (auto a : h.child("ColorModes").child("RepeatAdvisor").attributes()) raAttrs.push_back(a.name());
    // The RepeatAdvisor element carries the mode's settings followed by the five reserves RAV0 to
    // RAV4.
    EXPECT_EQ(raAttrs, (std::vector<std::string>{"CL", "CR", "CI", "CH", "UTF", "HL", "IN", "HLT", "RAT", "RAV0",
                                                 "RAV1", "RAV2", "RAV3", "RAV4"}));
    XmlNode lesson = root.child("Lesson");
    std::vector<std::string> kids;
    for (XmlNode n : lesson.children()) kids.push_back(n.name());
    // A lesson is written as Name followed by all five Level elements, including the empty ones.
    EXPECT_EQ(kids, (std::vector<std::string>{"Name", "Level1", "Level2", "Level3", "Level4", "Level5"}));
    XmlNode card = lesson.child("Level2").child("Card");
    std::vector<std::string> cardAttrs;
    for (auto a : card.attributes()) cardAttrs.push_back(std::string(a.name()) + "=" + a.value());
    // The card's attributes come in a fixed order. A1 is converted from the Japanese code page to
    // UTF-8, the empty A4 is still written, and ID comes last.
    EXPECT_EQ(cardAttrs, (std::vector<std::string>{"A1=\xE6\x97\xA5", "A2=b", "A3=c", "A4=", "TIM=5", "KNO=6",
                                                   "UNK=7", "ID=9"}));
}

// The header's "Name" is the file's title up to its first ".", as the title
// bar shows it, whatever the code page of names: a saved and reloaded file
// holds the letters beyond ASCII once, not converted a second time.
TEST(PersistXmlForm, HeaderNameIsTheTitleAsShownInEveryCodePageOfNames) {
    const struct {
        int ansiCodePage;
        const char* title;
        const char* lesson;  // UTF-8
        const char* name;
    } cases[] = {{1252, "Gr\xC3\xB6\xC3\x9F" "e.mrm", "\xC3\x9C" "bung", "Gr\xC3\xB6\xC3\x9F" "e"},
                 {932, "\xE5\x8D\x98\xE8\xAA\x9E\xE5\xB8\xB3.mrm", "\xE5\x8B\x95\xE8\xA9\x9E",
                  "\xE5\x8D\x98\xE8\xAA\x9E\xE5\xB8\xB3"}};  // Größe, Übung; 単語帳, 動詞
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansiCodePage);
        Env env;
        // The profile's ANSI code page decides how names are stored inside the document.
        env.profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        Doc doc;
        doc.host.title = c.title;
        // The lesson name is stored in the code page, converted from UTF-8 (code page argument 0),
        // just as a name typed by the user would be.
        doc->NewLesson()->SetName(Utf8ToCodePage(c.lesson, 0), false);
        const std::string path = TempDir() + "/" + c.title;
        // Saving twice shows that the second save writes the same UTF-8 names and does not convert
        // the already-stored text a second time.
        for (int save = 1; save <= 2; ++save) {
            ASSERT_TRUE(SaveDocument(*doc, path)) << save;
            CXmlDocument saved;
            ASSERT_TRUE(saved.Load(path, true));
            const std::string text = saved.SerializeUtf8();
            // Both the header name taken from the title and the lesson name appear in the file as
            // UTF-8.
            EXPECT_NE(text.find(std::string("<Name>") + c.name + "</Name>"), std::string::npos) << save << "\n" << text;
            EXPECT_NE(text.find(std::string("<Name>") + c.lesson + "</Name>"), std::string::npos) << save;
        }
        // Saved as another file (Save As), the header names the new file.
        const std::string other = TempDir() + "/W\xC3\xB6rter.v2.mrm";  // Wörter.v2.mrm
        // Saving under a different path gives "Wörter", the part before the first '.', even though
        // the new name holds a second '.'.
        ASSERT_TRUE(SaveDocument(*doc, other));
        CXmlDocument saved;
        ASSERT_TRUE(saved.Load(other, true));
        EXPECT_NE(saved.SerializeUtf8().find("<Name>W\xC3\xB6rter</Name>"), std::string::npos) << saved.SerializeUtf8();
        std::remove(other.c_str());
        std::remove(path.c_str());
    }
}

// The root's name is not checked, and unknown elements are passed over. A Skill nested in an
// unknown element inside Header is still read. A CM that names no mode leaves mode 101. Cards
// directly under the root, in Level9, or before a lesson's Name are skipped. A KNO that is not a
// number becomes 0, and " -5" with its leading blank is read as -5.
TEST(PersistXmlForm, ReaderToleratesForeignAndBrokenTrees) {
    Env env;
    const std::string xml =
        "<Other><Header><AttrLang L1='English' L2='English' L3='English' L4='English'/>"
        "<AttrFontCodePage FC1='0' FC2='0' FC3='932' FC4='0'/>"
        "<CurrentColorMode CM='9'/><Unknown><Skill Name='S' A1='1' Sort='5'/></Unknown></Header>"
        "<Card A1='orphan'/>"
        "<Lesson><Name>First</Name><Level1><Card A1='one' ID='7'/></Level1><Level9><Card A1='lost'/></Level9>"
        "<Level2><Card A1='two'/></Level2></Lesson>"
        "<Lesson><Card A1='stray'/><Name/><Level3><Card A1='three' KNO='x' TIM=' -5'/></Level3></Lesson></Other>";
    const std::string path = TempDir() + "/foreign.xml";
    ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, path, false)) << testing::PrintToString(env.Captions());
    CDocumentData& d = *doc;
    EXPECT_EQ(d.GetCurrentColorModeId(), 101);
    ASSERT_EQ(d.GetSkills().size(), 1u);
    // The value Sort='5' is read as true.
    EXPECT_TRUE(d.GetSkills()[0]->GetSort());
    ASSERT_EQ(d.GetLessons().size(), 2u);
    EXPECT_EQ(d.GetLessons()[0]->GetName(), "First");
    EXPECT_EQ(d.GetLessons()[1]->GetName(), "");
    EXPECT_EQ(StackOf(d, 0, 1)->GetEntries().at(0)->GetAttr1(), "one");
    EXPECT_EQ(StackOf(d, 0, 2)->GetEntries().at(0)->GetAttr1(), "two");
    EXPECT_EQ(d.GetEntryCount(), 3);   // orphan, lost and stray are skipped
    CEntry* three = StackOf(d, 1, 3)->GetEntries().at(0);
    EXPECT_EQ(three->GetKnownCount(), 0);
    EXPECT_EQ(three->GetRefreshDate(), -5);
}

// Statistics beyond any real value (a damaged or hand-made file) are clamped
// to bounds that keep the colour modes' sums and day arithmetic in range;
// ordinary values pass unchanged.
TEST(PersistXmlForm, ExtremeNumbersAreClamped) {
    struct Case {
        const char* attrs;
        long long tim;
        int kno, unk;
    } cases[] = {
        {"TIM='-9223372036854775808' KNO='-2147483648' UNK='2147483647'", -kStoredDateLimit,
         -int(kStoredCountLimit), int(kStoredCountLimit)},
        {"TIM='99999999999999999999' KNO='-99999999999999999999' UNK='2147483648'", kStoredDateLimit,
         -int(kStoredCountLimit), int(kStoredCountLimit)},
        {"TIM='4102444800' KNO='1000000000' UNK='+12'", 4102444800LL, 1000000000, 12},
        {"TIM='-86400' KNO='-0' UNK='-3'", -86400, 0, -3},
    };
    for (const Case& c : cases) {
        Env env;
        const std::string xml = std::string("<MemorA><Lesson><Name>L</Name><Level1><Card A1='a' ") + c.attrs +
                                "/></Level1></Lesson></MemorA>";
        const std::string path = TempDir() + "/limits.xml";
        ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
        Doc doc;
        ASSERT_TRUE(OpenDocument(*doc, path, false)) << c.attrs;
        const CEntry* e = StackOf(*doc, 0, 1)->GetEntries().at(0);
        EXPECT_EQ(e->GetRefreshDate(), c.tim) << c.attrs;
        EXPECT_EQ(e->GetKnownCount(), c.kno) << c.attrs;
        EXPECT_EQ(e->GetUnknownCount(), c.unk) << c.attrs;
    }
    // Thresholds and repeat-advisor reserves of the colour modes, likewise.
    Env env;
    {
        // The HLT of RepeatAdvisor sets mode 104's threshold and the HLT of RefreshDate sets mode
        // 101's. Thresholds are clamped to kStoredCountLimit and reserves to kStoredDaysLimit,
        // while 7 is kept as it is.
        const std::string xml =
            "<MemorA><Header><ColorModes><RepeatAdvisor HLT='-2147483648' RAV0='2147483647' RAV1='-2147483648' "
            "RAV2='7'/><RefreshDate HLT='2147483647'/></ColorModes></Header></MemorA>";
        const std::string path = TempDir() + "/modes.xml";
        ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
        Doc doc;
        ASSERT_TRUE(OpenDocument(*doc, path, false));
        CColorModeSet& set = doc->GetColorModeSet();
        EXPECT_EQ(set.GetMode(104)->GetHiLin(), -int(kStoredCountLimit));
        EXPECT_EQ(set.GetMode(101)->GetHiLin(), int(kStoredCountLimit));
        EXPECT_EQ(set.RepeatAdvisor().Reserves()[0], int(kStoredDaysLimit));
        EXPECT_EQ(set.RepeatAdvisor().Reserves()[1], -int(kStoredDaysLimit));
        EXPECT_EQ(set.RepeatAdvisor().Reserves()[2], 7);
    }
    // The text format and the exchange record go through the same bounds.
    const std::string text =
        "#Memora file format v1.1\r\nData\r\n\x1cL\x1c\x1d" "1 +\x1e" "a\x1e" "b\x1e" "c\x1e" "d\x1e"
        "-9223372036854775808\x1e" "2147483647 -2147483648\r\n";
    const std::string path = TempDir() + "/limits.txt";
    ASSERT_TRUE(WriteFileReplacing(path, text.data(), text.size()));
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, path, false)) << testing::PrintToString(env.Captions());
    const CEntry* e = StackOf(*doc, 0, 1)->GetEntries().at(0);
    EXPECT_EQ(e->GetRefreshDate(), -kStoredDateLimit);
    EXPECT_EQ(e->GetKnownCount(), int(kStoredCountLimit));
    EXPECT_EQ(e->GetUnknownCount(), -int(kStoredCountLimit));

    std::vector<std::unique_ptr<CEntry>> read;
    // An exchange record with fields separated by 0x02. Its day count of -2147483648 comes back as
    // -kStoredDaysLimit through GetDaysSinceRefresh.
    ASSERT_TRUE(ReadEntryRecords("a\x02\x02\x02\x02-2147483648\x02" "2147483647\x02-2147483648\x02", read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->GetDaysSinceRefresh(), -int(kStoredDaysLimit));
    EXPECT_EQ(read[0]->GetKnownCount(), int(kStoredCountLimit));
    EXPECT_EQ(read[0]->GetUnknownCount(), -int(kStoredCountLimit));
}

// What the user types as a state text, what the readers accept and what the
// program writes: each comes back unchanged after save and reopen, also past
// January 2038 and at the ends of the ranges.
TEST(PersistXmlForm, TypedReadAndWrittenStatisticsSurviveSaveAndReopen) {
    // R and L are the single bytes that enclose the two counts in a state text, for example "0
    // days " R "0" R L "0" L.
    const std::string R = "\xBB", L = "\xAB";
    struct Case {
        const char* what;
        std::string state;   // typed; empty: the date below is set
        long long date;
    } cases[] = {
        {"typed largest", "2147483647 days   " + R + "2147483647" + R + "   " + L + "2147483647" + L, 0},
        {"typed smallest", "-2147483648 days   " + R + "-2147483648" + R + "   " + L + "-2147483648" + L, 0},
        {"typed at the day bound", std::to_string(kStoredDaysLimit) + " days " + R + "1" + R + L + "0" + L, 0},
        {"typed past 2038", "-8000 days " + R + "3" + R + L + "1" + L, 0},
        {"typed today", "0 days " + R + "0" + R + L + "0" + L, 0},
        {"written past 2038", "", 4102444800LL},
        {"written latest", "", kStoredDateLimit},
        {"written earliest", "", -kStoredDateLimit},
    };
    for (const Case& c : cases) {
        Env env;
        Doc doc;
        CLesson* lesson = doc->NewLesson();
        lesson->SetName("L", false);
        CEntry* e = AddEntry(lesson->GetStack(1), "a", "", "", "", c.date, 1, 0);
        // Index 4 of SetAttr takes the state text; the date and counts are then derived from what
        // was typed.
        if (!c.state.empty()) { ASSERT_TRUE(e->SetAttr(4, c.state)) << c.what; }
        const std::string state = e->GetStateText();
        const long long date = e->GetRefreshDate();
        // Whatever is typed, the resulting refresh date stays within plus or minus
        // kStoredDateLimit.
        EXPECT_LE(date, kStoredDateLimit) << c.what;
        EXPECT_GE(date, -kStoredDateLimit) << c.what;
        const std::string path = TempDir() + "/typed.mrm";
        ASSERT_TRUE(SaveXml(*doc, path, true)) << c.what;
        Doc back;
        ASSERT_TRUE(OpenDocument(*back, path, false)) << c.what;
        const CEntry* b = StackOf(*back, 0, 1)->GetEntries().at(0);
        EXPECT_EQ(b->GetRefreshDate(), date) << c.what;
        // Reopening must give the same date and the same state text that were shown before saving.
        EXPECT_EQ(b->GetStateText(), state) << c.what;
        if (c.state.empty()) continue;
        // A typed text read back types in again to the same statistics.
        CEntry again;
        // The reopened state text, typed into a fresh entry, must parse to the same text again.
        ASSERT_TRUE(again.SetStateText(b->GetStateText())) << c.what;
        EXPECT_EQ(again.GetStateText(), state) << c.what;
    }
}

TEST(PersistXmlForm, VerificationSheetAtFirstLesson) {
    // Replaces the verification sheet. Each call is counted, the title is recorded, and attribute
    // 4's language and attribute 1's name are overwritten, so the test can see the page's values
    // being applied.
    struct Verifier : IAttributeVerifier {
        int calls = 0;
        std::string title;
        bool Verify(const std::string& t, CDocumentData&, AttributeVerification& v) override {
            ++calls;
            title = t;
            v.languages[3] = "Japanese";
            v.names[0] = "Word";
            return false;   // Cancel applies the page's values as well
        }
    };
    struct Case { const char* what; const char* langs; bool shift; int calls; };
    // The sheet is skipped only when every language is defined, the charsets fit, and Shift is not
    // held. Either of the other two conditions brings it up once.
    const Case cases[] = {
        {"all defined, charsets fit", "L1='English' L2='Japanese' L3='English' L4='English'", false, 0},
        {"Shift held", "L1='English' L2='Japanese' L3='English' L4='English'", true, 1},
        {"undefined language", "L1='Elvish' L2='Japanese' L3='English' L4='English'", false, 1},
    };
    for (const Case& c : cases) {
        Env env;
        env.ui->shift = c.shift;
        auto* v = new Verifier;
        // InstallService returns the service it replaced, and that one is put back at the end of
        // each pass.
        auto prev = InstallService<IAttributeVerifier>(std::unique_ptr<IAttributeVerifier>(v));
        // Attribute 4's text is UTF-8 and its charset is 0, so it is decoded as ANSI.
        const std::string xml = std::string("<MemorA><Header><AttrLang ") + c.langs +
                                "/><AttrFontCharset FC1='0' FC2='128' FC3='0' FC4='0'/></Header>"
                                "<Lesson><Name>A</Name><Level1><Card A4='caf\xC3\xA9'/></Level1></Lesson>"
                                "<Lesson><Name>B</Name></Lesson></MemorA>";
        const std::string path = TempDir() + "/verify.xml";
        ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
        Doc doc;
        ASSERT_TRUE(OpenDocument(*doc, path, false)) << c.what;
        EXPECT_EQ(v->calls, c.calls) << c.what;
        if (c.calls) {
            EXPECT_EQ(v->title, "Opening document: Verify Attribute names and languages");
            EXPECT_EQ(doc->GetAttributeLanguage(3), "Japanese") << c.what;
            EXPECT_EQ(doc->GetAttributeName(0), "Word") << c.what;
            // The card after the sheet is decoded in the character set the
            // file gives, which the new language does not change (the
            // conversion is offered once the document is open).
            EXPECT_EQ(StackOf(*doc, 0, 1)->GetEntries().at(0)->GetAttr4(), "caf\xE9") << c.what;
            EXPECT_EQ(doc->GetAttributeCharset(3), 0) << c.what;
            // The changes made on the sheet leave the document marked as modified; without the
            // sheet it stays unmodified.
            EXPECT_TRUE(doc.host.modified) << c.what;   // the corrections stay marked
        } else {
            EXPECT_FALSE(doc.host.modified) << c.what;
        }
        InstallService<IAttributeVerifier>(std::move(prev));
    }
}

// A language record without a name ("Language6=|Courier New|0|200|700|...")
// is no language a document can name: a word list whose attribute 1 names
// the empty language gets the sheet, where the user names the language, and
// its Japanese texts are read whole (no question offering to store them with
// "?"). The same
// beside a record whose name holds a character whose second byte is "|" in
// code page 932 (ポ: 0x83 0x7C).
TEST(PersistXmlForm, ANamelessLanguageRecordIsNoLanguageOfADocument) {
    struct Verifier : IAttributeVerifier {
        // Sets attribute 1's language to Japanese and accepts the sheet.
        int calls = 0;
        // The user names attribute 1's language.
        bool Verify(const std::string&, CDocumentData&, AttributeVerification& v) override {
            ++calls;
            v.languages[0] = "Japanese";
            return true;
        }
    };
    const std::string katakanaPo = "\x83\x7C" "rutogaru";  // ポrutogaru in code page 932
    const struct {
        const char* what;
        int ansiCodePage;
        std::vector<std::string> records;  // after the five predefined ones
    } cases[] = {
        {"ASCII names", 1252, {"|Courier New|0|200|700|0|0|101"}},
        {"beside a name holding \xE3\x83\x9D", 932,
         {"|Courier New|0|200|700|0|0|101", katakanaPo + "|Arial|0|140|400|0|0|101"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        env.profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        // The extra language records are appended after the existing ones, and LangCnt is raised
        // to the new total.
        int n = GetLanguageTools()->GetLanguageCount();
        for (const std::string& r : c.records) env.profile->WriteString("Languages", "Language" + std::to_string(++n), r);
        env.profile->WriteInt("Languages", "LangCnt", n);
        // The empty name must match no record, including the nameless one just added.
        EXPECT_EQ(GetLanguageTools()->FindLanguageIndex(""), -1);
        EXPECT_FALSE(GetLanguageTools()->IsLanguageListed(""));
        auto* v = new Verifier;
        auto prev = InstallService<IAttributeVerifier>(std::unique_ptr<IAttributeVerifier>(v));
        // 日本 as UTF-8 in attribute 1, whose language is "".
        const std::string xml = "<MemorA><Header><AttrLang L1='' L2='English' L3='English' L4='English'/></Header>"
                                "<Lesson><Name>A</Name><Level1><Card A1='\xE6\x97\xA5\xE6\x9C\xAC' A2='sun'/>"
                                "</Level1></Lesson></MemorA>";
        const std::string path = TempDir() + "/nameless.xml";
        ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
        // Each of the two opens shows the sheet exactly once and no message box, because the first
        // open saves nothing back to the file.
        for (int open = 1; open <= 2; ++open) {
            SCOPED_TRACE(open);
            v->calls = 0;
            env.ui->boxes.clear();
            Doc doc;
            ASSERT_TRUE(OpenDocument(*doc, path, false));
            EXPECT_EQ(v->calls, 1);
            EXPECT_TRUE(env.Captions().empty()) << testing::PrintToString(env.Captions());
            EXPECT_EQ(doc->GetAttributeLanguage(0), "Japanese");
            EXPECT_EQ(StackOf(*doc, 0, 1)->GetEntries().at(0)->GetAttr2(), "sun");
            // Attribute 1, stored in the code page of its charset, displays as the same UTF-8 text
            // the file holds.
            EXPECT_EQ(AttributeTextForDisplay(StackOf(*doc, 0, 1)->GetEntries().at(0)->GetAttr1(),
                                              AttributeCodePage(doc->GetAttributeCharset(0))),
                      "\xE6\x97\xA5\xE6\x9C\xAC");
        }
        InstallService<IAttributeVerifier>(std::move(prev));
    }
}

// The check of the attribute languages and of the Shift key happens once per
// read, at the first lesson, however many lessons follow (it ran at every
// lesson while its outcome was "nothing to verify", which made large
// documents open in time growing with the square of their lessons).
TEST(PersistXmlForm, AttributeCheckRunsOncePerRead) {
    struct CountingUi : ScriptedUi {
        // The counter is mutable because IsShiftDown is const. It counts how often the reader asks
        // about Shift.
        mutable int shiftAsked = 0;
        bool IsShiftDown() const override {
            ++shiftAsked;
            return false;
        }
    };
    Env env;
    ScopedUi<CountingUi> counting;
    std::string xml = "<MemorA><Header><AttrLang L1='English' L2='Japanese' L3='English' L4='English'/>"
                      "<AttrFontCharset FC1='0' FC2='128' FC3='0' FC4='0'/></Header>";
    // With 300 lessons, running the check at every lesson would call IsShiftDown up to 300 times;
    // the test allows at most one call.
    for (int i = 0; i < 300; ++i) xml += "<Lesson><Name>L" + std::to_string(i) + "</Name></Lesson>";
    xml += "</MemorA>";
    const std::string path = TempDir() + "/many.xml";
    ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, path, false));
    EXPECT_EQ(doc->GetLessons().size(), 300u);
    EXPECT_LE(counting->shiftAsked, 1);
}

TEST(PersistXmlForm, FailedLoadsShowLoadFailureOnceAndNeverReachTheTextReader) {
    Env env;
    Doc good;
    good->NewLesson()->SetName("kept", false);
    const std::string container = TempDir() + "/good.mrm";
    ASSERT_TRUE(SaveXml(*good, container, true));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(container, bytes));
    std::string damaged(bytes.begin(), bytes.end());
    // XOR with 0x40 flips a single bit of the middle byte, damaging the compressed data without
    // changing the file's length.
    damaged[damaged.size() / 2] ^= 0x40;

    // Every refusal names the file and the reason under the program's text.
    struct Case { const char* what; std::string bytes; bool ctrl; bool ok; const char* reason; };
    // Holding Ctrl turns a container into plain XML, which fails as "not well-formed XML". Text
    // that does not look like XML goes to the text reader, which gives the last two reasons.
    const std::vector<Case> cases = {
        {"damaged container", damaged, false, false, "compressed data damaged"},
        {"truncated container", std::string(bytes.begin(), bytes.begin() + 20), false, false,
         "compressed data damaged"},
        {"container with Ctrl held", std::string(bytes.begin(), bytes.end()), true, false, "not well-formed XML"},
        {"plain XML refused", "<MemorA><Header></MemorA>", false, false, "not well-formed XML"},
        {"declaration and attributes", "<?xml version='1.0'?>\r\n<MemorA a='1'><Lesson><Name>x</Name></Lesson></MemorA>",
         false, true, ""},
        {"blank before the root", "  \n<MemorA/>", false, true, ""},
        {"text reader banner file read as XML with Ctrl", "#Memora file format v1.1\nData\n", true, false,
         "not well-formed XML"},
        {"random bytes", "\x01\x9c\xff\x00garbage\x07", false, false, "not a word-list file"},
        {"plain text", "just some words\nand more\n", false, false, "not a word-list file"},
        {"empty file", "", false, false, "the file is empty"},
    };
    for (const Case& c : cases) {
        env.ui->boxes.clear();
        const std::string path = TempDir() + "/case.mrm";
        ASSERT_TRUE(WriteFileReplacing(path, c.bytes.data(), c.bytes.size()));
        Doc doc;
        EXPECT_EQ(OpenDocument(*doc, path, c.ctrl), c.ok) << c.what;
        if (!c.ok) {
            // Exactly one message box appears, with a caption made of the title, the path and the
            // reason.
            EXPECT_EQ(env.Captions(), std::vector<std::string>{"Memora: Load Failure\n\n" + path + "\n" + c.reason})
                << c.what;
            EXPECT_TRUE(doc->GetLessons().empty()) << c.what;
            // Only the last two reasons come from the text reader. For every other case the
            // document must not be marked as read by it.
            const bool textForm = std::string(c.reason) == "not a word-list file" ||
                                  std::string(c.reason) == "the file is empty";
            if (!textForm) { EXPECT_NE(doc->GetSourceKind(), source::Text) << c.what; }
        } else {
            EXPECT_TRUE(env.ui->boxes.empty()) << c.what;
        }
    }
    Doc missing;
    env.ui->boxes.clear();
    EXPECT_FALSE(OpenDocument(*missing, TempDir() + "/no-such-file.mrm", false));
    // For a missing file, the reason is the system's error text.
    EXPECT_EQ(env.Captions(), std::vector<std::string>{"Memora: Load Failure\n\n" + TempDir() +
                                                       "/no-such-file.mrm\nNo such file or directory"});
}

TEST(PersistXmlForm, FailedSaveShowsSaveFailureOnceAndKeepsTheOldFile) {
    Env env;
    Doc doc;
    doc->NewLesson()->SetName("new", false);
    doc.host.modified = true;
    const std::string target = TempDir() + "/keep.mrm";
    const std::string old = "old bytes of the document";
    ASSERT_TRUE(WriteFileReplacing(target, old.data(), old.size()));

    {
        // While the fault is in scope, writes fail and the failure is reported as no space left on
        // the device.
        ScopedWriteFault full(100);
        EXPECT_FALSE(SaveDocument(*doc, target));
    }
    EXPECT_EQ(env.Captions(), std::vector<std::string>{"Memora: Save Failure\n\n" + target + "\nNo space left on device"});
    EXPECT_TRUE(doc.host.modified);
    std::vector<uint8_t> now;
    ASSERT_TRUE(ReadWholeFile(target, now));
    // The failed save leaves the existing file exactly as it was, and the document stays marked as
    // modified.
    EXPECT_EQ(std::string(now.begin(), now.end()), old);

    const std::vector<std::pair<std::string, std::string>> refused = {
        {TempDir(), "it is a folder, not a file"}, {TempDir() + "/missing/x.mrm", "No such file or directory"}};
    for (const auto& [bad, reason] : refused) {
        env.ui->boxes.clear();
        EXPECT_FALSE(SaveDocument(*doc, bad)) << bad;
        EXPECT_EQ(env.Captions(), std::vector<std::string>{"Memora: Save Failure\n\n" + bad + "\n" + reason}) << bad;
        EXPECT_TRUE(doc.host.modified);
    }
    env.ui->boxes.clear();
    // After the refusals a normal save succeeds, clears the modified flag and shows no box.
    EXPECT_TRUE(SaveDocument(*doc, target));
    EXPECT_FALSE(doc.host.modified);
    EXPECT_TRUE(env.ui->boxes.empty());
}

TEST(PersistXmlForm, DetectStoredForm) {
    struct Case { std::string bytes; bool ctrl; StoredForm want; };
    // The four-byte signature means Container unless Ctrl is held, in which case it means
    // PlainXml; only three of its bytes give Text. A '<' after a UTF-8 mark and a blank, or after
    // either UTF-16 byte-order mark, gives PlainXml. The banner, a leading 0x1c byte and an empty
    // file give Text.
    const std::vector<Case> cases = {
        {"\xEE\xFF\xEE\xFF", false, StoredForm::Container},
        {"\xEE\xFF\xEE\xFF", true, StoredForm::PlainXml},
        {"<MemorA>", false, StoredForm::PlainXml},
        {"\xEF\xBB\xBF <?xml?>", false, StoredForm::PlainXml},
        {std::string("\xFF\xFE \0<\0", 6), false, StoredForm::PlainXml},
        {std::string("\xFE\xFF\0<", 4), false, StoredForm::PlainXml},
        {"#Memora file format v1.1", false, StoredForm::Text},
        {"\x1c" "A\x1c", false, StoredForm::Text},
        {"", false, StoredForm::Text},
        {"\xEE\xFF\xEE", false, StoredForm::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectStoredForm(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.ctrl), c.want)
            << testing::PrintToString(c.bytes);
}

TEST(PersistXmlForm, DeepNestingAndEmptyDocuments) {
    Env env;
    // A hostile nesting depth is walked without recursion.
    std::string deep;
    // 200000 nested <a> elements, walked without recursion. Since none of them is a lesson, the
    // document ends up empty.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    const std::string path = TempDir() + "/deep.xml";
    ASSERT_TRUE(WriteFileReplacing(path, deep.data(), deep.size()));
    Doc doc;
    EXPECT_TRUE(OpenDocument(*doc, path, false));
    EXPECT_TRUE(doc->GetLessons().empty());

    // A document without lessons and skills writes the header alone, ending
    // in "CurrentColorMode", and reads back without lessons.
    Doc empty;
    empty->ClearSkills();
    CXmlDocument xml;
    BuildXmlTree(*empty, xml);
    XmlNode root = xml.GetCurrentParent().first_child();
    EXPECT_FALSE(root.child("Lesson"));
    EXPECT_STREQ(root.child("Header").last_child().name(), "CurrentColorMode");
    const std::string saved = TempDir() + "/empty.mrm";
    ASSERT_TRUE(SaveXml(*empty, saved, true));
    Doc back;
    ASSERT_TRUE(OpenDocument(*back, saved, false));
    EXPECT_TRUE(back->GetLessons().empty());
    EXPECT_FALSE(back->GetSkills().empty());   // the default skills are added
}

TEST(PersistXmlForm, UndefinedLanguageKeepsTheEncodingOfItsTexts) {
    // An attribute whose language this installation does not define keeps
    // the character set its texts are stored in, through save and open.
    Env env;
    Doc doc;
    doc->SetAttrLanguages("Elvish", "English", "English", "English");
    // Charset 128 is set by hand because the undefined language gives no charset of its own.
    doc->SetAttributeCharset(0, 128);
    CLesson* l = doc->NewLesson();
    AddEntry(l->GetStack(1), "\x93\xFA\x96\x7B", "a", "b", "c", 0, 0, 0);
    const std::string path = TempDir() + "/elvish.mrm";
    ASSERT_TRUE(SaveXml(*doc, path, true));
    Doc back;
    ASSERT_TRUE(OpenDocument(*back, path, false));
    EXPECT_EQ(back->GetAttributeLanguage(0), "Elvish");
    EXPECT_EQ(back->GetAttributeCharset(0), 128);
    // The text comes back in the same bytes, not converted to another code page.
    EXPECT_EQ(StackOf(*back, 0, 1)->GetEntries().at(0)->GetAttr1(), "\x93\xFA\x96\x7B");
}

// The training sizes the file options set: values the options could not have
// written (a damaged or hand-made file) and files without the elements keep
// the defaults of a new document.
TEST(PersistXmlForm, TrainingSizesOutsideTheirRangeKeepTheDefaults) {
    struct Case {
        const char* header;
        int test0, learn3, local, localMode, match;
    } cases[] = {
        {"", 0, 0, 10, 1, 10},
        {"<TestAutoSize S1='4' S2='1'/><LearnAutoSize S4='3'/><LocalStack N='1' FA='0'/><MatchList N='100'/>", 4, 3, 1,
         0, 100},
        {"<TestAutoSize S1='5'/><LearnAutoSize S4='-1'/><LocalStack N='0' FA='2'/><MatchList N='101'/>", 0, 0, 10, 1,
         10},
        {"<TestAutoSize S1='x'/><LocalStack/><MatchList N='99999999999'/>", 0, 0, 10, 1, 10},
    };
    for (const Case& c : cases) {
        Env env;
        const std::string xml = std::string("<MemorA><Header>") + c.header +
                                "</Header><Lesson><Name>L</Name></Lesson></MemorA>";
        const std::string path = TempDir() + "/sizes.xml";
        ASSERT_TRUE(WriteFileReplacing(path, xml.data(), xml.size()));
        Doc doc;
        ASSERT_TRUE(OpenDocument(*doc, path, false)) << c.header;
        EXPECT_EQ(doc->GetTestAutoSize(0), c.test0) << c.header;
        EXPECT_EQ(doc->GetLearnAutoSize(3), c.learn3) << c.header;
        EXPECT_EQ(doc->GetLocalStackSize(), c.local) << c.header;
        EXPECT_EQ(doc->GetLocalStackAutoSize(), c.localMode) << c.header;
        EXPECT_EQ(doc->GetMatchListSize(), c.match) << c.header;
    }
}

// A container of the writer's shape is read a group of lessons at a time;
// the same text in another shape (a comment after the root's start tag) is
// parsed whole, and as plain XML by the plain reader: all three give the
// same document.
TEST(PersistXmlForm, ContainersReadInGroupsGiveWhatTheWholeTreeGives) {
    Env env;
    Doc src;
    SetLanguages(*src, "Japanese", "Japanese", "English", "English");
    // 300 lessons of 8 entries each, 2400 entries in all. The names cycle through a blank, an
    // empty name, and one with XML special characters, so the splitter has to handle escapes.
    for (int l = 0; l < 300; ++l) {
        CLesson* lesson = src->NewLesson();
        lesson->SetName(l % 3 == 0 ? " " : l % 3 == 1 ? "" : "Lesson & <" + std::to_string(l) + ">", false);
        for (int k = 0; k < 8; ++k) {
            const int i = l * 8 + k;
            AddEntry(lesson->GetStack(1 + i % 5), "\x93\xFA\x96\x7B" + std::to_string(i), "\x82\xA0\x82\xA2",
                     "meaning \"" + std::to_string(i) + "\" & 'more' <x>", i % 4 ? "" : "two\r\nlines",
                     1600000000 + i, i % 7, i % 3);
        }
    }
    CXmlDocument tree;
    BuildXmlTree(*src, tree);
    const std::u16string text = tree.SerializeUtf16();
    std::u16string other = text;
    // The comment goes right after the first '>', which ends the root's start tag, so
    // SplitPlainXml refuses the text and it is parsed whole.
    other.insert(other.find(u'>') + 1, u"<!-- not the plain shape -->");
    const std::string plainText = tree.SerializeUtf8();
    XmlPlainSplit split;
    // Groups of 64 KiB give at least three groups, so the grouped reader really crosses from one
    // group to the next.
    ASSERT_TRUE(SplitPlainXml(plainText.data(), plainText.size(), 64 * 1024, split));
    ASSERT_GE(split.groups.size(), 3u);

    auto open = [&](const std::string& name, const void* bytes, size_t size) {
        const std::string path = TempDir() + "/" + name;
        EXPECT_TRUE(WriteFileReplacing(path, bytes, size));
        Doc doc;
        EXPECT_TRUE(OpenDocument(*doc, path, false)) << name;
        EXPECT_TRUE(env.ui->boxes.empty()) << name;
        EXPECT_EQ(doc->GetLessons().size(), 300u) << name;
        EXPECT_EQ(doc->GetEntryCount(), 2400) << name;
        return Snapshot(*doc);
    };
    std::vector<uint8_t> grouped, whole;
    ASSERT_TRUE(PackContainer(text, grouped));
    ASSERT_TRUE(PackContainer(other, whole));
    const std::string viaGroups = open("grouped.mrm", grouped.data(), grouped.size());
    // The last lesson is present, so no group at the end was dropped.
    EXPECT_NE(viaGroups.find("lesson Lesson & <299>"), std::string::npos);
    // Compared as booleans: a difference would print megabytes.
    EXPECT_TRUE(open("whole.mrm", whole.data(), whole.size()) == viaGroups);
    // The same text read as plain XML, with no container, must give the same snapshot.
    EXPECT_TRUE(open("plain.xml", plainText.data(), plainText.size()) == viaGroups);
}
