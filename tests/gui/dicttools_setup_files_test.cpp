// The dictionary files setup with real keys under the window manager: OK
// refuses an EDICT path that names no EDICT file (random bytes, a gzipped
// edict, a UTF-8 edict) with a box that names the file and the reason, and
// stores nothing; a KANJIDIC path typed key by key loses no key, and is read
// once the field is left.
#include <cstdlib>
#include <string>
#include <vector>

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
