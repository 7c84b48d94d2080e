#pragma once
#include <gtest/gtest.h>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "platform/FontSpec.h"
#include "tests/support/TestServices.h"

// Japanese language tools over in-memory settings with the built-in languages.
class JapaneseLanguagesTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    void SetUp() override {
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
    }
    void TearDown() override { DestroyLanguageTools(); }
};

inline FontSpec TestFont(const char* face, int tenths, int charset, int weight = 400, bool italic = false) {
    FontSpec f;
    f.face = face;
    f.heightTenths = tenths;
    f.charset = charset;
    f.weight = weight;
    f.italic = italic;
    return f;
}
