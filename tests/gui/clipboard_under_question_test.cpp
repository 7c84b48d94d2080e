// Entry records another program sends late (0.7 s after Ctrl+V, within the
// read's limit) never land behind a question opened meanwhile: under Remove
// lesson's question they wait until it is answered (the question counted
// what it removes; a stack removed by then gets a box saying the paste was
// not made), and with the Edit dialog opened on the stack they become its
// rows. Real keys, real boxes, the real X clipboard.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <wx/grid.h>

#include "app/MainFrame.h"
#include "commands/DocumentCommands.h"
#include "commands/StackCommands.h"
#include "editing/gui/EditEntriesDlg.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "platform/Questions.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ClipboardRead.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/XTestClient.h"
#include "widgets/Ids.h"

namespace {

class PasteUnderQuestion : public ShellTest {
protected:
    ScopedClipboard<WxClipboard> clipboard;
    ScopedService<WxUi, IUi> real;
    std::unique_ptr<SilentClipboardOwner> owner;
    // How late the other program sends the records.
    static constexpr int kLateMs = 700;

    void TearDown() override {
        if (owner) owner->Refuse();
        CSelectable::DeselectAll();
        ShellTest::TearDown();
    }
    CDocumentData& Data() { return *Active()->GetDocData(); }
    CLesson* Lesson(size_t i) { return Data().GetLessons().at(i); }
    int Entries() const { return const_cast<PasteUnderQuestion*>(this)->Data().GetEntryCount(); }
    // A document whose lesson "Words" holds six entries at level 2 and whose
    // lesson "Source" holds one at level 1; another program then owns the
    // clipboard with the records of that one entry and sends them late.
    void StartWithLateRecords() {
        const std::string path = dir.File("words.mrm");
        WriteDocument(path, {{"Words", {{2, {"a1", "a2", "a3", "a4", "a5", "a6"}}}}, {"Source", {{1, {"pasted"}}}}});
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        ASSERT_TRUE(stackcmd::CopyToClipboard(*Lesson(1)->GetStack(1)));
        ClipboardFormats records;
        records.entryRecords = true;
        std::optional<ClipboardData> own = ReadClipboardNow(GetClipboard(), records);
        ASSERT_TRUE(own && own->entryRecords);
        owner = std::make_unique<SilentClipboardOwner>(SilentClipboardOwner::Answer::Late, *own->entryRecords, kLateMs,
                                                       std::vector<std::string>{"application/x-lexavine-entries"});
        ASSERT_TRUE(owner->Owns());
        ASSERT_TRUE(Within([&] { return owner->FormatLists() >= 1; }, 3000, "its formats asked for"));
        ASSERT_TRUE(Within([&] { return clipboard->KnownFormats().entryRecords; }, 3000, "its records known"));
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    }
    // Ctrl+V on the stack of Words at level 2: the program asks the owner.
    void CtrlVOnWords() {
        CSelectable::DeselectAll();
        Lesson(0)->GetStack(2)->GetButton().SelectByClick();
        gui::ExpectLessonViewHasTheKeys("lesson view", -1);
        const int asked = owner->ContentRequests();
        RealKey('v', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return owner->ContentRequests() > asked; }, 3000, "the records asked for"));
    }
    // A step done once the owner sent its records and the program took them
    // (held, or landed somewhere).
    gui::UserStep RecordsArrived(int answered, std::function<bool()> landed) {
        return {"the records arrived", [this, answered, landed] {
                    return owner->LateAnswers() > answered && (questions::HeldCount() > 0 || landed());
                }};
    }
};

}  // namespace

