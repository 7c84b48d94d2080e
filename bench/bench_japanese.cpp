// Japanese analysis and KANJIDIC:
//  - the verb analyser over a list of inflected forms (time per word);
//  - word extraction of a paragraph, and of 10,000-character pastes (a run
//    of kanji, and mixed text);
//  - KANJIDIC on the installed kanjidic file: the first lookup of the file's
//    last kanji with a new reader and an empty cache, a cached lookup,
//    caching every kanji, and the lookups of "Kanji & Kana" numbers 1..1945
//    on one reader. Skipped when /usr/share/edict/kanjidic is missing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dict/JapaneseLanguageStrategy.h"
#include "dict/KanjidicDictionary.h"
#include "dict/VerbAnalyzer.h"
#include "lang/CodePage.h"
#include "lang/JString.h"
#include "platform/Services.h"

namespace {

const char* kKanjidic = "/usr/share/edict/kanjidic";
bool HaveKanjidic() { return ::access(kKanjidic, R_OK) == 0; }
std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }

const char* kInflected[] = {"書きます", "書かれます", "高かった", "食べない", "読んだ", "見られる", "泳いで",
                            "待とう", "話せます", "起きろ", "食べさせられなかった", "書きましょう", "行けば",
                            "飲みながら", "使いやすい", "死んだ", "遊ばない", "帰ります", "買った", "来ません"};

void BM_VerbAnalyze(benchmark::State& state) {
    std::vector<std::string> words;
    // The words are converted to Shift-JIS once, before the timed loop, so the loop measures only
    // the analysis.
    for (const char* w : kInflected) words.push_back(Sjis(w));
    CVerbAnalyzer* a = CVerbAnalyzer::Instance();
    std::vector<std::pair<std::string, std::string>> out;
    for (auto _ : state) {
        for (const std::string& w : words) {
            // Clearing the vector means each word's results start from empty, so no earlier word's
            // pairs are kept or counted.
            out.clear();
            a->Analyze(w, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Each iteration analyses all 20 forms, so items per second reads as words per second.
    state.SetItemsProcessed(state.iterations() * int64_t(words.size()));
}
BENCHMARK(BM_VerbAnalyze)->Unit(benchmark::kMicrosecond);

std::string Paragraph() {
    return Sjis("昨日、私は友達と一緒に新しいコンピューターを買いに行きました。店員さんはとても親切で、"
                "色々な機能を説明してくれました。値段は高かったけれど、性能が良いので満足しています。"
                "帰りに駅前のレストランで晩ご飯を食べて、映画を見てから家に帰りました。");
}

// Level-1 kanji in Shift-JIS, one after the other.
std::string KanjiRun(int characters) {
    std::string text;
    for (int i = 0; i < characters; ++i) {
        // The row byte starts at 0xB0 and the cell byte at 0xA1, with 94 cells per row and rows
        // repeating after 25 (2,350 characters); for example, i = 95 gives 0xB1 0xA2, and i =
        // 2,350 starts again at 0xB0 0xA1.
        std::string euc = {char(0xB0 + (i / 94) % 25), char(0xA1 + i % 94)};
        text += CJString(euc, CJString::kEuc).ToSJIS();
    }
    return text;
}

void BM_ExtractWords(benchmark::State& state) {
    std::string text;
    // Argument 2 has no case and takes the default branch: the paragraph repeated and cut to
    // 20,000 bytes, which is 10,000 characters because every character of the paragraph takes two
    // bytes in Shift-JIS.
    switch (state.range(0)) {
    case 0: text = Paragraph(); break;
    case 1: text = KanjiRun(10000); break;
    case 3: text = KanjiRun(1000); break;
    default: {
        std::string p = Paragraph();
        while (text.size() < 20000) text += p;
        text.resize(20000);
    }
    }
    // The labels are indexed by the argument 0..3 from DenseRange, in the same order as the cases
    // above.
    const char* labels[] = {"paragraph", "10k kanji", "10k mixed", "1k kanji"};
    state.SetLabel(labels[state.range(0)]);
    CJapaneseLanguageStrategy s;
    size_t terms = 0;
    for (auto _ : state) {
        std::string out;
        s.ExtractWords(out, text);
        // The counter reports the output size of the last iteration only, in millions of bytes.
        terms = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["out_MB"] = double(terms) / 1e6;
}
BENCHMARK(BM_ExtractWords)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

struct KanjidicSetup {
    ScopedProfile<> profile;
    // Writes the kanjidic path into the profile so that readers created later find the file, for
    // as long as this object lives.
    KanjidicSetup() { profile->WriteString(kDictFilesSection, kKanjidicValue, kKanjidic); }
};

// The kanji of the file's last line.
std::string LastKanji() {
    CKanjidicDictionary r;
    std::string last;
    // The empty query starts a walk over every entry; only the first character of the last entry
    // survives the loop.
    for (CKanjidicEntry e = r.FindFirst("", false, false); !e.empty(); e = r.FindNext()) last = e.FirstChar();
    return last;
}

void BM_KanjiLookup(benchmark::State& state) {
    if (!HaveKanjidic()) { state.SkipWithError("no kanjidic file"); return; }
    KanjidicSetup setup;
    const std::string kanji = LastKanji();
    const bool cold = state.range(0) == 0;
    state.SetLabel(cold ? "cold_last" : "warm");
    // Any cache left by earlier lookups, including the LastKanji scan, is dropped, so the warm
    // case holds only the single priming lookup below.
    ClearKanjiCache();
    if (!cold) {
        CKanjidicEntry e;
        CKanjidicDictionary().GetKanjiLine(kanji, e);
    }
    for (auto _ : state) {
        // Clearing inside the timed loop gives every cold lookup an empty cache, and the cost of
        // the clear is counted too.
        if (cold) ClearKanjiCache();
        CKanjidicDictionary r;  // nothing read yet
        CKanjidicEntry e;
        r.GetKanjiLine(kanji, e);
        // SkipWithError does not leave the loop, so the remaining iterations still run.
        if (e.empty()) state.SkipWithError("last kanji not found");
        benchmark::DoNotOptimize(e.data());
    }
    // The cache is emptied again so the next benchmark does not start warm.
    ClearKanjiCache();
}
BENCHMARK(BM_KanjiLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CacheAllKanji(benchmark::State& state) {
    if (!HaveKanjidic()) { state.SkipWithError("no kanjidic file"); return; }
    KanjidicSetup setup;
    for (auto _ : state) {
        ClearKanjiCache();
        CacheAllKanji(false);
    }
    // The count is read after the last iteration's full caching.
    state.counters["lines"] = GetKanjiCacheCount();
    ClearKanjiCache();
}
BENCHMARK(BM_CacheAllKanji)->Unit(benchmark::kMillisecond);

void BM_EnumerateIndexRange(benchmark::State& state) {
    if (!HaveKanjidic()) { state.SkipWithError("no kanjidic file"); return; }
    KanjidicSetup setup;
    int found = 0;
    for (auto _ : state) {
        ClearKanjiCache();
        CKanjidicDictionary r;
        found = 0;
        // Each number whose lookup returns a non-empty entry adds one to found, so found ranges
        // from 0 to 1945.
        for (int n = 1; n <= 1945; ++n) found += !r.FindByKanjiKanaIndex(n).empty();
    }
    state.SetLabel("IN_1_1945");
    state.counters["found"] = found;
    ClearKanjiCache();
}
BENCHMARK(BM_EnumerateIndexRange)->Unit(benchmark::kMillisecond);

}  // namespace
