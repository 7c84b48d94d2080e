// The keyboard walk through the dialogs: each dialog opened as the user
// opens it (a real key where one opens it, else its menu command), then each way of opening and closing something inside it
// (a Tab round, a page change, a drop-down list, a popup menu, a dialog of
// its own, a cell editor). After every step the dialog is active, holds a
// focused control that shows it has the focus, and a real key reaches that
// control; closed, it gives the keys back to the lesson view.
#include <wx/listctrl.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>

#include "app/AboutDlg.h"
#include "app/FindEntriesDlg.h"
#include "app/MainFrame.h"
#include "app/MemoraView.h"
#include "colormodes/gui/ColorModeDetailsDlg.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "dict/DictionaryFile.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ListCreator.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "editing/gui/EditEntriesDlg.h"
#include "editing/gui/ImportWizard.h"
#include "lang/gui/SelectLanguageDlg.h"
#include "lang/gui/TextRenderer.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/MenuKeys.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/gui/TrainingFixture.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TestFrame.h"
#include "training/gui/TrainingFrame.h"
#include "training/gui/TrainingPanes.h"
#include "input/gui/StrategyEdit.h"
#include "tests/gui/ToolkitWarnings.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"

namespace {

template <class T>
std::function<bool(wxDialog*)> Is() {
    return [](wxDialog* d) { return dynamic_cast<T*>(d) != nullptr; };
}

wxWindow* Focused(wxDialog* d) { return FocusedControlIn(d); }

// A Tab stop the user sees: a control (buttons, fields, lists, the grid's
// cells), not a bare panel or a painted strip that draws no focus.
bool ShowsFocus(wxWindow* w) {
    if (!w) return false;
    // Labels and pictures take no keys.
    if (dynamic_cast<CStrategyStatic*>(w) || dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBitmap*>(w))
        return false;
    if (dynamic_cast<wxControl*>(w) || dynamic_cast<wxGrid*>(w) || dynamic_cast<wxVListBox*>(w)) return true;
    for (wxWindow* p = w->GetParent(); p && !p->IsTopLevel(); p = p->GetParent())
        if (dynamic_cast<wxGrid*>(p)) return true;
    return false;
}

// Tab (or Shift+Tab) goes from stop to stop, each one a control that shows
// the focus, and comes back to where it started.
::testing::AssertionResult TabRound(wxDialog* d, bool backward, const std::string& step) {
    wxWindow* start = Focused(d);
    if (!start) return ::testing::AssertionFailure() << step << ": no focused control to start from";
    std::string path = Describe(start);
    wxWindow* last = start;
    bool again = false;  // a box with a field and a button takes two stops
    for (int i = 0; i < 40; ++i) {
        RealKey(WXK_TAB, backward ? wxMOD_SHIFT : 0);
        wxWindow* now = nullptr;
        WaitFor([&] { return (now = Focused(d)) != nullptr && now != last; }, 1000);
        path += " > " + Describe(now);
        if (!now) return ::testing::AssertionFailure() << step << ": Tab left no focused control: " << path;
        if (now == last && dynamic_cast<wxComboBox*>(now) && !again) {
            again = true;
            continue;
        }
        again = false;
        if (now == last)
            return ::testing::AssertionFailure() << step << ": Tab does nothing on " << Describe(now) << ": " << path
                                                 << " (screenshot: " << SaveScreenshot(step) << ")";
        if (!ShowsFocus(now))
            return ::testing::AssertionFailure() << step << ": a Tab stop that shows no focus: " << path
                                                 << " (screenshot: " << SaveScreenshot(step) << ")";
        if (now == start) return ::testing::AssertionSuccess();
        last = now;
    }
    return ::testing::AssertionFailure() << step << ": Tab never came back: " << path;
}

// Two pictures of the screen alike.
bool SamePixels(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    return std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3) == 0;
}

