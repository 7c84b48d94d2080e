// Text layout of the emulated edit: 2,000 characters with a fixed measurer.
#include <benchmark/benchmark.h>

#include "input/KanaConverter.h"
#include "input/TextInput.h"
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

// The Edit dialog's cell editor as the core sees it: a Japanese text input
// over 2,000 characters, the cell's width, multi-line.
class CellWindow : public ITextInputWindow {
public:
    FixedMeasurer measurer;
    FontSpec font;
    void Invalidate() override {}
    ITextMeasurer& Measurer() override { return measurer; }
    bool HasFocus() const override { return true; }
    void TakeFocus() override {}
    unsigned GetStyle() const override { return es::kMultiLine | es::kBorder; }
    int ClientWidth() const override { return 300; }
    int ClientHeight() const override { return 400; }
    const FontSpec& GetFontSpec() const override { return font; }
    void CaptureMouse(bool) override {}
    void ClientToScreen(int&, int&) const override {}
    ITextHost* NativeHost() override { return nullptr; }
};

// One key press in the middle of the text, handled in the core: romaji
// typed ("k" waits, "a" inserts か) and Back, each followed by the editor's
// fitting (its text laid out in its own width and in the grid's).
void BM_CellEditorKey2k(benchmark::State& state) {
    ScopedProfile<> profile;
    CellWindow window;
    CJapaneseTextInput in(&window, 932);
    in.SetText(Text2k());
    in.Layout().SetCaret(1000);
    GetKanaConverter()->SetHiraganaMode(1);
    auto fit = [&] {
        int w1 = 300, w2 = 900;
        const std::string text = in.GetText();
        benchmark::DoNotOptimize(in.CalcTextRect(window.measurer, w1, text) + in.CalcTextRect(window.measurer, w2, text));
    };
    for (auto _ : state) {
        in.OnChar(U'k');
        fit();
        in.OnChar(U'a');
        fit();
        in.FilterKey({vk::kBack});
        fit();
    }
    GetKanaConverter()->SetHiraganaMode(0);
    state.SetItemsProcessed(state.iterations() * 3);  // key presses
}
BENCHMARK(BM_CellEditorKey2k)->Unit(benchmark::kMicrosecond);
}  // namespace
