#include "dicttools/SelectCandidateDlg.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/sizer.h>

#include "dict/CandidateSearch.h"
#include "lang/LanguageTools.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/SmallControls.h"

namespace {
CSelectCandidateDialog*& Popup() {
    static CSelectCandidateDialog* popup = nullptr;
    return popup;
}
}  // namespace

CSelectCandidateDialog::CSelectCandidateDialog()
    : wxDialog(nullptr, wxID_ANY, "Select Candidate", wxDefaultPosition, wxSize(300, 130),
               wxCAPTION | wxRESIZE_BORDER | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxDIALOG_NO_PARENT) {
    // A tool window's small title: no minimise button.
    MarkAsToolWindow(*this);
    // The candidates are Shift-JIS lines, drawn in the general font by the
    // renderer the language tools give for Shift-JIS text.
    list_ = new CColorListBox(this, 1181);
    const FontSpec general = GetLanguageTools()->GetGeneralFont();
    list_->SetItemFont(MakeFont(general), general, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    edict_.SetShowProgress(0);
    kanjidic_.SetShowProgress(0);
    // Only the user's choice writes a candidate: the toolkit's list selects
    // its first row by itself when it takes the focus.
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (userChoosing_) AcceptSelection();
    });
    list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        userChoosing_ = true;
        // Page Down and Page Up move a page less one row from the current
        // row and stop at the last and the first row (the toolkit's list
        // goes to the top row it scrolled to, which can be above).
        const int key = e.GetKeyCode();
        if ((key == WXK_PAGEDOWN || key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEDOWN || key == WXK_NUMPAD_PAGEUP) &&
            !lines_.empty() && !e.HasAnyModifiers()) {
            const int count = int(lines_.size());
            const int shown = int(list_->GetVisibleRowsEnd()) - int(list_->GetVisibleRowsBegin());
            const int page = std::max(1, shown - 1);
            const int from = list_->GetSelection() == wxNOT_FOUND ? 0 : list_->GetSelection();
            const bool down = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
            const int to = std::clamp(down ? from + page : from - page, 0, count - 1);
            list_->SetSelection(to);
            list_->ScrollToRow(to);
            AcceptSelection();
            return;
        }
        // The popup opens with nothing chosen and the first row as the
        // current one: Down goes on to the second candidate and Up stays on
        // the first (the list alone would only choose the first row on Down).
        if (list_->GetSelection() == wxNOT_FOUND && !lines_.empty() && !e.HasAnyModifiers()) {
            int to = wxNOT_FOUND;
            if (key == WXK_DOWN || key == WXK_NUMPAD_DOWN)
                to = std::min(1, int(lines_.size()) - 1);
            else if (key == WXK_UP || key == WXK_NUMPAD_UP)
                to = 0;
            if (to != wxNOT_FOUND) {
                list_->SetSelection(to);
                AcceptSelection();
                return;
            }
        }
        e.Skip();
    });
    list_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        userChoosing_ = true;
        e.Skip();
    });
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Accept(); });
    list_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
            Accept();
        else if (e.GetKeyCode() == WXK_ESCAPE)
            Cancel();
        else
            e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
    Bind(wxEVT_ACTIVATE, &CSelectCandidateDialog::OnActivate, this);
    wxEvtHandler::AddFilter(this);
}

CSelectCandidateDialog::~CSelectCandidateDialog() {
    wxEvtHandler::RemoveFilter(this);
    if (Popup() == this) Popup() = nullptr;
}

void CSelectCandidateDialog::SetQuery(const std::string& text) {
    query_ = text;
    saved_ = text;  // the typed text, put back by Escape
    userChoosing_ = false;
    lines_.clear();
    list_->ResetContent();
}

// The list is kept in the byte order of the Shift-JIS lines.
void CSelectCandidateDialog::AddLine(const std::string& line) {
    auto at = std::upper_bound(lines_.begin(), lines_.end(), line);
    size_t pos = size_t(at - lines_.begin());
    lines_.insert(at, line);
    list_->InsertString(int(pos), line);
}

