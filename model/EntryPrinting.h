#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/CommandHost.h"
#include "platform/FontSpec.h"
#include "platform/Print.h"

class CEntry;

// Entries printed onto pages, either as flashcards (printmode::kFlashcards)
// or as the rows of a list (printmode::kList). All lengths are tenths of a
// millimetre on the printable area, y growing downward (platform/Print.h).
//
// Flashcards: 50 x 70 mm on a pitch of 56 x 76 mm, 10 mm from the left and
// top edges, filled row by row; each card shows attributes 1, 2 and 3 in three
// sections whose fonts shrink until the text fits, with crop marks around the
// card and the product's web address at its foot.
//
// List: a row per entry, 11 mm from the top, one column per attribute (three
// when attribute 4 is empty), 4 mm fonts; a heading (an entry of kind 1)
// spans the page with a blank line above it and a rule below.
class CEntryPrinter {
public:
    static constexpr int kCardWidth = 500, kCardHeight = 700;
    static constexpr int kCardPitchX = 560, kCardPitchY = 760;
    static constexpr int kMargin = 100;
    static constexpr int kCropGap = 30, kCropArm = 100;
    static constexpr int kListFontHeight = 40;
    static constexpr int kListTop = 110;
    static constexpr int kListBottomZone = 200;

    // The fonts of attributes 1..4. A null font, or one of height 0, is the
    // general font (at least 5 points).
    void SetPrintFonts(const FontSpec* font1, const FontSpec* font2, const FontSpec* font3, const FontSpec* font4);
    const FontSpec& GetPrintFont(int index) const { return fonts_[index & 3]; }

    struct Result {
        int height = 0;         // list: the row's height
        bool pageFull = false;  // the page ends after this entry
        bool deferred = false;  // not printed: it goes first on the next page
        bool belowPage = false; // list: printed, but reaching below the page
    };
    // Prints the entry at a position of the current page (a card number or a
    // list row number, from 0 on every page; list row 0 comes first on each
    // page). mayDefer: the entry is not the first one of the page, so a row
    // that would reach below the page is left for the next page instead.
    // deferUnseen: a row whose first line would lie below the page is left
    // for the next page (the first entry after a subtitle, which the next
    // page does not repeat).
    Result Print(IPrintSurface& surface, const CEntry& entry, int mode, int position, bool mayDefer = false,
                 bool deferUnseen = false);

    // Cards per row and rows per page on a page of that size (at least 1).
    static int CardColumns(const PrintSize& page);
    static int CardRows(const PrintSize& page);

private:
    Result PrintCard(IPrintSurface& s, const CEntry& entry, int position);
    Result PrintListRow(IPrintSurface& s, const CEntry& entry, int position, bool mayDefer, bool deferUnseen);
    void DrawCardText(IPrintSurface& s, int index, int left, int top, int right, int bottom,
                      const std::string& text);
    std::string AttributeText(const CEntry& entry, int index) const;

    FontSpec fonts_[4];
    // The fonts' code pages and the cards' footer (settings, read once).
    int codePages_[4] = {0, 0, 0, 0};
    // Whether the screen draws the column through the language's renderer.
    bool languageDrawn_[4] = {false, false, false, false};
    std::string site_;
    bool siteRead_ = false;
    int usedHeight_ = 0;
};

// A text broken into lines that fit a width: at blanks, inside a word only
// when the word alone is wider than the line; CR LF and LF end lines.
struct PrintTextBlock {
    std::vector<std::string> lines;
    std::vector<int> widths;  // each line's width
    int width = 0;
    int height = 0;
    int lineHeight = 0;
};
PrintTextBlock WrapPrintText(IPrintSurface& surface, const std::string& text, int width);
// The same block's first lines: it stops once the block is higher than
// maxHeight (it then holds the lines of the whole block that start no lower
// than maxHeight, at least one).
PrintTextBlock WrapPrintText(IPrintSurface& surface, const std::string& text, int width, int maxHeight);

// The header line of a printed list page: the title, 15 blanks, the date as
// d.m.yyyy, two blanks, hh:mm, two blanks and "Page " with the number.
std::string PrintHeaderLine(const std::string& title, int64_t time, int page);

// Asks for a printer and prints the entries (not owned, not changed) in the
// mode, each attribute in its own font and code page. List pages start with
// the header line; the subtitle (empty: none) follows it on the first page,
// or takes the first card. On a list page both are headings (kind 1: the
// page's full width, a rule below, the text as UTF-8 in attribute 1's font). Returns 1 when printed (an empty list
// too: the job then has no page), 0 when cancelled or failed (after one
// error box).
int PrintEntries(IPrintBackend& backend, const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts,
                 const std::string& title, const std::string& subtitle);

// The print error box: the text, captioned "printting Memora! Error " and the
// error number. Returns 0.
int ShowPrintError(const std::string& text, int errorCode);

// The printing host of the program: PrintEntries on the installed printers.
class CPrintingHost : public IPrintingHost {
public:
    int PrintEntries(const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts, const std::string& title,
                     const std::string& subtitle) override;
};
