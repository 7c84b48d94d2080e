// The keys of the main window do what their menu items and buttons do, and
// nothing while those are disabled: Ctrl+S on a document that is not modified
// writes nothing and asks nothing, and with English current F6, F7 and F9
// open no dictionary tool, nor do their menu commands. Real keys (XTest)
// under a window manager.
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include <wx/mdi.h>

#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "app/MemoraView.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

// What the user can tell of a file: its bytes, its time and which file it is
// (a save writes a new file over the old one).
struct FileLook {
    std::string bytes;
    long long seconds = 0, nanoseconds = 0, inode = 0;
    bool operator==(const FileLook& o) const {
        return bytes == o.bytes && seconds == o.seconds && nanoseconds == o.nanoseconds && inode == o.inode;
    }
};
FileLook LookAt(const std::string& path) {
    FileLook look;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return look;
    look.bytes = ReadFileBytes(path);
    look.seconds = st.st_mtim.tv_sec;
    look.nanoseconds = st.st_mtim.tv_nsec;
    look.inode = static_cast<long long>(st.st_ino);
    return look;
}

class MainKeysEnabling : public ShellTest {
protected:
    ScopedClipboard<> clipboard;

    void TearDown() override {
        CSelectable::DeselectAll();
        for (const std::string& p : readOnly) chmod(p.c_str(), 0644);
        ShellTest::TearDown();
    }
    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    CMemoraDoc* DocumentOf(const std::string& path) {
        for (CMemoraDoc* d : Documents())
            if (d->GetPathName() == path) return d;
        return nullptr;
    }
    // Brings a document to the front with a click on its tab's frame and
    // checks that its lesson view has the keys.
    void ToFront(CMemoraDoc* doc, const std::string& how) {
        ASSERT_NE(doc, nullptr) << how;
        auto* child = dynamic_cast<wxMDIChildFrame*>(doc->GetFirstView()->GetFrame());
        ASSERT_NE(child, nullptr) << how;
        child->Activate();
        ASSERT_TRUE(WaitFor([&] { return Active() == doc; }, 2000)) << how;
        ASSERT_TRUE(KnownState(Main())) << how;
        gui::ExpectLessonViewHasTheKeys(how, -1);
    }
    // The shown top-level windows of the program, by title.
    static std::set<std::string> ShownWindows() {
        std::set<std::string> out;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown()) out.insert(Utf8(w->GetLabel()));
        return out;
    }
    void MakeCurrent(const std::string& language) {
        LanguageToolsRef tools = GetLanguageTools();
        const int n = tools->FindLanguageIndex(language);
        ASSERT_GT(n, 0) << language;
        tools.reset();
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + n - 1));
        e.SetEventObject(Main());
        Main()->GetEventHandler()->ProcessEvent(e);
        ASSERT_TRUE(WaitFor([&] { return GetLanguageTools()->GetCurrentLanguageName() == language; }, 2000));
    }
    // The program started on words.mrm, one lesson with "eins" at level 2:
    // its document (null, with a failure, where it did not start).
    CMemoraDoc* StartOnOneWord() {
        const std::string path = dir.File("words.mrm");
        WriteDocument(path, {{"Lesson 1", {{2, {"eins"}}}}});
        if (!Start({path})) {
            ADD_FAILURE() << "the program did not start on " << path;
            return nullptr;
        }
        return DocumentOf(path);
    }
    // Hides the shown windows besides the main window and those titled as
    // in kept, and forgets the boxes shown so far.
    void HideOtherWindows(const std::set<std::string>& kept = {}) {
        for (wxWindow* w : wxTopLevelWindows)
            if (w != Main() && w->IsShown() && !kept.count(Utf8(w->GetLabel()))) w->Hide();
        ui->boxes.clear();
    }
    std::vector<std::string> readOnly;
};

