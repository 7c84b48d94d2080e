/*
 * Reads and writes entries in the exchange record: seven fields each closed by byte 2, four
 * attribute texts and then three decimal numbers. ReadField takes bytes straight from the stream
 * buffer, and ReadRecord gathers all seven fields before touching the entry. ReadEntryRecords
 * repeats this over a whole text and collects entries locally, so the caller's list only grows on
 * success or with keepRead. WriteEntry and the two EntryRecord functions produce the same layout,
 * replacing byte 2 inside attributes so a written record reads back as seven fields.
 */
#include "persist/ImportExportFilter.h"

#include <climits>
#include <sstream>

#include "lang/CodePage.h"
#include "model/Entry.h"
#include "persist/PersistText.h"
#include "platform/Services.h"

namespace {
const char* const kNotImplemented = "Not implemented";
const char* const kCutRecord = "The entry records end in the middle of a record.";

// Reads one field up to byte 2. Returns true when the field was ended by byte
// 2 (the byte is consumed), false when the input ended first.
bool ReadField(std::istream& in, std::string& field) {
    field.clear();
    // The second argument true keeps leading white space, which belongs to the field. Reading the
    // buffer byte by byte passes every other byte, line breaks included, into the field unchanged.
    std::istream::sentry guard(in, true);  // no white space skipping
    if (!guard) return false;
    std::streambuf* sb = in.rdbuf();
    for (;;) {
        int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Setting end of file makes in.good() false, which is what ends the loop in
            // ReadEntryRecords.
            in.setstate(std::ios::eofbit);
            return false;
        }
        if (static_cast<char>(c) == entryformat::kFieldEnd) return true;
        field.push_back(static_cast<char>(c));
    }
}

// Used on the partial first field: white space after the last record, such as a closing line
// break, is not a cut record.
bool IsBlankOnly(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

void WriteAttr(std::ostream& out, std::string text) {
    for (char& c : text)
        if (c == entryformat::kFieldEnd) c = ' ';
    out << text << entryformat::kFieldEnd;
}
}  // namespace

void ImportExportFilterException::ShowMessage() const {
    GetUi().MessageBox(what(), "Filter failed", ui::OK, ui::NoIcon);
}

int LeadingInt(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' ||
                                field[i] == '\n' || field[i] == '\v' || field[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        any = true;
        // Once the value passes INT_MAX the remaining digits are still consumed but not added, so
        // a long digit run cannot overflow. "99999999999" ends at INT_MAX, and "-2147483648" gives
        // exactly INT_MIN.
        if (value < (long long)INT_MAX + 1) value = value * 10 + (field[i] - '0');
    }
    // A sign or white space alone, as in " -", gives 0.
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool CImportExportFilter::ReadEntry(std::istream& in, CEntry& entry, int format, const FontSpec* fonts) {
    if (format != entryformat::kReadRecord) throw ImportExportFilterException(kNotImplemented);
    std::array<int, 4> codePages{};
    // Without fonts each attribute gets code page 0.
    for (int i = 0; i < 4; ++i) codePages[size_t(i)] = fonts ? CodePageOfFont(&fonts[i]) : 0;
    return ReadRecord(in, entry, codePages);
}

bool CImportExportFilter::ReadRecord(std::istream& in, CEntry& entry, const std::array<int, 4>& codePages) {
    std::string fields[7];
    if (!ReadField(in, fields[0])) {
        // The input ended before the record's first field was closed: the end
        // of the records, unless real content was cut off.
        if (IsBlankOnly(fields[0])) return false;
        throw ImportExportFilterException(kCutRecord);
    }
    // A record that starts but ends before its seventh byte 2 is refused. The entry stays
    // untouched, because fields are applied only after all seven are read.
    for (int i = 1; i < 7; ++i) {
        if (!ReadField(in, fields[i])) throw ImportExportFilterException(kCutRecord);
    }
    for (int i = 0; i < 4; ++i) entry.SetAttrUnescaped(i, fields[i], codePages[size_t(i)]);
    // The numbers pass through LeadingInt before the stored-range clamps, so "12abc" gives 12 and
    // an empty field gives 0.
    entry.SetDaysSinceRefresh(ClampStoredDays(LeadingInt(fields[4])));
    entry.SetKnownCount(ClampStoredCount(LeadingInt(fields[5])));
    entry.SetUnknownCount(ClampStoredCount(LeadingInt(fields[6])));
    return true;
}

void CImportExportFilter::WriteEntry(std::ostream& out, const CEntry& entry, int format, const FontSpec*) {
    // The fonts are not looked at: attributes are written in their escaped form, with line breaks
    // as "^^".
    if (format != entryformat::kWriteRecord) throw ImportExportFilterException(kNotImplemented);
    WriteAttr(out, entry.GetAttr1Escaped());
    WriteAttr(out, entry.GetAttr2Escaped());
    WriteAttr(out, entry.GetAttr3Escaped());
    WriteAttr(out, entry.GetAttr4Escaped());
    // Plain decimals whatever locale the stream carries.
    out << std::to_string(entry.GetDaysSinceRefresh()) << entryformat::kFieldEnd
        << std::to_string(entry.GetKnownCount()) << entryformat::kFieldEnd
        << std::to_string(entry.GetUnknownCount()) << entryformat::kFieldEnd;
}

std::string CImportExportFilter::TakeTabField(std::string& line) {
    // "a\tb\tc" gives "a" and leaves "b\tc"; "abc" gives "abc" and leaves ""; a line of just
    // "\r\n" gives "" and stays unchanged.
    if (line.empty() || line == "\n" || line == "\r" || line == "\r\n") return std::string();
    size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        std::string all;
        all.swap(line);
        return all;
    }
    std::string field = line.substr(0, tab);
    line.erase(0, tab + 1);
    return field;
}

std::string EntryRecord(const CEntry& entry) {
    std::ostringstream out;
    // A temporary filter is enough, since writing keeps no state between records.
    CImportExportFilter().WriteEntry(out, entry, entryformat::kWriteRecord);
    return out.str();
}

std::string EntryRecords(const std::vector<const CEntry*>& entries) {
    std::ostringstream out;
    CImportExportFilter filter;
    for (const CEntry* e : entries)
        if (e) filter.WriteEntry(out, *e, entryformat::kWriteRecord);
    return out.str();
}

bool ReadEntryRecords(const std::string& text, std::vector<std::unique_ptr<CEntry>>& out,
                      std::string* error, bool keepRead, const std::array<int, 4>& codePages) {
    size_t nul = text.find('\0');
    // Only the text before the first NUL is read, such as clipboard text with its terminator.
    std::istringstream in(nul == std::string::npos ? text : text.substr(0, nul));
    CImportExportFilter filter;
    // The ANSI code page is a setting: read once, not for each text.
    std::array<int, 4> pages{};
    for (size_t i = 0; i < 4; ++i) pages[i] = ResolveCodePage(codePages[i]);
    std::vector<std::unique_ptr<CEntry>> read;
    try {
        // A text that ends right after a record's last byte 2 still passes good(). The next
        // ReadRecord then meets the end at once with an empty first field and returns false,
        // ending the loop.
        while (in.good()) {
            auto e = std::make_unique<CEntry>(nullptr, 0, 0);
            if (!filter.ReadRecord(in, *e, pages)) break;
            read.push_back(std::move(e));
        }
    } catch (const ImportExportFilterException& ex) {
        if (error) *error = ex.what();
        if (keepRead)
            for (auto& e : read) out.push_back(std::move(e));
        return false;
    }
    for (auto& e : read) out.push_back(std::move(e));
    return true;
}
