// EDICT engine on the installed edict file, side by side in one run:
//  - index generation for the whole file (in process), and its peak memory
//    measured on a separate memora-probe process;
//  - indexed lookup of all hits of ten words (kana, kanji, English; warm cache);
//  - the scan without index (no-op progress) of the same words;
//  - `LC_ALL=C grep -F -c WORD edict` as a child process, the yardstick.
// Skipped when /usr/share/edict/edict is missing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "lang/CodePage.h"
#include "model/Entry.h"
#include "platform/Services.h"
#include "bench/BenchFiles.h"
#include "bench/BenchProcess.h"


namespace {

const char* kEdict = "/usr/share/edict/edict";
const std::string kIndex = "/tmp/memora-bench-edict.jdx";
const char* kWords[] = {"たべる", "カメラ", "ありがとう", "食べる", "音楽", "日本", "eat", "music", "water", "computer"};

bool HaveEdict() { return ::access(kEdict, R_OK) == 0; }
std::string Euc(const char* utf8) { return Utf8ToCodePage(utf8, 20932); }

// Runs a command; answers its wall time in seconds, its peak memory (KB) and
// the CPU time (user + system) it used.
double RunChild(const std::vector<std::string>& args, long* peakKb = nullptr, bool cLocale = false,
                double* cpuSeconds = nullptr) {
    const ChildRun r = SpawnChild(args, cLocale, "/tmp/memora-bench-child.out");
    if (peakKb) *peakKb = r.peakKb;
    if (cpuSeconds) *cpuSeconds = r.cpu;
    return r.wall;
}

double GrepSeconds(const std::string& eucWord) {
    static std::map<std::string, double> cache;
    auto it = cache.find(eucWord);
    if (it != cache.end()) return it->second;
    RunChild({"grep", "-F", "-c", eucWord, kEdict}, nullptr, true);   // warm
    double best = 1e9;
    for (int i = 0; i < 5; ++i) best = std::min(best, RunChild({"grep", "-F", "-c", eucWord, kEdict}, nullptr, true));
    return cache[eucWord] = best;
}

void EnsureIndex() { EnsureEdictIndex(kEdict, kIndex); }

// Runs one query to its end; answers the number of hits.
size_t RunQuery(const std::string& eucWord, bool indexed, bool entries = true) {
    static ScopedProfile<> profile;
    UseOneEdict(kEdict, kIndex, indexed);
    CEdictDictionary reader;
    if (!reader.Open(CJString(eucWord, CJString::kEuc), 0, 0)) return 0;
    size_t hits = 0;
    if (entries)
        while (auto hit = reader.Next()) ++hits;
    else
        while (reader.NextLine()) ++hits;
    reader.Close();
    return hits;
}

void BM_GenerateIndex(benchmark::State& state) {
    if (!HaveEdict()) { state.SkipWithError("no edict file"); return; }
    CEdictIndexGenerator g;
    for (auto _ : state) {
        NullProgress p;
        if (g.Generate(kEdict, kIndex, {}, p) != CEdictIndexGenerator::kDone) state.SkipWithError("failed");
    }
    state.counters["pairs"] = double(g.GetEntryCount());
    long peakKb = 0;
    double childSeconds = RunChild({MEMORA_PROBE, "edict-index", kEdict, kIndex + ".probe"}, &peakKb);
    std::remove((kIndex + ".probe").c_str());
    state.counters["probe_seconds"] = childSeconds;
    state.counters["probe_peak_MB"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_GenerateIndex)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Index entries of 1 MB of text held in memory: range(0) 0 is 1 MB of
// ordinary dictionary lines (the start of edict, or made-up lines without
// it), 1 is one 1 MB line of "dog/" repeated.
void BM_IndexOneMegabyte(benchmark::State& state) {
    const size_t size = 1 << 20;
    std::string text;
    if (state.range(0) == 0) {
        if (HaveEdict()) {
            FILE* f = std::fopen(kEdict, "rb");
            text.resize(size);
            text.resize(std::fread(text.data(), 1, size, f));
            std::fclose(f);
            text.resize(text.rfind('\n') + 1);
        }
        while (text.size() < size) text += Euc("犬 [いぬ] /(n) dog/domestic dog/(P)/") + "\n";
        state.SetLabel("ordinary lines");
    } else {
        text = "x [y] /";
        while (text.size() < size) text += "dog/";
        text += "\n";
        state.SetLabel("one line of dog/");
    }
    std::vector<uint32_t> entries;
    for (auto _ : state) CEdictIndexGenerator::BuildEntries(text, {}, entries);
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_IndexOneMegabyte)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): the word; range(1): 1 builds every hit's entry, 0 only finds
// the hit lines (what grep -c does).
void Lookup(benchmark::State& state, bool indexed) {
    if (!HaveEdict()) { state.SkipWithError("no edict file"); return; }
    if (indexed) EnsureIndex();
    std::string word = Euc(kWords[state.range(0)]);
    bool entries = state.range(1) != 0;
    state.SetLabel(std::string(kWords[state.range(0)]) + (entries ? " entries" : " lines"));
    size_t hits = RunQuery(word, indexed, entries);   // warm
    auto start = std::chrono::steady_clock::now();
    long long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunQuery(word, indexed, entries));
        ++n;
    }
    double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(n);
    state.counters["hits"] = double(hits);
    state.counters["grep_ms"] = GrepSeconds(word) * 1000.0;
    if (indexed) state.counters["x_faster_than_grep"] = GrepSeconds(word) / per;
    else state.counters["x_of_grep_time"] = per / GrepSeconds(word);
}

