// Input that is not what a reader expects: named pipes instead of files,
// lines far longer than any entry, names at the folder's limit, documents at
// the stored form's limit, settings files of garbage.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "dict/KanjidicDictionary.h"
#include "editing/ListImport.h"
#include "lang/LanguageTools.h"
#include "model/Entry.h"
#include "persist/FileIo.h"
#include "persist/XmlDocument.h"
#include "platform/ProfileFile.h"
#include "platform/RegularFile.h"
#include "tests/core/dict_support.h"
#include "tests/support/TestServices.h"

using namespace dict_test;

namespace {

// Runs the reader; a reader still blocked after a few seconds (in the open
// of the pipe, waiting for a writer) is released by opening the pipe's
// writing end, and the case fails instead of hanging the test run.
bool ReturnsAtOnce(const std::string& fifo, const std::function<void()>& reader) {
    auto done = std::async(std::launch::async, reader);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
    }
    return false;
}

class HostileInput : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedProgressFactory<StoppingFactory> progress;
    TempDir dir;

    std::string Fifo() {
        const std::string path = dir / "pipe";
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    void ConfigureEdict(const std::string& text, const std::string& index) {
        CDictFileSettings s;
        s.active = 1;
        s.title = "Test dictionary";
        s.textPath = text;
        s.indexPath = index;
        s.useIndex = !index.empty();
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }

    std::vector<std::unique_ptr<CEntry>> Hits(const std::string& utf8Query, bool* indexed = nullptr) {
        std::vector<std::unique_ptr<CEntry>> hits;
        CEdictDictionary reader;
        if (!reader.Open(CJString(Euc(utf8Query), CJString::kEuc), 0, 0)) return hits;
        if (indexed) *indexed = reader.IsIndexed();
        while (auto hit = reader.Next()) hits.push_back(std::move(hit));
        reader.Close();
        return hits;
    }
};

}  // namespace

// ---- named pipes -------------------------------------------------------------

TEST_F(HostileInput, NamedPipesAreRefusedAtOnceByEveryReader) {
    const std::string fifo = Fifo();
    const std::string edict = dir / "edict";
    WriteFile(edict, Euc("犬 [いぬ] /dog/\n"));

    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"document", [&] {
             std::vector<uint8_t> bytes;
             EXPECT_FALSE(ReadWholeFile(fifo, bytes));
             EXPECT_EQ(LastFileError(), "it is not a regular file");
         }},
        {"entry list", [&] {
             std::string text, error;
             EXPECT_FALSE(listimport::ReadSourceFile(fifo, text, error));
             EXPECT_EQ(error, "it is not a regular file");
         }},
        {"dictionary check and line count", [&] {
             EXPECT_FALSE(CanOpenDictFile(fifo));
             EXPECT_EQ(CountDictLines(fifo), 0);
         }},
        {"dictionary text", [&] {
             ConfigureEdict(fifo, "");
             EXPECT_TRUE(Hits("dog").empty());
         }},
        {"dictionary index", [&] {
             ConfigureEdict(edict, fifo);
             bool indexed = true;
             EXPECT_EQ(Hits("dog", &indexed).size(), 1u) << "the scan answers";
             EXPECT_FALSE(indexed);
         }},
        {"index generator", [&] {
             CountingProgress p;
             CEdictIndexGenerator g;
             EXPECT_EQ(g.Generate(fifo, dir / "pipe.jdx", {}, p), CEdictIndexGenerator::kCannotRead);
         }},
        {"KANJIDIC", [&] {
             profile->WriteString(kDictFilesSection, kKanjidicValue, fifo);
             ClearKanjiCache();
             CKanjidicDictionary k;
             CKanjidicEntry e;
             k.GetKanjiLine(Euc("亜"), e);
             EXPECT_TRUE(e.empty());
         }},
        {"settings", [&] {
             FileProfile settings(fifo);
             EXPECT_TRUE(settings.ValueNames("Languages").empty());
             settings.WriteInt("Languages", "LangCnt", 1);
             settings.Flush();  // never written over
         }},
    };
    for (const Case& c : cases) EXPECT_TRUE(ReturnsAtOnce(fifo, c.run)) << c.what << " waited for a writer";
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";

    std::string reason;
    EXPECT_EQ(OpenRegularFileForReading(dir.Path(), &reason), -1);
    EXPECT_EQ(reason, "it is a folder, not a file");
    EXPECT_EQ(OpenRegularFileForReading("/dev/null", &reason), -1);
    EXPECT_EQ(reason, "it is not a regular file");
    const int fd = OpenRegularFileForReading(edict, &reason);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads of the file block as usual";
    ::close(fd);
}

