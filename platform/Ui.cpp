/*
 * Holds the window-free parts of the user interface: the wait cursor's scope over the installed
 * IUi service, unattended box answers, dialog filter lists, and box texts broken or shortened by
 * UTF-8 character counts rather than bytes.
 */
#include "platform/Ui.h"

#include <algorithm>

#include "platform/BoxDefaults.h"

#include "platform/Services.h"
#include "platform/Utf8.h"

WaitCursor::WaitCursor() { GetUi().BeginWaitCursor(); }
WaitCursor::~WaitCursor() { GetUi().EndWaitCursor(); }

int DefaultAnswer(int buttons) {
    // Flag bits are masked off so only the button set chooses the answer: YesNo with MustAnswer
    // gives IdYes, with DefaultNo IdNo; OK and OKCancel fall to IdOk.
    switch (buttons & ~(ui::MustAnswer | ui::DefaultNo)) {
    case ui::YesNo:
    case ui::YesNoCancel: return (buttons & ui::DefaultNo) ? ui::IdNo : ui::IdYes;
    case ui::RetryCancel: return ui::IdCancel;
    case ui::AbortRetryIgnore: return ui::IdAbort;
    default: return ui::IdOk;
    }
}

std::vector<std::pair<std::string, std::string>> SplitFilterList(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    // For "Text|*.txt|All|*||" this yields (Text, *.txt) and (All, *), then stops at the empty
    // description after the last bar; a last pattern with no bar after it runs to the end.
    while (pos < filter.size()) {
        size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) break;
        std::string desc = filter.substr(pos, bar - pos);
        if (desc.empty()) break;
        size_t bar2 = filter.find('|', bar + 1);
        std::string pat = filter.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
        out.emplace_back(desc, pat);
        if (bar2 == std::string::npos) break;
        pos = bar2 + 1;
    }
    return out;
}

std::string BreakBoxLine(const std::string& line) {
    // Where each character starts (UTF-8 continuation bytes start none).
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) starts.push_back(i);
    const size_t n = starts.size();
    if (n <= ui::kBoxLineLength) return line;
    // Fewest pieces that can fit: a line of 2.5 limits makes 3, the first aiming to end at a third
    // of it, the next at half of what remains.
    const size_t pieces = (n + ui::kBoxLineLength - 1) / ui::kBoxLineLength;
    auto blankAt = [&](size_t c) { return line[starts[c]] == ' '; };
    std::string out;
    size_t from = 0;  // the first character of the current piece
    for (size_t k = 1; k < pieces; ++k) {
        // The rest shared out evenly: the ideal end of this piece.
        const size_t ideal = from + (n - from) / (pieces - k + 1);
        const size_t last = std::min(n - 1, from + ui::kBoxLineLength);  // a break here keeps the piece whole
        size_t cut = n;
        // Looks outward from ideal, the later position first at each distance; the after side
        // stops at last so no piece exceeds the limit, the before side stays past from so no piece
        // is empty. Only the space character counts as a blank.
        for (size_t d = 0; cut == n && (ideal >= from + 1 + d || ideal + d <= last); ++d) {
            if (ideal + d <= last && blankAt(ideal + d)) cut = ideal + d;
            else if (ideal >= from + 1 + d && blankAt(ideal - d)) cut = ideal - d;
        }
        if (cut == n) {
            // A word longer than a line: cut between its characters.
            out += line.substr(starts[from], starts[ideal] - starts[from]) + "\n";
            from = ideal;
            continue;
        }
        out += line.substr(starts[from], starts[cut] - starts[from]) + "\n";
        from = cut + 1;
        while (from < n && blankAt(from)) ++from;
    }
    out += line.substr(from < n ? starts[from] : line.size());
    return out;
}

std::string QuotedForBox(std::string_view text) {
    size_t i = 0;
    // The limit is checked only while bytes remain, so text of exactly the limit comes back whole;
    // each malformed byte counts as one character.
    for (size_t n = 0; i < text.size(); ++n) {
        if (n == ui::kBoxQuoteLength) return std::string(text.substr(0, i)) + "\u2026";
        if (NextUtf8CodePoint(text, i) < 0) ++i;
    }
    return std::string(text);
}
