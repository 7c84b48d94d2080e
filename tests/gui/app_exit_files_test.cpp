#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/docview.h>
#include <wx/mdi.h>

#include "platform/BoxDefaults.h"
#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "app/RecentFiles.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/AttributeText.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "platform/ProfileFile.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"
#include "widgets/ToolbarDialog.h"

// The shell's life around its files: the end of the program, Save As onto a
// name that exists, the recent-file list, the Textpad across a change of
// language and a file that fails to open.

namespace {
std::vector<CToolbarDialog*> ToolWindowsAlive() {
    std::vector<CToolbarDialog*> out;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* tool = dynamic_cast<CToolbarDialog*>(w); tool && !tool->IsBeingDeleted()) out.push_back(tool);
    return out;
}

std::vector<wxMDIChildFrame*> ChildFrames() {
    std::vector<wxMDIChildFrame*> out;
    CMainFrame* frame = GetMainFrame();
    if (!frame) return out;
    for (wxWindow* w : frame->GetChildren())
        if (auto* child = dynamic_cast<wxMDIChildFrame*>(w); child && !child->IsBeingDeleted()) out.push_back(child);
    if (wxWindow* client = frame->GetClientWindow())
        for (wxWindow* w : client->GetChildren())
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(w); child && !child->IsBeingDeleted()) out.push_back(child);
    return out;
}

FileDialogResult Chosen(const std::string& path) {
    FileDialogResult r;
    r.ok = true;
    r.paths = {path};
    return r;
}

CMemoraDoc* DocumentAt(const std::vector<CMemoraDoc*>& docs, const std::string& path) {
    for (CMemoraDoc* d : docs)
        if (d->GetPathName() == path) return d;
    return nullptr;
}
}  // namespace

// Closing the main window ends the program whatever tool windows were opened
// (shown or closed again): the exit step runs, the tool windows go with it and
// the recent-file list is written, even when the settings were empty before.
TEST_F(ShellTest, ClosingTheMainWindowEndsTheProgramWhateverToolWindowsAreOpen) {
    const std::string settings = dir.File("settings.ini");
    ScopedService<FileProfile, IProfile> file(settings);
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    {
        // No dictionary is set up: the setup questions are answered No, any
        // dialog cancelled.
        ui->defaultAnswer = ui::IdNo;
        ScopedModalAnswer cancel([](wxDialog*) { return wxID_CANCEL; });
        for (int tool : {ListCreator, KanjiInfo, KanjiSelection, Textpad}) GetToolWindowManager()->ShowTool(tool, true);
        Pump(50);
        ui->defaultAnswer = 0;
    }
    for (int tool : {ListCreator, KanjiInfo, KanjiSelection, Textpad})
        EXPECT_TRUE(GetToolWindowManager()->IsToolVisible(tool)) << tool;
    // The Textpad closed again before the main window: it is only hidden.
    GetToolWindowManager()->ShowTool(Textpad, false);
    EXPECT_EQ(ToolWindowsAlive().size(), 4u);
    // The count of runs is written at the start; the recent-file list at the end.
    ASSERT_TRUE(FileExists(settings));
    ASSERT_EQ(ReadFileBytes(settings).find(CRecentFiles::kMarker), std::string::npos);

    ASSERT_TRUE(App().GetMainFrameWnd()->Close());
    EXPECT_TRUE(WaitFor([&] { return !App().IsStarted(); }, 3000)) << "the exit step did not run";
    EXPECT_EQ(App().GetMainFrameWnd(), nullptr);
    EXPECT_TRUE(ToolWindowsAlive().empty());
    ASSERT_TRUE(FileExists(settings));
    const std::string text = ReadFileBytes(settings);
    EXPECT_NE(text.find(CRecentFiles::kMarker), std::string::npos) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("Runs=1"), std::string::npos) << text;
}

