/*
 * Tests the File Options sheet: its General, Test, Learn, Match and ColorMode pages, the skills
 * the Test and Learn pages share, and the commands that show the sheet for one document or
 * propagate it to several. LoadFromDocument copies a document's options into the pages, the page
 * setters and Exchange methods check and hold the edits, and StoreToDocument writes them back.
 * Character-set conversion questions come up during that store. The Options helper turns every
 * edited option into one string, so a round trip can be checked with a single comparison.
 */
#include <gtest/gtest.h>

#include <optional>

#include "commands/FileOptions.h"
#include "commands/DocumentCommands.h"
#include "commands/FileOptionsCommands.h"
#include "persist/PostOpenChecks.h"
#include "persist_support.h"
#include "tests/support/FileOptionsSheets.h"

using namespace persist_test;

namespace {

// A document with one lesson whose level-3 stack holds three entries.
struct OptionsDoc : Doc {
    // English attributes, the default skills and one lesson with entries "a", "b", "c" in stack 3.
    // Refresh runs after the inserts so the color modes are computed over them.
    OptionsDoc() {
        data->SetAttrNames("Entry", "Reading", "Translation", "Comment");
        data->SetAttrLanguages("English", "English", "English", "English");
        data->CreateDefaultSkills();
        CLesson* l = data->NewLesson();
        l->SetName("L", false);
        for (const char* t : {"a", "b", "c"}) {
            auto* e = new CEntry(nullptr, 0, 0);
            e->SetAttr(0, t);
            e->SetId(int(data->NextEntryId()));
            l->GetStack(3)->InsertEntry(e, true);
        }
        data->Refresh(false, true);
    }
};

// One "name:dddd;" item per skill, the four appearance orders as digits plus "s" when sorted; for
// example a sorted skill Drill with orders 1,2,3,1 gives "Drill:1231s;".
std::string SkillsText(const SkillList& skills) {
    std::string s;
    for (const CSkill* k : skills)
        s += k->GetName() + ":" + std::to_string(k->GetOrder(0)) + std::to_string(k->GetOrder(1)) +
             std::to_string(k->GetOrder(2)) + std::to_string(k->GetOrder(3)) + (k->GetSort() ? "s" : "") + ";";
    return s;
}

// Every option the sheet edits, as one text.
std::string Options(CDocumentData& d) {
    // Per attribute: name, language, then test order, test auto size, learn order and learn auto
    // size as digits; then stack and list sizes, Leitner and sorted flags, current mode, its
    // random order and the skills.
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += d.GetAttributeName(i) + "/" + d.GetAttributeLanguage(i) + "/" + std::to_string(d.GetTestOrder(i)) +
             std::to_string(d.GetTestAutoSize(i)) + std::to_string(d.GetLearnOrder(i)) +
             std::to_string(d.GetLearnAutoSize(i)) + " ";
    s += std::to_string(d.GetLocalStackSize()) + "/" + std::to_string(d.GetLocalStackAutoSize()) + "/" +
         std::to_string(d.GetMatchListSize()) + "/" + std::to_string(d.GetLeitnerSystem()) +
         std::to_string(d.GetDisplayTestAttrSorted()) + std::to_string(d.GetDisplayLearnAttrSorted()) + " mode " +
         std::to_string(d.GetCurrentColorModeId()) + " random " +
         std::to_string(d.GetCurrentColorModeConst().GetRandomOrder()) + " " + SkillsText(d.GetSkills());
    return s;
}

}  // namespace

