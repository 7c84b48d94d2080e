// libFuzzer target: opening a file of any content as a document: the choice
// between the stored forms (container, plain XML in UTF-8 or UTF-16, the old
// text form) and the reader it picks, on a real file as the program opens it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/DocumentData.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "fuzz_support.h"
#include "fuzz_files.h"

namespace {
const std::string& FilePath() {
    static const std::string path = FuzzTempFile("doc");
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices().boxes.clear();
    if (size > 1 << 20) return 0;
    for (bool ctrl : {false, true}) {
        const StoredForm form = DetectStoredForm(data, size, ctrl);
        if (ctrl && form != StoredForm::PlainXml) std::abort();
    }
    FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    MemoryDocHost host;
    CDocumentData doc;
    doc.SetDocument(&host);
    if (OpenDocument(doc, FilePath(), false)) doc.Refresh(false, false);
    return 0;
}
