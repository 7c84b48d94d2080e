#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandIds.h"
#include "commands/DictionaryCommands.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/FarEastLanguageTools.h"
#include "dict/ListCreatorModel.h"
#include "editing/EditSession.h"
#include "commands/StackCommands.h"
#include "persist/EntryClipboard.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "input/TextLayout.h"
#include "lang/ToolWindowManager.h"
#include "model/CommandHost.h"
#include "model/Entry.h"
#include "model/Selection.h"
#include "platform/Clipboard.h"
#include "persist/ImportExportFilter.h"
#include "tests/support/TestServices.h"
#include "tests/core/dict_support.h"
#include "tests/core/model_fixture.h"
#include "tests/support/RecordingHosts.h"

using namespace dict_test;

namespace {

std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

// A small dictionary made for the filters: each line tells one rule apart.
const char* const kFilterLines[] = {
    "食べる [たべる] /(v1,vt) to eat/(P)/",
    "一口食べる [ひとくちたべる] /(v1) to have a bite/",
    "ガンガン食べる [ガンガンたべる] /(v1) to eat heartily/",
    "生で食べる [なまでたべる] /(exp) to eat raw/",
    "食べるラー油 [たべるラーゆ] /(n) chili oil to eat/",
    "食べ物 [たべもの] /(n) food/(P)/",
    "食う [くう] /(v5u,vt) (1) to eat/to live/",
    "食品 [しょくひん] /(n) food product/(P)/",
    "高い [たかい] /(adj) high/expensive/(P)/",
    "タベル /(n) eat (brand name)/",
};

// Records what the model asks of its window.
struct RecordingView : IListCreatorView {
    int rowsChanged = 0, forced = 0, settings = 0, finished = 0;
    std::vector<bool> enabled;
    void RowsChanged(bool force) override {
        ++rowsChanged;
        if (force) ++forced;
    }
    void SetControlsEnabled(bool on) override { enabled.push_back(on); }
    void SettingsChanged() override { ++settings; }
    void SearchFinished() override { ++finished; }
    // The query field: what the last query wrote, or what was typed since.
    std::string field;
    void ShowQueryText(const std::string& text) override { field = text; }
    std::string QueryFieldText() const override { return field; }
};

// Records the tool-window manager's requests.
struct RecordingManager : CToolWindowManager {
    std::vector<std::string> calls;
    bool answer = true;
    bool AddToSelectedStack(const ScreenRect& r) override {
        calls.push_back("add " + std::to_string(r.left) + "," + std::to_string(r.top));
        return answer;
    }
    void RunDictionarySetup(void*, const std::string& title) override { calls.push_back("setup " + title); }
};

class ListCreatorTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedClipboard<> clipboard;
    ScopedProgressFactory<StoppingFactory> progress;
    TempDir dir;
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
    RecordingView view;
    std::unique_ptr<CListCreatorModel> model;

    void SetUp() override {
        CEdictDictionary::ForgetIndexWarnings();
        DestroyLanguageTools();
        CreateJapaneseLanguageTools();
        {
            LanguageToolsRef tools = GetLanguageTools();
            tools->AddMissingPredefinedLanguages();
            tools->SelectLanguage(tools->FindLanguageIndex("Japanese"));
        }
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
        SetToolWindowManager(manager);
        model = std::make_unique<CListCreatorModel>(&view);
    }
    void TearDown() override {
        model.reset();
        ReleaseToolWindowManager();
        DestroyLanguageTools();
    }

    // Dictionary n: the file, active, of every language.
    void Configure(int n, const std::string& path, const std::string& title, bool active = true,
                   const std::string& language = "") {
        CDictFileSettings s;
        s.active = active ? 1 : 0;
        s.title = title;
        s.textPath = path;
        s.language = language;
        s.useIndex = false;
        ASSERT_TRUE(WriteDictFileSettings(n, s));
        profile->WriteInt("DictFiles", "EdictCount", std::max(n + 1, GetEdictCount()));
    }
    std::string WriteDictionary(const std::vector<std::string>& utf8Lines, const std::string& name = "d.edict") {
        std::string bytes;
        for (auto& l : utf8Lines) bytes += Euc(l) + "\n";
        WriteFile(dir / name, bytes);
        return dir / name;
    }
    void UseFilterDictionary() {
        Configure(0, WriteDictionary({std::begin(kFilterLines), std::end(kFilterLines)}), "Filters");
        model->FillDictionaryList();
    }
    // Headwords of the rows (UTF-8) joined with "|".
    std::string Rows() const {
        std::string out;
        for (size_t r = 0; r < model->GetRowCount(); ++r)
            out += (r ? "|" : "") + FromSjis(model->GetCell(r, 0));
        return out;
    }
};

TEST_F(ListCreatorTest, PlainQueryShowsEveryDistinctHitInFileOrder) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    EXPECT_EQ(model->QueryText(Sjis("食べる")), 1);
    ASSERT_EQ(model->GetRowCount(), 1u);
    EXPECT_EQ(FromSjis(model->GetCell(0, 0)), "食べる");
    EXPECT_EQ(FromSjis(model->GetCell(0, 1)), "たべる");
    EXPECT_EQ(model->GetCell(0, 2), "(1) to eat; (2) to live on (e.g. a salary); to live off; to subsist on");
    EXPECT_EQ(model->GetCell(0, 3), "Ichidan verb; transitive verb; Ichidan verb; transitive verb");
    EXPECT_TRUE(model->GetRowHit(0).IsCommon());
    EXPECT_EQ(model->GetTitle(), "Dictionary (1 of 1)");
    EXPECT_EQ(FromSjis(model->GetQueryText()), "食べる");
    EXPECT_EQ(view.finished, 1);
    // The controls are off during the search and on again after it.
    EXPECT_EQ(view.enabled, (std::vector<bool>{false, true}));

    // English finds glosses; the reading finds its line too.
    EXPECT_EQ(model->QueryText("rice"), 3);
    EXPECT_EQ(Rows(), "ご飯|米|Rice");
    EXPECT_EQ(model->QueryText(Sjis("たべる")), 1);
    EXPECT_EQ(Rows(), "食べる");
}

