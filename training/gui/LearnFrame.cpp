/*
 * Builds the Learn window around a CLearnSession: a splitter with the local stack list on the left
 * and, on the right, the attribute panes above the buttons, plus toolbar commands and update
 * handlers. Every user action goes to the session, and Sync then copies the session's state back
 * into the controls. Act also hides the list while an action rebuilds it. syncing_ stops list and
 * radio events raised during Sync from reaching the session.
 */
#include "training/gui/LearnFrame.h"

#include <optional>

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include "widgets/Ids.h"
#include "commands/CommandTable.h"
#include "lang/AttributeText.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/PopupMenuBuilder.h"
#include "platform/Services.h"
#include "platform/WindowHider.h"
#include "platform/gui/WxHideable.h"
#include "platform/gui/WxPlatform.h"
#include "input/gui/StrategyEdit.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/TrainingArt.h"

const char* const CLearnFrame::kQuickInfoText =
    "Use the learn dialog to learn new words.\n\n"
    "Instructions:\n"
    "1) Try to keep in memory all words of the local stack!\n"
    "2) The round green button randomly picks a word of the local stack for review.\n"
    "3) The three upper arrow-buttons replace the word with a new one, arrow-down adds a new one.\n"
    "4) You can only declare a word as known if it is presented for the first time.\n"
    "\nSome Hints:\n"
    "-> DICTIONARY - Use the context-menu on selected text to start a dictionary query.\n"
    "-> SKILLS - Use the skill menu to change the order of appearance of the attributes.\n"
    "-> OPTIONS - Use the direct access to the options page offered by the toolbar icon.\n"
    "-> PRACTICE WRITING - Use the arrow keys of the keyboard with your left hand to\n"
    "     control the arrow buttons. This keeps your right hand free for practicing\n"
    "     writing the characters with pen and paper.\n";

