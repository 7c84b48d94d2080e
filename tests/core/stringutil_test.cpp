/*
 * Checks that ReplaceAll replaces non-overlapping matches left to right without rescanning the
 * inserted text, and that CStreamFormatSaver puts back a stream's flags and precision when its
 * scope ends.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "lang/StringUtil.h"

TEST(StringUtil, ReplaceAll) {
    struct Case { const char* text; const char* search; const char* replacement; const char* expected; } cases[] = {
        {"a^^b^^c", "^^", "\r\n", "a\r\nb\r\nc"},
        {"aaaa", "aa", "b", "bb"},          // no overlaps, left to right
        {"aaa", "aa", "aab", "aaba"},       // the search resumes after the replacement
        {"abc", "x", "y", "abc"},
        {"", "x", "y", ""},
        {"xx", "x", "", ""},
        {"abc", "", "y", "abc"},            // an empty search text changes nothing
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text;
}

TEST(StringUtil, StreamFormatSaverRestoresFlagsAndPrecision) {
    std::ostringstream os;
    os.precision(3);
    const auto flags = os.flags();
    {
        CStreamFormatSaver saver(os);
        os << std::hex << std::uppercase << std::fixed;
        os.precision(10);
        os << 255 << ' ' << 1.5;
    }
    EXPECT_EQ(os.flags(), flags);
    EXPECT_EQ(os.precision(), 3);
    // Back at precision 3 in the default float format, 3.14159 prints as 3.14 and 255 prints in
    // decimal again.
    os << ' ' << 255 << ' ' << 3.14159;
    EXPECT_EQ(os.str(), "FF 1.5000000000 255 3.14");
}
