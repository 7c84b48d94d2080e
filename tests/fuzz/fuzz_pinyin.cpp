// libFuzzer target: pinyin tone placement and the tone-mark conversions on
// any bytes taken as code-page-936 text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/PinyinConverter.h"
#include "lang/LanguageStrategy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    // Tone placement only moves digits: the same bytes in another order.
    std::string moved = text;
    MoveToneDigitsToVowels(moved);
    std::string a = text, b = moved;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) std::abort();

    const CPinyinConverter* p = GetPinyinConverter();
    bool changed = false;
    std::string typed = p->ConvertTyped(text.c_str(), &changed);
    if (text.find('\0') == std::string::npos && !changed && typed != moved) std::abort();
    std::string display = p->ToDisplayForm(text);
    p->ToTypedForm(display);
    p->ToTypedForm(text);
    p->ConvertText(text, false);
    p->ConvertText(text, true);
    return 0;
}
