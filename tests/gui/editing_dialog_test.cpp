// The Edit entries dialog on real documents in the running shell: cell
// editing, insert, remove, sort, the target-stack question, the clipboard
// between two documents, the commit and Cancel.
#include <algorithm>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <cstdlib>
#include <map>
#include <set>

#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "lessonview/LessonView.h"
#include "commands/SelectionCommands.h"
#include "commands/StackCommands.h"
#include "dict/FarEastLanguageTools.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/SelectStackDlg.h"
#include "input/KanaConverter.h"
#include "input/TextInput.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/ImportExportFilter.h"
#include "platform/Clipboard.h"
#include "platform/gui/WxPlatform.h"
#include "lang/ToolWindowManager.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/XTestClient.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/SmallControls.h"

namespace {
// Attribute-1 texts of a stack of the document stored at path.
std::vector<std::string> StoredTexts(const std::string& path, size_t lesson, int level, int attr = 0) {
    std::vector<std::string> out;
    gui::ReadDoc(path, [&](CDocumentData& data) {
        for (CEntry* e : data.GetLessons().at(lesson)->GetStack(level)->GetEntries()) out.push_back(e->GetAttr(attr));
    });
    std::sort(out.begin(), out.end());
    return out;
}

// The cell editor's text as the grid shows it, and text typed into it.
wxString EditorText(CInPlaceEdit* ed) { return AttributeTextToWx(ed->GetText(), ed->GetCodePage()); }
void SetEditorText(CInPlaceEdit* ed, const wxString& text) {
    ed->SetText(AttributeTextFromWx(text, ed->GetCodePage()));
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
        SetEditorText(ed, text);
        ed->Commit();
        Pump(10);
    }
    static void ClickHeader(CEditEntriesDlg* d, int col) {
        wxGridEvent e(d->GetGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, d->GetGrid(), -1, col);
        d->GetGrid()->ProcessWindowEvent(e);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(d->GetGrid()->GetGridColLabelWindow());
        d->GetGrid()->GetGridColLabelWindow()->ProcessWindowEvent(up);
        Pump(20);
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
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        ran = true;
        // The voice recorder knows the document's sound folder.
        EXPECT_EQ(d->GetRecorder().GetSoundFolder(), dir.File("mra wav - words"));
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
        SetEditorText(d->GetCellEditor(), "new");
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
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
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
    ASSERT_TRUE(SaveDocument(data, dir.File("words.before.mrm")));
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    ui->answers = {ui::IdNo};
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        EditCell(d, 0, 0, "changed");
        SelectOnly(d, 1);
        d->RunCommand(CEditEntriesDlg::kRemove);
        SelectOnly(d, 0);
        d->RunCommand(CEditEntriesDlg::kResetCounters);
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    Pump(50);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Do you want to keep your modifications?");
    EXPECT_EQ(ui->boxes[0].caption, "Modified entries!");
    EXPECT_FALSE(Active()->IsModified());
    ASSERT_TRUE(SaveDocument(data, dir.File("words.after.mrm")));
    EXPECT_EQ(ReadFileBytes(dir.File("words.before.mrm")), ReadFileBytes(dir.File("words.after.mrm")));
}

TEST_F(EditDialogGui, RowsTravelBetweenDocumentsThroughTheTargetStackDialog) {
    const std::string from = dir.File("from.mrm"), to = dir.File("to.mrm");
    WriteDocument(from, {{"Verbs", {{3, {"x", "y", "z"}}}}});
    WriteDocument(to, {{"Other", {{2, {"n"}}}}, {"Nouns", {{1, {"m"}}}}});
    ASSERT_TRUE(Start({from, to}));
    ASSERT_EQ(Documents().size(), 2u);
    CMemoraDoc* source = Documents()[0];
    CMemoraDoc* target = Documents()[1];
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        d->GetGrid()->ClearSelection();
        d->GetGrid()->SelectRow(RowOf(d, "x"));
        d->GetGrid()->SelectRow(RowOf(d, "z"), true);
        d->RunCommand(CEditEntriesDlg::kCopy);
        d->AskAndClose();
    })});
    stackcmd::Edit(*Data(source).GetLessons().at(0)->GetStack(3));
    EXPECT_TRUE(modal.AllDone(0));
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
    auto paste = gui::OnTitled("Edit: Edit selected stacks [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        d->RunCommand(CEditEntriesDlg::kPaste);
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 4);
        d->AskAndClose();
    });
    // Paste asks for the target stack from inside the Edit dialog's step.
    auto chooseTarget = gui::OnTitled("Select target stack", [&](wxDialog* t) {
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
    gui::ModalSteps pasting({paste, chooseTarget});
    dlg.ShowModal();
    EXPECT_TRUE(pasting.AllDone(0));
    temp.GetEntries().clear();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(SaveDocument(dest, to));
    EXPECT_EQ(StoredTexts(to, 1, 4), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(StoredTexts(to, 1, 4, 2), (std::vector<std::string>{"to x", "to z"}));
    EXPECT_EQ(StoredTexts(to, 0, 2), std::vector<std::string>{"n"});
}

// Select target stack shows the grade list's five rows ("1 unknown" to
// "5 known") without scrolling, each showing: the screen shows five lines of
// text in the list, the last one whole above its bottom edge (twice).
TEST_F(EditDialogGui, TheTargetStacksGradeListShowsItsFiveRows) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x"}}}}});
    ASSERT_TRUE(Start({path}));
    // The lines of text the screen shows in the list: runs of pixel rows in
    // which some pixels stand out from the row's ground (its most common
    // colour; a selected row's too). The frame's sides are left out, and a
    // frame's line across the list is all one colour.
    struct Line {
        int top, bottom;
    };
    auto textLines = [](const wxImage& image) {
        std::vector<Line> lines;
        if (!image.IsOk()) return lines;
        const int from = 4, to = image.GetWidth() * 3 / 4;
        bool inLine = false;
        for (int y = 0; y < image.GetHeight(); ++y) {
            std::map<unsigned long, int> colours;
            auto rgb = [&](int x) {
                return (unsigned long)image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y);
            };
            for (int x = from; x < to; ++x) ++colours[rgb(x)];
            const unsigned long ground =
                std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })
                    ->first;
            int standing = 0;
            for (int x = from; x < to; ++x) {
                const unsigned long c = rgb(x);
                const int diff = std::abs(int(c >> 16) - int(ground >> 16)) +
                                 std::abs(int((c >> 8) & 0xFF) - int((ground >> 8) & 0xFF)) +
                                 std::abs(int(c & 0xFF) - int(ground & 0xFF));
                standing += diff > 150;
            }
            const bool text = standing > 0;
            if (text && !inLine) lines.push_back({y, y});
            if (text) lines.back().bottom = y;
            inLine = text;
        }
        return lines;
    };
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        CSelectStackDlg dlg(App().GetMainFrameWnd(), Data(Active()), nullptr);
        wxListBox* grades = dlg.GradeList();
        int perPage = -1, top = -1;
        std::vector<Line> lines;
        wxSize client;
        std::string shot;
        EXPECT_TRUE(gui::RunModalSteps(dlg, {[&] {
            if (!dlg.IsActive() || !gui::WaitUntilPlaced(&dlg)) return false;
            perPage = grades->GetCountPerPage();
            top = grades->GetTopItem();
            client = grades->GetClientSize();
            lines = textLines(ScreenPixels(grades));
            if (perPage <= 0 || lines.size() < 5) return false;
            shot = SaveScreenshot("the grade list");
            return true;
        }}));
        EXPECT_EQ(grades->GetCount(), 5u);
        EXPECT_EQ(top, 0);
        EXPECT_GE(perPage, 5) << "rows seen at once";
        ASSERT_EQ(lines.size(), 5u) << "lines of text on the screen in a list of " << client.x << "x" << client.y
                                    << " (screenshot: " << shot << ")";
        EXPECT_LT(lines.back().bottom, client.y - 2) << "the last row whole above the list's bottom edge";
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_GT(lines[i].top, lines[i - 1].bottom) << "row " << i + 1 << " below row " << i;
    }
}

