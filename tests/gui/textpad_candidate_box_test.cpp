// The candidate popup of the Textpad keeps the keys after a box shown during
// its search, with real keys under the window manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dicttools/ListCreator.h"
#include "dicttools/SelectCandidateDlg.h"
#include "dicttools/Textpad.h"
#include "dicttools/ToolWindowHost.h"
#include "input/KanaConverter.h"
#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/ToolWindowManager.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"

namespace {

std::string FromSjis(const std::string& sjis) { return CodePageToUtf8(sjis, 932); }

class TextpadCandidates : public gui::WithTestDictionaries<ShellTest> {
protected:
    void TearDown() override {
        GetKanaConverter()->SetHiraganaMode(0);
        ReleaseCandidateDialog();
        WithTestDictionaries::TearDown();
    }

    // Starts with a second dictionary whose file is gone and Japanese
    // current: host is set.
    ::testing::AssertionResult StartWithAGoneDictionary() {
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 2);
        profile->WriteString(kDictFilesSection, "Edict2", "+|gone|" + dir.File("no-such-edict") + "||18||0");
        if (!Start()) return ::testing::AssertionFailure() << "no start";
        if (!MakeLanguageCurrent("Japanese")) return ::testing::AssertionFailure() << "Japanese not current";
        host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        if (!host) return ::testing::AssertionFailure() << "no dictionary host";
        return ::testing::AssertionSuccess();
    }

    // Shows the Textpad: pad is set.
    ::testing::AssertionResult ShowTextpad() {
        host->ShowTool(Textpad, true);
        pad = host->GetTextpadDialog();
        if (!pad) return ::testing::AssertionFailure() << "no Textpad";
        return ::testing::AssertionSuccess();
    }

    // The user's steps up to the popup: "taberu" typed in kana into the
    // Textpad with the keys, Shift+Home, F5, and the file error box that
    // the search shows answered with Enter.
    std::vector<gui::UserStep> ConvertTaberuThroughTheBox(gui::BoxSeen& box) {
        CStrategyEdit* edit = pad->GetEdit();
        return {
            {"typed",
             [this, edit] {
                 if (!pad->IsActive() || !HasFocusIn(edit)) return false;
                 edit->SetText(std::string());
                 GetKanaConverter()->SetHiraganaMode(1);
                 wxUIActionSimulator().Text("taberu");
                 return true;
             }},
            {"Shift+Home",
             [edit] {
                 if (FromSjis(edit->GetText()) != "たべる") return false;
                 wxUIActionSimulator().Char(WXK_HOME, wxMOD_SHIFT);
                 return true;
             }},
            {"selected",
             [edit] {
                 if (FromSjis(edit->GetSelText()) != "たべる") return false;
                 wxUIActionSimulator().Char(WXK_F5);
                 return true;
             }},
            gui::AnswerBox("file error", WXK_RETURN, box),
            gui::BoxGone(box),
        };
    }

    CDocumentDictHost* host = nullptr;
    CTextpadDialog* pad = nullptr;
};

}  // namespace

