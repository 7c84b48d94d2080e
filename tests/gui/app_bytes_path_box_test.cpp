// A document whose path is not UTF-8 (a Latin-1 folder and name), changed
// and then closed by the user's road (the File menu by real keys): the
// program's own box names the path, U+FFFD for each byte that is not UTF-8,
// instead of showing no text at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include <wx/eventfilter.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "commands/CommandIds.h"
#include "model/DocumentData.h"
#include "platform/Utf8.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"

namespace {

class BytesPathBox : public ShellTest {
protected:
    ScopedService<WxUi, IUi> real;
    std::string folder, path;
    // Opens the Latin-1 document and changes it with a real key (Insert adds
    // a lesson) while its lesson view has the keys.
    CMemoraDoc* OpenAndChange() {
        folder = dir.File("B\xFC" "cher");   // "Bücher" in Latin-1
        path = folder + "/W\xF6rter.mrm";     // "Wörter.mrm" in Latin-1
        EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0);
        MakeDocumentFile(path, {"One"});
        auto* doc = dynamic_cast<CMemoraDoc*>(App().GetDocManager()->OpenDocumentFile(path));
        if (!doc) return nullptr;
        EXPECT_EQ(doc->GetPathName(), path);
        if (auto* child = dynamic_cast<wxMDIChildFrame*>(doc->GetFirstView()->GetFrame())) child->Activate();
        EXPECT_TRUE(WaitFor([&] { return Active() == doc; }, 2000));
        EXPECT_TRUE(KnownState(App().GetMainFrameWnd()));
        gui::ExpectLessonViewHasTheKeys("opened", -1);
        RealKey(WXK_INSERT);
        EXPECT_TRUE(Within([&] { return doc->IsModified(); }, 2000, "Insert added a lesson"));
        RealKey(WXK_ESCAPE);   // its name field: the proposed name stays
        return doc;
    }
    // The File menu's item of the command chosen by real keys: Alt+F opens
    // the menu with its first item highlighted; Down walks (each key sent
    // once the item before is highlighted) to the command's item, and Enter
    // chooses it.
    void ChooseFromFileMenu(int command) {
        MenuWalkByKeys walk(ids::WxId(command), 15);
        RealKey('f', wxMOD_ALT);
        EXPECT_TRUE(Within([&] { return walk.chosen; }, 5000, "the File menu's item"));
        EXPECT_LE(walk.downs, 15) << "no such item";
    }
    void Close(CMemoraDoc* doc) {
        doc->Modify(false);
        App().GetDocManager()->CloseDocument(doc, true);
        Pump(30);
    }
};

}  // namespace

// Twice: Cancel in the question keeps the document; the second question
// names the path as the first did.
TEST_F(BytesPathBox, TheSaveQuestionNamesAPathThatIsNotUtf8) {
    ASSERT_TRUE(Start());
    CMemoraDoc* doc = OpenAndChange();
    ASSERT_NE(doc, nullptr);
    const std::string shown = "Save changes to " + dir.File("B\xEF\xBF\xBD" "cher/W\xEF\xBF\xBDrter.mrm") + "?";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        gui::BoxSeen box;
        gui::ModalSteps steps({gui::AnswerBox("Memora", WXK_ESCAPE, box), gui::BoxGone(box)}, 15000);
        ChooseFromFileMenu(ids::FileClose);
        EXPECT_TRUE(steps.AllDone(15000)) << steps.Stuck();
        EXPECT_EQ(Utf8(box.text), shown);
        EXPECT_TRUE(Within([&] { return Active() == doc; }, 2000, "the document still open"));
        EXPECT_TRUE(doc->IsModified());
        if (HasFailure()) break;
    }
    Close(doc);
}

// File > Save As from that document: the dialog opens in the document's
// folder, and a name typed there is saved there (the dialog's answer is a
// path that is not UTF-8). Twice, a new name each time.
TEST_F(BytesPathBox, SaveAsOpensInTheFolderAndSavesThere) {
    ASSERT_TRUE(Start());
    CMemoraDoc* doc = OpenAndChange();
    ASSERT_NE(doc, nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        const std::string name = "Neu" + std::to_string(round);
        std::vector<gui::UserStep> choose = gui::ChooseInFileDialog("Save As", name, false);
        // A dialog still open by then is given up (and ended).
        choose.push_back({"the file dialog gone", [] { return gui::NativeWindowsTitled("Save As").empty(); }});
        gui::ModalSteps steps(choose, 20000);
        ChooseFromFileMenu(ids::FileSaveAs);
        EXPECT_TRUE(steps.AllDone(20000)) << steps.Stuck();
        const std::string saved = folder + "/" + name + ".mrm";
        EXPECT_TRUE(Within([&] { return doc->GetPathName() == saved; }, 3000, "saved under the typed name"))
            << ShownUtf8(doc->GetPathName());
        struct stat st {};
        EXPECT_EQ(::stat(saved.c_str(), &st), 0) << "nothing written in the folder";
        EXPECT_FALSE(doc->IsModified());
        if (HasFailure()) break;
    }
    Close(doc);
}

// File > Save As from that document, its proposed name (shown with U+FFFD)
// taken as it stands with Enter: that is the document's own file, not a new
// one whose name holds U+FFFD; replacing it is asked first, as for any file
// that exists. No keeps the file as it was; Yes saves over it.
TEST_F(BytesPathBox, SaveAsUnderTheProposedNameMeansTheDocumentsOwnFile) {
    ASSERT_TRUE(Start());
    CMemoraDoc* doc = OpenAndChange();
    ASSERT_NE(doc, nullptr);
    const std::string twin = folder + "/W\xEF\xBF\xBDrter.mrm";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    for (const int answer : {int(WXK_ESCAPE), int('y')}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        gui::BoxSeen box;
        gui::ModalSteps steps({gui::OnNative("the proposed name taken", gui::TypingInto("Save As"),
                                             [](const gui::NativeWindow&) { wxUIActionSimulator().Char(WXK_RETURN); }),
                               gui::AnswerBox("Save As", answer, box, answer == WXK_ESCAPE ? 0 : wxMOD_ALT), gui::BoxGone(box)},
                              20000);
        ChooseFromFileMenu(ids::FileSaveAs);
        EXPECT_TRUE(steps.AllDone(20000)) << steps.Stuck();
        EXPECT_TRUE(Within([] { return gui::NativeWindowsTitled("Save As").empty(); }, 3000, "the file dialog gone"));
        struct stat st {};
        EXPECT_NE(::stat(twin.c_str(), &st), 0) << "a new file with U+FFFD in its name";
        EXPECT_EQ(doc->GetPathName(), path) << ShownUtf8(doc->GetPathName());
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        if (answer == WXK_ESCAPE) {
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(st.st_size, before.st_size) << "the file changed after No";
        } else {
            EXPECT_TRUE(Within([&] { return !doc->IsModified(); }, 3000, "saved over its file"));
            EXPECT_TRUE(gui::ReadDoc(path, [](CDocumentData& data) { EXPECT_EQ(data.GetLessons().size(), 2u); }));
        }
        EXPECT_EQ(Utf8(box.text),
                  dir.File("B\xEF\xBF\xBD" "cher/W\xEF\xBF\xBDrter.mrm") + "\n\nThis file already exists.\nDo you want to replace it?");
        if (HasFailure()) break;
    }
    Close(doc);
}
