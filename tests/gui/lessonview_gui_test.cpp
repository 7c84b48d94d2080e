// The lesson view driven as a user would: real clicks, double clicks and key
// presses on the painted rows; menus answered by the scripted presenter.
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "lessonview/LessonPainter.h"
#include "lessonview/LessonView.h"
#include "lang/gui/TextRenderer.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/BoxOwnerUi.h"
#include "tests/gui/ShellFixture.h"
#include "tests/support/LanguageFixture.h"
#include "tests/support/RecordingHosts.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/NavigationButton.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "platform/gui/WxPlatform.h"

namespace {
class LessonViewGui : public ShellTest {
protected:
    std::unique_ptr<ScopedCommandHost<>> host;
    std::unique_ptr<ScopedPopupPresenter<>> presenter;

    void TearDown() override {
        CSelectable::DeselectAll();
        presenter.reset();
        host.reset();
        ShellTest::TearDown();
    }
    void Open(const std::vector<LessonSpec>& lessons) {
        const std::string path = dir.File("words.mrm");
        WriteDocument(path, lessons);
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        // The shell installs its own hosts and presenter at start: the
        // recording ones go in after it.
        host = std::make_unique<ScopedCommandHost<>>();
        presenter = std::make_unique<ScopedPopupPresenter<>>();
        App().GetMainFrameWnd()->Raise();
        ASSERT_TRUE(WaitFor([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; }));
        CSelectable::DeselectAll();
    }
    CLessonViewPanel* View() { return dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView(); }
    CLessonPane* Pane() { return View()->GetPane(); }
    CDocumentData& Data() { return *Active()->GetDocData(); }
    CLesson* Lesson(size_t i) { return Data().GetLessons().at(i); }
    CStack* Stack(size_t lesson, int level) { return Lesson(lesson)->GetStack(level); }
    std::vector<CStack*> Selected() {
        std::vector<CStack*> out;
        CollectSelectedStacks(out);
        return out;
    }
    // Real mouse actions at a client point of a window.
    void Click(wxWindow* w, const wxPoint& client, int button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(w->ClientToScreen(client));
        Pump(20);
        sim.MouseClick(button);
        Pump(60);
    }
    void ClickStack(size_t lesson, int level, int button = wxMOUSE_BTN_LEFT) {
        gui::ClickStack(Pane(), lesson, level, button);
        Pump(60);
    }
    void Key(int key) {
        wxUIActionSimulator sim;
        sim.Char(key);
        Pump(60);
    }
};

std::vector<LessonSpec> ThreeLessons() {
    return {{"Verbs & <Tricky> \"quoted\"", {{1, {"a", "b"}}, {3, {"c", "d", "e"}}}},
            {"Nouns", {{2, {"f"}}}},
            {"Empty", {}}};
}
}  // namespace

TEST_F(LessonViewGui, RowsShowEveryLessonAndNamesExactly) {
    Open(ThreeLessons());
    EXPECT_EQ(Pane()->GetLastPaintedRows(), (lvlayout::RowRange{0, 3}));
    wxString summary = dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetSummaryText();
    EXPECT_NE(summary.Find("Verbs & <Tricky> \"quoted\""), wxNOT_FOUND) << summary;
    // A point on a row hits that row's stack.
    ClickStack(1, 2);
    EXPECT_EQ(Selected(), std::vector<CStack*>{Stack(1, 2)});
}

