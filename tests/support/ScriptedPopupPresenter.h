#pragma once
#include <string>
#include <vector>

#include "model/PopupMenuBuilder.h"
#include "platform/ServiceSlot.h"

// Records every menu shown and answers from a queue of ids (0 when empty). An
// answer that names an item text (pickText) picks the first choosable item of
// that text (searched through the whole tree, padding ignored); a grayed item
// cannot be picked and gives 0.
class ScriptedPopupPresenter : public IPopupPresenter {
public:
    struct Shown { PopupMenuLayout menu; int x, y; };
    std::vector<Shown> shown;
    std::vector<unsigned> answers;         // consumed front to back
    std::vector<std::string> pickTexts;    // consumed front to back, after answers
    unsigned Show(const PopupMenuLayout& menu, int x, int y) override;
};

// Installs a presenter for a scope.
template <class P = ScriptedPopupPresenter>
using ScopedPopupPresenter = ScopedService<P, IPopupPresenter>;
