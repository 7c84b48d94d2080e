/*
 * Holds the state behind the dictionary window: a query runs through each dictionary with reader_,
 * each distinct hit is stored once in hits_, and rows_ holds the indexes of the hits that pass the
 * filter panel, in display order. Every change is reported to the view, and a do-nothing view is
 * used when none is given. ApplyFilters rebuilds rows_ from the stored hits without reading the
 * dictionaries again, and sorting only reorders rows_. busy_, filtering_ and the reader's running
 * search together make new queries be refused, because progress windows and message boxes let
 * other requests in. Result commands turn rows back into texts or new entries through GetCell, so
 * everything leaves in the window's code page.
 */
#include "dict/ListCreatorModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string_view>

#include "dict/DictFilesSetup.h"
#include "dict/EdictEntry.h"
#include "dict/KanjidicDictionary.h"
#include "lang/AttributeText.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "model/Entry.h"
#include "persist/EntryClipboard.h"
#include "persist/ImportExportFilter.h"
#include "platform/Services.h"

// The item indexes are the DictionaryFilters::matchMode values, 0 to 4, in the same order.
const char* const kMatchModeItems[5] = {
    "No restriction  (Ctrl+N)", "Exact Match  (Ctrl+E)", "Match Head  (Ctrl+H)",
    "Match Tail  (Ctrl+T)", "Match At..  (Ctrl+1..6)",
};
// The item indexes are the DictionaryFilters::restriction values, 0 to 6, which pick the kanjidic
// field in PassesKanjiRestriction.
const char* const kRestrictionItems[7] = {
    "All kanji", "Jouyou Grade", "Kanji & Kana", "New Nelson", "Halpern", "Haig", "De Roo",
};

namespace {
// The text of the question that OfferDictionarySetup asks with a Yes/No box.
const char* const kConfigQuestion =
    "No dictionary is defined for the current language.\nDo you want to open the Dictionary "
    "configuration dialog?\n\nNote: You can do this setup anytime by selecting\n'Dictionaries|Setup...' "
    "from the menu.\n\n";

// A wait cursor for the scope.
struct BusyCursor {
    // Begin and end are paired by scope, so an early return in a query still ends the wait cursor.
    BusyCursor() { GetUi().BeginWaitCursor(); }
    ~BusyCursor() { GetUi().EndWaitCursor(); }
};

// Sets a flag for the scope.
struct BusyFlag {
    // The flag is held by reference and must outlive the object; the destructor clears it on every
    // exit path, early returns included.
    explicit BusyFlag(bool& f) : flag(f) { flag = true; }
    ~BusyFlag() { flag = false; }
    bool& flag;
};

// sscanf with "%d" skips leading white space and stops at the first character that is not a digit:
// "  7x" gives 7 and true, while "" and "x7" give false and leave value untouched.
bool ReadInt(const std::string& text, int& value) { return std::sscanf(text.c_str(), "%d", &value) == 1; }

// The byte range of both bytes of an EUC two-byte character; IsEucByte(0x8F) is false, so 0x8F
// never counts as a lead byte here.
bool IsEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// EUC-JP dictionary text as Shift-JIS for the list. A JIS X 0212 character
// (0x8F and two bytes, as in "Tōkaidō") has no Shift-JIS form: the vowels
// with a macron become their base letter, anything else the geta mark, so
// no stray byte and no wrong character reach the rows (and, through them,
// a document).
std::string EucToSjis(const std::string& euc) {
    // Fast path: without any 0x8F byte the whole text converts in one call.
    if (euc.find('\x8F') == std::string::npos) return CJString(euc, CJString::kEuc).ToSJIS();
    static const struct { unsigned char cell; char letter; } kMacrons[] = {
        {0xA7, 'a'}, {0xB7, 'e'}, {0xC5, 'i'}, {0xD7, 'o'}, {0xE9, 'u'}};
    std::string out;
    // Marks where the pending text starts. That text is converted in one piece when a three-byte
    // character or the end is reached, so ordinary characters are not converted one at a time.
    size_t run = 0;  // start of the two-byte text not converted yet
    // Converts euc[run, end) and appends it; run is moved past each three-byte character after
    // every flush.
    auto flush = [&](size_t end) {
        out += CJString(euc.substr(run, end - run), CJString::kEuc).ToSJIS();
    };
    for (size_t pos = 0; pos < euc.size();) {
        const unsigned char c = static_cast<unsigned char>(euc[pos]);
        // A 0x8F counts as a three-byte character only when two valid EUC bytes follow it. A lone
        // or truncated 0x8F stays in the pending text and goes to CJString as it is.
        if (c == 0x8F && pos + 2 < euc.size() && IsEucByte(static_cast<unsigned char>(euc[pos + 1])) &&
            IsEucByte(static_cast<unsigned char>(euc[pos + 2]))) {
            flush(pos);
            const unsigned char row = static_cast<unsigned char>(euc[pos + 1]);
            const unsigned char cell = static_cast<unsigned char>(euc[pos + 2]);
            // The default replacement for any three-byte character that the kMacrons lookup below
            // does not change.
            std::string sjis = "\x81\xAC";
            // Only rows 0xAA and 0xAB are looked up in kMacrons, and a cell found there gives a
            // one-byte letter. Row 0xAA gives the uppercase letter: a cell whose entry is 'o'
            // gives "O" in row 0xAA and "o" in row 0xAB.
            if (row == 0xAA || row == 0xAB)
                for (const auto& m : kMacrons)
                    if (m.cell == cell) sjis.assign(1, row == 0xAA ? char(m.letter - 'a' + 'A') : m.letter);
            out += sjis;
            pos += 3;
            run = pos;
        } else {
            // Steps over a two-byte character as a whole, so its trail byte is never examined as
            // the start of a character. A final lone lead byte counts as one byte.
            pos += IsEucByte(c) && pos + 1 < euc.size() ? 2 : 1;
        }
    }
    // Converts whatever remains after the last three-byte character; when the text ends on one,
    // this converts an empty piece.
    flush(euc.size());
    return out;
}
}  // namespace

