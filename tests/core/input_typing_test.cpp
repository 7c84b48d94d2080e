// The text-input strategies on a window double: romaji and pinyin typing,
// the emulated edit's keys, the candidate popup's hand-over.
#include <gtest/gtest.h>

#include "input/KanaConverter.h"
#include "input/TextInput.h"
#include "lang/CodePage.h"
#include "platform/Services.h"
#include "tests/support/TestServices.h"

namespace {
class FixedMeasurer : public ITextMeasurer {
public:
    void MeasureChars(const std::u16string& chars, std::vector<int>& widths) override {
        widths.assign(chars.size(), 10);
    }
    int LineHeight() override { return 16; }
};

class FakeWindow : public ITextInputWindow {
public:
    unsigned style = es::kMultiLine;
    bool focus = true;
    int invalidations = 0;
    int focusTaken = 0;
    FontSpec font;
    FixedMeasurer measurer;
    void Invalidate() override { ++invalidations; }
    ITextMeasurer& Measurer() override { return measurer; }
    bool HasFocus() const override { return focus; }
    void TakeFocus() override { ++focusTaken; }
    unsigned GetStyle() const override { return style; }
    int width = 400;
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return 100; }
    const FontSpec& GetFontSpec() const override { return font; }
    void CaptureMouse(bool) override {}
    void ClientToScreen(int& x, int& y) const override { x += 1000; y += 2000; }
    ITextHost* NativeHost() override { return nullptr; }
};

class CapsLock : public IKeyboardState {
public:
    bool on = false;
    bool IsCapsLockOn() const override { return on; }
};

class RecordingPopup : public ICandidatePopup {
public:
    std::string query;
    int x = 0, y = 0;
    int answer = 0;
    std::string choice;
    int Open(CTextInput& owner, const std::string& q, int sx, int sy) override {
        query = q;
        x = sx;
        y = sy;
        if (!choice.empty()) owner.ReplaceSel(choice, true);
        return answer;
    }
    void Forget(CTextInput&) override {}
};

// The text of a native text control: its text can be replaced from the
// program even when the user may not edit it.
class NativeText : public ITextHost {
public:
    std::string text;
    int anchor = 0, caret = 0;
    bool readOnly = false;
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; anchor = caret = int(t.size()); }
    std::string GetSelText() const override {
        return text.substr(size_t(std::min(anchor, caret)), size_t(std::abs(caret - anchor)));
    }
    void ReplaceSel(const std::string& t, bool) override {
        const int from = std::min(anchor, caret);
        text.replace(size_t(from), size_t(std::abs(caret - anchor)), t);
        anchor = caret = from + int(t.size());
    }
    int GetCaretByte() const override { return caret; }
    void SetCaretByte(int offset) override { anchor = caret = offset; }
    bool IsReadOnly() const override { return readOnly; }
    void GetSelectionBytes(int& a, int& c) const override { a = anchor; c = caret; }
    void SelectBytes(int a, int c) override { anchor = a; caret = c; }
    // What the native control does with a moving key after the strategy.
    void Move(const KeyPress& key) {
        int to = caret;
        if (key.key == vk::kHome) to = 0;
        if (key.key == vk::kEnd) to = int(text.size());
        if (key.key == vk::kLeft) to = std::max(0, caret - 2);  // kana: two bytes each
        if (key.key == 'A') {
            anchor = 0;
            caret = int(text.size());
            return;
        }
        if (!key.shift) anchor = to;
        caret = to;
    }
};

class NativeWindow : public FakeWindow {
public:
    NativeText host;
    ITextHost* NativeHost() override { return &host; }
};

std::string Sjis(const char* utf8) { return Utf8ToCodePage(utf8, 932); }
std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }
std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }

class InputTyping : public ::testing::Test {
protected:
    ScopedProfile<> profile;
    std::shared_ptr<CapsLock> caps = std::make_shared<CapsLock>();
    ScopedInstall<IKeyboardState> capsSlot{caps};
    FakeWindow window;
    void SetUp() override { GetKanaConverter()->SetHiraganaMode(1); }
    void TearDown() override { GetKanaConverter()->SetHiraganaMode(0); }
    static void Type(CTextInput& in, const std::string& keys) {
        for (char c : keys) in.OnChar(char32_t((unsigned char)c));
    }
};
}  // namespace

