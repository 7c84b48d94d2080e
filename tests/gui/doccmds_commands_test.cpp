// The document commands on a real document in the running shell, driven
// through the document's menus and the main window's keys.
#include <map>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/DocCommands.h"
#include "app/DocManager.h"
#include "app/FindEntriesDlg.h"
#include "widgets/Ids.h"
#include "widgets/InputTextDlg.h"
#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "lessonview/LessonView.h"
#include "app/Menus.h"
#include "commands/DocumentCommands.h"
#include "lang/CodePage.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/RecordingHosts.h"
#include "tests/support/FileOptionsSheets.h"
#include "widgets/InPlaceEdit.h"

namespace {
// Drives the document commands of a running shell from end to end. Each test writes a document of
// given lessons, starts the shell on it through Open, and then acts through the child frame's
// menus, the main window's accelerator keys and toolbars, posted commands, or simulated real mouse
// and key input. It then checks the document data, the modified flag, dialogs and what the scoped
// clipboard and command host recorded. Selection is held globally through CSelectable, so Open and
// TearDown both clear it and no test inherits another's selection. The menu helpers find a
// top-level menu by its title, mnemonic included, and refresh its update-UI state before any item
// is read.
class DocCmdsGui : public ShellTest {
protected:
    ScopedClipboard<> clipboard;
    ScopedCommandHost<> commandHost;

    void TearDown() override {
        // Clears the global selection before the shell goes down, so no selected button outlives
        // its document or leaks into the next test.
        CSelectable::DeselectAll();
        ShellTest::TearDown();
    }

    // Starts the shell on a document made of these lessons.
    void Open(const std::vector<LessonSpec>& lessons, const std::string& name = "words.mrm") {
        // The document is written fresh into the fixture's directory under the given name; a
        // failed ASSERT here returns from Open only, and the test then stops at its next fatal
        // check.
        path = dir.File(name);
        WriteDocument(path, lessons);
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        // The document binds its commands when it is made; tests of this file
        // also run against a shell that does not yet.
        CMemoraDoc* doc = Active();
        // Binds only when the document has no commands yet, so a shell that binds them itself is
        // not bound twice; the getter reads the data through the document each time it is called.
        if (!HasDocumentCommands(*doc)) BindDocumentCommands(*doc, [doc] { return doc->GetDocData(); });
        Data().GetFocus();
        // Each test starts with nothing selected, whatever opening the document selected.
        CSelectable::DeselectAll();
    }
    CDocumentData& Data() { return *Active()->GetDocData(); }
    CLesson* Lesson(size_t i) { return Data().GetLessons().at(i); }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (CLesson* l : Data().GetLessons()) out.push_back(l->GetName());
        return out;
    }
    wxFrame* Child() { return dynamic_cast<wxFrame*>(Active()->GetFirstView()->GetFrame()); }
    wxMenu* Menu(const char* title) {
        wxMenuBar* bar = Child()->GetMenuBar();
        int i = bar->FindMenu(title);
        // The title must match with its mnemonic, for example "&Tools"; an unknown title gives
        // nullptr.
        return i == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(i));
    }
    // The state of a command's item in the document's menu.
    bool MenuEnabled(const char* menu, int command) {
        wxMenu* m = Menu(menu);
        // Runs the update-UI handlers first, so the enabled state read below reflects the current
        // selection rather than the last idle update.
        m->UpdateUI();
        wxMenuItem* item = m->FindItem(ids::WxId(command));
        // An item the menu does not contain counts as disabled.
        return item && item->IsEnabled();
    }
    // Picks an enabled item of the document's menu.
    void Choose(const char* menu, int command) {
        // Choosing a disabled item fails the test instead of sending an event the real menu would
        // never send; the command number is printed on failure.
        ASSERT_TRUE(MenuEnabled(menu, command)) << command;
        Menu(menu)->SendEvent(ids::WxId(command));
        // Lets the shell process what the command queued before the caller checks the result.
        Pump(10);
    }
    std::string path;
};
}  // namespace

