#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "input/KanaConverter.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "tests/support/TestServices.h"

namespace langtest {

// Every language test starts from an empty settings store, no installed
// language tools, no tool-window manager and no language chooser.
class LangToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHolders();
        const char* id = std::getenv("MEMORA_LANGID");
        if (id) savedLangId_ = id, hadLangId_ = true;
        setenv("MEMORA_LANGID", "1033", 1);
    }
    void TearDown() override {
        ResetHolders();
        if (hadLangId_)
            setenv("MEMORA_LANGID", savedLangId_.c_str(), 1);
        else
            unsetenv("MEMORA_LANGID");
    }
    static void ResetHolders() {
        DestroyLanguageTools();
        InstallService<CToolWindowManager>(nullptr);
        ReleaseKanaConverter();
        InstallService<ILanguageChooser>(nullptr);
    }
    std::string Record(int n) { return profile->GetString("Languages", "Language" + std::to_string(n), "<none>"); }

    ScopedProfile<> profile;
    ScopedClipboard<> clipboard;
    ScopedUi<> ui;

private:
    std::string savedLangId_;
    bool hadLangId_ = false;
};

// Text in a code page, from UTF-16.
inline std::string Cp(const std::u16string& text, int codePage) { return ConvertFromWide(text, codePage); }
inline std::string Sjis(const std::u16string& text) { return Cp(text, 932); }

}  // namespace langtest
using langtest::LangToolsTest;
