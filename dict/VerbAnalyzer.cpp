/*
 * Turns an inflected Shift-JIS word into candidate dictionary forms by swapping kana from a fixed
 * rule table. The constructor fills rules_ through Add, which converts each key and ending to
 * Shift-JIS once. Texts() builds, on first use, the suffix lists that Holds compares against.
 * Analyze walks the word two bytes at a time. At each character it applies that character's rules
 * whose test holds just after it, replacing the character with the rule's ending, and it tries
 * every "Type-2" rule at the character's own position, appending the ending to the prefix.
 */
#include "dict/VerbAnalyzer.h"

#include <cstring>
#include <memory>

#include "lang/CodePage.h"

namespace {

const char kType2[] = "Type-2";

// Converts through code page 932 (Windows Shift-JIS), where each kana becomes two bytes; Analyze's
// two-byte steps and the pos + 2 in Holds depend on that width.
std::string Sjis(const char16_t* text) { return ConvertFromWide(std::u16string(text), 932); }

// The Shift-JIS forms of the texts the tests look for, made once.
struct Suffixes {
    std::vector<std::string> masu, nai, taTe, stem, daDe, ichidan;
    std::string re, se, ba, u, tta;
    Suffixes() {
        for (auto t : {u"ます", u"ました", u"ません"}) masu.push_back(Sjis(t));
        for (auto t : {u"ない", u"なかった", u"なければ", u"なくちゃ", u"なくても"}) nai.push_back(Sjis(t));
        for (auto t : {u"た", u"て"}) taTe.push_back(Sjis(t));
        for (auto t : {u"ましょう", u"ながら", u"そう", u"すぎ", u"やすい", u"にくい"}) stem.push_back(Sjis(t));
        for (auto t : {u"だ", u"で"}) daDe.push_back(Sjis(t));
        for (auto t : {u"ろ", u"れば", u"られ", u"させ"}) ichidan.push_back(Sjis(t));
        re = Sjis(u"れ");
        se = Sjis(u"せ");
        ba = Sjis(u"ば");
        u = Sjis(u"う");
        tta = Sjis(u"った");
    }
};

// Built on the first call and shared by every later Holds; a function-local static is initialised
// once, even with concurrent first calls.
const Suffixes& Texts() {
    static const Suffixes s;
    return s;
}

// True only when all of what fits at pos; a pos at or past the end gives false even for an empty
// what, so a test after the word's last character fails instead of reading past the end.
bool At(const std::string& text, size_t pos, const std::string& what) {
    return pos < text.size() && text.size() - pos >= what.size() &&
           std::memcmp(text.data() + pos, what.data(), what.size()) == 0;
}

bool AnyAt(const std::string& text, size_t pos, const std::vector<std::string>& list) {
    for (const std::string& w : list)
        if (At(text, pos, w)) return true;
    return false;
}

}  // namespace

bool CVerbAnalyzer::Holds(Test test, const std::string& text, size_t pos) {
    const Suffixes& s = Texts();
    switch (test) {
    case Test::Always: return true;
    case Test::FollowsMasu: return AnyAt(text, pos, s.masu);
    case Test::FollowsNai: return AnyAt(text, pos, s.nai);
    case Test::FollowsTaTe: return AnyAt(text, pos, s.taTe);
    case Test::FollowsStemSuffix: return AnyAt(text, pos, s.stem);
    case Test::FollowsPassiveCausative:
        // The れ or せ takes one two-byte character, so the second test starts at pos + 2: for 書かれます
        // the key か sits at byte 2, れ at 4, ます at 6, giving 書く.
        return (At(text, pos, s.re) || At(text, pos, s.se)) &&
               (AnyAt(text, pos + 2, s.masu) || AnyAt(text, pos + 2, s.nai));
    case Test::FollowsDaDe: return AnyAt(text, pos, s.daDe);
    case Test::FollowsBaMasuNai: return At(text, pos, s.ba) || AnyAt(text, pos, s.masu) || AnyAt(text, pos, s.nai);
    case Test::FollowsIchidanSuffix: return AnyAt(text, pos, s.ichidan);
    case Test::FollowsU: return At(text, pos, s.u);
    case Test::FollowsTta: return At(text, pos, s.tta);
    }
    // Reached only for a value outside the enum.
    return false;
}

void CVerbAnalyzer::Add(const char16_t* key, Test test, const char16_t* ending) {
    // A null key files the rule under "Type-2"; duplicate keys share one vector, and rules run in
    // the order added.
    std::string k = key ? Sjis(key) : std::string(kType2);
    rules_[k].push_back(Rule{Sjis(ending), test});
    // Counts every call, duplicates included, so the constructor leaves it at 84.
    ++ruleCount_;
}

