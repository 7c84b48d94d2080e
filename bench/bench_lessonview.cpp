// The lesson view at scale (run under a display, e.g. xvfb-run):
//
//   BM_LayoutAndPaint/L/E   an already loaded document of L lessons with E
//                           entries each: lay the rows out and paint the
//                           window once (the pane paints only the rows in view)
//   BM_OpenToPaintedWindow  a stored document of 10,000 entries in 10,000
//                           lessons: load it, make the view, lay it out and
//                           paint it
//   BM_SelectWholeFile/L    a shown view of L lessons with 5 entries each,
//                           nothing selected: the selection of the file
//                           button "Memora!" (every "... entire file"
//                           command), the titles kept in step
//   BM_ClickLevelTitle/L    the same view: a plain click on a level title,
//                           "3 neutral" and "4 good" by turns
//
// Target: the whole file under 100 ms and a level title under 20 ms of CPU
// at 3,000 lessons.
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <cstdio>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Selection.h"
#include "model/SelectionRules.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "platform/Services.h"

namespace {

std::unique_ptr<CDocumentData> MakeDocument(MemoryDocHost& host, int lessons, int perLesson) {
    auto doc = std::make_unique<CDocumentData>();
    doc->SetDocument(&host);
    int id = 0;
    for (int l = 0; l < lessons; ++l) {
        CLesson* lesson = doc->NewLesson();
        lesson->SetName("Lesson " + std::to_string(l + 1), false);
        for (int i = 0; i < perLesson; ++i) {
            CStack* s = lesson->GetStack(1 + (i * 7 + l) % 5);
            auto* e = new CEntry(s, 0, 0);
            e->SetAttr1("word " + std::to_string(++id));
            e->SetRefreshDate(i % 3 ? 1717200000 - int64_t(i % 90) * 86400 : 0);
            e->SetKnownCount(i % 7);
            e->SetUnknownCount(i % 4);
            s->InsertEntry(e, true);
        }
    }
    doc->Refresh(false, true);
    return doc;
}

// A shown frame with the document's view, painted once.
struct ViewWindow {
    wxFrame* frame;
    CLessonViewPanel* panel;
    explicit ViewWindow(CDocumentData* doc) {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(600, 900));
        panel = new CLessonViewPanel(frame, doc);
        frame->Show();
        panel->LayoutLessonRows();
    }
    // Lets the window take its size.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            wxYield();
            wxMilliSleep(2);
        }
    }
    ~ViewWindow() {
        panel->Unbind();
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    // Paints header and pane as their paint events do, on a bitmap of the
    // window's size.
    void Paint() {
        const wxSize size = panel->GetPane()->GetClientSize();
        wxBitmap bitmap(size.x, size.y + lvlayout::kPaneTop, 24);
        wxMemoryDC dc(bitmap);
        panel->GetHeader()->PaintHeader(dc);
        dc.SetDeviceOrigin(0, lvlayout::kPaneTop);
        panel->GetPane()->PaintRows(dc, wxRect(wxPoint(0, 0), size));
    }
    // Waits for the window's own first paint.
    void WaitForWindowPaint() {
        while (panel->GetPane()->GetLastPaintedRows().last == 0) {
            wxYield();
            wxMilliSleep(1);
        }
    }
};

void BM_LayoutAndPaint(benchmark::State& state) {
    MemoryDocHost host;
    auto doc = MakeDocument(host, int(state.range(0)), int(state.range(1)));
    ViewWindow view(doc.get());
    view.Settle();
    for (auto _ : state) {
        view.panel->LayoutLessonRows();
        view.Paint();
    }
    state.counters["rows_painted"] = view.panel->GetPane()->GetLastPaintedRows().last -
                                     view.panel->GetPane()->GetLastPaintedRows().first;
}
BENCHMARK(BM_LayoutAndPaint)->Args({100, 1000})->Args({1000, 100})->Args({10000, 10})->Unit(benchmark::kMillisecond);

void BM_OpenToPaintedWindow(benchmark::State& state) {
    const std::string path = "/tmp/memora-bench-lessonview-" + std::to_string(getpid()) + ".mrm";
    {
        MemoryDocHost host;
        auto doc = MakeDocument(host, 10000, 1);
        SaveDocument(*doc, path);
        doc->SetDocument(nullptr);
    }
    for (auto _ : state) {
        MemoryDocHost host;
        CDocumentData doc;
        doc.SetDocument(&host);
        if (!OpenDocument(doc, path, false)) state.SkipWithError("open failed");
        doc.Refresh(false, true);
        {
            ViewWindow view(&doc);
            view.WaitForWindowPaint();
        }
        doc.SetDocument(nullptr);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The view of a document of the given number of lessons, shown, nothing
// selected.
struct SelectionView {
    MemoryDocHost host;
    std::unique_ptr<CDocumentData> doc;
    std::unique_ptr<ViewWindow> view;
    explicit SelectionView(int lessons) : doc(MakeDocument(host, lessons, 5)) {
        view = std::make_unique<ViewWindow>(doc.get());
        view->Settle();
        CSelectable::DeselectAll();
    }
    ~SelectionView() {
        view.reset();
        CSelectable::DeselectAll();
        doc->SetDocument(nullptr);
    }
};

void BM_SelectWholeFile(benchmark::State& state) {
    const int lessons = int(state.range(0));
    SelectionView v(lessons);
    for (auto _ : state) {
        state.PauseTiming();
        CSelectable::DeselectAll();
        state.ResumeTiming();
        selrules::SelectWholeFile(*v.doc);
    }
    if (CountSelectedButtons(selkind::Stack) != 5 * lessons || CountSelectedButtons(selkind::Level) != 5 ||
        CountSelectedButtons(selkind::Lesson) != lessons)
        state.SkipWithError("not the whole file");
}
BENCHMARK(BM_SelectWholeFile)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ClickLevelTitle(benchmark::State& state) {
    const int lessons = int(state.range(0));
    SelectionView v(lessons);
    selrules::CLevelTitle* three = v.view->panel->GetHeader()->GetLevelTitle(3);
    selrules::CLevelTitle* four = v.view->panel->GetHeader()->GetLevelTitle(4);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        selrules::ClickLevelTitle(odd ? *three : *four);
    }
    selrules::CLevelTitle* last = odd ? three : four;
    if (CountSelectedButtons(selkind::Stack) != lessons || !last->IsSelected() || (odd ? four : three)->IsSelected())
        state.SkipWithError("not the column of the last title");
}
BENCHMARK(BM_ClickLevelTitle)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_lessonview"); }
