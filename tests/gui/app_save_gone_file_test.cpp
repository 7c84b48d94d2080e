// Saving where the document's file is gone or its name is a folder, the way
// the user meets it: real keys (XTest) under the window manager, the
// program's own boxes and the toolkit's own save dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <wx/mdi.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "persist/DocumentIo.h"
#include "persist/FileRules.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"

namespace {

// Every file under a folder (full paths, sorted), folders included.
void ListTree(const std::string& folder, std::vector<std::string>& out) {
    for (const std::string& p : ListFolder(folder)) {
        out.push_back(p);
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ListTree(p, out);
    }
}
std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> out;
    ListTree(folder, out);
    std::sort(out.begin(), out.end());
    return out;
}
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the toolkit's file dialog has finished reading its folder: its
// file list has its rows and the busy pointer is gone. Closed before that,
// the dialog's reading still reports to its list, which is gone, and the
// toolkit complains.
void FindTreeViews(void* widget, std::vector<void*>& out) {
    static auto typeName = FindToolkitFunction<const char* (*)(void*)>("g_type_name_from_instance");
    static auto isA = FindToolkitFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static auto containerType = FindToolkitFunction<unsigned long (*)()>("gtk_container_get_type");
    static auto forall = FindToolkitFunction<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    if (!typeName || !isA || !containerType || !forall) return;
    const char* name = typeName(widget);
    if (name && std::string(name) == "GtkTreeView") out.push_back(widget);
    if (isA(widget, containerType()))
        forall(widget, [](void* child, void* data) { FindTreeViews(child, *static_cast<std::vector<void*>*>(data)); },
               &out);
}
bool FolderRead(const gui::NativeWindow& n) {
    static auto model = FindToolkitFunction<void* (*)(void*)>("gtk_tree_view_get_model");
    static auto window = FindToolkitFunction<void* (*)(void*)>("gtk_widget_get_window");
    static auto cursor = FindToolkitFunction<void* (*)(void*)>("gdk_window_get_cursor");
    if (!model || !window || !cursor) return true;
    std::vector<void*> views;
    FindTreeViews(n.handle, views);
    if (views.empty()) return false;
    for (void* v : views)
        if (!model(v)) return false;
    void* gdk = window(n.handle);
    return gdk && !cursor(gdk);
}

class SaveGoneFileGui : public ShellTest {
protected:
    ScopedService<WxUi, IUi> real;

    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    // Opens path and changes the document with a real key (Insert adds a
    // lesson) while its lesson view has the keys.
    CMemoraDoc* OpenAndChange(const std::string& path) {
        auto* doc = dynamic_cast<CMemoraDoc*>(App().GetDocManager()->OpenDocumentFile(path));
        if (!doc) return nullptr;
        auto* child = dynamic_cast<wxMDIChildFrame*>(doc->GetFirstView()->GetFrame());
        if (child) child->Activate();
        EXPECT_TRUE(WaitFor([&] { return Active() == doc; }, 2000));
        EXPECT_TRUE(KnownState(Main()));
        gui::ExpectLessonViewHasTheKeys("opened " + path, -1);
        RealKey(WXK_INSERT);
        EXPECT_TRUE(Within([&] { return doc->IsModified(); }, 2000, "Insert added a lesson"));
        return doc;
    }
    void Close(CMemoraDoc* doc) {
        doc->Modify(false);
        App().GetDocManager()->CloseDocument(doc, true);
        Pump(30);
    }
};

}  // namespace

