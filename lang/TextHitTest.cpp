/*
 * Finds the character under a pixel offset by walking the text one character at a time.
 */
#include "lang/TextHitTest.h"

#include "lang/CodePage.h"

int CharIndexAtX(const std::string& text, int codePage, int x, const std::function<int(size_t)>& prefixWidth) {
    if (x < 0 || text.empty()) return -1;
    int index = 0;
    for (size_t pos = 0; pos < text.size(); ++index) {
        size_t next = pos + 1;
        if (next < text.size() && IsDbcsLeadByte(codePage, static_cast<unsigned char>(text[pos]))) ++next;
        // Returns the first character whose right edge lies past x.
        if (x < prefixWidth(next)) return index;
        pos = next;
    }
    return -1;
}
