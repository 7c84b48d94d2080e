// Page layout of printed entries (cards and list rows) and the print driver,
// on a surface with fixed glyph metrics: an ASCII character is half as wide
// as the font is high, any other character as wide as high; a line is as
// high as the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "model/EntryPrinting.h"
#include "platform/BoxDefaults.h"
#include "platform/Print.h"
#include "tests/support/CountingProfile.h"
#include "tests/support/TestServices.h"

namespace {
constexpr PrintSize kA4{2100, 2970};

class FixedMetricsSurface : public IPrintSurface {
public:
    explicit FixedMetricsSurface(PrintSize page = kA4) : page_(page) {}
    PrintSize PageSize() const override { return page_; }
    void SelectFont(const FontSpec& font, int height) override {
        height_ = height;
        heights.push_back(height);
    }
    PrintSize TextExtent(const std::string& text) override {
        int w = 0;
        for (unsigned char c : text) {
            if (c < 0x80) w += height_ / 2;
            else if (c >= 0xC0) w += height_;
        }
        return {w, height_};
    }
    void DrawText(const std::string&, int, int) override {}
    void DrawLine(int, int, int, int, PrintPen, int) override {}
    void DrawBox(int, int, int, int, int) override {}
    std::vector<int> heights;

private:
    PrintSize page_;
    int height_ = 40;
};

// A printer that records the pages it is given.
class FakeBackend : public IPrintBackend {
public:
    explicit FakeBackend(PrintSize page = kA4) : surface(page) {}
    Outcome Print(const std::string& name, const std::function<PrintStatus(IPrintJob&)>& body) override {
        ++calls;
        jobName = name;
        if (status != PrintStatus::Printed) return {status, errorCode, outputFile, reason};
        job = std::make_unique<RecordedPrintJob>(surface);
        Failing failing(*job, failPageStart);
        return {body(failing), errorCode, outputFile, reason};
    }
    void PrinterSetup() override {}

    const RecordedPrintJob::Page& Page(size_t i) const { return job->Pages().at(i); }
    size_t PageCount() const { return job ? job->Pages().size() : 0; }
    std::vector<std::string> Texts(size_t i) const { return job->Texts(i); }

    FixedMetricsSurface surface;
    PrintStatus status = PrintStatus::Printed;
    int errorCode = 0;
    std::string outputFile, reason;   // what the printing system told about a failure
    int failPageStart = 0;  // 1-based page whose start fails; 0: none
    int calls = 0;
    std::string jobName;
    std::unique_ptr<RecordedPrintJob> job;

private:
    struct Failing : IPrintJob {
        Failing(RecordedPrintJob& j, int failAt) : job(j), failAt(failAt) {}
        IPrintSurface& Surface() override { return job.Surface(); }
        bool StartPage() override { return ++started != failAt && job.StartPage(); }
        bool EndPage() override { return job.EndPage(); }
        RecordedPrintJob& job;
        int failAt;
        int started = 0;
    };
};

std::vector<RecordedPrintJob::Step> StepsOf(const RecordedPrintJob::Page& page, RecordedPrintJob::Step::Kind kind) {
    std::vector<RecordedPrintJob::Step> out;
    for (auto& s : page)
        if (s.kind == kind) out.push_back(s);
    return out;
}

std::unique_ptr<CEntry> MakeEntry(const std::string& a1, const std::string& a2 = "", const std::string& a3 = "",
                                  const std::string& a4 = "", int kind = 0) {
    auto e = std::make_unique<CEntry>(nullptr, 0, kind);
    e->SetAttr1(a1);
    e->SetAttr2(a2);
    e->SetAttr3(a3);
    e->SetAttr4(a4);
    return e;
}

int64_t LocalTime(int y, int mo, int d, int h, int mi) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return int64_t(std::mktime(&tm));
}

class PrintLayoutTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedClock<FixedClock> clock{LocalTime(2005, 7, 3, 9, 5)};
    PrintFonts fonts;
    CEntryPrinter printer;
    void SetUp() override { printer.SetPrintFonts(&fonts[0], &fonts[1], &fonts[2], nullptr); }
    // Prints into a one-page recording and returns the page.
    RecordedPrintJob::Page PrintOne(const CEntry& e, int mode, int position, CEntryPrinter::Result* result = nullptr,
                                    PrintSize page = kA4) {
        FixedMetricsSurface measure(page);
        RecordedPrintJob job(measure);
        job.StartPage();
        CEntryPrinter::Result r = printer.Print(job.Surface(), e, mode, position);
        if (result) *result = r;
        job.EndPage();
        return job.Pages().at(0);
    }
};
}  // namespace