// Ctrl+V, then Remove lesson at once (Alt+T and the Tools menu's item, with
// real keys): the records arrive while its question is open. No keeps the
// lesson, and the records land after the answer; Yes removes the entries the
// question counted, and the paste whose stack is gone is said in a box.
TEST_F(PasteUnderQuestion, RemoveLessonRemovesWhatItsQuestionCounted) {
    ASSERT_NO_FATAL_FAILURE(StartWithLateRecords());
    const struct {
        const char* answer;
        int key;
        int counted;
    } rounds[] = {{"No", 'n', 6}, {"Yes", 'y', 7}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.answer);
        const int before = Entries();
        ASSERT_NO_FATAL_FAILURE(CtrlVOnWords());
        const int answered = owner->LateAnswers();
        gui::BoxSeen question, gone;
        std::vector<gui::UserStep> steps = {
            RecordsArrived(answered, [&] { return Entries() != before; }),
            gui::AnswerBox("Deleting lesson 'Words'...", round.key, question, wxMOD_ALT), gui::BoxGone(question)};
        if (round.key == 'y') steps.push_back(gui::AnswerBox("Paste", WXK_RETURN, gone));
        gui::ModalSteps modal(steps, 15000);
        CSelectable::DeselectAll();
        Lesson(0)->GetRowWindow().SelectByClick();
        // Remove lesson from the Tools menu, opened with Alt+T.
        MenuWalkByKeys walk(ids::WxId(ids::RemoveLesson), 25);
        wxUIActionSimulator().Char('t', wxMOD_ALT);
        EXPECT_TRUE(modal.AllDone(15000)) << modal.Stuck();
        EXPECT_TRUE(walk.chosen && walk.downs <= 25) << "Remove lesson chosen in the Tools menu";
        EXPECT_EQ(Utf8(question.text), std::to_string(round.counted) + " items will be deleted.\nContinue?");
        if (round.key == 'n') {
            EXPECT_TRUE(Within([&] { return Entries() == before + 1; }, 3000, "the records pasted after No"));
            EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 7);
        } else {
            EXPECT_EQ(Utf8(gone.text), stackcmd::kPastedStackGone);
            EXPECT_EQ(Entries(), before - round.counted) << "the entries counted removed, no more";
            ASSERT_EQ(Data().GetLessons().size(), 1u);
            EXPECT_EQ(Lesson(0)->GetName(), "Source");
        }
        EXPECT_EQ(questions::HeldCount(), 0u);
        if (HasFailure()) break;
    }
}

// Ctrl+V, then F2 at once: the records arrive while the Edit dialog is open
// on the stack and become its rows (its title counts them); the stack itself
// gets them only as the dialog keeps its rows. Twice.
TEST_F(PasteUnderQuestion, RecordsArrivingWithTheEditDialogOpenBecomeItsRows) {
    ASSERT_NO_FATAL_FAILURE(StartWithLateRecords());
    CStack* stack = Lesson(0)->GetStack(2);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int entries = stack->GetEntryCount();
        ASSERT_NO_FATAL_FAILURE(CtrlVOnWords());
        const int answered = owner->LateAnswers();
        int rows = -1, inStack = -1;
        std::string title;
        gui::BoxSeen keep;
        gui::ModalSteps modal(
            {gui::OnModal("the Edit dialog", [](wxDialog* d) { return dynamic_cast<CEditEntriesDlg*>(d) != nullptr; },
                          [&](wxDialog* w) {
                              auto* d = dynamic_cast<CEditEntriesDlg*>(w);
                              EXPECT_TRUE(Within([&] { return owner->LateAnswers() > answered; }, 3000,
                                                 "the records sent"));
                              EXPECT_TRUE(Within([&] { return d->GetGrid()->GetNumberRows() == entries + 1; }, 3000,
                                                 "the records as a new row"));
                              rows = d->GetGrid()->GetNumberRows();
                              inStack = stack->GetEntryCount();
                              title = Utf8(d->GetTitle());
                              d->AskAndClose();
                          }),
             gui::AnswerBox("Modified entries!", 'y', keep, wxMOD_ALT)},
            15000);
        RealKey(WXK_F2);
        EXPECT_TRUE(modal.AllDone(15000)) << modal.Stuck();
        EXPECT_EQ(rows, entries + 1);
        EXPECT_EQ(inStack, entries) << "nothing landed in the stack under the dialog";
        EXPECT_NE(title.find("[" + std::to_string(entries + 1) + " entries]"), std::string::npos) << title;
        EXPECT_EQ(stack->GetEntryCount(), entries + 1) << "the dialog's rows kept";
        if (HasFailure()) break;
    }
}
