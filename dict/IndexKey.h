#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "lang/JString.h"

// The order of index keys, shared by the index generator and the indexed
// search. Keys compare byte by byte after folding:
//  - ASCII letters count as their lower-case letters;
//  - EUC-JP: a byte of 0x80 or above that is not the second byte of a
//    character is a first byte, and a first byte 0xA5 (katakana row) counts as
//    0xA4 (hiragana row), so katakana sort and match like hiragana. A
//    three-byte JIS X 0212 character (0x8F and two bytes) is one character:
//    its later bytes are never folded and do not shift the pairs after it;
//  - Shift-JIS: each double-byte character counts as its EUC-JP form (then as
//    above), so both encodings sort and match alike; the second byte of a
//    double-byte character is never case-folded.
// The first differing folded byte decides (as unsigned numbers); a zero byte
// on both sides, or the end of both keys, means equal.

// Folds one key byte after byte.
class CIndexKeyFolder {
public:
    CIndexKeyFolder(const char* text, size_t length, int encoding)
        : s_(reinterpret_cast<const unsigned char*>(text)), n_(length), sjis_(encoding == CJString::kSjis) {}
    // The next folded byte; 0 past the end.
    unsigned char Next();
    size_t Position() const { return i_; }

private:
    const unsigned char* s_;
    size_t n_;
    size_t i_ = 0;
    int state_ = 0;       // EUC: 0 expecting a first byte, 1 second byte, 2/3 JIS X 0212 tail
    int pending_ = -1;    // Shift-JIS: second byte of a converted character
    bool sjis_;
};

// Compares zero-terminated keys; with n > 0 at most n bytes (a prefix test).
// Negative, 0 or positive as a is ordered before, equal to or after b.
int CompareIndexKey(const char* a, const char* b, int n, int encoding = CJString::kEuc);
// The same on byte ranges: past its end a side reads as a zero byte.
int CompareIndexKey(const char* a, size_t aLength, const char* b, size_t bLength, size_t n,
                    int encoding = CJString::kEuc);
// The first eight folded bytes of a key as one big-endian number (zero
// padded): equal keys give equal numbers, and the numbers keep the key order.
uint64_t IndexKeyPrefix(const char* key, size_t length, int encoding);

// Guesses whether dictionary text is Shift-JIS (kSjis) or EUC-JP (kEuc) from a
// sample of it: the encoding with fewer invalid multi-byte sequences wins,
// EUC-JP on a tie.
int DetectDictEncoding(const char* sample, size_t length);
// The same guess over a sample of length bytes read a piece at a time into a
// small buffer: read(offset, n, out) puts the sample's bytes [offset,
// offset + n) into out, or answers false. -1 when a read failed.
int DetectDictEncoding(size_t length, const std::function<bool(size_t, size_t, char*)>& read);
