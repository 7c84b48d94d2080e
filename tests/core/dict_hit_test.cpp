/*
 * Checks that CEdictHitBuilder, which turns one raw EDICT line into a hit, gives the same
 * headword, reading, meanings, type text and common flag as CEdictEntry's own operations do.
 * Expected builds those parts from the entry, Built from the builder, and Agrees compares the two
 * field by field. The lines come from a list of odd cases, from random joins of the bytes the
 * parsing rules look at, and from the installed dictionary when there is one; one test also pins
 * exact results. A last test checks CompareIndexKey on a term that is a prefix of the same bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dict/EdictEntry.h"
#include "dict/EdictHit.h"
#include "dict/IndexKey.h"
#include "model/Entry.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

// The hit as the line's own operations describe it, composed the plain way.
struct Parts {
    // attr1 is the headword, attr2 the reading, and attr3 the meanings joined with "; ".
    std::string attr1, attr2, attr3, typeText;
    bool common = false;
};

Parts Expected(const std::string& line, int encoding) {
    CEdictEntry entry(line);
    // A Shift-JIS line is taken as Shift-JIS text, converted to EUC-JP and parsed again, so the
    // expected parts are always EUC-JP bytes.
    if (encoding == CJString::kSjis) entry = CEdictEntry(CJString(entry, CJString::kSjis).ToEUC());
    Parts p;
    p.attr1 = entry.GetHeadword();
    std::string reading = entry.GetReading();
    // A kana-only line such as "たべもの /(n) food/" has an empty reading, so attr2 falls back to the
    // headword.
    p.attr2 = reading.empty() ? p.attr1 : reading;
    p.attr3 = entry.GetMeanings();
    p.common = entry.IsCommon();
    p.typeText = entry.GetTypeText();
    return p;
}

Parts Built(CEdictHitBuilder& builder, const std::string& line, int encoding) {
    // The raw bytes go in with their length, so a zero byte inside the line stays part of it.
    auto hit = builder.Build(line.data(), line.size(), encoding);
    return {hit->GetAttr1(), hit->GetAttr2(), hit->GetAttr3(), hit->GetTypeText(), hit->IsCommon()};
}

// Compares the builder with the plain composition; answers whether they agree.
bool Agrees(CEdictHitBuilder& builder, const std::string& line, int encoding = CJString::kEuc) {
    // Each field fails on its own line of output, and the result lets callers stop after a few bad
    // lines.
    Parts want = Expected(line, encoding), got = Built(builder, line, encoding);
    EXPECT_EQ(got.attr1, want.attr1) << line;
    EXPECT_EQ(got.attr2, want.attr2) << line;
    EXPECT_EQ(got.attr3, want.attr3) << line;
    EXPECT_EQ(got.typeText, want.typeText) << line;
    EXPECT_EQ(got.common, want.common) << line;
    return got.attr1 == want.attr1 && got.attr2 == want.attr2 && got.attr3 == want.attr3 &&
           got.typeText == want.typeText && got.common == want.common;
}

TEST(EdictHitTest, AgreesWithTheLineOperationsOnOddLines) {
    const std::string longGlosses = [] {
        std::string s = "長い [ながい] /";
        for (int i = 0; i < 12; ++i) s += "(n) gloss number " + std::to_string(i) + " (of a kind)/";
        return s + "(P)/";
    }();
    const std::vector<std::string> lines = {
        Euc("書く [かく] /(v5k,vt) to write/(P)/"),
        Euc("食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on (e.g. a salary)/(P)/"),
        "x [y] /(n,xyz) book/(n, vs) study/",
        "x [y] /gloss/(n)(P)/",          // the marker right after a removed group
        "x [y] /a/(n)(P)(n)(P)/b/",
        "x [y] /a//(n)(P)(P)/",          // two markers, each with its slash
        "x [y] /a) (n) b/",              // a close parenthesis before the open one
        "x [y] /(a (n) b) c/",           // the search pairs the first close
        "x [y] /(n/vs) c/d (e/",         // groups across field ends
        "x [y] /-anti-/--/",
        "x [y] /(n) -pre/post- (P)/",
        "x [y] /P)/(P/(P)/",
        "x [y] /trailing ---",
        "no slash at all (n) (P)",
        "noblank/(n) a/",
        "a/b [c] /(n) d/(vs) e/",        // a slash in the headword
        "x ]y[ /(n) d/",
        "x [y /(n) d/",
        "]x [y] /(n)/",
        std::string("x [y] /(\0n) z/(n)/", 17),   // a zero byte is no part of a tag
        "(P)",
        ")",
        "",
        longGlosses,
    };
    // One builder serves every line, so anything it keeps from one Build would show up as a
    // disagreement on a later line.
    CEdictHitBuilder builder;
    for (const std::string& line : lines) Agrees(builder, line);
    // Shift-JIS lines are converted first.
    Agrees(builder, CJString(Euc("書く [かく] /(v5k,vt) to write/(P)/"), CJString::kEuc).ToSJIS(), CJString::kSjis);
}

TEST(EdictHitTest, PinnedResults) {
    CEdictHitBuilder builder;
    // Both "(n)" groups are described and removed, both "(P)" markers go, and the emptied field
    // closes up, which leaves "a; b".
    Parts p = Built(builder, "x [y] /a/(n)(P)(n)(P)/b/", CJString::kEuc);
    EXPECT_EQ(p.attr3, "a; b");
    EXPECT_EQ(p.typeText, "noun (futsuumeishi); noun (futsuumeishi)");
    EXPECT_TRUE(p.common);
    // Fourteen bytes keep the zero byte; "(\0n)" matches no tag, so it stays in the meanings and
    // adds no type text.
    p = Built(builder, std::string("x [y] /(\0n) z/", 14), CJString::kEuc);
    EXPECT_EQ(p.attr3, std::string("(\0n) z", 6));
    EXPECT_EQ(p.typeText, "");
    EXPECT_EQ(CEdictEntry::FindTag(std::string("\0n", 2)), nullptr);
    EXPECT_EQ(CEdictHitBuilder::FindTag(std::string_view("\0n", 2)), nullptr);
    ASSERT_NE(CEdictHitBuilder::FindTag("adj-na"), nullptr);
    EXPECT_EQ(*CEdictHitBuilder::FindTag("adj-na"), *CEdictEntry::FindTag("adj-na"));
    // Tag lookup is case-sensitive.
    EXPECT_EQ(CEdictHitBuilder::FindTag("Adj-na"), nullptr);
}

TEST(EdictHitTest, AgreesOnRandomLines) {
    // Lines put together from the bytes the rules look at.
    const std::vector<std::string> pieces = {
        "(", ")", "/", "P", "n", "vs", ",", " ", "-", "[", "]", "x", "(P)", "/(P)/", "(n)", "(n,vs)",
        "(P", "P)", "uk", "\xA4\xA2", "\x8F\xB0\xB1", ";", "  ", "(1)", "v5k", std::string("\0n", 2),
        "abbr", "adj-na", "(uK,ok)"};
    CEdictHitBuilder builder;
    uint64_t x = 2024;
    auto next = [&] {
        // A fixed seed makes every run build the same lines, so a failure repeats.
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        return unsigned(x >> 33);
    };
    int failures = 0;
    // The loop stops after five failing lines to keep the output short.
    for (int k = 0; k < 40000 && failures < 5; ++k) {
        std::string line;
        // Odd k gives short lines of up to 12 pieces, even k longer ones of up to 60, and every
        // eighth line is read as Shift-JIS.
        int count = 1 + int(next() % (k % 2 ? 12 : 60));
        for (int j = 0; j < count; ++j) line += pieces[next() % pieces.size()];
        if (!Agrees(builder, line, k % 8 == 0 ? CJString::kSjis : CJString::kEuc)) ++failures;
    }
}

TEST(EdictHitTest, AgreesOnTheRealDictionary) {
    if (!HaveRealEdict()) GTEST_SKIP() << "no edict file installed";
    std::ifstream in(RealEdict(), std::ios::binary);
    CEdictHitBuilder builder;
    std::string line;
    int failures = 0, lines = 0;
    while (std::getline(in, line) && failures < 5) {
        ++lines;
        if (!Agrees(builder, line)) ++failures;
    }
    // Makes sure the file was really read and not given up after a few lines.
    EXPECT_GT(lines, 1000);
}

// The indexed search skips the key folding when a key is written exactly as
// the term in EUC-JP: the folded comparison must then find them equal too.
TEST(EdictHitTest, SameBytesCompareEqualUnderTheKeyOrder) {
    // These include EUC-JP lead bytes such as 0x8F, which starts a three-byte character, so a
    // prefix can end inside a character.
    const std::vector<std::string> bytes = {"a", "A", "\x8F", "\xA5", "\xA4", "\xB0", "\xA1", "\xFE", "\x8E", " "};
    uint64_t x = 7;
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        int count = 1 + int((x >> 40) % 8);
        for (int j = 0; j < count; ++j) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            text += bytes[(x >> 33) % bytes.size()];
        }
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // termLength runs from 1 to text.size(), so the term is a nonempty prefix, at most the
        // whole text.
        size_t termLength = 1 + (x >> 35) % text.size();
        std::string term = text.substr(0, termLength);
        // The comparison covers only the term's length; bytes that are equal must give 0 under the
        // folded key order.
        ASSERT_EQ(CompareIndexKey(term.data(), term.size(), text.data(), text.size(), term.size(), CJString::kEuc), 0)
            << k;
    }
}

}  // namespace
