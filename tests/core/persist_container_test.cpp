/*
 * Tests the packed container format: a 12-byte header (four magic bytes, the text's byte length L,
 * the stream length N), then N bytes of bzip2 stream whose first four bytes are XORed with N's
 * little-endian bytes. The tests check the header and the XOR rule byte by byte, round-trip empty
 * and incompressible texts, and check that damaged inputs are refused with cleared outputs. They
 * also check that an overlong L or trailing bytes still load, and that the direct UTF-8 unpack
 * yields the same text pugixml makes from the raw UTF-16.
 */
#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "persist/Container.h"

#include <pugixml.hpp>

namespace {

// Reads four bytes at offset at as a little-endian value, the byte order of both header fields.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A packing failure is recorded without stopping the test, so callers may get an empty vector
// back.
std::vector<uint8_t> Pack(const std::u16string& text) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(PackContainer(text, out));
    return out;
}

const std::u16string kText = u"<MemorA><Header><ver>#Memora file format v2.0</ver></Header></MemorA>";

}  // namespace

TEST(PersistContainer, HeaderAndXorRuleByteByByte) {
    std::vector<uint8_t> c = Pack(kText);
    ASSERT_GE(c.size(), 16u);
    EXPECT_EQ(c[0], 0xEE);
    EXPECT_EQ(c[1], 0xFF);
    EXPECT_EQ(c[2], 0xEE);
    EXPECT_EQ(c[3], 0xFF);
    // L counts bytes of UTF-16 including one NUL unit: a 70-unit text gives 2 * 71 = 142.
    EXPECT_EQ(U32(c, 4), 2 * (kText.size() + 1));
    const uint32_t n = U32(c, 8);
    // The 12 header bytes are the magic, L and N, so the stream fills exactly the rest of the
    // file.
    EXPECT_EQ(c.size(), 12 + n);
    ASSERT_GT(n, 4u);
    // Bytes 12..15 XOR N give the bzip2 stream start "BZh1" (block size 1).
    uint8_t head[4];
    // With N = 1000 = 0x3E8, the key bytes are E8 03 00 00, so only the first two stream bytes
    // change.
    for (int i = 0; i < 4; ++i) head[i] = uint8_t(c[12 + i] ^ uint8_t(n >> (8 * i)));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 4), "BZh1");

    // With the XOR undone, bytes 12.. are a plain bzip2 stream holding the
    // UTF-16LE text and one NUL unit.
    std::vector<char> stream(c.begin() + 12, c.end());
    std::memcpy(stream.data(), head, 4);
    // The 100 spare bytes let an overlong output finish decompressing, so a wrong length fails the
    // check below rather than bzip2.
    std::vector<char> plain(U32(c, 4) + 100);
    unsigned int got = unsigned(plain.size());
    // The two trailing zeros ask bzip2 for its normal, not low-memory, mode and no diagnostics.
    ASSERT_EQ(BZ2_bzBuffToBuffDecompress(plain.data(), &got, stream.data(), n, 0, 0), BZ_OK);
    ASSERT_EQ(got, U32(c, 4));
    for (size_t i = 0; i < kText.size(); ++i) {
        // Each unit is stored low byte first.
        EXPECT_EQ(uint8_t(plain[2 * i]), uint8_t(kText[i]));
        EXPECT_EQ(uint8_t(plain[2 * i + 1]), uint8_t(kText[i] >> 8));
    }
    EXPECT_EQ(plain[got - 2], 0);
    EXPECT_EQ(plain[got - 1], 0);

    std::u16string back;
    EXPECT_EQ(UnpackContainer(c.data(), c.size(), back), ContainerStatus::Ok);
    EXPECT_EQ(back, kText);
}

TEST(PersistContainer, XorExampleForN1000) {
    uint8_t b[4] = {'B', 'Z', 'h', '1'};
    // 'B' (0x42) ^ 0xE8 = 0xAA and 'Z' (0x5A) ^ 0x03 = 0x59; the upper bytes of 1000 are zero, so
    // 'h' and '1' stay.
    XorContainerPrefix(b, 1000);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[1], 0x59);
    EXPECT_EQ(b[2], 0x68);
    EXPECT_EQ(b[3], 0x31);
    // Four bytes or fewer stay as they are.
    uint8_t s[4] = {1, 2, 3, 4};
    XorContainerPrefix(s, 4);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[3], 4);
}

