// A first user's way to the dictionary: with a fresh settings file no defined
// language is current; F6 offers the setup, the user sets up the Japanese
// dictionary, and from then on the dictionary window has its dictionary.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "app/AppServices.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "dict/DictionaryFile.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "tests/gui/ShellFixture.h"

namespace {

class DictionarySetupLanguage : public ShellTest {
protected:
    int setups = 0;
    // The user's setup: one dictionary of this language.
    void UseSetup(const std::string& language) {
        SetDictionarySetupRunner(SetupFollowedByItsLanguage([this, language](wxWindow*, const std::string&) {
            ++setups;
            CDictFileSettings s;
            s.title = "Japanese <-> English";
            s.textPath = std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict";
            s.language = language;
            s.useIndex = false;
            s.active = 1;
            WriteDictFileSettings(0, s);
            profile->WriteInt("DictFiles", "EdictCount", 1);
            return true;
        }));
    }
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(App().GetMainFrameWnd());
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    }
    std::string Current() { return GetLanguageTools()->GetCurrentLanguageName(); }
    // A general font that is no defined language's (a face chosen for none):
    // no language is current at start.
    bool StartWithNoLanguage() {
        profile->WriteString("Fonts", "GeneralFont", "Arial");
        profile->WriteInt("Fonts", "GeneralFontCharSet", 128);
        return Start();
    }
    auto* Host() { return dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get()); }
    size_t Questions() {
        size_t n = 0;
        for (const std::string& b : BoxTexts()) n += b.rfind("Dictionary Configuration:", 0) == 0;
        return n;
    }
    void TearDown() override {
        SetDictionarySetupRunner(nullptr);
        ShellTest::TearDown();
    }
};

TEST_F(DictionarySetupLanguage, TheFirstSetupOfAJapaneseDictionaryMakesJapaneseCurrent) {
    ASSERT_TRUE(StartWithNoLanguage());
    ASSERT_EQ(Current(), "no language");
    UseSetup("Japanese");
    ui->answers = {ui::IdYes};
    RunMain(ids::Dictionary);
    ASSERT_TRUE(WaitFor([&] { return setups == 1 && Current() == "Japanese"; }, 3000)) << Current();
    EXPECT_EQ(Questions(), 1u);
    // The dictionary window comes back for the new language, with its
    // dictionary, and asks nothing more.
    ASSERT_TRUE(WaitFor([&] { return Host() && Host()->IsToolVisible(ListCreator); }, 3000));
    CListCreator* dict = Host()->GetListCreator();
    ASSERT_EQ(dict->GetDictionaryList()->GetCount(), 1u);
    EXPECT_TRUE(dict->GetDictionaryList()->IsSelected(0));
    RunMain(ids::Dictionary);
    Pump(50);
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(setups, 1);
}

// A setup that changes nothing, or one whose dictionaries serve the current
// language or every language, leaves the current language alone.
TEST_F(DictionarySetupLanguage, OtherSetupsLeaveTheLanguageAlone) {
    ASSERT_TRUE(StartWithNoLanguage());
    ASSERT_EQ(Current(), "no language");
    for (const char* language : {"", "Klingon"}) {
        UseSetup(language);
        RunMain(ids::DictSetup);
        Pump(50);
        EXPECT_EQ(Current(), "no language") << language;
    }
    // Unchanged records: nothing follows, even when they serve another language.
    UseSetup("Japanese");
    RunMain(ids::DictSetup);
    ASSERT_TRUE(WaitFor([&] { return Current() == "Japanese"; }, 3000));
    LanguageToolsRef tools = GetLanguageTools();
    RunMain(ids::LanguageFirst + tools->FindLanguageIndex("Chinese simplified") - 1);
    tools.reset();
    ASSERT_EQ(Current(), "Chinese simplified");
    UseSetup("Japanese");
    RunMain(ids::DictSetup);
    ASSERT_TRUE(WaitFor([&] { return setups == 4; }, 3000)) << "the setup ran";
    Pump(50);
    EXPECT_EQ(Current(), "Chinese simplified");
    EXPECT_FALSE(Host()->IsToolVisible(ListCreator));
}

// A document in a language whose dictionaries can be searched but none is
// set up made that language current: F6 asks, and a setup the user confirms
// without changing anything brings the language of the dictionaries back; a
// cancelled one does not.
TEST_F(DictionarySetupLanguage, AConfirmedSetupAfterTheQuestionServesTheDictionaries) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        ASSERT_TRUE(Start());
        CDictFileSettings s;
        s.title = "Japanese <-> English";
        s.textPath = std::string(MEMORA_FIXTURES) + "/dict/small.euc.edict";
        s.language = "Japanese";
        s.useIndex = false;
        s.active = 1;
        WriteDictFileSettings(0, s);
        profile->WriteInt("DictFiles", "EdictCount", 1);
        LanguageToolsRef tools = GetLanguageTools();
        const int chinese = ids::LanguageFirst + tools->FindLanguageIndex("Chinese simplified") - 1;
        tools.reset();
        RunMain(chinese);
        ASSERT_EQ(Current(), "Chinese simplified");
        SetDictionarySetupRunner(SetupFollowedByItsLanguage([this, confirm](wxWindow*, const std::string&) {
            ++setups;
            return confirm;
        }));
        const int before = setups;
        const size_t asked = Questions();
        ui->answers = {ui::IdYes};
        RunMain(ids::Dictionary);
        ASSERT_TRUE(WaitFor([&] { return setups == before + 1; }, 3000));
        EXPECT_EQ(Questions(), asked + 1);
        Pump(50);
        EXPECT_EQ(Current(), confirm ? "Japanese" : "Chinese simplified");
    }
}

}  // namespace
