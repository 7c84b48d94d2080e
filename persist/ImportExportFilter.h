#pragma once
#include <array>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/Stack.h"
#include "platform/FontSpec.h"

class CEntry;

// A format number the filter does not know, or input it cannot read. Shown to
// the user with the caption "Filter failed" (the stack's entry reader and
// writer report every EntryFilterError that way).
class ImportExportFilterException : public EntryFilterError {
public:
    explicit ImportExportFilterException(const std::string& message) : EntryFilterError(message) {}
    // A box without owner: the message, caption "Filter failed", OK only.
    void ShowMessage() const;
};

// Format numbers of the entry filters.
namespace entryformat {
// Reading: 1-4 text-file lines, 5 the exchange record.
constexpr int kReadRecord = 5;
// Writing: 1-5 text-file lines, 6 the exchange record.
constexpr int kWriteRecord = 6;
constexpr char kFieldEnd = '\x02';
}  // namespace entryformat

// Reader and writer of entries in a numbered format. This base knows only the
// exchange record: seven fields, each ended by byte 2 (attributes 1-4 with
// every line break written as "^^", the days since refresh, the known and the
// unknown count as signed decimals); nothing separates two records.
//
// fonts: the document's four attribute fonts (an array of four, or null);
// filters that convert text by code page, and the reading of "^^", look at
// them.
class CImportExportFilter {
public:
    virtual ~CImportExportFilter() = default;

    // Format 5 reads one record into the (new) entry. Returns false at the end
    // of the input (nothing left to read). A record whose attribute 1 is empty
    // is read whole and gives an entry with an empty attribute 1. Input that
    // ends inside a record throws ImportExportFilterException, so a cut record
    // stream is never taken for complete. Other formats throw "Not
    // implemented".
    // The fonts give the code pages in which "^^" is looked for (null: the
    // ANSI code page).
    virtual bool ReadEntry(std::istream& in, CEntry& entry, int format, const FontSpec* fonts = nullptr);
    // Format 5 with the code pages of the four attributes given.
    bool ReadRecord(std::istream& in, CEntry& entry, const std::array<int, 4>& codePages);
    // Format 6 writes one record of the entry. A byte 2 inside an attribute
    // would split the record on reading, so it is written as a blank. Other
    // formats throw "Not implemented".
    virtual void WriteEntry(std::ostream& out, const CEntry& entry, int format,
                            const FontSpec* fonts = nullptr);

    // Splits the next tab-separated field off the line: an empty line (or one
    // holding only "\n", "\r" or "\r\n") gives an empty field and stays as it
    // is; no TAB gives the whole line and empties it; else the text before the
    // first TAB, the line keeping what follows the TAB.
    static std::string TakeTabField(std::string& line);
};

// The record of one entry (format 6) as bytes.
std::string EntryRecord(const CEntry& entry);
// The records of the entries, in order, as one text (the clipboard payload
// without its terminating NUL).
std::string EntryRecords(const std::vector<const CEntry*>& entries);

// Reads every record of a text (up to its first NUL, as the clipboard holds
// it) into new entries (owner null, ID 0, kind 0). All or nothing: a text that
// ends inside a record gives false, no entries and the reason in *error.
// With keepRead, the records read before the bad one are kept in out (the
// answer is still false). codePages: those of the four attribute texts, in
// which "^^" is looked for (0 for the ANSI code page).
bool ReadEntryRecords(const std::string& text, std::vector<std::unique_ptr<CEntry>>& out,
                      std::string* error = nullptr, bool keepRead = false,
                      const std::array<int, 4>& codePages = {});

// The leading decimal integer of a field (white space skipped, optional sign,
// digits up to the first non-digit; clamped to the int range); 0 when the
// field holds no number.
int LeadingInt(const std::string& field);
