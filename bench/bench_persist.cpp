// Open and save of generated documents against bzip2 alone on the same
// container payload, and the peak memory of a separate memora-probe process
// opening the 100,000-entry document.
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/Container.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/ModelLanguages.h"
#include "persist/XmlDocument.h"
#include "persist/XmlForm.h"
#include "tests/support/TestServices.h"

namespace {

struct Setup {
    Setup() {
        InstallService<IUi>(std::make_unique<ScriptedUi>());
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        InstallLanguageToolsForModel();
    }
};

std::string Folder() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/memora-bench-persist-XXXXXX";
        std::string d = mkdtemp(tmpl);
        static std::string removeCmd = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removeCmd.c_str()); });
        return d;
    }();
    return dir;
}

// A document of n entries in 100 (or the given number of) lessons: Japanese
// entries and readings, English translations, statistics spread over the
// levels.
std::string MakeDocument(int n, int lessons = 100) {
    static Setup setup;
    static std::map<std::pair<int, int>, std::string> made;
    auto it = made.find({n, lessons});
    if (it != made.end()) return it->second;
    MemoryDocHost host;
    CDocumentData doc;
    doc.SetDocument(&host);
    doc.SetAttrLanguages("Japanese", "Japanese", "English", "English");
    const char* kanji[] = {"\x93\xFA", "\x96\x7B", "\x8C\xEA", "\x8E\x9E", "\x8A\xD4", "\x90\x6C"};
    const char* kana[] = {"\x82\xA0", "\x82\xA2", "\x82\xA4", "\x82\xA6", "\x82\xA8", "\x82\xA9"};
    for (int l = 0; l < lessons; ++l) {
        CLesson* lesson = doc.NewLesson();
        lesson->SetName("Lesson " + std::to_string(l + 1), false);
        for (int k = 0; k < n / lessons; ++k) {
            int i = l * (n / lessons) + k;
            auto* e = new CEntry(nullptr, 0, 0);
            e->SetAttr1(std::string(kanji[i % 6]) + kanji[(i / 6) % 6]);
            e->SetAttr2(std::string(kana[i % 6]) + kana[(i / 7) % 6] + kana[(i / 3) % 6]);
            e->SetAttr3("meaning number " + std::to_string(i));
            e->SetAttr4(i % 5 == 0 ? "a comment\r\nwith two lines" : "");
            e->SetRefreshDate(i % 3 ? 1600000000 + i * 977LL : 0);
            e->SetKnownCount(i % 7);
            e->SetUnknownCount(i % 4);
            lesson->GetStack(1 + i % 5)->InsertEntry(e, true);
        }
    }
    doc.Refresh(false, true);
    const std::string path = Folder() + "/doc" + std::to_string(n) + "-" + std::to_string(lessons) + ".mrm";
    if (!SaveXml(doc, path, true)) std::abort();
    made[{n, lessons}] = path;
    return path;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> b;
    ReadWholeFile(path, b);
    return b;
}

void OpenRepeatedly(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        MemoryDocHost host;
        CDocumentData doc;
        doc.SetDocument(&host);
        if (!OpenDocument(doc, path, false)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.GetEntryCount());
    }
}

void BM_Open(benchmark::State& state) { OpenRepeatedly(state, MakeDocument(int(state.range(0)))); }

// The same 10,000 entries in more and more lessons: the time should grow
// with the lessons, not with their square.
void BM_OpenManyLessons(benchmark::State& state) { OpenRepeatedly(state, MakeDocument(10000, int(state.range(0)))); }

// bzip2 alone: the same container payload decompressed in small-memory mode.
// The yardstick: bzip2's small decoder, what `bzip2 -ds` runs (documents
// themselves are unpacked with the fast one).
void BM_DecompressOnly(benchmark::State& state) {
    std::vector<uint8_t> file = FileBytes(MakeDocument(int(state.range(0))));
    const uint32_t textLength = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
    const uint32_t n = file[8] | file[9] << 8 | file[10] << 16 | uint32_t(file[11]) << 24;
    std::vector<char> packed(file.begin() + 12, file.end());
    XorContainerPrefix(reinterpret_cast<uint8_t*>(packed.data()), n);
    std::vector<char> plain(textLength);
    for (auto _ : state) {
        unsigned int got = textLength;
        if (BZ2_bzBuffToBuffDecompress(plain.data(), &got, packed.data(), n, 1, 0) != BZ_OK)
            state.SkipWithError("decompress failed");
        benchmark::DoNotOptimize(plain.data());
    }
}

std::unique_ptr<CDocumentData> LoadForSave(int n, MemoryDocHost& host) {
    auto doc = std::make_unique<CDocumentData>();
    doc->SetDocument(&host);
    OpenDocument(*doc, MakeDocument(n), false);
    return doc;
}

void BM_Save(benchmark::State& state) {
    MemoryDocHost host;
    auto doc = LoadForSave(int(state.range(0)), host);
    const std::string out = Folder() + "/save" + std::to_string(state.range(0)) + ".mrm";
    for (auto _ : state)
        if (!SaveDocument(*doc, out)) state.SkipWithError("save failed");
}

// bzip2 alone: compressing the same payload (the serialised text and its NUL).
void BM_CompressOnly(benchmark::State& state) {
    MemoryDocHost host;
    auto doc = LoadForSave(int(state.range(0)), host);
    CXmlDocument xml;
    BuildXmlTree(*doc, xml);
    std::u16string text = xml.SerializeUtf16();
    text.push_back(u'\0');
    const unsigned int len = unsigned(text.size() * 2);
    std::vector<char> out(len + len / 100 + 600);
    for (auto _ : state) {
        unsigned int n = unsigned(out.size());
        if (BZ2_bzBuffToBuffCompress(out.data(), &n, reinterpret_cast<char*>(text.data()), len, 1, 0, 30) != BZ_OK)
            state.SkipWithError("compress failed");
        benchmark::DoNotOptimize(out.data());
    }
}

// Peak resident memory of "memora-probe dump" on the 100,000-entry document.
void BM_ProbeOpenPeakMemory(benchmark::State& state) {
    const std::string path = MakeDocument(100000);
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout)) _exit(2);
            execl(MEMORA_PROBE, "memora-probe", "dump", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage ru {};
        wait4(pid, &status, 0, &ru);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("probe failed");
        peakKb = ru.ru_maxrss;
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

}  // namespace

BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenManyLessons)->Arg(100)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompressOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeOpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
