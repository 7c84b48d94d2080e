#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Progress.h"

// The index file of an EDICT dictionary (".jdx"): no header, no trailer; a
// sequence of 32-bit little-endian numbers, each the 1-based byte position in
// the text file (as stored) of the first byte of one searchable key. The
// entries are ordered by key (CompareIndexKey, a shorter key before a longer
// one it begins) and, for equal keys, by ascending position; a (key,
// position) pair is stored once. The keys themselves are not stored.
//
// Keys of one line: the headword and its endings at even byte offsets, the
// reading (and, with "reading: all characters", its endings at even offsets),
// every gloss (after its leading "(...)" groups), the words of the glosses
// (runs of three or more bytes between separators), and, with "translations:
// all characters", every ending of a gloss.

struct EdictIndexOptions {
    bool readingAllChars = false;
    bool translationsAllChars = false;
    // The file is Shift-JIS: its lines are walked by characters (a second
    // byte may be "[", "]", "\\" ...), and a key starts only where a
    // character starts.
    bool shiftJis = false;
};

// One key: 1-based position in the text and length in bytes.
struct EdictKey {
    uint32_t position;
    uint32_t length;
    bool operator==(const EdictKey&) const = default;
};

// What CollectEdictLineKeys looked at, for tests that bound its work.
struct EdictKeyWork {
    size_t wordsVisited = 0;   // gloss words examined as word keys
};

// Adds the keys of one line (its bytes without the line end) starting at the
// 1-based position. Keys may repeat; the generator drops repeats. With onlyAt
// set, only the keys that start at that 1-based position are added.
void CollectEdictLineKeys(const char* line, size_t length, uint32_t position,
                          const EdictIndexOptions& options, std::vector<EdictKey>& out,
                          EdictKeyWork* work = nullptr, uint32_t onlyAt = 0);

// The lines longer than kMaxDictLine (dict/DictionaryFile.h) that the
// generator made keys for only in their first kMaxDictLine bytes.
struct EdictLineCuts {
    long long count = 0;
    long long firstLine = 0;  // 1-based; 0 when none was cut
};

// The warning about cut lines ("Line <n> of <path> is longer than 65536
// bytes: only its first 65536 bytes are indexed."); empty when none was cut.
std::string EdictLineCutWarning(const EdictLineCuts& cuts, const std::string& dictPath);

class CEdictIndexGenerator {
public:
    enum Status { kDone, kStopped, kCannotRead, kCannotWrite, kTooLarge };

    // Computes the entries of the whole text in index order. The progress
    // reports thousands of lines (lineCount scales its range; 0 leaves it
    // open) and is asked before every 1024th line whether to go on. False
    // when stopped.
    static bool BuildEntries(const std::string& text, const EdictIndexOptions& options,
                             std::vector<uint32_t>& entries, IProgress* progress = nullptr,
                             int lineCount = 0, int encoding = -1, EdictLineCuts* cuts = nullptr);
    // Writes the entries to a temporary file beside path, and renames it over
    // path only when every byte was written and the file closed. On failure
    // the old file stays and nothing is left behind.
    static bool WriteIndexFile(const std::string& path, const std::vector<uint32_t>& entries);

    // Reads the dictionary, builds and writes the index. The status callback
    // gets "Collecting Data..." and "Writing index file...". After
    // kCannotRead, kTooLarge or kCannotWrite, LastFileError()
    // (persist/FileIo.h) tells why.
    Status Generate(const std::string& textPath, const std::string& indexPath,
                    const EdictIndexOptions& options, IProgress& progress, int lineCount = 0,
                    const std::function<void(const std::string&)>& status = {});
    // Number of entries written by the last successful Generate.
    size_t GetEntryCount() const { return entryCount_; }
    // The lines the last Generate cut.
    const EdictLineCuts& GetLineCuts() const { return cuts_; }

private:
    size_t entryCount_ = 0;
    EdictLineCuts cuts_;
};

// What the index dialog holds while it generates.
struct EdictIndexRequest {
    std::string dictPath;     // may get ".new" appended (converted copy)
    std::string indexPath;
    EdictIndexOptions options;
    int lineCount = 0;
};

// Checks the dictionary's line ends before an index is made: true when the
// first line ends without CR. Otherwise asks whether to make a copy with LF
// line ends ("Convert dictionary"); Yes writes dictPath + ".new", points
// dictPath at it and answers true; No answers false. A dictionary that cannot
// be read gives "can't handle edict file" / "ERROR" and false; a copy that
// cannot be written gives "can't handle file(s)" / "ERROR" and false. Each
// such box names the file and the reason on a second line.
bool CheckEdictLineEnds(std::string& dictPath);

// The Generate command of the index dialog: the line-end check, the question
// before an existing index is overwritten, the generation and its messages.
// onStatus receives each status text; the answer is the last one
// ("SUCCESS: <n> positions written to <path>", "Stopped.", ...) or "" when
// nothing was started. A line longer than kMaxDictLine is named in a warning
// before the success: only its first part has keys.
std::string RunEdictIndexGeneration(EdictIndexRequest& request, IProgress& progress,
                                    const std::function<void(const std::string&)>& onStatus = {});
