// The dictionary tool windows in the running shell: the tool-window host,
// the dictionary window on a fixture dictionary (and on the real EDICT file
// when it is installed) and the Textpad.
#include <unistd.h>
#include <algorithm>
#include <map>
#include <utility>


#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>

#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "input/gui/StrategyEdit.h"
#include "commands/StackCommands.h"
#include "dicttools/ListCreator.h"
#include "dicttools/SelectCandidateDlg.h"
#include "dict/CandidateSearch.h"
#include "editing/gui/EditEntriesDlg.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/KanaConverter.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "platform/Progress.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/BoxOwnerUi.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "tests/support/CountingClipboard.h"

namespace {
std::string Sjis(const std::string& utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

// One press of a key the X server's keyboard map has no key for (as a second
// layout gives it), then the ASCII keys of "then": a spare key code is mapped
// to the key symbol for the press and unmapped once "arrived" holds (within a
// time limit). False where the X functions are missing or on the time limit.
bool PressUnmappedKeyThen(unsigned long keysym, const char* then, const std::function<bool()>& arrived) {
    using Display = void;
    auto display = FindToolkitFunction<Display* (*)()>("gdk_x11_get_default_xdisplay");
    auto keycodes = FindToolkitFunction<int (*)(Display*, int*, int*)>("XDisplayKeycodes");
    auto getMap = FindToolkitFunction<unsigned long* (*)(Display*, unsigned char, int, int*)>("XGetKeyboardMapping");
    auto changeMap = FindToolkitFunction<int (*)(Display*, int, int, unsigned long*, int)>("XChangeKeyboardMapping");
    auto release = FindToolkitFunction<int (*)(void*)>("XFree");
    auto sync = FindToolkitFunction<int (*)(Display*, int)>("XSync");
    auto fakeKey = FindToolkitFunction<int (*)(Display*, unsigned, int, unsigned long)>("XTestFakeKeyEvent");
    if (!display || !keycodes || !getMap || !changeMap || !release || !sync || !fakeKey || !display()) return false;
    Display* d = display();
    int lo = 0, hi = 0, per = 0;
    keycodes(d, &lo, &hi);
    unsigned long* map = getMap(d, static_cast<unsigned char>(lo), hi - lo + 1, &per);
    int spare = 0;
    for (int k = hi; k >= lo && !spare && map; --k)
        if (std::all_of(map + (k - lo) * per, map + (k - lo + 1) * per, [](unsigned long s) { return s == 0; })) spare = k;
    if (map) release(map);
    if (!spare) return false;
    unsigned long symbols[2] = {keysym, keysym};
    changeMap(d, spare, 2, symbols, 1);
    sync(d, 0);
    Pump(200);  // the toolkit takes the new map
    fakeKey(d, unsigned(spare), 1, 0);
    fakeKey(d, unsigned(spare), 0, 0);
    sync(d, 0);
    wxUIActionSimulator().Text(then);
    const bool ok = WaitFor(arrived, 3000);
    unsigned long none[2] = {0, 0};
    changeMap(d, spare, 2, none, 1);
    sync(d, 0);
    Pump(100);
    return ok;
}

// A kanji window as the kanji tools plug in: records what the host asks.
class RecordingKanjiWindow : public CToolbarDialog, public IKanjiToolWindow {
public:
    std::vector<std::string> calls;
    RecordingKanjiWindow() { Create(nullptr, wxID_ANY, "Kanji test", wxCAPTION | wxDIALOG_NO_PARENT); }
    void ShowText(const std::string& text, int index) override {
        calls.push_back("info " + FromSjis(text) + " " + std::to_string(index));
    }
    void Query(const std::string& text, int mode) override { calls.push_back("query " + FromSjis(text)); }
};

class DictToolsGui : public ShellTest {
protected:
    ScopedClipboard<> clipboard;

    void SetUp() override {
        ShellTest::SetUp();
        CEdictDictionary::ForgetIndexWarnings();
    }
    void TearDown() override {
        CSelectable::DeselectAll();
        SetToolWindowCreator(KanjiInfo, nullptr);
        SetToolWindowCreator(KanjiSelection, nullptr);
        ShellTest::TearDown();
    }
    void Configure(const std::string& path) {
        CDictFileSettings s;
        s.active = 1;
        s.title = "Fixture";
        s.textPath = path;
        s.useIndex = false;
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }
    // The shell on a document with one lesson, the fixture dictionary set up.
    // japaneseDocument: the document's first two attributes are Japanese (hits put
    // into a Western attribute are refused, as their texts do not fit).
    void StartWithDocument(const std::string& dictionary = std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict",
                           bool japaneseDocument = false) {
        Configure(dictionary);
        path = dir.File("words.mrm");
        if (japaneseDocument)
            WriteJapaneseDocument(path, {});
        else
            MakeDocumentFile(path, {"Verbs"});
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
        // Japanese as the current language, as the Options menu makes it.
        const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
        ASSERT_GT(japanese, 0);
        RunMain(ids::LanguageFirst + japanese - 1);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "Japanese");
        CSelectable::DeselectAll();
    }
    CDocumentDictHost& Host() {
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        EXPECT_NE(host, nullptr);
        return *host;
    }
    CListCreator* Dict() { return Host().GetListCreator(); }
    CTextpadDialog* Pad() { return Host().GetTextpadDialog(); }
    // The rows' cells of a column as the list shows them, joined with "|".
    std::string Column(int column) {
        wxListCtrl* list = Dict()->GetResultList();
        std::string out;
        for (long r = 0; r < list->GetItemCount(); ++r)
            out += (r ? "|" : "") + Utf8(list->GetItemText(r, column));
        return out;
    }
    void SelectRows(std::initializer_list<long> rows) {
        wxListCtrl* list = Dict()->GetResultList();
        for (long r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
        for (long r : rows) list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetItemState(*rows.begin(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    }
    // Types the query and presses "Go!".
    void Go(const std::string& utf8) {
        Dict()->GetQueryField()->SetText(Sjis(utf8));
        wxCommandEvent e(wxEVT_BUTTON, CListCreator::kGoId);
        Dict()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
    // Ctrl + key pressed and released in the result list, as the window's
    // key handling sees it (the real keyboard's tests are below).
    void CtrlKey(int key, bool alt = false, bool shift = false) {
        wxKeyEvent e(wxEVT_CHAR_HOOK);
        e.m_altDown = alt;
        e.m_shiftDown = shift;
        e.m_keyCode = key;
        e.m_rawFlags = 0;
        e.m_isRepeat = false;
        e.m_controlDown = true;
        e.SetEventObject(Dict()->GetResultList());
        Dict()->GetEventHandler()->ProcessEvent(e);
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = key;
        up.m_rawFlags = 0;
        up.SetEventObject(Dict()->GetResultList());
        Dict()->GetResultList()->GetEventHandler()->ProcessEvent(up);
        Pump(10);
    }
    // A real click (the X server's) at a point of a window.
    void ClickAt(wxWindow* window, const wxPoint& point, bool twice = false) {
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(point));
        Pump(30);
        if (twice)
            sim.MouseDblClick();
        else
            sim.MouseClick();
        Pump(50);
    }
    // Whether the keyboard focus is in the window (or one of its parts).
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    }
    bool PadEnabled(int command) { return Pad()->IsCommandEnabled(command); }

    std::string path;
};

TEST_F(DictToolsGui, HostMakesToolsOnDemandByNumber) {
    StartWithDocument();
    CDocumentDictHost& host = Host();
    // Asking never creates.
    for (int tool : {-1, 0, 1, 2, 3, 4}) {
        EXPECT_FALSE(host.HasTool(tool)) << tool;
        EXPECT_FALSE(host.IsToolVisible(tool)) << tool;
    }
    // Toggling a tool that does not exist creates and shows it; hiding a
    // tool never opened creates it hidden.
    host.ToggleTool(ListCreator);
    EXPECT_TRUE(host.IsToolVisible(ListCreator));
    host.ToggleTool(ListCreator);
    EXPECT_TRUE(host.HasTool(ListCreator));
    EXPECT_FALSE(host.IsToolVisible(ListCreator));
    host.ShowTool(Textpad, false);
    EXPECT_TRUE(host.HasTool(Textpad));
    EXPECT_FALSE(host.IsToolVisible(Textpad));
    // Tools 1 and 2 have no window without a creator (the shell plugs in
    // the kanji windows); other numbers name no tool.
    SetToolWindowCreator(KanjiInfo, nullptr);
    SetToolWindowCreator(KanjiSelection, nullptr);
    for (int tool : {1, 2, 4, -1}) {
        host.ShowTool(tool, true);
        host.ToggleTool(tool);
        EXPECT_FALSE(host.HasTool(tool)) << tool;
    }
    RecordingKanjiWindow* kanji = nullptr;
    SetToolWindowCreator(KanjiInfo, [&kanji] { return kanji = new RecordingKanjiWindow; });
    GetLanguageTools()->ShowKanjiInfo(Sjis("食"), 0);
    ASSERT_NE(kanji, nullptr);
    EXPECT_TRUE(host.IsToolVisible(KanjiInfo));
    EXPECT_EQ(kanji->calls, std::vector<std::string>{"info 食 0"});
    EXPECT_EQ(Dict()->GetTitle(), "Dictionary");
}

// The list of dictionaries: a click (the X server's) toggles its own row and
// the dictionary's active flag; the other rows stay as they are. The arrow
// keys move the current row without changing what is active; Space toggles.
TEST_F(DictToolsGui, AClickOnADictionaryTogglesItsRowOnly) {
    StartWithDocument();
    CDictFileSettings second = ReadDictFileSettings(0);
    second.title = "Second";
    ASSERT_TRUE(WriteDictFileSettings(1, second));
    profile->WriteInt("DictFiles", "EdictCount", 2);
    GetToolWindowManager()->ShowListCreator(std::string(), false);
    wxListBox* list = Dict()->GetDictionaryList();
    ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen() && list->GetCount() == 2; }));
    ASSERT_EQ(Utf8(list->GetString(0)), "Fixture");
    ASSERT_TRUE(list->IsSelected(0) && list->IsSelected(1));
    // The middle of the first row.
    int top = -1, bottom = -1;
    for (int y = 0; y < list->GetClientSize().y; ++y) {
        if (list->HitTest(wxPoint(20, y)) != 0) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    ASSERT_GE(top, 0);
    const wxPoint first(20, (top + bottom) / 2);
    auto active = [](int n) { return ReadDictFileSettings(n).active != 0; };

    ClickAt(list, first);
    EXPECT_TRUE(WaitFor([&] { return !list->IsSelected(0); }));
    EXPECT_TRUE(list->IsSelected(1));
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(active(1));
    // A second click (not so soon that it makes a double click) selects it again.
    WaitOutDoubleClick();
    ClickAt(list, first);
    EXPECT_TRUE(WaitFor([&] { return list->IsSelected(0); }));
    EXPECT_TRUE(list->IsSelected(1));
    EXPECT_TRUE(active(0));
    EXPECT_TRUE(active(1));

    // The keys (the X server's): Down moves to the second row and leaves both
    // on; Space turns the current row off, Up and Space the first one.
    ASSERT_TRUE(WaitFor([&] { return HasFocusIn(list); }));
    wxUIActionSimulator sim;
    struct Press { int key; bool first, second; } presses[] = {
        {WXK_DOWN, true, true}, {WXK_SPACE, true, false}, {WXK_UP, true, false},
        {WXK_SPACE, false, false}, {WXK_SPACE, true, false}, {WXK_END, true, false},
        // With none active, too.
        {WXK_HOME, true, false}, {WXK_SPACE, false, false}, {WXK_DOWN, false, false}, {WXK_SPACE, false, true},
    };
    for (const Press& p : presses) {
        sim.Char(p.key);
        Pump(150);
        EXPECT_TRUE(WaitFor([&] { return list->IsSelected(0) == p.first && list->IsSelected(1) == p.second; }, 2000))
            << p.key;
        EXPECT_EQ(active(0), p.first) << p.key;
        EXPECT_EQ(active(1), p.second) << p.key;
    }
}

TEST_F(DictToolsGui, DictionariesMenuCommandsOpenTheTools) {
    StartWithDocument();
    CMainFrame* frame = App().GetMainFrameWnd();
    for (int command : {ids::Dictionary, ids::SelectKanji, ids::Textpad, ids::DictSetup}) {
        wxUpdateUIEvent u(ids::WxId(command));
        u.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(u);
        EXPECT_TRUE(u.GetEnabled()) << command;
    }
    RunMain(ids::Dictionary);
    EXPECT_TRUE(Host().IsToolVisible(ListCreator));
    EXPECT_EQ(FindTopLevel("Dictionary"), Dict());
    RunMain(ids::Textpad);
    EXPECT_TRUE(Host().IsToolVisible(Textpad));
    EXPECT_EQ(FindTopLevel("Quillfox TextPad"), Pad());
    // The tool windows float on the desktop, not inside the main window.
    EXPECT_EQ(Dict()->GetParent(), nullptr);
    EXPECT_EQ(Pad()->GetParent(), nullptr);
    // Closing only hides.
    Dict()->Close();
    Pump(10);
    EXPECT_TRUE(Host().HasTool(ListCreator));
    EXPECT_FALSE(Host().IsToolVisible(ListCreator));
}

TEST_F(DictToolsGui, QueriesInEachMatchMode) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(10);
    ASSERT_TRUE(Dict()->IsShown());
    EXPECT_EQ(Dict()->GetTitle(), "Dictionary (1 of 1)");
    EXPECT_EQ(Column(0), "食べる");
    EXPECT_EQ(Column(1), "たべる");
    EXPECT_EQ(Column(3), "Ichidan verb; transitive verb; Ichidan verb; transitive verb");
    EXPECT_EQ(FromSjis(Dict()->GetQueryField()->GetText()), "食べる");

