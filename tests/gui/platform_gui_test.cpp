#include <gtest/gtest.h>

#include <fstream>

#include <cstdlib>


#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/ClipboardRead.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/GuiSteps.h"
#include <wx/log.h>

TEST(WxProfileTest, NamesCompareWithoutCaseInTheFileNamedByTheEnvironment) {
    TempDir dir;
    std::string path = dir.File("settings.ini");
    const char* old = std::getenv("MEMORA_CONFIG");
    std::string saved = old ? old : "";
    setenv("MEMORA_CONFIG", path.c_str(), 1);
    {
        WxProfile p;
        EXPECT_EQ(p.Path(), path);
        p.WriteInt("Fonts", "GeneralFontCharSet", 128);
        EXPECT_EQ(p.GetInt("fonts", "GeneralFontCharset", 0), 128);
        p.WriteInt("FONTS", "generalfontcharset", 129);  // overwrites, no second entry
        EXPECT_EQ(p.ValueNames("Fonts").size(), 1u);
        p.WriteString("Recent File List", "File1", "/a b/c.mrm");
        EXPECT_TRUE(p.DeleteValue("fonts", "GENERALFONTCHARSET"));
        EXPECT_FALSE(p.HasValue("Fonts", "GeneralFontCharSet"));
        p.WriteInt("Fonts", "GeneralFontSize", 140);
    }
    {
        WxProfile again;  // read back from the file
        EXPECT_EQ(again.GetInt("FONTS", "generalfontsize", 0), 140);
        EXPECT_EQ(again.GetString("recent file list", "file1", ""), "/a b/c.mrm");
        EXPECT_TRUE(again.DeleteSection("fonts"));
        EXPECT_FALSE(again.HasValue("Fonts", "GeneralFontSize"));
    }
    EXPECT_NE(ReadFileBytes(path).find("File1=/a b/c.mrm"), std::string::npos) << ReadFileBytes(path);
    if (old) setenv("MEMORA_CONFIG", saved.c_str(), 1);
    else unsetenv("MEMORA_CONFIG");
}

TEST(WxClipboardTest, EntryRecordBytesRoundTrip) {
    WxClipboard clip;
    // A record with the field end 0x02 and the state marks 0xBB / 0xAB.
    std::string record = std::string("Haus\x02" "das Haus\x02house\x02\xBB" "K\xBB\x02\xAB" "U\xAB\x02");
    ClipboardData data;
    data.entryRecords = record;
    data.text = u"Haus\thouse";
    ASSERT_TRUE(clip.Set(data));
    std::optional<ClipboardData> read = ReadClipboardNow(clip, AllClipboardFormats());
    ASSERT_TRUE(read.has_value());
    auto back = read->entryRecords;
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    auto text = read->text;
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, u"Haus\thouse");
}

TEST(WxUiTest, FilterListsTranslateToWildcards) {
    EXPECT_EQ(ToWxWildcard("Memora files (*.mrm)|*.mrm|All Files (*.*)|*.*||"),
              "Memora files (*.mrm)|*.mrm|All Files (*.*)|*.*");
    EXPECT_EQ(ToWxWildcard(""), "*");
    // Blanks around the separators of a pattern list go; descriptions and
    // blanks inside a pattern keep theirs.
    struct Case { const char* in; const char* out; } cases[] = {
        {"All Memora files (*.mra;*.mrm)|*.mra; *.mrm|All Files (*.*)|*.*||",
         "All Memora files (*.mra;*.mrm)|*.mra;*.mrm|All Files (*.*)|*.*"},
        {"A; B|*.a ;  *.b |C|*.c||", "A; B|*.a;*.b|C|*.c"},
        {"My files|my file.txt|", "My files|my file.txt"},
    };
    for (auto& c : cases) EXPECT_EQ(ToWxWildcard(c.in), wxString(c.out)) << c.in;
}

#include <wx/filedlg.h>


TEST(WxUiTest, FileDialogFilterIndexIsOneBasedBothWays) {
    WxUi ui;
    FileDialogRequest req;
    req.open = true;
    req.filter = "All Memora files (*.mra;*.mrm)|*.mra; *.mrm|All Files (*.*)|*.*||";
    req.filterIndex = 2;
    int seen = -1;
    wxString wildcard;
    {
        ScopedModalAnswer hook([&](wxDialog* d) {
            auto* fd = dynamic_cast<wxFileDialog*>(d);
            if (!fd) return int(wxID_NONE);
            seen = fd->GetFilterIndex();
            wildcard = fd->GetWildcard();
            return int(wxID_CANCEL);
        });
        FileDialogResult res = ui.FileDialog(req);
        EXPECT_FALSE(res.ok);
    }
    EXPECT_EQ(seen, 1);  // the second entry of the list, counted from 0 by the toolkit
    EXPECT_EQ(wildcard, "All Memora files (*.mra;*.mrm)|*.mra;*.mrm|All Files (*.*)|*.*");

    // The filter the user ends with comes back counted from 1.
    ScopedModalAnswer hook([&](wxDialog* d) {
        auto* fd = dynamic_cast<wxFileDialog*>(d);
        if (!fd) return int(wxID_NONE);
        fd->SetFilterIndex(0);
        return int(wxID_OK);
    });
    FileDialogResult res = ui.FileDialog(req);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.filterIndex, 1);
}

