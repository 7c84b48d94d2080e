#include "widgets/InPlaceEdit.h"

#include <wx/dcclient.h>

#include "model/SmallControlRules.h"

CInPlaceEdit::CInPlaceEdit(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& text,
                           const wxFont& font, EndFn onEnd)
    : wxTextCtrl(parent, id, text, rect.GetPosition(), rect.GetSize(), wxTE_PROCESS_ENTER | wxBORDER_SIMPLE),
      onEnd_(std::move(onEnd)),
      minWidth_(rect.width) {
    SetFont(font);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Commit(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            Cancel();
        else
            e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        Commit();
    });
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        FitToText();
    });
    FitToText();
}

void CInPlaceEdit::FitToText() {
    if (!GetParent()) return;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // An empty text is measured as "#".
    const wxSize text = dc.GetTextExtent(GetValue().empty() ? wxString("#") : GetValue());
    const wxRect now = GetRect();
    const wxSize parent = GetParent()->GetClientSize();
    const ModelRect r = ctlrules::FitEditor({now.x, now.y, now.x + std::max(now.width, minWidth_), now.GetBottom() + 1},
                                            {0, 0, parent.x, parent.y}, text.x + 15, now.height);
    if (r.right - r.left != now.width) SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CInPlaceEdit::Commit() { End(GetValue()); }
void CInPlaceEdit::Cancel() { End(std::nullopt); }

void CInPlaceEdit::End(const std::optional<wxString>& result) {
    if (ended_) return;
    ended_ = true;
    Hide();
    if (onEnd_) onEnd_(result);
}
