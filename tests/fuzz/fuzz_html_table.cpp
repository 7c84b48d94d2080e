// libFuzzer target: the clipboard HTML of the List Import Wizard (payload
// decoding, fragment, entities, code page) and the table-to-lines scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/HtmlTablePaste.h"
#include "model/ViewInterfaces.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices();
    if (size < 1 || size > 1 << 16) return 0;
    const int codePages[] = {1252, 932, 936, 949, 950, 65001, 1251, 0};
    const int codePage = codePages[data[0] % 8];
    const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string utf8 = htmlpaste::PayloadToUtf8(payload);
    const std::string pasted = htmlpaste::PasteToCodePage(utf8, codePage);
    const std::string lines = htmlpaste::TableToLines(pasted);
    // The scan keeps only the texts of cells: it never makes text longer
    // than the markup it reads plus a line break per row.
    const std::string raw = htmlpaste::TableToLines(payload);
    if (raw.size() > payload.size() * 3 + 2) std::abort();
    (void)lines;
    return 0;
}
