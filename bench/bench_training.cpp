// The training windows with large lists (run under a display, e.g.
// xvfb-run). A document of 150 entries in one stack, the window shown at its
// default size; one action, its list refill and layout included:
//
//   BM_MatchMore/N       Match with N rows: "more" shuffles the three columns
//   BM_LearnRestart/N    Learn with a local stack of N: "Start directly"
//                        fills all N slots again
//   BM_LearnDown/N       Learn, the local stack holding N - 1 items: the down
//                        button adds the Nth
//
// Target: one action on 100 rows costs less than 50 ms of CPU.
//
// The same stack of 150 entries trained in a document of E entries (E - 150
// of them in 999 other lessons), 100 rows, one action:
//
//   BM_LargeLearnMore/E     Learn: "more"
//   BM_LargeLearnVerdict/E  Learn: "known" (undone outside the timing)
//   BM_LargeTestVerdict/E   Test: "known" (undone outside the timing)
//                           ("full refreshes": per verdict, the document
//                           refreshes that went over every entry)
//   BM_LargeTestPutBack/E   Test: put back (undone outside the timing)
//   BM_LargeMatchMore/E     Match: "more"
//
// Target: at 100,000 entries within 20 % of the same action at 150 entries,
// and under 50 ms of CPU.
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "commands/CommandIds.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "platform/Services.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingPanes.h"
#include "input/gui/StrategyEdit.h"
#include "widgets/Ids.h"

namespace {

constexpr int kEntries = 150;

// The trained stack of kEntries in the first lesson; `others` more entries
// spread over 999 more lessons and their levels.
struct Document {
    MemoryDocHost host;
    CDocumentData doc;
    explicit Document(int others = 0) {
        doc.SetDocument(&host);
        CLesson* lesson = doc.NewLesson();
        lesson->SetName("Lesson 1", false);
        CStack* stack = lesson->GetStack(1);
        for (int i = 1; i <= kEntries; ++i) {
            auto* e = new CEntry(stack, 0, 0);
            e->SetAttr1("word " + std::to_string(i));
            e->SetAttr2("reading " + std::to_string(i));
            e->SetAttr3("meaning " + std::to_string(i));
            stack->InsertEntry(e, true);
        }
        constexpr int kOtherLessons = 999;
        for (int l = 0; others > 0 && l < kOtherLessons; ++l) {
            CLesson* other = doc.NewLesson();
            other->SetName("Lesson " + std::to_string(l + 2), false);
            const int n = others / kOtherLessons + (l < others % kOtherLessons ? 1 : 0);
            for (int i = 0; i < n; ++i) {
                CStack* s = other->GetStack(1 + (i + l) % 5);
                auto* e = new CEntry(s, 0, 0);
                e->SetAttr1("other " + std::to_string(i));
                e->SetAttr3("meaning");
                s->InsertEntry(e, true);
            }
        }
        doc.Refresh(false, true);
        CSelectable::DeselectAll();
        stack->GetButton().Select();
    }
    ~Document() {
        CSelectable::DeselectAll();
        doc.SetDocument(nullptr);
    }
};

void Settle() {
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(2);
    }
}

// A training window of the document, shown.
template <class Frame>
struct Window {
    ScopedProfile<> profile;
    Document document;
    Frame* frame;
    explicit Window(const std::function<void(CDocumentData&)>& options, int otherEntries = 0)
        : document(otherEntries) {
        CreateJapaneseLanguageTools();
        options(document.doc);
        frame = new Frame();
        frame->Show();
        frame->SetDocument(document.doc);
        Settle();
    }
    ~Window() {
        frame->Destroy();
        wxYield();
        DestroyLanguageTools();
    }
    void Command(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(frame);
        frame->ProcessWindowEvent(e);
    }
};

void BM_MatchMore(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CMatchFrame> w([rows](CDocumentData& d) { d.SetMatchListSize(rows); });
    if (int(w.frame->Column(0)->List()->GetItemCount()) != rows) state.SkipWithError("the columns are not full");
    for (auto _ : state) {
        w.frame->Buttons()->Press(CButtonsPane::More);
        w.frame->Update();
    }
}
BENCHMARK(BM_MatchMore)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void LearnOptions(CDocumentData& d, int slots) {
    d.SetLocalStackSize(slots);
    d.SetLocalStackAutoSize(1);
}

