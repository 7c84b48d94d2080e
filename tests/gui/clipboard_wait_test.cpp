// Pastes from another program that sends its text late or never, through
// the real X clipboard with real keys: the program takes every key while a
// read waits, gives up after about a second pasting nothing, drops an answer
// that comes after that, and a second Ctrl+V or a closed window while a read
// waits neither freezes it nor pastes twice. Auto paste skips such a poll
// and tries the next.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ListCreator.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ClipboardRead.h"
#include "tests/gui/DialogRuns.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/XTestClient.h"
#include "widgets/Ids.h"

namespace {

using Answer = SilentClipboardOwner::Answer;

// How long a key may take to be handled while a paste waits: far below the
// read's limit of a second, so a program that waits for the owner fails.
const int kKeyMs = 600;

class ClipboardWaits : public gui::WithTestDictionaries<ShellTest> {
protected:
    ScopedClipboard<WxClipboard> clipboard;

    void TearDown() override {
        CSelectable::DeselectAll();
        WithTestDictionaries::TearDown();
    }
    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    CDocumentDictHost& Host() { return *dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
    // The shell on a document, under Options > Japanese as its menu makes it.
    void StartJapanese() {
        gui::UseTestDictionaries(*profile, "Japanese <-> English");
        const std::string path = dir.File("x.mrm");
        WriteDocument(path, {{"Lesson 1", {{2, {"eins", "zwei"}}}}});
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        LanguageToolsRef tools = GetLanguageTools();
        wxCommandEvent japanese(wxEVT_MENU, ids::WxId(ids::LanguageFirst + tools->FindLanguageIndex("Japanese") - 1));
        tools.reset();
        japanese.SetEventObject(Main());
        Main()->GetEventHandler()->ProcessEvent(japanese);
        ASSERT_TRUE(WaitFor([] { return GetLanguageTools()->GetCurrentLanguageName() == "Japanese"; }, 3000));
    }
    // A tool window opened with its key from the main window, in front.
    wxTopLevelWindow* OpenTool(int key, int type, const std::string& what) {
        if (!KnownState(Main())) return nullptr;
        gui::ExpectLessonViewHasTheKeys(what, -1);
        RealKey(key);
        wxTopLevelWindow* tool = nullptr;
        Within(
            [&] {
                tool = ActiveTopLevel();
                return tool && tool != Main() && GetToolWindowManager()->IsToolVisible(type);
            },
            3000, what + " in front");
        return tool;
    }
    std::string PadText() { return Host().GetTextpadDialog()->GetEdit()->GetText(); }
    // An owner of the clipboard whose text the program knows of.
    std::unique_ptr<SilentClipboardOwner> NewOwner(Answer answer, int lateMs, const std::string& where) {
        auto owner = std::make_unique<SilentClipboardOwner>(answer, "late", lateMs);
        EXPECT_TRUE(owner->Owns()) << where << ": the test's X client took the clipboard";
        // The program asked for its formats and took the answer (a key
        // after it comes after it).
        EXPECT_TRUE(Within([&] { return owner->FormatLists() >= 1; }, 3000, where + ": its formats asked for"));
        EXPECT_NE(SentinelKey(2000), nullptr);
        EXPECT_TRUE(Within([] { return GetLanguageTools()->IsClipboardTextAvailable(); }, 3000,
                           where + ": the owner's text known"));
        return owner;
    }
    // Ctrl+V, and the next key taken at once.
    void CtrlVTakesTheNextKey(const std::string& where) {
        const wxLongLong start = wxGetLocalTimeMillis();
        wxUIActionSimulator().Char('v', wxMOD_CONTROL);
        wxWindow* got = SentinelKey(kKeyMs);
        const long ms = (wxGetLocalTimeMillis() - start).ToLong();
        EXPECT_TRUE(got != nullptr && ms < kKeyMs) << where << ": the key after Ctrl+V taken after " << ms << " ms";
    }
    // The failures of the test so far (a row of a table judged on its own
    // compares them).
    static int Failures() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }
    // A paste road while an owner that answers long after the limit holds
    // the clipboard: paste() asks the owner; a second paste at once takes
    // its key and asks nothing new; once the first read gave up (long
    // before the owner answers) a paste asks the owner again. Then the
    // owner's late answers to all of them arrive (the caller checks that
    // they changed nothing).
    void PasteAsksAgainAfterTheLimit(SilentClipboardOwner& owner, const std::string& where,
                                     const std::function<void(const std::string&)>& paste) {
        const int failures = Failures();
        const int before = owner.ContentRequests(), answered = owner.LateAnswers();
        paste(where);
        EXPECT_TRUE(Within([&] { return owner.ContentRequests() > before; }, 3000, where + ": the owner asked"));
        paste(where + ", again while the read waits");
        const int firstRead = owner.ContentRequests();
        EXPECT_TRUE(Within(
            [&] {
                paste(where + ", until the owner is asked again");
                return owner.ContentRequests() > firstRead || Failures() > failures;
            },
            kLateMs - 1500, where + ": the owner asked again after the limit, before its answer"));
        EXPECT_TRUE(Within([&] { return owner.LateAnswers() - answered >= owner.ContentRequests() - before; },
                           kLateMs + 3000, where + ": the late answers sent"));
        EXPECT_NE(SentinelKey(2000), nullptr);
    }
    // How late the owner of the paste roads answers.
    static constexpr int kLateMs = 3500;
};

const struct OwnerRow {
    const char* name;
    Answer answer;
    int lateMs;
} kOwners[] = {
    {"an owner that lists text and never sends it", Answer::ListsTextOnly, 0},
    {"an owner that exits during the transfer", Answer::ExitsWhenAsked, 0},
    {"an owner that answers after the limit", Answer::Late, 2500},
};

}  // namespace

