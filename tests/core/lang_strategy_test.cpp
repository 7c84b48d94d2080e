/*
 * Checks that the base language strategy gives a no, an empty or an unchanged answer to every
 * language question, how IsJapaneseFont judges a font by its charset, and two string helpers, each
 * driven by a table of inputs and expected results.
 */
#include "tests/core/lang_test_support.h"

#include "lang/LanguageStrategy.h"

namespace {
using namespace langtest;

TEST_F(LangToolsTest, BaseStrategyAnswersNothing) {
    CLanguageStrategy s;
    FontSpec ansi{"Arial", 140, 400, false, 0, 0};
    EXPECT_FALSE(s.IsKanjidicAvailable());
    EXPECT_FALSE(s.HasDictionary());
    EXPECT_FALSE(s.IsJapanese());
    EXPECT_FALSE(s.CanSearchDictionary("text", &ansi));
    EXPECT_FALSE(s.CanShowKanjiInfo("text", nullptr));
    EXPECT_FALSE(s.CanSelectKanji("text", nullptr));
    EXPECT_FALSE(s.CanAddToTextpad());
    EXPECT_FALSE(s.ContainsKana("text", nullptr));
    EXPECT_FALSE(s.ContainsKanji("\x93\xfa"));
    EXPECT_FALSE(s.UsesPinyin());
    EXPECT_EQ(s.ComposeEdictLine("X", "Y", "Z"), "");
    // The outputs are filled in first so the test can show that SplitEdictLine leaves them as they
    // were instead of clearing them.
    std::string h = "h", r = "r", m = "m";
    s.SplitEdictLine("X [Y] /Z/", h, r, m);
    EXPECT_EQ(h + r + m, "hrm");
    std::string out = "kept";
    s.ExtractWords(out, "text");
    EXPECT_EQ(out, "kept");
    // changed starts as true so the test proves ConvertTypedText writes false, rather than only
    // leaving the flag alone.
    bool changed = true;
    EXPECT_EQ(s.ConvertTypedText("ni3", &changed), "ni3");
    EXPECT_FALSE(changed);
    EXPECT_EQ(s.ConvertText("ni3", true), "ni3");
    EXPECT_EQ(s.GetDisplayFont(), GetLanguageTools()->GetGeneralFont());

    FontSpec sjis{"MS Gothic", 140, 400, false, 128, 0}, gb{"NSimSun", 140, 400, false, 134, 0};
    // With true, only the charset-128 font of those tried passes; with false, the charset-0 font
    // passes too, while charset 134 and a null font fail.
    EXPECT_TRUE(CLanguageStrategy::IsJapaneseFont(&sjis, true));
    EXPECT_TRUE(CLanguageStrategy::IsJapaneseFont(&ansi, false));
    EXPECT_FALSE(CLanguageStrategy::IsJapaneseFont(&ansi, true));
    EXPECT_FALSE(CLanguageStrategy::IsJapaneseFont(&gb, false));
    EXPECT_FALSE(CLanguageStrategy::IsJapaneseFont(nullptr, false));
}

// Each case lists the text, pattern, replacement, resulting text and return value. "aaaa" becomes
// "aa", not "a", and "a1b1" becomes "a11b11" and stops, so inserted text is not searched again; an
// empty pattern or an empty text returns false and changes nothing.
TEST_F(LangToolsTest, ReplaceAllInString) {
    struct Case { const char* text; const char* from; const char* to; const char* result; bool replaced; } cases[] = {
        {"aaaa", "aa", "a", "aa", true},
        {"abc", "x", "y", "abc", false},
        {"a1b1", "1", "11", "a11b11", true},
        {"", "a", "b", "", false},
        {"abc", "", "x", "abc", false},
        {"v3v3", "v3", "\xa8\xb9", "\xa8\xb9\xa8\xb9", true},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAllInString(text, c.from, c.to), c.replaced) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

// By the table, a tone digit moves back to just after an a, o or e that has more letters after it
// (hao3 to ha3o, zhang1 to zha1ng, er2 to e2r). Syllables ending in their vowel, tone 5, upper
// case and the other inputs stay as they are.
TEST_F(LangToolsTest, MoveToneDigitsToVowels) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"hao3", "ha3o"},   {"hou3", "ho3u"},     {"xiu1", "xiu1"},   {"zhang1", "zha1ng"}, {"er2", "e2r"},
        {"ni3hao3", "ni3ha3o"}, {"m2", "m2"},     {"12", "12"},       {"xiao3", "xia3o"},   {"gui4", "gui4"},
        {"liu2", "liu2"},   {"zh3", "zh3"},       {"u:3", "u:3"},     {"hao5", "hao5"},     {"a3", "a3"},
        {"", ""},           {"3", "3"},           {"a 3", "a 3"},     {"l\xfc" "3", "l\xfc" "3"},
        {"ni3hao3 zhong1guo2", "ni3ha3o zho1ngguo2"}, {"A3", "A3"},   {"shuang1", "shua1ng"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        MoveToneDigitsToVowels(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

}  // namespace
