#pragma once
#include <functional>
#include <optional>

#include <wx/textctrl.h>

// An edit placed over a label or a cell to change its text in place. It grows
// with its text, ends with the text on Enter or when it loses the focus, and
// ends without a result on Escape. It reports once and hides itself; its
// owner deletes it (at the next edit or with itself). A multi-line editor
// (style wxTE_MULTILINE) takes a line break from Ctrl+Enter and grows by a
// line; Enter alone still ends it.
class CInPlaceEdit : public wxTextCtrl {
public:
    using EndFn = std::function<void(const std::optional<wxString>& result)>;
    CInPlaceEdit(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& text, const wxFont& font,
                 EndFn onEnd, long style = 0);
    // Widens the edit to its text (never below its first width, never past
    // the parent's right edge).
    void FitToText();
    bool IsEditing() const { return !ended_; }
    // Ends as Enter (commit) or Escape (cancel) would.
    void Commit();
    void Cancel();

private:
    void End(const std::optional<wxString>& result);
    EndFn onEnd_;
    int minWidth_;
    bool multiLine_;
    bool ended_ = false;
};