#include <wx/fontenum.h>

// Documents carry Windows face names. Whatever the machine has installed, the
// face chosen for a CJK character set is an installed face that is not one of
// the Western faces (which would draw the text as boxes), and a Western face
// that is missing falls back to an installed one.
TEST(WxFontTest, MissingFacesResolveToInstalledFacesOfTheCharacterSet) {
    struct Case { const char* face; int charset; bool cjk; };
    const Case cases[] = {
        {"MS Gothic", 128, true}, {"NSimSun", 134, true}, {"MingLiU", 136, true},
        {"Gulim", 129, true},     {"Arial", 128, true},   {"DejaVu Sans", 134, true},
        {"Arial", 0, false},      {"No Such Face 123", 0, false}, {"", 0, false},
    };
    const bool haveCjk = wxFontEnumerator::IsValidFacename("WenQuanYi Micro Hei") ||
                         wxFontEnumerator::IsValidFacename("Noto Sans CJK JP");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " / " + std::to_string(c.charset));
        wxString face = ResolveFaceName(c.face, c.charset);
        if (!face.empty()) {
            EXPECT_TRUE(wxFontEnumerator::IsValidFacename(face)) << face;
        }
        if (c.cjk) {
            if (haveCjk) {
                EXPECT_FALSE(face.empty());
            }
            for (const char* w : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Arial"})
                EXPECT_FALSE(face.IsSameAs(w, false)) << face;
        }
    }
    // An installed Western face is kept for Western text.
    if (wxFontEnumerator::IsValidFacename("DejaVu Sans")) {
        EXPECT_EQ(ResolveFaceName("DejaVu Sans", 0), "DejaVu Sans");
    }
}

TEST(WxFontTest, MakeFontKeepsSizeWeightAndSlant) {
    FontSpec spec;
    spec.face = "MS Gothic";
    spec.heightTenths = 140;
    spec.weight = 700;
    spec.italic = true;
    spec.charset = 128;
    wxFont f = MakeFont(spec);
    ASSERT_TRUE(f.IsOk());
    EXPECT_NEAR(f.GetFractionalPointSize(), 14.0, 0.01);
    EXPECT_EQ(f.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(f.GetStyle(), wxFONTSTYLE_ITALIC);
    wxString resolved = ResolveFaceName(spec.face, spec.charset);
    if (!resolved.empty()) {
        EXPECT_TRUE(f.GetFaceName().IsSameAs(resolved, false)) << f.GetFaceName();
    }
    spec.heightTenths = 0;  // no height: 10 points, scaled
    EXPECT_NEAR(MakeFont(spec, 1.5).GetFractionalPointSize(), 15.0, 0.01);
}

// The remembered pixel size gives the point size the toolkit's own search
// gives, the first time and again, for faces of several scripts, weights and
// starting sizes (DejaVu Sans, WenQuanYi Micro Hei).
TEST(WxFontTest, RememberedPixelSizesAreTheToolkitsOwn) {
    struct Case { const char* face; wxFontWeight weight; int startPoints; int pixels; };
    const std::vector<Case> cases = {
        {"DejaVu Sans", wxFONTWEIGHT_NORMAL, 10, 10}, {"DejaVu Sans", wxFONTWEIGHT_BOLD, 10, 10},
        {"DejaVu Sans", wxFONTWEIGHT_NORMAL, 30, 10}, {"DejaVu Sans", wxFONTWEIGHT_BOLD, 9, 80},
        {"WenQuanYi Micro Hei", wxFONTWEIGHT_NORMAL, 10, 14}, {"WenQuanYi Micro Hei", wxFONTWEIGHT_BOLD, 12, 3},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            const wxFont base(wxFontInfo(c.startPoints).FaceName(c.face).Weight(c.weight));
            wxFont toolkit = base, remembered = base;
            toolkit.SetPixelSize(wxSize(0, c.pixels));
            SetFontPixelSize(remembered, wxSize(0, c.pixels));
            EXPECT_EQ(remembered.GetPointSize(), toolkit.GetPointSize()) << c.face << " " << c.pixels;
            EXPECT_EQ(remembered.GetNativeFontInfoDesc(), toolkit.GetNativeFontInfoDesc()) << c.face;
        }
    wxFont unset;
    SetFontPixelSize(unset, wxSize(0, 10));   // no font: nothing to do
    EXPECT_FALSE(unset.IsOk());
}

#include <wx/frame.h>

#include "platform/gui/WxHideable.h"

TEST(WxHideableTest, HidersHideARealWindowUntilTheLastOneGoes) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hider test");
    frame->Show();
    IHideable* h = HideableOf(frame);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HideableOf(frame), h);  // one object per window: one shared count
    EXPECT_TRUE(h->HasWindow());
    {
        CWindowHider outer(HideableOf(frame));
        EXPECT_FALSE(frame->IsShown());
        {
            CWindowHider inner(HideableOf(frame));
            EXPECT_EQ(CWindowHider::GetHideCount(h), 1);
        }
        EXPECT_FALSE(frame->IsShown());
    }
    EXPECT_TRUE(frame->IsShown());

    // A hider that outlives its window shows nothing when it ends.
    {
        CWindowHider late(HideableOf(frame));
        frame->Destroy();
        Pump();
        EXPECT_FALSE(h->HasWindow());
        EXPECT_FALSE(h->IsVisible());
    }
    EXPECT_EQ(HideableOf(nullptr), nullptr);
}

