// A paste the field refuses (the clipboard of another program holds text its
// code page cannot hold) keeps the field's edit going: in the lesson-name
// field and in the Edit dialog's cell editor, after Enter on the "Paste" box
// the next typed letter goes on the text, and Escape leaves the name or the
// cell as it was, the document and the dialog unmodified.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "model/Stack.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/DialogRuns.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/LessonViewShell.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/XTestClient.h"

namespace {

class RefusedPaste : public LessonViewShellTest {
protected:
    ScopedClipboard<WxClipboard> clipboard;
    std::unique_ptr<SilentClipboardOwner> owner;
    std::unique_ptr<ScopedUi<WxUi>> realBoxes;

    void TearDown() override {
        if (owner) owner->Refuse();
        owner.reset();
        realBoxes.reset();
        LessonViewShellTest::TearDown();
    }
    // The shell on a document of one lesson with these words in level 1,
    // its stack selected in the lesson view; boxes are real boxes.
    void StartOnLevel1(const std::vector<std::string>& words) {
        const std::string path = dir.File("words.mrm");
        WriteDocument(path, {{"Verbs", {{1, words}}}});
        ASSERT_TRUE(Start({path}));
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        realBoxes = std::make_unique<ScopedUi<WxUi>>();
        Data().GetLessons().at(0)->GetStack(1)->GetButton().SelectByClick();
        gui::ExpectLessonViewHasTheKeys("the lesson view", -1);
    }
    // Another program puts 日本 on the clipboard; the program knows of it.
    void NihonFromAnotherProgram() {
        if (owner) owner->Refuse();
        owner = std::make_unique<SilentClipboardOwner>(SilentClipboardOwner::Answer::Late, "日本", 0);
        ASSERT_TRUE(owner->Owns());
        ASSERT_TRUE(Within([] { return GetLanguageTools()->IsClipboardTextAvailable(); }, 3000,
                           "the other program's text known"));
    }
    // In the field that has the keys: End, x, Ctrl+V, Enter on the "Paste"
    // box that refuses the text, then y; every key handled.
    static void TypeAroundARefusedPaste() {
        RealKey(WXK_END);
        RealKey('X');
        gui::BoxSeen seen;
        gui::ModalSteps box({gui::AnswerBox("Paste", WXK_RETURN, seen)}, 10000);
        wxUIActionSimulator().Char('v', wxMOD_CONTROL);
        EXPECT_TRUE(box.AllDone(10000)) << box.Stuck();
        EXPECT_TRUE(seen.shown) << "no refusal box";
        RealKey('Y');
    }
    // A cell edit refused on a click into another cell: 食 typed into a cell of
    // the English column, a click on a cell of another row, Escape on the "Edit"
    // box that refuses it: the editor stays open on its cell with its text, and
    // the focus cell and the selected row stay with it. A right-click shows no
    // menu. Twice, from two rows.
    void RefusedCellEditKeepsTheFocusCell(wxMouseButton button) {
        ASSERT_NO_FATAL_FAILURE(StartOnLevel1({"gehen", "sehen", "laufen"}));
        EXPECT_TRUE(gui::InEditDialogGrid(
            [&](CEditEntriesDlg* d, wxGrid* g) {
                const struct {
                    int row, clicked;
                } rounds[] = {{0, 2}, {2, 1}};
                for (const auto& r : rounds) {
                    SCOPED_TRACE(r.row);
                    g->ClearSelection();
                    g->SelectRow(r.row);
                    g->SetGridCursor(r.row, 0);
                    RealKey(WXK_F2);
                    ASSERT_TRUE(Within([&] { return d->IsEditingCell() && d->GetCellEditor()->HasFocus(); }, 3000,
                                       "the cell editor has the keys"));
                    CInPlaceEdit* edit = d->GetCellEditor();
                    RealKey(WXK_END);
                    ASSERT_TRUE(TypeCharacter("食"));
                    ASSERT_TRUE(Within([&] { return edit->GetShownTextUtf8().find("食") != std::string::npos; },
                                       2000, "食 typed"));
                    const std::string typed = edit->GetText();

                    gui::BoxSeen seen;
                    gui::ModalSteps box({gui::AnswerBox("Edit", WXK_ESCAPE, seen)}, 10000);
                    MenuEscaper menu;
                    const wxRect cell = g->CellToRect(r.clicked, 0);
                    wxUIActionSimulator sim;
                    sim.MouseMove(g->GetGridWindow()->ClientToScreen(
                        g->CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(cell.width / 2, cell.height / 2)));
                    sim.MouseClick(button);
                    EXPECT_TRUE(box.AllDone(10000)) << box.Stuck();
                    EXPECT_TRUE(seen.shown) << "no refusal box";
                    EXPECT_NE(SentinelKey(), nullptr);
                    EXPECT_FALSE(menu.opened) << "a menu showed";

                    EXPECT_EQ(d->GetCellEditor(), edit) << "the editor closed";
                    if (d->GetCellEditor() == edit) {
                        EXPECT_EQ(edit->GetText(), typed) << "the edit lost its text";
                    }
                    EXPECT_EQ(g->GetGridCursorRow(), r.row) << "the focus cell left the edited cell";
                    EXPECT_EQ(g->GetGridCursorCol(), 0);
                    EXPECT_TRUE(g->IsInSelection(r.row, 0));
                    EXPECT_FALSE(g->IsInSelection(r.clicked, 0)) << "the clicked row selected";
                    if (d->GetCellEditor()) d->GetCellEditor()->Cancel();
                    ASSERT_TRUE(Within([&] { return !d->IsEditingCell() && g->GetGridWindow()->HasFocus(); }, 3000,
                                       "the grid has the keys again"));
                }
            },
            60000));
        EXPECT_FALSE(Active()->IsModified());
    }
};

}  // namespace

