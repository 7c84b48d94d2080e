/*
 * Turns help topics into HTML files under the help folder and opens them as file: addresses
 * through the shell service, whose fallback opens nothing and returns false. HelpFolder picks the
 * folder, HelpPagePath maps a topic to a path inside it, and OpenHelpTopic checks that the page is
 * a regular file before passing FileUrl's address to IShell.
 */
#include "platform/Help.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/Shell.h"

namespace {
class NoShell : public IShell {
public:
    bool OpenUrl(const std::string&) override { return false; }
};

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ProgramFolder() {
    char buf[4096];
    // readlink adds no terminator, so exactly n bytes are taken; on failure the folder is empty
    // and HelpFolder then looks in "/../share/memora/help".
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

template <>
std::shared_ptr<IShell> MakeDefaultService<IShell>() {
    return std::make_shared<NoShell>();
}

std::string HelpFolder() {
    if (const char* env = std::getenv("MEMORA_HELP_DIR"); env && *env) return env;
    std::string installed = ProgramFolder() + "/../share/memora/help";
    if (IsFile(installed + "/index.html")) return installed;
#ifdef MEMORA_SOURCE_HELP_DIR
    return MEMORA_SOURCE_HELP_DIR;
#else
    return installed;
#endif
}

std::string HelpPagePath(const std::string& topic) {
    std::string page = topic;
    // For example, "::/General/Glyphoscope.htm" loses "::" and then its leading slash, giving
    // "General/Glyphoscope.htm".
    if (page.rfind("::", 0) == 0) page = page.substr(2);
    while (!page.empty() && page.front() == '/') page.erase(0, 1);
    if (page.empty()) page = "index.html";
    // Pages live inside the help folder.
    if (page.find("..") != std::string::npos) return {};
    return HelpFolder() + "/" + page;
}

bool OpenHelpTopic(const std::string& topic) {
    std::string path = HelpPagePath(topic);
    if (path.empty() || !IsFile(path)) return false;
    return GetService<IShell>().OpenUrl(FileUrl(path));
}

std::string FileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        // Unreserved bytes pass unchanged; every other byte, each byte of a UTF-8 character
        // included, becomes %XX, so a space gives %20.
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (safe) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
