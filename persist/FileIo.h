#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whole-file reading and safe replacement of document files.

// Reads the whole file; false when it cannot be opened or read (or is a
// folder, a named pipe or a device, or larger than maxSize). A named pipe is
// refused without waiting for a writer. LastFileError() then tells why.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                   size_t maxSize = size_t(1) << 30);

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target. On any failure the temporary file is
// removed, the target stays exactly as it was and false is returned. A
// symbolic link as target is followed, also one whose file does not exist
// yet: the file it points to is written and the link stays. An existing
// target keeps its group and permission bits (and its owner when the
// superuser saves); where they cannot be kept, nothing is replaced. A
// read-only target (IsWriteProtected of platform/RegularFile.h: no write
// permission bit, or this user may not write it) is refused. Temporary files left beside the target by an
// earlier save that never finished are removed; a save holds a lock on its
// temporary file until the rename, and a file still locked (another save of
// the same target, in this or another process, is writing it) stays.
// LastFileError() tells why a write failed.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);

// Why the last ReadWholeFile or WriteFileReplacing of this thread failed, in
// words for the user ("the file is read-only", "No such file or directory").
const std::string& LastFileError();

// Sets the reason LastFileError() gives, for a step before the write that
// refused the data (a document too large for its stored form).
void SetLastFileError(const std::string& reason);

// The reason text of a read-only target.
extern const char* const kReadOnlyReason;

// Whether the regular file exists and is read-only for this user (what
// WriteFileReplacing refuses).
bool IsReadOnlyFile(const std::string& path);

// Whether a save under this name must choose another: something exists
// there that is read-only for this user.
bool CannotSaveUnderName(const std::string& path);

// The backup of a converted file: moves the file at path to backupPath; false
// when that failed. An existing file at backupPath is never replaced (the
// check and the move are one step where the file system allows it). A file
// without its owner's write permission gets it first, so the backup can be
// deleted like any other file. LastFileError() tells why a move failed.
bool MoveToBackup(const std::string& path, const std::string& backupPath);

// Whether two names reach one file: the same file on disk (links and
// relative names included), or, where no file exists yet, the same absolute
// name once "." and ".." are resolved.
bool IsSameFile(const std::string& a, const std::string& b);

// The prefix of the temporary files WriteFileReplacing makes beside path
// (".<name>.tmp-"; six more characters follow). A name too long for the
// folder's limit with these 12 bytes added is cut and followed by "~" and
// eight hex digits of a hash of the whole name.
std::string TemporaryFilePrefix(const std::string& path);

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

// Test seam: while an object of this type lives, the next WriteFileReplacing
// runs the action once, after its temporary file is written and flushed and
// before it is renamed over the target (where a slow disk keeps a save).
class ScopedBeforeRename {
public:
    explicit ScopedBeforeRename(std::function<void()> action);
    ~ScopedBeforeRename();
    ScopedBeforeRename(const ScopedBeforeRename&) = delete;
    ScopedBeforeRename& operator=(const ScopedBeforeRename&) = delete;
};
