#include <gtest/gtest.h>

#include "hex_support.h"

#include <iconv.h>

#include <map>
#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "platform/Services.h"

namespace {

// Number of code points of a UTF-16 text, and whether it is exactly one
// character other than the replacement character.
bool IsOneRealCharacter(const std::u16string& w) {
    if (w.size() == 1) return w[0] != 0xFFFD && !(w[0] >= 0xD800 && w[0] <= 0xDFFF);
    return w.size() == 2 && w[0] >= 0xD800 && w[0] <= 0xDBFF && w[1] >= 0xDC00 && w[1] <= 0xDFFF;
}

}  // namespace

// Every byte of code page 1252 maps to one character and back, the five
// bytes without a glyph included.
TEST(CodePageConversion, Cp1252AllBytesRoundTrip) {
    ScopedProfile<> profile;
    const std::map<unsigned char, char16_t> specials = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x41, 0x0041},
    };
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    for (int cp : {1252, 0}) {  // code page 0 defaults to 1252
        const std::u16string wide = ConvertToWide(all, cp);
        ASSERT_EQ(wide.size(), all.size());
        for (auto [byte, unit] : specials) EXPECT_EQ(wide[byte - 1], unit) << std::hex << int(byte);
        EXPECT_EQ(wide.find(char16_t(0xFFFD)), std::u16string::npos);
        EXPECT_EQ(ConvertFromWide(wide, cp), all);
        EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, cp), cp), all);
    }
    // Characters 1252 lacks become one '?' each, a pair of surrogates included.
    EXPECT_EQ(ConvertFromWide(u"a\u65E5\U0001F600\u0100b", 1252), "a???b");
}

// The undefined bytes of the other single-byte pages are exactly those that
// Windows leaves undefined; they decode to U+FFFD, every other byte round-trips.
TEST(CodePageConversion, SingleBytePagesRoundTripAndReplaceUndefinedBytes) {
    const std::map<int, std::string> undefined = {
        {874, "\x81\x82\x83\x84\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
              "\xDB\xDC\xDD\xDE\xFC\xFD\xFE\xFF"},
        {1250, "\x81\x83\x88\x90\x98"},
        {1251, "\x98"},
        {1253, "\x81\x88\x8A\x8C\x8D\x8E\x8F\x90\x98\x9A\x9C\x9D\x9E\x9F\xAA\xD2\xFF"},
        {1254, "\x81\x8D\x8E\x8F\x90\x9D\x9E"},
        {1255, "\x81\x8A\x8C\x8D\x8E\x8F\x90\x9A\x9C\x9D\x9E\x9F\xCA\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xFB\xFC\xFF"},
        {1256, ""},
        {1257, "\x81\x83\x88\x8A\x8C\x90\x98\x9A\x9C\x9F\xA1\xA5"},
        {1258, "\x81\x8A\x8D\x8E\x8F\x90\x9A\x9D\x9E"},
    };
    for (const auto& [cp, bad] : undefined) {
        SCOPED_TRACE(cp);
        std::string found;
        for (int b = 1; b < 256; ++b) {
            const std::string one(1, char(b));
            const std::u16string w = ConvertToWide(one, cp);
            ASSERT_EQ(w.size(), 1u) << b;
            if (w[0] == 0xFFFD) {
                found += one;
                continue;
            }
            EXPECT_EQ(ConvertFromWide(w, cp), one) << b;
        }
        EXPECT_EQ(Hex(found), Hex(bad));
        if (!bad.empty()) {
            const std::string text = "A" + bad.substr(0, 1) + "B";
            EXPECT_EQ(ConvertToWide(text, cp), u"A\uFFFDB");
            EXPECT_EQ(ConvertFromWide(u"A\uFFFDB", cp), "A?B");
        }
    }
    // Code page 1258 keeps marks as separate characters, and writes a letter
    // it has no byte for as its base letter and a mark.
    EXPECT_EQ(ConvertToWide("a\xEC", 1258), u"a\u0301");
    EXPECT_EQ(Hex(ConvertFromWide(u"\u1EA5", 1258)), "E2 EC");
}