// With a Japanese general font the toolbar has the dictionary tools, each
// with a picture (they showed as black squares).
TEST_F(EditDialogGui, DictionaryToolsHavePictures) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    const FontSpec general = GetLanguageTools()->GetGeneralFont();
    FontSpec font = general;
    font.charset = 128;
    GetLanguageTools()->SetGeneralFont(font);
    CreateJapaneseLanguageTools();
    size_t checked = 0;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        using D = CEditEntriesDlg;
        for (int c : {D::kDictionary, D::kAnalyze, D::kKanjiInfo, D::kSelectKanjiCmd, D::kTextpad, D::kKanaMode,
                      D::kRomajiMode}) {
            const wxToolBarToolBase* tool = d->GetDialogToolBar()->FindById(D::WxIdOf(c));
            ASSERT_NE(tool, nullptr) << c;
            // A picture has more than one colour; the stand-in for a missing
            // one is a plain square.
            const wxImage image = tool->GetNormalBitmap().ConvertToImage();
            ASSERT_TRUE(image.IsOk()) << c;
            std::set<unsigned> colours;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x)
                    colours.insert(unsigned(image.GetRed(x, y)) << 16 | unsigned(image.GetGreen(x, y)) << 8 |
                                   image.GetBlue(x, y));
            EXPECT_GT(colours.size(), 1u) << c;
            ++checked;
        }
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    GetLanguageTools()->SetGeneralFont(general);
    CreateJapaneseLanguageTools();
    EXPECT_EQ(checked, 7u);
}

TEST_F(EditDialogGui, ContextMenuFollowsTheRowsAndTheLanguage) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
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
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// "Add to Textpad" in the context menu adds the selected rows whatever the
// focus cell holds; the toolbar button (and F9's enabled state) wants a text
// in the focus cell.
TEST_F(EditDialogGui, TheTextpadMenuItemNeedsASelectedRowNotAFocusCellText) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    const FontSpec general = GetLanguageTools()->GetGeneralFont();
    FontSpec japanese = general;
    japanese.charset = 128;
    GetLanguageTools()->SetGeneralFont(japanese);
    CreateJapaneseLanguageTools();
    ASSERT_TRUE(GetLanguageTools()->GetLanguageStrategy()->CanAddToTextpad());
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        const int item = CEditEntriesDlg::WxIdOf(CEditEntriesDlg::kTextpad);
        struct Case {
            int row, col;  // the focus cell; row -1: nothing selected
            bool menu, toolbar;
        };
        const Case cases[] = {
            {1, 3, true, false},  // the empty "Comment" cell
            {1, 0, true, true},   // "y"
            {-1, 0, false, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
            if (c.row >= 0) {
                SelectOnly(d, c.row);
                d->GetGrid()->SetGridCursor(c.row, c.col);
            } else {
                d->GetGrid()->ClearSelection();
            }
            std::unique_ptr<wxMenu> menu = d->BuildContextMenu();
            ASSERT_NE(menu->FindItem(item), nullptr);
            EXPECT_EQ(menu->IsEnabled(item), c.menu);
            EXPECT_EQ(d->IsCommandEnabled(CEditEntriesDlg::kTextpad), c.toolbar);
        }
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    GetLanguageTools()->SetGeneralFont(general);
    CreateJapaneseLanguageTools();
}

namespace {

// A click on a cell as the grid reports it (the grid moves its cursor there
// after the handlers).
void ClickCell(CEditEntriesDlg* d, int row, int col) {
    wxGridEvent e(d->GetGrid()->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d->GetGrid(), row, col);
    d->GetGrid()->ProcessWindowEvent(e);
    d->GetGrid()->SetGridCursor(row, col);
    Pump(20);
}
void Key(wxWindow* w, int key, int modifiers = 0) {
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = key;
    e.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    e.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
    Pump(20);
}
}  // namespace