// ---- long lines --------------------------------------------------------------

// A dictionary line far longer than any entry: the hit holds at most
// kMaxDictLine bytes of it, in the scan and in the indexed search, and the
// lines after it are found as usual.
TEST_F(HostileInput, AHugeDictionaryLineIsHeldOnlyUpToTheBound) {
    std::string huge = Euc("長 [なが] /dog/");
    huge.resize(3 * (1u << 20), 'x');
    huge += "/dog/";
    const std::string edict = dir / "edict";
    WriteFile(edict, Euc("犬 [いぬ] /dog/\n") + huge + "\n" + Euc("猫 [ねこ] /cat/\n"));

    for (bool indexed : {false, true}) {
        std::string index;
        if (indexed) {
            index = dir / "edict.jdx";
            CountingProgress p;
            CEdictIndexGenerator g;
            ASSERT_EQ(g.Generate(edict, index, {}, p), CEdictIndexGenerator::kDone);
            EXPECT_EQ(g.GetLineCuts().count, 1);
            EXPECT_EQ(g.GetLineCuts().firstLine, 2);
            EXPECT_LT(g.GetEntryCount(), 100u) << "keys only in the held part of the line";
        }
        ConfigureEdict(edict, index);
        bool used = !indexed;
        auto hits = Hits("dog", &used);
        EXPECT_EQ(used, indexed);
        ASSERT_FALSE(hits.empty());
        size_t longest = 0;
        for (auto& h : hits) longest = std::max(longest, h->GetAttr3().size());
        EXPECT_LE(longest, kMaxDictLine) << (indexed ? "indexed" : "scan");
        if (!indexed) { EXPECT_EQ(hits.size(), 3u) << "the piece with the line's end is a line of its own"; }
        auto cat = Hits("cat");
        ASSERT_EQ(cat.size(), 1u) << (indexed ? "indexed" : "scan");
        EXPECT_EQ(Utf8(cat[0]->GetAttr1()), "猫");
    }
}

TEST_F(HostileInput, TheIndexGeneratorNamesTheLineItCut) {
    std::string huge = Euc("長 [なが] /");
    while (huge.size() < 2 * kMaxDictLine) huge += "dog/";
    EdictIndexRequest request;
    request.dictPath = dir / "edict";
    request.indexPath = dir / "edict.jdx";
    WriteFile(request.dictPath, Euc("犬 [いぬ] /dog/\n") + huge + "\n" + huge + "\n");
    CountingProgress p;
    EXPECT_EQ(RunEdictIndexGeneration(request, p).rfind("SUCCESS: ", 0), 0u);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find("Line 2 of " + request.dictPath + " is longer than 65536 bytes"),
              std::string::npos)
        << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("1 more line"), std::string::npos) << ui->boxes[0].text;
}

TEST_F(HostileInput, AHugeKanjidicLineIsReadAsSeveralLines) {
    std::string huge = Euc("亜 B1 G8 {Asia} ");
    while (huge.size() < 3 * kMaxDictLine) huge += "{xx} ";
    const std::string path = dir / "kanjidic";
    WriteFile(path, huge + "\n" + Euc("唖 B30 S10 {mute} \n"));
    profile->WriteString(kDictFilesSection, kKanjidicValue, path);
    ClearKanjiCache();
    CKanjidicDictionary k;
    CKanjidicEntry e;
    k.GetKanjiLine(Euc("亜"), e);
    EXPECT_EQ(e.GetField("G"), "8");
    EXPECT_LE(e.size(), kMaxDictLine);
    k.GetKanjiLine(Euc("唖"), e);
    EXPECT_EQ(e.GetField("S"), "10");
    ClearKanjiCache();
}

// ---- file names and stored forms ---------------------------------------------