TEST_F(PrintLayoutTest, CardsFillAnA4PageThreeByThreeAndTheNinthEndsIt) {
    auto e = MakeEntry("a", "b", "c");
    struct Row { int position; int left, top; bool full; } rows[] = {
        {0, 100, 100, false}, {1, 660, 100, false}, {2, 1220, 100, false}, {4, 660, 860, false},
        {7, 660, 1620, false}, {8, 1220, 1620, true},
    };
    for (const Row& r : rows) {
        CEntryPrinter::Result result;
        auto page = PrintOne(*e, printmode::kFlashcards, r.position, &result);
        auto boxes = StepsOf(page, RecordedPrintJob::Step::Box);
        ASSERT_EQ(boxes.size(), 1u) << r.position;
        EXPECT_EQ(boxes[0].a, r.left) << r.position;
        EXPECT_EQ(boxes[0].b, r.top) << r.position;
        EXPECT_EQ(boxes[0].c - boxes[0].a, 500);
        EXPECT_EQ(boxes[0].d - boxes[0].b, 700);
        EXPECT_EQ(boxes[0].e, 3);
        EXPECT_EQ(result.pageFull, r.full) << r.position;
        // Eight crop-mark arms and two dotted separators.
        EXPECT_EQ(StepsOf(page, RecordedPrintJob::Step::Line).size(), 10u);
    }
}

TEST_F(PrintLayoutTest, CardsNeverReachOffOddPageSizes) {
    // Sizes where the last column or row would only just fit by the margins.
    struct Row { PrintSize page; int columns, rows; } rows[] = {
        {{2100, 2970}, 3, 3}, {{2410, 2970}, 3, 3}, {{2100, 3210}, 3, 3}, {{500, 500}, 1, 1}, {{2790, 2480}, 4, 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CEntryPrinter::CardColumns(r.page), r.columns);
        EXPECT_EQ(CEntryPrinter::CardRows(r.page), r.rows);
        // The last card of a page lies inside it.
        int last = r.columns * r.rows - 1;
        int right = 100 + 560 * (last % r.columns) + 500, bottom = 100 + 760 * (last / r.columns) + 700;
        if (r.page.width >= 700) { EXPECT_LE(right, r.page.width - 100); }
        if (r.page.height >= 900) { EXPECT_LE(bottom, r.page.height - 100); }
    }
}

TEST_F(PrintLayoutTest, CardTextShrinksUntilItFitsAndStopsAtForty) {
    // Section 1 is 440 wide and 213 high.
    struct Row { std::string a1; int lastHeight; } rows[] = {
        {"ab", 200},
        // Four lines at 200 and 100; two lines of 405 at 90.
        {"aaaa bbbb cccc dddd", 90},
        {std::string(2000, 'x'), 40},
    };
    fonts[0].face = "First";
    printer.SetPrintFonts(&fonts[0], &fonts[1], &fonts[2], nullptr);
    for (const Row& r : rows) {
        auto e = MakeEntry(r.a1, "b", "c");
        auto page = PrintOne(*e, printmode::kFlashcards, 0);
        int last = 0;
        for (auto& f : StepsOf(page, RecordedPrintJob::Step::Font))
            if (f.font.face == "First") last = f.a;
        EXPECT_EQ(last, r.lastHeight) << r.a1.substr(0, 20);
    }
}

TEST_F(PrintLayoutTest, ShortCardTextIsCentredAndAttributeFourNeverPrinted) {
    auto e = MakeEntry("ab", "b", "c", "FOURTH");
    auto page = PrintOne(*e, printmode::kFlashcards, 0);
    auto texts = StepsOf(page, RecordedPrintJob::Step::Text);
    for (auto& t : texts) EXPECT_NE(t.text, "FOURTH");
    ASSERT_GE(texts.size(), 4u);  // three sections and the footer
    // Section 1 of card 0: inner area 130..570 across, 130..343 down; "ab" at
    // height 200 is 200 wide and 200 high.
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[0].a, 130 + (440 - 200) / 2);
    EXPECT_EQ(texts[0].b, 130 + (213 - 200) / 2);
    // The footer is the product's address, below section 3.
    EXPECT_EQ(texts.back().text, "https://memora.example.org/");
    EXPECT_GE(texts.back().b, 130 + 3 * 213);
}

