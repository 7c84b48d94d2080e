/*
 * Answers KANJIDIC lookups from an in-memory copy of the file. Text() stats the configured path
 * and reloads through Load only when the path, device, inode, size or modification time differ,
 * and Load cuts the bytes into line spans. A search starts with FindFirst, which builds up to five
 * patterns and resets the cursor, and continues with repeated FindNext calls that walk the lines
 * one at a time while pumping the progress window. Index lookups use a lazily built map from each
 * blank-delimited item to its first line, and other patterns fall back to a linear scan. Lines
 * found by kanji or by pattern go into a process-wide map keyed by their first two bytes, which
 * CacheAllKanji fills from a full search for the empty text.
 */
#include "dict/KanjidicDictionary.h"
#include "dict/DictionaryFile.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "lang/CodePage.h"

// The bytes of one KANJIDIC file, split into lines, with the index of its
// blank-delimited items (built on first use).
struct KanjidicText {
    // The stat snapshot taken at load time; SameFile compares all of these fields to decide
    // whether bytes is stale.
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec mtime {};
    std::string bytes;
    // Each line: start and length in bytes, the LF included (a CR before it
    // is left out of the line's text, see LineText).
    struct Line {
        size_t start;
        size_t length;
    };
    std::vector<Line> lines;
    // First line holding " item " for every item between two blanks.
    mutable std::unordered_map<std::string_view, size_t> items;
    mutable bool itemsBuilt = false;

    std::string_view View(size_t i) const { return std::string_view(bytes).substr(lines[i].start, lines[i].length); }
    // The line as the reader answers it: CR LF read as LF.
    std::string LineText(size_t i) const {
        std::string_view v = View(i);
        std::string s(v);
        // Only a CR directly before the final LF is removed, so "ab\r\n" becomes "ab\n"; a CR
        // anywhere else stays in the text.
        if (s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\r') s.erase(s.size() - 2, 1);
        return s;
    }
    // Indexes only items with a blank on each side. In "X 3021 N43 B1\n" the keys are "3021" and
    // "N43", while the kanji before the first blank and "B1\n" after the last blank are left out.
    void BuildItems() const {
        if (itemsBuilt) return;
        // The flag is set before the scan, so a second call returns at once.
        itemsBuilt = true;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view v = View(i);
            size_t b = v.find(' ');
            while (b != std::string_view::npos) {
                size_t e = v.find(' ', b + 1);
                if (e == std::string_view::npos) break;
                items.emplace(v.substr(b + 1, e - b - 1), i);
                b = e;
            }
        }
    }
};

