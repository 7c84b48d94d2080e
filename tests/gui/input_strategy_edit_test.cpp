// The language-aware edit on real windows: both branches, typing through
// injected key events.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "dict/CandidateSearch.h"
#include "dict/DictionaryFile.h"
#include "dict/FarEastLanguageTools.h"
#include "dicttools/SelectCandidateDlg.h"
#include "input/KanaConverter.h"
#include "input/gui/StrategyEdit.h"
#include "widgets/InPlaceEdit.h"
#include "model/PopupMenuBuilder.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/gui/TextRenderer.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "platform/Services.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ToolkitWarnings.h"
#include "tests/support/TestServices.h"

namespace {
FontSpec Font(int charset, const char* face = "") {
    FontSpec f;
    f.face = face;
    f.heightTenths = 120;
    f.charset = charset;
    return f;
}

std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }
std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }

// Where the window manager put a window's client area on the screen.
wxPoint PlacedOrigin(wxWindow* w) {
    using GetWindow = void* (*)(void*);
    using GetOrigin = int (*)(void*, int*, int*);
    static auto getWindow = FindToolkitFunction<GetWindow>("gtk_widget_get_window");
    static auto getOrigin = FindToolkitFunction<GetOrigin>("gdk_window_get_origin");
    int x = -1, y = -1;
    if (getWindow && getOrigin && w->GetHandle())
        if (void* g = getWindow(w->GetHandle())) getOrigin(g, &x, &y);
    return wxPoint(x, y);
}

using gui::ScopedLangId;

class StrategyEditGui : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedClipboard<> clipboard;
    ScopedLangId langId{"1033"};
    wxFrame* frame = nullptr;
    // The fields' parent: a panel filling the frame, as in a real window
    // (the frame would stretch a lone child field over its whole client
    // area, before the window manager has given it its size).
    wxPanel* panel = nullptr;

    void SetUp() override {
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        frame = new wxFrame(nullptr, wxID_ANY, "strategy edit", wxPoint(40, 40), wxSize(500, 300));
        panel = new wxPanel(frame);
        frame->Show();
        GetKanaConverter()->SetHiraganaMode(0);
    }
    void TearDown() override {
        frame->Destroy();
        Pump(10);
        GetKanaConverter()->SetHiraganaMode(0);
        DestroyLanguageTools();
    }
    // Makes the one active dictionary an EDICT file in dir holding the
    // given UTF-8 lines (after the file's first line), read without index.
    void UseTestDictionary(const TempDir& dir, const std::string& lines) {
        WriteFileBytes(dir.File("edict"), Utf8ToCodePage("？？？ /EDICT test/\n" + lines, 20932));
        CDictFileSettings s;
        s.active = 1;
        s.title = "Test";
        s.textPath = dir.File("edict");
        s.useIndex = false;
        ASSERT_TRUE(WriteDictFileSettings(0, s));
        profile->WriteInt("DictFiles", "EdictCount", 1);
    }
    CStrategyEdit* MakeEdit(const FontSpec& font, unsigned style = 0, int index = 0) {
        auto* e = new CStrategyEdit(panel, 7001, index, style, wxPoint(10, 10), wxSize(400, 120));
        e->SetFont(font);
        WaitFor([&] { return e->IsShownOnScreen(); });
        return e;
    }
    // Sends a key as the keyboard would: key down, then the character when
    // the key was not consumed.
    static void Key(wxWindow* target, int keyCode, wxChar ch = 0, bool shift = false, bool ctrl = false) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = keyCode;
        down.m_uniChar = ch;
        down.m_shiftDown = shift;
        down.m_controlDown = ctrl;
        down.SetEventObject(target);
        down.SetId(target->GetId());
        bool skipped = !target->GetEventHandler()->ProcessEvent(down) || down.GetSkipped();
        if (!skipped || ch == 0) return;
        wxKeyEvent chr(wxEVT_CHAR, down);
        target->GetEventHandler()->ProcessEvent(chr);
        if (chr.GetSkipped() && !ctrl) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(target)) text->WriteText(wxString(ch));
        }
    }
    static void Type(wxWindow* target, const std::string& ascii) {
        for (char c : ascii) Key(target, (c >= 'a' && c <= 'z') ? c - 32 : c, wxChar(c));
    }
    static wxWindow* KeyTarget(CStrategyEdit* e) {
        return e->GetNativeControl() ? static_cast<wxWindow*>(e->GetNativeControl()) : e;
    }
};
}  // namespace

