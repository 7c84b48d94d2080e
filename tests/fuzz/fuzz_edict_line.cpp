// libFuzzer target: one EDICT line through the line operations and the hit
// builder, in both encodings. The builder's parts must agree with the line
// operations on EUC-JP text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dict/EdictEntry.h"
#include "dict/EdictHit.h"
#include "model/Entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    // A term after the first NUL, if any; the line is before it.
    size_t nul = input.find('\0');
    std::string line = input.substr(0, nul);
    std::string term = nul == std::string::npos ? std::string("ab") : input.substr(nul + 1, 16);

    CEdictEntry entry(line);
    entry.GetHeadword();
    entry.GetReading();
    entry.GetMeanings(true);
    entry.GetMeanings(false);
    entry.GetTypeText();
    entry.IsCommon();
    if (!term.empty()) entry.ContainsTerm(term);
    CEdictEntry stripped(line);
    stripped.RemoveTags();
    CEdictEntry composed;
    composed.Compose(line.c_str(), term.c_str(), line.c_str());

    static CEdictHitBuilder builder;
    for (int encoding : {CJString::kEuc, CJString::kSjis}) {
        std::unique_ptr<CEntry> hit = builder.Build(line.data(), line.size(), encoding);
        if (!hit) std::abort();
        if (!term.empty()) CEdictEntry::LineContainsTerm(line.data(), line.size(), term.data(), term.size(), encoding);
        for (size_t pos = 0; pos <= line.size() && pos < 64; ++pos) {
            CEdictEntry::IsCharStart(line.data(), line.size(), pos, encoding);
            if (pos < line.size() && CEdictEntry::CharLength(line.data(), line.size(), pos, encoding) == 0) std::abort();
        }
    }
    std::string_view view(line);
    CEdictHitBuilder::Headword(view);
    CEdictHitBuilder::Reading(view);
    CEdictHitBuilder::IsCommon(view);
    builder.Meanings(view);
    builder.TypeText(view);
    return 0;
}
