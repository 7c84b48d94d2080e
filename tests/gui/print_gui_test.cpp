// Printing through the real printout: pages go into a PDF file (a cairo PDF
// surface under a wxGCDC, as the GTK printer would get them) or onto a bitmap,
// and are read back.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/grid.h>
#include <wx/image.h>

#include "dict/FarEastLanguageTools.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/EntryPrinting.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "commands/SelectionCommands.h"
#include "model/Stack.h"
#include "commands/StackCommands.h"
#include "model/ViewInterfaces.h"
#include "persist/ModelLanguages.h"
#include "tests/support/TestServices.h"
#include "platform/gui/WxPlatform.h"
#include "platform/gui/WxPrint.h"
#include "tests/gui/GuiTest.h"

namespace {
// An A4 printer (72 units to the inch) whose pages land in a PDF file. It
// drives the printout as wxPrinter does once the print dialog is answered.
class PdfPrinter : public IPrintBackend {
public:
    explicit PdfPrinter(std::string path) : path_(std::move(path)) {}
    Outcome Print(const std::string& jobName, const std::function<PrintStatus(IPrintJob&)>& body) override {
        ++jobs;
        cairo_surface_t* surface = cairo_pdf_surface_create(path_.c_str(), 595.276, 841.89);
        cairo_t* cr = cairo_create(surface);
        PrintStatus status;
        {
            wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
            wxGCDC dc(gc);
            WxJobPrintout printout(jobName, body);
            printout.SetDC(&dc);
            printout.SetPPIPrinter(72, 72);
            printout.SetPPIScreen(96, 96);
            printout.SetPageSizePixels(595, 842);
            printout.SetPageSizeMM(210, 297);
            printout.OnPreparePrinting();
            status = printout.Status();
            if (status == PrintStatus::Printed) {
                int minPage, maxPage, from, to;
                printout.GetPageInfo(&minPage, &maxPage, &from, &to);
                printout.OnBeginPrinting();
                printout.OnBeginDocument(from, to);
                for (int p = from; p <= to && printout.HasPage(p); ++p) {
                    printout.OnPrintPage(p);
                    cairo_show_page(cr);
                    ++pages;
                }
                printout.OnEndDocument();
                printout.OnEndPrinting();
            }
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return {status, 0};
    }
    void PrinterSetup() override {}
    int jobs = 0;
    int pages = 0;

private:
    std::string path_;
};

std::string RunText(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The languages of the installation with the fonts the set-up installs named
// outright: the page count of a list depends on the faces' line heights, and
// another CJK face on the machine (one that takes the Japanese font's place
// in the installation's order) must not change it.
class NamedFontLanguages : public IModelLanguages {
public:
    explicit NamedFontLanguages(std::shared_ptr<IModelLanguages> tools) : tools_(std::move(tools)) {}
    std::string GetCurrentLanguageName() const override { return tools_->GetCurrentLanguageName(); }
    bool GetLanguageFont(const std::string& name, FontSpec& font) const override {
        const bool defined = tools_->GetLanguageFont(name, font);
        font.face = font.charset == 0 ? "DejaVu Sans" : "WenQuanYi Micro Hei";
        return defined;
    }

private:
    std::shared_ptr<IModelLanguages> tools_;
};

class PrintGui : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    TempDir dir;
    MemoryDocHost host;
    CDocumentData doc;
    std::shared_ptr<PdfPrinter> printer = std::make_shared<PdfPrinter>(dir.File("out.pdf"));
    ScopedInstall<IPrintBackend> backend{printer};
    ScopedInstall<IPrintingHost> printing{std::make_shared<CPrintingHost>()};

    void SetUp() override {
        // Attribute 1 is Japanese, the others English.
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        previousLanguages_ = InstallLanguageToolsForModel();
        InstallService<IModelLanguages>(std::make_shared<NamedFontLanguages>(ServiceSlot<IModelLanguages>::Shared()));
        doc.SetDocument(&host);
        doc.SetAttrLanguages("Japanese", "English", "English", "English");
        CSelectable::DeselectAll();
    }
    void TearDown() override {
        CSelectable::DeselectAll();
        doc.SetDocument(nullptr);
        InstallService<IModelLanguages>(std::move(previousLanguages_));
        DestroyLanguageTools();
    }
    std::shared_ptr<IModelLanguages> previousLanguages_;
    CStack* Fill(const std::string& lesson, int level, int from, int count) {
        CLesson* l = doc.NewLesson();
        l->SetName(lesson, false);
        CStack* s = l->GetStack(level);
        for (int i = from; i < from + count; ++i) {
            auto* e = new CEntry(s, 0, 0);
            char word[16];
            std::snprintf(word, sizeof word, "word%03d", i);
            // Entry 1 is Japanese (Shift-JIS for "日本語").
            e->SetAttr1(i == 1 ? std::string("\x93\xfa\x96\x7b\x8c\xea") : std::string(word));
            e->SetAttr2("reading");
            e->SetAttr3(std::string("meaning of ") + word);
            s->InsertEntry(e, true);
        }
        return s;
    }
    // The text of a page with every run of blanks and line ends as one blank.
    std::string PdfText(int page) {
        std::string text = RunText(std::string(MEMORA_PDFTOTEXT) + " -layout -enc UTF-8 -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " '" + dir.File("out.pdf") + "' -");
        std::string out;
        for (char c : text) {
            bool blank = c == ' ' || c == '\n' || c == '\f';
            if (!blank) out += c;
            else if (!out.empty() && out.back() != ' ') out += ' ';
        }
        return out;
    }
};
}  // namespace

TEST_F(PrintGui, AHundredSelectedEntriesPrintAsAListIntoPdfPages) {
    CStack* a = Fill("Verbs", 1, 0, 60);
    CStack* b = Fill("Nouns", 2, 60, 40);
    a->GetButton().Select();
    b->GetButton().Select();
    selcmd::PrintSelectionAsList(doc);
    ASSERT_EQ(printer->jobs, 1);
    EXPECT_TRUE(ui->boxes.empty());
    // About 50 rows of 5 mm fit on a page; the stack headings and the page
    // headers take some of the room.
    EXPECT_EQ(printer->pages, 3);
    std::string page1 = PdfText(1);
    ASSERT_FALSE(page1.empty());
    EXPECT_NE(page1.find("Page 1"), std::string::npos) << page1;
    EXPECT_EQ(page1.find("Page 2"), std::string::npos);
    // The first entries in order, the Japanese one included.
    size_t at = page1.find("Verbs");
    for (const char* word : {"word000", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "word002", "word003", "word010"}) {
        size_t next = page1.find(word, at == std::string::npos ? 0 : at);
        ASSERT_NE(next, std::string::npos) << word << "\n" << page1;
        at = next;
    }
    std::string all = PdfText(2) + PdfText(3);
    EXPECT_NE(all.find("Nouns"), std::string::npos);
    EXPECT_NE(all.find("word099"), std::string::npos);
    EXPECT_EQ(all.find("word000"), std::string::npos);
}

// Attribute 4 prints in its own script, as attribute 2 does: a document
// whose attribute 4 is Chinese simplified or Japanese shows its words in the
// list's fourth column on every page of a 100-row list (the fonts named by
// NamedFontLanguages).
TEST_F(PrintGui, AttributeFourPrintsInItsOwnScriptOnEveryPage) {
    const struct {
        const char* language;
        int codePage;
        const char* words[2];
    } cases[] = {{"Chinese simplified", 936, {"\xE6\xB0\xB4", "\xE4\xB9\xA6"}},   // 水, 书
                 {"Japanese", 932, {"\xE6\xB0\xB4", "\xE6\x9B\xB8"}}};          // 水, 書
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        CSelectable::DeselectAll();
        doc.SetAttrLanguages("English", c.language, "English", c.language);
        CLesson* l = doc.NewLesson();
        l->SetName(c.language, false);
        CStack* s = l->GetStack(1);
        for (int i = 0; i < 100; ++i) {
            auto* e = new CEntry(s, 0, 0);
            char word[16];
            std::snprintf(word, sizeof word, "word%03d", i);
            e->SetAttr1(word);
            e->SetAttr2(Utf8ToCodePage(c.words[0], c.codePage));
            e->SetAttr3(std::string("meaning of ") + word);
            e->SetAttr4(Utf8ToCodePage(c.words[i % 2], c.codePage));
            s->InsertEntry(e, true);
        }
        s->GetButton().Select();
        const int jobs = printer->jobs, pages = printer->pages;
        selcmd::PrintSelectionAsList(doc);
        ASSERT_EQ(printer->jobs, jobs + 1);
        ASSERT_GE(printer->pages - pages, 2);
        int rows = 0;
        for (int page = 1; page <= printer->pages - pages; ++page) {
            SCOPED_TRACE(page);
            const std::string text = PdfText(page);
            // Each row ends with attribute 4 after attribute 3.
            for (size_t at = text.find("meaning of word"); at != text.npos; at = text.find("meaning of word", at + 1)) {
                const int n = std::atoi(text.c_str() + at + 15);
                const std::string fourth = text.substr(at + 19, text.find(' ', at + 19) - (at + 19));
                EXPECT_EQ(fourth, c.words[n % 2]) << "row " << n;
                ++rows;
            }
            // Read in the general font's code page the bytes showed as
            // Latin letters.
            for (const char* wrong : {"\xC3\x8B\xC2\xAE", "\xC3\x8A\xC3\xA9", "\xC2\x90"})
                EXPECT_EQ(text.find(wrong), text.npos) << text;
        }
        EXPECT_EQ(rows, 100);
        CSelectable::DeselectAll();
    }
}

// A printed list's heading shows the file's and the lesson's names as the
// screen does, whatever attribute 1's language: the stack's, the selection's
// and the Edit dialog's "as list" prints, in the code page of names 1252 and 932.
TEST_F(PrintGui, HeadingsShowTheFileAndLessonNamesAsTheScreenDoes) {
    const struct {
        int ansiCodePage;
        const char* title;
        const char* lesson;  // UTF-8
    } names[] = {{1252, "W\xC3\xB6rter.xml", "\xC3\x9C" "bung"},                                 // Wörter, Übung
                 {932, "\xE5\x8D\x98\xE8\xAA\x9E.xml", "\xE5\x8B\x95\xE8\xA9\x9E"}};  // 単語, 動詞
    for (const auto& n : names)
        for (const char* language : {"English", "Japanese", "Chinese simplified"}) {
            SCOPED_TRACE(std::to_string(n.ansiCodePage) + " " + language);
            profile->WriteInt("Options", "AnsiCodePage", n.ansiCodePage);
            CSelectable::DeselectAll();
            host.title = n.title;
            doc.SetAttrLanguages(language, "English", "English", "English");
            CStack* s = Fill(Utf8ToCodePage(n.lesson, 0), 3, 0, 3);
            const std::string heading = std::string(n.title) + ", " + n.lesson + ", Level 3";
            for (int print = 0; print < 3; ++print) {
                const int pages = printer->pages;
                if (print == 0) {
                    stackcmd::PrintAsList(*s);
                } else if (print == 1) {
                    s->GetButton().Select();
                    selcmd::PrintSelectionAsList(doc);
                } else {
                    CEditEntriesDlg edit(nullptr, doc);
                    edit.SetName(s->GetDescription());
                    edit.SetStack(s);
                    edit.Open();
                    edit.GetGrid()->SelectAll();
                    edit.RunCommand(CEditEntriesDlg::kPrintList);
                    edit.Session().Close(false);
                }
                ASSERT_EQ(printer->pages, pages + 1) << print;
                const std::string text = PdfText(1);
                EXPECT_NE(text.find(heading), std::string::npos) << print << ": " << text;
            }
        }
}

// An empty list goes through the printout as a job without pages.
TEST_F(PrintGui, AnEmptyListIsAJobWithoutPages) {
    PrintFonts fonts;
    EXPECT_EQ(GetService<IPrintingHost>().PrintEntries({}, printmode::kList, fonts, "complete listing", ""), 1);
    EXPECT_EQ(printer->jobs, 1);
    EXPECT_EQ(printer->pages, 0);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(PrintGui, AFlashcardPageDrawsOntoABitmap) {
    CStack* a = Fill("Verbs", 1, 0, 3);
    // A4 at 100 dots to the inch.
    wxBitmap bitmap(827, 1169, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    WxJobPrintout printout("Memora!", [&](IPrintJob& job) {
        CEntryPrinter cards;
        FontSpec none;
        cards.SetPrintFonts(nullptr, nullptr, nullptr, nullptr);
        job.StartPage();
        for (int i = 0; i < 3; ++i) cards.Print(job.Surface(), *a->GetEntries()[i], printmode::kFlashcards, i);
        job.EndPage();
        return PrintStatus::Printed;
    });
    printout.SetDC(&dc);
    printout.SetPPIPrinter(100, 100);
    printout.SetPageSizePixels(827, 1169);
    printout.SetPageSizeMM(210, 297);
    printout.OnPreparePrinting();
    ASSERT_EQ(printout.PageCount(), 1u);
    ASSERT_TRUE(printout.OnPrintPage(1));
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    // Ink inside the first card's first section (5..22 mm across, 5..13 mm
    // down: 20..87 by 20..51 dots), none beyond the third card's right edge.
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.GetRed(x, y) < 128) ++n;
        return n;
    };
    EXPECT_GT(dark(20, 20, 87, 51), 20);
    EXPECT_EQ(dark(740, 0, 827, 1169), 0);
    // The card border: 0.3 mm of black along the top edge of card 1 (y = 39 dots).
    EXPECT_GT(dark(60, 38, 190, 41), 100);
}

// A lesson whose name is too long for the first page still prints its
// entries: the heading takes the page and the entries start the next one.
// A short name keeps the entries on the heading's page. The stack's print
// (the name in its subtitle) and the selection's (the name as a heading
// among the entries), twice each.
TEST_F(PrintGui, EveryEntryOfALessonWithAVeryLongNameIsPrinted) {
    std::string words;
    for (int i = 0; i < 2000; ++i) words += "word ";
    const struct {
        const char* what;
        std::string name;
        int pages;
    } cases[] = {{"a short name", "Verbs", 1},
                 {"a name of 10,000 characters", std::string(10000, 'n'), 2},
                 // The name fits the first page, but the row after it would
                 // start below the page.
                 {"a name of 4,000 characters", std::string(4000, 'n'), 2},
                 {"a name of 2,000 words", words, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSelectable::DeselectAll();
        CStack* s = Fill(c.name, 1, 0, 2);
        for (int print = 0; print < 4; ++print) {
            SCOPED_TRACE(print);
            const int pages = printer->pages;
            if (print % 2 == 0) {
                stackcmd::PrintAsList(*s);
            } else {
                s->GetButton().Select();
                selcmd::PrintSelectionAsList(doc);
                CSelectable::DeselectAll();
            }
            ASSERT_EQ(printer->pages - pages, c.pages);
            std::string all;
            for (int page = 1; page <= c.pages; ++page) all += PdfText(page) + " ";
            // Both entries, in order; on the last page when the name filled
            // the first.
            const size_t first = all.find("word000 reading meaning of word000");
            const size_t second = all.find("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E reading meaning of word001");
            EXPECT_NE(first, std::string::npos) << all.substr(0, 300);
            EXPECT_NE(second, std::string::npos) << all.substr(0, 300);
            EXPECT_LT(first, second);
            if (c.pages == 2) {
                EXPECT_NE(PdfText(2).find("meaning of word001"), std::string::npos);
            }
        }
        CSelectable::DeselectAll();
    }
}

// The printer's surface answers text extents without asking the device for
// most texts: what it answers must be what the device measures, for texts
// with kerned pairs, ligatures (the URW face has "fi", "ffi", "ff"), runs of
// one letter, blanks and characters outside ASCII, at several heights, and
// again once other fonts were used.
TEST(PrintSurface, TextExtentsAreThoseTheDeviceMeasures) {
    cairo_surface_t* pdf = cairo_pdf_surface_create(nullptr, 595.276, 841.89);
    cairo_t* cr = cairo_create(pdf);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        const double scale = 72 / 254.0;
        WxDcPrintSurface surface(dc, scale, {2100, 2970});
        std::vector<std::string> texts = {"", " ", "f", "ff", "fff", "ffffff", "fffffff", "office affluent fjord",
                                          "AVATAR To Yo Wa Te LT", "AV", "ij", "word 12345", "  two  blanks  ",
                                          "naïve café", "日本語 and AV", "Tokyo~!@#$%^&*()_+{}|:\"<>?", "a\tb",
                                          std::string(300, 'W'), "The quick brown fox jumps over the lazy dog."};
        // Texts made of the letters that kern and ligate most.
        const std::string letters = "fiflAVTWYoaey.,- 1";
        uint32_t seed = 7;
        for (int i = 0; i < 300; ++i) {
            std::string t;
            for (int n = 1 + i % 23; n > 0; --n) {
                seed = seed * 1103515245 + 12345;
                t += letters[(seed >> 16) % letters.size()];
            }
            texts.push_back(t);
        }
        struct Font { const char* face; int weight; bool italic; };
        const Font fonts[] = {{"DejaVu Sans", 400, false}, {"Nimbus Sans", 400, false}, {"P052", 700, true},
                              {"DejaVu Sans Mono", 400, false}};
        for (int round = 0; round < 2; ++round)
            for (const Font& font : fonts)
                for (int height : {40, 97, 200}) {
                    FontSpec spec;
                    spec.face = font.face;
                    spec.weight = font.weight;
                    spec.italic = font.italic;
                    surface.SelectFont(spec, height);
                    surface.DrawText(" ", 0, 0);  // puts the selected font on the device
                    for (const std::string& t : texts) {
                        wxCoord w = 0, h = 0;
                        dc.GetTextExtent(t.empty() ? wxString(" ") : Wx(t), &w, &h);
                        const PrintSize device{t.empty() ? 0 : int(std::lround(w / scale)), int(std::lround(h / scale))};
                        const PrintSize answered = surface.TextExtent(t);
                        ASSERT_EQ(answered.width, device.width) << font.face << " " << height << " '" << t << "'";
                        ASSERT_EQ(answered.height, device.height) << font.face << " " << height << " '" << t << "'";
                    }
                }
    }
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
}

// The surface draws texts on a cairo graphics context through layouts it
// keeps (a text drawn again may still be laid out), and solid lines itself:
// every text looks as the device context draws it, in every font, whether it
// was drawn before in this font or in another one, after hundreds of others,
// on each page, and so does every line between them.
// Fonts: DejaVu Sans, Nimbus Sans, P052, DejaVu Sans Mono (and the
// desktop's fallback for the Japanese letters).
TEST(PrintSurface, TextsAndLinesLookAsTheDeviceDrawsThem) {
    const int w = 900, h = 700;
    struct Canvas {
        cairo_surface_t* image;
        cairo_t* cr;
        std::unique_ptr<wxGCDC> dc;
        explicit Canvas(int width, int height)
            : image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr(cairo_create(image)),
              dc(std::make_unique<wxGCDC>(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr))) {}
        ~Canvas() {
            dc.reset();
            cairo_destroy(cr);
            cairo_surface_destroy(image);
        }
        void Clear() {
            cairo_save(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        std::string Pixels() {
            cairo_surface_flush(image);
            return std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(image)),
                               size_t(cairo_image_surface_get_stride(image)) * cairo_image_surface_get_height(image));
        }
    };
    Canvas drawn(w, h), device(w, h);
    device.dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    device.dc->SetTextForeground(*wxBLACK);
    WxDcPrintSurface surface(*drawn.dc, 1.0, {w, h});  // a device unit a tenth of a millimetre
    std::vector<std::string> texts = {"AVATAR To Yo Wa Te LT", "office affluent fjord", "naïve café", "日本語 and AV",
                                      "https://memora.example.org/", "a\tb", "two\nlines", "  two  blanks  ", "AV"};
    uint32_t seed = 11;
    for (int i = 0; i < 600; ++i) {
        std::string t;
        for (int n = 1 + i % 17; n > 0; --n) {
            seed = seed * 1103515245 + 12345;
            t += "fiflAVTWYoaey.,- 1"[(seed >> 16) % 18];
        }
        texts.push_back(t);
    }
    struct Font { const char* face; int weight; bool italic; };
    const Font fonts[] = {{"DejaVu Sans", 400, false}, {"Nimbus Sans", 400, false}, {"P052", 700, true},
                          {"DejaVu Sans Mono", 400, false}};
    const int rows = h / 35;
    for (int page = 0; page < 2; ++page) {
        surface.NewPage();
        // The first texts again after all others: most are still laid out.
        std::vector<std::string> order = texts;
        order.insert(order.end(), texts.begin(), texts.begin() + 40);
        for (size_t first = 0; first < order.size(); first += rows) {
            drawn.Clear();
            device.Clear();
            for (size_t i = first; i < std::min(order.size(), first + rows); ++i) {
                const Font& font = fonts[(i + size_t(page)) % 4];
                FontSpec spec;
                spec.face = font.face;
                spec.weight = font.weight;
                spec.italic = font.italic;
                surface.SelectFont(spec, i % 3 == 0 ? 200 : 97);
                const int x = 10 + int(i % 7) * 3, y = 5 + int(i - first) * 35;
                surface.DrawText(order[i], x, y);
                device.dc->SetFont(drawn.dc->GetFont());  // the font the surface put on its device
                device.dc->DrawText(Wx(order[i]), x, y);
                // Solid lines between the texts (a card's marks): as the
                // device strokes them, 0 being the thinnest that shows.
                const int width = int(i % 4), x2 = x + 40 + int(i % 5) * 90, y2 = y + (i % 2 ? 0 : 20);
                surface.DrawLine(x + 400, y + 3, x2 + 400, y2 + 3, PrintPen::Solid, width);
                device.dc->SetPen(wxPen(*wxBLACK, width > 0 ? width : 2));
                device.dc->DrawLine(x + 400, y + 3, x2 + 400, y2 + 3);
            }
            ASSERT_TRUE(drawn.Pixels() == device.Pixels()) << "page " << page << ", texts from " << first << ": '"
                                                           << order[first] << "'";
        }
    }
}

