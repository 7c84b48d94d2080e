#include "dict/EdictDictionary.h"
#include "platform/BoxDefaults.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dict/EdictEntry.h"
#include "dict/EdictIndex.h"
#include "dict/IndexKey.h"
#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "platform/Services.h"

namespace {

constexpr size_t npos = std::string::npos;
constexpr size_t kReadChunk = 1 << 20;
// Terms looked for in the buffer between two steps of the progress (each a
// look at Stop): a term goes over at most a chunk.
constexpr size_t kTermsBetweenSteps = 64;
constexpr size_t kProbeLength = 511;
// Slots of blocks read once, per window: the index check, the binary search
// and a short run come back to a few recent places of the text, seldom of the
// index. The entries of a run from kShortRun on are kept in the shared cache
// at their first read.
constexpr size_t kTextSlots = 8;
constexpr size_t kIndexSlots = 2;
constexpr long long kShortRun = 10;

std::set<std::string>& WarnedIndexes() {
    static std::set<std::string> warned;
    return warned;
}

// The verdict on an index against its text, remembered while neither file
// changes.
struct IndexIdentity {
    dev_t indexDev, textDev;
    ino_t indexIno, textIno;
    long long indexSize, textSize, indexSec, textSec;
    long indexNsec, textNsec;
    bool operator==(const IndexIdentity&) const = default;
};

std::map<std::string, std::pair<IndexIdentity, bool>>& IndexVerdicts() {
    static std::map<std::string, std::pair<IndexIdentity, bool>> verdicts;
    return verdicts;
}

// How much text a key comparison over the term's length needs: the folding
// looks at most two bytes ahead (the tail test of a three-byte EUC-JP
// character), so a window of the term's length + 2, cut at the line end like
// the full read, compares exactly as the full read of maxLength bytes does.
size_t ProbeWindow(size_t termLength, size_t maxLength) { return std::min(maxLength, termLength + 2); }

// Lines longer than this are not taken apart into keys by the index check.
constexpr size_t kLongestCheckedLine = 1 << 16;
// Entries of a run checked before its first hit is used; a longer run is
// checked further as its hits are read.
constexpr long long kRunCheckedFirst = 8192;
constexpr long long kRunCheckStep = 4096;

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

bool HasAsciiLetter(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

ssize_t PreadAll(int fd, void* out, size_t n, unsigned long long offset) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::pread(fd, static_cast<char*>(out) + done, n - done, off_t(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        done += size_t(r);
    }
    return ssize_t(done);
}

// Number of LF bytes in [p, p + n).
size_t CountLineEnds(const char* p, size_t n) {
    size_t count = 0, i = 0;
#ifdef __SSE2__
    // Byte counters per lane (a match subtracts -1), summed before they wrap.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i lanes = zero;
        size_t blockEnd = std::min(n - (n - i) % 16, i + 255 * 16);
        for (; i < blockEnd; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
        }
        __m128i sums = _mm_sad_epu8(lanes, zero);
        count += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

}  // namespace

// A term of the scan: searched ignoring ASCII case when it holds letters
// (the hits are then checked exactly by the term test), else byte for byte.
struct CEdictDictionary::TermScan {
    std::string term;      // folded when fold is set
    bool fold = false;
    size_t next = npos;    // next candidate at or after validFrom, npos: none
    size_t validFrom = 0;
    bool known = false;    // next/validFrom describe the current buffer

    explicit TermScan(const std::string& t) : term(t), fold(HasAsciiLetter(t)) {
        if (fold)
            for (char& c : term) c = char(Fold(c));
    }

    bool MatchAt(const unsigned char* p) const {
        size_t m = term.size();
        if (!fold) return std::memcmp(p, term.data(), m) == 0;
        for (size_t k = 0; k < m; ++k)
            if (Fold(p[k]) != (unsigned char)term[k]) return false;
        return true;
    }

    // First occurrence in [from, to) (the whole match inside), npos when none.
    // Candidates are the places where the first and the last byte of the term
    // stand at the right distance (sixteen places at a time), then checked.
    size_t Find(const char* data, size_t from, size_t to) const {
        size_t m = term.size();
        if (m == 0 || to < from || to - from < m) return npos;
        const unsigned char* s = reinterpret_cast<const unsigned char*>(data) + from;
        size_t n = to - from;
        unsigned char first = term[0], last = term[m - 1];
        auto upper = [this](unsigned char c) -> unsigned char {
            return (fold && c >= 'a' && c <= 'z') ? c - 32 : c;
        };
        size_t i = 0;
#ifdef __SSE2__
        const __m128i f1 = _mm_set1_epi8(char(first)), f2 = _mm_set1_epi8(char(upper(first)));
        const __m128i l1 = _mm_set1_epi8(char(last)), l2 = _mm_set1_epi8(char(upper(last)));
        for (; i + m - 1 + 16 <= n; i += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
            __m128i ma = _mm_or_si128(_mm_cmpeq_epi8(a, f1), _mm_cmpeq_epi8(a, f2));
            __m128i mb = _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, l2));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(ma, mb)));
            while (mask) {
                unsigned bit = unsigned(__builtin_ctz(mask));
                if (MatchAt(s + i + bit)) return from + i + bit;
                mask &= mask - 1;
            }
        }
#endif
        for (; i + m <= n; ++i) {
            unsigned char c = s[i];
            if ((c == first || c == upper(first)) && MatchAt(s + i)) return from + i;
        }
        return npos;
    }
};

