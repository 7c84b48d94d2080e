/*
 * Runs the whole shell in a temporary folder behind a scripted user interface. Each test starts
 * the application through the fixture's Start, with file arguments or with none. It then drives
 * documents, menus, toolbars and boxes by sending events or calling methods directly. Afterwards
 * it checks the open documents, titles, profile values, files on disk and the boxes the scripted
 * interface recorded. A few tests swap in the real wx interface and answer its dialogs from modal
 * callbacks. LoopingUi pumps events while a box is up so idle handlers run as under a real modal
 * box. ExitInstance between two Starts lets the second run see the profile and files the first one
 * left.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <climits>
#include <unistd.h>

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/Splash.h"
#include "app/ChildFrame.h"
#include "app/DocManager.h"
#include "persist/FileRules.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "app/RecentFiles.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "persist/DocumentIo.h"
#include "persist/FileIo.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "persist/PathNames.h"

namespace {
// Returns the frame's label as UTF-8, or an empty string when the document has no view or its view
// has no frame, so a comparison fails rather than dereferencing null.
std::string FrameTitle(CMemoraDoc* doc) {
    wxView* view = doc->GetFirstView();
    return view && view->GetFrame() ? Utf8(view->GetFrame()->GetLabel()) : std::string();
}
}  // namespace

// A recent file is stored in the profile first, to show that a command-line argument replaces the
// recent-file fallback: only the argument is opened.
TEST_F(ShellTest, StartWithAContainerFileOpensItInAChildFrameTitledByItsName) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs", "Nouns"});
    MakeDocumentFile(dir.File("recent.mrm"), {"Other"});
    profile->WriteString("Recent File List", "File1", dir.File("recent.mrm"));
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(Documents().size(), 1u);  // the argument, not the recent file
    CMemoraDoc* doc = Documents()[0];
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(FrameTitle(doc), "words.mrm");
    EXPECT_EQ(doc->GetDocumentTemplate(), App().HandheldTemplate());
    auto* view = dynamic_cast<CMemoraView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetSummaryText().Find("2 lessons"), wxNOT_FOUND);
    EXPECT_TRUE(dynamic_cast<CChildFrame*>(view->GetFrame()));
    // The run counter goes from absent (0) to 1 on this start, and the opened file becomes the
    // first recent entry.
    EXPECT_EQ(profile->GetInt("App", "Runs", 0), 1);
    EXPECT_EQ(App().Recent().First(), path);
}

// A file that does not open says why (with its name) and leaves the program
// running with the main window and the documents that did open.
TEST_F(ShellTest, StartWithAFileThatDoesNotOpenKeepsTheMainWindow) {
    const std::string missing = dir.File("missing.mrm");
    // Start still reports success when its only argument fails to open; the failure shows up as a
    // single Load Failure box instead.
    EXPECT_TRUE(Start({missing}));
    EXPECT_TRUE(App().IsStarted());
    ASSERT_NE(App().GetMainFrameWnd(), nullptr);
    EXPECT_TRUE(App().GetMainFrameWnd()->IsShown());
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Memora: " +
                                                   FailureText("Load Failure", missing, "No such file or directory")});
    // Ends the first run and forgets its boxes, so the second Start, given the same missing file
    // plus a good one, is judged on its own. Only the good file becomes a document.
    App().ExitInstance();
    ui->boxes.clear();
    const std::string good = dir.File("good.mrm");
    MakeDocumentFile(good, {"Verbs"});
    EXPECT_TRUE(Start({missing, good}));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName(), good);
}

TEST_F(ShellTest, NoArgumentOpensTheMostRecentFile) {
    std::string recent = dir.File("recent.mrm");
    MakeDocumentFile(recent, {"Lesson A"});
    // The marker sits in File1 and a real path in File2. With no argument the start skips the
    // marker and opens the path, and the visible list holds that one entry only.
    profile->WriteString("Recent File List", "File1", CRecentFiles::kMarker);
    profile->WriteString("Recent File List", "File2", recent);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName(), recent);
    // The marker is not shown in the list.
    ASSERT_EQ(App().Recent().Count(), 1u);
    EXPECT_EQ(App().Recent().First(), recent);
}

TEST_F(ShellTest, NoArgumentAndNoRecentFileOpensTheFirstMrmFileOfTheFolder) {
    MakeDocumentFile(dir.File("words.MRM"), {"Upper"});
    MakeDocumentFile(dir.File("list.mrm"), {"Lower"});
    // The fallback without arguments or recent files looks in the current folder, so the temporary
    // folder is made current. Of "words.MRM" and "list.mrm", "list.mrm" must be the file opened.
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(FileNameOfPath(Documents()[0]->GetPathName()), "list.mrm");
}

TEST_F(ShellTest, NoArgumentInAnEmptyFolderMakesNoDocument) {
    // With no candidate file at all, the start still creates and keeps the main window; it just
    // opens no document.
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Documents().empty());
    EXPECT_NE(App().GetMainFrameWnd(), nullptr);
}

TEST_F(ShellTest, SaveWritesTheContainerAndClearsTheMark) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    // Changing the data and raising its flag must show the " *" mark in both the document title
    // and the child frame's label.
    doc->GetDocData()->NewLesson()->SetName("Added", false);
    doc->GetDocData()->SetModified(true);
    EXPECT_EQ(doc->GetTitleText(), "words.mrm *");
    EXPECT_EQ(FrameTitle(doc), "words.mrm *");
    // Marking an already marked document must not append a second " *".
    doc->Modify(true);  // marking again keeps one mark
    EXPECT_EQ(doc->GetTitleText(), "words.mrm *");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(doc->GetTitleText(), "words.mrm");
    EXPECT_EQ(FrameTitle(doc), "words.mrm");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
    // The file holds the new lesson.
    App().ExitInstance();
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Content().LessonNames(), (std::vector<std::string>{"Verbs", "Added"}));
}

TEST_F(ShellTest, AFailedSaveKeepsTheMarkAndTheOldFile) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    std::string before = ReadFileBytes(path);
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    doc->GetDocData()->NewLesson()->SetName("Added", false);
    doc->GetDocData()->SetModified(true);
    {
        // Injects a write fault for the lifetime of this block only. Leaving the block ends the
        // fault before the checks that follow read the file.
        ScopedWriteFault fault(10);
        EXPECT_FALSE(doc->Save());
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitleText(), "words.mrm *");
    EXPECT_EQ(FrameTitle(doc), "words.mrm *");
    // The old file's bytes are unchanged, so a failed save must not truncate or partly overwrite
    // it.
    EXPECT_EQ(ReadFileBytes(path), before);
    int failures = 0;
    // Other boxes may appear; exactly one must carry the Save Failure text with the file's path
    // and the device error.
    for (auto& b : ui->boxes) failures += b.text == FailureText("Save Failure", path, "No space left on device");
    EXPECT_EQ(failures, 1) << testing::PrintToString(BoxTexts());
}

// A ".mra" file opens with the desktop template. Saving it appends ".mrm" to the full name and
// moves the original aside as ".mra.oldformat". It shows the one conversion notice, switches the
// document to the new path, and replaces the old name in the recent list.
TEST_F(ShellTest, ADesktopFileSavesAsHandheldFileAndKeepsTheOldOneAside) {
    std::string path = dir.File("lesson.mra");
    MakeDocumentFile(path, {"Old"});
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocumentTemplate(), App().DesktopTemplate());
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());
    ASSERT_EQ(ui->boxes.size(), 1u) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(ui->boxes[0].caption, "File format conversion");
    EXPECT_EQ(ui->boxes[0].text, CMemoraDoc::kConversionNotice);
    EXPECT_TRUE(FileExists(dir.File("lesson.mra.mrm")));
    EXPECT_TRUE(FileExists(dir.File("lesson.mra.oldformat")));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(doc->GetPathName(), dir.File("lesson.mra.mrm"));
    EXPECT_EQ(doc->GetTitleText(), "lesson.mra.mrm");
    EXPECT_EQ(App().Recent().First(), dir.File("lesson.mra.mrm"));
    // The old name no longer opens: it left the recent-file list.
    for (const std::string& f : App().Recent().Files()) EXPECT_NE(f, path);
}

// The converted file's name may already hold another list: it is replaced
// only after a question, and No leaves both files as they were.
TEST_F(ShellTest, AConversionAsksBeforeReplacingAnExistingConvertedFile) {
    std::string path = dir.File("lesson.mra");
    MakeDocumentFile(path, {"Old"});
    MakeDocumentFile(path + ".mrm", {"Other list"});
    const std::string oldBefore = ReadFileBytes(path), otherBefore = ReadFileBytes(path + ".mrm");
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    ui->boxes.clear();
    // Scripted answers are consumed in order: OK to the conversion notice, then No to the replace
    // question. With No, Save fails and neither file changes, no backup is made, and the document
    // keeps its old path.
    ui->answers = {ui::IdOk, ui::IdNo};
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(ui->boxes.size(), 2u) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(ui->boxes[0].caption, "File format conversion");
    EXPECT_EQ(ui->boxes[1].text, CMemoraDoc::ReplaceQuestionText(path + ".mrm"));
    EXPECT_EQ(ReadFileBytes(path), oldBefore);
    EXPECT_EQ(ReadFileBytes(path + ".mrm"), otherBefore);
    EXPECT_FALSE(FileExists(path + ".oldformat"));
    EXPECT_EQ(doc->GetPathName(), path);

    ui->boxes.clear();
    // The same save answered Yes overwrites the other list, creates the backup and moves the
    // document to the ".mrm" name.
    ui->answers = {ui::IdOk, ui::IdYes};
    EXPECT_TRUE(doc->Save());
    EXPECT_NE(ReadFileBytes(path + ".mrm"), otherBefore);
    EXPECT_TRUE(FileExists(path + ".oldformat"));
    EXPECT_EQ(doc->GetPathName(), path + ".mrm");
}

TEST_F(ShellTest, AFailedConversionLeavesTheDesktopFileInPlace) {
    std::string path = dir.File("lesson.mra");
    MakeDocumentFile(path, {"Old"});
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    {
        // A fault from the very first write makes the conversion fail before anything is renamed.
        // The ".mra" file stays, no backup or new file exists, and the title keeps its mark.
        ScopedWriteFault fault(0);
        EXPECT_FALSE(doc->Save());
    }
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(dir.File("lesson.mra.oldformat")));
    EXPECT_FALSE(FileExists(dir.File("lesson.mra.mrm")));
    EXPECT_EQ(doc->GetTitleText(), "lesson.mra *");
}

// Only the lower-case ".mra" extension triggers the conversion. "Lesson.MRA" is saved in place,
// with no box and no backup.
TEST_F(ShellTest, UpperCaseDesktopExtensionIsNotConverted) {
    std::string path = dir.File("Lesson.MRA");
    MakeDocumentFile(path, {"Old"});
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(FileExists(path + ".oldformat"));
}

TEST_F(ShellTest, SaveOfANewDocumentAsksForANameAndAppendsTheExtension) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    // A new document is titled "NewFile1" and holds one lesson, "Lesson 1". Saving it has no path,
    // so it asks the file dialog once.
    App().GetDocManager()->CreateNewDocument();
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitleText(), "NewFile1");
    EXPECT_EQ(doc->Content().LessonNames(), std::vector<std::string>{"Lesson 1"});
    EXPECT_EQ(doc->GetDocumentTemplate(), App().HandheldTemplate());
    FileDialogResult answer;
    answer.ok = true;
    answer.paths = {dir.File("notes.txt")};
    // Queues the answer the scripted save dialog returns. The chosen "notes.txt" gets ".mrm"
    // appended to the whole name rather than replacing ".txt".
    ui->fileAnswers.push_back(answer);
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_FALSE(ui->fileRequests[0].open);
    EXPECT_EQ(ui->fileRequests[0].filter, CMemoraDocManager::kSaveFilter);
    EXPECT_TRUE(FileExists(dir.File("notes.txt.mrm")));
    EXPECT_EQ(doc->GetTitleText(), "notes.txt.mrm");
}

TEST_F(ShellTest, OpenUsesTheOpenFilterAndCancelOpensNothing) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    // Sending the menu event straight to the main frame's handler runs File > Open. No file answer
    // is queued, so nothing is chosen and no document opens.
    wxCommandEvent open(wxEVT_MENU, ids::WxId(ids::FileOpen));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_TRUE(ui->fileRequests[0].open);
    // The dialog gets the patterns without the blank after ';' that would
    // hide every .mrm file.
    EXPECT_EQ(ui->fileRequests[0].filter, CMemoraDocManager::kOpenFilter);
    EXPECT_TRUE(Documents().empty());
}

TEST_F(ShellTest, ExitWithAModifiedDocumentAsksToSave) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    Active()->Modify(true);
    // Cancel to the YesNoCancel save question stops Close: the main window and the document both
    // stay.
    ui->answers = {ui::IdCancel};
    EXPECT_FALSE(App().GetMainFrameWnd()->Close());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].buttons, ui::YesNoCancel);
    EXPECT_EQ(ui->boxes[0].text, "Save changes to " + path + "?");
    EXPECT_NE(App().GetMainFrameWnd(), nullptr);
    EXPECT_EQ(Documents().size(), 1u);

    // No discards the change and lets Close go through. The frame goes away later in the event
    // loop, so WaitFor polls until GetMainFrameWnd is null.
    ui->answers = {ui::IdNo};
    EXPECT_TRUE(App().GetMainFrameWnd()->Close());
    EXPECT_TRUE(WaitFor([&] { return App().GetMainFrameWnd() == nullptr; }));
    EXPECT_TRUE(Documents().empty());
}

TEST_F(ShellTest, ExitStoresTheMarkerFirstAndTheNextStartOpensThePreviousFile) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    // Ending the run stores the marker as File1 and the open document's path as File2. The next
    // start without arguments opens that path, and the run counter reaches 2.
    App().ExitInstance();
    EXPECT_EQ(profile->GetString("Recent File List", "File1", ""), CRecentFiles::kMarker);
    EXPECT_EQ(profile->GetString("Recent File List", "File2", ""), path);
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName(), path);
    EXPECT_EQ(profile->GetInt("App", "Runs", 0), 2);
}

// The count of runs stops at its largest value instead of turning negative.
TEST_F(ShellTest, TheCountOfRunsStopsAtItsLargestValue) {
    // Starting from INT_MAX, the counter must stay at INT_MAX instead of wrapping to a negative
    // value.
    profile->WriteInt("App", "Runs", INT_MAX);
    ASSERT_TRUE(Start());
    EXPECT_EQ(profile->GetInt("App", "Runs", 0), INT_MAX);
}

TEST_F(ShellTest, DroppedFilesOpenLikeTheCommandLine) {
    MakeDocumentFile(dir.File("a.mrm"), {"A"});
    MakeDocumentFile(dir.File("b.mra"), {"B"});
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    Documents()[0]->Modify(false);
    // With no argument, the start opened a.mrm as the folder's first ".mrm" file.
    size_t before = Documents().size();  // a.mrm: the first mrm file
    // Of the three dropped names, b.mra opens as a new document and missing.mrm fails. a.mrm is
    // already open and is only activated, yet counts as opened. So the result is 2 while the
    // document count grows by one.
    int opened = App().GetMainFrameWnd()->OpenDroppedFiles(
        {dir.File("b.mra"), dir.File("missing.mrm"), dir.File("a.mrm")});
    EXPECT_EQ(opened, 2);  // a.mrm was open already and is activated
    EXPECT_EQ(Documents().size(), before + 1);
}

TEST_F(ShellTest, ToolbarsAreFivePanesThatTheirCommandsShowAndHide) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    CMainFrame* frame = App().GetMainFrameWnd();
    std::vector<std::string> captions;
    // MainToolbars gives the spec of each bar. Every bar must exist, sit in an AUI pane captioned
    // with its spec's caption, and be visible at start.
    for (auto& spec : MainToolbars()) {
        ASSERT_NE(frame->GetToolBar(spec.controlId), nullptr) << spec.caption;
        EXPECT_EQ(frame->Aui().GetPane(frame->GetToolBar(spec.controlId)).caption, spec.caption);
        EXPECT_TRUE(frame->IsBarVisible(spec.controlId));
        captions.push_back(spec.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"-Files-", "-Selected-File-", "-Selected-Stack-", "-Dict-",
                                                  "-Wordlists-"}));
    // The BarDict menu command flips that bar's visibility, and its update event then reports the
    // item unchecked. A second command restores the bar, and an unknown control id makes ToggleBar
    // return false.
    wxCommandEvent toggle(wxEVT_MENU, ids::WxId(ids::BarDict));
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(frame->IsBarVisible(ids::BarDict));
    wxUpdateUIEvent check(ids::WxId(ids::BarDict));
    frame->GetEventHandler()->ProcessEvent(check);
    EXPECT_FALSE(check.GetChecked());
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(frame->IsBarVisible(ids::BarDict));
    EXPECT_FALSE(frame->ToggleBar(12345));
}

TEST_F(ShellTest, CommandsNotBuiltYetStayDisabledAndSaveFollowsTheModifiedFlag) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMainFrame* frame = App().GetMainFrameWnd();
    // Builds an update event as if a menu item asked. When no handler sets the enabled state, the
    // item counts as enabled, matching how an unhandled update leaves an item.
    auto state = [&](int command) {
        wxMenu menu;  // the update comes from a menu
        wxUpdateUIEvent e(ids::WxId(command));
        e.SetEventObject(&menu);
        frame->GetEventHandler()->ProcessEvent(e);
        return e.GetSetEnabled() ? e.GetEnabled() : true;
    };
    EXPECT_FALSE(state(ids::Learn));
    EXPECT_TRUE(state(ids::ImportWizard));
    EXPECT_TRUE(state(ids::FileNew));
    // Save is disabled until the document is modified; Learn stays disabled regardless, while New
    // and the import wizard are enabled.
    EXPECT_FALSE(state(ids::FileSave));
    Active()->Modify(true);
    EXPECT_TRUE(state(ids::FileSave));
    // The document's menu is its template's: with the tools popup.
    auto* child = dynamic_cast<wxFrame*>(Active()->GetFirstView()->GetFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->GetMenuBar()->FindMenu("&Tools"), wxNOT_FOUND);
    EXPECT_EQ(frame->GetMenuBar()->FindMenu("&Tools"), wxNOT_FOUND);
}

TEST_F(ShellTest, TheRecentFileMenuShowsTheList) {
    std::string a = dir.File("a.mrm"), b = dir.File("b.mrm");
    MakeDocumentFile(a, {"A"});
    MakeDocumentFile(b, {"B"});
    ASSERT_TRUE(Start({a, b}));
    // Opening a then b makes b the most recent, labelled "1 b.mrm". With two files only two recent
    // items exist, so the third id finds nothing.
    wxMenu* file = App().GetMainFrameWnd()->GetMenuBar()->GetMenu(0);
    wxMenuItem* first = file->FindItem(ids::WxId(ids::FileMru1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemLabelText(), "1 b.mrm");
    ASSERT_NE(file->FindItem(ids::WxId(ids::FileMru1 + 1)), nullptr);
    EXPECT_EQ(file->FindItem(ids::WxId(ids::FileMru1 + 2)), nullptr);
}

#include "widgets/ToolbarArt.h"
#include "app/TrayIcon.h"
#include "lang/LanguageTools.h"
#include "tests/support/TestServices.h"

namespace {
// Counts each paste call, so the test sees which paste method a tray command reached and how
// often.
class PasteSpyTools : public CLanguageTools {
public:
    int dictionary = 0, info = 0, selection = 0;
    void PasteToDictionary() override { ++dictionary; }
    void PasteToKanjiInfo() override { ++info; }
    void PasteToKanjiSelection() override { ++selection; }
};
}  // namespace

TEST_F(ShellTest, TrayCommandsReachTheLanguageToolsThroughTheMainWindow) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    auto spy = std::make_shared<PasteSpyTools>();
    // Installs the spy as the active language tools, so the tray commands reach it through the
    // main window.
    SetLanguageTools(spy);
    CMemoraTrayIcon::RunCommand(CMemoraTrayIcon::DefaultCommand());  // the double click's command
    CMemoraTrayIcon::RunCommand(ids::PasteToKanjiInfo);
    CMemoraTrayIcon::RunCommand(ids::PasteToKanjiSelection);
    EXPECT_EQ(spy->dictionary, 1);
    EXPECT_EQ(spy->info, 1);
    EXPECT_EQ(spy->selection, 1);
    // No tray under Xvfb: the program runs without one.
    EXPECT_EQ(App().GetTray() != nullptr, CMemoraTrayIcon::IsAvailable() && App().options.tray);
}

TEST_F(ShellTest, MenuStyleTogglesAndIsStored) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    // The menu mode starts at 1. Each XpMenus command flips it and writes the new value to
    // Options/XP_MENUS right away.
    EXPECT_EQ(App().GetMenuMode(), 1);  // default: Office XP style
    wxCommandEvent toggle(wxEVT_MENU, ids::WxId(ids::XpMenus));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(App().GetMenuMode(), 0);
    EXPECT_EQ(profile->GetInt("Options", "XP_MENUS", -1), 0);
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(App().GetMenuMode(), 1);
    EXPECT_EQ(profile->GetInt("Options", "XP_MENUS", -1), 1);
}

TEST(ChildIcons, ByCodePageOfTheFirstAttribute) {
    // Maps code pages to child icon ids. Several code pages share one id, and 0 gets the same id
    // as 1252.
    struct Case { int codePage, icon; } cases[] = {{932, 8009}, {936, 8010}, {950, 8010}, {949, 8011},
                                                   {1252, 129}, {0, 129}};
    for (auto& c : cases) EXPECT_EQ(ChildIconIdForCodePage(c.codePage), c.icon) << c.codePage;
    EXPECT_TRUE(ChildIcon(8009).IsOk());
    // The Learn tool's image is drawn in code and must come out 16 pixels wide.
    EXPECT_TRUE(DrawnToolImage(ids::Learn).IsOk());
    EXPECT_EQ(DrawnToolImage(ids::Learn).GetWidth(), 16);
}

// Windows without an icon of their own (training and tool windows) show the
// program's in the window list; one with its own keeps it.
TEST(WindowIcons, TopLevelWindowsWithoutAnIconGetTheProgramsIcon) {
    // Two parentless frames. "plain" has no icon until it is shown and must get the program's
    // icons then. "own" must keep exactly its own 16-pixel icon.
    auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
    auto* own = new wxFrame(nullptr, wxID_ANY, "own");
    wxBitmap mark(16, 16);
    wxIcon ownIcon;
    ownIcon.CopyFromBitmap(mark);
    own->SetIcon(ownIcon);
    ASSERT_TRUE(plain->GetIcons().IsEmpty());
    plain->Show();
    own->Show();
    EXPECT_FALSE(plain->GetIcons().IsEmpty());
    ASSERT_EQ(own->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(own->GetIcons().GetIconByIndex(0).GetWidth(), 16);
    // Destroy only schedules deletion; wxYield lets it run before the next test starts.
    plain->Destroy();
    own->Destroy();
    wxYield();
}

TEST_F(ShellTest, DocumentMenusTakeTheirStatesFromTheShell) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    auto* child = dynamic_cast<wxFrame*>(Active()->GetFirstView()->GetFrame());
    ASSERT_NE(child, nullptr);
    wxMenuBar* bar = child->GetMenuBar();
    wxMenu* tools = bar->GetMenu(size_t(bar->FindMenu("&Tools")));
    wxMenu* file = bar->GetMenu(0);
    // UpdateUI sends update events for each item in the menu, so the child's menus take their
    // enabled states from the shell's handlers.
    tools->UpdateUI();
    file->UpdateUI();
    EXPECT_FALSE(tools->IsEnabled(ids::WxId(ids::Learn)));
    EXPECT_FALSE(file->IsEnabled(ids::WxId(ids::FileSave)));
    Active()->Modify(true);
    file->UpdateUI();
    EXPECT_TRUE(file->IsEnabled(ids::WxId(ids::FileSave)));
    EXPECT_TRUE(file->IsEnabled(ids::WxId(ids::FileNew)));
}

TEST_F(ShellTest, PopupItemsStayEnabledSoTheirItemsCanBeReached) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    auto* child = dynamic_cast<wxFrame*>(Active()->GetFirstView()->GetFrame());
    ASSERT_NE(child, nullptr);
    // Each case names a bar, a menu in it and a popup item. Every popup must stay enabled after an
    // update so its items remain reachable.
    struct Case { wxMenuBar* bar; const char* menu; const char* popup; } cases[] = {
        {child->GetMenuBar(), "&Window", "T&oolbars..."},
        {child->GetMenuBar(), "&Tools", "P&rint"},
        {App().GetMainFrameWnd()->GetMenuBar(), "&Window", "T&oolbars..."},
    };
    for (auto& c : cases) {
        int index = c.bar->FindMenu(c.menu);
        ASSERT_NE(index, wxNOT_FOUND) << c.menu;
        wxMenu* menu = c.bar->GetMenu(size_t(index));
        wxMenuItem* popup = nullptr;
        // Matches on the full label, mnemonic included; the last matching submenu item wins.
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->IsSubMenu() && item->GetItemLabel() == c.popup) popup = item;
        ASSERT_NE(popup, nullptr) << c.popup;
        menu->UpdateUI();
        EXPECT_TRUE(popup->IsEnabled()) << c.popup;
    }
    // The bars themselves stay usable: their own window update is no command.
    for (wxMenuBar* bar : {child->GetMenuBar(), App().GetMainFrameWnd()->GetMenuBar()}) {
        // Updating the bar as a window, with no flags, must not disable the whole bar.
        bar->UpdateWindowUI(wxUPDATE_UI_NONE);
        EXPECT_TRUE(bar->IsEnabled());
    }
    // The toolbar toggles inside the popup are reachable and enabled.
    wxMenuBar* bar = child->GetMenuBar();
    wxMenu* window = bar->GetMenu(size_t(bar->FindMenu("&Window")));
    window->UpdateUI();
    // IsEnabled on the bar searches every menu, so it finds the BarFiles toggle inside the
    // Toolbars popup.
    EXPECT_TRUE(bar->IsEnabled(ids::WxId(ids::BarFiles)));
}

TEST_F(ShellTest, AHighlightedMenuItemShowsItsPromptInTheStatusBar) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMainFrame* frame = App().GetMainFrameWnd();
    auto* child = dynamic_cast<wxFrame*>(Active()->GetFirstView()->GetFrame());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    // A highlight in the child frame's menu, with the child as event object, must still write its
    // prompt to the main frame's status bar. The same holds for a highlight in the main frame's
    // own menu.
    wxMenuEvent onChild(wxEVT_MENU_HIGHLIGHT, ids::WxId(ids::NewLesson), child->GetMenuBar()->GetMenu(0));
    onChild.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(onChild);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Adds a new lesson to the current file");
    wxMenuEvent onMain(wxEVT_MENU_HIGHLIGHT, ids::WxId(ids::FileOpen), frame->GetMenuBar()->GetMenu(0));
    onMain.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(onMain);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Open an existing document");
}

TEST_F(ShellTest, AConversionNeverOverwritesAnEarlierBackup) {
    std::string path = dir.File("lesson.mra");
    MakeDocumentFile(path, {"Old"});
    // An earlier backup already holds the ".oldformat" name, so the rename of the original fails.
    // The save still succeeds: the new file becomes the document's and its mark clears. A second
    // "Renaming failure" box asks the user to deal with the original, and the earlier backup's
    // bytes are untouched.
    WriteFileBytes(path + ".oldformat", "earlier backup");
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());  // the new file is written and becomes the document's
    ASSERT_EQ(ui->boxes.size(), 2u) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(ui->boxes[1].caption, "Renaming failure");
    EXPECT_EQ(ui->boxes[1].text, "Renaming of " + path + "\n failed.\nPlease rename or delete this file yourself\n"
                                 "to avoid any confusion.\n");
    EXPECT_EQ(ReadFileBytes(path + ".oldformat"), "earlier backup");
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(doc->GetPathName(), path + ".mrm");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ShellTest, CtrlHeldOpensAsPlainXmlSoAContainerFailsWithOneBox) {
    std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(Documents().size(), 1u);
    App().GetDocManager()->CloseDocuments(true);
    ui->boxes.clear();
    // The scripted interface reports Ctrl as held during the open, which makes the file open as
    // plain XML. A container file then fails with one Load Failure box naming XML, and no document
    // is left.
    ui->ctrl = true;
    EXPECT_EQ(App().GetDocManager()->OpenDocumentFile(path), nullptr);
    ui->ctrl = false;
    EXPECT_TRUE(Documents().empty());
    ASSERT_EQ(ui->boxes.size(), 1u) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(ui->boxes[0].text, FailureText("Load Failure", path, "not well-formed XML"));
}

namespace {
// A scripted user interface whose boxes run the event loop while they are
// up, as a real modal box does (idle handlers run meanwhile). It notes the
// active document's title at each box.
class LoopingUi : public ScriptedUi {
public:
    // Title of the active document at each box, or an empty string when the main frame or an
    // active document is missing.
    std::vector<std::string> activeAtBox;
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override {
        CMainFrame* frame = GetMainFrame();
        CMemoraDoc* doc = frame ? frame->GetActiveDocument() : nullptr;
        activeAtBox.push_back(doc ? doc->GetTitleText() : std::string());
        // Pumps events before answering, so idle steps run while the box counts as up, as they
        // would inside a real modal loop.
        Pump(40);
        return ScriptedUi::MessageBox(text, caption, buttons, icon);
    }
};
}  // namespace

// A file no reader accepts leaves no document behind, and no check runs on
// it while its box is up: one box, naming the file and the reason.
TEST_F(ShellTest, AFileThatDoesNotLoadLeavesNoDocument) {
    ScopedChdir cd(dir.Path());
    ASSERT_TRUE(Start());
    // Swaps in the looping interface for this test only, so any check an idle step starts during a
    // failed open would be recorded as a second box.
    ScopedUi<LoopingUi> looping;
    struct Case { const char* name; std::string bytes; const char* reason; };
    // Each case gives file bytes that no reader accepts and the reason the Load Failure box must
    // give: empty, damaged, binary or plain tab-separated text.
    const Case cases[] = {
        {"empty.mrm", "", "the file is empty"},
        {"random.mrm", std::string("\xEE\xFF\xEE\xFF\x13\x99garbage", 12), "compressed data damaged"},
        {"binary.mrm", std::string("\x7F" "ELF\x02\x01\x01\x00\x00\x00", 10), "not a word-list file"},
        {"words.txt", "apple\tApfel\nbanana\tBanane\n", "not a word-list file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        looping->boxes.clear();
        const std::string path = dir.File(c.name);
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(App().GetDocManager()->OpenDocumentFile(path), nullptr);
        // Pumps after the failed open, so a document or child frame that appeared late from an
        // idle step would still be caught.
        Pump(60);
        EXPECT_TRUE(Documents().empty());
        EXPECT_EQ(App().GetMainFrameWnd()->GetActiveChild(), nullptr);
        ASSERT_EQ(looping->boxes.size(), 1u) << testing::PrintToString(looping->boxes.size());
        EXPECT_EQ(looping->boxes[0].text, FailureText("Load Failure", path, c.reason));
        EXPECT_EQ(looping->boxes[0].caption, "Memora");
    }
}

// No modal box may open under the always-on-top splash: the splash goes
// before any box shows, and a failed open from the command line leaves the
// main window up.
TEST_F(ShellTest, TheSplashNeverCoversAMessageBox) {
    // Turns the splash on and uses the real wx interface. The modal answer records, for every
    // dialog, whether the splash was shown at that moment, keeps its message, and answers OK.
    App().options.splash = true;
    ScopedUi<WxUi> real;
    std::vector<bool> splashShownAtBox;
    std::vector<wxString> texts;
    ScopedModalAnswer answer([&](wxDialog* d) {
        CStartSplash* splash = App().GetSplash();
        splashShownAtBox.push_back(splash && splash->IsShown());
        if (auto* md = dynamic_cast<wxMessageDialogBase*>(d)) texts.push_back(md->GetMessage());
        return int(wxID_OK);
    });
    const std::string missing = dir.File("missing.mrm");
    EXPECT_TRUE(Start({missing}));
    ASSERT_EQ(splashShownAtBox.size(), 1u);
    EXPECT_FALSE(splashShownAtBox[0]);
    // The single box must name the missing file, and the main window must remain shown with no
    // document.
    EXPECT_TRUE(texts[0].Contains(Wx(missing)));
    ASSERT_NE(App().GetMainFrameWnd(), nullptr);
    EXPECT_TRUE(App().GetMainFrameWnd()->IsShown());
    EXPECT_TRUE(Documents().empty());
}

// A box is wide enough to show its caption whole, and a short text does not
// make it narrow.
TEST_F(ShellTest, MessageBoxesAreWideEnoughForTheirCaption) {
    ASSERT_TRUE(Start());
    ScopedUi<WxUi> real;
    int width = 0, captionWidth = 0;
    // Records the dialog's width and its title's width in bold, then closes the dialog. MessageBox
    // returns only after the dialog ends, so the step must already be done when checked with a
    // timeout of 0.
    auto measure = [&](wxDialog* d) {
        width = d->GetSize().x;
        wxFont bold = d->GetFont();
        bold.MakeBold();
        d->GetTextExtent(d->GetTitle(), &captionWidth, nullptr, nullptr, nullptr, &bold);
        d->EndModal(wxID_OK);
    };
    const std::string longCaption = "Deleting lesson 'A rather long lesson name'...";
    gui::ModalSteps modal({gui::OnTitled(Wx(longCaption), measure)});
    real->MessageBox("Load Failure", longCaption, ui::OK, ui::Error);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_GT(captionWidth, 0);
    // The box must be at least 100 pixels wider than its bold caption. A short caption ("Note")
    // still needs a width of at least 300.
    EXPECT_GE(width, captionWidth + 100);
    gui::ModalSteps modal2({gui::OnTitled("Note", measure)});
    real->MessageBox("x", "Note", ui::OK, ui::Error);
    EXPECT_TRUE(modal2.AllDone(0));
    EXPECT_GE(width, 300);
}

// A document read from the older text form is saved as an ".mra" file is:
// the notice, ".mrm" appended to the full name, the original kept aside.
TEST_F(ShellTest, ATextWordListSavesAsAConversionAndKeepsTheOriginal) {
    const std::string path = dir.File("v20.txt");
    const std::string original = ReadFileBytes(std::string(MEMORA_FIXTURES) + "/persist/v20.txt");
    WriteFileBytes(path, original);
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    // Its languages are not defined here: the verification sheet was asked
    // (and answered Cancel by the fixture).
    WaitFor([&] { return !verifier->titles.empty(); }, 2000);
    EXPECT_EQ(verifier->titles, std::vector<std::string>{"Active document: Verify Attribute names and languages"});
    doc->GetDocData()->NewLesson()->SetName("Added", false);
    doc->Modify(true);
    ui->boxes.clear();
    ASSERT_TRUE(doc->Save());
    ASSERT_EQ(ui->boxes.size(), 1u) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(ui->boxes[0].caption, "File format conversion");
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadFileBytes(dir.File("v20.txt.oldformat")), original);
    const std::string converted = dir.File("v20.txt.mrm");
    ASSERT_TRUE(FileExists(converted));
    // The converted file must begin with the four bytes the test expects of the container form,
    // unlike the text original kept as ".oldformat".
    EXPECT_EQ(ReadFileBytes(converted).substr(0, 4), "\xEE\xFF\xEE\xFF");
    EXPECT_EQ(doc->GetPathName(), converted);
    EXPECT_EQ(App().Recent().First(), converted);
    for (const std::string& f : App().Recent().Files()) EXPECT_NE(f, path);
    // Saved once in the container form, it is saved in place from then on.
    doc->Modify(true);
    ui->boxes.clear();
    ASSERT_TRUE(doc->Save());
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
    EXPECT_FALSE(FileExists(dir.File("v20.txt.mrm.mrm")));
}

// Exit asks about every modified document first, each in front when asked;
// Cancel closes nothing.
TEST_F(ShellTest, ExitWithCancelClosesNothing) {
    const std::string a = dir.File("a.mrm"), b = dir.File("b.mrm"), c = dir.File("c.mrm");
    MakeDocumentFile(a, {"A"});
    MakeDocumentFile(b, {"B"});
    MakeDocumentFile(c, {"C"});
    ASSERT_TRUE(Start({a, b, c}));
    ASSERT_EQ(Documents().size(), 3u);
    Documents()[0]->Modify(true);
    Documents()[2]->Modify(true);
    ScopedUi<LoopingUi> looping;
    // Answers are used in order: No for a, Cancel for c. b is unmodified and is never asked, and
    // Cancel leaves all three documents open.
    looping->answers = {ui::IdNo, ui::IdCancel};
    EXPECT_FALSE(App().GetMainFrameWnd()->Close());
    Pump(50);
    EXPECT_EQ(Documents().size(), 3u);   // the unmodified one too
    ASSERT_EQ(looping->boxes.size(), 2u);
    EXPECT_EQ(looping->boxes[0].text, "Save changes to " + a + "?");
    EXPECT_EQ(looping->boxes[1].text, "Save changes to " + c + "?");
    // Each asked document was the active one when its box came up, which LoopingUi notes at the
    // moment of the box.
    EXPECT_EQ(looping->activeAtBox, (std::vector<std::string>{"a.mrm *", "c.mrm *"}));
    ASSERT_NE(App().GetMainFrameWnd(), nullptr);
    EXPECT_TRUE(App().GetMainFrameWnd()->IsShown());
}

// File dialogs start in the document's folder (else the last one used), and
// Save of a read-only file says why Save As opens.
TEST_F(ShellTest, FileDialogsStartInTheDocumentsFolderAndReadOnlySaveSaysWhy) {
    ASSERT_EQ(mkdir(dir.File("docs").c_str(), 0755), 0);
    const std::string path = dir.File("docs/words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    // The working folder is "/" so that no dialog's start folder can come from it.
    ScopedChdir cd("/");
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    // No answer is queued, so Save As is cancelled. Its dialog started on the document's own path,
    // and Open then starts in the document's folder.
    EXPECT_FALSE(doc->SaveAs());   // cancelled
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].initialPath, path);
    wxCommandEvent open(wxEVT_MENU, ids::WxId(ids::FileOpen));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(ui->fileRequests.size(), 2u);
    EXPECT_EQ(ui->fileRequests[1].initialPath, dir.File("docs"));

    const std::string before = ReadFileBytes(path);
    // The file is made read-only. Save must then say why in one box and open Save As (the third
    // file request); that is cancelled, leaving the bytes unchanged and the document modified.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    doc->Modify(true);
    ui->boxes.clear();
    EXPECT_FALSE(doc->Save());   // Save As cancelled
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, CMemoraDoc::ReadOnlySaveText(path));
    ASSERT_EQ(ui->fileRequests.size(), 3u);
    EXPECT_EQ(ui->fileRequests[2].title, "Save As");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(doc->IsModified());
    // Restores write permission, so the later steps can open and close the document normally.
    chmod(path.c_str(), 0644);

    // With no document the last folder used is where dialogs start.
    doc->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    FileDialogResult chosen;
    chosen.ok = true;
    chosen.paths = {path};
    ui->fileAnswers = {chosen};
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(Documents().size(), 1u);
    Documents()[0]->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(ui->fileRequests.back().initialPath, dir.File("docs"));
}

// The main window's title names the document in front, with its mark.
TEST_F(ShellTest, TheWindowTitleShowsTheActiveDocument) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMainFrame* frame = App().GetMainFrameWnd();
    // Each title check follows a Pump, because the main window's title only follows the document's
    // state once events have run.
    Pump(30);
    EXPECT_EQ(frame->GetTitle(), "words.mrm - Memora");
    Active()->Modify(true);
    Pump(30);
    EXPECT_EQ(frame->GetTitle(), "words.mrm * - Memora");
    Active()->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    Pump(30);
    EXPECT_EQ(frame->GetTitle(), "Memora");
}

// With Japanese current at start-up (the default), the main menu keeps
// "&Dictionaries" whatever documents are open, and a hidden toolbar leaves no
// gap in its row.
TEST_F(ShellTest, MenusStayAndHiddenToolbarsLeaveNoGap) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMainFrame* frame = App().GetMainFrameWnd();
    EXPECT_NE(frame->GetMenuBar()->FindMenu("&Dictionaries"), wxNOT_FOUND);
    Active()->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    Pump(30);
    // Closing every document does not rebuild the main menu, so "&Dictionaries" stays.
    EXPECT_NE(frame->GetMenuBar()->FindMenu("&Dictionaries"), wxNOT_FOUND);

    // Hides the middle bar of the row. The bar after it must move left to within 4 pixels of the
    // first bar's right edge, and when shown again the hidden bar returns before it.
    wxAuiToolBar* files = frame->GetToolBar(ids::BarFiles);
    wxAuiToolBar* stack = frame->GetToolBar(ids::BarSelectedStack);
    ASSERT_TRUE(frame->ToggleBar(ids::BarSelectedFile));
    Pump(50);
    EXPECT_FALSE(frame->IsBarVisible(ids::BarSelectedFile));
    const int filesEnd = files->GetPosition().x + files->GetSize().x;
    EXPECT_LE(stack->GetPosition().x - filesEnd, 4) << stack->GetPosition().x << " after " << filesEnd;
    ASSERT_TRUE(frame->ToggleBar(ids::BarSelectedFile));
    Pump(50);
    wxAuiToolBar* file = frame->GetToolBar(ids::BarSelectedFile);
    EXPECT_TRUE(frame->IsBarVisible(ids::BarSelectedFile));
    EXPECT_LT(file->GetPosition().x, stack->GetPosition().x);   // back in its place
}

// The menu without documents is built once at start-up: with a current
// language that has no dictionary tools (English) it has no "&Dictionaries"
// popup, while the document menus keep theirs; a later change of language
// does not rebuild it.
TEST_F(ShellTest, WithEnglishCurrentAtStartTheMainMenuHasNoDictionaries) {
    // These font settings make English the current language at start-up, so the main menu is built
    // without "&Dictionaries".
    profile->WriteInt("Fonts", "GeneralFontCharset", 0);
    profile->WriteString("Fonts", "GeneralFont", "Arial");
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMainFrame* frame = App().GetMainFrameWnd();
    ASSERT_NE(Active(), nullptr);
    auto* child = dynamic_cast<wxFrame*>(Active()->GetFirstView()->GetFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->GetMenuBar()->FindMenu("&Dictionaries"), wxNOT_FOUND);
    EXPECT_EQ(frame->GetMenuBar()->FindMenu("&Dictionaries"), wxNOT_FOUND);
    Active()->Modify(false);
    App().GetDocManager()->CloseDocuments(true);
    Pump(30);
    // After closing every document the main menu still lacks Dictionaries but keeps its Window
    // menu: it is not rebuilt on the change.
    EXPECT_EQ(frame->GetMenuBar()->FindMenu("&Dictionaries"), wxNOT_FOUND);
    EXPECT_NE(frame->GetMenuBar()->FindMenu("&Window"), wxNOT_FOUND);
}

// Save As onto the file of a document open in another window is refused:
// two windows over one file would overwrite each other's saves.
TEST_F(ShellTest, SaveAsOntoAFileOpenInAnotherWindowIsRefused) {
    const std::string first = dir.File("first.mrm"), second = dir.File("second.mrm");
    MakeDocumentFile(first, {"Verbs"});
    MakeDocumentFile(second, {"Nouns"});
    ASSERT_TRUE(Start({first, second}));
    ASSERT_EQ(Documents().size(), 2u);
    CMemoraDoc* doc = nullptr;
    for (CMemoraDoc* d : Documents())
        if (d->GetPathName() == second) doc = d;
    ASSERT_NE(doc, nullptr);
    const std::string before = ReadFileBytes(first);
    ui->boxes.clear();
    // A symbolic link to the first file gives a second name for it. Saving onto either name must
    // be refused with its own box, leaving the first file's bytes and the document's path
    // unchanged.
    ASSERT_EQ(symlink(first.c_str(), dir.File("link.mrm").c_str()), 0);
    for (const std::string& name : {first, dir.File("link.mrm")}) {
        FileDialogResult chosen;
        chosen.ok = true;
        chosen.paths = {name};
        ui->fileAnswers = {chosen};
        EXPECT_FALSE(doc->SaveAs());
    }
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[0].text, CMemoraDoc::OpenElsewhereText(first));
    EXPECT_NE(ui->boxes[0].text.find("is open in another window"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(first), before);
    EXPECT_EQ(doc->GetPathName(), second);
    // Its own file and a new one are fine.
    FileDialogResult own;
    own.ok = true;
    own.paths = {second};
    ui->fileAnswers = {own};
    // Saving onto the document's own file and onto a new name both succeed, and the new name
    // becomes the document's path.
    EXPECT_TRUE(doc->SaveAs());
    FileDialogResult fresh = own;
    fresh.paths = {dir.File("third.mrm")};
    ui->fileAnswers = {fresh};
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_EQ(doc->GetPathName(), dir.File("third.mrm"));
}

// The recent-file list goes into the menus that show: each document's own
// File menu takes the list when its document comes to the front, so an
// older document's menu shows the list as the later opens left it. Twice
// over three documents, back and forth.
TEST_F(ShellTest, ADocumentBroughtToTheFrontShowsTheRecentFilesAsTheyAre) {
    std::vector<std::string> paths;
    for (const char* name : {"a.mrm", "b.mrm", "c.mrm"}) {
        paths.push_back(dir.File(name));
        MakeDocumentFile(paths.back(), {name});
    }
    ASSERT_TRUE(Start(paths));
    ASSERT_EQ(Documents().size(), 3u);
    // Label of the first recent item in a frame's File menu, or an empty string when the bar, the
    // menu or the item is missing.
    auto firstItem = [](wxFrame* f) {
        wxMenu* file = f ? f->GetMenuBar()->GetMenu(0) : nullptr;
        wxMenuItem* item = file ? file->FindItem(ids::WxId(ids::FileMru1)) : nullptr;
        return item ? Utf8(item->GetItemLabelText()) : std::string();
    };
    // Two rounds over all three documents. After each one is activated, both its own File menu and
    // the main frame's show "1 c.mrm", the last file opened, with exactly three recent entries.
    for (int round = 0; round < 2; ++round)
        for (CMemoraDoc* doc : Documents()) {
            auto* child = dynamic_cast<wxMDIChildFrame*>(doc->GetFirstView()->GetFrame());
            ASSERT_NE(child, nullptr);
            child->Activate();
            ASSERT_TRUE(WaitFor([&] { return Active() == doc; }, 3000));
            Pump(50);
            EXPECT_EQ(firstItem(child), "1 c.mrm") << doc->GetPathName();
            EXPECT_EQ(firstItem(App().GetMainFrameWnd()), "1 c.mrm");
            wxMenu* file = child->GetMenuBar()->GetMenu(0);
            EXPECT_NE(file->FindItem(ids::WxId(ids::FileMru1 + 2)), nullptr);
            EXPECT_EQ(file->FindItem(ids::WxId(ids::FileMru1 + 3)), nullptr);
        }
}
