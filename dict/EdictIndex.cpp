#include "dict/EdictIndex.h"
#include "platform/BoxDefaults.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dict/DictionaryFile.h"
#include "dict/EdictEntry.h"
#include "dict/IndexKey.h"
#include "persist/FileIo.h"
#include "platform/Services.h"

namespace {

constexpr size_t npos = std::string::npos;

size_t FindIn(const char* s, size_t n, char c, size_t from) {
    if (from >= n) return npos;
    const void* p = std::memchr(s + from, c, n - from);
    return p ? size_t(static_cast<const char*>(p) - s) : npos;
}

bool IsSeparator(unsigned char c) {
    static const bool* table = [] {
        static bool t[256] = {};
        for (const char* p = ",;/()<>{}-_\"'=%.?0123456789 "; *p; ++p) t[(unsigned char)*p] = true;
        return t;
    }();
    return table[c];
}

struct SortKey {
    uint64_t prefix;
    uint32_t position;
    uint32_t length;
};

// Reads the whole text; false with the reason in LastFileError().
bool ReadWholeFile(const std::string& path, std::string& out) {
    std::string reason;
    int fd = OpenRegularFileForReading(path, &reason);
    if (fd < 0) {
        SetLastFileError(reason);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        SetLastFileError(std::strerror(errno));
        ::close(fd);
        return false;
    }
    out.clear();
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (true) {
        if (got == out.size()) out.resize(out.size() + 65536);
        ssize_t r = ::read(fd, &out[got], out.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            SetLastFileError(std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (r == 0) break;
        got += size_t(r);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

// Makes the folders of path that are missing; false with the reason in
// LastFileError() when one cannot be made.
bool MakeParentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == npos || slash == 0) return true;
    std::string folder = path.substr(0, slash);
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        SetLastFileError(folder + " is not a folder");
        return false;
    }
    if (!MakeParentFolder(folder)) return false;
    if (::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) return true;
    SetLastFileError(folder + ": " + std::strerror(errno));
    return false;
}

// Writes the bytes through a temporary file beside path, renamed over path
// only when complete; the folder is made first when missing. False with the
// reason in LastFileError().
bool WriteFileAtomically(const std::string& path, const char* data, size_t size) {
    if (path.empty()) {
        SetLastFileError("no file name");
        return false;
    }
    if (!MakeParentFolder(path)) return false;
    return WriteFileReplacing(path, data, size);
}

}  // namespace

// ---------------------------------------------------------------------------

void CollectEdictLineKeys(const char* line, size_t n, uint32_t p, const EdictIndexOptions& options,
                          std::vector<EdictKey>& out, EdictKeyWork* work, uint32_t onlyAt) {
    if (n <= 2) return;
    auto add = [&](size_t at, size_t length) {
        if (onlyAt == 0 || uint32_t(p + at) == onlyAt) out.push_back({uint32_t(p + at), uint32_t(length)});
    };
    // EUC-JP lines: every byte of a double-byte character is 0xA1 or more,
    // and the Japanese fields are taken in steps of two bytes. Shift-JIS
    // lines are walked by characters.
    const bool sjis = options.shiftJis;
    auto charLength = [&](size_t i) -> size_t {
        return sjis ? CEdictEntry::CharLength(line, n, i, CJString::kSjis) : 1;
    };
    auto find = [&](char c, size_t from) -> size_t {
        if (!sjis) return FindIn(line, n, c, from);
        for (size_t i = from; i < n; i += charLength(i))
            if (line[i] == c) return i;
        return npos;
    };
    // Keys start at even offsets from the field's start; in Shift-JIS only
    // those that start a character (the same keys as the EUC-JP form of the
    // line wherever its characters are two bytes long).
    auto evenKeys = [&](size_t from, size_t end, size_t first) {
        size_t walk = from;
        for (size_t i = first; i < end; i += 2) {
            if (sjis) {
                while (walk < i) walk += charLength(walk);
                if (walk != i) continue;
            }
            if (end - i > 1) add(i, end - i);
        }
    };

    // Headword and its endings at even offsets.
    size_t s = find(' ', 0);
    if (s == npos) s = n;
    evenKeys(0, s, 0);

    // Reading.
    size_t open = find('[', 0);
    size_t r = open == npos ? 0 : open + 1;
    size_t e = find(']', r);
    if (e == npos) e = r;
    if (e - r > 1) {
        add(r, e - r);
        if (options.readingAllChars) evenKeys(r, e, r + 2);
    }

    // Glosses.
    size_t g = find('/', 0);
    if (g == npos) return;
    size_t start = g + 1;
    while (start < n && line[start] == '/') ++start;
    if (start >= n) return;
    size_t end = find('/', start);
    // Where each gloss starts (after its leading "(...)" groups) and ends.
    struct Gloss { size_t start, end; };
    std::vector<Gloss> glosses;
    while (start < n && end != npos) {
        while (line[start] == '(') {
            size_t close = find(')', start);
            if (close == npos || close >= end) break;
            start = close + 1;
            while (start < end && line[start] == ' ') ++start;
        }
        size_t glossLength = end - start;
        if (glossLength > 2) add(start, glossLength);
        if (options.translationsAllChars)
            for (size_t k = start + charLength(start); k + 1 < end; k += charLength(k)) add(k, end - k);
        glosses.push_back({start, end});
        start = end + 1;
        end = find('/', start);
    }
    if (glosses.empty()) return;

    // Words: each gloss contributes the words from its start to the end of
    // the line, except a word equal to that gloss itself. Every gloss start
    // follows a separator, so these are the words of one pass from the first
    // gloss on; a word is left out only when every gloss starting at or
    // before it equals it, i.e. when all of them equal the first gloss and
    // the word does too.
    const char* first = line + glosses[0].start;
    const size_t firstLength = glosses[0].end - glosses[0].start;
    size_t sameGlosses = 1;   // glosses[0 .. sameGlosses) all equal the first
    while (sameGlosses < glosses.size() &&
           glosses[sameGlosses].end - glosses[sameGlosses].start == firstLength &&
           std::memcmp(line + glosses[sameGlosses].start, first, firstLength) == 0)
        ++sameGlosses;
    size_t last = 0;   // the last gloss starting at or before the word
    // A separator is a character of one byte (the second byte of a
    // Shift-JIS character may look like "_" or "{").
    auto separatorAt = [&](size_t i) { return IsSeparator((unsigned char)line[i]) && charLength(i) == 1; };
    for (size_t i = glosses[0].start; i < n;) {
        if (separatorAt(i)) { ++i; continue; }
        size_t w = i;
        while (i < n && !separatorAt(i)) i += charLength(i);
        size_t wordLength = i - w;
        if (work) ++work->wordsVisited;
        if (wordLength <= 2) continue;
        while (last + 1 < glosses.size() && glosses[last + 1].start <= w) ++last;
        bool onlyItsOwnGloss = last < sameGlosses && wordLength == firstLength &&
                               std::memcmp(line + w, first, wordLength) == 0;
        if (!onlyItsOwnGloss) add(w, wordLength);
    }
}

namespace {

inline bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool IsSjisTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
inline bool IsEucByte(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }

// Folds a line as CIndexKeyFolder folds a key that starts at the line's
// start, and marks in boundary (n + 1 flags) the positions where such a
// folder is between characters: a key that starts and ends on such positions
// folds to exactly these bytes.
void FoldLine(const unsigned char* in, size_t n, unsigned char* out, unsigned char* boundary, int encoding) {
    if (encoding == CJString::kSjis) {
        for (size_t i = 0; i < n;) {
            boundary[i] = 1;
            unsigned char c = in[i];
            if (c < 0x80) {
                out[i++] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
            } else if (IsSjisLeadByte(c) && i + 1 < n && IsSjisTrailByte(in[i + 1])) {
                unsigned char c1 = c, c2 = in[i + 1];
                CJString::SjisToJis(c1, c2);
                c1 = (unsigned char)(c1 | 0x80);
                out[i] = c1 == 0xA5 ? 0xA4 : c1;
                out[i + 1] = (unsigned char)(c2 | 0x80);
                boundary[i + 1] = 0;
                i += 2;
            } else {
                out[i++] = c;
            }
        }
        boundary[n] = 1;
        return;
    }
    int state = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = in[i];
        boundary[i] = state == 0;
        if (c < 0x80) {
            state = 0;
            out[i] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
            boundary[i] = 1;
            continue;
        }
        out[i] = c;
        if (state == 1) state = 0;
        else if (state == 2) state = 3;
        else if (state == 3) state = 0;
        else if (c == 0x8F && i + 2 < n && IsEucByte(in[i + 1]) && IsEucByte(in[i + 2])) state = 2;
        else {
            state = 1;
            if (c == 0xA5) out[i] = 0xA4;
        }
    }
    boundary[n] = 1;
}

constexpr uint32_t kSlowKey = 0x80000000u;

inline uint64_t LoadPrefix(const unsigned char* folded, size_t available, size_t length) {
    unsigned char b[8] = {};
    size_t take = std::min<size_t>(std::min<size_t>(length, 8), available);
    std::memcpy(b, folded, take);
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v = (v << 8) | b[k];
    return v;
}

}  // namespace

