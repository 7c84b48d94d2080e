/*
 * Exercises the Chinese and Japanese dictionary strategies through their public calls: which texts
 * and fonts allow a dictionary search or kanji info, pinyin tone conversion, EDICT line composing
 * and splitting, word-key extraction and kanjidic meanings. QueryRecorder is installed as the tool
 * window manager service, so each call a strategy forwards can be checked as a string in its calls
 * list, in order. Lines splits the CR LF output of ExtractWords so that expected keys can be
 * compared element by element.
 */
#include "tests/core/lang_test_support.h"

#include "dict/FarEastLanguageStrategy.h"
#include "dict/FarEastLanguageTools.h"
#include "dict/JapaneseLanguageStrategy.h"
#include "dict/KanjidicDictionary.h"
#include "lang/JString.h"
#include "tests/core/dict_support.h"

#include <algorithm>

namespace {
using namespace langtest;

// Splits CR LF lines.
std::vector<std::string> Lines(const std::string& text) {
    // A text without CR LF gives one line, and an empty text gives none; a final CR LF adds no
    // empty last line, because the loop ends once start reaches the size. Example: "x\r\nab" gives
    // {"x", "ab"} and "x\r\n" gives {"x"}. A lone LF does not split.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both bytes of the separator.
        start = end + 2;
    }
    return lines;
}

// Records each forwarded call as text: ShowListCreator("abc", true) becomes "query abc analyze",
// and with false the suffix is left off.
class QueryRecorder : public CToolWindowManager {
public:
    std::vector<std::string> calls;
    void ShowListCreator(const std::string& text, bool analyze) override {
        calls.push_back("query " + text + (analyze ? " analyze" : ""));
    }
    void ShowKanjiSelection(const std::string& text) override { calls.push_back("select " + text); }
    void ShowKanjiInfo(const std::string& text, int index) override {
        calls.push_back("info " + text + " " + std::to_string(index));
    }
    void ClearKanjiInfo() override { calls.push_back("clear"); }
};

TEST_F(LangToolsTest, FarEastStrategy) {
    auto manager = std::make_shared<QueryRecorder>();
    // Installed before the strategies forward anything, so their calls reach the recorder.
    InstallService<CToolWindowManager>(manager);
    // The constructor flag turns pinyin on, as UsesPinyin below shows.
    CFarEastLanguageStrategy big5(false), gb(true);
    FontSpec japanese{"MS Gothic", 140, 400, false, 128, 0};

    EXPECT_TRUE(big5.HasDictionary());
    // Text in a font of its own character set (or ANSI, or no font given);
    // a Japanese cell's bytes are no Chinese text.
    const FontSpec big5Font{"MingLiU", 140, 400, false, 136, 0}, gbFont{"NSimSun", 140, 400, false, 134, 0},
        ansi{"Arial", 140, 400, false, 0, 0};
    // Each strategy takes only a font with its own character set field, a field of 0, or no font;
    // the Japanese spec is refused by both.
    EXPECT_FALSE(big5.CanSearchDictionary("x", &japanese));
    EXPECT_FALSE(gb.CanSearchDictionary("x", &japanese));
    EXPECT_FALSE(big5.CanSearchDictionary("x", &gbFont));
    EXPECT_FALSE(gb.CanSearchDictionary("x", &big5Font));
    EXPECT_TRUE(big5.CanSearchDictionary("x", &big5Font));
    EXPECT_TRUE(gb.CanSearchDictionary("x", &gbFont));
    EXPECT_TRUE(big5.CanSearchDictionary("x", &ansi));
    EXPECT_TRUE(gb.CanSearchDictionary("x", nullptr));
    // Empty text is refused whatever the font.
    EXPECT_FALSE(big5.CanSearchDictionary("", &big5Font));
    EXPECT_FALSE(big5.CanSearchDictionary("", nullptr));
    EXPECT_FALSE(big5.CanShowKanjiInfo("x", nullptr));
    EXPECT_FALSE(big5.UsesPinyin());
    EXPECT_TRUE(gb.UsesPinyin());
    // changed starts true, so the check below shows that ConvertTypedText clears it when nothing
    // converts.
    bool changed = true;
    EXPECT_EQ(big5.ConvertTypedText("hao3", &changed), "hao3");
    EXPECT_FALSE(changed);
    EXPECT_EQ(big5.ConvertText("hao3 ma", false), "hao3 ma");
    EXPECT_EQ(gb.GetDisplayFont(), GetLanguageTools()->GetGeneralFont());
    // With pinyin, typed tones become marks in code page 936 and back.
    changed = false;
    EXPECT_EQ(gb.ConvertTypedText("hao3", &changed), Cp(u"h\u01CEo", 936));
    EXPECT_TRUE(changed);
    // The two spaces between the syllables come out as one; passing true turns the marks back into
    // tone digits.
    EXPECT_EQ(gb.ConvertText("ni3  hao3", false), Cp(u"n\u01D0 h\u01CEo", 936));
    EXPECT_EQ(gb.ConvertText(Cp(u"n\u01D0 h\u01CEo", 936), true), "ni3 hao3");

    // QueryDictionary forwards to ShowListCreator and passes its analyze flag through.
    big5.QueryDictionary("abc", true);
    gb.QueryDictionary("def", false);
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"query abc analyze", "query def"}));

    EXPECT_EQ(big5.ComposeEdictLine("X", "Y", "Z"), "X [Y] /Z/");
    std::string h, r, m;
    // Splitting drops the "(n) " tag, and the slash-separated senses are joined with "; ".
    big5.SplitEdictLine("\xa4\xa2 [\xa4\xa4] /(n) first/second/", h, r, m);
    EXPECT_EQ(h, "\xa4\xa2");
    EXPECT_EQ(r, "\xa4\xa4");
    EXPECT_EQ(m, "first; second");
}

