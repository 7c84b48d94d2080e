// The List Import Wizard on a 10 MB source.
//
//   BM_HtmlTableToLines   a 10 MB HTML table (two cells per row, a bold tag
//                         in each) turned into TAB-separated lines
//   BM_Tokenize           10 MB of TAB-separated lines split into three
//                         tokens per record
//   BM_TokenizeNoMarker   10 MB of lines whose marker never comes (every
//                         line is pulled into one token)
#include <benchmark/benchmark.h>

#include <string>

#include "editing/HtmlTablePaste.h"
#include "editing/ListImport.h"
#include "platform/Services.h"

namespace {

constexpr size_t kSize = 10'000'000;

std::string Repeat(const std::string& piece) {
    std::string s;
    s.reserve(kSize + piece.size());
    while (s.size() < kSize) s += piece;
    return s;
}

listimport::TokenizeSettings Settings(const std::string& marker, int tokens) {
    listimport::CImportMapping m;
    m.Init({"English"}, "English");
    m.SetTokenCount(tokens - 1);
    if (!marker.empty())
        for (int t = 0; t < tokens; ++t) {
            m.SetTokenEnd(t, listimport::TokenEnd::Other);
            m.SetOtherText(t, marker);
        }
    return listimport::MakeTokenizeSettings(m, 1252, {1252, 1252, 1252, 1252});
}

void BM_HtmlTableToLines(benchmark::State& state) {
    const std::string html = "<table>" + Repeat("<tr><td>word</td><td><b>Wort</b></td></tr>\n") + "</table>";
    for (auto _ : state) benchmark::DoNotOptimize(htmlpaste::TableToLines(html));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_HtmlTableToLines)->Unit(benchmark::kMillisecond);

void BM_Tokenize(benchmark::State& state) {
    ScopedProfile<> profile;
    const std::string text = Repeat("word\tWort\tcomment\r\n");
    const auto settings = Settings("", 3);
    for (auto _ : state) benchmark::DoNotOptimize(listimport::Tokenize(text, settings));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_TokenizeNoMarker(benchmark::State& state) {
    ScopedProfile<> profile;
    const std::string text = Repeat("no separator on this line\r\n");
    const auto settings = Settings("|", 1);
    for (auto _ : state) benchmark::DoNotOptimize(listimport::Tokenize(text, settings));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TokenizeNoMarker)->Unit(benchmark::kMillisecond);

}  // namespace