// A second dictionary whose file is gone: Convert to Kanji (F5) on "たべる"
// typed in the Textpad shows the file error box during the popup's search.
// Once the box is answered the popup takes the keys: Escape on it puts the
// word back, Down and Enter keep a candidate; the Textpad stays with its
// keys. Each twice.
TEST_F(TextpadCandidates, ABoxDuringTheCandidateSearchLeavesTheKeysToThePopup) {
    ASSERT_TRUE(StartWithAGoneDictionary());
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    ScopedUi<WxUi> real;
    ASSERT_TRUE(ShowTextpad());
    CSelectCandidateDialog* popup = GetCandidateDialog();
    CStrategyEdit* edit = pad->GetEdit();
    edit->SetText(std::string());
    ASSERT_TRUE(KnownState(pad));
    gui::ClickOn(edit);
    ASSERT_TRUE(Within([&] { return pad->IsActive() && HasFocusIn(edit); }, 3000, "the Textpad's keys"));
    struct Round {
        int key;             // on the popup
        const char* result;  // the Textpad's text after it
    };
    const Round rounds[] = {{WXK_ESCAPE, "たべる"}, {WXK_DOWN, "食べる"}, {WXK_ESCAPE, "たべる"}, {WXK_DOWN, "食べる"}};
    constexpr size_t kRounds = sizeof rounds / sizeof rounds[0];
    std::string shown[kRounds];
    bool padKept[kRounds] = {};
    gui::BoxSeen boxes[kRounds];
    std::vector<gui::UserStep> steps;
    for (size_t i = 0; i < kRounds; ++i) {
        const Round r = rounds[i];
        std::vector<gui::UserStep> round = ConvertTaberuThroughTheBox(boxes[i]);
        round.push_back({"popup up, key on it", [&, r] {
                             if (!popup->IsShown() || popup->GetLines().empty()) return false;
                             wxUIActionSimulator().Char(r.key);
                             return true;
                         }});
        if (r.key != WXK_ESCAPE)
            round.push_back({"candidate written, Enter keeps it", [&, r] {
                                 if (FromSjis(edit->GetText()) != r.result) return false;
                                 wxUIActionSimulator().Char(WXK_RETURN);
                                 return true;
                             }});
        round.push_back({"popup closed", [&, i] {
                             if (popup->IsShown()) return false;
                             // Where the keys went: the Textpad keeps them.
                             padKept[i] = pad->IsShown() && pad->IsActive() && HasFocusIn(edit);
                             shown[i] = FromSjis(edit->GetText());
                             return padKept[i] || !pad->IsShown();
                         }});
        steps.insert(steps.end(), round.begin(), round.end());
    }
    gui::ModalSteps run(steps, 40000);
    EXPECT_TRUE(run.AllDone(40000)) << run.Stuck();
    GetKanaConverter()->SetHiraganaMode(0);
    for (size_t i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(boxes[i].shown) << "no file error box";
        EXPECT_EQ(shown[i], rounds[i].result);
        EXPECT_TRUE(padKept[i]) << "the Textpad lost its keys or went";
    }
    EXPECT_TRUE(pad->IsShown());
}

// After the file error box the popup stays up over the Textpad; a click on
// the main window (the user going elsewhere) hides it, and a key typed
// there is the main window's: the Textpad keeps the typed word. Twice, the
// Textpad brought back in between.
TEST_F(TextpadCandidates, GoingToAnotherWindowAfterTheBoxHidesThePopup) {
    ASSERT_TRUE(StartWithAGoneDictionary());
    ScopedInstall<ICandidatePopup> popupSlot(std::make_shared<CCandidatePopupService>());
    ScopedUi<WxUi> real;
    ASSERT_TRUE(ShowTextpad());
    CSelectCandidateDialog* popup = GetCandidateDialog();
    wxTopLevelWindow* main = App().GetMainFrameWnd();
    ASSERT_NE(main, nullptr);
    CStrategyEdit* edit = pad->GetEdit();
    // A point of the main window that neither the Textpad nor the popup covers.
    auto mainPoint = [&]() -> std::optional<wxPoint> {
        const wxRect m = main->GetScreenRect();
        for (int y = m.y + m.height / 4; y < m.GetBottom(); y += m.height / 8)
            for (int x = m.x + 20; x < m.GetRight(); x += m.width / 8)
                if (!pad->GetScreenRect().Contains(x, y) && !popup->GetScreenRect().Contains(x, y))
                    return wxPoint(x, y);
        return std::nullopt;
    };
    constexpr int kRounds = 2;
    bool hidden[kRounds] = {};
    std::string kept[kRounds];
    gui::BoxSeen boxes[kRounds];
    std::vector<gui::UserStep> steps;
    for (int i = 0; i < kRounds; ++i) {
        steps.push_back({"the Textpad in front", [&, i] {
                             if (i > 0 && kept[i - 1].empty()) kept[i - 1] = FromSjis(edit->GetText());
                             host->ShowTool(Textpad, true);
                             gui::ClickOn(edit);
                             return true;
                         }});
        const std::vector<gui::UserStep> converted = ConvertTaberuThroughTheBox(boxes[i]);
        steps.insert(steps.end(), converted.begin(), converted.end());
        const std::vector<gui::UserStep> round = {
            {"popup up, a click on the main window",
             [&] {
                 if (!popup->IsShown() || popup->GetLines().empty()) return false;
                 const std::optional<wxPoint> at = mainPoint();
                 if (!at) return false;
                 wxUIActionSimulator sim;
                 sim.MouseMove(*at);
                 sim.MouseClick();
                 return true;
             }},
            {"the main window in front, Down typed there",
             [&] {
                 if (!main->IsActive()) return false;
                 wxUIActionSimulator().Char(WXK_DOWN);
                 return true;
             }},
            {"the popup gone",
             [&, i] { return hidden[i] = !popup->IsShown(); }},
        };
        steps.insert(steps.end(), round.begin(), round.end());
    }
    steps.push_back({"done", [&] {
                         kept[kRounds - 1] = FromSjis(edit->GetText());
                         return true;
                     }});
    gui::ModalSteps run(steps, 40000);
    EXPECT_TRUE(run.AllDone(40000)) << run.Stuck();
    GetKanaConverter()->SetHiraganaMode(0);
    // The Textpad's word in the round the steps stopped in.
    for (std::string& k : kept)
        if (k.empty()) {
            k = FromSjis(edit->GetText());
            break;
        }
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(boxes[i].shown) << "no file error box";
        EXPECT_TRUE(hidden[i]) << "the popup stayed up over the main window";
        EXPECT_EQ(kept[i], "たべる") << "a key typed in the main window reached the popup";
    }
}

