// Windows that show a part of a very long attribute text (run under a
// display, e.g. xvfb-run): what they measure and convert is what they show,
// so their time does not grow with the text.
//
//   BM_TipLongEntry/C/P     the Entry Details tip shown for an entry whose
//                           attribute 1 holds C characters in one line, its
//                           slot with the painter of code page P (0: the
//                           plain label), until it is painted
//   BM_GridKeyLongText/C    the Edit dialog's grid on a stack of 20 entries,
//                           the second holding C characters in one line in
//                           attributes 1 and 2: one arrow key's move of the
//                           grid's cursor onto that row or off it, painted
//
// Target: the tip within 0.2 s and each grid key within 0.1 s at 1,000,000
// characters.
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <array>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/utils.h>

#include "dict/FarEastLanguageTools.h"
#include "editing/gui/EditEntriesDlg.h"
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
#include "tests/support/TestServices.h"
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

void BM_GridKeyLongText(benchmark::State& state) {
    const std::string text = LongLine(size_t(state.range(0)));
    ScopedProfile<> profile;
    ScopedUi<> ui;
    CreateJapaneseLanguageTools();
    MemoryDocHost host;
    CDocumentData doc;
    doc.SetDocument(&host);
    CLesson* lesson = doc.NewLesson();
    lesson->SetName("Lesson 1", false);
    CStack* stack = lesson->GetStack(1);
    for (int i = 1; i <= 20; ++i) {
        auto* e = new CEntry(stack, 0, 0);
        e->SetAttr1(i == 2 ? text : "word " + std::to_string(i));
        e->SetAttr2(i == 2 ? text : "reading " + std::to_string(i));
        e->SetAttr3("meaning " + std::to_string(i));
        stack->InsertEntry(e, true);
    }
    doc.Refresh(false, true);
    auto* parent = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(300, 200));
    parent->Show();
    {
        // As the program opens it (without its modal loop).
        auto* dialog = new CEditEntriesDlg(parent, doc);
        dialog->SetStack(stack);
        dialog->Open();
        dialog->Show();
        Settle();
        wxGrid* grid = dialog->GetGrid();
        grid->SetFocus();
        int longRow = -1;
        for (int r = 0; r < grid->GetNumberRows() && longRow < 0; ++r)
            for (int c = 0; c < 3 && longRow < 0; ++c)
                if (grid->GetCellValue(r, c).length() > 1000) longRow = r;
        if (longRow < 0) state.SkipWithError("no row holds the long text");
        const int other = longRow > 0 ? longRow - 1 : longRow + 1;
        grid->SetGridCursor(other, 1);
        grid->MakeCellVisible(longRow, 1);
        Settle();
        for (auto _ : state) {
            // Onto the long row and off it again, a key each.
            if (grid->GetGridCursorRow() == other) {
                if (other < longRow) grid->MoveCursorDown(false);
                else grid->MoveCursorUp(false);
            } else {
                if (other < longRow) grid->MoveCursorUp(false);
                else grid->MoveCursorDown(false);
            }
            grid->Update();
            dialog->Update();
        }
        state.counters["rows"] = grid->GetNumberRows();
        dialog->Destroy();
        wxYield();
    }
    parent->Destroy();
    wxYield();
    doc.SetDocument(nullptr);
    DestroyLanguageTools();
}
BENCHMARK(BM_GridKeyLongText)->Arg(100000)->Arg(1000000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_longtexts"); }