TEST(FileOptionsSheet, StoreWritesEveryPageAndUntouchedPagesGiveBackTheirValues) {
    Env env;
    OptionsDoc doc;
    CDocumentData& d = *doc;
    // Values other than the defaults, so a page that writes defaults instead of what it loaded
    // breaks the round trip.
    d.SetTestAutoSize(2, 3);
    d.SetLearnOrder(3, 0);
    d.SetLocalStackAutoSize(0);
    const std::string before = Options(d);
    // Mode 1 (only the General page) and mode 0 without any change both write
    // back exactly what they were given.
    for (int mode : {1, 0}) {
        // Mode 1 shows a reduced General page and no Match page; mode 0 has them all.
        COptionsPropSheet sheet;
        sheet.LoadFromDocument(d, mode);
        EXPECT_EQ(sheet.HasPage(optionspage::kMatch), mode == 0);
        EXPECT_EQ(sheet.General().IsReduced(), mode == 1);
        sheet.StoreToDocument(d);
        EXPECT_EQ(Options(d), before) << "mode " << mode;
    }
    // A round trip without changes asks nothing.
    EXPECT_TRUE(env.ui->boxes.empty()) << testing::PrintToString(env.Captions());

    // One edit on every page, then a single store.
    COptionsPropSheet sheet;
    sheet.LoadFromDocument(d, 0);
    sheet.General().names[1] = "Kana";
    sheet.General().SetLeitner(true);
    sheet.Test().SetTextSize(0, 4);
    sheet.Test().SetAppearanceOrder(3, 0);
    sheet.Test().SetPlaceFlag(true);
    sheet.Learn().SetLocalStackSize(25);
    sheet.Learn().SetLocalStackTextSize(1);
    sheet.Learn().SetAppearanceOrder(0, 2);
    sheet.Match().SetMatchListSize(7);
    sheet.ColorMode().SelectMode("SuccessRatio");
    // Pushed with new into the sheet's list; the checks at the end show the document receives
    // copies, not this pointer.
    sheet.GetSkills().push_back(new CSkill("Mine", 1, 1, 1, 1, true));
    // Nothing reaches the document before the store.
    EXPECT_EQ(Options(d), before);
    sheet.StoreToDocument(d);
    EXPECT_EQ(d.GetAttributeName(1), "Kana");
    EXPECT_EQ(d.GetLeitnerSystem(), 1);
    EXPECT_EQ(d.GetTestAutoSize(0), 4);
    EXPECT_EQ(d.GetTestOrder(3), 0);
    // The Test page's place flag is stored as DisplayTestAttrSorted.
    EXPECT_EQ(d.GetDisplayTestAttrSorted(), 1);
    EXPECT_EQ(d.GetLocalStackSize(), 25);
    // Local stack text size 1 ("fit to listbox size") is stored as LocalStackAutoSize 1.
    EXPECT_EQ(d.GetLocalStackAutoSize(), 1);
    EXPECT_EQ(d.GetLearnOrder(0), 2);
    EXPECT_EQ(d.GetMatchListSize(), 7);
    EXPECT_EQ(d.GetCurrentColorModeId(), kColorModeSuccessRatio);
    ASSERT_FALSE(d.GetSkills().empty());
    EXPECT_EQ(d.GetSkills().back()->GetName(), "Mine");
    // The document holds copies: the sheet's skills go with the sheet.
    EXPECT_NE(d.GetSkills().back(), sheet.GetSkills().back());
}

// Loading reads "sorted" from the current mode's random order (0 = sorted). Storing sets random
// order in all six modes: 0 for sorted, 1 otherwise, and a repeated choice gives the same result.
TEST(FileOptionsSheet, SortedChoiceReordersOnlyWhenChanged) {
    Env env;
    OptionsDoc doc;
    CDocumentData& d = *doc;
    // The random order of modes 101 to 106 as six digits.
    auto randomBytes = [&] {
        std::string s;
        for (int id = 101; id <= 106; ++id) s += std::to_string(d.GetColorModeSet().GetMode(id)->GetRandomOrder());
        return s;
    };
    struct Step {
        bool sorted;
        const char* expected;
    } steps[] = {{true, "000000"}, {false, "111111"}, {false, "111111"}, {true, "000000"}};
    // A new sheet each step, so each load sees what the step before stored.
    for (const Step& s : steps) {
        COptionsPropSheet sheet;
        sheet.LoadFromDocument(d, 0);
        EXPECT_EQ(sheet.General().IsSortedStacks(), d.GetCurrentColorModeConst().GetRandomOrder() == 0);
        sheet.General().SetSortedStacks(s.sorted);
        sheet.StoreToDocument(d);
        EXPECT_EQ(randomBytes(), s.expected);
    }
}

