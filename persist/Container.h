#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The compressed document container: a 12-byte header (magic EE FF EE FF,
// text length L = 2 x (UTF-16 units + 1), compressed length N, all u32
// little-endian) followed by N bytes of one bzip2 stream (block size 1) of the
// UTF-16LE text and its NUL unit. When N > 4 the first four compressed bytes,
// read as a little-endian u32, are stored XORed with N.

constexpr uint32_t kContainerMagic = 0xFFEEFFEEu;
constexpr size_t kContainerHeaderSize = 12;
// Largest text length a container may announce; anything above is refused
// before any memory is allocated for it.
constexpr uint32_t kContainerMaxTextLength = 256u * 1024u * 1024u;

enum class ContainerStatus {
    Ok,
    NotContainer,   // shorter than the magic, or the magic differs
    Damaged,        // right magic, but the header, lengths or data are wrong
    BadXml,         // a sound container whose text is no XML document (the
                    // XML loaders only; see XmlParseProblem)
};

// True when the bytes start with the container magic.
bool HasContainerMagic(const uint8_t* data, size_t size);

// Compresses the text (a NUL unit is appended) into a complete container.
// Returns false only when the compressor fails (the buffer is sized by
// bzip2's bound, so incompressible text still fits).
bool PackContainer(const std::u16string& text, std::vector<uint8_t>& out);

// The same from UTF-16LE bytes in memory, without the NUL unit (appended
// here); byteLength must be even.
bool PackContainerBytes(const char* utf16le, size_t byteLength, std::vector<uint8_t>& out);

// The same from UTF-16LE bytes that already end in the NUL unit; textLength
// (the container's L) counts that unit.
bool PackContainerTerminated(const char* utf16leWithNul, size_t textLength, std::vector<uint8_t>& out);

// Unpacks a whole container file held in memory. Every length is checked
// against the data: N must fit in the file, L must be even, at least 2 and
// at most kContainerMaxTextLength, the stream must decompress completely into
// L bytes. On Ok, text holds the units up to the first NUL unit.
ContainerStatus UnpackContainer(const uint8_t* data, size_t size, std::u16string& text);
// The same, leaving the UTF-16LE bytes in a buffer: byteLength counts the
// bytes before the first NUL unit.
ContainerStatus UnpackContainerBytes(const uint8_t* data, size_t size, std::unique_ptr<char[]>& bytes,
                                     size_t& byteLength);
// The same into a buffer from allocate, for a reader that takes the buffer
// over (and frees it with its own function): on Ok, bytes is that buffer;
// otherwise null, nothing left allocated.
ContainerStatus UnpackContainerInto(const uint8_t* data, size_t size, void* (*allocate)(size_t),
                                    void (*release)(void*), char*& bytes, size_t& byteLength);

// The same decoded straight into UTF-8 as the XML parser decodes UTF-16 (a
// surrogate without its partner is dropped), for a parser that takes the
// buffer over: the UTF-16 text is never held whole. utf8 ends in a NUL byte
// that length does not count. The same checks and statuses as above.
ContainerStatus UnpackContainerUtf8(const uint8_t* data, size_t size, void* (*allocate)(size_t),
                                    void (*release)(void*), char*& utf8, size_t& length);

// The XOR step applied to the first four compressed bytes (its own inverse).
void XorContainerPrefix(uint8_t* data, uint32_t n);
