/*
 * Holds the logic behind the kanji information window, the kanji selection window and the radical
 * chart. Kanji are kept and handed out as Shift-JIS: each KANJIDIC lookup converts to EUC-JP
 * first, and the lists read back are converted to Shift-JIS. CKanjiInfoModel builds its kanji list
 * from a text and fills the shown fields from one entry at a time, skipping the refill when that
 * kanji is already shown. CKanjiSelectModel either searches the dictionary text or walks a numeric
 * index range, filtering hits through PassesRestriction into results_ and handing each cell to a
 * callback. The radical chart maps cell positions to group numbers and radical numbers through one
 * cumulative table.
 */
#include "dict/KanjiLookup.h"

#include <algorithm>
#include <cstdlib>

#include "dict/KanjidicDictionary.h"
#include "model/Entry.h"
#include "persist/ImportExportFilter.h"
#include "platform/Services.h"

namespace {

// The leading decimal number of a text (blanks and a sign allowed); false
// when the text does not start with one.
bool ReadNumber(const std::string& text, long& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtol skips leading white space and takes a sign; a number out of range comes back clamped
    // to LONG_MAX or LONG_MIN, which the 1..214 checks below reject.
    long v = std::strtol(s, &end, 10);
    if (end == s) return false;
    out = v;
    return true;
}

std::vector<std::string> ToSjisList(const std::vector<CJString>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    // Each item is read as EUC-JP, the encoding of the KANJIDIC lists, before it is converted to
    // Shift-JIS.
    for (const CJString& s : list) out.push_back(CJString(s, CJString::kEuc).ToSJIS());
    return out;
}

}  // namespace

namespace kanjilookup {

std::string JoinSelected(const std::vector<std::string>& texts, bool stripDot) {
    std::string out;
    size_t n = 0;
    for (const std::string& t : texts) {
        // The old value of n is compared: at the 101st text n is 100 and the loop stops, so at
        // most 100 texts are joined.
        if (n++ == 100) break;
        std::string s = t;
        if (stripDot) {
            size_t dot = s.find('.');
            if (dot != std::string::npos) s.erase(dot, 1);
        }
        // n is already incremented here, so a separator goes before every text but the first and
        // none trails.
        if (n > 1) out += "\r\n";
        out += s;
    }
    return out;
}

std::string KanjiEntryRecords(const std::vector<std::string>& kanji, size_t limit) {
    std::string records;
    // One entry is reused for every record; all four attributes are set on each round, so nothing
    // carries over from the kanji before.
    CEntry entry(nullptr, 0, 0);
    size_t n = 0;
    for (const std::string& k : kanji) {
        // A limit of 0 stops before the first kanji and gives an empty string.
        if (n++ == limit) break;
        CKanjidicEntry line = CKanjiInfoModel::LineOf(k);
        entry.SetAttr1(k);
        // A kanji without a line (or not two bytes long, see LineOf) still yields a record, with
        // empty readings and meanings.
        entry.SetAttr2(line.empty() ? std::string() : std::string(line.GetReadings(2).ToSJIS()));
        entry.SetAttr3(line.empty() ? std::string() : line.GetMeanings(5));
        entry.SetAttr4(std::string());
        records += EntryRecord(entry);
    }
    return records;
}

}  // namespace kanjilookup

// ---------------------------------------------------------------------------

CKanjidicEntry CKanjiInfoModel::LineOf(const std::string& sjisKanji) {
    CKanjidicEntry line;
    // Only a single double-byte kanji is looked up; any other length answers the empty entry
    // before a dictionary is made.
    if (sjisKanji.size() != 2) return line;
    CKanjidicDictionary().GetKanjiLine(CJString(sjisKanji, CJString::kSjis).ToEUC(), line);
    return line;
}

