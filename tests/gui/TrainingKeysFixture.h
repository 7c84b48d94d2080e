#pragma once
// The fixture of the training window tests driven with real keys: a document
// of n entries on level 1 of one lesson, that stack selected, and the
// training windows opened with their keys and closed with Alt+F4.
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/TrainingFixture.h"

// "prefix1" .. "prefixN".
inline std::vector<std::string> NumberedTexts(int n, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

class TrainingKeysGui : public TrainingGui {
protected:
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    void OpenEntries(int n) {
        Open({{"Lesson 1", {{1, NumberedTexts(n, "word ")}}}});
        ASSERT_TRUE(KnownState(Main()));
        Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    }
    // Opens a training window with its key (F3, F4, F5), as the user does.
    template <class Frame>
    Frame* OpenWith(int key, TrainingWindow which) {
        EXPECT_TRUE(KnownState(Main()));
        RealKey(key);
        Frame* w = nullptr;
        EXPECT_TRUE(Within([&] { return (w = WindowAs<Frame>(which)) && w->IsActive(); }, 10000, "window open"));
        return w;
    }
    void CloseWithAltF4(wxTopLevelWindow* w) {
        wxUIActionSimulator().Char(WXK_F4, wxMOD_ALT);
        ASSERT_TRUE(Within([&] { return !w->IsShown(); }, 5000, "closed with Alt+F4"));
    }
};
