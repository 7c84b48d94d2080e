/*
 * Counts hiders per window pointer in one process-wide map: the first adds an entry at 0, later
 * ones raise it, and only a destructor that finds 0 erases the entry and shows the window.
 */
#include "platform/WindowHider.h"

#include <map>

namespace {
std::map<const IHideable*, int>& Table() {
    static std::map<const IHideable*, int> table;
    return table;
}
}  // namespace

CWindowHider::CWindowHider(IHideable* window) : window_(window) {
    auto& t = Table();
    auto it = t.find(window);
    if (it == t.end())
        t.emplace(window, 0);
    else
        ++it->second;
    // Every hider hides a visible window, not only the first.
    if (window && window->HasWindow() && window->IsVisible()) window->Show(false);
}

CWindowHider::~CWindowHider() {
    auto& t = Table();
    auto it = t.find(window_);
    if (it == t.end()) return;
    if (it->second != 0) {
        --it->second;
        return;
    }
    t.erase(it);
    if (window_ && window_->HasWindow()) window_->Show(true);
}

int CWindowHider::GetHideCount(const IHideable* window) {
    auto& t = Table();
    auto it = t.find(window);
    return it == t.end() ? -1 : it->second;
}