#include <wx/msgdlg.h>

// The toolkit's answer of each button set comes back as the answer codes the
// callers test; the style carries the buttons and the icon asked for.
TEST(WxUiTest, MessageBoxAnswersByButtonSet) {
    struct Case { int buttons; int toolkitAnswer; int expected; long mustHave; };
    const Case cases[] = {
        {ui::OK, wxID_OK, ui::IdOk, wxOK},
        {ui::OK, wxID_CANCEL, ui::IdOk, wxOK},  // closed with Escape
        {ui::OKCancel, wxID_OK, ui::IdOk, wxOK | wxCANCEL},
        {ui::OKCancel, wxID_CANCEL, ui::IdCancel, wxOK | wxCANCEL},
        {ui::YesNo, wxID_YES, ui::IdYes, wxYES_NO},
        {ui::YesNo, wxID_NO, ui::IdNo, wxYES_NO},
        {ui::YesNoCancel, wxID_CANCEL, ui::IdCancel, wxYES_NO | wxCANCEL},
        {ui::RetryCancel, wxID_OK, ui::IdRetry, wxOK | wxCANCEL},
        {ui::RetryCancel, wxID_CANCEL, ui::IdCancel, wxOK | wxCANCEL},
        {ui::AbortRetryIgnore, wxID_YES, ui::IdAbort, wxYES_NO | wxCANCEL},
        {ui::AbortRetryIgnore, wxID_NO, ui::IdRetry, wxYES_NO | wxCANCEL},
        {ui::AbortRetryIgnore, wxID_CANCEL, ui::IdIgnore, wxYES_NO | wxCANCEL},
    };
    WxUi ui;
    for (const Case& c : cases) {
        SCOPED_TRACE("buttons " + std::to_string(c.buttons) + " answer " + std::to_string(c.toolkitAnswer));
        long style = 0;
        wxString caption, text;
        ScopedModalAnswer hook([&](wxDialog* d) {
            auto* md = dynamic_cast<wxMessageDialogBase*>(d);
            if (!md) return int(wxID_NONE);
            style = md->GetMessageDialogStyle();
            caption = d->GetTitle();
            text = md->GetMessage();
            return c.toolkitAnswer;
        });
        EXPECT_EQ(ui.MessageBox("Proceed?", "About to reset", c.buttons, ui::Question), c.expected);
        EXPECT_EQ(style & c.mustHave, c.mustHave);
        EXPECT_TRUE(style & wxICON_QUESTION);
        EXPECT_EQ(caption, "About to reset");
        EXPECT_EQ(text, "Proceed?");
    }
}