int CKanjiInfoModel::ShowText(const std::string& text, int index) {
    // The wait cursor lasts until the method returns.
    WaitCursor wait;
    CKanjidicDictionary dictionary;
    rows_.clear();
    CJString t(text, CJString::kSjis);
    CKanjidicEntry firstEntry, chosenEntry;
    int firstRow = -1, chosenRow = -1;
    int i = 0;
    // p walks bytes while i counts characters, so index counts characters: in "a" followed by a
    // kanji, the kanji has index 1 and starts at byte 1.
    for (int p = 0; p < t.GetLength(); ++i) {
        const bool dbcs = t.IsSjisDoubleByteAt(p);
        if (dbcs && t.IsKanjiAt(p)) {
            CKanjidicEntry entry;
            dictionary.GetKanjiLine(t.Mid(p, 2).ToEUC(), entry);
            // A kanji without a KANJIDIC line gets no row and can be neither first nor chosen; the
            // choice then falls back to the first listed kanji.
            if (!entry.empty()) {
                int row = AddKanji(entry, false);
                if (firstRow < 0) firstRow = row, firstEntry = entry;
                // A repeated kanji shares the row of its first place, since AddKanji answers the
                // existing row.
                if (i == index) chosenRow = row, chosenEntry = entry;
            }
        }
        p += dbcs ? 2 : 1;
    }
    if (chosenRow >= 0) {
        // The row is answered even when ShowEntry changes nothing because that kanji is already
        // shown.
        ShowEntry(chosenEntry);
        return chosenRow;
    }
    if (firstRow >= 0) ShowEntry(firstEntry);
    return firstRow;
}

int CKanjiInfoModel::AddKanji(const CKanjidicEntry& entry, bool select) {
    std::string k = entry.FirstChar().ToSJIS();
    int row = -1;
    // A linear search by the Shift-JIS kanji keeps each kanji in one row; rows stay in the order
    // they were first added.
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r] == k) { row = int(r); break; }
    if (row < 0) {
        rows_.push_back(k);
        row = int(rows_.size()) - 1;
    }
    if (select) ShowEntry(entry);
    return row;
}

bool CKanjiInfoModel::ShowEntry(const CKanjidicEntry& entry) {
    if (entry.empty()) return false;
    std::string k = entry.FirstChar().ToSJIS();
    // Comparing with kanji_ skips the refill for the kanji already shown; after Clear, which
    // empties kanji_, the same kanji fills again.
    if (k == kanji_) return false;
    std::vector<CJString> list;
    entry.GetMeaningList(list);
    meanings_ = ToSjisList(list);
    entry.GetOnReadingList(list);
    on_ = ToSjisList(list);
    entry.GetKunReadingList(list);
    kun_ = ToSjisList(list);
    grade_ = entry.GetGrade();
    strokes_ = entry.GetStrokeCount();
    radical_ = entry.GetRadicalNumber();
    kanjiKana_ = entry.GetKanjiAndKanaIndex();
    nelson_ = entry.GetNewNelsonIndex();
    kanji_ = k;
    radicalGlyph_ = CKanjidicDictionary::RadicalText(radical_);
    // The picture id is looked up only when there is no glyph; with a glyph it is 0.
    radicalPicture_ = radicalGlyph_.empty() ? CKanjidicDictionary::GetRadicalBitmapId(radical_) : 0;
    return true;
}

void CKanjiInfoModel::Clear() {
    rows_.clear();
    meanings_.clear();
    on_.clear();
    kun_.clear();
    kanji_.clear();
    radicalGlyph_.clear();
}

int CKanjiInfoModel::ShownRadicalNumber() const {
    if (kanji_.empty()) return 0;
    // The number is read again from the kanji's line rather than taken from radical_, and it
    // counts only from 1 to 214.
    CKanjidicEntry line = LineOf(kanji_);
    long r = 0;
    if (line.empty() || !ReadNumber(line.GetRadicalNumber(), r) || r < 1 || r > 214) return 0;
    return int(r);
}

CKanjiInfoModel::List CKanjiInfoModel::ActiveList(const int selected[4]) {
    // The order is fixed as meanings, on, kun: the first with a positive count wins even when
    // later ones also have selections.
    for (List l : {kMeanings, kOn, kKun})
        if (selected[l] > 0) return l;
    return kKanji;
}

// ---------------------------------------------------------------------------

const char* CKanjiSelectModel::RestrictionName(int r) {
    static const char* const names[kRestrictionCount] = {
        "No Restriction", "Jouyou Grade", "Stroke count", "Radical range", "Kanji & Kana",
        "New Nelson",     "Halpern",      "Haig",         "De Roo"};
    // A number out of range gives an empty name rather than reading past the table.
    return r >= 0 && r < kRestrictionCount ? names[r] : "";
}

