// The layout of printed entries (run under a display, e.g. xvfb-run): the
// work of the printout's preparation, when every page is laid out against the
// printer's own text metrics (an A4 PDF surface through cairo, as a print to
// a file gets it; DejaVu Sans in all four columns; the settings in a file, as
// the program keeps them), before any page is drawn.
//
//   BM_ListLayout/N      N short entries as a list (three columns each)
//   BM_ListLayoutLong    five entries whose attributes 1 and 3 hold 200,000
//                        characters each, as a list
//   BM_CardLayout/N      N short entries as flashcards
//   BM_CardLayoutLong    the five long entries as flashcards (each section's
//                        font shrinks through up to 17 heights)
//   BM_ListLayoutJapanese/N, BM_CardLayoutJapanese/N  the short entries in
//                        the fonts of Japanese attributes, whose code page is
//                        a setting
//
// Each reports its pages and, for the large cases, "x_small": its CPU time
// over that of the small case (1,000 entries; for the long entries, five
// short ones).
//
//   BM_PrintJob/M/N      the whole job of N short entries as a list (M 0) or
//                        as flashcards (M 1) into a PDF file, the time inside
//                        cairo's page output reported apart; the PDF is
//                        kept (/tmp/memora-bench-job-PID.pdf) when
//                        MEMORA_BENCH_KEEP_PDF is set
//   BM_PrintJobGtk/M/N   the same job on the program's own road without a
//                        dialog: wxPrinter runs the toolkit's print
//                        operation, whose pages go through the toolkit's
//                        printer device context, drawn from its own main
//                        loop, into the operation's PDF export
//                        (/tmp/memora-bench-gtk-PID.pdf, kept when
//                        MEMORA_BENCH_KEEP_PDF is set; GTK 3 prints to its
//                        "Print to File" printer only from its dialog). The
//                        toolkit's own calls of cairo_show_page and
//                        cairo_surface_finish are timed by this program's
//                        definitions of them, which call cairo's; the pages
//                        shown are checked against those printed, and the
//                        file's pages against pdfinfo's count
//
// Target: 100,000 entries at most 120 times 1,000 and at most 2 s of CPU;
// the five long entries at most 1 s; the job of a 100,000-entry list at most
// 10 s.
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/cmndata.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/print.h>
#ifdef __WXGTK__
#include <wx/gtk/print.h>
#endif

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "model/Entry.h"
#include "model/EntryPrinting.h"
#include "platform/ProfileFile.h"
#include "platform/Services.h"
#include "platform/gui/WxPrint.h"

