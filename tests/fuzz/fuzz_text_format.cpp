// libFuzzer target: the text document format reader and the step that puts
// its result into a document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "persist/DocumentIo.h"
#include "persist/ModelLanguages.h"
#include "persist/TextFormat.h"
#include "platform/Services.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices().boxes.clear();
    LegacyDocument legacy;
    if (ParseLegacyText(std::string(reinterpret_cast<const char*>(data), size), legacy) != LegacyParseResult::Ok)
        return 0;
    MemoryDocHost host;
    CDocumentData doc;
    doc.SetDocument(&host);
    ApplyLegacyDocument(legacy, doc);
    doc.CreateDefaultSkills();
    doc.Refresh(false, false);
    return 0;
}