void DictionaryFilters::Reset() {
    // The match position, the range texts and bounds, and showCommon/showUncommon keep their
    // values. A range left behind has no effect while restriction is 0.
    panelShown = 0;
    matchMode = 0;
    restriction = 0;
    adjectives = compounds = verbs = others = 1;
    noKatakana = onlyKanjiHiragana = 0;
}

void DictionaryFilters::ParseBound(const std::string& text, int& bound) {
    // For example, "12abc" sets the bound to 12, while "" or "abc" keep the previous bound.
    int v = 0;
    if (ReadInt(text, v)) bound = v;
}

size_t CListCreatorModel::HitHash::operator()(uint32_t i) const {
    // Hashes the stored hit that the index points at, so the hit must already be in hits_ before
    // its index is inserted into distinct_.
    const CEntry& e = *m->hits_[i];
    std::hash<std::string_view> h;
    // Mixes the hashes of attributes 1, 3 and 2 in that order, so two hits with the same three
    // texts fall into the same bucket.
    size_t v = h(e.GetAttr1());
    v ^= h(e.GetAttr3()) + 0x9e3779b97f4a7c15ULL + (v << 6) + (v >> 2);
    v ^= h(e.GetAttr2()) + 0x9e3779b97f4a7c15ULL + (v << 6) + (v >> 2);
    return v;
}

bool CListCreatorModel::HitEqual::operator()(uint32_t a, uint32_t b) const {
    // Equality means HasSameTexts on the two stored hits, not index equality, so a second hit with
    // the same texts is found as a duplicate.
    return m->hits_[a]->HasSameTexts(*m->hits_[b]);
}

CListCreatorModel::CListCreatorModel(IListCreatorView* view)
    : view_(view ? view : &nullView_), distinct_(16, HitHash{this}, HitEqual{this}) {}

CListCreatorModel::~CListCreatorModel() = default;

// ---- queries ---------------------------------------------------------------

int CListCreatorModel::QueryText(const std::string& text) {
    // A search or a re-filtering still running (its progress window lets
    // other windows' requests in) refuses the request before it touches the
    // query field, the Analyze box or the hits it walks.
    if (RefusesRequests()) return 0;
    // With code pages 932 and 950 the text is used as it is, and with 936 the language strategy
    // converts it. With any other code page the query stays empty.
    CJString query(CJString::kSjis);
    if (codePage_ == 932 || codePage_ == 950) {
        query.assign(text);
    } else if (codePage_ == 936) {
        query.assign(GetLanguageTools()->GetLanguageStrategy()->ConvertText(text, true));
    }
    // Analyze is unchecked and the view told before the empty-text check, so even an empty text
    // clears Analyze. The stored query text, the field and the hits stay.
    analyze_ = false;
    view_->SettingsChanged();
    if (text.empty()) return 0;
    queryText_ = text;
    view_->ShowQueryText(text);
    return RunQuery(query);
}

int CListCreatorModel::QueryAnalyzed(const std::string& text) {
    if (RefusesRequests()) return 0;
    // The wait cursor lasts through word extraction and through a fallback to QueryText.
    BusyCursor wait;
    CJString query(text, codePage_ == 932 ? CJString::kSjis : CJString::kNone);
    analyze_ = true;
    view_->SettingsChanged();
    std::string words;
    GetLanguageTools()->GetLanguageStrategy()->ExtractWords(words, query);
    // No words were extracted, so a plain query runs instead, and that also unchecks Analyze
    // again.
    if (words.empty()) return QueryText(text);
    queryText_ = text;
    view_->ShowQueryText(text);
    return RunQuery(CJString(words, CJString::kSjis));
}

