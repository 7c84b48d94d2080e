#include "dict/IndexKey.h"

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
inline unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool IsSjisTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
inline bool IsEucByte(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }
}  // namespace

unsigned char CIndexKeyFolder::Next() {
    if (sjis_) {
        if (pending_ >= 0) {
            unsigned char c = (unsigned char)pending_;
            pending_ = -1;
            return c;
        }
        if (i_ >= n_) return 0;
        unsigned char c = s_[i_++];
        if (c < 0x80) return Lower(c);
        if (IsSjisLead(c) && i_ < n_ && IsSjisTrail(s_[i_])) {
            unsigned char c1 = c, c2 = s_[i_++];
            CJString::SjisToJis(c1, c2);
            c1 = (unsigned char)(c1 | 0x80);
            pending_ = (unsigned char)(c2 | 0x80);
            return c1 == 0xA5 ? 0xA4 : c1;
        }
        return c;
    }
    if (i_ >= n_) return 0;
    unsigned char c = s_[i_++];
    if (c < 0x80) {
        state_ = 0;
        return Lower(c);
    }
    switch (state_) {
        case 1: state_ = 0; return c;
        case 2: state_ = 3; return c;
        case 3: state_ = 0; return c;
        default: break;
    }
    if (c == 0x8F && i_ + 1 < n_ && IsEucByte(s_[i_]) && IsEucByte(s_[i_ + 1])) {
        state_ = 2;
        return c;
    }
    state_ = 1;
    return c == 0xA5 ? 0xA4 : c;
}

int CompareIndexKey(const char* a, size_t aLength, const char* b, size_t bLength, size_t n,
                    int encoding) {
    CIndexKeyFolder fa(a, aLength, encoding), fb(b, bLength, encoding);
    for (size_t k = 0; n == 0 || k < n; ++k) {
        unsigned char x = fa.Next(), y = fb.Next();
        if (x != y) return int(x) - int(y);
        if (x == 0) return 0;
    }
    return 0;
}

int CompareIndexKey(const char* a, const char* b, int n, int encoding) {
    return CompareIndexKey(a, std::strlen(a), b, std::strlen(b), n > 0 ? size_t(n) : 0, encoding);
}

uint64_t IndexKeyPrefix(const char* key, size_t length, int encoding) {
    CIndexKeyFolder f(key, length, encoding);
    uint64_t v = 0;
    bool ended = false;
    for (int k = 0; k < 8; ++k) {
        unsigned char c = ended ? 0 : f.Next();
        if (c == 0) ended = true;
        v = (v << 8) | c;
    }
    return v;
}

namespace {

// The two passes of the encoding guess, over the positions [from, to) of a
// sample of length bytes, of which s holds the bytes [base, min(length,
// to + 2)). Each counts into bad the bytes that start no character of its
// encoding, and answers where it goes on: the first position at or after to.
#ifdef __SSE2__
// The number of bits set (without a call into the compiler's library where
// the processor has no instruction for it).
inline size_t BitCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return size_t((v * 0x0101010101010101ull) >> 56);
}

// Bit k of the answer: byte k of the 64 at p is 0x80 or above / is A1-FE.
inline void HighMasks(const unsigned char* p, uint64_t& high, uint64_t& grid) {
    const __m128i bias = _mm_set1_epi8(char(0x80));
    const __m128i low = _mm_set1_epi8(char(0xA1 - 0x80 - 1)), top = _mm_set1_epi8(char(0xFE - 0x80 + 1));
    high = grid = 0;
    for (int k = 0; k < 4; ++k) {
        __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        __m128i v = _mm_xor_si128(raw, bias);
        high |= uint64_t(unsigned(_mm_movemask_epi8(raw))) << (16 * k);
        grid |= uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, top)))))
                << (16 * k);
    }
}
#endif

