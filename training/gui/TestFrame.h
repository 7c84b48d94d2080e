/*
 * Declares the Test window, which holds its CTestSession by value. The attribute and button panes
 * are exposed to the CTrainingFrame base through EditedPanes() and ButtonsPane(), which the base
 * uses for edit mode, key handling and focus.
 */
#pragma once
#include "training/TestSession.h"
#include "training/gui/TrainingFrame.h"

class CAttributesPane;
class CButtonsPane;

// The Test window: the attribute texts of the current card over the arrow
// buttons. All rules live in CTestSession.
class CTestFrame : public CTrainingFrame {
public:
    static constexpr const char* kQuickInfoCaption = "Test Dialog quick info";
    static const char* const kQuickInfoText;

    CTestFrame();
    ~CTestFrame() override;

    CTestSession& Session() override { return session_; }
    const CTestSession& Session() const override { return session_; }
    CTestSession& Test() { return session_; }
    void Sync() override;
    CButtonsPane* ButtonsPane() const override { return buttons_; }
    CAttributesPane* EditedPanes() const override { return attributes_; }

    CButtonsPane* Buttons() const { return buttons_; }
    CAttributesPane* Attributes() const { return attributes_; }

    void ShowInstructions();
    void ShowOptions();

private:
    void Act(void (CTestSession::*action)());
    void OnActivate(wxActivateEvent& event);

    CTestSession session_;
    // This is created by the constructor, which also wires its text-change callback to the session
    // while in edit mode.
    CAttributesPane* attributes_ = nullptr;
    CButtonsPane* buttons_ = nullptr;
};
