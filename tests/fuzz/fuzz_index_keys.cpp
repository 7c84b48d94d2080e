// libFuzzer target: the keys of dictionary lines and the index entries of a
// whole text. The keys of a line must equal those of the straightforward
// method (every gloss scanning the words to the line's end), and the entries
// must be the sorted positions of those keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dict/EdictIndex.h"
#include "dict/IndexKey.h"

namespace {

bool IsSeparator(unsigned char c) { return std::strchr(",;/()<>{}-_\"'=%.?0123456789 ", c) != nullptr && c != 0; }

// The straightforward gloss and word keys of a line.
void ReferenceKeys(const std::string& line, const EdictIndexOptions& options, std::set<std::pair<size_t, size_t>>& out) {
    const size_t n = line.size(), npos = std::string::npos;
    if (n <= 2) return;
    size_t s = line.find(' ');
    if (s == npos) s = n;
    for (size_t i = 0; i < s; i += 2)
        if (s - i > 1) out.insert({i, s - i});
    size_t open = line.find('[');
    size_t r = open == npos ? 0 : open + 1;
    size_t e = line.find(']', r);
    if (e == npos) e = r;
    if (e - r > 1) {
        out.insert({r, e - r});
        if (options.readingAllChars)
            for (size_t j = r + 2; j + 1 < e; j += 2) out.insert({j, e - j});
    }
    size_t g = line.find('/');
    if (g == npos) return;
    size_t start = g + 1;
    while (start < n && line[start] == '/') ++start;
    if (start >= n) return;
    size_t end = line.find('/', start);
    while (start < n && end != npos) {
        while (line[start] == '(') {
            size_t close = line.find(')', start);
            if (close == npos || close >= end) break;
            start = close + 1;
            while (start < end && line[start] == ' ') ++start;
        }
        std::string gloss = line.substr(start, end - start);
        if (gloss.size() > 2) out.insert({start, gloss.size()});
        for (size_t i = start; i < n;) {
            if (IsSeparator((unsigned char)line[i])) { ++i; continue; }
            size_t w = i;
            while (i < n && !IsSeparator((unsigned char)line[i])) ++i;
            if (i - w > 2 && line.compare(w, i - w, gloss) != 0) out.insert({w, i - w});
        }
        if (options.translationsAllChars)
            for (size_t k = start + 1; k + 1 < end; ++k) out.insert({k, end - k});
        start = end + 1;
        end = line.find('/', start);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 13) return 0;
    EdictIndexOptions options;
    options.readingAllChars = data[0] & 1;
    options.translationsAllChars = data[0] & 2;
    int encoding = (data[0] & 4) ? CJString::kSjis : CJString::kEuc;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Line by line against the straightforward keys.
    std::vector<EdictKey> keys;
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        keys.clear();
        EdictKeyWork work;
        CollectEdictLineKeys(line.data(), line.size(), 1, options, keys, &work);
        std::set<std::pair<size_t, size_t>> got, expected;
        for (const EdictKey& k : keys) {
            if (k.position < 1 || k.length < 2 || k.position - 1 + k.length > line.size()) std::abort();
            got.insert({k.position - 1, k.length});
        }
        // (The reference costs a scan of the line per gloss.)
        if (line.size() <= 2048) {
            ReferenceKeys(line, options, expected);
            if (got != expected) std::abort();
        }
        if (work.wordsVisited > line.size()) std::abort();
        at = end + 1;
    }

    // The whole text: entries are key positions, ordered by key.
    std::vector<uint32_t> entries;
    if (!CEdictIndexGenerator::BuildEntries(text, options, entries, nullptr, 0, encoding)) std::abort();
    for (uint32_t v : entries)
        if (v < 1 || v > text.size()) std::abort();
    // Keys have two bytes or more; their first folded bytes never go down.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i] + 1 > text.size()) std::abort();
        uint64_t a = IndexKeyPrefix(text.data() + entries[i - 1] - 1, 2, encoding) >> 56;
        uint64_t b = IndexKeyPrefix(text.data() + entries[i] - 1, 2, encoding) >> 56;
        if (a > b) std::abort();
    }
    return 0;
}