TEST_F(PrintLayoutTest, ListRowsHaveFourOrThreeColumns) {
    // W = 2100: columns of 475 with a gap of 47, from 100.
    struct Row { std::string a4; std::vector<int> xs; } rows[] = {
        {"four", {100, 575, 1050, 1525}},
        {"", {100, 575, 1050}},
    };
    for (const Row& r : rows) {
        auto e = MakeEntry("one", "two", "three", r.a4);
        CEntryPrinter::Result result;
        auto page = PrintOne(*e, printmode::kList, 0, &result);
        auto texts = StepsOf(page, RecordedPrintJob::Step::Text);
        ASSERT_EQ(texts.size(), r.xs.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].a, r.xs[i]);
            EXPECT_EQ(texts[i].b, 110);
        }
        EXPECT_EQ(result.height, 40);
        EXPECT_FALSE(result.pageFull);
        auto lines = StepsOf(page, RecordedPrintJob::Step::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen, PrintPen::Dotted);
        EXPECT_EQ(lines[0].b, 150);
        EXPECT_EQ(lines[0].c, 2000);
    }
    // Without a fourth column the third reaches the right margin: a text that
    // needs 800 stays on one line there.
    auto wide = MakeEntry("a", "b", std::string(40, 'w'));
    CEntryPrinter::Result result;
    PrintOne(*wide, printmode::kList, 0, &result);
    EXPECT_EQ(result.height, 40);
    auto wide4 = MakeEntry("a", "b", std::string(40, 'w'), "x");
    PrintOne(*wide4, printmode::kList, 0, &result);
    EXPECT_EQ(result.height, 80);
}

TEST_F(PrintLayoutTest, HeadingAdvancesByABlankLineTwiceItsHeightAndARule) {
    FixedMetricsSurface measure;
    RecordedPrintJob job(measure);
    job.StartPage();
    auto heading = MakeEntry("Lesson 1, level 1", "", "", "", 1);
    auto row = MakeEntry("x", "y", "z");
    auto r0 = printer.Print(job.Surface(), *heading, printmode::kList, 0);
    auto r1 = printer.Print(job.Surface(), *row, printmode::kList, 1);
    job.EndPage();
    EXPECT_EQ(r0.height, 40);
    EXPECT_EQ(r1.height, 40);
    auto texts = StepsOf(job.Pages()[0], RecordedPrintJob::Step::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].b, 110 + 40);             // a blank line above the heading
    EXPECT_EQ(texts[1].b, 10 + 40 + 2 * 40 + 110);  // L + 2h below
    auto lines = StepsOf(job.Pages()[0], RecordedPrintJob::Step::Line);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen, PrintPen::Solid);
    EXPECT_EQ(lines[0].e, 2);
    EXPECT_EQ(lines[0].b, 150 + 40 + 20);
    EXPECT_EQ(lines[0].a, 100);
    EXPECT_EQ(lines[0].c, 2000);
}

TEST_F(PrintLayoutTest, ListPageEndsWithinTheBottomZoneAndLongRowsMoveToTheNextPage) {
    // Rows of one line: row n starts at 110 + 50 n.
    FixedMetricsSurface measure;
    auto row = MakeEntry("x", "y", "z");
    auto tall = MakeEntry(std::string(2000, 'w'), "y", "z");  // 96 lines: 3840 high
    struct Row { int position; const CEntry* entry; bool mayDefer; bool full, deferred; } rows[] = {
        {40, row.get(), true, false, false},   // top 2110
        {53, row.get(), true, false, false},   // top 2760
        {54, row.get(), true, true, false},    // top 2810: within the bottom 20 mm
        {20, tall.get(), true, true, true},    // would reach below the page: next page
        {20, tall.get(), false, false, false}, // first of its page: printed
    };
    for (const Row& r : rows) {
        RecordedPrintJob job(measure);
        job.StartPage();
        // Rows 0 .. position-1 before it, one line each.
        for (int n = 0; n < r.position; ++n) printer.Print(job.Surface(), *row, printmode::kList, n);
        size_t before = StepsOf(job.Pages()[0], RecordedPrintJob::Step::Text).size();
        auto res = printer.Print(job.Surface(), *r.entry, printmode::kList, r.position, r.mayDefer);
        size_t after = StepsOf(job.Pages()[0], RecordedPrintJob::Step::Text).size();
        EXPECT_EQ(res.pageFull, r.full) << r.position;
        EXPECT_EQ(res.deferred, r.deferred) << r.position;
        EXPECT_EQ(after == before, r.deferred) << r.position;
    }
}