// Ctrl+V in the Textpad, twice while the read waits, from each owner that
// sends nothing in time: every key is taken at once, nothing is pasted (a
// late answer neither), and a second read is asked only once the first gave
// up. Then the program's own text pastes once, at once.
TEST_F(ClipboardWaits, TextpadPasteFromAnOwnerThatSendsNothingInTimePastesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    for (const OwnerRow& row : kOwners) {
        SCOPED_TRACE(row.name);
        // Each owner judged on its own: a failure ends its row only.
        const int failures = Failures();
        auto rowFailed = [&] { return Failures() > failures; };
        std::unique_ptr<SilentClipboardOwner> owner;
        [&] {
            wxTopLevelWindow* pad = OpenTool(WXK_F9, Textpad, "Textpad");
            ASSERT_NE(pad, nullptr);
            ASSERT_EQ(PadText(), "");
            owner = NewOwner(row.answer, row.lateMs, row.name);
            ASSERT_FALSE(rowFailed());
            CtrlVTakesTheNextKey("first Ctrl+V");
            ASSERT_TRUE(Within([&] { return owner->ContentRequests() >= 1; }, 3000, "the text asked for"));
            CtrlVTakesTheNextKey("second Ctrl+V while the first waits");
            EXPECT_EQ(owner->ContentRequests(), 1) << "a second read while the first waits";
            if (row.answer == Answer::ExitsWhenAsked) {
                EXPECT_TRUE(owner->Exited());
            } else {
                // The first read gave up: a later Ctrl+V asks again.
                EXPECT_TRUE(Within(
                    [&] {
                        CtrlVTakesTheNextKey("Ctrl+V until the owner is asked again");
                        return owner->ContentRequests() >= 2 || rowFailed();
                    },
                    5000, "a new read after the limit"));
            }
            if (row.answer == Answer::Late) {
                // The late answers arrive (keys after them come after them).
                EXPECT_TRUE(Within([&] { return owner->LateAnswers() >= 2; }, 6000, "the late answers sent"));
                EXPECT_NE(SentinelKey(2000), nullptr);
            }
            EXPECT_EQ(PadText(), "") << "nothing pasted";
            owner->Refuse();
            owner.reset();

            // The program's own text, pasted once, once the last read of the
            // owner gave up (a Ctrl+V before then adds nothing).
            ClipboardData own;
            own.text = u"neko";
            ASSERT_TRUE(clipboard->Set(own));
            EXPECT_TRUE(Within(
                [&] {
                    CtrlVTakesTheNextKey("Ctrl+V of the program's own text");
                    return !PadText().empty() || rowFailed();
                },
                3000, "own text pasted"));
            EXPECT_EQ(PadText(), "neko");
        }();
        if (owner) owner->Refuse();
        owner.reset();
        Host().GetTextpadDialog()->GetEdit()->SetText(std::string());
        GetToolWindowManager()->ShowTool(Textpad, false);
    }
}

