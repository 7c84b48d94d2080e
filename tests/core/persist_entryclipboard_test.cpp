// Entries copied from a document of one set of languages and pasted into a
// document of another: the attribute texts are converted between the code
// pages, or the paste is refused with a reason; never are the bytes of one
// code page taken for another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/FrontDocument.h"
#include "model/ViewInterfaces.h"
#include "persist/EntryClipboard.h"
#include "persist/ImportExportFilter.h"
#include "platform/Clipboard.h"
#include "tests/support/TestServices.h"

namespace {

std::string Record(const std::string& a1, const std::string& a2, const std::string& a3 = "", const std::string& a4 = "") {
    CEntry e(nullptr, 0, 0);
    e.SetAttr(0, a1);
    e.SetAttr(1, a2);
    e.SetAttr(2, a3);
    e.SetAttr(3, a4);
    e.SetKnownCount(3);
    e.SetUnknownCount(1);
    return EntryRecord(e);
}

const std::string kA = "\x82\xA0";          // U+3042 in code page 932
const std::string kAUtf8 = "\xE3\x81\x82";  // the same in UTF-8

TEST(EntryClipboard, AttributeTextsAreConvertedOrRefused) {
    struct Case {
        const char* name;
        std::string records;
        AttributeCodePages from, to;
        bool ok;
        std::string expected;  // the records after a conversion
        int badAttribute;
    } cases[] = {
        {"same code pages: unchanged", Record(kA, "x"), {932, 932, 1252, 1252}, {932, 932, 1252, 1252}, true,
         Record(kA, "x"), -1},
        {"Japanese into UTF-8", Record(kA, "a^^b"), {932, 932, 1252, 1252}, {65001, 1252, 1252, 1252}, true,
         Record(kAUtf8, "a^^b"), -1},
        {"UTF-8 into Japanese", Record(kAUtf8, "x"), {65001, 1252, 1252, 1252}, {932, 1252, 1252, 1252}, true,
         Record(kA, "x"), -1},
        {"euro sign 1252 into 1251", Record("\x80", "x"), {1252, 1252, 1252, 1252}, {1251, 1252, 1252, 1252}, true,
         Record("\x88", "x"), -1},
        {"e acute has no place in 932", Record("x", "Caf\xE9"), {1252, 1252, 1252, 1252}, {1252, 932, 1252, 1252},
         false, "", 1},
        {"kana has no place in 1252", Record("x", "y", kA), {932, 932, 932, 932}, {932, 932, 1252, 932}, false, "", 2},
        {"bytes that are no text of the source", Record("\x82", "x"), {932, 1252, 1252, 1252},
         {65001, 1252, 1252, 1252}, false, "", 0},
        {"plain ASCII passes every page", Record("go", "went", "gone", "note"), {932, 949, 936, 1252},
         {1250, 1251, 1253, 65001}, true, Record("go", "went", "gone", "note"), -1},
        {"several records, counts untouched", Record(kA, "x") + Record("y", kA), {932, 932, 1252, 1252},
         {65001, 65001, 1252, 1252}, true, Record(kAUtf8, "x") + Record("y", kAUtf8), -1},
    };
    for (const Case& c : cases) {
        std::string records = c.records;
        int bad = -1;
        EXPECT_EQ(ConvertEntryRecords(records, c.from, c.to, &bad), c.ok) << c.name;
        EXPECT_EQ(records, c.ok ? c.expected : c.records) << c.name;
        EXPECT_EQ(bad, c.badAttribute) << c.name;
    }
}

class EntryClipboardDoc : public ::testing::Test {
protected:
    CDocumentData western, japanese;
    MemoryClipboard clipboard;
    void SetUp() override {
        japanese.SetAttributeCharset(0, 128);
        japanese.SetAttributeCharset(1, 128);
        japanese.SetAttrNames("Kanji", "Kana", "Meaning", "Note");
        western.SetAttrNames("Word", "Reading", "Translation", "Note");
    }
};

TEST_F(EntryClipboardDoc, CopiesCarryTheirCodePagesAndPastesFollowTheTarget) {
    clipboard.Set(EntryClipboardData(japanese, Record(kA, "kana") + Record("A", "B")));
    ASSERT_TRUE(clipboard.data.entryCodePages.has_value());
    EXPECT_EQ(*clipboard.data.entryCodePages, (AttributeCodePages{932, 932, 1252, 1252}));

    // Into the document it came from: the bytes as they are.
    std::string error = "stale";
    EXPECT_EQ(ClipboardRecordsFor(clipboard.data, japanese, &error), Record(kA, "kana") + Record("A", "B"));
    EXPECT_EQ(error, "");
    // Into a Western document: kana cannot be written there; nothing comes.
    EXPECT_EQ(ClipboardRecordsFor(clipboard.data, western, &error), std::nullopt);
    EXPECT_EQ(error,
              "The copied entries are in other languages than this document: their texts of the attribute \"Word\" "
              "cannot be written in code page 1252 of this document. Nothing was pasted.");

    // ASCII-only entries go anywhere.
    clipboard.Set(EntryClipboardData(japanese, Record("A", "B")));
    EXPECT_EQ(ClipboardRecordsFor(clipboard.data, western, &error), Record("A", "B"));
    EXPECT_EQ(error, "");
}

// A refusal for a stack of a document behind the one in front names that
// document; for the one in front (or one without windows) it does not.
TEST_F(EntryClipboardDoc, ARefusalForADocumentBehindNamesIt) {
    struct Front : IFrontDocument {
        const CDocumentData* front = nullptr;
        bool IsFront(const CDocumentData& doc) const override { return &doc == front; }
    };
    ScopedService<Front, IFrontDocument> front;
    MemoryDocHost host;
    host.title = "de.xml";
    western.SetDocument(&host);
    clipboard.Set(EntryClipboardData(japanese, Record(kA, "kana")));
    const std::string refusal =
        "The copied entries are in other languages than this document: their texts of the attribute \"Word\" "
        "cannot be written in code page 1252 of this document. Nothing was pasted.";
    for (const CDocumentData* inFront : {&western, &japanese, &western, &japanese}) {
        front->front = inFront;
        std::string error;
        EXPECT_EQ(ClipboardRecordsFor(clipboard.data, western, &error), std::nullopt);
        EXPECT_EQ(error, inFront == &western ? refusal : "Document 'de.xml': " + refusal);
    }
    western.SetDocument(nullptr);
}

TEST_F(EntryClipboardDoc, RecordsWithoutCodePagesAndAnEmptyClipboard) {
    std::string error;
    EXPECT_EQ(ClipboardRecordsFor(clipboard.data, western, &error), std::nullopt);
    EXPECT_EQ(error, "");
    // A writer that named no code pages: the records are taken as they are.
    ClipboardData plain;
    plain.entryRecords = Record(kA, "x");
    clipboard.Set(plain);
    EXPECT_EQ(ClipboardRecordsFor(clipboard.data, western, &error), Record(kA, "x"));
    EXPECT_EQ(error, "");
}

}  // namespace
