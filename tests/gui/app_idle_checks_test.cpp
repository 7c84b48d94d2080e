// The checks the shell runs on the active document at an idle step (a file
// without attribute languages asks for one) never ask over another question:
// idle steps come inside the loops of boxes and dialogs too, and a check
// asked there stood over the box the user was answering. Real boxes, real
// keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

class IdleChecks : public ShellTest {
protected:
    ScopedService<WxUi, IUi> real;
    // A document without attribute languages: its check asks ("No language
    // specified!", then the Select Language dialog) once it is active.
    std::string Unspecified(const std::string& name) {
        const std::string path = dir.File(name);
        WriteFileBytes(path, ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v10.txt"));
        return path;
    }
    // The check's box answered OK, its language choice cancelled.
    static std::vector<gui::UserStep> CheckAnswered(gui::BoxSeen& seen) {
        return {gui::AnswerBox("No language specified!", WXK_RETURN, seen),
                gui::OnTitled("Select Language", [](wxDialog* d) { d->EndModal(wxID_CANCEL); })};
    }
    static std::string SaveQuestion(const std::string& path) { return "Save changes to " + path + "?"; }
};

}  // namespace

// A file that cannot be read, opened after a file without languages: its
// "Load Failure" box is answered first; the check of the other document
// follows it, never over it.
TEST_F(IdleChecks, TheChecksWaitUntilTheLoadFailureBoxIsAnswered) {
    const std::string unspecified = Unspecified("old.txt");
    const std::string missing = dir.File("gone.mrm");
    gui::BoxSeen failure, check;
    std::vector<gui::UserStep> steps = {gui::AnswerBox("Memora", WXK_RETURN, failure), gui::BoxGone(failure)};
    for (gui::UserStep& s : CheckAnswered(check)) steps.push_back(std::move(s));
    gui::ModalSteps modal(steps, 30000);
    ASSERT_TRUE(Start({unspecified, missing}));
    EXPECT_TRUE(modal.AllDone(30000)) << modal.Stuck();
    EXPECT_NE(Utf8(failure.text).find(missing), std::string::npos) << Utf8(failure.text);
    EXPECT_TRUE(check.active) << "the check asked after the box";
}

// File > Exit with three changed documents, the middle one without
// languages: No to the first "Save changes" question brings the middle one
// to the front with its own question, and no check stands over it; Cancel
// there keeps the program, and the check asks then.
TEST_F(IdleChecks, TheChecksWaitUntilTheSaveQuestionIsAnswered) {
    const std::string first = dir.File("a.mrm"), middle = Unspecified("old.txt"), last = dir.File("c.mrm");
    MakeDocumentFile(first, {"A"});
    MakeDocumentFile(last, {"C"});
    ASSERT_TRUE(Start({first, middle, last}));
    ASSERT_EQ(Documents().size(), 3u);
    for (CMemoraDoc* doc : Documents()) doc->Modify(true);
    CMainFrame* main = App().GetMainFrameWnd();
    ASSERT_TRUE(KnownState(main));

    gui::BoxSeen no, cancel, check;
    std::vector<gui::UserStep> steps = {gui::AnswerBox("Memora", 'n', no, wxMOD_ALT), gui::BoxGone(no),
                                        gui::AnswerBox("Memora", WXK_ESCAPE, cancel), gui::BoxGone(cancel)};
    for (gui::UserStep& s : CheckAnswered(check)) steps.push_back(std::move(s));
    gui::ModalSteps modal(steps, 40000);
    MenuWalkByKeys walk(ids::WxId(ids::AppExit), 30);
    RealKey('f', wxMOD_ALT);
    EXPECT_TRUE(Within([&] { return walk.chosen; }, 5000, "File > Exit"));
    EXPECT_TRUE(modal.AllDone(40000)) << modal.Stuck();
    EXPECT_EQ(Utf8(no.text), SaveQuestion(first));
    EXPECT_EQ(Utf8(cancel.text), SaveQuestion(middle));
    EXPECT_TRUE(check.active) << "the check asked once the question was answered";
    ASSERT_EQ(Documents().size(), 3u) << "Cancel kept the program and every document";
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetPathName(), middle);
}