TEST_F(ListCreatorTest, CharactersShiftJisLacksShowWithoutStrayBytes) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    model->QueryText("highway");
    ASSERT_EQ(model->GetRowCount(), 1u);
    // "Tōkaidō" is held with JIS X 0212 characters in the file.
    EXPECT_EQ(model->GetCell(0, 2), "Tokaido (old highway)");
    // Any other such character is the geta mark; a cut-short one stays.
    model->SetAnalyzeChecked(true);
    auto hit = std::make_unique<CEntry>();
    hit->SetAttr1("\x8F\xB0\xA1\xA4\xA2");
    hit->SetAttr2("\x8F\xAA\xD7x");
    hit->SetAttr3("a\x8F\xAB");
    model->AddResult(std::move(hit));
    ASSERT_EQ(model->GetRowCount(), 2u);
    EXPECT_EQ(model->GetCell(1, 0), "\x81\xAC\x82\xA0");
    EXPECT_EQ(model->GetCell(1, 1), "Ox");
    EXPECT_EQ(model->GetCell(1, 2), "a\x8F\xAB");
}

TEST_F(ListCreatorTest, SameLineFromTwoDictionariesIsStoredOnceButCountedTwice) {
    Configure(0, Fixture("small.euc.edict"), "One");
    Configure(1, Fixture("small.euc.edict"), "Two");
    model->FillDictionaryList();
    EXPECT_EQ(model->QueryText("rice"), 6);
    EXPECT_EQ(model->GetStoredCount(), 3u);
    EXPECT_EQ(model->GetTitle(), "Dictionary (3 of 3)");
}

TEST_F(ListCreatorTest, EmptyQueryKeepsRowsAndOtherCodePagesFindNothing) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    model->QueryText("rice");
    model->SetAnalyzeChecked(true);
    EXPECT_EQ(model->QueryText(""), 0);
    EXPECT_FALSE(model->IsAnalyzeChecked());
    EXPECT_EQ(model->GetRowCount(), 3u);

    model->SetCodePage(1252);
    EXPECT_EQ(model->QueryText("rice"), 0);
    EXPECT_EQ(model->GetRowCount(), 0u);
    EXPECT_EQ(model->GetTitle(), "Dictionary (0 of 0)");
}

TEST_F(ListCreatorTest, AnalyzeFindsDictionaryFormsAndShowsEveryStoredHit) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    EXPECT_GE(model->QueryAnalyzed(Sjis("書きます")), 1);
    EXPECT_TRUE(model->IsAnalyzeChecked());
    EXPECT_EQ(Rows(), "書く");
}

TEST_F(ListCreatorTest, MatchModesTable) {
    UseFilterDictionary();
    struct Case {
        const char* query;
        int mode;
        int position;
        const char* rows;
    };
    const Case cases[] = {
        {"食べる", 0, 1, "食べる|一口食べる|ガンガン食べる|生で食べる|食べるラー油"},
        {"食べる", 1, 1, "食べる"},
        {"食べる", 2, 1, "食べる|食べるラー油"},
        {"食べる", 3, 1, "食べる|一口食べる|ガンガン食べる|生で食べる"},
        // Third character of the headword.
        {"食べる", 4, 3, "一口食べる|生で食べる"},
        // Exact match on glosses: "to eat" and the "eat" after "to "; a sense
        // number is no tag, so "(1) to eat" stays out.
        {"to eat", 1, 1, "食べる"},
        {"eat", 1, 1, "食べる"},
        // Match Tail finds the shorter term after a longer one.
        {"to eat", 3, 1, "食べる|食べるラー油|食う"},
        {"food", 2, 1, "食べ物|食品"},
        // Reading: the third kana of the reading.
        {"べ", 4, 2, "食べる|食べるラー油|食べ物"},
    };
    for (const Case& c : cases) {
        model->Filters().matchMode = c.mode;
        model->Filters().matchPosition = c.position;
        model->QueryText(Sjis(c.query));
        EXPECT_EQ(Rows(), c.rows) << c.query << " mode " << c.mode;
    }
}

TEST_F(ListCreatorTest, WordClassAndScriptFiltersTable) {
    UseFilterDictionary();
    model->QueryText(Sjis("食"));
    ASSERT_EQ(model->GetStoredCount(), 8u);
    struct Case {
        const char* name;
        int DictionaryFilters::*flag;
        int value;
        const char* rows;
    };
    const Case cases[] = {
        {"verbs off", &DictionaryFilters::verbs, 0, "食べるラー油|食べ物|食品"},
        {"others off", &DictionaryFilters::others, 0, "食べる|一口食べる|ガンガン食べる|生で食べる|食う|食品"},
        {"compounds off", &DictionaryFilters::compounds, 0,
         "食べる|一口食べる|ガンガン食べる|生で食べる|食べるラー油|食べ物|食う"},
        {"no katakana", &DictionaryFilters::noKatakana, 1,
         "食べる|一口食べる|生で食べる|食べ物|食う|食品"},
        {"only kanji - hiragana", &DictionaryFilters::onlyKanjiHiragana, 1, "食べる|一口食べる|食う"},
        {"common off", &DictionaryFilters::showCommon, 0,
         "一口食べる|ガンガン食べる|生で食べる|食べるラー油|食う"},
        {"not common off", &DictionaryFilters::showUncommon, 0, "食べる|食べ物|食品"},
    };
    for (const Case& c : cases) {
        DictionaryFilters saved = model->Filters();
        model->Filters().*c.flag = c.value;
        model->ApplyFilters();
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_EQ(model->GetTitle(), "Dictionary (" + std::to_string(model->GetRowCount()) + " of 8)");
        model->Filters() = saved;
    }
    // An adjective by its ending whatever its tags say.
    model->QueryText(Sjis("高い"));
    model->Filters().adjectives = 0;
    model->ApplyFilters();
    EXPECT_EQ(model->GetRowCount(), 0u);
}

TEST_F(ListCreatorTest, StopDuringRefilteringKeepsTheRowsShownSoFar) {
    UseFilterDictionary();
    model->QueryText(Sjis("食"));
    progress->stopAfter = 3;
    model->ApplyFilters();
    EXPECT_EQ(model->GetRowCount(), 3u);
    EXPECT_EQ(model->GetStoredCount(), 8u);
    EXPECT_EQ(model->GetTitle(), "Dictionary (3 of 8)");
}

