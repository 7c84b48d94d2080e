#include "persist/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "persist/PathNames.h"

namespace {
constexpr size_t kNoFault = size_t(-1);
size_t g_failAfter = kNoFault;

// Follows a symbolic link at the target so that the link itself survives.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buf[PATH_MAX];
        if (realpath(path.c_str(), buf)) return buf;
    }
    return path;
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

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxSize) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > maxSize) {
        ::close(fd);
        return false;
    }
    out.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return false;
        }
        if (r == 0) break;
        if (out.size() + size_t(r) > maxSize) {
            ::close(fd);
            out.clear();
            return false;
        }
        out.insert(out.end(), buf, buf + r);
    }
    ::close(fd);
    return true;
}

bool WriteFileReplacing(const std::string& pathIn, const void* data, size_t size) {
    if (pathIn.empty()) return false;
    const std::string path = ResolveTarget(pathIn);
    struct stat target;
    bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) return false;   // a folder or a device

    std::string tmpl = FolderOfPath(path) + "/." + FileNameOfPath(path) + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string tmp(name.data());

    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    if (ok) {
        mode_t mode = exists ? (target.st_mode & 07777) : mode_t(0666);
        if (!exists) {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode &= ~mask;
        }
        ::fchmod(fd, mode);
        ok = ::fsync(fd) == 0;
    }
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}
