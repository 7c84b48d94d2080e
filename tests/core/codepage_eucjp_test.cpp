#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <string>

#include "lang/CodePage.h"
#include "lang/EucJp.h"
#include "platform/Services.h"

// The built-in EUC-JP tables against the C library's converter, which stays
// the reference: the same answer for every sequence of up to three bytes and
// for every code point of the Basic Multilingual Plane.

namespace {

// A whole conversion through iconv: false on any complaint.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    bool Convert(const std::string& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[64];
        char* ip = const_cast<char*>(in.data());
        size_t il = in.size();
        char* op = buf;
        size_t ol = sizeof buf;
        if (iconv(cd_, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return false;
        if (iconv(cd_, nullptr, nullptr, &op, &ol) == size_t(-1)) return false;
        out.assign(buf, sizeof buf - ol);
        return true;
    }

private:
    iconv_t cd_;
};

std::string Utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

TEST(EucJpTables, EverySequenceDecodesAsTheCLibraryDecodesIt) {
    Iconv reference("UTF-8", "EUC-JP");
    ASSERT_TRUE(reference.ok());
    // Every one- and two-byte sequence, and every three-byte one led by 8F
    // (JIS X 0212; the only three-byte characters): the tables decode exactly
    // what the C library decodes, to the same character. NUL is left to the
    // code-page layer.
    std::vector<std::string> sequences;
    for (int a = 1; a < 256; ++a) {
        sequences.push_back(std::string(1, char(a)));
        for (int b = 1; b < 256; ++b) {
            sequences.push_back(std::string{char(a), char(b)});
            sequences.push_back(std::string{char(0x8F), char(a), char(b)});
        }
    }
    size_t valid = 0, mismatches = 0;
    for (const std::string& s : sequences) {
        std::string expected, got;
        const bool expectedOk = reference.Convert(s, expected);
        const bool gotOk = EucJpToUtf8(s, got);
        valid += expectedOk;
        if (gotOk != expectedOk || (gotOk && got != expected)) {
            if (++mismatches <= 10) {
                std::string hex;
                for (unsigned char c : s) hex += " " + std::to_string(c);
                ADD_FAILURE() << "bytes" << hex << ": C library " << (expectedOk ? expected : "(invalid)")
                              << ", tables " << (gotOk ? got : "(invalid)");
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(valid, 6879u + 6067u + 63u);   // the three character sets, alone and in pairs
}

TEST(EucJpTables, EveryCodePointEncodesAsTheCLibraryEncodesIt) {
    Iconv reference("EUC-JP", "UTF-8");
    ASSERT_TRUE(reference.ok());
    size_t encodable = 0, mismatches = 0;
    auto check = [&](uint32_t cp) {
        const std::string utf8 = Utf8Of(cp);
        std::string expected, got;
        const bool expectedOk = reference.Convert(utf8, expected);
        const bool gotOk = Utf8ToEucJp(utf8, got);
        encodable += expectedOk;
        if (gotOk != expectedOk || (gotOk && got != expected))
            if (++mismatches <= 10)
                ADD_FAILURE() << "U+" << std::hex << cp << ": C library " << (expectedOk ? "" : "(none)")
                              << ", tables " << (gotOk ? "" : "(none)");
    };
    for (uint32_t cp = 1; cp < 0x10000; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) check(cp);
    for (uint32_t cp = 0x10000; cp <= 0x10FFFF; cp += 251) check(cp);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(encodable, 13000u);

    // Not UTF-8, or NUL: refused, never guessed.
    const char* refused[] = {"\x80", "\xC0\x80", "\xC3", "\xE3\x81", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                             "\xFF", "a\xE3\x81"};
    for (const char* s : refused) {
        std::string out;
        EXPECT_FALSE(Utf8ToEucJp(s, out)) << s;
    }
    std::string out;
    EXPECT_FALSE(Utf8ToEucJp(std::string("a\0b", 3), out));
    ASSERT_TRUE(Utf8ToEucJp("食べる water", out));
    EXPECT_EQ(out, "\xBF\xA9\xA4\xD9\xA4\xEB water");
}

TEST(EucJpTables, DictionaryTextReadsAsTheCodePageLayerReadsIt) {
    // Mixed texts, invalid and cut sequences and NULs among them: the same
    // UTF-8 as the code-page layer's, replacement characters included.
    ScopedProfile<> profile;
    const std::string pieces[] = {"\xBF\xA9", "\xA4\xD9", "\xA4\xEB", " [", "] /", "(P)", "\x8E\xB1", "\x8F\xB0\xA1",
                                  "\xA1\xC1", "\x5C", "\x7E", "\x8E", "\x8F", "\xA4", "\xFF", "\x80", "\x8F\xA1",
                                  std::string(1, '\0'), "\xA9\xA1", "\x8E\xE0", "\xF5\xA1", "water"};
    uint32_t x = 2026;
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        x = x * 1103515245u + 12345u;
        const int n = int((x >> 16) % 8);
        for (int i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            text += pieces[(x >> 16) % (sizeof pieces / sizeof pieces[0])];
        }
        ASSERT_EQ(DictTextToUtf8(text), CodePageToUtf8(text, 20932)) << k;
    }
}
