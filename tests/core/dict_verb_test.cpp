/*
 * Checks the verb analyzer singleton: the dictionary-form candidates it appends for an inflected
 * Shift-JIS word, its rule table keyed by word endings, and the static Holds tests that decide
 * whether a rule applies at a byte position. Sjis and U8 convert between readable literals and
 * code page 932, so cases are written as plain Japanese text.
 */
#include <gtest/gtest.h>

#include "dict/VerbAnalyzer.h"
#include "lang/CodePage.h"

namespace {

std::string Sjis(const std::u16string& text) { return ConvertFromWide(text, 932); }
std::string U8(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

// Runs Analyze, checks that the first element of every pair is the word itself, and returns the
// candidates as UTF-8 in the order the analyzer appended them.
std::vector<std::string> Candidates(const std::u16string& word) {
    std::vector<std::pair<std::string, std::string>> pairs;
    CVerbAnalyzer::Instance()->Analyze(Sjis(word), pairs);
    std::vector<std::string> out;
    for (const auto& [w, candidate] : pairs) {
        EXPECT_EQ(w, Sjis(word));
        out.push_back(U8(candidate));
    }
    return out;
}

TEST(VerbAnalyzer, Examples) {
    // Kanji-only and empty words give no candidates; the trailing comments name the rules that
    // produce each result.
    struct Case { std::u16string word; std::vector<std::string> candidates; } cases[] = {
        {u"書きます", {"書く", "書きる", "書きます"}},
        {u"高かった", {"高い", "高かく", "高かる", "高かう", "高かつ", "高かっる"}},
        {u"食べない", {"食ぶ", "食べる", "食べない"}},
        {u"読んだ", {"読む", "読ぶ", "読ぬ"}},
        {u"見られる", {"見る", "見られる"}},
        {u"書かれます", {"書く", "書かる", "書かれる", "書かれます"}},
        {u"書く", {"書く", "書い"}},
        {u"日", {}},
        {u"日本", {}},
        {u"", {}},
        {u"泳いで", {"泳い", "泳ぐ"}},               // rules 1 and 55 (い before で)
        {u"書こう", {"書く", "書こう"}},              // rule 59, then う cut
        // べ is followed by よ (no rule of べ holds), よ by う (rule 77), and
        // the last う cuts (rule 10).
        {u"食べよう", {"食べる", "食べよう"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Candidates(c.word), c.candidates) << U8(Sjis(c.word));

    // Pairs are appended: out is not cleared.
    std::vector<std::pair<std::string, std::string>> pairs = {{"x", "y"}};
    CVerbAnalyzer::Instance()->Analyze(Sjis(u"書く"), pairs);
    // Starts with one pair, and 書く adds 書く and 書い, giving 3.
    EXPECT_EQ(pairs.size(), 3u);
    // An odd byte count (a single-byte character inside) never reads past the end.
    pairs.clear();
    // These two calls have no expectations, so passing means neither call crashed on a 5-byte word
    // or on a trailing lone byte.
    CVerbAnalyzer::Instance()->Analyze(Sjis(u"書") + "a" + Sjis(u"く"), pairs);
    CVerbAnalyzer::Instance()->Analyze(Sjis(u"書く") + "\x82", pairs);
}

TEST(VerbAnalyzer, Table) {
    const CVerbAnalyzer& a = *CVerbAnalyzer::Instance();
    EXPECT_EQ(a.RuleCount(), 84u);
    // The key い holds rules 1, 19, 28, 49 and 55 in this order.
    const auto* i = a.RulesOf(Sjis(u"い"));
    ASSERT_NE(i, nullptr);
    using T = CVerbAnalyzer::Test;
    std::vector<std::pair<std::string, T>> got;
    for (const auto& r : *i) got.push_back({U8(r.ending), r.test});
    EXPECT_EQ(got, (std::vector<std::pair<std::string, T>>{{"い", T::Always},
                                                             {"う", T::FollowsMasu},
                                                             {"う", T::FollowsStemSuffix},
                                                             {"く", T::FollowsTaTe},
                                                             {"ぐ", T::FollowsDaDe}}));
    // A key that is not a kana ending, holding five rules.
    const auto* type2 = a.RulesOf("Type-2");
    ASSERT_NE(type2, nullptr);
    EXPECT_EQ(type2->size(), 5u);
    EXPECT_NE(a.RulesOf(Sjis(u"しい")), nullptr);  // in the table, though never looked up
    EXPECT_EQ(a.RulesOf(Sjis(u"日")), nullptr);
}

TEST(VerbAnalyzer, Tests) {
    using T = CVerbAnalyzer::Test;
    // pos is a byte offset into the Shift-JIS text: in 書ません, pos 2 is just after 書. Always holds
    // even at pos 4, past the end of the two-byte あ, while FollowsU at pos 2 of う is at the end
    // and fails.
    struct Case { T test; std::u16string text; size_t pos; bool holds; } cases[] = {
        {T::Always, u"", 0, true},
        {T::Always, u"あ", 4, true},
        {T::FollowsMasu, u"ました", 0, true},
        {T::FollowsMasu, u"まし", 0, false},
        {T::FollowsMasu, u"書ません", 2, true},
        {T::FollowsNai, u"なくても", 0, true},
        {T::FollowsNai, u"なく", 0, false},
        {T::FollowsStemSuffix, u"やすい", 0, true},
        {T::FollowsPassiveCausative, u"せない", 0, true},
        {T::FollowsPassiveCausative, u"れる", 0, false},
        {T::FollowsBaMasuNai, u"ば", 0, true},
        {T::FollowsBaMasuNai, u"ない", 0, true},
        {T::FollowsIchidanSuffix, u"させ", 0, true},
        {T::FollowsIchidanSuffix, u"さ", 0, false},
        {T::FollowsTta, u"った", 0, true},
        {T::FollowsTta, u"っ", 0, false},
        {T::FollowsDaDe, u"で", 0, true},
        {T::FollowsU, u"う", 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVerbAnalyzer::Holds(c.test, Sjis(c.text), c.pos), c.holds) << U8(Sjis(c.text)) << " " << int(c.test);
}

}  // namespace
