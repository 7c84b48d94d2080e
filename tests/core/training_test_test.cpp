// The Test window's rules without the window: reveal steps by the Test
// order, verdicts on the card shown, undo, skills and edit mode.
#include "training/TestSession.h"
#include "model/Skill.h"
#include "tests/core/training_fixture.h"

using trainingtest::TrainingTest;

namespace {

class TestSessionTest : public TrainingTest {
protected:
    CTestSession test;
    int closes = 0;
    void SetUp() override {
        TrainingTest::SetUp();
        test.onCloseRequest = [this] { ++closes; };
    }
    void Order(int a, int b, int c, int d) {
        doc->SetTestOrder(0, a);
        doc->SetTestOrder(1, b);
        doc->SetTestOrder(2, c);
        doc->SetTestOrder(3, d);
    }
    void Open(int level) {
        Select(level);
        test.SetDocument(*doc);
    }
    std::string Shown() const {
        std::string out;
        for (int i = 0; i < 4; ++i) out += (i ? "|" : "") + test.Panes().GetText(i);
        return out;
    }
};

// Each step shows the attributes of that appearance position.
struct RevealCase {
    const char* name;
    int order[4];
    std::vector<std::string> steps;  // panes after each step, then "more" is off
};
class TestReveal : public TestSessionTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(TestReveal, StepsFollowTheTestOrder) {
    const RevealCase& c = GetParam();
    Order(c.order[0], c.order[1], c.order[2], c.order[3]);
    Fill(2, 1);
    Open(2);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_EQ(Shown(), c.steps[i]) << "step " << i + 1;
        if (i + 1 < c.steps.size()) {
            EXPECT_TRUE(test.CanRevealMore());
            test.OnMore();
        }
    }
    EXPECT_FALSE(test.CanRevealMore());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(test.Panes().IsShown(i), c.order[i] > 0 && c.order[i] <= 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestReveal,
    ::testing::Values(RevealCase{"Default", {1, 2, 3, 1}, {"e1|||c1", "e1|r1||c1", "e1|r1|t1|c1"}},
                      RevealCase{"TwoHidden", {2, 0, 1, 0}, {"||t1|", "e1||t1|"}},
                      RevealCase{"GapStepShowsNothingNew", {1, 0, 3, 0}, {"e1|||", "e1|||", "e1||t1|"}},
                      RevealCase{"DamagedPositions", {7, -2, 1, 0}, {"||t1|"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestSessionTest, VerdictsMoveTheShownCardAndTheLastOneCloses) {
    Fill(2, 3);
    Open(2);
    EXPECT_EQ(test.GetTitle(), "Test: Verbs, Level 2 [3 cards left]");
    CEntry* a = test.GetCurrentCard();
    test.OnKnown();
    EXPECT_EQ(a->GetStack(), Stack(3));
    EXPECT_EQ(test.GetRevealStep(), 1);
    CEntry* b = test.GetCurrentCard();
    test.OnPutBack();
    EXPECT_EQ(b->GetStack(), Stack(2));
    EXPECT_EQ(test.GetTitle(), "Test: Verbs, Level 2 [1 cards left]");
    CEntry* c = test.GetCurrentCard();
    test.OnUnknown();
    EXPECT_EQ(c->GetStack(), Stack(1));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Shown(), "|||");
    EXPECT_EQ(test.GetTitle(), "Test: Verbs, Level 2 [0 cards left]");
    EXPECT_TRUE(host.modified);
}

TEST_F(TestSessionTest, UndoBringsTheCardBackAtStepOneWithItsStatistics) {
    Fill(1, 2);
    CEntry* e = Stack(1)->GetEntries()[0];
    e->SetRefreshDate(modeltest::Noon() - 86400 * 4 - 5);
    Open(1);
    while (test.GetCurrentCard() != e) test.OnPutBack();
    CEntry* other = nullptr;
    test.OnMore();
    test.OnKnown();
    other = test.GetCurrentCard();
    ASSERT_TRUE(test.CanUndo());
    test.OnUndo();
    EXPECT_EQ(test.GetCurrentCard(), e);
    EXPECT_EQ(test.GetRevealStep(), 1);
    EXPECT_EQ(e->GetStack(), Stack(1));
    EXPECT_EQ(e->GetKnownCount(), 0);
    EXPECT_EQ(e->GetRefreshDate(), modeltest::Noon() - 86400 * 4 - 5);
    test.OnPutBack();
    EXPECT_EQ(test.GetCurrentCard(), other);  // the card that was shown comes back after it
}

TEST_F(TestSessionTest, ActivationRestartsTheCardAndSkillsChangeTheOrderUnmarked) {
    doc->CreateDefaultSkills();
    Fill(1, 2);
    Open(1);
    test.OnMore();
    test.OnMore();
    test.OnActivate();
    EXPECT_EQ(test.GetRevealStep(), 1);
    const CSkill& skill = *doc->GetSkills()[1];
    test.ApplySkill(1);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(doc->GetTestOrder(j), skill.GetOrder(j));
    EXPECT_EQ(test.GetRevealStep(), 1);
    EXPECT_FALSE(host.modified);
}

TEST_F(TestSessionTest, EditModeWritesOnlyChangedTexts) {
    Fill(1, 1);
    Open(1);
    test.EnterEditMode();
    EXPECT_EQ(Shown(), "e1|r1|t1|c1");
    test.OnKnown();  // the arrows do not react
    EXPECT_EQ(Stack(1)->GetEntryCount(), 1);
    EXPECT_TRUE(test.QueryClose());  // nothing changed: no question
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(host.modified);
    test.EnterEditMode();
    test.Panes().SetText(1, "yomi");
    ui->answers = {ui::IdCancel};
    EXPECT_FALSE(test.QueryClose());
    ui->answers = {ui::IdYes};
    EXPECT_TRUE(test.QueryClose());
    EXPECT_EQ(Stack(1)->GetEntries()[0]->GetAttr2(), "yomi");
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(test.GetRevealStep(), 1);
}

TEST_F(TestSessionTest, ACardDeletedWhileShownIsDropped) {
    Fill(1, 2);
    Open(1);
    CEntry* shown = test.GetCurrentCard();
    Stack(1)->RemoveEntry(shown);
    delete shown;
    test.OnKnown();
    EXPECT_EQ(test.GetTitle(), "Test: Verbs, Level 1 [0 cards left]");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Stack(2)->GetEntryCount(), 1);
}

}  // namespace
