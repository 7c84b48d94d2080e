// memora-probe kanji, kanji-search and analyze: the KANJIDIC reader and the
// Japanese word analysis without windows (UTF-8 in and out).
#include <climits>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dict/DictionaryFile.h"
#include "dict/JapaneseLanguageStrategy.h"
#include "dict/KanjidicDictionary.h"
#include "dict/VerbAnalyzer.h"
#include "lang/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"
#include "platform/Utf8.h"
#include "scripts/probe/Probe.h"

namespace {

constexpr int kEucJp = 20932;
// The path used when neither --file nor the installation's profile names a KANJIDIC file.
const char kDefaultKanjidic[] = "/usr/share/edict/kanjidic";

std::string FromEuc(const std::string& euc) { return CodePageToUtf8(euc, kEucJp); }

// Takes "--file PATH" out of args; the KANJIDIC path is that, else the
// "Kanjidic" setting of the installation, else the Debian data file.
bool UseKanjidic(std::vector<std::string>& args, const char* verb) {
    // Also replaces the installed profile with an in-memory one that holds only the chosen path,
    // so later readers of that setting find it. It returns false after writing one stderr line.
    std::string path;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--file" && i + 1 < args.size()) {
            path = args[i + 1];
            // Only the first "--file PATH" pair is removed. A trailing "--file" with no value
            // stays in args and is then counted as an ordinary argument.
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            break;
        }
    }
    // The setting is read before the in-memory profile is installed, so the installation's value
    // can still supply the path.
    if (path.empty()) path = GetProfile().GetString(kDictFilesSection, kKanjidicValue, kDefaultKanjidic);
    InstallService<IProfile>(std::make_unique<MemoryProfile>());
    GetProfile().WriteString(kDictFilesSection, kKanjidicValue, path);
    std::string reason;
    const int fd = OpenRegularFileForReading(path, &reason);
    if (fd < 0) {
        const std::string line = std::string(verb) + ": cannot read the KANJIDIC file " + path + ": " + reason + "\n";
        std::fputs(line.c_str(), stderr);
        return false;
    }
    // LooksLikeKanjidic is given the open descriptor, which is closed right after whatever it
    // answers.
    const bool kanjidic = LooksLikeKanjidic(fd);
    ::close(fd);
    if (!kanjidic) {
        const std::string line = std::string(verb) + ": cannot read the KANJIDIC file " + path +
                                 ": the file does not look like a KANJIDIC file (no line among its first 100 is a "
                                 "KANJIDIC line)\n";
        std::fputs(line.c_str(), stderr);
        return false;
    }
    return true;
}

void PrintEntry(const CKanjidicEntry& e) {
    // Prints the fields in a fixed order, one per line. The kanji and its readings are converted
    // from EUC-JP, and the radical text and meanings from code page 932.
    std::string radical = e.GetRadicalNumber();
    std::string radicalText = CodePageToUtf8(CKanjidicDictionary::RadicalText(radical), 932);
    int picture = CKanjidicDictionary::GetRadicalBitmapId(radical);
    std::printf("kanji: %s\n", FromEuc(e.FirstChar()).c_str());
    std::printf("grade: %s\n", e.GetGrade().c_str());
    std::printf("strokes: %s\n", e.GetStrokeCount().c_str());
    // A nonzero bitmap id prints the picture number instead of the radical text. The temporary
    // string lives until the end of the full expression, so its c_str stays valid during the
    // printf.
    std::printf("radical: %s %s\n", radical.c_str(),
                picture ? ("(picture " + std::to_string(picture) + ")").c_str() : radicalText.c_str());
    std::printf("new nelson: %s\n", e.GetNewNelsonIndex().c_str());
    std::printf("haig: %s\n", e.GetHaigIndex().c_str());
    std::printf("halpern: %s\n", e.GetHalpernIndex().c_str());
    std::printf("frequency: %s\n", e.GetFrequency().c_str());
    std::printf("kanji & kana: %s\n", e.GetKanjiAndKanaIndex().c_str());
    std::printf("de roo: %s\n", e.GetDeRooCode().c_str());
    std::printf("on: %s\n", FromEuc(e.GetOnReadings(99)).c_str());
    std::printf("kun: %s\n", FromEuc(e.GetKunReadings(99)).c_str());
    std::printf("meanings: %s\n", CodePageToUtf8(e.GetMeaningsBracketed().ToSJIS(), 932).c_str());
}

