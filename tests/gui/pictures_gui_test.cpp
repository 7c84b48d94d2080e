// The program's pictures: every drawing has ink, every toolbar of every
// window shows a picture on each button, and a context menu that names a
// toolbar shows that toolbar's pictures on its items.
#include <set>

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/aui/auibar.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/EditEntriesDlg.h"
#include "lang/LanguageTools.h"
#include "lessonview/PopupMenuPresenter.h"
#include "model/DocumentData.h"
#include "model/PopupMenuBuilder.h"
#include "tests/gui/TrainingFixture.h"
#include "widgets/Ids.h"
#include "widgets/Pictures.h"

namespace {
// Pixels that differ from the picture's background (transparent pixels, or
// the colour of its corner where there is no alpha or mask).
int Ink(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return 0;
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char r0 = image.GetRed(0, 0), g0 = image.GetGreen(0, 0), b0 = image.GetBlue(0, 0);
    int ink = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 64) continue;
            if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue())
                continue;
            if (!image.HasAlpha() && !image.HasMask() && image.GetRed(x, y) == r0 && image.GetGreen(x, y) == g0 &&
                image.GetBlue(x, y) == b0)
                continue;
            ++ink;
        }
    return ink;
}

// The colours of a picture's ink: a filled square has one.
size_t InkColours(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!image.HasAlpha() || image.GetAlpha(x, y) >= 64)
                colours.insert(image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
    return colours.size();
}

// Every toolbar under the window (the main window's are dockable bars).
void CollectToolbars(wxWindow* w, std::vector<wxWindow*>& out) {
    if (dynamic_cast<wxToolBar*>(w) || dynamic_cast<wxAuiToolBar*>(w)) out.push_back(w);
    for (wxWindow* child : w->GetChildren()) CollectToolbars(child, out);
}

// The pictures of a toolbar's buttons with their tooltips.
std::vector<std::pair<wxBitmap, wxString>> ButtonPictures(wxWindow* bar) {
    std::vector<std::pair<wxBitmap, wxString>> out;
    if (auto* tb = dynamic_cast<wxToolBar*>(bar)) {
        for (size_t i = 0; i < tb->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = tb->GetToolByPos(int(i));
            if (tool->IsButton()) out.push_back({tool->GetNormalBitmap(), tool->GetShortHelp()});
        }
    } else if (auto* aui = dynamic_cast<wxAuiToolBar*>(bar)) {
        for (size_t i = 0; i < aui->GetToolCount(); ++i) {
            const wxAuiToolBarItem* tool = aui->FindToolByIndex(int(i));
            if (tool->GetKind() == wxITEM_NORMAL || tool->GetKind() == wxITEM_CHECK ||
                tool->GetKind() == wxITEM_RADIO)
                out.push_back({tool->GetBitmapFor(aui), tool->GetShortHelp()});
        }
    }
    return out;
}

// The buttons of the window's toolbars without a picture with ink, named by
// window title and tooltip.
std::vector<std::string> ButtonsWithoutPicture(wxWindow* window) {
    std::vector<wxWindow*> bars;
    CollectToolbars(window, bars);
    std::vector<std::string> missing;
    for (wxWindow* bar : bars)
        for (const auto& [picture, tip] : ButtonPictures(bar))
            if (Ink(picture) < 12 || InkColours(picture) < 2)
                missing.push_back(std::string(window->GetLabel().utf8_str()) + ": " + std::string(tip.utf8_str()));
    return missing;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}
}  // namespace

TEST(Pictures, EveryDrawingHasInkAtToolbarAndIconSizes) {
    for (int id = pic::None + 1; id < pic::Count; ++id)
        for (int size : {16, 32}) {
            const wxBitmap b = pic::Bitmap(pic::Id(id), size);
            ASSERT_TRUE(b.IsOk()) << id << " at " << size;
            EXPECT_EQ(b.GetWidth(), size) << id;
            EXPECT_EQ(b.GetHeight(), size) << id;
            EXPECT_GT(Ink(b), size * size / 12) << id << " at " << size;
            // Not a filled square.
            EXPECT_GE(InkColours(b), 2u) << id << " at " << size;
        }
    EXPECT_FALSE(pic::Bitmap(pic::None).IsOk());
    EXPECT_TRUE(pic::Icon(pic::EditWindow).IsOk());
}

TEST(Pictures, SignsOfKanaAndKanjiPicturesAreWritten) {
    // The kana key differs from the bare key by its sign.
    const wxImage hiragana = pic::Bitmap(pic::Hiragana, 32).ConvertToImage();
    const wxImage katakana = pic::Bitmap(pic::Katakana, 32).ConvertToImage();
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (hiragana.GetRed(x, y) != katakana.GetRed(x, y) || hiragana.GetBlue(x, y) != katakana.GetBlue(x, y))
                ++differing;
    EXPECT_GT(differing, 30);
}