// Ctrl+S three times on a saved document, a read-only one and a new one
// (NewFile1, made with Ctrl+N), none of them modified: no file is written,
// no box or Save As dialog shows. Once a document is modified, Ctrl+S saves
// it.
TEST_F(MainKeysEnabling, CtrlSOnAnUnmodifiedDocumentWritesAndAsksNothing) {
    const std::string saved = dir.File("saved.mrm"), locked = dir.File("locked.mrm");
    MakeDocumentFile(saved, {"Verbs"});
    MakeDocumentFile(locked, {"Nouns"});
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    readOnly.push_back(locked);
    ASSERT_TRUE(Start({saved, locked}));
    ASSERT_EQ(Documents().size(), 2u);
    const FileLook savedBefore = LookAt(saved), lockedBefore = LookAt(locked);

    // A new document from the key.
    ToFront(DocumentOf(saved), "saved.mrm in front");
    RealKey('N', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return Documents().size() == 3u; }, 3000)) << "Ctrl+N made a document";
    CMemoraDoc* fresh = Active();
    ASSERT_NE(fresh, nullptr);
    ASSERT_FALSE(fresh->GetDocumentSaved());

    const struct {
        const char* what;
        CMemoraDoc* doc;
    } rows[] = {{"saved.mrm", DocumentOf(saved)}, {"locked.mrm (read-only)", DocumentOf(locked)}, {"NewFile1", fresh}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ToFront(row.doc, row.what);
        ASSERT_FALSE(row.doc->IsModified());
        const std::set<std::string> windows = ShownWindows();
        for (int press = 0; press < 3; ++press) RealKey('S', wxMOD_CONTROL);
        EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
        EXPECT_TRUE(ui->fileRequests.empty()) << "a file dialog: " << ui->fileRequests.front().title;
        EXPECT_EQ(ShownWindows(), windows);
        EXPECT_TRUE(LookAt(saved) == savedBefore) << "saved.mrm was written";
        EXPECT_TRUE(LookAt(locked) == lockedBefore) << "locked.mrm was written";
        EXPECT_FALSE(row.doc->IsModified());
        EXPECT_EQ(Documents().size(), 3u);
    }

    // Modified (Insert adds a lesson), the document is saved by the key.
    ToFront(DocumentOf(saved), "saved.mrm again");
    RealKey(WXK_INSERT);
    ASSERT_TRUE(WaitFor([&] { return DocumentOf(saved)->IsModified(); }, 2000)) << "Insert added a lesson";
    RealKey('S', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return !DocumentOf(saved)->IsModified(); }, 3000)) << "Ctrl+S saved";
    EXPECT_NE(LookAt(saved).bytes, savedBefore.bytes);
    EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
    EXPECT_TRUE(ui->fileRequests.empty());
}

// Every key of the main window's table whose command is disabled does
// nothing, pressed twice in a row: a document in front with no stack
// selected, nothing on the clipboard, nothing modified, English current.
// Each key starts from that state and is judged on its own.
TEST_F(MainKeysEnabling, EveryDisabledKeyDoesNothing) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Lesson 1", {{2, {"eins", "zwei"}}}}, {"Lesson 2", {{3, {"drei"}}}}});
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = DocumentOf(path);
    ASSERT_NE(doc, nullptr);
    MakeCurrent("English");
    // A question a key should not ask (the dictionary setup) is declined.
    ui->defaultAnswer = ui::IdNo;
    const std::set<std::string> windows = ShownWindows();
    CDocumentData& data = *doc->GetDocData();
    auto counts = [&] {
        std::vector<int> out;
        for (CLesson* l : data.GetLessons())
            for (int level = 1; level <= 6; ++level)
                if (CStack* s = l->GetStack(level)) out.push_back(s->GetEntryCount());
        return out;
    };
    const struct {
        const char* name;
        int key, modifiers;
    } keys[] = {
        {"Ctrl+S", 'S', wxMOD_CONTROL},          {"Ctrl+X", 'X', wxMOD_CONTROL},
        {"Shift+Delete", WXK_DELETE, wxMOD_SHIFT}, {"Ctrl+C", 'C', wxMOD_CONTROL},
        {"Ctrl+Insert", WXK_INSERT, wxMOD_CONTROL}, {"Ctrl+V", 'V', wxMOD_CONTROL},
        {"Shift+Insert", WXK_INSERT, wxMOD_SHIFT}, {"F2", WXK_F2, 0},
        {"F3", WXK_F3, 0},                         {"Shift+F3", WXK_F3, wxMOD_SHIFT},
        {"F4", WXK_F4, 0},                         {"Shift+F4", WXK_F4, wxMOD_SHIFT},
        {"F5", WXK_F5, 0},                         {"Shift+F5", WXK_F5, wxMOD_SHIFT},
        {"F6", WXK_F6, 0},                         {"F7", WXK_F7, 0},
        {"F9", WXK_F9, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // The starting state again, whatever the key before did.
        HideOtherWindows(windows);
        ui->fileRequests.clear();
        clipboard->setCount = 0;
        doc->Modify(false);
        CSelectable::DeselectAll();
        ToFront(doc, k.name);
        if (HasFatalFailure()) return;
        const FileLook before = LookAt(path);
        const std::vector<int> entries = counts();
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE("press " + std::to_string(press));
            RealKey(k.key, k.modifiers);
            EXPECT_EQ(ShownWindows(), windows);
            EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
            EXPECT_TRUE(ui->fileRequests.empty());
            EXPECT_EQ(clipboard->setCount, 0);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(data.GetLessons().size(), 2u);
            EXPECT_EQ(counts(), entries);
            EXPECT_TRUE(LookAt(path) == before) << "words.mrm was written";
            EXPECT_EQ(Active(), doc);
        }
    }
    // The lesson view still has the keys.
    gui::ExpectLessonViewHasTheKeys("after the disabled keys", -1);
}