namespace {

const int kProgressInterval = 6000;

// A function-local static, so every reader in the process shares one map of whole lines keyed by
// CacheKey.
std::map<int, CJString>& Cache() {
    static std::map<int, CJString> cache;
    return cache;
}

bool SameFile(const KanjidicText& t, const std::string& path, const struct stat& st) {
    return t.path == path && t.device == st.st_dev && t.inode == st.st_ino && t.size == st.st_size &&
           t.mtime.tv_sec == st.st_mtim.tv_sec && t.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

std::shared_ptr<KanjidicText> Load(const std::string& path) {
    // Returns null when the file cannot be opened, fstat fails or the buffer cannot be allocated;
    // fd is closed on each of these paths.
    int fd = OpenRegularFileForReading(path);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    // The snapshot is recorded before reading, so SameFile later compares against the file as it
    // stood when it was opened.
    auto t = std::make_shared<KanjidicText>();
    t->path = path;
    t->device = st.st_dev;
    t->inode = st.st_ino;
    t->size = st.st_size;
    t->mtime = st.st_mtim;
    try {
        t->bytes.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return nullptr;
    }
    size_t got = 0;
    // Reads until the snapshot size is filled and retries on EINTR; end of file or any other error
    // stops the loop early.
    while (got < t->bytes.size()) {
        ssize_t r = ::read(fd, t->bytes.data() + got, t->bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
    }
    ::close(fd);
    t->bytes.resize(got);  // a file that shrank while read: what was there
    size_t pos = 0;
    while (pos < t->bytes.size()) {
        // A line longer than any kanji's is read as several lines, so a hit
        // or a cached line never holds more than kMaxDictLine bytes.
        const size_t span = std::min(t->bytes.size() - pos, kMaxDictLine);
        const void* lf = std::memchr(t->bytes.data() + pos, '\n', span);
        // end is just past the LF or, when no LF lies within span, the end of the chunk. For
        // example, the bytes "ab\ncd" give the lines {0,3} and {3,2}.
        const size_t end = lf ? size_t(static_cast<const char*>(lf) - t->bytes.data()) + 1 : pos + span;
        t->lines.push_back({pos, end - pos});
        pos = end;
    }
    return t;
}

// The radicals in Shift-JIS by number; the six drawn as pictures are empty.
const char* const kRadicals[215] = {
    "",
    "一", "", "丶", "丿", "乙", "亅", "二", "亠", "人", "儿",
    "入", "八", "冂", "冖", "冫", "几", "凵", "刀", "力", "勹",
    "匕", "匚", "匸", "十", "卜", "卩", "厂", "厶", "又", "口",
    "囗", "土", "士", "夂", "", "夕", "大", "女", "子", "宀",
    "寸", "小", "尢", "尸", "屮", "山", "川", "工", "己", "巾",
    "干", "幺", "广", "廴", "廾", "弋", "弓", "", "彡", "彳",
    "心", "戈", "戸", "手", "支", "攴", "文", "斗", "斤", "方",
    "无", "日", "曰", "月", "木", "欠", "止", "歹", "殳", "毋",
    "比", "毛", "氏", "气", "水", "火", "爪", "父", "爻", "爿",
    "片", "牙", "牛", "犬", "玄", "玉", "瓜", "瓦", "甘", "生",
    "用", "田", "疋", "", "癶", "白", "皮", "皿", "目", "矛",
    "矢", "石", "示", "", "禾", "穴", "立", "竹", "米", "糸",
    "缶", "罘", "羊", "羽", "老", "而", "耒", "耳", "聿", "肉",
    "臣", "自", "至", "臼", "舌", "舛", "舟", "艮", "色", "艸",
    "虍", "虫", "血", "行", "衣", "襾", "見", "角", "言", "谷",
    "豆", "豕", "豸", "貝", "赤", "走", "足", "身", "車", "辛",
    "辰", "", "邑", "酉", "釆", "里", "金", "長", "門", "阜",
    "隶", "隹", "雨", "青", "非", "面", "革", "韋", "韭", "音",
    "頁", "風", "飛", "食", "首", "香", "馬", "骨", "高", "髟",
    "鬥", "鬯", "鬲", "鬼", "魚", "鳬", "鹵", "鹿", "麦", "麻",
    "黄", "黍", "黒", "黹", "黽", "鼎", "鼓", "鼡", "鼻", "斉",
    "歯", "竜", "亀", "龠",
};

const std::vector<std::string>& RadicalsSjis() {
    // Converted on the first call and kept for the rest of the process; entry 0 stays empty so
    // that radical number n maps to entry n.
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t;
        for (const char* r : kRadicals) t.push_back(Utf8ToCodePage(r, 932));
        return t;
    }();
    return table;
}

// Keys are compared as exact strings, so "035" or "35 " finds nothing.
const std::map<std::string, int>& RadicalBitmaps() {
    static const std::map<std::string, int> m = {{"2", 170},   {"35", 171},  {"58", 172},
                                                 {"104", 173}, {"114", 174}, {"162", 175}};
    return m;
}

// Whether the first occurrence of pattern in the line starts on a character
// boundary (two-byte steps over lead bytes 81-9F and A1-FE).
bool ContainsAtBoundary(std::string_view line, std::string_view pattern) {
    size_t hit = line.find(pattern);
    if (hit == std::string_view::npos) return false;
    // Only the first occurrence is tested. The prefix up to and including the first byte of the
    // hit is wrapped as EUC text so that the boundary can be checked at offset hit.
    CJString s(std::string(line.substr(0, hit + 1)), CJString::kEuc);
    return s.IsCharBoundary(int(hit));
}

}  // namespace

CKanjidicDictionary::CKanjidicDictionary() : CDictionaryFile(kKanjidicValue, kProgressInterval) {}

CKanjidicDictionary::~CKanjidicDictionary() = default;

const KanjidicText* CKanjidicDictionary::Text() {
    std::string path = GetPath();
    struct stat st;
    // A missing or non-regular path gives null and leaves text_ as it was.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // Replacing text_ does not disturb a running search, because that search holds its own
    // reference in searchText_.
    if (!text_ || !SameFile(*text_, path, st)) text_ = Load(path);
    return text_.get();
}

CKanjidicEntry CKanjidicDictionary::FindFirst(const std::string& text, bool wholeWord, bool exactEnding) {
    // Any previous search is dropped first, so a file that cannot be read leaves no search
    // running.
    searching_ = false;
    searchText_.reset();
    if (!Text()) return CKanjidicEntry();
    // Keeps the search's own reference, so a reload triggered by a lookup between FindNext calls
    // cannot free the lines it walks.
    searchText_ = text_;
    searchPos_ = 0;
    searching_ = true;
    linesRead_ = 0;
    ShowProgress("KANJIDIC");

    const int len = int(text.size());
    // One pattern per two bytes of text, with at least one. Six bytes give three patterns: the
    // text itself and two variants with a dot before the last one and the last two double-byte
    // characters. exactEnding keeps only the text, and an empty text gives one empty pattern that
    // every line contains.
    patternCount_ = exactEnding ? 1 : (len / 2 < 1 ? 1 : len / 2);
    patterns_.assign(5, std::string());
    patterns_[0] = text;
    // Only variants below patternCount_ are filled, and never more than four, so a twelve-byte
    // text gets five patterns rather than six.
    for (int i = 1; i <= 4; ++i)
        if (i < patternCount_) patterns_[i] = text.substr(0, size_t(len - 2 * i)) + "." + text.substr(size_t(len - 2 * i));
    if (wholeWord) {
        bool kana = CJString(text, CJString::kEuc).ContainsKanaEuc();
        for (int i = 0; i < patternCount_ && i < 5; ++i)
            patterns_[i] = kana ? " " + patterns_[i] + " " : "{" + patterns_[i] + "}";
    }
    return FindNext();
}

CKanjidicEntry CKanjidicDictionary::FindNext() {
    if (!searching_ || !searchText_) return CKanjidicEntry();
    const KanjidicText& t = *searchText_;
    // Caps the count at the five slots that FindFirst assigned.
    const int used = patternCount_ < 5 ? patternCount_ : 5;
    while (searchPos_ < t.lines.size()) {
        size_t i = searchPos_++;
        // Stop ends the search through searching_; later FindNext calls then answer empty at once.
        if (!PumpProgress()) {
            searching_ = false;
            CloseProgress();
            return CKanjidicEntry();
        }
        ++linesRead_;
        if (linesRead_ % GetStepInterval() == 0) StepProgress();
        std::string line = t.LineText(i);
        size_t hit = std::string::npos;
        // Patterns are tried in order and the first one that occurs wins, so hit is that pattern's
        // position rather than the earliest match of any pattern.
        for (int k = 0; k < used && hit == std::string::npos; ++k) hit = line.find(patterns_[size_t(k)]);
        if (hit == std::string::npos) continue;
        if (!line.empty() && line[0] == '#') continue;
        // Only the first occurrence of the first matching pattern is checked, so a line whose
        // occurrence follows W or Y is skipped even when another occurrence or another pattern
        // appears elsewhere.
        if (hit > 0 && (line[hit - 1] == 'W' || line[hit - 1] == 'Y')) continue;
        return CKanjidicEntry(line);
    }
    searching_ = false;
    searchText_.reset();
    CloseProgress();
    // Set only when the walk reaches the end and not after Stop, so it holds the number of lines a
    // full pass read.
    progressInterval_ = linesRead_;
    return CKanjidicEntry();
}

CKanjidicEntry CKanjidicDictionary::FindLineContaining(const std::string& pattern) {
    const KanjidicText* t = Text();
    if (!t) return CKanjidicEntry();
    // lines.size() serves as the not-found mark.
    size_t found = t->lines.size();
    // " item " (no blank or line end inside): the item index answers it; a
    // blank always starts a character, so the boundary test holds.
    const bool item = pattern.size() >= 2 && pattern.front() == ' ' && pattern.back() == ' ' &&
                      pattern.find_first_of(" \r\n", 1) == pattern.size() - 1;
    if (item) {
        t->BuildItems();
        // For example, " V2410 " looks up the key "V2410", and the pattern "  " counts as an item
        // with an empty key.
        auto it = t->items.find(std::string_view(pattern).substr(1, pattern.size() - 2));
        if (it != t->items.end()) found = it->second;
    } else {
        for (size_t i = 0; i < t->lines.size(); ++i) {
            std::string line = t->LineText(i);
            if (ContainsAtBoundary(line, pattern)) {
                found = i;
                break;
            }
        }
    }
    if (found == t->lines.size()) return CKanjidicEntry();
    CKanjidicEntry entry(t->LineText(found));
    // The entry is cached under the found line's first two bytes, its kanji, not under the
    // pattern.
    AddToCache(entry);
    return entry;
}

CKanjidicEntry CKanjidicDictionary::FindItem(const char* code, int n) {
    // Builds " IN5 " for code "IN" and n 5, which takes the item-map path of FindLineContaining.
    return FindLineContaining(std::string(" ") + code + std::to_string(n) + " ");
}

bool CKanjidicDictionary::IndexNumberSpan(const char* code, long& first, long& last) {
    const KanjidicText* t = Text();
    if (!t) return false;
    t->BuildItems();
    const std::string_view prefix(code);
    bool any = false;
    for (const auto& item : t->items) {
        const std::string_view key = item.first;
        // Keeps keys of the code plus one to nine characters so that the digits fit in a long. For
        // code "V", "V2410" yields 2410, while "V" alone, "VX3" and any ten-digit number are
        // passed over.
        if (key.size() <= prefix.size() || key.size() > prefix.size() + 9 || key.substr(0, prefix.size()) != prefix)
            continue;
        long n = 0;
        bool digits = true;
        for (char c : key.substr(prefix.size())) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (!digits) continue;
        // The first qualifying number sets both bounds; first and last stay as the caller left
        // them when no item qualifies.
        if (!any || n < first) first = n;
        if (!any || n > last) last = n;
        any = true;
    }
    return any;
}

CKanjidicEntry CKanjidicDictionary::FindByKanjiKanaIndex(int n) { return FindItem("IN", n); }
CKanjidicEntry CKanjidicDictionary::FindByNelsonIndex(int n) { return FindItem("V", n); }
CKanjidicEntry CKanjidicDictionary::FindByFrequency(int n) { return FindItem("F", n); }
CKanjidicEntry CKanjidicDictionary::FindByHalpernIndex(int n) { return FindItem("H", n); }
CKanjidicEntry CKanjidicDictionary::FindByHaigIndex(int n) { return FindItem("V", n); }
CKanjidicEntry CKanjidicDictionary::FindByDeRooIndex(int n) { return FindItem("DR", n); }

void CKanjidicDictionary::GetKanjiLine(const std::string& kanji, CKanjidicEntry& out) {
    // Returns before touching out when the text is not exactly two bytes long.
    if (kanji.size() != 2) return;
    if (LookupCache(kanji, out)) return;
    const KanjidicText* t = Text();
    if (!t) return;
    for (size_t i = 0; i < t->lines.size(); ++i) {
        std::string_view v = t->View(i);
        // The first two bytes of the line's text, where CR LF reads as LF.
        const size_t n = v.size();
        const bool crlf = n >= 2 && v[n - 2] == '\r' && v[n - 1] == '\n';
        if ((crlf ? n - 1 : n) < 2) continue;
        // A view of X CR LF reads as the text X LF, so its second byte compares as LF; a text
        // shorter than two bytes was already skipped.
        const char second = crlf && n == 3 ? '\n' : v[1];
        if (v[0] == kanji[0] && second == kanji[1]) {
            out = CKanjidicEntry(t->LineText(i));
            AddToCache(out);
            return;
        }
    }
    // No line starts with the kanji, so out is cleared and nothing is cached.
    out = CKanjidicEntry();
}

CJString CKanjidicDictionary::RadicalText(const std::string& number) {
    const char* s = number.c_str();
    char* end = nullptr;
    errno = 0;
    // strtol reads the leading decimal number, so "35" and "35abc" both give radical 35. No
    // digits, an overflow or a value outside 1..214 gives an empty Shift-JIS string.
    long n = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE || n < 1 || n > 214) return CJString(CJString::kSjis);
    return CJString(RadicalsSjis()[size_t(n)], CJString::kSjis);
}

