/*
 * Decodes, validates and encodes UTF-8; the readers here step through text with NextUtf8CodePoint,
 * which leaves the index in place on bad bytes, so each caller itself skips one byte there.
 */
#include "platform/Utf8.h"

#include <vector>

long NextUtf8CodePoint(std::string_view text, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return long(text[i++]);
    size_t n;
    unsigned min, code;
    // The lead byte's high bits give the number of continuation bytes, the smallest code point
    // allowed for that length and the lead's payload bits; a lone continuation byte or an F8 to FF
    // lead fails.
    if ((c & 0xE0) == 0xC0) n = 1, min = 0x80, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 2, min = 0x800, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 3, min = 0x10000, code = c & 0x07;
    else return -1;
    if (i + n >= text.size()) return -1;  // cut short
    for (size_t k = 1; k <= n; ++k) {
        const unsigned char t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80) return -1;
        code = code << 6 | (t & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    i += n + 1;
    return long(code);
}

bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();)
        if (NextUtf8CodePoint(text, i) < 0) return false;
    return true;
}

// Uses the shortest form for the range: U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string CutInMiddle(std::string_view text, size_t maxChars) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        if (NextUtf8CodePoint(text, i) < 0) i = starts.back() + 1;
    }
    if (starts.size() <= maxChars || maxChars == 0) return std::string(text);
    // Ten characters with maxChars 5 keep the first 2, the ellipsis and the last 2; an odd count
    // gives the head the extra one. Zero means no limit.
    const size_t kept = maxChars - 1;  // the ellipsis is one of them
    const size_t head = (kept + 1) / 2, tail = kept - head;
    return std::string(text.substr(0, starts[head])) + "\u2026" +
           std::string(text.substr(starts[starts.size() - tail]));
}

std::string ShownUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        // Each bad byte gets its own U+FFFD: E2 82 followed by A shows as two replacement
        // characters and then A.
        if (NextUtf8CodePoint(bytes, i) < 0) {
            out += "\uFFFD";
            i = start + 1;
        } else {
            out.append(bytes.substr(start, i - start));
        }
    }
    return out;
}
