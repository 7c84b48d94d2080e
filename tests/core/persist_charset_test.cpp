// Texts whose character set this installation cannot serve, on the way in
// and out: a code page that cannot be opened names itself and the setting
// that chose it; a reading that would turn characters into "?" asks first.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "commands/DocumentCommands.h"
#include "commands/FileOptions.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "persist/PostOpenChecks.h"
#include "persist/XmlForm.h"
#include "editing/ListImport.h"
#include "persist_support.h"
#include "probe_support.h"
#include "tests/support/CountingProfile.h"
#include "tests/support/FileOptionsSheets.h"

using namespace persist_test;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(WriteFileReplacing(path, text.data(), text.size())) << path;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A Japanese list: 日本 in attribute 1 (Shift-JIS), an English attribute 3.
void FillJapanese(CDocumentData& doc) {
    doc.SetAttrLanguages("Japanese", "Japanese", "English", "English");
    CLesson* l = doc.NewLesson();
    l->SetName("Kanji", false);
    auto* e = new CEntry(nullptr, 0, 0);
    e->SetAttr1("\x93\xFA\x96\x7B");
    e->SetAttr3("Japan");
    l->GetStack(3)->InsertEntry(e, true);
    doc.CreateDefaultSkills();
}

}  // namespace

// Once the code page of a stored character set cannot be opened, a save
// says which file, which code page and which setting, and saves nothing;
// an open of a file in that character set says the same after "UTF8
// conversion failed".
TEST(PersistCharset, ACodePageThatCannotBeOpenedIsNamedWithItsSetting) {
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        bool japanese;       // the Japanese list, else an English one with "café"
        bool declineFirst;   // attribute 1 to English, Yes to the conversion first (its "Error" box)
        const char* setting;
    };
    const Case cases[] = {
        {"Shift-JIS row, after the refused conversion", "Codepages", "128", true, true, "\"128\" in the section [Codepages]"},
        {"Shift-JIS row", "Codepages", "128", true, false, "\"128\" in the section [Codepages]"},
        {"ANSI code page", "Options", "AnsiCodePage", false, false, "\"AnsiCodePage\" in the section [Options]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        Doc doc;
        const std::string path = TempDir() + "/unopenable.mrm";
        std::remove(path.c_str());
        if (c.japanese) {
            FillJapanese(*doc);
        } else {
            doc->SetAttrLanguages("English", "English", "English", "English");
            CLesson* l = doc->NewLesson();
            auto* e = new CEntry(nullptr, 0, 0);
            e->SetAttr1("caf\xE9");
            l->GetStack(3)->InsertEntry(e, true);
        }
        ASSERT_TRUE(SaveDocument(*doc, path));   // saved while the code page opens
        const std::string before = Bytes(path);
        env.profile->WriteInt(c.section, c.key, 99999);
        if (c.declineFirst) {
            env.ui->answers = {ui::IdYes};
            doc->SetAttributeLanguage(0, "English");
            doc->CreateAttributeFonts();
            CheckAttributeCharsets(*doc);
            ASSERT_EQ(env.ui->boxes.size(), 2u) << ::testing::PrintToString(env.Captions());
            EXPECT_EQ(env.ui->boxes[1].caption, "Error");
        }
        env.ui->boxes.clear();
        doc->SetModified(true);
        EXPECT_FALSE(SaveDocument(*doc, path));
        ASSERT_EQ(env.ui->boxes.size(), 1u) << ::testing::PrintToString(env.Captions());
        const std::string& save = env.ui->boxes[0].text;
        EXPECT_EQ(save.rfind("Save Failure\n\n" + path + "\n", 0), 0u) << save;
        EXPECT_EQ(env.ui->boxes[0].icon, ui::NoIcon);
        EXPECT_TRUE(Has(save, "code page 99999")) << save;
        EXPECT_TRUE(Has(save, c.setting)) << save;
        EXPECT_TRUE(doc.host.modified);
        EXPECT_EQ(Bytes(path), before);

        env.ui->boxes.clear();
        Doc reopened;
        EXPECT_FALSE(OpenDocument(*reopened, path, false));
        ASSERT_EQ(env.ui->boxes.size(), 1u) << ::testing::PrintToString(env.Captions());
        const std::string& load = env.ui->boxes[0].text;
        EXPECT_TRUE(Has(load, "Load Failure")) << load;
        EXPECT_EQ(env.ui->boxes[0].icon, ui::NoIcon);
        EXPECT_TRUE(Has(load, "UTF8 conversion failed: code page 99999")) << load;
        EXPECT_TRUE(Has(load, c.setting)) << load;
    }
}

