#include <gtest/gtest.h>

#include <algorithm>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "lang/SelectLanguageModel.h"
#include "platform/Services.h"
#include "tests/support/LanguageFixture.h"

using SelectLanguageModelTest = JapaneseLanguagesTest;

TEST_F(SelectLanguageModelTest, ModelRefusesDuplicatesAndWritesRecordsInNameOrder) {
    CSelectLanguageModel m(*GetLanguageTools());
    m.Fill();
    ASSERT_GE(m.Names().size(), 5u);
    EXPECT_EQ(m.CheckNewName("english"), "language is already in the list");
    EXPECT_EQ(m.CheckNewName(""), "Invalid language name");
    EXPECT_EQ(m.CheckNewName("A|B"), "Invalid language name");
    EXPECT_EQ(m.CheckNewName("Greek"), "");
    m.Add("greek", "English");
    m.Add("Greek", "English");
    EXPECT_EQ(m.Names().back(), "Greek");  // listed at the end until written
    m.WriteAll();
    auto tools = GetLanguageTools();
    int count = tools->GetLanguageCount();
    EXPECT_EQ(count, int(m.Names().size()));
    std::vector<std::string> stored;
    for (int n = 1; n <= count; ++n) stored.push_back(tools->GetLanguageName(n));
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end())) << testing::PrintToString(stored);
    EXPECT_LT(std::find(stored.begin(), stored.end(), "Greek"), std::find(stored.begin(), stored.end(), "greek"));
}

TEST_F(SelectLanguageModelTest, ChosenFontsDecideUnicodeAndTheTexts) {
    CSelectLanguageModel m(*GetLanguageTools());
    m.Fill();
    m.Add("Greek", "English");
    m.ApplyChosenFont("Greek", TestFont("Arial", 140, 161));
    EXPECT_TRUE(m.IsUnicode("Greek"));
    EXPECT_EQ(m.Record("Greek")->ansiCharset, 161);
    EXPECT_EQ(m.ScriptText("Greek"), "Unicode");
    m.ApplyChosenFont("Greek", TestFont("MS Gothic", 140, 128, 700, true));
    EXPECT_EQ(m.ScriptText("Greek"), "Ansi - Japanese Shift-JIS");
    EXPECT_EQ(m.FontText("Greek"), "MS Gothic 14, b, i");
    // A built-in language never becomes Unicode.
    m.ApplyChosenFont("English", TestFont("Arial", 120, 161));
    EXPECT_FALSE(m.IsUnicode("English"));
    m.Remove("Greek");
    EXPECT_EQ(m.Find("Greek"), -1);
}

TEST(SelectLanguageKeyboards, NamesOfLanguageIdentifiers) {
    struct Case { int id; const char* name; } cases[] = {
        {0x0000, "Language Neutral"},
        {0x0411, "Japanese"},
        {0x0409, "English (United States)"},
        {0x0C0A, "Spanish (Modern Sort)"},
        {0x042A, "Vietnamese"},
        {0x10411, "Japanese"},  // only the low 16 bits count
        {0x0001, ""},           // not listed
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
        m.Record("Greek")->keyboard = c.keyboard;
        EXPECT_EQ(m.KeyboardText("Greek"), c.text) << c.keyboard;
    }
    EXPECT_EQ(m.KeyboardText("no such language"), "<undefined>");
}
