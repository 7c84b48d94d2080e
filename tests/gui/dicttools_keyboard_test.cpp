// The dictionary tool windows with the keyboard alone, under the window
// manager: real keys (XTest) reach the window the user works in, and no key
// leaves a window where nothing answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/timer.h>
#include <wx/time.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "commands/StackCommands.h"
#include "dict/CandidateSearch.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/KanjidicDictionary.h"
#include "dicttools/EdictIndexDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/SelectCandidateDlg.h"
#include "editing/gui/EditEntriesDlg.h"
#include "input/KanaConverter.h"
#include "dicttools/ListCreator.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/SelectLanguageDlg.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/ToolbarDialog.h"
#include "widgets/WaitDialog.h"

namespace {
std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

using gui::DictFixture;

// A kanji window as the kanji tools plug in: records what it is asked.
class RecordingKanjiWindow : public CToolbarDialog, public IKanjiToolWindow {
public:
    std::vector<std::string> calls;
    explicit RecordingKanjiWindow(const char* title) {
        Create(nullptr, wxID_ANY, title, wxCAPTION | wxDIALOG_NO_PARENT);
        SetClientSize(200, 80);
    }
    void ShowText(const std::string& text, int index) override {
        calls.push_back("info " + FromSjis(text) + " " + std::to_string(index));
    }
    void Query(const std::string& text, int) override { calls.push_back("query " + FromSjis(text)); }
};

// Whether the keyboard focus is in the window (or one of its parts).
void Key(int key, int modifiers = 0) {
    wxUIActionSimulator().Char(key, modifiers);
    Pump(30);
}

class DictKeys : public gui::WithTestDictionaries<ShellTest> {
protected:
    void SetUp() override {
        WithTestDictionaries::SetUp();
        ASSERT_TRUE(Start());
        const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
        ASSERT_GT(japanese, 0);
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japanese - 1));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
    }
    void TearDown() override {
        CSelectable::DeselectAll();
        SetToolWindowCreator(KanjiInfo, nullptr);
        SetToolWindowCreator(KanjiSelection, nullptr);
        WithTestDictionaries::TearDown();
    }
    CDocumentDictHost& Host() {
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        EXPECT_NE(host, nullptr);
        return *host;
    }
    CListCreator* Dict() { return Host().GetListCreator(); }
    std::string Column(int column) {
        wxListCtrl* list = Dict()->GetResultList();
        std::string out;
        for (long r = 0; r < list->GetItemCount(); ++r) out += (r ? "|" : "") + Utf8(list->GetItemText(r, column));
        return out;
    }
    // Writes and opens a document whose one entry ("x", Japanese first
    // attribute) stands at level 3 of its lesson; returns that stack.
    CStack* OpenOneJapaneseEntry() {
        const std::string path = dir.File("words.mrm");
        gui::WriteDoc(path, {{"Japanese"}, {{"Words", {{3, {"x"}}}}}});
        EXPECT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
        if (!Within([&] { return Active() != nullptr; }, 3000, "document open")) return nullptr;
        return Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    }
    // The steps, taken while the Edit dialog runs, that find it (into dlg),
    // edit its first cell and type "taberu" there as kana.
    static std::vector<std::function<bool()>> KanaInACell(CEditEntriesDlg*& dlg) {
        return {
            [&dlg] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<CEditEntriesDlg*>(w); d && d->IsModal()) dlg = d;
                return dlg != nullptr;
            },
            [&dlg] { return dlg->IsActive(); },
            [&dlg] {
                dlg->GetGrid()->SetGridCursor(0, 0);
                dlg->SyncFromGrid();
                dlg->BeginCellEdit();
                return true;
            },
            [&dlg] { return dlg->GetCellEditor() && HasFocusIn(dlg->GetCellEditor()); },
            [&dlg] {
                GetKanaConverter()->SetHiraganaMode(1);
                dlg->GetCellEditor()->SelectAll();
                wxUIActionSimulator().Text("taberu");
                return true;
            },
            [&dlg] { return FromSjis(dlg->GetCellEditor()->GetText()) == "たべる"; },
        };
    }
    // The dictionary window with "taberu" typed as kana into its query
    // field and selected, ready for F5; returns the field.
    CStrategyEdit* KanaInTheQueryField() {
        GetLanguageTools()->ShowDictionary(std::string());
        EXPECT_TRUE(KnownState(Dict()));
        CStrategyEdit* field = Dict()->GetQueryField();
        EXPECT_TRUE(Within([&] { return HasFocusIn(field); }, 2000, "query field focused"));
        GetKanaConverter()->SetHiraganaMode(1);
        wxUIActionSimulator().Text("taberu");
        const bool typed = Within([&] { return FromSjis(field->GetText()) == "たべる"; }, 3000, "typed");
        GetKanaConverter()->SetHiraganaMode(0);
        EXPECT_TRUE(typed) << FromSjis(field->GetText());
        if (!typed) return nullptr;
        field->SelectAll();
        return field;
    }
    // The dictionary window shown on the hits of a query typed into its
    // field and run with Enter.
    void TypedQuery(const std::string& text, const std::string& rows) {
        GetLanguageTools()->ShowDictionary(std::string());
        ASSERT_TRUE(KnownState(Dict()));
        ASSERT_TRUE(Within([&] { return HasFocusIn(Dict()->GetQueryField()); }, 2000, "query field focused"));
        wxUIActionSimulator().Text(text.c_str());
        Key(WXK_RETURN);
        ASSERT_TRUE(Within([&] { return Column(0) == rows; }, 3000, "rows of " + text)) << Column(0);
    }
};