// A card that the code page of its stored character set cannot hold would
// be read as "?" and written back so: the open asks first, naming the file,
// the attribute, the stored value and the first such character; No stops
// the open and leaves the file as it was; the probe refuses.
TEST(PersistCharset, AReadingThatWouldLoseCharactersAsksFirst) {
    struct Case {
        const char* what;
        const char* language;
        const char* stored;   // "FC1"
        const char* card;     // A1, UTF-8
        const char* named;    // in the question: "" for no question
        const char* first;    // the first character read as "?"
    };
    const Case cases[] = {
        {"no code page here", "Klingon", "-1", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
         "the character set -1, which names no code page of this installation", "\xE6\x97\xA5"},
        {"Korean in Western", "English", "0", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
         "the character set 0 (Western, code page 1252), which cannot hold all of its texts", "\xED\x95\x9C"},
        {"Greek in Shift-JIS", "Japanese", "128", "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
         "the character set 128 (Japanese Shift-JIS, code page 932), which cannot hold all of its texts",
         "\xCE\xAC"},   // the plain Greek letters are in Shift-JIS, the accented one is not
        {"fits", "Japanese", "128", "\xE6\x97\xA5\xE6\x9C\xAC", "", ""},
    };
    for (const Case& c : cases) {
        for (int answer : {ui::IdNo, ui::IdYes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == ui::IdYes ? ", Yes" : ", No"));
            Env env;
            const std::string path = TempDir() + "/foreign.xml";
            const std::string xml = std::string("<MemorA><Header><AttrLang L1='") + c.language +
                                    "' L2='English' L3='English' L4='English'/><AttrFontCharset FC1='" + c.stored +
                                    "' FC2='0' FC3='0' FC4='0'/></Header><Lesson><Name>A</Name><Level1>"
                                    "<Card A1='" + c.card + "' A3='one'/><Card A1='" + c.card +
                                    "' A3='two'/></Level1></Lesson></MemorA>";
            WriteText(path, xml);
            env.ui->answers = {answer};
            Doc doc;
            const bool opened = OpenDocument(*doc, path, false);
            std::vector<std::string> questions;
            for (auto& b : env.ui->boxes)
                if (b.caption == kReadLossCaption) questions.push_back(b.text);
            EXPECT_EQ(Bytes(path), xml);
            if (!*c.named) {
                EXPECT_TRUE(opened);
                EXPECT_TRUE(questions.empty()) << ::testing::PrintToString(questions);
                break;
            }
            ASSERT_EQ(questions.size(), 1u) << ::testing::PrintToString(env.Captions());   // once per attribute
            const std::string& q = questions[0];
            EXPECT_EQ(q.rfind(path + "\n\n", 0), 0u) << q;
            EXPECT_TRUE(Has(q, "Attribute No. 1 (Entry)")) << q;
            EXPECT_TRUE(Has(q, c.named)) << q;
            EXPECT_TRUE(Has(q, std::string("(the first is \"") + c.first + "\", stored as \"?\")")) << q;
            if (answer == ui::IdNo) {
                EXPECT_FALSE(opened);
                EXPECT_EQ(env.ui->boxes.size(), 1u) << "no second box after No";
                EXPECT_TRUE(doc->GetLessons().empty());
                EXPECT_FALSE(doc.host.modified);
            } else {
                EXPECT_TRUE(opened);
                EXPECT_EQ(StackOf(*doc, 0, 1)->GetEntryCount(), 2);
            }
        }
    }
    // The probe reads no such file: it refuses, naming it, and writes nothing.
    const std::string in = TempDir() + "/klingon.xml", out = TempDir() + "/klingon-out.mrm";
    std::remove(out.c_str());
    WriteText(in, "<MemorA><Header><AttrLang L1='Klingon' L2='English' L3='English' L4='English'/>"
                  "<AttrFontCharset FC1='-1' FC2='0' FC3='0' FC4='0'/></Header><Lesson><Name>A</Name><Level1>"
                  "<Card A1='\xE6\x97\xA5\xE6\x9C\xAC'/></Level1></Lesson></MemorA>");
    const ProbeRun run = Probe("convert '" + in + "' '" + out + "'");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, in)) << run.out;
    EXPECT_TRUE(Has(run.out, "character set -1")) << run.out;
    // The file is named once, and the question's sentences read as sentences.
    EXPECT_EQ(run.out.find(in), run.out.rfind(in)) << run.out;
    EXPECT_FALSE(Has(run.out, ".:")) << run.out;
    EXPECT_TRUE(Bytes(out).empty());
}

