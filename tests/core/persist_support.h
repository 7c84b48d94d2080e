/*
 * Gives each stored-form test a fresh environment and document, plus helpers for fixture paths,
 * one shared temporary folder and stack lookup.
 */
#pragma once
// Shared set-up of the stored-form tests: in-memory settings with the five
// predefined languages, a scripted user interface and a document content
// object with a headless document host.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/ModelLanguages.h"
#include "tests/support/TestServices.h"

namespace persist_test {

// Members are built in declaration order, so the profile, interface and clock exist before the
// body installs the Japanese tools. The destructor puts the saved model languages back before
// destroying the tools.
struct Env {
    ScopedProfile<> profile;
    ScopedUi<> ui;
    ScopedClock<> clock{int64_t(1700000000)};
    Env() {
        DestroyLanguageTools();
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        previousLanguages = InstallLanguageToolsForModel();
    }
    ~Env() {
        InstallService<IModelLanguages>(std::move(previousLanguages));
        DestroyLanguageTools();
    }
    std::shared_ptr<IModelLanguages> previousLanguages;
    // One string per box shown, caption then text, for printing in failure messages.
    std::vector<std::string> Captions() {
        std::vector<std::string> c;
        for (auto& b : ui->boxes) c.push_back(b.caption + ": " + b.text);
        return c;
    }
};

struct Doc {
    // The host is declared before data, so it is destroyed after it and outlives the document data
    // that points at it.
    MemoryDocHost host;
    std::unique_ptr<CDocumentData> data = std::make_unique<CDocumentData>();
    Doc() {
        data->SetDocument(&host);
        host.title = "words.mrm";
    }
    CDocumentData& operator*() { return *data; }
    CDocumentData* operator->() { return data.get(); }
};

// The bytes of the file at path ("" when it cannot be read).
inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Fixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/persist/" + name; }

inline std::string TempDir() {
    // This is made once per process. mkdtemp fills the XXXXXX with a unique folder name, and an
    // exit handler removes the folder with everything the tests wrote.
    static std::string dir = [] {
        char tmpl[] = "/tmp/memora-persist-doc-XXXXXX";
        std::string d = mkdtemp(tmpl);
        // The command is static so that the captureless exit handler, which atexit needs as a
        // plain function pointer, can still reach it.
        static std::string removeCmd = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removeCmd.c_str()); });
        return d;
    }();
    return dir;
}

inline CStack* StackOf(CDocumentData& d, size_t lesson, int level) {
    // The lesson is a zero-based index checked by at(), while level is the stack's level number.
    return d.GetLessons().at(lesson)->GetStack(level);
}

}  // namespace persist_test
