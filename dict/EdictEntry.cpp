/*
 * Implements the EDICT line entry on top of CJString text. Lookups go through a function-local
 * index built on first use: it packs each tag into a 64-bit key plus its length and sorts the
 * rows. Its constructor first fills the static tag map, and each row points into that map's
 * descriptions. The tag strip, the gloss join and the type text share one group walk. A group
 * pairs the next "(" with the next ")" counted from the same search start. The term test walks
 * character starts with CharLength, in Shift-JIS or EUC-JP.
 */
#include "dict/EdictEntry.h"
#include "dict/EdictTagRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr auto& kTagRows = kEdictTagRows;

// A function-local static, so the map exists before any caller's first use, whatever the order of
// static initialisation.
std::map<std::string, std::string>& TagTable() {
    static std::map<std::string, std::string> table;
    return table;
}

constexpr size_t npos = std::string::npos;

// Position of the first byte c at or after start; npos when start is at or
// beyond the end.
size_t FindByte(const std::string& s, char c, size_t start) {
    if (start >= s.size()) return npos;
    return s.find(c, start);
}

// The tag table as sorted numbers (tags are at most 8 bytes) for lookups
// without copies or string comparisons. The length is part of the key, so a
// text with zero bytes never passes for a shorter tag.
inline uint64_t PackTag(std::string_view tag) {
    uint64_t v = 0;
    // Each byte goes into the low end, so "uk" packs to 0x756B.
    for (char c : tag) v = (v << 8) | (unsigned char)c;
    return v;
}

struct TagIndex {
    struct Row {
        uint64_t key;
        size_t length;
        const std::string* description;
        // The order is key first, then length, so that lower_bound with a probe of the same key
        // and length lands on the matching row.
        bool operator<(const Row& o) const { return key != o.key ? key < o.key : length < o.length; }
    };
    std::vector<Row> rows;
    TagIndex() {
        CEdictEntry::BuildTagTable();
        // Rows keep pointers to the map's values. These stay valid because map nodes do not move
        // and BuildTagTable adds nothing once the map is filled.
        for (auto& kv : TagTable()) rows.push_back({PackTag(kv.first), kv.first.size(), &kv.second});
        std::sort(rows.begin(), rows.end());
    }
    const std::string* Find(std::string_view tag) const {
        // Empty or longer tags would not fit one packed key, so they answer null without a search.
        if (tag.empty() || tag.size() > 8) return nullptr;
        Row probe{PackTag(tag), tag.size(), nullptr};
        auto it = std::lower_bound(rows.begin(), rows.end(), probe);
        return it != rows.end() && it->key == probe.key && it->length == probe.length ? it->description
                                                                                       : nullptr;
    }
};

// Declared here so that FindTag and the strip can call it before its definition below.
const std::string* LookupTag(std::string_view tag);

// Calls f(item) for the items of a parenthesised group: the whole inside when
// there is no comma strictly between the parentheses, else the
// comma-separated items; answers whether it was a list. f returns false to
// stop early.
template <class F>
bool ForEachGroupItem(std::string_view s, size_t open, size_t close, F f) {
    // Only a comma strictly between the parentheses matters.
    size_t comma = npos;
    // Close may be at or before open, because callers look for ")" from the search start and not
    // from the "(". Then no comma is looked for.
    if (close > open + 1 && close <= s.size()) {
        const void* c = std::memchr(s.data() + open + 1, ',', close - open - 1);
        if (c) comma = size_t(static_cast<const char*>(c) - s.data());
    }
    bool isList = comma != npos;
    if (!isList) {
        // With close before open the item is empty, and an empty item is never a known tag.
        f(close > open ? s.substr(open + 1, close - open - 1) : std::string_view());
        return false;
    }
    size_t from = open + 1;
    while (true) {
        const void* cp = std::memchr(s.data() + from, ',', close - from);
        size_t c = cp ? size_t(static_cast<const char*>(cp) - s.data()) : npos;
        if (c == npos) {
            f(s.substr(from, close - from));
            break;
        }
        // Stops early only between items; the result of f for the last item, or for a non-list, is
        // ignored.
        if (!f(s.substr(from, c - from))) break;
        from = c + 1;
    }
    return true;
}

