// A lesson's popup menu quotes the lesson's name in its bold title line. A
// very long name (10,000 letters, or 100 lines) is cut there by the width it
// is drawn at, so that the menu, opened by a real right click on the lesson
// button, lies within the screen's work area; the title ends in an ellipsis.
// Each menu is opened twice. The names are of "W", the widest letter of the
// default GUI font (DejaVu Sans under Xvfb): the 200 characters the title
// keeps of a name are far wider than the 1280-pixel screen in any font.
#include <string>

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "lessonview/LessonView.h"
#include "platform/gui/ToolkitCall.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/TrainingFixture.h"

namespace {
// The first menu the program opens, and its title line as shown.
class MenuWatch : public wxEventFilter {
public:
    MenuWatch() { wxEvtHandler::AddFilter(this); }
    ~MenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN && title_.empty())
            if (wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu())
                if (menu->GetMenuItemCount() > 0) title_ = menu->FindItemByPosition(0)->GetItemLabelText();
        return Event_Skip;
    }
    const wxString& Title() const { return title_; }

private:
    wxString title_;
};

// The rectangle on the screen of the toolkit's shown menu window (empty
// while none is shown).
wxRect ShownMenuRect() {
    using GList = struct _GList {
        void* data;
        _GList* next;
        _GList* prev;
    };
    static auto list = FindToolkitFunction<GList* (*)()>("gtk_window_list_toplevels");
    static auto visible = FindToolkitFunction<int (*)(void*)>("gtk_widget_get_mapped");
    static auto freeList = FindToolkitFunction<void (*)(GList*)>("g_list_free");
    static auto type = FindToolkitFunction<int (*)(void*)>("gtk_window_get_window_type");
    static auto typeName = FindToolkitFunction<const char* (*)(void*)>("g_type_name_from_instance");
    static auto gdkWindow = FindToolkitFunction<void* (*)(void*)>("gtk_widget_get_window");
    static auto origin = FindToolkitFunction<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    static auto width = FindToolkitFunction<int (*)(void*)>("gdk_window_get_width");
    static auto height = FindToolkitFunction<int (*)(void*)>("gdk_window_get_height");
    if (!list || !visible || !freeList || !type || !typeName || !gdkWindow || !origin || !width || !height) {
        ADD_FAILURE() << "the toolkit's calls are missing";
        return wxRect();
    }
    wxRect found;
    GList* all = list();
    for (GList* l = all; l; l = l->next) {
        const char* name = typeName(l->data);
        if (!visible(l->data) || type(l->data) != 1 || (name && std::string(name) == "GtkTooltipWindow")) continue;
        void* g = gdkWindow(l->data);
        if (!g) continue;
        int x = 0, y = 0;
        origin(g, &x, &y);
        found = wxRect(x, y, width(g), height(g));
    }
    freeList(all);
    return found;
}

class PopupMenuFitsTheScreen : public TrainingGui {
protected:
    CLessonPane* Pane() { return dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetPane(); }
};
}  // namespace

TEST_F(PopupMenuFitsTheScreen, TheTitleOfALessonWithAVeryLongNameIsCutToTheScreen) {
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += std::string(30, 'W') + (i < 99 ? "\r\n" : "");
    Open({{std::string(10000, 'W'), {{2, {"eins"}}}}, {lines, {{2, {"zwei"}}}}});
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    ASSERT_TRUE(Within([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; }, 3000,
                       "lesson view painted"));
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    for (int round = 0; round < 2; ++round) {
        for (size_t lesson : {size_t(0), size_t(1)}) {
            SCOPED_TRACE((lesson == 0 ? "10,000 letters, showing " : "100 lines, showing ") +
                         std::to_string(round + 1));
            MenuWatch watch;
            wxRect menu, last;
            // The menu runs its own loop: the steps look at it from there.
            gui::ModalSteps steps(
                {{"right click on the lesson button",
                  [&] {
                      gui::ClickStack(Pane(), lesson, 0, wxMOUSE_BTN_RIGHT);
                      return true;
                  }},
                 // Shown, and placed: it keeps its place from one look to the next.
                 {"popup menu shown and placed",
                  [&] {
                      last = menu;
                      menu = ShownMenuRect();
                      return !menu.IsEmpty() && !watch.Title().empty() && menu == last;
                  }},
                 {"Escape closes the menu",
                  [] {
                      wxUIActionSimulator().Char(WXK_ESCAPE);
                      return true;
                  }},
                 {"popup menu closed", [] { return ShownMenuRect().IsEmpty(); }}},
                20000);
            ASSERT_TRUE(steps.AllDone(20000)) << steps.Stuck();
            EXPECT_LE(menu.width, area.width * 2 / 3 + 200) << "menu " << menu.width << " px wide";
            EXPECT_TRUE(area.Contains(menu))
                << "menu at " << menu.x << "," << menu.y << " " << menu.width << "x" << menu.height
                << " beyond the work area " << area.x << "," << area.y << " " << area.width << "x" << area.height;
            EXPECT_TRUE(watch.Title().EndsWith(ellipsis)) << watch.Title().utf8_string().substr(0, 300);
            EXPECT_TRUE(watch.Title().StartsWith("[WWWW")) << watch.Title().utf8_string().substr(0, 300);
        }
    }
}