int CListCreatorModel::RunQuery(const CJString& query) {
    // Runs before busy_ is set; the setup question it may ask has its own event loop.
    CheckDictionaries();
    // (The setup question above may have let another request in.)
    if (RefusesRequests()) return 0;
    // Set only after the refusal checks, so a refused request leaves busy_ as it was.
    BusyFlag busy(busy_);
    // The reader works on EUC-JP. Shift-JIS input (code page 932) is converted; other input is
    // only relabelled as EUC.
    CJString readerQuery = codePage_ == 932 ? query.ToEUC() : CJString(query, CJString::kEuc);
    // ClearResults does nothing while a re-filtering runs, so in that case the old hits stay and
    // the new ones are appended to them.
    ClearResults();
    // The rows appear in the order read: no sort mark (the column stays).
    sortState_ = 0;
    int count = 0;
    // Reset before each search, so the flag only describes the last search.
    missedDictionary_ = false;
    const int dictionaries = GetEdictCount();
    for (int i = 0; i < dictionaries; ++i) {
        // The third argument passes the Analyze state to the reader as 1 or 0.
        if (!reader_.Open(readerQuery, i, analyze_ ? 1 : 0)) {
            // Only a file that could not be read (after its box) leaves the
            // query to be run again; a declined query or dictionary does not.
            if (reader_.OpenFailedOnFile()) missedDictionary_ = true;
            continue;
        }
        BusyCursor wait;
        view_->SetControlsEnabled(false);
        // count includes duplicates that AddResult drops, so the returned number can exceed
        // GetStoredCount.
        while (std::unique_ptr<CEntry> hit = reader_.Next()) {
            ++count;
            AddResult(std::move(hit));
        }
        reader_.Close();
        UpdateTitle();
        view_->SetControlsEnabled(true);
        // Rows are painted between dictionaries but not after the last one, where SearchFinished
        // follows.
        if (i + 1 < dictionaries) view_->ShowRowsNow();
    }
    view_->SearchFinished();
    return count;
}

void CListCreatorModel::PrepareDictionaries() {
    // Not while a search runs, since it works through the same reader.
    if (busy_) return;
    for (int i = 0, n = GetEdictCount(); i < n; ++i) reader_.Prepare(i);
}

void CListCreatorModel::StopSearch() {
    // Ends the reader's search by closing its progress window; without a running search it does
    // nothing.
    if (reader_.IsSearchRunning()) reader_.CloseProgress();
}

// ---- hits and rows ---------------------------------------------------------

void CListCreatorModel::ClearResults() {
    // The re-filtering walks the stored hits: they stay until it ends.
    if (filtering_) return;
    // The set is cleared before hits_ because its functors look into hits_.
    distinct_.clear();
    rows_.clear();
    hits_.clear();
    // The kanji cache is indexed by hit, so it must be emptied with the hits.
    hitKanji_.clear();
    view_->RowsChanged(true);
}

void CListCreatorModel::AddResult(std::unique_ptr<CEntry> hit) {
    if (!hit) return;
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    // Pinyin readings are converted before the hit is stored, so duplicate detection and the
    // filters both see the converted reading.
    if (strategy->UsesPinyin()) hit->SetAttr2(strategy->ConvertText(hit->GetAttr2(), false));
    const uint32_t index = uint32_t(hits_.size());
    hits_.push_back(std::move(hit));
    // The index is pushed first because HitHash reads hits_[index]. A duplicate is then popped,
    // which keeps hits_ and distinct_ in step.
    if (!distinct_.insert(index).second) {
        hits_.pop_back();
        return;
    }
    // In Analyze mode every distinct hit becomes a row, whatever the filter settings.
    if (analyze_ || PassesFilters(*hits_[index])) AddResultRow(index);
}

void CListCreatorModel::AddResultRow(uint32_t index) {
    rows_.push_back(index);
    view_->RowsChanged(false);
}

std::string CListCreatorModel::GetCell(size_t row, int column) const {
    // A row out of range gives an empty cell instead of failing.
    if (row >= rows_.size()) return std::string();
    const CEntry& hit = *hits_[rows_[row]];
    switch (column) {
    // Headword and reading are converted only for Japanese; the meanings column always goes
    // through EucToSjis.
    case 0: return IsJapanese() ? EucToSjis(hit.GetAttr1()) : hit.GetAttr1();
    case 1: return IsJapanese() ? EucToSjis(hit.GetAttr2()) : hit.GetAttr2();
    case 2: return EucToSjis(hit.GetAttr3());
    // The type column gives text only while four columns are shown.
    case 3: return columns_ > 3 ? hit.GetTypeText() : std::string();
    default: return std::string();
    }
}

std::string CListCreatorModel::GetTitle() const {
    // For example, 3 rows passing the filters out of 10 stored hits gives "Dictionary (3 of 10)".
    return "Dictionary (" + std::to_string(rows_.size()) + " of " + std::to_string(hits_.size()) + ")";
}

