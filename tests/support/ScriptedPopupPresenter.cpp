/*
 * Answers each shown menu from the test's scripts: a queued id wins, else the next queued text is
 * looked up in the menu tree, else 0.
 */
#include "tests/support/ScriptedPopupPresenter.h"

namespace {
// Depth-first: a submenu is searched before the items after it, so the first match in display
// order wins; nodes that are neither submenus nor items never match.
const PopupMenuNode* FindTextIn(const std::vector<PopupMenuNode>& nodes, const std::string& text,
                                bool choosableOnly) {
    for (const PopupMenuNode& n : nodes) {
        if (n.kind == PopupMenuNode::Submenu) {
            if (const PopupMenuNode* f = FindTextIn(n.children, text, choosableOnly)) return f;
        } else if (n.kind == PopupMenuNode::Item && StripMenuPadding(n.text) == text &&
                   (!choosableOnly || n.IsChoosable())) {
            return &n;
        }
    }
    return nullptr;
}
}  // namespace

unsigned ScriptedPopupPresenter::Show(const PopupMenuLayout& menu, int x, int y) {
    shown.push_back({menu, x, y});
    if (!answers.empty()) {
        unsigned id = answers.front();
        answers.erase(answers.begin());
        return id;
    }
    if (!pickTexts.empty()) {
        std::string text = pickTexts.front();
        pickTexts.erase(pickTexts.begin());
        // A text with no choosable match still uses up its place in the queue and gives 0.
        const PopupMenuNode* n = FindTextIn(menu.items, text, true);
        return n ? n->id : 0;
    }
    return 0;
}

