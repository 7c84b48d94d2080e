/*
 * Covers the storage of dictionary records as "|"-separated strings in the "DictFiles" profile
 * section: parsing them back into CDictFileSettings, forming value names from record indices,
 * bounding the stored count, and refusing records that cannot be stored. The same file also checks
 * CDictionaryFile: path lookup through the profile, the progress window and Stop handling, the
 * step interval, and where a default index file is placed. Each test first writes values through a
 * ScopedProfile and then checks what the functions under test read back from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <vector>

#include "dict/DictionaryFile.h"
#include "platform/Services.h"
#include "tests/support/CountingProfile.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

// One stored record string and the fields ReadDictFileSettings should give for it, in record
// order: active flag, title, text path, index path, line count, language, index flag.
struct RecordCase {
    const char* stored;   // null: no value
    int active;
    const char* title;
    const char* text;
    const char* index;
    int lines;
    const char* language;
    bool useIndex;
};
// Names the case by its input in test listings.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << (c.stored ? c.stored : "(none)"); }


class DictRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DictRecordTest, ReadsTheRecord) {
    const RecordCase& c = GetParam();
    ScopedProfile<> profile;
    // Index 0 reads the value "Edict1"; the null case writes nothing, so it checks the defaults
    // for an absent value.
    if (c.stored) profile->WriteString("DictFiles", "Edict1", c.stored);
    CDictFileSettings s = ReadDictFileSettings(0);
    EXPECT_EQ(s.active, c.active);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.textPath, c.text);
    EXPECT_EQ(s.indexPath, c.index);
    EXPECT_EQ(s.lineCount, c.lines);
    EXPECT_EQ(s.language, c.language);
    EXPECT_EQ(s.useIndex, c.useIndex);
}

// Traced cases: "abc" as the line count reads as 0; the index flag is false only for "0", while
// "2" or a missing field gives true; fields after the seventh are ignored; a blank before "+", an
// empty first field or "-" all give active 0; a line count of -1 is kept.
INSTANTIATE_TEST_SUITE_P(
    Records, DictRecordTest,
    ::testing::Values(
        RecordCase{"+|Edict|/d/edict|/d/edict.jdx|180000|Japanese|1", 1, "Edict", "/d/edict", "/d/edict.jdx",
                   180000, "Japanese", true},
        RecordCase{"+|T|/d/e|/d/e.jdx", 1, "T", "/d/e", "/d/e.jdx", 0, "", true},   // four fields
        RecordCase{"+|T|/d/e||12|x|0", 1, "T", "/d/e", "", 12, "x", false},
        RecordCase{"+|T|/d/e||abc||2|extra", 1, "T", "/d/e", "", 0, "", true},
        RecordCase{" +|T|e||1||", 0, "T", "e", "", 1, "", true},                 // blank before "+"
        RecordCase{"|T|e", 0, "T", "e", "", 0, "", true},
        RecordCase{"-|T|e||-1||1", 0, "T", "e", "", -1, "", true},
        RecordCase{nullptr, 0, "", "", "", 0, "", true}));                        // missing value

// The name is "Edict" plus the character '1'+n, so n 8 gives '9', n 9 the next ASCII character
// ':', and n 10 ';'.
TEST(DictSettingsTest, ValueNamesCountAndWriting) {
    EXPECT_EQ(EdictValueName(0), "Edict1");
    EXPECT_EQ(EdictValueName(8), "Edict9");
    EXPECT_EQ(EdictValueName(9), "Edict:");
    EXPECT_EQ(EdictValueName(10), "Edict;");

    ScopedProfile<> profile;
    // With no "EdictCount" stored, the count is 0.
    EXPECT_EQ(GetEdictCount(), 0);
    profile->WriteInt("DictFiles", "EdictCount", 2);
    profile->WriteString("DictFiles", "Edict1", "+|One|/d/one||0||1");
    profile->WriteString("DictFiles", "Edict2", "+|Two|/d/two||0||1");
    EXPECT_EQ(GetEdictCount(), 2);

    CDictFileSettings s;
    s.active = 1;
    s.title = "Main";
    s.textPath = "/d/edict";
    s.lineCount = 42;
    s.useIndex = false;
    // Index 9 goes to "Edict:"; the empty index path and language stay as empty fields, and
    // useIndex false is written as "0".
    ASSERT_TRUE(WriteDictFileSettings(9, s));
    EXPECT_EQ(profile->GetString("DictFiles", "Edict:", ""), "+|Main|/d/edict||42||0");
    CDictFileSettings back = ReadDictFileSettings(9);
    EXPECT_EQ(back.title, "Main");
    EXPECT_EQ(back.lineCount, 42);
    EXPECT_FALSE(back.useIndex);

    // A "|" in a field would shift the fields: refused, nothing written.
    s.title = "a|b";
    // Index 2 would be "Edict3"; the check that follows shows the refusal happens before any
    // write.
    EXPECT_FALSE(WriteDictFileSettings(2, s));
    EXPECT_FALSE(profile->HasValue("DictFiles", "Edict3"));
}

TEST(DictSettingsTest, CountIsBoundedByTheRecordsPresent) {
    // "EdictCount" beyond the records: the count ends at the last record
    // present (a gap before it reads as an inactive record), and no more
    // than the names the records can have.
    ScopedProfile<CountingProfile> profile;
    // Case "Edict:" gives 10 because it is index 9; the lowercase "edict3" still ends the count at
    // 3, so the lookup here ignores letter case; a negative stored count gives 0.
    struct Case { int stored; std::vector<std::string> records; int expected; } cases[] = {
        {INT_MAX, {"Edict1", "Edict2"}, 2},
        {INT_MAX, {"Edict1", "Edict:"}, 10},
        {1, {"Edict1", "Edict2"}, 1},
        {INT_MAX, {}, 0},
        {INT_MAX, {"edict3"}, 3},
        {-5, {"Edict1"}, 0},
    };
    for (const Case& c : cases) {
        profile->DeleteSection("DictFiles");
        profile->WriteInt("DictFiles", "EdictCount", c.stored);
        for (const std::string& name : c.records) profile->WriteString("DictFiles", name, "+|t|/d/x||0||1");
        // Reads are counted only from here, so the writes above do not count toward the bound
        // below.
        profile->ResetReads();
        int count = 0;
        EXPECT_NO_THROW({
            count = GetEdictCount();
            for (int n = 0; n < count; ++n) ReadDictFileSettings(n);
        });
        EXPECT_EQ(count, c.expected) << c.stored << " " << c.records.size();
        // At most two reads beyond one per record, so GetEdictCount may not probe names all the
        // way to a stored INT_MAX.
        EXPECT_LE(profile->Reads(), size_t(c.expected) + 2);
    }
    // Every record name of a bounded count is distinct.
    std::set<std::string> names;
    for (int n = 0; n < kMaxEdictRecords; ++n) names.insert(EdictValueName(n));
    EXPECT_EQ(names.size(), size_t(kMaxEdictRecords));
}

TEST(DictFileTest, PathFromTheSettingsAndFileTests) {
    ScopedProfile<> profile;
    CDictionaryFile kanjidic("Kanjidic");
    // With no "Kanjidic" value the path falls back to "nofile.txt", which does not exist here.
    EXPECT_EQ(kanjidic.GetPath(), "nofile.txt");
    EXPECT_FALSE(kanjidic.FileExists());
    profile->WriteString("DictFiles", "Kanjidic", Fixture("small.euc.edict"));
    // The path is looked up when FileExists is called, not in the constructor, so the later
    // profile write takes effect.
    EXPECT_TRUE(kanjidic.FileExists());
    // A folder opens for reading on this system, but is no dictionary.
    profile->WriteString("DictFiles", "Kanjidic", "/");
    EXPECT_FALSE(kanjidic.FileExists());
    EXPECT_FALSE(CDictionaryFile::CanOpenFile(""));
}

TEST(DictFileTest, StepIntervalIsAtLeastOneLine) {
    // Probe only gives access to the two-argument constructor to set an interval.
    struct Probe : CDictionaryFile {
        explicit Probe(int interval) : CDictionaryFile("", interval) {}
    };
    // The interval is a tenth of the value and never below 1: 80000 gives 8000, while 9 gives 0,
    // which is raised to 1, as are 0 and -1.
    EXPECT_EQ(Probe(80000).GetStepInterval(), 8000);
    EXPECT_EQ(Probe(9).GetStepInterval(), 1);
    EXPECT_EQ(Probe(0).GetStepInterval(), 1);
    EXPECT_EQ(Probe(-1).GetStepInterval(), 1);
}

TEST(DictFileTest, ProgressWindowAndStop) {
    struct Factory : IProgressFactory {
        std::string caption;
        std::unique_ptr<IProgress> Create(const std::string& c) override {
            caption = c;
            auto p = std::make_unique<CountingProgress>();
            // The progress reports Stop after two steps, so the third StepProgress call returns
            // false.
            p->stopAfter = 2;
            return p;
        }
    };
    ScopedProgressFactory<Factory> factory;
    CDictionaryFile file("", 100);
    file.ShowProgress("My dictionary");
    EXPECT_EQ(factory->caption, "My dictionary");
    EXPECT_TRUE(file.IsSearchRunning());
    EXPECT_TRUE(file.StepProgress());
    EXPECT_TRUE(file.StepProgress());
    EXPECT_FALSE(file.StepProgress());   // Stop pressed
    EXPECT_FALSE(file.IsSearchRunning());
    file.CloseProgress();

    // Without a visible window the factory is not asked.
    factory->caption.clear();
    // With the window hidden, ShowProgress does not call the factory, and stepping always
    // continues.
    file.SetShowProgress(0);
    file.ShowProgress("hidden");
    EXPECT_EQ(factory->caption, "");
    EXPECT_TRUE(file.StepProgress());
}

TEST(DictFileTest, DefaultIndexPlace) {
    TempDir dir;
    EXPECT_TRUE(IsFolderWritable(dir.Path()));
    EXPECT_EQ(DefaultIndexPath(dir / "edict"), dir / "edict.jdx");

    // A folder where no file can be created: the user's data folder.
    WriteFile(dir / "plain", "x");
    // Both variables are saved first and restored at the end, so later tests see the environment
    // unchanged.
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    bool had = std::getenv("XDG_DATA_HOME") != nullptr;
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    EXPECT_FALSE(IsFolderWritable(dir / "plain"));
    // In an unwritable folder the index moves to the XDG data folder, under a subfolder of that
    // folder.
    EXPECT_EQ(DefaultIndexPath(dir / "plain/edict"), dir / "data/Lexavine/edict.jdx");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share/Lexavine");
    ::setenv("HOME", home.c_str(), 1);
    if (had) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
