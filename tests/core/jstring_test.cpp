/*
 * Tests CJString, a byte string carrying an encoding tag, on Shift-JIS/EUC-JP conversion,
 * character positions, byte searches and substrings, encoding checks and character-class
 * predicates. Most tests walk a table of rows, each pairing input bytes and a tag with expected
 * results. The arithmetic conversion is checked against iconv over the whole JIS X 0208 grid, with
 * the local Iconv helper giving the reference bytes. Other tags (0, 7, 99) show what happens when
 * the text is neither Shift-JIS nor EUC.
 */
#include <gtest/gtest.h>

#include "hex_support.h"

#include <iconv.h>

#include <string>

#include "lang/JString.h"

namespace {

// Short names for the two tags the class treats specially; any other int is still accepted as a
// tag.
constexpr int SJ = CJString::kSjis;
constexpr int EU = CJString::kEuc;

// Converts with iconv; "" when iconv refuses the input.
std::string Iconv(const char* from, const char* to, const std::string& in) {
    // iconv_open takes the target first, so the helper's (from, to) order is swapped here.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    // Only one iconv call is made, so the buffer is sized well above the input: a 2-byte input
    // gets 12 bytes.
    std::string out(in.size() * 4 + 4, '\0');
    // iconv's input parameter is a non-const char**, hence the cast.
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    // iconv moves ip and op forward and lowers il and ol by the bytes used and written.
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // Invalid or incomplete input gives size_t(-1); the caller reads the resulting "" as "no
    // character here".
    if (r == size_t(-1)) return "";
    // ol is the unused space, so for a 2-byte result in a 12-byte buffer ol is 10 and the string
    // is cut to 2.
    out.resize(out.size() - ol);
    return out;
}

}  // namespace

TEST(JString, ConversionExamples) {
    struct Row { const char* sjis; const char* euc; } rows[] = {
        {"\x82\xA0\x8A\xBF", "\xA4\xA2\xB4\xC1"},   // a-hiragana, kanji "kan"
        {"\x83\x41", "\xA5\xA2"},                   // katakana a
        {"x\x90\x48y", "x\xBF\xA9y"},               // ASCII around a kanji whose trail byte is ASCII
        {"", ""},
    };
    for (const auto& r : rows) {
        // The source tag is 99, yet the bytes are converted, so ToEUC and ToSJIS go by the bytes;
        // the result carries the target tag.
        const CJString euc = CJString(r.sjis, 99).ToEUC();
        EXPECT_EQ(Hex(euc), Hex(r.euc));
        EXPECT_EQ(euc.GetEncoding(), EU);
        const CJString sjis = CJString(r.euc, 99).ToSJIS();
        EXPECT_EQ(Hex(sjis), Hex(r.sjis));
        EXPECT_EQ(sjis.GetEncoding(), SJ);
        // One object is reused as the out parameter of both Convert calls, each result matching
        // the To* form.
        CJString out(0);
        CJString(r.sjis, SJ).ConvertSjisToEuc(out);
        EXPECT_EQ(out, euc);
        CJString(r.euc, EU).ConvertEucToSjis(out);
        EXPECT_EQ(out, sjis);
    }
}

TEST(JString, BytesThatAreNoDoubleByteCharacterStay) {
    struct Row { const char* in; int tag; bool toEuc; const char* out; } rows[] = {
        {"\x41\xB1", SJ, true, "\x41\xB1"},           // ASCII and half-width katakana
        {"\xB1\xDF\xA1", SJ, true, "\xB1\xDF\xA1"},
        {"A\x82", SJ, true, "A\x82"},                  // lead byte at the end
        {"\x82\x20\x82\xA0", SJ, true, "\x82\x20\xA4\xA2"},  // bad trail byte: pair copied
        {"\xF0\x40", SJ, true, "\xF0\x40"},            // F0-FC lead no character here
        {"\xB1\xB2", EU, false, "\x89\x51"},           // two EUC bytes form a pair
        {"\xB1" "A", EU, false, "\xB1" "A"},
        {"A\xA4", EU, false, "A\xA4"},
    };
    for (const auto& r : rows) {
        const CJString s(r.in, r.tag);
        const CJString c = r.toEuc ? s.ToEUC() : s.ToSJIS();
        EXPECT_EQ(Hex(c), Hex(r.out)) << Hex(r.in);
    }
    // Whatever the bytes, the length is kept.
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; b += 7) {
            // The trailing 0xA4 leaves a possible lead byte cut off at the end, besides whatever
            // pair a and b form.
            const std::string s{char(a), char(b), char(0xA4)};
            // 255 values of a times 37 of b give 9435 strings; ASSERT stops at the first failure
            // rather than flooding the log.
            ASSERT_EQ(CJString(s, SJ).ToEUC().size(), 3u);
            ASSERT_EQ(CJString(s, EU).ToSJIS().size(), 3u);
        }
}

