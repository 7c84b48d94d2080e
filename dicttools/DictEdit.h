#pragma once
#include <string>

#include <wx/textctrl.h>

// The text field of the dictionary tools (the dictionary window's query and
// the Textpad): a text control that takes and gives 8-bit text in the code
// page of its font, lines ended by CR LF. The tools reach the field only
// through these calls, so the language-aware edit can take its place.
class CDictEdit : public wxTextCtrl {
public:
    CDictEdit(wxWindow* parent, int id, long style, int codePage);

    void SetCodePage(int codePage) { codePage_ = codePage; }
    int GetCodePage() const { return codePage_; }
    bool IsShiftJisFont() const { return codePage_ == 932; }

    std::string GetText() const;
    void SetText(const std::string& text);
    std::string GetSelText() const;
    void ReplaceSel(const std::string& text);
    // Offers kanji for the typed kana before the caret; the plain field has
    // no kana typing, so there is nothing to convert yet.
    void ConvertToKanji() {}
    // The clipboard, through the language tools (text in the general font's
    // code page, which is the field's).
    void CutText();
    void CopyText();
    void PasteText();

private:
    int codePage_;
};
