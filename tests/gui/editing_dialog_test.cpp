// The Edit entries dialog on real documents in the running shell: cell
// editing, insert, remove, sort, the target-stack question, the clipboard
// between two documents, the commit and Cancel.
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "commands/StackCommands.h"
#include "dict/FarEastLanguageTools.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/SelectStackDlg.h"
#include "widgets/InPlaceEdit.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "tests/gui/ShellFixture.h"

namespace {
// Attribute-1 texts of a stack of the document stored at path.
std::vector<std::string> StoredTexts(const std::string& path, size_t lesson, int level, int attr = 0) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    std::vector<std::string> out;
    if (OpenDocument(data, path, false))
        for (CEntry* e : data.GetLessons().at(lesson)->GetStack(level)->GetEntries()) out.push_back(e->GetAttr(attr));
    data.SetDocument(nullptr);
    std::sort(out.begin(), out.end());
    return out;
}

class EditDialogGui : public ShellTest {
protected:
    ScopedClipboard<> clipboard;

    void TearDown() override {
        CSelectable::DeselectAll();
        ShellTest::TearDown();
    }
    CDocumentData& Data(CMemoraDoc* d) { return *d->GetDocData(); }

    // Opens the cell editor on a cell, types the text and ends with Enter.
    static void EditCell(CEditEntriesDlg* d, int row, int col, const wxString& text) {
        d->GetGrid()->SetGridCursor(row, col);
        d->SyncFromGrid();
        d->BeginCellEdit();
        CInPlaceEdit* ed = d->GetCellEditor();
        ASSERT_NE(ed, nullptr);
        ed->SetValue(text);
        ed->Commit();
        Pump(10);
    }
    static void ClickHeader(CEditEntriesDlg* d, int col) {
        wxGridEvent e(d->GetGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, d->GetGrid(), -1, col);
        d->GetGrid()->ProcessWindowEvent(e);
    }
    static int RowOf(CEditEntriesDlg* d, const wxString& text) {
        for (int r = 0; r < d->GetGrid()->GetNumberRows(); ++r)
            if (d->GetGrid()->GetCellValue(r, 0) == text) return r;
        return -1;
    }
    static void SelectOnly(CEditEntriesDlg* d, int row) {
        d->GetGrid()->ClearSelection();
        d->GetGrid()->SetGridCursor(row, 0);
        d->GetGrid()->SelectRow(row);
    }
};
}  // namespace

TEST_F(EditDialogGui, EditSortInsertRemoveAndSaveReachTheFile) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y", "z"}}, {1, {"a"}}}}});
    ASSERT_TRUE(Start({path}));
    CDocumentData& data = Data(Active());
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    bool ran = false;
    WhenDialogShows("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        ran = true;
        wxGrid* g = d->GetGrid();
        EXPECT_EQ(g->GetColLabelValue(4), "Test state");
        EditCell(d, RowOf(d, "x"), 1, "ex");
        EXPECT_EQ(d->GetTitle(), "Edit: Verbs, Level 3 [3 entries] *");
        // Test state, lesson and level open no editor.
        for (int col : {4, 5, 6}) {
            g->SetGridCursor(0, col);
            d->RunCommand(CEditEntriesDlg::kEditCell);
            Pump(30);
            EXPECT_FALSE(d->IsEditingCell()) << col;
        }
        g->SetGridCursor(0, 2);
        d->RunCommand(CEditEntriesDlg::kEditCell);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        d->GetCellEditor()->Cancel();
        Pump(10);

        ClickHeader(d, 0);
        ClickHeader(d, 0);
        EXPECT_EQ(g->GetCellValue(0, 0), "z");
        EXPECT_EQ(d->SortMarkOf(0), 153);

        d->RunCommand(CEditEntriesDlg::kInsert);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        EXPECT_EQ(g->GetGridCursorRow(), 3);
        d->GetCellEditor()->SetValue("new");
        d->GetCellEditor()->Commit();
        Pump(10);
        EXPECT_EQ(d->GetTitle(), "Edit: Verbs, Level 3 [4 entries] *");

        SelectOnly(d, RowOf(d, "y"));
        EXPECT_TRUE(d->IsCommandEnabled(CEditEntriesDlg::kRemove));
        // The toolbar's Remove button.
        wxCommandEvent remove(wxEVT_TOOL, CEditEntriesDlg::WxIdOf(CEditEntriesDlg::kRemove));
        remove.SetEventObject(d->GetDialogToolBar());
        d->GetDialogToolBar()->ProcessWindowEvent(remove);
        EXPECT_EQ(RowOf(d, "y"), -1);
        EXPECT_EQ(stack->GetEntryCount(), 3) << "nothing reaches the document before the commit";

        d->RunCommand(CEditEntriesDlg::kSave);
        EXPECT_EQ(d->GetTitle(), "Edit: Verbs, Level 3 [3 entries]");
        Pump(100);
        d->AskAndClose();
    });
    stackcmd::Edit(*stack);
    ASSERT_TRUE(ran);
    Pump(100);
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(StoredTexts(path, 0, 3), (std::vector<std::string>{"new", "x", "z"}));
    EXPECT_EQ(StoredTexts(path, 0, 3, 1), (std::vector<std::string>{"", "", "ex"}));
}