// The byte arithmetic agrees with iconv on every JIS X 0208 character.
TEST(JString, ArithmeticAgreesWithIconvOnJisX0208) {
    int compared = 0;
    // 94 rows by 94 cells, 8836 codes in all.
    for (int row = 0x21; row <= 0x7E; ++row)
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            const std::string euc{char(row | 0x80), char(cell | 0x80)};
            const std::string sjis = CJString(euc, EU).ToSJIS();
            // The round trip is checked on every cell, including those iconv rejects below.
            ASSERT_EQ(CJString(sjis, SJ).ToEUC(), euc) << Hex(euc);
            const std::string expected = Iconv("EUC-JP", "SHIFT_JIS", euc);
            if (expected.empty()) continue;  // no character at this cell
            ++compared;
            ASSERT_EQ(Hex(sjis), Hex(expected)) << Hex(euc);
        }
    // If iconv lacked EUC-JP, every cell would be skipped and the test would pass on nothing; this
    // floor prevents that.
    EXPECT_GT(compared, 6800);
}

TEST(JString, CharacterPositions) {
    const CJString t("\x61\xA4\xA2", EU);  // "a" then a hiragana
    // t is 3 bytes, 'a' then a pair at 1-2; at 3, its size, IsCharPosition holds but
    // IsCharBoundary does not, and -1, the trail byte at 2 and 4 fail both.
    struct Row { int pos; bool position; bool boundary; int length; } rows[] = {
        {-1, false, false, 1}, {0, true, true, 1}, {1, true, true, 2},
        {2, false, false, 1}, {3, true, false, 1}, {4, false, false, 1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(t.IsCharPosition(r.pos), r.position) << r.pos;
        EXPECT_EQ(t.IsCharBoundary(r.pos), r.boundary) << r.pos;
        EXPECT_EQ(t.CharLengthAt(r.pos), r.length) << r.pos;
    }
    // At 4 the lead is in the F0-FC range, so two bytes are taken but no Shift-JIS double byte is
    // reported; the final lone lead at 6 and the end at 7 each count as one byte.
    const CJString s("\x82\xA0\xE0\x40\xF0\x40\x81", SJ);
    struct Sj { int pos; int length; bool sjisDouble; } sj[] = {
        {0, 2, true}, {2, 2, true}, {4, 2, false}, {6, 1, false}, {7, 1, false},
    };
    for (const auto& r : sj) {
        EXPECT_EQ(s.CharLengthAt(r.pos), r.length) << r.pos;
        EXPECT_EQ(s.IsSjisDoubleByteAt(r.pos), r.sjisDouble) << r.pos;
    }
    // 0x80 does not start a pair.
    EXPECT_EQ(CJString("\x80\x40", SJ).CharLengthAt(0), 1);
    // 0xA1 is taken as a single byte, so the 0xFF after it is not read as a trail.
    EXPECT_EQ(CJString("\xA1\xFF", SJ).CharLengthAt(0), 1);
}

TEST(JString, Searching) {
    // Five bytes: 'a', 'b', one pair at 2-3, then 'b' at 4.
    const CJString t("ab\xA4\xA2" "b", EU);
    EXPECT_EQ(t.FindFirst("b"), 1);
    EXPECT_EQ(t.Find("b", 2), 4);
    // An empty pattern matches at the end; a start past the size gives -1.
    EXPECT_EQ(t.Find("", 5), 5);        // the empty rest
    EXPECT_EQ(t.Find("b", 5), -1);
    EXPECT_EQ(t.Find("b", 6), -1);
    EXPECT_EQ(t.FindFirst("zz"), -1);
    // The byte search finds the trail byte at 3; FindChar does not respect characters.
    EXPECT_EQ(t.FindCharFirst(0xA2), 3);
    EXPECT_EQ(t.FindChar('b', 2), 4);
    EXPECT_EQ(t.FindChar('b', 5), -1);
    EXPECT_EQ(t.FindChar('z', 0), -1);
    EXPECT_TRUE(t.ContainsAtCharBoundary("\xA4\xA2"));
    // The bytes occur at 1, which is a trail byte, so they do not count.
    EXPECT_FALSE(CJString("\xA4\xA2\xA4\xA2", EU).ContainsAtCharBoundary("\xA2\xA4"));
    EXPECT_FALSE(t.ContainsAtCharBoundary("q"));
    EXPECT_TRUE(t.ContainsText("b"));

    // Right, Left and Mid count bytes, so Right(2) splits the pair; lengths past the end are
    // clamped and negative ones give "".
    EXPECT_EQ(t.Right(2), "\xA2" "b");
    EXPECT_EQ(t.Right(99), t);
    EXPECT_EQ(t.Right(-1), "");
    EXPECT_EQ(t.Right(2).GetEncoding(), EU);
    EXPECT_EQ(t.Left(2), "ab");
    EXPECT_EQ(t.Mid(2, 2), "\xA4\xA2");
    EXPECT_EQ(t.Mid(4, 9), "b");
    EXPECT_EQ(t.Mid(9, 1), "");
    EXPECT_EQ(t.Mid(1, -1), "");
    EXPECT_EQ(CJString("\xB4\xC1\xA4\xA2", EU).FirstChar(), "\xB4\xC1");
}

TEST(JString, EncodingChecks) {
    struct Row { const char* text; int tag; bool expected; } rows[] = {
        {"", SJ, true}, {"", EU, true}, {"", 0, true},
        {"\xA4\xA2\xB4\xC1", SJ, false},         // EUC text tagged Shift-JIS
        {"\xA4\xA2\xB4\xC1", EU, true},
        {"\x82\xA0", EU, false},                 // Shift-JIS text tagged EUC
        {"\x82\xA0", SJ, true},
        {"\x88\xA4", SJ, true},                  // a Shift-JIS pair whose trail is an EUC byte
        {"plain", SJ, true}, {"plain", EU, true},
        {"\xA4\xA2", 7, true},                   // other tags: no opinion
    };
    for (const auto& r : rows) {
        // The static check and the member check must agree on every row.
        EXPECT_EQ(CJString::IsOfEncoding(r.text, r.tag), r.expected) << Hex(r.text) << " tag " << r.tag;
        EXPECT_EQ(CJString(r.text, r.tag).MatchesEncoding(), r.expected);
    }
    EXPECT_TRUE(HasEucLeadByte("ab\xA4\xA2"));
    EXPECT_FALSE(HasEucLeadByte("A\xA4\xA2"));  // 41 & A4 has no bit in common: the scan ends
    EXPECT_TRUE(HasSjisLeadByte("b\x82\xA0"));  // an alphanumeric byte advances by one
    // A lead byte with no trail byte is not counted.
    EXPECT_FALSE(HasSjisLeadByte("\x82"));
    EXPECT_FALSE(HasSjisLeadByte(nullptr));
}

// Character classes of EUC-JP text (tag 3).
TEST(JString, CharacterClassesOfEucText) {
    struct Row {
        const char* text; const char* what;
        bool kanji, run, kana, katakana, allHiragana, endsI, verb, okurigana;
    } rows[] = {
        {"", "empty", false, false, false, false, true, false, false, false},
        {"\xA4", "one byte", false, false, false, false, true, false, false, false},
        {"\xB4\xC1\xBB\xFA\xB8\xEC\xA4\xA2", "3 kanji + a", true, true, true, false, false, false, false, true},
        {"\xB4\xC1\xBB\xFA\xA4\xA2\xB8\xEC", "2 kanji, a, kanji", true, false, true, false, false, false, false, false},
        {"\xBD\xF1\xA4\xAF", "kaku", true, false, true, false, false, false, true, true},
        {"\xBF\xA9\xA4\xD9\xA4\xEB", "taberu", true, false, true, false, false, false, true, true},
        {"\xB4\xC1", "kanji alone", true, false, false, false, false, false, false, false},
        {"\xB4\xC1\xA5\xA2", "kanji + katakana", true, false, true, true, false, false, false, false},
        {"\xA4\xA2\xA4\xA4", "ai", false, false, true, false, true, true, false, false},
        {"\xA4\xA6", "u", false, false, true, false, true, false, true, false},
        {"\xA4\xA5", "small u", false, false, true, false, true, false, false, false},
        {"abc", "ascii", false, false, false, false, false, false, false, false},
        {"\x31\x40\xA4\xA2", "scan ends at 31 40", false, false, false, false, true, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const CJString s(r.text, EU);
        EXPECT_EQ(s.ContainsKanjiEuc(), r.kanji);
        EXPECT_EQ(s.HasKanjiRunEuc(), r.run);
        EXPECT_EQ(s.ContainsKanaEuc(), r.kana);
        // ContainsKanaChar gives the same answers as ContainsKanaEuc on EUC-tagged text.
        EXPECT_EQ(s.ContainsKanaChar(), r.kana);
        EXPECT_EQ(s.ContainsKatakanaEuc(), r.katakana);
        EXPECT_EQ(s.IsAllHiragana(), r.allHiragana);
        EXPECT_EQ(s.EndsWithI(), r.endsI);
        EXPECT_EQ(s.HasVerbEnding(), r.verb);
        EXPECT_EQ(s.IsKanjiWithOkurigana(), r.okurigana);
    }
    // Every ending of the verb table, and nothing else in row 4.
    const unsigned char endings[] = {0xA6, 0xAF, 0xB0, 0xB9, 0xC4, 0xC5, 0xD5, 0xD6, 0xE0, 0xEB};
    // Each cell of row 4 is put after one kanji; only the ten listed cells count as a verb ending.
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
        const bool listed = std::find(std::begin(endings), std::end(endings), cell) != std::end(endings);
        EXPECT_EQ(CJString(std::string{'\xB4', '\xC1', '\xA4', char(cell)}, EU).HasVerbEnding(), listed) << cell;
    }
    // The string holds a NUL followed by 'x' after the kana.
    EXPECT_FALSE(CJString(std::string("\xA4\xA6\0x", 4), EU).EndsWithI());
    EXPECT_TRUE(CJString(std::string("\xA4\xA6\0x", 4), EU).HasVerbEnding());  // up to the NUL
}

// The same questions on Shift-JIS text and on the 7-bit JIS reading of other tags.
TEST(JString, CharacterClassesOfShiftJisAndJisText) {
    const CJString sjis("\x8A\xBF\x8E\x9A\x8C\xEA\x82\xA0", SJ);  // 3 kanji + a
    EXPECT_TRUE(sjis.ContainsKanji());
    EXPECT_TRUE(sjis.HasKanjiRun());
    EXPECT_TRUE(sjis.ContainsKana());
    EXPECT_FALSE(sjis.ContainsKatakana());
    EXPECT_TRUE(sjis.IsKanjiAt(0));
    EXPECT_TRUE(sjis.IsKanjiAtAnyEncoding(4));
    EXPECT_FALSE(sjis.IsKanjiAt(6));
    EXPECT_FALSE(sjis.IsKanjiAt(7));
    EXPECT_FALSE(sjis.ContainsKanjiEuc());  // the Euc forms read the bytes as they are

    // Only a katakana pair after ASCII, so no kanji is found.
    const CJString kata("x\x83\x41", SJ);
    EXPECT_FALSE(kata.ContainsKanji());
    EXPECT_TRUE(CJString("\x83\x41", SJ).ContainsKatakana());
    EXPECT_FALSE(CJString("\xB1" "A", SJ).ContainsKana());  // half-width katakana is no kana row

    // Any tag but 3 reads JIS rows: kanji 30-74, hiragana 24, katakana 25.
    const CJString jis("\x34\x22\x24\x22", 0);
    // Bytes 34 22 fall in a JIS kanji row; 24 22 at 2 is hiragana.
    EXPECT_TRUE(jis.IsEucKanjiAt(0));
    EXPECT_FALSE(jis.IsEucKanjiAt(2));
    EXPECT_TRUE(jis.ContainsKanaChar());
    EXPECT_TRUE(jis.IsKanjiWithOkurigana());
    EXPECT_TRUE(CJString("\x25\x22", 0).ContainsKatakanaEuc());
    EXPECT_TRUE(CJString("\x24\x22\x24\x24", 0).IsAllHiragana());
    // Under tag 0, bytes with the high bit set are read as no JIS row.
    EXPECT_FALSE(CJString("\xB4\xC1", 0).IsEucKanjiAt(0));
    // A lone lead byte with no trail is not a kanji.
    EXPECT_FALSE(CJString("\xB4", EU).IsEucKanjiAt(0));
}
