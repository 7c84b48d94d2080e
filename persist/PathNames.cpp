/*
 * Splits and normalises slash-separated paths as plain strings. Only AbsolutePath consults the
 * system, for the current folder, and no function here follows links.
 */
#include "persist/PathNames.h"

#include <unistd.h>

#include <climits>
#include <vector>

std::string FolderOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    // A bare name lies in ".", and "/f" lies in the root.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNameOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::string full = path;
    if (full[0] != '/') {
        char cwd[PATH_MAX];
        // If the current folder cannot be read, the relative path comes back unchanged.
        if (!::getcwd(cwd, sizeof cwd)) return path;
        full = std::string(cwd) + "/" + full;
    }
    std::string out;
    size_t pos = 0;
    while (pos < full.size()) {
        size_t end = full.find('/', pos);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(pos, end - pos);
        // Empty parts and "." are dropped: with current folder "/home", "a/./b//c/" gives
        // "/home/a/b/c/".
        if (!part.empty() && part != ".") out += "/" + part;
        pos = end + 1;
    }
    // "/" or "//" reduce to no parts and give the root.
    if (out.empty()) return "/";
    // A trailing slash names a folder: keep it.
    if (full.back() == '/') out += "/";
    return out;
}