// Ctrl+V in the Textpad from older programs that offer their text only as
// Latin-1 (refusing UTF-8), one after another: each text is pasted once,
// at once. A Latin-1 letter beyond ASCII arrives as that letter.
TEST_F(ClipboardWaits, TextpadPastesTheTextOfAnOwnerThatOffersOnlyLatin1) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    wxTopLevelWindow* pad = OpenTool(WXK_F9, Textpad, "Textpad");
    ASSERT_NE(pad, nullptr);
    for (const std::string text : {"tabemono", "neko"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(PadText(), "");
        auto owner = std::make_unique<SilentClipboardOwner>(Answer::Latin1Only, text);
        ASSERT_TRUE(owner->Owns());
        ASSERT_TRUE(Within([&] { return owner->FormatLists() >= 1; }, 3000, "its formats asked for"));
        ASSERT_NE(SentinelKey(2000), nullptr);
        ASSERT_TRUE(Within([] { return GetLanguageTools()->IsClipboardTextAvailable(); }, 3000, "its text known"));
        CtrlVTakesTheNextKey("Ctrl+V");
        EXPECT_TRUE(Within([&] { return PadText() == text; }, 3000, "the text pasted")) << PadText();
        EXPECT_NE(SentinelKey(2000), nullptr);
        EXPECT_EQ(PadText(), text) << "pasted once";
        Host().GetTextpadDialog()->GetEdit()->SetText(std::string());
        if (HasFailure()) break;
    }
    SilentClipboardOwner latin1(Answer::Latin1Only, "caf\xe9");
    ASSERT_TRUE(latin1.Owns());
    ASSERT_TRUE(Within([&] { return latin1.FormatLists() >= 1; }, 3000, "its formats asked for"));
    ASSERT_NE(SentinelKey(2000), nullptr);
    ClipboardFormats text;
    text.text = true;
    std::optional<ClipboardData> read = ReadClipboardNow(GetClipboard(), text);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->text == std::u16string(u"caf\u00e9")) << (read->text ? Utf16ToUtf8(*read->text) : "none");
}

// Another program that sends entry records at once but never their code
// pages: Ctrl+V in the lesson view, twice (a second read starts once the
// first gave up), pastes nothing: records whose code pages did not come are
// not pasted with their texts unconverted.
TEST_F(ClipboardWaits, LessonPasteOfRecordsWhoseCodePagesNeverComePastesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    CDocumentData* doc = Active()->GetDocData();
    // Records as this program writes them, from the document's stack.
    ASSERT_TRUE(stackcmd::CopyToClipboard(*doc->GetLessons().at(0)->GetStack(2)));
    ClipboardFormats records;
    records.entryRecords = true;
    std::optional<ClipboardData> own = ReadClipboardNow(GetClipboard(), records);
    ASSERT_TRUE(own && own->entryRecords && own->entryCodePages);

    CStack* stack = doc->GetLessons().at(0)->GetStack(3);
    const int entries = stack->GetEntryCount();
    auto owner = std::make_unique<SilentClipboardOwner>(
        Answer::SendsFirstOnly, *own->entryRecords, 0,
        std::vector<std::string>{"application/x-lexavine-entries", "application/x-lexavine-entry-codepages"});
    ASSERT_TRUE(owner->Owns());
    ASSERT_TRUE(Within([&] { return owner->FormatLists() >= 1; }, 3000, "its formats asked for"));
    EXPECT_NE(SentinelKey(2000), nullptr);
    ASSERT_TRUE(Within([&] { return clipboard->KnownFormats().entryRecords; }, 3000, "its records known"));

    ASSERT_TRUE(KnownState(Main()));
    CSelectable::DeselectAll();
    stack->GetButton().SelectByClick();
    gui::ExpectLessonViewHasTheKeys("lesson view", -1);
    for (int read = 1; read <= 2; ++read) {
        SCOPED_TRACE("read " + std::to_string(read));
        // Each read asks for the records and their code pages; Ctrl+V
        // until this one is asked (the last one ended, its paste done).
        EXPECT_TRUE(Within(
            [&] {
                CtrlVTakesTheNextKey("Ctrl+V");
                return owner->ContentRequests() >= 2 * read || HasFailure();
            },
            5000, "the records asked for"));
    }
    // The second read ended too.
    EXPECT_TRUE(Within(
        [&] {
            CtrlVTakesTheNextKey("Ctrl+V until a third read");
            return owner->ContentRequests() >= 6 || HasFailure();
        },
        5000, "a third read"));
    EXPECT_EQ(stack->GetEntryCount(), entries) << "nothing pasted";
    EXPECT_FALSE(Active()->IsModified());
    owner->Refuse();
}