TEST_F(DocCmdsGui, MenusToolbarsAndKeysCarryTheTable) {
    Open({{"Lesson 1", {}}});
    // Only these three commands live outside the Tools menu: AutoImport in Wordlists, FileOptions
    // in Options and Save in File.
    const std::map<int, const char*> menuOf = {
        {doccmd::id::AutoImport, "Word&lists"}, {doccmd::id::FileOptions, "&Options"}, {doccmd::id::Save, "&File"}};
    for (const auto& c : doccmd::Commands()) {
        SCOPED_TRACE(c.id);
        auto it = menuOf.find(c.id);
        wxMenu* menu = Menu(it == menuOf.end() ? "&Tools" : it->second);
        ASSERT_NE(menu, nullptr);
        wxMenuItem* item = menu->FindItem(ids::WxId(c.id));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(c.menuText));
        for (const std::string& key : c.keys) {
            int flags = 0, code = 0;
            // Each key text of the table must parse into accelerator flags and a key code.
            ASSERT_TRUE(ParseAcceleratorKey(key, flags, code)) << key;
            bool found = false;
            for (const AccelEntry& a : MainAccelerators())
                found |= a.flags == flags && a.key == code && a.command == c.id;
            EXPECT_TRUE(found) << key;
        }
        std::string prompt = c.prompt;
        // Commands without a prompt are not checked against CommandPrompt.
        if (!prompt.empty()) { EXPECT_EQ(CommandPrompt(c.id), prompt); }
    }
    CMainFrame* frame = App().GetMainFrameWnd();
    const std::vector<int> stackBar = {doccmd::id::Test,   doccmd::id::Learn,  doccmd::id::Match, doccmd::id::Edit,
                                       doccmd::id::Shuffle, doccmd::id::Import, doccmd::id::Export, doccmd::id::Cut,
                                       doccmd::id::Copy,   doccmd::id::Paste};
    const std::vector<int> fileBar = {doccmd::id::FileOptions, ids::PropagateFileOptions, doccmd::id::MoveLessonUp,
                                      doccmd::id::MoveLessonDown, doccmd::id::NewLesson, doccmd::id::RemoveLesson};
    // Every listed command must have a tool on its bar: the training, edit and clipboard commands
    // on the selected-stack bar, the lesson commands on the selected-file bar.
    for (int id : stackBar) EXPECT_NE(frame->GetToolBar(ids::BarSelectedStack)->FindTool(ids::WxId(id)), nullptr) << id;
    for (int id : fileBar) EXPECT_NE(frame->GetToolBar(ids::BarSelectedFile)->FindTool(ids::WxId(id)), nullptr) << id;
}

TEST_F(DocCmdsGui, ToolbarButtonsFollowTheSelection) {
    Open({{"A", {{1, {"eins", "zwei"}}}}, {"B", {}}});
    CMainFrame* frame = App().GetMainFrameWnd();
    auto* bar = frame->GetToolBar(ids::BarSelectedStack);
    auto* fileBar = frame->GetToolBar(ids::BarSelectedFile);
    auto enabled = [&](wxAuiToolBar* b, int id) {
        // Runs the bar's update-UI pass as idle time would, since tool states are otherwise
        // refreshed only on idle.
        b->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        return b->GetToolEnabled(ids::WxId(id));
    };
    // With nothing selected, Learn is off, while NewLesson stays on because it needs no selection.
    EXPECT_FALSE(enabled(bar, doccmd::id::Learn));
    EXPECT_TRUE(enabled(fileBar, doccmd::id::NewLesson));
    // Stack 1 of lesson A holds two entries, so the stack commands turn on but lesson removal does
    // not.
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    EXPECT_TRUE(enabled(bar, doccmd::id::Learn));
    EXPECT_TRUE(enabled(bar, doccmd::id::Cut));
    EXPECT_FALSE(enabled(fileBar, doccmd::id::RemoveLesson));
    // Selecting B, the last of two lessons, switches to the lesson commands: B can move up but not
    // down.
    Lesson(1)->GetRowWindow().SelectByClick();
    EXPECT_FALSE(enabled(bar, doccmd::id::Learn));
    EXPECT_TRUE(enabled(fileBar, doccmd::id::RemoveLesson));
    EXPECT_TRUE(enabled(fileBar, doccmd::id::MoveLessonUp));
    EXPECT_FALSE(enabled(fileBar, doccmd::id::MoveLessonDown));
}

TEST_F(DocCmdsGui, NewLessonThenRenameAndSaveFollowsTheModifiedFlag) {
    Open({{"Lesson 1", {}}, {"Lesson 3", {}}});
    // A freshly opened document is unmodified, so Save is off.
    EXPECT_FALSE(MenuEnabled("&File", ids::FileSave));
    Press(wxACCEL_NORMAL, WXK_INSERT);
    // Insert adds the new lesson at the end and takes the free number 2, even though "Lesson 3"
    // comes after "Lesson 1".
    ASSERT_EQ(Names(), (std::vector<std::string>{"Lesson 1", "Lesson 3", "Lesson 2"}));
    CLesson* made = Lesson(2);
    EXPECT_TRUE(made->AreAllStacksSelected());
    // All five stacks of the new lesson are selected, and no other button is.
    EXPECT_EQ(CountSelectedButtons(selkind::Stack), 5);
    EXPECT_TRUE(Active()->IsModified());
    // The modified mark shows as " *" at the end of the document's title.
    EXPECT_TRUE(Active()->GetTitle().EndsWith(" *"));
    EXPECT_TRUE(MenuEnabled("&File", ids::FileSave));

    // The new lesson's name field is open: the name typed over the proposed
    // one and Enter, as the user names it (a command chosen with the field
    // open ends it with the text the field shows). The view follows.
    CInPlaceEdit* edit = nullptr;
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    // Waits up to three seconds for the rename field to be editing and to have the focus, since it
    // opens asynchronously after the insert.
    ASSERT_TRUE(Within([&] { return (edit = gui::ActiveLessonPane()->GetRenameEdit()) && edit->IsEditing() &&
                                    edit->HasFocus(); },
                       3000, "the new lesson's name field has the keys"));
    // Real keystrokes type the name and Enter ends the edit, the same as a user would.
    wxUIActionSimulator().Text("Verbs");
    RealKey(WXK_RETURN);
    ASSERT_TRUE(Within([&] { return made->GetName() == "Verbs"; }, 3000, "the lesson named"));
    auto* view = dynamic_cast<CMemoraView*>(Active()->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetSummaryText().Contains("Verbs"));

    Choose("&File", ids::FileSave);
    // Saving clears the modified flag, so Save is disabled again.
    EXPECT_FALSE(Active()->IsModified());
    EXPECT_FALSE(MenuEnabled("&File", ids::FileSave));
    std::vector<std::string> names;
    // Reads the saved file back from disk to show that the new name, and not the proposed one, was
    // written.
    ASSERT_TRUE(gui::ReadDoc(path, [&](CDocumentData& reread) { reread.GetLessonNames(names); }));
    EXPECT_EQ(names, (std::vector<std::string>{"Lesson 1", "Lesson 3", "Verbs"}));
}

