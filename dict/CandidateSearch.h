#pragma once
#include <functional>
#include <string>

class CEdictDictionary;
class CKanjidicDictionary;

// The candidates of kanji conversion for a typed kana reading (Shift-JIS):
// every kanji of KANJIDIC having the reading, then the words of every
// configured EDICT dictionary whose reading is exactly the query. Each text
// is offered once. A candidate line is the text, three blanks and its
// meanings ("【...】" for a kanji, "[...]" for a word), in Shift-JIS.
//
// add receives each line; keepGoing is asked before each EDICT entry and
// ends the search when it answers false. Answers the number of lines added.
int FindKanjiCandidates(const std::string& query, CKanjidicDictionary& kanjidic, CEdictDictionary& edict,
                        const std::function<void(const std::string&)>& add,
                        const std::function<bool()>& keepGoing);

// The text a candidate line puts into the edit: what stands before its
// first three blanks, or the whole line.
std::string CandidateText(const std::string& line);
