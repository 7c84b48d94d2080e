#pragma once
#include <vector>

#include "platform/gui/WxPlatform.h"
#include "tests/support/ScriptedUi.h"

class wxWindow;

// A scripted user interface that also records, for each box, the window the
// box belongs to.
struct BoxOwnerUi : ScriptedUi {
    std::vector<wxWindow*> owners;
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override {
        owners.push_back(ScopedBoxOwner::Current());
        return ScriptedUi::MessageBox(text, caption, buttons, icon);
    }
};
