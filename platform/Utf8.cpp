#include "platform/Utf8.h"

bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        unsigned min, code;
        if ((c & 0xE0) == 0xC0) n = 1, min = 0x80, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) n = 2, min = 0x800, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) n = 3, min = 0x10000, code = c & 0x07;
        else return false;
        if (i + n >= text.size()) return false;  // cut short
        for (size_t k = 1; k <= n; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = code << 6 | (t & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}