TEST_F(DocCmdsGui, MoveLessonsUpAndDown) {
    Open({{"A", {}}, {"B", {}}, {"C", {}}});
    Lesson(0)->GetRowWindow().SelectByClick();
    // The first lesson cannot move up.
    EXPECT_FALSE(MenuEnabled("&Tools", doccmd::id::MoveLessonUp));
    // Traced: A, B, C becomes B, A, C, then B, C, A; with A last, Down is off, and Up gives B, A,
    // C.
    Choose("&Tools", doccmd::id::MoveLessonDown);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
    Choose("&Tools", doccmd::id::MoveLessonDown);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_FALSE(MenuEnabled("&Tools", doccmd::id::MoveLessonDown));
    Choose("&Tools", doccmd::id::MoveLessonUp);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_TRUE(Active()->IsModified());
    auto* view = dynamic_cast<CMemoraView*>(Active()->GetFirstView());
    // The summary lists the lessons in their new order, one per indented line.
    EXPECT_TRUE(view->GetSummaryText().Contains("B\n    A\n    C"));
}

TEST_F(DocCmdsGui, RemoveAsksAndKeepsTheRefusedLesson) {
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back("w" + std::to_string(i));
    Open({{"Nouns", {{1, twelve}}}, {"Verbs", {{2, {"gehen"}}}}, {"Rest", {}}});
    Lesson(0)->GetRowWindow().SelectByClick();
    // The second click adds lesson Verbs to the selection instead of replacing Nouns.
    ui->ctrl = true;
    Lesson(1)->GetRowWindow().SelectByClick();
    ui->ctrl = false;
    // Each removal asks once, in order: Yes removes Nouns, No keeps Verbs.
    ui->answers = {ui::IdYes, ui::IdNo};
    Choose("&Tools", doccmd::id::RemoveLesson);
    ASSERT_EQ(ui->boxes.size(), 2u);
    // The question counts the lesson's entries: Nouns has twelve, all in stack 1.
    EXPECT_EQ(ui->boxes[0].text, "12 items will be deleted.\nContinue?");
    EXPECT_EQ(ui->boxes[0].caption, "Deleting lesson 'Nouns'...");
    EXPECT_EQ(ui->boxes[1].caption, "Deleting lesson 'Verbs'...");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Verbs", "Rest"}));
    // The refused lesson, now first, is left with all its stacks selected.
    EXPECT_TRUE(Lesson(0)->AreAllStacksSelected());
    EXPECT_TRUE(Active()->IsModified());
}

TEST_F(DocCmdsGui, CutAndPasteAStackBetweenLessonsWithTheKeys) {
    Open({{"A", {{2, {"eins", "zwei"}}}}, {"B", {}}});
    Lesson(0)->GetStack(2)->GetButton().SelectByClick();
    // Ctrl+X cuts both entries of stack 2 into the scoped clipboard.
    Press(wxACCEL_CTRL, 'X');
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 0);
    EXPECT_TRUE(clipboard->HasEntryRecords());
    Lesson(1)->GetStack(4)->GetButton().SelectByClick();
    EXPECT_TRUE(MenuEnabled("&Tools", doccmd::id::Paste));
    // Shift+Insert pastes into the one selected stack, stack 4 of lesson B.
    Press(wxACCEL_SHIFT, WXK_INSERT);
    ASSERT_EQ(Lesson(1)->GetStack(4)->GetEntryCount(), 2);
    EXPECT_TRUE(Active()->IsModified());
    // Two stacks selected: paste is disabled and its key does nothing.
    ui->ctrl = true;
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    ui->ctrl = false;
    // The added second selection turns Paste off, and Ctrl+V must then leave the document's two
    // entries unchanged.
    EXPECT_FALSE(MenuEnabled("&Tools", doccmd::id::Paste));
    Press(wxACCEL_CTRL, 'V');
    EXPECT_EQ(Data().GetEntryCount(), 2);
}