// Wires each button, list event and toolbar command to a session call followed by Sync. Most
// update handlers enable tools only outside edit mode and with a source; the edit, undo and
// detailed tools have their own rules.
CLearnFrame::CLearnFrame() : CTrainingFrame("sometitle", wxSize(500, 350)) {
    SetIcons(TrainingWindowIcons(144));
    using namespace trainingcmd;
    CreateTrainingToolBar({kLearnQuickInfo, kLearnOptions, 0, kStartDirectly, kStartGradually, 0, kDetailed, 0,
                           kSkills, 0, kLearnEdit, kUndo},
                          {kStartDirectly, kStartGradually, kDetailed, kLearnEdit});

    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_LIVE_UPDATE | wxSP_3DSASH | wxSP_NO_XP_THEME);
    list_ = new CLocalStackPane(splitter_);
    auto* right = new wxPanel(splitter_);
    attributes_ = new CAttributesPane(right);
    buttons_ = new CButtonsPane(right);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(attributes_, 1, wxEXPAND);
    sizer->Add(buttons_, 0, wxEXPAND);
    buttons_->SetMinSize(wxSize(-1, 100));
    right->SetSizer(sizer);
    splitter_->SetMinimumPaneSize(20);
    // The list starts narrow; ApplyListLayout widens it in detailed mode.
    splitter_->SplitVertically(list_, right, NarrowListWidth());
    list_->ShowRadioButtons(false);
    splitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &CLearnFrame::OnSashChanging, this);

    using B = CButtonsPane;
    auto always = [] { return true; };
    // Every verdict goes through Act, which decides from the action whether the list is hidden.
    // The third argument says when a button is enabled, and More passes none.
    buttons_->SetButtonAction(B::PutBack, [this] { Act(&CLearnSession::OnPutBack); }, always,
                              "Put back on same stack");
    buttons_->SetButtonAction(B::More, [this] { Act(&CLearnSession::OnMore); }, nullptr, "Present next item");
    buttons_->SetButtonAction(B::Down, [this] { Act(&CLearnSession::OnDown); },
                              [this] { return session_.CanAddSlot(); }, "Add entry to local stack");
    buttons_->SetButtonAction(B::PutLeft, [this] { Act(&CLearnSession::OnUnknown); }, always, "Declare as unknown");
    buttons_->SetButtonAction(B::PutRight, [this] { Act(&CLearnSession::OnKnown); },
                              [this] { return session_.IsKnownAllowed(); }, "Declare as known");
    buttons_->SetArrowLayout(true);

    list_->List()->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
        // Skipped while Sync fills the list, so setting the selection does not feed back into the
        // session.
        if (syncing_) return;
        session_.SelectSlot(e.GetSelection());
        Sync();
    });
    list_->List()->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        // A menu asked for from the keyboard comes without a point in the list.
        const wxPoint at = e.GetPosition();
        if (at == wxDefaultPosition) return;
        // A point outside the list itself shows no menu.
        if (!list_->List()->GetScreenRect().Contains(at)) return;
        ShowSlotMenu(at);
    });
    for (int i = 0; i < 3; ++i)
        list_->Radio(i)->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            if (syncing_) return;
            session_.SetListAttribute(i);
            Sync();
        });
    attributes_->onTextChanged = [this](int pane, const std::string& text) {
        // Text typed outside edit mode is not passed on.
        if (session_.IsEditMode()) session_.Panes().SetText(pane, text);
    };
    session_.onCloseRequest = [this] { HideToolWindow(); };
    // On closing in edit mode, edits are kept only if the typed texts pass CheckEditedTexts.
    session_.canKeepEdits = [this] { return CheckEditedTexts(*attributes_); };

    OnCommand(kLearnQuickInfo, [this] { ShowInstructions(); });
    OnCommand(kLearnOptions, [this] { ShowOptions(); });
    OnCommand(kStartDirectly, [this] {
        // The list stays hidden during the restart and the Sync that follows, until the hider
        // leaves scope.
        CWindowHider hide(HideableOf(list_));
        session_.SetGradualStart(false);
        Sync();
        // The new round is played from the buttons, whatever had the keys.
        buttons_->FocusMore();
    });
    OnCommand(kStartGradually, [this] {
        CWindowHider hide(HideableOf(list_));
        session_.SetGradualStart(true);
        Sync();
        // The new round is played from the buttons, whatever had the keys.
        buttons_->FocusMore();
    });
    OnCommand(kDetailed, [this] {
        // Leaving detailed mode saves the dragged width for next time, unless it equals the narrow
        // width.
        if (session_.IsDetailed() && splitter_->GetSashPosition() != NarrowListWidth())
            savedListWidth_ = splitter_->GetSashPosition();
        session_.ToggleDetailed();
        Sync();
    });
    OnCommand(kSkills, [this] {
        if (CDocumentData* doc = session_.GetDocData()) {
            const int order[4] = {doc->GetLearnOrder(0), doc->GetLearnOrder(1), doc->GetLearnOrder(2),
                                  doc->GetLearnOrder(3)};
            ShowSkillMenu(order);
        }
    });
    OnCommand(kLearnEdit, [this] { ToggleEditMode(); });
    OnCommand(kUndo, [this] { Act(&CLearnSession::OnUndo); });
    // The learn key moves the focus to the More button.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { buttons_->FocusMore(); },
         kLearnKey);

    auto notEditing = [this](wxUpdateUIEvent& e) { e.Enable(!session_.IsEditMode() && session_.HasSource()); };
    for (int c : {kLearnQuickInfo, kLearnOptions, kSkills}) Bind(wxEVT_UPDATE_UI, notEditing, ids::WxId(c));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(!session_.IsEditMode() && session_.HasSource());
        e.Check(!session_.IsGradualStart());
    }, ids::WxId(kStartDirectly));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(!session_.IsEditMode() && session_.HasSource());
        e.Check(session_.IsGradualStart());
    }, ids::WxId(kStartGradually));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(session_.IsDetailed()); }, ids::WxId(kDetailed));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        // Edit can be switched off while in edit mode, and switched on only while an entry is
        // shown.
        e.Enable(session_.IsEditMode() || session_.GetCurrentEntry() != nullptr);
        e.Check(session_.IsEditMode());
    }, ids::WxId(kLearnEdit));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!session_.IsEditMode() && session_.CanUndo()); },
         ids::WxId(kUndo));
    Bind(wxEVT_ACTIVATE, &CLearnFrame::OnActivate, this);
}

// The callbacks capture this. They are cleared so that the session, a member destroyed after this
// body, cannot reach the frame through them.
CLearnFrame::~CLearnFrame() {
    session_.onCloseRequest = nullptr;
    session_.canKeepEdits = nullptr;
}

void CLearnFrame::Act(void (CLearnSession::*action)()) {
    // The verdicts, undo and the restarts rebuild the local stack: its pane
    // stays hidden meanwhile. "more" and "down" only add to it.
    const bool rebuilds = action != &CLearnSession::OnMore && action != &CLearnSession::OnDown;
    const bool listFocused = list_->List()->HasFocus();
    {
        // The optional holds a hider only for rebuilding actions. Closing the block shows the list
        // again after Sync has filled it.
        std::optional<CWindowHider> hide;
        if (rebuilds) hide.emplace(HideableOf(list_));
        (session_.*action)();
        Sync();
    }
    // The focus returns to the list only when the list had it and can take it again, since hiding
    // the pane can take the focus away.
    if (rebuilds && listFocused && list_->IsShown() && list_->List()->IsEnabled()) list_->List()->SetFocus();
}

