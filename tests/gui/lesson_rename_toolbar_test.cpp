// A click on a toolbar button while a lesson's name is being edited: the
// buttons take no focus, so the click itself ends the rename, keeping the
// typed name, before the button's command runs. "Move lesson up" moves the
// lesson under its new name and leaves no field open; "Remove lesson" asks
// about the lesson under its new name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "platform/Ui.h"
#include "tests/gui/LessonViewShell.h"
#include "widgets/Ids.h"

namespace {

class RenameAndToolbar : public LessonViewShellTest {
protected:
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (CLesson* l : Data().GetLessons()) names.push_back(l->GetName());
        return names;
    }
    // A click on the title of the lesson selects it, a second one opens its
    // name field; the name typed over the selected old one, without Enter.
    void TypeName(size_t lesson, const std::string& name) {
        CInPlaceEdit* edit = OpenNameFieldByClicks(lesson);
        ASSERT_NE(edit, nullptr);
        wxUIActionSimulator().Text(name.c_str());
        EXPECT_NE(SentinelKey(), nullptr);
        ASSERT_EQ(edit->GetText(), name);
    }
    // A real click on the main window's toolbar button of the command.
    void ClickToolbarButton(int command) {
        wxAuiToolBar* bar = nullptr;
        for (const ToolbarSpec& spec : MainToolbars()) {
            wxAuiToolBar* b = App().GetMainFrameWnd()->GetToolBar(spec.controlId);
            if (b && b->IsShownOnScreen() && b->FindTool(ids::WxId(command))) bar = b;
        }
        ASSERT_NE(bar, nullptr) << "no button of command " << command;
        const wxRect r = bar->GetToolRect(ids::WxId(command));
        wxUIActionSimulator sim;
        const wxPoint at = bar->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        sim.MouseMove(at);
        ASSERT_TRUE(Within([&] { return wxGetMousePosition() == at; }, 2000, "the pointer over the button"));
        wxYield();
        sim.MouseClick();
        EXPECT_NE(SentinelKey(), nullptr);
    }
    bool NoFieldOpen() { return !Pane()->GetRenameEdit() || !Pane()->GetRenameEdit()->IsEditing(); }
};

}  // namespace

// Twice: the lesson renamed and moved up carries the typed name to the row
// above, and no name field stays open.
TEST_F(RenameAndToolbar, MoveLessonUpEndsTheRenameFirst) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"L1", {{1, {"a"}}}}, {"L2", {{1, {"b"}}}}, {"L3", {{1, {"c"}}}}});
    ASSERT_TRUE(Start({path}));
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    const struct {
        size_t lesson;
        const char* name;
        std::vector<std::string> after;
    } rounds[] = {{2, "Moved", {"L1", "Moved", "L2"}}, {1, "Again", {"Again", "L1", "L2"}}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(TypeName(r.lesson, r.name));
        ASSERT_NO_FATAL_FAILURE(ClickToolbarButton(doccmd::id::MoveLessonUp));
        EXPECT_TRUE(Within([&] { return Names() == r.after; }, 3000, "the renamed lesson moved up"))
            << ::testing::PrintToString(Names());
        EXPECT_TRUE(NoFieldOpen()) << "a name field stays open";
        EXPECT_TRUE(Active()->IsModified());
    }
}

// Twice: the delete question of a lesson being renamed names its new name;
// No keeps the lesson under that name.
TEST_F(RenameAndToolbar, RemoveLessonAsksAboutTheTypedName) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"LA1", {{1, {"a"}}}}, {"LA2", {{1, {"b"}}}}, {"LA3", {{2, {"c", "d"}}}}});
    ASSERT_TRUE(Start({path}));
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    const struct {
        size_t lesson;
        const char* name;
    } rounds[] = {{2, "Gone"}, {0, "Away"}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.name);
        ui->boxes.clear();
        ui->answers = {ui::IdNo};
        ASSERT_NO_FATAL_FAILURE(TypeName(r.lesson, r.name));
        ASSERT_NO_FATAL_FAILURE(ClickToolbarButton(doccmd::id::RemoveLesson));
        ASSERT_TRUE(Within([&] { return !ui->boxes.empty(); }, 3000, "the delete question"));
        EXPECT_EQ(ui->boxes[0].caption, std::string("Deleting lesson '") + r.name + "'...");
        EXPECT_EQ(Data().GetLessons().size(), 3u);
        EXPECT_EQ(Data().GetLessons().at(r.lesson)->GetName(), r.name);
        EXPECT_TRUE(NoFieldOpen());
    }
}

// A document without lessons shows no scroll bar: nothing to scroll, when it
// is opened so and again after a lesson was added and removed.
TEST_F(RenameAndToolbar, ADocumentWithoutLessonsHasNothingToScroll) {
    const std::string path = dir.File("empty.mrm");
    WriteDocument(path, {});
    ASSERT_TRUE(Start({path}));
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    ASSERT_TRUE(Data().GetLessons().empty());
    auto nothingToScroll = [&] {
        CLessonPane* pane = Pane();
        return pane && pane->IsShownOnScreen() && pane->GetVirtualSize().y <= pane->GetClientSize().y &&
               pane->GetScrollRange(wxVERTICAL) <= pane->GetScrollThumb(wxVERTICAL);
    };
    EXPECT_TRUE(Within(nothingToScroll, 3000, "no scroll bar as opened"))
        << Pane()->GetVirtualSize().y << " over " << Pane()->GetClientSize().y;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        ClickToolbarButton(doccmd::id::NewLesson);
        ASSERT_TRUE(Within([&] { return Data().GetLessons().size() == 1u; }, 3000, "a lesson added"));
        RealKey(WXK_ESCAPE);  // its name field
        CSelectable::DeselectAll();
        Data().GetLessons().at(0)->SelectAllStacks();
        ClickToolbarButton(doccmd::id::RemoveLesson);
        ASSERT_TRUE(Within([&] { return Data().GetLessons().empty(); }, 3000, "the lesson removed"));
        EXPECT_TRUE(Within(nothingToScroll, 3000, "no scroll bar after the last lesson went"))
            << Pane()->GetVirtualSize().y << " over " << Pane()->GetClientSize().y;
    }
}
