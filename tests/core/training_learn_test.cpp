// The Learn window's rules without the window: the local stack, reveal steps,
// verdicts, undo, the start modes, options, skills and edit mode.
#include "training/LearnSession.h"
#include "lang/CodePage.h"
#include "model/Skill.h"
#include "tests/support/TestServices.h"
#include "tests/core/training_fixture.h"

using trainingtest::TrainingTest;

namespace {

// Each test drives one CLearnSession over the shared document. closes counts its close requests,
// which must come exactly once when the last slot goes.
class LearnTest : public TrainingTest {
protected:
    CLearnSession learn;
    int closes = 0;

    void SetUp() override {
        TrainingTest::SetUp();
        learn.onCloseRequest = [this] { ++closes; };
    }
    // The stack is selected first, because the session takes its entries from the stacks selected
    // when the document is set.
    void Open(int level) {
        Select(level);
        learn.SetDocument(*doc);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) out.push_back(learn.Panes().GetText(i));
        return out;
    }
    int Total() const {
        int n = 0;
        for (int l = 1; l <= 5; ++l) n += lesson->GetStack(l)->GetEntryCount();
        return n;
    }
};

TEST_F(LearnTest, GradualStartFillsOneSlotAndTheDownButtonAddsUpToTheSlotCount) {
    Fill(1, 30);
    Open(1);
    EXPECT_EQ(learn.GetItems().size(), 1u);
    // One of the 30 entries sits in the single starting slot, so 29 remain in the source and the
    // phase is initializing.
    EXPECT_EQ(learn.GetTitle(), "Learn (initializing): Verbs, Level 1 (29 left)");
    EXPECT_TRUE(learn.CanAddSlot());
    EXPECT_EQ(learn.GetSelection(), 0);
    EXPECT_EQ(learn.GetItems()[0].text, "0");
    EXPECT_TRUE(learn.GetItems()[0].presented);
    // Each Down adds a slot and selects it: nine presses give 10 slots and 30 - 10 = 20 left, and
    // the phase turns to learning at the full slot count.
    for (int i = 0; i < 9; ++i) learn.OnDown();
    EXPECT_EQ(learn.GetItems().size(), 10u);
    EXPECT_EQ(learn.GetSelection(), 9);
    EXPECT_EQ(learn.GetTitle(), "Learn (learning): Verbs, Level 1 (20 left)");
    EXPECT_FALSE(learn.CanAddSlot());
    learn.OnDown();
    EXPECT_EQ(learn.GetItems().size(), 10u);
}

TEST_F(LearnTest, DirectStartFillsEverySlotAndShortSourcesEndFinalizing) {
    Fill(1, 4);
    learn.SetGradualStart(false);  // before any document: only the flag
    Open(1);
    EXPECT_EQ(learn.GetItems().size(), 4u);
    // Four entries empty the source at a direct start, so the session begins in the finalizing
    // phase.
    EXPECT_EQ(learn.GetTitle(), "Learn (finalizing): Verbs, Level 1 (0 left)");
    EXPECT_EQ(learn.GetSelection(), 0);
}

TEST_F(LearnTest, RevealStepsFollowTheLearnOrderThenPickAnotherSlotAtRandom) {
    // With orders 1, 1, 3, 0, the first two attributes appear at step 1, the third at step 3, and
    // the fourth never.
    doc->SetLearnOrder(0, 1);
    doc->SetLearnOrder(1, 1);
    doc->SetLearnOrder(2, 3);
    doc->SetLearnOrder(3, 0);
    Fill(1, 3);
    learn.SetGradualStart(false);
    Open(1);
    const CEntry* e = learn.GetCurrentEntry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{e->GetAttr1(), e->GetAttr2(), "", ""}));
    learn.OnMore();  // step 2: nothing new
    EXPECT_EQ(Shown(), (std::vector<std::string>{e->GetAttr1(), e->GetAttr2(), "", ""}));
    learn.OnMore();  // step 3
    EXPECT_EQ(Shown(), (std::vector<std::string>{e->GetAttr1(), e->GetAttr2(), e->GetAttr3(), ""}));
    random->values = {32767};  // picks the last slot
    // Step 3 was the last step with an attribute, so More chooses a slot from the scripted value
    // and restarts it at step 1.
    learn.OnMore();
    EXPECT_EQ(learn.GetSelection(), 2);
    EXPECT_EQ(learn.GetRevealStep(), 1);
}