    struct Case {
        const char* query;
        int key;  // Ctrl + key sets the mode
        const char* rows;
    };
    const Case cases[] = {
        {"たべる", 'N', "食べる"},
        {"たべる", 'E', "食べる"},
        {"たべ", 'H', "食べる|たべもの"},
        {"たべ", 'E', ""},
        {"eat", 'N', "食べる|食う"},
        {"eat", 'E', "食う"},
        {"eat", 'T', "食べる|食う"},
        {"eat", 'H', "食う"},
        {"べる", '2', "食べる"},
    };
    for (const Case& c : cases) {
        CtrlKey(c.key);
        Go(c.query);
        EXPECT_EQ(Column(0), c.rows) << c.query << " Ctrl+" << char(c.key);
    }
    // The shortcut showed the filter panel.
    EXPECT_TRUE(Dict()->IsFilterPanelShown());
    EXPECT_TRUE(Dict()->FindWindow(CListCreator::kMatchModeId)->IsShown());
    // Ctrl+F hides it again and resets the match mode.
    wxCommandEvent f(wxEVT_MENU, CListCreator::kToggleFilters);
    Dict()->GetEventHandler()->ProcessEvent(f);
    EXPECT_FALSE(Dict()->IsFilterPanelShown());
    EXPECT_EQ(Dict()->Model().Filters().matchMode, 0);
}

TEST_F(DictToolsGui, FiltersAndKanjiRestriction) {
    WriteFileBytes(dir.File("kanjidic"), Utf8ToCodePage("食 3F29 G2 S9 {eat} \n米 4A46 G2 S6 {rice} \n"
                                                        "飯 4853 G4 S12 {meal} \n", 20932));
    profile->WriteString(kDictFilesSection, kKanjidicValue, dir.File("kanjidic"));
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("rice");
    Pump(10);
    EXPECT_EQ(Column(0), "ご飯|米|Rice");
    // ">>>" shows the panel; unticking "others" hides the headwords with kana.
    auto* panel = static_cast<wxToggleButton*>(Dict()->FindWindow(CListCreator::kPanelId));
    panel->SetValue(true);
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, CListCreator::kPanelId);
    Dict()->GetEventHandler()->ProcessEvent(toggle);
    auto* others = static_cast<wxCheckBox*>(Dict()->FindWindow(CListCreator::kOthersId));
    ASSERT_TRUE(others->IsShown());
    others->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, CListCreator::kOthersId);
    Dict()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Column(0), "米|Rice");
    EXPECT_EQ(Dict()->GetTitle(), "Dictionary (2 of 3)");
    others->SetValue(true);
    Dict()->GetEventHandler()->ProcessEvent(click);
    // "Jouyou Grade" presets 1..8 and filters at once: 飯 has grade 4.
    Dict()->Model().SelectRestriction(1);
    Dict()->Model().ApplyFilters();
    EXPECT_EQ(Column(0), "ご飯|米|Rice");
    Dict()->Model().Filters().rangeTo = "3";
    DictionaryFilters::ParseBound("3", Dict()->Model().Filters().upper);
    wxCommandEvent apply(wxEVT_BUTTON, CListCreator::kApplyRangeId);
    Dict()->GetEventHandler()->ProcessEvent(apply);
    EXPECT_EQ(Column(0), "米|Rice");
    EXPECT_EQ(Utf8(static_cast<wxTextCtrl*>(Dict()->FindWindow(CListCreator::kRangeFromId))->GetValue()), "1");
}

TEST_F(DictToolsGui, TwoHitsGoIntoTheSelectedStackAndAreSaved) {
    StartWithDocument(std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict", true);
    CDocumentData& data = *Active()->GetDocData();
    CStack* stack = data.GetLessons().at(0)->GetStack(2);
    GetLanguageTools()->ShowDictionary("rice");
    Pump(10);
    SelectRows({0, 1});
    // Without a selected stack the host says so and adds nothing.
    Dict()->RunCommand(CListCreator::kAddToStack);
    EXPECT_EQ(BoxTexts().back(), "Add to selected stack: No stack selected!");
    EXPECT_EQ(stack->GetEntryCount(), 0);

    stack->GetButton().Select();
    Dict()->RunCommand(CListCreator::kAddToStack);
    ASSERT_EQ(stack->GetEntryCount(), 2);
    EXPECT_TRUE(Active()->IsModified());
    ASSERT_TRUE(Active()->Save());

    std::vector<std::string> texts;
    ASSERT_TRUE(gui::ReadDoc(path, [&](CDocumentData& reopened) {
        for (const CEntry* e : reopened.GetLessons().at(0)->GetStack(2)->GetEntries())
            texts.push_back(FromSjis(e->GetAttr1()) + "/" + FromSjis(e->GetAttr2()) + "/" + e->GetAttr3());
    }));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"ご飯/ごはん/rice; meal", "米/こめ/rice"}));
}