TEST_F(StrategyEditGui, WesternFontIsANativeFieldWithCrLfText) {
    CStrategyEdit* e = MakeEdit(Font(0), es::kMultiLine);
    EXPECT_TRUE(e->IsNative());
    EXPECT_FALSE(e->HasStrategy());
    int changes = 0;
    e->Bind(wxEVT_TEXT, [&](wxCommandEvent& ev) {
        EXPECT_EQ(ev.GetId(), 7001);
        ++changes;
    });
    e->SetText("ab\r\ncd");
    EXPECT_EQ(e->GetNativeControl()->GetValue(), "ab\ncd");
    EXPECT_EQ(e->GetText(), "ab\r\ncd");
    EXPECT_EQ(changes, 1);
    e->SetSelection(4, 6);
    EXPECT_EQ(e->GetSelText(), "cd");
    e->ReplaceSel("xy\n");
    EXPECT_EQ(e->GetText(), "ab\r\nxy\r\n");
    EXPECT_EQ(changes, 2);
    // Code page 1252 in and out, byte for byte.
    e->SetText("caf\xE9");
    EXPECT_EQ(e->GetNativeControl()->GetValue(), wxString::FromUTF8("café"));
    EXPECT_EQ(e->GetText(), "caf\xE9");
    e->SetReadOnly(true);
    EXPECT_TRUE(e->IsReadOnly());
    EXPECT_FALSE(e->GetNativeControl()->IsEditable());
}

// The edit's own keys: Ctrl+Insert copies (with Shift held too), Shift+Delete
// cuts (the native field loses the text too) and Ctrl+V pastes, in the native
// and in the emulated edit.
TEST_F(StrategyEditGui, ClipboardKeysOfTheKeyTable) {
    for (CStrategyEdit* e : {MakeEdit(Font(0)), MakeEdit(Font(128), 0, 1)}) {
        SCOPED_TRACE(e->IsNative() ? "native" : "emulated");
        wxWindow* target = KeyTarget(e);
        e->SetText("abc");
        e->SelectAll();
        clipboard->data.text.reset();
        Key(target, WXK_INSERT, 0, true, true);
        EXPECT_EQ(clipboard->data.text, std::u16string(u"abc"));
        EXPECT_EQ(e->GetText(), "abc");
        clipboard->data.text.reset();
        Key(target, WXK_DELETE, 0, true);
        EXPECT_EQ(e->GetText(), "");
        EXPECT_EQ(clipboard->data.text, std::u16string(u"abc"));
        Key(target, 'V', 0, false, true);
        EXPECT_EQ(e->GetText(), "abc");
    }
}

TEST_F(StrategyEditGui, EnterInAFieldWithoutLineBreaksIsSentAsEnter) {
    CStrategyEdit* e = MakeEdit(Font(0), es::kMultiLine);
    int enters = 0;
    e->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++enters; });
    e->SetText("a");
    e->GetNativeControl()->SetInsertionPointEnd();
    Key(e->GetNativeControl(), WXK_RETURN, 13);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(e->GetText(), "a");
    Key(e->GetNativeControl(), WXK_RETURN, 13, false, true);  // Ctrl+Return breaks the line
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(e->GetText(), "a\r\n");
}

TEST_F(StrategyEditGui, NativeBranchTypesRomajiThroughTheFilter) {
    // A Japanese system shows Shift-JIS fonts natively.
    ScopedLangId japanese("1041");
    CStrategyEdit* e = MakeEdit(Font(128));
    ASSERT_TRUE(e->IsNative());
    ASSERT_TRUE(e->HasKanaStrategy());
    EXPECT_FALSE(e->IsStrategyActive());
    EXPECT_TRUE(e->IsShiftJisFont());
    Key(e->GetNativeControl(), WXK_F2);  // kana mode on
    EXPECT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
    Type(e->GetNativeControl(), "nihongo");
    EXPECT_EQ(e->GetText(), Sjis("にほんご"));
    EXPECT_EQ(e->GetNativeControl()->GetValue(), wxString::FromUTF8("にほんご"));
    Type(e->GetNativeControl(), "kka");
    EXPECT_EQ(e->GetText(), Sjis("にほんごっか"));
    // Letters waiting for a syllable show over the field while it has the focus.
    e->GetNativeControl()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == e->GetNativeControl(); }));
    e->GetNativeControl()->SetInsertionPointEnd();  // the focus selected everything
    Type(e->GetNativeControl(), "ky");
    ASSERT_NE(e->GetPendingOverlay(), nullptr);
    EXPECT_TRUE(e->GetPendingOverlay()->IsShown());
    Type(e->GetNativeControl(), "u");
    EXPECT_FALSE(e->GetPendingOverlay()->IsShown());
    EXPECT_EQ(e->GetText(), Sjis("にほんごっかきゅ"));
}