TEST_F(PrintLayoutTest, TextWrapsAtBlanksBreaksLongWordsAndKeepsLineEnds) {
    FixedMetricsSurface s;  // 20 per ASCII character at height 40
    struct Row { std::string text; int width; std::vector<std::string> lines; } rows[] = {
        {"", 100, {""}},
        {"one two three", 200, {"one two", "three"}},
        {"one two three", 1000, {"one two three"}},
        {"abcdefghij", 100, {"abcde", "fghij"}},
        {"line1\r\nline2\nx", 1000, {"line1", "line2", "x"}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 80, {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E"}},
    };
    for (const Row& r : rows) {
        PrintTextBlock b = WrapPrintText(s, r.text, r.width);
        EXPECT_EQ(b.lines, r.lines) << r.text;
        EXPECT_EQ(b.height, 40 * int(r.lines.size()));
    }
}

namespace {
// Wrapping as it was done by measuring the line so far with each character
// added: the reference for where lines break.
size_t ReferenceUtf8Length(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

void ReferenceWrapLine(IPrintSurface& s, const std::string& line, int width, std::vector<std::string>& out) {
    std::string current;
    size_t lastBlank = std::string::npos;
    for (size_t i = 0; i < line.size();) {
        size_t n = std::min(ReferenceUtf8Length((unsigned char)line[i]), line.size() - i);
        std::string ch = line.substr(i, n);
        i += n;
        if (current.empty() || s.TextExtent(current + ch).width <= width) {
            if (ch == " ") lastBlank = current.size();
            current += ch;
            continue;
        }
        if (ch == " ") {
            out.push_back(current);
            current.clear();
            lastBlank = std::string::npos;
            continue;
        }
        if (lastBlank != std::string::npos) {
            out.push_back(current.substr(0, lastBlank));
            current = current.substr(lastBlank + 1) + ch;
        } else {
            out.push_back(current);
            current = ch;
        }
        lastBlank = current.rfind(' ');
    }
    out.push_back(current);
}

PrintTextBlock ReferenceWrap(IPrintSurface& s, const std::string& text, int width) {
    PrintTextBlock block;
    block.lineHeight = s.TextExtent("#").height;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ReferenceWrapLine(s, line, width, block.lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const std::string& line : block.lines) block.width = std::max(block.width, s.TextExtent(line).width);
    block.height = int(block.lines.size()) * block.lineHeight;
    return block;
}

// Widths that do not add up: each character has a width of its own (narrow
// i and l, wide m and W, CJK, a blank), a pair "AV" is kerned closer, and the
// sum is scaled by 7/10 and rounded up, as a device's units would.
class KernedSurface : public IPrintSurface {
public:
    PrintSize PageSize() const override { return kA4; }
    void SelectFont(const FontSpec&, int) override {}
    PrintSize TextExtent(const std::string& text) override {
        ++measures;
        measuredBytes += text.size();
        int w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = text[i];
            if (c == 'i' || c == 'l') w += 8;
            else if (c == 'm' || c == 'W') w += 30;
            else if (c == ' ') w += 11;
            else if (c == 'V' && i > 0 && text[i - 1] == 'A') w += 20 - 6;
            else if (c < 0x80) w += 20;
            else if (c >= 0xC0) w += 40;
        }
        return {(w * 7 + 9) / 10, 40};
    }
    void DrawText(const std::string&, int, int) override {}
    void DrawLine(int, int, int, int, PrintPen, int) override {}
    void DrawBox(int, int, int, int, int) override {}
    long measures = 0;
    size_t measuredBytes = 0;
};

// Texts of words of many lengths, blanks single and doubled, line ends,
// CJK and four-byte characters, stray bytes and words longer than a line.
std::vector<std::string> WrapTexts() {
    std::vector<std::string> texts = {
        "", " ", "  ", "a", "one two three", " leading", "trailing ", "double  blank", "a  ", "\n", "\r\n\r\n",
        "line1\r\nline2\nx", "AVAVAVAV AV AVA", "mmmm iiii WWWW llll", std::string(300, 'x'), std::string(300, ' '),
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80\xF0\x9F\x98\x80 \x80\x81\xC3",
    };
    const char* pieces[] = {"a", "iv", "word", "mmmm", "AV", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "lilili",
                            "x\xC3\xA9", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "\x80"};
    const char* gaps[] = {" ", " ", " ", "  ", "\n", "\r\n", ""};
    unsigned seed = 85;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int t = 0; t < 40; ++t) {
        std::string text;
        const unsigned words = 1 + next(t < 30 ? 40 : 400);
        for (unsigned w = 0; w < words; ++w) {
            const unsigned repeat = 1 + next(6);
            for (unsigned r = 0; r < repeat; ++r) text += pieces[next(std::size(pieces))];
            text += gaps[next(std::size(gaps))];
        }
        texts.push_back(text);
    }
    return texts;
}
}  // namespace

// Lines break where measuring the line with each character added broke them,
// whatever the widths of the characters and of the line.
TEST_F(PrintLayoutTest, LinesBreakWhereMeasuringEachCharacterBrokeThem) {
    FixedMetricsSurface fixed;
    KernedSurface kerned;
    IPrintSurface* surfaces[] = {&fixed, &kerned};
    for (IPrintSurface* s : surfaces)
        for (const std::string& text : WrapTexts())
            for (int width : {0, 1, 13, 20, 39, 40, 41, 100, 333, 1000, 5000}) {
                const PrintTextBlock want = ReferenceWrap(*s, text, width);
                const PrintTextBlock got = WrapPrintText(*s, text, width);
                ASSERT_EQ(got.lines, want.lines) << "width " << width << ": " << text;
                EXPECT_EQ(got.width, want.width);
                EXPECT_EQ(got.height, want.height);
                EXPECT_EQ(got.lineHeight, want.lineHeight);
                // The first lines of the same block where only they are needed.
                for (int maxHeight : {-10, 0, 40, 79, 80, 400}) {
                    const PrintTextBlock part = WrapPrintText(*s, text, width, maxHeight);
                    ASSERT_GE(part.lines.size(), 1u);
                    ASSERT_LE(part.lines.size(), want.lines.size());
                    EXPECT_TRUE(std::equal(part.lines.begin(), part.lines.end(), want.lines.begin()));
                    // Every line that starts within maxHeight is there.
                    const size_t starting = size_t(std::max(0, (maxHeight + 39) / 40));
                    EXPECT_GE(part.lines.size(), std::min(want.lines.size(), std::max<size_t>(1, starting)));
                    EXPECT_TRUE(part.lines.size() == want.lines.size() || part.height > maxHeight);
                }
            }
}

// A long text costs a few measurements of each of its lines, not one per
// character: 20,000 characters measure at most eight times their length
// (measuring the line so far at each character: 35 to 175 times at the
// widths of lines of words here).
TEST_F(PrintLayoutTest, WrappingMeasuresEachLineAFewTimes) {
    std::string words;
    while (words.size() < 20000) words += "word mmm AV iiiiii ";
    std::string cjk;
    while (cjk.size() < 20000) cjk += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    const struct {
        std::string text;
        int width;
    } cases[] = {{words, 1000}, {words, 5000}, {std::string(20000, 'x'), 1000}, {std::string(20000, 'x'), 20},
                 {cjk, 3000}, {std::string(20000, 'i') + "\n" + words, 200}};
    for (const auto& c : cases) {
        KernedSurface s;
        const PrintTextBlock block = WrapPrintText(s, c.text, c.width);
        EXPECT_LE(s.measuredBytes, 8 * c.text.size()) << c.text.substr(0, 20) << " at " << c.width;
        EXPECT_LE(s.measures, long(8 * block.lines.size() + 40)) << c.text.substr(0, 20) << " at " << c.width;
    }
}

TEST_F(PrintLayoutTest, HeaderLineHoldsTitleDateTimeAndPage) {
    EXPECT_EQ(PrintHeaderLine("Complete stack listing", LocalTime(2005, 7, 3, 9, 5), 1),
              "Complete stack listing               3.7.2005  09:05  Page 1");
    EXPECT_EQ(PrintHeaderLine("", LocalTime(1999, 12, 31, 23, 59), 12), std::string(15, ' ') + "31.12.1999  23:59  Page 12");
}

TEST_F(PrintLayoutTest, AHundredEntryListFillsItsPagesWithHeadersAndOneSubtitle) {
    FakeBackend backend;
    std::vector<std::unique_ptr<CEntry>> owned;
    std::vector<CEntry*> entries;
    for (int i = 0; i < 100; ++i) {
        owned.push_back(MakeEntry("entry" + std::to_string(i), "r", "t"));
        entries.push_back(owned.back().get());
    }
    EXPECT_EQ(PrintEntries(backend, entries, printmode::kList, fonts, "Complete stack listing", "Verbs, level 1"), 1);
    EXPECT_EQ(backend.jobName, "Memora!");
    // Rows of one line take 5 mm: about 50 to a page.
    ASSERT_EQ(backend.PageCount(), 2u);
    std::vector<std::string> all;
    for (size_t p = 0; p < 2; ++p) {
        auto texts = backend.Texts(p);
        // The header is a heading: one line across the page's width, a
        // blank line above it and a solid rule below; so is the subtitle.
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], "Complete stack listing               3.7.2005  09:05  Page " + std::to_string(p + 1));
        size_t i = 1;
        EXPECT_EQ(p == 0, texts[i] == "Verbs, level 1") << p;
        if (p == 0) ++i;
        auto drawn = StepsOf(backend.Page(p), RecordedPrintJob::Step::Text);
        EXPECT_EQ(drawn[0].a, 100);
        EXPECT_EQ(drawn[0].b, 110 + 40);
        auto rules = StepsOf(backend.Page(p), RecordedPrintJob::Step::Line);
        ASSERT_GE(rules.size(), p == 0 ? 2u : 1u);
        for (size_t k = 0; k < (p == 0 ? 2u : 1u); ++k) {
            EXPECT_EQ(rules[k].pen, PrintPen::Solid) << p << " " << k;
            EXPECT_EQ(rules[k].a, 100);
            EXPECT_EQ(rules[k].c, 2000);
        }
        EXPECT_EQ(rules[p == 0 ? 2 : 1].pen, PrintPen::Dotted) << p;
        for (; i < texts.size(); ++i)
            if (texts[i].rfind("entry", 0) == 0) all.push_back(texts[i]);
    }
    ASSERT_EQ(all.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(all[i], "entry" + std::to_string(i));
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(ui->waitDepth, 0);
    EXPECT_GE(ui->waitCount, 1);
}