// cairo's page output, timed wherever it is called from: this program exports
// its own cairo_show_page and cairo_surface_finish, which the toolkit's
// print operation calls in place of cairo's (it shows each page and finishes
// the PDF surface itself); each calls cairo's own.
namespace pageoutput {
double seconds = 0;      // inside both
double finishSeconds = 0;
double finishedAt = 0;   // when the last cairo_surface_finish returned
long pagesShown = 0;
long finishes = 0;
void Reset() {
    seconds = finishSeconds = finishedAt = 0;
    pagesShown = finishes = 0;
}
double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
template <class F>
F Real(const char* name) {
    void* f = ::dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "bench_printing: no %s after this program's own\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}
}  // namespace pageoutput

extern "C" void cairo_show_page(cairo_t* cr) {
    static const auto real = pageoutput::Real<void (*)(cairo_t*)>("cairo_show_page");
    const double before = pageoutput::Now();
    real(cr);
    pageoutput::seconds += pageoutput::Now() - before;
    ++pageoutput::pagesShown;
}

extern "C" void cairo_surface_finish(cairo_surface_t* surface) {
    static const auto real = pageoutput::Real<void (*)(cairo_surface_t*)>("cairo_surface_finish");
    const double before = pageoutput::Now();
    real(surface);
    const double after = pageoutput::Now();
    pageoutput::seconds += after - before;
    pageoutput::finishSeconds += after - before;
    pageoutput::finishedAt = after;
    ++pageoutput::finishes;
}

#ifdef __WXGTK__
// Where wxPrinter's run of the toolkit's print operation without a dialog
// goes ("" for the toolkit's own choice). Without a dialog GTK 3 prints only
// to a printer it finds among its backends' real printers, and it passes
// over "Print to File" (a virtual printer); so while this names a file, the
// run without a dialog becomes the toolkit's own export to a PDF file, which
// draws the pages of the same print operation, through the same printer
// device context, from the same main loop.
namespace gtkexport {
std::string path;
}

extern "C" int gtk_print_operation_run(GtkPrintOperation* op, int action, void* parent, void** error) {
    using Run = int (*)(GtkPrintOperation*, int, void*, void**);
    using SetExport = void (*)(GtkPrintOperation*, const char*);
    static const auto real = pageoutput::Real<Run>("gtk_print_operation_run");
    static const auto setExport =
        reinterpret_cast<SetExport>(::dlsym(RTLD_DEFAULT, "gtk_print_operation_set_export_filename"));
    constexpr int kActionPrint = 1, kActionExport = 3;
    if (action == kActionPrint && !gtkexport::path.empty() && setExport) {
        setExport(op, gtkexport::path.c_str());
        action = kActionExport;
    }
    return real(op, action, parent, error);
}
#endif

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// An A4 printer (72 units to the inch) that only prepares the printout: the
// layout of every page, as wxPrinter has it done once the dialog is answered.
class LayoutOnlyPrinter : public IPrintBackend {
public:
    Outcome Print(const std::string& jobName, const std::function<PrintStatus(IPrintJob&)>& body) override {
        cairo_surface_t* surface = cairo_pdf_surface_create(nullptr, 595.276, 841.89);
        cairo_t* cr = cairo_create(surface);
        PrintStatus status;
        {
            wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
            wxGCDC dc(gc);
            WxJobPrintout printout(jobName, body);
            printout.SetDC(&dc);
            printout.SetPPIPrinter(72, 72);
            printout.SetPPIScreen(96, 96);
            printout.SetPageSizePixels(595, 842);
            printout.SetPageSizeMM(210, 297);
            const double start = CpuSeconds();
            printout.OnPreparePrinting();
            cpu = CpuSeconds() - start;
            status = printout.Status();
            pages = printout.PageCount();
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return {status, 0};
    }
    void PrinterSetup() override {}
    double cpu = 0;
    size_t pages = 0;
};

struct Entries {
    std::vector<std::unique_ptr<CEntry>> owned;
    std::vector<CEntry*> list;
    void Add(const std::string& a1, const std::string& a2, const std::string& a3) {
        owned.push_back(std::make_unique<CEntry>(nullptr, 0, 0));
        owned.back()->SetAttr1(a1);
        owned.back()->SetAttr2(a2);
        owned.back()->SetAttr3(a3);
        list.push_back(owned.back().get());
    }
};

Entries ShortEntries(int n) {
    Entries e;
    for (int i = 0; i < n; ++i)
        e.Add("word " + std::to_string(i), "reading " + std::to_string(i), "meaning of word " + std::to_string(i));
    return e;
}

// Words of many lengths, 200,000 characters.
std::string LongText(int seed) {
    std::string text;
    for (int i = 0; text.size() < 200000; ++i)
        text += std::string(size_t(1 + (i * 7 + seed) % 11), char('a' + (i + seed) % 26)) + " ";
    text.resize(200000);
    return text;
}

Entries LongEntries(bool longTexts) {
    Entries e;
    for (int i = 0; i < 5; ++i)
        if (longTexts) e.Add(LongText(i), "reading", LongText(i + 5));
        else e.Add("word " + std::to_string(i), "reading", "meaning of word " + std::to_string(i));
    return e;
}

// The CPU time of each small case, by name: the large cases' ratio.
std::map<std::string, double>& SmallCases() {
    static std::map<std::string, double> times;
    return times;
}

void TimeLayout(benchmark::State& state, const Entries& entries, int mode, const std::string& small,
                bool isSmall, int charset = 0) {
    // The settings in a file, as the program keeps them (each read looks at
    // the file).
    const std::string settings = "/tmp/memora-bench-print-" + std::to_string(::getpid()) + ".conf";
    std::ofstream(settings) << "[Options]\nAnsiCodePage=1252\n";
    ScopedProfile<FileProfile> profile(settings);
    CreateJapaneseLanguageTools();
    PrintFonts fonts;
    for (FontSpec& f : fonts) {
        f.face = "DejaVu Sans";
        f.heightTenths = 100;
        f.charset = charset;
    }
    LayoutOnlyPrinter printer;
    double cpu = 0;
    for (auto _ : state) {
        if (PrintEntries(printer, entries.list, mode, fonts, "Complete stack listing", "Lesson 1, Level 1") != 1) {
            state.SkipWithError("the print failed");
            break;
        }
        cpu += printer.cpu;
    }
    DestroyLanguageTools();
    std::remove(settings.c_str());
    cpu /= double(std::max<int64_t>(1, state.iterations()));
    state.counters["pages"] = double(printer.pages);
    state.counters["layout_cpu_ms"] = cpu * 1000;
    if (isSmall) {
        SmallCases()[small] = cpu;
    } else if (SmallCases().count(small)) {
        state.counters["x_small"] = cpu / std::max(1e-9, SmallCases()[small]);
    }
}

void BM_ListLayout(benchmark::State& state) {
    const Entries entries = ShortEntries(int(state.range(0)));
    TimeLayout(state, entries, printmode::kList, "list", state.range(0) <= 1000);
}
BENCHMARK(BM_ListLayout)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListLayoutShortFive(benchmark::State& state) {
    const Entries entries = LongEntries(false);
    TimeLayout(state, entries, printmode::kList, "list five", true);
}
BENCHMARK(BM_ListLayoutShortFive)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ListLayoutLong(benchmark::State& state) {
    const Entries entries = LongEntries(true);
    TimeLayout(state, entries, printmode::kList, "list five", false);
}
BENCHMARK(BM_ListLayoutLong)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CardLayout(benchmark::State& state) {
    const Entries entries = ShortEntries(int(state.range(0)));
    TimeLayout(state, entries, printmode::kFlashcards, "cards", state.range(0) <= 1000);
}
BENCHMARK(BM_CardLayout)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CardLayoutShortFive(benchmark::State& state) {
    const Entries entries = LongEntries(false);
    TimeLayout(state, entries, printmode::kFlashcards, "cards five", true);
}
BENCHMARK(BM_CardLayoutShortFive)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CardLayoutLong(benchmark::State& state) {
    const Entries entries = LongEntries(true);
    TimeLayout(state, entries, printmode::kFlashcards, "cards five", false);
}
BENCHMARK(BM_CardLayoutLong)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListLayoutJapanese(benchmark::State& state) {
    const Entries entries = ShortEntries(int(state.range(0)));
    TimeLayout(state, entries, printmode::kList, "list, Japanese", state.range(0) <= 1000, 128);
}
BENCHMARK(BM_ListLayoutJapanese)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CardLayoutJapanese(benchmark::State& state) {
    const Entries entries = ShortEntries(int(state.range(0)));
    TimeLayout(state, entries, printmode::kFlashcards, "cards, Japanese", state.range(0) <= 1000, 128);
}
BENCHMARK(BM_CardLayoutJapanese)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the whole job into a PDF file

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// An A4 printer whose pages go into a PDF file through a cairo PDF surface
// under a wxGCDC (the road of the printing tests; the program's own road,
// the toolkit's printer device context, is GtkJobPrinter's below): the
// printout is driven as wxPrinter drives it, from OnPreparePrinting to
// cairo_surface_finish. The time inside cairo's page output (cairo_show_page
// after each page, and cairo_surface_finish) is kept apart from the rest
// (the layout, the replay and the toolkit's text drawing).
class PdfJobPrinter : public IPrintBackend {
public:
    Outcome Print(const std::string& jobName, const std::function<PrintStatus(IPrintJob&)>& body) override {
        const std::string path = "/tmp/memora-bench-job-" + std::to_string(::getpid()) + ".pdf";
        const double start = WallSeconds();
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595.276, 841.89);
        cairo_t* cr = cairo_create(surface);
        PrintStatus status;
        inside = 0;
        {
            wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
            wxGCDC dc(gc);
            WxJobPrintout printout(jobName, body);
            printout.SetDC(&dc);
            printout.SetPPIPrinter(72, 72);
            printout.SetPPIScreen(96, 96);
            printout.SetPageSizePixels(595, 842);
            printout.SetPageSizeMM(210, 297);
            printout.OnPreparePrinting();
            status = printout.Status();
            pages = printout.PageCount();
            if (status == PrintStatus::Printed) {
                int minPage, maxPage, from, to;
                printout.GetPageInfo(&minPage, &maxPage, &from, &to);
                printout.OnBeginPrinting();
                printout.OnBeginDocument(from, to);
                for (int p = from; p <= to && printout.HasPage(p); ++p) {
                    printout.OnPrintPage(p);
                    const double before = WallSeconds();
                    cairo_show_page(cr);
                    inside += WallSeconds() - before;
                }
                printout.OnEndDocument();
                printout.OnEndPrinting();
            }
        }
        cairo_destroy(cr);
        const double before = WallSeconds();
        cairo_surface_finish(surface);
        inside += WallSeconds() - before;
        cairo_surface_destroy(surface);
        total = WallSeconds() - start;
        struct stat st {};
        bytes = ::stat(path.c_str(), &st) == 0 ? double(st.st_size) : 0;
        if (!std::getenv("MEMORA_BENCH_KEEP_PDF")) std::remove(path.c_str());
        return {status, 0};
    }
    void PrinterSetup() override {}
    double total = 0, inside = 0, bytes = 0;
    size_t pages = 0;
};

// What a print job of the benches runs with: the settings in a file, as the
// program keeps them, the Japanese language tools and DejaVu Sans throughout.
struct JobSettings {
    const std::string path = "/tmp/memora-bench-print-" + std::to_string(::getpid()) + ".conf";
    const bool written = static_cast<bool>(std::ofstream(path) << "[Options]\nAnsiCodePage=1252\n");
    ScopedProfile<FileProfile> profile{path};
    PrintFonts fonts;
    JobSettings() {
        CreateJapaneseLanguageTools();
        for (FontSpec& f : fonts) {
            f.face = "DejaVu Sans";
            f.heightTenths = 100;
        }
    }
    ~JobSettings() {
        DestroyLanguageTools();
        std::remove(path.c_str());
    }
    JobSettings(const JobSettings&) = delete;
    JobSettings& operator=(const JobSettings&) = delete;
};

// BM_PrintJob/mode/N: N short entries (10,000 and 100,000) as a list (0) or
// as flashcards (1) into a PDF file: the whole job's wall time, the time
// inside cairo's page output and outside it, and the file's size.
void BM_PrintJob(benchmark::State& state) {
    const Entries entries = ShortEntries(int(state.range(1)));
    const int mode = state.range(0) == 0 ? printmode::kList : printmode::kFlashcards;
    const JobSettings job;
    const PrintFonts& fonts = job.fonts;
    PdfJobPrinter printer;
    double total = 0, inside = 0;
    for (auto _ : state) {
        if (PrintEntries(printer, entries.list, mode, fonts, "Complete stack listing", "Lesson 1, Level 1") != 1) {
            state.SkipWithError("the print failed");
            break;
        }
        total += printer.total;
        inside += printer.inside;
        state.SetIterationTime(printer.total);
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["pages"] = double(printer.pages);
    state.counters["job_s"] = total / n;
    state.counters["in_show_page_s"] = inside / n;
    state.counters["outside_s"] = (total - inside) / n;
    state.counters["pdf_MB"] = printer.bytes / 1e6;
}
BENCHMARK(BM_PrintJob)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 10000})
    ->Args({1, 100000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#ifdef __WXGTK__
// The printout of the program, noting when wxPrinter begins to prepare it
// (after the toolkit has found its printer).
class StampedPrintout : public WxJobPrintout {
public:
    using WxJobPrintout::WxJobPrintout;
    void OnPreparePrinting() override {
        preparedAt = WallSeconds();
        WxJobPrintout::OnPreparePrinting();
    }
    double preparedAt = 0;
};

// The pages in a PDF file as pdfinfo counts them (-1 without pdfinfo).
long PdfPages(const std::string& path) {
    FILE* p = ::popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    long pages = -1;
    char line[512];
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "Pages: %ld", &pages) == 1) break;
    while (std::fgets(line, sizeof line, p)) {
    }
    ::pclose(p);
    return pages;
}

