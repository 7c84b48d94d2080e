/*
 * Keeps one WxHideable per window address in a table that is never freed, so every hider of a
 * window shares one object. The object forgets its window when that window's destroy event
 * arrives, and then reports no window. A new window at the same address reuses and reattaches the
 * object.
 */
#include "platform/gui/WxHideable.h"

#include <map>
#include <memory>

#include <wx/window.h>

namespace {
class WxHideable : public IHideable {
public:
    explicit WxHideable(wxWindow* window) { Attach(window); }
    void Attach(wxWindow* window) {
        window_ = window;
        // A child's destroy event can also reach this handler, so only this window's own
        // destruction clears the pointer.
        window_->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& ev) {
            if (ev.GetEventObject() == window && window_ == window) window_ = nullptr;
            ev.Skip();
        });
    }
    bool Attached() const { return window_ != nullptr; }
    bool HasWindow() const override { return window_ && window_->GetHandle(); }
    bool IsVisible() const override { return window_ && window_->IsShown(); }
    void Show(bool show) override {
        if (window_) window_->Show(show);
    }

private:
    wxWindow* window_ = nullptr;
};

// Never freed: a window destroyed during shutdown still finds its object.
std::map<const wxWindow*, std::unique_ptr<WxHideable>>& Table() {
    static auto* table = new std::map<const wxWindow*, std::unique_ptr<WxHideable>>;
    return *table;
}
}  // namespace

IHideable* HideableOf(wxWindow* window) {
    if (!window) return nullptr;
    // The first lookup inserts an empty slot.
    auto& slot = Table()[window];
    if (!slot)
        slot = std::make_unique<WxHideable>(window);
    else if (!slot->Attached())
        slot->Attach(window);  // a new window at the address of a destroyed one
    return slot.get();
}