// Escape hides the kanji information and the kanji selection as their close
// boxes do.
TEST_F(DictKeys, EscapeHidesTheKanjiWindows) {
    ToolWindowManagerRef host = GetToolWindowManager();
    struct Case {
        const char* name;
        std::function<void()> open;
        int tool;
    };
    const Case cases[] = {
        {"kanji information", [] { GetLanguageTools()->ShowKanjiInfo(Sjis("水"), 0); }, KanjiInfo},
        {"kanji selection", [] { GetLanguageTools()->ShowKanjiSelection(Sjis("water")); }, KanjiSelection},
    };
    for (const Case& c : cases) {
        c.open();
        auto* window = dynamic_cast<wxTopLevelWindow*>(Host().FindWindow(c.tool));
        ASSERT_NE(window, nullptr) << c.name;
        ASSERT_TRUE(KnownState(window)) << c.name;
        ASSERT_TRUE(KeysReachFocusedControl(std::string(c.name) + " open"));
        Key(WXK_ESCAPE);
        EXPECT_TRUE(Within([&] { return !window->IsShown(); }, 2000, std::string(c.name) + " hidden")) << c.name;
    }
}

// F6, F7 and F8 in the Textpad act on its selection, as its toolbar does.
TEST_F(DictKeys, TheTextpadsFunctionKeysTakeItsSelection) {
    RecordingKanjiWindow* info = nullptr;
    RecordingKanjiWindow* selection = nullptr;
    SetToolWindowCreator(KanjiInfo, [&info] { return info = new RecordingKanjiWindow("Kanji test info"); });
    SetToolWindowCreator(KanjiSelection, [&selection] { return selection = new RecordingKanjiWindow("Kanji test select"); });
    CTextpadDialog* pad = Host().GetTextpadDialog();
    pad->GetEdit()->SetText(Sjis("米と水"));
    pad->ShowAndFocus();
    struct Case {
        const char* name;
        int key;
        std::function<std::string()> got;
        std::string expected;
    };
    const Case cases[] = {
        {"F8", WXK_F8, [&] { return info && !info->calls.empty() ? info->calls.back() : std::string(); }, "info 水 0"},
        {"F7", WXK_F7,
         [&] { return selection && !selection->calls.empty() ? selection->calls.back() : std::string(); }, "query 水"},
        {"F6", WXK_F6, [&] { return Host().HasTool(ListCreator) ? FromSjis(Dict()->GetQueryField()->GetText()) : ""; },
         "水"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(KnownState(pad)) << c.name;
        ASSERT_TRUE(Within([&] { return HasFocusIn(pad->GetEdit()); }, 2000, "pad focused")) << c.name;
        pad->GetEdit()->SetSelection(4, 6);  // the last kanji
        ASSERT_EQ(FromSjis(pad->GetEdit()->GetSelText()), "水");
        Key(c.key);
        EXPECT_TRUE(Within([&] { return c.got() == c.expected; }, 3000, c.name)) << c.name << ": " << c.got();
    }
}

// Shift+F10 and the Menu key open the result list's context menu at the
// focused row; after Escape the keys reach the list again.
TEST_F(DictKeys, TheKeyboardOpensTheResultListsContextMenu) {
    TypedQuery("rice", "ご飯|米|Rice");
    CListCreator* dict = Dict();
    wxListCtrl* list = dict->GetResultList();
    ASSERT_TRUE(Within([&] { return HasFocusIn(list); }, 2000, "rows focused"));
    int opened = 0;
    auto onOpen = [&](wxMenuEvent& e) {
        e.Skip();
        wxMenu* menu = e.GetMenu();
        if (!menu || !menu->FindItem(CListCreator::WxId(CListCreator::kAnalyzeSelection))) return;
        ++opened;
        dict->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    };
    dict->Bind(wxEVT_MENU_OPEN, onOpen);
    Key(WXK_DOWN);
    ASSERT_TRUE(Within([&] { return dict->FocusedRow() == 1; }, 2000, "second row"));
    struct Case {
        const char* name;
        int key, modifiers;
    };
    for (const Case& c : {Case{"Shift+F10", WXK_F10, wxMOD_SHIFT}, Case{"Menu", WXK_MENU, 0}}) {
        const int before = opened;
        Key(c.key, c.modifiers);
        EXPECT_TRUE(Within([&] { return opened > before; }, 3000, c.name)) << c.name;
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(1, row));
        const wxRect screenRow(list->ClientToScreen(row.GetTopLeft()), row.GetSize());
        EXPECT_TRUE(screenRow.Inflate(0, 4).Contains(dict->LastMenuPoint())) << c.name;
        // Closed with Escape, the rows take the keys again.
        EXPECT_TRUE(Within([&] { return HasFocusIn(list); }, 2000, std::string(c.name) + " closed"));
        Key(WXK_UP);
        EXPECT_TRUE(Within([&] { return dict->FocusedRow() == 0; }, 2000, std::string(c.name) + " Up")) << c.name;
        Key(WXK_DOWN);
        EXPECT_TRUE(Within([&] { return dict->FocusedRow() == 1; }, 2000, std::string(c.name) + " Down")) << c.name;
    }
    dict->Unbind(wxEVT_MENU_OPEN, onOpen);
}

