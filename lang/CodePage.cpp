#include "lang/CodePage.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/Services.h"
#include "platform/Utf8.h"

namespace {

constexpr char kCodepagesSection[] = "Codepages";
constexpr char16_t kReplacementChar = 0xFFFD;
constexpr char kReplacementByte = '?';
constexpr int kDefaultAnsiCodePage = 1252;

// ---------------------------------------------------------------------------
// Character set tables

struct CharsetRow { int charset; int codePage; };
constexpr CharsetRow kCharsetCodePages[] = {
    {100, 65001}, {128, 932}, {129, 949}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255}, {178, 1256}, {204, 1251}, {222, 874}, {238, 1257},
};

struct CharsetName { int charset; const char* name; };
constexpr CharsetName kCharsetNames[] = {
    {0, "Western"},        {128, "Japanese Shift-JIS"}, {134, "Chinese GB2312"},
    {136, "Chinese BIG5"}, {129, "Hangul"},             {222, "Thai"},
    {163, "Vietnamese"},   {204, "Russian"},            {161, "Greek"},
    {162, "Turkish"},      {177, "Hebrew"},             {178, "Arabic"},
    {238, "East Europe"},  {100, "Unicode"},
};

// ---------------------------------------------------------------------------
// Run-time locale record

struct LocaleState {
    std::string name;
    int changes = 0;
    int multibyteCodePage = 0;
};
LocaleState& Locale() {
    static LocaleState s;
    return s;
}

// ---------------------------------------------------------------------------
// Code page 1252, byte-exact: the five bytes the standard table leaves
// undefined (81 8D 8F 90 9D) map to the C1 controls of the same value, so
// every byte survives a round trip through UTF-16.

constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// ---------------------------------------------------------------------------
// Double-byte structure of the multi-byte code pages: which bytes lead a
// two-byte character, and which may follow. Used to decide how many bytes one
// invalid sequence covers.

enum class Dbcs { None, Sjis, Gbk, Uhc, Big5, Euc };

Dbcs DbcsKind(int cp) {
    switch (cp) {
        case 932: return Dbcs::Sjis;
        case 936: return Dbcs::Gbk;
        case 949: return Dbcs::Uhc;
        case 950: return Dbcs::Big5;
        case 20932: case 51932: return Dbcs::Euc;
        default: return Dbcs::None;
    }
}

inline bool In(unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

bool IsLead(Dbcs k, unsigned b) {
    switch (k) {
        case Dbcs::Sjis: return In(b, 0x81, 0x9F) || In(b, 0xE0, 0xFC);
        case Dbcs::Gbk: case Dbcs::Uhc: case Dbcs::Big5: return In(b, 0x81, 0xFE);
        case Dbcs::Euc: return In(b, 0xA1, 0xFE) || b == 0x8E;
        default: return false;
    }
}

bool IsTrail(Dbcs k, unsigned b) {
    switch (k) {
        case Dbcs::Sjis: return In(b, 0x40, 0x7E) || In(b, 0x80, 0xFC);
        case Dbcs::Gbk: return In(b, 0x40, 0x7E) || In(b, 0x80, 0xFE);
        case Dbcs::Uhc: return In(b, 0x41, 0x5A) || In(b, 0x61, 0x7A) || In(b, 0x81, 0xFE);
        case Dbcs::Big5: return In(b, 0x40, 0x7E) || In(b, 0xA1, 0xFE);
        case Dbcs::Euc: return In(b, 0xA1, 0xFE);
        default: return false;
    }
}

// Number of characters in bytes that iconv accepted: a lead byte with a trail
// byte is one character, any other byte one.
size_t CountDbcsChars(Dbcs k, const char* p, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < n; ++chars) {
        const bool pair = i + 1 < n && IsLead(k, static_cast<unsigned char>(p[i])) &&
                          IsTrail(k, static_cast<unsigned char>(p[i + 1]));
        i += pair ? 2 : 1;
    }
    return chars;
}

size_t CountCodePoints(const char16_t* p, size_t units) {
    size_t n = 0;
    for (size_t i = 0; i < units; ++i)
        if (!(p[i] >= 0xDC00 && p[i] <= 0xDFFF && i > 0 && p[i - 1] >= 0xD800 && p[i - 1] <= 0xDBFF)) ++n;
    return n;
}