TEST_F(LessonViewGui, ClicksCtrlAndShiftBuildTheSelection) {
    Open(ThreeLessons());
    // The view opens with the focus on the first stack: a click on the
    // focused stack changes nothing, even when it is not selected.
    ASSERT_TRUE(Data().IsCurrentStack(Stack(0, 1)));
    ClickStack(0, 1);
    EXPECT_TRUE(Selected().empty());
    ClickStack(0, 2);
    ClickStack(0, 1);
    EXPECT_EQ(Selected(), std::vector<CStack*>{Stack(0, 1)});
    EXPECT_TRUE(Data().IsCurrentStack(Stack(0, 1)));
    ui->ctrl = true;
    ClickStack(1, 3);
    ui->ctrl = false;
    EXPECT_EQ(Selected(), (std::vector<CStack*>{Stack(0, 1), Stack(1, 3)}));
    ui->shift = true;
    ClickStack(2, 2);
    ui->shift = false;
    // The rectangle from lesson 1 to 3 and level 1 to 3.
    EXPECT_EQ(Selected().size(), 9u);
    EXPECT_TRUE(Stack(2, 1)->IsSelected());
    EXPECT_FALSE(Stack(2, 4)->IsSelected());
    // A plain click replaces it all.
    ClickStack(1, 5);
    EXPECT_EQ(Selected(), std::vector<CStack*>{Stack(1, 5)});
    // The lesson title selects the lesson; a level title its column.
    Click(Pane(), Pane()->ClientPointOf(2, 0));
    EXPECT_TRUE(Lesson(2)->AreAllStacksSelected());
    EXPECT_TRUE(Lesson(2)->GetRowWindow().IsSelected());
    EXPECT_EQ(Selected().size(), 5u);
    CHeaderRowWindow* header = View()->GetHeader();
    Click(header, lvpaint::ToWx(lvlayout::LevelTitleRect(3)).GetPosition() + wxPoint(20, 5));
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_TRUE(header->GetLevelTitle(3)->IsSelected());
    EXPECT_TRUE(Data().IsCurrentStack(Stack(0, 3)));
}

TEST_F(LessonViewGui, DoubleClickOpensTestOrLearn) {
    Open(ThreeLessons());
    wxUIActionSimulator sim;
    sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(0, 3)));
    Pump(20);
    sim.MouseDblClick();
    WaitFor([&] { return !(*host)->opened.empty(); }, 2000);
    ASSERT_EQ((*host)->opened.size(), 1u);
    EXPECT_EQ((*host)->opened[0].which, TrainingWindow::Test);
    Pump(400);  // a second double click must not count as the first's end
    sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(0, 1)));
    Pump(20);
    sim.MouseDblClick();
    WaitFor([&] { return (*host)->opened.size() == 2; }, 2000);
    ASSERT_EQ((*host)->opened.size(), 2u);
    EXPECT_EQ((*host)->opened[1].which, TrainingWindow::Learn);
}

TEST_F(LessonViewGui, ArrowKeysAndSpaceMoveTheFocusAndScroll) {
    std::vector<LessonSpec> many;
    for (int i = 1; i <= 20; ++i) many.push_back({"Lesson " + std::to_string(i), {}});
    Open(many);
    App().GetMainFrameWnd()->SetSize(700, 400);
    Pump(100);
    ClickStack(0, 2);
    ASSERT_TRUE(Pane()->HasFocus());
    Key(WXK_RIGHT);
    EXPECT_TRUE(Data().IsCurrentStack(Stack(0, 3)));
    EXPECT_EQ(Selected(), std::vector<CStack*>{Stack(0, 3)});
    Key(WXK_LEFT);
    Key(WXK_LEFT);
    EXPECT_TRUE(Data().IsCurrentStack(Stack(0, 1)));
    for (int i = 0; i < 19; ++i) Key(WXK_DOWN);
    EXPECT_TRUE(Data().IsCurrentStack(Stack(19, 1)));
    // The focused row is in view.
    const int rowTop = 19 * lvlayout::RowPitch();
    EXPECT_LE(Pane()->GetScrollTop(), rowTop);
    EXPECT_GE(Pane()->GetScrollTop() + Pane()->GetClientSize().y, rowTop + CLesson::kRowHeight);
    Key(WXK_UP);
    EXPECT_TRUE(Data().IsCurrentStack(Stack(18, 1)));
    // Ctrl+Space keeps the selection and adds the focused stack; a plain
    // Space makes it the only one.
    ui->ctrl = true;
    Key(WXK_UP);
    ui->ctrl = false;
    Key(WXK_SPACE);
    EXPECT_EQ(Selected(), std::vector<CStack*>{Stack(17, 1)});
}