void CLearnFrame::Sync() {
    // Stays set for the whole update; meanwhile the list and radio handlers return at once.
    syncing_ = true;
    SetTitle(session_.HasSource() ? AttributeTextToWx(session_.GetTitle(), 0) : wxString("sometitle"));
    CDocumentData* doc = session_.GetDocData();
    FontSpec fonts[4];
    if (doc) doc->GetAttributeFonts(fonts);
    const int listAttr = session_.GetListAttribute();

    // The local stack list.
    std::vector<CLocalStackPane::Item> items;
    for (const auto& it : session_.GetItems()) items.push_back({it.text, it.presented});
    // Item height fits the font only when the document's local stack auto size is 1, or when there
    // is no document.
    list_->SetFitItemHeight(!doc || doc->GetLocalStackAutoSize() == 1);
    // The list uses the font of the attribute it shows.
    list_->SetListFont(MakeFont(fonts[listAttr]), fonts[listAttr]);
    list_->SetItems(items, session_.GetSelection());
    list_->List()->SetSelectionColor(session_.GetSelectionColor());
    for (int i = 0; i < 3; ++i) {
        list_->Radio(i)->SetLabelText(doc ? AttributeTextToWx(doc->GetAttributeName(i), 0) : wxString("Radio1"));
        list_->Radio(i)->SetValue(i == listAttr);
    }
    ApplyListLayout();

    // The attribute texts and the buttons.
    attributes_->SetFonts(fonts);
    attributes_->ShowPanes(session_.Panes());
    attributes_->SetReadOnly(!session_.IsEditMode());
    // Edit mode disables the whole local stack pane, its radio buttons too.
    list_->Enable(!session_.IsEditMode());
    buttons_->UpdateButtons(!session_.IsEditMode() && session_.HasSource());
    // Runs the update handlers at once, so the toolbar matches the new state.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    syncing_ = false;
}

void CLearnFrame::ApplyListLayout() {
    const bool detailed = session_.IsDetailed();
    // Does nothing unless detailed mode changed or the splitter is not yet split, so a dragged
    // width survives every Sync.
    if (detailed == listDetailed_ && splitter_->IsSplit()) return;
    listDetailed_ = detailed;
    list_->ShowRadioButtons(detailed);
    // Detailed mode restores the saved width and shows the attribute radio buttons.
    splitter_->SetSashPosition(detailed ? savedListWidth_ : NarrowListWidth());
}

int CLearnFrame::NarrowListWidth() const {
    // A long list scrolls: the bar must not take the room of the numbers.
    return kNarrowListWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

void CLearnFrame::OnSashChanging(wxSplitterEvent& event) {
    // The narrow list keeps its width; the detailed one can be dragged.
    if (!session_.IsDetailed()) event.Veto();
}

void CLearnFrame::OnActivate(wxActivateEvent& event) {
    // Skip lets the activation go on to default handling.
    event.Skip();
    // Losing the activation, or an empty session, does nothing.
    if (!event.GetActive() || session_.IsEmpty()) return;
    session_.DropDeadEntries();
    Sync();
    // The focus goes to More only when something is still left after dead entries were dropped.
    if (!session_.IsEditMode() && !session_.IsEmpty()) buttons_->FocusMore();
}

void CLearnFrame::ShowInstructions() {
    GetUi().MessageBox(kQuickInfoText, kQuickInfoCaption, ui::OK, ui::Information);
}

void CLearnFrame::ShowOptions() {
    // The session and controls change only when the options page applied its changes.
    if (!ApplyFileOptions(optionspage::kLearn)) return;
    session_.ApplyOptions();
    Sync();
}

void CLearnFrame::ShowSlotMenu(const wxPoint& screen) {
    // No menu appears in edit mode or with nothing on the board. Known is listed but disabled when
    // the session does not allow it.
    if (session_.IsEditMode() || session_.IsEmpty()) return;
    CPopupMenuBuilder<CLearnFrame> builder(this);
    builder.SetImageToolbar(199);
    using namespace trainingcmd;
    auto text = [](int command) { return cmd::MenuText(cmd::Scope::TrainingMenu, command); };
    builder.AddItem(text(kDeclareKnown), [](CLearnFrame& f) { f.Act(&CLearnSession::OnKnown); },
                    session_.IsKnownAllowed(), kDeclareKnown);
    builder.AddItem(text(kDeclareUnknown), [](CLearnFrame& f) { f.Act(&CLearnSession::OnUnknown); }, true,
                    kDeclareUnknown);
    builder.AddItem(text(kPutBack), [](CLearnFrame& f) { f.Act(&CLearnSession::OnPutBack); }, true, kPutBack);
    builder.Track(screen.x, screen.y);
}
