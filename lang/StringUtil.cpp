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

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
    }
    return true;
}
