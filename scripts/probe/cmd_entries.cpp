// Entry commands of memora-probe: export a stack to a text file, import a text
// file or exchange records into a stack and save the document.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/StackCommands.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/ImportExportFilter.h"
#include "persist/ModelLanguages.h"
#include "platform/Services.h"
#include "scripts/probe/Probe.h"
#include "scripts/probe/ProbeSession.h"

namespace {

// Prints one prefixed line to stderr and returns 1, the exit status of a failed command.
int Fail(const std::string& what) {
    std::fprintf(stderr, "memora-probe: %s\n", what.c_str());
    return 1;
}

bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Only a fully consumed decimal string passes: empty input fails, and so does "3x", because
    // end stops at 'x'. Leading spaces are accepted by strtol, so " 3" parses.
    if (s.empty() || *end) return false;
    out = int(v);
    return true;
}

// The stack of lesson (1-based) and level of the opened document.
CStack* FindStack(CDocumentData& doc, const std::string& lesson, const std::string& level) {
    int l = 0, v = 0;
    if (!ParseInt(lesson, l) || !ParseInt(level, v)) return nullptr;
    // Lesson numbers are 1-based: with three lessons, "1" to "3" pick indexes 0 to 2, while "0" or
    // "4" give null.
    if (l < 1 || size_t(l) > doc.GetLessons().size()) return nullptr;
    return doc.GetLessons()[size_t(l - 1)]->GetStack(v);
}

int Entries(const std::vector<std::string>& a) {
    if (a.empty()) return Fail("entries: missing subcommand");
    ProbeSession s;
    const std::string& cmd = a[0];
    // The argument count includes the subcommand itself. Any other count falls through to the
    // bad-arguments failure at the end.
    if (cmd == "export" && a.size() == 6) {
        // export DOC LESSON LEVEL FORMAT OUT
        if (!OpenDocument(*s.doc, a[1], false)) return Fail("cannot open " + a[1] + ": " + s.LastBox(a[1]));
        CStack* st = FindStack(*s.doc, a[2], a[3]);
        int format = 0;
        if (!st || !ParseInt(a[4], format)) return Fail("no such lesson, level or format");
        std::ostringstream out;
        std::vector<CEntry*> entries(st->GetEntries().begin(), st->GetEntries().end());
        // RunReportingFilterErrors returns false when the filter reported an error. The reason is
        // then the last box, with no path to strip.
        if (!RunReportingFilterErrors([&] { stackcmd::WriteAllEntries(out, entries, format, s.doc.get()); }))
            return Fail(s.LastBox());
        const std::string bytes = out.str();
        // The whole export is built in memory first, so the output file is written only after
        // every entry was formatted without error.
        if (!WriteFileReplacing(a[5], bytes.data(), bytes.size()))
            return Fail("cannot write " + a[5] + ": " + LastFileError());
        std::printf("%d entries\n", int(entries.size()));
        return 0;
    }
    if (cmd == "import" && a.size() == 7) {
        // import DOC LESSON LEVEL FORMAT IN OUT (format 5: exchange records)
        if (!OpenDocument(*s.doc, a[1], false)) return Fail("cannot open " + a[1] + ": " + s.LastBox(a[1]));
        CStack* st = FindStack(*s.doc, a[2], a[3]);
        int format = 0;
        if (!st || !ParseInt(a[4], format)) return Fail("no such lesson, level or format");
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(a[5], bytes)) return Fail("cannot read " + a[5] + ": " + LastFileError());
        std::vector<std::unique_ptr<CEntry>> read;
        // Every entry is read before any is appended, so a read error leaves the stack as it was.
        bool ok = RunReportingFilterErrors([&] {
            std::istringstream in(std::string(bytes.begin(), bytes.end()));
            read = stackcmd::ReadAllEntries(in, format, s.doc.get());
        });
        if (!ok) return Fail(s.LastBox());
        // The count printed is the one AppendEntries returns, not the number of entries read.
        int n = stackcmd::AppendEntries(*st, std::move(read));
        // The document is saved to OUT, which may differ from DOC; the document that was opened is
        // not written back unless OUT names it.
        if (!SaveDocument(*s.doc, a[6])) return Fail("cannot save " + a[6] + ": " + s.LastBox(a[6]));
        std::printf("%d entries\n", n);
        return 0;
    }
    return Fail("entries: bad arguments");
}

static ProbeCommand entriesCmd("entries",
                               "entries export DOC LESSON LEVEL FORMAT OUT | import DOC LESSON LEVEL FORMAT IN OUT",
                               Entries);

}  // namespace
