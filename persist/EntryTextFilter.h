#pragma once
#include "persist/ImportExportFilter.h"

// Entries as lines of text files, one entry per line.
//
// Import formats (ReadEntry):
//   1  attribute 1 TAB attribute 2 TAB attribute 3 TAB attribute 4
//   2  as 1, the fields of Japanese attributes (code page 932) converted
//      from EUC-JP (Japanese level), the others in their own code page
//   3  one EDICT line "headword [reading] /meaning/...", split first, then
//      headword and reading converted from EUC-JP, the meanings only when
//      attribute 3 is Japanese
//   4  as 1 in UTF-8, each field converted to its attribute's code page
//   5  the exchange record (the base filter)
// Export formats (WriteEntry), every line ending in exactly one CR LF:
//   1  attribute 1 TAB attribute 2 TAB attribute 3 TAB attribute 4
//   2, 3  as 1, the fields of Japanese attributes converted to EUC-JP
//      (identical bytes)
//   4  the EDICT line of attributes 1-3, headword and reading converted to
//      EUC-JP, the meanings only when attribute 3 is Japanese
//   5  as 1, each attribute with its TAB or CR LF in UTF-8 from its code page
//   6  the exchange record (the base filter)
// Without fonts every attribute counts as Japanese. A character EUC-JP
// cannot hold is written as "?" (TextsWithUnheldWritten counts such texts).
// In every format a line break inside an attribute (CR LF, or a CR or LF on
// its own) travels as "^^", which comes back as CR LF. The TAB-separated
// exports (1, 2, 3, 5) write a TAB inside a text as a blank, so that every
// line keeps its four fields.
//
// Lines end at LF; a CR before the LF is dropped as the line is read, so
// files with CR LF and with LF line ends read alike. The EDICT formats parse
// and compose EDICT lines whatever the current language is.
// The first text an import had to store with a like character or '?' for
// characters its attribute's code page cannot hold exactly.
struct ImportLoss {
    int attribute = -1;     // 0-3; -1 while every text fitted
    std::string character;  // the first character not held, UTF-8
    std::string storedAs;   // what is stored in its place, UTF-8
    bool Any() const { return attribute >= 0; }
};

class CEntryTextFilter : public CImportExportFilter {
public:
    // Format 4 notes in *loss the first field its attribute's code page
    // cannot hold exactly (the field is still stored, as the conversion
    // gives it); null notes nothing.
    void ReportLossTo(ImportLoss* loss) { loss_ = loss; }

    // False for a line holding only blanks and TABs (or nothing: the end of
    // the input); the caller reads on while the stream is good.
    bool ReadEntry(std::istream& in, CEntry& entry, int format, const FontSpec* fonts = nullptr) override;
    void WriteEntry(std::ostream& out, const CEntry& entry, int format, const FontSpec* fonts = nullptr) override;

    // The texts the TAB-separated exports wrote with a blank in place of a
    // TAB, counted over every WriteEntry of this filter.
    int TextsWithTabWritten() const { return textsWithTab_; }
    // The texts the EUC-JP exports wrote with "?" in place of characters
    // EUC-JP cannot hold, counted over every WriteEntry of this filter.
    int TextsWithUnheldWritten() const { return textsWithUnheld_; }

    // Reads one line up to LF (consumed), dropping one CR before it. False at
    // the end of the input when nothing was read.
    static bool ReadLine(std::istream& in, std::string& line);

private:
    std::string TabFieldText(const CEntry& e, int i);
    // Attribute i's code page (the ANSI code page resolved), read from the
    // settings once for the fonts of the job.
    int CodePageOf(const FontSpec* fonts, int i);
    bool IsJapaneseField(const FontSpec* fonts, int i);

    const FontSpec* pagesFonts_ = nullptr;
    int pages_[4] = {0, 0, 0, 0};
    bool pagesKnown_ = false;

    ImportLoss* loss_ = nullptr;
    int textsWithTab_ = 0;
    int textsWithUnheld_ = 0;
};

// The filter as the stack's entry reader and writer (CStack::ReadEntries,
// CStack::WriteEntries) take it. fonts: the document's four attribute fonts
// (kept by pointer; null for none).
EntryReadFn TextFilterReader(int format, const FontSpec* fonts);
EntryWriteFn TextFilterWriter(int format, const FontSpec* fonts);
