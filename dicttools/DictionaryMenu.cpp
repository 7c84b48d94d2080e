#include "dicttools/DictionaryMenu.h"

#include <algorithm>

#include <wx/event.h>

#include "widgets/CommandHandlers.h"
#include "widgets/Ids.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"

namespace {
const int kCommands[] = {ids::Dictionary, ids::SelectKanji, ids::Textpad, ids::DictSetup};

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

// A command runs only while it is there, whatever asks for it (its key, its
// menu item or its button): otherwise it does nothing.
void Run(int command) {
    if (!Enabled(command)) return;
    LanguageToolsRef tools = GetLanguageTools();
    switch (command) {
    case ids::Dictionary: tools->ShowDictionary(std::string()); return;
    case ids::SelectKanji: tools->ShowKanjiSelection(std::string()); return;
    case ids::Textpad: tools->ShowTextpad(); return;
    case ids::DictSetup: tools->RunDictionarySetup(nullptr, std::string()); return;
    default: return;
    }
}
}  // namespace

void BindDictionaryCommands(ICommandHandlers& handlers) {
    handlers.AddCommandHandler(cmd::Family::Dictionary,
                            {[](int command) { return std::find(std::begin(kCommands), std::end(kCommands), command) !=
                                                      std::end(kCommands); },
                             Run, [](int command, wxUpdateUIEvent& e) { e.Enable(Enabled(command)); }});
}