TEST_F(ListCreatorTest, KanjiRestrictionReadsKanjidicValues) {
    WriteFile(dir / "kanjidic", Euc("# comment\n食 3F29 U98df B184 G2 S9 IN153 V6710 {eat} \n"
                                    "品 494A U54c1 B30 G3 S9 IN230 {goods} \n"
                                    "油 4C7D U6cb9 B85 S8 IN356 {oil} \n"));
    profile->WriteString(kDictFilesSection, kKanjidicValue, dir / "kanjidic");
    UseFilterDictionary();
    model->QueryText(Sjis("食"));
    // "Jouyou Grade" presets 1 to 8 and filters again at once.
    EXPECT_TRUE(model->SelectRestriction(1));
    EXPECT_EQ(model->Filters().rangeFrom, "1");
    EXPECT_EQ(model->Filters().rangeTo, "8");
    model->ApplyFilters();
    // 油 has no grade (it reads 10), and 一, 口, 生 and 物 have no line.
    EXPECT_EQ(Rows(), "食べる|ガンガン食べる|食う|食品");
    model->Filters().rangeTo = "2";
    DictionaryFilters::ParseBound("2", model->Filters().upper);
    model->ApplyFilters();
    EXPECT_EQ(Rows(), "食べる|ガンガン食べる|食う");
    // "New Nelson" empties the range and waits for both bounds.
    EXPECT_FALSE(model->SelectRestriction(3));
    model->ApplyFilters();
    EXPECT_EQ(model->GetRowCount(), 8u);
    EXPECT_TRUE(model->SelectRestriction(0));
}

TEST_F(ListCreatorTest, ShortcutsPositionClampAndPanel) {
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    struct Case {
        int key;
        bool handled;
        int mode;
        int position;
    };
    const Case cases[] = {{'H', true, 2, 1}, {'e', true, 1, 1}, {'3', true, 4, 3}, {'T', true, 3, 3},
                          {'N', true, 0, 3}, {'7', false, 0, 3}, {'X', false, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(model->HandleShortcut(c.key), c.handled) << char(c.key);
        EXPECT_EQ(model->Filters().matchMode, c.mode) << char(c.key);
        EXPECT_EQ(model->Filters().matchPosition, c.position) << char(c.key);
    }
    EXPECT_EQ(model->Filters().panelShown, 1);
    model->HandleShortcut('H');
    EXPECT_EQ(Rows(), "食べる|食べるラー油");
    // Hiding the panel resets the filters (not the position) and shows all.
    model->Filters().verbs = 0;
    model->ShowFilterPanel(false);
    EXPECT_EQ(model->Filters().matchMode, 0);
    EXPECT_EQ(model->Filters().verbs, 1);
    EXPECT_EQ(model->Filters().matchPosition, 3);
    EXPECT_EQ(model->GetRowCount(), 5u);

    for (auto [typed, kept] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {39, 39}, {40, 40}, {99, 40}})
        EXPECT_EQ(CListCreatorModel::ClampMatchPosition(typed), kept) << typed;
}

TEST_F(ListCreatorTest, ResultCommandsHandOnTheCellsAsShown) {
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    const std::vector<size_t> two = {0, 2};
    EXPECT_EQ(FromSjis(model->GetTextpadText(two)),
              "食べる [たべる] to eat\r\nガンガン食べる [ガンガンたべる] to eat heartily");
    EXPECT_EQ(FromSjis(model->GetHeadwords(two)), "食べるガンガン食べる");
    EXPECT_TRUE(model->CanShowKanjiInfo(two));

    // Three rows as entry records: attributes 1..3 from the cells, 4 empty.
    ASSERT_TRUE(model->CopySelectionAsEntries({0, 1, 2}));
    // The records name their code pages, so that a paste converts them.
    EXPECT_EQ(clipboard->data.entryCodePages, (std::array<int, 4>{932, 932, 932, 932}));
    std::vector<std::unique_ptr<CEntry>> pasted;
    ASSERT_TRUE(ReadEntryRecords(*clipboard->data.entryRecords, pasted));
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(FromSjis(pasted[1]->GetAttr1()), "一口食べる");
    EXPECT_EQ(FromSjis(pasted[1]->GetAttr2()), "ひとくちたべる");
    EXPECT_EQ(pasted[1]->GetAttr3(), "to have a bite");
    EXPECT_EQ(pasted[1]->GetAttr4(), "");

    // Adding goes through the manager with the window's rectangle.
    EXPECT_TRUE(model->AddToSelectedStack(two, {5, 6, 50, 60}));
    EXPECT_EQ(manager->calls, std::vector<std::string>{"add 5,6"});
    EXPECT_FALSE(model->AddToSelectedStack({}, {}));
    EXPECT_EQ(manager->calls.size(), 1u);
}

TEST_F(ListCreatorTest, FailedCopyAddsNothingAndSaysSo) {
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    clipboard->data.entryRecords = EntryRecords({});
    clipboard->failSet = true;
    EXPECT_FALSE(model->AddToSelectedStack({0}, {}));
    EXPECT_TRUE(manager->calls.empty());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Copy failed");
    EXPECT_EQ(ui->boxes[0].caption, "Error");
}

TEST_F(ListCreatorTest, PasteAndAutoPasteQueryTheClipboardText) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    clipboard->data.text = u"書きます";
    EXPECT_GE(model->PasteClipboard(), 1);
    EXPECT_EQ(FromSjis(model->GetQueryText()), "書きます");
    EXPECT_EQ(Rows(), "書く");

    EXPECT_FALSE(model->AutoPasteTick());  // off
    model->SetAutoPaste(true);
    EXPECT_TRUE(model->AutoPasteTick());   // first tick takes the text
    EXPECT_FALSE(model->AutoPasteTick());  // unchanged
    clipboard->data.text = u"rice";
    EXPECT_TRUE(model->AutoPasteTick());
}