TEST_F(StrategyEditGui, SjisFontOnAWesternSystemIsEmulated) {
    CStrategyEdit* e = MakeEdit(Font(128));
    ASSERT_FALSE(e->IsNative());
    ASSERT_TRUE(e->IsStrategyActive());
    e->SetFocus();
    Key(e, WXK_F2);
    Type(e, "nihongo");
    EXPECT_EQ(e->GetText(), Sjis("にほんご"));
    // Shift+Left twice selects ご and ん... then Back deletes them.
    Key(e, WXK_LEFT, 0, true);
    Key(e, WXK_LEFT, 0, true);
    EXPECT_EQ(e->GetSelText(), Sjis("んご"));
    Key(e, WXK_BACK, 8);
    EXPECT_EQ(e->GetText(), Sjis("にほ"));
}

TEST_F(StrategyEditGui, KanjiConversionThroughTheSelectCandidatePopup) {
    TempDir dir;
    UseTestDictionary(dir, "日本語 [にほんご] /Japanese language/\n");
    if (HasFatalFailure()) return;
    ScopedInstall<ICandidatePopup> popup(std::make_shared<CCandidatePopupService>());

    CStrategyEdit* e = MakeEdit(Font(128));
    e->SetFocus();
    Key(e, WXK_F2);
    Type(e, "nihongo");
    Key(e, 'A', 0, false, true);  // Ctrl+A
    Key(e, WXK_F5);
    CSelectCandidateDialog* dlg = GetCandidateDialog();
    ASSERT_TRUE(dlg->IsShown());
    EXPECT_EQ(dlg->GetTitle(), "Select Candidate");
    ASSERT_EQ(dlg->GetLines().size(), 1u);
    dlg->GetList()->SetSelection(0);
    dlg->AcceptSelection();  // as a selection change does
    EXPECT_EQ(e->GetText(), Sjis("日本語"));
    dlg->Cancel();  // Escape puts the typed kana back
    EXPECT_EQ(e->GetText(), Sjis("にほんご"));
    Key(e, 'A', 0, false, true);
    Key(e, WXK_F5);
    dlg->GetList()->SetSelection(0);
    dlg->Accept();  // Enter keeps the candidate
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(e->GetText(), Sjis("日本語"));
    ReleaseCandidateDialog();
}

// The popup writes a candidate only when the user chooses one: the list's
// own selection of its first row as it takes the focus writes nothing, and
// Escape restores the text the popup was opened on, whatever the popup's
// activation saw meanwhile. A reading without candidates leaves no popup.
TEST_F(StrategyEditGui, CandidatePopupWritesOnlyTheUsersChoice) {
    TempDir dir;
    UseTestDictionary(dir, "神 [かみ] /god/\nネ申 [かみ] /god (slang)/\n紙 [かみ] /paper/\n");
    if (HasFatalFailure()) return;
    ScopedInstall<ICandidatePopup> popup(std::make_shared<CCandidatePopupService>());

    CStrategyEdit* e = MakeEdit(Font(128));
    e->SetFocus();
    Key(e, WXK_F2);
    Type(e, "kami");
    Key(e, WXK_HOME, 0, true);  // Shift+Home
    Key(e, WXK_F5);
    CSelectCandidateDialog* dlg = GetCandidateDialog();
    ASSERT_TRUE(dlg->IsShown());
    ASSERT_EQ(dlg->GetLines().size(), 3u);
    auto* list = dlg->GetList();
    auto listEvent = [&](int row) {
        list->SetSelection(row);
        wxCommandEvent changed(wxEVT_LISTBOX, list->GetId());
        changed.SetEventObject(list);
        changed.SetInt(row);
        list->GetEventHandler()->ProcessEvent(changed);
    };
    auto key = [&](wxEventType type, int code) {
        wxKeyEvent k(type);
        k.m_keyCode = code;
        k.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(k);
    };
    auto activate = [&](bool active) {
        wxActivateEvent a(wxEVT_ACTIVATE, active);
        a.SetEventObject(dlg);
        dlg->GetEventHandler()->ProcessEvent(a);
    };
    listEvent(0);  // the list selects its first row on taking the focus
    activate(true);
    EXPECT_EQ(e->GetText(), Sjis("かみ"));
    key(wxEVT_KEY_DOWN, WXK_DOWN);  // Down, Down
    listEvent(1);
    key(wxEVT_KEY_DOWN, WXK_DOWN);
    listEvent(2);
    EXPECT_EQ(e->GetText(), CandidateText(dlg->GetLines()[2]));
    key(wxEVT_CHAR_HOOK, WXK_ESCAPE);
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(e->GetText(), Sjis("かみ"));

    // No candidate for the reading: no popup stays, the edit keeps the focus.
    Key(e, WXK_END);
    Type(e, "nn");
    Key(e, WXK_HOME, 0, true);
    const std::string typed = e->GetText();
    Key(e, WXK_F5);
    EXPECT_TRUE(dlg->GetLines().empty());
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(e->GetText(), typed);
    ReleaseCandidateDialog();
}