bool CEdictIndexGenerator::BuildEntries(const std::string& text, const EdictIndexOptions& options,
                                        std::vector<uint32_t>& entries, IProgress* progress,
                                        int lineCount, int encoding, EdictLineCuts* cuts) {
    entries.clear();
    if (cuts) *cuts = EdictLineCuts();
    if (encoding < 0) encoding = DetectDictEncoding(text.data(), std::min<size_t>(text.size(), 1 << 16));
    if (progress) progress->SetRange(lineCount > 0 ? lineCount / 1000 : 0);
    EdictIndexOptions lineOptions = options;
    lineOptions.shiftJis = encoding == CJString::kSjis;

    const char* data = text.data();
    const size_t size = text.size();
    // The folded text: most keys start and end between characters, so their
    // order is a plain byte comparison of this copy. The others ("slow" keys)
    // are folded on their own when compared.
    std::vector<unsigned char> folded(size);
    std::vector<unsigned char> boundary;
    std::vector<SortKey> keys;
    keys.reserve(size / 6);
    std::vector<EdictKey> lineKeys;
    size_t lineStart = 0;
    long long lineNumber = 0;
    while (lineStart < size) {
        if (progress && (lineNumber & 1023) == 0 && !progress->Step(lineNumber / 1000)) return false;
        size_t lf = FindIn(data, size, '\n', lineStart);
        size_t lineEnd = lf == npos ? size : lf;
        size_t length = lineEnd - lineStart;
        if (length > 0 && data[lineStart + length - 1] == '\r') --length;
        if (length > kMaxDictLine) {  // keys only where a hit holds the line
            length = kMaxDictLine;
            if (cuts && cuts->count++ == 0) cuts->firstLine = lineNumber + 1;
        }
        lineKeys.clear();
        // The file's header line names the file, not a word: no keys.
        if (lineStart != 0 || !CEdictEntry::IsFileHeader(data, length, encoding))
            CollectEdictLineKeys(data + lineStart, length, uint32_t(lineStart + 1), lineOptions, lineKeys);
        if (!lineKeys.empty()) {
            if (boundary.size() < length + 1) boundary.resize(length + 1);
            FoldLine(reinterpret_cast<const unsigned char*>(data) + lineStart, length,
                     folded.data() + lineStart, boundary.data(), encoding);
            if (lineKeys.size() > 1) {
                std::sort(lineKeys.begin(), lineKeys.end(), [](const EdictKey& a, const EdictKey& b) {
                    return a.position != b.position ? a.position < b.position : a.length < b.length;
                });
                lineKeys.erase(std::unique(lineKeys.begin(), lineKeys.end()), lineKeys.end());
            }
            for (const EdictKey& k : lineKeys) {
                size_t at = k.position - 1;
                size_t rel = at - lineStart;
                if (boundary[rel] && boundary[rel + k.length])
                    keys.push_back({LoadPrefix(folded.data() + at, size - at, k.length), k.position, k.length});
                else
                    keys.push_back({IndexKeyPrefix(data + at, k.length, encoding), k.position,
                                    k.length | kSlowKey});
            }
        }
        ++lineNumber;
        lineStart = lineEnd + 1;
    }
    if (progress && !progress->Step(lineNumber / 1000)) return false;

    const unsigned char* f = folded.data();
    auto less = [data, f, encoding](const SortKey& a, const SortKey& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        uint32_t la = a.length & ~kSlowKey, lb = b.length & ~kSlowKey;
        if (la <= 8 && lb <= 8) return a.position < b.position;
        if (((a.length | b.length) & kSlowKey) == 0) {
            uint32_t m = std::min(la, lb);
            if (m > 8) {
                int c = std::memcmp(f + a.position - 1 + 8, f + b.position - 1 + 8, m - 8);
                if (c != 0) return c < 0;
            }
            if (la != lb) return la < lb;
            return a.position < b.position;
        }
        int c = CompareIndexKey(data + a.position - 1, la, data + b.position - 1, lb, 0, encoding);
        if (c != 0) return c < 0;
        return a.position < b.position;
    };
    // Distribute by the first two folded bytes (a stable counting sort),
    // then sort each bucket; a few keys are sorted at once.
    if (keys.size() < 4096) {
        std::sort(keys.begin(), keys.end(), less);
    } else {
        std::vector<uint32_t> start(65537, 0);
        for (const SortKey& k : keys) ++start[(k.prefix >> 48) + 1];
        for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        std::vector<SortKey> sorted(keys.size());
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (const SortKey& k : keys) sorted[fill[k.prefix >> 48]++] = k;
        keys.swap(sorted);
        // Large buckets first, shared by a few threads.
        std::vector<uint32_t> order;
        for (uint32_t b = 0; b + 1 < start.size(); ++b)
            if (start[b + 1] - start[b] > 1) order.push_back(b);
        std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
            return start[x + 1] - start[x] > start[y + 1] - start[y];
        });
        std::atomic<size_t> nextBucket{0};
        auto work = [&] {
            for (size_t i; (i = nextBucket.fetch_add(1)) < order.size();) {
                uint32_t b = order[i];
                std::sort(keys.begin() + start[b], keys.begin() + start[b + 1], less);
            }
        };
        unsigned threads = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
        if (keys.size() < 100000) threads = 1;
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
    }
    entries.reserve(keys.size());
    for (const SortKey& k : keys) entries.push_back(k.position);
    return true;
}