TEST(FileOptionsSheet, NewLanguageOffersTheConversionOfItsTexts) {
    // Attribute 1 holds Western text; giving it Japanese must not relabel the
    // bytes silently: the conversion is offered, and No keeps the stored
    // character set so the texts still read as they were written.
    for (int answer : {ui::IdNo, ui::IdYes}) {
        // Queued answers: the first goes to the conversion question and is the loop's answer; the
        // second, Yes, goes to the follow-up question that only Yes brings.
        Env env;
        OptionsDoc doc;
        CDocumentData& d = *doc;
        CEntry* e = d.GetLessons()[0]->GetStack(3)->GetEntries()[0];
        // Byte 0xE9, a Western e-acute, written straight into attribute 1's text.
        e->SetAttr(0, "caf\xE9");
        env.ui->answers = {answer, ui::IdYes};
        COptionsPropSheet sheet;
        sheet.LoadFromDocument(d, 0);
        // Only attribute 1 changes language, to Japanese.
        const std::string labels[4] = {"Japanese (Ansi)", "English (Ansi)", "English (Ansi)", "English (Ansi)"};
        sheet.General().SetAttributeLanguageLabels(labels);
        sheet.StoreToDocument(d);
        EXPECT_EQ(d.GetAttributeLanguage(0), "Japanese");
        // Yes brings the second question about the e-acute Shift-JIS cannot
        // hold; its Yes converts (its default is No).
        ASSERT_EQ(env.ui->boxes.size(), answer == ui::IdYes ? 2u : 1u);
        EXPECT_EQ(env.ui->boxes[0].caption, "Confirm conversion");
        if (answer == ui::IdYes) {
            // The question quotes the character in UTF-8.
            EXPECT_NE(env.ui->boxes[1].text.find("\"\xC3\xA9\""), std::string::npos) << env.ui->boxes[1].text;
        }
        // No leaves character set 0 and the bytes as they were; Yes sets 128 and the e-acute,
        // which cannot be converted, becomes '?'.
        if (answer == ui::IdNo) {
            EXPECT_EQ(d.GetAttributeCharset(0), 0);
            EXPECT_EQ(e->GetAttr(0), "caf\xE9");
        } else {
            EXPECT_EQ(d.GetAttributeCharset(0), 128);
            EXPECT_EQ(e->GetAttr(0), "caf?");
        }
    }
}