TEST(Pictures, ToolbarsMapTheirCommandsAndMenusShowTheirToolbarsPictures) {
    struct Case {
        int toolbar, command;
        pic::Id expected;
    } cases[] = {
        {toolbar::kDictionary, dictwincmd::kQuery, pic::Query},
        {toolbar::kDictionary, dictwincmd::kNoHandler, pic::Copy},
        {toolbar::kDictionary, dictwincmd::kShowCommon, pic::Common},
        {toolbar::kKanjiInfo, kanjicmd::kSelectSameRadical, pic::SameRadical},
        {toolbar::kKanjiSelection, kanjicmd::kQuery, pic::Dictionary},
        {toolbar::kEditor, texteditcmd::kConvertToKanji, pic::ConvertToKanji},
        {toolbar::kEditor, texteditcmd::kClear, pic::None},
        {toolbar::kEditEntries, editcmd::kFindDuplicates, pic::FindDuplicates},
        {toolbar::kTrainingMenu, trainingcmd::kDeclareKnown, pic::Known},
        {toolbar::kMatch, trainingcmd::kConsider2, pic::Column2},
        {toolbar::kLessonMenu, lessonmenucmd::kLearn, pic::Learn},
        {toolbar::kStack, ids::Match, pic::Match},
        {0, trainingcmd::kDeclareKnown, pic::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolbarPictureId(c.toolbar, c.command), c.expected) << c.toolbar << " " << c.command;
    // The main window's menus keep their stock pictures where the theme has them.
    EXPECT_GT(Ink(ToolbarPicture(toolbar::kStack, stackmenucmd::kCopy)), 12);
    EXPECT_GT(Ink(ToolbarPicture(toolbar::kLessonMenu, lessonmenucmd::kEdit)), 12);
    // Every command of the lesson menu's toolbar has its picture there, in
    // the menu: Rename as much as the others.
    for (int command : {lessonmenucmd::kRename, lessonmenucmd::kMoveUp, lessonmenucmd::kMoveDown,
                        lessonmenucmd::kRemove, lessonmenucmd::kLearn, lessonmenucmd::kTest, lessonmenucmd::kMatch,
                        lessonmenucmd::kEdit})
        EXPECT_GT(Ink(ToolbarPicture(toolbar::kLessonMenu, command)), 12) << command;

    // A laid-out menu: its items on the toolbar get pictures, a checked item
    // keeps its mark, a menu without a toolbar has none.
    PopupMenuLayout layout;
    layout.imageToolbar = toolbar::kTrainingMenu;
    PopupMenuNode known;
    known.text = "Known";
    known.id = trainingcmd::kDeclareKnown;
    PopupMenuNode other = known;
    other.text = "Other";
    other.id = 77;
    PopupMenuNode checked = known;
    checked.flags = popupmenu::kChecked;
    checked.id = trainingcmd::kPutBack;
    layout.items = {known, other, checked};
    std::unique_ptr<wxMenu> menu = BuildWxMenu(layout, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_GT(Ink(menu->FindItemByPosition(0)->GetBitmap()), 12);
    EXPECT_FALSE(menu->FindItemByPosition(1)->GetBitmap().IsOk());
    EXPECT_TRUE(menu->FindItemByPosition(2)->IsChecked());
    layout.imageToolbar = 0;
    menu = BuildWxMenu(layout, nullptr);
    EXPECT_FALSE(menu->FindItemByPosition(0)->GetBitmap().IsOk());

    // A menu built by hand: pictures in place, order and enabling kept.
    wxMenu hand;
    hand.Append(1000 + dictwincmd::kQuery, "Query");
    hand.Append(1000 + 5, "No picture");
    auto* sub = new wxMenu;
    sub->Append(1000 + dictwincmd::kAddToStack, "Add")->Enable(false);
    hand.AppendSubMenu(sub, "More");
    ShowToolbarPictures(hand, toolbar::kDictionary, [](int id) { return id - 1000; });
    EXPECT_EQ(hand.FindItemByPosition(0)->GetId(), 1000 + dictwincmd::kQuery);
    EXPECT_GT(Ink(hand.FindItemByPosition(0)->GetBitmap()), 12);
    EXPECT_EQ(hand.FindItemByPosition(1)->GetItemLabelText(), "No picture");
    wxMenuItem* add = sub->FindItemByPosition(0);
    EXPECT_GT(Ink(add->GetBitmap()), 12);
    EXPECT_FALSE(add->IsEnabled());
}

class PicturesGui : public TrainingGui {};

TEST_F(PicturesGui, EveryToolbarOfEveryWindowShowsPictures) {
    Open({{"Verbs", {{1, {"eins", "zwei"}}, {3, {"drei"}}}}});
    // The dictionary tools as a Japanese user has them.
    const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
    ASSERT_GT(japanese, 0);
    wxCommandEvent language(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japanese - 1));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(language);
    Pump(20);

    std::vector<wxWindow*> windows = {App().GetMainFrameWnd()};
    auto* tools = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
    ASSERT_NE(tools, nullptr);
    for (int tool = 0; tool <= 3; ++tool) {
        wxWindow* w = tools->GetWindow(tool);
        ASSERT_NE(w, nullptr) << tool;
        windows.push_back(w);
    }
    for (TrainingWindow which : {TrainingWindow::Learn, TrainingWindow::Test, TrainingWindow::Match}) {
        wxWindow* w = Host()->GetWindow(which);
        ASSERT_NE(w, nullptr);
        windows.push_back(w);
    }
    CEditEntriesDlg edit(nullptr, Data());
    edit.Open();
    windows.push_back(&edit);

    size_t toolbars = 0;
    for (wxWindow* w : windows) {
        std::vector<wxWindow*> bars;
        CollectToolbars(w, bars);
        EXPECT_FALSE(bars.empty()) << w->GetLabel();
        toolbars += bars.size();
        const std::vector<std::string> missing = ButtonsWithoutPicture(w);
        EXPECT_TRUE(missing.empty()) << "buttons without a picture:" << Joined(missing);
    }
    EXPECT_GE(toolbars, 9u);
    // The tool windows and the Edit dialog have icons of their own.
    for (wxWindow* w : {windows[1], windows[2], windows[3], windows[4], static_cast<wxWindow*>(&edit)})
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(w)) {
            EXPECT_FALSE(top->GetIcons().IsEmpty()) << top->GetLabel();
        }
}