void CListCreatorModel::SortRows(int column, bool ascending) {
    if (column < 0 || column > 3) return;
    std::vector<std::pair<std::string, uint32_t>> keyed;
    keyed.reserve(rows_.size());
    // The keys are the displayed cell texts, so the sort order follows converted text compared
    // byte-wise, not the stored EUC text.
    for (size_t r = 0; r < rows_.size(); ++r) keyed.emplace_back(GetCell(r, column), rows_[r]);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    // Only the row indexes move; hits_ and the kanji cache keyed by hit index are untouched.
    for (size_t r = 0; r < rows_.size(); ++r) rows_[r] = keyed[r].second;
    view_->RowsChanged(true);
}

void CListCreatorModel::OnColumnClick(int column) {
    if (column < 0 || column >= columns_) return;
    // Repeated clicks on one column step through the states: 0 text ascending, 1 text descending,
    // 2 length ascending, 3 length descending, then 4 acts like 0 because only bits 0 and 1 are
    // read. A click on a new column restarts at 0.
    sortState_ = column == sortColumn_ ? sortState_ + 1 : 0;
    sortColumn_ = column;
    const bool ascending = (sortState_ & 1) == 0;
    // With bit 1 clear the sort is by text only.
    if ((sortState_ & 2) == 0) {
        SortRows(column, ascending);
        return;
    }
    // By length, the text deciding among equal lengths.
    std::vector<std::pair<std::string, uint32_t>> keyed;
    keyed.reserve(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r) keyed.emplace_back(GetCell(r, column), rows_[r]);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        // Length is in bytes of the displayed text, so a two-byte character counts as 2.
        if (a.first.size() != b.first.size())
            return ascending ? a.first.size() < b.first.size() : b.first.size() < a.first.size();
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (size_t r = 0; r < rows_.size(); ++r) rows_[r] = keyed[r].second;
    view_->RowsChanged(true);
}

// ---- the focused cell --------------------------------------------------------

void CListCreatorModel::SetColumnCount(int columns) {
    // For example, 5 becomes 4 and 0 becomes 1. If the focus column is now past the last column,
    // it moves to the last column and the view is told.
    columns_ = std::clamp(columns, 1, 4);
    if (focusColumn_ >= columns_) {
        focusColumn_ = columns_ - 1;
        view_->FocusColumnChanged();
    }
}

void CListCreatorModel::SetReportView(bool report) {
    reportView_ = report;
    // List view shows only headwords, so the focus is forced back to column 0.
    if (!report && focusColumn_ != 0) {
        focusColumn_ = 0;
        view_->FocusColumnChanged();
    }
}

void CListCreatorModel::SetFocusColumn(int column) {
    // Outside report view only column 0 counts as shown.
    const int shown = reportView_ ? columns_ : 1;
    if (column < 0 || column >= shown || column == focusColumn_) return;
    focusColumn_ = column;
    view_->FocusColumnChanged();
}

void CListCreatorModel::MoveFocusColumn(int direction) {
    const int shown = reportView_ ? columns_ : 1;
    // Any direction other than 0 or 1 keeps this 0, which sends the focus to column 0.
    int column = 0;
    if (direction == 0)
        column = std::max(0, focusColumn_ - 1);
    else if (direction == 1)
        column = std::min(shown - 1, focusColumn_ + 1);
    // For example, with the focus in column 0, direction 0 gives max(0, -1) = 0, so nothing
    // changes and the view is not told.
    if (column == focusColumn_) return;
    focusColumn_ = column;
    view_->FocusColumnChanged();
}

std::string CListCreatorModel::GetFocusedCell(size_t row) const { return GetCell(row, focusColumn_); }

bool CListCreatorModel::RowHasKanji(size_t row) const {
    if (row >= rows_.size() || !IsJapanese()) return false;
    const uint32_t hit = rows_[row];
    // The cache grows lazily to the number of stored hits, with -1 meaning not yet computed. It is
    // keyed by hit, not row, so sorting keeps it valid.
    if (hitKanji_.size() < hits_.size()) hitKanji_.resize(hits_.size(), -1);
    // Checks the displayed Shift-JIS headword, not the stored EUC text.
    if (hitKanji_[hit] < 0) hitKanji_[hit] = CJString(GetCell(row, 0), CJString::kSjis).ContainsKanji() ? 1 : 0;
    return hitKanji_[hit] != 0;
}

// ---- filters ---------------------------------------------------------------

bool CListCreatorModel::PassesFilters(const CEntry& hit) {
    const DictionaryFilters& f = filters_;
    // The query is checked again only when a match mode is set or Analyze is on.
    if ((f.matchMode != 0 || analyze_) && !MatchesQuery(hit)) return false;
    CJString headword(hit.GetAttr1(), CJString::kEuc);
    // Checked before the kanji restriction, so a hit hidden by the common toggles never loads
    // kanjidic.
    if (hit.IsCommon() ? !f.showCommon : !f.showUncommon) return false;
    if (f.restriction != 0 && !PassesKanjiRestriction(headword)) return false;
    if (f.noKatakana && headword.ContainsKatakanaEuc()) return false;
    if (f.onlyKanjiHiragana && !headword.IsKanjiWithOkurigana()) return false;
    // Only one category decides, in this order: ending in i, then verb ending, then containing
    // kana, else compound. For example, a headword that ends in i and also contains kana is judged
    // by the adjectives setting only.
    if (headword.EndsWithI()) return f.adjectives != 0;
    if (headword.HasVerbEnding()) return f.verbs != 0;
    if (headword.ContainsKanaEuc()) return f.others != 0;
    return f.compounds != 0;
}