// ASCII letters only; bytes of 0x80 and up pass unchanged.
inline unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

bool InRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

}  // namespace

// ---------------------------------------------------------------------------

CEdictEntry::CEdictEntry() : CJString(kEuc) { BuildTagTable(); }
CEdictEntry::CEdictEntry(const std::string& line) : CJString(line, kEuc) { BuildTagTable(); }
CEdictEntry::CEdictEntry(const char* line) : CJString(line, kEuc) { BuildTagTable(); }
// Does not fill the tag table. LookupTag and GetTagTable fill it themselves when they need it.
CEdictEntry::CEdictEntry(const CJString& other) : CJString(other) {}
CEdictEntry::~CEdictEntry() = default;

void CEdictEntry::BuildTagTable() {
    auto& table = TagTable();
    // Filled once. emplace keeps the first row of a repeated tag, and later calls insert nothing,
    // so the pointers held by the index stay valid.
    if (!table.empty()) return;
    for (auto& row : kTagRows) table.emplace(row[0], row[1]);
}

size_t CEdictEntry::GetTagRowCount() { return sizeof kTagRows / sizeof kTagRows[0]; }
// No bounds check: i must be below GetTagRowCount().
const char* CEdictEntry::GetTagRowTag(size_t i) { return kTagRows[i][0]; }
const char* CEdictEntry::GetTagRowDescription(size_t i) { return kTagRows[i][1]; }

const std::map<std::string, std::string>& CEdictEntry::GetTagTable() {
    BuildTagTable();
    return TagTable();
}

const std::string* CEdictEntry::FindTag(const std::string& tag) { return LookupTag(tag); }

namespace {
const std::string* LookupTag(std::string_view tag) {
    // Built on the first lookup; the language makes this initialisation run once even across
    // threads.
    static const TagIndex index;
    return index.Find(tag);
}
}  // namespace

const std::string& CEdictEntry::Compose(const char* headword, const char* reading,
                                        const char* meaning) {
    // A null part counts as empty. For example, Compose("a", "b", "c") gives "a [b] /c/".
    std::string text = headword ? headword : "";
    text += " [";
    text += reading ? reading : "";
    text += "] /";
    text += meaning ? meaning : "";
    text += "/";
    assign(text);
    SetEncoding(kEuc);
    return *this;
}

CJString CEdictEntry::GetHeadword() const {
    size_t blank = find(' ');
    if (blank == npos) return CJString("--", GetEncoding());
    return CJString(substr(0, blank), GetEncoding());
}

CJString CEdictEntry::GetReading() const {
    size_t open = find('[');
    size_t close = find(']');
    if (close == npos) return CJString(GetEncoding());
    if (open == npos) return CJString(substr(0, close), GetEncoding());
    // For example, in "x]y [z]" the first "]" comes before the first "[", so the reading is empty.
    if (close < open) return CJString(GetEncoding());
    return CJString(substr(open + 1, close - open - 1), GetEncoding());
}

namespace {
void StripTagsInPlace(std::string& s);
}

// Changes the caller's text; the copy it returns carries this entry's encoding tag, not that of
// text.
CJString CEdictEntry::StripTags(CJString& text) const {
    StripTagsInPlace(text);
    return CJString(text, GetEncoding());
}