int CSelectCandidateDialog::FindCandidates() {
    // A field inside a modal dialog (the Edit dialog's cells): the dialog
    // keeps every other window from the keyboard and the mouse, so the popup
    // then runs modally itself until a candidate is kept or Escape.
    wxWindow* focus = FindFocus();
    auto* dialog = focus ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(focus)) : nullptr;
    const bool overModal = dialog && dialog != this && dialog->IsModal() && !IsModal();
    busy_ = true;
    frontTaken_ = false;
    openedFrom_ = focus ? wxGetTopLevelParent(focus) : nullptr;
    Show();
    focus::Raise(this);
    MoveToPlace();
    int count = 0;
    {
        // A box the search shows (a dictionary file that cannot be read)
        // belongs to the popup, which gets the front back after it.
        ScopedBoxOwner boxOwner(this);
        count = FindKanjiCandidates(query_, kanjidic_, edict_, [this](const std::string& l) { AddLine(l); },
                                    [this] { return IsShown(); });
    }
    busy_ = false;
    // Without candidates there is nothing to choose: the popup goes and the
    // edit keeps the focus.
    if (count > 0) {
        if (frontTaken_) focus::Raise(this);
        list_->SetFocus();
    } else {
        Hide();
    }
    if (count > 0 && overModal) {
        // It runs modally as it is shown: hidden and shown again, the
        // toolkit lays the popup out at its size before any layout and
        // squeezes the list's scroll bar below its least length.
        Enable();  // made before the dialog, it was disabled with the other windows
        CallAfter([this] { MoveToPlace(); });
        ShowModal();
    }
    return count;
}

// A window manager places a window that shows again where it was last,
// whatever it was moved to while hidden: the popup moves once it shows.
void CSelectCandidateDialog::MoveToPlace() {
    if (place_.IsEmpty() || !IsShown()) return;
    SetSize(place_);
    using MoveWindow = void (*)(void*, int, int);
    static auto move = FindToolkitFunction<MoveWindow>("gtk_window_move");
    // The toolkit's own call: wx skips a move to the place it believes the
    // window already has.
    if (move && GetHandle()) move(GetHandle(), place_.x, place_.y);
}

void CSelectCandidateDialog::AcceptSelection() {
    if (!owner_) return;
    int sel = list_->GetSelection();
    if (sel == wxNOT_FOUND || sel >= int(lines_.size()))
        owner_->ReplaceSel(saved_, true);
    else
        owner_->ReplaceSel(CandidateText(lines_[size_t(sel)]), true);
    if (owner_->GetWindow()) owner_->GetWindow()->NotifyTextChanged();
}

void CSelectCandidateDialog::Accept() {
    AcceptSelection();
    Hide();
    if (owner_ && owner_->GetWindow()) owner_->GetWindow()->TakeFocus();
}

void CSelectCandidateDialog::Cancel() {
    if (owner_) {
        owner_->ReplaceSel(saved_, true);
        if (owner_->GetWindow()) owner_->GetWindow()->NotifyTextChanged();
    }
    Hide();
    if (owner_ && owner_->GetWindow()) owner_->GetWindow()->TakeFocus();
}

// The text put back by Escape stays the one the popup was opened on: taking
// the owner's selection at activation took a candidate written meanwhile.
// Another window coming to the front hides the popup. While it runs
// modally a window of this program coming to the front leaves it up, and
// after a box took the front during its search the window it was opened
// from does: the window manager may give the front back to that window only
// after the popup came up, which must not end the conversion (the moving
// keys, Enter and Escape typed there stay the popup's). Any other window
// coming to the front (the user went elsewhere) hides it all the same: it
// is not left over that window, taking the keys typed there.
void CSelectCandidateDialog::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive()) return;
    if (busy_) {
        frontTaken_ = true;
        return;
    }
    if (!IsModal() && !frontTaken_) {
        Hide();
        return;
    }
    // The window coming to the front is known once its activation is handled.
    CallAfter([this] {
        if (!IsShown() || (!IsModal() && !frontTaken_) || IsActive()) return;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* window = dynamic_cast<wxTopLevelWindow*>(top); window && window->IsActive() &&
                                                                     (IsModal() || window == openedFrom_))
                return;
        Hide();
    });
}