TEST_F(PrintLayoutTest, FlashcardsHaveNoHeaderAndTheSubtitleTakesTheFirstCard) {
    FakeBackend backend;
    std::vector<std::unique_ptr<CEntry>> owned;
    std::vector<CEntry*> entries;
    for (int i = 0; i < 10; ++i) {
        owned.push_back(MakeEntry("e" + std::to_string(i)));
        entries.push_back(owned.back().get());
    }
    EXPECT_EQ(PrintEntries(backend, entries, printmode::kFlashcards, fonts, "", "Cards"), 1);
    ASSERT_EQ(backend.PageCount(), 2u);
    EXPECT_EQ(StepsOf(backend.Page(0), RecordedPrintJob::Step::Box).size(), 9u);
    EXPECT_EQ(StepsOf(backend.Page(1), RecordedPrintJob::Step::Box).size(), 2u);
    EXPECT_EQ(backend.Texts(0).front(), "Cards");
    EXPECT_EQ(backend.Texts(1).front(), "e8");
    for (auto& t : backend.Texts(0)) EXPECT_EQ(t.find("Page"), std::string::npos);
}

TEST_F(PrintLayoutTest, AttributeTextsPrintInTheirFontsCodePages) {
    FakeBackend backend;
    fonts[0].charset = 128;  // Shift-JIS
    fonts[3].charset = 134;  // GB2312
    auto e = MakeEntry("\x93\xfa\x96\x7b", "\x82\xc9\x82\xd9\x82\xf1", "Japan", "\xcb\xae");
    std::vector<CEntry*> entries{e.get()};
    ASSERT_EQ(PrintEntries(backend, entries, printmode::kList, fonts, "T", ""), 1);
    auto texts = backend.Texts(0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\xE6\x97\xA5\xE6\x9C\xAC"), texts.end());
    // Attribute 4 in its own code page.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\xE6\xB0\xB4"), texts.end());
    // Attribute 2's font is Western: its bytes are read in code page 1252.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"), texts.end());
}

TEST_F(PrintLayoutTest, CancelAndFailuresEndTheJobWithTheirBox) {
    auto e = MakeEntry("a");
    std::vector<CEntry*> entries{e.get()};
    const std::string file = "/home/user/file.txt/out.pdf";
    const std::string longFile = "/home/user/" + std::string(300, 'd') + "/out.pdf";
    struct Row {
        PrintStatus status;
        int failPage;
        int errorCode;
        std::string outputFile, reason;
        std::string box;
    } rows[] = {
        {PrintStatus::Cancelled, 0, 5, "", "", ""},
        {PrintStatus::NoDevice, 0, 5, "", "", "printting Memora! Error 5: device context on default printer error"},
        {PrintStatus::StartDocFailed, 0, 5, "", "", "printting Memora! Error 5: StartDoc() failed."},
        {PrintStatus::Printed, 1, 5, "", "", "printting Memora! Error 5: StartPage() failed."},
        // A print to a file: a second line names the file and what the
        // printing system said; it gives no error number.
        {PrintStatus::StartDocFailed, 0, 0, file, "Error opening file: Not a directory",
         "printting Memora! Error 0: StartDoc() failed.\nOutput file " + file + ": Error opening file: Not a directory"},
        {PrintStatus::StartDocFailed, 0, 0, file, "", "printting Memora! Error 0: StartDoc() failed.\nOutput file " + file},
        {PrintStatus::StartDocFailed, 0, 0, "", "the printer went away",
         "printting Memora! Error 0: StartDoc() failed.\nthe printer went away"},
        // A name longer than a box line is cut as every box cuts one.
        {PrintStatus::StartDocFailed, 0, 0, longFile, "Permission denied",
         "printting Memora! Error 0: StartDoc() failed.\nOutput file " + QuotedForBox(longFile) +
             ": Permission denied"},
    };
    for (const Row& r : rows) {
        ScopedUi<> boxes;
        FakeBackend backend;
        backend.status = r.status;
        backend.failPageStart = r.failPage;
        backend.errorCode = r.errorCode;
        backend.outputFile = r.outputFile;
        backend.reason = r.reason;
        EXPECT_EQ(PrintEntries(backend, entries, printmode::kList, fonts, "T", ""), 0);
        if (r.box.empty()) {
            EXPECT_TRUE(boxes->boxes.empty());
        } else {
            ASSERT_EQ(boxes->boxes.size(), 1u) << r.box;
            EXPECT_EQ(boxes->boxes[0].caption + ": " + boxes->boxes[0].text, r.box);
            EXPECT_EQ(boxes->boxes[0].icon, ui::Error);
        }
    }
}

// An empty list still goes to the printer: the print dialog is shown and the
// job started and ended, with no page at all (no header either), in both
// modes and with a subtitle.
TEST_F(PrintLayoutTest, AnEmptyListStartsAndEndsAJobWithoutPages) {
    struct Case {
        int mode;
        std::string subtitle;
    } cases[] = {{printmode::kList, ""}, {printmode::kList, "Verbs, level 1"}, {printmode::kFlashcards, "Cards"}};
    for (const Case& c : cases) {
        ScopedUi<> boxes;
        FakeBackend backend;
        EXPECT_EQ(PrintEntries(backend, {}, c.mode, fonts, "T", c.subtitle), 1) << c.mode;
        EXPECT_EQ(backend.calls, 1) << c.mode;
        EXPECT_EQ(backend.jobName, "Memora!");
        EXPECT_EQ(backend.PageCount(), 0u) << c.mode;
        EXPECT_TRUE(boxes->boxes.empty());
        // A cancelled dialog prints nothing and says nothing.
        backend.status = PrintStatus::Cancelled;
        EXPECT_EQ(PrintEntries(backend, {}, c.mode, fonts, "T", c.subtitle), 0);
        EXPECT_TRUE(boxes->boxes.empty());
    }
}

// A card or a list row of 200,000 characters shows what it showed: the
// first lines of the whole text's wrap, as far as the card's section or the
// page reaches, and it measures about what it shows, not the whole text at
// every font size.
TEST_F(PrintLayoutTest, AVeryLongTextPrintsItsFirstLinesAndMeasuresLittleMore) {
    std::string text;
    while (text.size() < 200000) text += "word mmm AV " + std::to_string(text.size()) + " ";
    struct Case {
        int mode;
        int lineHeight;  // the height the text ends at
        int width;       // its column or section
        int from, to;    // where its lines may start
    } cases[] = {// The list: attribute 1 in the first of three columns (475 less a gap of 47).
                 {printmode::kList, 40, 475 - 47, 110, 2970},
                 // The card: section 1 is 440 wide and 213 high; the font ends at 40.
                 {printmode::kFlashcards, 40, 440, 130, 343}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fonts[0].face = "Long";
        printer.SetPrintFonts(&fonts[0], &fonts[1], &fonts[2], nullptr);
        auto e = MakeEntry(text, "b", "c");
        KernedSurface measure;
        RecordedPrintJob job(measure);
        job.StartPage();
        printer.Print(job.Surface(), *e, c.mode, 0);
        job.EndPage();
        EXPECT_LE(measure.measuredBytes, 100000u);
        // The texts drawn in attribute 1's font that start on the page.
        std::vector<std::string> drawn;
        bool inLong = false;
        for (auto& step : job.Pages()[0]) {
            if (step.kind == RecordedPrintJob::Step::Font) inLong = step.font.face == "Long";
            if (step.kind == RecordedPrintJob::Step::Text && inLong && step.b >= c.from && step.b < c.to)
                drawn.push_back(step.text);
        }
        const PrintTextBlock whole = ReferenceWrap(measure, text, c.width);
        ASSERT_GT(whole.lines.size(), 100u);
        const size_t shown = size_t((c.to - c.from + c.lineHeight - 1) / c.lineHeight);
        ASSERT_EQ(drawn.size(), c.mode == printmode::kList ? shown : (c.to - c.from) / c.lineHeight);
        EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), whole.lines.begin()));
    }
}

