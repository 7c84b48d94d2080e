#pragma once
#include <string>
#include <utility>
#include <vector>

// The verb-ending analyser: turns an inflected Japanese word (Shift-JIS) into
// candidate dictionary forms. This minimal form knows no rules and yields no
// candidates, so a word analysis lists the text's words without dictionary
// forms. The rule table comes later behind the same interface.
class CVerbAnalyzer {
public:
    virtual ~CVerbAnalyzer() = default;
    // The one instance, made on first use. Never null.
    static CVerbAnalyzer* Instance();
    // Appends one (word, candidate) pair per rule that applies; out is not
    // cleared first.
    virtual void Analyze(const std::string& word,
                         std::vector<std::pair<std::string, std::string>>& out) const;
};