TEST_F(LangToolsTest, FarEastWordKeys) {
    CFarEastLanguageStrategy s(false);
    const std::string a = "\xb0\xa1", b = "\xb0\xa2", c = "\xb0\xa3";
    std::string out = "x\r\n";
    // ExtractWords appends: the "x" line already in out stays first, then comes the whole text,
    // then every substring starting at each character (a, ab, abc, b, bc, c).
    s.ExtractWords(out, a + b + c);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"x", a + b + c, a, a + b, a + b + c, b, b + c, c}));

    out.clear();
    // Text with no double-byte character gives only the whole-text line.
    s.ExtractWords(out, "abc12");
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"abc12"}));

    // A letter before a character starts no key; five characters give keys of at most four.
    const std::string d = "\xb0\xa4", e = "\xb0\xa5";
    out.clear();
    s.ExtractWords(out, "a" + a + b + c + d + e);
    auto lines = Lines(out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], a);
    EXPECT_EQ(lines[4], a + b + c + d);
    // The whole-text line, then 4 keys from each of the first two characters (capped at four),
    // then 3, 2 and 1: 15 lines.
    EXPECT_EQ(lines.size(), 1u + 4 + 4 + 3 + 2 + 1);
}

// Each expected list starts with the input itself; the other lines are keys, including the verb
// analyzer's candidates (書きます gives 書く, 書きる, 書きます). Duplicates are kept, and a trailing 。 is not
// part of any key.
TEST_F(LangToolsTest, JapaneseStrategyWordList) {
    struct Case { std::u16string text; std::vector<std::u16string> lines; } cases[] = {
        {u"日本語", {u"日本語", u"日本", u"本語"}},
        {u"私は日本語", {u"私は日本語", u"私は", u"私は日", u"私は日本", u"日本", u"本語"}},
        {u"食べる", {u"食べる", u"食べ", u"食べる"}},
        {u"本を読む", {u"本を読む", u"本を", u"本を読", u"読む", u"読む"}},
        {u"取り扱い", {u"取り扱い", u"取り", u"取り扱", u"扱い", u"扱い"}},
        {u"コンピューター", {u"コンピューター", u"コンピューター"}},
        {u"アイ", {u"アイ"}},
        {u"日本。", {u"日本。", u"日本"}},
        {u"新しいコンピューターを買った",
         {u"新しいコンピューターを買った", u"新し", u"新しい", u"新し", u"新しい", u"コンピューター", u"買っ",
          u"買く", u"買る", u"買う", u"買つ", u"買っる"}},
        {u"書きます。", {u"書きます。", u"書き", u"書きま", u"書きます", u"書く", u"書きる", u"書きます"}},
        {u"ABC", {u"ABC"}},
    };
    CJapaneseLanguageStrategy s;
    for (const Case& c : cases) {
        std::string out;
        s.ExtractWords(out, Sjis(c.text));
        std::vector<std::string> expected;
        for (const auto& line : c.lines) expected.push_back(Sjis(line));
        // The failing case is printed as UTF-8.
        EXPECT_EQ(Lines(out), expected) << Cp(c.text, 65001);
    }
}

