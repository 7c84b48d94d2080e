// The dictionary files setup with real keys under the window manager: OK
// refuses an EDICT path that names no EDICT file (random bytes, a gzipped
// edict, a UTF-8 edict) with a box that names the file and the reason, and
// stores nothing; a KANJIDIC path typed key by key loses no key, and is read
// once the field is left.
#include <cstdlib>
#include <string>
#include <vector>

#include <algorithm>

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dicttools/DictFilesDlg.h"
#include "lang/LanguageTools.h"
#include "persist/FileIo.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

using namespace gui;

namespace {

class SetupFilesGui : public WithTestDictionaries<ShellTest> {
protected:
    ScopedUi<WxUi> real;
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    void SetUp() override {
        WithTestDictionaries<ShellTest>::SetUp();
        ASSERT_TRUE(Start());
        const int japanese = GetLanguageTools()->FindLanguageIndex("Japanese");
        ASSERT_GT(japanese, 0);
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + japanese - 1));
        Main()->GetEventHandler()->ProcessEvent(e);
        ASSERT_TRUE(KnownState(Main()));
    }
    void OpenSetup() {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::DictSetup));
        Main()->GetEventHandler()->ProcessEvent(e);
    }
    static wxTextCtrl* Field(wxDialog* d, int id) { return dynamic_cast<wxTextCtrl*>(d->FindWindow(id)); }
    // A real click into the field, its text selected with Ctrl+A.
    static void ClickAndSelectAll(wxTextCtrl* field) {
        ClickOn(field);
        WaitFor([&] { return field->HasFocus(); }, 2000);
        wxUIActionSimulator().Char('a', wxMOD_CONTROL);
        WaitFor([&] { return field->GetStringSelection() == field->GetValue(); }, 2000);
    }
    // Types text key by key at a typist's pace (ms between keys), the
    // program running meanwhile.
    static void TypeAtPace(const std::string& text, int ms) {
        wxUIActionSimulator sim;
        for (char c : text) {
            sim.Text(std::string(1, c).c_str());
            const wxLongLong until = wxGetLocalTimeMillis() + ms;
            WaitFor([&] { return wxGetLocalTimeMillis() >= until; }, ms + 100);
        }
    }
    static std::string Run(const std::string& command) { return std::system(command.c_str()) == 0 ? "" : command; }
};

}  // namespace

TEST_F(SetupFilesGui, OkRefusesATextThatIsNoEdictFile) {
    const std::string edict = DictFixture("small.euc.edict");
    const std::string random = dir.File("random.bin"), gzipped = dir.File("edict.gz"), utf8 = dir.File("edict.utf8");
    std::string bytes;
    unsigned seed = 7;
    for (int i = 0; i < 200000; ++i) bytes += char((seed = seed * 1103515245u + 12345u) >> 16);
    WriteFileBytes(random, bytes);
    ASSERT_EQ(Run("gzip -c '" + edict + "' > '" + gzipped + "'"), "");
    ASSERT_EQ(Run("iconv -f EUC-JP -t UTF-8 '" + edict + "' > '" + utf8 + "'"), "");
    const std::string stored = GetProfile().GetString(kDictFilesSection, "Edict1", "");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {random, "none of its first lines is an EDICT line"},
        {gzipped, "none of its first lines is an EDICT line"},
        {utf8, "its text is UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        wxString boxText;
        bool stillOpen = false;
        ModalSteps steps({
            OnModal("Dictionary files", [](wxDialog* d) { return dynamic_cast<CDictFilesDlg*>(d) != nullptr; },
                    [&](wxDialog* d) {
                        wxTextCtrl* text = Field(d, CDictFilesDlg::kTextPathId);
                        ASSERT_NE(text, nullptr);
                        ClickAndSelectAll(text);
                        wxUIActionSimulator().Text(c.path.c_str());
                        ASSERT_TRUE(Within([&] { return Utf8(text->GetValue()) == c.path; }, 3000, "path typed"));
                        ClickOn(d->FindWindow(wxID_OK));
                    }),
            OnModal("the box", [](wxDialog* d) { return d->GetTitle() == "Error"; },
                    [&](wxDialog* box) {
                        if (auto* m = dynamic_cast<wxMessageDialogBase*>(box)) boxText = m->GetMessage();
                        wxUIActionSimulator().Char(WXK_RETURN);
                    }),
            {"the dialog stays", [&] {
                 auto* d = ShownModal<CDictFilesDlg>();
                 if (!d || ModalTitled("Error") || !d->IsActive()) return false;
                 stillOpen = Utf8(Field(d, CDictFilesDlg::kTextPathId)->GetValue()) == c.path;
                 wxUIActionSimulator().Char(WXK_ESCAPE);
                 return true;
             }},
            {"closed", [] { return !ShownModal<CDictFilesDlg>(); }},
        });
        OpenSetup();
        ASSERT_TRUE(steps.AllDone());
        const std::string text = Utf8(boxText);
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_TRUE(stillOpen) << "the refused path is shown";
        EXPECT_EQ(GetProfile().GetString(kDictFilesSection, "Edict1", ""), stored) << "nothing stored";
    }
    // An EDICT file (Shift-JIS too, which the reader converts) is taken.
    for (const std::string& good : {DictFixture("small.sjis.edict"), edict}) {
        SCOPED_TRACE(good);
        ModalSteps steps({
            OnModal("Dictionary files", [](wxDialog* d) { return dynamic_cast<CDictFilesDlg*>(d) != nullptr; },
                    [&](wxDialog* d) {
                        wxTextCtrl* text = Field(d, CDictFilesDlg::kTextPathId);
                        ClickAndSelectAll(text);
                        wxUIActionSimulator().Text(good.c_str());
                        ASSERT_TRUE(Within([&] { return Utf8(text->GetValue()) == good; }, 3000, "path typed"));
                        ClickOn(d->FindWindow(wxID_OK));
                    }),
            {"closed", [] { return !ShownModal<CDictFilesDlg>() && !ModalTitled("Error"); }},
        });
        OpenSetup();
        ASSERT_TRUE(steps.AllDone());
        EXPECT_EQ(ReadDictFileSettings(0).textPath, good);
    }
}

