#pragma once
#include <gtest/gtest.h>

#include <vector>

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

// Japanese language tools that note every font and mode a window asks its
// text renderer for.
class RecordingRendererTools : public CJapaneseLanguageTools {
public:
    struct Request {
        bool hasFont;
        int charset;
        int mode;
        bool operator==(const Request&) const = default;
    };
    mutable std::vector<Request> requests;
    TextRendererChoice ChooseTextRenderer(const FontSpec* font, int mode) const override {
        requests.push_back({font != nullptr, font ? font->charset : 0, mode});
        return CJapaneseLanguageTools::ChooseTextRenderer(font, mode);
    }
};
