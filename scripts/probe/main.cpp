#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "scripts/probe/Probe.h"

namespace {
struct Entry { std::string usage; ProbeCommand::Handler handler; };
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;
    return r;
}
void Usage(FILE* out) {
    std::fprintf(out, "usage: memora-probe COMMAND ARGS...\n");
    for (auto& [name, e] : Registry()) std::fprintf(out, "  memora-probe %s\n", e.usage.c_str());
}
}  // namespace

ProbeCommand::ProbeCommand(const char* name, const char* usage, Handler handler) {
    Registry()[name] = {usage, std::move(handler)};
}

bool AnyOfTheFirstLines(int fd, const std::function<bool(const std::string&)>& isLine) {
    std::string head(1 << 20, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, &head[got], head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    head.resize(got);
    size_t start = 0;
    for (int line = 0; line < 100 && start < head.size(); ++line) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        if (isLine(head.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        Usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    auto it = Registry().find(argv[1]);
    if (it == Registry().end()) {
        std::fprintf(stderr, "memora-probe: unknown command '%s'\n", argv[1]);
        Usage(stderr);
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return it->second.handler(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "memora-probe: %s\n", e.what());
        return 1;
    }
}