TEST_F(InputTyping, RomajiTable) {
    struct Case {
        const char* keys;
        const char* text;     // UTF-8
        const char* pending;  // as shown
        bool caps;
    };
    const Case cases[] = {
        {"ka", "か", "", false},
        {"kka", "っか", "", false},
        {"tte", "って", "", false},
        {"nka", "んか", "", false},
        {"nn", "ん", "", false},
        {"na", "な", "", false},
        {"shi", "し", "", false},
        {"ky", "", "ky", false},
        {"ka", "カ", "", true},
        {"ky", "", "KY", true},
        {"-,.?!", "ー、。？！", "", false},
        {"12", "", "", false},          // begin no key: dropped
        {"n1ka", "んか", "", false},    // after N a stray digit no longer blocks typing
        {"n1a", "んあ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        caps->on = c.caps;
        CJapaneseTextInput in(&window, 932);
        Type(in, c.keys);
        EXPECT_EQ(in.GetText(), Sjis(c.text));
        EXPECT_EQ(in.PendingDisplay(), c.pending);
    }
}

TEST_F(InputTyping, BackRemovesPendingRomajiBeforeText) {
    CJapaneseTextInput in(&window, 932);
    Type(in, "aky");
    EXPECT_TRUE(in.FilterKey({vk::kBack}));
    EXPECT_EQ(in.GetPendingRomaji(), "K");
    EXPECT_EQ(in.GetText(), Sjis("あ"));
    in.FilterKey({vk::kBack});
    in.FilterKey({vk::kBack});
    EXPECT_EQ(in.GetText(), "");
    // F2 toggles the mode; letters then stay letters.
    EXPECT_TRUE(in.FilterKey({vk::kF2}));
    Type(in, "ka");
    EXPECT_EQ(in.GetText(), "ka");
    // Ctrl+Space toggles only in a writable field.
    window.style |= es::kReadOnly;
    EXPECT_FALSE(in.FilterKey({vk::kSpace, false, true}));
    window.style &= ~es::kReadOnly;
    EXPECT_TRUE(in.FilterKey({vk::kSpace, false, true}));
    EXPECT_EQ(GetKanaConverter()->IsHiraganaMode(), 1);
}

TEST_F(InputTyping, KanaEntryFollowsTheFocusedJapaneseField) {
    CJapaneseTextInput a(&window, 932), b(&window, 932);
    a.OnSetFocus();
    EXPECT_EQ(GetKanaConverter()->IsKanaEntryEnabled(), 1);
    // The new field hears of the focus before the old one loses it.
    b.OnSetFocus();
    a.OnKillFocus();
    EXPECT_EQ(GetKanaConverter()->IsKanaEntryEnabled(), 1);
    b.OnKillFocus();
    EXPECT_EQ(GetKanaConverter()->IsKanaEntryEnabled(), 0);
}

TEST_F(InputTyping, KanjiConversionHandsTheSelectionToThePopup) {
    auto popup = std::make_shared<RecordingPopup>();
    ScopedInstall<ICandidatePopup> slot(popup);
    CJapaneseTextInput in(&window, 932);
    Type(in, "nihongo");
    in.SelectAll();
    popup->answer = 1;
    popup->choice = Sjis("日本語");
    in.ConvertToKanji();
    EXPECT_EQ(popup->query, Sjis("にほんご"));
    EXPECT_EQ(popup->x, 1000 + 40);  // the caret (after the four kana)...
    EXPECT_EQ(popup->y, 2000 + 1 + 16);  // ... one line lower
    EXPECT_EQ(in.GetText(), Sjis("日本語"));
    EXPECT_EQ(in.GetSelText(), Sjis("日本語"));  // kept selected while the popup is open
    EXPECT_TRUE(in.IsPopupOpen());
    in.OnSetFocus();  // the focus comes back: the selection collapses
    EXPECT_FALSE(in.HasSelection());
    // No candidate: the field takes the focus back at once.
    popup->answer = 0;
    popup->choice.clear();
    in.ConvertToKanji();
    EXPECT_EQ(window.focusTaken, 1);
}

TEST_F(InputTyping, PinyinToneDigits) {
    struct Case {
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"hao3", "hǎo"}, {"ni3hao3", "nǐhǎo"}, {"lv4", "lǜ"}, {"lu3:", "lǚ"},
        {"ma5", "ma5"},  {"zh3", "zh3"},       {"hA", "hA"},  {"ma3", "mǎ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CPinyinTextInput in(&window, 936);
        Type(in, c.keys);
        EXPECT_EQ(in.GetText(), Gb(c.text));
        // The caret stands right after the typed syllable.
        EXPECT_EQ(in.Layout().CaretByteOffset(), int(Gb(c.text).size()));
    }
}

TEST_F(InputTyping, EmulatedEditKeys) {
    CFarEastTextInput in(&window, 949);
    std::string korean = Utf8ToCodePage("한국어", 949);
    in.SetText(korean);
    EXPECT_EQ(in.GetText(), korean);
    EXPECT_FALSE(in.FilterKey({vk::kTab}));        // the dialog moves the focus
    EXPECT_FALSE(in.FilterKey({vk::kReturn}));     // no line break without Ctrl
    EXPECT_FALSE(in.FilterKey({vk::kDelete, true}));  // Shift+Delete: the accelerator's
    EXPECT_FALSE(in.FilterKey({'A'}));
    EXPECT_TRUE(in.FilterKey({'A', false, true}));
    EXPECT_EQ(in.GetSelText(), korean);
    EXPECT_TRUE(in.FilterKey({vk::kHome}));
    EXPECT_FALSE(in.FilterKey({vk::kBack}));       // nothing before the caret
    EXPECT_TRUE(in.FilterKey({vk::kRight, true}));
    EXPECT_EQ(in.GetSelText(), Utf8ToCodePage("한", 949));
    EXPECT_TRUE(in.FilterKey({vk::kDelete}));
    EXPECT_EQ(in.GetText(), Utf8ToCodePage("국어", 949));
    EXPECT_TRUE(in.FilterKey({vk::kReturn, false, true}));
    EXPECT_EQ(in.GetText(), Utf8ToCodePage("\r\n국어", 949));
    ScopedUi<> ui;
    in.OnChar(U'가');
    EXPECT_EQ(in.GetText(), Utf8ToCodePage("\r\n가국어", 949));
    in.OnChar(U'日');  // in the code page: inserted
    in.OnChar(U'\x0416');  // Cyrillic Zhe is in 949 too; Thai is not
    EXPECT_EQ(ui->beeps, 0);
    std::string before = in.GetText();
    in.OnChar(U'\x0E01');
    EXPECT_EQ(in.GetText(), before);
    EXPECT_EQ(ui->beeps, 1);   // refused with a beep
    // Read-only: keys that edit are consumed but change nothing.
    in.SetReadOnly(true);
    EXPECT_TRUE(in.FilterKey({vk::kDelete}));
    in.OnChar(U'x');
    EXPECT_EQ(in.GetText(), before);
}

// A character the field's code page holds only as a like one ("〜" as "～"
// in code page 932) is refused with a beep like one it cannot hold at all;
// the field never takes a character it would store as another. Characters
// held exactly go in, the second time too.
TEST_F(InputTyping, ACharacterTheCodePageHoldsOnlyAsALikeOneBeeps) {
    CFarEastTextInput in(&window, 932);
    ScopedUi<> ui;
    int beeps = 0;
    for (int round = 0; round < 2; ++round) {
        for (char32_t refused : {U'\u301C', U'\u2212', U'\u2016', U'\u00A2', U'\u00A3', U'\u00AC', U'\u0E01'}) {
            in.OnChar(refused);
            EXPECT_EQ(ui->beeps, ++beeps) << std::hex << uint32_t(refused);
        }
        EXPECT_EQ(in.GetText(), Sjis(round == 0 ? "" : "\xEF\xBD\x9E\xE3\x83\xBC\xEF\xBF\xA0?"));
        for (char32_t taken : {U'\uFF5E', U'\u30FC', U'\uFFE0', U'?'}) in.OnChar(taken);  // ～ ー ￠ ?
        EXPECT_EQ(ui->beeps, beeps);
    }
    EXPECT_EQ(in.GetText(), Sjis("\xEF\xBD\x9E\xE3\x83\xBC\xEF\xBF\xA0?\xEF\xBD\x9E\xE3\x83\xBC\xEF\xBF\xA0?"));
}

TEST_F(InputTyping, BackAndDeleteAtASoftWrapTakeWholeCharacters) {
    // Two characters a line (10 pixels each, 25 wide). The caret stands at
    // the end of the first line (its sentinel) or at the start of the
    // second: Back deletes the character before it, Delete the one after.
    struct Case {
        const char* name;
        int codePage;
        const char* text;  // UTF-8
        bool atSentinel;
        int key;
        const char* result;
    };
    const Case cases[] = {
        {"latin back at line start", 1252, "abcde", false, vk::kBack, "acde"},
        {"latin back at sentinel", 1252, "abcde", true, vk::kBack, "acde"},
        {"latin delete at sentinel", 1252, "abcde", true, vk::kDelete, "abde"},
        {"latin delete at line start", 1252, "abcde", false, vk::kDelete, "abde"},
        {"shift-jis delete at sentinel", 932, "あいうえお", true, vk::kDelete, "あいえお"},
        {"shift-jis back at line start", 932, "あいうえお", false, vk::kBack, "あうえお"},
        {"shift-jis back at sentinel", 932, "あいうえお", true, vk::kBack, "あうえお"},
        {"euc delete at sentinel", 20932, "日本語です", true, vk::kDelete, "日本です"},
        {"euc back at line start", 20932, "日本語です", false, vk::kBack, "日語です"},
        {"gb2312 delete at sentinel", 936, "中文汉字", true, vk::kDelete, "中文字"},
        {"gb2312 back at line start", 936, "中文汉字", false, vk::kBack, "中汉字"},
        {"utf-8 delete at sentinel", 65001, "ab\xC3\xA9\xE2\x82\xAC", true, vk::kDelete, "ab\xE2\x82\xAC"},
        {"utf-8 back at sentinel", 65001, "a\xC3\xA9" "cd", true, vk::kBack, "acd"},
        {"utf-8 mixed widths", 65001, "x\xE2\x82\xACyz", false, vk::kBack, "xyz"},
    };
    window.width = 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFarEastTextInput in(&window, c.codePage);
        const std::string text = Utf8ToCodePage(c.text, c.codePage);
        in.SetText(text);
        ASSERT_GE(in.Layout().LineCount(), 2);
        CTextLayout& l = in.Layout();
        l.SetCaret(c.atSentinel ? l.LastIndexOfLine(0) : l.FirstIndexOfLine(1));
        const int caretByte = l.CaretByteOffset();
        EXPECT_TRUE(in.FilterKey({c.key}));
        const std::string want = Utf8ToCodePage(c.result, c.codePage);
        EXPECT_EQ(in.GetText(), want);
        // The caret stands where the character was taken out.
        EXPECT_EQ(l.CaretByteOffset(), c.key == vk::kBack ? caretByte - int(text.size() - want.size()) : caretByte);
    }
}

