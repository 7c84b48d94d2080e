/*
 * Pulls fields, readings and meanings out of one KANJIDIC line held as EUC-JP text, using the
 * entry's own CJString search and substring calls. A field getter finds a blank plus the code and
 * takes the text up to the next blank. The reading and meaning getters share private scans that
 * walk either the blank-separated words or the brace-delimited meanings and collect them into a
 * list, which Join then concatenates with the requested separator.
 */
#include "dict/KanjidicEntry.h"

namespace {
// The separator goes only between items, so a single item gives itself and an empty list gives an
// empty string.
std::string Join(const std::vector<CJString>& items, const char* separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}
}  // namespace

CKanjidicEntry::~CKanjidicEntry() = default;

std::string CKanjidicEntry::GetField(const char* code) const {
    std::string pattern = std::string(" ") + (code ? code : "");
    // For code "G" in "X 3021 G8 S13", a lands on the blank before G and from on the 8, and the
    // next blank ends the value "8".
    int a = FindFirst(pattern.c_str());
    if (a < 0) return std::string();
    int e = Find(" ", a + 1);
    int from = a + int(pattern.size());
    return Mid(from, e < 0 ? -1 : e - from);
}

std::string CKanjidicEntry::GetGrade() const {
    std::string g = GetField("G");
    return g.empty() ? std::string("10") : g;
}

void CKanjidicEntry::ScanReadings(bool on, int limit, std::vector<CJString>& out) const {
    int s = FindFirst(" ");
    int taken = 0;
    // A negative limit walks every word, while a limit of 0 takes none; a negative n passed to the
    // public getters becomes that 0.
    while (s >= 0 && (limit < 0 || taken < limit)) {
        int e = Find(" ", s + 1);
        CJString word = Mid(s + 1, e < 0 ? -1 : e - s - 1);
        bool katakana = word.ContainsKatakanaEuc();
        // Katakana marks an on reading, and a kun reading needs kana without katakana, so a word
        // holding both counts only as on.
        bool passes = on ? katakana : (!katakana && word.ContainsKanaEuc());
        if (passes) {
            ++taken;
            out.push_back(word);
        }
        // s moves to the next blank, so every word that follows a blank is tested exactly once.
        s = e;
    }
}

CJString CKanjidicEntry::GetOnReadings(int n) const {
    std::vector<CJString> list;
    ScanReadings(true, n < 0 ? 0 : n, list);
    return CJString(Join(list, ", "), GetEncoding());
}

CJString CKanjidicEntry::GetKunReadings(int n) const {
    std::vector<CJString> list;
    ScanReadings(false, n < 0 ? 0 : n, list);
    return CJString(Join(list, ", "), GetEncoding());
}

CJString CKanjidicEntry::GetReadings(int n) const {
    return CJString(GetOnReadings(n) + "; " + GetKunReadings(n), GetEncoding());
}

void CKanjidicEntry::GetOnReadingList(std::vector<CJString>& list) const {
    list.clear();
    ScanReadings(true, -1, list);
}

void CKanjidicEntry::GetKunReadingList(std::vector<CJString>& list) const {
    list.clear();
    ScanReadings(false, -1, list);
}

void CKanjidicEntry::ScanMeanings(int limit, std::vector<CJString>& out, bool* more) const {
    int s = FindFirst(" {");
    int taken = 0;
    while (s >= 0 && (limit < 0 || taken < limit)) {
        // The closing "} " is searched from s and the next " {" from e, so meanings are taken in
        // line order without overlap.
        int e = Find("} ", s);
        if (e < 0) {
            // No "} " after this " {": an empty meaning, and the scan ends.
            out.push_back(CJString(GetEncoding()));
            ++taken;
            s = -1;
            break;
        }
        out.push_back(Mid(s + 2, e - s - 2));
        ++taken;
        s = Find(" {", e);
    }
    // Reports whether another " {" was found after the last meaning taken; with limit 1 and " {a}
    // {b} " it is true.
    if (more) *more = s >= 0;
}

std::string CKanjidicEntry::GetMeanings(int n) const {
    std::vector<CJString> list;
    bool more = false;
    // A negative n becomes a limit of 0 and takes no meaning, so the result is just "..." when the
    // line has any meaning at all.
    ScanMeanings(n < 0 ? 0 : n, list, &more);
    std::string out = Join(list, "; ");
    if (more) out += "...";
    return out;
}

CJString CKanjidicEntry::GetMeaningsBracketed() const {
    std::vector<CJString> list;
    ScanMeanings(-1, list, nullptr);
    if (list.empty()) return CJString(kEuc);
    return CJString("\x81\x79" + Join(list, "; ") + "\x81\x7A", kEuc);
}

void CKanjidicEntry::GetMeaningList(std::vector<CJString>& list) const {
    list.clear();
    ScanMeanings(-1, list, nullptr);
}