// Save As takes the name the dialog gives and appends ".mrm"; the name that
// is really written is asked about when it exists and the dialog asked about
// another name. No keeps both files as they were.
TEST_F(ShellTest, SaveAsAsksBeforeReplacingTheFileTheExtensionLeadsTo) {
    const std::string work = dir.File("work.mrm"), other = dir.File("other.mrm"), open = dir.File("open.mrm");
    MakeDocumentFile(work, {"Work"});
    MakeDocumentFile(other, {"Other"});
    MakeDocumentFile(open, {"Open"});
    ASSERT_TRUE(Start({work, open}));
    CMemoraDoc* doc = DocumentAt(Documents(), work);
    ASSERT_NE(doc, nullptr);
    const std::string workBefore = ReadFileBytes(work), otherBefore = ReadFileBytes(other);

    // "other" becomes other.mrm, which exists: No saves nothing.
    ui->boxes.clear();
    ui->fileAnswers = {Chosen(dir.File("other"))};
    ui->answers = {ui::IdNo};
    EXPECT_FALSE(doc->SaveAs());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, CMemoraDoc::ReplaceQuestionText(other));
    EXPECT_EQ(ui->boxes[0].buttons, ui::YesNo | ui::DefaultNo);
    EXPECT_EQ(ReadFileBytes(other), otherBefore);
    EXPECT_EQ(ReadFileBytes(work), workBefore);
    EXPECT_EQ(doc->GetPathName(), work);
    EXPECT_FALSE(FileExists(dir.File("other")));

    // The name the dialog itself asked about is not asked about again.
    ui->boxes.clear();
    ui->fileAnswers = {Chosen(other)};
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(doc->GetPathName(), other);
    EXPECT_NE(ReadFileBytes(other), otherBefore);

    // Yes replaces it.
    MakeDocumentFile(dir.File("third.mrm"), {"Third"});
    ui->boxes.clear();
    ui->fileAnswers = {Chosen(dir.File("third"))};
    ui->answers = {ui::IdYes};
    EXPECT_TRUE(doc->SaveAs());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, CMemoraDoc::ReplaceQuestionText(dir.File("third.mrm")));
    EXPECT_EQ(doc->GetPathName(), dir.File("third.mrm"));

    // "open" leads to a file another window has open: refused, not asked.
    const std::string openBefore = ReadFileBytes(open);
    ui->boxes.clear();
    ui->fileAnswers = {Chosen(dir.File("open"))};
    EXPECT_FALSE(doc->SaveAs());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, CMemoraDoc::OpenElsewhereText(open));
    EXPECT_EQ(ReadFileBytes(open), openBefore);
    EXPECT_EQ(doc->GetPathName(), dir.File("third.mrm"));

    // A new name is not asked about.
    ui->boxes.clear();
    ui->fileAnswers = {Chosen(dir.File("fresh"))};
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(doc->GetPathName(), dir.File("fresh.mrm"));
}

// A file opened by a relative name is remembered by its absolute name: the
// next start from another folder opens that file, not one of the same name
// in the folder it starts from.
TEST_F(ShellTest, TheRecentFileListHoldsAbsolutePaths) {
    ASSERT_EQ(::mkdir(dir.File("one").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("two").c_str(), 0755), 0);
    const std::string first = dir.File("one/sample.mrm");
    MakeDocumentFile(first, {"From one"});
    MakeDocumentFile(dir.File("two/sample.mrm"), {"From two"});
    {
        ScopedChdir cd(dir.File("one"));
        ASSERT_TRUE(Start({"sample.mrm"}));
        ASSERT_EQ(Documents().size(), 1u);
        EXPECT_EQ(App().Recent().First(), first);
        EXPECT_EQ(Documents()[0]->GetPathName(), first);
        App().ExitInstance();
    }
    EXPECT_EQ(profile->GetString("Recent File List", "File1", ""), CRecentFiles::kMarker);
    EXPECT_EQ(profile->GetString("Recent File List", "File2", ""), first);
    ScopedChdir cd(dir.File("two"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetPathName(), first);
    EXPECT_EQ(Documents()[0]->Content().LessonNames(), std::vector<std::string>{"From one"});
    EXPECT_TRUE(BoxTexts().empty()) << testing::PrintToString(BoxTexts());
}

// A file that does not open shows no window of its own behind its box, and
// the document the user was on stays the active one.
TEST_F(ShellTest, AFailedOpenLeavesNoTabAndKeepsTheUsersTabActive) {
    const std::string a = dir.File("a.mrm"), b = dir.File("b.mrm"), bad = dir.File("bad.mrm");
    MakeDocumentFile(a, {"A"});
    MakeDocumentFile(b, {"B"});
    WriteFileBytes(bad, std::string("\xEE\xFF\xEE\xFF\x13\x99garbage", 12));
    ASSERT_TRUE(Start({a, b}));
    CMemoraDoc* docA = DocumentAt(Documents(), a);
    ASSERT_NE(docA, nullptr);
    auto* frameA = dynamic_cast<wxMDIChildFrame*>(docA->GetFirstView()->GetFrame());
    ASSERT_NE(frameA, nullptr);
    frameA->Activate();
    ASSERT_TRUE(WaitFor([&] { return Active() == docA; }));
    ASSERT_EQ(ChildFrames().size(), 2u);

    struct WatchingUi : ScriptedUi {
        std::vector<size_t> framesAtBox;
        std::vector<std::string> titlesAtBox;
        int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override {
            Pump(40);
            framesAtBox.push_back(ChildFrames().size());
            std::string titles;
            for (wxMDIChildFrame* f : ChildFrames()) titles += "[" + Utf8(f->GetTitle()) + "]";
            titlesAtBox.push_back(titles);
            return ScriptedUi::MessageBox(text, caption, buttons, icon);
        }
    };
    ScopedUi<WatchingUi> watching;
    EXPECT_EQ(App().GetDocManager()->OpenDocumentFile(bad), nullptr);
    Pump(60);
    ASSERT_EQ(watching->boxes.size(), 1u);
    EXPECT_EQ(watching->boxes[0].text.find("Load Failure"), 0u) << watching->boxes[0].text;
    EXPECT_EQ(watching->framesAtBox, std::vector<size_t>{2}) << testing::PrintToString(watching->titlesAtBox);
    EXPECT_EQ(ChildFrames().size(), 2u);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Active(), docA);
    EXPECT_EQ(App().GetMainFrameWnd()->GetActiveChild(), frameA);
}