TEST_F(LessonViewGui, RenameInPlaceCommitsWithEnterAndCancelsWithEscape) {
    Open(ThreeLessons());
    Active()->Modify(false);
    const wxPoint title = Pane()->ClientPointOf(1, 0);
    Click(Pane(), title);
    ASSERT_TRUE(Lesson(1)->GetRowWindow().IsSelected());
    EXPECT_EQ(Pane()->GetRenameEdit(), nullptr);
    Pump(400);  // a separate click, not the second press of a double click
    Click(Pane(), title);  // a click on the selected title starts the rename
    CInPlaceEdit* edit = Pane()->GetRenameEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitFor([&] { return edit->HasFocus(); }, 2000));
    EXPECT_EQ(edit->GetText(), "Nouns");
    wxUIActionSimulator sim;
    sim.Text("Nomen");
    Pump(50);
    sim.Char(WXK_ESCAPE);
    Pump(50);
    EXPECT_EQ(Lesson(1)->GetName(), "Nouns");
    EXPECT_FALSE(Active()->IsModified());

    Click(Pane(), title);
    edit = Pane()->GetRenameEdit();
    ASSERT_TRUE(WaitFor([&] { return edit && edit->HasFocus(); }, 2000));
    sim.Text("Nomen & <x>");
    Pump(50);
    sim.Char(WXK_RETURN);
    Pump(50);
    EXPECT_EQ(Lesson(1)->GetName(), "Nomen & <x>");
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_TRUE(Pane()->HasFocus());
}

TEST_F(LessonViewGui, RightClickMenusThroughThePresenter) {
    Open(ThreeLessons());
    // A stack: the stack's own menu.
    ClickStack(0, 3, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 1u);
    EXPECT_EQ(StripMenuPadding((*presenter)->shown[0].menu.items[0].text), "[3 Entries]");
    // A lesson title: the lesson menu; "Move down" moves it.
    (*presenter)->pickTexts = {"Move down"};
    Click(Pane(), Pane()->ClientPointOf(0, 0), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 2u);
    EXPECT_EQ(StripMenuPadding((*presenter)->shown[1].menu.items[0].text), "[Verbs & <Tricky> \"quoted\"]");
    EXPECT_EQ(Lesson(1)->GetName(), "Verbs & <Tricky> \"quoted\"");
    // The free pane: the view's menu; a new lesson opens its rename.
    (*presenter)->pickTexts = {"Insert new lesson"};
    Click(Pane(), wxPoint(Pane()->GetClientSize().x - 5, Pane()->GetClientSize().y - 5), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 3u);
    ASSERT_EQ(Data().GetLessons().size(), 4u);
    EXPECT_EQ(Lesson(3)->GetName(), "Lesson 1");
    ASSERT_NE(Pane()->GetRenameEdit(), nullptr);
    EXPECT_TRUE(Pane()->GetRenameEdit()->IsEditing());
    Pane()->GetRenameEdit()->Cancel();
    // The level title: the selection menu.
    CHeaderRowWindow* header = View()->GetHeader();
    Click(header, lvpaint::ToWx(lvlayout::LevelTitleRect(2)).GetPosition() + wxPoint(20, 5), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 4u);
    EXPECT_EQ(Selected().size(), 4u);
}

// A stack's statistics box belongs to the view the stack is drawn in; the
// boxes shown outside the stack menu keep the program's usual owner.
TEST_F(LessonViewGui, TheStackStatisticsBoxBelongsToTheStacksView) {
    Open(ThreeLessons());
    ScopedUi<BoxOwnerUi> boxes;
    (*presenter)->pickTexts = {"Show statistics"};
    ClickStack(0, 3, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 1u);
    ASSERT_EQ(boxes->owners.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text.rfind("FillState:", 0), 0u);
    EXPECT_EQ(boxes->owners[0], Pane());
    EXPECT_EQ(ScopedBoxOwner::Current(), nullptr);
}