bool CEdictIndexGenerator::WriteIndexFile(const std::string& path, const std::vector<uint32_t>& entries) {
    std::vector<unsigned char> bytes(entries.size() * 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t v = entries[i];
        bytes[4 * i] = (unsigned char)(v & 0xFF);
        bytes[4 * i + 1] = (unsigned char)((v >> 8) & 0xFF);
        bytes[4 * i + 2] = (unsigned char)((v >> 16) & 0xFF);
        bytes[4 * i + 3] = (unsigned char)(v >> 24);
    }
    return WriteFileAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

CEdictIndexGenerator::Status CEdictIndexGenerator::Generate(
    const std::string& textPath, const std::string& indexPath, const EdictIndexOptions& options,
    IProgress& progress, int lineCount, const std::function<void(const std::string&)>& status) {
    entryCount_ = 0;
    cuts_ = EdictLineCuts();
    if (status) status("Collecting Data...");
    std::string text;
    if (!ReadWholeFile(textPath, text)) return kCannotRead;
    if (text.size() >= 0xFFFFFFFFull) {
        SetLastFileError("the file is too large");
        return kTooLarge;
    }
    std::vector<uint32_t> entries;
    if (!BuildEntries(text, options, entries, &progress, lineCount, -1, &cuts_)) return kStopped;
    text.clear();
    text.shrink_to_fit();
    if (status) status("Writing index file...");
    progress.SetRange((long long)(entries.size() / 1000));
    if (!WriteIndexFile(indexPath, entries)) return kCannotWrite;
    progress.Step((long long)(entries.size() / 1000));
    entryCount_ = entries.size();
    return kDone;
}

// ---------------------------------------------------------------------------

namespace {

// The error box of the index dialog: its short text, then the file and the
// system's reason on a line of their own.
void ShowFileError(const char* text, const std::string& path, const std::string& reason) {
    std::string message = std::string(text) + "\n" + QuotedForBox(path);
    if (!reason.empty()) message += ": " + reason;
    GetUi().MessageBox(message, "ERROR", ui::OK);
}

}  // namespace

bool CheckEdictLineEnds(std::string& dictPath) {
    std::string reason;
    const int fd = OpenRegularFileForReading(dictPath, &reason);
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) {
            reason = std::strerror(errno);
            ::close(fd);
        }
        ShowFileError("can't handle edict file", dictPath, reason);
        return false;
    }
    bool cr = false;
    for (int c; (c = std::fgetc(f)) != EOF && c != '\n';)
        if (c == '\r') cr = true;
    std::fclose(f);
    if (!cr) return true;

    int answer = GetUi().MessageBox(
        "The format of the selected dictionary file is not\nwell suited for indexed searches. An "
        "improved copy\nwill be generated, with the extension '.new'\n\nDo you want to generate and "
        "use this copy now?",
        "Convert dictionary", ui::YesNo);
    if (answer != ui::IdYes) return false;

    std::string text;
    if (!ReadWholeFile(dictPath, text)) {
        ShowFileError("can't handle edict file", dictPath, LastFileError());
        return false;
    }
    // CR LF becomes LF; every other byte stays.
    std::string copy;
    copy.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        copy.push_back(text[i]);
    }
    std::string newPath = dictPath + ".new";
    if (!WriteFileAtomically(newPath, copy.data(), copy.size())) {
        ShowFileError("can't handle file(s)", newPath, LastFileError());
        return false;
    }
    dictPath = newPath;
    return true;
}