void CKanjiSelectModel::ChooseRestriction(int r) {
    // An invalid number leaves the restriction and the range untouched.
    if (r < 0 || r >= kRestrictionCount) return;
    restriction = r;
    switch (r) {
    case kNone: break;
    case kGrade: rangeFrom = "1", rangeTo = "8"; break;
    case kStrokes: rangeFrom = "1", rangeTo = "20"; break;
    case kKanjiAndKana: rangeFrom = "1", rangeTo = "1945"; break;
    // Radical range and the four index restrictions start with empty range fields.
    default: rangeFrom.clear(), rangeTo.clear(); break;
    }
}

bool CKanjiSelectModel::PassesRestriction(const CKanjidicEntry& entry) const {
    // With no range restriction and no radical filter, every entry passes.
    if (restriction == kNone && !radicalOn) return true;
    // The radical is compared as text, so it must match radicalNumber character for character: "1"
    // and "01" differ.
    if (radicalOn && entry.GetRadicalNumber() != radicalNumber) return false;
    if (restriction == kNone || rangeFrom.empty() || rangeTo.empty()) return true;
    long lo = 0, hi = 0, v = 0;
    // An unreadable range does not filter, but a field without a leading number fails: with
    // strokes 1 to 20, "12" passes and an empty field does not; both bounds are inclusive.
    if (!ReadNumber(rangeFrom, lo) || !ReadNumber(rangeTo, hi)) return true;
    std::string field;
    switch (restriction) {
    case kGrade: field = entry.GetGrade(); break;
    case kStrokes: field = entry.GetStrokeCount(); break;
    case kRadicalRange: field = entry.GetRadicalNumber(); break;
    case kKanjiAndKana: field = entry.GetKanjiAndKanaIndex(); break;
    case kNelson: field = entry.GetNewNelsonIndex(); break;
    case kHalpern: field = entry.GetHalpernIndex(); break;
    case kHaig: field = entry.GetHaigIndex(); break;
    case kDeRoo: field = entry.GetDeRooCode(); break;
    default: return true;
    }
    if (!ReadNumber(field, v)) return false;
    return lo <= v && v <= hi;
}

bool CKanjiSelectModel::Search(const std::string& query, const std::function<void(const std::string&)>& onRow) {
    WaitCursor wait;
    if (!query.empty()) {
        CJString t(query, CJString::kSjis);
        if (!exactEnding) {
            // Without exact ending only the first dot is removed from the query.
            int dot = t.FindCharFirst('.');
            if (dot >= 0) t.erase(size_t(dot), 1);
        }
        SearchText(t, onRow);
        return true;
    }
    // Only an empty query under the five index restrictions enumerates, and it answers
    // EnumerateRange's result; any other empty query runs the text search with an empty key.
    if (restriction >= kKanjiAndKana && restriction <= kDeRoo) return EnumerateRange(onRow);
    SearchText(std::string(), onRow);
    return true;
}

void CKanjiSelectModel::SearchText(const std::string& sjis, const std::function<void(const std::string&)>& onRow) {
    CKanjidicDictionary dictionary;
    results_.clear();
    const std::string euc = CJString(sjis, CJString::kSjis).ToEUC();
    // Whole-word matching needs a key: with an empty key it is off whatever wholeWord says.
    const bool whole = !euc.empty() && wholeWord;
    for (CKanjidicEntry hit = dictionary.FindFirst(euc, whole, exactEnding); !hit.empty();
         hit = dictionary.FindNext()) {
        // results_ is emptied above, so only the hits of this search that pass the restriction are
        // kept, in the order FindNext gives them.
        if (!PassesRestriction(hit)) continue;
        results_.push_back(hit.FirstChar().ToSJIS());
        if (onRow) onRow(results_.back());
    }
}