// Blocks of the dictionary files read with pread. A lookup reads most places
// once, and a new process pays for every page it touches: so a block read for
// the first time lands in one of a few slots of the reading window, and only
// a block read a second time (by this or a later reader, while its file is
// unchanged: same device, inode, size and time) enters the cache shared by
// all readers, where the queries of the dictionary window find it again. A
// small fixed table remembers the blocks read once. Beyond the capacity the
// least recently used blocks go first.
namespace {

// Blocks of 768 bytes: a lookup reads a few dozen places spread over both
// files; the line around a place mostly lies in one block, and the slots of
// a search stay within a few pages.
constexpr size_t kBlockSize = 768;
constexpr size_t kBlockCacheCapacity = size_t(48) << 20;

struct FileId {
    dev_t dev;
    ino_t ino;
    long long size, sec;
    long nsec;
    bool operator==(const FileId&) const = default;
};

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

inline uint64_t BlockHash(const FileId& id, unsigned long long block) {
    uint64_t h = Mix(Mix(Mix(Mix(Mix(uint64_t(id.dev), uint64_t(id.ino)), uint64_t(id.size)), uint64_t(id.sec)),
                         uint64_t(id.nsec)), block);
    // A final scramble: the table takes the low bits, the tags the high ones.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Reads a block's bytes (up to the block size, fewer at the file's end);
// its length, or 0 when the file no longer holds all of it.
size_t ReadBlock(int fd, const FileId& id, unsigned long long block, char* out) {
    unsigned long long offset = block * kBlockSize;
    if ((long long)offset >= id.size) return 0;
    size_t n = size_t(std::min<unsigned long long>(kBlockSize, (unsigned long long)id.size - offset));
    return PreadAll(fd, out, n, offset) == ssize_t(n) ? n : 0;
}

// A kept block: one allocation with its bytes, in its hash chain and in the
// list of use (oldest first).
struct CachedBlock {
    CachedBlock* older;
    CachedBlock* newer;
    CachedBlock* chain;
    uint64_t hash;
    FileId id;
    unsigned long long block;
    size_t length;
    char bytes[kBlockSize];
};

class BlockCache {
public:
    BlockCache() = default;
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    ~BlockCache() {
        while (oldest_) Drop(oldest_);
    }

    // The kept block, made the most recently used; null when not kept.
    const CachedBlock* Find(const FileId& id, unsigned long long block) {
        if (buckets_.empty()) return nullptr;
        const uint64_t hash = BlockHash(id, block);
        for (CachedBlock* b = buckets_[hash & (buckets_.size() - 1)]; b; b = b->chain)
            if (b->hash == hash && b->block == block && b->id == id) {
                Touch(b);
                return b;
            }
        return nullptr;
    }

    // Notes a block read from the file (not kept). True when it was read
    // before: the caller then reads it with Admit instead.
    bool ReadBefore(const FileId& id, unsigned long long block) {
        const uint64_t hash = BlockHash(id, block);
        const uint32_t tag = uint32_t(hash >> 32) | 1;   // 0 marks a free place
        uint32_t* set = &seen_[(hash & (kSeenSets - 1)) * kSeenWays];
        for (size_t w = 0; w < kSeenWays; ++w)
            if (set[w] == tag) {
                std::memmove(set + w, set + w + 1, (kSeenWays - 1 - w) * sizeof *set);
                set[kSeenWays - 1] = 0;
                return true;
            }
        // The newest first; the oldest of a full set is forgotten.
        std::memmove(set + 1, set, (kSeenWays - 1) * sizeof *set);
        set[0] = tag;
        return false;
    }

    // Reads the block into the cache; null when the file no longer holds it.
    const CachedBlock* Admit(int fd, const FileId& id, unsigned long long block) {
        std::unique_ptr<CachedBlock> b(new CachedBlock);
        b->length = ReadBlock(fd, id, block, b->bytes);
        ++reads_;
        if (b->length == 0) return nullptr;
        while (bytes_ + kNodeBytes > kBlockCacheCapacity && oldest_) Drop(oldest_);
        if (count_ + 1 > buckets_.size()) Rehash(std::max<size_t>(64, buckets_.size() * 2));
        b->hash = BlockHash(id, block);
        b->id = id;
        b->block = block;
        CachedBlock*& head = buckets_[b->hash & (buckets_.size() - 1)];
        b->chain = head;
        head = b.get();
        b->older = newest_;
        b->newer = nullptr;
        (newest_ ? newest_->newer : oldest_) = b.get();
        newest_ = b.get();
        ++count_;
        bytes_ += kNodeBytes;
        return b.release();
    }

    // Drops the blocks of earlier versions of the file (a walk over all
    // blocks, made only when the file is not as last seen).
    void Forget(const FileId& id) {
        FileId& seen = seen_files_[{id.dev, id.ino}];
        if (seen == id) return;
        seen = id;
        if (seen_files_.size() > 64) {   // files come and go: start the list anew
            seen_files_.clear();
            seen_files_[{id.dev, id.ino}] = id;
        }
        for (CachedBlock* b = oldest_; b;) {
            CachedBlock* next = b->newer;
            if (b->id.dev == id.dev && b->id.ino == id.ino && !(b->id == id)) Drop(b);
            b = next;
        }
    }

    // Drops every block and forgets the blocks read once.
    void Clear() {
        while (oldest_) Drop(oldest_);
        std::fill(std::begin(seen_), std::end(seen_), 0u);
        seen_files_.clear();
    }

    void CountRead() { ++reads_; }
    size_t Count() const { return count_; }
    // Kept blocks dropped so far: a pointer into one stays valid while this
    // does not change.
    unsigned long long Drops() const { return drops_; }
    unsigned long long Reads() const { return reads_; }

private:
    void Touch(CachedBlock* b) {
        if (b == newest_) return;
        Unlink(b);
        b->older = newest_;
        b->newer = nullptr;
        newest_->newer = b;
        newest_ = b;
    }

    void Unlink(CachedBlock* b) {
        (b->older ? b->older->newer : oldest_) = b->newer;
        (b->newer ? b->newer->older : newest_) = b->older;
    }

    void Drop(CachedBlock* b) {
        Unlink(b);
        CachedBlock** p = &buckets_[b->hash & (buckets_.size() - 1)];
        while (*p != b) p = &(*p)->chain;
        *p = b->chain;
        --count_;
        ++drops_;
        bytes_ -= kNodeBytes;
        delete b;
    }

    void Rehash(size_t size) {
        std::vector<CachedBlock*> buckets(size, nullptr);
        for (CachedBlock* b = oldest_; b; b = b->newer) {
            CachedBlock*& head = buckets[b->hash & (size - 1)];
            b->chain = head;
            head = b;
        }
        buckets_.swap(buckets);
    }

    // The blocks read once: sets of tags, the newest first. A lookup reads a
    // few dozen blocks; a set overflows only when one of them is forgotten
    // before its second read, which then merely comes a read later.
    static constexpr size_t kSeenSets = 128, kSeenWays = 8;
    uint32_t seen_[kSeenSets * kSeenWays] = {};
    std::vector<CachedBlock*> buckets_;   // hash chains, a power of two long
    CachedBlock* oldest_ = nullptr;
    CachedBlock* newest_ = nullptr;
    size_t count_ = 0;
    size_t bytes_ = 0;   // the blocks and their bookkeeping
    unsigned long long reads_ = 0;
    unsigned long long drops_ = 0;
    std::map<std::pair<dev_t, ino_t>, FileId> seen_files_;   // each file as last seen
    // What a block costs: its node, the allocator's share and its place in
    // the hash table.
    static constexpr size_t kNodeBytes = sizeof(CachedBlock) + 16 + 2 * sizeof(void*);
};

BlockCache& Blocks() {
    static BlockCache cache;
    return cache;
}

}  // namespace

// Bounds-checked reads of an open file through the block cache. A file that
// shrank since it was opened gives a short read, and the bytes are then not
// there: no access can fault, whatever another program does to the file.
struct CEdictDictionary::FileWindow {
    int fd;
    FileId id;
    unsigned long long size;   // the size when opened
    std::vector<char> joined;  // bytes of a range over several blocks
    // Blocks read once, in slots reused the least recently used first.
    static constexpr size_t kMaxSlots = 16;
    size_t slots;
    std::unique_ptr<char[]> slotBytes;   // made at the first read
    unsigned long long slotBlock[kMaxSlots];
    size_t slotLength[kMaxSlots] = {};   // 0: empty
    unsigned slotUse[kMaxSlots] = {};
    unsigned uses = 0;
    size_t filled = 0;   // slots [0, filled) have been used
    const char* last = nullptr;   // the block of the last read
    unsigned long long lastBlock = 0, lastDrops = 0;
    size_t lastLength = 0;
    // Blocks read from now on are kept at their first read (the long run of
    // a term: the hits come back to every place its check reads).
    bool keep = false;