TEST_F(LearnTest, ASecondPresentationForbidsKnown) {
    Fill(1, 3);
    learn.SetGradualStart(false);
    Open(1);
    EXPECT_TRUE(learn.IsKnownAllowed());
    EXPECT_EQ(learn.GetSelectionColor(), CLearnSession::kKnownAllowed);
    // SelectSlot counts as a second presentation. viewCount becomes 2, all attributes show at
    // once, and Known is no longer allowed.
    learn.SelectSlot(0);  // a click presents it again, all attributes at once
    EXPECT_EQ(learn.GetSlot(0)->viewCount, 2);
    EXPECT_FALSE(learn.IsKnownAllowed());
    EXPECT_EQ(learn.GetSelectionColor(), CLearnSession::kKnownNotAllowed);
    EXPECT_EQ(learn.Panes().GetText(2), learn.GetCurrentEntry()->GetAttr3());
    CEntry* e = learn.GetCurrentEntry();
    // The refused verdict neither moves the entry nor records an undo step.
    learn.OnKnown();  // refused
    EXPECT_EQ(e->GetStack(), Stack(1));
    EXPECT_FALSE(learn.CanUndo());
}

TEST_F(LearnTest, MoreOnASingleSlotDrawsTenTimesAndStays) {
    Fill(1, 1);
    doc->SetLearnOrder(0, 1);
    doc->SetLearnOrder(1, 0);
    doc->SetLearnOrder(2, 0);
    doc->SetLearnOrder(3, 0);
    Open(1);
    // With one slot, every draw lands on slot 0. More draws ten times, then keeps the slot and
    // presents it again.
    random->values = {0};
    random->pos = 0;
    learn.OnMore();
    EXPECT_EQ(random->pos, 10u);
    EXPECT_EQ(learn.GetSelection(), 0);
    EXPECT_EQ(learn.GetSlot(0)->viewCount, 2);
}

TEST_F(LearnTest, VerdictsReplaceTheSlotThenMoveTheShownEntry) {
    Fill(2, 12);
    Open(2);
    CEntry* first = learn.GetCurrentEntry();
    learn.OnKnown();
    // Known moves the entry up one level, to stack 3. Unknown below sends it to stack 1, and Put
    // Back leaves it at level 2.
    EXPECT_EQ(first->GetStack(), Stack(3));
    EXPECT_NE(learn.GetCurrentEntry(), first);
    EXPECT_EQ(learn.GetItems().size(), 1u);
    EXPECT_TRUE(learn.IsKnownAllowed());
    CEntry* second = learn.GetCurrentEntry();
    learn.OnUnknown();
    EXPECT_EQ(second->GetStack(), Stack(1));
    CEntry* third = learn.GetCurrentEntry();
    learn.OnPutBack();
    EXPECT_EQ(third->GetStack(), Stack(2));
    // The first slot leaves 11 in the source, and the three replacements bring that to 8.
    EXPECT_EQ(learn.GetTitle(), "Learn (initializing): Verbs, Level 2 (8 left)");
    EXPECT_TRUE(host.modified);
}

TEST_F(LearnTest, EmptySourceRemovesSlotsAndTheLastVerdictCloses) {
    // All three entries sit in slots, so no verdict can refill its slot; each verdict removes its
    // slot instead.
    Fill(1, 3);
    learn.SetGradualStart(false);
    Open(1);
    learn.OnMore();
    learn.SelectSlot(2);
    learn.OnUnknown();  // removes slot 2: the selection moves to the last item
    EXPECT_EQ(learn.GetItems().size(), 2u);
    EXPECT_EQ(learn.GetSelection(), 1);
    learn.SelectSlot(0);
    learn.OnPutBack();
    EXPECT_EQ(learn.GetItems().size(), 1u);
    EXPECT_EQ(learn.GetSelection(), 0);
    EXPECT_EQ(closes, 0);
    // The verdict on the last slot empties the list and asks once for the window to close.
    learn.OnUnknown();
    EXPECT_TRUE(learn.GetItems().empty());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Stack(1)->GetEntryCount(), 3);
}

