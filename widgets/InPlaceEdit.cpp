#include "widgets/InPlaceEdit.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "model/SmallControlRules.h"

CInPlaceEdit::CInPlaceEdit(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& text,
                           const wxFont& font, EndFn onEnd, long style)
    : wxTextCtrl(parent, id, text, rect.GetPosition(), rect.GetSize(),
                 // A multi-line editor grows with its text and has no scroll
                 // bar: one row high, a bar would be asked for a negative size.
                 wxTE_PROCESS_ENTER | wxBORDER_SIMPLE |
                     ((style & wxTE_MULTILINE) ? (wxTE_MULTILINE | wxTE_NO_VSCROLL) : 0)),
      onEnd_(std::move(onEnd)),
      minWidth_(rect.width),
      multiLine_((style & wxTE_MULTILINE) != 0) {
    SetFont(font);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Commit(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key == WXK_ESCAPE) {
            Cancel();
        } else if (multiLine_ && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
            if (e.ControlDown()) {
                WriteText("\n");
                FitToText();
            } else {
                Commit();
            }
        } else {
            e.Skip();
        }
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
    const wxString value = GetValue().empty() ? wxString("#") : GetValue();
    const wxSize text = multiLine_ ? dc.GetMultiLineTextExtent(value) : dc.GetTextExtent(value);
    const wxRect now = GetRect();
    const wxSize parent = GetParent()->GetClientSize();
    // A multi-line editor is as high as its lines (plus the frame).
    const int height = multiLine_ ? std::max(now.height, text.y + 5 + (GetSize().y - GetClientSize().y)) : now.height;
    const ModelRect r = ctlrules::FitEditor({now.x, now.y, now.x + std::max(now.width, minWidth_), now.GetBottom() + 1},
                                            {0, 0, parent.x, parent.y}, text.x + 15, height);
    if (r.right - r.left != now.width || r.bottom - r.top != now.height || r.top != now.y)
        SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CInPlaceEdit::Commit() { End(GetValue()); }
void CInPlaceEdit::Cancel() { End(std::nullopt); }

void CInPlaceEdit::End(const std::optional<wxString>& result) {
    if (ended_) return;
    ended_ = true;
    Hide();
    if (onEnd_) onEnd_(result);
}
