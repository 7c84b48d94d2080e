#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "lang/TextFit.h"
#include "tests/core/dbcs_samples.h"

namespace {

// Characters 10 pixels wide each, "..." 9 pixels.
TEST(TextFit, KeepsTheMostCharactersThatLeaveRoomForTheDots) {
    const std::vector<int> tenEach = {10, 20, 30, 40, 50};
    struct Case {
        int width;
        size_t kept;
    };
    const Case cases[] = {
        {50, 5},   // the whole text fits exactly
        {80, 5},   // and with room to spare
        {49, 4},   // 40 + 9 = 49: four characters and the dots
        {48, 3},   // one pixel short of that
        {19, 1},   // one character and the dots
        {18, 0},   // not even one character
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CharsBeforeEllipsis(tenEach, 9, c.width), c.kept) << c.width;
}

TEST(TextFit, WideAndZeroWidthCharactersAndTheEmptyText) {
    // A full-width character, two narrow ones, a combining mark (no width of
    // its own) and another full-width one.
    const std::vector<int> mixed = {16, 22, 28, 28, 44};
    EXPECT_EQ(CharsBeforeEllipsis(mixed, 9, 40), 4u);
    EXPECT_EQ(CharsBeforeEllipsis(mixed, 9, 37), 4u);  // the letter with its mark
    EXPECT_EQ(CharsBeforeEllipsis(mixed, 9, 36), 2u);  // neither
    EXPECT_EQ(CharsBeforeEllipsis(mixed, 9, 25), 1u);
    EXPECT_EQ(CharsBeforeEllipsis(mixed, 9, 24), 0u);
    EXPECT_EQ(CharsBeforeEllipsis({}, 9, 0), 0u);
    EXPECT_EQ(CharsBeforeEllipsis({}, 9, 100), 0u);
}

}  // namespace

namespace {
// The characters of a text of a code page, as UTF-16.
std::u16string Wide(const std::string& text, int codePage) { return ConvertToWide(text, codePage); }
}  // namespace

TEST(TextHead, KeepsWholeCharactersOfEveryDoubleByteCodePageAndOnlyTheRowsABoxShows) {
    for (int codePage : {932, 936, 949, 950}) {
        for (const std::string& sample : DbcsSamples(codePage)) {
            SCOPED_TRACE(std::to_string(codePage) + ": " + sample);
            std::string text;
            for (int i = 0; i < 40; ++i) text += sample + (i % 7 == 6 ? "\r\n" : "");
            const std::u16string whole = Wide(text, codePage);
            // The first n characters, never half of one.
            for (size_t n : {size_t(0), size_t(1), size_t(5), size_t(33), whole.size(), whole.size() + 9}) {
                const std::string head = TextHead(text, codePage, n);
                EXPECT_EQ(Wide(head, codePage), whole.substr(0, n));
            }
            // A box of 3 rows of 4 characters: 4 lines at most, each of 12
            // characters at most, cut only at a character's start.
            const std::string shown = TextHeadForRows(text, codePage, 3, 4);
            const std::u16string wide = Wide(shown, codePage);
            EXPECT_EQ(whole.substr(0, wide.size()), wide) << "a start of the text";
            size_t lines = 0, start = 0;
            std::u16string expected;
            for (size_t lf = 0; start <= whole.size() && lines < 4; start = lf + 1) {
                lf = whole.find(u'\n', start);
                const std::u16string line = whole.substr(start, lf == std::u16string::npos ? lf : lf - start);
                ++lines;
                expected += line.substr(0, 12);
                if (line.size() > 12 || lf == std::u16string::npos) break;
                expected += u'\n';
            }
            if (!expected.empty() && expected.back() == u'\n') expected.pop_back();
            std::u16string got = wide;
            if (!got.empty() && got.back() == u'\n') got.pop_back();
            EXPECT_EQ(got, expected);
            // A text the box shows whole is kept whole.
            const std::string few = TextHead(sample, codePage, 3);
            EXPECT_EQ(TextHeadForRows(few, codePage, 3, 40), few);
        }
    }
}

TEST(TextHead, AMillionCharactersLongLineKeepsWhatItsRowsHold) {
    const std::string line(1000000, 'x');
    EXPECT_EQ(TextHeadForRows(line, 1252, 8, 401).size(), size_t(8 * 401));
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "line\r\n";
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += "line\r\n";
    EXPECT_EQ(TextHeadForRows(many, 1252, 8, 401), nine);
    // UTF-8 sequences stay whole.
    std::string utf8;
    for (int i = 0; i < 1000; ++i) utf8 += "\xE3\x81\x82";
    EXPECT_EQ(TextHead(utf8, 65001, 10), utf8.substr(0, 30));
}
