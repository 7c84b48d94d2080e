#include "persist/Container.h"

#include <bzlib.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace

bool HasContainerMagic(const uint8_t* data, size_t size) {
    return size >= 4 && ReadU32(data) == kContainerMagic;
}

void XorContainerPrefix(uint8_t* data, uint32_t n) {
    if (n > 4) WriteU32(data, ReadU32(data) ^ n);
}

bool PackContainerTerminated(const char* utf16leWithNul, size_t textLength, std::vector<uint8_t>& out) {
    out.clear();
    if (textLength < 2 || textLength % 2 != 0 || textLength > kContainerMaxTextLength) return false;
    // bzip2 never needs more than 1% + 600 bytes beyond the input.
    uint64_t bound = uint64_t(textLength) + textLength / 100 + 600;
    if (bound > std::numeric_limits<unsigned int>::max()) return false;
    unsigned int n = static_cast<unsigned int>(bound);
    out.resize(kContainerHeaderSize + n);
    char* dst = reinterpret_cast<char*>(out.data() + kContainerHeaderSize);
    if (BZ2_bzBuffToBuffCompress(dst, &n, const_cast<char*>(utf16leWithNul), unsigned(textLength), 1, 0, 30) !=
        BZ_OK) {
        out.clear();
        return false;
    }
    out.resize(kContainerHeaderSize + n);
    XorContainerPrefix(out.data() + kContainerHeaderSize, n);
    WriteU32(out.data(), kContainerMagic);
    WriteU32(out.data() + 4, uint32_t(textLength));
    WriteU32(out.data() + 8, n);
    return true;
}

bool PackContainerBytes(const char* utf16le, size_t byteLength, std::vector<uint8_t>& out) {
    std::string text(utf16le, byteLength);
    text.append(2, '\0');
    return PackContainerTerminated(text.data(), text.size(), out);
}

bool PackContainer(const std::u16string& text, std::vector<uint8_t>& out) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = char(uint8_t(text[i]));
        bytes[2 * i + 1] = char(uint8_t(text[i] >> 8));
    }
    return PackContainerBytes(bytes.data(), bytes.size(), out);
}

ContainerStatus UnpackContainerInto(const uint8_t* data, size_t size, void* (*allocate)(size_t),
                                    void (*release)(void*), char*& plain, size_t& byteLength) {
    plain = nullptr;
    byteLength = 0;
    if (!HasContainerMagic(data, size)) return ContainerStatus::NotContainer;
    if (size < kContainerHeaderSize) return ContainerStatus::Damaged;
    const uint32_t textLength = ReadU32(data + 4);
    const uint32_t n = ReadU32(data + 8);
    if (n == 0 || n > size - kContainerHeaderSize) return ContainerStatus::Damaged;
    if (textLength < 2 || textLength % 2 != 0 || textLength > kContainerMaxTextLength)
        return ContainerStatus::Damaged;

    std::vector<char> packed(data + kContainerHeaderSize, data + kContainerHeaderSize + n);
    XorContainerPrefix(reinterpret_cast<uint8_t*>(packed.data()), n);

    // Not cleared: a header announcing a large text costs no memory until
    // the stream really fills it.
    char* buf = static_cast<char*>(allocate(textLength));
    if (!buf) return ContainerStatus::Damaged;
    unsigned int got = textLength;
    // The fast decoder: about twice the speed of the small one, for a few
    // megabytes at most (3.6 MB for the largest blocks bzip2 writes).
    if (BZ2_bzBuffToBuffDecompress(buf, &got, packed.data(), n, 0, 0) != BZ_OK) {
        release(buf);
        return ContainerStatus::Damaged;
    }

    const size_t units = got / 2;
    size_t end = 0;
    while (end < units && (buf[2 * end] != 0 || buf[2 * end + 1] != 0)) ++end;
    plain = buf;
    byteLength = end * 2;
    return ContainerStatus::Ok;
}

ContainerStatus UnpackContainerBytes(const uint8_t* data, size_t size, std::unique_ptr<char[]>& plain,
                                     size_t& byteLength) {
    plain.reset();
    char* bytes = nullptr;
    ContainerStatus st = UnpackContainerInto(
        data, size, [](size_t n) -> void* { return new (std::nothrow) char[n]; },
        [](void* p) { delete[] static_cast<char*>(p); }, bytes, byteLength);
    plain.reset(bytes);
    return st;
}

ContainerStatus UnpackContainer(const uint8_t* data, size_t size, std::u16string& text) {
    text.clear();
    std::unique_ptr<char[]> plain;
    size_t bytes = 0;
    ContainerStatus st = UnpackContainerBytes(data, size, plain, bytes);
    if (st != ContainerStatus::Ok) return st;
    text.resize(bytes / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(uint8_t(plain[2 * i]) | (uint16_t(uint8_t(plain[2 * i + 1])) << 8));
    return ContainerStatus::Ok;
}