TEST_F(DocCmdsGui, ExportAndImportATextFile) {
    Open({{"A", {{3, {"Haus", "Baum"}}}}, {"B", {}}});
    const std::string file = dir.File("export.txt");
    Lesson(0)->GetStack(3)->GetButton().SelectByClick();
    FileDialogResult save;
    save.ok = true;
    save.paths = {file};
    // The file dialog's answer is queued, so Export writes to this path without showing a dialog.
    ui->fileAnswers = {save};
    Choose("&Tools", doccmd::id::Export);
    ASSERT_TRUE(FileExists(file));
    // Each line holds attribute 1, an empty attribute 2, attribute 3 and a trailing tab, ended by
    // CRLF; the attribute 3 text "to Haus" comes from how the document was written.
    EXPECT_EQ(ReadFileBytes(file), "Haus\t\tto Haus\t\r\nBaum\t\tto Baum\t\r\n");

    Lesson(1)->GetStack(1)->GetButton().SelectByClick();
    // Export needs entries, so an empty stack disables it while Import stays available.
    EXPECT_FALSE(MenuEnabled("&Tools", doccmd::id::Export));  // empty stack
    ui->fileAnswers = {save};
    // The same answer feeds Import the file just exported, so stack 1 of lesson B receives both
    // lines.
    Choose("&Tools", doccmd::id::Import);
    ASSERT_EQ(Lesson(1)->GetStack(1)->GetEntryCount(), 2);
    EXPECT_EQ(Lesson(1)->GetStack(1)->GetEntries()[0]->GetAttr3(), "to Haus");
    // Import shows no message box for a well-formed file.
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(DocCmdsGui, AutoImportOfTwoFilesMakesLessonsNamedAfterThem) {
    Open({{"Lesson 1", {}}});
    WriteFileBytes(dir.File("verbs.txt"), "gehen\t\tto go\r\nsehen\t\tto see\r\n");
    WriteFileBytes(dir.File("nouns.txt"), "Haus\t\thouse\r\n");
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {dir.File("verbs.txt"), dir.File("nouns.txt")};
    ui->fileAnswers = {chosen};
    // Both files are chosen in one multiple-selection dialog with the AutoImport title.
    Choose("Word&lists", doccmd::id::AutoImport);
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].title, doccmd::kAutoImportTitle);
    EXPECT_TRUE(ui->fileRequests[0].multiple);
    // Gives the event loop time, so a late rename after the import would show in the names checked
    // below.
    Pump(50);  // nothing may rename them back afterwards
    // Each imported file becomes a lesson named after its file name, extension included, in the
    // order the files were chosen.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Lesson 1", "verbs.txt", "nouns.txt"}));
    // The imported entries go to stack 3: verbs.txt gives two, nouns.txt gives one, and no other
    // stack of the lesson receives any.
    EXPECT_EQ(Lesson(1)->GetStack(3)->GetEntryCount(), 2);
    EXPECT_EQ(Lesson(2)->GetStack(3)->GetEntryCount(), 1);
    EXPECT_EQ(Lesson(1)->GetEntryCount(), 2);
    EXPECT_TRUE(Active()->IsModified());
}

TEST_F(DocCmdsGui, TrainingAndPrintCommandsReachTheirWindows) {
    Open({{"A", {{1, {"eins"}}, {2, {"zwei"}}}}});
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    // F3 opens Learn and Shift+F4 opens Test on the selected stack 1; the host records the windows
    // in the order they are opened.
    Press(wxACCEL_NORMAL, WXK_F3);
    Press(wxACCEL_SHIFT, WXK_F4);
    Choose("&Tools", doccmd::id::PrintAsList);
    ui->ctrl = true;
    Lesson(0)->GetStack(2)->GetButton().SelectByClick();
    ui->ctrl = false;
    // F5 opens Match with two stacks selected, while PrintAsList needs a single stack and turns
    // off.
    Press(wxACCEL_NORMAL, WXK_F5);
    EXPECT_FALSE(MenuEnabled("&Tools", doccmd::id::PrintAsList));
    ASSERT_EQ(commandHost->opened.size(), 3u);
    EXPECT_EQ(commandHost->opened[0].which, TrainingWindow::Learn);
    EXPECT_EQ(commandHost->opened[1].which, TrainingWindow::Test);
    EXPECT_EQ(commandHost->opened[2].which, TrainingWindow::Match);
    ASSERT_EQ(commandHost->printed.size(), 1u);
    EXPECT_EQ(commandHost->printed[0].title, "Complete stack listing");
}

