// Text layout of the emulated edit: 2,000 characters with a fixed measurer.
#include <benchmark/benchmark.h>

#include "input/TextLayout.h"
#include "lang/CodePage.h"
#include "platform/Services.h"

namespace {
class FixedMeasurer : public ITextMeasurer {
public:
    void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
        widths.resize(chars.size());
        for (size_t i = 0; i < chars.size(); ++i) widths[i] = chars[i] >= 0x3000 ? 16 : 8;
    }
    int LineHeight() override { return 18; }
};

struct NullDrawer : ITextDrawer {
    size_t glyphs = 0;
    void FillSelection(int, int, int, int) override {}
    void DrawRun(int, int, const std::u16string& text, bool) override { glyphs += text.size(); }
};

std::string Text2k() {
    std::string unit = Utf8ToCodePage("日本語の文章 and some words. ", 932);  // 20 characters
    std::string text;
    for (int i = 0; i < 100; ++i) text += unit;
    return text;
}

void BM_TextLayout2k(benchmark::State& state) {
    ScopedProfile<> profile;
    FixedMeasurer m;
    const std::string text = Text2k();
    for (auto _ : state) {
        CTextLayout l(932, es::kMultiLine);
        l.SetText(text);
        l.MeasureGlyphs(m);
        l.Layout(400);
        benchmark::DoNotOptimize(l.LineCount());
    }
}
BENCHMARK(BM_TextLayout2k)->Unit(benchmark::kMicrosecond);

// A typed character in a 2,000-character field: insert, measure, lay out, draw.
void BM_TypeInto2k(benchmark::State& state) {
    ScopedProfile<> profile;
    FixedMeasurer m;
    CTextLayout l(932, es::kMultiLine);
    l.SetText(Text2k());
    l.MeasureGlyphs(m);
    l.Layout(400);
    for (auto _ : state) {
        l.SetCaret(1000);
        l.InsertText("a", false, &m);
        l.SetCaret(1000);
        l.DeleteChars(1);
        l.MeasureGlyphs(m);
        l.Layout(400);
        NullDrawer d;
        l.Draw(d, 0, 0, 400, 2000, 0);
        benchmark::DoNotOptimize(d.glyphs);
    }
}
BENCHMARK(BM_TypeInto2k)->Unit(benchmark::kMicrosecond);
}  // namespace
