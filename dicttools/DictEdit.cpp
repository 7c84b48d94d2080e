#include "dicttools/DictEdit.h"

#include "lang/LanguageTools.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"

namespace {
// The control's lines end in LF; the tools' texts in CR LF.
std::string WithCrLf(const wxString& text, int codePage) {
    std::string bytes = AttributeTextFromWx(text, codePage), out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
        out += bytes[i];
    }
    return out;
}
wxString WithLf(const std::string& text, int codePage) {
    wxString s = AttributeTextToWx(text, codePage);
    s.Replace("\r\n", "\n");
    return s;
}
}  // namespace

CDictEdit::CDictEdit(wxWindow* parent, int id, long style, int codePage)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, style), codePage_(codePage) {}

std::string CDictEdit::GetText() const { return WithCrLf(GetValue(), codePage_); }

void CDictEdit::SetText(const std::string& text) { ChangeValue(WithLf(text, codePage_)); }

std::string CDictEdit::GetSelText() const { return WithCrLf(GetStringSelection(), codePage_); }

void CDictEdit::ReplaceSel(const std::string& text) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    Replace(from, to, WithLf(text, codePage_));
}


void CDictEdit::CopyText() {
    const std::string sel = GetSelText();
    if (sel.empty()) return;
    const FontSpec font = GetLanguageTools()->GetGeneralFont();
    GetLanguageTools()->CopyToClipboard(sel, &font);
}

void CDictEdit::CutText() {
    if (GetSelText().empty()) return;
    CopyText();
    ReplaceSel(std::string());
}

void CDictEdit::PasteText() {
    if (!GetLanguageTools()->IsClipboardTextAvailable()) return;
    std::string text;
    const FontSpec font = GetLanguageTools()->GetGeneralFont();
    if (GetLanguageTools()->PasteFromClipboard(text, &font)) ReplaceSel(text);
}
