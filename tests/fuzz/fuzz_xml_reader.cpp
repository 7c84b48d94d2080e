// libFuzzer target: the XML reader over any plain XML text, then a save of
// what it read (the writer must accept whatever the reader produced).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "persist/ModelLanguages.h"
#include "persist/XmlDocument.h"
#include "persist/XmlForm.h"
#include "platform/Services.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzServices();
    CXmlDocument xml;
    if (!xml.LoadPlainBytes(data, size)) return 0;
    MemoryDocHost host;
    CDocumentData doc;
    doc.SetDocument(&host);
    try {
        if (ReadXmlTree(doc, xml.GetCurrentParent())) {
            doc.Refresh(false, true);
            CXmlDocument out;
            BuildXmlTree(doc, out);
            std::vector<uint8_t> bytes;
            PackContainer(out.SerializeUtf16(), bytes);
        }
    } catch (const std::exception&) {
        // The load path turns these into "Load Failure".
    }
    return 0;
}
