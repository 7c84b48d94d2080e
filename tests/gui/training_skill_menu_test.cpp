// The skill menu of Learn and Test opens below its toolbar button, where the
// user looks, whether the button was clicked or pressed with the pointer
// elsewhere, and shows the skills' names as they were typed.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "commands/CommandIds.h"
#include "lang/CodePage.h"
#include "model/DocumentData.h"
#include "model/Skill.h"
#include "platform/gui/ToolkitCall.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/TrainingKeysFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/MatchFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/ToolbarDialog.h"

namespace {

// Where the menu that opens next shows on the screen, taken once it has the
// keys (an item highlighted), and the labels of its items; then closed with
// Escape.
class MenuPlace : public wxEventFilter {
public:
    MenuPlace() { wxEvtHandler::AddFilter(this); }
    ~MenuPlace() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN && !menu) {
            menu = static_cast<wxMenuEvent&>(event).GetMenu();
            if (menu)
                for (const wxMenuItem* item : menu->GetMenuItems())
                    if (!item->IsSeparator())  // the text without the blanks that pad it
                        labels.push_back(item->GetItemLabelText().Trim().utf8_str().data());
            wxUIActionSimulator().Char(WXK_DOWN);
        } else if (event.GetEventType() == wxEVT_MENU_HIGHLIGHT && menu && !placed) {
            placed = true;
            at = Origin(menu);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        } else if (event.GetEventType() == wxEVT_MENU_CLOSE) {
            closed = true;
        }
        return Event_Skip;
    }
    wxMenu* menu = nullptr;
    std::vector<std::string> labels;
    bool placed = false, closed = false;
    wxPoint at{-1, -1};

private:
    // The screen origin of the toolkit window that holds the menu.
    static wxPoint Origin(wxMenu* m) {
        wxPoint p(-1, -1);
#ifdef __WXGTK__
        using Widget = void* (*)(void*);
        using GetOrigin = int (*)(void*, int*, int*);
        static auto toplevel = FindToolkitFunction<Widget>("gtk_widget_get_toplevel");
        static auto windowOf = FindToolkitFunction<Widget>("gtk_widget_get_window");
        static auto origin = FindToolkitFunction<GetOrigin>("gdk_window_get_origin");
        if (toplevel && windowOf && origin && m->m_menu)
            if (void* top = toplevel(m->m_menu))
                if (void* g = windowOf(top)) origin(g, &p.x, &p.y);
#endif
        return p;
    }
};

class SkillMenuGui : public TrainingKeysGui {};

}  // namespace

// The skill menu of Learn and Test opens at the lower left corner of its
// button: clicked with the pointer at the button's middle, and pressed with
// the pointer far away (as after a key), each twice, in two openings.
TEST_F(SkillMenuGui, TheSkillMenuOpensBelowItsButton) {
    OpenEntries(20);
    const struct {
        const char* name;
        int key;
        TrainingWindow which;
    } windows[] = {{"Learn", WXK_F3, TrainingWindow::Learn},
                   {"Test", WXK_F4, TrainingWindow::Test},
                   {"Learn again", WXK_F3, TrainingWindow::Learn}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        CTrainingFrame* frame = OpenWith<CTrainingFrame>(w.key, w.which);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(gui::WaitUntilPlaced(frame, gui::Placed{3}));
        wxToolBar* bar = frame->GetToolBar();
        ASSERT_NE(bar, nullptr);
        const wxRect tool = ToolbarToolScreenRect(bar, ids::WxId(trainingcmd::kSkills));
        ASSERT_FALSE(tool.IsEmpty());
        for (int round = 1; round <= 2; ++round) {
            for (bool click : {true, false}) {
                SCOPED_TRACE(std::string(click ? "clicked" : "pressed away from the pointer") + ", round " +
                             std::to_string(round));
                wxUIActionSimulator sim;
                MenuPlace place;
                if (click) {
                    sim.MouseMove(tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2));
                    Pump(30);
                    sim.MouseClick();
                } else {
                    const wxRect r = frame->GetScreenRect();
                    sim.MouseMove(r.GetRight() - 20, r.GetBottom() - 20);
                    Pump(30);
                    TrainingGui::Tool(frame, trainingcmd::kSkills);
                }
                ASSERT_TRUE(Within([&] { return place.closed; }, 5000, "skill menu shown and closed"));
                ASSERT_TRUE(place.placed);
                const wxPoint want = tool.GetBottomLeft();
                EXPECT_LE(std::abs(place.at.x - want.x), 6) << place.at.x << "," << place.at.y << " want "
                                                             << want.x << "," << want.y;
                EXPECT_LE(std::abs(place.at.y - want.y), 6) << place.at.x << "," << place.at.y << " want "
                                                             << want.x << "," << want.y;
                EXPECT_TRUE(Within([&] { return frame->IsActive(); }, 3000, "window active again"));
            }
        }
        CloseWithAltF4(frame);
    }
}

// The skill menu shows each skill's name as the File Options page does, in
// the code page of names 1252 and 932, in Learn and in Test, each opened
// twice.
TEST_F(SkillMenuGui, TheSkillMenuShowsTheSkillNamesAsTyped) {
    const struct {
        int ansiCodePage;
        const char* name;  // UTF-8
    } skills[] = {{1252, "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xC3\xBC" "ben"},  // Größe € üben
                  {932, "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xAE\xE7\xB7\xB4\xE7\xBF\x92"}};  // 漢字の練習
    OpenEntries(5);
    for (const auto& skill : skills) {
        SCOPED_TRACE(skill.ansiCodePage);
        profile->WriteInt("Options", "AnsiCodePage", skill.ansiCodePage);
        AddSkill(Data().GetSkills(), 3, 1, 2, 0, Utf8ToCodePage(skill.name, 0), false);
        const struct {
            const char* name;
            int key;
            TrainingWindow which;
        } windows[] = {{"Learn", WXK_F3, TrainingWindow::Learn}, {"Test", WXK_F4, TrainingWindow::Test}};
        for (const auto& w : windows) {
            SCOPED_TRACE(w.name);
            CTrainingFrame* frame = OpenWith<CTrainingFrame>(w.key, w.which);
            ASSERT_NE(frame, nullptr);
            for (int opening = 1; opening <= 2; ++opening) {
                MenuPlace menu;
                TrainingGui::Tool(frame, trainingcmd::kSkills);
                ASSERT_TRUE(Within([&] { return menu.closed; }, 5000, "skill menu shown and closed"));
                EXPECT_NE(std::find(menu.labels.begin(), menu.labels.end(), skill.name), menu.labels.end())
                    << opening << ": " << testing::PrintToString(menu.labels);
                EXPECT_TRUE(Within([&] { return frame->IsActive(); }, 3000, "window active again"));
            }
            CloseWithAltF4(frame);
        }
    }
}