// An A4 printer on the program's own road without its dialog: wxPrinter runs
// the toolkit's print operation, whose pages are drawn through the toolkit's
// printer device context from the toolkit's own main loop; the toolkit shows
// each page and finishes the PDF surface itself. GTK 3 does not print to its
// "Print to File" printer without a dialog (it looks only for real printers),
// so the run becomes the toolkit's own export of the operation into a PDF
// file (gtkexport above): the same pages, device context and loop; the file
// is written by the operation's own PDF surface instead of the file printer's
// spool. Timed from wxPrinter::Print to its return, the toolkit's
// cairo_show_page and cairo_surface_finish apart.
class GtkJobPrinter : public IPrintBackend {
public:
    Outcome Print(const std::string& jobName, const std::function<PrintStatus(IPrintJob&)>& body) override {
        path = "/tmp/memora-bench-gtk-" + std::to_string(::getpid()) + ".pdf";
        std::remove(path.c_str());
        wxPrintData data;
        data.SetPaperId(wxPAPER_A4);
        data.SetOrientation(wxPORTRAIT);
        wxPrintDialogData dialogData(data);
        wxPrinter printer(&dialogData);
        StampedPrintout printout(jobName, body);
        pageoutput::Reset();
        gtkexport::path = path;
        const double start = WallSeconds();
        const bool printed = printer.Print(nullptr, &printout, false);
        const double end = WallSeconds();
        gtkexport::path.clear();
        total = end - start;
        beforePrepare = printout.preparedAt > 0 ? printout.preparedAt - start : 0;
        afterFinish = pageoutput::finishedAt > 0 ? end - pageoutput::finishedAt : 0;
        inside = pageoutput::seconds;
        inFinish = pageoutput::finishSeconds;
        shown = pageoutput::pagesShown;
        finishes = pageoutput::finishes;
        pages = printout.PageCount();
        struct stat st {};
        bytes = ::stat(path.c_str(), &st) == 0 ? double(st.st_size) : 0;
        pdfPages = PdfPages(path);
        if (!std::getenv("MEMORA_BENCH_KEEP_PDF")) std::remove(path.c_str());
        if (!printed) {
            error = "wxPrinter::Print failed (error " + std::to_string(int(wxPrinter::GetLastError())) + ")";
            return Result(printout.Status() == PrintStatus::Printed ? PrintStatus::StartDocFailed : printout.Status());
        }
        return Result(printout.Status());
    }
    static Outcome Result(PrintStatus status) {
        Outcome out;
        out.status = status;
        return out;
    }
    void PrinterSetup() override {}
    std::string path, error;
    double total = 0, inside = 0, inFinish = 0, beforePrepare = 0, afterFinish = 0, bytes = 0;
    long shown = 0, finishes = 0, pdfPages = -1;
    size_t pages = 0;
};