// The lesson button is the whole row but its stacks: a press on a free part
// of the row (here right of stack 5, and the gap after the title) acts on
// the lesson; only right of the row does the view's menu open.
TEST_F(LessonViewGui, TheWholeRowIsTheLessonButton) {
    Open(ThreeLessons());
    const ModelRect five = lvlayout::LevelRect(5);
    auto rightOfStack5 = [&](int row) {
        wxPoint p = Pane()->ClientPointOf(row, 5);
        p.x += (five.right - five.left) / 2 + 1;
        return p;
    };
    Click(Pane(), rightOfStack5(1), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 1u);
    EXPECT_EQ(StripMenuPadding((*presenter)->shown[0].menu.items[0].text), "[Nouns]");
    EXPECT_TRUE(Lesson(1)->AreAllStacksSelected());
    // A left press there selects the lesson as its title does.
    CSelectable::DeselectAll();
    Click(Pane(), rightOfStack5(2));
    EXPECT_TRUE(Lesson(2)->GetRowWindow().IsSelected());
    EXPECT_TRUE(Lesson(2)->AreAllStacksSelected());
    // ... and on the selected lesson it starts no rename (outside the name box).
    Click(Pane(), rightOfStack5(2));
    EXPECT_EQ(Pane()->GetRenameEdit(), nullptr);
    wxPoint gap = Pane()->ClientPointOf(0, 1);
    gap.x -= (five.right - five.left) / 2 + 2;
    Click(Pane(), gap, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 2u);
    EXPECT_EQ(StripMenuPadding((*presenter)->shown[1].menu.items[0].text), "[Verbs & <Tricky> \"quoted\"]");
    // Right of the row: the view's menu.
    wxPoint outside = rightOfStack5(0);
    outside.x += 10;
    Click(Pane(), outside, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ((*presenter)->shown.size(), 3u);
    EXPECT_NE((*presenter)->shown[2].menu.Find("Insert new lesson"), nullptr);
}

// A double click on a title selects the lesson with its first press; the
// second press finds it selected but starts no rename (a single click does).
TEST_F(LessonViewGui, ADoubleClickOnATitleSelectsWithoutRenaming) {
    Open(ThreeLessons());
    const wxPoint title = Pane()->ClientPointOf(1, 0);
    ASSERT_FALSE(Lesson(1)->GetRowWindow().IsSelected());
    wxUIActionSimulator sim;
    sim.MouseMove(Pane()->ClientToScreen(title));
    Pump(20);
    sim.MouseDblClick();
    Pump(100);
    EXPECT_TRUE(Lesson(1)->GetRowWindow().IsSelected());
    EXPECT_EQ(Pane()->GetRenameEdit(), nullptr) << "the double click renamed";
    Pump(400);
    Click(Pane(), title);
    ASSERT_NE(Pane()->GetRenameEdit(), nullptr);
    Pane()->GetRenameEdit()->Cancel();
}

TEST_F(LessonViewGui, LegendAndMenuButton) {
    Open(ThreeLessons());
    Active()->Modify(false);
    CHeaderRowWindow* header = View()->GetHeader();
    ASSERT_TRUE(WaitFor([&] { return !header->GetLegendNameRect().IsEmpty(); }));
    (*presenter)->pickTexts = {"ColorMode SuccessRatio"};
    const wxRect name = header->GetLegendNameRect();
    Click(header, name.GetPosition() + wxPoint(name.width / 2, name.height / 2));
    ASSERT_EQ((*presenter)->shown.size(), 1u);
    EXPECT_EQ(Data().GetCurrentColorModeId(), 102);
    EXPECT_TRUE(Active()->IsModified());
    EXPECT_FALSE(header->IsNamePressed());
    // A click on the legend outside the name does nothing.
    Click(header, wxPoint(3, 10));
    EXPECT_EQ((*presenter)->shown.size(), 1u);
    // "Configure ColorMode" reaches the file options host on its ColorMode page.
    (*presenter)->pickTexts = {"Configure ColorMode"};
    Click(header, name.GetPosition() + wxPoint(name.width / 2, name.height / 2));
    ASSERT_EQ((*host)->options.size(), 1u);
    EXPECT_EQ((*host)->options[0].page, optionspage::kColorMode);
    // The "Memora!" button: the whole file is selected, the file menu shows.
    CNavigationButton* button = header->GetMenuButton();
    Click(button, wxPoint(10, 5));
    ASSERT_EQ((*presenter)->shown.size(), 3u);
    EXPECT_NE((*presenter)->shown[2].menu.Find("Learn entire file"), nullptr);
    EXPECT_EQ(Selected().size(), 15u);
}

TEST_F(LessonViewGui, DraggingAddsTheStacksPassedOver) {
    Open(ThreeLessons());
    wxUIActionSimulator sim;
    sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(0, 2)));
    Pump(20);
    sim.MouseDown();
    Pump(40);
    sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(0, 3)));
    Pump(40);
    sim.MouseMove(Pane()->ClientToScreen(Pane()->ClientPointOf(1, 3)));
    Pump(40);
    sim.MouseUp();
    Pump(40);
    // The rectangle of lessons 1-2 and levels 2-3.
    EXPECT_EQ(Selected().size(), 4u);
    EXPECT_TRUE(Stack(1, 2)->IsSelected());
    EXPECT_TRUE(Data().IsCurrentStack(Stack(1, 3)));
}