// For each set of labels: which labels are highlighted, whether only encoding differs, the
// warning, the flag bitmap id, and what OnKillActive and OnCancel ask. Each case has its own
// expected flag id.
TEST(FileOptionsSheet, GeneralPageLanguageChecks) {
    Env env;
    struct Case {
        const char* name;
        const char* labels[4];
        bool highlighted[4];
        bool onlyEncoding;
        const char* warning;  // null: no warning shown
        const char* question;  // caption asked when leaving (null: none)
        int flag;
    } cases[] = {
        {"all defined", {"English (Ansi)", "English (Ansi)", "Japanese (Ansi)", "English (Ansi)"},
         {false, false, false, false}, false, nullptr, nullptr, 0},
        {"unicode label of an Ansi language", {"Japanese (Unicode)", "English (Ansi)", "English (Ansi)", "English (Ansi)"},
         {true, false, false, false}, true, COptGeneralPage::kScriptWarning, "Encoding mismatch", 6016},
        {"undefined language", {"Korean (Ansi)", "Klingon (Ansi)", "English (Unicode)", "English (Ansi)"},
         {false, true, true, false}, false, COptGeneralPage::kUndefinedWarning, "Language mismatch", 6017},
        {"chinese flag", {"Chinese traditional (Ansi)", "English (Ansi)", "English (Ansi)", "English (Ansi)"},
         {false, false, false, false}, false, nullptr, nullptr, 6015},
    };
    for (const Case& c : cases) {
        COptGeneralPage page;
        std::string labels[4];
        for (int i = 0; i < 4; ++i) labels[i] = c.labels[i];
        // Runs the language checks as the labels are applied.
        page.SetAttributeLanguageLabels(labels);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(page.IsLabelHighlighted(i), c.highlighted[i]) << c.name << i;
        EXPECT_EQ(page.HasOnlyEncodingMismatch(), c.onlyEncoding) << c.name;
        EXPECT_EQ(page.IsWarningShown(), c.warning != nullptr) << c.name;
        if (c.warning) {
            EXPECT_EQ(page.InitialWarningText(), c.warning) << c.name;
        }
        EXPECT_EQ(page.FlagBitmapId(), c.flag) << c.name;
        // Leaving: Yes keeps the user on the page, No lets him go.
        env.ui->boxes.clear();
        // The first question gets Yes and the user stays on the page (false); the second gets No
        // and the page may be left (true).
        env.ui->answers = {ui::IdYes, ui::IdNo};
        EXPECT_EQ(page.OnKillActive(), c.question == nullptr) << c.name;
        if (c.question) {
            EXPECT_TRUE(page.OnKillActive()) << c.name;
            ASSERT_EQ(env.ui->boxes.size(), 2u) << c.name;
            EXPECT_EQ(env.ui->boxes[0].caption, c.question) << c.name;
        } else {
            EXPECT_TRUE(env.ui->boxes.empty()) << c.name;
        }
        // Cancel shows one notice for a remaining mismatch.
        env.ui->boxes.clear();
        env.ui->answers.clear();
        // No answers are queued: Cancel shows a notice and asks nothing.
        page.OnCancel();
        EXPECT_EQ(env.ui->boxes.size(), c.question ? 1u : 0u) << c.name;
        if (c.question) {
            EXPECT_EQ(env.ui->boxes[0].caption, c.question) << c.name;
        }
    }
    // Index 4 is past the four attributes and gives an empty language.
    EXPECT_EQ(COptGeneralPage().GetAttributeLanguage(4), "");
}

// PickLanguage passes the label's language without its encoding suffix to chooseLanguage, then
// labels the chosen language with the encoding the page takes for it. A false return leaves the
// label as it was.
TEST(FileOptionsSheet, PickingALanguageTakesItsInstalledEncoding) {
    Env env;
    COptGeneralPage page;
    const std::string labels[4] = {"Klingon (Ansi)", "English (Unicode)", "English (Ansi)", "English (Ansi)"};
    page.SetAttributeLanguageLabels(labels);
    std::string preselected;
    page.chooseLanguage = [&](std::string& name) {
        preselected = name;
        name = "Japanese";
        return true;
    };
    ASSERT_TRUE(page.PickLanguage(0));
    EXPECT_EQ(preselected, "Klingon");
    EXPECT_EQ(page.GetLanguageLabel(0), "Japanese (Ansi)");
    EXPECT_FALSE(page.IsLabelHighlighted(0));
    // The same flag id as for a Japanese first label in the checks test.
    EXPECT_EQ(page.FlagBitmapId(), 6016);
    page.chooseLanguage = [](std::string& name) {
        name = "English";
        return true;
    };
    ASSERT_TRUE(page.PickLanguage(1));
    EXPECT_EQ(page.GetLanguageLabel(1), "English (Ansi)");
    // With Klingon replaced and the Unicode label of English relabelled Ansi, no mismatch is left
    // and the warning goes.
    EXPECT_FALSE(page.IsWarningShown());
    page.chooseLanguage = [](std::string& name) {
        name = "Korean";
        return false;
    };
    EXPECT_FALSE(page.PickLanguage(2));
    EXPECT_EQ(page.GetLanguageLabel(2), "English (Ansi)");
}