void BM_LearnRestart(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CLearnFrame> w([rows](CDocumentData& d) { LearnOptions(d, rows); });
    for (auto _ : state) {
        w.Command(trainingcmd::kStartDirectly);
        w.frame->Update();
    }
    if (int(w.frame->LocalStack()->List()->GetItemCount()) != rows) state.SkipWithError("the stack is not full");
}
BENCHMARK(BM_LearnRestart)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LearnDown(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CLearnFrame> w([rows](CDocumentData& d) { LearnOptions(d, rows); });
    for (auto _ : state) {
        state.PauseTiming();
        // A gradual start, grown to N - 1 items without the window, then
        // shown.
        w.Command(trainingcmd::kStartGradually);
        for (int i = 1; i < rows - 1; ++i) w.frame->Learn().OnDown();
        w.frame->Sync();
        w.frame->Update();
        state.ResumeTiming();
        w.frame->Buttons()->Press(CButtonsPane::Down);
        w.frame->Update();
    }
    if (int(w.frame->LocalStack()->List()->GetItemCount()) != rows) state.SkipWithError("the stack is not full");
}
BENCHMARK(BM_LearnDown)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// ---- actions with the paints that follow them
//
// A list that scrolls may go on painting after the action's handler and
// Update() are done (the toolkit's scroll bar fading in, say). These cases
// count that too: one action, then half a second of the event loop, the CPU
// time of both; "paints" is the number of list paints per action.
//
//   BM_MatchClickThenPaints/N   Match with N rows, columns 1 and 3 off: a
//                               click on a row of column 2 (the other two
//                               columns follow, scrolling)
//   BM_LearnDownThenPaints/N    Learn, N - 1 slots filled: the down button
//                               adds the Nth at the bottom of the list
//   BM_LearnMoreThenPaints/N    Learn with N slots: "more" picks a slot,
//                               mostly one out of view
//   BM_MatchMoreThenPaints/N    Match with N rows: "more"
//   BM_EventLoopAlone           the half second with no action before it
//
// Target: under 50 ms of CPU per action on 100 rows, paints included.

// Counts the paints of the lists while it lives.
class PaintCounter {
public:
    explicit PaintCounter(const std::vector<CColorListBox*>& lists) : lists_(lists) {
        for (CColorListBox* l : lists_) l->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, this);
    }
    ~PaintCounter() {
        for (CColorListBox* l : lists_) l->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, this);
    }
    long paints = 0;

private:
    void OnPaint(wxPaintEvent& e) {
        ++paints;
        e.Skip();
    }
    std::vector<CColorListBox*> lists_;
};

// Runs the event loop for half a second, as the user's program does after a
// key: it waits for events without using the processor (BM_EventLoopAlone
// is the cost of the wait itself).
void RunEventsAfterAction() {
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    end.StartOnce(500);
    loop.Run();
}

// Times action with the half second after it; the paints of lists counted.
void TimeWithPaints(benchmark::State& state, const std::vector<CColorListBox*>& lists,
                    const std::function<void()>& prepare, const std::function<void()>& action) {
    PaintCounter counter(lists);
    long paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare) prepare();
        RunEventsAfterAction();
        const long before = counter.paints;
        state.ResumeTiming();
        action();
        RunEventsAfterAction();
        state.PauseTiming();
        paints += counter.paints - before;
        state.ResumeTiming();
    }
    state.counters["paints"] = benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
}

