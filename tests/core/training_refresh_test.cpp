// The refresh after a verdict or its undo follows the changed entries: the
// document it leaves (colours, ranges, extremes, order, IDs) is the one a
// full refresh makes of the same entries, whether an extreme moved or not,
// and across a change of day.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "colormodes/ColorModeSet.h"
#include "training/EntrySource.h"
#include "tests/core/training_fixture.h"

using trainingtest::TrainingTest;

namespace {

// What a refresh leaves behind, as text: the range and kept extremes of each
// mode, and per stack its fill, colour, entries (text and ID, in order) and
// segments.
std::string Picture(const CDocumentData& doc) {
    std::ostringstream out;
    for (int id = kColorModeRefreshDate; id <= kColorModeDefinedOrder; ++id) {
        const CColorMode& m = *doc.GetColorModeSet().GetModeConst(id);
        out << "mode " << id << " range " << m.GetRangeStart() << ".." << m.GetRangeEnd() << " extremes "
            << doc.GetKeptExtreme(id, false) << ".." << doc.GetKeptExtreme(id, true) << "\n";
    }
    for (const CLesson* l : doc.GetLessons()) {
        out << l->GetName() << " total " << l->GetEntryTotal() << "\n";
        for (const CStack* s : l->GetStacks()) {
            out << "  " << s->GetLevel() << " fill " << s->GetButton().GetFillFraction() << " base "
                << s->GetButton().GetBaseColor() << ":";
            for (const CEntry* e : s->GetEntries()) out << ' ' << e->GetAttr1() << '#' << e->GetOrder();
            out << " |";
            // An emptied stack keeps the segments it had; nothing draws them.
            for (const CStackSegment& g : s->GetSegments())
                if (!s->GetEntries().empty())
                    out << ' ' << std::hex << g.color << std::dec << (g.marked ? "*" : "") << ' ' << g.bottom << '-'
                    << g.top;
            out << "\n";
        }
    }
    return out.str();
}

// A copy of the document's lessons, entries and colour modes, refreshed in
// full.
std::unique_ptr<CDocumentData> FullyRefreshedCopy(const CDocumentData& doc) {
    auto copy = std::make_unique<CDocumentData>();
    copy->SetColorModeSet(doc.GetColorModeSet());
    copy->SetLeitnerSystem(doc.GetLeitnerSystem());
    for (const CLesson* l : doc.GetLessons()) {
        CLesson* c = copy->NewLesson();
        c->SetName(l->GetName(), false);
        for (const CStack* s : l->GetStacks())
            for (const CEntry* e : s->GetEntries()) c->GetStack(s->GetLevel())->InsertEntry(new CEntry(*e), true);
    }
    copy->Refresh(false, false);
    return copy;
}

class VerdictRefreshTest : public TrainingTest {
protected:
    CLesson* nouns = nullptr;

    void SetUp() override {
        TrainingTest::SetUp();
        nouns = doc->NewLesson();
        nouns->SetName("Nouns", false);
        // (lesson, level, text, successes, failures, days since refresh;
        // -1: never refreshed). a4 alone is the oldest, a6 alone has the most
        // successes, n4 alone the largest reserve of the repeat advisor.
        struct Row {
            CLesson* lesson;
            int level;
            const char* text;
            int known, unknown, days;
        };
        const Row rows[] = {
            {lesson, 1, "a1", 0, 0, -1}, {lesson, 1, "a2", 1, 2, 3}, {lesson, 1, "a3", 2, 0, 3},
            {lesson, 2, "a4", 1, 0, 30}, {lesson, 2, "a5", 0, 1, 5}, {lesson, 3, "a6", 5, 0, 2},
            {nouns, 1, "n1", 1, 1, 0},   {nouns, 1, "n2", 3, 1, 7},  {nouns, 4, "n3", 2, 2, 7},
            {nouns, 5, "n4", 4, 0, 1},
        };
        for (const Row& r : rows) r.lesson->GetStack(r.level)->InsertEntry(Make(r.text, r.known, r.unknown, r.days), true);
        doc->Refresh(false, true);
        for (CLesson* l : doc->GetLessons())
            for (CStack* s : l->GetStacks()) s->GetButton().Select();
    }

