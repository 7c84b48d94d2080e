// Plain XML word lists in the encoding they declare, and the reading
// question naming bytes that are no UTF-8 by their numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/Container.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/XmlDocument.h"
#include "persist/XmlForm.h"
#include "persist_support.h"
#include "platform/Utf8.h"
#include "probe_support.h"

using namespace persist_test;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A word list of two cards in one lesson; the texts are given in the
// declared encoding's own bytes.
std::string ListIn(const std::string& declaration, const std::string& language1, const std::string& charset1,
                   const std::string& lesson, const std::string& card1, const std::string& card2) {
    return declaration + "\n<MemorA><Header><AttrLang L1=\"" + language1 +
           "\" L2=\"English\" L3=\"English\" L4=\"English\"/><AttrFontCharset FC1=\"" + charset1 +
           "\" FC2=\"0\" FC3=\"0\" FC4=\"0\"/></Header>\n<Lesson><Name>" + lesson + "</Name><Level1>"
           "<Card A1=\"" + card1 + "\" A3=\"one\" ID=\"1\"/>\n<Card A1=\"" + card2 +
           "\" A3=\"two\" ID=\"2\"/></Level1></Lesson></MemorA>\n";
}

std::vector<std::string> Attr1Texts(CDocumentData& d) {
    std::vector<std::string> out;
    for (const CEntry* e : StackOf(d, 0, 1)->GetEntries()) out.push_back(e->GetAttr1());
    return out;
}

}  // namespace

