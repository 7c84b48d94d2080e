/*
 * Exercises CDocumentData and its lessons, stacks, skills and color modes, and also the nesting
 * count of CWindowHider. Most cases run on the ModelTest fixture, whose document starts with one
 * lesson named Verbs and whose host records the title and the modified flag. Other cases build a
 * fresh CDocumentData so that they start from the defaults. A service swapped in for a case, such
 * as the languages, goes through a scoped holder, so later cases see the previous service again.
 * The last case compares the ranges that one refresh pass caches with those each color mode
 * computes on its own.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/WindowHider.h"
#include "tests/core/model_fixture.h"

using modeltest::ModelTest;

namespace {
// Adds nothing to ModelTest; it only names the suite these document cases belong to.
struct DocumentTest : ModelTest {};

// Languages of a test installation.
class TestLanguages : public IModelLanguages {
public:
    // Returned as the current language name; the attribute languages of a new CDocumentData follow
    // it: English with the default service, Japanese with this one.
    std::string current = "Japanese";
    std::string GetCurrentLanguageName() const override { return current; }
    // Resets the spec, then fills it for the two names the test uses and returns true; any other
    // name gets an empty face, zero height and weight, and false, which the test sees as charset 0
    // and a zero-filled log font.
    bool GetLanguageFont(const std::string& name, FontSpec& f) const override {
        f = FontSpec{};
        if (name == "Japanese") {
            f.face = "MS Gothic";
            f.charset = 128;
            return true;
        }
        if (name == "Unicode") {
            f.charset = 100;
            return true;
        }
        f.face.clear();
        f.heightTenths = 0;
        f.weight = 0;
        return false;
    }
};
}  // namespace

TEST_F(DocumentTest, NewDocumentDefaults) {
    CDocumentData d;
    for (int i = 0; i < 4; ++i) {
        // Each of the four attributes starts with the order 1, 2, 3, 1 in both the test and the
        // learn order, with no auto size and English as its language.
        const int order[4] = {1, 2, 3, 1};
        EXPECT_EQ(d.GetTestOrder(i), order[i]);
        EXPECT_EQ(d.GetLearnOrder(i), order[i]);
        EXPECT_EQ(d.GetTestAutoSize(i), 0);
        EXPECT_EQ(d.GetAttributeLanguage(i), "English");
    }
    EXPECT_EQ(d.GetAttributeName(0), "Entry");
    EXPECT_EQ(d.GetAttributeName(1), "Reading");
    EXPECT_EQ(d.GetAttributeName(2), "Translation");
    EXPECT_EQ(d.GetAttributeName(3), "Comment");
    EXPECT_EQ(d.GetLocalStackSize(), 10);
    EXPECT_EQ(d.GetMatchListSize(), 10);
    EXPECT_EQ(d.GetLocalStackAutoSize(), 1);
    EXPECT_EQ(d.GetLeitnerSystem(), 0);
    EXPECT_EQ(d.GetCurrentColorModeId(), kColorModeRefreshDate);
    EXPECT_EQ(d.GetFormatBanner(), "#Memora file format v2.0");
    EXPECT_EQ(d.GetSourceKind(), source::New);
    EXPECT_TRUE(d.IsLanguagesCheckPending());
    EXPECT_TRUE(d.IsXmlCheckPending());
    EXPECT_FALSE(d.AreCharsetsCompared());
    EXPECT_EQ(d.GetCurrentStack(), nullptr);
    // The default level follows the Leitner flag: 3 for the classic system, 1 once Leitner is set.
    EXPECT_EQ(d.GetDefaultLevel(), 3);
    d.SetLeitnerSystem(1);
    EXPECT_EQ(d.GetDefaultLevel(), 1);
    // NextEntryId hands out one more than the counter, and RaiseEntryIdCounter never lowers it:
    // after id 1, raising to 0 keeps the counter at 1 so the next id is 2, and raising to 40 makes
    // the next one 41.
    EXPECT_EQ(d.NextEntryId(), 1u);
    d.RaiseEntryIdCounter(0);
    EXPECT_EQ(d.NextEntryId(), 2u);
    d.RaiseEntryIdCounter(40);
    EXPECT_EQ(d.NextEntryId(), 41u);
}

TEST_F(DocumentTest, LessonNamingAndSorting) {
    struct NameCase {
        std::vector<std::string> existing;
        std::string expected;
    } names[] = {
        {{}, "Lesson 1"},
        {{"Lesson 1", "Lesson 3"}, "Lesson 2"},
        {{"Lesson"}, "Lesson 1"},
        {{"Lesson 1", "Lesson 2"}, "Lesson 3"},
    };
    // Each case starts a fresh document; the result is "Lesson n" for the smallest n from 1 up
    // that no lesson holds, so with 1 and 3 taken it is 2, and a bare "Lesson" takes no n.
    for (const NameCase& c : names) {
        CDocumentData d;
        for (auto& n : c.existing) d.NewLesson()->SetName(n, false);
        EXPECT_EQ(d.MakeUniqueLessonName("Lesson"), c.expected);
    }

    CDocumentData d;
    std::vector<CLesson*> read;
    // Inserted out of order, with a duplicate and a lowercase name; the expected order shows a
    // byte comparison, so uppercase names come first and "a" lands last.
    for (const char* n : {"B", "A", "B", "a", "C"}) {
        CLesson* l = new CLesson();
        l->SetName(n, false);
        read.push_back(l);
        d.InsertLessonSorted(l);
    }
    std::vector<std::string> order;
    d.GetLessonNames(order);
    EXPECT_EQ(order, std::vector<std::string>({"A", "B", "B", "C", "a"}));
    EXPECT_EQ(d.GetLessons()[1], read[0]);  // equal names keep reading order
    EXPECT_EQ(d.GetLessons()[2], read[2]);
    // FindLesson matches case-sensitively and returns the first of equal names; a name that is not
    // found gives the lesson count as its position.
    EXPECT_EQ(d.FindLesson("B"), read[0]);
    EXPECT_EQ(d.FindLesson("b"), nullptr);
    EXPECT_EQ(d.FindLessonPosition("zz"), d.GetLessons().size());
    // read[1] is "A" and read[3] is "a", the two ends of the sorted list.
    EXPECT_TRUE(d.IsFirstLesson(read[1]));
    EXPECT_TRUE(d.IsLastLesson(read[3]));
    // Removing one "B" leaves the other in place; removing nullptr afterwards changes nothing.
    d.RemoveLesson(read[0]);
    d.GetLessonNames(order);
    EXPECT_EQ(order, std::vector<std::string>({"A", "B", "C", "a"}));
    d.RemoveLesson(nullptr);
    EXPECT_EQ(d.GetLessons().size(), 4u);
}

// A new lesson carries its five stacks within itself: they go with it, with
// their entries, selected or not; a stack added later is deleted as before.
TEST_F(DocumentTest, ANewLessonOwnsItsFiveStacksAndWhatIsAddedLater) {
    struct Case {
        bool extraStack, selectStacks;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // The four cases cross an extra stack with selecting every stack before the lesson goes.
    for (const Case& c : cases) {
        CDocumentData d;
        CLesson* l = d.NewLesson();
        ASSERT_EQ(l->GetStacks().size(), 5u);
        for (int level = 1; level <= 5; ++level) {
            CStack* s = l->GetStack(level);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetLevel(), level);
            EXPECT_EQ(s->GetLesson(), l);
            // The five stacks a new lesson builds are owning stacks whose buttons point back to
            // them; each gets one entry, so the removal has entries to take along.
            EXPECT_TRUE(s->IsOwningStack());
            EXPECT_EQ(s->GetButton().GetStack(), s);
            s->InsertEntry(new CEntry(nullptr, 0, 0), true);
        }
        if (c.extraStack) {
            // Built with false, unlike the five, and given level 3, so the lesson ends up with two
            // stacks at that level.
            CStack* extra = new CStack(false);
            extra->SetLevel(3);
            extra->InsertEntry(new CEntry(nullptr, 0, 0), true);
            l->AddStack(extra);
            EXPECT_EQ(l->GetStacks().size(), 6u);
        }
        if (c.selectStacks) l->SelectAllStacks();
        // The entry count takes in the extra stack too: 6 with it, 5 without.
        EXPECT_EQ(l->GetEntryCount(), c.extraStack ? 6 : 5);
        d.RemoveLesson(l);
        EXPECT_TRUE(d.GetLessons().empty());
        // An empty selection list after the removal shows that the buttons of the removed stacks
        // left it, even when all of them had been selected.
        EXPECT_TRUE(CSelectable::GetSelectionList().empty());
    }
}

// Refresh gives the entries the orders 1 to n by rank of their previous ids: for 7, 3, 9 the entry
// with 3 gets 1, the one with 7 gets 2 and the one with 9 gets 3; of the two entries sharing id 5,
// the one placed first gets 2.
TEST_F(DocumentTest, RefreshRenumbersInOrderOfPreviousIds) {
    struct Case {
        std::vector<int> ids, expected;
    } cases[] = {
        {{7, 3, 9}, {2, 1, 3}},
        {{5, 5, 1}, {2, 3, 1}},
        {{1000000, -4, 0}, {3, 1, 2}},  // far apart: the sorting fallback
        {{2, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        CDocumentData d;
        CLesson* l = d.NewLesson();
        std::vector<CEntry*> entries;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            CEntry* e = Make("e", 0, 0);
            e->SetId(c.ids[i]);
            // Entries go to stacks 1, 2 and 3 by index, so the renumbering has to span stacks.
            l->GetStack(1 + int(i) % 5)->InsertEntry(e, true);
            entries.push_back(e);
        }
        // Renumbering sets orders only; the id counter stays where it was.
        const unsigned counter = d.GetEntryIdCounter();
        d.Refresh(false, false);
        for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->GetOrder(), c.expected[i]) << i;
        EXPECT_EQ(d.GetEntryIdCounter(), counter);
    }
}

TEST_F(DocumentTest, ColorModeSwitchAndExtremes) {
    // Refresh date is the default mode, so switching to it reports no change.
    EXPECT_FALSE(doc->SetCurrentColorMode(kColorModeRefreshDate, true));
    // With no dated entry the extremes are the sentinels -9999 for the largest and 9999 for the
    // smallest; once entries 6 and 2 days old are in, the largest is 6.
    EXPECT_EQ(doc->GetColorModeExtreme(true), -9999);
    EXPECT_EQ(doc->GetColorModeExtreme(false), 9999);
    Stack(2)->InsertEntry(Make("a", 1, 0, 6), true);
    Stack(2)->InsertEntry(Make("b", 1, 0, 2), true);
    EXPECT_EQ(doc->GetColorModeExtreme(true), 6);
    EXPECT_TRUE(doc->SetCurrentColorMode(kColorModeDefinedOrder, true));
    EXPECT_EQ(doc->GetCurrentColorModeId(), kColorModeDefinedOrder);
    // An unknown mode id throws std::logic_error and leaves the current mode as it was.
    EXPECT_THROW(doc->SetCurrentColorMode(999, false), std::logic_error);
    EXPECT_EQ(doc->GetCurrentColorModeId(), kColorModeDefinedOrder);
    EXPECT_EQ(doc->GetEntryCount(), 2);
}

TEST_F(DocumentTest, TitlesLabelsAndFonts) {
    struct Case {
        std::string title, without;
    } cases[] = {{"a.b.mrm", "a"}, {"plain", "plain"}, {".x", ""}};
    // GetTitle(false) cuts the title at its first dot: "a.b.mrm" gives "a", and ".x" gives the
    // empty string.
    for (const Case& c : cases) {
        host.title = c.title;
        EXPECT_EQ(doc->GetTitle(true), c.title);
        EXPECT_EQ(doc->GetTitle(false), c.without);
    }
    {
        // Replaces the languages service until the block ends.
        ScopedInstall<IModelLanguages> languages(std::make_unique<TestLanguages>());
        CDocumentData d;
        EXPECT_EQ(d.GetFirstAttributeLanguage(), "Japanese");
        EXPECT_EQ(d.GetAttributeCharset(0), 128);
        EXPECT_EQ(d.GetAttributeFont(0).face, "MS Gothic");
        // Sets all four attribute languages; "Nowhere" is a name the test languages have no font
        // for.
        d.SetAttrLanguages("Japanese", "Unicode", "Nowhere", "Japanese");
        // The label adds a kind in parentheses: Ansi for Japanese, Unicode for Unicode.
        EXPECT_EQ(d.GetAttributeLanguageLabel(0), "Japanese (Ansi)");
        EXPECT_EQ(d.GetAttributeLanguageLabel(1), "Unicode (Unicode)");
        EXPECT_EQ(d.GetAttributeCharset(2), 0);
        EXPECT_EQ(d.GetAttributeLogFont(2)->heightTenths, 0);  // zero-filled
        EXPECT_EQ(d.GetAttributeLogFont(0)->charset, 128);
    }
    // Outside the block the default service answers again, with English.
    EXPECT_EQ(GetModelLanguages().GetCurrentLanguageName(), "English");
}

TEST_F(DocumentTest, FocusIsRepairedAfterTheLessonWentAway) {
    CLesson* second = doc->NewLesson();
    doc->SetCurrentStack(second->GetStack(4), false);
    EXPECT_EQ(doc->GetCurrentStack(), second->GetStack(4));
    EXPECT_TRUE(doc->IsCurrentStack(second->GetStack(4)));
    // Removing the lesson that holds the current stack moves the focus to stack 1 of the remaining
    // lesson and selects it; removing the last lesson leaves no current stack at all.
    doc->RemoveLesson(second);
    CStack* current = doc->GetCurrentStack();
    EXPECT_EQ(current, lesson->GetStack(1));
    EXPECT_TRUE(current->IsSelected());
    doc->RemoveLesson(lesson);
    EXPECT_EQ(doc->GetCurrentStack(), nullptr);
    EXPECT_TRUE(CSelectable::GetSelectionList().empty());  // deleted buttons left the selection
}

TEST_F(DocumentTest, MoveLessons) {
    CLesson* second = doc->NewLesson();
    // Cleared first, so the check after the move shows that the move itself marks the document
    // modified.
    host.modified = false;
    doc->MoveLessonUp(second);
    EXPECT_EQ(doc->GetLessons().front(), second);
    EXPECT_TRUE(host.modified);
    EXPECT_TRUE(second->IsFirstLesson());
    doc->MoveLessonUp(second);  // already first
    EXPECT_EQ(doc->GetLessons().front(), second);
    // With two lessons, MoveDown from the front puts the lesson last.
    second->MoveDown();
    EXPECT_TRUE(second->IsLastLesson());
}

// ---------------------------------------------------------------------------
// Skills

TEST(Skill, DisplayTexts) {
    struct Case {
        std::string name;
        int a[4];
        std::string expected;
    } cases[] = {
        {"", {1, 2, 3, 1}, "Entry,Comment | Reading | Translation"},
        {"", {0, 1, 2, 0}, "Reading | Translation"},
        {"", {0, 2, 1, 0}, "Translation | Reading"},
        {"", {0, 2, 0, 3}, " | Reading | Comment"},
        {"", {0, 0, 0, 0}, ""},
        {"", {2, 2, 4, 4}, " | Entry,Reading | Translation,Comment"},
        {"Named", {1, 2, 3, 1}, "Named"},
    };
    const char* labels[] = {"Entry", "Reading", "Translation", "Comment"};
    // Attributes are grouped by their number: each group joins its labels with commas, and the
    // groups are joined by " | " in rising order, while a zero leaves the attribute out. Group 1
    // is written even when empty, so {0,2,0,3} starts with " | ", whereas the empty group 3 of
    // {2,2,4,4} leaves no trace. A named skill shows only its name.
    for (const Case& c : cases) {
        CSkill s(c.name, c.a[0], c.a[1], c.a[2], c.a[3], false);
        for (int i = 0; i < 4; ++i) s.SetLabel(i, labels[i]);
        EXPECT_EQ(s.GetDisplayText(), c.expected);
    }
    // Without labels set, the attribute shows as "Attr1".
    CSkill plain("", 1, 0, 0, 0, false);
    EXPECT_EQ(plain.GetDisplayText(), "Attr1");
}

TEST_F(DocumentTest, DefaultSkillsByFirstLanguage) {
    struct Case {
        std::string language;
        std::vector<std::string> extra;
    } cases[] = {
        {"Japanese",
         {"Kanji meaning skill", "Kanji reading skill", "Kanji writing skill", "Japanese speaking skill",
          "Japanese comprehension"}},
        {"Chinese simplified",
         {"Hanzi meaning skill", "Hanzi reading skill", "Hanzi writing skill", "Chinese speaking skill",
          "Chinese comprehension"}},
        {"Chinese traditional",
         {"Hanzi meaning skill", "Hanzi reading skill", "Hanzi writing skill", "Chinese speaking skill",
          "Chinese comprehension"}},
        {"japanese", {}},
        {"English", {}},
    };
    // The three standard skills always come first; Japanese and both Chinese languages add five
    // more, and the language match is case-sensitive, so "japanese" adds none.
    for (const Case& c : cases) {
        CDocumentData d;
        d.SetAttributeLanguage(0, c.language);
        d.CreateDefaultSkills();
        std::vector<std::string> names;
        for (CSkill* s : d.GetSkills()) names.push_back(s->GetName());
        std::vector<std::string> expected = {"Standard Test", "Uncommented Test", "Familiarize with Entry"};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(names, expected) << c.language;
    }
    CDocumentData d;
    d.CreateDefaultSkills();
    const SkillList& s = d.GetSkills();
    const int standard[4] = {1, 2, 3, 1};
    // Only the standard test matches the order 1, 2, 3, 1; only the third skill sorts, and it
    // gives the fourth attribute order 2.
    EXPECT_TRUE(s[0]->MatchesOrder(standard));
    EXPECT_FALSE(s[1]->MatchesOrder(standard));
    EXPECT_FALSE(s[0]->GetSort());
    EXPECT_TRUE(s[2]->GetSort());
    EXPECT_EQ(s[2]->GetOrder(3), 2);
    EXPECT_EQ(s[0]->GetLabel(2), "Translation");
    // A second call adds nothing but renames the labels.
    d.SetAttrNames("Wort", "Lesung", "Bedeutung", "Notiz");
    d.CreateDefaultSkills();
    EXPECT_EQ(d.GetSkills().size(), 3u);
    EXPECT_EQ(d.GetSkills()[1]->GetLabel(0), "Wort");

    SkillList copy;
    // The copies are freed right after SetSkills, so the document is expected to hold skills of
    // its own; ClearSkills then empties its list.
    CopySkills(d.GetSkills(), copy);
    d.SetSkills(copy);
    for (CSkill* k : copy) delete k;
    EXPECT_EQ(d.GetSkills().size(), 3u);
    d.ClearSkills();
    EXPECT_TRUE(d.GetSkills().empty());
}

TEST_F(DocumentTest, SkillTextForm) {
    // A skill key is a quoted name, with &sq; standing for an apostrophe, then four order numbers
    // and a sort flag. A line starting with ';' is skipped, and several keys may share one line.
    std::istringstream in("'it&sq;s' 1 0 2 0 1\n; comment\n 'Next' 2 1 1 0 0 'Bad' 1 2 x 0 1");
    doc->ReadSkillKey(in);
    doc->ReadSkillKey(in);
    doc->ReadSkillKey(in);
    const SkillList& s = doc->GetSkills();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]->GetName(), "it's");
    // In "'it&sq;s' 1 0 2 0 1" the third number gives attribute 2 order 2, and the final 1 turns
    // sorting on.
    EXPECT_EQ(s[0]->GetOrder(2), 2);
    EXPECT_TRUE(s[0]->GetSort());
    EXPECT_EQ(s[1]->GetName(), "Next");
    EXPECT_FALSE(s[1]->GetSort());
    EXPECT_EQ(s[2]->GetOrder(1), 2);  // read up to the bad number, appended all the same
    // The stream stays failed after the bad number, so the caller can see it.
    EXPECT_TRUE(in.fail());

    std::istringstream bad("noquote 1 2 3 4 0");
    // A name without quotes throws std::logic_error before anything is appended.
    EXPECT_THROW(doc->ReadSkillKey(bad), std::logic_error);
    EXPECT_EQ(doc->GetSkills().size(), 3u);

    std::istringstream two("'Sorted' 1 2 3 4 2");
    // The stream constructor takes only 0 or 1 as the sort flag; 2 fails the stream.
    CSkill k(two);
    EXPECT_TRUE(two.fail());  // a sort flag other than 0 or 1
}

// ---------------------------------------------------------------------------
// Window hider

namespace {
// Keeps the visibility each Show call sets and counts the calls by direction; hasWindow false
// stands for a target without a window.
struct FakeWindow : IHideable {
    bool hasWindow = true, visible = true;
    int shows = 0, hides = 0;
    bool HasWindow() const override { return hasWindow; }
    bool IsVisible() const override { return visible; }
    void Show(bool s) override {
        visible = s;
        (s ? shows : hides)++;
    }
};
}  // namespace

TEST(WindowHider, NestedHidersCount) {
    FakeWindow w;
    {
        // The first hider on a visible window hides it once and the nested one hides nothing more.
        // GetHideCount reports the live hiders less one: 1 with two alive, -1 once none is left.
        CWindowHider outer(&w);
        EXPECT_FALSE(w.visible);
        {
            CWindowHider inner(&w);
            EXPECT_EQ(CWindowHider::GetHideCount(&w), 1);
        }
        EXPECT_FALSE(w.visible);
        EXPECT_EQ(w.hides, 1);
    }
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(CWindowHider::GetHideCount(&w), -1);

    // A window hidden before any hider came is shown when the last hider goes.
    FakeWindow hidden;
    hidden.visible = false;
    { CWindowHider h(&hidden); }
    EXPECT_TRUE(hidden.visible);  // shown when the last hider goes

    // Without a window the hider still counts, 0 for one hider, but it never calls Show.
    FakeWindow none;
    none.hasWindow = false;
    {
        CWindowHider h(&none);
        EXPECT_EQ(CWindowHider::GetHideCount(&none), 0);
    }
    EXPECT_EQ(none.shows + none.hides, 0);
}

// The refresh measures all six modes in one pass; the ranges equal those the
// modes compute by walking the document themselves.
TEST_F(DocumentTest, RefreshRangesEqualTheStraightforwardComputation) {
    // A fixed seed, so the 300 entries are the same on every run.
    LcgRandom rnd(3);
    for (int i = 0; i < 300; ++i) {
        // About one entry in three gets -1 and so is never refreshed; the rest are 0 to 89 days
        // old, with 0 to 5 known and 0 to 3 unknown answers.
        CEntry* e = Make("e", rnd.Next() % 6, rnd.Next() % 4, rnd.Next() % 3 ? rnd.Next() % 90 : -1);
        Stack(1 + rnd.Next() % 5)->InsertEntry(e, true);
    }
    // Each mode in turn is made current before the refresh, so the one-pass measuring is checked
    // whichever mode is current.
    for (int id = kColorModeRefreshDate; id <= kColorModeDefinedOrder; ++id) {
        doc->SetCurrentColorMode(id, false);
        doc->Refresh(false, true);
        std::vector<std::pair<int, int>> cached;
        for (int m = kColorModeRefreshDate; m <= kColorModeDefinedOrder; ++m) {
            const CColorMode* mode = doc->GetColorModeSet().GetModeConst(m);
            cached.emplace_back(mode->GetRangeStart(), mode->GetRangeEnd());
        }
        // ApplyToDocument recomputes every mode's range by walking the document, and the current
        // mode must be the same afterwards.
        doc->GetColorModeSet().ApplyToDocument(*doc);
        for (int m = kColorModeRefreshDate; m <= kColorModeDefinedOrder; ++m) {
            const CColorMode* mode = doc->GetColorModeSet().GetModeConst(m);
            EXPECT_EQ(cached[size_t(m - kColorModeRefreshDate)], std::make_pair(mode->GetRangeStart(), mode->GetRangeEnd()))
                << "mode " << m << " current " << id;
        }
        EXPECT_EQ(doc->GetCurrentColorModeId(), id);
    }
}
