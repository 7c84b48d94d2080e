/*
 * ReplaceAll copies the text between hits, putting the replacement in place of each hit;
 * CStreamFormatSaver restores a stream's flags and precision.
 */
#include "lang/StringUtil.h"

std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement) {
    if (search.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (;;) {
        size_t hit = text.find(search, from);
        if (hit == std::string::npos) break;
        out.append(text, from, hit - from);
        out += replacement;
        // The search resumes after the whole hit, so replacing "aa" with "b" in "aaa" gives "ba".
        from = hit + search.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

CStreamFormatSaver::CStreamFormatSaver(std::ios_base& stream)
    : stream_(stream), flags_(stream.flags()), precision_(stream.precision()) {}

CStreamFormatSaver::~CStreamFormatSaver() {
    stream_.flags(flags_);
    stream_.precision(precision_);
}
