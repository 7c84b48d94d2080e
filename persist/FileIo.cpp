#include "persist/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "persist/PathNames.h"
#include "platform/RegularFile.h"

const char* const kReadOnlyReason = "the file is read-only";

namespace {
constexpr size_t kNoFault = size_t(-1);
size_t g_failAfter = kNoFault;
std::function<void()> g_beforeRename;
thread_local std::string g_lastError;

bool Fail(const std::string& reason) {
    g_lastError = reason;
    return false;
}
bool FailErrno(int err) { return Fail(std::strerror(err)); }

// Follows symbolic links at the target so that the links themselves
// survive. A link whose file does not exist yet resolves to the path it
// names, as a live link would. Empty when the links loop.
std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char buf[PATH_MAX];
        ssize_t n = readlink(current.c_str(), buf, sizeof buf - 1);
        if (n < 0) return current;
        std::string target(buf, size_t(n));
        if (target.empty()) return current;
        current = target[0] == '/' ? target : FolderOfPath(current) + "/" + target;
    }
    errno = ELOOP;
    return std::string();
}

// Removes temporary files an earlier save of this target left behind (a save
// killed between writing and renaming); a file some save still holds locked
// stays (see RemoveUnheldTemporaryFiles).
void RemoveLeftovers(const std::string& path) { RemoveUnheldTemporaryFiles(TemporaryFilePrefix(path)); }

// Makes and locks a new temporary file of the target; its descriptor, or -1
// with errno set.
int CreateLockedTemporary(const std::string& path, std::string& tmp) {
    return MakeLockedTemporaryFile(TemporaryFilePrefix(path), tmp);
}

bool WriteAll(int fd, const uint8_t* p, size_t size) {
    size_t limit = g_failAfter;
    size_t done = 0;
    while (done < size) {
        size_t chunk = size - done;
        if (limit != kNoFault) {
            if (done >= limit) { errno = ENOSPC; return false; }
            if (chunk > limit - done) chunk = limit - done;
        }
        ssize_t w = ::write(fd, p + done, chunk);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(w);
    }
    return true;
}
}  // namespace

ScopedWriteFault::ScopedWriteFault(size_t failAfter) { g_failAfter = failAfter; }
ScopedWriteFault::~ScopedWriteFault() { g_failAfter = kNoFault; }

ScopedBeforeRename::ScopedBeforeRename(std::function<void()> action) { g_beforeRename = std::move(action); }
ScopedBeforeRename::~ScopedBeforeRename() { g_beforeRename = nullptr; }

const std::string& LastFileError() { return g_lastError; }

std::string TemporaryFilePrefix(const std::string& path) {
    const std::string folder = FolderOfPath(path);
    std::string name = FileNameOfPath(path);
    // The temporary name adds 12 bytes to the target's; a name near the
    // folder's limit keeps a shorter copy of itself and a hash of the whole
    // name, so temporary names of different long names still differ.
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0 || limit > 4096) limit = 255;
    const size_t extra = 12;
    if (name.size() + extra > size_t(limit) && size_t(limit) > extra + 9 + 8) {
        uint32_t hash = 2166136261u;
        for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
        size_t keep = size_t(limit) - extra - 9;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;  // whole characters
        char tail[10];
        std::snprintf(tail, sizeof tail, "~%08x", unsigned(hash));
        name = name.substr(0, keep) + tail;
    }
    return folder + "/." + name + ".tmp-";
}

void SetLastFileError(const std::string& reason) { g_lastError = reason; }

bool IsReadOnlyFile(const std::string& pathIn) {
    const std::string path = ResolveTarget(pathIn);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsWriteProtected(path, st);
}

bool CannotSaveUnderName(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && IsWriteProtected(path, st);
}

