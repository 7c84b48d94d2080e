#include "dict/EdictHit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dict/EdictEntry.h"
#include "dict/EdictTagRows.h"
#include "lang/JString.h"
#include "model/Entry.h"

namespace {

constexpr size_t npos = std::string::npos;

// First byte c of s at or after start; npos when there is none (or start is
// at or past the end).
inline size_t Find(std::string_view s, char c, size_t start) {
    if (start >= s.size()) return npos;
    const void* p = std::memchr(s.data() + start, c, s.size() - start);
    return p ? size_t(static_cast<const char*>(p) - s.data()) : npos;
}

// The tag table as an open-addressed hash over the tags packed into numbers
// (every tag has at most eight bytes); the length is compared too, so a text
// with zero bytes never passes for a shorter tag. Made when the program is
// built, from the rows of the tag table: a lookup reads a read-only page and
// a process builds nothing.
constexpr size_t kTagRowCount = sizeof kEdictTagRows / sizeof kEdictTagRows[0];

constexpr size_t TagLength(const char* tag) {
    size_t n = 0;
    while (tag[n]) ++n;
    return n;
}

constexpr uint64_t PackTag(const char* tag, size_t length) {
    uint64_t v = 0;
    for (size_t k = 0; k < length; ++k) v = (v << 8) | (unsigned char)tag[k];
    return v;
}

class TagHash {
public:
    constexpr TagHash() {
        for (size_t r = 0; r < kTagRowCount; ++r) {
            const char* tag = kEdictTagRows[r][0];
            const size_t length = TagLength(tag);
            descriptions_[r] = std::string_view(kEdictTagRows[r][1], TagLength(kEdictTagRows[r][1]));
            if (length == 0 || length > 8) continue;
            uint64_t key = PackTag(tag, length);
            if (FindPacked(key, length)) continue;   // the first row of a tag holds
            size_t i = Slot(key);
            while (slots_[i].row) i = (i + 1) & (kSlots - 1);
            slots_[i] = {key, uint32_t(length), uint32_t(r + 1)};
        }
    }

    const std::string_view* Find(const char* tag, size_t length) const {
        if (length == 0 || length > 8) return nullptr;
        return FindPacked(PackTag(tag, length), length);
    }

    // The same when eight bytes from tag on may be read.
    const std::string_view* FindWide(const char* tag, size_t length) const {
        if (length == 0 || length > 8) return nullptr;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        uint64_t raw;
        std::memcpy(&raw, tag, 8);
        return FindPacked(__builtin_bswap64(raw) >> (64 - 8 * length), length);
#else
        return Find(tag, length);
#endif
    }

    constexpr const std::string_view* FindPacked(uint64_t key, size_t length) const {
        for (size_t i = Slot(key);; i = (i + 1) & (kSlots - 1)) {
            const Row& row = slots_[i];
            if (!row.row) return nullptr;
            if (row.key == key && row.length == length) return &descriptions_[row.row - 1];
        }
    }

private:
    static constexpr size_t kSlots = 128;   // 68 tags: short probe runs
    static_assert(kTagRowCount < kSlots / 3 * 2);
    struct Row {
        uint64_t key = 0;
        uint32_t length = 0;
        uint32_t row = 0;   // the row + 1; 0: a free slot
    };

    static constexpr size_t Slot(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 57); }

    Row slots_[kSlots] = {};
    std::string_view descriptions_[kTagRowCount] = {};
};

// On a page of its own: a lookup touches one page of it.
alignas(4096) constexpr TagHash kTags;

const TagHash& Tags() { return kTags; }

using ByteMap = CEdictHitBuilder::ByteMap;
enum Kind { kOpen, kClose, kSlash, kComma, kKinds };
const char kKindBytes[kKinds] = {'(', ')', '/', ','};

#ifdef __SSE2__
inline uint64_t Mask16(__m128i v, __m128i c) { return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c))); }
#endif

