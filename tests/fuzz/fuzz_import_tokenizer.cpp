// libFuzzer target: the List Import Wizard's tokeniser over any source text
// and any token settings (markers, repeat, mapping, code pages).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/ListImport.h"
#include "model/ViewInterfaces.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices();
    if (size < 4 || size > 1 << 16) return 0;
    // Byte 0: token count and repeat flags; byte 1: marker kinds; byte 2:
    // mapping and code pages; byte 3: the Other marker's length. Then the
    // Other marker, then the source.
    listimport::CImportMapping m;
    m.Init({"English", "Japanese", "Chinese"}, "English");
    const int count = data[0] % 8;
    m.SetTokenCount(count);
    const size_t otherLength = data[3] % 4;
    if (size < 4 + otherLength) return 0;
    const std::string other(reinterpret_cast<const char*>(data) + 4, otherLength);
    for (int t = 0; t <= count; ++t) {
        const int kind = (data[1] >> (t % 4 * 2)) & 3;
        m.SetTokenEnd(t, static_cast<listimport::TokenEnd>(kind));
        m.SetOtherText(t, other);
        m.SetRepeat(t, (data[0] >> 3 >> (t % 5)) & 1);
    }
    for (int a = 0; a < 4; ++a) m.SelectToken(a, (data[2] >> a) % (count + 2));
    const int codePages[] = {1252, 932, 936, 65001};
    const listimport::TokenizeSettings s =
        listimport::MakeTokenizeSettings(m, codePages[data[2] % 4], {codePages[data[2] >> 2 & 3], 932, 1252, 65001});
    const std::string source(reinterpret_cast<const char*>(data) + 4 + otherLength, size - 4 - otherLength);
    const auto rows = listimport::Tokenize(source, s);
    // A record takes at least one byte of the source.
    if (rows.size() > source.size()) std::abort();
    for (const auto& row : rows)
        if (int(row.size()) != s.columns) std::abort();
    return 0;
}