TEST_F(StrategyEditGui, PinyinAndKoreanInTheEmulatedEdit) {
    CStrategyEdit* zh = MakeEdit(Font(134));
    ASSERT_TRUE(zh->IsStrategyActive());
    zh->SetFocus();
    Type(zh, "ma3");
    EXPECT_EQ(zh->GetText(), Gb("mǎ"));
    zh->Destroy();

    CStrategyEdit* ko = MakeEdit(Font(129), es::kMultiLine);
    ASSERT_TRUE(ko->IsStrategyActive());
    EXPECT_FALSE(ko->HasKanaStrategy());
    ko->SetFocus();
    std::string korean = Utf8ToCodePage("한국어 문장", 949);
    ko->SetText(korean);
    EXPECT_EQ(ko->GetText(), korean);
    // Committed input-method text arrives as characters.
    Key(ko, 0, wxChar(0xAC00));  // 가
    EXPECT_EQ(ko->GetText(), korean + Utf8ToCodePage("가", 949));
    // Mouse: press at the start, drag over the first word.
    auto mouse = [&](wxEventType type, int x, bool left) {
        wxMouseEvent m(type);
        m.m_x = x;
        m.m_y = 5;
        m.m_leftDown = left;
        m.SetEventObject(ko);
        ko->GetEventHandler()->ProcessEvent(m);
    };
    auto* fe = static_cast<CFarEastTextInput*>(ko->GetStrategy());
    int third = 0;
    for (int i = 0; i < 3; ++i) third += fe->Layout().Glyphs()[i].width;
    mouse(wxEVT_LEFT_DOWN, 0, true);
    mouse(wxEVT_MOTION, third, true);
    mouse(wxEVT_LEFT_UP, third, false);
    EXPECT_EQ(ko->GetSelText(), Utf8ToCodePage("한국어", 949));
    // Copy, then paste over the end.
    Key(ko, 'C', 0, false, true);
    Key(ko, WXK_END);
    Key(ko, 'V', 0, false, true);
    EXPECT_EQ(ko->GetText(), korean + Utf8ToCodePage("가한국어", 949));
    // Cut through Shift+Delete.
    Key(ko, WXK_HOME);
    Key(ko, WXK_RIGHT, 0, true);
    Key(ko, WXK_DELETE, 0, true);
    EXPECT_EQ(ko->GetText(), Utf8ToCodePage("국어 문장가한국어", 949));
    // The clipboard gets CR LF line ends back for a multi-line field.
    clipboard->data.text = std::u16string(u"a\nb");
    Key(ko, 'V', 0, false, true);
    EXPECT_EQ(ko->GetText(), Utf8ToCodePage("a\r\nb국어 문장가한국어", 949));
}

// Shows the three scripts in edits for a while (docs/textinput.png is taken
// from it): run with --gtest_also_run_disabled_tests.
TEST_F(StrategyEditGui, DISABLED_ShowScripts) {
    ScopedLangId system(std::getenv("MEMORA_SHOW_LANGID") ? std::getenv("MEMORA_SHOW_LANGID") : "1033");
    frame->SetSize(520, 300);
    auto* ja = new CStrategyEdit(panel, wxID_ANY, 0, es::kBorder, wxPoint(10, 10), wxSize(480, 34));
    ja->SetFont(Font(128));
    auto* zh = new CStrategyEdit(panel, wxID_ANY, 0, es::kBorder, wxPoint(10, 60), wxSize(480, 34));
    zh->SetFont(Font(134));
    auto* ko = new CStrategyEdit(panel, wxID_ANY, 0, es::kBorder | es::kMultiLine, wxPoint(10, 110), wxSize(480, 70));
    ko->SetFont(Font(129));
    zh->SetText(Gb("汉语拼音输入 中文"));
    ko->SetText(Utf8ToCodePage("한국어 문장입니다.\r\n두 번째 줄", 949));
    ja->SetText(Sjis("日本語の文章 "));
    ja->SetFocus();
    Key(ja, WXK_F2);
    Type(ja, "nihongoky");
    Pump(std::atoi(std::getenv("MEMORA_SHOW_MS") ? std::getenv("MEMORA_SHOW_MS") : "200"));
}