namespace {
void StripTagsInPlace(std::string& s) {
    size_t start = 0;
    while (true) {
        size_t open = FindByte(s, '(', start);
        // Looked for from start rather than from open. In "a) (n)" the stray ")" pairs with "(",
        // the group's single item is empty, and the search moves past the ")".
        size_t close = FindByte(s, ')', start);
        if (open == npos || close == npos) break;
        bool removable = true;
        bool isP = false;
        bool isList = ForEachGroupItem(s, open, close, [&](std::string_view item) {
            if (item == "P") isP = true;
            // Returning false stops at the first unknown item, so one unknown tag keeps the whole
            // group.
            if (!LookupTag(item)) removable = false;
            return removable;
        });
        // "P" is not in the table, so a lone "(P)" is forced removable. For example, "dog/(P)/"
        // loses "/(P)" and becomes "dog/".
        if (!isList && isP) {
            removable = true;
            if (open > 0 && s[open - 1] == '/') --open;
        }
        size_t i = close;
        while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
        if (removable) {
            s.erase(open, i + 1 - open);
            // The text after the erase moves left, so the next search starts where the group
            // stood.
            start = open;
        } else {
            start = i + 1;
        }
    }
    // Only "-" at the two ends goes; "-" inside the text stays.
    size_t first = 0;
    while (first < s.size() && s[first] == '-') ++first;
    s.erase(0, first);
    while (!s.empty() && s.back() == '-') s.pop_back();
}
}  // namespace

CJString CEdictEntry::RemoveTags() {
    CJString own(*this);
    CJString result = StripTags(own);
    // The stripped text becomes the entry's own text, and the caller receives an equal copy.
    assign(own);
    return result;
}

CJString CEdictEntry::GetMeanings(bool removeTags) const {
    size_t b = find(']');
    // The gloss part starts after the first "/" found from the first "]", else from the first
    // blank, else from the start.
    if (b == npos) b = find(' ');
    if (b == npos) b = 0;
    size_t g = FindByte(*this, '/', b);
    std::string part = g == npos ? std::string(*this) : substr(g + 1);
    if (removeTags) StripTagsInPlace(part);

    std::string joined;
    // Only fields that end with "/" are kept. For example, "dog/hound/\n" joins to "dog; hound"
    // and the line end is dropped; text with no "/" joins to empty.
    size_t slash = part.find('/');
    if (slash != npos) {
        joined = part.substr(0, slash);
        size_t from = slash + 1;
        while (true) {
            size_t next = part.find('/', from);
            if (next == npos) break;
            joined += "; ";
            joined.append(part, from, next - from);
            from = next + 1;
        }
    }
    if (removeTags) StripTagsInPlace(joined);
    return CJString(std::move(joined), GetEncoding());
}

std::string CEdictEntry::GetTypeText() const {
    std::string result;
    // Starts at the line's first "/", which may not be the "/" the gloss part starts after.
    size_t start = find('/');
    if (start == npos) return result;
    std::string_view text(*this);
    while (true) {
        size_t open = FindByte(*this, '(', start);
        size_t close = FindByte(*this, ')', start);
        if (open == npos || close == npos) break;
        // Every group counts, even one that also holds unknown items; those items are skipped.
        ForEachGroupItem(text, open, close, [&](std::string_view item) {
            if (const std::string* d = LookupTag(item)) {
                if (!result.empty()) result += "; ";
                result += *d;
            }
            return true;
        });
        // Moves past the ")", so a stray ")" before a "(" cannot make the loop repeat.
        start = close + 1;
    }
    return result;
}

bool CEdictEntry::IsCommon() const {
    size_t close = rfind(')');
    // Any group ending in "P" counts, so "(n,P)" at the end marks the line as common.
    return close != npos && close != 0 && (*this)[close - 1] == 'P';
}

bool CEdictEntry::ContainsTerm(const std::string& term) const {
    return LineContainsTerm(data(), size(), term.data(), term.size(), GetEncoding());
}

bool CEdictEntry::IsFileHeader(const char* line, size_t length, int encoding) {
    const void* blank = std::memchr(line, ' ', length);
    // The headword is the bytes before the first blank. A line that starts with a blank has an
    // empty headword and is never the header.
    const size_t end = blank ? size_t(static_cast<const char*>(blank) - line) : length;
    // The full-width question mark and blank in the file's encoding.
    const char* question = encoding == kSjis ? "\x81\x48" : "\xA1\xA9";
    const char* wideBlank = encoding == kSjis ? "\x81\x40" : "\xA1\xA1";
    bool marks = false;
    for (size_t i = 0; i < end;) {
        if (line[i] == '?') {
            marks = true;
            ++i;
        } else if (i + 1 < end && line[i] == question[0] && line[i + 1] == question[1]) {
            marks = true;
            i += 2;
        } else if (i + 1 < end && line[i] == wideBlank[0] && line[i + 1] == wideBlank[1]) {
            i += 2;
        } else {
            // Any other byte means an ordinary headword.
            return false;
        }
    }
    return marks;
}

