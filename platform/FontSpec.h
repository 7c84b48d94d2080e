#pragma once
#include <string>

// A font as the model sees it: what a document or a language record stores.
// heightTenths holds the size in tenths of a point (140 = 14 pt); it becomes a
// pixel height only when the GUI makes a real font from it.
struct FontSpec {
    std::string face;          // Windows-style face name, at most 31 characters
    int heightTenths = 140;
    int weight = 400;          // 400 normal, 700 bold
    bool italic = false;
    int charset = 0;           // 0 ANSI, 128 Shift-JIS, 129 Hangul, 134 GB2312, 136 Big5, ...
    int pitchAndFamily = 0;

    bool operator==(const FontSpec&) const = default;
};