TEST(FileOptionsSheet, AppearanceAndTextSizeTexts) {
    COptTestdlgPage page;
    // Positions 1 to 4 show as digits. 0, 5 and -1 show "--", and "--" reads back as 0.
    const int positions[] = {0, 1, 4, 5, -1};
    const char* texts[] = {"--", "1", "4", "--", "--"};
    const int back[] = {0, 1, 4, 0, 0};
    for (int k = 0; k < 5; ++k) {
        page.SetAppearanceOrder(0, positions[k]);
        EXPECT_EQ(page.appearance[0], texts[k]);
        EXPECT_EQ(page.GetAppearanceOrder(0), back[k]);
    }
    for (int mode = 0; mode < 5; ++mode) {
        page.SetTextSize(1, mode);
        EXPECT_EQ(page.textSize[1], TextSizeChoices()[size_t(mode)]);
        EXPECT_EQ(page.GetTextSize(1), mode);
    }
    // Reads back as 0, like any text that is not one of the choices.
    page.SetTextSize(1, 9);  // a stored mode outside the choices
    EXPECT_EQ(page.GetTextSize(1), 0);
    // Differs from the first choice only in wording, so it does not match and reads as 0.
    page.textSize[1] = "Show 1 line in control";  // exact bytes only
    EXPECT_EQ(page.GetTextSize(1), 0);

    // The two local-stack texts map to 0 and 1 by exact text.
    COptLearndlgPage learn;
    learn.SetLocalStackTextSize(1);
    EXPECT_EQ(learn.localStackTextSize, "fit to listbox size");
    learn.SetLocalStackTextSize(0);
    EXPECT_EQ(learn.localStackTextSize, "defined attribute size");
    EXPECT_EQ(learn.GetLocalStackTextSize(), 0);
    learn.localStackTextSize = "fit to listbox size";
    EXPECT_EQ(learn.GetLocalStackTextSize(), 1);

    struct Order {
        int o[4];
        bool ascending;
    } orders[] = {{{1, 2, 3, 4}, true}, {{2, 1, 3, 4}, false}, {{2, 0, 1, 3}, true},
                  {{1, 2, 3, 1}, false}, {{0, 0, 0, 0}, true}, {{1, 1, 1, 1}, true}};
    // The expected ascending flag for each of the six orders, as listed.
    for (const Order& c : orders) {
        for (int i = 0; i < 4; ++i) page.SetAppearanceOrder(i, c.o[i]);
        EXPECT_EQ(page.IsAttributeOrderAscending(), c.ascending) << c.o[0] << c.o[1] << c.o[2] << c.o[3];
    }
}

// Match list size and local stack size follow the same rules. Blanks around the number are
// allowed, values must be 1 to 100, and text that is not an integer or is too large for one gets
// the plain integer message. A rejected value leaves 5, and each of the two pages shows its own
// box, so two boxes appear.
TEST(FileOptionsSheet, SizeEditsAcceptOneToHundred) {
    Env env;
    struct Case {
        const char* text;
        bool ok;
        int value;
        const char* message;
    } cases[] = {
        {"10", true, 10, nullptr},
        {"1", true, 1, nullptr},
        {"100", true, 100, nullptr},
        {" 42 ", true, 42, nullptr},
        {"0", false, 5, "Please enter an integer between 1 and 100."},
        {"101", false, 5, "Please enter an integer between 1 and 100."},
        {"-3", false, 5, "Please enter an integer between 1 and 100."},
        {"", false, 5, "Please enter an integer."},
        {"1x", false, 5, "Please enter an integer."},
        {"99999999999", false, 5, "Please enter an integer."},
    };
    for (const Case& c : cases) {
        env.ui->boxes.clear();
        COptMatchdlgPage match;
        match.SetMatchListSize(5);
        COptLearndlgPage learn;
        learn.SetLocalStackSize(5);
        EXPECT_EQ(match.ExchangeMatchListSize(c.text), c.ok) << c.text;
        EXPECT_EQ(learn.ExchangeLocalStackSize(c.text), c.ok) << c.text;
        EXPECT_EQ(match.GetMatchListSize(), c.value) << c.text;
        EXPECT_EQ(learn.GetLocalStackSize(), c.value) << c.text;
        ASSERT_EQ(env.ui->boxes.size(), c.message ? 2u : 0u) << c.text;
        if (c.message) {
            EXPECT_EQ(env.ui->boxes[0].text, c.message) << c.text;
        }
    }
}