// A list handed to the host becomes a new document: the user is told, File
// New makes the document, and its first lesson's level-3 stack holds the list.
TEST_F(DictToolsGui, AListDocumentIsANewDocumentHoldingTheEntries) {
    StartWithDocument();
    CMemoraDoc* first = Active();
    std::vector<CEntry*> entries;
    for (const char* word : {"taberu", "nomu"}) {
        entries.push_back(new CEntry(nullptr, 0, 0));
        entries.back()->SetAttr1(word);
    }
    ASSERT_TRUE(Host().CreateListDocument(entries));
    Pump(10);
    EXPECT_EQ(BoxTexts().back(), "Memora! list generation: A new file containing the list will be created.");
    ASSERT_NE(Active(), nullptr);
    ASSERT_NE(Active(), first);
    CLesson* lesson = Active()->GetDocData()->GetLessons().at(0);
    ASSERT_EQ(lesson->GetStack(3)->GetEntryCount(), 2);
    EXPECT_FALSE(lesson->GetName().empty());
    EXPECT_TRUE(Active()->IsModified());
}

// The Textpad goes over to a new language with its text: typed with the real
// keyboard it types as that language does. Text its new script cannot hold
// keeps it on its old font, which it says once.
TEST_F(DictToolsGui, TheCarriedOverTextpadTypesAsTheNewLanguage) {
    StartWithDocument();
    const int english = GetLanguageTools()->FindLanguageIndex("English");
    ASSERT_GT(english, 0);
    struct Case {
        const char* kept;    // the pad's text before the change
        const char* typed;
        const char* result;  // the pad's text afterwards ("é" and "x" typed last)
        size_t boxes;        // boxes that say the font stays
    } cases[] = {
        {"", "hello world", "hello worldéx", 0},
        {"日本 ", "hello world", "日本 hello worldx", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        RunMain(ids::LanguageFirst + GetLanguageTools()->FindLanguageIndex("Japanese") - 1);
        Host().ShowTool(Textpad, true);
        CTextpadDialog* pad = Pad();
        pad->GetEdit()->SetText(Sjis(c.kept));
        // Japanese typing on (kana), as the user left it.
        pad->RunCommand(CTextpadDialog::kKanaMode);
        ASSERT_TRUE(pad->IsCommandChecked(CTextpadDialog::kKanaMode));
        const size_t before = BoxTexts().size();
        RunMain(ids::LanguageFirst + english - 1);
        ASSERT_EQ(GetLanguageTools()->GetCurrentLanguageName(), "English");
        ASSERT_EQ(Pad(), pad);  // carried over
        pad->ShowAndFocus();
        ASSERT_TRUE(WaitFor([&] { return pad->IsActive() && HasFocusIn(pad->GetEdit()); }, 3000));
        CStrategyEdit* edit = pad->GetEdit();
        edit->SetSelection(-1, -1);
        wxUIActionSimulator sim;
        // End first: the caret after the kept text.
        sim.Char(WXK_END, wxMOD_CONTROL);
        Pump(20);
        sim.Text(c.typed);
        // The text as the pad hands it on (to the dictionary, the clipboard).
        auto read = [&] { return AttributeTextToUtf8(edit->GetText(), edit->GetCodePage()); };
        const std::string typed = std::string(c.kept) + c.typed;
        EXPECT_TRUE(WaitFor([&] { return read() == typed; }, 3000)) << read();
        // Then "é" from a second layout and "x": the kept Japanese font has no
        // "é", so the key is refused (never shown, and read back as "?").
        ASSERT_TRUE(PressUnmappedKeyThen(0xe9 /* eacute */, "x", [&] { return read().back() == 'x'; }));
        EXPECT_EQ(read(), c.result);
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size() - before, c.boxes);
        if (c.boxes) { EXPECT_EQ(boxes.back(), std::string("Quillfox TextPad: ") + CTextpadDialog::kHeldToFontText); }
        // Emptied, the pad takes the new language's font.
        edit->SetText(std::string());
        Pump(20);
        EXPECT_TRUE(WaitFor([&] { return edit->GetCodePage() == 0 && !pad->IsHeldToFont(); }, 2000));
        pad->Hide();
    }
}

TEST_F(DictToolsGui, TextpadCollectsLinesAndRunsToolsOnItsSelection) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("rice");
    Pump(10);
    SelectRows({0, 1});
    Dict()->RunCommand(CListCreator::kAddToTextpad);
    ASSERT_TRUE(Host().IsToolVisible(Textpad));
    const std::string first = "ご飯 [ごはん] rice; meal\r\n米 [こめ] rice\r\n";
    EXPECT_EQ(FromSjis(Pad()->GetEdit()->GetText()), first);
    SelectRows({2});
    Dict()->RunCommand(CListCreator::kAddToTextpad);
    EXPECT_EQ(FromSjis(Pad()->GetEdit()->GetText()), first + "Rice [ライス] cooked rice served on a plate\r\n");

    // Nothing selected: the tools, cut and copy are off; the pad's own "Add
    // to Textpad" is always off; "Convert to kanji" follows the Shift-JIS font.
    CStrategyEdit* edit = Pad()->GetEdit();
    edit->SetText(Sjis("食べる and more"));
    edit->SetSelection(0, 0);
    for (int c : {CTextpadDialog::kQuery, CTextpadDialog::kAnalyze, CTextpadDialog::kSelectKanji,
                  CTextpadDialog::kKanjiInfo, CTextpadDialog::kCut, CTextpadDialog::kCopy,
                  CTextpadDialog::kAddToTextpad})
        EXPECT_FALSE(PadEnabled(c)) << c;
    EXPECT_TRUE(PadEnabled(CTextpadDialog::kConvertToKanji));
    clipboard->data = {};
    EXPECT_FALSE(PadEnabled(CTextpadDialog::kPaste));

    // The selection 食べる: Query shows its hits in the dictionary window.
    edit->SetSelection(0, 6);
    EXPECT_EQ(FromSjis(edit->GetSelText()), "食べる");
    for (int c : {CTextpadDialog::kQuery, CTextpadDialog::kAnalyze, CTextpadDialog::kSelectKanji,
                  CTextpadDialog::kKanjiInfo, CTextpadDialog::kCut, CTextpadDialog::kCopy})
        EXPECT_TRUE(PadEnabled(c)) << c;
    Pad()->RunCommand(CTextpadDialog::kQuery);
    EXPECT_EQ(Column(0), "食べる");
    EXPECT_FALSE(Dict()->Model().IsAnalyzeChecked());
    Pad()->RunCommand(CTextpadDialog::kAnalyze);
    EXPECT_TRUE(Dict()->Model().IsAnalyzeChecked());
    EXPECT_EQ(Column(0), "食べる");

    // The kanji tools get the selection once their windows are plugged in.
    RecordingKanjiWindow *info = nullptr, *select = nullptr;
    SetToolWindowCreator(KanjiInfo, [&info] { return info = new RecordingKanjiWindow; });
    SetToolWindowCreator(KanjiSelection, [&select] { return select = new RecordingKanjiWindow; });
    Pad()->RunCommand(CTextpadDialog::kKanjiInfo);
    Pad()->RunCommand(CTextpadDialog::kSelectKanji);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(info->calls, std::vector<std::string>{"info 食べる 0"});
    EXPECT_EQ(select->calls, std::vector<std::string>{"query 食べる"});

    // Copy, cut and paste go through the clipboard in the pad's code page.
    Pad()->RunCommand(CTextpadDialog::kCopy);
    ASSERT_TRUE(clipboard->data.text.has_value());
    EXPECT_EQ(*clipboard->data.text, u"食べる");
    Pad()->RunCommand(CTextpadDialog::kCut);
    EXPECT_EQ(FromSjis(edit->GetText()), " and more");
    EXPECT_TRUE(PadEnabled(CTextpadDialog::kPaste));
    const int end = int(edit->GetText().size());
    edit->SetSelection(end, end);
    Pad()->RunCommand(CTextpadDialog::kPaste);
    EXPECT_EQ(FromSjis(edit->GetText()), " and more食べる");

    // The two entry modes are a radio pair following the strategy, offered
    // while a Japanese field has the focus.
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    GetKanaConverter()->EnableKanaEntry(0);
    EXPECT_FALSE(PadEnabled(CTextpadDialog::kKanaMode));
    EXPECT_FALSE(PadEnabled(CTextpadDialog::kRomajiMode));
    GetKanaConverter()->EnableKanaEntry(1);
    // (Without a window manager the focus moves between windows without
    // telling them, so the pad's field hears of it here as from a desktop.)
    wxFocusEvent focus(wxEVT_SET_FOCUS, edit->GetId());
    focus.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(focus);
    ASSERT_TRUE(PadEnabled(CTextpadDialog::kKanaMode));
    Pad()->RunCommand(CTextpadDialog::kKanaMode);
    EXPECT_TRUE(strategy->IsKanaMode());
    EXPECT_TRUE(Pad()->IsCommandChecked(CTextpadDialog::kKanaMode));
    EXPECT_FALSE(Pad()->IsCommandChecked(CTextpadDialog::kRomajiMode));
    Pad()->RunCommand(CTextpadDialog::kRomajiMode);
    EXPECT_FALSE(strategy->IsKanaMode());
    EXPECT_TRUE(Pad()->IsCommandChecked(CTextpadDialog::kRomajiMode));
}