    FileWindow(int f, const struct stat& st, size_t slotCount)
        : fd(f), id{st.st_dev, st.st_ino, (long long)st.st_size, (long long)st.st_mtim.tv_sec, st.st_mtim.tv_nsec},
          size((unsigned long long)st.st_size), slots(slotCount < kMaxSlots ? slotCount : kMaxSlots) {
        Blocks().Forget(id);
    }

    // The bytes of a block (its length in length); valid until the next
    // read of this window. Null when the file no longer holds it.
    const char* Block(unsigned long long block, size_t& length) {
        BlockCache& cache = Blocks();
        // The block of the last read again (most reads are), while no kept
        // block was dropped since.
        if (last && block == lastBlock && lastDrops == cache.Drops()) {
            length = lastLength;
            return last;
        }
        last = Find(cache, block, lastLength);
        lastBlock = block;
        lastDrops = cache.Drops();
        length = lastLength;
        return last;
    }

    const char* Find(BlockCache& cache, unsigned long long block, size_t& length) {
        for (size_t s = 0; s < filled; ++s)
            if (slotLength[s] && slotBlock[s] == block) {
                slotUse[s] = ++uses;
                length = slotLength[s];
                return slotBytes.get() + s * kBlockSize;
            }
        if (const CachedBlock* b = cache.Find(id, block)) {
            length = b->length;
            return b->bytes;
        }
        if (keep || cache.ReadBefore(id, block)) {
            const CachedBlock* b = cache.Admit(fd, id, block);
            if (!b) return nullptr;
            length = b->length;
            return b->bytes;
        }
        if (!slotBytes) slotBytes.reset(new char[slots * kBlockSize]);
        size_t victim = 0;
        if (filled < slots) {
            victim = filled++;
        } else {
            for (size_t s = 1; s < slots; ++s)
                if (slotUse[s] < slotUse[victim]) victim = s;
        }
        char* bytes = slotBytes.get() + victim * kBlockSize;
        cache.CountRead();
        slotLength[victim] = ReadBlock(fd, id, block, bytes);
        if (!slotLength[victim]) return nullptr;
        slotBlock[victim] = block;
        slotUse[victim] = ++uses;
        length = slotLength[victim];
        return bytes;
    }

