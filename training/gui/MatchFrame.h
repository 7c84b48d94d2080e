/*
 * Declares the Match window, which holds its CMatchSession by value along with the column and
 * button panes that its constructor creates. The Session() overrides give the CTrainingFrame base
 * access to the session for closing and document handling.
 */
#pragma once
#include "training/MatchSession.h"
#include "training/gui/TrainingFrame.h"

class CButtonsPane;
class CLocalStackPane;

// The Match window: three columns of shuffled attribute texts over the arrow
// buttons. All rules live in CMatchSession.
class CMatchFrame : public CTrainingFrame {
public:
    static constexpr const char* kQuickInfoCaption = "Match Dialog quick info";
    static const char* const kQuickInfoText;

    CMatchFrame();
    ~CMatchFrame() override;

    CMatchSession& Session() override { return session_; }
    const CMatchSession& Session() const override { return session_; }
    CMatchSession& Match() { return session_; }
    void Sync() override;
    CButtonsPane* ButtonsPane() const override { return buttons_; }

    // There is no bounds check: c must lie in 0 to kColumns - 1.
    CLocalStackPane* Column(int c) const { return columns_[c]; }
    CButtonsPane* Buttons() const { return buttons_; }

    void ShowInstructions();
    void ShowOptions();
    void ShowColumnMenu(int column, const wxPoint& screen);

private:
    void Act(void (CMatchSession::*action)());
    void OnActivate(wxActivateEvent& event);

    CMatchSession session_;
    // Each element is filled by the constructor, one pane per session column.
    CLocalStackPane* columns_[CMatchSession::kColumns] = {};
    CButtonsPane* buttons_ = nullptr;
    // This is set only while Sync() runs, so list events fired during a redraw are ignored.
    bool syncing_ = false;
};
