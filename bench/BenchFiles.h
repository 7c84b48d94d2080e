#pragma once
// Files the benches share: a temporary folder of their own, removed when the
// bench ends, and the EDICT index generated once per run.
#include <cstdlib>
#include <string>

#include "dict/EdictIndex.h"
#include "platform/Progress.h"

// The bench program's folder "/tmp/memora-bench-<name>-XXXXXX", made at the
// first call (one a program).
inline std::string BenchFolder(const char* name) {
    static std::string dir = [name] {
        std::string tmpl = std::string("/tmp/memora-bench-") + name + "-XXXXXX";
        std::string d = mkdtemp(tmpl.data());
        static std::string removeCmd = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removeCmd.c_str()); });
        return d;
    }();
    return dir;
}

// Generates the index of the EDICT file at the first call.
inline void EnsureEdictIndex(const char* edict, const std::string& index) {
    static bool done = false;
    if (done) return;
    NullProgress p;
    CEdictIndexGenerator g;
    g.Generate(edict, index, {}, p);
    done = true;
}