TEST(FileOptionsSheet, SkillsOfTheTestAndLearnPages) {
    Env env;
    OptionsDoc doc;
    CDocumentData& d = *doc;
    COptionsPropSheet sheet;
    sheet.LoadFromDocument(d, 0);
    const std::string documentSkills = SkillsText(d.GetSkills());
    // The Test page of the loaded sheet; both pages work on the sheet's skill list, not the
    // document's.
    COptTestdlgPage& test = sheet.Test();
    // The default order 1, 2, 3, 1 is "Standard Test" (not sorted).
    test.SetPlaceFlag(true);
    test.OnInit();
    ASSERT_GE(test.skillSelection, 0);
    EXPECT_EQ(test.skillText, "Standard Test");
    EXPECT_FALSE(test.GetPlaceFlag());
    EXPECT_TRUE(test.placeEnabled);
    EXPECT_EQ(test.attributeNames[2], "Translation");

    // An order no skill has; naming it creates a skill at the end.
    test.SetAppearanceOrder(3, 4);
    test.OnAppearanceChanged();
    EXPECT_EQ(test.skillText, "<Unnamed Skill>");
    EXPECT_FALSE(test.placeEnabled);
    test.StoreSkill();  // "<Unnamed Skill>" names nothing
    EXPECT_EQ(sheet.GetSkills().size(), d.GetSkills().size());
    // A real name appends a new skill with the current order.
    test.skillText = "All four";
    test.StoreSkill();
    ASSERT_EQ(sheet.GetSkills().size(), d.GetSkills().size() + 1);
    EXPECT_EQ(sheet.GetSkills().back()->GetName(), "All four");
    // Naming an order that has a skill renames that skill.
    test.FillSkillList();
    EXPECT_EQ(test.skillText, "All four");
    test.skillText = "Every attribute";
    test.StoreSkill();
    EXPECT_EQ(sheet.GetSkills().size(), d.GetSkills().size() + 1);
    EXPECT_EQ(sheet.GetSkills().back()->GetName(), "Every attribute");

    // The Learn page sees the skill the next time it is activated.
    COptLearndlgPage& learn = sheet.Learn();
    for (int i = 0; i < 4; ++i) learn.SetAppearanceOrder(i, i + 1);
    // Activation matches the Learn page's own order 1,2,3,4 against the shared list and finds the
    // skill the Test page renamed.
    learn.OnSetActive();
    EXPECT_EQ(learn.skillText, "Every attribute");
    ASSERT_GE(learn.skillSelection, 0);

    // "delete" with an order no skill has does nothing; with one, it goes.
    const size_t count = sheet.GetSkills().size();
    // All four at 4 match no skill, so delete leaves the count as it is.
    for (int i = 0; i < 4; ++i) learn.SetAppearanceOrder(i, 4);
    learn.OnAppearanceChanged();
    learn.DeleteSkill();
    EXPECT_EQ(sheet.GetSkills().size(), count);
    for (int i = 0; i < 4; ++i) learn.SetAppearanceOrder(i, i + 1);
    // The order is set back to 1,2,3,4 without OnAppearanceChanged, and delete still removes the
    // matching skill.
    learn.DeleteSkill();
    EXPECT_EQ(sheet.GetSkills().size(), count - 1);
    EXPECT_EQ(learn.skillText, "<Unnamed Skill>");

    // The document's skills change only with the store.
    EXPECT_EQ(SkillsText(d.GetSkills()), documentSkills);
}