// After a search the first row is the current one and the anchor: Shift+Down
// twice selects rows 1 to 3.
TEST_F(DictKeys, ShiftDownAfterASearchSelectsFromTheFirstRow) {
    TypedQuery("rice", "ご飯|米|Rice");
    ASSERT_TRUE(Within([&] { return HasFocusIn(Dict()->GetResultList()); }, 2000, "rows focused"));
    Key(WXK_DOWN, wxMOD_SHIFT);
    Key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_TRUE(Within([&] { return Dict()->SelectedRows().size() == 3; }, 2000, "three rows"));
    EXPECT_EQ(Dict()->SelectedRows(), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(Dict()->FocusedRow(), 2);
}

// Ctrl+F hides the filter panel while one of its boxes has the focus: the
// focus goes to the rows, and the window's keys go on working.
TEST_F(DictKeys, HidingTheFilterPanelWithItsFocusedBoxLeavesTheKeysWorking) {
    TypedQuery("eat", "食べる|食う");
    CListCreator* dict = Dict();
    Key('f', wxMOD_CONTROL);
    ASSERT_TRUE(Within([&] { return dict->IsFilterPanelShown(); }, 2000, "panel shown"));
    auto* verbs = static_cast<wxCheckBox*>(dict->FindWindow(CListCreator::kVerbsId));
    ASSERT_TRUE(Within([&] { return verbs->IsShownOnScreen(); }, 2000, "box shown"));
    wxUIActionSimulator sim;
    sim.MouseMove(verbs->ClientToScreen(wxPoint(8, verbs->GetSize().y / 2)));
    Pump(30);
    sim.MouseClick();
    ASSERT_TRUE(Within([&] { return wxWindow::FindFocus() == verbs; }, 2000, "box focused"));
    Key('f', wxMOD_CONTROL);
    ASSERT_TRUE(Within([&] { return !dict->IsFilterPanelShown(); }, 2000, "panel hidden"));
    EXPECT_TRUE(Within([&] { return HasFocusIn(dict->GetResultList()); }, 2000, "rows focused"));
    Key(WXK_DOWN);
    EXPECT_TRUE(Within([&] { return dict->FocusedRow() == 1; }, 2000, "Down in the rows"));
    // Ctrl+H shows the panel again in its match mode; Escape hides the window.
    Key('h', wxMOD_CONTROL);
    EXPECT_TRUE(Within([&] { return dict->IsFilterPanelShown() && dict->Model().Filters().matchMode == 2; }, 2000,
                       "Ctrl+H"));
    Key(WXK_ESCAPE);
    EXPECT_TRUE(Within([&] { return !dict->IsShown(); }, 2000, "Escape"));
}

// Another program's window that takes the keyboard while it lives (the
// user working elsewhere for a moment).
class OtherProgram {
public:
    OtherProgram() { pid_ = wxExecute("xmessage -geometry +700+600 elsewhere", wxEXEC_ASYNC); }
    ~OtherProgram() {
        if (pid_ > 0) wxKill(pid_, wxSIGTERM);
    }
    bool Started() const { return pid_ > 0; }

private:
    long pid_ = 0;
};

// A shortcut held down while its re-filtering shows the wait window: the
// key-up arrives in the wait window, or in another program's window the user
// went to meanwhile; either way the next press counts again.
TEST_F(DictKeys, AKeyReleasedOutsideTheDictionaryWindowIsNoLongerHeld) {
    TypedQuery("eat", "食べる|食う");
    CListCreator* dict = Dict();
    const DictionaryFilters& f = dict->Model().Filters();
    // The real wait window; while it shows, the key goes up.
    struct ReleasingProgress : IProgress {
        CWaitProgress real{"Please wait..."};
        bool released = false;
        bool nowhere = false;
        void SetRange(long long total) override { real.SetRange(total); }
        bool Step(long long position) override {
            if (!released) {
                released = true;
                wxWindow* wait = FindTopLevel("Please wait...");
                Within([&] { return wait && wait->IsShownOnScreen() && ActiveTopLevel() == wait; }, 3000,
                       "wait window active");
                std::unique_ptr<OtherProgram> other;
                if (nowhere) {
                    other = std::make_unique<OtherProgram>();
                    Within([&] { return other->Started() && !ActiveTopLevel(); }, 5000, "other program active");
                }
                wxUIActionSimulator().KeyUp('e', wxMOD_CONTROL);
                // The key-up is handled while the wait window is still there.
                WaitFor([] { return false; }, 300);
            }
            return real.Step(position);
        }
        bool Stopped() const override { return real.Stopped(); }
    };
    struct Factory : IProgressFactory {
        bool nowhere = false;
        std::unique_ptr<IProgress> Create(const std::string&) override {
            auto p = std::make_unique<ReleasingProgress>();
            p->nowhere = nowhere;
            return p;
        }
    };
    struct Released {
        ~Released() { wxUIActionSimulator().KeyUp('e', wxMOD_CONTROL); }
    } released;  // (also when the test stops half-way)
    for (bool nowhere : {false, true}) {
        const std::string where = nowhere ? "another program" : "the wait window";
        {
            ScopedProgressFactory<Factory> progress;
            progress->nowhere = nowhere;
            ASSERT_TRUE(KnownState(dict)) << where;
            dict->Model().Filters().matchMode = -1;
            wxUIActionSimulator().KeyDown('e', wxMOD_CONTROL);
            ASSERT_TRUE(Within([&] { return f.matchMode == 1; }, 3000, "first press")) << where;
            ASSERT_TRUE(Within([&] { return !FindTopLevel("Please wait..."); }, 3000, "wait window gone")) << where;
        }
        ASSERT_TRUE(KnownState(dict)) << where;
        dict->Model().Filters().matchMode = -1;
        Key('e', wxMOD_CONTROL);
        EXPECT_TRUE(Within([&] { return f.matchMode == 1; }, 2000, "second press")) << where << ": " << f.matchMode;
    }
}

// A shortcut pressed while the wait window of the previous one still shows
// (quick taps on a long result) reaches the wait window, which has the
// keyboard: it counts as pressed in the dictionary window and takes effect
// once the running re-filtering ends.
TEST_F(DictKeys, AShortcutPressedInTheWaitWindowCounts) {
    TypedQuery("eat", "食べる|食う");
    CListCreator* dict = Dict();
    const DictionaryFilters& f = dict->Model().Filters();
    struct PressingProgress : IProgress {
        CWaitProgress real{"Please wait..."};
        bool pressed = false;
        bool* reached = nullptr;
        void SetRange(long long total) override { real.SetRange(total); }
        bool Step(long long position) override {
            if (!pressed) {
                pressed = true;
                wxWindow* wait = FindTopLevel("Please wait...");
                *reached = Within([&] { return wait && wait->IsShownOnScreen() && ActiveTopLevel() == wait; }, 3000,
                                  "wait window active");
                // A whole tap (key-down and key-up) while the window is there.
                wxUIActionSimulator().Char('h', wxMOD_CONTROL);
                WaitFor([] { return false; }, 300);
            }
            return real.Step(position);
        }
        bool Stopped() const override { return real.Stopped(); }
    };
    struct Factory : IProgressFactory {
        int made = 0;
        bool reached = false;
        std::unique_ptr<IProgress> Create(const std::string&) override {
            auto p = std::make_unique<PressingProgress>();
            p->reached = &reached;
            p->pressed = made++ > 0;  // the later re-filterings as usual
            return p;
        }
    };
    {
        ScopedProgressFactory<Factory> progress;
        ASSERT_TRUE(KnownState(dict));
        dict->Model().Filters().matchMode = -1;
        Key('e', wxMOD_CONTROL);
        ASSERT_TRUE(Within([&] { return progress->made > 0; }, 3000, "first press"));
        ASSERT_TRUE(Within([&] { return progress->reached; }, 3000, "the tap in the wait window"));
        EXPECT_TRUE(Within([&] { return f.matchMode == 2 && !dict->Model().IsBusy(); }, 3000, "press in the wait window"))
            << "match mode " << f.matchMode;
        ASSERT_TRUE(Within([&] { return !FindTopLevel("Please wait..."); }, 3000, "wait window gone"));
    }
    // The rows are those of the mode the last press chose, and the keys
    // still work.
    const std::string rows = Column(0);
    ASSERT_TRUE(KnownState(dict));
    dict->Model().Filters().matchMode = -1;
    Key('h', wxMOD_CONTROL);
    EXPECT_TRUE(Within([&] { return f.matchMode == 2; }, 2000, "next press")) << f.matchMode;
    EXPECT_TRUE(Within([&] { return !dict->Model().IsBusy(); }, 2000, "filtered"));
    EXPECT_EQ(Column(0), rows);
}

// A query of three wrapped lines run with Enter leaves the query field
// taking keys.
TEST_F(DictKeys, TheQueryFieldTakesKeysAfterALongQuery) {
    GetLanguageTools()->ShowDictionary(std::string());
    CListCreator* dict = Dict();
    ASSERT_TRUE(KnownState(dict));
    CStrategyEdit* field = dict->GetQueryField();
    ASSERT_TRUE(Within([&] { return HasFocusIn(field); }, 2000, "query field focused"));
    const std::string query =
        "rice eat water fire house tree mountain river book write read speak listen walk run sleep dream happy sad";
    wxUIActionSimulator().Text(query.c_str());
    ASSERT_TRUE(Within([&] { return field->GetText() == query; }, 3000, "typed"));
    Key(WXK_RETURN);
    ASSERT_TRUE(Within([&] { return !dict->Model().IsSearchRunning() && dict->IsActive(); }, 5000, "searched"));
    // The field itself has the keys (not a part of it that takes none).
    EXPECT_TRUE(Within([&] { return wxWindow::FindFocus() == field; }, 2000, "focus kept")) << Describe(wxWindow::FindFocus());
    field->SelectAll();
    wxUIActionSimulator().Text("rice");
    EXPECT_TRUE(Within([&] { return field->GetText() == "rice"; }, 2000, "typed after the query")) << field->GetText();
}

using gui::RunModalSteps;

// Steps named by their number.
std::vector<gui::UserStep> Numbered(const std::vector<std::function<bool()>>& steps) {
    std::vector<gui::UserStep> named;
    for (const auto& s : steps) named.push_back({"candidate popup step " + std::to_string(named.size()), s});
    return named;
}

// Ends the candidate popup and the Edit dialog (its cell editor cancelled)
// that are still open.
void EndEditAndPopup(CEditEntriesDlg*& dlg, CSelectCandidateDialog* popup) {
    if (!dlg)
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CEditEntriesDlg*>(w)) dlg = d;
    if (popup->IsModal()) popup->EndModal(wxID_CANCEL);
    else if (popup->IsShown()) popup->Hide();
    if (dlg && dlg->IsModal()) {
        if (dlg->GetCellEditor()) dlg->GetCellEditor()->Cancel();
        dlg->EndModal(wxID_CANCEL);
    }
}