TEST_F(LearnTest, UndoAfterAPutBackBringsTheEntryBackIntoTheSelectedSlot) {
    Fill(1, 5);
    Open(1);
    CEntry* putBack = learn.GetCurrentEntry();
    learn.OnPutBack();
    CEntry* shown = learn.GetCurrentEntry();
    ASSERT_TRUE(learn.CanUndo());
    // Undo returns the put-back entry to the selected slot as a fresh presentation, so Known is
    // allowed again.
    learn.OnUndo();
    EXPECT_EQ(learn.GetCurrentEntry(), putBack);
    EXPECT_EQ(learn.GetSlot(0)->entry, putBack);
    EXPECT_TRUE(learn.IsKnownAllowed());
    // The entry shown before is drawn at the next replacement.
    learn.OnPutBack();
    EXPECT_EQ(learn.GetCurrentEntry(), shown);
}

TEST_F(LearnTest, UndoOfAKnownRestoresLevelAndStatistics) {
    Fill(1, 3);
    CEntry* e = Stack(1)->GetEntries()[0];
    // The entry gets a non-default refresh date and known count, so Undo has real statistics to
    // restore.
    e->SetRefreshDate(modeltest::Noon() - 3 * 86400 - 99);
    e->SetKnownCount(4);
    Open(1);
    while (learn.GetCurrentEntry() != e) learn.OnPutBack();
    learn.OnKnown();
    EXPECT_EQ(e->GetStack(), Stack(2));
    learn.OnUndo();
    EXPECT_EQ(e->GetStack(), Stack(1));
    EXPECT_EQ(e->GetKnownCount(), 4);
    EXPECT_EQ(e->GetRefreshDate(), modeltest::Noon() - 3 * 86400 - 99);
    EXPECT_EQ(learn.GetCurrentEntry(), e);
}

TEST_F(LearnTest, DirectRestartRefillsWithTheOldEntriesFirst) {
    Fill(1, 30);
    Open(1);
    for (int i = 0; i < 3; ++i) learn.OnDown();
    std::vector<CEntry*> before;
    for (int p = 0; p < 4; ++p) before.push_back(learn.GetSlot(p)->entry);
    // Switching to a direct start mid-session fills the remaining slots up to 10. The four filled
    // slots keep their entries in place.
    learn.SetGradualStart(false);
    EXPECT_EQ(learn.GetItems().size(), 10u);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(learn.GetSlot(p)->entry, before[p]) << p;
    EXPECT_EQ(learn.GetTitle(), "Learn (learning): Verbs, Level 1 (20 left)");
}

TEST_F(LearnTest, OptionsRaiseAndLowerTheLocalStack) {
    Fill(1, 30);
    learn.SetGradualStart(false);
    Open(1);
    doc->SetLocalStackSize(12);
    // Raising the size to 12 draws two more entries: 12 slots and 30 - 12 = 18 left.
    learn.ApplyOptions();
    EXPECT_EQ(learn.GetItems().size(), 12u);
    EXPECT_EQ(learn.GetSource()->GetCount(), 18);
    CEntry* slot8 = learn.GetSlot(8)->entry;
    CEntry* slot9 = learn.GetSlot(9)->entry;
    doc->SetLocalStackSize(8);
    // Lowering the size to 8 gives slots 8 to 11 back to the source, so 18 + 4 = 22 are left.
    learn.ApplyOptions();
    EXPECT_EQ(learn.GetItems().size(), 8u);
    EXPECT_EQ(learn.GetSource()->GetCount(), 22);
    // Given back from the last slot down: they are the next ones drawn, in
    // their old order.
    EXPECT_EQ(learn.GetSource()->GetCurrent(), slot8);
    learn.OnPutBack();
    EXPECT_EQ(learn.GetCurrentEntry(), slot8);
    learn.OnPutBack();
    EXPECT_EQ(learn.GetCurrentEntry(), slot9);
}