// The temporary file of a save adds 12 bytes to the name: a name near the
// folder's limit still saves, and its leftovers are still found.
TEST_F(HostileInput, NamesAtTheFoldersLimitSave) {
    const long limit = ::pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    for (size_t length : {size_t(limit) - 12, size_t(limit) - 11, size_t(limit) - 1, size_t(limit)}) {
        std::string name(length - 4, 'w');
        name += ".mrm";
        const std::string target = dir / name;
        const std::string data = "contents " + std::to_string(length);
        ASSERT_TRUE(WriteFileReplacing(target, data.data(), data.size())) << length << ": " << LastFileError();
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(target, back));
        EXPECT_EQ(std::string(back.begin(), back.end()), data);

        // A leftover of a killed save of this name is removed by the next.
        const std::string leftover = TemporaryFilePrefix(target) + "a1B2c3";
        EXPECT_LE(leftover.size() - dir.Path().size() - 1, size_t(limit));
        WriteFile(leftover, "half written");
        ASSERT_TRUE(Exists(leftover)) << length;
        ASSERT_TRUE(WriteFileReplacing(target, data.data(), data.size()));
        EXPECT_FALSE(Exists(leftover)) << length;
        ::unlink(target.c_str());
    }
    // Two long names that differ only at their ends have different
    // temporary names.
    const std::string a = dir / (std::string(size_t(limit) - 1, 'x') + "a");
    const std::string b = dir / (std::string(size_t(limit) - 1, 'x') + "b");
    EXPECT_NE(TemporaryFilePrefix(a), TemporaryFilePrefix(b));
}

// A document whose text is larger than the compressed container can hold
// says so, instead of "could not be written".
TEST_F(HostileInput, ADocumentBeyondTheContainersLimitSaysWhy) {
    CXmlDocument xml;
    xml.BeginElement("Document");
    xml.SetAttribute("Text", std::string(kContainerMaxTextLength / 2 + 16, 'a'));
    xml.EndElement();
    const std::string path = dir / "big.mrm";
    EXPECT_FALSE(xml.Save(path, true));
    // Both sizes exact, in bytes (the two differ by a few bytes only), and
    // what to do.
    const std::string& why = LastFileError();
    const size_t open = why.find("text ("), close = why.find(" bytes) is larger");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << why;
    EXPECT_GT(std::stoull(why.substr(open + 6, close - open - 6)), kContainerMaxTextLength) << why;
    EXPECT_NE(why.find("larger than the compressed form allows (" + std::to_string(kContainerMaxTextLength) + " bytes)"),
              std::string::npos) << why;
    EXPECT_NE(why.find("split the document"), std::string::npos) << why;
    EXPECT_FALSE(Exists(path));
}

// ---- settings ------------------------------------------------------------------

TEST_F(HostileInput, SettingsFilesOfGarbageLongLinesAndDuplicatesStillRead) {
    const std::string path = dir / "settings.conf";
    std::string text = "\xEF\xBB\xBF[Languages]\nLangCnt=2\n";
    text += "Language1=" + std::string(kMaxProfileLine + 10, 'x') + "\n";   // passed over
    text += "Language2=Japanese|MS Gothic|128\r\n";
    text += "garbage without an equals sign\n[unclosed section\n\x01\x02\xFF\xFE=\n";      // a value after all
    text += "langcnt=3\n";                                                      // the later one counts
    text += "[languages]\nLanguage3 = \"  Elvish\\t\\\"x\\\"  \"\n";         // the same section again
    text += "; a comment\n# another\n[Recent\\ File\\ List]\nFile1=/a b/c.mrm\n";
    WriteFile(path, text);
    {
        FileProfile p(path);
        EXPECT_EQ(p.GetInt("Languages", "LangCnt", 0), 3);
        EXPECT_FALSE(p.HasValue("Languages", "Language1"));
        EXPECT_EQ(p.GetString("LANGUAGES", "language2", ""), "Japanese|MS Gothic|128");
        EXPECT_EQ(p.GetString("Languages", "Language3", ""), "  Elvish\t\"x\"  ");
        EXPECT_EQ(p.GetString("Recent File List", "File1", ""), "/a b/c.mrm");
        p.WriteString("Languages", "Language4", "Fran\xE7" "ais");
        p.WriteString("Languages", "Language5", "8bit:41");
        p.WriteString("Languages", "Language6", "line\nbreak\\");
    }
    FileProfile again(path);  // what was written reads back byte for byte
    EXPECT_EQ(again.GetString("Languages", "Language3", ""), "  Elvish\t\"x\"  ");
    EXPECT_EQ(again.GetString("Languages", "Language4", ""), "Fran\xE7" "ais");
    EXPECT_EQ(again.GetString("Languages", "Language5", ""), "8bit:41");
    EXPECT_EQ(again.GetString("Languages", "Language6", ""), "line\nbreak\\");
    EXPECT_EQ(again.GetString("Recent File List", "File1", ""), "/a b/c.mrm");
    EXPECT_EQ(again.ValueNames("Languages").size(), 7u);
    EXPECT_EQ(again.GetString("Languages", "\x01\x02\xFF\xFE", "?"), "");
    EXPECT_NE(ReadFile(path).find("File1=/a b/c.mrm\n"), std::string::npos) << ReadFile(path);

    // Random bytes: read without a word, nothing found, nothing written.
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 1 << 20; ++i) noise += char((x = x * 1103515245u + 12345u) >> 24);
    WriteFile(path, noise);
    {
        FileProfile p(path);
        EXPECT_FALSE(p.HasValue("Languages", "LangCnt"));
    }
    EXPECT_EQ(ReadFile(path), noise) << "an unchanged store writes nothing";
    EXPECT_TRUE(ui->boxes.empty());
}