TEST_F(DictToolsGui, TheQueryFieldKeepsWhatTheUserTyped) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(10);
    CStrategyEdit* field = Dict()->GetQueryField();
    ASSERT_EQ(FromSjis(field->GetText()), "食べる");
    // Typed, not yet searched: the settings leave it alone.
    field->SetText("eat");
    CtrlKey('E');
    EXPECT_EQ(field->GetText(), "eat");
    CtrlKey('3');
    wxCommandEvent f(wxEVT_MENU, CListCreator::kToggleFilters);
    Dict()->GetEventHandler()->ProcessEvent(f);
    Pump(10);
    EXPECT_EQ(field->GetText(), "eat");
    EXPECT_EQ(Column(0), "食べる");
    // Go! searches it.
    wxCommandEvent go(wxEVT_BUTTON, CListCreator::kGoId);
    Dict()->GetEventHandler()->ProcessEvent(go);
    Pump(10);
    EXPECT_EQ(Column(0), "食べる|食う");
    EXPECT_EQ(field->GetText(), "eat");
    // Go! on an emptied field searches nothing and brings nothing back.
    field->SetText("");
    Dict()->GetEventHandler()->ProcessEvent(go);
    Pump(10);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(Column(0), "食べる|食う");
}

// Typed with real keys: the query field selects its whole text when the
// focus comes from elsewhere, but the focus coming back from its own
// candidate popup leaves the caret after the converted word.
TEST_F(DictToolsGui, TypingGoesOnAfterAKanjiConversionInTheQueryField) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(std::string());
    Pump(10);
    CStrategyEdit* field = Dict()->GetQueryField();
    Dict()->Raise();
    field->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return field->HasFocus(); }, 3000));
    GetKanaConverter()->SetHiraganaMode(0);
    wxUIActionSimulator sim;
    // Each key is awaited by its effect (a loaded machine delivers the keys
    // late).
    auto text = [&] { return FromSjis(field->GetText()); };
    sim.Char(WXK_F2);
    ASSERT_TRUE(WaitFor([&] { return GetKanaConverter()->IsHiraganaMode() == 1; }, 3000));
    sim.Text("taberu");
    EXPECT_TRUE(WaitFor([&] { return text() == "たべる"; }, 3000));
    ASSERT_EQ(text(), "たべる");
    sim.Char(WXK_HOME, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return FromSjis(field->GetSelText()) == "たべる"; }, 3000));
    sim.Char(WXK_F5);
    CSelectCandidateDialog* popup = GetCandidateDialog();
    ASSERT_TRUE(WaitFor([&] { return popup->IsShown() && !popup->GetLines().empty(); }, 3000));
    ASSERT_TRUE(WaitFor([&] { return popup->GetList()->HasFocus(); }, 3000));
    const auto& lines = popup->GetLines();
    const auto eat = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return FromSjis(CandidateText(l)) == "食べる"; });
    ASSERT_NE(eat, lines.end());
    // Down to the word (the list starts without a row chosen, or on the first).
    const int row = int(eat - lines.begin());
    for (int i = 0; i < 10 && popup->GetList()->GetSelection() != row; ++i) {
        const int before = popup->GetList()->GetSelection();
        sim.Char(before < row ? WXK_DOWN : WXK_UP);
        ASSERT_TRUE(WaitFor([&] { return popup->GetList()->GetSelection() != before; }, 3000));
    }
    ASSERT_EQ(popup->GetList()->GetSelection(), row);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !popup->IsShown() && field->HasFocus(); }, 3000));
    sim.Text("mono");
    EXPECT_TRUE(WaitFor([&] { return text() == "食べるもの"; }, 3000));
    EXPECT_EQ(text(), "食べるもの");
    // Focus from another control selects the whole text again.
    Dict()->GetResultList()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return HasFocusIn(Dict()->GetResultList()); }, 3000));
    field->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return field->HasFocus() && FromSjis(field->GetSelText()) == "食べるもの"; }, 3000));
    EXPECT_EQ(FromSjis(field->GetSelText()), "食べるもの");
    GetKanaConverter()->SetHiraganaMode(0);
}

TEST_F(DictToolsGui, ShortcutsRefusedWithAltAndAPositionMustBeANumber) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("eat");
    Pump(10);
    CtrlKey('E', /*alt*/ true);
    EXPECT_EQ(Dict()->Model().Filters().matchMode, 0);
    CtrlKey('E', false, /*shift*/ true);
    EXPECT_EQ(Dict()->Model().Filters().matchMode, 1);
    CtrlKey('4');
    EXPECT_EQ(Dict()->Model().Filters().matchPosition, 4);
    // A position that is no number is asked for again; the last one stays.
    auto* position = static_cast<wxTextCtrl*>(Dict()->FindWindow(CListCreator::kPositionId));
    const size_t boxes = ui->boxes.size();
    position->SetValue("x");
    Pump(10);
    ASSERT_EQ(ui->boxes.size(), boxes + 1);
    EXPECT_EQ(ui->boxes.back().text, "Please enter an integer.");
    EXPECT_EQ(position->GetValue(), "4");
    position->ChangeValue("");
    Go("eat");
    ASSERT_EQ(ui->boxes.size(), boxes + 2);
    EXPECT_EQ(Dict()->Model().Filters().matchPosition, 4);
    EXPECT_EQ(position->GetValue(), "4");
}

TEST_F(DictToolsGui, TheFocusedCellMovesAndFeedsTheCellCommands) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(10);
    ASSERT_EQ(Column(0), "食べる");
    wxListCtrl* list = Dict()->GetResultList();
    auto key = [&](int code) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(e);
        Pump(10);
    };
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 0);
    key(WXK_RIGHT);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 1);
    // Ctrl+C copies the reading, F6's text is the reading.
    Dict()->RunCommand(CListCreator::kCopyCell);
    ASSERT_TRUE(clipboard->data.text.has_value());
    EXPECT_EQ(*clipboard->data.text, u"たべる");
    EXPECT_EQ(Utf8(Dict()->GetSelectedText()), "たべる");
    key(WXK_RIGHT);
    key(WXK_RIGHT);
    key(WXK_RIGHT);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 3);
    key(WXK_LEFT);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 2);
    Dict()->RunCommand(CListCreator::kAddCellToTextpad);
    Pump(10);
    EXPECT_NE(FromSjis(Pad()->GetEdit()->GetText()).find("to eat"), std::string::npos);
    // "Query" searches the focused cell.
    const std::string meaning = Dict()->Model().GetCell(0, 2);
    Dict()->RunCommand(CListCreator::kQuery);
    Pump(10);
    EXPECT_EQ(Dict()->Model().GetQueryText(), meaning);
    EXPECT_EQ(Dict()->GetQueryField()->GetText(), meaning);
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(10);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 0) << "a search starts in the headword";
    // A click on a cell makes it the focused one.
    wxWindow* rows = Dict()->GetRowsWindow();
    ASSERT_NE(rows, nullptr);
    const int readingX = list->GetColumnWidth(0) + list->GetColumnWidth(1) / 2;
    wxUIActionSimulator sim;
    wxRect first;
    ASSERT_TRUE(list->GetItemRect(0, first));
    sim.MouseMove(list->ClientToScreen(wxPoint(readingX, first.y + first.height / 2)));
    Pump(20);
    sim.MouseClick();
    WaitFor([&] { return Dict()->Model().GetFocusColumn() == 1; }, 2000);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 1);
    // The headwords-only view keeps the focus in column 0.
    Dict()->RunCommand(CListCreator::kShowOnlyKanji);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 0);
    key(WXK_RIGHT);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 0);
    Dict()->RunCommand(CListCreator::kShowAll);
}

TEST_F(DictToolsGui, ADoubleClickOnAKanjiOpensItsInformationOnIt) {
    StartWithDocument();
    RecordingKanjiWindow* info = nullptr;
    SetToolWindowCreator(KanjiInfo, [&info] { return info = new RecordingKanjiWindow; });
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(50);
    ASSERT_EQ(Column(0), "食べる");
    wxListCtrl* list = Dict()->GetResultList();
    wxWindow* rows = Dict()->GetRowsWindow();
    wxRect first;
    ASSERT_TRUE(list->GetItemRect(0, first));
    // The middle of each character of the headword, as drawn.
    wxClientDC dc(rows);
    dc.SetFont(MakeFont(GetLanguageTools()->GetGeneralFont()));
    const wxString word = wxString::FromUTF8("食べる");
    const int y = rows->ScreenToClient(list->ClientToScreen(wxPoint(0, first.y + first.height / 2))).y;
    for (int k : {0, 2}) {
        const int left = dc.GetTextExtent(word.Left(size_t(k))).x;
        const int right = dc.GetTextExtent(word.Left(size_t(k + 1))).x;
        const int x = Dict()->TextLeftOfColumn0() + (left + right) / 2;
        wxUIActionSimulator sim;
        sim.MouseMove(rows->ClientToScreen(wxPoint(x, y)));
        Pump(20);
        sim.MouseDblClick();
        WaitFor([&] { return info && !info->calls.empty(); }, 2000);
        ASSERT_NE(info, nullptr);
        ASSERT_FALSE(info->calls.empty());
        EXPECT_EQ(info->calls.back(), "info 食べる " + std::to_string(k));
        info->calls.clear();
        info->Hide();  // (it opened over the list)
        Pump(400);
    }
    // Enter in the rows runs "Go!" on the query field's text instead.
    Dict()->GetQueryField()->SetText("eat");
    ClickAt(list, wxPoint(list->GetColumnWidth(0) + 10, first.y + first.height / 2));
    ASSERT_TRUE(WaitFor([&] { return HasFocusIn(list); }, 2000));
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return Column(0) == "食べる|食う"; }, 3000)) << Column(0);
    EXPECT_TRUE(info->calls.empty());
    EXPECT_FALSE(info->IsShown());
}