std::string EdictLineCutWarning(const EdictLineCuts& cuts, const std::string& dictPath) {
    if (cuts.count <= 0) return "";
    const std::string bound = std::to_string(kMaxDictLine);
    std::string text = "Line " + std::to_string(cuts.firstLine) + " of " + QuotedForBox(dictPath) + " is longer than " + bound +
                       " bytes: only its first " + bound + " bytes are indexed";
    if (cuts.count > 1)
        text += " (and the same for " + std::to_string(cuts.count - 1) +
                (cuts.count == 2 ? " more line)." : " more lines).");
    else
        text += ".";
    return text;
}

std::string RunEdictIndexGeneration(EdictIndexRequest& request, IProgress& progress,
                                    const std::function<void(const std::string&)>& onStatus) {
    if (!CheckEdictLineEnds(request.dictPath)) return "";
    if (CanOpenDictFile(request.indexPath)) {
        int answer = GetUi().MessageBox(
            "The file " + QuotedForBox(request.indexPath) + " will be overwritten.\nProceed?",
            "Overwriting index file", ui::YesNo, ui::Question);
        if (answer != ui::IdYes) return "";
    }
    std::string last;
    auto status = [&](const std::string& text) {
        last = text;
        if (onStatus) onStatus(text);
    };
    CEdictIndexGenerator generator;
    switch (generator.Generate(request.dictPath, request.indexPath, request.options, progress,
                               request.lineCount, status)) {
        case CEdictIndexGenerator::kDone:
            if (generator.GetLineCuts().count > 0)
                GetUi().MessageBox(EdictLineCutWarning(generator.GetLineCuts(), request.dictPath), "Index file",
                                   ui::OK, ui::Warning);
            status("SUCCESS: " + std::to_string(generator.GetEntryCount()) + " positions written to " +
                   request.indexPath);
            break;
        case CEdictIndexGenerator::kStopped:
            progress.SetRange(0);
            status("Stopped.");
            break;
        case CEdictIndexGenerator::kCannotRead:
        case CEdictIndexGenerator::kTooLarge:
            ShowFileError("can't handle edict file", request.dictPath, LastFileError());
            break;
        case CEdictIndexGenerator::kCannotWrite:
            ShowFileError("can't handle file(s)", request.indexPath, LastFileError());
            break;
    }
    return last;
}
