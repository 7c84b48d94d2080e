#pragma once
#include <string>

#include <wx/string.h>

#include "input/gui/StrategyEdit.h"

// The text field of the dictionary tools (the dictionary window's query and
// the Textpad): the language-aware edit in the general font, so kana and
// pinyin typing and kanji conversion work there; 8-bit text in the code page
// of that font, lines ended by CR LF.
class CDictEdit : public CStrategyEdit {
public:
    // style: wxTE_MULTILINE for a field of several lines, wxHSCROLL for one
    // that does not wrap. codePage: the general font's, which the field's
    // font gives it.
    CDictEdit(wxWindow* parent, int id, long style, int codePage);

    void CutText() { Cut(); }
    void CopyText() { Copy(); }
    void PasteText() { Paste(); }
    // The text as it shows.
    wxString GetValue() const;
    // Inserts text at the caret as if typed.
    void WriteText(const wxString& text);
    void SetInsertionPointEnd();
    // Selects the characters [from, to) of the text as it shows (-1, -1: all).
    void SetSelection(long from, long to);
};
