#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs memora-probe with the given arguments (a shell word list) and collects
// its exit status and everything it printed.
struct ProbeRun {
    int status;
    std::string out;
};

inline ProbeRun Probe(const std::string& args) {
    std::string cmd = std::string(MEMORA_PROBE) + " " + args + " 2>&1";
    ProbeRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
