#pragma once
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

// The one-line text input dialog: an edit (1005) of at most 48 characters,
// OK and Cancel. The caller presets the caption (the window title) and, when
// it likes, the text; DoModal gives wxID_OK or wxID_CANCEL and GetText the
// entered text after OK.
class CInputTextDlg : public wxDialog {
public:
    static constexpr int kEditId = 1005;
    static constexpr int kMaxLength = 48;
    static const char* const kDefaultCaption;  // "Waiting for input..."

    explicit CInputTextDlg(wxWindow* parent);

    void SetCaption(const wxString& caption) { caption_ = caption; }
    const wxString& GetCaption() const { return caption_; }
    // The text the edit starts with; after OK the entered text.
    void SetText(const wxString& text) { text_ = text; }
    const wxString& GetText() const { return text_; }

    int DoModal() { return ShowModal(); }
    int ShowModal() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* GetEdit() const { return edit_; }

private:
    void OnShow(wxShowEvent& event);
    wxString caption_;
    wxString text_;
    wxTextCtrl* edit_ = nullptr;
};
