// Match opens with the keys on "more", as Learn and Test do: the first real
// key after F5 acts, at every opening.
#include <cstdlib>

#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "commands/CommandIds.h"
#include "platform/gui/ToolkitCall.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/TrainingKeysFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/ToolbarDialog.h"

namespace {
class MatchKeysGui : public TrainingKeysGui {};
}  // namespace

// Match opens with the keys on "more": after F5 the first real key acts
// (Space, Return, the keypad's 5, Down), at each of several openings.
TEST_F(MatchKeysGui, MatchOpensWithTheKeysOnMore) {
    OpenEntries(20);
    const struct {
        const char* name;
        int key;
    } keys[] = {{"Space", WXK_SPACE}, {"Return", WXK_RETURN}, {"keypad 5", WXK_NUMPAD5}, {"Down", WXK_DOWN},
                {"Space again", WXK_SPACE}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        CMatchFrame* match = OpenWith<CMatchFrame>(WXK_F5, TrainingWindow::Match);
        ASSERT_NE(match, nullptr);
        wxWindow* more = match->Buttons()->GetButton(CButtonsPane::More);
        EXPECT_TRUE(Within([&] { return FocusedControlIn(match) == more; }, 3000, "more focused"))
            << "focus: " << Describe(FocusedControlIn(match));
        std::vector<std::string> before[3];
        for (int c = 0; c < 3; ++c) before[c] = match->Column(c)->GetTexts();
        RealKey(k.key);
        EXPECT_TRUE(Within([&] {
            for (int c = 0; c < 3; ++c)
                if (match->Column(c)->GetTexts() != before[c]) return true;
            return false;
        }, 3000, std::string(k.name) + " shuffles"));
        CloseWithAltF4(match);
    }
}

