// Texts joined from attributes of several languages reaching the language
// tools, with real keys under the window manager: F9 in the Test window
// (its panes) and F9 in the Edit dialog (the selected row's columns) add the
// characters to the Japanese Textpad, or the pad refuses them with its box;
// never the bytes of one code page read in another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/ToolWindowManager.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/ToolTextsFixture.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingHost.h"

namespace {

// One entry of a test document: its languages and texts (UTF-8), and what the
// Textpad shows of the hand-over (empty: the pad refuses with its box,
// naming the character `lost`).
struct Handed {
    const char* first;   // language of attribute 1 (the document's)
    const char* second;  // language of attribute 2 (attribute 3 is English)
    std::vector<std::string> texts;
    std::string line;
    std::string lost;
};

const std::vector<Handed> kEntries = {
    {"Japanese", "Chinese simplified", {"中国語", "中文", "Chinese"}, "中国語 - 中文 - Chinese", ""},
    {"Japanese", "Chinese simplified", {"我々", "我们", "we"}, "", "们"},
    {"Japanese", "Korean", {"韓国語", "한국어", "Korean"}, "", "한"},
    {"Japanese", "Japanese", {"食べる", "たべる", "to eat"}, "食べる - たべる - to eat", ""},
};

class ToolJoinedTexts : public ToolTextsTest {
protected:
    // The Textpad, shown empty and hidden again.
    CTextpadDialog* EmptyPad() {
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        pad->GetEdit()->SetText(std::string());
        pad->Hide();
        Pump(20);
        return pad;
    }
    std::string PadText(CTextpadDialog* pad) {
        return CodePageToUtf8(pad->GetEdit()->GetText(), pad->GetEdit()->GetCodePage());
    }
    static int CodePageOf(const char* language) {
        const std::string l = language;
        return l == "Japanese" ? 932 : l == "Chinese simplified" ? 936 : l == "Korean" ? 949 : 1252;
    }
    // Opens a document of the entry on level 2 of lesson 1, every attribute
    // shown at the first step, the attributes' fonts of their languages;
    // Japanese current; the stack selected with a click.
    void OpenEntry(const Handed& h, const std::string& name) {
        const std::string path = dir.File(name + ".mrm");
        const int pages[3] = {CodePageOf(h.first), CodePageOf(h.second), 1252};
        std::vector<std::string> stored;
        for (size_t i = 0; i < h.texts.size(); ++i) stored.push_back(Utf8ToCodePage(h.texts[i], pages[i]));
        gui::DocLesson words{"Words", {{2, stored}}};
        ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{h.first, h.second}, {words}, true, [](CDocumentData& data) {
                                                         data.CreateAttributeFonts();
                                                         for (int i = 0; i < 4; ++i) data.SetTestOrder(i, 1);
                                                     }}));
        ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
        ASSERT_TRUE(MakeLanguageCurrent("Japanese"));
        ASSERT_TRUE(KnownState(Main()));
        CSelectable::DeselectAll();
        gui::ClickStack(gui::ActiveLessonPane(), 0, 2);
        ASSERT_TRUE(Within([&] { return CountSelectedButtons(selkind::Stack) == 1 && GetSelectedStack() &&
                                        GetSelectedStack()->GetLevel() == 2; },
                           2000, "the stack selected"));
    }
    // Each entry's document opened in turn (OpenEntry) with an empty
    // Textpad, for run.
    void ForEachEntry(const std::string& name, const std::function<void(const Handed&, CTextpadDialog*)>& run) {
        ASSERT_TRUE(Start());
        int n = 0;
        for (const Handed& h : kEntries) {
            SCOPED_TRACE(h.texts[0]);
            ASSERT_NO_FATAL_FAILURE(OpenEntry(h, name + std::to_string(++n)));
            run(h, EmptyPad());
            if (HasFatalFailure()) return;
        }
    }
    // The pad shows the line (twice: the hand-over repeated), or its box
    // refuses each time and the pad keeps its text.
    ::testing::AssertionResult PadTook(CTextpadDialog* pad, const Handed& h, size_t boxes, int time) {
        std::string want;
        for (int i = 0; i < time && !h.line.empty(); ++i) want += h.line + "\r\n";
        const bool shown = Within([&] { return h.line.empty() ? BoxTexts().size() == boxes + size_t(time)
                                                              : PadText(pad) == want; },
                                  3000, "the pad's line or its box");
        if (!shown) return ::testing::AssertionFailure() << "the pad holds \"" << PadText(pad) << "\"";
        if (PadText(pad) != want) return ::testing::AssertionFailure() << "the pad holds \"" << PadText(pad) << "\"";
        const std::vector<std::string> texts = BoxTexts();
        if (h.line.empty()) {
            const std::string refusal = "Quillfox TextPad: " + CTextpadDialog::RefusedTextMessage(h.lost, 932);
            if (texts.back() != refusal) return ::testing::AssertionFailure() << "the box said " << texts.back();
        } else if (texts.size() != boxes) {
            return ::testing::AssertionFailure() << "a box: " << texts.back();
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

// F9 in the Test window of a Japanese document hands the shown panes to the
// Textpad, twice for each entry: Chinese characters of the readings that the
// pad's code page holds arrive as themselves, those it cannot hold (and
// Korean) are refused with the pad's box, and Japanese arrives unchanged.
TEST_F(ToolJoinedTexts, TheTestWindowsPanesReachTheTextpadAsTheirCharacters) {
    ForEachEntry("test", [&](const Handed& h, CTextpadDialog* pad) {
        ASSERT_TRUE(KnownState(Main()));
        RealKey(WXK_F4);
        auto* host = dynamic_cast<CTrainingWindows*>(&GetService<ITrainingHost>());
        ASSERT_NE(host, nullptr);
        CTrainingFrame* test = nullptr;
        ASSERT_TRUE(Within([&] { return (test = host->FindWindow(TrainingWindow::Test)) && test->IsActive(); }, 10000,
                           "the Test window"));
        const size_t boxes = BoxTexts().size();
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            ASSERT_TRUE(KnownState(test));
            RealKey(WXK_F9);
            EXPECT_TRUE(PadTook(pad, h, boxes, time));
        }
        pad->Hide();
        test->Close();
        ASSERT_TRUE(Within([&] { return !test->IsShown() && Main()->IsEnabled(); }, 5000, "the Test window closed"));
    });
}

// F9 in the Edit dialog hands the selected row's columns (Japanese, then
// Chinese, Korean or Japanese, then English) to the Textpad, twice: the
// characters arrive, or the pad refuses them with its box.
TEST_F(ToolJoinedTexts, TheEditDialogsRowReachesTheTextpadAsItsCharacters) {
    ForEachEntry("edit", [&](const Handed& h, CTextpadDialog* pad) {
        // The line the pad takes from a row: cell 1 [cell 2] cell 3.
        Handed row = h;
        if (!row.line.empty()) row.line = h.texts[0] + " [" + h.texts[1] + "] " + h.texts[2];
        CStack* stack = GetSelectedStack();
        CEditEntriesDlg* dlg = nullptr;
        size_t boxes = 0;
        std::vector<gui::UserStep> steps = {
            {"the dialog", [&] {
                 dlg = gui::ShownModal<CEditEntriesDlg>();
                 return dlg && dlg->IsActive();
             }},
            {"the row's Japanese cell clicked", [&] {
                 ClickGridCell(dlg->GetGrid(), 0, 0);
                 boxes = BoxTexts().size();
                 return WaitFor([&] { return dlg->GetGrid()->GetGridCursorRow() == 0 &&
                                             dlg->Session().Grid().HasSelection(); },
                                2000);
             }},
        };
        for (int time = 1; time <= 2; ++time) {
            steps.push_back({"F9 " + std::to_string(time), [&] {
                                 dlg->Raise();
                                 if (!dlg->IsActive()) return false;
                                 dlg->GetGrid()->GetGridWindow()->SetFocus();
                                 RealKey(WXK_F9);
                                 return true;
                             }});
            steps.push_back({"the pad's line or its box " + std::to_string(time), [&, time] {
                                 EXPECT_TRUE(PadTook(pad, row, boxes, time));
                                 pad->Hide();
                                 return true;
                             }});
        }
        steps.push_back({"closed", [&] {
                             dlg->EndModal(wxID_CANCEL);
                             return true;
                         }});
        gui::ModalSteps run(steps, 30000);
        stackcmd::Edit(*stack);
        EXPECT_TRUE(run.AllDone(0)) << run.Stuck();
        ASSERT_TRUE(KnownState(Main()));
    });
}