// Twice, on two lessons: a click on the selected lesson's title opens its
// name field; x, a refused paste, y: the field is still open with "...xy";
// Escape leaves the lesson's name as it was and the document unmodified.
TEST_F(RefusedPaste, TheLessonNameFieldStaysOpenAfterARefusedPaste) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{1, {"gehen"}}}}, {"Nouns", {{2, {"Haus"}}}}});
    ASSERT_TRUE(Start({path}));
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    realBoxes = std::make_unique<ScopedUi<WxUi>>();  // the "Paste" box is a real box
    for (size_t lesson : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(lesson);
        const std::string name = Data().GetLessons().at(lesson)->GetName();
        ASSERT_NO_FATAL_FAILURE(NihonFromAnotherProgram());
        CInPlaceEdit* edit = OpenNameFieldByClicks(lesson);
        ASSERT_NE(edit, nullptr);

        TypeAroundARefusedPaste();
        EXPECT_EQ(Pane()->GetRenameEdit(), edit);
        ASSERT_TRUE(edit->IsEditing()) << "the field closed";
        EXPECT_EQ(edit->GetText(), name + "xy");
        EXPECT_EQ(Data().GetLessons().at(lesson)->GetName(), name);
        EXPECT_FALSE(Active()->IsModified());

        RealKey(WXK_ESCAPE);
        EXPECT_FALSE(edit->IsEditing());
        EXPECT_EQ(Data().GetLessons().at(lesson)->GetName(), name);
        EXPECT_FALSE(Active()->IsModified());
    }
}

// Twice, on two cells of the English column: F2 on the cell opens its
// editor; x, a refused paste, y: the editor is still open with "...xy";
// Escape leaves the cell as it was and the dialog unmodified.
TEST_F(RefusedPaste, TheCellEditorStaysOpenAfterARefusedPaste) {
    ASSERT_NO_FATAL_FAILURE(StartOnLevel1({"gehen", "sehen"}));
    EXPECT_TRUE(gui::InEditDialogGrid(
        [&](CEditEntriesDlg* d, wxGrid* g) {
            for (int row : {0, 1}) {
                SCOPED_TRACE(row);
                const std::string cell = Utf8(g->GetCellValue(row, 0));
                ASSERT_NO_FATAL_FAILURE(NihonFromAnotherProgram());
                g->SetGridCursor(row, 0);
                RealKey(WXK_F2);
                ASSERT_TRUE(Within([&] { return d->IsEditingCell() && d->GetCellEditor()->HasFocus(); }, 3000,
                                   "the cell editor has the keys"));
                CInPlaceEdit* edit = d->GetCellEditor();

                TypeAroundARefusedPaste();
                EXPECT_EQ(d->GetCellEditor(), edit);
                ASSERT_TRUE(d->IsEditingCell()) << "the editor closed";
                EXPECT_EQ(edit->GetText(), cell + "xy");
                EXPECT_EQ(Utf8(g->GetCellValue(row, 0)), cell);
                EXPECT_FALSE(d->Session().IsModified());

                RealKey(WXK_ESCAPE);
                EXPECT_FALSE(d->IsEditingCell());
                EXPECT_EQ(Utf8(g->GetCellValue(row, 0)), cell);
                EXPECT_FALSE(d->Session().IsModified());
            }
        },
        60000));
    EXPECT_FALSE(Active()->IsModified());
}

TEST_F(RefusedPaste, ARefusedCellEditKeepsTheFocusCellOnTheEditedCell) {
    RefusedCellEditKeepsTheFocusCell(wxMOUSE_BTN_LEFT);
}

TEST_F(RefusedPaste, ARightClickDuringARefusedCellEditKeepsTheEditAndShowsNoMenu) {
    RefusedCellEditKeepsTheFocusCell(wxMOUSE_BTN_RIGHT);
}