bool MoveToBackup(const std::string& path, const std::string& backupPath) {
    g_lastError.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FailErrno(errno);
    if (!(st.st_mode & S_IWUSR) && ::chmod(path.c_str(), st.st_mode | S_IWUSR) != 0) return FailErrno(errno);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, backupPath.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return FailErrno(errno);
    // A file system without the one-step form: look first, then move.
    struct stat existing;
    if (::lstat(backupPath.c_str(), &existing) == 0) return FailErrno(EEXIST);
    if (std::rename(path.c_str(), backupPath.c_str()) != 0) return FailErrno(errno);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxSize) {
    out.clear();
    g_lastError.clear();
    std::string reason;
    int fd = OpenRegularFileForReading(path, &reason);
    if (fd < 0) return Fail(reason);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return FailErrno(err);
    }
    if (size_t(st.st_size) > maxSize) {
        ::close(fd);
        return Fail("the file is too large");
    }
    out.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            return FailErrno(err);
        }
        if (r == 0) break;
        if (out.size() + size_t(r) > maxSize) {
            ::close(fd);
            out.clear();
            return Fail("the file is too large");
        }
        out.insert(out.end(), buf, buf + r);
    }
    ::close(fd);
    return true;
}

bool WriteFileReplacing(const std::string& pathIn, const void* data, size_t size) {
    g_lastError.clear();
    if (pathIn.empty()) return Fail("no file name");
    const std::string path = ResolveTarget(pathIn);
    if (path.empty()) return FailErrno(ELOOP);
    struct stat target;
    bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode))   // a folder or a device
        return Fail(S_ISDIR(target.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
    // A file this user may not write is not replaced behind its back, though
    // the folder lets the rename through.
    if (exists && IsWriteProtected(path, target)) return Fail(kReadOnlyReason);

    RemoveLeftovers(path);
    std::string tmp;
    const int fd = CreateLockedTemporary(path, tmp);
    if (fd < 0) return FailErrno(errno);

    int err = 0;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    if (!ok) err = errno;
    if (ok && exists) {
        // The file stays with its group and mode (and its owner when the
        // superuser saves), or is not replaced.
        std::string why;
        if (!TakeOwnershipOf(fd, target, &why)) {
            ::unlink(tmp.c_str());
            ::close(fd);
            return Fail(why);
        }
    } else if (ok) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, mode_t(0666) & ~mask);
    }
    if (ok) {
        ok = ::fsync(fd) == 0;
        if (!ok) err = errno;
    }
    if (ok && g_beforeRename) {
        // One call: a save the action runs itself does not call it again.
        auto action = std::move(g_beforeRename);
        g_beforeRename = nullptr;
        action();
    }
    // The lock is held until the file has its final name, so that no other
    // save's clean-up takes the file away between the write and the rename.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
        struct stat held;
        if (err == ENOENT && ::fstat(fd, &held) == 0 && held.st_nlink == 0) {
            ::close(fd);
            return Fail("its temporary file " + tmp + " was removed by another program during the save");
        }
    }
    if (!ok) ::unlink(tmp.c_str());
    if (::close(fd) != 0 && ok) {
        // The file has its name already; what close reports is a late write error.
        const int closeErr = errno;
        return FailErrno(closeErr);
    }
    if (!ok) return FailErrno(err ? err : EIO);
    // The new name itself is in the folder: flush it too, or a power cut
    // soon after the save can bring back the old file (or none).
    SyncFolderOf(path);
    return true;
}

namespace {
// An absolute name with "." and ".." resolved and no doubled '/'; the folders
// that exist are resolved through the file system (links included).
std::string AbsoluteName(const std::string& path) {
    if (path.empty()) return path;
    std::string full = path;
    if (full[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + full;
    }
    const std::string folder = FolderOfPath(full);
    if (char* real = ::realpath(folder.empty() ? "/" : folder.c_str(), nullptr)) {
        full = std::string(real) + "/" + FileNameOfPath(full);
        std::free(real);
    }
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= full.size()) {
        size_t end = full.find('/', pos);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}
}  // namespace

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa, sb;
    const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
    if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (hasA != hasB) return false;
    return AbsoluteName(a) == AbsoluteName(b);
}
