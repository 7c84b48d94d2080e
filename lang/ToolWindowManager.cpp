#include "lang/ToolWindowManager.h"

#include "platform/Services.h"

bool CToolWindowManager::AddToSelectedStack() {
    GetUi().MessageBox("This feature is not supported here.", "Not available", ui::OK);
    return false;
}

bool CToolWindowManager::ChooseFont(FontSpec&, std::string&, void*) { return false; }

template <> ToolWindowManagerRef MakeDefaultService<CToolWindowManager>() {
    auto manager = std::make_shared<CToolWindowManager>();
    manager->Init();
    return manager;
}

ToolWindowManagerRef GetToolWindowManager() { return ServiceSlot<CToolWindowManager>::Shared(); }