// Maps line[base..n).
void MapBytes(ByteMap& map, const char* line, size_t base, size_t n) {
    const char* text = line + base;
    n -= base;
    map.base = base;
    map.length = n;
    map.words = (n + 63) / 64;
    if (map.bits.size() < map.words * kKinds) map.bits.resize(map.words * kKinds);
    uint64_t* bits = map.bits.data();
    for (size_t w = 0; w < map.words; ++w, bits += kKinds) {
        const char* block = text + w * 64;
        alignas(16) char tail[64];
        if (n - w * 64 < 64) {
            // The last block, padded with zero bytes (none of the four).
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, block, n - w * 64);
            block = tail;
        }
#ifdef __SSE2__
        __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16));
        __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 32));
        __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 48));
        for (int k = 0; k < kKinds; ++k) {
            __m128i c = _mm_set1_epi8(kKindBytes[k]);
            bits[k] = Mask16(v0, c) | (Mask16(v1, c) << 16) | (Mask16(v2, c) << 32) | (Mask16(v3, c) << 48);
        }
#else
        for (int k = 0; k < kKinds; ++k) {
            uint64_t m = 0;
            for (int i = 0; i < 64; ++i)
                if (block[i] == kKindBytes[k]) m |= uint64_t(1) << i;
            bits[k] = m;
        }
#endif
    }
}

// The first byte of the kind at or after from; npos when there is none.
// (Only positions from the mapped base on are asked for.)
inline size_t Next(const ByteMap& map, Kind kind, size_t from) {
    from -= map.base;
    if (from >= map.length) return npos;
    size_t w = from / 64;
    uint64_t m = map.bits[w * kKinds + kind] & (~uint64_t(0) << (from % 64));
    while (!m) {
        if (++w >= map.words) return npos;
        m = map.bits[w * kKinds + kind];
    }
    return map.base + w * 64 + size_t(__builtin_ctzll(m));
}

// The first byte of the kind in [from, to); npos when there is none.
inline size_t NextBefore(const ByteMap& map, Kind kind, size_t from, size_t to) {
    if (from >= to) return npos;
    size_t rel = from - map.base, end = std::min(to - map.base, map.length);
    if (rel >= end) return npos;
    size_t w = rel / 64, lastWord = (end - 1) / 64;
    uint64_t m = map.bits[w * kKinds + kind] & (~uint64_t(0) << (rel % 64));
    while (!m) {
        if (++w > lastWord) return npos;
        m = map.bits[w * kKinds + kind];
    }
    size_t at = w * 64 + size_t(__builtin_ctzll(m));
    return at < end ? map.base + at : npos;
}

// Visits the items of the parenthesised group (open, close): the whole inside
// when no comma stands strictly between the parentheses, else the
// comma-separated items. f returns false to stop. Answers whether the group
// is a list.
template <class F>
bool ForEachItem(const ByteMap& map, const char* s, size_t open, size_t close, F f) {
    size_t comma = close > open + 1 ? NextBefore(map, kComma, open + 1, close) : npos;
    if (comma == npos) {
        if (close > open) f(s + open + 1, close - open - 1);
        else f(s, 0);
        return false;
    }
    size_t from = open + 1;
    while (true) {
        if (!f(s + from, comma - from)) break;
        from = comma + 1;
        comma = NextBefore(map, kComma, from, close);
        if (comma == npos) {
            f(s + from, close - from);
            break;
        }
    }
    return true;
}

const std::string kNoHeadword = "--";

// The gloss part starts after g, the first "/" from the first "]" (else the
// first blank, else the start) on; without such a "/" it is the whole line.
// firstSlash: whether g is the first "/" of the line.
size_t GlossSlash(std::string_view line, bool* firstSlash = nullptr) {
    size_t b = Find(line, ']', 0);
    if (b == npos) b = Find(line, ' ', 0);
    if (b == npos) b = 0;
    size_t g = Find(line, '/', b);
    if (firstSlash) *firstSlash = g != npos && !std::memchr(line.data(), '/', b);
    return g;
}

}  // namespace

CEdictHitBuilder::CEdictHitBuilder() = default;

const std::string_view* CEdictHitBuilder::FindTag(std::string_view tag) { return Tags().Find(tag.data(), tag.size()); }

std::string_view CEdictHitBuilder::Headword(std::string_view line) {
    size_t blank = Find(line, ' ', 0);
    if (blank == npos) return kNoHeadword;
    return line.substr(0, blank);
}