// A second dictionary whose file is gone: F6 on a long text of the Textpad
// (it wraps over several lines in the query field) shows the file error box
// during the dictionary window's search; once it is answered and the search
// has found nothing, a key typed reaches the query field. Twice.
TEST_F(TextpadCandidates, AfterTheFileErrorBoxOfALongQueryTheQueryFieldTakesKeys) {
    ASSERT_TRUE(StartWithAGoneDictionary());
    ScopedUi<WxUi> real;
    ASSERT_TRUE(ShowTextpad());
    CStrategyEdit* edit = pad->GetEdit();
    const std::string query =
        "zqxv wkjq plmq brzt vxqk jjwq zzpt kqvx wwqz pxqj tqzv mqxw qqzb vbzq xkpw zvqj qpwx jqkz vqzx wpqk";
    constexpr int kRounds = 2;
    gui::BoxSeen boxes[kRounds];
    std::string typed[kRounds];
    CListCreator* dict = nullptr;
    std::vector<gui::UserStep> steps;
    for (int i = 0; i < kRounds; ++i) {
        const std::vector<gui::UserStep> round = {
            {"the Textpad in front",
             [&] {
                 host->ShowTool(Textpad, true);
                 gui::ClickOn(edit);
                 return true;
             }},
            {"the long text selected, F6",
             [&] {
                 if (!pad->IsActive() || !HasFocusIn(edit)) return false;
                 edit->SetText(query);
                 edit->SelectAll();
                 wxUIActionSimulator().Char(WXK_F6);
                 return true;
             }},
            gui::AnswerBox("file error", WXK_RETURN, boxes[i]),
            gui::BoxGone(boxes[i]),
            {"searched, nothing found, a key typed",
             [&] {
                 dict = host->GetListCreator();
                 if (!dict || !dict->IsShown() || !dict->IsActive() || dict->Model().IsBusy()) return false;
                 if (dict->GetQueryField()->GetText() != query || FindTopLevel("Please wait...")) return false;
                 if (!HasFocusIn(dict->GetQueryField())) return false;
                 dict->GetQueryField()->SelectAll();
                 wxUIActionSimulator().Char('k');
                 return true;
             }},
            {"the key in the query field",
             [&, i] {
                 typed[i] = dict->GetQueryField()->GetText();
                 return typed[i] == "k";
             }},
        };
        steps.insert(steps.end(), round.begin(), round.end());
    }
    gui::ModalSteps run(steps, 40000);
    EXPECT_TRUE(run.AllDone(40000)) << run.Stuck();
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(boxes[i].shown) << "no file error box";
        EXPECT_EQ(typed[i], "k") << "the typed key did not reach the query field";
    }
}