TEST(PersistContainer, IncompressibleAndEmptyTextsStillFit) {
    // A text that bzip2 cannot shrink must still be saved (the output buffer is
    // sized by bzip2's bound, not by the text length).
    std::u16string noisy;
    uint32_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
        // A linear congruential step; its upper bits pick scattered CJK units, which bzip2 cannot
        // shrink.
        x = x * 1103515245u + 12345u;
        noisy += char16_t(0x4E00 + (x >> 16) % 20000);
    }
    // Covers an empty text (L is then 2, the NUL unit alone), a single unit and the noisy one.
    for (const std::u16string& t : {std::u16string(), std::u16string(u"a"), noisy}) {
        std::vector<uint8_t> c = Pack(t);
        std::u16string back;
        ASSERT_EQ(UnpackContainer(c.data(), c.size(), back), ContainerStatus::Ok);
        EXPECT_EQ(back, t);
    }
}

TEST(PersistContainer, DamagedInputsAreRefused) {
    const std::vector<uint8_t> good = Pack(kText);
    const uint32_t n = U32(good, 8);
    // Copies the good container and applies one change, so each case differs from a loadable file
    // in one field.
    auto with = [&](auto change) { std::vector<uint8_t> b = good; change(b); return b; };
    auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };

    struct Case { const char* what; std::vector<uint8_t> bytes; ContainerStatus want; };
    // Inputs without the four magic bytes are not containers at all; inputs with them but with any
    // broken field are Damaged.
    const std::vector<Case> cases = {
        {"empty file", {}, ContainerStatus::NotContainer},
        {"three bytes", {0xEE, 0xFF, 0xEE}, ContainerStatus::NotContainer},
        {"text format", text("#Memora file format v1.1\r\nData\r\n"), ContainerStatus::NotContainer},
        {"plain xml", text("<MemorA><Header/></MemorA>"), ContainerStatus::NotContainer},
        {"magic only", {0xEE, 0xFF, 0xEE, 0xFF}, ContainerStatus::Damaged},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10), ContainerStatus::Damaged},
        {"data cut", std::vector<uint8_t>(good.begin(), good.end() - 5), ContainerStatus::Damaged},
        {"N beyond file", with([&](auto& b) { PutU32(b, 8, n + 1); }), ContainerStatus::Damaged},
        {"N huge", with([&](auto& b) { PutU32(b, 8, 0xFFFFFFF0u); }), ContainerStatus::Damaged},
        {"N zero", with([&](auto& b) { PutU32(b, 8, 0); }), ContainerStatus::Damaged},
        {"N short", with([&](auto& b) { PutU32(b, 8, n - 3); }), ContainerStatus::Damaged},
        {"prefix not XORed", with([&](auto& b) { XorContainerPrefix(b.data() + 12, n); }), ContainerStatus::Damaged},
        {"L too small", with([&](auto& b) { PutU32(b, 4, U32(b, 4) - 2); }), ContainerStatus::Damaged},
        {"L odd", with([&](auto& b) { PutU32(b, 4, U32(b, 4) + 1); }), ContainerStatus::Damaged},
        {"L zero", with([&](auto& b) { PutU32(b, 4, 0); }), ContainerStatus::Damaged},
        {"L above cap", with([&](auto& b) { PutU32(b, 4, 0xFFFFFFFEu); }), ContainerStatus::Damaged},
        {"data flipped", with([&](auto& b) { b[b.size() / 2 + 6] ^= 0x55; }), ContainerStatus::Damaged},
    };
    for (const Case& c : cases) {
        // Prefilled, so the test shows that a refusal clears the output rather than leaving old
        // text in it.
        std::u16string out = u"stale";
        EXPECT_EQ(UnpackContainer(c.bytes.data(), c.bytes.size(), out), c.want) << c.what;
        if (c.want != ContainerStatus::Ok) { EXPECT_TRUE(out.empty()) << c.what; }
        // A non-null bogus pointer and a nonzero length prove that both are reset on failure.
        char* utf8 = reinterpret_cast<char*>(1);
        size_t length = 7;
        EXPECT_EQ(UnpackContainerUtf8(c.bytes.data(), c.bytes.size(), malloc, free, utf8, length), c.want)
            << c.what;
        EXPECT_EQ(utf8, nullptr) << c.what;
        EXPECT_EQ(length, 0u) << c.what;
    }
}