bool CKanjiSelectModel::EnumerateRange(const std::function<void(const std::string&)>& onRow) {
    long lo = 0, hi = 0;
    if (rangeFrom.empty() || rangeTo.empty() || !ReadNumber(rangeFrom, lo) || !ReadNumber(rangeTo, hi))
        return false;
    // One code for each restriction from kKanjiAndKana to kDeRoo, picked by its offset; Search
    // calls this only for those five.
    static const char* const codes[] = {"IN", "V", "H", "V", "DR"};
    const char* code = codes[restriction - kKanjiAndKana];
    CKanjidicDictionary dictionary;
    results_.clear();
    // The walk ends at the largest number the file holds for the index and
    // starts no lower than 1 (or its smallest number): whatever is typed,
    // the cells stay a few thousand. Below that the cells still follow the
    // numbers one by one from the range start.
    long first = 0, last = -1;
    // When the file holds no number for the code, the results stay empty and the search still
    // answers true.
    if (!dictionary.IndexNumberSpan(code, first, last)) return true;
    // Example: a typed range of 0 to 99999 with the file holding 1 to 2000 walks 1 to 2000.
    lo = std::max(lo, std::min(first, 1L));
    hi = std::min(hi, last);
    if (lo > hi) return true;
    std::unique_ptr<IProgress> progress = GetProgressFactory().Create("Please wait...");
    progress->SetRange(100);
    long long count = 0;
    for (long i = lo; i <= hi; ++i) {
        // count * 100 / (hi - lo) is the percent done, computed in long long; a false from Step
        // ends the walk.
        if (!progress->Step(hi != lo ? count * 100 / (hi - lo) : 0)) break;
        // The blanks on both sides make the number match whole: searching for code and 12 cannot
        // hit 112 or 120.
        CKanjidicEntry entry = dictionary.FindLineContaining(std::string(" ") + code + std::to_string(i) + " ");
        // A number that no line holds still takes a cell, as an empty text, so the cells keep
        // following the numbers one by one.
        results_.push_back(entry.empty() ? std::string() : std::string(entry.FirstChar().ToSJIS()));
        if (onRow) onRow(results_.back());
        ++count;
    }
    return true;
}

std::string CKanjiSelectModel::TitleFor(size_t n) {
    return "Kanji Selection (" + std::to_string(n) + (n == 1 ? " match)" : " matches)");
}

std::string CKanjiSelectModel::Title() const { return TitleFor(results_.size()); }

std::string CKanjiSelectModel::CheckTypedRadical(const std::string& text) {
    // An empty field stays as it is; otherwise only the leading number is checked, so "12abc"
    // comes back unchanged while "300" or "x" becomes "1".
    if (text.empty()) return text;
    long n = 0;
    if (!ReadNumber(text, n) || n < 1 || n > 214) return "1";
    return text;
}

bool CKanjiSelectModel::ExactEndingAvailable(const std::string& query) {
    // A dot anywhere in the query counts.
    return query.find('.') != std::string::npos;
}

// ---------------------------------------------------------------------------

namespace radicalchart {

// Cumulative counts: group g + 1 holds radicals kGroupEnds[g] + 1 up to the next entry, so group 2
// holds radicals 7 to 29.
const int kGroupEnds[16] = {0, 6, 29, 60, 94, 117, 146, 166, 175, 186, 194, 200, 204, 208, 210, 214};

Cell CellAt(int c) {
    Cell cell;
    if (c < 0 || c >= kColumns * kRows) return cell;
    int j = 0;  // number cells so far
    // The cells up to c are replayed to count the number cells, since each one shifts the radicals
    // after it by one: c = 7 is the number cell of group 2, and c = 8 is radical 7.
    for (int k = 0; k <= c; ++k) {
        const int n = k + 1 - j;
        // 16 number cells and 214 radicals fill 230 of the 240 cells; the last ten are empty.
        if (n > 214) return Cell();
        if (j < 16 && kGroupEnds[j] < n) {
            ++j;
            if (k == c) return {Cell::kNumber, j};
        } else if (k == c) {
            return {Cell::kRadical, n};
        }
    }
    return cell;
}

int RadicalForClick(int m) {
    int g = 0;
    while (g < 16 && kGroupEnds[g] + g < m) ++g;
    const int n = m - g;
    // Cells past radical 214 answer 0.
    return n >= 1 && n <= 214 ? n : 0;
}

}  // namespace radicalchart
