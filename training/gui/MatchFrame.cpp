/*
 * Builds the Match window, with one list column per CMatchSession column in a row above the arrow
 * buttons, and a toolbar that opens the instructions and options and switches columns on and off.
 * Every button, menu item, toolbar command and list click first changes session_ and then calls
 * Sync(). Sync() rebuilds the title, each column's items, font, selection and colour, and the
 * button states from the session alone. While Sync() runs, syncing_ is set, so selection events
 * raised while the lists are refilled are not sent back to the session.
 */
#include "training/gui/MatchFrame.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "widgets/Ids.h"
#include "commands/CommandTable.h"
#include "lang/AttributeText.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/PopupMenuBuilder.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/TrainingArt.h"

const char* const CMatchFrame::kQuickInfoText =
    "Use the match dialog to become familiar with new words.\n\n"
    "Instructions:\n"
    "1) Select the attributes that belong to the same word.\n"
    "2) Remove the found word from the list using the arrow buttons.\n"
    "3) Words can only be declared as known if all attributes are selected for the first time.\n"
    "\n"
    "Some Hints:\n"
    "-> DIFFICULTY - You can exclude a complete column with the correspondingly numbered toolbar button.\n"
    "-> SIZE - The number of words in the list can be set in the options dialog.\n"
    "-> OPTIONS - Use the direct access to the options page offered by the toolbar icon.\n";

CMatchFrame::CMatchFrame() : CTrainingFrame("sometitle", wxSize(500, 350)) {
    SetIcons(TrainingWindowIcons(171));
    using namespace trainingcmd;
    CreateTrainingToolBar({kMatchQuickInfo, kMatchOptions, 0, kConsider1, kConsider2, kConsider3},
                          {kConsider1, kConsider2, kConsider3});
    auto* panel = new wxPanel(this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int c = 0; c < CMatchSession::kColumns; ++c) {
        columns_[c] = new CLocalStackPane(panel);
        columns_[c]->ShowRadioButtons(false);
        row->Add(columns_[c], 1, wxEXPAND);
        CColorListBox* list = columns_[c]->List();
        // A click selects entry e.GetSelection() in column c of the session. After the redraw, the
        // session may ask for focus on "more", so the next key acts on the buttons.
        list->Bind(wxEVT_LISTBOX, [this, c](wxCommandEvent& e) {
            if (syncing_) return;
            session_.SelectInColumn(c, e.GetSelection());
            Sync();
            if (session_.WantsButtonFocus()) buttons_->FocusMore();
        });
        list->Bind(wxEVT_CONTEXT_MENU, [this, c](wxContextMenuEvent& e) {
            const wxPoint at = e.GetPosition();
            // A context menu opened from the keyboard carries wxDefaultPosition. That case, and
            // any point outside this list's screen rectangle, opens no menu.
            if (at == wxDefaultPosition || !columns_[c]->List()->GetScreenRect().Contains(at)) return;
            ShowColumnMenu(c, at);
        });
    }
    buttons_ = new CButtonsPane(panel);
    buttons_->SetMinSize(wxSize(-1, 100));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(buttons_, 0, wxEXPAND);
    panel->SetSizer(sizer);

    using B = CButtonsPane;
    // "Put back" and "unknown" share one enabling test, CanPutBack. "Known" needs CanDeclareKnown,
    // and "shuffle" is always enabled.
    auto agree = [this] { return session_.CanPutBack(); };
    buttons_->SetButtonAction(B::PutBack, [this] { Act(&CMatchSession::OnPutBack); }, agree, "Put back on same stack");
    buttons_->SetButtonAction(B::PutLeft, [this] { Act(&CMatchSession::OnUnknown); }, agree, "Declare as unknown");
    buttons_->SetButtonAction(B::PutRight, [this] { Act(&CMatchSession::OnKnown); },
                              [this] { return session_.CanDeclareKnown(); }, "Declare as known");
    buttons_->SetButtonAction(B::More, [this] { Act(&CMatchSession::OnMore); }, [] { return true; }, "Shuffle list");
    buttons_->SetArrowLayout(false);
    // A close request from the session hides the window rather than destroying it. The destructor
    // clears this callback.
    session_.onCloseRequest = [this] { HideToolWindow(); };

    OnCommand(kMatchQuickInfo, [this] { ShowInstructions(); });
    OnCommand(kMatchOptions, [this] { ShowOptions(); });
    for (int c = 0; c < CMatchSession::kColumns; ++c) {
        // The toolbar commands map onto columns by offset, so kConsider1 + 2 toggles column 2. The
        // update-UI handler keeps that tool's check mark equal to IsColumnOn(2).
        OnCommand(kConsider1 + c, [this, c] {
            session_.ToggleColumn(c);
            Sync();
        });
        Bind(wxEVT_UPDATE_UI, [this, c](wxUpdateUIEvent& e) { e.Check(session_.IsColumnOn(c)); },
             ids::WxId(kConsider1 + c));
    }
    Bind(wxEVT_ACTIVATE, &CMatchFrame::OnActivate, this);
}

