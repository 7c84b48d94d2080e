#include "training/gui/TrainingFrame.h"

#include <map>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "widgets/Ids.h"
#include "commands/gui/CommandUi.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/PopupMenuBuilder.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"
#include "input/gui/StrategyEdit.h"
#include "platform/gui/WxFocus.h"
#include "training/gui/TrainingPanes.h"
#include "widgets/Pictures.h"
#include "widgets/ToolbarDialog.h"

namespace {
}  // namespace

wxWindow* GetTrainingMainWindow() {
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Without a main window wx names any top-level window, a training one too.
    return dynamic_cast<CTrainingFrame*>(top) ? nullptr : top;
}

wxString CTrainingFrame::ToolTipText(int command) { return CommandStatusWx(command); }

CTrainingFrame::CTrainingFrame(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size) {
    Bind(wxEVT_CLOSE_WINDOW, &CTrainingFrame::OnCloseWindow, this);
    // F6 to F9 pass the shown text to the language tools.
    SetAcceleratorTable(MakeAcceleratorTable(cmd::kTrainingKeys, false));
    for (int id : {trainingcmd::kDictionary, trainingcmd::kSelectKanji, trainingcmd::kKanjiInfo,
                   trainingcmd::kAddToTextpad})
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { PassToLanguageTools(id); }, id);
    // In edit mode a field's own keys come first: F6 to F9 act on its
    // selection (F9 puts it over the Textpad's selection), not on the
    // window's joined texts.
    Bind(wxEVT_CHAR_HOOK, &CTrainingFrame::OnCharHook, this);
    // With nothing better known the buttons have the keys.
    focus::SetDefaultControl(this, [this]() -> wxWindow* { return ButtonsPane() ? ButtonsPane()->MoreTarget() : nullptr; });
}

CTrainingFrame::~CTrainingFrame() = default;

void CTrainingFrame::OnCharHook(wxKeyEvent& event) {
    CAttributesPane* panes = Session().IsEditMode() ? EditedPanes() : nullptr;
    wxWindow* focus = panes ? FindFocus() : nullptr;
    if (focus && CommandOfKeyEvent(cmd::Scope::TextEdit, event) != 0)
        for (int i = 0; i < 4; ++i) {
            CStrategyEdit* edit = panes->Edit(i);
            if (!edit || (focus != edit && !edit->IsDescendant(focus))) continue;
            wxKeyEvent down(event);
            down.SetEventType(wxEVT_KEY_DOWN);
            down.SetEventObject(focus);
            if (focus->GetEventHandler()->ProcessEvent(down)) return;
            break;
        }
    event.Skip();
}

void CTrainingFrame::OnCommand(int command, std::function<void()> handler) {
    Bind(wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, ids::WxId(command));
}

void CTrainingFrame::CreateTrainingToolBar(const std::vector<int>& commands, const std::vector<int>& checkCommands) {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, "TheToolbar");
    bar->SetToolBitmapSize(wxSize(16, 16));
    for (int c : commands) {
        if (c == 0) {
            bar->AddSeparator();
            continue;
        }
        const bool check = std::find(checkCommands.begin(), checkCommands.end(), c) != checkCommands.end();
        bar->AddTool(ids::WxId(c), ToolTipText(c), ToolbarPicture(toolbar::kLearn, c), ToolTipText(c),
                     check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    bar->Realize();
}

void CTrainingFrame::SetDocument(CDocumentData& doc) {
    Session().SetDocument(doc);
    Sync();
}

int CTrainingFrame::ShowToolWindow() {
    wxWindow* main = GetTrainingMainWindow();
    // Disabling the main window takes the keyboard focus from its control
    // for good; closing this window gives it back (the focus record keeps
    // which control had it).
    // Prepared while the user went to another program, it stays behind
    // that program's window.
    if (focus::Show(this)) focus::Raise(this);
    if (main && main != this) {
        if (GetUi().IsShiftDown() || GetUi().IsCtrlDown()) main->Hide();
        main->Disable();
        if (watchedMain_.get() != main) {
            if (watchedMain_) watchedMain_->Unbind(wxEVT_ACTIVATE, &CTrainingFrame::OnMainActivate, this);
            main->Bind(wxEVT_ACTIVATE, &CTrainingFrame::OnMainActivate, this);
            watchedMain_ = main;
        }
    }
    Sync();
    return 1;
}

void CTrainingFrame::OnMainActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() || !IsShown() || !watchedMain_ || watchedMain_->IsEnabled()) return;
    CallAfter([this] {
        if (!IsShown()) return;
        focus::GiveFocusBack(this);
    });
}