// "Drill" (1,2,3,1, sorted) and "Drill 2" (1,2,3,4) start with the same text. The loaded order
// 1,2,3,1 must select "Drill" (index 0) and keep its order and sorted flag.
TEST(FileOptionsSheet, LoadedOrderKeepsItsOwnSkillWhenAnotherNameStartsAlike) {
    Env env;
    OptionsDoc doc;
    CDocumentData& d = *doc;
    d.ClearSkills();
    AddSkill(d.GetSkills(), 1, 2, 3, 1, "Drill", true);
    AddSkill(d.GetSkills(), 1, 2, 3, 4, "Drill 2", false);
    COptionsPropSheet sheet;
    sheet.LoadFromDocument(d, 0);
    sheet.Test().OnInit();
    EXPECT_EQ(sheet.Test().skillSelection, 0);
    EXPECT_EQ(sheet.Test().GetAppearanceOrder(3), 1);
    EXPECT_TRUE(sheet.Test().GetPlaceFlag());
}

namespace {
// Records each sheet call in order; DoModal returns the configured result.
struct FakeSheet : doccmd::IFileOptionsSheet {
    std::vector<std::string>* log;
    bool ok;
    FakeSheet(std::vector<std::string>* l, bool o) : log(l), ok(o) {}
    void LoadFromDocument(CDocumentData&, int mode) override { log->push_back("load " + std::to_string(mode)); }
    void SetCaption(const std::string& c) override { log->push_back("caption " + c); }
    void SetStartPage(int page) override { log->push_back("page " + std::to_string(page)); }
    bool DoModal() override { return ok; }
    void StoreToDocument(CDocumentData& d) override { log->push_back("store " + d.GetAttributeName(0)); }
};
}  // namespace

// Checks the call order and caption of the host command for each start page, and that only an OK
// marks the document modified. Propagate loads once and stores to every document in list order.
TEST(FileOptionsSheet, HostAndPropagateFollowTheirCallers) {
    Env env;
    std::vector<std::string> log;
    bool ok = true;
    auto sheets = std::make_optional<ScopedFileOptionsSheets>([&] { return std::make_unique<FakeSheet>(&log, ok); });
    OptionsDoc a, b;
    a->SetAttrNames("A", "", "", "");
    b->SetAttrNames("B", "", "", "");
    doccmd::CFileOptionsHost host;
    struct Case {
        int page;
        const char* caption;
    } cases[] = {{optionspage::kLearn, "File options"},
                 {optionspage::kTest, "File options"},
                 {optionspage::kMatch, "File options"},
                 {optionspage::kColorMode, "Options of file 'words.mrm'"},
                 {optionspage::kGeneral, "Options of file 'words.mrm'"}};
    for (const Case& c : cases) {
        log.clear();
        a.host.modified = false;
        // Cancelled: no store is expected, and the document is not marked modified.
        ok = false;
        EXPECT_FALSE(host.OpenFileOptions(*a, c.page));
        EXPECT_FALSE(a.host.modified);
        ok = true;
        log.clear();
        EXPECT_TRUE(host.OpenFileOptions(*a, c.page));
        EXPECT_EQ(log, (std::vector<std::string>{"load 0", std::string("caption ") + c.caption,
                                                 "page " + std::to_string(c.page), "store A"}));
        EXPECT_TRUE(a.host.modified);
    }

    // Of the two counts checked, 1 does not allow propagation and 2 does.
    EXPECT_FALSE(doccmd::CanPropagateFileOptions(1));
    EXPECT_TRUE(doccmd::CanPropagateFileOptions(2));
    a.host.modified = b.host.modified = false;
    ok = false;
    EXPECT_FALSE(doccmd::PropagateFileOptions(*a, {a.data.get(), b.data.get()}));
    EXPECT_FALSE(a.host.modified || b.host.modified);
    ok = true;
    log.clear();
    // Called on b, yet the stores follow the list order: A, then B.
    EXPECT_TRUE(doccmd::PropagateFileOptions(*b, {a.data.get(), b.data.get()}));
    EXPECT_EQ(log, (std::vector<std::string>{"load 0", "caption Set options for all open files", "page 0", "store A",
                                             "store B"}));
    EXPECT_TRUE(a.host.modified && b.host.modified);
    // With the factory gone, no sheet can be made and the command returns false.
    sheets.reset();
    EXPECT_FALSE(host.OpenFileOptions(*a, optionspage::kTest));
}

