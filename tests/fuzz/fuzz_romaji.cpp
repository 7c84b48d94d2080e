// libFuzzer target: the romaji table, typed letter by letter as the Japanese
// text input uses it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/KanaConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CKanaConverter* k = GetKanaConverter();
    std::string pending, typed;
    for (size_t i = 0; i < size; ++i) {
        char c = char(data[i]);
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        pending += c;
        auto hit = k->Find(pending);
        if (hit != k->End()) {
            if (!k->IsKeyPrefix(pending)) std::abort();  // a key begins with itself
            if (hit->second.first.empty() || hit->second.second.empty()) std::abort();
            typed += hit->second.first;
            pending.clear();
        } else if (!k->IsKeyPrefix(pending)) {
            pending.clear();
        }
    }
    k->IsKeyPrefix(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