// The shortcuts with the real keyboard (key events of the X server): each
// press counts once, wherever the window's focus is.
TEST_F(DictToolsGui, RealShortcutKeysCountOncePerPressWhereverTheFocusIs) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(50);
    CListCreator* dict = Dict();
    ASSERT_EQ(Column(0), "食べる");
    const DictionaryFilters& f = dict->Model().Filters();
    wxUIActionSimulator sim;
    struct Press {
        char key;
        int mode, position;
    };
    const Press presses[] = {{'3', 4, 3}, {'e', 1, 3}, {'h', 2, 3}, {'t', 3, 3}, {'n', 0, 3}, {'2', 4, 2}};
    wxListCtrl* list = dict->GetResultList();
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    struct Place {
        const char* name;
        std::function<void()> click;
        wxWindow* focus;
    };
    const Place places[] = {
        {"a clicked row", [&] { ClickAt(list, wxPoint(20, row.y + row.height / 2)); }, list},
        {"the clicked query field", [&] { ClickAt(dict->GetQueryField(), wxPoint(10, 10)); }, dict->GetQueryField()},
    };
    for (const Place& place : places) {
        place.click();
        ASSERT_TRUE(WaitFor([&] { return HasFocusIn(place.focus); }, 2000)) << place.name;
        for (const Press& p : presses) {
            dict->Model().Filters().matchMode = -1;
            sim.Char(p.key, wxMOD_CONTROL);
            EXPECT_TRUE(WaitFor([&] { return f.matchMode == p.mode; }, 2000))
                << place.name << " Ctrl+" << p.key << ": mode " << f.matchMode;
            EXPECT_EQ(f.matchPosition, p.position) << place.name << " Ctrl+" << p.key;
        }
    }
    // A key held down: the keyboard repeats its key-down, which is no new
    // press; after its key-up it counts again.
    struct Released {
        ~Released() { wxUIActionSimulator().KeyUp('e', wxMOD_CONTROL); }
    } released;  // (also when the test stops half-way)
    sim.KeyDown('e', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return f.matchMode == 1; }, 2000));
    dict->Model().Filters().matchMode = -1;
    for (int repeat = 0; repeat < 3; ++repeat) {
        sim.KeyDown('e', wxMOD_CONTROL);
        Pump(50);
    }
    EXPECT_EQ(f.matchMode, -1);
    sim.KeyUp('e', wxMOD_CONTROL);
    Pump(50);
    sim.Char('e', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return f.matchMode == 1; }, 2000));
    dict->Model().Filters().matchMode = 0;
}

// After a click on a filter box the window's keys still work: the box keeps
// the focus through the re-filtering it starts.
TEST_F(DictToolsGui, KeysWorkAfterAClickOnAFilterBox) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("eat");
    Pump(50);
    CListCreator* dict = Dict();
    dict->RunCommand(CListCreator::kToggleFilters);
    Pump(50);
    auto* verbs = static_cast<wxCheckBox*>(dict->FindWindow(CListCreator::kVerbsId));
    ASSERT_TRUE(verbs->IsShownOnScreen());
    const DictionaryFilters& f = dict->Model().Filters();
    ClickAt(verbs, wxPoint(8, verbs->GetSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return f.verbs == 0; }, 2000));
    EXPECT_EQ(Column(0), "");
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == verbs; }, 2000));
    wxUIActionSimulator sim;
    sim.Char('h', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return f.matchMode == 2; }, 2000)) << f.matchMode;
    // Space toggles the focused box back.
    sim.Char(' ');
    EXPECT_TRUE(WaitFor([&] { return f.verbs == 1; }, 2000));
    EXPECT_EQ(Column(0), "食う");
    // Ctrl+F hides the panel (and resets the filters).
    sim.Char('f', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return !dict->IsFilterPanelShown(); }, 2000));
    EXPECT_EQ(Column(0), "食べる|食う");
}

// While the query field has the focus, its own keys act on its text.
TEST_F(DictToolsGui, TheQueryFieldsOwnKeysComeFirstWhileItHasTheFocus) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(50);
    CListCreator* dict = Dict();
    ASSERT_EQ(Column(0), "食べる");
    ASSERT_EQ(FromSjis(dict->GetFocusedCellText()), "食べる");
    CStrategyEdit* field = dict->GetQueryField();
    ClickAt(field, wxPoint(10, 10));
    ASSERT_TRUE(WaitFor([&] { return HasFocusIn(field); }, 2000));
    field->SetText("drink");
    field->SelectAll();
    Pump(50);
    wxUIActionSimulator sim;
    struct Key {
        const char* name;
        int code, modifiers;
    };
    for (const Key& k : {Key{"Ctrl+C", 'c', wxMOD_CONTROL}, Key{"Ctrl+Insert", WXK_INSERT, wxMOD_CONTROL}}) {
        clipboard->data.text.reset();
        sim.Char(k.code, k.modifiers);
        EXPECT_TRUE(WaitFor([&] { return clipboard->data.text.has_value(); }, 2000)) << k.name;
        EXPECT_EQ(clipboard->data.text.value_or(u"(none)"), u"drink") << k.name;
    }
    // F9 hands the field's selection to the Textpad.
    sim.Char(WXK_F9);
    EXPECT_TRUE(WaitFor([&] { return Pad() && Pad()->GetEdit()->GetText().find("drink") != std::string::npos; }, 2000));
    // In the rows the window's own keys act on the focused cell.
    wxRect row;
    ASSERT_TRUE(dict->GetResultList()->GetItemRect(0, row));
    ClickAt(dict->GetResultList(), wxPoint(20, row.y + row.height / 2));
    ASSERT_TRUE(WaitFor([&] { return HasFocusIn(dict->GetResultList()); }, 2000));
    clipboard->data.text.reset();
    sim.Char('c', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return clipboard->data.text.has_value(); }, 2000));
    EXPECT_EQ(clipboard->data.text.value_or(u"(none)"), u"食べる");
}

TEST_F(DictToolsGui, MenusAndToolbarEnabledByTheRowsAndMenusUnderTheirButtons) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("eat");
    Pump(10);
    ASSERT_EQ(Column(0), "食べる|食う");
    wxListCtrl* list = Dict()->GetResultList();
    for (long r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
    auto enabled = [](wxMenu& menu, int command) {
        wxMenuItem* item = menu.FindItem(CListCreator::WxId(command));
        EXPECT_NE(item, nullptr) << command;
        return item && item->IsEnabled();
    };
    {
        // No row selected: "Query" and both Textpad items stay enabled.
        std::unique_ptr<wxMenu> menu = Dict()->BuildContextMenu();
        EXPECT_TRUE(enabled(*menu, CListCreator::kQuery));
        EXPECT_TRUE(enabled(*menu, CListCreator::kAddToTextpad));
        EXPECT_TRUE(enabled(*menu, CListCreator::kAddCellToTextpad));
        EXPECT_FALSE(enabled(*menu, CListCreator::kAddToStack));
        EXPECT_FALSE(enabled(*menu, CListCreator::kCopyButton));
        EXPECT_FALSE(enabled(*menu, CListCreator::kPrintAllList));
        EXPECT_FALSE(enabled(*menu, CListCreator::kKanjiInfoCmd));
        std::unique_ptr<wxMenu> print = Dict()->BuildPrintMenu();
        EXPECT_FALSE(enabled(*print, CListCreator::kPrintAllCards));
    }
    SelectRows({1});
    {
        std::unique_ptr<wxMenu> menu = Dict()->BuildContextMenu();
        EXPECT_TRUE(enabled(*menu, CListCreator::kKanjiInfoCmd));
        EXPECT_TRUE(enabled(*menu, CListCreator::kPrintAllList));
        std::unique_ptr<wxMenu> copy = Dict()->BuildCopyMenu();
        EXPECT_TRUE(enabled(*copy, CListCreator::kCopyEntries));
    }
    // The toolbar's copy and print buttons: a picture each, and the menus
    // open under their own buttons, the print button right of the copy one.
    const wxRect copy = Dict()->ToolRect(CListCreator::kCopyButton);
    const wxRect print = Dict()->ToolRect(CListCreator::kPrintButton);
    ASSERT_FALSE(copy.IsEmpty());
    ASSERT_FALSE(print.IsEmpty());
    EXPECT_GE(print.GetLeft(), copy.GetRight());
    EXPECT_EQ(print.GetTop(), copy.GetTop());
    wxToolBar* bar = Dict()->GetDialogToolBar();
    const wxRect barRect = bar->GetScreenRect();
    EXPECT_TRUE(barRect.Contains(copy.GetTopLeft())) << copy.x << "," << copy.y;
    EXPECT_TRUE(barRect.Contains(print.GetBottomRight())) << print.x << "," << print.y;
}

namespace {
// Closes a popup menu that is open (the toolkit's own dismissal).
void ClosePopup(wxMenu* menu) {
#ifdef __WXGTK__
    using Popdown = void (*)(void*);
    static auto popdown = FindToolkitFunction<Popdown>("gtk_menu_popdown");
    if (popdown && menu->m_menu) {
        popdown(menu->m_menu);
        return;
    }
#endif
    (void)menu;
    wxUIActionSimulator().Char(WXK_ESCAPE);
}
}  // namespace

