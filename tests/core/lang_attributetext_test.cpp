#include <gtest/gtest.h>

#include <string>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"

namespace {
constexpr int kWestern = 1252;
constexpr int kEucJp = 20932;

TEST(AttributeText, AsciiPassesThroughEveryCodePage) {
    for (int codePage : {0, kWestern, kEucJp}) {
        EXPECT_EQ(AttributeTextToUtf8("water", codePage), "water");
        EXPECT_EQ(AttributeTextFromUtf8("water", codePage), "water");
        std::string stored;
        EXPECT_TRUE(CanStoreAttributeText("water", codePage, &stored));
        EXPECT_EQ(stored, "water");
    }
}

TEST(AttributeText, JapaneseRoundTripsThroughItsCodePage) {
    const std::string mizu = "\xE3\x81\xBF\xE3\x81\x9A";  // みず
    const std::string stored = AttributeTextFromUtf8(mizu, kEucJp);
    EXPECT_EQ(stored, Utf8ToCodePage(mizu, kEucJp));
    EXPECT_NE(stored, mizu);
    EXPECT_EQ(AttributeTextToUtf8(stored, kEucJp), mizu);
    std::string bytes;
    EXPECT_TRUE(CanStoreAttributeText(mizu, kEucJp, &bytes));
    EXPECT_EQ(bytes, stored);
}

TEST(AttributeText, TextTheCodePageLacksCannotBeStored) {
    const std::string mizu = "\xE3\x81\xBF\xE3\x81\x9A";
    std::string bytes = "untouched";
    EXPECT_FALSE(CanStoreAttributeText(mizu, kWestern, &bytes));
    EXPECT_EQ(bytes, "untouched");
    EXPECT_FALSE(CanStoreAttributeText(mizu, kWestern));
}

TEST(AttributeText, CodePageFollowsTheCharset) {
    for (int charset : {0, 128, 129, 134, 136, 238})
        EXPECT_EQ(AttributeCodePage(charset), CodePageOfCharset(charset)) << charset;
}
}  // namespace
