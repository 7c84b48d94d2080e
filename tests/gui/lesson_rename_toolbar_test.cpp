// A command chosen while a lesson's name is being edited, by any road: a
// toolbar button (its buttons take no focus), the document's menu bar, the
// lesson's popup menu or a key of the main window. The rename ends first,
// keeping the typed name, before the command runs: "Move lesson up" moves
// the lesson under its new name and leaves no field open; "Remove lesson"
// asks about the lesson under its new name; Ctrl+S saves it under its new
// name. The keys the field takes itself stay with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "platform/Ui.h"
#include "tests/gui/LessonViewShell.h"
#include "tests/gui/MenuKeys.h"
#include "widgets/Ids.h"

namespace {

// The roads a command of the document comes by.
enum class Road { Toolbar, MenuBar };

const char* NameOf(Road road) { return road == Road::Toolbar ? "toolbar button" : "Tools menu"; }

class RenameAndCommands : public LessonViewShellTest {
protected:
    // The program started on a document of two lessons, "S1" and "S2".
    bool StartOnTwoLessons(const std::string& path) {
        WriteDocument(path, {{"S1", {{1, {"a"}}}}, {"S2", {{1, {"b"}}}}});
        return Start({path});
    }
    // The lesson names the file holds, read back.
    std::vector<std::string> SavedNames(const std::string& path) {
        std::vector<std::string> names;
        EXPECT_TRUE(gui::ReadDoc(path, [&](CDocumentData& reread) { reread.GetLessonNames(names); })) << path;
        return names;
    }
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
    // The item chosen by real keys: Alt+T opens the document's Tools menu
    // with its first item highlighted; Down walks (each key sent once the
    // menu shows the item before highlighted) until the command's item is
    // highlighted, and Enter chooses it.
    void ChooseFromToolsMenu(int command) {
        MenuWalkByKeys walk(ids::WxId(command), 25);
        wxUIActionSimulator().Char('t', wxMOD_ALT);
        ASSERT_TRUE(Within([&] { return walk.chosen; }, 5000, "the Tools menu's item"));
        ASSERT_LE(walk.downs, 25) << "no such item";
        EXPECT_NE(SentinelKey(), nullptr);
    }
    void Run(Road road, int command) {
        if (road == Road::Toolbar)
            ClickToolbarButton(command);
        else
            ChooseFromToolsMenu(command);
    }
    bool NoFieldOpen() { return !Pane()->GetRenameEdit() || !Pane()->GetRenameEdit()->IsEditing(); }
};

}  // namespace

// Twice by each road: the lesson renamed and moved up carries the typed name
// to the row above, and no name field stays open.
TEST_F(RenameAndCommands, MoveLessonUpEndsTheRenameFirst) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"L1", {{1, {"a"}}}}, {"L2", {{1, {"b"}}}}, {"L3", {{1, {"c"}}}}});
    ASSERT_TRUE(Start({path}));
    const struct {
        Road road;
        size_t lesson;
        const char* name;
    } rounds[] = {{Road::Toolbar, 2, "Moved"},
                  {Road::Toolbar, 1, "Again"},
                  {Road::MenuBar, 2, "Chosen"},
                  {Road::MenuBar, 1, "Twice"}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(std::string(NameOf(r.road)) + ", " + r.name);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        std::vector<std::string> after = Names();
        after[r.lesson] = r.name;
        std::swap(after[r.lesson - 1], after[r.lesson]);
        ASSERT_NO_FATAL_FAILURE(TypeName(r.lesson, r.name));
        ASSERT_NO_FATAL_FAILURE(Run(r.road, doccmd::id::MoveLessonUp));
        EXPECT_TRUE(Within([&] { return Names() == after; }, 3000, "the renamed lesson moved up"))
            << ::testing::PrintToString(Names());
        EXPECT_TRUE(NoFieldOpen()) << "a name field stays open";
        EXPECT_TRUE(Active()->IsModified());
    }
}

// Twice by each road: the delete question of a lesson being renamed names
// its new name; No keeps the lesson under that name.
TEST_F(RenameAndCommands, RemoveLessonAsksAboutTheTypedName) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"LA1", {{1, {"a"}}}}, {"LA2", {{1, {"b"}}}}, {"LA3", {{2, {"c", "d"}}}}});
    ASSERT_TRUE(Start({path}));
    const struct {
        Road road;
        size_t lesson;
        const char* name;
    } rounds[] = {{Road::Toolbar, 2, "Gone"},
                  {Road::Toolbar, 0, "Away"},
                  {Road::MenuBar, 2, "Kept"},
                  {Road::MenuBar, 1, "Off"}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(std::string(NameOf(r.road)) + ", " + r.name);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        ui->boxes.clear();
        ui->answers = {ui::IdNo};
        ASSERT_NO_FATAL_FAILURE(TypeName(r.lesson, r.name));
        ASSERT_NO_FATAL_FAILURE(Run(r.road, doccmd::id::RemoveLesson));
        ASSERT_TRUE(Within([&] { return !ui->boxes.empty(); }, 3000, "the delete question"));
        EXPECT_EQ(ui->boxes[0].caption, std::string("Deleting lesson '") + r.name + "'...");
        EXPECT_EQ(Data().GetLessons().size(), 3u);
        EXPECT_EQ(Data().GetLessons().at(r.lesson)->GetName(), r.name);
        EXPECT_TRUE(NoFieldOpen());
    }
}