void CTrainingFrame::HideToolWindow() {
    wxWindow* main = GetTrainingMainWindow();
    if (watchedMain_) {
        watchedMain_->Unbind(wxEVT_ACTIVATE, &CTrainingFrame::OnMainActivate, this);
        watchedMain_ = nullptr;
    }
    if (main && main != this) {
        main->Enable();
        if (!main->IsShown()) main->Show();
    }
    Hide();
    if (main && main != this && main->IsShown()) {
        focus::GiveFocusBackTo(main);
    }
}

void CTrainingFrame::DocumentClosing(CDocumentData& doc) {
    if (Session().GetDocData() != &doc) return;
    Session().DetachDocument();
    if (IsShown()) HideToolWindow();
    Sync();
}

void CTrainingFrame::OnCloseWindow(wxCloseEvent& event) {
    if (event.CanVeto() && !QueryClose()) {
        event.Veto();
        return;
    }
    if (IsShown()) HideToolWindow();
}

bool CTrainingFrame::QueryClose() {
    // Closing ends the typing: letters still pending belong to the texts
    // the question offers to keep.
    if (Session().IsEditMode())
        if (CAttributesPane* panes = EditedPanes()) panes->CommitPendingTyping();
    const bool ok = Session().QueryClose();
    Sync();
    return ok;
}

bool CTrainingFrame::CheckEditedTexts(CAttributesPane& panes) {
    std::string languages[4];
    if (const CDocumentData* doc = Session().GetDocData())
        for (int i = 0; i < 4; ++i) languages[i] = doc->GetAttributeLanguage(i);
    std::string message;
    const int pane = panes.FindUnstorableText(languages, message);
    if (pane < 0) return true;
    {
        ScopedBoxOwner owner(this);
        GetUi().MessageBox(message, "Leaving Edit mode", ui::OK, ui::Warning);
    }
    panes.Edit(pane)->SetFocus();
    return false;
}

void CTrainingFrame::ToggleEditMode() {
    CTrainingSession& session = Session();
    CAttributesPane* panes = EditedPanes();
    if (!panes) return;
    if (session.IsEditMode()) {
        // Leaving edit mode ends the typing: letters still pending are part
        // of the texts kept.
        panes->CommitPendingTyping();
        if (!CheckEditedTexts(*panes)) return;
        session.LeaveEditMode(true);
    } else {
        session.EnterEditMode();
    }
    Sync();
    if (session.IsEditMode()) {
        for (int i = 0; i < 4; ++i)
            if (panes->Edit(i)->IsShown()) {
                panes->Edit(i)->SetFocus();
                break;
            }
    } else if (CButtonsPane* buttons = ButtonsPane()) {
        buttons->FocusMore();
    }
}

bool CTrainingFrame::ApplyFileOptions(int page) {
    CDocumentData* doc = Session().GetDocData();
    if (!doc || Session().IsEditMode()) return false;
    // The host stores the sheet, refreshes the document and marks it
    // modified, once. The sheet and its boxes belong to this window.
    ScopedBoxOwner owner(this);
    const bool stored = GetService<IFileOptionsHost>().OpenFileOptions(*doc, page);
    focus::GiveFocusBack(this);
    if (!stored) return false;
    // The sheet runs modally: the document may have closed meanwhile.
    return Session().GetDocData() == doc;
}

void CTrainingFrame::PassToLanguageTools(int command) {
    LanguageToolsRef tools = GetLanguageTools();
    if (!tools) return;
    const std::string text = Session().GetSelectedText();
    // The panes' texts come from attributes of several languages: they go
    // over in UTF-8, which each tool takes into its own code page.
    ScopedHandOverCodePage handOver(kJoinedTextCodePage);
    switch (command) {
    case trainingcmd::kDictionary: tools->ShowDictionary(text); break;
    case trainingcmd::kSelectKanji: tools->ShowKanjiSelection(text); break;
    case trainingcmd::kKanjiInfo: tools->ShowKanjiInfo(text, 0); break;
    case trainingcmd::kAddToTextpad: tools->AddToTextpad(text, true); break;
    default: break;
    }
}

void CTrainingFrame::ShowSkillMenu(const int order[4]) {
    CPopupMenuBuilder<CTrainingFrame> builder(this);
    for (const SkillMenuItem& item : Session().GetSkillMenu(order)) {
        const int index = item.skillIndex;
        builder.AddItem(
            item.text,
            [index](CTrainingFrame& frame) {
                frame.Session().ApplySkill(index);
                frame.Sync();
            },
            true, unsigned(item.commandId), item.checked);
    }
    // Below the skill button, at its left edge, however the button was
    // pressed (the pointer may be anywhere after a key).
    wxPoint at = wxGetMousePosition();
    const wxRect tool = ToolbarToolScreenRect(GetToolBar(), ids::WxId(trainingcmd::kSkills));
    if (!tool.IsEmpty()) at = tool.GetBottomLeft() + wxPoint(0, 1);
    builder.Track(at.x, at.y);
}
