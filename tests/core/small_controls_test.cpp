// The arithmetic of the dialog resizer, the colour list box, the in-place
// edit and the entry details tip.
#include <gtest/gtest.h>

#include "model/SmallControlRules.h"

using namespace ctlrules;

// The parent grows by 30 wide and 20 high. A stretched right edge goes from 200 to 230 and a
// stretched bottom from 150 to 170, while a moved control shifts both opposite edges by the same
// amount.
TEST(DialogResizer, AnchorsFollowTheParent) {
    const ModelRect parent{0, 0, 300, 200}, grown{0, 0, 330, 220};
    const ModelRect c{100, 100, 200, 150};
    struct Case { int flags; ModelRect want; };
    const Case cases[] = {
        {14, {100, 100, 230, 170}},  // stretch right and down
        {13, {130, 120, 230, 170}},  // move right and down
        {9, {100, 120, 200, 170}},   // move down only
        {10, {100, 100, 200, 170}},  // stretch down
        {0, {100, 100, 200, 150}},   // no anchor
    };
    for (const Case& k : cases)
        EXPECT_EQ(ApplyAnchor(MakeAnchor(c, parent, k.flags), c, grown), k.want) << k.flags;
}

TEST(DialogResizer, ProportionalEdges) {
    // Top edge at 400 per mille of a 500-high dialog, grown to 750.
    const ModelRect c{10, 200, 100, 450}, p{0, 0, 300, 500}, grown{0, 0, 300, 750};
    // 200 of a 500-high parent is 400 per mille, kept in b; on the 750-high parent the top lands
    // at 750 * 400 / 1000 = 300.
    Anchor a = MakeAnchor(c, p, 0x90);
    EXPECT_EQ(a.b, 400);
    ModelRect moved = ApplyAnchor(a, c, grown);
    EXPECT_EQ(moved.top, 300);
    // The bottom edge is not proportional here, so it keeps its distance of 50 from the parent's
    // bottom.
    EXPECT_EQ(grown.bottom - moved.bottom, p.bottom - c.bottom);
    // Bottom edge proportional.
    Anchor b = MakeAnchor(c, p, 0x110);
    // 450 of 500 is 900 per mille, and 900 per mille of 750 is 675.
    EXPECT_EQ(ApplyAnchor(b, c, grown).bottom, 675);
    // A zero-sized parent gives no proportion and no division by zero.
    Anchor z = MakeAnchor(c, {0, 0, 0, 0}, 0x90);
    EXPECT_EQ(z.a, 0);
    EXPECT_EQ(z.b, 0);
    // Anchoring twice keeps the second record.
    DialogAnchors anchors;
    anchors.Add(5, c, p, 9);
    anchors.Add(5, c, p, 14);
    ASSERT_EQ(anchors.Anchors().size(), 1u);
    EXPECT_EQ(anchors.Anchors().at(5).flags, 14);
}

// Colour 0 takes the default colours. A disabled item is grey, and a selected item with its own
// colour shows its complement.
TEST(ColorListBox, TextColours) {
    const uint32_t text = 1, hiText = 2, grey = 3;
    EXPECT_EQ(ListItemTextColor(0, false, false, text, hiText, grey), text);
    EXPECT_EQ(ListItemTextColor(0, true, false, text, hiText, grey), hiText);
    EXPECT_EQ(ListItemTextColor(0, false, true, text, hiText, grey), grey);
    EXPECT_EQ(ListItemTextColor(0x0000FF, true, false, text, hiText, grey), 0xFFFF00u);  // red inverted
    EXPECT_EQ(ListItemTextColor(0x0000FF, false, false, text, hiText, grey), 0x0000FFu);
    EXPECT_EQ(ListItemTextColor(0x0000FF, false, true, text, hiText, grey), grey);
}

// Enter, Escape and Delete stay in the editor. Tab without the flag and Insert with it pass on,
// and other keys stay only when the flag is set.
TEST(InPlaceEdit, KeyRouting) {
    EXPECT_EQ(RouteEditKey(EditKeyName::Tab, false), EditKey::PassOn);
    EXPECT_EQ(RouteEditKey(EditKeyName::Insert, true), EditKey::PassOn);
    EXPECT_EQ(RouteEditKey(EditKeyName::Enter, false), EditKey::EditorOnly);
    EXPECT_EQ(RouteEditKey(EditKeyName::Escape, false), EditKey::EditorOnly);
    EXPECT_EQ(RouteEditKey(EditKeyName::Delete, false), EditKey::EditorOnly);
    EXPECT_EQ(RouteEditKey(EditKeyName::Other, true), EditKey::EditorOnly);
    EXPECT_EQ(RouteEditKey(EditKeyName::Other, false), EditKey::Normal);
}

TEST(InPlaceEdit, GrowsRightDownThenUpAndNeverShrinks) {
    const ModelRect p{0, 0, 200, 100};
    bool scroll = false;
    EXPECT_EQ(FitEditor({10, 10, 50, 30}, p, 100, 20), (ModelRect{10, 10, 110, 30}));
    EXPECT_EQ(FitEditor({10, 10, 50, 30}, p, 500, 20), (ModelRect{10, 10, 198, 30}));  // stops at p.right - 2
    EXPECT_EQ(FitEditor({10, 10, 150, 30}, p, 20, 10), (ModelRect{10, 10, 150, 30}));  // never smaller
    // Downward, 60 + 50 would pass the bottom, so the bottom stays at 80 and the top moves up to
    // 30.
    EXPECT_EQ(FitEditor({10, 60, 50, 80}, p, 20, 50), (ModelRect{10, 30, 50, 80}));   // grows upward
    // 90 fits neither way, so the bottom stops at 100 - 2 = 98 and the flag asks for scrolling.
    EXPECT_EQ(FitEditor({10, 60, 50, 80}, p, 20, 90, &scroll), (ModelRect{10, 60, 50, 98}));
    EXPECT_TRUE(scroll);
}

// Slot 2 splits at semicolons, trims each part and puts it on its own CRLF line after " - "; a
// single part is only trimmed.
TEST(HoverTip, TextsAndFonts) {
    struct Case { int slot; const char* in; bool sjis; const char* want; };
    const Case cases[] = {
        {0, "taberu", false, "taberu"},
        {1, "taberu", true, "  taberu"},
        {1, "taberu", false, "taberu"},
        {2, "to eat; to live on;to bite", false, " - to eat\r\n - to live on\r\n - to bite"},
        {2, "  to eat", false, "to eat"},
        {3, "verb; ichidan", false, "verb,\r\nichidan"},
        {2, "", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TipText(c.slot, c.in, c.sjis), c.want) << c.in;
    EXPECT_EQ(TipFontHeight(0, 15), 22);
    EXPECT_EQ(TipFontHeight(3, 15), 12);
    EXPECT_EQ(TipFontHeight(1, 15), 15);
}