bool IsSingleByteTablePage(int cp) {
    return cp == 874 || In(cp, 1250, 1258) || In(cp, 28591, 28599) || cp == 28603 ||
           cp == 28605 || cp == 20866 || cp == 21866;
}

// The iconv name of a code page number; "" when the number names no byte code page.
std::string IconvName(int cp) {
    switch (cp) {
        case 65000: return "UTF-7";
        case 20932: return "EUC-JP";
        case 51932: return "EUC-JP-MS";
        case 54936: return "GB18030";
        case 20127: return "ASCII";
        case 20866: return "KOI8-R";
        case 21866: return "KOI8-U";
        case 10000: return "MACINTOSH";
        case 1361: return "JOHAB";
        case 28603: return "ISO-8859-13";
        case 28605: return "ISO-8859-15";
        case 1200: case 1201: case 12000: case 12001: return "";  // not byte code pages
        default: break;
    }
    if (In(cp, 28591, 28599)) return "ISO-8859-" + std::to_string(cp - 28590);
    if (cp <= 0) return "";
    return "CP" + std::to_string(cp);
}

const char* Utf16Name() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

inline bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// ---------------------------------------------------------------------------
// UTF-8 <-> UTF-16 (own code: the most frequent conversion, and it must follow
// the replacement rules exactly)

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

// One U+FFFD per maximal subpart of an ill-formed sequence.
// *wellFormed (when given) becomes false at an ill-formed sequence (a U+FFFD
// written as itself is well-formed).
std::u16string DecodeUtf8(std::string_view s, bool* wellFormed = nullptr) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t n = Utf8SequenceAt(s, i, &c);
        if (wellFormed && c == kReplacementChar && s.substr(i, n) != "\xEF\xBF\xBD") *wellFormed = false;
        i += n;
        AppendUtf16(out, c);
    }
    return out;
}

// Calls f(code point, unit count) for each code point; a lone surrogate is
// passed as itself with count 1.
template <class F>
void ForEachCodePoint(std::u16string_view s, F f) {
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        char32_t u = s[i];
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            f(0x10000 + ((u - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00), 2);
            i += 2;
        } else {
            f(u, 1);
            ++i;
        }
    }
}

std::string EncodeUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    ForEachCodePoint(s, [&](char32_t c, int) {
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) c = kReplacementChar;
        AppendUtf8(out, c);
    });
    return out;
}

// ---------------------------------------------------------------------------
// Codecs, one per code page and thread, made on first use and kept.

iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

struct Codec {
    enum Kind { Utf8, Table, Iconv } kind = Iconv;
    int codePage = 0;
    // Table: single-byte pages. decode[b] is U+FFFD for an undefined byte.
    std::array<char16_t, 256> decode{};
    std::unordered_map<char16_t, unsigned char> encode;
    // Iconv: every other page; also the fallback encoder of code page 1258,
    // which writes letters with marks the table lacks as a base and a mark.
    iconv_t toWide = kNoIconv;
    iconv_t fromWide = kNoIconv;
    Dbcs dbcs = Dbcs::None;
    bool asciiCompatible = true;
    // Whether each character, converted alone, reads back as itself:
    // 0 not tried yet, 1 it does, 2 it does not (BMP characters by number,
    // the others in the map).
    std::vector<unsigned char> readsBack;
    std::unordered_map<char32_t, bool> readsBackBeyondBmp;

    ~Codec() {
        if (toWide != kNoIconv) iconv_close(toWide);
        if (fromWide != kNoIconv) iconv_close(fromWide);
    }
};

// Decodes one byte alone through iconv; U+FFFD when it is no character.
char16_t DecodeSingleByte(iconv_t cd, unsigned char byte) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {char(byte)};
    char16_t out[4];
    char* ip = in;
    size_t il = 1;
    char* op = reinterpret_cast<char*>(out);
    size_t ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) return kReplacementChar;
    if (iconv(cd, nullptr, nullptr, &op, &ol) == size_t(-1)) return kReplacementChar;
    size_t units = (sizeof out - ol) / sizeof(char16_t);
    if (units != 1) return kReplacementChar;
    return out[0];
}