TEST_F(EditDialogGui, CellsAreEditedInPlaceWithTheKeysOfTheEditor) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"a", "b"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        wxGrid* g = d->GetGrid();
        SelectOnly(d, 0);
        // A first click on another cell only focuses it; a second one edits.
        ClickCell(d, 0, 1);
        EXPECT_FALSE(d->IsEditingCell());
        ClickCell(d, 0, 1);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        CInPlaceEdit* ed = d->GetCellEditor();
        EXPECT_EQ(ed->GetId(), CEditEntriesDlg::kCellEditorId);
        EXPECT_EQ(ed->GetParent(), g->GetGridWindow());
        // Ctrl+Enter gives a line break and a taller editor; Enter ends.
        SetEditorText(ed, "one");
        ed->SetSelection(3, 3);
        const int height = ed->GetSize().y;
        Key(ed, WXK_RETURN, wxMOD_CONTROL);
        ed->ReplaceSel("two");
        EXPECT_GT(ed->GetSize().y, height);
        EXPECT_TRUE(d->IsEditingCell());
        Key(ed, WXK_RETURN);
        EXPECT_FALSE(d->IsEditingCell());
        EXPECT_EQ(d->Session().Grid().GetText(0, 1), "one\r\ntwo");

        // Escape leaves the cell as it was; the unchanged text of a confirmed
        // edit does not mark the dialog modified.
        d->Session().Commit(true);
        d->SyncToGrid();
        d->BeginCellEdit();
        ASSERT_TRUE(d->IsEditingCell());
        SetEditorText(d->GetCellEditor(), "nothing");
        Key(d->GetCellEditor(), WXK_ESCAPE);
        EXPECT_FALSE(d->IsEditingCell());
        EXPECT_EQ(d->Session().Grid().GetText(0, 1), "one\r\ntwo");
        d->BeginCellEdit();
        Key(d->GetCellEditor(), WXK_RETURN);
        EXPECT_FALSE(d->Session().IsModified());

        // Tab moves the editor to the next attribute, past the last one into
        // the next row, and past the last row to a new entry.
        g->SetGridCursor(1, 2);
        d->SyncFromGrid();
        d->BeginCellEdit();
        Key(d->GetCellEditor(), WXK_TAB);
        ASSERT_TRUE(d->IsEditingCell());
        EXPECT_EQ(g->GetGridCursorRow(), 1);
        EXPECT_EQ(g->GetGridCursorCol(), 3);
        Key(d->GetCellEditor(), WXK_TAB);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell() && g->GetNumberRows() == 3; }, 2000));
        EXPECT_EQ(g->GetGridCursorRow(), 2);
        EXPECT_EQ(g->GetGridCursorCol(), 0);
        SetEditorText(d->GetCellEditor(), "c");
        Key(d->GetCellEditor(), WXK_RETURN);
        EXPECT_EQ(d->GetTitle(), "Edit: Verbs, Level 3 [3 entries] *");
        ui->answers = {ui::IdYes};
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    ASSERT_TRUE(Active()->Save());
    EXPECT_EQ(StoredTexts(path, 0, 3), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(StoredTexts(path, 0, 3, 1), (std::vector<std::string>{"", "", "one\r\ntwo"}));
}

// With real clicks and keys: the first click on the cell the grid starts on
// only focuses it, a second one edits it; Enter in the grid does nothing
// (the focus cell stays, no search runs), Enter in the search field
// searches.
TEST_F(EditDialogGui, AFirstClickFocusesTheCellAndEnterInTheGridDoesNothing) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"apple", "pear"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        g->GetGridWindow()->SetFocus();
        WaitFor([&] { return wxWindow::FindFocus() == g->GetGridWindow(); }, 2000);
        ASSERT_EQ(g->GetGridCursorRow(), 0);
        ASSERT_EQ(g->GetGridCursorCol(), 0);
        // The middle of the text of cell (0, 0), right of the row's image.
        const wxRect cell = g->CellToRect(0, 0);
        const wxPoint at = g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(cell.x + cell.width * 2 / 3, cell.y + cell.height / 2)));
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        Pump(30);
        sim.MouseClick();
        Pump(400);
        EXPECT_FALSE(d->IsEditingCell()) << "the first click only focuses";
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000)) << "the second click edits";
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !d->IsEditingCell(); }, 2000));
        WaitFor([&] { return wxWindow::FindFocus() == g->GetGridWindow(); }, 2000);

        sim.Char(WXK_RETURN);
        Pump(200);
        EXPECT_TRUE(d->IsModal());
        EXPECT_FALSE(d->IsEditingCell());
        EXPECT_EQ(g->GetGridCursorRow(), 0);
        EXPECT_EQ(g->GetGridCursorCol(), 0) << "Enter in the grid runs no search";

        d->RunCommand(CEditEntriesDlg::kSearchBar);
        WaitFor([&] { return d->GetSearchEdit()->HasFocus(); }, 2000);
        sim.Text("pear");
        Pump(50);
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == 1; }, 2000)) << "Enter in the field searches";
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// Shift with the arrows, Home and End, or Shift+click, moves the focus row
// and selects from the anchor, the row clicked (or reached without Shift)
// last, as in a list.
TEST_F(EditDialogGui, ShiftWithTheArrowsSelectsFromTheAnchorRow) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"a", "b", "c", "d", "e"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [5 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        d->Raise();
        // The dialog settles in its place first (it is centred again once its
        // size is final).
        ASSERT_TRUE(gui::WaitUntilPlaced(d, {11, true, {}, 5000}));
        const wxRect cell = g->CellToRect(1, 0);
        wxUIActionSimulator sim;
        sim.MouseMove(g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(cell.x + cell.width * 2 / 3, cell.y + cell.height / 2))));
        Pump(30);
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == 1 && g->GetGridWindow()->HasFocus(); }, 3000));
        auto selected = [g] {
            wxArrayInt rows = g->GetSelectedRows();
            std::vector<int> v(rows.begin(), rows.end());
            std::sort(v.begin(), v.end());
            return v;
        };
        const struct {
            int key, modifiers, cursor;
            std::vector<int> rows;  // selected afterwards (empty: not checked)
        } steps[] = {
            {WXK_DOWN, wxMOD_SHIFT, 2, {1, 2}},
            {WXK_DOWN, wxMOD_SHIFT, 3, {1, 2, 3}},
            {WXK_UP, wxMOD_SHIFT, 2, {1, 2}},
            {WXK_HOME, wxMOD_SHIFT, 0, {0, 1}},
            {WXK_END, wxMOD_SHIFT, 4, {1, 2, 3, 4}},
            {WXK_UP, 0, 3, {}},
            {WXK_UP, wxMOD_SHIFT, 2, {2, 3}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(::testing::Message() << "key " << step.key << " to row " << step.cursor);
            sim.Char(step.key, step.modifiers);
            EXPECT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == step.cursor; }, 2000))
                << "focus row " << g->GetGridCursorRow();
            if (!step.rows.empty()) {
                EXPECT_TRUE(WaitFor([&] { return selected() == step.rows; }, 2000))
                    << ::testing::PrintToString(selected());
            }
        }
        // Shift+click: from the same anchor (row 3) to the clicked row.
        const wxRect fifth = g->CellToRect(4, 0);
        sim.MouseMove(g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(fifth.x + fifth.width * 2 / 3, fifth.y + fifth.height / 2))));
        Pump(30);
        sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        sim.KeyUp(WXK_SHIFT);
        EXPECT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == 4; }, 2000)) << "focus row " << g->GetGridCursorRow();
        EXPECT_TRUE(WaitFor([&] { return selected() == std::vector<int>{3, 4}; }, 2000))
            << ::testing::PrintToString(selected());
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// The grid's keys, as the dialog's key table binds them: Ctrl+Insert copies
// the selected rows, Delete removes them (with Ctrl held too), Shift+Insert
// pastes them back, a letter without Ctrl does nothing, F2 edits the focus
// cell and Escape closes.
TEST_F(EditDialogGui, KeysOfTheGridRunTheirCommands) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y", "z"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    ui->answers = {ui::IdNo};
    bool closed = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        SelectOnly(d, RowOf(d, "y"));
        Key(d, WXK_INSERT, wxMOD_CONTROL);
        EXPECT_TRUE(GetClipboard().KnownFormats().entryRecords);
        Key(d, WXK_DELETE, wxMOD_CONTROL);
        EXPECT_EQ(RowOf(d, "y"), -1);
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 2);
        Key(d, WXK_INSERT, wxMOD_SHIFT);
        EXPECT_NE(RowOf(d, "y"), -1);
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 3);
        Key(d, 'X');
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 3);
        d->GetGrid()->SetGridCursor(0, 1);
        Key(d, WXK_F2);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        d->GetCellEditor()->Cancel();
        Pump(10);
        Key(d, WXK_ESCAPE);
        closed = !d->IsModal();
        if (!closed) d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(closed);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Do you want to keep your modifications?");
}

