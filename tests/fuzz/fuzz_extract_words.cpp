// libFuzzer target: the word extraction of a dictionary analysis and the verb
// analyser, on any bytes taken as Shift-JIS text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dict/JapaneseLanguageStrategy.h"
#include "dict/VerbAnalyzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CJapaneseLanguageStrategy strategy;
    std::string out;
    strategy.ExtractWords(out, text);
    // The text comes first, then terms each ended by CR LF; the terms of a
    // text grow linearly with it.
    if (out.compare(0, text.size(), text) != 0 || out.compare(text.size(), 2, "\r\n") != 0) std::abort();
    if (out.size() - text.size() > (text.size() + 2) * 40000) std::abort();
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) std::abort();
    std::vector<std::pair<std::string, std::string>> pairs;
    CVerbAnalyzer::Instance()->Analyze(text, pairs);
    for (const auto& p : pairs)
        if (p.first != text || p.second.size() > text.size() + 2) std::abort();
    return 0;
}