int CSelectCandidateDialog::FilterEvent(wxEvent& event) {
    // Another window (a box) showing or coming to the front during the
    // search, also before the popup itself had the front.
    if (busy_ && (event.GetEventType() == wxEVT_SHOW || event.GetEventType() == wxEVT_ACTIVATE)) {
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        const bool coming = event.GetEventType() == wxEVT_SHOW ? static_cast<wxShowEvent&>(event).IsShown()
                                                               : static_cast<wxActivateEvent&>(event).GetActive();
        if (coming && window && window != this && window->IsTopLevel()) frontTaken_ = true;
        return Event_Skip;
    }
    // Shown over the window it was opened from after a box, the popup is not
    // the active window and hears nothing of the user going to another one.
    if (event.GetEventType() == wxEVT_ACTIVATE && frontTaken_ && IsShown() && !IsModal() &&
        static_cast<wxActivateEvent&>(event).GetActive()) {
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window && window != this && window != openedFrom_ && window->IsTopLevel()) Hide();
        return Event_Skip;
    }
    if (event.GetEventType() != wxEVT_CHAR_HOOK || busy_ || lines_.empty() || !IsShown()) return Event_Skip;
    auto* target = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!target || wxGetTopLevelParent(target) == this) return Event_Skip;
    auto& key = static_cast<wxKeyEvent&>(event);
    if (key.HasAnyModifiers()) return Event_Skip;
    switch (key.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Accept();
        return Event_Processed;
    case WXK_ESCAPE:
        Cancel();
        return Event_Processed;
    case WXK_DOWN: case WXK_UP: case WXK_PAGEDOWN: case WXK_PAGEUP: case WXK_HOME: case WXK_END:
    case WXK_NUMPAD_DOWN: case WXK_NUMPAD_UP: case WXK_NUMPAD_PAGEDOWN: case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_HOME: case WXK_NUMPAD_END: {
        wxKeyEvent moved(key);
        moved.SetEventType(wxEVT_KEY_DOWN);
        moved.SetEventObject(list_);
        moved.SetId(list_->GetId());
        list_->GetEventHandler()->ProcessEvent(moved);
        return Event_Processed;
    }
    default:
        return Event_Skip;
    }
}

CSelectCandidateDialog* GetCandidateDialog() {
    if (!Popup()) Popup() = new CSelectCandidateDialog();
    return Popup();
}

void ReleaseCandidateDialog() {
    if (CSelectCandidateDialog* p = Popup()) {
        Popup() = nullptr;
        p->Destroy();
    }
}

int CCandidatePopupService::Open(CTextInput& owner, const std::string& query, int screenX, int screenY) {
    CSelectCandidateDialog* popup = GetCandidateDialog();
    popup->SetSize(screenX, screenY, 300, 130);
    popup->SetPlace(wxRect(screenX, screenY, 300, 130));
    popup->SetOwner(&owner);
    popup->SetQuery(query);
    return popup->FindCandidates();
}

void CCandidatePopupService::Forget(CTextInput& owner) {
    CSelectCandidateDialog* popup = Popup();
    if (popup && popup->GetOwner() == &owner) popup->SetOwner(nullptr);
}

bool CCandidatePopupService::IsOpenFor(const CTextInput& owner) const {
    const CSelectCandidateDialog* popup = Popup();
    return popup && popup->GetOwner() == &owner && popup->IsConverting();
}
