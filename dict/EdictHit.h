#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lang/JString.h"

class CEntry;

// Turns dictionary lines into the result entries of a search:
//   attribute 1  CEdictEntry::GetHeadword of the line
//   attribute 2  CEdictEntry::GetReading, or attribute 1 when that is empty
//   attribute 3  CEdictEntry::GetMeanings
//   common flag  CEdictEntry::IsCommon
//   type text    CEdictEntry::GetTypeText
// with exactly the bytes those operations give, but taken from the line in
// one walk: the positions of the bytes the tag rules look for are found once
// per line (as bit masks), the tags are looked up in a small hash table, the
// meanings and the type text come from the same walk over the groups, and the
// builder keeps its buffers from one line to the next. A search that returns
// thousands of hits thus allocates little more than the entries' own texts.
class CEdictHitBuilder {
public:
    CEdictHitBuilder();

    // The entry of a line (without its line end). encoding: the line's
    // encoding; a Shift-JIS line (CJString::kSjis) is converted to EUC-JP
    // first, anything else is taken as it is.
    std::unique_ptr<CEntry> Build(const char* line, size_t length, int encoding);

    // The parts, on EUC-JP (or unconverted) lines. The views point into the
    // line, or at a static "--"; the strings are the builder's buffers, valid
    // until its next call.
    static std::string_view Headword(std::string_view line);
    static std::string_view Reading(std::string_view line);
    static bool IsCommon(std::string_view line);
    const std::string& Meanings(std::string_view line);
    const std::string& TypeText(std::string_view line);

    // The description of a tag, or null when the tag is not in the table.
    static const std::string_view* FindTag(std::string_view tag);

    // Where the bytes "(", ")", "/" and "," stand in the line being taken
    // apart (from a base position on): one bit per byte, 64 bytes per word,
    // the four kinds interleaved.
    struct ByteMap {
        std::vector<uint64_t> bits;
        size_t base = 0;     // the line position of bit 0
        size_t length = 0;
        size_t words = 0;
    };

private:
    void WalkGroups(std::string_view line, size_t from, std::string* types);
    void AppendJoined(const char* text, size_t from, size_t to);
    void WalkTypeText(std::string_view line);

    ByteMap map_;
    CJString euc_;                // a Shift-JIS line converted
    std::string meanings_;
    size_t written_ = 0;          // bytes of meanings_ written so far in a walk
    std::vector<size_t> slashes_; // where each "/" kept so far stands in meanings_
    std::string typeText_;
    std::string head_;            // attribute 1 and 2 staging (no allocation once grown)
};
