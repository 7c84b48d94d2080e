// Texts handed to the tool windows: the receiving window takes them into its
// own code page from the one their sender names, or does not take them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lang/CodePage.h"
#include "lang/ToolWindowManager.h"

namespace {
std::string In(const std::string& utf8, int codePage) { return Utf8ToCodePage(utf8, codePage); }
}  // namespace

TEST(HandOver, TextsAreTakenIntoTheReceiversCodePageOrNotAtAll) {
    ScopedHandOverCodePage sjis(932);
    EXPECT_EQ(HandOverCodePage(), 932);
    const std::string kana = In("たべる", 932), kanji = In("瑞", 932);
    const struct {
        const char* name;
        std::string text;
        int to;
        std::optional<std::string> taken;
        std::string lost;
    } cases[] = {
        {"the same code page", kana, 932, kana, ""},
        {"kana into Chinese simplified", kana, 936, In("たべる", 936), ""},
        {"a kanji into Chinese simplified", kanji, 936, In("瑞", 936), ""},
        {"a kanji into Chinese traditional", kanji, 950, In("瑞", 950), ""},
        {"kana into Chinese traditional", kana, 950, std::nullopt, "た"},
        {"kana into Western", kana, 1252, std::nullopt, "た"},
        {"ASCII into Western", "rice", 1252, std::string("rice"), ""},
        {"bytes that are no Shift-JIS text", "\x82", 936, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string lost;
        EXPECT_EQ(HandedOverText(c.text, c.to, &lost), c.taken);
        if (!c.lost.empty()) { EXPECT_EQ(lost, c.lost); }
    }
}

TEST(HandOver, ASendersCodePageLastsForItsHandOverOnly) {
    ScopedHandOverCodePage outer(936);
    {
        ScopedHandOverCodePage inner(932);
        EXPECT_EQ(HandOverCodePage(), 932);
        EXPECT_EQ(HandedOverText(In("米", 932), 936), In("米", 936));
    }
    EXPECT_EQ(HandOverCodePage(), 936);
    EXPECT_EQ(HandedOverText(In("米", 936), 932), In("米", 932));
}

// Texts of several code pages go over as one in UTF-8: each piece converted
// from its own code page, and the receiver takes the whole into its own.
TEST(HandOver, JoinedPiecesOfSeveralCodePagesReachTheReceiverAsTheirCharacters) {
    const std::string joined = JoinedTextPiece(In("中文", 936), 936) + " - " + JoinedTextPiece(In("たべる", 932), 932) +
                               " - " + JoinedTextPiece(In("Mädchen", 1252), 1252);
    EXPECT_EQ(joined, "中文 - たべる - Mädchen");
    ScopedHandOverCodePage utf8(kJoinedTextCodePage);
    std::string lost;
    EXPECT_EQ(HandedOverText(joined, 932, &lost), std::nullopt);
    EXPECT_EQ(lost, "ä");
    EXPECT_EQ(HandedOverText("中文 - たべる", 932), In("中文 - たべる", 932));
    EXPECT_EQ(HandedOverText("中文 - たべる", 950, &lost), std::nullopt);
    EXPECT_EQ(lost, "た");
    // Bytes that are no text of their code page are taken by no receiver.
    EXPECT_EQ(HandedOverText(JoinedTextPiece("\x82", 932), 932), std::nullopt);
}