    CEntry* Find(const std::string& text) {
        for (CLesson* l : doc->GetLessons())
            for (CStack* s : l->GetStacks())
                for (CEntry* e : s->GetEntries())
                    if (e->GetAttr1() == text) return e;
        return nullptr;
    }
};

TEST_F(VerdictRefreshTest, LeavesWhatAFullRefreshMakes) {
    enum Action { Known, Unknown, Undo };
    struct Step {
        const char* what;
        Action action;
        const char* entry;  // attribute 1; none for an undo
        int mode;           // the current colour mode
        int days;           // the clock moves on by that many days first
        bool shortWay;      // no full refresh
    };
    const Step steps[] = {
        {"known, no extreme moves", Known, "a3", kColorModeRefreshDate, 0, true},
        {"unknown, the failure count's largest grows (not the current mode)", Unknown, "a2", kColorModeRefreshDate, 0,
         true},
        {"known, the oldest entry leaves the largest age", Known, "a4", kColorModeRefreshDate, 0, false},
        {"undo, the oldest entry comes back beyond the largest age", Undo, nullptr, kColorModeRefreshDate, 0, false},
        {"undo, the failure count's largest loses its only entry", Undo, nullptr, kColorModeRefreshDate, 0, false},
        {"a new day, known", Known, "a6", kColorModeRefreshDate, 1, false},
        {"the same day, known, no extreme moves", Known, "n1", kColorModeRefreshDate, 0, true},
        {"undo of that verdict", Undo, nullptr, kColorModeRefreshDate, 0, true},
        {"success count current, its largest grows", Known, "a6", kColorModeSuccessCount, 0, false},
        {"success count current, a value inside the range", Known, "a1", kColorModeSuccessCount, 0, true},
        {"repeat advisor current, its largest loses its only entry", Unknown, "a6", kColorModeRepeatAdvisor, 0,
         false},
        {"repeat advisor current, known moves an entry a level up", Known, "n2", kColorModeRepeatAdvisor, 0, true},
        {"two new days, known", Known, "a5", kColorModeRepeatAdvisor, 2, false},
        {"the same day, undo: the success count's smallest moves out (not the current mode)", Undo, nullptr,
         kColorModeRepeatAdvisor, 0, true},
    };
    CSelectedStacksSource source(*doc);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        doc->SetCurrentColorMode(step.mode, true);
        clock->now += int64_t(step.days) * 86400;
        const unsigned long fullBefore = doc->GetFullRefreshCount();
        if (step.action == Undo)
            ASSERT_NE(source.Undo(), nullptr);
        else if (step.action == Known)
            source.DeclareKnown(Find(step.entry));
        else
            source.DeclareUnknown(Find(step.entry));
        EXPECT_EQ(doc->GetFullRefreshCount() == fullBefore, step.shortWay);
        EXPECT_EQ(Picture(*doc), Picture(*FullyRefreshedCopy(*doc)));
    }
}

// A lesson refreshed alone after a change of its entries (a command on one
// stack) leaves the document's measure behind: the next verdict refreshes in
// full and finds the new extremes.
TEST_F(VerdictRefreshTest, ALessonRefreshedAloneMakesTheNextVerdictFull) {
    for (CEntry* e : Stack(2)->GetEntries()) e->SetRefreshDateNow();  // a4 is no longer the oldest
    lesson->Refresh(false, false);
    const unsigned long fullBefore = doc->GetFullRefreshCount();
    CSelectedStacksSource source(*doc);
    source.DeclareKnown(Find("n1"));
    EXPECT_EQ(doc->GetFullRefreshCount(), fullBefore + 1);
    EXPECT_EQ(Picture(*doc), Picture(*FullyRefreshedCopy(*doc)));
}

}  // namespace