TEST_F(EditDialogGui, CancelWithNoLeavesTheDocumentUnchanged) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y", "z"}}}}});
    ASSERT_TRUE(Start({path}));
    CDocumentData& data = Data(Active());
    ASSERT_TRUE(SaveDocument(data, dir.File("before.mrm")));
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    ui->answers = {ui::IdNo};
    WhenDialogShows("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        EditCell(d, 0, 0, "changed");
        SelectOnly(d, 1);
        d->RunCommand(CEditEntriesDlg::kRemove);
        SelectOnly(d, 0);
        d->RunCommand(CEditEntriesDlg::kResetCounters);
        d->AskAndClose();
    });
    stackcmd::Edit(*stack);
    Pump(50);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Do you want to keep your modifications?");
    EXPECT_EQ(ui->boxes[0].caption, "Modified entries!");
    EXPECT_FALSE(Active()->IsModified());
    ASSERT_TRUE(SaveDocument(data, dir.File("after.mrm")));
    EXPECT_EQ(ReadFileBytes(dir.File("before.mrm")), ReadFileBytes(dir.File("after.mrm")));
}

TEST_F(EditDialogGui, RowsTravelBetweenDocumentsThroughTheTargetStackDialog) {
    const std::string from = dir.File("from.mrm"), to = dir.File("to.mrm");
    WriteDocument(from, {{"Verbs", {{3, {"x", "y", "z"}}}}});
    WriteDocument(to, {{"Other", {{2, {"n"}}}}, {"Nouns", {{1, {"m"}}}}});
    ASSERT_TRUE(Start({from, to}));
    ASSERT_EQ(Documents().size(), 2u);
    CMemoraDoc* source = Documents()[0];
    CMemoraDoc* target = Documents()[1];
    WhenDialogShows("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        d->GetGrid()->ClearSelection();
        d->GetGrid()->SelectRow(RowOf(d, "x"));
        d->GetGrid()->SelectRow(RowOf(d, "z"), true);
        d->RunCommand(CEditEntriesDlg::kCopy);
        d->AskAndClose();
    });
    stackcmd::Edit(*Data(source).GetLessons().at(0)->GetStack(3));
    ASSERT_TRUE(clipboard->HasEntryRecords());

    // Several stacks of the other document: every new row asks for its stack
    // until "default stack" is ticked.
    CDocumentData& dest = Data(target);
    CStack temp(true);
    temp.SetLesson(dest.GetLessons().at(0));
    for (CLesson* l : dest.GetLessons())
        for (int level = 1; level <= 2; ++level)
            temp.GetEntries().insert(temp.GetEntries().end(), l->GetStack(level)->GetEntries().begin(),
                                     l->GetStack(level)->GetEntries().end());
    int asked = 0;
    ui->answers = {ui::IdYes};
    CEditEntriesDlg dlg(nullptr, dest);
    dlg.SetName("Edit selected stacks");
    dlg.SetStack(&temp);
    dlg.Open();
    WhenDialogShows("Edit: Edit selected stacks [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        WhenDialogShows("Select target stack", [&](wxDialog* t) {
            ++asked;
            auto* s = dynamic_cast<CSelectStackDlg*>(t);
            EXPECT_FALSE(s->FindWindow(wxID_OK)->IsEnabled()) << "no lesson chosen yet";
            s->LessonList()->SetSelection(1);
            wxCommandEvent pick(wxEVT_LISTBOX, CSelectStackDlg::kLessonList);
            s->LessonList()->ProcessWindowEvent(pick);
            s->GradeList()->SetSelection(3);
            wxCommandEvent grade(wxEVT_LISTBOX, CSelectStackDlg::kGradeList);
            s->GradeList()->ProcessWindowEvent(grade);
            ASSERT_TRUE(s->FindWindow(wxID_OK)->IsEnabled());
            static_cast<wxCheckBox*>(s->FindWindow(CSelectStackDlg::kDefaultStack))->SetValue(true);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            s->ProcessWindowEvent(ok);
        });
        d->RunCommand(CEditEntriesDlg::kPaste);
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 4);
        d->AskAndClose();
    });
    dlg.ShowModal();
    temp.GetEntries().clear();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(SaveDocument(dest, to));
    EXPECT_EQ(StoredTexts(to, 1, 4), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(StoredTexts(to, 1, 4, 2), (std::vector<std::string>{"to x", "to z"}));
    EXPECT_EQ(StoredTexts(to, 0, 2), std::vector<std::string>{"n"});
}

