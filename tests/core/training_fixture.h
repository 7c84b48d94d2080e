#pragma once
// Shared set-up of the training tests: the model fixture with a scripted
// random generator and helpers that fill and select stacks.
#include <string>
#include <vector>

#include "model/Selection.h"
#include "tests/core/model_fixture.h"
#include "tests/support/TestServices.h"

namespace trainingtest {

class TrainingTest : public modeltest::ModelTest {
protected:
    ScopedRandom<SequenceRandom> random{std::vector<int>{0}};

    // Appends entries named prefix1..prefixN (never tested) to the stack.
    std::vector<CEntry*> Fill(int level, int n, const std::string& prefix = "e") {
        std::vector<CEntry*> out;
        for (int i = 1; i <= n; ++i) {
            CEntry* e = Make(prefix + std::to_string(i), 0, 0);
            e->SetAttr2("r" + std::to_string(i));
            e->SetAttr3("t" + std::to_string(i));
            e->SetAttr4("c" + std::to_string(i));
            Stack(level)->InsertEntry(e, true);
            out.push_back(e);
        }
        return out;
    }
    void Select(int level) { Stack(level)->GetButton().Select(); }
};

}  // namespace trainingtest
