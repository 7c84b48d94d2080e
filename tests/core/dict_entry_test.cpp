#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "dict/EdictEntry.h"
#include "lang/CodePage.h"

namespace {

constexpr int kEucJp = 20932;

std::string Euc(const std::string& utf8) { return Utf8ToCodePage(utf8, kEucJp); }
std::string Utf8(const std::string& euc) { return CodePageToUtf8(euc, kEucJp); }

struct LineCase {
    const char* line;        // UTF-8
    const char* headword;
    const char* reading;
    const char* meanings;
    const char* typeText;
    bool common;
};
// Names the case by its input in test listings.
void PrintTo(const LineCase& c, std::ostream* os) { *os << (c.line ? c.line : "(none)"); }


class EdictLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(EdictLineTest, TakesTheLineApart) {
    const LineCase& c = GetParam();
    CEdictEntry entry(Euc(c.line) + "\n");
    EXPECT_EQ(Utf8(entry.GetHeadword()), c.headword);
    EXPECT_EQ(Utf8(entry.GetReading()), c.reading);
    EXPECT_EQ(Utf8(entry.GetMeanings()), c.meanings);
    EXPECT_EQ(entry.GetTypeText(), c.typeText);
    EXPECT_EQ(entry.IsCommon(), c.common);
    EXPECT_EQ(entry.GetHeadword().GetEncoding(), CJString::kEuc);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EdictLineTest,
    ::testing::Values(
        LineCase{"書く [かく] /(v5k,vt) to write/(P)/", "書く", "かく", "to write",
                 "Godan verb with `ku' ending; transitive verb", true},
        // Sense numbers are no tags; tags repeat in the type text.
        LineCase{"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on (e.g. a salary)/to live "
                 "off/to subsist on/(P)/",
                 "食べる", "たべる",
                 "(1) to eat; (2) to live on (e.g. a salary); to live off; to subsist on",
                 "Ichidan verb; transitive verb; Ichidan verb; transitive verb", true},
        // A tag the table lacks stays in the text and has no description.
        LineCase{"高い [たかい] /(adj-i) (1) high; tall/(adj-i) (2) expensive/(P)/", "高い", "たかい",
                 "(adj-i) (1) high; tall; (adj-i) (2) expensive", "", true},
        // A list with an unknown item stays whole; its known items still describe.
        LineCase{"本 [ほん] /(n,xyz) book/", "本", "ほん", "(n,xyz) book", "noun (futsuumeishi)", false},
        // A blank after the comma makes an item that is no key.
        LineCase{"勉強 [べんきょう] /(n, vs) study/", "勉強", "べんきょう", "(n, vs) study",
                 "noun (futsuumeishi)", false},
        // Kana only: no reading; an empty gloss list; the file's header line.
        LineCase{"たべもの /(n) food/", "たべもの", "", "food", "noun (futsuumeishi)", false},
        LineCase{"４° [しど] /", "４°", "しど", "", "", false},
        LineCase{"　？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files/",
                 "　？？？", "", "EDICT, EDICT_SUB, EDICT2 Japanese-English Electronic Dictionary Files",
                 "", true},
        // Case matters in tags.
        LineCase{"為る [する] /(uK) to do/", "為る", "する", "to do",
                 "word usually written using kanji alone", false},
        LineCase{"する /(uk) to do/", "する", "", "to do", "word usually written using kana alone", false},
        // Leading and trailing "-" of the meanings go; inner ones stay.
        LineCase{"反 [はん] /anti-/", "反", "はん", "anti", "", false},
        LineCase{"自尊心 [じそんしん] /(n) self-esteem/", "自尊心", "じそんしん", "self-esteem",
                 "noun (futsuumeishi)", false},
        // A "(P)" inside a gloss goes with the blanks after it; its slashes
        // stay, and the line counts as common.
        LineCase{"語 [ご] /word (P) here/two/", "語", "ご", "word here; two", "", true},
        // Malformed lines: no blank, no slash, no closing bracket.
        LineCase{"ただのことば", "--", "", "", "", false},
        LineCase{"括弧 [かっこ /(n) bracket without close/", "括弧", "", "bracket without close",
                 "noun (futsuumeishi)", false},
        LineCase{")P", "--", "", "", "", false}));

TEST(EdictEntryTest, CommonMarkerNeedsItsP) {
    EXPECT_FALSE(CEdictEntry(")abc").IsCommon());   // last ")" at position 0
    EXPECT_TRUE(CEdictEntry("a /x/(P)/").IsCommon());
    EXPECT_FALSE(CEdictEntry("a /x/(P)/(n)/").IsCommon());
}

TEST(EdictEntryTest, ComposeAndRemoveTags) {
    CEdictEntry entry;
    EXPECT_EQ(entry.Compose("a", "", "m"), "a [] /m/");
    EXPECT_EQ(entry.GetEncoding(), CJString::kEuc);
    CEdictEntry gloss("(vt) to do (P) it-");
    EXPECT_EQ(std::string(gloss.RemoveTags()), "to do it");
    EXPECT_EQ(std::string(gloss), "to do it");
    // StripTags works on another text in place and answers with this entry's tag.
    CEdictEntry sjis(CJString("x", CJString::kSjis));
    CJString other("(n) word", CJString::kEuc);
    CJString result = sjis.StripTags(other);
    EXPECT_EQ(std::string(other), "word");
    EXPECT_EQ(result.GetEncoding(), CJString::kSjis);
}

TEST(EdictEntryTest, TagTable) {
    EXPECT_EQ(CEdictEntry::GetTagTable().size(), 68u);
    ASSERT_NE(CEdictEntry::FindTag("v5z"), nullptr);
    EXPECT_EQ(*CEdictEntry::FindTag("v5z"), "Godan verb - -zuru special class (alternative form of -jiru verbs)");
    EXPECT_EQ(*CEdictEntry::FindTag("iK"), "word containing irregular kanji usage");
    EXPECT_EQ(*CEdictEntry::FindTag("ik"), "word containing irregular kana usage");
    EXPECT_EQ(CEdictEntry::FindTag("P"), nullptr);
    EXPECT_EQ(CEdictEntry::FindTag("adj-i"), nullptr);
}

struct TermCase {
    const char* line;   // UTF-8
    const char* term;
    bool hit;
};
// Names the case by its input in test listings.
void PrintTo(const TermCase& c, std::ostream* os) { *os << (c.line ? c.line : "(none)"); }


class EdictTermTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(EdictTermTest, ContainsTerm) {
    const TermCase& c = GetParam();
    CEdictEntry entry(Euc(c.line));
    EXPECT_EQ(entry.ContainsTerm(Euc(c.term)), c.hit) << c.line << " / " << c.term;
    // The same test on Shift-JIS text (where the line can be written in it).
    std::string sjis = Utf8ToCodePage(c.line, 932);
    if (Utf8(Euc(c.line)) == c.line && CodePageToUtf8(sjis, 932) == c.line) {
        CEdictEntry s(CJString(sjis, CJString::kSjis));
        EXPECT_EQ(s.ContainsTerm(Utf8ToCodePage(c.term, 932)), c.hit) << "Shift-JIS: " << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terms, EdictTermTest,
    ::testing::Values(
        TermCase{"食べる [たべる] /(v1) to eat/", "食べる", true},
        TermCase{"食べる [たべる] /(v1) to eat/", "べる", true},
        TermCase{"食べる [たべる] /(v1) to eat/", "EAT", true},      // any case in the glosses
        TermCase{"Rice [ライス] /cooked/", "rice", false},          // exact before the first "/"
        TermCase{"Rice [ライス] /cooked/", "Rice", true},
        // A byte match that starts inside a character is no hit (阿 ends in
        // the byte that begins い in EUC-JP).
        TermCase{"阿 [あ] /see 阿あ/", "い", false},
        TermCase{"阿 [あ] /see あい/", "い", true},
        // A character after an odd number of single bytes still counts.
        TermCase{"Tシャツ [ティーシャツ] /(n) T-shirt/", "シャツ", true},
        TermCase{"ab [x] /y/", "b ", true},
        // Three-byte JIS X 0212 characters keep the walk in step.
        TermCase{"東海道 [とうかいどう] /Tōkaidō/", "kaid", true},
        TermCase{"x /ōあい/", "あい", true},
        TermCase{"ただのことば", "こと", true}));

TEST(EdictEntryTest, JisX0212CharactersAreOneCharacter) {
    std::string s = Euc("ōあ");   // 8F AB D7, A4 A2
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(CEdictEntry::CharLength(s.data(), s.size(), 0, CJString::kEuc), 3u);
    EXPECT_TRUE(CEdictEntry::IsCharStart(s.data(), s.size(), 3, CJString::kEuc));
    EXPECT_FALSE(CEdictEntry::IsCharStart(s.data(), s.size(), 2, CJString::kEuc));
    // A cut character at the end is read byte by byte, never past the end.
    EXPECT_EQ(CEdictEntry::CharLength(s.data(), 2, 0, CJString::kEuc), 1u);
}

}  // namespace
