// Open and save of generated documents against bzip2 alone on the same
// container payload, and the peak memory of a separate memora-probe process
// opening the 100,000-entry document.
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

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
#include "bench/BenchDocument.h"
#include "bench/BenchFiles.h"

namespace {

struct Setup {
    Setup() {
        InstallService<IUi>(std::make_unique<ScriptedUi>());
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        InstallLanguageToolsForModel();
    }
};

std::string Folder() { return BenchFolder("persist"); }

// A document of n entries in 100 (or the given number of) lessons: Japanese
// entries and readings, English translations, statistics spread over the
// levels.
std::string MakeDocument(int n, int lessons = 100) {
    static Setup setup;
    static std::map<std::pair<int, int>, std::string> made;
    auto it = made.find({n, lessons});
    if (it != made.end()) return it->second;
    const std::string path = Folder() + "/doc" + std::to_string(n) + "-" + std::to_string(lessons) + ".mrm";
    SaveGeneratedDocument(path, n, lessons);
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

// A document beyond the reader's 100,000 lessons is refused: reading stops at
// the bound and the lessons read so far are dropped at once (the time should
// be that of reading them, not the square of their number).
void BM_RefuseTooManyLessons(benchmark::State& state) {
    const std::string path = MakeDocument(0, 100001);
    for (auto _ : state) {
        MemoryDocHost host;
        CDocumentData doc;
        doc.SetDocument(&host);
        if (OpenDocument(doc, path, false)) state.SkipWithError("opened a document beyond the bound");
        benchmark::DoNotOptimize(doc.GetLessons().size());
    }
}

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

// The peak resident size of a running process so far (VmHWM), in kB; 0 once
// it has ended.
long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6));
    return 0;
}

// Peak resident memory of "memora-probe dump" on the 100,000-entry document.
// Read from the running probe: the peak that wait4 reports for a child also
// counts the pages it shared with this process between fork and exec.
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
        // The probe runs for a tenth of a second at least after opening (the
        // dump): a look every 2 ms sees its peak.
        peakKb = 0;
        siginfo_t info {};
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            info.si_pid = 0;
            if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
            peakKb = std::max(peakKb, PeakKb(pid));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("probe failed");
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

#ifdef MEMORA_PROGRAM
// CPU seconds (user + system, every thread) and the peak resident size of a
// running process, from /proc.
bool ProcessUsage(pid_t pid, double& cpu, double& peakMb) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    if (f.size() < 13) return false;
    cpu = double(std::stoll(f[11]) + std::stoll(f[12])) / double(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmHWM:") == 0) peakMb = std::stod(line.substr(6)) / 1024.0;
    return true;
}

// CPU seconds of `bzip2 -ds` on the container's payload.
double Bzip2Seconds(const std::string& payload) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(payload.c_str(), "r", stdin) || !freopen("/dev/null", "w", stdout)) _exit(2);
        execlp("bzip2", "bzip2", "-ds", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The program started with these files until it is idle (its CPU time has
// not grown for 0.8 s): its CPU seconds and peak resident megabytes; a
// negative CPU time when it ended or never became idle within the limit.
struct ProgramRun {
    double cpu = -1;
    double peak = 0;
};

ProgramRun ProgramToIdle(const std::vector<std::string>& files, const std::string& config,
                         std::chrono::seconds limit) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(2);
        putenv(const_cast<char*>(config.c_str()));
        putenv(const_cast<char*>("NO_AT_BRIDGE=1"));
        std::vector<char*> argv{const_cast<char*>("memora")};
        for (const std::string& f : files) argv.push_back(const_cast<char*>(f.c_str()));
        argv.push_back(nullptr);
        execv(MEMORA_PROGRAM, argv.data());
        _exit(127);
    }
    double cpu = 0, last = -1, peak = 0;
    auto since = std::chrono::steady_clock::now();
    const auto start = since;
    bool ok = true;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ProcessUsage(pid, cpu, peak)) {
            ok = false;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (cpu != last) {
            last = cpu;
            since = now;
        } else if (now - since >= std::chrono::milliseconds(800)) {
            break;
        }
        if (now - start > limit) {
            ok = false;
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ok ? ProgramRun{cpu, peak} : ProgramRun{};
}

// The program started with the 100,000-entry document in 1,000 lessons, until
// it is idle after its first paint (its CPU time has not grown for 0.8 s),
// against bzip2 -ds on the document's payload run right after it. Needs a
// display (xvfb-run); pin it to two cores (taskset) on a shared machine.
void BM_ProgramOpenToIdle(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const std::string path = MakeDocument(100000, 1000);
    std::vector<uint8_t> file = FileBytes(path);
    const uint32_t n = file[8] | file[9] << 8 | file[10] << 16 | uint32_t(file[11]) << 24;
    XorContainerPrefix(file.data() + 12, n);
    const std::string payload = Folder() + "/payload.bz2";
    {
        std::ofstream out(payload, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data() + 12), n);
    }
    const std::string config = "MEMORA_CONFIG=" + Folder() + "/memora.ini";
    std::vector<double> cpus, ratios, peaks;
    for (auto _ : state) {
        const ProgramRun run = ProgramToIdle({path}, config, std::chrono::seconds(60));
        if (run.cpu < 0) {
            state.SkipWithError("the program ended or did not become idle");
            return;
        }
        const double cpu = run.cpu, peak = run.peak;
        const double bz = Bzip2Seconds(payload);
        cpus.push_back(cpu);
        peaks.push_back(peak);
        if (bz > 0) ratios.push_back(cpu / bz);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["cpu_s"] = median(cpus);
    state.counters["peak_MB"] = median(peaks);
    state.counters["x_bzip2"] = median(ratios);
}
#endif

}  // namespace

#ifdef MEMORA_PROGRAM
namespace {
// Many documents opened by the program (each in a tab of its own, each
// adding itself to the recent-file list): the program started with 1, 21,
// 121 and 141 small documents until idle. The 2nd to 21st documents cost
// the difference of the first two runs, the 122nd to 141st that of the last
// two (medians of 7: a run of 141 documents varies by more than the 20
// documents cost); "last20_x" is the second over the first. Needs a
// display (xvfb-run).
void BM_ProgramOpensManyDocuments(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const std::string source = MakeDocument(10, 1);
    std::vector<std::string> files;
    for (int i = 0; i < 141; ++i) {
        files.push_back(Folder() + "/many" + std::to_string(i) + ".mrm");
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(files.back(), std::ios::binary);
        out << in.rdbuf();
    }
    const std::string config = "MEMORA_CONFIG=" + Folder() + "/many.ini";
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const int counts[] = {1, 21, 121, 141};
    std::vector<double> cpu[4];
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            std::remove((Folder() + "/many.ini").c_str());
            const double c = ProgramToIdle(std::vector<std::string>(files.begin(), files.begin() + counts[k]), config,
                                            std::chrono::seconds(120)).cpu;
            if (c < 0) {
                state.SkipWithError("the program ended or did not become idle");
                return;
            }
            cpu[k].push_back(c);
        }
    }
    const double first = median(cpu[1]) - median(cpu[0]), last = median(cpu[3]) - median(cpu[2]);
    state.counters["first20_ms"] = first * 1000;
    state.counters["last20_ms"] = last * 1000;
    state.counters["last20_x"] = last / std::max(1e-9, first);
    state.counters["cpu141_s"] = median(cpu[3]);
}
}  // namespace
BENCHMARK(BM_ProgramOpensManyDocuments)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramOpenToIdle)->Iterations(9)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenManyLessons)->Arg(100)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseTooManyLessons)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecompressOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeOpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