    // The bytes [offset, offset + n) of the file as it was opened; valid
    // until the next Get. Null when the file no longer has them.
    const char* Get(unsigned long long offset, size_t n) {
        if (offset > size || n > size - offset) return nullptr;
        if (n == 0) return joined.data();
        unsigned long long first = offset / kBlockSize, last = (offset + n - 1) / kBlockSize;
        size_t length;
        if (first == last) {
            const char* b = Block(first, length);
            return b ? b + (offset - first * kBlockSize) : nullptr;
        }
        joined.resize(n);
        size_t done = 0;
        for (unsigned long long k = first; k <= last; ++k) {
            const char* b = Block(k, length);
            if (!b) return nullptr;
            size_t from = k == first ? size_t(offset - first * kBlockSize) : 0;
            size_t take = std::min(n - done, length - from);
            std::memcpy(joined.data() + done, b + from, take);
            done += take;
        }
        return joined.data();
    }
};

void CEdictDictionary::ForgetBlocks() { Blocks().Clear(); }

CEdictDictionary::BlockCacheStats CEdictDictionary::GetBlockCacheStats() {
    return {Blocks().Count(), Blocks().Reads(), kBlockSize};
}

CEdictDictionary::CEdictDictionary() : CDictionaryFile(std::string(), 80000) {}

CEdictDictionary::~CEdictDictionary() { CloseFiles(); }

void CEdictDictionary::ForgetIndexWarnings() { WarnedIndexes().clear(); }

void CEdictDictionary::CloseFiles() {
    textWindow_.reset();
    indexWindow_.reset();
    hitStart_ = hitReuseEnd_ = 0;
    runs_.clear();
    if (textFd_ >= 0) ::close(textFd_);
    if (indexFd_ >= 0) ::close(indexFd_);
    textFd_ = indexFd_ = -1;
    buf_.clear();
    buf_.shrink_to_fit();
    scans_.clear();
}

int CEdictDictionary::Open(const CJString& query, int n, int wholeField) {
    wholeField_ = wholeField;
    linesRead_ = 0;
    return OpenWith(query, ReadDictFileSettings(n), wholeField);
}

int CEdictDictionary::OpenWith(const CJString& query, const CDictFileSettings& settings, int wholeField) {
    CloseFiles();
    wholeField_ = wholeField;
    linesRead_ = 0;
    fileFailed_ = false;
    if (!settings.active) return 0;
    if (!settings.language.empty() &&
        settings.language != GetLanguageTools()->GetCurrentLanguageName())
        return 0;
    progressInterval_ = settings.lineCount;

    textPath_ = settings.textPath;
    std::string reason;
    textFd_ = OpenRegularFileForReading(textPath_, &reason);
    struct stat st;
    if (textFd_ >= 0 && ::fstat(textFd_, &st) != 0) reason = std::strerror(errno);
    if (textFd_ < 0 || !reason.empty()) {
        CloseFiles();
        fileFailed_ = true;
        // The old text stays as the first line; which dictionary, which file
        // and why follow it.
        GetUi().MessageBox("Edict file error\n\nDictionary \"" + QuotedForBox(settings.title) + "\"\n" +
                               (textPath_.empty() ? std::string("(no file named)") : QuotedForBox(textPath_)) + "\n" +
                               (textPath_.empty() ? std::string("no EDICT file is set for this dictionary")
                                                  : reason),
                           "file error", ui::OK);
        return 0;
    }
    textSize_ = (unsigned long long)st.st_size;
    encoding_ = DetectEncoding(st);
    // The terms: one per line of the query.
    terms_.clear();
    searchTerms_.clear();
    CJString text = query.GetEncoding() == CJString::kSjis ? query.ToEUC() : CJString(query, CJString::kEuc);
    size_t pos = 0;
    do {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == npos) end = text.size();
        if (!AddQueryTerm(CJString(text.substr(pos, end - pos), CJString::kEuc))) {
            CloseFiles();
            return 0;
        }
        pos = end;
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n' || text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    } while (pos < text.size());
    for (const CJString& t : terms_)
        searchTerms_.push_back(encoding_ == CJString::kSjis ? std::string(t.ToSJIS()) : std::string(t));

    useIndex_ = settings.useIndex && !settings.indexPath.empty() && OpenIndex(settings);
    if (useIndex_ && !StartRuns()) {
        DropDamagedIndex();
        useIndex_ = 0;
    }
    if (useIndex_) {
        currentTerm_ = 0;
        currentEntry_ = runs_[0].first;
    } else {
        // A small dictionary gets a buffer of its size.
        buf_.assign(size_t(std::min<unsigned long long>(kReadChunk, textSize_ + 1)), '\0');
        bufLength_ = regionEnd_ = scanPos_ = countedPos_ = 0;
        bufOffset_ = 0;
        eof_ = false;
        for (const std::string& t : searchTerms_) scans_.emplace_back(t);
    }
    ShowProgress(settings.title, !useIndex_);
    return 1;
}

bool CEdictDictionary::OpenIndex(const CDictFileSettings& settings) {
    indexPath_ = settings.indexPath;
    indexFd_ = OpenRegularFileForReading(indexPath_);
    struct stat ist, tst;
    if (indexFd_ < 0 || ::fstat(indexFd_, &ist) != 0 || ::fstat(textFd_, &tst) != 0) {
        if (indexFd_ >= 0) ::close(indexFd_);
        indexFd_ = -1;
        return false;
    }
    std::string problem;
    if (ist.st_size == 0 || ist.st_size % 4 != 0)
        problem = " is empty or damaged.";
    else if (ist.st_mtim.tv_sec < tst.st_mtim.tv_sec ||
             (ist.st_mtim.tv_sec == tst.st_mtim.tv_sec && ist.st_mtim.tv_nsec < tst.st_mtim.tv_nsec))
        problem = " is older than its dictionary " + textPath_ + ".";
    if (!problem.empty()) {
        ::close(indexFd_);
        indexFd_ = -1;
        if (!preparing_)
            WarnIndexOnce("The index file " + indexPath_ + problem +
                      "\nThe dictionary is searched without it. Generate the index again in the "
                      "dictionary files setup.");
        return false;
    }
    indexEntries_ = (long long)(ist.st_size / 4);
    damagedWarned_ = false;
    damaged_ = false;
    textWindow_ = std::make_unique<FileWindow>(textFd_, tst, size_t{kTextSlots});
    indexWindow_ = std::make_unique<FileWindow>(indexFd_, ist, size_t{kIndexSlots});

    IndexIdentity now{ist.st_dev, tst.st_dev, ist.st_ino, tst.st_ino, (long long)ist.st_size,
                      (long long)tst.st_size, (long long)ist.st_mtim.tv_sec, (long long)tst.st_mtim.tv_sec,
                      ist.st_mtim.tv_nsec, tst.st_mtim.tv_nsec};
    auto& verdicts = IndexVerdicts();
    auto known = verdicts.find(indexPath_);
    bool fits;
    if (known != verdicts.end() && known->second.first == now) {
        fits = known->second.second;
    } else {
        fits = IndexFitsText();
        if (verdicts.size() > 64) verdicts.clear();
        verdicts[indexPath_] = {now, fits};
    }
    if (!fits) {
        if (!preparing_) DropDamagedIndex();
        return false;
    }
    damaged_ = false;
    return true;
}

void CEdictDictionary::Prepare(int n) {
    if (IsSearchRunning()) return;
    const CDictFileSettings settings = ReadDictFileSettings(n);
    if (!settings.active || (!settings.language.empty() &&
                             settings.language != GetLanguageTools()->GetCurrentLanguageName()))
        return;
    CloseFiles();
    textPath_ = settings.textPath;
    textFd_ = OpenRegularFileForReading(textPath_);
    struct stat st;
    if (textFd_ >= 0 && ::fstat(textFd_, &st) == 0) {
        textSize_ = (unsigned long long)st.st_size;
        encoding_ = DetectEncoding(st);
        if (settings.useIndex && !settings.indexPath.empty()) {
            preparing_ = true;
            OpenIndex(settings);
            preparing_ = false;
        }
    }
    CloseFiles();
}

// Closes an index found damaged before its first hit was used, remembers the
// verdict while the files stay as they are and says so once.
void CEdictDictionary::DropDamagedIndex() {
    auto known = IndexVerdicts().find(indexPath_);
    if (known != IndexVerdicts().end()) known->second.second = false;
    textWindow_.reset();
    indexWindow_.reset();
    if (indexFd_ >= 0) ::close(indexFd_);
    indexFd_ = -1;
    runs_.clear();
    damaged_ = false;
    WarnIndexOnce("The index file " + indexPath_ +
                  " is empty or damaged.\nThe dictionary is searched without it. Generate the index "
                  "again in the dictionary files setup.");
}

// The keys that may start at a 1-based position of the text: those of its
// line (as the generator splits lines) under any index options. kNoKey when
// no key starts there; kUnknown when the line is too long to take apart (or
// the text no longer holds it: damaged_ tells). least and greatest get the
// first and the last of them in key order.
CEdictDictionary::KeysAt CEdictDictionary::EntryKeys(unsigned long long position, std::string& least,
                                                      std::string& greatest, unsigned long long* lineStart) {
    unsigned long long key = position - 1, start, end;
    if (!FindLine(key, start, end)) {
        damaged_ = true;
        return KeysAt::kUnknown;
    }
    if (lineStart) *lineStart = start;
    if (end - start > kLongestCheckedLine) return KeysAt::kUnknown;
    const char* p = textWindow_->Get(start, size_t(end - start));
    if (!p) {
        damaged_ = true;
        return KeysAt::kUnknown;
    }
    size_t n = size_t(end - start);
    if (n > 0 && p[n - 1] == '\r') --n;
    lineKeys_.clear();
    CollectEdictLineKeys(p, n, uint32_t(start + 1), EdictIndexOptions{true, true, encoding_ == CJString::kSjis},
                         lineKeys_, nullptr, uint32_t(position));
    const EdictKey* low = nullptr;
    const EdictKey* high = nullptr;
    auto at = [&](const EdictKey* k) { return p + (k->position - start - 1); };
    for (const EdictKey& k : lineKeys_) {
        if (k.position != position) continue;
        if (!low || CompareIndexKey(at(&k), k.length, at(low), low->length, 0, encoding_) < 0) low = &k;
        if (!high || CompareIndexKey(at(&k), k.length, at(high), high->length, 0, encoding_) > 0) high = &k;
    }
    if (!low) return KeysAt::kNoKey;
    least.assign(at(low), low->length);
    greatest.assign(at(high), high->length);
    return KeysAt::kKeys;
}

// Whether an entry (holding at least the key least, at position) may stand
// before a later one (holding at most greatest, at nextPosition): keys in
// order, equal keys by ascending position.
bool CEdictDictionary::InKeyOrder(const std::string& least, unsigned long long position,
                                  const std::string& greatest, unsigned long long nextPosition) const {
    int c = CompareIndexKey(least.data(), least.size(), greatest.data(), greatest.size(), 0, encoding_);
    if (c != 0) return c < 0;
    // A zero byte ends a key in the comparison: such keys prove nothing.
    if (least.find('\0') != npos || greatest.find('\0') != npos) return true;
    return position <= nextPosition;
}

// Whether a term holds no byte at which a key can end (blank, bracket,
// slash, the separators of words, line ends, NUL). Then an entry's text
// begins with the term exactly when one of its keys does, so in a sound index
// the entries beginning with the term form one unbroken run.
static bool IsPlainTerm(const std::string& term) {
    for (unsigned char c : term)
        if (c < 0x80 && (std::strchr(",;/()<>{}-_\"'=%.?0123456789 []\t\r\n", c) || c == 0)) return false;
    return true;
}

// Checks the entries of a term's run from run.next up to (not with) until,
// from the two entries before the run through the one after it. Each entry
// next to the run's ends must point at a key start of its line, in key order
// with the entry before it. Inside the run of a plain term the entries are
// only read (their text begins with the term, which the walk tests anyway),
// and no entry after the run's end may begin with the term again; for other
// terms every entry gets the full check. False on damage.
bool CEdictDictionary::CheckRun(RunCheck& run, const std::string& term, long long until) {
    std::string least, greatest;
    const bool plain = IsPlainTerm(term);
    auto beginsWithTerm = [&](unsigned long long value) {
        std::string_view text = TextAt(value - 1, ProbeWindow(term.size(), std::max(kProbeLength, term.size())));
        return CompareIndexKey(term.data(), term.size(), text.data(), text.size(), term.size(), encoding_) == 0;
    };
    // The full check of entry i (at value) against the entry before it.
    auto fullCheck = [&](unsigned long long value) {
        switch (EntryKeys(value, least, greatest)) {
            case KeysAt::kNoKey:
                return false;
            case KeysAt::kUnknown:
                if (damaged_) return false;
                run.havePrevious = false;
                return true;
            case KeysAt::kKeys:
                if (run.havePrevious && !InKeyOrder(run.previousLeast, run.previousPosition, greatest, value))
                    return false;
                run.havePrevious = true;
                run.previousLeast.swap(least);
                run.previousPosition = value;
                return true;
        }
        return true;
    };
    while (!run.done && run.next < until) {
        long long i = run.next;
        if (i >= run.first + kShortRun) textWindow_->keep = indexWindow_->keep = true;
        if (i >= indexEntries_) {
            if (run.end < 0) run.end = indexEntries_;
            run.done = true;
            break;
        }
        unsigned long long value;
        if (!ReadEntryValue(i, value)) return false;
        if (run.end >= 0) {
            // The entry after the run.
            if (!fullCheck(value)) return false;
            if (plain && beginsWithTerm(value)) return false;
            if (damaged_) return false;
            run.done = true;
        } else if (i < run.first) {
            if (!fullCheck(value)) return false;
        } else {
            bool inRun = beginsWithTerm(value);
            if (damaged_) return false;
            if (!inRun) {
                run.end = i;
                // The last entry of the run, read only so far, gets its full check now.
                if (plain && i - 1 > run.first + 1) {
                    unsigned long long last;
                    if (!ReadEntryValue(i - 1, last)) return false;
                    run.havePrevious = false;
                    if (!fullCheck(last)) return false;
                }
                if (!fullCheck(value)) return false;
            } else if (!plain || i <= run.first + 1) {
                if (!fullCheck(value)) return false;
            } else {
                run.havePrevious = false;
            }
        }
        ++run.next;
    }
    return !damaged_;
}

// Finds each term's run and checks the start of it; false when the index is
// found damaged there.
bool CEdictDictionary::StartRuns() {
    checking_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{checking_};
    runs_.clear();
    for (const std::string& term : searchTerms_) {
        RunCheck run;
        textWindow_->keep = indexWindow_->keep = false;
        run.first = FindFirstIndexed(term);
        if (damaged_) return false;
        run.next = std::max(0LL, run.first - 2);
        if (!CheckRun(run, term, run.first + kRunCheckedFirst)) return false;
        runs_.push_back(std::move(run));
    }
    return true;
}

// A cheap check that the index belongs to the text, made of reads the search
// makes anyway: the first and the last entry, and the middle one, where every
// search of the index starts (each with the entry after it), must point at
// key starts of their lines and be in key order; the keys of their lines and
// of two lines spread over the text must lie between the keys of the first
// and the last entry. An index cut short, one of another dictionary or one of
// wrong positions fails.
bool CEdictDictionary::IndexFitsText() {
    checking_ = true;
    damaged_ = false;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{checking_};
    const long long last = indexEntries_ - 1;
    std::vector<long long> picks = {0, 1, indexEntries_ / 2, indexEntries_ / 2 + 1, last - 1, last};
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    RunCheck chain;
    std::string least, greatest, firstLeast, lastGreatest;
    std::vector<unsigned long long> lines;   // starts of the lines whose keys are bounded below
    for (long long i : picks) {
        if (i < 0 || i > last) continue;
        unsigned long long value, lineStart = 0;
        if (!ReadEntryValue(i, value)) return false;
        KeysAt keys = EntryKeys(value, least, greatest, &lineStart);
        if (keys == KeysAt::kNoKey || damaged_) return false;
        if (keys == KeysAt::kUnknown) {
            chain.havePrevious = false;
            continue;
        }
        lines.push_back(lineStart);
        if (chain.havePrevious && !InKeyOrder(chain.previousLeast, chain.previousPosition, greatest, value))
            return false;
        if (i == 0) firstLeast = least;
        if (i == last) lastGreatest = greatest;
        chain.havePrevious = true;
        chain.previousLeast.swap(least);
        chain.previousPosition = value;
    }

    // Two lines spread over the text.
    constexpr int kSpreadLines = 2;
    for (int j = 1; j <= kSpreadLines; ++j) {
        unsigned long long at = textSize_ * (unsigned long long)j / (kSpreadLines + 1), lf;
        if (at == 0) continue;
        if (!FindLineEnd(at - 1, at - 1 + kLongestCheckedLine, lf)) return false;
        if (lf + 1 < textSize_ && lf < at - 1 + kLongestCheckedLine) lines.push_back(lf + 1);
    }
    // Their keys (under the plain options, which every index holds) must not
    // lie outside the index.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (unsigned long long lineStart : lines) {
        unsigned long long lineEnd;
        if (!FindLine(lineStart, lineStart, lineEnd)) return false;
        size_t n = size_t(lineEnd - lineStart);
        if (n > kLongestCheckedLine) continue;
        const char* p = textWindow_->Get(lineStart, n);
        if (!p) return false;
        if (n > 0 && p[n - 1] == '\r') --n;
        if (lineStart == 0 && CEdictEntry::IsFileHeader(p, n, encoding_)) continue;
        lineKeys_.clear();
        CollectEdictLineKeys(p, n, uint32_t(lineStart + 1), EdictIndexOptions{false, false, encoding_ == CJString::kSjis},
                             lineKeys_);
        for (const EdictKey& k : lineKeys_) {
            const char* key = p + (k.position - lineStart - 1);
            if (!firstLeast.empty() &&
                CompareIndexKey(key, k.length, firstLeast.data(), firstLeast.size(), 0, encoding_) < 0)
                return false;
            if (!lastGreatest.empty() &&
                CompareIndexKey(key, k.length, lastGreatest.data(), lastGreatest.size(), 0, encoding_) > 0)
                return false;
        }
    }
    return !damaged_;
}