bool CListCreatorModel::MatchesQuery(const CEntry& hit) const {
    const int p = filters_.matchPosition;
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    if (strategy->UsesPinyin()) {
        CEdictEntry r(strategy->ConvertText(hit.GetAttr2(), true));
        // The offset counts characters, not tone digits. For example, with position 3 and reading
        // "a1bc", o starts at 2, the digit at index 1 raises it to 3, and the scan stops at index
        // 2, so the match is tried at byte 3.
        int o = p - 1;
        for (int s = 0; s < o && s < int(r.size()); ++s)
            if (std::isdigit(static_cast<unsigned char>(r[size_t(s)]))) ++o;
        if (MatchText(r, o)) return true;
    } else if (MatchText(CEdictEntry(hit.GetAttr2()), (p - 1) * 2)) {
        return true;
    }
    // The headword also uses two bytes per character, and the meanings below use one byte each
    // (position 3 gives offset 2).
    if (MatchText(CEdictEntry(hit.GetAttr1()), 2 * p - 2)) return true;
    const std::string& meanings = hit.GetAttr3();
    size_t pos = 0;
    // Meanings are split at ';' with leading spaces skipped, and each piece is matched without its
    // tags.
    while (pos <= meanings.size()) {
        while (pos < meanings.size() && std::isspace(static_cast<unsigned char>(meanings[pos]))) ++pos;
        size_t end = meanings.find(';', pos);
        if (end == std::string::npos) end = meanings.size();
        CEdictEntry g(meanings.substr(pos, end - pos));
        g.RemoveTags();
        if (MatchText(g, p - 1)) return true;
        // A piece beginning with "to " is also tried without that prefix, so "to eat" can match a
        // query for "eat".
        if (g.size() > 3 && g.compare(0, 3, "to ") == 0 && MatchText(CJString(g.substr(3), g.GetEncoding()), p - 1))
            return true;
        // The last piece ends the loop here, so pos never passes the end.
        if (end == meanings.size()) break;
        pos = end + 1;
    }
    return false;
}

bool CListCreatorModel::MatchText(const CJString& text, int byteOffset) const {
    // In Analyze mode each term must fill the whole field, whatever match mode is set.
    if (analyze_) return reader_.IsQueryTerm(text);
    switch (filters_.matchMode) {
    case 0:
    // Modes 0 and 1 both match whole terms; mode 0 only reaches this point together with Analyze,
    // through PassesFilters.
    case 1: return reader_.IsQueryTerm(text);
    case 2: return reader_.MatchesTermAt(text, 0);
    case 3: return reader_.EndsWithTerm(text);
    case 4: return reader_.MatchesTermAt(text, byteOffset);
    default: return false;
    }
}

bool CListCreatorModel::PassesKanjiRestriction(const CJString& headword) {
    const DictionaryFilters& f = filters_;
    // A restriction with an empty range text restricts nothing; for example, after choosing New
    // Nelson the range texts are cleared, so every headword passes until a range is typed.
    if (f.restriction == 0 || f.rangeFrom.empty() || f.rangeTo.empty()) return true;
    if (f.restriction < 1 || f.restriction > 6) return true;
    // One reader serves the whole filtering: it keeps the file in memory,
    // and the kanji lines it finds go into the shared cache.
    if (!kanjidic_) kanjidic_ = std::make_unique<CKanjidicDictionary>();
    // Walks the headword in two-byte steps and checks each pair that is an EUC kanji; kana pairs
    // are skipped.
    for (int i = 0; i + 1 < headword.GetLength(); i += 2) {
        CJString pair = headword.Mid(i, 2);
        if (!pair.IsEucKanjiAt(0)) continue;
        CKanjidicEntry line;
        kanjidic_->GetKanjiLine(pair, line);
        std::string value;
        switch (f.restriction) {
        case 1: value = line.GetGrade(); break;
        case 2: value = line.GetKanjiAndKanaIndex(); break;
        case 3: value = line.GetNewNelsonIndex(); break;
        case 4: value = line.GetHalpernIndex(); break;
        case 5: value = line.GetHaigIndex(); break;
        case 6: value = line.GetDeRooCode(); break;
        }
        int v = 0;
        // An empty value, or one that is no number, has no place in the range.
        if (!ReadInt(value, v)) return false;
        // Every kanji of the headword must lie within lower..upper; the first one outside rejects
        // the hit.
        if (v < f.lower || v > f.upper) return false;
    }
    return true;
}