TEST_F(LearnTest, RaisingTheSizeDuringAGradualStartDrawsNothingUnseen) {
    Fill(1, 30);
    Open(1);
    learn.OnDown();
    doc->SetLocalStackSize(12);
    // During a gradual start, a larger size only raises the limit. The two slots stay and 28
    // remain, and Down can now reach 12.
    learn.ApplyOptions();
    EXPECT_EQ(learn.GetItems().size(), 2u);
    EXPECT_EQ(learn.GetSource()->GetCount(), 28);
    EXPECT_EQ(learn.GetTitle(), "Learn (initializing): Verbs, Level 1 (28 left)");
    for (int i = 0; i < 10; ++i) learn.OnDown();
    EXPECT_EQ(learn.GetItems().size(), 12u);
}

TEST_F(LearnTest, DetailedListShowsTheListAttribute) {
    Fill(1, 2);
    Stack(1)->GetEntries()[0]->SetAttr2("");
    learn.SetGradualStart(false);
    Open(1);
    learn.ToggleDetailed();
    // List attribute 1 shows each entry's second attribute, with "--" for an empty one. The texts
    // are sorted because the slot each entry lands in is drawn.
    learn.SetListAttribute(1);
    std::vector<std::string> texts;
    for (auto& it : learn.GetItems()) texts.push_back(it.text);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"--", "r2"}));
    learn.ToggleDetailed();
    EXPECT_EQ(learn.GetItems()[1].text, "1");
}

// Options that change the texts (an attribute converted to another language)
// leave the detailed list showing the texts as they are now, each time.
TEST_F(LearnTest, TheDetailedListShowsTheTextsTheOptionsChanged) {
    Fill(1, 3);
    learn.SetGradualStart(false);
    Open(1);
    learn.ToggleDetailed();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("options applied " + std::to_string(round) + " times");
        // Each round gives every entry a new first attribute before ApplyOptions, so a row still
        // showing an earlier text would fail.
        for (CEntry* e : Stack(1)->GetEntries()) e->SetAttr1("converted " + std::to_string(round) + " " + e->GetAttr2());
        learn.ApplyOptions();
        ASSERT_EQ(learn.GetItems().size(), 3u);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(learn.GetItems()[size_t(p)].text, learn.GetSlot(p)->entry->GetAttr1()) << "row " << p;
    }
}

TEST_F(LearnTest, SkillsChangeTheLearnOrderWithoutMarkingTheDocument) {
    doc->CreateDefaultSkills();
    const int order[4] = {doc->GetLearnOrder(0), doc->GetLearnOrder(1), doc->GetLearnOrder(2),
                          doc->GetLearnOrder(3)};
    Fill(1, 2);
    Open(1);
    auto menu = learn.GetSkillMenu(order);
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[0].commandId, 46024);
    const CSkill& skill = *doc->GetSkills()[1];
    // ApplySkill copies the skill's four learn orders and its sort flag into the document without
    // setting the host's modified flag.
    learn.ApplySkill(1);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(doc->GetLearnOrder(j), skill.GetOrder(j));
    EXPECT_EQ(doc->GetDisplayLearnAttrSorted() != 0, skill.GetSort());
    EXPECT_FALSE(host.modified);
    learn.ApplySkill(99);  // out of range: nothing
    learn.ApplySkill(-1);
}

