#pragma once
// Shared set-up of the document-model tests: a fixed clock, a scripted user
// interface and a document with one lesson of five stacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "tests/support/TestServices.h"

namespace modeltest {

// 5 March 2004, 12:00 UTC (the tests run with TZ=UTC).
inline int64_t Noon() { return LocalDate(2004, 3, 5) + 12 * 3600; }

class ModelTest : public ::testing::Test {
protected:
    ScopedClock<FixedClock> clock{Noon()};
    ScopedUi<ScriptedUi> ui;
    MemoryDocHost host;
    std::unique_ptr<CDocumentData> doc;
    CLesson* lesson = nullptr;

    void SetUp() override {
        InvalidateDayCaches();
        CSelectable::DeselectAll();
        doc = std::make_unique<CDocumentData>();
        doc->SetDocument(&host);
        lesson = doc->NewLesson();
        lesson->SetName("Verbs", false);
    }
    void TearDown() override { CSelectable::DeselectAll(); }

    CStack* Stack(int level) { return lesson->GetStack(level); }

    // An entry with the given counts, refreshed `days` days ago (or never).
    static CEntry* Make(const std::string& a1, int known, int unknown, int days = -1) {
        CEntry* e = new CEntry(nullptr, 0, 0);
        e->SetAttr1(a1);
        e->SetKnownCount(known);
        e->SetUnknownCount(unknown);
        if (days >= 0) e->SetDaysSinceRefresh(days);
        return e;
    }
    // The FailureCount mode: a tested entry's sort key is its failure count.
    void UseFailureCount() { doc->SetCurrentColorMode(kColorModeFailureCount, false); }

    static std::vector<std::string> Names(const CStack* s) {
        std::vector<std::string> out;
        for (const CEntry* e : s->GetEntries()) out.push_back(e->GetAttr1());
        return out;
    }
};

}  // namespace modeltest
