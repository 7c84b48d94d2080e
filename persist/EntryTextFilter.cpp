#include "persist/EntryTextFilter.h"

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "model/Entry.h"

namespace {
const char* const kNotImplemented = "Not implemented";
const char* const kNotText = "This file holds NUL bytes: it is not a text file in the chosen format.";

bool IsBlankLine(const std::string& line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

int CodePageOf(const FontSpec* fonts, int i) { return fonts ? CodePageOfFont(&fonts[i]) : 0; }

// The strategy that reads and writes EDICT lines (the language tools choose
// one that knows the EDICT form whatever the current language is).
std::shared_ptr<CLanguageStrategy> EdictStrategy(const LanguageToolsRef& tools) {
    return tools->GetEdictLineStrategy();
}

void SetAttrUnescaped(CEntry& e, int i, const std::string& text) {
    switch (i) {
        case 0: e.SetAttr1Unescaped(text); break;
        case 1: e.SetAttr2Unescaped(text); break;
        case 2: e.SetAttr3Unescaped(text); break;
        case 3: e.SetAttr4Unescaped(text); break;
    }
}

std::string AttrEscaped(const CEntry& e, int i) {
    switch (i) {
        case 0: return e.GetAttr1Escaped();
        case 1: return e.GetAttr2Escaped();
        case 2: return e.GetAttr3Escaped();
        default: return e.GetAttr4Escaped();
    }
}

// True when the text held a TAB, each now a blank.
bool BlankTabs(std::string& text) {
    bool any = false;
    for (char& c : text)
        if (c == '\t') c = ' ', any = true;
    return any;
}
}  // namespace

std::string CEntryTextFilter::TabFieldText(const CEntry& e, int i) {
    // A TAB inside a text would end its field and move every later one.
    std::string text = AttrEscaped(e, i);
    if (BlankTabs(text)) ++textsWithTab_;
    return text;
}

bool CEntryTextFilter::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::istream::sentry guard(in, true);
    if (!guard) return false;
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

bool CEntryTextFilter::ReadEntry(std::istream& in, CEntry& entry, int format, const FontSpec* fonts) {
    if (format == entryformat::kReadRecord) return CImportExportFilter::ReadEntry(in, entry, format, fonts);
    if (format < 1 || format > 4) throw ImportExportFilterException(kNotImplemented);

    std::string line;
    ReadLine(in, line);
    if (IsBlankLine(line)) return false;
    // No 8-bit or UTF-8 text line holds a NUL byte (a UTF-16 file does).
    if (line.find('\0') != std::string::npos) throw ImportExportFilterException(kNotText);

    LanguageToolsRef tools = GetLanguageTools();
    tools->ConvertImportedText(line, format);

    switch (format) {
        case 1:
        case 2:
            for (int i = 0; i < 4; ++i) SetAttrUnescaped(entry, i, TakeTabField(line));
            break;
        case 3: {
            std::string headword, reading, meanings;
            EdictStrategy(tools)->SplitEdictLine(line.c_str(), headword, reading, meanings);
            entry.SetAttr1Unescaped(headword);
            entry.SetAttr2Unescaped(reading);
            entry.SetAttr3Unescaped(meanings);
            break;
        }
        case 4: {
            // A byte-order mark at the start of a UTF-8 file is no text.
            if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
            // Convert every field before changing the entry, so a conversion
            // error leaves it untouched.
            std::string fields[4];
            for (int i = 0; i < 4; ++i) {
                const std::string utf8 = TakeTabField(line);
                const int codePage = CodePageOf(fonts, i);
                fields[i] = Utf8ToCodePage(utf8, codePage);
                if (loss_ && !loss_->Any()) {
                    std::string lost = FirstUnstorableCharacter(utf8, codePage);
                    if (!lost.empty()) *loss_ = ImportLoss{i, lost, StoredFormOf(lost, codePage)};
                }
            }
            for (int i = 0; i < 4; ++i) SetAttrUnescaped(entry, i, fields[i]);
            break;
        }
    }
    return true;
}

void CEntryTextFilter::WriteEntry(std::ostream& out, const CEntry& entry, int format, const FontSpec* fonts) {
    if (format == entryformat::kWriteRecord) {
        CImportExportFilter::WriteEntry(out, entry, format, fonts);
        return;
    }
    if (format < 1 || format > 5) throw ImportExportFilterException(kNotImplemented);

    LanguageToolsRef tools = GetLanguageTools();
    std::string line;
    switch (format) {
        case 1:
        case 2:
        case 3:
            for (int i = 0; i < 4; ++i) {
                line += TabFieldText(entry, i);
                line += i < 3 ? "\t" : "\r\n";
            }
            break;
        case 4: {
            std::string a1 = entry.GetAttr1Escaped(), a2 = entry.GetAttr2Escaped(), a3 = entry.GetAttr3Escaped();
            line = EdictStrategy(tools)->ComposeEdictLine(a1.c_str(), a2.c_str(), a3.c_str());
            line += "\r\n";
            break;
        }
        case 5:
            for (int i = 0; i < 4; ++i) {
                std::string piece = TabFieldText(entry, i) + (i < 3 ? "\t" : "\r\n");
                line += CodePageToUtf8(piece, CodePageOf(fonts, i));
            }
            break;
    }
    tools->ConvertExportedText(line, format);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

EntryReadFn TextFilterReader(int format, const FontSpec* fonts) {
    return [format, fonts](std::istream& in, CEntry& e) { return CEntryTextFilter().ReadEntry(in, e, format, fonts); };
}

EntryWriteFn TextFilterWriter(int format, const FontSpec* fonts) {
    return [format, fonts](std::ostream& out, const CEntry& e) { CEntryTextFilter().WriteEntry(out, e, format, fonts); };
}