// A character the code page holds only as a like one ("〜" as "～" in
// Shift-JIS) counts as one it cannot hold: the open asks, naming what is
// stored; No leaves the file unopened, Yes reads the like character, which a
// save writes and the next open reads without a question. Characters held
// exactly never ask and come back byte for byte.
TEST(PersistCharset, ACharacterHeldOnlyAsALikeOneAsksAndNamesWhatIsStored) {
    struct Case {
        const char* card;    // A1 of both cards, UTF-8
        const char* first;   // "" for no question
        const char* storedAs;
        const char* read;    // what attribute 1 holds after Yes, UTF-8
    };
    const Case cases[] = {
        {"ｱｲ 〜", "〜", "～", "ｱｲ ～"},
        {"−‖", "−", "－", "－∥"},
        {"¢£¬", "¢", "￠", "￠￡￢"},
        {"ｱｲ ～ー∥￢", "", "", "ｱｲ ～ー∥￢"},
    };
    for (const Case& c : cases) {
        for (int answer : {ui::IdNo, ui::IdYes}) {
            SCOPED_TRACE(std::string(c.card) + (answer == ui::IdYes ? ", Yes" : ", No"));
            Env env;
            const std::string path = TempDir() + "/like.xml", saved = TempDir() + "/like-saved.xml";
            const std::string xml = std::string("<MemorA><Header><AttrLang L1='Japanese' L2='English' L3='English' "
                                                "L4='English'/><AttrFontCharset FC1='128' FC2='0' FC3='0' FC4='0'/>"
                                                "</Header><Lesson><Name>A</Name><Level1><Card A1='") +
                                    c.card + "' A3='one'/><Card A1='" + c.card + "' A3='two'/></Level1></Lesson></MemorA>";
            WriteText(path, xml);
            env.ui->answers = {answer};
            Doc doc;
            const bool opened = OpenDocument(*doc, path, false);
            EXPECT_EQ(Bytes(path), xml);
            if (!*c.first) {
                EXPECT_TRUE(opened);
                EXPECT_TRUE(env.ui->boxes.empty()) << ::testing::PrintToString(env.Captions());
            } else {
                ASSERT_EQ(env.ui->boxes.size(), 1u) << ::testing::PrintToString(env.Captions());  // once per attribute
                EXPECT_EQ(env.ui->boxes[0].caption, kReadLossCaption);
                const std::string& q = env.ui->boxes[0].text;
                EXPECT_TRUE(Has(q, std::string("(the first is \"") + c.first + "\", stored as \"" + c.storedAs + "\")"))
                    << q;
                EXPECT_EQ(opened, answer == ui::IdYes);
                if (!opened) continue;
            }
            ASSERT_TRUE(SaveDocument(*doc, saved));
            env.ui->boxes.clear();
            Doc reopened;
            ASSERT_TRUE(OpenDocument(*reopened, saved, false));
            EXPECT_TRUE(env.ui->boxes.empty()) << ::testing::PrintToString(env.Captions());
            std::vector<std::string> texts;
            for (CEntry* e : StackOf(*reopened, 0, 1)->GetEntries()) texts.push_back(CodePageToUtf8(e->GetAttr1(), 932));
            EXPECT_EQ(texts, (std::vector<std::string>{c.read, c.read}));
            if (!*c.first) break;
        }
    }
}