// True when the bytes 01-7F decode to U+0001..U+007F, which allows the
// shortcut for pure ASCII texts (false for EBCDIC pages, for instance).
bool DecodesAsciiAsItself(iconv_t cd) {
    char in[0x7F];
    for (int b = 1; b < 0x80; ++b) in[b - 1] = char(b);
    char16_t out[0x100];
    char* ip = in;
    size_t il = sizeof in;
    char* op = reinterpret_cast<char*>(out);
    size_t ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &op, &ol) != size_t(-1);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!ok || (sizeof out - ol) != sizeof in * sizeof(char16_t)) return false;
    for (int b = 1; b < 0x80; ++b)
        if (out[b - 1] != char16_t(b)) return false;
    return true;
}

std::unique_ptr<Codec> MakeCodec(int cp) {
    auto c = std::make_unique<Codec>();
    c->codePage = cp;
    if (cp == 65001) {
        c->kind = Codec::Utf8;
        return c;
    }
    if (cp == 1252) {
        c->kind = Codec::Table;
        for (int b = 0; b < 256; ++b)
            c->decode[b] = (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b);
    } else {
        const std::string name = IconvName(cp);
        if (name.empty()) return nullptr;
        c->toWide = iconv_open(Utf16Name(), name.c_str());
        if (c->toWide == kNoIconv) return nullptr;
        c->fromWide = iconv_open(name.c_str(), Utf16Name());
        if (c->fromWide == kNoIconv) return nullptr;
        if (IsSingleByteTablePage(cp)) {
            c->kind = Codec::Table;
            for (int b = 0; b < 256; ++b) c->decode[b] = DecodeSingleByte(c->toWide, (unsigned char)b);
            iconv_close(c->toWide);
            c->toWide = kNoIconv;
            if (cp != 1258) {
                iconv_close(c->fromWide);
                c->fromWide = kNoIconv;
            }
        } else {
            c->kind = Codec::Iconv;
            c->dbcs = DbcsKind(cp);
            c->asciiCompatible = cp != 65000 && DecodesAsciiAsItself(c->toWide);
        }
    }
    if (c->kind == Codec::Table) {
        for (int b = 0; b < 0x80; ++b)
            if (c->decode[b] != char16_t(b)) c->asciiCompatible = false;
    }
    if (c->kind == Codec::Table) {
        for (int b = 255; b >= 0; --b)  // the lowest byte wins for a character listed twice
            if (c->decode[b] != kReplacementChar) c->encode[c->decode[b]] = (unsigned char)b;
    }
    return c;
}

struct CodecCache {
    std::unordered_map<int, std::unique_ptr<Codec>> codecs;  // null: cannot be opened
};

// The codec of an already resolved code page, or null when it cannot be opened.
Codec* FindCodec(int cp) {
    thread_local CodecCache cache;
    auto it = cache.codecs.find(cp);
    if (it == cache.codecs.end()) it = cache.codecs.emplace(cp, MakeCodec(cp)).first;
    return it->second.get();
}

Codec& CodecOrThrow(int codePage, const char* message) {
    Codec* c = FindCodec(ResolveCodePage(codePage));
    if (!c) throw CodePageError(message);
    return *c;
}

inline std::string_view UpToNul(const std::string& s) {
    return std::string_view(s.data(), strnlen(s.data(), s.size()));
}
inline std::u16string_view UpToNul(const std::u16string& s) {
    size_t n = s.find(u'\0');
    return std::u16string_view(s.data(), n == std::u16string::npos ? s.size() : n);
}

bool IsAscii(std::string_view s) {
    for (unsigned char b : s)
        if (b >= 0x80) return false;
    return true;
}
bool IsAscii(std::u16string_view s) {
    for (char16_t u : s)
        if (u >= 0x80) return false;
    return true;
}

