#pragma once
#include <string>
#include <vector>

#include "lang/CodePage.h"

// Texts of the double-byte code pages (932, 936, 949, 950) whose characters
// have ASCII second bytes: the texts that a walk by bytes cuts in two. The
// characters are found through the program's own conversion: for each second
// byte 0x40..0x7E, characters whose two bytes come back unchanged from
// UTF-16 (a code page without any character of that second byte, as 949 for
// "[" or "@", has none there).

// The ASCII texts put after each character: the separators and escapes the
// formats look for, line ends of every kind, and "" (characters back to back).
inline const std::vector<std::string>& DbcsFollowers() {
    static const std::vector<std::string> followers = {"^", "[", "]", "|", "\t", "\r\n", "\n", "\r", ""};
    return followers;
}

// The character of lead byte `lead` and second byte `second` when the code
// page has it (the two bytes convert to one UTF-16 unit, outside the private
// use area, that converts back to the same two bytes); "" otherwise.
inline std::string DbcsCharacterOf(int codePage, unsigned char lead, unsigned char second) {
    if (!IsDbcsLeadByte(codePage, lead)) return std::string();
    std::string bytes{char(lead), char(second)};
    std::u16string wide;
    try {
        wide = ConvertToWide(bytes, codePage);
    } catch (const CodePageError&) {
        return std::string();
    }
    // One character that is not the replacement, ASCII or a private-use one.
    if (wide.size() != 1 || wide[0] == u'\uFFFD' || wide[0] < 0x80) return std::string();
    if (wide[0] >= 0xE000 && wide[0] <= 0xF8FF) return std::string();
    if (ConvertFromWide(wide, codePage) != bytes) return std::string();
    return bytes;
}

// Up to two characters for each second byte 0x40..0x7E the code page has: the
// one of the lowest lead byte and one of a lead byte further on (kanji, kana,
// hangul, hanzi), so that every such second byte occurs. In order of second
// byte.
inline std::vector<std::string> DbcsCharacters(int codePage) {
    std::vector<std::string> out;
    for (int second = 0x40; second <= 0x7E; ++second) {
        std::vector<std::string> found;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            std::string c = DbcsCharacterOf(codePage, (unsigned char)lead, (unsigned char)second);
            if (!c.empty()) found.push_back(c);
        }
        if (found.empty()) continue;
        out.push_back(found.front());
        const std::string& further = found[(size_t(second) * 13) % found.size()];
        if (further != found.front()) out.push_back(further);
    }
    return out;
}

// The sample texts of a code page: for each follower, the characters in
// groups of eight, each character followed by the follower and an ASCII
// letter or digit, the text starting with a character and ending with the
// follower (with "", ending with a character). Empty for a code page that is
// not double-byte or cannot be opened.
inline std::vector<std::string> DbcsSamples(int codePage) {
    std::vector<std::string> out;
    const std::vector<std::string> chars = DbcsCharacters(codePage);
    static const char ascii[] = "aZ0(x y)9";
    for (const std::string& follower : DbcsFollowers()) {
        for (size_t start = 0; start < chars.size(); start += 8) {
            std::string text;
            for (size_t i = start; i < chars.size() && i < start + 8; ++i) {
                if (i != start) text += ascii[i % (sizeof ascii - 1)];
                text += chars[i];
                text += follower;
            }
            out.push_back(text);
        }
    }
    return out;
}

// The four double-byte code pages the samples cover.
inline const std::vector<int>& DbcsCodePages() {
    static const std::vector<int> pages = {932, 936, 949, 950};
    return pages;
}
