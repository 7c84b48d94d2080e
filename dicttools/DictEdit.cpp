/*
 * Adapts the language-aware edit, which holds 8-bit code-page text with CR LF line ends, to
 * wxString use. Text read out is decoded with CR LF turned into LF, and text written in is encoded
 * with LF turned into CR LF. Selection positions counted in shown characters are turned into byte
 * offsets.
 */
#include "dicttools/DictEdit.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "lang/LanguageTools.h"
#include "lang/gui/TextRenderer.h"

CDictEdit::CDictEdit(wxWindow* parent, int id, long style, int)
    : CStrategyEdit(parent, id, 0,
                    (style & wxTE_MULTILINE) ? (es::kMultiLine | ((style & wxHSCROLL) ? es::kAutoHScroll : 0u)) : 0u) {
    SetFont(GetLanguageTools()->GetGeneralFont());
}

wxString CDictEdit::GetValue() const {
    wxString s = WxFromCodePage(GetText(), GetCodePage());
    s.Replace("\r\n", "\n");
    return s;
}

void CDictEdit::WriteText(const wxString& text) {
    wxString t = text;
    t.Replace("\n", "\r\n");
    ReplaceSel(CodePageFromWx(t, GetCodePage()));
}

void CDictEdit::SetInsertionPointEnd() {
    const int end = int(GetText().size());
    SetSelection(end, end);
}

void CDictEdit::SetSelection(long from, long to) {
    if (from == -1 && to == -1) {
        SelectAll();
        return;
    }
    const wxString shown = GetValue();
    // Rebuilds the stored bytes in front of pos. For single-byte "a\nb", pos 2 becomes "a\r\n", so
    // the offset is 3; a negative pos counts as 0.
    auto bytesBefore = [&](long pos) {
        wxString head = shown.Left(size_t(std::max(0L, pos)));
        head.Replace("\n", "\r\n");
        return int(CodePageFromWx(head, GetCodePage()).size());
    };
    CStrategyEdit::SetSelection(bytesBefore(from), bytesBefore(to));
}
