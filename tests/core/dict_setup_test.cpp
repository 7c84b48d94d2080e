/*
 * Tests CDictFilesSetup, the editable list of dictionary records behind the setup dialog, together
 * with the helpers around it: line counting, proposing file locations, KANJIDIC file checks, the
 * first-use question, picking the language that serves the dictionaries, and the setup
 * fingerprint. Edits change only the setup object and its selected record. Save writes the
 * records, the count and the KANJIDIC path to the profile, and reports refusals through message
 * boxes that the scoped UI records. The fixture provides a profile, a UI with scripted answers, a
 * progress factory and a temporary folder. It resets the module's setup state and kanji cache
 * before and after each test, so neither carries over between tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dict/DictFilesSetup.h"
#include "dict/FarEastLanguageTools.h"
#include "dict/KanjidicDictionary.h"
#include "lang/LanguageTools.h"
#include "tests/support/TestServices.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

class DictSetupTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedProgressFactory<StoppingFactory> progress;
    TempDir dir;
    // The setup state and kanji cache live outside the fixture, so they are cleared on both sides
    // of every test.
    void SetUp() override {
        ResetDictSetupState();
        ClearKanjiCache();
    }
    void TearDown() override {
        ResetDictSetupState();
        ClearKanjiCache();
    }
    // Titles in list order, which is the sorted order and not the order the records were added.
    std::vector<std::string> Titles(CDictFilesSetup& s) {
        std::vector<std::string> t;
        for (int id : s.ListOrder()) t.push_back(s.Find(id)->settings.title);
        return t;
    }
    // "-" stands for no selection, so it can be compared like a title.
    std::string SelectedTitle(CDictFilesSetup& s) { return s.Selected() ? s.Selected()->settings.title : "-"; }
};

TEST_F(DictSetupTest, CountsLines) {
    // A final line without a newline still counts, "\r\n" ends one line, and each empty line
    // counts, so "\n\n\n" gives 3.
    struct Case { const char* bytes; int lines; } cases[] = {
        {"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"a\r\nb\r\n", 2}, {"\n\n\n", 3},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "f", c.bytes);
        EXPECT_EQ(CountDictLines(dir / "f"), c.lines) << c.bytes;
    }
    EXPECT_EQ(CountDictLines(""), 0);
    EXPECT_EQ(CountDictLines(dir / "missing"), 0);
    // Missing paths, empty paths and folders all give 0 instead of an error.
    EXPECT_EQ(CountDictLines(dir.Path()), 0);  // a folder is no file
}

// For each file name, the first folder in the given order that holds a regular file of that name
// wins, which is why a later sys/edict replaces user/edict while the folder sys/kanjidic is
// skipped.
TEST_F(DictSetupTest, ProposesTheFirstFolderHoldingEachFile) {
    ::mkdir((dir / "sys").c_str(), 0755);
    ::mkdir((dir / "user").c_str(), 0755);
    WriteFile(dir / "user/edict", "x\n");
    WriteFile(dir / "user/kanjidic", "x\n");
    DictFilesProposal p = ProposeDictFiles({dir / "sys", dir / "user"});
    EXPECT_EQ(p.edictPath, dir / "user/edict");
    EXPECT_EQ(p.kanjidicPath, dir / "user/kanjidic");
    WriteFile(dir / "sys/edict", "x\n");
    ::mkdir((dir / "sys/kanjidic").c_str(), 0755);  // a folder of that name does not count
    p = ProposeDictFiles({dir / "sys", dir / "user"});
    EXPECT_EQ(p.edictPath, dir / "sys/edict");
    EXPECT_EQ(p.kanjidicPath, dir / "user/kanjidic");
    EXPECT_EQ(ProposeDictFiles({dir / "none"}).edictPath, "");
}

TEST_F(DictSetupTest, FirstUseFromEmptySettings) {
    WriteFile(dir / "edict", "a /x/\nb /y/\n");
    WriteFile(dir / "kanjidic", "# c\n" + Euc("亜 3021 U4e9c N43 {Asia}\n"));
    CDictFilesSetup s;
    s.Load();
    EXPECT_TRUE(s.Records().empty());
    EXPECT_EQ(s.Selected(), nullptr);
    // ApplyProposal makes one record titled "<language> <-> English", counts its lines (2 here)
    // and places the index next to the text because that folder is writable.
    ASSERT_TRUE(s.ApplyProposal({dir / "edict", dir / "kanjidic"}, "Japanese"));
    ASSERT_EQ(s.Records().size(), 1u);
    const CDictFileSettings& r = s.Selected()->settings;
    EXPECT_EQ(r.title, "Japanese <-> English");
    EXPECT_EQ(r.textPath, dir / "edict");
    EXPECT_EQ(r.indexPath, dir / "edict.jdx");  // the folder is writable
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(r.language, "Japanese");
    EXPECT_EQ(s.KanjidicPath(), dir / "kanjidic");
    // Applying a proposal changes only the setup object; the profile stays untouched until Save.
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kEdictCountValue));  // nothing written before OK

    ASSERT_TRUE(s.Save());
    EXPECT_EQ(profile->GetInt(kDictFilesSection, kEdictCountValue, -1), 1);
    EXPECT_EQ(profile->GetString(kDictFilesSection, "Edict1", ""),
              "+|Japanese <-> English|" + (dir / "edict") + "|" + (dir / "edict.jdx") + "|2|Japanese|1");
    EXPECT_EQ(profile->GetString(kDictFilesSection, kKanjidicValue, ""), dir / "kanjidic");

    // A configured setup is not proposed again.
    CDictFilesSetup again;
    again.Load();
    // Once a record is loaded, the proposal is refused and the loaded records stay as they are.
    EXPECT_FALSE(again.ApplyProposal({dir / "other", dir / "other"}, "x"));
    EXPECT_EQ(again.Records().size(), 1u);
}

TEST_F(DictSetupTest, AddRemoveAndTitles) {
    CDictFilesSetup s;
    s.Load();
    // Each Add keeps the list sorted and selects the new record; a title already present is
    // refused.
    for (const char* t : {"b", "d", "a", "c"}) ASSERT_TRUE(s.Add(t));
    EXPECT_FALSE(s.Add("c"));  // duplicate
    EXPECT_EQ(Titles(s), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SelectedTitle(s), "c");
    // A new record has no counted text yet, so its line count is -1; it is active and uses an
    // index.
    EXPECT_EQ(s.Selected()->settings.lineCount, -1);
    EXPECT_TRUE(s.Selected()->settings.useIndex);
    EXPECT_EQ(s.Selected()->settings.active, 1);

    // A title may not be edited into another record's title.
    EXPECT_FALSE(s.SetTitle("a"));
    EXPECT_EQ(SelectedTitle(s), "c");
    EXPECT_TRUE(s.SetTitle("cc"));

    // Remove: a later line selects the line above; the first line the new first.
    struct Step { const char* select; const char* after; std::vector<std::string> titles; } steps[] = {
        {"cc", "b", {"a", "b", "d"}},
        {"a", "b", {"b", "d"}},
        {"d", "b", {"b"}},
        {"b", "-", {}},
    };
    // Each step selects a title and removes it: from a, b, cc, d, removing cc selects b above it;
    // removing the first line a selects the new first line b; removing the last one leaves no
    // selection.
    for (const Step& st : steps) {
        for (const auto& r : s.Records())
            if (r.settings.title == st.select) s.Select(r.id);
        s.RemoveSelected();
        EXPECT_EQ(SelectedTitle(s), st.after) << st.select;
        EXPECT_EQ(Titles(s), st.titles) << st.select;
    }
    s.RemoveSelected();  // nothing selected: nothing happens

    // OK with no dictionary writes "EdictCount" 0.
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(profile->GetInt(kDictFilesSection, kEdictCountValue, -1), 0);
}

TEST_F(DictSetupTest, SelectionByPrefixStartsAfterTheFirstLine) {
    CDictFilesSetup s;
    for (const char* t : {"Japanese", "Jap2", "Names", "jargon"}) s.Add(t);
    // List order: "Jap2", "Japanese", "Names", "jargon".
    struct Case { const char* prefix; const char* selected; } cases[] = {
        {"jap", "Japanese"}, {"JAP2", "Jap2"}, {"n", "Names"}, {"jar", "jargon"},
    };
    // In the list order Jap2, Japanese, Names, jargon, "jap" picks Japanese and not Jap2 on the
    // first line, while "JAP2" still finds Jap2, so the first line is checked last and letter case
    // is ignored.
    for (const Case& c : cases) {
        ASSERT_TRUE(s.SelectByPrefix(c.prefix)) << c.prefix;
        EXPECT_EQ(SelectedTitle(s), c.selected) << c.prefix;
    }
    // A prefix that matches nothing returns false and keeps the earlier selection.
    EXPECT_FALSE(s.SelectByPrefix("x"));
    EXPECT_EQ(SelectedTitle(s), "jargon");
}

TEST_F(DictSetupTest, EditsAndSavingManyRecords) {
    WriteFile(dir / "text", "a /1/\nb /2/\nc /3/");  // three EDICT lines
    WriteFile(dir / "text.jdx", "");
    CDictFilesSetup s;
    for (int i = 0; i < 13; ++i) s.Add("dict " + std::string(1, char('A' + i)));
    s.SetTextPath(dir / "text");
    // Setting the text path counts its lines at once: three lines, the last one without a newline.
    EXPECT_EQ(s.Selected()->settings.lineCount, 3);
    // text.jdx exists, but the record's index path is still empty, so nothing counts as readable.
    EXPECT_FALSE(s.IndexReadable());
    s.SetIndexPath(dir / "text.jdx");
    EXPECT_TRUE(s.IndexReadable());
    s.SetIndexPath(dir.Path());
    EXPECT_FALSE(s.IndexReadable());
    s.SetActive(false);
    s.SetUseIndex(false);
    s.SetLanguage("Japanese");
    // IndexPathForGeneration returns a set index path as it is, even a folder; with the path empty
    // it falls back to the default next to the text.
    EXPECT_EQ(s.IndexPathForGeneration(), dir.Path());
    s.SetIndexPath("");
    EXPECT_EQ(s.IndexPathForGeneration(), dir / "text.jdx");
    ASSERT_TRUE(s.Save());

    // Records in registration order under "Edict1".."Edict9", "Edict:" ...
    EXPECT_EQ(GetEdictCount(), 13);
    EXPECT_EQ(ReadDictFileSettings(0).title, "dict A");
    // Records never given a text keep -1 in memory but are stored with a line count of 0.
    EXPECT_EQ(ReadDictFileSettings(0).lineCount, 0);  // never given a text: counted as 0
    CDictFileSettings last = ReadDictFileSettings(12);
    // Index 12 is stored under "Edict=", '1'+12, and the stored string equals
    // FormatDictFileSettings of the record read back.
    EXPECT_EQ(profile->GetString(kDictFilesSection, "Edict=", ""), FormatDictFileSettings(last));
    EXPECT_EQ(last.title, "dict M");
    EXPECT_EQ(last.lineCount, 3);
    EXPECT_EQ(last.active, 0);
    EXPECT_FALSE(last.useIndex);
    EXPECT_EQ(last.language, "Japanese");

    CDictFilesSetup loaded;
    loaded.Load();
    EXPECT_EQ(loaded.Records().size(), 13u);
    EXPECT_EQ(SelectedTitle(loaded), "dict M");
}

TEST_F(DictSetupTest, SaveRefusesWhatCannotBeStored) {
    CDictFilesSetup s;
    // The "|" in the title cannot be stored, so Save shows one error box and writes not even the
    // count.
    s.Add("a|b");
    EXPECT_FALSE(s.Save());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Error");
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kEdictCountValue));

    // A KANJIDIC path that is not a readable file: the records are written,
    // the dialog stays open.
    s.SetTitle("ok");
    // The records are written, and the count reads back as 1, but the unreadable KANJIDIC path is
    // not, and Save still returns false.
    s.SetKanjidicPath(dir / "missing");
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(ui->boxes.back().text, "Wrong kanjidic file");
    EXPECT_EQ(ui->boxes.back().caption, "Error");
    EXPECT_EQ(GetEdictCount(), 1);
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kKanjidicValue));
    s.SetKanjidicPath("");
    EXPECT_TRUE(s.Save());
}

TEST_F(DictSetupTest, KanjidicPathIsWrittenWhenItNamesAFile) {
    CDictFilesSetup s;
    // A folder is refused and nothing is stored.
    EXPECT_FALSE(s.EditKanjidicPath("/", false));
    EXPECT_FALSE(profile->HasValue(kDictFilesSection, kKanjidicValue));
    EXPECT_TRUE(s.EditKanjidicPath(Fixture("small.kanjidic"), false));
    EXPECT_EQ(profile->GetString(kDictFilesSection, kKanjidicValue, ""), Fixture("small.kanjidic"));
    // A valid path is stored and the kanji cache is reloaded from it; the fixture file yields 14
    // entries.
    EXPECT_EQ(GetKanjiCacheCount(), 14);
    // A bad path empties the cache but keeps the stored value, as the next check shows.
    EXPECT_FALSE(s.EditKanjidicPath(Fixture("small.kanjidic") + "x", false));
    EXPECT_EQ(GetKanjiCacheCount(), 0);
    // The stored path stays; a path that no longer reads loads as empty.
    EXPECT_EQ(profile->GetString(kDictFilesSection, kKanjidicValue, ""), Fixture("small.kanjidic"));
    profile->WriteString(kDictFilesSection, kKanjidicValue, dir / "gone");
    // Load drops a stored KANJIDIC path that no longer reads, leaving the setup's path empty.
    s.Load();
    EXPECT_EQ(s.KanjidicPath(), "");
}

// An EDICT file (or another text) given as the KANJIDIC path is refused, at
// once in the path field and at OK, by the check of `memora-probe kanji
// --file`: kanji information would otherwise show every field empty.
TEST_F(DictSetupTest, AnEdictFileIsNoKanjidicFile) {
    WriteFile(dir / "words.txt", "dog\tHund\n");
    // Two EDICT files in different encodings and a plain tab-separated text must all be rejected.
    for (const std::string& wrong : {Fixture("small.euc.edict"), Fixture("small.sjis.edict"), dir / "words.txt"}) {
        EXPECT_FALSE(IsKanjidicFile(wrong)) << wrong;
        CDictFilesSetup s;
        s.Add("ok");
        ui->boxes.clear();
        // Two rounds show that each failed Save adds exactly one more error box and still writes
        // no KANJIDIC value.
        for (int round = 1; round <= 2; ++round) {
            EXPECT_FALSE(s.EditKanjidicPath(wrong, false)) << wrong;
            EXPECT_FALSE(profile->HasValue(kDictFilesSection, kKanjidicValue)) << wrong;
            EXPECT_EQ(GetKanjiCacheCount(), 0) << wrong;
            EXPECT_FALSE(s.Save()) << wrong;
            ASSERT_EQ(ui->boxes.size(), size_t(round)) << wrong;
            EXPECT_EQ(ui->boxes.back().text, "Wrong kanjidic file");
            EXPECT_EQ(ui->boxes.back().caption, "Error");
            EXPECT_FALSE(profile->HasValue(kDictFilesSection, kKanjidicValue)) << wrong;
        }
    }
    EXPECT_TRUE(IsKanjidicFile(Fixture("small.kanjidic")));
    // System dictionaries are checked only where installed, so the test also passes without them.
    if (::access("/usr/share/edict/kanjidic", R_OK) == 0) { EXPECT_TRUE(IsKanjidicFile("/usr/share/edict/kanjidic")); }
    if (::access("/usr/share/edict/edict", R_OK) == 0) { EXPECT_FALSE(IsKanjidicFile("/usr/share/edict/edict")); }
}

TEST_F(DictSetupTest, FirstUseCheckAsksUntilCompleteOrDeclined) {
    // Declined: asked once, never again in this run.
    ui->answers = {ui::IdNo};
    int runs = 0;
    CheckDictFilesSetup([&] { ++runs; });
    EXPECT_EQ(GetDictSetupState(), 2);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Japanese dictionary files setup");
    EXPECT_EQ(ui->boxes[0].text,
              "In order to use the Kanji Info Dialog and the Kanji Select\nDialog, you need to set the path to "
              "your KANJIDIC file.\n\nIn order to use the Dictionary Dialog, you need to add\nat least one "
              "EDICT-formatted dictionary to the system.\n\nDo you want to complete the setup now?");
    CheckDictFilesSetup([&] { ++runs; });
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(runs, 0);

    // Yes runs the setup and checks again: the first run sets only KANJIDIC,
    // the second adds a dictionary.
    ResetDictSetupState();
    ui->boxes.clear();
    ui->answers = {ui::IdYes, ui::IdYes};
    // The callback stands in for the setup dialog: the first run stores only a KANJIDIC path, so
    // the check asks again, and the second run adds one record and its count.
    CheckDictFilesSetup([&] {
        if (++runs == 1) profile->WriteString(kDictFilesSection, kKanjidicValue, "k");
        else profile->WriteString(kDictFilesSection, "Edict1", "+|t|p||1||1"), profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(GetDictSetupState(), 1);
    ASSERT_EQ(ui->boxes.size(), 2u);
    // The second question starts with the dictionary paragraph, since the KANJIDIC part is already
    // done.
    EXPECT_EQ(ui->boxes[1].text.rfind("In order to use the Dictionary Dialog", 0), 0u);

    // Complete from the start: no question.
    ResetDictSetupState();
    ui->boxes.clear();
    // The values written by the previous block are still in the profile, so the setup is already
    // complete, no question is asked, and the empty callback is never called.
    CheckDictFilesSetup({});
    EXPECT_EQ(GetDictSetupState(), 1);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(DictSetupTest, DownloadPageIsASetting) {
    // With no value stored, the default page is returned; a stored value replaces it.
    EXPECT_EQ(DictionaryDownloadPage(), kDefaultDownloadPage);
    profile->WriteString(kDictFilesSection, kDownloadPageValue, "https://example.org/dicts");
    EXPECT_EQ(DictionaryDownloadPage(), "https://example.org/dicts");
}

// A first user's setup adds a Japanese dictionary while no defined language,
// or another one, is current; the dictionary window would then ask for a
// dictionary again and again. The setup names the language to make current.
TEST_F(DictSetupTest, NamesTheLanguageThatServesTheDictionariesWhenTheCurrentOneHasNone) {
    // The language tools are rebuilt from the profile below, so any earlier instance is destroyed
    // first.
    DestroyLanguageTools();
    // A general font that is no defined language's (a face chosen for none).
    profile->WriteString("Fonts", "GeneralFont", "Arial");
    profile->WriteInt("Fonts", "GeneralFontCharSet", 128);
    CreateJapaneseLanguageTools();
    GetLanguageTools()->AddMissingPredefinedLanguages();
    ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "no language");
    struct Dict { const char* language; bool active; };
    struct Case {
        const char* current;   // null: as fresh
        std::vector<Dict> dicts;
        const char* expected;
    };
    // Traced cases: an active Japanese dictionary names Japanese unless Japanese is current; a
    // record with an empty language serves every language, so nothing is named; an inactive
    // English dictionary for the current English also names nothing; among several dictionaries,
    // the active Japanese wins over the inactive Korean and the undefined Klingon; an inactive
    // Korean alone still names Korean.
    const Case cases[] = {
        {nullptr, {{"Japanese", true}}, "Japanese"},
        {"English", {{"Japanese", true}}, "Japanese"},
        {"Japanese", {{"Japanese", true}}, ""},
        {"English", {{"Japanese", true}, {"", true}}, ""},            // one serves every language
        {"English", {{"Japanese", false}, {"English", false}}, ""},   // the window activates it
        {"English", {{"Klingon", true}, {"Korean", false}, {"Japanese", true}}, "Japanese"},
        {"English", {{"Korean", false}}, "Korean"},
        {"English", {{"Klingon", true}}, ""},                          // not defined here
        {"English", {}, ""},
    };
    for (const Case& c : cases) {
        // The selected language stays across cases; only the first case, with no language, relies
        // on the fresh state.
        if (c.current) {
            LanguageToolsRef tools = GetLanguageTools();
            tools->SelectLanguage(tools->FindLanguageIndex(c.current));
        }
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), c.current ? c.current : "no language");
        for (size_t i = 0; i < c.dicts.size(); ++i) {
            CDictFileSettings s;
            s.title = "d" + std::to_string(i);
            s.textPath = "/nowhere";
            s.language = c.dicts[i].language;
            s.active = c.dicts[i].active ? 1 : 0;
            ASSERT_TRUE(WriteDictFileSettings(int(i), s));
        }
        // Records from earlier cases stay stored, so only this count limits which records are
        // seen.
        profile->WriteInt(kDictFilesSection, kEdictCountValue, int(c.dicts.size()));
        EXPECT_EQ(LanguageToServeDictionaries(), c.expected) << (c.current ? c.current : "fresh");
    }
    DestroyLanguageTools();

    // The fingerprint tells a changed setup from an unchanged one.
    profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
    // The fingerprint is stable across calls, changes when a record's active flag flips, returns
    // when it flips back, and changes with the count.
    const std::string before = DictFilesFingerprint();
    EXPECT_EQ(DictFilesFingerprint(), before);
    CDictFileSettings s = ReadDictFileSettings(0);
    s.active = 1 - s.active;
    ASSERT_TRUE(WriteDictFileSettings(0, s));
    EXPECT_NE(DictFilesFingerprint(), before);
    s.active = 1 - s.active;
    ASSERT_TRUE(WriteDictFileSettings(0, s));
    EXPECT_EQ(DictFilesFingerprint(), before);
    profile->WriteInt(kDictFilesSection, kEdictCountValue, 0);
    EXPECT_NE(DictFilesFingerprint(), before);
}

}  // namespace