// Typing a KANJIDIC path at about 30 ms a key: the text passes a KANJIDIC
// file on the way (".../kanjidic" before "-abcdefghij"); no key is lost, the
// path is stored once the field is left (Tab), and Escape in the field
// stores nothing typed. Twice, with two files.
TEST_F(SetupFilesGui, TypingAKanjidicPathLosesNoKey) {
    // A large KANJIDIC file: its reading takes a while.
    std::string big;
    const std::string one = ReadFileBytes(DictFixture("small.kanjidic"));
    for (int i = 0; i < 4000; ++i) big += one;
    const std::string prefix = dir.File("kanjidic");
    WriteFileBytes(prefix, big);
    const std::vector<std::string> typed = {prefix + "-abcdefghij", prefix + "-klmnopqrst"};
    for (const std::string& path : typed) WriteFileBytes(path, one);
    for (const std::string& path : typed) {
        SCOPED_TRACE(path);
        std::string shown;
        ModalSteps steps({
            OnModal("Dictionary files", [](wxDialog* d) { return dynamic_cast<CDictFilesDlg*>(d) != nullptr; },
                    [&](wxDialog* d) {
                        wxTextCtrl* field = Field(d, CDictFilesDlg::kKanjidicPathId);
                        ASSERT_NE(field, nullptr);
                        ClickAndSelectAll(field);
                        TypeAtPace(path, 30);
                        SentinelKey();
                        ASSERT_TRUE(Within([&] { return field->GetValue().length() >= path.size(); }, 5000,
                                           "typed")) << Utf8(field->GetValue());
                        shown = Utf8(field->GetValue());
                        // Leaving the field takes the path.
                        wxUIActionSimulator().Char(WXK_TAB);
                        ASSERT_TRUE(Within([&] {
                            return GetProfile().GetString(kDictFilesSection, kKanjidicValue, "") == path;
                        }, 8000, "stored when the field is left"));
                        ASSERT_TRUE(Within([&] { return d->IsActive(); }, 3000, "dialog in front"));
                        // Typed and cancelled in the field: not stored.
                        ClickAndSelectAll(field);
                        TypeAtPace(prefix, 30);
                        SentinelKey();
                        wxUIActionSimulator().Char(WXK_ESCAPE);
                    }),
            {"closed", [] { return !ShownModal<CDictFilesDlg>(); }},
        });
        OpenSetup();
        ASSERT_TRUE(steps.AllDone());
        EXPECT_EQ(shown, path) << "a key was lost";
        EXPECT_EQ(GetProfile().GetString(kDictFilesSection, kKanjidicValue, ""), path) << "Escape stored the typing";
    }
}