std::string_view CEdictHitBuilder::Reading(std::string_view line) {
    size_t close = Find(line, ']', 0);
    if (close == npos) return {};
    size_t open = Find(line.substr(0, close), '[', 0);
    if (open == npos) {
        // No "[" before the "]": with one after it the reading is empty,
        // with none at all it runs from the start.
        if (Find(line, '[', close) != npos) return {};
        return line.substr(0, close);
    }
    return line.substr(open + 1, close - open - 1);
}

bool CEdictHitBuilder::IsCommon(std::string_view line) {
    const void* last = ::memrchr(line.data(), ')', line.size());
    if (!last) return false;
    size_t close = size_t(static_cast<const char*>(last) - line.data());
    return close != 0 && line[close - 1] == 'P';
}

// Appends text[from..to) to the meanings being written, each "/" as "; ".
void CEdictHitBuilder::AppendJoined(const char* text, size_t from, size_t to) {
    char* out = meanings_.data();
    size_t p = from;
    if (from < to) {
        // The "/" bits of the stretch, word by word.
        const size_t base = map_.base;
        size_t end = to - base;
        size_t w = (from - base) / 64;
        uint64_t m = map_.bits[w * kKinds + kSlash] & (~uint64_t(0) << ((from - base) % 64));
        while (true) {
            while (!m) {
                if (++w >= map_.words || w * 64 >= end) break;
                m = map_.bits[w * kKinds + kSlash];
            }
            if (!m) break;
            size_t s = base + w * 64 + size_t(__builtin_ctzll(m));
            if (s >= to) break;
            std::memcpy(out + written_, text + p, s - p);
            written_ += s - p;
            slashes_.push_back(written_);
            out[written_++] = ';';
            out[written_++] = ' ';
            p = s + 1;
            m &= m - 1;
        }
    }
    std::memcpy(out + written_, text + p, to - p);
    written_ += to - p;
}

// The meanings from the gloss part line[from..] (the line mapped), and with
// types set the type text from the same groups.
//
// The tag pass: every parenthesised group made only of known tags (or the
// common marker "P", which takes the "/" in front of it along) goes, with the
// blanks after it. The search for the next group goes on where it stood; the
// close parenthesis is looked for from there, not from the open one. In terms
// of the text as the removals leave it, the rest still to be searched is
// always line[pos..], so the walk reads the line in place and writes only the
// kept bytes, already joined: the fields ended by "/" joined with "; " are
// the text before the last "/" with each "/" written as "; ". Last the
// leading and trailing "-" go.
//
// The meanings are defined with a second tag pass over the joined text, and
// with the first pass trimming "-" too. Neither changes anything here: the
// second pass meets exactly the groups the first one kept (a removal never
// changes which parentheses the search pairs further on, and the joining
// changes no parenthesis before the last "/" and turns no item into a tag, as
// no tag holds a "/", ";" or blank), so it removes none; and a "-" the first
// pass trims is either trimmed from the joined text as well or stands after
// the last "/".
//
// The type text walk, which starts at the first "/" of the line, meets the
// same groups when that "/" is the one the gloss part starts after; it adds
// the descriptions of the known items of every group, joined with "; ".
void CEdictHitBuilder::WalkGroups(std::string_view line, size_t from, std::string* types) {
    const TagHash& tags = Tags();
    const char* d = line.data();
    size_t n = line.size();
    // Written in place: each byte of the line gives at most two.
    if (meanings_.size() < 2 * n) meanings_.resize(2 * n);
    written_ = 0;
    slashes_.clear();
    size_t pos = from;    // where the search stands
    size_t kept = from;   // start of the kept bytes not written yet
    while (true) {
        size_t open = Next(map_, kOpen, pos);
        if (open == npos) break;
        size_t close = Next(map_, kClose, pos);
        if (close == npos) break;
        bool removable = true;
        bool isP = false;
        bool isList = ForEachItem(map_, d, open, close, [&](const char* item, size_t length) {
            if (length == 1 && item[0] == 'P') isP = true;
            const std::string_view* description =
                item + 8 <= d + n ? tags.FindWide(item, length) : tags.Find(item, length);
            if (!description) {
                removable = false;
                return types != nullptr;   // the type text goes on with the next item
            }
            if (types) {
                if (!types->empty()) types->append("; ", 2);
                types->append(*description);
            }
            return true;
        });
        size_t i = close;
        while (i + 1 < n && d[i + 1] == ' ') ++i;
        // The text as it stands is what is written, then line[kept..].
        if (!isList && isP) {
            // Removed with the "/" right before it.
            if (open > kept) {
                AppendJoined(d, kept, d[open - 1] == '/' ? open - 1 : open);
            } else if (!slashes_.empty() && slashes_.back() + 2 == written_) {
                written_ = slashes_.back();
                slashes_.pop_back();
            }
            kept = i + 1;
        } else if (removable) {
            AppendJoined(d, kept, open);
            kept = i + 1;
        }
        pos = i + 1;
    }
    if (kept < n) AppendJoined(d, kept, n);
    // The text before the last "/", without leading and trailing "-".
    const char* out = meanings_.data();
    size_t end = slashes_.empty() ? 0 : slashes_.back();
    size_t first = 0;
    while (first < end && out[first] == '-') ++first;
    while (end > first && out[end - 1] == '-') --end;
    if (first) std::memmove(meanings_.data(), out + first, end - first);
    meanings_.resize(end - first);
}