// ---------------------------------------------------------------------------
// Character walks and the term test

size_t CEdictEntry::CharLength(const char* line, size_t length, size_t pos, int encoding) {
    // Answers 1 at or past the end so that walks still move forward.
    if (pos >= length) return 1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line) + pos;
    unsigned char b = p[0];
    if (b < 0x80) return 1;
    size_t left = length - pos;
    if (encoding == kSjis) {
        // A lead byte whose trail byte is out of range, or which is the last byte, counts as a
        // single byte.
        if ((InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC)) && left >= 2 &&
            (InRange(p[1], 0x40, 0x7E) || InRange(p[1], 0x80, 0xFC)))
            return 2;
        return 1;
    }
    // EUC-JP: JIS X 0208 pairs, half-width katakana (8E xx) and the
    // three-byte JIS X 0212 characters (8F xx xx).
    if (b == 0x8F) {
        if (left >= 3 && InRange(p[1], 0xA1, 0xFE) && InRange(p[2], 0xA1, 0xFE)) return 3;
        return 1;
    }
    if (b == 0x8E) return (left >= 2 && InRange(p[1], 0xA1, 0xDF)) ? 2 : 1;
    if (InRange(b, 0xA1, 0xFE) && left >= 2 && InRange(p[1], 0xA1, 0xFE)) return 2;
    return 1;
}

bool CEdictEntry::IsCharStart(const char* line, size_t length, size_t pos, int encoding) {
    if (pos > length) return false;
    size_t walk = 0;
    while (walk < pos) walk += CharLength(line, length, walk, encoding);
    return walk == pos;
}

namespace {

// When the term has no ASCII letter, case folding cannot change a match, so only the exact compare
// runs.
bool HasAsciiLetter(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = s[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

// Letter case is ignored in characters of one byte only: the second byte
// of a Shift-JIS character may be a letter (テ is 83 65 "e", ウ 83 45 "E").
bool EqualNoCase(const char* a, size_t aLength, const char* b, size_t n, int encoding) {
    for (size_t i = 0; i < n;) {
        const size_t length = CEdictEntry::CharLength(a, aLength, i, encoding);
        if (length == 1) {
            if (Upper(a[i]) != Upper(b[i])) return false;
        } else if (std::memcmp(a + i, b + i, std::min(length, n - i)) != 0) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

bool CEdictEntry::LineContainsTerm(const char* line, size_t length, const char* term,
                                   size_t termLength, int encoding) {
    // An empty term is found in every line; a term longer than the line is found in none.
    if (termLength == 0) return true;
    if (termLength > length) return false;
    const void* slashPtr = std::memchr(line, '/', length);
    // Without any "/" the slash position is 0, so case-insensitive matching applies to the whole
    // line.
    size_t slash = slashPtr ? size_t(static_cast<const char*>(slashPtr) - line) : 0;
    bool folds = HasAsciiLetter(term, termLength);
    // One walk over the characters; every character start is a candidate.
    size_t last = length - termLength;
    size_t pos = 0;
    while (pos <= last) {
        if (std::memcmp(line + pos, term, termLength) == 0) return true;
        // For example, in "ABC [x] /dog/" the term "Dog" matches at "dog", but "abc" does not
        // match the headword, which stands before the first "/".
        if (folds && pos >= slash && EqualNoCase(line + pos, length - pos, term, termLength, encoding)) return true;
        // Only character starts are tried, so a match inside a multi-byte character is never seen.
        pos += CharLength(line, length, pos, encoding);
    }
    return false;
}