TEST_F(EditDialogGui, ColumnsDragIntoAnotherOrderAndTheHeaderShowsTheSortIcon) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"bb", "a", "ccc"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        EXPECT_TRUE(g->CanDragColMove());
        // The translation column dragged to the front by its header: the
        // press that dragged it does not sort.
        wxGridEvent press(g->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, g, -1, 2);
        g->ProcessWindowEvent(press);
        g->SetColPos(2, 0);
        wxGridEvent moved(g->GetId(), wxEVT_GRID_COL_MOVE, g, -1, 2);
        g->ProcessWindowEvent(moved);
        wxMouseEvent up(wxEVT_LEFT_UP);
        g->GetGridColLabelWindow()->ProcessWindowEvent(up);
        Pump(30);
        EXPECT_EQ(d->SortMarkOf(2), 0);
        EXPECT_EQ(d->Session().Grid().ColumnAtPosition(0), 2);
        EXPECT_EQ(d->Session().Grid().ColumnAtPosition(1), 0);
        // The focus cell is the shown column: F2 there edits the translation.
        SelectOnly(d, 0);
        g->SetGridCursor(0, 2);
        d->SyncFromGrid();
        EXPECT_EQ(d->Session().Grid().GetFocusColumn(), 0);
        EXPECT_EQ(d->Session().FocusCellText(), g->GetCellValue(0, 2).utf8_str().data());
        d->RunCommand(CEditEntriesDlg::kEditCell);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        EXPECT_EQ(EditorText(d->GetCellEditor()), g->GetCellValue(0, 2));
        d->GetCellEditor()->Cancel();
        Pump(10);
        // A search hit in the moved column focuses its shown position.
        d->Session().SetSearchFromTop(true);
        ASSERT_TRUE(d->Session().Search("to a"));
        EXPECT_EQ(d->Session().Grid().GetFocusColumn(), 0);

        // Header clicks: text ascending, descending, by length; icons drawn.
        const int icons[] = {156, 153, 154};
        for (int icon : icons) {
            ClickHeader(d, 0);
            EXPECT_EQ(d->SortMarkOf(0), icon);
            EXPECT_EQ(d->SortMarkOf(1), 0);
        }
        EXPECT_EQ(g->GetCellValue(0, 0), "a");
        EXPECT_EQ(g->GetCellValue(2, 0), "ccc");
        EXPECT_EQ(g->GetColLabelValue(0), "Entry") << "the mark is an icon, not text";
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

TEST_F(EditDialogGui, RowsShowTheirLanguageFlagAndTheEntryDetailsTip) {
    const std::string path = dir.File("kana.mrm");
    const std::string ka = "\x82\xA9", sa = "\x82\xB3";
    // Written once the program runs: the Japanese language is defined then.
    ASSERT_TRUE(Start());
    WriteJapaneseDocument(path, {ka, sa, ""});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    CDocumentData& data = Data(Active());
    ASSERT_EQ(CodePageOfFont(&data.GetAttributeFont(0)), 932);
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [3 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        EXPECT_EQ(d->RowImage(0), 4) << "the Japanese flag";
        EXPECT_EQ(g->GetCellValue(0, 0), wxString::FromUTF8("\xE3\x81\x8B"));
        // The tip shows the row under the pointer, 16 pixels below it, once
        // the window manager has placed the dialog (it may still move it when
        // the dialog first shows) and the tip.
        const wxRect cell = g->CellToRect(1, 2);
        const wxPoint at = g->CalcScrolledPosition(cell.GetPosition()) + wxPoint(5, 5);
        EXPECT_TRUE(gui::WaitUntilPlaced(d));
        ASSERT_TRUE(d->ShowTipAt(at));
        CHoverTipDlg* tip = d->GetTip();
        EXPECT_TRUE(tip->IsShown());
        auto tipOffset = [&] { return tip->GetPosition().y - g->GetGridWindow()->ClientToScreen(at).y; };
        EXPECT_TRUE(WaitFor([&] { return std::abs(tipOffset() - 16) <= 2; }, 3000)) << "tip at +" << tipOffset();
        EXPECT_EQ(tip->GetSlot(0)->GetLabel(), g->GetCellValue(1, 0));
        EXPECT_EQ(tip->GetSlot(2)->GetLabel(), g->GetCellValue(1, 2));
        EXPECT_FALSE(tip->GetSlot(1)->IsShown()) << "an empty reading takes no room";
        // No tip while a cell is edited, nor for a row without texts.
        SelectOnly(d, 0);
        d->BeginCellEdit();
        EXPECT_FALSE(tip->IsShown());
        EXPECT_FALSE(d->ShowTipAt(at));
        d->GetCellEditor()->Cancel();
        Pump(10);
        const int emptyRow = RowOf(d, "");
        ASSERT_GE(emptyRow, 0);
        const wxPoint empty = g->CalcScrolledPosition(g->CellToRect(emptyRow, 0).GetPosition()) + wxPoint(30, 5);
        EXPECT_FALSE(d->ShowTipAt(empty));
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

TEST_F(EditDialogGui, PasteBetweenDocumentsOfOtherLanguagesConvertsOrRefuses) {
    const std::string kana = dir.File("kana.mrm"), words = dir.File("words.mrm");
    WriteDocument(words, {{"Verbs", {{3, {"x"}}}}});
    ASSERT_TRUE(Start({words}));
    WriteJapaneseDocument(kana, {"\x82\xA9", "go"});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(kana));
    Pump(30);
    ASSERT_EQ(Documents().size(), 2u);
    CDocumentData& japanese = Data(Documents()[1]);
    CDocumentData& western = Data(Documents()[0]);
    auto copyRow = [&](const wxString& text) {
        gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [2 entries]", [&](wxDialog* w) {
            auto* d = dynamic_cast<CEditEntriesDlg*>(w);
            SelectOnly(d, RowOf(d, text));
            d->RunCommand(CEditEntriesDlg::kCopy);
            d->AskAndClose();
        })});
        stackcmd::Edit(*japanese.GetLessons().at(0)->GetStack(3));
        EXPECT_TRUE(modal.AllDone(0));
    };
    auto pasteInto = [&](CStack* stack, const std::string& title) {
        int rows = -1;
        gui::ModalSteps modal2({gui::OnTitled(title, [&](wxDialog* w) {
            auto* d = dynamic_cast<CEditEntriesDlg*>(w);
            d->RunCommand(CEditEntriesDlg::kPaste);
            rows = d->GetGrid()->GetNumberRows();
            ui->answers = {ui::IdYes};
            d->AskAndClose();
        })});
        stackcmd::Edit(*stack);
        EXPECT_TRUE(modal2.AllDone(0));
        return rows;
    };
    CStack* target = western.GetLessons().at(0)->GetStack(3);
    // Kana cannot be written in the Western code page: refused, named.
    copyRow(wxString::FromUTF8("\xE3\x81\x8B"));
    ui->boxes.clear();
    EXPECT_EQ(pasteInto(target, "Edit: Verbs, Level 3 [1 entries]"), 1);
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->boxes[0].caption, "Paste");
    EXPECT_NE(ui->boxes[0].text.find("\"Entry\""), std::string::npos) << ui->boxes[0].text;
    EXPECT_EQ(target->GetEntryCount(), 1);
    // Text both code pages hold arrives.
    copyRow("go");
    ui->boxes.clear();
    EXPECT_EQ(pasteInto(target, "Edit: Verbs, Level 3 [1 entries]"), 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Modified entries!: Do you want to keep your modifications?"});
    EXPECT_EQ(target->GetEntryCount(), 2);
    // The lesson view's stack paste follows the same rule.
    copyRow(wxString::FromUTF8("\xE3\x81\x8B"));
    ui->boxes.clear();
    EXPECT_EQ(stackcmd::PasteFromClipboard(*target), 0);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Paste");
    EXPECT_EQ(target->GetEntryCount(), 2);
}