// Twice: a right click on another lesson's title during a rename opens that
// lesson's menu; its "Move down" finds the rename ended with the typed name.
TEST_F(RenameAndCommands, ALessonMenuCommandEndsTheRenameFirst) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"P1", {{1, {"a"}}}}, {"P2", {{1, {"b"}}}}, {"P3", {{1, {"c"}}}}});
    ASSERT_TRUE(Start({path}));
    const struct {
        size_t renamed, clicked;
        const char* name;
        std::vector<std::string> after;
    } rounds[] = {{2, 0, "Typed", {"P2", "P1", "Typed"}}, {0, 1, "Again", {"Again", "Typed", "P1"}}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        ASSERT_NO_FATAL_FAILURE(TypeName(r.renamed, r.name));
        MenuItemChooser chooser("Move down");
        wxUIActionSimulator sim;
        sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(int(r.clicked), 0)));
        Pump(20);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(Within([&] { return chooser.Chosen(); }, 5000, "Move down in the lesson's menu"));
        EXPECT_TRUE(Within([&] { return Names() == r.after; }, 3000, "the other lesson moved down"))
            << ::testing::PrintToString(Names());
        EXPECT_TRUE(NoFieldOpen()) << "a name field stays open";
    }
}

// Twice: Ctrl+S (a key of the main window) during a rename of a modified
// document saves the lesson under its typed name; the field is closed.
TEST_F(RenameAndCommands, SaveByItsKeyWritesTheTypedName) {
    const std::string path = dir.File("words.mrm");
    ASSERT_TRUE(StartOnTwoLessons(path));
    const struct {
        size_t lesson;
        const char* name;
    } rounds[] = {{1, "Saved"}, {0, "Again"}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        // A change not yet saved (a name ended with Enter): Save is enabled.
        ASSERT_NO_FATAL_FAILURE(TypeName(1 - r.lesson, "Changed"));
        RealKey(WXK_RETURN);
        ASSERT_TRUE(Within([&] { return Active()->IsModified() && NoFieldOpen(); }, 3000, "a change to save"));
        ASSERT_NO_FATAL_FAILURE(TypeName(r.lesson, r.name));
        RealKey('s', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return !Active()->IsModified(); }, 3000, "saved"));
        std::vector<std::string> wanted = {"Changed", "Changed"};
        wanted[r.lesson] = r.name;
        EXPECT_EQ(SavedNames(path), wanted);
        EXPECT_TRUE(NoFieldOpen()) << "a name field stays open";
    }
}

// Twice: Ctrl+S during a rename of a document without changes: the typed
// name is the change, and it is saved; the field is closed.
TEST_F(RenameAndCommands, SaveByItsKeyWritesTheNameTypedInAnUnchangedDocument) {
    const std::string path = dir.File("words.mrm");
    ASSERT_TRUE(StartOnTwoLessons(path));
    const struct {
        size_t lesson;
        const char* name;
        std::vector<std::string> saved;
    } rounds[] = {{1, "Saved", {"S1", "Saved"}}, {0, "Again", {"Again", "Saved"}}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        ASSERT_FALSE(Active()->IsModified());
        ASSERT_NO_FATAL_FAILURE(TypeName(r.lesson, r.name));
        RealKey('s', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return NoFieldOpen() && !Active()->IsModified(); }, 3000, "the name kept and saved"));
        EXPECT_EQ(SavedNames(path), r.saved);
    }
}

// The field's own keys stay with it during a rename: its editing keys and
// Ctrl+C, Ctrl+X and Ctrl+V (also the main window's keys of stack commands)
// change its text, and the field stays open; Enter ends it with that text.
TEST_F(RenameAndCommands, TheFieldKeepsItsOwnKeys) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"F1", {{1, {"a"}}}}, {"F2", {{1, {"b"}}}}});
    ASSERT_TRUE(Start({path}));
    for (size_t lesson : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(lesson);
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        ASSERT_NO_FATAL_FAILURE(TypeName(lesson, "Kept"));
        CInPlaceEdit* edit = Pane()->GetRenameEdit();
        ASSERT_NE(edit, nullptr);
        const int entries = Data().GetEntryCount();
        const struct {
            int key, modifiers;
            const char* text;
        } keys[] = {{WXK_HOME, wxMOD_SHIFT, "Kept"}, {'c', wxMOD_CONTROL, "Kept"}, {'x', wxMOD_CONTROL, ""},
                    {'v', wxMOD_CONTROL, "Kept"},    {'v', wxMOD_CONTROL, "KeptKept"}, {WXK_BACK, 0, "KeptKep"},
                    {WXK_LEFT, 0, "KeptKep"},        {WXK_DELETE, 0, "KeptKe"}};
        for (const auto& k : keys) {
            RealKey(k.key, k.modifiers);
            EXPECT_TRUE(Within([&] { return edit->GetText() == k.text; }, 2000, "the field's text"))
                << "after key " << k.key << ": " << edit->GetText();
            EXPECT_TRUE(edit->IsEditing() && edit->HasFocus()) << "the field ended after key " << k.key;
        }
        EXPECT_EQ(Data().GetEntryCount(), entries) << "a stack command ran";
        RealKey(WXK_RETURN);
        EXPECT_TRUE(Within([&] { return Data().GetLessons().at(lesson)->GetName() == "KeptKe"; }, 2000,
                           "the name as the field showed it"));
    }
}

// A document without lessons shows no scroll bar: nothing to scroll, when it
// is opened so and again after a lesson was added and removed.
TEST_F(RenameAndCommands, ADocumentWithoutLessonsHasNothingToScroll) {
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
