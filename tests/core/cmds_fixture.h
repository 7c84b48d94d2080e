#pragma once
// Small documents for the command tests: lessons with five stacks, entries
// with chosen texts, a recording document host, and the selection cleared
// before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/LanguageTools.h"
#include "persist/FileRules.h"
#include "tests/support/RecordingHosts.h"
#include "tests/support/RecordingViews.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"
#include "tests/support/ScriptedPopupPresenter.h"

namespace cmdstest {

// 2026-03-10 12:00:00 UTC (tests run with TZ=UTC).
constexpr int64_t kNow = 1773144000;
constexpr int64_t kDay = 86400;

struct Doc {
    CountingDocHost host;
    CDocumentData data;
    explicit Doc(const std::string& title = "words.mrm") {
        host.title = title;
        data.SetDocument(&host);
    }
    // A lesson with five empty stacks.
    CLesson* AddLesson(const std::string& name) {
        CLesson* l = data.NewLesson();
        l->SetName(name, false);
        return l;
    }
    CStack* Stack(size_t lesson, int level) { return data.GetLessons().at(lesson)->GetStack(level); }
    // Appends n entries "<prefix>1".."<prefix>n" to the stack.
    std::vector<CEntry*> Fill(CStack* s, int n, const std::string& prefix) {
        std::vector<CEntry*> made;
        for (int i = 1; i <= n; ++i) {
            auto* e = new CEntry(s, 0, 0);
            e->SetAttr1(prefix + std::to_string(i));
            e->SetAttr3("t" + prefix + std::to_string(i));
            s->InsertEntry(e, true);
            made.push_back(e);
        }
        return made;
    }
};

inline std::vector<std::string> Attr1s(const CStack* s) {
    std::vector<std::string> out;
    for (const CEntry* e : s->GetEntries()) out.push_back(e->GetAttr1());
    return out;
}

// Files whose import stops at a line the filter cannot read (a NUL byte),
// with the entries kept (in stack order) and the end of the failure box.
struct PartialReadCase {
    std::string file;
    std::vector<std::string> kept;
    std::string end;
};
inline std::vector<PartialReadCase> PartialReadCases() {
    return {
        {std::string("Haus\thouse\r\nBaum\ttree\r\nbad\0line\r\nAst\tbranch\r\n", 45), {"Baum", "Haus"},
         "the 2 entries read before it were imported."},
        {std::string("Haus\thouse\r\n\0\r\n", 15), {"Haus"}, "the 1 entry read before it was imported."},
        {std::string("\0Haus\r\nBaum\r\n", 13), {}, "Nothing was imported."},
    };
}

// Clears the program-wide selection, installs a fixed clock, a scripted user
// interface, an in-memory clipboard and settings, a recording command host
// and a scripted popup presenter.
class CmdsTest : public ::testing::Test {
protected:
    CmdsTest() {
        CSelectable::DeselectAll();
        ForgetDialogFolder();
    }
    ~CmdsTest() override {
        CSelectable::DeselectAll();
        DestroyLanguageTools();
        ForgetDialogFolder();
    }
    ScopedProfile<> profile;
    ScopedClock<> clock{kNow};
    ScopedUi<> ui;
    ScopedClipboard<> clipboard;
    ScopedCommandHost<> host;
    ScopedPopupPresenter<> presenter;
};

}  // namespace cmdstest
