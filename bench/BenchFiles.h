#pragma once
// Files the benches share: a temporary folder of their own, removed when the
// bench ends, the EDICT index generated once per run, and the dictionary
// setting that names that one file.
#include <cstdlib>
#include <string>

#include "dict/DictionaryFile.h"
#include "dict/EdictIndex.h"
#include "platform/Progress.h"
#include "platform/Services.h"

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

// Makes the EDICT file the one dictionary, read through its index or not.
inline void UseOneEdict(const char* edict, const std::string& index, bool indexed) {
    CDictFileSettings s;
    s.active = 1;
    s.title = "edict";
    s.textPath = edict;
    s.indexPath = indexed ? index : "";
    s.useIndex = indexed;
    WriteDictFileSettings(0, s);
    GetProfile().WriteInt(kDictFilesSection, kEdictCountValue, 1);
}
