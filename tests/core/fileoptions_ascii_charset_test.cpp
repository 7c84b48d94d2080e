// An attribute whose texts are all ASCII (or empty) has nothing to convert:
// a new language gives it that language's character set without a question,
// in File Options and in Propagate File Options alike.
#include <gtest/gtest.h>

#include "commands/FileOptions.h"
#include "commands/FileOptionsCommands.h"
#include "lang/AttributeText.h"
#include "persist/DocumentIo.h"
#include "persist/PostOpenChecks.h"
#include "persist_support.h"
#include "tests/support/FileOptionsSheets.h"

using namespace persist_test;

namespace {

// A new document as File > New makes it under Japanese: every attribute
// Japanese (Shift-JIS), one lesson with entries whose attribute 3 holds the
// given texts.
struct JapaneseDoc : Doc {
    explicit JapaneseDoc(const std::vector<std::string>& third) {
        data->SetAttrNames("Entry", "Reading", "Translation", "Comment");
        data->SetAttrLanguages("Japanese", "Japanese", "Japanese", "Japanese");
        data->CreateDefaultSkills();
        CLesson* l = data->NewLesson();
        l->SetName("L", false);
        for (const std::string& t : third) {
            auto* e = new CEntry(nullptr, 0, 0);
            e->SetAttr(0, "\x93\xFA");   // 日
            e->SetAttr(2, t);
            e->SetId(int(data->NextEntryId()));
            l->GetStack(1)->InsertEntry(e, true);
        }
    }
};


}  // namespace

TEST(FileOptionsAsciiCharset, AnAttributeWithNothingToConvertTakesTheNewCharsetSilently) {
    struct Case {
        const char* what;
        std::vector<std::string> third;
        size_t questions;   // answered No
        int charset;        // attribute 3's afterwards
    };
    const Case cases[] = {
        {"a new document", {}, 0, 0},
        {"empty texts", {"", ""}, 0, 0},
        {"ASCII texts", {"water", "a \\ b ~ c"}, 0, 0},
        {"a Shift-JIS text among them", {"water", "\x82\xB6"}, 1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        ScopedFileOptionsSheets sheets([] { return std::make_unique<EnglishAttributeSheet<2>>(); });
        env.ui->defaultAnswer = ui::IdNo;
        JapaneseDoc doc(c.third);
        ASSERT_EQ(doc->GetAttributeCharset(2), 128);
        ASSERT_TRUE(doccmd::OpenFileOptions(*doc, optionspage::kGeneral));
        EXPECT_EQ(env.ui->boxes.size(), c.questions) << ::testing::PrintToString(env.Captions());
        EXPECT_EQ(doc->GetAttributeLanguage(2), "English");
        EXPECT_EQ(doc->GetAttributeCharset(2), c.charset);
        EXPECT_EQ(doc->GetAttributeCharset(0), 128) << "the other attributes keep theirs";
        if (c.charset != 0) continue;

        // "café" typed into attribute 3 is stored in the new language's code
        // page and keeps its é through a save and two opens.
        CLesson* lesson = doc->GetLessons()[0];
        auto* e = new CEntry(nullptr, 0, 0);
        e->SetAttr(2, AttributeTextFromUtf8("caf\xC3\xA9", AttributeCodePage(doc->GetAttributeCharset(2))));
        lesson->GetStack(2)->InsertEntry(e, true);
        const std::string path = TempDir() + "/ascii-third.mrm";
        ASSERT_TRUE(SaveXml(*doc, path, true));
        for (int round = 0; round < 2; ++round) {
            Doc back;
            ASSERT_TRUE(OpenDocument(*back, path, false)) << ::testing::PrintToString(env.Captions());
            EXPECT_EQ(back->GetAttributeCharset(2), 0);
            ASSERT_EQ(StackOf(*back, 0, 2)->GetEntryCount(), 1);
            EXPECT_EQ(AttributeTextToUtf8(StackOf(*back, 0, 2)->GetEntries()[0]->GetAttr(2), 0), "caf\xC3\xA9");
        }
        EXPECT_EQ(env.ui->boxes.size(), c.questions) << ::testing::PrintToString(env.Captions());
    }
}

// Propagate File Options over four documents with nothing to convert in
// attribute 3 asks nothing at all; a document whose attribute holds
// Shift-JIS text among them is the only one asked about.
TEST(FileOptionsAsciiCharset, PropagateAsksOnlyAboutTextsToConvert) {
    Env env;
    ScopedFileOptionsSheets sheets([] { return std::make_unique<EnglishAttributeSheet<2>>(); });
    env.ui->defaultAnswer = ui::IdNo;
    JapaneseDoc a({}), b({"one"}), c({"", "two"}), d({"three"}), e({"\x82\xB6"});
    a.host.title = "a.mrm";
    e.host.title = "e.mrm";
    ASSERT_TRUE(doccmd::PropagateFileOptions(*a, {a.data.get(), b.data.get(), c.data.get(), d.data.get()}));
    EXPECT_TRUE(env.ui->boxes.empty()) << ::testing::PrintToString(env.Captions());
    for (JapaneseDoc* doc : {&a, &b, &c, &d}) EXPECT_EQ((*doc)->GetAttributeCharset(2), 0);

    ASSERT_TRUE(doccmd::PropagateFileOptions(*a, {a.data.get(), e.data.get(), b.data.get()}));
    ASSERT_EQ(env.ui->boxes.size(), 1u) << ::testing::PrintToString(env.Captions());
    EXPECT_EQ(env.ui->boxes[0].text, "Document 'e.mrm':\n" + CharsetQuestionText(2, "Translation", 128, 0));
    EXPECT_EQ(e->GetAttributeCharset(2), 128);
}
