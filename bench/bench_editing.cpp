// The Edit dialog's rows at scale: a selection of 100,000 entries in 10
// lessons.
//
//   BM_OpenSelection   fill the rows from the selection's temporary stack and
//                      show them in the defined order (what opening the
//                      dialog costs besides the window)
//   BM_SortByColumn/c  one header click on column c (0-3 attributes, 4 the
//                      colour column, 5 lesson, 6 level), from a shuffled
//                      order
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "editing/EditSession.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"

namespace {

// 10 lessons of 10,000 entries give the 100,000-entry selection.
constexpr int kLessons = 10;
constexpr int kPerLesson = 10000;

// Built once per process, then shared by both benchmarks; the constructor installs a fixed clock
// before any entry exists, and the destructor puts the previous clock back.
struct World {
    std::shared_ptr<IClock> previousClock;
    MemoryDocHost host;
    std::unique_ptr<CDocumentData> doc;
    std::unique_ptr<CStack> selection;

    World() {
        previousClock = InstallService<IClock>(std::make_shared<FixedClock>(LocalDate(2024, 6, 1) + 12 * 3600));
        doc = std::make_unique<CDocumentData>();
        doc->SetDocument(&host);
        // Seed 7 gives the same words, counts and stacks in every run.
        std::mt19937 rnd(7);
        for (int l = 0; l < kLessons; ++l) {
            CLesson* lesson = doc->NewLesson();
            lesson->SetName("Lesson " + std::to_string(l + 1), false);
            for (int i = 0; i < kPerLesson; ++i) {
                CEntry* e = new CEntry(nullptr, 0, 0);
                e->SetAttr1("word" + std::to_string(rnd() % 1000000));
                e->SetAttr2("reading" + std::to_string(rnd() % 5000));
                e->SetAttr3("meaning " + std::to_string(rnd() % 100000));
                e->SetKnownCount(int(rnd() % 8));
                e->SetUnknownCount(int(rnd() % 5));
                // Only entries known at least once get a refresh age, 0 to 399 days.
                if (e->GetKnownCount() > 0) e->SetDaysSinceRefresh(int(rnd() % 400));
                // Each entry lands in one of the lesson's five stacks, chosen at random.
                lesson->GetStack(1 + int(rnd() % 5))->InsertEntry(e, true);
            }
        }
        doc->Refresh(false, true);
        // The selection stack holds every entry of every lesson's stacks, in lesson then stack
        // order, with the first lesson as its own.
        selection = std::make_unique<CStack>(true);
        selection->SetLesson(doc->GetLessons().front());
        for (CLesson* l : doc->GetLessons())
            for (CStack* s : l->GetStacks())
                selection->GetEntries().insert(selection->GetEntries().end(), s->GetEntries().begin(),
                                               s->GetEntries().end());
    }
    // The selection is emptied first because its entries are the ones the lessons' stacks hold;
    // then the document is detached from the host.
    ~World() {
        selection->GetEntries().clear();
        doc->SetDocument(nullptr);
        InstallService<IClock>(std::move(previousClock));
    }
};

// A function-local static, so the 100,000 entries are built on first use and never inside a timed
// loop.
World& GetWorld() {
    static World w;
    return w;
}

void BM_OpenSelection(benchmark::State& state) {
    World& w = GetWorld();
    for (auto _ : state) {
        CEditSession session(*w.doc);
        session.SetName("Edit selected stacks");
        session.SetStack(w.selection.get());
        session.Open();
        benchmark::DoNotOptimize(session.GetRowCount());
    }
    // The count reported is that of the selection the session was opened on.
    state.counters["rows"] = double(w.selection->GetEntryCount());
}

void BM_SortByColumn(benchmark::State& state) {
    World& w = GetWorld();
    CEditSession session(*w.doc);
    session.SetStack(w.selection.get());
    session.Open();
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Re-sorting by column 1 with timing paused gives each click the same different order to
        // start from, so no iteration sorts rows already in order.
        session.Grid().SortByColumn(1, 0, false);  // a different order to start from
        state.ResumeTiming();
        session.Grid().OnColumnClick(column);
        // Reading row 0's text keeps the sort from being optimised away.
        benchmark::DoNotOptimize(session.Grid().GetText(0, column));
    }
}

}  // namespace

BENCHMARK(BM_OpenSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByColumn)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
