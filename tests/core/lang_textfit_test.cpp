#include <gtest/gtest.h>

#include <vector>

#include "lang/TextFit.h"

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
