#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dict/DictionaryFile.h"
#include "dict/KanjidicEntry.h"

struct KanjidicText;

// Reads the KANJIDIC file named by the "DictFiles" value "Kanjidic": a text
// search over its lines (FindFirst/FindNext, with the progress window and its
// Stop button), lookups by index number, the line of one kanji, and the
// radical table. Lines found by kanji or index number go into the
// process-wide kanji-line cache.
//
// A reader keeps the file's bytes in memory from its first access on, and
// reads them again only when the file (path, size or time) changed, so a
// reader that answers many lookups scans memory, not the disk. Lines are
// taken whole whatever their length; a CR before the LF is dropped, the LF
// stays on the line. A path that is no regular readable file gives empty
// answers.
class CKanjidicDictionary : public CDictionaryFile {
public:
    CKanjidicDictionary();
    ~CKanjidicDictionary() override;

    // Starts a search (text in EUC-JP) and answers its first hit. Patterns:
    // the text and, unless exactEnding, up to four okurigana variants with a
    // "." before the last 1..4 double-byte characters; with wholeWord each is
    // wrapped as " x " (a text with kana: a whole reading) or "{x}" (a whole
    // meaning). Empty when the file cannot be read or nothing matches.
    CKanjidicEntry FindFirst(const std::string& text, bool wholeWord, bool exactEnding);
    // The next hit of the running search: a line that is no "#" comment and
    // holds one of the patterns (the first pattern found, its first
    // occurrence) not directly after a "W" or "Y". Empty at the end, after
    // Stop, or when no search runs.
    CKanjidicEntry FindNext();
    const std::vector<std::string>& GetPatterns() const { return patterns_; }

    // Index lookups: the first line holding " IN%d ", " V%d ", " F%d ",
    // " H%d ", " V%d " (Haig is the New Nelson field) or " DR%d ".
    CKanjidicEntry FindByKanjiKanaIndex(int n);
    CKanjidicEntry FindByNelsonIndex(int n);
    CKanjidicEntry FindByFrequency(int n);
    CKanjidicEntry FindByHalpernIndex(int n);
    CKanjidicEntry FindByHaigIndex(int n);
    CKanjidicEntry FindByDeRooIndex(int n);
    // The smallest and the largest number n for which some line holds the
    // item code + n (" V2410 " for code "V"); false when no line holds one
    // or the file cannot be read.
    bool IndexNumberSpan(const char* code, long& first, long& last);
    // The first line (comments included) whose first occurrence of the
    // pattern starts on a character boundary; the line is cached. Empty when
    // none or when the file cannot be read.
    CKanjidicEntry FindLineContaining(const std::string& pattern);

    // Sets out to the line of the kanji (two bytes, EUC-JP): from the cache,
    // else from the file (and then cached). A kanji without a line gives an
    // empty entry; a text that is not two bytes long, or a file that cannot
    // be read, leaves out unchanged.
    void GetKanjiLine(const std::string& kanji, CKanjidicEntry& out);

    // The character of a radical (the leading decimal number of the text,
    // 1..214) in Shift-JIS; empty for other numbers and for the six radicals
    // drawn as pictures.
    static CJString RadicalText(const std::string& number);
    // The picture id of the radicals "2", "35", "58", "104", "114", "162"
    // (170..175); 0 for any other text (written exactly, "35" not "035").
    static int GetRadicalBitmapId(const std::string& number);

    // The kanji-line cache: the key of a text is (signed) first byte * 256 +
    // (signed) second byte, 0 for a text shorter than two bytes.
    static int CacheKey(const std::string& text);
    static void AddToCache(const CJString& entry);
    static bool LookupCache(const std::string& text, CKanjidicEntry& out);

private:
    // The file's text, loaded or refreshed; null when it cannot be read.
    const KanjidicText* Text();
    CKanjidicEntry FindItem(const char* code, int n);

    std::shared_ptr<const KanjidicText> text_;
    std::vector<std::string> patterns_;  // at most five are used
    int patternCount_ = 0;
    bool searching_ = false;
    size_t searchPos_ = 0;
    std::shared_ptr<const KanjidicText> searchText_;
};

int GetKanjiCacheCount();
// The byte lengths of all cached lines, line ends included.
long long GetKanjiCacheBytes();
void ClearKanjiCache();
// Reads every line that is no "#" comment into the cache (with the progress
// window when showProgress). False when the file does not exist; true
// otherwise, also after Stop.
bool CacheAllKanji(bool showProgress);

// Whether the line reads as a KANJIDIC line: a kanji in EUC-JP (two bytes,
// or three of the supplementary set), a space and its four-digit hex JIS code.
bool IsKanjidicLine(const std::string& line);
// Whether one of the first 100 lines of the open file (within its first
// megabyte, read from where the file stands) is a KANJIDIC line. An EDICT
// file, a word list or any other text has none.
bool LooksLikeKanjidic(int fd);
// The same for a path: false also when it does not open as a regular file.
bool IsKanjidicFile(const std::string& path);