// A kill while the settings are written leaves a temporary file behind; the
// next write of the settings removes it, but never one that a running writer
// still holds (locked), nor a file of another name.
TEST_F(HostileInput, SettingsLeftoversGoAtTheNextWriteUnlessAWriterHoldsThem) {
    const std::string path = dir / "settings.conf";
    WriteFile(path, "[App]\nRuns=1\n");
    const std::string leftover = dir / ".settings.tmp-a1B2c3", held = dir / ".settings.tmp-H0ld3n",
                      other = dir / ".settings.tmp-abc";
    for (const std::string& f : {leftover, held, other}) WriteFile(f, std::string(1000, 'x'));
    const int lock = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    {
        FileProfile p(path);
        p.WriteInt("App", "Runs", 2);
        p.Flush();
    }
    ::close(lock);
    EXPECT_FALSE(Exists(leftover));
    EXPECT_TRUE(Exists(held)) << "a writer still holds it";
    EXPECT_TRUE(Exists(other));
    EXPECT_EQ(FileProfile(path).GetInt("App", "Runs", 0), 2);
    int temporaries = 0;
    for (const std::string& f : {leftover, held, other}) temporaries += Exists(f);
    EXPECT_EQ(temporaries, 2);
}

TEST_F(HostileInput, ManyLanguageRecordsCostALookupEach) {
    const std::string path = dir / "settings.conf";
    std::string text = "[Languages]\nLangCnt=200000\n";
    for (int n = 1; n <= 200000; ++n) text += "Language" + std::to_string(n) + "=Lang" + std::to_string(n) + "|Arial|0|140|400|0|0|101\n";
    WriteFile(path, text);
    FileProfile p(path);
    EXPECT_EQ(p.GetString("Languages", "Language199999", "").substr(0, 10), "Lang199999");
    EXPECT_EQ(p.ValueNames("Languages").size(), 200001u);

    // The language lookups read the first thousand records, not all of them:
    // each lookup walks the records, and start-up makes several.
    for (int n = 1; n <= 200000; ++n)
        profile->WriteString("Languages", "Language" + std::to_string(n),
                             "Lang" + std::to_string(n) + "|Arial|0|140|400|0|0|101");
    profile->WriteInt("Languages", "LangCnt", 200000);
    CLanguageTools tools;
    EXPECT_EQ(tools.GetLanguageCount(), 1000);
    EXPECT_EQ(tools.FindLanguageIndex("Lang1000"), 1000);
    EXPECT_EQ(tools.FindLanguageIndex("Lang1001"), -1);
    tools.AddMissingPredefinedLanguages();
    EXPECT_EQ(tools.GetLanguageName(1001), "Lang1001") << "a record beyond the bound is never written over";
    EXPECT_EQ(profile->GetInt("Languages", "LangCnt", 0), 200000);
    EXPECT_EQ(tools.GetLanguageCount(), 1000);
}
