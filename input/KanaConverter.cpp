/*
 * Builds a romaji-to-kana table per instance and keeps one shared instance in a function-local
 * holder. Each row's hiragana goes to code page 932 tagged Shift-JIS, and its katakana is made
 * from the same row by shifting code units, so the two columns cannot drift apart.
 * GetKanaConverter creates the instance on first call; after ReleaseKanaConverter the next call
 * rebuilds the table with both switches at 0.
 */
#include "input/KanaConverter.h"

#include <memory>

#include "lang/CodePage.h"

namespace {

// A function-local static, so the holder exists on first use and can be emptied and refilled.
std::unique_ptr<CKanaConverter>& Holder() {
    static std::unique_ptr<CKanaConverter> p;
    return p;
}

struct Row {
    const char* key;
    const char16_t* hiragana;  // the katakana is the same syllables one block up
};

// The romaji keys in the order the table is built.
const Row kRows[] = {
    {"A", u"あ"}, {"I", u"い"}, {"U", u"う"}, {"E", u"え"}, {"O", u"お"},
    {"KA", u"か"}, {"KI", u"き"}, {"KU", u"く"}, {"KE", u"け"}, {"KO", u"こ"},
    {"SA", u"さ"}, {"SI", u"し"}, {"SHI", u"し"}, {"SU", u"す"}, {"SE", u"せ"}, {"SO", u"そ"},
    {"TA", u"た"}, {"TI", u"ち"}, {"CHI", u"ち"}, {"TU", u"つ"}, {"TSU", u"つ"}, {"TE", u"て"}, {"TO", u"と"},
    {"NA", u"な"}, {"NI", u"に"}, {"NU", u"ぬ"}, {"NE", u"ね"}, {"NO", u"の"},
    {"HA", u"は"}, {"HI", u"ひ"}, {"FU", u"ふ"}, {"HU", u"ふ"}, {"HE", u"へ"}, {"HO", u"ほ"},
    {"MA", u"ま"}, {"MI", u"み"}, {"MU", u"む"}, {"ME", u"め"}, {"MO", u"も"},
    {"YA", u"や"}, {"YU", u"ゆ"}, {"YO", u"よ"},
    {"RA", u"ら"}, {"RI", u"り"}, {"RU", u"る"}, {"RE", u"れ"}, {"RO", u"ろ"},
    {"WA", u"わ"}, {"WO", u"を"},
    {"GA", u"が"}, {"GI", u"ぎ"}, {"GU", u"ぐ"}, {"GE", u"げ"}, {"GO", u"ご"},
    {"ZA", u"ざ"}, {"JI", u"じ"}, {"ZU", u"ず"}, {"ZE", u"ぜ"}, {"ZO", u"ぞ"},
    {"DA", u"だ"}, {"DZI", u"ぢ"}, {"DZU", u"づ"}, {"DU", u"づ"}, {"DE", u"で"}, {"DO", u"ど"},
    {"BA", u"ば"}, {"BI", u"び"}, {"BU", u"ぶ"}, {"BE", u"べ"}, {"BO", u"ぼ"},
    {"PA", u"ぱ"}, {"PI", u"ぴ"}, {"PU", u"ぷ"}, {"PE", u"ぺ"}, {"PO", u"ぽ"},
    {"KYA", u"きゃ"}, {"KYU", u"きゅ"}, {"KYO", u"きょ"},
    {"GYA", u"ぎゃ"}, {"GYU", u"ぎゅ"}, {"GYO", u"ぎょ"},
    {"SHA", u"しゃ"}, {"SYA", u"しゃ"}, {"SHU", u"しゅ"}, {"SYU", u"しゅ"}, {"SHE", u"しぇ"}, {"SYE", u"しぇ"},
    {"SHO", u"しょ"}, {"SYO", u"しょ"},
    {"JA", u"じゃ"}, {"ZYA", u"じゃ"}, {"JU", u"じゅ"}, {"ZYU", u"じゅ"}, {"JE", u"じぇ"}, {"JO", u"じょ"},
    {"ZYO", u"じょ"},
    {"CHA", u"ちゃ"}, {"TYA", u"ちゃ"}, {"CHU", u"ちゅ"}, {"TYU", u"ちゅ"}, {"CHE", u"ちぇ"}, {"CHO", u"ちょ"},
    {"TYO", u"ちょ"},
    {"NYA", u"にゃ"}, {"NYU", u"にゅ"}, {"NYO", u"にょ"},
    {"HYA", u"ひゃ"}, {"HYU", u"ひゅ"}, {"HYO", u"ひょ"},
    {"BYA", u"びゃ"}, {"BYU", u"びゅ"}, {"BYO", u"びょ"},
    {"PYA", u"ぴゃ"}, {"PYU", u"ぴゅ"}, {"PYO", u"ぴょ"},
    {"FA", u"ふぁ"}, {"FI", u"ふぃ"}, {"FE", u"ふぇ"}, {"FO", u"ふぉ"},
    {"MYA", u"みゃ"}, {"MYU", u"みゅ"}, {"MYO", u"みょ"},
    {"RYA", u"りゃ"}, {"RYU", u"りゅ"}, {"RYO", u"りょ"},
    {"N ", u"ん"}, {"NN", u"ん"},
    {"XTU", u"っ"}, {"XYA", u"ゃ"}, {"XYU", u"ゅ"}, {"XYO", u"ょ"},
    // Punctuation: the same character in both columns.
    {"-", u"\u30FC"}, {"?", u"\uFF1F"}, {"!", u"\uFF01"}, {".", u"\u3002"}, {" ", u"\u3000"}, {",", u"\u3001"},
};

std::u16string ToKatakana(const std::u16string& hiragana) {
    std::u16string k = hiragana;
    for (char16_t& c : k)
        if (c >= 0x3041 && c <= 0x3096) c = char16_t(c + 0x60);
    return k;
}

}  // namespace

CKanaConverter::CKanaConverter() {
    for (const Row& r : kRows) {
        // operator[] creates the entry; a key listed twice would keep its last row.
        KanaPair& entry = table_[r.key];
        entry.first = CJString(ConvertFromWide(r.hiragana, 932), CJString::kSjis);
        entry.second = CJString(ConvertFromWide(ToKatakana(r.hiragana), 932), CJString::kSjis);
    }
}

int CKanaConverter::IsKeyPrefix(const std::string& text) const {
    // The keys that begin with the text follow it directly in key order.
    auto it = table_.lower_bound(text);
    // Keys that begin with the text sort directly after it, so lower_bound finds one if any
    // exists. Example: "KY" finds "KYA", which matches, giving 1; "KX" also finds "KYA", which
    // does not, giving 0. An exact key counts too.
    return it != table_.end() && it->first.compare(0, text.size(), text) == 0 ? 1 : 0;
}

CKanaConverter* GetKanaConverter() {
    auto& h = Holder();
    if (!h) h = std::make_unique<CKanaConverter>();
    return h.get();
}

void ReleaseKanaConverter() { Holder().reset(); }