TEST(PersistContainer, LargerTextLengthAndTrailingBytesStillLoad) {
    std::vector<uint8_t> b = Pack(kText);
    // An L larger than the decompressed size is accepted, and a byte after the N stream bytes is
    // ignored; only an L that is too small is refused.
    PutU32(b, 4, U32(b, 4) + 200);
    b.push_back(0x00);
    std::u16string out;
    EXPECT_EQ(UnpackContainer(b.data(), b.size(), out), ContainerStatus::Ok);
    EXPECT_EQ(out, kText);
    char* utf8 = nullptr;
    size_t length = 0;
    ASSERT_EQ(UnpackContainerUtf8(b.data(), b.size(), malloc, free, utf8, length), ContainerStatus::Ok);
    // The returned length excludes the NUL unit, which is dropped from the UTF-8 text.
    EXPECT_EQ(std::string(utf8, length), "<MemorA><Header><ver>#Memora file format v2.0</ver></Header></MemorA>");
    // Allocated through the malloc passed in, so it is released with free.
    free(utf8);
}

// The UTF-8 form straight from the container must be what the XML parser
// makes of the UTF-16 text itself, surrogates without partners included, and
// wherever the decompressor's pieces (32 KB, 16,384 units) split a pair.
TEST(PersistContainer, Utf8UnpackDecodesAsTheParserDoes) {
    const std::u16string pair = u"\U0001F600";
    const std::u16string high(1, char16_t(0xD83D)), low(1, char16_t(0xDE00));
    // Puts s after the given count of 'a' units: with 16383, the high surrogate is the last unit
    // of the first 16,384-unit piece and the low one opens the next.
    auto at = [](size_t units, const std::u16string& s) { return std::u16string(units, u'a') + s + u"z"; };
    struct Case { const char* what; std::u16string body; };
    const std::vector<Case> cases = {
        {"ascii", u"plain text"},
        {"two and three bytes", u"\u00E9\u00DF \u65E5\u672C\u8A9E \uFF5E\uFFFD"},
        {"pair", u"x" + pair + u"y"},
        {"lone high", u"x" + high + u"y"},
        {"lone low", u"x" + low + u"y"},
        {"high high low", u"x" + high + high + low + u"y"},
        {"low before high", u"x" + low + high + u"y"},
        {"high at the end", u"x" + high},
        {"text after NUL unit", u"x" + std::u16string(1, u'\0') + u"y"},
        {"pair across the first piece", at(16383, pair)},
        {"pair ending the first piece", at(16382, pair)},
        {"pair across a later piece", at(5 * 16384 - 1, pair + pair + u"\u65E5")},
        {"lone high ending a piece", at(16383, high + u"q")},
        {"many pairs", [&] { std::u16string s; for (int i = 0; i < 40000; ++i) s += pair + u"\u3042"; return s; }()},
    };
    // Parsed as fragments: the whole text is one text node for both loads.
    const unsigned options = pugi::parse_default | pugi::parse_fragment;
    for (const Case& c : cases) {
        const std::u16string& text = c.body;
        std::vector<uint8_t> packed = Pack(text);

        std::unique_ptr<char[]> utf16;
        size_t utf16Length = 0;
        // The raw UTF-16 bytes give the reference: pugixml converts them with its own decoder.
        ASSERT_EQ(UnpackContainerBytes(packed.data(), packed.size(), utf16, utf16Length), ContainerStatus::Ok);
        pugi::xml_document viaParser;
        ASSERT_TRUE(viaParser.load_buffer(utf16.get(), utf16Length, options, pugi::encoding_utf16_le))
            << c.what;

        char* utf8 = nullptr;
        size_t length = 0;
        ASSERT_EQ(UnpackContainerUtf8(packed.data(), packed.size(), malloc, free, utf8, length), ContainerStatus::Ok)
            << c.what;
        pugi::xml_document direct;
        // The buffer carries a NUL byte just past length, which the in-place load below relies on.
        EXPECT_EQ(utf8[length], '\0') << c.what;
        // With its NUL byte, as the document's load passes it.
        ASSERT_TRUE(direct.load_buffer_inplace_own(utf8, length + 1, options, pugi::encoding_utf8)) << c.what;
        ASSERT_TRUE(viaParser.first_child()) << c.what;
        EXPECT_EQ(std::string(direct.first_child().value()), viaParser.first_child().value()) << c.what;
        // A second sibling would mean the UTF-8 form split the text where the UTF-16 form did not.
        EXPECT_FALSE(direct.first_child().next_sibling()) << c.what;
    }
}
