// A settings file that is no settings file is never written over, and
// language records beyond the bound of the read are never written over.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lang/LanguageTools.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist_support.h"
#include "platform/ProfileFile.h"

using namespace persist_test;

namespace {

void Write(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size())) << path;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A word-list document, compressed or plain, made by the program itself.
std::string DocumentBytes(bool compressed) {
    Doc doc;
    doc->SetAttrLanguages("English", "English", "English", "English");
    CLesson* l = doc->NewLesson();
    l->SetName("Words", false);
    auto* e = new CEntry(nullptr, 0, 0);
    e->SetAttr1("water");
    l->GetStack(1)->InsertEntry(e, true);
    const std::string path = TempDir() + (compressed ? "/doc.mrm" : "/doc.xml");
    EXPECT_TRUE(SaveXml(*doc, path, compressed));
    return Bytes(path);
}

}  // namespace

// A document, a list, random bytes or a settings text with NUL bytes given
// as the settings file: the store starts empty, the file is named once on
// standard error with the reason, and what the program writes (a change, a
// flush, the end) never reaches the file. Repeated with a second store on
// the same file.
TEST(SettingsRefusal, AFileThatIsNoSettingsFileIsLeftUntouched) {
    Env env;
    std::string noise;
    uint32_t x = 4711;
    for (int i = 0; i < 64 * 1024; ++i) noise += char((x = x * 1103515245u + 12345u) >> 24);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a compressed document", DocumentBytes(true), "it holds NUL bytes"},
        {"a plain XML document", DocumentBytes(false), "line 1 is no \"[section]\" or \"key=value\" line"},
        {"a word list", "dog\tHund\ncat\tKatze\n", "line 1 is no \"[section]\" or \"key=value\" line"},
        {"settings with a NUL byte", std::string("[App]\nRuns=1\n\0\n", 16), "it holds NUL bytes"},
        {"text before settings", "; notes\r\n\r\nsome text\r\n[App]\r\nRuns=1\r\n",
         "line 3 is no \"[section]\" or \"key=value\" line"},
        {"a document's first line split", "<MemorA><Header>\n<AttrName N1=\"Entry\"/>\n",
         "line 1 is no \"[section]\" or \"key=value\" line"},
        {"64 KB of random bytes", noise, "it holds NUL bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempDir() + "/not-settings";
        Write(path, c.bytes);
        for (int round = 0; round < 2; ++round) {
            testing::internal::CaptureStderr();
            {
                FileProfile p(path);
                EXPECT_TRUE(p.ValueNames("App").empty());
                EXPECT_FALSE(p.HasValue("Languages", "LangCnt"));
                p.WriteInt("App", "Runs", 2);
                p.WriteString("Recent File List", "File1", "/a/b.mrm");
                p.Flush();
            }
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(Bytes(path), c.bytes) << "round " << round;
            EXPECT_EQ(Count(said, path), 1u) << said;
            EXPECT_EQ(Count(said, "\n"), 1u) << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        }
    }

    // Settings the program wrote, with comments, blank lines, CR LF line
    // ends, a line beyond the held length and every escape: read and written.
    const std::string path = TempDir() + "/settings.conf";
    std::string text = "; comment\r\n# another\r\n\r\n[Recent\\ File\\ List]\r\nFile1=/a b/c.mrm\r\n[Languages]\r\n"
                       "LangCnt = 1\r\nLanguage1=English|Arial|0|140|400|0|0|101\r\n\t\r\nLong=" +
                       std::string(kMaxProfileLine + 10, 'x') + "\r\n";
    Write(path, text);
    testing::internal::CaptureStderr();
    {
        FileProfile p(path);
        EXPECT_EQ(p.GetInt("Languages", "LangCnt", 0), 1);
        EXPECT_EQ(p.GetString("Recent File List", "File1", ""), "/a b/c.mrm");
        p.WriteInt("App", "Runs", 2);
        p.WriteString("App", std::string("nul\0name", 8), std::string("nul\0value", 9));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string written = Bytes(path);
    EXPECT_NE(written.find("Runs=2\n"), std::string::npos) << written;
    EXPECT_EQ(written.find('\0'), std::string::npos) << "the store never writes a NUL byte";
    testing::internal::CaptureStderr();
    {
        FileProfile again(path);   // its own file is a settings file
        EXPECT_EQ(again.GetInt("App", "Runs", 0), 2);
        EXPECT_EQ(again.GetString("App", std::string("nul\0name", 8), ""), "");
        EXPECT_EQ(again.GetString("App", "nul name", ""), std::string("nul\0value", 9));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// 100,000 language records: the read stops at its bound of 1,000, and adding
// the predefined languages writes nothing over the records past it (nor the
// count); the file is the same after the store is gone. With room below the
// bound they go into free numbers there.
TEST(SettingsRefusal, LanguageRecordsPastTheBoundAreNeverWrittenOver) {
    Env env;
    const std::string path = TempDir() + "/many-languages.conf";
    std::string text = "[Languages]\nLangCnt=100000\n";
    for (int n = 1; n <= 100000; ++n)
        text += "Language" + std::to_string(n) + "=Lang" + std::to_string(n) + "|Arial|0|140|400|0|0|101\n";
    Write(path, text);
    for (int round = 0; round < 2; ++round) {
        {
            ScopedService<FileProfile, IProfile> file(path);
            CLanguageTools tools;
            EXPECT_EQ(tools.GetLanguageCount(), 1000);
            tools.AddMissingPredefinedLanguages();
            EXPECT_EQ(tools.GetLanguageName(1001), "Lang1001");
            EXPECT_EQ(tools.GetLanguageName(1005), "Lang1005");
            EXPECT_EQ(file->GetInt("Languages", "LangCnt", 0), 100000);
        }
        EXPECT_TRUE(Bytes(path) == text) << "round " << round << ": the settings file was written";
    }

    // Records 1-3 and 7 and two past the bound, a count of 1,002: the
    // predefined languages follow record 7; the records past the bound and
    // the count that reaches them stay.
    text = "[Languages]\nLangCnt=1002\n";
    for (int n : {1, 2, 3, 7, 1001, 1002})
        text += "Language" + std::to_string(n) + "=Lang" + std::to_string(n) + "|Arial|0|140|400|0|0|101\n";
    Write(path, text);
    {
        ScopedService<FileProfile, IProfile> file(path);
        CLanguageTools tools;
        EXPECT_EQ(tools.GetLanguageCount(), 7);
        tools.AddMissingPredefinedLanguages();
        EXPECT_EQ(tools.GetLanguageName(7), "Lang7");
        const int predefined = int(tools.GetPredefinedLanguages().size());
        ASSERT_GE(predefined, 1);
        for (int n = 8; n < 8 + predefined; ++n)
            EXPECT_TRUE(tools.IsPredefinedLanguage(tools.GetLanguageName(n))) << n;
        EXPECT_EQ(tools.GetLanguageName(1001), "Lang1001");
        EXPECT_EQ(tools.GetLanguageName(1002), "Lang1002");
        EXPECT_EQ(file->GetInt("Languages", "LangCnt", 0), 1002);
        EXPECT_EQ(tools.GetLanguageCount(), 7 + predefined);
    }
}