// One dictionary's title typed into the other's title field, then Tab or a
// click on the dialog's OK: "Please select a different name" shows once
// (answered with Enter or a click on its OK), the field shows the
// dictionary's own title again (not a part of the one typed), and the
// dialog's OK then closes it with both titles as they were. Each line.
TEST_F(SetupFilesGui, ATakenTitleIsRefusedOnce) {
    profile->WriteInt(kDictFilesSection, kEdictCountValue, 2);
    profile->WriteString(kDictFilesSection, "Edict2", "+|Names|" + DictFixture("small.euc.edict") + "||18||0");
    const struct {
        int line;          // the line whose title is edited
        bool leaveWithOk;  // the field left with a click on the dialog's OK, else Tab
        bool clickBox;     // the refusal answered with a click on its OK, else Enter
    } cases[] = {
        {0, false, false}, {0, false, true}, {1, false, false}, {1, false, true}, {1, true, false}, {0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << (c.leaveWithOk ? ", OK" : ", Tab")
                                          << (c.clickBox ? ", click" : ", Enter"));
        wxWeakRef<wxDialog> dialog;
        std::string own;  // the edited dictionary's title
        std::string other;
        int refusals = 0;  // showings of the refusal in front of the user
        // A refusal in front: counted, answered, and waited for until it
        // goes or gives the keys away (a box in front again after it was
        // answered shows once more).
        auto answerRefusal = [&] {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* box = dynamic_cast<wxDialog*>(w);
                if (!box || !dynamic_cast<wxMessageDialogBase*>(box) || !box->IsShown() || !box->IsModal()) continue;
                if (!box->IsActive()) return true;
                EXPECT_EQ(Utf8(dynamic_cast<wxMessageDialogBase*>(box)->GetMessage()), "Please select a different name");
                ++refusals;
                wxWeakRef<wxDialog> answered(box);
                if (c.clickBox) ClickOn(box->FindWindow(wxID_OK));
                else wxUIActionSimulator().Char(WXK_RETURN);
                WaitFor([&] { return !answered || !answered->IsShown() || !answered->IsActive(); }, 3000);
                return true;
            }
            return false;
        };
        wxString titleAfter;
        ModalSteps steps({
            OnModal("Dictionary files", [](wxDialog* d) { return dynamic_cast<CDictFilesDlg*>(d) != nullptr; },
                    [&](wxDialog* d) {
                        dialog = d;
                        auto* list = dynamic_cast<wxListBox*>(d->FindWindow(CDictFilesDlg::kListId));
                        ASSERT_NE(list, nullptr);
                        ASSERT_EQ(list->GetCount(), 2u);
                        // The line selected with the keys.
                        ClickOn(list);
                        ASSERT_TRUE(Within([&] { return list->HasFocus(); }, 2000, "list focused"));
                        wxUIActionSimulator().Char(c.line ? WXK_HOME : WXK_END);
                        wxUIActionSimulator().Char(c.line ? WXK_END : WXK_HOME);
                        wxTextCtrl* title = Field(d, CDictFilesDlg::kTitleId);
                        ASSERT_TRUE(Within([&] {
                            return list->GetSelection() == c.line && title->GetValue() == list->GetString(unsigned(c.line));
                        }, 3000, "line selected"));
                        own = Utf8(list->GetString(unsigned(c.line)));
                        other = Utf8(list->GetString(unsigned(1 - c.line)));
                        ClickAndSelectAll(title);
                        wxUIActionSimulator().Text(other.c_str());
                        ASSERT_TRUE(Within([&] { return Utf8(title->GetValue()) == other; }, 3000, "title typed"));
                        if (c.leaveWithOk) ClickOn(d->FindWindow(wxID_OK));
                        else wxUIActionSimulator().Char(WXK_TAB);
                    }),
            {"the refusal", [&] { return answerRefusal() && refusals > 0; }},
            {"the dialog in front again", [&] {
                 if (answerRefusal() || !dialog || !dialog->IsActive()) return false;
                 titleAfter = Field(dialog, CDictFilesDlg::kTitleId)->GetValue();
                 if (Utf8(titleAfter) == other) return false;
                 ClickOn(dialog->FindWindow(wxID_OK));
                 return true;
             }},
            {"closed", [&] {
                 answerRefusal();
                 return !dialog || !dialog->IsShown();
             }},
        });
        OpenSetup();
        ASSERT_TRUE(steps.AllDone());
        EXPECT_EQ(refusals, 1) << "refusals shown";
        EXPECT_EQ(Utf8(titleAfter), own);
        std::vector<std::string> titles = {ReadDictFileSettings(0).title, ReadDictFileSettings(1).title};
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, (std::vector<std::string>{"Names", "t"}));
    }
}