TEST_F(DocCmdsGui, FindListsEveryMatchInDocumentOrder) {
    // Lesson A lists stack 4 before stack 2, so the expected result order shows that results
    // follow the stack number, not the order in which the document was written.
    Open({{"A", {{4, {"Maus"}}, {2, {"Haus", "Baum"}}}}, {"B", {{1, {"aus"}}}}});
    CFindEntriesDlg* dlg = ShowFindEntriesDialog(Child(), &Data());
    ASSERT_TRUE(dlg->IsShown());
    EXPECT_EQ(dlg->GetTitle(), "Find entries");
    auto* edit = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CFindEntriesDlg::kPatternId));
    auto* apply = dynamic_cast<wxButton*>(dlg->FindWindow(CFindEntriesDlg::kApplyFilterId));
    ASSERT_TRUE(edit && apply);
    EXPECT_EQ(apply->GetLabel(), "Apply filter");
    // ChangeValue sets the pattern without a text event, and the button click is sent as an event
    // straight to the button's handler.
    edit->ChangeValue("aus");
    wxCommandEvent click(wxEVT_BUTTON, CFindEntriesDlg::kApplyFilterId);
    click.SetEventObject(apply);
    apply->GetEventHandler()->ProcessEvent(click);
    // "aus" matches Haus, Maus and the B entry, but not Baum: three rows, ordered A (2), A (4), B
    // (1).
    ASSERT_EQ(dlg->GetResultCount(), 3);
    EXPECT_EQ(dlg->GetResultText(0, 0), "A (2)");
    EXPECT_EQ(dlg->GetResultText(0, 1), "Haus  -  to Haus");
    EXPECT_EQ(dlg->GetResultText(1, 0), "A (4)");
    EXPECT_EQ(dlg->GetResultText(1, 1), "Maus  -  to Maus");
    EXPECT_EQ(dlg->GetResultText(2, 0), "B (1)");
    // Applying again empties the list first.
    apply->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dlg->GetResultCount(), 3);
    dlg->SetPattern("");
    // An empty pattern matches all four entries.
    EXPECT_EQ(dlg->ApplyFilter(), 4);
    dlg->SetPattern(wxString::FromUTF8("\xe6\x97\xa5"));  // not in the Western code page
    // A pattern the Western code page cannot hold matches nothing.
    EXPECT_EQ(dlg->ApplyFilter(), 0);
    // The dialog belongs to the document's window and closes with it.
    Active()->Modify(false);
    ASSERT_TRUE(Active()->GetDocumentManager()->CloseDocument(Active(), true));
    Pump(50);
    // The Find dialog must be gone once its document's window has closed.
    EXPECT_EQ(FindTopLevel("Find entries"), nullptr);
}

// Find looks for the typed text in each of attributes 1-3 in that
// attribute's own code page: a Japanese attribute 3 beside a Western
// attribute 1, and attribute 3 in the ANSI code page 932 beside a Chinese
// attribute 1.
TEST_F(DocCmdsGui, FindLooksInEachAttributeInItsOwnCodePage) {
    const struct {
        int ansiCodePage;
        const char* languages[2];  // attributes 1 and 3
        int codePages[2];
        const char* first[2];  // attribute 1, attribute 3 of the entries
        const char* second[2];
    } cases[] = {{1252, {"English", "Japanese"}, {1252, 932}, {"Haus", "\xE5\xAE\xB6"}, {"B\xC3\xA4r", "\xE7\x86\x8A"}},
                 {932, {"Chinese simplified", "English"}, {936, 932}, {"\xE4\xB9\xA6", "\xE5\xAE\xB6"},
                  {"\xE6\xB0\xB4", "\xE7\x86\x8A"}}};  // 家, 熊; 书, 水
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansiCodePage);
        // The ANSI code page is written to the profile before Open, so the shell starts with it.
        profile->WriteInt("Options", "AnsiCodePage", c.ansiCodePage);
        Open({{"A", {{2, {"one", "two"}}}}});
        // Attributes 1 and 3 get the case's languages; their texts are then stored already
        // converted to the case's code pages.
        Data().SetAttrLanguages(c.languages[0], "English", c.languages[1], "English");
        const std::vector<CEntry*>& entries = Lesson(0)->GetStack(2)->GetEntries();
        ASSERT_EQ(entries.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const char* const* texts = i == 0 ? c.first : c.second;
            entries[i]->SetAttr1(Utf8ToCodePage(texts[0], c.codePages[0]));
            entries[i]->SetAttr3(Utf8ToCodePage(texts[1], c.codePages[1]));
        }
        CFindEntriesDlg* dlg = ShowFindEntriesDialog(Child(), &Data());
        // Each of the four texts, attribute 1 or 3 of either entry, must find exactly its own
        // entry, and the row must show both attributes converted back.
        for (const char* const* texts : {c.second, c.first})
            for (int k = 0; k < 2; ++k) {
                dlg->SetPattern(wxString::FromUTF8(texts[k]));
                EXPECT_EQ(dlg->ApplyFilter(), 1) << texts[k];
                EXPECT_EQ(dlg->GetCountText(), "1 entry found") << texts[k];
                EXPECT_EQ(dlg->GetResultText(0, 1), wxString::FromUTF8(std::string(texts[0]) + "  -  " + texts[1]));
            }
        dlg->Destroy();
        Active()->Modify(false);
        // Closes the document without a save prompt, so the next case opens a fresh one under the
        // new code page.
        ASSERT_TRUE(Active()->GetDocumentManager()->CloseDocument(Active(), true));
        Pump(30);
    }
}

