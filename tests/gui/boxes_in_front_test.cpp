// Boxes as the desktop shows them: a long text is broken into lines of a
// readable width (the box's message keeps its text), and a box stays in
// front of the windows it blocks: a click on one of them brings the box
// back with the keys. Real boxes, real keys and clicks (XTest) under the
// window manager.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "commands/StackCommands.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "app/MainFrame.h"
#include "persist/PostOpenChecks.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/WindowManagerView.h"
#include "tests/support/TestServices.h"
#include "widgets/Ids.h"

namespace {

class BoxesInFront : public ShellTest {
protected:
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    }
    int LanguageCommand(const char* name) {
        const int index = GetLanguageTools()->FindLanguageIndex(name);
        EXPECT_GT(index, 0) << name;
        return ids::LanguageFirst + index - 1;
    }
    CDocumentDictHost& Host() { return *dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
};

// The shown message box titled caption (null: none).
wxDialog* BoxTitled(const wxString& caption) {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w);
            d && dynamic_cast<wxMessageDialogBase*>(d) && d->IsShown() && d->IsModal() && d->GetTitle() == caption)
            return d;
    return nullptr;
}

}  // namespace

// Long texts of the program's boxes: each box is at most about 100
// characters wide, however long its lines, and its message is the text as
// the program wrote it; the second showing is the same.
TEST_F(BoxesInFront, ALongTextIsBrokenIntoLinesOfAReadableWidth) {
    ASSERT_TRUE(Start());
    ScopedUi<WxUi> real;
    const std::string texts[] = {
        UnstorableTextMessage("Zeichen \xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC \xE3\x81\xAE \xE8\xA8\x80\xE8\x91\x89", 1252,
                              "German"),
        CharsetLossText(1, "Reading of the words in the second column", 936, 1234, "\xE3\x81\x82",
                        "/home/somebody/Documents/Vocabulary/A rather long folder name/words.mrm"),
        stackcmd::ImportLossQuestion("Translation", "English", "\xE6\x97\xA5"),
    };
    wxUIActionSimulator sim;
    for (int showing = 1; showing <= 2; ++showing)
        for (const std::string& text : texts) {
            SCOPED_TRACE(::testing::Message() << "showing " << showing << ": " << text);
            int width = 0, charWidth = 0;
            wxString message;
            gui::ModalSteps steps({gui::OnModal(
                "the box", [](wxDialog* d) { return d->GetTitle() == "Memora box"; },
                [&](wxDialog* box) {
                    EXPECT_TRUE(gui::WaitUntilPlaced(box));
                    width = box->GetSize().x;
                    charWidth = box->GetCharWidth();
                    message = dynamic_cast<wxMessageDialogBase*>(box)->GetMessage();
                    RealKey(WXK_RETURN);
                })});
            GetUi().MessageBox(text, "Memora box", ui::OK, ui::Warning);
            EXPECT_TRUE(steps.AllDone());
            EXPECT_EQ(message.utf8_string(), text) << "the message keeps its text";
            EXPECT_GT(width, 0);
            // 100 characters of text, the icon and the margins.
            EXPECT_LE(width, charWidth * 100 + 120) << "box of " << width << " pixels";
        }
}

// The Textpad's notice over a change of language belongs to the pad: a
// click on the main window behind it (which the box blocks) brings the box
// back in front with the keys, Enter answers it, and the main window's keys
// work again (Ctrl+N makes a new document). Twice.
TEST_F(BoxesInFront, AClickOnAWindowTheBoxBlocksBringsTheBoxBack) {
    ASSERT_TRUE(Start());
    ScopedUi<WxUi> real;
    wxTopLevelWindow* mainFrame = App().GetMainFrameWnd();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        RunMain(LanguageCommand("Japanese"));
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Host().GetTextpadDialog();
        ASSERT_NE(pad, nullptr);
        pad->GetEdit()->SetText(Utf8ToCodePage("\xE3\x81\xBF\xE3\x81\x9A", 932));
        pad->Move(mainFrame->GetScreenRect().GetRight() - 300, mainFrame->GetScreenPosition().y + 150);
        const size_t documents = Documents().size();
        bool backInFront = false;
        wxString activeAfterClick;
        gui::ModalSteps steps({gui::OnModal(
            "the pad's notice", [](wxDialog* d) { return d == BoxTitled("Quillfox TextPad"); },
            [&](wxDialog* box) {
                ASSERT_TRUE(gui::WaitUntilPlaced(box));
                // A click on the main window's status bar, away from the
                // box and the pad.
                const wxRect frame = mainFrame->GetScreenRect();
                wxUIActionSimulator sim;
                sim.MouseMove(wxPoint(frame.x + 40, frame.GetBottom() - 12));
                sim.MouseClick();
                // The window manager raised the main window: the box follows
                // it there, with the keys.
                backInFront = Within([&] { return box->IsActive() && StackedAbove(box, mainFrame); }, 3000,
                                     "the box in front again")
                                  .operator bool();
                if (wxTopLevelWindow* active = ActiveTopLevel()) activeAfterClick = active->GetTitle();
                RealKey(WXK_RETURN);
            })});
        RunMain(LanguageCommand("English"));
        EXPECT_TRUE(steps.AllDone());
        EXPECT_TRUE(backInFront) << "active after the click: " << activeAfterClick;
        mainFrame->Raise();
        ASSERT_TRUE(Within([&] { return mainFrame->IsActive(); }, 3000, "main window active"));
        RealKey('N', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return Documents().size() == documents + 1; }, 5000, "Ctrl+N made a document"));
        pad->GetEdit()->SetText(std::string());
        pad->Hide();
    }
}