void CEdictDictionary::ReportDamage() {
    damaged_ = true;
    if (checking_ || damagedWarned_) return;
    damagedWarned_ = true;
    WarnIndexOnce("The index file " + indexPath_ + " does not fit its dictionary " + textPath_ +
                  ".\nSome hits may be missing. Generate the index again in the dictionary "
                  "files setup.");
}

void CEdictDictionary::WarnIndexOnce(const std::string& text) {
    if (!WarnedIndexes().insert(indexPath_).second) return;
    GetUi().MessageBox(text, "Edict index file", ui::OK, ui::Warning);
}

// The encoding of the open text, remembered per file while it is unchanged.
int CEdictDictionary::DetectEncoding(const struct stat& st) {
    struct Known { long long size; long long mtimeSec; long mtimeNsec; int encoding; };
    static std::map<std::string, Known> known;
    auto it = known.find(textPath_);
    if (it != known.end() && it->second.size == (long long)st.st_size &&
        it->second.mtimeSec == (long long)st.st_mtim.tv_sec && it->second.mtimeNsec == st.st_mtim.tv_nsec)
        return it->second.encoding;
    // The first 64 KB, read in pieces: a new process pays for every fresh page.
    const size_t want = size_t(std::min<unsigned long long>(textSize_, 1 << 16));
    int encoding = DetectDictEncoding(want, [this](size_t offset, size_t n, char* out) {
        return PreadAll(textFd_, out, n, offset) == ssize_t(n);
    });
    if (encoding < 0) {   // the text shrank meanwhile: guess from what it holds now
        std::unique_ptr<char[]> sample(new char[want]);
        ssize_t got = PreadAll(textFd_, sample.get(), want, 0);
        encoding = DetectDictEncoding(sample.get(), got > 0 ? size_t(got) : 0);
    }
    known[textPath_] = {(long long)st.st_size, (long long)st.st_mtim.tv_sec, st.st_mtim.tv_nsec, encoding};
    return encoding;
}