TEST_F(StrategyEditGui, ContextMenuFollowsTheEditsState) {
    ScopedPopupPresenter<> presenter;
    auto texts = [&](CStrategyEdit* e) {
        CPopupMenuBuilder<CStrategyEdit> b(e);
        e->BuildContextMenu(b);
        std::vector<std::string> out;
        for (auto& node : b.Layout().items)
            out.push_back(node.kind == PopupMenuNode::Separator ? "-" : StripMenuPadding(node.text) + (node.IsGrayed() ? " (gray)" : ""));
        return out;
    };
    // The general language is Japanese here: its dictionary block comes first.
    CStrategyEdit* plain = MakeEdit(Font(0));
    using V = std::vector<std::string>;
    const V dict{"Search in dictionary\tF6", "Analyze", "Select kanji\tF7", "Show kanji info\tF8 (gray)",
                 "Add to Textpad\tF9", "-"};
    const V dictGray{"Search in dictionary\tF6 (gray)", "Analyze (gray)", "Select kanji\tF7 (gray)",
                     "Show kanji info\tF8 (gray)", "Add to Textpad\tF9 (gray)", "-"};
    auto tail = [](V v, size_t n) { return V(v.end() - std::min(n, v.size()), v.end()); };
    auto head = [](V v, size_t n) { return V(v.begin(), v.begin() + std::min(n, v.size())); };
    EXPECT_EQ(head(texts(plain), 6), dictGray);
    EXPECT_EQ(tail(texts(plain), 6), (V{"Cut\tCtrl+X (gray)", "Copy\tCtrl+C (gray)", "Paste\tCtrl+V (gray)", "-", "Clear (gray)",
                               "Select all\tCtrl+A (gray)"}));
    plain->SetText("abc");
    plain->SelectAll();
    clipboard->data.text = std::u16string(u"x");
    EXPECT_EQ(head(texts(plain), 6), dict);
    EXPECT_EQ(tail(texts(plain), 6), (V{"Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V", "-", "Clear", "Select all\tCtrl+A"}));
    plain->SetReadOnly(true);
    EXPECT_EQ(texts(plain).size(), 7u);
    EXPECT_EQ(tail(texts(plain), 2), (V{"-", "Copy\tCtrl+C"}));
    // Choosing Copy puts the selection on the clipboard.
    presenter->pickTexts.push_back("Copy\tCtrl+C");
    plain->ShowContextMenu(wxPoint(0, 0));
    EXPECT_EQ(clipboard->data.text, std::u16string(u"abc"));

    CStrategyEdit* kana = MakeEdit(Font(128));
    V k = texts(kana);
    ASSERT_GE(k.size(), 3u);
    EXPECT_EQ(k[0], "Kana input mode\tF2");
    EXPECT_EQ(k[1], "Convert to Kanji\tF5 (gray)");
    EXPECT_EQ(k[2], "-");
}

TEST_F(StrategyEditGui, LongTextScrollsWithTheWheelAndTheScrollBarAndShowsFromTheTopWhenMadeLarger) {
    CStrategyEdit* e = MakeEdit(Font(128, "DejaVu Sans"), es::kMultiLine);
    ASSERT_TRUE(e->IsStrategyActive());
    std::string text;
    for (int i = 0; i < 200; ++i) text += Sjis("行") + std::to_string(i) + "\r\n";
    e->SetText(text);
    e->SetSelection(0, 0);
    e->Refresh();
    e->Update();
    auto* fe = static_cast<CFarEastTextInput*>(e->GetStrategy());
    // The field lays the text out and makes its scroll bar once it has its size.
    ASSERT_TRUE(WaitFor([&] { return e->GetVerticalScrollBar() && e->GetVerticalScrollBar()->IsShown(); }, 3000));
    EXPECT_EQ(e->GetVerticalScrollBar()->GetRange(), fe->Layout().LineCount());
    EXPECT_EQ(fe->FirstLine(), 0);
    // The wheel scrolls the view; the caret stays where it was.
    const int caret = fe->Layout().GetCaret();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.SetEventObject(e);
    e->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(fe->FirstLine(), 3);
    EXPECT_EQ(fe->Layout().GetCaret(), caret);
    // The scroll bar follows the view, and moves it.
    e->Refresh();
    e->Update();
    EXPECT_TRUE(WaitFor([&] { return e->GetVerticalScrollBar()->GetThumbPosition() == 3; }, 3000));
    wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, e->GetVerticalScrollBar()->GetId(), 150, wxVERTICAL);
    drag.SetEventObject(e->GetVerticalScrollBar());
    e->GetVerticalScrollBar()->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(fe->FirstLine(), 150);
    // Never past the last full page.
    wheel.m_wheelRotation = -120 * 100;
    e->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(fe->FirstLine(), fe->MaxFirstLine());

    // A short text in a field made larger shows from its top again.
    e->SetText(text.substr(0, 40 * 7));
    fe->SetFirstLine(3);
    e->SetSize(400, 2000);
    // The size reaches the field through the toolkit's configure.
    EXPECT_TRUE(WaitFor([&] { return fe->FirstLine() == 0 && !e->GetVerticalScrollBar()->IsShown(); }, 3000))
        << "first line " << fe->FirstLine();
    EXPECT_EQ(fe->FirstLine(), 0);
    EXPECT_FALSE(e->GetVerticalScrollBar()->IsShown());
}

