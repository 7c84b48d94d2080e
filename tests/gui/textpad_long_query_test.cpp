// F6 on a long selection of the Textpad, with real keys under the window
// manager: the dictionary window runs the whole selection as its query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/ToolWindowManager.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"

namespace {

// Adds nothing of its own; the shell and the test dictionaries come from its bases.
class TextpadLongQuery : public gui::WithTestDictionaries<ShellTest> {};

}  // namespace

// A pasted paragraph of 300 KB in the Textpad, Ctrl+A, F6: the query run is
// the whole selection; the query field shows its start; Return in the
// field, left as it is, runs the whole query again. Twice.
TEST_F(TextpadLongQuery, F6RunsTheWholeSelectionAndGoRunsItAgain) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
    auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
    ASSERT_NE(host, nullptr);
    ScopedUi<WxUi> real;
    host->ShowTool(Textpad, true);
    CTextpadDialog* pad = host->GetTextpadDialog();
    ASSERT_NE(pad, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    std::string text;
    // The unit, converted to code page 932, is repeated until the text has at least 300000 bytes,
    // so the text ends on a whole unit and may run past 300000 by less than one unit.
    const std::string unit = Utf8ToCodePage("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E and some words. ", 932);
    while (text.size() < 300000) text += unit;
    constexpr int kRounds = 2;
    std::string asked[kRounds], field[kRounds], again[kRounds];
    CListCreator* dict = nullptr;
    std::vector<gui::UserStep> steps;
    for (int i = 0; i < kRounds; ++i) {
        const std::vector<gui::UserStep> round = {
            {"the Textpad in front with the text",
             [&] {
                 // Each round shows the Textpad again and sets the whole text anew, so the second
                 // round does not build on what the first left.
                 host->ShowTool(Textpad, true);
                 edit->SetText(text);
                 gui::ClickOn(edit);
                 return true;
             }},
            {"Ctrl+A",
             [&] {
                 // Returning false leaves this step undone until the Textpad is active and its
                 // edit has the focus.
                 if (!pad->IsActive() || !HasFocusIn(edit)) return false;
                 wxUIActionSimulator().Char('a', wxMOD_CONTROL);
                 return true;
             }},
            {"F6",
             [&] {
                 // F6 is typed only once the selection equals the whole text byte for byte, so a
                 // partial selection never reaches the dictionary.
                 if (edit->GetSelText() != text) return false;
                 wxUIActionSimulator().Char(WXK_F6);
                 return true;
             }},
            {"searched; Return in the query field",
             [&, i] {
                 dict = host->GetListCreator();
                 // Waits out a busy model and any "Please wait..." window before the query is
                 // read.
                 if (!dict || !dict->IsShown() || dict->Model().IsBusy() || FindTopLevel("Please wait...")) return false;
                 if (dict->Model().GetQueryText().empty()) return false;
                 asked[i] = dict->Model().GetQueryText();
                 field[i] = dict->GetQueryField()->GetText();
                 // With the model's query cleared here, a non-empty query in the last step can
                 // only come from the search that Return starts, not from the F6 search.
                 dict->Model().SetQueryText(std::string());
                 dict->Raise();
                 gui::ClickOn(dict->GetQueryField());
                 return true;
             }},
            {"Return",
             [&] {
                 // The raise and click above give the query field the keys; Return waits for both.
                 if (!dict->IsActive() || !HasFocusIn(dict->GetQueryField())) return false;
                 wxUIActionSimulator().Char(WXK_RETURN);
                 return true;
             }},
            {"searched again",
             [&, i] {
                 if (dict->Model().IsBusy() || FindTopLevel("Please wait...")) return false;
                 again[i] = dict->Model().GetQueryText();
                 return !again[i].empty();
             }},
        };
        steps.insert(steps.end(), round.begin(), round.end());
    }
    // Both rounds run in one sequence with a 60 s limit; on failure Stuck tells where it stopped.
    gui::ModalSteps run(steps, 60000);
    EXPECT_TRUE(run.AllDone(60000)) << run.Stuck();
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i + 1);
        // On failure the sizes show how much of the text the query got.
        EXPECT_TRUE(asked[i] == text) << asked[i].size() << " of " << text.size();
        EXPECT_FALSE(field[i].empty());
        // The field may show less than the query, but what it shows must match the text's first
        // field[i].size() bytes.
        EXPECT_TRUE(text.compare(0, field[i].size(), field[i]) == 0) << "the field shows the query's start";
        EXPECT_TRUE(again[i] == text) << again[i].size() << " of " << text.size();
    }
}
