#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

// The verb-ending analyser: turns an inflected Japanese word (Shift-JIS, a
// kanji stem with kana okurigana such as 書きます or 高かった) into candidate
// dictionary forms (書く, 高い, and several that are not words at all). It
// knows no words, only a fixed table of kana rules; the dictionary search
// keeps the candidates that exist.
//
// The table maps a key to its rules in the order they were added. A key is a
// kana in Shift-JIS, or "Type-2" for the stem of a verb whose dictionary form
// ends in る. A kana rule is tested just after the key's character; a
// "Type-2" rule at the key's position itself. The word is walked in steps of
// two bytes, so it is taken as double-byte characters only.
class CVerbAnalyzer {
public:
    // What a rule asks of the text at the tested position.
    enum class Test {
        Always,
        FollowsMasu,             // ます ました ません
        FollowsNai,              // ない なかった なければ なくちゃ なくても
        FollowsTaTe,             // た て
        FollowsStemSuffix,       // ましょう ながら そう すぎ やすい にくい
        FollowsPassiveCausative, // れ or せ, then FollowsMasu or FollowsNai
        FollowsDaDe,             // だ で
        FollowsBaMasuNai,        // ば, or FollowsMasu or FollowsNai
        FollowsIchidanSuffix,    // ろ れば られ させ
        FollowsU,                // う
        FollowsTta,              // った
    };
    struct Rule {
        std::string ending;  // Shift-JIS
        Test test;
    };

    CVerbAnalyzer();
    virtual ~CVerbAnalyzer() = default;
    CVerbAnalyzer(const CVerbAnalyzer&) = delete;
    CVerbAnalyzer& operator=(const CVerbAnalyzer&) = delete;

    // The one instance, made and filled on first use. Never null.
    static CVerbAnalyzer* Instance();

    // Appends one (word, candidate) pair per rule that applies, in table
    // order per position; out is not cleared first. A word of one character
    // gives nothing; the word itself comes back only through the rules that
    // cut after its last kana.
    virtual void Analyze(const std::string& word, std::vector<std::pair<std::string, std::string>>& out) const;

    // The rules of a key ("Type-2" or a Shift-JIS kana); null when none.
    const std::vector<Rule>* RulesOf(const std::string& key) const;
    size_t RuleCount() const { return ruleCount_; }
    // Whether the test holds for the text at byte position pos.
    static bool Holds(Test test, const std::string& text, size_t pos);

private:
    void Add(const char16_t* key, Test test, const char16_t* ending);

    std::map<std::string, std::vector<Rule>> rules_;
    size_t ruleCount_ = 0;
};