namespace {
// A kanji window as the kanji tools plug in: records what it is shown.
class RecordingInfoWindow : public CToolbarDialog, public IKanjiToolWindow {
public:
    std::vector<std::pair<std::string, int>> shown;
    RecordingInfoWindow() { Create(nullptr, wxID_ANY, "Kanji test", wxCAPTION | wxDIALOG_NO_PARENT); }
    void ShowText(const std::string& text, int index) override { shown.emplace_back(text, index); }
    void Query(const std::string&, int) override {}
};
}  // namespace

TEST_F(EditDialogGui, EnterSearchesAndADoubleClickOpensKanjiInformationOnTheClickedKanji) {
    const std::string path = dir.File("kanji.mrm");
    const std::string taberu = Utf8ToCodePage("食べる", 932), kuu = Utf8ToCodePage("食う", 932);
    ASSERT_TRUE(Start());
    WriteJapaneseDocument(path, {taberu, kuu});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    CDocumentData& data = Data(Active());
    CStack* stack = data.GetLessons().at(0)->GetStack(3);
    RecordingInfoWindow* info = nullptr;
    SetToolWindowCreator(KanjiInfo, [&info] { return info = new RecordingInfoWindow; });
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        wxGrid* g = d->GetGrid();
        const int row = RowOf(d, wxString::FromUTF8("食べる"));
        ASSERT_GE(row, 0);
        // The character under the pointer in the headword, by its drawn width.
        const wxRect cell = g->CellToRect(row, 0);
        wxClientDC dc(g->GetGridWindow());
        dc.SetFont(MakeFont(data.GetAttributeFont(0)));
        const wxString word = wxString::FromUTF8("食べる");
        for (int k = 0; k < 3; ++k) {
            const int mid = (dc.GetTextExtent(word.Left(size_t(k))).x + dc.GetTextExtent(word.Left(size_t(k + 1))).x) / 2;
            // The row's image (26 pixels), the text's inset (5) and the
            // layout's origin (2).
            const wxPoint at = g->CalcScrolledPosition(wxPoint(cell.x + 26 + 7 + mid, cell.y + cell.height / 2));
            EXPECT_EQ(d->ClickedCharIndex(row, at), k);
        }
        EXPECT_EQ(d->ClickedCharIndex(row, g->CalcScrolledPosition(wxPoint(cell.x + 5, cell.y + 3))), -1)
            << "the row image";
        // The kanji information opens on the clicked character.
        d->ShowKanjiInfoAt(row, 1);
        ASSERT_NE(info, nullptr);
        ASSERT_FALSE(info->shown.empty());
        EXPECT_EQ(info->shown.back(), std::make_pair(taberu, 1));
        info->Hide();

        // Enter on the search bar's controls runs the search.
        d->RunCommand(CEditEntriesDlg::kSearchBar);
        d->GetSearchEdit()->SetText(Utf8ToCodePage("食う", d->GetSearchEdit()->GetCodePage()));
        wxWindow* fromTop = d->FindWindow(CEditEntriesDlg::kFromTop);
        fromTop->SetFocus();
        SelectOnly(d, row);
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(fromTop);
        d->GetEventHandler()->ProcessEvent(enter);
        Pump(10);
        EXPECT_EQ(g->GetCellValue(d->Session().Grid().GetFocusRow(), 0), wxString::FromUTF8("食う"));

        // The menu-only commands carry their descriptions.
        std::unique_ptr<wxMenu> menu = d->BuildContextMenu();
        const std::pair<int, const char*> described[] = {
            {CEditEntriesDlg::kPrintCards, "Print selected entries as flashcards"},
            {CEditEntriesDlg::kPrintList, "Print selected entries as list"},
            {CEditEntriesDlg::kOldestDate, "Set last positive test date to oldest displayed date"},
            {CEditEntriesDlg::kInsertFromDictionary, "Open dictionary in order to find new entries"},
            {CEditEntriesDlg::kResetCounters, "Reset counters for positive and negative tests"},
            {CEditEntriesDlg::kTodaysDate, "Set last positive test date to today"},
        };
        for (const auto& [command, text] : described) {
            wxMenuItem* item = menu->FindItem(CEditEntriesDlg::WxIdOf(command));
            ASSERT_NE(item, nullptr) << command;
            EXPECT_EQ(item->GetHelp(), text);
        }
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    SetToolWindowCreator(KanjiInfo, nullptr);
}

