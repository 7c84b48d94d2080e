#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "tests/core/dbcs_samples.h"

// The conversion that tells whether a text is held (the wizard's source, the
// check before storing a text) answers from the conversion itself. These
// cases compare it with converting the text and reading the bytes back, for
// each piece of a long text: the same bytes, the same answer.
namespace {

constexpr int kWestern = 1252;
constexpr int kUtf8 = 65001;
constexpr int kUtf7 = 65000;
constexpr int kEucJp = 20932;
constexpr int kVietnamese = 1258;
constexpr size_t kPiece = size_t(1) << 20;  // the size of the pieces long texts convert in

// Reading back: each piece (as the conversion cuts a long text) converted and
// converted back.
bool HeldByReadingBack(const std::string& utf8, int codePage) {
    std::vector<std::string_view> pieces;
    const std::string_view all(utf8);
    if (all.size() > kPiece && codePage != kUtf7 && all.find('\0') == std::string_view::npos) {
        for (size_t from = 0; from < all.size();) {
            size_t to = std::min(all.size(), from + kPiece);
            while (to < all.size() && (static_cast<unsigned char>(all[to]) & 0xC0) == 0x80) ++to;
            pieces.push_back(all.substr(from, to - from));
            from = to;
        }
    } else {
        pieces.push_back(all);
    }
    for (std::string_view piece : pieces)
        if (AttributeTextToUtf8(AttributeTextFromUtf8(piece, codePage), codePage) != piece) return false;
    return true;
}

void ExpectSameAsReadingBack(const std::string& utf8, int codePage) {
    const std::string expected = AttributeTextFromUtf8(utf8, codePage);
    const bool expectedHeld = HeldByReadingBack(utf8, codePage);
    bool held = !expectedHeld;
    const std::string bytes = AttributeTextFromUtf8Held(utf8, codePage, &held);
    EXPECT_TRUE(bytes == expected) << "bytes differ, " << utf8.size() << " bytes of text";
    EXPECT_EQ(held, expectedHeld) << utf8.size() << " bytes of text";
    std::string stored;
    EXPECT_EQ(CanStoreAttributeText(utf8, codePage, &stored), expectedHeld);
    if (expectedHeld) {
        EXPECT_TRUE(stored == expected);
        EXPECT_TRUE(AttributeTextToUtf8(bytes, codePage) == utf8) << "round trip";
    }
}

// A text of at least `size` bytes: the sample again and again.
std::string Repeated(const std::string& sample, size_t size) {
    std::string out;
    out.reserve(size + sample.size());
    while (out.size() < size) out += sample;
    return out;
}

// `text` with `insert` put in at byte `at` (moved back to a character's start).
std::string With(std::string text, size_t at, const std::string& insert) {
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    text.insert(at, insert);
    return text;
}

const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\t\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93\xE3\x81\x94"
                              " \xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A\n";  // 日本語\tにほんご カタカナ
const std::string kWesternText = "caf\xC3\xA9 \xC3\xBC" "ber na\xC3\xAFve\r\n";

// Characters a code page holds only as another character or not at all, and
// bytes that are no UTF-8.
const std::vector<std::string>& Troublemakers() {
    static const std::vector<std::string> t = {
        "\xC2\xA5",          // ¥: 932 writes 5C, read back as a backslash
        "\xE3\x80\x9C",      // wave dash: 932 writes 8160, read back as the fullwidth tilde
        "\xE2\x88\x92",      // minus sign: read back as the fullwidth hyphen-minus in 932
        "\xC3\xA9",          // é: not in 932 at all
        "\xED\x95\x9C",      // 한: not in 932
        "\xE2\x82\xAC",      // €
        "\xF0\x90\x8D\x88",  // beyond the BMP
        "\xEF\xBF\xBD",      // U+FFFD written as itself
        "\xFF",              // no UTF-8
        "\xE6\x97",          // a character cut short
        "\xC0\xAF",          // an overlong form
        "\xED\xA0\x80",      // a surrogate written in UTF-8
        "?",
    };
    return t;
}

TEST(HeldConversion, SmallTextsAnswerAsReadingBack) {
    const std::vector<int> pages = {932, 936, 949, 950, kWestern, kUtf8, kUtf7, kEucJp, kVietnamese, 1251, 0};
    for (int codePage : pages) {
        SCOPED_TRACE(codePage);
        std::vector<std::string> texts = {"", "plain ascii", std::string("nul\0inside", 10), kJapanese, kWesternText,
                                          // letters with marks written as a base and a combining mark
                                          "e\xCC\x81 a\xCC\x80 \xE1\xBA\xBF"};
        for (const std::string& bad : Troublemakers()) {
            texts.push_back(bad);
            texts.push_back(bad + kJapanese);
            texts.push_back(kJapanese + bad + kWesternText);
            texts.push_back(kJapanese + bad);
        }
        for (const std::string& text : texts) ExpectSameAsReadingBack(text, codePage);
    }
}

// Mixed texts of every double-byte code page's characters (whatever their
// second bytes), ASCII and the troublemakers, in a fixed pseudo-random order.
TEST(HeldConversion, MixedDoubleByteTextsAnswerAsReadingBack) {
    for (int codePage : DbcsCodePages()) {
        SCOPED_TRACE(codePage);
        std::vector<std::string> pool;
        for (const std::string& c : DbcsCharacters(codePage)) pool.push_back(CodePageToUtf8(c, codePage));
        ASSERT_FALSE(pool.empty());
        const size_t ownCharacters = pool.size();
        for (const std::string& t : Troublemakers()) pool.push_back(t);
        for (const char* a : {"a", "\\", "~", "\t", "\r\n"}) pool.push_back(a);
        std::string all;
        for (const std::string& sample : DbcsSamples(codePage)) {
            const std::string utf8 = CodePageToUtf8(sample, codePage);
            ExpectSameAsReadingBack(utf8, codePage);  // held: the round trip
            all += utf8;
        }
        ExpectSameAsReadingBack(all, codePage);
        uint32_t seed = 12345u + uint32_t(codePage);
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
        for (int n = 0; n < 300; ++n) {
            std::string text;
            const size_t length = 1 + next() % 12;
            // Half of the texts only of the code page's own characters.
            const size_t range = n % 2 ? pool.size() : ownCharacters;
            for (size_t i = 0; i < length; ++i) text += pool[next() % range];
            ExpectSameAsReadingBack(text, codePage);
        }
    }
}

// Texts over a megabyte go through the conversion in pieces: a character the
// code page cannot hold at the start, inside, at the end of a piece or across
// the line between two pieces is found wherever it is; the bytes are those
// of the whole text.
TEST(HeldConversion, LongTextsAnswerAsReadingBackWhereverTheLossIs) {
    struct Case {
        int codePage;
        std::string sample;
        std::string lost;  // a character the code page does not hold as itself
    };
    std::vector<Case> cases = {
        {932, kJapanese, "\xC2\xA5"},         {932, kJapanese, "\xC3\xA9"},
        {932, kJapanese, "\xFF"},             {kWestern, kWesternText, "\xE6\x97\xA5"},
        {kUtf8, kJapanese, "\xE6\x97"},       {kEucJp, kJapanese, "\xC3\xA9"},
    };
    for (int codePage : DbcsCodePages()) {
        std::string sample;
        for (const std::string& text : DbcsSamples(codePage)) sample += CodePageToUtf8(text, codePage);
        cases.push_back({codePage, sample, "\xF0\x90\x8D\x88"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::string large = Repeated(c.sample, kPiece + kPiece / 2);
        ExpectSameAsReadingBack(large, c.codePage);
        for (size_t at : {size_t(0), kPiece / 2, kPiece - c.lost.size(), kPiece - 1, kPiece, kPiece + 1,
                          large.size()}) {
            SCOPED_TRACE(at);
            ExpectSameAsReadingBack(With(large, at, c.lost), c.codePage);
        }
    }
}

// The answer the program relies on, whatever the way to it: what is not held
// is never taken as held.
TEST(HeldConversion, LossIsReported) {
    struct Case {
        int codePage;
        std::string text;
        bool held;
    };
    const std::string large = Repeated(kJapanese, 3 * kPiece);
    const std::vector<Case> cases = {
        {932, kJapanese, true},
        {932, kJapanese + "\xC2\xA5", false},
        {932, "\xE3\x80\x9C" + kJapanese, false},
        {932, "\xEF\xBD\x9E", true},  // the fullwidth tilde is 8160's own character
        {932, kJapanese + "\xC3\xA9", false},
        {932, kJapanese + "\xFF", false},
        {932, large, true},
        {932, With(large, 2 * kPiece + 7, "\xC2\xA5"), false},
        {932, With(large, kPiece - 1, "\xC3\xA9"), false},
        {kUtf8, kJapanese + "\xEF\xBF\xBD", true},
        {kUtf8, kJapanese + "\xE6\x97", false},
        {kWestern, kWesternText, true},
        {kWestern, kWesternText + "\xE6\x97\xA5", false},
        {949, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", true},  // 한국어
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        bool held = !c.held;
        AttributeTextFromUtf8Held(c.text, c.codePage, &held);
        EXPECT_EQ(held, c.held) << c.text.substr(0, 40);
        EXPECT_EQ(CanStoreAttributeText(c.text, c.codePage), c.held) << c.text.substr(0, 40);
    }
}

// The same from UTF-16 (entries pasted between documents of other code
// pages): the bytes of ConvertFromWide, held when ConvertToWide gives the
// text back; a lone surrogate or a NUL is never held.
TEST(HeldConversion, FromUtf16AnswersAsReadingBack) {
    std::vector<std::u16string> texts = {u"", u"plain", std::u16string(u"nul\0in", 6), u"\xD800", u"a\xDC00" u"b",
                                         u"\xD83D\xDE00"};
    for (const std::string& bad : Troublemakers()) {
        texts.push_back(Utf8ToUtf16(kJapanese + bad));
        texts.push_back(Utf8ToUtf16(bad + kWesternText));
    }
    for (int codePage : DbcsCodePages())
        for (const std::string& sample : DbcsSamples(codePage)) texts.push_back(ConvertToWide(sample, codePage));
    for (int codePage : {932, 936, 949, 950, kWestern, kUtf8, kUtf7, kEucJp, kVietnamese}) {
        SCOPED_TRACE(codePage);
        for (const std::u16string& text : texts) {
            const std::string expected = ConvertFromWide(text, codePage);
            const bool readsBack = ConvertToWide(expected, codePage) == text;
            Held tells = Held::ReadBackToTell;
            EXPECT_TRUE(ConvertFromWideHeld(text, codePage, &tells) == expected);
            if (tells != Held::ReadBackToTell) {
                EXPECT_EQ(tells == Held::Yes, readsBack) << Utf16ToUtf8(text);
            }
            // As an attribute's text (the conversion of a document's texts
            // to another code page).
            const std::string stored = AttributeTextFromUtf16(text, codePage);
            bool held = !readsBack;
            EXPECT_TRUE(AttributeTextFromUtf16Held(text, codePage, &held) == stored);
            EXPECT_EQ(held, AttributeTextToUtf16(stored, codePage) == text) << Utf16ToUtf8(text);
        }
    }
    Held tells = Held::Yes;
    EXPECT_THROW(ConvertFromWideHeld(u"a", 12345, &tells), CodePageError);
    // Told, not read back, where it matters: Japanese in 932.
    ConvertFromWideHeld(Utf8ToUtf16(kJapanese), 932, &tells);
    EXPECT_EQ(tells, Held::Yes);
    ConvertFromWideHeld(Utf8ToUtf16(kJapanese + "\xC2\xA5"), 932, &tells);
    EXPECT_EQ(tells, Held::No);
}

TEST(HeldConversion, UnavailableCodePageThrowsAsBefore) {
    bool held = true;
    EXPECT_THROW(AttributeTextFromUtf8Held(kJapanese, 12345, &held), CodePageError);
    EXPECT_EQ(AttributeTextFromUtf8Held("ascii", 12345, &held), "ascii");
    EXPECT_TRUE(held);
    EXPECT_FALSE(CanStoreAttributeText(kJapanese, 12345));
}

}  // namespace
