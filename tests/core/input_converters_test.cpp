/*
 * Tests the kana and pinyin input converters through their shared singletons. The kana tests call
 * ReleaseKanaConverter first, so each starts from a fresh table with the switches off. The pinyin
 * tests check that GetPinyinConverter returns one object, then feed GBK (code page 936) text in
 * and compare results with UTF-8 literals by way of the U8 and Gb helpers.
 */
#include <gtest/gtest.h>

#include "input/KanaConverter.h"
#include "input/PinyinConverter.h"
#include "lang/CodePage.h"

namespace {

// U8 turns code-page bytes into UTF-8 for comparison with the literals; Gb encodes UTF-8 test
// input into code page 936.
std::string U8(const std::string& text, int codePage) { return CodePageToUtf8(text, codePage); }
std::string Gb(const std::string& utf8) { return Utf8ToCodePage(utf8, 936); }

TEST(KanaConverter, FindAndPrefix) {
    ReleaseKanaConverter();
    CKanaConverter* k = GetKanaConverter();
    // The table holds exactly 137 keys, so adding or removing a romaji key changes this count.
    EXPECT_EQ(k->Size(), 137u);
    struct Case { const char* key; const char* hiragana; const char* katakana; } found[] = {
        {"KA", "か", "カ"},    {"N ", "ん", "ン"},    {"NN", "ん", "ン"},   {"XTU", "っ", "ッ"},
        {"-", "ー", "ー"},     {",", "、", "、"},     {".", "。", "。"},    {" ", "\u3000", "\u3000"},
        {"JI", "じ", "ジ"},    {"DZI", "ぢ", "ヂ"},   {"KYA", "きゃ", "キャ"}, {"FA", "ふぁ", "ファ"},
        {"?", "？", "？"},     {"!", "！", "！"},     {"WO", "を", "ヲ"},   {"SHI", "し", "シ"},
    };
    for (const Case& c : found) {
        auto it = k->Find(c.key);
        ASSERT_NE(it, k->End()) << c.key;
        EXPECT_EQ(U8(it->second.first, 932), c.hiragana) << c.key;
        EXPECT_EQ(U8(it->second.second, 932), c.katakana) << c.key;
        EXPECT_EQ(it->second.first.GetEncoding(), CJString::kSjis);
        EXPECT_EQ(it->second.second.GetEncoding(), CJString::kSjis);
    }
    // Lookups are exact and case-sensitive: "ka" and a bare "N" are not keys, though "KA", "N "
    // and "NN" are.
    for (const char* key : {"ka", "N", "XA", "ZI", "DI", "JYA", "WI", "VU", "L", "1", ""})
        EXPECT_EQ(k->Find(key), k->End()) << key;

    // The answer is 1 when the text begins some key, which includes a whole key such as "SHI" and
    // the empty text; "SHIA" and "N  " run past every key, so they give 0.
    struct Prefix { const char* text; int answer; } prefixes[] = {
        {"SH", 1}, {"TS", 1}, {"DZ", 1}, {"KY", 1}, {"N", 1},  {"", 1}, {"SHI", 1}, {"X", 1},
        {"L", 0},  {"Q", 0},  {"V", 0},  {"1", 0},  {"XA", 0}, {"ka", 0}, {"SHIA", 0}, {"N  ", 0},
    };
    for (const Prefix& p : prefixes) EXPECT_EQ(k->IsKeyPrefix(p.text), p.answer) << p.text;
}

TEST(KanaConverter, Switches) {
    ReleaseKanaConverter();
    CKanaConverter* k = GetKanaConverter();
    EXPECT_EQ(GetKanaConverter(), k);
    k->SetHiraganaMode(1);
    k->EnableKanaEntry(1);
    // Releasing discards the switches set above, so the next converter reports hiragana mode and
    // kana entry both off.
    ReleaseKanaConverter();
    k = GetKanaConverter();
    EXPECT_EQ(k->IsHiraganaMode(), 0);
    EXPECT_EQ(k->IsKanaEntryEnabled(), 0);
    ReleaseKanaConverter();
}

TEST(PinyinConverter, Tables) {
    const CPinyinConverter* p = GetPinyinConverter();
    EXPECT_EQ(p, GetPinyinConverter());
    EXPECT_EQ(p->ToneTable().size(), 24u);
    EXPECT_EQ(p->DiaeresisTable().size(), 12u);
    for (const auto& [key, letter] : p->ToneTable()) {
        ASSERT_EQ(letter.text.size(), 2u) << key;
        // Every tone letter is one two-byte GB character whose first byte is 0xA8.
        EXPECT_EQ((unsigned char)letter.text[0], 0xA8) << key;  // rows A8A1..A8B8
    }
    EXPECT_EQ(U8(p->ToneTable().at("v4").text, 936), "ǜ");
    // code holds the letter's Unicode value: "a3" gives U+01CE, ǎ.
    EXPECT_EQ(p->ToneTable().at("a3").code, 0x01CE);
}

TEST(PinyinConverter, Conversions) {
    const CPinyinConverter* p = GetPinyinConverter();
    // The digit follows the syllable, and "u:" or a trailing ":" marks ü; 5 or no digit leaves it
    // unmarked, and uppercase stays as typed.
    struct Case { const char* typed; const char* display; } display[] = {
        {"hao3", "hǎo"}, {"ni3hao3", "nǐhǎo"}, {"lv4", "lǜ"}, {"lu:4", "lǜ"}, {"lu4:", "lǜ"},
        {"ma5", "ma"},   {"ma", "ma"},        {"HAO3", "HAO3"}, {"zhuang1", "zhuāng"}, {"er2", "ér"},
        {"", ""},
    };
    for (const Case& c : display) EXPECT_EQ(U8(p->ToDisplayForm(c.typed), 936), c.display) << c.typed;

    struct Typed { const char* in; const char* out; bool changed; } typed[] = {
        {"hao3", "hǎo", true}, {"ma5", "ma5", false}, {"zh3", "zh3", false}, {"lǔ:", "lǚ", true},
    };
    for (const Typed& t : typed) {
        // changed starts at the opposite of the expected value, so the check proves ConvertTyped
        // writes it either way.
        bool changed = !t.changed;
        EXPECT_EQ(U8(p->ConvertTyped(Gb(t.in).c_str(), &changed), 936), t.out) << t.in;
        EXPECT_EQ(changed, t.changed) << t.in;
    }

    struct Back { const char* display; const char* typed; } back[] = {
        {"hǎo", "hao3"}, {"lǚ", "lu:3"}, {"nǐhǎo", "ni3ha3o"}, {"ma", "ma"},
    };
    // Each digit goes right after its marked letter, not at the syllable's end, so "nǐhǎo" becomes
    // "ni3ha3o".
    for (const Back& b : back) EXPECT_EQ(p->ToTypedForm(Gb(b.display)), b.typed) << b.display;

    // Runs of spaces shrink to one and leading spaces go, while a trailing space stays.
    struct Text { const char* in; bool toDigits; const char* out; } texts[] = {
        {"ni3  hao3", false, "nǐ hǎo"}, {"   ", false, ""}, {"hao3 ", false, "hǎo "},
        {" ni3", false, "nǐ"},          {"nǐ hǎo", true, "ni3 hao3"},
    };
    for (const Text& t : texts) EXPECT_EQ(U8(p->ConvertText(Gb(t.in), t.toDigits), 936), t.out) << t.in;
}

// Keys match only at character boundaries: a double-byte character whose
// second byte is a letter stays whole.
TEST(PinyinConverter, DoubleByteTextStaysIntact) {
    const CPinyinConverter* p = GetPinyinConverter();
    const std::string hanA = "\xB0\x61";  // a GBK character, trail byte "a"
    ASSERT_EQ(U8(hanA, 936).size(), 3u);
    // Each text starts with a GBK character whose trail byte is a letter; no conversion may change
    // those two bytes.
    for (const std::string& text : std::vector<std::string>{hanA + "1", hanA + "1 hao3", std::string("\xB0\x75" ":1"), hanA + "5"}) {
        bool changed = false;
        std::string out = p->ConvertTyped(text.c_str(), &changed);
        EXPECT_EQ(out.substr(0, 2), text.substr(0, 2));
        EXPECT_EQ(p->ToDisplayForm(text).substr(0, 2), text.substr(0, 2));
    }
    // A null changed pointer is accepted.
    EXPECT_EQ(p->ConvertTyped((hanA + "1").c_str(), nullptr), hanA + "1");
    EXPECT_EQ(p->ToDisplayForm(hanA + "5"), hanA);  // the 5 goes, the character stays
    // A marked letter's bytes across two characters are no marked letter.
    const std::string a1 = p->ToneTable().at("a1").text;  // A8 A1
    // The bytes A8 A1 straddle the characters B0A8 and A1B0, so ToTypedForm must find no ǎ-style
    // letter here.
    std::string across = std::string("\xB0") + a1[0] + a1[1] + "\xB0";  // B0A8 A1B0
    EXPECT_EQ(p->ToTypedForm(across), across);
    // Boundaries are those of the text from its start: "A1 B0" is a character there.
    EXPECT_TRUE(ReplaceAtCharBoundaries936(across, std::string(1, a1[1]) + "\xB0", "x"));
    EXPECT_EQ(across, std::string("\xB0") + a1[0] + "x");
}

}  // namespace
