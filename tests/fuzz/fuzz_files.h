#pragma once
#include <unistd.h>

#include <string>
#include <vector>

// A fresh empty file under /tmp for a fuzz target to write its inputs into,
// named /tmp/memora-fuzz-TAG-XXXXXX.
inline std::string FuzzTempFile(const char* tag) {
    const std::string pattern = std::string("/tmp/memora-fuzz-") + tag + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return std::string(name.data());
}
