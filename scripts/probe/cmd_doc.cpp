// Document commands of memora-probe: dump, convert, xml.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Skill.h"
#include "model/Stack.h"
#include "persist/Container.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/ModelLanguages.h"
#include "lang/AttributeText.h"
#include "persist/PersistText.h"
#include "platform/Services.h"
#include "scripts/probe/Probe.h"
#include "scripts/probe/ProbeSession.h"

namespace {

// Escapes a UTF-8 text for one line of the dump.
std::string Quote(const std::string& utf8) {
    // Control bytes with no short escape, and DEL, become \x with two upper-case hex digits, so
    // byte 0x01 becomes \x01. Bytes from 0x80 up pass through unchanged, which keeps multi-byte
    // UTF-8 characters whole.
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// The stored eight-bit text is decoded with the given code page into UTF-16, then into UTF-8,
// before it is quoted. The names, languages and skill texts in Dump pass 0 as the code page.
std::string Text(const std::string& eightBit, int codePage) {
    return Quote(Utf16ToUtf8(AttributeTextToUtf16(eightBit, codePage)));
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "memora-probe: %s\n", what.c_str());
    return 1;
}

// Writes the document in a fixed order: the settings of the four attributes and the test and learn
// orders, then the skills, then the colour modes, then every lesson with its stacks and their
// entries.
void Dump(const CDocumentData& d, std::FILE* out) {
    std::fprintf(out, "settings\n");
    for (int i = 0; i < 4; ++i)
        std::fprintf(out, "  attribute %d: name %s language %s charset %d\n", i + 1,
                     Text(d.GetAttributeName(i), 0).c_str(), Text(d.GetAttributeLanguage(i), 0).c_str(),
                     d.GetAttributeCharset(i));
    std::fprintf(out, "  test order: %d %d %d %d sorted %d\n", d.GetTestOrder(0), d.GetTestOrder(1),
                 d.GetTestOrder(2), d.GetTestOrder(3), d.GetDisplayTestAttrSorted());
    std::fprintf(out, "  learn order: %d %d %d %d sorted %d\n", d.GetLearnOrder(0), d.GetLearnOrder(1),
                 d.GetLearnOrder(2), d.GetLearnOrder(3), d.GetDisplayLearnAttrSorted());
    std::fprintf(out, "  leitner: %d\n", d.GetLeitnerSystem());

    std::fprintf(out, "skills\n");
    for (const CSkill* s : d.GetSkills())
        std::fprintf(out, "  %s: %d %d %d %d sort %d\n", Text(s->GetDisplayText(), 0).c_str(), s->GetOrder(0),
                     s->GetOrder(1), s->GetOrder(2), s->GetOrder(3), s->GetSort() ? 1 : 0);

    const CColorModeSet& set = d.GetColorModeSetConst();
    std::fprintf(out, "colour modes (current %d)\n", set.GetCurrentId());
    // The colour modes are listed by id in this fixed order rather than as stored. The pointer
    // from GetModeConst is used directly, so each of these ids is expected to be present in the
    // set.
    for (int id : {104, 101, 102, 103, 105, 106}) {
        const CColorMode* m = set.GetModeConst(id);
        std::fprintf(out, "  %d: bands %u %u %u %u untested-first %d highlight %d uninitialised %d threshold %d",
                     id, m->GetBandColor(101), m->GetBandColor(102), m->GetBandColor(103), m->GetBandColor(104),
                     m->GetUntestedFirst() ? 1 : 0, m->GetHilUsed() ? 1 : 0, m->GetIniUsed() ? 1 : 0,
                     m->GetHiLin());
        // Mode 104 also carries the repeat advisor's group and its five reserves, and mode 101 the
        // refresh date's relative-date flag. Both extras go on the same line as the mode.
        if (id == 104) {
            int r[5];
            set.RepeatAdvisor().GetReserves(r);
            std::fprintf(out, " group %d reserves %d %d %d %d %d", set.RepeatAdvisor().GetGroup(), r[0], r[1], r[2],
                         r[3], r[4]);
        }
        if (id == 101) std::fprintf(out, " relative-date %d", set.RefreshDate().GetRelativeDate() ? 1 : 0);
        std::fprintf(out, "\n");
    }

    int cps[4];
    // Each of the four attribute texts of an entry is decoded with the code page of that
    // attribute's charset. The code pages are worked out once per document, not once per entry.
    for (int i = 0; i < 4; ++i) cps[i] = CodePageOfCharset(d.GetAttributeCharset(i));
    int n = 0;
    for (const CLesson* lesson : d.GetLessons()) {
        std::fprintf(out, "lesson %d %s\n", ++n, Text(lesson->GetName(), 0).c_str());
        // Stacks by level: the XML form keeps no other stack order.
        std::vector<const CStack*> stacks(lesson->GetStacks().begin(), lesson->GetStacks().end());
        // Because the sort is stable, stacks of equal level keep the order in which the lesson
        // stores them.
        std::stable_sort(stacks.begin(), stacks.end(),
                         [](const CStack* a, const CStack* b) { return a->GetLevel() < b->GetLevel(); });
        for (const CStack* stack : stacks) {
            std::fprintf(out, "  level %d (%d entries)\n", stack->GetLevel(), stack->GetEntryCount());
            for (const CEntry* e : stack->GetEntries())
                std::fprintf(out, "    #%d %s %s %s %s date %lld known %d unknown %d\n", e->GetId(),
                             Text(e->GetAttr1(), cps[0]).c_str(), Text(e->GetAttr2(), cps[1]).c_str(),
                             Text(e->GetAttr3(), cps[2]).c_str(), Text(e->GetAttr4(), cps[3]).c_str(),
                             (long long)e->GetRefreshDate(), e->GetKnownCount(), e->GetUnknownCount());
        }
    }
}

int DumpCmd(const std::vector<std::string>& args) {
    if (args.size() != 1) return Fail("usage: dump FILE");
    ProbeSession p;
    // LastBox is given the path so that the failure title and the path line are dropped, since
    // this message names the file already.
    if (!p.Open(args[0])) return Fail("cannot load " + args[0] + ": " + p.LastBox(args[0]));
    Dump(*p.doc, stdout);
    return 0;
}

int ConvertCmd(const std::vector<std::string>& args) {
    if (args.size() != 2) return Fail("usage: convert IN OUT");
    ProbeSession p;
    if (!p.Open(args[0])) return Fail("cannot load " + args[0] + ": " + p.LastBox(args[0]));
    // Open took the title from the input path, so it is reset to the output's file name before
    // saving.
    p.host.title = ProbeFileName(args[1]);
    if (!SaveDocument(*p.doc, args[1])) return Fail("cannot save " + args[1] + ": " + p.LastBox(args[1]));
    return 0;
}

int XmlCmd(const std::vector<std::string>& args) {
    if (args.size() != 1) return Fail("usage: xml FILE");
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(args[0], bytes)) return Fail("cannot read " + args[0] + ": " + LastFileError());
    std::u16string text;
    // Only the container is checked here, not the XML text it holds. The text is printed as it was
    // unpacked.
    switch (UnpackContainer(bytes.data(), bytes.size(), text)) {
    case ContainerStatus::Ok: break;
    case ContainerStatus::NotContainer: return Fail(args[0] + " is not a compressed document container");
    case ContainerStatus::Damaged: return Fail(args[0] + " is a damaged container");
    case ContainerStatus::BadXml: break;   // not from the unpacking itself
    }
    std::string utf8 = Utf16ToUtf8(text);
    // The XML goes out raw, not quoted, followed by one newline.
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// Each object registers its handler under the command name when it is constructed at program
// start.
ProbeCommand dumpCmd("dump", "dump FILE", DumpCmd);
ProbeCommand convertCmd("convert", "convert IN OUT", ConvertCmd);
ProbeCommand xmlCmd("xml", "xml FILE", XmlCmd);

}  // namespace
