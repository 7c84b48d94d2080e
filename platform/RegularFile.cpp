#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int OpenRegularFileForReading(const std::string& path, std::string* reason) {
    if (reason) reason->clear();
    // O_NONBLOCK: the open of a named pipe returns at once instead of waiting
    // for a writer; the check below then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (reason) *reason = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        if (reason) *reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        if (reason) *reason = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

int MakeLockedTemporaryFile(const std::string& prefix, std::string& tmp) {
    const std::string tmpl = prefix + "XXXXXX";
    // Another writer's clean-up may find the file between its creation and
    // its lock: then the file is made anew.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return -1;
        struct stat held, named;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::lstat(name.data(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            tmp = name.data();
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void RemoveUnheldTemporaryFiles(const std::string& prefixPath) {
    const size_t slash = prefixPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : prefixPath.substr(0, slash);
    const std::string prefix = slash == std::string::npos ? prefixPath : prefixPath.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;
        for (size_t i = prefix.size(); i < name.size(); ++i) {
            const char c = name[i];
            ours = ours && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        }
        if (!ours) continue;
        const std::string full = (folder == "/" ? std::string() : folder) + "/" + name;
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        // Removed only while we hold its lock, and only when the name still
        // is the file we locked (a running writer may have renamed it meanwhile).
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            held.st_uid == ::geteuid() && ::lstat(full.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlink(full.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

bool IsWriteProtected(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return true;
    // The superuser passes every access check: the mode alone speaks for
    // whom it may concern.
    if (::geteuid() == 0) return false;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

namespace {
std::string GroupName(gid_t gid) {
    struct group g, *found = nullptr;
    std::vector<char> buf(16384);
    if (::getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

std::string UserName(uid_t uid) {
    struct passwd p, *found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &p, buf.data(), buf.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}
}  // namespace

bool TakeOwnershipOf(int fd, const struct stat& old, std::string* reason) {
    struct stat now;
    if (::fstat(fd, &now) != 0) {
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    // Only the superuser may give a file away; anyone may give it a group
    // they belong to. Nothing is asked where nothing changes (a file system
    // without owners shows every file with the same ones).
    const bool root = ::geteuid() == 0;
    const uid_t uid = root && now.st_uid != old.st_uid ? old.st_uid : uid_t(-1);
    const gid_t gid = now.st_gid != old.st_gid ? old.st_gid : gid_t(-1);
    if ((uid != uid_t(-1) || gid != gid_t(-1)) && ::fchown(fd, uid, gid) != 0) {
        const std::string why = std::strerror(errno);
        if (reason) {
            if (uid != uid_t(-1))
                *reason = "its owner " + UserName(old.st_uid) + " and group " + GroupName(old.st_gid) +
                          " cannot be kept: " + why;
            else
                *reason = "its group " + GroupName(old.st_gid) + " cannot be kept: " + why;
        }
        return false;
    }
    // After the change of group: a change of owner or group by a user other
    // than the superuser takes the set-id bits away.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        const std::string why = std::strerror(errno);
        if (reason) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", unsigned(old.st_mode & 07777));
            *reason = std::string("its mode ") + mode + " cannot be kept: " + why;
        }
        return false;
    }
    return true;
}