// Each icon the callers ask for reaches the box; a box without an icon (the
// stack statistics) shows none and raises no toolkit assertion.
TEST(WxUiTest, MessageBoxIcons) {
    struct Case { int icon; long wanted; };
    const Case cases[] = {{ui::NoIcon, 0},
                          {ui::Error, wxICON_ERROR},
                          {ui::Question, wxICON_QUESTION},
                          {ui::Warning, wxICON_WARNING},
                          {ui::Information, wxICON_INFORMATION}};
    WxUi ui;
    for (const Case& c : cases) {
        SCOPED_TRACE("icon " + std::to_string(c.icon));
        long style = -1;
        ScopedModalAnswer hook([&](wxDialog* d) {
            auto* md = dynamic_cast<wxMessageDialogBase*>(d);
            if (!md) return int(wxID_NONE);
            style = md->GetMessageDialogStyle();
            return int(wxID_OK);
        });
        ui.MessageBox("FillState:\t33.3%\n", "Verbs, Level 1", ui::OK, c.icon);
        EXPECT_EQ(style & wxICON_MASK, c.wanted);
    }
}

// Escape never confirms: it answers No in a Yes/No box, Cancel where the box
// has one, and OK in a box with one button.
TEST(WxUiTest, EscapeAnswersNoOrCancel) {
    struct Case { int buttons; int expected; };
    const Case cases[] = {
        {ui::YesNo, ui::IdNo}, {ui::YesNoCancel, ui::IdCancel}, {ui::OKCancel, ui::IdCancel}, {ui::OK, ui::IdOk},
    };
    WxUi ui;
    for (const Case& c : cases) {
        SCOPED_TRACE("buttons " + std::to_string(c.buttons));
        gui::ModalSteps modal({gui::OnTitled("Dictionary Configuration", [](wxDialog* d) {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(d);
            d->GetEventHandler()->ProcessEvent(escape);
        })});
        EXPECT_EQ(ui.MessageBox("Open the setup now?", "Dictionary Configuration", c.buttons, ui::Question),
                  c.expected);
        EXPECT_TRUE(modal.AllDone(0));
    }
}

// A box belongs to the window that asks it under ScopedBoxOwner, else to the
// program's main window.
TEST(WxUiTest, BoxesBelongToTheirOwnerWindow) {
    auto* main = new wxFrame(nullptr, wxID_ANY, "main window");
    auto* tool = new wxFrame(nullptr, wxID_ANY, "tool window");
    wxTheApp->SetTopWindow(main);
    main->Show();
    tool->Show();
    WxUi ui;
    std::vector<wxWindow*> parents;
    ScopedModalAnswer hook([&](wxDialog* d) {
        parents.push_back(d->GetParent());
        return int(wxID_OK);
    });
    {
        ScopedBoxOwner owner(tool);
        ui.MessageBox("No stack selected!", "Add to selected stack", ui::OK, ui::Information);
    }
    ui.MessageBox("No stack selected!", "Add to selected stack", ui::OK, ui::Information);
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0], tool);
    EXPECT_EQ(parents[1], main);
    EXPECT_EQ(ScopedBoxOwner::Current(), nullptr);
    // A box of the main window while the user works in the tool window is
    // shown over the tool window: the window manager raises a box's parent
    // with it, which buried the tool window under the main window. So is a
    // file dialog.
    auto* field = new wxTextCtrl(tool, wxID_ANY);
    tool->Raise();
    field->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field; }, 3000));
    ui.MessageBox("No stack selected!", "Add to selected stack", ui::OK, ui::Information);
    FileDialogRequest request;
    request.open = true;
    ui.FileDialog(request);
    ASSERT_EQ(parents.size(), 4u);
    EXPECT_EQ(parents[2], tool);
    EXPECT_EQ(parents[3], tool);
    EXPECT_EQ(DialogParent(), tool);
    EXPECT_EQ(DialogParent(field), tool);
    wxTheApp->SetTopWindow(nullptr);  // the first window again, as before
    tool->Destroy();
    main->Destroy();
}

TEST(WxClipboardTest, HtmlAndUnicodeTextRoundTrip) {
    WxClipboard clip;
    ClipboardData data;
    data.html = std::string("<table><tr><td>\xE6\x97\xA5\xE6\x9C\xAC</td><td>Japan &amp; more</td></tr></table>");
    data.text = u"\u65E5\u672C\tJapan";
    ASSERT_TRUE(clip.Set(data));
    std::optional<ClipboardData> read = ReadClipboardNow(clip, AllClipboardFormats());
    ASSERT_TRUE(read.has_value());
    auto html = read->html;
    ASSERT_TRUE(html.has_value());
    EXPECT_NE(html->find(*data.html), std::string::npos) << *html;
    auto text = read->text;
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, *data.text);
    EXPECT_FALSE(read->entryRecords.has_value());
}