namespace {
void WriteListInLanguage(const std::string& path, const char* language, const char* lesson) {
    // The character set of the language, whether or not the settings define
    // it yet.
    const int charset = std::string(language) == "Japanese" ? 128 : 0;
    gui::WriteDoc(path, {{language, language}, {{lesson, {}}}, true, [charset](CDocumentData& data) {
                             data.SetAttributeCharset(0, charset);
                             data.SetAttributeCharset(1, charset);
                         }});
}
}  // namespace

// Switching between a Japanese and an English document changes the program's
// language, which makes the tool windows afresh: the Textpad keeps its text
// (converted into the new script where it fits, else in the font it was
// written in) and stays where it was shown.
TEST_F(ShellTest, TheTextpadKeepsItsTextAcrossAChangeOfLanguage) {
    const std::string japanese = dir.File("japanese.mrm"), english = dir.File("english.mrm");
    WriteListInLanguage(japanese, "Japanese", "Kanji");
    WriteListInLanguage(english, "English", "Words");
    ASSERT_TRUE(Start({japanese, english}));
    auto frameOf = [&](const std::string& path) {
        CMemoraDoc* doc = DocumentAt(Documents(), path);
        return doc ? dynamic_cast<wxMDIChildFrame*>(doc->GetFirstView()->GetFrame()) : nullptr;
    };
    auto language = [] { return GetLanguageTools()->GetCurrentLanguageName(); };
    auto pad = [] {
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        return host ? host->GetTextpadDialog() : nullptr;
    };
    auto switchTo = [&](const std::string& path, const char* expected) {
        wxMDIChildFrame* frame = frameOf(path);
        ASSERT_NE(frame, nullptr);
        frame->Activate();
        ASSERT_TRUE(WaitFor([&] { return language() == expected; })) << expected << ", is " << language();
        Pump(30);
    };
    switchTo(japanese, "Japanese");

    struct Case {
        const char* text;        // UTF-8
        bool keepsJapaneseFont;  // the text does not fit the Western script
    } cases[] = {{"note to self\r\nsecond line", false}, {"じゃぱねせ and more", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        switchTo(japanese, "Japanese");
        CTextpadDialog* before = pad();
        ASSERT_NE(before, nullptr);
        before->GetEdit()->SetText(AttributeTextFromInput(c.text, 932));
        before->Show();
        before->Move(200, 150);
        // The window manager places the shown window after the move.
        const wxPoint where(200, 150);
        ASSERT_TRUE(WaitFor([&] { return before->GetPosition() == where; }, 3000)) << before->GetPosition().x;

        switchTo(english, "English");
        CTextpadDialog* after = pad();
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->IsShown());
        EXPECT_TRUE(WaitFor([&] { return after->GetPosition() == where; }, 3000))
            << after->GetPosition().x << "," << after->GetPosition().y;
        const int codePage = after->GetEdit()->GetCodePage();
        EXPECT_EQ(codePage == 932, c.keepsJapaneseFont) << codePage;
        EXPECT_EQ(AttributeTextForDisplay(after->GetEdit()->GetText(), codePage), c.text);

        // An explicit choice of language keeps it too.
        const int japaneseIndex = GetLanguageTools()->FindLanguageIndex("Japanese");
        wxCommandEvent choose(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japaneseIndex - 1));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(choose);
        Pump(30);
        ASSERT_EQ(language(), "Japanese");
        EXPECT_EQ(AttributeTextForDisplay(pad()->GetEdit()->GetText(), pad()->GetEdit()->GetCodePage()), c.text);
        pad()->GetEdit()->SetText("");
        pad()->Hide();
    }
}