// A subtitle too long for the first page leaves the page to itself: the
// first entry starts the next page instead of being placed below the page.
// So does a subtitle that fits but leaves no room for the first line of the
// entry after it (a heading takes twice its height). Every entry starts on a
// page; after a subtitle that leaves room the entries stay where they were.
TEST_F(PrintLayoutTest, EveryEntryStartsOnAPageAfterAHeadingTooLongForIt) {
    std::string words;
    for (int i = 0; i < 2000; ++i) words += "word ";
    auto first = MakeEntry("first", "r", "t"), second = MakeEntry("second", "r", "t");
    auto longHeading = MakeEntry(std::string(10000, 'n'), "", "", "", 1);
    const struct {
        const char* what;
        std::string subtitle;
        std::vector<CEntry*> entries;
        size_t pages;
        std::vector<int> tops;  // of "first" and "second" on their pages
    } cases[] = {
        // Below the header (a blank line, a line and a rule take 120) and the
        // subtitle (as much again): rows 2 and 3.
        {"a short subtitle", "Verbs, level 1", {first.get(), second.get()}, 1, {20 + 240 + 110, 30 + 280 + 110}},
        // Rows 1 and 2 of the second page, below the header.
        {"a subtitle of 10,000 characters", std::string(10000, 'n'), {first.get(), second.get()}, 2, {240, 290}},
        {"a subtitle of 2,000 words", words, {first.get(), second.get()}, 2, {240, 290}},
        // 43 lines: the subtitle fits, the row after it would start at 3730.
        {"a subtitle of 4,000 characters", std::string(4000, 'n'), {first.get(), second.get()}, 2, {240, 290}},
        // 32 lines: the row after it starts at 2850, within the page, and
        // ends it.
        {"a subtitle of 3,040 characters", std::string(3040, 'n'), {first.get(), second.get()}, 2, {2850, 240}},
        {"a heading of 10,000 characters among the entries", "", {longHeading.get(), first.get(), second.get()}, 2,
         {240, 290}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeBackend backend;
        ASSERT_EQ(PrintEntries(backend, c.entries, printmode::kList, fonts, "T", c.subtitle), 1);
        EXPECT_EQ(backend.PageCount(), c.pages);
        std::vector<int> tops;
        for (size_t p = 0; p < backend.PageCount(); ++p)
            for (auto& t : StepsOf(backend.Page(p), RecordedPrintJob::Step::Text))
                if (t.text == "first" || t.text == "second") {
                    EXPECT_LT(t.b + 40, kA4.height) << t.text;
                    tops.push_back(t.b);
                }
        EXPECT_EQ(tops, c.tops);
        // Each entry once; the second page starts with its header.
        if (c.pages == 2) {
            EXPECT_EQ(backend.Texts(1)[0].rfind("T ", 0), 0u);
        }
    }
}

// A print reads its fonts' code pages from the settings once, not for each
// entry: 1,000 entries in Japanese fonts (whose code page is a setting) and
// in the ANSI code page (a setting too, for texts beyond ASCII), as a list and
// as cards, twice each.
TEST_F(PrintLayoutTest, APrintReadsTheSettingsOnceNotForEachEntry) {
    ScopedProfile<CountingProfile> counting;
    std::vector<std::unique_ptr<CEntry>> owned;
    std::vector<CEntry*> entries;
    for (int i = 0; i < 1000; ++i) {
        owned.push_back(MakeEntry("\x93\xFA\x96\x7B " + std::to_string(i), "\x82\xA0", "caf\xE9", "x"));
        entries.push_back(owned.back().get());
    }
    for (int charset : {128, 0})
        for (int mode : {printmode::kList, printmode::kFlashcards, printmode::kList}) {
            SCOPED_TRACE(std::to_string(charset) + " " + std::to_string(mode));
            for (FontSpec& f : fonts) f.charset = charset;
            FakeBackend backend;
            counting->ResetReads();
            ASSERT_EQ(PrintEntries(backend, entries, mode, fonts, "T", "Lesson"), 1);
            EXPECT_GT(backend.PageCount(), 10u);
            EXPECT_LE(counting->Reads(), 20u);
        }
}