void BM_EventLoopAlone(benchmark::State& state) {
    Window<CMatchFrame> w([](CDocumentData& d) { d.SetMatchListSize(100); });
    TimeWithPaints(state, {w.frame->Column(0)->List(), w.frame->Column(1)->List(), w.frame->Column(2)->List()},
                   nullptr, [] {});
}
BENCHMARK(BM_EventLoopAlone)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MatchClickThenPaints(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CMatchFrame> w([rows](CDocumentData& d) { d.SetMatchListSize(rows); });
    w.Command(trainingcmd::kConsider1);
    w.Command(trainingcmd::kConsider3);
    Settle();
    CColorListBox* list = w.frame->Column(1)->List();
    if (int(list->GetItemCount()) != rows || w.frame->Match().IsColumnOn(0) || w.frame->Match().IsColumnOn(2))
        state.SkipWithError("column 2 alone is not on, or not full");
    size_t step = 0;
    TimeWithPaints(state, {w.frame->Column(0)->List(), list, w.frame->Column(2)->List()}, nullptr, [&] {
        // A row of those in view, another each time.
        const size_t first = list->GetVisibleRowsBegin(), end = list->GetVisibleRowsEnd();
        const int row = int(first + (step++ * 7) % std::max<size_t>(1, end - first));
        list->SetSelection(row);
        wxCommandEvent click(wxEVT_LISTBOX, list->GetId());
        click.SetEventObject(list);
        click.SetInt(row);
        list->ProcessWindowEvent(click);
        w.frame->Update();
    });
}
BENCHMARK(BM_MatchClickThenPaints)->Arg(30)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LearnDownThenPaints(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CLearnFrame> w([rows](CDocumentData& d) { LearnOptions(d, rows); });
    TimeWithPaints(state, {w.frame->LocalStack()->List()},
                   [&] {
                       w.Command(trainingcmd::kStartGradually);
                       for (int i = 1; i < rows - 1; ++i) w.frame->Learn().OnDown();
                       w.frame->Sync();
                       w.frame->LocalStack()->List()->ScrollToRow(0);
                       w.frame->Update();
                   },
                   [&] {
                       w.frame->Buttons()->Press(CButtonsPane::Down);
                       w.frame->Update();
                   });
    if (int(w.frame->LocalStack()->List()->GetItemCount()) != rows) state.SkipWithError("the stack is not full");
}
BENCHMARK(BM_LearnDownThenPaints)->Arg(30)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LearnMoreThenPaints(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CLearnFrame> w([rows](CDocumentData& d) { LearnOptions(d, rows); });
    w.Command(trainingcmd::kStartDirectly);
    Settle();
    if (int(w.frame->LocalStack()->List()->GetItemCount()) != rows) state.SkipWithError("the stack is not full");
    TimeWithPaints(state, {w.frame->LocalStack()->List()}, nullptr, [&] {
        w.frame->Buttons()->Press(CButtonsPane::More);
        w.frame->Update();
    });
}
BENCHMARK(BM_LearnMoreThenPaints)->Arg(30)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MatchMoreThenPaints(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window<CMatchFrame> w([rows](CDocumentData& d) { d.SetMatchListSize(rows); });
    if (int(w.frame->Column(0)->List()->GetItemCount()) != rows) state.SkipWithError("the columns are not full");
    TimeWithPaints(state, {w.frame->Column(0)->List(), w.frame->Column(1)->List(), w.frame->Column(2)->List()},
                   nullptr, [&] {
                       w.frame->Buttons()->Press(CButtonsPane::More);
                       w.frame->Update();
                   });
}
BENCHMARK(BM_MatchMoreThenPaints)->Arg(30)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- one action in a large document

int OtherEntries(const benchmark::State& state) { return int(state.range(0)) - kEntries; }

void BM_LargeLearnMore(benchmark::State& state) {
    Window<CLearnFrame> w([](CDocumentData& d) { LearnOptions(d, 100); }, OtherEntries(state));
    w.Command(trainingcmd::kStartDirectly);
    w.frame->Update();
    for (auto _ : state) {
        w.frame->Buttons()->Press(CButtonsPane::More);
        w.frame->Update();
    }
    if (int(w.frame->LocalStack()->List()->GetItemCount()) != 100) state.SkipWithError("the stack is not full");
}

// Counts the document's full refreshes during the timed verdicts.
class FullRefreshCounter {
public:
    explicit FullRefreshCounter(const CDocumentData& doc) : doc_(doc) {}
    void Start() { before_ = doc_.GetFullRefreshCount(); }
    void Stop() { total_ += doc_.GetFullRefreshCount() - before_; }
    void Report(benchmark::State& state) const {
        state.counters["full refreshes"] = benchmark::Counter(double(total_), benchmark::Counter::kAvgIterations);
    }

private:
    const CDocumentData& doc_;
    unsigned long before_ = 0, total_ = 0;
};

// Times the "known" verdict (or another button) on the shown entry, each
// undone untimed, and reports the full refreshes the presses made.
template <class Frame, class Undo>
void TimeVerdicts(benchmark::State& state, Window<Frame>& w, Undo undo, int button = CButtonsPane::PutRight) {
    FullRefreshCounter full(w.document.doc);
    for (auto _ : state) {
        full.Start();
        w.frame->Buttons()->Press(button);
        w.frame->Update();
        full.Stop();
        state.PauseTiming();
        undo();
        w.frame->Sync();
        w.frame->Update();
        state.ResumeTiming();
    }
    full.Report(state);
}

void BM_LargeLearnVerdict(benchmark::State& state) {
    Window<CLearnFrame> w([](CDocumentData& d) { LearnOptions(d, 100); }, OtherEntries(state));
    w.Command(trainingcmd::kStartDirectly);
    w.frame->Update();
    TimeVerdicts(state, w, [&] { w.frame->Learn().OnUndo(); });
    if (int(w.frame->LocalStack()->List()->GetItemCount()) != 100) state.SkipWithError("the stack is not full");
}

