// The boxes of a file that does not open or save, as the user meets them in
// the real message box: "Load Failure" and "Save Failure" show the text with
// an OK button only, no icon, and the program's name as caption.
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "persist/FileIo.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"

namespace {

// What the user saw of a box.
struct BoxLook {
    std::string caption, text;
    int icons = 0;    // pictures shown in the box
    int buttons = 0;  // buttons shown in the box
};

void CountShown(wxWindow* w, BoxLook& look) {
    for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown()) continue;
        if (dynamic_cast<wxStaticBitmap*>(child)) ++look.icons;
        if (dynamic_cast<wxButton*>(child)) ++look.buttons;
        CountShown(child, look);
    }
}

class FileFailureBoxes : public ShellTest {
protected:
    CMainFrame* Main() { return App().GetMainFrameWnd(); }
    // A step that notes what the next message box shows and closes it with OK.
    gui::UserStep NoteBox() {
        return gui::OnModal(
            "a message box", [](wxDialog* d) { return dynamic_cast<wxMessageDialogBase*>(d) != nullptr; },
            [this](wxDialog* d) {
                BoxLook look;
                look.caption = Utf8(d->GetTitle());
                look.text = Utf8(dynamic_cast<wxMessageDialogBase*>(d)->GetMessage());
                CountShown(d, look);
                seen.push_back(look);
                d->EndModal(wxID_OK);
            });
    }
    // The one box seen since the last check: its text begins with first and
    // names path; it has one button and no icon.
    void ExpectPlainBox(const std::string& first, const std::string& path) {
        ASSERT_EQ(seen.size(), 1u);
        const BoxLook& box = seen[0];
        EXPECT_EQ(box.text.rfind(first + "\n\n" + path + "\n", 0), 0u) << box.text;
        EXPECT_EQ(box.caption, "Memora");
        EXPECT_EQ(box.buttons, 1);
        EXPECT_EQ(box.icons, 0) << "an icon in the box";
        seen.clear();
    }
    std::vector<BoxLook> seen;
};

// A file that does not open: named at the start, then a damaged one and a
// missing one opened from the running program.
TEST_F(FileFailureBoxes, LoadFailureShowsNoIcon) {
    ScopedUi<WxUi> real;
    const std::string missing = dir.File("missing.mrm");
    {
        gui::ModalSteps modal({NoteBox()});
        ASSERT_TRUE(Start({missing}));
        ASSERT_TRUE(modal.AllDone(5000));
    }
    ExpectPlainBox("Load Failure", missing);
    const std::string damaged = dir.File("damaged.mrm");
    WriteFileBytes(damaged, std::string("\xEE\xFF\xEE\xFF\x13\x99garbage", 12));
    for (const std::string& path : {damaged, missing}) {
        SCOPED_TRACE(path);
        gui::ModalSteps modal({NoteBox()});
        EXPECT_EQ(App().GetDocManager()->OpenDocumentFile(path), nullptr);
        ASSERT_TRUE(modal.AllDone(5000));
        ExpectPlainBox("Load Failure", path);
    }
}

// Ctrl+S on a modified document whose file cannot be written (the disk is
// full), twice.
TEST_F(FileFailureBoxes, SaveFailureShowsNoIcon) {
    const std::string path = dir.File("words.mrm");
    MakeDocumentFile(path, {"Verbs"});
    ASSERT_TRUE(Start({path}));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    ScopedUi<WxUi> real;
    auto saveWithKeys = [&](const char* what) {
        SCOPED_TRACE(what);
        doc->Modify(true);
        ASSERT_TRUE(KnownState(Main()));
        gui::ModalSteps modal({NoteBox()});
        wxUIActionSimulator().Char('s', wxMOD_CONTROL);
        ASSERT_TRUE(modal.AllDone(5000));
        EXPECT_TRUE(doc->IsModified());
        ExpectPlainBox("Save Failure", path);
    };
    for (int round = 1; round <= 2; ++round) {
        ScopedWriteFault fault(10);
        saveWithKeys(round == 1 ? "disk full" : "disk full again");
    }
}

}  // namespace
