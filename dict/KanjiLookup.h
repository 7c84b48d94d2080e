#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dict/KanjidicEntry.h"

// The logic of the kanji information window, the kanji selection window and
// the radical chart, over the KANJIDIC reader. Texts held here are Shift-JIS
// (as the windows show them); KANJIDIC lines are EUC-JP.

namespace kanjilookup {
// The selected texts of a list joined by "\r\n" (at most the first 100); with
// stripDot the first "." of each text goes (kun readings are sent without the
// dot before their okurigana).
std::string JoinSelected(const std::vector<std::string>& texts, bool stripDot);
// Exchange records (format 6) of the kanji (Shift-JIS, at most limit of
// them): attribute 1 the kanji, 2 its readings (two on, "; ", two kun), 3 up
// to five meanings; attribute 4 empty. Kanji without a line get empty
// readings and meanings.
std::string KanjiEntryRecords(const std::vector<std::string>& kanji, size_t limit);
}  // namespace kanjilookup

// ---------------------------------------------------------------------------
// Kanji information: the kanji list and the fields of the kanji shown.
class CKanjiInfoModel {
public:
    enum List { kMeanings = 0, kOn = 1, kKun = 2, kKanji = 3 };
    static constexpr size_t kMaxEntriesToStack = 100;

    // Lists the kanji of a Shift-JIS text that KANJIDIC holds (each once, at
    // its first place) and shows the one at character index (characters
    // counted from 0, single- and double-byte alike), else the first. Answers
    // the row to select, -1 when no kanji of the text has a line (the fields
    // then keep what they show).
    int ShowText(const std::string& text, int index);
    // Adds the entry's kanji to the list unless it is there; with select it
    // is also shown. Answers its row.
    int AddKanji(const CKanjidicEntry& entry, bool select);
    // Fills the fields from the entry. False (nothing changes) for an empty
    // entry or the kanji already shown.
    bool ShowEntry(const CKanjidicEntry& entry);
    // Empties the lists and the kanji and radical glyph; the five number
    // fields and the radical picture keep what they show.
    void Clear();
    // The line of a listed kanji (from the cache or the file); empty when none.
    static CKanjidicEntry LineOf(const std::string& sjisKanji);

    const std::vector<std::string>& Rows() const { return rows_; }
    const std::vector<std::string>& Meanings() const { return meanings_; }
    const std::vector<std::string>& OnReadings() const { return on_; }
    const std::vector<std::string>& KunReadings() const { return kun_; }
    const std::string& Kanji() const { return kanji_; }
    const std::string& Grade() const { return grade_; }
    const std::string& Strokes() const { return strokes_; }
    const std::string& Radical() const { return radical_; }
    const std::string& KanjiAndKana() const { return kanjiKana_; }
    const std::string& NewNelson() const { return nelson_; }
    // The radical's glyph (Shift-JIS), or its picture id (170..175) for the
    // six radicals without glyph; both empty / 0 outside 1..214.
    const std::string& RadicalGlyph() const { return radicalGlyph_; }
    int RadicalPicture() const { return radicalPicture_; }
    // The radical number of the kanji shown; 0 when none or not 1..214.
    int ShownRadicalNumber() const;

    // The list the commands act on: the first of meanings, on, kun with a
    // selected row, else the kanji list. selected: counts per List.
    static List ActiveList(const int selected[4]);

private:
    std::vector<std::string> rows_, meanings_, on_, kun_;
    std::string kanji_, grade_, strokes_, radical_, kanjiKana_, nelson_;
    std::string radicalGlyph_;
    int radicalPicture_ = 0;
};

// ---------------------------------------------------------------------------
// Kanji selection: query, restriction and radical, and the result cells.
class CKanjiSelectModel {
public:
    enum Restriction {
        kNone = 0, kGrade, kStrokes, kRadicalRange, kKanjiAndKana, kNelson, kHalpern, kHaig, kDeRoo,
        kRestrictionCount
    };
    // The items of the restriction list in number order.
    static const char* RestrictionName(int r);

    int restriction = kNone;
    std::string rangeFrom, rangeTo;
    bool wholeWord = false;
    bool exactEnding = true;
    bool radicalOn = false;
    std::string radicalNumber = "1";   // the radical the restriction uses

    // Chooses a restriction and its preset range (none: the range stays).
    void ChooseRestriction(int r);
    // Typing into the range start copies the text into the range end.
    void SetRangeFrom(const std::string& text) { rangeFrom = rangeTo = text; }
    // The check of a hit against the radical and the range restriction.
    // A range text or a field that holds no number does not restrict / does
    // not pass.
    bool PassesRestriction(const CKanjidicEntry& entry) const;

    // Runs the search for a query (Shift-JIS): the text search, or, for an
    // empty query under restrictions 4 to 8, the enumeration of the range
    // (with the progress window; Stop keeps the cells found). Each cell goes
    // to onRow as it is found (empty text: no kanji holds that number).
    // An enumeration without a readable range changes nothing: false.
    bool Search(const std::string& query, const std::function<void(const std::string&)>& onRow = {});
    const std::vector<std::string>& Results() const { return results_; }
    // "Kanji Selection (n matches)", "(1 match)" for one.
    std::string Title() const;
    static std::string TitleFor(size_t n);

    // The radical field typed: a text that is empty stays; one whose leading
    // number lies outside 1..214 (or that has none) resets to "1". Answers the
    // radical number text to show.
    static std::string CheckTypedRadical(const std::string& text);
    // Whether "Exact hiragana ending" can be used with the query (it holds a
    // "."); the box is cleared whenever that changes to false.
    static bool ExactEndingAvailable(const std::string& query);

private:
    void SearchText(const std::string& sjis, const std::function<void(const std::string&)>& onRow);
    bool EnumerateRange(const std::function<void(const std::string&)>& onRow);
    std::vector<std::string> results_;
};

// ---------------------------------------------------------------------------
// The radical chart: 16 columns by 15 rows, a number cell before each group
// of radicals with the same stroke count.
namespace radicalchart {
constexpr int kColumns = 16;
constexpr int kRows = 15;
// Entry g: the number of radicals before the number cell g + 1.
extern const int kGroupEnds[16];
struct Cell {
    enum Kind { kEmpty, kNumber, kRadical } kind = kEmpty;
    int value = 0;  // group number (stroke count) or radical number
};
// The cell at 0-based index c (row-major).
Cell CellAt(int c);
// The radical a click on the 1-based cell m selects; 0 for none.
int RadicalForClick(int m);
}  // namespace radicalchart
