// Windows at scale, each with a small and a large case (run under a display,
// e.g. xvfb-run). Every benchmark times both cases in each iteration and
// reports them (small_ms, large_ms) with their ratio (large / small).
//
//   BM_FindEntries/lessons:L  Find's "Apply filter" to the painted list, 100
//                             and 100,000 hits in L lessons (1 or 1,000),
//                             with the program's settings file
//   BM_FindLongTexts          the same over six entries of 10,000-200,000
//                             characters (large) and six of 100 (small)
//   BM_TextpadQuery           the Textpad's F6 on a selection of 1 KB and
//                             1 MB, until the windows are laid out and
//                             painted again (a dictionary of two lines)
//   BM_TextpadStop            Stop pressed 0.3 s into the Textpad's F6 on
//                             1 KB and 1 MB over the EDICT file without its
//                             index, until the windows are painted again
//   BM_WizardOpenFile         the List Import Wizard's "Open file" of 5 MB
//                             and 50 MB with a document of a million entries
//                             open, of bytes (0), of UTF-8 (1) and of UTF-8
//                             with a character on every line that the
//                             language lacks (2), of Japanese UTF-8 lines
//                             (thousands of kanji, kana) into Japanese (3),
//                             all held by its code page; also the
//                             rise of the peak resident memory (VmHWM) over
//                             the file's size, and the time of Next to the
//                             preview (which tokenises the whole text) with
//                             the rise of the peak over the memory in use
//                             before it
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "app/FindEntriesDlg.h"
#include "bench/BenchDocument.h"
#include "bench/BenchFiles.h"
#include "dict/FarEastLanguageTools.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "tests/support/TestServices.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "platform/ProfileFile.h"
#include "platform/Services.h"

namespace {

double Ms(const std::function<void()>& step) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The mean times of the small and the large case over the iterations, and
// their ratio.
void SetSmallLargeCounters(benchmark::State& state, double smallMs, double largeMs) {
    const double n = double(state.iterations());
    state.counters["small_ms"] = smallMs / n;
    state.counters["large_ms"] = largeMs / n;
    state.counters["ratio"] = smallMs > 0 ? largeMs / smallMs : 0;
}

// Times the small and the large case once per iteration; the iteration's
// time is the large case's.
void TimeBoth(benchmark::State& state, const std::function<void()>& small, const std::function<void()>& large) {
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        const double s = Ms(small), l = Ms(large);
        smallMs += s;
        largeMs += l;
        state.SetIterationTime(l / 1000);
    }
    SetSmallLargeCounters(state, smallMs, largeMs);
}

// ---- Find entries

struct FindWorld {
    MemoryDocHost host;
    CDocumentData doc;
    // n entries holding "word", spread over the lessons; each attribute of
    // the given length.
    FindWorld(int n, int lessons, size_t length = 0) {
        doc.SetDocument(&host);
        doc.SetAttrLanguages("English", "English", "English", "English");
        for (int l = 0; l < lessons; ++l) {
            CLesson* lesson = doc.NewLesson();
            lesson->SetName("Lesson " + std::to_string(l + 1), false);
        }
        for (int i = 0; i < n; ++i) {
            auto* e = new CEntry(nullptr, 0, 0);
            std::string a1 = "word " + std::to_string(i), a3 = "meaning " + std::to_string(i);
            if (length) {
                a1.resize(length, 'w');
                a3.resize(length, 'm');
            }
            e->SetAttr1(a1);
            e->SetAttr3(a3);
            doc.GetLessons()[size_t(i % lessons)]->GetStack(1 + i % 5)->InsertEntry(e, true);
        }
    }
};