// An owner that answers within the limit: two Ctrl+V while its text is on
// the way paste it once; closed before it arrived, the Textpad takes
// nothing (opened again, it is empty), and the keys are taken at once.
TEST_F(ClipboardWaits, TextpadPasteWhileAReadWaitsPastesOnceOrNotAfterClosing) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed while the text was on its way" : "Ctrl+V twice");
        wxTopLevelWindow* pad = OpenTool(WXK_F9, Textpad, "Textpad");
        ASSERT_NE(pad, nullptr);
        ASSERT_EQ(PadText(), "");
        std::unique_ptr<SilentClipboardOwner> owner = NewOwner(Answer::Late, 500, "an owner that answers late");
        ASSERT_FALSE(HasFailure());
        CtrlVTakesTheNextKey("first Ctrl+V");
        if (close) {
            GetToolWindowManager()->ShowTool(Textpad, false);
            ASSERT_TRUE(Within([&] { return !pad->IsShown(); }, 2000, "Textpad closed"));
        } else {
            CtrlVTakesTheNextKey("second Ctrl+V");
        }
        ASSERT_TRUE(Within([&] { return owner->LateAnswers() >= 1; }, 3000, "the answer sent"));
        EXPECT_NE(SentinelKey(2000), nullptr);
        if (close) {
            pad = OpenTool(WXK_F9, Textpad, "Textpad again");
            ASSERT_NE(pad, nullptr);
            EXPECT_EQ(PadText(), "");
        } else {
            EXPECT_TRUE(Within([&] { return PadText() == "late"; }, 2000, "the text pasted")) << PadText();
            EXPECT_NE(SentinelKey(2000), nullptr);
            EXPECT_EQ(PadText(), "late") << "pasted once";
            EXPECT_EQ(owner->ContentRequests(), 1);
        }
        owner.reset();
        Host().GetTextpadDialog()->GetEdit()->SetText(std::string());
        GetToolWindowManager()->ShowTool(Textpad, false);
    }
}

// Auto paste in the dictionary window (F6) while each owner that sends
// nothing in time holds the clipboard: every key is taken at once through
// several polls (each poll that waited is skipped, the next asks again), the
// query stays; then the program's own text is taken by the next polls.
TEST_F(ClipboardWaits, AutoPasteSkipsAPollWhoseOwnerSendsNothingInTime) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    wxTopLevelWindow* dict = OpenTool(WXK_F6, ListCreator, "dictionary window");
    ASSERT_NE(dict, nullptr);
    CListCreator* list = Host().GetListCreator();
    list->RunCommand(CListCreator::kAutoPaste);
    ASSERT_TRUE(list->Model().IsAutoPaste());
    int round = 0;
    for (const OwnerRow& row : kOwners) {
        SCOPED_TRACE(row.name);
        // Each owner judged on its own: a failure ends its row only.
        const int failures = Failures();
        const std::u16string words[] = {u"rice", u"water", u"eat"};
        const std::string query[] = {"rice", "water", "eat"};
        std::unique_ptr<SilentClipboardOwner> owner;
        [&] {
            ClipboardData own;
            own.text = words[round];
            ASSERT_TRUE(clipboard->Set(own));
            ASSERT_TRUE(Within([&] { return list->Model().GetQueryText() == query[round]; }, 3000,
                               "own text auto pasted"))
                << list->Model().GetQueryText();
            owner = NewOwner(row.answer, row.lateMs, row.name);
            ASSERT_EQ(Failures(), failures);
            // Keys while the polls ask: each taken at once.
            const int polls = row.answer == Answer::ExitsWhenAsked ? 1 : 3;
            EXPECT_TRUE(Within(
                [&] {
                    const wxLongLong start = wxGetLocalTimeMillis();
                    wxWindow* got = SentinelKey(kKeyMs);
                    const long ms = (wxGetLocalTimeMillis() - start).ToLong();
                    EXPECT_TRUE(got != nullptr && ms < kKeyMs) << "a key taken after " << ms << " ms";
                    return owner->ContentRequests() >= polls || Failures() > failures;
                },
                8000, "polls asking the owner"));
            if (row.answer == Answer::Late) {
                EXPECT_TRUE(Within([&] { return owner->LateAnswers() >= 1; }, 4000, "a late answer sent"));
                EXPECT_NE(SentinelKey(2000), nullptr);
            }
            EXPECT_EQ(list->Model().GetQueryText(), query[round]) << "nothing auto pasted";
        }();
        if (owner) owner->Refuse();
        owner.reset();
        ++round;
    }
    // The next text of the program's own is taken.
    ClipboardData own;
    own.text = u"rice";
    ASSERT_TRUE(clipboard->Set(own));
    EXPECT_TRUE(Within([&] { return list->Model().GetQueryText() == "rice"; }, 3000, "own text auto pasted"))
        << list->Model().GetQueryText();
    list->RunCommand(CListCreator::kAutoPaste);
    GetToolWindowManager()->ShowTool(ListCreator, false);
}

