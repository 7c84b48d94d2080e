// A file read as plain XML of another kind (a web page, a configuration
// file) opens as an empty document, and Save never replaces it: the document
// goes to the name with ".mrm" appended, asked about when that name exists.
// A plain word list of the program's own XML is saved over itself. Real keys
// (Insert adds a lesson, Ctrl+S saves) under the window manager.
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "persist/FileIo.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"

using namespace gui;

namespace {

class ForeignXmlGui : public ShellTest {
protected:
    // Insert in the lesson view: a new lesson (the document is modified).
    void InsertLesson(const std::string& how) {
        CMemoraDoc* doc = Active();
        ASSERT_NE(doc, nullptr) << how;
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd())) << how;
        ASSERT_NO_FATAL_FAILURE(ExpectLessonViewHasTheKeys(how, -1));
        const size_t before = doc->GetDocData()->GetLessons().size();
        RealKey(WXK_INSERT);
        ASSERT_TRUE(Within([&] { return doc->GetDocData()->GetLessons().size() == before + 1; }, 3000,
                           how + ": Insert adds a lesson"));
        // Its name is edited in place: Return keeps the proposed one.
        RealKey(WXK_RETURN);
        ASSERT_TRUE(Within([&] { return ActiveLessonPane()->HasFocus(); }, 3000, how + ": name taken"));
    }
    static size_t StoredLessons(const std::string& path) {
        size_t n = 0;
        EXPECT_TRUE(ReadDoc(path, [&](CDocumentData& d) { n = d.GetLessons().size(); })) << path;
        return n;
    }
    static bool IsContainer(const std::string& path) {
        return FileExists(path) && ReadFileBytes(path).substr(0, 4) == "\xEE\xFF\xEE\xFF";
    }
};

}  // namespace

TEST_F(ForeignXmlGui, CtrlSNeverReplacesAForeignXmlFile) {
    ScopedUi<WxUi> real;
    struct Case {
        const char* name;
        std::string bytes;
        bool existingConverted;  // name + ".mrm" holds another list
    } cases[] = {
        {"page.html", "<html><body>hi</body></html>", false},
        {"notes.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- settings -->\n<notes><a x=\"1\"/></notes>\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name), saved = path + ".mrm";
        WriteFileBytes(path, c.bytes);
        std::string other;
        if (c.existingConverted) {
            MakeDocumentFile(saved, {"Other list"});
            other = ReadFileBytes(saved);
        }
        for (auto* d : Documents()) d->Modify(false);
        App().ExitInstance();
        ASSERT_TRUE(Start({path}));
        CMemoraDoc* doc = Active();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->GetDocData()->GetLessons().empty()) << "XML of another kind opens as an empty document";
        ASSERT_NO_FATAL_FAILURE(InsertLesson("first Insert"));

        if (c.existingConverted) {
            // Enter answers No: nothing is written.
            BoxSeen box;
            ModalSteps steps({AnswerBox("Save As", WXK_RETURN, box)});
            wxUIActionSimulator().Char('s', wxMOD_CONTROL);
            ASSERT_TRUE(steps.AllDone());
            EXPECT_TRUE(box.active) << "the question came in front";
            EXPECT_TRUE(Within([&] { return !ShownModal<wxDialog>(); }, 3000, "box closed"));
            EXPECT_EQ(ReadFileBytes(saved), other) << "Enter replaced the other list";
            EXPECT_EQ(doc->GetPathName(), path);
            EXPECT_TRUE(doc->IsModified());
            // Yes (Alt+Y) replaces it.
            ModalSteps yes({AnswerBox("Save As", 'y', box, wxMOD_ALT)});
            wxUIActionSimulator().Char('s', wxMOD_CONTROL);
            ASSERT_TRUE(yes.AllDone());
        } else {
            RealKey('s', wxMOD_CONTROL);
        }
        ASSERT_TRUE(Within([&] { return !doc->IsModified(); }, 3000, "Ctrl+S saved"));
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << "the XML file was replaced";
        ASSERT_TRUE(IsContainer(saved));
        EXPECT_EQ(StoredLessons(saved), 1u);
        EXPECT_EQ(doc->GetPathName(), saved);
        EXPECT_EQ(doc->GetTitleText(), std::string(c.name) + ".mrm");

        // Saved once under its new name, it is saved there from then on.
        ASSERT_NO_FATAL_FAILURE(InsertLesson("second Insert"));
        RealKey('s', wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return !doc->IsModified(); }, 3000, "second Ctrl+S saved"));
        EXPECT_EQ(StoredLessons(saved), 2u);
        EXPECT_FALSE(FileExists(saved + ".mrm"));
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
        EXPECT_FALSE(FileExists(path + ".oldformat")) << "the XML file stays where it is";
    }
}

// A plain word list of the program's own XML is saved over itself, as a
// container, also the second time.
TEST_F(ForeignXmlGui, APlainWordListIsSavedOverItself) {
    const std::string path = dir.File("list.xml");
    WriteFileBytes(path,
                   "<MemorA><Header><AttrLang L1='English' L2='English' L3='English' L4='English'/></Header>"
                   "<Lesson><Name>A</Name></Lesson></MemorA>");
    ASSERT_TRUE(Start({path}));
    for (size_t save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_NO_FATAL_FAILURE(InsertLesson("Insert"));
        RealKey('s', wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return !Active()->IsModified(); }, 3000, "Ctrl+S saved"));
        ASSERT_TRUE(IsContainer(path));
        EXPECT_EQ(StoredLessons(path), 1 + save);
        EXPECT_FALSE(FileExists(path + ".mrm"));
        EXPECT_EQ(Active()->GetPathName(), path);
    }
}