TEST_F(ListCreatorTest, DictionaryListFollowsTheSettings) {
    Configure(0, Fixture("small.euc.edict"), "Zeta", false);
    Configure(1, Fixture("small.euc.edict"), "Alpha", false, "Japanese");
    Configure(2, Fixture("small.euc.edict"), "Other", true, "Korean");
    // None of the current language active: all of them become active in the
    // settings, their rows stay unselected until the next fill.
    EXPECT_TRUE(model->FillDictionaryList());
    EXPECT_EQ(model->GetDictionaryRows(), (std::vector<DictListRow>{{"Alpha", false}, {"Zeta", false}}));
    EXPECT_EQ(ReadDictFileSettings(0).active, 1);
    EXPECT_EQ(ReadDictFileSettings(1).active, 1);
    EXPECT_EQ(ReadDictFileSettings(2).active, 1);
    // With nothing selected the search asks for the setup first.
    ui->answers = {ui::IdYes};
    model->QueryText("rice");
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Dictionary Configuration");
    EXPECT_EQ(manager->calls, std::vector<std::string>{"setup "});
    // Rows of two of three dictionaries: never current, rebuilt each time.
    EXPECT_TRUE(model->FillDictionaryList());
    EXPECT_EQ(model->GetDictionaryRows(), (std::vector<DictListRow>{{"Alpha", true}, {"Zeta", true}}));
    model->SetDictionarySelection({false, true});
    EXPECT_EQ(ReadDictFileSettings(1).active, 0);
    EXPECT_EQ(ReadDictFileSettings(0).active, 1);
    EXPECT_EQ(model->GetFirstSelectedDictionary(), "Zeta");
}

TEST_F(ListCreatorTest, DictionaryListOfOneLanguageIsCurrentUntilTheSettingsChange) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    EXPECT_TRUE(model->FillDictionaryList());
    EXPECT_FALSE(model->FillDictionaryList());
    CDictFileSettings s = ReadDictFileSettings(0);
    s.active = 0;
    WriteDictFileSettings(0, s);
    EXPECT_FALSE(model->IsDictionaryListCurrent());
}

TEST_F(ListCreatorTest, SortingReordersRowsOnly) {
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    model->SortRows(2, true);
    EXPECT_EQ(model->GetCell(0, 2), "chili oil to eat");
    model->SortRows(2, false);
    EXPECT_EQ(model->GetCell(0, 2), "to have a bite");
    EXPECT_EQ(model->GetStoredCount(), 5u);
}

TEST_F(ListCreatorTest, RealEdictQueries) {
    if (!HaveRealEdict()) GTEST_SKIP() << "no " << RealEdict();
    Configure(0, RealEdict(), "EDICT");
    model->FillDictionaryList();
    EXPECT_GE(model->QueryText(Sjis("食べる")), 1);
    EXPECT_NE(("|" + Rows() + "|").find("|食べる|"), std::string::npos);
    model->Filters().matchMode = 1;
    model->QueryText(Sjis("たべる"));
    EXPECT_NE(("|" + Rows() + "|").find("|食べる|"), std::string::npos);
    // Sense numbers stay on the real file's glosses: "(1) to eat" ends with
    // the query.
    model->Filters().matchMode = 3;
    model->QueryText("to eat");
    EXPECT_NE(("|" + Rows() + "|").find("|食べる|"), std::string::npos);
    EXPECT_LT(model->GetRowCount(), model->GetStoredCount());
}

TEST(AnimationGeometry, FramesAndTarget) {
    // Truncated steps: the last frame stops short of the target.
    auto frames = AnimationFrames({109, 209, 139, 229}, {0, 0, 100, 50});
    ASSERT_EQ(frames.size(), 11u);
    EXPECT_EQ(frames[0], (ScreenRect{0, 0, 100, 50}));
    EXPECT_EQ(frames[1], (ScreenRect{10, 20, 103, 67}));
    EXPECT_EQ(frames[10], (ScreenRect{100, 200, 130, 220}));
    // The same rectangle stays in place.
    for (const ScreenRect& f : AnimationFrames({1, 2, 3, 4}, {1, 2, 3, 4})) EXPECT_EQ(f, (ScreenRect{1, 2, 3, 4}));
    EXPECT_EQ(AnimationTarget({5, 5, 20, 20}, 800, 600), (ScreenRect{5, 5, 20, 20}));
    EXPECT_EQ(AnimationTarget({5, 5, 20, 601}, 800, 600), (ScreenRect{790, 590, 800, 600}));
    EXPECT_EQ(AnimationTarget({795, 5, 801, 20}, 800, 600), (ScreenRect{790, 590, 800, 600}));
}

TEST_F(ListCreatorTest, PrintingTakesTheRowsAsShown) {
    ScopedCommandHost<> printer;
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    EXPECT_EQ(model->PrintRows({0, 2}, false, printmode::kList), 1);
    EXPECT_EQ(model->PrintRows({0}, true, printmode::kFlashcards), 1);
    ASSERT_EQ(printer->printed.size(), 2u);
    const auto& list = printer->printed[0];
    EXPECT_EQ(list.mode, printmode::kList);
    EXPECT_EQ(list.title, "Glyphoscope dictionary query result");
    EXPECT_EQ(list.subtitle, "食べる");
    ASSERT_EQ(list.firstAttrs.size(), 2u);
    EXPECT_EQ(FromSjis(list.firstAttrs[1]), "ガンガン食べる");
    // "Print all" takes every row, whatever is selected, without titles.
    const auto& cards = printer->printed[1];
    EXPECT_EQ(cards.mode, printmode::kFlashcards);
    EXPECT_EQ(cards.firstAttrs.size(), 5u);
    EXPECT_EQ(cards.title, "");
    EXPECT_EQ(cards.subtitle, "");
    // The list's subtitle is the query field's text as it is now, searched
    // or not.
    view.field = Sjis("食べ物");
    EXPECT_EQ(model->PrintRows({0}, false, printmode::kList), 1);
    ASSERT_EQ(printer->printed.size(), 3u);
    EXPECT_EQ(printer->printed[2].subtitle, "食べ物");
}

class AddToStackTest : public modeltest::ModelTest {
protected:
    ScopedClipboard<> clipboard;
};

