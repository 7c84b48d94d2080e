#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whole-file reading and safe replacement of document files.

// Reads the whole file; false when it cannot be opened or read (or is a
// folder, or larger than maxSize).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                   size_t maxSize = size_t(1) << 30);

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target. On any failure the temporary file is
// removed, the target stays exactly as it was and false is returned. A
// symbolic link as target is followed: the file it points to is replaced. An
// existing target's permission bits are kept.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);

// Test seam: while an object of this type lives, WriteFileReplacing fails
// after writing `failAfter` bytes of the temporary file, as a full device
// would.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(size_t failAfter);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};
