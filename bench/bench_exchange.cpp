// Export and import of entries as text files (run without a display): the
// entries of a generated document (Japanese headwords and readings, English
// meanings) written as Ansi (format 1), UTF-8 (5) and EUC (2) text, and the
// Ansi and UTF-8 files read back (import formats 1 and 4). The settings are
// in a file, as the program keeps them: the code pages are settings, and
// each read of the settings looks at the file.
//
//   BM_ExportImport/N  N entries (100,000 and 1,000,000): the ms of each
//                      road and, for each, its time over the Ansi road's
//
// Target: the UTF-8 and EUC exports at most 2 times the Ansi export, the
// UTF-8 import at most 3 times the Ansi import.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchDocument.h"
#include "commands/StackCommands.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/ModelLanguages.h"
#include "platform/ProfileFile.h"
#include "tests/support/TestServices.h"

namespace {

double Ms(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExportImport(benchmark::State& state) {
    const std::string settings = "/tmp/memora-bench-exchange-" + std::to_string(::getpid()) + ".conf";
    std::ofstream(settings) << "[Options]\nAnsiCodePage=1252\n";
    ScopedProfile<FileProfile> profile(settings);
    ScopedUi<> ui;
    CreateJapaneseLanguageTools();
    GetLanguageTools()->AddMissingPredefinedLanguages();
    auto previous = InstallLanguageToolsForModel();
    {
        const int n = int(state.range(0));
        MemoryDocHost host;
        CDocumentData doc;
        doc.SetDocument(&host);
        FillGeneratedDocument(doc, n, 100);
        std::vector<CEntry*> entries;
        for (CLesson* lesson : doc.GetLessons())
            for (int level = 1; level <= 5; ++level)
                for (CEntry* e : lesson->GetStack(level)->GetEntries()) entries.push_back(e);
        double ansiOut = 0, utf8Out = 0, eucOut = 0, ansiIn = 0, utf8In = 0;
        for (auto _ : state) {
            std::ostringstream ansi, utf8, euc;
            ansiOut += Ms([&] { stackcmd::WriteAllEntries(ansi, entries, 1, &doc); });
            utf8Out += Ms([&] { stackcmd::WriteAllEntries(utf8, entries, 5, &doc); });
            eucOut += Ms([&] { stackcmd::WriteAllEntries(euc, entries, 2, &doc); });
            size_t read = 0;
            {
                std::istringstream in(ansi.str());
                ansiIn += Ms([&] { read = stackcmd::ReadAllEntries(in, 1, &doc).size(); });
                if (read != entries.size()) state.SkipWithError("the Ansi import read another count");
            }
            {
                std::istringstream in(utf8.str());
                utf8In += Ms([&] { read = stackcmd::ReadAllEntries(in, 4, &doc).size(); });
                if (read != entries.size()) state.SkipWithError("the UTF-8 import read another count");
            }
            state.SetIterationTime((ansiOut + utf8Out + eucOut + ansiIn + utf8In) / 1000);
        }
        const double it = double(state.iterations());
        state.counters["ansi_export_ms"] = ansiOut / it;
        state.counters["utf8_export_ms"] = utf8Out / it;
        state.counters["euc_export_ms"] = eucOut / it;
        state.counters["ansi_import_ms"] = ansiIn / it;
        state.counters["utf8_import_ms"] = utf8In / it;
        state.counters["utf8_export_x"] = utf8Out / ansiOut;
        state.counters["euc_export_x"] = eucOut / ansiOut;
        state.counters["utf8_import_x"] = utf8In / ansiIn;
        doc.SetDocument(nullptr);
    }
    InstallService<IModelLanguages>(std::move(previous));
    DestroyLanguageTools();
    std::remove(settings.c_str());
}
BENCHMARK(BM_ExportImport)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