// A value in 8-bit text of the ANSI code page is not UTF-8; it must not turn
// into an empty value that loses the rest of the record.
TEST(WxProfileTest, EightBitTextKeepsTheRecordByteForByte) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    struct Case { const char* name; std::string value; } cases[] = {
        {"Language6", "Fran\xE7" "ais|Arial|0|140|400|0|0|101"},        // CP1252
        {"Language7", "\x93\xFA\x96\x7B\x8C\xEA|MS Gothic|128"},       // Shift-JIS
        {"Language8", "\xE6\x97\xA5\xE6\x9C\xAC|MS Gothic"},            // UTF-8 stays as it is
        {"Language9", "8bit:41"},                                        // looks like the marker
        {"Language10", ""},
    };
    {
        WxProfile p(path);
        for (auto& c : cases) p.WriteString("Languages", c.name, c.value);
    }
    WxProfile p(path);   // read back from the file
    for (auto& c : cases) EXPECT_EQ(p.GetString("Languages", c.name, "?"), c.value) << c.name;
    // Text that is valid UTF-8 is stored readable.
    std::ifstream in(path);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(file.find("\xE6\x97\xA5\xE6\x9C\xAC|MS Gothic"), std::string::npos);
}

#include <sys/stat.h>

#include "platform/gui/WxDesktop.h"
#include "tests/support/TestServices.h"

// With no browser for the desktop to use, xdg-open ends with an error: a box
// names the page (a local page by its file) instead of nothing happening.
TEST(WxShellTest, APageTheDesktopCannotShowGetsABoxNamingIt) {
    TempDir dir;
    const std::string fake = dir.File("xdg-open");
    {
        std::ofstream out(fake);
        out << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    }
    ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir.Path() + ":" + saved).c_str(), 1);
    ScopedUi<> ui;
    WxShell shell;
    EXPECT_TRUE(shell.OpenUrl("file:///usr/share/memora/help/My%20Page.html"));
    EXPECT_TRUE(WaitFor([&] { return !ui->boxes.empty(); }, 5000));
    setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, WxShell::NotShownText("file:///usr/share/memora/help/My%20Page.html", 3));
    EXPECT_NE(ui->boxes[0].text.find("/usr/share/memora/help/My Page.html"), std::string::npos);
}

// A settings file of garbage, duplicate names and sections, and a line of
// megabytes: the store reads what it can without a word (a log or assertion
// box here would stop the program's start-up), and passes the long line over.
TEST(WxProfileTest, DamagedSettingsFilesReadWithoutAWord) {
    class CountingLog : public wxLog {
    public:
        int messages = 0;
    protected:
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
    };
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    std::string text = "[Languages]\nLangCnt=1\nLangCnt=2\n";
    text += "Language1=" + std::string(2 << 20, 'x') + "\n";
    text += "[Languages]\nLanguage2=Japanese\n[broken\n= no name\n\x01\xFF garbage\n[Fonts] junk\n";
    WriteFileBytes(path, text);
    auto* log = new CountingLog;
    wxLog* old = wxLog::SetActiveTarget(log);
    {
        WxProfile p(path);
        EXPECT_EQ(p.GetInt("Languages", "LangCnt", 0), 2);
        EXPECT_EQ(p.GetString("Languages", "Language1", "none"), "none");
        EXPECT_EQ(p.GetString("Languages", "Language2", ""), "Japanese");
    }
    wxLog::FlushActive();
    EXPECT_EQ(log->messages, 0);
    delete wxLog::SetActiveTarget(old);
}

// The window manager takes the keyboard for its own keys (Alt+F4): a window
// asking its question as it closes has then neither the focus nor the
// desktop's activation. The box still shows over the window the desktop
// activated last, not over the main window.
TEST(WxUiTest, ABoxWithoutFocusAnywhereGoesOverTheWindowActivatedLast) {
    auto* main = new wxFrame(nullptr, wxID_ANY, "main window");
    auto* learn = new wxFrame(nullptr, wxID_ANY, "training window");
    wxTheApp->SetTopWindow(main);
    main->Show();
    learn->Show();
    WxUi ui;
    WaitFor([&] { return learn->IsShownOnScreen(); });
    Pump(50);
    wxActivateEvent activated(wxEVT_ACTIVATE, true);
    activated.SetEventObject(learn);
    learn->GetEventHandler()->ProcessEvent(activated);
    std::vector<wxWindow*> parents;
    ScopedModalAnswer hook([&](wxDialog* d) {
        parents.push_back(d->GetParent());
        return int(wxID_CANCEL);
    });
    ASSERT_EQ(wxWindow::FindFocus(), nullptr);
    ui.MessageBox("Do you want to keep your modifications?", "Leaving Edit mode", ui::YesNoCancel, ui::NoIcon);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0], learn);
    wxTheApp->SetTopWindow(nullptr);
    learn->Destroy();
    main->Destroy();
    Pump(10);
}