TEST_F(AddToStackTest, ClipboardRecordsGoIntoTheSingleSelectedStack) {
    CEntry e(nullptr, 0, 0);
    e.SetAttr1("taberu");
    e.SetAttr3("to eat");
    clipboard->data.entryRecords = EntryRecords({&e, &e});

    EXPECT_EQ(dictcmd::AddClipboardToSelectedStack(), nullptr);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "No stack selected!");
    EXPECT_EQ(ui->boxes[0].caption, "Add to selected stack");

    Stack(1)->GetButton().Select();
    Stack(2)->GetButton().Select();
    EXPECT_EQ(dictcmd::AddClipboardToSelectedStack(), nullptr);
    EXPECT_EQ(ui->boxes.back().text, "More than one stack selected!");

    Stack(1)->GetButton().Deselect();
    doc->SetModified(false);
    EXPECT_EQ(dictcmd::AddClipboardToSelectedStack(), Stack(2));
    ASSERT_EQ(Stack(2)->GetEntryCount(), 2);
    EXPECT_EQ(Stack(2)->GetEntries().front()->GetAttr3(), "to eat");
    EXPECT_TRUE(doc->IsModified());
}

// A list the dictionary hands over becomes the first lesson's level-3 stack
// of a new document, the lesson named after the moment; a document without
// a lesson takes nothing and leaves the entries with the caller.
TEST_F(AddToStackTest, AListDocumentTakesTheEntriesIntoTheThirdStackOfItsFirstLesson) {
    std::vector<CEntry*> entries;
    for (const char* word : {"taberu", "nomu", "iku"}) {
        entries.push_back(new CEntry(nullptr, 0, 0));
        entries.back()->SetAttr1(word);
    }
    doc->SetModified(false);
    ASSERT_TRUE(dictcmd::FillListDocument(*doc, entries, "Mon 14 Dec 2026 10:00:00"));
    EXPECT_EQ(lesson->GetName(), "Mon 14 Dec 2026 10:00:00");
    ASSERT_EQ(Stack(3)->GetEntryCount(), 3);
    EXPECT_EQ(Stack(1)->GetEntryCount() + Stack(2)->GetEntryCount() + Stack(4)->GetEntryCount(), 0);
    for (CEntry* e : entries) EXPECT_EQ(e->GetStack(), Stack(3));
    EXPECT_TRUE(doc->IsModified());

    CDocumentData empty;
    CEntry kept(nullptr, 0, 0);
    EXPECT_FALSE(dictcmd::FillListDocument(empty, {&kept}, "x"));
    EXPECT_EQ(kept.GetStack(), nullptr);
    EXPECT_FALSE(empty.IsModified());
}

}  // namespace

// ---- the query field, the focused cell, sorting, enabling -------------------

namespace {
// Records the texts the model writes into the query field.
struct QueryFieldView : RecordingView {
    std::vector<std::string> shown;
    int focusMoves = 0;
    void ShowQueryText(const std::string& text) override { shown.push_back(text); }
    void FocusColumnChanged() override { ++focusMoves; }
};

// A progress factory whose first reporter (the search's) runs an action at
// one of its steps.
struct HookedFactory : IProgressFactory {
    long long at = 3;
    std::function<void()> action;
    int created = 0;
    struct Hooked : CountingProgress {
        HookedFactory* f;
        bool Step(long long position) override {
            CountingProgress::Step(position);
            if (steps == f->at && f->action) {
                auto a = std::move(f->action);
                f->action = nullptr;
                a();
            }
            return true;
        }
    };
    std::unique_ptr<IProgress> Create(const std::string&) override {
        ++created;
        auto p = std::make_unique<Hooked>();
        p->f = this;
        return p;
    }
};
}  // namespace

TEST_F(ListCreatorTest, OnlyQueriesWriteTheQueryField) {
    QueryFieldView field;
    model->SetView(&field);
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    ASSERT_EQ(field.shown.size(), 1u);
    EXPECT_EQ(FromSjis(field.shown[0]), "食べる");
    // The settings (shortcuts, the panel, the restriction, the common
    // toggles) and an empty query leave the field to the user.
    model->HandleShortcut('E');
    model->HandleShortcut('3');
    model->ShowFilterPanel(false);
    model->SelectRestriction(1);
    model->ToggleCommon();
    EXPECT_EQ(model->QueryText(""), 0);
    EXPECT_EQ(field.shown.size(), 1u);
    EXPECT_GT(field.settings, 0);
    // An Analyze query and a paste write what they search.
    model->QueryAnalyzed(Sjis("食べた"));
    ASSERT_EQ(field.shown.size(), 2u);
    EXPECT_EQ(FromSjis(field.shown[1]), "食べた");
    clipboard->data.text = u"eat";
    model->PasteClipboard();
    EXPECT_EQ(field.shown.back(), "eat");
    model->SetView(&view);
}

TEST_F(ListCreatorTest, FocusColumnMovesWithinTheColumnsShown) {
    QueryFieldView v;
    model->SetView(&v);
    struct Case {
        int columns;
        bool report;
        int start;
        int direction;  // 0 left, 1 right, 2 home; -1: a click on column `start`
        int expected;
    } cases[] = {
        {4, true, 0, 1, 1},  {4, true, 3, 1, 3},  {4, true, 0, 0, 0},  {4, true, 2, 0, 1},
        {4, true, 3, 2, 0},  {3, true, 2, 1, 2},  {1, true, 0, 1, 0},  {4, false, 0, 1, 0},
        {4, true, 2, -1, 2}, {3, true, 3, -1, 0}, {4, false, 2, -1, 0},
    };
    for (const Case& c : cases) {
        CListCreatorModel m(&v);
        m.SetColumnCount(c.columns);
        m.SetReportView(c.report);
        if (c.direction < 0) {
            m.SetFocusColumn(c.start);
        } else {
            m.SetFocusColumn(c.start);
            m.MoveFocusColumn(c.direction);
        }
        EXPECT_EQ(m.GetFocusColumn(), c.expected)
            << c.columns << " columns, report " << c.report << ", from " << c.start << " dir " << c.direction;
    }
    // Switching to the headwords-only view takes the focus to column 0;
    // losing the "Type" column takes it from there.
    CListCreatorModel m(&v);
    m.SetFocusColumn(2);
    const int before = v.focusMoves;
    m.SetReportView(false);
    EXPECT_EQ(m.GetFocusColumn(), 0);
    EXPECT_EQ(v.focusMoves, before + 1);
    m.SetReportView(true);
    m.SetFocusColumn(3);
    m.SetColumnCount(3);
    EXPECT_EQ(m.GetFocusColumn(), 2);
    model->SetView(&view);
}