TEST_F(EditDialogGui, PasteKeepsTheRowsBeforeABadRecordAndThenSaysWhy) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        for (int r = 0; r < 2; ++r) d->Session().Grid().Select(r, true);
        ASSERT_TRUE(d->Session().CopySelection(GetClipboard()));
        ClipboardData data = clipboard->data;
        ASSERT_TRUE(data.entryRecords);
        const std::string first = EntryRecord(*d->Session().GetRowEntry(0));
        data.entryRecords = first + data.entryRecords->substr(0, 5);
        GetClipboard().Set(data);
        const size_t boxes = ui->boxes.size();
        d->PasteFromClipboard();
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 3);
        EXPECT_EQ(ui->boxes.size(), boxes + 1) << "the error, after the rows";
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

namespace {
// The candidate popup as the dictionary tools open it, choosing one word.
class ChoosingPopup : public ICandidatePopup {
public:
    std::string query, choice;
    int Open(CTextInput& owner, const std::string& q, int, int) override {
        query = q;
        owner.ReplaceSel(choice, true);
        if (owner.GetWindow()) owner.GetWindow()->NotifyTextChanged();
        return 1;
    }
    void Forget(CTextInput&) override {}
};

// A key as the keyboard sends it to a language-aware edit: key down, then
// the character when the key was not taken.
void TypeKey(wxWindow* target, int keyCode, wxChar ch = 0) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = keyCode;
    down.m_uniChar = ch;
    down.SetEventObject(target);
    down.SetId(target->GetId());
    const bool skipped = !target->GetEventHandler()->ProcessEvent(down) || down.GetSkipped();
    if (!skipped || ch == 0) return;
    wxKeyEvent chr(wxEVT_CHAR, down);
    target->GetEventHandler()->ProcessEvent(chr);
}
void TypeText(CStrategyEdit* edit, const std::string& ascii) {
    wxWindow* target = edit->GetNativeControl() ? static_cast<wxWindow*>(edit->GetNativeControl()) : edit;
    for (char c : ascii) TypeKey(target, (c >= 'a' && c <= 'z') ? c - 32 : c, wxChar(c));
}
}  // namespace

TEST_F(EditDialogGui, JapaneseAndChineseCellsAndTheSearchFieldAreTypedInTheirScripts) {
    const std::string path = dir.File("mixed.mrm");
    const std::string nihongo = Utf8ToCodePage("日本語", 932), kana = Utf8ToCodePage("にほんご", 932);
    const std::string nihao = Utf8ToCodePage("nǐhǎo", 936);
    // Written once the program runs: the languages are defined then.
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(
        gui::WriteDoc(path, {{"Japanese", "Chinese simplified"}, {{"Mixed", {{3, {"a"}}, {3, {"b"}}}}}, true, {}}));
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    auto popup = std::make_shared<ChoosingPopup>();
    popup->choice = nihongo;
    ScopedInstall<ICandidatePopup> popupSlot(popup);
    GetKanaConverter()->SetHiraganaMode(0);
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Mixed, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        wxGrid* g = d->GetGrid();
        const int row = RowOf(d, "a");
        ASSERT_GE(row, 0);
        // Attribute 1: F2, romaji, F5 and the popup's word, Enter.
        SelectOnly(d, row);
        g->SetGridCursor(row, 0);
        d->SyncFromGrid();
        d->BeginCellEdit();
        CInPlaceEdit* ed = d->GetCellEditor();
        ASSERT_NE(ed, nullptr);
        ASSERT_TRUE(ed->HasKanaStrategy());
        TypeKey(ed, WXK_F2);
        ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
        ed->SelectAll();
        TypeText(ed, "nihongo");
        EXPECT_EQ(ed->GetText(), kana);
        ed->SelectAll();
        TypeKey(ed, WXK_F5);
        EXPECT_EQ(popup->query, kana);
        EXPECT_TRUE(d->IsEditingCell()) << "the cell stays open while the popup converts";
        EXPECT_EQ(ed->GetText(), nihongo);
        Key(ed, WXK_RETURN);
        EXPECT_FALSE(d->IsEditingCell());
        EXPECT_EQ(d->Session().Grid().GetText(row, 0), nihongo);
        GetKanaConverter()->SetHiraganaMode(0);

        // Attribute 2 is Chinese: tone digits become tone marks.
        g->SetGridCursor(row, 1);
        d->SyncFromGrid();
        d->BeginCellEdit();
        ed = d->GetCellEditor();
        ASSERT_NE(ed, nullptr);
        TypeText(ed, "ni3hao3");
        EXPECT_EQ(ed->GetText(), nihao);
        Key(ed, WXK_RETURN);
        EXPECT_EQ(d->Session().Grid().GetText(row, 1), nihao);

        // A long text without line breaks: the editor grows by its wrapped lines.
        g->SetGridCursor(row, 2);
        d->SyncFromGrid();
        d->BeginCellEdit();
        ed = d->GetCellEditor();
        ASSERT_NE(ed, nullptr);
        const int oneLine = ed->GetSize().y;
        std::string words;
        for (int i = 0; i < 60; ++i) words += "meaning ";
        ed->SetText(words);
        EXPECT_GT(ed->GetSize().y, 2 * oneLine) << "wrapped lines count";
        ed->Cancel();
        Pump(10);

        // The search field types in the font of the attribute it searches.
        d->RunCommand(CEditEntriesDlg::kSearchBar);
        d->RunCommand(CEditEntriesDlg::kSearchFont0);
        CStrategyEdit* search = d->GetSearchEdit();
        ASSERT_TRUE(search->HasKanaStrategy());
        GetKanaConverter()->SetHiraganaMode(1);
        TypeText(search, "nihongo");
        EXPECT_EQ(search->GetText(), kana);
        search->SelectAll();
        search->ConvertToKanji();
        EXPECT_EQ(search->GetText(), nihongo);
        GetKanaConverter()->SetHiraganaMode(0);
        g->SetGridCursor(RowOf(d, "b"), 0);
        d->SyncFromGrid();
        d->Session().SetSearchFromTop(true);
        TypeKey(search, WXK_RETURN);
        EXPECT_EQ(d->Session().Grid().GetFocusRow(), row);
        ui->answers = {ui::IdYes};
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    ASSERT_TRUE(Active()->Save());
    const std::vector<std::string> first = StoredTexts(path, 0, 3);
    EXPECT_NE(std::find(first.begin(), first.end(), nihongo), first.end());
    const std::vector<std::string> second = StoredTexts(path, 0, 3, 1);
    EXPECT_NE(std::find(second.begin(), second.end(), nihao), second.end());
}

