#pragma once
#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "colormodes/ColorModeSet.h"

// The text document format (read only): banner versions "#Memora file format
// v1.0" (record format 1), "v1.1" and "v2.0" (record format 2), and the older
// form without banner. The file is read in text mode (CR LF becomes LF); the
// separators FS (28), GS (29) and RS (30) end lessons, stacks and entries.
//
// Reading happens in two steps: ParseLegacyText turns the bytes into a
// LegacyDocument without touching any document, then the open path applies
// it to a new document content object.

constexpr char kLegacyFS = 28;
constexpr char kLegacyGS = 29;
constexpr char kLegacyRS = 30;
extern const char* const kLegacyNotSpecified;   // "<not specified>"

struct LegacyEntry {
    std::string attr[4];
    int64_t refreshDate = 0;
    int known = 0;
    int unknown = 0;
    unsigned order = 0;   // 1.. in reading order
};

struct LegacyStack {
    int level = 0;
    std::vector<LegacyEntry> entries;
};

struct LegacyLesson {
    std::string name;
    std::vector<LegacyStack> stacks;   // file order, then the missing levels
};

struct LegacySkill {
    std::string name;
    int order[4] = {0, 0, 0, 0};
    bool sort = false;
};

// A number of a lesson, stack or entry record (or of the older form's values
// after the lessons) that could not be read: the read ended there.
struct LegacyBadNumber {
    size_t line = 0;    // 1.. in the file
    std::string text;   // as stored: up to the next white space or separator
};

struct LegacyDocument {
    std::string banner;                // the first line (empty for the older form)
    int recordFormat = 1;
    bool hasBanner = false;

    std::optional<std::array<int, 4>> testOrder, learnOrder, testAutoSize, learnAutoSize;
    std::optional<int> displayTestAttrSorted, displayLearnAttrSorted;
    std::optional<int> localStackSize, localStackFontAutoSize, matchListSize, leitner;
    std::optional<std::array<std::string, 4>> attrNames;
    // Language names; "<not specified>" where the file names none.
    std::array<std::string, 4> attrLanguages;

    // Colour-mode settings as the file gives them, applied in file order to
    // a set of default modes (current id included).
    CColorModeSet colorModes;
    bool colorModesTouched = false;

    std::vector<LegacySkill> skills;
    std::vector<LegacyLesson> lessons;   // older form: already in name order
    int entryCount = 0;
    // Set when the read ended at a record's number that cannot be read:
    // lessons holds the entries before it (the entry holding it is left
    // out), and nothing after it was read.
    std::optional<LegacyBadNumber> badNumber;
};

enum class LegacyParseResult {
    Ok,
    BannerRefused,   // the "File format error" box has been shown
    Failed,          // not a readable text document; nothing shown yet
};

// Parses a text-format document. Errors inside the file (a broken quoted
// text, an unknown colour mode, a missing "Data", no lesson at all in the
// older form) give Failed; a banner that is none of the three gives the box
// and BannerRefused. A record's number that cannot be read (one the stream
// refuses or that runs on into something other than white space or a
// separator, "1796907242.5") gives Ok with what was read before it and
// out.badNumber set. A file that simply ends (cut short) gives Ok with what it
// holds. Never throws for bad content.
LegacyParseResult ParseLegacyText(const std::string& bytes, LegacyDocument& out);

// The reason a Load Failure box gives for a bad record number: its line and
// text, and that the entries before it are opened.
std::string LegacyBadNumberReason(const LegacyBadNumber& bad);

// CR LF pairs become LF (the text-mode reading the format was written for).
std::string LegacyTextModeBytes(const std::string& bytes);

// Bare LF inside an attribute text becomes CR LF, the line break of entries.
std::string LegacyLineBreaksToCrLf(const std::string& text);