// A list declared Shift_JIS (read as code page 932), EUC-JP or KOI8-R opens
// without a question, with its texts in the attributes' code pages, and
// keeps them through a save and a second open; the probe's dump shows them.
TEST(PersistDeclaredEncoding, ListsInTheirDeclaredEncodingOpenWithTheirTexts) {
    struct Case {
        const char* what;
        std::string declaration;
        const char* language;
        const char* charset;
        std::string lesson, card1, card2;   // in the declared encoding
        std::vector<std::string> stored;    // attribute 1 as held (code page of the character set)
        const char* dumped;                 // the first card in the dump, UTF-8
    };
    const Case cases[] = {
        // 日本, and 〜 with a backslash: code page 932's wave dash and yen-free 0x5C.
        {"Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "Japanese", "128",
         "\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B", "\x81\x60\x5C",
         {"\x93\xFA\x96\x7B", "\x81\x60\x5C"}, "\"\xE6\x97\xA5\xE6\x9C\xAC\""},
        {"EUC-JP", "<?xml version='1.0' encoding='EUC-JP' standalone='yes'?>", "Japanese", "128",
         "\xC6\xFC\xCB\xDC", "\xC6\xFC\xCB\xDC", "\xA1\xC1\x5C",
         {"\x93\xFA\x96\x7B", "\x81\x60\x5C"}, "\"\xE6\x97\xA5\xE6\x9C\xAC\""},
        // Привет and мир in KOI8-R, attribute 1 Russian in character set 204.
        {"KOI8-R", "<?xml version=\"1.0\" encoding=\"koi8-r\"?>", "Russian", "204",
         "\xF0\xD2\xC9\xD7\xC5\xD4", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xCD\xC9\xD2",
         {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xEC\xE8\xF0"},
         "\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        const std::string path = TempDir() + "/declared-" + c.what + ".xml";
        const std::string text = ListIn(c.declaration, c.language, c.charset, c.lesson, c.card1, c.card2);
        ASSERT_TRUE(WriteFileReplacing(path, text.data(), text.size()));
        Doc doc;
        ASSERT_TRUE(OpenDocument(*doc, path, false)) << testing::PrintToString(env.Captions());
        EXPECT_TRUE(env.ui->boxes.empty()) << testing::PrintToString(env.Captions());
        EXPECT_EQ(doc->GetAttributeCharset(0), std::stoi(c.charset));
        EXPECT_EQ(Attr1Texts(*doc), c.stored);
        EXPECT_EQ(StackOf(*doc, 0, 1)->GetEntries().at(1)->GetAttr3(), "two");
        EXPECT_EQ(Bytes(path), text) << "the file itself is left as it is";

        // Saved (compressed) and opened twice: the same texts every time.
        const std::string saved = TempDir() + "/declared-" + c.what + ".mrm";
        ASSERT_TRUE(SaveXml(*doc, saved, true));
        for (int round = 0; round < 2; ++round) {
            Doc back;
            ASSERT_TRUE(OpenDocument(*back, saved, false)) << testing::PrintToString(env.Captions());
            EXPECT_EQ(Attr1Texts(*back), c.stored) << "round " << round;
            EXPECT_EQ(back->GetAttributeCharset(0), std::stoi(c.charset));
        }
        EXPECT_TRUE(env.ui->boxes.empty()) << testing::PrintToString(env.Captions());

        const ProbeRun dump = Probe("dump '" + path + "'");
        EXPECT_EQ(dump.status, 0) << dump.out;
        EXPECT_TRUE(Has(dump.out, std::string("#1 ") + c.dumped)) << dump.out;
    }
}

// An encoding this installation cannot decode, or a text that is not in the
// encoding it declares, is refused once with a box naming the file and the
// encoding; nothing is read.
TEST(PersistDeclaredEncoding, AnEncodingThatCannotBeDecodedIsRefusedByName) {
    struct Case {
        const char* what;
        std::string declaration;
        std::string card;
        const char* said;
    };
    const Case cases[] = {
        {"unknown", "<?xml version=\"1.0\" encoding=\"X-NO-SUCH-ENCODING\"?>", "a",
         "the document declares the encoding \"X-NO-SUCH-ENCODING\", which this installation cannot decode"},
        {"no name at all", "<?xml version=\"1.0\" encoding=\"Shift JIS//\"?>", "a",
         "the document declares the encoding \"Shift JIS//\", which this installation cannot decode"},
        {"not in it", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>", "\xC6",
         "the document declares the encoding \"EUC-JP\", but its byte 0xC6 at offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        const std::string path = TempDir() + "/refused.xml";
        const std::string text = ListIn(c.declaration, "Japanese", "128", "L", c.card, "b");
        ASSERT_TRUE(WriteFileReplacing(path, text.data(), text.size()));
        Doc doc;
        EXPECT_FALSE(OpenDocument(*doc, path, false));
        ASSERT_EQ(env.ui->boxes.size(), 1u) << testing::PrintToString(env.Captions());
        EXPECT_TRUE(Has(env.ui->boxes[0].text, "Load Failure\n\n" + path + "\n")) << env.ui->boxes[0].text;
        EXPECT_TRUE(Has(env.ui->boxes[0].text, c.said)) << env.ui->boxes[0].text;
        EXPECT_TRUE(doc->GetLessons().empty());
        EXPECT_EQ(Bytes(path), text);
    }
}

// A byte that is no UTF-8 (a file in another encoding than it declares) is
// named by its number in the reading question and in the probe's refusal,
// never put there as it is.
TEST(PersistDeclaredEncoding, TheReadingQuestionNamesAByteThatIsNoUtf8ByItsNumber) {
    struct Case {
        const char* what;
        std::string declaration;
        std::string card;
        const char* named;
    };
    const Case cases[] = {
        {"Latin-1 in UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "u\xB5z", "(the first is the byte 0xB5, stored as \"?\")"},
        {"no declaration", "", "\xE6\x97z", "(the first is the byte"},
        {"a character", "", "\xCE\xB1\xCE\xAC", "(the first is \"\xCE\xB1\", stored as \"?\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        const std::string path = TempDir() + "/latin1.xml";
        const std::string text = ListIn(c.declaration, "English", "0", "L", c.card, "b");
        ASSERT_TRUE(WriteFileReplacing(path, text.data(), text.size()));
        env.ui->answers = {ui::IdNo};
        Doc doc;
        EXPECT_FALSE(OpenDocument(*doc, path, false));
        ASSERT_EQ(env.ui->boxes.size(), 1u) << testing::PrintToString(env.Captions());
        const std::string& q = env.ui->boxes[0].text;
        EXPECT_EQ(env.ui->boxes[0].caption, kReadLossCaption);
        EXPECT_TRUE(Has(q, c.named)) << q;
        EXPECT_TRUE(IsValidUtf8(q)) << q;

        const ProbeRun run = Probe("dump '" + path + "'");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(Has(run.out, c.named)) << run.out;
        EXPECT_TRUE(IsValidUtf8(run.out)) << run.out;
    }
}

// A container of many groups is read with each byte of its text examined
// once for line counting, whatever the number of groups; a fault in a late
// group still names its line.
TEST(PersistDeclaredEncoding, ContainerLinesAreCountedOnceForAllGroups) {
    Env env;
    std::u16string text = u"<MemorA><Header/>";
    for (int l = 0; l < 3000; ++l) {
        text += u"\n<Lesson><Name>L</Name><Level1>";
        for (int k = 0; k < 10; ++k) text += u"<Card A1=\"word\" A3=\"meaning of the word\" ID=\"1\"/>\n";
        text += u"</Level1></Lesson>";
    }
    const size_t goodLength = text.size();
    text += u"\n</MemorA>";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PackContainer(text, bytes));
    Doc doc;
    ContainerStatus status = ContainerStatus::Ok;
    ASSERT_TRUE(ReadContainerXml(*doc, bytes.data(), bytes.size(), status));
    EXPECT_EQ(doc->GetEntryCount(), 30000);
    EXPECT_LE(LastContainerLineScanBytes(), goodLength + 16) << "each byte at most once";

    // Broken in its last lesson: the line is that of the whole text.
    std::u16string broken = text.substr(0, goodLength);
    broken.insert(broken.rfind(u"<Card"), u"<Card A1=\"x\" <");
    broken += u"\n</MemorA>";
    size_t line = 1;
    for (size_t i = 0; i < broken.rfind(u"<Card A1=\"x\""); ++i) line += broken[i] == u'\n';
    ASSERT_TRUE(PackContainer(broken, bytes));
    Doc bad;
    std::string reason;
    EXPECT_FALSE(ReadContainerXml(*bad, bytes.data(), bytes.size(), status, &reason));
    EXPECT_EQ(status, ContainerStatus::BadXml);
    EXPECT_TRUE(Has(reason, "at line " + std::to_string(line) + " ")) << reason << " (line " << line << ")";
    EXPECT_LE(LastContainerLineScanBytes(), broken.size());
}