// The search bar takes the typed text as it is typed: ス, typed with a real key
// into the field of the default (Western) font, which cannot hold it, finds
// アイス in the Japanese column and not the English cell "w?"; so it does in
// the field of the Japanese attribute's font. A second search finds it again.
TEST_F(EditDialogGui, TheSearchBarFindsTheTypedCharacterInTheColumnThatHoldsIt) {
    const std::string path = dir.File("ice.mrm");
    const std::string ice = Utf8ToCodePage("アイス", 932);
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(gui::WriteDoc(path, {{"English", "Japanese"},
                                                 {{"Words", {{3, {"w?", "", "what"}}, {3, {"ice", ice, "cold"}}}}},
                                                 true,
                                                 [](CDocumentData& data) { data.SetAttributeCharset(1, 128); }}));
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Words, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->RunCommand(CEditEntriesDlg::kSearchBar);
        CStrategyEdit* search = d->GetSearchEdit();
        const struct {
            const char* name;
            int fontCommand;  // 0: the default font
        } fields[] = {{"default font", 0}, {"Japanese font", CEditEntriesDlg::kSearchFont0 + 1}};
        wxUIActionSimulator sim;
        for (const auto& field : fields) {
            SCOPED_TRACE(field.name);
            if (field.fontCommand) d->RunCommand(field.fontCommand);
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                search->SetText("");
                d->GetGrid()->SetGridCursor(0, 0);
                d->SyncFromGrid();
                d->Session().SetSearchFromTop(true);
                wxWindow* typed = search->IsNative() ? static_cast<wxWindow*>(search->GetNativeControl()) : search;
                gui::ClickOn(typed);
                ASSERT_TRUE(WaitFor([&] {
                    for (wxWindow* f = wxWindow::FindFocus(); f; f = f->GetParent())
                        if (f == search) return true;
                    return false;
                }, 3000));
                ASSERT_TRUE(TypeCharacter("ス"));
                ASSERT_TRUE(WaitFor([&] { return search->GetShownTextUtf8() == "ス"; }, 3000))
                    << search->GetShownTextUtf8();
                sim.Char(WXK_RETURN);
                const CStackListModel& grid = d->Session().Grid();
                EXPECT_TRUE(WaitFor([&] {
                    return grid.GetFocusRow() >= 0 && grid.ColumnAtPosition(grid.GetFocusColumn()) == 1 &&
                           grid.GetText(grid.GetFocusRow(), 1) == ice;
                }, 3000)) << "focus row " << grid.GetFocusRow() << ", column "
                          << grid.ColumnAtPosition(grid.GetFocusColumn());
            }
        }
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// Closing the dialog (Escape, then No) gives the keys back to the document's
// view, so Ctrl+S works at once; the dialog over the selection has no owner
// the window manager would give them to.
TEST_F(EditDialogGui, TheViewHasTheKeysAgainAfterTheDialogCloses) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    App().GetMainFrameWnd()->Raise();
    CLessonPane* pane = dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetPane();
    pane->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane; }, 3000));
    CDocumentData& data = Data(Active());
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "a stack" : "the selection");
        CSelectable::DeselectAll();
        data.GetLessons().at(0)->GetStack(3)->GetButton().Select();
        ui->answers = {ui::IdNo};
        bool shown = false;
        // The window manager hands the keys to another window as the dialog
        // goes (here: a window of its own).
        wxFrame* elsewhere = nullptr;
        const char* title = whole ? "Edit: Verbs, Level 3 [2 entries]" : "Edit: Edit selected stacks [2 entries]";
        gui::ModalSteps modal({gui::OnTitled(title, [&](wxDialog* w) {
            shown = true;
            auto* d = dynamic_cast<CEditEntriesDlg*>(w);
            EditCell(d, 0, 0, "changed");
            elsewhere = new wxFrame(nullptr, wxID_ANY, "elsewhere");
            auto* field = new wxTextCtrl(elsewhere, wxID_ANY);
            elsewhere->Show();
            field->SetFocus();
            WaitFor([&] { return wxWindow::FindFocus() == field; }, 1000);
            d->AskAndClose();
        })});
        if (whole)
            stackcmd::Edit(*data.GetLessons().at(0)->GetStack(3));
        else
            selcmd::EditSelection(data);
        EXPECT_TRUE(modal.AllDone(0));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane; }, 3000))
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName().utf8_string() : std::string("no focus"));
        if (elsewhere) elsewhere->Destroy();
        Pump(20);
    }
}