// The list shows each attribute's first 100 characters, then an ellipsis,
// and keeps the line marks of a text of several lines; Apply again (another
// search, then the same) shows the same rows.
TEST_F(DocCmdsGui, FindRowsShowTheStartOfLongTextsAndTheirLineMarks) {
    Open({{"A", {{2, {"one", "two"}}}}});
    const std::vector<CEntry*>& entries = Lesson(0)->GetStack(2)->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Entry 0 has 200005 characters in attribute 1 and 200000 in attribute 3, far over the shown
    // limit.
    entries[0]->SetAttr1("find " + std::string(200000, 'w'));
    entries[0]->SetAttr3(std::string(200000, 'm'));
    entries[1]->SetAttr1("find line one\r\nline two");
    entries[1]->SetAttr3("x");
    const std::string more = "\xE2\x80\xA6", mark = " \xE2\x86\xB5 ";
    CFindEntriesDlg* dlg = ShowFindEntriesDialog(Child(), &Data());
    // The three applies are "find", which matches both entries, "one", which matches only the
    // two-line entry, and "find" again, which must rebuild the same two rows.
    for (const char* pattern : {"find", "one", "find"}) {
        dlg->SetPattern(pattern);
        dlg->ApplyFilter();
        wxListCtrl* list = dlg->GetResultList();
        const bool both = std::string(pattern) == "find";
        ASSERT_EQ(list->GetItemCount(), both ? 2 : 1) << pattern;
        EXPECT_EQ(dlg->GetCountText(), both ? "2 entries found" : "1 entry found");
        // With both entries found, the two-line entry is row 1; with only "one", it is row 0.
        const int twoLines = both ? 1 : 0;
        EXPECT_EQ(list->GetItemText(twoLines, 0), "A (2)");
        // The CRLF inside attribute 1 is shown as the mark with a space on each side.
        EXPECT_EQ(list->GetItemText(twoLines, 1), wxString::FromUTF8("find line one" + mark + "line two  -  x"));
        if (both)
            EXPECT_EQ(list->GetItemText(0, 1),
                      wxString::FromUTF8("find " + std::string(95, 'w') + more + "  -  " + std::string(100, 'm') + more));
        // A real click on the last row selects it.
        const long last = list->GetItemCount() - 1;
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(last, r));
        wxUIActionSimulator sim;
        // Aims 40 pixels into the last row at half its height, in screen coordinates for the
        // simulator.
        const wxPoint at = list->ClientToScreen(wxPoint(r.x + 40, r.y + r.height / 2));
        sim.MouseMove(at);
        // Clicks only after the pointer has really arrived, so the click lands on the row and not
        // where the pointer was before.
        ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == at; }, 2000));
        wxYield();
        sim.MouseClick();
        EXPECT_TRUE(WaitFor([&] { return list->GetItemState(last, wxLIST_STATE_SELECTED) != 0; }, 2000)) << pattern;
        // The click selects exactly one row.
        EXPECT_EQ(list->GetSelectedItemCount(), 1);
    }
    dlg->Destroy();
    Pump(30);
}

TEST_F(DocCmdsGui, FindEntriesOpensFromTheMenuAndCtrlF) {
    Open({{"A", {{2, {"Haus"}}}}});
    EXPECT_TRUE(MenuEnabled("&Tools", ids::FindEntries));
    // Choosing the menu item opens the dialog through the shell, found afterwards by its title.
    Choose("&Tools", ids::FindEntries);
    Pump(30);
    auto* dlg = dynamic_cast<CFindEntriesDlg*>(FindTopLevel("Find entries"));
    ASSERT_NE(dlg, nullptr);
    dlg->SetPattern("aus");
    EXPECT_EQ(dlg->ApplyFilter(), 1);
    dlg->Destroy();
    Pump(30);
    // Ctrl+F opens a new dialog after the first was destroyed.
    Press(wxACCEL_CTRL, 'F');
    Pump(30);
    EXPECT_NE(FindTopLevel("Find entries"), nullptr);
}

TEST_F(DocCmdsGui, InputTextDialogTakesAtMost48Characters) {
    CInputTextDlg dlg(nullptr);
    EXPECT_EQ(dlg.GetCaption(), "Waiting for input...");
    EXPECT_TRUE(dlg.GetText().empty());
    dlg.SetCaption("Add Language");
    // Worked number: 60 characters are set, and the edit field shows only the first 48.
    dlg.SetText(wxString('x', 60));
    // The step runs when the dialog titled "Add Language" appears: it replaces the text and
    // presses OK through the button's own handler.
    gui::ModalSteps modal({gui::OnTitled("Add Language", [](wxDialog* d) {
        auto* edit = dynamic_cast<wxTextCtrl*>(d->FindWindow(CInputTextDlg::kEditId));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetValue().length(), 48u);
        edit->ChangeValue("Esperanto");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(d->FindWindow(wxID_OK));
        d->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
    })});
    EXPECT_EQ(dlg.DoModal(), wxID_OK);
    // AllDone(0) checks that every queued step ran.
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_EQ(dlg.GetText(), "Esperanto");

    CInputTextDlg cancelled(nullptr);
    cancelled.SetText("keep");
    // A cancelled dialog keeps the text it was given before DoModal.
    gui::ModalSteps modal2({gui::OnTitled("Waiting for input...", [](wxDialog* d) { d->EndModal(wxID_CANCEL); })});
    EXPECT_EQ(cancelled.DoModal(), wxID_CANCEL);
    EXPECT_TRUE(modal2.AllDone(0));
    EXPECT_EQ(cancelled.GetText(), "keep");
}

