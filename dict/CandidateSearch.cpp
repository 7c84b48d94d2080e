#include "dict/CandidateSearch.h"

#include <set>

#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "lang/JString.h"
#include "model/Entry.h"

int FindKanjiCandidates(const std::string& query, CKanjidicDictionary& kanjidic, CEdictDictionary& edict,
                        const std::function<void(const std::string&)>& add,
                        const std::function<bool()>& keepGoing) {
    const CJString q = CJString(query, CJString::kSjis).ToEUC();
    std::set<std::string> seen;
    int count = 0;

    if (!q.empty()) {
        for (CKanjidicEntry e = kanjidic.FindFirst(q, true, false); !e.empty(); e = kanjidic.FindNext()) {
            const std::string kanji = CJString(e.FirstChar(), CJString::kEuc).ToSJIS();
            if (!seen.insert(kanji).second) continue;
            ++count;
            add(CJString(e.FirstChar() + "   " + e.GetMeaningsBracketed(), CJString::kEuc).ToSJIS());
        }
    }

    const int dictionaries = GetEdictCount();
    for (int i = 0; i < dictionaries; ++i) {
        if (!edict.Open(q, i, 0)) continue;
        // Every entry of the search is read: through the index, the whole run
        // of entries whose key begins with the reading (headword endings such
        // as the tail of 汗じみる come among the readings); without it, the
        // whole text. A headword is offered when one of its entries has
        // exactly the reading, wherever that entry stands.
        for (;;) {
            if (!keepGoing()) {
                edict.Close();
                return count;
            }
            std::unique_ptr<CEntry> entry = edict.Next();
            if (!entry) break;
            if (entry->GetAttr2() != q) continue;
            std::string headword = CJString(entry->GetAttr1(), CJString::kEuc).ToSJIS();
            if (!seen.insert(headword).second) continue;
            ++count;
            add(headword + "   [" + CJString(entry->GetAttr3(), CJString::kEuc).ToSJIS() + "]");
        }
        edict.Close();
    }
    return count;
}

std::string CandidateText(const std::string& line) {
    size_t p = line.find("   ");
    return p == std::string::npos ? line : line.substr(0, p);
}