std::u16string DecodeIconv(Codec& c, std::string_view s) {
    std::u16string out;
    if (c.asciiCompatible && IsAscii(s)) return std::u16string(s.begin(), s.end());
    out.reserve(s.size());
    iconv(c.toWide, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char16_t buf[1024];
    auto flushBuffer = [&](char* op) {
        out.append(buf, size_t(reinterpret_cast<char16_t*>(op) - buf));
    };
    const bool countable = c.dbcs != Dbcs::None && c.dbcs != Dbcs::Euc;
    while (inLeft > 0) {
        char* const callStart = in;
        char* op = reinterpret_cast<char*>(buf);
        size_t outLeft = sizeof buf;
        size_t r = iconv(c.toWide, &in, &inLeft, &op, &outLeft);
        int err = errno;
        const size_t units = size_t(reinterpret_cast<char16_t*>(op) - buf);
        flushBuffer(op);
        if (r != size_t(-1)) break;
        if (err == E2BIG) continue;
        iconv(c.toWide, nullptr, nullptr, nullptr, nullptr);
        if (err == EINVAL || inLeft == 0) {  // incomplete sequence at the end: one replacement for it
            out += kReplacementChar;
            break;
        }
        if (err == EILSEQ && countable) {
            // Some converters (glibc's CP949 on A2 E8) report a sequence as
            // invalid after consuming it. Then it is already behind us.
            const size_t chars = CountDbcsChars(c.dbcs, callStart, size_t(in - callStart));
            const size_t produced = CountCodePoints(buf, units);
            if (chars > produced) {
                out.append(chars - produced, kReplacementChar);
                continue;
            }
        }
        // Skip one invalid sequence and go on.
        out += kReplacementChar;
        size_t skip = 1;
        const unsigned b0 = static_cast<unsigned char>(in[0]);
        if (inLeft >= 2 && IsLead(c.dbcs, b0) && IsTrail(c.dbcs, static_cast<unsigned char>(in[1])))
            skip = 2;
        in += skip;
        inLeft -= skip;
    }
    char* op = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof buf;
    iconv(c.toWide, nullptr, nullptr, &op, &outLeft);
    flushBuffer(op);
    return out;
}

// Encodes UTF-16 units through iconv, one '?' per character it cannot hold.
void EncodeIconvInto(iconv_t cd, std::u16string_view s, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(s.data()));
    size_t inLeft = s.size() * sizeof(char16_t);
    char buf[4096];
    // A converter of several steps converts thousands of characters ahead
    // in each call and, when a later step meets a character the code page
    // lacks, throws that work away: after such a character the text goes
    // on in short windows that double while they convert whole, so a text
    // with one on every line costs no more than one without.
    constexpr size_t kFirstWindow = 16 * sizeof(char16_t);
    size_t window = inLeft;
    while (inLeft > 0) {
        size_t take = std::min(inLeft, window);
        // A window never ends between the two halves of a surrogate pair.
        if (take < inLeft && IsHighSurrogate(reinterpret_cast<const char16_t*>(in)[take / sizeof(char16_t) - 1]))
            take += sizeof(char16_t);
        size_t takeLeft = take;
        char* op = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &in, &takeLeft, &op, &outLeft);
        int err = errno;
        inLeft -= take - takeLeft;
        out.append(buf, size_t(op - buf));
        if (r != size_t(-1)) {
            window = window > inLeft ? inLeft : window * 2;
            continue;
        }
        if (err == E2BIG) continue;
        out += kReplacementByte;
        if (err == EINVAL || inLeft < sizeof(char16_t)) break;
        const char16_t* u = reinterpret_cast<const char16_t*>(in);
        size_t units = 1;
        if (inLeft >= 2 * sizeof(char16_t) && IsHighSurrogate(u[0]) && IsLowSurrogate(u[1])) units = 2;
        in += units * sizeof(char16_t);
        inLeft -= units * sizeof(char16_t);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        window = kFirstWindow;
    }
    char* op = buf;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &op, &outLeft);
    out.append(buf, size_t(op - buf));
}

std::u16string Decode(Codec& c, std::string_view s) {
    switch (c.kind) {
        case Codec::Utf8:
            return DecodeUtf8(s);
        case Codec::Table: {
            std::u16string out(s.size(), u'\0');
            for (size_t i = 0; i < s.size(); ++i) out[i] = c.decode[static_cast<unsigned char>(s[i])];
            return out;
        }
        case Codec::Iconv:
            break;
    }
    return DecodeIconv(c, s);
}