int CKanjidicDictionary::GetRadicalBitmapId(const std::string& number) {
    auto it = RadicalBitmaps().find(number);
    return it == RadicalBitmaps().end() ? 0 : it->second;
}

int CKanjidicDictionary::CacheKey(const std::string& text) {
    if (text.size() < 2) return 0;
    // Bytes are taken as signed, so EUC bytes B0 A1 give -80 * 256 - 95 = -20575.
    return int(static_cast<signed char>(text[0])) * 256 + int(static_cast<signed char>(text[1]));
}

// A later line with the same first two bytes replaces the earlier one.
void CKanjidicDictionary::AddToCache(const CJString& entry) { Cache()[CacheKey(entry)] = entry; }

bool CKanjidicDictionary::LookupCache(const std::string& text, CKanjidicEntry& out) {
    auto it = Cache().find(CacheKey(text));
    if (it == Cache().end()) return false;
    // Assigns through the CJString base, copying the cached text into out.
    static_cast<CJString&>(out) = it->second;
    return true;
}

int GetKanjiCacheCount() { return int(Cache().size()); }

long long GetKanjiCacheBytes() {
    long long n = 0;
    for (const auto& [key, line] : Cache()) n += (long long)line.size();
    return n;
}

void ClearKanjiCache() { Cache().clear(); }