// The document's file renamed, deleted, or its folder removed by another
// program: Ctrl+S says so in a box, then opens the save dialog. Escape there
// writes nothing anywhere (no file under the old name, the renamed file
// unchanged) and keeps the document modified; the next Ctrl+S asks again,
// and a name typed there is saved in the document's folder (the last folder
// used when the document's folder is gone).
TEST_F(SaveGoneFileGui, SaveAsksForANameWhenTheFileIsGone) {
    ASSERT_TRUE(Start());
    const std::string last = dir.File("last");
    ASSERT_EQ(::mkdir(last.c_str(), 0755), 0);
    struct Case {
        const char* how;
        const char* folder;
        // Takes the file away; returns the file that holds its old content
        // afterwards ("" when none).
        std::function<std::string(const std::string& file, const std::string& folder)> away;
        bool folderGone;
    } cases[] = {
        {"renamed", "a", [](const std::string& file, const std::string& folder) {
             const std::string renamed = folder + "/renamed.mrm";
             EXPECT_EQ(std::rename(file.c_str(), renamed.c_str()), 0);
             return renamed;
         }, false},
        {"deleted", "b", [](const std::string& file, const std::string&) {
             EXPECT_EQ(::unlink(file.c_str()), 0);
             return std::string();
         }, false},
        {"folder moved", "c", [this](const std::string&, const std::string& folder) {
             const std::string moved = dir.File("c-moved");
             EXPECT_EQ(std::rename(folder.c_str(), moved.c_str()), 0);
             return moved + "/r.mrm";
         }, true},
        {"folder removed", "d", [](const std::string& file, const std::string& folder) {
             EXPECT_EQ(::unlink(file.c_str()), 0);
             EXPECT_EQ(::rmdir(folder.c_str()), 0);
             return std::string();
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case's save becomes the last folder used: set it again.
        RememberDialogFolder(last + "/chosen.mrm");
        const std::string folder = dir.File(c.folder);
        const std::string path = folder + "/r.mrm";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        MakeDocumentFile(path, {"One"});
        const std::string before = ReadFileBytes(path);
        CMemoraDoc* doc = OpenAndChange(path);
        ASSERT_NE(doc, nullptr);
        const std::string kept = c.away(path, folder);
        const std::vector<std::string> tree = Tree(dir.Path());
        // Twice: Escape in the save dialog.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            gui::BoxSeen box;
            bool dialog = false;
            gui::ModalSteps steps({gui::AnswerBox("Memora", WXK_RETURN, box), gui::BoxGone(box),
                                   gui::OnNative("the save dialog, its folder read",
                                                 [](const gui::NativeWindow& n) {
                                                     return gui::TypingInto("Save As")(n) && FolderRead(n);
                                                 },
                                                 [&](const gui::NativeWindow&) {
                                                     dialog = true;
                                                     wxUIActionSimulator().Char(WXK_ESCAPE);
                                                 })},
                                  20000);
            RealKey('S', wxMOD_CONTROL);
            EXPECT_TRUE(steps.AllDone(20000)) << steps.Stuck();
            EXPECT_EQ(Utf8(box.text), CMemoraDoc::GoneSaveText(path));
            EXPECT_TRUE(dialog) << "no save dialog";
            EXPECT_TRUE(Within([&] { return Main()->IsActive(); }, 3000, "the main window back in front"));
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->GetPathName(), path);
            EXPECT_FALSE(Exists(path)) << "written under the old name";
            EXPECT_EQ(Tree(dir.Path()), tree) << "something was written";
            if (!kept.empty()) {
                EXPECT_EQ(ReadFileBytes(kept), before) << kept;
            }
        }
        // A name typed into the dialog (one per case: an existing name would
        // bring the replace question): saved there.
        const std::string name = std::string("saved-") + c.folder;
        gui::BoxSeen box;
        std::vector<gui::UserStep> steps = {gui::AnswerBox("Memora", WXK_RETURN, box), gui::BoxGone(box)};
        for (gui::UserStep& s : gui::ChooseInFileDialog("Save As", name, false)) steps.push_back(s);
        gui::ModalSteps saving(steps, 20000);
        RealKey('S', wxMOD_CONTROL);
        EXPECT_TRUE(saving.AllDone(20000)) << saving.Stuck();
        const std::string saved = (c.folderGone ? last : folder) + "/" + name + ".mrm";
        EXPECT_TRUE(Within([&] { return !doc->IsModified(); }, 3000, "saved"));
        EXPECT_EQ(doc->GetPathName(), saved);
        EXPECT_TRUE(Exists(saved)) << saved;
        EXPECT_FALSE(Exists(path));
        if (!kept.empty()) {
            EXPECT_EQ(ReadFileBytes(kept), before) << kept;
        }
        Close(doc);
        if (HasFailure()) break;
    }
}

// Save As to a name that is a folder: the "Save Failure" box at once, no
// question whether to replace it; nothing written, the document still
// modified. Twice.
TEST_F(SaveGoneFileGui, SaveAsOntoAFolderNameFailsWithoutAQuestion) {
    ASSERT_TRUE(Start());
    const std::string path = dir.File("r.mrm");
    const std::string folder = dir.File("dir.mrm");
    MakeDocumentFile(path, {"One"});
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    CMemoraDoc* doc = OpenAndChange(path);
    ASSERT_NE(doc, nullptr);
    const std::string before = ReadFileBytes(path);
    const std::vector<std::string> tree = Tree(dir.Path());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        gui::BoxSeen failure;
        std::vector<gui::UserStep> steps = gui::ChooseInFileDialog("Save As", "dir", false);
        steps.push_back(gui::AnswerBox("Memora", WXK_RETURN, failure));
        gui::ModalSteps answering(steps, 20000);
        EXPECT_FALSE(doc->SaveAs());
        EXPECT_TRUE(answering.AllDone(20000)) << answering.Stuck();
        EXPECT_EQ(Utf8(failure.text), FailureText("Save Failure", folder, "it is a folder, not a file"));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), path);
        EXPECT_EQ(ReadFileBytes(path), before);
        EXPECT_EQ(Tree(dir.Path()), tree) << "something was written";
    }
    Close(doc);
}