TEST_F(StrategyEditGui, RenderersAndStaticsComeFromTheLanguageTools) {
    wxBitmap bitmap(300, 200);
    wxMemoryDC dc(bitmap);
    dc.SetFont(MakeFont(Font(0, "DejaVu Sans")));
    // Measuring counts every line of a multi-line text.
    std::unique_ptr<CTextRenderer> plain = CreateTextRenderer(nullptr);
    wxRect one(0, 0, 300, 200), three(0, 0, 300, 200);
    plain->DrawText(dc, one, "a", dt::kCalcRect);
    plain->DrawText(dc, three, "a\nb\nc", dt::kCalcRect);
    EXPECT_GE(three.height, 3 * one.height - 2);
    EXPECT_EQ(plain->HitTest(dc, wxRect(0, 0, 300, 200), "abc", 0, 0, 0, wxPoint(5, 5)), 0);
    // A Shift-JIS font gets the Far-East renderer: hit tests by character.
    const FontSpec japanese = Font(128, "DejaVu Sans");
    std::unique_ptr<CTextRenderer> fe = CreateTextRenderer(&japanese);
    EXPECT_EQ(fe->GetCodePage(), 932);
    const std::string kana = Sjis("あいう");
    wxRect size(0, 0, 300, 200);
    fe->DrawText(dc, size, kana, dt::kCalcRect);
    const int glyph = size.width / 3;
    EXPECT_EQ(fe->HitTest(dc, wxRect(0, 0, 300, 200), kana, 0, 0, 0, wxPoint(glyph + glyph / 2, 2)), 1);
    EXPECT_EQ(fe->HitTest(dc, wxRect(0, 0, 300, 200), kana, 0, 0, 0, wxPoint(280, 2)), -1);
    EXPECT_EQ(fe->HitTest(dc, wxRect(0, 0, 300, 200), kana, 0, 10, 0, wxPoint(glyph / 2 + 10, 2)), 0);
    // As the grid lists ask: the origin (2, 2), the point's y from the
    // rectangle's top; the first line starts there.
    EXPECT_EQ(fe->HitTest(dc, wxRect(0, 0, 300, 300), kana, 0x8824, 2, 2, wxPoint(glyph + glyph / 2 + 2, 1)), 1);
    EXPECT_EQ(HitTestCellText(dc, *fe, kana, 2 * glyph + glyph / 2), 2);
    EXPECT_EQ(HitTestCellText(dc, *fe, kana, -1), -1);
    fe->DrawTextAt(dc, wxRect(0, 0, 300, 200), kana, 0, 0, 0);

    // A static asks for its painter with each font.
    auto* s = new CStrategyStatic(panel, wxID_ANY);
    s->SetFont(japanese);
    EXPECT_TRUE(s->HasPainter());
    s->SetText(kana);
    EXPECT_EQ(s->GetLabel(), wxString::FromUTF8("あいう"));
    s->SetFont(Font(0, "DejaVu Sans"));
    EXPECT_FALSE(s->HasPainter());
}

