#include "dict/IndexKey.h"

#include <cstring>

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

int DetectDictEncoding(const char* sample, size_t length) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(sample);
    size_t badEuc = 0, badSjis = 0;
    for (size_t i = 0; i < length;) {
        unsigned char c = s[i];
        if (c < 0x80) { ++i; continue; }
        if (c == 0x8F && i + 2 < length && IsEucByte(s[i + 1]) && IsEucByte(s[i + 2])) { i += 3; continue; }
        if (c == 0x8E && i + 1 < length && s[i + 1] >= 0xA1 && s[i + 1] <= 0xDF) { i += 2; continue; }
        if (IsEucByte(c) && i + 1 < length && IsEucByte(s[i + 1])) { i += 2; continue; }
        if (i + 1 < length) ++badEuc;   // a cut character at the end of the sample is no error
        ++i;
    }
    for (size_t i = 0; i < length;) {
        unsigned char c = s[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) { ++i; continue; }
        if (IsSjisLead(c) && i + 1 < length && IsSjisTrail(s[i + 1])) { i += 2; continue; }
        if (i + 1 < length) ++badSjis;
        ++i;
    }
    return badSjis < badEuc ? CJString::kSjis : CJString::kEuc;
}
