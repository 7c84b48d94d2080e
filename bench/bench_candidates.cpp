// Kanji conversion candidates (F5 on typed kana) on the installed edict and
// kanjidic: the whole search as the Select Candidate popup runs it, through
// the edict index and without it. Every word whose reading equals the kana
// is found, so the indexed search walks the whole run of index entries that
// begin with the kana: "か" is the longest run a two-byte reading meets.
// Skipped when /usr/share/edict/edict is missing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "dict/CandidateSearch.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "dict/KanjidicDictionary.h"
#include "lang/CodePage.h"
#include "platform/Services.h"
#include "bench/BenchFiles.h"

namespace {

const char* kEdict = "/usr/share/edict/edict";
const char* kKanjidic = "/usr/share/edict/kanjidic";
const std::string kIndex = "/tmp/memora-bench-candidates.jdx";
const char* kReadings[] = {"みる", "たべる", "か"};

bool HaveEdict() { return ::access(kEdict, R_OK) == 0; }

void EnsureIndex() { EnsureEdictIndex(kEdict, kIndex); }

// range(0): the reading; range(1): 1 through the index, 0 the whole file.
void BM_Candidates(benchmark::State& state) {
    if (!HaveEdict()) {
        state.SkipWithError("no edict file");
        return;
    }
    const bool indexed = state.range(1) != 0;
    if (indexed) EnsureIndex();
    static ScopedProfile<> profile;
    GetProfile().WriteString(kDictFilesSection, kKanjidicValue, ::access(kKanjidic, R_OK) == 0 ? kKanjidic : "");
    UseOneEdict(kEdict, kIndex, indexed);
    const std::string query = Utf8ToCodePage(kReadings[state.range(0)], 932);
    CKanjidicDictionary kanjidic;
    CEdictDictionary edict;
    kanjidic.SetShowProgress(0);
    edict.SetShowProgress(0);
    int count = 0;
    for (auto _ : state) {
        count = FindKanjiCandidates(query, kanjidic, edict, [](const std::string& line) { benchmark::DoNotOptimize(line); },
                                    [] { return true; });
    }
    state.counters["candidates"] = count;
    state.SetLabel(std::string(kReadings[state.range(0)]) + (indexed ? " indexed" : " whole file"));
}
BENCHMARK(BM_Candidates)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
