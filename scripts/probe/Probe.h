#pragma once
#include <functional>
#include <string>
#include <vector>

// memora-probe subcommands register themselves from their own files:
//   static ProbeCommand cmd("name", "usage line", [](const std::vector<std::string>& args) { ... });
// The handler returns the exit status; a failure prints one line to stderr.
struct ProbeCommand {
    using Handler = std::function<int(const std::vector<std::string>& args)>;
    ProbeCommand(const char* name, const char* usage, Handler handler);
};