// Select Language opens with the keys in its list: Down chooses the next
// language.
TEST_F(DictKeys, SelectLanguageOpensWithTheKeysInItsList) {
    CSelectLanguageDlg dlg(App().GetMainFrameWnd());
    auto* list = static_cast<wxListBox*>(dlg.FindWindow(CSelectLanguageDlg::IdList));
    ASSERT_NE(list, nullptr);
    int before = -2, after = -2;
    RunModalSteps(dlg, {
        [&] { return dlg.IsActive() && list->GetCount() > 2; },
        [&] {
            before = list->GetSelection();
            wxUIActionSimulator().Char(before + 1 < int(list->GetCount()) ? WXK_DOWN : WXK_UP);
            return true;
        },
        [&] { return (after = list->GetSelection()) != before; },
    });
    EXPECT_NE(before, -2);
    EXPECT_NE(after, before) << "the list has not the keys: " << Describe(wxWindow::FindFocus());
}

// The index generator: after Generate, and after No on overwriting the index
// file, the keys are in the dialog again (its disabled Generate button does
// not keep them): Escape closes it.
TEST_F(DictKeys, TheIndexGeneratorKeepsTheKeysAfterGenerate) {
    const std::string dictionary = dir.File("edict");
    WriteFileBytes(dictionary, ReadFileBytes(DictFixture("small.euc.edict")));
    struct Case {
        const char* name;
        bool indexExists;
    };
    for (const Case& c : {Case{"generated", false}, Case{"No to overwriting", true}}) {
        const std::string index = dir.File(std::string("edict-") + (c.indexExists ? "a" : "b") + ".jdx");
        if (c.indexExists) WriteFileBytes(index, "old");
        ui->answers = {ui::IdNo};
        CEdictIndexDialog dlg(App().GetMainFrameWnd());
        dlg.request.dictPath = dictionary;
        dlg.request.indexPath = index;
        dlg.request.lineCount = 20;
        auto* generate = dlg.FindWindow(CEdictIndexDialog::kGenerateId);
        bool ended = false;
        dlg.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
            if (e.GetId() == wxID_OK) ended = true;
            e.Skip();
        });
        RunModalSteps(dlg, {
            [&] { return dlg.IsActive(); },
            [&] {
                // Generate with the keyboard: the focus to the button, Space.
                generate->SetFocus();
                return true;
            },
            [&] { return wxWindow::FindFocus() == generate; },
            [&] {
                wxUIActionSimulator().Char(' ');
                return true;
            },
            // The work has run (the idle state alone is also the one before
            // Space arrived: an Escape sent then would stop the work).
            [&] {
                return !dlg.IsGenerating() && generate->IsEnabled() &&
                       (c.indexExists ? !ui->boxes.empty() : FileExists(index));
            },
            [&] {
                wxUIActionSimulator().Char(WXK_ESCAPE);
                return true;
            },
            [&] { return ended; },
            [] { return false; },  // (the dialog ends by itself)
        });
        EXPECT_TRUE(ended) << c.name << ": the focus was in " << Describe(wxWindow::FindFocus());
        if (c.indexExists) EXPECT_EQ(ReadFileBytes(index), "old") << c.name;
        else EXPECT_TRUE(FileExists(index)) << c.name;
        ui->boxes.clear();
    }
}

