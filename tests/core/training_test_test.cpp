// The Test window's rules without the window: reveal steps by the Test
// order, verdicts on the card shown, undo, skills and edit mode.
#include <functional>
#include <set>
#include <string>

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

// Entries that another window takes out of the document leave the session at
// its next action, wherever the session holds them: the card stack or an
// undo record of an entry that a verdict moved to a stack not being trained.
// Undoing every step and answering every card then meets exactly the
// entries still in the document.
struct RemovalCase {
    const char* name;
    // Removes entries; returns their names.
    std::function<std::set<std::string>(CDocumentData&, CEntry* moved)> remove;
};

class TestRemoval : public TestSessionTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TestRemoval, RemovedEntriesLeaveAtTheNextAction) {
    Fill(1, 4);
    CLesson* other = doc->NewLesson();
    other->SetName("Nouns", false);
    other->GetStack(1)->InsertEntry(Make("n1", 0, 0), true);
    Select(1);
    other->GetStack(1)->GetButton().Select();
    test.SetDocument(*doc);
    ASSERT_EQ(test.GetTitle(), "Test: Multiple selection [5 cards left]");
    while (test.GetCurrentCard()->GetAttr1() == "n1") test.OnPutBack();
    CEntry* moved = test.GetCurrentCard();
    test.OnKnown();  // to level 2, which is not trained; the undo record points at it
    ASSERT_EQ(moved->GetStack(), Stack(2));
    const std::set<std::string> removed = GetParam().remove(*doc, moved);
    test.OnPutBack();
    std::set<std::string> met;
    for (int i = 0; i < 20 && test.CanUndo(); ++i) {
        test.OnUndo();
        if (CEntry* c = test.GetCurrentCard()) met.insert(c->GetAttr1());
    }
    for (int i = 0; i < 20 && test.GetCurrentCard(); ++i) {
        met.insert(test.GetCurrentCard()->GetAttr1());
        test.OnUnknown();
    }
    std::set<std::string> expected;
    for (const char* name : {"e1", "e2", "e3", "e4", "n1"})
        if (!removed.count(name)) expected.insert(name);
    EXPECT_EQ(met, expected);
    EXPECT_EQ(test.GetCurrentCard(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestRemoval,
    ::testing::Values(
        // Nothing removed: the verdict's move and the put back keep every
        // card and every undo step.
        RemovalCase{"NothingRemoved", [](CDocumentData&, CEntry*) { return std::set<std::string>(); }},
        // Another window deletes the stack the verdict moved the entry to.
        RemovalCase{"UntrainedStackDeleted",
                    [](CDocumentData& d, CEntry* moved) {
                        std::set<std::string> names{moved->GetAttr1()};
                        d.GetLessons()[0]->GetStack(2)->DeleteAllEntries();
                        return names;
                    }},
        // A trained stack deleted.
        RemovalCase{"TrainedStackDeleted",
                    [](CDocumentData& d, CEntry*) {
                        d.GetLessons()[1]->GetStack(1)->DeleteAllEntries();
                        return std::set<std::string>{"n1"};
                    }},
        // A whole lesson removed.
        RemovalCase{"LessonRemoved",
                    [](CDocumentData& d, CEntry*) {
                        d.RemoveLesson(d.GetLessons()[1]);
                        return std::set<std::string>{"n1"};
                    }},
        // One entry cut from the trained stack, one from the untrained one.
        RemovalCase{"EntriesCut",
                    [](CDocumentData& d, CEntry* moved) {
                        std::set<std::string> names;
                        for (CEntry* e : {d.GetLessons()[0]->GetStack(1)->GetEntries().back(), moved}) {
                            names.insert(e->GetAttr1());
                            e->GetStack()->RemoveEntry(e);
                            delete e;
                        }
                        return names;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