TEST_F(LearnTest, SkillMenuShowsAtMostTenChecked) {
    doc->ClearSkills();
    for (int i = 0; i < 12; ++i) AddSkill(doc->GetSkills(), 1, 2, 3, i % 2, "s" + std::to_string(i), false);
    Fill(1, 1);
    Open(1);
    const int order[4] = {1, 2, 3, 1};
    // Only the first ten of twelve skills get menu items, with ids 46024 to 46033. The checked
    // ones are those added with a last value of 1, like the order passed.
    auto menu = learn.GetSkillMenu(order);
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_EQ(menu[9].commandId, 46033);
    EXPECT_FALSE(menu[0].checked);
    EXPECT_TRUE(menu[1].checked);
    EXPECT_TRUE(menu[3].checked);
}

// Skill names are held in the code page of names; the menu shows them as
// the File Options page does.
TEST_F(LearnTest, SkillMenuShowsTheNamesInTheCodePageOfNames) {
    ScopedProfile<> profile;
    const struct {
        int ansiCodePage;
        const char* name;  // UTF-8
    } cases[] = {{1252, "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xC3\xBC" "ben"},  // Größe € üben
                 {932, "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x82\x92\xE8\xAA\xAD\xE3\x82\x80"}};  // 漢字を読む
    Fill(1, 1);
    Open(1);
    for (const auto& c : cases) {
        // The code page of names is read from the profile, so each case writes it before the menu
        // is built.
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        doc->ClearSkills();
        AddSkill(doc->GetSkills(), 1, 2, 3, 0, "plain", false);
        // The second name is stored converted out of UTF-8, and the menu must show it as UTF-8
        // again.
        AddSkill(doc->GetSkills(), 1, 3, 2, 0, Utf8ToCodePage(c.name, 0), false);
        const int order[4] = {1, 2, 3, 1};
        const auto menu = learn.GetSkillMenu(order);
        ASSERT_EQ(menu.size(), 2u);
        EXPECT_EQ(menu[0].text, "plain");
        EXPECT_EQ(menu[1].text, c.name) << c.ansiCodePage;
    }
}

TEST_F(LearnTest, EditModeKeepsDropsOrStaysOnCancel) {
    Fill(1, 2);
    Open(1);
    CEntry* e = learn.GetCurrentEntry();
    const std::string original = e->GetAttr1();
    learn.EnterEditMode();
    ASSERT_TRUE(learn.IsEditMode());
    EXPECT_EQ(Shown()[3], e->GetAttr4());  // all attributes
    learn.Panes().SetText(0, "changed");
    ASSERT_TRUE(learn.IsEntryModified());
    // The verdict is ignored while the session is in edit mode.
    learn.OnKnown();  // the arrows do not react
    EXPECT_EQ(e->GetStack(), Stack(1));

    ui->answers = {ui::IdCancel};
    // With modified panes, QueryClose asks Yes/No/Cancel. Cancel refuses to close and stays in
    // edit mode.
    EXPECT_FALSE(learn.QueryClose());
    EXPECT_TRUE(learn.IsEditMode());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Do you want to keep your modifications?");
    EXPECT_EQ(ui->boxes[0].caption, "Leaving Edit mode");
    EXPECT_EQ(ui->boxes[0].buttons, ui::YesNoCancel);

    // Yes with a text the window refuses to store: the window stays open in
    // edit mode and nothing is written.
    int checks = 0;
    // canKeepEdits refuses its first check, so Yes writes nothing and stays in edit mode after
    // asking it once.
    learn.canKeepEdits = [&] { return ++checks > 1; };
    ui->answers = {ui::IdYes};
    EXPECT_FALSE(learn.QueryClose());
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(learn.IsEditMode());
    EXPECT_EQ(e->GetAttr1(), original);
    EXPECT_FALSE(host.modified);
    learn.canKeepEdits = nullptr;

    // No discards the panes, shows the original text again and allows the close without marking
    // the document.
    ui->answers = {ui::IdNo};
    EXPECT_TRUE(learn.QueryClose());
    EXPECT_FALSE(learn.IsEditMode());
    EXPECT_EQ(e->GetAttr1(), original);
    EXPECT_EQ(Shown()[0], original);
    EXPECT_FALSE(host.modified);

    learn.EnterEditMode();
    learn.Panes().SetText(2, "new meaning");
    // LeaveEditMode(true) writes the edited pane into the entry's third attribute and marks the
    // document modified.
    learn.LeaveEditMode(true);
    EXPECT_EQ(e->GetAttr3(), "new meaning");
    EXPECT_TRUE(host.modified);
}

