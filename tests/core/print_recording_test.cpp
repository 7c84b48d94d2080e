// The recorded print job: what a layout draws is kept page by page and given
// back, read step by step or replayed, exactly as drawn, also for pages far
// larger than the blocks the steps and texts are kept in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Print.h"

namespace {
// Measures nothing; as a replay target it logs every call.
class LoggingSurface : public IPrintSurface {
public:
    PrintSize PageSize() const override { return {2100, 2970}; }
    void SelectFont(const FontSpec& font, int height) override {
        log.push_back("font " + font.face + " " + std::to_string(height));
    }
    PrintSize TextExtent(const std::string& text) override { return {int(text.size()), 10}; }
    void DrawText(const std::string& text, int x, int y) override {
        log.push_back("text " + text + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) override {
        log.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                      std::to_string(y2) + (pen == PrintPen::Dotted ? " dotted " : " solid ") + std::to_string(width));
    }
    void DrawBox(int left, int top, int right, int bottom, int penWidth) override {
        log.push_back("box " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
                      std::to_string(bottom) + " " + std::to_string(penWidth));
    }
    std::vector<std::string> log;
};

FontSpec Face(const std::string& face) {
    FontSpec f;
    f.face = face;
    return f;
}
}  // namespace

TEST(RecordedPrintJob, PagesOfAnySizeAreGivenBackAsDrawn) {
    // Pages of a few steps, pages of more steps than a block holds (also
    // across a block's end) and texts longer than a block of texts.
    const std::string huge(1500 * 1024, 'x');
    struct PageCase {
        int texts;         // short texts, in turns of two fonts
        bool withHuge;     // a text of 1.5 MB among them
    } cases[] = {{3, false}, {50000, false}, {50000, true}, {2, true}, {100000, false}, {1, false}};
    LoggingSurface measure;
    RecordedPrintJob job(measure);
    std::vector<std::vector<std::string>> drawn;  // what each page was given, as the log shows it
    for (const PageCase& c : cases) {
        job.StartPage();
        // A font is recorded when a text is drawn in another one than the
        // last recorded on the page.
        LoggingSurface want;
        std::string recorded;
        IPrintSurface& s = job.Surface();
        auto text = [&](const std::string& t, int x, int y, const std::string& font) {
            if (font != recorded) want.log.push_back(recorded = font);
            s.DrawText(t, x, y);
            want.DrawText(t, x, y);
        };
        for (int i = 0; i < c.texts; ++i) {
            const FontSpec font = Face(i % 3 == 0 ? "A" : "B");
            s.SelectFont(Face("unused"), 10);
            s.SelectFont(font, 40 + i % 2);
            const std::string fontLine = "font " + font.face + " " + std::to_string(40 + i % 2);
            text("t" + std::to_string(i), i, -i, fontLine);
            if (c.withHuge && i == c.texts / 2) text(huge, 1, 2, fontLine);
            if (i % 1000 == 0) {
                s.DrawLine(i, 1, 2, 3, PrintPen::Dotted, 0);
                s.DrawBox(1, 2, 3, i, 4);
                want.DrawLine(i, 1, 2, 3, PrintPen::Dotted, 0);
                want.DrawBox(1, 2, 3, i, 4);
            }
        }
        job.EndPage();
        drawn.push_back(want.log);
    }
    ASSERT_EQ(job.Pages().size(), std::size(cases));
    for (size_t p = 0; p < drawn.size(); ++p) {
        SCOPED_TRACE(p);
        LoggingSurface replay;
        ASSERT_TRUE(job.Replay(p, replay));
        EXPECT_EQ(replay.log.size(), drawn[p].size());
        EXPECT_TRUE(replay.log == drawn[p]);
        // Read step by step: the same, from a copy of the page too.
        const RecordedPrintJob::Page copy = job.Pages()[p];
        std::vector<std::string> texts;
        size_t n = 0;
        for (const auto& step : copy) {
            ++n;
            if (step.kind == RecordedPrintJob::Step::Text) texts.push_back(step.text);
        }
        EXPECT_EQ(n, drawn[p].size());
        EXPECT_TRUE(texts == job.Texts(p));
        size_t i = 0;
        for (const std::string& line : drawn[p]) {
            if (line.rfind("text ", 0) != 0) continue;
            ASSERT_LT(i, texts.size());
            EXPECT_EQ(line.compare(5, texts[i].size(), texts[i]), 0) << line.substr(0, 40);
            ++i;
        }
        EXPECT_EQ(i, texts.size());
    }
    EXPECT_FALSE(job.Replay(drawn.size(), measure));
}