TEST_F(ListCreatorTest, FocusedCellIsTheCellOfTheFocusColumn) {
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    ASSERT_GE(model->GetRowCount(), 1u);
    EXPECT_EQ(FromSjis(model->GetFocusedCell(0)), "食べる");
    model->MoveFocusColumn(1);
    EXPECT_EQ(FromSjis(model->GetFocusedCell(0)), "たべる");
    model->MoveFocusColumn(1);
    EXPECT_EQ(model->GetFocusedCell(0), "to eat");
    model->MoveFocusColumn(1);
    EXPECT_NE(model->GetFocusedCell(0), "");  // the type text
    // Without the "Type" column its cell is empty, also for printing.
    model->SetColumnCount(3);
    EXPECT_EQ(model->GetCell(0, 3), "");
    auto entries = model->MakeRowEntries({0}, true);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetAttr4(), "");
    // The headword test of the kanji commands, per row.
    EXPECT_TRUE(model->RowHasKanji(0));
    model->QueryText(Sjis("タベル"));
    ASSERT_EQ(model->GetRowCount(), 1u);
    EXPECT_FALSE(model->RowHasKanji(0));
    EXPECT_FALSE(model->CanShowKanjiInfo({0}));
}

TEST_F(ListCreatorTest, HeaderClicksCycleTheSortStateOfThisWindowOnly) {
    UseFilterDictionary();
    model->QueryText(Sjis("食べる"));
    EXPECT_EQ(model->GetSortColumn(), -1);
    model->OnColumnClick(2);
    EXPECT_EQ(model->GetSortState(), 0);
    EXPECT_EQ(model->GetCell(0, 2), "chili oil to eat");
    model->OnColumnClick(2);
    EXPECT_EQ(model->GetSortState(), 1);
    EXPECT_EQ(model->GetCell(0, 2), "to have a bite");
    model->OnColumnClick(2);  // by length, shortest first
    EXPECT_EQ(model->GetCell(0, 2), "to eat");
    model->OnColumnClick(2);  // by length, longest first
    EXPECT_EQ(model->GetCell(0, 2), "chili oil to eat");
    model->OnColumnClick(0);
    EXPECT_EQ(model->GetSortState(), 0);
    // Another window starts unsorted.
    CListCreatorModel other;
    EXPECT_EQ(other.GetSortColumn(), -1);
    EXPECT_EQ(other.GetSortState(), 0);
    // A search takes the mark away.
    model->OnColumnClick(0);
    model->QueryText(Sjis("食べる"));
    EXPECT_EQ(model->GetSortState(), 0);
}

TEST_F(ListCreatorTest, AFilterChangeDuringASearchAppliesToTheRowsShown) {
    ScopedProgressFactory<HookedFactory> hooked;
    UseFilterDictionary();
    // Every line is a step of the search; at the fourth the user turns the
    // common words off (the toolbar stays usable during a search).
    hooked->at = 4;
    hooked->action = [this] { model->ToggleCommon(); };
    model->QueryText(Sjis("食べる"));
    EXPECT_EQ(model->Filters().showCommon, 0);
    for (size_t r = 0; r < model->GetRowCount(); ++r)
        EXPECT_FALSE(model->GetRowHit(r).IsCommon()) << FromSjis(model->GetCell(r, 0));
    EXPECT_EQ(Rows(), "一口食べる|ガンガン食べる|生で食べる|食べるラー油");
    EXPECT_EQ(model->GetTitle(), "Dictionary (4 of 5)");
    // The controls stayed disabled until the search ended.
    ASSERT_FALSE(view.enabled.empty());
    EXPECT_TRUE(view.enabled.back());
}

TEST_F(ListCreatorTest, AQueryDuringASearchOrRefilteringChangesNothing) {
    ScopedProgressFactory<HookedFactory> hooked;
    UseFilterDictionary();
    const std::string all = "食べる|一口食べる|ガンガン食べる|生で食べる|食べるラー油|食べ物|食う|食品";
    // A search's or a re-filtering's progress window lets other windows'
    // requests in (F6 elsewhere, "Search in dictionary" of the kanji
    // information, the window's own "Query"): each is refused and leaves the
    // query field, the Analyze box and the hits as they were.
    struct Phase {
        const char* name;
        std::function<void()> run;
        bool clearing;  // a search empties the hits itself
    };
    const Phase phases[] = {
        {"search", [this] { model->QueryText(Sjis("食")); }, false},
        {"re-filtering", [this] { ASSERT_EQ(model->QueryText(Sjis("食")), 8); model->ApplyFilters(); }, true},
    };
    struct Request {
        const char* name;
        std::function<int()> run;
    };
    const Request requests[] = {
        {"plain query", [this] { return model->QueryText(Sjis("高い")); }},
        {"clearing", [this] { model->ClearResults(); return 0; }},
        {"Analyze query", [this] { return model->QueryAnalyzed(Sjis("高い")); }},
        {"Analyze query of the same text", [this] { return model->QueryAnalyzed(Sjis("食")); }},
    };
    for (const Phase& p : phases) {
        for (const Request& r : requests) {
            if (!p.clearing && std::string(r.name) == "clearing") continue;
            int answer = -2;
            hooked->at = 3;
            hooked->action = [&] { answer = r.run(); };
            p.run();
            const std::string what = std::string(p.name) + ": " + r.name;
            EXPECT_EQ(answer, 0) << what;
            EXPECT_EQ(view.field, Sjis("食")) << what;
            EXPECT_FALSE(model->IsAnalyzeChecked()) << what;
            EXPECT_EQ(model->GetQueryText(), Sjis("食")) << what;
            EXPECT_EQ(model->GetStoredCount(), 8u) << what;
            EXPECT_EQ(Rows(), all) << what;
        }
    }
    // Afterwards a query runs as usual.
    EXPECT_EQ(model->QueryText(Sjis("高い")), 1);
    EXPECT_EQ(Rows(), "高い");
    EXPECT_EQ(view.field, Sjis("高い"));
}