void BM_IndexedLookup(benchmark::State& state) { Lookup(state, true); }
BENCHMARK(BM_IndexedLookup)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Scan(benchmark::State& state) { Lookup(state, false); }
BENCHMARK(BM_Scan)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Whole processes, warm page cache, 25 rounds: /bin/true, `memora-probe
// version` (start-up), the indexed lookup of 食べる in a new process (the
// index check included) and `grep -F -c` of its EUC-JP bytes. The four take
// turns in each round, and the differences (start-up: version - true; the
// query's own work: query - version) are taken within a round, so a change
// of the machine's load meets both sides of each; medians over the rounds.
// Each measured run follows an unmeasured /bin/true, so that none starts
// where grep has just read 19 MB through the caches (that costs the next
// process some 0.3 ms here, whichever it is). Wall times and CPU times
// (user + system: steadier on a busy machine).
void BM_ProbeProcess(benchmark::State& state) {
    if (!HaveEdict()) { state.SkipWithError("no edict file"); return; }
    EnsureIndex();
    const std::string word = Euc("食べる");
    const std::vector<std::vector<std::string>> commands = {
        {"/bin/true"},
        {MEMORA_PROBE, "version"},
        {MEMORA_PROBE, "edict-query", kEdict, "--index", kIndex, "食べる"},   // UTF-8 on the command line
        {"grep", "-F", "-c", word, kEdict},
    };
    const bool cLocale[] = {false, false, false, true};
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (auto _ : state) {
        std::vector<double> wall[4], cpu[4];
        for (size_t c = 0; c < commands.size(); ++c) RunChild(commands[c], nullptr, cLocale[c]);   // warm
        for (int i = 0; i < 25; ++i)
            for (size_t c = 0; c < commands.size(); ++c) {
                double seconds = 0;
                RunChild(commands[0]);
                wall[c].push_back(RunChild(commands[c], nullptr, cLocale[c], &seconds));
                cpu[c].push_back(seconds);
            }
        auto report = [&](const std::string& prefix, const std::vector<double>* t) {
            std::vector<double> startup, own;
            for (size_t i = 0; i < t[0].size(); ++i) {
                startup.push_back(t[1][i] - t[0][i]);
                own.push_back(t[2][i] - t[1][i]);
            }
            const double startupS = std::max(0.0, median(startup)), ownS = median(own);
            const double grepS = median(t[3]), queryS = median(t[2]);
            state.counters[prefix + "true_ms"] = median(t[0]) * 1000;
            state.counters[prefix + "startup_ms"] = startupS * 1000;
            state.counters[prefix + "query_ms"] = queryS * 1000;
            state.counters[prefix + "query_own_ms"] = ownS * 1000;
            state.counters[prefix + "grep_ms"] = grepS * 1000;
            state.counters[prefix + "x_faster_than_grep"] = grepS / queryS;
            state.counters[prefix + "x_faster_net_of_startup"] = (grepS - startupS) / std::max(1e-5, ownS);
        };
        report("", wall);
        report("cpu_", cpu);
    }
}
BENCHMARK(BM_ProbeProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first indexed lookup of a new reader against a second one in the same
// process: the index check before first use is what the first one pays more.
// Each iteration forgets what the process knows about the files by touching
// the index (its time changes, so the block cache and the check start anew).
void BM_FirstIndexedLookup(benchmark::State& state) {
    if (!HaveEdict()) { state.SkipWithError("no edict file"); return; }
    EnsureIndex();
    const std::string word = Euc("食べる");
    double first = 0, second = 0;
    long long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::utimensat(AT_FDCWD, kIndex.c_str(), nullptr, 0);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        RunQuery(word, true, true);
        auto t1 = std::chrono::steady_clock::now();
        RunQuery(word, true, true);
        auto t2 = std::chrono::steady_clock::now();
        first += std::chrono::duration<double>(t1 - t0).count();
        second += std::chrono::duration<double>(t2 - t1).count();
        ++n;
    }
    state.counters["first_us"] = first / double(n) * 1e6;
    state.counters["second_us"] = second / double(n) * 1e6;
    state.counters["extra_us"] = (first - second) / double(n) * 1e6;
}
BENCHMARK(BM_FirstIndexedLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Grep(benchmark::State& state) {
    if (!HaveEdict()) { state.SkipWithError("no edict file"); return; }
    std::string word = Euc(kWords[state.range(0)]);
    state.SetLabel(kWords[state.range(0)]);
    for (auto _ : state) RunChild({"grep", "-F", "-c", word, kEdict}, nullptr, true);
}
BENCHMARK(BM_Grep)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