void CListCreatorModel::ApplyFilters() {
    // During a search the rows found so far are filtered again; the search
    // then goes on with the new settings.
    if (filtering_) return;
    // filtering_ makes ClearResults and new queries hold off while this loop walks hits_.
    BusyFlag busy(filtering_);
    // Taken before the loop because a search may be running underneath, and then its controls must
    // stay disabled afterwards.
    const bool searching = busy_;
    BusyCursor wait;
    rows_.clear();
    view_->RowsChanged(true);
    view_->SetControlsEnabled(false);
    {
        std::unique_ptr<IProgress> progress = GetProgressFactory().Create("Please wait...");
        const long long total = (long long)hits_.size();
        progress->SetRange(total);
        for (size_t k = 0; k < hits_.size(); ++k) {
            // Step returns false once the user stops; the loop ends and the rows added up to that
            // point stay.
            if (!progress->Step((long long)k)) break;
            if (PassesFilters(*hits_[k])) AddResultRow(uint32_t(k));
        }
        // Completes the bar only when the user did not stop.
        if (!progress->Stopped()) progress->Step(total);
    }
    // A search still running keeps its controls disabled.
    if (!searching) view_->SetControlsEnabled(true);
    UpdateTitle();
}

bool CListCreatorModel::SelectRestriction(int index) {
    DictionaryFilters& f = filters_;
    f.restriction = index;
    if (index == 1) {
        f.rangeFrom = "1";
        f.rangeTo = "8";
    } else if (index == 2) {
        f.rangeFrom = "1";
        f.rangeTo = "1945";
    } else {
        f.rangeFrom.clear();
        f.rangeTo.clear();
    }
    // Parsing an empty text leaves the old bound in place, which does not matter because
    // PassesKanjiRestriction ignores a range with an empty text.
    DictionaryFilters::ParseBound(f.rangeFrom, f.lower);
    DictionaryFilters::ParseBound(f.rangeTo, f.upper);
    view_->SettingsChanged();
    // For example, index 0 gives true, 1 or 2 give true with their presets, and 3 to 6 give false
    // because their range texts are empty.
    return index == 0 || (!f.rangeFrom.empty() && !f.rangeTo.empty() && index > 0);
}

bool CListCreatorModel::ReadMatchPosition(const std::string& text, int& position) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    // One sign is allowed, so " +12 " reads as 12 and "-3" as -3.
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const size_t digits = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // At least one digit and at most nine, so std::stoi below always fits in an int and never
    // throws. "", "+", "12a" and ten digits all give false.
    if (j == digits || j - digits > 9) return false;
    size_t k = j;
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
    // Only trailing white space may follow the digits.
    if (k != text.size()) return false;
    position = std::stoi(text.substr(i, j - i));
    return true;
}

bool CListCreatorModel::AcceptsShortcut(bool ctrl, bool alt, bool repeat, bool toControl) {
    return ctrl && !alt && !repeat && toControl;
}

bool CHeldKeys::Press(int key) {
    // A repeated key-down of a held key is no new press.
    if (IsHeld(key)) return false;
    held_.push_back(key);
    return true;
}

// Removes every copy of the key; Press never adds a key that is already held.
void CHeldKeys::Release(int key) { held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end()); }

