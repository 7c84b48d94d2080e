// The kanji windows' lookups and the dictionary setup on the installed data
// files (skipped when /usr/share/edict/kanjidic or edict is missing):
//  - kanji selection: an empty query under radical 72 and strokes 8..12 (a
//    scan of every line with the restriction test), a whole-word meaning
//    query, the enumeration of "Kanji & Kana" 1..1945, and an empty query
//    under each restriction with its preset range (goal: each within 100 ms;
//    "Jouyou Grade" 1..8 lists the 2,132 kanji of grades 1 to 8);
//  - kanji information: listing the kanji of a paragraph (warm cache);
//  - the setup's line count of the edict file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "dict/DictFilesSetup.h"
#include "dict/KanjiLookup.h"
#include "dict/KanjidicDictionary.h"
#include "lang/CodePage.h"
#include "platform/Services.h"

namespace {

const char* kKanjidic = "/usr/share/edict/kanjidic";
const char* kEdict = "/usr/share/edict/edict";

bool UseKanjidic(benchmark::State& state) {
    if (::access(kKanjidic, R_OK) != 0) {
        state.SkipWithError("no kanjidic data file");
        return false;
    }
    GetProfile().WriteString(kDictFilesSection, kKanjidicValue, kKanjidic);
    return true;
}

void BM_SelectByRadicalAndStrokes(benchmark::State& state) {
    if (!UseKanjidic(state)) return;
    CKanjiSelectModel m;
    m.radicalOn = true;
    m.radicalNumber = "72";
    m.ChooseRestriction(CKanjiSelectModel::kStrokes);
    m.rangeFrom = "8";
    m.rangeTo = "12";
    for (auto _ : state) {
        m.Search("");
        benchmark::DoNotOptimize(m.Results().size());
    }
    state.counters["hits"] = double(m.Results().size());
}
BENCHMARK(BM_SelectByRadicalAndStrokes)->Unit(benchmark::kMillisecond);

void BM_SelectByMeaning(benchmark::State& state) {
    if (!UseKanjidic(state)) return;
    CKanjiSelectModel m;
    m.wholeWord = true;
    for (auto _ : state) {
        m.Search("water");
        benchmark::DoNotOptimize(m.Results().size());
    }
    state.counters["hits"] = double(m.Results().size());
}
BENCHMARK(BM_SelectByMeaning)->Unit(benchmark::kMillisecond);

void BM_EnumerateKanjiAndKana(benchmark::State& state) {
    if (!UseKanjidic(state)) return;
    CKanjiSelectModel m;
    m.ChooseRestriction(CKanjiSelectModel::kKanjiAndKana);  // 1..1945
    for (auto _ : state) {
        m.Search("");
        benchmark::DoNotOptimize(m.Results().size());
    }
}
BENCHMARK(BM_EnumerateKanjiAndKana)->Unit(benchmark::kMillisecond);

// An empty query under each restriction: the preset range where the choice
// sets one, else 1..5000 (the index numbers' whole span), from a fresh model
// as Apply runs it.
void BM_SelectByRestriction(benchmark::State& state) {
    if (!UseKanjidic(state)) return;
    const int r = int(state.range(0));
    CKanjiSelectModel m;
    m.ChooseRestriction(r);
    if (m.rangeFrom.empty()) m.rangeFrom = "1", m.rangeTo = "5000";
    for (auto _ : state) {
        m.Search("");
        benchmark::DoNotOptimize(m.Results().size());
    }
    state.SetLabel(CKanjiSelectModel::RestrictionName(r));
    state.counters["hits"] = double(m.Results().size());
}
BENCHMARK(BM_SelectByRestriction)->DenseRange(0, CKanjiSelectModel::kRestrictionCount - 1)->Unit(benchmark::kMillisecond);

void BM_KanjiInfoShowText(benchmark::State& state) {
    if (!UseKanjidic(state)) return;
    const std::string text = Utf8ToCodePage(
        "昨日、私は友達と一緒に新しいコンピューターを買いに行きました。店員さんはとても親切で、"
        "色々な機能を説明してくれました。", 932);
    CKanjiInfoModel m;
    for (auto _ : state) benchmark::DoNotOptimize(m.ShowText(text, 3));
    state.counters["kanji"] = double(m.Rows().size());
}
BENCHMARK(BM_KanjiInfoShowText)->Unit(benchmark::kMicrosecond);

void BM_CountEdictLines(benchmark::State& state) {
    if (::access(kEdict, R_OK) != 0) {
        state.SkipWithError("no edict data file");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CountDictLines(kEdict));
}
BENCHMARK(BM_CountEdictLines)->Unit(benchmark::kMillisecond);

}  // namespace