// The end of the typing writes the pending letters into the text as they
// are shown, a lone "n" as ん (ン with Caps Lock), and nothing is pending after.
TEST_F(InputTyping, CommittedTypingKeepsThePendingLetters) {
    struct Case {
        const char* keys;
        bool caps;
        const char* text;  // UTF-8, after the commit
    };
    const Case cases[] = {
        {"k", false, "k"}, {"n", false, "ん"}, {"ky", false, "ky"}, {"kan", false, "かん"},
        {"ky", true, "KY"}, {"n", true, "ン"},  {"ka", false, "か"}, {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        caps->on = c.caps;
        CJapaneseTextInput in(&window, 932);
        Type(in, c.keys);
        in.CommitPendingTyping();
        EXPECT_EQ(in.GetText(), Sjis(c.text));
        EXPECT_EQ(in.GetPendingRomaji(), "");
        in.CommitPendingTyping();  // a second commit adds nothing
        EXPECT_EQ(in.GetText(), Sjis(c.text));
    }
    caps->on = false;
    window.style |= es::kReadOnly;
    CJapaneseTextInput readOnly(&window, 932);
    readOnly.SetReadOnly(true);
    Type(readOnly, "k");
    readOnly.CommitPendingTyping();
    EXPECT_EQ(readOnly.GetText(), "");
}

// A move that selects writes the pending letters into the text at the
// caret first (a lone n as ん), so the selection can hold them; a plain move
// keeps them pending at the caret, where typing goes on. The emulated edit
// and a native control (its keys pass the strategy first) alike.
TEST_F(InputTyping, ASelectingMoveWritesThePendingLettersFirst) {
    struct Case {
        const char* name;
        const char* keys;
        KeyPress move;
        const char* text;      // UTF-8, after the move
        const char* selected;  // UTF-8
        const char* pending;   // as shown
        const char* after;     // UTF-8, after "a" typed then
    };
    const Case cases[] = {
        {"Shift+Home", "hon", {vk::kHome, true}, "ほん", "ほん", "", "あ"},
        {"Shift+Left", "kan", {vk::kLeft, true}, "かん", "ん", "", "かあ"},
        {"Shift+End", "kk", {vk::kEnd, true}, "っk", "", "", "っkあ"},
        {"Ctrl+A", "hon", {'A', false, true}, "ほん", "ほん", "", "あ"},
        {"Home", "hon", {vk::kHome}, "ほ", "", "n", "なほ"},
        {"Left", "mizuk", {vk::kLeft}, "みず", "", "k", "みかず"},
        {"End", "kan", {vk::kEnd}, "か", "", "n", "かな"},
    };
    for (bool native : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (native ? ", native" : ", emulated"));
            NativeWindow nativeWindow;
            CJapaneseTextInput in(native ? &nativeWindow : &window, 932);
            Type(in, c.keys);
            if (!in.FilterKey(c.move)) nativeWindow.host.Move(c.move);
            EXPECT_EQ(in.GetText(), Sjis(c.text));
            EXPECT_EQ(in.GetSelText(), Sjis(c.selected));
            EXPECT_EQ(in.PendingDisplay(), c.pending);
            Type(in, "a");
            EXPECT_EQ(in.GetText(), Sjis(c.after));
        }
        // A selection the native control made by itself (a double click)
        // takes the letters in where it ends at them.
        NativeWindow nativeWindow;
        CJapaneseTextInput in(&nativeWindow, 932);
        Type(in, "kan");
        nativeWindow.host.SelectBytes(2, 0);  // か, from behind it
        in.CommitPendingIntoSelection();
        EXPECT_EQ(in.GetText(), Sjis("かん"));
        EXPECT_EQ(in.GetSelText(), Sjis("かん"));
        EXPECT_EQ(in.PendingDisplay(), "");
    }
    // The drawn edit's mouse: a click is a plain move, a drag and a double
    // click select (glyphs 10 pixels wide).
    struct Mouse {
        const char* name;
        void (*act)(CJapaneseTextInput&);
        const char* text;
        const char* selected;
        const char* pending;
    };
    const Mouse mice[] = {
        {"click", [](CJapaneseTextInput& in) { in.OnLButtonDown(2, 5); in.OnLButtonUp(2, 5); }, "ほ", "", "n"},
        {"drag to the start",
         [](CJapaneseTextInput& in) {
             in.OnLButtonDown(11, 5);
             in.OnMouseMove(1, 5, true);
             in.OnLButtonUp(1, 5);
         },
         "ほん", "ほん", ""},
        {"double click", [](CJapaneseTextInput& in) { in.OnLButtonDown(11, 5); in.OnLButtonDblClk(11, 5); }, "ほん",
         "ほん", ""},
    };
    for (const Mouse& m : mice) {
        SCOPED_TRACE(m.name);
        CJapaneseTextInput in(&window, 932);
        Type(in, "hon");
        m.act(in);
        EXPECT_EQ(in.GetText(), Sjis(m.text));
        EXPECT_EQ(in.GetSelText(), Sjis(m.selected));
        EXPECT_EQ(in.PendingDisplay(), m.pending);
    }
}