namespace {
// Records the start page and the caption of each sheet opened, in order.
struct SheetLog {
    std::vector<int> pages;
    std::vector<std::string> captions;
};
// Stands in for the file options sheet: it records the caption and page, reports DoModal as
// accepted without showing anything, and neither loads from nor stores to the document.
struct RecordingSheet : doccmd::IFileOptionsSheet {
    SheetLog* log;
    explicit RecordingSheet(SheetLog* l) : log(l) {}
    void LoadFromDocument(CDocumentData&, int) override {}
    void SetCaption(const std::string& c) override { log->captions.push_back(c); }
    void SetStartPage(int p) override { log->pages.push_back(p); }
    bool DoModal() override { return true; }
    void StoreToDocument(CDocumentData&) override {}
};
}  // namespace

// Commands the model posts to the main window (the lesson menu's Remove, the
// colour legend's configuration) reach the active document.
TEST_F(DocCmdsGui, PostedCommandsReachTheActiveDocument) {
    Open({{"A", {}}, {"B", {}}});
    SheetLog log;
    // While in scope, every file options sheet the commands open is a RecordingSheet writing into
    // log.
    ScopedFileOptionsSheets sheets([&] { return std::make_unique<RecordingSheet>(&log); });
    // Through the model's own road to the main window, as the lesson menu posts.
    auto post = [&](int command) {
        // Posts the command the way the model does and pumps, so it is delivered asynchronously
        // through the main window.
        GetAppCommands().PostCommand(command);
        Pump(30);
    };
    Lesson(1)->GetRowWindow().SelectByClick();
    post(doccmd::id::RemoveLesson);
    // The posted Remove acts on the selected lesson B, without a question box for an empty lesson.
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    post(ids::ConfigureColorMode);
    post(doccmd::id::FileOptions);
    // ConfigureColorMode opens the options sheet at page 1, FileOptions at page 0.
    EXPECT_EQ(log.pages, (std::vector<int>{1, 0}));
    ASSERT_EQ(log.captions.size(), 2u);
    // The removal modified the document: its mark goes inside the quotes.
    EXPECT_EQ(log.captions[1], "Options of file 'words.mrm *'");
}


// Real key presses in the document's window go through the main window's
// accelerator table to the document.
TEST_F(DocCmdsGui, RealKeysInsertALessonAndMoveAStack) {
    Open({{"Lesson 1", {{2, {"eins", "zwei"}}}}});
    wxWindow* view = Child();
    ASSERT_NE(view, nullptr);
    // Raises the main window so the simulated keys reach this process's windows.
    App().GetMainFrameWnd()->Raise();
    wxWindowList& children = view->GetChildren();
    // Focuses the view's first child, or the view itself when it has none, so key events enter
    // through the document's window.
    wxWindow* target = children.empty() ? view : children.front();
    target->SetFocus();
    Pump(100);
    wxUIActionSimulator sim;
    sim.Char(WXK_INSERT);
    // The return value is not used: the check below fails instead if the lesson never came.
    WaitFor([&] { return Data().GetLessons().size() == 2; }, 2000);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Lesson 1", "Lesson 2"}));
    // The new lesson's name field has the keys (its Ctrl+X cuts its text):
    // Enter ends it, and the lesson view has them again.
    sim.Char(WXK_RETURN);
    WaitFor([&] { return gui::ActiveLessonPane()->HasFocus(); }, 2000);

    Lesson(0)->GetStack(2)->GetButton().SelectByClick();
    // Focus goes back to the view, since selecting by click need not move it.
    target->SetFocus();
    sim.Char('x', wxMOD_CONTROL);
    WaitFor([&] { return Lesson(0)->GetStack(2)->GetEntryCount() == 0; }, 2000);
    EXPECT_EQ(Lesson(0)->GetStack(2)->GetEntryCount(), 0);
    Lesson(1)->GetStack(5)->GetButton().SelectByClick();
    sim.Char('v', wxMOD_CONTROL);
    WaitFor([&] { return Lesson(1)->GetStack(5)->GetEntryCount() == 2; }, 2000);
    EXPECT_EQ(Lesson(1)->GetStack(5)->GetEntryCount(), 2);
}

// What the lesson view's menu and the dictionary tools call on the document.
TEST_F(DocCmdsGui, DocumentInterfaceRunsTheCommands) {
    Open({{"Lesson 1", {{1, {"eins"}}}}});
    // Called directly, InsertNewLesson names and selects the lesson the same as the Insert key
    // does.
    CLesson* made = Active()->InsertNewLesson();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Lesson 2");
    EXPECT_TRUE(made->AreAllStacksSelected());
    Active()->PasteIntoSelectedStack();  // five stacks selected: nothing
    Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    Choose("&Tools", doccmd::id::Copy);
    made->GetStack(3)->GetButton().SelectByClick();
    // With only stack 3 of the new lesson selected, the paste puts the one copied entry there.
    Active()->PasteIntoSelectedStack();
    EXPECT_EQ(made->GetStack(3)->GetEntryCount(), 1);
    SheetLog log;
    ScopedFileOptionsSheets sheets([&] { return std::make_unique<RecordingSheet>(&log); });
    // OpenFileOptions opens the sheet at the page it is given.
    Active()->OpenFileOptions(1);
    EXPECT_EQ(log.pages, std::vector<int>{1});
}