TEST(DictWindowRules, PositionTextsAndShortcutKeys) {
    struct P {
        const char* text;
        bool ok;
        int value;
    } positions[] = {{"3", true, 3}, {" 12 ", true, 12}, {"-4", true, -4}, {"", false, 7},
                     {"x", false, 7}, {"3x", false, 7}, {"99999999999", false, 7}};
    for (const P& p : positions) {
        int v = 7;
        EXPECT_EQ(CListCreatorModel::ReadMatchPosition(p.text, v), p.ok) << p.text;
        EXPECT_EQ(v, p.value) << p.text;
    }
    struct K {
        bool ctrl, alt, repeat, toControl, accepted;
    } keys[] = {{true, false, false, true, true},  {true, true, false, true, false},
                {true, false, true, true, false},  {false, false, false, true, false},
                {true, false, false, false, false}};
    for (const K& k : keys)
        EXPECT_EQ(CListCreatorModel::AcceptsShortcut(k.ctrl, k.alt, k.repeat, k.toControl), k.accepted)
            << k.ctrl << k.alt << k.repeat << k.toControl;
    // A key counts once between its key-down and its key-up, whatever else
    // is pressed meanwhile.
    CHeldKeys held;
    EXPECT_TRUE(held.Press('E'));
    EXPECT_FALSE(held.Press('E'));
    EXPECT_TRUE(held.Press('H'));
    held.Release('E');
    EXPECT_TRUE(held.IsHeld('H'));
    EXPECT_TRUE(held.Press('E'));
    EXPECT_FALSE(held.Press('H'));
}

TEST(DictWindowRules, EnablingOfToolbarAndContextMenu) {
    using dictcmd::DictCommandState;
    namespace w = dictwincmd;
    DictCommandState none;
    DictCommandState rows;
    rows.selectedRows = 10000;
    DictCommandState cell;
    cell.focusedCellText = cell.queryOrCellText = true;
    DictCommandState query;
    query.queryOrCellText = true;
    DictCommandState kanji;
    kanji.kanjiInSelection = true;
    kanji.selectedRows = 1;
    DictCommandState kana;
    kana.kanaEntry = true;
    struct Row {
        int command;
        const DictCommandState& state;
        bool tool, menu;
    } table[] = {
        {w::kQuery, none, false, true},          {w::kQuery, query, true, true},
        {w::kAnalyzeSelection, none, true, true}, {w::kSelectKanji, none, true, true},
        {w::kKanjiInfo, rows, false, false},      {w::kKanjiInfo, kanji, true, true},
        {w::kAddToTextpad, none, false, true},    {w::kAddToTextpad, query, false, true},
        {w::kAddToTextpad, cell, true, true},     {w::kAddCellToTextpad, none, true, true},
        {w::kAddToStack, none, false, false},     {w::kAddToStack, rows, true, true},
        {w::kCopyMenu, none, false, false},       {w::kCopyMenu, rows, true, true},
        {w::kCopyEntries, none, true, false},     {w::kPrintMenu, rows, true, true},
        {w::kPrintMenu, cell, false, true},       {w::kPrintSelectedList, none, true, false},
        {w::kPrintAllList, none, true, false},    {w::kPrintAllCards, rows, true, true},
        {w::kHiragana, none, false, true},        {w::kRomaji, kana, true, true},
        {w::kAutoPaste, none, true, true},        {w::kShowOnlyKanji, none, true, true},
        {w::kTopmost, none, true, true},          {w::kSetup, none, true, true},
    };
    for (const Row& r : table) {
        EXPECT_EQ(dictcmd::IsDictToolEnabled(r.command, r.state), r.tool) << r.command;
        EXPECT_EQ(dictcmd::IsDictMenuItemEnabled(r.command, r.state), r.menu) << r.command;
    }
}

// The grid lists hit-test a clicked character as the renderer lays the
// cell's text out: a 300 x 300 rectangle, the text from the origin (2, 2),
// the point (x + 2, 1) for x pixels right of where the text starts.
TEST(TextHitTest, CharacterUnderThePoint) {
    // Double-byte characters 10 pixels wide, single-byte ones 5.
    struct Measurer : ITextMeasurer {
        void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
            widths.resize(chars.size());
            for (size_t i = 0; i < chars.size(); ++i) widths[i] = chars[i] < 0x80 ? 5 : 10;
        }
        int LineHeight() override { return 12; }
    } measurer;
    auto hit = [&](const std::string& text, int x) { return HitTestTextAt(text, 932, measurer, 300, 2, 2, x + 2, 1); };
    const std::string word = Sjis("食べる");
    const std::string mixed = Sjis("aあb食");
    struct Case {
        const std::string& text;
        int x, index;
    } cases[] = {
        {word, -1, -1}, {word, 0, 0},  {word, 9, 0},   {word, 10, 1},  {word, 29, 2},
        {word, 30, -1}, {mixed, 4, 0}, {mixed, 5, 1},  {mixed, 14, 1}, {mixed, 15, 2},
        {mixed, 20, 3}, {mixed, 29, 3}, {mixed, 30, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(hit(c.text, c.x), c.index) << c.x;
    EXPECT_EQ(hit("", 0), -1);
    // The point's line counts from the rectangle's top: y 1 is the first line.
    EXPECT_EQ(HitTestTextAt(word, 932, measurer, 300, 2, 2, 2, 0), 0);
    EXPECT_EQ(HitTestTextAt(word, 932, measurer, 300, 2, 2, 2, -1), -1);
    // A text wider than the rectangle is not wrapped: the character past its
    // width is still on the first line; only a line feed starts a line.
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += Sjis("食");
    EXPECT_EQ(hit(wide, 355), 35);
    const std::string twoLines = Sjis("食べる") + "\n" + Sjis("あ");
    EXPECT_EQ(HitTestTextAt(twoLines, 932, measurer, 300, 2, 2, 2 + 5, 1 + 12), 4);
    std::string blanks;
    for (int i = 0; i < 80; ++i) blanks += "a ";
    EXPECT_EQ(hit(blanks, 5 * 70), 70);
}

namespace {
// The tool-window manager as the program's: Insert pastes into the single
// selected stack.
struct StackManager : CToolWindowManager {
    bool AddToSelectedStack(const ScreenRect&) override { return dictcmd::AddClipboardToSelectedStack() != nullptr; }
};

// The Edit dialog without its window, as the shell runs it: the rows of an
// edit session; a paste reaches them while the session is open. The window
// is the user's actions, run while the dialog is modal.
struct SessionDialogHost : IEditingHost {
    std::function<void(CEditSession&)> user;
    struct Dialog : IEditEntriesDialog {
        SessionDialogHost& host;
        CEditSession session;
        bool running = false;
        Dialog(SessionDialogHost& h, CDocumentData& doc) : host(h), session(doc) {}
        void SetName(const std::string& name) override { session.SetName(name); }
        void SetStack(CStack* stack) override { session.SetStack(stack); }
        int DoModal() override {
            session.Open();
            running = true;
            host.user(session);
            running = false;
            return 1;
        }
        bool PasteFromClipboard() override {
            if (!running || session.IsClosed()) return false;
            ClipboardFormats records;
            records.entryRecords = true;
            GetClipboard().Read(records, [this](const ClipboardData& data) { PasteRecords(data); });
            return true;
        }
        bool PasteRecords(const ClipboardData& data) override {
            if (!running || session.IsClosed()) return false;
            std::optional<std::string> text = ClipboardRecordsFor(data, session.GetDocument(), nullptr);
            if (text) session.PasteRecords(*text);
            return true;
        }
    };
    std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData& doc, CStack*) override {
        return std::make_unique<Dialog>(*this, doc);
    }
};

// Steps of a scan: the first one runs the action (the user closing the Edit
// dialog while the dictionary window's search pumps the events).
struct ActingFactory : IProgressFactory {
    std::function<void()> action;
    struct Acting : NullProgress {
        std::function<void()> action;
        bool Step(long long) override {
            if (action) std::exchange(action, nullptr)();
            return true;
        }
    };
    std::unique_ptr<IProgress> Create(const std::string&) override {
        auto p = std::make_unique<Acting>();
        p->action = std::exchange(action, nullptr);
        return p;
    }
};
}  // namespace

