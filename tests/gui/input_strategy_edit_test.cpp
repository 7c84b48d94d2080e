// The language-aware edit on real windows: both branches, typing through
// injected key events.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "dict/FarEastLanguageTools.h"
#include "input/KanaConverter.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"
#include "tests/gui/GuiTest.h"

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

class ScopedLangId {
public:
    explicit ScopedLangId(const char* id) {
        const char* old = std::getenv("MEMORA_LANGID");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("MEMORA_LANGID", id, 1);
    }
    ~ScopedLangId() {
        if (had_)
            setenv("MEMORA_LANGID", old_.c_str(), 1);
        else
            unsetenv("MEMORA_LANGID");
    }

private:
    bool had_ = false;
    std::string old_;
};

class StrategyEditGui : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    ScopedClipboard<> clipboard;
    ScopedLangId langId{"1033"};
    wxFrame* frame = nullptr;

    void SetUp() override {
        CreateJapaneseLanguageTools();
        GetLanguageTools()->AddMissingPredefinedLanguages();
        frame = new wxFrame(nullptr, wxID_ANY, "strategy edit", wxPoint(40, 40), wxSize(500, 300));
        frame->Show();
        GetKanaConverter()->SetHiraganaMode(0);
    }
    void TearDown() override {
        frame->Destroy();
        Pump(10);
        GetKanaConverter()->SetHiraganaMode(0);
        DestroyLanguageTools();
    }
    CStrategyEdit* MakeEdit(const FontSpec& font, unsigned style = 0, int index = 0) {
        auto* e = new CStrategyEdit(frame, 7001, index, style, wxPoint(10, 10), wxSize(400, 120));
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
