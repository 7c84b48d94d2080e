/*
 * Runs the probe command-line tool on the stored-form fixtures and checks its exit status and
 * output. The first test converts each text fixture into a container and requires that dumping the
 * container prints exactly what dumping the text prints, and that the xml command starts with the
 * container header. The second test feeds missing paths, a folder and broken containers to every
 * loading command. Each must fail with one line that names the file once, with its reason.
 */
#include <gtest/gtest.h>

#include "probe_support.h"
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "persist/Container.h"
#include "persist_support.h"

using namespace persist_test;

namespace {


}  // namespace

TEST(PersistProbe, ConvertThenDumpEqualsDumpOfTheOriginal) {
    for (const char* name : {"v10.txt", "v11.txt", "v20.txt", "older.txt"}) {
        const std::string in = Fixture(name);
        // The container keeps the fixture's name plus .mrm, so the check after the loop can reopen
        // v11.txt.mrm from the same folder.
        const std::string out = TempDir() + "/" + name + ".mrm";
        ProbeRun original = Probe("dump '" + in + "'");
        ASSERT_EQ(original.status, 0) << name << ": " << original.out;
        ASSERT_EQ(Probe("convert '" + in + "' '" + out + "'").status, 0) << name;
        ProbeRun converted = Probe("dump '" + out + "'");
        ASSERT_EQ(converted.status, 0) << name << ": " << converted.out;
        EXPECT_EQ(converted.out, original.out) << name;
        EXPECT_NE(original.out.find("lesson 1 "), std::string::npos) << name;

        ProbeRun xml = Probe("xml '" + out + "'");
        EXPECT_EQ(xml.status, 0);
        // 21 is the length of the expected prefix: 8 for <MemorA>, 8 for <Header> and 5 for <ver>.
        EXPECT_EQ(xml.out.compare(0, 21, "<MemorA><Header><ver>"), 0) << xml.out.substr(0, 40);
    }
    // The converted v1.1 file: the sample entry with its statistics.
    ProbeRun v11 = Probe("dump '" + TempDir() + "/v11.txt.mrm'");
    // This relies on the loop above having written v11.txt.mrm, since TempDir returns the same
    // folder for the whole process.
    EXPECT_NE(v11.out.find("\"Haus\" \"Hause\" \"house\" \"\" date 1070000000 known 4 unknown 1"), std::string::npos)
        << v11.out;
}

TEST(PersistProbe, UnloadableFilesGiveOneLineAndFailure) {
    // A sound container whose text is no XML document: the reason is about
    // the XML, not the compressed data.
    auto container = [](const std::string& name, const std::u16string& text) {
        // PackContainer turns the UTF-16 text into container bytes, which are written unchanged to
        // the named file in the temporary folder.
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(PackContainer(text, bytes));
        const std::string path = TempDir() + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    // The line names the file once and the reason, as the program's box does.
    const std::pair<std::string, std::string> cases[] = {
        {Fixture("missing.mrm"), "No such file or directory"},
        {std::string(MEMORA_FIXTURES), "it is a folder, not a file"},
        {container("badxml.mrm", u"<MemorA>\n<Header>\n</MemorA>"), "the document's XML is not well formed at line 3"},
        {container("badgroup.mrm", u"<MemorA><Header></Header>\n<Lesson>\n<Stack></Lesson></MemorA>"),
         "the document's XML is not well formed at line 3"},
        {container("emptyxml.mrm", u""), "the document's XML is empty"},
        {container("nulxml.mrm", std::u16string(64, u'\0')), "the document's XML is empty"},
        {container("blankxml.mrm", u"  \r\n "), "the document's XML is empty"},
    };
    // Every command that loads a document says it the same way.
    const std::string out = TempDir() + "/out";
    // Each of the seven cases runs with each of the three loading commands, 21 probe runs in all.
    for (const auto& [file, reason] : cases)
        for (const std::string& command :
             {"dump '" + file + "'", "convert '" + file + "' '" + out + ".mrm'",
              "entries export '" + file + "' 1 1 1 '" + out + ".txt'"}) {
            ProbeRun r = Probe(command);
            EXPECT_NE(r.status, 0) << command;
            ASSERT_FALSE(r.out.empty()) << command;
            // The first newline being the last character means the output is exactly one line.
            EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
            EXPECT_NE(r.out.find(file + ": " + reason), std::string::npos) << r.out;
            // Equal first and last positions mean the path occurs once, since the check above
            // already found it.
            EXPECT_EQ(r.out.find(file), r.out.rfind(file)) << "the file named once: " << r.out;
        }
    // A text fixture is not a container, so the xml command must also fail with a single line.
    ProbeRun notContainer = Probe("xml '" + Fixture("v11.txt") + "'");
    EXPECT_NE(notContainer.status, 0);
    EXPECT_EQ(notContainer.out.find('\n'), notContainer.out.size() - 1) << notContainer.out;
}
