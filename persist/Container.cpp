#include "persist/Container.h"

#include <bzlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// The header's two lengths, checked against the file: Ok, NotContainer or Damaged.
ContainerStatus ReadContainerHeader(const uint8_t* data, size_t size, uint32_t& textLength, uint32_t& n) {
    if (!HasContainerMagic(data, size)) return ContainerStatus::NotContainer;
    if (size < kContainerHeaderSize) return ContainerStatus::Damaged;
    textLength = ReadU32(data + 4);
    n = ReadU32(data + 8);
    if (n == 0 || n > size - kContainerHeaderSize) return ContainerStatus::Damaged;
    if (textLength < 2 || textLength % 2 != 0 || textLength > kContainerMaxTextLength)
        return ContainerStatus::Damaged;
    return ContainerStatus::Ok;
}

}  // namespace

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
    uint32_t textLength = 0, n = 0;
    if (ContainerStatus status = ReadContainerHeader(data, size, textLength, n); status != ContainerStatus::Ok)
        return status;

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

namespace {

// What the XML parser's own UTF-16 decoder makes of the text, piece by piece:
// UTF-8 up to the first NUL unit, a surrogate pair as one four-byte sequence,
// a surrogate without its partner dropped. Pieces may split a unit or a pair.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(char* out) : out_(reinterpret_cast<uint8_t*>(out)) {}

    void Add(const char* bytes, size_t n) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
        const uint8_t* end = p + n;
        if (ended_ || p == end) return;
        if (haveByte_) {
            haveByte_ = false;
            if (!Unit(uint16_t(byte_ | (*p++ << 8)))) return;
        }
        uint8_t* o = out_;
        for (; end - p >= 2; p += 2) {
            const uint16_t u = uint16_t(p[0] | (p[1] << 8));
            if (u < 0x80 && u != 0 && high_ == 0) {
                *o++ = uint8_t(u);   // the common case, in line
                continue;
            }
            out_ = o;
            if (!Unit(u)) return;
            o = out_;
        }
        out_ = o;
        if (p < end) {
            byte_ = *p;
            haveByte_ = true;
        }
    }

    // Bytes written so far.
    char* End() const { return reinterpret_cast<char*>(out_); }

private:
    // False once the NUL unit has been seen.
    bool Unit(uint16_t u) {
        if (high_ != 0) {
            const uint32_t h = high_;
            high_ = 0;
            if (u >= 0xDC00 && u < 0xE000) {
                Put(0x10000 + ((h & 0x3FF) << 10) + (u & 0x3FF));
                return true;
            }
        }
        if (u == 0) {
            ended_ = true;
            return false;
        }
        if (u >= 0xD800 && u < 0xDC00) high_ = u;
        else if (u < 0xDC00 || u >= 0xE000) Put(u);
        return true;
    }

    void Put(uint32_t c) {
        if (c < 0x80) {
            *out_++ = uint8_t(c);
        } else if (c < 0x800) {
            *out_++ = uint8_t(0xC0 | (c >> 6));
            *out_++ = uint8_t(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out_++ = uint8_t(0xE0 | (c >> 12));
            *out_++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
            *out_++ = uint8_t(0x80 | (c & 0x3F));
        } else {
            *out_++ = uint8_t(0xF0 | (c >> 18));
            *out_++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
            *out_++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
            *out_++ = uint8_t(0x80 | (c & 0x3F));
        }
    }

    uint8_t* out_;
    uint32_t high_ = 0;
    uint8_t byte_ = 0;
    bool haveByte_ = false;
    bool ended_ = false;
};