int Kanji(std::vector<std::string> args) {
    if (!UseKanjidic(args, "kanji")) return 1;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: memora-probe kanji [--file KANJIDIC] CHAR\n");
        return 2;
    }
    std::string euc = Utf8ToCodePage(args[0], kEucJp);
    // One character the file's code page cannot hold is no kanji of the file.
    size_t at = 0;
    // Exactly one non-ASCII character that does not come back unchanged from a round trip through
    // EUC-JP has no form in the file's code page. It is reported with the configured path and exit
    // status 1.
    if (NextUtf8CodePoint(args[0], at) >= 0x80 && at == args[0].size() && CodePageToUtf8(euc, kEucJp) != args[0]) {
        const std::string line = "kanji: " + GetProfile().GetString(kDictFilesSection, kKanjidicValue, "") + ": '" +
                                 args[0] + "' is outside the file's code page (EUC-JP)\n";
        std::fputs(line.c_str(), stderr);
        return 1;
    }
    // Anything else that is not exactly two EUC-JP bytes is refused with status 2, such as "a"
    // (one byte) or two kanji (four bytes).
    if (euc.size() != 2) {
        std::fprintf(stderr, "kanji: '%s' is not one kanji\n", args[0].c_str());
        return 2;
    }
    CKanjidicDictionary reader;
    CKanjidicEntry e;
    reader.GetKanjiLine(euc, e);
    // GetKanjiLine fills e; an entry left empty means the file has no line for that kanji.
    if (e.empty()) {
        std::fprintf(stderr, "kanji: no line for %s\n", args[0].c_str());
        return 1;
    }
    PrintEntry(e);
    return 0;
}

// One line per hit: the kanji, its readings and its first meanings.
void PrintHit(const std::string& label, const CKanjidicEntry& e) {
    std::printf("%s%s\t%s\t%s\n", label.c_str(), FromEuc(e.FirstChar()).c_str(), FromEuc(e.GetReadings(5)).c_str(),
                e.GetMeanings(3).c_str());
}