// What the window shows once its painting has settled (two looks in a row
// alike; a blinking caret never settles: the last look after a while).
wxImage SettledPixels(wxTopLevelWindow* w) {
    wxImage last = ScreenPixels(w);
    for (int i = 0; i < 20; ++i) {
        Pump(30);
        wxImage now = ScreenPixels(w);
        if (SamePixels(now, last)) return now;
        last = now;
    }
    return last;
}

// The part of a window's picture (its client area, as ScreenPixels reads
// it) where control w and the focus ring drawn around it are.
wxImage PartAround(const wxImage& picture, wxTopLevelWindow* d, wxWindow* w) {
    wxRect r = w->GetScreenRect();
    // A control laid out right to left inside a left-to-right window is
    // placed by the toolkit at the mirror of where it says it is: its
    // rectangle ends where it says it starts.
    if (w->GetLayoutDirection() == wxLayout_RightToLeft && w->GetParent() &&
        w->GetParent()->GetLayoutDirection() != wxLayout_RightToLeft)
        r.x -= r.width - 1;
    r.Inflate(3);
    r.Offset(-d->ClientToScreen(wxPoint(0, 0)));
    r.Intersect(wxRect(picture.GetSize()));
    return r.IsEmpty() ? wxImage() : picture.GetSubImage(r);
}

// The Tab walk as the user sees it: Tab (Shift+Tab when backward) from stop
// to stop until the focus is back where it started; at every stop the new
// stop itself looks different from before: it shows its focus (the focus
// leaving the stop before is no sign of it).
::testing::AssertionResult EveryStopShowsItsFocus(wxTopLevelWindow* d, bool backward, const std::string& step) {
    wxWindow* start = FocusedControlIn(d);
    if (!start) return ::testing::AssertionFailure() << step << ": no focused control to start from";
    std::string path = Describe(start);
    wxWindow* last = start;
    wxImage before = SettledPixels(d);
    for (int i = 0; i < 40; ++i) {
        RealKey(WXK_TAB, backward ? wxMOD_SHIFT : 0);
        wxWindow* now = nullptr;
        WaitFor([&] { return (now = FocusedControlIn(d)) != nullptr && now != last; }, 1000);
        path += " > " + Describe(now);
        // A text field that takes Tab as a character ends the walk.
        if (now == last && dynamic_cast<wxControl*>(now) && !dynamic_cast<wxButton*>(now))
            return ::testing::AssertionSuccess();
        if (!now || now == last)
            return ::testing::AssertionFailure() << step << ": Tab moved no focus: " << path;
        const wxImage was = PartAround(before, d, now);
        if (!WaitFor([&] { return !SamePixels(PartAround(ScreenPixels(d), d, now), was); }, 2000))
            return ::testing::AssertionFailure() << step << ": the stop " << Describe(now)
                                                 << " looks like the one before (no focus shown): " << path
                                                 << " (screenshot: " << SaveScreenshot(step) << ")";
        if (now == start) return ::testing::AssertionSuccess();
        before = SettledPixels(d);
        last = now;
    }
    return ::testing::AssertionFailure() << step << ": Tab never came back: " << path;
}