int CEdictDictionary::AddQueryTerm(const CJString& term) {
    if (term.size() < 2) return 0;
    terms_.push_back(term);
    if (term.compare(0, 3, "to ") == 0 && term.size() >= 5)
        terms_.push_back(CJString(term.substr(3), term.GetEncoding()));
    return 1;
}

std::unique_ptr<CEntry> CEdictDictionary::Next() {
    if (!NextLine()) return nullptr;
    return MakeHit(line_.data(), line_.size());
}

bool CEdictDictionary::NextLine() {
    if (textFd_ < 0 || stopped_) return false;
    if (!useIndex_) return NextLinear();
    if (damaged_) return false;
    return NextIndexed();
}

void CEdictDictionary::Close() {
    CloseFiles();
    CloseProgress();
}

// ---------------------------------------------------------------------------
// Hits

std::unique_ptr<CEntry> CEdictDictionary::MakeHit(const char* line, size_t length) {
    return builder_.Build(line, length, encoding_);
}

bool CEdictDictionary::WholeFieldMatches(const char* line, size_t length, const std::string& term) {
    if (encoding_ == CJString::kSjis) {
        // The fields are taken apart in EUC-JP, where no byte of a Japanese
        // character looks like "[", "]" or a letter; the term likewise.
        CJString(std::string(line, length), CJString::kSjis).ConvertSjisToEuc(wholeLine_);
        CJString(term, CJString::kSjis).ConvertSjisToEuc(wholeTerm_);
        return WholeFieldMatchesIn(wholeLine_, wholeTerm_);
    }
    return WholeFieldMatchesIn(std::string_view(line, length), term);
}

bool CEdictDictionary::WholeFieldMatchesIn(std::string_view text, std::string_view term) {
    if (CEdictHitBuilder::Headword(text) == term) return true;
    if (CEdictHitBuilder::Reading(text) == term) return true;
    return EqualsNoCase(builder_.Meanings(text), std::string(term));
}

