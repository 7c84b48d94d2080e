// The attribute panes of Learn and Test without windows: where the panes
// stand, how large their fonts are, and the list font of the local stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "lang/TextFit.h"
#include "model/DocumentData.h"
#include "training/AttributePanes.h"

namespace {

struct LayoutCase {
    const char* what;
    int positions[4];
    bool sorted;
    int w, h;
    std::vector<PaneRect> want;
};

TEST(AttributePanes, LayoutStacksTheShownPanesOverTheStatusTile) {
    const std::vector<LayoutCase> cases = {
        {"four panes in a view 100 high", {1, 2, 3, 1}, false, 120, 100,
         {{1, 1, 118, 18}, {1, 20, 118, 18}, {1, 39, 118, 18}, {1, 58, 118, 18}}},
        {"unsorted: attribute order, hidden pane left out", {2, 0, 1, 1}, false, 50, 100,
         {{1, 1, 48, 25}, {}, {1, 27, 48, 25}, {1, 53, 48, 25}}},
        {"sorted: position 1 first (attribute order within), then 2", {2, 0, 1, 1}, true, 50, 100,
         {{1, 53, 48, 25}, {}, {1, 1, 48, 25}, {1, 27, 48, 25}}},
        {"sorted: equal order and positions give the same layout", {1, 2, 3, 4}, true, 50, 125,
         {{1, 1, 48, 25}, {1, 27, 48, 25}, {1, 53, 48, 25}, {1, 79, 48, 25}}},
        {"nothing shown: no pane placed", {0, 0, 0, 0}, false, 50, 100, {{}, {}, {}, {}}},
        {"a view lower than the tile: no negative heights", {1, 1, 1, 1}, false, 1, 10,
         {{1, 1, 0, 0}, {1, 2, 0, 0}, {1, 3, 0, 0}, {1, 4, 0, 0}}},
        {"a damaged position counts as hidden", {9, -1, 1, 0}, false, 50, 100, {{}, {}, {1, 1, 48, 75}, {}}},
    };
    for (const LayoutCase& c : cases) {
        CAttributePanes panes;
        for (int i = 0; i < 4; ++i) panes.SetPosition(i, c.positions[i]);
        panes.SetSorted(c.sorted);
        EXPECT_EQ(panes.LayoutPanes(c.w, c.h), c.want) << c.what;
        EXPECT_EQ(panes.StatusRect(c.w, c.h), (PaneRect{0, c.h - 20, c.w, 20})) << c.what;
    }
}

TEST(AttributePanes, TextSizeModesGiveTheFontHeight) {
    struct Case {
        const char* what;
        int mode, h;
        int lines;  // lines the text needs at any height (0: more the larger the font)
        int want;
    };
    const std::vector<Case> cases = {
        {"mode 0, fits at once", 0, 60, 1, 55},
        // 55 (60/55 = 1), 38 (1), 26 (2), 18 (3): fits.
        {"mode 0, three lines shrink by 0.7 per step", 0, 60, 3, 18},
        // 55, 38, 26, 18, 12, 8, then 5 is not above 5: the last height stays.
        {"mode 0, never fits: the last height tried", 0, 60, 100, 8},
        // 95 (19 lines), 66 (14), 46 (10), 32 (7), 22 (5 > 100 / 22), 15 (3): fits.
        {"mode 0, font size bound lines", 0, 100, 0, 15},
        {"mode 1", 1, 60, 1, 55},
        {"mode 2", 2, 60, 1, 25},
        {"mode 3", 3, 60, 1, 15},
        {"mode 3 in a tiny pane stays drawable", 3, 10, 1, 1},
        {"mode 4 keeps the attribute's font", 4, 60, 1, 0},
        {"an unknown mode keeps the font too", 7, 60, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> tried;
        // Without a fixed count: a text 200 px wide at 10 px in a pane 100
        // wide, its width growing with the font.
        auto lines = [&](int px, int) {
            tried.push_back(px);
            return c.lines ? c.lines : (200 * px / 10 + 99) / 100;
        };
        EXPECT_EQ(FitTextHeight(c.mode, c.h, lines), c.want) << c.what;
        if (c.mode != 0) {
            EXPECT_TRUE(tried.empty()) << c.what << ": only mode 0 measures";
        }
    }
}

// A text for the fitting: its lines (split at line feeds) and the drawn width
// of a line's first characters at a font height: i is narrow, m wide, the rest
// between, all growing with the height.
struct FitText {
    explicit FitText(const std::string& text) {
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        for (const std::string& l : lines) lengths.push_back(l.size());
    }
    int Width(size_t line, size_t chars, int px) {
        measured += chars;
        int w = 0;
        for (size_t i = 0; i < chars; ++i) w += lines[line][i] == 'i' ? 3 : lines[line][i] == 'm' ? 9 : 6;
        return w * px / 10;
    }
    // The height FitTextHeight chooses for the text in a pane of h x width,
    // counting the lines only as far as needed, or all of them.
    int Fit(int h, int width, bool early) {
        return FitTextHeight(0, h, [&](int px, int most) {
            auto measure = [&](size_t line, size_t chars) { return Width(line, chars, px); };
            if (early) return CountWrappedLines(lengths, width, most, measure);
            int n = 0;
            for (size_t line = 0; line < lines.size(); ++line)
                n += std::max(1, (measure(line, lengths[line]) + width - 1) / width);
            return std::max(1, n);
        });
    }
    std::vector<std::string> lines;
    std::vector<size_t> lengths;
    size_t measured = 0;
};

std::string LongEntry(bool oneLine) {
    std::string text;
    for (int line = 0; text.size() < 200000; ++line) {
        std::string words = "line " + std::to_string(line) + " mmm iii";
        while (words.size() < 99) words += " word";
        text += words.substr(0, 99) + (oneLine ? ' ' : '\n');
    }
    return text.substr(0, 200000);
}

// Counting the lines only until they are more than the pane holds chooses
// the height that counting all of them chose, for ordinary texts and for an
// entry of 200,000 characters.
TEST(AttributePanes, FittingChoosesTheHeightFullCountingChooses) {
    std::vector<std::string> texts = {"", "a", "word", "mmmmmmmmmm", "two\nlines", "\n\n\n", "iiii iiii iiii iiii",
                                      std::string(400, 'm'), LongEntry(false), LongEntry(true)};
    for (int n = 1; n <= 40; n += 3) {
        std::string t;
        for (int i = 0; i < n; ++i) t += std::string(size_t(i * 7 % 23), "mix"[i % 3]) + (i % 4 ? " " : "\n");
        texts.push_back(t);
    }
    for (const std::string& text : texts)
        for (int h : {20, 60, 100, 250, 400, 700})
            for (int width : {10, 50, 188, 388, 1000}) {
                FitText fit(text);
                EXPECT_EQ(fit.Fit(h, width, true), fit.Fit(h, width, false))
                    << text.size() << " characters in " << width << " x " << h;
            }
}

// The fitting of a long entry measures about what the pane can show at each
// height, not the whole text at every height: less than half of a
// 200,000-character entry in all, whether in 2,000 lines or in one.
TEST(AttributePanes, FittingALongEntryMeasuresWhatThePaneHolds) {
    for (bool oneLine : {false, true})
        for (int h : {100, 400, 700}) {
            FitText fit(LongEntry(oneLine));
            fit.Fit(h, 388, true);
            EXPECT_LT(fit.measured, 100000u) << (oneLine ? "one line" : "2,000 lines") << " in a pane " << h << " high";
        }
}

TEST(AttributePanes, LocalStackFontFillsTheList) {
    struct Case {
        int w, h, n, want;
    };
    const std::vector<Case> cases = {
        {300, 200, 4, 48},  // (200 - 8) / 4
        {40, 200, 4, 35},   // width - 5
        {300, 300, 2, 50},  // at most 50
        {300, 200, 0, 0},   // an empty list keeps its font
        {300, 6, 2, 1},     // one pixel still fits
        {300, 3, 2, 0},     // less: the default size, scrolled
        {300, 250, 100, 0},  // 100 slots in the default window
        {4, 200, 4, 0},      // too narrow for any height
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitListItemHeight(c.w, c.h, c.n), c.want) << c.w << "x" << c.h << " with " << c.n;
}

TEST(AttributePanes, JoinedTextSkipsEmptyPanes) {
    struct Case {
        std::vector<std::string> texts;
        std::string want;
    };
    const std::vector<Case> cases = {
        {{"one", "", "three", ""}, "one - three"},
        {{"", "two", "", ""}, " - two"},
        {{"a", "b", "c", "d"}, "a - b - c - d"},
        {{"", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        CAttributePanes panes;
        for (int i = 0; i < 4; ++i) panes.SetText(i, c.texts[size_t(i)]);
        EXPECT_EQ(panes.GetJoinedText(), c.want);
    }
}

// The text the tools get: each pane read in its attribute's code page.
TEST(AttributePanes, JoinedTextForTheToolsReadsEachPaneInItsAttributesCodePage) {
    CDocumentData doc;
    const int charsets[4] = {134, 128, 0, 129};  // Chinese simplified, Japanese, Western, Korean
    const char* texts[4] = {"学习", "がくしゅう", "Lernen ä", "학습"};
    CAttributePanes panes;
    for (int i = 0; i < 4; ++i) {
        doc.SetAttributeCharset(i, charsets[i]);
        panes.SetText(i, Utf8ToCodePage(texts[i], ResolveCodePage(CodePageOfCharset(charsets[i]))));
    }
    EXPECT_EQ(panes.GetJoinedTextUtf8(doc), "学习 - がくしゅう - Lernen ä - 학습");
    panes.SetText(1, "");
    panes.SetText(3, "");
    EXPECT_EQ(panes.GetJoinedTextUtf8(doc), "学习 - Lernen ä");
}

}  // namespace
