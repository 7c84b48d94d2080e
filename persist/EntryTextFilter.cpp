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

// The strategy that reads and writes EDICT lines (the language tools choose
// one that knows the EDICT form whatever the current language is).
std::shared_ptr<CLanguageStrategy> EdictStrategy(const LanguageToolsRef& tools) {
    return tools->GetEdictLineStrategy();
}

// True when the text held a TAB, each now a blank.
bool BlankTabs(std::string& text) {
    bool any = false;
    for (char& c : text)
        if (c == '\t') c = ' ', any = true;
    return any;
}
}  // namespace

// The code pages are settings, and the settings store looks at its file on
// every read: they are read once for the fonts of a job, not for each field.
int CEntryTextFilter::CodePageOf(const FontSpec* fonts, int i) {
    if (!pagesKnown_ || pagesFonts_ != fonts) {
        for (int k = 0; k < 4; ++k) pages_[k] = ResolveCodePage(fonts ? CodePageOfFont(&fonts[k]) : 0);
        pagesFonts_ = fonts;
        pagesKnown_ = true;
    }
    return pages_[i];
}

// The EUC-JP formats hold the texts of Japanese attributes (code page 932)
// in EUC-JP; every other attribute's text is in its own code page, as format
// 1 holds it. Without fonts every attribute counts as Japanese.
bool CEntryTextFilter::IsJapaneseField(const FontSpec* fonts, int i) { return !fonts || CodePageOf(fonts, i) == 932; }

std::string CEntryTextFilter::TabFieldText(const CEntry& e, int i) {
    // A TAB inside a text would end its field and move every later one.
    std::string text = e.GetAttrEscaped(i);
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
    if (format == entryformat::kReadRecord)
        return ReadRecord(in, entry, {CodePageOf(fonts, 0), CodePageOf(fonts, 1), CodePageOf(fonts, 2), CodePageOf(fonts, 3)});
    if (format < 1 || format > 4) throw ImportExportFilterException(kNotImplemented);

    std::string line;
    ReadLine(in, line);
    if (IsBlankLine(line)) return false;
    // No 8-bit or UTF-8 text line holds a NUL byte (a UTF-16 file does).
    if (line.find('\0') != std::string::npos) throw ImportExportFilterException(kNotText);

    LanguageToolsRef tools = GetLanguageTools();
    // Each field is taken from the line as the file holds it, then converted
    // (a TAB, blank, bracket or slash is never part of an EUC-JP character).
    // "^^" is looked for in the code page of the text as stored.
    switch (format) {
        case 1:
        case 2:
            for (int i = 0; i < 4; ++i) {
                std::string field = TakeTabField(line);
                int codePage = CodePageOf(fonts, i);
                if (format == 1 || IsJapaneseField(fonts, i)) {
                    tools->ConvertImportedText(field, format);
                    if (format == 2) codePage = 932;
                }
                entry.SetAttrUnescaped(i, field, codePage);
            }
            break;
        case 3: {
            std::string parts[3];
            EdictStrategy(tools)->SplitEdictLine(line.c_str(), parts[0], parts[1], parts[2]);
            // Headword and reading are Japanese; the meanings are in
            // attribute 3's code page.
            for (int i = 0; i < 3; ++i) {
                int codePage = CodePageOf(fonts, i);
                if (i < 2 || IsJapaneseField(fonts, i)) {
                    tools->ConvertImportedText(parts[i], format);
                    codePage = 932;
                }
                entry.SetAttrUnescaped(i, parts[i], codePage);
            }
            break;
        }
        case 4: {
            // A byte-order mark at the start of a UTF-8 file is no text.
            if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
            // Convert every field before changing the entry, so a conversion
            // error leaves it untouched.
            std::string fields[4];
            for (int i = 0; i < 4; ++i) {
                std::string utf8 = TakeTabField(line);
                tools->ConvertImportedText(utf8, format);
                const int codePage = CodePageOf(fonts, i);
                // The conversion tells whether the code page holds the field;
                // only a field it may not hold is looked at again for the
                // character lost.
                Held held = Held::ReadBackToTell;
                fields[i] = Utf8ToCodePageHeld(utf8, codePage, &held);
                if (loss_ && !loss_->Any() && held != Held::Yes) {
                    std::string lost = FirstUnstorableCharacter(utf8, codePage);
                    if (!lost.empty()) *loss_ = ImportLoss{i, lost, StoredFormOf(lost, codePage)};
                }
            }
            for (int i = 0; i < 4; ++i) entry.SetAttrUnescaped(i, fields[i], CodePageOf(fonts, i));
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
    // Each text is converted on its own: in the EUC-JP formats only those of
    // Japanese attributes (headword and reading always in format 4).
    int unheld = 0;
    auto convert = [&](std::string& text) {
        if (tools->ConvertExportedText(text, format) > 0) ++unheld;
    };
    std::string line;
    switch (format) {
        case 1:
        case 2:
        case 3:
            for (int i = 0; i < 4; ++i) {
                std::string text = TabFieldText(entry, i);
                if (format == 1 || IsJapaneseField(fonts, i)) convert(text);
                line += text;
                line += i < 3 ? "\t" : "\r\n";
            }
            break;
        case 4: {
            // Headword and reading are EUC-JP text whatever their attribute's
            // language: the text of another code page goes to Shift-JIS
            // through Unicode first (ASCII unchanged, a character Shift-JIS
            // lacks "?"), then to EUC-JP as a Japanese text does. The
            // meanings of another language stay in their own code page.
            std::string parts[3];
            for (int i = 0; i < 3; ++i) {
                parts[i] = entry.GetAttrEscaped(i);
                if (IsJapaneseField(fonts, i)) {
                    convert(parts[i]);
                } else if (i < 2) {
                    const std::string utf8 = CodePageToUtf8(parts[i], CodePageOf(fonts, i));
                    bool held = false;
                    std::string sjis = AttributeTextFromUtf8Held(utf8, 932, &held);
                    bool lost = !held;
                    if (tools->ConvertExportedText(sjis, format) > 0) lost = true;
                    if (lost) ++unheld;
                    parts[i] = sjis;
                }
            }
            line = EdictStrategy(tools)->ComposeEdictLine(parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
            line += "\r\n";
            break;
        }
        case 5:
            for (int i = 0; i < 4; ++i) {
                std::string piece = CodePageToUtf8(TabFieldText(entry, i) + (i < 3 ? "\t" : "\r\n"), CodePageOf(fonts, i));
                convert(piece);
                line += piece;
            }
            break;
    }
    textsWithUnheld_ += unheld;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

// One filter for the whole job, so that it reads the code pages once.
EntryReadFn TextFilterReader(int format, const FontSpec* fonts) {
    auto filter = std::make_shared<CEntryTextFilter>();
    return [filter, format, fonts](std::istream& in, CEntry& e) { return filter->ReadEntry(in, e, format, fonts); };
}

EntryWriteFn TextFilterWriter(int format, const FontSpec* fonts) {
    auto filter = std::make_shared<CEntryTextFilter>();
    return [filter, format, fonts](std::ostream& out, const CEntry& e) { filter->WriteEntry(out, e, format, fonts); };
}