// Kanji selection on a fresh profile: the setup question (a real box)
// closed with Escape leaves the keys in the window's query field.
TEST_F(DictKeys, KanjiSelectionTakesTheKeysAfterTheSetupQuestion) {
    ASSERT_EQ(GetDictSetupState(), 0);
    profile->WriteString(kDictFilesSection, kKanjidicValue, "");
    ScopedService<WxUi, IUi> realBoxes;
    struct ModalWatch : wxModalDialogHook {
        int open = 0;
        ModalWatch() { Register(); }
        ~ModalWatch() override { Unregister(); }
        int Enter(wxDialog*) override {
            ++open;
            return wxID_NONE;
        }
        void Exit(wxDialog*) override { --open; }
    } modal;
    // Escape as soon as the box shows and has the keys.
    bool answered = false;
    gui::ModalSteps escape({gui::KeyToModal(WXK_ESCAPE, 0, &answered)}, 8000);
    GetLanguageTools()->ShowKanjiSelection(std::string());
    auto* window = dynamic_cast<CKanjiSelectDlg*>(Host().FindWindow(KanjiSelection));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Within([&] { return escape.Done() && modal.open == 0; }, 8000, "setup question answered"));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(Within([&] { return window->IsActive(); }, 3000, "kanji selection active"));
    EXPECT_TRUE(Within([&] { return HasFocusIn(window->GetQueryField()); }, 3000, "query field focused"))
        << Describe(wxWindow::FindFocus());
    wxUIActionSimulator().Text("water");
    EXPECT_TRUE(Within([&] { return window->GetQueryField()->GetText() == "water"; }, 2000, "typed"))
        << window->GetQueryField()->GetText();
}

