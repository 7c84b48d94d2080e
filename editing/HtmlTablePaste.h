#pragma once
#include <string>

// Text pasted into the List Import Wizard: the clipboard's HTML (or plain
// text) turned into 8-bit text, and HTML tables turned into lines of
// TAB-separated cells. Everything works on bytes and runs in time linear in
// the text's length, whatever the markup looks like.
namespace htmlpaste {

// The HTML payload of the clipboard as UTF-8: a UTF-16 payload that starts
// with a byte-order mark (little or big endian) is converted, a UTF-8
// byte-order mark is dropped, anything else is taken as it is.
std::string PayloadToUtf8(const std::string& payload);

// The part between "<!--StartFragment-->" and the first "<!--EndFragment-->"
// after it; a start marker without an end marker gives the rest of the text;
// without a start marker the whole text.
std::string ExtractFragment(const std::string& text);

// The pasted UTF-8 text cleaned for the source edit: every no-break space
// (UTF-8 C2 A0) becomes a blank, "&quot;" a double quote and then "&amp;"
// "&"; NUL characters go.
std::string CleanPastedText(const std::string& utf8);
// The cleaned text converted to the code page (invalid sequences and
// characters the code page lacks become '?').
std::string DecodePastedText(const std::string& utf8, int codePage);

// The whole paste: payload (HTML when present, else the plain text as UTF-8),
// fragment, decoding.
std::string PasteToCodePage(const std::string& utf8Payload, int codePage);

// An HTML table as lines: one line per "<TR" row ended by CR LF, the cells of
// a row ("<TD" ... "</TD>" or the next "<TD>") joined by TAB, tags and line
// breaks inside cells dropped; "&lt;" and "&gt;" become "<" and ">" after the
// tags are gone. Tag names are found in any case. A text without a table row
// gives an empty text (so plain text on the clipboard is never taken for a
// table); a row cut short at the end of the text gives the cells found up to
// there and ends the scan.
std::string TableToLines(const std::string& html);

// The row scanner behind TableToLines, for texts whose tag names are upper
// case already. Each call takes the next row (or cell) at or after pos and
// advances pos.
class CTableScanner {
public:
    explicit CTableScanner(const std::string& text) : text_(text) {}
    std::string ExtractTableRow(size_t& pos);
    std::string ExtractTableCell(size_t& pos);

private:
    // Finds needle at or after pos, remembering the last answer so that a scan
    // whose positions only grow searches every byte about once.
    struct Finder {
        const char* needle;
        size_t from = std::string::npos;  // searched from here ...
        size_t hit = std::string::npos;   // ... and found this (npos: none)
    };
    size_t Find(Finder& f, size_t pos) const;
    size_t CellContentEnd(size_t pos);

    const std::string& text_;
    size_t limit_ = std::string::npos;  // the end of the row being read
    Finder rowStart_{"<TR"}, rowEnd_{"</TR>"}, cellStart_{"<TD"}, cellClose_{"</TD>"}, cellOpen_{"<TD>"};
};

}  // namespace htmlpaste