// b starts with other values and no skills; after the same sheet stores into both, every option in
// Options matches a's.
TEST(FileOptionsSheet, PropagateAppliesTheEditedOptionsToEveryDocument) {
    Env env;
    OptionsDoc a, b;
    b->SetMatchListSize(40);
    b->ClearSkills();
    COptionsPropSheet sheet;
    sheet.LoadFromDocument(*a, 0);
    sheet.Match().SetMatchListSize(3);
    sheet.General().SetLeitner(true);
    for (CDocumentData* d : {a.data.get(), b.data.get()}) sheet.StoreToDocument(*d);
    EXPECT_EQ(Options(*a), Options(*b));
    EXPECT_EQ(b->GetMatchListSize(), 3);
    EXPECT_EQ(b->GetLeitnerSystem(), 1);
}

// Propagate File Options asks about one document after another: each
// conversion question names its document; the same question for one document
// is the plain one.
TEST(FileOptionsSheet, PropagateConversionQuestionsNameTheirDocument) {
    Env env;
    // The sheet sets attribute 1 to English in each document; both documents hold Shift-JIS text
    // there under Japanese.
    ScopedFileOptionsSheets sheets([] { return std::make_unique<EnglishAttributeSheet<0>>(); });
    OptionsDoc a, b;
    a.host.title = "first.mrm";
    b.host.title = "second.mrm";
    for (OptionsDoc* d : {&a, &b}) {
        (*d)->SetAttrLanguages("Japanese", "English", "English", "English");
        (*d)->GetLessons()[0]->GetStack(3)->GetEntries()[0]->SetAttr(0, "\x82\xB6");   // じ
    }
    // Each question is answered No, so language and character set are set apart and the bytes stay
    // Shift-JIS.
    env.ui->defaultAnswer = ui::IdNo;
    ASSERT_TRUE(doccmd::PropagateFileOptions(*a, {a.data.get(), b.data.get()}));
    ASSERT_EQ(env.ui->boxes.size(), 2u) << ::testing::PrintToString(env.Captions());
    EXPECT_EQ(env.ui->boxes[0].text, "Document 'first.mrm':\n" + CharsetQuestionText(0, "Entry", 128, 0));
    EXPECT_EQ(env.ui->boxes[1].text, "Document 'second.mrm':\n" + CharsetQuestionText(0, "Entry", 128, 0));
    for (OptionsDoc* d : {&a, &b}) {
        EXPECT_EQ((*d)->GetAttributeLanguage(0), "English");   // as the sheet set it
        EXPECT_EQ((*d)->GetAttributeCharset(0), 128);          // the texts unconverted
    }

    env.ui->boxes.clear();
    // For a single document the question has no document prefix.
    ASSERT_TRUE(doccmd::OpenFileOptions(*a, optionspage::kGeneral));
    ASSERT_EQ(env.ui->boxes.size(), 1u);
    EXPECT_EQ(env.ui->boxes[0].text, CharsetQuestionText(0, "Entry", 128, 0));
}