// BM_PrintJobGtk/mode/N: BM_PrintJob's job through wxPrinter and the
// toolkit's printer device context into the toolkit's PDF export. The
// pages the toolkit showed must be the pages printed, and the file must hold
// them all.
void BM_PrintJobGtk(benchmark::State& state) {
    const Entries entries = ShortEntries(int(state.range(1)));
    const int mode = state.range(0) == 0 ? printmode::kList : printmode::kFlashcards;
    const JobSettings job;
    const PrintFonts& fonts = job.fonts;
    GtkJobPrinter printer;
    double total = 0, inside = 0, inFinish = 0, beforePrepare = 0, afterFinish = 0;
    for (auto _ : state) {
        if (PrintEntries(printer, entries.list, mode, fonts, "Complete stack listing", "Lesson 1, Level 1") != 1) {
            state.SkipWithError(("the print failed: " + printer.error).c_str());
            break;
        }
        if (printer.shown != long(printer.pages) || printer.finishes < 1) {
            state.SkipWithError(("the toolkit showed " + std::to_string(printer.shown) + " pages of " +
                                 std::to_string(printer.pages) + " and finished " + std::to_string(printer.finishes) +
                                 " surfaces outside this program's timing")
                                    .c_str());
            break;
        }
        if (printer.pdfPages >= 0 && printer.pdfPages != long(printer.pages)) {
            state.SkipWithError(("the PDF holds " + std::to_string(printer.pdfPages) + " pages of " +
                                 std::to_string(printer.pages))
                                    .c_str());
            break;
        }
        total += printer.total;
        inside += printer.inside;
        inFinish += printer.inFinish;
        beforePrepare += printer.beforePrepare;
        afterFinish += printer.afterFinish;
        state.SetIterationTime(printer.total);
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["pages"] = double(printer.pages);
    state.counters["shown"] = double(printer.shown);
    state.counters["pdf_pages"] = double(printer.pdfPages);
    state.counters["job_s"] = total / n;
    state.counters["in_show_page_s"] = inside / n;
    state.counters["in_finish_s"] = inFinish / n;
    state.counters["outside_s"] = (total - inside) / n;
    state.counters["to_prepare_s"] = beforePrepare / n;
    state.counters["after_finish_s"] = afterFinish / n;
    state.counters["pdf_MB"] = printer.bytes / 1e6;
}
BENCHMARK(BM_PrintJobGtk)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 10000})
    ->Args({1, 100000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_printing"); }