// The letters pending go in where they stood when the native control
// selected by itself (a double click): in front of the selection it moves
// on, inside it or at its end it takes them in, behind it it stays.
TEST_F(InputTyping, ASelectionOfTheNativeControlKeepsItsTextAroundTheLetters) {
    struct Case {
        int anchor, caret;  // the control's selection, bytes of 本をみ
        int at;             // where the letters stood
        const char* text;   // UTF-8, after
        const char* selected;
    };
    const Case cases[] = {
        {0, 2, 0, "k本をみ", "本"},  {2, 0, 0, "k本をみ", "本"},      {0, 4, 2, "本kをみ", "本kを"},
        {0, 2, 2, "本kをみ", "本k"}, {0, 2, 6, "本をみk", "本"},      {2, 4, -1, "本kをみ", "を"},
        {4, 2, -1, "本をkみ", "をk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.selected);
        NativeWindow nativeWindow;
        nativeWindow.host.text = Sjis("本をみ");
        CJapaneseTextInput in(&nativeWindow, 932);
        nativeWindow.host.SetCaretByte(c.at < 0 ? c.anchor : c.at);
        Type(in, "k");
        nativeWindow.host.SelectBytes(c.anchor, c.caret);
        in.CommitPendingIntoSelection(c.at);
        EXPECT_EQ(in.GetText(), Sjis(c.text));
        EXPECT_EQ(in.GetSelText(), Sjis(c.selected));
        EXPECT_EQ(in.PendingDisplay(), "");
        // The selection keeps its direction.
        int anchor = 0, caret = 0;
        nativeWindow.host.GetSelectionBytes(anchor, caret);
        EXPECT_EQ(anchor < caret, c.anchor < c.caret);
    }
}

// Kana entry switched off (F2, or a menu) takes the letters pending with it:
// nothing typed later, no Back and no end of the typing finds them. The
// drawn edit and a native control alike.
TEST_F(InputTyping, KanaEntryOffLeavesNoPendingLetters) {
    for (bool native : {false, true}) {
        SCOPED_TRACE(native ? "native" : "emulated");
        NativeWindow nativeWindow;
        CJapaneseTextInput in(native ? &nativeWindow : &window, 932);
        auto typeChar = [&](char c) {
            if (!in.OnChar(char32_t(c))) nativeWindow.host.ReplaceSel(std::string(1, c), false);
        };
        // k, F2, x, F2, a
        typeChar('k');
        EXPECT_TRUE(in.FilterKey({vk::kF2}));
        EXPECT_EQ(in.GetPendingRomaji(), "");
        typeChar('x');
        EXPECT_TRUE(in.FilterKey({vk::kF2}));
        typeChar('a');
        EXPECT_EQ(in.GetText(), Sjis("xあ"));
        // Switched off elsewhere: Return writes nothing pending.
        typeChar('k');
        GetKanaConverter()->SetHiraganaMode(0);
        in.CommitPendingTyping();
        EXPECT_EQ(in.GetText(), Sjis("xあ"));
        GetKanaConverter()->SetHiraganaMode(1);
        typeChar('a');
        EXPECT_EQ(in.GetText(), Sjis("xああ"));
    }
}

// A TAB typed as the field's character ends the typing before it: the
// letters pending go in first (a lone n as ん), the TAB after them.
TEST_F(InputTyping, ATabTypedWritesThePendingLettersFirst) {
    struct Case {
        unsigned style;
        const char* keys;
        KeyPress tab;
        const char* after;
        const char* text;  // UTF-8
    };
    const Case cases[] = {
        {es::kMultiLine | es::kWantReturn, "kon", {vk::kTab}, "nichiha", "こん\tにちは"},
        {es::kMultiLine | es::kWantReturn, "kk", {vk::kTab}, "a", "っk\tあ"},
        {0, "hon", {vk::kTab, false, true}, "", "ほん\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window.style = c.style;
        CJapaneseTextInput in(&window, 932);
        Type(in, c.keys);
        EXPECT_TRUE(in.FilterKey(c.tab));
        Type(in, c.after);
        EXPECT_EQ(FromSjis(in.GetText()), c.text);
    }
    // A Tab the field does not take leaves them pending.
    window.style = es::kMultiLine;
    CJapaneseTextInput in(&window, 932);
    Type(in, "kon");
    EXPECT_FALSE(in.FilterKey({vk::kTab}));
    EXPECT_EQ(in.PendingDisplay(), "n");
}

// F5 after Shift+Home on "hon" converts ほん: the popup is asked for it and
// its choice replaces it. A box shown during the popup's search gives the
// field the focus back: the selection stays until the popup is gone.
TEST_F(InputTyping, KanjiConversionTakesThePendingLettersAndOutlivesABox) {
    struct BoxedPopup : RecordingPopup {
        bool open = false;
        int Open(CTextInput& owner, const std::string& q, int sx, int sy) override {
            query = q;
            open = true;
            owner.OnSetFocus();  // the box's end
            if (!choice.empty()) {
                owner.ReplaceSel(choice, true);
                owner.ReplaceSel(Sjis("本"), true);  // another candidate
            }
            open = false;
            owner.OnSetFocus();  // the popup's end
            return 1;
        }
        bool IsOpenFor(const CTextInput&) const override { return open; }
    };
    auto popup = std::make_shared<BoxedPopup>();
    ScopedInstall<ICandidatePopup> slot(popup);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        CJapaneseTextInput in(&window, 932);
        Type(in, "hon");
        EXPECT_TRUE(in.FilterKey({vk::kHome, true}));
        popup->choice = Sjis("翻");
        in.ConvertToKanji();
        EXPECT_EQ(popup->query, Sjis("ほん"));
        EXPECT_EQ(in.GetText(), Sjis("本"));
        EXPECT_FALSE(in.HasSelection());
        Type(in, "desu");
        EXPECT_EQ(in.GetText(), Sjis("本です"));
    }
    // Without a selection F5 writes the letters and asks for nothing.
    CJapaneseTextInput in(&window, 932);
    Type(in, "kan");
    popup->choice.clear();
    in.ConvertToKanji();
    EXPECT_EQ(popup->query, "");
    EXPECT_EQ(in.GetText(), Sjis("かん"));
}

TEST_F(InputTyping, TextWrittenFromOutsideEmptiesThePendingRomaji) {
    struct Case {
        const char* name;
        void (*write)(CJapaneseTextInput&);
        const char* result;  // after "nik", the write and "a"
    };
    const Case cases[] = {
        {"set text", [](CJapaneseTextInput& in) { in.SetText(""); }, "あ"},
        {"dropped", [](CJapaneseTextInput& in) { in.DropPendingTyping(); }, "にあ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJapaneseTextInput in(&window, 932);
        Type(in, "nik");
        ASSERT_EQ(in.GetPendingRomaji(), "K");
        c.write(in);
        EXPECT_EQ(in.GetPendingRomaji(), "");
        Type(in, "a");
        EXPECT_EQ(in.GetText(), Sjis(c.result));
    }
}

// A text put over the selection from outside (F9 in another field) keeps
// the letters pending: they stand at the caret behind the text, in the drawn
// and in the native field.
TEST_F(InputTyping, TextPutOverTheSelectionKeepsThePendingRomaji) {
    NativeWindow native;
    for (FakeWindow* w : {&window, static_cast<FakeWindow*>(&native)}) {
        SCOPED_TRACE(w == &window ? "drawn" : "native");
        CJapaneseTextInput in(w, 932);
        Type(in, "nik");
        ASSERT_EQ(in.GetPendingRomaji(), "K");
        in.ReplaceSel(Sjis("ほん"), false);
        EXPECT_EQ(in.GetPendingRomaji(), "K");
        EXPECT_EQ(in.GetText(), Sjis("にほん"));
        Type(in, "a");
        EXPECT_EQ(in.GetText(), Sjis("にほんか"));
    }
}

TEST_F(InputTyping, ReadOnlyFieldTakesNoTypedText) {
    // A native text control: its text can be replaced from the program even
    // when the user may not edit it, so the typing aids ask it first.
    struct Case {
        const char* name;
        bool native;
        int codePage;
        const char* keys;
    };
    const Case cases[] = {
        {"romaji, native", true, 932, "kanji"},
        {"romaji, emulated", false, 932, "kanji"},
        {"doubled consonant and n", true, 932, "kkannk"},
        {"pinyin, native", true, 936, "hao3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NativeWindow native;
        native.host.readOnly = true;
        FakeWindow& w = c.native ? native : window;
        w.style |= es::kReadOnly;
        std::unique_ptr<CFarEastTextInput> in;
        if (c.codePage == 932)
            in = std::make_unique<CJapaneseTextInput>(&w, 932);
        else
            in = std::make_unique<CPinyinTextInput>(&w, 936);
        in->SetReadOnly(true);
        Type(*in, c.keys);
        EXPECT_EQ(in->GetText(), "");
        w.style &= ~es::kReadOnly;
    }
    // Writable again: the same typing arrives.
    NativeWindow native;
    CJapaneseTextInput in(&native, 932);
    Type(in, "ka");
    EXPECT_EQ(in.GetText(), Sjis("か"));
}

TEST_F(InputTyping, PageKeysScrollTheViewAndLeaveTheCaret) {
    // 100 pixels high, 16 a line: six lines show at a time.
    CFarEastTextInput in(&window, 1252);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line\r\n";
    in.SetText(text);
    in.Layout().SetCaret(in.Layout().FirstIndexOfLine(2));
    in.SetFirstLine(0);
    ASSERT_EQ(in.VisibleLineCount(), 6);
    const int caret = in.Layout().GetCaret();
    struct Step {
        KeyPress key;
        int firstLine;
    };
    const Step steps[] = {
        {{vk::kNext}, 6}, {{vk::kNext, true}, 12}, {{vk::kNext}, 15},  // no room below the last line
        {{vk::kPrior}, 9}, {{vk::kPrior, false, true}, 3}, {{vk::kPrior}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.firstLine);
        EXPECT_FALSE(in.FilterKey(s.key));  // not consumed
        EXPECT_EQ(in.FirstLine(), s.firstLine);
        EXPECT_EQ(in.Layout().GetCaret(), caret);
        EXPECT_FALSE(in.HasSelection());
    }
}

#include "input/Ime.h"

TEST(InputIme, DefaultObjectAndHolder) {
    CImeBase* ime = GetIme();
    ASSERT_NE(ime, nullptr);
    EXPECT_EQ(ime->GetDescription(nullptr, 128), "Unnamed IME");
    std::string text = "kept";
    EXPECT_FALSE(ime->GetCompositionString(text, nullptr, 0x800));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(ime->GetOpenStatus(nullptr), 0);
    ime->ActivateLayout(nullptr, nullptr);  // a no-op on this desktop

    struct Other : CDefaultIme {
        std::string GetDescription(const void*, int) override { return "other"; }
    };
    SetIme(std::make_shared<Other>());
    EXPECT_EQ(GetIme()->GetDescription(nullptr, 0), "other");
    SetIme(nullptr);
    EXPECT_EQ(GetIme()->GetDescription(nullptr, 0), "Unnamed IME");
}