TEST_F(EditDialogGui, ContextMenuFollowsTheRowsAndTheLanguage) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    WhenDialogShows("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        d->GetGrid()->ClearSelection();
        // A Japanese general font brings the dictionary items, a Western one
        // (a language without dictionary tools) leaves them out.
        // A change of the general font, as the Options menu makes it: the
        // new font is written and the Japanese level installed again.
        auto setGeneral = [](const FontSpec& f) {
            GetLanguageTools()->SetGeneralFont(f);
            CreateJapaneseLanguageTools();
        };
        const FontSpec general = GetLanguageTools()->GetGeneralFont();
        FontSpec font = general;
        font.charset = 128;
        setGeneral(font);
        std::unique_ptr<wxMenu> menu = d->BuildContextMenu();
        EXPECT_NE(menu->FindItem("Search in Dictionary"), wxNOT_FOUND);
        EXPECT_NE(menu->FindItem("Insert from Dictionary"), wxNOT_FOUND);
        font.charset = 0;
        setGeneral(font);
        menu = d->BuildContextMenu();
        EXPECT_EQ(menu->FindItem("Search in Dictionary"), wxNOT_FOUND);
        EXPECT_EQ(menu->FindItem("Insert from Dictionary"), wxNOT_FOUND);
        setGeneral(general);
        auto enabled = [&](wxMenu& m, int command) { return m.IsEnabled(CEditEntriesDlg::WxIdOf(command)); };
        EXPECT_TRUE(enabled(*menu, CEditEntriesDlg::kInsert));
        EXPECT_FALSE(enabled(*menu, CEditEntriesDlg::kRemove));
        EXPECT_FALSE(enabled(*menu, CEditEntriesDlg::kPaste));
        SelectOnly(d, 1);
        menu = d->BuildContextMenu();
        EXPECT_TRUE(enabled(*menu, CEditEntriesDlg::kRemove));
        EXPECT_TRUE(enabled(*menu, CEditEntriesDlg::kCopy));
        EXPECT_TRUE(enabled(*menu, CEditEntriesDlg::kTodaysDate));
        EXPECT_NE(menu->FindItem("Reset test counters"), wxNOT_FOUND);
        d->AskAndClose();
    });
    stackcmd::Edit(*stack);
}