// The candidate popup opened by F5 in a cell of the Edit dialog runs
// modally over the dialog: its list has the keys at once, so the first Down
// moves to the next candidate. Keys only: F5 opens it, Down moves, Escape
// closes it; a watchdog ends both loops if a key gets lost.
TEST_F(DictKeys, TheFirstDownMovesInTheCandidatePopupOverTheEditDialog) {
    CStack* stack = OpenOneJapaneseEntry();
    ASSERT_NE(stack, nullptr);
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    CSelectCandidateDialog* popup = GetCandidateDialog();
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    CEditEntriesDlg* dlg = nullptr;
    int before = -2, after = -2;
    bool closedByKey = false;
    std::vector<std::function<bool()>> steps = KanaInACell(dlg);
    steps.insert(steps.end(), {
        [&] {
            dlg->GetCellEditor()->SelectAll();
            wxUIActionSimulator().Char(WXK_F5);
            return true;
        },
        [&] {
            return popup->IsModal() && popup->IsActive() && popup->GetLines().size() > 1 &&
                   HasFocusIn(popup->GetList());
        },
        [&] {
            before = popup->GetList()->GetSelection();
            wxUIActionSimulator().Char(WXK_DOWN);
            return true;
        },
        [&] {
            after = popup->GetList()->GetSelection();
            return after != before;
        },
        [&] {
            wxUIActionSimulator().Char(WXK_ESCAPE);
            return true;
        },
        [&] { return (closedByKey = !popup->IsShown()); },
    });
    gui::ModalSteps run(Numbered(steps), 10000, [&] { EndEditAndPopup(dlg, popup); });
    stackcmd::Edit(*stack);
    GetKanaConverter()->SetHiraganaMode(0);
    ASSERT_NE(dlg, nullptr) << "the Edit dialog did not show";
    EXPECT_TRUE(run.AllDone(0)) << "the keys in " << Describe(wxWindow::FindFocus());
    EXPECT_NE(before, -2) << "the popup did not take the keys: " << Describe(wxWindow::FindFocus());
    EXPECT_NE(after, before) << "the first Down did nothing (selection " << before << ")";
    EXPECT_TRUE(closedByKey) << "Escape left the popup open";
    ReleaseCandidateDialog();
}