bool CEdictDictionary::LinePasses(const char* line, size_t length) {
    for (const std::string& term : searchTerms_) {
        if (!CEdictEntry::LineContainsTerm(line, length, term.data(), term.size(), encoding_)) continue;
        if (!wholeField_ || WholeFieldMatches(line, length, term)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The scan

bool CEdictDictionary::Refill() {
    if (eof_) return false;
    // Keep the unread part (an incomplete line) at the front.
    size_t keep = bufLength_ - scanPos_;
    if (keep && scanPos_) std::memmove(buf_.data(), buf_.data() + scanPos_, keep);
    bufOffset_ += scanPos_;
    bufLength_ = keep;
    scanPos_ = countedPos_ = 0;
    for (TermScan& s : scans_) s.known = false;
    while (true) {
        if (bufLength_ == buf_.size() || (buf_.size() >= kReadChunk && buf_.size() - bufLength_ < kReadChunk / 2))
            buf_.resize(buf_.size() + kReadChunk);
        ssize_t r = ::read(textFd_, buf_.data() + bufLength_, buf_.size() - bufLength_);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            eof_ = true;
            regionEnd_ = bufLength_;
            return bufLength_ > 0;
        }
        size_t before = bufLength_;
        bufLength_ += size_t(r);
        const void* lf = ::memrchr(buf_.data() + before, '\n', bufLength_ - before);
        if (lf) {
            regionEnd_ = size_t(static_cast<const char*>(lf) - buf_.data()) + 1;
            return true;
        }
        // No line end yet. A line longer than any entry is read in pieces,
        // each taken as a line, so memory stays bounded whatever the file.
        if (bufLength_ >= kReadChunk) {
            regionEnd_ = bufLength_;
            return true;
        }
    }
}

size_t CEdictDictionary::FindCandidate(TermScan& scan, size_t from, size_t to) const {
    if (!scan.known || scan.validFrom > from || (scan.next != npos && scan.next < from)) {
        scan.next = scan.Find(buf_.data(), from, to);
        scan.validFrom = from;
        scan.known = true;
    }
    return scan.next;
}

bool CEdictDictionary::CountLinesTo(size_t position) {
    if (position <= countedPos_) return true;
    long long before = linesRead_;
    linesRead_ += int(CountLineEnds(buf_.data() + countedPos_, position - countedPos_));
    countedPos_ = position;
    long long step = GetStepInterval();
    for (long long k = before / step; k < linesRead_ / step; ++k)
        if (!StepProgress()) return false;
    return true;
}

bool CEdictDictionary::NextLinear() {
    while (true) {
        if (scanPos_ >= regionEnd_) {
            if (!CountLinesTo(regionEnd_)) return false;
            if (!PumpProgress()) return false;
            if (!Refill()) return false;
            if (scanPos_ >= regionEnd_) return false;
        }
        size_t candidate = npos;
        // A query of many lines has a term for each: the wait dialog hears
        // Stop between them, not only once every term went over the buffer.
        size_t looked = 0;
        for (TermScan& s : scans_) {
            candidate = std::min(candidate, FindCandidate(s, scanPos_, regionEnd_));
            if (++looked % kTermsBetweenSteps == 0 && !PumpProgress()) return false;
        }
        if (candidate == npos) {
            // No term in the rest of the buffer.
            if (!CountLinesTo(regionEnd_)) return false;
            scanPos_ = regionEnd_;
            continue;
        }
        const char* data = buf_.data();
        size_t lineStart = scanPos_;
        if (candidate > scanPos_) {
            const void* lf = ::memrchr(data + scanPos_, '\n', candidate - scanPos_);
            if (lf) lineStart = size_t(static_cast<const char*>(lf) - data) + 1;
        }
        const void* lf = std::memchr(data + candidate, '\n', regionEnd_ - candidate);
        size_t lineEnd = lf ? size_t(static_cast<const char*>(lf) - data) : regionEnd_;
        size_t next = lf ? lineEnd + 1 : regionEnd_;
        if (!CountLinesTo(lineStart)) return false;
        if (!PumpProgress()) return false;
        ++linesRead_;
        if (linesRead_ % GetStepInterval() == 0 && !StepProgress()) return false;
        scanPos_ = countedPos_ = next;
        size_t length = lineEnd - lineStart;
        if (length > 0 && data[lineStart + length - 1] == '\r') --length;
        if (LinePasses(data + lineStart, length) &&
            !(bufOffset_ + lineStart == 0 && CEdictEntry::IsFileHeader(data + lineStart, length, encoding_))) {
            line_.assign(data + lineStart, std::min(length, kMaxDictLine));
            return true;
        }
    }
}

// ---------------------------------------------------------------------------
// The indexed search

bool CEdictDictionary::ReadEntryValue(long long i, unsigned long long& value) {
    if (!indexWindow_ || damaged_ || i < 0 || i >= indexEntries_) return false;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(indexWindow_->Get(
        (unsigned long long)i * 4, 4));
    if (!b) {
        ReportDamage();
        return false;
    }
    value = (unsigned long long)b[0] | ((unsigned long long)b[1] << 8) |
            ((unsigned long long)b[2] << 16) | ((unsigned long long)b[3] << 24);
    if (value < 1 || value > textSize_) {
        ReportDamage();
        return false;
    }
    return true;
}


// Up to maxLength bytes of the text from offset, cut at the line end; valid
// until the next read of the text.
std::string_view CEdictDictionary::TextAt(unsigned long long offset, size_t maxLength) {
    if (!textWindow_ || damaged_ || offset >= textSize_) return {};
    size_t n = size_t(std::min<unsigned long long>(maxLength, textSize_ - offset));
    const char* p = textWindow_->Get(offset, n);
    if (!p) {
        ReportDamage();
        return {};
    }
    if (const void* lf = std::memchr(p, '\n', n)) n = size_t(static_cast<const char*>(lf) - p);
    if (const void* cr = std::memchr(p, '\r', n)) n = size_t(static_cast<const char*>(cr) - p);
    return std::string_view(p, n);
}

// The bounds of the line holding the key: start right after the LF before
// it, end at the LF after it (or the end of the text). Walks the cached
// blocks backwards and forwards from the key, so a line costs the blocks it
// lies in and no more.
bool CEdictDictionary::FindLine(unsigned long long key, unsigned long long& start, unsigned long long& end) {
    start = 0;
    for (unsigned long long to = key; to > 0;) {
        const unsigned long long from = (to - 1) / kBlockSize * kBlockSize;
        const char* p = textWindow_->Get(from, size_t(to - from));
        if (!p) return false;
        if (const void* lf = ::memrchr(p, '\n', size_t(to - from))) {
            start = from + size_t(static_cast<const char*>(lf) - p) + 1;
            break;
        }
        to = from;
    }
    return FindLineEnd(key, textSize_, end);
}

// The first LF at or after from and before limit (end gets its offset), or
// limit when there is none there. False when the text no longer holds the
// bytes.
bool CEdictDictionary::FindLineEnd(unsigned long long from, unsigned long long limit, unsigned long long& end) {
    end = limit = std::min(limit, textSize_);
    while (from < limit) {
        const unsigned long long to = std::min<unsigned long long>(limit, (from / kBlockSize + 1) * kBlockSize);
        const char* p = textWindow_->Get(from, size_t(to - from));
        if (!p) return false;
        if (const void* lf = std::memchr(p, '\n', size_t(to - from))) {
            end = from + size_t(static_cast<const char*>(lf) - p);
            break;
        }
        from = to;
    }
    return true;
}

size_t CEdictDictionary::KeyCut(std::string_view text) const {
    // Walked by characters: in Shift-JIS a second byte may be "[" or "]"
    // (ー is 81 5B, 転 is 93 5D).
    for (size_t i = 0; i < text.size();) {
        if (std::strchr("[]/()", text[i]) && text[i] != '\0') return i;
        i += encoding_ == CJString::kSjis ? CEdictEntry::CharLength(text.data(), text.size(), i, encoding_) : 1;
    }
    return text.size();
}

long long CEdictDictionary::FindFirstIndexed(const std::string& term) {
    // The lowest entry whose text, cut before its first bracket, slash or
    // parenthesis, is not ordered before the term (compared over the term's
    // length).
    long long lo = 0, hi = indexEntries_;
    while (lo < hi) {
        unsigned long long value;
        long long mid = lo + (hi - lo) / 2;
        int c = -1;
        if (ReadEntryValue(mid, value)) {
            std::string_view text = TextAt(value - 1, ProbeWindow(term.size(), kProbeLength));
            text = text.substr(0, KeyCut(text));
            c = CompareIndexKey(term.data(), term.size(), text.data(), text.size(), term.size(), encoding_);
        }
        if (c > 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

int CEdictDictionary::ReadIndexedLine(long long i, const std::string& term) {
    unsigned long long value;
    if (!ReadEntryValue(i, value)) return 0;
    unsigned long long keyOffset = value - 1;
    std::string_view text = TextAt(keyOffset, ProbeWindow(term.size(), std::max(kProbeLength, term.size())));
    // In EUC-JP the same bytes fold alike (the folding of a byte depends
    // only on the bytes before it, and on the bytes after it only where the
    // term has them too), so a key written exactly as the term needs no
    // folding. In Shift-JIS a first byte at the term's end may pair
    // differently, so there the keys are always folded.
    bool sameBytes = encoding_ != CJString::kSjis && text.size() >= term.size() &&
                     std::memcmp(text.data(), term.data(), term.size()) == 0;
    if (!sameBytes &&
        CompareIndexKey(term.data(), term.size(), text.data(), text.size(), term.size(), encoding_) != 0)
        return 0;
    if (damaged_) return 0;
    // Another key on the line of the last hit: the line is already there.
    if (keyOffset >= hitStart_ && keyOffset < hitReuseEnd_) return 1;
    // The start of the line: right after the nearest LF or CR before the key.
    unsigned long long afterLf, lineEnd;
    if (!FindLine(keyOffset, afterLf, lineEnd)) {
        ReportDamage();
        return 0;
    }
    // A hit holds at most kMaxDictLine bytes of its line.
    const size_t span = size_t(std::min<unsigned long long>(lineEnd - afterLf, kMaxDictLine));
    const char* p = textWindow_->Get(afterLf, span);
    if (!p) {
        ReportDamage();
        return 0;
    }
    size_t key = size_t(keyOffset - afterLf);
    const void* crBefore = ::memrchr(p, '\r', std::min(key, span));
    size_t skip = crBefore ? size_t(static_cast<const char*>(crBefore) - p) + 1 : 0;
    line_.assign(p + skip, span - skip);
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // Keys up to the next CR of the line share this start.
    const void* crAfter = key < span ? std::memchr(p + key, '\r', span - key) : nullptr;
    hitStart_ = afterLf + skip;
    hitReuseEnd_ = crAfter ? afterLf + size_t(static_cast<const char*>(crAfter) - p) + 1 : lineEnd;
    return 1;
}

bool CEdictDictionary::NextIndexed() {
    while (currentTerm_ < searchTerms_.size()) {
        const std::string& term = searchTerms_[currentTerm_];
        RunCheck& run = runs_[currentTerm_];
        if (!run.done && currentEntry_ + 1 >= run.next && !CheckRun(run, term, run.next + kRunCheckStep)) {
            // Damage further on in a long run: the hits so far stay, the rest is missing.
            if (IndexVerdicts().count(indexPath_)) IndexVerdicts()[indexPath_].second = false;
            ReportDamage();
            return false;
        }
        if (!ReadIndexedLine(currentEntry_, term)) {
            if (damaged_) return false;
            if (++currentTerm_ < searchTerms_.size()) currentEntry_ = runs_[currentTerm_].first;
            continue;
        }
        ++linesRead_;
        if (!PumpProgress()) return false;
        ++currentEntry_;
        // An index made before the header was told apart has keys on it.
        if (hitStart_ == 0 && CEdictEntry::IsFileHeader(line_.data(), line_.size(), encoding_)) continue;
        if (wholeField_ && !(line_.size() > term.size() && line_.compare(0, term.size(), term) == 0 &&
                             line_[term.size()] == ' '))
            continue;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Term tests

bool CEdictDictionary::IsQueryTerm(const CJString& text) const {
    for (const CJString& t : terms_)
        if (std::string(t) == std::string(text)) return true;
    return false;
}

bool CEdictDictionary::MatchesTermAt(const CJString& text, int position) const {
    for (const CJString& t : terms_) {
        size_t at = text.find(t);
        if (at != npos && int(at) == position) return true;
    }
    return false;
}

bool CEdictDictionary::EndsWithTerm(const CJString& text) const {
    for (const CJString& t : terms_) {
        if (t.size() > text.size()) continue;
        size_t at = text.find(t);
        if (at != npos && at == text.size() - t.size()) return true;
    }
    return false;
}