void BM_LargeTestVerdict(benchmark::State& state) {
    Window<CTestFrame> w([](CDocumentData&) {}, OtherEntries(state));
    TimeVerdicts(state, w, [&] { w.frame->Test().OnUndo(); });
    if (!w.frame->Test().GetCurrentCard()) state.SkipWithError("no card");
}

void BM_LargeTestPutBack(benchmark::State& state) {
    // Each put back is undone untimed: the test keeps its cards however
    // many iterations run.
    Window<CTestFrame> w([](CDocumentData&) {}, OtherEntries(state));
    TimeVerdicts(state, w, [&] { w.frame->Test().OnUndo(); }, CButtonsPane::PutBack);
    if (!w.frame->Test().GetCurrentCard()) state.SkipWithError("no card");
}

void BM_LargeMatchMore(benchmark::State& state) {
    Window<CMatchFrame> w([](CDocumentData& d) { d.SetMatchListSize(100); }, OtherEntries(state));
    if (int(w.frame->Column(0)->List()->GetItemCount()) != 100) state.SkipWithError("the columns are not full");
    for (auto _ : state) {
        w.frame->Buttons()->Press(CButtonsPane::More);
        w.frame->Update();
    }
}

#define LARGE_CASE(name) BENCHMARK(name)->Arg(kEntries)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()
LARGE_CASE(BM_LargeLearnMore);
LARGE_CASE(BM_LargeLearnVerdict);
LARGE_CASE(BM_LargeTestVerdict);
LARGE_CASE(BM_LargeTestPutBack);
LARGE_CASE(BM_LargeMatchMore);
#undef LARGE_CASE

// ---- the attribute panes' font fitting
//
//   BM_LearnFitFonts/C   Learn's attribute panes (500 x 600, DejaVu Sans,
//                        text size mode 0 "fit whole text") showing an entry
//                        whose attribute 1 holds C characters in lines of 100:
//                        the panes shown again, as after each key, which fits
//                        the fonts anew ("x_small": the CPU time over that of
//                        200 characters)
//
// Target: 200,000 characters within 0.2 s.

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_LearnFitFonts(benchmark::State& state) {
    static double small = 0;
    const size_t chars = size_t(state.range(0));
    std::string text;
    for (int line = 0; text.size() < chars; ++line) {
        std::string words = "line " + std::to_string(line);
        while (words.size() < 99) words += " word";
        text += words.substr(0, 99) + "\n";
    }
    text.resize(chars);
    ScopedProfile<> profile;
    CreateJapaneseLanguageTools();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fit", wxDefaultPosition, wxSize(500, 600));
    auto* pane = new CAttributesPane(frame);
    FontSpec fonts[4];
    for (FontSpec& f : fonts) f.face = "DejaVu Sans";
    pane->SetFonts(fonts);
    frame->Show();
    pane->SetSize(frame->GetClientSize());
    CAttributePanes panes;
    for (int i = 0; i < 4; ++i) panes.SetTextSizeMode(i, textsize::kFitWhole);
    panes.SetText(0, text);
    panes.SetText(1, "reading");
    panes.SetText(2, "meaning");
    pane->ShowPanes(panes);
    Settle();
    double cpu = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        pane->ShowPanes(panes);
        cpu += ProcessCpuSeconds() - start;
    }
    cpu /= double(std::max<int64_t>(1, state.iterations()));
    state.counters["font_px"] = pane->Edit(0)->GetFont().GetPixelSize().y;
    if (chars <= 200) small = cpu;
    else if (small > 0) state.counters["x_small"] = cpu / small;
    frame->Destroy();
    wxYield();
    DestroyLanguageTools();
}
BENCHMARK(BM_LearnFitFonts)->Arg(200)->Arg(200000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- long entries in one paragraph
//
//   BM_PaneSameTexts/C/K   Learn's attribute panes showing an entry whose
//                          attribute 1 holds C characters in one paragraph,
//                          in the field kind K (0: the toolkit's field, a
//                          Western font; 1: the field the program draws, a
//                          Japanese font), given their fonts and texts again
//                          as each key that leaves them unchanged does
//                          ("relayouts": fonts and texts that reached a field)
//   BM_PaneNewText/C/K     the same, each time with another text of C
//                          characters
//   BM_MatchClickLong/C/L  Match, 30 rows, every attribute 1 holding C
//                          characters (in L lines): a click on a row of
//                          column 1, painted
//
// Target: keys that leave the panes unchanged within 0.2 s with no relayout;
// a new text one relayout; each click in Match within 0.1 s at 200,000
// characters.

struct LongPane {
    ScopedProfile<> profile;
    wxFrame* frame;
    CAttributesPane* pane;
    CAttributePanes panes;
    FontSpec fonts[4];
    LongPane(const std::string& text, bool drawn) {
        CreateJapaneseLanguageTools();
        frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(500, 600));
        pane = new CAttributesPane(frame);
        for (FontSpec& f : fonts) {
            f.face = "DejaVu Sans";
            if (drawn) f.charset = 128;
        }
        pane->SetFonts(fonts);
        frame->Show();
        pane->SetSize(frame->GetClientSize());
        for (int i = 0; i < 4; ++i) panes.SetTextSizeMode(i, textsize::kFitWhole);
        panes.SetText(0, text);
        panes.SetText(1, "reading");
        panes.SetText(2, "meaning");
        pane->ShowPanes(panes);
        Settle();
    }
    ~LongPane() {
        frame->Destroy();
        wxYield();
        DestroyLanguageTools();
    }
    unsigned long Relayouts() const {
        unsigned long n = 0;
        for (int i = 0; i < 4; ++i) n += pane->Edit(i)->GetRelayoutCount();
        return n;
    }
    // As Learn's and Test's Sync after a key.
    void Sync() {
        pane->SetFonts(fonts);
        pane->ShowPanes(panes);
        frame->Update();
    }
};

