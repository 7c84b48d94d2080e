// libFuzzer target: the compressed container and the XML it holds. An
// input that does not start with the container's first byte is XML: each
// byte becomes one UTF-16 unit (a first byte 0xFF: the rest is UTF-16LE as
// it stands) and is packed into a valid container first, so the fuzzer
// reaches the reader behind the bzip2 checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "persist/Container.h"
#include "persist/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> wrapped;
    if (size > 0 && data[0] != 0xEE) {
        if (size > 1 << 20) return 0;
        std::string units;
        if (data[0] == 0xFF) {
            units.assign(reinterpret_cast<const char*>(data) + 1, (size - 1) & ~size_t(1));
        } else {
            for (size_t i = 0; i < size; ++i) {
                units += char(data[i]);
                units += '\0';
            }
        }
        if (!PackContainerBytes(units.data(), units.size(), wrapped)) return 0;
        data = wrapped.data();
        size = wrapped.size();
    }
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

    // The plain-shape splitter, on which the document reader relies, takes
    // only texts the parser takes whole, in groups the parser takes.
    char* utf8 = nullptr;
    size_t length = 0;
    if (UnpackContainerUtf8(data, size, std::malloc, std::free, utf8, length) == ContainerStatus::Ok) {
        XmlPlainSplit split;
        if (SplitPlainXml(utf8, length, 64, split)) {
            std::string whole(utf8, length);
            whole.push_back('\0');
            CXmlDocument check;
            if (!check.LoadUtf8InPlace(&whole[0], whole.size(), false)) __builtin_trap();
            size_t previous = split.rootTagEnd;
            for (const auto& g : split.groups) {
                if (g.first < previous || g.second <= g.first || g.second > length) __builtin_trap();
                previous = g.second;
                std::string piece(utf8 + g.first, g.second - g.first);
                if (!check.LoadUtf8InPlace(&piece[0], piece.size(), true)) __builtin_trap();
            }
        }
        std::free(utf8);
    }
    return 0;
}