// The dictionary tools' commands do nothing while English is current also
// when they come from a menu item or a button whose state has not caught up
// yet: sent to the main window as its menu sends them, twice each.
TEST_F(MainKeysEnabling, ToolCommandsWithEnglishCurrentOpenNothing) {
    CMemoraDoc* doc = StartOnOneWord();
    ASSERT_NE(doc, nullptr);
    MakeCurrent("English");
    ui->defaultAnswer = ui::IdNo;
    const std::set<std::string> windows = ShownWindows();
    const struct {
        const char* name;
        int command;
    } rows[] = {{"Dictionary", ids::Dictionary}, {"Select Kanji", ids::SelectKanji}, {"Textpad", ids::Textpad}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HideOtherWindows(windows);
        ToFront(doc, row.name);
        if (HasFatalFailure()) return;
        for (int send = 1; send <= 2; ++send) {
            SCOPED_TRACE("sent " + std::to_string(send));
            wxCommandEvent e(wxEVT_MENU, ids::WxId(row.command));
            e.SetEventObject(Main());
            Main()->GetEventHandler()->ProcessEvent(e);
            // Whatever the command queued has run once a key went through.
            SentinelKey();
            EXPECT_EQ(ShownWindows(), windows);
            EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
            EXPECT_EQ(Active(), doc);
        }
    }
}

// F6 offers the dictionary setup wherever the current language's dictionary
// can be searched, also when none is set up; with English current, between
// them, it does nothing.
TEST_F(MainKeysEnabling, F6OffersTheSetupWhereTheLanguageSearches) {
    CMemoraDoc* doc = StartOnOneWord();
    ASSERT_NE(doc, nullptr);
    auto questions = [&] {
        size_t n = 0;
        for (const std::string& b : BoxTexts()) n += b.rfind("Dictionary Configuration:", 0) == 0;
        return n;
    };
    const struct {
        const char* language;
        bool asks;
    } rows[] = {{"Japanese", true}, {"English", false}, {"Chinese simplified", true}, {"Chinese traditional", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        MakeCurrent(row.language);
        doc->Modify(false);
        ToFront(doc, row.language);
        const size_t before = questions();
        ui->answers = {ui::IdNo};
        RealKey(WXK_F6);
        if (row.asks) {
            EXPECT_TRUE(WaitFor([&] { return questions() == before + 1; }, 3000))
                << testing::PrintToString(BoxTexts());
        }
        if (!row.asks) {
            EXPECT_EQ(questions(), before);
            EXPECT_TRUE(ui->boxes.empty()) << testing::PrintToString(BoxTexts());
        }
        // Hide the dictionary window again.
        HideOtherWindows();
    }
}

}  // namespace