// Makes the pages of a buffer present ahead of its writer, a megabyte at a
// time: one call instead of a page fault for every page, which costs about
// twice as much here. Where the system has no such call, the pages fault in
// as they are written.
class PagesAhead {
public:
    PagesAhead(char* begin, size_t size) {
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        next_ = (uintptr_t(begin) + page - 1) & ~(page - 1);
        end_ = (uintptr_t(begin) + size) & ~(page - 1);
        page_ = page;
    }
    void Before(const char* writeEnd) {
#ifdef MADV_POPULATE_WRITE
        const uintptr_t want = uintptr_t(writeEnd);
        if (failed_ || want <= next_ || next_ >= end_) return;
        uintptr_t upTo = std::max<uintptr_t>(next_ + kStep, (want + page_ - 1) & ~(page_ - 1));
        upTo = std::min(upTo, end_);
        if (madvise(reinterpret_cast<void*>(next_), upTo - next_, MADV_POPULATE_WRITE) != 0) failed_ = true;
        next_ = upTo;
#else
        (void)writeEnd;
#endif
    }

private:
    static constexpr uintptr_t kStep = 1024 * 1024;
    uintptr_t next_ = 0, end_ = 0, page_ = 4096;
    bool failed_ = false;
};

}  // namespace

ContainerStatus UnpackContainerUtf8(const uint8_t* data, size_t size, void* (*allocate)(size_t),
                                    void (*release)(void*), char*& utf8, size_t& length) {
    utf8 = nullptr;
    length = 0;
    uint32_t textLength = 0, n = 0;
    if (ContainerStatus status = ReadContainerHeader(data, size, textLength, n); status != ContainerStatus::Ok)
        return status;

    // At most three bytes a unit. Pages the text does not reach are never
    // touched, so they cost no memory.
    const size_t capacity = size_t(textLength) / 2 * 3 + 1;
    char* buf = static_cast<char*>(allocate(capacity));
    if (!buf) return ContainerStatus::Damaged;
    PagesAhead pages(buf, capacity);
    bz_stream strm{};
    if (BZ2_bzDecompressInit(&strm, 0, 0) != BZ_OK) {
        release(buf);
        return ContainerStatus::Damaged;
    }
    // The stream is read where it lies: only its first four bytes are
    // copied, to undo the XOR.
    const uint8_t* stream = data + kContainerHeaderSize;
    uint8_t prefix[4];
    const uint32_t prefixLength = n < 4 ? n : 4;
    std::memcpy(prefix, stream, prefixLength);
    if (n > 4) XorContainerPrefix(prefix, n);
    strm.next_in = reinterpret_cast<char*>(prefix);
    strm.avail_in = prefixLength;
    bool restGiven = n <= 4;

    // The text passes through a small buffer that stays in the cache; only
    // its UTF-8 form is kept.
    static constexpr size_t kPiece = 32 * 1024;
    std::unique_ptr<char[]> piece(new char[kPiece]);
    Utf16ToUtf8 sink(buf);
    uint32_t total = 0;
    bool ok = false;
    for (;;) {
        const uint32_t room = std::min<uint32_t>(kPiece, textLength - total);
        if (room == 0) break;   // more data than the header announced
        strm.next_out = piece.get();
        strm.avail_out = room;
        const int r = BZ2_bzDecompress(&strm);
        const uint32_t got = room - strm.avail_out;
        total += got;
        // Three bytes at most for every two read.
        pages.Before(sink.End() + size_t(got) / 2 * 3 + 3);
        sink.Add(piece.get(), got);
        if (r == BZ_STREAM_END) {
            ok = true;
            break;
        }
        if (r != BZ_OK) break;
        if (strm.avail_in == 0) {
            if (!restGiven) {
                strm.next_in = const_cast<char*>(reinterpret_cast<const char*>(stream + 4));
                strm.avail_in = n - 4;
                restGiven = true;
            } else if (strm.avail_out > 0) {
                break;   // the stream stops before its end
            }
        }
    }
    BZ2_bzDecompressEnd(&strm);
    if (!ok) {
        release(buf);
        return ContainerStatus::Damaged;
    }
    utf8 = buf;
    length = size_t(sink.End() - buf);
    buf[length] = '\0';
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
