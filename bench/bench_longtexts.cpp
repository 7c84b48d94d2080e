// Windows that show a part of a very long attribute text (run under a
// display, e.g. xvfb-run): what they measure and convert is what they show,
// so their time does not grow with the text.
//
//   BM_TipLongEntry/C/P     the Entry Details tip shown for an entry whose
//                           attribute 1 holds C characters in one line, its
//                           slot with the painter of code page P (0: the
//                           plain label), until it is painted
//
// Target: the tip within 0.2 s at 1,000,000 characters. (The grid's keys
// with a long attribute still want a bench of their own: the Edit dialog
// needs the program's services around it.)
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <array>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "lang/gui/TextRenderer.h"
#include "widgets/SmallControls.h"

namespace {

void Settle() {
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(2);
    }
}

// Words of several widths in one line of `chars` characters.
std::string LongLine(size_t chars) {
    std::string text;
    while (text.size() < chars) text += "word mmm iii ";
    text.resize(chars);
    return text;
}

void BM_TipLongEntry(benchmark::State& state) {
    const std::string text = LongLine(size_t(state.range(0)));
    const int codePage = int(state.range(1));
    ScopedProfile<> profile;
    CreateJapaneseLanguageTools();
    auto* parent = new wxFrame(nullptr, wxID_ANY, "tip", wxDefaultPosition, wxSize(300, 200));
    parent->Show();
    auto* tip = new CHoverTipDlg(parent);
    const wxFont font(wxFontInfo(12).FaceName("DejaVu Sans"));
    for (int i = 0; i < 4; ++i) tip->SetAttributeFont(i, font, codePage, false);
    Settle();
    for (auto _ : state) {
        tip->ShowTexts({text, "reading", "meaning", ""}, wxPoint(10, 10), 2000);
        tip->Update();
        state.PauseTiming();
        tip->Hide();
        Settle();
        state.ResumeTiming();
    }
    state.counters["height"] = tip->GetSlot(0)->GetSize().y;
    tip->Destroy();
    parent->Destroy();
    wxYield();
    DestroyLanguageTools();
}
BENCHMARK(BM_TipLongEntry)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 932})
    ->Args({1000000, 932})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_longtexts"); }