// The Copy and Print drop-down menus open at the left-bottom corner of their
// own buttons: a real click at the middle of the button's rectangle opens its
// menu, the menu's point is that rectangle's left-bottom corner, and a click
// just inside that corner opens the same menu again.
TEST_F(DictToolsGui, ToolbarMenusOpenAtTheLeftBottomCornerOfTheirButtons) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("eat");
    Pump(10);
    ASSERT_EQ(Column(0), "食べる|食う");
    SelectRows({0});
    Dict()->Raise();
    ASSERT_TRUE(WaitFor([&] { return Dict()->IsActive(); }, 3000));
    wxToolBar* bar = Dict()->GetDialogToolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<int> opened;  // the button whose menu opened
    bool armed = false;       // one record per click (the toolkit may report an opening twice)
    auto onOpen = [&](wxMenuEvent& e) {
        e.Skip();
        wxMenu* menu = e.GetMenu();
        if (!menu) return;
        int which = 0;
        if (menu->FindItem(CListCreator::WxId(CListCreator::kCopyEntries))) which = CListCreator::kCopyButton;
        if (menu->FindItem(CListCreator::WxId(CListCreator::kPrintAllList))) which = CListCreator::kPrintButton;
        if (!which) return;
        Dict()->CallAfter([menu] { ClosePopup(menu); });
        if (armed) opened.push_back(which);
        armed = false;
    };
    Dict()->Bind(wxEVT_MENU_OPEN, onOpen);
    // A click that misses its button may reach another one that opens a
    // modal dialog: it is closed, the test goes on and reports the miss.
    // (A step that stays on for the whole test.)
    gui::ModalSteps guard({{"a dialog opened by a missed click", [] {
                                for (wxWindow* w : wxTopLevelWindows)
                                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
                                return false;
                            }}},
                          600000);
    auto clickAt = [&](const wxPoint& screen) {
        wxUIActionSimulator sim;
        // From outside the bar, so the button sees the pointer come in.
        sim.MouseMove(wxPoint(screen.x, bar->GetScreenRect().GetBottom() + 40));
        Pump(30);
        sim.MouseMove(screen);
        Pump(30);
        const size_t before = opened.size();
        armed = true;
        sim.MouseClick();
        WaitFor([&] { return opened.size() > before; }, 3000);
        WaitOutDoubleClick();  // no double click with the next one
        return opened.size() > before ? opened.back() : 0;
    };
    for (int button : {int(CListCreator::kCopyButton), int(CListCreator::kPrintButton)}) {
        const wxRect r = Dict()->ToolRect(button);
        ASSERT_FALSE(r.IsEmpty()) << button;
        const wxRect barRect = bar->GetScreenRect();
        EXPECT_TRUE(barRect.Contains(r)) << button;
        EXPECT_EQ(clickAt(wxPoint(r.x + r.width / 2, r.y + r.height / 2)), button) << button;
        const wxPoint at = Dict()->LastMenuPoint();
        EXPECT_EQ(at, r.GetBottomLeft() + wxPoint(0, 1)) << button;
        EXPECT_EQ(clickAt(at + wxPoint(3, -4)), button) << button << " at " << at.x << "," << at.y;
    }
    Dict()->Unbind(wxEVT_MENU_OPEN, onOpen);
}

// The context menu as it really opens over the list (after the window's
// command updates have run over its items) keeps the menu's own enabling,
// while the toolbar follows its rules: "Query" and "Add whole entry to
// Textpad" are enabled without a focused row in the menu but not on the
// toolbar.
TEST_F(DictToolsGui, TheOpenContextMenuKeepsItsOwnEnabling) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("zzqqxx");
    Pump(10);
    ASSERT_EQ(Dict()->Model().GetRowCount(), 0u);
    Dict()->Raise();
    wxListCtrl* list = Dict()->GetResultList();
    list->SetFocus();
    Pump(20);
    const int commands[] = {CListCreator::kQuery, CListCreator::kAddToTextpad, CListCreator::kAddCellToTextpad,
                            CListCreator::kAddToStack, CListCreator::kCopyButton, CListCreator::kKanjiInfoCmd};
    std::vector<std::map<int, bool>> opened;
    bool armed = false;  // one record per click (the toolkit may report an opening twice)
    auto onOpen = [&](wxMenuEvent& e) {
        e.Skip();
        wxMenu* menu = e.GetMenu();
        if (!menu || !menu->FindItem(CListCreator::WxId(CListCreator::kAnalyzeSelection))) return;
        // Closed again once it shows.
        Dict()->CallAfter([menu] { ClosePopup(menu); });
        if (!armed) return;
        armed = false;
        std::map<int, bool> states;
        for (int command : commands)
            if (wxMenuItem* item = menu->FindItem(CListCreator::WxId(command))) states[command] = item->IsEnabled();
        opened.push_back(states);
    };
    Dict()->Bind(wxEVT_MENU_OPEN, onOpen);
    auto rightClick = [&](const wxPoint& client) {
        wxUIActionSimulator sim;
        sim.MouseMove(list->ClientToScreen(client));
        Pump(20);
        armed = true;
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        const size_t before = opened.size();
        WaitFor([&] { return opened.size() > before; }, 3000);
        Pump(50);
    };
    // No rows: nothing selected, no focused row.
    rightClick(wxPoint(list->GetClientSize().x / 2, list->GetClientSize().y - 10));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0][CListCreator::kQuery]);
    EXPECT_TRUE(opened[0][CListCreator::kAddToTextpad]);
    EXPECT_TRUE(opened[0][CListCreator::kAddCellToTextpad]);
    EXPECT_FALSE(opened[0][CListCreator::kAddToStack]);
    EXPECT_FALSE(opened[0][CListCreator::kCopyButton]);
    EXPECT_FALSE(opened[0][CListCreator::kKanjiInfoCmd]);
    // The toolbar at the same moment: "Add to Textpad" follows the focused
    // cell's text.
    wxToolBar* bar = Dict()->GetDialogToolBar();
    ASSERT_NE(bar, nullptr);
    Dict()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(bar->GetToolEnabled(CListCreator::WxId(CListCreator::kAddToTextpad)));
    EXPECT_FALSE(bar->GetToolEnabled(CListCreator::WxId(CListCreator::kAddToStack)));
    EXPECT_FALSE(bar->GetToolEnabled(CListCreator::WxId(CListCreator::kQuery)));
    // On the second row: it becomes the selected and focused one.
    GetLanguageTools()->ShowDictionary("eat");
    Pump(10);
    ASSERT_EQ(Column(0), "食べる|食う");
    wxRect second;
    ASSERT_TRUE(list->GetItemRect(1, second));
    rightClick(wxPoint(list->GetColumnWidth(0) / 2, second.y + second.height / 2));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(Dict()->SelectedRows(), (std::vector<size_t>{1}));
    for (int command : commands) EXPECT_TRUE(opened[1][command]) << command;
    Dict()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->GetToolEnabled(CListCreator::WxId(CListCreator::kAddToTextpad)));
    EXPECT_TRUE(bar->GetToolEnabled(CListCreator::WxId(CListCreator::kAddToStack)));
    Dict()->Unbind(wxEVT_MENU_OPEN, onOpen);
}

// "Show only kanji" shows the headwords alone in cells filled column by
// column, keeps the selected and focused rows and the commands' texts to
// the headword; "Show all attributes" brings the columns back.
TEST_F(DictToolsGui, ShowOnlyKanjiSwitchesToTheListOfHeadwords) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary("eat");
    Pump(10);
    ASSERT_EQ(Column(0), "食べる|食う");
    SelectRows({1});
    wxListCtrl* report = Dict()->GetResultList();
    Dict()->RunCommand(CListCreator::kShowOnlyKanji);
    Pump(20);
    wxListCtrl* headwords = Dict()->GetHeadwordList();
    ASSERT_NE(headwords, nullptr);
    EXPECT_FALSE(Dict()->IsReportView());
    EXPECT_EQ(Dict()->ShownList(), headwords);
    EXPECT_TRUE(headwords->IsShown());
    EXPECT_FALSE(report->IsShown());
    EXPECT_TRUE(headwords->HasFlag(wxLC_LIST));
    ASSERT_EQ(headwords->GetItemCount(), 2);
    EXPECT_EQ(Utf8(headwords->GetItemText(0)), "食べる");
    EXPECT_EQ(Utf8(headwords->GetItemText(1)), "食う");
    EXPECT_EQ(Dict()->SelectedRows(), (std::vector<size_t>{1}));
    EXPECT_EQ(Dict()->FocusedRow(), 1);
    EXPECT_EQ(Dict()->Model().GetFocusColumn(), 0);
    EXPECT_EQ(FromSjis(Dict()->GetFocusedCellText()), "食う");
    Dict()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxToolBar* bar = Dict()->GetDialogToolBar();
    EXPECT_TRUE(bar->GetToolState(CListCreator::WxId(CListCreator::kShowOnlyKanji)));
    EXPECT_FALSE(bar->GetToolState(CListCreator::WxId(CListCreator::kShowAll)));
    EXPECT_TRUE(bar->GetToolEnabled(CListCreator::WxId(CListCreator::kAddToStack)));
    // A new search fills the list view.
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(10);
    ASSERT_EQ(size_t(headwords->GetItemCount()), Dict()->Model().GetRowCount());
    EXPECT_EQ(Utf8(headwords->GetItemText(0)), Column(0).substr(0, Column(0).find('|')));
    headwords->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    for (long r = 1; r < headwords->GetItemCount(); ++r) headwords->SetItemState(r, 0, wxLIST_STATE_SELECTED);
    headwords->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    Dict()->RunCommand(CListCreator::kShowAll);
    Pump(20);
    EXPECT_TRUE(Dict()->IsReportView());
    EXPECT_TRUE(report->IsShown());
    EXPECT_FALSE(headwords->IsShown());
    EXPECT_EQ(Dict()->SelectedRows(), (std::vector<size_t>{0}));
    EXPECT_EQ(Dict()->FocusedRow(), 0);
    for (int c = 0; c < report->GetColumnCount(); ++c) EXPECT_GT(report->GetColumnWidth(c), 0) << c;
}

