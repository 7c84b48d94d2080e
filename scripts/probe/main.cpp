/*
 * Dispatches probe commands: each static ProbeCommand stores its usage line and handler in a
 * shared map, and main passes the arguments after the first to the handler that argument names. No
 * command prints usage to stderr and returns 2, -h or --help prints it to stdout and returns 0, an
 * unknown name returns 2, and a thrown std::exception returns 1.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "scripts/probe/Probe.h"

namespace {
struct Entry { std::string usage; ProbeCommand::Handler handler; };
// Built on first call, so static registrations in other files never find it unconstructed.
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