std::string Paragraph(size_t chars, char first = 'w') {
    std::string text(1, first);
    while (text.size() < chars) text += "ord mmm iii w";
    text.resize(chars);
    return text;
}

void BM_PaneSameTexts(benchmark::State& state) {
    LongPane p(Paragraph(size_t(state.range(0))), state.range(1) != 0);
    const unsigned long before = p.Relayouts();
    for (auto _ : state) p.Sync();
    state.counters["relayouts"] =
        benchmark::Counter(double(p.Relayouts() - before), benchmark::Counter::kAvgIterations);
    state.counters["drawn"] = p.pane->Edit(0)->GetNativeControl() ? 0 : 1;
}
BENCHMARK(BM_PaneSameTexts)
    ->Args({2000, 0})
    ->Args({200000, 0})
    ->Args({2000, 1})
    ->Args({200000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_PaneNewText(benchmark::State& state) {
    const std::string a = Paragraph(size_t(state.range(0)), 'w'), b = Paragraph(size_t(state.range(0)), 'x');
    LongPane p(a, state.range(1) != 0);
    const unsigned long before = p.Relayouts();
    bool second = true;
    for (auto _ : state) {
        p.panes.SetText(0, second ? b : a);
        second = !second;
        p.Sync();
    }
    state.counters["relayouts"] =
        benchmark::Counter(double(p.Relayouts() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaneNewText)
    ->Args({2000, 0})
    ->Args({200000, 0})
    ->Args({2000, 1})
    ->Args({200000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_MatchClickLong(benchmark::State& state) {
    const size_t chars = size_t(state.range(0));
    const int lines = int(state.range(1));
    std::string text = Paragraph(chars);
    if (lines > 1)
        for (size_t i = chars / size_t(lines); i < text.size(); i += chars / size_t(lines)) text[i] = '\n';
    Window<CMatchFrame> w(
        [&text](CDocumentData& d) {
            d.SetMatchListSize(30);
            for (CEntry* e : d.GetLessons().front()->GetStack(1)->GetEntries()) e->SetAttr1(text);
        });
    w.Command(trainingcmd::kConsider2);
    w.Command(trainingcmd::kConsider3);
    Settle();
    CColorListBox* list = w.frame->Column(0)->List();
    size_t step = 0;
    for (auto _ : state) {
        const size_t first = list->GetVisibleRowsBegin(), end = list->GetVisibleRowsEnd();
        const int row = int(first + (step++ * 7) % std::max<size_t>(1, end - first));
        list->SetSelection(row);
        wxCommandEvent click(wxEVT_LISTBOX, list->GetId());
        click.SetEventObject(list);
        click.SetInt(row);
        list->ProcessWindowEvent(click);
        w.frame->Update();
    }
    state.counters["rows"] = double(list->GetItemCount());
}
BENCHMARK(BM_MatchClickLong)
    ->Args({2000, 1})
    ->Args({200000, 1})
    ->Args({200000, 2000})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_training"); }
