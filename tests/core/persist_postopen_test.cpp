/*
 * Tests the checks that follow opening a document. One asks for a language when attributes have
 * none; another opens the verify sheet for a language the installation does not define. A third
 * offers to convert attribute texts whose stored character set differs from their language's.
 * Services are swapped for test doubles through InstallService, and the returned previous service
 * is put back at the end of the test. Message boxes are recorded by env.ui, and its queued answers
 * decide the questions. Repeated calls show that a question already answered or declined is not
 * asked again for the same document.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/BoxDefaults.h"
#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/Skill.h"
#include "persist/DocumentIo.h"
#include "persist/PostOpenChecks.h"
#include "persist/XmlForm.h"
#include "persist_support.h"
#include "tests/support/RecordingViews.h"

using namespace persist_test;

namespace {

// The Select Language dialog: cancels a number of times, then chooses.
struct Chooser : ILanguageChooser {
    int cancels = 0;
    std::string language = "Japanese";
    int calls = 0;
    // The first `cancels` calls return false, as a cancel does; later calls set `name` to
    // `language` and fill `font` from the language tools. `calls` counts every call, cancelled or
    // not.
    bool Choose(FontSpec& font, std::string& name, void*) override {
        ++calls;
        if (calls <= cancels) return false;
        name = language;
        GetLanguageTools()->GetLanguageInfo(language, font);
        return true;
    }
};

struct Verifier : IAttributeVerifier {
    int calls = 0;
    bool ok = true;
    std::string title;
    std::string setLanguage;
    // Records how often the sheet was opened and under which title. When `setLanguage` is set,
    // every language in `v` is overwritten with it. Returns `ok` as the sheet's outcome.
    bool Verify(const std::string& t, CDocumentData&, AttributeVerification& v) override {
        ++calls;
        title = t;
        if (!setLanguage.empty())
            for (auto& l : v.languages) l = setLanguage;
        return ok;
    }
};

}  // namespace

TEST(PersistPostOpen, TextDocumentAsksForALanguageUntilChosenOrCancelled) {
    Env env;
    CreateFarEastLanguageTools();   // its EditLanguages asks the installed chooser
    // After installation the service owns the chooser; the raw pointer stays for setting
    // `cancels`, and `prevChooser` is restored at the end so later tests see the earlier service.
    auto* chooser = new Chooser;
    chooser->cancels = 1;
    auto prevChooser = InstallService<ILanguageChooser>(std::unique_ptr<ILanguageChooser>(chooser));
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, Fixture("v11.txt"), false));
    ASSERT_TRUE(HasUnspecifiedLanguage(*doc));
    bool declined = false;
    // The warning box comes first, then the chooser. With `cancels` = 1 its first call returns
    // false, which sets `declined` and leaves the languages unspecified.
    VerifyAttributeLanguages(*doc, &declined);
    // Cancel ends the question for this document: later idle steps ask nothing.
    ASSERT_EQ(env.ui->boxes.size(), 1u);
    EXPECT_TRUE(declined);
    EXPECT_TRUE(HasUnspecifiedLanguage(*doc));
    VerifyAttributeLanguages(*doc, &declined);
    EXPECT_EQ(env.ui->boxes.size(), 1u);
    // Asked again (a new open), the user now chooses.
    declined = false;
    // This call is past `cancels`, so the chooser names Japanese; the checks below show all four
    // attributes take it with character set 128, and the host is marked modified.
    VerifyAttributeLanguages(*doc, &declined);
    ASSERT_EQ(env.ui->boxes.size(), 2u);
    EXPECT_FALSE(declined);
    EXPECT_EQ(env.ui->boxes[0].caption, "No language specified!");
    EXPECT_EQ(env.ui->boxes[0].text,
              "This file contains attributes without language defintions.\nPlease select the correct language in "
              "the next dialog.");
    EXPECT_EQ(env.ui->boxes[0].icon, ui::Warning);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc->GetAttributeLanguage(i), "Japanese");
    EXPECT_EQ(doc->GetAttributeCharset(0), 128);
    EXPECT_EQ(doc->GetSkills().size(), 8u);
    EXPECT_TRUE(doc.host.modified);
    EXPECT_FALSE(HasUnspecifiedLanguage(*doc));
    InstallService<ILanguageChooser>(std::move(prevChooser));
}

TEST(PersistPostOpen, UndefinedLanguageOpensTheSheetOnce) {
    Env env;
    auto* v = new Verifier;
    // A false return leaves "Elvish" undefined, yet the second call opens no sheet, so `calls`
    // stays 1.
    v->ok = false;
    auto prev = InstallService<IAttributeVerifier>(std::unique_ptr<IAttributeVerifier>(v));
    Doc doc;
    doc->SetAttributeLanguage(2, "Elvish");
    ASSERT_TRUE(HasUndefinedLanguage(*doc));
    VerifyAttributeLanguages(*doc);
    VerifyAttributeLanguages(*doc);
    EXPECT_EQ(v->calls, 1);
    EXPECT_EQ(v->title, "Active document: Verify Attribute names and languages");
    EXPECT_EQ(doc->GetAttributeLanguage(2), "Elvish");
    EXPECT_TRUE(env.ui->boxes.empty());   // no conversion offered for an undefined language
    InstallService<IAttributeVerifier>(std::move(prev));
}

TEST(PersistPostOpen, ConversionQuestionAndAnswers) {
    // Attribute index 0 is called "No. 1". The third and fourth arguments are the stored and
    // target character sets, shown by name in the text.
    EXPECT_EQ(CharsetQuestionText(0, "Entry", 128, 100),
              "The attribute No. 1 (Entry) is encoded with 'Ansi - Japanese Shift-JIS', but the\n"
              "corresponding language in this installation is set to 'Unicode'.\n"
              "Do you want to convert the text to 'Unicode' now?\n");
    for (int answer : {ui::IdYes, ui::IdNo}) {
        Env env;
        // The second queued Yes is used only when the first answer is Yes and leads to the
        // question about characters the target cannot hold.
        env.ui->answers = {answer, ui::IdYes};
        Doc doc;
        doc->SetAttrLanguages("English", "English", "English", "English");
        doc->SetAttributeCharset(0, 128);   // stored as Shift-JIS, language now Western
        CLesson* l = doc->NewLesson();
        auto* e = new CEntry(nullptr, 0, 0);
        e->SetAttr1("caf\x83\x4E");   // a katakana in Shift-JIS
        l->GetStack(1)->InsertEntry(e, true);
        VerifyAttributeLanguages(*doc);
        // Yes brings the second question about the katakana that Western
        // cannot hold; its Yes converts (its default is No).
        const size_t boxes = answer == ui::IdYes ? 2u : 1u;
        ASSERT_EQ(env.ui->boxes.size(), boxes);
        EXPECT_EQ(env.ui->boxes[0].caption, "Confirm conversion");
        EXPECT_EQ(env.ui->boxes[0].buttons, ui::YesNo);
        if (answer == ui::IdYes) {
            // The katakana's two bytes become one "?", and character set 0 is stored.
            EXPECT_EQ(e->GetAttr1(), "caf?");
            EXPECT_EQ(doc->GetAttributeCharset(0), 0);
            EXPECT_TRUE(doc.host.modified);
        } else {
            EXPECT_EQ(e->GetAttr1(), "caf\x83\x4E");
            EXPECT_EQ(doc->GetAttributeCharset(0), 128);
        }
        // Asked once per document by the idle step.
        VerifyAttributeLanguages(*doc);
        EXPECT_EQ(env.ui->boxes.size(), boxes);
    }
}

TEST(PersistPostOpen, TextDocumentWithStoredZeroIsNotAsked) {
    Env env;
    Doc doc;
    ASSERT_TRUE(OpenDocument(*doc, Fixture("v11.txt"), false));
    for (int i = 0; i < 4; ++i) doc->SetAttributeLanguage(i, "Japanese");
    // Attributes now say Japanese while the stored value is zero, and this combination shows no
    // conversion box.
    CheckAttributeCharsets(*doc);
    EXPECT_TRUE(env.ui->boxes.empty());
}

TEST(PersistPostOpen, FirstAttributeLanguageFollowsTheDocument) {
    Env env;
    auto* rec = new RecordingAppCommands;
    auto prev = InstallService<IAppCommands>(std::unique_ptr<IAppCommands>(rec));
    Doc doc;
    const std::string current = GetLanguageTools()->GetCurrentLanguageName();
    doc->SetAttributeLanguage(0, current);
    // No command is posted while attribute 0 already has the current language.
    ActivateFirstAttributeLanguage(*doc);
    EXPECT_TRUE(rec->posted.empty());
    // Picks a language that surely differs from the current one.
    const std::string other = current == "Korean" ? "English" : "Korean";
    doc->SetAttributeLanguage(0, other);
    ActivateFirstAttributeLanguage(*doc);
    // The posted id is the base value plus the language's index from the language tools.
    EXPECT_EQ(rec->posted, std::vector<int>{40100 + GetLanguageTools()->FindLanguageIndex(other)});
    doc->SetAttributeLanguage(0, "Elvish");
    // A language the tools do not know posts nothing, so the count stays at one.
    ActivateFirstAttributeLanguage(*doc);
    EXPECT_EQ(rec->posted.size(), 1u);
    InstallService<IAppCommands>(std::move(prev));
}

// A first run: empty settings. The current language is the predefined one
// of the general font's default, so a new document and an all-English list
// ask nothing.
TEST(PersistPostOpen, EmptySettingsAskNothingOnNewOrOnAnEnglishList) {
    Env env;
    auto* v = new Verifier;
    auto prev = InstallService<IAttributeVerifier>(std::unique_ptr<IAttributeVerifier>(v));
    // With empty settings the general font's default makes Japanese the current language. A fresh
    // document takes it for all four attributes, so nothing differs and the verifier is never
    // called.
    const FontSpec general = GetLanguageTools()->GetGeneralFont();
    EXPECT_EQ(general.face, "MS Gothic");
    EXPECT_EQ(general.charset, 128);
    EXPECT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");

    Doc fresh;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh->GetAttributeLanguage(i), "Japanese");
    VerifyAttributeLanguages(*fresh);
    EXPECT_EQ(v->calls, 0);

    const std::string path = ::testing::TempDir() + "/postopen_english.xml";
    {
        // The file names English for all four attributes. Opening it must neither call the
        // verifier nor show a box; on failure the captions of any boxes are printed.
        std::ofstream out(path, std::ios::binary);
        out << "<MemorA><Header><ver>#Memora file format v2.0</ver><Name>sample</Name>"
               "<AttrName N1=\"Entry\" N2=\"Reading\" N3=\"Translation\" N4=\"Comment\"/>"
               "<AttrLang L1=\"English\" L2=\"English\" L3=\"English\" L4=\"English\"/></Header>"
               "<Lesson><Name>Lesson 1</Name><Level1><Card A1=\"word\" A2=\"\" A3=\"meaning\" A4=\"\" TIM=\"0\" "
               "KNO=\"0\" UNK=\"0\" ID=\"1\"/></Level1><Level2/><Level3/><Level4/><Level5/></Lesson></MemorA>";
    }
    Doc english;
    ASSERT_TRUE(OpenDocument(*english, path, false));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(english->GetAttributeLanguage(i), "English");
    VerifyAttributeLanguages(*english);
    EXPECT_EQ(v->calls, 0);
    EXPECT_TRUE(env.ui->boxes.empty()) << ::testing::PrintToString(env.Captions());
    std::remove(path.c_str());
    InstallService<IAttributeVerifier>(std::move(prev));
}

namespace {
CEntry* AddEntry(CDocumentData& doc, const std::string& attr1) {
    // Entries go to stack 1 of the first lesson, creating a lesson only when the document has
    // none, so repeated calls gather them in one stack.
    CLesson* l = doc.GetLessons().empty() ? doc.NewLesson() : doc.GetLessons()[0];
    auto* e = new CEntry(nullptr, 0, 0);
    e->SetAttr1(attr1);
    l->GetStack(1)->InsertEntry(e, true);
    return e;
}
}  // namespace

// A Japanese attribute changed to English: after Yes a second question names
// how many entries lose characters, the first of them and the document; No
// there converts nothing.
TEST(PersistPostOpen, ConversionThatLosesCharactersAsksAgain) {
    const std::string japanese = "\x82\xB6\x82\xE1\x82\xCF\x82\xCB\x82\xB9";   // "じゃぱねせ" in Shift-JIS
    for (int second : {ui::IdYes, ui::IdNo}) {
        SCOPED_TRACE(second == ui::IdYes ? "Yes" : "No");
        Env env;
        // The first Yes accepts the conversion; `second` answers the question about lost
        // characters.
        env.ui->answers = {ui::IdYes, second};
        Doc doc;
        doc->SetAttrLanguages("English", "English", "English", "English");
        doc->SetAttributeCharset(0, 128);
        CEntry* a = AddEntry(*doc, japanese);
        CEntry* b = AddEntry(*doc, "tea \x83\x4E");
        CEntry* c = AddEntry(*doc, "plain");
        CheckAttributeCharsets(*doc);
        // Entries a and b hold characters the Western set lacks, and c is ASCII. The loss question
        // therefore counts 2 entries and quotes the first lost character.
        ASSERT_EQ(env.ui->boxes.size(), 2u) << ::testing::PrintToString(env.Captions());
        EXPECT_EQ(env.ui->boxes[0].text, CharsetQuestionText(0, "Entry", 128, 0));   // the question unchanged
        const auto& loss = env.ui->boxes[1];
        EXPECT_EQ(loss.caption, "Confirm conversion");
        EXPECT_EQ(loss.buttons, ui::YesNo | ui::DefaultNo);
        // Arguments are the attribute index and name, target character set 0, the count of entries
        // that lose characters, the first such character as UTF-8, and the document's name.
        EXPECT_EQ(loss.text, CharsetLossText(0, "Entry", 0, 2, "\xE3\x81\x98", "words.mrm"));
        EXPECT_NE(loss.text.find("2 entries"), std::string::npos);
        EXPECT_NE(loss.text.find("'words.mrm'"), std::string::npos);
        EXPECT_NE(loss.text.find("\"\xE3\x81\x98\""), std::string::npos);   // じ
        EXPECT_EQ(doc->GetAttributeLanguage(0), "English");
        if (second == ui::IdYes) {
            // Each of a's five two-byte characters becomes one "?".
            EXPECT_EQ(a->GetAttr1(), "?????");
            EXPECT_EQ(b->GetAttr1(), "tea ?");
            EXPECT_EQ(doc->GetAttributeCharset(0), 0);
            EXPECT_TRUE(doc.host.modified);
        } else {
            EXPECT_EQ(a->GetAttr1(), japanese);
            EXPECT_EQ(b->GetAttr1(), "tea \x83\x4E");
            EXPECT_EQ(doc->GetAttributeCharset(0), 128);
            // No on the second question leaves the document unmodified, although the first
            // question was answered Yes.
            EXPECT_FALSE(doc.host.modified);
        }
        // An ASCII text is the same under either answer.
        EXPECT_EQ(c->GetAttr1(), "plain");
    }
}

// An attribute named outside ASCII (held in the ANSI code page, 1252 here)
// reads as UTF-8 in both conversion questions, never as raw bytes that
// leave the box empty.
TEST(PersistPostOpen, ConversionQuestionsNameAnAttributeOutsideAscii) {
    Env env;
    env.ui->answers = {ui::IdYes, ui::IdNo};
    Doc doc;
    doc->SetAttrLanguages("English", "English", "English", "English");
    // The name's first byte is in the ANSI code page. Both boxes must show it as the UTF-8 pair
    // "\xC3\x9C".
    doc->SetAttributeName(0, "\xDC" "bersetzung");
    doc->SetAttributeCharset(0, 128);
    CEntry* e = AddEntry(*doc, "caf\x83\x4E");
    VerifyAttributeLanguages(*doc);
    ASSERT_EQ(env.ui->boxes.size(), 2u);
    for (const auto& box : env.ui->boxes)
        EXPECT_NE(box.text.find("(\xC3\x9C" "bersetzung)"), std::string::npos) << box.text;
    // The second answer is No, so the entry keeps its bytes.
    EXPECT_EQ(e->GetAttr1(), "caf\x83\x4E");
}

// A code page that cannot be opened (a wrong AnsiCodePage, a wrong
// Codepages row) converts nothing: one error naming the document, every text
// and the stored character set as they were.
TEST(PersistPostOpen, ConversionWithACodePageThatCannotOpenChangesNothing) {
    struct Case {
        const char* name;
        // `key` selects either a row of "Codepages" or the "AnsiCodePage" option to be set to the
        // code page that cannot be opened. `stored` is the attribute's character set before the
        // check.
        const char* key;
        int stored;
        const char* language;
    };
    const Case cases[] = {
        {"target row", "128", 0, "Japanese"},
        {"ANSI code page", "AnsiCodePage", 0, "Japanese"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Env env;
        if (std::string(k.key) == "AnsiCodePage")
            env.profile->WriteInt("Options", "AnsiCodePage", 99999);
        else
            env.profile->WriteInt("Codepages", k.key, 99999);
        // Only the Yes to the conversion question is queued; the second box is an error and asks
        // nothing.
        env.ui->answers = {ui::IdYes};
        Doc doc;
        doc->SetAttrLanguages(k.language, k.language, k.language, k.language);
        doc->SetAttributeCharset(0, k.stored);
        CEntry* a = AddEntry(*doc, "caf\xE9");
        CEntry* b = AddEntry(*doc, "tea");
        CheckAttributeCharsets(*doc);
        ASSERT_EQ(env.ui->boxes.size(), 2u) << ::testing::PrintToString(env.Captions());
        EXPECT_EQ(env.ui->boxes[1].caption, "Error");
        // The error text names the attribute index and name, the code page that failed and the
        // document.
        EXPECT_EQ(env.ui->boxes[1].text, CharsetFailureText(0, "Entry", 99999, "words.mrm"));
        EXPECT_NE(env.ui->boxes[1].text.find("99999"), std::string::npos);
        // Neither the non-ASCII nor the ASCII entry is changed, so a failed conversion alters no
        // text at all.
        EXPECT_EQ(a->GetAttr1(), "caf\xE9");
        EXPECT_EQ(b->GetAttr1(), "tea");
        EXPECT_EQ(doc->GetAttributeCharset(0), k.stored);
        EXPECT_FALSE(doc.host.modified);
    }
}
