// libFuzzer target: the compressed container and the XML it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "persist/Container.h"
#include "persist/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    UnpackContainer(data, size, text);

    CXmlDocument xml;
    if (xml.LoadContainerBytes(data, size)) {
        // Walk every node the way the reader does.
        std::string name;
        for (XmlNode n = xml.GetCurrentParent(); n; ) {
            CXmlAttrMap map;
            map["A1"].charset = 128;
            CXmlDocument::ReadElement(n, name, map);
            if (n.first_child()) { n = n.first_child(); continue; }
            while (n && !n.next_sibling()) n = n.parent();
            if (n) n = n.next_sibling();
        }
        // A loaded tree serialises again and packs into a container.
        std::vector<uint8_t> again;
        PackContainer(xml.SerializeUtf16(), again);
    }
    return 0;
}