// The dictionary window's Insert goes into the open Edit dialog's rows; once
// the dialog closed, during a search of the dictionary window, the hits
// inserted afterwards go into the stack and nothing reaches the closed
// dialog's rows (run under the sanitizers too).
TEST_F(ListCreatorTest, HitsInsertedAfterTheEditDialogClosedDuringASearchGoIntoTheStack) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    SetToolWindowManager(std::make_shared<StackManager>());
    ScopedProgressFactory<ActingFactory> acting;
    MemoryDocHost docHost;
    CDocumentData doc;
    doc.SetDocument(&docHost);
    doc.SetAttrLanguages("Japanese", "Japanese", "English", "English");
    doc.SetAttributeCharset(0, 128);
    doc.SetAttributeCharset(1, 128);
    CLesson* lesson = doc.NewLesson();
    CStack* stack = lesson->GetStack(3);
    CSelectable::DeselectAll();
    stack->GetButton().Select();
    auto host = std::make_shared<SessionDialogHost>();
    ScopedInstall<IEditingHost> editing(host);
    int rowsAtClose = -1;
    host->user = [&](CEditSession& session) {
        ASSERT_EQ(model->QueryText("rice"), 3);
        ASSERT_TRUE(model->AddToSelectedStack({0, 1}, ScreenRect{}));
        EXPECT_EQ(session.GetRowCount(), 2);
        EXPECT_TRUE(session.IsModified());
        EXPECT_EQ(stack->GetEntryCount(), 0);
        // OK while the search runs: the rows go into the stack.
        acting->action = [&] {
            rowsAtClose = session.GetRowCount();
            session.Close(true);
        };
        model->QueryText("rice");
        EXPECT_EQ(rowsAtClose, 2);
        EXPECT_EQ(stack->GetEntryCount(), 2);
        ASSERT_TRUE(model->AddToSelectedStack({2}, ScreenRect{}));
        EXPECT_EQ(session.GetRowCount(), 0) << "the closed dialog takes no rows";
        EXPECT_EQ(session.AddNewRow({"x", "", "", ""}), -1);
    };
    stackcmd::Edit(*stack);
    std::vector<std::string> texts;
    for (const CEntry* e : stack->GetEntries()) texts.push_back(FromSjis(e->GetAttr1()));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Rice", "ご飯", "米"}));
    CSelectable::DeselectAll();
    doc.SetDocument(nullptr);
}

// Insert puts the hits into the selected stack in its attributes' code pages:
// the reading こめ as GBK bytes in a Chinese-simplified attribute, as they are
// in a Japanese one; into an English reading nothing is added and the paste
// box names the attribute. The same twice over.
TEST_F(ListCreatorTest, InsertedHitsTakeTheirAttributesCodePages) {
    Configure(0, Fixture("small.euc.edict"), "Small");
    model->FillDictionaryList();
    SetToolWindowManager(std::make_shared<StackManager>());
    const struct {
        int readingCharset;
        std::optional<std::string> reading;  // the stored bytes; nullopt: refused
    } cases[] = {{134, Utf8ToCodePage("こめ", 936)}, {128, Sjis("こめ")}, {0, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readingCharset);
        MemoryDocHost docHost;
        CDocumentData doc;
        doc.SetDocument(&docHost);
        doc.SetAttributeCharset(0, 128);
        doc.SetAttributeCharset(1, c.readingCharset);
        doc.SetAttrNames("Word", "Reading", "Meaning", "Note");
        CStack* stack = doc.NewLesson()->GetStack(2);
        CSelectable::DeselectAll();
        stack->GetButton().Select();
        ASSERT_EQ(model->QueryText(Sjis("米")), 1);
        for (int time = 1; time <= 2; ++time) {
            ui->boxes.clear();
            model->AddToSelectedStack({0}, ScreenRect{});
            if (!c.reading) {
                EXPECT_EQ(stack->GetEntryCount(), 0);
                ASSERT_EQ(ui->boxes.size(), 1u);
                EXPECT_EQ(ui->boxes[0].caption, kPasteRefusedCaption);
                EXPECT_NE(ui->boxes[0].text.find("\"Reading\""), std::string::npos) << ui->boxes[0].text;
                continue;
            }
            EXPECT_TRUE(ui->boxes.empty());
            ASSERT_EQ(stack->GetEntryCount(), time);
            for (const CEntry* e : stack->GetEntries()) {
                EXPECT_EQ(e->GetAttr1(), Sjis("米"));
                EXPECT_EQ(e->GetAttr2(), *c.reading);
                EXPECT_EQ(e->GetAttr3(), "rice");
            }
        }
        CSelectable::DeselectAll();
        doc.SetDocument(nullptr);
    }
}
