/*
 * Tests CSelectLanguageModel, the list behind Select Language, over the language records of the
 * Japanese fixture, together with the keyboard names from LanguageIdName and the script rule of
 * ScriptAfterFontChoice. A model is built on a tools object and filled from its records. Names are
 * then added, removed or given fonts in the model, and only WriteAll writes them back as records.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "lang/SelectLanguageModel.h"
#include "platform/Services.h"
#include "tests/support/LanguageFixture.h"

using SelectLanguageModelTest = JapaneseLanguagesTest;

// The Japanese fixture starts with its predefined records, so the list holds at least five names.
TEST_F(SelectLanguageModelTest, ModelRefusesDuplicatesAndWritesRecordsInNameOrder) {
    CSelectLanguageModel m(*GetLanguageTools());
    m.Fill();
    ASSERT_GE(m.Names().size(), 5u);
    EXPECT_EQ(m.CheckNewName("english"), "language is already in the list");
    EXPECT_EQ(m.CheckNewName(""), "Invalid language name");
    EXPECT_EQ(m.CheckNewName("A|B"), "Invalid language name");
    EXPECT_EQ(m.CheckNewName("Greek"), "");
    // Add does not run CheckNewName: both spellings are added, and both are stored after WriteAll.
    m.Add("greek", "English");
    m.Add("Greek", "English");
    EXPECT_EQ(m.Names().back(), "Greek");  // listed at the end until written
    m.WriteAll();
    auto tools = GetLanguageTools();
    int count = tools->GetLanguageCount();
    EXPECT_EQ(count, int(m.Names().size()));
    std::vector<std::string> stored;
    for (int n = 1; n <= count; ++n) stored.push_back(tools->GetLanguageName(n));
    // The records are written in byte order of their names, so "Greek" comes before "greek".
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end())) << testing::PrintToString(stored);
    EXPECT_LT(std::find(stored.begin(), stored.end(), "Greek"), std::find(stored.begin(), stored.end(), "greek"));
}

TEST_F(SelectLanguageModelTest, ChosenFontsDecideUnicodeAndTheTexts) {
    CSelectLanguageModel m(*GetLanguageTools());
    m.Fill();
    m.Add("Greek", "English");
    // A charset 161 font on an added language makes it Unicode while the record keeps 161 as its
    // script.
    m.ApplyChosenFont("Greek", TestFont("Arial", 140, 161));
    EXPECT_TRUE(m.IsUnicode("Greek"));
    EXPECT_EQ(m.Record("Greek")->ansiCharset, 161);
    EXPECT_EQ(m.ScriptText("Greek"), "Unicode");
    m.ApplyChosenFont("Greek", TestFont("MS Gothic", 140, 128, 700, true));
    EXPECT_EQ(m.ScriptText("Greek"), "Ansi - Japanese Shift-JIS");
    // The height of 140 tenths shows as 14; "b" follows weight 700 and "i" the italic flag.
    EXPECT_EQ(m.FontText("Greek"), "MS Gothic 14, b, i");
    // A built-in language never becomes Unicode.
    m.ApplyChosenFont("English", TestFont("Arial", 120, 161));
    EXPECT_FALSE(m.IsUnicode("English"));
    m.Remove("Greek");
    EXPECT_EQ(m.Find("Greek"), -1);
}

TEST(SelectLanguageKeyboards, NamesOfLanguageIdentifiers) {
    // Only the low 16 bits of the id are looked up, so 0x10411 names Japanese, and an id not in
    // the table gives an empty name.
    struct Case { int id; const char* name; } cases[] = {
        {0x0000, "Language Neutral"},
        {0x0411, "Japanese"},
        {0x0409, "English (United States)"},
        {0x0C0A, "Spanish (Modern Sort)"},
        {0x042A, "Vietnamese"},
        {0x10411, "Japanese"},  // only the low 16 bits count
        {0x0001, ""},           // not listed
        // Layouts beyond the first few dozen rows.
        {0x0C09, "English (Australian)"},
        {0x080A, "Spanish (Mexican)"},
        {0x0807, "German (Switzerland)"},
        {0x0816, "Portuguese (Portugal)"},
        {0x0C04, "Chinese (Hong Kong SAR, PRC)"},
        {0x3801, "Arabic (U.A.E.)"},
        {0x0843, "Uzbek (Cyrillic)"},
        {0x0812, "Korean (Johab)"},
        {0x081D, "Swedish (Finland)"},
        {0x0439, "Hindi"},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageIdName(c.id), c.name) << c.id;
}

TEST_F(SelectLanguageModelTest, KeyboardTextNamesTheLayoutOrSaysUndefined) {
    CSelectLanguageModel m(*GetLanguageTools());
    m.Fill();
    m.Add("Greek", "English");
    struct Case { int keyboard; const char* text; } cases[] = {
        {0x0408, "Greek"},
        {0x0000, "Language Neutral"},
        {0x0001, "<undefined>"},
    };
    for (const auto& c : cases) {
        // Record returns the model's own record, so setting its keyboard changes what KeyboardText
        // reads.
        m.Record("Greek")->keyboard = c.keyboard;
        EXPECT_EQ(m.KeyboardText("Greek"), c.text) << c.keyboard;
    }
    // An empty layout name and an unknown language both read as "<undefined>".
    EXPECT_EQ(m.KeyboardText("no such language"), "<undefined>");
}

TEST_F(SelectLanguageModelTest, AFontChosenForTheCurrentLanguageKeepsTheScriptOfAUnicodeRecord) {
    struct Case {
        const char* name;
        int recordCharset;   // the record's font
        unsigned stored;     // the script stored with it
        int chosenCharset;   // the font dialog's answer
        int scriptAfter;     // what the Select Language list reads back
    };
    const Case cases[] = {
        {"unicode greek keeps greek", 100, 161, 100, 161},
        {"unicode cyrillic keeps cyrillic", 100, 204, 100, 204},
        {"unicode without a script", 100, 101, 100, 100},
        {"ansi record follows its new font", 161, 161, 204, 204},
        {"ansi record made unicode keeps its script", 161, 161, 100, 161},
    };
    auto tools = GetLanguageTools();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case appends "Lang" one past the count and lowers the count again at the end, so
        // every case reuses the same number.
        const int number = tools->GetLanguageCount() + 1;
        tools->SetLanguageCount(number);
        tools->WriteLanguage(number, "Lang", TestFont("Arial", 140, c.recordCharset), 0, c.stored);
        // What "Font of current Language..." does with the record.
        std::string name;
        FontSpec font;
        int keyboard = 0;
        unsigned script = 101;
        tools->ReadLanguage(number, name, font, keyboard, script);
        font.charset = c.chosenCharset;
        // Per the table: with a chosen charset of 100, the stored script stays unless it is 101,
        // which reads back as 100. With another charset, the script follows the font.
        tools->WriteLanguage(number, name, font, keyboard, ScriptAfterFontChoice(font, script));
        CSelectLanguageModel m(*tools);
        m.Fill();
        ASSERT_NE(m.Record("Lang"), nullptr);
        EXPECT_EQ(m.Record("Lang")->ansiCharset, c.scriptAfter);
        tools->SetLanguageCount(number - 1);
    }
}