std::string Encode(Codec& c, std::u16string_view s) {
    if (c.kind == Codec::Utf8) return EncodeUtf8(s);
    std::string out;
    if (c.asciiCompatible && IsAscii(s)) {
        out.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) out[i] = char(s[i]);
        return out;
    }
    if (c.kind == Codec::Iconv) {
        out.reserve(s.size() * 2);
        EncodeIconvInto(c.fromWide, s, out);
        return out;
    }
    out.reserve(s.size());
    const char16_t* base = s.data();
    size_t pos = 0;
    ForEachCodePoint(s, [&](char32_t cp, int units) {
        auto it = cp < 0x10000 ? c.encode.find(char16_t(cp)) : c.encode.end();
        if (it != c.encode.end()) {
            out += char(it->second);
        } else if (c.fromWide != kNoIconv && units == 1 && !IsHighSurrogate(cp) && !IsLowSurrogate(cp)) {
            EncodeIconvInto(c.fromWide, std::u16string_view(base + pos, 1), out);
        } else {
            out += kReplacementByte;
        }
        pos += size_t(units);
    });
    return out;
}

// True when the code page converts each character on its own in both
// directions, without state or look-ahead: a text then reads back as itself
// exactly when each of its characters, converted alone, reads back as itself.
// Single-byte tables, UTF-8 and the stateless double-byte pages; not UTF-7,
// EUC, GB18030 or the pages iconv converts with state (marks joined to
// letters).
// Also only pages that keep ASCII as itself, so that the shortcut for ASCII
// texts reads back as the conversion does.
bool ConvertsByCharacter(const Codec& c) {
    if (!c.asciiCompatible) return false;
    if (c.kind != Codec::Iconv) return true;
    return c.dbcs != Dbcs::None && c.dbcs != Dbcs::Euc;
}

// Converts the one character (one or two units) to the code page and back.
bool ReadsBackAlone(Codec& c, std::u16string_view character) {
    const std::string bytes = Encode(c, character);
    return Decode(c, std::string_view(bytes.data(), strnlen(bytes.data(), bytes.size()))) == character;
}

bool CharacterReadsBack(Codec& c, std::u16string_view character) {
    if (character.size() == 1) {
        if (c.readsBack.empty()) c.readsBack.assign(0x10000, 0);
        unsigned char& known = c.readsBack[character[0]];
        if (known == 0) known = ReadsBackAlone(c, character) ? 1 : 2;
        return known == 1;
    }
    const char32_t cp = 0x10000 + ((char32_t(character[0]) - 0xD800) << 10) + (char32_t(character[1]) - 0xDC00);
    auto it = c.readsBackBeyondBmp.find(cp);
    if (it == c.readsBackBeyondBmp.end()) it = c.readsBackBeyondBmp.emplace(cp, ReadsBackAlone(c, character)).first;
    return it->second;
}

int ParseLangId(const char* text) {
    if (!text || !*text) return 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v <= 0 || v > 0xFFFF) return 0;
    return int(v);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t* codePoint) {
    const size_t n = s.size();
    const unsigned b = static_cast<unsigned char>(s[i]);
    char32_t dummy;
    char32_t& c = codePoint ? *codePoint : dummy;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int need;
    unsigned lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) { need = 1; c = b & 0x1F; }
    else if (b == 0xE0) { need = 2; lo = 0xA0; c = b & 0x0F; }
    else if (b == 0xED) { need = 2; hi = 0x9F; c = b & 0x0F; }
    else if (b >= 0xE1 && b <= 0xEF) { need = 2; c = b & 0x0F; }
    else if (b == 0xF0) { need = 3; lo = 0x90; c = b & 0x07; }
    else if (b == 0xF4) { need = 3; hi = 0x8F; c = b & 0x07; }
    else if (b >= 0xF1 && b <= 0xF3) { need = 3; c = b & 0x07; }
    else { c = 0xFFFD; return 1; }
    size_t j = i + 1;
    for (int k = 0; k < need; ++k, ++j) {
        const unsigned t = j < n ? static_cast<unsigned char>(s[j]) : 0;
        if (j >= n || t < (k == 0 ? lo : 0x80) || t > (k == 0 ? hi : 0xBF)) {
            c = 0xFFFD;
            return j - i;
        }
        c = (c << 6) | (t & 0x3F);
    }
    return j - i;
}

