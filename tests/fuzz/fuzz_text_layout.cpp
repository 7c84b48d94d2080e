// libFuzzer target: the text layout of the emulated edit with any bytes in
// the CJK and UTF-8 code pages, laid out, hit-tested and edited.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/TextLayout.h"

namespace {
class Fixed : public ITextMeasurer {
public:
    void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
        widths.resize(chars.size());
        for (size_t i = 0; i < chars.size(); ++i) widths[i] = chars[i] % 7 == 0 ? 0 : 4 + chars[i] % 13;
    }
    int LineHeight() override { return 9; }
};
struct Drawer : ITextDrawer {
    void FillSelection(int, int, int, int) override {}
    void DrawRun(int, int, const std::u16string& text, bool) override {
        if (text.empty()) std::abort();
    }
};

void Check(const CTextLayout& l) {
    if (l.GetCaret() < 0 || l.GetCaret() > l.LastIndex()) std::abort();
    int s = 0, n = 0;
    l.GetSelectionByteRange(s, n);
    if (s < 0 || n < 0) std::abort();
    std::string sel = l.GetSelectedText();
    if (sel.size() > l.GetText().size()) std::abort();
    long bytes = 0;
    for (const CGlyph& g : l.Glyphs()) bytes += g.byteLength;
    if (bytes != long(l.GetText().size())) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const int pages[] = {932, 936, 949, 950, 65001, 1252};
    static const unsigned styles[] = {0, es::kMultiLine, es::kMultiLine | es::kAutoHScroll, es::kCenter,
                                      es::kMultiLine | es::kCenter};
    const int codePage = pages[data[0] % 6];
    const unsigned style = styles[data[1] % 5];
    const int width = data[2];
    size_t ops = size > 16 ? 8 : 0;
    std::string text(reinterpret_cast<const char*>(data + 3 + ops), size - 3 - ops);
    Fixed m;
    Drawer d;
    CTextLayout l(codePage, style);
    l.SetText(text);
    l.MeasureGlyphs(m);
    l.Layout(width);
    Check(l);
    l.Draw(d, 0, 0, width, 200, 0);
    for (size_t i = 0; i < ops; ++i) {
        const uint8_t b = data[3 + i];
        switch (b % 12) {
        case 0: l.MoveRight(); break;
        case 1: l.MoveDown(); break;
        case 2: l.MoveWordLeft(); break;
        case 3: l.MoveWordRight(); break;
        case 4: l.AnchorSelection(); l.MoveEnd(); l.ExtendSelection(); break;
        case 5: l.InsertText(std::string(1, char(b)), b & 1, &m); break;
        case 6: l.DeleteChars(1); l.MeasureGlyphs(m); l.Layout(width); break;
        case 7: l.DeleteSelection(); l.MeasureGlyphs(m); l.Layout(width); break;
        case 8: l.ClickAt(b, b / 3, 0); break;
        case 9: l.DragTo(b * 2, b, 1); break;
        case 10: l.SelectWordAtCaret(); break;
        case 11: l.InsertNewLine(&m); break;
        }
        Check(l);
        l.HitTest(b, b, 0);
        l.Draw(d, 0, 0, width, 200, l.LineCount() / 2);
    }
    return 0;
}