struct FindWindow {
    wxFrame* frame;
    CFindEntriesDlg* dlg;
    explicit FindWindow(CDocumentData* doc) {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(300, 200));
        frame->Show();
        dlg = new CFindEntriesDlg(frame, doc);
        dlg->Show();
        for (int i = 0; i < 10; ++i) wxYield();
    }
    ~FindWindow() {
        dlg->Destroy();
        frame->Destroy();
        wxYield();
    }
    // Apply filter until the list is painted.
    void Apply(CDocumentData* doc, const char* pattern, int hits, benchmark::State& state) {
        dlg->SetDocument(doc);
        dlg->SetPattern(pattern);
        if (dlg->ApplyFilter() != hits) state.SkipWithError("wrong hit count");
        dlg->GetResultList()->Update();
    }
};

// The settings store the program uses: a file, which each read looks at
// (the code pages of the attributes are settings).
struct FileSettings {
    const std::string path = "/tmp/memora-bench-settings-" + std::to_string(::getpid()) + ".conf";
    FileSettings() { std::ofstream(path) << "[Options]\nAnsiCodePage=1252\n"; }
    ~FileSettings() { std::remove(path.c_str()); }
};

void BM_FindEntries(benchmark::State& state) {
    FileSettings settings;
    ScopedProfile<FileProfile> profile(settings.path);
    const int lessons = int(state.range(0));
    FindWorld small(100, lessons), large(100000, lessons);
    FindWindow w(&small.doc);
    TimeBoth(
        state, [&] { w.Apply(&small.doc, "word", 100, state); }, [&] { w.Apply(&large.doc, "word", 100000, state); });
}
BENCHMARK(BM_FindEntries)->ArgName("lessons")->Arg(1)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_FindLongTexts(benchmark::State& state) {
    FileSettings settings;
    ScopedProfile<FileProfile> profile(settings.path);
    FindWorld small(6, 1, 100);
    FindWorld large(0, 1);
    for (size_t length : {10000, 20000, 50000, 100000, 150000, 200000}) {
        auto* e = new CEntry(nullptr, 0, 0);
        e->SetAttr1(std::string("word ") + std::string(length, 'w'));
        e->SetAttr3(std::string(length / 2, 'm') + "\r\n" + std::string(length / 2, 'n'));
        large.doc.GetLessons()[0]->GetStack(1)->InsertEntry(e, true);
    }
    FindWindow w(&small.doc);
    TimeBoth(state, [&] { w.Apply(&small.doc, "word", 6, state); }, [&] { w.Apply(&large.doc, "word", 6, state); });
}
BENCHMARK(BM_FindLongTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- the Textpad's F6

void BM_TextpadQuery(benchmark::State& state) {
    ScopedProfile<> profile;
    auto progress = InstallService<IProgressFactory>(std::make_shared<NullProgressFactory>());
    // A dictionary of a few lines (EUC-JP): the search costs next to
    // nothing, so that what is timed is the step itself: the selection read
    // and converted, the query put into the dictionary window, its windows
    // laid out and painted.
    const std::string dict = "/tmp/memora-bench-textpad-" + std::to_string(::getpid()) + ".edict";
    {
        std::ofstream out(dict, std::ios::binary);
        out << "\xC6\xFC\xCB\xDC\xB8\xEC [\xA4\xCB\xA4\xDB\xA4\xF3\xA4\xB4] /(n) Japanese language/\n"
               "\xC6\xFC\xCB\xDC [\xA4\xCB\xA4\xDB\xA4\xF3] /(n) Japan/\n";
    }
    CreateJapaneseLanguageTools();
    LanguageToolsRef tools = GetLanguageTools();
    tools->AddMissingPredefinedLanguages();
    tools->SelectLanguage(tools->FindLanguageIndex("Japanese"));
    UseOneEdict(dict.c_str(), "", false);
    auto host = std::make_shared<CDocumentDictHost>();
    SetToolWindowManager(host);
    CTextpadDialog* pad = host->GetTextpadDialog();
    pad->Show();
    // A pasted text of one line, as a paste of a long paragraph gives.
    auto text = [](size_t size) {
        const std::string unit = Utf8ToCodePage("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E and some words. ", 932);
        std::string t;
        while (t.size() < size) t += unit;
        return t;
    };
    const std::string small = text(1000), large = text(1000000);
    // F6 until the program answers again: the command, then the event loop
    // until the windows are laid out and painted (the toolkit lays out the
    // query field's text there).
    auto f6 = [&](const std::string& t) {
        pad->GetEdit()->SetText(t);
        pad->GetEdit()->SelectAll();
        for (int i = 0; i < 5; ++i) wxYield();
        return Ms([&] {
            pad->RunCommand(CTextpadDialog::kQuery);
            for (int i = 0; i < 5; ++i) {
                wxTheApp->ProcessPendingEvents();
                wxYield();
                host->GetListCreator()->Update();
            }
        });
    };
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        smallMs += f6(small);
        const double l = f6(large);
        largeMs += l;
        state.SetIterationTime(l / 1000);
        if (host->GetListCreator()->Model().GetQueryText() != large) state.SkipWithError("not the whole query");
    }
    SetSmallLargeCounters(state, smallMs, largeMs);
    SetToolWindowManager(nullptr);
    host.reset();
    wxYield();
    DestroyLanguageTools();
    std::remove(dict.c_str());
    InstallService<IProgressFactory>(std::move(progress));
}
BENCHMARK(BM_TextpadQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Stop during the Textpad's F6

// A wait dialog whose Stop is pressed at a given moment: from then on each
// step answers as the pressed button does. Otherwise it lets the user
// interface run, as the dialog does.
class StopAtProgress : public IProgress {
public:
    explicit StopAtProgress(std::chrono::steady_clock::time_point at) : at_(at) {}
    void SetRange(long long) override {}
    bool Step(long long) override {
        if (!stopped_ && std::chrono::steady_clock::now() >= at_) stopped_ = true;
        if (!stopped_) wxTheApp->ProcessPendingEvents();
        return !stopped_;
    }
    bool Stopped() const override { return stopped_; }

private:
    std::chrono::steady_clock::time_point at_;
    bool stopped_ = false;
};

class StopAtProgressFactory : public IProgressFactory {
public:
    std::unique_ptr<IProgress> Create(const std::string&) override {
        ++made;
        return std::make_unique<StopAtProgress>(stopAt);
    }
    std::chrono::steady_clock::time_point stopAt;
    int made = 0;
};

// F6 on a selection of 1 KB and of 1 MB over the whole EDICT file searched
// without its index (the search takes seconds), Stop pressed 0.3 s after
// F6: the time from Stop until the windows are laid out and painted again.
// A search that ended before the Stop counts as 0.
void BM_TextpadStop(benchmark::State& state) {
    const char* edict = "/usr/share/edict/edict";
    if (::access(edict, R_OK) != 0) return state.SkipWithError("no edict file");
    ScopedProfile<> profile;
    auto stops = std::make_shared<StopAtProgressFactory>();
    auto progress = InstallService<IProgressFactory>(stops);
    CreateJapaneseLanguageTools();
    LanguageToolsRef tools = GetLanguageTools();
    tools->AddMissingPredefinedLanguages();
    tools->SelectLanguage(tools->FindLanguageIndex("Japanese"));
    UseOneEdict(edict, "", false);
    auto host = std::make_shared<CDocumentDictHost>();
    SetToolWindowManager(host);
    CTextpadDialog* pad = host->GetTextpadDialog();
    pad->Show();
    auto text = [](size_t size, const char* end) {
        const std::string unit =
            Utf8ToCodePage(std::string("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E and some words.") + end, 932);
        std::string t;
        while (t.size() < size) t += unit;
        return t;
    };
    // A paragraph (one line: one term) and a page of lines (a term each).
    const std::string small = text(1000, " "), large = text(1000000, " "), lines = text(1000000, "\r\n");
    using Clock = std::chrono::steady_clock;
    // The ms from Stop until the program answers; the whole F6 in total.
    auto f6 = [&](const std::string& t, double* total) {
        pad->GetEdit()->SetText(t);
        pad->GetEdit()->SelectAll();
        for (int i = 0; i < 5; ++i) wxYield();
        const Clock::time_point start = Clock::now();
        stops->stopAt = start + std::chrono::milliseconds(300);
        pad->RunCommand(CTextpadDialog::kQuery);
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            host->GetListCreator()->Update();
        }
        const Clock::time_point end = Clock::now();
        *total = std::chrono::duration<double, std::milli>(end - start).count();
        return std::max(0.0, std::chrono::duration<double, std::milli>(end - stops->stopAt).count());
    };
    double smallMs = 0, largeMs = 0, linesMs = 0, smallTotal = 0, largeTotal = 0, linesTotal = 0;
    for (auto _ : state) {
        double total = 0;
        smallMs += f6(small, &total);
        smallTotal += total;
        const double l = f6(large, &total);
        largeTotal += total;
        largeMs += l;
        if (host->GetListCreator()->Model().GetQueryText() != large) state.SkipWithError("not the whole query");
        const double m = f6(lines, &total);
        linesTotal += total;
        linesMs += m;
        state.SetIterationTime(std::max(l, m) / 1000);
    }
    if (stops->made == 0) state.SkipWithError("no search ran");
    SetSmallLargeCounters(state, smallMs, largeMs);
    const double n = double(state.iterations());
    state.counters["small_f6_ms"] = smallTotal / n;
    state.counters["large_f6_ms"] = largeTotal / n;
    state.counters["lines_ms"] = linesMs / n;
    state.counters["lines_f6_ms"] = linesTotal / n;
    SetToolWindowManager(nullptr);
    host.reset();
    wxYield();
    DestroyLanguageTools();
    InstallService<IProgressFactory>(std::move(progress));
}
BENCHMARK(BM_TextpadStop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the List Import Wizard's Open file

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

// Lines of Japanese in UTF-8, every character one code page 932 holds: kanji
// (the first level's thousands, in turn), a tab, hiragana, a tab, kanji and
// katakana.
std::string JapaneseLines() {
    auto characters = [](int leadFrom, int leadTo) {
        std::vector<std::string> out;
        for (int lead = leadFrom; lead <= leadTo; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const std::string bytes{char(lead), char(trail)};
                const std::u16string wide = ConvertToWide(bytes, 932);
                if (trail == 0x7F || wide.size() != 1 || wide[0] == u'\uFFFD' || ConvertFromWide(wide, 932) != bytes)
                    continue;
                out.push_back(Utf16ToUtf8(wide));
            }
        return out;
    };
    const std::vector<std::string> kanji = characters(0x88, 0x98), kana = characters(0x82, 0x83);
    std::string lines;
    size_t k = 0, h = 0;
    for (int line = 0; line < 2000; ++line) {
        for (int i = 0; i < 6; ++i) lines += kanji[k++ % kanji.size()];
        lines += '\t';
        for (int i = 0; i < 5; ++i) lines += kana[h++ % kana.size()];
        lines += '\t';
        for (int i = 0; i < 12; ++i) lines += kanji[k++ % kanji.size()];
        for (int i = 0; i < 4; ++i) lines += kana[h++ % kana.size()];
        lines += "\r\n";
    }
    return lines;
}

class WizardHost : public IImportWizardHost {
public:
    CDocumentData* doc = nullptr;
    CDocumentData* ActiveDocument() override { return doc; }
    CDocumentData* NewDocument() override { return nullptr; }
    void DocumentChanged() override {}
    void BringProgramForward() override {}
};

void BM_WizardOpenFile(benchmark::State& state) {
    ScopedProfile<> profile;
    ScopedUi<> ui;
    CreateJapaneseLanguageTools();
    GetLanguageTools()->AddMissingPredefinedLanguages();
    // Argument 1: a UTF-8 file (with characters beyond ASCII), whose
    // characters go into the language's code page; 2: the same in Japanese,
    // whose code page lacks a character on every line; 3: Japanese lines,
    // every character held by the language's code page.
    const bool utf8 = state.range(0) >= 1;
    const bool japanese = state.range(0) == 3;
    GetLanguageTools()->SelectLanguage(
        GetLanguageTools()->FindLanguageIndex(state.range(0) >= 2 ? "Japanese" : "English"));
    MemoryDocHost docHost;
    CDocumentData doc;
    doc.SetDocument(&docHost);
    FillGeneratedDocument(doc, 1000000, 1000);
    WizardHost host;
    host.doc = &doc;
    auto file = [utf8, japanese](size_t size) {
        const std::string path = "/tmp/memora-bench-wizard-" + std::to_string(getpid()) + "-" + std::to_string(size) + ".txt";
        std::ofstream out(path, std::ios::binary);
        const std::string japaneseLines = japanese ? JapaneseLines() : std::string();
        const std::string line = japanese ? japaneseLines
                                 : utf8   ? "word\tW\xC3\xB6rter\ta comment on the word\r\n"
                                          : "word\tWort\ta comment on the word\r\n";
        for (size_t n = 0; n < size; n += line.size()) out << line;
        return path;
    };
    const size_t kSmall = 5000000, kLarge = 50000000;
    const std::string small = file(kSmall), large = file(kLarge);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(300, 200));
    frame->Show();
    auto* wizard = new CImportWizard(frame, host);
    wizard->Show();
    for (int i = 0; i < 10; ++i) wxYield();
    double smallMs = 0, largeMs = 0, smallRise = 0, largeRise = 0;
    auto open = [&](const std::string& path, double& rise) {
        wizard->SourcePage()->SetText(std::string());
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {path};
        ui->fileAnswers = {chosen};
        // The peak from here on (writing 5 resets it).
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = StatusKb("VmRSS");
        const double ms = Ms([&] { wizard->SourcePage()->OpenTextFile(); });
        rise = double(StatusKb("VmHWM") - before) * 1024;
        return ms;
    };
    // Next to the preview, which tokenises the whole text: its time and the
    // rise of the peak over the memory in use before it; then back.
    double smallNextMs = 0, largeNextMs = 0, smallNextRise = 0, largeNextRise = 0;
    auto next = [&](double& rise) {
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = StatusKb("VmRSS");
        const double ms = Ms([&] {
            wizard->GoToPage(2);
            wxYield();
        });
        rise = double(StatusKb("VmHWM") - before) * 1024;
        wizard->GoToPage(0);
        wxYield();
        return ms;
    };
    for (auto _ : state) {
        double r = 0;
        smallMs += open(small, r);
        smallRise = std::max(smallRise, r);
        smallNextMs += next(r);
        smallNextRise = std::max(smallNextRise, r);
        const double l = open(large, r);
        largeRise = std::max(largeRise, r);
        largeMs += l;
        largeNextMs += next(r);
        largeNextRise = std::max(largeNextRise, r);
        state.SetIterationTime(l / 1000);
    }
    SetSmallLargeCounters(state, smallMs, largeMs);
    state.counters["small_peak_rise_x"] = smallRise / double(kSmall);
    state.counters["large_peak_rise_x"] = largeRise / double(kLarge);
    state.counters["small_next_ms"] = smallNextMs / double(state.iterations());
    state.counters["large_next_ms"] = largeNextMs / double(state.iterations());
    state.counters["small_next_rise_x"] = smallNextRise / double(kSmall);
    state.counters["large_next_rise_x"] = largeNextRise / double(kLarge);
    wizard->Destroy();
    frame->Destroy();
    wxYield();
    std::remove(small.c_str());
    std::remove(large.c_str());
    DestroyLanguageTools();
}
BENCHMARK(BM_WizardOpenFile)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_scale"); }
