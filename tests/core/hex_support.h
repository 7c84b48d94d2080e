#pragma once
#include <cstdio>
#include <string>

// Bytes and UTF-16 units as readable hex ("93 FA", "65E5 672C") for test
// failure messages and byte-exact comparisons.
inline std::string Hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string Hex(const std::u16string& s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", unsigned(c));
        out += buf;
    }
    return out;
}