TEST_F(DictToolsGui, AutoPasteLooksUpNewClipboardTextAndEscapeHides) {
    StartWithDocument();
    RunMain(ids::Dictionary);
    Dict()->RunCommand(CListCreator::kAutoPaste);
    if (Dict()->GetQueryField()->IsNative()) {
        EXPECT_EQ(Dict()->GetQueryField()->GetNativeControl()->GetBackgroundColour(), wxColour(255, 248, 248));
    }
    clipboard->data.text = u"書きます";
    // The window polls every half second.
    ASSERT_TRUE(WaitFor([&] { return Column(0) == "書く"; }, 3000)) << Column(0);
    EXPECT_TRUE(Dict()->Model().IsAnalyzeChecked());
    EXPECT_EQ(FromSjis(Dict()->GetQueryField()->GetText()), "書きます");
    Dict()->RunCommand(CListCreator::kAutoPaste);
    clipboard->data.text = u"rice";
    Pump(700);
    EXPECT_EQ(Column(0), "書く");

    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Dict());
    Dict()->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(Dict()->IsShown());
    EXPECT_TRUE(Host().HasTool(ListCreator));
}

// Auto-paste never reads the clipboard while a dialog runs (a read waits for
// the clipboard's owner, which inside a native dialog's run can leave the
// dialog blank); it takes the new text after the dialog.
TEST_F(DictToolsGui, AutoPasteHoldsOffWhileADialogRuns) {
    StartWithDocument();
    ScopedClipboard<CountingClipboard> counted;
    RunMain(ids::Dictionary);
    Dict()->RunCommand(CListCreator::kAutoPaste);
    counted->data.text = u"書きます";
    ASSERT_TRUE(WaitFor([&] { return Column(0) == "書く"; }, 3000)) << Column(0);
    ScopedUi<WxUi> real;
    gui::ModalSteps modal({gui::OnTitled("Note", [&](wxDialog* d) {
        counted->data.text = u"食べます";
        counted->counting = true;
        Pump(1300);  // more than two ticks of the half-second poll
        counted->counting = false;
        d->EndModal(wxID_OK);
    })});
    real->MessageBox("a box", "Note", ui::OK, ui::Information);
    EXPECT_TRUE(modal.AllDone(0));
    EXPECT_TRUE(counted->requests.empty()) << testing::PrintToString(counted->requests);
    EXPECT_EQ(Column(0), "書く");
    ASSERT_TRUE(WaitFor([&] { return Column(0) == "食べる"; }, 3000)) << Column(0);
    Dict()->RunCommand(CListCreator::kAutoPaste);
}

TEST_F(DictToolsGui, WithoutActiveDictionaryTheFirstShowOffersTheSetup) {
    StartWithDocument();
    CDictFileSettings s = ReadDictFileSettings(0);
    s.active = 0;
    WriteDictFileSettings(0, s);
    std::vector<std::string> setups;
    SetDictionarySetupRunner([&](wxWindow*, const std::string& title) {
        setups.push_back("setup " + title);
        return true;
    });
    ui->answers = {ui::IdYes};
    RunMain(ids::Dictionary);
    ASSERT_TRUE(WaitFor([&] { return !setups.empty(); }, 2000));
    EXPECT_EQ(BoxTexts().back().substr(0, 60), "Dictionary Configuration: No dictionary is defined for the c");
    EXPECT_EQ(setups, std::vector<std::string>{"setup "});
    // The dictionary was made active in the settings; its row gets selected
    // at the next fill.
    EXPECT_EQ(ReadDictFileSettings(0).active, 1);
    Dict()->FillDictionaryList();
    ASSERT_EQ(Dict()->GetDictionaryList()->GetCount(), 1u);
    EXPECT_TRUE(Dict()->GetDictionaryList()->IsSelected(0));
    SetDictionarySetupRunner(nullptr);
}

// The dictionary window's setup question is its own box (the desktop gives
// the focus back to the owner when the box closes), on the first showing and
// before a search alike.
TEST_F(DictToolsGui, TheSetupQuestionBelongsToTheDictionaryWindow) {
    StartWithDocument();
    CDictFileSettings s = ReadDictFileSettings(0);
    s.language = "Korean";  // no dictionary for the current language
    WriteDictFileSettings(0, s);
    ScopedUi<BoxOwnerUi> boxes;
    boxes->answers = {ui::IdNo, ui::IdNo};
    RunMain(ids::Dictionary);
    ASSERT_TRUE(WaitFor([&] { return !boxes->owners.empty(); }, 2000));
    EXPECT_EQ(boxes->boxes[0].caption, "Dictionary Configuration");
    EXPECT_EQ(boxes->owners[0], Dict());
    Dict()->QueryText(Sjis("water"));
    ASSERT_EQ(boxes->owners.size(), 2u);
    EXPECT_EQ(boxes->owners[1], Dict());
}

// The window opens wide enough for its whole toolbar (after a language
// change too, when the window is made anew) and keeps it whole.
// A text too wide for its column shows as the most of its head that leaves
// room for "...", measured in the rows' font; the row keeps its whole text.
TEST_F(DictToolsGui, CellsTooWideForTheirColumnsShowAHeadAndThreeDots) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(Sjis("食べる"));
    Pump(10);
    ASSERT_EQ(Column(0), "食べる");
    EXPECT_TRUE(WaitFor([&] { return Dict()->IsRowsFontPrepared(); }, 2000));
    wxListCtrl* list = Dict()->GetResultList();
    list->SetColumnWidth(2, 120);  // the meaning: cut
    list->SetColumnWidth(3, 900);  // the type: whole
    Pump(5);
    wxClientDC dc(Dict()->GetRowsWindow());
    dc.SetFont(list->GetFont());
    auto width = [&](const wxString& text) { return dc.GetTextExtent(text).x; };
    for (int column = 0; column < 4; ++column) {
        const wxString whole = list->GetItemText(0, column);
        const wxString shown = Dict()->ShownCellText(0, column);
        const int room = list->GetColumnWidth(column) - 8 - (column == 0 ? 21 : 0);
        if (width(whole) <= room) {
            EXPECT_EQ(shown, whole) << column;
            continue;
        }
        EXPECT_EQ(column, 2);
        ASSERT_TRUE(shown.EndsWith("...")) << column << " " << Utf8(shown);
        const size_t kept = shown.length() - 3;
        ASSERT_GE(kept, 1u);
        ASSERT_LT(kept, whole.length());
        EXPECT_EQ(shown.Left(kept), whole.Left(kept));
        EXPECT_LE(width(shown), room);
        // One character more would not fit (within the rounding of the
        // measures the cut is found with).
        EXPECT_GT(width(whole.Left(kept + 1) + "..."), room - 2) << Utf8(shown);
    }
    EXPECT_EQ(Column(2), "(1) to eat; (2) to live on (e.g. a salary); to live off; to subsist on");
}

TEST_F(DictToolsGui, TheDefaultSizeShowsTheWholeToolbar) {
    StartWithDocument();
    RunMain(ids::Dictionary);
    wxToolBar* bar = Dict()->GetDialogToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->GetSize().x, bar->GetBestSize().x);
    EXPECT_GE(Dict()->GetClientSize().x, bar->GetBestSize().x);
    // Nor can the window be made narrower than the bar; a frame that takes
    // its width from the inside makes the window grow back.
    EXPECT_GE(Dict()->GetEffectiveMinSize().x, bar->GetBestSize().x);
    Dict()->SetMinSize(wxSize(100, 100));
    Dict()->SetClientSize(bar->GetBestSize().x - 2, Dict()->GetClientSize().y);
    EXPECT_TRUE(WaitFor([&] { return Dict()->GetClientSize().x >= bar->GetBestSize().x; }, 2000))
        << Dict()->GetClientSize().x << " < " << bar->GetBestSize().x;
}

TEST_F(DictToolsGui, RealEdictWhenInstalled) {
    if (::access("/usr/share/edict/edict", R_OK) != 0) GTEST_SKIP() << "no /usr/share/edict/edict";
    StartWithDocument("/usr/share/edict/edict");
    for (const char* q : {"食べる", "たべる"}) {
        GetLanguageTools()->ShowDictionary(Sjis(q));
        Pump(10);
        EXPECT_NE(("|" + Column(0) + "|").find("|食べる|"), std::string::npos) << q;
    }
    CtrlKey('T');
    Go("to eat");
    EXPECT_NE(("|" + Column(0) + "|").find("|食べる|"), std::string::npos);
    CtrlKey('N');
}

}  // namespace

namespace {
// A kanji window with a button, recording what it is shown and the clicks
// its button takes.
class ClickableKanjiWindow : public CToolbarDialog, public IKanjiToolWindow {
public:
    std::vector<std::string> calls;
    int clicks = 0;
    wxButton* button;
    explicit ClickableKanjiWindow(const char* title) {
        Create(nullptr, wxID_ANY, title, wxCAPTION | wxDIALOG_NO_PARENT);
        button = new wxButton(this, wxID_ANY, "Press", wxPoint(10, 10), wxSize(120, 40));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++clicks; });
        SetClientSize(200, 80);
    }
    void ShowText(const std::string& text, int) override { calls.push_back("info " + FromSjis(text)); }
    void Query(const std::string& text, int) override { calls.push_back("query " + FromSjis(text)); }
};