bool CHeldKeys::IsHeld(int key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

int CListCreatorModel::ClampMatchPosition(int position) {
    // For example, 45 gives 40, 0 or -3 give 1, and 17 stays 17.
    if (position > 39) return 40;
    if (position < 2) return 1;
    return position;
}

bool CListCreatorModel::HandleShortcut(int key) {
    // Upper-casing lets 'n' and 'N' act alike.
    key = std::toupper(key);
    int mode = -1;
    switch (key) {
    case 'N': mode = 0; break;
    case 'E': mode = 1; break;
    case 'H': mode = 2; break;
    case 'T': mode = 3; break;
    default:
        if (key >= '1' && key <= '6') mode = 4;
        break;
    }
    if (mode < 0) return false;
    filters_.panelShown = 1;
    filters_.matchMode = mode;
    // The digit becomes the position: '4' gives position 4.
    if (mode == 4) filters_.matchPosition = key - '0';
    view_->SettingsChanged();
    ApplyFilters();
    return true;
}

void CListCreatorModel::ShowFilterPanel(bool shown) {
    // Showing the panel only changes the flag; hiding it resets the filters, and the rows are
    // filtered again.
    filters_.panelShown = shown ? 1 : 0;
    if (shown) {
        view_->SettingsChanged();
        return;
    }
    filters_.Reset();
    view_->SettingsChanged();
    ApplyFilters();
}

void CListCreatorModel::ToggleCommon() {
    // Each toggle filters the stored hits again at once.
    filters_.showCommon = !filters_.showCommon;
    ApplyFilters();
}

void CListCreatorModel::ToggleUncommon() {
    filters_.showUncommon = !filters_.showUncommon;
    ApplyFilters();
}

// ---- dictionaries ----------------------------------------------------------

namespace {
int FindDictionary(const std::string& title, int count) {
    for (int n = 0; n < count; ++n)
        if (ReadDictFileSettings(n).title == title) return n;
    return -1;
}
}  // namespace

bool CListCreatorModel::IsDictionaryListCurrent() const {
    const int count = GetEdictCount();
    // The list is current only when it has one row per configured dictionary and each row's title
    // finds a dictionary with the same active flag.
    if (int(dictRows_.size()) != count) return false;
    for (const DictListRow& row : dictRows_) {
        int n = FindDictionary(row.title, count);
        if (n < 0) return false;
        if ((ReadDictFileSettings(n).active != 0) != row.selected) return false;
    }
    return true;
}

bool CListCreatorModel::FillDictionaryList() {
    if (IsDictionaryListCurrent()) return false;
    const int count = GetEdictCount();
    const std::string language = GetLanguageTools()->GetCurrentLanguageName();
    std::vector<DictListRow> rows;
    std::vector<int> ofLanguage;
    for (int n = 0; n < count; ++n) {
        CDictFileSettings s = ReadDictFileSettings(n);
        // A dictionary with no language set is listed for every language.
        if (!s.language.empty() && s.language != language) continue;
        rows.push_back({s.title, s.active != 0});
        ofLanguage.push_back(n);
    }
    // Rows are ordered by title, and SetDictionarySelection pairs its flags with this order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DictListRow& a, const DictListRow& b) { return a.title < b.title; });
    const bool any = std::any_of(rows.begin(), rows.end(), [](const DictListRow& r) { return r.selected; });
    // Only the settings change here; the rows kept below still show none selected until the next
    // fill.
    if (!any) {
        for (int n : ofLanguage) {
            CDictFileSettings s = ReadDictFileSettings(n);
            s.active = 1;
            WriteDictFileSettings(n, s);
        }
    }
    dictRows_ = std::move(rows);
    return true;
}

void CListCreatorModel::SetDictionarySelection(const std::vector<bool>& selected) {
    const int count = GetEdictCount();
    // Flags beyond the shorter of the two lists are ignored, and a title that is no longer found
    // changes only the row.
    for (size_t i = 0; i < dictRows_.size() && i < selected.size(); ++i) {
        dictRows_[i].selected = selected[i];
        int n = FindDictionary(dictRows_[i].title, count);
        if (n < 0) continue;
        CDictFileSettings s = ReadDictFileSettings(n);
        s.active = selected[i] ? 1 : 0;
        WriteDictFileSettings(n, s);
    }
}

bool CListCreatorModel::HasSelectedDictionary() const {
    return std::any_of(dictRows_.begin(), dictRows_.end(), [](const DictListRow& r) { return r.selected; });
}

void CListCreatorModel::CheckDictionaries() {
    // Runs before each search, so a search with no selected row may first ask the setup question.
    if (!HasSelectedDictionary()) OfferDictionarySetup();
}

void CListCreatorModel::RefreshDictionaryRows() {
    if (FillDictionaryList()) view_->DictionaryRowsChanged();
}

void CListCreatorModel::OfferDictionarySetup() {
    // One question at a time: the box's own event loop lets the window's
    // first-showing offer or another search ask again behind it.
    if (askingSetup_) return;
    // The counter counts every question actually asked; calls refused by the guard do not count.
    askingSetup_ = true;
    ++setupQuestions_;
    if (GetUi().MessageBox(kConfigQuestion, "Dictionary Configuration", ui::YesNo, ui::Question) == ui::IdYes) {
        CSetupForMissingDictionary missing;
        // Runs the dictionary files setup only on Yes; a No just clears the guard and reads the
        // rows again.
        GetToolWindowManager()->RunDictionarySetup(nullptr, std::string());
    }
    askingSetup_ = false;
    // The rows show what the setup made, so the next search does not ask.
    RefreshDictionaryRows();
}

std::string CListCreatorModel::GetFirstSelectedDictionary() const {
    for (const DictListRow& r : dictRows_)
        if (r.selected) return r.title;
    return std::string();
}

// ---- result commands -------------------------------------------------------

std::string CListCreatorModel::GetHeadwords(const std::vector<size_t>& rows) const {
    std::string out;
    // Headwords are joined with no separator.
    for (size_t r : rows) out += GetCell(r, 0);
    return out;
}

std::string CListCreatorModel::GetTextpadText(const std::vector<size_t>& rows) const {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        // CR LF goes between lines only, never after the last one.
        if (i) out += "\r\n";
        out += GetCell(rows[i], 0) + " [" + GetCell(rows[i], 1) + "] " + GetCell(rows[i], 2);
    }
    return out;
}

std::vector<std::unique_ptr<CEntry>> CListCreatorModel::MakeRowEntries(const std::vector<size_t>& rows,
                                                                       bool withType) const {
    std::vector<std::unique_ptr<CEntry>> out;
    for (size_t r : rows) {
        // The new entries hold only displayed cells, so their texts are in the window's code page,
        // not EUC.
        auto e = std::make_unique<CEntry>(nullptr, 0, 0);
        e->SetAttr1(GetCell(r, 0));
        e->SetAttr2(GetCell(r, 1));
        e->SetAttr3(GetCell(r, 2));
        if (withType) e->SetAttr4(GetCell(r, 3));
        out.push_back(std::move(e));
    }
    return out;
}