// Every paste road while an owner that lists text, entries and HTML sends
// them only long after the limit holds the clipboard: Ctrl+V in the lesson
// view, in the Edit dialog's grid (F2), in the dictionary window (F6) and
// the kanji selection (F7), and the List Import Wizard's "Paste HTML
// Columns": each asks the owner, takes the next key at once, asks again
// once the read's second has passed, and pastes nothing, the owner's late
// answers neither.
TEST_F(ClipboardWaits, EveryPasteRoadGoesOnWhileTheOwnerSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(StartJapanese());
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(2);
    const int entries = stack->GetEntryCount();
    auto owner = std::make_unique<SilentClipboardOwner>(
        Answer::Late, "late", kLateMs, std::vector<std::string>{"application/x-lexavine-entries", "text/html"});
    ASSERT_TRUE(owner->Owns());
    ASSERT_TRUE(Within([&] { return owner->FormatLists() >= 1; }, 3000, "its formats asked for"));
    EXPECT_NE(SentinelKey(2000), nullptr);
    ASSERT_TRUE(Within([&] { return clipboard->KnownFormats().entryRecords && clipboard->KnownFormats().html; }, 3000,
                       "the owner's formats known"));
    auto ctrlV = [&](const std::string& where) { CtrlVTakesTheNextKey(where); };

    // The lesson view.
    ASSERT_TRUE(KnownState(Main()));
    CSelectable::DeselectAll();
    stack->GetButton().SelectByClick();
    gui::ExpectLessonViewHasTheKeys("lesson view", -1);
    PasteAsksAgainAfterTheLimit(*owner, "lesson view", ctrlV);

    // The Edit dialog's grid.
    EXPECT_TRUE(gui::InEditDialogGrid(
        [&](CEditEntriesDlg*, wxGrid* g) {
            const int rows = g->GetNumberRows();
            PasteAsksAgainAfterTheLimit(*owner, "Edit dialog", ctrlV);
            EXPECT_EQ(g->GetNumberRows(), rows);
        },
        30000));
    EXPECT_EQ(stack->GetEntryCount(), entries);
    EXPECT_FALSE(Active()->IsModified());

    // The dictionary window and the kanji selection.
    const struct {
        const char* tool;
        int key, type;
    } tools[] = {{"dictionary window", WXK_F6, ListCreator}, {"Kanji selection", WXK_F7, KanjiSelection}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        wxTopLevelWindow* tool = OpenTool(t.key, t.type, t.tool);
        ASSERT_NE(tool, nullptr);
        PasteAsksAgainAfterTheLimit(*owner, t.tool, ctrlV);
        // Its query field shows nothing pasted.
        CStrategyEdit* query = nullptr;
        if (auto* dict = dynamic_cast<CListCreator*>(tool)) query = dict->GetQueryField();
        if (auto* kanji = dynamic_cast<CKanjiSelectDlg*>(tool)) query = kanji->GetQueryField();
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->GetText(), "") << "nothing pasted";
        GetToolWindowManager()->ShowTool(t.type, false);
    }
    EXPECT_EQ(Host().GetListCreator()->Model().GetQueryText(), "");

    // The wizard's "Paste HTML Columns".
    ASSERT_TRUE(KnownState(Main()));
    bool clicked = false;
    std::string source = "unchanged";
    gui::ModalSteps wizard(
        {gui::OnModal("the wizard", [](wxDialog* d) { return dynamic_cast<CImportWizard*>(d) != nullptr; },
                      [&](wxDialog* d) {
                          CImportWizardSourcePage* page = dynamic_cast<CImportWizard*>(d)->SourcePage();
                          PasteAsksAgainAfterTheLimit(*owner, "the wizard", [&](const std::string& where) {
                              gui::ClickOn(page->FindWindow(CImportWizardSourcePage::kPasteHtml));
                              clicked = true;
                              EXPECT_NE(SentinelKey(kKeyMs), nullptr) << where << ": the key after the click";
                          });
                          source = page->GetText();
                          d->EndModal(wxID_CANCEL);
                      })},
        30000);
    wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::ImportWizard));
    Main()->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(wizard.AllDone(0)) << wizard.Stuck();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(source, "");
    owner->Refuse();
}