TEST_F(LearnTest, LeavingEditModeUnchangedLeavesTheDocumentAlone) {
    Fill(1, 1);
    Open(1);
    learn.EnterEditMode();
    EXPECT_TRUE(learn.QueryClose());
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(host.modified);
}

// Sizes and positions come from files: damaged values never index out of
// range or stall the window.
struct StoredCase {
    const char* name;
    int localStackSize;
    int order[4];
    size_t items;  // list items after a direct start on 5 entries
};
class LearnStored : public LearnTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(LearnStored, BadStoredValuesAreHeldInRange) {
    const StoredCase& c = GetParam();
    doc->SetLocalStackSize(c.localStackSize);
    for (int i = 0; i < 4; ++i) doc->SetLearnOrder(i, c.order[i]);
    Fill(1, 5);
    learn.SetGradualStart(false);
    Open(1);
    // Zero and negative sizes give one slot, a huge size is limited by the five entries, and size
    // 3 gives three.
    EXPECT_EQ(learn.GetItems().size(), c.items);
    for (int i = 0; i < 4; ++i) {
        // Learn orders such as 9, -4 and 100000 are held to pane positions 0 to 4.
        EXPECT_GE(learn.Panes().GetPosition(i), 0);
        EXPECT_LE(learn.Panes().GetPosition(i), 4);
    }
    // Six More presses pass through the reveal steps even when no attribute has one. Unknown until
    // the list is empty must close exactly once.
    for (int i = 0; i < 6; ++i) learn.OnMore();
    while (!learn.GetItems().empty()) learn.OnUnknown();
    EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LearnStored,
                         ::testing::Values(StoredCase{"ZeroSize", 0, {1, 2, 3, 1}, 1},
                                           StoredCase{"NegativeSize", -7, {1, 2, 3, 1}, 1},
                                           StoredCase{"HugeSize", 1 << 30, {1, 2, 3, 1}, 5},
                                           StoredCase{"OrderBeyondFour", 3, {9, 2, -4, 100000}, 3},
                                           StoredCase{"NothingShown", 3, {0, 0, 0, 0}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearnTest, AStackEmptiedWhileOpenDropsItsEntries) {
    Fill(1, 3);
    Fill(2, 3, "b");
    learn.SetGradualStart(false);
    Select(1);
    Select(2);
    learn.SetDocument(*doc);
    ASSERT_EQ(learn.GetItems().size(), 6u);
    Stack(1)->DeleteAllEntries();
    // More drops the slots whose entries were deleted from stack 1, leaving the three from stack
    // 2.
    learn.OnMore();
    EXPECT_EQ(learn.GetItems().size(), 3u);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(learn.GetSlot(p)->entry->GetStack(), Stack(2));
    Stack(2)->DeleteAllEntries();
    // With stack 2 emptied too, the next command drops every slot and asks to close.
    learn.OnKnown();
    EXPECT_TRUE(learn.GetItems().empty());
    EXPECT_EQ(closes, 1);
}

TEST_F(LearnTest, ADetachedDocumentLeavesNothingBehind) {
    Fill(1, 3);
    Open(1);
    learn.OnKnown();
    // The session is detached, and the stack selection cleared, before the document is destroyed.
    learn.DetachDocument();
    // The document goes: nothing the session does may reach it (AddressSanitizer).
    CSelectable::DeselectAll();
    doc.reset();
    // A detached session shows no entry, no items and the bare title, and ignores every command.
    EXPECT_EQ(learn.GetCurrentEntry(), nullptr);
    EXPECT_TRUE(learn.GetItems().empty());
    EXPECT_EQ(learn.GetTitle(), "Learn");
    learn.OnKnown();
    learn.OnUndo();
    learn.OnMore();
    learn.OnDown();
}

}  // namespace
