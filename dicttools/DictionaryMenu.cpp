#include "dicttools/DictionaryMenu.h"

#include "app/Ids.h"
#include "app/MainFrame.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"

namespace {
const int kCommands[] = {ids::Dictionary, ids::SelectKanji, ids::Textpad, ids::DictSetup};

void Run(int command) {
    LanguageToolsRef tools = GetLanguageTools();
    switch (command) {
    case ids::Dictionary: tools->ShowDictionary(std::string()); return;
    case ids::SelectKanji: tools->ShowKanjiSelection(std::string()); return;
    case ids::Textpad: tools->ShowTextpad(); return;
    case ids::DictSetup: tools->RunDictionarySetup(nullptr, std::string()); return;
    default: return;
    }
}

// Each command is there when the current language's strategy can do it.
bool Enabled(int command) {
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    switch (command) {
    case ids::Dictionary:
    case ids::DictSetup: return strategy->CanSearchDictionary("DummyText", nullptr);
    case ids::SelectKanji: return strategy->CanSelectKanji("DummyText", nullptr);
    case ids::Textpad: return strategy->CanAddToTextpad();
    default: return false;
    }
}
}  // namespace

void BindDictionaryCommands(CMainFrame& frame) {
    for (int command : kCommands) {
        frame.MarkCommandBuilt(command);
        frame.Bind(wxEVT_MENU, [command](wxCommandEvent&) { Run(command); }, ids::WxId(command));
        frame.Bind(wxEVT_UPDATE_UI, [command](wxUpdateUIEvent& e) { e.Enable(Enabled(command)); }, ids::WxId(command));
    }
}