// The width of the part of picture a that differs from picture b (0 when
// alike).
int ChangedWidth(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return a.IsOk() ? a.GetWidth() : 0;
    int left = a.GetWidth(), right = -1;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// Tab until the focused control is one for which pred holds.
// Walks with Tab (Shift+Tab when backward) until pred holds for the focus.
bool TabTo(wxDialog* d, const std::function<bool(wxWindow*)>& pred, bool backward = false) {
    for (int i = 0; i < 40; ++i) {
        if (pred(Focused(d))) return true;
        RealKey(WXK_TAB, backward ? wxMOD_SHIFT : wxMOD_NONE);
        WaitFor([&] { return Focused(d) != nullptr; }, 500);
    }
    return pred(Focused(d));
}

std::function<bool(wxWindow*)> ButtonLabelled(const wxString& label) {
    return [label](wxWindow* w) {
        auto* b = dynamic_cast<wxButton*>(w);
        return b && b->GetLabel() == label;
    };
}

class DialogKeysGui : public TrainingGui {
protected:
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    CLessonPane* Pane() {
        return dynamic_cast<CMemoraView*>(Active()->GetFirstView())->GetLessonView()->GetPane();
    }
    void Start() {
        Open({{"Lesson 1", {{2, {"eins", "zwei"}}}}, {"Lesson 2", {{2, {"drei"}}}}});
        ASSERT_TRUE(KnownState(Main()));
        ASSERT_TRUE(Within([&] { return Pane()->IsShownOnScreen() && Pane()->GetLastPaintedRows().last > 0; },
                           3000, "lesson view painted"));
        gui::ClickStack(Pane(), 0, 2);
        ASSERT_TRUE(Within([&] { return Pane()->HasFocus() && Data().IsCurrentStack(Lesson(0)->GetStack(2)); },
                           2000, "stack focused"));
    }
    // After each step: the dialog is active and a real key reaches its
    // focused control.
    static void ExpectKeys(wxDialog* d, const std::string& step) {
        EXPECT_TRUE(Within([&] { return d->IsActive(); }, 3000, step + ": dialog active"))
            << "active: " << Describe(ActiveTopLevel());
        EXPECT_TRUE(KeysReachFocusedControl(step));
        EXPECT_TRUE(ShowsFocus(Focused(d))) << step << ": the focus is on " << Describe(Focused(d));
    }
    // The lesson view has the keys (no arrow keys: the walk's own stack).
    void ExpectLessonViewHasTheKeys(const std::string& step) { gui::ExpectLessonViewHasTheKeys(step, -1); }
    // A command of the menu bar, as its item sends it.
    void Menu(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(Main());
        Main()->GetEventHandler()->ProcessEvent(e);
    }
};

// Closes dialog d with Escape.
void EscapeCloses(wxDialog* d, const std::string& step) {
    wxWeakRef<wxDialog> weak(d);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(Within([&] { return !weak || !weak->IsShown(); }, 3000, step + ": Escape closes"));
    if (weak && weak->IsModal()) weak->EndModal(wxID_CANCEL);
}

}  // namespace

