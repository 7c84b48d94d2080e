// The lines of a box as the user reads them: each line of the text stays
// whole up to 100 characters (no word left alone on a line of its own); a
// longer line is broken into lines of nearly equal length. Real boxes under
// the window manager, answered with real keys (XTest), each shown twice. The
// boxes use the desktop's default GUI font (DejaVu Sans under Xvfb); the
// lines are counted in characters, whatever the font.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "commands/CommandIds.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/PostOpenChecks.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/TrainingFixture.h"
#include "tests/gui/WindowManagerView.h"
#include "tests/support/TestServices.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    return lines;
}

// What a shown box shows: the lines of its text labels, each label whole
// inside the box.
struct SeenBox {
    bool shown = false;
    std::vector<std::string> lines;
    std::vector<std::string> cut;  // labels wider than the box's client area
};

void ReadBox(wxDialog* box, SeenBox& seen) {
    seen.shown = true;
    const int inside = box->GetClientSize().x;
    for (wxWindow* child : box->GetChildren()) {
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (!label || !label->IsShown()) continue;
        const std::string text = label->GetLabelText().utf8_string();
        if (text.empty()) continue;
        if (label->GetPosition().x + label->GetSize().x > inside) seen.cut.push_back(text);
        for (const std::string& l : SplitLines(text)) seen.lines.push_back(l);
    }
}

// Shows the box through show() and reads it once the window manager placed
// it; Enter answers it.
SeenBox ShowAndRead(const wxString& caption, const std::function<void()>& show) {
    SeenBox seen;
    gui::ModalSteps steps({gui::OnModal(
        "the box", [&caption](wxDialog* d) { return dynamic_cast<wxMessageDialogBase*>(d) && d->GetTitle() == caption; },
        [&](wxDialog* box) {
            EXPECT_TRUE(gui::WaitUntilPlaced(box));
            ReadBox(box, seen);
            RealKey(WXK_RETURN);
        })});
    show();
    EXPECT_TRUE(steps.AllDone());
    return seen;
}

// The box shows the text's lines as they are, when none is longer than 100
// characters (the blank lines are spaces between the labels).
void ExpectLinesOfText(const SeenBox& seen, const std::string& text) {
    ASSERT_TRUE(seen.shown);
    std::vector<std::string> want;
    for (const std::string& l : SplitLines(text))
        if (!l.empty()) want.push_back(l);
    std::vector<std::string> got;
    for (const std::string& l : seen.lines)
        if (!l.empty()) got.push_back(l);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(seen.cut.empty()) << "cut off: " << testing::PrintToString(seen.cut);
}

class BoxLines : public TrainingGui {};

}  // namespace

// The quick info of Learn (F3), Test (F4) and Match (F5), opened through
// its tool's command, twice each: every line of the text is one line of the
// box.
TEST_F(BoxLines, TheQuickInfoOfTheTrainingWindowsKeepsItsLines) {
    ScopedUi<WxUi> real;
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}});
    const struct {
        TrainingWindow which;
        int key;
        int command;
        const char* caption;
        const char* text;
    } windows[] = {
        {TrainingWindow::Learn, WXK_F3, trainingcmd::kLearnQuickInfo, "Learn Dialog quick info",
         CLearnFrame::kQuickInfoText},
        {TrainingWindow::Test, WXK_F4, trainingcmd::kTestQuickInfo, "Test Dialog quick info",
         CTestFrame::kQuickInfoText},
        {TrainingWindow::Match, WXK_F5, trainingcmd::kMatchQuickInfo, "Match Dialog quick info",
         CMatchFrame::kQuickInfoText},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.caption);
        Lesson(0)->GetStack(1)->GetButton().SelectByClick();
        Press(wxACCEL_NORMAL, w.key);
        CTrainingFrame* frame = Window(w.which);
        ASSERT_TRUE(frame && frame->IsShown());
        ASSERT_TRUE(gui::WaitUntilPlaced(frame));
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(::testing::Message() << "showing " << showing);
            const SeenBox seen = ShowAndRead(w.caption, [&] { Tool(frame, w.command); });
            ExpectLinesOfText(seen, w.text);
        }
        frame->Close();
        Pump(20);
    }
}

// "Confirm conversion" keeps its lines; a line longer than 100 characters
// is broken into lines of nearly equal length. Each shown twice.
TEST_F(BoxLines, ALineLongerThanAHundredCharactersIsBrokenEvenly) {
    ScopedUi<WxUi> real;
    ASSERT_TRUE(Start());
    // The question after a file whose reading was stored in Shift-JIS is
    // read where its language is Western: a first line of about 90
    // characters, ending in "the".
    const std::string question = CharsetQuestionText(1, "Reading in kana", 128, 0);
    ASSERT_GT(SplitLines(question)[0].size(), 85u) << question;
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(::testing::Message() << "showing " << showing);
        const SeenBox seen = ShowAndRead("Confirm conversion", [&] {
            GetUi().MessageBox(question, "Confirm conversion", ui::YesNo, ui::Question);
        });
        ExpectLinesOfText(seen, question);
    }
    // 3 lines of the box, none much shorter than the others.
    std::string line;
    while (line.size() < 240) line += "Word" + std::to_string(line.size()) + " ";
    line.pop_back();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(::testing::Message() << "long line, showing " << showing);
        const SeenBox seen = ShowAndRead("Long line", [&] { GetUi().MessageBox(line, "Long line", ui::OK, ui::Warning); });
        ASSERT_EQ(seen.lines.size(), 3u) << testing::PrintToString(seen.lines);
        std::string joined;
        for (const std::string& l : seen.lines) {
            EXPECT_LE(l.size(), 100u) << l;
            EXPECT_GE(l.size(), line.size() / 3 - 10) << l;
            joined += (joined.empty() ? "" : " ") + l;
        }
        EXPECT_EQ(joined, line);
        EXPECT_TRUE(seen.cut.empty());
    }
}
