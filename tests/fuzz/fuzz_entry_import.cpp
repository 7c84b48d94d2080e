// libFuzzer target: the entry text import formats (1-4), the exchange record
// reader (format 5 and the clipboard text), and the records written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "model/Entry.h"
#include "model/Stack.h"
#include "persist/EntryTextFilter.h"
#include "persist/ImportExportFilter.h"
#include "platform/FontSpec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices();
    if (size < 1 || size > 1 << 15) return 0;
    const int format = 1 + data[0] % 5;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    FontSpec fonts[4];
    const int charsets[] = {0, 128, 100, 129, 134, 136, 161, 204};
    for (int k = 0; k < 4; ++k) fonts[k].charset = charsets[(data[0] >> (k + 3)) % 8];

    CEntryTextFilter filter;
    std::istringstream in(text);
    std::vector<std::unique_ptr<CEntry>> read;
    try {
        for (int guard = 0; in.good() && guard < 10000; ++guard) {
            auto entry = std::make_unique<CEntry>();
            if (filter.ReadEntry(in, *entry, format, fonts)) read.push_back(std::move(entry));
            else if (format == 5) break;
        }
    } catch (const EntryFilterError&) {
    } catch (const CodePageError&) {
    }

    // Whatever was read is written again in every format, and its exchange
    // records read back to as many entries.
    std::vector<const CEntry*> all;
    for (auto& e : read) all.push_back(e.get());
    for (int out = 1; out <= 6; ++out) {
        std::ostringstream os;
        for (const CEntry* e : all) {
            try {
                filter.WriteEntry(os, *e, out, fonts);
            } catch (const EntryFilterError&) {
            } catch (const CodePageError&) {
            }
        }
    }
    // (The clipboard text ends at its first NUL, so an attribute holding
    // one cuts it there.)
    bool nul = false;
    for (const CEntry* e : all)
        for (int k = 0; k < 4; ++k) nul = nul || e->GetAttr(k).find('\0') != std::string::npos;
    std::vector<std::unique_ptr<CEntry>> again;
    std::string error;
    if (!nul && (!ReadEntryRecords(EntryRecords(all), again, &error) || again.size() != all.size())) std::abort();

    // The clipboard text as it is.
    std::vector<std::unique_ptr<CEntry>> clip;
    ReadEntryRecords(text, clip, &error);
    return 0;
}
