#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "persist/Container.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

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
    EXPECT_EQ(U32(c, 4), 2 * (kText.size() + 1));
    const uint32_t n = U32(c, 8);
    EXPECT_EQ(c.size(), 12 + n);
    ASSERT_GT(n, 4u);
    // Bytes 12..15 XOR N give the bzip2 stream start "BZh1" (block size 1).
    uint8_t head[4];
    for (int i = 0; i < 4; ++i) head[i] = uint8_t(c[12 + i] ^ uint8_t(n >> (8 * i)));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 4), "BZh1");

    // With the XOR undone, bytes 12.. are a plain bzip2 stream holding the
    // UTF-16LE text and one NUL unit.
    std::vector<char> stream(c.begin() + 12, c.end());
    std::memcpy(stream.data(), head, 4);
    std::vector<char> plain(U32(c, 4) + 100);
    unsigned int got = unsigned(plain.size());
    ASSERT_EQ(BZ2_bzBuffToBuffDecompress(plain.data(), &got, stream.data(), n, 0, 0), BZ_OK);
    ASSERT_EQ(got, U32(c, 4));
    for (size_t i = 0; i < kText.size(); ++i) {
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
        x = x * 1103515245u + 12345u;
        noisy += char16_t(0x4E00 + (x >> 16) % 20000);
    }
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
    auto with = [&](auto change) { std::vector<uint8_t> b = good; change(b); return b; };
    auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };

    struct Case { const char* what; std::vector<uint8_t> bytes; ContainerStatus want; };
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
        std::u16string out = u"stale";
        EXPECT_EQ(UnpackContainer(c.bytes.data(), c.bytes.size(), out), c.want) << c.what;
        if (c.want != ContainerStatus::Ok) EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(PersistContainer, LargerTextLengthAndTrailingBytesStillLoad) {
    std::vector<uint8_t> b = Pack(kText);
    PutU32(b, 4, U32(b, 4) + 200);
    b.push_back(0x00);
    std::u16string out;
    EXPECT_EQ(UnpackContainer(b.data(), b.size(), out), ContainerStatus::Ok);
    EXPECT_EQ(out, kText);
}
