// The dictionary window on the installed edict file (skipped without it):
//  - a query that returns about ten thousand hits, from the query to the
//    painted virtual list;
//  - an indexed exact lookup, from the query to the painted list;
//  - storing hits with their dedupe (flat cost per hit);
//  - how long a scan runs on after Stop is pressed in the wait dialog;
//  - one idle update of the commands with 10,000 selected rows.
// Paints real windows: run it under xvfb-run.
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "dict/FarEastLanguageTools.h"
#include "dict/ListCreatorModel.h"
#include "dicttools/ListCreator.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "platform/Services.h"
#include "widgets/WaitDialog.h"
#include "bench/BenchFiles.h"

namespace {
const char* kEdict = "/usr/share/edict/edict";
const char* kIndex = "/tmp/memora-bench-dictwindow.jdx";
bool HaveEdict() { return ::access(kEdict, R_OK) == 0; }

void Configure(bool indexed) { UseOneEdict(kEdict, kIndex, indexed); }

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    InstallService<IProfile>(std::make_shared<MemoryProfile>());
    InstallService<IProgressFactory>(std::make_shared<NullProgressFactory>());
    CreateJapaneseLanguageTools();
    LanguageToolsRef tools = GetLanguageTools();
    tools->AddMissingPredefinedLanguages();
    tools->SelectLanguage(tools->FindLanguageIndex("Japanese"));
    CountingProgress p;
    CEdictIndexGenerator g;
    g.Generate(kEdict, kIndex, {}, p);
}

void Settle() {
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
}

// Waits until the display has drawn the window (round trips to it, the
// paints they bring, and their idle time): what a user sees before typing.
void SettleShown(CListCreator* window) {
    Settle();
    for (int i = 0; i < 2; ++i) {
        window->GetResultList()->Update();
        Settle();
    }
}

// Query to painted rows.
void QueryToRows(benchmark::State& state, const char* utf8, bool indexed, int mode) {
    if (!HaveEdict()) return state.SkipWithError("no edict file");
    Setup();
    Configure(indexed);
    auto* window = new CListCreator;
    window->Show();
    Settle();
    window->Model().Filters().matchMode = mode;
    const std::string query = Utf8ToCodePage(utf8, 932);
    for (auto _ : state) {
        window->QueryText(query);
        window->GetResultList()->Update();
    }
    state.counters["rows"] = double(window->Model().GetRowCount());
    state.counters["hits"] = double(window->Model().GetStoredCount());
    window->Destroy();
    Settle();
}
// The first indexed query: the very first of the process (window, tags and
// index new to it) and then the first after each change of the index file
// (its time touched: the index is checked and its blocks read anew), from
// Go! to the rows shown. The window has been drawn on the display before.
void BM_FirstIndexedExactToRows_taberu(benchmark::State& state) {
    if (!HaveEdict()) return state.SkipWithError("no edict file");
    Setup();
    Configure(true);
    auto* window = new CListCreator;
    window->Show();
    SettleShown(window);
    window->Model().Filters().matchMode = 1;
    const std::string query = Utf8ToCodePage("食べる", 932);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        if (!times.empty()) ::utimensat(AT_FDCWD, kIndex, nullptr, 0);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        window->QueryText(query);
        window->GetResultList()->Update();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["process_first_ms"] = times.front();
    std::sort(times.begin() + 1, times.end());
    state.counters["first_after_change_ms"] = times[1 + (times.size() - 1) / 2];
    state.counters["rows"] = double(window->Model().GetRowCount());
    window->Destroy();
    Settle();
}
BENCHMARK(BM_FirstIndexedExactToRows_taberu)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_QueryToRows_ment(benchmark::State& state) { QueryToRows(state, "ment", false, 0); }
void BM_QueryToRows_one(benchmark::State& state) { QueryToRows(state, "one", false, 0); }
void BM_IndexedExactToRows_taberu(benchmark::State& state) { QueryToRows(state, "食べる", true, 1); }
void BM_IndexedExactToRows_tabemono(benchmark::State& state) { QueryToRows(state, "たべもの", true, 1); }
BENCHMARK(BM_QueryToRows_ment)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QueryToRows_one)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IndexedExactToRows_taberu)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_IndexedExactToRows_taberu)->Name("BM_IndexedExactToRows_taberu_long")->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_IndexedExactToRows_tabemono)->Unit(benchmark::kMillisecond)->Iterations(20);

