// Page layout of printed entries (cards and list rows) and the print driver,
// on a surface with fixed glyph metrics: an ASCII character is half as wide
// as the font is high, any other character as wide as high; a line is as
// high as the font.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "model/EntryPrinting.h"
#include "platform/Print.h"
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
        if (status != PrintStatus::Printed) return {status, errorCode};
        job = std::make_unique<RecordedPrintJob>(surface);
        Failing failing(*job, failPageStart);
        return {body(failing), errorCode};
    }
    void PrinterSetup() override {}

    const RecordedPrintJob::Page& Page(size_t i) const { return job->Pages().at(i); }
    size_t PageCount() const { return job ? job->Pages().size() : 0; }
    std::vector<std::string> Texts(size_t i) const { return job->Texts(i); }

    FixedMetricsSurface surface;
    PrintStatus status = PrintStatus::Printed;
    int errorCode = 0;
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
    struct Row { PrintStatus status; int failPage; std::string box; } rows[] = {
        {PrintStatus::Cancelled, 0, ""},
        {PrintStatus::NoDevice, 0, "printting Memora! Error 5: device context on default printer error"},
        {PrintStatus::StartDocFailed, 0, "printting Memora! Error 5: StartDoc() failed."},
        {PrintStatus::Printed, 1, "printting Memora! Error 5: StartPage() failed."},
    };
    for (const Row& r : rows) {
        ScopedUi<> boxes;
        FakeBackend backend;
        backend.status = r.status;
        backend.failPageStart = r.failPage;
        backend.errorCode = 5;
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