// Lesson names are in the ANSI code page: the title asks the language tools
// for the renderer of its Western font (the plain one at every level).
TEST(LessonTitleText, RendererComesFromTheLanguageTools) {
    ScopedProfile<> profile;
    ScopedUi<> ui;
    auto tools = std::make_shared<RecordingRendererTools>();
    SetLanguageTools(tools);
    {
        CDocumentData data;
        MemoryDocHost host;
        data.SetDocument(&host);
        CLesson* lesson = data.NewLesson();
        lesson->SetName("Verbs", false);
        wxBitmap bitmap(200, 60, 24);
        wxMemoryDC dc(bitmap);
        lvpaint::PaintLessonTitle(dc, wxPoint(0, 0), *lesson);
        ASSERT_EQ(tools->requests.size(), 1u);
        EXPECT_EQ(tools->requests[0], (RecordingRendererTools::Request{true, 0, 0}));
    }
    DestroyLanguageTools();
}

// A lesson name is drawn inside its label, whatever it holds: an '&' is no
// mnemonic marker, so the shortened text is measured as it is drawn.
TEST(LessonTitleText, NeverRunsPastItsLabel) {
    for (const char* name : {"Verbs & <Tricky> \xE9", "Verbs &&& more & more & \xE9\xE9\xE9"}) {
        for (int width = 40; width <= 160; width += 3) {
            SCOPED_TRACE(std::string(name) + " in " + std::to_string(width) + " pixels");
            const wxRect label(10, 4, width, 22);
            wxBitmap bitmap(220, 30, 24);
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(lvpaint::TitleFont(18));
            dc.SetTextForeground(*wxBLACK);
            wxRect r = label;
            CTextRenderer(0).DrawText(dc, r, name, dt::kCenter | dt::kVCenter);
            dc.SelectObject(wxNullBitmap);
            const wxImage image = bitmap.ConvertToImage();
            int inkInside = 0, inkOutside = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x) {
                    if (image.GetRed(x, y) > 128) continue;
                    (label.Contains(x, y) ? inkInside : inkOutside)++;
                }
            EXPECT_GT(inkInside, 0);
            ASSERT_EQ(inkOutside, 0);
        }
    }
}