bool CacheAllKanji(bool showProgress) {
    CKanjidicDictionary reader;
    if (!reader.FileExists()) return false;
    // The progress display follows showProgress for this walk only and is set back to 1
    // afterwards.
    reader.SetShowProgress(showProgress ? 1 : 0);
    // The empty text yields one empty pattern that every line contains, so the loop visits each
    // non-comment line until the end, or until Stop makes FindNext answer empty.
    for (CKanjidicEntry e = reader.FindFirst("", false, false); !e.empty(); e = reader.FindNext())
        CKanjidicDictionary::AddToCache(e);
    reader.SetShowProgress(1);
    return true;
}

bool IsKanjidicLine(const std::string& line) {
    auto high = [&](size_t i) { return i < line.size() && static_cast<unsigned char>(line[i]) >= 0xA1; };
    // A line may start with the 0x8F lead byte of a three-byte kanji, in which case at points past
    // that byte.
    size_t at = static_cast<unsigned char>(line.empty() ? 0 : line[0]) == 0x8F ? 1 : 0;
    if (!high(at) || !high(at + 1)) return false;
    at += 2;
    // For example, two high bytes, a blank and "3021" pass; after the four hex digits only the end
    // of the text, a blank or a CR may follow.
    if (line.size() < at + 5 || line[at] != ' ') return false;
    for (size_t i = at + 1; i < at + 5; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line[i]))) return false;
    return line.size() == at + 5 || line[at + 5] == ' ' || line[at + 5] == '\r';
}

bool LooksLikeKanjidic(int fd) { return AnyOfTheFirstLines(fd, IsKanjidicLine); }

bool IsKanjidicFile(const std::string& path) {
    if (path.empty()) return false;
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return false;
    // The descriptor is closed whatever the probe answers.
    const bool kanjidic = LooksLikeKanjidic(fd);
    ::close(fd);
    return kanjidic;
}
