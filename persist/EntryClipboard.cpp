/*
 * Carries entry records over the clipboard with the four attribute code pages of their writer, and
 * converts them into a target document's code pages on paste. The two builders pair the records
 * with the document's or a tool's pages; ClipboardRecordsFor reads them back, and
 * ConvertEntryRecords walks the fields of each seven-field record, passing only fields 0-3 through
 * Recode. A text that cannot be recoded stops the whole paste, and the error names its attribute.
 */
#include "persist/EntryClipboard.h"
#include "platform/BoxDefaults.h"

#include "lang/CodePage.h"
#include "model/DocumentData.h"
#include "model/FrontDocument.h"
#include "persist/ImportExportFilter.h"
#include "platform/BoxDefaults.h"

const char* const kPasteRefusedCaption = "Paste";

namespace {
constexpr int kFieldsPerRecord = 7;

// The text in the target code page, or nullopt when it would not read back
// as the same characters.
std::optional<std::string> Recode(const std::string& text, int from, int to) {
    try {
        const std::u16string wide = ConvertToWide(text, from);
        // A replacement character means the source bytes were not valid text of the source code
        // page, so the text is refused.
        if (wide.find(u'\uFFFD') != std::u16string::npos) return std::nullopt;
        // The conversion tells whether it reads back: no second conversion.
        Held held = Held::ReadBackToTell;
        std::string out = ConvertFromWideHeld(wide, to, &held);
        // Held::No means the target page lacks a character; if the conversion left ReadBackToTell
        // unchanged it could not decide, so only then is the result converted back and compared.
        if (held == Held::No || (held == Held::ReadBackToTell && ConvertToWide(out, to) != wide)) return std::nullopt;
        return out;
    } catch (const CodePageError&) {
        return std::nullopt;
    }
}
}  // namespace

AttributeCodePages DocumentCodePages(const CDocumentData& doc) {
    AttributeCodePages pages{};
    for (int i = 0; i < 4; ++i) pages[size_t(i)] = ResolveCodePage(CodePageOfCharset(doc.GetAttributeCharset(i)));
    return pages;
}

ClipboardData EntryClipboardData(const CDocumentData& doc, std::string records) {
    ClipboardData data;
    data.entryRecords = std::move(records);
    data.entryCodePages = DocumentCodePages(doc);
    return data;
}

ClipboardData ToolEntryClipboardData(std::string records, const AttributeCodePages& codePages) {
    ClipboardData data;
    data.entryRecords = std::move(records);
    data.entryCodePages = codePages;
    return data;
}

bool ConvertEntryRecords(std::string& records, const AttributeCodePages& from, const AttributeCodePages& to,
                         int* attribute) {
    AttributeCodePages src{}, dst{};
    bool same = true;
    for (size_t i = 0; i < 4; ++i) {
        src[i] = ResolveCodePage(from[i]);
        dst[i] = ResolveCodePage(to[i]);
        same = same && src[i] == dst[i];
    }
    // Identical resolved pages leave the records as they are, without building a copy.
    if (same) return true;
    std::string out;
    out.reserve(records.size());
    size_t pos = 0;
    // The field counter runs across record boundaries, so field % 7 gives the position within a
    // record: field 9 is position 2, attribute 2; positions 4-6 are copied unchanged.
    for (int field = 0; pos < records.size(); ++field) {
        size_t end = records.find(entryformat::kFieldEnd, pos);
        if (end == std::string::npos) end = records.size();
        const std::string text = records.substr(pos, end - pos);
        const size_t a = size_t(field % kFieldsPerRecord);
        if (a < 4 && src[a] != dst[a] && !text.empty()) {
            std::optional<std::string> converted = Recode(text, src[a], dst[a]);
            if (!converted) {
                if (attribute) *attribute = int(a);
                // Returning before the final assignment leaves the caller's records unchanged.
                return false;
            }
            out += *converted;
        } else {
            out += text;
        }
        // The separator is written back only where one was found, so a final field without a
        // terminator stays without one.
        if (end < records.size()) out += entryformat::kFieldEnd;
        pos = end + 1;
    }
    records = std::move(out);
    return true;
}

std::optional<std::string> ClipboardRecordsFor(const ClipboardData& clipboard, const CDocumentData& doc,
                                               std::string* error) {
    if (error) error->clear();
    std::optional<std::string> records = clipboard.entryRecords;
    if (!records) return std::nullopt;
    const std::optional<AttributeCodePages> from = clipboard.entryCodePages;
    // Records from a writer that named no code pages are passed on unconverted.
    if (!from) return records;
    const AttributeCodePages to = DocumentCodePages(doc);
    int attribute = 0;
    if (ConvertEntryRecords(*records, *from, to, &attribute)) return records;
    if (error) {
        // A stack of a document behind the one in front: the box says which.
        if (!IsFrontDocument(doc)) *error = "Document '" + QuotedForBox(doc.GetTitle(true)) + "': ";
        *error += "The copied entries are in other languages than this document: their texts of the attribute \"" +
                 QuotedForBox(CodePageToUtf8(doc.GetAttributeName(attribute), 0)) + "\" cannot be written in code page " +
                 std::to_string(to[size_t(attribute)]) + " of this document. Nothing was pasted.";
    }
    return std::nullopt;
}