// Every one- and two-byte sequence of the double-byte pages that decodes to
// one character comes back as the same bytes, or, for a character with two
// codes, as its canonical code (which itself round-trips).
TEST(CodePageConversion, DoubleBytePagesRoundTripEveryCharacter) {
    struct Page { int cp; size_t minPairs; bool hasDuplicates; };
    for (const Page page : {Page{932, 7000, true}, Page{936, 21000, false}, Page{949, 17000, false},
                            Page{950, 13000, false}}) {
        SCOPED_TRACE(page.cp);
        size_t singles = 0, pairs = 0, duplicates = 0, failures = 0;
        std::string seq;
        auto check = [&](const std::string& bytes) {
            const std::u16string w = ConvertToWide(bytes, page.cp);
            if (!IsOneRealCharacter(w)) return false;
            const std::string back = ConvertFromWide(w, page.cp);
            if (back != bytes) {
                ++duplicates;
                const std::u16string again = ConvertToWide(back, page.cp);
                if (again != w || ConvertFromWide(again, page.cp) != back) {
                    if (++failures < 10) ADD_FAILURE() << Hex(bytes) << " -> " << Hex(w) << " -> " << Hex(back);
                }
            }
            return true;
        };
        for (int b1 = 1; b1 < 256; ++b1) {
            if (check(std::string(1, char(b1)))) {
                ++singles;
                continue;
            }
            for (int b2 = 1; b2 < 256; ++b2)
                if (check(std::string{char(b1), char(b2)})) ++pairs;
        }
        EXPECT_GE(singles, 127u);
        EXPECT_GE(pairs, page.minPairs);
        EXPECT_EQ(failures, 0u);
        if (page.hasDuplicates) {
            EXPECT_GT(duplicates, 300u);
        }
        RecordProperty("cp" + std::to_string(page.cp),
                       std::to_string(singles) + " single, " + std::to_string(pairs) + " double, " +
                           std::to_string(duplicates) + " duplicate");
    }
}

TEST(CodePageConversion, KnownCharactersOfTheDoubleBytePages) {
    struct Row { int cp; const char* bytes; const char16_t* text; } rows[] = {
        {932, "\x93\xFA\x96\x7B\x8C\xEA", u"日本語"},
        {932, "\x5C\x7E\x81\x60", u"\\~\uFF5E"},           // Windows-31J, not plain Shift-JIS
        {932, "\xB1\xDD", u"\uFF71\uFF9D"},                // single-byte katakana
        {932, "\x87\x40", u"\u2460"},                      // NEC row 13
        {936, "\xD6\xD0\xCE\xC4\x80", u"中文\u20AC"},
        {949, "\xC7\xD1\xB1\xB9\xBE\xEE\x81\x41", u"한국어\uAC02"},  // UHC extension
        {950, "\xA4\xA4\xA4\xE5", u"中文"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ConvertToWide(r.bytes, r.cp), r.text) << r.cp << " " << Hex(r.bytes);
        EXPECT_EQ(ConvertFromWide(r.text, r.cp), r.bytes) << r.cp;
    }
    // CP932 duplicates: the NEC-selected IBM row comes back as the IBM code.
    EXPECT_EQ(ConvertToWide("\xED\x40", 932), u"\u7E8A");
    EXPECT_EQ(Hex(ConvertFromWide(u"\u7E8A", 932)), "FA 5C");
}