// The callback captures this, so it is cleared before the frame's members are destroyed.
CMatchFrame::~CMatchFrame() { session_.onCloseRequest = nullptr; }

void CMatchFrame::Act(void (CMatchSession::*action)()) {
    (session_.*action)();
    Sync();
}

void CMatchFrame::Sync() {
    syncing_ = true;
    // Without a source, the title falls back to the fixed caption.
    SetTitle(session_.HasSource() ? AttributeTextToWx(session_.GetTitle(), 0) : wxString("sometitle"));
    // The fonts keep their defaults when there is no document. Column c uses fonts[c], so kColumns
    // must not exceed 4.
    FontSpec fonts[4];
    if (CDocumentData* doc = session_.GetDocData()) doc->GetAttributeFonts(fonts);
    for (int c = 0; c < CMatchSession::kColumns; ++c) {
        const CMatchSession::Column& column = session_.GetColumn(c);
        std::vector<CLocalStackPane::Item> items;
        for (const auto& it : column.items) items.push_back({it.text, it.tried});
        columns_[c]->SetListFont(MakeFont(fonts[c]), fonts[c]);
        // A column the session has dealt off shows no selection, passed as -1.
        columns_[c]->SetItems(items, session_.IsDealtOff(c) ? -1 : column.selection);
        columns_[c]->List()->SetSelectionColor(session_.GetSelectionColor(c));
        columns_[c]->Enable(column.on);
    }
    buttons_->UpdateButtons(session_.HasSource());
    // The update-UI handlers run here, so the toolbar check marks follow the session immediately.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    syncing_ = false;
}

void CMatchFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    // As in Learn and Test, the window is played from its buttons: the
    // first key after opening (or coming back) acts on "more".
    if (!event.GetActive() || session_.IsEmpty()) return;
    // The focus moves to "more" only on activation with a non-empty session.
    buttons_->FocusMore();
}

void CMatchFrame::ShowInstructions() {
    GetUi().MessageBox(kQuickInfoText, kQuickInfoCaption, ui::OK, ui::Information);
}

void CMatchFrame::ShowOptions() {
    // Nothing is reapplied when the options were not stored, when there is no document, in edit
    // mode, or when the document closed while the sheet was open.
    if (!ApplyFileOptions(optionspage::kMatch)) return;
    session_.ApplyOptions();
    Sync();
}

void CMatchFrame::ShowColumnMenu(int column, const wxPoint& screen) {
    // An empty session gets no menu.
    if (session_.IsEmpty()) return;
    CPopupMenuBuilder<CMatchFrame> builder(this);
    builder.SetImageToolbar(199);
    using namespace trainingcmd;
    auto text = [](int command) { return cmd::MenuText(cmd::Scope::TrainingMenu, command); };
    // The enabled states are read once, when the menu is built. Here "put back" depends on
    // ColumnsAgree, not on CanPutBack as the button does.
    builder.AddItem(text(kDeclareKnown), [](CMatchFrame& f) { f.Act(&CMatchSession::OnKnown); },
                    session_.CanDeclareKnown(), kDeclareKnown);
    builder.AddItem(text(kPutBack), [](CMatchFrame& f) { f.Act(&CMatchSession::OnPutBack); },
                    session_.ColumnsAgree(), kPutBack);
    builder.AddSeparator();
    // "Resolve" is always enabled and acts on the clicked column. If the columns then agree, the
    // focus moves to "more".
    builder.AddItem(text(kResolve),
                    [column](CMatchFrame& f) {
                        f.session_.Resolve(column);
                        f.Sync();
                        if (f.session_.ColumnsAgree()) f.buttons_->FocusMore();
                    },
                    true, kResolve);
    builder.Track(screen.x, screen.y);
}