// A kanji word grows to at most kMaxCandidateChars characters, so a long run
// of kanji gives a number of terms linear in its length.
TEST_F(LangToolsTest, JapaneseStrategyBoundsKanjiWords) {
    CJapaneseLanguageStrategy s;
    const int cap = CJapaneseLanguageStrategy::kMaxCandidateChars;
    ASSERT_GT(cap, 33);  // the longest headword of Debian's edict file has 33 characters
    // Level-1 kanji (JIS rows 16 to 40 are full), as Shift-JIS.
    auto kanji = [](int i) {
        // Builds a two-byte EUC code whose lead byte cycles through 25 rows and whose trail byte
        // cycles through 94 cells: i = 0 gives B0 A1 and i = 94 gives B1 A1.
        std::string euc = {char(0xB0 + (i / 94) % 25), char(0xA1 + i % 94)};
        return CJString(euc, CJString::kEuc).ToSJIS();
    };
    std::string text;
    // Three times the cap, so every start position can reach the full cap.
    for (int i = 0; i < 3 * cap; ++i) text += kanji(i);
    std::string out;
    s.ExtractWords(out, text);
    std::vector<std::string> lines = Lines(out);
    size_t longest = 0;
    // Skips lines[0], the echoed input.
    for (size_t i = 1; i < lines.size(); ++i) longest = std::max(longest, lines[i].size());
    // Kanji are two bytes each in Shift-JIS, so the longest key of cap kanji is 2 * cap bytes.
    EXPECT_EQ(longest, size_t(2 * cap));
    EXPECT_EQ(lines[1], text.substr(0, 4));
    EXPECT_EQ(lines[cap - 1], text.substr(0, size_t(2 * cap)));
    EXPECT_EQ(lines[cap], text.substr(2, 4));  // the next kanji's words
    // Every kanji but the last two starts at most cap - 1 words.
    EXPECT_LE(lines.size(), 1 + size_t(3 * cap) * size_t(cap - 1));

    // 10,000 kanji in a row: terms of bounded length, not n^3 bytes.
    std::string paste;
    for (int i = 0; i < 10000; ++i) paste += kanji(i);
    out.clear();
    s.ExtractWords(out, paste);
    // Each of the 10,000 start positions gives at most cap keys of at most 2 * cap bytes plus CR
    // LF; 20002 covers the 20,000-byte echoed input and its CR LF.
    EXPECT_LT(out.size(), size_t(10000) * cap * (2 * cap + 2) + 20002);
}

TEST_F(LangToolsTest, JapaneseStrategyKanjiMeanings) {
    dict_test::TempDir dir;
    dict_test::WriteFile(dir / "kanjidic", dict_test::Euc("# comment\n日 B72 {day} {sun} \n本 B75 {book} \n"));
    CJapaneseLanguageStrategy s;
    EXPECT_FALSE(s.IsKanjidicAvailable());
    // Only once the profile names the file does the kanjidic count as available.
    profile->WriteString("DictFiles", "Kanjidic", dir / "kanjidic");
    EXPECT_TRUE(s.IsKanjidicAvailable());
    // Drops any kanji data read earlier, so the new file is the one read.
    ClearKanjiCache();
    std::vector<std::string> lines;
    // 日 repeats and gets one line; the line holds its EUC bytes, three spaces and its braced
    // meanings joined by "; " between two bracket bytes. の adds nothing, and 語, which has no
    // kanjidic line, adds three spaces.
    s.GetKanjiMeanings(Sjis(u"日本日の語"), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{dict_test::Euc("日") + "   \x81\x79" "day; sun\x81\x7A",
                                                dict_test::Euc("本") + "   \x81\x79" "book\x81\x7A", "   "}));
    // Called again with the same list: the kanji already listed add nothing,
    // a kanji without a line adds three blanks each time.
    s.GetKanjiMeanings(Sjis(u"本語"), lines);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "   ");
    // Cleared again so that this file's data does not carry into later tests.
    ClearKanjiCache();
}