// ---------------------------------------------------------------------------
// Character set -> code page

int GetCodePageSetting(int charset, int defaultCodePage) {
    return GetProfile().GetInt(kCodepagesSection, std::to_string(charset), defaultCodePage);
}

int CodePageForCharset(int charset) {
    for (const auto& row : kCharsetCodePages)
        if (row.charset == charset) return GetCodePageSetting(charset, row.codePage);
    return 0;
}

int CodePageOfCharset(int charset) { return CodePageForCharset(charset); }

void SetCodePageSetting(int codePage, int charset) {
    GetProfile().WriteInt(kCodepagesSection, std::to_string(charset), codePage);
}

void DeleteCodePageSetting(int charset) {
    IProfile& profile = GetProfile();
    if (profile.ValueNames(kCodepagesSection).empty()) return;  // no section: nothing to open
    if (!profile.DeleteValue(kCodepagesSection, std::to_string(charset)))
        GetUi().MessageBox("Failed!", "...ooops!", ui::OK, ui::NoIcon);
}

const char* GetCharsetDisplayName(int charset) {
    for (const auto& row : kCharsetNames)
        if (row.charset == charset) return row.name;
    return "";
}

// ---------------------------------------------------------------------------
// Fonts and the system language

int GetFontCharset(const FontSpec* font) { return font ? font->charset : 0; }

int CodePageOfFont(const FontSpec* font) { return font ? CodePageOfCharset(font->charset) : 0; }

bool FontHasNonAnsiCharset(const FontSpec* font) { return GetFontCharset(font) != 0; }

int CodePageOfSystemLanguage(int langId) {
    switch (langId) {
        case 1028: case 3076: case 4100: case 5124: return 950;
        case 1041: return 932;
        case 1042: return 949;
        case 2052: return 936;
        default: return 0;
    }
}

bool IsSystemCjkFont(const FontSpec* font) {
    const int cp = CodePageOfSystemLanguage(GetSystemLangId());
    return cp != 0 && CodePageOfFont(font) == cp;
}

int GetSystemLangId() {
    if (int id = ParseLangId(std::getenv("MEMORA_LANGID"))) return id;
    const char* lang = std::getenv("LANG");
    if (!lang) return 1033;
    std::string name;
    for (const char* p = lang; *p && *p != '.' && *p != '@'; ++p) name += AsciiLower(*p);
    const std::string language = name.substr(0, name.find('_'));
    const std::string region = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    if (language == "ja") return 1041;
    if (language == "ko") return 1042;
    if (language == "zh") {
        if (region == "sg") return 4100;
        if (region == "tw") return 1028;
        if (region == "hk") return 3076;
        if (region == "mo") return 5124;
        return 2052;
    }
    return 1033;
}

bool IsCjkSystemLanguage() { return CodePageOfSystemLanguage(GetSystemLangId()) != 0; }

bool IsWindowsNT() { return true; }

// ---------------------------------------------------------------------------
// Run-time locale

void SetRuntimeLocale(const char* name) {
    LocaleState& s = Locale();
    const std::string next = name ? name : "";
    if (next == s.name) return;
    s.name = next;
    ++s.changes;
}

const std::string& GetRuntimeLocale() { return Locale().name; }
int GetRuntimeLocaleChangeCount() { return Locale().changes; }
int GetRuntimeMultibyteCodePage() { return Locale().multibyteCodePage; }

void CCodePage::SetLocaleForCodePage(int codePage) {
    switch (codePage) {
        case 932: SetRuntimeLocale("jpn"); break;
        case 936: SetRuntimeLocale("chinese simplified"); break;
        case 949: SetRuntimeLocale("korean"); break;
        case 950: SetRuntimeLocale("chinese traditional"); break;
        default: break;
    }
    if (codePage != 0) Locale().multibyteCodePage = codePage;
}

// ---------------------------------------------------------------------------
// Conversions

int ResolveCodePage(int codePage) {
    if (codePage != 0) return codePage;
    int ansi = GetProfile().GetInt("Options", "AnsiCodePage", kDefaultAnsiCodePage);
    return ansi == 0 ? kDefaultAnsiCodePage : ansi;
}