// The walk, one row per dialog: how the user opens it, then what is done in
// it. Each row ends with the dialog closed by Escape and the keys back in
// the lesson view.
TEST_F(DialogKeysGui, KeyboardWalk) {
    ToolkitWarnings toolkit;
    Start();
    struct Row {
        const char* name;
        std::function<bool(wxDialog*)> is;  // null: a dialog without a modal run
        std::function<void()> open;
        std::function<void(wxDialog*)> steps;
    };
    // The Kanji selection window opened by its key in a Japanese document
    // (langId: the desktop's language, null for none), and its steps.
    std::unique_ptr<gui::ScopedLangId> desktop;
    bool nativeQuery = false;
    auto openKanjiSelection = [&](const char* langId) {
        desktop = std::make_unique<gui::ScopedLangId>(langId);
        nativeQuery = langId != nullptr;
        profile->WriteString(kDictFilesSection, kKanjidicValue, std::string(MEMORA_FIXTURES) + "/dict/small.kanjidic");
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
        profile->WriteString(kDictFilesSection, "Edict1", "+|t|" + std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict||18||0");
        Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
        RealKey(WXK_F7);
    };
    auto kanjiSelectionSteps = [&](wxDialog* d) {
        auto* selection = dynamic_cast<CKanjiSelectDlg*>(d);
        ASSERT_NE(selection, nullptr) << Describe(d);
        ASSERT_EQ(selection->GetQueryField()->IsNative(), nativeQuery) << "a window made for this row";
        ExpectKeys(d, "opened");
        EXPECT_TRUE(EveryStopShowsItsFocus(d, false, "Kanji selection: Tab walk"));
        EXPECT_TRUE(EveryStopShowsItsFocus(d, true, "Kanji selection: Shift+Tab walk"));
        for (int round = 1; round <= 2; ++round) {
            const std::string step = "radical chart " + std::to_string(round);
            ASSERT_TRUE(TabTo(d, ButtonLabelled(">")));
            wxUIActionSimulator().Char(WXK_SPACE);
            ASSERT_TRUE(Within([&] { return selection->GetRadicalChart()->IsShown(); }, 3000, step + " shown"));
            wxUIActionSimulator().Char(WXK_ESCAPE);
            EXPECT_TRUE(Within([&] { return !selection->GetRadicalChart()->IsShown(); }, 3000, step + " closed"));
            ExpectKeys(d, step + " closed with Escape");
            EXPECT_TRUE(ButtonLabelled(">")(Focused(d))) << Describe(Focused(d));
        }
        EscapeCloses(d, "Kanji selection");
        Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("English") - 1);
        desktop.reset();
    };
    // The dictionary window opened by F6 in a Japanese document (langId as
    // for Kanji selection), and its steps.
    auto openDictionary = [&](const char* langId) {
        desktop = std::make_unique<gui::ScopedLangId>(langId);
        nativeQuery = langId != nullptr;
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 1);
        profile->WriteString(kDictFilesSection, "Edict1", "+|t|" + std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict||18||0");
        Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
        RealKey(WXK_F6);
    };
    auto dictionarySteps = [&](wxDialog* d) {
        auto* dict = dynamic_cast<CListCreator*>(d);
        ASSERT_NE(dict, nullptr) << Describe(d);
        ASSERT_EQ(dict->GetQueryField()->IsNative(), nativeQuery) << "a window made for this row";
        ASSERT_EQ(dict->GetResultList()->GetItemCount(), 0);
        ExpectKeys(d, "opened");
        EXPECT_TRUE(EveryStopShowsItsFocus(d, false, "Dictionary: Tab walk"));
        EXPECT_TRUE(EveryStopShowsItsFocus(d, true, "Dictionary: Shift+Tab walk"));
        EscapeCloses(d, "Dictionary");
        Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("English") - 1);
        desktop.reset();
    };
    const std::vector<Row> rows = {
        // Every page, its Tab round, a drop-down list, the language chooser
        // and a detail dialog opened from it.
        {"File Options", Is<COptionsSheetDlg>(), [&] { Menu(ids::FileOptions); }, [&](wxDialog* d) {
             ExpectKeys(d, "opened");
             EXPECT_TRUE(TabRound(d, false, "Entries: Tab round"));
             EXPECT_TRUE(TabRound(d, true, "Entries: Shift+Tab round"));
             // The language chooser of attribute 1 and back.
             ASSERT_TRUE(TabTo(d, ButtonLabelled("...")));
             wxWindow* pick = Focused(d);
             {
                 gui::ModalSteps chooser({gui::OnModal("Select Language", Is<CSelectLanguageDlg>(), [](wxDialog* l) {
                     ExpectKeys(l, "Select Language opened");
                     EscapeCloses(l, "Select Language");
                 })});
                 RealKey(WXK_SPACE);
                 EXPECT_TRUE(chooser.AllDone(5000)) << "Select Language shown and closed";
             }
             ExpectKeys(d, "after Select Language");
             EXPECT_EQ(Focused(d), pick) << Describe(Focused(d));
             // ColorMode: its Tab round and the details dialog.
             RealKey(WXK_PAGEDOWN, wxMOD_CONTROL);
             ExpectKeys(d, "ColorMode page");
             EXPECT_TRUE(TabRound(d, false, "ColorMode: Tab round"));
             ASSERT_TRUE(TabTo(d, ButtonLabelled("Advanced...")));
             wxWindow* advanced = Focused(d);
             {
                 gui::ModalSteps details({gui::OnModal(
                     "the details", [](wxDialog* x) { return x->GetTitle().EndsWith("Details"); }, [](wxDialog* x) {
                         ExpectKeys(x, "details opened");
                         EscapeCloses(x, "details");
                     })});
                 RealKey(WXK_SPACE);
                 EXPECT_TRUE(details.AllDone(5000)) << "details shown and closed";
             }
             ExpectKeys(d, "after the details");
             EXPECT_EQ(Focused(d), advanced) << Describe(Focused(d));
             // TestDialog: a drop-down list opened and closed with keys keeps the
             // focus on its box.
             RealKey(WXK_PAGEDOWN, wxMOD_CONTROL);
             ExpectKeys(d, "TestDialog page");
             EXPECT_TRUE(TabRound(d, false, "TestDialog: Tab round"));
             ASSERT_TRUE(TabTo(d, [](wxWindow* w) { return dynamic_cast<wxChoice*>(w) && !dynamic_cast<wxComboBox*>(w); }));
             wxWindow* box = Focused(d);
             RealKey(WXK_SPACE);
             Pump(300);
             RealKey(WXK_ESCAPE);
             ExpectKeys(d, "after the drop-down list");
             EXPECT_EQ(Focused(d), box) << Describe(Focused(d));
             for (const char* page : {"LearnDialog page", "MatchDialog page"}) {
                 RealKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                 ExpectKeys(d, page);
                 EXPECT_TRUE(TabRound(d, false, std::string(page) + ": Tab round"));
             }
             EscapeCloses(d, "File Options");
         }},
        // The cell editor (F2, Escape; Insert, Escape), the context menu from
        // Shift+F10 and from the Menu key, and the question at the end.
        {"Edit dialog", Is<CEditEntriesDlg>(), [&] {
             ui->answers = {ui::IdNo};
             wxUIActionSimulator().Char(WXK_F2);
         }, [&](wxDialog* d) {
             auto* dlg = dynamic_cast<CEditEntriesDlg*>(d);
             ExpectKeys(d, "opened");
             EXPECT_TRUE(dlg->GetGrid()->IsDescendant(Focused(d))) << Describe(Focused(d));
             RealKey(WXK_F2);
             EXPECT_TRUE(Within([&] { return dlg->GetCellEditor() && dlg->GetCellEditor()->HasFocus(); }, 2000,
                                "F2 edits the cell"));
             ExpectKeys(d, "cell editor");
             RealKey(WXK_ESCAPE);
             EXPECT_TRUE(d->IsShown()) << "Escape in the cell editor only ends the editing";
             ExpectKeys(d, "cell editor cancelled");
             EXPECT_TRUE(dlg->GetGrid()->IsDescendant(Focused(d))) << Describe(Focused(d));
             for (int key : {int(WXK_F10), int(WXK_MENU)}) {
                 const std::string how = key == WXK_F10 ? "Shift+F10 menu" : "Menu key menu";
                 MenuEscaper esc;
                 wxUIActionSimulator().Char(key, key == WXK_F10 ? wxMOD_SHIFT : 0);
                 EXPECT_TRUE(Within([&] { return esc.closed; }, 3000, how + " opened and closed"));
                 ExpectKeys(d, how);
                 EXPECT_TRUE(dlg->GetGrid()->IsDescendant(Focused(d))) << Describe(Focused(d));
             }
             RealKey(WXK_INSERT);
             EXPECT_TRUE(Within([&] { return dlg->GetCellEditor() && dlg->GetCellEditor()->HasFocus(); }, 2000,
                                "Insert edits a new row"));
             ExpectKeys(d, "new row");
             RealKey(WXK_ESCAPE);
             ExpectKeys(d, "new row cancelled");
             EscapeCloses(d, "Edit dialog");
         }},
        // The Tab round of each page, Next and Back.
        {"List Import Wizard", Is<CImportWizard>(), [&] { Menu(ids::ImportWizard); }, [&](wxDialog* d) {
             auto* w = dynamic_cast<CImportWizard*>(d);
             ExpectKeys(d, "page 1 opened");
             // The source text takes Tab as a TAB (English: a native field);
             // Shift+Tab leaves it.
             CStrategyEdit* source = w->SourcePage()->GetEdit();
             w->SourcePage()->SelectLanguage(w->SourcePage()->GetLanguageBox()->FindString("English"));
             source->SetFocus();
             ASSERT_TRUE(Within([&] { return source->HasFocus(); }, 2000, "source text focused"));
             for (const char* part : {"dog", "\t", "Hund", "\t", "noun one"}) {
                 if (*part == '\t') RealKey(WXK_TAB);
                 else wxUIActionSimulator().Text(part);
             }
             ExpectKeys(d, "Tab typed in the source text");
             EXPECT_EQ(source->GetText(), "dog\tHund\tnoun one");
             EXPECT_TRUE(TabRound(d, true, "page 1: Shift+Tab round"));
             for (int page : {1, 2}) {
                 const std::string name = "page " + std::to_string(page + 1);
                 // Backward: Tab in the source text types a TAB.
                 ASSERT_TRUE(TabTo(d, ButtonLabelled("&Next >"), true) || TabTo(d, ButtonLabelled("Next >"), true))
                     << Describe(Focused(d));
                 RealKey(WXK_SPACE);
                 EXPECT_TRUE(Within([&] { return w->GetCurrentPageIndex() == page; }, 3000, name + " shown"));
                 ExpectKeys(d, name + " opened");
                 EXPECT_TRUE(TabRound(d, false, name + ": Tab round"));
             }
             ASSERT_TRUE(TabTo(d, ButtonLabelled("< &Back")) || TabTo(d, ButtonLabelled("< Back")));
             RealKey(WXK_SPACE);
             EXPECT_TRUE(Within([&] { return w->GetCurrentPageIndex() == 1; }, 3000, "Back to page 2"));
             ExpectKeys(d, "Back to page 2");
             EscapeCloses(d, "wizard");
         }},
        // Typing, Enter, the Tab rounds.
        {"Find entries", nullptr, [] { wxUIActionSimulator().Char('f', wxMOD_CONTROL); }, [&](wxDialog* d) {
             ExpectKeys(d, "opened");
             wxUIActionSimulator().Text("zw");
             RealKey(WXK_RETURN);
             auto* find = dynamic_cast<CFindEntriesDlg*>(d);
             EXPECT_TRUE(Within([&] { return find->GetResultCount() == 1; }, 2000, "Enter applies the filter"));
             ExpectKeys(d, "filter applied");
             EXPECT_TRUE(TabRound(d, false, "Tab round"));
             EXPECT_TRUE(TabRound(d, true, "Shift+Tab round"));
             EscapeCloses(d, "Find");
         }},
        {"About", Is<CAboutDlg>(), [&] { Menu(ids::AppAbout); }, [&](wxDialog* d) {
             ExpectKeys(d, "About opened");
             EXPECT_TRUE(TabRound(d, false, "About: Tab round"));
             EscapeCloses(d, "About");
         }},
        {"Select Language", Is<CSelectLanguageDlg>(), [&] { Menu(ids::Languages); }, [&](wxDialog* d) {
             ExpectKeys(d, "Select Language opened");
             EXPECT_TRUE(TabRound(d, false, "Select Language: Tab round"));
             EscapeCloses(d, "Select Language");
         }},
        // The setup is offered while a language whose dictionaries can be
        // searched is current.
        {"Dictionary files", Is<CDictFilesDlg>(), [&] {
             Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
             Menu(ids::DictSetup);
         }, [&](wxDialog* d) {
             ExpectKeys(d, "opened");
             EXPECT_TRUE(TabRound(d, false, "Tab round"));
             EscapeCloses(d, "Dictionary files");
         }},
        // The radical chart from ">" with Tab and Space, twice: Escape closes
        // the chart and the keys are back on ">".
        {"Kanji selection", nullptr, [&] { openKanjiSelection(nullptr); }, kanjiSelectionSteps},
        // Its first opening again, on a Japanese desktop: the query field is
        // the toolkit's own.
        {"Kanji selection, the toolkit's query field", nullptr, [&] { openKanjiSelection("1041"); },
         kanjiSelectionSteps},
        // Its lists, fields and buttons: every stop shows the focus (the
        // kanji glyphs are pictures, no stops).
        {"Kanji information", nullptr, [&] {
             Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
             GetLanguageTools()->ShowKanjiInfo(Utf8ToCodePage("\xE6\xB0\xB4\xE6\x97\xA5", 932), 0);  // 水日
         }, [&](wxDialog* d) {
             ASSERT_NE(dynamic_cast<CKanjiInfoDlg*>(d), nullptr) << Describe(d);
             ExpectKeys(d, "opened");
             EXPECT_TRUE(EveryStopShowsItsFocus(d, false, "Kanji information: Tab walk"));
             EXPECT_TRUE(EveryStopShowsItsFocus(d, true, "Kanji information: Shift+Tab walk"));
             ExpectKeys(d, "after the walks");
             EscapeCloses(d, "Kanji information");
             Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("English") - 1);
         }},
        // The dictionary window opened by F6 with no text: its query field,
        // the dictionaries, the filters and the empty result list each show
        // the focus. Both field kinds.
        {"Dictionary", nullptr, [&] { openDictionary(nullptr); }, dictionarySteps},
        {"Dictionary, the toolkit's query field", nullptr, [&] { openDictionary("1041"); }, dictionarySteps},
        // Find entries by its key: the pattern, its options, the empty
        // result list and the buttons.
        {"Find entries", nullptr, [&] { RealKey('F', wxMOD_CONTROL); }, [&](wxDialog* d) {
             ASSERT_NE(dynamic_cast<CFindEntriesDlg*>(d), nullptr) << Describe(d);
             ExpectKeys(d, "opened");
             EXPECT_TRUE(EveryStopShowsItsFocus(d, false, "Find entries: Tab walk"));
             EXPECT_TRUE(EveryStopShowsItsFocus(d, true, "Find entries: Shift+Tab walk"));
             EscapeCloses(d, "Find entries");
         }},
        // The advanced settings of a language: its check boxes too.
        {"Advanced script settings", Is<CAdvancedScriptDlg>(), [&] {
             FontSpec font;
             font.face = "DejaVu Sans";
             font.heightTenths = 140;
             font.charset = 161;
             CAdvancedScriptDlg dlg(nullptr, font, "Greek", 161);
             dlg.ShowModal();
         }, [&](wxDialog* d) {
             ExpectKeys(d, "opened");
             EXPECT_TRUE(EveryStopShowsItsFocus(d, false, "Advanced: Tab walk"));
             EXPECT_TRUE(EveryStopShowsItsFocus(d, true, "Advanced: Shift+Tab walk"));
             // The check box with its text before its box shows its focus
             // around its text, not only as a tint of its small box: what
             // changes as it gets the keys spans most of its width. Twice.
             auto labelled = [](const wxString& label) {
                 return [label](wxWindow* w) {
                     auto* c = dynamic_cast<wxCheckBox*>(w);
                     return c && c->GetLabel() == label;
                 };
             };
             for (int round = 1; round <= 2; ++round) {
                 SCOPED_TRACE(round);
                 // The walk ended in the test field, which takes Tab.
                 wxWindow* box = nullptr;
                 std::function<void(wxWindow*)> find = [&](wxWindow* w) {
                     for (wxWindow* c : w->GetChildren()) {
                         if (labelled("Show only Fonts with Script selected below")(c)) box = c;
                         find(c);
                     }
                 };
                 find(d);
                 ASSERT_NE(box, nullptr);
                 // Its look without the focus, then with it.
                 wxWindow* other = Focused(d);
                 ASSERT_NE(other, box);
                 const wxImage before = SettledPixels(d);
                 box->SetFocus();
                 ASSERT_TRUE(WaitFor([&] { return Focused(d) == box; }, 2000)) << Describe(Focused(d));
                 const wxImage was = PartAround(before, d, box);
                 int changed = 0;
                 EXPECT_TRUE(WaitFor([&] {
                     changed = ChangedWidth(PartAround(ScreenPixels(d), d, box), was);
                     return changed >= box->GetSize().x / 2;
                 }, 2000)) << "changed " << changed << " of " << box->GetSize().x << " pixels across (screenshot: "
                           << SaveScreenshot("Advanced: the check box's focus") << ")";
                 other->SetFocus();
                 ASSERT_TRUE(WaitFor([&] { return Focused(d) == other; }, 2000));
             }
             EscapeCloses(d, "Advanced script settings");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(KnownState(Main()));
        ASSERT_TRUE(Within([&] { return Pane()->HasFocus(); }, 2000, "lesson view focused at start"));
        if (row.is) {
            bool shown = false;
            gui::ModalSteps runner({gui::OnModal(row.name, row.is, row.steps, &shown)}, 60000);
            row.open();
            ASSERT_TRUE(Within([&] { return shown; }, 5000, "dialog shown"));
            ASSERT_TRUE(runner.AllDone(60000)) << "dialog steps done";
        } else {
            row.open();
            wxDialog* d = nullptr;
            ASSERT_TRUE(Within([&] { return (d = dynamic_cast<wxDialog*>(ActiveTopLevel())) != nullptr; }, 3000,
                               "dialog shown"));
            row.steps(d);
        }
        ExpectLessonViewHasTheKeys(std::string(row.name) + " closed");
    }
    // The training windows opened by their keys on the selected stack, in
    // both field kinds: their lists, attribute panes, arrows and buttons
    // each show the focus; closed, they give the keys back. The first two
    // attributes hold Japanese (Shift-JIS) texts and Japanese is the
    // language: without a Japanese desktop their panes are the program's
    // drawn fields, on a Japanese desktop the toolkit's own.
    Data().SetAttributeCharset(0, 128);
    Data().SetAttributeCharset(1, 128);
    Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
    const struct {
        const char* name;
        TrainingWindow which;
        int key;
    } trainings[] = {{"Learn", TrainingWindow::Learn, WXK_F3},
                     {"Test", TrainingWindow::Test, WXK_F4},
                     {"Match", TrainingWindow::Match, WXK_F5}};
    for (const char* langId : {static_cast<const char*>(nullptr), "1041"}) {
        gui::ScopedLangId desktop(langId);
        for (const auto& t : trainings) {
            const std::string name = std::string(t.name) + (langId ? ", the toolkit's fields" : ", drawn fields");
            SCOPED_TRACE(name);
            ASSERT_TRUE(KnownState(Main()));
            gui::ClickStack(Pane(), 0, 2);
            ASSERT_TRUE(Within([&] { return Pane()->HasFocus() && Data().IsCurrentStack(Lesson(0)->GetStack(2)); },
                               2000, "stack focused"));
            RealKey(t.key);
            CTrainingFrame* frame = nullptr;
            ASSERT_TRUE(Within([&] { return (frame = Window(t.which)) && frame->IsShown() && frame->IsActive(); },
                               5000, name + ": shown"));
            ASSERT_TRUE(gui::WaitUntilPlaced(frame));
            CAttributesPane* panes = nullptr;
            if (auto* learn = dynamic_cast<CLearnFrame*>(frame)) panes = learn->Attributes();
            if (auto* test = dynamic_cast<CTestFrame*>(frame)) panes = test->Attributes();
            if (panes) {
                EXPECT_EQ(panes->Edit(0)->IsNative(), langId != nullptr) << "a window made for this walk";
            }
            EXPECT_TRUE(KnownState(frame));
            EXPECT_TRUE(EveryStopShowsItsFocus(frame, false, name + ": Tab walk"));
            EXPECT_TRUE(EveryStopShowsItsFocus(frame, true, name + ": Shift+Tab walk"));
            frame->Close();
            ASSERT_TRUE(Within([&] { return !frame->IsShown(); }, 3000, name + ": closed"));
            ExpectLessonViewHasTheKeys(name + " closed");
        }
    }
    Menu(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("English") - 1);
    EXPECT_TRUE(toolkit.None());
}