TEST_F(LangToolsTest, JapaneseStrategyTests) {
    CJapaneseLanguageStrategy s;
    FontSpec sjis{"MS Gothic", 140, 400, false, 128, 0}, ansi{"Arial", 140, 400, false, 0, 0},
        gb{"NSimSun", 140, 400, false, 134, 0};
    const std::string kana = Sjis(u"たべる"), kanji = Sjis(u"食べる"), run = Sjis(u"日本語");

    EXPECT_TRUE(s.IsJapanese());
    EXPECT_TRUE(s.HasDictionary());
    EXPECT_TRUE(s.CanAddToTextpad());
    // Text of kana only offers no kanji info; text with a kanji offers it under the Shift-JIS font
    // or with no font.
    EXPECT_FALSE(s.CanShowKanjiInfo(kana, &sjis));
    EXPECT_TRUE(s.CanShowKanjiInfo(kanji, &sjis));
    EXPECT_TRUE(s.CanShowKanjiInfo(kanji, nullptr));
    EXPECT_FALSE(s.CanShowKanjiInfo(kanji, &gb));
    EXPECT_TRUE(s.CanSearchDictionary("abc", &ansi));
    EXPECT_FALSE(s.CanSearchDictionary("", &sjis));
    EXPECT_FALSE(s.CanSearchDictionary("abc", &gb));
    EXPECT_FALSE(s.CanSelectKanji(kanji, &gb));
    EXPECT_TRUE(s.CanSelectKanji(kanji, &sjis));
    EXPECT_TRUE(s.ContainsKana(Sjis(u"あ"), &sjis));
    EXPECT_FALSE(s.ContainsKana("abc123", &sjis));
    EXPECT_FALSE(s.ContainsKana(kana, &gb));
    EXPECT_TRUE(s.ContainsKanji(kanji));
    // A run needs two adjacent kanji: 食べる has one and 日本語 has three.
    EXPECT_FALSE(s.HasKanjiRun(kanji));
    EXPECT_TRUE(s.HasKanjiRun(run));
    EXPECT_FALSE(s.ContainsKanji(CJString(run, CJString::kSjis).ToEUC()));  // EUC-JP text is not Shift-JIS

    EXPECT_EQ(s.ComposeEdictLine("X", "Y", "Z"), "X [Y] /Z/");
    std::string h, r, m;
    // Composing and then splitting gives back the parts when the meaning has no slash or tag.
    s.SplitEdictLine(s.ComposeEdictLine("head", "read", "meaning").c_str(), h, r, m);
    EXPECT_EQ(h, "head");
    EXPECT_EQ(r, "read");
    EXPECT_EQ(m, "meaning");
}

TEST_F(LangToolsTest, JapaneseStrategyForwards) {
    auto manager = std::make_shared<QueryRecorder>();
    InstallService<CToolWindowManager>(manager);
    CJapaneseLanguageStrategy s;
    s.QueryDictionary("a", true);
    s.SelectKanji("b");
    s.ShowKanjiInfo("c", 2);
    s.ClearKanjiInfo();
    // Each call maps to one recorded string, in call order.
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"query a analyze", "select b", "info c 2", "clear"}));

    EXPECT_FALSE(s.IsKanaMode());
    // The kana mode also switches the shared kana converter to hiragana, which the next check
    // reads.
    s.SetKanaMode(true);
    EXPECT_TRUE(s.IsKanaMode());
    EXPECT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
    // Kana entry stays off until a CJapaneseLanguageTools exists; the strategy reads that shared
    // state.
    EXPECT_FALSE(s.IsKanaEntryEnabled());
    CJapaneseLanguageTools tools;  // enables kana entry on a non-Japanese system
    EXPECT_TRUE(s.IsKanaEntryEnabled());
}

}  // namespace
