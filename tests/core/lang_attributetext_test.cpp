#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "tests/core/dbcs_samples.h"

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

namespace {
constexpr int kUnavailable = 12345;  // no such code page

TEST(AttributeText, StoredFormsConvertThroughUtf16AndStopAtNul) {
    const std::string mizu = "\xE3\x81\xBF\xE3\x81\x9A";
    const std::string stored = AttributeTextFromUtf8(mizu, kEucJp);
    EXPECT_EQ(AttributeTextToUtf16(stored, kEucJp), u"\u307F\u305A");
    EXPECT_EQ(AttributeTextFromUtf16(u"\u307F\u305A", kEucJp), stored);
    EXPECT_EQ(AttributeTextToUtf16("water", kWestern), u"water");
    EXPECT_EQ(AttributeTextFromUtf16(u"water", kEucJp), "water");
    // Text ends at its first NUL on every path, ASCII or not.
    EXPECT_EQ(AttributeTextToUtf8(std::string("ab\0cd", 5), kWestern), "ab");
    EXPECT_EQ(AttributeTextFromUtf8(std::string_view("ab\0cd", 5), kWestern), "ab");
    EXPECT_EQ(AttributeTextFromUtf16(std::u16string(u"ab\0cd", 5), kWestern), "ab");
    EXPECT_EQ(AttributeTextToUtf8(stored + std::string("\0x", 2), kEucJp), mizu);
    // UTF-7 does not keep ASCII as itself, so it is always converted.
    EXPECT_EQ(AttributeTextToUtf8("a+-b", 65000), "a+b");
}

TEST(AttributeText, UnavailableCodePageThrowsForStoredFormsAndFallsBackForWindows) {
    ASSERT_FALSE(IsCodePageAvailable(kUnavailable));
    EXPECT_THROW(AttributeTextToUtf8("caf\xE9", kUnavailable), CodePageError);
    EXPECT_THROW(AttributeTextFromUtf8("caf\xC3\xA9", kUnavailable), CodePageError);
    // Never "" as if the text were empty.
    EXPECT_THROW(AttributeTextFromUtf16(u"caf\u00E9", kUnavailable), CodePageError);
    // Windows show every byte as the character of its number, and store what
    // fits into a byte the same way; the rest becomes '?'.
    EXPECT_EQ(AttributeTextForDisplay("caf\xE9\x80", kUnavailable), "caf\xC3\xA9\xC2\x80");
    EXPECT_EQ(AttributeTextFromInput("caf\xC3\xA9\xE3\x81\xBF", kUnavailable), "caf\xE9?");
    EXPECT_EQ(AttributeTextForDisplay("water", kUnavailable), "water");
    EXPECT_FALSE(CanStoreAttributeText("caf\xC3\xA9", kUnavailable));
    // An available code page gives the same as the stored forms.
    EXPECT_EQ(AttributeTextForDisplay("caf\xE9", kWestern), "caf\xC3\xA9");
    EXPECT_EQ(AttributeTextFromInput("caf\xC3\xA9", kWestern), "caf\xE9");
}
}  // namespace

namespace {
TEST(AttributeText, UnstorableTextMessageNamesTheCharacterAndTheLanguage) {
    EXPECT_EQ(UnstorableTextMessage("caf\xC3\xA9", kWestern, "English"), "");
    EXPECT_EQ(UnstorableTextMessage("\xC3\xA9\xE6\x97\xA5", kWestern, "English"),
              "The text cannot be stored: the language of this attribute, English, keeps its texts in code page "
              "1252, which cannot hold \"\xE6\x97\xA5\".\n\nCorrect the text; it stays in the field.");
    EXPECT_NE(UnstorableTextMessage("\xE2\x82\xAC", 932, "Japanese").find("Japanese"), std::string::npos);
    EXPECT_NE(UnstorableTextMessage("\xE2\x82\xAC", 932, "Japanese").find("\"\xE2\x82\xAC\""), std::string::npos);
    EXPECT_NE(UnstorableTextMessage("\xC3\xA9", 12345, "Elvish").find("code page 12345, which cannot be opened"),
              std::string::npos);
}
// Texts of megabytes convert in pieces: the result is the one a single
// conversion gives, for every double-byte code page's characters (whatever
// their second bytes) and for Western text; a character the code page lacks,
// far into the text, still makes it unstorable and is the one named.
TEST(AttributeText, LargeTextsConvertAsAWhole) {
    struct Case {
        int codePage;
        std::string sample;  // UTF-8
    };
    std::vector<Case> cases = {{kWestern, "caf\xC3\xA9 \xC3\xBC" "ber na\xC3\xAFve\r\n"}};
    for (int codePage : DbcsCodePages()) {
        std::string sample;
        for (const std::string& text : DbcsSamples(codePage)) sample += CodePageToUtf8(text, codePage);
        cases.push_back({codePage, sample});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string large;
        while (large.size() < (size_t(5) << 19)) large += c.sample;
        const std::string whole = Utf8ToCodePage(large, c.codePage);
        EXPECT_TRUE(AttributeTextFromUtf8(large, c.codePage) == whole);
        std::string stored;
        EXPECT_TRUE(CanStoreAttributeText(large, c.codePage, &stored));
        EXPECT_TRUE(stored == whole);
        EXPECT_EQ(FirstUnstorableCharacter(large, c.codePage), "");
        // A character no code page here holds (U+10348), 2 MB in.
        const std::string lost = "\xF0\x90\x8D\x88";
        std::string withLost = large;
        withLost.insert(size_t(2) << 20, "\n" + lost);
        EXPECT_FALSE(CanStoreAttributeText(withLost, c.codePage));
        EXPECT_EQ(FirstUnstorableCharacter(withLost, c.codePage), lost);
    }
}

}  // namespace
