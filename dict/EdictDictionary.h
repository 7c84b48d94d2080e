#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dict/DictionaryFile.h"
#include "dict/EdictHit.h"
#include "lang/JString.h"

class CEntry;
struct stat;
struct EdictKey;

// Searches one configured EDICT dictionary for the terms of a query and hands
// back each matching line as a new entry:
//   attribute 1  the headword
//   attribute 2  the reading, or the headword again when there is none
//   attribute 3  the glosses without their tags, joined with "; "
//   common flag  the line's "(P)" marker
//   type text    the descriptions of the line's tags
// The texts are EUC-JP, whatever the encoding of the file (a Shift-JIS
// dictionary is converted line by line).
//
// Use: Open; when it answers 1, Next until it answers null; then Close.
//
// Without an index (or with "use index" off, or an index that is missing,
// empty, damaged or older than its text) the whole text is scanned. The index
// is checked where the search reads it: every entry of a term's run, the two
// before it and the one after it must point at a position where a key of its
// line starts, in key order with its neighbours. Before first use a small
// sample is checked the same way: the first, the middle (where every search
// starts) and the last entry, each with the entry after it; the keys of their
// lines and of two lines spread over the text must lie between the first and
// the last entry's keys. An index that fails before the first hit is reported once as
// damaged and the text is scanned instead; damage met later in a long run ends
// the search with a message. Both files are read through bounds-checked
// reads: a file that shrinks during a search ends the search with the
// damaged-index message, never a fault. Without the index, a line is
// a hit when the first term (in query order) that passes the term test of
// CEdictEntry::ContainsTerm passes it; each line comes back at most once, in
// file order. Through the index, each term in turn yields every index entry
// whose text begins with the term under the index key order (ASCII letters
// without case, katakana like hiragana), in index order; a line that carries
// several such keys comes back once for each of them.
//
// The progress window of the search (caption: the dictionary's title) shows a
// bar of ten steps over the configured line count for the scan and only its
// Stop text for the indexed search. Stop ends the search as if nothing more
// matched; hits already returned stay with the caller.
class CEdictDictionary : public CDictionaryFile {
public:
    CEdictDictionary();
    ~CEdictDictionary() override;

    // Prepares the search of dictionary n (from 0) of the settings. Answers 0
    // (and shows nothing) for an inactive dictionary, one of another language
    // than the current one, or a query line shorter than two bytes; 0 after
    // "Edict file error" / "file error" when the text cannot be opened; the
    // box names the dictionary's title, the path and the reason after it.
    // The query's lines (split at CR or LF, blanks before a line skipped) are
    // the terms; a query tagged Shift-JIS is converted to EUC-JP first.
    // wholeField: the scan asks the headword, the reading or all the glosses
    // (ignoring ASCII case) to equal the term; the indexed search asks the
    // line to begin with the term and a blank.
    int Open(const CJString& query, int n, int wholeField);
    // The same with the record given instead of read from the settings.
    int OpenWith(const CJString& query, const CDictFileSettings& settings, int wholeField);
    // Whether the last Open answered 0 because the text could not be read
    // (after its box), not for a declined query or dictionary.
    bool OpenFailedOnFile() const { return fileFailed_; }
    // The next hit (owned by the caller), or null at the end or after Stop.
    std::unique_ptr<CEntry> Next();
    // Moves to the next hit without building its entry: false at the end or
    // after Stop; otherwise the hit's line (as stored) is GetLine().
    bool NextLine();
    void Close();

    // Appends a term (0 and nothing added when it is shorter than 2 bytes);
    // a term beginning "to " adds its rest as a further term when that rest
    // has at least 2 bytes.
    int AddQueryTerm(const CJString& term);

    // Index access (open indexed search only). The number of the first index
    // entry to try for the term (in the dictionary's encoding).
    long long FindFirstIndexed(const std::string& term);
    // 1 when entry i exists, points into the text and its text begins with
    // the term; the whole line holding the key is then GetLine(). Else 0.
    int ReadIndexedLine(long long i, const std::string& term);

    // Term tests over the terms of the last Open (EUC-JP).
    bool IsQueryTerm(const CJString& text) const;
    bool MatchesTermAt(const CJString& text, int position) const;
    bool EndsWithTerm(const CJString& text) const;
    const std::vector<CJString>& GetQueryTerms() const { return terms_; }

    bool IsIndexed() const { return useIndex_ != 0; }
    // The encoding of the open text: CJString::kEuc or CJString::kSjis.
    int GetFileEncoding() const { return encoding_; }
    // The line of the last hit as stored (without its line end).
    const std::string& GetLine() const { return line_; }

    // Messages about unusable indexes are shown once per index file and
    // process; tests start afresh with this.
    static void ForgetIndexWarnings();