int KanjiSearch(std::vector<std::string> args) {
    if (!UseKanjidic(args, "kanji-search")) return 1;
    const char* usage =
        "usage: memora-probe kanji-search [--file KANJIDIC] in|nelson|haig|halpern|frequency|deroo FIRST [LAST]\n"
        "       memora-probe kanji-search [--file KANJIDIC] text [--whole] [--exact] TEXT\n";
    if (args.empty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    CKanjidicDictionary reader;
    reader.SetShowProgress(0);
    // The text search takes the --whole and --exact flags anywhere after "text", and exactly one
    // TEXT. A second text, or none, prints the usage.
    if (args[0] == "text") {
        bool whole = false, exact = false;
        std::string text;
        bool haveText = false;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--whole") whole = true;
            else if (args[i] == "--exact") exact = true;
            else if (!haveText) text = args[i], haveText = true;
            else { std::fprintf(stderr, "%s", usage); return 2; }
        }
        if (!haveText) { std::fprintf(stderr, "%s", usage); return 2; }
        int hits = 0;
        // FindFirst starts with the EUC-JP form of the text, and FindNext continues until an empty
        // entry. The count rises together with each FindNext, so it equals the number of entries
        // printed.
        for (CKanjidicEntry e = reader.FindFirst(Utf8ToCodePage(text, kEucJp), whole, exact); !e.empty();
             e = reader.FindNext(), ++hits)
            PrintHit("", e);
        std::printf("%d hits\n", hits);
        return 0;
    }
    using Finder = CKanjidicEntry (CKanjidicDictionary::*)(int);
    // Each kind name maps to a member function that looks up one index number. The name chosen in
    // the first argument picks the function that the range loop calls.
    struct Kind { const char* name; Finder find; } kinds[] = {
        {"in", &CKanjidicDictionary::FindByKanjiKanaIndex}, {"nelson", &CKanjidicDictionary::FindByNelsonIndex},
        {"haig", &CKanjidicDictionary::FindByHaigIndex},     {"halpern", &CKanjidicDictionary::FindByHalpernIndex},
        {"frequency", &CKanjidicDictionary::FindByFrequency}, {"deroo", &CKanjidicDictionary::FindByDeRooIndex},
    };
    Finder find = nullptr;
    for (const Kind& k : kinds)
        if (args[0] == k.name) find = k.find;
    if (!find || args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    char* end = nullptr;
    long first = std::strtol(args[1].c_str(), &end, 10);
    long last = first;
    // end stops at the first character strtol cannot take, so "12abc" fails. An empty argument
    // fails too, even though end then points at the terminator.
    bool ok = *end == '\0' && !args[1].empty();
    if (args.size() == 3) {
        last = std::strtol(args[2].c_str(), &end, 10);
        ok = ok && *end == '\0' && !args[2].empty();
    }
    if (!ok) {
        std::fprintf(stderr, "kanji-search: FIRST and LAST are numbers, FIRST <= LAST\n");
        return 2;
    }
    // Index numbers count from 1: a number below it is named.
    for (long n : {first, last})
        if (n < 1) {
            std::fprintf(stderr, "kanji-search: %ld is below 1: index numbers start at 1\n", n);
            return 2;
        }
    if (last < first) {
        std::fprintf(stderr, "kanji-search: FIRST %ld is greater than LAST %ld: FIRST <= LAST\n", first, last);
        return 2;
    }
    const long kMaxSpan = 100000;
    // The span caps the number of lookups at 100001: 1..100001 passes with a span of 100000, while
    // 1..100002 is refused.
    if (last - first > kMaxSpan) {
        std::fprintf(stderr, "kanji-search: %ld..%ld is too long a range: LAST - FIRST is at most %ld\n", first, last,
                     kMaxSpan);
        return 2;
    }
    // With first between 1 and last, this bound makes the int conversion in the loop exact for
    // every number in the range.
    if (last > INT_MAX) {
        std::fprintf(stderr, "kanji-search: %ld is too large: LAST is at most %d\n", last, INT_MAX);
        return 2;
    }
    int hits = 0;
    // Every number in the range is tried. Numbers with no entry are skipped silently, and hits
    // counts only the printed ones.
    for (long n = first; n <= last; ++n) {
        CKanjidicEntry e = (reader.*find)(int(n));
        if (e.empty()) continue;
        ++hits;
        PrintHit(std::to_string(n) + "\t", e);
    }
    std::printf("%d hits\n", hits);
    return 0;
}

// Splits at CRLF pairs and prints each part as UTF-8, converted from code page 932. A final CRLF
// adds no empty line: "a\r\nb\r\n" prints "a" and "b". A lone LF stays inside its line.
void PrintLines(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::printf("%s\n", CodePageToUtf8(line, 932).c_str());
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

int Analyze(const std::vector<std::string>& args) {
    bool verbs = false;
    std::string text;
    bool haveText = false;
    // A second plain argument clears the text, so "a b" prints the usage. A third would set it
    // again, but then the argument count already exceeds two and is refused.
    for (const std::string& a : args) {
        if (a == "--verbs") verbs = true;
        else if (!haveText) text = a, haveText = true;
        else haveText = false, text.clear();
    }
    if (!haveText || args.size() > 2) {
        std::fprintf(stderr, "usage: memora-probe analyze [--verbs] TEXT\n");
        return 2;
    }
    std::string sjis = Utf8ToCodePage(text, 932);
    if (verbs) {
        // The candidates of the verb analyser for the text as one word.
        std::vector<std::pair<std::string, std::string>> pairs;
        // Analyze fills pairs with its candidates; only the second string of each pair is printed.
        CVerbAnalyzer::Instance()->Analyze(sjis, pairs);
        for (const auto& p : pairs) std::printf("%s\n", CodePageToUtf8(p.second, 932).c_str());
        return 0;
    }
    // The search terms of a dictionary analysis: the text, its words and the
    // dictionary forms of its inflected words.
    CJapaneseLanguageStrategy strategy;
    std::string out;
    // The strategy's output is handed to PrintLines, which splits it at CRLF pairs and converts
    // each line to UTF-8.
    strategy.ExtractWords(out, sjis);
    PrintLines(out);
    return 0;
}

// As with the document commands, each object registers its handler under its name when it is
// constructed at program start.
ProbeCommand kanjiCmd("kanji", "kanji [--file KANJIDIC] CHAR", Kanji);
ProbeCommand kanjiSearchCmd("kanji-search",
                            "kanji-search [--file KANJIDIC] in|nelson|haig|halpern|frequency|deroo FIRST [LAST] "
                            "| text [--whole] [--exact] TEXT",
                            KanjiSearch);
ProbeCommand analyzeCmd("analyze", "analyze [--verbs] TEXT", Analyze);

}  // namespace