// Paste never stores "?" for a character the field's code page cannot hold:
// a box names it and nothing is pasted; a text the code page holds pastes.
TEST_F(StrategyEditGui, PasteOfACharacterTheCodePageCannotHoldIsRefused) {
    ScopedUi<> ui;
    for (bool western : {true, false}) {
        SCOPED_TRACE(western ? "native Western field" : "program-drawn Shift-JIS field");
        CStrategyEdit* e = MakeEdit(Font(western ? 0 : 128));
        ASSERT_EQ(e->IsNative(), western);
        e->SetText("ab");
        e->SetSelection(2, 2);
        ui->boxes.clear();
        clipboard->data.text = western ? std::u16string(u"caf\u00E9 \u65E5") : std::u16string(u"\u00DCbung \u20AC");
        e->Paste();
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].caption, "Paste");
        EXPECT_EQ(ui->boxes[0].text, PasteRefusedText(western ? "\xE6\x97\xA5" : "\xC3\x9C", e->GetCodePage()));
        EXPECT_EQ(e->GetText(), "ab");
        clipboard->data.text = std::u16string(u"cd");
        e->Paste();
        EXPECT_EQ(e->GetText(), "abcd");
        EXPECT_EQ(ui->boxes.size(), 1u);
        e->Destroy();
    }
}

// On a Japanese desktop the fields are native text controls. After a
// conversion the selection the popup left collapses to the caret after the
// chosen word, so the typing goes on behind it: real keys F2, taberu,
// Shift+Home, F5, Enter on the candidate, then "mono" give 食べるもの
// in a one-line field, the dictionary's query field, the Edit dialog's cell
// editor and the Test pane's field in edit mode.
TEST_F(StrategyEditGui, NativeFieldTypesOnBehindAConvertedWord) {
    ScopedLangId japanese("1041");
    TempDir dir;
    UseTestDictionary(dir, "食べる [たべる] /to eat/\n");
    if (HasFatalFailure()) return;
    ScopedInstall<ICandidatePopup> popup(std::make_shared<CCandidatePopupService>());

    struct Field {
        const char* name;
        std::function<CStrategyEdit*()> make;
    };
    const Field fields[] = {
        {"one-line field", [&] { return MakeEdit(Font(128)); }},
        {"dictionary query field", [&] { return MakeEdit(Font(128), es::kMultiLine | es::kBorder); }},
        {"Edit dialog cell editor",
         [&] {
             auto* cell = new CInPlaceEdit(panel, 7002, wxRect(10, 10, 300, 30), std::string(), Font(128),
                                           [](const std::optional<std::string>&) {}, true);
             WaitFor([&] { return cell->IsShownOnScreen(); });
             return static_cast<CStrategyEdit*>(cell);
         }},
        {"Test pane in edit mode", [&] { return MakeEdit(Font(128), es::kMultiLine | es::kCenter); }},
    };
    frame->Raise();
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }));
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        GetKanaConverter()->SetHiraganaMode(0);
        CStrategyEdit* e = field.make();
        ASSERT_TRUE(e->IsNative());
        e->GetNativeControl()->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == e->GetNativeControl(); }));
        wxUIActionSimulator sim;
        sim.Char(WXK_F2);
        Pump(30);
        ASSERT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
        sim.Text("taberu");
        ASSERT_TRUE(WaitFor([&] { return e->GetText() == Sjis("たべる"); })) << Utf8(e->GetNativeControl()->GetValue());
        sim.Char(WXK_HOME, wxMOD_SHIFT);
        sim.Char(WXK_F5);
        CSelectCandidateDialog* dlg = GetCandidateDialog();
        ASSERT_TRUE(WaitFor([&] { return dlg->IsShown() && dlg->IsActive() && dlg->GetList()->HasFocus(); }));
        ASSERT_EQ(dlg->GetLines().size(), 1u);
        // The candidate stands selected (as the list selects its first row
        // on taking the focus); the real Enter keeps it.
        dlg->GetList()->SetSelection(0);
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return !dlg->IsShown() && wxWindow::FindFocus() == e->GetNativeControl(); }))
            << "popup shown " << dlg->IsShown() << ", focus in popup "
            << (wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == dlg) << ", text "
            << Utf8(e->GetNativeControl()->GetValue());
        EXPECT_EQ(e->GetText(), Sjis("食べる"));
        sim.Text("mono");
        EXPECT_TRUE(WaitFor([&] { return e->GetText() == Sjis("食べるもの"); }, 2000))
            << Utf8(e->GetNativeControl()->GetValue());
        e->Destroy();
        Pump(20);
    }
    GetKanaConverter()->SetHiraganaMode(0);
    ReleaseCandidateDialog();
}

namespace {
// The candidate popup as the program opens it, noting the screen point asked for.
class PlacedPopupService : public CCandidatePopupService {
public:
    wxPoint asked{-1, -1};
    int Open(CTextInput& owner, const std::string& query, int screenX, int screenY) override {
        asked = wxPoint(screenX, screenY);
        return CCandidatePopupService::Open(owner, query, screenX, screenY);
    }
};
}  // namespace

