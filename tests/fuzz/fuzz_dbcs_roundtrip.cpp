// libFuzzer target: texts of the double-byte code pages (932, 936, 949, 950)
// come back whole from the "^^" escaping, the TAB-separated export and import
// (format 1, and format 5 read back as format 4) and the exchange record.
// The first byte chooses each attribute's code page; the rest, split at 0xFF
// (no byte of these code pages), are the four texts, made valid text of
// their code page by a conversion there and back. Expected back: the text
// with CR LF for each line break (a CR or LF on its own too) and, in the
// TAB-separated files, a blank for each TAB. A caret that starts a character
// and stands before a caret or line break is taken out first: "^" + CR LF
// and "^^" are the same escaped text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "model/Entry.h"
#include "persist/EntryTextFilter.h"
#include "persist/ImportExportFilter.h"
#include "platform/FontSpec.h"
#include "fuzz_support.h"

namespace {
const int kCodePages[4] = {932, 936, 949, 950};
const int kCharsets[4] = {128, 134, 129, 136};

// The text as the code page holds it, without NULs and record ends (the
// record writes byte 2 as a blank), and without a caret (at a character
// start) before a caret or line break.
std::string ValidText(const std::string& raw, int codePage) {
    std::string text;
    for (char c : raw)
        if (c != '\0' && c != '\x02') text += c;
    for (int pass = 0; pass < 2; ++pass) text = ConvertFromWide(ConvertToWide(text, codePage), codePage);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsDbcsLeadByte(codePage, c) && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (!(c == '^' && (next == '^' || next == '\r' || next == '\n'))) out += char(c);
        ++i;
    }
    return out;
}

std::string Expected(const std::string& text, int codePage, bool tabFile) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsDbcsLeadByte(codePage, c) && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
        } else if (c == '\r' || c == '\n') {
            out += "\r\n";
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else {
            out += (c == '\t' && tabFile) ? ' ' : char(c);
            ++i;
        }
    }
    return out;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices();
    if (size < 1 || size > 1 << 12) return 0;
    std::array<int, 4> codePages{};
    FontSpec fonts[4];
    for (int k = 0; k < 4; ++k) {
        const int which = (data[0] >> (2 * k)) & 3;
        codePages[size_t(k)] = kCodePages[which];
        fonts[k].charset = kCharsets[which];
    }
    std::string texts[4];
    int field = 0;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF) {
            if (++field == 4) break;
            continue;
        }
        texts[field] += char(data[i]);
    }
    CEntry entry(nullptr, 0, 0);
    for (int k = 0; k < 4; ++k) {
        texts[k] = ValidText(texts[k], codePages[size_t(k)]);
        entry.SetAttr(k, texts[k]);
        // Escaping alone.
        if (CEntry::Unescape(CEntry::Escape(texts[k]), codePages[size_t(k)]) != Expected(texts[k], codePages[size_t(k)], false))
            std::abort();
    }

    // The exchange record.
    std::vector<std::unique_ptr<CEntry>> back;
    std::string error;
    if (!ReadEntryRecords(EntryRecords({&entry}), back, &error, false, codePages) || back.size() != 1) std::abort();
    for (int k = 0; k < 4; ++k)
        if (back[0]->GetAttr(k) != Expected(texts[k], codePages[size_t(k)], false)) std::abort();

    // The TAB-separated files: a line of blanks only is no entry.
    bool blank = true;
    for (int k = 0; k < 4; ++k) blank = blank && IsBlank(Expected(texts[k], codePages[size_t(k)], true));
    const int roads[2][2] = {{1, 1}, {5, 4}};
    for (const auto& road : roads) {
        std::ostringstream file;
        CEntryTextFilter().WriteEntry(file, entry, road[0], fonts);
        std::istringstream in(file.str());
        CEntryTextFilter reader;
        std::vector<std::unique_ptr<CEntry>> read;
        while (in.good()) {
            auto e = std::make_unique<CEntry>(nullptr, 0, 0);
            if (reader.ReadEntry(in, *e, road[1], fonts)) read.push_back(std::move(e));
        }
        if (read.size() != (blank ? 0u : 1u)) std::abort();
        if (blank) continue;
        for (int k = 0; k < 4; ++k)
            if (read[0]->GetAttr(k) != Expected(texts[k], codePages[size_t(k)], true)) std::abort();
    }
    return 0;
}