    // The blocks of dictionary files kept for all readers, and the reads of
    // blocks made so far (for tests and benchmarks); tests start afresh with
    // ForgetBlocks (the count of reads goes on).
    struct BlockCacheStats {
        size_t keptBlocks;
        unsigned long long blockReads;
        size_t blockSize;
    };
    static BlockCacheStats GetBlockCacheStats();
    static void ForgetBlocks();

    // Reads ahead, without a message, what the first search of dictionary n
    // reads once per process while its files stay as they are: the text's
    // encoding and the check of its index. A problem found is told by the
    // search itself. Does nothing while a search runs.
    void Prepare(int n);

private:
    struct TermScan;

    struct FileWindow;

    // The check of one term's run of index entries, entry by entry.
    struct RunCheck {
        long long first = 0;      // the first entry of the run
        long long next = 0;       // the next entry to check
        long long end = -1;       // the first entry after the run, once found
        bool done = false;        // checked up to and with the entry after the run
        bool havePrevious = false;
        std::string previousLeast;          // the least key the previous entry may hold
        unsigned long long previousPosition = 0;
    };
    enum class KeysAt { kKeys, kNoKey, kUnknown };

    bool OpenIndex(const CDictFileSettings& settings);
    bool IndexFitsText();
    KeysAt EntryKeys(unsigned long long position, std::string& least, std::string& greatest,
                     unsigned long long* lineStart = nullptr);
    bool InKeyOrder(const std::string& least, unsigned long long position, const std::string& greatest,
                    unsigned long long nextPosition) const;
    bool CheckRun(RunCheck& run, const std::string& term, long long until);
    bool StartRuns();
    void DropDamagedIndex();
    void ReportDamage();
    int DetectEncoding(const struct stat& st);
    void WarnIndexOnce(const std::string& text);
    bool NextLinear();
    bool NextIndexed();
    std::unique_ptr<CEntry> MakeHit(const char* line, size_t length);
    bool WholeFieldMatches(const char* line, size_t length, const std::string& term);
    bool WholeFieldMatchesIn(std::string_view text, std::string_view term);
    // The length of an index key's text up to its first bracket, slash or
    // parenthesis (a character of its own).
    size_t KeyCut(std::string_view text) const;
    bool LinePasses(const char* line, size_t length);
    bool ReadEntryValue(long long i, unsigned long long& value);
    std::string_view TextAt(unsigned long long offset, size_t maxLength);
    bool FindLine(unsigned long long key, unsigned long long& start, unsigned long long& end);
    bool FindLineEnd(unsigned long long from, unsigned long long limit, unsigned long long& end);
    bool Refill();
    size_t FindCandidate(TermScan& scan, size_t from, size_t to) const;
    bool CountLinesTo(size_t position);
    void CloseFiles();

    int textFd_ = -1;
    bool fileFailed_ = false;
    int indexFd_ = -1;
    // Indexed search: both files, read through the block cache.
    std::unique_ptr<FileWindow> textWindow_, indexWindow_;
    bool damaged_ = false;      // a file no longer holds what the index needs
    bool checking_ = false;     // the index is being checked: damage is no message
    bool preparing_ = false;    // Prepare: an unusable index is no message yet
    // The line of the last indexed hit starts at hitStart_ of the text; a
    // further key from there up to hitReuseEnd_ lies on the same line.
    unsigned long long hitStart_ = 0, hitReuseEnd_ = 0;
    unsigned long long textSize_ = 0;
    long long indexEntries_ = 0;
    std::string textPath_;
    std::string indexPath_;
    int encoding_ = CJString::kEuc;
    CJString wholeLine_, wholeTerm_;  // a Shift-JIS line and term in EUC-JP, for "whole" mode
    std::vector<CJString> terms_;          // as given, EUC-JP
    std::vector<std::string> searchTerms_; // in the file's encoding
    int useIndex_ = 1;
    int wholeField_ = 0;
    size_t currentTerm_ = 0;
    long long currentEntry_ = 0;
    bool damagedWarned_ = false;
    std::string line_;
    std::vector<RunCheck> runs_;           // one per search term (indexed search)
    std::vector<EdictKey> lineKeys_;
    CEdictHitBuilder builder_;   // its buffers serve every hit of the search

    // Scan state: a window of the text holding whole lines.
    std::vector<char> buf_;
    size_t bufLength_ = 0;
    unsigned long long bufOffset_ = 0;   // where the buffer's first byte stands in the text
    size_t regionEnd_ = 0;   // end of the last whole line in the buffer
    size_t scanPos_ = 0;     // start of the next line to look at
    size_t countedPos_ = 0;  // line ends counted up to here
    bool eof_ = false;
    std::vector<TermScan> scans_;
};
