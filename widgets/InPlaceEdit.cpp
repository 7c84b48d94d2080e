#include "widgets/InPlaceEdit.h"

#include <vector>

#include <wx/settings.h>

#include <algorithm>

#include <wx/textctrl.h>

#include "model/SmallControlRules.h"

CInPlaceEdit::CInPlaceEdit(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& text,
                           const FontSpec& font, EndFn onEnd, bool multiLine)
    : CStrategyEdit(parent, id, 0, es::kBorder | (multiLine ? es::kMultiLine : 0u), rect.GetPosition(), rect.GetSize()),
      onEnd_(std::move(onEnd)),
      minWidth_(rect.width),
      multiLine_(multiLine) {
    SetFont(font);
    SetText(text);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key == WXK_ESCAPE) {
            Cancel();
        } else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            if (multiLine_ && e.ControlDown()) {
                if (!IsReadOnly()) ReplaceSel("\r\n");
                FitToText();
            } else {
                Commit();
            }
        } else {
            e.Skip();
        }
    });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Commit(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // The candidate popup and the edit's own menu take the focus without
        // ending the edit; so does a window inside the edit.
        if (ignoreFocusLoss_ || checking_ || IsConverting() || IsMenuOpen()) return;
        wxWindow* next = e.GetWindow();
        if (next && (next == this || next->GetParent() == this)) return;
        Commit();
    });
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        FitToText();
    });
    FitToText();
}

bool CInPlaceEdit::IsConverting() const {
    auto* japanese = dynamic_cast<CJapaneseTextInput*>(GetStrategy());
    return japanese && japanese->IsPopupOpen();
}

void CInPlaceEdit::ConvertToKanji() {
    ignoreFocusLoss_ = true;
    CStrategyEdit::ConvertToKanji();
    ignoreFocusLoss_ = false;
}

void CInPlaceEdit::ShowPasteRefused(const std::string& message) {
    // The refusal box takes the focus; the edit goes on behind it, with its
    // caret where it was (a native one-line field selects its whole text
    // when it is given the focus).
    long from = -1, to = -1;
    if (wxTextCtrl* native = GetNativeControl()) native->GetSelection(&from, &to);
    ignoreFocusLoss_ = true;
    CStrategyEdit::ShowPasteRefused(message);
    ignoreFocusLoss_ = false;
    if (ended_) return;
    SetFocus();
    if (wxTextCtrl* native = GetNativeControl(); native && from >= 0) native->SetSelection(from, to);
}

void CInPlaceEdit::FitToText() {
    if (!GetParent() || fitting_ || ended_) return;
    fitting_ = true;
    // An empty text is measured as "#".
    std::string text = GetText();
    if (text.empty()) text = "#";
    const wxRect now = GetRect();
    const wxSize parent = GetParent()->GetClientSize();
    const int frame = GetSize().x - GetClientSize().x;
    int wantedWidth = 0, wantedHeight = now.height;
    if (multiLine_) {
        // Laid out in the editor's width and in the width up to the parent's
        // right edge: the wrapped lines count, not only the line breaks.
        // A native field wraps inside its own margins and beside its scroll
        // bar: the text is measured in the width it really gets.
        const int margins = IsNative() ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 12 : 0;
        wxRect inside(0, 0, std::max(1, GetClientSize().x - margins), 0);
        wxRect widened(0, 0, std::max(1, parent.x - 2 - now.x - frame - margins), 0);
        const int h1 = CalcTextRect(inside, text);
        const int h2 = CalcTextRect(widened, text);
        const wxRect& pick = h1 > h2 ? inside : widened;
        wantedHeight = (h1 > h2 ? h1 : h2) + 5 + (GetSize().y - GetClientSize().y);
        wantedWidth = pick.width + margins + 15 + frame;
    } else {
        wxRect line(0, 0, 1 << 20, 0);
        CalcTextRect(line, text);
        wantedWidth = line.width + 15 + frame;
    }
    bool scroll = false;
    const ModelRect r = ctlrules::FitEditor({now.x, now.y, now.x + std::max(now.width, minWidth_), now.GetBottom() + 1},
                                            {0, 0, parent.x, parent.y}, wantedWidth, wantedHeight, &scroll);
    if (r.right - r.left != now.width || r.bottom - r.top != now.height || r.top != now.y)
        SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    fitting_ = false;
}

void CInPlaceEdit::CommitEditsIn(wxWindow* window) {
    if (!window) return;
    if (auto* edit = dynamic_cast<CInPlaceEdit*>(window)) {
        if (edit->IsEditing() && !edit->IsMenuOpen()) edit->Commit();
        return;
    }
    // (The list is copied: an edit that ends may change the children.)
    const std::vector<wxWindow*> children(window->GetChildren().begin(), window->GetChildren().end());
    for (wxWindow* child : children)
        if (!child->IsTopLevel()) CommitEditsIn(child);
}

bool CInPlaceEdit::Commit() {
    if (ended_) return true;
    if (checking_) return false;
    // Romaji letters still pending belong to the text the cell gets.
    CommitPendingTyping();
    if (commitCheck_) {
        checking_ = true;
        const bool ok = commitCheck_();
        checking_ = false;
        if (!ok) {
            // The text stays to be corrected.
            SetFocus();
            return false;
        }
    }
    End(GetText());
    return true;
}
void CInPlaceEdit::Cancel() { End(std::nullopt); }

void CInPlaceEdit::End(const std::optional<std::string>& result) {
    if (ended_) return;
    ended_ = true;
    Hide();
    if (onEnd_) onEnd_(result);
}