bool CListCreatorModel::CopySelectionAsEntries(const std::vector<size_t>& rows) const {
    BusyCursor wait;
    std::vector<std::unique_ptr<CEntry>> entries = MakeRowEntries(rows, false);
    std::vector<const CEntry*> view;
    // Borrowed pointers; entries owns the records until the clipboard call returns.
    for (auto& e : entries) view.push_back(e.get());
    // The cells are in the window's code page, the meanings always in
    // Shift-JIS: a paste converts them into the document's code pages.
    return GetClipboard().Set(ToolEntryClipboardData(EntryRecords(view), {codePage_, codePage_, 932, codePage_}));
}

bool CListCreatorModel::AddToSelectedStack(const std::vector<size_t>& rows, const ScreenRect& source) const {
    if (rows.empty()) return false;
    // Records that did not reach the clipboard must not be replaced by
    // whatever the clipboard held before.
    if (!CopySelectionAsEntries(rows)) {
        GetUi().MessageBox("Copy failed", "Error", ui::OK, ui::NoIcon);
        return false;
    }
    // Reached only after a successful copy.
    return GetToolWindowManager()->AddToSelectedStack(source);
}

bool CListCreatorModel::CanShowKanjiInfo(const std::vector<size_t>& rows) const {
    // Only Japanese rows can have kanji info; one row with a kanji headword is enough.
    if (!IsJapanese()) return false;
    for (size_t r : rows)
        if (RowHasKanji(r)) return true;
    return false;
}

int CListCreatorModel::PasteClipboard(std::function<bool()> wanted) {
    if (RefusesRequests()) return 0;
    LanguageToolsRef tools = GetLanguageTools();
    FontSpec font = tools->GetGeneralFont();
    // The count lives in shared storage because the callback may run later, after this call has
    // returned 0.
    auto found = std::make_shared<int>(0);
    tools->PasteFromClipboard(pasteRead_, &font, [this, found, wanted](const std::string& text) {
        // wanted is asked when the text arrives, so a paste that is no longer wanted runs no
        // query.
        if (!wanted || wanted()) *found = PasteText(text);
    });
    return *found;
}

int CListCreatorModel::PasteText(const std::string& text) {
    if (RefusesRequests()) return 0;
    queryText_ = text;
    view_->ShowQueryText(text);
    // PasteText sets the field and Analyze itself, and QueryAnalyzed sets them again after its own
    // refusal check.
    analyze_ = true;
    view_->SettingsChanged();
    return QueryAnalyzed(text);
}

bool CListCreatorModel::AutoPasteTick(std::function<bool(const std::string&)> take) {
    // A poll is skipped while the previous read still waits.
    if (!autoPaste_ || autoPasteRead_.Waiting()) return false;
    LanguageToolsRef tools = GetLanguageTools();
    FontSpec font = tools->GetGeneralFont();
    auto taken = std::make_shared<bool>(false);
    tools->PasteFromClipboard(autoPasteRead_, &font, [this, taken, take](const std::string& text) {
        // A clipboard without text (the program's own entry records, or its
        // owner gone or silent) brings no new query: the query and its
        // results stay.
        if (!autoPaste_ || text.empty() || text == lastAutoPasted_) return;
        if (take && !take(text)) return;
        // The text is remembered only once take accepts it, so a rejected text is offered again at
        // the next poll.
        lastAutoPasted_ = text;
        *taken = true;
    });
    return *taken;
}

std::vector<size_t> CListCreatorModel::AllRows() const {
    // Row positions 0..n-1, not hit indexes.
    std::vector<size_t> all(rows_.size());
    for (size_t r = 0; r < all.size(); ++r) all[r] = r;
    return all;
}

int CListCreatorModel::PrintRows(const std::vector<size_t>& rows, bool all, int mode) const {
    // The selected rows print with their type as attribute 4; all rows
    // without it.
    std::vector<std::unique_ptr<CEntry>> entries = all ? MakeRowEntries(AllRows(), false) : MakeRowEntries(rows, true);
    std::vector<CEntry*> list;
    for (auto& e : entries) list.push_back(e.get());
    LanguageToolsRef tools = GetLanguageTools();
    // The third font, used for the meanings, is the western one.
    const PrintFonts fonts = {tools->GetGeneralFont(), tools->GetGeneralFont(), tools->GetWesternFont(),
                              tools->GetGeneralFont()};
    // Only list printing (mode 1) gets a title and the query field's text as subtitle; other modes
    // pass empty strings.
    const bool asList = mode == 1;
    return GetService<IPrintingHost>().PrintEntries(list, mode, fonts,
                                                    asList ? "Glyphoscope dictionary query result" : "",
                                                    asList ? AttributeTextForDisplay(view_->QueryFieldText(), codePage_)
                                                           : std::string());
}
