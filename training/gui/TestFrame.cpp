/*
 * Builds the Test window: the current card's attribute panes above four arrow buttons, with a
 * toolbar for instructions, options, skills, the edit toggle and undo. Buttons and commands go
 * through Act(), which calls the session and then Sync(). Sync() reapplies the fonts, pane texts,
 * read-only state and button enabling from the session, and then runs the update-UI handlers that
 * enable the tools. In edit mode, typed text flows into the session's panes. Leaving edit mode is
 * guarded by canKeepEdits, which checks that the edited texts can be stored.
 */
#include "training/gui/TestFrame.h"

#include "input/gui/StrategyEdit.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "widgets/Ids.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "platform/Services.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/TrainingArt.h"

const char* const CTestFrame::kQuickInfoText =
    "Use the test dialog to control if you know the words.\n\n"
    "Instructions:\n"
    "1) Display attribute after attribute and decide if you know that word.\n"
    "2) Move unknown words to the left, known ones to the right.\n"
    "\nSome Hints:\n"
    "-> DICTIONARY - Use the context-menu on any selected text to start a dictionary query.\n"
    "-> SKILLS - Use the skill menu to change the order of appearance of the attributes.\n"
    "-> OPTIONS - Use the direct access to the options page offered by the toolbar icon.\n"
    "-> PRACTICE WRITING - Use the arrow keys of the keyboard with your left hand to\n"
    "     control the arrow buttons. This keeps your right hand free for practicing\n"
    "     writing the characters with pen and paper.\n";

CTestFrame::CTestFrame() : CTrainingFrame("sometitle", wxSize(340, 360)) {
    SetIcons(TrainingWindowIcons(143));
    using namespace trainingcmd;
    CreateTrainingToolBar({kTestQuickInfo, kTestOptions, 0, kSkills, 0, kTestEdit, kUndo}, {kTestEdit});
    auto* panel = new wxPanel(this);
    attributes_ = new CAttributesPane(panel);
    buttons_ = new CButtonsPane(panel);
    buttons_->SetMinSize(wxSize(-1, 100));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(attributes_, 1, wxEXPAND);
    sizer->Add(buttons_, 0, wxEXPAND);
    panel->SetSizer(sizer);

    using B = CButtonsPane;
    // "Put back", "unknown" and "known" need a card. "More" needs CanRevealMore.
    auto cards = [this] { return session_.HasCards(); };
    buttons_->SetButtonAction(B::PutBack, [this] { Act(&CTestSession::OnPutBack); }, cards, "Put back on same stack");
    buttons_->SetButtonAction(B::More, [this] { Act(&CTestSession::OnMore); },
                              [this] { return session_.CanRevealMore(); }, "Show next attribute");
    buttons_->SetButtonAction(B::PutLeft, [this] { Act(&CTestSession::OnUnknown); }, cards, "Declare as unknown");
    buttons_->SetButtonAction(B::PutRight, [this] { Act(&CTestSession::OnKnown); }, cards, "Declare as known");
    buttons_->SetArrowLayout(false);

    // Typing outside edit mode is not stored in the session.
    attributes_->onTextChanged = [this](int pane, const std::string& text) {
        if (session_.IsEditMode()) session_.Panes().SetText(pane, text);
    };
    session_.onCloseRequest = [this] { HideToolWindow(); };
    // CheckEditedTexts warns about the first text it cannot store, focuses that pane and returns
    // false.
    session_.canKeepEdits = [this] { return CheckEditedTexts(*attributes_); };

    OnCommand(kTestQuickInfo, [this] { ShowInstructions(); });
    OnCommand(kTestOptions, [this] { ShowOptions(); });
    // The skill menu is built from the document's four test orders. Without a document, nothing
    // opens.
    OnCommand(kSkills, [this] {
        if (CDocumentData* doc = session_.GetDocData()) {
            const int order[4] = {doc->GetTestOrder(0), doc->GetTestOrder(1), doc->GetTestOrder(2),
                                  doc->GetTestOrder(3)};
            ShowSkillMenu(order);
        }
    });
    OnCommand(kTestEdit, [this] { ToggleEditMode(); });
    OnCommand(kUndo, [this] { Act(&CTestSession::OnUndo); });
    // kTestKey moves the focus back to "more".
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { buttons_->FocusMore(); }, kTestKey);

    // Instructions, options and skills are disabled while editing and when there is no source.
    auto notEditing = [this](wxUpdateUIEvent& e) { e.Enable(!session_.IsEditMode() && session_.HasSource()); };
    for (int c : {kTestQuickInfo, kTestOptions, kSkills}) Bind(wxEVT_UPDATE_UI, notEditing, ids::WxId(c));
    // The toggle stays enabled in edit mode so that the mode can be left. Otherwise it needs a
    // current card.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(session_.IsEditMode() || session_.GetCurrentCard() != nullptr);
        e.Check(session_.IsEditMode());
    }, ids::WxId(kTestEdit));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!session_.IsEditMode() && session_.CanUndo()); },
         ids::WxId(kUndo));
    Bind(wxEVT_ACTIVATE, &CTestFrame::OnActivate, this);
}

// Both callbacks capture this and are cleared before the members are destroyed.
CTestFrame::~CTestFrame() {
    session_.onCloseRequest = nullptr;
    session_.canKeepEdits = nullptr;
}

void CTestFrame::Act(void (CTestSession::*action)()) {
    (session_.*action)();
    Sync();
}

void CTestFrame::Sync() {
    SetTitle(session_.HasSource() ? AttributeTextToWx(session_.GetTitle(), 0) : wxString("sometitle"));
    FontSpec fonts[4];
    if (CDocumentData* doc = session_.GetDocData()) doc->GetAttributeFonts(fonts);
    attributes_->SetFonts(fonts);
    attributes_->ShowPanes(session_.Panes());
    attributes_->SetReadOnly(!session_.IsEditMode());
    // The arrow buttons are disabled throughout edit mode.
    buttons_->UpdateButtons(!session_.IsEditMode() && session_.HasSource());
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void CTestFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    // Each activation lets the session react and redraws. The focus goes to "more" only outside
    // edit mode, so a pane being edited keeps its focus.
    if (!event.GetActive() || !session_.HasSource()) return;
    session_.OnActivate();
    Sync();
    if (!session_.IsEditMode()) buttons_->FocusMore();
}

void CTestFrame::ShowInstructions() {
    GetUi().MessageBox(kQuickInfoText, kQuickInfoCaption, ui::OK, ui::Information);
}

void CTestFrame::ShowOptions() {
    if (!ApplyFileOptions(optionspage::kTest)) return;
    // Stored options reinitialize the session before the redraw.
    session_.Reinitialize();
    Sync();
}

