// Colour-mode costs over 100,000 entries: the six range computations of a
// document refresh, and the sort keys of a mode switch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "colormodes/ColorModeSet.h"
#include "model/Entry.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"

namespace {

// A fixed moment for the clock, so the refresh dates below, and the ages each colour mode derives
// from them, are the same on every run.
const int64_t kNow = LocalDate(2026, 12, 14) + 12 * 3600;

// 100,000 generated entries spread over five stacks of levels 1 to 5; the set's ApplyToDocument
// asks this object for the entry count and each mode's extremes.
struct Corpus : IColorModeDocument {
    CColorModeSet set;
    CStack stacks[5];
    std::vector<std::unique_ptr<CEntry>> entries;

    explicit Corpus(int n) {
        // Seed 11 makes the corpus identical in every run.
        LcgRandom rnd(11);
        for (int i = 0; i < 5; ++i) stacks[i].SetLevel(i + 1);
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<CEntry>(&stacks[rnd.Next() % 5], i + 1);
            int known = rnd.Next() % 8, unknown = rnd.Next() % 5;
            e->SetKnownCount(known);
            e->SetUnknownCount(unknown);
            // Only entries known at least once get a refresh date: kNow minus 0 to 399 whole days
            // and a further random number of seconds.
            if (known) e->SetRefreshDate(kNow - int64_t(rnd.Next() % 400) * 86400 - rnd.Next());
            entries.push_back(std::move(e));
        }
    }
    // Ignores its first argument and scans all entries with the current mode's shown value; with
    // no entries it answers -9999 or 9999.
    int GetColorModeExtreme(int, bool largest) const override {
        const CColorMode& m = *set.GetCurrentModeConst();
        int best = largest ? -9999 : 9999;
        for (const auto& e : entries) {
            int v = m.SortOrDisplayValue(*e, kShownValue);
            best = largest ? std::max(best, v) : std::min(best, v);
        }
        return best;
    }
    int GetEntryCount() const override { return int(entries.size()); }
};

void BM_ApplyToDocument(benchmark::State& state) {
    ScopedClock<> clock(kNow);
    Corpus c(int(state.range(0)));
    for (auto _ : state) {
        c.set.ApplyToDocument(c);
        // Reading mode 101's range start keeps the refresh from being optimised away.
        benchmark::DoNotOptimize(c.set.GetModeConst(101)->GetRangeStart());
    }
}
BENCHMARK(BM_ApplyToDocument)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortKeysPerMode(benchmark::State& state) {
    ScopedClock<> clock(kNow);
    Corpus c(100000);
    std::vector<int> keys(c.entries.size());
    int id = 101;
    for (auto _ : state) {
        c.set.SetCurrentId(id);
        // Cycles through ids 101 to 106, so each iteration switches to the next of six modes and
        // wraps.
        id = id == 106 ? 101 : id + 1;
        const CColorMode& m = *c.set.GetCurrentModeConst();
        for (size_t i = 0; i < keys.size(); ++i) keys[i] = m.SortOrDisplayValue(*c.entries[i], kSortKey);
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_SortKeysPerMode)->Unit(benchmark::kMillisecond);

}  // namespace
