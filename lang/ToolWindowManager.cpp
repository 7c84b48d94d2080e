#include "lang/ToolWindowManager.h"

#include "platform/Services.h"

namespace {
ToolWindowManagerRef& Holder() {
    static ToolWindowManagerRef p;
    return p;
}
}  // namespace

bool CToolWindowManager::AddToSelectedStack() {
    GetUi().MessageBox("This feature is not supported here.", "Not available", ui::OK);
    return false;
}

bool CToolWindowManager::ChooseFont(FontSpec&, std::string&, void*) { return false; }

ToolWindowManagerRef GetToolWindowManager() {
    auto& h = Holder();
    if (!h) {
        h = std::make_shared<CToolWindowManager>();
        h->Init();
    }
    return h;
}

void SetToolWindowManager(ToolWindowManagerRef manager) {
    auto& h = Holder();
    if (h == manager) return;
    h = std::move(manager);
}

void ReleaseToolWindowManager() { Holder().reset(); }
