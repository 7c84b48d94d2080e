// Whole processes against their yardsticks, as a user meets them:
//  - `memora-probe dump` of 300,000 entries in 3,000 lessons (and 100,000 in
//    1,000) against `bzip2 -dc` of the same container payload;
//  - `memora-probe edict-query` without an index against
//    `LC_ALL=C grep -F -c` of the same word in Debian's edict.
// Each pair takes turns in every round (a change of the machine's load meets
// both), medians over the rounds, wall and CPU time (user + system: steadier
// on a busy machine). Output goes to a file (grep stops at the first match
// when it writes to /dev/null).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dict/FarEastLanguageTools.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/Container.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/ModelLanguages.h"
#include "tests/support/TestServices.h"
#include "bench/BenchDocument.h"
#include "bench/BenchFiles.h"
#include "bench/BenchProcess.h"


namespace {

const char* kEdict = "/usr/share/edict/edict";

// The probe measured: this build's, or another one named by
// MEMORA_BENCH_PROBE (an earlier build, for a figure before a change).
std::string ProbeBinary() {
    const char* other = std::getenv("MEMORA_BENCH_PROBE");
    return other && *other ? other : MEMORA_PROBE;
}

std::string Folder() { return BenchFolder("process"); }

using Run = ChildRun;

// Runs a command with its standard output in a file; its wall and CPU time.
Run RunChild(const std::vector<std::string>& args, bool cLocale = false) {
    return SpawnChild(args, cLocale, Folder() + "/child.out");
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs the two commands in turns for the given rounds and reports the medians
// of each and their ratios.
void Compare(benchmark::State& state, const std::vector<std::string>& ours, const std::vector<std::string>& yard,
             bool yardInC, int rounds, const char* yardName) {
    std::vector<double> wall[2], cpu[2];
    RunChild(ours);
    RunChild(yard, yardInC);   // warm the caches
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            const Run a = RunChild(ours);
            const Run b = RunChild(yard, yardInC);
            if (a.status != 0 || b.status < 0) {
                state.SkipWithError("a command failed");
                return;
            }
            wall[0].push_back(a.wall);
            cpu[0].push_back(a.cpu);
            wall[1].push_back(b.wall);
            cpu[1].push_back(b.cpu);
        }
    }
    state.counters["probe_ms"] = Median(wall[0]) * 1000;
    state.counters["probe_cpu_ms"] = Median(cpu[0]) * 1000;
    state.counters[std::string(yardName) + "_ms"] = Median(wall[1]) * 1000;
    state.counters[std::string(yardName) + "_cpu_ms"] = Median(cpu[1]) * 1000;
    state.counters["x_wall"] = Median(wall[0]) / std::max(1e-6, Median(wall[1]));
    state.counters["x_cpu"] = Median(cpu[0]) / std::max(1e-6, Median(cpu[1]));
}

// A document of n entries in the given number of lessons (as bench_persist
// makes them), and the bzip2 stream of its container.
std::string MakeDocument(int n, int lessons, std::string& payload) {
    static std::map<std::pair<int, int>, std::string> made;
    payload = Folder() + "/doc" + std::to_string(n) + "-" + std::to_string(lessons) + ".bz2";
    auto it = made.find({n, lessons});
    if (it != made.end()) return it->second;
    InstallService<IUi>(std::make_unique<ScriptedUi>());
    CreateJapaneseLanguageTools();
    GetLanguageTools()->AddMissingPredefinedLanguages();
    InstallLanguageToolsForModel();
    const std::string path = Folder() + "/doc" + std::to_string(n) + "-" + std::to_string(lessons) + ".mrm";
    SaveGeneratedDocument(path, n, lessons);
    std::vector<uint8_t> file;
    ReadWholeFile(path, file);
    const uint32_t size = file[8] | file[9] << 8 | file[10] << 16 | uint32_t(file[11]) << 24;
    XorContainerPrefix(file.data() + 12, size);
    std::ofstream(payload, std::ios::binary).write(reinterpret_cast<const char*>(file.data() + 12), size);
    made[{n, lessons}] = path;
    return path;
}

// `memora-probe dump` of a large document against `bzip2 -dc` of its payload;
// the work of the open should grow with the size, not with size x lessons.
void BM_DumpVsBzip2(benchmark::State& state) {
    std::string payload;
    const std::string path = MakeDocument(int(state.range(0)), int(state.range(1)), payload);
    Compare(state, {ProbeBinary(), "dump", path}, {"bzip2", "-dc", payload}, false, 5, "bzip2");
}
BENCHMARK(BM_DumpVsBzip2)->Args({100000, 1000})->Args({300000, 3000})->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A lookup without an index as a whole process (the scan of the 19 MB file,
// EUC-JP conversion of the hits' lines) against grep counting the word's
// EUC-JP bytes.
void BM_UnindexedLookupVsGrep(benchmark::State& state) {
    if (::access(kEdict, R_OK) != 0) {
        state.SkipWithError("no edict file");
        return;
    }
    const char* words[] = {"食べる", "water", "たべる"};
    const char* word = words[state.range(0)];
    state.SetLabel(word);
    Compare(state, {ProbeBinary(), "edict-query", kEdict, word}, {"grep", "-F", "-c", Utf8ToCodePage(word, 20932), kEdict},
            true, 9, "grep");
}
BENCHMARK(BM_UnindexedLookupVsGrep)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