// A scroll repaints the view once, then it stays still: nothing repaints all
// its rows frame after frame (the toolkit's fading scroll bar did, for a
// third of a second after every scroll and after a document opened).
TEST_F(LessonViewGui, AScrollRepaintsTheRowsOnceNotEveryFrame) {
    std::vector<LessonSpec> many;
    for (int i = 0; i < 40; ++i) many.push_back({"Lesson " + std::to_string(i + 1), {{1, {"a", "b"}}, {3, {"c"}}}});
    Open(many);
    Pump(300);
    int paints = 0;
    auto count = [&](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    };
    Pane()->Bind(wxEVT_PAINT, count);
    Pane()->Scroll(0, 3);
    Pump(600);
    static_cast<wxEvtHandler*>(Pane())->Unbind(wxEVT_PAINT, count);
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 3);
}

// The pane serves every row with one view object: a lesson that leaves the
// document keeps no pointer to it, a destroyed one is forgotten even when a
// new lesson takes its address, and the rows follow the document.
TEST_F(LessonViewGui, RowsFollowLessonsThatLeaveOrDie) {
    Open(ThreeLessons());
    CLesson* taken = Lesson(1);
    auto& lessons = Data().GetLessons();
    lessons.erase(lessons.begin() + 1);
    View()->LayoutLessonRows();
    EXPECT_EQ(taken->GetRowWindow().GetView(), nullptr);
    for (CStack* s : taken->GetStacks()) EXPECT_EQ(s->GetButton().GetView(), nullptr) << s->GetLevel();
    ASSERT_NE(Lesson(0)->GetRowWindow().GetView(), nullptr);
    EXPECT_NE(Stack(0, 3)->GetButton().GetView(), nullptr);
    delete taken;  // no pane call follows

    // Destroyed lessons, and new ones in their place (often at their addresses).
    for (int round = 0; round < 3; ++round) {
        Data().RemoveLesson(Lesson(0));
        CLesson* made = Data().NewLesson();
        made->SetName("New " + std::to_string(round), false);
        View()->LayoutLessonRows();
        ASSERT_EQ(Data().GetLessons().back(), made);
        EXPECT_NE(made->GetRowWindow().GetView(), nullptr) << round;
        EXPECT_NE(made->GetStack(5)->GetButton().GetView(), nullptr) << round;
    }
    // Still one row per lesson (a whole repaint shows both; a paint of part of
    // the pane may come first), and a click on a row hits that row's stack.
    Pane()->Refresh();
    EXPECT_TRUE(WaitFor([&] { return Pane()->GetLastPaintedRows() == lvlayout::RowRange{0, 2}; }));
    EXPECT_EQ(Pane()->GetLastPaintedRows(), (lvlayout::RowRange{0, 2}));
    Lesson(1)->GetStack(2)->GetButton().Invalidate(true);
    ClickStack(1, 2);
    EXPECT_EQ(Selected(), std::vector<CStack*>{Stack(1, 2)});
}

namespace {
// Shift+F10 (shift) or the Menu key, as real key presses.
void MenuKey(bool shiftF10) {
    wxUIActionSimulator sim;
    if (shiftF10)
        sim.Char(WXK_F10, wxMOD_SHIFT);
    else
        sim.Char(WXK_MENU);
    Pump(80);
}
}  // namespace

