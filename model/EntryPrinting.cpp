#include "model/EntryPrinting.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "platform/BoxDefaults.h"
#include "platform/Product.h"
#include "platform/Services.h"

namespace {
// Length of the UTF-8 sequence that starts with this byte (1 for a stray
// continuation byte, so a broken text still advances).
size_t Utf8Length(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// Breaks the lines of a text at a width into a block. A line takes
// characters while the line so far with the next character added still fits;
// the line then ends after its last blank (a blank at the break is dropped)
// or, in a word wider than the line, before the character that did not fit.
// A line's first character is taken whatever its width.
//
// A line never gets narrower when a character is added, so the characters
// that fit are found by a search rather than one measurement per character:
// first as many characters as the line before held, then galloping on and
// halving back. Each line is measured a few times whatever its length.
class LineWrapper {
public:
    LineWrapper(IPrintSurface& s, int width, PrintTextBlock& block, int maxHeight)
        : s_(s), width_(width), block_(block), maxHeight_(maxHeight) {
        // A card's section wraps a few short lines: room for their search.
        bounds_.reserve(64);
    }

    // The block is higher than asked: the lines after are not needed.
    bool Full() const {
        return !block_.lines.empty() && int64_t(block_.lines.size()) * block_.lineHeight > maxHeight_;
    }

    // Breaks one line (no line ends in it).
    void Wrap(std::string_view line) {
        line_ = line;
        size_t start = 0, end = 0;  // the line so far: line[start, end)
        while (end < line.size() && !Full()) {
            if (start == end) end = Next(end);
            end = LongestFit(start, end);
            if (end == line.size()) break;
            const size_t after = Next(end);
            if (line[end] == ' ') {  // a blank at the end of a line is dropped
                Emit(start, end);
                start = end = after;
                continue;
            }
            const size_t blank = LastBlank(start, end);
            if (blank != std::string_view::npos) {
                Emit(start, blank);
                start = blank + 1;
            } else {
                Emit(start, end);
                start = end;
            }
            end = after;
        }
        if (!Full()) Emit(start, end);
    }

private:
    size_t Next(size_t i) const { return std::min(line_.size(), i + Utf8Length((unsigned char)line_[i])); }

    size_t Chars(size_t from, size_t to) const {
        size_t n = 0;
        for (size_t i = from; i < to; i = Next(i)) ++n;
        return n;
    }

    size_t LastBlank(size_t start, size_t end) const {
        for (size_t i = end; i > start; --i)
            if (line_[i - 1] == ' ') return i - 1;
        return std::string_view::npos;
    }

    bool Fits(size_t start, size_t end) {
        probe_.assign(line_.data() + start, end - start);
        const int w = s_.TextExtent(probe_).width;
        if (w > width_) return false;
        fitStart_ = start, fitEnd_ = end, fitWidth_ = w;
        return true;
    }

    // The end of the line from start that takes, after end, every character
    // with which the line still fits.
    size_t LongestFit(size_t start, size_t end) {
        const size_t held = Chars(start, end);
        // bounds_[i]: the end after i more characters (up to the line's end).
        bounds_.assign(1, end);
        auto bound = [&](size_t i) {
            while (bounds_.size() <= i && bounds_.back() < line_.size()) bounds_.push_back(Next(bounds_.back()));
            return std::min(i, bounds_.size() - 1);
        };
        size_t lo = 0, hi = 0;  // lo fits; hi does not
        size_t step = guess_ > held ? guess_ - held : 1;
        for (bool first = true;; first = false) {
            const size_t probe = bound(lo + step);
            if (probe == lo) {  // the rest of the line fits
                guess_ = held + lo;
                return bounds_[lo];
            }
            if (!Fits(start, bounds_[probe])) {
                hi = probe;
                break;
            }
            lo = probe;
            step = first ? 1 : 2 * step;
        }
        while (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            if (Fits(start, bounds_[mid])) lo = mid;
            else hi = mid;
        }
        guess_ = held + lo;
        return bounds_[lo];
    }

    void Emit(size_t start, size_t end) {
        block_.lines.emplace_back(line_.substr(start, end - start));
        // The last line that fitted was measured already.
        const int w = start == fitStart_ && end == fitEnd_ ? fitWidth_ : s_.TextExtent(block_.lines.back()).width;
        block_.width = std::max(block_.width, w);
        block_.widths.push_back(w);
    }

    IPrintSurface& s_;
    const int width_;
    PrintTextBlock& block_;
    const int maxHeight_;
    std::string_view line_;
    std::string probe_;
    std::vector<size_t> bounds_;
    size_t guess_ = 16;
    size_t fitStart_ = std::string_view::npos, fitEnd_ = 0;
    int fitWidth_ = 0;
};

void DrawBlock(IPrintSurface& s, const PrintTextBlock& block, int x, int y) {
    for (const std::string& line : block.lines) {
        s.DrawText(line, x, y);
        y += block.lineHeight;
    }
}
}  // namespace

PrintTextBlock WrapPrintText(IPrintSurface& surface, const std::string& text, int width) {
    return WrapPrintText(surface, text, width, INT_MAX);
}

PrintTextBlock WrapPrintText(IPrintSurface& surface, const std::string& text, int width, int maxHeight) {
    PrintTextBlock block;
    block.lineHeight = surface.TextExtent("#").height;
    LineWrapper wrapper(surface, width, block, maxHeight);
    const std::string_view all(text);
    for (size_t start = 0; !wrapper.Full();) {
        const size_t end = all.find('\n', start);
        std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        wrapper.Wrap(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    block.height = int(block.lines.size()) * block.lineHeight;
    return block;
}

void CEntryPrinter::SetPrintFonts(const FontSpec* font1, const FontSpec* font2, const FontSpec* font3,
                                  const FontSpec* font4) {
    const FontSpec* given[4] = {font1, font2, font3, font4};
    for (int i = 0; i < 4; ++i) {
        if (given[i] && given[i]->heightTenths != 0) fonts_[i] = *given[i];
        else fonts_[i] = GetLanguageTools()->GetGeneralLogFont(50, 0);
        codePages_[i] = ResolveCodePage(AttributeCodePageOfFont(fonts_[i]));
        // A column the screen draws with the language's own renderer shows
        // typed pinyin with its tone marks ("ni3" as nǐ); so does the paper.
        const LanguageToolsRef tools = GetLanguageTools();
        languageDrawn_[i] = tools && tools->ChooseTextRenderer(&fonts_[i], 0).kind == TextRendererKind::FarEast;
    }
}

std::string CEntryPrinter::AttributeText(const CEntry& entry, int index) const {
    // A heading holds UTF-8: file and lesson names print as the screen shows
    // them, whatever attribute 1's code page can hold.
    if (entry.GetKind() == 1) return entry.GetAttr(index);
    const std::string& text = entry.GetAttr(index);
    if (const LanguageToolsRef tools = languageDrawn_[index] ? GetLanguageTools() : nullptr) {
        auto strategy = tools->GetLanguageStrategy();
        if (strategy && strategy->UsesPinyin())
            return AttributeTextForDisplay(strategy->ConvertTypedText(text.c_str(), nullptr), codePages_[index]);
    }
    return AttributeTextForDisplay(text, codePages_[index]);
}

int CEntryPrinter::CardColumns(const PrintSize& page) {
    return std::max(1, (page.width - 2 * kMargin) / kCardPitchX);
}

int CEntryPrinter::CardRows(const PrintSize& page) {
    return std::max(1, (page.height - 2 * kMargin) / kCardPitchY);
}

CEntryPrinter::Result CEntryPrinter::Print(IPrintSurface& surface, const CEntry& entry, int mode, int position,
                                           bool mayDefer, bool deferUnseen) {
    if (mode == printmode::kFlashcards) return PrintCard(surface, entry, position);
    if (mode == printmode::kList) return PrintListRow(surface, entry, position, mayDefer, deferUnseen);
    Result none;
    none.pageFull = true;
    return none;
}

CEntryPrinter::Result CEntryPrinter::PrintCard(IPrintSurface& s, const CEntry& entry, int position) {
    const PrintSize page = s.PageSize();
    const int columns = CardColumns(page);
    const int rows = CardRows(page);
    const int column = position % columns, row = position / columns;
    const int left = kMargin + kCardPitchX * column, top = kMargin + kCardPitchY * row;
    const int right = left + kCardWidth, bottom = top + kCardHeight;

    // Crop marks: a cross at each corner of the card widened by the gap.
    const int cl = left - kCropGap, ct = top - kCropGap, cr = right + kCropGap, cb = bottom + kCropGap;
    for (int x : {cl, cr})
        for (int y : {ct, cb}) {
            s.DrawLine(x - kCropArm, y, x + kCropArm, y, PrintPen::Solid, 0);
            s.DrawLine(x, y - kCropArm, x, y + kCropArm, PrintPen::Solid, 0);
        }
    // The card covers the inner arms of the marks.
    s.DrawBox(left, top, right, bottom, 3);

    const int il = left + kCropGap, it = top + kCropGap, ir = right - kCropGap, ib = bottom - kCropGap;
    const int section = (ib - it) / 3;
    for (int k = 0; k < 3; ++k) {
        int st = it + k * section;
        DrawCardText(s, k, il, st, ir, st + section, AttributeText(entry, k));
        if (k < 2) s.DrawLine(il, st + section, ir, st + section, PrintPen::Dotted, 0);
    }
    // Footer: the product's address, centred in the band below section 3.
    const int footerTop = it + 3 * section;
    s.SelectFont(GetLanguageTools()->GetGeneralFont(), 20);
    if (!siteRead_) {
        site_ = GetProductSite();
        siteRead_ = true;
    }
    PrintSize ext = s.TextExtent(site_);
    s.DrawText(site_, il + ((ir - il) - ext.width) / 2, footerTop + (kCropGap - ext.height) / 2);

    Result r;
    r.pageFull = position + 1 >= columns * rows;
    return r;
}

void CEntryPrinter::DrawCardText(IPrintSurface& s, int index, int left, int top, int right, int bottom,
                                 const std::string& text) {
    static const int kStartHeight[3] = {200, 150, 100};
    const int width = right - left, height = bottom - top;
    int h = kStartHeight[index];
    PrintTextBlock block;
    for (;;) {
        s.SelectFont(fonts_[index], h);
        // Lines below the section are neither drawn nor needed to see
        // that the text does not fit.
        block = WrapPrintText(s, text, width, height);
        bool fits = block.height <= height && block.width <= width;
        if (fits || h < 50) break;
        h -= 10;
    }
    int y = top;
    if (block.height < height) y = top + (height - block.height) / 2;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        // Text that never fits is cut at the section's foot.
        if (y + block.lineHeight > bottom && y != top) break;
        // Each line was measured in this font when it was broken.
        s.DrawText(block.lines[i], left + (width - block.widths[i]) / 2, y);
        y += block.lineHeight;
    }
}

CEntryPrinter::Result CEntryPrinter::PrintListRow(IPrintSurface& s, const CEntry& entry, int position,
                                                  bool mayDefer, bool deferUnseen) {
    if (position == 0) usedHeight_ = 0;
    const PrintSize page = s.PageSize();
    s.SelectFont(fonts_[0], kListFontHeight);
    const int line = s.TextExtent("#").height;
    int top = 10 * position + usedHeight_ + kListTop;
    const int left = kMargin, right = page.width - kMargin;
    Result r;

    // A row none of whose lines is on the page would be on no page.
    const bool unseen = deferUnseen && top + (entry.GetKind() == 1 ? 2 * line : line) > page.height;
    if (unseen) {
        r.deferred = r.pageFull = true;
        return r;
    }
    if (entry.GetKind() == 1) {
        top += line;
        // Lines below the page would print on no page: a long text ends at
        // the page's foot.
        PrintTextBlock block = WrapPrintText(s, AttributeText(entry, 0), right - left, page.height - top);
        r.belowPage = top + block.height + 20 > page.height;
        // A heading that would reach below the page goes first on the next.
        if (mayDefer && r.belowPage) {
            r.deferred = r.pageFull = true;
            return r;
        }
        usedHeight_ += line;
        DrawBlock(s, block, left, top);
        s.DrawLine(left, top + block.height + 20, right, top + block.height + 20, PrintPen::Solid, 2);
        usedHeight_ += block.height;
        r.height = block.height;
    } else {
        const int column = (right - left) / 4, gap = (right - left) / 40;
        const int columns = entry.GetAttr4().empty() ? 3 : 4;
        PrintTextBlock blocks[4];
        int lefts[4];
        int height = 0;
        for (int k = 0; k < columns; ++k) {
            lefts[k] = left + k * column;
            int cellRight = k == columns - 1 ? right : lefts[k] + column - gap;
            s.SelectFont(fonts_[k], kListFontHeight);
            blocks[k] = WrapPrintText(s, AttributeText(entry, k), cellRight - lefts[k], page.height - top);
            height = std::max(height, blocks[k].height);
        }
        r.belowPage = top + height > page.height;
        // A row that would reach below the page goes first on the next.
        if (mayDefer && r.belowPage) {
            r.deferred = r.pageFull = true;
            return r;
        }
        for (int k = 0; k < columns; ++k) {
            s.SelectFont(fonts_[k], kListFontHeight);
            DrawBlock(s, blocks[k], lefts[k], top);
        }
        s.DrawLine(left, top + height, right, top + height, PrintPen::Dotted, 0);
        r.height = height;
    }
    usedHeight_ += r.height;
    // A row that starts within the bottom 20 mm ends the page.
    r.pageFull = top >= page.height - kListBottomZone;
    return r;
}

std::string PrintHeaderLine(const std::string& title, int64_t time, int page) {
    std::time_t t = std::time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d.%d.%04d  %02d:%02d  Page %d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, page);
    return title + std::string(15, ' ') + buf;
}

int ShowPrintError(const std::string& text, int errorCode) {
    GetUi().MessageBox(text, "printting Memora! Error " + std::to_string(errorCode), ui::OK, ui::Error);
    return 0;
}

int PrintEntries(IPrintBackend& backend, const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts,
                 const std::string& title, const std::string& subtitle) {
    WaitCursor wait;
    // An empty list still asks for the printer and starts and ends the job;
    // the body then prints no page, not even a header.
    CEntryPrinter printer;
    printer.SetPrintFonts(&fonts[0], &fonts[1], &fonts[2], &fonts[3]);
    const int64_t now = GetClock().Now();

    auto body = [&](IPrintJob& job) {
        IPrintSurface& s = job.Surface();
        int page = 1;
        bool withSubtitle = !subtitle.empty();
        size_t next = 0;
        while (next < entries.size()) {
            if (!job.StartPage()) return PrintStatus::StartPageFailed;
            int first = 0;
            if (mode == printmode::kList) {
                // The header and the subtitle are headings: full width, a
                // blank line above and a solid rule below.
                CEntry header(nullptr, 1, 1);
                header.SetAttr1(PrintHeaderLine(title, now, page++));
                printer.Print(s, header, mode, 0);
                first = 1;
            }
            // After a subtitle that did not fit, or that leaves no room for
            // the first line of the entry after it, that entry goes on the
            // next page (the subtitle is not repeated there).
            bool deferFirst = false, afterSubtitle = withSubtitle;
            if (withSubtitle) {
                CEntry sub(nullptr, 1, 1);
                sub.SetAttr1(subtitle);
                deferFirst = printer.Print(s, sub, mode, first++).belowPage;
            }
            // Otherwise the first entry of a page is always printed, so every
            // page takes at least one.
            for (int k = 0; next < entries.size(); ++k) {
                CEntryPrinter::Result r =
                    printer.Print(s, *entries[next], mode, first + k, k > 0 || deferFirst, k == 0 && afterSubtitle);
                if (r.deferred) break;
                ++next;
                if (r.pageFull) break;
            }
            if (!job.EndPage()) return PrintStatus::EndPageFailed;
            withSubtitle = false;
        }
        return PrintStatus::Printed;
    };
    const IPrintBackend::Outcome outcome = backend.Print("Memora!", body);
    // Under the failure's own text, a line naming the file printed into and
    // what the printing system said.
    auto fail = [&](const std::string& text) {
        std::string detail;
        if (!outcome.outputFile.empty()) detail = "Output file " + QuotedForBox(outcome.outputFile);
        if (!outcome.reason.empty()) detail += (detail.empty() ? "" : ": ") + QuotedForBox(outcome.reason);
        return ShowPrintError(detail.empty() ? text : text + "\n" + detail, outcome.errorCode);
    };
    switch (outcome.status) {
    case PrintStatus::Printed: return 1;
    case PrintStatus::Cancelled: return 0;
    case PrintStatus::NoDevice: return fail("device context on default printer error");
    case PrintStatus::StartDocFailed: return fail("StartDoc() failed.");
    case PrintStatus::StartPageFailed: return fail("StartPage() failed.");
    case PrintStatus::EndPageFailed: return fail("EndPage() failed.");
    }
    return 0;
}

int CPrintingHost::PrintEntries(const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts,
                                const std::string& title, const std::string& subtitle) {
    return ::PrintEntries(GetService<IPrintBackend>(), entries, mode, fonts, title, subtitle);
}
