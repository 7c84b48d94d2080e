#include "editing/HtmlTablePaste.h"

#include <algorithm>

#include "lang/CodePage.h"
#include "lang/StringUtil.h"

namespace htmlpaste {

namespace {
const std::string kStartFragment = "<!--StartFragment-->";
const std::string kEndFragment = "<!--EndFragment-->";
}  // namespace

std::string PayloadToUtf8(const std::string& payload) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(payload[i]); };
    if (payload.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        std::u16string wide;
        wide.reserve(payload.size() / 2);
        for (size_t i = 2; i + 1 < payload.size(); i += 2)
            wide.push_back(little ? char16_t(byte(i) | byte(i + 1) << 8) : char16_t(byte(i) << 8 | byte(i + 1)));
        // Some programs end the payload with a NUL character.
        while (!wide.empty() && wide.back() == 0) wide.pop_back();
        return Utf16ToUtf8(wide);
    }
    if (payload.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return payload.substr(3);
    return payload;
}

std::string ExtractFragment(const std::string& text) {
    const size_t start = text.find(kStartFragment);
    if (start == std::string::npos) return text;
    const size_t from = start + kStartFragment.size();
    const size_t end = text.find(kEndFragment, from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string CleanPastedText(const std::string& utf8) {
    std::string t = ReplaceAll(utf8, "\xC2\xA0", " ");
    t = ReplaceAll(t, "&quot;", "\"");
    t = ReplaceAll(t, "&amp;", "&");
    // Text after a NUL would be lost by the conversion: the NUL goes instead.
    t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
    return t;
}

std::string DecodePastedText(const std::string& utf8, int codePage) {
    return Utf8ToCodePage(CleanPastedText(utf8), codePage);
}

std::string PasteToCodePage(const std::string& utf8Payload, int codePage) {
    return DecodePastedText(ExtractFragment(utf8Payload), codePage);
}

std::string TableToLines(const std::string& html) {
    std::string t = html;
    static const char* const kCaseForms[][2] = {
        {"<td", "<TD"},   {"<Td", "<TD"},   {"<tD", "<TD"},   {"</td", "</TD"}, {"</Td", "</TD"}, {"</tD", "</TD"},
        {"<tr", "<TR"},   {"<Tr", "<TR"},   {"<tR", "<TR"},   {"</tr", "</TR"}, {"</Tr", "</TR"}, {"</tR", "</TR"},
    };
    for (auto& form : kCaseForms) t = ReplaceAll(t, form[0], form[1]);
    CTableScanner scanner(t);
    std::string out;
    size_t pos = 0;
    // The scan ends when no row follows: a text without a row gives nothing.
    while (pos < t.size() && t.find("<TR", pos) != std::string::npos) {
        out += scanner.ExtractTableRow(pos);
        out += "\r\n";
    }
    out = ReplaceAll(out, "&lt;", "<");
    return ReplaceAll(out, "&gt;", ">");
}

size_t CTableScanner::Find(Finder& f, size_t pos) const {
    if (f.from != std::string::npos && f.from <= pos && (f.hit == std::string::npos || f.hit >= pos)) return f.hit;
    f.from = pos;
    f.hit = text_.find(f.needle, pos);
    return f.hit;
}

std::string CTableScanner::ExtractTableRow(size_t& pos) {
    const size_t npos = std::string::npos;
    if (Find(rowStart_, pos) == npos) {
        pos = text_.size();
        return std::string();
    }
    // A row whose end is missing runs to the end of the text and ends the scan.
    const size_t found = Find(rowEnd_, pos);
    const size_t rowEnd = found == npos ? text_.size() : found;
    auto inRow = [&](size_t cell) { return cell != npos && cell < rowEnd; };
    std::string row;
    size_t cell = Find(cellStart_, pos);
    limit_ = rowEnd;
    while (inRow(cell)) {
        row += ExtractTableCell(pos);
        cell = Find(cellStart_, pos);
        if (inRow(cell)) row += '\t';
    }
    limit_ = npos;
    pos = found == npos ? text_.size() : rowEnd + 1;
    return row;
}

size_t CTableScanner::CellContentEnd(size_t pos) {
    const size_t close = Find(cellClose_, pos), open = Find(cellOpen_, pos);
    // A cell never reaches past its row: malformed cells cannot copy the
    // text of the rows after them again and again.
    return std::min({close, open, limit_});
}

std::string CTableScanner::ExtractTableCell(size_t& pos) {
    const size_t npos = std::string::npos;
    const size_t start = Find(cellStart_, pos);
    if (start == npos) {
        pos = text_.size();
        return std::string();
    }
    size_t p = text_.find('>', start);
    p = p == npos ? text_.size() : p + 1;
    // Tags that open the cell (fonts, links) are skipped whole, up to the
    // cell's end: an empty cell stays a cell of its own.
    auto cellEndsAt = [&](size_t at) { return text_.compare(at, 5, "</TD>") == 0 || text_.compare(at, 3, "<TD") == 0; };
    while (p < text_.size() && text_[p] == '<' && !cellEndsAt(p)) {
        const size_t close = text_.find('>', p);
        p = close == npos ? text_.size() : close + 1;
    }
    const size_t end = CellContentEnd(p);
    if (end == npos) {
        // Neither a closing nor a next opening tag: the cell is empty and the
        // scan goes on after it.
        pos = p;
        return std::string();
    }
    std::string cell;
    bool inTag = false;
    for (size_t i = p; i < end; ++i) {
        const char c = text_[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c != '\r' && c != '\n') cell += c;
    }
    pos = end;
    return cell;
}

}  // namespace htmlpaste