// A character the column's attribute cannot hold (pasted into or shown by a
// native field) is never stored as "?" or dropped: leaving the cell is
// refused with a box naming the character and the language, and the text
// stays in the editor to be corrected.
TEST_F(EditDialogGui, LeavingACellWithACharacterItsLanguageCannotHoldIsRefused) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"a", "b"}}}}});
    ASSERT_TRUE(Start({path}));
    Data(Active()).SetAttrLanguages("Japanese", "Japanese", "English", "English");
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    gui::ModalSteps modal({gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        const int row = RowOf(d, "a");
        ASSERT_GE(row, 0);
        SelectOnly(d, row);
        d->GetGrid()->SetGridCursor(row, 2);
        d->SyncFromGrid();
        d->BeginCellEdit();
        const std::string before = d->Session().Grid().GetText(row, 2);
        CInPlaceEdit* ed = d->GetCellEditor();
        ASSERT_NE(ed, nullptr);
        ASSERT_TRUE(ed->IsNative());
        ed->GetNativeControl()->SelectAll();
        ed->GetNativeControl()->WriteText(wxString::FromUTF8("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"));   // café 日本
        ui->boxes.clear();
        for (int key : {WXK_RETURN, WXK_TAB}) {
            Key(ed, key);
            EXPECT_TRUE(d->IsEditingCell()) << key;
            EXPECT_EQ(d->GetCellEditor(), ed);
        }
        ASSERT_EQ(ui->boxes.size(), 2u);
        EXPECT_EQ(ui->boxes[0].caption, "Edit");
        EXPECT_EQ(ui->boxes[0].text,
                  UnstorableTextMessage("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", CodePageOfCharset(0), "English"));
        EXPECT_NE(ui->boxes[0].text.find("\"\xE6\x97\xA5\""), std::string::npos);
        EXPECT_NE(ui->boxes[0].text.find("English"), std::string::npos);
        EXPECT_EQ(ed->GetShownTextUtf8(), "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
        EXPECT_EQ(d->Session().Grid().GetText(row, 2), before);
        // Corrected, the text is stored.
        ed->GetNativeControl()->SelectAll();
        ed->GetNativeControl()->WriteText(wxString::FromUTF8("caf\xC3\xA9"));
        Key(ed, WXK_RETURN);
        EXPECT_FALSE(d->IsEditingCell());
        EXPECT_EQ(ui->boxes.size(), 2u);
        EXPECT_EQ(d->Session().Grid().GetText(row, 2), "caf\xE9");
        ui->answers = {ui::IdYes};
        d->AskAndClose();
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
}

// Escape never throws edits away: Escape in the cell editor drops only what
// was typed there, Escape asks "Modified entries!", and more Escapes on that
// question, and its close box, change nothing: the question stays with the
// keys, the dialog keeps its rows, and Yes then keeps the edit. Each key is
// sent once the window it is meant for is active.
TEST_F(EditDialogGui, ThreeEscapesKeepTheEdits) {
    const std::string path = dir.File("words.mrm");
    WriteDocument(path, {{"Verbs", {{3, {"x", "y"}}}}});
    ASSERT_TRUE(Start({path}));
    ScopedUi<WxUi> real;
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    bool questionStayed = true, asked = false;
    int rowsAtQuestion = 0;
    // Escape 2 in the dialog asks "Modified entries!", answered by the next step.
    CEditEntriesDlg* edit = nullptr;
    auto escapes = gui::OnTitled("Edit: Verbs, Level 3 [2 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        edit = d;
        ASSERT_NE(d, nullptr);
        d->Raise();
        ASSERT_TRUE(Within([&] { return d->IsActive(); }, 3000, "Edit dialog active"));
        EditCell(d, RowOf(d, "x"), 0, "changed");
        d->GetGrid()->SetGridCursor(RowOf(d, "y"), 0);
        d->SyncFromGrid();
        d->BeginCellEdit();
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        wxUIActionSimulator sim;
        sim.Text("typed");
        SentinelKey();
        // Escape 1, in the cell editor.
        ASSERT_TRUE(Within([&] { return d->IsActive(); }, 3000, "Edit dialog active before Escape 1"));
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !d->IsEditingCell(); }, 2000));
        // Escape 2, in the dialog.
        ASSERT_TRUE(Within([&] { return d->IsActive(); }, 3000, "Edit dialog active before Escape 2"));
        sim.Char(WXK_ESCAPE);
    });
    auto question = gui::OnTitled("Modified entries!", [&](wxDialog* box) {
        asked = true;
        bool closeAsked = false;
        auto onClose = [&](wxCloseEvent& e) {
            closeAsked = true;
            e.Skip();
        };
        box->Bind(wxEVT_CLOSE_WINDOW, onClose);
        wxUIActionSimulator keys;
        // Escape 3 and 4, then the close box (the window manager's close,
        // Alt+F4): none of them answers.
        for (const std::string how : {"Escape 3", "Escape 4", "close box"}) {
            SCOPED_TRACE(how);
            EXPECT_TRUE(Within([&] { return box->IsActive(); }, 3000, "box active before " + how));
            if (how == "close box") {
                keys.Char(WXK_F4, wxMOD_ALT);
                EXPECT_TRUE(Within([&] { return closeAsked; }, 3000, "the close box asked to close"));
            } else {
                keys.Char(WXK_ESCAPE);
            }
            // The key was handled, and the box still has the keys.
            wxWindow* got = SentinelKey();
            EXPECT_TRUE(got && wxGetTopLevelParent(got) == box) << "the next key went to " << Describe(got);
            questionStayed = questionStayed && box->IsShown() && box->IsModal();
        }
        rowsAtQuestion = edit->GetGrid()->GetNumberRows();
        box->Unbind(wxEVT_CLOSE_WINDOW, onClose);
        if (box->IsModal()) box->EndModal(wxID_YES);
    });
    gui::ModalSteps modal({escapes, question});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(questionStayed) << "Escape or the close box answered the question";
    EXPECT_GE(rowsAtQuestion, 2);
    EXPECT_EQ(StoredTexts(path, 0, 3).size(), 2u);  // not saved yet: the document holds it
    std::vector<std::string> texts;
    for (CEntry* e : stack->GetEntries()) texts.push_back(e->GetAttr(0));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"changed", "y"}));
}

// A paste refused for a character the cell's code page cannot hold leaves
// the editor open on a new row with the text it had, and the row stays.
TEST_F(EditDialogGui, ARefusedPasteKeepsTheNewRowAndItsEditor) {
    const std::string path = dir.File("kana.mrm");
    ASSERT_TRUE(Start());
    WriteJapaneseDocument(path, {"\x82\xA9"});
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    ScopedUi<WxUi> real;
    clipboard->data.text = u"\u00DCbung \u20AC caf\u00E9";
    CStack* stack = Data(Active()).GetLessons().at(0)->GetStack(3);
    bool refused = false, editingAfter = false;
    wxString textAfter, title;
    int rowsBefore = 0, rowsAfter = 0;
    // Ctrl+V brings up the "Paste" box, answered by the next step.
    auto paste = gui::OnTitled("Edit: Kana, Level 3 [1 entries]", [&](wxDialog* w) {
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->Raise();
        ASSERT_TRUE(WaitFor([&] { return d->IsActive(); }, 3000));
        d->RunCommand(CEditEntriesDlg::kInsert);
        ASSERT_TRUE(WaitFor([&] { return d->IsEditingCell(); }, 2000));
        rowsBefore = d->GetGrid()->GetNumberRows();
        SetEditorText(d->GetCellEditor(), "ab");
        wxUIActionSimulator sim;
        sim.Char('v', wxMOD_CONTROL);
        WaitFor([&] { return refused && !FindTopLevel("Paste"); }, 5000);
        Pump(300);
        editingAfter = d->IsEditingCell();
        if (editingAfter) textAfter = EditorText(d->GetCellEditor());
        rowsAfter = d->GetGrid()->GetNumberRows();
        title = d->GetTitle();
        if (CInPlaceEdit* ed = d->GetCellEditor()) ed->Cancel();
        d->Session().Close(false);
        d->EndModal(wxID_CANCEL);
    });
    auto refusal = gui::OnTitled("Paste", [&](wxDialog* box) {
        refused = true;
        WaitFor([&] { return box->IsActive(); }, 3000);
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
    });
    gui::ModalSteps modal({paste, refusal});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(editingAfter) << "the editor closed";
    EXPECT_EQ(textAfter, "ab");
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_TRUE(title.StartsWith("Edit: Kana, Level 3 [2 entries]")) << title;
}
