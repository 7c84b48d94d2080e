#pragma once
#include <memory>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "persist/ModelLanguages.h"
#include "tests/support/TestServices.h"

// The headless services every document fuzz target runs on: a scripted user
// interface and the Japanese language tools with the predefined languages.
// Set up once per process.
inline ScriptedUi& FuzzServices() {
    static ScriptedUi* ui = [] {
        auto u = std::make_unique<ScriptedUi>();
        ScriptedUi* raw = u.get();
        InstallService<IUi>(std::move(u));
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        InstallLanguageToolsForModel();
        return raw;
    }();
    return *ui;
}