// The descriptions of the known items of every group from the line's first
// "/" on (the line mapped).
void CEdictHitBuilder::WalkTypeText(std::string_view line) {
    const TagHash& tags = Tags();
    typeText_.clear();
    size_t start = Next(map_, kSlash, 0);
    if (start == npos) return;
    while (true) {
        size_t open = Next(map_, kOpen, start);
        if (open == npos) break;
        size_t close = Next(map_, kClose, start);
        if (close == npos) break;
        ForEachItem(map_, line.data(), open, close, [&](const char* item, size_t length) {
            const std::string_view* description =
                item + 8 <= line.data() + line.size() ? tags.FindWide(item, length) : tags.Find(item, length);
            if (description) {
                if (!typeText_.empty()) typeText_.append("; ", 2);
                typeText_.append(*description);
            }
            return true;
        });
        start = close + 1;
    }
}

const std::string& CEdictHitBuilder::Meanings(std::string_view line) {
    MapBytes(map_, line.data(), 0, line.size());
    size_t g = GlossSlash(line);
    WalkGroups(line, g == npos ? 0 : g + 1, nullptr);
    return meanings_;
}

const std::string& CEdictHitBuilder::TypeText(std::string_view line) {
    MapBytes(map_, line.data(), 0, line.size());
    WalkTypeText(line);
    return typeText_;
}

std::unique_ptr<CEntry> CEdictHitBuilder::Build(const char* line, size_t length, int encoding) {
    if (encoding == CJString::kSjis) {
        // The conversion of CJString, so that the bytes agree with ToEUC.
        CJString(std::string(line, length), CJString::kSjis).ConvertSjisToEuc(euc_);
        line = euc_.data();
        length = euc_.size();
    }
    std::string_view text(line, length);
    auto hit = std::make_unique<CEntry>(nullptr, 0, 0);
    std::string_view head = Headword(text);
    head_.assign(head.data(), head.size());
    hit->SetAttr1(head_);
    std::string_view reading = Reading(text);
    if (reading.empty()) {
        hit->SetAttr2(hit->GetAttr1());
    } else {
        head_.assign(reading.data(), reading.size());
        hit->SetAttr2(head_);
    }
    // The meanings and the type text in one walk over the groups when the
    // gloss part starts after the line's first "/" (as it does in every
    // well-formed line).
    bool firstSlash;
    size_t g = GlossSlash(text, &firstSlash);
    typeText_.clear();
    if (firstSlash) {
        MapBytes(map_, line, g + 1, length);
        WalkGroups(text, g + 1, &typeText_);
    } else {
        MapBytes(map_, line, 0, length);
        WalkGroups(text, g == npos ? 0 : g + 1, nullptr);
        WalkTypeText(text);
    }
    hit->SetAttr3(meanings_);
    hit->SetCommon(IsCommon(text));
    hit->SetTypeText(typeText_);
    return hit;
}