// The popup opens under the caret of the field it converts for, each time:
// a second conversion in a field further down opens it there, not where it
// showed first (the window manager keeps a hidden window's last place).
TEST_F(StrategyEditGui, CandidatePopupOpensUnderTheCaretEachTime) {
    TempDir dir;
    UseTestDictionary(dir, "食べる [たべる] /to eat/\n");
    if (HasFatalFailure()) return;
    auto service = std::make_shared<PlacedPopupService>();
    ScopedInstall<ICandidatePopup> popup(service);

    frame->SetSize(500, 420);
    auto* upper = new CStrategyEdit(panel, 7001, 0, 0, wxPoint(10, 10), wxSize(400, 30));
    upper->SetFont(Font(128));
    auto* lower = new CStrategyEdit(panel, 7002, 0, 0, wxPoint(60, 250), wxSize(300, 30));
    lower->SetFont(Font(128));
    frame->Raise();
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive() && lower->IsShownOnScreen(); }));
    wxUIActionSimulator sim;
    for (CStrategyEdit* e : {upper, lower}) {
        SCOPED_TRACE(e == upper ? "upper field" : "lower field");
        e->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return e->HasFocus(); }));
        if (GetKanaConverter()->IsHiraganaMode() != 1) sim.Char(WXK_F2);
        sim.Text("taberu");
        ASSERT_TRUE(WaitFor([&] { return e->GetText() == Sjis("たべる"); }));
        sim.Char(WXK_HOME, wxMOD_SHIFT);
        sim.Char(WXK_F5);
        CSelectCandidateDialog* dlg = GetCandidateDialog();
        ASSERT_TRUE(WaitFor([&] { return dlg->IsShown() && dlg->IsActive() && dlg->GetList()->HasFocus(); }));
        // The caret's line is just above the point asked for.
        const wxRect field = e->GetScreenRect();
        EXPECT_TRUE(field.Contains(service->asked - wxPoint(0, 2))) << service->asked.x << "," << service->asked.y;
        // The window manager's place: the client area just below and right
        // of the point (its frame is at the point).
        auto placed = [&] {
            const wxPoint at = PlacedOrigin(dlg) - service->asked;
            return at.x >= 0 && at.x <= 30 && at.y >= 0 && at.y <= 60;
        };
        EXPECT_TRUE(WaitFor(placed, 3000)) << "asked " << service->asked.x << "," << service->asked.y << " placed "
                                            << PlacedOrigin(dlg).x << "," << PlacedOrigin(dlg).y;
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !dlg->IsShown() && e->HasFocus(); }));
        EXPECT_EQ(e->GetText(), Sjis("たべる"));
    }
    GetKanaConverter()->SetHiraganaMode(0);
    ReleaseCandidateDialog();
}

// A drawn field lower than its scroll bar's least height (a Japanese pane of
// the Learn window) shows no bar, and the toolkit has nothing to complain
// about on standard error; its text still scrolls with the wheel, and the bar
// comes back when the field is tall enough.
TEST_F(StrategyEditGui, AFieldLowerThanItsScrollBarShowsNoBarAndLeavesStandardErrorQuiet) {
    ToolkitWarnings toolkit;
    CStrategyEdit* e = MakeEdit(Font(128, "DejaVu Sans"), es::kMultiLine);
    ASSERT_TRUE(e->IsStrategyActive());
    e->SetSize(400, 30);
    std::string text;
    for (int i = 0; i < 20; ++i) text += Sjis("行") + std::to_string(i) + "\r\n";
    e->SetText(text);
    e->SetSelection(0, 0);
    auto* fe = static_cast<CFarEastTextInput*>(e->GetStrategy());
    // The size reaches the field through the toolkit's configure.
    ASSERT_TRUE(WaitFor([&] {
        e->Refresh();
        e->Update();
        return e->GetSize().y == 30 && fe->Layout().LineCount() > fe->VisibleLineCount();
    }, 3000));
    Pump(300);
    EXPECT_FALSE(e->GetVerticalScrollBar() && e->GetVerticalScrollBar()->IsShown());
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 1;
    wheel.SetEventObject(e);
    e->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(fe->FirstLine(), 1);
    // Tall enough: the bar shows; low again: it hides.
    e->SetSize(400, 200);
    EXPECT_TRUE(WaitFor([&] { return e->GetVerticalScrollBar() && e->GetVerticalScrollBar()->IsShown(); }, 3000));
    e->SetSize(400, 30);
    EXPECT_TRUE(WaitFor([&] { return !e->GetVerticalScrollBar()->IsShown(); }, 3000));
    Pump(300);
    EXPECT_TRUE(toolkit.None());
}
