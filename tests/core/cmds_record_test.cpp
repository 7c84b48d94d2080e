/*
 * Tests the entry record text used for copy and paste. A record has seven fields, each ended by
 * byte 2: four attributes, the days since refresh, then the known and unknown counts. ScopedClock
 * pins the current time so the days field can be compared exactly. EntryRecord and EntryRecords
 * write records, and ReadEntryRecords and CImportExportFilter::ReadEntry read them back. A table
 * test pins down how reading treats a trailing NUL, bad numbers, '^' escapes and text cut off
 * inside a record. The file also checks that unsupported formats throw and how TakeTabField splits
 * a TAB-separated line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/Entry.h"
#include "persist/ImportExportFilter.h"
#include "tests/support/TestServices.h"

namespace {
// 2026-03-10 12:00:00 UTC (the tests run with TZ=UTC).
constexpr int64_t kNow = 1773144000;
// Seconds in a day, used to build refresh dates relative to kNow.
constexpr int64_t kDay = 86400;

CEntry Make(const std::string& a1, const std::string& a2, const std::string& a3, const std::string& a4,
            int64_t refresh, int known, int unknown) {
    CEntry e(nullptr, 0, 0);
    e.SetAttr1(a1);
    e.SetAttr2(a2);
    e.SetAttr3(a3);
    e.SetAttr4(a4);
    e.SetRefreshDate(refresh);
    e.SetKnownCount(known);
    e.SetUnknownCount(unknown);
    return e;
}
}  // namespace

TEST(CmdsRecord, HausRecordIsByteExactAndReadsBack) {
    ScopedClock<> clock(kNow);
    // The CRLF in the fourth attribute is written as '^^', and a refresh date three days back is
    // written as 3.
    CEntry e = Make("Haus", "das Haus", "house", "l1\r\nl2", kNow - 3 * kDay, 4, 1);
    const std::string expected = std::string("Haus\x02" "das Haus\x02" "house\x02" "l1^^l2\x02" "3\x02" "4\x02" "1\x02");
    EXPECT_EQ(EntryRecord(e), expected);

    std::istringstream in(expected);
    CEntry back(nullptr, 0, 0);
    CImportExportFilter f;
    ASSERT_TRUE(f.ReadEntry(in, back, entryformat::kReadRecord));
    EXPECT_EQ(back.GetAttr1(), "Haus");
    EXPECT_EQ(back.GetAttr4(), "l1\r\nl2");
    EXPECT_EQ(back.GetKnownCount(), 4);
    EXPECT_EQ(back.GetUnknownCount(), 1);
    EXPECT_EQ(back.GetRefreshDate(), kNow - 3 * kDay);  // days before now, at the time of the paste
    // A second read at the end of the stream fails, so a reader can loop until it returns false.
    EXPECT_FALSE(f.ReadEntry(in, back, entryformat::kReadRecord));
}

TEST(CmdsRecord, NeverTestedAndNegativeDays) {
    ScopedClock<> clock(kNow);
    // A zero refresh date, meaning never tested, is written as 0 days.
    EXPECT_EQ(EntryRecord(Make("a", "", "", "", 0, 0, 0)), std::string("a\x02\x02\x02\x02" "0\x02" "0\x02" "0\x02"));
    // A refresh date two days ahead gives a negative day count, -2, and a negative known count is
    // written unchanged.
    EXPECT_EQ(EntryRecord(Make("a", "", "", "", kNow + 2 * kDay, -1, 0)),
              std::string("a\x02\x02\x02\x02" "-2\x02" "-1\x02" "0\x02"));
}

TEST(CmdsRecord, ByteTwoInsideAnAttributeDoesNotSplitTheRecord) {
    ScopedClock<> clock(kNow);
    // The byte 2 inside the first attribute is written as a blank, so the record still has exactly
    // seven fields and reads back as one entry.
    CEntry e = Make("a\x02" "b", "x", "", "", 0, 1, 2);
    std::string rec = EntryRecord(e);
    EXPECT_EQ(rec, std::string("a b\x02" "x\x02\x02\x02" "0\x02" "1\x02" "2\x02"));
    std::vector<std::unique_ptr<CEntry>> out;
    ASSERT_TRUE(ReadEntryRecords(rec, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->GetAttr2(), "x");
    EXPECT_EQ(out[0]->GetUnknownCount(), 2);
}

TEST(CmdsRecord, EmptyFirstAttributeKeepsTheStreamInStep) {
    ScopedClock<> clock(kNow);
    // No entries give an empty text, not a lone terminator.
    std::string text = EntryRecords({});
    EXPECT_EQ(text, "");
    // An empty first attribute must not be taken as the end of the text; the second record is
    // still read.
    CEntry a = Make("", "reading only", "", "", 0, 5, 0);
    CEntry b = Make("second", "", "", "", 0, 0, 7);
    text = EntryRecords({&a, &b});
    std::vector<std::unique_ptr<CEntry>> out;
    ASSERT_TRUE(ReadEntryRecords(text, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->GetAttr1(), "");
    EXPECT_EQ(out[0]->GetAttr2(), "reading only");
    EXPECT_EQ(out[0]->GetKnownCount(), 5);
    EXPECT_EQ(out[1]->GetAttr1(), "second");
    EXPECT_EQ(out[1]->GetUnknownCount(), 7);
}

// Each case gives a clipboard text, whether reading succeeds, the number of entries read, and the
// first entry's first attribute and known count.
TEST(CmdsRecord, ReadingTable) {
    ScopedClock<> clock(kNow);
    struct Case {
        std::string text;
        bool ok;
        int count;
        std::string firstAttr1;
        int firstKnown;
    } cases[] = {
        {"", true, 0, "", 0},
        {std::string("\0", 1), true, 0, "", 0},  // clipboard holding only the NUL
        {std::string("a\x02\x02\x02\x02" "1\x02" "2\x02" "3\x02") + std::string("\0junk", 5), true, 1, "a", 2},
        {"a\x02" "b\x02" "c\x02" "d\x02" " 12abc\x02" "x\x02" "+4\x02", true, 1, "a", 0},  // no number: 0
        {"a\x02" "b\x02" "c\x02" "d\x02" "0\x02" "99999999999\x02" "0\x02", true, 1, "a", 1000000000},  // clamped
        {"a^^^\x02\x02\x02\x02" "0\x02" "0\x02" "0\x02", true, 1, "a\r\n^", 0},
        {"a\x02\x02\x02\x02" "0\x02" "0\x02" "0\x02" "\r\n", true, 1, "a", 0},  // trailing blanks only
        // Cut in the middle of a record: nothing at all is read.
        {"a\x02\x02\x02\x02" "0\x02" "0\x02" "0\x02" "b\x02" "x\x02", false, 0, "", 0},
        {"a\x02\x02\x02\x02" "0\x02" "0\x02" "0", false, 0, "", 0},
        {"partial", false, 0, "", 0},
    };
    // The cases show several rules. A NUL ends the text and whatever follows is ignored. A known
    // count of 'x' reads as 0. 99999999999 is clamped to 1000000000. '^^^' reads as CRLF followed
    // by '^'. Line ends after the last record are skipped. Any text that ends inside a record
    // fails and keeps no entries.
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CEntry>> out;
        std::string error;
        EXPECT_EQ(ReadEntryRecords(c.text, out, &error), c.ok) << c.text;
        ASSERT_EQ(out.size(), size_t(c.count)) << c.text;
        // A failed read must also explain itself through the error text.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
        if (c.count > 0) {
            EXPECT_EQ(out[0]->GetAttr1(), c.firstAttr1);
            EXPECT_EQ(out[0]->GetKnownCount(), c.firstKnown);
        }
    }
}

TEST(CmdsRecord, UnknownFormatsThrowNotImplemented) {
    CImportExportFilter f;
    CEntry e(nullptr, 0, 0);
    std::istringstream in("x");
    std::ostringstream out;
    for (int fmt : {0, 1, 4, 6, 7}) {
        try {
            f.ReadEntry(in, e, fmt);
            ADD_FAILURE() << "read " << fmt;
        } catch (const ImportExportFilterException& ex) {
            EXPECT_STREQ(ex.what(), "Not implemented");
        }
    }
    for (int fmt : {1, 5, 7}) {
        try {
            f.WriteEntry(out, e, fmt);
            ADD_FAILURE() << "write " << fmt;
        } catch (const ImportExportFilterException& ex) {
            EXPECT_STREQ(ex.what(), "Not implemented");
        }
    }
    // The refused writes left nothing in the stream.
    EXPECT_EQ(out.str(), "");

    ScopedUi<> ui;
    // ShowMessage turns the exception into a single OK box captioned 'Filter failed', recorded
    // here by the scoped UI.
    ImportExportFilterException("Not implemented").ShowMessage();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Filter failed");
    EXPECT_EQ(ui->boxes[0].text, "Not implemented");
    EXPECT_EQ(ui->boxes[0].buttons, ui::OK);
}

TEST(CmdsRecord, TakeTabField) {
    std::string line = "a\tb\t\td";
    std::vector<std::string> got;
    // Five takes from four fields: the field between two adjacent TABs comes back empty, and a
    // take past the end gives an empty string.
    for (int i = 0; i < 5; ++i) got.push_back(CImportExportFilter::TakeTabField(line));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "d", ""}));
    // A line holding only a line end, or nothing at all, yields an empty field and is left
    // unchanged.
    for (std::string s : {"\r\n", "\n", "\r", ""}) {
        std::string l = s;
        EXPECT_EQ(CImportExportFilter::TakeTabField(l), "");
        EXPECT_EQ(l, s);
    }
    line = "1\t2\t3\t4\t5\t6";
    for (int i = 0; i < 4; ++i) CImportExportFilter::TakeTabField(line);
    EXPECT_EQ(line, "5\t6");  // text after a fourth TAB stays unread
}