// The popup opens with nothing chosen and the first candidate as the current
// one: one Down moves to the second candidate and writes it into the cell,
// whether the Down is typed together with F5 (it arrives before the window
// manager has given the popup the keyboard) or once the popup is up.
TEST_F(DictKeys, OneDownAfterF5ChoosesTheSecondCandidate) {
    CStack* stack = OpenOneJapaneseEntry();
    ASSERT_NE(stack, nullptr);
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    CSelectCandidateDialog* popup = GetCandidateDialog();
    constexpr unsigned long kF5 = 0xFFC2, kDown = 0xFF54;
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "Down typed together with F5" : "Down typed once the popup has the keyboard");
        ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
        CEditEntriesDlg* dlg = nullptr;
        int selected = -2;
        std::string shown, second;
        bool closedByKey = false, sent = true;
        std::vector<std::function<bool()>> steps = KanaInACell(dlg);
        steps.insert(steps.end(), {
            [&] {
                dlg->GetCellEditor()->SelectAll();
                sent = atOnce ? FastKeys({kF5, kDown}) : FastKeys({kF5});
                return true;
            },
            [&] {
                return popup->IsModal() && popup->GetLines().size() > 1 &&
                       (atOnce || (popup->IsActive() && HasFocusIn(popup->GetList())));
            },
            [&] {
                if (!atOnce) sent = sent && FastKeys({kDown});
                return true;
            },
            // The keys before the sentinel are handled when it lands.
            [&] { return SentinelKey(200) != nullptr; },
            [&] {
                selected = popup->GetList()->GetSelection();
                second = FromSjis(CandidateText(popup->GetLines()[1]));
                shown = dlg->GetCellEditor() ? FromSjis(dlg->GetCellEditor()->GetText()) : "";
                wxUIActionSimulator().Char(WXK_ESCAPE);
                return true;
            },
            [&] { return (closedByKey = !popup->IsShown()); },
        });
        // Whatever is left open ends, also when a step is caught in a
        // nested loop.
        gui::ModalSteps run(Numbered(steps), 15000, [&] { EndEditAndPopup(dlg, popup); });
        stackcmd::Edit(*stack);
        GetKanaConverter()->SetHiraganaMode(0);
        ASSERT_NE(dlg, nullptr) << "the Edit dialog did not show";
        ASSERT_TRUE(sent) << "no XTest in the process";
        EXPECT_TRUE(run.AllDone(0)) << "the keys in " << Describe(wxWindow::FindFocus());
        EXPECT_EQ(selected, 1) << "one Down did not move to the second candidate";
        EXPECT_EQ(shown, second) << "the cell does not show the second candidate";
        EXPECT_TRUE(closedByKey) << "Escape left the popup open";
    }
    ReleaseCandidateDialog();
}

