// The editing keys of a text field in the main window, with real keys under
// the window manager: while the lesson-name field has the focus, Ctrl+C,
// Ctrl+X, Ctrl+V, Ctrl+Insert, Shift+Insert and Shift+Delete edit its text
// (and the clipboard's), never the document's stacks, and F5 stays the
// field's; on the lesson view the same keys still copy and paste stacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "lang/CodePage.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/LessonViewShell.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/InPlaceEdit.h"

namespace {

class MainFieldKeys : public LessonViewShellTest {
protected:
    ScopedClipboard<> clipboard;
    std::string path;

    int Entries(size_t lesson, int level) { return Data().GetLessons().at(lesson)->GetStack(level)->GetEntryCount(); }
    std::string ClipboardText() {
        const std::optional<std::u16string> text = clipboard->GetText();
        return text ? Utf16ToUtf8(*text) : std::string("<no text>");
    }
    // The rename field of the lesson view, open with the focus.
    CInPlaceEdit* OpenField() {
        CInPlaceEdit* edit = nullptr;
        EXPECT_TRUE(Within([&] { return (edit = Pane()->GetRenameEdit()) && edit->IsEditing() && edit->HasFocus(); },
                           3000, "the rename field has the focus"));
        return edit;
    }
    // Real keys, handled before this returns.
    static void Keys(const std::vector<std::pair<int, int>>& keys) {
        for (const auto& [key, modifiers] : keys) RealKey(key, modifiers);
    }
};

}  // namespace

// Two renames, one of a new lesson (Insert) and one of an existing lesson's
// title (a click on the selected title): each time the six editing keys copy,
// cut and paste within the field; the names are saved and read back, and the
// document's entries stay as they were. Then, on the lesson view, Ctrl+C and
// Ctrl+V still copy a stack and paste it into another.
TEST_F(MainFieldKeys, EditingKeysOfTheLessonNameFieldStayInTheField) {
    path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{1, {"gehen", "sehen"}}}}, {"Nouns", {{2, {"Haus"}}}}});
    ASSERT_TRUE(Start({path}));
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    ASSERT_TRUE(Within([&] { return Pane() && Pane()->IsShownOnScreen() && Pane()->HasFocus(); }, 3000,
                       "the lesson view has the keys"));
    const int shift = wxMOD_SHIFT, ctrl = wxMOD_CONTROL;
    wxUIActionSimulator sim;

    struct Round {
        const char* how;
        const char* name;        // typed over the whole selected name
        size_t lesson;           // the lesson renamed
    } rounds[] = {{"Insert: a new lesson", "Adverbs", 2}, {"a click on the selected title", "Nomen", 1}};
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.how);
        if (r.lesson == 2) {
            RealKey(WXK_INSERT);
        } else {
            CSelectable::DeselectAll();
            const wxPoint title = Pane()->ClientToScreen(Pane()->ClientPointOf(int(r.lesson), 0));
            sim.MouseMove(title);
            sim.MouseClick();
            ASSERT_TRUE(Within([&] { return Data().GetLessons().at(r.lesson)->AreAllStacksSelected(); }, 2000,
                               "the lesson selected"));
            WaitOutDoubleClick();
            sim.MouseClick();
        }
        CInPlaceEdit* edit = OpenField();
        ASSERT_NE(edit, nullptr);
        sim.Text(r.name);
        SentinelKey();
        ASSERT_EQ(edit->GetText(), r.name);
        const std::string name = r.name;
        const std::string tail = name.substr(name.size() - 3), head = name.substr(0, 2);

        // Ctrl+C copies the last three letters; Ctrl+V at the end pastes them.
        Keys({{WXK_LEFT, shift}, {WXK_LEFT, shift}, {WXK_LEFT, shift}, {'C', ctrl}});
        EXPECT_EQ(ClipboardText(), tail);
        EXPECT_FALSE(clipboard->HasEntryRecords());
        Keys({{WXK_END, 0}, {'V', ctrl}});
        EXPECT_EQ(edit->GetText(), name + tail);
        // Ctrl+X cuts them again.
        Keys({{WXK_LEFT, shift}, {WXK_LEFT, shift}, {WXK_LEFT, shift}, {'X', ctrl}});
        EXPECT_EQ(edit->GetText(), name);
        EXPECT_EQ(ClipboardText(), tail);
        // Ctrl+Insert copies the first two letters, Shift+Insert pastes them
        // at the end, Shift+Delete cuts them from there.
        Keys({{WXK_HOME, 0}, {WXK_RIGHT, shift}, {WXK_RIGHT, shift}, {WXK_INSERT, ctrl}});
        EXPECT_EQ(ClipboardText(), head);
        Keys({{WXK_END, 0}, {WXK_INSERT, shift}});
        EXPECT_EQ(edit->GetText(), name + head);
        Keys({{WXK_LEFT, shift}, {WXK_LEFT, shift}, {WXK_DELETE, shift}});
        EXPECT_EQ(edit->GetText(), name);
        EXPECT_EQ(ClipboardText(), head);
        // F5 is the field's too (its conversion), not the document's Match.
        RealKey(WXK_F5);
        EXPECT_EQ(ActiveTopLevel(), App().GetMainFrameWnd()) << Describe(ActiveTopLevel());
        ASSERT_TRUE(edit->IsEditing() && edit->HasFocus()) << "the keys ended the rename";

        RealKey(WXK_RETURN);
        ASSERT_TRUE(Within([&] { return Data().GetLessons().at(r.lesson)->GetName() == name && Pane()->HasFocus(); },
                           2000, "the name taken, the lesson view has the keys"));
        // No stack went anywhere.
        EXPECT_EQ(Data().GetEntryCount(), 3);
        EXPECT_EQ(Entries(0, 1), 2);
        EXPECT_EQ(Entries(1, 2), 1);
    }

    // The names saved (Ctrl+S on the lesson view) and read back.
    RealKey('S', ctrl);
    ASSERT_TRUE(Within([&] { return !Active()->IsModified(); }, 3000, "saved"));
    ASSERT_TRUE(gui::ReadDoc(path, [](CDocumentData& reread) {
        std::vector<std::string> names;
        reread.GetLessonNames(names);
        EXPECT_EQ(names, (std::vector<std::string>{"Verbs", "Nomen", "Adverbs"}));
        EXPECT_EQ(reread.GetEntryCount(), 3);
        EXPECT_EQ(reread.GetLessons().at(0)->GetStack(1)->GetEntryCount(), 2);
        EXPECT_EQ(reread.GetLessons().at(1)->GetStack(2)->GetEntryCount(), 1);
    }));

    // On the lesson view the keys copy and paste stacks.
    CSelectable::DeselectAll();
    gui::ClickStack(Pane(), 0, 2);
    gui::ClickStack(Pane(), 0, 1);
    ASSERT_TRUE(Within([&] { return CountSelectedButtons(selkind::Stack) == 1 && Pane()->HasFocus(); }, 2000,
                       "stack 1 of Verbs selected"));
    RealKey('C', ctrl);
    EXPECT_TRUE(clipboard->HasEntryRecords());
    gui::ClickStack(Pane(), 2, 4);
    ASSERT_TRUE(Within([&] { return CountSelectedButtons(selkind::Stack) == 1; }, 2000, "stack 4 of Adverbs selected"));
    RealKey('V', ctrl);
    EXPECT_TRUE(Within([&] { return Entries(2, 4) == 2; }, 2000, "the stack pasted"));
    EXPECT_EQ(Data().GetEntryCount(), 5);
}