// Bad input never throws and never stalls: one replacement per invalid sequence.
TEST(CodePageConversion, InvalidSequencesAreReplacedOncePerSequence) {
    struct Row { int cp; std::string bytes; std::u16string text; } rows[] = {
        {932, "\x81\x20" "A", u"\uFFFD A"},       // lead byte without a trail byte
        {932, "\x85\x40", u"\uFFFD"},              // a well-formed pair without a character
        {932, "A\x81", u"A\uFFFD"},                // lead byte at the end
        {932, "\x80\xA0\xFD\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {936, "\xFF" "a\x81", u"\uFFFDa\uFFFD"},
        {949, "\xFE\xFE" "b", u"\uFFFDb"},
        // glibc's converter reports A2 E8 only after consuming it; the byte after it must survive.
        {949, "\xB0\xA1\xA2\xE8" "A\xA2\xE8\xA2\xE8", u"\uAC00\uFFFDA\uFFFD\uFFFD"},
        {950, "\xA1\xFF" "c", u"\uFFFD\uFFFDc"},
        {65001, "\xC0\x80", u"\uFFFD\uFFFD"},                  // overlong
        {65001, "\xE0\x80", u"\uFFFD\uFFFD"},
        {65001, "\xE1\x80", u"\uFFFD"},                        // truncated: one maximal subpart
        {65001, "\xE1\x80" "a", u"\uFFFDa"},
        {65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {65001, "\xF0\x9F\x98", u"\uFFFD"},
        {65001, "\x80\xBF\xFE\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {65000, "Hi Mom -+Jjo--!", u"Hi Mom -\u263A-!"},
    };
    for (const auto& r : rows) EXPECT_EQ(Hex(ConvertToWide(r.bytes, r.cp)), Hex(r.text)) << r.cp << ": " << Hex(r.bytes);

    // Towards a code page: one '?' per character, lone surrogates included;
    // towards UTF-8 a lone surrogate becomes U+FFFD.
    EXPECT_EQ(ConvertFromWide(u"\U0001F600x\xD800y\xDC00", 932), "?x?y?");
    EXPECT_EQ(ConvertFromWide(u"\uAC00", 932), "?");
    EXPECT_EQ(Hex(ConvertFromWide(u"a\xD800", 65001)), "61 EF BF BD");
    // The text ends at its first NUL.
    EXPECT_EQ(ConvertToWide(std::string("ab\0cd", 5), 932), u"ab");
    EXPECT_EQ(ConvertFromWide(std::u16string(u"ab\0cd", 5), 1252), "ab");
}

TEST(CodePageConversion, UnknownCodePagesThrowOnlyWhereTheCallsDo) {
    ScopedProfile<> profile;
    for (int cp : {12345, -5, 1200, 99999}) {
        SCOPED_TRACE(cp);
        EXPECT_FALSE(IsCodePageAvailable(cp));
        try {
            ConvertToWide("a", cp);
            ADD_FAILURE() << "no exception";
        } catch (const CodePageError& e) {
            EXPECT_STREQ(e.what(), "UTF8 conversion failed");
        }
        try {
            CodePageToUtf8("a", cp);
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "conversion failed");
        }
        try {
            Utf8ToCodePage("a", cp);
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "UTF8 conversion failed");
        }
        EXPECT_EQ(ConvertFromWide(u"a", cp), "");
    }
    for (int cp : {0, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65000,
                   65001, 20932, 28605})
        EXPECT_TRUE(IsCodePageAvailable(cp)) << cp;
}

TEST(CodePageConversion, CodePageZeroFollowsTheAnsiSetting) {
    ScopedProfile<> profile;
    EXPECT_EQ(ResolveCodePage(0), 1252);
    EXPECT_EQ(ResolveCodePage(936), 936);
    profile->WriteInt("Options", "AnsiCodePage", 932);
    EXPECT_EQ(ConvertToWide("\x93\xFA", 0), u"日");
    EXPECT_EQ(ConvertFromWide(u"本", 0), "\x96\x7B");
    EXPECT_TRUE(IsDbcsLeadByte(0, 0x93));
    profile->WriteInt("Options", "AnsiCodePage", 0);  // 0 cannot name itself: 1252
    EXPECT_EQ(ConvertToWide("\x80", 0), u"\u20AC");
    EXPECT_FALSE(IsDbcsLeadByte(0, 0x93));
    profile->WriteInt("Options", "AnsiCodePage", 4242);
    EXPECT_THROW(ConvertToWide("a", 0), CodePageError);
}

TEST(CodePageConversion, Utf8ToAndFromCodePages) {
    const std::string utf8 = "日本語";
    const std::string sjis = Utf8ToCodePage(utf8, 932);
    EXPECT_EQ(Hex(sjis), "93 FA 96 7B 8C EA");
    EXPECT_EQ(CodePageToUtf8(sjis, 932), utf8);
    EXPECT_EQ(Utf8ToCodePage("", 932), "");
    EXPECT_EQ(CodePageToUtf8("", 932), "");
    EXPECT_EQ(Utf8ToCodePage(utf8, 65001), utf8);
    EXPECT_EQ(CodePageToUtf8(utf8, 65001), utf8);
    EXPECT_EQ(Utf8ToCodePage(std::string("ab\0c", 4), 1252), "ab");
    EXPECT_EQ(Utf8ToCodePage("caf\xC3\xA9 \xE2\x82\xAC", 1252), "caf\xE9 \x80");
    EXPECT_EQ(Utf8ToCodePage("\xD0\x96", 1252), "?");
    EXPECT_EQ(CodePageToUtf8("\x81", 932), "\xEF\xBF\xBD");
}

// Our UTF-8 codec agrees with iconv on every Unicode scalar value, and every
// one- and two-byte sequence decodes as the standard says.
TEST(CodePageConversion, Utf8AgreesWithIconvOnEveryCharacter) {
    std::u32string all;
    std::u16string wide;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        all += c;
        if (c < 0x10000) {
            wide += char16_t(c);
        } else {
            wide += char16_t(0xD800 + ((c - 0x10000) >> 10));
            wide += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    std::string expected(all.size() * 4, '\0');
    iconv_t cd = iconv_open("UTF-8", "UTF-32LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char* in = reinterpret_cast<char*>(all.data());
    size_t inLeft = all.size() * 4;
    char* out = expected.data();
    size_t outLeft = expected.size();
    ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), size_t(-1));
    iconv_close(cd);
    expected.resize(expected.size() - outLeft);

    const std::string utf8 = ConvertFromWide(wide, 65001);
    ASSERT_TRUE(utf8 == expected);
    ASSERT_TRUE(ConvertToWide(utf8, 65001) == wide);
    ASSERT_TRUE(Utf8ToUtf16(utf8) == wide);
    ASSERT_TRUE(Utf16ToUtf8(wide) == utf8);

    for (int b1 = 0x80; b1 < 256; ++b1) {
        EXPECT_EQ(ConvertToWide(std::string(1, char(b1)), 65001), u"\uFFFD");
        for (int b2 = 1; b2 < 256; ++b2) {
            const std::string pair{char(b1), char(b2)};
            const std::u16string w = ConvertToWide(pair, 65001);
            const bool valid = b1 >= 0xC2 && b1 <= 0xDF && b2 >= 0x80 && b2 <= 0xBF;
            if (valid) {
                ASSERT_EQ(w.size(), 1u);
                EXPECT_EQ(ConvertFromWide(w, 65001), pair);
            } else {
                // A lead byte whose continuation is wrong is one replacement;
                // the second byte is then read on its own.
                // A correct start of a three- or four-byte form is one
                // truncated sequence.
                int lo = 0x80, hi = 0xBF;
                if (b1 == 0xE0) lo = 0xA0;
                if (b1 == 0xED) hi = 0x9F;
                if (b1 == 0xF0) lo = 0x90;
                if (b1 == 0xF4) hi = 0x8F;
                const bool truncated = b1 >= 0xE0 && b1 <= 0xF4 && b2 >= lo && b2 <= hi;
                const std::u16string second = ConvertToWide(std::string(1, char(b2)), 65001);
                EXPECT_EQ(Hex(w), Hex(truncated ? std::u16string(u"\uFFFD") : u"\uFFFD" + second)) << Hex(pair);
            }
        }
    }
}

// A code page whose ASCII bytes are other characters (EBCDIC) is converted
// fully, not through the ASCII shortcut.
TEST(CodePageConversion, NonAsciiPagesSkipTheAsciiShortcut) {
    if (!IsCodePageAvailable(1047)) GTEST_SKIP() << "no EBCDIC 1047 here";
    EXPECT_EQ(Hex(ConvertFromWide(u"A", 1047)), "C1");
    EXPECT_EQ(ConvertToWide("\xC1", 1047), u"A");
    EXPECT_NE(ConvertToWide("A", 1047), u"A");
}

TEST(CodePageConversion, DbcsLeadBytes) {
    ScopedProfile<> profile;
    struct Row { int cp; unsigned char byte; bool lead; } rows[] = {
        {932, 0x81, true}, {932, 0x9F, true}, {932, 0xA0, false}, {932, 0xB1, false}, {932, 0xE0, true},
        {932, 0xFC, true}, {932, 0xFD, false}, {932, 0x41, false},
        {936, 0x81, true}, {936, 0xFE, true}, {936, 0x80, false}, {936, 0xFF, false},
        {949, 0xB0, true}, {950, 0xA4, true}, {950, 0x7F, false},
        {1252, 0x81, false}, {65001, 0xE3, false}, {0, 0x82, false},
    };
    for (const auto& r : rows) EXPECT_EQ(IsDbcsLeadByte(r.cp, r.byte), r.lead) << r.cp << " " << int(r.byte);
}

// A long text whose characters the code page lacks come at every distance
// from each other (a handful to hundreds of characters apart, a pair of
// surrogates among them) converts exactly as its characters one by one do:
// one '?' for each character the code page lacks, every other character
// itself.
TEST(CodePageConversion, LongTextsWithLackedCharactersConvertAsTheirCharacters) {
    const std::vector<std::string> held = {"a", "\t", "\r\n", "\xE3\x81\x82" /* あ */, "\xE6\x97\xA5" /* 日 */};
    const std::vector<std::string> lacked = {"\xF0\x90\x8D\x88" /* U+10348 */, "\xE2\x98\x83" /* U+2603 */};
    for (int codePage : {932, 936, 949, 950}) {
        SCOPED_TRACE(codePage);
        std::string text, expected;
        unsigned seed = 12345;
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int run = 0; run < 400; ++run) {
            // Runs of held characters from 0 to about 300, so that windows
            // of every size end anywhere within them.
            const unsigned length = run < 100 ? unsigned(run) : next(300);
            for (unsigned i = 0; i < length; ++i) {
                const std::string& c = held[next(unsigned(held.size()))];
                text += c;
                expected += Utf8ToCodePage(c, codePage);
            }
            text += lacked[next(unsigned(lacked.size()))];
            expected += "?";
        }
        ASSERT_EQ(Utf8ToCodePage(held[4], codePage).size(), 2u);
        EXPECT_TRUE(Utf8ToCodePage(text, codePage) == expected);
    }
}