// Dotted rules are rows of small square dots, each as wide as the line and
// as far from the next, on one grid of the page: a rule starts at its first
// whole dot. A box drawn over a rule hides it, a rule drawn after a box
// shows over it, on every page of the surface.
TEST(PrintSurface, DottedRulesAreSquareDotsInTheOrderDrawn) {
    const int w = 320, h = 200;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(image);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        WxDcPrintSurface surface(dc, 1.0, {w, h});  // a device unit a tenth of a millimetre
        ASSERT_EQ(surface.DotsDrawnAs(), WxDcPrintSurface::Dots::Pattern);
        const auto black = [&](int x, int y) {
            cairo_surface_flush(image);
            const unsigned char* px = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + x * 4;
            return px[0] < 64 && px[1] < 64 && px[2] < 64;
        };
        for (int page = 0; page < 2; ++page) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            surface.NewPage();
            surface.DrawLine(18, 20, 200, 20, PrintPen::Dotted, 4);   // across, dots 4 units
            surface.DrawLine(300, 18, 300, 150, PrintPen::Dotted, 4);  // down
            surface.DrawLine(20, 100, 200, 100, PrintPen::Dotted, 4);  // under the box
            surface.DrawBox(10, 90, 250, 112, 1);
            surface.DrawLine(20, 106, 200, 106, PrintPen::Dotted, 4);  // in the box
            surface.FinishPage();
            for (int x = 14; x < 200; ++x) {
                const bool dot = x >= 24 && x % 8 < 4;
                for (int y = 18; y < 22; ++y) {
                    ASSERT_EQ(black(x, y), dot) << page << " across " << x << "," << y;
                    if (x < 150) ASSERT_EQ(black(298 + (y - 18), x), dot) << page << " down " << x;
                }
                ASSERT_FALSE(black(x, 17)) << page << " " << x;
                ASSERT_FALSE(black(x, 22)) << page << " " << x;
                for (int y = 96; y < 103; ++y) ASSERT_FALSE(black(x, y)) << page << " under the box " << x << "," << y;
                if (x >= 24) ASSERT_EQ(black(x, 106), dot) << page << " in the box " << x;
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

// A PDF gets a pattern object for every fill with a pattern: the dotted
// rules of a page (of a list, of cards in their boxes) are one fill each way,
// so the file grows by a few objects a page, not by one for every rule.
TEST(PrintSurface, APagesDottedRulesAreOnePatternEachWayInAPdf) {
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* out, const unsigned char* data, unsigned int n) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &pdf, 595.276, 841.89);
    cairo_t* cr = cairo_create(surface);
    const int pages = 3;
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        WxDcPrintSurface page(dc, 72 / 254.0, {2100, 2970});
        for (int p = 0; p < pages; ++p) {
            page.NewPage();
            for (int i = 0; i < 40; ++i) page.DrawLine(100, 2700 + 6 * i, 2000, 2700 + 6 * i, PrintPen::Dotted, 0);
            for (int card = 0; card < 6; ++card) {
                const int left = 100 + card % 2 * 1000, top = 300 + card / 2 * 800;
                page.DrawBox(left, top, left + 900, top + 700, 3);
                page.DrawLine(left + 50, top + 300, left + 850, top + 300, PrintPen::Dotted, 0);
                page.DrawLine(left + 450, top + 50, left + 450, top + 650, PrintPen::Dotted, 0);
            }
            page.FinishPage();
            cairo_show_page(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    size_t patterns = 0;
    for (size_t at = pdf.find("/PatternType"); at != std::string::npos; at = pdf.find("/PatternType", at + 1))
        ++patterns;
    EXPECT_GE(patterns, size_t(pages));
    EXPECT_LE(patterns, size_t(2 * pages)) << pdf.size() << " bytes";
}

namespace {
// The current language is Chinese simplified: its strategy writes typed
// pinyin ("ni3") with tone marks.
class PrintPinyinGui : public PrintGui {
protected:
    void SetUp() override {
        profile->WriteString("Fonts", "GeneralFont", "NSimSun");
        profile->WriteInt("Fonts", "GeneralFontCharSet", 134);
        PrintGui::SetUp();
    }
};
}  // namespace

// Typed pinyin in a Chinese attribute prints as the screen shows it, with
// its tone marks, in the list (60 rows, two pages) and on the cards; an
// English attribute holding the same letters keeps them. Fonts: those of
// NamedFontLanguages.
TEST_F(PrintPinyinGui, PinyinPrintsWithItsToneMarksInTheListAndOnTheCards) {
    ASSERT_TRUE(GetLanguageTools()->GetLanguageStrategy()->UsesPinyin());
    doc.SetAttrLanguages("English", "Chinese simplified", "English", "English");
    CLesson* l = doc.NewLesson();
    l->SetName("Pinyin", false);
    CStack* s = l->GetStack(1);
    for (int i = 0; i < 60; ++i) {
        auto* e = new CEntry(s, 0, 0);
        char word[16];
        std::snprintf(word, sizeof word, "word%03d", i);
        e->SetAttr1(word);
        e->SetAttr2(i % 2 ? "ma1" : "ni3 hao3");
        e->SetAttr3("ni3 hao3");
        s->InsertEntry(e, true);
    }
    s->GetButton().Select();
    for (const bool cards : {false, true}) {
        SCOPED_TRACE(cards ? "cards" : "list");
        const int pages = printer->pages;
        if (cards)
            selcmd::PrintSelectionAsCards(doc);
        else
            selcmd::PrintSelectionAsList(doc);
        ASSERT_GE(printer->pages - pages, 2);
        int converted = 0, kept = 0;
        for (int page = 1; page <= printer->pages - pages; ++page) {
            const std::string text = PdfText(page);
            SCOPED_TRACE(text);
            for (size_t at = text.find("n\xC7\x90 h\xC7\x8Eo"); at != text.npos; at = text.find("n\xC7\x90 h\xC7\x8Eo", at + 1))
                ++converted;  // nǐ hǎo
            for (size_t at = text.find("m\xC4\x81"); at != text.npos; at = text.find("m\xC4\x81", at + 1))
                ++converted;  // mā
            for (size_t at = text.find("ni3 hao3"); at != text.npos; at = text.find("ni3 hao3", at + 1)) ++kept;
            EXPECT_EQ(text.find("ma1"), text.npos);
        }
        EXPECT_EQ(converted, 60);
        EXPECT_EQ(kept, 60);  // attribute 3 is English
    }
}
