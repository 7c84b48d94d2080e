// Document model at scale: 100,000 entries in 100 lessons.
//
//   BM_BuildDocument       build the document and give it its first refresh
//   BM_LearningRuleMove    the learning rule's move itself (statistics, move,
//                          the lesson's stack update), without the document's
//                          refresh
//   BM_DeclareWithRefresh  declaring an entry known/unknown through its stack,
//                          ending in the document's refresh
//   BM_FullRefresh         the refresh alone (renumbering, six colour-mode
//                          ranges, every lesson row)
//   BM_ColorModeSwitch     switching the current colour mode with a full
//                          re-sort of every stack
//   BM_ModelBytesPerLesson the heap a document of 10,000 one-entry lessons
//                          takes, per lesson (entry included): the counter
//                          "bytes_per_lesson", as the C library's allocator
//                          counts it (its chunk headers included)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"

namespace {

constexpr int kLessons = 100;
constexpr int kPerLesson = 1000;

struct World {
    FixedClock* clock = nullptr;
    std::shared_ptr<IClock> previousClock;
    MemoryDocHost host;
    std::unique_ptr<CDocumentData> doc;
    std::vector<CEntry*> entries;

    World() {
        auto c = std::make_unique<FixedClock>(LocalDate(2024, 6, 1) + 12 * 3600);
        clock = c.get();
        previousClock = InstallService<IClock>(std::move(c));
        Build();
    }
    ~World() { InstallService<IClock>(std::move(previousClock)); }

    void Build() {
        doc = std::make_unique<CDocumentData>();
        doc->SetDocument(&host);
        entries.clear();
        LcgRandom rnd(7);
        for (int l = 0; l < kLessons; ++l) {
            CLesson* lesson = doc->NewLesson();
            lesson->SetName("Lesson " + std::to_string(l + 1), false);
            for (int i = 0; i < kPerLesson; ++i) {
                CEntry* e = new CEntry(nullptr, 0, 0);
                e->SetAttr1("word" + std::to_string(l * kPerLesson + i));
                e->SetAttr3("meaning");
                e->SetKnownCount(rnd.Next() % 8);
                e->SetUnknownCount(rnd.Next() % 5);
                if (e->GetKnownCount() > 0) e->SetDaysSinceRefresh(rnd.Next() % 400);
                lesson->GetStack(1 + rnd.Next() % 5)->InsertEntry(e, true);
                entries.push_back(e);
            }
        }
        doc->Refresh(false, true);
    }
};

World& GetWorld() {
    static World w;
    return w;
}

void BM_BuildDocument(benchmark::State& state) {
    World& w = GetWorld();
    for (auto _ : state) {
        w.Build();
        benchmark::DoNotOptimize(w.doc.get());
    }
}

// Walks the entries with a stride, alternating known and unknown.
CEntry* Next(World& w, size_t& i, bool& known) {
    i = (i + 7919) % w.entries.size();
    known = !known;
    return w.entries[i];
}

void BM_LearningRuleMove(benchmark::State& state) {
    World& w = GetWorld();
    size_t i = 0;
    bool known = false;
    for (auto _ : state) {
        CEntry* e = Next(w, i, known);
        CStack* s = e->GetStack();
        benchmark::DoNotOptimize(s->GetLesson()->ApplyLearningRule(s->GetLevel(), e, known));
    }
}

void BM_DeclareWithRefresh(benchmark::State& state) {
    World& w = GetWorld();
    size_t i = 0;
    bool known = false;
    for (auto _ : state) {
        CEntry* e = Next(w, i, known);
        CStack* s = e->GetStack();
        benchmark::DoNotOptimize(known ? s->DeclareKnown(e) : s->DeclareUnknown(e));
    }
}

void BM_FullRefresh(benchmark::State& state) {
    World& w = GetWorld();
    for (auto _ : state) w.doc->Refresh(false, false);
}

void BM_ColorModeSwitch(benchmark::State& state) {
    World& w = GetWorld();
    const int ids[] = {101, 102, 103, 104, 105, 106};
    int k = 0;
    for (auto _ : state) {
        k = (k + 1) % 6;
        benchmark::DoNotOptimize(w.doc->SetCurrentColorMode(ids[k], true));
    }
}

}  // namespace

void BM_ModelBytesPerLesson(benchmark::State& state) {
    constexpr int kManyLessons = 10000;
    World& w = GetWorld();  // the clock
    (void)w;
    double perLesson = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto doc = std::make_unique<CDocumentData>();
        MemoryDocHost host;
        doc->SetDocument(&host);
        for (int l = 0; l < kManyLessons; ++l) {
            CLesson* lesson = doc->NewLesson();
            lesson->SetName("Lesson " + std::to_string(l + 1), false);
            CEntry* e = new CEntry(nullptr, 0, 0);
            e->SetAttr1("word " + std::to_string(l + 1));
            e->SetAttr3("meaning " + std::to_string(l + 1));
            e->SetKnownCount(l % 7);
            lesson->GetStack(1 + l % 5)->InsertEntry(e, true);
        }
        doc->Refresh(false, true);
        perLesson = double(mallinfo2().uordblks - before) / kManyLessons;
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["bytes_per_lesson"] = perLesson;
}

BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->DisplayAggregatesOnly();
BENCHMARK(BM_LearningRuleMove)->Unit(benchmark::kMicrosecond)->Iterations(1000)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(BM_DeclareWithRefresh)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(BM_ModelBytesPerLesson)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColorModeSwitch)->Unit(benchmark::kMillisecond)->Iterations(12)->Repetitions(5)->DisplayAggregatesOnly();