// A list imported into an open document leaves the texts already there in
// the character set they are stored in; the imported cells are stored in
// that character set too. Saved and reopened, 日本 still reads 日本.
TEST(PersistCharset, AListImportIntoADocumentKeepsItsTexts) {
    struct Case {
        const char* what;
        int target;
        std::array<std::string, 4> languages;
        listimport::PreviewRow row;
        std::array<int, 4> codePages;
        int lossColumn;   // -1: every imported character fits
        const char* lost;  // the first character the kept character set cannot hold
        int charset3;      // attribute 3's character set afterwards
    };
    const Case cases[] = {
        {"English words, new lesson", listimport::kNewLesson, {"English", "German", "English", "English"},
         {"dog", "Hund"}, {0, 0, 0, 0}, -1, "", 0},
        {"English words, selected lesson", listimport::kSelectedLesson, {"English", "German", "English", "English"},
         {"cat", "Katze"}, {0, 0, 0, 0}, -1, "", 0},
        // Attribute 3 holds only ASCII: it takes the new language's character set.
        {"Japanese into the ASCII attribute 3", listimport::kNewLesson, {"Japanese", "Japanese", "Japanese", "English"},
         {"\x90\x85", "", "\x90\x85"}, {932, 932, 932, 0}, -1, "", 128},
        {"Korean into the Japanese attribute 1", listimport::kNewLesson, {"Korean", "Japanese", "English", "English"},
         {"\xC7\xD1"}, {949, 932, 0, 0}, 0, "\xED\x95\x9C", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        Doc doc;
        FillJapanese(*doc);
        doc->GetLessons()[0]->GetRowWindow().SelectByClick();
        listimport::ImportRequest r;
        r.target = c.target;
        r.lessonName = "Imported 1";
        r.rows = {c.row};
        r.columns = int(c.row.size());
        r.names = {"Word", "Meaning", "Note", ""};
        r.languages = c.languages;
        r.sourceLanguage = "English";
        r.codePages = c.codePages;
        const listimport::ColumnLoss loss = listimport::DocumentLoss(*doc, r);
        EXPECT_EQ(loss.column, c.lossColumn);
        EXPECT_EQ(loss.character, c.lost);
        listimport::ImportEntries(*doc, r);
        EXPECT_EQ(doc->GetAttributeCharset(0), 128);
        EXPECT_EQ(doc->GetAttributeLanguage(0), c.languages[0]);
        const std::string path = TempDir() + "/imported.mrm";
        std::remove(path.c_str());
        ASSERT_TRUE(SaveDocument(*doc, path));
        env.ui->defaultAnswer = ui::IdNo;   // no conversion on the way in
        Doc reopened;
        ASSERT_TRUE(OpenDocument(*reopened, path, false));
        EXPECT_EQ(reopened->GetAttributeCharset(0), 128);
        EXPECT_EQ(reopened->GetAttributeCharset(2), c.charset3);
        const CEntry* old = StackOf(*reopened, 0, 3)->GetEntries()[0];
        EXPECT_EQ(old->GetAttr1(), "\x93\xFA\x96\x7B");   // 日本 in Shift-JIS
        EXPECT_EQ(old->GetAttr3(), "Japan");
        if (c.lossColumn < 0) {
            bool found = false;
            for (CLesson* l : reopened->GetLessons())
                for (int level = 1; level <= 5; ++level)
                    for (const CEntry* e : l->GetStack(level)->GetEntries())
                        found = found || e->GetAttr1() == c.row[0];
            EXPECT_TRUE(found) << "the imported word";
        }
    }
}

// Every way a user gives an attribute the Japanese language (File New under
// Japanese, File Options choosing it, a list imported into a new document)
// ends with its texts and its font in the Japanese character set, and so do
// they once the document is saved and opened again: the windows ask that
// font which script a text is in. Only texts the user keeps unconverted stay
// in their Western character set.
TEST(PersistCharset, AJapaneseAttributeHasAFontOfTheJapaneseCharacterSet) {
    struct Case {
        const char* what;
        std::function<void(CDocumentData&, Env&)> make;
        int charset;  // attribute 1's afterwards
    };
    auto englishWords = [](CDocumentData& d, const char* word) {
        d.SetAttrLanguages("English", "English", "English", "English");
        CLesson* l = d.NewLesson();
        l->SetName("Words", false);
        auto* e = new CEntry(nullptr, 0, 0);
        e->SetAttr1(word);
        l->GetStack(3)->InsertEntry(e, true);
    };
    auto fileOptions = [](CDocumentData& d) {
        ScopedFileOptionsSheets sheets([] {
            auto sheet = std::make_unique<AttributeLanguageSheet<0>>();
            sheet->label = "Japanese (Ansi)";
            return sheet;
        });
        ASSERT_TRUE(doccmd::OpenFileOptions(d, optionspage::kGeneral));
    };
    const Case cases[] = {
        // The document object made under Japanese, as File New makes it.
        {"File New under Japanese", [](CDocumentData& d, Env&) { d.NewLesson()->SetName("Words", false); }, 128},
        {"File Options, ASCII texts", [&](CDocumentData& d, Env&) {
             englishWords(d, "dog");
             fileOptions(d);
         }, 128},
        {"File Options, texts converted", [&](CDocumentData& d, Env& env) {
             englishWords(d, "caf\xE9");
             env.ui->defaultAnswer = ui::IdYes;
             fileOptions(d);
         }, 128},
        {"File Options, texts kept", [&](CDocumentData& d, Env& env) {
             englishWords(d, "caf\xE9");
             env.ui->defaultAnswer = ui::IdNo;
             fileOptions(d);
         }, 0},
        {"list import into a new document", [](CDocumentData& d, Env&) {
             listimport::ImportRequest r;
             r.target = listimport::kNewDocument;
             r.lessonName = "Lesson 1";
             r.rows = {{"\x90\x85", "water"}};
             r.columns = 2;
             r.names = {"Kanji", "Meaning", "", ""};
             r.languages = {"Japanese", "English", "English", "English"};
             r.sourceLanguage = "English";
             r.codePages = {932, 0, 0, 0};
             listimport::ImportEntries(d, r);
         }, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        GetLanguageTools()->SelectLanguage(GetLanguageTools()->FindLanguageIndex("Japanese"));
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
        Doc doc;
        ASSERT_NO_FATAL_FAILURE(c.make(*doc, env));
        EXPECT_EQ(doc->GetAttributeLanguage(0), "Japanese");
        EXPECT_EQ(doc->GetAttributeCharset(0), c.charset);
        EXPECT_EQ(doc->GetAttributeFont(0).charset, c.charset);
        EXPECT_EQ(doc->GetAttributeLogFont(0)->charset, c.charset);
        const std::string path = TempDir() + "/japanese-attribute.mrm";
        std::remove(path.c_str());
        ASSERT_TRUE(SaveDocument(*doc, path));
        env.ui->defaultAnswer = ui::IdNo;  // no conversion on the way in
        Doc reopened;
        ASSERT_TRUE(OpenDocument(*reopened, path, false));
        EXPECT_EQ(reopened->GetAttributeCharset(0), c.charset);
        EXPECT_EQ(reopened->GetAttributeFont(0).charset, c.charset);
        EXPECT_EQ(reopened->GetAttributeLogFont(0)->charset, c.charset);
    }
}

// The code pages are settings, and the settings store looks at its file on
// every read: a save and an open of a document read them for the document,
// not for each card. 2,000 cards of Latin-1 and Japanese texts (English in
// the ANSI code page), saved and opened twice, come back unchanged.
TEST(PersistCharset, SaveAndOpenReadTheSettingsForTheDocumentNotForEachCard) {
    Env env;
    Doc doc;
    doc->SetAttrLanguages("Japanese", "English", "English", "English");
    CLesson* l = doc->NewLesson();
    for (int i = 0; i < 2000; ++i) {
        auto* e = new CEntry(nullptr, 0, 0);
        e->SetAttr1("\x93\xFA\x96\x7B " + std::to_string(i));
        e->SetAttr2("caf\xE9 " + std::to_string(i));
        e->SetAttr3("na\xEFve");
        l->GetStack(1 + i % 5)->InsertEntry(e, true);
    }
    doc->CreateDefaultSkills();
    const std::string path = TempDir() + "/settings-reads.mrm";
    std::remove(path.c_str());
    ScopedProfile<CountingProfile> counting;
    for (int twice = 0; twice < 2; ++twice) {
        counting->ResetReads();
        doc->SetModified(true);
        ASSERT_TRUE(SaveDocument(*doc, path));
        EXPECT_LE(counting->Reads(), 200u);
        counting->ResetReads();
        Doc reopened;
        ASSERT_TRUE(OpenDocument(*reopened, path, false)) << ::testing::PrintToString(env.Captions());
        EXPECT_LE(counting->Reads(), 200u);
        EXPECT_EQ(reopened->GetEntryCount(), 2000);
        std::set<std::string> seconds;
        for (CLesson* lesson : reopened->GetLessons())
            for (int level = 1; level <= 5; ++level)
                for (CEntry* e : lesson->GetStack(level)->GetEntries()) {
                    seconds.insert(e->GetAttr2());
                    EXPECT_EQ(e->GetAttr3(), "na\xEFve");
                }
        EXPECT_EQ(seconds.count("caf\xE9 1999"), 1u);
        EXPECT_EQ(seconds.size(), 2000u);
    }
    std::remove(path.c_str());
}
