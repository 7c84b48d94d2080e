// The arrow cross of the training windows: its faces and layout, the keys
// that press its buttons (one click on release, nothing from a disabled
// button) and the Ctrl actions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include "tests/gui/GuiTest.h"
#include "tests/support/TestServices.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/TrainingArt.h"

namespace {

using B = CButtonsPane;

// A cross of buttons counting its actions; each button's test is a flag.
struct Cross {
    wxFrame* frame;
    CButtonsPane* pane;
    int runs[B::kButtons] = {};
    int ctrlRuns[B::kButtons] = {};
    bool enabled[B::kButtons] = {true, true, true, true, true};

    explicit Cross(bool withDown) {
        frame = new wxFrame(nullptr, wxID_ANY, "cross", wxDefaultPosition, wxSize(300, 200));
        pane = new CButtonsPane(frame);
        for (int i = 0; i < B::kButtons; ++i)
            pane->SetButtonAction(i, [this, i] { ++runs[i]; }, [this, i] { return enabled[i]; },
                                  wxString::Format("plain %d", i));
        pane->SetArrowLayout(withDown);
        pane->SetSize(0, 0, 300, 100);
        pane->UpdateButtons(true, false);
    }
    ~Cross() { frame->Destroy(); }
    CNavigationButton* Button(int b) const { return pane->GetButton(b); }
    // A key event on a button; answers whether the button let it pass.
    bool Key(int on, wxEventType type, int code) {
        wxKeyEvent e(type);
        e.m_keyCode = code;
        e.SetEventObject(Button(on));
        Button(on)->ProcessWindowEvent(e);
        return e.GetSkipped();
    }
};

TEST(TrainingArrowKeys, KeysPressTheButtonOfTheirDirection) {
    struct Case {
        int key;
        int withDown, withoutDown;
    };
    const std::vector<Case> cases = {
        {WXK_LEFT, B::PutLeft, B::PutLeft},        {WXK_NUMPAD4, B::PutLeft, B::PutLeft},
        {WXK_NUMPAD_LEFT, B::PutLeft, B::PutLeft}, {WXK_RIGHT, B::PutRight, B::PutRight},
        {WXK_NUMPAD6, B::PutRight, B::PutRight},   {WXK_UP, B::PutBack, B::PutBack},
        {WXK_NUMPAD8, B::PutBack, B::PutBack},     {WXK_NUMPAD5, B::More, B::More},
        {WXK_NUMPAD_BEGIN, B::More, B::More},      {WXK_DOWN, B::Down, B::More},
        {WXK_NUMPAD2, B::Down, B::More},           {WXK_SPACE, -1, -1},
        {'A', -1, -1},                             {WXK_RETURN, -1, -1},
    };
    Cross learn(true), test(false);
    for (const Case& c : cases) {
        EXPECT_EQ(learn.pane->ButtonForKey(c.key), c.withDown) << c.key;
        EXPECT_EQ(test.pane->ButtonForKey(c.key), c.withoutDown) << c.key;
    }
}

TEST(TrainingArrowKeys, AHeldKeyClicksOnceWhenReleased) {
    Cross cross(true);
    // The keyboard repeats a held key: the button only stays pressed.
    for (int repeat = 0; repeat < 5; ++repeat) EXPECT_FALSE(cross.Key(B::More, wxEVT_KEY_DOWN, WXK_RIGHT));
    EXPECT_TRUE(cross.Button(B::PutRight)->IsPressed());
    EXPECT_EQ(cross.runs[B::PutRight], 0);
    EXPECT_FALSE(cross.Key(B::More, wxEVT_KEY_UP, WXK_RIGHT));
    EXPECT_EQ(cross.runs[B::PutRight], 1);
    EXPECT_FALSE(cross.Button(B::PutRight)->IsPressed());
    // A release without a press (the key went down elsewhere) clicks nothing.
    cross.Key(B::More, wxEVT_KEY_UP, WXK_RIGHT);
    EXPECT_EQ(cross.runs[B::PutRight], 1);
    // Every button of the cross routes the keys alike.
    cross.Key(B::PutLeft, wxEVT_KEY_DOWN, WXK_DOWN);
    cross.Key(B::PutLeft, wxEVT_KEY_UP, WXK_DOWN);
    EXPECT_EQ(cross.runs[B::Down], 1);
    for (int b : {B::PutBack, B::More, B::PutLeft}) EXPECT_EQ(cross.runs[b], 0) << b;
}

TEST(TrainingArrowKeys, ADisabledButtonLeavesItsKeyAlone) {
    Cross cross(false);
    cross.enabled[B::PutRight] = false;
    cross.pane->UpdateButtons(true, false);
    EXPECT_FALSE(cross.Button(B::PutRight)->IsEnabled());
    EXPECT_TRUE(cross.Key(B::More, wxEVT_KEY_DOWN, WXK_RIGHT));
    EXPECT_FALSE(cross.Button(B::PutRight)->IsPressed());
    EXPECT_TRUE(cross.Key(B::More, wxEVT_KEY_UP, WXK_RIGHT));
    EXPECT_EQ(cross.runs[B::PutRight], 0);
    // A disabled pane disables every button, whatever the tests say.
    cross.pane->UpdateButtons(false, false);
    for (int b = 0; b < B::kButtons; ++b) EXPECT_FALSE(cross.Button(b)->IsEnabled()) << b;
    EXPECT_TRUE(cross.Key(B::More, wxEVT_KEY_DOWN, WXK_LEFT));
    cross.Key(B::More, wxEVT_KEY_UP, WXK_LEFT);
    EXPECT_EQ(cross.runs[B::PutLeft], 0);
}

TEST(TrainingArrowKeys, CtrlClickRunsTheCtrlActionOnly) {
    ScopedUi<> ui;
    Cross cross(true);
    bool ctrlAllowed = true;
    cross.pane->SetButtonAction(B::PutRight, [&] { ++cross.ctrlRuns[B::PutRight]; }, [&] { return ctrlAllowed; },
                                "ctrl right", B::WithCtrl);
    auto click = [&](int b) {
        wxCommandEvent e(wxEVT_BUTTON, cross.Button(b)->GetId());
        e.SetEventObject(cross.Button(b));
        cross.Button(b)->ProcessWindowEvent(e);
    };
    ui->ctrl = true;
    click(B::PutRight);
    EXPECT_EQ(cross.ctrlRuns[B::PutRight], 1);
    EXPECT_EQ(cross.runs[B::PutRight], 0);
    // Without a Ctrl action a Ctrl click does nothing, and the button stays enabled.
    cross.pane->UpdateButtons(true, true);
    EXPECT_TRUE(cross.Button(B::PutLeft)->IsEnabled());
    click(B::PutLeft);
    EXPECT_EQ(cross.runs[B::PutLeft], 0);
    // The tooltip and the test follow the modifier held.
    ASSERT_NE(cross.Button(B::PutRight)->GetToolTip(), nullptr);
    EXPECT_EQ(cross.Button(B::PutRight)->GetToolTip()->GetTip(), "ctrl right");
    EXPECT_EQ(cross.Button(B::PutLeft)->GetToolTip()->GetTip(), "plain 2");
    ctrlAllowed = false;
    cross.pane->UpdateButtons(true, true);
    EXPECT_FALSE(cross.Button(B::PutRight)->IsEnabled());
    ui->ctrl = false;
    cross.pane->UpdateButtons(true, false);
    EXPECT_TRUE(cross.Button(B::PutRight)->IsEnabled());
    EXPECT_EQ(cross.Button(B::PutRight)->GetToolTip()->GetTip(), "plain 3");
    click(B::PutRight);
    EXPECT_EQ(cross.runs[B::PutRight], 1);
    EXPECT_EQ(cross.ctrlRuns[B::PutRight], 1);
}

TEST(TrainingArrowKeys, TheCrossHasItsSizesInBothLayouts) {
    struct Case {
        bool withDown;
        wxSize back, more, side, down;
    };
    const std::vector<Case> cases = {
        {true, {42, 19}, {42, 32}, {29, 65}, {42, 19}},
        {false, {42, 29}, {42, 41}, {29, 65}, {0, 0}},
    };
    for (const Case& c : cases) {
        Cross cross(c.withDown);
        const wxRect back = cross.Button(B::PutBack)->GetRect(), more = cross.Button(B::More)->GetRect();
        const wxRect left = cross.Button(B::PutLeft)->GetRect(), right = cross.Button(B::PutRight)->GetRect();
        EXPECT_EQ(back.GetSize(), c.back);
        EXPECT_EQ(more.GetSize(), c.more);
        EXPECT_EQ(left.GetSize(), c.side);
        EXPECT_EQ(right.GetSize(), c.side);
        EXPECT_EQ(cross.pane->GetGroupHeight(), 70);
        EXPECT_EQ(cross.Button(B::Down)->IsShown(), c.withDown);
        // Put back over more (over down), the sides beside more, bottoms on one line.
        const wxSize client = cross.pane->GetClientSize();
        const int y0 = client.y - (client.y - 70) / 2;
        int bottom = y0;
        if (c.withDown) {
            const wxRect down = cross.Button(B::Down)->GetRect();
            EXPECT_EQ(down.GetSize(), c.down);
            EXPECT_EQ(down.GetBottom() + 1, y0);
            bottom = down.GetTop();
        }
        EXPECT_EQ(more.GetBottom() + 1, bottom);
        EXPECT_EQ(back.GetBottom() + 1, more.GetTop());
        EXPECT_EQ(back.GetLeft(), more.GetLeft());
        EXPECT_EQ(right.GetLeft(), more.GetRight() + 1);
        EXPECT_EQ(left.GetRight() + 1, more.GetLeft());
        EXPECT_EQ(left.GetBottom() + 1, y0);
        EXPECT_EQ(right.GetBottom() + 1, y0);
        for (int b = 0; b < B::kButtons; ++b) {
            if (b == B::Down && !c.withDown) continue;
            for (int face = 0; face < 4; ++face) EXPECT_TRUE(cross.Button(b)->HasFace(face)) << b << " " << face;
        }
    }
}

TEST(TrainingArrowKeys, FacesAreLoadedByName) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "faces");
    auto* b = new CNavigationButton(frame, 1010, wxDefaultPosition);
    EXPECT_TRUE(b->LoadBitmaps("IDB_ARR_RU", "IDB_ARR_RD", "IDB_ARR_RF", "IDB_ARR_RX"));
    // A missing name leaves that face empty and still counts as all loaded.
    EXPECT_TRUE(b->LoadBitmaps("IDB_ARR_CU_B", "", "", ""));
    EXPECT_FALSE(b->HasFace(1));
    // A named face that can't be made: false, the others are set.
    EXPECT_FALSE(b->LoadBitmaps("IDB_ARR_UU", "IDB_ARR_DD_B", "IDB_ARR_UF", ""));
    EXPECT_TRUE(b->HasFace(0));
    EXPECT_FALSE(b->HasFace(1));
    EXPECT_TRUE(b->HasFace(2));
    // Without the normal face nothing is set.
    EXPECT_FALSE(b->LoadBitmaps("IDB_ARR_XU", "IDB_ARR_RD", "", ""));
    EXPECT_FALSE(b->LoadBitmaps("", "IDB_ARR_RD", "", ""));
    b->SizeToBitmap();
    EXPECT_EQ(b->GetSize(), wxSize(42, 19));
    frame->Destroy();

    // Each face: the key colour in the corners, the button's colours inside,
    // and the four states drawn apart.
    const wxColour key = ArrowFaceKey();
    for (const char* stem : {"IDB_ARR_R", "IDB_ARR_L", "IDB_ARR_U", "IDB_ARR_C", "IDB_ARR_D"}) {
        std::vector<wxImage> states;
        for (const char* state : {"U", "D", "F", "X"}) {
            const wxImage img = ArrowFace(std::string(stem) + state).ConvertToImage();
            ASSERT_TRUE(img.IsOk()) << stem << state;
            const int w = img.GetWidth(), h = img.GetHeight();
            for (const wxPoint& p : {wxPoint(0, 0), wxPoint(w - 1, 0), wxPoint(0, h - 1), wxPoint(w - 1, h - 1)})
                EXPECT_EQ(wxColour(img.GetRed(p.x, p.y), img.GetGreen(p.x, p.y), img.GetBlue(p.x, p.y)), key)
                    << stem << state;
            EXPECT_NE(wxColour(img.GetRed(w / 2, h / 2), img.GetGreen(w / 2, h / 2), img.GetBlue(w / 2, h / 2)), key)
                << stem << state;
            states.push_back(img);
        }
        for (size_t i = 0; i < states.size(); ++i)
            for (size_t j = i + 1; j < states.size(); ++j)
                EXPECT_NE(0, memcmp(states[i].GetData(), states[j].GetData(),
                                    size_t(states[i].GetWidth() * states[i].GetHeight() * 3)))
                    << stem << " states " << i << " and " << j;
    }
    for (int icon : {143, 144, 171}) EXPECT_TRUE(TrainingWindowIcons(icon).GetIcon(16).IsOk()) << icon;
    EXPECT_TRUE(TrainingWindowIcons(1).IsEmpty());
    EXPECT_EQ(OptionsPageIcon().GetSize(), wxSize(32, 32));
}

TEST(TrainingArrowKeys, TheKeysKeepWorkingWhenMoreIsDisabled) {
    Cross cross(false);
    cross.frame->Show();
    cross.pane->FocusMore();
    ASSERT_TRUE(WaitFor([&] { return cross.Button(B::More)->HasFocus(); }, 2000));
    // The last step revealed: "more" goes off, the focus to another button
    // of the cross, whose keys act the same.
    cross.enabled[B::More] = false;
    cross.pane->UpdateButtons(true, false);
    ASSERT_TRUE(WaitFor([&] { return cross.Button(B::PutBack)->HasFocus(); }, 2000));
    cross.Key(B::PutBack, wxEVT_KEY_DOWN, WXK_RIGHT);
    cross.Key(B::PutBack, wxEVT_KEY_UP, WXK_RIGHT);
    EXPECT_EQ(cross.runs[B::PutRight], 1);
    // The action runs, then the focus goes to "more" again when it can.
    cross.enabled[B::More] = true;
    cross.pane->UpdateButtons(true, false);
    cross.pane->OnArrowButton(B::PutLeft, false);
    EXPECT_TRUE(WaitFor([&] { return cross.Button(B::More)->HasFocus(); }, 2000));
}

}  // namespace