bool IsCodePageAvailable(int codePage) { return FindCodec(ResolveCodePage(codePage)) != nullptr; }

std::string CodePageUnavailableReason(int codePage, int charset) {
    const std::string page = "code page " + std::to_string(ResolveCodePage(codePage));
    if (codePage == 0)
        return page + " (the ANSI code page) cannot be opened on this system; correct the setting \"AnsiCodePage\" "
                      "in the section [Options]";
    return page + " (character set " + std::to_string(charset) +
           ") cannot be opened on this system; correct or remove the setting \"" + std::to_string(charset) +
           "\" in the section [" + kCodepagesSection + "]";
}

bool IsDbcsLeadByte(int codePage, unsigned char byte) {
    return IsLead(DbcsKind(ResolveCodePage(codePage)), byte);
}

std::u16string ConvertToWide(const std::string& text, int codePage) {
    Codec& c = CodecOrThrow(codePage, "UTF8 conversion failed");
    return Decode(c, UpToNul(text));
}

std::string ConvertFromWide(const std::u16string& text, int codePage) {
    Codec* c = FindCodec(ResolveCodePage(codePage));
    if (!c) return std::string();
    return Encode(*c, UpToNul(text));
}

void ConvertToWide(const std::string& text, std::u16string& out, int codePage) {
    out = ConvertToWide(text, codePage);
}

void ConvertFromWide(const std::u16string& text, std::string& out, int codePage) {
    out = ConvertFromWide(text, codePage);
}

std::string Utf8ToCodePage(const std::string& utf8, int codePage) {
    Codec& c = CodecOrThrow(codePage, "UTF8 conversion failed");
    return Encode(c, DecodeUtf8(UpToNul(utf8)));
}

std::string Utf8ToCodePageHeld(const std::string& utf8, int codePage, Held* held) {
    Codec& c = CodecOrThrow(codePage, "UTF8 conversion failed");
    const std::string_view text = UpToNul(utf8);
    bool wellFormed = true;
    const std::u16string wide = DecodeUtf8(text, &wellFormed);
    std::string bytes = Encode(c, wide);
    if (!ConvertsByCharacter(c)) {
        *held = Held::ReadBackToTell;
        return bytes;
    }
    // A NUL cuts the text, an ill-formed sequence reads back as U+FFFD:
    // neither comes back as it was.
    bool all = text.size() == utf8.size() && wellFormed;
    for (size_t i = 0; all && i < wide.size();) {
        const size_t units = IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1]) ? 2 : 1;
        all = CharacterReadsBack(c, std::u16string_view(wide.data() + i, units));
        i += units;
    }
    *held = all ? Held::Yes : Held::No;
    return bytes;
}

std::string ConvertFromWideHeld(const std::u16string& text, int codePage, Held* held) {
    Codec& c = CodecOrThrow(codePage, "UTF8 conversion failed");
    const std::u16string_view wide = UpToNul(text);
    std::string bytes = Encode(c, wide);
    if (!ConvertsByCharacter(c)) {
        *held = Held::ReadBackToTell;
        return bytes;
    }
    bool all = wide.size() == text.size();  // a NUL cuts the text
    for (size_t i = 0; all && i < wide.size();) {
        const bool pair = IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1]);
        if (!pair && (IsHighSurrogate(wide[i]) || IsLowSurrogate(wide[i]))) {
            // A lone surrogate is no character: the bytes are read back.
            *held = Held::ReadBackToTell;
            return bytes;
        }
        all = CharacterReadsBack(c, wide.substr(i, pair ? 2 : 1));
        i += pair ? 2 : 1;
    }
    *held = all ? Held::Yes : Held::No;
    return bytes;
}

std::string CodePageToUtf8(const std::string& text, int codePage) {
    Codec& c = CodecOrThrow(codePage, "conversion failed");
    return EncodeUtf8(Decode(c, UpToNul(text)));
}

std::u16string Utf8ToUtf16(const std::string& utf8) { return DecodeUtf8(utf8); }

std::string Utf16ToUtf8(const std::u16string& text) { return EncodeUtf8(text); }
