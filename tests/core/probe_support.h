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

// runAs, when given, is a command line put before the probe's (to run it as
// another user, say).
inline ProbeRun Probe(const std::string& args, const std::string& runAs = "") {
    std::string cmd = runAs + (runAs.empty() ? "" : " ") + std::string(MEMORA_PROBE) + " " + args + " 2>&1";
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