size_t EucPass(const unsigned char* s, size_t base, size_t from, size_t to, size_t length, size_t& bad) {
    s -= base;
    size_t i = from;
#ifdef __SSE2__
    size_t blocksFrom = from;   // no 64-byte step before here (the last one met other bytes)
#endif
    while (i < to) {
#ifdef __SSE2__
        if (i >= blocksFrom && i + 64 <= to) {
            // Stretches of 64 bytes that are all ASCII or A1-FE, each at
            // once: a run of A1-FE bytes pairs up from its start, so a run
            // of odd length leaves its last byte alone, bad as a byte follows.
            // With the bits of the run bytes, a run's start plus its bits
            // carries to the bit after it; the run is odd when that end and
            // its start differ in parity. odd: the run reaching the end of
            // the last stretch has an odd number of bytes so far.
            constexpr uint64_t kEven = 0x5555555555555555ull, kOdd = ~kEven;
            uint64_t odd = 0;
            while (i + 64 <= to) {
                uint64_t high, grid;
                HighMasks(s + i, high, grid);
                if (high & ~grid) {
                    blocksFrom = i + 64;
                    break;
                }
                const uint64_t go = odd & high & 1;   // the odd run goes on here
                if (odd && !go) ++bad;                // it ended at the stretch's start
                const uint64_t starts = high & ~((high << 1) | odd);
                const uint64_t evenEnds = (high + (starts & kEven)) & ~high;
                uint64_t oddCarries;
                const bool out = __builtin_add_overflow(high, (starts & kOdd) | go, &oddCarries);
                const uint64_t oddEnds = oddCarries & ~high;
                bad += BitCount((evenEnds & kOdd) | (oddEnds & kEven));
                odd = out ? 1 : 0;
                i += 64;
            }
            if (odd) --i;   // the lone first byte of a pair is taken one by one
            if (i >= to) break;
        }
#endif
        unsigned char c = s[i];
        if (c < 0x80) {
            // Runs of ASCII eight bytes at a time.
            ++i;
            uint64_t word;
            while (i + 8 <= to && (std::memcpy(&word, s + i, 8), (word & 0x8080808080808080ull) == 0)) i += 8;
            continue;
        }
#ifdef __SSE2__
        if (c >= 0xA1 && c != 0xFF && i + 16 <= to) {
            // A run of bytes A1-FE pairs up from its start: skip its whole
            // pairs sixteen bytes at a time; the byte after them is taken
            // below as one by one.
            const __m128i bias = _mm_set1_epi8(char(0x80));
            const __m128i low = _mm_set1_epi8(char(0xA1 - 0x80 - 1)), high = _mm_set1_epi8(char(0xFE - 0x80 + 1));
            size_t j = i;
            while (j + 16 <= to) {
                __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j)), bias);
                unsigned inRange = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, high))));
                if (inRange != 0xFFFF) {
                    j += size_t(__builtin_ctz(~inRange));
                    break;
                }
                j += 16;
            }
            if (j > i + 1) {
                i += (j - i) & ~size_t(1);
                continue;
            }
        }
#endif
        if (c == 0x8F && i + 2 < length && IsEucByte(s[i + 1]) && IsEucByte(s[i + 2])) { i += 3; continue; }
        if (c == 0x8E && i + 1 < length && s[i + 1] >= 0xA1 && s[i + 1] <= 0xDF) { i += 2; continue; }
        if (IsEucByte(c) && i + 1 < length && IsEucByte(s[i + 1])) { i += 2; continue; }
        if (i + 1 < length) ++bad;   // a cut character at the end of the sample is no error
        ++i;
    }
    return i;
}

size_t SjisPass(const unsigned char* s, size_t base, size_t from, size_t to, size_t length, size_t& bad) {
    s -= base;
    size_t i = from;
    while (i < to) {
        unsigned char c = s[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) { ++i; continue; }
        if (IsSjisLead(c) && i + 1 < length && IsSjisTrail(s[i + 1])) { i += 2; continue; }
        if (i + 1 < length) ++bad;
        ++i;
    }
    return i;
}

}  // namespace

int DetectDictEncoding(const char* sample, size_t length) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(sample);
    size_t badEuc = 0, badSjis = 0;
    EucPass(s, 0, 0, length, length, badEuc);
    if (badEuc == 0) return CJString::kEuc;   // Shift-JIS can only tie
    SjisPass(s, 0, 0, length, length, badSjis);
    return badSjis < badEuc ? CJString::kSjis : CJString::kEuc;
}

int DetectDictEncoding(size_t length, const std::function<bool(size_t, size_t, char*)>& read) {
    // Pieces of 16 KB: four reads for the usual 64 KB (a read costs more than
    // copying its bytes), and no more heap than the allocations of a lookup
    // after it take anyway: they reuse its pages, and a new process pays for
    // every fresh page.
    constexpr size_t kPiece = 16384;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kPiece + 2]);
    unsigned char* const piece = buffer.get();
    auto pass = [&](auto step, size_t& bad) {
        for (size_t i = 0; i < length;) {
            const size_t to = std::min(length, i + kPiece);
            if (!read(i, std::min(length, to + 2) - i, reinterpret_cast<char*>(piece))) return false;
            i = step(piece, i, i, to, length, bad);
        }
        return true;
    };
    size_t badEuc = 0, badSjis = 0;
    if (!pass(EucPass, badEuc)) return -1;
    if (badEuc == 0) return CJString::kEuc;
    if (!pass(SjisPass, badSjis)) return -1;
    return badSjis < badEuc ? CJString::kSjis : CJString::kEuc;
}