// With two documents as tabs, the one in front is the one commands act on: a
// selection left in the hidden one enables nothing and changes nothing.
TEST_F(DocCmdsGui, CommandsNeverReachTheHiddenDocument) {
    Open({{"A", {{1, {"eins", "zwei"}}}}, {"B", {}}});
    CMemoraDoc* hidden = Active();
    CDocumentData& hiddenData = Data();
    // Leaves lesson B of the first document selected before another document comes to the front.
    Lesson(1)->GetRowWindow().SelectByClick();   // lesson B, whole
    const std::string second = dir.File("second.mrm");
    WriteDocument(second, {{"Lesson 1", {}}});
    ASSERT_NE(App().GetDocManager()->OpenDocumentFile(second), nullptr);
    Pump(30);
    ASSERT_NE(Active(), hidden);
    CMemoraDoc* front = Active();
    // The front document gets its commands bound the same way Open binds the first.
    if (!HasDocumentCommands(*front)) BindDocumentCommands(*front, [front] { return front->GetDocData(); });

    CMainFrame* frame = App().GetMainFrameWnd();
    auto enabled = [&](int bar, int id) {
        frame->GetToolBar(bar)->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        return frame->GetToolBar(bar)->GetToolEnabled(ids::WxId(id));
    };
    // The front document has nothing selected, so the lesson commands are off despite the hidden
    // selection.
    for (int id : {doccmd::id::MoveLessonUp, doccmd::id::RemoveLesson})
        EXPECT_FALSE(enabled(ids::BarSelectedFile, id)) << id;
    EXPECT_TRUE(enabled(ids::BarSelectedFile, doccmd::id::NewLesson));
    // A stack selected in the hidden document: Learn, Test, Shuffle stay off.
    hiddenData.GetLessons()[0]->GetStack(1)->GetButton().SelectByClick();
    for (int id : {doccmd::id::Learn, doccmd::id::Test, doccmd::id::Shuffle, doccmd::id::Cut})
        EXPECT_FALSE(enabled(ids::BarSelectedStack, id)) << id;
    hiddenData.GetLessons()[1]->GetRowWindow().SelectByClick();
    // Clearing the flag here means any later change to the hidden document would show up as
    // modified.
    hidden->Modify(false);
    // The toolbar's buttons reach the front document only.
    for (int id : {doccmd::id::MoveLessonUp, doccmd::id::RemoveLesson, doccmd::id::Shuffle}) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(id));
        e.SetEventObject(frame->GetToolBar(ids::BarSelectedFile));
        // Sends each command as a toolbar event to the main frame, which routes it to the front
        // document only.
        frame->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
    EXPECT_EQ(hiddenData.GetLessons().size(), 2u);
    EXPECT_EQ(hiddenData.GetLessons()[0]->GetName(), "A");
    EXPECT_FALSE(hidden->IsModified());
    // No question box appears, because Remove never reached the hidden document's selected lesson;
    // any texts are printed on failure.
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
}

// One Find dialog: Ctrl+F again brings it to the front; it counts its hits,
// shows line breaks as a mark and searches the document in front.
TEST_F(DocCmdsGui, FindDialogIsOneAndFollowsTheActiveDocument) {
    Open({{"A", {{2, {"Haus", "Maus"}}}}});
    CMemoraDoc* first = Active();
    Press(wxACCEL_CTRL, 'F');
    auto* dlg = dynamic_cast<CFindEntriesDlg*>(FindTopLevel("Find entries"));
    ASSERT_NE(dlg, nullptr);
    Press(wxACCEL_CTRL, 'F');
    int shown = 0;
    // Counts the shown top-level windows titled "Find entries": the second Ctrl+F must not add
    // one.
    for (wxWindow* w : wxTopLevelWindows) shown += w->IsShown() && w->GetLabel() == "Find entries";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dynamic_cast<CFindEntriesDlg*>(FindTopLevel("Find entries")), dlg);

    dlg->SetPattern("aus");
    EXPECT_EQ(dlg->ApplyFilter(), 2);
    EXPECT_EQ(dlg->GetCountText(), "2 entries found");

    // A second document in front: the next search is in it.
    const std::string second = dir.File("second.mrm");
    WriteDocument(second, {{"B", {{1, {"Klaus"}}}}});
    ASSERT_NE(App().GetDocManager()->OpenDocumentFile(second), nullptr);
    Pump(50);
    ASSERT_NE(Active(), first);
    // The pattern is still "aus" and the search now runs in the front document, where only Klaus
    // matches.
    EXPECT_EQ(dlg->ApplyFilter(), 1);
    EXPECT_EQ(dlg->GetResultText(0, 0), "B (1)");
    EXPECT_EQ(dlg->GetCountText(), "1 entry found");
    dlg->SetPattern("zebra");
    EXPECT_EQ(dlg->ApplyFilter(), 0);
    EXPECT_EQ(dlg->GetCountText(), "No entry found");

    // Both CRLF and a bare LF become the line mark.
    EXPECT_EQ(CFindEntriesDlg::OneLine("line one\r\nline two\nthree"),
              wxString::FromUTF8("line one \xE2\x86\xB5 line two \xE2\x86\xB5 three"));

    // With no document left the dialog goes.
    for (auto* d : Documents()) d->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    Pump(100);
    EXPECT_EQ(FindTopLevel("Find entries"), nullptr);
}