// Shift+F10 and the Menu key open the menu of the item with the focus, at
// that item: the focused stack's menu, the lesson's after a click on its
// title; the arrow keys take the focus back to the stacks.
TEST_F(LessonViewGui, KeysOpenTheMenuOfTheFocusedItem) {
    Open(ThreeLessons());
    auto& shown = (*presenter)->shown;
    auto title = [&](size_t i) { return StripMenuPadding(shown.at(i).menu.items.at(0).text); };
    auto at = [&](size_t i) { return wxPoint(shown.at(i).x, shown.at(i).y); };
    ClickStack(0, 3);
    ASSERT_TRUE(Pane()->HasFocus());
    MenuKey(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(title(0), "[3 Entries]");
    EXPECT_EQ(at(0), Pane()->ClientToScreen(Pane()->ClientPointOf(0, 3)));
    MenuKey(false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(title(1), "[3 Entries]");
    // The focus moved by a key: the menu follows it.
    Key(WXK_DOWN);
    ASSERT_TRUE(Data().IsCurrentStack(Stack(1, 3)));
    MenuKey(false);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(title(2), "[0 Entries]");
    EXPECT_EQ(at(2), Pane()->ClientToScreen(Pane()->ClientPointOf(1, 3)));
    // A click on a lesson's title: the lesson's menu, at its name.
    Click(Pane(), Pane()->ClientPointOf(1, 0));
    ASSERT_TRUE(Lesson(1)->GetRowWindow().IsSelected());
    MenuKey(true);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(title(3), "[Nouns]");
    EXPECT_EQ(at(3), Pane()->ClientToScreen(Pane()->ClientPointOf(1, 0)));
    MenuKey(false);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(title(4), "[Nouns]");
    // A key moves the focus on from the lesson's first stack.
    Key(WXK_RIGHT);
    ASSERT_TRUE(Data().IsCurrentStack(Stack(1, 2)));
    MenuKey(true);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(title(5), "[1 Entries]");
    // A click on a stack of a selected lesson: the stack has the focus again.
    Click(Pane(), Pane()->ClientPointOf(2, 0));
    ClickStack(2, 4);
    MenuKey(false);
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(title(6), "[0 Entries]");
}

// With a whole lesson selected (its stacks chosen one by one, the focus on
// one of them), Shift+F10 and the Menu key open the lesson's menu at its
// title, so Rename is reachable without the mouse.
TEST_F(LessonViewGui, KeysOpenTheMenuOfAWhollySelectedLesson) {
    Open(ThreeLessons());
    auto& shown = (*presenter)->shown;
    ClickStack(1, 3);
    ASSERT_TRUE(Pane()->HasFocus());
    Lesson(1)->SelectAllStacks();
    Pump(10);
    for (bool shiftF10 : {true, false}) {
        const size_t before = shown.size();
        MenuKey(shiftF10);
        ASSERT_EQ(shown.size(), before + 1) << (shiftF10 ? "Shift+F10" : "Menu");
        EXPECT_EQ(StripMenuPadding(shown.back().menu.items.at(0).text), "[Nouns]");
        EXPECT_NE(shown.back().menu.Find("Rename"), nullptr);
        EXPECT_EQ(wxPoint(shown.back().x, shown.back().y), Pane()->ClientToScreen(Pane()->ClientPointOf(1, 0)));
    }
}

// A focused stack scrolled out of view comes into view before its menu opens
// there.
TEST_F(LessonViewGui, TheMenuKeyScrollsTheFocusedStackIntoView) {
    std::vector<LessonSpec> many;
    for (int i = 1; i <= 20; ++i) many.push_back({"Lesson " + std::to_string(i), {{2, {"w" + std::to_string(i)}}}});
    Open(many);
    App().GetMainFrameWnd()->SetSize(700, 400);
    Pump(100);
    ClickStack(0, 2);
    Pane()->Scroll(0, 15);
    Pump(100);
    ASSERT_GT(Pane()->GetScrollTop(), CLesson::kRowHeight);
    MenuKey(false);
    ASSERT_EQ((*presenter)->shown.size(), 1u);
    EXPECT_EQ(Pane()->GetScrollTop(), 0);
    EXPECT_EQ(wxPoint((*presenter)->shown[0].x, (*presenter)->shown[0].y),
              Pane()->ClientToScreen(Pane()->ClientPointOf(0, 2)));
}

// A document without lessons has no focused item: the keys open the view's
// menu at the top of the pane.
TEST_F(LessonViewGui, KeysOpenTheViewMenuWithoutLessons) {
    const std::string path = dir.File("empty.mrm");
    WriteDocument(path, {});
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    host = std::make_unique<ScopedCommandHost<>>();
    presenter = std::make_unique<ScopedPopupPresenter<>>();
    App().GetMainFrameWnd()->Raise();
    ASSERT_TRUE(WaitFor([&] { return Pane()->IsShownOnScreen(); }));
    Click(Pane(), wxPoint(200, 100));
    ASSERT_TRUE(WaitFor([&] { return Pane()->HasFocus(); }, 2000));
    MenuKey(true);
    ASSERT_EQ((*presenter)->shown.size(), 1u);
    EXPECT_NE((*presenter)->shown[0].menu.Find("Insert new lesson"), nullptr);
    EXPECT_TRUE(Pane()->GetScreenRect().Contains(wxPoint((*presenter)->shown[0].x, (*presenter)->shown[0].y)));
}

// The view's own area around the header row (right of it, and the strips
// above and below it) opens the view's menu on a right click; the header
// row's free area shows nothing.
TEST_F(LessonViewGui, RightOfTheHeaderRowTheViewMenuOpens) {
    Open(ThreeLessons());
    auto& shown = (*presenter)->shown;
    const wxPoint points[] = {
        {lvlayout::kHeaderWidth + 20, lvlayout::kGap + 10},
        {lvlayout::kHeaderWidth + 60, lvlayout::kGap + lvlayout::kHeaderHeight - 3},
        {200, lvlayout::kGap + lvlayout::kHeaderHeight + 2},
        {200, 1},
    };
    for (const wxPoint& p : points) {
        const size_t before = shown.size();
        Click(View(), p, wxMOUSE_BTN_RIGHT);
        ASSERT_EQ(shown.size(), before + 1) << p.x << "," << p.y;
        EXPECT_NE(shown.back().menu.Find("Insert new lesson"), nullptr);
        EXPECT_EQ(wxPoint(shown.back().x, shown.back().y), View()->ClientToScreen(p));
    }
    // The free area of the header row (between the legend and the titles).
    CHeaderRowWindow* header = View()->GetHeader();
    const size_t before = shown.size();
    Click(header, wxPoint(lvlayout::kHeaderWidth - 3, lvlayout::kHeaderHeight - 2), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(shown.size(), before);
}

// Insert while a lesson's rename is open: that rename ends with its text, as
// when the edit loses the focus; the new lesson is the one selected and its
// own rename takes the typing.
TEST_F(LessonViewGui, InsertDuringARenameAppliesItAndRenamesTheNewLesson) {
    Open(ThreeLessons());
    const wxPoint title = Pane()->ClientPointOf(1, 0);
    Click(Pane(), title);
    ASSERT_TRUE(Lesson(1)->GetRowWindow().IsSelected());
    WaitOutDoubleClick();  // a separate click, not the second press of a double click
    Click(Pane(), title);
    CInPlaceEdit* edit = Pane()->GetRenameEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitFor([&] { return edit->HasFocus(); }, 2000));
    wxUIActionSimulator sim;
    sim.Text("Nomen");
    sim.Char(WXK_INSERT);
    SentinelKey();  // the keys before it were handled
    ASSERT_TRUE(WaitFor([&] { return Data().GetLessons().size() == 4u; }, 2000));
    EXPECT_EQ(Lesson(1)->GetName(), "Nomen");
    EXPECT_EQ(Lesson(3)->GetName(), "Lesson 1");
    EXPECT_TRUE(Lesson(3)->AreAllStacksSelected());
    EXPECT_FALSE(Lesson(1)->GetRowWindow().IsSelected());
    CInPlaceEdit* second = Pane()->GetRenameEdit();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitFor([&] { return second->IsEditing() && second->HasFocus(); }, 2000));
    // Nothing queued takes the focus back: the next key reaches the rename.
    wxWindow* got = SentinelKey();
    ASSERT_TRUE(got && (got == second || second->IsDescendant(got))) << "the key went to " << Describe(got);
    ASSERT_TRUE(second->IsEditing() && second->HasFocus());
    sim.Text("Adjektive");
    sim.Char(WXK_RETURN);
    SentinelKey();
    EXPECT_TRUE(WaitFor([&] { return Lesson(3)->GetName() == "Adjektive"; }, 2000));
    EXPECT_EQ(Lesson(3)->GetName(), "Adjektive");
    EXPECT_EQ(Lesson(1)->GetName(), "Nomen");
    EXPECT_TRUE(Pane()->HasFocus());
}
