// The emulated Far-East edit on a real window (run under a display, e.g.
// xvfb-run):
//
//   BM_PaintEdit2k      paint a multi-line edit holding 2,000 characters
//   BM_KeyPressEdit2k   one typed character in that edit, handled and painted
#include <benchmark/benchmark.h>

#include "bench/GuiBenchMain.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "dict/FarEastLanguageTools.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"

namespace {
// Builds a shown frame with a focused multi-line CStrategyEdit holding 100 copies of a
// 20-character unit, 2,000 characters in all.
struct EditWindow {
    ScopedProfile<> profile;
    wxFrame* frame;
    CStrategyEdit* edit;
    EditWindow() {
        // The language tools are created before the edit and destroyed only after the frame is
        // gone.
        CreateJapaneseLanguageTools();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(820, 760));
        edit = new CStrategyEdit(frame, wxID_ANY, 0, es::kMultiLine, wxPoint(0, 0), wxSize(800, 720));
        FontSpec f;
        f.heightTenths = 120;
        f.charset = 128;
        edit->SetFont(f);
        frame->Show();
        std::string unit = Utf8ToCodePage("日本語の文章 and some words. ", 932);  // 20 characters
        std::string text;
        for (int i = 0; i < 100; ++i) text += unit;
        edit->SetText(text);
        edit->SetFocus();
        // The yields let the show, text and focus events run before any timing starts.
        for (int i = 0; i < 20; ++i) wxYield();
    }
    ~EditWindow() {
        // Destroy defers the deletion; the yield lets the frame go before the language tools are
        // torn down.
        frame->Destroy();
        wxYield();
        DestroyLanguageTools();
    }
};

void BM_PaintEdit2k(benchmark::State& state) {
    EditWindow w;
    if (!w.edit->IsStrategyActive()) state.SkipWithError("the edit is not emulated");
    for (auto _ : state) {
        // Refresh(false) invalidates without erasing, and Update paints at once, so each iteration
        // times one whole paint.
        w.edit->Refresh(false);
        w.edit->Update();
    }
}
BENCHMARK(BM_PaintEdit2k)->Unit(benchmark::kMillisecond);

// The same drawing into a bitmap: the program's own share of a paint.
void BM_DrawEdit2kOffscreen(benchmark::State& state) {
    EditWindow w;
    wxBitmap bitmap(w.edit->GetClientSize());
    wxMemoryDC dc(bitmap);
    // Drawing into the memory DC leaves out the window system's part of a paint.
    for (auto _ : state) w.edit->PaintTo(dc);
}
BENCHMARK(BM_DrawEdit2kOffscreen)->Unit(benchmark::kMillisecond);

void BM_KeyPressEdit2k(benchmark::State& state) {
    EditWindow w;
    int n = 0;
    for (auto _ : state) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        // Even iterations type x and odd ones press Back, so the text stays at about 2,000
        // characters however many iterations run.
        bool insert = (n++ % 2) == 0;
        down.m_keyCode = insert ? 'X' : int(WXK_BACK);
        down.m_uniChar = insert ? 'x' : 8;
        w.edit->GetEventHandler()->ProcessEvent(down);
        if (insert) {
            // Only the insert sends a char event, built from the key-down so that it carries the
            // same codes.
            wxKeyEvent chr(wxEVT_CHAR, down);
            w.edit->GetEventHandler()->ProcessEvent(chr);
        }
        w.edit->Update();
    }
}
BENCHMARK(BM_KeyPressEdit2k)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "bench_strategyedit"); }