// Dedupe and store: the cost per hit stays flat.
void BM_StoreHits(benchmark::State& state) {
    Setup();
    const int n = int(state.range(0));
    for (auto _ : state) {
        CListCreatorModel model;
        model.SetAnalyzeChecked(true);
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<CEntry>();
            e->SetAttr1("word" + std::to_string(i % (n - n / 10)));
            e->SetAttr2("reading");
            e->SetAttr3("meaning of the word");
            model.AddResult(std::move(e));
        }
        benchmark::DoNotOptimize(model.GetStoredCount());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_StoreHits)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One idle update of the window's commands (toolbar and controls) with
// 10,000 of 18,000 rows selected, none of whose headwords holds a kanji (the
// kanji test then looks at every selected row). Goal: 2 ms.
void BM_IdleUpdateWithSelectedRows(benchmark::State& state) {
    Setup();
    auto* window = new CListCreator;
    window->Show();
    Settle();
    CListCreatorModel& model = window->Model();
    model.SetAnalyzeChecked(true);
    const std::string kana = Utf8ToCodePage("たべもの", 20932);
    for (int i = 0; i < 18000; ++i) {
        auto e = std::make_unique<CEntry>();
        e->SetAttr1(kana + std::to_string(i));
        e->SetAttr2(kana);
        e->SetAttr3("meaning " + std::to_string(i));
        model.AddResult(std::move(e));
    }
    model.SortRows(2, true);  // shows the rows
    wxListCtrl* list = window->GetResultList();
    for (long r = 0; r < 10000; ++r) list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    Settle();
    window->UpdateWindowUI(wxUPDATE_UI_RECURSE);  // the kanji tests of the rows are kept
    for (auto _ : state) window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    state.counters["selected"] = double(list->GetSelectedItemCount());
    window->Destroy();
    Settle();
}
BENCHMARK(BM_IdleUpdateWithSelectedRows)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Stop pressed 40 ms into the scan of a query with 55,000 hits: how long the
// scan runs on.
void BM_StopLatency(benchmark::State& state) {
    if (!HaveEdict()) return state.SkipWithError("no edict file");
    Setup();
    Configure(false);
    auto previous = InstallService<IProgressFactory>(std::make_shared<CWaitProgressFactory>());
    double worst = 0, total = 0;
    int runs = 0;
    for (auto _ : state) {
        CEdictDictionary reader;
        reader.Open(CJString(std::string("to"), CJString::kEuc), 0, 0);
        // The click counts from when it would come, not from when the scan's
        // next look at the events finds it.
        const auto pressed = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
        bool fired = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            fired = true;
            if (auto* p = dynamic_cast<CWaitProgress*>(reader.GetProgressDialog())) p->Dialog().Cancel();
        });
        timer.StartOnce(40);
        while (reader.Next()) {
        }
        const auto ended = std::chrono::steady_clock::now();
        reader.Close();
        if (!fired) {
            state.SkipWithError("the scan ended before Stop");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(ended - pressed).count();
        worst = std::max(worst, ms);
        total += ms;
        ++runs;
    }
    InstallService<IProgressFactory>(std::move(previous));
    if (runs) {
        state.counters["stop_ms_mean"] = total / runs;
        state.counters["stop_ms_worst"] = worst;
    }
}
BENCHMARK(BM_StopLatency)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_dictwindow", [] { std::remove(kIndex); }); }