CVerbAnalyzer::CVerbAnalyzer() {
    // Each rule below is key -> dictionary ending; within a key the order of
    // adding is the order of the candidates.
    for (auto k : {u"い", u"し", u"しい", u"く", u"ぐ", u"む", u"ぶ", u"ぬ", u"る", u"う", u"つ", u"す"})
        Add(k, Test::Always, k);  // the cut after this kana is a candidate
    const char16_t* const iRow[] = {u"き", u"ぎ", u"み", u"び", u"に", u"り", u"い", u"ち", u"し"};
    const char16_t* const uRow[] = {u"く", u"ぐ", u"む", u"ぶ", u"ぬ", u"る", u"う", u"つ", u"す"};
    const char16_t* const aRow[] = {u"か", u"が", u"ま", u"ば", u"な", u"ら", u"わ", u"た", u"さ"};
    const char16_t* const oRow[] = {u"こ", u"ご", u"も", u"ぼ", u"の", u"ろ", u"お", u"と", u"そ"};
    const char16_t* const eRow[] = {u"け", u"げ", u"め", u"べ", u"ね", u"れ", u"え", u"て", u"せ"};
    // The rows are matched by index: entry i of iRow, aRow, oRow and eRow shares its consonant
    // with uRow[i], so all five arrays must keep the same order and nine entries.
    for (int i = 0; i < 9; ++i) Add(iRow[i], Test::FollowsMasu, uRow[i]);
    for (int i = 0; i < 9; ++i) Add(iRow[i], Test::FollowsStemSuffix, uRow[i]);
    for (int i = 0; i < 9; ++i) Add(aRow[i], Test::FollowsNai, uRow[i]);
    for (int i = 0; i < 9; ++i) Add(aRow[i], Test::FollowsPassiveCausative, uRow[i]);
    Add(u"い", Test::FollowsTaTe, u"く");
    Add(u"っ", Test::FollowsTaTe, u"く");
    Add(u"っ", Test::FollowsTaTe, u"る");
    Add(u"っ", Test::FollowsTaTe, u"う");
    Add(u"っ", Test::FollowsTaTe, u"つ");
    Add(u"し", Test::FollowsTaTe, u"す");
    Add(u"い", Test::FollowsDaDe, u"ぐ");
    Add(u"ん", Test::FollowsDaDe, u"む");
    Add(u"ん", Test::FollowsDaDe, u"ぶ");
    Add(u"ん", Test::FollowsDaDe, u"ぬ");
    for (int i = 0; i < 9; ++i) Add(oRow[i], Test::FollowsU, uRow[i]);
    for (int i = 0; i < 9; ++i) Add(eRow[i], Test::FollowsBaMasuNai, uRow[i]);
    Add(u"よ", Test::FollowsU, u"る");
    // Type-2 rules append る directly after the prefix, e.g. 食べます: at byte 4 ます follows, giving
    // 食べる.
    for (Test t : {Test::FollowsMasu, Test::FollowsStemSuffix, Test::FollowsNai, Test::FollowsTaTe,
                   Test::FollowsIchidanSuffix})
        Add(nullptr, t, u"る");
    Add(u"か", Test::FollowsTta, u"い");
    // Lets an adverb form such as 高く give 高い.
    Add(u"く", Test::Always, u"い");
}

CVerbAnalyzer* CVerbAnalyzer::Instance() {
    // Built on the first call and kept until the program exits.
    static std::unique_ptr<CVerbAnalyzer> instance = std::make_unique<CVerbAnalyzer>();
    return instance.get();
}

const std::vector<CVerbAnalyzer::Rule>* CVerbAnalyzer::RulesOf(const std::string& key) const {
    auto it = rules_.find(key);
    return it == rules_.end() ? nullptr : &it->second;
}

void CVerbAnalyzer::Analyze(const std::string& word, std::vector<std::pair<std::string, std::string>>& out) const {
    const size_t n = word.size();
    // The constructor always adds five Type-2 rules, so this is never null for the loop below.
    const std::vector<Rule>* type2 = RulesOf(kType2);
    // Starting at 2 keeps at least one character as stem; a trailing odd byte is never a key. For
    // 書きます (8 bytes): p=2, key き, ます at 4 gives 書く; p=4, Type-2 sees ます and gives 書きる; p=6, key す
    // with Always gives 書きます.
    for (size_t p = 2; p + 2 <= n; p += 2) {
        if (const std::vector<Rule>* rules = RulesOf(word.substr(p, 2))) {
            for (const Rule& r : *rules)
                if (Holds(r.test, word, p + 2)) out.emplace_back(word, word.substr(0, p) + r.ending);
        }
        for (const Rule& r : *type2)
            if (Holds(r.test, word, p)) out.emplace_back(word, word.substr(0, p) + r.ending);
    }
}
