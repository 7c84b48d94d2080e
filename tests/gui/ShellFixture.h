#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MemoraApp.h"
#include "app/MemoraDoc.h"
#include "tests/support/TestServices.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/RecordingVerifier.h"

// Writes a container document with lessons of these names.
void MakeDocumentFile(const std::string& path, const std::vector<std::string>& lessons);
// A document of one lesson "Kana" whose first two attributes are Japanese
// (code page 932), with an entry of each text in level 3 (a meaning for a
// text that is not empty).
void WriteJapaneseDocument(const std::string& path, const std::vector<std::string>& kana);

// Lessons of a test document: name, then (level, attribute-1 texts) pairs.
struct LessonSpec {
    std::string name;
    std::vector<std::pair<int, std::vector<std::string>>> stacks;
};
// Writes a container document with these lessons and entries: attribute 1 is
// the text, attribute 3 "to " text, and attribute 2 readingPrefix + text when
// a prefix is given.
void WriteDocument(const std::string& path, const std::vector<LessonSpec>& lessons,
                   const char* readingPrefix = nullptr);

// Starts and ends the shell around each test with in-memory settings and a
// scripted user interface (boxes and file dialogs answered from the test).
class ShellTest : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedUi<> ui;
    TempDir dir;
    // The attribute verification sheet is answered (Cancel) and recorded; a
    // test that wants the real sheet installs it over this one.
    ScopedAttributeVerifier verifier;

    CMemoraApp& App() { return *CMemoraApp::Get(); }
    void SetUp() override;
    void TearDown() override;
    bool Start(const std::vector<std::string>& args = {});
    std::vector<CMemoraDoc*> Documents();
    CMemoraDoc* Active();
    // Titles of the boxes shown so far (caption: text).
    std::vector<std::string> BoxTexts();
    // A key of the main window's accelerator table: sends its command.
    void Press(int flags, int key);
    // Makes the language of this name current, as its item of the Options
    // menu does; false when there is none.
    bool MakeLanguageCurrent(const std::string& name);
};
