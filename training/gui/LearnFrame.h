#pragma once
#include "training/LearnSession.h"
#include "training/gui/TrainingFrame.h"

class CAttributesPane;
class CButtonsPane;
class CLocalStackPane;
class wxSplitterWindow;
class wxSplitterEvent;

// The Learn window: the local stack list on the left, the attribute texts
// over the arrow buttons on the right. All rules live in CLearnSession.
class CLearnFrame : public CTrainingFrame {
public:
    static constexpr const char* kQuickInfoCaption = "Learn Dialog quick info";
    static const char* const kQuickInfoText;
    // The narrow list's room for its texts; its scroll bar comes beside it.
    static constexpr int kNarrowListWidth = 30;
    int NarrowListWidth() const;

    CLearnFrame();
    ~CLearnFrame() override;

    CLearnSession& Session() override { return session_; }
    const CLearnSession& Session() const override { return session_; }
    CLearnSession& Learn() { return session_; }
    void Sync() override;
    CButtonsPane* ButtonsPane() const override { return buttons_; }
    CAttributesPane* EditedPanes() const override { return attributes_; }

    CLocalStackPane* LocalStack() const { return list_; }
    CButtonsPane* Buttons() const { return buttons_; }
    CAttributesPane* Attributes() const { return attributes_; }
    wxSplitterWindow* Splitter() const { return splitter_; }

    // The commands of the toolbar (also reachable from tests).
    void ShowInstructions();
    void ShowOptions();
    void ShowSlotMenu(const wxPoint& screen);

private:
    void Act(void (CLearnSession::*action)());
    void ApplyListLayout();
    void OnActivate(wxActivateEvent& event);
    void OnSashChanging(wxSplitterEvent& event);

    CLearnSession session_;
    wxSplitterWindow* splitter_ = nullptr;
    CLocalStackPane* list_ = nullptr;
    CAttributesPane* attributes_ = nullptr;
    CButtonsPane* buttons_ = nullptr;
    int savedListWidth_ = 200;
    bool listDetailed_ = false;
    bool syncing_ = false;
};