// Steps of a scan: the first runs an action (the user doing something while
// the search pumps the events).
struct ActingProgress : IProgress {
    std::function<void()> action;
    void SetRange(long long) override {}
    bool Step(long long) override {
        if (action) std::exchange(action, nullptr)();
        return true;
    }
    bool Stopped() const override { return false; }
};
struct ActingFactory : IProgressFactory {
    std::function<void()> action;
    std::unique_ptr<IProgress> Create(const std::string&) override {
        auto p = std::make_unique<ActingProgress>();
        p->action = std::exchange(action, nullptr);
        return p;
    }
};

void Click(const wxPoint& screen, bool shift = false) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Pump(30);
    if (shift) sim.KeyDown(WXK_SHIFT);
    sim.MouseClick();
    if (shift) sim.KeyUp(WXK_SHIFT);
    Pump(60);
}
// Gives a window the keyboard as a click on it does under a window manager
// (the tests run without one: the X focus stays where it was put last).
void FocusWindow(wxTopLevelWindow* w) {
    using GetWindow = void* (*)(void*);
    using Focus = void (*)(void*, unsigned);
    static auto getWindow = FindToolkitFunction<GetWindow>("gtk_widget_get_window");
    static auto focus = FindToolkitFunction<Focus>("gdk_window_focus");
    w->Raise();
    if (getWindow && focus && w->GetHandle())
        if (void* g = getWindow(w->GetHandle())) focus(g, 0);
    WaitFor([w] { return w->IsActive(); }, 1000);
    Pump(50);
}
void PressKey(int key) {
    wxUIActionSimulator().Char(key);
    Pump(60);
}
}  // namespace

// The Edit dialog beside the tool windows, with real clicks and keys: while
// it runs only the main window waits for it. "Insert from Dictionary" opens
// the dictionary window, whose hits inserted with Insert arrive as new rows;
// F8, F6 and F7 on a kanji cell open the tools on it, and they take clicks
// and keys. Closed while a search of the dictionary window runs, the dialog
// takes nothing more: the hits inserted afterwards go into the stack.
TEST_F(DictToolsGui, TheEditDialogTakesHitsFromTheToolWindowsItOpens) {
    Configure(std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict");
    path = dir.File("kanji.mrm");
    WriteJapaneseDocument(path, {Sjis("たべる")});
    ASSERT_TRUE(Start({path}));
    const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
    RunMain(ids::LanguageFirst + japanese - 1);
    CSelectable::DeselectAll();
    CStack* stack = Active()->GetDocData()->GetLessons().at(0)->GetStack(3);
    stack->GetButton().Select();
    ClickableKanjiWindow* info = nullptr;
    ClickableKanjiWindow* selection = nullptr;
    SetToolWindowCreator(KanjiInfo, [&info] { return info = new ClickableKanjiWindow("Kanji test info"); });
    SetToolWindowCreator(KanjiSelection,
                         [&selection] { return selection = new ClickableKanjiWindow("Kanji test selection"); });
    ScopedProgressFactory<ActingFactory> progress;
    bool ran = false;
    gui::ModalSteps modal({gui::OnTitled("Edit: Kana, Level 3 [1 entries]", [&](wxDialog* w) {
        ran = true;
        auto* d = dynamic_cast<CEditEntriesDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(App().GetMainFrameWnd()->IsEnabled()) << "the main window waits for the dialog";
        d->RunCommand(CEditEntriesDlg::kInsertFromDictionary);
        ASSERT_TRUE(WaitFor([&] { return Dict()->IsShown(); }, 2000));
        EXPECT_EQ(Dict()->GetQueryField()->GetText(), "");
        EXPECT_TRUE(Dict()->IsEnabled());
        FocusWindow(Dict());
        // Typed into the query field, Go! clicked.
        wxWindow* field = Dict()->GetQueryField();
        Click(field->GetScreenRect().GetPosition() + wxPoint(10, 8));
        wxUIActionSimulator().Text("rice");
        Pump(100);
        EXPECT_EQ(Dict()->GetQueryField()->GetText(), "rice");
        Click(Dict()->FindWindow(CListCreator::kGoId)->GetScreenRect().GetPosition() + wxPoint(8, 8));
        ASSERT_TRUE(WaitFor([&] { return Column(0) == "ご飯|米|Rice"; }, 3000)) << Column(0);
        // The first two hits clicked, then Insert.
        wxListCtrl* list = Dict()->GetResultList();
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        Click(list->ClientToScreen(wxPoint(30, row.y + row.height / 2)));
        ASSERT_TRUE(list->GetItemRect(1, row));
        Click(list->ClientToScreen(wxPoint(30, row.y + row.height / 2)), true);
        EXPECT_EQ(list->GetSelectedItemCount(), 2);
        PressKey(WXK_INSERT);
        ASSERT_TRUE(WaitFor([&] { return d->GetGrid()->GetNumberRows() == 3; }, 2000));
        EXPECT_EQ(d->GetTitle(), "Edit: Kana, Level 3 [3 entries] *");
        EXPECT_EQ(stack->GetEntryCount(), 1) << "the rows reach the stack at the commit";

        // F8, F6 and F7 on the row of 米, from the dialog's grid.
        FocusWindow(d);
        const int kome = [&] {
            for (int r = 0; r < d->GetGrid()->GetNumberRows(); ++r)
                if (d->Session().Grid().GetText(r, 0) == Sjis("米")) return r;
            return -1;
        }();
        ASSERT_GE(kome, 0);
        wxGrid* g = d->GetGrid();
        const wxRect cell = g->CellToRect(kome, 0);
        Click(g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(cell.x + cell.width - 10, cell.y + cell.height / 2))));
        ASSERT_TRUE(WaitFor([&] { return g->GetGridCursorRow() == kome; }, 2000));
        g->GetGridWindow()->SetFocus();
        WaitFor([&] { return wxWindow::FindFocus() == g->GetGridWindow(); }, 1000);
        PressKey(WXK_F8);
        ASSERT_TRUE(WaitFor([&] { return info && info->IsShown(); }, 2000));
        ASSERT_FALSE(info->calls.empty());
        EXPECT_EQ(info->calls.back(), "info 米") << testing::PrintToString(info->calls) << " rows "
                                                 << testing::PrintToString(d->Session().Grid().GetSelectedRows());
        Click(info->button->GetScreenRect().GetPosition() + wxPoint(20, 10));
        EXPECT_TRUE(WaitFor([&] { return info->clicks == 1; }, 2000)) << "the kanji window takes clicks";
        info->Hide();
        FocusWindow(d);
        Click(g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(cell.x + cell.width - 10, cell.y + cell.height / 2))));
        g->GetGridWindow()->SetFocus();
        PressKey(WXK_F6);
        ASSERT_TRUE(WaitFor([&] { return FromSjis(Dict()->GetQueryField()->GetText()) == "米"; }, 2000));
        EXPECT_EQ(Column(0), "米");
        FocusWindow(d);
        Click(g->GetGridWindow()->ClientToScreen(
            g->CalcScrolledPosition(wxPoint(cell.x + cell.width - 10, cell.y + cell.height / 2))));
        g->GetGridWindow()->SetFocus();
        PressKey(WXK_F7);
        ASSERT_TRUE(WaitFor([&] { return selection && !selection->calls.empty(); }, 2000));
        EXPECT_EQ(selection->calls.back(), "query 米");
        Click(selection->button->GetScreenRect().GetPosition() + wxPoint(20, 10));
        EXPECT_TRUE(WaitFor([&] { return selection->clicks == 1; }, 2000));
        selection->Hide();

        // The dialog is closed (keeping the rows) while a search runs; the
        // hits inserted afterwards go into the stack.
        ui->answers = {ui::IdYes};
        progress->action = [d] { d->AskAndClose(); };
        Dict()->QueryText("rice");
        EXPECT_FALSE(d->IsModal());
        EXPECT_EQ(stack->GetEntryCount(), 3);
        SelectRows({2});
        Dict()->RunCommand(CListCreator::kAddToStack);
        EXPECT_EQ(stack->GetEntryCount(), 4);
        EXPECT_EQ(d->GetGrid()->GetNumberRows(), 0);
    })});
    stackcmd::Edit(*stack);
    EXPECT_TRUE(modal.AllDone(0));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(App().GetMainFrameWnd()->IsEnabled());
    std::vector<std::string> texts;
    for (const CEntry* e : stack->GetEntries()) texts.push_back(FromSjis(e->GetAttr1()));
    ASSERT_EQ(texts.size(), 4u);
    for (const char* hit : {"Rice", "ご飯", "米"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), hit), texts.end()) << hit;
}

// Opened without a text (F6 on nothing, "Insert from Dictionary"), the window
// takes what the user types next into its query field: typed with real keys,
// Enter searches it.
TEST_F(DictToolsGui, OpenedWithoutATextTheWindowTakesTheTypedQuery) {
    StartWithDocument();
    GetLanguageTools()->ShowDictionary(std::string());
    ASSERT_TRUE(WaitFor([&] { return Dict()->IsShown(); }, 2000));
    FocusWindow(Dict());
    ASSERT_TRUE(WaitFor([&] { return Dict()->GetQueryField()->HasFocus(); }, 2000));
    wxUIActionSimulator().Text("rice");
    Pump(100);
    EXPECT_EQ(Dict()->GetQueryField()->GetText(), "rice");
    PressKey(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return Column(0) == "ご飯|米|Rice"; }, 3000)) << Column(0);
}
