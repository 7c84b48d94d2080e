/*
 * Checks CColorModeSet, which owns six color modes with ids 101 to 106, keeps one current id, and
 * reads and writes the modes as "CBCM_1 ... }" settings blocks. Lookups and SetCurrentId refuse
 * any other id, and copies, assignments and clones build their own mode objects. ApplyToDocument
 * measures mode ranges by making each measured mode current in turn and asking the document for
 * extremes, which FakeDocument answers through the set's own ShownValue. Reading fails with a
 * message box only on a bad first token; a block without its closing brace fails silently. The
 * legacy layout holds four blocks for version 1 and five for version 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "colormodes/ColorModeSet.h"
#include "model/Entry.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"

namespace {

// Noon of a fixed local day, so kNow minus whole days (days * 86400 below) lands at noon of
// earlier days, well away from any midnight; ScopedClock makes it the current time.
const int64_t kNow = LocalDate(2026, 12, 14) + 12 * 3600;

// A document of loose entries whose extremes are measured on the set's
// current mode, as the document content object does it.
class FakeDocument : public IColorModeDocument {
public:
    // Holds a reference, so the set must outlive the document; every query reads the set's live
    // current id and therefore sees whichever mode ApplyToDocument has made current.
    explicit FakeDocument(const CColorModeSet& set) : set_(set) {}
    std::vector<const CEntry*> entries;
    // Mutable so the const override can log; it records the set's current id at each extreme
    // query, which shows which modes were measured and in what order.
    mutable std::vector<int> askedWithCurrent;
    // The first argument is ignored and all entries are scanned with the current mode's
    // ShownValue; with no entries the start value comes back (-9999 for largest, 9999 for
    // smallest), and the set must turn that into the (1, 0) or (0, 1) ranges expected below.
    int GetColorModeExtreme(int, bool largest) const override {
        askedWithCurrent.push_back(set_.GetCurrentId());
        int best = largest ? -9999 : 9999;
        for (const CEntry* e : entries) {
            int v = set_.ShownValue(*e);
            best = largest ? std::max(best, v) : std::min(best, v);
        }
        return best;
    }
    // Mode 106's range follows this count: four entries give (1, 4), none give (1, 0).
    int GetEntryCount() const override { return int(entries.size()); }

private:
    const CColorModeSet& set_;
};

// The whole legacy output for one version, so two sets compare in one string.
std::string Blocks(const CColorModeSet& set, int version) {
    std::ostringstream out;
    set.WriteLegacySettings(out, version);
    return out.str();
}

// One mode's block, so two modes compare without reading each field.
std::string Block(const CColorMode& m) {
    std::ostringstream out;
    m.WriteSettingsBlock(out);
    return out.str();
}

}  // namespace

TEST(ColorModeSet, NewSet) {
    CColorModeSet set;
    EXPECT_EQ(set.GetCurrentId(), 101);
    EXPECT_EQ(set.GetCurrentModeConst()->GetId(), 101);
    for (int id = 101; id <= 106; ++id) {
        EXPECT_EQ(set.GetModeConst(id)->GetId(), id);
        EXPECT_EQ(set.GetModeConst(id)->GetRandomOrder(), 0);
    }
    EXPECT_TRUE(set.IsUntestedFirstUniform());
    EXPECT_FALSE(set.IsRandomOrder());
    EXPECT_EQ(set.GetCurrentParameter().GetItems().size(), 6u);
    EXPECT_EQ(set.GetCurrentParameter().GetItems()[0].GetId(), 104);  // table order
    EXPECT_TRUE(set.GetCurrentParameter().IsEnabled());
    EXPECT_TRUE(set.GetCurrentParameter().GetSecondFlag());
    EXPECT_EQ(set.RefreshDate().GetRelativeDate(), 1);
    EXPECT_EQ(set.RepeatAdvisor().GetGroup(), 101);
    EXPECT_EQ(set.RepeatAdvisor().Reserves(), (std::array<int, 5>{1, 3, 5, 10, 20}));
}

TEST(ColorModeSet, CurrentIdAndModeLookupsRefuseOtherIds) {
    CColorModeSet set;
    set.SetCurrentId(104);
    EXPECT_EQ(set.GetCurrentMode()->GetId(), 104);
    try {
        set.SetCurrentId(107);
        FAIL();
    } catch (const std::logic_error& e) {
        // rfind with position 0 checks only that the message starts this way; the list of
        // registered items may continue after it.
        EXPECT_EQ(std::string(e.what()).rfind("No item with this id: 107\nRegistered items are:\nRepeatAdvisor\n", 0),
                  0u);
    }
    // A refused SetCurrentId leaves the earlier current id in place.
    EXPECT_EQ(set.GetCurrentId(), 104);
    EXPECT_THROW(set.GetMode(100), std::logic_error);
    EXPECT_THROW(set.GetModeConst(107), std::logic_error);
}

TEST(ColorModeSet, CopiesShareNothing) {
    CColorModeSet source;
    source.SetCurrentId(104);
    source.GetMode(101)->SetBandColor(kBandNew, 0x123456);
    source.RepeatAdvisor().SetGroup(102);
    source.SetRandomOrder(true, 1);

    CColorModeSet target;
    // Assigning into an existing default set must carry over the current id, the band color, the
    // advisor group and the random-order flags; equal version-2 output checks all the blocks
    // together.
    target = source;
    EXPECT_EQ(target.GetCurrentId(), 104);
    EXPECT_EQ(target.GetModeConst(101)->GetBandColor(kBandNew), 0x123456u);
    EXPECT_EQ(target.RepeatAdvisor().GetGroup(), 102);
    EXPECT_TRUE(target.IsRandomOrder());
    EXPECT_EQ(Blocks(target, 2), Blocks(source, 2));

    // Changes on the target after assignment must not reach the source, so each set owns its
    // modes.
    target.GetMode(101)->SetBandColor(kBandNew, 0x000001);
    target.RepeatAdvisor().SetGroup(101);
    EXPECT_EQ(source.GetModeConst(101)->GetBandColor(kBandNew), 0x123456u);
    EXPECT_EQ(source.RepeatAdvisor().GetGroup(), 102);

    CColorModeSet copy(source);
    EXPECT_EQ(copy.GetCurrentId(), 104);
    // Different addresses show that the copy constructor builds new mode objects; the dynamic_cast
    // shows that mode 104 keeps its concrete type.
    EXPECT_NE(copy.GetModeConst(104), source.GetModeConst(104));
    EXPECT_EQ(dynamic_cast<const CColorModeRepeatAdvisor*>(copy.GetModeConst(104))->GetGroup(), 102);
}

TEST(ColorModeSet, CloneAndReplaceCurrentMode) {
    CColorModeSet set;
    set.SetCurrentId(101);
    // A separate copy of mode 101, edited outside the set.
    CColorModeRefreshDate work(set.RefreshDate());
    work.SetRelativeDate(0);
    work.SetRandomOrder(1);
    work.SetHiLin(17);
    // The clone must keep the concrete type and an equal settings block; random order is checked
    // on its own because a written block has no key for it (see the expected line at 345).
    std::unique_ptr<CColorMode> clone = CColorModeSet::CloneMode(work);
    ASSERT_NE(dynamic_cast<CColorModeRefreshDate*>(clone.get()), nullptr);
    EXPECT_EQ(Block(*clone), Block(work));
    EXPECT_EQ(clone->GetRandomOrder(), 1);

    // The content of work is copied into the current mode (101); the set keeps its own object, as
    // the address check at 130 shows.
    set.ReplaceCurrentMode(work);
    EXPECT_EQ(set.RefreshDate().GetRelativeDate(), 0);
    EXPECT_EQ(set.GetModeConst(101)->GetHiLin(), 17);
    EXPECT_NE(set.GetModeConst(101), &work);
}

TEST(ColorModeSet, FlagScopes) {
    CColorModeSet set;
    set.SetCurrentId(103);
    // Scope 0 changes only the current mode (103); 101 keeps 1, so the flag is no longer uniform.
    set.SetUntestedFirst(false, 0);
    EXPECT_EQ(set.GetModeConst(103)->GetUntestedFirst(), 0);
    EXPECT_EQ(set.GetModeConst(101)->GetUntestedFirst(), 1);
    EXPECT_FALSE(set.IsUntestedFirstUniform());
    // Scope 1 writes every mode, which makes the flag uniform again.
    set.SetUntestedFirst(false, 1);
    EXPECT_TRUE(set.IsUntestedFirstUniform());
    set.SetUntestedFirst(true, 2);  // any other scope does nothing
    EXPECT_EQ(set.GetModeConst(103)->GetUntestedFirst(), 0);

    // Scope 0 touches only the current mode: IsRandomOrder turns true while 104 stays 0.
    set.SetRandomOrder(true, 0);
    EXPECT_TRUE(set.IsRandomOrder());
    EXPECT_EQ(set.GetModeConst(104)->GetRandomOrder(), 0);
    set.SetRandomOrder(true, 1);
    for (int id = 101; id <= 106; ++id) EXPECT_EQ(set.GetModeConst(id)->GetRandomOrder(), 1);
    // An unknown scope changes nothing, so the flag stays set.
    set.SetRandomOrder(false, 7);
    EXPECT_TRUE(set.IsRandomOrder());
}

TEST(ColorModeSet, ApplyToDocumentMeasuresEachModeOnItsOwnValues) {
    ScopedClock<> clock(kNow);
    // Five stacks of levels 1 to 5; each entry goes into the stack at index level - 1.
    CStack stacks[5];
    for (int i = 0; i < 5; ++i) stacks[i].SetLevel(i + 1);
    // Known and unknown counts, days since refresh (-1 leaves the refresh date unset), stack level
    // and defined order.
    struct Spec {
        int known, unknown, days, level, order;
    } specs[] = {{0, 0, -1, 1, 7}, {3, 1, 4, 2, 3}, {1, 2, 10, 5, 12}, {0, 2, -1, 3, 1}};
    std::vector<std::unique_ptr<CEntry>> owned;
    CColorModeSet set;
    set.SetCurrentId(106);
    FakeDocument doc(set);
    for (const auto& s : specs) {
        owned.push_back(std::make_unique<CEntry>(&stacks[s.level - 1], s.order));
        CEntry& e = *owned.back();
        e.SetKnownCount(s.known);
        e.SetUnknownCount(s.unknown);
        if (s.days >= 0) e.SetRefreshDate(kNow - s.days * 86400);
        doc.entries.push_back(&e);
    }

    struct Range {
        int id, start, end;
    };
    // Expected ranges with entries: 101 and 103 run from large to small (10 to 0, 2 to 0), the
    // others from small to large.
    const Range withEntries[] = {{101, 10, 0}, {102, 0, 100}, {103, 2, 0}, {104, 0, 10}, {105, 0, 3}, {106, 1, 4}};
    // After the measurements the current id must be 106 again, as before the call.
    set.ApplyToDocument(doc);
    EXPECT_EQ(set.GetCurrentId(), 106);
    // Only 101, 103, 104 and 105 are measured through the document; 102 keeps (0, 100) in both
    // runs, and 106 takes its range from the entry count.
    EXPECT_EQ(doc.askedWithCurrent, (std::vector<int>{101, 103, 104, 105}));
    for (const auto& r : withEntries) {
        EXPECT_EQ(set.GetModeConst(r.id)->GetRangeStart(), r.start) << r.id;
        EXPECT_EQ(set.GetModeConst(r.id)->GetRangeEnd(), r.end) << r.id;
    }

    // Without entries the measured ranges become (1, 0) or (0, 1).
    doc.entries.clear();
    // The same call with no entries: each measured range collapses to one step in its own
    // direction, 1 to 0 or 0 to 1.
    const Range empty[] = {{101, 1, 0}, {102, 0, 100}, {103, 1, 0}, {104, 0, 1}, {105, 0, 1}, {106, 1, 0}};
    set.ApplyToDocument(doc);
    for (const auto& r : empty) {
        EXPECT_EQ(set.GetModeConst(r.id)->GetRangeStart(), r.start) << r.id;
        EXPECT_EQ(set.GetModeConst(r.id)->GetRangeEnd(), r.end) << r.id;
    }
    // The oldest age reads 1 after the empty run.
    EXPECT_EQ(set.GetOldestAge(), 1);
}

TEST(ColorModeSettingsBlock, ReadsKeys) {
    ScopedUi<> ui;
    CColorModeRefreshDate fresh;

    // Only band 102 changes.
    CColorModeRefreshDate m;
    // A single block; "CM 101" matches the mode's own id.
    std::istringstream in("CBCM_1 CM 101 ColNew 255 }");
    EXPECT_TRUE(m.ReadSettingsBlock(in));
    EXPECT_EQ(m.GetBandColor(kBandNew), 0x0000FFu);
    // Setting the changed band back makes the block equal to a fresh mode's block, which shows
    // that nothing else was touched.
    m.SetBandColor(kBandNew, fresh.GetBandColor(kBandNew));
    EXPECT_EQ(Block(m), Block(fresh));

    struct Case {
        const char* input;
        bool ok;
        int hiLin;
        int colOld;
    } cases[] = {
        {"CBCM_1 Foo HiLin 7 }", true, 7, 0},                      // an unknown key consumes nothing
        {"CBCM_1\n  HiLin 7\n  ColOld 4210752\n}\nrest", true, 7, 0x404040},
        {"CBCM_1 HiLin 7", false, 7, 0},                            // no "}"
        {"CBCM_1 HiLin x }", false, 0, 0},                          // a value that cannot be read
        {"CBCM_1 CM 999 HiLin 3 }", true, 3, 0},                    // the mode keeps its id
    };
    // Each case starts from a fresh mode: a value read before a failure stays (HiLin 7 without
    // "}"), an unreadable value leaves 0, and CM 999 leaves the id at 101.
    for (const auto& c : cases) {
        CColorModeRefreshDate r;
        std::istringstream s(c.input);
        EXPECT_EQ(r.ReadSettingsBlock(s), c.ok) << c.input;
        EXPECT_EQ(r.GetHiLin(), c.hiLin) << c.input;
        EXPECT_EQ(r.GetBandColor(kBandOld), ColorRef(c.colOld)) << c.input;
        EXPECT_EQ(r.GetId(), 101);
    }
    // None of these failures opens a message box.
    EXPECT_TRUE(ui->boxes.empty());

    CColorModeRepeatAdvisor ra;
    // Besides the shared keys, the repeat advisor reads a group, five reserves after RepAdvRes and
    // the two numbers after Range.
    std::istringstream rin("CBCM_1 CM 104 RepAdvGr 102 RepAdvRes 2 4 6 8 10 HilUsed 0 UTFirst 0 IniUsed 0 "
                           "Range 3 9 ColIni 1 ColHil 2 }");
    EXPECT_TRUE(ra.ReadSettingsBlock(rin));
    EXPECT_EQ(ra.GetGroup(), 102);
    EXPECT_EQ(ra.Reserves(), (std::array<int, 5>{2, 4, 6, 8, 10}));
    EXPECT_EQ(ra.GetHilUsed(), 0);
    EXPECT_EQ(ra.GetUntestedFirst(), 0);
    EXPECT_EQ(ra.GetIniUsed(), 0);
    EXPECT_EQ(ra.GetRangeStart(), 3);
    EXPECT_EQ(ra.GetRangeEnd(), 9);
    EXPECT_EQ(ra.GetBandColor(kBandIni), 1u);
    EXPECT_EQ(ra.GetBandColor(kBandHil), 2u);

    // "RelDat" belongs to RefreshDate only: elsewhere it is an unknown key.
    CColorModeFailureCount fc;
    // For a failure-count mode both "RelDat" and its "0" are passed over as unknown keys, so
    // reading still succeeds.
    std::istringstream fin("CBCM_1 RelDat 0 }");
    EXPECT_TRUE(fc.ReadSettingsBlock(fin));
    CColorModeRefreshDate rd;
    std::istringstream din("CBCM_1 RelDat 0 }");
    EXPECT_TRUE(rd.ReadSettingsBlock(din));
    EXPECT_EQ(rd.GetRelativeDate(), 0);
}

TEST(ColorModeSettingsBlock, BadFirstTokenShowsTheFormatError) {
    ScopedUi<> ui;
    CColorModeRefreshDate m;
    // The first token must be exactly CBCM_1; anything else fails at once.
    std::istringstream in("CBCM_2 CM 101 }");
    EXPECT_FALSE(m.ReadSettingsBlock(in));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "File format error");
    EXPECT_EQ(ui->boxes[0].buttons, int(ui::OK));
    // The refused token appears between angle brackets; only the start of the text is checked.
    EXPECT_EQ(ui->boxes[0].text.rfind("Can't open this file with internal format: <CBCM_2>.\nCheck for new version at ", 0),
              0u);
}

// The refused word shows as read in the code page of names.
TEST(ColorModeSettingsBlock, TheRefusedWordShowsInTheCodePageOfNames) {
    ScopedUi<> ui;
    ScopedProfile<> profile;
    const struct {
        int ansiCodePage;
        std::string word, shown;
    } cases[] = {{1252, "CBCM_\xDC", "CBCM_\xC3\x9C"}, {932, "CBCM_\x92\x50", "CBCM_\xE5\x8D\x98"}};  // Ü, 単
    for (const auto& c : cases) {
        // The code page is written to the profile before each read, and the refused bytes must
        // appear in the message converted with that page.
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        // Cleared so that each case sees exactly its own single box.
        ui->boxes.clear();
        CColorModeRefreshDate m;
        std::istringstream in(c.word + " CM 101 }");
        EXPECT_FALSE(m.ReadSettingsBlock(in));
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].text.rfind("Can't open this file with internal format: <" + c.shown + ">.\n", 0), 0u)
            << ui->boxes[0].text;
    }
}

TEST(ColorModeSettingsBlock, LegacySections) {
    ScopedUi<> ui;
    // Four blocks ("CMDES") and five ("CMDES2"); DefinedOrder has none.
    std::string four =
        "CBCM_1 CM 101 HiLin 1 }\nCBCM_1 CM 102 HiLin 2 }\nCBCM_1 CM 103 HiLin 3 }\nCBCM_1 CM 104 HiLin 4 }\n";
    std::string five = four + "CBCM_1 CM 105 HiLin 5 }\n";
    {
        CColorModeSet set;
        std::istringstream in(five);
        // Version 1 reads four blocks into 101 to 104; the fifth stays in the stream and 105 keeps
        // HiLin 0.
        EXPECT_TRUE(set.ReadLegacySettings(in, 1));
        for (int id = 101; id <= 104; ++id) EXPECT_EQ(set.GetModeConst(id)->GetHiLin(), id - 100);
        EXPECT_EQ(set.GetModeConst(105)->GetHiLin(), 0);
        std::string rest;
        in >> rest;
        EXPECT_EQ(rest, "CBCM_1");  // the fifth block is left for the next reader
    }
    {
        CColorModeSet set;
        std::istringstream in(five);
        // Version 2 reads five blocks; mode 106 is never read and equals a fresh DefinedOrder.
        EXPECT_TRUE(set.ReadLegacySettings(in, 2));
        EXPECT_EQ(set.GetModeConst(105)->GetHiLin(), 5);
        EXPECT_EQ(Block(*set.GetModeConst(106)), Block(CColorModeDefinedOrder()));
    }
    {
        // A block without "}" ends the reading: later blocks stay unread.
        CColorModeSet set;
        // Blocks fill 101, 102 and so on in order; the second block's HiLin 2 is kept although the
        // call fails, and 103 is not reached.
        std::istringstream in("CBCM_1 HiLin 1 }\nCBCM_1 HiLin 2\n");
        EXPECT_FALSE(set.ReadLegacySettings(in, 2));
        EXPECT_EQ(set.GetModeConst(101)->GetHiLin(), 1);
        EXPECT_EQ(set.GetModeConst(102)->GetHiLin(), 2);
        EXPECT_EQ(set.GetModeConst(103)->GetHiLin(), 0);
        EXPECT_TRUE(ui->boxes.empty());
    }
    {
        // A bad block stops at once with the message; what was read stays.
        CColorModeSet set;
        // GARBAGE is taken as the second block's first token: one box, and the third block is
        // never read.
        std::istringstream in("CBCM_1 HiLin 1 }\nGARBAGE\nCBCM_1 HiLin 3 }\n");
        EXPECT_FALSE(set.ReadLegacySettings(in, 1));
        EXPECT_EQ(set.GetModeConst(101)->GetHiLin(), 1);
        EXPECT_EQ(set.GetModeConst(103)->GetHiLin(), 0);
        EXPECT_EQ(ui->boxes.size(), 1u);
    }
}

TEST(ColorModeSettingsBlock, WriteReadRoundTrip) {
    ScopedUi<> ui;
    CColorModeSet source;
    source.RefreshDate().SetRelativeDate(0);
    source.GetMode(102)->SetBandColor(kBandOld, 0xFFFFFF);
    source.GetMode(103)->SetHilUsed(1);
    source.GetMode(103)->SetHiLin(-4);
    const int reserves[5] = {9, 8, 7, 6, 5};
    source.RepeatAdvisor().SetReserves(reserves);
    source.RepeatAdvisor().SetGroup(102);
    source.GetMode(105)->SetUntestedFirst(0);
    source.GetMode(105)->SetRange(0, 12);

    // Version 2 writes five blocks, one per line.
    std::string text = Blocks(source, 2);
    // The key order of a written block; mode 101 also ends with its RelDat key.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "CBCM_1 CM 101 Range 0 0 HiLin 0 HilUsed 0 UTFirst 1 IniUsed 1 ColNew 11594433 ColOld 0 "
              "ColIni 13158600 ColHil 255 RelDat 0 }");
    CColorModeSet target;
    std::istringstream in(text);
    EXPECT_TRUE(target.ReadLegacySettings(in, 2));
    // Writing the read set again gives the same text, so the round trip loses nothing.
    EXPECT_EQ(Blocks(target, 2), text);
    EXPECT_EQ(target.RepeatAdvisor().GetGroup(), 102);
    EXPECT_EQ(target.RepeatAdvisor().Reserves(), (std::array<int, 5>{9, 8, 7, 6, 5}));
    // Version 1 output is the version 2 text up to its last block, that is, without the block of
    // 105.
    EXPECT_EQ(Blocks(source, 1), text.substr(0, text.rfind("CBCM_1")));
    EXPECT_TRUE(ui->boxes.empty());
}