// The same in the dictionary window's query field, where the popup is not
// modal: F5 and Down typed together choose the second candidate.
TEST_F(DictKeys, OneDownAfterF5ChoosesTheSecondCandidateInTheQueryField) {
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    CSelectCandidateDialog* popup = GetCandidateDialog();
    CStrategyEdit* field = KanaInTheQueryField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(FastKeys({0xFFC2 /* F5 */, 0xFF54 /* Down */})) << "no XTest in the process";
    const bool up = Within([&] { return popup->IsShown() && popup->GetLines().size() > 1; }, 3000, "popup up");
    // The keys before the sentinel are handled when it lands.
    if (up) SentinelKey(2000);
    const int selected = popup->GetList()->GetSelection();
    const std::string shown = FromSjis(field->GetText());
    const std::string second = popup->GetLines().size() > 1 ? FromSjis(CandidateText(popup->GetLines()[1])) : "";
    if (popup->IsShown()) wxUIActionSimulator().Char(WXK_ESCAPE);
    const bool closed = Within([&] { return !popup->IsShown(); }, 2000, "popup closed by Escape");
    if (!closed) popup->Cancel();
    ReleaseCandidateDialog();
    ASSERT_TRUE(up);
    EXPECT_EQ(selected, 1) << "one Down did not move to the second candidate";
    EXPECT_EQ(shown, second) << "the query field does not show the second candidate";
    EXPECT_TRUE(closed) << "Escape left the popup open";
}

// Page Down and Page Up move the chosen candidate down and up a page, stop
// at the last and the first row, and write the candidate they reach.
TEST_F(DictKeys, PageKeysInTheCandidatePopupMoveThatWayAndWriteTheCandidate) {
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    CSelectCandidateDialog* popup = GetCandidateDialog();
    CStrategyEdit* field = KanaInTheQueryField();
    ASSERT_NE(field, nullptr);
    wxUIActionSimulator().Char(WXK_F5);
    const bool up = Within([&] { return popup->IsShown() && popup->IsActive() && popup->GetLines().size() > 1; },
                           3000, "popup up");
    if (up) {
        const int last = int(popup->GetLines().size()) - 1;
        const struct {
            int key;
            bool down;
        } steps[] = {{WXK_DOWN, true}, {WXK_PAGEDOWN, true}, {WXK_PAGEDOWN, true}, {WXK_PAGEUP, false},
                     {WXK_PAGEUP, false}, {WXK_PAGEDOWN, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(::testing::Message() << "key " << step.key);
            const int before = popup->GetList()->GetSelection();
            wxUIActionSimulator().Char(step.key);
            SentinelKey(2000);
            const int after = popup->GetList()->GetSelection();
            if (step.down)
                EXPECT_TRUE(after > before || (after == last && before == last)) << before << " -> " << after;
            else
                EXPECT_TRUE(after < before || (after == 0 && before == 0)) << before << " -> " << after;
            if (after >= 0) {
                EXPECT_EQ(FromSjis(field->GetText()), FromSjis(CandidateText(popup->GetLines()[size_t(after)])));
            }
        }
        wxUIActionSimulator().Char(WXK_ESCAPE);
    }
    const bool closed = Within([&] { return !popup->IsShown(); }, 2000, "popup closed by Escape");
    if (!closed) popup->Cancel();
    ReleaseCandidateDialog();
    ASSERT_TRUE(up);
    EXPECT_TRUE(closed);
}

}  // namespace
